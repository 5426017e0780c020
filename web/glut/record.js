/**
 * The page's one reader of the layer's model of a frame (frame_record.h):
 * the last frame the program drew, as it stands in the layer's memory or as
 * a copy the page keeps (and may change), each call read as its OpenGL
 * name and arguments, the state the frame started in read as plain
 * numbers, a frame (the record or a copy) drawn again up to a call, and
 * what painted one pixel of such a picture.
 * A frame here is its calls as 16 words each (gl_call.h's GlCall: the
 * function's number in the low byte of the first word, the two enum
 * arguments in the second and third, the six numbers as doubles from the
 * fifth) and the pipeline's state as it started (pipeline_state.h's
 * PipelineState, 53 words).
 */
mergeInto(LibraryManager.library, {
  $TriangladeRecord__deps: ['trianglade_frame_calls', 'trianglade_frame_call_count', 'trianglade_frame_start',
    'trianglade_replay_buffer', 'trianglade_replay_run_calls', 'trianglade_replay_start', 'trianglade_replay_calls',
    'trianglade_replay_finish', 'trianglade_mark_start', 'trianglade_next_marks', 'trianglade_mark_of',
    'trianglade_largest_point_size', 'trianglade_largest_line_width'],
  $TriangladeRecord: {
    // The layer's GlFunction, in its order: each name, with how many enum
    // arguments come first and how many numbers after them.
    functions: ('glBegin:1 glEnd glVertex3d:0:3 glColor3d:0:3 glPolygonMode:2 glPointSize:0:1 glLineWidth:0:1 ' +
      'glMatrixMode:1 glLoadIdentity glOrtho:0:6 glRotatef:0:4 glViewport:0:4 glClearColor:0:4 glClearDepth:0:1 ' +
      'glEnable:1 glDisable:1 glClear:1 glFlush').split(' ').map(function(shape) {
      var parts = shape.split(':');
      return {name: parts[0], enums: +(parts[1] || 0), numbers: +(parts[2] || 0)};
    }),
    startWords: 53,

    frameOf: function(words, start) {
      return {
        count: words.length / 16, words: words, start: start,
        numbers: new Float64Array(words.buffer, words.byteOffset, words.length / 2),
        startFloats: new Float32Array(start.buffer, start.byteOffset, start.length),
      };
    },

    // The last frame, read where it stands: good until the program draws
    // its next.
    current: function() {
      var calls = _trianglade_frame_calls() >> 2;
      var start = _trianglade_frame_start() >> 2;
      return TriangladeRecord.frameOf(HEAPU32.subarray(calls, calls + 16 * _trianglade_frame_call_count()),
        HEAPU32.subarray(start, start + TriangladeRecord.startWords));
    },

    // A frame of the page's own, which the program's next frame leaves as
    // it is; its calls as given (the frame's, or changed ones).
    copy: function(frame, words) {
      return TriangladeRecord.frameOf(words || frame.words.slice(), frame.start.slice());
    },

    // Call i: its function (the entry of functions), its name, and its
    // arguments as the call takes them (enums as numbers, then numbers).
    functionOf: function(frame, i) {
      return TriangladeRecord.functions[frame.words[16 * i] & 255];
    },
    args: function(frame, i) {
      var shape = TriangladeRecord.functionOf(frame, i);
      var args = Array.from(frame.words.subarray(16 * i + 1, 16 * i + 1 + shape.enums));
      return args.concat(Array.from(frame.numbers.subarray(8 * i + 2, 8 * i + 2 + shape.numbers)));
    },
    // Every call as [name, ...arguments].
    calls: function(frame) {
      var calls = [];
      for (var i = 0; i < frame.count; ++i) {
        calls.push([TriangladeRecord.functionOf(frame, i).name].concat(TriangladeRecord.args(frame, i)));
      }
      return calls;
    },

    // The state the frame starts in, as numbers: floats as the layer keeps
    // them, enums, the viewport in page pixels.
    state: function(frame) {
      var words = frame.start;
      var floats = function(from, count) { return Array.from(frame.startFloats.subarray(from, from + count)); };
      return {
        projection: floats(0, 16), modelView: floats(16, 16), matrixMode: words[32], color: floats(33, 4),
        polygonMode: [words[38], words[39]], pointSize: frame.startFloats[40], lineWidth: frame.startFloats[41],
        viewport: Array.from(words.subarray(42, 46), function(word) { return word | 0; }), clearColor: floats(46, 4),
        clearDepth: frame.startFloats[50], depthTest: (words[51] & 255) != 0,
      };
    },

    // The shapes of a frame, in the order drawn: for each glBegin ... glEnd,
    // its mode (GL_POINTS, GL_TRIANGLES, ...), the polygon mode of its
    // front faces when it began (GL_POINT, GL_LINE or GL_FILL), the colour
    // of each vertex, 0xRRGGBB, and where each vertex is, [x, y] as the
    // program gave it.
    shapes: function(frame) {
      var shapes = [];
      var polygonMode = frame.start[38];
      var color = 0;
      var shape = null;
      var channel = function(value) { return Math.round(Math.min(Math.max(value, 0), 1) * 255); };
      var startColor = frame.startFloats.subarray(33, 36);
      color = (channel(startColor[0]) << 16) | (channel(startColor[1]) << 8) | channel(startColor[2]);
      for (var i = 0; i < frame.count; ++i) {
        var words = 16 * i;
        var numbers = 8 * i + 2;
        switch (TriangladeRecord.functionOf(frame, i).name) {
          case 'glPolygonMode': {
            var face = frame.words[words + 1];
            if (face == 0x0404 /* GL_FRONT */ || face == 0x0408 /* GL_FRONT_AND_BACK */) polygonMode = frame.words[words + 2];
            break;
          }
          case 'glColor3d':
            color = (channel(frame.numbers[numbers]) << 16) | (channel(frame.numbers[numbers + 1]) << 8) |
              channel(frame.numbers[numbers + 2]);
            break;
          case 'glBegin':
            shape = {mode: frame.words[words + 1], polygonMode: polygonMode, colors: [], points: []};
            break;
          case 'glVertex3d':
            if (shape) {
              shape.colors.push(color);
              shape.points.push([frame.numbers[numbers], frame.numbers[numbers + 1]]);
            }
            break;
          case 'glEnd':
            if (shape) shapes.push(shape);
            shape = null;
            break;
        }
      }
      return shapes;
    },

    // A frame drawn again from its start state, calls 0 .. lastCall, a run
    // of calls at a time through the layer's replay buffer; with firstPiece,
    // a pick's marking replay (below).
    replay: function(frame, lastCall, firstPiece) {
      var buffer = _trianglade_replay_buffer();
      var run = 16 * _trianglade_replay_run_calls();
      var calls = (buffer + 216) >> 2;
      HEAPU32.set(frame.start, buffer >> 2);
      firstPiece >= 0 ? _trianglade_mark_start(firstPiece) : _trianglade_replay_start();
      var end = 16 * (Math.min(lastCall, frame.count - 1) + 1);
      for (var from = 0; from < end; from += run) {
        var part = frame.words.subarray(from, Math.min(end, from + run));
        HEAPU32.set(part, calls);
        _trianglade_replay_calls(part.length / 16);
      }
      _trianglade_replay_finish();
    },

    // What painted the device pixel (x, y) (origin bottom-left, as WebGL
    // counts) of the frame drawn up to lastCall, as the depth test decided:
    // null when nothing did, else {block, element, kind, vertices, begin}:
    // the glBegin, from 0, and its call in the frame (begin); OpenGL's
    // number, from 0, of its point, line or polygon there (a quad's two
    // halves one quad); drawn as a 'point', a 'line' or an 'area' (a filled
    // triangle); and its vertices among the glBegin's, from 0, in the order
    // drawn (one, two or three). The frame is drawn again in that pixel
    // alone with each piece in a colour of its own (piece_marks.h), the
    // colour is read back, and the pixel's colour is put back as it was
    // (its depth is the frame's again, the same pieces having been drawn),
    // all before the browser shows anything. Null while the context is lost.
    pick: function(frame, lastCall, x, y) {
      var gl = Module.ctx;
      if (gl.isContextLost()) return null;
      var pixel = new Uint8Array(4);
      var read = function() {
        gl.readPixels(x, y, 1, 1, 0x1908 /* RGBA */, 0x1401 /* UNSIGNED_BYTE */, pixel);
        return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
      };
      gl.enable(0x0C11 /* SCISSOR_TEST */);
      gl.scissor(x, y, 1, 1);
      read();
      var shown = Array.from(pixel, function(value) { return value / 255; });
      // A frame of more pieces than the marks' table holds is marked a
      // table at a time, until the pixel's piece is among them.
      for (var first = 0, colour; first >= 0; first = _trianglade_next_marks(colour)) {
        TriangladeRecord.replay(frame, lastCall, first);
        colour = read();
      }
      gl.clearColor.apply(gl, shown);
      gl.clear(0x4000 /* COLOR_BUFFER_BIT */);
      gl.disable(0x0C11);
      var mark = _trianglade_mark_of(colour) >> 2;
      if (!mark) return null;
      var kind = HEAP32[mark + 2];
      for (var begin = -1, block = -1; block < HEAP32[mark]; ) {
        if (!(frame.words[16 * ++begin] & 255) /* glBegin */) block++;
      }
      return {
        block: block, element: HEAP32[mark + 1], kind: ['point', 'line', 'area'][kind],
        vertices: Array.from(HEAP32.subarray(mark + 3, mark + 4 + kind)), begin: begin,
      };
    },

    reader: function() {
      var record = TriangladeRecord;
      return {
        functions: record.functions, current: record.current, copy: record.copy, functionOf: record.functionOf,
        args: record.args, calls: record.calls, state: record.state, shapes: record.shapes, replay: record.replay,
        pick: record.pick,
        // The largest point size and line width the layer draws.
        largest: {pointSize: _trianglade_largest_point_size(), lineWidth: _trianglade_largest_line_width()},
      };
    },
  },
});
