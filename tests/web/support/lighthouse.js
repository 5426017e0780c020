// Lighthouse through its Node API on Debian's Chromium, with its mobile
// preset (its default configuration) or its desktop one. Each run starts a
// Chromium of its own, with a profile of its own and the debugging port
// the browser itself picks, serves the page from a server of its own, and
// gives back Lighthouse's report (the "lhr") of the categories asked for:
// of the page as it loads (a navigation), or of the page as a test has
// brought it (a snapshot), on a phone's screen for the mobile preset and a
// desktop's for the other.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import lighthouse, { snapshot } from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';
import { chromiumQuietArgs, chromiumSandboxArgs, executables } from './browsers.js';
import { startServer } from './server.js';

const presets = { mobile: undefined, desktop: desktopConfig };

// Lighthouse's own waits, raised for a busy two-core machine: they only
// bound how long it waits for the page to load and settle.
const waits = { maxWaitForFcp: 90000, maxWaitForLoad: 120000 };

// Runs judge(browser, server) with the page's folder served and a Chromium
// with a profile of its own, and gives back its report; stops both after.
async function withBrowser(folder, preset, judge) {
  if (!(preset in presets)) throw new Error(`no Lighthouse preset ${preset}`);
  const server = await startServer(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-lighthouse-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'chrome', executablePath: executables.chromium, headless: true, userDataDir: profile,
      defaultViewport: null, args: [...chromiumQuietArgs, ...chromiumSandboxArgs],
    });
    const result = await judge(browser, server);
    if (!result) throw new Error('Lighthouse gave no report');
    return result.lhr;
  } finally {
    await browser?.close().catch(() => {});
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

export function runLighthouse(folder, preset, categories, hash = '') {
  return withBrowser(folder, preset, (browser, server) => lighthouse(server.url + hash, {
    port: Number(new URL(browser.wsEndpoint()).port), output: 'json', logLevel: 'error', onlyCategories: categories,
    ...waits,
  }, presets[preset]));
}

// The screens a snapshot is taken on: the emulation is the test's, so that
// the page is brought to its state on the screen it is judged on.
const snapshotScreens = {
  mobile: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  desktop: { width: 1350, height: 940, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
};

// Lighthouse on the page after prepare(page) (a puppeteer page, the
// program's first frame drawn) has brought it to the state to judge.
export function runLighthouseSnapshot(folder, preset, categories, prepare) {
  return withBrowser(folder, preset, async (browser, server) => {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport(snapshotScreens[preset]);
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module?.trianglade?.frames() > 0, { timeout: waits.maxWaitForLoad });
    await prepare(page);
    return snapshot(page, {
      config: presets[preset], flags: { onlyCategories: categories, screenEmulation: { disabled: true }, logLevel: 'error' },
    });
  });
}

// Every audit of a category that scored below 1 or could not be run, with
// its title, its details and Lighthouse's own error, if any; those that
// only inform (no score) are left out.
export function shortfalls(lhr, categoryId) {
  return lhr.categories[categoryId].auditRefs
    .map((ref) => ({ ...lhr.audits[ref.id], weight: ref.weight }))
    .filter((audit) => audit.scoreDisplayMode === 'error' || (typeof audit.score === 'number' && audit.score < 1))
    .map((audit) => ({
      id: audit.id, title: audit.title, score: audit.score, weight: audit.weight, displayValue: audit.displayValue,
      errorMessage: audit.errorMessage, explanation: audit.explanation, details: audit.details,
    }));
}

function describeValue(value) {
  if (value && value.type === 'node') {
    return `${value.selector} ${value.snippet}${value.explanation ? ` (${value.explanation.replace(/\n/g, ' ')})` : ''}`;
  }
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

// An audit as lines: its id, title and score, then its error, its
// explanation and each item of its details.
export function describeAudit(audit) {
  const lines = [`  ${audit.id} "${audit.title}": score ${audit.score ?? 'none'}, weight ${audit.weight}` +
    `${audit.displayValue ? `, ${audit.displayValue}` : ''}`];
  if (audit.errorMessage) lines.push(`    error: ${audit.errorMessage}`);
  if (audit.explanation) lines.push(`    ${audit.explanation}`);
  for (const item of audit.details?.items ?? []) {
    lines.push(`    ${Object.entries(item).map(([key, value]) => `${key}: ${describeValue(value)}`).join('; ')}`);
  }
  return lines.join('\n');
}
