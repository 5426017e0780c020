// The one interface the scene player and the page cases use, whatever
// drives the browser, and its adapters for puppeteer-core (Chromium,
// Firefox) and playwright-core (Chromium as a learner's device); WebKit's
// over selenium-webdriver is in selenium.js. Every adapter has:
//   engine            'chromium', 'firefox' or 'webkit'
//   evaluate(fn, arg) runs fn in the page with one argument, returns its result
//                     (fn may be a script's source instead)
//   move(x, y, {steps}), down({button}), up({button}), click(x, y, {button}),
//   doubleClick(x, y) the mouse, in page pixels; button left, middle or right
//   key(name), keyDown(name), keyUp(name)
//                     keys named as KeyboardEvent.key names them (Enter,
//                     NumpadEnter, ArrowUp, F10, Shift, " ", a, ...)
//   screenshot(clip)  what the page shows, as a PNG, cut to clip
//   setViewport(width, height), goto(url), reload()
//   touch             null, or a finger through the browser's own touch
//                     input: tap(x, y), send(type, points)
//   native            the driver's own page, for the few cases that need
//                     what only that driver has (each case says which)

export function puppeteerDriver(page, engine) {
  // Puppeteer names Firefox's keys as WebDriver does, where "\uE006" is
  // the main Enter key and "\uE007" the keypad's.
  const names = engine === 'firefox' ? { Enter: '\uE006', NumpadEnter: '\uE007' } : {};
  const name = (key) => names[key] ?? key;
  return {
    engine,
    native: page,
    touch: null,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    move: (x, y, options) => page.mouse.move(x, y, options),
    down: (options) => page.mouse.down(options),
    up: (options) => page.mouse.up(options),
    click: (x, y, options) => page.mouse.click(x, y, options),
    doubleClick: (x, y) => page.mouse.click(x, y, { count: 2 }),
    key: (key) => page.keyboard.press(name(key)),
    keyDown: (key) => page.keyboard.down(name(key)),
    keyUp: (key) => page.keyboard.up(name(key)),
    screenshot: async (clip) => Buffer.from(await page.screenshot({ clip, type: 'png' })),
    setViewport: (width, height) => page.setViewport({ width, height, deviceScaleFactor: 1 }),
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
  };
}

// page may change (a case may open another tab): pageOf gives the one in use.
export function playwrightDriver(pageOf, cdpOf) {
  const page = () => pageOf();
  return {
    engine: 'chromium',
    get native() {
      return page();
    },
    // CDP's touch input, as a touch screen's reaches Chromium.
    touch: {
      tap: (x, y) => page().touchscreen.tap(x, y),
      send: async (type, touchPoints) => (await cdpOf()).send('Input.dispatchTouchEvent', { type, touchPoints }),
    },
    evaluate: (fn, arg) => page().evaluate(fn, arg),
    move: (x, y, options) => page().mouse.move(x, y, options),
    down: (options) => page().mouse.down(options),
    up: (options) => page().mouse.up(options),
    click: (x, y, options) => page().mouse.click(x, y, options),
    doubleClick: (x, y) => page().mouse.dblclick(x, y),
    key: (key) => page().keyboard.press(key),
    keyDown: (key) => page().keyboard.down(key),
    keyUp: (key) => page().keyboard.up(key),
    screenshot: (clip) => page().screenshot({ clip, type: 'png' }),
    setViewport: (width, height) => page().setViewportSize({ width, height }),
    goto: (url) => page().goto(url, { waitUntil: 'load' }),
    reload: () => page().reload({ waitUntil: 'load' }),
  };
}
