/* Icons on the canvas: a library icon given to the selected SVG icon element
 * (from the icon manager or a dropped icon tile), the icon-font sets' style
 * sheets, and an icon-font icon given to the selected icon element. Every
 * SVG text goes in through Zunds.insertInert and only an <svg> root is kept. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var icons = Zunds.icons = {};

    function text(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function selectedElement() {
        return Zunds.panel && Zunds.panel.target ? Zunds.panel.target() : null;
    }

    /* The SVG icon element a selection stands for: the <svg> itself, or the
     * <svg> inside a selected icon wrapper. */
    function selectedSVG() {
        var element = selectedElement();
        if (!element)
            return null;
        if (element.tagName.toLowerCase() === 'svg')
            return element;
        if (element.tagName.toLowerCase() === 'zundsicon')
            return element.querySelector('svg');
        return null;
    }

    /* The first <svg> of `markup`, parsed inertly; null when there is none. */
    function inertSVG(markup) {
        var nodes = Zunds.insertInert(text(markup), null);
        for (var i = 0; i < nodes.length; ++i) {
            var node = nodes[i];
            if (node.nodeType !== 1)
                continue;
            if (node.tagName.toLowerCase() === 'svg')
                return node;
            var inner = node.querySelector ? node.querySelector('svg') : null;
            if (inner)
                return inner;
        }
        return null;
    }

    /* The element keeps what the inspector set on it: its id, classes and
     * automatic style class. */
    var keptAttributes = ['id', 'class', 'auto-style-class', 'style'];

    icons.replaceIcon = function (svgMarkup, iconID, title) {
        var current = selectedSVG();
        var fresh = inertSVG(svgMarkup);
        if (!current || !fresh)
            return false;
        keptAttributes.forEach(function (name) {
            if (current.hasAttribute(name))
                fresh.setAttribute(name, current.getAttribute(name));
        });
        fresh.setAttribute('data-icon-id', text(iconID));
        var wrapper = current.parentNode && current.parentNode.tagName &&
            current.parentNode.tagName.toLowerCase() === 'zundsicon' ? current.parentNode : null;
        if (wrapper)
            wrapper.setAttribute('data-icon-id', text(iconID));
        current.parentNode.insertBefore(fresh, current);
        current.parentNode.removeChild(current);
        Zunds.panel.edited(fresh, title || 'Change Icon');
        return true;
    };

    /* The icon manager's choice for the selected SVG icon element. */
    global.setIconData = function (svg, iconID) {
        icons.replaceIcon(svg, iconID, 'Change Icon');
    };

    /* An icon tile dropped on an icon well: its text is the tile's drag text,
     * <zundsapp-icon data-icon-id="ID"><svg…></svg></zundsapp-icon>. */
    global.replaceSVGIcon = function (dragText) {
        var nodes = Zunds.insertInert(text(dragText), null);
        for (var i = 0; i < nodes.length; ++i) {
            var node = nodes[i];
            if (node.nodeType === 1 && node.tagName.toLowerCase() === 'zundsapp-icon') {
                var svg = node.querySelector('svg');
                if (svg)
                    icons.replaceIcon(svg.outerHTML, node.getAttribute('data-icon-id') || '', 'Change Icon');
                return;
            }
        }
    };

    /* An icon-font set's style sheet, by its address under our own scheme. */
    global.AISCSS = function (href) {
        var address = text(href);
        if (!/^zunds:\/\/local\/icons\//.test(address))
            return;
        var id = 'zunds-icon-set-' + address.replace(/[^A-Za-z0-9_-]/g, '_');
        if (document.getElementById(id))
            return;
        var link = document.createElement('link');
        link.id = id;
        link.rel = 'stylesheet';
        link.setAttribute('data-zunds-icon-set', '1');
        link.href = address;
        document.head.appendChild(link);
    };

    /* An icon-font icon for the selected icon element: its glyph classes
     * take the place of the old ones; size, effect and frame stay. */
    var ownClass = /^(icon-(sm|md|lg|xl|round|square|rounded|semi-rounded-a|semi-rounded-b)|sm-shadow|lg-shadow|pressed-t|glow-t|threeD-t)$/;
    global.setNewIconFontItem = function (classes) {
        var element = selectedElement();
        var wanted = text(classes).split(/\s+/).filter(function (c) { return /^[A-Za-z0-9_-]+$/.test(c); });
        if (!element || !wanted.length)
            return;
        var kept = (element.getAttribute('class') || '').split(/\s+/).filter(function (c) {
            return c && ownClass.test(c);
        });
        element.setAttribute('class', wanted.concat(kept).join(' '));
        Zunds.panel.edited(element, 'Change Icon');
    };
})(window);
