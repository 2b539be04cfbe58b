// The icon manager window over a library of its own: "All" first, a set
// shows its members, the search finds names and keywords, SVG files dropped
// on the grid join the shown set, and removing a set asks first and keeps
// icons that belong elsewhere too; the tiles' minus button and the timed
// reorder of tiles and set rows are stored.
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/appstyle.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/ui/icongriditem.h"
#include "fonts/icons/ui/iconmanager.h"
#include "model/archive/keyedarchive.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

bool writeManagerTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QVariantMap managerTestIcon(const char *id, const char *name, const char *keywords, const char *sets)
{
    return {{"id", id},         {"name", name},     {"keywords", keywords}, {"icon-name", QString(id) + ".svg"},
            {"set-id", sets},   {"core-icon", 0},   {"multi-color", "0"}};
}

QStringList gridNames(iconManager &manager)
{
    QStringList names;
    for (int row = 0; row < manager.gridModel()->rowCount(); ++row)
        names << manager.gridModel()->item(row)->text();
    return names;
}

class IconManagerWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QVariantList icons{managerTestIcon("1", "Star", "rating", "icon-set-1"),
                                 managerTestIcon("2", "Heart", "love,star", "icon-set-1 icon-set-2"),
                                 managerTestIcon("3", "Arrow", "direction", "icon-set-2")};
        const QVariantList sets{QVariantMap{{"id", "icon-set-1"}, {"name", "Shapes"}, {"core-set", 0}},
                                QVariantMap{{"id", "icon-set-2"}, {"name", "Signs"}, {"core-set", 0}}};
        ASSERT_TRUE(writeManagerTestFile(dir.filePath("data/icon-library.dat"),
                                         archive::encodeKeyedArchive(archive::Value::fromVariant(icons))));
        ASSERT_TRUE(writeManagerTestFile(dir.filePath("data/icon-sets.dat"),
                                         archive::encodeKeyedArchive(archive::Value::fromVariant(sets))));
        for (const char *id : {"1", "2", "3"})
            ASSERT_TRUE(writeManagerTestFile(dir.filePath(QStringLiteral("icon-library/%1.svg").arg(id)),
                                             "<svg viewBox=\"0 0 2 2\"><rect width=\"2\" height=\"2\"/></svg>"));
        library = std::make_unique<icons::IconLibrary>(dir.path());
        manager = std::make_unique<iconManager>(*library);
        manager->confirm = [this](const QString &) { return ++questions, answer; };
    }

    // Types into the set table's row name field once it is open for typing;
    // true when the field took the name and closed.
    bool typeSetName(const char *name)
    {
        QPointer<QLineEdit> editor;
        const bool open = QTest::qWaitFor([&] {
            for (QLineEdit *edit : manager->setTable()->viewport()->findChildren<QLineEdit *>())
                if (edit->isVisible())
                    editor = edit;
            return editor != nullptr;
        });
        if (!open)
            return false;
        QTest::keyClicks(editor, QString::fromLatin1(name));
        QTest::keyClick(editor, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !editor || !editor->isVisible(); });
    }
    QStringList setNames() const
    {
        QStringList names;
        for (const QVariant &set : library->sets())
            names << set.toMap().value("name").toString();
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<icons::IconLibrary> library;
    std::unique_ptr<iconManager> manager;
    int questions = 0;
    bool answer = true;
};

} // namespace

