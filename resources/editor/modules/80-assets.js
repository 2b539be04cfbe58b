/* Assets on the canvas: replacing an asset's path everywhere it is used,
 * placing a chosen image where the page waits for one, reloading images
 * whose files changed, and the page's half of the unused-asset search.
 * Paths arrive as script literals from the native side and are only ever
 * set as attribute or style values, never parsed as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var PLACEHOLDER = 'img/placeholder-image.png';
    var TIMESTAMP = '?timestamp=';

    /* What the next chosen image is for (the image target code), the element
     * it goes to, and the carousel slide for code 5. Other modules may have
     * set them up already. */
    if (global.ITO === undefined)
        global.ITO = 1;
    if (global.TIO === undefined)
        global.TIO = null;
    if (global.TCS === undefined)
        global.TCS = null;

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function bare(path) {
        var s = text(path);
        var at = s.indexOf(TIMESTAMP);
        return at < 0 ? s : s.slice(0, at);
    }

    function replaceAll(value, from, to) {
        return from ? value.split(from).join(to) : value;
    }

    /* Every element of the pages, the global areas and the style blocks that
     * may name an asset. */
    function assetElements() {
        return $('#doc-root, #doc-root *').toArray();
    }
    function styleBlocks() {
        return $('#custom-classes, #custom-classes-tablet, #custom-classes-mob, #custom-classes-mob-small, ' +
                 '#custom-backgrounds, #custom-backgrounds-live').toArray();
    }

    /* Replaces `olds` by `replacement` in every attribute and style block;
     * the number of values changed. */
    function replaceEverywhere(olds, replacement) {
        var changed = 0;
        var wanted = olds.filter(function (o) { return o && o !== replacement; });
        if (!wanted.length)
            return 0;
        assetElements().forEach(function (element) {
            for (var i = 0; i < element.attributes.length; ++i) {
                var attribute = element.attributes[i];
                var value = attribute.value;
                var next = value;
                wanted.forEach(function (old) { next = replaceAll(next, old, replacement); });
                if (next !== value) {
                    element.setAttribute(attribute.name, next);
                    ++changed;
                }
            }
        });
        styleBlocks().forEach(function (block) {
            var css = block.textContent;
            var next = css;
            wanted.forEach(function (old) { next = replaceAll(next, old, replacement); });
            if (next !== css) {
                block.textContent = next;
                ++changed;
            }
        });
        return changed;
    }

    /* The page's after-edit step: the layer tree follows the page. (It runs
     * after saves too, so it marks nothing as changed itself.) */
    if (typeof global.AEOM !== 'function') {
        global.AEOM = function () {
            if (Zunds.layers)
                Zunds.layers.post();
        };
    }

    /* A rewrite made while the project opens is part of opening it: no
     * change to save and no step to undo; the next step starts after it. */
    function rewritten(atLoad) {
        if (!atLoad)
            Zunds.changed();
        else if (Zunds.undo)
            Zunds.undo.resetBaseline();
    }

    /* Replaces an image source everywhere: the path the page should load, the
     * path it holds now, and the same held path escaped; `atLoad` when the
     * project is opening. */
    if (typeof global.ROIS !== 'function') {
        global.ROIS = function (newSource, heldSource, heldEscaped, atLoad) {
            if (replaceEverywhere([text(heldSource), text(heldEscaped)], text(newSource)) > 0)
                rewritten(atLoad === true);
        };
    }

    /* Path fixes: three lists matched by position; `atLoad` when the project
     * is opening. */
    global.UFID = function (fixed, original, originalEscaped, atLoad) {
        var separator = '*0*IMAGE**URL*0*';
        var news = text(fixed).split(separator);
        var olds = text(original).split(separator);
        var escaped = text(originalEscaped).split(separator);
        var changed = 0;
        for (var i = 0; i < news.length; ++i) {
            if (!news[i])
                continue;
            changed += replaceEverywhere([olds[i], escaped[i]], news[i]);
        }
        if (changed > 0)
            rewritten(atLoad === true);
    };

    /* An asset left the project: what showed it shows the placeholder. */
    global.FUBI = function (path) {
        var p = bare(path);
        if (!p)
            return;
        var changed = 0;
        assetElements().forEach(function (element) {
            ['src', 'poster', 'data-src'].forEach(function (name) {
                var value = element.getAttribute(name);
                if (value !== null && bare(value) === p) {
                    element.setAttribute(name, PLACEHOLDER);
                    ++changed;
                }
            });
            var style = element.getAttribute('style');
            if (style && style.indexOf(p) >= 0) {
                element.setAttribute('style', replaceAll(style, p, PLACEHOLDER));
                ++changed;
            }
        });
        if (changed > 0)
            Zunds.changed();
    };

    function reload(paths) {
        var stamp = TIMESTAMP + Math.floor(Math.random() * 10000);
        assetElements().forEach(function (element) {
            ['src', 'poster'].forEach(function (name) {
                var value = element.getAttribute(name);
                if (value !== null && paths.indexOf(bare(value)) >= 0)
                    element.setAttribute(name, bare(value) + stamp);
            });
        });
    }

    /* Reloads the images that show a path (its file was rewritten). */
    if (typeof global.RFIA !== 'function') {
        global.RFIA = function (path, escaped) {
            reload([bare(path), bare(escaped)]);
        };
    }
    global.refreshAssetPath = function (path) {
        reload([bare(path)]);
    };

    /* The page's half of the unused search: of the candidates (and their
     * escaped forms, matched by position), those no page, global area or
     * style block names. */
    global.checkForAssetsNotInUse = function (candidates, escapedCandidates) {
        var separator = '/**,**/';
        var list = text(candidates).split(separator);
        var escaped = text(escapedCandidates).split(separator);
        var haystack = $('#doc-root').html() || '';
        styleBlocks().forEach(function (block) { haystack += '\n' + block.textContent; });
        var unused = [];
        for (var i = 0; i < list.length; ++i) {
            var path = list[i];
            if (!path)
                continue;
            var forms = [path, escaped[i], encodeURI(path)];
            var used = forms.some(function (form) { return form && haystack.indexOf(form) >= 0; });
            if (!used)
                unused.push(path);
        }
        Zunds.post('unusedAssets', unused.join(separator));
    };

    /* Every asset path the pages, the global areas and the class styles
     * name, once each, for the project package. */
    global.getAllProjectAssetPathsForPackage = function() {
        var found = [];
        function add(value)
        {
            var path = bare(value).trim();
            if (path && path.charAt(0) !== '#' && !/^(data|javascript|mailto|tel):/i.test(path) &&
                found.indexOf(path) < 0)
                found.push(path);
        }
        function addURLs(css)
        {
            var urls = /url\(\s*(['"]?)(.*?)\1\s*\)/g;
            var match;
            while ((match = urls.exec(text(css))) !== null)
                add(match[2]);
        }
        assetElements().forEach(function(element) {
            ['src', 'poster', 'data-src', 'data-video-src'].forEach(function(name) {
                if (element.hasAttribute(name))
                    add(element.getAttribute(name));
            });
            if (element.hasAttribute('srcset'))
                element.getAttribute('srcset').split(',').forEach(function(
                    entry) { add(entry.trim().split(/\s+/)[0]); });
            if (element.hasAttribute('style'))
                addURLs(element.getAttribute('style'));
        });
        styleBlocks().forEach(function(block) { addURLs(block.textContent); });
        return found;
    };

    /* Gives every image that shows this file the same alternative text. */
    global.setImageAltTagGlobally = function (alt, path, escaped) {
        var forms = [bare(path), bare(escaped)];
        var changed = 0;
        $('#doc-root img').each(function () {
            if (forms.indexOf(bare(this.getAttribute('src'))) >= 0) {
                this.setAttribute('alt', text(alt));
                ++changed;
            }
        });
        if (changed > 0)
            Zunds.changed();
    };

    function slide() {
        if (global.TCS && global.TCS.nodeType === 1)
            return global.TCS;
        var target = global.TIO || Zunds.selection.element();
        var carousel = target ? $(target).closest('.carousel') : $();
        var items = carousel.find('.carousel-item');
        var index = parseInt(global.TCS, 10);
        return items.length ? items.get(isNaN(index) ? 0 : Math.max(0, Math.min(index, items.length - 1))) : null;
    }

    /* Sets the image of a target element for the current target code: the
     * resolution slots (12, 13) of an image go into its srcset. */
    global.SHRI = function (target, path) {
        var element = target && target.nodeType === 1 ? target : null;
        var source = text(path);
        if (global.ITO === 5)
            element = slide();
        if (!element)
            return;
        var image = element.tagName === 'IMG' ? element : $(element).find('img').get(0);
        if (!image)
            return;
        if (global.ITO === 12 || global.ITO === 13) {
            var scale = global.ITO === 12 ? ' 2x' : ' 3x';
            var entries = (image.getAttribute('srcset') || '').split(',')
                .map(function (e) { return e.trim(); })
                .filter(function (e) { return e && e.slice(-3) !== scale; });
            entries.push(source + scale);
            image.setAttribute('srcset', entries.join(', '));
        } else {
            image.setAttribute('src', source);
        }
        Zunds.changed();
    };

    function currentTarget() {
        var target = global.TIO;
        if (target && target.nodeType === 1 && document.body.contains(target))
            return target;
        return Zunds.selection.element();
    }

    /* Puts a chosen image where the target code says: the path, its
     * cache-busting suffix, whether it is a pattern, and its extension. */
    if (typeof global.USI !== 'function') {
        global.USI = function (path, stamp, pattern, extension) {
            var source = text(path) + text(stamp);
            var code = parseInt(global.ITO, 10);
            var target = currentTarget();
            var ext = text(extension).toLowerCase();
            var video = ext === 'mp4' || ext === 'webm' || ext === 'mov' || ext === 'm4v';
            var zund = target ? $(target).closest('.zund') : $();
            var placed = false;
            function set(element, name, value) {
                if (!element)
                    return;
                element.setAttribute(name, value);
                placed = true;
            }
            switch (code) {
            case 1:
                if (target && target.tagName === 'IMG')
                    set(target, 'src', source);
                break;
            case 2:
                (target ? $(target).closest('nav, .navbar, #pc-nav') : $('#pc-nav'))
                    .find('.navbar-brand img').each(function () { set(this, 'src', source); });
                break;
            case 3:
                if (zund.length) {
                    zund.css('background-image', 'url("' + source.replace(/["\\]/g, '\\$&') + '")');
                    zund.css('background-repeat', Number(pattern) ? 'repeat' : 'no-repeat');
                    zund.css('background-size', Number(pattern) ? 'auto' : 'cover');
                    placed = true;
                    Zunds.post('updateZundBackgroundAsset', (video ? '1' : '0') + '/**/' + text(path));
                }
                break;
            case 5:
                placed = !!slide();
                global.SHRI(slide(), source);
                break;
            case 6:
                set(target, 'data-lightbox-img', source);
                break;
            case 7:
                if (target && target.tagName === 'VIDEO')
                    set(target, video ? 'src' : 'poster', source);
                break;
            case 8:
                set(target, 'data-interaction-video', source);
                break;
            case 12:
            case 13:
                placed = !!target;
                global.SHRI(target, source);
                break;
            case 20:
                set(target, 'data-item-image', source);
                break;
            case 100:
                set(target, 'data-zunds-image', source);
                break;
            default:
                break;
            }
            if (!placed)
                return;
            Zunds.changed();
            global.AEOM();
            if (Zunds.media && Zunds.media.placed)
                Zunds.media.placed(code, source);
        };
    }

    /* SAVT, the kind of source of the selected video, lives with the video
     * panel's setters. */

    /* A double-click on an image asks for an asset for it. */
    $(document).on('dblclick', '#doc-root img', function (event) {
        event.preventDefault();
        global.ITO = 1;
        global.TIO = this;
        Zunds.post('assets', '');
    });
})(window);
