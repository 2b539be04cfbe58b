// Preview mode on the real window, engine and export: a site with a home
// page, "About Us" and a contact form shows on four devices of different
// widths served from 127.0.0.1 only; the form posts to its PHP handler; a
// taken port gives another; paths that climb out answer 404; one device's
// scrolling moves the rest; closing the window frees the port and the
// folder. Thumbnails follow an edit and a save, and an older project's
// missing ones appear.
#include "../../canvas/ui/canvastestsupport.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wireexport.h"
#include "canvas/undo/canvasundo.h"
#include "canvas/preview-overlays/ui/focusmoderesizehandle.h"
#include "canvas/preview-overlays/ui/editoverlayview.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirepreview.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "app/ui/wirethumbs.h"
#include "controls/ui/appstyle.h"
#include "classes/ui/breakpointselector.h"
#include "app/help/ui/workingsheet.h"
#include "canvas/scriptmessagedispatcher.h"
#include "cms/cmshooks.h"
#include "preview/previewhooks.h"
#include "pages/pagehooks.h"
#include "model/pageobj.h"
#include "model/text/jsliteral.h"
#include "model/project/projectload.h"
#include "platform/docktile.h"
#include "platform/preferences.h"
#include "platform/workspace.h"
#include "preview/workspace/ui/previewcanvas.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"
#include "previewsite.h"
#include "interactions/interactioncatalogue.h"

#include <QEventLoop>
#include <QFile>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include "support/rawhttp.h"

#include "support/recordingworkspace.h"
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QVariant runInDevice(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    waitUntil([&] { return done; }, 10000);
    return result;
}

QByteArray previewRequest(quint16 port, const QByteArray &request)
{
    return zunds::test::rawLoopbackRequest(port, request);
}

int previewStatus(const QByteArray &answer)
{
    return answer.mid(9, 3).toInt();
}

// Whether `address` is a page of this preview's server on the loopback
// address that answers 200 (empty) or what is wrong with it.
std::string servedPageProblem(const QUrl &address, const PreviewController &preview)
{
    if (address.scheme() != QLatin1String("http") || address.host() != QLatin1String("127.0.0.1")
        || address.port() != preview.serverPort())
        return "not the preview server: " + address.toString().toStdString();
    const int status = previewStatus(previewRequest(quint16(address.port()),
                                                    "GET " + address.path(QUrl::FullyEncoded).toUtf8()
                                                        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    return status == 200 ? std::string() : "status " + std::to_string(status);
}

// Home (tall, so it scrolls) and "About Us" with a contact form.
QString writePreviewProject(const QTemporaryDir &dir, const QString &file, bool withThumbs = true)
{
    ProjectState state;
    state.projectID = QStringLiteral("PREVIEW1");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.pageData = {makePreviewPage(QStringLiteral("1"), QStringLiteral("Home")),
                      makePreviewPage(QStringLiteral("2"), QStringLiteral("About Us"))};
    if (!withThumbs)
        for (const pageObjPtr &page : state.pageData)
            page->setThumbData({});
    state.zundData =
        QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
                       "<h1 id=\"welcome\">Welcome home</h1><div style=\"height:3000px\">tall</div></div></section></div>"
                       "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><section class=\"zund\"><div class=\"container\">"
                       "<h1>About Us</h1><form id=\"contact\" data-send-to=\"owner@example.org\">"
                       "<input name=\"name\"><input type=\"email\" name=\"email\"><button type=\"submit\">Send</button>"
                       "</form></div></section></div>");
    return writeInspectorProject(dir, file, state);
}

QAction *previewCommand(const char *command)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return nullptr;
    menu->validateMenuItems();
    return menu->actionForCommand(QString::fromLatin1(command));
}

// Ctrl+S in the window, then the first page's picture as the saved file
// holds it (empty when the save or the read failed).
QByteArray savedFirstThumb(mainAppWindow &window, const QString &path)
{
    QSignalSpy saved(&ProjectFiles::of(window.document()), &ProjectFiles::saveFinished);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    if (!waitUntil([&] { return !saved.isEmpty(); }, 30000) || !saved.first().at(1).toBool())
        return {};
    ProjectState reread;
    ProjectReadOptions options;
    QString error;
    if (!loadProjectFile(path, reread, options, &error) || reread.pageData.isEmpty())
        return {};
    return reread.pageData.first()->thumbData();
}

} // namespace

