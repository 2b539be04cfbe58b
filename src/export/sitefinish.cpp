// What the pages carry beside their own markup: local web fonts, the
// project's and pages' attachments, and the finishing transforms of each
// area's markup.
#include "assets/codecs/webpencoder.h"
#include "export/sitebuilder.h"

#include "model/freenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace zunds {

namespace {

// Takes the whole file into memory. `ok` tells only whether it could be opened, so an empty file
// gives empty bytes with `ok` true; callers must look at `ok`, not at the size.
QByteArray siteFinishRead(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

} // namespace

QString SiteBuilder::nextFreeSiteName(const QString &folder, const QString &name) const
{
    // Splits at the last dot, so "a.min.js" is tried as "a.min-1.js". A dot in first place does
    // not start an extension: ".rules" becomes ".rules-1".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // Tries the numbers 1 to 998 against the paths written so far. When all are taken the result
    // is a null string, which the caller has to check for.
    for (int i = 1; i < 999; ++i) {
        const QString candidate = folder + base + QLatin1Char('-') + QString::number(i) + ext;
        if (!m_written.contains(candidate))
            return candidate;
    }
    return QString();
}

// A family whose folder is missing costs a warning and the other families go on. Each file keeps
// its place below the family's folder, so "bold/a.woff" of the family "X" lands at
// "fonts/X/bold/a.woff".
void SiteBuilder::writeLocalFonts()
{
    for (const QString &family : m_s.localFontFamilies) {
        const QString folder = m_s.localFontFolders.value(family);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            m_report->warnings << ExportProblem{QStringLiteral("fonts/") + family,
                                                QStringLiteral("The files of the font %1 are missing.").arg(family)};
            continue;
        }
        // Files only, in a stable order; links inside the font folder are
        // not followed out of it.
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        for (const QString &file : files) {
            const QString target = QStringLiteral("fonts/") + family + QLatin1Char('/') + file;
            // The family name becomes part of the path, so it is checked with the file name joined
            // on. The first target refused ends this family with a single error; the outer loop
            // still goes on to the next family.
            if (!isConfinedPath(target)) {
                m_report->errors << ExportProblem{target, QStringLiteral("The font's name would leave the export folder.")};
                break;
            }
            copyFile(folder + QLatin1Char('/') + file, target, true);
        }
    }
}

// Returns the site path the attachment can be reached by, or an empty string when there is none.
// The path may carry another name than the attachment's own, so callers must link the returned
// path and not build one from `a.name`.
QString SiteBuilder::writeAttachment(const ExportAttachment &a, const QString &what)
{
    const QString name = a.name;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..")) {
        m_report->warnings << ExportProblem{name.isEmpty() ? a.path : name,
                                            QStringLiteral("The %1 name is not a plain file name; it was not exported.").arg(what)};
        return QString();
    }
    // The folder is chosen from the lower-cased name, while the file keeps its own spelling:
    // "Main.CSS" goes to "css/Main.CSS". A name with none of these endings leaves `folder` empty
    // and lands in the site's root.
    const QString lower = name.toLower();
    QString folder;
    if (lower.endsWith(QLatin1String(".js")) || lower.endsWith(QLatin1String(".json")))
        folder = QStringLiteral("js/");
    else if (lower.endsWith(QLatin1String(".css")))
        folder = QStringLiteral("css/");
    else if (lower.endsWith(QLatin1String(".php")))
        folder = QStringLiteral("includes/");
    QString target = folder + name;
    if (!isConfinedPath(target)) {
        m_report->warnings << ExportProblem{name, QStringLiteral("The %1 would leave the export folder; it was not exported.").arg(what)};
        return QString();
    }
    // Data held in memory wins over the path. The source check matters only when the path is going
    // to be read, so an attachment with data is not refused because of its path.
    if (a.data.isEmpty()) {
        if (const auto problem = sourceProblem(a.path, SourceKind::Attachment)) {
            m_report->warnings << ExportProblem{target, *problem};
            return QString();
        }
    }
    // Starts true because the read, which would set it, is skipped when the attachment brings its
    // own data.
    bool ok = true;
    const QByteArray bytes = a.data.isEmpty() ? siteFinishRead(a.path, &ok) : a.data;
    if (!ok) {
        m_report->warnings << ExportProblem{target, QStringLiteral("The %1 %2 could not be read.").arg(what, a.path)};
        return QString();
    }
    // Two attachments may share a name. With equal bytes they share one file; with different bytes
    // the second gets a number, so two different "app.js" end as "js/app.js" and "js/app-1.js".
    if (m_written.contains(target)) {
        bool same = false;
        // The comparison runs first and fills `same`, which is then tested. Without that test a
        // file that cannot be read back would count as equal to an attachment with no bytes.
        if (siteFinishRead(m_root + QLatin1Char('/') + target, &same) == bytes && same)
            return target; // the same file serves
        target = nextFreeSiteName(folder, name);
        if (target.isEmpty())
            return QString();
    }
    return writeBytes(target, bytes) ? target : QString();
}

