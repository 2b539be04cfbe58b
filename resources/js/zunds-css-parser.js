// Validates CSS declaration text for the class editor and the automation
// bridge. Loaded after the CSSTree library (global `csstree`) into a fresh
// script engine; `validateCSS(text)` answers a JSON text
// {css, removed, valid}: `css` holds the declarations that passed, each as it
// was written, joined with ";".
(function (global) {
    'use strict';

    // Values the grammar cannot judge before the page resolves them.
    var unresolved = /(^|[^a-z-])(var|env|attr)\(/i;

    function judge(node) {
        if (node.value && node.value.type === 'Raw')
            return node.value.value.trim() !== '' ? 'unparsed' : 'empty';
        var property = node.property;
        if (property.indexOf('--') === 0)
            return null;
        var source = csstree.generate(node.value);
        if (unresolved.test(source))
            return null;
        var known = csstree.lexer.getProperty(property);
        // Properties the grammar does not know yet (new or vendor ones) are the
        // browser's to judge; a known property must match its grammar.
        if (!known)
            return null;
        var match = csstree.lexer.matchProperty(property, node.value);
        return match.error ? 'mismatch' : null;
    }

    global.validateCSS = function (text) {
        text = String(text === undefined || text === null ? '' : text);
        var kept = [];
        var removed = 0;
        var parseErrors = 0;
        var ast = csstree.parse(text, {
            context: 'declarationList',
            positions: true,
            onParseError: function () { parseErrors++; }
        });
        ast.children.forEach(function (node) {
            if (node.type !== 'Declaration') {
                removed++;
                return;
            }
            if (judge(node) !== null) {
                removed++;
                return;
            }
            kept.push(text.substring(node.loc.start.offset, node.loc.end.offset).trim());
        });
        return JSON.stringify({
            css: kept.length ? kept.join(';') + ';' : '',
            removed: removed,
            valid: removed === 0 && parseErrors === 0
        });
    };
})(this);
