// The drawing sent and received: Share gives the page's own address with
// the drawing in its fragment (compressed; a fragment never reaches a
// server), through the system's share sheet where the browser has one,
// otherwise copied, otherwise shown selected to be copied by hand. Save
// drawing downloads it as a .scene file; Open drawing reads one (from the
// file picker, or dropped on the page). A link opened, or a file, is
// untrusted: it is read strictly, and when it cannot be opened the page
// says why in plain words, the drawing the user had stays, and nothing of
// the link or file becomes markup or runs. The link opened stays in the
// address bar. The drawing's format and the link's codec (drawing.js) are
// not needed for the first frame: they load as soon as the page starts
// when its link holds a drawing, otherwise once the program has drawn its
// first frame, and a press that comes before them waits for them.
(function () {
  'use strict';
  // A link's drawing is decoded while the program loads.
  var decoding = null;
  var hashDecoded = null;
  function decodeHash() {
    var fragment = TriangladeDrawing.readFragment(location.hash);
    if (hashDecoded != location.hash) {
      hashDecoded = location.hash;
      decoding = fragment.drawing ? TriangladeDrawing.decode(fragment.drawing) : null;
    }
    return decoding;
  }
  // What drawing.js is needed for, when the address holds a drawing ('' when
  // it holds none), as the page says it when drawing.js cannot be loaded.
  function linkWhat() {
    return /(^#|&)drawing=/.test(location.hash) ? 'The drawing of this link' : '';
  }
  // Whether drawing.js is asked for yet (there is no loader when the
  // browser has no WebGL 2: then the program does not start).
  var asked = TriangladePage.load && linkWhat();
  if (asked) TriangladePage.load('drawing.js', asked, decodeHash);

  TriangladePage.parts.push(function (program) {
    var largestFile = 1000000;
    var savedName = 'trianglade-drawing.scene';
    var problem = document.getElementById('drawing-problem');
    var status = document.getElementById('share-status');
    var linkLine = document.getElementById('share-link-line');
    var link = document.getElementById('share-link');
    var fileInput = document.getElementById('drawing-file');

    function say(text) {
      status.textContent = text;
      status.hidden = !text;
    }

    function complain(text) {
      problem.textContent = text;
      problem.hidden = !text;
    }

    function stepsWords(count) {
      return count + (count == 1 ? ' step' : ' steps');
    }

    // Runs `then` once drawing.js is there: at once when it is. A press
    // that comes before it waits in timers of its own, for up to five
    // seconds, and after that for the script's load: WebKit lets a press's
    // timers use the clipboard and the share sheet for about a second
    // after it, but not a load event that came from no press.
    function whenReady(then, what) {
      what = what || 'Share, Save drawing and Open drawing';
      var arrived = false;
      var waits = 0;
      TriangladePage.load('drawing.js', what, function () { arrived = true; });
      (function wait() {
        if (arrived) then();
        else if (++waits < 500) setTimeout(wait, 10);
        else TriangladePage.load('drawing.js', what, then);
      })();
    }

    // Opens a drawing read from a link or a file, or says why it cannot.
    function open(text, source) {
      var read = TriangladeDrawing.read(text, program.menus());
      if (read.problem) {
        complain('This ' + source + ' cannot be opened: ' + read.problem);
        return false;
      }
      complain('');
      program.load(read.steps);
      return true;
    }

    function openLink() {
      whenReady(function () {
        var decoded = decodeHash();
        if (!decoded) return;
        decoded.then(function (decoded) {
          if (decoded.problem) complain('This link cannot be opened: ' + decoded.problem);
          else open(decoded.text, 'link');
        });
      }, linkWhat());
    }

    function showLink(url) {
      link.value = url;
      linkLine.hidden = false;
      link.focus();
      link.select();
    }

    function copy(url) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) {
        showLink(url);
        say('The browser would not copy the link: copy it from the box below.');
        return;
      }
      navigator.clipboard.writeText(url).then(function () {
        say('The link is copied: paste it where you want to send the drawing.');
      }, function () {
        showLink(url);
        say('The browser would not copy the link: copy it from the box below.');
      });
    }

    function share() {
      linkLine.hidden = true;
      if (!program.count()) {
        say('There is nothing to share yet: place a vertex first.');
        return;
      }
      // The drawing as it is at the press.
      var steps = program.steps();
      whenReady(function () {
        TriangladeDrawing.encode(TriangladeDrawing.write(steps)).then(function (value) {
          var url = location.href.split('#')[0] + TriangladeDrawing.fragment({ embed: false, drawing: value });
          var words = 'a drawing of ' + stepsWords(steps.length);
          if (!navigator.share) {
            copy(url);
            return;
          }
          navigator.share({ title: 'Trianglade: ' + words, url: url }).then(function () {
            say('The link to ' + words + ' is shared.');
          }, function (error) {
            if (error && error.name == 'AbortError') say('');
            else copy(url);
          });
        });
      });
    }

    function save() {
      var steps = program.steps();
      whenReady(function () {
        TriangladePage.download(TriangladeDrawing.write(steps), savedName, 'text/plain');
      });
    }

    function openFile(file) {
      if (!file) return;
      if (file.size > largestFile) {
        complain('This file cannot be opened: it is larger than a drawing can be (' + file.size +
          ' bytes; a drawing is at most ' + largestFile + ').');
        return;
      }
      file.text().then(function (text) {
        whenReady(function () {
          if (open(text, 'file')) say('The drawing of the file is open: ' + stepsWords(program.count()) + '.');
        });
      }, function () {
        complain('This file cannot be opened: the browser could not read it.');
      });
    }

    function button(id, action) {
      document.getElementById(id).addEventListener('click', action);
    }
    button('share', share);
    button('save-drawing', save);
    button('open-drawing', function () { fileInput.click(); });
    fileInput.addEventListener('change', function () {
      openFile(fileInput.files[0]);
      fileInput.value = '';
    });
    var carriesFiles = function (event) {
      return event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0;
    };
    document.addEventListener('dragover', function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function (event) {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      openFile(event.dataTransfer.files[0]);
    });
    window.addEventListener('hashchange', openLink);
    // A link's drawing opens at once; otherwise the first frame goes first.
    if (asked) openLink();
    program.onFrame(function () {
      if (!asked) openLink();
      asked = true;
    });
  });
})();