// An animation of the outside animation tool is a folder; it is copied
// whole into the site's root under its own name, files only, links inside it
// not followed.
void SiteBuilder::writeHypeFolder(const QString &sourceFolder)
{
    // The name comes from the path as given, not from the resolved one, so a linked folder keeps
    // the link's name in the site. QFileInfo gives an empty name for a path ending in a slash, so
    // the caller passes a cleaned path.
    const QString name = QFileInfo(sourceFolder).fileName();
    if (!isConfinedPath(name) || name.contains(QLatin1Char('/'))) {
        m_report->warnings << ExportProblem{sourceFolder, QStringLiteral("The animation's folder name is not a plain name; it was not exported.")};
        return;
    }
    const QFileInfo info(sourceFolder);
    // Resolves symbolic links, so the place check below judges where the folder really lies. The
    // result is empty when the path does not exist.
    const QString folder = info.canonicalFilePath();
    if (!info.isDir() || folder.isEmpty()) {
        m_report->warnings << ExportProblem{name, QStringLiteral("The animation folder %1 is missing.").arg(sourceFolder)};
        return;
    }
    // The folder is one of the project's when a file in it would be.
    if (!isProjectPlace(folder) && !isChosenAttachment(folder)) {
        m_report->warnings << ExportProblem{name, QStringLiteral("The animation folder %1 is not among the project's files "
                                                                 "(the project's folder or Zunds's asset storage), nor one "
                                                                 "chosen as an attachment in Zunds; it was not exported.")
                                                      .arg(sourceFolder)};
        return;
    }
    // Only the name is compared, since it is the folder in the site's root: the files of a second
    // animation of that name would mix with those of the first.
    for (const HypeFolder &known : m_hypeFolders) {
        if (known.folder == name) {
            m_report->warnings << ExportProblem{name, QStringLiteral("Another animation folder of the same name is already in the site; it was not exported again.")};
            return;
        }
    }
    QStringList files;
    // Hidden files are taken along, unlike in writeLocalFonts, because the animation is copied
    // whole.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The order in which a directory is listed depends on the file system; sorting makes the
    // copies run in the same order each time.
    files.sort();
    for (const QString &file : files) {
        const QString target = name + QLatin1Char('/') + file;
        if (!isConfinedPath(target))
            continue;
        copyFile(folder + QLatin1Char('/') + file, target, true);
    }
    // Recorded whether or not each copy succeeded; hypeScriptLinks checks for the script itself
    // before it links it.
    m_hypeFolders << HypeFolder{name, getHypeAnimResourceName(name)};
}

// The script of every animation folder whose container the page shows.
QString SiteBuilder::hypeScriptLinks(const QString &areas) const
{
    QString out;
    for (const HypeFolder &hype : m_hypeFolders) {
        // With an empty resource name the container test below would look for "_hype_container"
        // alone and match the container of any animation.
        if (hype.resource.isEmpty())
            continue;
        const QString script = hype.resource + QStringLiteral("_hype_generated_script.js");
        // Both must hold: the script is in the site and the markup names the container. For the
        // resource "myintro" these are "myintro_hype_generated_script.js" and
        // "myintro_hype_container".
        if (!m_written.contains(hype.folder + QLatin1Char('/') + script)
            || !areas.contains(hype.resource + QStringLiteral("_hype_container")))
            continue;
        out += QStringLiteral("\n<script src=\"./%1\"></script>").arg(siteLink(hype.folder + QLatin1Char('/') + script));
    }
    return out;
}

