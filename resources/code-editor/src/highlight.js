// Colouring of code by fixed patterns, one syntax at a time: 0 HTML, 1 CSS,
// 3 JavaScript, anything else no colour. Later patterns paint over earlier
// ones, and each pattern only sees the text it is given (the lines an edit
// touched), so a construct that opens on another line is not seen.
// Plain functions without imports: the tests run this file in Qt's script
// engine as it stands.

// Colour names; the page's style sheet gives each a light and a dark value.
export const TEXT = "text";
export const GREEN = "green";
export const YELLOW = "yellow";
export const PURPLE = "purple";
export const RED = "red";
export const GRAY = "gray";

// Colours while painting: the character codes of the digits "0" (none of
// its own) to "6", so painted units read as text at once.
const NAMES = [null, TEXT, GREEN, YELLOW, PURPLE, RED, GRAY];
const C_NONE = 48, C_TEXT = 49, C_GREEN = 50, C_YELLOW = 51, C_PURPLE = 52, C_RED = 53, C_GRAY = 54;

// The patterns, compiled once: an edit recolours a line many times a second.
const P = {
  tag: /(<[^>]*>)/g,
  attribute: / (.*?)=/g,
  quoted: /"(.*?)"/g,
  htmlMark: /[="<>\/]/g,
  comment: /<!--(.*?)-->/g,
  cssBlock: /\{(?=.*\n)[^\}]+\}/g,
  cssValue: /:(.*?);/g,
  cssMark: /[{}():;]/g,
  cssComment: /\/\*(.*?)\*\//g,
  jsWord: /(function|=|var|return)/g,
  jsComment: /\/\/[^\n]*\n/g,
};

// Paints every match of `re` in text[from, to) (matches ending past `to`
// end the search), with `shift` added to the positions painted.
function each(re, text, from, to, colours, colour, shift) {
  re.lastIndex = from;
  let m;
  while ((m = re.exec(text)) !== null) {
    const end = m.index + m[0].length;
    if (end > to) break;
    if (m[0].length === 0) { re.lastIndex++; continue; }
    colours.fill(colour, m.index + shift, end + shift);
  }
}

function colourCodes(text, syntaxType, dark) {
  const n = text.length;
  const colours = new Uint8Array(n).fill(C_NONE);
  if (syntaxType === 0) {
    colours.fill(C_TEXT);
    const tag = P.tag;
    tag.lastIndex = 0;
    let m;
    while ((m = tag.exec(text)) !== null) {
      const from = m.index;
      const to = from + m[0].length;
      if (m[0].length === 0) { tag.lastIndex++; continue; }
      colours.fill(C_GREEN, from, to);
      // The three inner patterns see the tag alone.
      const inner = m[0];
      each(P.attribute, inner, 0, inner.length, colours, C_RED, from);
      each(P.quoted, inner, 0, inner.length, colours, C_PURPLE, from);
      each(P.htmlMark, inner, 0, inner.length, colours, C_GRAY, from);
      tag.lastIndex = to;
    }
    each(P.comment, text, 0, n, colours, C_GRAY, 0);
  } else if (syntaxType === 1) {
    colours.fill(C_PURPLE);
    each(P.cssBlock, text, 0, n, colours, C_GREEN, 0);
    each(P.cssValue, text, 0, n, colours, C_TEXT, 0);
    each(P.quoted, text, 0, n, colours, dark ? C_YELLOW : C_RED, 0);
    each(P.cssMark, text, 0, n, colours, C_GRAY, 0);
    each(P.cssComment, text, 0, n, colours, C_GRAY, 0);
  } else if (syntaxType === 3) {
    colours.fill(C_TEXT);
    each(P.jsWord, text, 0, n, colours, C_RED, 0);
    each(P.quoted, text, 0, n, colours, C_PURPLE, 0);
    each(P.jsComment, text, 0, n, colours, C_GRAY, 0);
  }
  return colours;
}

