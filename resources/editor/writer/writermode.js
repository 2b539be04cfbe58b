/* The writer page: one element's text in a quiet editor. The native writer
 * view calls setContent(html, tagName) and exitWriterMode(); the page posts
 * "debug", "change", "executeMainCanvasJS", "alert" and "close". */
(function (global) {
    'use strict';

    var HANDLER_PREFIX = 'data-zunds-writer-';
    var content = document.getElementById('writer-content');
    var tagLabel = document.getElementById('writer-tag');

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    }

    /* Event-handler attributes of the element's markup are kept under another
     * name while it is edited here, so nothing of it runs in this page. */
    function eachElement(root, fn) {
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT);
        for (var node = walker.nextNode(); node; node = walker.nextNode())
            fn(node);
    }

    function renameAttributes(root, from, to) {
        eachElement(root, function (element) {
            Array.prototype.slice.call(element.attributes).forEach(function (attribute) {
                var name = attribute.name;
                if (name.indexOf(from) !== 0)
                    return;
                if (from === 'on' && name.indexOf(HANDLER_PREFIX) === 0)
                    return;
                element.removeAttribute(name);
                element.setAttribute(to + name.slice(from.length), attribute.value);
            });
        });
    }

    function storedMarkup() {
        var copy = document.createElement('template');
        copy.content.appendChild(content.cloneNode(true));
        var root = copy.content.firstChild;
        renameAttributes(root, HANDLER_PREFIX + 'on', 'on');
        return root.innerHTML;
    }

    global.setContent = function (html, tagName) {
        var template = document.createElement('template');
        template.innerHTML = String(html === undefined || html === null ? '' : html);
        renameAttributes(template.content, 'on', HANDLER_PREFIX + 'on');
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