TEST_F(IconManagerWindowTest, SetsSearchAndDroppedFilesFillTheGrid)
{
    ASSERT_EQ(manager->setModel()->rowCount(), 3);
    EXPECT_EQ(manager->setModel()->item(0)->text(), QStringLiteral("All"));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Star", "Heart", "Arrow"}));

    manager->filterIconSet("icon-set-2");
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"}));
    // Names first, then keyword-only matches.
    manager->filterIconSet(icons::kIconSetAll);
    manager->searchField()->setText("star");
    EXPECT_EQ(gridNames(*manager), (QStringList{"Star", "Heart"}));
    manager->searchField()->clear();

    // An SVG file dropped on the grid joins the shown set; other files are refused.
    manager->filterIconSet("icon-set-1");
    ASSERT_TRUE(writeManagerTestFile(dir.filePath("in/Bolt.svg"), "<svg><path d=\"M0 0h1\"/></svg>"));
    ASSERT_TRUE(writeManagerTestFile(dir.filePath("in/photo.png"), "PNG"));
    QMimeData png;
    png.setUrls({QUrl::fromLocalFile(dir.filePath("in/photo.png"))});
    EXPECT_EQ(manager->grid()->validateDrop(&png, -1, QPoint()), Qt::IgnoreAction);
    QMimeData svg;
    svg.setUrls({QUrl::fromLocalFile(dir.filePath("in/Bolt.svg"))});
    ASSERT_EQ(manager->grid()->validateDrop(&svg, -1, QPoint()), Qt::CopyAction);
    EXPECT_TRUE(manager->grid()->acceptDrop(&svg, -1));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Star", "Heart", "Bolt"}));
    // Files of the icon folder itself are not imported again.
    QMimeData own;
    own.setUrls({QUrl::fromLocalFile(dir.filePath("icon-library/1.svg"))});
    EXPECT_FALSE(manager->grid()->acceptDrop(&own, -1));
    EXPECT_EQ(library->icons().size(), 4);

    // Selected tiles dropped on a set row join that set once.
    manager->filterIconSet(icons::kIconSetAll);
    manager->grid()->selectRows({0, 2}); // Star, Arrow
    QMimeData tiles;
    tiles.setData("application/x-zunds-icon-id", "1");
    ASSERT_EQ(manager->setTable()->validateDrop(&tiles, 2, false), Qt::CopyAction);
    EXPECT_EQ(manager->setTable()->validateDrop(&tiles, 2, true), Qt::IgnoreAction);
    EXPECT_TRUE(manager->setTable()->acceptDrop(&tiles, 2, false));
    EXPECT_TRUE(manager->setTable()->acceptDrop(&tiles, 2, false));
    EXPECT_EQ(library->iconWithID("1")->value("set-id").toString(), "icon-set-1 icon-set-2");
    EXPECT_EQ(library->iconWithID("3")->value("set-id").toString(), "icon-set-2");
}

TEST_F(IconManagerWindowTest, RemovingASetAsksAndKeepsIconsOfOtherSets)
{
    answer = false;
    manager->removeIconSet(1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(library->sets().size(), 3);
    manager->removeIconSet(0); // "All" cannot go, and is not asked about
    EXPECT_EQ(questions, 1);

    answer = true;
    manager->removeIconSet(1); // "Shapes"
    EXPECT_EQ(questions, 2);
    ASSERT_EQ(manager->setModel()->rowCount(), 2);
    EXPECT_EQ(manager->setModel()->item(1)->text(), QStringLiteral("Signs"));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"})); // "Star" was Shapes' alone
    EXPECT_FALSE(QFile::exists(dir.filePath("icon-library/1.svg")));
    EXPECT_EQ(library->iconWithID("2")->value("set-id").toString(), "icon-set-2");
    EXPECT_EQ(manager->menuForSetRow(0), nullptr) << "the All row has no menu";
}

// A set made with the add-set button, and one duplicated from a row's menu,
// shows at once with its name ready to type: the typed name is stored.
TEST_F(IconManagerWindowTest, ANewOrDuplicatedSetShowsWithItsNameReadyToType)
{
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    appSetTableView *table = manager->setTable();

    // "Shapes" picked, then the add-set button: the new set comes after it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(manager->setModel()->index(1, 0)).center());
    ASSERT_EQ(library->activeSetID, "icon-set-1");
    QTest::mouseClick(manager->addSetButton(), Qt::LeftButton);
    ASSERT_TRUE(typeSetName("Arrows"));
    EXPECT_EQ(setNames(), (QStringList{"All", "Shapes", "Arrows", "Signs"}));
    const QString made = library->sets().at(2).toMap().value("id").toString();
    EXPECT_EQ(library->activeSetID, made) << "the new, empty set shows";
    EXPECT_TRUE(gridNames(*manager).isEmpty());
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2);

    // "Duplicate" from the menu a right click on "Signs" shows. (Taken from
    // the row without popping it up: the test platform would give the
    // window's activation to the menu and not back, ending any editing.)
    std::unique_ptr<QMenu> menu(manager->menuForSetRow(3));
    ASSERT_TRUE(menu);
    QAction *duplicate = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Duplicate"))
            duplicate = action;
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    ASSERT_TRUE(typeSetName("Signs Copy"));
    EXPECT_EQ(setNames(), (QStringList{"All", "Shapes", "Arrows", "Signs", "Signs Copy"}));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"})) << "the copy shows, with the icons of Signs";

    icons::IconLibrary reread(dir.path());
    EXPECT_EQ(reread.sets().at(4).toMap().value("name").toString(), "Signs Copy");
}

