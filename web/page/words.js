// Words for what the program drew, for a learner and for a screen reader.
// They are read from the frame the program drew (its shapes: each
// glBegin ... glEnd with its mode, polygon mode, vertices and their
// colours) and from the step that was given to it, never worked out from
// the program's rules: a step's words say what the picture now shows. How
// many triangles a run of vertices makes is OpenGL's rule for the mode.
var TriangladeWords = (function () {
  'use strict';
  var GL_POINTS = 0x0000;
  var GL_TRIANGLES = 0x0004;
  var GL_TRIANGLE_STRIP = 0x0005;
  var GL_TRIANGLE_FAN = 0x0006;
  var GL_LINE = 0x1B01;
  var kinds = {};
  kinds[GL_TRIANGLES] = { noun: 'separate triangles', short: 'the triangles are', plural: true };
  kinds[GL_TRIANGLE_STRIP] = { noun: 'a triangle strip', short: 'the strip is' };
  kinds[GL_TRIANGLE_FAN] = { noun: 'a triangle fan', short: 'the fan is' };
  var colorNames = { 0xff0000: 'red', 0x00ff00: 'green', 0x0000ff: 'blue', 0x000000: 'black', 0xffffff: 'white' };
  // The menu's kinds, as a learner reads them.
  var kindNames = { 'Triangles': 'separate triangles', 'Triangle Strip': 'a triangle strip', 'Triangle Fan': 'a triangle fan' };

  function colorName(color) {
    if (color in colorNames) return colorNames[color];
    return '#' + ('00000' + color.toString(16)).slice(-6);
  }

  function list(words) {
    if (words.length < 2) return words.join('');
    return words.slice(0, -1).join(', ') + ' and ' + words[words.length - 1];
  }

  function number(value) {
    return String(Math.round(value * 1000) / 1000);
  }

  // How many triangles OpenGL makes of n vertices in a mode.
  function triangles(mode, n) {
    if (mode == GL_TRIANGLES) return Math.floor(n / 3);
    if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) return Math.max(0, n - 2);
    return 0;
  }

  function triangleCount(count) {
    return count == 0 ? 'no triangle' : count == 1 ? '1 triangle' : count + ' triangles';
  }

  // The primitives the frame shows, newest first as the program draws
  // them: the dots of each (GL_POINTS), its outline when it has one (drawn
  // with polygons as lines: it is finished), then its fill.
  function primitives(shapes) {
    var found = [];
    var current = null;
    shapes.forEach(function (shape) {
      if (shape.mode == GL_POINTS) {
        current = { vertices: shape.colors.length, finished: false, mode: null, colors: [], points: shape.points || [] };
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

  // What the newest vertex of a primitive in progress did.
  function vertexWords(primitive) {
    var n = primitive.vertices;
    var words = 'vertex ' + n + ' of ' + kindOf(primitive).noun;
    if (primitive.colors.length) words += ', ' + colorName(primitive.colors[n - 1]);
    var point = primitive.points[n - 1];
    if (point) words += ', at x ' + number(point[0]) + ', y ' + number(point[1]);
    var made = triangles(primitive.mode, n);
    if (made > triangles(primitive.mode, n - 1)) return words + ': it makes triangle ' + made;
    var wanted = primitive.mode == GL_TRIANGLES ? 3 - (n % 3) : 3 - n;
    return words + ': ' + (wanted == 1 ? '1 more makes' : wanted + ' more make') + ' the next triangle';
  }

  // What step (a drawing's step, as the page keeps it) did, given the frame
  // drawn after it, the turn of the drawing then, and how many Rotates
  // came before it (Rotate starts the turning, and stops it again).
  function step(given, shapes, turn, rotatesBefore) {
    switch (given.verb) {
      case 'press':
      case 'enter': {
        var newest = primitives(shapes)[0];
        if (!newest) return given.verb == 'enter' ? 'Enter' : 'a press';
        var kind = kindOf(newest);
        var made = triangleCount(triangles(newest.mode, newest.vertices));
        if (given.verb == 'enter') return 'Enter: ' + kind.short + ' finished: ' + made;
        if (newest.finished) {
          return 'a press on a full primitive: ' + kind.short + ' finished, with ' + newest.vertices + ' vertices: ' + made;
        }
        return vertexWords(newest);
      }
      case 'menu':
        if (given.path[0] == 'Clear') return 'Clear: the drawing is empty';
        if (given.path[0] == 'Rotate') return (rotatesBefore || 0) % 2 ? 'Rotate: the turning stops' : 'Rotate: turning';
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

  // The whole drawing, newest primitive first.
  function describe(shapes, turn) {
    var found = primitives(shapes);
    if (!found.length) return 'The drawing is empty.';
    var each = found.map(function (primitive) {
      var colors = [];
      primitive.colors.forEach(function (color) {
        var name = colorName(color);
        if (colors.indexOf(name) < 0) colors.push(name);
      });
      return kindOf(primitive).noun + ' of ' + (primitive.vertices == 1 ? '1 vertex' : primitive.vertices + ' vertices') +
        (colors.length ? ', ' + list(colors) : '') + ', ' + (primitive.finished ? 'finished' : 'in progress') + ', ' +
        triangleCount(triangles(primitive.mode, primitive.vertices));
    });
    var words = 'The drawing has ' + (found.length == 1 ? '1 primitive' : found.length + ' primitives') +
      ', newest first: ' + each.join('; ') + '.';
    var turned = degrees(turn);
    return turned ? words + ' It is turned by ' + turned + ' degrees.' : words;
  }

  return { step: step, describe: describe, primitives: primitives, colorName: colorName };
})();
