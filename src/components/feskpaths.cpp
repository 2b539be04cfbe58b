/*
 * Works out where components live under the support folder and turns ids, titles and older paths
 * into such places. Ids are looked up in the list of installed entries, whose folder names count
 * only as single path parts. Older paths are reduced to a tail below the component root and can be
 * put back under the current root; the name lookup takes the tail's first part and reads that
 * folder's record. The remaining functions choose icon names and clean text for use in ids.
 * Building a path neither creates it nor checks that it exists.
 */
#include "components/feskpaths.h"

#include "components/feskrecord.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>

namespace zunds {

namespace {

QString supportRoot(const char *name)
{
    return supportFolderPath() + QLatin1Char('/') + QLatin1String(name);
}

// A tail of plain segments: no empty, "." or ".." part.
bool plainTail(const QString &tail)
{
    if (tail.isEmpty())
        return false;
    const QStringList parts = tail.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

// The slashes on both sides make this match a whole folder name, not the end of a longer one such
// as "myfesks".
const QString kFesksSegment = QStringLiteral("/fesks/");

} // namespace

QString getPromisedFileDir()
{
    return supportRoot("assets");
}

QString getCoreZundRootPath()
{
    return supportRoot("core-zunds");
}

QString getZundRootPath()
{
    return supportRoot("zunds");
}

QString getFeskRootPath()
{
    return supportRoot("fesks");
}

QString getCustomThemeRootPath()
{
    return supportRoot("themes");
}

QString getPacRootPath()
{
    return supportRoot("pacs");
}

QString getTemplateRootPath(const QString &name)
{
    return supportFolderPath() + QLatin1Char('/') + name;
}

bool isFeskDirName(const QString &name)
{
    // A backslash separates folders on Windows, and a NUL character would end the name early in
    // system calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString feskFolderPath(const QString &rootDirName)
{
    // Test the result for empty before appending to it: an empty path plus "/data.fesk" would name
    // a file at the top of the file system.
    return isFeskDirName(rootDirName) ? getFeskRootPath() + QLatin1Char('/') + rootDirName : QString();
}

QString feskFolderNameForTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        // The Unicode line and paragraph separators are outside the control category, so they are
        // listed by themselves. "Before/After" becomes "Before-After".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
            || c == QChar(0x2028) || c == QChar(0x2029))
            name += QLatin1Char('-');
        else
            name += c;
    }
    // Trimmed before the dot test, so " .x" is seen as ".x" and refused.
    name = name.trimmed();
    // A folder name that is no folder of its own, or one that would hide.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !isFeskDirName(name))
        return {};
    return name;
}

QString getCustomFeskDir(const QVariantList &installed, const QString &feskID, const QString &root)
{
    if (feskID.isEmpty())
        return {};
    for (const QVariant &v : installed) {
        const QVariantMap entry = v.toMap();
        if (entry.value(QStringLiteral("feskID")).toString() != feskID)
            continue;
        // The first entry with the id decides. If its folder name is unusable the answer is empty,
        // and a later duplicate is not tried.
        const QString folder = entry.value(QStringLiteral("feskRootDirName")).toString();
        // The index names a folder of the component root, never a path.
        return isFeskDirName(folder) ? root + QLatin1Char('/') + folder : QString();
    }
    return {};
}

// The two empty answers differ: nullopt means the component is listed but has no such key, while
// an empty string can mean that no entry has the id. An empty id also gives the empty string.
std::optional<QString> getCustomFeskAttr(const QVariantList &installed, const QString &feskID, const QString &key)
{
    for (const QVariant &v : installed) {
        const QVariantMap entry = v.toMap();
        if (!feskID.isEmpty() && entry.value(QStringLiteral("feskID")).toString() == feskID) {
            if (!entry.contains(key))
                return std::nullopt;
            return entry.value(key).toString();
        }
    }
    return QString();
}

std::optional<QString> feskPathTail(const QString &path)
{
    // Resolves "." and ".." first, so "<root>/../x" does not count as lying under the root.
    const QString clean = QDir::cleanPath(path);
    const QString root = getFeskRootPath() + QLatin1Char('/');
    if (clean.startsWith(root)) {
        const QString tail = clean.mid(root.size());
        return plainTail(tail) ? std::optional<QString>(tail) : std::nullopt;
    }
    // The macOS support folder an older project was made in.
    static const QRegularExpression macSupport(QStringLiteral("/Application Support/[^/]+/fesks/(.+)$"));
    // Matched on the text alone, so the folder need not exist on this machine. "/Application
    // Support/Zunds 6/fesks/slider-1/run.js" gives "slider-1/run.js". The path is used as given
    // here, so plainTail has to refuse ".." parts.
    const QRegularExpressionMatch mac = macSupport.match(path);
    if (mac.hasMatch())
        return plainTail(mac.captured(1)) ? std::optional<QString>(mac.captured(1)) : std::nullopt;
    // An earlier support folder beside the current one ("Zunds 6").
    const QString parent = QFileInfo(supportFolderPath()).absolutePath() + QLatin1Char('/');
    if (clean.startsWith(parent)) {
        const QString rest = clean.mid(parent.size());
        const qsizetype at = rest.indexOf(kFesksSegment);
        // The text before "/fesks/" must be one folder name directly beside the support folder.
        // For "Zunds 6/fesks/slider-1/a.js" `at` is 7 and the segment has 7 characters, so the
        // tail starts at 14.
        if (at > 0 && !rest.left(at).contains(QLatin1Char('/')) && rest.startsWith(QLatin1String("Zunds"))) {
            const QString tail = rest.mid(at + kFesksSegment.size());
            return plainTail(tail) ? std::optional<QString>(tail) : std::nullopt;
        }
    }
    return std::nullopt;
}

