// Drives the built ZundsMCPServer with the official MCP client SDK:
// initialize, list the eight tools with their schemas, call a tool with no
// builder running, then close standard input and expect a clean exit.
//
//   node run-client-test.mjs /path/to/ZundsMCPServer
//
// Exits 77 (skipped) when the SDK is not installed (npm ci in this folder).
import { loadSdk } from './loadsdk.mjs';
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';

const here = dirname(fileURLToPath(import.meta.url));
const { Client, StdioClientTransport, serverPath } = await loadSdk();

const root = mkdtempSync(join(tmpdir(), 'zunds-mcp-client-'));
const folders = {
  HOME: join(root, 'home'),
  XDG_DATA_HOME: join(root, 'home/.local/share'),
  XDG_CONFIG_HOME: join(root, 'home/.config'),
  XDG_CACHE_HOME: join(root, 'home/.cache'),
  XDG_RUNTIME_DIR: join(root, 'runtime'),
  ZUNDS_SUPPORT_DIR: join(root, 'support'),
};
for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true, mode: 0o700 });

let stderrText = '';
const transport = new StdioClientTransport({
  command: serverPath,
  args: [],
  // The SDK passes only a few variables on by default; name ours explicitly.
  env: { ...folders, TMPDIR: root },
  stderr: 'pipe',
});
transport.stderr?.on('data', (chunk) => { stderrText += chunk.toString(); });
const client = new Client({ name: 'zunds-ci-client', version: '1.0.0' });

const expectedNames = [
  'manage_zunds_app', 'manage_zunds_project', 'manage_zunds_page', 'manage_zunds_resources',
  'manage_zunds_sections', 'manage_fesk_elements', 'get_current_selection', 'update_target_element',
];

try {
  await client.connect(transport);
  const info = client.getServerVersion();
  assert.deepEqual(info, { name: 'Zunds MCP Server', version: '1.0.0' });
  assert.deepEqual(client.getServerCapabilities(), { tools: { listChanged: true } });

  const { tools, nextCursor } = await client.listTools();
  assert.equal(nextCursor, undefined);
  assert.deepEqual(tools.map((tool) => tool.name), expectedNames);
  const expected = JSON.parse(readFileSync(join(here, 'expected-tools.json'), 'utf8'));
  assert.deepEqual(tools, expected, 'tool list differs from expected-tools.json');
  for (const tool of tools) {
    assert.deepEqual(Object.keys(tool.inputSchema).sort(), ['properties', 'required', 'type'], tool.name);
  }
  assert.deepEqual(tools[6].inputSchema, { type: 'object', properties: {}, required: [] });

  const selection = await client.callTool({ name: 'get_current_selection', arguments: {} });
  assert.equal(selection.isError, true);
  assert.equal(selection.content.length, 1);
  assert.equal(selection.content[0].type, 'text');
  assert.ok(selection.content[0].text.startsWith('Could not get current selection from Zunds.'),
    selection.content[0].text);

  // Close standard input ourselves and watch the exit status.
  const child = transport._process;
  assert.ok(child, 'no child process');
  const exited = new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve({ code: child.exitCode, signal: child.signalCode });
    else child.once('exit', (code, signal) => resolve({ code, signal }));
  });
  child.stdin.end();
  const outcome = await Promise.race([
    exited,
    new Promise((resolve) => setTimeout(() => resolve('timeout'), 10000).unref()),
  ]);
  assert.notEqual(outcome, 'timeout', 'ZundsMCPServer still running 10 s after standard input closed');
  assert.deepEqual(outcome, { code: 0, signal: null });
  for (const line of ['Starting Zunds MCP Server', 'ListTools requested', 'Tool called: get_current_selection']) {
    assert.ok(stderrText.includes(`[ZundsMCP] ${line}\n`), `missing progress line: ${line}`);
  }
  console.log('PASS: SDK client initialized, listed 8 tools, called get_current_selection, server exited 0');
} catch (error) {
  console.error('FAIL:', error);
  console.error('--- server stderr ---\n' + stderrText);
  process.exitCode = 1;
} finally {
  await client.close().catch(() => {});
  rmSync(root, { recursive: true, force: true });
}
