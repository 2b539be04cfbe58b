/* Global swatches on the canvas: the swatch classes on elements, applying and
 * clearing them, removing a deleted swatch, and finding unused swatches.
 * The swatch CSS itself arrives from the native side in #swatch-vars and
 * #sw-style. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var prefixes = ['bgc-', 'tc-', 'btn-c-', 'wire-btn-c-', 'ltc-', 'icon-'];
    var swatchClass = /^(bgc|tc|btn-c|wire-btn-c|ltc|icon)-(-?\d{1,4})$/;
    var idPattern = /^-?\d{1,4}$/;

    /* The page's swatch state: set once the first swatch CSS of a loaded
     * project is in. */
    global.ST = global.ST || { ready: false };

    function elementOf(target) {
        if (!target)
            return null;
        if (target.jquery)
            return target[0] || null;
        if (Array.isArray(target))
            return target[0] || null;
        return target.nodeType === 1 ? target : null;
    }

    /* The element the colour tools act on: the canvas selection. */
    if (typeof global.GTO !== 'function') {
        global.GTO = function () {
            return Zunds.selection ? Zunds.selection.element() : null;
        };
    }
    if (!('TIO' in global)) {
        Object.defineProperty(global, 'TIO', {
            configurable: true,
            get: function () { return global.GTO(); }
        });
    }

    /* Which swatch class an element takes. */
    function prefixFor(element) {
        var tag = element.tagName.toLowerCase();
        var $el = $(element);
        if (tag === 'button' || (tag === 'a' && $el.hasClass('btn')))
            return 'btn-c-';
        if (tag === 'a')
            return 'ltc-';
        if (tag === 'svg' || tag === 'i' || tag === 'icon' || $el.hasClass('icon'))
            return 'icon-';
        if (/^(h[1-6]|p|span|li|label|blockquote|strong|em|small|figcaption|ul|ol)$/.test(tag))
            return 'tc-';
        return 'bgc-';
    }

    function swatchClassesOf(element) {
        var found = [];
        (element.getAttribute('class') || '').split(/\s+/).forEach(function (name) {
            var match = swatchClass.exec(name);
            if (match)
                found.push({ name: name, prefix: match[1] + '-', id: match[2] });
        });
        return found;
    }

    function removeSwatchClasses(element, prefix) {
        swatchClassesOf(element).forEach(function (entry) {
            if (!prefix || entry.prefix === prefix)
                element.classList.remove(entry.name);
        });
    }

    /* What the native side last heard of the selection's swatch. */
    var told = { element: undefined, swatch: null };
    function tellSwatch(element, swatch) {
        told = { element: element, swatch: swatch };
        Zunds.post('colour', swatch);
    }

    /* Applies the first swatch id to the target element. Ids are numbers. */
    global.applyObjColor = function (ids, target) {
        var element = elementOf(target);
        if (!element || !$(element).closest('#doc-root').length)
            return;
        var id = null;
        (ids || []).some(function (value) {
            if (typeof value === 'number' && isFinite(value) && idPattern.test(String(value))) {
                id = String(value);
                return true;
            }
            return false;
        });
        if (id === null || id === '-1')
            return;
        var prefix = prefixFor(element);
        removeSwatchClasses(element, prefix);
        element.classList.add(prefix + id);
        element.setAttribute('data-current-global-swatch-id', id);
        tellSwatch(element, id);
        Zunds.changed();
    };

    /* Takes the swatch off the target element; `report` tells the native side. */
    global.clearObjColor = function (target, report) {
        var element = elementOf(target);
        if (!element || !$(element).closest('#doc-root').length)
            return;
        removeSwatchClasses(element, prefixFor(element));
        element.removeAttribute('data-current-global-swatch-id');
        if (report)
            tellSwatch(element, '');
        Zunds.changed();
    };

    if (typeof global.CCS !== 'function') {
        global.CCS = function () {
            global.clearObjColor(global.TIO, true);
        };
    }

    /* The swatch an element wears: the one applied last, else the swatch
     * class of its kind; "" for none. */
    function swatchOf(element) {
        var own = element.getAttribute('data-current-global-swatch-id');
        if (own && idPattern.test(own))
            return own;
        var prefix = prefixFor(element);
        var found = swatchClassesOf(element).filter(function (entry) { return entry.prefix === prefix; });
        return found.length ? found[0].id : '';
    }

    // Each selection the native side hears of names its own swatch (or
    // none), so the colour well never shows the last element's; a report
    // of the same element with the same swatch tells it nothing new.
    Zunds.selection.onReport(function (element) {
        var swatch = element ? swatchOf(element) : '';
        if (element !== told.element || swatch !== told.swatch)
            tellSwatch(element, swatch);
    });

    /* A deleted swatch leaves every element of every page. */
    global.removeDeletedGlobalSwatchFromElement = function (swatchID) {
        var id = String(swatchID);
        if (!idPattern.test(id))
            return;
        var changed = false;
        $('#doc-root *').each(function () {
            var element = this;
            swatchClassesOf(element).forEach(function (entry) {
                if (entry.id === id) {
                    element.classList.remove(entry.name);
                    changed = true;
                }
            });
            if (element.getAttribute('data-current-global-swatch-id') === id) {
                element.removeAttribute('data-current-global-swatch-id');
                changed = true;
            }
        });
        if (changed)
            Zunds.changed();
    };

    function luma(colour) {
        var m = /rgba?\(([^)]*)\)/.exec(colour || '');
        if (!m)
            return 1;
        var parts = m[1].split(',').map(function (v) { return parseFloat(v) / 255; });
        return (299 * parts[0] + 587 * parts[1] + 114 * parts[2]) / 1000;
    }

    /* Elements that pick their text colour from their swatch background
     * (data-auto-text) follow a recoloured swatch. */
    global.refreshZundAutoTextForSwatch = function (swatchID) {
        var id = String(swatchID);
        if (!idPattern.test(id))
            return;
        // A slider sends one for every step: no more than the query itself.
        var found = document.querySelectorAll('#doc-root [data-auto-text].bgc-' + id.replace('-', '\\-'));
        for (var i = 0; i < found.length; ++i) {
            var background = global.getComputedStyle(found[i]).backgroundColor;
            found[i].style.color = luma(background) < 0.5 ? '#FFFFFF' : 'rgba(0,0,0,.5)';
        }
    };

    /* One swatch's CSS replaced where it stands in #swatch-vars and #sw-style
     * (a recolour). A colour slider sends one for every step. Setting the
     * text of #sw-style makes the page parse the whole sheet again, and even
     * changing one declaration of a sheet's rule makes it collect the rules
     * of every sheet (the framework's too) on the next frame. So while the
     * steps come, a swatch's live colours stand as custom properties on
     * #app-cvs, around #doc-root (outside what is stored and what the undo
     * history watches): its variable, and the contrast and hover colours its
     * rules spell out, which those rules take through var() from the first
     * step on. Only the canvas is restyled per step. The two texts follow
     * when the steps pause, or at once when anything reads them, and the
     * live properties go with that: the texts are always what a full push
     * would have written. */
    var pending = null; // {vars: {id: declaration}, rules: {id: rule}}
    var flushTimer = null;
    var lastStepAt = 0;
    var liveIDs = {}; // id -> true while the swatch's colours stand on #app-cvs
    var liveWritten = {}; // property name -> the value last set on #app-cvs
    var liveNextFrame = {}; // property name -> a value waiting for the next frame
    var liveWaiting = false;
    var frameAsked = false;
    var textAccess = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');
    var htmlAccess = Object.getOwnPropertyDescriptor(Element.prototype, 'innerHTML');

    function swatchStyles() {
        return { vars: document.getElementById('swatch-vars'), rules: document.getElementById('sw-style') };
    }

    function liveHost() {
        return document.getElementById('app-cvs');
    }

    function liveName(kind, id) {
        return '--zunds-live-' + kind + '-' + id;
    }

    /* The texts were written again: their rules hold the colours. */
    function clearLiveValues() {
        var host = liveHost();
        if (host) {
            Object.keys(liveIDs).forEach(function (id) {
                host.style.removeProperty('--swatch-var-' + id);
                host.style.removeProperty(liveName('contrast', id));
                host.style.removeProperty(liveName('hover', id));
            });
        }
        liveIDs = {};
        liveWritten = {};
        liveNextFrame = {};
        liveWaiting = false;
    }

    /* Setting a custom property costs the page several microseconds however
     * small the value, so a value already there is not set again. */
    function writeLive(host, name, value) {
        if (liveWritten[name] === value)
            return;
        host.style.setProperty(name, value);
        liveWritten[name] = value;
    }

    function writeWaitingLive() {
        var host = liveHost();
        var waiting = liveNextFrame;
        liveNextFrame = {};
        liveWaiting = false;
        if (host)
            Object.keys(waiting).forEach(function (name) { writeLive(host, name, waiting[name]); });
    }

    /* A step's colours show on the next frame, as any style change does, so
     * they are set once a frame, not at every step (a slider sends steps far
     * faster than the page draws). */
    function writeLiveNextFrame(name, value) {
        liveNextFrame[name] = value;
        liveWaiting = true;
        if (frameAsked)
            return;
        frameAsked = true;
        global.requestAnimationFrame(function () {
            frameAsked = false;
            writeWaitingLive();
        });
    }

    /* Whoever reads computed styles before that frame (the auto text,
     * jQuery's css(), the inspector) sees the colours of the last step. */
    var computedStyle = global.getComputedStyle;
    global.getComputedStyle = function () {
        if (liveWaiting)
            writeWaitingLive();
        return computedStyle.apply(global, arguments);
    };

    function replaceEntry(text, start, endMarker, replacement, fallbackAt) {
        var at = text.indexOf(start);
        if (at < 0)
            return text.slice(0, fallbackAt) + replacement + text.slice(fallbackAt);
        var end = text.indexOf(endMarker, at);
        if (end < 0)
            return text;
        return text.slice(0, at) + replacement + text.slice(end + endMarker.length);
    }

    /* The texts follow 0.4 s after the last step. One timer serves a whole
     * run of steps: each step only notes its time. */
    function flushWhenPaused() {
        flushTimer = null;
        var waited = performance.now() - lastStepAt;
        if (waited < 400) {
            flushTimer = setTimeout(flushWhenPaused, 400 - waited);
            return;
        }
        flushSwatchText();
    }

    function flushSwatchText() {
        if (flushTimer) {
            clearTimeout(flushTimer);
            flushTimer = null;
        }
        if (!pending) {
            clearLiveValues();
            return;
        }
        var waiting = pending;
        pending = null;
        var styles = swatchStyles();
        var vars = textAccess.get.call(styles.vars) || ':root{}';
        var rules = textAccess.get.call(styles.rules) || '';
        Object.keys(waiting.vars).forEach(function (id) {
            var closing = vars.lastIndexOf('}');
            vars = replaceEntry(vars, '--swatch-var-' + id + ':', ';', waiting.vars[id],
                                closing < 0 ? vars.length : closing);
            rules = replaceEntry(rules, '.bgc-' + id + ' {', '/**/', waiting.rules[id], rules.length);
        });
        textAccess.set.call(styles.vars, vars);
        textAccess.set.call(styles.rules, rules);
        clearLiveValues();
    }
    global.flushSwatchCSS = flushSwatchText;

    /* Whoever reads or writes the two texts (the save, a full push) sees
     * them complete; a full push replaces anything waiting. */
    function guardStyleText(element) {
        if (!element || element.__zundsSwatchGuard)
            return;
        element.__zundsSwatchGuard = true;
        [['textContent', textAccess], ['innerHTML', htmlAccess]].forEach(function (pair) {
            Object.defineProperty(element, pair[0], {
                configurable: true,
                get: function () {
                    flushSwatchText();
                    return pair[1].get.call(this);
                },
                set: function (value) {
                    pending = null;
                    pair[1].set.call(this, value);
                    clearLiveValues();
                }
            });
        });
    }

    function setValue(style, name, value, important) {
        var priority = important ? 'important' : '';
        if (style.getPropertyValue(name) !== value || style.getPropertyPriority(name) !== priority)
            style.setProperty(name, value, priority);
    }

    /* The swatch's rules take its contrast and hover colours from the live
     * properties (once per run of steps). False when the sheet does not
     * hold the rules where a full push puts them. */
    function takeLiveColours(styles, id, contrast, hover) {
        if (liveIDs[id])
            return true;
        var ruleSheet = styles.rules.sheet;
        if (!ruleSheet)
            return false;
        var rules = ruleSheet.cssRules, first = '.bgc-' + id, at = -1;
        for (var i = 0; i < rules.length; ++i) {
            if (rules[i].selectorText === first) {
                at = i;
                break;
            }
        }
        if (at < 0 || at + 8 > rules.length)
            return false;
        // Outside #app-cvs the rules keep the colours they had.
        var onContrast = 'var(' + liveName('contrast', id) + ', ' + contrast + ')';
        var onHover = 'var(' + liveName('hover', id) + ', ' + hover + ')';
        var focus = rules[at + 2].style, hovered = rules[at + 3].style, link = rules[at + 6].style;
        setValue(focus, 'color', onContrast, true);
        setValue(focus, 'fill', onContrast, false);
        setValue(hovered, 'background', onHover, true);
        setValue(hovered, 'color', onContrast, true);
        setValue(hovered, 'fill', onContrast, false);
        setValue(link, 'color', onHover, true);
        liveIDs[id] = true;
        return true;
    }

    function updateLiveValues(styles, id, declaration, contrast, hover) {
        var host = liveHost();
        var colon = declaration.indexOf(':');
        if (!host || colon < 0 || !takeLiveColours(styles, id, contrast, hover))
            return false;
        var end = declaration.charAt(declaration.length - 1) === ';' ? declaration.length - 1 : declaration.length;
        writeLiveNextFrame(declaration.slice(0, colon), declaration.slice(colon + 1, end));
        writeLiveNextFrame(liveName('contrast', id), contrast);
        writeLiveNextFrame(liveName('hover', id), hover);
        return true;
    }

    global.updateSwatchCSSEntry = function (swatchID, declaration, rule, contrast, hover) {
        var id = String(swatchID);
        var styles = swatchStyles();
        if (!idPattern.test(id) || !styles.vars || !styles.rules)
            return;
        guardStyleText(styles.vars);
        guardStyleText(styles.rules);
        pending = pending || { vars: {}, rules: {} };
        pending.vars[id] = String(declaration);
        pending.rules[id] = String(rule);
        if (contrast === undefined || hover === undefined ||
            !updateLiveValues(styles, id, String(declaration), String(contrast), String(hover))) {
            // Nothing to change in place (a new entry): the texts go in now.
            flushSwatchText();
            return;
        }
        lastStepAt = performance.now();
        if (!flushTimer)
            flushTimer = setTimeout(flushWhenPaused, 400);
    };

    /* The swatch CSS of a freshly loaded project is in. */
    global.SGSO = function (state) {
        var s = state || global.ST;
        s.ready = true;
        global.ST = s;
        document.documentElement.setAttribute('data-swatches-ready', '1');
        var ids = {};
        $('#doc-root [data-auto-text]').each(function () {
            swatchClassesOf(this).forEach(function (entry) { ids[entry.id] = true; });
        });
        Object.keys(ids).forEach(global.refreshZundAutoTextForSwatch);
    };

    /* Which of the given ids no element, inline style or page style uses;
     * every page is in the canvas, so all of them are looked at. The default
     * swatch "-1" is never reported. */
    global.getUnusedSwatchIDArray = function (idText) {
        var used = {};
        $('#doc-root, #doc-root *').each(function () {
            swatchClassesOf(this).forEach(function (entry) { used[entry.id] = true; });
            var stored = this.getAttribute('data-current-global-swatch-id');
            if (stored)
                used[stored] = true;
        });
        var texts = [];
        $('#doc-root [style]').each(function () { texts.push(this.getAttribute('style')); });
        $('style').not('#swatch-vars, #sw-style').each(function () { texts.push(this.textContent); });
        var variable = /--swatch-var-(-?\d{1,4})(?!\d)/g;
        texts.forEach(function (text) {
            var match;
            variable.lastIndex = 0;
            while ((match = variable.exec(text || '')) !== null)
                used[match[1]] = true;
        });
        var unused = String(idText || '').split(',').filter(function (id) {
            return idPattern.test(id) && id !== '-1' && !used[id];
        });
        Zunds.post('unusedSwatches', unused.join(','));
    };

    /* Purging all swatches: elements keep their look with the swatch's own
     * colour written on them, and lose the swatch. */
    global.DAS = function (swatchID, hex, rgba) {
        var id = String(swatchID);
        if (!idPattern.test(id))
            return;
        var colour = /rgba/.test(String(rgba)) ? String(rgba) : String(hex);
        if (!/^(#[0-9A-Fa-f]{3,8}|rgba?\([0-9.,\s]*\))$/.test(colour))
            colour = '';
        var properties = {
            'bgc-': ['background-color'], 'tc-': ['color'], 'btn-c-': ['background-color'],
            'wire-btn-c-': ['color', 'border-color'], 'ltc-': ['color'], 'icon-': ['color']
        };
        $('#doc-root *').each(function () {
            var element = this;
            swatchClassesOf(element).forEach(function (entry) {
                if (entry.id !== id)
                    return;
                element.classList.remove(entry.name);
                if (colour)
                    properties[entry.prefix].forEach(function (name) { element.style.setProperty(name, colour); });
            });
            if (element.getAttribute('data-current-global-swatch-id') === id)
                element.removeAttribute('data-current-global-swatch-id');
        });
    };

    /* textPending: a recolour changed the live rules and the texts follow. */
    Zunds.swatches = { prefixes: prefixes, textPending: function () { return pending !== null; } };
})(window);
