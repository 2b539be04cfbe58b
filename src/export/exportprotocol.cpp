#include "export/exportprotocol.h"

#include "export/exportsettings.h"
#include "model/text/jsliteral.h"

namespace zunds {

namespace {

const QString kBeginSeparator = QStringLiteral("/**EXPORT**/");
const QString kDataSeparator = QStringLiteral("/**EXPORTDATA**/");

QStringList nonEmpty(const QStringList &list)
{
    QStringList out;
    for (const QString &entry : list)
        if (!entry.trimmed().isEmpty())
            out << entry;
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
    return parts.join(QStringLiteral("+'/**EXPORTDATA**/'+"));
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
    const QStringList parts = body.split(kDataSeparator);
    const int expected = exportType == QLatin1String("wordpress") ? 15 : 14;
    if (parts.size() != expected) {
        if (error)
            *error = QStringLiteral("The canvas answered with %1 parts of export data where %2 were expected.")
                         .arg(parts.size())
                         .arg(expected);
        return std::nullopt;
    }
    ExportData d;
    d.topMarkup = parts.at(0);
    d.pageMarkup = parts.at(1);
    d.bottomMarkup = parts.at(2);
    d.siteCSS = parts.at(3);
    d.trailingCSS = parts.at(4);
    d.validPageIDs = nonEmpty(parts.at(5).split(QLatin1Char(',')));
    d.images = nonEmpty(splitPathList(parts.at(6), {QStringLiteral("img")}));
    d.iconFonts = nonEmpty(parts.at(7).split(QLatin1Char(',')));
    d.videos = nonEmpty(splitPathList(parts.at(8), {QStringLiteral("vid")}));
    d.downloads = nonEmpty(splitPathList(parts.at(9), {}));
    d.audio = nonEmpty(parts.at(10).split(QStringLiteral(",/")));
    d.disqus = readBooleanText(parts.at(11));
    d.sitemapAssets = nonEmpty(parts.at(12).split(QStringLiteral("/assetSitemapSplit/")));
    d.themeIDs = nonEmpty(parts.at(13).split(QLatin1Char(',')));
    if (expected == 15)
        d.widgetData = parts.at(14);
    return d;
}

} // namespace zunds
