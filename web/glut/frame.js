/**
 * The frame as the program drew it. GLUT's redisplay is Emscripten's, with
 * two things added: the layer is told when the display handler starts, so
 * that it records the frame's OpenGL calls from there to the swap, and
 * whoever listens (the page's words, its panels) hears that a frame has
 * been drawn; the page reads what the frame drew through the record's
 * reader (record.js). A count of redisplays asked for tells the page which
 * inputs changed the drawing.
 */
mergeInto(LibraryManager.library, {
  // Emscripten's GLUT state, without its Browser library (fullscreen,
  // pointer lock, image and audio plugins, a main loop), which nothing
  // here uses: the window makes its context and the redisplay asks for its
  // frame itself.
  $GLUT__deps: ['glutPostRedisplay'],
  $TriangladeFrame__deps: ['$GLUT', '$callUserCallback', '$TriangladeWindow', '$TriangladeRecord', 'trianglade_frame_begin',
    'trianglade_model_view', 'trianglade_projection', 'trianglade_viewport'],
  $TriangladeFrame: {
    redisplays: 0,
    frames: 0,
    listeners: [],

    display: function() {
      if (!GLUT.displayFunc) return;
      _trianglade_frame_begin();
      {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
      TriangladeFrame.frames++;
      TriangladeFrame.listeners.slice().forEach(function(listener) { listener(); });
    },

    listen: function(listener) {
      TriangladeFrame.listeners.push(listener);
    },

    // The shapes of the last frame, in the order drawn (record.js).
    shapes: function() {
      return TriangladeRecord.shapes(TriangladeRecord.current());
    },

    // The point of the drawing (at depth 0, with no turn) under a window
    // pixel (origin top-left, y down, as GLUT gives it), by the projection
    // and viewport the program has set: null when they map nothing there.
    worldAt: function(x, y) {
      var matrix = _trianglade_projection() >> 2;
      var viewport = _trianglade_viewport() >> 2;
      var width = HEAP32[viewport + 2];
      var height = HEAP32[viewport + 3];
      if (width <= 0 || height <= 0) return null;
      // Normalised device coordinates of the pixel's corner, y up.
      var ndcX = 2 * (x - HEAP32[viewport]) / width - 1;
      var ndcY = 2 * (TriangladeWindow.height - y - HEAP32[viewport + 1]) / height - 1;
      var m = function(row, column) { return HEAPF32[matrix + column * 4 + row]; };
      // The projection's affine part in x and y: ndc = A (wx, wy) + t.
      var a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
      var determinant = a * d - b * c;
      if (!determinant) return null;
      var px = ndcX - m(0, 3);
      var py = ndcY - m(1, 3);
      return [(d * px - b * py) / determinant, (a * py - c * px) / determinant];
    },

    // The turn of the drawing in degrees, counter-clockwise, 0 up to 360,
    // from the model-view matrix the program has built.
    turn: function() {
      var matrix = _trianglade_model_view() >> 2;
      var degrees = Math.atan2(HEAPF32[matrix + 1], HEAPF32[matrix]) * 180 / Math.PI;
      return (Math.round(degrees * 1000) / 1000 + 360) % 360;
    },
  },

  glutPostRedisplay__deps: ['$TriangladeFrame'],
  glutPostRedisplay: function() {
    TriangladeFrame.redisplays++;
    if (GLUT.displayFunc && !GLUT.requestedAnimationFrame) {
      GLUT.requestedAnimationFrame = true;
      requestAnimationFrame(function() {
        GLUT.requestedAnimationFrame = false;
        callUserCallback(TriangladeFrame.display);
      });
    }
  },
});
