// Saving the page shown as a page template.
#include "pages/pagetemplatesaver.h"

#include "model/text/jsliteral.h"
#include "pages/pagescripts.h"
#include "preview/pagethumb.h"
#include "components/packages/packagewriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

namespace zunds {

namespace {

// Runs one save of the shown page as a template through the stages Classes, Sheet, Capture and
// TemplateString, ending in a library folder or an exported package. Each step asks the canvas or
// the host for something and returns; the answer re-enters through a public method or a callback,
// which checks m_stage and ignores what doesn't fit. The stage therefore has to be set before the
// question goes out. Failures leave through abandon(), which reports them, while a cancelled sheet
// or location choice only calls reset().
const QStringList &pseudoSuffixes()
{
    // Both the one-colon and the two-colon spelling are listed, as a project class may use either.
    // Forms outside the list, such as :hover, are not added by the expansion. The order here sets
    // the order of the added names.
    static const QStringList suffixes{
        QStringLiteral(":before"),         QStringLiteral("::before"),        QStringLiteral(":after"),
        QStringLiteral("::after"),         QStringLiteral(":first-letter"),   QStringLiteral("::first-letter"),
        QStringLiteral(":first-line"),     QStringLiteral("::first-line"),    QStringLiteral(":selection"),
        QStringLiteral("::selection"),     QStringLiteral(":placeholder"),    QStringLiteral("::placeholder"),
        QStringLiteral(":first-of-type"),  QStringLiteral("::first-of-type"), QStringLiteral(":last-of-type"),
        QStringLiteral("::last-of-type"),  QStringLiteral(":first-child"),    QStringLiteral("::first-child"),
        QStringLiteral(":last-child"),     QStringLiteral("::last-child")};
    return suffixes;
}

// Tries TIFF first and falls back to PNG, since Qt writes TIFF only where its image plugin is
// present. The input's thumbTIFF field may therefore hold PNG data.
QByteArray templateThumbData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "TIFF")) {
        // Drops whatever the failed TIFF attempt wrote, so the PNG data starts at the first byte.
        bytes.clear();
        QBuffer png(&bytes);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }
    return bytes;
}

} // namespace

QStringList expandPageTemplateClasses(const QStringList &pageClasses, const QStringList &projectClasses)
{
    // The page's own names stay in front, and a base class need not be on the page. With page
    // class "card" and project classes "card", "hero", "card:after" and "hero:after", the result
    // is "card", "card:after", "hero:after".
    QStringList list = pageClasses;
    for (const QString &name : projectClasses)
        for (const QString &suffix : pseudoSuffixes())
            if (projectClasses.contains(name + suffix))
                list << name + suffix;
    return list;
}

QStringList pageTemplateSheetRows(const QStringList &pageClasses, const QStringList &projectClasses)
{
    // Rows keep the project's order. The saver passes the expanded list as pageClasses, so
    // "card:after" gets a row too; a name such as "card p" is listed whether or not the page uses
    // it.
    QStringList rows;
    for (const QString &name : projectClasses)
        if (name.contains(QLatin1Char(' ')) || pageClasses.contains(name))
            rows << name;
    return rows;
}

PageTemplateSaver::PageTemplateSaver(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    m_timeout.setSingleShot(true);
    // The timer is started for the two waits on the canvas, the page classes and the template
    // string. The time the user spends in the sheet doesn't count.
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { abandon(tr("The canvas didn't hand over the page in time, so no template was saved.")); });
}

// Ends a run without a message or a signal and deletes nothing on disk. m_exportMode and m_options
// keep their values until they are next set.
void PageTemplateSaver::reset()
{
    m_timeout.stop();
    m_stage = Stage::Idle;
    m_capture = QImage();
    m_folder.clear();
    m_exportTarget.clear();
}

