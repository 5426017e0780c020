// axe-core in the page as it is at that moment (a menu open, a phone's
// screen): WCAG 2.2 A and AA and axe's best practices. Its script goes in
// through the driver's evaluate, which the page's content security policy
// does not govern, so the page's own policy stays as it is. Works on a
// puppeteer or a playwright page and on any driver of drivers/driver.js.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// The violations and the findings axe could not decide ("incomplete").
async function runAxe(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  return page.evaluate(async (tags) => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: tags }, resultTypes: ['violations', 'incomplete'],
    });
    const findings = (list) => list.map((rule) => ({
      id: rule.id, impact: rule.impact, help: rule.help, helpUrl: rule.helpUrl,
      nodes: rule.nodes.map((node) => ({
        target: node.target.join(' '), html: node.html, summary: node.failureSummary ?? '',
        data: [...node.any, ...node.all, ...node.none].map((check) => check.message).filter(Boolean),
      })),
    }));
    return { version: window.axe.version, violations: findings(results.violations), incomplete: findings(results.incomplete) };
  }, axeTags);
}

// One finding as lines a reader can act on: the rule, then each element.
function describeFinding(finding) {
  const lines = [`${finding.id} (${finding.impact ?? 'no impact given'}): ${finding.help} <${finding.helpUrl}>`];
  for (const node of finding.nodes) {
    lines.push(`  at ${node.target}: ${node.html}`);
    const why = node.summary || node.data.join('; ');
    if (why) lines.push(...why.split('\n').map((line) => `    ${line}`));
  }
  return lines.join('\n');
}

// Runs axe, prints what it could not decide, and fails on any violation.
export async function assertAxeClean(page, what, log) {
  const results = await runAxe(page);
  for (const finding of results.incomplete) log(`axe could not decide, ${what}: ${describeFinding(finding)}`);
  if (results.violations.length) {
    throw new Error(`axe ${results.version} finds ${results.violations.length} violations ${what}:\n` +
      results.violations.map(describeFinding).join('\n'));
  }
  log(`axe ${results.version}: no violation ${what} (${results.incomplete.length} undecided)`);
}
