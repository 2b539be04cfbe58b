/* Selecting an element on the canvas: a click selects, the page posts the
 * selection, and an outline drawn outside #doc-root marks it (so the saved
 * markup never carries editor marks). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var selected = null;
    var describers = [];

    /* The kind of an element and the inspector tab that serves it. */
    var spanKinds = { span: 'Text Span', b: 'Bold', strong: 'Bold', i: 'Italic', em: 'Italic', u: 'Underline',
                      s: 'Strike', strike: 'Strike', del: 'Strike', br: 'Line Break' };
    var structural = [['carousel-item', 'Carousel Item'], ['carousel-inner', 'Inner Container'],
                      ['carousel-indicators', 'Carousel Indicators'], ['carousel-caption', 'Caption Area'],
                      ['carousel-control-prev', 'Previous Button'], ['carousel-control-next', 'Next Button'],
                      ['navbar-collapse', 'Nav Container'], ['container-fluid', 'Container Fluid'],
                      ['container', 'Container'], ['btn-group', 'Button Group'], ['zund-group', 'Zund Group']];

    /* The X share button: the platform's share-button class, or a link to
     * its post intent. */
    function isShareButton(element) {
        var href = element.getAttribute('href') || '';
        return element.classList.contains('twitter-share-button') ||
            /^https?:\/\/(www\.)?(twitter|x)\.com\/intent\/(tweet|post)/.test(href);
    }

    function kindOf(element) {
        var tag = element.tagName.toLowerCase();
        var $el = $(element);
        var i;
        if ($el.hasClass('zund'))
            return ['Zund', '1'];
        if (tag === 'customfesk')
            return ['Custom Fesk', '36'];
        // A code widget: the inserted box, or a widget with its id and code.
        if (tag === 'div' && ($el.hasClass('zunds-code-widget') || element.hasAttribute('data-widget-id')))
            return ['Code Widget', '25'];
        if (/^h[1-6]$/.test(tag))
            return ['Header ' + tag.charAt(1), '3'];
        if (tag === 'p')
            return ['Paragraph', '3'];
        if (tag === 'label')
            return ['Label', '3'];
        if (tag === 'img')
            return ['Image', '8'];
        if (tag === 'svg')
            return ['SVG Icon', '33'];
        if ((tag === 'i' || tag === 'span') && /(^| )(icon|fa|fa-[\w-]+)( |$)/.test(element.className))
            return ['Icon', '9'];
        if ($el.hasClass('navbar-toggler') || $el.hasClass('ui-navbar-toggler'))
            return ['Nav Toggle', '29'];
        if (tag === 'a' && isShareButton(element))
            return ['X Post Button', '5'];
        if (tag === 'a' || tag === 'button') {
            if ($el.hasClass('btn') || tag === 'button')
                return ['Button', '4'];
            return ['Link', $el.hasClass('navbar-brand') ? '7' : '6'];
        }
        if (tag === 'nav' || $el.hasClass('navbar'))
            return ['Nav Bar', '28'];
        if (tag === 'ul' || tag === 'ol')
            return ['List', '12'];
        if (tag === 'form')
            return ['Form', '11'];
        if (tag === 'textarea')
            return ['Text Area', '17'];
        if (tag === 'select')
            return ['Option Select', '26'];
        if (tag === 'input') {
            var type = (element.getAttribute('type') || '').toLowerCase();
            if (type === 'radio')
                return ['Radio', '18'];
            if (type === 'checkbox')
                return ['Checkbox', '19'];
            return ['Field', '16'];
        }
        if (tag === 'hr')
            return ['Divider', '20'];
        if (tag === 'video')
            return [$el.hasClass('zund-bg-video') ? 'Video Background' : 'Video', '14'];
        if (tag === 'disqus-comments' || element.id === 'disqus_thread')
            return ['Disqus', '21'];
        if ($el.hasClass('october-cms-block'))
            return ['October CMS', '24'];
        if ($el.hasClass('pulse-cms-block'))
            return ['Pulse CMS', '23'];
        if (tag === 'audio')
            return ['Audio Player', '31'];
        if (spanKinds[tag])
            return [spanKinds[tag], '27'];
        for (i = 0; i < structural.length; ++i) {
            if ($el.hasClass(structural[i][0]))
                return [structural[i][1], '0'];
        }
        if ($el.hasClass('carousel'))
            return ['Carousel', '10'];
        if ($el.hasClass('card'))
            return ['Card', '13'];
        if ($el.hasClass('modal'))
            return ['Modal', '35'];
        if ($el.hasClass('alert'))
            return ['Alert', '22'];
        if ($el.hasClass('row'))
            return ['Row', '2'];
        if (/(^| )col(-|$| )/.test(element.className))
            return ['Column', '30'];
        if (/(^| )zundsapp-device( |$)/.test(element.className) || /zundsapp-device-/.test(element.className))
            return ['Device', '15'];
        if (tag === 'div')
            return ['Div Container', '32'];
        return [tag.charAt(0).toUpperCase() + tag.slice(1), '0'];
    }

    function classesOf(element) {
        return (element.getAttribute('class') || '').trim().split(/\s+/).filter(function (name) {
            return name && !Zunds.storage.runtimeClasses().includes(name);
        });
    }

    /* Per-breakpoint visibility: an element is hidden at a breakpoint by the
     * class "zunds-hide-<breakpoint>". */
    var hideClasses = ['zunds-hide-desktop', 'zunds-hide-tablet', 'zunds-hide-mobile', 'zunds-hide-mobile-small'];

    function visibilityOf(names) {
        var flags = hideClasses.map(function (name) { return names.indexOf(name) < 0; });
        return { desktop: flags[0], tablet: flags[1], mobile: flags[2], mobileSmall: flags[3],
                 inital: flags.every(function (f) { return f; }) };
    }

    function alignmentOf(names) {
        if (names.indexOf('text-center') >= 0 || names.indexOf('mx-auto') >= 0)
            return 2;
        if (names.indexOf('text-end') >= 0 || names.indexOf('text-right') >= 0 || names.indexOf('ms-auto') >= 0)
            return 3;
        return 1;
    }

    /* Custom attributes: every attribute the editor does not own. */
    var ownAttributes = /^(id|class|style|auto-style-class|contenteditable|data-zundsapp-|data-last-edited-class)/;

    function customAttributesOf(element) {
        var result = {};
        var names = [];
        for (var i = 0; i < element.attributes.length; ++i) {
            var name = element.attributes[i].name;
            if (ownAttributes.test(name))
                continue;
            names.push(name);
            result[name] = element.attributes[i].value;
        }
        result['custom-attr-names'] = names.length ? names.join(' ') : 'none';
        return result;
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

    /* An item of a list bound to one of the project's menus: the Menu
     * Manager draws it, so the inspector leaves it alone. The list itself
     * keeps its own panel. */
    function isMenuManagerItem(element) {
        var list = $(element).parent().closest('[data-menu-source]');
        return list.length > 0 && /^\d+$/.test(list.attr('data-menu-source') || '');
    }

    /* The elements selected together with `element` (itself among them):
     * the multiple selection when it holds the element, else just it. */
    function groupOf(element) {
        var group = Zunds.multiSelection ? Zunds.multiSelection.elements() : [];
        return group.length > 1 && group.indexOf(element) >= 0 ? group : [element];
    }

    function describeBase(element) {
        var $el = $(element);
        var zund = $el.closest('.zund');
        var kind = kindOf(element);
        var group = groupOf(element);
        var names = classesOf(element);
        var additional = { objMenu: kind[1] };
        if (kind[0] === 'Container')
            additional.can_delete = !$el.parent().hasClass('zund');
        if (kind[0] === 'Divider')
            additional['auto-class'] = element.getAttribute('auto-style-class') || '';
        if (kind[0] === 'Custom Fesk') {
            additional['custom-fesk-name'] = element.getAttribute('custom-fesk-name') || '';
            additional['custom-fesk-software-version'] = element.getAttribute('custom-fesk-software-version') || '';
            additional['custom-attr-items'] = element.getAttribute('custom-attr-items') || '';
        }
        var inGlobal = $el.closest('#pc-nav, #pc-footer').length > 0;
        var description = {
            type: kind[0],
            'selection-count': group.length,
            'selection-match': group.every(function (other) { return kindOf(other)[0] === kind[0]; }),
            additional: additional,
            id: element.id || '',
            classes: names.join(' '),
            styleAutoClass: element.getAttribute('auto-style-class') || '',
            alignment: alignmentOf(names),
            margin: { top: 0, bottom: 0, left: 0, right: 0 },
            padding: { top: 0, bottom: 0, left: 0, right: 0 },
            size: { width: 0, height: 0 },
            animation: { style: element.getAttribute('data-animation') || 'undefined',
                         hover: element.getAttribute('data-hover-animation') || 'undefined' },
            note: element.getAttribute('data-zunds-element-note') || '',
            scrollFX: {},
            customAttr: customAttributesOf(element),
            interaction: { type: element.getAttribute('data-interaction-type') || 'none' },
            global: inGlobal,
            'global-component': { id: zund.attr('data-global-id') || '' },
            isMenuManagerItem: isMenuManagerItem(element),
            bootstrapTheme: element.getAttribute('data-bs-theme') || '',
            parent: element.parentElement ? element.parentElement.tagName.toLowerCase() : '',
            excludeFromExport: $el.attr('data-exclude') === '1',
            lastEditedClass: Zunds.selection.lastEditedClass(element),
            /* Kept for the layer tree and the component view. */
            tagName: element.tagName.toLowerCase(),
            elementID: $el.attr('data-zundsapp-layer-id') || '',
            zundID: zund.attr('data-zundsapp-layer-id') || '',
            text: ($el.text() || '').trim().slice(0, 500),
            pageID: Zunds.activePageID
        };
        if (kind[0] !== 'Zund' && kind[1] !== '0')
            description.visibility = visibilityOf(names);
        for (var i = 0; i < describers.length; ++i) {
            try {
                describers[i](element, description);
            } catch (error) {
                Zunds.debug('objectData: ' + error);
            }
        }
        return description;
    }

    var lastEdited = new WeakMap();

    /* Whoever shows something of the selection hears of every report: the
     * element the native side was told about, or null for none. */
    var reportListeners = [];
    function reported(element) {
        reportListeners.forEach(function (listen) {
            try {
                listen(element);
            } catch (error) {
                Zunds.debug('selection report: ' + error);
            }
        });
    }

    function inDocument(element) {
        return !!element && document.body.contains(element) && $(element).closest('#doc-root').length > 0;
    }

    /* After every change the page reports, the native side hears the
     * selection again, so each panel shows the element as it now is (or
     * nothing once it is gone). While text is typed, after a pause. */
    var refreshTimer = null;
    function refreshSoon() {
        var active = document.activeElement;
        var typing = !!(active && active.isContentEditable);
        if (refreshTimer !== null && !typing)
            return;
        clearTimeout(refreshTimer);
        refreshTimer = setTimeout(function () {
            refreshTimer = null;
            Zunds.selection.refresh();
        }, typing ? 400 : 0);
    }
    function cancelRefresh() {
        clearTimeout(refreshTimer);
        refreshTimer = null;
    }

    /* What the native side last heard: a refresh that would tell it the
     * same again stays quiet (a refill that changes nothing ends there). */
    var lastReport = null;
    var NOTHING = JSON.stringify({ type: 'No Selection' });
    function postDescription(element, described) {
        var text = described || (element ? JSON.stringify(describe(element)) : NOTHING);
        lastReport = text;
        Zunds.post('objectData', text);
        reported(element);
    }

    /* The one-time hint the native side shows when an element of a kind
     * is selected (each once, until the preferences reset the hints). */
    function selectionHint(element) {
        var kind = kindOf(element)[0];
        if (kind === 'Paragraph' || kind === 'Label' || /^Header [1-6]$/.test(kind))
            return 'selectTextFesk';
        if (kind === 'Button')
            return 'selectButtonFesk';
        if (kind === 'Image')
            return 'selectImageFesk';
        return '';
    }

    Zunds.selection = {
        element: function () { return selected; },
        kindOf: function (element) { return kindOf(element); },
        /* The class last edited on an element, kept with the page only. */
        lastEditedClass: function (element) { return lastEdited.get(element) || ''; },
        setLastEditedClass: function (element, name) { lastEdited.set(element, String(name)); },
        /* Adds fields to the selection description the page posts:
         * fn(element, data) writes into data. */
        addDescriber: function (fn) {
            if (typeof fn === 'function')
                describers.push(fn);
        },
        describe: describe,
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
        /* Nothing selected; the native side hears it unless `quiet` (a
         * project that is no longer the one shown). */
        clear: function (quiet) {
            cancelRefresh();
            selected = null;
            Zunds.setSelectionGlobals(null);
            $('#zunds-selection-box').attr('hidden', true);
            if (quiet) {
                lastReport = null;
                return;
            }
            // Told once; the controls that follow the selection still hear it.
            if (lastReport === NOTHING)
                reported(null);
            else
                postDescription(null);
        },
        select: function (element) {
            cancelRefresh();
            selected = element;
            Zunds.setSelectionGlobals(element);
            Zunds.selection.refreshBox();
            postDescription(element);
            var hint = element ? selectionHint(element) : '';
            if (hint)
                Zunds.post('addNotification', hint);
        },
        /* Reports the selected element as it is now, or that it is gone. */
        refresh: function () {
            cancelRefresh();
            if (!selected)
                return;
            if (!inDocument(selected)) {
                Zunds.selection.clear();
                return;
            }
            Zunds.selection.refreshBox();
            var text = JSON.stringify(describe(selected));
            if (text !== lastReport)
                postDescription(selected, text);
        },
        onReport: function (fn) {
            if (typeof fn === 'function')
                reportListeners.push(fn);
        },
        /* A change the inspector made itself and already shows (a value
         * typed into a field, a component control): no refill for it, so
         * the control the user works in stays as it is. */
        shown: function () {
            cancelRefresh();
        }
    };

    var reportChange = Zunds.changed;
    Zunds.changed = function () {
        reportChange.apply(this, arguments);
        refreshSoon();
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

    /* Replaces the selected text element by a list of the given items. */
    global.processConvertSelectionToList = function (itemsHTML) {
        if (!selected || !$(selected).closest('#doc-root').length)
            return;
        var list = $('<ul></ul>');
        Zunds.insertInert(String(itemsHTML), list[0], 'append');
        $(selected).replaceWith(list);
        Zunds.layers.assignLayerIDs();
        Zunds.selection.select(list[0]);
        Zunds.changed();
        Zunds.layers.post();
    };
})(window);
