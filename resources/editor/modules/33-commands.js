/* Selection moves and nudges: select the neighbour above, below, left or
 * right (ABA, ABB, ABL, ABR), move the element one place (nudgeElementUp,
 * nudgeElementDown, MOTL, MOTR), align it (alignElementHorizontally), step
 * its size (SOU, SOD) and set its opacity (setObjOpacity). */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    function selectedElement() {
        var element = Zunds.selection.element();
        return element && document.body.contains(element) ? element : null;
    }

    function movable(element) {
        return element && !Zunds.actions.isStructural(element);
    }

    function kindTitle(element, verb) {
        return verb + ($(element).hasClass('zund') ? ' Zund' : ' Fesk');
    }

    function isColumn(element) {
        return /(^| )col(-|$| )/.test(element.className || '') && $(element).parent().hasClass('row');
    }

    function select(element) {
        if (element && movable(element))
            Zunds.selection.select(element);
    }

    /* --- selecting a neighbour --- */

    global.ABA = function () {
        var element = selectedElement();
        if (element)
            select(element.previousElementSibling || element.parentElement);
    };

    global.ABB = function () {
        var element = selectedElement();
        if (element)
            select(element.nextElementSibling || element.firstElementChild);
    };

    /* Left and right: the neighbouring column (the element at the same place
     * in it when the selection sits inside a column), else the sibling. */
    function sideways(step) {
        var element = selectedElement();
        if (!element)
            return;
        var column = isColumn(element) ? element : $(element).parent().closest('.row > [class*="col"]')[0];
        if (!column) {
            select(step < 0 ? element.previousElementSibling : element.nextElementSibling);
            return;
        }
        var next = step < 0 ? column.previousElementSibling : column.nextElementSibling;
        if (!next)
            return;
        if (column === element) {
            select(next);
            return;
        }
        var index = $(column).children().index($(element).closest($(column).children()));
        select(next.children[Math.max(0, Math.min(index, next.children.length - 1))] || next);
    }

    global.ABL = function () { sideways(-1); };
    global.ABR = function () { sideways(1); };

    /* --- moving one place --- */

    global.nudgeElementUp = function () {
        var element = selectedElement();
        if (!movable(element) || !element.previousElementSibling)
            return;
        Zunds.layers.moved(element, function () {
            element.parentNode.insertBefore(element, element.previousElementSibling);
        });
        Zunds.selection.refreshBox();
        Zunds.actions.finish(kindTitle(element, 'Move'));
    };

    global.nudgeElementDown = function () {
        var element = selectedElement();
        if (!movable(element) || !element.nextElementSibling)
            return;
        Zunds.layers.moved(element, function () {
            element.parentNode.insertBefore(element.nextElementSibling, element);
        });
        Zunds.selection.refreshBox();
        Zunds.actions.finish(kindTitle(element, 'Move'));
    };

    /* A column changes places with its neighbour; an element inside a
     * column moves to the end of the neighbouring column. */
    function moveSideways(step) {
        var element = selectedElement();
        if (!movable(element))
            return;
        if (isColumn(element)) {
            var neighbour = step < 0 ? element.previousElementSibling : element.nextElementSibling;
            if (!neighbour)
                return;
            Zunds.layers.moved(element, function () {
                if (step < 0)
                    element.parentNode.insertBefore(element, neighbour);
                else
                    element.parentNode.insertBefore(neighbour, element);
            });
        } else {
            var column = $(element).parent().closest('.row > [class*="col"]')[0];
            var target = column && (step < 0 ? column.previousElementSibling : column.nextElementSibling);
            if (!target)
                return;
            Zunds.layers.moved(element, function () { target.appendChild(element); });
        }
        Zunds.selection.refreshBox();
        Zunds.actions.finish(kindTitle(element, 'Move'));
    }

    global.MOTL = function () { moveSideways(-1); };
    global.MOTR = function () { moveSideways(1); };

    /* 0 toggles left alignment, 1 right alignment. */
    global.alignElementHorizontally = function (side) {
        var element = selectedElement();
        if (!movable(element) || $(element).hasClass('zund'))
            return;
        var own = Number(side) === 1 ? 'float-end' : 'float-start';
        var other = own === 'float-end' ? 'float-start' : 'float-end';
        element.classList.remove(other);
        element.classList.toggle(own);
        if (element.getAttribute('class') === '')
            element.removeAttribute('class');
        Zunds.selection.select(element);
        Zunds.actions.finish(kindTitle(element, 'Align'));
    };

    /* --- size steps --- */

    var sizeSteps = [
        { test: function (e) { return e.tagName === 'BUTTON' || (e.tagName === 'A' && e.classList.contains('btn')); },
          steps: ['btn-sm', '', 'btn-lg', 'btn-xl'] },
        { test: function (e) { return e.tagName === 'I' || e.classList.contains('zundsapp-icon'); },
          steps: ['icon-sm', '', 'icon-md', 'icon-lg', 'icon-xl'] },
        { test: function (e) { return e.tagName === 'IMG'; }, steps: ['w-25', 'w-50', 'w-75', '', 'w-100'] },
        { test: function (e) { return /^H[1-6]$/.test(e.tagName); }, steps: ['display-6', '', 'display-4', 'display-2'] },
        { test: function () { return true; }, steps: ['small', '', 'lead'] }
    ];

    function stepSize(direction) {
        var element = selectedElement();
        if (!movable(element) || $(element).hasClass('zund'))
            return;
        var table = sizeSteps.filter(function (s) { return s.test(element); })[0].steps;
        // The step the element is at: its size class, else the plain size ('').
        var at = table.indexOf('');
        for (var j = 0; j < table.length; ++j)
            if (table[j] && element.classList.contains(table[j]))
                at = j;
        var next = Math.max(0, Math.min(table.length - 1, at + direction));
        if (next === at)
            return;
        table.forEach(function (name) {
            if (name)
                element.classList.remove(name);
        });
        if (table[next])
            element.classList.add(table[next]);
        if (element.getAttribute('class') === '')
            element.removeAttribute('class');
        Zunds.selection.select(element);
        Zunds.actions.finish(kindTitle(element, 'Resize'));
    }

    global.SOU = function () { stepSize(1); };
    global.SOD = function () { stepSize(-1); };

    /* The opacity menu's title is the value: "50%" (or "0.5"). 100 % takes
     * the inline opacity away. */
    global.setObjOpacity = function (title) {
        var element = selectedElement();
        var text = String(title || '').trim();
        var value = parseFloat(text);
        if (!movable(element) || !isFinite(value))
            return;
        if (text.indexOf('%') >= 0 || value > 1)
            value = value / 100;
        value = Math.max(0, Math.min(1, value));
        if (value >= 1)
            element.style.removeProperty('opacity');
        else
            element.style.opacity = String(Math.round(value * 100) / 100);
        if (element.getAttribute('style') === '')
            element.removeAttribute('style');
        Zunds.selection.refreshBox();
        Zunds.actions.finish('Opacity');
    };
})(window);
