// Small lookups declared in displaytexts.h.
#include "model/backup/backupsettings.h"
#include "model/text/displaytexts.h"

#include "model/text/textreplace.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace zunds {

// Index 0 is "p", 1 to 6 are the heading levels and 7 is "label". The position in the table is the
// value callers pass, so reordering the entries changes what an index means, and the upper bound
// in the check has to move with the table's length.
QString getTagName(int index)
{
    static const char *const tags[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "label"};
    // The menus offer only these eight; anything else falls back to a paragraph.
    if (index < 0 || index > 7)
        return QStringLiteral("p");
    return QLatin1String(tags[index]);
}

QString getAssetType(const QString &fileName)
{
    // Only the part after the last slash is searched for a dot, so a dotted folder such as
    // "v1.2/readme" gives an empty type instead of "2/readme". "img/Photo.JPG" gives "image" and
    // "doc.PDF" gives "pdf".
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("svg"), QStringLiteral("gif"),  QStringLiteral("webp")};
    return images.contains(extension) ? QStringLiteral("image") : extension;
}

QString assetSmartSearchGroupCheck(const QString &group)
{
    return group == QLatin1String("hosted") ? QStringLiteral("zundsapp-hosted-assets") : group;
}

QString checkLinkTarget(const QString &target)
{
    // Whole values are compared, so the two nofollow forms count as a new window only when written
    // exactly like this. The answer is the text "1" or "0", not a bool.
    const bool newWindow = target == QLatin1String("_blank") || target == QLatin1String("nofollow") ||
                           target == QLatin1String("nofollow noopener noreferrer");
    return newWindow ? QStringLiteral("1") : QStringLiteral("0");
}

QString checkVideoSnippet(const QString &snippet)
{
    // The bare name is matched without angle brackets, so opening and closing tags are both
    // renamed in one pass.
    return replaceWholeCharacters(snippet, u"iframe-t", u"iframe");
}

QString preventAutoPlayInEmbeds(const QString &snippet)
{
    // Only the pair itself goes and the separators beside it stay: "?autoplay=1&mute=1" becomes
    // "?&mute=1".
    return replaceWholeCharacters(snippet, u"autoplay=1", u"");
}

namespace {

std::optional<QString> videoIDFromParsedURL(const QString &host, const QString &path, const QUrl &url)
{
    if (host == QLatin1String("youtube.com") || host.endsWith(QLatin1String(".youtube.com"))) {
        if (path == QLatin1String("/watch")) {
            const QUrlQuery query(url);
            if (!query.hasQueryItem(QStringLiteral("v")))
                return std::nullopt;
            return query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        }
        // The numbers 8 and 7 are the lengths of the prefixes just tested. A path that ends right
        // after its prefix gives an empty id, not nullopt.
        if (path.startsWith(QLatin1String("/shorts/")))
            return path.mid(8);
        if (path.startsWith(QLatin1String("/embed/")))
            return path.mid(7);
        return std::nullopt;
    }
    if (host == QLatin1String("youtu.be")) {
        if (path.size() < 2)
            return std::nullopt;
        return path.mid(1);
    }
    if (host.contains(QLatin1String("vimeo.com"))) {
        // Three path shapes are read: "/video/123" gives the second piece, "/manage/videos/123"
        // the third, and "/123" the only piece, provided it is all ASCII digits. Empty pieces are
        // skipped, so doubled or trailing slashes do not shift the positions.
        const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pieces.size() >= 2 && pieces.at(0) == QLatin1String("video"))
            return pieces.at(1);
        if (pieces.size() > 2 && pieces.at(0) == QLatin1String("manage"))
            return pieces.at(2);
        if (pieces.size() == 1 && !pieces.at(0).isEmpty() &&
            std::all_of(pieces.at(0).begin(), pieces.at(0).end(),
                        [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }))
            return pieces.at(0);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> videoIDFromURLString(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("1034154477");
    // Without a scheme QUrl would take "youtu.be/abc" as a bare path with no host, and the host
    // test below would reject it.
    const QString text =
        address.startsWith(QLatin1String("http")) ? address : QLatin1String("https://") + address;
    const QUrl url(text);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host().toLower();
    const QString path = url.path();
    if (host.isEmpty() || path.isEmpty())
        return std::nullopt;
    std::optional<QString> id = videoIDFromParsedURL(host, path, url);
    if (id && !id->isEmpty()) {
        // The real query is never part of the path, but QUrl::path() decodes "%3F", so
        // "youtu.be/abc%3Ft=5" arrives here as "abc?t=5" and is cut to "abc".
        const qsizetype question = id->indexOf(QLatin1Char('?'));
        if (question >= 0)
            id->truncate(question);
    }
    return id;
}

QString getBulkImportSeperator(const QString &text)
{
    // The pair is tested first because it contains both single characters. The result is the
    // escape as typed, a backslash and a letter, not the line break itself; text on a single line
    // gives an empty result.
    if (text.contains(QLatin1String("\r\n")))
        return QStringLiteral("\\r\\n");
    if (text.contains(QLatin1Char('\n')))
        return QStringLiteral("\\n");
    if (text.contains(QLatin1Char('\r')))
        return QStringLiteral("\\r");
    return QLatin1String("");
}

QString checkAddBarHeight(const QString &defaultName)
{
    // A missing or empty preference gives "3". Anything else goes through leadingInteger, so
    // "12px" gives "12" and text without a leading number gives "0".
    const QVariant value = Preferences().value(defaultName);
    const QString text = value.toString();
    if (!value.isValid() || text.isEmpty())
        return QStringLiteral("3");
    return QString::number(leadingInteger(text));
}

QString getBackupVaultPath()
{
    return BackupSettings::current().vaultFolder();
}

} // namespace zunds
