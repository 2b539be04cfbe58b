/* The inspector's calls on the selected element: field edits, the class
 * token field, the freehand (automatic) class, the device frame and the
 * colour swatch. Every edit marks the project changed and ends with AEOM()
 * once; values are set as attribute values or class names, never as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var attributeName = /^[A-Za-z_][A-Za-z0-9_:.-]*$/;
    var reservedClasses = ['app-container', 'app-canvas', 'page', 'active-page', 'fesk-element-selection',
                           'active-text-obj'];

    /* The image target code: what the next chosen asset is for. */
    global.ITO = 1;

    /* The active page's identifier; its container is "#pc-" + AP. */
    Object.defineProperty(global, 'AP', {
        configurable: true,
        get: function () { return Zunds.activePageID; },
        set: function (value) { Zunds.activePageID = String(value); }
    });

    /* Opens the asset chooser for the current image target code. */
    global.AAL = function () {
        Zunds.post('assets', String(global.ITO));
    };

    /* What every panel module shares: the selected element, the end of an
     * edit, and class and attribute changes made of plain values. */
    var panel = Zunds.panel = {
        /* The selected element (TIO) when it lies in the document, else null. */
        target: function () {
            var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
            if (!element || element.nodeType !== 1 || !$(element).closest('#doc-root').length)
                return null;
            return element;
        },
        /* Ends an edit: one change, one undo step titled `title`, the element
         * selected again unless `reselect` is false, the layers refreshed. */
        edited: function (element, title, reselect) {
            Zunds.changed();
            global.AEOM(title);
            if (reselect === false)
                Zunds.selection.shown();
            else if (element && document.body.contains(element))
                Zunds.selection.select(element);
            if (Zunds.layers)
                Zunds.layers.post();
        },
        text: function (value) {
            return value === undefined || value === null ? '' : String(value);
        },
        /* Class names a setter may put on an element: plain tokens only. */
        tokens: function (value) {
            return panel.text(value).split(/\s+/).filter(function (c) { return /^[A-Za-z0-9_-]+$/.test(c); });
        },
        /* Puts `value`'s classes in place of every class of `family`; answers
         * whether the class list changed. */
        replaceClasses: function (element, family, value) {
            var before = element.getAttribute('class') || '';
            family.forEach(function (c) {
                panel.tokens(c).forEach(function (t) { element.classList.remove(t); });
            });
            panel.tokens(value).forEach(function (t) { element.classList.add(t); });
            if (element.getAttribute('class') === '')
                element.removeAttribute('class');
            return (element.getAttribute('class') || '') !== before;
        },
        /* Sets an attribute, or removes it for an empty value; whether it changed. */
        setOrRemove: function (element, name, value) {
            var v = panel.text(value);
            var before = Zunds.inertAttributeValue(element, name);
            if (v === '') {
                if (before === null)
                    return false;
                Zunds.removeInertAttribute(element, name);
                return true;
            }
            if (before === v)
                return false;
            Zunds.setInertAttribute(element, name, v);
            return true;
        }
    };
    var selectedElement = panel.target;

    function edited(element, reselect) {
        panel.edited(element, undefined, !!reselect);
    }

    /* The elements an id must be unique among: the active page and the global areas. */
    function idTaken(element, id) {
        var taken = false;
        $('#doc-root').find('[id]').each(function () {
            if (this === element || this.id !== id)
                return;
            var page = $(this).closest('#doc-root .page');
            if (!page.length || page.hasClass('active-page'))
                taken = true;
        });
        return taken;
    }

    function setID(element, value) {
        var id = String(value).trim().toLowerCase();
        if (id === element.id)
            return false;
        if (id === '') {
            element.removeAttribute('id');
            return true;
        }
        if (/^[0-9]/.test(id)) {
            Zunds.alert('nError');
            return false;
        }
        if (/\s/.test(id) || idTaken(element, id)) {
            Zunds.alert('name');
            return false;
        }
        element.id = id;
        return true;
    }

    /* A plain field of the inspector: the attribute (or the id) of the
     * selected element takes the value; an empty value removes it. What
     * would act on the canvas (handlers, frames' addresses) is kept inert. */
    global.sidebarFieldDataChanged = function (attr, value) {
        var element = selectedElement();
        var name = String(attr);
        var text = value === undefined || value === null ? '' : String(value);
        if (!element || !attributeName.test(name))
            return;
        // Fields that edit something other than an attribute (forms: the
        // label text of radios and checkboxes) register an editor by name.
        if (Zunds.fieldEditors && Object.prototype.hasOwnProperty.call(Zunds.fieldEditors, name)) {
            if (Zunds.fieldEditors[name](element, text))
                edited(element, false);
            return;
        }
        if (name === 'id') {
            if (setID(element, text))
                edited(element, true);
            return;
        }
        if (!panel.setOrRemove(element, name, text))
            return;
        edited(element, false);
    };

    function cleanClassName(name) {
        return String(name === undefined || name === null ? '' : name).trim();
    }

    /* Adds one class typed into the class token field. */
    global.addClassToObjectViaTokenField = function (name) {
        var element = selectedElement();
        var clean = cleanClassName(name);
        if (!element || clean === '' || /\s/.test(clean) || reservedClasses.indexOf(clean) >= 0)
            return;
        if (element.classList.contains(clean))
            return;
        element.classList.add(clean);
        Zunds.post('addClassName', clean);
        edited(element, true);
    };

    /* Takes a class off the selected element (mode 1), or toggles it. */
    global.TCTB = function (name, mode) {
        var element = selectedElement();
        var clean = cleanClassName(name);
        if (!element || clean === '')
            return;
        if (Number(mode) === 1) {
            if (!element.classList.contains(clean))
                return;
            element.classList.remove(clean);
        } else {
            element.classList.toggle(clean);
        }
        if (element.getAttribute('class') === '')
            element.removeAttribute('class');
        edited(element, true);
    };

    /* The class the class editor last edited on the selected element. */
    global.setElementLastEditedClass = function (name) {
        var element = selectedElement();
        if (element)
            Zunds.selection.setLastEditedClass(element, cleanClassName(name));
    };

    /* The element's automatic class: the one the style controls write to. */
    global.setAutoStyleClass = function (name) {
        var element = selectedElement();
        var clean = cleanClassName(name);
        if (!element || clean === '' || /\s/.test(clean) || element.getAttribute('auto-style-class') === clean)
            return;
        element.setAttribute('auto-style-class', clean);
        edited(element, true);
    };
    global.removeAutoStyleClass = function () {
        var element = selectedElement();
        if (!element || !element.hasAttribute('auto-style-class'))
            return;
        element.removeAttribute('auto-style-class');
        edited(element, true);
    };

    /* The frame of a device mock-up: its device classes are replaced. */
    var deviceClass = /^(zundsapp-device|zundsapp-mb-|iphone-|ipad-|imac-|watch-)/;
    global.setDeviceType = function (classes) {
        var element = selectedElement();
        if (!element)
            return;
        var device = $(element).closest('[class*="zundsapp-device"]')[0] || element;
        var wanted = String(classes).split(/\s+/).filter(function (c) { return /^[A-Za-z0-9_-]+$/.test(c); });
        if (!wanted.length)
            return;
        Array.prototype.slice.call(device.classList).forEach(function (c) {
            if (deviceClass.test(c))
                device.classList.remove(c);
        });
        wanted.forEach(function (c) { device.classList.add(c); });
        edited(device, false);
    };

    /* Clears the selected element's global swatch. */
    global.CCS = function () {
        var element = selectedElement();
        if (!element || typeof global.clearObjColor !== 'function')
            return;
        global.clearObjColor(element, true);
        global.AEOM();
    };
})(window);