TEST(PreviewRoad, fourDevicesFromLoopbackAFormHandlerATakenPortAndSyncedScrolling)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    Preferences prefs;
    prefs.setText(QStringLiteral("previewPortNumber"), QString::number(taken.serverPort()));
    prefs.setNumber(QStringLiteral("preview_sync_scroll"), 1);
    prefs.sync();

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QString folder;
    quint16 port = 0;
    {
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "site.zund")), nullptr);
        PreviewController *preview = PreviewController::of(window);
        ASSERT_NE(preview, nullptr);
        // A canvas edit waits in the page's history while the preview shows.
        WebCanvasView &canvas = *window.WKwebCanvas();
        auto noted = [&] {
            return evaluateNow(canvas, QStringLiteral("document.getElementById('welcome').hasAttribute('data-note')")).toBool();
        };
        evaluateNow(canvas, QStringLiteral("document.getElementById('welcome').setAttribute('data-note', '1'); AEOM('Note'); ''"));
        const UndoHistory *pageHistory = canvasActions(window.document()).undo->windowWillReturnUndoManager();
        ASSERT_TRUE(pageHistory && waitUntil([&] { return pageHistory->canUndo(); }));
        QSignalSpy loaded(preview, &PreviewController::previewLoaded);
        QAction *toggle = previewCommand(menucommand::togglePreviewMode);
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->isEnabled());
        toggle->trigger();
        ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }, 120000));
        EXPECT_TRUE(loaded.first().first().toBool());
        EXPECT_TRUE(preview->previewModeActive());
        ASSERT_NE(preview->workspace(), nullptr);
        EXPECT_TRUE(preview->workspace()->isVisible());
        EXPECT_FALSE(window.canvasContainer()->isVisible());

        port = preview->serverPort();
        EXPECT_NE(port, taken.serverPort());
        folder = preview->previewFolder();
        EXPECT_TRUE(QFileInfo::exists(folder + "/index.html"));

        // Four devices, four widths, all from the loopback server.
        const QList<previewCanvasWV *> devices = preview->workspace()->webViewArray();
        ASSERT_EQ(devices.size(), 4);
        QSet<int> widths;
        for (previewCanvasWV *device : devices) {
            EXPECT_EQ(device->url().host(), "127.0.0.1") << device->url().toString().toStdString();
            EXPECT_EQ(device->url().port(), port);
            widths.insert(runInDevice(device, "window.innerWidth").toInt());
            EXPECT_EQ(runInDevice(device, "document.getElementById('welcome').textContent").toString(), "Welcome home");
        }
        EXPECT_EQ(widths.size(), 4);

        // The contact form's handler runs (it answers, it is not sent as text).
        const QByteArray posted = previewRequest(
            port, "POST /includes/contact.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 28\r\n\r\n"
                  "name=Ada&email=a%40b.example");
        const QByteArray body = posted.mid(posted.indexOf("\r\n\r\n") + 4);
        EXPECT_TRUE(body == "success" || body == "failed")
            << posted.toStdString() << " files: " << QDir(folder).entryList().join(' ').toStdString() << " / "
            << QDir(folder + "/includes").entryList().join(' ').toStdString();
        for (const char *target : {"/../site.zund", "/%2e%2e/", "/..%2fsite.zund", "/includes/..%2f..%2fsite.zund"})
            EXPECT_EQ(previewStatus(previewRequest(port, QByteArray("GET ") + target
                                                             + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")),
                      404)
                << target;

        // One device scrolls, the others follow.
        runInDevice(devices.at(0), "window.scrollTo(0, 800); 1");
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(waitUntil([&] { return runInDevice(devices.at(i), "window.scrollY").toDouble() > 0; }, 15000))
                << i;

        // Undo in preview mode leaves the canvas alone: its history is not the page's.
        EXPECT_NE(canvasActions(window.document()).undo->windowWillReturnUndoManager(), pageHistory);
        if (QAction *undo = previewCommand(menucommand::undo); undo && undo->isEnabled())
            undo->trigger();
        EXPECT_TRUE(noted());

        // Leaving shows the canvas again, and Edit ▸ Undo undoes the edit.
        previewCommand(menucommand::togglePreviewMode)->trigger();
        EXPECT_FALSE(preview->previewModeActive());
        EXPECT_TRUE(window.canvasContainer()->isVisible());
        CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
        QApplication::setActiveWindow(&window);
        canvas.setFocus();
        ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
        QAction *undo = previewCommand(menucommand::undo);
        ASSERT_TRUE(undo && undo->isEnabled());
        undo->trigger();
        EXPECT_TRUE(waitUntil([&] { return !noted(); }));

        // Back in the preview, the page menu lists each page by its menu
        // title; choosing one shows it in every device and on the canvas
        // once the preview is left.
        QSignalSpy again(preview, &PreviewController::previewLoaded);
        toggle->trigger();
        ASSERT_TRUE(waitUntil([&] { return !again.isEmpty(); }, 120000));
        auto *pagesButton = preview->workspace()->findChild<QPushButton *>(QStringLiteral("previewPageMenuButton"));
        ASSERT_NE(pagesButton, nullptr);
        QSignalSpy reloaded(preview, &PreviewController::previewLoaded);
        ASSERT_TRUE(clickMenuItemOf(pagesButton, QStringLiteral("About Us - About Us.html")));
        ASSERT_TRUE(waitUntil([&] { return !reloaded.isEmpty(); }, 60000));
        EXPECT_EQ(pageHooks().activePageID(), QStringLiteral("2"));
        for (previewCanvasWV *device : preview->workspace()->webViewArray())
            EXPECT_EQ(runInDevice(device, "document.querySelector('h1').textContent").toString(), "About Us");
        previewCommand(menucommand::togglePreviewMode)->trigger();
        EXPECT_FALSE(preview->previewModeActive());
        EXPECT_EQ(pageHooks().activePageID(), QStringLiteral("2"));
    }
    // The window is gone: so are its server and its folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(previewRequest(port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").isEmpty());
}

TEST(PreviewRoad, aWindowClosedInPreviewModeLeavesTheNextOneOutOfIt)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    const QString project = writePreviewProject(dir, "site.zund");
    {
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, project), nullptr);
        QAction *toggle = previewCommand(menucommand::togglePreviewMode);
        ASSERT_TRUE(toggle && toggle->isEnabled());
        toggle->trigger();
        ASSERT_TRUE(PreviewController::of(window)->previewModeActive());
    }
    // The next window shows its canvas, and its tool windows open.
    mainAppWindow next;
    ASSERT_NE(openInspectorWindow(next, prompter, project), nullptr);
    EXPECT_FALSE(PreviewController::of(next)->previewModeActive());
    EXPECT_TRUE(next.canvasContainer()->isVisible());
    QAction *colours = previewCommand("openColourManager");
    ASSERT_TRUE(colours && colours->isEnabled());
    colours->trigger();
    EXPECT_TRUE(waitUntil([&] { return ToolWindowOpeners::instance().isToolWindowVisible(toolwindow::colorManager); },
                          10000));
}

