#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

namespace zunds {

// The separator of the canvas's code messages: id and HTML, or old and new id.
inline const QString kCodeWidgetSeparator = QStringLiteral("/***!codewidgetid-end!***/");

// Code on its way into the canvas page: script, PHP, "=>", "->", frames and
// http-equiv in the editor's placeholder forms, so nothing of it runs in the
// canvas. The result is a value: scripts carry it as jsLiteral, never
// pasted between quotes.
QString cleanCodeEditorInput(const QString &code);
// Canvas markup back to editor text (the inverse of the placeholders; the
// embedded-asset working folder `embeddedAssetFolder` reads as "img").
// `isStoredPlaceholder` is set when the markup is a stored widget's
// placeholder: the caller then takes the widget's stored code instead.
QString cleanCodeEditorInputOnLoad(const QString &markup, const QString &embeddedAssetFolder,
                                   bool *isStoredPlaceholder = nullptr);

// References "img/<file>" to embedded project assets ({path, embedded}
// records) rewritten to the path the canvas can show (`workingPath`: the
// asset's working copy when it has one), so a widget's pictures show on the
// canvas. Only when the project keeps its embedded-asset list.
QString applyAssetPathsForCodeWidgets(const QString &text, const QVariantList &assets, bool hasEmbeddedList,
                                      const std::function<QString(const QString &)> &workingPath);

// The script that has the canvas post the selected widget's id, the
// separator and its code as the user wrote it, on the message `handler`
// ("edit", "storeCodeWidget").
QString selectedCodeWidgetPostScript(const QString &handler);

// Whether a widget id is one the canvas makes ("cw-" and up to 64 letters,
// digits, "_" or "-"): only such ids go into canvas scripts.
bool isCodeWidgetID(const QString &id);

// The project's stored code widgets, {id, data} records in order.
class CodeWidgetList
{
public:
    explicit CodeWidgetList(QVariantList records = {}) : m_records(std::move(records)) {}
    const QVariantList &records() const { return m_records; }
    bool contains(const QString &id) const { return indexOf(id) >= 0; }
    QString data(const QString &id) const;
    // Adds a record for an id that has none; false when it has one.
    bool store(const QString &id, const QString &data);
    // Removes and answers the record's code; false when there is none.
    bool take(const QString &id, QString *data);
    // Replaces the code of an existing record.
    bool update(const QString &id, const QString &data);
    // Copies the old id's code under the new id.
    bool duplicate(const QString &oldID, const QString &newID);
    // Adds pasted records whose ids are not here yet; answers how many.
    int insertPasted(const QVariantList &records);
    // A section's or template's widgets join under new ids; the ids in
    // `markup` (data-widget-id and snippet-id values) follow.
    void addTemplateWidgets(const QVariantList &widgets, QString *markup);

private:
    int indexOf(const QString &id) const;
    QVariantList m_records;
};

} // namespace zunds
