/* The project's classes on the canvas: the four class zones and their mask
 * preview twins, the state preview, and the class calls on page elements.
 * Zone and preview CSS is always set as text content, never parsed as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var JOIN = '/**,**/';
    var zoneIDs = ['custom-classes', 'custom-classes-tablet', 'custom-classes-mob', 'custom-classes-mob-small'];
    var classUndoBefore = null;

    function styleElement(id, after) {
        var element = document.getElementById(id);
        if (element)
            return element;
        element = document.createElement('style');
        element.id = id;
        if (after && after.parentNode)
            after.parentNode.insertBefore(element, after.nextSibling);
        else
            document.head.appendChild(element);
        return element;
    }

    /* Each zone gets its mask preview twin right after the last zone, then the
     * state preview, so previews win over the rules they stand in for. */
    function ensureZones() {
        var last = document.getElementById(zoneIDs[zoneIDs.length - 1]) || styleElement(zoneIDs[zoneIDs.length - 1]);
        for (var i = 0; i < zoneIDs.length; ++i)
            last = styleElement(zoneIDs[i] + '_base64', last);
        styleElement('zundsapp-state-preview-class', last);
    }
    ensureZones();

    function canvasRoot() { return $('#doc-root'); }

    function selected() {
        return Zunds.selection && Zunds.selection.element ? Zunds.selection.element() : null;
    }

    function classSelector(name) {
        return '.' + $.escapeSelector(String(name));
    }

    function reselect(element) {
        if (element && Zunds.selection && Zunds.selection.select)
            Zunds.selection.select(element);
        if (Zunds.layers)
            Zunds.layers.post();
    }

    Zunds.classes = {
        gridValues: { columns: '', rows: '' },
        /* The canvas changed a value of a class (drag resizing, quick styles). */
        valueChanged: function (className, property, value, unit) {
            Zunds.post('classValueChanged', JSON.stringify({
                className: String(className), property: String(property),
                value: String(value === undefined ? '' : value), unit: String(unit || '')
            }));
        },
        zoneText: function (breakpoint) {
            var zone = document.getElementById(zoneIDs[(parseInt(breakpoint, 10) || 1) - 1] || zoneIDs[0]);
            return zone ? zone.textContent : '';
        }
    };

    /* Replaces a class zone's (or preview zone's) CSS. */
    global.setClassZoneCSS = function (selector, css) {
        ensureZones();
        var id = String(selector || '').replace(/^#/, '');
        var zone = document.getElementById(id);
        if (zone)
            zone.textContent = String(css === undefined || css === null ? '' : css);
        if (Zunds.selection && Zunds.selection.refreshBox)
            Zunds.selection.refreshBox();
    };

    /* A freehand drag ends once its class change has been stored. */
    global.endFreehandDrag = function () {
        $('.obj-being-drag-resized').removeClass('obj-being-drag-resized');
    };

    /* Renames a class on every element of the page. */
    global.updateClassName = function (oldName, newName, hasSpaces) {
        var tokens = String(newName).split(/\s+/).filter(function (t) { return t.length > 0; });
        if (Number(hasSpaces) === 1)
            tokens = [tokens.join('-')];
        canvasRoot().find(classSelector(oldName)).each(function () {
            this.classList.remove(String(oldName));
            for (var i = 0; i < tokens.length; ++i)
                this.classList.add(tokens[i]);
        });
        Zunds.changed();
        reselect(selected());
    };

    /* A deleted class leaves every element of the page. */
    global.removeAllClassReferances = function (name) {
        canvasRoot().find(classSelector(name)).each(function () {
            this.classList.remove(String(name));
            if (this.getAttribute('class') === '')
                this.removeAttribute('class');
        });
        Zunds.changed();
        reselect(selected());
    };

    /* Removes every class of the selected element. */
    global.removeAllClasses = function () {
        var element = selected();
        if (!element)
            return;
        element.removeAttribute('class');
        Zunds.changed();
        reselect(element);
    };

    /* Posts the names (joined) of the classes no element of the project uses. */
    global.checkForClassesNotInUse = function (joined) {
        var names = String(joined || '').split(JOIN);
        var unused = [];
        for (var i = 0; i < names.length; ++i) {
            if (names[i] === '')
                continue;
            if (canvasRoot().find(classSelector(names[i])).length === 0)
                unused.push(names[i]);
        }
        Zunds.post('unusedClasses', unused.join(JOIN));
    };

    /* Class undo brackets: the zone texts before a change and after it are
     * reported together as one class undo step. */
    global.SCCCS = function () {
        classUndoBefore = zoneIDs.map(function (id) { return document.getElementById(id).textContent; });
    };
    global.SCCUS = function (label) {
        var SEPARATOR = '/**00**0,0**00**/';
        var after = zoneIDs.map(function (id) { return document.getElementById(id).textContent; });
        var parts = (classUndoBefore || after).concat([String(label)], after);
        classUndoBefore = null;
        // Nine parts joined by the separator; a text holding the separator
        // itself could not be split back, so it makes no step.
        if (parts.some(function (part) { return part.indexOf(SEPARATOR) >= 0; }))
            return;
        Zunds.post('UndoClassState', parts.join(SEPARATOR));
    };

    /* The elements of a list that are on the page shown: the other pages are
     * in the document too, hidden; the global areas go with every page. */
    function onShownPage(nodes) {
        var shown = document.querySelector('#doc-root > .page.active-page');
        return Array.prototype.filter.call(nodes, function (node) {
            var page = node.closest('#doc-root > .page');
            return !shown || !page || page === shown;
        });
    }

    /* The class manager marks the elements of its selected classes: an
     * outline rule for each selector the page accepts, set as text into its
     * own style element. */
    var markerID = 'selected-class-manager-class';
    global.showSelectedClassMarker = function (names, flag) {
        var root = document.getElementById('doc-root');
        var rules = [];
        String(names).split(', ').forEach(function (selector) {
            selector = selector.trim();
            if (selector === '' || /[{}]/.test(selector))
                return;
            try {
                if (root)
                    root.querySelectorAll(selector);
            } catch (e) {
                return;
            }
            rules.push('#doc-root ' + selector);
        });
        var css = rules.length === 0 ? '' : rules.join(',\n') +
            '{outline:2px dashed #ff2d7a !important;outline-offset:-2px !important;}';
        styleElement(markerID).textContent = css;
        if (Number(flag) === 1 && rules.length > 0 && root) {
            var first = null;
            try { first = onShownPage(root.querySelectorAll(rules[0].slice('#doc-root '.length)))[0] || null; }
            catch (e) { first = null; }
            if (first && first.scrollIntoView)
                first.scrollIntoView({ block: 'nearest' });
        }
    };
    global.clearSelectedClassMarker = function () {
        styleElement(markerID).textContent = '';
    };

    /* Stepping through the elements of one class (the manager's find
     * popover): 0 the previous element, 1 the next. A hidden element is shown
     * while it is the target; closing the popover hides it again. */
    global.classToTarget = '';
    var findIndex = -1;
    var findSelector = '';
    global.findItemWithClass = function (tag) {
        var root = document.getElementById('doc-root');
        var selector = String(global.classToTarget || '');
        if (!root || selector === '')
            return;
        var items;
        try { items = onShownPage(root.querySelectorAll(selector)); } catch (e) { return; }
        if (items.length === 0)
            return;
        if (selector !== findSelector) {
            findSelector = selector;
            findIndex = -1;
        }
        findIndex = Number(tag) === 0 ? (findIndex <= 0 ? items.length - 1 : findIndex - 1)
                                      : (findIndex + 1) % items.length;
        var element = items[findIndex];
        $('.zundsapp-temp-show-hidden-element').removeClass('zundsapp-temp-show-hidden-element');
        if (element.offsetParent === null && getComputedStyle(element).position !== 'fixed')
            element.classList.add('zundsapp-temp-show-hidden-element');
        if (element.scrollIntoView)
            element.scrollIntoView({ block: 'center' });
        reselect(element);
    };
    if (Zunds.storage && Zunds.storage.addRuntimeClass)
        Zunds.storage.addRuntimeClass('zundsapp-temp-show-hidden-element');
    styleElement('zundsapp-temp-show-hidden-style').textContent =
        '.zundsapp-temp-show-hidden-element{display:block !important;visibility:visible !important;}';

    /* The calls below belong to the canvas and the inspector; these simple
     * forms serve until theirs are loaded (they are only set when missing). */
    function fallback(name, fn) {
        if (typeof global[name] !== 'function')
            global[name] = fn;
    }

    fallback('AEOM', function () {
        if (Zunds.selection && Zunds.selection.refreshBox)
            Zunds.selection.refreshBox();
    });

    fallback('addClassToObjectViaTokenField', function (name) {
        var element = selected();
        var clean = String(name).trim();
        if (!element || clean === '')
            return;
        element.classList.add(clean);
        Zunds.post('addClassName', clean);
        Zunds.changed();
        reselect(element);
    });

    fallback('addClassToObjectViaPaste', function (joined) {
        var element = selected();
        if (!element)
            return;
        String(joined).split(JOIN).forEach(function (name) {
            var clean = name.trim();
            if (clean === '')
                return;
            element.classList.add(clean);
            Zunds.post('addClassName', clean);
        });
        Zunds.changed();
        reselect(element);
    });

    fallback('TCTB', function (name) {
        var element = selected();
        if (!element)
            return;
        element.classList.remove(String(name));
        Zunds.changed();
        reselect(element);
    });

    /* A class chosen from the class field's suggestions. */
    fallback('ACAC', function (name) {
        global.addClassToObjectViaTokenField(name);
    });

    if (!('TIO' in global))
        Object.defineProperty(global, 'TIO', { configurable: true, get: function () { return $(selected()); } });

    fallback('setElementLastEditedClass', function (name) {
        $(selected()).attr('data-last-edited-class', String(name));
    });
})(window);
