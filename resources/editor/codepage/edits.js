/* Edits: the page changes its own document first, then tells the program
 * with one edit record. */
import { breakpointInfix, byID, cleanOuterHTML, countedChildren, countedIndex, idOf, isNonLayer, newNodeID,
    nodesFromMarkup, parentIDOf, postEdit, readOnly, tagTree } from './page.js';
import { select, selection } from './selection.js';

// Places new elements go: after the selected element, else at the body's end.
function insertionPoint() {
    const current = selection();
    const anchor = current.length ? current[current.length - 1] : null;
    if (anchor && anchor.parentElement)
        return { parent: anchor.parentElement, before: anchor.nextSibling };
    return { parent: document.body, before: null };
}

// Inserts markup's elements where `at` says and reports one insertHTML.
export function insertMarkup(markup, at) {
    if (readOnly())
        return [];
    const elements = nodesFromMarkup(markup).filter((n) => n.nodeType === 1);
    if (!elements.length)
        return [];
    const parent = at.parent;
    for (const element of elements)
        parent.insertBefore(element, at.before);
    postEdit({ type: 'insertHTML', parentId: parent === document.body ? '' : idOf(parent),
        html: elements.map(cleanOuterHTML).join(''), index: countedIndex(elements[0]) });
    select(elements);
    return elements;
}

window.insertHTMLAtSelection = function (markup) {
    insertMarkup(markup, insertionPoint());
};

window.zundsappPasteHTML = function (markup) {
    insertMarkup(markup, insertionPoint());
};

window.deleteSelectedElements = function () {
    if (readOnly())
        return;
    const doomed = selection().filter((e) => e !== document.body);
    if (!doomed.length)
        return;
    const ids = doomed.map(idOf);
    for (const element of doomed)
        element.remove();
    postEdit({ type: 'delete', ids: ids });
    select([]);
};

window.duplicateSelectedElements = function () {
    if (readOnly())
        return;
    const copies = [];
    const operations = [];
    for (const element of selection()) {
        const copy = element.cloneNode(true);
        tagTree(copy);
        element.parentNode.insertBefore(copy, element.nextSibling);
        copies.push(copy);
        operations.push({ parentId: parentIDOf(copy), html: cleanOuterHTML(copy), index: countedIndex(copy) });
    }
    if (!operations.length)
        return;
    postEdit({ type: 'insertHTMLBatch', operations: operations });
    select(copies);
};

// One place up or down among the siblings that count.
window.nudgeSelectedElements = function (direction) {
    if (readOnly())
        return;
    const element = selection()[0];
    if (!element || !element.parentElement)
        return;
    const siblings = countedChildren(element.parentElement);
    const at = siblings.indexOf(element);
    const to = direction === 'up' ? at - 1 : at + 1;
    if (at < 0 || to < 0 || to >= siblings.length)
        return;
    const other = siblings[to];
    element.parentElement.insertBefore(element, direction === 'up' ? other : other.nextSibling);
    postEdit({ type: 'move', id: idOf(element), parentId: parentIDOf(element), index: countedIndex(element) });
    select([element]);
};

export function moveElement(element, parent, before) {
    parent.insertBefore(element, before);
    postEdit({ type: 'move', id: idOf(element), parentId: parent === document.body ? '' : idOf(parent),
        index: countedIndex(element) });
}

// --- attributes and classes ---

function reportClasses(elements) {
    if (!elements.length)
        return;
    postEdit({ type: 'renameClassBatch', items: elements.map((e) => ({ id: idOf(e), className: e.getAttribute('class') || '' })) });
}

window.zundsappToggleAttrsOnSelection = function (list, reselect) {
    if (readOnly())
        return;
    const items = [];
    for (const element of selection()) {
        for (const entry of Array.isArray(list) ? list : []) {
            const name = String(entry && entry.name || '');
            if (!name || name === 'data-zunds-id')
                continue;
            const value = entry.value === undefined || entry.value === null ? '' : String(entry.value);
            try {
                if (entry.remove || value === '')
                    element.removeAttribute(name);
                else
                    element.setAttribute(name, value);
            } catch (e) {
                continue; // not a name an attribute can have
            }
            items.push({ id: idOf(element), name: name, value: entry.remove ? '' : value });
        }
    }
    if (items.length)
        postEdit({ type: 'setAttributesBatch', items: items });
    if (reselect)
        select(selection());
};

