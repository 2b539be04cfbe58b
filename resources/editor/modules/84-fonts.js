/* Web fonts on the canvas: the installed Google fonts and the project's kit
 * (as style sheets the native side fetched into its cache), the local web
 * fonts' rules, and the report of what document.fonts loaded. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var fonts = Zunds.fonts = {};
    var hosted = { installed: '', kit: '', css: '' };
    var reportRound = 0;

    function styleElement(id) {
        var element = document.getElementById(id);
        if (!element) {
            element = document.createElement('style');
            element.id = id;
            document.head.appendChild(element);
        }
        return element;
    }
    /* Other modules' style zones made the same way (the snapshot page's). */
    Zunds.styleElement = styleElement;

    /* The family names a style sheet declares, without quotes. */
    fonts.declaredFamilies = function (css) {
        var families = {};
        var pattern = /font-family\s*:\s*(['"]?)([^;'"}]+)\1/gi;
        var match;
        while ((match = pattern.exec(String(css || ''))) !== null)
            families[match[2].trim()] = true;
        return families;
    };

    function weightsOf(face) {
        var text = String(face.weight || '400').toLowerCase();
        if (text === 'normal')
            return [400];
        if (text === 'bold')
            return [700];
        var parts = text.split(/\s+/).map(function (p) { return parseInt(p, 10); });
        if (parts.length === 2 && !isNaN(parts[0]) && !isNaN(parts[1])) {
            var weights = [];
            for (var w = 100; w <= 900; w += 100)
                if (w >= parts[0] && w <= parts[1])
                    weights.push(w);
            return weights;
        }
        return isNaN(parts[0]) ? [400] : [parts[0]];
    }

    /* The names of the loaded faces of the given families: the family alone
     * for its regular weight, "Family:700" for another. */
    fonts.loadedNames = function (families) {
        var names = [];
        document.fonts.forEach(function (face) {
            var family = String(face.family).replace(/^['"]|['"]$/g, '');
            if (!families[family] || face.status !== 'loaded')
                return;
            weightsOf(face).forEach(function (w) {
                var name = w === 400 ? family : family + ':' + w;
                if (names.indexOf(name) < 0)
                    names.push(name);
            });
        });
        return names;
    };

    function reportHostedFonts(families) {
        var round = ++reportRound;
        var loads = [];
        document.fonts.forEach(function (face) {
            var family = String(face.family).replace(/^['"]|['"]$/g, '');
            if (families[family])
                loads.push(face.load().catch(function () { return null; }));
        });
        Promise.all(loads).then(function () {
            // A newer call reports for itself.
            if (round !== reportRound)
                return;
            Zunds.post('hostedWebFontsComplete', fonts.loadedNames(families).join(','));
        });
    }

    /* Loads the hosted fonts: `css` is their style sheet, rewritten by the
     * native side to read every font file from its cache. */
    global.loadHostedFonts = function (installed, kit, css) {
        hosted.installed = String(installed || '');
        hosted.kit = String(kit || '');
        if (css !== undefined && css !== null)
            hosted.css = String(css);
        styleElement('zunds-hosted-fonts').textContent = hosted.css;
        reportHostedFonts(fonts.declaredFamilies(hosted.css));
    };

    /* The connection came back: the hosted fonts load again. */
    global.loadGoogleFonts = function (installed) {
        global.loadHostedFonts(installed, hosted.kit, hosted.css);
    };

    styleElement('zunds-hosted-fonts');
    styleElement('zunds-local-web-fonts');
    Zunds.post('loadFont', 'load');
})(window);
