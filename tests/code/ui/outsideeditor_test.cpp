// Outside code editors from the real window: a code page's Edit Code opens
// its working file in the chosen editor (a desktop entry and a script that
// saves by moving a new file over the old one), and the saved text comes
// back to the page; a chosen editor that is gone opens the built-in editor
// and becomes the built-in editor for good.
#include "codepagetestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/ui/wirecodeeditor.h"
#include "app/ui/wireoutsideeditors.h"
#include "app/ui/wiresite.h"
#include "assets/workingcopies.h"
#include "code/codepages/ui/codepagestartoverlay.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "code/zones/codezonesession.h"
#include "code/outside/externaleditorbridge.h"
#include "model/cache/projectsnapshot.h"
#include "model/archive/archivevalue.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "site/settings/ui/siteoptions.h"
#include "support/envguard.h"
#include "support/popupmenus.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdio>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A desktop entry for a fake editor: its script writes `saved` beside the
// file it is given and moves it over, the way editors save.
void installFakeEditor(const QString &dataHome, const QString &saved)
{
    const QString script = dataHome + QStringLiteral("/fake-editor.sh");
    ASSERT_TRUE(writeTestFile(script, QStringLiteral("#!/bin/sh\nsleep 0.3\nprintf '%s' '%1' > \"$1.saving\" && mv \"$1.saving\" \"$1\"\n")
                                          .arg(saved)
                                          .toUtf8()));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeTestFile(dataHome + QStringLiteral("/applications/fake-editor.desktop"),
                              QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake Editor\nExec=%1 %f\n")
                                  .arg(script)
                                  .toUtf8()));
}

void clickEditCode(mainAppWindow &window)
{
    codePageStartOverlay *overlay = codePageStartOverlayOf(window);
    ASSERT_TRUE(overlay && overlay->isVisible());
    auto *editCode = overlay->findChild<QAbstractButton *>(QStringLiteral("editCode"));
    ASSERT_TRUE(editCode);
    QTest::mouseClick(editCode, Qt::LeftButton);
}

// The code editor chosen in the preferences for one test (the program's
// own again afterwards).
struct ChosenEditor
{
    Preferences prefs;
    explicit ChosenEditor(const QString &id) { prefs.setText(QStringLiteral("appCodeEditor"), id); }
    ~ChosenEditor() { prefs.setText(QStringLiteral("appCodeEditor"), QStringLiteral("com.pelmora.zunds")); }
};

// A page with an empty body: the code page's start bar offers Edit Code.
const QString kEmptyPage = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n</body>\n</html>\n");

// An outside editor's save: a new file moved over the working file.
void saveWorkingFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(writeTestFile(path + QStringLiteral(".saving"), bytes));
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".saving")).constData(), QFile::encodeName(path).constData()),
              0);
}

} // namespace

TEST(OutsideEditor, ACodePageSavedInTheChosenEditorComesBackToThePage)
{
    QTemporaryDir dir;
    EnvGuard dataHome("XDG_DATA_HOME", dir.path() + QStringLiteral("/data"));
    installFakeEditor(dir.path() + QStringLiteral("/data"), QStringLiteral("<p>from outside</p>"));
    ChosenEditor chosen(QStringLiteral("fake-editor.desktop"));
    Preferences &prefs = chosen.prefs;
    mainAppWindow window;
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, kEmptyPage, QString(), QStringLiteral("My.Site.zund"))));
    const quint64 loads = activeCodePageView(window)->session().previewsLoaded();

    clickEditCode(window);
    ZundsExternalEditorBridge *bridge = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bridge = outsideeditorcalls::codeEditorBridge(window)) != nullptr; }));
    const QString projectID = window.document().activeOpenProjectID();
    const QString path = bridge->pathForID(QStringLiteral("Code [pageCode][2]"), projectID);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Code [pageCode][2].html"))) << path.toStdString();
    // The working files live in the folder named after the opened file.
    const QString folder = QStringLiteral("/code/Zunds - My.Site [%1]/").arg(projectID);
    EXPECT_TRUE(path.contains(folder)) << path.toStdString();
    EXPECT_TRUE(bridge->projectFolder(projectID).endsWith(folder)) << bridge->projectFolder(projectID).toStdString();
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == QLatin1String("<p>from outside</p>"); }))
        << activeCodePage(window)->pageCode().toStdString();
    // The built-in editor stays closed; the page shows the new code.
    EXPECT_FALSE(codeEditorWindow(window) && codeEditorWindow(window)->isVisible());
    EXPECT_TRUE(waitForLoad(*activeCodePageView(window), loads));
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - Edited"))) << window.windowTitle().toStdString();
    EXPECT_EQ(prefs.stringValue(QStringLiteral("appCodeEditor")), "fake-editor.desktop");
}

