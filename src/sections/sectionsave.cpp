/*
 * Saves the section selected on the canvas into the user library, or exports it as a package, in
 * steps that wait for answers from the page's scripts. The order is class names, save sheet, page
 * capture, section string, then writing. m_stage records which answer is awaited, and one that
 * arrives in another stage is ignored. Options, capture and working folder are kept in members
 * between the steps. The new folder is built completely in the working folder before it is moved
 * into the library or packed, and reset() ends a run whichever way it goes.
 */
#include "sections/sectionsave.h"

#include "model/freenames.h"
#include "model/text/jsliteral.h"
#include "preview/pagethumb.h"
#include "sections/sectionfile.h"
#include "sections/sectionpackage.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"
#include "sections/sectionpaths.h"
#include "sections/sectionstring.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace zunds {

namespace {

// Stands in replacePath for "make a new section". It isn't a path, so compare with it before
// replacePath is treated as one.
const QString kNewSection = QStringLiteral("create.new.zund");

// A null image gives empty bytes, which the record then stores as no picture.
QByteArray jpegData(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the image is brought to an opaque format first. The quality is
    // 60 of 100.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 60);
    return bytes;
}

bool hasAssetSuffix(const QString &name)
{
    // The list is in lower case, so the name is lowered first and "Photo.JPG" matches ".jpg".
    const QString lower = name.toLower();
    for (const QString &suffix : sectionAssetSuffixes())
        if (lower.endsWith(suffix))
            return true;
    return false;
}

// Copies the section's asset files into "assets/": each named file that
// exists and is a picture, video, sound or archive; an existing copy stays.
void storePageTemplateAssets(const QStringList &paths, const QString &folder)
{
    // Splitting an empty text gives one empty item, so an empty first path also means that there
    // are no assets.
    if (paths.isEmpty() || paths.first().isEmpty())
        return;
    const QString assets = folder + QStringLiteral("/assets/");
    QDir().mkpath(assets);
    for (const QString &entry : paths) {
        // "/a/My%20Pic.png?v=2" is decoded to "/a/My Pic.png?v=2" and loses its query below, which
        // leaves the path of the file on disk.
        QString path = QUrl::fromPercentEncoding(entry.toUtf8());
        if (path.startsWith(QLatin1String("file://")))
            path = QUrl(path).toLocalFile();
        const qsizetype query = path.indexOf(QLatin1Char('?'));
        if (query >= 0)
            path.truncate(query);
        const QString name = QFileInfo(path).fileName();
        if (name.isEmpty() || !hasAssetSuffix(name))
            continue;
        // A path without a leading slash is taken from the root of the file system, not from the
        // working directory.
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        const QFileInfo source(path);
        // All assets land side by side in one folder, so when two share a file name the first one
        // copied is kept.
        if (!source.isFile() || QFileInfo::exists(assets + name))
            continue;
        QFile::copy(path, assets + name);
    }
}

} // namespace

SectionSaver::SectionSaver(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    // One timer serves both waits for the canvas, the one before the capture and the one for the
    // section string. It fires once, and abandon() then ends the run.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        abandon(tr("The canvas didn't hand over the Zund in time, so nothing was saved. A Zund you chose "
                   "to replace is unchanged."));
    });
}

SectionSaver::~SectionSaver() = default;

bool SectionSaver::selectionIsOneSection() const
{
    // Without a selection callback the map is empty, its type doesn't match and the answer is
    // false. A selection that gives no count is taken as one item.
    const QVariantMap selection = m_host.selection ? m_host.selection() : QVariantMap();
    const QVariant count = selection.value(QStringLiteral("selection-count"), 1);
    return selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund") && count.toInt() == 1;
}

