/*
 * Turns hand-written code into a form the canvas page can hold and back again, and edits the list
 * of stored code widgets. Both directions work by plain string replacement, so a placeholder
 * spelling changed on one side must be changed on the other. The free functions work only on what
 * they are given. The widget list keeps its records as variants and finds them by a linear search
 * on the id, with -1 for no match; its editing methods build on that search or on a list of the
 * ids already present.
 */
#include "code/zones/codewidgettext.h"

#include "model/identifiers.h"
#include "model/text/codeeditortext.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace zunds {

QString cleanCodeEditorInput(const QString &code)
{
    QString out = codeEditorPlaceholders(code);
    // A PHP arrow would end a comment of the canvas's markup; an HTML
    // comment's end stays as it is.
    out.replace(QStringLiteral("-->"), QStringLiteral("/*tempDoubleDashArrow*/"));
    // The comment ends are parked under a marker by now, so only real arrows match: in "$a->b -->"
    // just the first one changes. Without the parking, the "->" inside "-->" would be rewritten
    // too.
    out.replace(QStringLiteral("->"), QStringLiteral("/*phpArrowSingle*/"));
    out.replace(QStringLiteral("/*tempDoubleDashArrow*/"), QStringLiteral("-->"));
    return out;
}

QString cleanCodeEditorInputOnLoad(const QString &markup, const QString &embeddedAssetFolder,
                                   bool *isStoredPlaceholder)
{
    const bool stored = markup.contains(QLatin1String("<zundsappsnippet snippet-id="));
    // Written before the early return: a stored widget and empty markup both give an empty string,
    // and only this flag tells them apart.
    if (isStoredPlaceholder)
        *isStoredPlaceholder = stored;
    if (stored)
        return {};
    QString out = markup;
    // The bare name is matched without angle brackets, so opening and closing tags are both
    // covered.
    out.replace(QStringLiteral("zunds-script-snippet"), QStringLiteral("script"));
    out.replace(QStringLiteral("<js-arrow></js-arrow>"), QStringLiteral("=>"));
    out.replace(QStringLiteral("/*phpArrowSingle*/"), QStringLiteral("->"));
    // The match stops before the attributes, which therefore survive: "<iframe-t src=" becomes
    // "<iframe src=".
    out.replace(QStringLiteral("<iframe-t"), QStringLiteral("<iframe"));
    out.replace(QStringLiteral("</iframe-t"), QStringLiteral("</iframe"));
    out.replace(QStringLiteral("http-equiv-block-use="), QStringLiteral("http-equiv="));
    // Replacing an empty string would insert "img" around every character, hence the test.
    if (!embeddedAssetFolder.isEmpty())
        out.replace(embeddedAssetFolder, QStringLiteral("img"));
    out.replace(QStringLiteral("<zunds-php-snippet>"), QStringLiteral("<?php"));
    out.replace(QStringLiteral("</zunds-php-snippet>"), QStringLiteral("?>"));
    return out;
}

QString applyAssetPathsForCodeWidgets(const QString &text, const QVariantList &assets, bool hasEmbeddedList,
                                      const std::function<QString(const QString &)> &workingPath)
{
    if (!hasEmbeddedList || !text.contains(QLatin1String("img/")))
        return text;
    QString out = text;
    for (const QVariant &asset : assets) {
        const QVariantMap record = asset.toMap();
        const QString path = record.value(QStringLiteral("path")).toString();
        // The last path segment; it is empty for a path that ends in a slash, and such a record is
        // skipped.
        const QString name = path.section(QLatin1Char('/'), -1);
        if (name.isEmpty() || !record.value(QStringLiteral("embedded")).toBool())
            continue;
        const QString reference = QStringLiteral("img/") + name;
        // The test avoids calling workingPath for assets the text does not use. Without a callback
        // the record's own path goes in.
        if (out.contains(reference))
            out.replace(reference, workingPath ? workingPath(path) : path);
    }
    return out;
}

QString selectedCodeWidgetPostScript(const QString &handler)
{
    // The handler name becomes part of a JavaScript property access, so it must be a plain
    // identifier. The page must define selectedCodeWidgetMessage().
    return QStringLiteral("window.webkit.messageHandlers.%1.postMessage(selectedCodeWidgetMessage());").arg(handler);
}

bool isCodeWidgetID(const QString &id)
{
    // At least one character must follow the prefix, so "cw-" alone fails.
    static const QRegularExpression pattern(QStringLiteral("^cw-[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

int CodeWidgetList::indexOf(const QString &id) const
{
    for (int i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).toMap().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

QString CodeWidgetList::data(const QString &id) const
{
    const int i = indexOf(id);
    // A missing id and a widget with empty code both read as empty here; contains() tells them
    // apart.
    return i < 0 ? QString() : m_records.at(i).toMap().value(QStringLiteral("data")).toString();
}

bool CodeWidgetList::store(const QString &id, const QString &data)
{
    if (id.isEmpty() || contains(id))
        return false;
    m_records.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("data"), data}});
    return true;
}

bool CodeWidgetList::take(const QString &id, QString *data)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    if (data)
        *data = m_records.at(i).toMap().value(QStringLiteral("data")).toString();
    // Comes after the copy, because removal shifts the later records and the index would then
    // point to another one.
    m_records.removeAt(i);
    return true;
}

bool CodeWidgetList::update(const QString &id, const QString &data)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    // The whole record is rebuilt, so it holds only id and data afterwards. Its position in the
    // list stays.
    m_records[i] = QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("data"), data}};
    return true;
}

bool CodeWidgetList::duplicate(const QString &oldID, const QString &newID)
{
    const int i = indexOf(oldID);
    if (i < 0 || newID.isEmpty())
        return false;
    m_records.append(QVariantMap{{QStringLiteral("id"), newID}, {QStringLiteral("data"), data(oldID)}});
    return true;
}

int CodeWidgetList::insertPasted(const QVariantList &records)
{
    QStringList known;
    for (const QVariant &record : m_records)
        known << record.toMap().value(QStringLiteral("id")).toString();
    int added = 0;
    for (const QVariant &record : records) {
        const QString id = record.toMap().value(QStringLiteral("id")).toString();
        if (id.isEmpty() || known.contains(id))
            continue;
        m_records.append(record);
        // Ids just added count as known, so a repeat within the pasted records is dropped too:
        // with "cw-1" in the list, pasting "cw-1", "cw-2", "cw-2" adds one record.
        known << id;
        ++added;
    }
    return added;
}

void CodeWidgetList::addTemplateWidgets(const QVariantList &widgets, QString *markup)
{
    for (const QVariant &widget : widgets) {
        QVariantMap record = widget.toMap();
        const QString oldID = record.value(QStringLiteral("id")).toString();
        if (oldID.isEmpty())
            continue;
        // Collected anew for each widget, so the ids given out earlier in this loop are taken into
        // account.
        QStringList used;
        for (const QVariant &known : m_records)
            used << known.toMap().value(QStringLiteral("id")).toString();
        const QString newID = generateUniqueCodeWidgetID(used);
        // With no new id the loop ends; widgets added before this point stay, with their ids
        // already changed in the markup.
        if (newID.isEmpty())
            return;
        record.insert(QStringLiteral("id"), newID);
        m_records.append(record);
        // Whole ids only: "cw-1" must not turn "cw-12" into another id.
        if (markup)
            markup->replace(QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_-])%1(?![A-Za-z0-9_-])")
                                                   .arg(QRegularExpression::escape(oldID))),
                            newID);
    }
}

} // namespace zunds
