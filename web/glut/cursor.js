/**
 * The keyboard's pointer in the window: a crosshair, drawn by the page over
 * the canvas (never into the program's picture), that the arrow keys move
 * 8 window pixels a press (1 with Shift), starting at the window's centre
 * and kept inside it. Space places a vertex under it: the program gets a
 * left press and release at that pixel, exactly as from the mouse. It is
 * the keyboard's: it shows while the drawing area has the focus from the
 * keyboard (Tab, or a menu closed with a key), and a press of the mouse or
 * a finger on the drawing hides it and leaves Space and the arrows to the
 * program as before, until the keyboard next brings the focus back. A line
 * a screen reader hears says where it is, in the drawing's own
 * coordinates, once it stops moving.
 */
mergeInto(LibraryManager.library, {
  $TriangladeCursor__deps: ['$TriangladeWindow', '$TriangladeFrame', '$GLUT'],
  $TriangladeCursor: {
    step: 8,
    x: -1, // window pixels; -1: not placed yet, the centre when shown
    y: -1,
    shown: false,
    // The drawing area's focus came from the keyboard: a key went to
    // somewhere else since the last press of a pointer on the drawing.
    // (Focus events alone cannot tell, and a browser window without the
    // system's focus sends none.)
    armed: false,
    element: null,
    status: null,
    saying: 0,

    canvas: function() {
      return TriangladeWindow.canvas();
    },

    // Where the crosshair stands in the window as it is now: inside it. The
    // place asked for is kept, so that a window shrunk for a moment (a
    // turned phone) gives it back when it grows again.
    at: function() {
      var cursor = TriangladeCursor;
      var width = TriangladeWindow.width;
      var height = TriangladeWindow.height;
      if (cursor.x < 0) {
        cursor.x = Math.floor(width / 2);
        cursor.y = Math.floor(height / 2);
      }
      return [Math.max(0, Math.min(cursor.x, width - 1)), Math.max(0, Math.min(cursor.y, height - 1))];
    },

    place: function() {
      var at = TriangladeCursor.at();
      TriangladeCursor.element.style.left = at[0] + 'px';
      TriangladeCursor.element.style.top = at[1] + 'px';
    },

    show: function() {
      TriangladeCursor.shown = true;
      TriangladeCursor.place();
      TriangladeCursor.element.hidden = false;
      TriangladeCursor.say();
    },

    hide: function() {
      TriangladeCursor.shown = false;
      if (TriangladeCursor.element) TriangladeCursor.element.hidden = true;
    },

    // Where the crosshair is, in the drawing's coordinates, said once the
    // keys have stopped for a moment.
    say: function() {
      clearTimeout(TriangladeCursor.saying);
      TriangladeCursor.saying = setTimeout(function() {
        var status = TriangladeCursor.status;
        if (!status || !TriangladeCursor.shown) return;
        var pixel = TriangladeCursor.at();
        var at = TriangladeFrame.worldAt(pixel[0], pixel[1]);
        var number = function(value) { return String(Math.round(value * 1000) / 1000); };
        status.textContent = at ? 'Crosshair at x ' + number(at[0]) + ', y ' + number(at[1]) + '.' : '';
      }, 400);
    },

    // A key for the drawing area: true when the crosshair took it (the
    // program then gets it no more), false when the program gets it as
    // before. The arrows move the crosshair and still reach the program,
    // which takes them as special keys.
    onKey: function(event) {
      var cursor = TriangladeCursor;
      if (!cursor.armed || document.activeElement != cursor.canvas()) return false;
      var moves = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
      var move = moves[event.key];
      if (move) {
        var size = event.shiftKey ? 1 : cursor.step;
        var from = cursor.at();
        cursor.x = from[0] + move[0] * size;
        cursor.y = from[1] + move[1] * size;
        var to = cursor.at();
        cursor.x = to[0];
        cursor.y = to[1];
        cursor.show();
        return false;
      }
      if (event.key != ' ') return false;
      event.preventDefault();
      cursor.show();
      var at = cursor.at();
      GLUT.saveModifiers(event);
      TriangladeWindow.callMouseAt(0, 0 /* GLUT_DOWN */, at);
      TriangladeWindow.callMouseAt(0, 1 /* GLUT_UP */, at);
      return true;
    },

    install: function() {
      var canvas = TriangladeCursor.canvas();
      var element = document.createElement('div');
      element.className = 'crosshair';
      element.setAttribute('aria-hidden', 'true');
      element.hidden = true;
      canvas.parentNode.insertBefore(element, canvas.nextSibling);
      TriangladeCursor.element = element;
      TriangladeCursor.status = document.getElementById('crosshair-status');
      window.addEventListener('keydown', function() {
        if (document.activeElement == canvas) return;
        TriangladeCursor.armed = true;
        TriangladeCursor.hide();
      }, true);
      var pointer = function(event) {
        if (event.target != canvas) return;
        TriangladeCursor.armed = false;
        TriangladeCursor.hide();
      };
      window.addEventListener('pointerdown', pointer, true);
      window.addEventListener('mousedown', pointer, true);
      canvas.addEventListener('focus', function() {
        if (TriangladeCursor.armed) TriangladeCursor.show();
      });
      canvas.addEventListener('blur', TriangladeCursor.hide);
    },

    // The window changed size: the crosshair stays inside it.
    onResize: function() {
      if (TriangladeCursor.shown) TriangladeCursor.place();
    },
  },
});
