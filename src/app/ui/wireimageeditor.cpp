// The image editor window of the document window.
#include "app/ui/wireimageeditor.h"

#include "app/document/documentassets.h"
#include "app/document/zundsdocument.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "assets/assetdownload.h"
#include "assets/assetrecords.h"
#include "assets/editor/imageeditormodel.h"
#include "assets/editor/ui/imageeditor.h"
#include "controls/controltheme.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "platform/supportpaths.h"
#include "platform/workspace.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zunds {

namespace {

// The constructor sets this name and of() searches for it, so the two must agree;
// wireImageEditor() relies on that match to avoid making a second editor.
const char kObjectName[] = "imageEditorWindow";

QString editorFolder()
{
    return QDir(supportFolderPath()).filePath(QStringLiteral("imageEditor"));
}

// One clean file name from a web address: its last component, escapes undone.
QString downloadName(const QUrl &url)
{
    // url.path() leaves the query out, so a path "/a/cat.png" followed by "?w=200" gives
    // "cat.png". An address ending in a slash has nothing after its last slash and ends up with
    // the fallback name below.
    QString name = replaceASCIIChars(url.path().section(QLatin1Char('/'), -1));
    QString kept;
    // Separators are dropped after the escapes are undone, because undoing them can produce new
    // ones; "a\b.png" becomes "ab.png". The result must stay a single component, since it is
    // joined to a folder path.
    for (const QChar c : std::as_const(name))
        if (c.category() != QChar::Other_Control && c != QLatin1Char('/') && c != QLatin1Char('\\'))
            kept.append(c);
    // Leading dots go, so ".." shrinks to nothing and takes the fallback name instead of pointing
    // at the parent folder, and ".cat.png" does not become a hidden file.
    while (kept.startsWith(QLatin1Char('.')))
        kept.remove(0, 1);
    return kept.isEmpty() ? QStringLiteral("image.jpg") : kept.left(120);
}

} // namespace

// Builds only the model; the panel and editor wait for imageEditorController(). The host functions
// look the asset side up on each call instead of keeping a pointer, and cope with its absence:
// embedding then counts as off and a new asset is not added.
ImageEditorWindow::ImageEditorWindow(mainAppWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QLatin1String(kObjectName));
    mainAppWindow *w = &window;
    ImageEditorModel::Host host;
    host.embedAssetsByDefault = [w] {
        AssetWindows *assets = AssetWindows::of(*w);
        return assets && assets->assets().manager().embedAssetsByDefault();
    };
    host.projectAssetPaths = [w] { return assetPaths(w->projectTabs().live().state.projectAssetArray); };
    host.addNewAssetFromImageEditor = [w](const QString &path) {
        if (AssetWindows *assets = AssetWindows::of(*w))
            assets->assets().manager().AddNewAssetFromImageEditor(path);
    };
    host.showErrorAlert = [w](const QString &title, const QString &message) {
        w->document().showErrorAlert({{QStringLiteral("title"), title}, {QStringLiteral("message"), message}});
    };
    host.callBackAlert = [w](const QString &message, const QString &title, const QString &first,
                             const QString &second) { return w->document().callBackAlert(message, title, first, second); };
    // An empty string is the answer when no file panels are installed.
    host.selectSaveImgLocation = [](const QString &proposed) {
        FilePanels *panels = FilePanels::instance();
        if (!panels)
            return QString();
        FilePanelRequest request;
        request.title = QObject::tr("Save Image");
        request.message = QObject::tr("Select a location for your image.");
        request.proposedName = proposed;
        return panels->chooseSaveLocation(request);
    };
    host.privateTempRoot = editorFolder();
    m_model = std::make_unique<ImageEditorModel>(std::move(host));
}

// The pointer is null if the panel has already been destroyed, so it is deleted once at most.
// Deleting it in the body matters: members are destroyed afterwards, so m_model, which the editor
// was built on, is still there while the panel goes.
ImageEditorWindow::~ImageEditorWindow()
{
    if (m_panel)
        delete m_panel.data();
}

// Null until wireImageEditor() has run for this window.
ImageEditorWindow *ImageEditorWindow::of(mainAppWindow &window)
{
    return window.findChild<ImageEditorWindow *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

ImageEditorModel &ImageEditorWindow::model()
{
    return *m_model;
}

imageEditor &ImageEditorWindow::imageEditorController()
{
    // Panel and editor are made together, so openImageEditor() may use m_panel as soon as this
    // method has returned.
    if (!m_editor) {
        m_panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
        m_panel->setWindowTitle(tr("Image Editor"));
        m_panel->setFrameAutosaveName(QStringLiteral("imageEditor"));
        m_editor = new imageEditor(*m_model);
        m_panel->setContentWidget(m_editor);
        m_panel->resize(1000, 680);
        m_panel->installEventFilter(this);
        // The signal reports later changes only, so the first appearance is set by hand. The
        // editor is the connection's context, which ends the connection when the editor goes.
        m_editor->setDarkInterface(appDarkMode());
        connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, m_editor.data(),
                [this] { m_editor->setDarkInterface(appDarkMode()); });
    }
    return *m_editor;
}

// Tells the editor that its window is closing before the panel handles the event. The event is
// then passed on to the base class, which does not consume it, so the close goes ahead.
bool ImageEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Close && m_editor)
        m_editor->windowWillClose();
    return QObject::eventFilter(watched, event);
}

// The panel is shown before anything is loaded, so a download runs with the editor already
// visible. A local path that is no regular file leaves the current image in place.
void ImageEditorWindow::openImageEditor(const QString &path)
{
    imageEditorController();
    m_panel->show();
    m_panel->makeKeyAndOrderFront();
    if (!path.startsWith(QLatin1String("http"))) {
        if (QFileInfo(path).isFile())
            m_model->setTargetImage(path);
        return;
    }
    // A web image is fetched in the background into the editor's own folder.
    const QUrl url(path);
    DownloadLimits limits;
    // The limit is 60 × 1024 × 1024 = 62,914,560 bytes, calculated in 64 bits.
    limits.maxBytes = 60ll * 1024 * 1024;
    downloadAssetData(url, limits, this, [this, url](DownloadResult result) {
        QString target;
        if (result.data && QDir().mkpath(editorFolder())) {
            QFile::setPermissions(editorFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // Each download gets a folder of its own, so two images with the same name don't
            // overwrite each other. Automatic removal is off because the file must outlive this
            // local object.
            QTemporaryDir folder(QDir(editorFolder()).filePath(QStringLiteral("download-XXXXXX")));
            folder.setAutoRemove(false);
            if (folder.isValid())
                target = QDir(folder.path()).filePath(downloadName(url));
        }
        if (!target.isEmpty()) {
            // QSaveFile puts the file at the target only on commit, so a short or failed write
            // leaves no partial image there. Clearing the target sends the failure to the shared
            // message below.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(*result.data) != result.data->size() || !file.commit())
                target.clear();
        }
        if (target.isEmpty()) {
            m_window.document().errorAlert(tr("Sorry, there was a problem downloading the image to edit."));
            return;
        }
        m_model->setTargetImage(target);
    });
}

// A second call for the same window does nothing. The asset windows must already exist, or edit
// requests are not connected to this editor.
void wireImageEditor(mainAppWindow &window)
{
    if (ImageEditorWindow::of(window))
        return;
    auto *editor = new ImageEditorWindow(window);
    if (AssetWindows *assets = AssetWindows::of(window))
        assets->assets().assets().host().openImageEditor = [editor](const QString &path) { editor->openImageEditor(path); };
}

} // namespace zunds
