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
    NotificationBus::instance().post(QStringLiteral("toggleIconManager"));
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

#include "app/menu/ui/mainmenu.h"
#include "controls/ui/appsettableview.h"
#include "platform/workspace.h"
#include "support/popupmenus.h"
#include "support/recordingworkspace.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Answers the program's open and save panels from lists, and keeps what
// they were asked.
struct AnsweredPanels : FilePanels
{
    QList<QStringList> answers;
    QStringList saveAnswers;
    QList<FilePanelRequest> asked;
    // Whether the icon manager's window was kept from dimming while each was up.
    std::function<bool()> keptLit;
    QList<bool> lit;
    QStringList choose(const FilePanelRequest &request) override
    {
        asked << request;
        lit << (keptLit && keptLit());
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
    QString chooseSaveLocation(const FilePanelRequest &request) override
    {
        asked << request;
        lit << (keptLit && keptLit());
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
};

void writeIconFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>");
}

QStringList iconNames(iconManager &manager)
{
    QStringList names;
    for (int row = 0; row < manager.gridModel()->rowCount(); ++row)
        names << manager.gridModel()->item(row)->text();
    return names;
}

int setRowNamed(iconManager &manager, const QString &name)
{
    for (int row = 0; row < manager.setModel()->rowCount(); ++row)
        if (manager.setModel()->item(row)->text() == name)
            return row;
    return -1;
}

// Right-clicks a set row and clicks `item` in the menu that pops up.
bool pickFromSetRowMenu(iconManager &manager, int row, const QString &item)
{
    appSetTableView *table = manager.setTable();
    const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &event);
    QMenu *menu = nullptr;
    if (!waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }))
        return false;
    for (QAction *action : menu->actions())
        if (action->text() == item) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    menu->close();
    return false;
}

} // namespace

