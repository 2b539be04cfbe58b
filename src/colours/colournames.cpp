/*
 * Finds names for colours and puts readable names in place of swatch ids in text. A colour is
 * compared with a JSON table that is read on first use and then kept for later calls. The two
 * renaming functions walk through the swatches in list order and return changed text, leaving the
 * swatches as they are. Both find a variable by its id, so role names have to be applied before
 * the general names: once a variable has been renamed, the other function no longer finds it.
 */
#include "colours/colournames.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "model/freenames.h"
#include "pages/pagehooks.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <limits>
#include <list>
#include <utility>

namespace zunds {

namespace {

// One cached table, found again by its exact path text. It is filled before it enters the cache
// and not changed afterwards, so callers can read it after the lock is released.
struct NameTable
{
    QString path;
    QList<std::pair<QString, QString>> entries; // name, hex (in the table's key order)
    bool loaded = false;
};

// Read once per path and kept; a table that could not be read is tried again.
const NameTable *nameTable(const QString &path)
{
    static QMutex mutex;
    static std::list<NameTable> tables; // entries stay put as others are added
    QMutexLocker lock(&mutex);
    for (const NameTable &table : std::as_const(tables))
        if (table.path == path)
            return &table;
    QFile file(path);
    // A file above 4 MiB (4194304 bytes) is treated like one that cannot be opened.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
        return nullptr;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject())
        return nullptr;
    NameTable table;
    table.path = path;
    const QJsonObject object = json.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            table.entries.append({it.key(), it.value().toString()});
    table.loaded = true;
    tables.push_back(table);
    return &tables.back();
}

QString renameVariable(const QString &text, const QString &id, const QString &name)
{
    return replaceWithDigitBoundary(text, QStringLiteral("--swatch-var-") + id, QStringLiteral("--swatch-var-") + name);
}

// A quick test for the bare id anywhere in the text. "12" is also found in "120px", so true does
// not prove that the variable occurs.
bool containsID(const QString &text, const QString &id)
{
    return text.contains(id);
}

} // namespace

QString nameForColor(const Colour &colour, const QString &givenPath)
{
    const QString path =
        givenPath.isEmpty() ? resourceRootPath() + QStringLiteral("/colours/xkcd-colors.json") : givenPath;
    const NameTable *table = nameTable(path);
    if (!table || table->entries.isEmpty())
        return QStringLiteral("Unknown");
    const Colour srgb = checkColourProfileOld(colour);
    const QString hex = convertNSColorToHexString(colour).toLower();
    double best = std::numeric_limits<double>::max();
    QString bestName;
    for (const auto &[name, value] : table->entries) {
        // An exact match ends the search at once; both sides are lowercased, so "#FF0000" equals
        // "#ff0000".
        if (value.toLower() == hex)
            return name;
        const Colour candidate = allToNSColor(value, {});
        const double dr = srgb.red() - candidate.red();
        const double dg = srgb.green() - candidate.green();
        const double db = srgb.blue() - candidate.blue();
        // The square root is not needed, as distances are just compared with each other.
        // Differences of 0.1, 0 and 0.2 give 0.05.
        const double distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            bestName = name;
        }
    }
    return bestName.isEmpty() ? QStringLiteral("Unknown") : bestName;
}

QString capitalisedColourName(const QString &name)
{
    QString result = name;
    bool startOfWord = true;
    for (QChar &c : result) {
        // Only a letter at the very start or right after a space is raised: "blue/green" becomes
        // "Blue/green", and "(dark) red" becomes "(dark) Red".
        if (startOfWord && c.isLetter())
            c = c.toUpper();
        startOfWord = c.isSpace();
    }
    return result;
}

QString applyWPGlobalSwatchNames(const QString &text, const QList<swatchObjectPtr> &swatches)
{
    // With a single swatch the text stays unchanged, even if that swatch has a role name.
    if (swatches.size() <= 1)
        return text;
    QString result = text;
    const QStringList roles = {QStringLiteral("primary"), QStringLiteral("secondary"),
                               QStringLiteral("primary variant"), QStringLiteral("secondary variant")};
    for (const QString &role : roles) {
        for (const swatchObjectPtr &swatch : swatches) {
            if (!swatch || swatch->swatchName().toLower() != role)
                continue;
            QString name = role;
            name.replace(QLatin1Char(' '), QLatin1Char('-'));
            result = renameVariable(result, swatch->swatchID(), name);
            // The first swatch with a role name takes the role. A second one keeps its id, since
            // two swatches must not end up with the same variable.
            break;
        }
    }
    return result;
}

QString applyGlobalSwatchNames(const QString &text, const QList<swatchObjectPtr> &swatches)
{
    QString result = text;
    QStringList used;
    for (const swatchObjectPtr &swatch : swatches) {
        if (!swatch)
            continue;
        const QString name = swatch->swatchName();
        const QString id = swatch->swatchID();
        // These swatches keep the id in their variables. Skipping ids that do not occur in the
        // text also stops them from using up a name.
        if (name.isEmpty() || id.toInt() == -1 || name.contains(QLatin1String("New Swatch")) ||
            !containsID(result, id))
            continue;
        // The page-name form, kept to what a CSS custom property name may hold
        // unescaped, so "Brand (dark)" cannot break the rule it names.
        QString form;
        for (const QChar c : pageHooks().checkPageName(name))
            if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
                form.append(c);
        // A name made of symbols alone leaves nothing usable, so the id stays.
        if (form.isEmpty())
            continue;
        // Two swatches called "Sky" would otherwise share one variable and could no longer be told
        // apart.
        if (used.contains(form))
            form = getNextAvailableArrayItem(form, used);
        result = renameVariable(result, id, form);
        used << form;
    }
    return result;
}

} // namespace zunds
