// Completion of HTML tags, CSS properties and image names, and the snippets
// an accepted completion inserts. Plain functions of text; the page's
// completion source calls them and the tests run them in Qt's script engine.

export const TAGS = ["a", "audio", "blockquote", "br", "button", "b", "canvas", "div", "form", "h1", "h2", "h3",
  "h4", "h5", "h6", "hr", "i", "iframe", "img", "input", "li", "option", "p", "picture", "script", "select",
  "source", "span", "strike", "style", "table", "tbody", "td", "textarea", "th", "thead", "ul", "u", "video"];

export const PROPERTIES = ("accent-color align-content align-items align-self all animation animation-delay " +
  "animation-direction animation-duration animation-fill-mode animation-iteration-count animation-name " +
  "animation-play-state animation-timing-function backdrop-filter backface-visibility background " +
  "background-attachment background-blend-mode background-clip background-color background-image " +
  "background-origin background-position background-repeat background-size border border-bottom " +
  "border-bottom-color border-bottom-left-radius border-bottom-right-radius border-bottom-style " +
  "border-bottom-width border-collapse border-color border-image border-image-outset border-image-repeat " +
  "border-image-slice border-image-source border-image-width border-left border-left-color border-left-style " +
  "border-left-width border-radius border-right border-right-color border-right-style border-right-width " +
  "border-spacing border-style border-top border-top-color border-top-left-radius border-top-right-radius " +
  "border-top-style border-top-width border-width bottom box-decoration-break box-shadow box-sizing " +
  "break-after break-before break-inside caption-side caret-color clear clip color column-count column-fill " +
  "column-gap column-rule column-rule-color column-rule-style column-rule-width column-span column-width " +
  "columns content counter-increment counter-reset cursor direction display empty-cells filter flex " +
  "flex-basis flex-direction flex-flow flex-grow flex-shrink flex-wrap float font @font-face font-family " +
  "font-feature-settings @font-feature-values font-kerning font-language-override font-size " +
  "font-size-adjust font-stretch font-style font-synthesis font-variant font-variant-alternates " +
  "font-variant-caps font-variant-east-asian font-variant-ligatures font-variant-numeric " +
  "font-variant-position font-weight gap grid grid-area grid-auto-columns grid-auto-flow grid-auto-rows " +
  "grid-column grid-column-end grid-column-gap grid-column-start grid-gap grid-row grid-row-end grid-row-gap " +
  "grid-row-start grid-template grid-template-areas grid-template-columns grid-template-rows " +
  "hanging-punctuation height hyphens image-rendering @import isolation justify-content @keyframes left " +
  "letter-spacing line-break line-height list-style list-style-image list-style-position list-style-type " +
  "margin margin-bottom margin-left margin-right margin-top mask mask-clip mask-composite mask-image " +
  "mask-mode mask-origin mask-position mask-repeat mask-size mask-type max-height max-width @media " +
  "min-height min-width mix-blend-mode object-fit object-position opacity order orphans outline " +
  "outline-color outline-offset outline-style outline-width overflow overflow-wrap overflow-x overflow-y " +
  "padding padding-bottom padding-left padding-right padding-top page-break-after page-break-before " +
  "page-break-inside perspective perspective-origin pointer-events position quotes resize right row-gap " +
  "scroll-behavior tab-size table-layout text-align text-align-last text-combine-upright text-decoration " +
  "text-decoration-color text-decoration-line text-decoration-style text-decoration-thickness text-emphasis " +
  "text-indent text-justify text-orientation text-overflow text-shadow text-transform " +
  "text-underline-position top transform transform-origin transform-style transition transition-delay " +
  "transition-duration transition-property transition-timing-function unicode-bidi user-select " +
  "vertical-align visibility white-space widows width word-break word-spacing word-wrap writing-mode " +
  "z-index").split(" ");

// The anchor the caret's completion starts from: the candidate whose last
// occurrence before the caret starts furthest right ("" when none occurs).
export function completionAnchor(before, cssMode) {
  const candidates = ["<", "img/"];
  if (cssMode || (before.includes("<style>") && !before.includes("</style>")))
    candidates.push("{", "}", ";", ":");
  let best = "";
  let bestAt = -1;
  for (const c of candidates) {
    const at = before.lastIndexOf(c);
    if (at > bestAt) { best = c; bestAt = at; }
  }
  return best;
}

// What was typed since the anchor's last occurrence, up to the caret.
export function partialMatch(before, anchor) {
  const at = before.lastIndexOf(anchor);
  return at < 0 ? "" : before.slice(at + anchor.length);
}

