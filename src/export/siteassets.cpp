// The files a site uses (images with WebP copies, videos, downloads, audio,
// the favicon), its sitemap and its search data.
#include "assets/codecs/webpencoder.h"
#include "export/sitebuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zunds {

namespace {

QString xmlEscaped(const QString &text)
{
    QString out = text.toHtmlEscaped(); // &, <, >, "
    return out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

QString folderForExtension(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("svg"),  QStringLiteral("webp"),
                                       QStringLiteral("ico"), QStringLiteral("avif")};
    if (images.contains(ext))
        return QStringLiteral("img");
    if (ext == QLatin1String("mp4") || ext == QLatin1String("webm") || ext == QLatin1String("mov"))
        return QStringLiteral("vid");
    if (ext == QLatin1String("mp3") || ext == QLatin1String("wav") || ext == QLatin1String("ogg")
        || ext == QLatin1String("m4a"))
        return QStringLiteral("audio");
    if (ext == QLatin1String("zip") || ext == QLatin1String("pdf"))
        return QStringLiteral("downloads");
    return QString();
}

} // namespace

void SiteBuilder::copyAssetList(const QStringList &entries, const QString &folder)
{
    QList<QFuture<bool>> webp;
    for (const QString &entry : entries) {
        step();
        if (entry.startsWith(QStringLiteral("http:")) || entry.startsWith(QStringLiteral("https:")))
            continue; // hosted: the page links to it where it is
        QString source = QUrl::fromPercentEncoding(entry.toUtf8());
        if (source.startsWith(QStringLiteral("file://")))
            source = QUrl(source).toLocalFile();
        QString name = QFileInfo(source).fileName();
        if (name.isEmpty())
            continue;
        if (source.startsWith(folder + QLatin1Char('/')) && source.size() > folder.size() + 1) {
            // A file among the program's own ("img/placeholder-image.png").
            if (!isConfinedPath(source)) {
                m_report->warnings << ExportProblem{entry, QStringLiteral("The path is not allowed.")};
                continue;
            }
            source = m_s.resourceRoot + QLatin1Char('/') + source;
        } else if (!source.startsWith(QLatin1Char('/'))) {
            source.prepend(QLatin1Char('/')); // the list's split took it
        }
        source = m_s.workingCopies.value(source, source);
        const QString target = folder + QLatin1Char('/') + name;
        if (m_copiedFrom.contains(target)) {
            if (m_copiedFrom.value(target) != source)
                m_report->warnings << ExportProblem{
                    target, QStringLiteral("Another file of the same name (%1) is already in the site; the page shows that one.")
                                .arg(m_copiedFrom.value(target))};
            continue;
        }
        if (!QFileInfo::exists(source)) {
            m_report->warnings << ExportProblem{target, QStringLiteral("The file %1 is missing.").arg(source)};
            continue;
        }
        if (!copyFile(source, target, true))
            continue;
        if (folder == QLatin1String("img") && m_s.settings.generateWebP && !m_s.previewExport
            && webpConvertibleSource(source))
            webp << generateWebpAsset(source, m_root + QLatin1Char('/') + target, m_s.webpExportQuality);
    }
    // The site references only WebP files that were made, so wait for each.
    for (QFuture<bool> &f : webp) {
        f.waitForFinished();
    }
    for (const QString &entry : entries) {
        const QString name = QFileInfo(QUrl::fromPercentEncoding(entry.toUtf8())).fileName();
        const QString made = webpOutputPath(folder + QLatin1Char('/') + name);
        if (QFileInfo::exists(m_root + QLatin1Char('/') + made))
            m_written.insert(made);
    }
}

