// Runs a property test's properties with fast-check for a time shared
// among them by their weights, from the command line's --seconds, --seed,
// --property and --path, and prints each result; a failure prints
// fast-check's counterexample and the command that replays it. Exits with
// the run's verdict.
import { parseArgs } from 'node:util';
import fc from 'fast-check';

// properties: { name: [weight, property] }; script: the test's file name,
// for the replay command.
export async function runProperties(script, properties) {
  const { values: options } = parseArgs({
    options: { seconds: { type: 'string', default: '30' }, seed: { type: 'string' }, property: { type: 'string' },
      path: { type: 'string' } },
  });
  const seconds = Number(options.seconds);
  if (!(seconds > 0)) {
    console.error(`usage: node ${script} [--seconds S] [--seed N] [--property NAME [--path P]]`);
    process.exit(2);
  }
  const seed = options.seed === undefined ? Math.floor(Math.random() * 0x7fffffff) : Number(options.seed);
  const chosen = options.property === undefined ? Object.keys(properties) : [options.property];
  if (chosen.some((name) => !(name in properties))) {
    console.error(`no property ${options.property}; the properties: ${Object.keys(properties).join(', ')}`);
    process.exit(2);
  }
  const shares = chosen.reduce((sum, name) => sum + properties[name][0], 0);
  const title = script.replace(/\.js$/, '').replace(/_/g, ' ');
  console.log(`${title}: seed ${seed}, ${seconds} s over ${chosen.length} properties`);
  let totalRuns = 0;
  let failed = false;
  for (const name of chosen) {
    const [share, property] = properties[name];
    const milliseconds = Math.max(1, Math.round((seconds * 1000 * share) / shares));
    const parameters = { seed, numRuns: Number.MAX_SAFE_INTEGER, plugins: [fc.interruptAfterTimeLimit(milliseconds)] };
    if (options.path !== undefined) parameters.path = options.path;
    const details = await fc.check(property, parameters);
    totalRuns += details.numRuns;
    if (details.failed) {
      failed = true;
      console.error(`FAILED ${name} after ${details.numRuns} runs: ${details.errorInstance?.message ?? details.error}`);
      console.error(fc.defaultReportMessage(details));
      console.error(`replay: node ${script} --seed ${details.seed} --property ${name}` +
        (details.counterexamplePath ? ` --path ${details.counterexamplePath}` : ''));
    } else if (details.numRuns == 0) {
      failed = true;
      console.error(`FAILED ${name}: no run in its ${milliseconds} ms`);
    } else {
      console.log(`${name}: ${details.numRuns} runs, no failure`);
    }
  }
  console.log(`${title}: ${totalRuns} runs in ${seconds} s, ${failed ? 'a property failed' : 'no failure'} (seed ${seed})`);
  process.exit(failed ? 1 : 0);
}
