// WebKit: Debian's WebKitGTK MiniBrowser, driven by its WebKitWebDriver
// over W3C WebDriver with selenium-webdriver. MiniBrowser has no headless
// mode: it opens a window on the X server of DISPLAY (a private Xvfb per
// test). The driver hands the page the same small interface as the others
// (driver.js); WebKitGTK delivers touch actions as a mouse, so it has no
// touch. The test starts MiniBrowser itself, on ports of its own, and points
// the driver at it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { PNG } from 'pngjs';
import { Builder, Key } from 'selenium-webdriver';
import { Origin } from 'selenium-webdriver/lib/input.js';

const webkitExecutables = {
  driver: process.env.TRIANGLADE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
  browser: process.env.TRIANGLADE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

const startTimeoutMs = 20000;
// A command takes WebKit milliseconds; one it never answers would hold the
// test, silent, until CTest ends it. Past this limit the test fails instead,
// naming the command.
const commandTimeoutMs = 60000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Key names as KeyboardEvent.key has them, in WebDriver's code points.
// WebDriver's two Enter keys both arrive as "Enter" in WebKitGTK.
const keys = {
  Enter: Key.RETURN, NumpadEnter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE, Insert: Key.INSERT, Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT,
};
for (let n = 1; n <= 12; n++) keys[`F${n}`] = Key[`F${n}`];
const buttons = { left: 0, middle: 1, right: 2 };

function keyCode(name) {
  if (name in keys) return keys[name];
  if ([...name].length === 1) return name;
  throw new Error(`WebDriver has no key ${name}`);
}

// The ports of a test's WebKitWebDriver and of the browser's inspector
// server, which the driver talks to. Left to choose, the driver takes a
// port that is free at the moment and tells the browser to listen there:
// in a busy suite another process sometimes took it first, and the driver
// then waited for the browser for ever. These ports lie below the range
// Linux hands out of itself (for a listener on port 0 and for each
// outgoing connection, 32768 and up), so only a test that asks for one by
// number can have it. They follow from the display number of the test's
// own X server, which no other test running has.
function webkitPorts() {
  const display = /:(\d+)/.exec(process.env.DISPLAY);
  if (!display) throw new Error(`DISPLAY ${process.env.DISPLAY} names no display number`);
  const driver = 30000 + (Number(display[1]) % 1000) * 2;
  return { driver, inspector: driver + 1 };
}

// Fails, naming the port, when something else listens on it.
function checkPortFree(port, what) {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', (error) => reject(new Error(`port ${port}, for ${what}, is taken (${error.code})`)));
    server.listen(port, '127.0.0.1', () => server.close(() => resolve()));
  });
}

async function waitForDriver(url, child) {
  const deadline = Date.now() + startTimeoutMs;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver stopped (${child.exitCode})`);
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start');
    await sleep(50);
  }
}

// work, a promise, settled within the limit or failed as what with the
// driver's last words.
function withinLimit(work, what, driverLog) {
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => {
      const log = driverLog();
      reject(new Error(`WebKit did not answer ${what} within ${commandTimeoutMs} ms${log ? `\nWebKitWebDriver: ${log}` : ''}`));
    }, commandTimeoutMs);
  });
  return Promise.race([work, limit]).finally(() => clearTimeout(timer));
}

// Every command of the session, held to the limit. The actions go through
// the same execute.
function limitCommands(webdriver, driverLog) {
  const execute = webdriver.execute.bind(webdriver);
  webdriver.execute = (command) => withinLimit(execute(command), `the command ${command.getName()}`, driverLog);
}

// MiniBrowser's window sized so that its page has width x height pixels.
async function fitViewport(webdriver, width, height) {
  for (let tries = 0; tries < 5; tries++) {
    const inner = await webdriver.executeScript('return [window.innerWidth, window.innerHeight];');
    if (inner[0] === width && inner[1] === height) return;
    const outer = await webdriver.manage().window().getRect();
    await webdriver.manage().window().setRect({
      width: outer.width + width - inner[0], height: outer.height + height - inner[1],
    });
    for (let waits = 0; waits < 50; waits++) {
      const now = await webdriver.executeScript('return [window.innerWidth, window.innerHeight];');
      if (now[0] !== inner[0] || now[1] !== inner[1]) break;
      await sleep(20);
    }
  }
  const inner = await webdriver.executeScript('return [window.innerWidth, window.innerHeight];');
  throw new Error(`MiniBrowser's page is ${inner.join(' x ')}, not ${width} x ${height}`);
}

