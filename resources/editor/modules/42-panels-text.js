/* The text panels' calls on the selected element: typeface, traits, tag
 * level, alignment, text styles and measures; data feeds; embellishments of
 * spans; the element's interaction. Values are set as attributes, class names,
 * style properties or text, never as markup. Every change marks the project
 * changed and ends with one AEOM(title). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var textTags = /^(h[1-6]|p|label)$/;
    var spanTags = /^(span|b|strong|i|em|u|s|strike|del)$/;

    var selectedElement = Zunds.panel.target;

    function selectedText() {
        var element = selectedElement();
        return element && textTags.test(element.tagName.toLowerCase()) ? element : null;
    }

    function edited(element, title, reselect) {
        Zunds.panel.edited(element, title, !!reselect);
    }

    var setOrRemove = Zunds.panel.setOrRemove;

    /* ---- The text panel ---- */

    var tagLevels = ['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'label'];
    var textStyleClasses = ['sm-shadow', 'lg-shadow', 'pressed-t', 'glow-t', 'threeD-t'];
    var alignClasses = { left: 'text-start', center: 'text-center', right: 'text-end', justify: 'text-justify' };
    var alignPattern = /^text-(sm-|md-|lg-|xl-|xxl-)?(start|center|end|justify|left|right)$/;
    var measureStyles = { 'text-font-size': 'font-size', 'text-line-height': 'line-height',
                          'text-indent-size': 'text-indent', 'text-letter-spacing': 'letter-spacing' };

    function firstFamily(list) {
        return String(list || '').split(',')[0].replace(/["']/g, '').trim();
    }

    function alignmentTag(element) {
        var tags = { start: 1, left: 1, center: 2, end: 3, right: 3, justify: 4 };
        var found = 1;
        element.classList.forEach(function (name) {
            var match = alignPattern.exec(name);
            if (match && !match[1])
                found = tags[match[2]];
        });
        return found;
    }

    /* The element's own value as written; else what the page works out,
     * in pixels to two decimals (a measure, not the engine's last float). */
    function measure(element, property, computed) {
        var own = element.style.getPropertyValue(property);
        if (own)
            return own;
        var value = computed.getPropertyValue(property);
        if (value === 'normal')
            return '';
        var pixels = /^(-?\d*\.?\d+)px$/.exec(value);
        return pixels ? String(Math.round(parseFloat(pixels[1]) * 100) / 100) + 'px' : value;
    }

    Zunds.selection.addDescriber(function (element, data) {
        var tag = element.tagName.toLowerCase();
        if (textTags.test(tag)) {
            var computed = global.getComputedStyle(element);
            var style = -1;
            textStyleClasses.forEach(function (name, index) {
                if (element.classList.contains(name))
                    style = index;
            });
            data.additional.type = String(tagLevels.indexOf(tag));
            data.additional.alignment = String(alignmentTag(element));
            data.additional.typeface = firstFamily(element.style.fontFamily || computed.fontFamily);
            data.additional.weight = computed.fontWeight;
            data.additional.style = style < 0 ? '' : String(style);
            data.additional.size = measure(element, 'font-size', computed);
            data.additional.height = measure(element, 'line-height', computed);
            data.additional.indent = measure(element, 'text-indent', computed);
            data.additional.spacing = measure(element, 'letter-spacing', computed);
            var feedCode = element.getAttribute('data-text-feed-code') || '-1';
            /* A custom-field binding is told by its token. */
            data.additional.data = feedCode === 'customFieldValue' ?
                (element.getAttribute('text-data-feed') || '-1') : feedCode;
        }
        if (spanTags.test(tag))
            data.additional.embellish = embellishOf(element);
        data.interaction = interactionOf(element);
    });

    /* The measure fields of the text panel set the element's own style. */
    var plainFieldChange = global.sidebarFieldDataChanged;
    global.sidebarFieldDataChanged = function (attr, value) {
        var property = measureStyles[String(attr)];
        if (!property)
            return plainFieldChange.apply(this, arguments);
        var element = selectedText();
        if (!element)
            return undefined;
        var text = value === undefined || value === null ? '' : String(value);
        var before = element.style.getPropertyValue(property);
        if (text === '')
            element.style.removeProperty(property);
        else
            element.style.setProperty(property, text);
        if (element.style.getPropertyValue(property) === before)
            return undefined;
        element.classList.add('inline-style');
        edited(element, 'Text Style', false);
        return undefined;
    };

    global.setTypeFace = function (family) {
        var element = selectedText();
        var name = String(family || '').replace(/"/g, '').trim();
        if (!element || !name)
            return;
        element.style.setProperty('font-family', '"' + name.replace(/\\/g, '') + '"');
        element.classList.add('inline-style');
        edited(element, 'Font', true);
    };

    function editedTextRange(element) {
        var selection = global.getSelection();
        if (!selection || !selection.rangeCount || !element.isContentEditable)
            return null;
        var range = selection.getRangeAt(0);
        return element.contains(range.commonAncestorContainer) ? range : null;
    }

    var traitStyles = {
        bold: ['font-weight', 'bold', /^(bold|[6-9]00)$/],
        italic: ['font-style', 'italic', /^italic$/],
        underline: ['text-decoration-line', 'underline', /underline/],
        strikeThrough: ['text-decoration-line', 'line-through', /line-through/]
    };

    global.setTextTrait = function (trait) {
        var element = selectedElement();
        var style = traitStyles[String(trait)];
        if (!element || !style)
            return;
        if (editedTextRange(element)) {
            document.execCommand(String(trait), false, null);
        } else if (style[2].test(element.style.getPropertyValue(style[0]))) {
            element.style.removeProperty(style[0]);
        } else {
            element.style.setProperty(style[0], style[1]);
        }
        edited(element, 'Text Style', false);
    };

    function wrapRange(tag) {
        var element = selectedElement();
        var range = element && editedTextRange(element);
        if (!range || range.collapsed)
            return;
        var wrapper = document.createElement(tag);
        if (tag === 'a')
            wrapper.setAttribute('href', '#');
        wrapper.appendChild(range.extractContents());
        range.insertNode(wrapper);
        if (Zunds.layers && Zunds.layers.assignLayerIDs)
            Zunds.layers.assignLayerIDs();
        edited(element, tag === 'a' ? 'Wrap In Link' : 'Wrap In Span', false);
    }
    global.wrapTextInSpan = function () { wrapRange('span'); };
    global.wrapTextInLink = function () { wrapRange('a'); };

    /* Splits the edited text at the caret into two elements of its tag. */
    global.splitTextFesk = function () {
        var element = selectedText();
        var range = element && editedTextRange(element);
        if (!range)
            return;
        var tail = document.createRange();
        tail.setStart(range.endContainer, range.endOffset);
        tail.setEnd(element, element.childNodes.length);
        var second = element.cloneNode(false);
        second.removeAttribute('id');
        second.removeAttribute('data-zundsapp-layer-id');
        second.removeAttribute('contenteditable');
        second.appendChild(tail.extractContents());
        element.parentNode.insertBefore(second, element.nextSibling);
        if (Zunds.layers && Zunds.layers.assignLayerIDs)
            Zunds.layers.assignLayerIDs();
        edited(element, 'Split Text', false);
    };

    function retag(element, tag) {
        if (element.tagName.toLowerCase() === tag)
            return element;
        var replacement = document.createElement(tag);
        for (var i = 0; i < element.attributes.length; ++i)
            replacement.setAttribute(element.attributes[i].name, element.attributes[i].value);
        while (element.firstChild)
            replacement.appendChild(element.firstChild);
        element.parentNode.replaceChild(replacement, element);
        return replacement;
    }

    global.setTextTagLevel = function (level) {
        var element = selectedText();
        var tag = tagLevels[parseInt(level, 10)];
        if (!element || !tag || element.tagName.toLowerCase() === tag)
            return;
        var replacement = retag(element, tag);
        edited(replacement, 'Text Type', true);
    };

    global.convertSelectedTextToHeader = function (level) {
        global.setTextTagLevel(String(parseInt(level, 10) || 3));
    };

    /* A text becomes a list: one item per line of its text. */
    global.convertSelectionToList = function () {
        var element = selectedText();
        if (!element)
            return;
        var lines = (element.innerText || element.textContent || '').split(/\n+/).filter(function (line) {
            return line.trim() !== '';
        });
        var list = document.createElement('ul');
        (lines.length ? lines : ['']).forEach(function (line) {
            var item = document.createElement('li');
            item.textContent = line.trim();
            list.appendChild(item);
        });
        element.parentNode.replaceChild(list, element);
        if (Zunds.layers && Zunds.layers.assignLayerIDs)
            Zunds.layers.assignLayerIDs();
        edited(list, 'Convert To List', true);
    };

    var itemTexts = ['New paragraph text.', 'New Heading'];
    global.insertTextItem = function (level) {
        var element = selectedElement();
        var tag = tagLevels[parseInt(level, 10)] || 'p';
        if (!element || !$(element).closest('.zund').length)
            return;
        var item = document.createElement(tag);
        item.textContent = tag === 'p' || tag === 'label' ? itemTexts[0] : itemTexts[1];
        element.parentNode.insertBefore(item, element.nextSibling);
        if (Zunds.layers)
            Zunds.layers.inserted([item]);
        edited(item, 'Insert Text', true);
    };

    global.clearAllTextFormatting = function () {
        var element = selectedText();
        if (!element)
            return;
        element.textContent = element.textContent;
        element.removeAttribute('style');
        element.classList.remove('inline-style');
        edited(element, 'Clear Formatting', true);
    };

    function clearAlignment(element, allBreakpoints) {
        Array.prototype.slice.call(element.classList).forEach(function (name) {
            var match = alignPattern.exec(name);
            if (match && (allBreakpoints || !match[1]))
                element.classList.remove(name);
        });
        element.style.removeProperty('text-align');
    }

    global.resetTextAlignment = function () {
        var element = selectedText();
        if (!element)
            return;
        clearAlignment(element, true);
        edited(element, 'Alignment', true);
    };

    function align(element, value, allBreakpoints) {
        var cls = alignClasses[String(value)];
        if (!element || !cls)
            return;
        clearAlignment(element, allBreakpoints);
        element.classList.add(cls);
        edited(element, 'Alignment', true);
    }
    global.alignText = function (target, value) {
        var element = target && target.jquery ? target[0] : target;
        align(element && element.nodeType === 1 && $(element).closest('#doc-root').length ? element : null,
              value, false);
    };
    global.alignTextAllBreakpoints = function (value) {
        align(selectedElement(), value, true);
    };

    var lorem = 'Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ' +
                'ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco.';
    global.generateLoremIpsum = function () {
        var element = selectedText();
        if (!element)
            return;
        element.textContent = /^h[1-6]$/i.test(element.tagName) ? 'Lorem Ipsum Dolor' : lorem;
        edited(element, 'Lorem Ipsum', true);
    };

    global.activateTextForEditing = function () {
        var element = selectedElement();
        if (element)
            $(element).trigger('dblclick');
    };

    global.STOS = function (cls) {
        var element = selectedText();
        var wanted = String(cls || '');
        if (!element || (wanted && textStyleClasses.indexOf(wanted) < 0))
            return;
        textStyleClasses.forEach(function (name) { element.classList.remove(name); });
        if (wanted)
            element.classList.add(wanted);
        edited(element, 'Text Style', true);
    };

    global.clearInlineTextStyle = function () {
        var element = selectedElement();
        if (!element)
            return;
        element.removeAttribute('style');
        element.classList.remove('inline-style');
        ['desktop', 'tablet', 'mobile'].forEach(function (bp) {
            ['font', 'size', 'height'].forEach(function (what) {
                element.removeAttribute('data-' + bp + '-text-' + what);
            });
        });
        edited(element, 'Clear Text Style', true);
    };

    /* Older projects kept per-breakpoint text values in data attributes; the
     * desktop ones become the element's own style. */
    global.migrateInlineTextStylesBeta = function () {
        var element = selectedElement();
        if (!element)
            return;
        var map = { font: 'font-family', size: 'font-size', height: 'line-height' };
        var changed = false;
        Object.keys(map).forEach(function (what) {
            var value = element.getAttribute('data-desktop-text-' + what);
            if (value && !element.style.getPropertyValue(map[what])) {
                element.style.setProperty(map[what], value);
                changed = true;
            }
        });
        if (changed) {
            element.classList.add('inline-style');
            edited(element, 'Text Style', true);
        }
    };

    /* A styled-text field's edit, until the class system writes quick styles
     * into the element's own class. */
    if (typeof global.applyQuickStyle !== 'function') {
        global.applyQuickStyle = function (property, value) {
            var element = selectedElement();
            if (!element || !/^[a-z-]+$/.test(String(property)))
                return;
            element.style.setProperty(String(property), String(value || ''));
            edited(element, 'Text Style', false);
        };
    }

    /* ---- Data feeds ---- */

    global.STDF = function (code, key) {
        var element = selectedElement();
        if (!element)
            return;
        var none = String(code) === '-1';
        var changed = setOrRemove(element, 'data-text-feed-code', none ? '' : String(code));
        changed = setOrRemove(element, 'text-data-feed', none ? '' : String(key)) || changed;
        if (!changed)
            return;
        /* A custom field shows its token, which the theme prints as the
         * field's value; the other codes ask for their value. */
        if (String(code) === 'customFieldValue')
            element.textContent = String(key);
        else if (!none)
            Zunds.post('feedData', String(key));
        edited(element, 'Data Feed', false);
    };

    global.setDataFeedHTMLContent = function (text) {
        var element = selectedElement();
        if (!element || !element.hasAttribute('text-data-feed') || element.textContent === String(text))
            return;
        element.textContent = String(text);
        edited(element, 'Data Feed', false);
    };

    global.setPageDataFeedText = function (key, text) {
        var changed = false;
        $('#pc-' + global.AP + ' [text-data-feed]').each(function () {
            if (this.getAttribute('text-data-feed') === String(key) && this.textContent !== String(text)) {
                this.textContent = String(text);
                changed = true;
            }
        });
        if (changed)
            Zunds.changed();
    };

    global.setWPCustomFieldImageData = function (token) {
        var element = selectedElement();
        if (element && setOrRemove(element, 'data-wp-custom-field', token))
            edited(element, 'Data Feed', false);
    };
    global.setWPCustomFieldContainerData = global.setWPCustomFieldImageData;

    /* ---- Embellishments ---- */

    var embellishTypes = ['arrow-right', 'arrow-left', 'cross', 'curley', 'diagonal', 'double-line', 'line', 'loops',
                          'pen-line', 'pen-stroke', 'pen-waves', 'scribble', 'waves', 'zigzag'];
    var embellishAlignments = ['embellish-overline', 'embellish-strike', 'embellish-underline'];

    function embellishOf(element) {
        var alignment = 0;
        embellishAlignments.forEach(function (name, index) {
            if (element.classList.contains(name))
                alignment = index;
        });
        return {
            type: element.getAttribute('data-embellish') || 'none',
            length: element.getAttribute('data-embellish-length') || '100',
            stack_order: element.getAttribute('data-embellish-stack') === 'behind' ? '1' : '0',
            alignment: String(alignment),
            color: element.style.getPropertyValue('--embellish-stroke'),
            width: element.style.getPropertyValue('--embellish-width').replace('px', '') || '1',
            animated: element.getAttribute('data-embellish-animate') === 'true',
            speed: element.getAttribute('data-embellish-speed') || 'normal'
        };
    }

    function selectedSpan() {
        var element = selectedElement();
        return element && spanTags.test(element.tagName.toLowerCase()) ? element : null;
    }

    global.setEmbellishStyle = function (type) {
        var element = selectedSpan();
        var wanted = String(type);
        if (!element || (wanted !== 'none' && embellishTypes.indexOf(wanted) < 0))
            return;
        if (!setOrRemove(element, 'data-embellish', wanted === 'none' ? '' : wanted))
            return;
        element.classList.toggle('embellish', wanted !== 'none');
        if (wanted !== 'none' && !embellishAlignments.some(function (c) { return element.classList.contains(c); }))
            element.classList.add('embellish-underline');
        edited(element, 'Embellishment', true);
    };

    global.setEmbellishLength = function (type, width) {
        var element = selectedSpan();
        if (element && /^[0-9]+$/.test(String(width)) && setOrRemove(element, 'data-embellish-length', String(width)))
            edited(element, 'Embellishment', false);
    };

    global.setEmbellishmentAlignment = function (cls) {
        var element = selectedSpan();
        if (!element || embellishAlignments.indexOf(String(cls)) < 0 || element.classList.contains(String(cls)))
            return;
        embellishAlignments.forEach(function (name) { element.classList.remove(name); });
        element.classList.add(String(cls));
        edited(element, 'Embellishment', false);
    };

    global.setEmbellishmentStackingOrder = function (order) {
        var element = selectedSpan();
        if (element && setOrRemove(element, 'data-embellish-stack', String(order) === 'behind' ? 'behind' : ''))
            edited(element, 'Embellishment', false);
    };

    global.setEmbellishmentValue = function (property, value) {
        var element = selectedSpan();
        var text = String(value === undefined || value === null ? '' : value);
        if (!element)
            return;
        var before = element.outerHTML;
        if (property === 'stroke') {
            if (text === 'reset' || text === '')
                element.style.removeProperty('--embellish-stroke');
            else
                element.style.setProperty('--embellish-stroke', text);
        } else if (property === 'stroke-width') {
            if (!/^[0-9]+(\.[0-9])?$/.test(text))
                return;
            element.style.setProperty('--embellish-width', text + 'px');
        } else if (property === 'data-embellish-animate') {
            setOrRemove(element, 'data-embellish-animate', text === 'true' ? 'true' : '');
        } else if (property === 'data-embellish-speed') {
            setOrRemove(element, 'data-embellish-speed', /^[a-z-]+$/.test(text) ? text : '');
        } else {
            return;
        }
        if (element.getAttribute('style') === '')
            element.removeAttribute('style');
        if (element.outerHTML !== before)
            edited(element, 'Embellishment', false);
    };

    /* ---- Interactions ---- */

    var frameClasses = ['light-lb', 'frameless-lb', 'dark-lb', 'snapshot-lb', 'fullscreen-lb'];

    function activePageIDs(selector) {
        var ids = [];
        $('#pc-' + global.AP).find(selector).each(function () {
            if (this.id)
                ids.push(this.id);
        });
        return ids;
    }

    function interactionOf(element) {
        var attr = function (name) { return element.getAttribute(name) || ''; };
        var type = attr('data-interaction-type') || 'none';
        var lightboxType = attr('data-lightbox-type') || '1';
        var result = {
            type: type,
            page: attr('data-interaction-page'),
            url: attr('data-interaction-url'),
            target: type === '4' ? attr('data-interaction-scroll-target') : attr('data-interaction-target'),
            nofollow: attr('data-interaction-rel'),
            speed: attr('data-interaction-speed'),
            lightboxType: lightboxType,
            autoplay: attr('data-lightbox-autoplay') === 'true',
            caption: attr('data-lightbox-caption'),
            frame: String(Math.max(0, frameClasses.indexOf(attr('data-lightbox-frame')))),
            shortcode: attr('data-interaction-shortcode'),
            'class': attr('data-interaction-class'),
            number: attr('data-interaction-number'),
            email: attr('data-interaction-email'),
            'checkout-type': attr('data-zunds-ecommerce-type') || attr('data-checkout-type')
        };
        if (type === '4')
            result.scrollZunds = activePageIDs('[id]').join('/*,*/');
        if (type === '6') {
            result.path = lightboxType === '3' ? attr('data-interaction-video') :
                (lightboxType === '2' ? attr('data-lightbox-img') : '');
            result.id = attr('data-lightbox-gallery');
        } else if (type === '8') {
            result.path = attr('data-interaction-download');
        } else if (type === '9') {
            result.modalIDArray = activePageIDs('.modal').join(',');
            result.id = attr('data-interaction-modal');
        } else {
            result.id = attr('data-interaction-id');
        }
        return result;
    }

    function interactionEdit(name, value) {
        var element = selectedElement();
        if (element && setOrRemove(element, name, value))
            edited(element, 'Interaction', true);
    }

    global.setInteractionType = function (type) {
        var tag = parseInt(type, 10);
        if (isNaN(tag) || tag < 0 || (tag > 15 && tag !== 99))
            return;
        interactionEdit('data-interaction-type', tag === 0 || tag === 99 ? '' : String(tag));
    };
    /* A link to a page carries the page's file name in the site's root
     * ("about.html", "index.html"), which the export turns into the page's
     * address; the page id stays beside it for the inspector. */
    global.setInteractionPageID = function (id) {
        var element = selectedElement();
        if (!element)
            return;
        var changed = setOrRemove(element, 'data-interaction-page', id);
        var page = document.getElementById('pc-' + String(id === undefined || id === null ? '' : id));
        var name = page ? page.getAttribute('data-pn') : '';
        if (name && element.tagName.toLowerCase() === 'a' && element.getAttribute('href') !== name + '.html') {
            element.setAttribute('href', name + '.html');
            changed = true;
        }
        if (changed)
            edited(element, 'Interaction', true);
    };
    global.toggleURLTargetAttribute = function (on) {
        interactionEdit('data-interaction-target', Number(on) ? '_blank' : '');
    };
    global.toggleURLNoFollowAttribute = function (on) {
        interactionEdit('data-interaction-rel', Number(on) ? 'nofollow' : '');
    };
    global.setScrollToInteractionTarget = function (target) {
        interactionEdit('data-interaction-scroll-target', target);
    };
    global.setLightboxInteractionType = function (type) {
        var value = String(type);
        if (['1', '2', '3'].indexOf(value) >= 0)
            interactionEdit('data-lightbox-type', value === '1' ? '' : value);
    };
    global.setLightboxFrameStyle = function (cls) {
        if (frameClasses.indexOf(String(cls)) >= 0)
            interactionEdit('data-lightbox-frame', cls === 'light-lb' ? '' : cls);
    };
    global.setLightboxVideoAutoPlay = function (on) {
        interactionEdit('data-lightbox-autoplay', Number(on) ? 'true' : '');
    };
    global.setInteractionDownloadFilePath = function (path) {
        interactionEdit('data-interaction-download', path === 'No Download' ? '' : path);
    };
    global.setInteractionModalID = function (id) {
        interactionEdit('data-interaction-modal', id === 'No Selection' ? '' : id);
    };
    global.setInteractionWordpressShortcode = function (code) {
        interactionEdit('data-interaction-shortcode', code === 'none' ? '' : code);
    };
    global.setFormSuccessInteraction = function (id) {
        var element = selectedElement();
        var form = element && $(element).closest('form')[0];
        if (form && setOrRemove(form, 'data-success-interaction', id))
            edited(element, 'Form', false);
    };
})(window);
