// Shared start of the client scripts: finds the official MCP client SDK and
// the ZundsMCPServer program named on the command line. Exits 77 (skipped)
// when the SDK is not installed (npm ci in this folder), 2 when the server is
// missing.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export async function loadSdk() {
  const here = dirname(fileURLToPath(import.meta.url));
  if (!existsSync(join(here, 'node_modules', '@modelcontextprotocol', 'sdk'))) {
    console.error('SKIP: @modelcontextprotocol/sdk is not installed (run scripts/install-deps.sh)');
    process.exit(77);
  }
  const serverPath = process.argv[2];
  if (!serverPath || !existsSync(serverPath)) {
    console.error(`ZundsMCPServer not found: ${serverPath}`);
    process.exit(2);
  }
  const { Client } = await import('@modelcontextprotocol/sdk/client/index.js');
  const { StdioClientTransport } = await import('@modelcontextprotocol/sdk/client/stdio.js');
  return { Client, StdioClientTransport, serverPath };
}
