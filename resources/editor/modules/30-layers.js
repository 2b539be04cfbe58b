/* The layer description of the active page that the native layer tree is
 * built from: one JSON object per section, joined by "/**\/". */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var nextLayerID = 1;

    function flag(value) { return value ? '1' : '0'; }

    /* Every element of the canvas gets a stable layer identifier. */
    Zunds.layers = {
        assignLayerIDs: function () {
            $('#doc-root [data-zundsapp-layer-id]').each(function () {
                var n = parseInt(this.getAttribute('data-zundsapp-layer-id').replace(/^\D+/, ''), 10);
                if (n >= nextLayerID)
                    nextLayerID = n + 1;
            });
            $('#doc-root .page *, #doc-root #pc-nav *, #doc-root #pc-footer *').each(function () {
                if (!this.hasAttribute('data-zundsapp-layer-id'))
                    this.setAttribute('data-zundsapp-layer-id', 'l' + nextLayerID++);
            });
        },
        describe: describe,
        post: function () { global.populateLayerTree(); }
    };

    function describe(element, zundID, isGlobal, index, siblings, parentStored) {
        var $el = $(element);
        var isZund = $el.hasClass('zund');
        var layerID = element.getAttribute('data-zundsapp-layer-id') || '';
        var kids = $el.children().toArray();
        var layer = {
            type: isZund ? 'Zund' : element.tagName.charAt(0) + element.tagName.slice(1).toLowerCase(),
            tag: isZund ? 'Zund' : element.tagName.toLowerCase(),
            zundID: isZund ? layerID : zundID,
            feskID: element.id || '',
            elementID: layerID,
            customClasses: (element.getAttribute('class') || '').trim(),
            isGlobal: flag(isGlobal),
            parentStored: flag(parentStored),
            childIndex: String(index),
            isLocked: flag($el.attr('data-locked') === '1'),
            isHidden: flag($el.attr('data-hidden') === '1'),
            isExcluded: flag($el.attr('data-exclude') === '1'),
            inZundGroup: flag(!!$el.attr('data-zund-group')),
            layerColor: $el.attr('data-layer-color') || '',
            customLayerName: $el.attr('data-layer-name') || '',
            isLastChild: flag(index === siblings - 1),
            isContainer: flag(kids.length > 0),
            groupID: $el.attr('data-zund-group') || '',
            children: []
        };
        var ownZund = isZund ? layerID : zundID;
        for (var i = 0; i < kids.length; ++i)
            layer.children.push(describe(kids[i], ownZund, isGlobal, i, kids.length, true));
        return layer;
    }

    function sectionsOf(area, isGlobal, out) {
        var sections = $(area).children('.zund').toArray();
        if (sections.length === 0)
            sections = $(area).children().toArray();
        for (var i = 0; i < sections.length; ++i)
            out.push(JSON.stringify(describe(sections[i], '', isGlobal, i, sections.length, false)));
    }

    /* Posts the layers of the global areas and the active page. */
    global.populateLayerTree = function () {
        var parts = [];
        sectionsOf($('#pc-nav'), true, parts);
        sectionsOf($('#doc-root .page.active-page'), false, parts);
        sectionsOf($('#pc-footer'), true, parts);
        Zunds.post('populateLayerTree', parts.join('/**/'));
    };
})(window);
