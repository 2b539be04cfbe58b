/*
 * Turns a folder of web-font files into installed local families in two passes. The first pass
 * looks at the folder and its direct sub-folders and fills a Scan with the fonts whose names can
 * be read and with one shared pool of file names. The second pass gives each candidate a folder of
 * its own, copies in the pooled files of the same base name and adds a record to the store. A name
 * claimed by one candidate leaves the pool, so the order of the candidates matters. Failures are
 * collected in the result, and the loop goes on with the next family.
 */
#include "fonts/localfontimport.h"

#include "fonts/fontstore.h"
#include "fonts/fonttext.h"
#include "fonts/localfontnames.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

// Equality covers all four fields, so Open.ttf and Open.woff with the same inner names in one
// folder make one candidate, while the same pair in two folders makes two.
struct Candidate
{
    QString familyName;
    QString fontName;
    QString fileName; // without its extension
    QString filePathRoot;
    bool operator==(const Candidate &o) const
    {
        return familyName == o.familyName && fontName == o.fontName && fileName == o.fileName &&
               filePathRoot == o.filePathRoot;
    }
};

bool isWebFontFile(const QString &name)
{
    for (const char *ending : {".ttf", ".svg", ".eot", ".woff", ".woff2"})
        if (name.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

// EOT and SVG files are not asked for names: they never start a family and only come along when a
// candidate has their base name.
bool carriesNames(const QString &name)
{
    return name.endsWith(QLatin1String(".ttf")) || name.endsWith(QLatin1String(".woff")) ||
           name.endsWith(QLatin1String(".woff2"));
}

// The name without its last extension ("a.b.ttf" -> "a.b").
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

struct Scan
{
    QStringList orderingNames;
    QList<Candidate> candidates;
};

void examine(const QFileInfo &file, Scan &scan)
{
    const QString name = file.fileName();
    if (!file.isFile() || !isWebFontFile(name))
        return;
    // Pooled before the names are read, so that a file without usable names can still be claimed
    // by a sibling's candidate.
    scan.orderingNames << getOrderingFontFilename(name);
    if (!carriesNames(name))
        return;
    const auto names = readLocalFontNames(file.filePath());
    if (!names || names->postScriptName.isEmpty())
        return;
    const Candidate candidate{names->postScriptName, names->fullName, withoutExtension(name), file.absolutePath()};
    if (!scan.candidates.contains(candidate))
        scan.candidates << candidate;
}

} // namespace

LocalFontImport importLocalFontFolder(const QString &folder, const FontStore &store, bool dropOddCharacters)
{
    LocalFontImport outcome;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        outcome.noCandidate = true;
        return outcome;
    }
    // Without NoDotAndDotDot, ".." would count as a sub-folder and the parent's fonts would be
    // imported too.
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    Scan scan;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(filters, QDir::Name)) {
        // A link to a folder is not followed: it goes to examine(), whose isFile() test drops it.
        // A link to a font file passes that test.
        if (entry.isDir() && !entry.isSymLink()) {
            for (const QFileInfo &inner : QDir(entry.filePath()).entryInfoList(filters, QDir::Name))
                examine(inner, scan);
        } else {
            examine(entry, scan);
        }
    }
    if (scan.candidates.isEmpty()) {
        outcome.noCandidate = true;
        return outcome;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(scan.orderingNames.begin(), scan.orderingNames.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    QDir().mkpath(store.localFontsFolder());
    for (const Candidate &candidate : std::as_const(scan.candidates)) {
        const QString familyName = sanitizedFontFamilyName(candidate.familyName);
        const QString target = store.localFontFolder(familyName);
        if (familyName.isEmpty() || target.isEmpty()) {
            outcome.refusedNames << candidate.familyName;
            continue;
        }
        // exists() follows links and is false for a dangling one, hence the second test. A later
        // candidate with the same cleaned family name also ends here, because the earlier one has
        // already made the folder.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            outcome.alreadyInstalled << familyName;
            continue;
        }
        if (!QDir().mkpath(target)) {
            outcome.failedFiles << familyName;
            continue;
        }
        QStringList files;
        // Walking from the end lets removeAt(i) drop a claimed name without shifting the indexes
        // still to be visited; it also sets the order of `files`.
        for (qsizetype i = scan.orderingNames.size() - 1; i >= 0; --i) {
            const QString cleaned = cleanOrderingFontFileName(scan.orderingNames.at(i));
            if (withoutExtension(cleaned) != candidate.fileName)
                continue;
            // The match and the source path need the name as it is on disk; only the stored copy
            // is renamed, for example "a,b.woff" to "ab.woff".
            const QString stored = dropOddCharacters ? checkFontFileNameForOddCharacters(cleaned) : cleaned;
            scan.orderingNames.removeAt(i);
            if (QFile::copy(candidate.filePathRoot + QLatin1Char('/') + cleaned, target + QLatin1Char('/') + stored))
                files << stored;
            else
                outcome.failedFiles << cleaned;
        }
        // An empty folder left behind would make the next import report this family as already
        // installed.
        if (files.isEmpty()) {
            QDir(target).removeRecursively();
            continue;
        }
        const QVariantMap record{{QStringLiteral("name"), candidate.fontName},
                                 {QStringLiteral("familyName"), familyName},
                                 {QStringLiteral("fileArray"), files}};
        // The copied files go again when the record can't be written, so no folder stays without
        // its entry.
        if (!store.addLocalFont(record)) {
            outcome.writeError = QStringLiteral("%1 could not be written.").arg(store.localFontsFile());
            QDir(target).removeRecursively();
            continue;
        }
        outcome.added << record;
    }
    return outcome;
}

} // namespace zunds
