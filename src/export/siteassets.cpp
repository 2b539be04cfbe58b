// The files a site uses (images with WebP copies, videos, downloads, audio,
// the favicon), its sitemap and its search data.
#include "assets/codecs/imagedecoder.h"
#include "model/text/escaping.h"
#include "assets/codecs/webpencoder.h"
#include "export/sitebuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QFile>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtConcurrent>

namespace zunds {

namespace {

// Text for XML 1.0: escaped, and without the characters XML 1.0 cannot
// hold at all (control characters but tab and line ends, U+FFFE, U+FFFF,
// unpaired surrogates).
QString xmlEscaped(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A valid pair is taken whole before the test below, which drops either half of a pair
        // when it stands alone. The inner ++i consumes the second half.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            kept += text.at(i);
            kept += text.at(++i);
            continue;
        }
        const bool control = c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
        if (control || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            continue;
        kept += text.at(i);
    }
    return cleanXMLString(kept);
}

// Lower case and without the dot, so callers must lower the suffix before they look it up.
const QStringList &imageExtensions()
{
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("svg"),  QStringLiteral("webp"),
                                       QStringLiteral("ico"), QStringLiteral("avif")};
    return images;
}

// The site folder for a file, judged by its last suffix alone: "Photo.JPG" goes to img. An empty
// result means that the type has no folder, and callers then leave the file out of the asset
// lists.
QString folderForExtension(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (imageExtensions().contains(ext))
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

// Turns a list entry into a plain path. Both forms are percent-decoded, so a path put on a list
// has to be encoded first, or a "%" in its name would be misread.
QString usedFilePath(const QString &entry)
{
    if (entry.startsWith(QStringLiteral("file://")))
        return QUrl(entry).toLocalFile();
    return QUrl::fromPercentEncoding(entry.toUtf8());
}

namespace {

// True when a folder or the file name begins with a dot. What is passed in decides how far up the
// path this looks, so callers cut off the part that may be hidden.
bool hasHiddenPart(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [](const QString &part) { return part.startsWith(QLatin1Char('.')); });
}

// No image reader here knows AVIF, which browsers show: such a file goes
// when it opens as one (an ISO media file of an AVIF brand).
bool isUnreadableAvif(const QString &path)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("avif"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An ISO media file starts with a four-byte box size, then "ftyp", then its major brand. A
    // file shorter than these 12 bytes does not pass.
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.mid(4, 4) == "ftyp" && (head.mid(8, 4) == "avif" || head.mid(8, 4) == "avis");
}

// `canonical` below `root` (canonical too): the part after it, or nothing.
std::optional<QString> below(const QString &canonical, const QString &root)
{
    // The added slash keeps "/a/site2/x.png" from counting as below "/a/site". An empty root comes
    // from a folder that does not exist; without the first test its prefix would be "/" and match
    // every absolute path.
    if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return canonical.mid(root.size() + 1);
}

} // namespace

// Decides whether a file may go into the site: nothing when it may, otherwise the message for the
// report. The checks run from cheap to costly, with the decoding of pictures last. copyAssetList
// calls this from several threads at once, so it and what it calls must only read the builder's
// members.
std::optional<QString> SiteBuilder::sourceProblem(const QString &path, SourceKind kind) const
{
    // Links are resolved first, so the checks below judge the file a link leads to and not the
    // place of the link. The path is empty when the file does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("The file %1 is missing.").arg(path);
    // Kernel and device files look like files but are none of the user's.
    for (const char *system : {"/proc/", "/sys/", "/dev/", "/run/"})
        if (canonical.startsWith(QLatin1String(system)))
            return QStringLiteral("The file %1 is not one the site can carry; it was not exported.").arg(path);
    if (!QFileInfo(canonical).isFile())
        return QStringLiteral("%1 is not a regular file; it was not exported.").arg(path);
    // The project's places count for both kinds. Beyond them an attachment must have been chosen
    // as one, while other files must be registered assets; neither list stands in for the other.
    const bool own = kind == SourceKind::Attachment ? isProjectPlace(canonical) || isChosenAttachment(canonical)
                                                    : isProjectPlace(canonical) || isRegisteredAsset(canonical);
    if (!own)
        return kind == SourceKind::Attachment
                   ? QStringLiteral("The file %1 is not among the project's files (the project's folder or Zunds's "
                                    "asset storage), nor one chosen as an attachment in Zunds; it was not exported.")
                         .arg(path)
                   : QStringLiteral("The file %1 is not one of the project's assets, nor in the project's folder or "
                                    "Zunds's asset storage; it was not exported.")
                         .arg(path);
    // A picture is decoded (small, under the decoder's limits) before it goes.
    if (kind == SourceKind::Image && !decodeImageThumbnail(canonical, 16) && !isUnreadableAvif(canonical))
        return QStringLiteral("The file %1 is not an image; it was not exported.").arg(path);
    return std::nullopt;
}

