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

    /* #doc-root's markup as the project file stores it. The copy is made in a
     * document of its own, which loads and runs nothing. */
    global.getStoredDocHTML = function () {
        var root = document.getElementById('doc-root');
        if (!root)
            return '';
        var inert = document.implementation.createHTMLDocument('');
        var copy = inert.importNode(root, true);
        runtimeAttributes.forEach(function (name) {
            copy.querySelectorAll('[' + name + ']').forEach(function (element) {
                element.removeAttribute(name);
            });
        });
        runtimeClasses.forEach(function (name) {
            copy.querySelectorAll('.' + CSS.escape(name)).forEach(function (element) {
                element.classList.remove(name);
                if (!element.classList.length)
                    element.removeAttribute('class');
            });
        });
        return copy.innerHTML;
    };

    /* The page the canvas shows. */
    global.getShownPageID = function () {
        return String(Zunds.activePageID || '');
    };
})(window);
