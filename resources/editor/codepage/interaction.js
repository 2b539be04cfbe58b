/* The pointer and keys on the page: selecting, typing into text, dragging
 * elements, the context menu, and drops from outside. */
import { countedIndex, editableAt, idOf, isNonLayer, nodesFromMarkup, post, postEdit, readOnly } from './page.js';
import { insertMarkup, moveElement } from './edits.js';
import { clickSelect, hover, select, selection, updateSelectionOverlays } from './selection.js';

// --- typing into an element ---

const BLOCKS = ['address', 'article', 'aside', 'blockquote', 'details', 'div', 'dl', 'fieldset', 'figure',
    'footer', 'form', 'header', 'hr', 'main', 'nav', 'ol', 'pre', 'section', 'table', 'ul', 'iframe',
    'video', 'audio', 'canvas', 'svg', 'img', 'input', 'select', 'textarea', 'script', 'style'];
let editing = null;
let textTimer = 0;

function holdsOnlyText(element) {
    if (['img', 'input', 'br', 'hr', 'video', 'audio', 'iframe', 'svg', 'select', 'textarea'].includes(element.localName))
        return false;
    return !element.querySelector(BLOCKS.join(','));
}

function startTyping(element) {
    if (readOnly() || editing === element || !holdsOnlyText(element))
        return;
    stopTyping();
    editing = element;
    element.dataset.zundsBefore = element.innerHTML;
    element.setAttribute('contenteditable', 'true');
    element.setAttribute('spellcheck', 'false');
    element.focus();
    post('zundsEditorState', { type: 'editingText', active: true });
}

export function stopTyping() {
    const element = editing;
    if (!element)
        return;
    editing = null;
    clearTimeout(textTimer);
    element.removeAttribute('contenteditable');
    element.removeAttribute('spellcheck');
    const before = element.dataset.zundsBefore;
    delete element.dataset.zundsBefore;
    post('zundsEditorState', { type: 'editingText', active: false });
    if (!element.isConnected || element.innerHTML === before)
        return;
    if (element.children.length)
        postEdit({ type: 'setHTML', id: idOf(element), html: element.innerHTML });
    else
        postEdit({ type: 'setText', id: idOf(element), text: element.textContent });
    select([element]);
}

function typed() {
    if (!editing)
        return;
    clearTimeout(textTimer);
    const element = editing;
    textTimer = setTimeout(() => postEdit({ type: 'textChanged', id: idOf(element), html: element.innerHTML }), 300);
    updateSelectionOverlays();
}

// --- dragging elements on the page, and out of it ---

let press = null;
let dragging = null;
let marker = null;

function markerAt(target, after) {
    if (!marker || !marker.isConnected) {
        marker = document.createElement('div');
        marker.className = 'zunds-drop-marker';
        (document.querySelector('zunds-editor-overlay') || document.documentElement).appendChild(marker);
    }
    const r = target.getBoundingClientRect();
    marker.style.left = (r.left + window.scrollX) + 'px';
    marker.style.width = r.width + 'px';
    marker.style.top = ((after ? r.bottom : r.top) + window.scrollY - 1) + 'px';
}

function clearMarker() {
    if (marker)
        marker.remove();
    marker = null;
}

// Where a drop at a point lands: before or after the element under it.
function dropPlace(x, y, moving) {
    let target = editableAt(document.elementFromPoint(x, y));
    while (target && moving && (moving === target || moving.contains(target)))
        target = null;
    if (!target || isNonLayer(target))
        return null;
    const r = target.getBoundingClientRect();
    const after = y > r.top + r.height / 2;
    return { target: target, after: after, parent: target.parentElement, before: after ? target.nextSibling : target };
}

function pointerDown(event) {
    if (event.button !== 0 || readOnly())
        return;
    const target = editableAt(event.target);
    if (editing && target === editing)
        return;
    press = target && selection().includes(target) ? { element: target, x: event.clientX, y: event.clientY } : null;
}

