/*
 * Applies edit messages, maps with a "type" and its fields, to a code page's source. Each kind
 * looks up its elements by id, converts incoming markup to the form the code keeps and calls the
 * matching operation of the source. Fields of the wrong type read as empty or absent, so a
 * malformed message mostly ends as an edit without effect. The result tells the caller whether the
 * edit counts as made, which for some batches is true even when no item matched.
 */
#include "code/codepages/codepageedits.h"

#include <QLoggingCategory>

#include <climits>

Q_LOGGING_CATEGORY(lcCodeEdits, "zunds.code.edits", QtInfoMsg)

namespace zunds {

namespace {

constexpr int kAtEnd = INT_MAX;

// Only real strings count; a number or a missing field gives an empty text, which the callers
// treat as not given.
QString text(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// An index field: a number or a numeric text; absent (or not a number): the end.
int indexOf(const QVariantMap &map)
{
    const QVariant v = map.value(QStringLiteral("index"));
    bool ok = false;
    const double n = v.typeId() == QMetaType::QString ? v.toString().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !v.isValid() || v.isNull())
        return kAtEnd;
    // Limits the value before the cast, since converting a double beyond int's range is undefined.
    // So -1 becomes 0, 2.7 becomes 2 and 1e12 means the end.
    return n >= double(kAtEnd) ? kAtEnd : n < 0 ? 0 : int(n);
}

// The list under `key`; none when it is not a list.
std::optional<QVariantList> list(const QVariantMap &map, const char *key)
{
    // The unset result lets callers tell a missing list from an empty one.
    const QVariant v = map.value(QString::fromLatin1(key));
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return v.toList();
}

// Markup from the page as the code keeps it: on a PHP page the PHP's output
// folded back into its marker (so the PHP itself stays), and the preview's
// file addresses written back as the code writes them.
QString pageMarkup(const CodePageSource &source, const CodeEditContext &context, const QString &markup)
{
    // Folding comes first, so the address mapping works on the markers and not on the PHP's
    // output.
    QString text = source.isPhpPage() ? collapsePHPMarkers(markup) : markup;
    if (context.storedAssetPaths)
        text = context.storedAssetPaths(text);
    return text;
}

html::Element *parentOf(CodePageSource &source, const QVariantMap &map, bool *found)
{
    const QString id = text(map, "parentId");
    // No parent id means the body; an id that is given but unknown gives null, and the edit is
    // then refused rather than moved to the body.
    html::Element *parent = id.isEmpty() ? source.body() : source.element(id);
    *found = parent != nullptr;
    return parent;
}

bool setOrRemove(CodePageSource &source, html::Element &element, const QString &name, const QString &value)
{
    // An empty value removes the attribute, and this counts as done whatever the removal answers.
    if (value.isEmpty())
        return source.removeAttribute(element, name) || true;
    return source.setAttribute(element, name, value);
}

} // namespace

bool isWritableAttributeName(const QString &name)
{
    if (name.isEmpty() || isEditorAttribute(name.toLower()))
        return false;
    // These characters, along with spaces and control characters, would end the name in the markup
    // and let the rest be read as something else.
    for (QChar c : name)
        if (c.unicode() < 0x21 || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'/' || c == u'=' ||
            c.unicode() == 0x7F)
            return false;
    return true;
}

bool codeEditChangesLayers(const QString &type)
{
    // Every kind but these two answers true, unknown kinds and "textChanged" included.
    return type != u"setText" && type != u"setAttribute";
}

bool applyCodeEdit(CodePageSource &source, const QVariantMap &edit, const CodeEditContext &context)
{
    if (!source.editable() || edit.isEmpty())
        return false;
    const QString type = text(edit, "type");

    if (type == u"delete") {
        const auto ids = list(edit, "ids");
        if (!ids || ids->isEmpty())
            return false;
        bool any = false;
        // Each id is looked up only when its turn comes, as an earlier removal may have taken a
        // nested element along. The body is never deleted. The removal stands left of the "||" so
        // that it runs even after one has succeeded.
        for (const QVariant &id : *ids)
            if (html::Element *e = source.element(id.toString()); e && e != source.body())
                any = source.removeElement(*e) || any;
        return any;
    }
    if (type == u"setText") {
        html::Element *e = source.element(text(edit, "id"));
        return e && source.replaceContentText(*e, text(edit, "text"));
    }
    if (type == u"setHTML") {
        html::Element *e = source.element(text(edit, "id"));
        return e && source.replaceContentHTML(*e, pageMarkup(source, context, text(edit, "html")));
    }
    if (type == u"setHTMLBatch") {
        const auto items = list(edit, "items");
        if (!items)
            return false;
        for (const QVariant &item : *items) {
            const QVariantMap m = item.toMap();
            if (html::Element *e = source.element(text(m, "id")))
                source.replaceContentHTML(*e, pageMarkup(source, context, text(m, "html")));
        }
        // True even if no id matched; only a missing list makes this batch fail.
        return true;
    }
    if (type == u"textChanged") {
        const QString id = text(edit, "id");
        // Text typed in the page is only passed on, and only while its element is the single one
        // selected. The source is not changed here, hence the false below.
        if (context.textChanged && context.selection.size() == 1 && context.selection.first() == id) {
            QString html = text(edit, "html");
            html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
            context.textChanged(html, id);
        }
        return false;
    }
    if (type == u"setAttribute") {
        html::Element *e = source.element(text(edit, "id"));
        const QString name = text(edit, "name");
        if (!e || !isWritableAttributeName(name))
            return false;
        const QString value = pageMarkup(source, context, text(edit, "value").trimmed());
        // The texts "null" and "(null)" are treated like an empty value, so they remove the
        // attribute instead of being written into the code.
        if (value.isEmpty() || value == u"null" || value == u"(null)") {
            source.removeAttribute(*e, name);
            return true;
        }
        return source.setAttribute(*e, name, value);
    }
    if (type == u"setAttributesBatch") {
        const auto items = list(edit, "items");
        if (!items || items->isEmpty())
            return false;
        bool any = false;
        for (const QVariant &item : *items) {
            const QVariantMap m = item.toMap();
            html::Element *e = source.element(text(m, "id"));
            const QString name = text(m, "name");
            if (e && isWritableAttributeName(name))
                any = setOrRemove(source, *e, name, pageMarkup(source, context, text(m, "value"))) || any;
        }
        return any;
    }
    if (type == u"renameClassBatch") {
        const auto items = list(edit, "items");
        if (!items || items->isEmpty())
            return false;
        bool any = false;
        for (const QVariant &item : *items) {
            const QVariantMap m = item.toMap();
            if (html::Element *e = source.element(text(m, "id"))) {
                // The class text is written as it came, without the markup conversion; an empty
                // one removes the attribute.
                setOrRemove(source, *e, QStringLiteral("class"), text(m, "className"));
                any = true;
            }
        }
        return any;
    }
    if (type == u"move") {
        html::Element *e = source.element(text(edit, "id"));
        bool found = false;
        html::Element *parent = parentOf(source, edit, &found);
        return e && parent && source.moveElement(*e, *parent, indexOf(edit));
    }
    if (type == u"moveBatch") {
        const auto items = list(edit, "items");
        if (!items)
            return false;
        // Items with an unknown element or parent are dropped first, and the rest go to the source
        // in one call. They carry ids, not pointers, so the source looks the elements up itself.
        QList<CodePageSource::ElementMove> moves;
        for (const QVariant &item : *items) {
            const QVariantMap m = item.toMap();
            bool found = false;
            const QString id = text(m, "id");
            if (!source.element(id) || !parentOf(source, m, &found))
                continue;
            moves.append({id, text(m, "parentId"), indexOf(m)});
        }
        return !moves.isEmpty() && source.moveElements(moves) > 0;
    }
    // Shared by the single and the batch insert. It looks the parent up on each call, so a later
    // operation sees the tree as the earlier ones left it.
    auto insert = [&source, &context](const QVariantMap &m) {
        bool found = false;
        html::Element *parent = parentOf(source, m, &found);
        const QString html = text(m, "html");
        if (!parent || html.isEmpty())
            return false;
        source.insertElements(*parent, indexOf(m), pageMarkup(source, context, html));
        return true;
    };
    if (type == u"insertHTML")
        return insert(edit);
    if (type == u"insertHTMLBatch") {
        for (const QVariant &operation : list(edit, "operations").value_or(QVariantList()))
            insert(operation.toMap());
        return true;
    }
    if (type == u"replaceHTMLBatch") {
        for (const QVariant &operation : list(edit, "operations").value_or(QVariantList())) {
            const QVariantMap m = operation.toMap();
            html::Element *e = source.element(text(m, "id"));
            const QString html = text(m, "html");
            // An element without a parent has no place to put a replacement, so it is left alone,
            // as it is when the markup is empty.
            if (e && !html.isEmpty() && e->parentElement())
                source.replaceElement(*e, pageMarkup(source, context, html));
        }
        return true;
    }
    // The type comes from the message, so the log takes no more than 40 characters of it.
    qCInfo(lcCodeEdits).noquote() << "Edit of an unknown kind ignored:" << type.left(40);
    return false;
}

} // namespace zunds
