// Drags over a canvas: classified when they enter, dropped, and finished
// when the drag ends (questions and alerts only then).
#include "canvas/clipboard/canvasdrop.h"

#include "assets/clipboard/assetpayload.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QFileInfo>

namespace zunds {

namespace {

// Sorts a drag when it enters a canvas, then finishes it in later calls that share one CanvasDrop
// state. draggingEntered reads the facts, sets flags and for text, colours, elements and assets
// already runs the page script. performDragOperation handles dropped asset files, while
// draggingEnded does the work that needs a question, an install or an alert. Flags set on entry
// must therefore survive until the drag ends, unless the pointer leaves and clearFlags drops them.
// Host callbacks are optional and are tested before they are called.
const QStringList &dropSpecialFiles()
{
    static const QStringList ext = {QStringLiteral("css"), QStringLiteral("js"),  QStringLiteral("json"),
                                    QStringLiteral("pdf"), QStringLiteral("zip"), QStringLiteral("mp3"),
                                    QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("mov"),
                                    QStringLiteral("hyperesources")};
    return ext;
}

// A subset of dropSpecialFiles, tested after it. A match on entry sets m_attachment, and
// draggingEnded tests each path against this list again, because the flag came from the first URL
// alone.
const QStringList &dropAttachments()
{
    static const QStringList ext = {QStringLiteral("css"), QStringLiteral("js"), QStringLiteral("json")};
    return ext;
}

// Wider than groupImageExtensions: a bmp or heic file can be dropped by itself, but is left out of
// the list sent for a drop of several files.
bool dropIsImageExtension(const QString &ext)
{
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg"),
                                       QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                                       QStringLiteral("ico"), QStringLiteral("heic")};
    return images.contains(ext.toLower());
}

// The path of a local URL resolved to a regular file, or the address of a
// web URL; "" for anything else.
QString dropPathOf(const QUrl &url)
{
    // The prefix test covers both http and https. Such an address is returned without any file
    // check, so callers tell it from a file by the same prefix.
    if (url.scheme().startsWith(QLatin1String("http")))
        return url.toString();
    if (!url.isLocalFile())
        return QString();
    // canonicalFilePath follows symbolic links and gives an empty string for a file that does not
    // exist. Later comparisons with the project's asset paths thus use the resolved path, and a
    // folder yields "".
    const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(canonical).isFile() ? canonical : QString();
}

QString dropExtension(const QUrl &url)
{
    // For a web URL only the path part counts, so a query does not hide the type: "/a.png?x=1"
    // gives "png". A name with several dots gives its last part, and "a.tar.gz" becomes "gz".
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).suffix();
}

void dropRun(const CanvasDrop::Host &host, const QString &script)
{
    if (host.executeJS)
        host.executeJS(script);
}

} // namespace

CanvasDrop &CanvasDrop::shared()
{
    // One object lives as long as the program, so whatever a drag leaves in the flags is still
    // there when the next one enters.
    static CanvasDrop state;
    return state;
}

const QStringList &CanvasDrop::groupImageExtensions()
{
    static const QStringList ext = {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("svg"),
                                    QStringLiteral("gif"), QStringLiteral("webp")};
    return ext;
}

// Leaves m_multiple alone, since draggingEntered works it out afresh for each drag over a visible
// canvas.
void CanvasDrop::clearFlags()
{
    m_attachment = m_extensionless = m_palette = m_interactionOrTheme = false;
    m_acceptedString = m_nameClash = m_largeImage = m_drag = m_otherProjectAsset = false;
}

