/* The component builder's code preview: the component's core style sheet
 * and its markup, made inert before it is shown (no script runs, no frame
 * loads, no handler fires). `$` is the small selector helper the page
 * offers: $(selector).html(text) sets the text of a style element or the
 * inert markup of any other element. */
(function (global) {
    'use strict';

    function setInert(element, markup) {
        while (element.firstChild)
            element.removeChild(element.firstChild);
        if (!global.ZundsInert)
            return;
        var holder = document.implementation.createHTMLDocument('').createElement('div');
        holder.innerHTML = markup;
        global.ZundsInert.neutralise(holder);
        Array.prototype.slice.call(holder.childNodes).forEach(function (node) {
            element.appendChild(document.adoptNode(node));
        });
    }

    function Selection(elements) { this.elements = elements; }
    Selection.prototype.html = function (text) {
        this.elements.forEach(function (element) {
            if (element.tagName === 'STYLE')
                element.textContent = String(text);
            else
                setInert(element, String(text));
        });
        return this;
    };

    global.$ = function (selector) {
        return new Selection(Array.prototype.slice.call(document.querySelectorAll(selector)));
    };
    global.zundsFeskPreview = function (css, markup) {
        global.$('#feskCSS').html(css);
        global.$('customfesk').html(markup);
        return document.querySelector('customfesk').innerHTML.length;
    };
})(window);
