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

function paint(colours, from, to, colour) {
  for (let i = from; i < to; i++) colours[i] = colour;
}

function each(pattern, text, offset, end, fn) {
  const re = new RegExp(pattern, "g");
  re.lastIndex = offset;
  let m;
  while ((m = re.exec(text)) !== null) {
    if (m.index + m[0].length > end) break;
    if (m[0].length === 0) { re.lastIndex++; continue; }
    fn(m.index, m.index + m[0].length);
  }
}

// One colour per UTF-16 unit of `text` (null: no colour of its own).
export function colourUnits(text, syntaxType, dark) {
  const colours = new Array(text.length).fill(null);
  const n = text.length;
  if (syntaxType === 0) {
    paint(colours, 0, n, TEXT);
    each("(<[^>]*>)", text, 0, n, (from, to) => {
      paint(colours, from, to, GREEN);
      // The three inner patterns see the tag alone.
      const tag = text.slice(from, to);
      const at = (fn) => (a, b) => fn(from + a, from + b);
      each(" (.*?)=", tag, 0, tag.length, at((a, b) => paint(colours, a, b, RED)));
      each("\"(.*?)\"", tag, 0, tag.length, at((a, b) => paint(colours, a, b, PURPLE)));
      each("[=\"<>/]", tag, 0, tag.length, at((a, b) => paint(colours, a, b, GRAY)));
    });
    each("<!--(.*?)-->", text, 0, n, (a, b) => paint(colours, a, b, GRAY));
  } else if (syntaxType === 1) {
    paint(colours, 0, n, PURPLE);
    each("\\{(?=.*\\n)[^\\}]+\\}", text, 0, n, (a, b) => paint(colours, a, b, GREEN));
    each(":(.*?);", text, 0, n, (a, b) => paint(colours, a, b, TEXT));
    each("\"(.*?)\"", text, 0, n, (a, b) => paint(colours, a, b, dark ? YELLOW : RED));
    each("[{}():;]", text, 0, n, (a, b) => paint(colours, a, b, GRAY));
    each("/\\*(.*?)\\*/", text, 0, n, (a, b) => paint(colours, a, b, GRAY));
  } else if (syntaxType === 3) {
    paint(colours, 0, n, TEXT);
    each("(function|=|var|return)", text, 0, n, (a, b) => paint(colours, a, b, RED));
    each("\"(.*?)\"", text, 0, n, (a, b) => paint(colours, a, b, PURPLE));
    each("//[^\\n]*\\n", text, 0, n, (a, b) => paint(colours, a, b, GRAY));
  }
  return colours;
}

// The same as runs: [{from, to, colour}] in order, uncoloured units left out.
export function colourSpans(text, syntaxType, dark) {
  const colours = colourUnits(text, syntaxType, dark);
  const spans = [];
  let i = 0;
  while (i < colours.length) {
    const c = colours[i];
    let j = i + 1;
    while (j < colours.length && colours[j] === c) j++;
    if (c !== null) spans.push({ from: i, to: j, colour: c });
    i = j;
  }
  return spans;
}