CanvasDrop::Operation CanvasDrop::draggingEntered(const CanvasDragFacts &facts, const Host &host)
{
    // Returns before any flag changes, so a hidden canvas does not disturb the shared state.
    if (facts.canvasHidden)
        return Operation::None;
    m_drag = true;
    m_attachment = m_extensionless = m_palette = m_interactionOrTheme = false;
    // Either count is enough, as the number of dragged items and the number of URLs are reported
    // separately.
    m_multiple = facts.itemCount >= 2 || facts.urls.size() >= 2;

    // A swatch tile carries its colour as well, for other programs; here the
    // swatch itself is what is dropped, so the element stays linked to it.
    const bool swatchTile = facts.fromInsideProgram && facts.text.contains(QLatin1String("<zundsapp-color-swatch")) &&
                            facts.text.contains(QLatin1String("data-color-id="));
    // A swatch tile from inside the program skips the colour branch and, unless it counts as a web
    // element, ends in the plain text branch below, where its own markup is passed on with its
    // data-color-id.
    if (facts.urls.isEmpty()) {
        if (!facts.colours.isEmpty() && !swatchTile) {
            // Only the first colour is used and its alpha is dropped. Each channel is padded to
            // two hex digits: red 255, green 128, blue 0 gives "#ff8000", then "#FF8000".
            const QColor c = facts.colours.first();
            m_acceptedString = true;
            // The drop is complete once the script has run. With m_drag false, draggingEnded
            // returns early and does not send its closing script.
            m_drag = false;
            const QString hex = QStringLiteral("#%1%2%3")
                                    .arg(c.red(), 2, 16, QLatin1Char('0'))
                                    .arg(c.green(), 2, 16, QLatin1Char('0'))
                                    .arg(c.blue(), 2, 16, QLatin1Char('0'))
                                    .toUpper();
            dropRun(host, QStringLiteral("externalStringDrop(%1)")
                              .arg(jsLiteral(QStringLiteral("<zundsapp-color-swatch data-color-hex=\"%1\"></zundsapp-color-swatch>")
                                                 .arg(hex))));
            return Operation::Copy;
        }
        if (facts.hasWebElement) {
            // An element is never dropped onto the canvas it came from. In
            // Multi View Mode that need not be the active one: the project
            // decides when it is known.
            const bool ownCanvas = facts.canvasProjectID.isEmpty()
                                       ? facts.thisCanvasActive
                                       : facts.canvasProjectID == facts.webElementSourceID;
            // The ID is put into the markup as it stands, so one that is not a project identifier
            // is refused before the string is built. When the canvas's project is unknown, an
            // active canvas counts as the element's own.
            if (ownCanvas || !isProjectIdentifier(facts.webElementSourceID))
                return Operation::None;
            m_acceptedString = true;
            dropRun(host, QStringLiteral("externalStringDrop(%1)")
                              .arg(jsLiteral(QStringLiteral("<zundsapp-web-element data-project-id=\"%1\"></zundsapp-web-element>")
                                                 .arg(facts.webElementSourceID))));
            return Operation::Copy;
        }
    }

    // The first URL alone decides the kind of the whole drag. Without URLs the extension is empty,
    // which passes the next test and leads to the text branch.
    const QUrl url = facts.urls.isEmpty() ? QUrl() : facts.urls.first();
    const QString ext = dropExtension(url);
    const QString lower = ext.toLower();
    const bool image = dropIsImageExtension(lower);
    // Here an unlisted extension is either one of the program's own file types or refused. These
    // types set a flag and run no script, as their work waits for draggingEnded.
    if (!image && !ext.isEmpty() && !dropSpecialFiles().contains(lower)) {
        if (ext == QLatin1String("clr")) {
            m_palette = true;
            return Operation::Copy;
        }
        if (ext == QLatin1String("zundsinteraction") || ext == QLatin1String("zundstheme")) {
            m_interactionOrTheme = true;
            return Operation::Copy;
        }
        return Operation::None;
    }
    if (dropAttachments().contains(lower)) {
        m_attachment = true;
        return Operation::Copy;
    }
    // Both are in dropSpecialFiles and so get past the filter above, but they are refused here
    // before a path is resolved.
    if (lower == QLatin1String("avi") || lower == QLatin1String("mov"))
        return Operation::None;
    if (facts.urls.isEmpty()) {
        if (facts.text.isEmpty() || facts.text.contains(QLatin1String("zundsapp-folder-")))
            return Operation::None;
        // An active canvas takes any remaining text. Another canvas refuses colour swatches and
        // custom interactions but takes the rest.
        if (facts.thisCanvasActive || (!facts.text.contains(QLatin1String("<zundsapp-color-swatch")) &&
                                       !facts.text.contains(QLatin1String("<zundsapp-custom-interaction")))) {
            m_acceptedString = true;
            dropRun(host, QStringLiteral("externalStringDrop(%1)").arg(jsLiteral(facts.text)));
            return Operation::Copy;
        }
        return Operation::None;
    }
    // A file such as "LICENSE" lands here, and so does a folder. Nothing is checked yet: urlPaths
    // later leaves out what is not a regular file, and draggingEnded asks about the rest.
    if (ext.isEmpty()) {
        m_extensionless = true;
        return Operation::Copy;
    }

    QString path = dropPathOf(url);
    if (path.isEmpty())
        return Operation::None;
    // Only the chosen pattern itself tiles; any other image is inserted.
    const bool pattern = image && host.patternAsset && host.patternAsset(path);
    const bool hosted = path.startsWith(QLatin1String("http"));
    // The size and name checks apply to local images. Web addresses and files such as pdf or mp3
    // go straight on to the insertion script.
    if (!hosted && image) {
        const qint64 size = QFileInfo(path).size();
        // The limit itself is already too large: 3000100 bytes pass and 3000101 are refused. A GIF
        // of that size is let through and skips the name check as well.
        if (size < kLargeImageBytes) {
            // The project is selected before the source project and the asset list are asked for
            // below.
            if (!facts.thisCanvasActive && host.selectProject)
                host.selectProject(host.projectID);
            // Without the callback the source is this project itself, so the drag is not treated
            // as coming from another one. An empty answer has the same effect.
            const QString source = host.assetSourceProjectID ? host.assetSourceProjectID() : host.projectID;
            if (!source.isEmpty() && source != host.projectID) {
                m_otherProjectAsset = true;
                // Points the path at the source project's folder. With source "AB12",
                // "/data/embedded-zunds-assets/a.png" becomes "/data/AB12/a.png".
                // performDragOperation repeats this, because it reads the paths afresh from the
                // URLs.
                path.replace(QLatin1String("/embedded-zunds-assets/"), QLatin1Char('/') + source + QLatin1Char('/'));
            }
            const QString name = QFileInfo(path).fileName();
            const QStringList assets = host.projectAssetPaths ? host.projectAssetPaths() : QStringList{};
            const bool ours = (!host.resourceImageFolder.isEmpty() && path.startsWith(host.resourceImageFolder)) ||
                              path.contains(QLatin1String("/tempAssetStorage/ExternalDrives/"));
            // A path already among the assets is the same file and no clash. Otherwise last path
            // parts are compared without regard to case, so a new "Logo.PNG" clashes with
            // "/x/logo.png". Assets with "http" in their path are skipped.
            if (!ours && !assets.contains(path))
                for (const QString &asset : assets)
                    if (asset.section(QLatin1Char('/'), -1).compare(name, Qt::CaseInsensitive) == 0 &&
                        !asset.contains(QLatin1String("http"))) {
                        // The refusal is remembered rather than shown. m_drag stays true, which
                        // lets draggingEnded reach the alert and fill in the name.
                        m_nameClash = true;
                        m_refusedName = name;
                        m_refusedPath = path;
                        return Operation::None;
                    }
        } else if (lower != QLatin1String("gif")) {
            m_largeImage = true;
            m_refusedName = QFileInfo(path).fileName();
            m_refusedPath = path;
            return Operation::None;
        }
    }
    m_assetDrop = true;
    // The page gets one of the editor's own images as "img/" plus its file name instead of the
    // full path. This must follow the checks above, which need the real path.
    if (!host.resourceImageFolder.isEmpty() && path.startsWith(host.resourceImageFolder))
        path = QStringLiteral("img/") + QFileInfo(path).fileName();
    // Sent before EID, so the page already has the variable set when the first image arrives.
    if (m_multiple)
        dropRun(host, QStringLiteral("multiImgDrop = true;"));
    dropRun(host, QStringLiteral("EID(%1,%2)")
                      .arg(jsLiteral(safeEscapeString(path)))
                      .arg(pattern ? 1 : 0));
    return Operation::Copy;
}

