/*
 * Supplies the media panels with project data and video preview addresses, and turns image, video
 * and carousel choices into scripts for the canvas page. wireMediaPanels fills the shared media
 * environment with callbacks that read the project when asked, then registers bus observers, a
 * dispatcher operation and the context menu's media actions. previewURLFor and the local file root
 * work as a pair: the first records the folder of the video it accepts, the second reads that
 * folder.
 */
#include "app/ui/wiremedia.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "inspector/editorcall.h"
#include "inspector/inspectorlog.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/layoutpanels.h"
#include "inspector/ui/sidebar.h"
#include "model/filewatcher/filewatcher.h"
#include "model/text/escaping.h"
#include "platform/languagemodel.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace zunds {

namespace {

const QString kPreviewRoot = QStringLiteral("previewvideo");

// The folder the video preview may read: the folder of the project video it
// shows now, nothing before.
QString &previewFolder()
{
    // One folder for the whole process: previewURLFor writes it and the root's callback reads it.
    static QString folder;
    return folder;
}

// Entries without a name are skipped: maps with the names "a", "" and "b" give "a" and "b". A
// value that is no list gives an empty result.
QStringList namesOf(const archive::Value &list)
{
    QStringList names;
    for (const QVariant &entry : list.toVariant().toList()) {
        const QString name = entry.toMap().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// A project video as the preview's address: only files the project lists
// as assets, with a video extension, are served.
QString previewURLFor(const QString &rawPath)
{
    // Cuts the timestamp before converting characters: "clip.mp4?timestamp=5" becomes "clip.mp4".
    // Otherwise the suffix test below would see "mp4?timestamp=5" and refuse the file.
    const QString path = replaceASCIIChars(rawPath.section(QStringLiteral("?timestamp="), 0, 0));
    static const QStringList kinds = {QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("m4v"),
                                      QStringLiteral("mov")};
    if (!kinds.contains(QFileInfo(path).suffix().toLower()))
        return QString();
    const QStringList assets = assetHooks().projectAssetPaths();
    bool listed = false;
    // An asset matches either by the path exactly as given or after the same character conversion,
    // since the list may hold either form.
    for (const QString &asset : assets)
        listed = listed || asset == rawPath || replaceASCIIChars(asset) == path;
    // The listing is tested on the project's path, but the file's existence and folder on the path
    // returned here, which may be a temporary copy.
    const QString file = assetHooks().checkIfPathHasATempPath(path);
    const QFileInfo info(file);
    if (!listed || !info.isFile())
        return QString();
    // Set only after the checks have passed. For /p/videos/clip.mp4 the root becomes /p/videos and
    // the address carries just clip.mp4. A later preview from another folder moves the root away
    // from this one.
    previewFolder() = info.canonicalPath();
    return LocalFileRoots::fileURL(kPreviewRoot, info.fileName()).toString();
}

void wireMediaMenuActions(ZundsDocument &document)
{
    ContextMenuActions *menu = canvasActions(document).menuActions;
    if (!menu)
        return;
    QPointer<ZundsDocument> doc(&document);
    auto send = [doc](const EditorCall &call) {
        if (doc && call.isValid())
            doc->executeJS(call.script());
    };
    // 1 is also among the targets that selectImageMultiRes accepts.
    menu->set(QStringLiteral("changeImage"),
              [send](const ContextMenuItem &) { send(EditorCall(QStringLiteral("chooseImageForTarget")).integer(1)); });
    menu->set(QStringLiteral("setStockImageType"), [send, doc](const ContextMenuItem &item) {
        // The name for the tag is put into the path: a name "x" gives "img/x.png". The project is
        // then marked unsaved.
        send(EditorCall(QStringLiteral("setStockImage")).text(QStringLiteral("img/%1.png").arg(stockImageName(item.tag))));
        if (doc)
            doc->setProjectStateUnsaved();
    });
    menu->set(QStringLiteral("changeCarouselSlide"), [send](const ContextMenuItem &item) {
        const QString direction = item.representedObject.toString();
        // Only the two known directions reach the page; other values are ignored.
        if (direction == QLatin1String("prev") || direction == QLatin1String("next"))
            send(EditorCall(QStringLiteral("changeCarouselSlide")).text(direction));
    });
    menu->set(QStringLiteral("changeVideo"),
              [send](const ContextMenuItem &) { send(EditorCall(QStringLiteral("chooseVideo"))); });
    // An outside image editor, by its desktop entry, started with an argument
    // list; the file is watched either way, so its edits come back.
    menu->set(QStringLiteral("editImage"), [doc](const ContextMenuItem &item) {
        if (!doc)
            return;
        // One cleaned path serves both the editor and the watcher, so the file watched is the file
        // opened.
        const QString path = removeTimeStampFromAssetPath(replaceASCIIChars(canvasViewState().contextImagePath));
        const auto command = editImageCommand(item.representedObject.toString(), path,
                                              QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
        // The first entry is the program and the rest its arguments. A missing or empty command is
        // logged, and the code goes on to the watcher.
        if (command && !command->isEmpty())
            QProcess::startDetached(command->first(), command->mid(1));
        else
            qCInfo(lcInspector) << "No image editor for" << item.representedObject.toString();
        if (FileWatcher *watcher = ProjectFiles::of(*doc).fileWatcher())
            watcher->watchFileAtURL(path);
    });
}

} // namespace

void wireMediaPanels(mainAppWindow &window, sidebar &bar)
{
    Q_UNUSED(bar)
    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    // The environment isn't tied to a window, so each call replaces the callbacks of the one
    // before. They hold the document and tabs by reference, which must outlive their use.
    MediaEnvironment &env = mediaEnvironment();
    env.project = [&document, &tabs] {
        MediaProjectValues values;
        values.resourceRoot = resourceRootPath();
        values.aiFeaturesAvailable = onDeviceAIAvailable();
        const QString id = document.activeOpenProjectID();
        const ProjectState *state = id.isEmpty() ? nullptr : tabs.projectState(id);
        // With no project open, the resource root and the AI flag are still filled in and the rest
        // keeps its defaults.
        if (!state)
            return values;
        values.protectAllImages = state->protectAllImages;
        const QVariant lazy = state->exportSettings.toVariant().toMap().value(QStringLiteral("lazyLoad"));
        // The setting may be stored as a boolean or as text. Qt's toBool takes "false", "0" and
        // empty text as false and other text as true.
        values.lazyLoad = lazy.toBool() || lazy.toString() == QLatin1String("true");
        values.projectLogo = state->projectLogo;
        values.customFieldNames = namesOf(state->wpCustomFieldDataArray);
        values.customizerNames = namesOf(state->wpCustomizerDataArray);
        return values;
    };
    env.assetPaths = [] { return assetHooks().projectAssetPaths(); };
    env.tempPath = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
    env.previewURL = previewURLFor;
    env.errorAlert = [&document](const QString &message) { document.errorAlert(message); };
    // The folder is handed over as a callback, not a value, because it is still empty now and
    // changes with each accepted video.
    LocalFileRoots::instance().setRoot(kPreviewRoot, [] { return previewFolder(); });
    // The section background video plays through the same checked root.
    layoutEnvironment().videoPreviewURL = previewURLFor;

    QPointer<ZundsDocument> doc(&document);
    auto send = [doc](const EditorCall &call) {
        if (doc && call.isValid())
            doc->executeJS(call.script());
    };
    NotificationBus &bus = NotificationBus::instance();
    // The document is the observer's owner. The code may come as a number or text, since both are
    // compared as text: 12 and "12" send 12, while "2" sends nothing.
    bus.addObserver(QStringLiteral("selectImageMultiRes"), &document, [send](const QVariant &code) {
        const QString slot = code.toString();
        if (slot == QLatin1String("1") || slot == QLatin1String("12") || slot == QLatin1String("13"))
            send(EditorCall(QStringLiteral("chooseImageForTarget")).integer(slot.toInt()));
    });
    bus.addObserver(QStringLiteral("selectCarouselImage"), &document, [send](const QVariant &) {
        // The slide index is read when the notification arrives, so it is the slide active then.
        send(EditorCall(QStringLiteral("chooseSlideImage")).integer(mediaEnvironment().activeSlideIndex));
    });
    bus.addObserver(QStringLiteral("vidPosterThumb"), &document,
                    [send](const QVariant &) { send(EditorCall(QStringLiteral("chooseVideo"))); });
    bus.addObserver(QStringLiteral("selectLogoImage"), &document,
                    [send](const QVariant &) { send(EditorCall(QStringLiteral("chooseLogoImage"))); });
    QPointer<mainAppWindow> win(&window);
    document.dispatcher().setOperation(QStringLiteral("showMultiAssetFeskSelectPopup"), [win, doc](const QVariant &,
                                                                                                const MessageTarget &) {
        if (!win || !doc)
            return;
        // Falls back to the window itself when it has no central widget.
        QWidget *host = win->centralWidget() ? win->centralWidget() : win.data();
        // Removes a choice still open, so that popups don't pile up. deleteLater waits for the
        // event loop, so a popup still handling its own signal isn't destroyed under it.
        for (auto *open : host->findChildren<multiAssetFeskSelectView *>(QString(), Qt::FindDirectChildrenOnly))
            open->deleteLater();
        auto *choice = new multiAssetFeskSelectView(host);
        // The document is the connection's context, so the connection ends with it and doc is
        // valid whenever the lambda runs.
        QObject::connect(choice, &multiAssetFeskSelectView::sendScript, doc.data(),
                         [doc](const QString &script) { doc->executeJS(script); });
        // Centred in the host: 800 by 600 with a popup of 300 by 200 gives 250,200.
        choice->move((host->width() - choice->width()) / 2, (host->height() - choice->height()) / 2);
        // A child added to a window already visible stays hidden until shown; raise then puts it
        // above its siblings.
        choice->show();
        choice->raise();
    });
    wireMediaMenuActions(document);
}

} // namespace zunds
