/* Actions on the canvas selection: what a right click names (the "context"
 * message), the menu values of the selection description, the multiple
 * selection, Delete (DTO) and Duplicate, select all matching, wrapping in a
 * div container, export exclusion and the page guides.
 *
 * Every change here ends with Zunds.changed() and AEOM(title): the title
 * names the undo step. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var multi = [];

    function selectedElement() {
        var element = Zunds.selection.element();
        return element && document.body.contains(element) ? element : null;
    }

    /* Elements that hold pages and areas: never deleted, moved or copied. */
    function isStructural(element) {
        var $el = $(element);
        return !element || element.id === 'doc-root' || $el.is('.page, #pc-nav, #pc-footer') ||
            !$el.closest('#doc-root').length;
    }

    /* The elements an action applies to: the multiple selection when there
     * is one, else the selected element. */
    function targets() {
        var list = multi.filter(function (element) { return document.body.contains(element); });
        if (list.length > 1)
            return list;
        var element = selectedElement();
        return element ? [element] : [];
    }

    function isSection(element) {
        return $(element).hasClass('zund');
    }

    function finish(title) {
        Zunds.layers.assignLayerIDs();
        Zunds.changed();
        Zunds.layers.post();
        global.AEOM(title);
    }

    /* --- what was clicked --- */

    var textTags = { p: 'p-fesk', label: 'label-fesk' };

    /* The kind marker of an element, as the context menu reads it. */
    Zunds.contextKind = function (element) {
        var $el = $(element);
        var tag = element.tagName.toLowerCase();
        if ($el.hasClass('zund'))
            return 'zund';
        if (/^h[1-6]$/.test(tag))
            return 'h-fesk';
        if (textTags[tag])
            return textTags[tag];
        if ((tag === 'a' && $el.hasClass('btn')) || tag === 'button')
            return 'button-fesk';
        if (tag === 'a')
            return 'link-fesk';
        if (tag === 'img')
            return 'img-fesk';
        if ($el.hasClass('carousel'))
            return 'carousel-fesk';
        if (tag === 'svg' || $el.hasClass('svg-icon'))
            return 'svg-icon-fesk';
        if (tag === 'i' || $el.hasClass('zundsapp-icon'))
            return 'icon-fesk';
        if ($el.hasClass('row'))
            return 'row-fesk';
        if (/(^| )col(-|$| )/.test(element.className || ''))
            return 'column-fesk';
        if (tag === 'select')
            return 'option-select-fesk';
        if (tag === 'zundsalert' || $el.hasClass('alert'))
            return 'alert-fesk';
        if ($el.hasClass('code-widget'))
            return 'code-widget-fesk';
        if ($el.hasClass('october-cms-block'))
            return 'october-cms-fesk';
        if ($el.hasClass('zundsapp-device'))
            return 'device-fesk';
        if (tag === 'video' || $el.hasClass('video-fesk'))
            return 'video-fesk';
        if (tag === 'nav' || $el.hasClass('navbar-nav'))
            return 'nav-menu-fesk';
        if (tag === 'hr')
            return 'divider-fesk';
        if (tag === 'input')
            return 'input-fesk';
        if (tag === 'textarea')
            return 'textarea-fesk';
        if (tag === 'customfesk' || element.hasAttribute('data-custom-fesk'))
            return 'custom-fesk';
        return 'div-fesk';
    };

    function flag(value) { return value ? '1' : '0'; }

    function tagOf(classes, table) {
        for (var i = 0; i < table.length; ++i)
            if (table[i][0] && classes.contains(table[i][0]))
                return table[i][1];
        return undefined;
    }

    function firstClass(classes, names, fallback) {
        for (var i = 0; i < names.length; ++i)
            if (classes.contains(names[i]))
                return names[i];
        return fallback;
    }

    /* The values the menus read (all text). */
    function additionalValues(element) {
        var $el = $(element);
        var c = element.classList;
        var tag = element.tagName.toLowerCase();
        var out = {};
        if ($el.hasClass('zund')) {
            var padding = tagOf(c, [['zund-fill-screen', 6], ['zund-xxl', 5], ['zund-xl', 4], ['zund-lg', 3],
                                   ['zund-md', 2], ['zund-sm', 1]]);
            out.padding = String(padding === undefined ? 0 : padding);
            out.width = c.contains('full-width-zund') ? 'full-width-zund' : 'none';
            var divider = tagOf(c, [['divider-full-solid', 1], ['divider-full-dashed', 2],
                                   ['divider-center-solid', 3], ['divider-center-dashed', 4]]);
            if (divider !== undefined)
                out.dividers = String(divider);
            out.videoBG = flag($el.children('.zund-video-bg, video').length > 0);
        }
        var alignment = tagOf(c, [['text-start', 1], ['text-left', 1], ['text-center', 2], ['text-end', 3],
                                  ['text-right', 3], ['text-justify', 4]]);
        if (alignment !== undefined)
            out.alignment = String(alignment);
        if (element.hasAttribute('data-feed'))
            out.data = element.getAttribute('data-feed');
        if (/^h[1-6]$/.test(tag))
            out.type = tag.charAt(1);
        if ((tag === 'a' && c.contains('btn')) || tag === 'button') {
            out.style = firstClass(c, ['btn-clean', 'btn-glossy', 'btn-wire', 'btn-style-none'], 'flat');
            out.shape = firstClass(c, ['btn-rd', 'btn-sq'], 'none');
            out.size = firstClass(c, ['btn-sm', 'btn-lg', 'btn-xl'], 'none');
            out.width = c.contains('btn-block') ? 'btn-block' : 'none';
        }
        if (tag === 'a' || tag === 'button')
            out.icon = flag($el.find('i, svg, .zundsapp-icon').length > 0);
        if (tag === 'img') {
            out.image = element.getAttribute('src') || '';
            out.style = String(tagOf(c, [['img-frame', 1], ['img-frame-md', 2], ['img-frame-lg', 3], ['img-rd', 4],
                                         ['img-rd-md', 5], ['img-rd-lg', 6]]) || 0);
            out.source = element.getAttribute('data-source') || '0';
        }
        if (tag === 'i' || c.contains('zundsapp-icon')) {
            out.size = String(tagOf(c, [['icon-sm', 1], ['icon-md', 2], ['icon-lg', 3], ['icon-xl', 4]]) || 0);
            out.style = String(tagOf(c, [['sm-shadow', 1], ['lg-shadow', 2], ['pressed-t', 3], ['glow-t', 4],
                                         ['threeD-t', 5]]) || 0);
            out.frame = String(tagOf(c, [['icon-round', 1], ['icon-square', 2], ['icon-rounded', 3],
                                         ['icon-semi-rounded-a', 4], ['icon-semi-rounded-b', 5]]) || 0);
        }
        if (c.contains('row')) {
            out.columns = String($el.children('[class^="col"], [class*=" col"]').length);
            out.gutters = flag(!(c.contains('g-0') || c.contains('no-gutters')));
        }
        if (tag === 'zundsalert' || c.contains('alert'))
            out.type = String(tagOf(c, [['alert-success', 1], ['alert-info', 2], ['alert-warning', 3],
                                        ['alert-danger', 4]]) || 0);
        if (tag === 'input') {
            var type = (element.getAttribute('type') || 'text').toLowerCase();
            out.type = type === 'text' ? 'standard' : type;
        }
        if (tag === 'input' || tag === 'textarea')
            out.required = flag(element.hasAttribute('required'));
        return out;
    }

    function parentValues(element) {
        var $el = $(element);
        function has(selector) { return flag($el.parent().closest(selector).length > 0); }
        return {
            container: flag($el.parent().closest('zundscontainer').length > 0),
            alert: has('zundsalert'),
            device: has('.zundsapp-device'),
            pulseBlock: has('.pulse-cms-block'),
            octoberBlock: has('.october-cms-block'),
            form: has('form'),
            list: has('ul'),
            cardHead: has('.card-header'),
            cardBody: has('.card-body'),
            cardFoot: has('.card-footer'),
            card: has('.card'),
            cushyBlock: flag($el.hasClass('cushycms')),
            surrealBlock: flag($el.hasClass('editable')),
            surrealRepeatBlock: flag($el.hasClass('repeatable'))
        };
    }

    function positionAlignment(element) {
        var c = element.classList;
        if (c.contains('float-start') || c.contains('me-auto'))
            return '1';
        if (c.contains('mx-auto'))
            return '2';
        if (c.contains('float-end') || c.contains('ms-auto'))
            return '3';
        return '0';
    }

    Zunds.selection.addDescriber(function (element, data) {
        // The inspector's own values win; the menu's are added beside them.
        data.additional = $.extend(additionalValues(element), data.additional || {});
        data.parent = parentValues(element);
        if (data.alignment === undefined)
            data.alignment = positionAlignment(element);
        data.global = flag($(element).closest('#pc-nav, #pc-footer').length > 0);
        data.excludeFromExport = flag(element.getAttribute('data-exclude') === '1');
        if (data.classes === undefined)
            data.classes = (element.getAttribute('class') || '').trim();
    });

    /* --- the multiple selection --- */

    function drawMultiBoxes() {
        $('.zunds-multi-box').remove();
        if (multi.length < 2)
            return;
        multi.forEach(function (element) {
            var r = element.getBoundingClientRect();
            $('<div class="zunds-ui zunds-multi-box"></div>').css({
                top: (r.top + global.scrollY) + 'px',
                left: (r.left + global.scrollX) + 'px',
                width: r.width + 'px',
                height: r.height + 'px'
            }).appendTo(document.body);
        });
    }

    Zunds.multiSelection = {
        elements: function () { return multi.slice(); },
        set: function (elements) {
            multi = elements.filter(function (e) { return e && !isStructural(e); });
            drawMultiBoxes();
        },
        clear: function () {
            multi = [];
            drawMultiBoxes();
        },
        /* Adds the element (the current selection first joining it), or
         * takes it out when it is in: {added, last} with the element that
         * stays selected, null when none is left. */
        toggle: function (element) {
            var current = selectedElement();
            if (multi.length === 0 && current)
                multi = [current];
            var at = multi.indexOf(element);
            var added = at < 0 && !isStructural(element);
            if (at >= 0)
                multi.splice(at, 1);
            else if (added)
                multi.push(element);
            drawMultiBoxes();
            return { added: added, last: multi.length ? multi[multi.length - 1] : null };
        }
    };

    // Shift-click adds an element to (or takes it out of) the selection.
    document.addEventListener('click', function (event) {
        var root = document.getElementById('doc-root');
        var target = event.target;
        if (!event.shiftKey || !root || target === root || !root.contains(target) || isStructural(target))
            return;
        event.preventDefault();
        event.stopPropagation();
        global.setObjSelection(target);
    }, true);

    // A plain click starts a single selection again.
    document.addEventListener('click', function (event) {
        if (!event.shiftKey && multi.length)
            Zunds.multiSelection.clear();
    }, true);

    $(global).on('resize scroll', drawMultiBoxes);

    /* --- the context menu request --- */

    document.addEventListener('contextmenu', function (event) {
        var root = document.getElementById('doc-root');
        var target = event.target;
        if (!root || !root.contains(target))
            return;
        event.preventDefault();
        if (target === root || target.isContentEditable) {
            Zunds.post('context', 'hide');
            return;
        }
        if (multi.length > 1 && multi.indexOf(target) >= 0) {
            Zunds.post('context', 'multi-select');
            return;
        }
        Zunds.multiSelection.clear();
        Zunds.selection.select(target);
        Zunds.post('context', Zunds.contextKind(target));
    });

    /* --- Delete and Duplicate --- */

    /* Deletes the selected element(s). */
    global.DTO = function () {
        var list = targets().filter(function (e) { return !isStructural(e); });
        if (!list.length)
            return;
        var title = list.every(isSection) ? 'Delete Zund' : 'Delete Fesk';
        Zunds.layers.removed(list, function() { list.forEach(function(element) { $(element).remove(); }); });
        Zunds.multiSelection.clear();
        Zunds.selection.clear();
        finish(title);
    };

    /* A copy of an element whose layer identifiers are new; a section's
     * copy gets a section identifier of its own when it is next needed. */
    function copyOf(element) {
        var copy = element.cloneNode(true);
        copy.removeAttribute('data-zundsapp-layer-id');
        copy.querySelectorAll('[data-zundsapp-layer-id]').forEach(function (e) {
            e.removeAttribute('data-zundsapp-layer-id');
        });
        if (/^zund-\d+$/.test(copy.id || ''))
            copy.removeAttribute('id');
        return copy;
    }

    /* Duplicates the selected element(s), each right after itself. */
    global.duplicateAction = function () {
        var list = targets().filter(function (e) { return !isStructural(e); });
        if (!list.length)
            return;
        var copies = list.map(function (element) {
            var copy = copyOf(element);
            element.parentNode.insertBefore(copy, element.nextSibling);
            return copy;
        });
        // The tree adds the copies' rows before the selection moves to them.
        Zunds.layers.duplicated(copies);
        if (copies.length > 1)
            Zunds.multiSelection.set(copies);
        Zunds.selection.select(copies[copies.length - 1]);
        finish('Duplicate');
    };

    /* Asks the native side for the section duplicate window. */
    Zunds.requestSectionDuplicate = function () {
        Zunds.post('duplicate', '');
    };

    /* 0: the elements like the selected one in its section; 1: on the page
     * (its own area and the global areas). Like: same tag and classes. */
    global.selectAllMatchingElements = function (scope) {
        var element = selectedElement();
        if (!element)
            return;
        var area = Number(scope) === 1
            ? $('#pc-nav, #pc-footer, #doc-root .page.active-page')
            : $(element).closest('.zund');
        if (!area.length)
            area = $(element).parent();
        var tag = element.tagName.toLowerCase();
        var classes = (element.getAttribute('class') || '').trim();
        var matches = area.find(tag).filter(function () {
            return (this.getAttribute('class') || '').trim() === classes && !isStructural(this);
        }).toArray();
        Zunds.multiSelection.set(matches);
        if (matches.length)
            Zunds.selection.select(element);
    };

    /* Wraps the selected element in a div container. */
    global.wrapInDiv = function () {
        var element = selectedElement();
        if (!element || isStructural(element) || isSection(element))
            return;
        var wrapper = document.createElement('zundscontainer');
        element.parentNode.insertBefore(wrapper, element);
        wrapper.appendChild(element);
        Zunds.selection.select(wrapper);
        finish('Wrap in Div Container');
    };

    /* Excludes the selected element(s) from the export, or includes them again. */
    global.toggleExcludeFromExport = function () {
        var list = targets().filter(function (e) { return !isStructural(e); });
        if (!list.length)
            return;
        var exclude = list[0].getAttribute('data-exclude') !== '1';
        list.forEach(function (element) {
            if (exclude)
                element.setAttribute('data-exclude', '1');
            else
                element.removeAttribute('data-exclude');
        });
        var element = selectedElement();
        if (element)
            Zunds.selection.select(element);
        finish('Exclude From Export');
    };

    /* --- page guides --- */

    function placeGuides() {
        var guides = $('#page-guides');
        if (!guides.is(':visible'))
            return;
        var container = $('#doc-root .container:visible').first();
        var width = container.length ? container.innerWidth() : Math.min(1140, global.innerWidth - 24);
        var left = container.length ? container.offset().left : (global.innerWidth - width) / 2;
        guides.find('.guide-left').css('left', left + 'px');
        guides.find('.guide-right').css('left', (left + width) + 'px');
    }

    $(function () {
        if (!document.getElementById('page-guides'))
            $('<div id="page-guides" class="zunds-ui" style="display:none">' +
              '<div class="guide-left"></div><div class="guide-right"></div></div>').appendTo(document.body);
        // jQuery's toggle() shows or hides the guides; place them when shown.
        new MutationObserver(placeGuides).observe(document.getElementById('page-guides'),
                                                  { attributes: true, attributeFilter: ['style'] });
    });
    $(global).on('resize', placeGuides);

    Zunds.actions = { targets: targets, isStructural: isStructural, finish: finish };
})(window);
