/* Site themes on the canvas: the project's theme on the page root, a
 * section's own theme and framework theme. The themes' CSS arrives through
 * setStyleZoneText('zunds-themes', css). */
(function (global) {
    'use strict';

    var THEME_ID = /^[A-Za-z0-9][A-Za-z0-9._-]*$/;

    function themeValue(id) {
        var value = id === undefined || id === null ? '' : String(id);
        return value === 'none' || !THEME_ID.test(value) ? '' : value;
    }

    /* The project's theme: the page root carries it, as the exported body does.
     * The root's own attributes are not part of the stored markup. */
    global.setProjectTheme = function (id) {
        var root = document.getElementById('doc-root');
        if (!root)
            return false;
        var value = themeValue(id);
        if (value)
            root.setAttribute('data-zundsapp-theme', value);
        else
            root.removeAttribute('data-zundsapp-theme');
        return true;
    };

    /* The selected section's own site theme ("none" removes it). */
    global.setObjSiteTheme = function (id) {
        var element = Zunds.panel.target();
        if (!element || !element.classList.contains('zund'))
            return;
        var value = themeValue(id);
        if ((element.getAttribute('data-zundsapp-theme') || '') === value)
            return;
        if (value)
            element.setAttribute('data-zundsapp-theme', value);
        else
            element.removeAttribute('data-zundsapp-theme');
        Zunds.panel.edited(element, 'Site Theme');
    };

    /* The selected element's framework colour mode ("" follows the page). */
    global.setObjFrameworkTheme = function (mode) {
        var element = Zunds.panel.target();
        var value = mode === undefined || mode === null ? '' : String(mode);
        if (!element || ['', 'light', 'dark'].indexOf(value) < 0)
            return;
        if ((element.getAttribute('data-bs-theme') || '') === value)
            return;
        if (value)
            element.setAttribute('data-bs-theme', value);
        else
            element.removeAttribute('data-bs-theme');
        Zunds.panel.edited(element, 'Framework Theme');
    };
})(window);
