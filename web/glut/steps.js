/**
 * The drawing as the steps that made it. Every input that changes what the
 * program draws is kept, in the order the program received it, as it is
 * handed over: a left press (at its window pixel), Enter (the key or
 * Finish), a menu choice, the window's size in effect for a press, and the
 * ticks of the rotation between two inputs as one count. An input counts
 * when the program asked for a redraw while handling it (a press the full
 * drawing ignores is not a step); every menu choice counts, as it changes
 * what the next press draws.
 *
 * The program has no undo, so an earlier state is rebuilt: the program's
 * memory as it stood when it had started (taken once, at the main loop) is
 * put back, and steps 1..k are given to it again as GLUT gives input, with
 * its timers held so that a tick fires exactly when a ticks step says. Each
 * press is given at the window size it was made in, and the program is then
 * reshaped to the window it has now. Showing an earlier step, the timers
 * stay held; at the last step the program is live again and draws on. An
 * input at an earlier step is first put to the page (asked), which may go
 * on from there, dropping the later steps.
 */
mergeInto(LibraryManager.library, {
  $TriangladeSteps__deps: ['$GLUT', '$TriangladeWindow', '$TriangladeMenus', '$TriangladeFrame', '$TriangladeRecord',
    '$callUserCallback', 'glutPostRedisplay', 'trianglade_pixel_ratio', 'trianglade_renderer_state',
    'trianglade_renderer_state_size'],
  $TriangladeSteps: {
    // A scene starts with the program in a 512 x 512 window.
    startSize: [512, 512],
    steps: [],
    // How many of the steps the program has been given: all of them while
    // it is live.
    shown: 0,
    // The window size in effect for a press after the steps given.
    size: [512, 512],
    startMemory: null,
    // Nothing has been given to the program since it started: its memory
    // is still as it was then.
    pristine: true,
    replaying: false,
    // Timers armed while the program is not live: {func, value, msec}.
    held: [],
    // A real timer armed by an earlier program state does not fire into
    // a rebuilt one.
    generation: 0,
    // Real timers armed and still to fire: while one is, Rotate turns on.
    armed: 0,
    listeners: [],
    // Set by the page: asked (step, goOn) before an input changes the
    // drawing at an earlier step; goOn() drops the later steps and gives
    // the input.
    ask: null,

    live: function() {
      return TriangladeSteps.shown == TriangladeSteps.steps.length && !TriangladeSteps.replaying;
    },

    changed: function() {
      TriangladeSteps.listeners.slice().forEach(function(listener) { listener(); });
    },

    append: function(step) {
      TriangladeSteps.steps.push(step);
      TriangladeSteps.shown = TriangladeSteps.steps.length;
      TriangladeSteps.changed();
    },

    // A press is made in the window the program has now: its size is a
    // step before it when it is not the size in effect.
    sizeStep: function() {
      var width = TriangladeWindow.width;
      var height = TriangladeWindow.height;
      if (width == TriangladeSteps.size[0] && height == TriangladeSteps.size[1]) return null;
      return {verb: 'resize', width: width, height: height};
    },

    // Gives the program an input that may change the drawing; false when
    // it was not given (the page was asked first).
    input: function(step, give) {
      TriangladeSteps.pristine = false;
      if (TriangladeSteps.replaying) {
        give();
        return true;
      }
      if (!TriangladeSteps.live()) {
        if (TriangladeSteps.ask) {
          TriangladeSteps.ask(step, function() {
            TriangladeSteps.dropLater();
            TriangladeSteps.input(step, give);
          });
        }
        return false;
      }
      var before = TriangladeFrame.redisplays;
      var resize = step.verb == 'press' ? TriangladeSteps.sizeStep() : null;
      give();
      if (step.verb != 'menu' && TriangladeFrame.redisplays == before) return true;
      if (resize) {
        TriangladeSteps.steps.push(resize);
        TriangladeSteps.size = [resize.width, resize.height];
      }
      TriangladeSteps.append(step);
      return true;
    },

    // A tick of the rotation fired into the live program.
    recordTick: function() {
      var last = TriangladeSteps.steps[TriangladeSteps.steps.length - 1];
      if (last && last.verb == 'ticks') {
        last.count++;
        TriangladeSteps.changed();
      } else {
        TriangladeSteps.append({verb: 'ticks', count: 1});
      }
    },

    // Steps after the one shown are dropped; the program is live again.
    dropLater: function() {
      TriangladeSteps.steps.length = TriangladeSteps.shown;
      TriangladeSteps.releaseHeld();
      TriangladeSteps.changed();
    },

    // The program's own handlers, as GLUT calls them.
    reshape: function(width, height) {
      if (GLUT.reshapeFunc) {{{ makeDynCall('vii', 'GLUT.reshapeFunc') }}}(width, height);
    },

    menuTree: function() {
      var main = TriangladeMenus.menus[TriangladeMenus.attached[2]];
      if (!main) return [];
      return main.entries.map(function(entry) {
        var sub = entry.submenu ? TriangladeMenus.menus[entry.submenu] : null;
        return {
          label: entry.label,
          entries: sub ? sub.entries.map(function(subEntry) { return {label: subEntry.label}; }) : null,
        };
      });
    },

    // The menu and entry a path of labels names, or null.
    menuEntry: function(path) {
      var menuId = TriangladeMenus.attached[2];
      for (var depth = 0; depth < path.length; ++depth) {
        var menu = TriangladeMenus.menus[menuId];
        var entry = menu && menu.entries.find(function(candidate) { return candidate.label == path[depth]; });
        if (!entry) return null;
        if (depth == path.length - 1) return entry.submenu ? null : {menuId: menuId, entry: entry};
        menuId = entry.submenu;
      }
      return null;
    },

    give: function(step) {
      switch (step.verb) {
        case 'press':
          if (!GLUT.mouseFunc) break;
          {{{ makeDynCall('viiii', 'GLUT.mouseFunc') }}}(0, 0 /* GLUT_DOWN */, step.x, step.y);
          {{{ makeDynCall('viiii', 'GLUT.mouseFunc') }}}(0, 1 /* GLUT_UP */, step.x, step.y);
          break;
        case 'enter':
          if (GLUT.keyboardFunc) {{{ makeDynCall('viii', 'GLUT.keyboardFunc') }}}(13, 0, 0);
          break;
        case 'menu': {
          var found = TriangladeSteps.menuEntry(step.path);
          if (found) TriangladeMenus.call(found.menuId, found.entry.value);
          break;
        }
        case 'resize':
          TriangladeSteps.size = [step.width, step.height];
          TriangladeSteps.reshape(step.width, step.height);
          break;
        case 'ticks':
          for (var i = 0; i < step.count && TriangladeSteps.held.length; ++i) {
            var timer = TriangladeSteps.held.shift();
            {{{ makeDynCall('vi', 'timer.func') }}}(timer.value);
          }
          break;
      }
    },

    // Gives steps from..to - 1 to the program as it stands, each press at
    // the size it was made in, then fits the view to the window again.
    giveSteps: function(from, to) {
      if (from < to) TriangladeSteps.pristine = false;
      TriangladeSteps.replaying = true;
      try {
        TriangladeSteps.reshape(TriangladeSteps.size[0], TriangladeSteps.size[1]);
        for (var i = from; i < to; ++i) TriangladeSteps.give(TriangladeSteps.steps[i]);
        TriangladeSteps.reshape(TriangladeWindow.width, TriangladeWindow.height);
      } finally {
        TriangladeSteps.replaying = false;
      }
      TriangladeSteps.shown = to;
      if (TriangladeSteps.live()) TriangladeSteps.releaseHeld();
      _glutPostRedisplay();
      TriangladeSteps.changed();
    },

    // The program as it was when it had started: its memory put back, but
    // for the renderer's own state (the objects of the page's WebGL context,
    // which the program's start knew nothing of, and whether the context is
    // lost), and the pixel density, which the page may have changed since,
    // told to it again.
    restart: function() {
      TriangladeSteps.pristine = true;
      var renderer = _trianglade_renderer_state();
      var kept = HEAPU8.slice(renderer, renderer + _trianglade_renderer_state_size());
      HEAPU8.set(TriangladeSteps.startMemory);
      HEAPU8.set(kept, renderer);
      TriangladeSteps.generation++;
      TriangladeSteps.armed = 0;
      TriangladeSteps.held = [];
      TriangladeWindow.buttonsDown = 0;
      TriangladeSteps.size = TriangladeSteps.startSize.slice();
      _trianglade_pixel_ratio(TriangladeWindow.pixelRatio());
    },

    // Shows the drawing after step k (0: before the first).
    goTo: function(k) {
      k = Math.max(0, Math.min(k, TriangladeSteps.steps.length));
      if (k > TriangladeSteps.shown) {
        TriangladeSteps.giveSteps(TriangladeSteps.shown, k);
        return;
      }
      TriangladeSteps.restart();
      TriangladeSteps.giveSteps(0, k);
    },

    // A new drawing, rebuilt up to its last step. A program that has had
    // no input since it started (a link opened as the page loads) is as it
    // started already.
    load: function(steps) {
      TriangladeSteps.steps = steps.slice();
      if (!TriangladeSteps.pristine) TriangladeSteps.restart();
      TriangladeSteps.giveSteps(0, TriangladeSteps.steps.length);
    },

    // Timers armed while the program was not live fire from now on.
    releaseHeld: function() {
      var held = TriangladeSteps.held;
      TriangladeSteps.held = [];
      held.forEach(function(timer) { TriangladeSteps.arm(timer.func, timer.value, timer.msec); });
    },

    // A timer armed by the program: held while it is not live, otherwise a
    // real one, due msec after the one being handled was due (so that a
    // tick arming the next keeps the pace however late it ran).
    arm: function(func, value, msec) {
      TriangladeSteps.pristine = false;
      if (!TriangladeSteps.live()) {
        TriangladeSteps.held.push({func: func, value: value, msec: msec});
        return;
      }
      var now = performance.now();
      var from = TriangladeWindow.timerDue !== null ? TriangladeWindow.timerDue : now;
      var due = Math.max(from + msec, now);
      var generation = TriangladeSteps.generation;
      TriangladeSteps.armed++;
      setTimeout(function() {
        if (generation != TriangladeSteps.generation) return;
        if (!TriangladeSteps.live()) {
          TriangladeSteps.armed--;
          TriangladeSteps.held.push({func: func, value: value, msec: msec});
          return;
        }
        TriangladeWindow.timerDue = due;
        try {
          callUserCallback(function() {
            TriangladeSteps.recordTick();
            {{{ makeDynCall('vi', 'func') }}}(value);
          });
        } finally {
          TriangladeWindow.timerDue = null;
          // Counted until the tick has armed the next, if it does.
          TriangladeSteps.armed--;
        }
      }, due - now);
    },

    // What the page may use.
    api: function() {
      return {
        steps: function() { return TriangladeSteps.steps.map(function(step) { return Object.assign({}, step); }); },
        count: function() { return TriangladeSteps.steps.length; },
        step: function(i) { var step = TriangladeSteps.steps[i]; return step ? Object.assign({}, step) : null; },
        shown: function() { return TriangladeSteps.shown; },
        goTo: function(k) { callUserCallback(function() { TriangladeSteps.goTo(k); }); },
        load: function(steps) { callUserCallback(function() { TriangladeSteps.load(steps); }); },
        menus: TriangladeSteps.menuTree,
        listen: function(listener) { TriangladeSteps.listeners.push(listener); },
        onFrame: TriangladeFrame.listen,
        shapes: TriangladeFrame.shapes,
        turn: TriangladeFrame.turn,
        // True while the drawing turns: a tick the program armed is still
        // to come.
        turning: function() { return TriangladeSteps.armed > 0 || TriangladeSteps.held.length > 0; },
        frames: function() { return TriangladeFrame.frames; },
        // True once the picture shows the program as it stands: no redraw
        // it has asked for is still to come.
        settled: function() { return !GLUT.requestedAnimationFrame; },
        setAsk: function(ask) { TriangladeSteps.ask = ask; },
        // The frame's record for the calls panel (record.js).
        record: TriangladeRecord.reader(),
      };
    },

    // Called once the program has set itself up and enters its loop.
    started: function() {
      TriangladeSteps.startMemory = HEAPU8.slice();
      var api = TriangladeSteps.api();
      Module['trianglade'] = api;
      if (typeof Module['onProgramStarted'] == 'function') Module['onProgramStarted'](api);
    },
  },
});
