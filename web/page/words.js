// Words for what the program drew, for a learner and for a screen reader.
// They are read from the frame the program drew (its shapes: each
// glBegin ... glEnd with its mode, polygon mode and vertex colours) and
// from the step that was given to it, never worked out from the program's
// rules: a step's words say what the picture now shows.
var TriangladeWords = (function () {
  'use strict';
  var GL_POINTS = 0x0000;
  var GL_TRIANGLES = 0x0004;
  var GL_TRIANGLE_STRIP = 0x0005;
  var GL_LINE = 0x1B01;
  var kinds = {};
  kinds[GL_TRIANGLES] = { noun: 'separate triangles', short: 'the triangles are', plural: true };
  kinds[GL_TRIANGLE_STRIP] = { noun: 'a triangle strip', short: 'the strip is' };
  kinds[0x0006] = { noun: 'a triangle fan', short: 'the fan is' };
  var colorNames = { 0xff0000: 'red', 0x00ff00: 'green', 0x0000ff: 'blue', 0x000000: 'black', 0xffffff: 'white' };
  // The menu's kinds, as a learner reads them.
  var kindNames = { 'Triangles': 'separate triangles', 'Triangle Strip': 'a triangle strip', 'Triangle Fan': 'a triangle fan' };

  function colorName(color) {
    if (color in colorNames) return colorNames[color];
    return '#' + ('00000' + color.toString(16)).slice(-6);
  }

  // The primitives the frame shows, newest first as the program draws
  // them: the dots of each (GL_POINTS), its outline when it has one (drawn
  // with polygons as lines: it is finished), then its fill.
  function primitives(shapes) {
    var found = [];
    var current = null;
    shapes.forEach(function (shape) {
      if (shape.mode == GL_POINTS) {
        current = { vertices: shape.colors.length, finished: false, mode: null, colors: [] };
        found.push(current);
      } else if (current && shape.polygonMode == GL_LINE) {
        current.finished = true;
      } else if (current) {
        current.mode = shape.mode;
        current.colors = shape.colors;
      }
    });
    return found;
  }

  function kindOf(primitive) {
    return kinds[primitive.mode] || { noun: 'a primitive', short: 'the primitive is' };
  }

  function degrees(turn) {
    return Math.round(turn) % 360;
  }

  // What step (a drawing's step, as the page keeps it) did, given the frame
  // drawn after it and the turn of the drawing then.
  function step(given, shapes, turn) {
    switch (given.verb) {
      case 'press':
      case 'enter': {
        var newest = primitives(shapes)[0];
        if (!newest) return given.verb == 'enter' ? 'Enter' : 'a press';
        var kind = kindOf(newest);
        if (given.verb == 'enter') return 'Enter: ' + kind.short + ' finished';
        if (newest.finished) {
          return 'a press on a full primitive: ' + kind.short + ' finished, with ' + newest.vertices + ' vertices';
        }
        var color = newest.colors.length ? ', ' + colorName(newest.colors[newest.colors.length - 1]) : '';
        return 'vertex ' + newest.vertices + ' of ' + kind.noun + color;
      }
      case 'menu':
        if (given.path[0] == 'Clear') return 'Clear: the drawing is empty';
        if (given.path.length == 1) return given.path[0];
        if (given.path[0] == 'Colors') return given.path[1] + ': the next vertices are ' + given.path[1].toLowerCase();
        return given.path[1] + ': the next primitive is ' + (kindNames[given.path[1]] || given.path[1]);
      case 'ticks':
        return given.count + (given.count == 1 ? ' tick' : ' ticks') + ' of Rotate: the drawing stands turned by ' +
          degrees(turn) + ' degrees';
      case 'resize':
        return 'the window: ' + given.width + ' by ' + given.height + ' pixels';
    }
    return given.verb;
  }

  return { step: step, primitives: primitives, colorName: colorName };
})();