TEST(PreviewRoad, anEditAndCtrlSMakeANewThumbnailAndAnOlderProjectGetsItsMissingOnes)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    const QString path = writePreviewProject(dir, "thumbs.zund", false);
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);

    // An older project's pages without pictures get them, one after another.
    evaluateNow(*window.WKwebCanvas(), "window.webkit.messageHandlers.oldProjPageThumbs.postMessage(null); 1");
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(state->pageData.begin(), state->pageData.end(),
                           [](const pageObjPtr &p) { return !p->thumbData().isEmpty(); });
    }, 30000));
    const QByteArray before = state->pageData.first()->thumbData();
    EXPECT_EQ(QImage::fromData(before).size(), QSize(360, 220));

    // An edit the canvas shows, then Ctrl+S: the saved file holds a new
    // picture of the page.
    const QImage shownBefore = window.WKwebCanvas()->grab().toImage();
    evaluateNow(*window.WKwebCanvas(),
                "document.getElementById('welcome').style.background = 'rgb(200, 0, 0)';"
                "document.getElementById('welcome').style.height = '300px'; Zunds.changed(); 1");
    window.document().setProjectStateUnsaved();
    // The canvas shows the red heading before the user saves.
    const auto showsRed = [](const QImage &shown) {
        const QImage image = shown.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 30 && c.blue() < 30)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(showsRed(shownBefore));
    ASSERT_TRUE(waitUntil([&] { return showsRed(window.WKwebCanvas()->grab().toImage()); }, 30000));
    // A class change the canvas reports pictures the shown page again, with
    // no save, while the page navigator shows the pictures.
    QAction *navigator = previewCommand(menucommand::togglePageNavigator);
    ASSERT_TRUE(navigator && navigator->isEnabled());
    navigator->trigger();
    evaluateNow(*window.WKwebCanvas(), "window.webkit.messageHandlers.refreshClassData.postMessage(null); 1");
    ASSERT_TRUE(waitUntil([&] { return showsRed(QImage::fromData(state->pageData.first()->thumbData())); }, 30000));
    window.document().setProjectStateUnsaved();
    const QByteArray after = savedFirstThumb(window, path);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_NE(after, before);
    EXPECT_EQ(QImage::fromData(after).size(), QSize(360, 220));
    EXPECT_TRUE(showsRed(QImage::fromData(after)));
    // zund-dump reads the same picture out of the file.
    const QString dump = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump");
    if (QFile::exists(dump)) {
        QProcess p;
        p.start(dump, {path});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_TRUE(p.readAllStandardOutput().contains("thumbData"));
    }
}

// Every page pictured again (what the quick start asks for after it changed
// the site's look) under a working notice that goes when the last page is
// done; and a save pictures the shown page when only its look was marked
// out of date, with no unsaved change since its last picture.
TEST(PreviewRoad, allThumbnailsUnderANoticeAndASaveAfterALookChange)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    const QString path = writePreviewProject(dir, "all.zund");
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    PreviewThumbnails *thumbs = preview->thumbnails();
    ASSERT_NE(thumbs, nullptr);
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !thumbs->busy(); }, 30000));
    const QByteArray old("old");
    for (const pageObjPtr &page : state->pageData)
        page->setThumbData(old);
    thumbs->setThumbsDirty(true);

    previewHooks().refreshAllThumbs();
    EXPECT_EQ(thumbs->workingNotice(), nullptr) << "half a second later";
    ASSERT_TRUE(waitUntil([&] { return thumbs->workingNotice() != nullptr; }, 5000));
    auto *notice = qobject_cast<workingUIViewController *>(thumbs->workingNotice());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->infoLabel()->text(), QStringLiteral("Project thumbnails are being updated, please wait."));
    ASSERT_TRUE(waitUntil([&] {
        return thumbs->workingNotice() == nullptr
            && std::none_of(state->pageData.begin(), state->pageData.end(),
                            [&old](const pageObjPtr &p) { return p->thumbData() == old; });
    }, 60000));
    EXPECT_EQ(QImage::fromData(state->pageData.at(1)->thumbData()).size(), QSize(360, 220));
    EXPECT_TRUE(waitUntil([&] { return pageHooks().activePageID() == QLatin1String("1"); }, 10000))
        << "the page shown before";

    // Only the look marked out of date, then Ctrl+S.
    window.document().setProjectStateUnsaved();
    thumbs->setThumbsDirty(false);
    state->pageData.first()->setThumbData(old);
    window.document().dispatcher().state().pageThumbNeedsRefresh = true;
    const QByteArray saved = savedFirstThumb(window, path);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_NE(saved, old);
    EXPECT_FALSE(window.document().dispatcher().state().pageThumbNeedsRefresh);
}

// Preview in the default browser (what `Zunds --preview-in-browser` asks
// of the running copy): the desktop opens the shown page from the preview
// server, or with "File Preview" the exported page file itself.
TEST(PreviewRoad, theDefaultBrowserGetsTheServedPageOrWithFilePreviewTheFile)
{
    test::RecordingWorkspace desktop;
    Preferences prefs;
    prefs.setBool(QStringLiteral("previewType"), false);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "browser.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    QSignalSpy opened(preview, &PreviewController::browserPreviewOpened);

    preview->previewInBrowserExternalTrigger();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, 120000));
    ASSERT_EQ(desktop->addresses.size(), 1);
    EXPECT_EQ(servedPageProblem(QUrl(desktop->addresses.first()), *preview), "");
    EXPECT_TRUE(desktop->files.isEmpty());

    prefs.setBool(QStringLiteral("previewType"), true);
    preview->previewInBrowserExternalTrigger();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }, 120000));
    EXPECT_EQ(desktop->addresses.size(), 1) << "no web address this time";
    ASSERT_EQ(desktop->files.size(), 1);
    EXPECT_TRUE(desktop->files.first().endsWith(QStringLiteral("/index.html"))) << desktop->files.first().toStdString();
    EXPECT_TRUE(QFileInfo(desktop->files.first()).isFile());
    prefs.setBool(QStringLiteral("previewType"), false);
}

