/**
 * The page's buttons beside the caption. Finish does what the Enter key
 * does, for people without a keyboard; a press on it leaves the keyboard
 * focus where it was, so that the program keeps its keys. Save PNG
 * downloads the canvas as trianglade.png, exactly as it shows now (turned,
 * if the drawing is turned) and at the canvas's own resolution. Both are
 * ordinary buttons: a keyboard user reaches them with Tab and presses them
 * with Enter or Space.
 */
mergeInto(LibraryManager.library, {
  $TriangladeControls__deps: ['$GLUT', '$callUserCallback', '$TriangladeWindow'],
  $TriangladeControls: {
    savedName: 'trianglade.png',

    finish: function() {
      if (!GLUT.keyboardFunc) return;
      callUserCallback(function() {
        {{{ makeDynCall('viii', 'GLUT.keyboardFunc') }}}(13 /* Enter */, 0, 0);
      });
    },

    save: function() {
      TriangladeWindow.canvas().toBlob(function(blob) {
        if (!blob) return;
        var link = document.createElement('a');
        link.download = TriangladeControls.savedName;
        link.href = URL.createObjectURL(blob);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download has its own copy by the time a page could notice.
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
      }, 'image/png');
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
