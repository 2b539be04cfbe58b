/* Page templates, global areas and navigation menus on the canvas. Lists
 * bound to a menu (data-menu-source) get their items from the native side:
 * the page asks with "menuPop" and is answered with populateTargetDataObj. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var TEMPLATE_CLASS_SEPARATOR = '//**classData**//';
    var TEMPLATE_ASSET_TOKEN = '<templateAssetPath>';
    var MENU_EVENT_SEPARATOR = '/**,**/';
    var menuTokenCounter = 0;

    function str(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function isOn(value) {
        var v = str(value).toLowerCase();
        return v === '1' || v === 'true';
    }

    function pageByID(id) {
        var element = document.getElementById('pc-' + str(id));
        return element && element.parentNode && element.parentNode.id === 'doc-root' ? $(element) : $();
    }

    function activePageArea() {
        return $('#doc-root > .page.active-page').first();
    }

    /* --- global areas ----------------------------------------------------- */

    /* A template's global area content joins the project's top (isTop) or
     * bottom area. */
    global.AGAC = function (isTop, markup, migrate, framework) {
        var area = document.getElementById(isTop === true || str(isTop) === 'true' ? 'pc-nav' : 'pc-footer');
        if (!area)
            return;
        Zunds.insertInert(str(markup), area, 'append');
        $(area).attr('data-template-framework', str(framework));
        if (str(migrate) === '1')
            $(area).attr('data-migrate-html', '1');
        if (Zunds.layers && Zunds.layers.assignLayerIDs)
            Zunds.layers.assignLayerIDs();
        Zunds.changed();
    };

    /* The global areas follow the options of the page shown. */
    global.toggleGlobalAreas = function () {
        var page = activePageArea();
        var root = $('#doc-root');
        root.toggleClass('zunds-hide-top-area', page.attr('data-show-nav') === '0');
        root.toggleClass('zunds-hide-bottom-area', page.attr('data-show-footer') === '0');
    };

    /* Custom components drawn or shown as placeholders. */
    global.toggleCustomFesks = function (state) {
        $('#doc-root').toggleClass('zunds-fesks-disabled', isOn(state));
    };

    /* --- page templates --------------------------------------------------- */

    function templateLocalPath(url) {
        url = str(url).trim().replace(/^["']|["']$/g, '');
        if (!url || url.indexOf(TEMPLATE_ASSET_TOKEN) === 0)
            return '';
        if (url.indexOf('file://') === 0)
            url = url.slice(7);
        return url.charAt(0) === '/' ? url : '';
    }

    function templateBaseName(path) {
        var bare = path.split('?')[0];
        var name = bare.slice(bare.lastIndexOf('/') + 1);
        try { return decodeURIComponent(name); } catch (e) { return name; }
    }

    function templatiseTemplateCSS(css, assets) {
        return Zunds.cssURLs.replace(css, function (url) {
            var path = templateLocalPath(url);
            if (!path)
                return null;
            if (assets.indexOf(path) < 0)
                assets.push(path);
            return TEMPLATE_ASSET_TOKEN + templateBaseName(path);
        });
    }

    function templatiseTemplateMarkup(root, assets) {
        $(root).find('*').addBack().each(function () {
            var element = this;
            ['src', 'href', 'poster', 'data-src'].forEach(function (name) {
                var path = templateLocalPath(element.getAttribute(name));
                if (!path)
                    return;
                if (assets.indexOf(path) < 0)
                    assets.push(path);
                element.setAttribute(name, TEMPLATE_ASSET_TOKEN + templateBaseName(path));
            });
            var style = element.getAttribute('style');
            if (style)
                element.setAttribute('style', templatiseTemplateCSS(style, assets));
        });
    }

    /* The stored markup of an area, asset references turned into the
     * template's asset token. */
    function templateAreaMarkup(area, assets) {
        if (!area || !area.length)
            return '';
        var copy = Zunds.storage.storedCopy(area[0]);
        templatiseTemplateMarkup(copy, assets);
        return copy.innerHTML;
    }

    /* The class names used on the page shown: see 60-pages.js
     * (getPageClasses). The template string of the page shown: 14 parts. */
    global.getTemplateData = function (classes, swatchIDs, hexValues, withTop, withBottom) {
        var page = activePageArea();
        if (!page.length)
            return '';
        var assets = [];
        var areas = [isOn(withTop) ? $('#pc-nav') : $(), page, isOn(withBottom) ? $('#pc-footer') : $()];
        var markup = areas.map(function (area) { return templateAreaMarkup(area, assets); });

        var chosen = str(classes).split(TEMPLATE_CLASS_SEPARATOR).filter(function (n) { return n; })
            .map(function (n) { return n.charAt(0) === '.' ? n : '.' + n; });
        var zones = ['custom-classes', 'custom-classes-tablet', 'custom-classes-mob', 'custom-classes-mob-small'];
        var classCSS = zones.map(function (zone) {
            return Zunds.sections.zoneRules(zone).filter(function (rule) {
                return chosen.indexOf(rule.selector.split(':')[0]) >= 0;
            }).map(function (rule) { return templatiseTemplateCSS(rule.text, assets); }).join('');
        });
        var ids = [];
        areas.forEach(function (area) {
            area.find('[id]').each(function () { ids.push('#' + this.id); });
        });
        var background = Zunds.sections.zoneRules('custom-backgrounds-live').filter(function (rule) {
            return ids.some(function (id) { return rule.selector.indexOf(id) >= 0; });
        }).map(function (rule) { return templatiseTemplateCSS(rule.text, assets); }).join('');

        var used = [];
        Zunds.sections.swatchIDsIn(markup.join('') + classCSS.join('') + background, used);
        var allIDs = str(swatchIDs).split(',');
        var hexes = str(hexValues).split(',');
        var usedIDs = [];
        var usedHexes = [];
        var usedRGBA = [];
        var rootStyle = global.getComputedStyle(document.documentElement);
        used.forEach(function (id) {
            var at = allIDs.indexOf(id);
            if (at < 0)
                return;
            usedIDs.push(id);
            usedHexes.push(hexes[at] || '');
            usedRGBA.push(rootStyle.getPropertyValue('--swatch-var-' + id).trim());
        });
        var fonts = [];
        var widgets = [];
        areas.forEach(function (area) {
            area.find('*').each(function () {
                (global.getComputedStyle(this).fontFamily || '').split(',').forEach(function (name) {
                    name = name.trim();
                    if (name && fonts.indexOf(name) < 0)
                        fonts.push(name);
                });
                var widget = this.getAttribute('data-widget-id');
                if (widget && widgets.indexOf(widget) < 0)
                    widgets.push(widget);
            });
        });
        return [markup[0], markup[1], markup[2], classCSS[0], classCSS[1], classCSS[2], classCSS[3], background,
                assets.map(function (path) { return encodeURIComponent(path).replace(/%2F/g, '/'); }).join(','), usedIDs.join(','), usedHexes.join(','), usedRGBA.join('/*,*/'),
                fonts.join(','), widgets.join(',')];
    };

    /* --- navigation menus ------------------------------------------------- */

    function menuListsFor(menuID) {
        var id = str(menuID);
        return $('#doc-root [data-menu-source]').filter(function () {
            return this.getAttribute('data-menu-source') === id ||
                   $(this).find('ul[data-custom-zunds-menu-id]').filter(function () {
                       return this.getAttribute('data-custom-zunds-menu-id') === id;
                   }).length > 0;
        });
    }

    function isNavList(element) {
        return $(element).hasClass('navbar-nav') || $(element).closest('.navbar, nav').length > 0;
    }

    Zunds.menus = {
        /* Asks the native side for the items of the menu a list is bound to. */
        refresh: function (element) {
            if (!element)
                return;
            var menuID = parseInt(element.getAttribute('data-menu-source'), 10);
            if (isNaN(menuID) || menuID < 0)
                return;
            var token = element.getAttribute('data-populate-menu-id');
            if (!token || !/^[A-Za-z0-9_-]+$/.test(token)) {
                token = 'zm' + Date.now().toString(36) + '-' + (++menuTokenCounter);
                element.setAttribute('data-populate-menu-id', token);
            }
            Zunds.post('menuPop', { menuID: menuID, isNav: isNavList(element), menuElementID: token });
        },
        refreshAll: function () {
            $('#doc-root [data-menu-source]').each(function () { Zunds.menus.refresh(this); });
        }
    };

    /* The native side's answer to "menuPop": the list's items. */
    global.populateTargetDataObj = function (target, menuID, markup) {
        $(target).each(function () {
            Zunds.insertInert(str(markup), this, 'replace');
            this.setAttribute('data-custom-zunds-menu-id', str(menuID));
        });
        if (Zunds.layers && Zunds.layers.assignLayerIDs)
            Zunds.layers.assignLayerIDs();
    };

    /* A menu was deleted: lists bound to it keep their items, unbound. */
    global.DCM = function (menuID) {
        var id = str(menuID);
        $('#doc-root [data-menu-source]').each(function () {
            if (this.getAttribute('data-menu-source') === id) {
                this.removeAttribute('data-menu-source');
                this.removeAttribute('data-custom-zunds-menu-id');
            }
        });
        menuListsFor(id).each(function () { Zunds.menus.refresh(this); });
    };

    global.addDataListItem = function (menuID) {
        menuListsFor(menuID).each(function () { Zunds.menus.refresh(this); });
    };

    global.moveDataFedListItem = function (menuID, oldIndex, newIndex) {
        var from = parseInt(oldIndex, 10);
        var to = parseInt(newIndex, 10);
        if (isNaN(from) || isNaN(to))
            return;
        menuListsFor(menuID).each(function () { Zunds.menus.refresh(this); });
    };

    global.removeDataFedListItem = function (menuID, index) {
        if (isNaN(parseInt(index, 10)))
            return;
        menuListsFor(menuID).each(function () { Zunds.menus.refresh(this); });
    };

    /* One item of a menu changed: lists showing the menu directly take its
     * new markup; navigation bars and sub-menus ask again. */
    global.editTargateDataListItem = function (menuID, index, markup) {
        var at = parseInt(index, 10);
        var id = str(menuID);
        menuListsFor(id).each(function () {
            var item = $(this).children().eq(at);
            if (this.getAttribute('data-menu-source') === id && !isNavList(this) && item.length) {
                var nodes = Zunds.insertInert(str(markup), null);
                nodes.forEach(function (node) { item[0].parentNode.insertBefore(node, item[0]); });
                item.remove();
            } else {
                Zunds.menus.refresh(this);
            }
        });
    };

    /* The menus a list can be bound to (the native side appends options). */
    function ensureMenuSourceSelect() {
        if (document.getElementById('zundsapp-custom-menu-data-source'))
            return;
        var select = document.createElement('select');
        select.id = 'zundsapp-custom-menu-data-source';
        select.hidden = true;
        document.body.appendChild(select);
    }
    if (document.body)
        ensureMenuSourceSelect();
    else
        document.addEventListener('DOMContentLoaded', ensureMenuSourceSelect);

    /* Page events reach the primary menu: a new page that is listed in
     * navigation, and a deleted page. */
    var createPage = global.createNewPage;
    if (typeof createPage === 'function') {
        global.createNewPage = function (name, title, nav, footer, link, scroll, viewPort, zoom, data, bgExport,
                                         bgCanvas, migrate, isCopy, framework, pageID) {
            var existed = pageByID(pageID).length > 0;
            var result = createPage.apply(this, arguments);
            if (!existed && pageByID(pageID).length && isOn(link))
                Zunds.post('addMenuItem', str(title) + MENU_EVENT_SEPARATOR + str(pageID));
            return result;
        };
    }

    function wrapPageRemoval(name) {
        var original = global[name];
        if (typeof original !== 'function')
            return;
        global[name] = function (pageID) {
            var page = pageByID(pageID);
            var title = page.attr('data-title') || '';
            var result = original.apply(this, arguments);
            if (page.length && !pageByID(pageID).length)
                Zunds.post('addMenuItem', title + MENU_EVENT_SEPARATOR + str(pageID) + MENU_EVENT_SEPARATOR +
                           'deletePage');
            return result;
        };
    }
    wrapPageRemoval('DP');
    wrapPageRemoval('deletePageProgramically');
})(window);
