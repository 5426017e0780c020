/**
 * The last frame's record as the page's calls panel reads it, straight
 * from the layer's memory: its calls as 16 words each (gl_call.h's GlCall:
 * the function's number in the low byte of the first word, the two enum
 * arguments in the second and third, the six numbers as doubles from the
 * fifth), the pipeline's state as the frame started (fixed_pipeline.h's
 * PipelineState, 53 words), and the frame drawn again up to a call.
 */
mergeInto(LibraryManager.library, {
  $TriangladeRecord__deps: ['trianglade_frame_calls', 'trianglade_frame_call_count', 'trianglade_frame_start',
    'trianglade_frame_replay'],
  $TriangladeRecord: {
    reader: function() {
      var words = function(at, count) { return HEAPU32.subarray(at >> 2, (at >> 2) + count); };
      return {
        calls: function() { return words(_trianglade_frame_calls(), 16 * _trianglade_frame_call_count()); },
        start: function() { return words(_trianglade_frame_start(), 53); },
        replay: function(lastCall) { _trianglade_frame_replay(lastCall); },
      };
    },
  },
});