TEST(OutsideEditor, AChosenEditorThatIsGoneFallsBackToTheBuiltInEditorForGood)
{
    QTemporaryDir dir;
    EnvGuard dataHome("XDG_DATA_HOME", dir.path() + QStringLiteral("/data"));
    ChosenEditor chosen(QStringLiteral("removed-editor.desktop"));
    Preferences &prefs = chosen.prefs;
    mainAppWindow window;
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, kEmptyPage)));
    clickEditCode(window);
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    EXPECT_EQ(prefs.stringValue(QStringLiteral("appCodeEditor")), "com.pelmora.zunds");
    EXPECT_FALSE(outsideeditorcalls::useOutsideCodeEditor());
}

// A save for a project that is now in another tab goes into that tab's
// project and marks it; the active project stays as it was.
TEST(OutsideEditor, ASaveForAProjectInAnotherTabGoesToThatTab)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    EnvGuard dataHome("XDG_DATA_HOME", data);
    // This editor saves once the test lets it ("go" appears beside it).
    const QString go = dir.path() + QStringLiteral("/go");
    const QString script = data + QStringLiteral("/waiting-editor.sh");
    ASSERT_TRUE(writeTestFile(script, QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\n"
                                                     "printf '<p>later</p>' > \"$1.saving\" && mv \"$1.saving\" \"$1\"\n")
                                          .arg(go)
                                          .toUtf8()));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeTestFile(data + QStringLiteral("/applications/waiting-editor.desktop"),
                              QStringLiteral("[Desktop Entry]\nType=Application\nName=Waiting\nExec=%1 %f\n").arg(script).toUtf8()));
    ChosenEditor chosen(QStringLiteral("waiting-editor.desktop"));
    mainAppWindow window;
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, kEmptyPage)));
    const QString first = window.document().activeOpenProjectID();
    clickEditCode(window);
    ASSERT_TRUE(waitUntil([&] { return outsideeditorcalls::codeEditorBridge(window) != nullptr; }));
    ASSERT_TRUE(openAndWait(window, writeCodePageProject(dir, kEmptyPage, QString(), QStringLiteral("second.zund"))));
    const QString second = window.document().activeOpenProjectID();
    ASSERT_NE(first, second);
    ASSERT_TRUE(writeTestFile(go, "1"));

    ProjectSnapshot *cached = window.projectTabs().cache().getCachedProjectWithID(first);
    ASSERT_TRUE(cached);
    pageObjPtr page;
    for (const pageObjPtr &p : cached->state.pageData)
        if (p->pageId() == QLatin1String("2"))
            page = p;
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->pageCode() == QLatin1String("<p>later</p>"); })) << page->pageCode().toStdString();
    EXPECT_TRUE(cached->session.editedExternally);
    EXPECT_FALSE(window.document().changesSaved(first));
    EXPECT_TRUE(window.document().changesSaved(second));
    ProjectState *active = window.projectTabs().projectState(second);
    ASSERT_TRUE(active);
    for (const pageObjPtr &p : active->pageData)
        EXPECT_NE(p->pageCode(), QLatin1String("<p>later</p>"));
}

