// The code text field's page: one CodeMirror view whose text the native
// field mirrors. Every change is posted as (from, to, text) in the offsets of
// the text before it, so the native copy stays exact (carriage returns, line
// and paragraph separators and tabs are kept: only a line feed ends a line).
import { EditorState, EditorSelection, Compartment, Prec, RangeSetBuilder, StateEffect } from "@codemirror/state";
import { EditorView, keymap, lineNumbers, highlightSpecialChars, drawSelection, ViewPlugin, Decoration } from "@codemirror/view";
import { history, historyKeymap, defaultKeymap, insertNewline } from "@codemirror/commands";
import {
  autocompletion, acceptCompletion, closeCompletion, moveCompletionSelection, completionStatus,
  currentCompletions, startCompletion,
} from "@codemirror/autocomplete";
import { colourDigits, eachColourRun } from "./highlight.js";
import { completionList, completionEdit, wordStart } from "./complete.js";

const settings = { syntaxType: 0, autoComplete: false, cssMode: false, dark: false, assets: [] };

function post(body) {
  const handlers = window.webkit && window.webkit.messageHandlers;
  if (handlers && handlers.codeEditor) handlers.codeEditor.postMessage(body);
}

// Colouring: the lines an edit touched are coloured again, the others keep
// their marks (mapped through the edit).
const marks = {};
function mark(colour) {
  return marks[colour] || (marks[colour] = Decoration.mark({ class: "cc-" + colour }));
}
function colourRange(doc, from, to, builder) {
  const colours = colourDigits(doc.sliceString(from, to), settings.syntaxType, settings.dark);
  eachColourRun(colours, (a, b, colour) => builder.push(mark(colour).range(from + a, from + b)));
}
const recolourAll = StateEffect.define();
const colouring = ViewPlugin.fromClass(class {
  constructor(view) { this.decorations = this.whole(view.state.doc); }
  whole(doc) {
    const ranges = [];
    colourRange(doc, 0, doc.length, ranges);
    return Decoration.set(ranges, true);
  }
  update(update) {
    if (update.transactions.some((tr) => tr.effects.some((e) => e.is(recolourAll)))) {
      this.decorations = this.whole(update.state.doc);
      return;
    }
    if (!update.docChanged) return;
    const doc = update.state.doc;
    let decorations = this.decorations.map(update.changes);
    update.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
      const start = doc.lineAt(fromB).from;
      const endLine = doc.lineAt(toB);
      // A paragraph holds its line feed.
      const end = Math.min(doc.length, endLine.to + 1);
      const ranges = [];
      colourRange(doc, start, end, ranges);
      decorations = decorations.update({
        filterFrom: start, filterTo: end, filter: (from, to) => to <= start || from >= end, add: ranges, sort: true,
      });
    });
    this.decorations = decorations;
  }
}, { decorations: (plugin) => plugin.decorations });

// Tab indents the selected lines when the selection spans lines, else types a tab.
function indentSelection(view) {
  const sel = view.state.selection.main;
  const text = view.state.sliceDoc(sel.from, sel.to);
  if (sel.empty || !text.includes("\n")) {
    view.dispatch(view.state.replaceSelection("\t"), { userEvent: "input.type" });
    return true;
  }
  const insert = "\t" + text.split("\n").join("\n\t");
  view.dispatch({
    changes: { from: sel.from, to: sel.to, insert },
    selection: { anchor: sel.from + 1, head: sel.from + insert.length },
    userEvent: "input.indent",
  });
  return true;
}
// Shift+Backspace takes one tab off each selected line.
function outdentSelection(view) {
  const sel = view.state.selection.main;
  const text = view.state.sliceDoc(sel.from, sel.to);
  if (sel.empty || !text.includes("\n")) return false;
  const from = sel.from > 0 && view.state.sliceDoc(sel.from - 1, sel.from) === "\t" ? sel.from - 1 : sel.from;
  const insert = text.split("\n\t").join("\n");
  view.dispatch({
    changes: { from, to: sel.to, insert },
    selection: { anchor: from, head: from + insert.length },
    userEvent: "delete.dedent",
  });
  return true;
}

