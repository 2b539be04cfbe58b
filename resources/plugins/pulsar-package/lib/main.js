'use strict';
// Zunds Live Edit for Pulsar: an adapter from the editor's API to the shared
// live-edit client.
const { CompositeDisposable } = require('atom');
const { LiveEditClient } = require('./liveedit-client');

let subscriptions = null;
let client = null;
let retry = null;

function editors() {
  return atom.workspace.getTextEditors().filter((e) => e.getPath());
}

function docInfo(e) {
  const buffer = e.getBuffer();
  return { path: e.getPath(), uri: e.getPath(), languageId: e.getGrammar().name || 'plaintext',
    version: buffer.changeCount || 0, isDirty: e.isModified(), text: buffer.getText() };
}

function follow(e) {
  const buffer = e.getBuffer();
  subscriptions.add(buffer.onDidChange((event) => {
    // Pulsar reports the changes of one transaction in order, each placed in
    // the text after the whole transaction; the protocol counts offsets in
    // the text before it, so the growth of the earlier changes comes off.
    // The full text goes along as well.
    let growth = 0;
    const changes = event.changes.map((c) => {
      const change = {
        offset: buffer.characterIndexForPosition(c.newRange.start) - growth,
        length: c.oldText.length,
        text: c.newText,
      };
      growth += c.newText.length - c.oldText.length;
      return change;
    });
    client.didChange(docInfo(e), changes, true);
  }));
  subscriptions.add(buffer.onDidSave(() => client.didSave(docInfo(e))));
  subscriptions.add(e.onDidDestroy(() => client.didClose(e.getPath())));
  client.didOpen(docInfo(e));
}

module.exports = {
  activate() {
    subscriptions = new CompositeDisposable();
    client = new LiveEditClient({
      documents: () => editors().map(docInfo),
      applyEdit: (p, edits) => {
        const e = editors().find((x) => x.getPath() === p);
        if (!e) return false;
        const buffer = e.getBuffer();
        buffer.transact(() => {
          for (const edit of [...edits].sort((a, b) => b.offset - a.offset)) {
            const start = buffer.positionForCharacterIndex(edit.offset);
            const end = buffer.positionForCharacterIndex(edit.offset + edit.length);
            buffer.setTextInRange([start, end], edit.text);
          }
        });
        return true;
      },
      reveal: (p, offset, length) => {
        atom.workspace.open(p).then((e) => {
          if (offset === undefined) return;
          const buffer = e.getBuffer();
          e.setSelectedBufferRange([buffer.positionForCharacterIndex(offset), buffer.positionForCharacterIndex(offset + (length || 0))]);
        });
      },
      showMessage: (text, level) => (level === 'error' ? atom.notifications.addError(text) : atom.notifications.addInfo(text)),
      log: (text) => console.log(`Zunds Live Edit: ${text}`),
    }, { clientName: 'pulsar' });
    const connect = () => client.connect().then((ok) => { if (!ok) retry = setTimeout(connect, 5000); });
    connect();
    subscriptions.add(atom.workspace.observeTextEditors((e) => { if (e.getPath()) follow(e); }));
    subscriptions.add(atom.workspace.onDidChangeActiveTextEditor((e) => client.didActivate(e && e.getPath())));
  },
  deactivate() {
    if (retry) clearTimeout(retry);
    if (client) client.close();
    if (subscriptions) subscriptions.dispose();
  },
};