namespace {

// An editor plug-in on the live-edit socket, reduced to lines in and out.
struct PluginLine
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QByteArray in;
    ~PluginLine() { ::close(fd); }
    bool connectTo(const QString &path)
    {
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        return ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }
    void send(const QJsonObject &o)
    {
        const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        ASSERT_EQ(::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL), line.size());
    }
    QJsonObject nextOf(const QString &type)
    {
        QJsonObject found;
        waitUntil([&] {
            for (qsizetype end; (end = in.indexOf('\n')) >= 0;) {
                const QJsonObject o = QJsonDocument::fromJson(in.left(end)).object();
                in.remove(0, end + 1);
                if (o.value(QStringLiteral("type")).toString() == type) {
                    found = o;
                    return true;
                }
            }
            pollfd pfd{fd, POLLIN, 0};
            char buf[4096];
            if (::poll(&pfd, 1, 0) > 0)
                if (const ssize_t n = ::recv(fd, buf, sizeof buf, 0); n > 0)
                    in.append(buf, n);
            return false;
        }, 20000);
        return found;
    }
};

} // namespace

// A code page's working file is handed out as the project opens; an editor
// that has it open is told to show the code of the element clicked.
TEST(OutsideEditor, AnElementClickedOnTheCodePageIsShownInTheEditor)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<h1 id=\"t\">Title</h1>\n</body>\n</html>\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge && bridge->liveEditRunning());
    const QString path = bridge->pathForID(QStringLiteral("Code [pageCode][2]"), window.document().activeOpenProjectID());
    ASSERT_FALSE(path.isEmpty());

    PluginLine plugin;
    ASSERT_TRUE(plugin.connectTo(bridge->liveEdit()->socketPath()));
    plugin.send({{"type", "hello"}});
    ASSERT_TRUE(plugin.nextOf(QStringLiteral("hello")).value("watchedPaths").toArray().contains(path));
    plugin.send({{"type", "open"}, {"path", path}, {"text", code}, {"version", 1}});
    ASSERT_TRUE(waitUntil([&] { return bridge->liveEdit()->documentForPath(path).has_value(); }));

    const QVariantMap r = evaluateNow(*view, QStringLiteral("(function(){var r=document.querySelector('h1').getBoundingClientRect();"
                                                           "return {x:r.left+r.width/2,y:r.top+r.height/2};})()"))
                              .toMap();
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint(qRound(r.value("x").toDouble() * view->zoomFactor()), qRound(r.value("y").toDouble() * view->zoomFactor())));
    const QJsonObject reveal = plugin.nextOf(QStringLiteral("reveal"));
    EXPECT_EQ(reveal.value("path").toString(), path);
    const int offset = reveal.value("offset").toInt(), length = reveal.value("length").toInt();
    EXPECT_EQ(code.mid(offset, length), QStringLiteral("<h1 id=\"t\">Title</h1>")) << offset << " " << length;
}

// A code page's style sheet attachment saved in an outside editor: the
// page's record takes the bytes and the preview uses them (the sheet's file
// in the code folder is written again, not kept from before).
TEST(OutsideEditor, AStyleSheetAttachmentSavedOutsideRestylesTheCodePage)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>{zunds-base-css}</head>\n<body>\n<h1>T</h1>\n</body>\n</html>\n");
    const QString project = writeCodePageProject(dir, code);
    codePageWKWebView *view = openCodePage(window, project);
    ASSERT_TRUE(view);
    const pageObjPtr page = activeCodePage(window);
    page->setPageAttachments({QVariantMap{{"Name", "site.css"}, {"Data", QByteArray("h1{color:rgb(1, 2, 3)}")},
                                          {"Path", QString()}, {"modDate", QString()}}});
    quint64 loads = view->session().previewsLoaded();
    view->session().codeEditorReload = true;
    view->session().loadPage(page);
    ASSERT_TRUE(waitForLoad(*view, loads));
    auto colour = [&] { return evaluateNow(*view, QStringLiteral("getComputedStyle(document.querySelector('h1')).color")).toString(); };
    ASSERT_TRUE(waitUntil([&] { return colour() == QLatin1String("rgb(1, 2, 3)"); })) << colour().toStdString();

    loads = view->session().previewsLoaded();
    outsideeditorcalls::performExternalEditorDidUpdateContent(window, QStringLiteral("h1{color:rgb(4, 5, 6)}"),
                                                              window.document().activeOpenProjectID(),
                                                              QStringLiteral("[page-attachment][2][site.css]"));
    ASSERT_TRUE(waitUntil([&] {
        return page->pageAttachments().value(0).toMap().value("Data").toByteArray() == "h1{color:rgb(4, 5, 6)}";
    }));
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_TRUE(waitUntil([&] { return colour() == QLatin1String("rgb(4, 5, 6)"); })) << colour().toStdString();
}