// Starts a save into the library, or plays a sound when the selection doesn't suit. It asks the
// canvas for the class names and returns; the run proper begins in openSaveZundSheet().
void SectionSaver::addZundToLocalZundLibrary()
{
    const bool codePage = m_host.activePageIsCodePage && m_host.activePageIsCodePage();
    if (codePage || !selectionIsOneSection()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return;
    }
    // Set before the script is sent, because the later steps read it to choose between library and
    // package.
    m_exportMode = false;
    m_host.executeJS(QStringLiteral("window.webkit.messageHandlers.getZundClasses.postMessage(getZundClassNames());"));
}

// The same start with the mode chosen by the caller, but an unsuitable selection is passed over in
// silence.
void SectionSaver::addZundToZundLibrary(bool exportPackage)
{
    const bool codePage = m_host.activePageIsCodePage && m_host.activePageIsCodePage();
    if (codePage || !selectionIsOneSection())
        return;
    m_exportMode = exportPackage;
    m_host.executeJS(QStringLiteral("window.webkit.messageHandlers.getZundClasses.postMessage(getZundClassNames());"));
}

// Adds the pseudo-element and pseudo-class forms that the project defines as classes of their own.
// With "card" and "card:before" in projectClasses, "card:before" is appended; "card:hover"
// wouldn't be, as its suffix isn't in the table.
QStringList SectionSaver::sectionClassList(const QString &classNames, const QStringList &projectClasses)
{
    static const QStringList suffixes = {
        QStringLiteral(":before"),        QStringLiteral("::before"),        QStringLiteral(":after"),
        QStringLiteral("::after"),        QStringLiteral(":first-letter"),   QStringLiteral("::first-letter"),
        QStringLiteral(":first-line"),    QStringLiteral("::first-line"),    QStringLiteral(":selection"),
        QStringLiteral("::selection"),    QStringLiteral(":placeholder"),    QStringLiteral("::placeholder"),
        QStringLiteral(":first-of-type"), QStringLiteral("::first-of-type"), QStringLiteral(":last-of-type"),
        QStringLiteral("::last-of-type"), QStringLiteral(":first-child"),    QStringLiteral("::first-child"),
        QStringLiteral(":last-child"),    QStringLiteral("::last-child")};
    QStringList list = classNames.split(QLatin1Char(','));
    // A set keeps the lookup quick, as each project class is tried with each suffix.
    const QSet<QString> present(projectClasses.begin(), projectClasses.end());
    for (const QString &name : projectClasses)
        for (const QString &suffix : suffixes)
            if (present.contains(name + suffix))
                list << name + suffix;
    return list;
}

QString SectionSaver::getCustomZundDataScript(const QStringList &classes, const QVariantList &swatches)
{
    QStringList ids;
    QStringList hexes;
    // The two lists run in parallel: position n in both belongs to the same swatch. A missing
    // value is added as an empty string so that the positions don't shift.
    for (const QVariant &entry : swatches) {
        const QVariantMap swatch = entry.toMap();
        ids << swatch.value(QStringLiteral("swatchID")).toString();
        hexes << swatch.value(QStringLiteral("hexValue")).toString();
    }
    // The three texts go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a "%2" inside a class name would be taken for a marker.
    return QStringLiteral("window.webkit.messageHandlers.customZund.postMessage(getCustomZundData(%1,%2,%3));")
        .arg(jsLiteral(classes.join(QStringLiteral("//**classData**//"))),
             jsLiteral(ids.join(QLatin1Char(','))), jsLiteral(hexes.join(QLatin1Char(','))));
}

