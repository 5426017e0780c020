// The calls a learner has changed in a frame the Calls panel shows: the
// frame as the program drew it (its calls, 16 words each as record.js
// reads them, and the state it starts in, 53 words) and a changed copy,
// made by changing a call's arguments, removing a call or repeating one,
// or by changing a call of the state the frame starts in (its point size,
// say), each change kept so that it can be undone one by one or all at
// once. A change to the state is kept as the words it sets, so that it
// holds on the next frame of the same calls, which starts from a state of
// its own (the drawing turned, the window resized). Nothing here reaches the
// program: its drawing, steps and links stay as it made them; the changes
// live in this copy alone, which the panel replays and the C program is
// written from. Also how many calls differ from the frame as drawn (one
// changed and changed back is none), and which. Runs in the page and in
// node (its tests). Defines TriangladeFrameChanges.
(function () {
  'use strict';
  const callWords = 16;

  // Two calls are the same when their function, enums and numbers are:
  // the function is the first word's low byte, the fourth word padding.
  function sameCall(a, i, b, j) {
    for (let w = 0; w < callWords; ++w) {
      if (w != 3 && (a[callWords * i + w] ^ b[callWords * j + w]) & (w ? -1 : 255)) return false;
    }
    return true;
  }

  const identity = (count) => Int32Array.from({ length: count }, (_, i) => i);

  // The changes to the frame whose calls are base and whose state is
  // baseStart: none yet. Beside the changed copy's words: for each of its
  // calls, the frame's call it stands for (-1, one repeated) and whether it
  // differs from that call (marked), kept as each change is made, so that
  // neither is worked out again over every call of the frame.
  function start(base, baseStart) {
    const count = base.length / callWords;
    return { base, words: base, origin: identity(count), marked: new Uint8Array(count), done: [], baseStart,
      startWords: baseStart };
  }

  // Whether call `at` of the changed copy differs from the frame as drawn:
  // a repeated call, or one whose arguments are not its own.
  const differs = (changes, at) => {
    const from = changes.origin[at];
    return from < 0 || !sameCall(changes.words, at, changes.base, from) ? 1 : 0;
  };

  // The state's words: the frame's own with each change to them, in order.
  function restate(changes) {
    const words = changes.baseStart.slice();
    for (const change of changes.done) {
      if (change.kind == 'start') for (const [word, value] of change.words) words[word] = value;
    }
    changes.startWords = words;
  }

  // A call of the state (its line, 'pointSize' say) set to the words given
  // as [word, value] pairs.
  function setStart(changes, line, words) {
    changes.done.push({ kind: 'start', line, words });
    restate(changes);
  }

  // The same changes on the state another frame of the same calls starts in.
  function rebase(changes, baseStart) {
    changes.baseStart = baseStart;
    restate(changes);
  }

  // The words with `count` calls taken out at call `at` and `added` put in.
  function spliced(words, at, count, added) {
    const out = new Uint32Array(words.length + added.length - count * callWords);
    out.set(words.subarray(0, at * callWords));
    out.set(added, at * callWords);
    out.set(words.subarray((at + count) * callWords), (at + added.length / callWords) * callWords);
    return out;
  }

  // The same for a list of one number a call (origin, marked).
  function splicedList(list, at, count, added) {
    const out = new list.constructor(list.length + added.length - count);
    out.set(list.subarray(0, at));
    out.set(added, at);
    out.set(list.subarray(at + count), at + added.length);
    return out;
  }

  const callAt = (words, at) => words.slice(at * callWords, (at + 1) * callWords);

  // Call `at` of the changed copy becomes the call given (16 words), in
  // place once the copy is the changes' own.
  function setCall(changes, at, call) {
    if (changes.words === changes.base) changes.words = changes.base.slice();
    changes.words.set(call, at * callWords);
    changes.marked[at] = differs(changes, at);
  }

  function set(changes, at, call) {
    changes.done.push({ kind: 'set', at, call: callAt(changes.words, at) });
    setCall(changes, at, call);
  }

  function remove(changes, at) {
    changes.done.push({ kind: 'remove', at, call: callAt(changes.words, at), origin: changes.origin[at] });
    changes.words = spliced(changes.words, at, 1, new Uint32Array(0));
    changes.origin = splicedList(changes.origin, at, 1, []);
    changes.marked = splicedList(changes.marked, at, 1, []);
  }

  // The call made once more, straight after itself.
  function repeat(changes, at) {
    changes.done.push({ kind: 'repeat', at });
    changes.words = spliced(changes.words, at + 1, 0, callAt(changes.words, at));
    changes.origin = splicedList(changes.origin, at + 1, 0, [-1]);
    changes.marked = splicedList(changes.marked, at + 1, 0, [1]);
  }

  // The last change undone, or null when none was left: its kind, and the
  // call or the state's line it was made at.
  function undo(changes) {
    const change = changes.done.pop();
    if (!change) return null;
    if (change.kind == 'start') {
      restate(changes);
    } else if (change.kind == 'set') {
      setCall(changes, change.at, change.call);
    } else if (change.kind == 'remove') {
      changes.words = spliced(changes.words, change.at, 0, change.call);
      changes.origin = splicedList(changes.origin, change.at, 0, [change.origin]);
      changes.marked = splicedList(changes.marked, change.at, 0, [0]);
      changes.marked[change.at] = differs(changes, change.at);
    } else {
      changes.words = spliced(changes.words, change.at + 1, 1, new Uint32Array(0));
      changes.origin = splicedList(changes.origin, change.at + 1, 1, []);
      changes.marked = splicedList(changes.marked, change.at + 1, 1, []);
    }
    return change;
  }

  function reset(changes) {
    Object.assign(changes, start(changes.base, changes.baseStart));
  }

  // For each call of the changed copy, whether it differs from the frame
  // as drawn: a repeated call, or one whose arguments are not its own.
  const marks = (changes) => changes.marked.slice();

  // The state's lines whose words differ from the frame's own.
  function changedLines(changes) {
    const lines = new Set();
    for (const change of changes.done) {
      if (change.kind != 'start') continue;
      if (change.words.some(([word]) => changes.startWords[word] !== changes.baseStart[word])) lines.add(change.line);
    }
    return lines;
  }

  // How many calls differ: those marked, those removed, and the state's.
  function changedCount(changes) {
    let count = changes.base.length / callWords + changedLines(changes).size;
    for (let i = 0; i < changes.origin.length; ++i) count += changes.marked[i] - (changes.origin[i] >= 0);
    return count;
  }

  // Whether a frame makes the same calls as another, as the program makes
  // the same frame again (while the drawing turns, after a resize).
  function sameCalls(a, b) {
    if (a.length != b.length) return false;
    for (let i = 0; i < a.length / callWords; ++i) if (!sameCall(a, i, b, i)) return false;
    return true;
  }

  globalThis.TriangladeFrameChanges = Object.freeze({ start, set, remove, repeat, setStart, rebase, undo, reset, marks,
    changedLines, changedCount, sameCall, sameCalls });
})();