namespace {

// A project of a home page, the code page "Code" (id 2) and a second code
// page "Other" (id 3); the home page holds the live widget "cw-live", the
// project the stored widget "cw-kept" and the attachment "site.css".
QString writeOutsideProject(const QTemporaryDir &dir, const QString &fileName)
{
    ProjectState state = codePagesProjectState(
        QStringLiteral("OUTSIDE"), {{QStringLiteral("Code"), kEmptyPage, QString()}, {QStringLiteral("Other"), kEmptyPage, QString()}},
        QStringLiteral("<div data-widget-id=\"cw-live\"><codewidget>old</codewidget></div>"));
    state.codeSnippetData = archive::Value::fromVariant(QVariantList{QVariantMap{{"id", "cw-kept"}, {"data", "old"}}});
    state.projectAttachmentArray = archive::Value::fromVariant(QVariantList{
        QVariantMap{{"Name", "site.css"}, {"Data", QByteArray("h1{}")}, {"Path", QString()}, {"modDate", QString()}}});
    return writeTestProject(dir.filePath(fileName), state);
}

pageObjPtr pageWithID(const ProjectState *state, const QString &id)
{
    if (state)
        for (const pageObjPtr &page : state->pageData)
            if (page->pageId() == id)
                return page;
    return {};
}

QByteArray projectAttachmentData(const ProjectState *state)
{
    return state ? state->projectAttachmentArray.deref().toVariant().toList().value(0).toMap().value("Data").toByteArray()
                 : QByteArray();
}

} // namespace

// Project Settings ▸ Attachments ▸ Edit File on a file the project keeps:
// the chosen editor gets the file's text, and its save goes back into the
// project's attachment.
TEST(OutsideEditor, AProjectAttachmentOpensFromTheSiteSettings)
{
    QTemporaryDir dir;
    EnvGuard dataHome("XDG_DATA_HOME", dir.path() + QStringLiteral("/data"));
    installFakeEditor(dir.path() + QStringLiteral("/data"), QStringLiteral("h1{color:red}"));
    ChosenEditor chosen(QStringLiteral("fake-editor.desktop"));
    mainAppWindow window;
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, writeOutsideProject(dir, QStringLiteral("outside.zund"))));
    siteOptions *settings = openProjectSettingsSheet(window);
    ASSERT_TRUE(settings);
    settings->setOptionTab(siteOptions::Attachments);
    auto *table = settings->findChild<QTableWidget *>(QStringLiteral("projectAttachmentTable"));
    ASSERT_TRUE(table && waitUntil([&] { return table->isVisible() && table->rowCount() == 1; }));
    const QPoint cell = table->visualItemRect(table->item(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(table->currentRow(), 0);
    ASSERT_TRUE(pickFromContextMenu(table->viewport(), cell, QStringLiteral("Edit File")));

    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge);
    const QString projectID = window.document().activeOpenProjectID();
    EXPECT_TRUE(bridge->isWatchingID(QStringLiteral("[project-attachment][0][site.css]"), projectID));
    ProjectState *state = window.projectTabs().projectState(projectID);
    ASSERT_TRUE(waitUntil([&] { return projectAttachmentData(state) == "h1{color:red}"; }))
        << projectAttachmentData(state).toStdString();
    EXPECT_FALSE(window.document().changesSaved());
    // Only the built-in editor takes the sheet's place.
    EXPECT_TRUE(settings->isVisible());
    settings->close();
}