void SectionSaver::openSaveZundSheet(const QString &classNames)
{
    // A further request while a sheet is open or a run is under way is dropped, since the members
    // hold the state of one run.
    if (m_sheetOpen || m_stage != Stage::Idle)
        return;
    m_classList = sectionClassList(classNames, m_host.projectClassNames ? m_host.projectClassNames() : QStringList());
    m_sheetOpen = true;
    m_stage = Stage::Sheet;
    SaveSheetRequest request;
    request.zundSectionClassList = m_classList;
    request.projectClassNames = m_host.projectClassNames ? m_host.projectClassNames() : QStringList();
    // The sheet may answer after the saver is gone; the guarded pointer then reads as null and the
    // answer is dropped.
    QPointer<SectionSaver> self(this);
    m_host.openSheet(request, [self](std::optional<zundSaveOptions> options) {
        if (!self)
            return;
        self->m_sheetOpen = false;
        // Cancelling ends the run without a message and without saveFinished.
        if (!options) {
            self->reset();
            return;
        }
        self->m_options = *options;
        // These checks concern the library. An export takes its folder name from the chosen
        // target, which writeSection() checks.
        if (!self->m_exportMode) {
            if (!isSingleComponentName(options->name)) {
                self->abandon(nameRefusalMessage(options->name));
                return;
            }
            // The folder to replace has to be a direct child of the library. "Card" in the library
            // passes; "Card/assets" also lies inside but has "Card" as its parent and is refused.
            // Both sides are compared in canonical form, so a root reached through a link still
            // matches.
            if (options->replacePath != kNewSection
                && (!pathIsInside(options->replacePath, self->m_host.userLibraryRoot)
                    || QFileInfo(QFileInfo(options->replacePath).absolutePath()).canonicalFilePath()
                           != QFileInfo(self->m_host.userLibraryRoot).canonicalFilePath())) {
                self->abandon(tr("The Zund to replace is not in your Zund library."));
                return;
            }
        }
        self->getCustomZundSnapShot();
    });
}

// Drops any earlier picture, so it can't end up in this section, and asks the canvas to get the
// page ready for capture.
void SectionSaver::getCustomZundSnapShot()
{
    m_stage = Stage::Capture;
    m_capture = QImage();
    m_captureAvailable = false;
    const QString page = m_host.selectedPageID ? m_host.selectedPageID() : QString();
    m_host.executeJS(QStringLiteral("window.webkit.messageHandlers.refreshThumb.postMessage(CPHC(%1));")
                         .arg(jsLiteral(page)));
    // The clock covers the canvas's answer and is stopped in startRefreshThumb(); the capture
    // itself runs without one.
    m_timeout.start(m_host.answerTimeoutMs);
}

void SectionSaver::startRefreshThumb(bool captureAvailable)
{
    // Drops an answer that comes after a timeout, comes twice or wasn't asked for.
    if (m_stage != Stage::Capture)
        return;
    m_timeout.stop();
    if (!captureAvailable) {
        abandon(tr("The page can't be captured, so the Zund wasn't saved."));
        return;
    }
    QPointer<SectionSaver> self(this);
    // The picture may arrive later, so the saver and its stage are checked again. A null image
    // doesn't end the run: m_captureAvailable stays false and writeSection() falls back to other
    // pictures.
    auto captured = [self](const QImage &image) {
        if (!self || self->m_stage != Stage::Capture)
            return;
        self->m_capture = image;
        self->m_captureAvailable = !image.isNull();
        self->getCustomZundData();
    };
    if (m_host.capturePage)
        m_host.capturePage(captured);
    else
        captured(QImage());
}

// Settles where the result goes, makes the working folder and then asks for the section's content.
// An export asks for its target at this point, and an empty answer counts as cancelled.
void SectionSaver::getCustomZundData()
{
    if (m_exportMode) {
        const QString target = m_host.chooseExportLocation ? m_host.chooseExportLocation(m_options.name) : QString();
        if (target.isEmpty()) {
            reset();
            return;
        }
        m_exportTarget = target;
        m_staging = std::make_unique<QTemporaryDir>();
    } else {
        QDir().mkpath(m_host.userLibraryRoot);
        // Made inside the library so that the finished folder can be renamed into place without
        // crossing file systems. The leading dot marks it as hidden, and the X's are replaced with
        // a unique ending.
        m_staging = std::make_unique<QTemporaryDir>(m_host.userLibraryRoot + QStringLiteral("/.zund-saving-XXXXXX"));
    }
    if (!m_staging->isValid()) {
        abandon(tr("No working folder could be made for the Zund: %1").arg(m_staging->errorString()));
        return;
    }
    m_stage = Stage::SectionString;
    m_host.executeJS(getCustomZundDataScript(m_options.classes, m_host.projectSwatches ? m_host.projectSwatches()
                                                                                      : QVariantList()));
    m_timeout.start(m_host.answerTimeoutMs);
}

