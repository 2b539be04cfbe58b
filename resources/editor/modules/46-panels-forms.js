/* The page side of the form, field and option-select panels: what forms and
 * their controls report under "additional" when they are selected, and the
 * setters the panels and the option-select editor call. Every setter changes
 * the selected element (TIO) and makes one undo step; values go in as
 * attribute values or text, never as markup. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    /* Set before a click that only reports the selection again. */
    global.blockClickSelection = false;
    document.addEventListener('click', function () { global.blockClickSelection = false; }, false);

    function formTarget() {
        var element = global.TIO && global.TIO.jquery ? global.TIO[0] : global.TIO;
        if (!element || element.nodeType !== 1 || !$(element).closest('#doc-root').length)
            return null;
        return element;
    }

    function formEdited(element, title) {
        Zunds.changed();
        global.AEOM(title);
        if (element && document.body.contains(element))
            Zunds.selection.select(element);
        if (Zunds.layers)
            Zunds.layers.post();
    }

    function asText(value) {
        return value === undefined || value === null ? '' : String(value);
    }

    function isOn(value) {
        return Number(value) === 1 || value === true || value === 'true';
    }

    function attrOr(element, name, fallback) {
        var value = element.getAttribute(name);
        return value === null || value === '' ? fallback : value;
    }

    function setOrDrop(element, name, value) {
        if (value === '' || value === null || value === undefined)
            element.removeAttribute(name);
        else
            element.setAttribute(name, String(value));
    }

    function toggleAttr(element, name, on) {
        if (on)
            element.setAttribute(name, '');
        else
            element.removeAttribute(name);
    }

    function tagIs(element, tags) {
        return !!element && tags.indexOf(element.tagName.toLowerCase()) >= 0;
    }

    function inputOfType(element, type) {
        return tagIs(element, ['input']) && (element.getAttribute('type') || '').toLowerCase() === type;
    }

    /* --- forms --- */

    var successAttributes = ['data-success-msg', 'data-success-item', 'data-success-page', 'data-success-url',
                             'data-success-interaction'];
    var securityAttributes = ['data-security-honeypot', 'data-security-token', 'data-security-timer'];

    function describeForm(element, additional) {
        additional.sendTo = element.getAttribute('data-send-to') || '';
        additional.from = element.getAttribute('data-from') || '';
        additional.subject = attrOr(element, 'data-subject', 'undefined');
        additional.greetingMsg = attrOr(element, 'data-greeting-msg', 'undefined');
        additional.failMsg = element.getAttribute('data-fail-msg') || '';
        additional.postType = attrOr(element, 'data-post-type', 'standard');
        additional.action = attrOr(element, 'action', 'undefined');
        additional.method = attrOr(element, 'method', 'post').toUpperCase();
        additional.successMsg = element.getAttribute('data-success-msg') || '';
        additional.successItemID = attrOr(element, 'data-success-item', 'undefined');
        additional.successPage = attrOr(element, 'data-success-page', 'undefined');
        additional.successURL = attrOr(element, 'data-success-url', 'undefined');
        additional.successInteractionID = attrOr(element, 'data-success-interaction', 'undefined');
        additional.security = {
            honeypot: element.getAttribute(securityAttributes[0]) === 'true',
            token: element.getAttribute(securityAttributes[1]) === 'true',
            timer: element.getAttribute(securityAttributes[2]) === 'true'
        };
    }

    function selectedForm() {
        var element = formTarget();
        return tagIs(element, ['form']) ? element : null;
    }

    /* 0: the exported site handles the form; 1: it posts to its own action. */
    global.setFormType = function (type) {
        var form = selectedForm();
        if (!form)
            return;
        if (Number(type) === 1) {
            if (!form.getAttribute('action'))
                form.setAttribute('action', '#');
            if (!form.getAttribute('method'))
                form.setAttribute('method', 'post');
        } else {
            form.removeAttribute('action');
            form.removeAttribute('method');
        }
        formEdited(form, 'Form Type');
    };

    global.setFormMethod = function (method) {
        var form = selectedForm();
        var value = asText(method).toLowerCase();
        if (!form || (value !== 'post' && value !== 'get'))
            return;
        form.setAttribute('method', value);
        formEdited(form, 'Form Method');
    };

    global.setFormPostType = function (id) {
        var form = selectedForm();
        var value = asText(id);
        if (!form || !/^[A-Za-z0-9_.:-]{1,100}$/.test(value) || value === 'add')
            return;
        setOrDrop(form, 'data-post-type', value === 'standard' ? '' : value);
        formEdited(form, 'Form Delivery');
    };

    /* The success kinds in menu order; a kind shows when its value is the
     * first one set, so choosing one clears the others. */
    global.setFormSuccessType = function (kind) {
        var form = selectedForm();
        var index = parseInt(kind, 10);
        if (!form || !(index >= 0 && index < successAttributes.length))
            return;
        var kept = form.getAttribute(successAttributes[index]);
        successAttributes.forEach(function (name) { form.removeAttribute(name); });
        var defaults = ['Thank you, your message has been sent.', '**no-selection**', asText(global.AP) || '0',
                        'https://', '**no-selection**'];
        form.setAttribute(successAttributes[index], kept || defaults[index]);
        formEdited(form, 'Form Success');
    };

    global.SFSPID = function (pageID) {
        var form = selectedForm();
        var value = asText(pageID);
        if (!form || value === '')
            return;
        form.setAttribute('data-success-page', value);
        formEdited(form, 'Form Success Page');
    };

    global.setFormSecurity = function (honeypot, token, timer) {
        var form = selectedForm();
        if (!form)
            return;
        [honeypot, token, timer].forEach(function (on, i) {
            setOrDrop(form, securityAttributes[i], isOn(on) ? 'true' : '');
        });
        formEdited(form, 'Form Spam Protection');
    };

    /* --- fields --- */

    var inputTypes = ['standard', 'email', 'password', 'number', 'date', 'datetime-local', 'file', 'hidden'];
    /* The file kinds of a file input, by the panel's index. */
    var fileKinds = ['', 'image/*', '.pdf,.doc,.docx,.odt,.rtf,.txt', 'audio/*', 'video/*', '.zip'];

    function describeField(element, additional) {
        var type = (element.getAttribute('type') || 'text').toLowerCase();
        additional.type = type === 'text' || inputTypes.indexOf(type) < 0 ? 'standard' : type;
        additional.placeholder = attrOr(element, 'placeholder', 'undefined');
        additional.maxChar = attrOr(element, 'maxlength', 'undefined');
        additional.required = element.hasAttribute('required');
        additional.validateMSG = attrOr(element, 'data-validate-msg', 'undefined');
        additional.validateErrorMSG = attrOr(element, 'data-validate-error-msg', 'undefined');
        var files = fileKinds.indexOf(element.getAttribute('accept') || '');
        additional.fileUploadData = {
            files: files < 0 ? 0 : files,
            multiple: element.hasAttribute('multiple'),
            fileSize: attrOr(element, 'data-max-file-size', 'undefined'),
            multiFileSize: attrOr(element, 'data-max-multi-file-size', 'undefined')
        };
    }

    function describeTextArea(element, additional) {
        additional.rows = attrOr(element, 'rows', 'undefined');
        additional.placeholder = attrOr(element, 'placeholder', 'undefined');
        additional.maxChar = attrOr(element, 'maxlength', 'undefined');
        additional.required = element.hasAttribute('required');
        additional.validateMSG = attrOr(element, 'data-validate-msg', 'undefined');
    }

    /* The label of a radio or checkbox: label[for=id], the next label, or
     * the label around it. */
    function choiceLabel(element) {
        if (element.id) {
            var byFor = $(element).closest('form, #doc-root').find('label[for="' + $.escapeSelector(element.id) + '"]');
            if (byFor.length)
                return byFor[0];
        }
        var next = element.nextElementSibling;
        if (next && next.tagName.toLowerCase() === 'label')
            return next;
        return $(element).closest('label')[0] || null;
    }

    function choiceWrapper(element) {
        return $(element).closest('.form-check')[0] || null;
    }

    function describeChoice(element, additional) {
        var label = choiceLabel(element);
        var wrapper = choiceWrapper(element);
        additional.label = label ? (label.textContent || '').trim() : 'undefined';
        additional.layout = wrapper && wrapper.classList.contains('form-check-inline') ? 1 : 0;
        if (inputOfType(element, 'radio')) {
            additional.group = attrOr(element, 'name', 'undefined');
            additional.value = attrOr(element, 'value', 'undefined');
            return;
        }
        additional.selected = element.hasAttribute('checked');
        additional.style = wrapper && wrapper.classList.contains('form-switch') ? 1 : 0;
        additional.required = element.hasAttribute('required');
        additional.validateMSG = attrOr(element, 'data-validate-msg', 'undefined');
    }

    function describeOptionSelect(element, additional) {
        additional.required = element.hasAttribute('required');
        additional.noSelectMSG = attrOr(element, 'data-no-select-msg', 'undefined');
        additional.validateMSG = attrOr(element, 'data-validate-msg', 'undefined');
    }

    /* The label field of radios and checkboxes edits the label's text. */
    Zunds.fieldEditors = Zunds.fieldEditors || {};
    Zunds.fieldEditors['zunds-choice-label'] = function (element, value) {
        if (!inputOfType(element, 'radio') && !inputOfType(element, 'checkbox'))
            return false;
        var label = choiceLabel(element);
        if (!label) {
            label = document.createElement('label');
            label.className = 'form-check-label';
            element.parentNode.insertBefore(label, element.nextSibling);
        }
        if (label.textContent === value)
            return false;
        label.textContent = value;
        return true;
    };

    global.setInputFieldType = function (type) {
        var element = formTarget();
        var value = asText(type);
        if (!tagIs(element, ['input']) || inputTypes.indexOf(value) < 0 ||
            inputOfType(element, 'radio') || inputOfType(element, 'checkbox'))
            return;
        element.setAttribute('type', value === 'standard' ? 'text' : value);
        formEdited(element, 'Input Type');
    };

    global.setInputFieldRequired = function (on) {
        var element = formTarget();
        if (!tagIs(element, ['input', 'textarea', 'select']))
            return;
        toggleAttr(element, 'required', isOn(on));
        formEdited(element, 'Required');
    };

    global.setFileUploadSupportedFileTypes = function (type) {
        var element = formTarget();
        var value = asText(type);
        if (!inputOfType(element, 'file') || fileKinds.indexOf(value) < 0)
            return;
        setOrDrop(element, 'accept', value);
        formEdited(element, 'Supported Files');
    };

    global.setFileUploadAllowMultiSelect = function (on) {
        var element = formTarget();
        if (!inputOfType(element, 'file'))
            return;
        toggleAttr(element, 'multiple', isOn(on));
        formEdited(element, 'Multiple Files');
    };

    /* Radios and checkboxes: 0 stacked, 1 inline. */
    global.SRCL = function (layout) {
        var element = formTarget();
        var wrapper = element && choiceWrapper(element);
        if (!wrapper || !(inputOfType(element, 'radio') || inputOfType(element, 'checkbox')))
            return;
        wrapper.classList.toggle('form-check-inline', Number(layout) === 1);
        formEdited(element, 'Layout');
    };

    /* 0 a checkbox, 1 a switch. */
    global.setCheckboxStyle = function (style) {
        var element = formTarget();
        var wrapper = element && choiceWrapper(element);
        if (!wrapper || !inputOfType(element, 'checkbox'))
            return;
        var isSwitch = Number(style) === 1;
        wrapper.classList.toggle('form-switch', isSwitch);
        setOrDrop(element, 'role', isSwitch ? 'switch' : '');
        formEdited(element, 'Checkbox Style');
    };

    global.setCheckboxState = function (on) {
        var element = formTarget();
        if (!inputOfType(element, 'checkbox'))
            return;
        toggleAttr(element, 'checked', isOn(on));
        element.checked = isOn(on);
        formEdited(element, 'Checkbox State');
    };

    global.setCheckboxRequired = function (on) {
        var element = formTarget();
        if (!inputOfType(element, 'checkbox'))
            return;
        toggleAttr(element, 'required', isOn(on));
        formEdited(element, 'Required');
    };

    /* --- option selects --- */

    function selectedSelect() {
        var element = formTarget();
        return tagIs(element, ['select']) ? element : null;
    }

    function optionsOf(select) {
        return $(select).children('option').toArray();
    }

    function indexArg(value, limit) {
        var index = parseInt(value, 10);
        return index >= 0 && index <= limit ? index : -1;
    }

    /* The options as the editor window reads them: {"title","value"}
     * objects joined by the item separator. */
    global.createSelectOptionDataArray = function () {
        var select = selectedSelect();
        if (!select)
            return '';
        return optionsOf(select).map(function (option) {
            return JSON.stringify({ title: option.textContent || '', value: option.getAttribute('value') || '' });
        }).join('/**,**/');
    };

    global.addSelectOptionItem = function (index) {
        var select = selectedSelect();
        if (!select)
            return;
        var options = optionsOf(select);
        var at = indexArg(index, options.length);
        if (at < 0)
            return;
        var option = options.length ? options[options.length - 1].cloneNode(false) : document.createElement('option');
        option.removeAttribute('selected');
        option.removeAttribute('id');
        option.removeAttribute('data-zundsapp-layer-id');
        option.textContent = 'New Option';
        option.setAttribute('value', '0');
        select.insertBefore(option, at < options.length ? options[at] : null);
        // The tree gets the option's row in place of a fresh description.
        if (Zunds.layers)
            Zunds.layers.inserted([option]);
        formEdited(select, 'Add Select Item');
    };

    global.removeSelectOptionItem = function (index) {
        var select = selectedSelect();
        if (!select)
            return;
        var options = optionsOf(select);
        var at = indexArg(index, options.length - 1);
        if (at < 0 || options.length <= 1)
            return;
        select.removeChild(options[at]);
        formEdited(select, 'Remove Select Item');
    };

    global.moveSelectOptionItem = function (from, to) {
        var select = selectedSelect();
        if (!select)
            return;
        var options = optionsOf(select);
        var a = indexArg(from, options.length - 1);
        var b = indexArg(to, options.length - 1);
        if (a < 0 || b < 0 || a === b)
            return;
        var moving = options[a];
        select.removeChild(moving);
        var rest = optionsOf(select);
        select.insertBefore(moving, b < rest.length ? rest[b] : null);
        formEdited(select, 'Option Item Ordering');
    };

    global.updateSelectOptionItem = function (index, title, value) {
        var select = selectedSelect();
        if (!select)
            return;
        var options = optionsOf(select);
        var at = indexArg(index, options.length - 1);
        if (at < 0)
            return;
        var option = options[at];
        if (option.textContent === asText(title) && option.getAttribute('value') === asText(value))
            return;
        option.textContent = asText(title);
        option.setAttribute('value', asText(value));
        formEdited(select, 'Option Select Item');
    };

    /* --- what a selection reports --- */

    var formDescribers = {
        'Form': describeForm,
        'Field': describeField,
        'Text Area': describeTextArea,
        'Radio': describeChoice,
        'Checkbox': describeChoice,
        'Option Select': describeOptionSelect
    };

    Zunds.selection.addDescriber(function (element, description) {
        var describe = formDescribers[description.type];
        if (describe)
            describe(element, description.additional);
    });
})(window);