// Copies project assets whose own files lie inside the export folder, under the site path that
// their folder suggests. Assets that sourceProblem refuses are passed over without a warning.
void SiteBuilder::keepAssetsStoredInTheExport()
{
    if (m_s.exportFolder.isEmpty())
        return;
    // The slash at the end limits matches to what is below the folder. When the folder does not
    // exist the canonical path is empty and only "/" is left, which every absolute path starts
    // with; the size test stops there.
    const QString inside = QFileInfo(m_s.exportFolder).canonicalFilePath() + QLatin1Char('/');
    if (inside.size() == 1)
        return;
    for (const QString &path : m_s.projectAssetPaths) {
        const QFileInfo file(path);
        if (!file.canonicalFilePath().startsWith(inside) || sourceProblem(path, SourceKind::PageFile))
            continue;
        // The kind is read from the end of the holding folder's name: a file in "vid" or "old-vid"
        // goes to "vid/". Any other name leaves the default, "img".
        const QString holder = file.absoluteDir().dirName();
        QString kind = QStringLiteral("img");
        for (const char *other : {"vid", "downloads", "audio"})
            if (holder.endsWith(QLatin1String(other)))
                kind = QLatin1String(other);
        const QString relative = kind + QLatin1Char('/') + file.fileName();
        // What this export has already written under that name stays.
        if (!m_written.contains(relative))
            copyFile(path, relative, false);
    }
}

// Expects a canonical path, since it is compared with canonical folders. One matching place is
// enough; a hidden part below one place does not end the search through the others.
bool SiteBuilder::isProjectPlace(const QString &canonical) const
{
    QStringList places;
    if (!m_s.projectFolder.isEmpty())
        places << m_s.projectFolder;
    // Only these subfolders of the support folder count as places, not the folder as a whole.
    if (!m_s.supportFolder.isEmpty())
        for (const char *place : {"tempAssetStorage", "pastedAssetStorage", "Imports", "templates", "site-templates",
                                  "site-templates-core"})
            places << QDir(m_s.supportFolder).filePath(QLatin1String(place));
    if (!m_s.resourceRoot.isEmpty())
        places << m_s.resourceRoot;
    for (const QString &place : places) {
        // Hidden files and folders (keys, settings) are never the project's.
        if (const auto relative = below(canonical, QFileInfo(place).canonicalFilePath()))
            if (!hasHiddenPart(*relative))
                return true;
    }
    return false;
}

bool SiteBuilder::isRegisteredAsset(const QString &canonical) const
{
    if (!m_registeredAssets.contains(canonical))
        return false;
    // The support folder itself may sit in a hidden folder (~/.local/share).
    const auto inSupport = below(canonical, QFileInfo(m_s.supportFolder).canonicalFilePath());
    // Inside the support folder only the part below it is tested, elsewhere the whole path. With
    // support in /home/u/.local/share/Z, the file /home/u/.local/share/Z/pics/a.png is tested as
    // "pics/a.png" and passes, while /home/u/.cache/a.png is refused even when registered.
    return !hasHiddenPart(inSupport ? *inSupport : canonical);
}

// An exact match, so the set has to hold canonical paths as well. Neighbours of a chosen file are
// not covered.
bool SiteBuilder::isChosenAttachment(const QString &canonical) const
{
    return m_chosenAttachments.contains(canonical);
}

