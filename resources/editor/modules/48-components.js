/* Custom component instances on the canvas: their unique ids, the messages
 * the native side keeps resources and template values by (added, copied,
 * removed, shown), the markup the component's own page hands back, resets,
 * the components' core styles and the version setter. Every markup text
 * goes in through Zunds.insertInert. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function instances(root) {
        return Array.prototype.slice.call((root || document).querySelectorAll('#doc-root customfesk'));
    }

    function isGlobal(element) {
        return $(element).closest('#pc-nav, #pc-footer').length > 0;
    }

    function pageOf(element) {
        var page = $(element).closest('#doc-root .page').get(0);
        return page && /^pc-/.test(page.id) ? page.id.substring(3) : '';
    }

    /* The unique id of a new instance: "<feskID>-<n>", n the smallest
     * number no instance of the project holds. */
    function nextUniqueID(feskID) {
        var taken = {};
        instances().forEach(function (e) { taken[text(e.getAttribute('custom-fesk-unique-id'))] = true; });
        var n = 1;
        while (taken[feskID + '-' + n])
            ++n;
        return feskID + '-' + n;
    }

    function selectedInstance() {
        var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
        if (!element || element.nodeType !== 1)
            element = Zunds.selection.element();
        if (!element || element.nodeType !== 1)
            return null;
        return $(element).closest('#doc-root customfesk').get(0) || null;
    }

    function post(name, object) {
        Zunds.post(name, JSON.stringify(object));
    }

    /* A new instance: its id, then its resources and initial template values. */
    function instanceAdded(element) {
        var feskID = text(element.getAttribute('target-id'));
        if (!feskID)
            return;
        var uniqueID = nextUniqueID(feskID);
        element.setAttribute('custom-fesk-unique-id', uniqueID);
        var globalArea = isGlobal(element);
        Zunds.post('customFeskCoreStyling', feskID);
        post('customFeskResource', { id: feskID, global: globalArea });
        post('addCustomFeskInitTemplateVal', { feskID: feskID, uniqueID: uniqueID, global: globalArea });
    }

    var addFeskToPage = global.addFeskToPage;
    global.addFeskToPage = function (type) {
        var before = instances();
        var result = addFeskToPage.apply(this, arguments);
        if (text(type) === 'custom')
            instances().filter(function (e) { return before.indexOf(e) < 0; }).forEach(instanceAdded);
        return result;
    };

    /* Copies keep their component and get ids of their own; their template
     * values are copied from the original's. */
    var duplicateAction = global.duplicateAction;
    global.duplicateAction = function () {
        var before = instances();
        var result = duplicateAction.apply(this, arguments);
        instances().filter(function (e) { return before.indexOf(e) < 0; }).forEach(function (copy) {
            var feskID = text(copy.getAttribute('target-id'));
            var oldID = text(copy.getAttribute('custom-fesk-unique-id'));
            if (!feskID)
                return;
            var newID = nextUniqueID(feskID);
            copy.setAttribute('custom-fesk-unique-id', newID);
            post('customFeskResource', { id: feskID, global: isGlobal(copy) });
            if (oldID)
                post('duplicateCustomFeskTemplateItems', { oldID: oldID, newID: newID });
        });
        return result;
    };

    /* Removed instances take their template values along; a component no
     * page holds any more leaves the project's list and its resources go. */
    var removeSelected = global.DTO;
    global.DTO = function () {
        var before = instances().map(function (e) {
            return { element: e, feskID: text(e.getAttribute('target-id')),
                     uniqueID: text(e.getAttribute('custom-fesk-unique-id')), global: isGlobal(e), page: pageOf(e) };
        });
        var result = removeSelected.apply(this, arguments);
        var remaining = instances();
        var gone = before.filter(function (b) { return remaining.indexOf(b.element) < 0; });
        var reported = {};
        gone.forEach(function (b) {
            if (b.uniqueID)
                Zunds.post('removeCustomFeskTemplateItems', b.uniqueID);
            if (!b.feskID || reported[b.feskID])
                return;
            reported[b.feskID] = true;
            var same = remaining.filter(function (e) { return e.getAttribute('target-id') === b.feskID; });
            // The last instance anywhere: the project's list and the files go;
            // the last of its page (or of the header and footer): that scope's files.
            if (!same.length)
                post('removeCustomFeskID', { id: b.feskID, global: b.global });
            else if (!same.some(function (e) { return isGlobal(e) === b.global && (b.global || pageOf(e) === b.page); }))
                post('removeCustomFeskResources', { id: b.feskID, global: b.global });
        });
        return result;
    };

    /* An instance moved between a page and the header or footer takes its
     * files and template values to the new scope. The old scope keeps its
     * files while another instance of the component is still in it. */
    function followMoves(name) {
        var move = global[name];
        if (typeof move !== 'function')
            return;
        global[name] = function () {
            var before = instances().map(function (e) {
                return { element: e, global: isGlobal(e), page: pageOf(e) };
            });
            var result = move.apply(this, arguments);
            var reported = {};
            before.forEach(function (b) {
                if (!document.contains(b.element))
                    return;
                var now = isGlobal(b.element);
                if (now === b.global)
                    return;
                var feskID = text(b.element.getAttribute('target-id'));
                var uniqueID = text(b.element.getAttribute('custom-fesk-unique-id'));
                if (uniqueID)
                    post('moveCustomFeskTemplate', { uniqueID: uniqueID, global: now });
                if (!feskID || reported[feskID + now])
                    return;
                reported[feskID + now] = true;
                var stays = instances().some(function (e) {
                    return e.getAttribute('target-id') === feskID && isGlobal(e) === b.global
                        && (b.global || pageOf(e) === b.page);
                });
                if (stays)
                    post('customFeskResource', { id: feskID, global: now });
                else
                    post('moveCustomFeskResources', { id: feskID, 'old-global': b.global, 'new-global': now });
            });
            return result;
        };
    }
    ['moveZundToGlobalArea', 'moveZundToDynamicArea', 'moveElementsToNewPosition', 'moveZundsToNewPosition']
        .forEach(followMoves);

    /* A shown page reports its instances and their versions for the update check. */
    function reportInstances(pageID) {
        var parts = [];
        $('#pc-nav customfesk, #pc-footer customfesk, #pc-' + $.escapeSelector(text(pageID)) + ' customfesk')
            .each(function () {
                var feskID = text(this.getAttribute('target-id'));
                if (!feskID)
                    return;
                parts.push(JSON.stringify({ feskID: feskID, feskUID: text(this.getAttribute('custom-fesk-unique-id')),
                                            version: text(this.getAttribute('custom-fesk-software-version')),
                                            pageID: isGlobal(this) ? 'all' : pageOf(this) }));
            });
        if (parts.length)
            Zunds.post('updateCustomFesk', parts.join('/*,*/'));
    }
    var showPage = Zunds.showPage;
    Zunds.showPage = function (pageID) {
        var result = showPage.apply(this, arguments);
        reportInstances(pageID);
        return result;
    };

    /* The component page's markup replaces the selected instance's content. */
    global.UDCBHTML = function (markup) {
        var instance = selectedInstance();
        if (!instance)
            return;
        Zunds.insertInert(text(markup), instance, 'replace');
        Zunds.changed();
        Zunds.selection.shown();
    };

    /* The selected instance back to the component's markup; it keeps its id. */
    global.resetCustomFeskState = function (markup) {
        var instance = selectedInstance();
        if (!instance)
            return;
        var fresh = Zunds.insertInert(text(markup), null).filter(function (n) {
            return n.nodeType === 1 && n.tagName.toLowerCase() === 'customfesk';
        })[0];
        if (!fresh)
            return;
        fresh.setAttribute('custom-fesk-unique-id', text(instance.getAttribute('custom-fesk-unique-id')));
        instance.parentNode.replaceChild(fresh, instance);
        Zunds.layers.assignLayerIDs();
        Zunds.changed();
        Zunds.selection.select(fresh);
    };

    /* The selected instance's initial template values, once more. */
    global.resetCustomFeskTemplateVal = function () {
        var instance = selectedInstance();
        if (!instance)
            return;
        post('resetCustomFeskInitTemplateVal', { feskID: text(instance.getAttribute('target-id')),
                                                 uniqueID: text(instance.getAttribute('custom-fesk-unique-id')),
                                                 global: isGlobal(instance) });
    };

    /* One style element per component; the stylesheet goes in as text. */
    global.ACBSS = function (feskID, css) {
        var id = text(feskID);
        if (!id)
            return;
        var style = null;
        document.head.querySelectorAll('style[data-fesk-core-style]').forEach(function (s) {
            if (s.getAttribute('data-fesk-core-style') === id)
                style = s;
        });
        if (!style) {
            style = document.createElement('style');
            style.setAttribute('data-fesk-core-style', id);
            document.head.appendChild(style);
        }
        style.textContent = text(css);
    };

    /* Installed components changed (installed, updated or removed): every
     * component the page holds gets its core styles read again; a component
     * no longer installed keeps none. */
    global.RFE = function () {
        document.head.querySelectorAll('style[data-fesk-core-style]').forEach(function (s) { s.remove(); });
        var asked = {};
        instances().forEach(function (e) {
            var id = text(e.getAttribute('target-id'));
            if (!id || asked[id])
                return;
            asked[id] = true;
            Zunds.post('customFeskCoreStyling', id);
        });
    };

    /* The version an instance was made with, after an update; the instance
     * is found by exact attribute comparison. */
    global.setCustomFeskSoftwareVersion = function (uniqueID, version) {
        instances().forEach(function (e) {
            if (e.getAttribute('custom-fesk-unique-id') === text(uniqueID))
                e.setAttribute('custom-fesk-software-version', text(version));
        });
        Zunds.changed();
    };

    /* Animation-package previews are not shown here: the addresses are kept
     * and nothing loads. */
    global.setHypeFeskPreviewURL = function (address, mirror) {
        global.hypeFeskPreviewURL = text(address);
        global.hypeFeskMirrorURL = text(mirror);
    };
})(window);
