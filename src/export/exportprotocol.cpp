#include "export/exportprotocol.h"

#include "export/exportsettings.h"
#include "model/text/jsliteral.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <functional>

namespace zunds {

namespace {

const QString kBeginSeparator = QStringLiteral("/**EXPORT**/");

QStringList nonEmpty(const QStringList &list)
{
    QStringList out;
    for (const QString &entry : list)
        if (!entry.trimmed().isEmpty())
            out << entry;
    return out;
}

QString partText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

// A part the page sends as an array (one entry per path or page); a text in
// its place is read the older way, as a comma-joined list.
QStringList partList(const QJsonValue &v, const std::function<QStringList(const QString &)> &split)
{
    if (!v.isArray())
        return split(partText(v));
    QStringList out;
    for (const QJsonValue &entry : v.toArray())
        out << partText(entry);
    return out;
}

} // namespace

QString preExportScript()
{
    static const char *const functions[] = {"CFU()",         "CAU()",         "CVU()",
                                            "hasLightbox()", "CDLIU()",       "audioPlayerUsed()",
                                            "SFXU()",        "hasParallax()", "hasSiteSearchField()",
                                            "hasHorizontalScrollContainer()", "getCustomFeskUniqueIDArray()"};
    QStringList parts;
    for (const char *f : functions)
        parts << QLatin1String(f);
    return QStringLiteral("window.webkit.messageHandlers.beginExport.postMessage(%1);")
        .arg(parts.join(QStringLiteral("+'/**EXPORT**/'+")));
}

QString exportDataExpression(const QString &exportType, const QString &pageIDs, const QString &homePageID,
                             bool webp)
{
    const QString t = jsLiteral(exportType), p = jsLiteral(pageIDs);
    const QString w = webp ? QStringLiteral("1") : QStringLiteral("0");
    auto clean = [&](const char *selector) {
        return QStringLiteral("getSectionCleanHTML('%1',%2,%3,%4)").arg(QLatin1String(selector), t, p, w);
    };
    QStringList parts = {clean("#pc-nav"),
                         clean(".page[data-pn]"),
                         clean("#pc-footer"),
                         QStringLiteral("CACS()"),
                         QStringLiteral("GCBPC()"),
                         QStringLiteral("getValidPageIDArray(%1,%2)").arg(p, jsLiteral(homePageID)),
                         QStringLiteral("GUIMGA()"),
                         QStringLiteral("GUIWF()"),
                         QStringLiteral("GUVIDA()"),
                         QStringLiteral("GUDFA()"),
                         QStringLiteral("getAudioFileArray()"),
                         QStringLiteral("$('disqus-comments').length"),
                         QStringLiteral("getSiteMapAssetData()"),
                         QStringLiteral("getUsedZundThemeArray()")};
    if (exportType == QLatin1String("wordpress"))
        parts << QStringLiteral("wpWidgetArray.join('/*,*/')");
    return QStringLiteral("JSON.stringify([%1])").arg(parts.join(QLatin1Char(',')));
}

PreExportValues parsePreExport(const QString &body)
{
    const QStringList v = body.split(kBeginSeparator);
    auto flag = [&](int i) { return i < v.size() && readBooleanText(v.at(i)); };
    PreExportValues p;
    p.formsUsed = flag(0);
    p.animationsUsed = flag(1);
    p.videosUsed = flag(2);
    p.lightbox = flag(3);
    p.downloadsUsed = flag(4);
    p.audioUsed = flag(5);
    p.scrollFX = flag(6);
    p.parallax = flag(7);
    p.siteSearch = flag(8);
    p.horizontalScroll = flag(9);
    if (v.size() > 10)
        p.componentIDs = nonEmpty(v.at(10).split(QLatin1Char(',')));
    return p;
}

QStringList splitPathList(const QString &text, const QStringList &starts)
{
    QString marked;
    marked.reserve(text.size() + 16);
    QStringList all = starts;
    all << QStringLiteral("http");
    for (qsizetype i = 0; i < text.size(); ++i) {
        marked += text.at(i);
        if (text.at(i) != QLatin1Char(','))
            continue;
        for (const QString &start : all) {
            if (QStringView(text).mid(i + 1).startsWith(start)) {
                marked += QLatin1Char('/');
                break;
            }
        }
    }
    return marked.split(QStringLiteral(",/"));
}

std::optional<ExportData> parseExportData(const QString &body, const QString &exportType, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &parseError);
    const int expected = exportType == QLatin1String("wordpress") ? 15 : 14;
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        if (error)
            *error = QStringLiteral("The canvas's export data could not be read (%1).").arg(parseError.errorString());
        return std::nullopt;
    }
    const QJsonArray parts = document.array();
    if (parts.size() != expected) {
        if (error)
            *error = QStringLiteral("The canvas answered with %1 parts of export data where %2 were expected.")
                         .arg(parts.size())
                         .arg(expected);
        return std::nullopt;
    }
    auto commaList = [](const QString &text) { return text.split(QLatin1Char(',')); };
    auto paths = [](const QStringList &starts) {
        return [starts](const QString &text) { return splitPathList(text, starts); };
    };
    ExportData d;
    d.topMarkup = partText(parts.at(0));
    d.pageMarkup = partList(parts.at(1), [](const QString &text) { return QStringList{text}; });
    d.bottomMarkup = partText(parts.at(2));
    d.siteCSS = partText(parts.at(3));
    d.trailingCSS = partText(parts.at(4));
    d.validPageIDs = nonEmpty(partList(parts.at(5), commaList));
    d.images = nonEmpty(partList(parts.at(6), paths({QStringLiteral("img")})));
    d.iconFonts = nonEmpty(partList(parts.at(7), commaList));
    d.videos = nonEmpty(partList(parts.at(8), paths({QStringLiteral("vid")})));
    d.downloads = nonEmpty(partList(parts.at(9), paths({})));
    d.audio = nonEmpty(partList(parts.at(10), [](const QString &text) { return text.split(QStringLiteral(",/")); }));
    d.disqus = readBooleanText(partText(parts.at(11)));
    d.sitemapAssets = nonEmpty(partList(parts.at(12), [](const QString &text) {
        return text.split(QStringLiteral("/assetSitemapSplit/"));
    }));
    d.themeIDs = nonEmpty(partList(parts.at(13), commaList));
    if (expected == 15)
        d.widgetData = partText(parts.at(14));
    return d;
}

} // namespace zunds
