#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds::feskbuilder {

// The component builder's operations on the component root: folders,
// records (data.fesk) and index entries, all index writes through the one
// index store. Headless; the builder window calls them.

struct NewFesk
{
    QString title;
    QString idStem;       // the typed ID
    QString feskRef;      // drawFeskRef()
    QString templateName; // a folder of the program's "Custom Fesks"; "Blank" by default
    QString author;
};

struct Outcome
{
    bool ok = false;
    QString message;   // why not, for the user
    QVariantMap entry; // the new or changed index entry
};

// The program's component templates ("Blank" and the examples), sorted.
QStringList templateNames(const QString &templatesRoot);

// A new component: a folder named by its title (the next free "-N" when
// taken) with the template's page, style and folders, a record of the
// creation keys and an index entry.
Outcome createFesk(const NewFesk &request, const QString &feskRoot, const QString &templatesRoot);
// A copy of the open component in "<folder>-N": its id and title marked as
// a copy, its own index entry.
Outcome duplicateFesk(const QString &feskRoot, const QVariantMap &openEntry);
// Deletes the entry's folder and takes it out of the index. Refuses an
// entry whose folder name is empty or not one folder of the root, and a
// folder that is a link; follows no links inside it.
Outcome removeFesk(const QString &feskRoot, const QVariantMap &entry);

enum class SaveResult
{
    Written,
    Unchanged, // the record is as stored: nothing written
    EntryGone, // the index no longer lists the component: nothing written
    Failed,
};
// Writes the edited record (the builder's fields over the stored record;
// `html` the markup inside the wrapper) and replaces the index entry.
SaveResult saveFesk(const QString &feskRoot, const QVariantMap &openEntry, const QVariantMap &edited,
                    const QString &html, QString *message);
// The record the builder's fields make: the stored record with the edited
// keys, the wrapper built from the markup, the update address stored by its rule.
QVariantMap editedRecord(const QVariantMap &stored, const QVariantMap &edited, const QString &html);

// Packs the component folder as "<target>.zex" (data.fesk at its top).
QString packFesk(const QString &folder, const QString &target, QString *error);

// The include and resource lists: a chosen file or folder copied into the
// component's `folder` under its own name (a folder with its contents, no
// links); a name already there is left alone. False when nothing was copied.
bool copyIntoFolder(const QString &source, const QString &folder);
// Deletes the entry of that plain name in `folder` (a folder without
// following links inside it).
bool removeFromFolder(const QString &folder, const QString &name);

// The component's icon and cursor pictures: `assets/icon.png` (60 px),
// `icon@2x.png` (120), `cursor.png` (30), `cursor@2x.png` (60), each the
// given image scaled to fit its square, centred on transparency.
enum class FeskImage
{
    Icon,
    Icon2x,
    Cursor,
    Cursor2x,
};
QString feskImageFileName(FeskImage which);
int feskImageSide(FeskImage which);
// Writes the picture of `source` into the component folder; false when the
// source is no image or the file can't be written.
bool replaceFeskImage(const QString &folder, FeskImage which, const QString &source);

// Why a listed component cannot be opened ("" when it can).
QString unreadableReason(const QString &feskRoot, const QVariantMap &entry);

} // namespace zunds::feskbuilder
