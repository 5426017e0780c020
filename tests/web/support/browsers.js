// Debian's Chromium and Firefox ESR driven through puppeteer-core (no
// browser download): Chromium headless with SwiftShader for WebGL,
// Firefox headless on the X server of DISPLAY (its WebGL needs one).
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const executables = {
  chromium: process.env.TRIANGLADE_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.TRIANGLADE_FIREFOX || '/usr/bin/firefox-esr',
};

export const browserNames = Object.keys(executables);

// WebGL on SwiftShader, and none of Chromium's background traffic, which
// would only fail: the machine's network is closed.
export const chromiumQuietArgs = [
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-gpu-rasterization', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// As root (CI runs as root) Chromium starts only without its sandbox.
export const chromiumSandboxArgs = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

function chromiumArgs(extra) {
  return ['--headless=new', ...chromiumQuietArgs, '--force-device-scale-factor=1', '--hide-scrollbars',
    ...chromiumSandboxArgs, ...extra];
}

export async function launchBrowser(name, { width = 1280, height = 1200, extraArgs = [], firefoxPrefs = {} } = {}) {
  const executablePath = executables[name];
  if (!executablePath || !fs.existsSync(executablePath)) {
    throw new Error(`no ${name} at ${executablePath}`);
  }
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), `trianglade-${name}-`));
  const viewport = { width, height, deviceScaleFactor: 1 };
  let browser;
  if (name === 'chromium') {
    browser = await puppeteer.launch({
      browser: 'chrome', executablePath, headless: true, userDataDir, defaultViewport: viewport,
      args: chromiumArgs(extraArgs),
    });
  } else {
    if (!process.env.DISPLAY) throw new Error('Firefox needs DISPLAY (an X server) for WebGL');
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath, headless: true, userDataDir, defaultViewport: viewport,
      extraPrefsFirefox: { 'layout.css.devPixelsPerPx': '1.0', ...firefoxPrefs }, args: extraArgs,
    });
  }
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}
