// Waiting for the page's state, the actions the waits follow (a click on an
// element, a drawing's steps loaded), and running one case of a test file
// in a session: the waits poll a check run in the page until it holds
// (never a sleep long enough), and a case that fails leaves the page's
// screenshot.
export const stateTimeoutMs = 20000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls the page until check (run in the page with arg) gives a true value
// whose done is not false; returns it, or fails naming what was awaited.
export async function waitInPage(driver, what, check, arg, timeoutMs = stateTimeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await driver.evaluate(check, arg);
    if (last && last.done !== false) return last;
    if (Date.now() > deadline) throw new Error(`${what}: not reached (${JSON.stringify(last)})`);
    await sleep(20);
  }
}

// A click on an element as a person makes it: scrolled to first if the
// page has it below the screen.
export async function clickElement(driver, selector) {
  const box = await driver.evaluate((which) => {
    const element = document.querySelector(which);
    element.scrollIntoView({ block: 'nearest' });
    return element.getBoundingClientRect().toJSON();
  }, selector);
  await driver.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Loads a drawing's steps into the program, as a drawing opened does, and
// waits until they are all given and the picture shows them.
export async function loadSteps(driver, steps) {
  await driver.evaluate((given) => window.Module.trianglade.load(given), steps);
  await waitInPage(driver, 'the drawing loaded', (count) => {
    const program = window.Module.trianglade;
    return program.count() == count && program.settled();
  }, steps.length, 60000);
}

// Runs test(session), then checks the page had no problems; prints the
// outcome as label's, and on a failure the page's problems and its
// screenshot (as screenshotName in out). Closes the session; the exit
// code for the process.
export async function runCase(session, { label, out, screenshotName }, test) {
  let failed = false;
  try {
    await test(session);
    await session.assertClean();
    console.log(`${label}: passed`);
  } catch (error) {
    failed = true;
    console.error(`${label}: FAILED: ${error.stack || error.message}`);
    console.error((await session.problems()).join('\n'));
    await session.leaveScreenshot(out, screenshotName);
  } finally {
    await session.close();
  }
  return failed ? 1 : 0;
}