function completionSource(context) {
  if (!settings.autoComplete) return null;
  const doc = context.state.doc;
  const before = doc.sliceString(0, context.pos);
  const { anchor, items } = completionList(before, settings.cssMode, settings.assets, doc.length === 0);
  if (items.length === 0) return null;
  return {
    from: wordStart(before),
    to: context.pos,
    filter: false,
    options: items.map((label) => ({
      label,
      apply: (view, completion, from, to) => {
        const state = view.state;
        const edit = completionEdit(state.doc.toString(), label, anchor, from, to, state.selection.main.to);
        view.dispatch({
          changes: { from: edit.from, to: edit.to, insert: edit.insert },
          selection: { anchor: edit.caret },
          userEvent: "input.complete",
        });
        post({ type: "accepted" });
        if (edit.again) setTimeout(() => startCompletion(view), 0);
      },
    })),
  };
}

// Only Return takes a completion; arrows move through the list.
const completionKeys = Prec.highest(keymap.of([
  { key: "Enter", run: (view) => acceptCompletion(view) || insertNewline(view) },
  { key: "ArrowDown", run: moveCompletionSelection(true) },
  { key: "ArrowUp", run: moveCompletionSelection(false) },
  { key: "PageDown", run: moveCompletionSelection(true, "page") },
  { key: "PageUp", run: moveCompletionSelection(false, "page") },
  { key: "Escape", run: closeCompletion },
  { key: "Tab", run: indentSelection, shift: indentSelection },
  { key: "Shift-Backspace", run: outdentSelection },
]));

function renderSpecial(code, description, placeholder) {
  const span = document.createElement("span");
  // A carriage return stays in the text but takes no room.
  if (code === 13) return span;
  span.className = "cm-specialChar";
  span.textContent = placeholder;
  if (description) span.title = description;
  return span;
}

const wrapping = new Compartment();
const editing = new Compartment();
const undoing = new Compartment();
let ownHistory = true;
// Without a history of its own the field hands the undo keys to its host.
const hostUndoKeys = keymap.of([
  { key: "Mod-z", run: () => { post({ type: "undo", redo: false }); return true; } },
  { key: "Mod-Shift-z", run: () => { post({ type: "undo", redo: true }); return true; } },
  { key: "Mod-y", run: () => { post({ type: "undo", redo: true }); return true; } },
]);
function undoExtensions() { return ownHistory ? [history(), keymap.of(historyKeymap)] : [Prec.high(hostUndoKeys)]; }
let readOnly = false;
let lastCompletion = "";

function extensions(wrap) {
  return [
    EditorState.lineSeparator.of("\n"),
    EditorState.allowMultipleSelections.of(true),
    lineNumbers({ formatNumber: (n) => (n < 10 ? " " + n : String(n)) }),
    highlightSpecialChars({ render: renderSpecial, addSpecialChars: /\r/ }),
    undoing.of(undoExtensions()),
    drawSelection(),
    completionKeys,
    autocompletion({ override: [completionSource], defaultKeymap: false, icons: false, activateOnTypingDelay: 0, interactionDelay: 0 }),
    keymap.of([...defaultKeymap.filter((b) => b.key !== "Enter" && b.key !== "Mod-Enter")]),
    colouring,
    wrapping.of(wrap ? EditorView.lineWrapping : []),
    editing.of([EditorState.readOnly.of(readOnly), EditorView.editable.of(!readOnly)]),
    EditorView.updateListener.of((update) => {
      // A change carries its selection: one post a keystroke, not two.
      const changePosted = update.docChanged && !update.transactions.every((tr) => tr.annotation(loading));
      if (changePosted) {
        const changes = [];
        update.changes.iterChanges((fromA, toA, fromB, toB, inserted) => {
          changes.push([fromA, toA, inserted.toString()]);
        });
        const sel = update.state.selection.main;
        post({ type: "change", changes, length: update.state.doc.length, anchor: sel.anchor, head: sel.head });
      }
      if (update.focusChanged) post({ type: "focus", on: update.view.hasFocus });
      if ((update.selectionSet || update.docChanged) && !changePosted) {
        const sel = update.state.selection.main;
        post({ type: "selection", anchor: sel.anchor, head: sel.head });
      }
      const status = completionStatus(update.state);
      const items = status === "active" ? currentCompletions(update.state).map((c) => c.label) : [];
      const key = status + ":" + items.join("\n");
      if (key !== lastCompletion) {
        lastCompletion = key;
        post({ type: "completion", open: status === "active", items });
      }
    }),
  ];
}