namespace {

// Enters preview mode from the View menu and waits for every device.
bool enterPreview(PreviewController *preview)
{
    QSignalSpy loaded(preview, &PreviewController::previewLoaded);
    QAction *toggle = previewCommand(menucommand::togglePreviewMode);
    if (!toggle || !toggle->isEnabled() || preview->previewModeActive())
        return false;
    toggle->trigger();
    return waitUntil([&] { return !loaded.isEmpty(); }, 120000) && loaded.first().first().toBool();
}

bool serves(quint16 port)
{
    return port != 0 && !previewRequest(port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").isEmpty();
}

// A window on a project in preview mode.
struct PreviewedSite
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    PreviewController *preview = nullptr;

    bool open(const ProjectState &state, const char *file)
    {
        window.resize(1400, 900);
        if (!openInspectorWindow(window, prompter, writeInspectorProject(dir, file, state)))
            return false;
        preview = PreviewController::of(window);
        return preview && enterPreview(preview);
    }
};

// The page's preloader, if any, has gone: clicks reach the page.
bool preloaderGone(previewCanvasWV *device)
{
    return waitUntil([&] {
        return runInDevice(device, "(function(){var p=document.querySelector('.page-preloader');"
                                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool();
    }, 20000);
}

// A real click where the device, at its zoom, shows the element.
bool clickInDevice(previewCanvasWV *device, const char *id)
{
    const QVariantList box =
        runInDevice(device, QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return [];"
                                           "var r=e.getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
                                .arg(QLatin1String(id)))
            .toList();
    if (box.size() != 2 || !device->focusProxy())
        return false;
    const QPoint at(qRound(box.at(0).toDouble() * device->zoomFactor()), qRound(box.at(1).toDouble() * device->zoomFactor()));
    QTest::mouseClick(device->focusProxy(), Qt::LeftButton, {}, at);
    return true;
}

// A real click on the breakpoint chooser's row (0 LG … 3 XS) in the right
// sidebar; true once the workspace focuses that breakpoint's device.
bool chooseBreakpointRow(mainAppWindow &window, previewCanvas *workspace, int row)
{
    auto *chooser = window.findChild<BreakpointSelector *>(QStringLiteral("breakpointSelector"));
    if (!chooser || !workspace)
        return false;
    chooser->toggleOptions();
    QListWidget *rows = chooser->optionsList();
    if (!waitUntil([&] { return rows->isVisible(); }))
        return false;
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
    return waitUntil([&] { return workspace->focusedBreakpoint() == row + 1; });
}


} // namespace

// With "Edit" on, the pointer over a device brings the edit overlay to it.
TEST(PreviewRoad, thePointerOverADeviceInEditModeShowsItsOverlay)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.resize(1400, 900);
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "edit.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(enterPreview(preview));
    previewCanvas *workspace = preview->workspace();
    auto *edit = workspace->findChild<QPushButton *>(QStringLiteral("previewEditButton"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->isChecked());
    previewCanvasWV *device = workspace->webViewArray().value(1);
    ASSERT_TRUE(device && device->focusProxy());
    QWidget *surface = device->focusProxy();
    QTest::mouseMove(surface, surface->rect().center());
    editOverlayView *overlay = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        overlay = workspace->findChild<editOverlayView *>();
        return overlay && overlay->isVisible() && overlay->targetWebView() == device &&
               overlay->geometry().contains(device->geometry());
    }, 5000));

    // The body drags the device sideways; the workspace keeps it where it
    // was put, its height above the others unchanged.
    const QRect start = device->geometry();
    const QPoint grip = overlay->rect().center() + QPoint(0, 30);
    QTest::mousePress(overlay, Qt::LeftButton, {}, grip);
    QTest::mouseMove(overlay, grip + QPoint(20, 0));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, grip + QPoint(20, 0));
    // The workspace lays its devices out in its own pixels: the device
    // follows the pointer.
    const int moved = 20;
    EXPECT_NEAR(device->geometry().x(), start.x() + moved, 1)
        << start.x() << "," << start.y() << " -> " << device->geometry().x() << "," << device->geometry().y()
        << " overlay " << overlay->geometry().x();
    EXPECT_EQ(device->geometry().y(), start.y()) << "a sideways drag leaves the device's height";
    EXPECT_EQ(device->geometry().size(), start.size());

    // The right handle sets the width to the pointer's distance from the left edge.
    editOverlayResizehandle *right = overlay->handle(OverlayEdge::Right);
    ASSERT_TRUE(right && right->isVisible());
    QWidget *area = overlay->parentWidget();
    const QPoint to = right->mapFrom(area, QPoint(device->geometry().x() + 200, device->geometry().center().y()));
    QTest::mousePress(right, Qt::LeftButton, {}, right->rect().center());
    QTest::mouseMove(right, to);
    QTest::mouseRelease(right, Qt::LeftButton, {}, to);
    EXPECT_NEAR(device->geometry().width(), 200, 1);
    EXPECT_EQ(device->geometry().y(), start.y());
    EXPECT_NEAR(device->pageSize.width(), 200 / workspace->zoomScale(), 2) << "the page is laid out at the new width";

    // The lock hides the handles and shows them again.
    QTest::mouseClick(overlay->lockButton(), Qt::LeftButton);
    EXPECT_TRUE(device->property("locked").toBool());
    EXPECT_TRUE(right->isHidden());
    // The overlay over another device shows that device's handles, and
    // back over the locked one hides them again.
    previewCanvasWV *other = workspace->webViewArray().value(2);
    ASSERT_TRUE(other && other->focusProxy());
    QTest::mouseMove(other->focusProxy(), other->focusProxy()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return overlay->targetWebView() == other; }, 5000));
    EXPECT_FALSE(right->isHidden()) << "an unlocked device can be resized";
    QTest::mouseMove(surface, surface->rect().center());
    ASSERT_TRUE(waitUntil([&] { return overlay->targetWebView() == device; }, 5000));
    EXPECT_TRUE(right->isHidden()) << "a locked device shows no handles";
    QTest::mouseClick(overlay->lockButton(), Qt::LeftButton);
    EXPECT_FALSE(right->isHidden());

    // The trash button takes the device out of the workspace.
    const qsizetype devices = workspace->webViewArray().size();
    const previewCanvasWV *removed = device;
    QTest::mouseClick(overlay->trashButton(), Qt::LeftButton);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(workspace->webViewArray().size(), devices - 1);
    for (const previewCanvasWV *left : workspace->webViewArray())
        EXPECT_NE(left, removed);
}

// A preview export that fails leaves the preview out of date: the next one
// exports again and shows the edit, not the site from before it.
TEST(PreviewRoad, aFailedPreviewExportIsNotTakenForTheCurrentSite)
{
    QTemporaryDir dir, empty;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "stale.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(enterPreview(preview));
    previewCommand(menucommand::togglePreviewMode)->trigger();
    ASSERT_FALSE(preview->previewModeActive());

    evaluateNow(*window.WKwebCanvas(), "document.getElementById('welcome').textContent = 'Edited'; Zunds.changed(); 1");
    window.document().setProjectStateUnsaved();
    // The program's files are missing for this run: the export fails.
    ExportController *exporter = ExportController::of(window);
    ASSERT_NE(exporter, nullptr);
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    const QByteArray resources = qgetenv("ZUNDS_RESOURCE_DIR");
    qputenv("ZUNDS_RESOURCE_DIR", empty.path().toUtf8());
    previewCommand(menucommand::togglePreviewMode)->trigger();
    const bool ended = waitUntil([&] { return !finished.isEmpty(); }, 120000);
    if (resources.isEmpty())
        qunsetenv("ZUNDS_RESOURCE_DIR");
    else
        qputenv("ZUNDS_RESOURCE_DIR", resources);
    ASSERT_TRUE(ended);
    ASSERT_FALSE(finished.first().first().toBool());
    previewCommand(menucommand::togglePreviewMode)->trigger();

    ASSERT_TRUE(enterPreview(preview));
    EXPECT_EQ(finished.size(), 2) << "the site is exported again";
    for (previewCanvasWV *device : preview->workspace()->webViewArray())
        EXPECT_EQ(runInDevice(device, "document.getElementById('welcome').textContent").toString(), "Edited");
}

