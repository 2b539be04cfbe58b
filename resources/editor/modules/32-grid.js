/* The grid controls: while a CSS grid container is selected, bars outside
 * #doc-root show the size of each column and row track and of the gaps
 * between them. A right click on a bar asks for its menu ("Reset Width" or
 * "Reset Height"), which resets that value of the element's classes. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;
    var shown = null;
    var BAR = 12;

    function isGrid(element) {
        if (!element || element.nodeType !== 1 || !document.body.contains(element))
            return false;
        var display = global.getComputedStyle(element).display;
        return display === 'grid' || display === 'inline-grid';
    }

    /* The resolved track sizes in pixels ("100px 50.5px" -> [100, 50.5]). */
    function tracks(value) {
        return String(value || '').split(/\s+/).map(parseFloat).filter(function (n) { return !isNaN(n); });
    }

    function gap(value) {
        var n = parseFloat(value);
        return isNaN(n) ? 0 : n;
    }

    function bar(kind, left, top, width, height, label) {
        return $('<div class="zunds-ui zunds-grid-control"></div>')
            .addClass('grid-control-' + kind)
            .attr('data-grid-control', kind)
            .attr('title', label)
            .text(width > 28 || height > 28 ? label : '')
            .css({ left: left + 'px', top: top + 'px', width: Math.max(width, 1) + 'px', height: Math.max(height, 1) + 'px' });
    }

    function templateLabel(kind, fallback) {
        var values = Zunds.classes && Zunds.classes.gridValues;
        var template = values ? values[kind === 'rows' ? 'rows' : 'columns'] : '';
        return template ? template : fallback;
    }

    function draw() {
        $('.zunds-grid-control').remove();
        if (!isGrid(shown))
            return;
        var style = global.getComputedStyle(shown);
        var r = shown.getBoundingClientRect();
        var x0 = r.left + global.scrollX + (parseFloat(style.paddingLeft) || 0) + (parseFloat(style.borderLeftWidth) || 0);
        var y0 = r.top + global.scrollY + (parseFloat(style.paddingTop) || 0) + (parseFloat(style.borderTopWidth) || 0);
        var columns = tracks(style.gridTemplateColumns);
        var rows = tracks(style.gridTemplateRows);
        var columnGap = gap(style.columnGap);
        var rowGap = gap(style.rowGap);
        var parts = [];
        // One axis: a bar per track and one per gap between two tracks, laid
        // along the axis from `start`; `at(kind, offset, size)` makes a bar.
        function axis(sizes, gapSize, axisName, start, at) {
            var offset = start;
            sizes.forEach(function (size, i) {
                parts.push(at('size-' + axisName, offset, size));
                offset += size;
                if (i < sizes.length - 1 && gapSize > 0) {
                    parts.push(at('gap-' + axisName, offset, gapSize));
                    offset += gapSize;
                }
            });
        }
        var top = r.top + global.scrollY - BAR - 2;
        var left = r.left + global.scrollX - BAR - 2;
        axis(columns, columnGap, 'col', x0, function (kind, x, size) {
            return bar(kind, x, top, size, BAR, Math.round(size) + 'px');
        });
        axis(rows, rowGap, 'row', y0, function (kind, y, size) {
            return bar(kind, left, y, BAR, size, Math.round(size) + 'px');
        });
        parts.forEach(function (part) {
            var kind = part.attr('data-grid-control');
            if (kind === 'size-col' || kind === 'size-row')
                part.attr('title', templateLabel(kind === 'size-row' ? 'rows' : 'columns', part.attr('title')));
            part.appendTo(document.body);
        });
    }

    // Every report of the selection shows the controls of a grid, or none.
    Zunds.selection.onReport(function (element) {
        var grid = isGrid(element) ? element : null;
        var fresh = grid !== shown;
        shown = grid;
        if (grid && fresh) {
            Zunds.classes.gridValues = { columns: '', rows: '' };
            // The class system answers with the templates the classes set.
            Zunds.post('getGridValues', '');
        }
        draw();
    });

    $(global).on('resize scroll', draw);

    document.addEventListener('contextmenu', function (event) {
        var control = event.target && event.target.closest ? event.target.closest('.zunds-grid-control') : null;
        if (!control)
            return;
        event.preventDefault();
        event.stopPropagation();
        Zunds.post('context', 'grid-control-' + control.getAttribute('data-grid-control'));
    }, true);

    /* The class system's answer: the template the classes set. */
    global.updateGridSelectionControlValues = function (kind, value) {
        if ((kind === 'columns' || kind === 'rows') && Zunds.classes)
            Zunds.classes.gridValues[kind] = String(value);
        draw();
    };

    /* The style rules of the page that are the plain rule of a class. */
    function classRules(name) {
        var selector = '.' + CSS.escape(name);
        var found = [];
        Array.prototype.forEach.call(document.styleSheets, function (sheet) {
            var rules;
            try {
                rules = sheet.cssRules;
            } catch (error) {
                return;
            }
            (function walk(list) {
                Array.prototype.forEach.call(list || [], function (rule) {
                    if (rule.selectorText === selector)
                        found.push(rule);
                    else if (rule.cssRules)
                        walk(rule.cssRules);
                });
            })(rules);
        });
        return found;
    }

    /* "Reset Width" / "Reset Height": the selected grid's classes stop
     * setting that value, so the grid takes its own again. Only classes
     * whose rules set it are changed. */
    var gridProperties = ['grid-template-columns', 'column-gap', 'grid-template-rows', 'row-gap'];
    global.resetGridItemSize = function (property) {
        var name = String(property);
        if (!shown || !document.body.contains(shown) || gridProperties.indexOf(name) < 0 || !Zunds.classes)
            return;
        var element = shown;
        var changed = false;
        (element.getAttribute('class') || '').trim().split(/\s+/).forEach(function (cls) {
            if (!cls || Zunds.storage.runtimeClasses().includes(cls))
                return;
            var setting = classRules(cls).filter(function (rule) { return rule.style.getPropertyValue(name) !== ''; });
            if (!setting.length)
                return;
            setting.forEach(function (rule) { rule.style.removeProperty(name); });
            Zunds.classes.valueChanged(cls, name, '', '');
            changed = true;
        });
        if (element.style.getPropertyValue(name)) {
            element.style.removeProperty(name);
            if (element.getAttribute('style') === '')
                element.removeAttribute('style');
            changed = true;
        }
        if (changed)
            Zunds.changed();
        setTimeout(draw, 0);
    };
})(window);