// The texts of the project's and pages' attachments whose names end in
// `suffix`, each read only when the site could carry it.
QList<QByteArray> SiteBuilder::attachmentTexts(const QString &suffix) const
{
    // Works on a copy, the project's attachments first and then each page's in page order. A file
    // attached in two places appears twice in the result.
    QList<ExportAttachment> all = m_s.attachments;
    for (const ExportPage &page : m_s.pages)
        all += page.attachments;
    QList<QByteArray> out;
    for (const ExportAttachment &a : std::as_const(all)) {
        if (!a.name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        bool ok = true;
        // Data in memory first, then the source check, and only then the read. A refused or
        // unreadable file gives empty bytes and is left out without a warning; writeAttachment is
        // where those are reported.
        const QByteArray text = !a.data.isEmpty()                                 ? a.data
                              : sourceProblem(a.path, SourceKind::Attachment) ? QByteArray()
                                                                                 : siteFinishRead(a.path, &ok);
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

// Bootstrap 5 needs no jQuery, but a script the user attached may call it.
bool SiteBuilder::attachmentScriptsUseJquery() const
{
    // A plain text search, so a call that stands in a comment or a string counts as well. The
    // first hit settles the answer.
    for (const QByteArray &text : attachmentTexts(QStringLiteral(".js")))
        if (text.contains("$(") || text.contains("jQuery(") || text.contains("jQuery."))
            return true;
    for (const auto &widget : m_s.codeWidgets)
        if (widget.second.contains(QStringLiteral("$(")) || widget.second.contains(QStringLiteral("jQuery(")))
            return true;
    return false;
}

QStringList SiteBuilder::attachedStyleSheets() const
{
    QStringList out;
    for (const QByteArray &text : attachmentTexts(QStringLiteral(".css")))
        out << QString::fromUtf8(text);
    return out;
}

// Fills the lists that attachmentLinks and hypeScriptLinks read, so it has to run before the
// pages' links are made. The project's attachments go first and so keep their plain names; a
// page's different file of the same name is the one that gets a number.
void SiteBuilder::writeAttachments()
{
    for (const ExportAttachment &a : m_s.attachments) {
        // Cleaning drops a trailing slash; otherwise the file name of an animation folder given as
        // "x.hyperesources/" would be empty and the ending below would not match.
        const QString source = QDir::cleanPath(a.path);
        if (QFileInfo(source).fileName().endsWith(QLatin1String(".hyperesources"), Qt::CaseInsensitive)) {
            writeHypeFolder(source);
            continue;
        }
        // An empty target matches neither branch. JSON files also go to "js/" but get no script
        // link, and neither do PHP files or those in the root.
        const QString target = writeAttachment(a, QStringLiteral("attachment"));
        if (target.startsWith(QStringLiteral("js/")) && target.endsWith(QStringLiteral(".js")))
            m_attachmentScripts << target;
        else if (target.startsWith(QStringLiteral("css/")))
            m_attachmentStyles << target;
    }
    // A page carries only scripts, style sheets and PHP includes of its own;
    // a file of any other kind attached to a page stays out of the site.
    for (const ExportPage &page : m_s.pages) {
        for (const ExportAttachment &a : page.attachments) {
            const QString lower = a.name.toLower();
            if (!lower.endsWith(QLatin1String(".js")) && !lower.endsWith(QLatin1String(".css"))
                && !lower.endsWith(QLatin1String(".php"))) {
                m_report->warnings << ExportProblem{
                    a.name.isEmpty() ? a.path : a.name,
                    QStringLiteral("A page carries only scripts, style sheets and PHP files; the page attachment "
                                   "was not exported.")};
                continue;
            }
            const QString target = writeAttachment(a, QStringLiteral("page attachment"));
            // PHP files are recorded here too; attachmentLinks passes over them, as they lie in
            // neither "js/" nor "css/".
            if (!target.isEmpty())
                m_pageAttachmentFiles[page.id] << target;
        }
    }
}

FeskShortCodePage SiteBuilder::shortCodePage(const ExportPage &p) const
{
    FeskShortCodePage record;
    record.pageNameProj = p.name;
    // The home page is "index" whatever it is called; for others "About Us" becomes "About-Us".
    // The name is copied first because replace() changes the string it is called on.
    record.name = p.id == m_s.homePageID ? QStringLiteral("index") : QString(p.name).replace(QLatin1Char(' '), QLatin1Char('-'));
    record.title = p.title;
    record.keywords = p.keywords;
    record.description = p.description;
    record.lang = p.lang.isEmpty() ? QStringLiteral("Default") : p.lang;
    record.suffix = p.suffix;
    record.customURL = p.customURL;
    record.baseURL = m_s.siteWebAddress;
    return record;
}

FeskShortCodeValues SiteBuilder::shortCodeValues() const
{
    // A copy of the project's values, of which only the preview flag is set anew. An export with
    // previewExport but neither previewMode nor browserPreview counts as no preview.
    FeskShortCodeValues values = m_s.shortCodes;
    // A site template's preview is written as a preview but shown as a site.
    values.isPreview = m_s.previewExport && (m_s.previewMode || m_s.browserPreview);
    return values;
}

void SiteBuilder::writeComponentTemplates()
{
    if (m_s.componentTemplates.instances.isEmpty() || m_pre.componentIDs.isEmpty())
        return;
    const FeskShortCodeValues values = shortCodeValues();
    // Gives the template code a page's values by id, or nothing for an id the project does not
    // have.
    auto page = [this](const QString &pageID) -> std::optional<FeskShortCodePage> {
        for (const ExportPage &p : m_s.pages)
            if (p.id == pageID)
                return shortCodePage(p);
        return std::nullopt;
    };
    const ComponentTemplateOutput out = createCustomFeskExportTemplateFiles(
        m_s.componentTemplates, m_pre.componentIDs, page, values, m_s.siteWebAddress);
    for (const ComponentTemplateFile &file : out.files)
        saveTemplateFileToExportLocation(file.text, file.name, file.pageID, file.forceNewFile);
    // Adds the templates' own files to the used images, so only steps that read that list after
    // this point see them. Relative paths are left out, and a file already listed is not added
    // twice.
    for (const QString &asset : out.assets)
        if (QFileInfo(asset).isAbsolute() && !m_data.images.contains(asset))
            m_data.images << asset;
}

void SiteBuilder::saveTemplateFileToExportLocation(const QString &text, const QString &name, const QString &pageID,
                                                   bool forceNewFile)
{
    // Nothing to write, or not a plain name: separators would lead into another folder, and the
    // leading dot also covers "..". Such a file is passed over without a report.
    if (text.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return;
    const QString folder = componentTemplateFolder(name);
    QString fileName = name;
    QString relative = folder + QLatin1Char('/') + fileName;
    // Looks at the disk as well as at the list of written files. Without `forceNewFile` the file
    // already there is kept.
    if (m_written.contains(relative) || QFileInfo::exists(QDir(m_root).filePath(relative))) {
        if (!forceNewFile)
            return;
        // The free name is looked for by full path, but only its last part is kept, so the result
        // stays in the same folder and relative to the root.
        fileName = QFileInfo(getNextAvailableFileName(QDir(m_root).filePath(relative))).fileName();
        relative = folder + QLatin1Char('/') + fileName;
    }
    if (!writeText(relative, text))
        return;
    if (!fileName.endsWith(QLatin1String(".js")) && !fileName.endsWith(QLatin1String(".css")))
        return;
    // The page id "all" links the file from every page, any other id from that page only. The
    // lists are the ones writeAttachments fills, hence the check against a second entry.
    for (const ExportPage &p : m_s.pages) {
        if (pageID != QLatin1String("all") && p.id != pageID)
            continue;
        QStringList &files = m_pageAttachmentFiles[p.id];
        if (!files.contains(relative))
            files << relative;
    }
}

// The page's attachment links: style links returned, script links into
// `scriptLinks`. Combined files carry no links of their own.
QString SiteBuilder::attachmentLinks(const ExportPage &page, QString *scriptLinks) const
{
    QStringList styles, scripts;
    auto add = [&](const QString &file) {
        if (file.startsWith(QStringLiteral("js/")) && file.endsWith(QStringLiteral(".js"))) {
            // Only the site-wide files are combined, so a page's own script keeps its link. If a
            // page attaches the same file as the project, both share one path and it is left out
            // here too. The style sheets below follow the same rule.
            if (m_s.settings.combineJS && m_attachmentScripts.contains(file))
                return;
            const QString link = QStringLiteral("<script src=\"./%1\"></script>").arg(siteLink(file));
            if (!scripts.contains(link))
                scripts << link;
        } else if (file.startsWith(QStringLiteral("css/"))) {
            if (m_s.settings.combineCSS && m_attachmentStyles.contains(file))
                return;
            const QString link = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"./%1\">").arg(siteLink(file));
            if (!styles.contains(link))
                styles << link;
        }
    };
    // Site-wide files come before the page's own, so a page's style sheet can override the site's
    // and its scripts can use what the site's scripts define.
    for (const QString &file : m_attachmentScripts + m_attachmentStyles)
        add(file);
    // value() gives an empty list for a page without files and, unlike operator[], adds no entry,
    // which this const method could not do.
    for (const QString &file : m_pageAttachmentFiles.value(page.id))
        add(file);
    // Appended to what `scriptLinks` already holds, so the pointer must be valid whenever there
    // are scripts.
    if (!scripts.isEmpty())
        *scriptLinks += QLatin1Char('\n') + scripts.join(QLatin1Char('\n'));
    return styles.isEmpty() ? QString() : QStringLiteral("\n\t") + styles.join(QStringLiteral("\n\t")) + QStringLiteral("\n\t");
}

// The steps build on each other's text: tweaks, code widgets, lazy loading, then the WebP sources.
// `readsSiteFiles` is only ever set to true, so the caller starts it at false and may pass the
// same flag through several calls.
QString SiteBuilder::finishMarkup(const QString &markup, bool php, bool keepWidgetSources, bool lazy,
                                  bool *readsSiteFiles) const
{
    const QString tweaked = tweakHTMLString(markup, true, php, m_finishing);
    // What a step below reads of the used files or of the files written
    // shows in the text it is given; without it the step gives the same
    // whatever those are.
    auto reads = [readsSiteFiles](const QString &text, std::initializer_list<const char *> openings) {
        if (readsSiteFiles && !*readsSiteFiles)
            for (const char *opening : openings)
                if (text.contains(QLatin1String(opening)))
                    *readsSiteFiles = true;
    };
    // Looked for before the step runs, because the step may change the very text that shows the
    // dependence.
    reads(tweaked, {"original-image-path=\"", "src-2=\"", "src-3=\""});
    QString text = checkForCodeWidgetSnippets(tweaked, keepWidgetSources, m_finishing);
    if (lazy && m_s.settings.lazyLoad) {
        reads(text, {"<source src=\"vid/"});
        text = applyLazyLoad(text, m_finishing.usedVideos);
    }
    reads(text, {"image/webp"});
    // Drops WebP sources whose file is not in the site, so the images must be written before this
    // result is final. Addresses in the markup are percent-encoded and written paths are not:
    // "img/my%20pic.webp" is looked up as "img/my pic.webp".
    return dropMissingWebPSources(text, [this](const QString &path) {
        return m_written.contains(QUrl::fromPercentEncoding(path.toUtf8()));
    });
}

QStringList SiteBuilder::madeWebPImages() const
{
    QStringList out;
    for (const QString &entry : m_data.images) {
        const QString name = QFileInfo(usedFilePath(entry)).fileName();
        const QString image = QStringLiteral("img/") + name;
        // Lists the original image, not its WebP file, and only when that file was written. An
        // image whose output path equals its own path has no separate version and is left out. The
        // result is encoded as in the markup, with slashes kept: "img/my pic.png" becomes
        // "img/my%20pic.png".
        if (!name.isEmpty() && m_written.contains(webpOutputPath(image)) && webpOutputPath(image) != image)
            out << QString::fromUtf8(QUrl::toPercentEncoding(image, "/"));
    }
    return out;
}

} // namespace zunds
