/* Undo snapshots. The page keeps the markup of its areas as they were after
 * the last step; every edit ends with AEOM(title) and that compares the
 * areas now with those: a change of the top global area, the shown page or
 * the bottom global area is posted as "UndoState", a change anywhere else
 * in the document as "globalUndoState". "UndoState" goes as the changes to
 * the areas the native side already holds; the canvas view puts the seven
 * parts back together from them. Changes reported only
 * through Zunds.changed() become a step at the end of the task; typing
 * becomes one "Typing" step after a pause or when the text loses focus.
 *
 * Modules never post undo states themselves: they call AEOM() (with a title
 * where they have one) after each change.
 *
 * The native side applies a step with setUndoPageArea / setUndoArea (one
 * inert insert path: markup is parsed in a template, so nothing in it runs
 * while it is parsed), then setDocStateAfterUndo(). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var SEPARATOR = '/**00**0,0**00**/';
    var TYPING_PAUSE = 800;
    var base = null;
    var pendingTitle = '';
    var deferred = null;
    var typingTimer = null;

    function byId(id) { return document.getElementById(id); }

    function inner(element) { return element ? element.innerHTML : ''; }

    function outerOpen(node) {
        if (node.nodeType !== 1)
            return node.nodeValue || '';
        return node.cloneNode(false).outerHTML;
    }

    function closeTagOf(element) { return '</' + element.tagName.toLowerCase() + '>'; }

    /* One child of the document root as the root's innerHTML writes it. */
    function serialized(node) {
        if (node.nodeType === 1)
            return node.outerHTML;
        if (node.nodeType === 8)
            return '<!--' + node.nodeValue + '-->';
        if (node.nodeType !== 3)
            return '';
        var holder = document.createElement('div');
        holder.appendChild(node.cloneNode(false));
        return holder.innerHTML;
    }

    /* What was read of each child of the document root since it last
     * changed: the inner markup of an area, the markup of anything else. A
     * mutation observer forgets a child as soon as anything in it changes,
     * so a snapshot reads only what changed since the last one. */
    var innerRead = new WeakMap();
    var outerRead = new WeakMap();
    var watchedRoot = null;
    var watcher = typeof MutationObserver === 'function' ? new MutationObserver(forgetChanged) : null;

    function forget(node) {
        innerRead.delete(node);
        outerRead.delete(node);
    }

    function forgetChanged(records) {
        for (var i = 0; i < records.length; ++i) {
            var record = records[i];
            // Children put in or taken out may have changed while away.
            var lists = [record.addedNodes, record.removedNodes];
            for (var l = 0; l < 2; ++l)
                for (var k = 0; k < lists[l].length; ++k)
                    forget(lists[l][k]);
            for (var node = record.target; node && node !== watchedRoot; node = node.parentNode)
                forget(node);
        }
    }

    function watch(root) {
        if (!watcher)
            return;
        if (watchedRoot !== root) {
            watcher.disconnect();
            innerRead = new WeakMap();
            outerRead = new WeakMap();
            watcher.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
            watchedRoot = root;
        } else {
            forgetChanged(watcher.takeRecords());
        }
    }

    function readOnce(cache, node, read) {
        if (!watcher)
            return read(node);
        var text = cache.get(node);
        if (text === undefined) {
            text = read(node);
            cache.set(node, text);
        }
        return text;
    }

    /* An area's markup as its children written one after the other, each
     * read again only when it changed: an edit of one section reads that
     * section. Children other than elements, text and comments (which the
     * pieces cannot write) read the area whole. */
    function areaPieces(area) {
        var pieces = [];
        for (var n = area.firstChild; n; n = n.nextSibling) {
            if (n.nodeType !== 1 && n.nodeType !== 3 && n.nodeType !== 8)
                return inner(area);
            pieces.push(readOnce(outerRead, n, serialized));
        }
        return pieces.join('');
    }

    function areaInner(root, element) {
        if (!element)
            return '';
        return element.parentNode === root ? readOnce(innerRead, element, areaPieces) : inner(element);
    }

    /* The document as the three areas the page-markup steps restore (top,
     * shown page, bottom) and everything around them (the shell). The whole
     * document's markup is put together from these pieces only when a step
     * needs it. */
    function capture() {
        var root = byId('doc-root');
        // A canvas that is only exported is never edited: nothing to undo.
        if (!root || Zunds.exportOnly)
            return null;
        watch(root);
        var nav = byId('pc-nav');
        var footer = byId('pc-footer');
        var page = Zunds.activePageID ? byId('pc-' + Zunds.activePageID) : null;
        var state = {
            pageID: Zunds.activePageID,
            nav: areaInner(root, nav),
            page: areaInner(root, page),
            footer: areaInner(root, footer),
            pieces: []
        };
        var shell = [];
        for (var n = root.firstChild; n; n = n.nextSibling) {
            var area = n === nav ? 'nav' : (n === page ? 'page' : (n === footer ? 'footer' : ''));
            if (area) {
                var close = closeTagOf(n);
                var empty = outerOpen(n);
                state.pieces.push({ open: empty.slice(0, empty.length - close.length), area: area, close: close });
                shell.push(empty);
            } else {
                var piece = readOnce(outerRead, n, serialized);
                state.pieces.push(piece);
                shell.push(piece);
            }
        }
        state.shell = shell.join('\u0000');
        return state;
    }

    /* The document's markup (the root's innerHTML) of a snapshot. */
    function documentOf(state) {
        return state.pieces.map(function (piece) {
            return typeof piece === 'string' ? piece : piece.open + state[piece.area] + piece.close;
        }).join('');
    }

    function sameDocument(a, b) {
        return a.shell === b.shell && a.nav === b.nav && a.page === b.page && a.footer === b.footer;
    }

    /* --- posting a step as changes --- */

    var CHUNK = 4096;

    function samePrefix(a, b) {
        var n = Math.min(a.length, b.length);
        var i = 0;
        while (i + CHUNK <= n && a.substr(i, CHUNK) === b.substr(i, CHUNK))
            i += CHUNK;
        while (i < n && a.charCodeAt(i) === b.charCodeAt(i))
            ++i;
        return i;
    }

    function sameSuffix(a, b, limit) {
        var i = 0;
        while (i + CHUNK <= limit && a.substr(a.length - i - CHUNK, CHUNK) === b.substr(b.length - i - CHUNK, CHUNK))
            i += CHUNK;
        while (i < limit && a.charCodeAt(a.length - 1 - i) === b.charCodeAt(b.length - 1 - i))
            ++i;
        return i;
    }

    function isHighSurrogate(code) { return code >= 0xD800 && code <= 0xDBFF; }
    function isLowSurrogate(code) { return code >= 0xDC00 && code <= 0xDFFF; }

    /* `text` as [prefix, suffix, middle] of `base`; the cut never falls
     * inside a surrogate pair. */
    function changeOf(text, base) {
        if (text === base)
            return [base.length, 0, ''];
        var prefix = samePrefix(text, base);
        if (prefix > 0 && isHighSurrogate(text.charCodeAt(prefix - 1)))
            --prefix;
        var suffix = sameSuffix(text, base, Math.min(text.length, base.length) - prefix);
        if (suffix > 0 && isLowSurrogate(text.charCodeAt(text.length - suffix)))
            --suffix;
        return [prefix, suffix, text.slice(prefix, text.length - suffix)];
    }

    /* The native side keeps the areas after the last step it read (`sent`):
     * a step goes as changes to those, so its cost follows the edit, not the
     * size of the page. The first step of a page document builds on nothing. */
    var sent = null;
    var sentSeq = 0;

    function postPageStep(before, name, now) {
        var bases = sent || ['', '', ''];
        var parts = [changeOf(before.nav, bases[0]), changeOf(before.page, bases[1]),
                     changeOf(before.footer, bases[2]), changeOf(now.nav, before.nav),
                     changeOf(now.page, before.page), changeOf(now.footer, before.footer)];
        var seq = sentSeq + 1;
        Zunds.post('UndoState', { seq: seq, ref: sent ? sentSeq : 0, title: name, parts: parts });
        sent = [now.nav, now.page, now.footer];
        sentSeq = seq;
    }

    /* The page itself scrolls (the canvas root grows with its content). */
    function scroller() {
        return document.scrollingElement || document.documentElement;
    }

    function scrollTop() {
        var value = scroller().scrollTop;
        return isFinite(value) ? value : 0;
    }

    /* Compares the document with the last step and posts the difference;
     * answers whether it posted a step. */
    function takeStep(title) {
        clearTimeout(typingTimer);
        typingTimer = null;
        var now = capture();
        if (!now)
            return false;
        var before = base;
        base = now;
        if (!before || before.pageID !== now.pageID || sameDocument(before, now))
            return false;
        var name = String(title || pendingTitle || 'Edit');
        pendingTitle = '';
        var parts = [before.nav, before.page, before.footer, name, now.nav, now.page, now.footer];
        var joinable = parts.every(function (part) { return part.indexOf(SEPARATOR) < 0; });
        if (before.shell === now.shell && joinable) {
            postPageStep(before, name, now);
            return true;
        }
        // Another page changed (or the areas hold the separator's text, which
        // the joined form cannot carry): the whole document is one step.
        Zunds.post('globalUndoState', { action: name, before: documentOf(before), after: documentOf(now),
                                        scroll: scrollTop() });
        return true;
    }

    function editingText() {
        var active = document.activeElement;
        return !!(active && active.isContentEditable && $(active).closest('#doc-root').length);
    }

    Zunds.undo = {
        /* Names the next step (when AEOM is called without a title). */
        label: function (title) { pendingTitle = String(title || ''); },
        /* The document as it is now is the state the next step starts from. */
        resetBaseline: function () {
            clearTimeout(typingTimer);
            typingTimer = null;
            base = capture();
        },
        /* Posts a step for changes still waiting (typing) at once; answers
         * whether it posted one. */
        flush: function () {
            if (!typingTimer && !deferred)
                return false;
            clearTimeout(deferred);
            deferred = null;
            return takeStep(typingTimer ? 'Typing' : '');
        },
        /* The native side could not read a step: the next one goes whole. */
        forgetSent: function () {
            sent = null;
        },
        /* Typing and writer-mode edits: one step after a pause. */
        typed: function () {
            clearTimeout(typingTimer);
            typingTimer = setTimeout(function () { takeStep('Typing'); }, TYPING_PAUSE);
        }
    };

    Zunds.onAfterEdit(function (title) {
        clearTimeout(deferred);
        deferred = null;
        takeStep(title);
    });

    // A change reported without AEOM still becomes a step: at the end of the
    // task, unless AEOM took it meanwhile; while text is typed, after a pause.
    var reportChange = Zunds.changed;
    Zunds.changed = function () {
        reportChange();
        if (editingText() || typingTimer) {
            Zunds.undo.typed();
            return;
        }
        if (!deferred)
            deferred = setTimeout(function () {
                deferred = null;
                takeStep('');
            }, 0);
    };

    document.addEventListener('focusout', function (event) {
        if (typingTimer && event.target && event.target.isContentEditable)
            takeStep('Typing');
    }, true);

    /* 1 when a step held back was posted now, else 0. */
    global.flushUndoState = function () {
        return Zunds.undo.flush() ? 1 : 0;
    };

    /* --- applying a step --- */


    var undoAreas = ['pc-nav', 'pc-footer', 'doc-root'];

    global.setUndoArea = function (id, markup) {
        var element = undoAreas.indexOf(String(id)) >= 0 ? byId(String(id)) : null;
        if (element)
            Zunds.insertInert(markup, element);
    };

    /* A whole-document step puts the canvas back where it was scrolled. */
    global.setUndoScroll = function (value) {
        var top = Number(value);
        scroller().scrollTop = isFinite(top) ? top : 0;
    };

    global.setUndoPageArea = function (pageID, markup) {
        var element = byId('pc-' + String(pageID));
        if (element && $(element).hasClass('page'))
            Zunds.insertInert(markup, element);
    };

    /* After a step was applied: no stale selection, the shown page shown,
     * and the restored state is where the next step starts. */
    global.setDocStateAfterUndo = function () {
        if (Zunds.multiSelection)
            Zunds.multiSelection.clear();
        Zunds.selection.clear();
        var page = Zunds.activePageID ? byId('pc-' + Zunds.activePageID) : null;
        if (page && !page.classList.contains('active-page')) {
            $('#doc-root .page').removeClass('active-page');
            page.classList.add('active-page');
        }
        if (global.setCanvasZoneSizes)
            global.setCanvasZoneSizes();
        Zunds.undo.resetBaseline();
    };

    /* Custom components start again after their markup came back. */
    global.checkCustomFesksAfterUndo = function () {
        $(document).trigger('zunds:componentsRestored');
    };

    // Loading a project and showing another page start from what is there.
    var startState = global.setProjectStartState;
    global.setProjectStartState = function () {
        startState.apply(null, arguments);
        Zunds.undo.resetBaseline();
    };
    global.duplicatedProjectStartState = global.setProjectStartState;
    var showPage = Zunds.showPage;
    Zunds.showPage = function () {
        Zunds.undo.flush();
        showPage.apply(null, arguments);
        Zunds.undo.resetBaseline();
    };
})(window);