// The file an entry of the canvas's list names: a program file of the
// folder ("img/placeholder-image.png") or a path, its working copy when it
// has one. Empty for a hosted file and for no file; `programPathRefused`
// says a program file's path would leave its folder.
QString SiteBuilder::listedSource(const QString &entry, const QString &folder, bool *programPathRefused) const
{
    *programPathRefused = false;
    if (entry.startsWith(QStringLiteral("http:")) || entry.startsWith(QStringLiteral("https:")))
        return QString(); // hosted: the page links to it where it is
    QString source = usedFilePath(entry);
    if (QFileInfo(source).fileName().isEmpty())
        return QString();
    // An entry such as "img/x.png" is relative to the program's resources. It must be told apart
    // before the branch below, which would turn it into "/img/x.png".
    if (source.startsWith(folder + QLatin1Char('/')) && source.size() > folder.size() + 1) {
        if (!isConfinedPath(source)) {
            *programPathRefused = true;
            return QString();
        }
        // The program's sample videos live in its "video" folder.
        if (folder == QLatin1String("vid"))
            source = QStringLiteral("video") + source.mid(folder.size());
        source = m_s.resourceRoot + QLatin1Char('/') + source;
    } else if (!source.startsWith(QLatin1Char('/'))) {
        // For example, "home/u/a.png" becomes "/home/u/a.png" again.
        source.prepend(QLatin1Char('/')); // the list's split took it
    }
    return m_s.workingCopies.value(source, source);
}

// Copies the files of one list into one site folder. A first pass collects the distinct sources
// and judges them in parallel; a second walks the entries in order, copies what passed and adds
// the warnings; the last steps wait for the WebP copies and record them. The report is touched
// only in the second pass, on the calling thread, so warnings keep the order of the list.
void SiteBuilder::copyAssetList(const QStringList &entries, const QString &folder)
{
    const SourceKind kind = folder == QLatin1String("img") ? SourceKind::Image : SourceKind::PageFile;
    // Each file is judged once, the pictures decoded on every core at once.
    QStringList sources;
    for (const QString &entry : entries) {
        bool refused = false;
        // A refused path gives an empty source and is left out here. The second pass resolves the
        // entry again and reports it.
        const QString source = listedSource(entry, folder, &refused);
        if (!source.isEmpty() && !sources.contains(source))
            sources << source;
    }
    // blockingMapped returns its results in the order of its input, which is what lets the loop
    // below pair them by index.
    const QList<std::optional<QString>> judged = QtConcurrent::blockingMapped(
        sources, [this, kind](const QString &source) { return sourceProblem(source, kind); });
    QHash<QString, std::optional<QString>> problems;
    for (qsizetype i = 0; i < sources.size(); ++i)
        problems.insert(sources.at(i), judged.at(i));

    QList<QFuture<bool>> webp;
    for (const QString &entry : entries) {
        // Called once for each entry, before any of the exits below, so skipped files count too.
        // writeAssets relies on this when it calls step() only for entries that reach no list.
        step();
        bool refused = false;
        const QString source = listedSource(entry, folder, &refused);
        if (refused)
            m_report->warnings << ExportProblem{entry, QStringLiteral("The path is not allowed.")};
        if (source.isEmpty())
            continue;
        // Folders of the source are dropped, so /a/logo.png and /b/logo.png both aim at
        // "img/logo.png". The test on m_copiedFrom below settles which one the site gets.
        const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
        if (!isConfinedPath(target)) {
            m_report->warnings << ExportProblem{
                target, QStringLiteral("The file name of %1 cannot be used on a web server; the file was not exported.")
                            .arg(source)};
            continue;
        }
        // The first source keeps the name. The same source listed again is skipped silently; a
        // different one gets a warning, because the page will show the other file.
        if (m_copiedFrom.contains(target)) {
            if (m_copiedFrom.value(target) != source)
                m_report->warnings << ExportProblem{
                    target, QStringLiteral("Another file of the same name (%1) is already in the site; the page shows that one.")
                                .arg(m_copiedFrom.value(target))};
            continue;
        }
        if (const auto problem = problems.value(source)) {
            m_report->warnings << ExportProblem{target, *problem};
            continue;
        }
        // Without the copied file there is no reason to make a WebP version of it.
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
    // What exists on disk decides here, not the results of the futures. Only names entered in
    // m_written are offered as WebP pictures by writeSitemap.
    for (const QString &entry : entries) {
        const QString name = QFileInfo(usedFilePath(entry)).fileName();
        const QString made = webpOutputPath(folder + QLatin1Char('/') + name);
        if (QFileInfo::exists(m_root + QLatin1Char('/') + made))
            m_written.insert(made);
    }
}

// Finds project assets that the user's own code mentions by their site path. Only the folder and
// file name are searched for, as plain text, so a mention in a comment counts too.
QStringList SiteBuilder::assetsNamedInCode() const
{
    QStringList code{m_s.docAdditionalCSSCode, m_s.docAdditionalJSCode, m_s.headerCodeGlobal, m_s.footerCodeGlobal,
                     m_s.docStartCodeGlobal, m_s.docEndCodeGlobal};
    for (const ExportPage &page : m_s.pages)
        code << page.headerCode << page.footerCode << page.docStartCode << page.docEndCode << page.pageCode;
    for (const auto &widget : m_s.codeWidgets)
        code << widget.second;
    // Empty pieces cannot name an asset. Dropping them lets a project without custom code return
    // before the search over assets and texts.
    code.removeAll(QString());
    QStringList out;
    if (code.isEmpty())
        return out;
    for (const QString &path : m_s.projectAssetPaths) {
        const QString name = QFileInfo(path).fileName();
        const QString folder = folderForExtension(path);
        if (name.isEmpty() || folder.isEmpty())
            continue;
        // Code may spell the name either way: "img/my cat.png" or "img/my%20cat.png".
        const QString plain = folder + QLatin1Char('/') + name;
        const QString encoded = folder + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(name));
        for (const QString &text : std::as_const(code)) {
            if (text.contains(plain) || text.contains(encoded)) {
                // Encoded, with the slashes kept, because writeAssets decodes these entries with
                // usedFilePath. The break keeps an asset that several pieces of code name from
                // being added again.
                out << QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
                break;
            }
        }
    }
    return out;
}

