// Describe: the whole drawing in words, newest primitive first (its kind,
// vertices, colours, whether it is finished, its triangles), said by a
// screen reader and shown under the buttons; the D key does the same in
// the drawing area. The words come from the frame the program drew last.
TriangladePage.parts.push(function (program) {
  'use strict';
  var canvas = document.getElementById('canvas');
  var line = document.getElementById('description');

  function describe() {
    var text = TriangladeWords.describe(program.shapes(), program.turn());
    // The same words again are said again.
    line.textContent = line.textContent == text ? text + '\u00a0' : text;
    line.hidden = false;
  }

  document.getElementById('describe').addEventListener('click', describe);
  canvas.addEventListener('keydown', function (event) {
    if ((event.key == 'd' || event.key == 'D') && !event.ctrlKey && !event.altKey && !event.metaKey) describe();
  });
});