// Where the word being typed starts: hyphens and slashes end a word.
export function wordStart(before) {
  const m = /[A-Za-z0-9_]*$/.exec(before);
  return before.length - m[0].length;
}

// The completions for the text before the caret, in list order.
export function completionList(before, cssMode, assetPaths, wholeTextEmpty) {
  const anchor = completionAnchor(before, cssMode);
  if (wholeTextEmpty) return { anchor, items: [] };
  const p = partialMatch(before, anchor);
  let items = [];
  if (anchor === "<") {
    items = TAGS.filter((t) => p === "" || t.includes(p));
  } else if (anchor === "{" || anchor === ";") {
    const q = p.replace(/[\n\t]/g, "");
    if (q !== "") {
      if (PROPERTIES.includes(q)) items.push(q);
      for (const prop of PROPERTIES) if (prop.includes(q)) items.push(prop);
    }
  } else if (anchor === "img/" && before.includes("img/")) {
    for (const path of assetPaths || []) {
      const name = String(path).split("/").pop();
      const candidate = p === "" ? "img/" + name : name;
      if (p === "" || candidate.includes(p)) items.push(candidate);
    }
  }
  return { anchor, items };
}

const TAG_SNIPPETS = {
  a: ['<%1 href=""></%1>', '"'],
  img: ['<%1 src="./img/">', '/"'],
  input: ['<%1 type="" name="">', '"'],
  iframe: ['<%1 src=""></%1>', '"'],
  source: ['<%1 src="" type="">', '"'],
  br: ["<%1>", ">"],
  hr: ["<%1>", ">"],
};

// What accepting `word` for the partial word [from, to) does: the text that
// replaces it, where the caret goes (absolute), and whether completion is
// asked for again. `doc` is the whole text, `selEnd` the selection's end.
export function completionEdit(doc, word, anchor, from, to, selEnd) {
  if (anchor === "<") {
    const [form, marker] = TAG_SNIPPETS[word] || ["<%1></%1>", ">"];
    let snippet = form.split("%1").join(word);
    if (from > 0 && doc[from - 1] === "<") snippet = snippet.slice(1);
    const at = snippet.indexOf(marker);
    return { from, to, insert: snippet, caret: from + at + 1, again: word === "img" };
  }
  if (anchor === "{" || anchor === ";") {
    let w = word;
    if (w.includes("-")) {
      const p = partialMatch(doc.slice(0, to), anchor);
      const first = p.indexOf("-");
      if (first >= 0 && first !== p.length - 1) {
        const cutAfter = (p.split("-").length < 3 || p.endsWith("-")) ? w.indexOf("-") : w.lastIndexOf("-");
        if (cutAfter >= 0 && cutAfter + 1 < w.length) w = w.slice(cutAfter + 1);
      }
    }
    const next = selEnd < doc.length ? doc[selEnd] : "";
    let snippet;
    let marker = ":";
    if (w === "background-image") { snippet = w + ':url("");'; marker = '"'; }
    else if (next === ":") snippet = w;
    else if (next === ";") snippet = w + ":";
    else snippet = w + ":;";
    const offset = next === ":" ? snippet.length : snippet.indexOf(marker);
    return { from, to, insert: snippet, caret: from + offset + 1, again: false };
  }
  if (anchor === "img/") {
    let w = word;
    const before = doc.slice(0, from);
    const last = before.lastIndexOf("img/");
    if (last >= 0) {
      const n = from - (last + 4);
      if (n >= 0 && n < w.length) w = w.slice(n);
      // A name offered with its folder right after the typed folder.
      if (n === 0 && w.startsWith("img/")) w = w.slice(4);
    }
    w = safeEscape(w);
    return { from, to, insert: w, caret: from + w.length, again: false };
  }
  return { from, to, insert: word, caret: from, again: false };
}

// The program's percent escaping of file names (as stored asset paths are
// written): a name that already holds one of the escapes stays as it is.
const ESCAPES = ["%25", "%20", "%21", "%22", "%23", "%24", "%26", "%27", "%28", "%29", "%2A", "%2B", "%3F",
  "%3C", "%3E"];
const STEPS = [["%", "%25"], [" ", "%20"], ["Mobile%20Documents", "Mobile Documents"], ["!", "%21"],
  ['"', "%22"], ["#", "%23"], ["$", "%24"], ["&", "%26"], ["'", "%27"], ["(", "%28"], [")", "%29"],
  ["*", "%2A"], ["+", "%2B"], ["?", "%3F"], [">", "%3E"], ["<", "%3C"]];
export function safeEscape(text) {
  if (ESCAPES.some((e) => text.includes(e))) return text;
  let out = text;
  for (const [from, to] of STEPS) out = out.split(from).join(to);
  return out;
}