// Starts WebKitWebDriver and MiniBrowser; webgl false starts it with
// WebGL (and so WebGL 2) switched off. A pixel ratio is GTK's window
// scale, a whole number (the X screen must have room for the window).
// A MiniBrowser that did not start its session (seen when the machine is
// so busy that it could not open the test's display, or took the driver's
// request for a session twice) is started again, at most twice more.
export async function launchWebKit(options = {}) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await launchWebKitOnce(options);
    } catch (error) {
      if (attempt == 3 || !/cannot open display|did not answer the new session/.test(error.message)) throw error;
    }
  }
}

async function launchWebKitOnce({ width = 1280, height = 1200, webgl = true, pixelRatio = 1 } = {}) {
  if (!Number.isInteger(pixelRatio) || pixelRatio < 1) throw new Error(`WebKitGTK scales windows by whole numbers, not ${pixelRatio}`);
  for (const file of Object.values(webkitExecutables)) {
    if (!fs.existsSync(file)) throw new Error(`no ${file} (Debian: webkit2gtk-driver)`);
  }
  if (!process.env.DISPLAY) throw new Error('MiniBrowser needs DISPLAY (an X server): it has no headless mode');
  const ports = webkitPorts();
  let driverLog = '';
  const collect = (child) => child.stderr.on('data', (chunk) => {
    driverLog = (driverLog + chunk).slice(-4000);
  });
  const children = [];
  const killAll = () => {
    for (const child of children) if (child.exitCode === null && child.signalCode === null) child.kill();
  };
  // Stopped, and gone, so that the ports are free for the next session; a
  // process that outlives its SIGTERM by the command limit is killed.
  const stopAll = async () => {
    process.off('exit', killAll);
    const gone = children.map((child) => (child.exitCode !== null || child.signalCode !== null
      ? Promise.resolve() : new Promise((resolve) => child.once('exit', resolve))));
    killAll();
    const stubborn = setTimeout(() => children.forEach((child) => child.kill('SIGKILL')), commandTimeoutMs);
    await Promise.all(gone);
    clearTimeout(stubborn);
  };
  // Not left running by a test that ends without closing its session.
  process.once('exit', killAll);
  let webdriver;
  try {
    await checkPortFree(ports.inspector, "the browser's inspector");
    await checkPortFree(ports.driver, 'WebKitWebDriver');
    // The browser as the driver would start it, with overlay scrollbars,
    // but on the inspector port of this test. Its messages join the driver's.
    const args = ['--automation'];
    if (!webgl) args.push('--enable-webgl=false');
    const browser = spawn(webkitExecutables.browser, args, {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: {
        ...process.env, GDK_SCALE: String(pixelRatio), GTK_OVERLAY_SCROLLING: '1',
        WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${ports.inspector}`,
      },
    });
    children.push(browser);
    collect(browser);
    const driverProcess = spawn(webkitExecutables.driver, [
      `--port=${ports.driver}`, '--host=127.0.0.1', `--target=127.0.0.1:${ports.inspector}`,
    ], { stdio: ['ignore', 'ignore', 'pipe'] });
    children.push(driverProcess);
    collect(driverProcess);
    const url = `http://127.0.0.1:${ports.driver}`;
    await waitForDriver(url, driverProcess);
    const built = new Builder().usingServer(url).withCapabilities({ browserName: 'MiniBrowser' }).build();
    webdriver = await withinLimit(built, 'the new session (MiniBrowser started)', () => '');
    limitCommands(webdriver, () => driverLog);
    await fitViewport(webdriver, width, height);
  } catch (error) {
    await webdriver?.quit().catch(() => {});
    await stopAll();
    error.message += driverLog ? `\nWebKitWebDriver: ${driverLog}` : '';
    throw error;
  }
  const close = async () => {
    await webdriver.quit().catch(() => {});
    await stopAll();
  };
  return { webdriver, close };
}

// The page's console errors and uncaught errors, kept in the page from a
// hook the session installs before the page's scripts (MiniBrowser's
// console reaches no log here), and the links it clicks to save a file.
export const webkitHookSource = `(() => {
  if (window.testProblems) return;
  window.testProblems = [];
  const error = console.error.bind(console);
  console.error = (...args) => { window.testProblems.push('console error: ' + args.join(' ')); error(...args); };
  window.addEventListener('error', (event) => window.testProblems.push('page error: ' + event.message));
  window.addEventListener('unhandledrejection', (event) => window.testProblems.push('page error: ' + event.reason));
  // Files the page hands the browser to save: the driver has no download event.
  window.testDownloads = [];
  // The blobs behind object URLs: the page's policy lets no fetch read one.
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = createObjectURL(blob);
    blobs.set(url, blob);
    return url;
  };
  window.testBlob = (url) => blobs.get(url);
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.hasAttribute('download')) window.testDownloads.push({ name: this.download, href: this.href });
    return click.call(this);
  };
})();`;

export function webkitDriver(webdriver) {
  let pointer = { x: 0, y: 0 };
  const at = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT, duration: 0 });
  const actions = () => webdriver.actions({ async: true });
  const driver = {
    engine: 'webkit',
    native: webdriver,
    touch: null,
    // fn a function, or a script's source (run for its effect).
    evaluate(fn, arg) {
      if (typeof fn === 'string') return webdriver.executeScript(fn);
      return webdriver.executeScript(`return (${fn})(arguments[0]);`, arg);
    },
    async move(x, y, { steps = 1 } = {}) {
      let sequence = actions();
      for (let i = 1; i <= steps; i++) {
        sequence = sequence.move(at(pointer.x + ((x - pointer.x) * i) / steps, pointer.y + ((y - pointer.y) * i) / steps));
      }
      pointer = { x, y };
      await sequence.perform();
    },
    async down({ button = 'left' } = {}) {
      await actions().press(buttons[button]).perform();
    },
    async up({ button = 'left' } = {}) {
      await actions().release(buttons[button]).perform();
    },
    async click(x, y, { button = 'left' } = {}) {
      pointer = { x, y };
      await actions().move(at(x, y)).press(buttons[button]).release(buttons[button]).perform();
    },
    async doubleClick(x, y) {
      pointer = { x, y };
      await actions().move(at(x, y)).doubleClick().perform();
    },
    async key(name) {
      const code = keyCode(name);
      await actions().keyDown(code).keyUp(code).perform();
    },
    async keyDown(name) {
      await actions().keyDown(keyCode(name)).perform();
    },
    async keyUp(name) {
      await actions().keyUp(keyCode(name)).perform();
    },
    // The page's viewport as a PNG in device pixels, cut to clip (page pixels).
    async screenshot(clip) {
      const whole = PNG.sync.read(Buffer.from(await webdriver.takeScreenshot(), 'base64'));
      if (!clip) return PNG.sync.write(whole);
      const ratio = await driver.evaluate(() => window.devicePixelRatio);
      const part = new PNG({ width: Math.round(clip.width * ratio), height: Math.round(clip.height * ratio) });
      PNG.bitblt(whole, part, Math.round(clip.x * ratio), Math.round(clip.y * ratio), part.width, part.height, 0, 0);
      return PNG.sync.write(part);
    },
    setViewport: (width, height) => fitViewport(webdriver, width, height),
    async goto(url) {
      await webdriver.get(url);
      await driver.evaluate(new Function(webkitHookSource));
    },
    async reload() {
      await webdriver.navigate().refresh();
      await driver.evaluate(new Function(webkitHookSource));
    },
    problems: () => driver.evaluate(() => window.testProblems || []),
  };
  // The next file the page saves, as the link it clicked holds it.
  driver.downloads = {
    count: () => driver.evaluate(() => (window.testDownloads || []).length),
    async next(trigger) {
      const before = await driver.downloads.count();
      await trigger();
      for (let tries = 0; tries < 250 && (await driver.downloads.count()) === before; tries++) await sleep(20);
      const saved = await driver.evaluate(async (index) => {
        const link = window.testDownloads[index];
        if (!link) return null;
        const bytes = new Uint8Array(await window.testBlob(link.href).arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return { name: link.name, base64: btoa(text) };
      }, before);
      if (!saved) throw new Error('the page saved no file');
      return { name: saved.name, data: Buffer.from(saved.base64, 'base64') };
    },
  };
  return driver;
}

// Closes the page's tab, leaving a blank one: the last window closed would
// end the session.
export async function closeWebKitTab(webdriver) {
  const old = await webdriver.getWindowHandle();
  await webdriver.switchTo().newWindow('tab');
  const blank = await webdriver.getWindowHandle();
  await webdriver.switchTo().window(old);
  await webdriver.close();
  await webdriver.switchTo().window(blank);
}
