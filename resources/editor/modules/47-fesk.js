/* Custom components (fesks) on the canvas: the instance describes its values
 * into "objectData", the sidebar's controls store values on it (SCBAV), the
 * ID selectors get the page's element ids, and a component image well picks
 * an image through the asset chooser (TCBIA, USI with ITO 100). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var ATTR_NAME = /^[A-Za-z_][A-Za-z0-9_:.-]*$/;

    global.customFeskAttr = '';
    global.customFeskFunc = '';
    global.customFeskImgRes = '1';

    function feskText(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    /* The component instance of the selection. */
    function feskInstance() {
        var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
        if (!element || element.nodeType !== 1)
            element = Zunds.selection.element();
        if (!element || element.nodeType !== 1)
            return null;
        var instance = $(element).closest('customfesk').get(0);
        return instance && $(instance).closest('#doc-root').length ? instance : null;
    }

    /* A name the component may store a value under: an attribute name that is
     * not an event handler. */
    function feskAttrAllowed(name) {
        return ATTR_NAME.test(name) && !/^on/i.test(name) && !/^zunds-on/i.test(name);
    }

    function feskAttrItems(instance) {
        return feskText(instance.getAttribute('custom-attr-items')).split(',')
            .map(function (n) { return n.trim(); })
            .filter(function (n) { return n.length > 0; });
    }

    /* Stores a control's value on the selected component instance. */
    global.SCBAV = function (attr, value) {
        var instance = feskInstance();
        var name = feskText(attr);
        if (!instance || !feskAttrAllowed(name))
            return;
        var stored = feskText(value);
        var items = feskAttrItems(instance);
        if (instance.getAttribute(name) === stored && items.indexOf(name) >= 0)
            return;
        instance.setAttribute(name, stored);
        if (items.indexOf(name) < 0) {
            items.push(name);
            instance.setAttribute('custom-attr-items', items.join(','));
        }
        Zunds.changed();
        Zunds.selection.shown();
        global.AEOM('Custom Fesk');
    };

    /* The ids of the page's elements, by area, for the ID selectors. */
    global.getAvailableObjIDArray = function () {
        var areas = [['#pc-nav', 'header'], ['#pc-' + global.AP, 'page'], ['#pc-footer', 'footer']];
        var items = [];
        areas.forEach(function (area) {
            $(area[0]).find('[id]').each(function () {
                if (this.id && !/^zunds-/.test(this.id))
                    items.push(JSON.stringify({ id: this.id, area: area[1] }));
            });
        });
        Zunds.post('customFeskAvailableIDArray', items.join('/*,*/'));
    };

    /* A component image well asks for an image: the asset chooser opens for
     * target code 100 and remembers which control asked. */
    global.TCBIA = function (attr, func, res) {
        global.customFeskAttr = feskText(attr);
        global.customFeskFunc = feskText(func);
        global.customFeskImgRes = feskText(res) || '1';
        global.ITO = 100;
        if (typeof global.AAL === 'function')
            global.AAL();
    };

    /* An image chosen for a component image well: stored on the instance, and
     * the native side calls the component's function and updates the well. */
    function feskImagePlaced(path) {
        var attr = global.customFeskAttr;
        if (!attr || !feskInstance())
            return false;
        global.SCBAV(attr, path);
        Zunds.post('customFeskImgFunction', [attr, global.customFeskFunc, feskText(path),
                                             global.customFeskImgRes].join('/**CUSTOMFESKDATA**/'));
        return true;
    }

    function wrapUSI() {
        var placeImage = global.USI;
        if (typeof placeImage !== 'function' || placeImage.feskWrapped)
            return;
        global.USI = function (path, stamp, pattern, extension) {
            if (parseInt(global.ITO, 10) === 100 && feskImagePlaced(path))
                return;
            return placeImage.apply(this, arguments);
        };
        global.USI.feskWrapped = true;
    }
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', wrapUSI);
    else
        setTimeout(wrapUSI, 0);

    /* The instance's id and values for the sidebar. */
    Zunds.selection.addDescriber(function (element, description) {
        if (element.tagName.toLowerCase() !== 'customfesk')
            return;
        var additional = description.additional;
        additional['target-id'] = feskText(element.getAttribute('target-id'));
        additional['custom-fesk-unique-id'] = feskText(element.getAttribute('custom-fesk-unique-id'));
        feskAttrItems(element).forEach(function (name) {
            if (ATTR_NAME.test(name) && !Object.prototype.hasOwnProperty.call(additional, name))
                additional[name] = feskText(element.getAttribute(name));
        });
    });
})(window);
