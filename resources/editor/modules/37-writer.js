/* Writer mode: the text of the selected element is edited in the writer
 * view's own page; every change there comes back through
 * writerModeUpdateContent(html), and a pause in the typing makes one undo
 * step of it. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    global.writerModeUpdateContent = function (html) {
        var element = global.TIO && $(global.TIO)[0];
        if (!element || !document.body.contains(element) || Zunds.actions.isStructural(element))
            return;
        Zunds.undo.typed();
        Zunds.insertInert(html, element);
        Zunds.layers.assignLayerIDs();
        Zunds.selection.refreshBox();
        Zunds.changed();
    };
})(window);
