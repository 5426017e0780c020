// The page's figures in each engine it is proven in, Chromium, Firefox and
// WebKit, measured in one run through the tests' driver interface: the
// time from navigation to the first drawn frame (the first visit, in a new
// browser profile each time), Rotate's pace in steps of 10 degrees per second, and a full
// redraw of the benchmark build's large drawing. Firefox and WebKit need
// the X server of DISPLAY. Prints "name=value" lines for scripts/bench.sh.
// Usage: node bench/web_engines_bench.js BENCH_PAGE_DIR PAGE_DIR
import { openPage } from '../tests/web/support/session.js';
import { Player } from '../tests/web/support/player.js';
import { watchFirstFrame } from './first_frame.js';

const [benchFolder, pageFolder] = process.argv.slice(2);
const engines = ['chromium', 'firefox', 'webkit'];
const navigations = 5;
const rotationMs = 3000;
const redraws = 40;
const warmUpMs = 2000;

const print = (name, value) => console.log(`${name}=${value}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstFrame(engine) {
  const times = [];
  for (let i = 0; i < navigations; i++) {
    const session = await openPage(engine, pageFolder, { beforeLoad: watchFirstFrame });
    try {
      let at = null;
      for (let tries = 0; tries < 400 && at === null; tries++) {
        at = (await session.driver.evaluate(() => window.firstFrameAt)) ?? null;
        if (at === null) await new Promise((resolve) => setTimeout(resolve, 25));
      }
      if (at === null) throw new Error(`${engine}: no first frame`);
      times.push(at);
    } finally {
      await session.close();
    }
  }
  print(`web.${engine}.first_frame.median_ms`, median(times).toFixed(1));
  print(`web.${engine}.first_frame.range_ms`, `${Math.min(...times).toFixed(1)}-${Math.max(...times).toFixed(1)}`);
}

async function rotation(engine) {
  const session = await openPage(engine, pageFolder);
  try {
    let pace = null;
    const log = (text) => {
      const found = text.match(/pace: ([0-9.]+)/);
      if (found) pace = found[1];
    };
    // The marker of tests/scenes/rotation.scene: a dot to turn.
    const scene = { steps: [{ verb: 'press', numbers: [406, 256], line: 1 }, { verb: 'menu', entries: ['Rotate'], line: 2 },
      { verb: 'watch-turn', numbers: [rotationMs], line: 3 }] };
    await new Player(session.driver, scene, log).play();
    print(`web.${engine}.rotation.steps_per_s`, pace);
  } finally {
    await session.close();
  }
}

async function redraw(engine) {
  const session = await openPage(engine, benchFolder, { waitForProgram: false });
  try {
    for (let tries = 0; tries < 800; tries++) {
      if (await session.driver.evaluate(() => typeof window._bench_frame === 'function' && Boolean(window.Module?.ctx))) break;
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    const times = await session.driver.evaluate(async ({ samples, warmUp }) => {
      window._bench_fill(1);
      const until = performance.now() + warmUp;
      while (performance.now() < until) {
        window._bench_frame();
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      return Array.from({ length: samples }, () => window._bench_frame());
    }, { samples: redraws, warmUp: warmUpMs });
    print(`web.${engine}.512.large.frame.median_ms`, median(times).toFixed(3));
  } finally {
    await session.close();
  }
}

for (const engine of engines) {
  await firstFrame(engine);
  await rotation(engine);
  await redraw(engine);
}
