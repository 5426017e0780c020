// The frame benchmark's fullest drawings (bench/store_fill.cpp) as a
// drawing's steps for the page, in a 512 x 512 window: 100 Triangles
// primitives of 100 vertices, each finished by Enter. Vertex v of
// primitive p is corner v % 3 of triangle 34 p + v / 3: small triangles
// side by side on a grid of 60, or large ones inscribed in a circle, each
// turned a little from the last. Each frame of them makes 60,801 calls.
// Also the page the benchmarks open on such a drawing, and a drawing's
// steps loaded into it.
export function fullestSteps(layout) {
  const small = (triangle, corner) => {
    const cell = 512 / 60;
    const left = (triangle % 60) * cell;
    const top = (Math.floor(triangle / 60) % 60) * cell;
    const size = cell * 0.8;
    return [[left, left + size, left + size / 2][corner], [top + size, top + size, top][corner]];
  };
  const large = (triangle, corner) => {
    const angle = triangle * 0.123 + corner * 2.0943951023931957;
    return [256 + 0.45 * 512 * Math.cos(angle), 256 + 0.45 * 512 * Math.sin(angle)];
  };
  const steps = [];
  for (let p = 0; p < 100; p++) {
    for (let v = 0; v < 100; v++) {
      const [x, y] = (layout == 'small' ? small : large)(p * 34 + Math.floor(v / 3), v % 3);
      steps.push({ verb: 'press', x: Math.trunc(x), y: Math.trunc(y) });
    }
    steps.push({ verb: 'enter' });
  }
  return steps;
}

// A new page of the browser at url, 1280 x 1000, once the program has
// drawn its first frame.
export async function openProgramPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.trianglade && window.Module.trianglade.frames() > 0);
  return page;
}

// Steps loaded into the program, until it holds them all and has drawn them.
export async function loadProgramSteps(page, steps) {
  await page.evaluate((given) => window.Module.trianglade.load(given), steps);
  await page.waitForFunction((count) => window.Module.trianglade.count() == count && window.Module.trianglade.settled(),
    { timeout: 60000 }, steps.length);
}
