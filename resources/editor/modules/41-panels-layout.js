/* The page side of the section, row, column and divider panels, the shared
 * spacing, size, alignment and visibility controls, and the attribute,
 * tooltip and note sections: what these kinds report under "additional" when
 * selected, and the setters the panels call. Every setter changes the
 * selected element (TIO) or its section and makes one undo step; values go
 * in through attributes, classes and DOM calls, never as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var attributeName = /^[A-Za-z_][A-Za-z0-9_:.-]*$/;

    var selectedElement = Zunds.panel.target;

    function selectedZund() {
        var element = selectedElement();
        return element ? $(element).closest('.zund')[0] || null : null;
    }

    var edited = Zunds.panel.edited;

    var text = Zunds.panel.text;

    var tokens = Zunds.panel.tokens;

    var replaceClasses = Zunds.panel.replaceClasses;

    function tagOf(element, family, fallback) {
        for (var i = 0; i < family.length; ++i) {
            var wanted = tokens(family[i]);
            if (wanted.length && wanted.every(function (t) { return element.classList.contains(t); }))
                return i;
        }
        return fallback === undefined ? 0 : fallback;
    }

    function on(value) {
        return value === true || value === 'true' || Number(value) === 1;
    }

    /* --- sections --- */

    /* Padding presets by tag (6 is the full-screen padding). */
    var zundPadding = ['zund-no-padding', 'zund-sm', 'zund-md', 'zund-lg', 'zund-xl', 'zund-xxl', 'zund-fill-screen'];
    /* Classic dividers by tag; 0 and 5 are none. */
    var zundDividers = ['', 'zund-divider-full-solid', 'zund-divider-full-dashed', 'zund-divider-center-solid',
                        'zund-divider-center-dashed', ''];
    var zundBgStyles = ['', 'bg-repeat', 'bg-center', 'bg-l-edge', 'bg-r-edge', 'bg-t-edge', 'bg-tl-edge',
                        'bg-tr-edge', 'bg-b-edge', 'bg-bl-edge', 'bg-br-edge'];
    var zundTextures = ['', 'zund-bg-texture texture-paper', 'zund-bg-texture texture-fabric',
                        'zund-bg-texture texture-geometry-shapes', 'zund-bg-texture texture-geometry-shapes-2',
                        'zund-bg-texture texture-pixels', 'zund-bg-texture texture-dots',
                        'zund-bg-texture texture-diagonal-lines', 'zund-bg-texture texture-vertical-lines',
                        'zund-bg-texture texture-square', 'zund-bg-texture texture-square-lg',
                        'zund-bg-texture texture-darken', 'zund-bg-texture texture-darken-strong'];
    var wrapperTags = ['section', 'header', 'footer', 'main', 'article', 'aside', 'nav'];

    /* The seventeen edge shapes, each a path in a 100 x 10 box. */
    var edgeShapes = {
        'slant': 'M0,10 L100,0 L100,10 Z',
        'slant-opacity': 'M0,10 L100,0 L100,10 Z M0,10 L100,4 L100,10 Z',
        'curve': 'M0,10 Q50,-10 100,10 Z',
        'curve-left': 'M0,10 Q0,0 100,0 L100,10 Z',
        'curve-right': 'M0,0 Q100,0 100,10 L0,10 Z',
        'zigzag': 'M0,10 L0,5 L10,0 L20,5 L30,0 L40,5 L50,0 L60,5 L70,0 L80,5 L90,0 L100,5 L100,10 Z',
        'arrow': 'M0,10 L0,0 L45,0 L50,8 L55,0 L100,0 L100,10 Z',
        'fan': 'M0,10 L50,0 L100,10 Z M0,10 L25,3 L75,3 L100,10 Z',
        'triangle': 'M0,10 L70,0 L100,10 Z',
        'clouds': 'M0,10 Q10,0 20,6 Q30,0 40,6 Q50,0 60,6 Q70,0 80,6 Q90,0 100,6 L100,10 Z',
        'waves': 'M0,6 C20,0 30,12 50,6 C70,0 80,12 100,6 L100,10 L0,10 Z',
        'waves-opacity': 'M0,6 C20,0 30,12 50,6 C70,0 80,12 100,6 L100,10 L0,10 Z M0,8 C25,2 75,12 100,4 L100,10 L0,10 Z',
        'mountains': 'M0,10 L15,3 L30,8 L50,0 L70,7 L85,2 L100,8 L100,10 Z',
        'grass': 'M0,10 L5,4 L10,10 L15,3 L20,10 L25,5 L30,10 L35,2 L40,10 L45,4 L50,10 L55,3 L60,10 L65,5 ' +
                 'L70,10 L75,2 L80,10 L85,4 L90,10 L95,3 L100,10 Z',
        'paper': 'M0,10 L0,6 L8,7 L15,5 L24,7 L33,5 L41,7 L52,5 L60,7 L70,5 L79,7 L88,5 L100,6 L100,10 Z',
        'straight': 'M0,10 L0,6 L100,6 L100,10 Z'
    };
    var svgNS = 'http://www.w3.org/2000/svg';
    var flipClasses = ['zund-divider-flip-x', 'zund-divider-flip-y'];

    function edgeName(edge) {
        return Number(edge) === 1 ? 'bottom' : 'top';
    }

    function edgeOf(zund, edge) {
        return $(zund).children('.zund-edge-divider.zund-edge-' + edgeName(edge))[0] || null;
    }

    function randomClass(prefix) {
        return prefix + Math.random().toString(36).slice(2, 8);
    }

    function edgeValues(zund, edge) {
        var divider = edgeOf(zund, edge);
        var name = edgeName(edge);
        var values = {};
        values[name + '-type'] = divider ? divider.getAttribute('data-edge-type') || 'none' : 'none';
        values[name + '-color'] = divider ? divider.getAttribute('data-edge-color') || '' : '';
        values[name + '-flip-x'] = !!divider && divider.classList.contains('zund-divider-flip-x');
        values[name + '-flip-y'] = !!divider && divider.classList.contains('zund-divider-flip-y');
        var cls = divider ? divider.getAttribute('auto-style-class') || '' : '';
        values[name + '-class'] = cls ? '.' + cls : '.undefined';
        return values;
    }

    function describeZund(element, additional) {
        var data = element.dataset;
        additional.videoBG = element.classList.contains('zund-video-bg');
        additional.isZundGroup = element.classList.contains('zund-group') || $(element).children('.zund').length > 0;
        additional.padding = tagOf(element, zundPadding, 0);
        additional.image = data.zundBg || '';
        additional.width = element.classList.contains('full-width-zund') ? 'full-width-zund' : 'none';
        additional.dividers = tagOf(element, zundDividers, 5);
        additional.style = tagOf(element, zundBgStyles, 0);
        additional.texture = tagOf(element, zundTextures, 0);
        additional.parallax = element.classList.contains('parallax');
        additional.sticky = element.classList.contains('sticky-top');
        additional.topRow = $(element).children('.zund-top-area').length > 0;
        additional.bottomRow = $(element).children('.zund-bottom-area').length > 0;
        additional.video = data.zundVideo || '';
        additional.edgeDividers = $.extend(edgeValues(element, 0), edgeValues(element, 1));
        additional.zundMask = {
            type: data.zundMask || 'none', color: data.zundMaskColor || '',
            'flip-x': data.zundMaskFlipX === 'true', 'flip-y': data.zundMaskFlipY === 'true',
            'mask-class': data.zundMaskClass || 'undefined'
        };
        var tag = element.tagName.toLowerCase();
        additional.zundWrapper = wrapperTags.indexOf(tag) >= 0 ? tag : 'none';
        additional.theme = element.getAttribute('data-zundsapp-theme') || 'none';
        additional['wp-toggle-visibility'] = element.getAttribute('data-wp-toggle-visibility') || '';
        additional['wp-loop-start'] = element.getAttribute('data-wp-loop-start') || '';
        additional['wp-global'] = !!(element.closest && element.closest('.global-area'));
    }

    function zundSetter(title, change) {
        return function () {
            var zund = selectedZund();
            if (zund && change.apply(null, [zund].concat(Array.prototype.slice.call(arguments))) !== false)
                edited(selectedElement(), title);
        };
    }

    /* A padding preset; with `all` every section of the active page takes it. */
    global.setZundPadding = function (cls, all) {
        var zund = selectedZund();
        var value = text(cls) === 'none' ? 'zund-no-padding' : text(cls);
        if (!zund || zundPadding.indexOf(value) < 0)
            return;
        var sections = on(all) ? $(zund).closest('.page').find('.zund').toArray() : [zund];
        var changed = false;
        sections.forEach(function (section) {
            changed = replaceClasses(section, zundPadding, value) || changed;
        });
        if (changed)
            edited(selectedElement(), 'Zund Padding');
    };

    global.setZundWidth = zundSetter('Zund Width', function (zund, cls) {
        if (text(cls) !== 'full-width-zund' && text(cls) !== 'none' && text(cls) !== '')
            return false;
        return replaceClasses(zund, ['full-width-zund'], text(cls) === 'full-width-zund' ? 'full-width-zund' : '');
    });

    global.setZundDivider = zundSetter('Zund Divider', function (zund, tag) {
        var index = parseInt(tag, 10);
        if (!(index >= 0 && index < zundDividers.length))
            return false;
        return replaceClasses(zund, zundDividers, zundDividers[index]);
    });

    global.setZundBGStyle = zundSetter('Zund Background Style', function (zund, cls) {
        if (zundBgStyles.indexOf(text(cls)) < 0)
            return false;
        return replaceClasses(zund, zundBgStyles, text(cls));
    });

    global.setZundTexture = zundSetter('Zund Texture', function (zund, cls) {
        if (zundTextures.indexOf(text(cls)) < 0)
            return false;
        return replaceClasses(zund, zundTextures, text(cls));
    });

    global.setZundParallax = zundSetter('Zund Parallax', function (zund, state) {
        return replaceClasses(zund, ['parallax'], on(state) ? 'parallax' : '');
    });

    global.setZundSticky = zundSetter('Zund Sticky', function (zund, state) {
        return replaceClasses(zund, ['sticky-top'], on(state) ? 'sticky-top' : '');
    });

    /* The video background: a muted looping video behind the content, its
     * source the section's video (set by the asset chooser). */
    global.setZundVideoBG = zundSetter('Zund Video Background', function (zund, state) {
        var want = on(state);
        if (want === zund.classList.contains('zund-video-bg'))
            return false;
        $(zund).children('video.zund-bg-video').remove();
        zund.classList.toggle('zund-video-bg', want);
        if (want && zund.dataset.zundVideo) {
            var video = document.createElement('video');
            video.className = 'zund-bg-video';
            ['autoplay', 'muted', 'loop', 'playsinline'].forEach(function (a) { video.setAttribute(a, ''); });
            video.setAttribute('src', zund.dataset.zundVideo);
            zund.insertBefore(video, zund.firstChild);
        }
        return true;
    });

    function removeZundImage(zund) {
        if (!zund.hasAttribute('data-zund-bg') && !zund.style.backgroundImage)
            return false;
        zund.removeAttribute('data-zund-bg');
        zund.style.removeProperty('background-image');
        if (zund.getAttribute('style') === '')
            zund.removeAttribute('style');
        return true;
    }

    global.clearZundImage = zundSetter('Zund Image', removeZundImage);

    /* Every section of every page and of the global areas loses its
     * background image, as one step. */
    global.removeAllZundBackgroundImages = function () {
        var changed = false;
        $('#doc-root .zund, #pc-nav .zund, #pc-footer .zund').each(function () {
            changed = removeZundImage(this) || changed;
        });
        if (changed)
            edited(selectedElement(), 'Purge Zund Background Images');
    };

    /* The extra top or bottom content area of a full-screen section. */
    global.toggleAdditionalZundContentArea = zundSetter('Zund Content Area', function (zund, state, where) {
        var side = text(where) === 'bottom' ? 'bottom' : text(where) === 'top' ? 'top' : '';
        if (!side)
            return false;
        var area = $(zund).children('.zund-' + side + '-area');
        if (on(state) === area.length > 0)
            return false;
        if (!on(state)) {
            area.remove();
            return true;
        }
        var div = document.createElement('div');
        div.className = 'zund-' + side + '-area';
        var container = document.createElement('div');
        container.className = 'container';
        div.appendChild(container);
        if (side === 'top')
            zund.insertBefore(div, $(zund).children(':not(.zund-edge-divider):not(video)')[0] || null);
        else
            zund.insertBefore(div, $(zund).children('.zund-edge-divider.zund-edge-bottom')[0] || null);
        return true;
    });

    /* The section's container tag: the element itself takes the tag (a
     * plain div for "none"), keeping its attributes and children. */
    global.setZundWrapperTagType = function (type) {
        var zund = selectedZund();
        var tag = text(type) === 'none' ? 'div' : text(type);
        if (!zund || (tag !== 'div' && wrapperTags.indexOf(tag) < 0) || zund.tagName.toLowerCase() === tag)
            return;
        var replacement = document.createElement(tag);
        for (var i = 0; i < zund.attributes.length; ++i)
            replacement.setAttribute(zund.attributes[i].name, zund.attributes[i].value);
        while (zund.firstChild)
            replacement.appendChild(zund.firstChild);
        var wasSelected = selectedElement() === zund;
        zund.parentNode.replaceChild(replacement, zund);
        if (wasSelected)
            Zunds.setSelectionGlobals(replacement);
        edited(wasSelected ? replacement : selectedElement(), 'Container Tag');
    };

    /* The identifier of the section in its global area; empty removes it. */
    global.assignGlobalID = function (id) {
        var zund = selectedZund();
        var value = text(id).trim();
        if (!zund || value === (zund.getAttribute('data-global-id') || ''))
            return;
        if (value === '')
            zund.removeAttribute('data-global-id');
        else
            zund.setAttribute('data-global-id', value);
        edited(selectedElement(), 'Global ID');
    };

    /* --- edge dividers --- */

    function drawEdge(divider, type) {
        $(divider).children('svg').remove();
        var svg = document.createElementNS(svgNS, 'svg');
        svg.setAttribute('viewBox', '0 0 100 10');
        svg.setAttribute('preserveAspectRatio', 'none');
        var path = document.createElementNS(svgNS, 'path');
        path.setAttribute('d', edgeShapes[type]);
        svg.appendChild(path);
        divider.appendChild(svg);
        applyEdgeColour(divider);
    }

    function applyEdgeColour(divider) {
        var colour = divider.getAttribute('data-edge-color') || '';
        $(divider).find('path').each(function () {
            if (colour)
                this.style.setProperty('fill', colour);
            else
                this.style.removeProperty('fill');
        });
    }

    global.setZundEdgeType = zundSetter('Zund Edge Divider', function (zund, type, edge) {
        var kind = text(type);
        var divider = edgeOf(zund, edge);
        if (kind === 'none') {
            if (!divider)
                return false;
            divider.parentNode.removeChild(divider);
            return true;
        }
        if (!edgeShapes.hasOwnProperty(kind) || (divider && divider.getAttribute('data-edge-type') === kind))
            return false;
        if (!divider) {
            divider = document.createElement('div');
            var cls = randomClass('zund-edge-');
            divider.className = 'zund-edge-divider zund-edge-' + edgeName(edge) + ' ' + cls;
            divider.setAttribute('auto-style-class', cls);
            if (Number(edge) === 1)
                zund.appendChild(divider);
            else
                zund.insertBefore(divider, zund.firstChild);
        }
        divider.setAttribute('data-edge-type', kind);
        drawEdge(divider, kind);
        return true;
    });

    global.setZundEdgeColor = zundSetter('Zund Edge Colour', function (zund, colour, edge) {
        var divider = edgeOf(zund, edge);
        var value = text(colour);
        if (!divider || /[;{}<>]/.test(value) || divider.getAttribute('data-edge-color') === value)
            return false;
        divider.setAttribute('data-edge-color', value);
        applyEdgeColour(divider);
        return true;
    });

    global.toggleEdgeFlip = zundSetter('Zund Edge Flip', function (zund, classType, state, edge) {
        var divider = edgeOf(zund, edge);
        if (!divider || flipClasses.indexOf(text(classType)) < 0)
            return false;
        return replaceClasses(divider, [classType], on(state) ? classType : '');
    });

    var sizeValue = /^-?[0-9]*\.?[0-9]*(px|em|rem|%|vh|vw|dvh|dvw|pt)$/;

    function writeDividerSize(zund, value, property, edge) {
        var divider = edgeOf(zund, edge);
        var name = text(property);
        if (!divider || (name !== 'width' && name !== 'height') || !sizeValue.test(text(value)) || !Zunds.classes)
            return false;
        Zunds.classes.valueChanged(divider.getAttribute('auto-style-class'), name, text(value), '');
        return true;
    }

    /* A typed edge size: written to the divider's class at the active breakpoint. */
    global.setDividerSize = function (value, property, edge) {
        var zund = selectedZund();
        if (zund && writeDividerSize(zund, value, property, edge))
            edited(selectedElement(), 'Zund Edge Divider Size');
    };

    /* The size slider writes while it moves; the step is taken at its end. */
    global.processDividerSize = function (value, property, edge) {
        var zund = selectedZund();
        if (zund)
            writeDividerSize(zund, value, property, edge);
    };
    global.processDividerSliderEditEnd = function (title) {
        if (typeof global.SCCUS === 'function')
            global.SCCUS(text(title));
        Zunds.changed();
        global.AEOM(text(title));
    };

    /* --- rows and columns --- */

    function selectedOf(cls) {
        var element = selectedElement();
        return element ? $(element).closest('.' + cls)[0] || null : null;
    }

    function columnsOf(row) {
        return $(row).children().filter(function () { return /(^| )col(-|$| )/.test(this.className); });
    }

    /* The row takes `count` columns; the content of columns taken away moves
     * into the last one kept, so nothing is lost. */
    global.setNumberOfColumns = function (count) {
        var row = selectedOf('row');
        var n = parseInt(count, 10);
        if (!row || !(n >= 1 && n <= 12))
            return;
        var columns = columnsOf(row);
        if (columns.length === n)
            return;
        for (var i = columns.length; i < n; ++i) {
            var col = document.createElement('div');
            col.className = 'col';
            row.appendChild(col);
        }
        if (columns.length > n) {
            var keep = columns[n - 1];
            columns.slice(n).each(function () {
                while (this.firstChild)
                    keep.appendChild(this.firstChild);
                this.parentNode.removeChild(this);
            });
        }
        edited(selectedElement(), 'Number of Columns');
    };

    /* Column gutters: off puts "g-0" on the row. */
    global.SRCP = function (state) {
        var row = selectedOf('row');
        if (row && replaceClasses(row, ['g-0'], on(state) ? '' : 'g-0'))
            edited(selectedElement(), 'Column Gutters');
    };

    var rowAlign = ['', 'align-items-start', 'align-items-center', 'align-items-end'];
    global.setRowAlign = function (index) {
        var row = selectedOf('row');
        var i = parseInt(index, 10);
        if (row && i >= 0 && i < rowAlign.length && replaceClasses(row, rowAlign, rowAlign[i]))
            edited(selectedElement(), 'Row Alignment');
    };

    /* Column classes carry the infix of the active breakpoint. */
    var columnInfix = ['-lg', '-md', '-sm', ''];
    function infix() {
        return columnInfix[(Zunds.activeBreakpoint || 1) - 1] || '';
    }

    function columnSetter(kind, limit, title) {
        return function (value) {
            var element = selectedElement();
            var col = element && /(^| )col(-|$| )/.test(element.className) ? element : null;
            var n = parseInt(value, 10);
            if (!col || !(n >= 0 && n <= limit))
                return;
            var base = kind === 'width' ? 'col' + infix() : (kind === 'offset' ? 'offset' : 'order') + infix();
            var pattern = new RegExp('^' + base + '-[0-9]+$');
            var before = col.className;
            Array.prototype.slice.call(col.classList).forEach(function (c) {
                if (pattern.test(c))
                    col.classList.remove(c);
            });
            if (n > 0)
                col.classList.add(base + '-' + n);
            if (col.className !== before)
                edited(col, title);
        };
    }
    global.setColumnWidth = columnSetter('width', 12, 'Column Width');
    global.setColumnOffset = columnSetter('offset', 11, 'Column Offset');
    global.setColumnOrder = columnSetter('order', 11, 'Column Order');

    var columnVertical = ['', 'align-self-start', 'align-self-center', 'align-self-end'];
    var columnContent = ['text-start', 'text-center', 'text-end'];
    global.setColumnVerticalAlign = function (index) {
        var col = selectedOf('col') || selectedElement();
        var i = parseInt(index, 10);
        if (col && i >= 0 && i < columnVertical.length && replaceClasses(col, columnVertical, columnVertical[i]))
            edited(col, 'Column Alignment');
    };
    global.setColumnContentAlign = function (index) {
        var col = selectedElement();
        var i = parseInt(index, 10) - 1;
        if (col && i >= 0 && i < columnContent.length && replaceClasses(col, columnContent, columnContent[i]))
            edited(col, 'Column Content Alignment');
    };

    function columnClass(col, kind) {
        var base = (kind === 'width' ? 'col' : kind) + infix();
        var pattern = new RegExp('^' + base + '-([0-9]+)$');
        for (var i = 0; i < col.classList.length; ++i) {
            if (pattern.test(col.classList[i]))
                return col.classList[i];
        }
        return 'none';
    }

    function describeRow(element, additional) {
        additional.columns = String(columnsOf(element).length);
        additional.gutters = !element.classList.contains('g-0');
        additional.align = tagOf(element, rowAlign, 0);
        additional.randomise = randomiseOf(element);
    }

    function describeColumn(element, additional) {
        additional.widthClassData = columnClass(element, 'width');
        additional.offsetClassData = columnClass(element, 'offset');
        additional.orderClassData = columnClass(element, 'order');
        additional.verticalAlignment = tagOf(element, columnVertical, 0);
        additional.contentAlignment = tagOf(element, columnContent, -1) + 1;
        // The loop's settings as project files carry them (older projects:
        // data-wp-loop-*).
        var loopKeys = { type: 'wpPostLoopType', author: 'wpPostLoopAuthor', orderby: 'wpPostLoopOrderBy',
                         order: 'wpPostLoopOrder', 'per-page': 'wpPostsPerPage', categories: 'wpPostCats',
                         tags: 'wpPostTags', exclude: 'wpExcludePostIDs' };
        Object.keys(loopKeys).forEach(function (k) {
            var name = k === 'type' ? 'wp-post-loop-container-type' : 'wp-post-loop-container-' + k;
            var value = element.getAttribute(name);
            if (value === null)
                value = element.getAttribute('data-wp-loop-' + k);
            additional[loopKeys[k]] = value || (k === 'type' ? 'none' : '');
        });
    }

    /* --- randomise --- */

    var randomModes = ['off', 'show', 'shuffle'];
    function randomiseOf(element) {
        return { type: element.getAttribute('data-zundsapp-random') || 'off',
                 count: element.getAttribute('data-zundsapp-random-count') || '1' };
    }
    // Rows and div containers report their randomise settings alike.
    Zunds.panel.randomiseOf = randomiseOf;

    global.setRandomiseSettings = function (attr, value) {
        var element = selectedElement();
        var name = text(attr);
        if (!element)
            return;
        if (name === 'data-zundsapp-random') {
            var mode = text(value);
            if (randomModes.indexOf(mode) < 0)
                return;
            if (mode === 'off') {
                if (!element.hasAttribute(name))
                    return;
                element.removeAttribute(name);
                element.removeAttribute('data-zundsapp-random-count');
            } else {
                if (element.getAttribute(name) === mode)
                    return;
                element.setAttribute(name, mode);
            }
        } else if (name === 'data-zundsapp-random-count') {
            var count = parseInt(value, 10);
            if (!(count >= 0) || element.getAttribute(name) === String(count))
                return;
            element.setAttribute(name, String(count));
        } else {
            return;
        }
        edited(element, 'Randomise');
    };

    /* --- visibility, alignment, size and spacing --- */

    var hideClasses = ['zunds-hide-desktop', 'zunds-hide-tablet', 'zunds-hide-mobile', 'zunds-hide-mobile-small'];

    global.setObjectVisibility = function (target, desktop, tablet, mobile, small) {
        var element = target && target.jquery ? target[0] : target;
        if (!element || element !== selectedElement())
            return;
        var flags = [desktop, tablet, mobile, small];
        var before = element.className;
        hideClasses.forEach(function (cls, i) { element.classList.toggle(cls, !on(flags[i])); });
        if (element.getAttribute('class') === '')
            element.removeAttribute('class');
        if (element.className !== before)
            edited(element, 'Visibility');
    };

    var alignClasses = { left: '', center: 'text-center', right: 'text-end' };
    global.setObjAlignment = function (target, cls) {
        var element = target && target.jquery ? target[0] : target;
        var value = text(cls);
        if (!element || element !== selectedElement() || !alignClasses.hasOwnProperty(value))
            return;
        if (replaceClasses(element, ['text-center', 'text-end', 'text-right', 'mx-auto', 'ms-auto'],
                           alignClasses[value]))
            edited(element, 'Alignment');
    };

    /* A divider aligns through the margins of its automatic class. */
    var dividerMargins = { left: ['0', 'auto'], center: ['auto', 'auto'], right: ['auto', '0'] };
    global.setAlignWithClass = function (cls) {
        var element = selectedElement();
        var margins = dividerMargins[text(cls)];
        if (!element || !margins || !Zunds.classes)
            return;
        var auto = dividerClass(element);
        Zunds.classes.valueChanged(auto, 'margin-left', margins[0], '');
        Zunds.classes.valueChanged(auto, 'margin-right', margins[1], '');
        edited(element, 'Alignment');
    };

    var objectSizes = ['btn-sm', 'btn-lg', 'btn-xl', 'icon-sm', 'icon-md', 'icon-lg', 'icon-xl'];
    global.SCOS = function (cls) {
        var element = selectedElement();
        var value = text(cls) === 'none' ? '' : text(cls);
        if (element && (value === '' || objectSizes.indexOf(value) >= 0) && replaceClasses(element, objectSizes, value))
            edited(element, 'Size');
    };
    global.setBtnWidth = function (cls) {
        var element = selectedElement();
        var value = text(cls) === 'none' ? '' : text(cls);
        // A link filled to the width may carry the older "a-block".
        if (element && (value === '' || value === 'btn-block') &&
            replaceClasses(element, [ 'btn-block', 'a-block' ], value))
            edited(element, 'Width');
    };

    var sizeSuffixes = ['-0', '-25', '-50', '-75', '-100', '-auto'];
    var sizeInfixes = ['-lg', '-md', '-sm', ''];

    /* A width or height class at one breakpoint; the "-0" step removes it. */
    global.setObjSize = function (prefix, cls, inf) {
        var element = selectedElement();
        var p = text(prefix);
        var i = text(inf);
        var value = text(cls);
        if (!element || (p !== 'w' && p !== 'h') || sizeInfixes.indexOf(i) < 0 || value.indexOf(p + i + '-') !== 0)
            return;
        var suffix = value.slice((p + i).length);
        if (sizeSuffixes.indexOf(suffix) < 0)
            return;
        var family = sizeSuffixes.map(function (s) { return p + i + s; });
        if (replaceClasses(element, family, suffix === '-0' ? '' : value))
            edited(element, 'Size');
    };

    var spaceSides = { t: ['t'], b: ['b'], s: ['s'], e: ['e'], l: ['s'], r: ['e'] };
    function spacingInfix() {
        return sizeInfixes[(Zunds.activeBreakpoint || 1) - 1].replace('-', '');
    }
    function spacingPattern(prefix, side) {
        var inf = spacingInfix();
        return new RegExp('^' + prefix + side + (inf ? '-' + inf : '') + '-[0-5]$');
    }

    /* Margin ("m") or padding ("p") on one side, or on all four when the
     * sides are linked; the step -1 removes it. Old "l"/"r" sides are the
     * start and end sides. */
    global.setObjSpacing = function (prefix, side, value, unused, linked) {
        var element = selectedElement();
        var p = text(prefix);
        var step = parseInt(value, 10);
        if (!element || (p !== 'm' && p !== 'p') || !spaceSides[text(side)] || !(step >= -1 && step <= 5))
            return;
        var sides = on(linked) ? ['t', 'b', 's', 'e'] : spaceSides[text(side)];
        var inf = spacingInfix();
        var before = element.className;
        sides.forEach(function (s) {
            var pattern = spacingPattern(p, s);
            Array.prototype.slice.call(element.classList).forEach(function (c) {
                if (pattern.test(c))
                    element.classList.remove(c);
            });
            if (step >= 0)
                element.classList.add(p + s + (inf ? '-' + inf : '') + '-' + step);
        });
        if (element.getAttribute('class') === '')
            element.removeAttribute('class');
        if (element.className !== before)
            edited(element, 'Spacing');
    };

    function spacingOf(element, prefix) {
        var out = {};
        [['top', 't'], ['bottom', 'b'], ['left', 's'], ['right', 'e']].forEach(function (pair) {
            var pattern = spacingPattern(prefix, pair[1]);
            out[pair[0]] = 0;
            for (var i = 0; i < element.classList.length; ++i) {
                if (pattern.test(element.classList[i]))
                    out[pair[0]] = parseInt(element.classList[i].slice(-1), 10) + 1;
            }
        });
        return out;
    }

    function sizeOf(element) {
        var inf = sizeInfixes[(Zunds.activeBreakpoint || 1) - 1];
        var out = { width: 0, height: 0 };
        [['width', 'w'], ['height', 'h']].forEach(function (pair) {
            for (var i = 1; i < sizeSuffixes.length; ++i) {
                if (element.classList.contains(pair[1] + inf + sizeSuffixes[i]))
                    out[pair[0]] = i;
            }
        });
        return out;
    }

    /* --- the classic divider --- */

    function dividerClass(element) {
        var auto = element.getAttribute('auto-style-class') || '';
        if (!/^[A-Za-z_][A-Za-z0-9_-]*$/.test(auto)) {
            auto = randomClass('divider-');
            element.setAttribute('auto-style-class', auto);
            element.classList.add(auto);
        }
        return auto;
    }

    var dividerProperties = ['width', 'height', 'background-color'];
    global.setClassicDividerStyle = function (value, property) {
        var element = selectedElement();
        var name = text(property);
        var v = text(value);
        if (!element || element.tagName.toLowerCase() !== 'hr' || dividerProperties.indexOf(name) < 0 ||
            /[;{}<>]/.test(v) || !Zunds.classes)
            return;
        if (name !== 'background-color' && !sizeValue.test(v))
            return;
        Zunds.classes.valueChanged(dividerClass(element), name, v, '');
        edited(element, 'Divider Style');
    };

    /* --- custom attributes and the tooltip --- */

    function cleanName(name) {
        var n = text(name);
        if (/^on/i.test(n))
            n = 'zunds-' + n.toLowerCase();
        return attributeName.test(n) ? n : '';
    }

    /* Custom attributes take the form inserted markup would: what would act
     * on the canvas is kept inert and given back in the stored form. */
    function hasCustom(element, name) {
        return Zunds.inertAttributeValue(element, name) !== null;
    }

    global.ACDA = function (name, value) {
        var element = selectedElement();
        var n = cleanName(name);
        if (!element || !n)
            return;
        if (hasCustom(element, n)) {
            Zunds.alert('blockCustomAttribute');
            return;
        }
        Zunds.setInertAttribute(element, n, text(value));
        edited(element, 'Custom Attribute');
    };

    global.ECDA = function (oldName, name, value) {
        var element = selectedElement();
        var from = cleanName(oldName);
        var to = cleanName(name);
        if (!element || !from || !to || !hasCustom(element, from))
            return;
        if (from === to && Zunds.inertAttributeValue(element, to) === text(value))
            return;
        if (from !== to && hasCustom(element, to)) {
            Zunds.alert('blockCustomAttribute');
            return;
        }
        Zunds.removeInertAttribute(element, from);
        Zunds.setInertAttribute(element, to, text(value));
        edited(element, 'Custom Attribute');
    };

    global.RCDA = function (name) {
        var element = selectedElement();
        var n = cleanName(name);
        if (!element || !n || !hasCustom(element, n))
            return;
        Zunds.removeInertAttribute(element, n);
        edited(element, 'Custom Attribute');
    };

    var placements = ['top', 'right', 'bottom', 'left'];
    function tooltipNames() {
        var bs5 = ($('#doc-root').attr('data-framework') || 'bootstrap5') === 'bootstrap5';
        return bs5 ? ['data-bs-placement', 'data-bs-original-title', 'data-bs-toggle']
                   : ['data-placement', 'data-original-title', 'data-toggle'];
    }

    /* The tooltip's placement; "none" removes the tooltip. A new tooltip
     * starts with a placeholder text. */
    global.STTD = function (placement) {
        var element = selectedElement();
        var value = text(placement);
        var names = tooltipNames();
        if (!element || (value !== 'none' && placements.indexOf(value) < 0))
            return;
        if (value === 'none') {
            if (!element.hasAttribute(names[0]))
                return;
            names.forEach(function (n) { element.removeAttribute(n); });
        } else {
            if (element.getAttribute(names[0]) === value)
                return;
            element.setAttribute(names[0], value);
            element.setAttribute(names[2], 'tooltip');
            if (!element.getAttribute(names[1]))
                element.setAttribute(names[1], 'This is a tooltip');
        }
        edited(element, 'Tooltip');
    };

    function tooltipOf(element) {
        var names = tooltipNames();
        var placement = element.getAttribute(names[0]) || element.getAttribute('data-placement') || '';
        return { position: placements.indexOf(placement) + 1,
                 content: element.getAttribute(names[1]) || element.getAttribute('data-original-title') || '' };
    }

    /* --- what a selection reports --- */

    var describers = { 'Zund': describeZund, 'Row': describeRow, 'Column': describeColumn };
    var tooltipAttributes = /^(data-(bs-)?(placement|original-title|toggle)|data-zundsapp-random(-count)?|data-zunds-element-note)$/;

    Zunds.selection.addDescriber(function (element, description) {
        var describe = describers[description.type];
        if (describe)
            describe(element, description.additional);
        if (description.type !== 'Zund') {
            description.margin = spacingOf(element, 'm');
            description.padding = spacingOf(element, 'p');
            description.size = sizeOf(element);
        }
        description.tooltip = tooltipOf(element);
        var attrs = description.customAttr;
        if (attrs && attrs['custom-attr-names'] !== 'none') {
            var names = attrs['custom-attr-names'].split(' ').filter(function (n) {
                if (!tooltipAttributes.test(n) && !/^data-(edge|zund)-|^data-global-id$/.test(n))
                    return true;
                delete attrs[n];
                return false;
            });
            attrs['custom-attr-names'] = names.length ? names.join(' ') : 'none';
        }
    });
})(window);
