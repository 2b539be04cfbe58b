// The asset manager's drop area on the real window and web engine: it covers
// the grid of a project without assets, drops reach it through the engine's
// render widget, its page offers loadingData, and what is dropped becomes the
// project's assets.
#include "assetwindowsupport.h"

#include "app/document/documentassets.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "assets/ui/assetdropview.h"
#include "assets/ui/newassetmanager.h"
#include "support/scriptedprompter.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(AssetDropView, FilesDroppedOnTheEmptyManagerBecomeTheProjectsAssets)
{
    QTemporaryDir dir;
    const QString picture = writePicture(dir.filePath(QStringLiteral("pic.png")), Qt::red);
    const QString page = dir.filePath(QStringLiteral("notes.txt"));
    QFile(picture).copy(page);
    const QString project = writeProject(dir.filePath(QStringLiteral("Empty.zund")), QStringLiteral("<p>x</p>"), {});
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    AssetWindows *assets = AssetWindows::of(window);
    assets->activateAssetManager();
    newAssetManager &manager = assets->assetManager();
    ASSERT_TRUE(waitUntil([&] { return manager.assetDropArea() && manager.assetDropArea()->isVisible(); }));
    assetManagerWKWebView *view = manager.assetDropArea();
    view->setPrompter(&prompter);
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    // Its page says what to do and offers loadingData.
    auto pageText = [view] {
        QString answer;
        bool done = false;
        view->page()->runJavaScript(QStringLiteral("typeof loadingData + '|' + document.body.innerText"),
                                    [&](const QVariant &v) {
                                        answer = v.toString();
                                        done = true;
                                    });
        waitUntil([&] { return done; });
        return answer;
    };
    ASSERT_TRUE(waitUntil([&] { return pageText() == QStringLiteral("function|No Assets\nDrag some asset files here."); }))
        << pageText().toStdString();

    // A picture and a text file: the picture is taken, the text is not.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(page)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->focusProxy(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->focusProxy(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    const ProjectState &live = window.projectTabs().live().state;
    EXPECT_EQ(assetPaths(live.projectAssetArray), QStringList{picture});
    EXPECT_FALSE(window.document().changesSaved());
    // With an asset in the grid the drop area gives way to it.
    ASSERT_TRUE(waitUntil([&] { return !view->isVisible(); }));
    window.document().setPrompter(nullptr);
}
