// A drawing sent as a link, saved as a file and opened again, one case per
// run, in Chromium, Firefox and WebKit:
// - make: the README's drawing played by mouse at a desktop's size (make-touch:
//   a phone's drawing by touch), then Share pressed; the link taken from
//   where the page put it must carry exactly the scene's steps. The link,
//   its drawing and the drawing at the end of each window size the open
//   case uses are written to the shared folder (support/shared_drawings.js),
//   whose drawings the desktop program then plays for its pictures;
// - open: each link opened in a fresh browser at a desktop's and a phone's
//   size must show the desktop program's picture of the same steps at that
//   window size, to the pixel, with the step bar at its last step;
// - bad-links: links broken, forged or too large are refused with the
//   reason in plain words, the program starting empty and working, and
//   nothing of the link becoming part of the page;
// - files: Save drawing downloads the page's steps as text; that file,
//   opened or dropped on a fresh page, rebuilds the same picture; a file
//   that is no drawing leaves the drawing the user had;
// - embed: #embed&drawing= shows only the drawing and the step bar;
// - offline: a link opened with the network gone, from the kept page;
// - ticks: a drawing turned by exact ticks, and the step bar's words for a
//   drawing turned and standing still;
// - drawing-late: drawing.js, which the page loads after its first frame
//   (at once for a link's drawing), held back by the server until the
//   page needs it: a link, Share, Save drawing and Open drawing wait for
//   it and then work as ever (Share still reaches the clipboard); with no
//   drawing.js, the page says so.
// Usage: node share_test.js --browser chromium|firefox|webkit --case NAME --page DIR --out DIR
//          --shared DIR --pictures DIR --desktop DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { By } from 'selenium-webdriver';
import { openLearnerPage } from './support/learner_session.js';
import { drawingFiles, openPage, waitForFirstFrame } from './support/session.js';
import { Player, clickCanvas, pollPicture } from './support/player.js';
import { TouchPlayer } from './support/touch_player.js';
import { readScene } from './support/scene.js';
import { loadDrawing, sceneDrawing } from './support/drawing_script.js';
import {
  canvasPicture, differingPixels, onlyDotsFailures, readPpm, samePicture, screenshotPicture, writePng,
} from './support/picture.js';
import {
  centreOf, drawsWithSwiftShader, edgeShiftFailures, pressWindows, programFacts, recordSharing, screens, sharedFolder,
  sizeName, sizedName, takeSharedLink, waitForRebuilt, windowSize,
} from './support/shared_drawings.js';
import { badFiles, badLinks, largestDrawing } from './support/bad_links.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, case: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' },
    shared: { type: 'string' }, pictures: { type: 'string' }, desktop: { type: 'string' },
  },
});

const engine = options.browser;
const label = `share ${options.case} in ${engine}`;
const log = (text) => console.log(`${label}: ${text}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const scenes = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'scenes');
const sceneFile = (name) => path.join(scenes, `${name}.scene`);
const drawing = loadDrawing();
// The folder the make cases write and the open and ticks cases read.
const shared = () => {
  if (!options.shared) throw new Error(`${options.case} needs the shared folder (--shared DIR)`);
  return sharedFolder(options.shared);
};
// Rotate's picture rounds a little differently from Mesa's at edges.
const turnedLimit = 0.005;

// How closely the page's picture of a drawing must equal the desktop's:
// exactly, but where the page draws with SwiftShader (Chromium here) in a
// window of another size than its presses were made in. Scaled to the new
// window, its vertices fall between the sixteenths of a pixel SwiftShader
// places them on (Mesa, on the desktop and beneath the other engines,
// places them to a 256th), so an edge passing within a 32nd of a pixel's
// centre may take that pixel in one and leave it in the other: there each
// pixel that differs must be such an edge moved by one pixel.
async function parityFor(driver, steps) {
  const size = sizeName(await windowSize(driver));
  const elsewhere = pressWindows(steps).some((made) => made !== size);
  return { edgeShifts: elsewhere && (await drawsWithSwiftShader(driver)) };
}
const stateTimeoutMs = 20000;

// The drawings the cases send: the README's, played with the mouse; the
// upright phone's, tapped; and one turned by exact ticks.
const mouseScene = 'screenshot';
const touchScene = 'phone_portrait';
const ticksScene = 'turned_ticks';

async function waitFor(what, check) {
  const deadline = Date.now() + stateTimeoutMs;
  for (;;) {
    const last = await check();
    if (last.done) return last;
    if (Date.now() > deadline) throw new Error(`${what}: ${JSON.stringify(last)}`);
    await sleep(25);
  }
}

// The canvas as the page shows it, against the desktop program's picture
// of the same steps: prints the figure; fails above the share allowed, or
// with edgeShifts on a pixel that differs other than as an edge moved by
// one pixel, leaving the canvas beside the screenshot.
function compareWithDesktop(picture, file, { allowed = 0, edgeShifts = false }, what) {
  if (!fs.existsSync(file)) throw new Error(`no desktop picture ${file} (the desktop program draws it in the same run)`);
  const desktop = readPpm(file);
  const differing = differingPixels(picture, desktop);
  const share = differing / (picture.width * picture.height);
  log(`${what}: parity with the desktop (${path.basename(file)}): ${differing} of ${picture.width * picture.height} ` +
    `pixels differ (${(share * 100).toFixed(3)}%)`);
  const shifts = edgeShifts && differing > 0 && picture.width === desktop.width && picture.height === desktop.height
    ? edgeShiftFailures(picture, desktop) : null;
  if (edgeShifts) {
    if (shifts) log(shifts);
    else log(`${what}: each pixel that differs lies on an edge that SwiftShader's sixteenths of a pixel moved by one`);
  }
  if (share > (edgeShifts ? turnedLimit : allowed) || shifts) {
    fs.mkdirSync(options.out, { recursive: true });
    const saved = path.join(options.out, `share-${engine}-${what.replace(/[^a-z0-9]+/gi, '-')}-canvas.png`);
    writePng(picture, saved);
    throw new Error(`${what}: the picture differs from the desktop's in more than ${(allowed * 100).toFixed(1)}% of ` +
      `its pixels (canvas saved as ${saved})`);
  }
}

