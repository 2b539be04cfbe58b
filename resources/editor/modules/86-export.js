/* The page's half of an export: what the site uses, and each area's markup
 * as the exported site carries it. Markup is cleaned in a document of its
 * own (nothing loads or runs there): editor-only attributes and classes go,
 * kept event handlers (zunds-on…) become on… again, and files on the user's
 * disk become the site's own paths (img/, vid/, audio/, downloads/). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var IMAGE = /\.(jpe?g|png|gif|svg|webp|ico|avif)$/i;
    var VIDEO = /\.(mp4|webm|mov)$/i;
    var AUDIO = /\.(mp3|wav|ogg|m4a)$/i;
    var DOWNLOAD = /\.(zip|pdf)$/i;

    var run = { lazy: false, used: null };

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function resetUsed() {
        run.used = { img: [], vid: [], audio: [], downloads: [], sitemap: [] };
    }
    resetUsed();

    function root() {
        return $('#doc-root');
    }
    function has(selector) {
        return root().find(selector).length > 0;
    }

    /* A local file's path without a query, or '' for anything else. */
    function localPath(value) {
        var v = text(value).trim();
        if (!v)
            return '';
        var at = v.indexOf('?');
        if (at >= 0)
            v = v.slice(0, at);
        if (v.indexOf('file://') === 0) {
            try {
                v = decodeURI(v.slice(7));
            } catch (e) {
                return '';
            }
        }
        if (v.charAt(0) !== '/' || v.charAt(1) === '/')
            return '';
        return v;
    }

    function baseName(path) {
        return path.slice(path.lastIndexOf('/') + 1);
    }

    function folderFor(path, allowDownload) {
        if (IMAGE.test(path))
            return 'img';
        if (VIDEO.test(path))
            return 'vid';
        if (AUDIO.test(path))
            return 'audio';
        if (allowDownload && DOWNLOAD.test(path))
            return 'downloads';
        return '';
    }

    /* The site path of a local file, noting it as used. */
    function sitePath(value, allowDownload) {
        var path = localPath(value);
        if (!path)
            return null;
        var folder = folderFor(path, allowDownload);
        if (!folder)
            return null;
        var list = run.used[folder];
        var entry = encodeURI(path);
        if (list.indexOf(entry) < 0)
            list.push(entry);
        return folder + '/' + encodeURIComponent(baseName(path));
    }

    function rewriteCSSURLs(css) {
        return text(css).replace(/url\(\s*(['"]?)([^'")]+)\1\s*\)/g, function (all, quote, value) {
            var site = sitePath(value, false);
            return site ? 'url(' + quote + site + quote + ')' : all;
        });
    }

    function cleanCopy(element, pageID) {
        var inert = document.implementation.createHTMLDocument('');
        var copy = inert.importNode(element, true);
        if (run.formNames && run.formNames.size) {
            var originals = element.querySelectorAll('form');
            var copies = copy.querySelectorAll('form');
            for (var f = 0; f < originals.length && f < copies.length; ++f) {
                if (run.formNames.has(originals[f]))
                    copies[f].setAttribute('data-form-handler', run.formNames.get(originals[f]));
            }
        }
        copy.querySelectorAll('.zunds-ui, [data-zunds-editor-only]').forEach(function (e) { e.remove(); });
        var storage = Zunds.storage;
        if (storage && storage.restoreNeutralised) {
            // Scripts and javascript: addresses the canvas kept inert are the
            // site's own again (as in the saved file).
            var holder = inert.createElement('div');
            holder.appendChild(copy);
            storage.restoreNeutralised(holder);
        }
        if (storage) {
            storage.runtimeAttributes().forEach(function (name) {
                copy.querySelectorAll('[' + name + ']').forEach(function (e) { e.removeAttribute(name); });
            });
            storage.runtimeClasses().forEach(function (name) {
                copy.querySelectorAll('.' + CSS.escape(name)).forEach(function (e) {
                    e.classList.remove(name);
                });
            });
        }
        var all = copy.querySelectorAll('*');
        for (var i = 0; i < all.length; ++i) {
            var e = all[i];
            e.removeAttribute('contenteditable');
            if (e.classList && !e.classList.length)
                e.removeAttribute('class');
            Array.prototype.slice.call(e.attributes).forEach(function (a) {
                if (/^zunds-on/i.test(a.name)) {
                    e.setAttribute(a.name.slice(6), a.value);
                    e.removeAttribute(a.name);
                }
            });
            ['src', 'poster', 'data-src', 'data-lightbox'].forEach(function (name) {
                if (!e.hasAttribute(name))
                    return;
                var site = sitePath(e.getAttribute(name), false);
                if (site) {
                    e.setAttribute(name, site);
                    if (name === 'src' && e.tagName === 'IMG' && pageID)
                        run.used.sitemap.push(JSON.stringify({
                            path: decodeURIComponent(site), title: text(e.getAttribute('alt')), type: 'image', pageID: pageID
                        }));
                }
            });
            if (e.hasAttribute('srcset')) {
                e.setAttribute('srcset', e.getAttribute('srcset').split(',').map(function (part) {
                    var bits = part.trim().split(/\s+/);
                    var site = sitePath(bits[0], false);
                    if (site)
                        bits[0] = site;
                    return bits.join(' ');
                }).join(', '));
            }
            if (e.hasAttribute('href')) {
                var download = sitePath(e.getAttribute('href'), true);
                if (download)
                    e.setAttribute('href', download);
            }
            if (e.hasAttribute('style'))
                e.setAttribute('style', rewriteCSSURLs(e.getAttribute('style')));
        }
        if (run.webp)
            offerWebP(copy);
        return copy.innerHTML;
    }

    /* With WebP copies on, a JPEG or PNG image of the site's own is offered
     * as WebP first ("img/a.jpg.webp" is the export's name for "img/a.webp";
     * the export drops the source when no copy was made). */
    function offerWebP(copy) {
        copy.querySelectorAll('img[src]').forEach(function (img) {
            var src = img.getAttribute('src');
            if (!/^img\/[^\/]+\.(jpe?g|png)$/i.test(src))
                return;
            var parent = img.parentNode;
            if (!parent || (parent.tagName && parent.tagName.toLowerCase() === 'picture'))
                return;
            var doc = img.ownerDocument;
            var picture = doc.createElement('picture');
            var source = doc.createElement('source');
            source.setAttribute('type', 'image/webp');
            source.setAttribute('srcset', src + '.webp');
            parent.insertBefore(picture, img);
            picture.appendChild(source);
            picture.appendChild(img);
        });
    }

    /* Features the site uses. */
    global.CFU = function () { return has('form'); };
    global.CAU = function () { return has('[data-animation], [data-hover-animation], [data-aos], .animate__animated, .wow'); };
    global.CVU = function () { return has('video, [data-video-src]') || run.used.vid.length > 0; };
    global.hasLightbox = function () { return has('[data-lightbox]'); };
    global.CDLIU = function () {
        var found = false;
        root().find('a[href]').each(function () {
            if (DOWNLOAD.test(localPath(this.getAttribute('href'))) || this.hasAttribute('download'))
                found = true;
        });
        return found;
    };
    global.audioPlayerUsed = function () { return has('audio'); };
    global.SFXU = function () { return has('[class*="scroll-fx-"], [data-scroll-lock-distance]'); };
    global.hasParallax = function () { return has('.parallax'); };
    global.hasSiteSearchField = function () { return has('[data-site-search], .zunds-site-search'); };
    global.hasHorizontalScrollContainer = function () { return has('.zunds-horizontal-scroll-area'); };
    global.getCustomFeskUniqueIDArray = function () {
        return root().find('[data-fesk-unique-id]').map(function () {
            return this.getAttribute('data-fesk-unique-id');
        }).get().join(',');
    };

    /* Set-up before the export data is asked for. */
    global.SCDFE = function (lazy, googleFonts, localFonts, homePageID) {
        run.lazy = text(lazy) === '1';
        run.home = text(homePageID);
        resetUsed();
    };
    global.RDAE = function () {
        resetUsed();
        run.formNames = new Map();
    };

    function pageContainers(ids) {
        return text(ids).split(',').filter(Boolean).map(function (id) {
            return document.getElementById('pc-' + id);
        }).filter(Boolean);
    }

    global.getSectionCleanHTML = function (selector, exportType, pageIDs, webp) {
        run.webp = text(webp) === '1' || webp === true || webp === 1;
        if (selector === '.page[data-pn]') {
            return pageContainers(pageIDs).map(function (page) {
                return cleanCopy(page, page.id.slice(3));
            }).join('/**/');
        }
        var area = document.querySelector(String(selector));
        return area ? cleanCopy(area, '') : '';
    };

    global.getValidPageIDArray = function (pageIDs) {
        return pageContainers(pageIDs).map(function (page) { return page.id.slice(3); }).join(',');
    };

    /* The site's CSS: swatches, button styles, classes of every breakpoint
     * (each with its media wrapper) and section backgrounds. */
    global.CACS = function () {
        return ['swatch-vars', 'sw-style', 'global-btn-style', 'custom-classes', 'custom-classes-tablet',
                'custom-classes-mob', 'custom-classes-mob-small', 'custom-backgrounds', 'zunds-themes']
            .map(function (id) {
                var e = document.getElementById(id);
                return e ? rewriteCSSURLs(e.textContent) : '';
            }).filter(function (css) { return css.trim(); }).join('\n');
    };
    global.GCBPC = function () { return ''; };

    global.GUIMGA = function () { return run.used.img.join(','); };
    global.GUIWF = function () { return ''; };
    global.GUVIDA = function () { return run.used.vid.join(','); };
    global.GUDFA = function () { return run.used.downloads.join(','); };
    global.getAudioFileArray = function () { return run.used.audio.join(','); };
    global.getSiteMapAssetData = function () { return run.used.sitemap.join('/assetSitemapSplit/'); };
    global.getUsedZundThemeArray = function () {
        var themes = [];
        root().find('[data-zundsapp-theme]').each(function () {
            var t = this.getAttribute('data-zundsapp-theme');
            if (t && themes.indexOf(t) < 0)
                themes.push(t);
        });
        return themes.join(',');
    };

    /* Forms and extra search addresses: answered with their own messages. */
    /* Each form's handler name: its id when that makes a plain file name,
     * else "form-N" in page order. Noted for the clean copies, which carry
     * it as data-form-handler. */
    run.formNames = new Map();
    function formHandlerNames() {
        var names = new Map();
        var taken = {};
        // A form with its own action posts there; it needs no handler.
        var forms = root().find('form').get().filter(function (form) { return !form.getAttribute('action'); });
        forms.forEach(function (form) {
            var id = text(form.getAttribute('id'));
            if (/^[A-Za-z0-9_-]{1,64}$/.test(id) && !taken[id]) {
                names.set(form, id);
                taken[id] = true;
            }
        });
        var n = 0;
        forms.forEach(function (form) {
            if (names.has(form))
                return;
            var name;
            do {
                name = 'form-' + (++n);
            } while (taken[name]);
            taken[name] = true;
            names.set(form, name);
        });
        return names;
    }

    function fieldType(field) {
        var tag = field.tagName.toLowerCase();
        if (field.getAttribute('name') === 'zundsapp_token')
            return 'protection-token';
        if (tag === 'input')
            return (field.getAttribute('type') || 'text').toLowerCase();
        return tag;
    }

    /* Posts the forms and their fields, before the page answers the export
     * data request (the run waits for both in that order). */
    global.CUFDA = function () {
        run.formNames = formHandlerNames();
        var forms = [];
        var fields = [];
        run.formNames.forEach(function (name, form) {
            var server = text(form.getAttribute('data-post-type'));
            forms.push(JSON.stringify({
                name: name,
                sendto: text(form.getAttribute('data-send-to')),
                from: text(form.getAttribute('data-from')),
                subject: text(form.getAttribute('data-subject')),
                greeting: text(form.getAttribute('data-greeting-msg')),
                'smtp-id': server && server !== 'standard' ? server : '',
                recapture: form.querySelector('.g-recaptcha') !== null
            }));
            var list = [];
            form.querySelectorAll('input, textarea, select').forEach(function (field) {
                var id = text(field.getAttribute('name') || field.getAttribute('id'));
                var type = fieldType(field);
                if (!id || type === 'submit' || type === 'button' || type === 'reset')
                    return;
                list.push(JSON.stringify({ type: type, id: id, required: field.hasAttribute('required') }));
            });
            fields.push(list.join('/*0*/'));
        });
        Zunds.post('formExport', forms.join('/*00*/') + '/**EXPORT*FORM**/' + fields.join('/*00*/'));
    };
    global.getExternalSearchData = function () {
        Zunds.post('searchExternalUrls', '');
    };
})(window);