window.zundsappUpdateAttrOnSelection = function (oldName, newName, value) {
    if (readOnly())
        return;
    const items = [];
    for (const element of selection()) {
        try {
            if (oldName && oldName !== newName) {
                element.removeAttribute(oldName);
                items.push({ id: idOf(element), name: oldName, value: '' });
            }
            element.setAttribute(newName, String(value));
            items.push({ id: idOf(element), name: newName, value: String(value) });
        } catch (e) {
            /* not a name an attribute can have */
        }
    }
    if (items.length)
        postEdit({ type: 'setAttributesBatch', items: items });
    select(selection());
};

window.updateClassOnSelection = function (names, add) {
    if (readOnly())
        return;
    const list = String(names || '').split(/\s+/).filter(Boolean);
    const elements = selection();
    for (const element of elements)
        for (const name of list)
            element.classList.toggle(name, !!add);
    reportClasses(elements);
    select(elements);
};

window.renameClassEverywhere = function (oldName, newName) {
    const changed = [];
    for (const element of document.body.querySelectorAll('[data-zunds-id]')) {
        if (!element.classList.contains(oldName))
            continue;
        element.classList.replace(oldName, newName);
        changed.push(element);
    }
    reportClasses(changed);
};

function replaceClasses(element, pattern, replacement) {
    for (const name of Array.from(element.classList))
        if (pattern.test(name))
            element.classList.remove(name);
    if (replacement)
        element.classList.add(replacement);
}

window.zundsappSetObjectVisibility = function (lg, md, sm, xs) {
    const states = [xs, sm, md, lg].map((v) => Number(v) === 1 || v === true);
    const elements = selection();
    for (const element of elements) {
        replaceClasses(element, /^d(-sm|-md|-lg)?-(none|block)$/, '');
        const infixes = ['', '-sm', '-md', '-lg'];
        let shown = true;
        states.forEach((state, i) => {
            if (state !== shown || (i === 0 && !state)) {
                element.classList.add('d' + infixes[i] + (state ? '-block' : '-none'));
                shown = state;
            }
        });
    }
    reportClasses(elements);
    select(elements);
};

window.zundsappSetElementSpacing = function (prefix, side, value, unused, linked) {
    const infix = breakpointInfix();
    const sides = [String(side)];
    if (Number(linked) === 1)
        sides.push.apply(sides, { t: ['b'], b: ['t'], s: ['e'], e: ['s'], l: ['r'], r: ['l'] }[side] || []);
    const elements = selection();
    for (const element of elements)
        for (const s of sides) {
            const pattern = new RegExp('^' + prefix + s + infix.replace('-', '\\-') + '-([0-5]|auto)$');
            replaceClasses(element, pattern, Number(value) >= 0 ? prefix + s + infix + '-' + Number(value) : '');
        }
    reportClasses(elements);
    select(elements);
};

window.zundsappSetElementSize = function (prefix, className, infix) {
    const elements = selection();
    const pattern = new RegExp('^' + prefix + String(infix || '').replace('-', '\\-') + '-(0|25|50|75|100|auto)$');
    for (const element of elements)
        replaceClasses(element, pattern, /-0$/.test(className) ? '' : className);
    reportClasses(elements);
    select(elements);
};

// --- images, icons and content the program sets ---

window.updateSelectedImageSources = function (shown, stored) {
    const items = [];
    for (const element of selection().filter((e) => e.localName === 'img')) {
        element.setAttribute('src', shown);
        items.push({ id: idOf(element), name: 'src', value: String(stored) });
    }
    if (items.length)
        postEdit({ type: 'setAttributesBatch', items: items });
    select(selection());
};

window.zundsappSetIcon = function (svg) {
    const operations = [];
    const icons = [];
    for (const element of selection()) {
        const nodes = nodesFromMarkup(svg).filter((n) => n.nodeType === 1);
        if (!nodes.length || !element.parentElement)
            continue;
        element.replaceWith.apply(element, nodes);
        icons.push.apply(icons, nodes);
        operations.push({ id: idOf(element), html: nodes.map(cleanOuterHTML).join('') });
    }
    if (operations.length)
        postEdit({ type: 'replaceHTMLBatch', operations: operations });
    select(icons);
};

// The program replaced an element's content: the page shows it (no report).
window.zundsappUpdateElementInnerHTML = function (id, markup) {
    const element = byID(id);
    if (!element)
        return;
    const template = document.createElement('template');
    template.innerHTML = String(markup || '');
    element.replaceChildren(template.content);
    select(selection(), false);
};

export { isNonLayer, newNodeID };
