// The asset drop area on the real web engine: drops reach it through the
// engine's render widget, and its page offers loadingData.
#include "../../canvas/ui/canvastestsupport.h"

#include "assets/ui/assetdropview.h"

#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(AssetDropView, AFileDroppedOnThePageBecomesARecord)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    QImage(4, 4, QImage::Format_RGB32).save(file);
    assetManagerWKWebView view;
    QStringList records;
    view.host().well.assetPaths = [] { return QStringList(); };
    view.host().addRecord = [&](const QString &p) { records << p; };
    view.host().reloadAssets = {};
    view.host().well.markUnsaved = {};
    view.host().well.post = {};
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.resize(200, 120);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty() && view.focusProxy(); }));
    QVariant kind;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("typeof loadingData"), [&](const QVariant &v) {
        kind = v;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(kind.toString(), QStringLiteral("function"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.focusProxy(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.focusProxy(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(records, QStringList{file});
}