// What the outside editor sends for the active project: a page that is not
// shown is stored without reloading the shown code page; a save with
// auto-save on saves the project, a live change does not.
TEST(OutsideEditor, ChangesOfTheActiveProjectAreStoredAndSavedAsAsked)
{
    QTemporaryDir dir;
    Preferences prefs;
    prefs.setBool(QStringLiteral("externalCodeEditAutoSave"), true);
    const auto autoSaveOff = qScopeGuard([&] { prefs.setBool(QStringLiteral("externalCodeEditAutoSave"), false); });
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeOutsideProject(dir, QStringLiteral("outside.zund")));
    ASSERT_TRUE(view);
    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge && bridge->liveEditRunning());
    const QString projectID = window.document().activeOpenProjectID();
    const QString shown = bridge->pathForID(QStringLiteral("Code [pageCode][2]"), projectID);
    const QString other = bridge->pathForID(QStringLiteral("Other [pageCode][3]"), projectID);
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    ProjectState *state = window.projectTabs().projectState(projectID);
    const quint64 loads = view->session().previewsLoaded();

    // Typing in the editor on the page not shown: stored, unsaved, no reload.
    PluginLine plugin;
    ASSERT_TRUE(plugin.connectTo(bridge->liveEdit()->socketPath()));
    plugin.send({{"type", "hello"}});
    ASSERT_FALSE(plugin.nextOf(QStringLiteral("hello")).isEmpty());
    plugin.send({{"type", "open"}, {"path", other}, {"text", kEmptyPage}, {"version", 1}});
    plugin.send({{"type", "change"}, {"path", other}, {"version", 2}, {"text", "<p>typed</p>"}, {"changes", QJsonArray{}}});
    ASSERT_TRUE(waitUntil([&] { return pageWithID(state, "3")->pageCode() == QLatin1String("<p>typed</p>"); }));
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_EQ(view->session().targetPage()->pageId(), "2");

    // A save of the shown page reloads it once and, with auto-save, saves
    // the project.
    ASSERT_NO_FATAL_FAILURE(saveWorkingFile(shown, "<p>saved</p>"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == QLatin1String("<p>saved</p>"); }));
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_EQ(view->session().previewsLoaded(), loads + 1);
    EXPECT_TRUE(waitUntil([&] { return window.document().changesSaved(); }));
    EXPECT_FALSE(window.windowTitle().endsWith(QStringLiteral(" - Edited"))) << window.windowTitle().toStdString();
}

// An attachment saved in the outside editor with auto-save on: the project
// saved holds the new bytes and stays saved.
TEST(OutsideEditor, AnAttachmentSavedOutsideIsInTheAutoSavedProject)
{
    QTemporaryDir dir;
    Preferences prefs;
    prefs.setBool(QStringLiteral("externalCodeEditAutoSave"), true);
    const auto autoSaveOff = qScopeGuard([&] { prefs.setBool(QStringLiteral("externalCodeEditAutoSave"), false); });
    mainAppWindow window;
    const QString file = writeOutsideProject(dir, QStringLiteral("outside.zund"));
    ASSERT_TRUE(openCodePage(window, file));
    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge);
    const QString projectID = window.document().activeOpenProjectID();
    const QString path = bridge->openExternalEditorForID(QStringLiteral("[project-attachment][0][site.css]"),
                                                         QStringLiteral("h1{}"), projectID, QStringLiteral("css"));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_NO_FATAL_FAILURE(saveWorkingFile(path, "h1{color:blue}"));
    ProjectState *state = window.projectTabs().projectState(projectID);
    ASSERT_TRUE(waitUntil([&] { return projectAttachmentData(state) == "h1{color:blue}"; }));
    ASSERT_TRUE(waitUntil([&] {
        ProjectState saved;
        return window.document().changesSaved() && readTestProject(file, saved) &&
               projectAttachmentData(&saved) == "h1{color:blue}";
    })) << "the saved project lacks the new bytes";
    settle(400);
    EXPECT_TRUE(window.document().changesSaved());
}

