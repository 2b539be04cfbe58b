/* Pages on the canvas. Each page is a container `.page#pc-<id>` in #doc-root
 * whose data-pn holds its file name (the table comes from the native side);
 * the page's options live in data attributes. The native side makes its page
 * records from the "page" reports posted here. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var fileNames = {};
    var oldPageTable = null;

    var optionAttributes = {
        showNav: 'data-show-nav',
        showFooter: 'data-show-footer',
        navLink: 'data-nav-link',
        scrollToTop: 'data-scroll-top',
        viewPortFixed: 'data-fixed-viewport',
        allowZoom: 'data-zoom',
        excludePage: 'data-exclude-page'
    };

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function flag(value) {
        var v = text(value).toLowerCase();
        return v === '1' || v === 'true' ? '1' : '0';
    }

    function validID(id) {
        return /^[0-9]{1,9}$/.test(text(id));
    }

    function pageElement(id) {
        var element = document.getElementById('pc-' + text(id));
        return element && element.parentNode && element.parentNode.id === 'doc-root' &&
               element.classList.contains('page') ? element : null;
    }
    function pageContainer(id) {
        var element = pageElement(id);
        return element ? $(element) : $();
    }


    function report(action, page) {
        Zunds.post('page', JSON.stringify($.extend({ action: action }, page)));
    }

    function describe(page, id) {
        var element = page[0];
        function option(name) {
            return element.hasAttribute(name) ? flag(element.getAttribute(name)) : '1';
        }
        return {
            name: text(element.getAttribute('data-page-name')),
            title: text(element.getAttribute('data-title')),
            pageID: id,
            nav: option('data-show-nav'),
            footer: option('data-show-footer'),
            type: element.getAttribute('data-type') === 'code' ? 'code' : 'standard',
            'nav-link': option('data-nav-link'),
            scroll: option('data-scroll-top'),
            'fixed-viewport': option('data-fixed-viewport'),
            zoom: option('data-zoom'),
            pageSuffix: text(element.getAttribute('data-suffix') || 'html')
        };
    }

    function addPageContainer(id) {
        var page = document.createElement('div');
        page.className = 'page';
        page.id = 'pc-' + id;
        page.setAttribute('data-page-id', id);
        var root = document.getElementById('doc-root');
        var footer = document.getElementById('pc-footer');
        root.insertBefore(page, footer && footer.parentNode === root ? footer : null);
        return $(page);
    }

    function setOptions(page, values) {
        var element = page[0];
        element.setAttribute('data-show-nav', flag(values.nav));
        element.setAttribute('data-show-footer', flag(values.footer));
        element.setAttribute('data-nav-link', flag(values.link));
        element.setAttribute('data-scroll-top', flag(values.scroll));
        element.setAttribute('data-fixed-viewport', flag(values.viewPort));
        element.setAttribute('data-zoom', flag(values.zoom));
    }

    function addBackgrounds(exportCSS, canvasCSS) {
        if (text(exportCSS))
            $('#custom-backgrounds').append(document.createTextNode(text(exportCSS)));
        if (text(canvasCSS))
            $('#custom-backgrounds-live').append(document.createTextNode(text(canvasCSS)));
    }

    /* The global areas follow the options of the page shown. */
    function applyAreas(page) {
        var root = $('#doc-root');
        root.toggleClass('zunds-hide-top-area', page.attr('data-show-nav') === '0');
        root.toggleClass('zunds-hide-bottom-area', page.attr('data-show-footer') === '0');
    }

    /* A new page: a copy of another page's content (isCopy true, data the
     * source page's id or "empty"), or a template's body markup. */
    global.createNewPage = function (name, title, nav, footer, link, scroll, viewPort, zoom, data, bgExport,
                                     bgCanvas, migrate, isCopy, framework, pageID, type, suffix) {
        var id = text(pageID);
        if (!validID(id) || pageContainer(id).length)
            return;
        var page = addPageContainer(id);
        var element = page[0];
        element.setAttribute('data-pn', fileNames[id] || text(name));
        element.setAttribute('data-page-name', text(name));
        element.setAttribute('data-title', text(title));
        element.setAttribute('data-type', type === 'code' ? 'code' : 'standard');
        element.setAttribute('data-suffix', text(suffix) || 'html');
        setOptions(page, { nav: nav, footer: footer, link: link, scroll: scroll, viewPort: viewPort, zoom: zoom });
        if (isCopy === true) {
            var source = text(data) === 'empty' ? $() : pageContainer(data);
            var copy = source.children().clone();
            copy.find('[data-zundsapp-layer-id]').addBack('[data-zundsapp-layer-id]')
                .removeAttr('data-zundsapp-layer-id');
            page.append(copy);
        } else {
            if (text(data) !== 'empty')
                Zunds.insertInert(data, page[0], 'append');
            addBackgrounds(bgExport, bgCanvas);
        }
        if (element.firstChild)
            Zunds.layers.assignLayerIDs();
        report('add', describe(page, id));
    };

    /* The first page of a new project takes the chosen template's body. */
    global.createNewFirstPage = function (body, bgExport, bgCanvas, migrate, framework, type) {
        var page = pageContainer('1');
        if (!page.length)
            page = addPageContainer('1');
        if (text(body) !== 'empty') {
            page.empty();
            Zunds.insertInert(body, page[0], 'append');
        }
        page.attr('data-type', type === 'code' ? 'code' : 'standard');
        if (!page.attr('data-page-name'))
            page.attr({ 'data-page-name': 'Home', 'data-title': 'Home' });
        addBackgrounds(bgExport, bgCanvas);
        Zunds.layers.assignLayerIDs();
        report('add', describe(page, '1'));
    };

    /* After a template page: its swatch styles and components are in place. */
    global.SPTSS = function () {
        Zunds.layers.assignLayerIDs();
    };
    global.setUpCustomFesksInPageTemplate = function () {
        Zunds.layers.assignLayerIDs();
    };

    /* Asks the native side to select a page (it answers with activateSitePage). */
    global.activatePageWithID = function (pageID) {
        if (pageContainer(pageID).length)
            Zunds.post('updatePageID', text(pageID));
    };

    /* Shows a page: the other pages hide, the global areas follow its options. */
    global.activateSitePage = function (pageID, scrollToTop) {
        var page = pageContainer(pageID);
        if (!page.length)
            return;
        Zunds.showPage(text(pageID));
        applyAreas(page);
        if (scrollToTop === true)
            global.scrollTo(0, 0);
    };

    /* The page list of an older project, page id -> name (or {name, title}). */
    global.UPTD = function (pageData) {
        oldPageTable = [];
        var table;
        try {
            table = JSON.parse(text(pageData));
        } catch (e) {
            table = null;
        }
        if (!table || typeof table !== 'object')
            return;
        Object.keys(table).forEach(function (id) {
            if (!validID(id))
                return;
            var entry = table[id];
            var name = typeof entry === 'object' && entry ? text(entry.name) : text(entry);
            var title = typeof entry === 'object' && entry && entry.title ? text(entry.title) : name;
            oldPageTable.push({ id: id, name: name, title: title });
        });
    };

    /* Reports every page of an older project as "add-old". */
    global.PPM = function () {
        var entries = oldPageTable;
        if (!entries || !entries.length) {
            entries = $('#doc-root > .page').map(function () {
                var id = text(this.id).replace(/^pc-/, '');
                return { id: id, name: $(this).attr('data-page-name') || (id === '1' ? 'Home' : 'page-' + id) };
            }).get();
        }
        entries.forEach(function (entry) {
            if (!validID(entry.id))
                return;
            var page = pageContainer(entry.id);
            if (!page.length)
                page = addPageContainer(entry.id);
            page.attr({ 'data-page-name': entry.name, 'data-title': entry.title || entry.name });
            report('add-old', describe(page, entry.id));
        });
        oldPageTable = null;
        Zunds.layers.assignLayerIDs();
    };

    /* Prepares a page's deletion and asks for the user's confirmation. */
    global.SDM = function (pageID) {
        if (!pageContainer(pageID).length)
            return;
        Zunds.post('alert', 'Are you sure you want to delete this page and its contents?');
    };

    /* Deletes a page the user confirmed and reports it. */
    global.DP = function (pageID) {
        pageContainer(pageID).remove();
        Zunds.selection.clear();
        report('delete', { pageID: text(pageID) });
    };

    /* A page whose record is already gone: removed without a report. */
    global.deletePageProgramically = function (pageID) {
        pageContainer(pageID).remove();
        Zunds.selection.clear();
    };

    /* One option of a page (showNav, showFooter, excludePage, ...). */
    global.setPageOption = function (pageID, key, pageName, value) {
        var attribute = optionAttributes[text(key)];
        var page = pageContainer(pageID);
        if (!attribute || !page.length)
            return;
        page.attr(attribute, flag(value));
        if (page.hasClass('active-page'))
            applyAreas(page);
    };

    /* The pages the navigator copies, one {id, payload} each: the page
     * container's markup and what it depends on, as an element copy has it. */
    global.copyZundPageDataToPasteboard = function (joined) {
        return text(joined).split(',').filter(validID).map(function (id) {
            var page = pageContainer(id);
            if (!page.length)
                return null;
            return { id: id, payload: JSON.stringify(Zunds.clipboard.copyPayload([page[0]])) };
        }).filter(Boolean);
    };

    /* Page containers pasted from another project (their records are made
     * on the native side first); an id already on the canvas is skipped. */
    Zunds.pages = Zunds.pages || {};
    Zunds.pages.insertPasted = function (items) {
        var root = document.getElementById('doc-root');
        (items || []).forEach(function (html) {
            var holder = document.createElement('div');
            Zunds.insertInert(text(html), holder, 'append');
            $(holder).children('.page').each(function () {
                var id = text(this.id).replace(/^pc-/, '');
                if (!validID(id) || pageContainer(id).length)
                    return;
                this.classList.remove('active-page');
                this.setAttribute('data-page-id', id);
                var footer = document.getElementById('pc-footer');
                root.insertBefore(this, footer && footer.parentNode === root ? footer : null);
            });
        });
        Zunds.layers.assignLayerIDs();
        Zunds.changed();
    };

    global.updatePageName = function (name, pageID) {
        pageContainer(pageID).attr('data-page-name', text(name));
    };

    global.toggleExcludePageFromExport = function (pageID, excluded) {
        pageContainer(pageID).attr('data-exclude-page', flag(excluded));
    };

    /* The file names of pages (page id -> name) as the export writes them;
     * the native side sends the names that changed. */
    global.setPageFileNames = function (table) {
        var names;
        try {
            names = JSON.parse(text(table));
        } catch (e) {
            return;
        }
        if (!names || typeof names !== 'object')
            return;
        Object.keys(names).forEach(function (id) {
            fileNames[id] = text(names[id]);
            var page = pageElement(id);
            if (page && page.getAttribute('data-pn') !== fileNames[id])
                page.setAttribute('data-pn', fileNames[id]);
        });
    };

    function feeds(name) {
        return $('#doc-root [data-feed]').filter(function () {
            return this.getAttribute('data-feed') === name &&
                   !$(this).closest('.page').not('.active-page').length;
        });
    }

    /* The page title changed: text bound to it follows. */
    global.UDPT = function (title, previous) {
        feeds('page-title').each(function () {
            if ($(this).text() === text(previous) || !$(this).text())
                $(this).text(text(title));
        });
        $('#doc-root > .page.active-page').attr('data-title', text(title));
    };

    /* Text bound to a page value (the description) follows it. */
    global.updateTextDataFeed = function (name, value) {
        feeds(text(name)).text(text(value));
    };

    /* The outline of the page shown (headings and paragraphs, one a line) for
     * the description writer; posted back as "prompt" with the button's type. */
    global.getTextContentPromptData = function (source, type) {
        var lines = [];
        $('#doc-root > .page.active-page').find('h1, h2, h3, p').each(function () {
            var words = $(this).text().replace(/\s+/g, ' ').trim();
            if (words)
                lines.push((this.tagName === 'P' ? 'PARAGRAPH' : this.tagName) + ': ' + words);
        });
        Zunds.post('prompt', JSON.stringify({ source: text(source), type: text(type), content: lines.join('\n') }));
    };

    /* The class names used on the page shown, joined by ",". */
    global.getPageClasses = function () {
        var names = {};
        $('#doc-root > .page.active-page [class]').each(function () {
            this.className.split(/\s+/).forEach(function (name) {
                if (name)
                    names[name] = true;
            });
        });
        return Object.keys(names).join(',');
    };
})(window);
