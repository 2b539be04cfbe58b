/* Copy, cut and paste on the canvas, and what is dragged onto it.
 *
 * Copy posts "writeZundsDataToPasteBoard" with the copied objects and what
 * they depend on; the native side writes the clipboard. A paste in the same
 * project pastes from the page's own copy; a paste from another project
 * arrives through addZundsObjsToLocalCopyArray with the names and paths that
 * changed. Every markup text goes in through Zunds.insertInert. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var ITEM_SEPARATOR = '-|***,***|-';
    var CLASS_SEPARATOR = '/**,**/';
    var FILE_SEPARATOR = '/***,***/';
    var runtimeClassNames = ['app-container', 'app-canvas', 'page', 'active-page', 'fesk-element-selection',
                             'active-text-obj'];

    Zunds.clipboard = { items: [], kind: '' };
    var drag = { fragment: '', images: [], target: null, pattern: false };
    global.multiImgDrop = false;

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function selectedElement() {
        var element = Zunds.selection && Zunds.selection.element();
        return element && document.body.contains(element) && $(element).closest('#doc-root').length &&
            element.id !== 'doc-root' ? element : null;
    }

    function activePage() {
        return $('#doc-root .page.active-page').first();
    }

    function edited(title) {
        if (Zunds.layers)
            Zunds.layers.assignLayerIDs();
        Zunds.changed();
        global.AEOM(title);
    }

    function unique(list, value) {
        if (value && list.indexOf(value) < 0)
            list.push(value);
    }

    function cssURLs(style, into) {
        Zunds.cssURLs.list(style).forEach(function (url) { unique(into, url); });
    }

    function swatchIDs(style, into) {
        var re = /var\(\s*--swatch-var-(-?\d+)/g;
        var m;
        while ((m = re.exec(style)) !== null)
            unique(into, m[1]);
    }

    /* A swatch class (bgc-12, tc-12, ...) names the global swatch it colours with. */
    var SWATCH_CLASS = /^(bgc-|tc-|btn-c-|wire-btn-c-|ltc-|icon-)(-?\d{1,4})$/;

    /* What a copy of these elements depends on, as the native side expects it. */
    function copyPayload(elements) {
        var payload = { items: [], classes: [], assets: [], colours: [], interactions: [], widgets: [],
                        framework: text($('#doc-root').attr('data-framework') || activePage().attr('data-framework')) };
        elements.forEach(function (element) {
            var stored = Zunds.storage.storedCopy(element);
            payload.items.push(JSON.stringify({ html: stored.outerHTML }));
            $(stored).find('*').addBack().each(function () {
                var node = this;
                Array.prototype.forEach.call(node.classList || [], function (name) {
                    if (runtimeClassNames.indexOf(name) < 0)
                        unique(payload.classes, name);
                    var swatchClass = SWATCH_CLASS.exec(name);
                    if (swatchClass)
                        unique(payload.colours, swatchClass[2]);
                });
                ['src', 'poster', 'data-src', 'href'].forEach(function (name) {
                    var value = node.getAttribute && node.getAttribute(name);
                    if (value && (name !== 'href' || /\.(pdf|zip|mp3|mp4|jpe?g|png|gif|svg|webp)$/i.test(value)))
                        unique(payload.assets, value);
                });
                var style = (node.getAttribute && node.getAttribute('style')) || '';
                cssURLs(style, payload.assets);
                swatchIDs(style, payload.colours);
                unique(payload.colours, node.getAttribute && node.getAttribute('data-swatch-id'));
                unique(payload.interactions, node.getAttribute && node.getAttribute('interaction-id'));
                unique(payload.interactions, node.getAttribute && node.getAttribute('data-interaction-id'));
                unique(payload.widgets, node.getAttribute && node.getAttribute('data-widget-id'));
            });
        });
        return payload;
    }

    Zunds.clipboard.copyPayload = copyPayload;

    function copiedElements() {
        var element = selectedElement();
        var multi = $('#doc-root .multi-select').toArray();
        return multi.length > 1 ? multi : element ? [element] : [];
    }

    global.copyEvent = function () {
        var elements = copiedElements();
        if (!elements.length)
            return;
        var payload = copyPayload(elements);
        Zunds.clipboard.items = elements.map(function (e) { return Zunds.storage.storedCopy(e).outerHTML; });
        Zunds.clipboard.kind = elements.length < 2 ? '[Zunds Element]' : '[Zunds Multi Element]';
        Zunds.post('writeZundsDataToPasteBoard', JSON.stringify(payload));
    };

    global.cutEvent = function () {
        var elements = copiedElements();
        if (!elements.length)
            return;
        global.copyEvent();
        elements.forEach(function (element) { $(element).remove(); });
        Zunds.selection.clear();
        edited('Cut');
        if (Zunds.layers)
            Zunds.layers.post();
    };

    /* Where pasted objects go: a drop placeholder, after the selection, or
     * at the end of the active page's last section. */
    function pasteTarget() {
        var placeholder = $('#doc-root zundsapp-web-element').first();
        if (placeholder.length)
            return { node: placeholder[0], where: 'replace-node' };
        var element = selectedElement();
        if (element)
            return { node: element, where: $(element).hasClass('zund') && !$(element).children().length ? 'append' : 'after' };
        var section = activePage().children('.zund').last();
        if (section.length)
            return { node: section[0], where: 'append' };
        var page = activePage();
        return page.length ? { node: page[0], where: 'append' } : null;
    }

    function insertAtTarget(markup) {
        var target = pasteTarget();
        if (!target)
            return [];
        var nodes;
        if (target.where === 'replace-node') {
            nodes = Zunds.insertInert(markup, target.node, 'after');
            $(target.node).remove();
        } else {
            nodes = Zunds.insertInert(markup, target.node, target.where);
        }
        return nodes.filter(function (n) { return n.nodeType === 1; });
    }

    function freshIdentities(nodes) {
        $(nodes).find('[data-zundsapp-layer-id]').addBack('[data-zundsapp-layer-id]')
            .removeAttr('data-zundsapp-layer-id');
        $(nodes).find('[id]').addBack('[id]').each(function () {
            if (document.querySelectorAll('#' + CSS.escape(this.id)).length > 1)
                this.removeAttribute('id');
        });
    }

    function pasteText(markup, replace) {
        var active = document.activeElement;
        if (active && active.isContentEditable && $(active).closest('#doc-root').length) {
            var selection = global.getSelection();
            if (selection.rangeCount) {
                var range = selection.getRangeAt(0);
                range.deleteContents();
                var nodes = Zunds.insertInert(markup, null);
                for (var i = nodes.length - 1; i >= 0; --i)
                    range.insertNode(nodes[i]);
                selection.collapseToEnd();
                Zunds.changed();
                return;
            }
        }
        var element = selectedElement();
        if (replace) {
            if (!element)
                return;
            Zunds.insertInert(markup, element, 'replace');
            edited('Paste and Replace Content');
            return;
        }
        var target = pasteTarget();
        if (!target)
            return;
        var paragraph = document.createElement('p');
        Zunds.insertInert(markup, paragraph, 'append');
        if (target.where === 'append')
            target.node.appendChild(paragraph);
        else
            target.node.parentNode.insertBefore(paragraph, target.node.nextSibling);
        edited('Paste');
        Zunds.selection.select(paragraph);
    }

    /* The kinds "[Zunds Element]" and "[Zunds Multi Element]" paste the
     * page's own copy; any other text is pasted as text. */
    global.pasteEvent = function (value) {
        var arg = text(value);
        if (arg === '[Zunds Element]' || arg === '[Zunds Multi Element]') {
            if (!Zunds.clipboard.items.length)
                return;
            var nodes = insertAtTarget(Zunds.clipboard.items.join(''));
            freshIdentities(nodes);
            edited('Paste');
            if (nodes[0])
                Zunds.selection.select(nodes[0]);
            if (Zunds.layers)
                Zunds.layers.post();
            return;
        }
        if (arg !== '')
            pasteText(arg, false);
    };

    global.pasteReplaceContentsEvent = function (value) {
        if (text(value) !== '')
            pasteText(text(value), true);
    };

    function parseChanges(joined) {
        return text(joined).split(ITEM_SEPARATOR).filter(Boolean).map(function (part) {
            try {
                return JSON.parse(part);
            } catch (error) {
                return null;
            }
        }).filter(Boolean);
    }

    function replaceAll(haystack, needle, value) {
        return needle ? haystack.split(needle).join(value) : haystack;
    }

    /* Objects pasted from another project, with the class renames, swatch id
     * changes and asset path changes its merge made. */
    global.addZundsObjsToLocalCopyArray = function (kind, framework, markup, classChanges, colourChanges, assetChanges) {
        var classes = parseChanges(classChanges);
        var colours = parseChanges(colourChanges);
        var assets = parseChanges(assetChanges);
        var items = text(markup).split(ITEM_SEPARATOR).filter(Boolean).map(function (html) {
            var holder = document.createElement('div');
            Zunds.insertInert(html, holder, 'append');
            $(holder).find('*').each(function () {
                var node = this;
                classes.forEach(function (c) {
                    if (c.old && c.new && node.classList.contains(c.old)) {
                        node.classList.remove(c.old);
                        node.classList.add(c.new);
                    }
                });
                // A swatch that arrived under a new id keeps colouring its elements.
                Array.prototype.slice.call(node.classList).forEach(function (name) {
                    var swatchClass = SWATCH_CLASS.exec(name);
                    colours.forEach(function (c) {
                        if (swatchClass && swatchClass[2] === String(c.old) && /^-?\d+$/.test(String(c.new))) {
                            node.classList.remove(name);
                            node.classList.add(swatchClass[1] + String(c.new));
                        }
                    });
                });
                Array.prototype.slice.call(node.attributes).forEach(function (attribute) {
                    var value = attribute.value;
                    colours.forEach(function (c) {
                        value = value.replace(new RegExp('(var\\(\\s*--swatch-var-)' + String(c.old).replace(/[^-\d]/g, '') +
                                                         '(?=[\\s,)])', 'g'), '$1' + String(c.new).replace(/[^-\d]/g, ''));
                        if (attribute.name === 'data-swatch-id' && value === String(c.old))
                            value = String(c.new);
                    });
                    assets.forEach(function (a) {
                        [a.old, a.oldEscaped, a.oldCSS, a.oldCSSEscaped].forEach(function (old) {
                            value = replaceAll(value, text(old), text(a.new));
                        });
                    });
                    if (value !== attribute.value)
                        node.setAttribute(attribute.name, value);
                });
            });
            if (text(framework))
                $(holder).children('.zund').attr('data-framework', text(framework));
            return Zunds.storage.storedCopy(holder).innerHTML;
        });
        // Pages pasted from another project arrive as whole page containers.
        if (text(kind) === '[Zunds Page Element]' && Zunds.pages && Zunds.pages.insertPasted) {
            Zunds.pages.insertPasted(items);
            return;
        }
        Zunds.clipboard.items = items;
        Zunds.clipboard.kind = text(kind);
        global.pasteEvent(text(kind));
    };

    /* Classes copied with Copy Classes go onto the selected element. */
    global.addClassToObjectViaPaste = function (joined) {
        text(joined).split(CLASS_SEPARATOR).forEach(function (name) {
            global.addClassToObjectViaTokenField(name);
        });
        global.AEOM('Paste Classes');
    };

    function mediaFor(path, extension) {
        var ext = text(extension).toLowerCase();
        var element;
        if (ext === 'mp4') {
            element = document.createElement('video');
            element.setAttribute('controls', '');
        } else if (ext === 'mp3') {
            element = document.createElement('audio');
            element.setAttribute('controls', '');
        } else {
            element = document.createElement('img');
            element.setAttribute('alt', '');
            element.className = 'img-fluid';
        }
        element.setAttribute('src', path);
        return element;
    }

    /* A pasted asset: the selected image's source replaced (mode 1), or a
     * new image (video, audio) after the selection. */
    global.replaceImageWithPaste = function (path, cacheBust, extension, mode) {
        var source = text(path) + text(cacheBust);
        var element = selectedElement();
        if (Number(mode) === 1 && element && element.tagName === 'IMG') {
            element.setAttribute('src', source);
            edited('Replace Image');
            return;
        }
        var media = mediaFor(source, extension);
        var target = pasteTarget();
        if (!target)
            return;
        if (target.where === 'append')
            target.node.appendChild(media);
        else
            target.node.parentNode.insertBefore(media, target.node.nextSibling);
        edited('Paste Image');
        Zunds.selection.select(media);
    };

    /* --- dragging onto the canvas --- */

    global.externalStringDrop = function (fragment) {
        drag.fragment = text(fragment);
    };

    global.EID = function (path, pattern) {
        var value = text(path);
        if (global.multiImgDrop)
            unique(drag.images, value);
        else
            drag.images = [value];
        drag.pattern = Number(pattern) === 1;
    };

    global.MIDC = function () {
        global.multiImgDrop = false;
        drag.fragment = '';
        drag.images = [];
        drag.pattern = false;
    };

    global.SUDS = function (title) {
        if (Zunds.undo)
            Zunds.undo.label(text(title));
    };

    global.EXAD = function () {
        global.multiImgDrop = false;
        drag.fragment = '';
        drag.images = [];
        drag.target = null;
        drag.pattern = false;
    };

    /* A pattern from the asset manager tiles the background of the section
     * it is dropped on, as a pattern chosen for a section background does. */
    function placePattern(target, path) {
        var zund = target ? $(target).closest('.zund') : $();
        if (!zund.length)
            zund = activePage().children('.zund').last();
        if (!zund.length)
            return false;
        zund.css('background-image', 'url("' + path.replace(/["\\]/g, '\\$&') + '")');
        zund.css('background-repeat', 'repeat');
        zund.css('background-size', 'auto');
        Zunds.post('updateZundBackgroundAsset', '0/**/' + path);
        return true;
    }

    function placeAt(target, nodes) {
        if (!target || target.id === 'doc-root' || $(target).hasClass('page')) {
            var section = activePage().children('.zund').last();
            target = section.length ? section[0] : activePage()[0];
            nodes.forEach(function (n) { target.appendChild(n); });
            return;
        }
        var next = target.nextSibling;
        nodes.forEach(function (n) { target.parentNode.insertBefore(n, next); });
    }

    /* Several images dropped together, each one after the drop target. */
    global.multiFileDropComplete = function (joined) {
        var paths = text(joined).split(FILE_SEPARATOR).filter(Boolean);
        if (!paths.length)
            return;
        global.multiImgDrop = false;
        // These images are the drop's: the page's own drop event, which
        // follows, places no single one of them again.
        drag.images = [];
        // Several images: the user chooses a gallery or a carousel for them.
        if (paths.length > 1 && Zunds.media && Zunds.media.offerImages) {
            Zunds.media.offerImages(paths, drag.target);
            return;
        }
        var images = paths.map(function (p) { return mediaFor(p, 'img'); });
        placeAt(drag.target, images);
        edited('Add Image');
    };

    function dropOn(target) {
        var fragment = drag.fragment;
        if (fragment.indexOf('<zundsapp-web-element') === 0) {
            var source = $(Zunds.insertInert(fragment, null)).attr('data-project-id');
            placeAt(target, Zunds.insertInert(fragment, null));
            Zunds.post('dragWebElement', { type: 'end', sourceID: text(source) });
            return;
        }
        if (fragment.indexOf('<zundsapp-color-swatch') === 0) {
            var swatch = $(Zunds.insertInert(fragment, null));
            // A global swatch links the element to it, as its colour well would.
            var swatchID = text(swatch.attr('data-color-id'));
            if (/^-?\d{1,4}$/.test(swatchID)) {
                if (target && target.id !== 'doc-root' && typeof global.applyObjColor === 'function')
                    global.applyObjColor([Number(swatchID)], target);
                return;
            }
            var hex = swatch.attr('data-color-hex');
            if (target && target.id !== 'doc-root' && /^#[0-9A-F]{6}$/i.test(text(hex))) {
                target.style.backgroundColor = hex;
                edited('Colour');
            }
            return;
        }
        // An interaction from the builder binds the element's click; its
        // tag never lands in the page.
        if (fragment.trim().indexOf('<zundsapp-custom-interaction') === 0) {
            if (Zunds.interactions)
                Zunds.interactions.dropOnElement(fragment, target);
            return;
        }
        if (fragment) {
            var placed = Zunds.insertInert(fragment, null);
            placeAt(target, placed);
            edited('Drop');
            if (Zunds.sections && Zunds.sections.hintAdded)
                Zunds.sections.hintAdded(placed);
            return;
        }
        if (drag.images.length === 1 && !global.multiImgDrop) {
            var pattern = drag.pattern;
            // The flag is spent on this image.
            drag.pattern = false;
            if (target && target.tagName === 'IMG') {
                target.setAttribute('src', drag.images[0]);
                edited('Add Image');
            } else if (pattern) {
                if (placePattern(target, drag.images[0]))
                    edited('Add Background Image');
            } else {
                placeAt(target, [mediaFor(drag.images[0], 'img')]);
                edited('Add Image');
            }
        }
    }

    // The page takes a drop wherever the drag is: a drag that reaches an
    // element and is let go at once has fired only dragenter there (the
    // engine sends dragover from the next move on), so that is taken too.
    $(document).on('dragenter dragover', function (event) {
        event.preventDefault();
    });
    $(document).on('drop', function (event) {
        event.preventDefault();
        var target = event.target && $(event.target).closest('#doc-root *')[0];
        drag.target = target || null;
        dropOn(target);
        drag.fragment = '';
    });

    /* An element dragged with the button down out of the page: the native
     * side takes the drag over to another canvas. */
    var pressed = null;
    $(document).on('mousedown', '#doc-root', function (event) {
        pressed = event.buttons === 1 ? selectedElement() : null;
    });
    $(document).on('mouseup', function () { pressed = null; });
    function leftWithButtonDown(event) {
        if (!pressed || (event.originalEvent || event).buttons !== 1)
            return;
        pressed = null;
        Zunds.post('dragWebElement', { type: 'leave', sourceID: '' });
    }
    $(document.documentElement).on('mouseleave', leftWithButtonDown);
    // While the button is down the page keeps the pointer: past its edge counts as leaving.
    $(document).on('mousemove', function (event) {
        if (pressed && (event.clientX < 0 || event.clientY < 0 || event.clientX >= global.innerWidth ||
                        event.clientY >= global.innerHeight))
            leftWithButtonDown(event);
    });
})(window);
