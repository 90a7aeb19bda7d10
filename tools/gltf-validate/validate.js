#!/usr/bin/env node
// Runs the Khronos glTF validator over every .glb under a folder (the committed models under
// assets/), so a model that another viewer would read differently from the game never lands.
//
//   node tools/gltf-validate/validate.js ASSETS
//
// Prints one line per issue, "FILE: SEVERITY CODE at POINTER: message", and a summary.
// Errors and warnings fail the run (exit 1); infos and hints are printed but allowed, since
// they note choices a viewer handles the same way (an unused buffer view, say). A folder that
// cannot be read or holds no model, or a validator that is not installed, exits with 2.
'use strict';

const fs = require('fs');
const path = require('path');

const SEVERITY = ['error', 'warning', 'info', 'hint'];
const FAILING = new Set(['error', 'warning']);

function loadValidator() {
    try {
        return require('gltf-validator');
    } catch (e) {
        console.error(`validate.js: the glTF validator is not installed in ${__dirname}` +
                      '/node_modules; run scripts/setup');
        process.exit(2);
    }
}

function modelsUnder(dir) {
    const found = [];
    for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) found.push(...modelsUnder(full));
        else if (entry.isFile() && entry.name.endsWith('.glb')) found.push(full);
    }
    return found.sort();
}

async function validate(validator, file, root) {
    const name = path.relative(root, file);
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: name,
        format: 'glb',
        maxIssues: 0,
        writeTimestamp: false,
    });
    const counts = {error: 0, warning: 0, info: 0, hint: 0};
    for (const m of report.issues.messages) {
        const severity = SEVERITY[m.severity] || `severity ${m.severity}`;
        counts[severity] = (counts[severity] || 0) + 1;
        console.log(`${name}: ${severity} ${m.code} at ${m.pointer || '/'}: ${m.message}`);
    }
    return counts;
}

async function main() {
    if (process.argv.length !== 3) {
        console.error('usage: validate.js ASSETS');
        process.exit(2);
    }
    const root = process.argv[2];
    let files;
    try {
        files = modelsUnder(root);
    } catch (e) {
        console.error(`validate.js: cannot read ${root}: ${e.message}`);
        process.exit(2);
    }
    if (files.length === 0) {
        console.error(`validate.js: no .glb under ${root}`);
        process.exit(2);
    }
    const validator = loadValidator();
    let failing = 0, allowed = 0;
    for (const file of files) {
        let counts;
        try {
            counts = await validate(validator, file, root);
        } catch (e) {
            // The validator rejects only what it cannot take for a glTF at all.
            console.log(`${path.relative(root, file)}: error not a glTF binary: ${e}`);
            ++failing;
            continue;
        }
        for (const [severity, n] of Object.entries(counts))
            if (FAILING.has(severity)) failing += n;
            else allowed += n;
    }
    console.log(`validate.js: ${files.length} models, ${failing} errors and warnings, ` +
                `${allowed} infos and hints (validator ${validator.version()})`);
    process.exit(failing ? 1 : 0);
}

main();
