/* What the project file keeps of the canvas: the style zones the stored CSS
 * goes into, and #doc-root's markup without the editor's run-time state.
 *
 * Modules that mark stored elements while the user works (a class that shows
 * a page, an attribute that makes text editable) list those marks here with
 * Zunds.storage.addRuntimeClass / addRuntimeAttribute, so the stored form
 * never carries them. Better still, keep run-time state off the stored
 * elements altogether (a style rule, an element outside #doc-root). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    /* The <style> elements that hold project CSS, by id. */
    var styleZones = [
        'swatch-vars', 'sw-style', 'global-btn-style',
        'custom-classes', 'custom-classes-tablet', 'custom-classes-mob', 'custom-classes-mob-small',
        'custom-backgrounds', 'custom-backgrounds-live', 'zunds-themes', 'zunds-translation-classes'
    ];

    var runtimeClasses = ['active-page', 'zunds-image-error', 'obj-being-drag-resized'];
    var runtimeAttributes = ['contenteditable'];

    function addOnce(list, name) {
        name = String(name || '').trim();
        if (name && list.indexOf(name) < 0)
            list.push(name);
    }

    Zunds.storage = {
        addRuntimeClass: function (name) { addOnce(runtimeClasses, name); },
        addRuntimeAttribute: function (name) { addOnce(runtimeAttributes, name.toLowerCase()); },
        runtimeClasses: function () { return runtimeClasses.slice(); },
        runtimeAttributes: function () { return runtimeAttributes.slice(); }
    };

    /* Puts CSS text into one style zone as text: never parsed as markup, so
     * nothing in stored CSS can add elements or run script. */
    global.setStyleZoneText = function (zone, css) {
        if (styleZones.indexOf(String(zone)) < 0)
            return false;
        var element = document.getElementById(String(zone));
        if (!element)
            return false;
        element.textContent = css === undefined || css === null ? '' : String(css);
        return true;
    };

    /* The one way markup enters the canvas. The markup is parsed in a
     * document of its own (nothing loads, nothing runs), then made inert by
     * the shared sanitiser (inertmarkup.js: handlers as zunds-on..., scripts
     * with a type no browser runs, frames, objects, srcdoc, script addresses
     * and the like under zunds-inert-...) before it is moved into the page.
     * The stored form (storedCopy) gives all but the handlers back.
     * `where`: "replace" (the target's content), "append", "prepend",
     * "before" or "after" the target. Answers the inserted nodes. */
    function neutralise(holder) {
        global.ZundsInert.neutralise(holder);
    }

    function restoreNeutralised(holder) {
        global.ZundsInert.restore(holder);
    }

    /* An attribute set by name (inspector fields, custom attributes, the
     * assistant) takes the same form inserted markup would: answers the
     * name it is kept under. Removing takes both forms away. */
    Zunds.setInertAttribute = function (element, name, value) {
        return global.ZundsInert.setAttribute(element, name, value);
    };
    Zunds.removeInertAttribute = function (element, name) {
        global.ZundsInert.removeAttribute(element, name);
    };
    Zunds.inertAttributeValue = function (element, name) {
        return global.ZundsInert.getAttribute(element, name);
    };

    Zunds.insertInert = function (markup, target, where) {
        var inert = document.implementation.createHTMLDocument('');
        var holder = inert.createElement('div');
        holder.innerHTML = markup === undefined || markup === null ? '' : String(markup);
        neutralise(holder);
        var nodes = Array.prototype.slice.call(holder.childNodes).map(function (node) {
            return document.adoptNode(node);
        });
        if (!target)
            return nodes;
        switch (where) {
        case 'append':
            nodes.forEach(function (node) { target.appendChild(node); });
            break;
        case 'prepend':
            for (var i = nodes.length - 1; i >= 0; --i)
                target.insertBefore(nodes[i], target.firstChild);
            break;
        case 'before':
            nodes.forEach(function (node) { target.parentNode.insertBefore(node, target); });
            break;
        case 'after':
            var next = target.nextSibling;
            nodes.forEach(function (node) { target.parentNode.insertBefore(node, next); });
            break;
        default:
            while (target.firstChild)
                target.removeChild(target.firstChild);
            nodes.forEach(function (node) { target.appendChild(node); });
        }
        return nodes;
    };

    /* A copy of `node` as the project file stores it, in a document of its
     * own that loads and runs nothing: the editor's run-time marks removed
     * and what the insert path neutralised put back. */
    function storedCopy(node) {
        var inert = document.implementation.createHTMLDocument('');
        var copy = inert.importNode(node, true);
        var holder = inert.createElement('div');
        holder.appendChild(copy);
        runtimeAttributes.forEach(function (name) {
            holder.querySelectorAll('[' + name + ']').forEach(function (element) {
                element.removeAttribute(name);
            });
        });
        runtimeClasses.forEach(function (name) {
            holder.querySelectorAll('.' + CSS.escape(name)).forEach(function (element) {
                element.classList.remove(name);
                if (!element.classList.length)
                    element.removeAttribute('class');
            });
        });
        restoreNeutralised(holder);
        return copy;
    }
    Zunds.storage.storedCopy = storedCopy;
    Zunds.storage.restoreNeutralised = restoreNeutralised;

    /* #doc-root's markup as the project file stores it. */
    global.getStoredDocHTML = function () {
        var root = document.getElementById('doc-root');
        if (!root)
            return '';
        return storedCopy(root).innerHTML;
    };

    /* The page the canvas shows. */
    global.getShownPageID = function () {
        return String(Zunds.activePageID || '');
    };
})(window);
