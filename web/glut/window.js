/**
 * GLUT's window in the page: the canvas, its size in page pixels, and the
 * mouse and keyboard as GLUT hands them to the program. Emscripten's own
 * GLUT keeps the callbacks the program registers (GLUT.mouseFunc, ...),
 * its redisplay, idle handler and key translation; this file replaces
 * what does not fit a page: a window sized in page pixels and drawn at
 * the screen's resolution, kept on the screen (the browser's viewport) as
 * a window manager keeps a window on its screen, resized by dragging its
 * corner, pointer positions in page pixels, the right button left to the
 * menu, keys kept from the program while a control of the page has the
 * focus (and Space and the arrows for the keyboard's crosshair, cursor.js,
 * while it is in use), and timers that keep their pace.
 */
mergeInto(LibraryManager.library, {
  $TriangladeWindow__deps: ['$GLUT', '$TriangladeSteps', 'glutPostRedisplay', 'trianglade_window_ready', 'trianglade_pixel_ratio'],
  $TriangladeWindow: {
    width: 0, // page pixels, as the program sees its window
    height: 0,
    // The size the program or the grip asked for, which the window takes
    // again when the screen has room for it.
    wantedWidth: 0,
    wantedHeight: 0,
    smallest: 64,
    // The due time of the timer being handled, so that a timer armed from
    // inside it counts from when it was due rather than from now.
    timerDue: null,
    // Buttons whose press went to the program, for their releases.
    buttonsDown: 0,
    leftPressGiven: false,

    canvas: function() {
      return Module['canvas'];
    },

    pixelRatio: function() {
      return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    },

    // The canvas shows width x height page pixels and holds as many
    // device pixels as the screen shows there.
    applySize: function() {
      var canvas = TriangladeWindow.canvas();
      var ratio = TriangladeWindow.pixelRatio();
      // The page's style sizes the canvas until the program has a window.
      canvas.style.maxWidth = 'none';
      canvas.style.maxHeight = 'none';
      canvas.style.width = TriangladeWindow.width + 'px';
      canvas.style.height = TriangladeWindow.height + 'px';
      canvas.width = Math.round(TriangladeWindow.width * ratio);
      canvas.height = Math.round(TriangladeWindow.height * ratio);
      _trianglade_pixel_ratio(ratio);
    },

    // The largest window the screen has room for where the canvas stands:
    // up to its right and bottom edges, less the grip beside the window's
    // corner, a margin as wide as the page's on the left, and what the
    // page keeps on the screen beside and below the window (its buttons,
    // say: the style's --room-beside and --room-below, in pixels).
    room: function() {
      var canvas = TriangladeWindow.canvas();
      var rect = canvas.getBoundingClientRect();
      var left = rect.left + window.scrollX;
      var top = rect.top + window.scrollY;
      var grip = document.getElementById('resize-grip');
      var gripBox = grip ? grip.getBoundingClientRect() : {width: 0, height: 0};
      var style = getComputedStyle(canvas);
      var kept = function(name) { return parseFloat(style.getPropertyValue(name)) || 0; };
      var screen = document.documentElement;
      return {
        width: Math.floor(screen.clientWidth - 2 * left - gripBox.width - kept('--room-beside')),
        height: Math.floor(screen.clientHeight - top - left - gripBox.height - kept('--room-below')),
      };
    },

    // The wanted size, as far as the screen has room for it.
    fitted: function() {
      var room = TriangladeWindow.room();
      var side = function(wanted, space) { return Math.max(TriangladeWindow.smallest, Math.min(wanted, space)); };
      return [side(TriangladeWindow.wantedWidth, room.width), side(TriangladeWindow.wantedHeight, room.height)];
    },

    // Shows the window at the size given; true when that is a new size.
    show: function(size) {
      if (size[0] == TriangladeWindow.width && size[1] == TriangladeWindow.height) return false;
      TriangladeWindow.width = size[0];
      TriangladeWindow.height = size[1];
      TriangladeWindow.applySize();
      TriangladeCursor.onResize();
      return true;
    },

    reshape: function() {
      if (GLUT.reshapeFunc) {
        {{{ makeDynCall('vii', 'GLUT.reshapeFunc') }}}(TriangladeWindow.width, TriangladeWindow.height);
      }
      _glutPostRedisplay();
    },

    // A new size from the corner grip, which never leaves the screen: the
    // program's reshape handler sees it, as it sees a window manager's
    // resize on the desktop.
    resize: function(width, height) {
      var room = TriangladeWindow.room();
      var side = function(asked, space) {
        return Math.max(TriangladeWindow.smallest, Math.min(Math.round(asked), space));
      };
      TriangladeWindow.wantedWidth = side(width, room.width);
      TriangladeWindow.wantedHeight = side(height, room.height);
      if (TriangladeWindow.show([TriangladeWindow.wantedWidth, TriangladeWindow.wantedHeight])) {
        callUserCallback(TriangladeWindow.reshape);
      }
    },

    // The screen changed (a phone turned, a split screen, a window of the
    // browser resized): a window that no longer fits shrinks with it, and
    // grows back towards its wanted size when there is room again.
    onScreenResize: function() {
      if (TriangladeWindow.show(TriangladeWindow.fitted())) callUserCallback(TriangladeWindow.reshape);
    },

    // The pointer in page pixels from the canvas's top-left corner, whole
    // pixels as a window system gives them.
    position: function(event) {
      var rect = TriangladeWindow.canvas().getBoundingClientRect();
      return [Math.floor(event.clientX - rect.left), Math.floor(event.clientY - rect.top)];
    },

    // The left button's press is a step of the drawing, and may wait for
    // the page when an earlier step is shown: its release then goes too.
    // False when the press did not reach the program.
    callMouse: function(button, state, event) {
      GLUT.saveModifiers(event);
      return TriangladeWindow.callMouseAt(button, state, TriangladeWindow.position(event));
    },

    // The same at a window pixel [x, y].
    callMouseAt: function(button, state, at) {
      if (!GLUT.mouseFunc) return false;
      var give = function(giveState) {
        callUserCallback(function() {
          {{{ makeDynCall('viiii', 'GLUT.mouseFunc') }}}(button, giveState, at[0], at[1]);
        });
      };
      if (button != 0) {
        give(state);
        return true;
      }
      if (state == 1 /* GLUT_UP */) {
        if (TriangladeWindow.leftPressGiven) give(state);
        TriangladeWindow.leftPressGiven = false;
        return true;
      }
      var step = {verb: 'press', x: at[0], y: at[1]};
      var now = true;
      TriangladeWindow.leftPressGiven = TriangladeSteps.input(step, function() {
        give(0 /* GLUT_DOWN */);
        // A press given later, once the page has gone on from an earlier
        // step, comes with its release.
        if (!now) give(1 /* GLUT_UP */);
      });
      now = false;
      return TriangladeWindow.leftPressGiven;
    },

    onMouseDown: function(event) {
      var canvas = TriangladeWindow.canvas();
      if (event.target != canvas) return;
      event.preventDefault();
      canvas.focus({preventScroll: true, focusVisible: false});
      if (TriangladeMenus.opensOn(event.button)) {
        TriangladeMenus.openAt(event.button, event.clientX, event.clientY, false);
        return;
      }
      if (TriangladeWindow.callMouse(event.button, 0 /* GLUT_DOWN */, event)) {
        TriangladeWindow.buttonsDown |= 1 << event.button;
      }
    },

    // A release reaches the program wherever it happens, as a window
    // system's pointer grab gives it, for the buttons pressed in the window.
    onMouseUp: function(event) {
      var bit = 1 << event.button;
      if (!(TriangladeWindow.buttonsDown & bit)) return;
      TriangladeWindow.buttonsDown &= ~bit;
      TriangladeWindow.callMouse(event.button, 1 /* GLUT_UP */, event);
    },

    onMouseMove: function(event) {
      var canvas = TriangladeWindow.canvas();
      var held = TriangladeWindow.buttonsDown != 0;
      var func = held ? GLUT.motionFunc : GLUT.passiveMotionFunc;
      if (!func || (!held && event.target != canvas)) return;
      var at = TriangladeWindow.position(event);
      callUserCallback(function() {
        {{{ makeDynCall('vii', 'func') }}}(at[0], at[1]);
      });
    },

    // Keys go to the program while the focus is on the canvas or on
    // nothing in particular; a focused button or the menu keeps its keys.
    keysForProgram: function() {
      var focused = document.activeElement;
      return !focused || focused == document.body || focused == TriangladeWindow.canvas();
    },

    // Keys a page would otherwise act on (scrolling, for one) that the
    // program may take; the function keys and Tab keep their usual work
    // in the browser.
    keepsDefault: function(event) {
      return event.keyCode == 9 || (event.keyCode >= 0x70 && event.keyCode <= 0x7b);
    },

    onKeyDown: function(event) {
      if (!TriangladeWindow.keysForProgram()) return;
      if (TriangladeCursor.onKey(event)) return;
      var special = GLUT.getSpecialKey(event.keyCode);
      var key = special !== null ? null : GLUT.getASCIIKey(event);
      var func = special !== null ? GLUT.specialFunc : GLUT.keyboardFunc;
      var code = special !== null ? special : key;
      if (code === null || !func) return;
      if (!TriangladeWindow.keepsDefault(event)) event.preventDefault();
      GLUT.saveModifiers(event);
      var give = function() {
        callUserCallback(function() {
          {{{ makeDynCall('viii', 'func') }}}(code, 0, 0);
        });
      };
      if (special === null && code == 13) {
        TriangladeSteps.input({verb: 'enter'}, give);
      } else {
        give();
      }
    },

    // The corner grip: dragged with the mouse, a pen or a finger, or moved
    // with the arrow keys when it has the focus.
    installGrip: function() {
      var grip = document.getElementById('resize-grip');
      if (!grip) return;
      var start = null;
      grip.addEventListener('pointerdown', function(event) {
        if (event.button != 0) return;
        event.preventDefault();
        grip.setPointerCapture(event.pointerId);
        start = {x: event.clientX, y: event.clientY, width: TriangladeWindow.width, height: TriangladeWindow.height};
      });
      grip.addEventListener('pointermove', function(event) {
        if (!start) return;
        TriangladeWindow.resize(start.width + event.clientX - start.x, start.height + event.clientY - start.y);
      });
      var stop = function() { start = null; };
      grip.addEventListener('pointerup', stop);
      grip.addEventListener('pointercancel', stop);
      grip.addEventListener('keydown', function(event) {
        var step = event.shiftKey ? 1 : 16;
        var moves = {37: [-step, 0], 38: [0, -step], 39: [step, 0], 40: [0, step]};
        var move = moves[event.keyCode];
        if (!move) return;
        event.preventDefault();
        TriangladeWindow.resize(TriangladeWindow.width + move[0], TriangladeWindow.height + move[1]);
      });
    },

    // Zooming the page or moving it to another screen changes the pixel
    // density: the canvas follows, the program's window stays the same.
    watchPixelRatio: function() {
      var query = window.matchMedia('(resolution: ' + TriangladeWindow.pixelRatio() + 'dppx)');
      var changed = function() {
        query.removeEventListener('change', changed);
        TriangladeWindow.applySize();
        _glutPostRedisplay();
        TriangladeWindow.watchPixelRatio();
      };
      query.addEventListener('change', changed);
    },
  },

  glutInit__deps: ['$TriangladeWindow', '$TriangladeMenus', '$TriangladeTouch', '$TriangladeControls', '$TriangladeCursor'],
  glutInit: function(argcp, argv) {
    GLUT.initTime = Date.now();
    TriangladeCursor.install();
    TriangladeMenus.install();
    TriangladeTouch.install();
    TriangladeControls.install();
    window.addEventListener('mousedown', TriangladeWindow.onMouseDown, true);
    window.addEventListener('mouseup', TriangladeWindow.onMouseUp, true);
    window.addEventListener('mousemove', TriangladeWindow.onMouseMove, true);
    window.addEventListener('keydown', TriangladeWindow.onKeyDown, true);
    window.addEventListener('resize', TriangladeWindow.onScreenResize);
    TriangladeWindow.canvas().addEventListener('contextmenu', function(event) { event.preventDefault(); });
    TriangladeWindow.installGrip();
  },

  glutInitWindowSize__deps: ['$TriangladeWindow'],
  glutInitWindowSize: function(width, height) {
    TriangladeWindow.wantedWidth = width;
    TriangladeWindow.wantedHeight = height;
    TriangladeWindow.show(TriangladeWindow.fitted());
    GLUT.initWindowWidth = TriangladeWindow.width;
    GLUT.initWindowHeight = TriangladeWindow.height;
  },

  // The window's place is the page's business.
  glutInitWindowPosition: function(x, y) {},

  glutCreateWindow__deps: ['$TriangladeWindow', '$TriangladeContext', '$GL'],
  glutCreateWindow: function(title) {
    var mode = GLUT.initDisplayMode;
    var attributes = {
      antialias: (mode & 0x0080 /* GLUT_MULTISAMPLE */) != 0,
      depth: (mode & 0x0010 /* GLUT_DEPTH */) != 0,
      stencil: (mode & 0x0020 /* GLUT_STENCIL */) != 0,
      alpha: (mode & 0x0008 /* GLUT_ALPHA */) != 0,
      // The picture stays in the canvas after it is shown, so that it can
      // be read back (saved, or checked) at any time.
      preserveDrawingBuffer: true,
    };
    var handle = GL.createContext(TriangladeWindow.canvas(), attributes);
    if (!handle) return 0;
    GL.makeContextCurrent(handle);
    Module.ctx = GLctx;
    // The page makes the canvas's context before the program loads, to
    // learn whether the browser offers WebGL 2, and the window takes that
    // same context, which keeps the attributes it was made with.
    var made = Module.ctx.getContextAttributes();
    var differing = Object.keys(attributes).filter(function(name) { return made[name] != attributes[name]; });
    if (differing.length) err('The window\'s context is not as its display mode asks: ' + differing.join(', '));
    TriangladeContext.install(TriangladeWindow.canvas());
    document.title = UTF8ToString(title);
    _trianglade_window_ready(TriangladeWindow.pixelRatio());
    TriangladeWindow.watchPixelRatio();
    return 1;
  },

  glutMainLoop__deps: ['$TriangladeWindow', '$TriangladeSteps'],
  glutMainLoop: function() {
    TriangladeSteps.started();
    TriangladeWindow.reshape();
    throw 'unwind';
  },

  // Kept by the drawing's steps: held while an earlier step is shown, and
  // otherwise paced, each due msec after the one being handled was due.
  glutTimerFunc__deps: ['$TriangladeSteps'],
  glutTimerFunc: function(msec, func, value) {
    TriangladeSteps.arm(func, value, msec);
  },
});