// Reads nothing but flags, so it can be called repeatedly during a drag without looking at the
// files again.
bool CanvasDrop::draggingUpdated() const
{
    return m_assetDrop || m_acceptedString || m_attachment || m_extensionless || m_palette || m_interactionOrTheme;
}

// Clearing the flags also forgets a refused image, so no alert follows once the drag has left the
// canvas.
void CanvasDrop::draggingExited(const Host &host)
{
    dropRun(host, QStringLiteral("MIDC();"));
    clearFlags();
}

void CanvasDrop::mouseExited()
{
    clearFlags();
}

// Order is kept, but unusable URLs are left out. The first path here need not belong to the first
// URL, and the list may be shorter than the URL list.
QStringList CanvasDrop::urlPaths(const CanvasDragFacts &facts) const
{
    QStringList paths;
    for (const QUrl &url : facts.urls) {
        const QString path = dropPathOf(url);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

bool CanvasDrop::performDragOperation(const CanvasDragFacts &facts, const Host &host)
{
    // The text was already handed to the page on entry, so nothing remains to be done for it here.
    m_acceptedString = false;
    if (m_attachment || m_extensionless || m_palette || m_interactionOrTheme)
        return false; // the work happens when the drag ends
    // Taken once, before any file is added, so the loops below compare against the assets as they
    // were at the start of the drop.
    const QStringList assets = host.projectAssetPaths ? host.projectAssetPaths() : QStringList{};
    auto grouped = [&](const QString &path) {
        return groupImageExtensions().contains(QFileInfo(path).suffix().toLower());
    };
    auto shown = [&](const QString &path) {
        return safeEscapeString(host.canvasAssetPath ? host.canvasAssetPath(path) : path);
    };
    if (facts.fromInsideProgram) {
        // Files dragged from within the program are not added again in this branch. Of a.png,
        // b.jpg and c.pdf the first two are kept and sent as one string, joined by the separator.
        // With fewer than two left, nothing is sent.
        if (m_multiple && !facts.urls.isEmpty()) {
            QStringList kept;
            for (const QString &path : urlPaths(facts))
                if (grouped(path))
                    kept << shown(path);
            if (kept.size() >= 2)
                dropRun(host, QStringLiteral("multiFileDropComplete(%1);").arg(jsLiteral(kept.join(QStringLiteral("/***,***/")))));
        } else if (m_otherProjectAsset) {
            const QString source = host.assetSourceProjectID ? host.assetSourceProjectID() : QString();
            for (QString path : urlPaths(facts)) {
                path.replace(QLatin1String("/embedded-zunds-assets/"), QLatin1Char('/') + source + QLatin1Char('/'));
                if (!path.isEmpty() && !assets.contains(path) && host.processAddingItem)
                    host.processAddingItem(path);
            }
            // Flag and source ID are reset together after use. Otherwise the next drag would still
            // be taken for one from the other project.
            m_otherProjectAsset = false;
            if (host.setAssetSourceProjectID)
                host.setAssetSourceProjectID(QString());
        }
        return true;
    }
    // Without URLs it was text, a colour or an element, whose script ran in draggingEntered.
    if (facts.urls.isEmpty())
        return true;
    QStringList kept;
    const QStringList paths = urlPaths(facts);
    for (const QString &path : paths) {
        // New files are handed to the host before the page is told about them. Files that cannot
        // be grouped are added too, but do not enter the list for the page.
        if (!assets.contains(path) && host.processAddingItem)
            host.processAddingItem(path);
        if (grouped(path))
            kept << shown(path);
    }
    if (m_multiple) {
        dropRun(host, QStringLiteral("multiFileDropComplete(%1);").arg(jsLiteral(kept.join(QStringLiteral("/***,***/")))));
    } else if (!paths.isEmpty() && host.externalDrivePaths && host.externalDrivePaths().contains(paths.first())) {
        const QString path = paths.first();
        const QString script = QStringLiteral("ROIS(%1,%2,%3);SUDS('Add Image');AEOM();")
                                   .arg(jsLiteral(shown(path)), jsLiteral(path), jsLiteral(replaceNoneASCIIChars(path)));
        // The lambda copies host and script, because it may run after this function has returned
        // and its references have ended. Without a timer the script runs at once.
        if (host.later)
            host.later([host, script] { dropRun(host, script); });
        else
            dropRun(host, script);
    }
    m_assetDrop = false;
    return true;
}

void CanvasDrop::draggingEnded(const CanvasDragFacts &facts, const Host &host)
{
    // Without an ask callback the answer counts as no, so nothing that needs consent is done.
    auto ask = [&](const QString &message, const QString &yes) {
        return host.ask && host.ask(message, QStringLiteral("Zunds"), yes, QStringLiteral("Cancel"));
    };
    if (m_attachment || m_extensionless) {
        // Asked once, before the loop. With the settings open no file is attached, yet the flags
        // are still cleared below.
        const bool settingsOpen = host.projectSettingsOpen && host.projectSettingsOpen();
        for (const QString &path : urlPaths(facts)) {
            if (settingsOpen)
                break;
            const QString ext = QFileInfo(path).suffix();
            // Extensionless files are confirmed one at a time and go to the project, while css, js
            // and json go to the page without a question. Entry sets at most one of the two flags,
            // so a drag follows one of these ways.
            if (m_extensionless && ext.isEmpty()) {
                if (ask(QStringLiteral("Are you sure that you would like to add (%1) as a project attachment?")
                            .arg(QFileInfo(path).fileName()),
                        QStringLiteral("Yes, add attachment")) &&
                    host.addProjectAttachment)
                    host.addProjectAttachment(path);
            } else if (m_attachment && dropAttachments().contains(ext) && host.addPageAttachment) {
                host.addPageAttachment(path);
            }
        }
        m_attachment = m_extensionless = false;
        return;
    }
    if (m_interactionOrTheme) {
        // Dropping the file is the user's choice: an interaction is added and
        // a theme installed (the install shows its own alert) without a question.
        for (const QString &path : urlPaths(facts)) {
            // Each path is judged by its own ending, since the flag tells only about the first
            // URL. One drag can therefore bring both interactions and themes.
            if (path.endsWith(QLatin1String(".zundsinteraction"))) {
                if (host.addInteractionFile)
                    host.addInteractionFile(path);
            } else if (path.endsWith(QLatin1String(".zundstheme"))) {
                if (host.installTheme)
                    host.installTheme(path);
            }
        }
        m_interactionOrTheme = false;
        return;
    }
    if (m_palette) {
        // Palettes are collected first so that one question covers them together, worded for one
        // or for several.
        QStringList palettes;
        for (const QString &path : urlPaths(facts))
            if (path.endsWith(QLatin1String("clr")))
                palettes << path;
        if (!palettes.isEmpty() &&
            ask(palettes.size() < 2 ? QStringLiteral("Would you like to install this colour palette?")
                                    : QStringLiteral("Would you like to install these colour palettes?"),
                QStringLiteral("Yes, install")) &&
            host.importPalettes)
            host.importPalettes(palettes);
        m_palette = false;
        return;
    }
    // False after a colour drop or after the drag has left the canvas, so neither alert nor
    // closing script follows.
    if (!m_drag)
        return;
    // Entry returns as soon as it records either refusal, and the large image takes precedence
    // here should both flags be set.
    if (m_largeImage) {
        if (host.largeImageEditInAppPrompt)
            host.largeImageEditInAppPrompt(m_refusedPath);
        m_largeImage = false;
        m_refusedName.clear();
        m_refusedPath.clear();
    } else if (m_nameClash) {
        if (host.errorAlert)
            host.errorAlert(
                QStringLiteral("Zunds"),
                QStringLiteral("There is already an asset in your project with the name (%1). Multiple assets with "
                               "identical file names are not allowed as all assets are placed within the same "
                               "directory when your site is exported. If you would like to replace the image that "
                               "already exist in this project with that name, please add the asset via the Asset "
                               "Manager.")
                    .arg(m_refusedName));
        m_nameClash = false;
        m_refusedName.clear();
    }
    m_drag = false;
    dropRun(host, QStringLiteral("EXAD();"));
}

} // namespace zunds