// The link's drawing, decoded in node as any page would: its text must be
// exactly the scene's steps written out (its press, enter, menu, resize
// and ticks lines, nothing else), and the page's steps the same.
async function checkSharedDrawing(driver, link, scene) {
  const decoded = await drawing.decode(drawing.readFragment(new URL(link).hash).drawing);
  assert.equal(decoded.problem, undefined, `the shared link does not decode: ${decoded.problem}`);
  const expected = sceneDrawing(sceneFile(scene));
  const statements = decoded.text.split('\n');
  assert.equal(statements[0], drawing.header, 'the link\'s drawing has no header');
  assert.equal(statements.pop(), '', 'the link\'s drawing does not end its last line');
  assert.deepEqual(statements.slice(1), expected.lines.map((line) => line.trim()),
    'the link\'s statements are not the scene\'s');
  const read = drawing.read(decoded.text);
  assert.deepEqual(read.steps, expected.steps, 'the link\'s drawing reads as other steps than the scene\'s');
  assert.deepEqual(await driver.evaluate(() => window.Module.trianglade.steps()), expected.steps,
    'the page recorded other steps than the scene\'s');
  log(`the link (${link.length} characters) carries the ${expected.steps.length} steps of ${scene}.scene`);
  return decoded.text;
}

// Writes the drawing once with the window resized to each size at its
// end, for the desktop program to play.
function writeSizedDrawings(name, text, sizes) {
  for (const size of Object.values(sizes)) {
    const sized = shared().writeSized(name, text, size);
    assert.deepEqual(drawing.read(`${text}resize ${size[0]} ${size[1]}\n`).steps.at(-1),
      { verb: 'resize', width: size[0], height: size[1] }, `${sized} does not read back`);
  }
}

// A fresh page at a screen with the link's fragment; waits until the
// link's steps are rebuilt and drawn; returns the session.
async function openLink(hash, screen, count, what) {
  const session = await openPage(engine, options.page, { viewport: screen, waitForProgram: false, hash });
  try {
    await waitForRebuilt(session.driver, count, what);
    return session;
  } catch (error) {
    await session.leaveScreenshot(options.out, `share-${engine}-${what.replace(/[^a-z0-9]+/gi, '-')}`);
    await session.close();
    throw error;
  }
}

// Runs work on the session; when it fails, prints the page's problems and
// leaves its screenshot in the output folder. Closes the session.
async function using(session, name, work) {
  try {
    return await work(session);
  } catch (error) {
    console.error((await session.problems()).join('\n'));
    await session.leaveScreenshot(options.out, `share-${engine}-${name.replace(/[^a-z0-9]+/gi, '-')}`);
    throw error;
  } finally {
    await session.close();
  }
}

const linkHash = async (steps, embed = false) => drawing.fragment({ embed, drawing: await drawing.encode(drawing.write(steps)) });

// Run in the page before its own scripts: every element added once the
// page's markup is read (window.testAdded) and how often the drawing's
// problem was said (window.testProblemsSaid), for the bad links.
function watchPage() {
  window.testAdded = [];
  window.testProblemsSaid = 0;
  let parsed = false;
  document.addEventListener('DOMContentLoaded', () => {
    parsed = true;
  });
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.target.id === 'drawing-problem' && record.target.textContent !== '') window.testProblemsSaid++;
      if (!parsed) continue;
      for (const node of record.addedNodes) {
        if (node.nodeType === 1) window.testAdded.push(node.outerHTML.slice(0, 120));
      }
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// What the bad-link case checks after a link: the message, the program, and
// that nothing of the link got into the page.
const pageWatch = (driver) => driver.evaluate(() => ({
  said: window.testProblemsSaid,
  added: window.testAdded.slice(),
  ran: typeof window.ran,
  problemElements: document.getElementById('drawing-problem').children.length,
  images: document.querySelectorAll('img').length,
}));

// Share pressed, and the link it gave. Embedded, the page shows no Share,
// and its action is taken from a script: the browser may then refuse the
// clipboard, and the link is read where the page put it for copying.
async function shareFromPage(driver, embedded) {
  if (!embedded) {
    const at = await centreOf(driver, 'share');
    await driver.click(at.x, at.y);
    return (await takeSharedLink(driver)).link;
  }
  await driver.evaluate(() => document.getElementById('share').click());
  const given = await waitFor('the link Share gave', () => driver.evaluate(() => {
    const sharing = window.testSharing || [];
    const said = document.getElementById('share-status').textContent;
    const done = said !== '' && sharing.every((entry) => entry.answer !== 'none yet');
    return { done, said, link: /is copied/.test(said) ? sharing.at(-1)?.text : document.getElementById('share-link').value };
  }));
  return given.link;
}

// The scripts the page's own markup and page.js put in it, and drawing.js,
// which share.js adds once the first frame is drawn (each once).
const pageScripts = [...drawingFiles.filter((name) => name.endsWith('.js')), 'drawing.js'].sort();

