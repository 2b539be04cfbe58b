'use strict';
// Zunds Live Edit for VS Code and its kin: an adapter from the editor's API
// to the shared live-edit client.
const vscode = require('vscode');
const { LiveEditClient } = require('./liveedit-client');

function docInfo(document) {
  return { path: document.uri.fsPath, uri: document.uri.toString(), languageId: document.languageId,
    version: document.version, isDirty: document.isDirty, text: document.getText() };
}

function findDocument(p) {
  return vscode.workspace.textDocuments.find((d) => d.uri.scheme === 'file' && d.uri.fsPath === p);
}

function activate(context) {
  const output = vscode.window.createOutputChannel('Zunds Live Edit');
  const editor = {
    documents: () => vscode.workspace.textDocuments.filter((d) => d.uri.scheme === 'file').map(docInfo),
    applyEdit: async (p, edits) => {
      const document = findDocument(p);
      if (!document) return false;
      const change = new vscode.WorkspaceEdit();
      for (const e of edits) {
        change.replace(document.uri, new vscode.Range(document.positionAt(e.offset), document.positionAt(e.offset + e.length)), e.text);
      }
      return vscode.workspace.applyEdit(change);
    },
    reveal: (p, offset, length) => {
      const document = findDocument(p);
      if (!document) return;
      vscode.window.showTextDocument(document).then((shown) => {
        if (offset === undefined) return;
        const range = new vscode.Range(document.positionAt(offset), document.positionAt(offset + (length || 0)));
        shown.selection = new vscode.Selection(range.start, range.end);
        shown.revealRange(range);
      });
    },
    showMessage: (text, level) => (level === 'error' ? vscode.window.showErrorMessage(text) : vscode.window.showInformationMessage(text)),
    log: (text) => output.appendLine(text),
  };
  const client = new LiveEditClient(editor, { clientName: 'vscode' });
  let retry = null;
  const connect = () => client.connect().then((ok) => { if (!ok) retry = setTimeout(connect, 5000); });
  connect();
  context.subscriptions.push(
    vscode.workspace.onDidOpenTextDocument((d) => d.uri.scheme === 'file' && client.didOpen(docInfo(d))),
    vscode.workspace.onDidChangeTextDocument((event) => {
      const d = event.document;
      if (d.uri.scheme !== 'file' || event.contentChanges.length === 0) return;
      client.didChange(docInfo(d), event.contentChanges.map((c) => ({ offset: c.rangeOffset, length: c.rangeLength, text: c.text })));
    }),
    vscode.workspace.onDidSaveTextDocument((d) => client.didSave(docInfo(d))),
    vscode.workspace.onDidCloseTextDocument((d) => client.didClose(d.uri.fsPath)),
    vscode.window.onDidChangeActiveTextEditor((e) => client.didActivate(e ? e.document.uri.fsPath : undefined)),
    { dispose: () => { if (retry) clearTimeout(retry); client.close(); } });
}

function deactivate() {}

module.exports = { activate, deactivate };