QString currentFeskPath(const QString &path)
{
    const std::optional<QString> tail = feskPathTail(path);
    // Only the text is mapped, so the result may name a file that isn't there. A path under no
    // recognised root comes back unchanged.
    return tail ? getFeskRootPath() + QLatin1Char('/') + *tail : path;
}

QString getCustomFeskNameFromPath(const QString &path)
{
    const std::optional<QString> tail = feskPathTail(path);
    if (!tail)
        return {};
    const QString folder = tail->section(QLatin1Char('/'), 0, 0);
    if (!isFeskDirName(folder))
        return {};
    const std::optional<QVariantMap> record = readFeskDataFile(feskFolderPath(folder) + QStringLiteral("/data.fesk"));
    // The folder name stands in only when no record could be read; a record without a title gives
    // an empty name.
    return record ? record->value(QStringLiteral("title")).toString() : folder;
}

QString getFeskTypeImage(const QString &type)
{
    // Built once, on the first call. Keys are case-sensitive, and a type not listed gets the title
    // icon.
    static const QHash<QString, QString> images = {
        {QStringLiteral("label"), QStringLiteral("table-left-align-icon")},
        {QStringLiteral("divider"), QStringLiteral("table-divider-icon")},
        {QStringLiteral("imagewell"), QStringLiteral("table-image-icon")},
        {QStringLiteral("checkbox"), QStringLiteral("table-checkbox-icon")},
        {QStringLiteral("textarea"), QStringLiteral("table-textarea-icon")},
        {QStringLiteral("textfield"), QStringLiteral("table-field-icon")},
        {QStringLiteral("stepperfield"), QStringLiteral("table-stepper-icon")},
        {QStringLiteral("dropdown"), QStringLiteral("table-dropdown-icon")},
        {QStringLiteral("idselector"), QStringLiteral("table-dropdown-icon")},
        {QStringLiteral("button"), QStringLiteral("table-button-icon")},
        {QStringLiteral("slider"), QStringLiteral("table-slider-icon")},
        {QStringLiteral("colorwell"), QStringLiteral("table-colorwell-icon")},
        {QStringLiteral("fontselector"), QStringLiteral("table-font-select-icon")},
        {QStringLiteral("pageselector"), QStringLiteral("table-page-select-icon")},
        {QStringLiteral("hypeselector"), QStringLiteral("table-hype-select-icon")},
        {QStringLiteral("alignment"), QStringLiteral("table-align-icon")},
        {QStringLiteral("alignmentVert"), QStringLiteral("table-vert-align-icon")},
        {QStringLiteral("alignmentText"), QStringLiteral("table-text-align-icon")},
        {QStringLiteral("alignmentEdge"), QStringLiteral("toolbar-position")},
        {QStringLiteral("directionSeg"), QStringLiteral("anim-left")},
        {QStringLiteral("deviceSeg"), QStringLiteral("visibility-desktop")}};
    return images.value(type, QStringLiteral("table-title-icon"));
}

namespace {

QString keepIdCharacters(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII letters, digits and the dash pass, so other letters are dropped, not
        // converted: "café" gives "caf".
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            out += c;
    }
    return out;
}

} // namespace

QString cleanMacName(const QString &text)
{
    QString out = text;
    // Spaces and underscores become dashes before the filter, which would otherwise drop them and
    // join the words. "Studio Mac_2 (old)" gives "studio-mac-2-old".
    out.replace(QLatin1Char(' '), QLatin1Char('-'));
    out = out.toLower();
    out.replace(QLatin1Char('_'), QLatin1Char('-'));
    out = keepIdCharacters(out);
    return out.isEmpty() ? QStringLiteral("my-mac") : out;
}

QString cleanMacNameForFesk(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char(' '), QLatin1Char('-'));
    out = out.toLower();
    out.replace(QLatin1Char('_'), QLatin1Char('-'));
    // One left-to-right pass: "---" keeps one pair.
    out.replace(QStringLiteral("--"), QStringLiteral("-"));
    // Runs after the dashes are folded, so dashes that meet when a character is dropped stay: "a &
    // b" becomes "a-&-b" and then "a--b".
    out = keepIdCharacters(out);
    // Needs the lower-case text and removes the words wherever they occur, leaving their dashes.
    // "Studio iMac" gives "studio-", while "iMac" alone leaves nothing and falls back to "my-".
    for (const char *word : {"imac", "mbp", "desktop", "laptop"})
        out.remove(QLatin1String(word));
    return out.isEmpty() ? QStringLiteral("my-") : out;
}

} // namespace zunds
