/* Selecting an element on the canvas: a click selects, the page posts the
 * selection, and an outline drawn outside #doc-root marks it (so the saved
 * markup never carries editor marks). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var selected = null;

    function typeOf(element) {
        var tag = element.tagName.toLowerCase();
        var $el = $(element);
        if ($el.hasClass('zund'))
            return 'Zund';
        if (/^h[1-6]$/.test(tag))
            return 'Heading';
        if (tag === 'p')
            return 'Text';
        if (tag === 'img')
            return 'Image';
        if (tag === 'a')
            return $el.hasClass('btn') ? 'Button' : 'Link';
        if (tag === 'button')
            return 'Button';
        if (tag === 'ul' || tag === 'ol')
            return 'List';
        if ($el.hasClass('container') || $el.hasClass('container-fluid'))
            return 'Container';
        if ($el.hasClass('row'))
            return 'Row';
        if (/(^| )col(-|$| )/.test(element.className))
            return 'Column';
        return tag.charAt(0).toUpperCase() + tag.slice(1);
    }

    /* Modules add fields to a selection's description with
     * Zunds.selectionDescribers.push(function (element, description) {...}). */
    Zunds.selectionDescribers = Zunds.selectionDescribers || [];

    function describe(element) {
        var description = describeBase(element);
        Zunds.selectionDescribers.forEach(function (add) {
            try {
                add(element, description);
            } catch (error) {
                Zunds.debug('describe: ' + error);
            }
        });
        return description;
    }

    function describeBase(element) {
        var $el = $(element);
        var zund = $el.closest('.zund');
        return {
            type: typeOf(element),
            tagName: element.tagName.toLowerCase(),
            elementID: $el.attr('data-zundsapp-layer-id') || '',
            zundID: zund.attr('data-zundsapp-layer-id') || '',
            id: element.id || '',
            classes: (element.getAttribute('class') || '').trim(),
            text: ($el.text() || '').trim().slice(0, 500),
            pageID: Zunds.activePageID
        };
    }

    Zunds.selection = {
        element: function () { return selected; },
        refreshBox: function () {
            var box = $('#zunds-selection-box');
            if (!selected || !document.body.contains(selected)) {
                box.attr('hidden', true);
                return;
            }
            var r = selected.getBoundingClientRect();
            box.css({
                top: (r.top + global.scrollY) + 'px',
                left: (r.left + global.scrollX) + 'px',
                width: r.width + 'px',
                height: r.height + 'px'
            }).removeAttr('hidden');
        },
        clear: function () {
            selected = null;
            Zunds.setSelectionGlobals(null);
            $('#zunds-selection-box').attr('hidden', true);
        },
        select: function (element) {
            selected = element;
            Zunds.setSelectionGlobals(element);
            Zunds.selection.refreshBox();
            Zunds.post('objectData', JSON.stringify(describe(element)));
        }
    };

    $(document).on('click', '#doc-root', function (event) {
        var target = event.target;
        if (target === this || !this.contains(target))
            return;
        // Links on the canvas are content being edited, never followed.
        event.preventDefault();
        if (target.isContentEditable)
            return;
        Zunds.selection.select(target);
    });

    // Double-click edits the text of a text element in place.
    $(document).on('dblclick', '#doc-root h1, #doc-root h2, #doc-root h3, #doc-root h4, #doc-root h5, ' +
                   '#doc-root h6, #doc-root p, #doc-root a, #doc-root li', function (event) {
        event.preventDefault();
        var element = this;
        element.setAttribute('contenteditable', 'true');
        element.focus();
        Zunds.post('textEditMode', true);
        $(element).one('blur', function () {
            element.removeAttribute('contenteditable');
            Zunds.post('textEditMode', false);
            Zunds.layers.post();
        });
    });
    $(document).on('input', '#doc-root [contenteditable]', function () {
        Zunds.changed();
        Zunds.selection.refreshBox();
    });

    $(global).on('resize scroll', function () { Zunds.selection.refreshBox(); });

    /* Copies the selected element: the native side writes it to the pasteboard. */
    global.copyEvent = function () {
        if (!selected)
            return;
        Zunds.post('writeZundsDataToPasteBoard', JSON.stringify([{ html: selected.outerHTML }]));
    };

    /* Replaces the selected text element by a list of the given items. */
    global.processConvertSelectionToList = function (itemsHTML) {
        if (!selected || !$(selected).closest('#doc-root').length)
            return;
        var list = $('<ul></ul>').html(String(itemsHTML));
        $(selected).replaceWith(list);
        Zunds.layers.assignLayerIDs();
        Zunds.selection.select(list[0]);
        Zunds.changed();
        Zunds.layers.post();
    };
})(window);
