/* The layer tree's side of the page: the description of the active page's
 * layers (one JSON object per section, joined by "/**\/"), the locator of the
 * selected element, and the calls the native tree makes (highlight, hide,
 * colour label, custom name). Hidden, locked, colour and custom name live on
 * the elements as attributes, so they are saved with the page. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var nextLayerID = 1;

    function flag(value) { return value ? '1' : '0'; }

    function layerID(element) { return element.getAttribute('data-zundsapp-layer-id') || ''; }

    function countPastLayerID(element) {
        var n = parseInt(element.getAttribute('data-zundsapp-layer-id').replace(/^\D+/, ''), 10);
        if (n >= nextLayerID)
            nextLayerID = n + 1;
    }

    function assignEveryLayerID() {
        $('#doc-root [data-zundsapp-layer-id]').each(function () { countPastLayerID(this); });
        $('#doc-root .page *, #doc-root #pc-nav *, #doc-root #pc-footer *').each(function () {
            if (!this.hasAttribute('data-zundsapp-layer-id') && !inCodeWidget(this))
                this.setAttribute('data-zundsapp-layer-id', 'l' + nextLayerID++);
        });
    }

    /* Whether an element lies inside a page or a global area of the document. */
    /* A code widget is one layer: its code is the user's own text. */
    function inCodeWidget(element) {
        return !!element.closest('codewidget');
    }
    function layerChildren(element) {
        return element.hasAttribute('data-widget-id') ? [] : $(element).children().toArray();
    }

    function inLayerArea(element) {
        if (inCodeWidget(element))
            return false;
        for (var a = element.parentElement; a; a = a.parentElement) {
            if (a.classList.contains('page') || a.id === 'pc-nav' || a.id === 'pc-footer')
                return !!(a.parentElement && a.parentElement.closest('#doc-root'));
        }
        return false;
    }

    /* What changed in the document since the last pass: a watcher keeps the
     * elements put in and those whose identifier changed, so a pass looks at
     * those alone. A page or area that gained or lost its name, or a new
     * document root, makes the next pass walk everything. */
    var layerRoot = null;
    var layerRecords = [];
    var layerWatcher = typeof MutationObserver === 'function'
        ? new MutationObserver(function (records) {
            for (var i = 0; i < records.length; ++i)
                layerRecords.push(records[i]);
        })
        : null;

    function hasPageClass(value) { return /(^|\s)page(\s|$)/.test(value || ''); }
    function sectionClass(value)
    {
        return /(^|\s)zund(-group)?(\s|$)/.test(value || '');
    }
    function isAreaID(value) { return value === 'pc-nav' || value === 'pc-footer' || value === 'doc-root'; }

    /* Every element of the canvas gets a stable layer identifier (not on a
     * canvas that is only exported: no one sees its layers). */
    function assignLayerIDs() {
        if (Zunds.exportOnly)
            return;
        var root = document.getElementById('doc-root');
        if (!layerWatcher || !root) {
            assignEveryLayerID();
            return;
        }
        var records = layerRecords.concat(layerWatcher.takeRecords());
        layerRecords = [];
        var everything = layerRoot !== root;
        if (everything) {
            layerWatcher.disconnect();
            layerWatcher.observe(root, { subtree: true, childList: true, attributes: true, attributeOldValue: true,
                                         attributeFilter: ['data-zundsapp-layer-id', 'class', 'id'] });
            layerRoot = root;
            watchTree(root);
        }
        var fresh = [];
        for (var i = 0; i < records.length && !everything; ++i) {
            var record = records[i];
            if (record.type === 'childList') {
                for (var k = 0; k < record.addedNodes.length; ++k)
                    if (record.addedNodes[k].nodeType === 1)
                        fresh.push(record.addedNodes[k]);
            } else if (record.attributeName === 'data-zundsapp-layer-id') {
                fresh.push(record.target);
            } else if (record.attributeName === 'class') {
                everything = hasPageClass(record.oldValue) !== hasPageClass(record.target.getAttribute('class'));
            } else {
                everything = isAreaID(record.oldValue) || isAreaID(record.target.getAttribute('id'));
            }
        }
        if (everything) {
            assignEveryLayerID();
        } else {
            fresh = fresh.filter(function (node) { return node.isConnected && root.contains(node); });
            fresh.forEach(function (node) {
                if (node.hasAttribute('data-zundsapp-layer-id'))
                    countPastLayerID(node);
                $(node).find('[data-zundsapp-layer-id]').each(function () { countPastLayerID(this); });
            });
            fresh.forEach(function (node) {
                [node].concat($(node).find('*').toArray()).forEach(function (element) {
                    if (!element.hasAttribute('data-zundsapp-layer-id') && inLayerArea(element))
                        element.setAttribute('data-zundsapp-layer-id', 'l' + nextLayerID++);
                });
            });
        }
        // The identifiers just given are no news to the next pass.
        layerWatcher.takeRecords();
    }

    /* What the tree shows changed since it last heard: a second watcher
     * keeps the changes of structure and of the attributes rows show, so an
     * edit that only changed ids or classes updates those rows instead of
     * refilling the tree. The tree hears nothing of text being typed. */
    var treeRoot = null;
    var treeRecords = [];
    var treeWatcher = typeof MutationObserver === 'function' ? new MutationObserver(function(records) {
        for (var i = 0; i < records.length; ++i)
            treeRecords.push(records[i]);
    })
                                                             : null;
    function watchTree(root)
    {
        if (!treeWatcher)
            return;
        treeWatcher.disconnect();
        treeWatcher.observe(root, {
            subtree : true,
            childList : true,
            attributes : true,
            attributeOldValue : true,
            attributeFilter : [
                'class', 'id', 'data-hidden', 'data-locked', 'data-exclude', 'data-layer-color',
                'data-layer-name'
            ]
        });
        treeRoot = root;
        treeRecords = [];
    }
    /* The tree is up to date: what was seen so far is no news. */
    function treeHeard()
    {
        if (treeWatcher)
            treeWatcher.takeRecords();
        treeRecords = [];
    }
    /* The rows whose id or class list changed, each {element, type}; null
     * when anything else the tree shows changed (or may have). */
    function attributeChanges()
    {
        var root = document.getElementById('doc-root');
        if (!treeWatcher || treeRoot !== root)
            return null;
        var records = treeRecords.concat(treeWatcher.takeRecords());
        treeRecords = [];
        var changes = [];
        for (var i = 0; i < records.length; ++i) {
            var record = records[i];
            if (record.type !== 'attributes' ||
                (record.attributeName !== 'class' && record.attributeName !== 'id'))
                return null;
            var element = record.target;
            var now = element.getAttribute(record.attributeName);
            if (!element.isConnected || !root.contains(element))
                continue;
            if (record.attributeName === 'class' && sectionClass(record.oldValue) !== sectionClass(now))
                return null; // a section or a section group came or went
            if (!$(element).closest('.zund').length) {
                // The root, a page or an area: a page or an area that came or
                // went changes the rows; the shown page changes with a fill
                // of its own.
                if (record.attributeName === 'id' ? isAreaID(record.oldValue) || isAreaID(now)
                                                  : hasPageClass(record.oldValue) !== hasPageClass(now))
                    return null;
                continue;
            }
            if (!$(element).closest('#pc-nav, #pc-footer, #doc-root .page.active-page').length)
                continue; // a page the tree does not show
            var type = record.attributeName;
            if (!changes.some(function(c) { return c.element === element && c.type === type; }))
                changes.push({element : element, type : type});
        }
        return changes;
    }

    function typeOf(element) {
        var $el = $(element);
        var tag = element.tagName.toLowerCase();
        if ($el.hasClass('zund'))
            return 'Zund';
        if ($el.hasClass('carousel'))
            return 'Carousel';
        if ($el.hasClass('card'))
            return 'Card';
        if ($el.hasClass('card-header'))
            return 'Card Header';
        if ($el.hasClass('card-body'))
            return 'Card Body';
        if ($el.hasClass('card-footer'))
            return 'Card Footer';
        if ($el.hasClass('row'))
            return 'Row';
        if (/(^| )col(-[a-z0-9-]+)?( |$)/.test(element.getAttribute('class') || ''))
            return 'Column';
        if ($el.hasClass('navbar'))
            return 'Nav Bar';
        if (tag === 'a')
            return $el.hasClass('btn') ? 'Button' : 'Link';
        if (tag === 'ul' || tag === 'ol')
            return 'List';
        if (tag === 'img')
            return 'Image';
        if (tag === 'span')
            return 'Span';
        if (tag === 'br')
            return 'Line Break';
        if (tag === 'b' || tag === 'strong')
            return 'Bold Wrapper';
        if (tag === 'i' || tag === 'em')
            return 'Italic Wrapper';
        if (tag === 'hr')
            return 'Divider';
        if (/^(h[1-6]|p|label|button|input|textarea|select|form)$/.test(tag))
            return tag;
        return $el.hasClass('container') || $el.hasClass('container-fluid') ? 'Container' : tag;
    }

    function describe(element, zundID, isGlobal, index, lastChild, parentStored) {
        var $el = $(element);
        var isZund = $el.hasClass('zund');
        var id = layerID(element);
        var kids = layerChildren(element);
        var group = isZund ? $el.parent('.zund-group') : $();
        var layer = {
            type: typeOf(element),
            tag: isZund ? 'Zund' : element.tagName.toLowerCase(),
            zundID: isZund ? id : zundID,
            feskID: element.id || '',
            elementID: id,
            customClasses: (element.getAttribute('class') || '').trim(),
            isGlobal: flag(isGlobal),
            parentStored: flag(parentStored),
            childIndex: String(index),
            isLocked: flag($el.attr('data-locked') === '1'),
            isHidden: flag($el.attr('data-hidden') === '1'),
            isExcluded: flag($el.attr('data-exclude') === '1'),
            inZundGroup: flag(group.length > 0),
            layerColor: $el.attr('data-layer-color') || '',
            customLayerName: $el.attr('data-layer-name') || '',
            isLastChild: flag(lastChild),
            isContainer: flag(kids.length > 0),
            groupID: group.length ? layerID(group[0]) : '',
            children: []
        };
        var ownZund = isZund ? id : zundID;
        for (var i = 0; i < kids.length; ++i)
            layer.children.push(describe(kids[i], ownZund, isGlobal, i, i === kids.length - 1, true));
        return layer;
    }

    /* The sections of an area in page order; a section is the last child
     * when it ends its section group. */
    function sectionsOf(area, isGlobal, out) {
        $(area).children('.zund, .zund-group').each(function () {
            if (!$(this).hasClass('zund-group')) {
                out.push(JSON.stringify(describe(this, '', isGlobal, out.length, false, false)));
                return;
            }
            var members = $(this).children('.zund').toArray();
            for (var i = 0; i < members.length; ++i)
                out.push(JSON.stringify(describe(members[i], '', isGlobal, i, i === members.length - 1, false)));
        });
    }

    /* The locator of an element: its section and its positions inside it,
     * innermost first. */
    function locatorOf(element) {
        var $el = $(element);
        if ($el.hasClass('zund-group')) {
            var first = $el.children('.zund')[0];
            return first ? { zundID: layerID(first), inGroup: '0', isGroup: '1' } : null;
        }
        var zund = $el.closest('#doc-root .zund');
        if (!zund.length)
            return null;
        var locator = { zundID: layerID(zund[0]), inGroup: flag(zund.parent('.zund-group').length > 0) };
        var positions = [];
        for (var node = element; node && node !== zund[0]; node = node.parentElement)
            positions.push($(node).index());
        if (positions.length)
            locator.index = positions.join(',');
        return locator;
    }

    function selected() { return global.TIO && global.TIO.length ? global.TIO[0] : null; }

    /* Edits ask for a fresh tree; the asks of one task become one fill at
     * its end, so an edit's own step is not held up by describing every
     * layer of the page (often twice). */
    var pendingFill = null;
    function fillSoon() {
        // New elements get their identifiers at once: the edit's undo step
        // keeps them.
        assignLayerIDs();
        if (pendingFill === null)
            pendingFill = setTimeout(function () {
                pendingFill = null;
                postTreeChanges();
            }, 0);
    }

    /* The end of an edit: rows whose id or class changed are told so, one
     * message each (the last with the page's shape); anything else fills the
     * tree again. */
    function postTreeChanges()
    {
        var changes = attributeChanges();
        if (!changes) {
            global.populateLayerTree();
            return;
        }
        for (var i = 0; i < changes.length; ++i) {
            var element = changes[i].element;
            var locator = locatorOf(element);
            if (!locator) {
                global.populateLayerTree();
                return;
            }
            var type = changes[i].type;
            tell('updateLayerAttrBlind', {
                treeIndex : [ locator ],
                type : type,
                name : typeOf(element),
                value : type === 'id' ? (element.id || '') : (element.getAttribute('class') || '').trim()
            },
                 i < changes.length - 1);
        }
    }

    function areas() { return [$('#pc-nav'), $('#doc-root .page.active-page'), $('#pc-footer')]; }

    /* The top-level rows of the tree: sections, and section groups that
     * hold at least one section. */
    function topRows() {
        var rows = [];
        areas().forEach(function (area) {
            area.children('.zund, .zund-group').each(function () {
                if (!$(this).hasClass('zund-group') || $(this).children('.zund').length)
                    rows.push(this);
            });
        });
        return rows;
    }

    /* The row of an element in the tree, as positions from the top level
     * down; null when the tree does not show it. */
    function treePathOf(element) {
        var zund = $(element).closest('.zund')[0];
        if (!zund)
            return null;
        var group = $(zund).parent('.zund-group')[0];
        var row = topRows().indexOf(group || zund);
        if (row < 0)
            return null;
        var path = [row];
        if (group)
            path.push($(group).children('.zund').index(zund));
        var inner = [];
        for (var node = element; node !== zund; node = node.parentElement)
            inner.unshift($(node).index());
        return path.concat(inner);
    }

    /* The description of one element where it stands (as a full
     * description of the page would give it). */
    function describeInPlace(element) {
        var $el = $(element);
        var isGlobal = $el.closest('#pc-nav, #pc-footer').length > 0;
        if ($el.hasClass('zund')) {
            var group = $el.parent('.zund-group');
            if (group.length) {
                var members = group.children('.zund');
                var i = members.index(element);
                return describe(element, '', isGlobal, i, i === members.length - 1, false);
            }
            var before = 0;
            var rows = topRows();
            for (var r = 0; r < rows.length && rows[r] !== element; ++r)
                before += $(rows[r]).hasClass('zund-group') ? $(rows[r]).children('.zund').length : 1;
            return describe(element, '', isGlobal, before, false, false);
        }
        var zund = $el.closest('.zund')[0];
        var siblings = $el.parent().children();
        var index = siblings.index(element);
        return describe(element, zund ? layerID(zund) : '', isGlobal, index, index === siblings.length - 1, true);
    }

    /* The tree's shape ("id(child child) id"), the text the native side
     * hashes the same way to tell whether both still agree. */
    function shapeOf(element) {
        var kids = layerChildren(element).map(shapeOf);
        return layerID(element) + (kids.length ? '(' + kids.join(' ') + ')' : '');
    }

    function signature() {
        var shape = topRows().map(function (row) {
            if (!$(row).hasClass('zund-group'))
                return shapeOf(row);
            return layerID(row) + '(' + $(row).children('.zund').toArray().map(shapeOf).join(' ') + ')';
        }).join(' ');
        var hash = 0x811c9dc5;
        for (var i = 0; i < shape.length; ++i) {
            hash ^= shape.charCodeAt(i);
            hash = Math.imul(hash, 0x01000193) >>> 0;
        }
        return hash >>> 0;
    }

    /* An edit that tells the tree its own change: the full description the
     * end of the edit would post is left out (the native side asks for one
     * when the shapes disagree). Only for the rest of that task: the next
     * edit may come before any timer of this one runs (a busy page), and
     * its change is its own. */
    var told = false;
    function tell(name, body, unsigned) {
        assignLayerIDs();
        // The tree takes this change as told; a fill asked for earlier in
        // the task is not needed (a tree that disagrees asks for one itself).
        if (pendingFill !== null) {
            clearTimeout(pendingFill);
            pendingFill = null;
        }
        // Of several messages for one change only the last carries the
        // page's shape: the tree reaches it once all of them are applied.
        if (!unsigned)
            body.signature = signature();
        Zunds.post(name, JSON.stringify(body));
        treeHeard();
        told = true;
        Promise.resolve().then(function () { told = false; });
    }

    function structureChanged() {
        if (!told)
            fillSoon();
    }

    Zunds.layers = {
        assignLayerIDs : assignLayerIDs,
        describe : describe,
        locatorOf : locatorOf,
        treePathOf : treePathOf,
        signature : signature,
        post : structureChanged,
        /* Copies just inserted after their originals. */
        duplicated : function(copies) { tellInserted(copies); },
        /* New elements just put in place (a select's option, a text item,
         * a slide): their rows go in where they stand. */
        inserted : function(elements) { tellInserted(elements); },
        /* New sections just put into the page or a global area: each gets
         * its top-level row. Sections that do not stand on their own row
         * (inside a section group, on a page not shown) ask for a fill. */
        sectionsAdded : function(sections) {
            assignLayerIDs();
            var list = inPageOrder(sections);
            // The row's title shows the section's id: it is given now.
            list.forEach(function(section) { Zunds.sectionID(section); });
            var rows = topRows();
            var bodies = [];
            for (var i = 0; i < list.length; ++i) {
                var row = rows.indexOf(list[i]);
                if (row < 0) {
                    if ($(list[i]).closest('#pc-nav, #pc-footer, #doc-root .page.active-page').length) {
                        structureChanged();
                        return;
                    }
                    continue; // another page: the tree does not show it
                }
                var body = describeInPlace(list[i]);
                body.index = row;
                bodies.push(body);
            }
            // Rows in page order: each goes in at its final place.
            for (var k = 0; k < bodies.length; ++k)
                tell('addZundLayer', bodies[k], k < bodies.length - 1);
        },
        /* Removes elements and tells the tree which rows went (the later
         * rows first, so the paths still name their rows). */
        removed : function(elements, remove) {
            assignLayerIDs();
            var list = inPageOrder(elements).filter(function(
                e, i,
                all) { return !all.some(function(other) { return other !== e && other.contains(e); }); });
            var paths = list.map(treePathOf);
            remove();
            if (!paths.length || paths.some(function(p) { return !p; })) {
                structureChanged();
                return;
            }
            for (var i = paths.length - 1; i >= 0; --i)
                tell('deleteLayer', {path : paths[i]}, i > 0);
        },
        /* Runs a move of one element and tells the tree where it went. */
        moved : function(element, move) {
            var from = treePathOf(element);
            var done = move();
            var to = treePathOf(element);
            if (done === false)
                return false;
            if (from && to)
                tell('moveLayer', { from: from, to: to });
            return done;
        }
    };

    function inPageOrder(elements) {
        return Array.prototype.slice.call(elements).filter(function (e) {
            return e && document.body.contains(e);
        }).sort(function (a, b) {
            return a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1;
        });
    }

    /* Elements just inserted: each described where it stands, at its row. */
    function tellInserted(elements) {
        assignLayerIDs();
        var list = inPageOrder(elements);
        if (!list.length)
            return;
        var entries = [];
        for (var i = 0; i < list.length; ++i) {
            var path = treePathOf(list[i]);
            if (!path) {
                structureChanged();
                return;
            }
            entries.push({ path: path, layer: describeInPlace(list[i]) });
        }
        var first = list[0];
        tell('dupLayer', {
            type: $(first).hasClass('zund') ? 'zund' : typeOf(first),
            zundID: $(first).hasClass('zund') ? layerID(first) : '',
            copies: entries
        });
    }

    /* Posts the layers of the global areas and the active page. */
    global.populateLayerTree = function () {
        if (pendingFill !== null) {
            clearTimeout(pendingFill);
            pendingFill = null;
        }
        assignLayerIDs();
        treeHeard();
        var parts = [];
        sectionsOf($('#pc-nav'), true, parts);
        sectionsOf($('#doc-root .page.active-page'), false, parts);
        sectionsOf($('#pc-footer'), true, parts);
        Zunds.post('populateLayerTree', parts.join('/**/'));
        // A fill clears the tree's selection: the canvas's selection comes back.
        global.selectActiveLayerElement();
    };

    /* Tells the tree which row the canvas selected. */
    global.selectActiveLayerElement = function () {
        var element = selected();
        var locator = element ? locatorOf(element) : null;
        if (locator)
            Zunds.post('selectLayer', JSON.stringify(locator));
    };

    // Every selection on the canvas selects its row.
    var select = Zunds.selection.select;
    Zunds.selection.select = function (element) {
        select(element);
        global.selectActiveLayerElement();
    };

    // Every edit of the page may change its structure.
    Zunds.onAfterEdit(structureChanged);

    global.layerSelectScrollTo = function (container, target) {
        var element = target && target.jquery ? target[0] : target;
        if (element && element.scrollIntoView)
            element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    };

    /* Shift on an element or its row: the element joins the multiple
     * selection, or leaves it when it is in. The last one left is the
     * selection the inspector shows, and the tree adds or takes out just
     * that row. */
    global.setObjSelection = function (target) {
        var element = target && target.jquery ? target[0] : target;
        if (!element || element.nodeType !== 1 || !$(element).closest('#doc-root').length)
            return;
        if (!Zunds.multiSelection) {
            Zunds.selection.select(element);
            return;
        }
        var change = Zunds.multiSelection.toggle(element);
        if (change.last)
            select(change.last);
        else
            Zunds.selection.clear();
        var locator = locatorOf(element);
        if (locator)
            Zunds.post('adaptLayerSelection', JSON.stringify({ treeIndex: [locator], addSelection: change.added }));
    };

    /* The hover highlight of the element held in HTO. */
    global.HTO = $();
    global.AOHM = function () {
        $('#hover-object').remove();
        var element = global.HTO && global.HTO[0];
        if (!element || !document.body.contains(element))
            return;
        var r = element.getBoundingClientRect();
        $('<div id="hover-object" class="zunds-ui"></div>').css({
            top: (r.top + global.scrollY) + 'px',
            left: (r.left + global.scrollX) + 'px',
            width: r.width + 'px',
            height: r.height + 'px'
        }).appendTo(document.body);
    };

    function byLayerID(id) {
        if (!id)
            return null;
        return document.querySelector('#doc-root [data-zundsapp-layer-id="' + CSS.escape(String(id)) + '"]');
    }

    function elementsOf(ids) {
        var list = [];
        String(ids || '').split(',').forEach(function (id) {
            var element = byLayerID(id);
            if (element)
                list.push(element);
        });
        return list;
    }

    /* Moves the elements into the target at a child position (-1: as its
     * first children). Answers true when they moved. */
    global.moveElementsToNewPosition = function (ids, targetID, index) {
        var target = byLayerID(targetID);
        var moving = elementsOf(ids);
        if (!target || !moving.length)
            return false;
        for (var i = 0; i < moving.length; ++i)
            if (moving[i] === target || moving[i].contains(target))
                return false;
        var kids = Array.prototype.slice.call(target.children);
        var position = Number(index) < 0 ? 0 : Number(index);
        // The first child at or after the position that is not itself moving.
        var before = null;
        for (var k = position; k < kids.length && !before; ++k)
            if (moving.indexOf(kids[k]) < 0)
                before = kids[k];
        moving.forEach(function (element) { target.insertBefore(element, before); });
        Zunds.changed();
        global.AEOM();
        return true;
    };

    /* Moves sections (or section groups) before or after a reference section. */
    global.moveZundsToNewPosition = function (ids, referenceID, after) {
        var reference = byLayerID(referenceID);
        var moving = elementsOf(ids);
        if (!reference || !moving.length || moving.indexOf(reference) >= 0)
            return false;
        var anchor = after ? reference.nextSibling : reference;
        moving.forEach(function (element) { reference.parentNode.insertBefore(element, anchor); });
        Zunds.changed();
        global.AEOM();
        return true;
    };

    /* After a nudge: a section tells the tree whether it now lies in a
     * global area. */
    global.isZundGlobal = function () {
        var element = selected();
        if (!element || !$(element).is('.zund, .zund-group'))
            return;
        Zunds.post('setGlobalLayer', $(element).closest('#pc-nav, #pc-footer').length > 0);
    };

    /* The tree asks for a fresh description after a move. */
    global.checkForParentLayersPendingRefresh = function () { global.populateLayerTree(); };

    /* A carousel whose items were reordered shows one active item again. */
    global.resetCarouselAfterOrdering = function (position) {
        $('#doc-root .carousel').each(function () {
            var items = $(this).find('.carousel-item');
            if (!items.length || items.filter('.active').length === 1)
                return;
            items.removeClass('active');
            items.eq(Math.min(Math.max(0, Number(position) || 0), items.length - 1)).addClass('active');
        });
    };

    function edited() {
        Zunds.changed();
        global.AEOM();
    }

    global.hideLayerOnDesignCanvas = function (target) {
        target.each(function () {
            if (this.getAttribute('data-hidden') === '1')
                this.removeAttribute('data-hidden');
            else
                this.setAttribute('data-hidden', '1');
        });
        Zunds.selection.refreshBox();
        edited();
    };

    global.assignLayerColor = function (name) {
        var element = selected();
        if (!element)
            return;
        if (!name || name === 'None')
            element.removeAttribute('data-layer-color');
        else
            element.setAttribute('data-layer-color', String(name));
        edited();
    };

    global.setLayerCustomName = function (target, name) {
        target.each(function () {
            if (name)
                this.setAttribute('data-layer-name', String(name));
            else
                this.removeAttribute('data-layer-name');
        });
        edited();
    };
})(window);