function pointerMove(event) {
    if (editing)
        return;
    if (press && !dragging && Math.abs(event.clientX - press.x) + Math.abs(event.clientY - press.y) > 6) {
        dragging = press.element;
        document.documentElement.classList.add('zunds-dragging');
    }
    if (dragging) {
        const place = dropPlace(event.clientX, event.clientY, dragging);
        if (place)
            markerAt(place.target, place.after);
        else
            clearMarker();
        event.preventDefault();
        return;
    }
    hover(editableAt(event.target));
}

function pointerUp(event) {
    const element = dragging;
    press = null;
    dragging = null;
    document.documentElement.classList.remove('zunds-dragging');
    clearMarker();
    if (!element)
        return;
    const place = dropPlace(event.clientX, event.clientY, element);
    if (place && place.before !== element && place.before !== element.nextSibling) {
        moveElement(element, place.parent, place.before);
        select([element]);
    }
}

function pointerLeftPage() {
    if (!dragging) {
        hover(null);
        return;
    }
    // Out of the view: the program carries on with a drag of its own.
    dragging = null;
    press = null;
    document.documentElement.classList.remove('zunds-dragging');
    clearMarker();
    post('dragWebElement', { type: 'leave' });
}

// --- drops from outside (files, icons) ---

let externalPlace = null;

window.zundsappUpdateExternalDragMarker = function (x, y) {
    externalPlace = dropPlace(x, y, null);
    if (externalPlace)
        markerAt(externalPlace.target, externalPlace.after);
    else
        clearMarker();
};

window.zundsappClearExternalDragMarker = function () {
    clearMarker();
};

window.zundsappDropHTML = function (markup) {
    const place = externalPlace || (selection().length
        ? { parent: selection()[0].parentElement, before: selection()[0].nextSibling }
        : { parent: document.body, before: null });
    externalPlace = null;
    clearMarker();
    insertMarkup(markup, place);
};

// --- wiring ---

export function start() {
    document.addEventListener('mousedown', pointerDown, true);
    document.addEventListener('mousemove', pointerMove, true);
    document.addEventListener('mouseup', pointerUp, true);
    document.documentElement.addEventListener('mouseleave', pointerLeftPage);
    document.addEventListener('click', (event) => {
        if (editing && editing.contains(event.target))
            return;
        // The editor's own buttons (outside the body) act for themselves.
        if (event.target.closest && event.target.closest('zunds-editor-overlay'))
            return;
        // Links, buttons and forms do not act in the editor.
        event.preventDefault();
        event.stopPropagation();
        if (editing)
            stopTyping();
        clickSelect(event);
    }, true);
    document.addEventListener('dblclick', (event) => {
        const target = editableAt(event.target);
        if (!target)
            return;
        event.preventDefault();
        // A picture opens the asset manager on it, an icon the icon manager.
        if (target.localName === 'img') {
            post('zundsWindows', { window: 'asset', open: true, path: target.getAttribute('src') || '' });
            return;
        }
        const icon = target.closest('[data-icon-id]');
        if (icon && (icon.localName === 'zundsicon' || icon.localName === 'svg')) {
            post('zundsWindows', { window: 'icon', open: true, iconID: icon.getAttribute('data-icon-id') });
            return;
        }
        startTyping(target);
    }, true);
    document.addEventListener('submit', (event) => event.preventDefault(), true);
    document.addEventListener('input', typed, true);
    document.addEventListener('keydown', (event) => {
        if (editing && (event.key === 'Escape' || (event.key === 'Enter' && !event.shiftKey
            && /^h[1-6]$|^(button|a|label|li)$/.test(editing.localName)))) {
            event.preventDefault();
            stopTyping();
        }
    }, true);
    document.addEventListener('focusout', (event) => {
        if (editing && event.target === editing)
            stopTyping();
    }, true);
    document.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        const target = editableAt(event.target);
        if (target && !selection().includes(target) && !readOnly())
            select([target]);
        post('zundsContextMenu', { id: idOf(target), tag: target ? target.localName : '' });
    }, true);
    let scrollPending = false;
    window.addEventListener('scroll', () => {
        updateSelectionOverlays();
        if (scrollPending)
            return;
        scrollPending = true;
        requestAnimationFrame(() => {
            scrollPending = false;
            post('zundsScrollEvent', { x: window.scrollX, y: window.scrollY });
        });
    }, { passive: true });
}

export { countedIndex, nodesFromMarkup };
