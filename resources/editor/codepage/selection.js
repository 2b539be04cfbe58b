/* The selection: what is selected, its outlines, and its reports. */
import { byID, editableAt, idOf, post, readOnly, recordOf } from './page.js';

let selected = [];
let overlay = null;
let hoverBox = null;

// The selected elements (the program's scripts read this global).
window.zundsSelectedElements = selected;

function layer() {
    if (!overlay || !overlay.isConnected) {
        // Outside the body, so the page's own tree and indexes never see it.
        overlay = document.createElement('zunds-editor-overlay');
        overlay.className = 'zunds-editor-overlay';
        document.documentElement.appendChild(overlay);
    }
    return overlay;
}

function place(box, element) {
    const r = element.getBoundingClientRect();
    box.style.left = (r.left + window.scrollX) + 'px';
    box.style.top = (r.top + window.scrollY) + 'px';
    box.style.width = r.width + 'px';
    box.style.height = r.height + 'px';
}

export function selection() {
    return selected.filter((e) => e.isConnected);
}

// The "+" under one selected element opens the add-section (or add
// component) bar; new content goes in after the element.
function addButton(root, element) {
    const button = document.createElement('button');
    button.className = 'zunds-insert-button';
    button.type = 'button';
    button.textContent = '+';
    const r = element.getBoundingClientRect();
    button.style.left = (r.left + window.scrollX + r.width / 2 - 11) + 'px';
    button.style.top = (r.bottom + window.scrollY - 11) + 'px';
    button.addEventListener('mousedown', (event) => event.stopPropagation(), true);
    button.addEventListener('click', (event) => {
        event.stopPropagation();
        event.preventDefault();
        const at = button.getBoundingClientRect();
        post('insertBar', { action: 'open', type: window.zundsappProjectFramework === 'none' ? 'fesk' : 'zund',
            mode: 'code', startUI: 0, position: 0, left: at.left, top: at.top });
    }, true);
    root.appendChild(button);
}

export function updateSelectionOverlays() {
    const root = layer();
    for (const old of Array.from(root.querySelectorAll('.zunds-selection-box, .zunds-insert-button')))
        old.remove();
    const current = selection();
    for (const element of current) {
        const box = document.createElement('div');
        box.className = 'zunds-selection-box';
        place(box, element);
        root.appendChild(box);
    }
    if (current.length === 1 && !readOnly())
        addButton(root, current[0]);
    if (hoverBox && hoverBox.target && hoverBox.target.isConnected)
        place(hoverBox, hoverBox.target);
}

export function report() {
    post('zundsElementsSelected', selection().map(recordOf));
}

export function select(elements, tell = true) {
    selected = elements.filter((e) => e && e.isConnected);
    window.zundsSelectedElements = selected;
    updateSelectionOverlays();
    if (tell)
        report();
}

export function toggle(element) {
    const at = selected.indexOf(element);
    if (at >= 0)
        selected.splice(at, 1);
    else
        selected.push(element);
    select(selected.slice());
}

export function hover(element) {
    const root = layer();
    if (!element) {
        if (hoverBox)
            hoverBox.remove();
        hoverBox = null;
        return;
    }
    if (!hoverBox || !hoverBox.isConnected) {
        hoverBox = document.createElement('div');
        hoverBox.className = 'zunds-hover-box';
        root.appendChild(hoverBox);
    }
    hoverBox.target = element;
    place(hoverBox, element);
}

// The program's calls.
window.restoreSelection = function (ids, scroll) {
    const found = (Array.isArray(ids) ? ids : []).map(byID).filter(Boolean);
    select(found);
    if (scroll && found.length) {
        const r = found[0].getBoundingClientRect();
        if (r.bottom < 0 || r.top > window.innerHeight)
            found[0].scrollIntoView({ block: 'center', behavior: 'instant' });
    }
    post('state', { type: 'restore-selection-complete' });
};

window.zundsappSelectFirstItemOnPage = function () {
    if (readOnly())
        return;
    const first = Array.from(document.body.querySelectorAll('[data-zunds-id]'))
        .find((e) => !['script', 'style', 'meta', 'link', 'title'].includes(e.localName));
    if (first)
        select([first]);
};

window.updateSelectionOverlays = updateSelectionOverlays;

// The selection told again (the breakpoint changed, so did its values).
window.onElementsSelected = function (elements) {
    select(Array.from(elements || selected));
};

export function clickSelect(event) {
    if (readOnly())
        return;
    const target = editableAt(event.target);
    if (!target) {
        if (!event.shiftKey && !event.metaKey && !event.ctrlKey)
            select([]);
        return;
    }
    if (event.shiftKey || event.metaKey || event.ctrlKey)
        toggle(target);
    else if (selected.length !== 1 || selected[0] !== target)
        select([target]);
    else
        report();
}

export function selectedIDs() {
    return selection().map(idOf);
}

window.addEventListener('resize', updateSelectionOverlays);
