/* The page side of the container, button, link, icon, list, navigation and
 * card panels: what each kind reports under "additional" when it is
 * selected, and the setters the panels call. Every setter changes the
 * selected element (TIO) and makes one undo step; markup is only ever built
 * with DOM calls, never from text. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    var selectedElement = Zunds.panel.target;

    var edited = Zunds.panel.edited;

    var text = Zunds.panel.text;

    var tokens = Zunds.panel.tokens;

    var replaceClasses = Zunds.panel.replaceClasses;

    function tagOf(element, family) {
        for (var i = 0; i < family.length; ++i) {
            var wanted = tokens(family[i]);
            if (wanted.length && wanted.every(function (t) { return element.classList.contains(t); }))
                return i;
        }
        return 0;
    }

    function flag(value) {
        return value ? 'true' : 'false';
    }

    /* --- containers --- */

    var divTypes = { 'accordion': 'Accordion Container', 'grid-container': 'Grid Container',
                     'horizontal-scroll': 'Horizontal Scroll', 'stacked-container': 'Stacked Container' };
    var divTypeClasses = ['grid-container', 'horizontal-scroll', 'stacked-container'];
    var divAlign = ['', 'div-align-top', 'div-align-center', 'div-align-bottom'];
    var stackedV = ['stacked-v-t', '', 'stacked-v-b'];
    var stackedH = ['stacked-h-l', '', 'stacked-h-r'];
    var hScrollV = ['horizontal-scroll-v-t', 'horizontal-scroll-v-b'];
    var hScrollH = ['horizontal-scroll-h-l', 'horizontal-scroll-h-c', 'horizontal-scroll-h-r'];

    /* The WordPress kinds: the container's content shows only to the
     * visitors (or with the custom field) its kind names. */
    var wpContainerKinds = ['User Logged In', 'User Can Edit Posts', 'User Can Edit Pages', 'User is Admin',
                            'User is Editor', 'User is Author', 'User is Contributor', 'User is Subscriber',
                            'User Logged Out', 'Custom Field Has Value', 'Custom Field Empty Value'];

    function divType(element) {
        var wpKind = element.getAttribute('data-wp-container');
        if (wpContainerKinds.indexOf(wpKind) >= 0)
            return wpKind + ' Container';
        if (element.hasAttribute('data-wp-custom-field'))
            return 'WP Custom Field';
        for (var cls in divTypes) {
            if (element.classList.contains(cls))
                return divTypes[cls];
        }
        return 'Div Container';
    }

    function accordionItems(element) {
        return $(element).children('.accordion-item');
    }

    function firstOf(element, family) {
        for (var i = 0; i < family.length; ++i) {
            if (element.classList.contains(family[i]))
                return family[i];
        }
        return 'default';
    }

    function describeContainer(element, additional) {
        var type = divType(element);
        additional.type = type;
        additional.includeEmpty = element.classList.contains('zunds-empty-area');
        additional.align = tagOf(element, divAlign);
        additional.randomise = Zunds.panel.randomiseOf(element);
        var data = {};
        if (type === 'Accordion Container') {
            var items = accordionItems(element);
            additional.children = String(items.length);
            var open = 0;
            items.each(function (i) {
                if (!open && $(this).find('.accordion-collapse').first().hasClass('show'))
                    open = i + 1;
            });
            additional.openItemIdx = open;
        } else if (type.indexOf('Custom Field') >= 0) {
            data.type = element.getAttribute('data-wp-custom-field') || 'No Selection';
        } else if (type === 'Stacked Container') {
            data.verticalAlign = element.classList.contains('stacked-v-t') ? 0 :
                element.classList.contains('stacked-v-b') ? 2 : 1;
            data.horizontalAlign = element.classList.contains('stacked-h-l') ? 0 :
                element.classList.contains('stacked-h-r') ? 2 : 1;
        } else if (type === 'Horizontal Scroll') {
            data.compact = element.classList.contains('horizontal-scroll-compact');
            data.btnClass = 'h-scroll-btn';
            data.btnColor = element.getAttribute('data-zundsapp-scroll-control-btn') || 'transparent';
            data.iconClass = 'h-scroll-icon';
            data.iconColor = element.getAttribute('data-zundsapp-scroll-control-icon') || 'transparent';
            data.scrollCorrection = element.getAttribute('data-scroll-correction') !== 'false';
            data.showControls = element.getAttribute('data-show-controls') === 'true';
            data.verticalAlign = firstOf(element, hScrollV);
            data.horizontalAlign = firstOf(element, hScrollH);
        }
        additional.containerData = data;
    }

    global.setDivType = function (cls) {
        var element = selectedElement();
        if (!element || element.classList.contains('accordion'))
            return;
        var kind = text(cls);
        // The field a custom-field kind was bound to goes with that kind.
        if (/Custom Field/.test(element.getAttribute('data-wp-container') || '') && !/Custom Field/.test(kind))
            element.removeAttribute('data-wp-custom-field');
        if (wpContainerKinds.indexOf(kind) >= 0) {
            replaceClasses(element, divTypeClasses, '');
            element.setAttribute('data-wp-container', kind);
        } else {
            element.removeAttribute('data-wp-container');
            replaceClasses(element, divTypeClasses, divTypeClasses.indexOf(kind) >= 0 ? kind : '');
        }
        edited(element, 'Container Type');
    };

    global.toggleAccordionState = function (item) {
        var element = selectedElement();
        if (!element)
            return;
        var wanted = text(item) === 'none' ? 0 : parseInt(item, 10) || 0;
        accordionItems(element).each(function (i) {
            $(this).find('.accordion-collapse').first().toggleClass('show', i + 1 === wanted);
            $(this).find('.accordion-button').first().toggleClass('collapsed', i + 1 !== wanted);
        });
        edited(element, 'Accordion Open Item');
    };

    /* Makes a container hold `wanted` items: fewer drop the last ones, more
     * copy the last one, with its ids (and the references inside it to them)
     * made its own. The copies made. */
    function resizeItems(element, items, wanted) {
        var copies = [];
        if (wanted < items.length) {
            items.slice(wanted).remove();
            return copies;
        }
        var last = items.last()[0];
        for (var n = items.length; n < wanted; ++n) {
            var copy = last.cloneNode(true);
            var suffix = '-' + Math.random().toString(36).slice(2, 7);
            $(copy).find('[id]').addBack('[id]').each(function () {
                var old = this.id;
                this.id = old + suffix;
                $(copy).find('[data-bs-target="#' + old + '"], [href="#' + old + '"], [aria-controls="' + old + '"]')
                    .each(function () {
                        if (this.getAttribute('data-bs-target') === '#' + old)
                            this.setAttribute('data-bs-target', '#' + old + suffix);
                        if (this.getAttribute('href') === '#' + old)
                            this.setAttribute('href', '#' + old + suffix);
                        if (this.getAttribute('aria-controls') === old)
                            this.setAttribute('aria-controls', old + suffix);
                    });
            });
            element.appendChild(copy);
            copies.push(copy);
        }
        return copies;
    }

    /* The accordion's item count: new items are closed copies of the last one. */
    global.setAccordionCount = function (count) {
        var element = selectedElement();
        var wanted = parseInt(count, 10);
        if (!element || !element.classList.contains('accordion') || !(wanted >= 1 && wanted <= 50))
            return;
        var items = accordionItems(element);
        if (!items.length || wanted === items.length)
            return;
        $(resizeItems(element, items, wanted)).each(function () {
            $(this).find('.accordion-collapse').removeClass('show');
            $(this).find('.accordion-button').addClass('collapsed');
        });
        edited(element, 'Accordion Items');
    };

    global.toggleDivEmptyArea = function () {
        var element = selectedElement();
        if (!element)
            return;
        element.classList.toggle('zunds-empty-area');
        edited(element, 'Empty Area');
    };

    global.setDivContentAlignment = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, divAlign, divAlign.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'Content Alignment');
    };

    global.setStackedItemAlignment = function (fn, cls) {
        var element = selectedElement();
        if (!element)
            return;
        var family = text(fn) === 'vertical' ? stackedV : stackedH;
        replaceClasses(element, family, family.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'Stacked Alignment');
    };

    global.setContainerControlSize = function (size) {
        var element = selectedElement();
        if (!element)
            return;
        element.classList.toggle('horizontal-scroll-compact', Number(size) > 0);
        edited(element, 'Scroll Control Size');
    };

    global.setContainerControlAlignment = function (fn, cls) {
        var element = selectedElement();
        if (!element)
            return;
        var family = text(fn) === 'vertical' ? hScrollV : hScrollH;
        replaceClasses(element, family, family.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'Scroll Control Alignment');
    };

    /* A scroll control's colour: kept on the container (the attribute names
     * the control) and shown through a custom property of that control. */
    global.setControlColor = function (cls, colour, property, attr) {
        var element = selectedElement();
        var name = text(attr);
        if (!element || !/^data-zundsapp-scroll-control-(btn|icon)$/.test(name))
            return;
        var value = text(colour);
        var variable = '--' + text(cls).replace(/[^A-Za-z0-9_-]/g, '') + '-' + text(property).replace(/[^a-z-]/g, '');
        if (value === '') {
            element.removeAttribute(name);
            element.style.removeProperty(variable);
        } else {
            element.setAttribute(name, value);
            element.style.setProperty(variable, value);
        }
        if (element.getAttribute('style') === '')
            element.removeAttribute('style');
        edited(element, 'Scroll Control Colour');
    };

    global.toggleScrollCorrection = function (off) {
        var element = selectedElement();
        if (!element)
            return;
        if (Number(off) === 1)
            element.setAttribute('data-scroll-correction', 'false');
        else
            element.removeAttribute('data-scroll-correction');
        edited(element, 'Scroll Correction');
    };

    global.toggleShowScrollControls = function (on) {
        var element = selectedElement();
        if (!element)
            return;
        if (Number(on) === 1)
            element.setAttribute('data-show-controls', 'true');
        else
            element.removeAttribute('data-show-controls');
        edited(element, 'Show Scroll Controls');
    };

    /* --- buttons, links and logos --- */

    var buttonStyles = ['flat', 'btn-clean', 'btn-glossy', 'btn-wire', 'btn-style-none'];
    var buttonShapes = ['btn-rd', 'btn-sq'];
    var buttonSizes = ['btn-sm', 'btn-lg', 'btn-xl'];
    var iconAlign = ['btn-icon-left', 'btn-icon-right'];

    function firstClass(element, family, fallback) {
        for (var i = 0; i < family.length; ++i) {
            if (element.classList.contains(family[i]))
                return family[i];
        }
        return fallback;
    }

    function elementIcon(element) {
        return $(element).children('i.icon, i.zunds-element-icon').first();
    }

    function describeButton(element, additional) {
        additional.text = ($(element).text() || '').trim();
        additional.style = firstClass(element, buttonStyles, '');
        additional.shape = firstClass(element, buttonShapes, 'none');
        additional.size = firstClass(element, buttonSizes, 'none');
        additional.width = element.classList.contains('btn-block') ? 'btn-block' : 'none';
        additional.icon = flag(elementIcon(element).length > 0);
        additional['icon-align'] = element.classList.contains('btn-icon-right') ? 1 : 0;
    }

    function linkKind(element) {
        if (element.classList.contains('navbar-brand')) {
            var picture = $(element).children('img').length > 0;
            var words = $(element).children('.logo-text').length > 0;
            return picture && words ? 3 : picture ? 2 : 1;
        }
        return element.classList.contains('nav-link') ? 4 : 0;
    }

    function describeLink(element, additional) {
        var kind = linkKind(element);
        additional.type = kind;
        additional.width = element.classList.contains('a-block')     ? 'a-block'
                           : element.classList.contains('btn-block') ? 'btn-block'
                                                                     : 'none';
        additional.icon = flag(elementIcon(element).length > 0);
        additional['icon-align'] = element.classList.contains('btn-icon-right') ? 1 : 0;
        additional.data = element.getAttribute('text-data-feed') || '-1';
        if (kind === 0 || kind === 4) {
            additional.label = ($(element).text() || '').trim();
            return;
        }
        var img = $(element).children('img').first();
        var words = $(element).children('.logo-text').first();
        additional.label = words.length ? (words.text() || '').trim() : '';
        additional.image = img.attr('src') || '';
        additional.logoHeight = img.attr('height') || '';
        additional.logoWidth = img.attr('width') || '';
        additional.logoAlt = img.attr('alt') || '';
        additional.typeface = words.length ? (words[0].style.fontFamily || '') : '';
        additional.textWeight = words.length ? (words[0].style.fontWeight || '') : '';
        additional.textSize = words.length ? (words[0].style.fontSize || '') : '';
        additional.textHeight = words.length ? (words[0].style.lineHeight || '') : '';
        additional.showClear = flag(words.length > 0 && !!words.attr('style'));
    }

    function describeShare(element, additional) {
        additional.share = element.getAttribute('data-url') || '';
        additional.message = element.getAttribute('data-text') || '';
        additional.via = element.getAttribute('data-via') || '';
    }

    global.SCBS = function (style) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, buttonStyles, buttonStyles.indexOf(text(style)) >= 0 ? style : '');
        edited(element, 'Button Style');
    };

    global.SBCS = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, buttonShapes, buttonShapes.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'Button Shape');
    };

    global.setElementIcon = function (state) {
        var element = selectedElement();
        if (!element)
            return;
        var icon = elementIcon(element);
        if (Number(state) === 1) {
            if (icon.length)
                return;
            var glyph = document.createElement('i');
            glyph.className = 'icon zunds-element-icon icon-star';
            glyph.setAttribute('aria-hidden', 'true');
            element.insertBefore(glyph, element.firstChild);
        } else {
            if (!icon.length)
                return;
            icon.remove();
            element.classList.remove('btn-icon-left', 'btn-icon-right');
        }
        edited(element, 'Element Icon');
    };

    global.setElementIconAlignment = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, iconAlign, iconAlign.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'Icon Alignment');
    };

    /* The logo's kind: 1 text, 2 picture, 3 both. What the kind leaves out is
     * kept hidden on the element so switching back restores it. */
    global.SLT = function (kind, path) {
        var element = selectedElement();
        var wanted = parseInt(kind, 10);
        if (!element || !element.classList.contains('navbar-brand') || !(wanted >= 1 && wanted <= 3))
            return;
        var $el = $(element);
        var img = $el.children('img').first();
        var words = $el.children('.logo-text').first();
        var keep = $el.children('template.zunds-logo-parts').first();
        if (!keep.length) {
            keep = $(document.createElement('template')).addClass('zunds-logo-parts');
            $el.append(keep);
        }
        function restore(selector, make) {
            var kept = $(keep[0].content).children(selector).first();
            if (kept.length)
                return kept;
            return $(make());
        }
        if (wanted >= 2 && !img.length) {
            img = restore('img', function () {
                var picture = document.createElement('img');
                picture.setAttribute('src', text(path) || 'img/placeholder-image.png');
                picture.setAttribute('alt', 'Logo');
                return picture;
            });
            $el.prepend(img);
        } else if (wanted === 1 && img.length) {
            keep[0].content.appendChild(img[0]);
        }
        if (wanted !== 2 && !words.length) {
            words = restore('.logo-text', function () {
                var span = document.createElement('span');
                span.className = 'logo-text';
                span.textContent = 'Logo';
                return span;
            });
            keep.before(words);
        } else if (wanted === 2 && words.length) {
            keep[0].content.appendChild(words[0]);
        }
        if (!keep[0].content.childNodes.length)
            keep.remove();
        edited(element, 'Logo Type');
    };

    /* The label fields of buttons and links, and the logo's text, picture and
     * measure fields: set by name through sidebarFieldDataChanged. */
    Zunds.fieldEditors = Zunds.fieldEditors || {};

    function ownTextNodes(element)
    {
        var icon = elementIcon(element)[0];
        var found = [];
        (function walk(node) {
            for (var child = node.firstChild; child; child = child.nextSibling) {
                if (child === icon)
                    continue;
                if (child.nodeType === 3)
                    found.push(child);
                else if (child.nodeType === 1 && child.tagName.toLowerCase() !== 'template')
                    walk(child);
            }
        })(element);
        return found;
    }

    /* A label keeps the element's icon and, when all its words sit in one
     * text node, the markup around them. */
    Zunds.fieldEditors['element-label'] = function(element, value) {
        if (element.tagName.toLowerCase() !== 'a' && element.tagName.toLowerCase() !== 'button')
            return false;
        if (element.classList.contains('navbar-brand'))
            return false;
        var label = text(value);
        var nodes = ownTextNodes(element);
        var worded = nodes.filter(function(n) { return n.data.trim() !== ''; });
        if (worded.length === 1) {
            var node = worded[0];
            var lead = node.data.match(/^\s*/)[0];
            var trail = node.data.match(/\s*$/)[0];
            if (node.data.trim() === label)
                return false;
            node.data = lead + label + trail;
            return true;
        }
        if (worded.length === 0 && label === '')
            return false;
        var icon = elementIcon(element)[0];
        Array.prototype.slice.call(element.childNodes).forEach(function(child) {
            if (child !== icon)
                element.removeChild(child);
        });
        element.appendChild(document.createTextNode(icon ? ' ' + label : label));
        return true;
    };

    function logoParts(element)
    {
        if (!element.classList.contains('navbar-brand'))
            return null;
        return {img : $(element).children('img').first(), words : $(element).children('.logo-text').first()};
    }

    Zunds.fieldEditors['logo-text'] = function(element, value) {
        var parts = logoParts(element);
        if (!parts || !parts.words.length || parts.words.text() === text(value))
            return false;
        parts.words[0].textContent = text(value);
        return true;
    };

    [[ 'logo-alt', 'alt' ], [ 'logo-height', 'height' ], [ 'logo-width', 'width' ]].forEach(function(pair) {
        Zunds.fieldEditors[pair[0]] = function(element, value) {
            var parts = logoParts(element);
            return !!parts && parts.img.length > 0 && Zunds.panel.setOrRemove(parts.img[0], pair[1], value);
        };
    });

    [[ 'logo-text-size', 'font-size' ], [ 'logo-text-height', 'line-height' ]].forEach(function(pair) {
        Zunds.fieldEditors[pair[0]] = function(element, value) {
            var parts = logoParts(element);
            if (!parts || !parts.words.length)
                return false;
            var words = parts.words[0];
            var before = words.style.getPropertyValue(pair[1]);
            if (text(value) === '')
                words.style.removeProperty(pair[1]);
            else
                words.style.setProperty(pair[1], text(value));
            if (!words.getAttribute('style'))
                words.removeAttribute('style');
            return words.style.getPropertyValue(pair[1]) !== before;
        };
    });

    /* The logo's font: the font menu's family on the logo text. */
    var setTextTypeFace = global.setTypeFace;
    global.setTypeFace = function(family) {
        var element = selectedElement();
        var parts = element ? logoParts(element) : null;
        if (!parts)
            return setTextTypeFace ? setTextTypeFace.apply(this, arguments) : undefined;
        var name = text(family).replace(/"/g, '').replace(/\\/g, '').trim();
        if (!name || !parts.words.length)
            return undefined;
        parts.words[0].style.setProperty('font-family', '"' + name + '"');
        edited(element, 'Font');
        return undefined;
    };

    /* Text typed into a button or link on the canvas shows in its label field. */
    $(document).on('input', '#doc-root a[contenteditable], #doc-root button[contenteditable]', function() {
        if (!this.classList.contains('navbar-brand'))
            Zunds.post('updatedLinkLabel', ($(this).text() || '').trim());
    });

    global.CLTIS = function () {
        var element = selectedElement();
        var words = element ? $(element).children('.logo-text').first() : $();
        if (!words.length || !words.attr('style'))
            return;
        words.removeAttr('style');
        edited(element, 'Clear Logo Text Style');
    };

    /* --- icons --- */

    var iconSizes = ['none', 'icon-sm', 'icon-md', 'icon-lg', 'icon-xl'];
    var iconEffects = ['none', 'sm-shadow', 'lg-shadow', 'pressed-t', 'glow-t', 'threeD-t'];
    var iconFrames = ['none', 'icon-round', 'icon-square', 'icon-rounded', 'icon-semi-rounded-a',
                      'icon-semi-rounded-b'];
    var iconOwnClasses = iconSizes.concat(iconEffects, iconFrames);

    function describeIcon(element, additional) {
        additional.size = tagOf(element, iconSizes);
        additional.style = tagOf(element, iconEffects);
        additional.frame = tagOf(element, iconFrames);
        var glyph = (element.getAttribute('class') || '').split(/\s+/).filter(function (c) {
            return c && iconOwnClasses.indexOf(c) < 0;
        });
        additional.icon = glyph.join(' ');
        additional.iconClass = glyph.filter(function (c) { return c !== 'icon' && c !== 'fa'; })[0] || '';
        additional.nested = flag(!$(element).parent().is('div, section, .zund') ||
                                 $(element).parent().is('a, button, .btn'));
    }

    function describeDisqus(element, additional) {
        additional.name = element.getAttribute('data-disqus-shortname') || '';
    }

    function describePulse(element, additional) {
        additional.type = element.getAttribute('data-pulse-type') || '0';
        additional.id = element.getAttribute('data-pulse-id') || '';
    }

    function describeOctober(element, additional) {
        additional.id = element.getAttribute('data-cms-block-name') || '';
    }

    /* An October block's name names its content file: the two attributes
     * the export and the canvas look for follow it, in file-name letters. */
    Zunds.fieldEditors['data-cms-block-name'] = function (element, value) {
        var name = text(value).replace(/[^A-Za-z0-9_-]/g, '');
        if (name === '' || name === element.getAttribute('data-cms-block-name'))
            return false;
        element.setAttribute('data-cms-block-name', name);
        element.setAttribute('data-cms-block', name);
        return true;
    };

    function describeSVGIcon(element, additional) {
        additional['icon-id'] = element.getAttribute('data-icon-id') || '';
        additional['auto-class'] = element.getAttribute('auto-style-class') || '';
        additional.nested = flag($(element).parent().is('a, button, .btn'));
    }

    global.setIconFontStyle = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, iconEffects, iconEffects.indexOf(text(cls)) > 0 ? cls : '');
        edited(element, 'Icon Style');
    };

    global.setIconFontFrame = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, iconFrames, iconFrames.indexOf(text(cls)) > 0 ? cls : '');
        edited(element, 'Icon Frame');
    };

    /* A style value of an SVG icon goes into its automatic class at the
     * active breakpoint, through the class system. The fill rule is written
     * as the CSS property browsers know. */
    var svgProperties = ['width', 'height', 'fill', 'stroke', 'background-color', 'stroke-width',
                         'stroke-linecap', 'fill-rule'];
    global.setSVGIconCSSStyle = function (value, property) {
        var element = selectedElement();
        var name = text(property) === 'fill-type' ? 'fill-rule' : text(property);
        if (!element || svgProperties.indexOf(name) < 0 || !Zunds.classes)
            return;
        var auto = element.getAttribute('auto-style-class') || '';
        if (!/^[A-Za-z_][A-Za-z0-9_-]*$/.test(auto)) {
            auto = 'svg-icon-' + Math.random().toString(36).slice(2, 8);
            element.setAttribute('auto-style-class', auto);
            element.classList.add(auto);
        }
        Zunds.classes.valueChanged(auto, name, text(value), '');
        edited(element, 'SVG Icon Style');
    };

    /* --- lists and navigation --- */

    var listLayouts = ['', 'list-inline'];
    var listStyles = ['', 'list-divided', 'list-pills'];
    var listSpacing = /^is-(lg-|md-|sm-)?s[0-3]$/;

    function describeList(element, additional) {
        var $el = $(element);
        additional.isNavigation = $el.hasClass('navbar-nav') || $el.closest('nav').length > 0;
        additional.isDropdown = $el.hasClass('dropdown-menu');
        additional.layout = tagOf(element, listLayouts);
        additional.style = tagOf(element, listStyles);
        var spacing = 0;
        (element.getAttribute('class') || '').split(/\s+/).forEach(function (c) {
            var m = /^is-(lg-|md-|sm-)?s([0-3])$/.exec(c);
            if (m)
                spacing = Number(m[2]);
        });
        additional.spacing = spacing;
        additional.source = element.getAttribute('data-menu-source') || '-1';
        additional.items = String($el.children('li').length);
    }

    function describeNavBar(element, additional) {
        var $el = $(element);
        additional.darkTheme = $el.hasClass('navbar-dark');
        additional.logo = $el.find('.navbar-brand').not('.d-none').length > 0;
        additional.nav = $el.find('.site-navigation').not('.d-none').length > 0;
        additional.content = $el.find('.navbar-content').not('.d-none').length > 0;
        additional.hoverOpen = $el.hasClass('hover-open');
    }

    var toggleBreakpoints = ['navbar-expand-lg', 'navbar-expand-md', 'navbar-expand-sm'];
    var menuStyles = ['special-dropdown-nav', 'nav-special sidebar-nav', 'nav-special fullscreen-nav',
                      'nav-special fullscreen-nav open-up', 'nav-special fullscreen-nav open-down',
                      'nav-special fullscreen-nav open-left', 'nav-special fullscreen-nav open-right'];
    var menuIconClass = /^menu-icon-[a-z-]+$/;
    /* The menu symbols from tag 2 on (tag 1 is the standard one, no class). */
    var menuIcons = ['menu-icon-thin-bars', 'menu-icon-thick-bars', 'menu-icon-rounded-bars', 'menu-icon-two-bars',
                     'menu-icon-two-bars-thick', 'menu-icon-normal-list', 'menu-icon-rounded-list',
                     'menu-icon-uneven-list', 'menu-icon-rounded-uneven-list', 'menu-icon-uneven-b-list',
                     'menu-icon-rounded-uneven-b-list', 'menu-icon-circles', 'menu-icon-circles-vert',
                     'menu-icon-circle-grid', 'menu-icon-squares', 'menu-icon-squares-vert', 'menu-icon-square-grid',
                     'menu-icon-circle-with-dots', 'menu-icon-square-with-dots'];

    function describeNavToggle(element, additional) {
        var nav = $(element).closest('nav')[0] || element;
        additional.breakPoint = tagOf(nav, toggleBreakpoints);
        var icon = (element.getAttribute('class') || '').split(/\s+/).filter(function (c) {
            return menuIconClass.test(c);
        })[0] || '';
        additional.iconStyle = icon === '' ? 1 : Math.max(1, menuIcons.indexOf(icon) + 2);
        var style = 0;
        for (var i = menuStyles.length - 1; i >= 0; --i) {
            if (tokens(menuStyles[i]).every(function (t) { return nav.classList.contains(t); })) {
                style = i;
                break;
            }
        }
        additional.menuStyle = style;
        additional.iconColor = element.getAttribute('data-icon-color') || '';
        additional['auto-class'] = element.getAttribute('auto-style-class') || 'undefined';
    }

    global.setWPMenuDataSource = function (value) {
        var element = selectedElement();
        if (!element || !/^wordpress-(primary|secondary)-nav$/.test(text(value)))
            return;
        element.setAttribute('data-menu-source', text(value));
        edited(element, 'List Data Source');
    };

    global.setListDataSource = function (id) {
        var element = selectedElement();
        var value = parseInt(id, 10);
        if (!element || isNaN(value))
            return;
        if (value === -1)
            element.removeAttribute('data-menu-source');
        else
            element.setAttribute('data-menu-source', String(value));
        edited(element, 'List Data Source');
    };

    /* The bound menu's items are drawn by whoever owns the menus; this asks
     * them to draw the selected list again. */
    global.refreshDataSource = function () {
        var element = selectedElement();
        if (element && Zunds.menus && typeof Zunds.menus.refresh === 'function')
            Zunds.menus.refresh(element);
    };

    global.setListItemSpacing = function (cls) {
        var element = selectedElement();
        var wanted = text(cls);
        if (!element || (wanted !== '' && !listSpacing.test(wanted)))
            return;
        var infix = (/^is-(lg-|md-|sm-)?/.exec(wanted) || ['', ''])[1] || '';
        (element.getAttribute('class') || '').split(/\s+/).forEach(function (c) {
            var m = /^is-(lg-|md-|sm-)?s[0-3]$/.exec(c);
            if (m && (m[1] || '') === infix)
                element.classList.remove(c);
        });
        if (wanted !== '')
            element.classList.add(wanted);
        edited(element, 'List Spacing');
    };

    global.setListStyle = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, listStyles, listStyles.indexOf(text(cls)) >= 0 ? cls : '');
        edited(element, 'List Style');
    };

    global.setListLayout = function (cls) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, listLayouts, listLayouts.indexOf(text(cls)) >= 0 ? cls : '');
        if (!element.classList.contains('list-inline'))
            replaceClasses(element, listStyles, '');
        edited(element, 'List Layout');
    };

    /* The list's item count. A list bound to a menu takes its items from
     * the menu and is left alone. */
    global.setListCount = function (count) {
        var element = selectedElement();
        var wanted = parseInt(count, 10);
        if (!element || !/^(ul|ol)$/i.test(element.tagName) || !(wanted >= 1 && wanted <= 200))
            return;
        var bound = element.getAttribute('data-menu-source');
        if (bound !== null && bound !== '-1')
            return;
        var items = $(element).children('li');
        if (!items.length || wanted === items.length)
            return;
        resizeItems(element, items, wanted);
        edited(element, 'List Items');
    };

    global.setNavBarTheme = function (type) {
        var element = selectedElement();
        if (!element || ['navbar-light', 'navbar-dark'].indexOf(text(type)) < 0)
            return;
        replaceClasses(element, ['navbar-light', 'navbar-dark'], type);
        edited(element, 'Nav Bar Theme');
    };

    /* A part of the nav bar is hidden, never removed, so turning it on again
     * brings back what it held. */
    var navParts = ['.navbar-brand', '.site-navigation', '.navbar-content'];
    global.toggleNavBarComponents = function (tag, state) {
        var element = selectedElement();
        var selector = navParts[Number(tag)];
        if (!element || !selector)
            return;
        var part = $(element).find(selector).first();
        if (!part.length)
            return;
        part.toggleClass('d-none', Number(state) !== 1);
        edited(element, 'Nav Bar Parts');
    };

    global.toggleOpenMenuOnHover = function () {
        var element = selectedElement();
        if (!element)
            return;
        element.classList.toggle('hover-open');
        edited(element, 'Open Menus On Hover');
    };

    function toggleNav(element) {
        return $(element).closest('nav')[0] || null;
    }

    global.STMBP = function (cls) {
        var element = selectedElement();
        var nav = element && toggleNav(element);
        if (!nav || toggleBreakpoints.indexOf(text(cls)) < 0)
            return;
        replaceClasses(nav, toggleBreakpoints, cls);
        edited(element, 'Menu Breakpoint');
    };

    global.STMNS = function (cls) {
        var element = selectedElement();
        var wanted = text(cls).trim();
        if (!element || (wanted !== '' && !menuIconClass.test(wanted)))
            return;
        (element.getAttribute('class') || '').split(/\s+/).forEach(function (c) {
            if (menuIconClass.test(c))
                element.classList.remove(c);
        });
        if (wanted !== '')
            element.classList.add(wanted);
        edited(element, 'Menu Symbol');
    };

    global.setMenuIconColor = function (colour) {
        var element = selectedElement();
        if (!element)
            return;
        var value = text(colour);
        if (value === '') {
            element.removeAttribute('data-icon-color');
            element.style.removeProperty('--menu-icon-color');
        } else {
            element.setAttribute('data-icon-color', value);
            element.style.setProperty('--menu-icon-color', value);
        }
        if (element.getAttribute('style') === '')
            element.removeAttribute('style');
        edited(element, 'Menu Icon Colour');
    };

    global.STMS = function (cls) {
        var element = selectedElement();
        var nav = element && toggleNav(element);
        if (!nav || menuStyles.indexOf(text(cls)) < 0)
            return;
        replaceClasses(nav, menuStyles, cls);
        edited(element, 'Menu Style');
    };

    /* --- cards, alerts and modals --- */

    /* By tag, as the canvas context menu numbers them (1 to 4). */
    var alertTypes = ['alert-primary', 'alert-success', 'alert-info', 'alert-warning', 'alert-danger',
                      'alert-secondary', 'alert-light', 'alert-dark'];
    var modalPositions = ['', 'modal-dialog-centered'];
    var modalSizes = ['modal-sm', '', 'modal-lg', 'modal-fullscreen'];

    function describeCard(element, additional) {
        var $el = $(element);
        additional.corners = firstClass(element, ['card-rd', 'card-sq'], '');
        additional.header = $el.children('.card-header').not('.d-none').length > 0;
        additional.footer = $el.children('.card-footer').not('.d-none').length > 0;
        additional.border = !$el.hasClass('border-0');
    }

    function describeAlert(element, additional) {
        additional.type = tagOf(element, alertTypes);
    }

    function describeModal(element, additional) {
        var $el = $(element);
        var dialog = $el.find('.modal-dialog').first();
        additional.header = $el.find('.modal-header').not('.d-none').length > 0;
        additional.footer = $el.find('.modal-footer').not('.d-none').length > 0;
        additional['close-btn'] = $el.find('.modal-header .btn-close').not('.d-none').length > 0;
        additional.animate = $el.hasClass('fade');
        additional.position = dialog.hasClass('modal-dialog-centered') ? 1 : 0;
        var size = 1;
        if (dialog.length)
            size = dialog.hasClass('modal-sm') ? 0 : dialog.hasClass('modal-lg') ? 2 :
                dialog.hasClass('modal-fullscreen') ? 3 : 1;
        additional.size = size;
    }

    global.setCardStyle = function (kind, cls, replaced) {
        var element = selectedElement();
        if (!element)
            return;
        replaceClasses(element, tokens(replaced), tokens(cls).filter(function (t) {
            return tokens(replaced).indexOf(t) >= 0;
        }).join(' '));
        edited(element, text(kind) || 'Card Style');
    };

    /* Shows or hides a part of a card or modal ("class", "card-header"...).
     * A part turned off is hidden so turning it on brings its content back. */
    var sectionParts = ['card-header', 'card-footer', 'modal-header', 'modal-footer', 'btn-close'];
    global.toggleCardSection = function (state, targetType, target) {
        var element = selectedElement();
        var cls = text(target);
        if (!element || text(targetType) !== 'class' || sectionParts.indexOf(cls) < 0)
            return;
        var on = Number(state) === 1;
        var part = $(element).find('.' + cls).first();
        if (!part.length) {
            if (!on)
                return;
            var made = document.createElement(cls === 'btn-close' ? 'button' : 'div');
            made.className = cls;
            if (cls === 'btn-close') {
                made.setAttribute('type', 'button');
                made.setAttribute('data-bs-dismiss', 'modal');
                made.setAttribute('aria-label', 'Close');
                var header = $(element).find('.modal-header').first();
                if (!header.length)
                    return;
                header.append(made);
            } else {
                made.textContent = /header/.test(cls) ? 'Header' : 'Footer';
                var holder = /^modal/.test(cls) ? $(element).find('.modal-content').first() : $(element);
                if (!holder.length)
                    return;
                if (/header/.test(cls))
                    holder.prepend(made);
                else
                    holder.append(made);
            }
        } else {
            part.toggleClass('d-none', !on);
        }
        edited(element, 'Show Section');
    };

    global.SAMS = function (cls) {
        var element = selectedElement();
        if (!element || alertTypes.indexOf(text(cls)) < 0)
            return;
        replaceClasses(element, alertTypes, cls);
        edited(element, 'Alert Style');
    };

    global.setModalAnimate = function (value) {
        var element = selectedElement();
        if (!element)
            return;
        element.classList.toggle('fade', text(value) === 'fade');
        edited(element, 'Modal Animation');
    };

    function modalDialog(element) {
        return $(element).find('.modal-dialog')[0] || null;
    }

    global.setModalPosition = function (cls) {
        var element = selectedElement();
        var dialog = element && modalDialog(element);
        if (!dialog || modalPositions.indexOf(text(cls)) < 0)
            return;
        replaceClasses(dialog, modalPositions, cls);
        edited(element, 'Modal Position');
    };

    global.setModalSize = function (cls) {
        var element = selectedElement();
        var dialog = element && modalDialog(element);
        if (!dialog || modalSizes.indexOf(text(cls)) < 0)
            return;
        replaceClasses(dialog, modalSizes, cls);
        edited(element, 'Modal Size');
    };

    /* --- CMS blocks and the WordPress post loop --- */

    var cmsClasses = ['cms-editable', 'cms-repeatable', 'cushycms'];

    global.WOIOB = function (kind) {
        var element = selectedElement();
        var block = text(kind).replace(/[^A-Za-z0-9_-]/g, '');
        if (!element || block === '' || $(element).parent().is('[data-cms-block]'))
            return;
        // October's content blocks are found by their class and named by
        // data-cms-block-name.
        var wrapper = document.createElement('div');
        wrapper.setAttribute('data-cms-block', block);
        wrapper.className = 'october-cms-block';
        wrapper.setAttribute('data-cms-block-name', block);
        element.parentNode.insertBefore(wrapper, element);
        wrapper.appendChild(element);
        edited(element, 'Wrap In CMS Block');
    };

    global.UWCMSC = function () {
        var element = selectedElement();
        var wrapper = element && $(element).parent('[data-cms-block]')[0];
        if (!wrapper)
            return;
        while (wrapper.firstChild)
            wrapper.parentNode.insertBefore(wrapper.firstChild, wrapper);
        wrapper.remove();
        edited(element, 'Unwrap CMS Content');
    };

    global.ACMSET = function (cls) {
        var element = selectedElement();
        if (!element || cmsClasses.indexOf(text(cls)) < 0)
            return;
        element.classList.toggle(text(cls));
        edited(element, 'CMS Class');
    };

    /* A column's post loop, under the names project files carry; an older
     * project's data-wp-loop-* attribute goes once the value is set again. */
    function postLoopSetter(key, title, clean) {
        var attribute = key === 'type' ? 'wp-post-loop-container-type' : 'wp-post-loop-container-' + key;
        return function (value) {
            var element = selectedElement();
            if (!element)
                return;
            var v = clean ? clean(text(value)) : text(value);
            element.removeAttribute('data-wp-loop-' + key);
            if (v === '' || (key === 'type' && v === 'none'))
                element.removeAttribute(attribute);
            else
                element.setAttribute(attribute, v);
            edited(element, title);
        };
    }
    function loopWord(v) { return v.toLowerCase().replace(/[^a-z0-9_-]/g, ''); }
    // A post type's name ("case study") is kept in the form the theme
    // registers it under ("case_study").
    function loopTypeWord(v) { return loopWord(v.replace(/\s+/g, '_')); }
    function loopNumber(v) { var n = parseInt(v, 10); return isNaN(n) || n <= 0 ? '' : String(n); }
    function loopNumbers(v) { return v.replace(/[^0-9,]/g, ''); }
    global.setWordpressPostLoopType = postLoopSetter('type', 'Post Loop Type', loopTypeWord);
    global.setWordpressPostLoopAuthor = postLoopSetter('author', 'Post Loop Author', loopWord);
    global.setWordpressPostLoopOrderBy = postLoopSetter('orderby', 'Post Loop Order By', loopWord);
    global.setWordpressPostLoopOrder = postLoopSetter('order', 'Post Loop Order', loopWord);
    global.setWordpressPostsPerPage = postLoopSetter('per-page', 'Posts Per Page', loopNumber);
    global.setWordpressPostCategories = postLoopSetter('categories', 'Post Categories', loopNumbers);
    global.setWordpressPostTags = postLoopSetter('tags', 'Post Tags', null);
    global.setWordpressExcludePostIDs = postLoopSetter('exclude', 'Excluded Posts', loopNumbers);

    /* A section's WordPress switches: its visibility in the customizer, and
     * whether the page's post loop starts at it. */
    var zundWordpressAttributes = ['data-wp-toggle-visibility', 'data-wp-loop-start'];
    global.setWordpressZundAttr = function (attribute, state) {
        var element = selectedElement();
        var name = text(attribute);
        if (!element || zundWordpressAttributes.indexOf(name) < 0)
            return;
        if (Number(state) === 1)
            element.setAttribute(name, 'true');
        else
            element.removeAttribute(name);
        edited(element, name === 'data-wp-loop-start' ? 'Post Loop Start' : 'Toggle Visibility');
    };

    /* --- what a selection reports --- */

    var describers = {
        'Div Container': describeContainer,
        'Button': describeButton,
        'Link': describeLink,
        'X Post Button': describeShare,
        'Icon': describeIcon,
        'SVG Icon': describeSVGIcon,
        'List': describeList,
        'Nav Bar': describeNavBar,
        'Nav Toggle': describeNavToggle,
        'Card': describeCard,
        'Alert': describeAlert,
        'Modal': describeModal,
        'Disqus': describeDisqus,
        'Pulse CMS': describePulse,
        'October CMS': describeOctober
    };

    Zunds.selection.addDescriber(function (element, description) {
        var describe = describers[description.type];
        if (describe)
            describe(element, description.additional);
    });
})(window);