// A file saved by the page: Chromium's from playwright's download event,
// WebKit's the blob behind the link the page clicked (its driver has no
// download event), Firefox's as the browser wrote it to its download
// folder.
async function savedFile(session, trigger) {
  if (session.downloadFolder) {
    await trigger();
    const file = path.join(session.downloadFolder, 'trianglade-drawing.scene');
    await waitFor('the download in Firefox\'s folder', async () => {
      const names = fs.readdirSync(session.downloadFolder);
      return { names, done: names.includes('trianglade-drawing.scene') && !names.some((name) => name.endsWith('.part')) };
    });
    return { name: path.basename(file), data: fs.readFileSync(file) };
  }
  return session.driver.downloads.next(trigger);
}

// Playwright's file choosers, taken by one listener for the whole session:
// Chromium hands the test a chooser only while playwright listens, and a
// listener of each press's own, added just before it, is sometimes not yet
// in place on a busy machine.
function takeFileChoosers(page) {
  const waiting = [];
  page.on('filechooser', (chooser) => waiting.shift()?.(chooser));
  return (file, press) => new Promise((resolve, reject) => {
    const late = () => reject(new Error(`no file chooser within ${stateTimeoutMs} ms of Open drawing`));
    const timer = setTimeout(late, stateTimeoutMs);
    waiting.push((chooser) => chooser.setFiles(file).then(resolve, reject).finally(() => clearTimeout(timer)));
    press().catch(reject);
  });
}

// Gives the page's file input a file as each driver does: playwright and
// puppeteer through the file chooser that Open drawing opens, WebKit's by
// sending the file's path to the input.
async function openWithButton(session, file) {
  const { driver } = session;
  const at = await centreOf(driver, 'open-drawing');
  if (engine === 'webkit') {
    await driver.native.findElement(By.id('drawing-file')).sendKeys(file);
  } else if (session.chooseFile) {
    await session.chooseFile(file, () => driver.click(at.x, at.y));
  } else {
    // A press the browser's busy page did not turn into a file chooser is
    // made again (a chooser opened by a press is never lost otherwise).
    for (let attempt = 1; ; ++attempt) {
      const chooser = await Promise.all([driver.native.waitForFileChooser({ timeout: 10000 }), driver.click(at.x, at.y)])
        .then(([opened]) => opened, (error) => {
          if (attempt == 3) throw error;
          return null;
        });
      if (chooser) {
        await chooser.accept([file]);
        break;
      }
    }
  }
}

// Drops a file on the drawing as a person's drop reaches the page: the
// drag over it (which the page must accept), then the drop.
async function dropFile(driver, name, bytes) {
  const accepted = await driver.evaluate(({ fileName, base64 }) => {
    const binary = atob(base64);
    const data = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) data[i] = binary.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName, { type: 'text/plain' }));
    const canvas = document.getElementById('canvas');
    const send = (type) => canvas.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    send('dragenter');
    const over = !send('dragover');
    send('drop');
    return over;
  }, { fileName: name, base64: Buffer.from(bytes).toString('base64') });
  assert.ok(accepted, 'the page did not take the file dragged over it');
}

