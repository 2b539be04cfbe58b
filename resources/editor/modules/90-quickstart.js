/* The quick start's changes on the canvas: the site name wherever a page
 * shows it, and the company logo in navigation bars and logo images. Every
 * page of the project is in the canvas, so each change reaches all of them. */
(function (global) {
    'use strict';

    var $ = global.jQuery;

    function logoImages() {
        return $('#doc-root .navbar-brand img, #doc-root img[data-image-type="logo"]');
    }

    function afterEdit() {
        if (typeof global.AEOM === 'function')
            global.AEOM();
    }

    /* Every element bound to the text feed `feed` shows `text` (as text,
     * never as markup). */
    global.updateTextDataFeedAll = function (feed, text) {
        $('#doc-root [text-data-feed]').filter(function () {
            return this.getAttribute('text-data-feed') === String(feed);
        }).text(String(text));
        afterEdit();
    };

    /* The logo pictures show `path`; `large` marks a picture that needs the
     * larger logo size (vector logos and pictures over 50 pixels). */
    global.updateCompanyIcon = function (path, large) {
        logoImages().attr('src', String(path)).toggleClass('zunds-logo-large', !!Number(large));
        afterEdit();
    };

    /* The logo pictures that show the current logo (under either spelling of
     * its path) go back to the program's own logo. */
    global.resetLogoToDefault = function (defaultPath, currentPath, escapedCurrentPath) {
        logoImages().filter(function () {
            var src = this.getAttribute('src');
            return src === String(currentPath) || src === String(escapedCurrentPath);
        }).attr('src', String(defaultPath)).removeClass('zunds-logo-large');
        afterEdit();
    };
})(window);