// Last step of a run: takes the section string, has it written and reports the outcome.
void SectionSaver::storeCustomZund(const QString &sectionString)
{
    if (m_stage != Stage::SectionString)
        return;
    m_timeout.stop();
    QString path;
    QString error;
    if (!writeSection(sectionString, &path, &error)) {
        abandon(error);
        return;
    }
    // Removes the working folder, from which the result has already been moved or packed. `path`
    // is a local and m_exportMode isn't touched by reset(), so both can still be used below.
    reset();
    if (m_host.libraryChanged)
        m_host.libraryChanged();
    if (m_exportMode && m_host.exported)
        m_host.exported(path);
    Q_EMIT saveFinished(true, path);
}

// Builds the section folder in the working folder, then packs it or moves it into the library. The
// existing library folders stay untouched until the renames at the end. `path` and `error` are
// written without a null test, so both have to be given.
bool SectionSaver::writeSection(const QString &sectionString, QString *path, QString *error)
{
    const std::optional<SectionStringParts> parts = parseSectionString(sectionString);
    if (!parts) {
        *error = tr("The canvas handed over an incomplete Zund (%1 of %2 parts), so nothing was saved.")
                     .arg(sectionString.split(QStringLiteral("/**ZUND**/")).size())
                     .arg(kSectionStringParts);
        return false;
    }
    // In an export the folder is named after the chosen file, so that name gets the
    // single-component check here.
    const QString folderName = m_exportMode ? QFileInfo(m_exportTarget).fileName() : m_options.name;
    if (!isSingleComponentName(folderName)) {
        *error = nameRefusalMessage(folderName);
        return false;
    }
    const QString staged = m_staging->path() + QLatin1Char('/') + folderName;
    if (!QDir().mkpath(staged)) {
        *error = tr("The folder %1 can't be created.").arg(staged);
        return false;
    }

    SectionRecord record;
    record.name = m_options.name;
    record.keywords = m_options.keywords;
    record.description = m_options.description;
    record.categorie = m_options.categorie;
    record.library = m_options.library;
    record.author = m_options.author;
    const QImage fallback = m_host.defaultThumb ? m_host.defaultThumb() : QImage();
    // The large preview comes from the capture whenever there is one, whatever the thumbnail
    // options say.
    record.previewImg = jpegData(m_captureAvailable ? createPageThumb(m_capture, 450, 750, true) : fallback);
    // A fresh thumbnail needs both the wish for it and a capture. Otherwise the one from the
    // options is used, and the default picture if that is null. So with refreshThumb set and a
    // failed capture, an existing thumbnail is kept.
    const QImage thumb = m_options.refreshThumb && m_captureAvailable ? createPageThumb(m_capture, 220, 360, true)
                         : m_options.thumbnail.isNull()              ? fallback
                                                                     : m_options.thumbnail;
    record.thumb = jpegData(thumb);
    record.zundHTML = parts->zundHTML;
    // value() gives an empty text for a position that isn't there, so a shorter list leaves the
    // remaining classes empty.
    record.classes = parts->classTexts.value(0);
    record.classesTablet = parts->classTexts.value(1);
    record.classesMobile = parts->classTexts.value(2);
    record.classesMobileSmall = parts->classTexts.value(3);
    record.classesBG = parts->classesBG;
    record.swatchData = createPageTemplateSwatchArray(parts->swatchIDs, parts->swatchHexes, parts->swatchRGBAs,
                                                      m_host.projectSwatches ? m_host.projectSwatches()
                                                                             : QVariantList());
    record.googleFonts = getUsedGoogleFontsOnly(
        parts->fontFamilies, m_host.installedGoogleFonts ? m_host.installedGoogleFonts() : QStringList());
    if (m_host.codeWidgets) {
        const QList<archive::Value> widgets = m_host.codeWidgets();
        // The widgets are stored in the order in which the section names them. The first one with
        // a matching id is taken, and an id without a match is left out.
        for (const QString &id : parts->codeWidgetIDs)
            for (const archive::Value &widget : widgets)
                if (!id.isEmpty() && storedText(widget, QStringLiteral("id")) == id) {
                    record.htmlWidgets.push_back(widget);
                    break;
                }
    }
    record.isZundGroup = parts->isZundGroup;
    record.framework = m_host.framework ? m_host.framework() : QString();
    record.useTemplateColors = m_options.useTemplateColors;
    record.id = m_options.id;

    QString why;
    if (!writeSectionFile(staged + QStringLiteral("/data.znd"), sectionDictionary(record), &why)) {
        *error = tr("The Zund's file can't be written: %1").arg(why);
        return false;
    }
    storePageTemplateAssets(parts->assetPaths, staged);

    if (m_exportMode) {
        // An empty result means failure, with the reason in `why`.
        const QString package = compileExtension(QStringLiteral("zex"), staged, m_exportTarget, &why);
        if (package.isEmpty()) {
            *error = tr("The Zund couldn't be exported: %1").arg(why);
            return false;
        }
        *path = package;
        return true;
    }

    const QString root = m_host.userLibraryRoot;
    if (m_options.replacePath == kNewSection) {
        const QString target = getNextAvailableDirName(root + QLatin1Char('/') + m_options.name);
        // The name is tested once more right before the move, so a folder that has appeared there
        // in the meantime is not used as the target.
        if (QFileInfo::exists(target) || !QDir().rename(staged, target)) {
            *error = tr("The Zund can't be put into your library at %1.").arg(target);
            return false;
        }
        *path = target;
        return true;
    }
    // Replace: the old folder is moved aside, the new one takes its place,
    // and only then is the old one removed.
    const QString target = m_options.replacePath;
    // The old folder is parked in the working folder, so it is deleted along with that folder when
    // reset() drops m_staging.
    const QString aside = m_staging->path() + QStringLiteral("/replaced");
    // If the old section has vanished since it was chosen, there is nothing to move aside and the
    // new one simply takes its place.
    const bool hadOld = QFileInfo::exists(target);
    if (hadOld && !QDir().rename(target, aside)) {
        *error = tr("The Zund at %1 can't be replaced.").arg(target);
        return false;
    }
    if (!QDir().rename(staged, target)) {
        // Moves the old section back to its place, as the new one couldn't be put there.
        if (hadOld)
            QDir().rename(aside, target);
        *error = tr("The Zund at %1 can't be replaced.").arg(target);
        return false;
    }
    *path = target;
    return true;
}

// Ends a run that failed. The state is cleared before the host is told, so the saver is idle again
// by the time the message is shown or saveFinished is handled.
void SectionSaver::abandon(const QString &message)
{
    reset();
    if (m_host.showError)
        m_host.showError(QStringLiteral("Zunds"), message);
    Q_EMIT saveFinished(false, QString());
}

// Shared end of finished, failed and cancelled runs. Options, class list, export mode and export
// target keep their values until a later run sets them again.
void SectionSaver::reset()
{
    m_timeout.stop();
    m_stage = Stage::Idle;
    m_sheetOpen = false;
    // Destroying the QTemporaryDir deletes the working folder with all it still holds.
    m_staging.reset();
    m_capture = QImage();
    m_captureAvailable = false;
}

} // namespace zunds