void SiteBuilder::writeAssets()
{
    QStringList images = m_data.images, videos = m_data.videos, downloads = m_data.downloads, audio = m_data.audio;
    for (const QString &path : m_s.alwaysExportAssets) {
        const QString folder = folderForExtension(path);
        QStringList *list = folder == QLatin1String("img")         ? &images
                          : folder == QLatin1String("vid")         ? &videos
                          : folder == QLatin1String("audio")       ? &audio
                          : folder == QLatin1String("downloads")   ? &downloads
                                                                   : nullptr;
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
        if (list && !list->contains(encoded) && !list->contains(path))
            *list << encoded;
        else
            step();
    }
    QDir(m_root).mkpath(QStringLiteral("img"));
    copyAssetList(images, QStringLiteral("img"));
    copyAssetList(videos, QStringLiteral("vid"));
    copyAssetList(downloads, QStringLiteral("downloads"));
    copyAssetList(audio, QStringLiteral("audio"));
    if (m_s.settings.lazyLoad)
        copyFile(resource(QStringLiteral("img/lazyload-ph.png")), QStringLiteral("img/lazyload-ph.png"), true);
    if (m_s.usePreLoader) {
        QString source = m_s.preloader;
        if (source.isEmpty() || !QFileInfo::exists(source)) {
            if (!source.isEmpty())
                m_report->warnings << ExportProblem{QStringLiteral("img/pageload-spinner.gif"),
                                                    QStringLiteral("The preloader image %1 is missing; the program's own is used.")
                                                        .arg(source)};
            source = resource(QStringLiteral("img/circular-preloader.gif"));
        }
        copyFile(source, QStringLiteral("img/pageload-spinner.gif"), true);
    }
    // Media attachments: images into img/, sound into audio/, the rest into
    // the root; the first file of a name keeps it.
    for (const ExportAttachment &a : m_s.mediaAttachments) {
        const QString lower = a.path.toLower();
        QString folder;
        for (const char *ext : {".jpg", ".png", ".gif", ".svg", ".jpeg", ".webp"})
            if (lower.endsWith(QLatin1String(ext)))
                folder = QStringLiteral("img/");
        if (lower.endsWith(QLatin1String(".mp3")))
            folder = QStringLiteral("audio/");
        if (lower.endsWith(QLatin1String(".mp4")))
            folder = QStringLiteral("vid/");
        const QString name = QFileInfo(a.path).fileName();
        if (name.isEmpty() || m_written.contains(folder + name))
            continue;
        if (!isConfinedPath(folder + name)) {
            m_report->warnings << ExportProblem{folder + name, QStringLiteral("The attachment's name would leave the export folder; it was not exported.")};
            continue;
        }
        copyFile(a.path, folder + name, true);
    }
    // A project without a favicon gets the program's own.
    const QString favicon = m_s.favicon.isEmpty() ? m_s.resourceRoot + QStringLiteral("/assets/favicon.png") : m_s.favicon;
    const QString ext = QFileInfo(favicon).suffix().toLower();
    if (QFileInfo(favicon).isFile() && !ext.isEmpty() && isConfinedPath(QStringLiteral("favicon.") + ext)) {
        if (copyFile(favicon, QStringLiteral("favicon.") + ext, true))
            m_faviconFile = QStringLiteral("favicon.") + ext;
    } else {
        m_report->warnings << ExportProblem{QStringLiteral("favicon"),
                                            QStringLiteral("The favicon %1 is missing.").arg(favicon)};
    }
}

void SiteBuilder::writeSitemap()
{
    if (!m_s.useSiteMap || m_s.siteWebAddress.isEmpty() || m_s.exportType == QLatin1String("wordpress")
        || m_s.previewExport)
        return;
    QString base = m_s.siteWebAddress;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString date = m_s.today.toString(Qt::ISODate);
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset "
                                 "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                                 "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\" "
                                 "xmlns:video=\"http://www.google.com/schemas/sitemap-video/1.1\">\n");
    // Each asset entry read once, kept in its order under its page.
    QHash<QString, QList<QJsonObject>> assetsByPage;
    for (const QString &entry : m_data.sitemapAssets) {
        const QJsonObject o = QJsonDocument::fromJson(entry.toUtf8()).object();
        assetsByPage[o.value(QStringLiteral("pageID")).toVariant().toString()] << o;
    }
    for (const auto &[url, pageID] : m_sitemapPages) {
        const bool home = pageID == m_s.homePageID;
        const QString loc = home ? m_s.siteWebAddress : base + url;
        xml += QStringLiteral("<url>\n\t<loc>%1</loc>\n\t<lastmod>%2</lastmod>\n\t<changefreq>Weekly</changefreq>\n\t"
                              "<priority>%3</priority>\n")
                   .arg(xmlEscaped(loc), date, home ? QStringLiteral("1.0") : QStringLiteral("0.5"));
        for (const QJsonObject &o : assetsByPage.value(pageID)) {
            const QString path = o.value(QStringLiteral("path")).toString();
            if (!m_written.contains(path))
                continue; // only files the site has
            const QString title = xmlEscaped(o.value(QStringLiteral("title")).toString());
            const QString at = xmlEscaped(base + QString::fromUtf8(QUrl::toPercentEncoding(path, "/")));
            if (o.value(QStringLiteral("type")).toString() == QLatin1String("video")) {
                xml += QStringLiteral("\t<video:video>\n\t<video:content_loc>%1</video:content_loc>\n\t<video:title>%2</video:title>\n\t</video:video>\n")
                           .arg(at, title);
                continue;
            }
            xml += QStringLiteral("\t<image:image>\n\t<image:loc>%1</image:loc>\n\t<image:title>%2</image:title>\n\t</image:image>\n")
                       .arg(at, title);
            const QString webp = webpOutputPath(path);
            if (m_s.settings.generateWebP && webp != path && m_written.contains(webp))
                xml += QStringLiteral("\t<image:image>\n\t<image:loc>%1</image:loc>\n\t<image:title>%2</image:title>\n\t</image:image>\n")
                           .arg(xmlEscaped(base + QString::fromUtf8(QUrl::toPercentEncoding(webp, "/"))), title);
        }
        xml += QStringLiteral("</url>\n");
    }
    xml += QStringLiteral("</urlset>");
    writeText(QStringLiteral("sitemap.xml"), xml);
}

void SiteBuilder::writeSearchData()
{
    if (!m_pre.siteSearch)
        return;
    writeText(QStringLiteral("js/site-search-data.json"),
              QLatin1Char('[') + m_searchRecords.join(QLatin1Char(',')) + QLatin1Char(']'));
}

} // namespace zunds
