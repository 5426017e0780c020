// Starts the program in the page: makes sure the browser offers WebGL 2,
// says so plainly in the page when it does not, and otherwise points the
// program at the canvas and loads it (trianglade.js and its .wasm). It also
// hands the page to its service worker, which keeps the page's files so
// that the page opens with no network after its first visit.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var problem = document.getElementById('problem');

  function report(text) {
    problem.textContent = text;
    problem.hidden = false;
  }

  var probe = document.createElement('canvas');
  var reason = '';
  probe.addEventListener('webglcontextcreationerror', function (event) {
    reason = event.statusMessage || '';
  });
  if (!probe.getContext('webgl2')) {
    canvas.hidden = true;
    report('Trianglade needs WebGL 2, which this browser does not offer or has turned off, so the drawing ' +
      'cannot start.' + (reason ? ' The browser says: ' + reason : ''));
    return;
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) { report('Trianglade stopped: ' + what); },
  };
  // Only a page that can draw is worth keeping.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('service-worker.js').catch(function (error) {
        console.warn('Trianglade will need the network next time: ' + error.message);
      });
    });
  }

  var program = document.createElement('script');
  program.src = 'trianglade.js';
  program.onerror = function () { report('Trianglade could not be loaded (trianglade.js).'); };
  document.body.appendChild(program);
})();
