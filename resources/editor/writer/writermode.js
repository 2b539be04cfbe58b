/* The writer page: one element's text in a quiet editor. The native writer
 * view calls setContent(html, tagName) and exitWriterMode(); the page posts
 * "debug", "change", "executeMainCanvasJS", "alert" and "close". */
(function (global) {
    'use strict';

    var content = document.getElementById('writer-content');
    var tagLabel = document.getElementById('writer-tag');

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    }

    /* The element's markup is made inert here as on the canvas (handlers,
     * scripts, frames and the like, inertmarkup.js), so nothing of it runs
     * in this page; what goes back is the markup as the element stores it. */
    function storedMarkup() {
        var copy = document.createElement('template');
        copy.content.appendChild(content.cloneNode(true));
        var root = copy.content.firstChild;
        global.ZundsInert.restore(root);
        return root.innerHTML;
    }

    global.setContent = function (html, tagName) {
        var template = document.createElement('template');
        template.innerHTML = String(html === undefined || html === null ? '' : html);
        global.ZundsInert.neutralise(template.content);
        content.replaceChildren(template.content);
        var tag = String(tagName || '').toLowerCase();
        tagLabel.textContent = tag;
        content.classList.toggle('heading', /^h[1-6]$/.test(tag));
        content.focus();
    };

    global.exitWriterMode = function () {
        content.blur();
        // What was typed last becomes its undo step now.
        post('executeMainCanvasJS', 'flushUndoState();');
    };

    content.addEventListener('input', function () {
        post('change', storedMarkup());
    });

    // Links are text here: never followed.
    document.addEventListener('click', function (event) {
        if (event.target.closest && event.target.closest('a'))
            event.preventDefault();
    }, true);

    document.addEventListener('keydown', function (event) {
        if (event.key === 'Escape') {
            event.preventDefault();
            post('close', '');
        }
    });

    global.addEventListener('error', function (event) {
        post('debug', String(event.message || 'error'));
    });
})(window);
