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
     * document of its own (nothing loads, nothing runs), then made inert
     * before it is moved into the page:
     *   on... handler attributes are kept as zunds-on... (the export gives
     *   them back), so they never run next to the native message handlers;
     *   <script> elements get a type no browser runs, their own type kept in
     *   data-zunds-script;
     *   javascript: addresses move into zunds-jsurl-<attribute>.
     * The stored form (storedCopy) gives scripts and addresses back.
     * `where`: "replace" (the target's content), "append", "prepend",
     * "before" or "after" the target. Answers the inserted nodes. */
    var SCRIPT_URL = /^[\s\u0000-\u001f]*javascript:/i;
    var URL_ATTRIBUTES = ['href', 'src', 'action', 'formaction', 'xlink:href', 'data', 'poster', 'background'];
    var INERT_SCRIPT_TYPE = 'text/zunds-inert';

    function neutralise(holder) {
        holder.querySelectorAll('*').forEach(function (element) {
            // Most elements hold no such address: one look at the names.
            var names = element.getAttributeNames();
            var found = false;
            for (var i = 0; i < names.length && !found; ++i)
                found = names[i].indexOf('zunds-jsurl-') === 0;
            if (!found)
                return;
            Array.prototype.slice.call(element.attributes).forEach(function (attribute) {
                var name = attribute.name.toLowerCase();
                if (name.length > 2 && name.indexOf('on') === 0) {
                    if (!element.hasAttribute('zunds-' + name))
                        element.setAttribute('zunds-' + name, attribute.value);
                    element.removeAttribute(attribute.name);
                } else if (URL_ATTRIBUTES.indexOf(name) >= 0 && SCRIPT_URL.test(attribute.value)) {
                    element.setAttribute('zunds-jsurl-' + name.replace(':', '-'), attribute.value);
                    element.removeAttribute(attribute.name);
                }
            });
            if (element.tagName.toLowerCase() === 'script' && !element.hasAttribute('data-zunds-script')) {
                element.setAttribute('data-zunds-script', element.getAttribute('type') || '');
                element.setAttribute('type', INERT_SCRIPT_TYPE);
            }
        });
    }

    function restoreNeutralised(holder) {
        holder.querySelectorAll('script[data-zunds-script]').forEach(function (script) {
            var type = script.getAttribute('data-zunds-script');
            if (type)
                script.setAttribute('type', type);
            else
                script.removeAttribute('type');
            script.removeAttribute('data-zunds-script');
        });
        holder.querySelectorAll('*').forEach(function (element) {
            // Most elements hold no such address: one look at the names.
            var names = element.getAttributeNames();
            var found = false;
            for (var i = 0; i < names.length && !found; ++i)
                found = names[i].indexOf('zunds-jsurl-') === 0;
            if (!found)
                return;
            Array.prototype.slice.call(element.attributes).forEach(function (attribute) {
                if (attribute.name.indexOf('zunds-jsurl-') !== 0)
                    return;
                var name = attribute.name.slice('zunds-jsurl-'.length);
                if (name === 'xlink-href')
                    name = 'xlink:href';
                element.setAttribute(name, attribute.value);
                element.removeAttribute(attribute.name);
            });
        });
    }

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
