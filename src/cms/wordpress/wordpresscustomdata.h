#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// The project's own WordPress data: custom post types (mode 0), custom
// fields (1) and customizer items (2), each a list of records of strings,
// kept by the project under wpCustomPostDataArray, wpCustomFieldDataArray
// and wpCustomizerDataArray. What the custom data manager does to them,
// without a window.
namespace wordpressdata {

enum Mode
{
    CustomPosts = 0,
    CustomFields = 1,
    CustomizerItems = 2,
};

// The clipboard type of copied records (ours alone).
inline constexpr const char *kClipboardType = "com.pelmora.zunds.pasteboard.wordpress.item";

// The project the manager edits.
struct Host
{
    std::function<QVariantList(int mode)> list;
    std::function<void(int mode, const QVariantList &records)> setList;
    std::function<void(const QString &script)> sendScript; // to the canvas
    std::function<void()> markUnsaved;
};

QVariantMap newRecord(int mode);
// A text as the manager stores it: quotes, tabs and line breaks removed.
QString cleanValue(const QString &text);
// A record as the manager stores it: every value cleaned, a post type's
// switches "true" or "false", a position a number.
QVariantMap cleanRecord(int mode, const QVariantMap &record);
// Whether the list holds a record of that name, whatever its case.
bool nameTaken(const QVariantList &records, const QString &name);

// Adds the mode's new record at the top; false (nothing changes) when an
// equal record is there.
bool addRecord(Host &host, int mode);
// Writes one value of a record (cleaned; an empty text or a taken name
// changes nothing); a rename is followed on the canvas. Whether it wrote.
bool setValue(Host &host, int mode, int row, const QString &key, const QString &value);
// Removes a record; a post type's loops on the canvas lose their settings.
bool removeRecord(Host &host, int mode, int row);
// Moves the record at `from` to stand before the record now at `to` (a
// drop between rows); the index it ends at, or -1.
int moveRecord(Host &host, int mode, int from, int to);

// The size of the edit form of a record of `mode` for a locale of language
// code `language` ("it", "ja", ...): its height follows the kind, its width
// the language's longer labels.
QSize editFormSize(const QString &language, int mode);

// The clipboard payload of the given rows of a project's list.
QByteArray copyPayload(const QString &projectID, int mode, const QVariantList &records, const QList<int> &rows);
struct Pasted
{
    int mode = 0;
    QVariantList records; // cleaned
};
// The payload read back; nothing when it is not ours or comes from the same
// project (records are pasted only into another).
std::optional<Pasted> readPayload(const QByteArray &bytes, const QString &projectID, bool *sameProject = nullptr);
// Adds pasted records at the top one by one (the last pasted ends first);
// records the list holds already are skipped. How many were added.
int pasteRecords(Host &host, const Pasted &pasted);

} // namespace wordpressdata
} // namespace zunds
