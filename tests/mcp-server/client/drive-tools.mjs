// A line-driven MCP client for end-to-end tests: starts the given
// ZundsMCPServer over stdio with the official client SDK, then reads one JSON
// object per line from standard input, {"tool": name, "arguments": {...}},
// calls that tool and writes one JSON line back:
//   {"isError": bool, "text": <first text item>, "items": <number of items>}
// or {"failure": <message>} when the call itself failed. The first line
// written is {"ready": true, "tools": [names]} once the session is set up.
// Standard input closing ends the session; the server's exit status is
// written last as {"exit": {"code", "signal"}}.
//
//   node drive-tools.mjs /path/to/ZundsMCPServer
//
// The server gets this process's HOME, XDG folders, ZUNDS_SUPPORT_DIR and
// TMPDIR, so it finds the connection file of the builder under test.
// Exits 77 when the SDK is not installed (npm ci in this folder).
import { loadSdk } from './loadsdk.mjs';
import { createInterface } from 'node:readline';

const { Client, StdioClientTransport, serverPath } = await loadSdk();

const passed = ['HOME', 'XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_RUNTIME_DIR',
  'ZUNDS_SUPPORT_DIR', 'TMPDIR', 'PATH'];
const env = {};
for (const name of passed) {
  if (process.env[name] !== undefined) env[name] = process.env[name];
}

const write = (object) => process.stdout.write(JSON.stringify(object) + '\n');

const transport = new StdioClientTransport({ command: serverPath, args: [], env, stderr: 'inherit' });
const client = new Client({ name: 'zunds-e2e-client', version: '1.0.0' });

try {
  await client.connect(transport);
  const { tools } = await client.listTools();
  write({ ready: true, tools: tools.map((tool) => tool.name) });
} catch (error) {
  write({ failure: `could not start the MCP session: ${error?.message ?? error}` });
  process.exit(1);
}

// Calls run one after another, in the order the lines came in.
let chain = Promise.resolve();
const lines = createInterface({ input: process.stdin });
lines.on('line', (line) => {
  if (!line.trim()) return;
  chain = chain.then(async () => {
    try {
      const { tool, arguments: args } = JSON.parse(line);
      // The bridge may wait up to 10 s on a duplicate; allow more than that.
      const result = await client.callTool({ name: tool, arguments: args ?? {} }, undefined, { timeout: 30000 });
      const text = result.content?.find((item) => item.type === 'text')?.text ?? '';
      write({ isError: result.isError === true, text, items: result.content?.length ?? 0 });
    } catch (error) {
      write({ failure: String(error?.message ?? error) });
    }
  });
});
lines.on('close', async () => {
  await chain;
  const child = transport._process;
  const exited = new Promise((resolve) => {
    if (!child || child.exitCode !== null || child.signalCode !== null)
      resolve({ code: child?.exitCode ?? null, signal: child?.signalCode ?? null });
    else child.once('exit', (code, signal) => resolve({ code, signal }));
  });
  child?.stdin?.end();
  const outcome = await Promise.race([
    exited,
    new Promise((resolve) => setTimeout(() => resolve('timeout'), 10000).unref()),
  ]);
  write({ exit: outcome });
  await client.close().catch(() => {});
  process.exit(0);
});
