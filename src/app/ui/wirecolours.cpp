/*
 * Makes the ColourDocument of a document window and joins it to its surroundings through
 * callbacks. Work reaches it from canvas messages, the document's signals, the Purge host and the
 * menu handlers; it acts back on the document through the Host functions filled in here. The file
 * choosers live in a table keyed by window, and the menu handlers read them at the moment of use,
 * so a chooser replaced later takes effect. wireColours has to run first: until then the lookups
 * find no colours and only empty choosers.
 */
#include "app/ui/wirecolours.h"

#include "app/document/projectfiles.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "colours/colourdocument.h"
#include "colours/colourhooksimpl.h"
#include "colours/ui/colorpicker.h"

#include <QFileDialog>
#include <QHash>
#include <QPointer>

namespace zunds {

namespace {

// One entry per window, keyed by address. An entry has to go when its window does, or a later
// window at the same address would start with the old choosers.
QHash<const mainAppWindow *, ColourFileChoosers> &choosers()
{
    static QHash<const mainAppWindow *, ColourFileChoosers> table;
    return table;
}

} // namespace

// Searches the document's direct children by object name, so it depends on both the parent and the
// name that wireColours gives the object.
ColourDocument *documentColours(mainAppWindow &window)
{
    return window.document().findChild<ColourDocument *>(QStringLiteral("documentColours"),
                                                          Qt::FindDirectChildrenOnly);
}

ColourFileChoosers &colourFileChoosers(mainAppWindow &window)
{
    // An unknown window gets a new entry with empty functions, and calling an empty std::function
    // throws. A later insertion can move the table's entries, so use the reference at once and do
    // not keep it.
    return choosers()[&window];
}

void wireColours(mainAppWindow &window, MainMenuHandlers &handlers, ProjectPurge::Host &purgeHost)
{
    // The callbacks below hold these as plain pointers without a null check, so they may run only
    // while the window and its document exist.
    ZundsDocument *document = &window.document();
    mainAppWindow *w = &window;

    ColourDocument::Host host;
    host.activeProjectID = [document] { return document->activeOpenProjectID(); };
    host.projectState = [w](const QString &projectID) { return w->projectTabs().projectState(projectID); };
    host.executeJS = [document](const QString &script) { document->executeJS(script); };
    host.setProjectStateUnsaved = [document](const QString &projectID) { document->setProjectStateUnsaved(projectID); };
    // The change is logged only for a project that has a cached snapshot; for others the call does
    // nothing.
    host.logCachedProjectBackgroundChange = [w](const QString &projectID, const QString &change) {
        OpenProjectCache &cache = w->projectTabs().cache();
        if (ProjectSnapshot *snapshot = cache.getCachedProjectWithID(projectID))
            cache.logCachedProjectBackgroundChange(*snapshot, change);
    };
    host.callBackAlert = [document](const QString &message, const QString &title, const QString &first,
                                    const QString &second) {
        return document->callBackAlert(message, title, first, second);
    };
    // The title comes first here, while callBackAlert above takes the message first. All of them
    // are strings, so a swap would compile unnoticed.
    host.alert = [document](const QString &title, const QString &message) {
        document->showErrorAlert({{QStringLiteral("title"), title}, {QStringLiteral("message"), message}});
    };
    host.activePageIsCodePage = [document] { return document->dispatcher().activePageIsCodePage(); };
    host.projectFileName = [document](const QString &projectID) {
        return ProjectFiles::of(*document).projectName(projectID);
    };
    host.playSound = [document](const QString &name) { document->playSound(name); };
    host.triggerHapticFeedback = [document] { document->triggerHapticFeedback(); };
    auto *colours = new ColourDocument(std::move(host), document);
    // documentColours looks for exactly this name; change both together.
    colours->setObjectName(QStringLiteral("documentColours"));
    // Every colour well's picker shows and edits this document's swatches.
    colorPicker::setColourDocument(colours);

    // Captures nothing, so copies of it can be kept by the hooks and handlers beyond the life of
    // this window.
    auto showColourManager = [] { ToolWindowOpeners::instance().openToolWindow(toolwindow::colorManager); };
    NeighbourHook<ColourHooks>::install(std::make_shared<ColourHooksImpl>(colours, showColourManager));

    ScriptMessageDispatcher &d = document->dispatcher();
    d.setOperation(QStringLiteral("activateColorManager"),
                   [showColourManager](const QVariant &, const MessageTarget &) { showColourManager(); });
    d.setOperation(QStringLiteral("processRemoveAllUnUsedGlobalColours"),
                   [colours](const QVariant &ids, const MessageTarget &) {
                       // A body that cannot be read as strings becomes an empty list, while a
                       // single string becomes a list of one.
                       colours->processRemoveAllUnUsedGlobalColours(ids.toStringList());
                   });
    // The canvas's plain alerts ("All Global Swatches are currently in use.").
    if (!d.hasOperation(QStringLiteral("alertHandler")))
        d.setOperation(QStringLiteral("alertHandler"), [document](const QVariant &message, const MessageTarget &) {
            document->showErrorAlert(
                {{QStringLiteral("title"), QStringLiteral("Zunds")}, {QStringLiteral("message"), message.toString()}});
        });

    // The first push of a project follows its content into the canvas; a
    // project shown again after a tab switch regenerates its CSS.
    QObject::connect(document, &ZundsDocument::projectContentShown, colours,
                     [colours](const QString &projectID) { colours->projectShown(projectID, true); });
    QObject::connect(document, &ZundsDocument::activeProjectChanged, colours,
                     [colours, document](const QString &projectID) {
                         // The selected swatch belonged to the project shown before, so it is
                         // cleared before anything is regenerated for the new one.
                         colours->setActiveSwatch(QString());
                         const ZundsDocument::OpenProject *project = document->project(projectID);
                         // The lookup can give null, and a project whose content is not in the
                         // canvas yet is passed over: projectContentShown makes its first push.
                         if (project && project->contentShown)
                             colours->generateGlobalSwatchCSSVars(false);
                         // Sent in either case, even with no project found, so that listeners do
                         // not go on showing the former project's swatches.
                         Q_EMIT colours->swatchesChanged();
                     });

    purgeHost.globalSwatchesPurged = [colours] { colours->globalSwatchesPurged(); };

    // The reference stays good for the three assignments because nothing is inserted into the
    // table in between.
    ColourFileChoosers &fileChoosers = colourFileChoosers(window);
    fileChoosers.chooseColourPalettes = [w] {
        return QFileDialog::getOpenFileNames(w, QObject::tr("Select Colour Palette"), QString(),
                                             QObject::tr("Colour palettes (*.clr *.CLR)"));
    };
    fileChoosers.chooseImagesForPalette = [w] {
        return QFileDialog::getOpenFileNames(w, QObject::tr("Select Image to Generate Colour Palette From"), QString(),
                                             QObject::tr("Images (*.jpg *.jpeg *.png *.webp)"));
    };
    // An empty optional means that no place was chosen; the export item then ends without a
    // message.
    fileChoosers.chooseExportLocation = [w](const QString &name) {
        return w->selectSaveLocation({{QStringLiteral("fileTypes"), QStringList{QStringLiteral("clr")}},
                                      {QStringLiteral("title"), QStringLiteral("Save Colour Palette")},
                                      {QStringLiteral("message"),
                                       QStringLiteral("Select a location for your colour palette project file.")},
                                      {QStringLiteral("fileName"), name}});
    };
    // The signal comes from the QObject destructor, when the mainAppWindow part is already gone.
    // The pointer therefore serves only as a key and must not be followed.
    QObject::connect(&window, &QObject::destroyed, [key = w] { choosers().remove(key); });

    // Condition shared by the four items below: false while the active project ID is empty.
    auto hasProject = [document] { return !document->activeOpenProjectID().isEmpty(); };
    handlers.set(
        "importPalettes",
        [w, colours, showColourManager] {
            const QStringList paths = colourFileChoosers(*w).chooseColourPalettes();
            if (paths.isEmpty())
                return;
            // Errors are gathered over the whole batch, so one bad file does not hide the others'
            // result. If two of three palettes come in, the count is above 0 and the manager
            // opens, then the third one's error is reported.
            QStringList errors;
            if (colours->processImportMultipleColorPalettes(paths, &errors) > 0)
                showColourManager();
            // Runs whatever the count was, also with an empty list.
            colours->reportErrors(errors);
        },
        hasProject);
    // One colour set per chosen picture, named after its file.
    handlers.set(
        "generatePaletteFromImages",
        [w] {
            // A cancelled dialog gives an empty list, so the loop does nothing.
            for (const QString &path : colourFileChoosers(*w).chooseImagesForPalette())
                colourHooks().generateColourSetFromImage(path);
        },
        hasProject);
    handlers.set(
        "exportGlobalSwatches",
        [w, colours] {
            const auto path = colourFileChoosers(*w).chooseExportLocation(colours->exportPaletteName());
            if (!path)
                return;
            // Filled by the export when it fails, then placed in the message as %1.
            QString error;
            if (!colours->exportGlobalSwatches(*path, &error))
                colours->reportErrors({QObject::tr("The colour palette could not be written: %1").arg(error)});
        },
        hasProject);
    handlers.set(
        "deleteUnusedGlobalColours", [colours] { colours->deleteAllUnusedColors(); }, hasProject);
}

} // namespace zunds
