/* The icon font manager's page: one tab per icon-font set, its icons in a
 * grid; a click posts "select" with the icon's classes and keywords. The
 * native side builds the tab fragments with every value escaped; they are
 * parsed in an inert document and only the expected elements are kept. */
(function (global) {
    'use strict';

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    }

    /* The first element of `html`, parsed where nothing runs, without
     * scripts or handlers. */
    function inertElement(html) {
        var doc = new DOMParser().parseFromString('<body>' + String(html || '') + '</body>', 'text/html');
        doc.querySelectorAll('script, style, iframe, object, embed, link, meta').forEach(function (e) { e.remove(); });
        doc.querySelectorAll('*').forEach(function (e) {
            Array.prototype.slice.call(e.attributes).forEach(function (a) {
                if (/^on/i.test(a.name) || /^\s*javascript:/i.test(a.value))
                    e.removeAttribute(a.name);
            });
        });
        var first = doc.body.firstElementChild;
        return first ? document.adoptNode(first) : null;
    }

    function activate(link) {
        var id = (link.getAttribute('href') || '').replace(/^#/, '');
        document.querySelectorAll('#icon-set-tabs li').forEach(function (li) { li.classList.remove('active'); });
        link.parentNode.classList.add('active');
        document.querySelectorAll('.tab-pane').forEach(function (pane) {
            pane.classList.toggle('active', pane.id === id);
        });
        post('selectSet', id);
    }

    global.addNewIconItem = function (headerHTML) {
        var item = inertElement(headerHTML);
        if (!item || item.tagName.toLowerCase() !== 'li')
            return;
        var link = item.querySelector('a');
        if (link)
            link.addEventListener('click', function (event) {
                event.preventDefault();
                activate(link);
            });
        document.getElementById('icon-set-tabs').appendChild(item);
    };

    global.addNewIconSetTab = function (paneHTML) {
        var pane = inertElement(paneHTML);
        if (!pane || !pane.classList.contains('tab-pane'))
            return;
        pane.querySelectorAll('.icon-tab').forEach(function (tile) {
            tile.addEventListener('click', function () {
                document.querySelectorAll('.icon-tab.active').forEach(function (t) { t.classList.remove('active'); });
                tile.classList.add('active');
                var glyph = tile.querySelector('icon');
                post('select', JSON.stringify({ classes: glyph ? glyph.getAttribute('class') || '' : '',
                                                keywords: tile.getAttribute('data-keywords') || '' }));
            });
        });
        document.getElementById('icon-set-panes').appendChild(pane);
    };

    global.addIconStyleSheet = function (href) {
        var address = String(href || '');
        if (!/^zunds:\/\/local\/icons\//.test(address))
            return;
        var link = document.createElement('link');
        link.rel = 'stylesheet';
        link.href = address;
        document.head.appendChild(link);
    };

    global.setActiveTab = function () {
        if (document.querySelector('#icon-set-tabs li.active'))
            return;
        var first = document.querySelector('#icon-set-tabs a');
        if (first)
            activate(first);
    };

    global.setActiveIcon = function (classes) {
        var wanted = String(classes || '').split(/\s+/).filter(Boolean).sort().join(' ');
        document.querySelectorAll('.icon-tab').forEach(function (tile) {
            var glyph = tile.querySelector('icon');
            var own = glyph ? (glyph.getAttribute('class') || '').split(/\s+/).filter(Boolean).sort().join(' ') : '';
            tile.classList.toggle('active', wanted !== '' && own === wanted);
        });
    };

    global.filterIcons = function (text) {
        var needle = String(text || '').toLowerCase();
        document.querySelectorAll('.icon-tab').forEach(function (tile) {
            var glyph = tile.querySelector('icon');
            var hay = ((tile.getAttribute('data-keywords') || '') + ' ' +
                       (glyph ? glyph.getAttribute('class') || '' : '')).toLowerCase();
            tile.classList.toggle('filtered', needle !== '' && hay.indexOf(needle) < 0);
        });
    };

    global.setIconManagerTheme = function (theme) {
        document.body.classList.remove('light', 'dark');
        document.body.classList.add(theme === 'dark' ? 'dark' : 'light');
    };
})(window);
