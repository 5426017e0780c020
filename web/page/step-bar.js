// The step bar under the drawing: first, back, forward, last and play (a
// step every half second), a WAI-ARIA toolbar with one tab stop and the
// arrow keys, Home and End inside, and the line that says "Step k of n"
// and what that step did, which a screen reader hears as it changes. The
// drawing shows exactly what the program drew after step k: the program
// is rebuilt from its first state with steps 1..k. At an earlier step, an
// input that would change the drawing first asks, over the drawing,
// whether to go on from there and drop the later steps.
TriangladePage.parts.push(function (program) {
  'use strict';
  var playMs = 500;
  var bar = document.getElementById('step-bar');
  var status = document.getElementById('step-status');
  var buttons = {
    first: document.getElementById('step-first'),
    back: document.getElementById('step-back'),
    forward: document.getElementById('step-forward'),
    last: document.getElementById('step-last'),
    play: document.getElementById('step-play'),
  };
  var order = [buttons.first, buttons.back, buttons.forward, buttons.last, buttons.play];
  var question = {
    box: document.getElementById('go-on'),
    text: document.getElementById('go-on-question'),
    yes: document.getElementById('go-on-yes'),
    no: document.getElementById('go-on-no'),
    pending: null,
    returnFocus: null,
  };
  var player = 0;
  // The frame count when the steps or the step shown last changed: a
  // press's words wait for the frame drawn after it.
  var changedAtFrame = -1;
  var seen = '';
  var wordsWanted = true;
  // Whether the drawing turned when the words were last chosen: a ticks
  // step says the drawing turns while it does, and where it stands after.
  var wasTurning = false;

  function count() { return program.count(); }

  function rotatesBefore(k) {
    var rotates = 0;
    for (var i = 0; i < k; ++i) {
      var step = program.step(i);
      if (step.verb == 'menu' && step.path[0] == 'Rotate') rotates++;
    }
    return rotates;
  }

  function words() {
    var total = count();
    var shown = program.shown();
    if (!total) return 'No steps yet: place a vertex to begin.';
    if (shown == 0) return 'Step 0 of ' + total + ': the empty drawing, before the first step.';
    var step = program.step(shown - 1);
    var what = step.verb == 'ticks' && shown == total && player == 0 && program.turning()
      ? 'Rotate turns the drawing'
      : TriangladeWords.step(step, program.shapes(), program.turn(), rotatesBefore(shown - 1));
    return 'Step ' + shown + ' of ' + total + ': ' + what + '.';
  }

  function disable(button, off) {
    button.setAttribute('aria-disabled', off ? 'true' : 'false');
  }

  function update() {
    var shown = program.shown();
    var total = count();
    disable(buttons.first, shown == 0);
    disable(buttons.back, shown == 0);
    disable(buttons.forward, shown == total);
    disable(buttons.last, shown == total);
    disable(buttons.play, total == 0);
    buttons.play.classList.toggle('playing', player != 0);
    buttons.play.setAttribute('aria-label', player ? 'Pause' : 'Play the steps');
    if (seen != shown + '/' + total + '/' + (player != 0)) {
      seen = shown + '/' + total + '/' + (player != 0);
      changedAtFrame = program.frames();
      wordsWanted = true;
    }
    var turning = program.turning();
    if (turning != wasTurning) {
      wasTurning = turning;
      wordsWanted = true;
    }
    // What a press, Enter or a tick did is read from the frame drawn after it.
    var step = program.step(shown - 1);
    var drawn = step && (step.verb == 'press' || step.verb == 'enter' || step.verb == 'ticks');
    if (wordsWanted && (!drawn || program.frames() > changedAtFrame)) {
      wordsWanted = false;
      var text = words();
      if (status.textContent != text) status.textContent = text;
    }
  }

  function stop() {
    if (player) clearInterval(player);
    player = 0;
  }

  function go(k) {
    hideQuestion();
    program.goTo(k);
  }

  function play() {
    if (player) {
      stop();
      update();
      return;
    }
    if (!count()) return;
    if (program.shown() == count()) go(0);
    player = setInterval(function () {
      if (program.shown() >= count()) {
        stop();
        update();
        return;
      }
      go(program.shown() + 1);
      if (program.shown() >= count()) stop();
      update();
    }, playMs);
    update();
  }

  var actions = {
    first: function () { go(0); },
    back: function () { go(program.shown() - 1); },
    forward: function () { go(program.shown() + 1); },
    last: function () { go(count()); },
  };
  Object.keys(actions).forEach(function (name) {
    buttons[name].addEventListener('click', function () {
      if (buttons[name].getAttribute('aria-disabled') == 'true') return;
      stop();
      actions[name]();
    });
  });
  buttons.play.addEventListener('click', function () {
    if (buttons.play.getAttribute('aria-disabled') != 'true') play();
  });
  // A press on the bar leaves the focus where it was (the drawing keeps
  // its keys), as Finish does; the keyboard reaches the bar with Tab.
  order.forEach(function (button) {
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
  });

  // One tab stop: the button last moved to; arrows, Home and End move
  // within the bar, Space and Enter press.
  bar.addEventListener('keydown', function (event) {
    var at = order.indexOf(document.activeElement);
    if (at < 0) return;
    // Pressed here rather than left to the button's default, which not
    // every engine gives a key sent by automation.
    if (event.key == ' ' || event.key == 'Enter') {
      event.preventDefault();
      if (!event.repeat) order[at].click();
      return;
    }
    var to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: order.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    to = Math.max(0, Math.min(to, order.length - 1));
    order.forEach(function (button, i) { button.tabIndex = i == to ? 0 : -1; });
    order[to].focus();
  });

  function hideQuestion() {
    if (question.box.hidden) return;
    question.box.hidden = true;
    question.pending = null;
    var back = question.returnFocus;
    question.returnFocus = null;
    if (back && back.focus && document.activeElement && question.box.contains(document.activeElement)) {
      back.focus({ preventScroll: true });
    }
  }

  program.setAsk(function (step, goOn) {
    stop();
    var shown = program.shown();
    var later = count() - shown;
    question.text.textContent = 'This is step ' + shown + ' of ' + count() + '. Go on drawing from here, and drop the ' +
      (later == 1 ? 'step' : later + ' steps') + ' after it?';
    question.yes.textContent = 'Go on from step ' + shown;
    question.pending = goOn;
    if (question.box.hidden) question.returnFocus = document.activeElement;
    question.box.hidden = false;
    question.yes.focus({ preventScroll: true });
    update();
  });
  question.yes.addEventListener('click', function () {
    var goOn = question.pending;
    hideQuestion();
    if (goOn) goOn();
  });
  question.no.addEventListener('click', hideQuestion);
  question.box.addEventListener('keydown', function (event) {
    if (event.key == 'Escape') hideQuestion();
  });

  program.listen(update);
  program.onFrame(update);
  update();
});