// Lines wrap at a fixed width (wrapWidth > 0, the text scrolls sideways in a
// narrower view), at the view's width (wrapWidth < 0, or 0 with wrapping on),
// or not at all (0 with wrapping off).
let fixedWidth = 0;
function applyWrap() {
  const w = Math.trunc(Number(settings.wrapWidth) || 0);
  const wrap = w !== 0 || settings.wrap !== false;
  const width = w > 0 ? w : 0;
  if (wrap !== wrapOn) {
    wrapOn = wrap;
    view.dispatch({ effects: wrapping.reconfigure(wrapOn ? EditorView.lineWrapping : []) });
  }
  if (width !== fixedWidth) {
    fixedWidth = width;
    document.documentElement.style.setProperty("--wrap-width", width > 0 ? width + "px" : "auto");
    document.body.classList.toggle("fixed-wrap", width > 0);
    view.requestMeasure();
  }
}

import { Annotation } from "@codemirror/state";
const loading = Annotation.define();
let wrapOn = true;
const view = new EditorView({
  state: EditorState.create({ doc: "", extensions: extensions(wrapOn) }),
  parent: document.getElementById("editor"),
});

window.zundsCodeEditor = {
  // A new text, with an empty undo history; not posted back as a change.
  setText(text) {
    const focused = view.hasFocus || document.hasFocus();
    view.setState(EditorState.create({ doc: text, extensions: extensions(wrapOn) }));
    if (focused) view.focus();
    post({ type: "loaded", length: view.state.doc.length });
  },
  text() { return view.state.sliceDoc(); },
  configure(options) {
    Object.assign(settings, options);
    if (options.wrap !== undefined || options.wrapWidth !== undefined) applyWrap();
    if (options.fontFamily !== undefined || options.fontSize !== undefined) {
      const root = document.documentElement.style;
      if (options.fontFamily !== undefined) root.setProperty("--code-font", JSON.stringify(options.fontFamily) + ", \"FiraMono-Regular\", monospace");
      if (options.fontSize !== undefined) root.setProperty("--code-size", options.fontSize + "px");
      view.requestMeasure();
    }
    if (options.readOnly !== undefined && options.readOnly !== readOnly) {
      readOnly = !!options.readOnly;
      view.dispatch({ effects: editing.reconfigure([EditorState.readOnly.of(readOnly), EditorView.editable.of(!readOnly)]) });
    }
    if (options.ownHistory !== undefined && options.ownHistory !== ownHistory) {
      ownHistory = !!options.ownHistory;
      view.dispatch({ effects: undoing.reconfigure(undoExtensions()) });
    }
    if (options.dark !== undefined) document.body.classList.toggle("dark", !!options.dark);
    if (options.syntaxType !== undefined || options.dark !== undefined)
      view.dispatch({ effects: recolourAll.of(null) });
  },
  // Selects every given [from, to] range; ranges outside the text are
  // skipped. The first one kept is the main range and is scrolled into view.
  setSelectionRanges(ranges) {
    const length = view.state.doc.length;
    const used = ranges.filter(([from, to]) => from >= 0 && from <= to && to <= length);
    if (used.length === 0) return;
    view.dispatch({
      selection: EditorSelection.create(used.map(([from, to]) => EditorSelection.range(from, to)), 0),
      scrollIntoView: true,
    });
  },
  // The selected [from, to] ranges, in text order.
  selectionRanges() { return view.state.selection.ranges.map((r) => [r.from, r.to]); },
  // Text put in as if typed: it flows out like any edit.
  replaceAll(text) {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, userEvent: "input" });
  },
  insert(text) {
    view.dispatch(view.state.replaceSelection(text), { userEvent: "input", scrollIntoView: true });
  },
  insertAt(at, text, caret) {
    view.dispatch({ changes: { from: at, insert: text }, selection: { anchor: caret }, userEvent: "input" });
  },
  focus() { view.focus(); },
};
// The field's focus is the editor's: when the web view gets the keyboard,
// so does the text.
window.addEventListener("focus", () => view.focus());
document.addEventListener("mousedown", (event) => {
  if (!view.dom.contains(event.target)) { event.preventDefault(); view.focus(); }
});
view.focus();
post({ type: "ready" });