void PageTemplateSaver::abandon(const QString &message)
{
    // Copied first because reset() clears m_folder. The reset comes before the alert and the
    // signal, so their receivers find the saver idle.
    const QString folder = m_folder;
    const bool exportMode = m_exportMode;
    reset();
    // A library folder made for this save holds nothing of value yet.
    if (!folder.isEmpty() && !exportMode)
        QDir(folder).removeRecursively();
    if (m_host.errorAlert && !message.isEmpty())
        m_host.errorAlert(message);
    Q_EMIT saveFinished(false, QString());
}

void PageTemplateSaver::createPageTemplate(bool exportMode)
{
    // A second request during a run is dropped, so it can't change the export mode of the save in
    // progress.
    if (m_stage != Stage::Idle)
        return;
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return;
    }
    m_exportMode = exportMode;
    m_stage = Stage::Classes;
    m_timeout.start(m_host.answerTimeoutMs);
    m_host.executeJS(QStringLiteral("window.webkit.messageHandlers.getPageClasses.postMessage(getPageClasses());"));
}

void PageTemplateSaver::openSaveTemplateSheet(const QString &classes)
{
    // The navigator starts the flow through the page operations: a page-class
    // answer while idle starts it here too.
    if (m_stage != Stage::Classes && m_stage != Stage::Idle)
        return;
    m_timeout.stop();
    m_stage = Stage::Sheet;
    const QStringList projectClasses = m_host.projectClassNames ? m_host.projectClassNames() : QStringList();
    PageTemplateSheetRequest request;
    // The expanded list must be built before the rows, which are matched against it.
    request.pageClasses = expandPageTemplateClasses(classes.split(QLatin1Char(',')), projectClasses);
    request.rows = pageTemplateSheetRows(request.pageClasses, projectClasses);
    request.name = (m_host.activePageName ? m_host.activePageName() : QString()) + QStringLiteral(" Page");
    request.keywords = m_host.activePageKeywords ? m_host.activePageKeywords() : QString();
    if (!m_host.openSheet) {
        reset();
        return;
    }
    // The sheet may answer after the saver is gone or the stage has changed; the guarded pointer
    // and the stage check turn such an answer into a no-op.
    QPointer<PageTemplateSaver> self(this);
    m_host.openSheet(request, [self](std::optional<PageTemplateOptions> options) {
        if (!self || self->m_stage != Stage::Sheet)
            return;
        if (!options) {
            self->reset();
            return;
        }
        self->m_options = *options;
        self->getTemplateSnapShot();
    });
}

void PageTemplateSaver::getTemplateSnapShot()
{
    m_stage = Stage::Capture;
    m_capture = QImage();
    const QString pageID = m_host.activePageID ? m_host.activePageID() : QString();
    QPointer<PageTemplateSaver> self(this);
    // All ways through the capture step end here. A null image means there is nothing to show, and
    // the thumbnail later comes from the placeholder.
    auto captured = [self](const QImage &image) {
        if (!self || self->m_stage != Stage::Capture)
            return;
        self->m_capture = image;
        self->getTemplatePageData();
    };
    if (!m_host.pageHasContent) {
        captured(QImage());
        return;
    }
    m_host.pageHasContent(pageID, [self, captured](bool hasContent) {
        if (!self || self->m_stage != Stage::Capture)
            return;
        if (hasContent && self->m_host.capturePage)
            self->m_host.capturePage(captured);
        else
            captured(QImage());
    });
}

