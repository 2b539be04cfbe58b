/* The canvas: the project's pages and sections inside #doc-root, device
 * widths and the project-wide style blocks. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    Zunds.activePageID = '';
    Zunds.activeBreakpoint = 1;

    /* Gives empty page zones a height the user can click into. The height
     * is a style rule's value, so the pages' own markup stays as stored. */
    global.setCanvasZoneSizes = function () {
        var minimum = Math.max(200, Math.round(global.innerHeight * 0.6));
        document.documentElement.style.setProperty('--zunds-zone-min-height', minimum + 'px');
    };

    /* Marks the breakpoint 1 (desktop) to 4 (small mobile) the canvas shows.
     * The web view itself takes the breakpoint's width, so the page's own
     * media queries see it; the page only records which one it is. */
    global.setCanvasDeviceView = function (breakpoint) {
        var n = parseInt(breakpoint, 10);
        if (!(n >= 1 && n <= 4))
            n = 1;
        Zunds.activeBreakpoint = n;
        $('#app-cvs').removeClass('device-1 device-2 device-3 device-4').addClass('device-' + n);
        Zunds.selection.refreshBox();
    };

    /* Switches the framework style sheet the sections are drawn with. */
    global.setProjectFrameWork = function (framework) {
        var name = String(framework || 'bootstrap5').toLowerCase();
        var folder = name.indexOf('4') >= 0 ? 'BS4' : 'BS5';
        var href = '../styles/' + folder + '/bootstrap.min.css';
        // Setting the same address again would reload the sheet and leave the
        // sections unstyled meanwhile.
        if ($('#framework-css').attr('href') !== href)
            $('#framework-css').attr('href', href);
        $('#doc-root').attr('data-framework', name);
    };

    function wrapLoosePages(pageID) {
        var root = $('#doc-root');
        if (root.children('.page').length > 0)
            return;
        var loose = root.children().not('#pc-nav, #pc-footer');
        var page = $('<div class="page"></div>').attr('id', 'pc-' + pageID).attr('data-page-id', pageID);
        if (loose.length)
            loose.first().before(page);
        else if ($('#pc-footer').length)
            $('#pc-footer').before(page);
        else
            root.append(page);
        page.append(loose);
    }

    /* Shows one page of the canvas and hides the others. The page starts
     * clean: nothing of the last page stays selected or marked, the native
     * side hears that nothing is selected, and the page's own controls (an
     * empty page's "Add a Zund") show at once. */
    Zunds.showPage = function (pageID) {
        var id = String(pageID);
        Zunds.activePageID = id;
        $('#doc-root .page.active-page').removeClass('active-page');
        $('#pc-' + $.escapeSelector(id)).addClass('active-page');
        if (Zunds.multiSelection)
            Zunds.multiSelection.clear();
        $('#hover-object').remove();
        Zunds.selection.clear();
    };

    /* A large project's markup comes in pieces, each a script of its own;
     * the start state takes them joined. */
    var markupPieces = [];
    global.addProjectMarkupPiece = function (piece) {
        markupPieces.push(String(piece));
    };
    global.takeProjectMarkupPieces = function () {
        var markup = markupPieces.join('');
        markupPieces = [];
        return markup;
    };

    /* Loads a project's section markup of all pages and shows the page with
     * the given identifier. */
    global.setProjectStartState = function (markup, pageID) {
        var id = String(pageID === undefined || pageID === null ? '1' : pageID);
        // Through the inert insert path: markup of a project never runs script.
        var root = document.getElementById('doc-root');
        var source = String(markup || '');
        Zunds.insertInert(source, root, 'replace');
        // The export's question whether a page may call jQuery starts from here.
        if (Zunds.canvasTakenIn)
            Zunds.canvasTakenIn(source, root);
        wrapLoosePages(id);
        Zunds.layers.assignLayerIDs();
        Zunds.showPage(id);
        global.setCanvasZoneSizes();
        if (Zunds.sections)
            Zunds.sections.refreshControls();
    };

    global.duplicatedProjectStartState = global.setProjectStartState;

    /* A file of an older structure: sections kept outside a page container
     * go into the shown page's (the start state has done so already; a
     * second call changes nothing). */
    global.migrateFileStructure = function () {
        wrapLoosePages(String(Zunds.activePageID || '1'));
        Zunds.layers.assignLayerIDs();
    };

    /* A new project's first page is made with the chosen framework's
     * sections already: nothing on it needs converting. */
    global.migrateFirstProjectpage = function () {};

    /* The global button style. */
    global.GGBS = function () {
        return $('#global-btn-style').html().toString();
    };
    global.SGBBO = function (css) {
        global.setStyleZoneText('global-btn-style', css);
    };

    /* Classes of custom components placed on the page (none yet). */
    global.getCustomFeskClasses = function () {
        return '';
    };

    /* Marks images that failed to load so the user sees them. */
    global.checkForImageErrors = function () {
        $('#doc-root img').each(function () {
            var broken = this.complete && this.naturalWidth === 0;
            $(this).toggleClass('zunds-image-error', broken);
        });
    };

    /* The project is no longer the one being edited. */
    global.resignProjectFocus = function () {
        Zunds.selection.clear(true);
    };
})(window);
