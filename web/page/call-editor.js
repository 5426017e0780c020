// The editor of one OpenGL call in the Calls panel, where the call stands:
// glBegin's mode from the ten of OpenGL 1.1, glColor3d's three numbers and
// a colour chooser, glVertex3d's x, y and z, glPointSize's size and
// glLineWidth's width, glPolygonMode's face and mode, and whether the depth
// test is enabled or disabled. Enter applies, Escape leaves the call as it
// was; a call can be removed, and a colour or a vertex repeated. A typed
// value is read strictly: what is not a decimal number, or is not finite,
// or lies beyond what the layer draws, gets a message at its field naming
// what the field takes, and the call keeps its value. A colour is taken as
// typed and drawn clamped to 0 .. 1, as OpenGL clamps it. The panel loads
// this script when an editor is first opened. Defines TriangladeCallEditor:
// its reading of values runs in node too (the page's tests).
(function () {
  'use strict';
  const modes = 'POINTS LINES LINE_LOOP LINE_STRIP TRIANGLES TRIANGLE_STRIP TRIANGLE_FAN QUADS QUAD_STRIP POLYGON'.split(' ');
  const faces = { 1028: 'GL_FRONT', 1029: 'GL_BACK', 1032: 'GL_FRONT_AND_BACK' };
  const polygonModes = { 6912: 'GL_POINT', 6913: 'GL_LINE', 6914: 'GL_FILL' };
  const depthTest = 2929;
  // Where a vertex may go: far beyond any window's view, near enough that
  // the layer's single-precision arithmetic draws it as a driver does.
  const largestCoordinate = 1000;

  // What each kind of number takes, in words, and a value to show.
  const numberKinds = {
    coordinate: { takes: `a number from -${largestCoordinate} to ${largestCoordinate}`, example: '0.5',
      fits: (value) => Math.abs(value) <= largestCoordinate },
    channel: { takes: 'a number (drawn clamped to 0 .. 1, as OpenGL clamps a colour)', example: '0.5', fits: () => true },
    pointSize: { takes: (limits) => `a number greater than 0 and at most ${limits.pointSize}`, example: '10',
      fits: (value, limits) => value > 0 && value <= limits.pointSize },
    lineWidth: { takes: (limits) => `a number greater than 0 and at most ${limits.lineWidth}`, example: '5',
      fits: (value, limits) => value > 0 && value <= limits.lineWidth },
  };

  // Each call that has something to change: its fields, in the order the
  // call takes its arguments (enum fields first, as the record keeps them).
  const editable = {
    glBegin: [{ name: 'mode', choices: Object.fromEntries(modes.map((mode, value) => [value, 'GL_' + mode])) }],
    glPolygonMode: [{ name: 'face', choices: faces }, { name: 'mode', choices: polygonModes }],
    glVertex3d: ['x', 'y', 'z'].map((name) => ({ name, kind: 'coordinate' })),
    glColor3d: ['red', 'green', 'blue'].map((name) => ({ name, kind: 'channel' })),
    glPointSize: [{ name: 'size', kind: 'pointSize' }],
    glLineWidth: [{ name: 'width', kind: 'lineWidth' }],
  };

  // The fields of a call as [name, arguments], or null when nothing of it
  // can be changed. The depth test's call changes by its function.
  function fieldsOf(call) {
    const [name, ...args] = call;
    if ((name == 'glEnable' || name == 'glDisable') && args[0] == depthTest) {
      return [{ name: 'the depth test', function: true, choices: { glEnable: 'glEnable', glDisable: 'glDisable' } }];
    }
    return editable[name] || null;
  }

  // At most 24 characters of what was typed, for a message.
  const quoted = (text) => '\u201c' + (text.length > 24 ? text.slice(0, 23) + '\u2026' : text) + '\u201d';

  // A typed number read as C would read a decimal literal, or why not.
  function readNumber(text, kind, name, limits) {
    const rule = numberKinds[kind];
    const takes = typeof rule.takes == 'function' ? rule.takes(limits) : rule.takes;
    const typed = String(text).trim();
    const say = (what) => ({ problem: `${what}: ${name} takes ${takes}.` });
    if (!typed) return say('Nothing is typed');
    if (/^[+-]?0x/i.test(typed)) return say(`${quoted(typed)} is hexadecimal; type it in decimal, such as ${rule.example}`);
    if (/^[+-]?(nan|inf(inity)?)$/i.test(typed)) return say(`${quoted(typed)} is not a finite number`);
    if (!/^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i.test(typed)) {
      return say(`${quoted(typed)} is not a number; type one in decimal, such as ${rule.example}`);
    }
    const value = Number(typed);
    if (!Number.isFinite(value)) return say(`${quoted(typed)} is too large for a double`);
    if (!rule.fits(value, limits)) return say(`${quoted(typed)} is out of range`);
    return { value };
  }

  // The call the fields' texts make: [name, ...arguments], or the problems
  // by field (a field's name to its message).
  function readCall(call, texts, limits) {
    const fields = fieldsOf(call);
    const [name, ...args] = call;
    const problems = {};
    let made = name;
    const values = args.slice();
    fields.forEach((field, at) => {
      const text = texts[field.name];
      if (field.function) {
        made = text;
      } else if (field.choices) {
        if (!(text in field.choices)) problems[field.name] = `Choose one of ${Object.values(field.choices).join(', ')}.`;
        else values[at] = Number(text);
      } else {
        const read = readNumber(text, field.kind, field.name, limits);
        if (read.problem) problems[field.name] = read.problem;
        else values[at] = read.value;
      }
    });
    return Object.keys(problems).length ? { problems } : { call: [made, ...values] };
  }

  // A number as the field shows it: the shortest text that reads back as
  // the same double.
  const shown = (value) => (Object.is(value, -0) ? '-0' : String(value));

  const hex = (value) => Math.round(Math.min(Math.max(value, 0), 1) * 255).toString(16).padStart(2, '0');

  // The editor, made in `host` for the call given as [name, ...arguments]:
  // `where` names the call for a screen reader ("call 57"); `actions`
  // apply(call), cancel(), and where the call may go or be repeated,
  // remove() and repeat(). Returns the element, for its host to place
  // and to give the focus to.
  function open(host, call, where, limits, actions) {
    const make = (tag, attributes = {}, ...children) => {
      const element = document.createElement(tag);
      for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
      element.append(...children);
      return element;
    };
    const fields = fieldsOf(call) || [];
    const [name, ...args] = call;
    const id = (field) => 'call-editor-' + field.name.replace(/\W+/g, '-');
    const form = make('div', { class: 'call-editor', role: 'group', 'aria-label': `Change ${name}, ${where}` });
    const inputs = {};
    const messages = {};
    const rows = fields.map((field, at) => {
      const label = make('label', { for: id(field) }, field.name);
      let input;
      if (field.choices) {
        input = make('select', { id: id(field), 'aria-label': `${field.name} of ${name}` },
          ...Object.entries(field.choices).map(([value, text]) => make('option', { value }, text)));
        input.value = field.function ? name : String(args[at]);
      } else {
        input = make('input', { id: id(field), type: 'text', inputmode: 'decimal', autocomplete: 'off', spellcheck: 'false',
          'aria-label': `${field.name} of ${name}`, 'aria-describedby': id(field) + '-message' });
        input.value = shown(args[at]);
      }
      const message = make('span', { id: id(field) + '-message', class: 'call-editor-message', 'aria-live': 'polite' });
      inputs[field.name] = input;
      messages[field.name] = message;
      return make('div', { class: 'call-editor-field' }, label, input, message);
    });
    if (name == 'glColor3d') {
      const chooser = make('input', { type: 'color', id: 'call-editor-colour', 'aria-label': 'colour of glColor3d, as red, green and blue' });
      chooser.value = '#' + args.map(hex).join('');
      chooser.addEventListener('input', () => {
        ['red', 'green', 'blue'].forEach((channel, at) => {
          inputs[channel].value = shown(parseInt(chooser.value.slice(1 + 2 * at, 3 + 2 * at), 16) / 255);
        });
      });
      rows.push(make('div', { class: 'call-editor-field' }, make('label', { for: 'call-editor-colour' }, 'colour'), chooser));
    }
    if (!fields.length) rows.push(make('p', { class: 'call-editor-note' }, `${name} has no argument to change here; it can be removed.`));
    const button = (text, action, quiet = true) => {
      const element = make('button', { type: 'button', class: quiet ? 'control quiet' : 'control' }, text);
      element.addEventListener('click', action);
      return element;
    };
    const buttons = [];
    if (fields.length) buttons.push(button('Apply', () => applyNow(), false));
    buttons.push(button('Cancel', () => actions.cancel()));
    if (actions.remove) buttons.push(button('Remove call', () => actions.remove()));
    if (actions.repeat) buttons.push(button(name == 'glColor3d' ? 'Repeat colour' : 'Repeat vertex', () => actions.repeat()));
    form.append(...rows, make('div', { class: 'call-editor-buttons' }, ...buttons));

    // Enter in a field applies, as Apply does.
    function applyNow() {
      const texts = Object.fromEntries(Object.entries(inputs).map(([field, input]) => [field, input.value]));
      const read = readCall(call, texts, limits);
      for (const field of Object.keys(inputs)) {
        const problem = read.problems && read.problems[field];
        messages[field].textContent = problem || '';
        if (problem) inputs[field].setAttribute('aria-invalid', 'true');
        else inputs[field].removeAttribute('aria-invalid');
      }
      if (read.problems) {
        inputs[Object.keys(read.problems)[0]].focus();
        return;
      }
      actions.apply(read.call);
    }
    form.addEventListener('keydown', (event) => {
      if (event.key == 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        actions.cancel();
      } else if (event.key == 'Enter' && (event.target.tagName == 'SELECT' || event.target.tagName == 'INPUT')) {
        event.preventDefault();
        applyNow();
      }
    });
    host.append(form);
    return form;
  }

  globalThis.TriangladeCallEditor = Object.freeze({ fieldsOf, readNumber, readCall, open, largestCoordinate });
})();