void PageTemplateSaver::getTemplatePageData()
{
    // Two parallel lists: position n in both belongs to the same swatch. A missing value adds an
    // empty text, which keeps the positions aligned.
    QStringList ids, hexes;
    for (const QVariant &entry : m_host.projectSwatches ? m_host.projectSwatches() : QVariantList()) {
        const QVariantMap swatch = entry.toMap();
        ids << swatch.value(QStringLiteral("swatchID")).toString();
        hexes << swatch.value(QStringLiteral("hexValue")).toString();
    }
    QString error;
    if (m_exportMode) {
        const QString target = m_host.chooseExportLocation ? m_host.chooseExportLocation(m_options.name) : QString();
        if (target.isEmpty()) {
            reset();
            return;
        }
        m_exportTarget = target;
    } else {
        const QString root = (m_host.supportFolder ? m_host.supportFolder() : QString()) + QStringLiteral("/templates");
        QDir().mkpath(root);
        // The folder is made before the canvas is asked, and m_folder remembers it so that
        // abandon() can remove it if a later step fails.
        m_folder = createPageTemplateFolder(root, m_options.name, &error);
        if (m_folder.isEmpty()) {
            abandon(error);
            return;
        }
    }
    m_stage = Stage::TemplateString;
    m_timeout.start(m_host.answerTimeoutMs);
    // The getTemplateData() call is nested as the argument of postMessage(), so chopped(1) takes
    // off the last character scriptCall() puts after the call. The two global area choices travel
    // as the texts "1" and "0".
    m_host.executeJS(QStringLiteral("window.webkit.messageHandlers.pageTemplate.postMessage(%1);")
                         .arg(scriptCall(QStringLiteral("getTemplateData"),
                                         {jsLiteral(m_options.classes.join(QStringLiteral("//**classData**//"))),
                                          jsLiteral(ids.join(QLatin1Char(','))),
                                          jsLiteral(hexes.join(QLatin1Char(','))),
                                          jsLiteral(m_options.globalTop ? QStringLiteral("1") : QStringLiteral("0")),
                                          jsLiteral(m_options.globalBottom ? QStringLiteral("1")
                                                                           : QStringLiteral("0"))})
                                  .chopped(1)));
}

void PageTemplateSaver::saveDataToTemplateFile(const QVariant &templateAnswer)
{
    if (m_stage != Stage::TemplateString)
        return;
    m_timeout.stop();
    // The host supplies the project values; the name and keywords from the sheet then replace
    // those it filled in.
    PageTemplateWriteInput input = m_host.writeInput ? m_host.writeInput() : PageTemplateWriteInput();
    input.name = m_options.name;
    input.keywords = m_options.keywords;
    // The capture wins over the host's placeholder. With neither, thumbTIFF stays empty.
    const QImage thumb = !m_capture.isNull() ? createPageThumb(m_capture, 250, 180, false)
                         : m_host.placeholderThumb ? m_host.placeholderThumb()
                                                   : QImage();
    input.thumbTIFF = thumb.isNull() ? QByteArray() : templateThumbData(thumb);

    QString error;
    QString path;
    if (m_exportMode) {
        // The temporary folder is deleted when this block is left, on errors as well, so the
        // package has to be compiled to m_exportTarget inside it.
        QTemporaryDir staging;
        // The staging folder is named after the chosen file, while input.name keeps the name typed
        // in the sheet.
        const QString name = QFileInfo(m_exportTarget).fileName();
        if (!staging.isValid()) {
            abandon(tr("No working folder could be made for the page template."));
            return;
        }
        QString folder = createPageTemplateFolder(staging.path(), name, &error);
        if (folder.isEmpty() || !writePageTemplate(folder, templateAnswer, input, &error)) {
            abandon(error);
            return;
        }
        path = compileExtension(QStringLiteral("zex"), folder, m_exportTarget, &error);
        if (path.isEmpty()) {
            abandon(tr("The page template couldn't be exported: %1").arg(error));
            return;
        }
    } else {
        if (!writePageTemplate(m_folder, templateAnswer, input, &error)) {
            abandon(error);
            return;
        }
        path = m_folder;
    }
    // path already holds its own copy, since reset() clears m_folder. Being idle before the
    // callbacks lets a receiver start the next save.
    reset();
    if (m_host.templatesChanged)
        m_host.templatesChanged();
    Q_EMIT saveFinished(true, path);
}

} // namespace zunds
