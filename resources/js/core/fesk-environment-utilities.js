/* The environment a custom component's editing page runs in, handed to it
 * when it has loaded in the program's component view. The page has already
 * received the globals zundsAppVersion, activeBreakpoint, activeFramework,
 * twitterUsername, facebookUsername, stripeUserID, paddleUserID,
 * ecwidStoreID and inGlobalArea; its own init(version, framework) is called
 * right after this script. ZundsAPI posts the messages the program answers. */
(function (global) {
    'use strict';

    if (global.ZundsAPI)
        return;

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body === undefined ? null : body);
    }

    function json(value) {
        return typeof value === 'string' ? value : JSON.stringify(value);
    }

    var names = ['debug', 'sync', 'setUIVal', 'setUIState', 'setUIEditable', 'setUIHidden', 'popUIMenu',
                 'pageSuffix', 'resource', 'projectResource', 'alert', 'callbackAlert', 'notification',
                 'copyToPasteboard', 'breakpoint', 'extensionManager', 'openURL', 'reset',
                 'storeCustomFeskTemplateVal', 'magic'];
    var api = { post: post, messageNames: names.slice() };
    names.forEach(function (name) {
        api[name] = function (body) { post(name, body); };
    });

    /* The canvas takes the component's edited markup. */
    api.sync = function () { post('sync', 'changes'); };
    /* Structured bodies go as JSON text. */
    ['setUIVal', 'setUIState', 'setUIEditable', 'setUIHidden', 'popUIMenu', 'resource', 'projectResource',
     'notification', 'storeCustomFeskTemplateVal'].forEach(function (name) {
        api[name] = function (body) { post(name, json(body)); };
    });
    /* A yes/no question: the program calls callbackName(1) or callbackName(0). */
    api.confirm = function (message, callbackName) {
        post('callbackAlert', JSON.stringify({ message: String(message), 'function': String(callbackName) }));
    };

    global.ZundsAPI = api;
})(window);