// Opening another project leaves preview mode and stops its server.
// Fresh WordPress data changes what the preview simulates: the end of a
// fetch makes the next preview export the site again, as an edit does.
TEST(PreviewRoad, theEndOfAWordpressFetchMakesThePreviewExportAgain)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "fetched.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ExportController *exporter = ExportController::of(window);
    ASSERT_NE(exporter, nullptr);
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    ASSERT_TRUE(enterPreview(preview));
    previewCommand(menucommand::togglePreviewMode)->trigger();
    ASSERT_TRUE(enterPreview(preview));
    previewCommand(menucommand::togglePreviewMode)->trigger();
    ASSERT_EQ(finished.size(), 1) << "nothing changed: the site is not exported again";

    Q_EMIT CmsEvents::instance().wordpressDataLoadingEnded();
    ASSERT_TRUE(enterPreview(preview));
    EXPECT_EQ(finished.size(), 2);
    previewCommand(menucommand::togglePreviewMode)->trigger();
}

TEST(PreviewRoad, anotherProjectOpenedLeavesPreviewModeAndItsServer)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The server starts on a port the system handed out, not on the usual
    // 8080 and up: other runs' preview servers try those, and one of them
    // taking the port this server freed would answer in its place.
    quint16 own = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        own = probe.serverPort();
    }
    Preferences().setText(QStringLiteral("previewPortNumber"), QString::number(own));
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "first.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(enterPreview(preview));
    // The window icon shows the preview under way while the mode is on.
    EXPECT_EQ(DockTile::instance().state(), QStringLiteral("play"));
    const quint16 port = preview->serverPort();
    ASSERT_TRUE(serves(port));
    // A connection the server holds (a request not yet complete) is cut
    // when the server stops.
    QTcpSocket held;
    QSignalSpy cut(&held, &QTcpSocket::disconnected);
    held.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(held.waitForConnected(10000));
    held.write("GET / HTTP/1.1\r\nHost: x\r\n");
    ASSERT_TRUE(held.waitForBytesWritten(10000));

    ProjectState other;
    other.projectID = QStringLiteral("PREVIEW2");
    other.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Second</h1></div></section></div>");
    const QString second = writeInspectorProject(dir, "second.zund", other);
    ProjectFiles::of(window.document()).openFiles({second});
    ASSERT_TRUE(waitUntil([&] { return !preview->previewModeActive(); }, 120000));
    EXPECT_EQ(DockTile::instance().state(), QStringLiteral("normal"));
    EXPECT_TRUE(window.canvasContainer()->isVisible());
    EXPECT_EQ(preview->serverPort(), 0);
    EXPECT_TRUE(waitUntil([&] { return !cut.isEmpty() || held.state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_FALSE(serves(port));
}

// In the preview an interaction's new tab opens in the browser and its
// notification shows over the workspace.
TEST(PreviewRoad, anInteractionsNewTabAndNotificationReachTheWorkspace)
{
    const auto rule = [](const char *type, const QVariantMap &values) {
        QVariantMap r = ruleTemplateRecord(ruleTemplateIndex(QString::fromLatin1(type))).toVariant().toMap();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    };
    ProjectState state;
    state.projectID = QStringLiteral("PREVIEW3");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
                                    "<a id=\"go\" class=\"btn btn-primary\" href=\"#\" "
                                    "data-custom-interaction-click=\"zunds-interaction-id-3\">Go</a></div></section></div>");
    state.customInteractionArray = archive::Value::fromVariant(QVariantList{QVariantMap{
        {QStringLiteral("interaction-id"), QStringLiteral("zunds-interaction-id-3")},
        {QStringLiteral("name"), QStringLiteral("Go")},
        {QStringLiteral("rules"),
         QVariantList{rule("url", {{QStringLiteral("value"), QStringLiteral("https://example.org/x")},
                                   {QStringLiteral("new-tab"), true}}),
                      rule("notification", {{QStringLiteral("value"), QStringLiteral("Hi there")}})}}}});
    PreviewedSite site;
    ASSERT_TRUE(site.open(state, "tab.zund"));
    PreviewController *preview = site.preview;
    QList<QUrl> opened;
    preview->workspace()->openInBrowser = [&opened](const QUrl &url) { opened << url; };
    previewCanvasWV *device = preview->workspace()->webViewArray().value(0);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(preloaderGone(device));
    ASSERT_TRUE(clickInDevice(device, "go"));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, 10000))
        << runInDevice(device, "document.getElementById('go').outerHTML + ' ' + typeof window.zunds_go + ' ' +"
                               " Array.from(document.scripts).map(function(s){return s.src;}).join(' ')").toString().toStdString();
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://example.org/x")));
    auto *notice = preview->workspace()->findChild<QLabel *>(QStringLiteral("previewNotification"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(waitUntil([&] { return notice->isVisible() && notice->text() == QLatin1String("Hi there"); }, 10000));
}


// With clicks and input synchronised, what the user does on one device the
// other devices do too.
TEST(PreviewRoad, clicksAndTypingOnOneDeviceReachTheOthers)
{
    Preferences prefs;
    prefs.setNumber(QStringLiteral("preview_sync_clicks"), 1);
    prefs.setNumber(QStringLiteral("preview_sync_input"), 1);
    prefs.sync();
    ProjectState state;
    state.projectID = QStringLiteral("PREVIEW4");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
                                    "<input id=\"agree\" type=\"checkbox\"><input id=\"q\" type=\"text\">"
                                    "</div></section></div>");
    PreviewedSite site;
    ASSERT_TRUE(site.open(state, "sync.zund"));
    PreviewController *preview = site.preview;
    const QList<previewCanvasWV *> devices = preview->workspace()->webViewArray();
    ASSERT_EQ(devices.size(), 4);
    previewCanvasWV *first = devices.at(0);
    ASSERT_TRUE(preloaderGone(first));

    ASSERT_TRUE(clickInDevice(first, "agree"));
    ASSERT_TRUE(waitUntil([&] { return runInDevice(first, "document.getElementById('agree').checked").toBool(); }, 5000));
    ASSERT_TRUE(clickInDevice(first, "q"));
    ASSERT_TRUE(waitUntil([&] { return runInDevice(first, "document.activeElement.id").toString() == QLatin1String("q"); }, 5000));
    QTest::keyClicks(first->focusProxy(), QStringLiteral("abc"));
    ASSERT_TRUE(waitUntil([&] { return runInDevice(first, "document.getElementById('q').value").toString() == QLatin1String("abc"); }, 5000));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(waitUntil([&] { return runInDevice(devices.at(i), "document.getElementById('agree').checked").toBool(); }, 10000))
            << i;
        EXPECT_TRUE(waitUntil([&] { return runInDevice(devices.at(i), "document.getElementById('q').value").toString() == QLatin1String("abc"); },
                              10000))
            << i;
    }
    prefs.setNumber(QStringLiteral("preview_sync_clicks"), 0);
    prefs.setNumber(QStringLiteral("preview_sync_input"), 0);
    prefs.sync();
}

