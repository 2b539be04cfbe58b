// Renaming a class inside stored page code. Only the text of class attributes
// changes, found by the HTML5 parser's source positions; every other byte of
// the code (PHP, templates, comments, white space) stays as it was.
#include "classes/classstore.h"

#include "model/html/parser.h"

#include <gumbo.h>

#include <algorithm>
#include <vector>

namespace zunds {

namespace {

// Offset and length count bytes of the UTF-8 text, not characters of the QString, and cover the
// value without its quotes. They refer to the text as it was parsed, so they go stale once an
// earlier part of it changes length.
struct Edit
{
    size_t offset, length;
    QByteArray text;
};

// These are the characters HTML counts as white space between class names.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The attribute's raw value (between its quotes) with the token renamed; empty
// when nothing changes.
std::optional<QByteArray> renamedValue(const QByteArray &raw, const QByteArray &oldName, const QByteArray &newName)
{
    // Tokens are compared whole and by case, so renaming card leaves card-title and Card alone.
    // With card renamed to box, "a  card b" becomes "a box b": a changed value also has its runs
    // of white space reduced to single spaces.
    QList<QByteArray> tokens;
    QByteArray current;
    bool replaced = false;
    for (char c : raw) {
        if (isSpace(c)) {
            if (!current.isEmpty())
                tokens << current;
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        tokens << current;
    for (QByteArray &t : tokens) {
        if (t == oldName) {
            t = newName;
            replaced = true;
        }
    }
    // Answering nothing here, rather than the joined tokens, keeps the spacing of values that
    // don't hold the class.
    if (!replaced)
        return std::nullopt;
    tokens.removeAll(QByteArray());
    return tokens.join(' ');
}

// Walks the tree with its own stack, so deep nesting can't exhaust the call stack. The base
// pointer must be the start of the very buffer that was parsed, because offsets are differences
// from it.
void collect(const GumboNode *root, const QByteArray &oldName, const QByteArray &newName, const char *base,
             std::vector<Edit> &edits)
{
    std::vector<const GumboNode *> stack{root};
    while (!stack.empty()) {
        const GumboNode *node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_DOCUMENT) {
            const GumboVector &children = node->v.document.children;
            for (unsigned i = children.length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
            continue;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboElement &element = node->v.element;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            if (qstrcmp(attribute->name, "class") != 0 || !attribute->original_value.data ||
                attribute->original_value.length == 0)
                continue;
            // Attributes the parser made up point outside the source text.
            const char *start = attribute->original_value.data;
            size_t length = attribute->original_value.length;
            if (start < base)
                continue;
            size_t offset = size_t(start - base);
            // The parser's original value includes the quotes: for class="card" it is six bytes
            // long, so the offset moves on by one and the length drops to 4. An unquoted value is
            // used as it stands.
            if (start[0] == '"' || start[0] == '\'') {
                if (length < 2)
                    continue;
                ++offset;
                length -= 2;
            }
            const QByteArray raw(base + offset, qsizetype(length));
            if (raw.contains('&'))
                continue; // written with character references: not a plain class list
            if (const auto value = renamedValue(raw, oldName, newName))
                edits.push_back({offset, length, *value});
        }
        for (unsigned i = element.children.length; i > 0; --i)
            stack.push_back(static_cast<const GumboNode *>(element.children.data[i - 1]));
    }
}

} // namespace

QString renameClassInPageCode(const QString &oldName, const QString &newName, const QString &code, bool *changed)
{
    if (changed)
        *changed = false;
    if (oldName.isEmpty() || newName.isEmpty() || code.isEmpty())
        return code;
    // The parse tree points into this buffer, so it must stay alive and unmodified until the edits
    // are collected.
    const QByteArray utf8 = code.toUtf8();
    if (html::estimateNestingDepth(utf8, html::kMaxNestingDepth) > html::kMaxNestingDepth)
        return code;
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return code;
    std::vector<Edit> edits;
    collect(output->document, oldName.toUtf8(), newName.toUtf8(), utf8.constData(), edits);
    // The edits hold offsets and their own text, nothing from the tree, so it can go now.
    gumbo_destroy_output(&options, output);
    if (edits.empty())
        return code;
    // Working from the end backwards keeps the remaining offsets valid: a longer name put in at 50
    // doesn't move the value at 10.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.offset > b.offset; });
    QByteArray out = utf8;
    for (const Edit &e : edits)
        out.replace(qsizetype(e.offset), qsizetype(e.length), e.text);
    if (changed)
        *changed = true;
    return QString::fromUtf8(out);
}

} // namespace zunds
