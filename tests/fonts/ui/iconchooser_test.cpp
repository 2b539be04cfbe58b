// The icon chooser on the real window, engine and editor page: a click on
// the SVG icon panel's picture opens the icon manager; a tile chosen there
// replaces the selected element's icon with one change and one undo step,
// sanitised, and the saved file keeps it.
#include "../../inspector/ui/inspectorsite.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wireicons.h"
#include "canvas/notificationbus.h"
#include "canvas/undo/canvasundo.h"
#include "controls/ui/appassetcollectionview.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/ui/iconmanager.h"
#include "inspector/panels/ui/elementsiconpanels.h"
#include "model/archive/keyedarchive.h"
#include "model/text/scriptliteral.h"
#include "platform/supportpaths.h"
#include "support/testprojects.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A support folder library of one user icon whose file carries a handler.
QString writeChooserLibrary()
{
    const QString support = supportFolderPath();
    QDir().mkpath(support + "/data");
    QDir().mkpath(support + "/icon-library");
    const QVariantList icons{QVariantMap{{"id", "4242"},
                                         {"name", "Heart"},
                                         {"keywords", "love"},
                                         {"icon-name", "heart.svg"},
                                         {"set-id", ""},
                                         {"core-icon", 0},
                                         {"multi-color", "0"}}};
    QFile data(support + "/data/icon-library.dat");
    if (!data.open(QIODevice::WriteOnly))
        return {};
    data.write(archive::encodeKeyedArchive(archive::Value::fromVariant(icons)));
    QFile svg(support + "/icon-library/heart.svg");
    if (!svg.open(QIODevice::WriteOnly))
        return {};
    // Written behind the library's back: the way to the canvas sanitises it again.
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" onload=\"window.__ran=1\">"
              "<path id=\"heart-path\" d=\"M5 9L1 5a2 2 0 0 1 4-3 2 2 0 0 1 4 3z\"/></svg>");
    icons::IconLibrary::resetShared();
    return support;
}

const QString kChooserMarkup = QStringLiteral(
    "<svg id=\"star\" data-icon-id=\"stock-icon\" width=\"40\" height=\"40\" viewBox=\"0 0 10 10\">"
    "<rect id=\"old-rect\" width=\"10\" height=\"10\"/></svg>"
    "<svg id=\"heart\" data-icon-id=\"4242\" width=\"40\" height=\"40\" viewBox=\"0 0 10 10\"><rect/></svg>"
    "<p id=\"plain\">Text</p>");

class IconChooser : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_FALSE(writeChooserLibrary().isEmpty());
        path = writeInspectorSite(dir, QStringLiteral("icons.zund"), QStringLiteral("ICONFIX1"), kChooserMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    void TearDown() override { icons::IconLibrary::resetShared(); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(IconChooser, AnIconPickedInTheChooserReachesTheCanvasOnceUndoablyAndIsSaved)
{
    js(QStringLiteral("Zunds.selection.select(document.getElementById('star')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("SVG Icon")); }));
    SvgIconWell *well = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (SvgIconWell *w : bar->findChildren<SvgIconWell *>())
            if (w->isVisibleTo(bar))
                well = w;
        return well != nullptr;
    }));

    // A click on the picture opens the chooser.
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    ASSERT_TRUE(waitUntil([&] { return iconManagerWindow(window) && iconManagerWindow(window)->isVisible(); }));
    iconManager *manager = iconManagerView(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->gridModel()->rowCount(), 1);
    EXPECT_EQ(manager->gridModel()->item(0)->text(), QStringLiteral("Heart"));

    // The user clicks the tile.
    appAssetCollectionView *grid = manager->grid();
    const QModelIndex first = manager->gridModel()->index(0, 0);
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->visualRect(first).isValid(); }));
    const QRect tile = grid->visualRect(first);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());

    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String(document.getElementById('star').getAttribute('data-icon-id'))")) ==
               QLatin1String("4242");
    }));
    EXPECT_EQ(js(QStringLiteral("String(!!document.querySelector('#star #heart-path'))")), QStringLiteral("true"));
    EXPECT_EQ(js(QStringLiteral("String(!!document.getElementById('old-rect'))")), QStringLiteral("false"));
    // Inert: the handler neither stayed nor ran.
    EXPECT_EQ(js(QStringLiteral("String(document.getElementById('star').hasAttribute('onload'))")), QStringLiteral("false"));
    EXPECT_EQ(js(QStringLiteral("String(window.__ran)")), QStringLiteral("undefined"));
    EXPECT_EQ(evaluateNow(canvas(), QStringLiteral("window.__changes")).toInt(), 1);
    EXPECT_EQ(evaluateNow(canvas(), QStringLiteral("window.__edits")).toInt(), 1);
    EXPECT_FALSE(window.document().changesSaved());

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QString markup = unescapeScriptLiteral(saved.zundData);
    EXPECT_TRUE(markup.contains(QStringLiteral("data-icon-id=\"4242\""))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("heart-path")));
    EXPECT_FALSE(markup.contains(QStringLiteral("onload")));

    // One undo step brings the old icon back.
    CanvasUndo *undo = canvasActions(window.document()).undo;
    ASSERT_TRUE(undo->undoManager()->canUndo());
    QApplication::setActiveWindow(&window);
    canvas().setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("String(!!document.getElementById('old-rect'))")) == "true"; }));
    EXPECT_EQ(js(QStringLiteral("String(document.getElementById('star').getAttribute('data-icon-id'))")),
              QStringLiteral("stock-icon"));
}

// An open icon manager follows the selection: an SVG icon's own icon is
// marked, anything else leaves no tile marked.
TEST_F(IconChooser, TheOpenManagerMarksTheSelectedSvgIconsIcon)
{
    auto select = [&](const char *id, const char *title) {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String(title)); });
    };
    ASSERT_TRUE(select("star", "SVG Icon"));
    NotificationBus::instance().post(QStringLiteral("openIconManager"));
    ASSERT_TRUE(waitUntil([&] { return iconManagerWindow(window) && iconManagerWindow(window)->isVisible(); }));
    iconManager *manager = iconManagerView(window);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->gridModel()->rowCount(), 1);
    EXPECT_TRUE(manager->grid()->selectedRows().isEmpty());

    ASSERT_TRUE(select("heart", "SVG Icon"));
    EXPECT_TRUE(waitUntil([&] { return manager->grid()->selectedRows() == QList<int>{0}; }));
    ASSERT_TRUE(select("plain", "Paragraph"));
    EXPECT_TRUE(waitUntil([&] { return manager->grid()->selectedRows().isEmpty(); }));
}
