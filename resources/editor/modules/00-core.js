/* Core of the editor page: the message helper, page globals the native side
 * sets, and the calls that start the page. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds = global.Zunds || {};

    /* Posts one script message to the native side. */
    Zunds.post = function (name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    };

    /* Page globals written by native scripts. */
    global.zundsSupportPath = '';
    global.hasWritingToolsEnabled = 0;
    global.excludeWarning = 'This item is excluded from export.';
    global.textEditTooltipSplit = 'Split at selection';
    global.textEditTooltipSpan = 'Wrap in span';
    global.textEditTooltipLink = 'Wrap in link';
    global.textEditTooltipWritingTools = 'Writing Tools';
    global.zundsOffline = false;

    /* The support folder the page may read project-wide files from. */
    global.IAPI = function (supportPath) {
        global.zundsSupportPath = String(supportPath || '');
        document.documentElement.setAttribute('data-zunds-ready', '1');
    };

    /* Online features (web fonts, store) are switched off. */
    global.DOLF = function () {
        global.zundsOffline = true;
        $('#doc-root').addClass('offline-mode');
    };

    /* Marks the open project as changed. */
    Zunds.changed = function () {
        Zunds.post('document', 'change');
    };
})(window);