// An attachment typed in the built-in editor just before another tab comes
// to the front: the text goes to the project it was typed for, and the
// project in front keeps its own file of the same name.
TEST(OutsideEditor, AttachmentTypingGoesToItsProjectWhenAnotherTabComesToTheFront)
{
    QTemporaryDir dir;
    mainAppWindow window;
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, writeOutsideProject(dir, QStringLiteral("first.zund"))));
    const QString first = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, writeOutsideProject(dir, QStringLiteral("second.zund"))));
    const QString second = window.document().activeOpenProjectID();
    ASSERT_NE(first, second);
    window.projectTabs().selectProjectWithID(first);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == first; }));
    ASSERT_TRUE(outsideeditorcalls::editEmbeddedAttachment(window, QStringLiteral("[project-attachment][0][site.css]"),
                                                           QStringLiteral("site.css"), "h1{}", first));
    codeEditor *editor = codeEditorController(window);
    ASSERT_TRUE(editor);
    CodeTextField &field = *editor->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && field.webView()->focusProxy() && field.textInPage() &&
                                       field.text() == QLatin1String("h1{}"); }));
    QWidget *keys = field.webView()->focusProxy();
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return field.caret() == 4; }));
    QTest::keyClick(keys, Qt::Key_X);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("h1{}x"); }));
    CodeZoneSession *session = codeZoneSession(window);
    ASSERT_TRUE(session && session->attachmentUpdatePending());
    window.projectTabs().selectProjectWithID(second);
    ASSERT_EQ(window.document().activeOpenProjectID(), second);
    ASSERT_TRUE(waitUntil([&] { return !session->attachmentUpdatePending(); }));
    EXPECT_EQ(projectAttachmentData(window.projectTabs().projectState(first)), "h1{}x");
    EXPECT_EQ(projectAttachmentData(window.projectTabs().projectState(second)), "h1{}");
    EXPECT_FALSE(window.document().changesSaved(first));
}

// Text for a project in another tab, by zone: a stored widget's record gets
// the text read as canvas code is (the embedded-asset folder as "img"), a
// live widget's canvas gets it, and that tab is marked.
TEST(OutsideEditor, WidgetTextForAProjectInAnotherTabReachesThatTab)
{
    QTemporaryDir dir;
    mainAppWindow window;
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, writeOutsideProject(dir, QStringLiteral("first.zund"))));
    const QString first = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, writeCodePageProject(dir, kEmptyPage, QString(), QStringLiteral("second.zund"))));
    ProjectSnapshot *cached = window.projectTabs().cache().getCachedProjectWithID(first);
    ASSERT_TRUE(cached && cached->webview);

    const QString assets = WorkingCopies(supportFolderPath()).embeddedFolder();
    outsideeditorcalls::performExternalEditorDidUpdateContent(
        window, QStringLiteral("<img src=\"%1/a.png\">").arg(assets), first, QStringLiteral("Widget [cw-kept]"));
    const QVariantMap record = cached->state.codeSnippetData.deref().toVariant().toList().value(0).toMap();
    EXPECT_EQ(record.value("data").toString(), "<img src=\"img/a.png\">");
    EXPECT_TRUE(cached->session.editedExternally);

    outsideeditorcalls::performExternalEditorDidUpdateContent(window, QStringLiteral("<b>new</b>"), first,
                                                              QStringLiteral("Widget [cw-live]"));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*cached->webview, QStringLiteral("document.querySelector('[data-widget-id=\"cw-live\"] codewidget').innerHTML"))
                   .toString() == QLatin1String("<b>new</b>");
    }));
    EXPECT_EQ(cached->state.codeSnippetData.deref().toVariant().toList().size(), 1);
    EXPECT_FALSE(window.document().changesSaved(first));
}

// A working file that cannot be written: the window says so and no editor
// is started; a closed tab takes its working files with it.
TEST(OutsideEditor, AFailedWriteIsToldAndAClosedTabTakesItsFiles)
{
    QTemporaryDir dir;
    EnvGuard dataHome("XDG_DATA_HOME", dir.path() + QStringLiteral("/data"));
    installFakeEditor(dir.path() + QStringLiteral("/data"), QStringLiteral("<p>never</p>"));
    ChosenEditor chosen(QStringLiteral("fake-editor.desktop"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, kEmptyPage)));
    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge);
    const QString projectID = window.document().activeOpenProjectID();
    const QString path = bridge->pathForID(QStringLiteral("Code [pageCode][2]"), projectID);
    ASSERT_TRUE(QFile::remove(path));
    // A folder where the file goes: the write fails, even for root.
    ASSERT_TRUE(QDir().mkpath(path));
    clickEditCode(window);
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shown.at(0).title, "The code could not be handed to the outside editor");
    EXPECT_TRUE(prompter.shown.at(0).message.contains(supportFolderPath() + QStringLiteral("/code")));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(activeCodePage(window)->pageCode(), kEmptyPage);
    ASSERT_TRUE(QDir(path).removeRecursively());

    const QString folder = bridge->projectFolder(projectID);
    ASSERT_TRUE(openAndWait(window, writeCodePageProject(dir, kEmptyPage, QString(), QStringLiteral("second.zund"))));
    ASSERT_TRUE(QFileInfo(folder).isDir());
    ASSERT_EQ(window.tabBar()->tabItems().size(), 2);
    QTest::mouseClick(window.tabBar()->tabItems().at(0)->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window.tabBar()->tabItems().size() == 1; }));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(bridge->isWatchingID(QStringLiteral("Code [pageCode][2]"), projectID));
}