// Builds the four lists first, then copies them, then adds the fixed pictures, the attachments and
// the favicon. The order matters for names: attachments come after the lists, so a listed asset
// keeps its name and the attachment moves to a free one.
void SiteBuilder::writeAssets()
{
    // Downloads and sound files go only when the canvas said the site uses
    // them; an asset marked to go always, one named in code, or one an
    // interaction offers or plays goes anyway.
    QStringList images = m_data.images, videos = m_data.videos;
    QStringList downloads = m_pre.downloadsUsed ? m_data.downloads : m_interactions.downloads;
    QStringList audio = m_pre.audioUsed ? m_data.audio : m_interactions.sounds;
    // Makes up the step() calls for canvas entries that will not be copied. With 5 downloads
    // unused, 2 offered by interactions, and 3 sounds in use, this is 5 - 2 + 3 - 3 = 3. A
    // negative number simply runs no loop.
    const qsizetype leftOut = m_data.downloads.size() - downloads.size() + m_data.audio.size() - audio.size();
    for (qsizetype i = 0; i < leftOut; ++i)
        step();
    // The pictures the pages' social cards name go with the site.
    QStringList cardImages;
    for (const ExportPage &page : m_s.pages) {
        if (page.excluded)
            continue;
        // A hosted picture stays where it is, so only local ones need copying.
        for (const QString &image : socialCardImages(page, m_meta))
            if (!image.startsWith(QLatin1String("http")) && !cardImages.contains(image))
                cardImages << image;
    }
    for (const QString &path : m_s.alwaysExportAssets + assetsNamedInCode() + cardImages) {
        const QString plain = usedFilePath(path);
        const QString folder = folderForExtension(plain);
        // These point at the local lists, so an addition below is copied with the rest. A type
        // without a folder gives no list and is only counted.
        QStringList *list = folder == QLatin1String("img")         ? &images
                          : folder == QLatin1String("vid")         ? &videos
                          : folder == QLatin1String("audio")       ? &audio
                          : folder == QLatin1String("downloads")   ? &downloads
                                                                   : nullptr;
        const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(plain, "/"));
        bool known = false;
        if (list)
            for (const QString &entry : std::as_const(*list))
                known = known || usedFilePath(entry) == plain;
        // An added entry gets its step() in copyAssetList; one that is not added gets it here, so
        // neither is counted twice.
        if (list && !known)
            *list << encoded;
        else
            step();
    }
    // Made even when no image is listed.
    QDir(m_root).mkpath(QStringLiteral("img"));
    copyAssetList(images, QStringLiteral("img"));
    copyAssetList(videos, QStringLiteral("vid"));
    copyAssetList(downloads, QStringLiteral("downloads"));
    copyAssetList(audio, QStringLiteral("audio"));
    if (m_s.settings.lazyLoad)
        copyFile(resource(QStringLiteral("img/lazyload-ph.png")), QStringLiteral("img/lazyload-ph.png"), true);
    // A WordPress theme shows this picture for a post without a thumbnail.
    if (m_s.projectCMS == QLatin1String("wordpress"))
        copyFile(m_s.resourceRoot + QStringLiteral("/img/placeholder-image.png"), QStringLiteral("img/placeholder-image.png"),
                 true);
    if (m_s.usePreLoader) {
        QString source = m_s.preloader;
        if (!source.isEmpty()) {
            // A refused preloader costs only a warning: clearing the source leads to the built-in
            // picture below, under the same target name.
            if (const auto problem = sourceProblem(source, SourceKind::Image)) {
                m_report->warnings << ExportProblem{QStringLiteral("img/pageload-spinner.gif"),
                                                    *problem + QStringLiteral(" The program's own preloader is used.")};
                source.clear();
            }
        }
        if (source.isEmpty())
            source = resource(QStringLiteral("img/circular-preloader.gif"));
        copyFile(source, QStringLiteral("img/pageload-spinner.gif"), true);
    }
    // Media attachments: images into img/, sound into audio/, the rest into
    // the root; the first file of a name keeps it.
    for (const ExportAttachment &a : m_s.mediaAttachments) {
        // Lowered for the suffix tests only; the copied file keeps the spelling of its name.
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
        if (name.isEmpty())
            continue;
        QString target = folder + name;
        if (!isConfinedPath(target)) {
            m_report->warnings << ExportProblem{target, QStringLiteral("The attachment's name would leave the export folder; it was not exported.")};
            continue;
        }
        if (const auto problem = sourceProblem(a.path, SourceKind::Attachment)) {
            m_report->warnings << ExportProblem{target, *problem};
            continue;
        }
        // A name the site already has: the attachment takes the next free one.
        if (m_written.contains(target))
            target = nextFreeSiteName(folder, name);
        // An empty target means that no free name was found, and the attachment is then not
        // copied.
        if (!target.isEmpty())
            copyFile(a.path, target, true);
    }
    // The favicon may have been written earlier in the export, and is not written again.
    if (!m_faviconWritten)
        writeFavicon();
}