// View ▸ Preview In Browser ▸ a browser, with the program's own delegate
// launched: the item's browser (its desktop entry, found where the desktop
// looks) is started on the shown page's address from the preview server, or
// with "File Preview" on the exported page file.
TEST(PreviewRoad, aBrowserMenuItemStartsThatBrowserOnTheServedPageOrTheFile)
{
    QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("opened.txt"));
    const QString browser = dir.filePath(QStringLiteral("fake-browser"));
    {
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(opened) + "'\n");
    }
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(apps));
    {
        QFile entry(apps + QStringLiteral("/firefox.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Firefox\nExec=" + QFile::encodeName(browser) + " %u\n");
    }
    struct RemoveEntry
    {
        QString path;
        ~RemoveEntry() { QFile::remove(path); }
    } removeEntry{apps + QStringLiteral("/firefox.desktop")};
    const auto lines = [&] {
        QFile file(opened);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    Preferences prefs;
    prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    prefs.setBool(QStringLiteral("previewType"), false);
    prefs.setText(QStringLiteral("browserPreviewApp"), QStringLiteral("org.mozilla.firefox"));
    AppDelegate delegate(prefs);
    WidgetDelegateWindows windows(delegate);
    delegate.setWindows(&windows);
    delegate.hooks.startBridgeServer = [](quint16) { return true; };
    delegate.setBrowserLookup({apps}, QString());
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(AppDelegate::instance(), &delegate);
    // The launch registers its defaults: the served page is asked for after it.
    prefs.setBool(QStringLiteral("previewType"), false);

    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "menu.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    QMenu *browsers = menu->menu(QStringLiteral("browserMenu"));
    ASSERT_NE(browsers, nullptr);
    QAction *firefox = nullptr;
    for (QAction *item : browsers->actions())
        if (item->data().toString() == QLatin1String("org.mozilla.firefox"))
            firefox = item;
    ASSERT_NE(firefox, nullptr);
    EXPECT_EQ(firefox->text(), QStringLiteral("Firefox - Default"));

    firefox->trigger();
    ASSERT_TRUE(waitUntil([&] { return lines().size() == 1; }, 120000));
    EXPECT_EQ(servedPageProblem(QUrl(lines().first()), *preview), "");

    prefs.setBool(QStringLiteral("previewType"), true);
    firefox->trigger();
    ASSERT_TRUE(waitUntil([&] { return lines().size() == 2; }, 120000));
    const QUrl file(lines().at(1));
    EXPECT_TRUE(file.isLocalFile()) << lines().at(1).toStdString();
    EXPECT_TRUE(file.toLocalFile().endsWith(QStringLiteral("/index.html")));
    EXPECT_TRUE(QFileInfo(file.toLocalFile()).isFile());
    prefs.setBool(QStringLiteral("previewType"), false);
}

// A breakpoint chosen from the menu covers the canvas area with a still
// picture of it while the canvas re-lays out, and takes it away again.
TEST(PreviewRoad, aBreakpointSwitchCoversTheCanvasWithAStillPictureThatGoes)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "still.zund")), nullptr);
    QAction *tablet = previewCommand("breakpointMD");
    ASSERT_NE(tablet, nullptr);
    ASSERT_TRUE(tablet->isEnabled());
    tablet->trigger();
    QPointer<QLabel> still = window.findChild<QLabel *>(QStringLiteral("tempScreenShotView"));
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->isVisible());
    EXPECT_FALSE(still->pixmap().isNull());
    EXPECT_EQ(still->size(), still->parentWidget()->size()) << "the whole canvas area";
    ASSERT_TRUE(waitUntil([&] { return still.isNull(); }, 10000));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("tempScreenShotView")), nullptr);
}

