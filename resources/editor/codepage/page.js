/* What every part of the code-page editor shares: posting to the program,
 * node ids, the elements that can be edited, and their records. */

export const NODE_ID = 'data-zunds-id';
const NON_LAYER = ['html', 'head', 'meta', 'link', 'style', 'script', 'title'];
const EDITOR_ATTRIBUTES = ['data-zunds-id', 'data-zunds-selection', 'data-zunds-hover', 'data-zunds-locked',
    'data-zunds-type'];
// Attributes the editor puts on an element while the user types in it.
const EDITING_ATTRIBUTES = ['contenteditable', 'spellcheck'];

export function post(name, body) {
    const handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers[name])
        handlers[name].postMessage(body);
}

export function readOnly() {
    return window.zundsappReadOnly === true;
}

export function idOf(element) {
    return element && element.getAttribute ? element.getAttribute(NODE_ID) || '' : '';
}

export function byID(id) {
    if (!id)
        return null;
    return document.querySelector('[' + NODE_ID + '="' + CSS.escape(String(id)) + '"]');
}

export function newNodeID() {
    return 'node-' + crypto.randomUUID().toLowerCase();
}

export function isNonLayer(element) {
    return NON_LAYER.indexOf(element.localName) >= 0;
}

// The editable element at or around a node: the nearest one with an id
// inside the body.
export function editableAt(node) {
    let element = node && node.nodeType === 1 ? node : node && node.parentElement;
    while (element && element !== document.body && element !== document.documentElement) {
        if (element.hasAttribute(NODE_ID) && document.body.contains(element))
            return element;
        element = element.parentElement;
    }
    return null;
}

// The element's place among its parent's children that count (elements
// with an id, not html, head, meta, link, style, script or title).
export function countedIndex(element) {
    let index = 0;
    for (let child = element.parentElement.firstElementChild; child; child = child.nextElementSibling) {
        if (child === element)
            return index;
        if (child.hasAttribute(NODE_ID) && !isNonLayer(child))
            index++;
    }
    return index;
}

export function countedChildren(parent) {
    return Array.from(parent.children).filter((c) => c.hasAttribute(NODE_ID) && !isNonLayer(c));
}

export function parentIDOf(element) {
    const parent = element.parentElement;
    return parent === document.body ? '' : idOf(parent);
}

// Every element of the markup gets a node id of its own (the program keeps
// the ids it is sent).
export function tagTree(root) {
    const all = root.nodeType === 1 ? [root].concat(Array.from(root.querySelectorAll('*')))
        : Array.from(root.querySelectorAll('*'));
    for (const element of all) {
        if (['html', 'head', 'body', 'script', 'style', 'meta', 'link'].indexOf(element.localName) >= 0)
            continue;
        element.setAttribute(NODE_ID, newNodeID());
    }
}

// Markup parsed in an inert document, tagged, as nodes ready to go in.
export function nodesFromMarkup(markup) {
    const template = document.createElement('template');
    template.innerHTML = String(markup || '');
    const fragment = template.content;
    tagTree(fragment);
    return Array.from(fragment.childNodes);
}

// The markup of an element as the program keeps it: without what the
// editor added while the user works.
export function cleanOuterHTML(element) {
    const copy = element.cloneNode(true);
    for (const e of [copy].concat(Array.from(copy.querySelectorAll('*'))))
        for (const name of EDITING_ATTRIBUTES)
            e.removeAttribute(name);
    return copy.outerHTML;
}

// --- classes by breakpoint ---

export function breakpointInfix() {
    const infixes = { 1: '-lg', 2: '-md', 3: '-sm', 4: '' };
    const bp = Number(window.zundsappActiveBreakpoint) || 1;
    return infixes[bp] !== undefined ? infixes[bp] : '-lg';
}

function spacingTags(element, prefix) {
    const sides = { top: 't', bottom: 'b', left: window.zundsappProjectFramework === 'bootstrap4' ? 'l' : 's',
        right: window.zundsappProjectFramework === 'bootstrap4' ? 'r' : 'e' };
    const infix = breakpointInfix();
    const out = {};
    for (const key of Object.keys(sides)) {
        const pattern = new RegExp('^' + prefix + '[' + sides[key] + (key === 'top' || key === 'bottom' ? 'y' : 'x')
            + ']?' + infix.replace('-', '\\-') + '-([0-5])$');
        out[key] = 0;
        for (const name of element.classList) {
            const m = name.match(pattern);
            if (m && (name.charAt(prefix.length) === sides[key] || name.charAt(prefix.length) === 'x'
                || name.charAt(prefix.length) === 'y'))
                out[key] = Number(m[1]) + 1;
        }
    }
    return out;
}

function sizeTag(element, prefix) {
    const steps = { '25': 1, '50': 2, '75': 3, '100': 4, 'auto': 5 };
    const infix = breakpointInfix();
    for (const name of element.classList) {
        const m = name.match(new RegExp('^' + prefix + infix.replace('-', '\\-') + '-(25|50|75|100|auto)$'));
        if (m)
            return steps[m[1]];
    }
    return 0;
}

// Whether the element shows at each breakpoint, read from Bootstrap's
// display classes (xs, sm, md, lg; each one up to the next wins).
export function visibilityOf(element) {
    const order = ['', 'sm', 'md', 'lg'];
    const shown = [true, true, true, true];
    order.forEach((bp, i) => {
        const infix = bp ? '-' + bp : '';
        let state = null;
        for (const name of element.classList) {
            if (name === 'd' + infix + '-none')
                state = false;
            else if (name.indexOf('d' + infix + '-') === 0 && name !== 'd' + infix + '-none'
                && /^d(-sm|-md|-lg|-xl|-xxl)?-(block|inline|inline-block|flex|inline-flex|grid|table)$/.test(name))
                state = true;
        }
        if (state !== null)
            for (let j = i; j < 4; j++)
                shown[j] = state;
    });
    return { xs: shown[0], sm: shown[1], md: shown[2], lg: shown[3], initial: shown.every((s) => s) };
}

// The element's note is the page's own, not the editor's.
const NOTE_ATTRIBUTE = 'data-zunds-element-note';

export function recordOf(element) {
    const attributes = {};
    for (const a of Array.from(element.attributes)) {
        if (a.name === 'id' || a.name === 'class' || EDITOR_ATTRIBUTES.indexOf(a.name) >= 0
            || EDITING_ATTRIBUTES.indexOf(a.name) >= 0
            || (a.name.indexOf('data-zunds-') === 0 && a.name !== NOTE_ATTRIBUTE))
            continue;
        attributes[a.name] = a.value;
    }
    const rect = element.getBoundingClientRect();
    return {
        zundsId: idOf(element),
        tag: element.localName,
        id: element.getAttribute('id') || '',
        classes: (element.getAttribute('class') || '').split(/\s+/).filter(Boolean).join(' '),
        attributes: attributes,
        text: (element.textContent || '').slice(0, 2000),
        path: element.localName === 'img' ? element.getAttribute('src') || '' : '',
        visibility: visibilityOf(element),
        margin: spacingTags(element, 'm'),
        padding: spacingTags(element, 'p'),
        size: { width: sizeTag(element, 'w'), height: sizeTag(element, 'h'), pixelWidth: rect.width,
            pixelHeight: rect.height },
    };
}

export function postEdit(edit) {
    post('zundsEditor', edit);
}
