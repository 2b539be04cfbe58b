#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// A component instance's template values (customFeskTemplateDataArray):
// one entry {uniqueID, itemArray} per instance, each item a dictionary of
// seven keys (customFeskID, uniqueID, value, attr, template, pageID,
// force-newfile). Pure operations over the container as a list; callers
// change the project's container on the main thread.

// The objects of a template values text ("{...}, {...}" over any lines): a
// string-aware scan of the top-level objects, so separators with blanks or
// line breaks and a trailing comma lose nothing. Text outside the objects
// is ignored.
QStringList splitFeskTemplateValues(const QString &text);

// One piece read: its attr, value, template and force-newfile (members it
// lacks read as empty). False when the piece is no JSON object or has no attr.
struct FeskTemplatePiece
{
    QString attr, value, templateName;
    QVariant forceNewFile;
};
bool readFeskTemplatePiece(const QString &piece, FeskTemplatePiece *out);

QVariantMap feskTemplateItem(const QString &feskID, const QString &uniqueID, const FeskTemplatePiece &piece,
                             const QString &pageID);

// The console line of an unreadable piece.
QString feskTemplateFormatError();

namespace fesktemplates {

// Stores one item in its instance's entry: a new entry when there is none;
// else it replaces every item with the same attr and template, or is
// appended once when no item of that attr has its template.
void storeItem(QVariantList &entries, const QVariantMap &item);
// The items of a template values text for a new instance; answers how many
// pieces could not be read.
int addInitial(QVariantList &entries, const QString &feskID, const QString &uniqueID, const QString &pageID,
               const QString &templateValues);
// Removes the first entry of the instance; false when there is none.
bool removeEntry(QVariantList &entries, const QString &uniqueID);
// Removes every entry of the component's instances ("<feskID>-…").
int removeAllForFesk(QVariantList &entries, const QString &feskID);
// Copies an instance's items for its copy; false when it has no entry.
bool duplicate(QVariantList &entries, const QString &oldID, const QString &newID);
// Every item of the instance gets the page id ("all" for a global area).
bool move(QVariantList &entries, const QString &uniqueID, const QString &pageID);
// Adds the items of a newer version's template values whose attr the
// instance has none of yet (update record: feskID, feskUID, pageID).
bool addNewerItems(QVariantList &entries, const QVariantMap &updateRecord, const QString &templateValues);
// The entry of an instance, or -1.
qsizetype entryIndex(const QVariantList &entries, const QString &uniqueID);

} // namespace fesktemplates

} // namespace zunds
