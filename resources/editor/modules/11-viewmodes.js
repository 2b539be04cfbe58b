/* Page globals every module uses, and the canvas's view options.
 *
 * TIO   the jQuery object of the selected element (empty when none).
 * CB    the identifier of the current section; sections answer to
 *       "#zund-" + CB.
 * AEOM  the after-edit hook: every edit made on the canvas ends with
 *       AEOM(); modules join it with Zunds.onAfterEdit(fn).
 * SDRTS the page settles before a save reads it. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var afterEdit = [];
    var nextSectionID = 1;

    global.TIO = $();
    global.CB = '';

    /* The modifier keys as the program reports them on every change
     * ("commandKeyDown = true;" ...; Command is Ctrl on this system). */
    global.commandKeyDown = false;
    global.optionKeyDown = false;
    global.shiftKeyDown = false;

    /* Freehand mode: on while Shift is held with the canvas in focus. The
     * program switches it with every modifier change; the page only keeps
     * the state in Zunds.freehandMode (no drag or selection follows it yet). */
    Zunds.freehandMode = false;
    global.toggleFreehandMode = function (on) {
        Zunds.freehandMode = on === true;
    };

    /* The program's window is no longer the active one: the key-up events
     * of keys held now go elsewhere, so no modifier counts as held. */
    global.appLostFocus = function () {
        global.commandKeyDown = false;
        global.optionKeyDown = false;
        global.shiftKeyDown = false;
        Zunds.freehandMode = false;
    };

    /* The program is reset: the canvas's own interface goes back to its
     * start, with no text being edited, no selection and no find marks. */
    global.RAUI = function () {
        var active = document.activeElement;
        if (active && active.isContentEditable)
            active.blur();
        if (Zunds.selection)
            Zunds.selection.clear();
        if (typeof global.resetMatches === 'function')
            global.resetMatches();
    };

    /* Before a save reads the page: a typing step held back is taken and a
     * freehand drag in progress ends, so the saved markup is settled. */
    global.SDRTS = function () {
        if (typeof global.flushUndoState === 'function')
            global.flushUndoState();
        if (typeof global.endFreehandDrag === 'function')
            global.endFreehandDrag();
    };

    /* Runs `fn` after every edit (undo snapshots, the layer tree). */
    Zunds.onAfterEdit = function (fn) {
        if (typeof fn === 'function')
            afterEdit.push(fn);
    };

    /* Runs the after-edit hooks, handing them its arguments (the first is
     * the edit's title, which names its undo step). It does not mark the
     * project changed itself: the native side also calls it after a save. */
    global.AEOM = function () {
        for (var i = 0; i < afterEdit.length; ++i) {
            try {
                afterEdit[i].apply(null, arguments);
            } catch (error) {
                Zunds.debug('AEOM: ' + error);
            }
        }
    };

    /* The section identifier of an element: its section's "zund-" id; a
     * section without any id gets one. */
    function sectionID(element) {
        var zund = $(element).closest('#doc-root .zund');
        if (!zund.length)
            return '';
        var id = zund.attr('id') || '';
        if (!id) {
            while (document.getElementById('zund-' + nextSectionID))
                ++nextSectionID;
            id = 'zund-' + nextSectionID;
            zund.attr('id', id);
        }
        return id.indexOf('zund-') === 0 ? id.slice(5) : '';
    }

    /* A section just put into the page gets its id before its row is told. */
    Zunds.sectionID = sectionID;

    /* Called by the selection whenever it changes. */
    Zunds.setSelectionGlobals = function (element) {
        global.TIO = element ? $(element) : $();
        global.CB = element ? sectionID(element) : '';
    };

    /* Messages to the native side. */
    Zunds.debug = function (text) {
        Zunds.post('appDebug', String(text));
    };
    /* An alert keyword ("name", "email", "padding", ...) or a message. */
    Zunds.alert = function (text) {
        Zunds.post('alert', String(text));
    };
    Zunds.reportSwatch = function (reference) {
        Zunds.post('colour', String(reference));
    };
    /* "change": the selected image shows the project logo; "generate": the
     * current section's navigation bar brand does. */
    Zunds.useLogo = function (action) {
        Zunds.post('logo', String(action));
    };
    /* The small label that follows the pointer while a value is dragged. */
    Zunds.editMarker = function (value, show, x, y) {
        var body = { value: String(value), show: !!show };
        if (typeof x === 'number' && typeof y === 'number') {
            body.x = x;
            body.y = y;
        }
        Zunds.post('cursorEditMarker', JSON.stringify(body));
    };

    /* The current section leaves "fill screen" padding: its additional top
     * and bottom content areas go. */
    global.processSettingZundPadding = function () {
        var zund = $('#zund-' + $.escapeSelector(String(global.CB)));
        if (!zund.length)
            return;
        zund.removeClass('fill-screen').removeAttr('data-fill-screen');
        zund.find('.zund-fill-top, .zund-fill-bottom').remove();
        Zunds.changed();
        global.AEOM();
    };

    /* A filter that simulates a visual impairment ("" for none). */
    var filterClasses = ['filter-protanopia', 'filter-deuteranopia', 'filter-tritanopia',
                         'filter-achromatopsia', 'filter-blurred-vision', 'filter-low-contrast'];
    global.setImpairmentFilter = function (className) {
        var name = String(className || '');
        var root = $('#doc-root');
        root.removeClass(filterClasses.join(' '));
        if (filterClasses.indexOf(name) >= 0)
            root.addClass(name);
    };

    /* Following a link or a download on the canvas: with Ctrl (or Cmd)
     * held a click asks the native side instead of selecting. */
    $(document).on('click', '#doc-root a[href]', function (event) {
        if (!(event.ctrlKey || event.metaKey))
            return;
        event.preventDefault();
        event.stopImmediatePropagation();
        var href = this.getAttribute('href') || '';
        if (this.hasAttribute('download'))
            Zunds.post('simDownload', href);
        else
            Zunds.post('url', href);
    });

    /* While an element of the page scrolls sideways itself, the native side
     * does not pan the canvas. */
    var scrollingSideways = false;
    var sidewaysTimer = null;
    function scrollsSideways(element) {
        for (var e = element; e && e !== document.body; e = e.parentElement) {
            if (e.scrollWidth > e.clientWidth) {
                var overflow = global.getComputedStyle(e).overflowX;
                if (overflow === 'auto' || overflow === 'scroll')
                    return true;
            }
        }
        return false;
    }
    document.addEventListener('wheel', function (event) {
        if (Math.abs(event.deltaX) <= Math.abs(event.deltaY) || !scrollsSideways(event.target))
            return;
        if (!scrollingSideways) {
            scrollingSideways = true;
            Zunds.post('horizontalScroll', true);
        }
        clearTimeout(sidewaysTimer);
        sidewaysTimer = setTimeout(function () {
            scrollingSideways = false;
            Zunds.post('horizontalScroll', false);
        }, 300);
    }, { passive: true });
})(window);

/* Once the page is primed it asks for the project's icon fonts. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var primed = global.IAPI;
    global.IAPI = function (supportPath) {
        primed(supportPath);
        Zunds.post('icons', 'initiate');
    };
})(window);