// "New Icon Set" from the add menu with the set pane closed opens the pane
// with the name ready to type; with a set search typed, the add-set button
// lets the filter go and the new set ends the list.
TEST_F(IconManagerWindowTest, ANewSetOpensAClosedSetPaneAndAFilteredListPutsItLast)
{
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    appSetTableView *table = manager->setTable();

    auto *paneToggle = manager->findChild<QToolButton *>(QStringLiteral("toggleLeftSidebarBtn"));
    ASSERT_NE(paneToggle, nullptr);
    if (manager->isLeftSidebarOpen())
        QTest::mouseClick(paneToggle, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isLeftSidebarOpen() && !table->isVisible(); }));
    QAction *newSet = nullptr;
    for (QAction *action : manager->addButton()->menu()->actions())
        if (action->text() == QLatin1String("New Icon Set"))
            newSet = action;
    ASSERT_NE(newSet, nullptr);
    newSet->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->isLeftSidebarOpen() && table->isVisible(); }));
    ASSERT_TRUE(typeSetName("Arrows"));
    EXPECT_EQ(setNames().value(1), QStringLiteral("Arrows"));

    // "Sh" typed in the set search, "Shapes" picked: the new set goes last.
    QTest::keyClicks(manager->setSearch(), QStringLiteral("Sh"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->setModel()->rowCount() == 1; }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(manager->setModel()->index(0, 0)).center());
    ASSERT_EQ(library->activeSetID, "icon-set-1");
    QTest::mouseClick(manager->addSetButton(), Qt::LeftButton);
    EXPECT_TRUE(manager->setSearch()->text().isEmpty());
    ASSERT_TRUE(typeSetName("Flags"));
    EXPECT_EQ(setNames(), (QStringList{"All", "Arrows", "Shapes", "Signs", "Flags"}));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 4);
}

// The tiles are drawn in the theme's text colour: after a switch to the
// dark theme they are light, so they still show on its dark grid.
TEST_F(IconManagerWindowTest, TheTilesFollowAThemeSwitch)
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(appPalette(false));
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    auto tileLightness = [&] {
        const QImage picture = manager->gridModel()->item(0)->icon().pixmap(48, 48).toImage();
        int sum = 0, count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor c = picture.pixelColor(x, y); c.alpha() > 200)
                    sum += c.lightness(), ++count;
        return count ? sum / count : -1;
    };
    const int light = tileLightness();
    ASSERT_GE(light, 0);
    EXPECT_LT(light, 100) << "dark tiles on the light theme";
    // What the program's style does when the theme changes.
    QApplication::setPalette(appPalette(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tileLightness() > 155; })) << "light tiles on the dark theme";
    QApplication::setPalette(before);
}

