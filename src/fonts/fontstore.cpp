/*
 * Keeps the installed Google font entries and the local web font records in two archive files
 * under the support folder. The store holds no list in memory: each change reads the file, edits
 * the copy and writes the whole list back sorted. Two changes must therefore not overlap, or the
 * later write drops the earlier one. Local fonts also own a folder each, whose name must pass the
 * sanitizing rule at the end.
 */
#include "fonts/fontstore.h"

#include "fonts/fonttext.h"
#include "fonts/googlefontlinks.h"
#include "fonts/fontfiles.h"
#include "platform/supportpaths.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace zunds {

namespace {

// The archive may hold only the classes switched on here. Google entries are plain strings, so
// dictionaries are admitted for the local font records alone.
std::optional<QVariantList> readList(const QString &path, bool dictionaries)
{
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.arrays = true;
    policy.dictionaries = dictionaries;
    return readArchivedList(path, policy);
}

QString familyOf(const QVariantMap &record)
{
    return record.value(QStringLiteral("familyName")).toString();
}

} // namespace

FontStore::FontStore(const QString &supportFolder) : m_support(supportFolder) {}

FontStore FontStore::current()
{
    return FontStore(supportFolderPath());
}

QStringList FontStore::readInstalledGoogleFonts() const
{
    QStringList entries;
    // A file that cannot be read yields an empty list, and items that are not strings are skipped.
    for (const QVariant &v : readList(fontsFile(), false).value_or(QVariantList()))
        if (v.metaType().id() == QMetaType::QString)
            entries << v.toString();
    return entries;
}

QString FontStore::readInstalledGoogleFontsText() const
{
    return readInstalledGoogleFonts().join(kInstalledFontsSeparator);
}

bool FontStore::writeInstalledGoogleFonts(QStringList entries) const
{
    sortInstalledFontEntries(entries);
    QVariantList list;
    for (const QString &entry : entries)
        list << entry;
    return writeArchivedList(fontsFile(), list);
}

// Returns the entries that were really stored, so an empty answer means either nothing new or a
// failed write. The growing list is checked each time, so passing the same entry twice adds it
// once.
QStringList FontStore::addInstalledGoogleFonts(const QStringList &entries) const
{
    QStringList list = readInstalledGoogleFonts();
    QStringList added;
    for (const QString &entry : entries) {
        if (!list.contains(entry)) {
            list << entry;
            added << entry;
        }
    }
    if (added.isEmpty())
        return added;
    return writeInstalledGoogleFonts(list) ? added : QStringList();
}

// Unlike addInstalledGoogleFonts, this does not look for an existing entry, so a repeat is stored
// twice.
bool FontStore::appendInstalledGoogleFont(const QString &entry) const
{
    QStringList list = readInstalledGoogleFonts();
    list << entry;
    return writeInstalledGoogleFonts(list);
}

bool FontStore::removeInstalledGoogleFonts(const QStringList &entries) const
{
    QStringList list = readInstalledGoogleFonts();
    // Takes out repeated copies of an entry too.
    for (const QString &entry : entries)
        list.removeAll(entry);
    return writeInstalledGoogleFonts(list);
}

bool FontStore::normalizeInstalledGoogleFonts() const
{
    bool changed = false;
    // The qualifier picks the free function; the bare name would find this member instead.
    const QStringList result = zunds::normalizeInstalledGoogleFonts(readInstalledGoogleFonts(), &changed);
    // True only when something changed and was saved, which is what the asynchronous variant waits
    // for before it notifies.
    return changed && writeInstalledGoogleFonts(result);
}

QList<QVariantMap> FontStore::readLocalFonts() const
{
    return localFontRecords(readList(localFontsFile(), true).value_or(QVariantList()));
}

bool FontStore::writeLocalFonts(QList<QVariantMap> records) const
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case is ignored for the order, and the stable sort keeps records whose names compare equal
    // in their existing sequence.
    std::stable_sort(records.begin(), records.end(), [&collator](const QVariantMap &a, const QVariantMap &b) {
        return collator.compare(familyOf(a), familyOf(b)) < 0;
    });
    QVariantList list;
    for (const QVariantMap &record : records)
        list << record;
    return writeArchivedList(localFontsFile(), list);
}

bool FontStore::addLocalFont(const QVariantMap &record) const
{
    QList<QVariantMap> records = readLocalFonts();
    for (const QVariantMap &existing : records)
        if (familyOf(existing) == familyOf(record))
            return false;
    records << record;
    return writeLocalFonts(records);
}

bool FontStore::removeLocalFont(const QString &familyName) const
{
    QList<QVariantMap> records = readLocalFonts();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const QVariantMap &r) { return familyOf(r) == familyName; }),
                  records.end());
    // The record goes first: if the list cannot be saved, the files stay, and no remaining record
    // points at a deleted folder.
    if (!writeLocalFonts(records))
        return false;
    const QString folder = localFontFolder(familyName);
    // An empty path would make QDir mean the working directory, and the recursive removal would
    // then delete that.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    return true;
}

QString FontStore::localFontFolder(const QString &familyName) const
{
    // Only a name that is its own clean form may name a folder: anything
    // else could point outside fonts/.
    if (familyName.isEmpty() || sanitizedFontFamilyName(familyName) != familyName)
        return QString();
    const QString folder = localFontsFolder() + familyName;
    const QFileInfo info(folder);
    // A link could lead outside the fonts folder, and removing its content would delete files
    // there.
    if (info.isSymLink())
        return QString();
    return folder;
}

// The work runs on the application's thread once its event loop turns, so the caller is not held
// up. Without an application object nothing happens, and the callback runs only after a changed
// list was saved.
void normalizeInstalledGoogleFontsAsync(const QString &supportFolder, std::function<void()> changed)
{
    QObject *app = QCoreApplication::instance();
    if (!app)
        return;
    QTimer::singleShot(0, app, [supportFolder, changed = std::move(changed)] {
        if (FontStore(supportFolder).normalizeInstalledGoogleFonts() && changed)
            changed();
    });
}

// Replaces each character outside the plain ASCII set with "-", one for one: "My Font (2)" becomes
// "My-Font--2-". Cleaning a clean name returns it unchanged, which localFontFolder relies on.
// Different names can meet in one result, as "A B" and "A-B" do.
QString sanitizedFontFamilyName(const QString &name)
{
    // A name that tries to climb out of fonts/ is refused, not repaired.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char('.');
        out += plain ? c : QLatin1Char('-');
    }
    // Dots are allowed characters, so the two names that mean the current and the parent folder
    // have to be refused separately.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        return QString();
    return out;
}

} // namespace zunds
