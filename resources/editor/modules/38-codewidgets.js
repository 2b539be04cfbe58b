/* Code widgets, and the selected element's HTML in the code editor.
 *
 * A code widget is an element with a data-widget-id ("cw-" and letters, digits,
 * "_" or "-") whose code sits in its <codewidget> child. A live widget shows
 * its code as HTML (inert, like every markup the canvas takes in); a stored
 * one carries the class zunds-hide-custom-html and only a
 * <zundsappsnippet snippet-id="..."> placeholder, its code kept by the
 * program.
 *
 * The page tells the program when a widget is selected ("loadHTMLWidget")
 * and when a copy got an id of its own ("duplicateCodeWidget"); the program
 * writes widget code through setCodeWidgetHTML / storeSelectedCodeWidget /
 * liveSelectedCodeWidget. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var SEPARATOR = '/***!codewidgetid-end!***/';
    var ID = /^cw-[A-Za-z0-9_-]{1,64}$/;
    var HIDDEN = 'zunds-hide-custom-html';

    function widgetsIn(root) {
        return $(root).find('[data-widget-id]').addBack('[data-widget-id]').toArray();
    }

    function idTaken(id) {
        return document.querySelector('[data-widget-id="' + CSS.escape(id) + '"]') !== null;
    }

    var counter = 0;
    /* An id no widget of the page has, unlikely to meet a stored record of
     * a widget deleted earlier. */
    function newID() {
        var id;
        do {
            id = 'cw-' + Date.now().toString(36) + (++counter).toString(36) +
                Math.floor(Math.random() * 1296).toString(36);
        } while (idTaken(id));
        return id;
    }

    /* The <codewidget> child, made when missing (a widget inserted by an
     * older build is a bare box: its content moves into the child). */
    function codeElement(widget) {
        var code = null;
        for (var i = 0; i < widget.children.length; ++i)
            if (widget.children[i].tagName.toLowerCase() === 'codewidget')
                code = widget.children[i];
        if (!code) {
            code = document.createElement('codewidget');
            while (widget.firstChild)
                code.appendChild(widget.firstChild);
            widget.appendChild(code);
        }
        return code;
    }

    /* The code as the user wrote it: what the canvas keeps inert (handlers,
     * frames) given back, as the project file stores markup. */
    function storedCode(widget) {
        var copy = Zunds.storage.storedCopy(codeElement(widget));
        [copy].concat(Array.prototype.slice.call(copy.querySelectorAll('*'))).forEach(function (element) {
            element.removeAttribute('data-zundsapp-layer-id');
            Array.prototype.slice.call(element.attributes).forEach(function (attribute) {
                if (attribute.name.indexOf('zunds-on') !== 0)
                    return;
                element.removeAttribute(attribute.name);
                element.setAttribute(attribute.name.slice(6), attribute.value);
            });
        });
        return copy.innerHTML;
    }

    function isWidget(element) {
        return !!element && element.nodeType === 1 &&
            (element.hasAttribute('data-widget-id') || element.classList.contains('zunds-code-widget'));
    }

    /* A widget with its id and code child, whatever build made it. */
    function prepared(element) {
        if (!isWidget(element))
            return null;
        if (!ID.test(element.getAttribute('data-widget-id') || ''))
            element.setAttribute('data-widget-id', newID());
        element.classList.add('zunds-code-widget');
        codeElement(element);
        return element;
    }

    function selectedWidget() {
        var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
        return prepared(element || null);
    }

    Zunds.codeWidgets = {
        separator: SEPARATOR,
        /* The markup of a new widget. */
        markup: function () {
            return '<div class="zunds-code-widget" data-widget-id="' + newID() + '"><codewidget></codewidget></div>';
        },
        isWidget: isWidget,
        codeOf: storedCode
    };

    /* The selection tells whether the widget previews its code. */
    Zunds.selection.addDescriber(function (element, description) {
        if (description.type !== 'Code Widget' || !prepared(element))
            return;
        description.additional.preview = !element.classList.contains(HIDDEN);
        description.additional.widgetID = element.getAttribute('data-widget-id');
    });

    /* A newly selected widget goes to the code editor when it is open; so
     * does a click on the selected one (the editor's Code Widget item). */
    function postLoad(widget) {
        Zunds.post('loadHTMLWidget', widget.getAttribute('data-widget-id') + SEPARATOR + storedCode(widget));
    }
    var lastReported = null;
    Zunds.selection.onReport(function (element) {
        var widget = element && isWidget(element) ? prepared(element) : null;
        if (widget === lastReported)
            return;
        lastReported = widget;
        if (widget)
            postLoad(widget);
    });
    // Runs before the selection's own click handler (jQuery calls the
    // deeper match first): a widget selected already is not reported anew.
    $(document).on('click', '#doc-root [data-widget-id], #doc-root .zunds-code-widget', function () {
        if (this === lastReported && prepared(this))
            postLoad(this);
    });

    /* Copies (duplicate, paste, a duplicated section) keep the first widget
     * its id; each further one gets a new id and its stored code is copied
     * under it. */
    function separateCopies() {
        var seen = {};
        widgetsIn(document.getElementById('doc-root')).forEach(function (widget) {
            var id = widget.getAttribute('data-widget-id');
            if (!ID.test(id || '') || !seen[id]) {
                if (id)
                    seen[id] = true;
                return;
            }
            var fresh = newID();
            widget.setAttribute('data-widget-id', fresh);
            $(widget).find('zundsappsnippet').each(function () {
                if (this.getAttribute('snippet-id') === id)
                    this.setAttribute('snippet-id', fresh);
            });
            seen[fresh] = true;
            Zunds.post('duplicateCodeWidget', id + SEPARATOR + fresh);
        });
    }
    Zunds.onAfterEdit(function () {
        try {
            separateCopies();
        } catch (error) {
            Zunds.debug('code widgets: ' + error);
        }
    });

    function setCode(widget, html) {
        Zunds.insertInert(html, codeElement(widget), 'replace');
    }

    /* The program's writes. Code arrives as a value (never pasted into the
     * script) and enters through the canvas's one markup road. */
    global.setCodeWidgetHTML = function (id, html) {
        var widget = document.querySelector('#doc-root [data-widget-id="' + CSS.escape(String(id)) + '"]');
        if (!widget)
            return;
        setCode(widget, html);
        global.AEOM();
    };

    /* The selected widget shows the placeholder of its stored code. */
    global.storeSelectedCodeWidget = function () {
        var widget = selectedWidget();
        if (!widget)
            return;
        widget.classList.add(HIDDEN);
        var placeholder = document.createElement('zundsappsnippet');
        placeholder.setAttribute('snippet-id', widget.getAttribute('data-widget-id'));
        var code = codeElement(widget);
        while (code.firstChild)
            code.removeChild(code.firstChild);
        code.appendChild(placeholder);
        Zunds.changed();
        global.AEOM('Store Code Widget');
    };

    /* The selected widget previews its code again. */
    global.liveSelectedCodeWidget = function (html) {
        var widget = selectedWidget();
        if (!widget)
            return;
        widget.classList.remove(HIDDEN);
        setCode(widget, html);
        Zunds.changed();
        global.AEOM('Preview Code Widget');
    };

    /* The selected widget's id and code, as the store and edit messages
     * carry them. */
    global.selectedCodeWidgetMessage = function () {
        var widget = selectedWidget();
        return widget ? widget.getAttribute('data-widget-id') + SEPARATOR + storedCode(widget) : '';
    };
    /* The selected element's HTML for the code editor: the element is marked
     * as the one being edited (a mark the project file never keeps). */
    var ACTIVE = 'zundsapp-currentActiveObject';
    Zunds.storage.addRuntimeClass(ACTIVE);
    global.selectedElementEditMessage = function () {
        var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
        if (!element || !$(element).closest('#doc-root').length)
            return '';
        $('#doc-root .' + ACTIVE).removeClass(ACTIVE);
        element.classList.add(ACTIVE);
        return ACTIVE + SEPARATOR + Zunds.storage.storedCopy(element).innerHTML;
    };
    global.setActiveObjectHTML = function (html) {
        var element = document.querySelector('#doc-root .' + ACTIVE);
        if (!element)
            return;
        Zunds.insertInert(html, element, 'replace');
        Zunds.changed();
        global.AEOM('Edit HTML');
    };
})(window);