// One colour per UTF-16 unit of `text` (null: no colour of its own).
export function colourUnits(text, syntaxType, dark) {
  return Array.from(colourCodes(text, syntaxType, dark), (c) => NAMES[c - C_NONE]);
}

// Colours as text: one digit per UTF-16 unit ("0" none, "1" text, "2" green,
// "3" yellow, "4" purple, "5" red, "6" gray), built from whole pieces.
function digits(colours) {
  let out = "";
  for (let i = 0; i < colours.length; i += 4096)
    out += String.fromCharCode.apply(null, Array.from(colours.subarray(i, i + 4096)));
  return out;
}

// `colours` with every match of `re` in `text` (of the same length) painted
// `digit`: piece by piece, never unit by unit.
function overlay(colours, re, text, digit) {
  re.lastIndex = 0;
  let pieces = null;
  let at = 0;
  let m;
  while ((m = re.exec(text)) !== null) {
    const length = m[0].length;
    if (length === 0) { re.lastIndex++; continue; }
    if (pieces === null) pieces = [];
    pieces.push(colours.slice(at, m.index), digit.repeat(length));
    at = m.index + length;
  }
  if (pieces === null) return colours;
  pieces.push(colours.slice(at));
  return pieces.join("");
}

// HTML colours inside a tag depend on the tag's text alone, and the same
// tags come back line after line: their colours are kept.
const tagColours = new Map();
function coloursOfTag(tag) {
  let colours = tagColours.get(tag);
  if (colours === undefined) {
    colours = overlay("2".repeat(tag.length), P.attribute, tag, "5");
    colours = overlay(colours, P.quoted, tag, "4");
    colours = overlay(colours, P.htmlMark, tag, "6");
    // A comment that is the whole tag (no ">" inside it).
    colours = overlay(colours, P.comment, tag, "6");
    if (tagColours.size > 4000) tagColours.clear();
    tagColours.set(tag, colours);
  }
  return colours;
}

// HTML tag by tag; null when a comment reaches beyond one tag (the caller
// then paints unit by unit).
function htmlDigits(text) {
  const out = [];
  const tag = P.tag;
  const bounds = [];
  tag.lastIndex = 0;
  let at = 0;
  let m;
  while ((m = tag.exec(text)) !== null) {
    if (m.index > at) out.push("1".repeat(m.index - at));
    out.push(coloursOfTag(m[0]));
    at = tag.lastIndex;
    if (m[0].charCodeAt(1) === 33) bounds.push(m.index, at); // "<!"
  }
  if (at < text.length) out.push("1".repeat(text.length - at));
  // Every comment must be the whole of a tag found above (those starting "<!").
  if (text.indexOf("<!--") >= 0) {
    const comment = P.comment;
    comment.lastIndex = 0;
    let k = 0;
    while ((m = comment.exec(text)) !== null) {
      while (k < bounds.length && bounds[k] < m.index) k += 2;
      if (k >= bounds.length || bounds[k] !== m.index || bounds[k + 1] !== m.index + m[0].length) return null;
    }
  }
  return out.join("");
}

// The colours of `text` as digits, one per UTF-16 unit (see digits above).
export function colourDigits(text, syntaxType, dark) {
  if (syntaxType === 0) {
    const html = htmlDigits(text);
    if (html !== null) return html;
  }
  return digits(colourCodes(text, syntaxType, dark));
}

// Calls fn(from, to, colour) for each run of one colour, in order; units
// without a colour of their own are left out.
const RUN = /(.)\1*/g;
export function eachColourRun(colours, fn) {
  RUN.lastIndex = 0;
  let m;
  while ((m = RUN.exec(colours)) !== null)
    if (m[1] !== "0") fn(m.index, m.index + m[0].length, NAMES[m[1].charCodeAt(0) - C_NONE]);
}

// The same as runs: [{from, to, colour}] in order, uncoloured units left out.
export function colourSpans(text, syntaxType, dark) {
  const spans = [];
  eachColourRun(colourDigits(text, syntaxType, dark), (from, to, colour) => spans.push({ from, to, colour }));
  return spans;
}
