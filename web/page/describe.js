// Describe: the whole drawing in words, newest primitive first (its kind,
// vertices, colours, whether it is finished, its triangles), said by a
// screen reader and shown under the buttons; the D key does the same in
// the drawing area. The words come from the frame the program drew last.
TriangladePage.parts.push(function (program) {
  'use strict';
  // How long the line stays empty after a frame has shown it so, before
  // its words come: time for a screen reader to take the change.
  var emptyMs = 100;
  var canvas = document.getElementById('canvas');
  var line = document.getElementById('description');
  var frame = 0;
  var timer = 0;

  // The line is emptied, and given the words only once a frame has shown
  // it empty: the words then come as a change a screen reader says, also
  // when they are the same words again.
  function describe() {
    var text = TriangladeWords.describe(program.shapes(), program.turn());
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    line.textContent = '';
    line.hidden = false;
    frame = requestAnimationFrame(function () {
      timer = setTimeout(function () { line.textContent = text; }, emptyMs);
    });
  }

  document.getElementById('describe').addEventListener('click', describe);
  canvas.addEventListener('keydown', function (event) {
    if ((event.key == 'd' || event.key == 'D') && !event.ctrlKey && !event.altKey && !event.metaKey) describe();
  });
});
