/**
 * The page's buttons beside the caption. Finish does what the Enter key
 * does, for people without a keyboard; a press on it leaves the keyboard
 * focus where it was, so that the program keeps its keys. Save PNG
 * downloads the canvas as trianglade.png, exactly as it shows now (turned,
 * if the drawing is turned) and at the canvas's own resolution, at once;
 * when the browser cannot make the picture, the page says so beside the
 * buttons. Both are ordinary buttons: a keyboard user reaches them with
 * Tab and presses them with Enter or Space.
 */
mergeInto(LibraryManager.library, {
  $TriangladeControls__deps: ['$GLUT', '$callUserCallback', '$TriangladeWindow', '$TriangladeSteps'],
  $TriangladeControls: {
    savedName: 'trianglade.png',

    finish: function() {
      if (!GLUT.keyboardFunc) return;
      callUserCallback(function() {
        TriangladeSteps.input({verb: 'enter'}, function() {
          {{{ makeDynCall('viii', 'GLUT.keyboardFunc') }}}(13 /* Enter */, 0, 0);
        });
      });
    },

    // The canvas encoded at once (toDataURL) rather than by toBlob, which
    // browsers run in idle time: the program's idle handler runs every few
    // milliseconds, so the page has none, and toBlob would wait for the
    // browser's own deadline (a second or more) or not answer at all.
    picture: function() {
      var url = TriangladeWindow.canvas().toDataURL('image/png');
      var comma = url.indexOf(',');
      if (url.lastIndexOf('data:image/png;base64,', 0) != 0 || comma + 1 >= url.length) return null;
      var text = atob(url.slice(comma + 1));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return new Blob([bytes], {type: 'image/png'});
    },

    status: function(text) {
      var status = document.getElementById('save-status');
      if (!status) return;
      status.textContent = text;
      status.hidden = !text;
    },

    save: function() {
      var blob;
      try {
        blob = TriangladeControls.picture();
      } catch (error) {
        blob = null;
      }
      if (!blob) {
        TriangladeControls.status('The browser could not make a picture of the drawing, so nothing was saved.');
        return;
      }
      TriangladeControls.status('');
      var link = document.createElement('a');
      link.download = TriangladeControls.savedName;
      link.href = URL.createObjectURL(blob);
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The download has its own copy by the time a page could notice.
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },

    button: function(id, action) {
      var button = document.getElementById(id);
      if (!button) return;
      button.addEventListener('mousedown', function(event) { event.preventDefault(); });
      button.addEventListener('click', action);
    },

    install: function() {
      TriangladeControls.button('finish', TriangladeControls.finish);
      TriangladeControls.button('save-png', TriangladeControls.save);
    },
  },
});
