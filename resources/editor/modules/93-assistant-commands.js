/* The assistant window's commands on the canvas: duplicate, exclude, quick
 * inserts of core components, the column width, and the selected element's
 * text read and written for generated content.
 *
 * Generated text comes from a chat service: it is always written as text
 * (line breaks as <br>), never parsed as markup; a code widget's code goes
 * in through the inert insert path like any other markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function selected() {
        return Zunds.panel ? Zunds.panel.target() : null;
    }

    /* Duplicates the selection, as the Fesk menu does. */
    global.TDUPO = function () {
        global.duplicateAction();
    };

    /* Excludes the selection from the export (or takes it back), as the
     * context menu's item does. */
    global.exludeItemFromExport = function () {
        global.toggleExcludeFromExport();
    };

    /* A core component by its group and item code ("1,3"), after (1) or
     * before (0) the selection. */
    global.quickInsertFesk = function (type, code, markup, position, unused) {
        var where = parseInt(position, 10) === 0 ? 0 : 1;
        var selection = selected();
        global.addFeskToPage(text(type) === 'custom' ? 'custom' : 'core', text(type) === 'custom' ? text(markup)
            : text(code), '', where, 0, selection ? $(selection) : $());
    };

    /* The selected column's width at the breakpoint shown, as the column
     * panel sets it. */
    global.jumpToColumnValue = function (kind, value) {
        if (text(kind) === 'col')
            global.setColumnWidth(value);
    };

    /* Writes a generated answer into the selected element: kind 0 its text,
     * kind 1 a code widget's code. */
    global.setContentWithAI = function (kind, value) {
        var element = selected();
        if (!element)
            return;
        var content = text(value);
        if (parseInt(kind, 10) === 1) {
            // A widget's code sits in its codewidget child when it has one.
            Zunds.insertInert(content, element.querySelector('codewidget') || element, 'replace');
        } else {
            while (element.firstChild)
                element.removeChild(element.firstChild);
            content.split(/\r\n|\r|\n/).forEach(function (line, index) {
                if (index > 0)
                    element.appendChild(document.createElement('br'));
                if (line)
                    element.appendChild(document.createTextNode(line));
            });
        }
        Zunds.panel.edited(element, 'AI Content');
    };

    /* The selected element's text, for an Edit request. */
    global.getElementContentAI = function () {
        var element = selected();
        Zunds.post('objContent', element ? text(element.innerText !== undefined ? element.innerText
            : element.textContent) : '');
    };
})(window);
