/* The page in the off-screen snapshot view: the editor page with nothing to
 * edit, drawing one page (or one section) as the canvas draws it, with the
 * project's style sheets and web fonts, for thumbnails and screenshots. The
 * native side grabs the view once this page reports that the markup, its
 * fonts and its pictures are drawn. */
(function (global) {
    'use strict';

    var round = 0;

    function zone(id) {
        return Zunds.styleElement(id);
    }

    function twoFrames() {
        return new Promise(function (done) {
            requestAnimationFrame(function () { requestAnimationFrame(done); });
        });
    }

    /* Every picture settled, loaded or failed. */
    function picturesSettled(root) {
        var waits = [];
        Array.prototype.forEach.call(root.querySelectorAll('img'), function (img) {
            img.loading = 'eager';
            if (img.complete)
                return;
            waits.push(new Promise(function (done) {
                img.addEventListener('load', done, { once: true });
                img.addEventListener('error', done, { once: true });
            }));
        });
        return Promise.all(waits);
    }

    function mark() {
        var element = document.getElementById('zunds-snapshot-mark');
        if (!element) {
            element = document.createElement('div');
            element.id = 'zunds-snapshot-mark';
            document.body.appendChild(element);
        }
        return element;
    }

    function contentHeight(root) {
        var bottom = 0;
        Array.prototype.forEach.call(root.children, function (child) {
            bottom = Math.max(bottom, child.getBoundingClientRect().bottom + global.scrollY);
        });
        return Math.ceil(bottom);
    }

    /* `parts`: nav, page, footer (markup), backgrounds, swatches-vars,
     * swatch-classes, fesk-classes (style sheets). `token` comes back with
     * the "snapshotReady" answer, so a late answer is told from the next. */
    global.setUpScreenShot = function (parts, token) {
        var mine = ++round;
        var p = parts || {};
        var text = function (key) { return p[key] === undefined || p[key] === null ? '' : String(p[key]); };
        document.documentElement.classList.add('zunds-snapshot');
        document.body.classList.add('zunds-snapshot');
        zone('custom-backgrounds-live').textContent = text('backgrounds');
        zone('swatch-vars').textContent = text('swatches-vars');
        zone('sw-style').textContent = text('swatch-classes');
        zone('zunds-snapshot-fesk-classes').textContent = text('fesk-classes');
        var root = document.getElementById('doc-root');
        var nav = document.createElement('div');
        nav.id = 'pc-nav';
        var page = document.createElement('div');
        page.className = 'page active-page';
        page.id = 'pc-zunds-snapshot';
        var footer = document.createElement('div');
        footer.id = 'pc-footer';
        // Through the inert insert path: nothing of the markup runs.
        Zunds.insertInert('', root, 'replace');
        root.appendChild(nav);
        root.appendChild(page);
        root.appendChild(footer);
        Zunds.insertInert(text('nav'), nav, 'replace');
        Zunds.insertInert(text('page'), page, 'replace');
        Zunds.insertInert(text('footer'), footer, 'replace');
        global.scrollTo(0, 0);
        twoFrames()
            .then(function () { return Promise.all([document.fonts.ready, picturesSettled(root)]); })
            .then(function () {
                if (mine !== round)
                    return;
                // The corner pixel takes the capture's own colour, so the
                // native side can tell a frame of this capture from an older one.
                var n = parseInt(token, 10) || 0;
                mark().style.backgroundColor = 'rgb(' + (n & 255) + ',' + ((n >> 8) & 255) + ',' + (128 | ((n >> 16) & 127)) + ')';
                return twoFrames();
            })
            .then(function () {
                if (mine !== round)
                    return;
                Zunds.post('snapshotReady', { token: String(token), height: contentHeight(root) });
            });
        return true;
    };
})(window);
