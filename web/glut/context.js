/**
 * The window's WebGL context when the browser takes it away (a laptop
 * sleeps, the GPU resets) and gives it back. While it is lost the layer
 * draws nothing and the page says so over the canvas; once it is
 * restored, the layer makes its GPU objects again and the program draws
 * its drawing again from what it holds, which the loss never touched.
 */
mergeInto(LibraryManager.library, {
  $TriangladeContext__deps: ['trianglade_context_lost', 'trianglade_context_restored', 'glutPostRedisplay'],
  $TriangladeContext: {
    notice: function(shown) {
      var notice = document.getElementById('graphics-lost');
      if (notice) notice.hidden = !shown;
    },

    install: function(canvas) {
      canvas.addEventListener('webglcontextlost', function(event) {
        // Cancelled, the loss is one the browser will restore.
        event.preventDefault();
        _trianglade_context_lost();
        TriangladeContext.notice(true);
      });
      canvas.addEventListener('webglcontextrestored', function() {
        _trianglade_context_restored();
        TriangladeContext.notice(false);
        _glutPostRedisplay();
      });
    },
  },
});
