/* What an assistant may edit on the canvas: the map of editable elements,
 * the edits each element takes (also reported with the selection) and the
 * edits an assistant sends, applied element by element.
 *
 * Requests arrive as JSON text and stay data: element ids are compared
 * whole, never built into a selector; markup goes in through the inert
 * insert path; the editor's own attributes are never set or removed. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var LAYER_ID = 'data-zundsapp-layer-id';
    var PROTECTED_ATTRIBUTE = /^data-zundsapp-/i;
    var ATTRIBUTE_NAME = /^[A-Za-z_:][A-Za-z0-9_.:-]*$/;
    var CLASS_NAME = /^-?[A-Za-z_][A-Za-z0-9_-]*$/;
    var SWATCH_ID = /^-?\d{1,4}$/;
    var TEXT_MENUS = ['3', '4', '6', '7', '27'];
    var THEMED_KINDS = ['Zund', 'Div Container', 'Column', 'Row', 'Container', 'Container Fluid', 'Card', 'Nav Bar',
                        'Alert', 'Modal'];
    var VOID_TAGS = /^(img|input|br|hr|video|audio|source|svg|iframe|textarea|select)$/;
    var ALIGN_TEXT = { left: 'start', start: 'start', center: 'center', right: 'end', end: 'end', justify: 'justify' };
    var ALIGN_ELEMENT = { left: 'me-auto', center: 'mx-auto', right: 'ms-auto' };
    var BREAKPOINTS = { lg: '', desktop: '', md: 'md-', tablet: 'md-', sm: 'sm-', mobile: 'sm-', xs: '',
                        current: null };
    var INTERACTION_EVENTS = ['click', 'mouseover', 'mouseleave'];
    var ORDER = ['set-text', 'set-html', 'set-global-color-id', 'set-image-path', 'set-theme-id', 'add-class',
                 'remove-class', 'set-animation', 'set-attribute', 'remove-attribute', 'set-text-alignment',
                 'set-element-alignment', 'set-custom-interaction', 'move', 'duplicate', 'delete',
                 'insert-fesk-adjacent', 'insert-fesk-inside'];

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function editable(element) {
        var $el = $(element);
        return element && element.nodeType === 1 && element.hasAttribute(LAYER_ID) &&
            $el.closest('#doc-root').length > 0 && !$el.is('.page, #pc-nav, #pc-footer') &&
            !$el.closest('.zunds-ui').length;
    }

    /* The one element with that id: compared whole, never a selector. */
    function byID(id) {
        var wanted = text(id);
        if (!wanted)
            return null;
        var all = document.querySelectorAll('#doc-root [' + LAYER_ID + ']');
        for (var i = 0; i < all.length; ++i)
            if (all[i].getAttribute(LAYER_ID) === wanted)
                return all[i];
        return null;
    }

    function pageIDOf(element) {
        var page = $(element).closest('#doc-root .page');
        if (page.length)
            return page.attr('data-page-id') || (page.attr('id') || '').replace(/^pc-/, '');
        return $(element).closest('#pc-nav').length ? 'nav' : $(element).closest('#pc-footer').length ? 'footer' : '';
    }

    /* The kinds of edit an element takes, in one fixed order. */
    function supportedEdits(element) {
        if (!editable(element))
            return [];
        var kind = Zunds.selection.kindOf(element);
        var tag = element.tagName.toLowerCase();
        var section = $(element).hasClass('zund');
        var edits = { 'add-class': 1, 'remove-class': 1, 'set-attribute': 1, 'remove-attribute': 1,
                      'set-animation': 1, 'set-global-color-id': 1, 'set-element-alignment': 1,
                      'move': 1, 'duplicate': 1, 'delete': 1 };
        if (TEXT_MENUS.indexOf(kind[1]) >= 0 || /^(li|blockquote|figcaption|td|th)$/.test(tag)) {
            edits['set-text'] = 1;
            edits['set-html'] = 1;
            edits['set-text-alignment'] = 1;
        }
        if (tag === 'a' || tag === 'button' || kind[1] === '8')
            edits['set-custom-interaction'] = 1;
        if (tag === 'img')
            edits['set-image-path'] = 1;
        if (THEMED_KINDS.indexOf(kind[0]) >= 0)
            edits['set-theme-id'] = 1;
        if (!section)
            edits['insert-fesk-adjacent'] = 1;
        if (!VOID_TAGS.test(tag) && (section || /^(div|section|article|header|footer|main|aside|form|nav)$/.test(tag)))
            edits['insert-fesk-inside'] = 1;
        return ORDER.filter(function (name) { return edits[name]; });
    }

    function entryOf(element) {
        var kind = Zunds.selection.kindOf(element);
        return {
            targetID: element.getAttribute(LAYER_ID),
            kind: kind[0],
            tag: element.tagName.toLowerCase(),
            text: ($(element).text() || '').replace(/\s+/g, ' ').trim().slice(0, 200),
            classes: (element.getAttribute('class') || '').trim().split(/\s+/).filter(function (name) {
                return name && !Zunds.storage.runtimeClasses().includes(name);
            }),
            pageID: pageIDOf(element),
            supportedEdits: supportedEdits(element)
        };
    }

    Zunds.assistant = { supportedEdits: supportedEdits, byID: byID };

    /* The selection's description carries its edits and the other selected
     * elements' ids. */
    Zunds.selectionDescribers.push(function (element, description) {
        description.supportedEdits = supportedEdits(element);
        var others = Zunds.multiSelection ? Zunds.multiSelection.elements() : [];
        description.otherSelectedElements = others.filter(function (other) { return other !== element; })
            .map(function (other) { return other.getAttribute(LAYER_ID) || ''; })
            .filter(function (id) { return id; });
    });

    function contains(haystack, needle) {
        return text(haystack).toLowerCase().indexOf(text(needle).toLowerCase()) >= 0;
    }

    /* The editable elements, narrowed by the filter's members. */
    global.getAIEditableElements = function (filter) {
        if (typeof filter === 'string') {
            try {
                filter = JSON.parse(filter);
            } catch (error) {
                filter = {};
            }
        }
        filter = filter && typeof filter === 'object' ? filter : {};
        Zunds.layers.assignLayerIDs();
        var areas = filter.scope === 'all-pages'
            ? $('#pc-nav, #doc-root .page, #pc-footer')
            : $('#pc-nav, #doc-root .page.active-page, #pc-footer');
        var within = filter.descendantOf ? byID(filter.descendantOf) : null;
        if (filter.descendantOf && !within)
            return [];
        var list = [];
        areas.find('[' + LAYER_ID + ']').each(function () {
            var element = this;
            if (!editable(element))
                return;
            if (within && (element === within || !within.contains(element)))
                return;
            var entry = null;
            function lazyEntry() {
                entry = entry || entryOf(element);
                return entry;
            }
            if (filter.kind && lazyEntry().kind.toLowerCase() !== text(filter.kind).toLowerCase())
                return;
            if (filter.tag && element.tagName.toLowerCase() !== text(filter.tag).toLowerCase())
                return;
            if (filter.hasClass && !element.classList.contains(text(filter.hasClass).replace(/^\./, '')))
                return;
            if (filter.hasAttribute && !element.hasAttribute(text(filter.hasAttribute)))
                return;
            if (filter.attributeName) {
                var value = element.getAttribute(text(filter.attributeName));
                if (value === null)
                    return;
                if (filter.attributeEquals !== undefined && value !== text(filter.attributeEquals))
                    return;
                if (filter.attributeContains !== undefined && !contains(value, filter.attributeContains))
                    return;
            }
            if (filter.textContains && !contains($(element).text(), filter.textContains))
                return;
            if (filter.titleContains && !contains(element.getAttribute('title'), filter.titleContains))
                return;
            list.push(lazyEntry());
        });
        return list;
    };

    /* --- applying edits --------------------------------------------------- */

    function breakpointInfix(name) {
        var key = text(name).toLowerCase();
        if (!(key in BREAKPOINTS))
            return undefined;
        if (BREAKPOINTS[key] !== null)
            return BREAKPOINTS[key];
        return ['', '', 'md-', 'sm-', ''][Zunds.activeBreakpoint] || '';
    }

    function setTextAlignment(element, direction, breakpoint) {
        var value = ALIGN_TEXT[text(direction).toLowerCase()];
        var infix = breakpointInfix(breakpoint);
        if (!value || infix === undefined)
            return 'Unsupported alignment';
        var pattern = new RegExp('^text-' + (infix ? infix.replace('-', '\\-') : '') +
                                 '(start|center|end|justify|left|right)$');
        Array.prototype.slice.call(element.classList).forEach(function (name) {
            if (pattern.test(name))
                element.classList.remove(name);
        });
        element.classList.add('text-' + infix + value);
        return '';
    }

    function setElementAlignment(element, direction, breakpoint) {
        var value = ALIGN_ELEMENT[text(direction).toLowerCase()];
        var infix = breakpointInfix(breakpoint);
        if (!value || infix === undefined)
            return 'Unsupported alignment';
        var pattern = new RegExp('^m[sex]-' + (infix ? infix.replace('-', '\\-') : '') + 'auto$');
        Array.prototype.slice.call(element.classList).forEach(function (name) {
            if (pattern.test(name))
                element.classList.remove(name);
        });
        element.classList.add(value.replace('-', '-' + infix));
        return '';
    }

    /* One change on one element: "" when applied, else why not. */
    function applyEdit(element, edit, state) {
        var value = text(edit.value);
        var key = text(edit.key);
        switch (edit.type) {
        case 'set-text':
            element.textContent = value;
            return '';
        case 'set-html':
            Zunds.insertInert(value, element, 'replace');
            return '';
        case 'set-global-color-id':
            if (!SWATCH_ID.test(value) || value === '-1')
                return 'Invalid swatch ID';
            global.applyObjColor([Number(value)], element);
            return '';
        case 'set-image-path':
            if (value === 'invalid' || !value)
                return 'Invalid image path';
            element.setAttribute('src', value);
            element.removeAttribute('srcset');
            return '';
        case 'set-theme-id':
            if (value === 'none')
                element.removeAttribute('data-zundsapp-theme');
            else if (/^[A-Za-z0-9_-]{1,64}$/.test(value))
                element.setAttribute('data-zundsapp-theme', value);
            else
                return 'Invalid theme ID';
            return '';
        case 'add-class':
        case 'remove-class':
            if (!CLASS_NAME.test(value))
                return 'The class name is invalid.';
            element.classList[edit.type === 'add-class' ? 'add' : 'remove'](value);
            return '';
        case 'set-animation':
            if (value === 'none')
                element.removeAttribute('data-animation');
            else
                element.setAttribute('data-animation', value);
            return '';
        case 'set-attribute':
        case 'remove-attribute':
            if (!ATTRIBUTE_NAME.test(key) || PROTECTED_ATTRIBUTE.test(key))
                return 'Protected or invalid attribute: ' + key;
            // Event handlers would run on the canvas; script addresses too.
            if (/^on/i.test(key))
                return 'Protected or invalid attribute: ' + key;
            if (edit.type === 'remove-attribute') {
                Zunds.removeInertAttribute(element, key);
                return '';
            }
            // Read the scheme as a URL parser does: leading blanks and control
            // characters dropped, tabs and line breaks anywhere ignored.
            if (/^(href|src|action|formaction|xlink:href)$/i.test(key) &&
                /^[\u0000-\u0020]*(javascript|vbscript|data):/i.test(value.replace(/[\t\n\r]/g, '')))
                return 'Unsafe attribute value';
            Zunds.setInertAttribute(element, key, value);
            return '';
        case 'set-text-alignment':
            return setTextAlignment(element, value, edit.breakpoint);
        case 'set-element-alignment':
            return setElementAlignment(element, value, edit.breakpoint);
        case 'set-custom-interaction':
            if (INTERACTION_EVENTS.indexOf(key) < 0)
                return 'Unsupported interaction event';
            if (value === 'none')
                element.removeAttribute('data-custom-interaction-' + key);
            else
                element.setAttribute('data-custom-interaction-' + key, value);
            return '';
        case 'move':
            var anchor = byID(key);
            if (!anchor || !editable(anchor) || anchor === element || element.contains(anchor))
                return 'Move target not found';
            if ($(element).hasClass('zund') !== $(anchor).hasClass('zund'))
                return 'Sections move only beside sections';
            anchor.parentNode.insertBefore(element, value === 'before' ? anchor : anchor.nextSibling);
            return '';
        case 'duplicate':
            var copy = element.cloneNode(true);
            copy.removeAttribute(LAYER_ID);
            copy.querySelectorAll('[' + LAYER_ID + ']').forEach(function (e) { e.removeAttribute(LAYER_ID); });
            if (/^zund-\d+$/.test(copy.id || ''))
                copy.removeAttribute('id');
            element.parentNode.insertBefore(copy, element.nextSibling);
            state.copies.push(copy);
            return '';
        case 'delete':
            state.deleted = true;
            return '';
        default:
            return 'Unsupported edit: ' + text(edit.type);
        }
    }

    /* Applies the payload's edits to each target; one result per target. */
    global.applyAIElementEdits = function (payload) {
        if (typeof payload === 'string') {
            try {
                payload = JSON.parse(payload);
            } catch (error) {
                return { ok: false, error: 'Invalid edit payload' };
            }
        }
        if (!payload || !Array.isArray(payload.targetIDs) || !Array.isArray(payload.edits))
            return { ok: false, error: 'Invalid edit payload' };
        Zunds.layers.assignLayerIDs();
        var results = [];
        var appliedAny = false;
        payload.targetIDs.forEach(function (id) {
            var element = byID(id);
            if (!element || !editable(element)) {
                results.push({ targetID: text(id), ok: false, error: 'Target element not found' });
                return;
            }
            var allowed = supportedEdits(element);
            var state = { copies: [], deleted: false };
            var applied = [];
            var refused = [];
            payload.edits.forEach(function (edit) {
                var type = edit && typeof edit === 'object' ? text(edit.type) : '';
                if (allowed.indexOf(type) < 0) {
                    refused.push({ type: type, error: 'Edit not supported by this element' });
                    return;
                }
                var why = applyEdit(element, edit, state);
                if (why)
                    refused.push({ type: type, error: why });
                else
                    applied.push(type);
            });
            if (state.deleted) {
                if (Zunds.selection.element() === element)
                    Zunds.selection.clear();
                $(element).remove();
            }
            var result = { targetID: text(id), ok: applied.length > 0, applied: applied };
            if (refused.length)
                result.refused = refused;
            results.push(result);
            appliedAny = appliedAny || applied.length > 0;
            if (state.copies.length) {
                Zunds.layers.assignLayerIDs();
                result.copies = state.copies.map(function (copy) { return copy.getAttribute(LAYER_ID) || ''; });
            }
        });
        if (appliedAny) {
            Zunds.layers.assignLayerIDs();
            Zunds.changed();
            if (typeof global.AEOM === 'function')
                global.AEOM();
            Zunds.layers.post();
            var current = Zunds.selection.element();
            if (current && document.body.contains(current))
                Zunds.selection.select(current);
        }
        var reply = { ok: appliedAny, results: results };
        if (!appliedAny)
            reply.error = 'No edits were applied';
        return reply;
    };
})(window);