// The width handle beside a focused device, in the real workspace: a drag
// narrows the device on both sides and shows its size, its menu's Reset
// Width hides the handle and glides the device back to its width, and a
// breakpoint item focuses that device with the handle back.
TEST(PreviewRoad, theFocusedDevicesWidthHandleDragsResetsAndSwitchesBreakpoint)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "handle.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    QAction *toggle = previewCommand(menucommand::togglePreviewMode);
    ASSERT_TRUE(enterPreview(preview));
    previewCanvas *workspace = preview->workspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(chooseBreakpointRow(window, workspace, 1));

    focusModeResizeHandle *handle = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        handle = workspace->findChild<focusModeResizeHandle *>();
        return handle && handle->isVisible() && handle->targetWebview();
    }));
    QWidget *device = handle->targetWebview();
    const QRect start = device->geometry();
    ASSERT_GT(start.width(), 100);
    auto *size = workspace->findChild<QLabel *>(QStringLiteral("previewSizeToolTip"));
    ASSERT_NE(size, nullptr);

    // 20 to the left: 40 narrower, the centre kept.
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(size->isVisible());
    QTest::mouseMove(handle, grip - QPoint(20, 0));
    ASSERT_TRUE(waitUntil([&] { return device->width() < start.width(); }));
    EXPECT_LE(qAbs(device->width() - (start.width() - 40)), 1);
    EXPECT_LE(qAbs(device->geometry().center().x() - start.center().x()), 1);
    EXPECT_TRUE(size->isVisible());
    // The handle follows the device's edge.
    EXPECT_LE(qAbs(handle->geometry().left() - device->geometry().right()), 40);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->rect().center());
    EXPECT_FALSE(size->isVisible());

    const auto item = [&](QMenu *menu, const QString &tip) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->toolTip() == tip)
                return action;
        return nullptr;
    };
    QMenu *menu = handle->menuForEvent();
    QAction *reset = item(menu, QStringLiteral("reset"));
    ASSERT_NE(reset, nullptr);
    const int narrowed = device->width();
    reset->trigger();
    menu->close();
    // The handle goes away at once; the device glides back, not in one jump.
    EXPECT_FALSE(handle->isVisible());
    EXPECT_EQ(device->width(), narrowed);
    EXPECT_TRUE(waitUntil([&] { return device->width() == start.width(); }));
    EXPECT_LE(qAbs(device->geometry().center().x() - start.center().x()), 1);
    EXPECT_FALSE(handle->isVisible());

    // Focusing a device brings the handle back beside it.
    menu = handle->menuForEvent();
    QAction *small = item(menu, QStringLiteral("SM Breakpoint"));
    ASSERT_NE(small, nullptr);
    small->trigger();
    menu->close();
    EXPECT_TRUE(waitUntil([&] { return workspace->focusedBreakpoint() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return handle->targetWebview() != device; }));
    EXPECT_TRUE(handle->isVisible());
    toggle->trigger();
    EXPECT_FALSE(preview->previewModeActive());
}

// In preview mode, the breakpoint chooser's "SM" row focuses the small
// device at its width, with its label.
TEST(PreviewRoad, aBreakpointChosenInPreviewModeFocusesThatDevice)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "focus.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_NE(preview, nullptr);
    QAction *toggle = previewCommand(menucommand::togglePreviewMode);
    ASSERT_TRUE(enterPreview(preview));
    previewCanvas *workspace = preview->workspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->focusedBreakpoint(), 0);

    ASSERT_TRUE(chooseBreakpointRow(window, workspace, 2));
    previewCanvasWV *focused = nullptr;
    for (previewCanvasWV *device : workspace->webViewArray())
        if (device->device.breakpoint == 3)
            focused = device;
    ASSERT_NE(focused, nullptr);
    // Its own width, give or take the zoom's rounding; the other devices give way.
    EXPECT_TRUE(waitUntil([&] { return qAbs(runInDevice(focused, "window.innerWidth").toInt() - focused->device.width) <= 1; },
                          15000));
    for (previewCanvasWV *device : workspace->webViewArray())
        EXPECT_EQ(device->isVisible(), device == focused) << device->objectName().toStdString();
    auto *label = workspace->findChild<QLabel *>(QStringLiteral("previewBreakpointLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("SM"))) << label->text().toStdString();
    toggle->trigger();
    EXPECT_FALSE(preview->previewModeActive());
}

// File ▸ Close on the only tab, a project opened from a file: the project
// leaves the document and the window's globals go back to a new project's.
TEST(PreviewRoad, closingTheLastTabResetsTheWindowsGlobals)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "last.zund")), nullptr);
    ZundsDocument &document = window.document();
    ASSERT_TRUE(document.changesSaved());
    document.displayAddZundButtons = false;
    document.canvasDarkSiteMode = true;
    document.renderedProjCSS = {{QStringLiteral("1"), QStringLiteral(".left-over{color:red}")}};
    QSignalSpy reset(&ProjectFiles::of(document), &ProjectFiles::globalsReset);
    QApplication::setActiveWindow(&window);
    QAction *close = previewCommand(menucommand::performClose);
    ASSERT_TRUE(close && close->isEnabled());
    close->trigger();
    ASSERT_TRUE(waitUntil([&] { return !reset.isEmpty(); }, 30000));
    EXPECT_TRUE(document.openProjectDataArray().isEmpty());
    EXPECT_TRUE(document.displayAddZundButtons);
    EXPECT_FALSE(document.canvasDarkSiteMode);
    EXPECT_TRUE(document.renderedProjCSS.isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// In the preview's page menu each title shows the page's name plainly and its
// file small and grey; keys move to a page and Return shows it.
TEST(PreviewRoad, thePageMenuShowsFileNamesGreyAndKeysChooseAPage)
{
    AppStyle style;
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "site.zund")), nullptr);
    QAction *toggle = previewCommand(menucommand::togglePreviewMode);
    ASSERT_TRUE(toggle && toggle->isEnabled());
    toggle->trigger();
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(preview->previewModeActive());
    QMenu *menu = preview->workspace()->pageMenu();
    menu->setStyle(&style);
    menu->popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_EQ(menu->actions().size(), 2);
    QAction *about = menu->actions().at(1);
    EXPECT_EQ(about->text(), QStringLiteral("About Us - About Us.html"));
    for (QAction *page : menu->actions()) {
        SCOPED_TRACE(page->text().toStdString());
        const MenuTitleLevels levels = menuTitleLevels(menu, page, page->text().section(QStringLiteral(" - "), 0, 0));
        EXPECT_LT(levels.plain, 60) << "the page name keeps the dark text";
        EXPECT_GT(levels.rest, 70) << "the file name is grey";
        EXPECT_LT(levels.rest, 200) << "the file name is drawn";
    }
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), about);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([] { return pageHooks().activePageID() == QLatin1String("2"); }, 10000));
    menu->setStyle(nullptr);
}

