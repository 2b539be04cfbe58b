'use strict';
// The live-edit client the Zunds plug-ins share (VS Code family and Pulsar).
// It speaks the program's line protocol: one compact JSON object per line.
// The editor side is a small adapter object:
//   documents()                        -> [{path, uri, languageId, version, isDirty, text}]
//   applyEdit(path, edits, version)    -> Promise<boolean>
//   reveal(path, offset, length)       (offset undefined: no range)
//   showMessage(text, level)
//   log(text)                          (optional)
// Offsets count UTF-16 code units, as JavaScript strings do.

const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const PROTOCOL = 2;

// Where the program listens: $XDG_RUNTIME_DIR/zunds/liveedit.sock, else
// zunds-<uid>/liveedit.sock in the temporary folder.
function defaultSocketPath() {
  const runtime = process.env.XDG_RUNTIME_DIR;
  if (runtime && isDirectory(runtime)) return path.join(runtime, 'zunds', 'liveedit.sock');
  return path.join(os.tmpdir(), `zunds-${process.getuid()}`, 'liveedit.sock');
}

function isDirectory(p) {
  try { return fs.statSync(p).isDirectory(); } catch (e) { return false; }
}

// Only a socket of this user, in a folder of this user that nobody else may
// enter, is the program's: anything else could be another user's listener.
function socketIsOurs(socketPath) {
  try {
    const uid = process.getuid();
    const folder = fs.lstatSync(path.dirname(socketPath));
    if (!folder.isDirectory() || folder.uid !== uid || (folder.mode & 0o077) !== 0) return false;
    const socket = fs.lstatSync(socketPath);
    return socket.isSocket() && socket.uid === uid;
  } catch (e) {
    return false;
  }
}

function watched(list, p) {
  if (list === null || list === undefined) return true;
  return list.some((entry) => (entry.endsWith('/') ? p.startsWith(entry) : p === entry));
}

class LiveEditClient {
  constructor(editor, options = {}) {
    this.editor = editor;
    this.socketPath = options.socketPath || defaultSocketPath();
    this.clientName = options.clientName || 'editor';
    this.watchList = [];
    this.socket = null;
    this.buffer = '';
    this.opened = new Set();
  }

  log(text) { if (this.editor.log) this.editor.log(text); }

  // Resolves true when connected; false when no program of ours listens.
  connect() {
    if (!socketIsOurs(this.socketPath)) {
      this.log(`No Zunds live-edit socket of this user at ${this.socketPath}`);
      return Promise.resolve(false);
    }
    return new Promise((resolve) => {
      const socket = net.createConnection(this.socketPath);
      socket.setEncoding('utf8');
      socket.on('connect', () => {
        this.socket = socket;
        this.send({ type: 'hello', client: this.clientName, protocol: PROTOCOL });
        resolve(true);
      });
      socket.on('data', (chunk) => this.receive(chunk));
      socket.on('error', () => resolve(false));
      socket.on('close', () => { this.socket = null; this.opened.clear(); });
    });
  }

  close() { if (this.socket) this.socket.end(); }

  send(message) {
    if (this.socket) this.socket.write(JSON.stringify(message) + '\n');
  }

  receive(chunk) {
    this.buffer += chunk;
    let end;
    while ((end = this.buffer.indexOf('\n')) >= 0) {
      const line = this.buffer.slice(0, end);
      this.buffer = this.buffer.slice(end + 1);
      if (!line.trim()) continue;
      let message;
      try { message = JSON.parse(line); } catch (e) { continue; }
      if (message && typeof message === 'object') this.handle(message);
    }
  }

  openDocument(doc) {
    if (!watched(this.watchList, doc.path)) return;
    this.opened.add(doc.path);
    this.send({ type: 'open', path: doc.path, uri: doc.uri || doc.path, languageId: doc.languageId || 'plaintext',
      version: doc.version || 0, isDirty: !!doc.isDirty, text: doc.text || '' });
  }

  openWatchedDocuments() {
    for (const doc of this.editor.documents()) {
      if (!this.opened.has(doc.path)) this.openDocument(doc);
    }
  }

  handle(message) {
    switch (message.type) {
      case 'hello':
        this.watchList = Array.isArray(message.watchedPaths) ? message.watchedPaths : null;
        this.openWatchedDocuments();
        break;
      case 'watch':
        this.watchList = Array.isArray(message.paths) ? message.paths : null;
        for (const p of [...this.opened]) if (!watched(this.watchList, p)) this.opened.delete(p);
        this.openWatchedDocuments();
        break;
      case 'requestDocument': {
        const doc = this.editor.documents().find((d) => d.path === message.path);
        if (doc) this.openDocument(doc);
        break;
      }
      case 'applyEdit': {
        const reply = (ok, error) => {
          if (message.id !== undefined) this.send(Object.assign({ type: 'result', id: message.id, ok }, error ? { error } : {}));
        };
        const doc = this.editor.documents().find((d) => d.path === message.path);
        if (!doc || !Array.isArray(message.edits)) { reply(false, 'The document is not open'); break; }
        if (message.version !== undefined && message.version !== doc.version) {
          reply(false, 'The document changed since');
          break;
        }
        Promise.resolve(this.editor.applyEdit(message.path, message.edits, message.version))
          .then((ok) => reply(!!ok, ok ? undefined : 'The editor refused the edit'))
          .catch((e) => reply(false, String(e)));
        break;
      }
      case 'reveal':
        if (this.editor.reveal) this.editor.reveal(message.path, message.offset, message.length);
        break;
      case 'showMessage':
        if (this.editor.showMessage) this.editor.showMessage(message.text || '', message.level || 'info');
        break;
      default:
        break;
    }
  }

  // Editor events.
  didOpen(doc) { if (this.socket) this.openDocument(doc); }
  // With `fullText` the whole text goes along, for editors whose change
  // positions do not read one after another.
  didChange(doc, changes, fullText) {
    if (!this.socket || !this.opened.has(doc.path)) return;
    const message = { type: 'change', path: doc.path, version: doc.version || 0, length: doc.text.length,
      changes: changes.map((c) => ({ offset: c.offset, length: c.length, text: c.text })) };
    if (fullText) message.text = doc.text;
    this.send(message);
  }
  didSave(doc) { if (this.opened.has(doc.path)) this.send({ type: 'save', path: doc.path }); }
  didClose(p) {
    if (!this.opened.delete(p)) return;
    this.send({ type: 'close', path: p });
  }
  didActivate(p) { this.send(p ? { type: 'activeEditor', path: p } : { type: 'activeEditor' }); }
  didSelect(p, selections) {
    if (this.opened.has(p)) this.send({ type: 'selection', path: p, selections });
  }
}

module.exports = { LiveEditClient, defaultSocketPath, socketIsOurs, PROTOCOL };
