// Starts the program in the page: makes the canvas's WebGL 2 context,
// says so plainly in the page when the browser does not offer one, and
// otherwise points the program at the canvas and loads it (trianglade.js
// and its .wasm). Once the program has started, it hands the program's
// drawing to the page's parts that asked for it (TriangladePage.parts: the
// step bar, Share and the others, each in its own script). It also hands
// the page to its service worker, which keeps the page's files so that the
// page opens with no network after its first visit. A link with embed in
// its fragment shows the drawing alone, for a lesson's page to frame. The
// Calls panel's scripts and style load only when it is first opened, and
// the writer of the frame as a C program when it is first asked for, and
// Order's marks over the picture when first switched on. While
// the last pointer on the page was a finger, the page is marked touching,
// so that a button a finger tapped does not keep the hover colour, which a
// touch screen beside a mouse gives it until the mouse moves.
var TriangladePage = { parts: [], cProgramFile: 'trianglade-frame.c' };
(function () {
  'use strict';
  if (/^#(.*&)?embed(&|$)/.test(location.hash)) document.documentElement.classList.add('embed');
  ['pointerdown', 'pointermove'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      document.documentElement.classList.toggle('touching', event.pointerType == 'touch');
    }, { capture: true, passive: true });
  });
  var canvas = document.getElementById('canvas');
  var problem = document.getElementById('problem');

  function report(text) {
    problem.textContent = text;
    problem.hidden = false;
  }

  // The context the program's window asks for (double-buffered RGB with a
  // depth buffer, its picture kept after each frame so that it can be
  // saved): the window takes this one, so finding out costs no second
  // context.
  var reason = '';
  canvas.addEventListener('webglcontextcreationerror', function (event) {
    reason = event.statusMessage || '';
  });
  // Made at the size the page's style gives the window, in device pixels,
  // the context's drawing buffer need not be made again when the window
  // takes that size (which would wait for the graphics process).
  var box = canvas.getBoundingClientRect();
  var ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
  canvas.width = Math.round(box.width * ratio);
  canvas.height = Math.round(box.height * ratio);
  var context = canvas.getContext('webgl2', {
    alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: true,
  });
  if (!context) {
    ['canvas', 'resize-grip', 'bar', 'step-status', 'controls'].forEach(function (id) {
      document.getElementById(id).hidden = true;
    });
    report('Trianglade needs WebGL 2, which this browser does not offer or has turned off, so the drawing ' +
      'cannot start.' + (reason ? ' The browser says: ' + reason : ''));
    return;
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) { report('Trianglade stopped: ' + what); },
    onProgramStarted: function (program) {
      TriangladePage.parts.forEach(function (start) { start(program); });
    },
  };
  // Only a page that can draw is worth keeping.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('Trianglade will need the network next time: ' + error.message);
      });
    });
  }

  // A script of the page's, loaded once when first needed; then, or at
  // once when it is there, `then` runs.
  var loaded = {};
  TriangladePage.load = function (file, what, then) {
    if (loaded[file] === true) return then();
    if (loaded[file]) return loaded[file].push(then);
    loaded[file] = [then];
    var script = document.head.appendChild(document.createElement('script'));
    script.onload = function () {
      var waiting = loaded[file];
      loaded[file] = true;
      waiting.forEach(function (run) { run(); });
    };
    script.onerror = function () {
      delete loaded[file];
      report(what + ' could not be loaded (' + file + ').');
    };
    script.src = file;
  };

  // A text saved as a file of the user's.
  TriangladePage.download = function (text, name, type) {
    var anchor = document.createElement('a');
    anchor.download = name;
    anchor.href = URL.createObjectURL(new Blob([text], { type: type }));
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(function () { URL.revokeObjectURL(anchor.href); }, 10000);
  };

  TriangladePage.parts.push(function (started) {
    var record = started.record;
    // A frame (as record.js reads it) written as a C program of its own:
    // the window at the frame's viewport, which is the window's size.
    TriangladePage.cProgram = function (frame, then) {
      TriangladePage.load('c-program.js', 'The C program writer', function () {
        var state = record.state(frame);
        then(TriangladeCProgram.write({
          width: state.viewport[2], height: state.viewport[3], title: document.title, state: state,
          calls: record.calls(frame),
        }));
      });
    };
    // The frame shown: the Calls panel's while it is open (changed or
    // not), otherwise the program's last. This button and Calls are on
    // the page from the start, so that nothing moves when the program has
    // started; they work from then on.
    var save = document.getElementById('save-c-program');
    save.onclick = function () {
      var frame = (TriangladePage.shownFrame && TriangladePage.shownFrame()) || record.current();
      TriangladePage.cProgram(frame, function (text) {
        TriangladePage.download(text, TriangladePage.cProgramFile, 'text/x-csrc');
      });
    };

    // Order numbers the vertices and triangles over the picture; O in the
    // drawing area is its button. It names its drawing's blocks as the C
    // writer does.
    var order = document.getElementById('show-order');
    order.onclick = function () {
      order.onclick = null;
      TriangladePage.load('c-program.js', 'Order', function () {
        TriangladePage.load('order.js', 'Order', function () { TriangladeOrder.start(started, order); });
      });
    };
    canvas.addEventListener('keydown', function (event) {
      if ((event.key == 'o' || event.key == 'O') && !event.ctrlKey && !event.altKey && !event.metaKey && order.onclick) {
        order.onclick();
      }
    });

    var button = document.getElementById('show-calls');
    button.onclick = function () {
      button.onclick = null;
      TriangladePage.load('frame-changes.js', 'The Calls panel', function () {
        TriangladePage.load('calls-panel.js', 'The Calls panel', function () { TriangladeCallsPanel(started, button); });
      });
    };
  });

  var program = document.createElement('script');
  program.src = 'trianglade.js';
  program.onerror = function () { report('Trianglade could not be loaded (trianglade.js).'); };
  document.body.appendChild(program);
})();
