// Pictures of the page's drawing and the checks made on them: pixel
// probes, "only these dots on white", exact comparison, and the rotation
// marker. A picture is { width, height, data } with RGBA rows from the top.
// The drawing is read back from the canvas's WebGL drawing buffer (the
// window keeps it after each frame), or taken as a screenshot of the page
// where the canvas is shown; the desktop's pictures come as PPM files.
import fs from 'node:fs';
import { PNG } from 'pngjs';

export const tolerance = 3;
export const dotHalf = 5;

// The canvas's pixels as WebGL holds them, flipped to rows from the top.
export async function canvasPicture(driver) {
  const { width, height, base64 } = await driver.evaluate(() => {
    const gl = window.Module && window.Module.ctx;
    if (!gl) return { width: 0, height: 0, base64: '' };
    const width = gl.drawingBufferWidth;
    const height = gl.drawingBufferHeight;
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let text = '';
    const row = width * 4;
    for (let y = height - 1; y >= 0; y--) {
      text += String.fromCharCode.apply(null, pixels.subarray(y * row, (y + 1) * row));
    }
    return { width, height, base64: btoa(text) };
  });
  return { width, height, data: new Uint8Array(Buffer.from(base64, 'base64')) };
}

// What the page shows in the canvas's place, from the compositor.
export async function screenshotPicture(driver) {
  const box = await driver.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
  });
  const png = PNG.sync.read(Buffer.from(await driver.screenshot(box)));
  return { width: png.width, height: png.height, data: new Uint8Array(png.data) };
}

export function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header || header[3] !== '255') throw new Error(`${file} is not an 8-bit binary PPM`);
  const width = Number(header[1]);
  const height = Number(header[2]);
  const rgb = bytes.subarray(header[0].length);
  const data = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    data.set(rgb.subarray(i * 3, i * 3 + 3), i * 4);
    data[i * 4 + 3] = 255;
  }
  return { width, height, data };
}

export function writePng(picture, file) {
  const png = new PNG({ width: picture.width, height: picture.height });
  png.data = Buffer.from(picture.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

export function pixelAt(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return (picture.data[i] << 16) | (picture.data[i + 1] << 8) | picture.data[i + 2];
}

export function colorNear(seen, expected) {
  for (const shift of [0, 8, 16]) {
    if (Math.abs(((seen >> shift) & 0xff) - ((expected >> shift) & 0xff)) > tolerance) return false;
  }
  return true;
}

export const hex = (color) => '#' + color.toString(16).toUpperCase().padStart(6, '0');

// null when every probe holds; otherwise what is off.
export function probeFailures(picture, probes) {
  const failures = [];
  for (const { x, y, color } of probes) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
      failures.push(`pixel (${x}, ${y}) is outside the ${picture.width}x${picture.height} window`);
    } else if (!colorNear(pixelAt(picture, x, y), color)) {
      failures.push(`pixel (${x}, ${y}): expected ${hex(color)}, saw ${hex(pixelAt(picture, x, y))}`);
    }
  }
  return failures.length ? failures.join('\n') : null;
}

export function onlyDotsFailures(picture, dots) {
  let wrong = 0;
  const examples = [];
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      const inDot = dots.some(([dx, dy]) => x >= dx - dotHalf && x < dx + dotHalf && y >= dy - dotHalf && y < dy + dotHalf);
      const expected = inDot ? 0x000000 : 0xffffff;
      const seen = pixelAt(picture, x, y);
      if (!colorNear(seen, expected)) {
        if (++wrong <= 12) examples.push(`pixel (${x}, ${y}): expected ${hex(expected)}, saw ${hex(seen)}`);
      }
    }
  }
  if (wrong === 0 && picture.width > 0) return null;
  return `${wrong} pixels differ from ${dots.length} black dots on white, among them:\n${examples.join('\n')}`;
}

// How many pixels differ by more than the tolerance in any channel; all
// of them when the sizes differ.
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Math.max(a.width * a.height, b.width * b.height);
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (Math.abs(a.data[i] - b.data[i]) > tolerance || Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
        Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) {
      count++;
    }
  }
  return count;
}

export function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && Buffer.compare(Buffer.from(a.data), Buffer.from(b.data)) === 0;
}

// The rotation marker: a dot pressed 150 pixels right of the centre, found
// on its circle as 100 black pixels whose centre lies at a whole number
// of 10 degree steps. Returns { step } or { problem }.
export const marker = { radius: 150, band: 12, pixels: 100, radiusTolerance: 2, angleTolerance: 1.5 };

// The black pixels near the marker's circle about the picture's centre.
export function ringPixels(picture) {
  const cx = picture.width / 2;
  const cy = picture.height / 2;
  const found = [];
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      const distance = Math.hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (Math.abs(distance - marker.radius) <= marker.band && colorNear(pixelAt(picture, x, y), 0)) found.push(x, y);
    }
  }
  return found;
}

// From the ring's black pixels (x, y pairs) in a picture of the given size.
export function markerFromRing(ring, width, height) {
  const cx = width / 2;
  const cy = height / 2;
  const count = ring.length / 2;
  if (count !== marker.pixels) return { problem: `${count} black pixels near the circle instead of ${marker.pixels}` };
  let sumX = 0;
  let sumY = 0;
  for (let i = 0; i < ring.length; i += 2) {
    sumX += ring[i] + 0.5;
    sumY += ring[i + 1] + 0.5;
  }
  const dx = sumX / count - cx;
  const dy = cy - sumY / count;
  const radius = Math.hypot(dx, dy);
  let degrees = (Math.atan2(dy, dx) * 180) / Math.PI;
  if (degrees < 0) degrees += 360;
  const steps = degrees / 10;
  const nearest = Math.round(steps);
  if (Math.abs(radius - marker.radius) > marker.radiusTolerance || Math.abs(steps - nearest) * 10 > marker.angleTolerance) {
    return { problem: `marker centre at radius ${radius.toFixed(2)}, ${degrees.toFixed(2)} degrees` };
  }
  return { step: nearest % 36 };
}

export function locateMarker(picture) {
  return markerFromRing(ringPixels(picture), picture.width, picture.height);
}
