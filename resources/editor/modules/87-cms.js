/* The page's half of a CMS theme export. While the export's clean copies are
 * made (86-export.js calls Zunds.exportCMS on each), a WordPress copy's post
 * loops leave their item markup here as content parts and hold a placeholder
 * the theme writer fills with the loop; widget areas, the WordPress menus and
 * the customizer's section switches become the theme's PHP, written with the
 * marker comments the theme writer turns into PHP (nothing the user typed is
 * put into PHP here: names are reduced to plain words). The parts are taken
 * with exportContentParts after the export data. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var LOOP = 'wp-post-loop-container-type';
    var OLD_LOOP = 'data-wp-loop-type';
    var LOOP_KEYS = ['author', 'orderby', 'order', 'per-page', 'categories', 'tags', 'exclude'];
    var OPTION_NAMES = { 'per-page': 'perPage' };

    // Set by the export before the data is asked for.
    if (global.customPostTypes === undefined)
        global.customPostTypes = '';
    if (global.includeLogoCustomizer === undefined)
        global.includeLogoCustomizer = 0;
    if (global.appPreviewMode === undefined)
        global.appPreviewMode = false;

    var cms = { parts: [], sections: [] };

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function word(value) {
        return text(value).replace(/[^A-Za-z0-9_-]/g, '');
    }

    function php(code) {
        return '/*phpOpenTag*/ ' + code + ' /*phpCloseTag*/';
    }

    function loopValue(e, key) {
        var value = e.getAttribute(key === 'type' ? LOOP : 'wp-post-loop-container-' + key);
        return value === null ? text(e.getAttribute('data-wp-loop-' + key)) : value;
    }

    function isLoop(e) {
        return e.hasAttribute(LOOP) || (e.hasAttribute(OLD_LOOP) && e.getAttribute(OLD_LOOP) !== 'none');
    }

    function dropLoopAttributes(e) {
        e.removeAttribute(LOOP);
        e.removeAttribute(OLD_LOOP);
        LOOP_KEYS.forEach(function (k) {
            e.removeAttribute('wp-post-loop-container-' + k);
            e.removeAttribute('data-wp-loop-' + k);
        });
    }

    /* A loop's item markup becomes a content part; the container keeps a
     * placeholder with the part's number. Loops inside a loop's item are
     * part of that item. */
    function takeLoops(copy, doc) {
        var loops = Array.prototype.filter.call(copy.querySelectorAll('[' + LOOP + '], [' + OLD_LOOP + ']'), isLoop);
        loops.forEach(function (e) {
            if (!copy.contains(e))
                return;
            var options = { type: loopValue(e, 'type') };
            LOOP_KEYS.forEach(function (k) { options[OPTION_NAMES[k] || k] = loopValue(e, k); });
            var index = cms.parts.length;
            cms.parts.push({ name: word(text(options.type).replace(/\s+/g, '_')) || 'loop', html: e.innerHTML,
                             options: options });
            while (e.firstChild)
                e.removeChild(e.firstChild);
            e.appendChild(doc.createTextNode('%ZUNDS_WP_LOOP(' + index + ')%'));
            dropLoopAttributes(e);
        });
    }

    /* An image whose source is WordPress's prints it: the post's featured
     * image in one of its sizes or its author's avatar (the image sources
     * 3 to 10), or the value of a custom field or customizer item. The
     * canvas's picture and any other source of it go. */
    var WP_IMAGES = { 3: '%WP_thumbURL%', 4: '%WP_thumbSmURL%', 5: '%WP_thumbMedURL%', 6: '%WP_thumbLgURL%',
                      7: '%WP_thumbFullURL%', 8: '%WP_authorAvatarURL%', 9: '%WP_authorMdAvatarURL%',
                      10: '%WP_authorLgAvatarURL%' };
    var WP_IMAGE_FIELD = /^%WP_(CustomField|CustomizerData)\([^()%<>"&]+\)%$/;

    function wordpressImages(copy) {
        copy.querySelectorAll('img[data-img-source], img[data-wp-custom-field]').forEach(function (img) {
            var field = text(img.getAttribute('data-wp-custom-field'));
            var source = WP_IMAGE_FIELD.test(field) ? field
                : Object.prototype.hasOwnProperty.call(WP_IMAGES, text(img.getAttribute('data-img-source')))
                    ? WP_IMAGES[text(img.getAttribute('data-img-source'))] : '';
            img.removeAttribute('data-img-source');
            img.removeAttribute('data-wp-custom-field');
            if (!source)
                return;
            img.setAttribute('src', source);
            img.removeAttribute('srcset');
            var picture = img.parentNode;
            if (picture && picture.localName === 'picture')
                Array.prototype.slice.call(picture.children).forEach(function (e) {
                    if (e.localName === 'source')
                        e.remove();
                });
        });
    }

    function wordpressCopy(copy) {
        var doc = copy.ownerDocument;
        // Before the loops take their items: most of these are in one.
        wordpressImages(copy);
        takeLoops(copy, doc);
        // Widget areas print their widgets.
        copy.querySelectorAll('[data-wp-widget-area]').forEach(function (e) {
            var id = widgetID(e);
            while (e.firstChild)
                e.removeChild(e.firstChild);
            e.appendChild(doc.createTextNode(php("if (is_active_sidebar('" + id + "')) { dynamic_sidebar('" + id + "'); }")));
            e.removeAttribute('data-wp-widget-area');
            e.removeAttribute('data-wp-widget-id');
            e.removeAttribute('data-wp-widget-tag');
        });
        // A list bound to a WordPress menu shows that menu's items.
        copy.querySelectorAll('[data-menu-source="wordpress-primary-nav"], [data-menu-source="wordpress-secondary-nav"]')
            .forEach(function (e) {
                var location = e.getAttribute('data-menu-source') === 'wordpress-primary-nav' ? 'primary' : 'secondary';
                while (e.firstChild)
                    e.removeChild(e.firstChild);
                e.appendChild(doc.createTextNode(php("wp_nav_menu(array('theme_location' /*phpArrow*/ '" + location
                    + "', 'container' /*phpArrow*/ false, 'items_wrap' /*phpArrow*/ '%3$s', 'fallback_cb' /*phpArrow*/ false, "
                    + "'depth' /*phpArrow*/ 2, 'walker' /*phpArrow*/ (class_exists('WP_Bootstrap_Navwalker') ? new WP_Bootstrap_Navwalker() : '')));")));
                e.removeAttribute('data-menu-source');
            });
        // Sections the customizer may hide, and where the page's loop starts.
        copy.querySelectorAll('[data-wp-toggle-visibility="true"]').forEach(function (e) {
            var name = word(e.id) || 'section-' + (cms.sections.length + 1);
            if (cms.sections.indexOf(name) < 0)
                cms.sections.push(name);
            e.parentNode.insertBefore(doc.createTextNode(php("if (get_theme_mod('show_section_" + name + "', true)) :")), e);
            e.parentNode.insertBefore(doc.createTextNode(php('endif;')), e.nextSibling);
            e.removeAttribute('data-wp-toggle-visibility');
        });
        copy.querySelectorAll('[data-wp-loop-start="true"]').forEach(function (e) {
            e.parentNode.insertBefore(doc.createComment(' ZUNDSWP_STARTLOOP '), e);
            e.removeAttribute('data-wp-loop-start');
        });
    }

    function widgetID(e) {
        var id = text(e.getAttribute('data-wp-widget-id') || e.getAttribute('data-wp-widget-area')).toLowerCase()
            .replace(/[\s-]+/g, '_').replace(/[^a-z0-9_]/g, '');
        if (!id)
            id = 'widget_area';
        return /^[0-9]/.test(id) ? 'zunds_' + id : id;
    }

    /* An October theme's content blocks: each block's markup is a content
     * file the page names. */
    function octoberCopy(copy, doc) {
        copy.querySelectorAll('.october-cms-block').forEach(function (e) {
            if (!copy.contains(e) || (e.parentNode && e.parentNode.closest && e.parentNode.closest('.october-cms-block')))
                return;
            var name = word(text(e.getAttribute('data-cms-block-name')).replace(/\s+/g, '_')) || 'block';
            cms.parts.push({ name: name, html: e.innerHTML, options: {} });
        });
    }

    /* A WordPress project's preview: each loop shows as many items as the
     * simulation has posts of its type (set by the program before the copy
     * is made: wpSimPostNameArray, wpSimLoadedPostCountArray, wpSimPostCount).
     * The items with a live post get its numbered placeholders
     * ("%WP_title_2%", "%WP_title_2_events%" for a post type); the others
     * keep the plain ones, which the samples fill. */
    // A post type's key as the theme registers it and the live data names it.
    function postTypeSlug(value) {
        var slug = text(value).toLowerCase().replace(/[ -]/g, '_').replace(/[^a-z0-9_]/g, '');
        if (!slug)
            return 'item';
        return /^[0-9]/.test(slug) ? 'zunds_' + slug : slug;
    }

    function simulationActive() {
        return global.appPreviewMode === true && typeof global.wpSimPostCount === 'number';
    }

    function previewLoops(copy) {
        var names = Array.isArray(global.wpSimPostNameArray) ? global.wpSimPostNameArray : [];
        var counts = Array.isArray(global.wpSimLoadedPostCountArray) ? global.wpSimLoadedPostCountArray : [];
        var loops = Array.prototype.filter.call(copy.querySelectorAll('[' + LOOP + '], [' + OLD_LOOP + ']'), isLoop);
        loops.forEach(function (e) {
            if (!copy.contains(e) || (e.parentNode && e.parentNode.closest
                                      && e.parentNode.closest('[' + LOOP + '], [' + OLD_LOOP + ']')))
                return;
            var type = postTypeSlug(loopValue(e, 'type'));
            var at = type !== 'post' ? names.indexOf(type) : -1;
            var suffix = at > 0 ? '_' + type : '';
            if (at < 0)
                at = names.indexOf('post');
            var loaded = at < 0 ? 0 : Math.max(0, Number(counts[at]) || 0);
            var perPage = parseInt(loopValue(e, 'per-page'), 10);
            var wanted = Math.max(1, Math.min(50, Number(global.wpSimPostCount) + 1));
            if (perPage > 0)
                wanted = Math.min(wanted, perPage);
            if (loaded > 0)
                wanted = perPage > 0 ? Math.min(loaded, perPage) : loaded;
            var item = e.innerHTML;
            var html = '';
            for (var i = 0; i < wanted; ++i) {
                html += i >= loaded ? item : item.replace(/%WP_([A-Za-z]+(?:\([^)%<>]*\))?)%/g, function (m, name) {
                    return '%WP_' + name + '_' + i + suffix + '%';
                });
            }
            e.innerHTML = html;
            dropLoopAttributes(e);
        });
    }

    Zunds.exportCMS = function (copy, exportType) {
        if (exportType === 'wordpress')
            wordpressCopy(copy);
        else if (exportType === 'october')
            octoberCopy(copy, copy.ownerDocument);
        else if (simulationActive())
            previewLoops(copy);
    };

    /* The October export's set-up and its end. */
    global.ADFTO = function () { cms.october = true; };
    global.RDFTO = function () { cms.october = false; };

    /* The widget areas of the site, one JSON object each (the export data's
     * last part). */
    Object.defineProperty(global, 'wpWidgetArray', {
        configurable: true,
        get: function () {
            var seen = {};
            var out = [];
            document.querySelectorAll('#doc-root [data-wp-widget-area]').forEach(function (e) {
                var id = widgetID(e);
                if (seen[id])
                    return;
                seen[id] = true;
                var tag = parseInt(e.getAttribute('data-wp-widget-tag'), 10);
                out.push(JSON.stringify({ name: text(e.getAttribute('data-wp-widget-area')), id: id,
                                          tag: tag >= 1 && tag <= 6 ? tag : 0 }));
            });
            return out;
        }
    });

    /* The content parts the clean copies set aside, and the sections the
     * customizer may hide. */
    global.exportContentParts = function () {
        return { parts: cms.parts.slice(), sections: cms.sections.slice() };
    };

    /* The HTML of the index-th content container of the export. */
    global.CCMSB = function (selector, index) {
        var part = cms.parts[Number(index)];
        return part ? part.html : '';
    };

    /* The custom data manager's renames and removals, on every element of
     * the canvas that uses the old name. */
    function canvasElements(selector) {
        return Array.prototype.slice.call(document.querySelectorAll('#doc-root ' + selector));
    }
    function replaceInCanvas(from, to) {
        if (!from || from === to)
            return;
        var root = document.getElementById('doc-root') || document.body;
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
        for (var node = walker.currentNode; node; node = walker.nextNode()) {
            if (node.nodeType === 3) {
                if (node.nodeValue.indexOf(from) >= 0)
                    node.nodeValue = node.nodeValue.split(from).join(to);
                continue;
            }
            for (var i = 0; i < node.attributes.length; ++i) {
                var a = node.attributes[i];
                if (a.value.indexOf(from) >= 0)
                    node.setAttribute(a.name, a.value.split(from).join(to));
            }
        }
    }
    function sameLoopType(value, name) {
        return value === name || value === name.replace(/\s+/g, '_');
    }
    global.updateWordpressCustomPostDataFeed = function (oldName, newName) {
        var from = text(oldName), to = text(newName);
        if (!from || !to)
            return;
        canvasElements('[' + LOOP + '], [' + OLD_LOOP + ']').forEach(function (e) {
            [LOOP, OLD_LOOP].forEach(function (name) {
                var v = e.getAttribute(name);
                if (v !== null && sameLoopType(v, from))
                    e.setAttribute(name, to.replace(/\s+/g, '_'));
            });
        });
    };
    global.updateWordpressCustomFieldDataFeed = function (oldName, newName) {
        ['%WP_CustomField(', '%WP_customFieldObject('].forEach(function (form) {
            replaceInCanvas(form + text(oldName) + ')%', form + text(newName) + ')%');
        });
    };
    global.updateWordpressCustomizerDataFeed = function (oldName, newName) {
        ['%WP_CustomizerData(', '%WP_CustomizerDataObject('].forEach(function (form) {
            replaceInCanvas(form + text(oldName) + ')%', form + text(newName) + ')%');
        });
    };
    /* A removed post type's loops lose their settings. */
    global.removeWordpressCustomPostLoops = function (name) {
        var wanted = text(name);
        canvasElements('[' + LOOP + '], [' + OLD_LOOP + ']').forEach(function (e) {
            if (sameLoopType(loopValue(e, 'type'), wanted))
                dropLoopAttributes(e);
        });
    };

    var setUp = global.SCDFE;
    global.SCDFE = function () {
        cms = { parts: [], sections: [] };
        return setUp.apply(this, arguments);
    };
    var reset = global.RDAE;
    global.RDAE = function () {
        cms = { parts: [], sections: [] };
        global.appPreviewMode = false;
        delete global.wpSimPostCount;
        return reset.apply(this, arguments);
    };
})(window);