TEST_F(IconManagerWindowTest, TileRemovalAndReorderingPersist)
{
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(test::waitUntil([&] { return manager->isVisible(); }));

    // The minus button: none under "All"; in a set it takes the icon out of the set only.
    manager->filterIconSet(icons::kIconSetAll);
    EXPECT_FALSE(manager->tileDelegate()->showRemoveButton);
    manager->filterIconSet("icon-set-1");
    ASSERT_TRUE(manager->tileDelegate()->showRemoveButton);
    ASSERT_EQ(gridNames(*manager), (QStringList{"Star", "Heart"}));
    // The pointer resting on the minus button names it; on the tile, the icon.
    auto toolTipAt = [&](QPoint at) {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        QHelpEvent event(QEvent::ToolTip, at, manager->grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(manager->grid()->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(toolTipAt(manager->removeButtonRect(0).center()), QStringLiteral("Remove From Set"));
    EXPECT_EQ(toolTipAt(manager->grid()->visualRect(manager->gridModel()->index(0, 0)).center()), QStringLiteral("Star"));
    QToolTip::hideText();
    QTest::mouseClick(manager->grid()->viewport(), Qt::LeftButton, {}, manager->removeButtonRect(0).center());
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart"}));
    EXPECT_TRUE(manager->grid()->selectedRows().isEmpty()) << "the click chose no tile";
    ASSERT_TRUE(library->iconWithID("1"));
    EXPECT_FALSE(icons::iconBelongsToSet(*library->iconWithID("1"), "icon-set-1"));

    // A tile held still over another in selection mode switches to manage mode and moves there.
    manager->filterIconSet("icon-set-2");
    ASSERT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"}));
    ASSERT_FALSE(manager->grid()->manageMode());
    manager->grid()->selectRows({0});
    std::unique_ptr<QMimeData> drag(manager->grid()->dragData({0}));
    ASSERT_TRUE(drag);
    // Let go before the timed reorder: the drop is delivered and changes nothing.
    manager->reorderTimer().hintDelayMs = 60000;
    manager->reorderTimer().reorderDelayMs = 60000;
    EXPECT_EQ(manager->grid()->validateDrop(drag.get(), 1, QPoint(150, 40)), Qt::MoveAction);
    EXPECT_FALSE(manager->grid()->acceptDrop(drag.get(), 1));
    EXPECT_FALSE(manager->grid()->manageMode());
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"}));
    // Held until the reorder: a drop the grid takes when let go (the pointer
    // did not move again, so the drag is not asked again).
    manager->reorderTimer().hintDelayMs = 10;
    manager->reorderTimer().reorderDelayMs = 50;
    EXPECT_EQ(manager->grid()->validateDrop(drag.get(), 1, QPoint(150, 40)), Qt::MoveAction);
    ASSERT_TRUE(test::waitUntil([&] { return manager->grid()->manageMode(); }, 10000));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Arrow", "Heart"}));
    // Released: the set's order is stored.
    EXPECT_TRUE(manager->grid()->acceptDrop(drag.get(), 0));

    // A set row dragged above another: the set list's order is stored.
    manager->setSearch()->clear();
    QMimeData row;
    row.setData(appSetTableView::rowMimeType, "2"); // "Signs"
    EXPECT_EQ(manager->setTable()->validateDrop(&row, 0, true), Qt::IgnoreAction) << "nothing goes above All";
    ASSERT_EQ(manager->setTable()->validateDrop(&row, 1, true), Qt::MoveAction);
    EXPECT_TRUE(manager->setTable()->acceptDrop(&row, 1, true));
    EXPECT_EQ(manager->setModel()->item(1)->text(), QStringLiteral("Signs"));

    // What a restart reads back.
    icons::IconLibrary reread(dir.path());
    QStringList setNames, members;
    for (const QVariant &set : reread.sets())
        setNames << set.toMap().value("name").toString();
    for (const QVariant &icon : reread.membersOf("icon-set-2"))
        members << icon.toMap().value("name").toString();
    EXPECT_EQ(setNames, (QStringList{"All", "Signs", "Shapes"}));
    EXPECT_EQ(members, (QStringList{"Arrow", "Heart"}));
    EXPECT_FALSE(icons::iconBelongsToSet(*reread.iconWithID("1"), "icon-set-1"));
}

// A tile held still over another: manage mode with the "Morse" sound, and
// the new order is stored at once; dragged out of the grid, the tile goes
// back where it started, and so does the stored order.
TEST_F(IconManagerWindowTest, AHeldTileReorderIsStoredAndPutBackWhenTheDragLeavesTheGrid)
{
    QStringList sounds;
    manager->playSound = [&](const QString &sound, double) { sounds << sound; };
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(test::waitUntil([&] { return manager->isVisible(); }));
    manager->filterIconSet("icon-set-2");
    ASSERT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"}));
    appAssetCollectionView *grid = manager->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_EQ(grid->selectedRows(), QList<int>{0});
    std::unique_ptr<QMimeData> drag(grid->dragData({0}));
    ASSERT_TRUE(drag);
    emit grid->dragStarted({0});
    manager->reorderTimer().hintDelayMs = 10;
    manager->reorderTimer().reorderDelayMs = 50;
    const QPoint over = grid->visualRect(grid->model()->index(1, 0)).center();
    QDragEnterEvent enter(over, Qt::MoveAction | Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    ASSERT_TRUE(test::waitUntil([&] { return grid->manageMode(); }, 10000));
    EXPECT_EQ(gridNames(*manager), (QStringList{"Arrow", "Heart"}));
    EXPECT_TRUE(sounds.contains(QStringLiteral("Morse")));
    const auto storedOrder = [&] {
        icons::IconLibrary reread(dir.path());
        QStringList names;
        for (const QVariant &icon : reread.membersOf("icon-set-2"))
            names << icon.toMap().value("name").toString();
        return names;
    };
    EXPECT_EQ(storedOrder(), (QStringList{"Arrow", "Heart"}));

    QDragLeaveEvent leave;
    QApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_EQ(gridNames(*manager), (QStringList{"Heart", "Arrow"}));
    EXPECT_EQ(storedOrder(), (QStringList{"Heart", "Arrow"}));
    emit grid->dragEnded();
}

// The edit pane's picture takes an SVG file for the picked icon; other files
// show the warning while they are dragged and are passed over.
TEST_F(IconManagerWindowTest, AnSvgDroppedOnThePreviewReplacesThePickedIconsFile)
{
    manager->resize(1000, 620);
    manager->show();
    ASSERT_TRUE(test::waitUntil([&] { return manager->isVisible(); }));
    manager->filterIconSet("icon-set-2");
    appAssetCollectionView *grid = manager->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    ASSERT_EQ(gridNames(*manager).value(grid->selectedRows().value(0, -1)), QStringLiteral("Arrow"));
    auto *preview = manager->findChild<QLabel *>(QStringLiteral("iconImageView"));
    ASSERT_NE(preview, nullptr);
    auto *warning = preview->findChild<QLabel *>(QStringLiteral("warningLabel"));
    ASSERT_NE(warning, nullptr);
    QTemporaryDir outside;
    const QString png = outside.filePath("photo.png");
    const QString svg = outside.filePath("NEW.SVG");
    ASSERT_TRUE(writeManagerTestFile(png, "not an svg"));
    ASSERT_TRUE(writeManagerTestFile(svg, "<svg viewBox=\"0 0 4 4\"><circle cx=\"2\" cy=\"2\" r=\"2\"/></svg>"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(svg)});
    const QPoint at = preview->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_FALSE(warning->isHidden());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(warning->isHidden());
    const auto stored = library->readIconSVG(*library->iconWithID("3"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QLatin1String("circle"))) << qPrintable(*stored);

    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(png)});
    QDragEnterEvent refused(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &refused);
    EXPECT_EQ(refused.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent move(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(warning->isHidden());
    QDragLeaveEvent leave;
    QApplication::sendEvent(preview, &leave);
    EXPECT_TRUE(warning->isHidden());
}

// The edit pane: the name and keywords typed for a picked tile and the
// Multi-Colour switch go to the library (the tile shows the new name); a
// built-in icon shows the note in place of the switch and the delete button.
TEST_F(IconManagerWindowTest, TheEditPaneChangesThePickedIconAndExplainsBuiltInOnes)
{
    QVariantMap core = managerTestIcon("4", "Logo", "brand", "icon-set-1");
    core.insert("core-icon", 1);
    const QVariantList icons{managerTestIcon("1", "Star", "rating", "icon-set-1"), core};
    const QVariantList sets{QVariantMap{{"id", "icon-set-1"}, {"name", "Shapes"}, {"core-set", 0}}};
    QTemporaryDir own;
    ASSERT_TRUE(writeManagerTestFile(own.filePath("data/icon-library.dat"),
                                     archive::encodeKeyedArchive(archive::Value::fromVariant(icons))));
    ASSERT_TRUE(writeManagerTestFile(own.filePath("data/icon-sets.dat"),
                                     archive::encodeKeyedArchive(archive::Value::fromVariant(sets))));
    for (const char *id : {"1", "4"})
        ASSERT_TRUE(writeManagerTestFile(own.filePath(QStringLiteral("icon-library/%1.svg").arg(id)),
                                         "<svg viewBox=\"0 0 2 2\"><rect width=\"2\" height=\"2\"/></svg>"));
    icons::IconLibrary ownLibrary(own.path());
    iconManager window(ownLibrary);
    window.resize(900, 600);
    window.show();
    ASSERT_EQ(gridNames(window), (QStringList{"Star", "Logo"}));
    auto *name = window.findChild<QLineEdit *>("name");
    auto *keywords = window.findChild<QLineEdit *>("keywords");
    auto *multi = window.findChild<QCheckBox *>("colourModeSwitch");
    auto *remove = window.findChild<QPushButton *>("deleteBtn");
    ASSERT_TRUE(name && keywords && multi && remove);
    auto pick = [&](int row) {
        appAssetCollectionView *grid = window.grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        return QTest::qWaitFor([&] { return name->text() == gridNames(window).at(row); });
    };
    ASSERT_TRUE(pick(0));
    name->selectAll();
    QTest::keyClicks(name, "Big Star");
    keywords->selectAll();
    QTest::keyClicks(keywords, "rating, sky");
    multi->click();
    EXPECT_EQ(ownLibrary.iconWithID("1")->value("name").toString(), "Big Star");
    EXPECT_TRUE(ownLibrary.iconWithID("1")->value("keywords").toString().contains("sky"));
    EXPECT_EQ(ownLibrary.iconWithID("1")->value("multi-color").toString(), "1");
    EXPECT_EQ(gridNames(window).first(), "Big Star");
    EXPECT_FALSE(remove->isHidden());

    ASSERT_TRUE(pick(1));
    EXPECT_TRUE(multi->isHidden());
    EXPECT_TRUE(remove->isHidden());
    bool noted = false;
    for (QLabel *label : window.findChildren<QLabel *>())
        noted = noted || (label->text() == "Built-in icons cannot be changed or deleted." && !label->isHidden());
    EXPECT_TRUE(noted);
}
