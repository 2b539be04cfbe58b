/* The sidebar's preview pages: the icon preview and the video preview.
 * The native side calls the functions below; values are set as attribute
 * values or as the text of a sandboxed frame, never parsed into this page. */
(function (global) {
    'use strict';

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    }

    var ourFiles = /^zunds:\/\/local\//;
    var added = {};

    /* An icon set's style sheet; only our own files are taken. */
    global.addStyleSheet = function (path) {
        var href = String(path);
        if (!ourFiles.test(href)) {
            post('debug', 'Style sheet refused: ' + href);
            return;
        }
        if (added[href])
            return;
        added[href] = true;
        var link = document.createElement('link');
        link.rel = 'stylesheet';
        link.href = href;
        document.head.appendChild(link);
    };

    /* The icon shown: its classes. */
    global.setIconGlyph = function (classes) {
        var icon = document.getElementById('icon-thumb');
        if (icon)
            icon.setAttribute('class', String(classes));
    };

    global.setPreviewTheme = function (theme) {
        document.body.classList.remove('dark', 'light');
        document.body.classList.add(String(theme) === 'dark' ? 'dark' : 'light');
    };

    /* The video preview: kind 0 empty, 1 a video file of ours, 2 embed code
     * (shown in a frame that may run its scripts but reaches nothing here). */
    global.setVideoPreview = function (kind, value) {
        var box = document.getElementById('vidContainer');
        if (!box)
            return;
        while (box.firstChild)
            box.removeChild(box.firstChild);
        var text = String(value === undefined || value === null ? '' : value);
        if (Number(kind) === 1 && ourFiles.test(text)) {
            var video = document.createElement('video');
            video.setAttribute('src', text);
            video.muted = true;
            video.controls = false;
            box.appendChild(video);
        } else if (Number(kind) === 2 && text) {
            var frame = document.createElement('iframe');
            frame.setAttribute('sandbox', 'allow-scripts');
            frame.setAttribute('srcdoc', text.replace(/autoplay=1/g, ''));
            box.appendChild(frame);
        }
    };

    document.addEventListener('click', function (event) {
        if (event.target && event.target.id === 'icon-thumb')
            post('selectIcon', 'select');
    });
})(window);