// Import Icons… and Import Folder… in the add menu take what the panels
// chose; a set row's Export writes a package through the save panel, shows
// it in the file browser, and the package chosen in Import Icons… installs
// the set again.
TEST_F(IconChooser, TheAddMenusImportsAndASetRowsExportGoThroughThePanels)
{
    auto panels = std::make_shared<AnsweredPanels>();
    FilePanels::install(panels);
    RecordingWorkspace desktop;
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Icon Manager")));
    ASSERT_TRUE(waitUntil([&] { return iconManagerWindow(window) && iconManagerWindow(window)->isVisible(); }));
    iconManager *manager = iconManagerView(window);
    ASSERT_NE(manager, nullptr);
    icons::IconLibrary &library = icons::IconLibrary::shared();
    panels->keptLit = [&] { return iconManagerWindow(window)->preventDimming; };

    const QString bolt = dir.filePath(QStringLiteral("in/Bolt.svg"));
    const QString moon = dir.filePath(QStringLiteral("in/Moon.svg"));
    writeIconFile(bolt);
    writeIconFile(moon);
    panels->answers = {{bolt, moon}};
    ASSERT_TRUE(clickMenuItemOf(manager->addButton(), QStringLiteral("Import Icons…")));
    ASSERT_FALSE(panels->asked.isEmpty());
    EXPECT_EQ(panels->asked.last().title, QStringLiteral("Select SVG Files"));
    EXPECT_TRUE(panels->asked.last().multiple);
    EXPECT_EQ(iconNames(*manager), (QStringList{"Heart", "Bolt", "Moon"}));
    EXPECT_TRUE(QFileInfo::exists(supportFolderPath() + QStringLiteral("/icon-library/Bolt.svg")));
    // The same file again: a second record, its copy under the next free name.
    panels->answers = {{bolt}};
    ASSERT_TRUE(clickMenuItemOf(manager->addButton(), QStringLiteral("Import Icons…")));
    EXPECT_EQ(iconNames(*manager), (QStringList{"Heart", "Bolt", "Moon", "Bolt"}));
    EXPECT_TRUE(QFileInfo::exists(supportFolderPath() + QStringLiteral("/icon-library/Bolt-1.svg")));

    // A folder with an icon in a subfolder, its extension in capitals: one new set.
    writeIconFile(dir.filePath(QStringLiteral("Weather/more/Sun.SVG")));
    panels->answers = {{dir.filePath(QStringLiteral("Weather"))}};
    ASSERT_TRUE(clickMenuItemOf(manager->addButton(), QStringLiteral("Import Folder…")));
    const int weather = setRowNamed(*manager, QStringLiteral("Weather"));
    ASSERT_GT(weather, 0);
    EXPECT_EQ(iconNames(*manager), QStringList{"Sun"});

    // Cancelling the save panel writes nothing; a chosen place gets the package.
    QSignalSpy exported(manager, &iconManager::iconSetExported);
    panels->saveAnswers = {QString()};
    ASSERT_TRUE(pickFromSetRowMenu(*manager, weather, QStringLiteral("Export")));
    EXPECT_EQ(panels->asked.last().title, QStringLiteral("Export Icon Set"));
    EXPECT_EQ(panels->asked.last().proposedName, QStringLiteral("Weather"));
    const QString target = dir.filePath(QStringLiteral("out/Weather Icons"));
    panels->saveAnswers = {target};
    ASSERT_TRUE(pickFromSetRowMenu(*manager, weather, QStringLiteral("Export")));
    ASSERT_TRUE(waitUntil([&] { return !exported.isEmpty(); }));
    const QString package = exported.first().first().toString();
    EXPECT_EQ(package, target + QStringLiteral(".zunds-icons"));
    EXPECT_TRUE(QFileInfo(package).isFile());
    EXPECT_EQ(desktop->revealed, QStringList{package});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/Weather Icons")))) << "the work folder is gone";
    // A package of that name already there is not replaced: the new one
    // takes the next free name.
    const QByteArray written = [&] {
        QFile file(package);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    panels->saveAnswers = {target};
    exported.clear();
    ASSERT_TRUE(pickFromSetRowMenu(*manager, weather, QStringLiteral("Export")));
    ASSERT_TRUE(waitUntil([&] { return !exported.isEmpty(); }));
    QFile again(package);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), written);
    EXPECT_EQ(desktop->revealed, (QStringList{package, target + QStringLiteral("-1.zunds-icons")}));

    // The package installs as a second set of the same name, its icon
    // copied; an SVG file chosen after it joins that new set.
    const qsizetype before = library.icons().size();
    panels->answers = {{package, moon}};
    ASSERT_TRUE(clickMenuItemOf(manager->addButton(), QStringLiteral("Import Icons…")));
    EXPECT_EQ(library.icons().size(), before + 2);
    int weatherSets = 0;
    for (int row = 0; row < manager->setModel()->rowCount(); ++row)
        weatherSets += manager->setModel()->item(row)->text() == QLatin1String("Weather");
    EXPECT_EQ(weatherSets, 2);
    EXPECT_EQ(iconNames(*manager), (QStringList{"Sun", "Moon"}));
    // The manager stayed lit under every panel, and may dim again now.
    EXPECT_EQ(panels->lit, QList<bool>(panels->asked.size(), true));
    EXPECT_FALSE(iconManagerWindow(window)->preventDimming);

    // A package whose data cannot be read installs nothing and says so.
    const QString broken = dir.filePath(QStringLiteral("in/Broken.zunds-icons"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a package");
    }
    const qsizetype beforeBroken = library.icons().size();
    prompter.shown.clear();
    panels->answers = {{broken}};
    ASSERT_TRUE(clickMenuItemOf(manager->addButton(), QStringLiteral("Import Icons…")));
    EXPECT_EQ(library.icons().size(), beforeBroken);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Install Failed"));
    EXPECT_TRUE(prompter.shown.first().message.contains(
        QStringLiteral("Sorry, this icon set was not installed correctly. Zunds encountered an error with its data.")))
        << prompter.shown.first().message.toStdString();
    FilePanels::install(nullptr);
}
