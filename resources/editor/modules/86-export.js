/* The page's half of an export: what the site uses, and each area's markup
 * as the exported site carries it. Markup is cleaned in a document of its
 * own (nothing loads or runs there): editor-only attributes and classes go,
 * kept event handlers (zunds-on…) become on… again, and files on the user's
 * disk become the site's own paths (img/, vid/, audio/, downloads/). The
 * export data is the value of the native side's question (see
 * exportDataExpression); the pages' markup follows in batches. */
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

    /* The canvas's elements matching a CSS selector, in document order
     * (plain DOM calls: a site's every element may be looked at). */
    function find(selector) {
        var root = document.getElementById('doc-root');
        return root ? Array.prototype.slice.call(root.querySelectorAll(selector)) : [];
    }
    function has(selector) {
        var root = document.getElementById('doc-root');
        return !!root && root.querySelector(selector) !== null;
    }

    /* A local file's path as the page names it (a URL path: percent
     * escapes stay for the export to turn back, in one place), without a
     * query or fragment, or '' for anything else. A "?" or "#" is taken as
     * the start of a query or fragment only when what stands before it is a
     * file name with an extension; otherwise it is part of the name
     * ("a?b.png"). */
    function localPath(value) {
        var v = text(value).trim();
        if (!v)
            return '';
        if (/^file:\/\//i.test(v))
            v = v.slice(7);
        if (v.charAt(0) !== '/' || v.charAt(1) === '/')
            return '';
        var cut = v.search(/[?#]/);
        while (cut >= 0) {
            if (/\.[A-Za-z0-9]{1,5}$/.test(v.slice(0, cut))) {
                v = v.slice(0, cut);
                break;
            }
            var next = v.slice(cut + 1).search(/[?#]/);
            cut = next < 0 ? -1 : cut + 1 + next;
        }
        return v;
    }

    function baseName(path) {
        return path.slice(path.lastIndexOf('/') + 1);
    }

    /* A name as a URL path segment: valid escapes kept, everything but
     * letters, digits and "-._~" escaped as UTF-8, so the site's link and the
     * file the export writes (the name with its escapes turned back) agree. */
    function urlSegment(raw) {
        var out = '';
        for (var i = 0; i < raw.length;) {
            var c = raw.charAt(i);
            if (c === '%' && /^[0-9A-Fa-f]{2}$/.test(raw.substr(i + 1, 2))) {
                out += raw.substr(i, 3);
                i += 3;
                continue;
            }
            if (/[A-Za-z0-9\-._~]/.test(c)) {
                out += c;
                ++i;
                continue;
            }
            var ch = String.fromCodePoint(raw.codePointAt(i));
            try {
                out += encodeURIComponent(ch);
            } catch (e) {
                out += '%EF%BF%BD';
            }
            i += ch.length;
        }
        return out;
    }

    function decoded(path) {
        try {
            return decodeURIComponent(path);
        } catch (e) {
            return path;
        }
    }

    function folderFor(path, allowDownload) {
        var name = decoded(path);
        if (IMAGE.test(name))
            return 'img';
        if (VIDEO.test(name))
            return 'vid';
        if (AUDIO.test(name))
            return 'audio';
        if (allowDownload && DOWNLOAD.test(name))
            return 'downloads';
        return '';
    }

    /* The site path of a local file, noting it as used. A file among the
     * program's own images ("img/placeholder-image.png") is noted as it
     * stands; the export copies it from the program. */
    function sitePath(value, allowDownload) {
        var own = text(value).trim();
        if (/^img\/[^\/?#]+\.[A-Za-z0-9]+$/.test(own) && IMAGE.test(own)) {
            if (run.used.img.indexOf(own) < 0)
                run.used.img.push(own);
            return null;
        }
        var path = localPath(value);
        if (!path)
            return null;
        var folder = folderFor(path, allowDownload);
        if (!folder)
            return null;
        var list = run.used[folder];
        if (list.indexOf(path) < 0)
            list.push(path);
        return folder + '/' + urlSegment(baseName(path));
    }

    function rewriteCSSURLs(css) {
        return Zunds.cssURLs.replace(css, function (value) {
            return sitePath(value, false);
        });
    }

    /* Attributes the editor keeps on elements for itself; the site has no
     * use for them. */
    var EDITOR_ATTRIBUTES = ['data-zundsapp-layer-id', 'data-populate-menu-id', 'data-zunds-element-note',
                             'zunds-custom-data-attributes'];

    /* What the canvas kept inert is the site's own again: scripts,
     * addresses and the other inert forms as in the saved file, and the on…
     * handlers the canvas holds as zunds-on…. Every inert form is given back
     * here. */
    function restoreInert(holder) {
        var storage = Zunds.storage;
        if (storage && storage.restoreNeutralised)
            storage.restoreNeutralised(holder);
        var all = holder.querySelectorAll('*');
        for (var i = 0; i < all.length; ++i) {
            var e = all[i];
            if (!e.getAttributeNames().some(function (name) { return /^zunds-on/i.test(name); }))
                continue;
            Array.prototype.slice.call(e.attributes).forEach(function (a) {
                if (/^zunds-on/i.test(a.name)) {
                    e.setAttribute(a.name.slice(6), a.value);
                    e.removeAttribute(a.name);
                }
            });
        }
    }

    /* The root file name of a page ("about.html", "index.html" for the home
     * page); the export turns it into the page's address from each page.
     * Looked up once a run: every page links to a few pages, each linked
     * to from many. */
    function pageLink(pageID) {
        var id = text(pageID).trim();
        if (!id)
            return '';
        var links = run.pageLinks || (run.pageLinks = new Map());
        var link = links.get(id);
        if (link === undefined) {
            var page = document.getElementById('pc-' + id);
            var name = page ? page.getAttribute('data-pn') : '';
            link = name ? name + '.html' : '';
            links.set(id, link);
        }
        return link;
    }

    /* Menu items and "Navigate to Page" / "Navigate to URL" interactions
     * carry their target in data attributes; on the site the link itself
     * goes there. Answers whether the link was written. */
    function linkTarget(e) {
        var href = null;
        var type = e.getAttribute('data-interaction-type');
        if (e.hasAttribute('data-page'))
            href = pageLink(e.getAttribute('data-page'));
        else if (e.hasAttribute('data-url'))
            href = text(e.getAttribute('data-url')).trim();
        else if (type === '1')
            href = pageLink(e.getAttribute('data-interaction-page'));
        else if (type === '2')
            href = text(e.getAttribute('data-interaction-url')).trim();
        if (!href)
            return false;
        if (e.localName !== 'a' && e.localName !== 'area')
            return false;
        e.setAttribute('href', href);
        var target = e.getAttribute('data-target') || e.getAttribute('data-interaction-target');
        if (target === '_blank') {
            e.setAttribute('target', '_blank');
            e.setAttribute('rel', e.getAttribute('data-interaction-rel') === 'nofollow' ? 'noopener nofollow' : 'noopener');
        }
        return true;
    }

    /* Once the link is written, the bindings it was made from are the
     * editor's: the page's id, the address, a link interaction's settings
     * (among `names`, the element's attribute names). */
    function dropLinkBindings(e, names) {
        var linkInteraction = ['1', '2'].indexOf(e.getAttribute('data-interaction-type')) >= 0;
        for (var i = 0; i < names.length; ++i) {
            var name = names[i];
            if (name === 'data-page' || name === 'data-url' || (linkInteraction && name.indexOf('data-interaction-') === 0))
                e.removeAttribute(name);
        }
    }

    /* What a form's handler on the server is set up with (the recipient,
     * the sender, the subject and greeting, the mail server) is written
     * into the handler; the page does not publish it. */
    var FORM_HANDLER_ATTRIBUTES = ['data-send-to', 'data-from', 'data-subject', 'data-greeting-msg', 'data-post-type'];

    /* Elements only the editor knows become the HTML element that shows the
     * same (an icon keeps its name as a class for the site's CSS). */
    var EDITOR_ELEMENTS = { zundscontainer: ['div', ''], zundsicon: ['span', 'zundsicon'] };

    function renameEditorElement(old) {
        var tag = old.localName;
        var next = old.ownerDocument.createElement(EDITOR_ELEMENTS[tag][0]);
        Array.prototype.forEach.call(old.attributes, function (a) { next.setAttribute(a.name, a.value); });
        if (EDITOR_ELEMENTS[tag][1])
            next.classList.add(EDITOR_ELEMENTS[tag][1]);
        while (old.firstChild)
            next.appendChild(old.firstChild);
        old.parentNode.replaceChild(next, old);
        return next;
    }

    /* Whether an element may hold an inert form: the canvas names each with
     * "zunds-" (zunds-on…, zunds-inert-…) or keeps a script's type in
     * data-zunds-script; a template's content is looked into by the
     * restore alone. */
    function holdsInertForm(element, names) {
        if (element.localName === 'template')
            return true;
        for (var i = 0; i < names.length; ++i)
            if (/^zunds-|^data-zunds-script$/i.test(names[i]))
                return true;
        return false;
    }

    /* Attribute names some step of the clean copy reads (beside class,
     * the editor's own and the inert forms); an element with none of them
     * only loses the editor's attributes and classes. */
    var STEP_ATTRIBUTES = { 'data-page': 1, 'data-url': 1, 'data-interaction-type': 1, src: 1, poster: 1,
                            'data-src': 1, 'data-lightbox': 1, srcset: 1, href: 1, style: 1, 'for': 1 };
    function readByNoStep(name) {
        if (STEP_ATTRIBUTES[name] === 1)
            return false;
        var c = name.charCodeAt(0) | 32;
        return !((c === 122 || c === 100) && /^zunds-|^data-zunds-script$/i.test(name));
    }

    /* No class at all: the attribute holds no token (HTML's whitespace). */
    function noClass(value) {
        return !/[^\t\n\f\r ]/.test(value || '');
    }

    /* The copies of one run are made in one inert document. */
    function inertDocument() {
        if (!run.inert)
            run.inert = document.implementation.createHTMLDocument('');
        return run.inert;
    }

    /* A video of a page, on the video element or on one of its sources, is
     * noted once for the site map under the video's title, else its file
     * name. */
    function noteSitemapVideo(e, path, pageID) {
        var video = e.tagName === 'VIDEO' ? e
                  : (e.tagName === 'SOURCE' && e.parentElement && e.parentElement.tagName === 'VIDEO' ? e.parentElement : null);
        if (!video)
            return;
        var entry = JSON.stringify({
            path: path, title: text(video.getAttribute('title')).trim() || baseName(path).replace(/\.[^.]*$/, ''),
            type: 'video', pageID: pageID
        });
        if (run.used.sitemap.indexOf(entry) < 0)
            run.used.sitemap.push(entry);
    }

    /* Local files named in an element's attributes become the site's own
     * paths (noting each as used); an image's or a video's is noted for the
     * site map. */
    function rewriteFileAttributes(e, names, pageID) {
        // The value of a named attribute the element has, else null.
        var has = function (name) { return names.indexOf(name) >= 0 ? e.getAttribute(name) : null; };
        var tag = e.localName;
        for (var n = 0; n < FILE_ATTRIBUTES.length; ++n) {
            var name = FILE_ATTRIBUTES[n];
            var value = has(name);
            if (value === null)
                continue;
            var site = sitePath(value, false);
            if (site) {
                e.setAttribute(name, site);
                if (name === 'src' && e.tagName === 'IMG' && pageID)
                    run.used.sitemap.push(JSON.stringify({
                        path: decoded(site), title: text(e.getAttribute('alt')), type: 'image', pageID: pageID
                    }));
                else if (name === 'src' && pageID && site.indexOf('vid/') === 0)
                    noteSitemapVideo(e, decoded(site), pageID);
            }
        }
        var srcset = has('srcset');
        if (srcset !== null) {
            e.setAttribute('srcset', srcset.split(',').map(function (part) {
                var bits = part.trim().split(/\s+/);
                var site = sitePath(bits[0], false);
                if (site)
                    bits[0] = site;
                return bits.join(' ');
            }).join(', '));
        }
        var href = has('href');
        if (href !== null) {
            var download = sitePath(href, true);
            if (download)
                e.setAttribute('href', download);
        }
        var style = has('style');
        if (style !== null)
            e.setAttribute('style', rewriteCSSURLs(style));
        if ((tag === 'style' || tag === 'STYLE') && e.tagName === 'STYLE')
            e.textContent = rewriteCSSURLs(e.textContent);
    }
    var FILE_ATTRIBUTES = ['src', 'poster', 'data-src', 'data-lightbox', 'data-item-image'];

    /* A buy button carries what its shop's script looks for: the type only
     * while the link's interaction is the e-commerce one, the shop's button
     * class, a Gumroad link's address. The canvas's copy of the product
     * picture stays behind. */
    var SHOP_TABLE = (global.ZundsInteractionTables || {}).shop || {};
    var SHOP_TYPE = SHOP_TABLE.type || 'data-zunds-ecommerce-type';
    var SHOP_IMAGE_LIVE = SHOP_TABLE.snipcart ? SHOP_TABLE.snipcart.imageLive : 'data-item-image-live';
    // The files named and the shop's attributes are read by steps too: an
    // element with any of them goes through the steps.
    FILE_ATTRIBUTES.concat([SHOP_TYPE, SHOP_IMAGE_LIVE]).forEach(function (name) { STEP_ATTRIBUTES[name] = 1; });
    function shopButton(e) {
        e.removeAttribute(SHOP_IMAGE_LIVE);
        var type = e.getAttribute(SHOP_TYPE);
        if (!type)
            return;
        if (e.getAttribute('data-interaction-type') !== '14' || !SHOP_TABLE[type]) {
            e.removeAttribute(SHOP_TYPE);
            return;
        }
        var fields = SHOP_TABLE[type];
        if (fields.buttonClass)
            e.classList.add(fields.buttonClass);
        if (type === 'gumroad' && fields.productURL) {
            var address = text(e.getAttribute(fields.productURL)).trim();
            if (/^https:\/\//i.test(address) && (e.localName === 'a' || e.localName === 'area'))
                e.setAttribute('href', address);
        }
    }

    /* An area's markup as the site carries it. Everything below the area is
     * looked at once, in document order (the used files are listed in that
     * order), each element taken through every step. */
    /* Disqus comments: the thread's element and the script that configures
     * and loads Disqus for it. The page's address is filled in by the export
     * (ZUNDS_DISQUS_PAGE_URL); without one the page's own location is used.
     * The shortname only ever names a Disqus host. */
    function disqusEmbeds(copy, pageID) {
        copy.querySelectorAll('disqus-comments, #disqus_thread').forEach(function (e) {
            var shortname = text(e.getAttribute('data-disqus-shortname')).toLowerCase().replace(/[^a-z0-9-]/g, '');
            var doc = e.ownerDocument;
            var thread = e;
            if (e.localName !== 'div') {
                thread = doc.createElement('div');
                e.parentNode.replaceChild(thread, e);
            }
            thread.id = 'disqus_thread';
            thread.removeAttribute('data-disqus-shortname');
            if (!shortname)
                return;
            var script = doc.createElement('script');
            script.textContent = "var disqus_config = function () { var u = 'ZUNDS_DISQUS_PAGE_URL'; "
                + "this.page.url = /^https?:/.test(u) ? u : window.location.href; "
                + "this.page.identifier = 'zunds-page-" + text(pageID).replace(/[^A-Za-z0-9_-]/g, '') + "'; };\n"
                + "(function () { var d = document, s = d.createElement('script'); "
                + "s.src = 'https://" + shortname + ".disqus.com/embed.js'; "
                + "s.setAttribute('data-timestamp', +new Date()); (d.head || d.body).appendChild(s); })();";
            thread.parentNode.insertBefore(script, thread.nextSibling);
        });
    }

    function cleanCopy(element, pageID) {
        var inert = inertDocument();
        var copy = inert.importNode(element, true);
        if (global.automateImgDimensions === true)
            writeImageSizes(element, copy);
        if (run.formNames && run.formNames.size) {
            var originals = element.querySelectorAll('form');
            var copies = copy.querySelectorAll('form');
            for (var f = 0; f < originals.length && f < copies.length; ++f) {
                if (run.formNames.has(originals[f]))
                    copies[f].setAttribute('data-form-handler', run.formNames.get(originals[f]));
            }
        }
        copy.querySelectorAll('form').forEach(function (form) {
            FORM_HANDLER_ATTRIBUTES.forEach(function (name) { form.removeAttribute(name); });
            // A page to go to after sending is named by its id: the site goes by its address.
            var success = form.getAttribute('data-success-page');
            if (success && success !== 'undefined' && success !== '**no-selection**')
                form.setAttribute('data-success-page', pageLink(success) || 'undefined');
        });
        copy.querySelectorAll('.zunds-ui, [data-zunds-editor-only]').forEach(function (e) { e.remove(); });
        var holder = inert.createElement('div');
        holder.appendChild(copy);
        var storage = Zunds.storage;
        var editorOnly = EDITOR_ATTRIBUTES.concat(storage ? storage.runtimeAttributes() : []);
        var runtimeClasses = storage ? storage.runtimeClasses() : [];
        var pictures = [];
        var removed = false;
        var restored = false;
        // Answers the class attribute as it is then (null without one).
        var removeEditorState = function (e, names) {
            for (var a = 0; a < editorOnly.length; ++a)
                if (names.indexOf(editorOnly[a]) >= 0)
                    e.removeAttribute(editorOnly[a]);
            if (names.indexOf('class') < 0)
                return null;
            var classes = e.getAttribute('class');
            var changed = false;
            // Only where the class is: removing rewrites the attribute.
            for (var c = 0; c < runtimeClasses.length; ++c)
                if ((classes || '').indexOf(runtimeClasses[c]) >= 0 && e.classList.contains(runtimeClasses[c])) {
                    e.classList.remove(runtimeClasses[c]);
                    changed = true;
                }
            return changed ? e.getAttribute('class') : classes;
        };
        var all = copy.querySelectorAll('*');
        for (var i = 0; i < all.length; ++i) {
            var e = all[i];
            if (removed && !copy.contains(e))
                continue;
            // Most elements carry no attribute any later step reads: they
            // only lose the editor's state (what the steps below do to them).
            var tag = e.localName;
            var plain = tag !== 'template' && !Object.prototype.hasOwnProperty.call(EDITOR_ELEMENTS, tag)
                     && ((tag !== 'style' && tag !== 'STYLE') || e.tagName !== 'STYLE');
            // Such an element without attributes has no state to lose.
            if (plain && !e.hasAttributes())
                continue;
            // The attribute names tell which steps have anything to do; an
            // attribute a step adds is named before the steps that read it.
            var names = e.getAttributeNames();
            for (var n = 0; plain && n < names.length; ++n)
                plain = readByNoStep(names[n]);
            if (plain) {
                var classes = removeEditorState(e, names);
                if (names.indexOf('contenteditable') >= 0)
                    e.removeAttribute('contenteditable');
                if (classes !== null && noClass(classes))
                    e.removeAttribute('class');
                continue;
            }
            // Inert forms are given back before anything else reads the
            // attributes: for the whole area at the first element that holds
            // one (those before it held none).
            if (!restored && holdsInertForm(e, names)) {
                restoreInert(holder);
                restored = true;
                names = e.getAttributeNames();
            }
            if (Object.prototype.hasOwnProperty.call(EDITOR_ELEMENTS, e.localName)) {
                e = renameEditorElement(e);
                names = e.getAttributeNames();
            }
            if (!names.length) {
                if (e.tagName === 'STYLE')
                    e.textContent = rewriteCSSURLs(e.textContent);
                continue;
            }
            tag = e.localName;
            classes = removeEditorState(e, names);
            if ((tag === 'a' && (names.indexOf('data-page') >= 0 || names.indexOf('data-url') >= 0))
                || names.indexOf('data-interaction-type') >= 0) {
                // The link adds no binding: the names before it hold them all.
                if (linkTarget(e))
                    dropLinkBindings(e, names);
                names = e.getAttributeNames();
            }
            if (names.indexOf(SHOP_TYPE) >= 0 || names.indexOf(SHOP_IMAGE_LIVE) >= 0) {
                shopButton(e);
                names = e.getAttributeNames();
                // The shop's button class may be new.
                classes = names.indexOf('class') >= 0 ? e.getAttribute('class') : null;
            }
            // A media source never chosen names no file.
            if (tag === 'source' && e.getAttribute('src') === '') {
                e.remove();
                removed = true;
                continue;
            }
            // A label tied to no control says so by having no "for".
            if (tag === 'label' && e.getAttribute('for') === '')
                e.removeAttribute('for');
            if (names.indexOf('contenteditable') >= 0)
                e.removeAttribute('contenteditable');
            if (names.indexOf('class') >= 0 && noClass(classes))
                e.removeAttribute('class');
            rewriteFileAttributes(e, names, pageID);
            if (run.webp && tag === 'img' && e.hasAttribute('src'))
                pictures.push(e);
        }
        pictures.forEach(offerWebP);
        disqusEmbeds(copy, pageID);
        // A CMS theme's loops, widget areas and menus (the CMS module).
        if (Zunds.exportCMS && run.exportType)
            Zunds.exportCMS(copy, run.exportType);
        return copy.innerHTML;
    }

    /* With WebP copies on, a JPEG or PNG image of the site's own is offered
     * as WebP first ("img/a.jpg.webp" is the export's name for "img/a.webp";
     * the export drops the source when no copy was made). */
    function offerWebP(img) {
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
    }

    /* Image sizes ("Write Image Dimensions"). An image of the project's
     * own gets width and height attributes of its natural size only where
     * they change nothing the visitor sees, on any screen: the attributes
     * are the weakest size there is, so they show only where no style rule
     * sizes the image. Either no rule sizes it at all (it always shows at
     * its natural size, which the attributes then say), or a rule that
     * always applies sets its height to auto (the attributes' width then
     * gives way to any width the rules set, and the height follows the
     * ratio, as it did). A limit on its height, a height of any other kind,
     * padding or a border inside a border-box, a picture or srcset with
     * other sources: nothing is written. Where the canvas shows the image,
     * its shown size must agree too (a flex row stretches an image of no
     * height). Whether shown or not (another page, hidden at this width, an
     * inactive slide or tab), an image whose parent is a flex or grid box,
     * by its computed display or by any rule at any width, gets nothing:
     * such a parent may stretch an image of no size.
     * The canvas nests the pages in its own elements and names containers
     * differently from the site, so a rule that limits or sizes, or makes
     * a flex or grid parent, and whose ancestors read that tree (the root,
     * the body, `div`, places among siblings) counts when its last compound
     * selector matches, whatever the ancestors; a rule that sets the height
     * to auto must match in full. Sizes the user set stay as they are; an image not loaded gets
     * nothing. Rules of sheets from other sites cannot be read and are not
     * weighed. */
    var SIZE_PROPERTIES = ['width', 'inline-size', 'max-width', 'max-inline-size', 'min-width', 'min-inline-size',
                           'height', 'block-size', 'max-height', 'max-block-size', 'min-height', 'min-block-size',
                           'aspect-ratio'];
    // Padding, or a border (it has none without a style).
    var BOX_PROPERTIES = ['padding-top', 'padding-right', 'padding-bottom', 'padding-left', 'border-top-style',
                          'border-right-style', 'border-bottom-style', 'border-left-style'];
    // States a visitor puts an image in that the canvas does not show.
    var STATE_PSEUDO = /:(hover|focus-within|focus-visible|focus|active|visited|target)(?![\w-])/g;

    function declared(style, names) {
        var found = null;
        for (var i = 0; i < names.length; ++i) {
            var value = style.getPropertyValue(names[i]);
            if (value) {
                found = found || {};
                found[names[i]] = value.trim().toLowerCase();
            }
        }
        return found;
    }

    function holdsBox(style) {
        var found = declared(style, BOX_PROPERTIES);
        for (var name in found) {
            var value = found[name];
            if (name.indexOf('padding') === 0 ? !/^0(px|em|rem|%)?$/.test(value)
                                              : ['none', 'hidden', 'initial', 'unset'].indexOf(value) < 0)
                return true;
        }
        return false;
    }

    // What in a selector's ancestors reads the tree the canvas and the site
    // build differently: the root and the body (the canvas nests the pages
    // in its own elements), containers (`div` on the site), and places among
    // siblings (the canvas holds elements of its own beside the content).
    var TREE_DEPENDENT = /(^|[\s>+~(,])(html|body|div)(?![\w-])|:root|:(nth-|first-|last-|only-)/i;

    /* The last compound selector ("a > b.c" gives "b.c") of each selector in
     * a list whose ancestors read the tree (TREE_DEPENDENT), or null. */
    function subjectSelectors(list) {
        var subjects = [];
        var depth = 0;
        var quote = null;
        var start = 0;
        var subject = 0;
        var end = function (i) {
            var ancestors = list.slice(start, subject);
            var last = list.slice(subject, i).trim();
            if (last && TREE_DEPENDENT.test(ancestors))
                subjects.push(last);
        };
        for (var i = 0; i < list.length; ++i) {
            var c = list[i];
            if (quote) {
                if (c === '\\')
                    ++i;
                else if (c === quote)
                    quote = null;
            } else if (c === '"' || c === "'") {
                quote = c;
            } else if (c === '(' || c === '[') {
                ++depth;
            } else if (c === ')' || c === ']') {
                --depth;
            } else if (depth === 0 && c === '\\') {
                ++i;
            } else if (depth === 0 && c === ',') {
                end(i);
                start = subject = i + 1;
            } else if (depth === 0 && /[\s>+~]/.test(c)) {
                // A combinator: the compound begins after it ("a >b", "a ~ b").
                var rest = list.slice(i).replace(/^[\s>+~]+/, '');
                if (!rest || rest[0] === ',')
                    continue;
                subject = list.length - rest.length;
                i = subject - 1;
            }
        }
        end(list.length);
        return subjects.length ? subjects.join(', ') : null;
    }

    function matchesSelector(element, stateless, selector) {
        try {
            return element.matches(stateless);
        } catch (e) {
            try {
                return element.matches(selector);
            } catch (ignored) {}
        }
        return false;
    }

    function collectSizingRules(rules, conditional, out) {
        for (var i = 0; i < rules.length; ++i) {
            var rule = rules[i];
            if (rule.type === CSSRule.STYLE_RULE) {
                var size = declared(rule.style, SIZE_PROPERTIES);
                var box = holdsBox(rule.style);
                var display = /(^|-)(flex|grid)$/.test((rule.style.getPropertyValue('display') || '').trim().toLowerCase());
                if (size || box || display) {
                    var stateless = rule.selectorText.replace(STATE_PSEUDO, '');
                    out.push({ selector: rule.selectorText, stateless: stateless,
                               subject: subjectSelectors(stateless), conditional: conditional, size: size || {},
                               box: box, display: display });
                }
            } else if (rule.type === CSSRule.IMPORT_RULE) {
                var imported = null;
                try {
                    imported = rule.styleSheet ? rule.styleSheet.cssRules : null;
                } catch (e) {}
                if (imported)
                    collectSizingRules(imported, conditional || rule.media.length > 0, out);
            } else if (rule.cssRules) {
                collectSizingRules(rule.cssRules, true, out);
            }
        }
    }

    /* The rules that size anything, from the canvas's sheets and the
     * site's own CSS the canvas does not hold; once a run. */
    function sizingRules() {
        if (run.sizingRules)
            return run.sizingRules;
        var out = [];
        var sheets = Array.prototype.slice.call(document.styleSheets);
        var extra = run.siteStyles || { css: [], markup: '' };
        var texts = extra.css.slice();
        if (extra.markup) {
            // Parsed only: nothing in it loads or runs.
            var parsed = new DOMParser().parseFromString(extra.markup, 'text/html');
            parsed.querySelectorAll('style').forEach(function (style) { texts.push(style.textContent); });
        }
        texts.forEach(function (css) {
            if (!css || !css.trim())
                return;
            try {
                var sheet = new CSSStyleSheet();
                sheet.replaceSync(css);
                sheets.push(sheet);
            } catch (e) {}
        });
        sheets.forEach(function (sheet) {
            var rules = null;
            try {
                rules = sheet.cssRules;
            } catch (e) {}
            var media = sheet.media && sheet.media.length && sheet.media.mediaText !== 'all';
            if (rules)
                collectSizingRules(rules, !!media, out);
        });
        run.sizingRules = out;
        return out;
    }

    function isAutoSize(value) {
        return value === 'auto' || value === 'initial' || value === 'unset';
    }
    function isNoLimit(value) {
        return value === 'none' || value === 'initial' || value === 'unset';
    }
    function isNoMinimum(value) {
        return value === 'auto' || value === '0' || value === '0px' || value === 'initial' || value === 'unset';
    }

    /* The natural size to write on a live canvas image, or null. */
    function imageSize(img) {
        if (img.hasAttribute('width') || img.hasAttribute('height') || img.hasAttribute('srcset')
            || img.hasAttribute('sizes') || (img.parentElement && img.parentElement.localName === 'picture'))
            return null;
        var path = decoded(localPath(img.getAttribute('src')));
        if (!path || !IMAGE.test(path) || /\.svg$/i.test(path))
            return null;
        var w = img.naturalWidth;
        var h = img.naturalHeight;
        if (!img.complete || !w || !h)
            return null;
        var found = [{ size: declared(img.style, SIZE_PROPERTIES) || {}, box: holdsBox(img.style),
                       conditional: false, full: true }];
        var parent = img.parentElement;
        if (parent && /(^|-)(flex|grid)$/.test(getComputedStyle(parent).display))
            return null;
        var rules = sizingRules();
        for (var r = 0; r < rules.length; ++r) {
            var rule = rules[r];
            // As if in every state; a selector that is no selector without
            // its states (":not(:hover)") as it stands.
            var full = matchesSelector(img, rule.stateless, rule.selector);
            var loose = full || (!!rule.subject && matchesSelector(img, rule.subject, rule.subject));
            if (rule.display && parent && (matchesSelector(parent, rule.stateless, rule.selector)
                                           || (!!rule.subject && matchesSelector(parent, rule.subject, rule.subject))))
                return null;
            if (loose)
                found.push({ size: rule.size, box: rule.box, conditional: rule.conditional, full: full });
        }
        var heightAuto = false;
        var widthSet = false;
        var widthLimited = false;
        var box = false;
        for (var i = 0; i < found.length; ++i) {
            var size = found[i].size;
            box = box || found[i].box;
            for (var name in size) {
                var value = size[name];
                if (name === 'height' || name === 'block-size') {
                    if (!isAutoSize(value))
                        return null;
                    heightAuto = heightAuto || (!found[i].conditional && found[i].full);
                } else if (name === 'width' || name === 'inline-size') {
                    widthSet = widthSet || !isAutoSize(value);
                } else if (name === 'max-width' || name === 'max-inline-size') {
                    widthLimited = widthLimited || !isNoLimit(value);
                } else if (name === 'min-width' || name === 'min-inline-size') {
                    if (!isNoMinimum(value))
                        return null;
                } else if (name === 'aspect-ratio') {
                    if (value !== 'auto')
                        return null;
                } else if (name.indexOf('max-') === 0 ? !isNoLimit(value) : !isNoMinimum(value)) {
                    // A limit or a least height.
                    return null;
                }
            }
        }
        if (!heightAuto && (widthSet || widthLimited))
            return null;
        var style = getComputedStyle(img);
        var px = function (name) { return parseFloat(style.getPropertyValue(name)) || 0; };
        var inside = ['padding-left', 'padding-right', 'border-left-width', 'border-right-width'];
        var insideY = ['padding-top', 'padding-bottom', 'border-top-width', 'border-bottom-width'];
        var sum = function (names) { return names.reduce(function (total, name) { return total + px(name); }, 0); };
        // Inside a border box the attributes' size holds the padding and the
        // border: the picture would shrink.
        if (style.boxSizing === 'border-box' && (box || sum(inside) + sum(insideY) > 0))
            return null;
        if (img.getClientRects().length) {
            // The content box (no padding or border is left inside a border box).
            var shownW = px('width');
            var shownH = px('height');
            if (!heightAuto) {
                if (Math.abs(shownW - w) > 0.5 || Math.abs(shownH - h) > 0.5)
                    return null;
            } else {
                if (!shownH || Math.abs(shownW * h / shownH - w) > 1)
                    return null;
                if (!widthSet && (shownW > w + 0.5 || (!widthLimited && shownW < w - 0.5)))
                    return null;
            }
        }
        return { width: w, height: h };
    }

    function writeImageSizes(element, copy) {
        var originals = element.localName === 'img' ? [element] : element.querySelectorAll('img');
        var copies = copy.localName === 'img' ? [copy] : copy.querySelectorAll('img');
        for (var i = 0; i < originals.length && i < copies.length; ++i) {
            var size = imageSize(originals[i]);
            if (size) {
                copies[i].setAttribute('width', String(size.width));
                copies[i].setAttribute('height', String(size.height));
            }
        }
    }

    /* The site's CSS the canvas does not hold (the additional CSS, the
     * style elements of the head and foot code), for the next run. */
    global.exportSiteStyles = function (css, markup) {
        run.pendingSiteStyles = { css: (Array.isArray(css) ? css : [css]).map(text), markup: text(markup) };
    };

    /* Features the site uses. */
    global.CFU = function () { return has('form'); };
    global.CAU = function () { return has('[data-animation], [data-hover-animation], [data-aos], .animate__animated, .wow'); };
    global.CVU = function () { return has('video, [data-video-src]') || run.used.vid.length > 0; };
    global.hasLightbox = function () { return has('[data-lightbox]'); };
    /* Whether any element names a local file that `kind` matches, in the
     * places the clean copies take files from (so the answer agrees with
     * the lists the copies fill). */
    function namesLocalFile(kind, withFileAttributes) {
        var matches = function (value) {
            // A local file's path starts with "/" or "file:" (spaces aside).
            var c = value.charCodeAt(0);
            if (c > 32 && c < 127 && c !== 47 && c !== 70 && c !== 102)
                return false;
            return kind.test(decoded(localPath(value)));
        };
        var names = withFileAttributes ? FILE_ATTRIBUTES.concat(['href']) : ['href'];
        // One query an attribute (of any namespace: the name is what counts),
        // as the answer is whether any value does.
        var valueMatches = function (name) {
            return function (e) {
                var value = e.getAttribute(name);
                return value !== null && matches(value);
            };
        };
        for (var i = 0; i < names.length; ++i)
            if (find('[*|' + names[i] + ']').some(valueMatches(names[i])))
                return true;
        if (!withFileAttributes)
            return false;
        if (find('[*|srcset]').some(function (e) {
            var srcset = e.getAttribute('srcset');
            return srcset !== null && srcset.split(',').some(function (part) {
                return matches(part.trim().split(/\s+/)[0]);
            });
        }))
            return true;
        return find('[*|style],style').some(function (e) {
            var css = e.tagName === 'STYLE' ? e.textContent : e.getAttribute('style');
            return !!css && Zunds.cssURLs.list(css).some(matches);
        });
    }

    global.CDLIU = function () { return has('a[href][download]') || namesLocalFile(DOWNLOAD, false); };
    global.audioPlayerUsed = function () { return has('audio') || namesLocalFile(AUDIO, true); };
    global.SFXU = function () { return has('[class*="scroll-fx-"], [data-scroll-lock-distance]'); };
    global.hasParallax = function () { return has('.parallax'); };
    global.hasSiteSearchField = function () { return has('[data-site-search], .zunds-site-search'); };
    global.hasHorizontalScrollContainer = function () { return has('.zunds-horizontal-scroll-area'); };
    global.getCustomFeskUniqueIDArray = function () {
        return find('customfesk[custom-fesk-unique-id]').map(function (e) {
            return e.getAttribute('custom-fesk-unique-id');
        }).join(',');
    };

    /* Set-up before the export data is asked for. */
    global.SCDFE = function (lazy, googleFonts, localFonts, homePageID) {
        run.lazy = text(lazy) === '1';
        run.siteStyles = run.pendingSiteStyles || null;
        run.pendingSiteStyles = null;
        run.sizingRules = null;
        run.home = text(homePageID);
        run.pageLinks = null;
        run.inert = null;
        run.later = null;
        run.streaming = null;
        resetUsed();
    };

    /* The export data: the forms' text, whether a page calls jQuery, the
     * pages' distinct class attribute values when `classes` is set (the
     * writer tells by them which icon fonts the site shows), and the parts
     * (see the native exportDataExpression). The pages' markup stays here,
     * its part holding how many pages there are, and is taken a batch at a
     * time with exportPageBatch: no one answer holds the whole site.
     *
     * With `streamed`, the pages' part names the page containers only
     * (exportPagesLater): a page is cleaned when its batch is asked for, so
     * the writer writes the first pages while the later ones are cleaned.
     * The files the pages use then follow the last page (exportPagesTail).
     * Streaming needs to know up front that no page calls jQuery, unless
     * the site loads it anyway (`jqueryAnyway`: then the answer's `jquery`
     * says nothing); a site whose text might is cleaned whole first, as
     * without it. */
    global.exportSiteData = function (forms, parts, classes, streamed, jqueryAnyway) {
        var answer;
        if (run.later) {
            var later = run.later;
            answer = { forms: text(forms), parts: parts, streamed: false, jquery: false };
            if (!streamed || (!jqueryAnyway && mayCallJquery(later.pages))) {
                run.pages = later.pages.map(cleanLaterPage);
                parts[1] = run.pages.length;
                finishLaterUsed(parts);
                answer.jquery = run.pages.some(callsJquery);
            } else {
                run.pages = null;
                run.streaming = { next: 0, jquery: false, ready: [], readyCharacters: 0, scheduled: false };
                cleanAhead(run.streaming);
                parts[1] = later.pages.length;
                answer.streamed = true;
            }
        } else {
            run.pages = parts[1];
            parts[1] = run.pages.length;
            answer = { forms: text(forms), jquery: run.pages.some(callsJquery), parts: parts };
        }
        run.nextPage = 0;
        if (classes && run.pages) {
            // The markup's text, read as the writer reads markup it has.
            var values = new Set();
            var attribute = /\bclass="([^"]*)"/g;
            run.pages.forEach(function (markup) {
                attribute.lastIndex = 0;
                for (var m = attribute.exec(markup); m; m = attribute.exec(markup))
                    values.add(m[1]);
            });
            answer.classes = Array.from(values);
        }
        return answer;
    };

    function callsJquery(markup) {
        return markup.indexOf('$(') >= 0 || markup.indexOf('jQuery(') >= 0;
    }

    /* Whether a clean copy of these pages might hold "$(" or "jQuery(":
     * some text, comment, element or attribute name or value holds it, or a
     * text ends with the start of one (the text after it may join it once
     * an editor element between them is gone). The cleaning adds no such
     * text of its own: the addresses it writes are escaped, the names it
     * writes are plain. The whole canvas is looked at (more than the pages,
     * never less), template contents too. */
    function holdsJqueryCall(value) {
        return value.indexOf('$(') >= 0 || value.indexOf('jQuery(') >= 0;
    }
    function endsWithJqueryStart(value) {
        var at = value.lastIndexOf('$');
        if (at >= 0 && at === value.length - 1)
            return true;
        var j = value.lastIndexOf('j');
        return j >= 0 && j >= value.length - 6 && 'jQuery'.indexOf(value.slice(j)) === 0;
    }
    function textMayCallJquery(node) {
        return holdsJqueryCall(node.data) || endsWithJqueryStart(node.data);
    }
    /* The element itself: its name, its attributes, a template's content. */
    function elementMayCallJquery(e) {
        if (holdsJqueryCall(e.localName))
            return true;
        var names = e.getAttributeNames();
        for (var n = 0; n < names.length; ++n)
            if (holdsJqueryCall(names[n]) || holdsJqueryCall(e.getAttribute(names[n])))
                return true;
        return e.localName === 'template' && (!e.content || treeMayCallJquery(e.content));
    }
    function treeMayCallJquery(root) {
        var texts = document.createTreeWalker(root, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_COMMENT);
        for (var node = texts.nextNode(); node; node = texts.nextNode())
            if (textMayCallJquery(node))
                return true;
        var elements = root.querySelectorAll('*');
        for (var i = 0; i < elements.length; ++i)
            if (elementMayCallJquery(elements[i]))
                return true;
        return false;
    }
    function nodeMayCallJquery(node) {
        if (node.nodeType === 3 || node.nodeType === 8)
            return textMayCallJquery(node);
        return node.nodeType === 1 && (elementMayCallJquery(node) || treeMayCallJquery(node));
    }

    /* Whether markup, once parsed, certainly gives no text, comment, name
     * or value that the walk above would stop at. Every character the
     * parser gives comes from the markup, but for the references it turns
     * back (only those of no concern are allowed) and the NULs it drops:
     * no "$" then means no "$(" and no text ending in "$", and a text (or a
     * comment) that ends in the start of "jQuery" shows in the markup as
     * that start followed by what is no letter or digit ("<", a comment's
     * "-", a bogus comment's ">", a CDATA section's "]") or the end. Names are in
     * lower case, so hold no "jQuery(". The parser splits a text only where
     * one run of characters without a tag is longer than 65536, so a long
     * run counts as a possible call. */
    var LONGEST_PLAIN_RUN = 32768;
    var PLAIN_REFERENCE = /^&(?:amp|nbsp|lt|gt|quot);/;
    function letterOrDigit(c) {
        return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
    }
    function markupMayCallJquery(markup) {
        // Searched for one character at a time: most markup has none.
        if (markup.indexOf('$') >= 0 || markup.indexOf('\u0000') >= 0)
            return true;
        for (var at = markup.indexOf('&'); at >= 0; at = markup.indexOf('&', at + 1))
            if (!PLAIN_REFERENCE.test(markup.substr(at, 6)))
                return true;
        for (var j = markup.indexOf('j'); j >= 0; j = markup.indexOf('j', j + 1)) {
            var length = 1;
            while (length < 6 && markup.charAt(j + length) === 'jQuery'.charAt(length))
                ++length;
            if (!letterOrDigit(markup.charCodeAt(j + length)))
                return true;
        }
        for (var from = 0; from < markup.length;) {
            var next = markup.indexOf('<', from);
            if (next < 0)
                next = markup.length;
            if (next - from >= LONGEST_PLAIN_RUN)
                return true;
            from = next + 1;
        }
        return false;
    }

    /* The canvas as the project put it there is looked at once, in its
     * markup, while it is taken in; from then on a watcher keeps what
     * changed (elements put in, attributes set, texts edited), and the
     * question looks at those alone. Template contents, which no watcher
     * of the canvas sees, are always looked at whole. Past a number of
     * changes, or once something may call jQuery, the whole canvas is
     * looked at again each time, until the next project comes in. */
    var WATCHED_CHANGES = 20000;
    var canvasWatch = { root: null, observer: null, added: [], changed: new Set(), texts: new Set() };
    function stopWatchingCanvas() {
        if (canvasWatch.observer)
            canvasWatch.observer.disconnect();
        canvasWatch = { root: null, observer: null, added: [], changed: new Set(), texts: new Set() };
    }
    function noteCanvasChanges(records) {
        var removed = false;
        for (var i = 0; i < records.length && canvasWatch.root; ++i) {
            var record = records[i];
            if (record.type === 'childList') {
                for (var k = 0; k < record.addedNodes.length; ++k)
                    canvasWatch.added.push(record.addedNodes[k]);
                removed = removed || record.removedNodes.length > 0;
                // A text before what came or went may now run on into the
                // next one (the parser splits a long text anywhere).
                noteTextBefore(record.previousSibling);
            } else if (record.type === 'attributes') {
                canvasWatch.changed.add(record.target);
            } else {
                canvasWatch.texts.add(record.target);
                noteTextBefore(record.target.previousSibling);
            }
            if (canvasWatch.added.length + canvasWatch.changed.size + canvasWatch.texts.size > WATCHED_CHANGES)
                stopWatchingCanvas();
        }
        if (removed && canvasWatch.root)
            forgetDetachedChanges();
    }
    function noteTextBefore(node) {
        if (node && node.nodeType === 3)
            canvasWatch.texts.add(node);
    }
    /* What left the page is in no clean copy (and comes back with a change
     * of its own): the watch lets go of it, or an undo that puts a page
     * back would keep the page it took off, with all its tree, until the
     * next export. */
    function forgetDetachedChanges() {
        canvasWatch.added = canvasWatch.added.filter(function (node) { return node.isConnected; });
        [canvasWatch.changed, canvasWatch.texts].forEach(function (nodes) {
            nodes.forEach(function (node) {
                if (!node.isConnected)
                    nodes.delete(node);
            });
        });
    }
    Zunds.canvasTakenIn = function (markup, root) {
        stopWatchingCanvas();
        if (typeof MutationObserver !== 'function' || !root || markupMayCallJquery(markup))
            return;
        var observer = new MutationObserver(noteCanvasChanges);
        observer.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
        canvasWatch.root = root;
        canvasWatch.observer = observer;
    };
    /* false when nothing of the watched canvas may call jQuery, true when
     * something may, null when the watch cannot tell. */
    function watchedCanvasMayCallJquery(root) {
        if (!canvasWatch.root || canvasWatch.root !== root)
            return null;
        noteCanvasChanges(canvasWatch.observer.takeRecords());
        if (!canvasWatch.root)
            return null;
        var may = canvasWatch.added.some(nodeMayCallJquery);
        canvasWatch.changed.forEach(function (e) { may = may || elementMayCallJquery(e); });
        canvasWatch.texts.forEach(function (node) {
            may = may || ((node.nodeType === 3 || node.nodeType === 8) && textMayCallJquery(node));
        });
        var templates = root.querySelectorAll('template');
        for (var i = 0; i < templates.length && !may; ++i)
            may = !templates[i].content || treeMayCallJquery(templates[i].content);
        if (may) {
            stopWatchingCanvas();
            return true;
        }
        canvasWatch.added = [];
        canvasWatch.changed = new Set();
        canvasWatch.texts = new Set();
        return false;
    }
    function mayCallJquery(pages) {
        var root = document.getElementById('doc-root');
        if (!root || !pages.every(function (page) { return root.contains(page); }))
            return true;
        var watched = watchedCanvasMayCallJquery(root);
        return watched === null ? treeMayCallJquery(root) : watched;
    }

    /* The pages' part of a streamed request: the containers, and the files
     * the area before them used. The used lists keep the order the areas
     * come in (the top area, the pages, the rest) however late the pages
     * are cleaned. */
    global.exportPagesLater = function (exportType, pageIDs, webp) {
        run.webp = text(webp) === '1' || webp === true || webp === 1;
        run.exportType = text(exportType);
        run.later = { pages: pageContainers(pageIDs), before: run.used, pagesUsed: null };
        resetUsed();
        run.later.pagesUsed = run.used;
        resetUsed();
        return 0;
    };

    function cleanLaterPage(page) {
        var after = run.used;
        run.used = run.later.pagesUsed;
        try {
            return cleanCopy(page, page.id.slice(3));
        } finally {
            run.used = after;
        }
    }

    /* The used files of all areas in their order, each once. */
    function laterUsed() {
        var lists = {};
        var areas = [run.later.before, run.later.pagesUsed, run.used];
        ['img', 'vid', 'audio', 'downloads'].forEach(function (kind) {
            var all = [];
            areas.forEach(function (area) {
                area[kind].forEach(function (path) {
                    if (all.indexOf(path) < 0)
                        all.push(path);
                });
            });
            lists[kind] = all;
        });
        lists.sitemap = [].concat(run.later.before.sitemap, run.later.pagesUsed.sitemap, run.used.sitemap);
        return lists;
    }

    function finishLaterUsed(parts) {
        var used = laterUsed();
        parts[6] = used.img;
        parts[8] = used.vid;
        parts[9] = used.downloads;
        parts[10] = used.audio;
        parts[12] = used.sitemap;
    }

    // As the native kExportPageBatchCharacters.
    var PAGE_BATCH_CHARACTERS = 1 << 19;
    /* A streamed request cleans ahead of the batches asked for, a batch at
     * a time between them (so the next is ready when asked, and the page
     * stays responsive), holding at most two. */
    function cleanNextPage(streaming) {
        var clean = cleanLaterPage(run.later.pages[streaming.next++]);
        if (callsJquery(clean))
            streaming.jquery = true;
        streaming.ready.push(clean);
        streaming.readyCharacters += clean.length;
    }
    /* Runs fn as soon as the page is free: a message the page sends itself
     * (a timer would wait behind the page's other tasks, and a chain of
     * them for the least delay of nested timers). */
    var soonChannel = null;
    var soonQueue = [];
    function soon(fn) {
        if (typeof MessageChannel !== 'function') {
            setTimeout(fn, 0);
            return;
        }
        if (!soonChannel) {
            soonChannel = new MessageChannel();
            soonChannel.port1.onmessage = function () {
                var next = soonQueue.shift();
                if (next)
                    next();
            };
        }
        soonQueue.push(fn);
        soonChannel.port2.postMessage(0);
    }
    function cleanAhead(streaming) {
        if (streaming.scheduled)
            return;
        streaming.scheduled = true;
        soon(function () {
            streaming.scheduled = false;
            if (run.streaming !== streaming)
                return;
            var pages = run.later.pages;
            for (var made = 0; streaming.next < pages.length && made < PAGE_BATCH_CHARACTERS
                               && streaming.readyCharacters < 2 * PAGE_BATCH_CHARACTERS;)
                made += (cleanNextPage(streaming), streaming.ready[streaming.ready.length - 1].length);
            if (streaming.next < pages.length && streaming.readyCharacters < 2 * PAGE_BATCH_CHARACTERS)
                cleanAhead(streaming);
        });
    }

    global.exportPageBatch = function () {
        var batch = [];
        var size = 0;
        var streaming = run.streaming;
        if (streaming) {
            var pages = run.later.pages;
            while ((streaming.ready.length || streaming.next < pages.length)
                   && (!batch.length || size < PAGE_BATCH_CHARACTERS)) {
                if (!streaming.ready.length)
                    cleanNextPage(streaming);
                var clean = streaming.ready.shift();
                streaming.readyCharacters -= clean.length;
                batch.push(clean);
                size += clean.length;
            }
            if (streaming.next < pages.length)
                cleanAhead(streaming);
            return batch;
        }
        var held = run.pages || [];
        while (run.nextPage < held.length && (!batch.length || size < PAGE_BATCH_CHARACTERS)) {
            var markup = held[run.nextPage];
            held[run.nextPage++] = null;
            batch.push(markup);
            size += markup.length;
        }
        return batch;
    };

    /* After a streamed request's last page: the files every area used (the
     * lists of the export data's parts 6, 8, 9, 10 and 12) and whether a
     * page called jQuery after all (never, by mayCallJquery). */
    global.exportPagesTail = function () {
        if (!run.streaming || run.streaming.next < run.later.pages.length || run.streaming.ready.length)
            return null;
        var used = laterUsed();
        return { jquery: run.streaming.jquery, images: used.img, videos: used.vid, downloads: used.downloads,
                 audio: used.audio, sitemap: used.sitemap };
    };
    global.RDAE = function () {
        resetUsed();
        run.formNames = new Map();
        run.pages = null;
        run.later = null;
        run.streaming = null;
        run.inert = null;
        run.sizingRules = null;
        run.siteStyles = null;
        run.pageLinks = null;
    };

    function pageContainers(ids) {
        return text(ids).split(',').filter(Boolean).map(function (id) {
            return document.getElementById('pc-' + id);
        }).filter(Boolean);
    }

    global.getSectionCleanHTML = function (selector, exportType, pageIDs, webp) {
        run.webp = text(webp) === '1' || webp === true || webp === 1;
        run.exportType = text(exportType);
        if (selector === '.page[data-pn]') {
            return pageContainers(pageIDs).map(function (page) {
                return cleanCopy(page, page.id.slice(3));
            });
        }
        var area = document.querySelector(String(selector));
        return area ? cleanCopy(area, '') : '';
    };

    global.getValidPageIDArray = function (pageIDs) {
        return pageContainers(pageIDs).map(function (page) { return page.id.slice(3); });
    };

    /* The site's CSS: swatches, button styles, classes of every breakpoint
     * (each with its media wrapper) and section backgrounds. The canvas's
     * theme zone holds every installed theme: the export adds only the
     * themes the site uses itself. */
    global.CACS = function () {
        return ['swatch-vars', 'sw-style', 'global-btn-style', 'custom-classes', 'custom-classes-tablet',
                'custom-classes-mob', 'custom-classes-mob-small', 'custom-backgrounds']
            .map(function (id) {
                var e = document.getElementById(id);
                return e ? rewriteCSSURLs(e.textContent) : '';
            }).filter(function (css) { return css.trim(); }).join('\n');
    };
    global.GCBPC = function () { return ''; };

    /* The used files as lists: a name may hold a comma. */
    global.GUIMGA = function () { return run.used.img.slice(); };
    global.GUIWF = function () { return []; };
    global.GUVIDA = function () { return run.used.vid.slice(); };
    global.GUDFA = function () { return run.used.downloads.slice(); };
    global.getAudioFileArray = function () { return run.used.audio.slice(); };
    global.getSiteMapAssetData = function () { return run.used.sitemap.slice(); };
    global.getUsedZundThemeArray = function () {
        var themes = [];
        find('[data-zundsapp-theme]').forEach(function (e) {
            var t = e.getAttribute('data-zundsapp-theme');
            if (t && themes.indexOf(t) < 0)
                themes.push(t);
        });
        return themes.join(',');
    };

    /* Forms go with the export data; extra search addresses are answered
     * with a message of their own. Each form's handler name: its id when
     * that makes a plain file name, else "form-N" in page order. Noted for
     * the clean copies, which carry it as data-form-handler. */
    run.formNames = new Map();
    function formHandlerNames() {
        var names = new Map();
        var taken = {};
        // A form with its own action posts there; it needs no handler.
        var forms = find('form').filter(function (form) { return !form.getAttribute('action'); });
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

    /* A record as JSON in which no "/" appears (it is written "\/"), so no
     * value can make the separators between records. */
    function record(value) {
        return JSON.stringify(value).replace(/\//g, '\\/');
    }

    function fieldType(field) {
        var tag = field.tagName.toLowerCase();
        if (field.getAttribute('name') === 'zundsapp_token')
            return 'protection-token';
        if (tag === 'input')
            return (field.getAttribute('type') || 'text').toLowerCase();
        return tag;
    }

    /* The forms and their fields as text, for the export data; names each
     * form's handler for the clean copies. */
    global.CUFDA = function () {
        run.formNames = formHandlerNames();
        var forms = [];
        var fields = [];
        run.formNames.forEach(function (name, form) {
            var server = text(form.getAttribute('data-post-type'));
            forms.push(record({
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
                list.push(record({ type: type, id: id, required: field.hasAttribute('required') }));
            });
            fields.push(list.join('/*0*/'));
        });
        return forms.join('/*00*/') + '/**EXPORT*FORM**/' + fields.join('/*00*/');
    };
    global.getExternalSearchData = function () {
        Zunds.post('searchExternalUrls', '');
    };
})(window);
