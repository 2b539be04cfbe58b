/* Interactions and animations on the canvas: the inspector's animation,
 * scroll-effect, buy-button and trigger settings of the selected element,
 * what the selection reports of them, and interactions dropped on elements.
 * Class and attribute names come from the shared interaction tables
 * (window.ZundsInteractionTables); every setter is one edit of the panel. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var tables = global.ZundsInteractionTables || {};
    var panel = Zunds.panel;
    var text = panel.text;
    var HOVER = tables.hoverSuffix || '-hvr';
    var FX = tables.scrollFX || {};
    var SHOP = tables.shop || {};
    var TRIGGER_PREFIX = tables.triggerAttributePrefix || 'data-custom-interaction-';
    var INTERACTION_ID = /^zunds-interaction-id-[0-9]{1,4}$/;
    var PAGE_ID = /^[0-9]{1,9}$/;

    function values(list) {
        return (list || []).map(function (entry) { return entry.value; });
    }
    var STYLES = values(tables.animationStyles);
    var FAMILIES = {
        speed: values(tables.animationSpeeds).filter(function (v) { return v !== 'none'; }),
        delay: values(tables.animationDelays).filter(function (v) { return v !== 'none'; }),
        loops: values(tables.animationLoops).filter(function (v) { return v !== 'none'; })
    };
    var DIRECTIONS = (tables.animationDirections || []).filter(Boolean);
    var DIRECTIONAL = tables.directionalStyles || [];

    function target() {
        return panel.target();
    }

    function edited(element, title) {
        panel.edited(element, title, true);
    }

    /* ---- Animations ---- */

    /* The stored names of the entering animation: a preset, or a style with
     * its direction ("fadeInLeft"). */
    function validStyle(style) {
        return style === 'none' || STYLES.indexOf(style) >= 0;
    }

    function directionOf(name) {
        for (var i = 0; i < DIRECTIONS.length; ++i)
            if (name.length > DIRECTIONS[i].length && name.slice(-DIRECTIONS[i].length) === DIRECTIONS[i])
                return DIRECTIONS[i];
        return '';
    }

    function animationName(style, direction) {
        if (DIRECTIONAL.indexOf(style) >= 0 && DIRECTIONS.indexOf(direction) >= 0)
            return style + direction;
        return style;
    }

    global.setAnimStyle = function (style, suffix, direction) {
        var element = target();
        var name = text(style);
        if (!element || !validStyle(name))
            return;
        var hover = text(suffix) === HOVER;
        var attribute = hover ? 'data-hover-animation' : 'data-animation';
        var value = name === 'none' ? '' : (hover ? name : animationName(name, text(direction)));
        if (panel.setOrRemove(element, attribute, value)) {
            edited(element, 'Animation');
            preview(element, value);
        }
    };

    global.setAnimDirection = function (style, suffix, direction) {
        var element = target();
        var name = text(style);
        if (!element || text(suffix) === HOVER || DIRECTIONAL.indexOf(name) < 0)
            return;
        var value = animationName(name, text(direction));
        if (panel.setOrRemove(element, 'data-animation', value)) {
            edited(element, 'Animation Direction');
            preview(element, value);
        }
    };

    function setFamily(family, title) {
        return function (suffix, value) {
            var element = target();
            var list = FAMILIES[family];
            var chosen = text(value);
            var tail = text(suffix) === HOVER ? HOVER : '';
            if (!element || (chosen !== 'none' && list.indexOf(chosen) < 0))
                return;
            var classes = list.map(function (v) { return v + tail; });
            if (panel.replaceClasses(element, classes, chosen === 'none' ? '' : chosen + tail))
                edited(element, title);
        };
    }
    global.setAnimSpeed = setFamily('speed', 'Animation Speed');
    global.setAnimDelay = setFamily('delay', 'Animation Delay');
    global.setAnimLoops = setFamily('loops', 'Animation Loops');

    global.resetAnimationSettings = function () {
        var element = target();
        if (!element)
            return;
        var before = element.outerHTML;
        element.removeAttribute('data-animation');
        element.removeAttribute('data-hover-animation');
        var all = [];
        Object.keys(FAMILIES).forEach(function (family) {
            FAMILIES[family].forEach(function (v) { all.push(v, v + HOVER); });
        });
        panel.replaceClasses(element, all, '');
        if (element.outerHTML !== before)
            edited(element, 'Reset Animation Settings');
    };

    /* The canvas plays a chosen animation once, with runtime classes the
     * saved and exported markup never carries. */
    var PREVIEW = 'zunds-anim-preview';
    function preview(element, name) {
        if (!name || global.matchMedia && global.matchMedia('(prefers-reduced-motion: reduce)').matches)
            return;
        var cls = PREVIEW + '-' + name;
        element.classList.remove(PREVIEW, cls);
        void element.offsetWidth;
        element.classList.add(PREVIEW, cls);
        var done = function () {
            element.removeEventListener('animationend', done);
            element.classList.remove(PREVIEW, cls);
        };
        element.addEventListener('animationend', done);
        setTimeout(done, 12000);
    }

    function canvasAnimationCSS() {
        var css = '';
        (global.ZundsAnimationPresets || []).forEach(function (name) {
            css += '.' + PREVIEW + '-' + name + ' { animation-name: ' + name + '; animation-duration: 1s; ' +
                   'animation-fill-mode: both; animation-iteration-count: 1; }\n';
        });
        var rules = { animationSpeeds: 'animation-duration: %s', animationDelays: 'animation-delay: %s' };
        Object.keys(rules).forEach(function (list) {
            (tables[list] || []).forEach(function (entry) {
                if (entry.value !== 'none' && entry.seconds)
                    css += '.' + PREVIEW + '.' + entry.value + ', .' + PREVIEW + '.' + entry.value + HOVER + ' { ' +
                           rules[list].replace('%s', entry.seconds + 's') + ' !important; }\n';
            });
        });
        return css;
    }

    function setUpCanvasAnimations() {
        var presets = [];
        STYLES.forEach(function (style) {
            presets.push(style);
            if (DIRECTIONAL.indexOf(style) >= 0)
                DIRECTIONS.forEach(function (d) { presets.push(style + d); });
        });
        global.ZundsAnimationPresets = presets.filter(function (p) { return p !== 'none'; });
        if (Zunds.storage && Zunds.storage.addRuntimeClass) {
            Zunds.storage.addRuntimeClass(PREVIEW);
            global.ZundsAnimationPresets.forEach(function (name) { Zunds.storage.addRuntimeClass(PREVIEW + '-' + name); });
        }
        if (!document.getElementById('zunds-animate-keyframes')) {
            var link = document.createElement('link');
            link.id = 'zunds-animate-keyframes';
            link.rel = 'stylesheet';
            link.href = '../export/styles/animate.css';
            document.head.appendChild(link);
            var style = document.createElement('style');
            style.id = 'zunds-animate-preview';
            style.textContent = canvasAnimationCSS();
            document.head.appendChild(style);
        }
    }

    function familyValue(element, family, hover) {
        var tail = hover ? HOVER : '';
        var list = FAMILIES[family];
        for (var i = 0; i < list.length; ++i)
            if (element.classList.contains(list[i] + tail))
                return list[i];
        return 'none';
    }

    /* ---- Scroll effects ---- */

    function fxList(name) {
        return FX[name] || [];
    }

    function fxSide(cls) {
        var base = cls.slice(-FX.fadeSuffix.length) === FX.fadeSuffix ? cls.slice(0, -FX.fadeSuffix.length) : cls;
        if (cls === FX.inFade || fxList('in').indexOf(base) >= 0)
            return 'in';
        if (cls === FX.outFade || fxList('out').indexOf(base) >= 0)
            return 'out';
        return '';
    }

    function sideClasses(side) {
        var out = [side === 'in' ? FX.inFade : FX.outFade];
        fxList(side).forEach(function (c) { out.push(c, c + FX.fadeSuffix); });
        return out;
    }

    /* The element that carries the scroll effect: the selection. */
    function scrollFXElement() {
        return target();
    }

    var colourGTO = global.GTO;
    global.GTO = function (kind) {
        if (kind === 'scrollFX')
            return $(scrollFXElement() || []);
        if (typeof colourGTO === 'function')
            return colourGTO.apply(this, arguments);
        return Zunds.selection ? Zunds.selection.element() : null;
    };

    global.setScrollFX = function (cls) {
        var element = scrollFXElement();
        var value = text(cls);
        var side = fxSide(value);
        if (!element || !side)
            return;
        var keep = value === fxList(side)[0] ? '' : value;
        if (panel.replaceClasses(element, sideClasses(side), keep))
            edited(element, 'Scroll FX');
    };

    function setFamilyClass(families, title) {
        return function (cls) {
            var element = scrollFXElement();
            var value = text(cls);
            for (var i = 0; i < families.length; ++i) {
                var list = fxList(families[i]);
                if (list.indexOf(value) < 0)
                    continue;
                if (panel.replaceClasses(element || document.createElement('i'), list, value === list[0] ? '' : value) && element)
                    edited(element, title);
                return;
            }
        };
    }
    global.setScrollFXZoom = setFamilyClass(['zoom'], 'Scroll FX Zoom');
    global.setScrollFXRotate = setFamilyClass(['rotateIn', 'rotateOut'], 'Scroll FX Rotate');

    global.setScrollFXContinuous = function (on) {
        var element = scrollFXElement();
        if (!element)
            return;
        var before = element.classList.contains(FX.continuous);
        var want = text(on) === '1';
        if (before === want)
            return;
        element.classList.toggle(FX.continuous, want);
        edited(element, 'Scroll FX Continuous');
    };

    global.resetScrollFXSettings = function () {
        var element = scrollFXElement();
        if (!element)
            return;
        var before = element.outerHTML;
        var all = sideClasses('in').concat(sideClasses('out'), fxList('zoom'), fxList('rotateIn'), fxList('rotateOut'),
                                           [FX.continuous]);
        panel.replaceClasses(element, all, '');
        [FX.resistance, FX.delay, FX.lock].forEach(function (name) { element.removeAttribute(name); });
        if (element.outerHTML !== before)
            edited(element, 'Reset Scroll FX Settings');
    };

    function firstClassOf(element, list, fallback) {
        for (var i = 0; i < list.length; ++i)
            if (list[i] && element.classList.contains(list[i]))
                return list[i];
        return fallback;
    }

    /* ---- Buy buttons ---- */

    function shopAttributes() {
        var names = [];
        (SHOP.types || []).forEach(function (type) {
            var fields = SHOP[type] || {};
            Object.keys(fields).forEach(function (key) {
                if (key !== 'buttonClass')
                    names.push(fields[key]);
            });
        });
        return names;
    }
    var SHOP_ATTRIBUTES = shopAttributes();

    function shopEdit(name, value, title) {
        var element = target();
        if (!element || SHOP_ATTRIBUTES.indexOf(name) < 0)
            return;
        if (panel.setOrRemove(element, name, value))
            edited(element, title || 'Checkout');
    }

    global.setCheckoutTypeToSelection = function (type) {
        var element = target();
        var value = text(type);
        if (!element || (SHOP.types || []).indexOf(value) < 0)
            return;
        if (panel.setOrRemove(element, SHOP.type, value))
            edited(element, 'Checkout Type');
    };

    global.setEcommerceAttributeValue = function (attr, value) {
        shopEdit(text(attr), text(value), 'Checkout');
    };

    global.setEcommerceCheckboxValue = function (attr, on, undoName) {
        var value = text(on);
        if (value !== 'true' && value !== 'false')
            return;
        shopEdit(text(attr), value, text(undoName));
    };

    global.setStripePaymentType = function (type) {
        var value = text(type);
        if (value === 'payment' || value === 'subscription')
            shopEdit(SHOP.stripe.paymentType, value, 'Stripe Payment Type');
    };

    global.setStripeRedirectPage = function (attr, pageID, undoName) {
        var name = text(attr);
        if ((name === SHOP.stripe.successURL || name === SHOP.stripe.cancelURL) && PAGE_ID.test(text(pageID)))
            shopEdit(name, text(pageID), text(undoName));
    };

    global.setPaddleSuccessType = function (type) {
        var value = text(type);
        var element = target();
        if (!element || ['Default', 'Page', 'URL'].indexOf(value) < 0)
            return;
        var before = element.outerHTML;
        panel.setOrRemove(element, SHOP.paddle.successType, value === 'Default' ? '' : value);
        panel.setOrRemove(element, SHOP.paddle.success, '');
        if (element.outerHTML !== before)
            edited(element, 'Paddle Success Type');
    };

    global.setPaddleSuccessPage = function (pageID) {
        if (PAGE_ID.test(text(pageID)))
            shopEdit(SHOP.paddle.success, text(pageID), 'Paddle Success Page');
    };

    global.setSnipcartProductPage = function (pageID) {
        if (PAGE_ID.test(text(pageID)))
            shopEdit(SHOP.snipcart.productURL, text(pageID), 'Snipcart Item Page');
    };

    global.removeInteractionAttr = function (names, undoName) {
        var element = target();
        if (!element)
            return;
        var changed = false;
        text(names).split(',').forEach(function (name) {
            if (SHOP_ATTRIBUTES.indexOf(name) >= 0 && element.hasAttribute(name)) {
                element.removeAttribute(name);
                changed = true;
            }
        });
        if (changed)
            edited(element, text(undoName));
    };

    /* The Snipcart product picture (image target 20). */
    function wrapUSI() {
        var placeImage = global.USI;
        if (typeof placeImage !== 'function' || placeImage.interactionsWrapped)
            return;
        global.USI = function (path, stamp, pattern, extension) {
            if (parseInt(global.ITO, 10) === 20) {
                var element = target();
                var source = text(path) + text(stamp);
                if (element && text(path)) {
                    element.setAttribute(SHOP.snipcart.image, text(path));
                    element.setAttribute(SHOP.snipcart.imageLive, source);
                    edited(element, 'Snipcart Product Image');
                    Zunds.post('updateSnipcartProductImg', text(path));
                }
                return;
            }
            return placeImage.apply(this, arguments);
        };
        global.USI.interactionsWrapped = true;
        // Whoever wraps it later keeps this one inside.
        global.USI.feskWrapped = placeImage.feskWrapped;
    }

    /* ---- Interaction triggers ---- */

    global.setCustomInteractionType = function (trigger, interactionID) {
        var element = target();
        var name = text(trigger);
        var id = text(interactionID);
        if (!element || (tables.triggers || []).indexOf(name) < 0 || (id !== '' && !INTERACTION_ID.test(id)))
            return;
        if (panel.setOrRemove(element, TRIGGER_PREFIX + name, id))
            edited(element, 'Custom Interaction');
    };

    /* An interaction dragged out of the builder onto an element becomes its
     * click trigger; answers whether the text was one. */
    Zunds.interactions = {
        dropOnElement: function (fragment, element) {
            var match = /^<zundsapp-custom-interaction zunds-interaction-id="([^"]*)"><\/zundsapp-custom-interaction>$/.exec(text(fragment).trim());
            if (!match)
                return false;
            if (!INTERACTION_ID.test(match[1]) || !element || element.id === 'doc-root' || $(element).hasClass('page'))
                return true;
            if (panel.setOrRemove(element, TRIGGER_PREFIX + 'click', match[1]))
                edited(element, 'Custom Interaction');
            return true;
        }
    };

    /* ---- What the selection reports ---- */

    Zunds.selection.addDescriber(function (element, description) {
        var attr = function (name) { return element.getAttribute(name) || ''; };
        var entering = attr('data-animation');
        description.animation = {
            style: entering || 'undefined',
            hover: attr('data-hover-animation') || 'undefined',
            speed: familyValue(element, 'speed', false),
            delay: familyValue(element, 'delay', false),
            loops: familyValue(element, 'loops', false),
            direction: directionOf(entering)
        };
        var inClass = firstClassOf(element, sideClasses('in'), fxList('in')[0]);
        var outClass = firstClassOf(element, sideClasses('out'), fxList('out')[0]);
        description.scrollFX = {
            inclass: inClass,
            outclass: outClass,
            zoomclass: firstClassOf(element, fxList('zoom').slice(1), fxList('zoom')[0]),
            rotateInClass: firstClassOf(element, fxList('rotateIn').slice(1), fxList('rotateIn')[0]),
            rotateOutClass: firstClassOf(element, fxList('rotateOut').slice(1), fxList('rotateOut')[0]),
            delay: attr(FX.delay),
            resistance: attr(FX.resistance),
            lock: attr(FX.lock),
            isContinuous: element.classList.contains(FX.continuous) ? 'true' : 'false'
        };
        var triggers = {};
        (tables.triggers || []).forEach(function (name) { triggers[name] = attr(TRIGGER_PREFIX + name); });
        description.customInteraction = triggers;
        var interaction = description.interaction || {};
        var type = attr(SHOP.type);
        var byType = function (field) { return SHOP[type] && SHOP[type][field] ? attr(SHOP[type][field]) : ''; };
        interaction['checkout-type'] = type;
        interaction['payment-type'] = attr(SHOP.stripe.paymentType);
        interaction['price-id'] = attr(SHOP.stripe.priceID);
        interaction.quantity = type === 'paddle' ? attr(SHOP.paddle.quantity) : attr(SHOP.stripe.quantity);
        interaction['success-url'] = type === 'paddle' ? attr(SHOP.paddle.success) : attr(SHOP.stripe.successURL);
        interaction['cancel-url'] = attr(SHOP.stripe.cancelURL);
        interaction['product-id'] = byType('productID');
        interaction.coupon = attr(SHOP.paddle.coupon);
        interaction['allow-quantity'] = attr(SHOP.paddle.allowQuantity);
        interaction['success-type'] = attr(SHOP.paddle.successType) || 'Default';
        interaction['product-url'] = type === 'gumroad' ? attr(SHOP.gumroad.productURL) : attr(SHOP.snipcart.productURL);
        interaction['single-product'] = attr(SHOP.gumroad.singleProduct);
        interaction['product-name'] = attr(SHOP.snipcart.name);
        interaction['product-price'] = attr(SHOP.snipcart.price);
        interaction['product-description'] = attr(SHOP.snipcart.description);
        interaction['product-image'] = attr(SHOP.snipcart.image);
        Object.keys(triggers).forEach(function (name) { interaction[name] = triggers[name]; });
        description.interaction = interaction;
    });

    function setUp() {
        setUpCanvasAnimations();
        wrapUSI();
    }
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', setUp);
    else
        setTimeout(setUp, 0);
})(window);
