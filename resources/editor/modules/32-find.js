/* Find and replace on the canvas: matches are ranges over the text of the
 * shown page and global areas; their highlights are boxes drawn outside
 * #doc-root, so the stored markup never carries them. A "<br>" in the query
 * stands for a line break. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var matches = [];
    var current = -1;
    var lastQuery = null;

    function areas() {
        return $('#pc-nav, #doc-root .page.active-page, #pc-footer').toArray();
    }

    /* The text of the areas with a map from each character back to its node. */
    function textMap() {
        var text = '';
        var spots = [];
        areas().forEach(function (area) {
            var walker = document.createTreeWalker(area, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
            for (var node = walker.nextNode(); node; node = walker.nextNode()) {
                if (node.nodeType === Node.ELEMENT_NODE) {
                    if (node.tagName === 'BR') {
                        text += '\n';
                        spots.push({ node: node, offset: -1 });
                    }
                    continue;
                }
                for (var i = 0; i < node.data.length; ++i)
                    spots.push({ node: node, offset: i });
                text += node.data;
            }
            text += '\u0000'; // no match runs from one area into the next
            spots.push(null);
        });
        return { text: text, spots: spots };
    }

    function rangeOf(spots, start, end) {
        var first = spots[start], last = spots[end - 1];
        if (!first || !last)
            return null;
        var range = document.createRange();
        if (first.offset < 0)
            range.setStartBefore(first.node);
        else
            range.setStart(first.node, first.offset);
        if (last.offset < 0)
            range.setEndAfter(last.node);
        else
            range.setEnd(last.node, last.offset + 1);
        return range;
    }

    function clearBoxes() { $('#zunds-find-layer').remove(); }

    function drawBoxes() {
        clearBoxes();
        if (!matches.length)
            return;
        var layer = $('<div id="zunds-find-layer" class="zunds-ui"></div>').appendTo(document.body);
        matches.forEach(function (range, index) {
            var rects = range.getClientRects();
            for (var i = 0; i < rects.length; ++i) {
                $('<div class="zunds-find-hit"></div>').toggleClass('current', index === current).css({
                    top: (rects[i].top + global.scrollY) + 'px',
                    left: (rects[i].left + global.scrollX) + 'px',
                    width: rects[i].width + 'px',
                    height: rects[i].height + 'px'
                }).appendTo(layer);
            }
        });
    }

    function search(query, caseSensitive) {
        matches = [];
        current = -1;
        var needle = String(query).replace(/<br\s*\/?>/gi, '\n');
        if (!needle)
            return;
        var map = textMap();
        var haystack = caseSensitive ? map.text : map.text.toLowerCase();
        if (!caseSensitive)
            needle = needle.toLowerCase();
        for (var at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.length)) {
            var range = rangeOf(map.spots, at, at + needle.length);
            if (range)
                matches.push(range);
        }
        if (matches.length)
            current = 0;
    }

    function report() {
        Zunds.post('matchCount', matches.length);
        drawBoxes();
    }

    global.findMatches = function (query, caseSensitive, replaceMode) {
        lastQuery = { text: query, caseSensitive: !!caseSensitive };
        search(query, !!caseSensitive);
        report();
        if (matches.length)
            global.navigateMatches(-1);
    };

    /* 1 moves to the next match, 0 to the previous; -1 shows the current. */
    global.navigateMatches = function (direction) {
        if (!matches.length)
            return;
        if (direction === 1)
            current = (current + 1) % matches.length;
        else if (direction === 0)
            current = (current - 1 + matches.length) % matches.length;
        drawBoxes();
        var node = matches[current].startContainer;
        var element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        if (element && element.scrollIntoView)
            element.scrollIntoView({ block: 'nearest' });
    };

    function insertText(range, text) {
        range.deleteContents();
        var parts = String(text).split(/<br\s*\/?>/i);
        var fragment = document.createDocumentFragment();
        parts.forEach(function (part, index) {
            if (index > 0)
                fragment.appendChild(document.createElement('br'));
            if (part)
                fragment.appendChild(document.createTextNode(part));
        });
        range.insertNode(fragment);
    }

    /* Replaces the current match (mode 0) or all of them, then searches again. */
    global.replaceMatches = function (text, replaceMode) {
        if (!matches.length || !lastQuery)
            return;
        // Typing still held back is its own step, before the replacement's.
        if (Zunds.undo)
            Zunds.undo.flush();
        var targets = replaceMode ? matches.slice() : [matches[current]];
        // From the last to the first, so earlier ranges stay where they are.
        for (var i = targets.length - 1; i >= 0; --i)
            insertText(targets[i], text);
        document.getElementById('doc-root').normalize();
        Zunds.changed();
        global.AEOM(replaceMode ? 'Replace All' : 'Replace');
        search(lastQuery.text, lastQuery.caseSensitive);
        report();
    };

    global.resetMatches = function () {
        matches = [];
        current = -1;
        clearBoxes();
    };

    global.getInitialReplaceSearchValue = function () {
        // Without selected text the window keeps the text it had.
        var selection = global.getSelection ? String(global.getSelection()) : '';
        if (selection)
            Zunds.post('setFindText', selection);
    };

    $(global).on('resize', function () { if (matches.length) drawBoxes(); });
})(window);