// Run in the page before its own scripts while the server holds drawing.js
// back: once the page needs it (its first frame, for a link's drawing; a
// press of Share or Save drawing, a file chosen or dropped, a hash
// change), what the page showed then goes in window.testHeld and the
// server is asked to let drawing.js go. The files the page saves are
// kept in window.testSaved instead of handed to the browser.
function releaseDrawingWhenNeeded() {
  window.testHeld = null;
  window.testSaved = [];
  const release = (when) => {
    if (window.testHeld) return;
    const program = window.Module && window.Module.trianglade;
    window.testHeld = {
      when,
      format: typeof window.TriangladeDrawing,
      asked: document.querySelectorAll('script[src="drawing.js"]').length,
      count: program ? program.count() : -1,
      said: document.getElementById('share-status').textContent,
    };
    fetch('release-held', { cache: 'no-store' });
  };
  addEventListener('click', (event) => {
    if (event.target.id === 'share' || event.target.id === 'save-drawing') release(`${event.target.id} pressed`);
  });
  addEventListener('change', (event) => {
    if (event.target.id === 'drawing-file') release('a file chosen');
  });
  addEventListener('drop', () => release('a file dropped'));
  addEventListener('hashchange', () => release('the hash changed'));
  if (/drawing=/.test(location.hash)) {
    const look = () => {
      const program = window.Module && window.Module.trianglade;
      if (program) program.onFrame(() => release('the first frame'));
      else requestAnimationFrame(look);
    };
    look();
  }
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = createObjectURL(blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function () {
    const { download } = this;
    blobs.get(this.href).text().then((text) => window.testSaved.push({ name: download, text }));
  };
}

const cases = {
  // The README's drawing by mouse in a desktop's window, shared: the link
  // carries the scene's steps. Then the window each screen gives in this
  // engine, and the drawings the desktop program plays.
  make: {
    async run() {
      const session = await openPage(engine, options.page, { viewport: screens.desktop, beforeLoad: recordSharing });
      await using(session, 'make', async () => {
        const { driver } = session;
        const scene = readScene(sceneFile(mouseScene));
        await new Player(driver, scene, log).play();
        const count = sceneDrawing(scene.file).steps.length;
        await waitForRebuilt(driver, count, 'the drawing played');
        const at = await centreOf(driver, 'share');
        await driver.click(at.x, at.y);
        const { link, way } = await takeSharedLink(driver);
        log(`Share put the link on ${way}`);
        const text = await checkSharedDrawing(driver, link, mouseScene);
        const sizes = { desktop: await windowSize(driver) };
        assert.deepEqual(sizes.desktop, [512, 512], 'a desktop\'s screen does not give the program its own window');
        await driver.setViewport(screens.phone.width, screens.phone.height);
        await driver.reload();
        await waitForFirstFrame(driver, 1, null);
        sizes.phone = await windowSize(driver);
        log(`the windows: ${sizes.desktop.join(' x ')} on a desktop's screen, ${sizes.phone.join(' x ')} on a phone's ` +
          `(${screens.phone.width} x ${screens.phone.height})`);
        await session.assertClean();
        shared().writeLink(`${engine}-mouse`, link, text);
        shared().writeSizes(engine, sizes);
        writeSizedDrawings(mouseScene, text, sizes);
        // The touch drawing, shared before, opens here at these sizes too;
        // and the ticks case opens a turned drawing on the phone's screen.
        writeSizedDrawings(touchScene, shared().readLink('chromium-touch').text, sizes);
        writeSizedDrawings(ticksScene, drawing.write(sceneDrawing(sceneFile(ticksScene)).steps), { phone: sizes.phone });
      });
    },
  },

  // An upright phone's drawing by touch, shared by a tap on Share; the
  // page gives the program the window the screen has room for, which the
  // drawing's first step is.
  'make-touch': {
    async run() {
      const scene = readScene(sceneFile(touchScene));
      const [first] = scene.steps;
      assert.equal(first.verb, 'resize', `${touchScene}.scene does not start with the phone's window`);
      const session = await openLearnerPage(options.page, {
        touch: true, mobile: true, viewport: { width: 390, height: 844 }, windowSize: first.numbers, beforeLoad: recordSharing,
      });
      await using(session, 'make-touch', async () => {
        const { driver } = session;
        assert.deepEqual(await windowSize(driver), first.numbers, 'the phone\'s window is not the scene\'s');
        await new TouchPlayer(driver, { ...scene, steps: scene.steps.slice(1) }, log).play();
        await waitForRebuilt(driver, sceneDrawing(scene.file).steps.length, 'the drawing tapped');
        const at = await centreOf(driver, 'share');
        await driver.touch.tap(at.x, at.y);
        const { link, way } = await takeSharedLink(driver);
        log(`Share put the link on ${way}`);
        const text = await checkSharedDrawing(driver, link, touchScene);
        await session.assertClean();
        shared().writeLink('chromium-touch', link, text);
      });
    },
  },

  // Each link this engine shared, and the one a phone shared, opened in a
  // fresh browser (a profile of its own) at a desktop's and at a phone's
  // size: the picture is the desktop program's of the same steps in a
  // window of that size, every pixel, and the step bar is at the last
  // step. The link's fragment is opened on this test's own server: the
  // address before it was the sharing test's, which has stopped.
  open: {
    async run() {
      const sizes = shared().readSizes(engine);
      for (const [source, scene] of [[`${engine}-mouse`, mouseScene], ['chromium-touch', touchScene]]) {
        const { link, text } = shared().readLink(source);
        const { steps } = drawing.read(text);
        for (const [screenName, screen] of Object.entries(screens)) {
          const what = `${source}'s link on a ${screenName}'s screen`;
          const session = await openLink(new URL(link).hash, screen, steps.length, what);
          await using(session, `open ${source} ${screenName}`, async () => {
            const { driver } = session;
            assert.deepEqual(await windowSize(driver), sizes[screenName],
              `${what}: the window is not the one the make case measured`);
            assert.deepEqual(await driver.evaluate(() => window.Module.trianglade.steps()), steps, `${what}: other steps`);
            const picture = await screenshotPicture(driver);
            compareWithDesktop(picture, path.join(options.pictures, `${sizedName(scene, sizes[screenName])}.ppm`),
              await parityFor(driver, steps), what);
            log(`${what}: "${(await programFacts(driver)).status}"`);
            await session.assertClean();
          });
        }
      }
    },
  },

  // Every bad link twice: reached while the user has a drawing (the
  // hashchange: the drawing stays as it was), then opened as the page
  // starts (a reload: the program starts empty). Each time the page says
  // why in drawing.js's words, no element joins the page, nothing of the
  // link runs, and the program then draws a click's dot.
  'bad-links': {
    async run() {
      const rows = await badLinks(engine, sceneFile(mouseScene));
      const session = await openPage(engine, options.page, { viewport: screens.desktop, beforeLoad: watchPage });
      await using(session, 'bad-links', async () => {
        const { driver } = session;
        // What the page adds for itself as it starts, with no link, but
        // drawing.js's script: without a link the page adds it once its
        // markup is read, with one before.
        const format = '<script src="drawing.js"></script>';
        const withoutFormat = (elements) => elements.filter((element) => element !== format);
        const ownElements = (await pageWatch(driver)).added;
        assert.ok(ownElements.includes(format), 'the page did not load drawing.js after its first frame');
        const dot = [200, 150];
        await clickCanvas(driver, ...dot);
        let picture = await pollPicture(driver, (seen) => onlyDotsFailures(seen, [dot]), 'the first dot');
        const scripts = await driver.evaluate(() => [...document.scripts].map((script) => script.src.split('/').pop()));
        assert.deepEqual(scripts.filter((name) => name !== 'test-hooks.js').sort(), pageScripts);
        for (const row of rows) {
          const started = Date.now();
          const said = (await pageWatch(driver)).said;
          await driver.evaluate((fragment) => {
            window.testAdded = [];
            location.hash = fragment;
          }, row.fragment);
          const changed = await waitFor(`${row.name}: the message on the hashchange`, async () => {
            const facts = { ...(await pageWatch(driver)), ...(await programFacts(driver)) };
            return { ...facts, done: facts.said > said };
          });
          assert.equal(changed.problem, row.message, `${row.name}: the message on the hashchange`);
          assert.equal(changed.count, 1, `${row.name}: the drawing the user had changed`);
          assert.ok(samePicture(await canvasPicture(driver), picture), `${row.name}: the picture the user had changed`);

          await driver.reload();
          const opened = await waitFor(`${row.name}: the message as the page starts`, async () => {
            const facts = { ...(await pageWatch(driver)), ...(await programFacts(driver)) };
            return { ...facts, done: facts.started && facts.said > 0 && facts.settled };
          });
          assert.equal(opened.problem, row.message, `${row.name}: the message as the page starts`);
          assert.equal(opened.count, 0, `${row.name}: the program did not start empty`);
          await pollPicture(driver, (seen) => onlyDotsFailures(seen, []), `${row.name}: a white canvas`);
          await clickCanvas(driver, ...dot);
          picture = await pollPicture(driver, (seen) => onlyDotsFailures(seen, [dot]), `${row.name}: the click's dot`);
          const after = await pageWatch(driver);
          assert.deepEqual(changed.added, [], `${row.name}: elements joined the page on the hashchange`);
          assert.deepEqual(withoutFormat(after.added), withoutFormat(ownElements),
            `${row.name}: other elements than the page's own as it starts`);
          assert.equal(after.ran, 'undefined', `${row.name}: the link's script ran`);
          assert.equal(after.problemElements, 0, `${row.name}: the message holds markup`);
          assert.equal(after.images, 0, `${row.name}: an image joined the page`);
          log(`${row.name} (${row.fragment.length} characters): "${row.message}" (${Date.now() - started} ms)`);
        }
        await session.assertClean();
      });
    },
  },

  // Share on a page that a link opened gives the page's own address with
  // one "#" and the drawing the page shows: opened from a drawing's link,
  // from an embedded one (where no Share shows, its action all the same),
  // or reaching either by a hash change. The link's drawing has the same
  // steps, and a fresh page opened on it rebuilds them to the same picture.
  'from-link': {
    async run() {
      const fan = sceneDrawing(sceneFile('kind_fan')).steps;
      const readme = sceneDrawing(sceneFile(mouseScene)).steps;
      const rows = [
        { name: 'opened from #drawing=', open: [fan, false] },
        { name: 'opened from #embed&drawing=', open: [readme, true], embedded: true },
        { name: 'after a hash change to #drawing=', open: [fan, false], change: [readme, false] },
        { name: 'after a hash change to #embed&drawing=', open: [readme, false], change: [fan, true] },
      ];
      for (const row of rows) {
        const [steps] = row.change ?? row.open;
        const session = await openPage(engine, options.page, {
          viewport: screens.desktop, beforeLoad: recordSharing, waitForProgram: false, hash: await linkHash(...row.open),
        });
        const { link, picture } = await using(session, row.name, async () => {
          const { driver } = session;
          await waitForRebuilt(driver, row.open[0].length, `${row.name}: the link opened`);
          if (row.change) {
            const hash = await linkHash(...row.change);
            await driver.evaluate((fragment) => { location.hash = fragment; }, hash);
            await waitForRebuilt(driver, steps.length, `${row.name}: the link of the hash change`);
          }
          return { link: await shareFromPage(driver, row.embedded), picture: await canvasPicture(driver) };
        });
        const address = new URL(link);
        assert.equal(link.split('#').length, 2, `${row.name}: the link ${link.slice(0, 120)} has more than one "#"`);
        assert.equal(`${address.origin}${address.pathname}${address.search}`, session.url,
          `${row.name}: the link is not the page's own address`);
        assert.match(address.hash, /^#drawing=deflate:[A-Za-z0-9_-]+$/, `${row.name}: the link's fragment`);
        const decoded = await drawing.decode(drawing.readFragment(address.hash).drawing);
        assert.equal(decoded.problem, undefined, `${row.name}: the shared link does not decode: ${decoded.problem}`);
        assert.deepEqual(drawing.read(decoded.text).steps, steps, `${row.name}: the link carries other steps`);
        const fresh = await openLink(address.hash, screens.desktop, steps.length, `${row.name}: the shared link opened`);
        await using(fresh, `${row.name} opened`, async () => {
          assert.deepEqual(await fresh.driver.evaluate(() => window.Module.trianglade.steps()), steps,
            `${row.name}: the shared link opens other steps`);
          const seen = await canvasPicture(fresh.driver);
          assert.ok(samePicture(seen, picture), `${row.name}: the shared link opens another picture ` +
            `(${differingPixels(seen, picture)} pixels differ)`);
          await fresh.assertClean();
        });
        log(`${row.name}: one "#", the ${steps.length} steps, the same picture in a fresh page`);
      }
    },
  },

  // Save drawing, then the file opened with Open drawing and dropped on a
  // fresh page; then files that are no drawing, each way, with the
  // drawing left as it was; last the largest drawing a file may hold.
  files: {
    async run() {
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-share-files-'));
      let session;
      if (engine === 'chromium') {
        session = await openLearnerPage(options.page);
        session.chooseFile = takeFileChoosers(session.page);
      } else if (engine === 'firefox') {
        session = await openPage(engine, options.page, {
          launch: {
            firefoxPrefs: {
              'browser.download.folderList': 2, 'browser.download.dir': downloads, 'browser.download.useDownloadDir': true,
              'browser.download.always_ask_before_handling_new_types': false,
              'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
            },
          },
        });
        session.downloadFolder = downloads;
      } else {
        session = await openPage(engine, options.page);
      }
      await using(session, 'files', async () => {
        const { driver } = session;
        const made = [[120, 380], [260, 120], [400, 380], 'enter', ['Colors', 'Blue'], [200, 440], [320, 440]];
        const player = new Player(driver, { steps: [] }, log);
        for (const step of made) {
          if (step === 'enter') await driver.key('Enter');
          else if (typeof step[0] === 'string') await player.chooseWithMouse({ entries: step, line: 0 });
          else await clickCanvas(driver, ...step);
        }
        await waitForRebuilt(driver, made.length, 'the drawing made');
        const steps = await driver.evaluate(() => window.Module.trianglade.steps());
        const picture = await screenshotPicture(driver);
        const at = await centreOf(driver, 'save-drawing');
        const saved = await savedFile(session, () => driver.click(at.x, at.y));
        assert.equal(saved.name, 'trianglade-drawing.scene');
        assert.equal(saved.data.toString('utf8'), drawing.write(steps), 'the file is not the page\'s steps written out');
        log(`Save drawing: ${saved.name}, ${saved.data.length} bytes, ${steps.length} steps`);
        const file = path.join(downloads, 'opened.scene');
        fs.writeFileSync(file, saved.data);

        const same = async (what, withProblem = false) => {
          await waitForRebuilt(driver, steps.length, what, { withProblem });
          assert.deepEqual(await driver.evaluate(() => window.Module.trianglade.steps()), steps, `${what}: other steps`);
          const seen = await screenshotPicture(driver);
          assert.equal(differingPixels(seen, picture), 0, `${what}: the picture differs from the one saved`);
          log(`${what}: the same ${steps.length} steps and picture`);
        };
        await driver.reload();
        await waitForFirstFrame(driver);
        await openWithButton(session, file);
        await same('the file opened');
        await driver.reload();
        await waitForFirstFrame(driver);
        await dropFile(driver, 'dropped.scene', saved.data);
        await same('the file dropped');
        // What the page says of the drawing a file opened, by its steps.
        for (const row of [{ steps: [{ verb: 'press', x: 10, y: 10 }], says: '1 step' }, { steps, says: `${steps.length} steps` }]) {
          const file = path.join(downloads, `steps-${row.steps.length}.scene`);
          fs.writeFileSync(file, drawing.write(row.steps));
          await openWithButton(session, file);
          await waitForRebuilt(driver, row.steps.length, `a drawing of ${row.says} opened`);
          const said = await driver.evaluate(() => document.getElementById('share-status').textContent);
          assert.equal(said, `The drawing of the file is open: ${row.says}.`, `a drawing of ${row.says} opened`);
          log(`a file of ${row.says}: "${said}"`);
        }

        await driver.evaluate(watchPage);
        for (const row of badFiles(path.join(options.page, 'icon-192.png'), sceneFile('triangle'))) {
          const bad = path.join(downloads, `bad-${row.name.replace(/[^a-z0-9]+/gi, '-')}.scene`);
          fs.writeFileSync(bad, row.bytes);
          const ways = [
            ['opened', () => openWithButton(session, bad)],
            ['dropped', () => dropFile(driver, path.basename(bad), row.bytes)],
          ];
          for (const [way, give] of ways) {
            const said = (await pageWatch(driver)).said;
            await give();
            const facts = await waitFor(`${row.name} ${way}: the message`, async () => {
              const seen = { ...(await pageWatch(driver)), ...(await programFacts(driver)) };
              return { ...seen, done: seen.said > said };
            });
            if (row.message instanceof RegExp) assert.match(facts.problem, row.message, `${row.name} ${way}`);
            else assert.equal(facts.problem, row.message, `${row.name} ${way}`);
            await same(`after ${row.name} ${way}`, true);
            log(`${row.name} ${way}: "${facts.problem}"`);
          }
        }
        const largest = largestDrawing();
        const largestFile = path.join(downloads, 'largest.scene');
        fs.writeFileSync(largestFile, largest.bytes);
        await openWithButton(session, largestFile);
        // The message about the last file shows until a drawing opens.
        await waitForRebuilt(driver, largest.steps.length, 'the largest drawing', { withProblem: true });
        assert.deepEqual(await driver.evaluate(() => window.Module.trianglade.steps()), largest.steps);
        assert.equal((await programFacts(driver)).problem, '', 'a message stays after a drawing opened');
        log(`a drawing of ${largest.bytes.length} bytes opens`);
        await session.assertClean();
      }).finally(() => fs.rmSync(downloads, { recursive: true, force: true }));
    },
  },

  // A link with embed: the drawing and its step bar alone, as a lesson's
  // page frames it; the same picture as the desktop program's.
  embed: {
    async run() {
      const { steps } = sceneDrawing(sceneFile(mouseScene));
      const session = await openLink(await linkHash(steps, true), screens.desktop, steps.length, 'the embedded drawing');
      await using(session, 'embed', async () => {
        const { driver } = session;
        const facts = await driver.evaluate(() => {
          // Rendered larger than the pixel that text for a screen reader alone takes.
          const shows = (element) => [...element.getClientRects()].some((box) => box.width > 1 || box.height > 1);
          const kept = ['canvas', 'step-bar', 'step-status'].map((id) => document.getElementById(id));
          // Whatever shows that is neither inside what is kept, nor holds it.
          const others = [...document.body.querySelectorAll('*')].filter((element) => shows(element) &&
            !kept.some((keep) => keep.contains(element) || element.contains(keep)) && !element.closest('.window'));
          return {
            embed: document.documentElement.classList.contains('embed'),
            kept: kept.map(shows),
            hidden: ['h1', '#finish', '#save-png', '#share', '#caption']
              .filter((selector) => shows(document.querySelector(selector))),
            others: others.map((element) => element.outerHTML.slice(0, 80)),
          };
        });
        assert.ok(facts.embed, 'the page is not embedded');
        assert.deepEqual(facts.kept, [true, true, true], 'the drawing or its step bar does not show');
        assert.deepEqual(facts.hidden, [], 'shown embedded');
        assert.deepEqual(facts.others, [], 'shown embedded beside the drawing and its step bar');
        compareWithDesktop(await screenshotPicture(driver), path.join(options.desktop, `${mouseScene}.ppm`), {}, 'embedded');
        await session.assertClean();
      });
    },
  },

  // Once the page has been opened, its service worker keeps it: with the
  // server stopped and the browser offline, a link opened in a new tab
  // rebuilds its drawing.
  offline: {
    async run() {
      const { steps } = sceneDrawing(sceneFile(mouseScene));
      const hash = await linkHash(steps);
      const session = await openLearnerPage(options.page);
      await using(session, 'offline', async () => {
        const { driver } = session;
        await waitFor('the service worker in charge', () => driver.evaluate(async () => {
          const registration = await navigator.serviceWorker.ready;
          const { state } = registration.active;
          return { state, done: state === 'activated' && (await caches.keys()).length === 1 };
        }));
        await session.server.stop();
        await session.goOffline();
        await session.openTab(session.url + hash);
        await waitForRebuilt(session.driver, steps.length, 'the link opened offline');
        assert.equal(await session.driver.evaluate(() => navigator.onLine), false, 'the browser was not offline');
        compareWithDesktop(await screenshotPicture(session.driver), path.join(options.desktop, `${mouseScene}.ppm`), {},
          'opened offline');
        await session.assertClean();
      });
    },
  },

  // A drawing turned by exact ticks: its picture is the desktop program's,
  // on a desktop's screen and on a phone's, and the step bar says it stands
  // turned. Turned on again and stopped, it says so again at its new angle.
  ticks: {
    async run() {
      const { steps } = sceneDrawing(sceneFile(ticksScene));
      const last = steps.at(-1);
      assert.equal(last.verb, 'ticks', `${ticksScene}.scene does not end with ticks`);
      const hash = await linkHash(steps);
      const sizes = shared().readSizes(engine);
      const standing = (count) => new RegExp(`^Step ${count} of ${count}: (\\d+) ticks? of Rotate: ` +
        'the drawing stands turned by (\\d+) degrees\\.$');
      const session = await openLink(hash, screens.desktop, steps.length, 'the turned drawing');
      await using(session, 'ticks', async () => {
        const { driver } = session;
        compareWithDesktop(await screenshotPicture(driver), path.join(options.desktop, `${ticksScene}.ppm`),
          { allowed: turnedLimit }, 'on a desktop\'s screen');
        const status = (await programFacts(driver)).status;
        const words = standing(steps.length).exec(status);
        assert.ok(words, `the step bar says "${status}"`);
        assert.equal(Number(words[1]), last.count, `the step bar says "${status}"`);
        assert.equal(Number(words[2]), turnOf(steps), `the step bar says "${status}"`);
        log(`"${status}"`);

        // Turned on, the drawing turns in real time; turned off, it takes
        // the one tick already armed and stands.
        const player = new Player(driver, { steps: [] }, log);
        await player.chooseWithMouse({ entries: ['Rotate'], line: 0 });
        await waitFor('the step bar while the drawing turns', async () => {
          const facts = await programFacts(driver);
          return { ...facts, done: facts.status === `Step ${steps.length + 2} of ${steps.length + 2}: Rotate turns the drawing.` };
        });
        await player.chooseWithMouse({ entries: ['Rotate'], line: 0 });
        const stopped = await waitFor('the step bar once the drawing stands', async () => {
          const facts = await programFacts(driver);
          return { ...facts, done: standing(steps.length + 4).test(facts.status) };
        });
        const [, ticks, degrees] = standing(steps.length + 4).exec(stopped.status);
        assert.equal(Number(ticks), 1, `after Rotate was stopped: "${stopped.status}"`);
        const turn = await driver.evaluate(() => window.Module.trianglade.turn());
        assert.equal(Number(degrees), Math.round(turn) % 360, `"${stopped.status}" at a turn of ${turn}`);
        log(`stopped: "${stopped.status}"`);
        await session.assertClean();
      });
      const phone = await openLink(hash, screens.phone, steps.length, 'the turned drawing on a phone\'s screen');
      await using(phone, 'ticks on a phone', async () => {
        assert.deepEqual(await windowSize(phone.driver), sizes.phone);
        compareWithDesktop(await screenshotPicture(phone.driver), path.join(options.pictures,
          `${sizedName(ticksScene, sizes.phone)}.ppm`), { allowed: turnedLimit }, 'on a phone\'s screen');
        await phone.assertClean();
      });
    },
  },

  // Each way the page needs drawing.js, met while the server holds it
  // back: the page waits, and once it comes, does what it does at any
  // other time; with none to come, it says so in plain words.
  'drawing-late': {
    async run() {
      const fan = sceneDrawing(sceneFile('kind_fan')).steps;
      const fanFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-late-')), 'fan.scene');
      fs.writeFileSync(fanFile, drawing.write(fan));
      const presses = [[120, 380], [260, 120], [400, 380]];
      const press = async (driver, id) => {
        const at = await centreOf(driver, id);
        await driver.click(at.x, at.y);
      };
      const saysRebuilt = (steps) => async ({ driver }) => {
        await waitForRebuilt(driver, steps.length, 'the drawing opened');
        assert.deepEqual(await driver.evaluate(() => window.Module.trianglade.steps()), steps, 'other steps opened');
      };
      const saysProblem = (message) => async ({ driver }) => {
        const { problem } = await waitFor('the page saying drawing.js did not come', () => driver.evaluate(() => {
          const shown = document.getElementById('problem');
          return { problem: shown.textContent, done: !shown.hidden };
        }));
        assert.equal(problem, message);
      };
      const rows = [
        { name: 'a link\'s drawing', hash: await linkHash(fan), held: 'the first frame', then: saysRebuilt(fan) },
        {
          name: 'a hash change to a link', held: 'the hash changed', then: saysRebuilt(fan),
          act: async ({ driver }) => driver.evaluate((hash) => { location.hash = hash; }, await linkHash(fan)),
        },
        {
          name: 'Share', draw: true, held: 'share pressed', act: ({ driver }) => press(driver, 'share'),
          then: async ({ driver }) => {
            const { link, way } = await takeSharedLink(driver);
            assert.equal(way, 'the clipboard', 'Share did not reach the clipboard');
            const decoded = await drawing.decode(drawing.readFragment(new URL(link).hash).drawing);
            assert.deepEqual(drawing.read(decoded.text).steps, await driver.evaluate(() => window.Module.trianglade.steps()),
              'the link carries other steps than the page\'s');
          },
        },
        {
          name: 'Save drawing', draw: true, held: 'save-drawing pressed', act: ({ driver }) => press(driver, 'save-drawing'),
          then: async ({ driver }) => {
            const { saved } = await waitFor('the file saved', () => driver.evaluate(() => ({
              saved: window.testSaved, done: window.testSaved.length > 0,
            })));
            const steps = await driver.evaluate(() => window.Module.trianglade.steps());
            assert.deepEqual(saved, [{ name: 'trianglade-drawing.scene', text: drawing.write(steps) }]);
          },
        },
        {
          name: 'Open drawing', held: 'a file chosen', act: (session) => openWithButton(session, fanFile),
          then: async (session) => {
            await saysRebuilt(fan)(session);
            const said = await session.driver.evaluate(() => document.getElementById('share-status').textContent);
            assert.equal(said, `The drawing of the file is open: ${fan.length} steps.`);
          },
        },
        {
          name: 'a file dropped', held: 'a file dropped', then: saysRebuilt(fan),
          act: ({ driver }) => dropFile(driver, 'fan.scene', fs.readFileSync(fanFile)),
        },
        {
          name: 'Share with no drawing.js', missing: true, draw: true, held: 'share pressed',
          act: ({ driver }) => press(driver, 'share'),
          then: saysProblem('Share, Save drawing and Open drawing could not be loaded (drawing.js).'),
        },
        {
          name: 'a link\'s drawing with no drawing.js', missing: true, hash: await linkHash(fan), held: 'the first frame',
          then: saysProblem('The drawing of this link could not be loaded (drawing.js).'),
        },
      ];
      for (const row of rows) {
        const session = await openPage(engine, options.page, {
          viewport: screens.desktop, hash: row.hash ?? '', waitForProgram: !row.hash,
          beforeLoad: new Function(`(${recordSharing})(); (${releaseDrawingWhenNeeded})();`),
          serving: { held: 'drawing.js', missing: Boolean(row.missing) },
        });
        await using(session, `drawing-late ${row.name}`, async () => {
          const { driver } = session;
          if (row.draw) {
            for (const at of presses) await clickCanvas(driver, ...at);
            await waitForRebuilt(driver, presses.length, `${row.name}: the drawing made`);
          }
          if (row.act) await row.act(session);
          const { held } = await waitFor(`${row.name}: drawing.js needed`, () => driver.evaluate(() => ({
            held: window.testHeld, done: window.testHeld !== null,
          })));
          assert.deepEqual(held, {
            when: row.held, format: 'undefined', asked: 1, count: row.draw ? presses.length : 0, said: '',
          }, `${row.name}: the page did not wait for drawing.js`);
          await row.then(session);
          const problems = await session.problems();
          // A browser may report the missing file in the console as well.
          const expected = row.missing ? problems.filter((problem) => /drawing\.js|Failed to load resource|404/.test(problem)) : [];
          assert.deepEqual(problems, expected, `${row.name}: the page's problems`);
          log(`${row.name}: drawing.js held back until ${row.held}, then ${row.missing ? 'missing' : 'sent'}: as ever`);
        });
      }
      fs.rmSync(path.dirname(fanFile), { recursive: true, force: true });
    },
  },
};

// The turn a drawing stands at, by the program's rule: Rotate arms a tick
// when it starts the turning, each tick turns 10 degrees and arms the next
// while the turning is on, and a tick with none armed does nothing.
function turnOf(steps) {
  let on = false;
  let armed = false;
  let degrees = 0;
  for (const step of steps) {
    if (step.verb === 'menu' && step.path[0] === 'Rotate') {
      on = !on;
      armed = armed || on;
    } else if (step.verb === 'ticks') {
      for (let i = 0; i < step.count && armed; i++) {
        degrees += 10;
        armed = on;
      }
    }
  }
  return degrees % 360;
}

const test = cases[options.case];
if (!test) {
  console.error(`no case ${options.case}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
let failed = false;
try {
  await test.run();
  console.log(`${label}: passed`);
} catch (error) {
  failed = true;
  console.error(`${label}: FAILED: ${error.stack || error.message}`);
}
process.exit(failed ? 1 : 0);
