#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zunds {

// A custom component's record (data.fesk, a keyed archive of one
// dictionary) and its entry in the index of installed components
// (installedFesks.plist).

// The 22 keys a save writes, in order; the first 16 are a new component's.
const QStringList &feskRecordKeys();
const QStringList &feskCreationKeys();
// The six hide flags (boolean numbers, absent = off).
const QStringList &feskHideFlagKeys();
// The index entry's keys in order: the builder writes all eleven, the
// installer the first ten (no `framework`).
const QStringList &feskIndexKeys();
const QStringList &feskInstallerIndexKeys();

// The one reader of data.fesk: a keyed archive of a dictionary holding
// dictionaries, arrays, texts, attributed texts (read as their text),
// numbers, data, dates or images. Nothing when the file is missing, too
// large, damaged or not a dictionary (`error` says why).
std::optional<QVariantMap> readFeskDataFile(const QString &path, QString *error = nullptr);
// Writes the record atomically with its keys in `order` first (then any
// others it holds). Hide flags are written as booleans.
bool writeFeskDataFile(const QString &path, const QVariantMap &record, const QStringList &order,
                       QString *error = nullptr);

// What absent keys read as.
QString feskRecordText(const QVariantMap &record, const QString &key);
QString feskFramework(const QVariantMap &record);     // "bootstrap4"
QString feskPreviewStyle(const QVariantMap &record);  // "show-description"
QString feskCategory(const QVariantMap &record);      // "misc"
bool feskHideFlag(const QVariantMap &record, const QString &key);

// Identifiers. The reference number is drawn once: 0 <= n < 800000000.
QString drawFeskRef();
// "%1-%2" from the typed id and the reference number.
QString makeFeskID(const QString &idStem, const QString &feskRef);
// The builder's ID field: the id without every "-<feskRef>".
QString feskIDFieldText(const QString &feskID, const QString &feskRef);
// A duplicate's id: every feskRef replaced by "copy-<feskRef>".
QString duplicateFeskID(const QString &feskID, const QString &feskRef);

// The wrapper markup a record carries in `action`.
// The creation form (no controls, no markup).
QString feskCreationAction(const QString &feskID, const QString &feskRef, const QString &title);
// A template's action with its id and title replaced by the new ones.
QString feskTemplateAction(const QString &templateAction, const QString &templateID, const QString &templateTitle,
                           const QString &feskID, const QString &title);
// The 13 control types whose value the wrapper tag carries.
const QStringList &feskAttributeTypes();
// The saved form: the opening tag with one attribute per attribute-bearing
// control with an `attr`, the markup, the closing tag.
QString generateFeskHTML(const QString &feskID, const QString &title, const QString &version,
                         const QVariantList &uiArray, const QString &html);

// A new Blank component's control list: one title control "Appearance".
QVariantList defaultFeskUIArray();

// An index entry from a record: the builder's eleven keys, or the
// installer's ten (also the bar's repair), which leaves out the keys the
// record lacks. `framework` falls back to "bootstrap4" for duplicates of
// records without one; `previewStyle` to "show-description".
QVariantMap feskIndexEntry(const QVariantMap &record, const QString &rootDirName, bool withFramework = true);

// Whether two values of a record are the same for the builder's "nothing
// changed" test: texts as texts, lists as lists, flags as booleans.
bool sameFeskRecordValues(const QVariantMap &stored, const QVariantMap &edited);

} // namespace zunds