// An older project's pages are rebuilt by the canvas as it opens; each of
// them is pictured, one after another, not only the first.
TEST(PreviewRoad, everyPageOfAnOlderProjectGetsItsOwnPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Older.zund"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"json({"BD": "<div class='page' id='pc-1' data-page-id='1'><section class='zund' style='background:rgb(0, 160, 0);height:1200px'>Home</section></div><div class='page' id='pc-2' data-page-id='2'><section class='zund' style='background:rgb(0, 0, 200);height:1200px'>About</section></div><div class='page' id='pc-3' data-page-id='3'><section class='zund' style='background:rgb(200, 0, 200);height:1200px'>Shop</section></div>",
                       "PT": "{'1':'Home','2':'About','3':'Shop'}", "MT": "Older"})json");
    }
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    const QString projectID = window.document().activeOpenProjectID();
    // The share of a picture's pixels near a colour.
    const auto share = [](const QByteArray &jpeg, QColor colour) {
        const QImage image = QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32);
        int near = 0, all = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                ++all;
                near += qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                        && qAbs(c.blue() - colour.blue()) < 40;
            }
        return all ? double(near) / all : 0.0;
    };
    const QList<std::pair<QString, QColor>> pages = {{QStringLiteral("1"), QColor(0, 160, 0)},
                                                     {QStringLiteral("2"), QColor(0, 0, 200)},
                                                     {QStringLiteral("3"), QColor(200, 0, 200)}};
    const auto pictured = [&] {
        const ProjectState *state = ProjectFiles::of(window.document()).projectState(projectID);
        if (!state || state->pageData.size() != 3)
            return false;
        for (const auto &[id, colour] : pages) {
            pageObjPtr page;
            for (const pageObjPtr &p : state->pageData)
                if (p->pageId() == id)
                    page = p;
            if (!page || share(page->thumbData(), colour) < 0.3)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(pictured, 60000));
}

// In focus mode the arrows beside the breakpoint label step the focused
// device down to the next smaller one or up to the next larger one; "down"
// stops at XS and "up" at LG, and "All Devices" puts them away.
TEST(PreviewRoad, theBreakpointArrowsStepTheFocusedDeviceAndStopAtTheEnds)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "arrows.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(enterPreview(preview));
    previewCanvas *workspace = preview->workspace();
    ASSERT_TRUE(chooseBreakpointRow(window, workspace, 2));

    auto *down = workspace->findChild<QPushButton *>(QStringLiteral("previewBreakpointDown"));
    auto *up = workspace->findChild<QPushButton *>(QStringLiteral("previewBreakpointUp"));
    auto *label = workspace->findChild<QLabel *>(QStringLiteral("previewBreakpointLabel"));
    ASSERT_TRUE(down && up && label);
    EXPECT_TRUE(down->isVisible() && down->isEnabled());
    EXPECT_TRUE(up->isVisible() && up->isEnabled());

    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(workspace->focusedBreakpoint(), 4);
    EXPECT_TRUE(label->text().contains(QStringLiteral("XS"))) << label->text().toStdString();
    EXPECT_FALSE(down->isEnabled());
    EXPECT_TRUE(up->isEnabled());
    for (int step = 0; step < 3; ++step)
        QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(workspace->focusedBreakpoint(), 1);
    EXPECT_TRUE(label->text().contains(QStringLiteral("LG"))) << label->text().toStdString();
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());

    QTest::mouseClick(workspace->findChild<QPushButton *>(QStringLiteral("previewAllDevicesButton")), Qt::LeftButton);
    EXPECT_EQ(workspace->focusedBreakpoint(), 0);
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(up->isVisible());
    previewCommand(menucommand::togglePreviewMode)->trigger();
}

// "Options" ▸ Link Preview: a link followed on one device opens that page on
// the other devices too.
TEST(PreviewRoad, withLinkPreviewALinkFollowedOnOneDeviceOpensOnAll)
{
    Preferences prefs;
    prefs.setNumber(QStringLiteral("link_preview"), 0);
    prefs.sync();
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "links.zund")), nullptr);
    window.resize(1400, 900);
    PreviewController *preview = PreviewController::of(window);
    ASSERT_TRUE(enterPreview(preview));
    previewCanvas *workspace = preview->workspace();
    QTest::mouseClick(workspace->settingsButton(), Qt::LeftButton);
    QCheckBox *box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QCheckBox *b : window.findChildren<QCheckBox *>(QStringLiteral("link_preview")))
            if (b->isVisible())
                box = b;
        return box != nullptr;
    }));
    EXPECT_FALSE(box->isChecked());
    // On the box itself, not beside its title.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(Preferences().integerValue(QStringLiteral("link_preview")), 1);
    box->window()->hide();

    const QList<previewCanvasWV *> devices = workspace->webViewArray();
    ASSERT_EQ(devices.size(), 4);
    previewCanvasWV *first = devices.at(0);
    ASSERT_TRUE(preloaderGone(first));
    const QUrl about = preview->pageAddress(QStringLiteral("2"));
    ASSERT_TRUE(about.isValid());
    runInDevice(first, QStringLiteral("var a = document.createElement('a'); a.id = 'to-about'; a.href = %1;"
                                      "a.textContent = 'About'; a.style.cssText = 'display:block;font-size:60px';"
                                      "document.body.insertBefore(a, document.body.firstChild); 1")
                           .arg(jsLiteral(about.toString())));
    ASSERT_TRUE(clickInDevice(first, "to-about"));
    for (previewCanvasWV *device : devices)
        EXPECT_TRUE(waitUntil([&] {
            return runInDevice(device, "document.querySelector('h1') ? document.querySelector('h1').textContent : ''")
                       .toString() == QLatin1String("About Us");
        }, 30000)) << device->objectName().toStdString();
    prefs.setNumber(QStringLiteral("link_preview"), 0);
    prefs.sync();
    previewCommand(menucommand::togglePreviewMode)->trigger();
}

// View ▸ Mode ▸ Dark Site Mode (off in preview mode) chosen before the
// preview: every device's page shows the dark theme; chosen off again, the
// next preview shows the light one.
TEST(PreviewRoad, theDevicesFollowDarkSiteMode)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writePreviewProject(dir, "dark.zund")), nullptr);
    PreviewController *preview = PreviewController::of(window);
    const auto allDark = [&](bool dark) {
        for (previewCanvasWV *device : preview->workspace()->webViewArray())
            if (runInDevice(device, "document.body.classList.contains('dark-theme')").toBool() != dark)
                return false;
        return true;
    };
    QAction *darkMode = previewCommand("toggleDarkSiteMode");
    ASSERT_TRUE(darkMode && darkMode->isEnabled());
    darkMode->trigger();
    ASSERT_TRUE(enterPreview(preview));
    EXPECT_TRUE(waitUntil([&] { return allDark(true); }, 10000));
    previewCommand(menucommand::togglePreviewMode)->trigger();
    previewCommand("toggleDarkSiteMode")->trigger();
    ASSERT_TRUE(enterPreview(preview));
    EXPECT_TRUE(waitUntil([&] { return allDark(false); }, 10000));
    previewCommand(menucommand::togglePreviewMode)->trigger();
}
