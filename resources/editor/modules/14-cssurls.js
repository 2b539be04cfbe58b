/* The one reader of url(...) in CSS text, by the CSS syntax: a quoted URL
 * ends at its own closing quote (a ")" or the other quote inside it is part
 * of the name), an unquoted one at the first white space or ")" that no
 * backslash escapes, and escapes are turned back before the value is seen.
 * Comments and strings outside url(...) are passed over. Used wherever the
 * page reads or rewrites the files CSS names: export, copies, sections and
 * templates. */
(function (global) {
    'use strict';

    var Zunds = global.Zunds;

    function isSpace(c) {
        return c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';
    }

    function isHex(c) {
        return /^[0-9A-Fa-f]$/.test(c);
    }

    /* An escape at css[at] (the backslash): [the character, the index after it]. */
    function readEscape(css, at) {
        var next = css.charAt(at + 1);
        if (!next)
            return ['', at + 1];
        if (!isHex(next))
            return [next, at + 2];
        var end = at + 1;
        while (end < css.length && end < at + 7 && isHex(css.charAt(end)))
            ++end;
        var code = parseInt(css.slice(at + 1, end), 16);
        if (isSpace(css.charAt(end)))
            ++end;
        if (code === 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return ['\uFFFD', end];
        return [String.fromCodePoint(code), end];
    }

    /* Characters from css[i] until `stop` says "end" (the stop character
     * not taken) or "fail", escapes turned back: [value, index] or null. */
    function readUntil(css, i, stop) {
        var value = '';
        while (i < css.length) {
            var c = css.charAt(i);
            var verdict = stop(c);
            if (verdict)
                return verdict === 'end' ? [value, i] : null;
            if (c === '\\') {
                if (css.charAt(i + 1) === '\n') {
                    i += 2;
                    continue;
                }
                var escaped = readEscape(css, i);
                value += escaped[0];
                i = escaped[1];
                continue;
            }
            value += c;
            ++i;
        }
        return null;
    }

    /* A quoted text starting at css[at] (the quote): [value, index after it]
     * or null when it does not close. */
    function readString(css, at) {
        var quote = css.charAt(at);
        var read = readUntil(css, at + 1, function (c) {
            return c === quote ? 'end' : c === '\n' ? 'fail' : '';
        });
        return read ? [read[0], read[1] + 1] : null;
    }

    /* The url(...) at css[at] ("url(" already matched): {value, end} or null. */
    function readURL(css, at) {
        var i = at + 4;
        while (isSpace(css.charAt(i)))
            ++i;
        var c = css.charAt(i);
        var read = c === '"' || c === '\''
            ? readString(css, i)
            : readUntil(css, i, function (d) {
                return d === ')' || isSpace(d) ? 'end' : d === '"' || d === '\'' || d === '(' ? 'fail' : '';
            });
        if (!read)
            return null;
        i = read[1];
        while (isSpace(css.charAt(i)))
            ++i;
        return css.charAt(i) === ')' ? { value: read[0], end: i + 1 } : null;
    }

    /* A URL as CSS text: always quoted, so any name reads back the same. */
    function quoted(value) {
        return 'url("' + String(value).replace(/[\\"]/g, '\\$&').replace(/\n/g, '\\a ') + '")';
    }

    /* Calls `visit(value)` for every url(...) of `css`; a text it answers
     * replaces that url(...) (written quoted), anything else keeps it. */
    function replaceURLs(css, visit) {
        css = css === undefined || css === null ? '' : String(css);
        var out = '';
        var last = 0;
        var i = 0;
        while (i < css.length) {
            var c = css.charAt(i);
            if (c === '/' && css.charAt(i + 1) === '*') {
                var close = css.indexOf('*/', i + 2);
                i = close < 0 ? css.length : close + 2;
                continue;
            }
            if (c === '"' || c === '\'') {
                var string = readString(css, i);
                i = string ? string[1] : i + 1;
                continue;
            }
            if (c === '\\') {
                i += 2;
                continue;
            }
            if ((c === 'u' || c === 'U') && css.slice(i, i + 4).toLowerCase() === 'url(' &&
                !/[A-Za-z0-9_-]/.test(css.charAt(i - 1))) {
                var url = readURL(css, i);
                if (url) {
                    var next = visit(url.value);
                    if (typeof next === 'string') {
                        out += css.slice(last, i) + quoted(next);
                        last = url.end;
                    }
                    i = url.end;
                    continue;
                }
            }
            ++i;
        }
        return out + css.slice(last);
    }

    Zunds.cssURLs = {
        replace: replaceURLs,
        /* Every URL `css` names, in order, each once. */
        list: function (css) {
            var found = [];
            replaceURLs(css, function (value) {
                if (value && found.indexOf(value) < 0)
                    found.push(value);
            });
            return found;
        }
    };
})(window);
