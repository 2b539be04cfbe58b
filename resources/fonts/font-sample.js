/* The font manager's preview: the native side sets the face, the theme and
 * the sample text (as text, never as markup). */
(function (global) {
    'use strict';

    global.debug = function (text) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers.debug)
            handlers.debug.postMessage(String(text));
    };

    /* A rule of a local font goes in as a text node of its own style element. */
    global.addFontRule = function (css) {
        var style = document.createElement('style');
        style.textContent = String(css || '');
        document.head.appendChild(style);
    };
})(window);