// The chosen AI coding application, installed with a handler for its
// links: the code page's Edit Code menu offers "Open in <app>", which writes
// the app's rule file beside the page's working file. (Handing the link on
// is the desktop's job, which the offscreen platform does not do.)
TEST(OutsideEditor, EditCodeOpensTheCodePageInTheChosenAIApp)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    const QString config = dir.path() + QStringLiteral("/config");
    EnvGuard dataHome("XDG_DATA_HOME", data);
    EnvGuard configHome("XDG_CONFIG_HOME", config);
    const QString script = data + QStringLiteral("/fake-ai.sh");
    ASSERT_TRUE(writeTestFile(script, "#!/bin/sh\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(writeTestFile(data + QStringLiteral("/applications/claude-desktop.desktop"),
                              QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %u\n"
                                             "MimeType=x-scheme-handler/claude;\n")
                                  .arg(script)
                                  .toUtf8()));
    ASSERT_TRUE(writeTestFile(config + QStringLiteral("/mimeapps.list"),
                              "[Default Applications]\nx-scheme-handler/claude=claude-desktop.desktop\n"));
    Preferences prefs;
    prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    prefs.setText(QStringLiteral("aiAssistantApp"), QStringLiteral("com.anthropic.claudefordesktop"));
    const auto noAIApp = qScopeGuard([&] { prefs.setText(QStringLiteral("aiAssistantApp"), QStringLiteral("none")); });
    AppDelegate delegate(prefs);
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(AppDelegate::instance(), &delegate);

    mainAppWindow window;
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<h2>First</h2>\n</body>\n</html>\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(window);
    ASSERT_TRUE(bridge);
    // The project's opening wrote both; the menu item writes them again.
    const QString folder = bridge->projectFolder(window.document().activeOpenProjectID());
    const QString working = bridge->pathForID(QStringLiteral("Code [pageCode][2]"), window.document().activeOpenProjectID());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/CLAUDE.md")));
    ASSERT_TRUE(QFile::remove(working));
    // Right click on the page, then Edit Code ▸ Open in Claude.
    QStringList offered;
    QTimer picker;
    int ticks = 0;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (++ticks > 500) { // never left hanging in the menu's loop
            picker.stop();
            while (auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                open->close();
            return;
        }
        if (QMenu *editors = menu->findChild<QMenu *>(QStringLiteral("codeEditorMenu")); editors && !editors->isVisible()) {
            // Into the Edit Code submenu with the keys.
            for (QAction *action : menu->actions())
                if (action->menu() == editors)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Right);
            return;
        }
        if (menu->objectName() != QLatin1String("codeEditorMenu"))
            return;
        picker.stop();
        QAction *open = nullptr;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->objectName() == QLatin1String("openInAIApp"))
                open = action;
        }
        if (open)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());
        while (auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            shown->close();
    });
    picker.start(20);
    const QVariantMap r = evaluateNow(*view, QStringLiteral("(function(){var r=document.querySelector('h2').getBoundingClientRect();"
                                                           "return {x:r.left+5,y:r.top+5};})()"))
                              .toMap();
    const QPoint at(qRound(r.value("x").toDouble() * view->zoomFactor()), qRound(r.value("y").toDouble() * view->zoomFactor()));
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitUntil([&] { return !offered.isEmpty(); }, 20000));
    EXPECT_TRUE(offered.contains(QStringLiteral("Open in Claude"))) << offered.join(u'|').toStdString();

    EXPECT_TRUE(waitUntil([&] { return QFileInfo(folder + QStringLiteral("/CLAUDE.md")).isFile(); }));
    EXPECT_TRUE(QFileInfo(working).isFile());
}
