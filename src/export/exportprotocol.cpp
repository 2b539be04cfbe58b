/*
 * Builds the JavaScript an export sends to the editor page and turns the page's answers back into
 * C++ values. Requests and readers agree only by position or by key, so a part added to a script
 * has to be added at the same place in its reader. The readers of structured answers check the
 * outer shape first and report a bad one through `error`, while single values of an unexpected
 * type become empty text. Nothing is remembered between calls: the caller asks for the begin
 * report, then the export data, then content parts or page batches, and the tail of a streamed
 * request last.
 */
#include "export/exportprotocol.h"

#include "export/exportsettings.h"
#include "model/text/jsliteral.h"

#include <QVariant>

#include <functional>

namespace zunds {

namespace {

// preExportScript spells the same text inside its JavaScript, so the two have to change together.
const QString kBeginSeparator = QStringLiteral("/**EXPORT**/");

// Trimming only decides whether an entry is kept: "  " is dropped, but " a.png" stays with its
// leading space, since a file name may hold one.
QStringList nonEmpty(const QStringList &list)
{
    QStringList out;
    for (const QString &entry : list)
        if (!entry.trimmed().isEmpty())
            out << entry;
    return out;
}

// Numbers go through double because a script's numbers may arrive as one: 3.0 reads "3". A list, a
// map or a missing value gives empty text instead of an error.
QString partText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

// A part the page sends as an array (one entry per path or page); a text in
// its place is read the older way, as a comma-joined list.
QStringList partList(const QVariant &v, const std::function<QStringList(const QString &)> &split)
{
    // Entries of an array are taken whole, commas included; `split` runs only when the value is
    // not an array. An entry that is not text, number or boolean becomes an empty string, which
    // most callers then drop with nonEmpty.
    if (v.metaType().id() != QMetaType::QVariantList)
        return split(partText(v));
    QStringList out;
    for (const QVariant &entry : v.toList())
        out << partText(entry);
    return out;
}

} // namespace

QString preExportScript()
{
    // parsePreExport reads these by index, so their order is part of the protocol: hasLightbox()
    // is fourth here and is read as flag(3).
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
                             bool webp, bool forms, bool classValues, bool streamed, bool jqueryAnyway)
{
    const QString t = jsLiteral(exportType), p = jsLiteral(pageIDs);
    const QString w = webp ? QStringLiteral("1") : QStringLiteral("0");
    auto clean = [&](const char *selector) {
        // One arg() call with all four values replaces them in a single pass, so a "%2" inside a
        // page id text would not be filled in by a later value.
        return QStringLiteral("getSectionCleanHTML('%1',%2,%3,%4)").arg(QLatin1String(selector), t, p, w);
    };
    // parseExportData reads these by index: the areas are 0 to 2, the CSS 3 and 4, the lists
    // follow. Part 1 is the pages in both forms; `streamed` only changes which call stands there.
    QStringList parts = {clean("#pc-nav"),
                         streamed ? QStringLiteral("exportPagesLater(%1,%2,%3)").arg(t, p, w) : clean(".page[data-pn]"),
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
    // The fifteenth part. parseExportData expects 15 parts for exactly this type and refuses any
    // other count.
    if (exportType == QLatin1String("wordpress"))
        parts << QStringLiteral("wpWidgetArray.join('/*,*/')");
    // The forms are named first: the clean copies carry their handler names.
    const QString formData = forms ? QStringLiteral("CUFDA(%1)").arg(jsLiteral(homePageID)) : QStringLiteral("''");
    // The flags are positional on the page's side, so a later one forces the earlier ones to be
    // written out. Streamed without class values gives ",false,true", with jqueryAnyway
    // ",false,true,true"; class values alone give ",true", and with none set the call ends after
    // the parts.
    QString flags;
    if (streamed)
        flags = QStringLiteral(",%1,true%2")
                    .arg(classValues ? QStringLiteral("true") : QStringLiteral("false"),
                         jqueryAnyway ? QStringLiteral(",true") : QString());
    else if (classValues)
        flags = QStringLiteral(",true");
    return QStringLiteral("exportSiteData(%1,[%2]%3)").arg(formData, parts.join(QLatin1Char(',')), flags);
}

QString exportPagesTailScript()
{
    return QStringLiteral("exportPagesTail()");
}

QString exportPageBatchScript()
{
    // No position is passed: the page itself remembers which pages it has handed over, so each
    // evaluation moves it on and a lost batch cannot be asked for again.
    return QStringLiteral("exportPageBatch()");
}

PreExportValues parsePreExport(const QString &body)
{
    const QStringList v = body.split(kBeginSeparator);
    // An index beyond the end reads as false, so a short or empty body yields the defaults rather
    // than an error.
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

// With `starts` holding "img", "img/a,b.png,img/c.png,/d.png" becomes
// "img/a,b.png,/img/c.png,/d.png" and splits into "img/a,b.png", "img/c.png" and "d.png". The
// comma in the first name stays, as "b.png" is no known start. An absolute path after the first
// loses its leading "/", which ExportRun::prepareUsedFiles puts back.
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

std::optional<ExportData> parseExportData(const QVariant &answer, const QString &exportType, qsizetype *pageCount,
                                          QString *error)
{
    const int expected = exportType == QLatin1String("wordpress") ? 15 : 14;
    const QVariantMap map = answer.toMap();
    const QVariant partsValue = map.value(QStringLiteral("parts"));
    // toMap() gives an empty map for any other type, so the lookup above is harmless and the type
    // is judged here, before a part is read.
    if (answer.metaType().id() != QMetaType::QVariantMap || partsValue.metaType().id() != QMetaType::QVariantList) {
        if (error)
            *error = QStringLiteral("The canvas's export data could not be read.");
        return std::nullopt;
    }
    const QVariantList parts = partsValue.toList();
    if (parts.size() != expected) {
        if (error)
            *error = QStringLiteral("The canvas answered with %1 parts of export data where %2 were expected.")
                         .arg(parts.size())
                         .arg(expected);
        return std::nullopt;
    }
    const QVariant pages = parts.at(1);
    const int pagesType = pages.metaType().id();
    const bool number = pagesType == QMetaType::Double || pagesType == QMetaType::Int || pagesType == QMetaType::LongLong
                     || pagesType == QMetaType::UInt || pagesType == QMetaType::ULongLong;
    // The count must be a whole number from 0 up: 2.5 becomes 2 as qint64, differs and is refused,
    // and a text such as "3" is refused for its type. ExportRun asks for batches until this count
    // is reached, so a wrong one would never be met.
    if (!number || pages.toDouble() < 0 || pages.toDouble() != double(qint64(pages.toDouble()))) {
        if (error)
            *error = QStringLiteral("The canvas's export data does not say how many pages it holds.");
        return std::nullopt;
    }
    // Written only after every check has passed; on failure the caller's value is left as it was.
    if (pageCount)
        *pageCount = qsizetype(pages.toDouble());
    auto commaList = [](const QString &text) { return text.split(QLatin1Char(',')); };
    auto paths = [](const QStringList &starts) {
        return [starts](const QString &text) { return splitPathList(text, starts); };
    };
    ExportData d;
    d.formData = partText(map.value(QStringLiteral("forms")));
    d.pagesStreamed = map.value(QStringLiteral("streamed")).toBool();
    d.pagesCallJquery = map.value(QStringLiteral("jquery")).toBool();
    // Class values exist only in the array form, so a text here, or a missing key, gives an empty
    // list.
    d.pageClassValues = partList(map.value(QStringLiteral("classes")), [](const QString &) { return QStringList(); });
    d.topMarkup = partText(parts.at(0));
    d.bottomMarkup = partText(parts.at(2));
    d.siteCSS = partText(parts.at(3));
    d.trailingCSS = partText(parts.at(4));
    d.validPageIDs = nonEmpty(partList(parts.at(5), commaList));
    d.images = nonEmpty(partList(parts.at(6), paths({QStringLiteral("img")})));
    d.iconFonts = nonEmpty(partList(parts.at(7), commaList));
    d.videos = nonEmpty(partList(parts.at(8), paths({QStringLiteral("vid")})));
    d.downloads = nonEmpty(partList(parts.at(9), paths({})));
    // No marking for audio: only a comma directly before "/" separates two entries of the text
    // form.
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

// ExportRun uses this twice: to ask for the content parts before writing starts, and to keep such
// exports from being streamed.
bool exportTypeHasContentParts(const QString &exportType)
{
    return exportType == QLatin1String("wordpress") || exportType == QLatin1String("october");
}

QString exportContentPartsScript(const QString &exportType)
{
    return QStringLiteral("exportContentParts(%1)").arg(jsLiteral(exportType));
}

bool takeContentParts(const QVariant &answer, ExportData &data, QString *error)
{
    const QVariantMap map = answer.toMap();
    const QVariant parts = map.value(QStringLiteral("parts"));
    if (answer.metaType().id() != QMetaType::QVariantMap || parts.metaType().id() != QMetaType::QVariantList) {
        if (error)
            *error = QStringLiteral("The canvas's content parts could not be read.");
        return false;
    }
    // Parts are appended to what `data` already holds, in the page's order. An item that is not an
    // object still adds a part, with empty fields.
    for (const QVariant &item : parts.toList()) {
        const QVariantMap part = item.toMap();
        ExportData::ContentPart p;
        p.name = partText(part.value(QStringLiteral("name")));
        p.html = partText(part.value(QStringLiteral("html")));
        p.options = part.value(QStringLiteral("options")).toMap();
        data.contentParts << p;
    }
    // A section named twice is kept once, at its first place.
    for (const QVariant &name : map.value(QStringLiteral("sections")).toList()) {
        const QString n = partText(name);
        if (!n.isEmpty() && !data.customizableSections.contains(n))
            data.customizableSections << n;
    }
    return true;
}

bool takePagesTail(const QVariant &answer, ExportPagesTail &tail, QString *error)
{
    if (answer.metaType().id() != QMetaType::QVariantMap) {
        if (error)
            *error = QStringLiteral("The canvas's export data could not be read.");
        return false;
    }
    const QVariantMap map = answer.toMap();
    // The lists as the export data's parts give them.
    auto list = [&](const char *key, const std::function<QStringList(const QString &)> &split) {
        // A missing key ends as an empty list: its text is "", the split gives one empty entry,
        // and nonEmpty drops it.
        return nonEmpty(partList(map.value(QLatin1String(key)), split));
    };
    auto paths = [](const QStringList &starts) {
        return [starts](const QString &text) { return splitPathList(text, starts); };
    };
    tail.pagesCallJquery = map.value(QStringLiteral("jquery")).toBool();
    tail.images = list("images", paths({QStringLiteral("img")}));
    tail.videos = list("videos", paths({QStringLiteral("vid")}));
    tail.downloads = list("downloads", paths({}));
    tail.audio = list("audio", [](const QString &text) { return text.split(QStringLiteral(",/")); });
    tail.sitemapAssets = list("sitemap", [](const QString &text) { return text.split(QStringLiteral("/assetSitemapSplit/")); });
    return true;
}

bool takePageBatch(const QVariant &answer, QStringList &pages, QString *error)
{
    const QVariantList batch = answer.toList();
    // An empty batch counts as an error because ExportRun asks again while pages are outstanding;
    // accepted, it would be asked for without end.
    if (answer.metaType().id() != QMetaType::QVariantList || batch.isEmpty()) {
        if (error)
            *error = QStringLiteral("The canvas's export data could not be read.");
        return false;
    }
    // Empty markup is added too, so that each page keeps its place and the number received stays
    // right.
    for (const QVariant &page : batch)
        pages << partText(page);
    return true;
}

} // namespace zunds
