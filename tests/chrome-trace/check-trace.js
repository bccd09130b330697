'use strict';
// Loads a Chrome trace file of the emulator with @tracerbench/trace-model, a trace-event
// library we did not write, and checks that it reads what the file means: the process and
// its two tracks by name, the top-level slices, and every slice nested where the trace
// recorded it (the library nests by the times alone; the file's args carry the recorded
// `id` and `parent`).
// Usage: node check-trace.js TRACE.json PROCESS_NAME
const fs = require('fs');
const { buildModel } = require('@tracerbench/trace-model');

const [file, processName] = process.argv.slice(2);
const problems = [];
const expect = (ok, what) => {
    if (!ok)
        problems.push(what);
};

const trace = JSON.parse(fs.readFileSync(file, 'utf8'));
let model;
try {
    model = buildModel(trace);
} catch (error) {
    console.error(`${file}: the library cannot load the trace: ${error.stack}`);
    process.exit(1);
}

expect(model.processes.length === 1, `${model.processes.length} processes, not 1`);
const [supervisor] = model.processes;
expect(supervisor.name === processName, `the process is named "${supervisor.name}", not "${processName}"`);
const threads = supervisor.threads.map((thread) => thread.name);
expect(threads.join() === 'system thread,world', `the threads are ${JSON.stringify(threads)}`);

const slices = model.events.filter((event) => event.isComplete());
const written = trace.traceEvents.filter((event) => event.ph === 'X');
expect(slices.length === written.length, `${slices.length} slices of ${written.length} written`);
const topLevel = slices.filter((slice) => slice.parent === undefined);
const writtenTopLevel = written.filter((event) => event.args.parent === undefined);
expect(topLevel.length > 0 && topLevel.length === writtenTopLevel.length,
       `${topLevel.length} top-level slices, ${writtenTopLevel.length} written`);
let misplaced = 0;
for (const slice of slices) {
    const recorded = slice.args.parent;
    const found = slice.parent === undefined ? undefined : slice.parent.args.id;
    if (found !== recorded) {
        if (++misplaced <= 5)
            problems.push(`${slice.name} (id ${slice.args.id}) is inside ${found}, not ${recorded}`);
    }
}
expect(misplaced === 0, `${misplaced} slices nested elsewhere than recorded`);
const world = supervisor.threads.find((thread) => thread.name === 'world');
// Instant events as the format writes them now ("i"; the library's isInstant knows the older "I").
const worldEvents = world ? world.events.filter((event) => event.ph === 'i').length : 0;
expect(worldEvents > 0, 'no instant events on the world track');

if (problems.length) {
    for (const problem of problems)
        console.error(`${file}: ${problem}`);
    process.exit(1);
}
console.log(`${file}: process "${supervisor.name}", threads ${threads.join(', ')}; ` +
            `${slices.length} slices, ${topLevel.length} top-level, every one nested as recorded; ` +
            `${worldEvents} world events`);