void SiteBuilder::writeFavicon()
{
    // Set before the work, so a favicon that fails is not tried and reported a second time.
    m_faviconWritten = true;
    // A project without a favicon gets the program's own.
    const QString favicon = m_s.favicon.isEmpty() ? m_s.resourceRoot + QStringLiteral("/assets/favicon.png") : m_s.favicon;
    const QString ext = QFileInfo(favicon).suffix().toLower();
    const auto problem = sourceProblem(favicon, SourceKind::Image);
    if (!problem && imageExtensions().contains(ext)) {
        // Recorded only after the copy succeeded, so m_faviconFile does not name a file that was
        // never copied.
        if (copyFile(favicon, QStringLiteral("favicon.") + ext, true))
            m_faviconFile = QStringLiteral("favicon.") + ext;
    } else {
        m_report->warnings << ExportProblem{
            QStringLiteral("favicon"),
            problem ? *problem : QStringLiteral("The favicon %1 is not a PNG, ICO, GIF, JPEG, SVG, WebP or AVIF image; it was not exported.").arg(favicon)};
    }
}

// Copies the fonts and style sheets of those icon sets that the site's markup uses. It first
// gathers the classes of each element, then looks for one element that carries all the classes of
// some icon in the set. A single match is enough to bring in the whole set.
void SiteBuilder::writeIconFonts()
{
    if (m_s.iconFontSets.isEmpty())
        return;
    // Every class list an element of the site carries.
    static const QRegularExpression classAttribute(QStringLiteral(R"re(\bclass="([^"]*)")re"));
    // One set of classes per class attribute. The union beside it only serves to rule out icons
    // quickly.
    QList<QSet<QString>> elements;
    QSet<QString> allClasses;
    auto addClassValue = [&](const QString &value) {
        const QStringList tokens = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            return;
        QSet<QString> set(tokens.begin(), tokens.end());
        allClasses.unite(set);
        elements << set;
    };
    const QStringList areas = QStringList{m_data.topMarkup, m_data.bottomMarkup} + m_data.pageMarkup;
    for (const QString &area : areas) {
        auto it = classAttribute.globalMatch(area);
        while (it.hasNext())
            addClassValue(it.next().captured(1));
    }
    // Pages whose markup is still on its way: the values the page found.
    for (const QString &value : std::as_const(m_data.pageClassValues))
        addClassValue(value);
    for (const ExportSnapshot::IconFontSet &set : m_s.iconFontSets) {
        bool used = false;
        for (const QString &icon : set.iconClasses) {
            const QStringList tokens = icon.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The last class usually tells icons apart, so it is looked up first and the search
            // through the elements is spared when it occurs nowhere.
            if (tokens.isEmpty() || !allClasses.contains(tokens.last()))
                continue;
            const QSet<QString> wanted(tokens.begin(), tokens.end());
            // All the classes must sit on one element. For "fa fa-star", an element with "fa
            // fa-star big" matches, while one with "fa" and another with "fa-star" do not.
            used = std::any_of(elements.begin(), elements.end(), [&](const QSet<QString> &e) { return e.contains(wanted); });
            if (used)
                break;
        }
        if (!used)
            continue;
        const QString sheet = QStringLiteral("css/") + set.stylesheet + QStringLiteral(".css");
        // Two sets with the same style sheet name share one entry, and the first used one provides
        // it.
        if (!isConfinedPath(sheet) || m_iconStyles.contains(sheet))
            continue;
        // Files only, links not followed out of the set's folder.
        for (const QString &sub : {QStringLiteral("fonts"), QStringLiteral("styles")}) {
            const QDir from(set.folder + QLatin1Char('/') + sub);
            const QStringList files = from.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
            for (const QString &file : files) {
                const QString target = (sub == QLatin1String("fonts") ? QStringLiteral("fonts/") : QStringLiteral("css/")) + file;
                // A file already in the site under this name is kept, whichever set or step it
                // came from.
                if (isConfinedPath(target) && !m_written.contains(target))
                    copyFile(from.filePath(file), target, true);
            }
        }
        // The sheet is not copied by name; it has to have come with the files of "styles" or be in
        // the site already. Only then is it added to m_iconStyles.
        if (m_written.contains(sheet))
            m_iconStyles << sheet;
        else
            m_report->warnings << ExportProblem{sheet, QStringLiteral("The style sheet of the icon font in %1 is missing; "
                                                                     "its icons will not show.").arg(set.folder)};
    }
}

// Writes sitemap.xml from the pages in m_sitemapPages. It reads m_written to decide which pictures
// and videos to list, so it has to run after the assets are copied; files copied later would be
// missing from it.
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
        // Going through a variant accepts the ID as a JSON number or string, so 12 and "12" fall
        // under the same page.
        assetsByPage[o.value(QStringLiteral("pageID")).toVariant().toString()] << o;
    }
    for (const auto &[url, pageID] : m_sitemapPages) {
        const bool home = pageID == m_s.homePageID;
        // The home page is listed under the address as the user gave it, without the slash added
        // above.
        const QString loc = home ? m_s.siteWebAddress : base + url;
        // The values go in with one arg call. Chained calls would take the "%20" of an encoded
        // address for a placeholder.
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
            // Listed next to the original under the same title, but only when that copy was made
            // and has a name of its own.
            const QString webp = webpOutputPath(path);
            if (m_s.settings.generateWebP && webp != path && m_written.contains(webp))
                xml += QStringLiteral("\t<image:image>\n\t<image:loc>%1</image:loc>\n\t<image:title>%2</image:title>\n\t</image:image>\n")
                           .arg(xmlEscaped(base + QString::fromUtf8(QUrl::toPercentEncoding(webp, "/"))), title);
        }
        // The page's own social card pictures.
        if (const ExportPage *page = exportPage(pageID)) {
            // Lists a picture set on the page itself; the site-wide default is not repeated for
            // each page. The card must also be switched on and its path must have a file name.
            const auto card = [&](bool on, const QString &path, const char *title) {
                if (!on || QFileInfo(usedFilePath(path)).fileName().isEmpty())
                    return;
                xml += QStringLiteral("\t<image:image>\n\t<image:loc>%1</image:loc>\n\t<image:title>%2</image:title>\n\t</image:image>\n")
                           .arg(xmlEscaped(socialImageAddress(path, base)), QLatin1String(title));
            };
            card(page->twitterCard, page->socialCardImgPath, "Twitter Social Card Image");
            card(page->openGraphCard, page->facebookCardImgPath, "Facebook Social Card Image");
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
    // The records are joined as they are, so each must already be valid JSON text. Without records
    // the file holds "[]", which still parses.
    writeText(QStringLiteral("js/site-search-data.json"),
              QLatin1Char('[') + m_searchRecords.join(QLatin1Char(',')) + QLatin1Char(']'));
}

} // namespace zunds
