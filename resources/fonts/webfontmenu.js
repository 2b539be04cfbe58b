/* The web font menu's list: Helvetica, Sans Serif and the local web fonts
 * (appended by the native side), the project's kit fonts and the installed
 * Google fonts (built here from plain values, as text and attributes only),
 * with search, four filter modes and likes. */
(function (global) {
    'use strict';

    var filterMode = '';
    var searchText = '';

    function post(name, body) {
        var handlers = global.webkit && global.webkit.messageHandlers;
        if (handlers && handlers[name])
            handlers[name].postMessage(body);
    }

    function likeButton() {
        var like = document.createElement('div');
        like.className = 'like-btn';
        like.textContent = '\u2665';
        return like;
    }

    /* One list item from plain values: nothing here is read as markup. */
    function addItem(label, family, selectName, weight, classes) {
        var item = document.createElement('li');
        item.setAttribute('data-name', label);
        item.setAttribute('data-family', family);
        item.setAttribute('data-select-name', selectName);
        item.setAttribute('title', label);
        item.className = classes;
        item.style.fontFamily = '"' + family.replace(/["\\]/g, '') + '"';
        if (weight)
            item.style.fontWeight = weight;
        item.appendChild(document.createTextNode(label));
        item.appendChild(likeButton());
        document.getElementById('webFontList').appendChild(item);
        return item;
    }

    function visibleItems() {
        return $('#webFontList li').filter(function () {
            return $(this).css('display') !== 'none';
        });
    }

    function applyFilters() {
        $('#webFontList li').each(function () {
            var $item = $(this);
            var show = true;
            if (filterMode === 'hosted-fonts-only')
                show = $item.hasClass('hosted');
            else if (filterMode === 'local-fonts-only')
                show = $item.hasClass('local');
            else if (filterMode === 'liked-fonts-only')
                show = $item.hasClass('liked');
            if (show && searchText)
                show = String($item.attr('data-name') || '').toLowerCase().indexOf(searchText) >= 0;
            $item.toggleClass('filtered-out', !show);
        });
        var visible = visibleItems();
        $('.no-match-label').prop('hidden', visible.length > 0);
        if (visible.length && !visible.filter('.selected').length) {
            $('#webFontList li.selected').removeClass('selected');
            visible.first().addClass('selected');
        }
        post('resizeWindow', String(visible.length));
    }

    /* Fills the list: `installed` is the installed Google entries joined by
     * "/,/"; `useGoogle` is the project's flag (0 hides Google fonts). */
    global.loadWebFonts = function (installed, current, useGoogle, kit, hasKit) {
        String(installed || '').split('/,/').forEach(function (entry) {
            if (!entry)
                return;
            var parts = entry.split(':');
            var family = parts[0].replace(/\+/g, ' ').replace(/%20/g, ' ');
            var weight = parts.length > 1 ? parts[1].replace('italic', '') : '';
            var label = weight && weight !== '400' ? family + ' - ' + weight : family;
            var select = weight && weight !== '400' ? family + ':' + weight : family;
            addItem(label, family, select, weight, 'hosted google');
        });
        global.hideGoogleFonts(useGoogle);
        global.setCurrentActiveFont(current);
        applyFilters();
        post('setLikedFonts', '1');
    };

    global.addHostedFontMenuItem = function (family, weight, style, source) {
        var w = String(weight || '400');
        var label = w !== '400' ? family + ' - ' + w : family;
        var item = addItem(label, String(family), w !== '400' ? family + ':' + w : String(family), w,
                           'hosted ' + String(source || 'typekit'));
        if (style && style !== 'normal')
            item.style.fontStyle = style;
    };

    /* The hosted fonts' style sheet, read from the program's own cache. */
    global.setHostedFontSheet = function (css) {
        document.getElementById('hosted-font-sheet').textContent = String(css || '');
    };

    global.toggleHostedFonts = function (online) {
        $('#webFontList li.hosted').toggleClass('offline-hidden', !online);
        applyFilters();
    };

    global.hideGoogleFonts = function (useGoogle) {
        $('#webFontList li.google').toggleClass('google-hidden', Number(useGoogle) === 0);
    };

    global.setFilterMode = function (mode) {
        filterMode = String(mode || '');
        applyFilters();
    };

    global.filterFonts = function (text) {
        searchText = String(text || '').toLowerCase();
        applyFilters();
    };

    global.resetSearchFilter = function () {
        searchText = '';
        applyFilters();
    };

    global.setCurrentActiveFont = function (name) {
        var wanted = String(name || '').replace(/"/g, '');
        $('#webFontList li.selected').removeClass('selected');
        $('#webFontList li').each(function () {
            if ($(this).attr('data-select-name') === wanted || $(this).attr('data-family') === wanted) {
                $(this).addClass('selected');
                this.scrollIntoView({ block: 'nearest' });
                return false;
            }
            return true;
        });
    };

    $(document).on('click', '#webFontList li', function (event) {
        var $item = $(this);
        if ($(event.target).hasClass('like-btn')) {
            var liked = !$item.hasClass('liked');
            $item.toggleClass('liked', liked);
            post('like', JSON.stringify({ name: $item.attr('data-select-name'), liked: liked }));
            if (filterMode === 'liked-fonts-only')
                applyFilters();
            return;
        }
        post('selectFont', String($item.attr('data-select-name')));
    });

    $(document).on('keydown', function (event) {
        var visible = visibleItems();
        var index = visible.index(visible.filter('.selected'));
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            var next = event.key === 'ArrowDown' ? Math.min(index + 1, visible.length - 1) : Math.max(index - 1, 0);
            visible.removeClass('selected');
            if (visible[next]) {
                $(visible[next]).addClass('selected');
                visible[next].scrollIntoView({ block: 'nearest' });
            }
            event.preventDefault();
        } else if (event.key === 'Enter') {
            visible.filter('.selected').click();
        } else if (event.key.length === 1) {
            post('selectSearchField', event.key);
        }
    });

    $(function () {
        post('loadFont', 'load');
    });
})(window);
