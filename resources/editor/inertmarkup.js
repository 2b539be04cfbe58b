/* Markup that comes from outside (a project, a template, a section, the
 * clipboard, the assistant) never runs script, loads a document or moves the
 * page in the program's own pages. Every element of the parsed tree is
 * checked against the lists below; what could act is kept in an inert form,
 * so nothing of the user's markup is lost:
 *   on... handler attributes become zunds-on... (the project file keeps them
 *   so and the export makes them live again);
 *   <script> gets a type no browser runs, its own type kept in
 *   data-zunds-script;
 *   every srcdoc, script addresses (javascript:, vbscript:), the loading
 *   attributes of frames, objects, embeds, portals and <base>, the
 *   http-equiv of <meta>, links other than style sheets and SVG animations
 *   of addresses or handlers move into zunds-inert-<name>.
 * Elements outside the lists of passive ones are treated like frames.
 * restore() puts back everything but the handlers: the project file, the
 * clipboard and the export carry the markup as the user wrote it. */
(function (global) {
    'use strict';

    var INERT = 'zunds-inert-';
    var OLD_SCRIPT_ADDRESS = 'zunds-jsurl-';
    var SCRIPT_TYPE = 'text/zunds-inert';
    var SVG = 'http://www.w3.org/2000/svg';
    var MATHML = 'http://www.w3.org/1998/Math/MathML';

    function set(words) {
        var table = Object.create(null);
        words.split(/\s+/).forEach(function (word) { table[word] = true; });
        return table;
    }

    // HTML elements that neither run, embed, nor navigate by themselves.
    var PASSIVE_HTML = set(
        'a abbr acronym address area article aside audio b bdi bdo big blockquote body br button canvas caption ' +
        'center cite code col colgroup data datalist dd del details dfn dialog dir div dl dt em fieldset ' +
        'figcaption figure font footer form h1 h2 h3 h4 h5 h6 head header hgroup hr html i img input ins kbd ' +
        'label legend li listing main map mark marquee menu meter nav nobr noembed noframes noscript ol optgroup ' +
        'option output p param picture plaintext pre progress q rb rp rt rtc ruby s samp search section select ' +
        'slot small source span strike strong style sub summary sup table tbody td template textarea tfoot th ' +
        'thead time title tr track tt u ul var video wbr xmp');
    // Elements that load or show another document, whatever a browser
    // version knows of them.
    var ACTIVE_HTML = set('iframe frame frameset object embed applet portal fencedframe base');
    // SVG elements that only draw (lower case); filter primitives too.
    var PASSIVE_SVG = set(
        'svg g defs symbol use image switch a view title desc metadata style path rect circle ellipse line ' +
        'polyline polygon text tspan textpath lineargradient radialgradient stop pattern clippath mask marker ' +
        'filter foreignobject');
    var SVG_ANIMATIONS = set('animate set animatemotion animatetransform animatecolor');
    // What loads or navigates on an element that is not passive.
    var LOADING = set('src srcdoc data href xlink:href code codebase archive classid action formaction srcset ' +
                      'imagesrcset poster background config');
    // Attributes read as an address on any element.
    var ADDRESSES = set('href src action formaction xlink:href data poster background cite codebase longdesc ' +
                        'lowsrc dynsrc manifest ping');
    var SCRIPT_SCHEMES = set('javascript vbscript livescript');
    var STYLE_SHEET_RELS = set('stylesheet alternate');

    /* Whether an address runs script, read the way URL parsers read it:
     * leading controls and spaces skipped, tabs and line breaks dropped. */
    function isScriptAddress(value) {
        var v = String(value).replace(/[\t\n\r]/g, '').replace(/^[\u0000-\u0020]+/, '');
        var scheme = /^([A-Za-z][A-Za-z0-9+.-]*):/.exec(v);
        return !!scheme && !!SCRIPT_SCHEMES[scheme[1].toLowerCase()];
    }

    function isStyleSheetLink(element) {
        var rels = String(element.getAttribute('rel') || '').toLowerCase().split(/\s+/).filter(Boolean);
        return rels.length > 0 && rels.every(function (rel) { return STYLE_SHEET_RELS[rel]; });
    }

    /* What the element is: 'passive', 'script', 'link', 'meta', 'animation'
     * or 'active' (loading attributes inert). */
    function kindOf(element) {
        var name = String(element.localName || '').toLowerCase();
        var space = element.namespaceURI;
        if (name === 'script')
            return 'script';
        if (space === SVG) {
            if (PASSIVE_SVG[name] || name.indexOf('fe') === 0)
                return 'passive';
            return SVG_ANIMATIONS[name] ? 'animation' : 'active';
        }
        if (space === MATHML)
            return 'passive';
        if (name === 'link')
            return 'link';
        if (name === 'meta')
            return 'meta';
        if (ACTIVE_HTML[name])
            return 'active';
        // Names the browser does not know (and custom elements, which no
        // script of ours defines) do nothing.
        if (PASSIVE_HTML[name] || name.indexOf('-') >= 0 ||
            Object.prototype.toString.call(element) === '[object HTMLUnknownElement]')
            return 'passive';
        return 'active';
    }

    function inertAttribute(element, kind, name, value) {
        if (name === 'srcdoc')
            return true;
        if (ADDRESSES[name] && isScriptAddress(value))
            return true;
        switch (kind) {
        case 'active':
            return !!LOADING[name];
        case 'link':
            return (name === 'href' || name === 'imagesrcset') && !isStyleSheetLink(element);
        case 'meta':
            return name === 'http-equiv';
        case 'animation':
            if (name !== 'attributename')
                return false;
            var target = String(value).trim().toLowerCase();
            return target === 'href' || target === 'xlink:href' || target === 'src' || target.indexOf('on') === 0;
        default:
            return false;
        }
    }

    var NAMESPACES = { xlink: 'http://www.w3.org/1999/xlink', xml: 'http://www.w3.org/XML/1998/namespace',
                       xmlns: 'http://www.w3.org/2000/xmlns/' };

    function replaceAttributes(element, list) {
        Array.prototype.slice.call(element.attributes).forEach(function (a) { element.removeAttributeNode(a); });
        list.forEach(function (a) {
            if (a.space)
                element.setAttributeNS(a.space, a.name, a.value);
            else
                element.setAttribute(a.name, a.value);
        });
    }

    /* Whether `renamed` renames any attribute of the element, asked of the
     * attributes' names and values alone: most elements keep every one, and
     * taking their attributes apart as objects is what costs a large page.
     * An element with two attributes of one name (namespaces) is left to
     * renameAttributes to decide. */
    function renamesAny(element, renamed) {
        var names = element.getAttributeNames();
        for (var i = 0; i < names.length; ++i) {
            for (var k = 0; k < i; ++k)
                if (names[k] === names[i])
                    return true;
            if (renamed({ name: names[i], value: element.getAttribute(names[i]) }) !== null)
                return true;
        }
        return false;
    }

    /* Renames attributes: `renamed(attribute)` gives the new name, or null
     * to keep it. The order of the attributes stays, so the stored form
     * reads as it was written. A renamed attribute whose new name is there
     * already is dropped when `keepExisting(name)` says so, else the first
     * of the two in order stays. */
    function renameAttributes(element, renamed, keepExisting) {
        if (!renamesAny(element, renamed))
            return;
        var attributes = Array.prototype.slice.call(element.attributes);
        var changes = attributes.map(renamed);
        if (!changes.some(function (name) { return name !== null; }))
            return;
        var present = Object.create(null);
        attributes.forEach(function (a) { present[a.name] = true; });
        var seen = Object.create(null);
        var next = [];
        attributes.forEach(function (a, i) {
            var name = changes[i] === null ? a.name : changes[i];
            if (seen[name] || (changes[i] !== null && present[name] && keepExisting && keepExisting(name)))
                return;
            seen[name] = true;
            var prefix = name.indexOf(':') > 0 ? name.slice(0, name.indexOf(':')) : '';
            next.push({ space: changes[i] === null ? a.namespaceURI : NAMESPACES[prefix] || null, name: name,
                        value: a.value });
        });
        try {
            // Tried on a copy first: a name the parser took but no script
            // can set must not cost the element its other attributes.
            replaceAttributes(element.cloneNode(false), next);
        } catch (error) {
            attributes.forEach(function (a, i) {
                if (changes[i] === null)
                    return;
                try {
                    if (!(keepExisting && keepExisting(changes[i]) && element.hasAttribute(changes[i])))
                        element.setAttribute(changes[i], a.value);
                } catch (unnamed) {
                    // No handler or address has such a name: it stays.
                    return;
                }
                element.removeAttribute(a.name);
            });
            return;
        }
        replaceAttributes(element, next);
    }

    // The attribute names (in lower case) some kind of element may have to
    // keep inert, beside the on... handlers: an element of none of them,
    // and no script, keeps every attribute whatever it is.
    var WEIGHED = set(Object.keys(LOADING).concat(Object.keys(ADDRESSES)).join(' ') +
                      ' srcdoc href imagesrcset http-equiv attributename');

    function weighsAny(names) {
        for (var i = 0; i < names.length; ++i) {
            var name = names[i].toLowerCase();
            if ((name.length > 2 && name.charCodeAt(0) === 111 && name.charCodeAt(1) === 110) || WEIGHED[name])
                return true;
        }
        return false;
    }

    function neutraliseElement(element) {
        // Nothing to rename, and not a script: nothing to do.
        if (!weighsAny(element.getAttributeNames()) && String(element.localName).toLowerCase() !== 'script')
            return;
        var kind = kindOf(element);
        renameAttributes(element, function (attribute) {
            var name = attribute.name.toLowerCase();
            if (name.length > 2 && name.indexOf('on') === 0)
                return 'zunds-' + name;
            return inertAttribute(element, kind, name, attribute.value) ? INERT + attribute.name : null;
        }, function (name) { return name.indexOf('zunds-on') === 0; });
        if (kind === 'script' && element.getAttribute('type') !== SCRIPT_TYPE) {
            element.setAttribute('data-zunds-script', element.getAttribute('type') || '');
            element.setAttribute('type', SCRIPT_TYPE);
        }
    }

    function restoreElement(element) {
        if (element.hasAttribute('data-zunds-script') && String(element.localName).toLowerCase() === 'script') {
            var type = element.getAttribute('data-zunds-script');
            if (type)
                element.setAttribute('type', type);
            else
                element.removeAttribute('type');
            element.removeAttribute('data-zunds-script');
        }
        renameAttributes(element, function (attribute) {
            var name = attribute.name;
            if (name.indexOf(INERT) === 0)
                return name.slice(INERT.length);
            if (name.indexOf(OLD_SCRIPT_ADDRESS) === 0)
                return name.slice(OLD_SCRIPT_ADDRESS.length).replace(/^xlink-href$/, 'xlink:href');
            return null;
        }, null);
    }

    /* The name an attribute set by name is kept under: handlers as zunds-. */
    function keptName(name) {
        var n = String(name);
        return n.length > 2 && /^on/i.test(n) ? 'zunds-' + n.toLowerCase() : n;
    }

    /* Every element of `root` (an element or a fragment), template contents
     * included. */
    function eachElement(root, fn) {
        if (!root)
            return;
        var all = root.querySelectorAll ? root.querySelectorAll('*') : [];
        if (root.nodeType === 1)
            fn(root);
        for (var i = 0; i < all.length; ++i)
            fn(all[i]);
        // What fn does to one element touches no other, so the contents
        // of the templates can follow the rest.
        var templates = root.nodeType === 1 && root.localName === 'template' ? [root] : [];
        if (root.querySelectorAll)
            templates = templates.concat(Array.prototype.slice.call(root.querySelectorAll('template')));
        templates.forEach(function (template) {
            if (template.content)
                eachElement(template.content, fn);
        });
    }

    global.ZundsInert = {
        neutralise: function (root) { eachElement(root, neutraliseElement); },
        restore: function (root) { eachElement(root, restoreElement); },
        /* Sets an attribute the way inserted markup would carry it: a
         * handler under its zunds- name, anything that would act inert. The
         * name used is answered. */
        setAttribute: function (element, name, value) {
            var n = keptName(name);
            element.removeAttribute(INERT + n);
            element.setAttribute(n, value === undefined || value === null ? '' : String(value));
            neutraliseElement(element);
            return element.hasAttribute(n) ? n : INERT + n;
        },
        /* An attribute's value in either form; null when it has none. */
        getAttribute: function (element, name) {
            var n = keptName(name);
            return element.hasAttribute(n) ? element.getAttribute(n) : element.getAttribute(INERT + n);
        },
        /* Removes an attribute in its live and its inert form. */
        removeAttribute: function (element, name) {
            var n = keptName(name);
            element.removeAttribute(n);
            element.removeAttribute(INERT + n);
        },
        isScriptAddress: isScriptAddress
    };
})(window);
