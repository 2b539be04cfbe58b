/*
 * Turns a decoded value into JSON text by one recursive walk that appends to a single buffer.
 * write() follows references first, then prints scalars directly and calls itself for the elements
 * of containers, passing the nesting level down for indentation. As nothing remembers what was
 * printed, a shared object is written in full at each place that refers to it.
 */
#include "model/archive/jsondump.h"

#include <charconv>
#include <cmath>

namespace zunds::archive {

namespace {

void appendString(QByteArray &out, const QString &s)
{
    out.append('"');
    const QByteArray utf8 = s.toUtf8();
    for (char ch : utf8) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and fall under the
        // control-character test below. They are copied as they are.
        const uchar c = uchar(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out.append(buf);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}

void appendReal(QByteArray &out, double r)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(r)) {
        out.append("null");
        return;
    }
    char buf[64];
    // Gives the shortest text that reads back as the same double, which may lack a decimal point.
    const auto res = std::to_chars(buf, buf + sizeof buf, r);
    QByteArray text(buf, int(res.ptr - buf));
    // Adds the point that tells a real from an integer: 3 becomes 3.0, and 1e+30 becomes 1.0e+30
    // because the insertion goes before the exponent.
    if (!text.contains('.')) {
        const int e = text.indexOf('e');
        if (e < 0)
            text.append(".0");
        else
            text.insert(e, ".0");
    }
    out.append(text);
}

void newline(QByteArray &out, bool indented, int level)
{
    if (!indented)
        return;
    out.append('\n');
    out.append(QByteArray(level * 2, ' '));
}

void write(QByteArray &out, const Value &value, bool indented, int level)
{
    const Value &v = value.deref();
    switch (v.kind()) {
    case Kind::Null:
    // A value that is still a reference after deref() has nothing to print, so it is treated like
    // null.
    case Kind::Uid:
        out.append("null");
        return;
    case Kind::Bool:
        out.append(v.toBool() ? "true" : "false");
        return;
    case Kind::Integer:
        // Values above INT64_MAX would come out negative through the signed accessor.
        out.append(v.isUnsigned64() ? QByteArray::number(v.toUnsigned()) : QByteArray::number(v.toInteger()));
        return;
    case Kind::Real:
        appendReal(out, v.toReal());
        return;
    case Kind::String:
        appendString(out, v.toString());
        return;
    case Kind::Data:
        out.append(indented ? "{\"$data\": \"" : "{\"$data\":\"");
        // Base64 has no characters that need escaping, so appendString() isn't needed.
        out.append(v.toData().toBase64());
        out.append("\"}");
        return;
    case Kind::Date:
        out.append(indented ? "{\"$date\": " : "{\"$date\":");
        appendReal(out, v.toDate());
        out.append('}');
        return;
    case Kind::Array: {
        // Handled early so that an empty array stays on one line even when indented.
        if (v.size() == 0) {
            out.append("[]");
            return;
        }
        out.append('[');
        bool first = true;
        for (const Value &item : v.items()) {
            if (!first)
                out.append(',');
            first = false;
            newline(out, indented, level + 1);
            write(out, item, indented, level + 1);
        }
        newline(out, indented, level);
        out.append(']');
        return;
    }
    case Kind::Dictionary:
    case Kind::Object: {
        // An object without fields still has a class name to show, so only an empty dictionary
        // takes this shortcut.
        if (v.size() == 0 && !v.isObject()) {
            out.append("{}");
            return;
        }
        out.append('{');
        bool first = true;
        if (v.isObject()) {
            newline(out, indented, level + 1);
            out.append(indented ? "\"$class\": " : "\"$class\":");
            appendString(out, v.className());
            // The class name is already the first member, so the first field needs a comma before
            // it.
            first = false;
        }
        for (const auto &e : v.entries()) {
            if (!first)
                out.append(',');
            first = false;
            newline(out, indented, level + 1);
            appendString(out, e.first);
            out.append(indented ? ": " : ":");
            write(out, e.second, indented, level + 1);
        }
        newline(out, indented, level);
        out.append('}');
        return;
    }
    }
}

} // namespace

QByteArray toOrderedJson(const Value &v, bool indented)
{
    QByteArray out;
    write(out, v, indented, 0);
    // Ends the text with a line break in the compact form too.
    out.append('\n');
    return out;
}

} // namespace zunds::archive
