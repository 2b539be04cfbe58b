// Drags and drops in the asset manager window, sent as real drag events to
// the group table and the grid: files, web images and tiles dropped on a
// group, a group row moved, files from outside dropped on the grid, the
// hold-to-reorder gesture and a reorder inside a group; renaming a tile in
// place by clicking its name, and embedding a tile's file from its menu.
#include "../assettestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "assets/ui/assetgrid.h"
#include "assets/ui/assetpreviewview.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "platform/preferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Sends a drag over `at` in the viewport and, when it is offered, the drop;
// whether the drag was offered there. A drag not dropped stays over the
// viewport until the test sends it away (ManagerWindow ends it at the latest).
bool dragOnto(QWidget *viewport, QMimeData &data, QPoint at, bool drop = true)
{
    // Qt's order for a drag is enter, move, drop. All three events point at the caller's `data`,
    // so that object has to outlive the drag, also when the drag is left hovering.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    // The answer to the move decides, not the one to the enter: only the move is judged here, so a
    // view may take the enter and still refuse this position.
    if (!move.isAccepted())
        return false;
    if (drop) {
        // The drop carries the action the view settled on while handling the move, as a real drag
        // would, not the full set of actions offered.
        QDropEvent dropped(QPointF(at), move.dropAction(), &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &dropped);
    }
    // True means the position was offered. Whether the drop itself was accepted is not reported,
    // so tests check its effect in the model or the project.
    return true;
}

// Viewport coordinates, as dragOnto needs them. The middle of a row means a drop on that row;
// rowTopEdge gives the position for a drop between rows.
QPoint rowCentre(const appSetTableView *table, int row)
{
    return table->visualRect(table->model()->index(row, 0)).center();
}

// One pixel below the upper border, so the point still lies in this row but reads as the gap above
// it. The 10 pixels to the right keep it off the corner.
QPoint rowTopEdge(const appSetTableView *table, int row)
{
    return table->visualRect(table->model()->index(row, 0)).topLeft() + QPoint(10, 1);
}

QPoint tileCentre(const appAssetCollectionView *grid, int row)
{
    return grid->visualRect(grid->model()->index(row, 0)).center();
}

// The index in the model's filtered group list, which the tests also use as the table's row. Row 0
// is "All", so a check for a value above 0 rules out both a missing group (-1) and that row. With
// equal names the first one is returned.
int groupRow(const AssetManagerModel &model, const QString &name)
{
    for (int i = 0; i < model.filteredGroupArray().size(); ++i)
        if (assetText(model.filteredGroupArray().at(i), QStringLiteral("name")) == name)
            return i;
    return -1;
}

// Looks the path up again at each call, so a test sees the project as it is now, after a drop or
// an embedding. A path that is not in the project gives an empty Value instead of an index of -1
// reaching at().
Value recordOf(const ProjectState &state, const QString &path)
{
    const int index = indexOfAssetPath(state.projectAssetArray, path);
    return index >= 0 ? state.projectAssetArray.at(index).deref() : Value();
}

// The order of the members matters: the model refers to the harness's document and the window to
// the model. Members are destroyed in reverse, so the window goes first and the harness last.
struct ManagerWindow
{
    AssetHarness h;
    AssetManagerModel model{*h.doc};
    std::unique_ptr<newAssetManager> manager;

    // The library is loaded before any window exists, so that tests can add assets and groups
    // through the model first and call open() afterwards.
    ManagerWindow() { model.refreshLibrary(kAllAssetGroup); }
    ~ManagerWindow()
    {
        // The application keeps the widget that took a drag's enter as the
        // drag's target until the drag drops or leaves. A drag a test left
        // hovering would keep pointing at this window after it is gone, and
        // the next test's drag events would be delivered to it.
        if (manager) {
            // Skipped when there is no window, as in a test that has closed it with
            // manager.reset().
            QDragLeaveEvent leave;
            QApplication::sendEvent(manager->assetGrid()->viewport(), &leave);
        }
    }

    // Shows the window on `group`. Call it after the assets and groups are prepared; positions of
    // tiles and rows can be asked for only once it has returned.
    void open(const QString &group = kAllAssetGroup)
    {
        // The group is chosen before the window is built, so the window starts out with it.
        model.refreshLibrary(group);
        manager = std::make_unique<newAssetManager>(model);
        // No waiting after a click, since the tests look at the selection's effects straight away.
        manager->selectionDelayMs = 0;
        manager->resize(1000, 700);
        manager->show();
        // A fatal assertion in a helper leaves just the helper: the test itself runs on after a
        // failure here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    }
    // A new asset goes in front of those already there, so tests add them backwards: c, b, a gives
    // the order a, b, c. It also joins the group shown at that moment.
    QString add(const QString &name)
    {
        // The canonical path is both stored and returned, so later lookups by path match even
        // where the temporary folder is reached through a link.
        const QString path = QFileInfo(writeImage(h.file(name))).canonicalFilePath();
        model.processAddingNewAsset(path, false);
        return path;
    }
    // Selects the tile and starts dragging it, as a press and move on it
    // does; what the drag carries.
    std::unique_ptr<QMimeData> startTileDrag(int row)
    {
        // The selection is set in the view and in the model, because no mouse event does it here.
        // The caller owns the returned data and emits dragEnded itself where the test needs it.
        appAssetCollectionView *grid = manager->assetGrid();
        grid->selectRows({row});
        model.setSelection({row});
        Q_EMIT grid->dragStarted({row});
        return std::unique_ptr<QMimeData>(grid->dragData({row}));
    }
    // Appends the group and returns its identifier, not its name. The new group becomes the shown
    // one, so assets added next join it; tests that want "All" have to switch back.
    QString addGroup(const QString &name)
    {
        // The current size as position means the end of the list; the call returns the index the
        // group was given.
        const int at = model.processAddingNewGroup(int(model.filteredGroupArray().size()), name, true);
        return groupAttr(model.filteredGroupArray().at(at));
    }
};

} // namespace

TEST(AssetGroupDrops, FilesWebImagesAndTilesJoinTheGroupTheyAreDroppedOn)
{
    ManagerWindow w;
    const QString tile = w.add(QStringLiteral("tile.png"));
    const QString photos = w.addGroup(QStringLiteral("Photos"));
    w.addGroup(QStringLiteral("Icons"));
    w.model.filterAssetGroup(kAllAssetGroup);
    w.open();
    appSetTableView *table = w.manager->assetGroupTable();
    QWidget *viewport = table->viewport();
    const int photosRow = groupRow(w.model, QStringLiteral("Photos"));
    // Also fails for -1, so the rows used below are known to exist.
    ASSERT_GT(photosRow, 0);
    for (int row : {0, photosRow}) // "All" and the groups carry their symbols
        EXPECT_FALSE(table->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull()) << row;

    // A file from outside: the row is selected, its group shown, and the file joins it.
    const QString dropped = QFileInfo(writeImage(w.h.file(QStringLiteral("outside/new.png")))).canonicalFilePath();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dropped)});
    // The centre of the row, so the file is dropped on the group and not between two groups.
    ASSERT_TRUE(dragOnto(viewport, files, rowCentre(table, photosRow)));
    EXPECT_TRUE(assetInGroup(recordOf(w.h.state, dropped), photos));
    EXPECT_EQ(w.model.activeAssetGroupID(), photos);
    EXPECT_EQ(table->currentIndex().row(), photosRow);

    // A web image becomes a hosted asset of that group (it was taken and then dropped).
    const QString address = QStringLiteral("https://127.0.0.1:1/pics/sky.png");
    // The address is on the local machine and no server is started for it; what counts is that a
    // record with this address exists and is in the group.
    QMimeData web;
    web.setUrls({QUrl(address)});
    ASSERT_TRUE(dragOnto(viewport, web, rowCentre(table, photosRow)));
    EXPECT_TRUE(assetInGroup(recordOf(w.h.state, address), photos));

    // Kinds that are not assets are not offered a group.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(writeBytes(w.h.file(QStringLiteral("notes.txt")), "x"))});
    EXPECT_FALSE(dragOnto(viewport, text, rowCentre(table, photosRow), false));

    // Tiles dragged from the grid: the "All" row changes nothing, a group row adds its group.
    w.model.filterAssetGroup(kAllAssetGroup);
    // The drops above made Photos the shown group, and the tile is not in it yet. Without the
    // switch back to "All" it would not be found here and the row would be -1.
    const int tileRow = w.model.filteredAssetArray().indexOf(recordOf(w.h.state, tile));
    ASSERT_GE(tileRow, 0);
    std::unique_ptr<QMimeData> tiles = w.startTileDrag(tileRow);
    // The drag is offered and dropped on "All", so what is tested is that the drop leaves the
    // tile's groups alone, not that it is refused.
    ASSERT_TRUE(dragOnto(viewport, *tiles, rowCentre(table, 0)));
    EXPECT_FALSE(assetInGroup(recordOf(w.h.state, tile), photos));
    // The drop before ended the first drag. The signal starts a second one, which can use the same
    // data because the tile's row has not changed.
    Q_EMIT w.manager->assetGrid()->dragStarted({tileRow});
    ASSERT_TRUE(dragOnto(viewport, *tiles, rowCentre(table, photosRow)));
    EXPECT_TRUE(assetInGroup(recordOf(w.h.state, tile), photos));
    Q_EMIT w.manager->assetGrid()->dragEnded();

    // A group row dragged to the edge above another moves there; never above "All".
    const int iconsRow = groupRow(w.model, QStringLiteral("Icons"));
    QMimeData row;
    // A dragged row travels as its number in decimal text. Here the rows are All 0, Photos 1 and
    // Icons 2, so the data is "2"; after the drop above Photos, Icons has row 1 and Photos row 2.
    row.setData(QLatin1String(appSetTableView::rowMimeType), QByteArray::number(iconsRow));
    EXPECT_FALSE(dragOnto(viewport, row, rowTopEdge(table, 0), false));
    ASSERT_TRUE(dragOnto(viewport, row, rowTopEdge(table, photosRow)));
    EXPECT_EQ(groupRow(w.model, QStringLiteral("Icons")), photosRow);
    // The project's own list must have changed too, not just the filtered one. With no group
    // filter set both use the same indexes, so photosRow fits either.
    EXPECT_EQ(assetText(w.h.state.assetGroupArray.at(photosRow), QStringLiteral("name")), QStringLiteral("Icons"));
}

// "kept" is added before the group exists and so stays outside it. The window shows Photos, which
// means the grid does not display the file that is dropped again.
TEST(AssetGridDrops, OutsideFilesThatAreAssetsOrWorkingCopiesAreNotAddedAgain)
{
    ManagerWindow w;
    const QString kept = w.add(QStringLiteral("kept.png"));
    const QString photos = w.addGroup(QStringLiteral("Photos"));
    w.add(QStringLiteral("shown.png")); // joins Photos, the shown group
    w.open(photos);
    ASSERT_EQ(w.model.activeAssetGroupID(), photos);
    QWidget *viewport = w.manager->assetGrid()->viewport();
    // Both counts are taken before the drops: a file wrongly taken would raise the first, a
    // question about its name the second.
    const int before = assetCount(w.h.state.projectAssetArray);
    const int alertsBefore = int(w.h.alerts.size());

    struct Case
    {
        const char *what;
        QString path;
    };
    // A picture in the folder where the document keeps the working copies of embedded assets. It
    // is a real image file, so its location is the one reason left to refuse it.
    const QString workingCopy = writeImage(w.h.doc->workingCopies().embeddedFolder() + QStringLiteral("/copy.png"));
    for (const Case &c : {Case{"an asset of another group", kept}, Case{"a working copy", workingCopy}}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.path)});
        // The drop is left switched on: were the drag offered by mistake, it would go through and
        // the counts below would show it as well.
        EXPECT_FALSE(dragOnto(viewport, data, QPoint(40, 300))) << c.what;
    }
    EXPECT_EQ(assetCount(w.h.state.projectAssetArray), before);
    EXPECT_EQ(w.h.alerts.size(), alertsBefore) << "no question about a duplicate name";

    // A new file is taken.
    QMimeData fresh;
    fresh.setUrls({QUrl::fromLocalFile(writeImage(w.h.file(QStringLiteral("outside/fresh.png"))))});
    // The same position as above, which shows that the refusals were about the files and not about
    // the place.
    ASSERT_TRUE(dragOnto(viewport, fresh, QPoint(40, 300)));
    EXPECT_EQ(assetCount(w.h.state.projectAssetArray), before + 1);
}

TEST(AssetGridDrops, HoldingATileStillSwitchesToManageModeAndMovesIt)
{
    ManagerWindow w;
    const QString c = w.add(QStringLiteral("c.png"));
    const QString b = w.add(QStringLiteral("b.png"));
    const QString a = w.add(QStringLiteral("a.png")); // "All" shows a, b, c
    w.open();
    appAssetCollectionView *grid = w.manager->assetGrid();
    ASSERT_EQ(assetPaths(w.h.state.projectAssetArray), (QStringList{a, b, c}));
    // Row 0 is a.png.
    std::unique_ptr<QMimeData> tile = w.startTileDrag(0);

    // The spy is set up before the drag, so that an early switch cannot be missed.
    QSignalSpy manage(w.manager->manageSwitch(), &QCheckBox::toggled);
    // Refused while it is held: the reorder waits for the pointer to rest.
    EXPECT_FALSE(dragOnto(grid->viewport(), *tile, tileCentre(grid, 2), false));
    // First the note, then manage mode with the tile where it is held.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The labels are searched anew at each poll, since the note may be created only when
            // it is needed. The wait also ends when the mode switches, and the check after it
            // tells which of the two came first.
            for (const QLabel *label : grid->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == QStringLiteral("Hold Position to Reorder"))
                    return true;
            return manage.count() > 0;
        },
        5000));
    EXPECT_EQ(manage.count(), 0) << "the note shows before the switch";
    // The count is asked first because wait() reacts only to signals that arrive after it is
    // called.
    ASSERT_TRUE(manage.count() > 0 || manage.wait(5000));
    EXPECT_TRUE(w.model.editMode());
    EXPECT_TRUE(w.h.sounds.contains(QStringLiteral("Morse")));
    // Tile a went from row 0 to row 2, so b and c each moved up by one.
    EXPECT_EQ(assetPaths(w.h.state.projectAssetArray), (QStringList{b, c, a}));
    Q_EMIT grid->dragEnded();
}

// The group is created first and is therefore the shown one, so the three assets join it as they
// are added.
TEST(AssetGridDrops, ReorderingInsideAGroupKeepsItsOwnOrder)
{
    ManagerWindow w;
    const QString photos = w.addGroup(QStringLiteral("Photos"));
    const QString c = w.add(QStringLiteral("c.png"));
    const QString b = w.add(QStringLiteral("b.png"));
    const QString a = w.add(QStringLiteral("a.png"));
    w.open(photos);
    ASSERT_EQ(w.model.activeAssetGroupID(), photos);
    appAssetCollectionView *grid = w.manager->assetGrid();
    // Manage mode is on before the drag, so the grid offers the reorder at once and the hold
    // gesture is not needed.
    w.manager->manageSwitch()->setChecked(true);
    std::unique_ptr<QMimeData> tile = w.startTileDrag(0);
    ASSERT_TRUE(dragOnto(grid->viewport(), *tile, tileCentre(grid, 2)));

    const int row = groupRow(w.model, QStringLiteral("Photos"));
    QStringList order;
    // A group keeps its order as a list of asset identifiers. Each is looked up among the
    // project's records to get a path, so `order` follows the group and not the project.
    for (const QString &id : groupIDArray(w.h.state.assetGroupArray.at(row)))
        for (const Value &record : w.h.state.projectAssetArray.items())
            if (assetID(record) == id)
                order << assetPath(record);
    EXPECT_EQ(order, (QStringList{b, c, a}));
    EXPECT_EQ(assetPaths(w.h.state.projectAssetArray), (QStringList{a, b, c})) << "the project's own order stays";
}

TEST(AssetTileRename, ClickingTheNameOfASelectedEmbeddedTileRenamesItInPlace)
{
    ManagerWindow w;
    // Set before the assets are added, because it decides whether they are embedded as they come
    // in.
    w.h.state.embedAssetsByDefault = true;
    const QString logo = w.add(QStringLiteral("logo.png"));
    w.add(QStringLiteral("taken.png"));
    w.open();
    // toggleEditSidebar() flips the state, hence the check. This comes before the tile's rectangle
    // is read, as the sidebar takes width from the grid.
    if (w.manager->editSidebar()->isVisible())
        w.manager->toggleEditSidebar();
    appAssetCollectionView *grid = w.manager->assetGrid();
    // "All" shows the project's assets in their own order, so the index in the project serves as
    // the grid's row.
    const int row = indexOfAssetPath(w.h.state.projectAssetArray, logo);
    ASSERT_GE(row, 0);
    const QRect tile = grid->visualRect(grid->model()->index(row, 0));
    // The name is drawn at the foot of the tile, so the click goes 16 pixels above its lower edge,
    // in the middle.
    const QPoint name(tile.center().x(), tile.bottom() - 16);

    // The first click selects the tile; only a click on the selected tile's name renames it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(QStringLiteral("inlineAssetName")), nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, name);
    // The field is a child of the viewport, so it is found there by its object name.
    auto *field = grid->viewport()->findChild<QLineEdit *>(QStringLiteral("inlineAssetName"));
    ASSERT_NE(field, nullptr);
    // The extension is not offered for editing.
    EXPECT_EQ(field->text(), QStringLiteral("logo"));

    // An asset added meanwhile moves the tile; the field moves with it.
    w.model.processAddingNewAsset(QFileInfo(writeImage(w.h.file(QStringLiteral("first.png")))).canonicalFilePath(), true);
    // Lets the pending layout run, so that the rectangles compared below are the new ones.
    QApplication::processEvents();
    const int shifted = int(w.model.filteredAssetArray().indexOf(recordOf(w.h.state, logo)));
    // If the row had stayed the same, the next check would pass without the field having moved.
    ASSERT_NE(shifted, row);
    // The field's geometry is relative to the viewport, its parent, and so is visualRect: the two
    // can be compared directly.
    EXPECT_TRUE(grid->visualRect(grid->model()->index(shifted, 0)).contains(field->geometry().center()));

    // A taken name shows red; the name typed last is the one kept, with the file's own extension.
    field->selectAll();
    // Everything is selected first, so the typed name replaces the old one instead of being added
    // to it.
    QTest::keyClicks(field, QStringLiteral("taken"));
    EXPECT_TRUE(field->styleSheet().contains(QStringLiteral("red")));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("sunset.jpg"));
    QTest::keyClick(field, Qt::Key_Return);
    // Typing "sunset.jpg" for a PNG gives "sunset.png" in the same folder: the typed extension is
    // replaced by the one the file has.
    const QString renamed = QFileInfo(logo).path() + QStringLiteral("/sunset.png");
    EXPECT_GE(indexOfAssetPath(w.h.state.projectAssetArray, renamed), 0);
    // The embedded data has to be found under the new path too, or the renamed record would have
    // lost its bytes.
    EXPECT_TRUE(isEmbeddedAsset(w.h.state, renamed));

    // An empty name changes nothing.
    const int again = indexOfAssetPath(w.h.state.projectAssetArray, renamed);
    const QRect moved = grid->visualRect(grid->model()->index(again, 0));
    // The tile is selected in the view and the model directly, so a single click on its name is
    // enough to open the field.
    grid->selectRows({again});
    w.model.setSelection({again});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(moved.center().x(), moved.bottom() - 16));
    // The pointer is fetched again, because the first field's work ended with Return.
    field = grid->viewport()->findChild<QLineEdit *>(QStringLiteral("inlineAssetName"));
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_GE(indexOfAssetPath(w.h.state.projectAssetArray, renamed), 0);
}

// In manage mode the order changes while the drag still hovers, before any drop. The test checks
// that this change is provisional: a drag that leaves the grid restores the order.
TEST(AssetGridDrops, ATileMovedAboutInManageModeGoesBackWhenTheDragLeavesTheGrid)
{
    ManagerWindow w;
    const QString c = w.add(QStringLiteral("c.png"));
    const QString b = w.add(QStringLiteral("b.png"));
    const QString a = w.add(QStringLiteral("a.png"));
    w.open();
    appAssetCollectionView *grid = w.manager->assetGrid();
    w.manager->manageSwitch()->setChecked(true);
    std::unique_ptr<QMimeData> tile = w.startTileDrag(0);
    // Hovers over the last tile without dropping; a moves from row 0 to row 2 and the drag stays
    // open for the leave below.
    ASSERT_TRUE(dragOnto(grid->viewport(), *tile, tileCentre(grid, 2), false));
    EXPECT_EQ(assetPaths(w.h.state.projectAssetArray), (QStringList{b, c, a})) << "the tile follows the pointer";

    QDragLeaveEvent leave;
    QApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_EQ(assetPaths(w.h.state.projectAssetArray), (QStringList{a, b, c}));
    // The restored tiles are still those of the active project.
    EXPECT_EQ(w.model.assetSourceProjectID(), w.h.activeID);
    Q_EMIT grid->dragEnded();
}

TEST(AssetSearchFields, TypingNarrowsTheGridAndTheGroupTable)
{
    ManagerWindow w;
    // Each pair is a file name and its keywords. The records are appended straight to the project,
    // so they keep the order written here, unlike those from add(). Each identifier is made from
    // the list as it stands, with the earlier records in it.
    for (const auto &[name, keywords] : {std::pair{"logo.png", "a"}, {"my-logo.png", "b"}, {"site.png", "logo"},
                                         {"other.png", "c"}})
        w.h.state.projectAssetArray.append(makeAssetRecord(w.h.file(QLatin1String(name)), QString(),
                                                           QLatin1String(keywords),
                                                           newAssetID(w.h.state.projectAssetArray)));
    w.addGroup(QStringLiteral("Photos"));
    w.addGroup(QStringLiteral("Old photos"));
    w.addGroup(QStringLiteral("Graphics"));
    w.open();

    // File-name matches first, in reverse keyword order, then the keyword-only match.
    QTest::keyClicks(w.manager->searchField(), QStringLiteral("logo"));
    QStringList names;
    for (const Value &record : w.model.filteredAssetArray())
        names << assetFileName(record);
    EXPECT_EQ(names, (QStringList{QStringLiteral("my-logo.png"), QStringLiteral("logo.png"), QStringLiteral("site.png")}));
    EXPECT_EQ(w.manager->assetGrid()->model()->rowCount(), 3);
    w.manager->searchField()->clear();
    EXPECT_EQ(w.manager->assetGrid()->model()->rowCount(), 4);

    auto *groupFilter = w.manager->findChild<QLineEdit *>(QStringLiteral("groupFilterField"));
    ASSERT_NE(groupFilter, nullptr);
    // Matches "Photos" and "Old photos", so case is ignored and the text may stand inside the
    // name. The "All" row is filtered out as well.
    QTest::keyClicks(groupFilter, QStringLiteral("pho"));
    QStringList groups;
    appSetTableView *table = w.manager->assetGroupTable();
    for (int row = 0; row < table->model()->rowCount(); ++row)
        groups << table->model()->index(row, 0).data().toString();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Photos"), QStringLiteral("Old photos")}));

    // Adding a group clears the group filter, the field included; showing
    // the project afresh (another tab, a reload) clears the asset search too.
    QTest::keyClicks(w.manager->searchField(), QStringLiteral("logo"));
    w.model.addNewAssetGroup();
    EXPECT_TRUE(groupFilter->text().isEmpty());
    // "All", the three groups from above and the new one.
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(w.manager->searchField()->text(), QStringLiteral("logo"));
    // The same call open() uses to load the library, here with a search still typed in.
    w.model.refreshLibrary(kAllAssetGroup);
    EXPECT_TRUE(w.manager->searchField()->text().isEmpty());
    EXPECT_EQ(w.manager->assetGrid()->model()->rowCount(), 4);
}

// The menu is read while it is open, once without a selection and once with a tile clicked.
TEST(AssetToolbar, TheMinusMenuOffersDeleteAssetOnlyWithASelection)
{
    ManagerWindow w;
    w.add(QStringLiteral("a.png"));
    w.open();
    auto *minus = w.manager->findChild<QToolButton *>(QStringLiteral("removeAssetsBtn"));
    ASSERT_NE(minus, nullptr);
    // Opens the menu with a click and returns the texts it shows. No open popup leaves the list
    // empty, which fails the comparison.
    auto shownItems = [&] {
        QStringList shown;
        // Set before the click, which returns only once the menu has closed: the timer then fires
        // inside the menu's event loop, reads the entries and closes it. That is also why
        // capturing `shown` by reference works.
        QTimer::singleShot(0, minus, [&shown] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *item : menu->actions())
                    if (item->isVisible())
                        shown << item->text();
                menu->close();
            }
        });
        QTest::mouseClick(minus, Qt::LeftButton);
        return shown;
    };
    EXPECT_EQ(shownItems(), QStringList{QStringLiteral("Delete All Unused")});
    QTest::mouseClick(w.manager->assetGrid()->viewport(), Qt::LeftButton, {},
                      tileCentre(w.manager->assetGrid(), 0));
    EXPECT_EQ(shownItems(), (QStringList{QStringLiteral("Delete Asset"), QStringLiteral("Delete All Unused")}));
}

// Enough tiles for the grid to scroll in a small window, so the selected tile can be out of view
// before the tiles are enlarged. The low window also leaves the sidebar less height than its
// content needs.
TEST(AssetToolbar, AResizedGridKeepsTheSelectedTileInViewAndAShortSidebarScrolls)
{
    ManagerWindow w;
    // Two digits padded with zeros: tile-00 to tile-39.
    for (int i = 0; i < 40; ++i)
        w.add(QStringLiteral("tile-%1.png").arg(i, 2, 10, QLatin1Char('0')));
    w.open();
    w.manager->resize(900, 500);
    QApplication::processEvents();
    appAssetCollectionView *grid = w.manager->assetGrid();
    const int last = grid->model()->rowCount() - 1;
    // A real click needs the last tile inside the viewport, so the grid is scrolled down before
    // its position is asked for.
    grid->scrollToBottom();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tileCentre(grid, last));
    ASSERT_EQ(w.model.selection(), QList<int>{last});
    grid->scrollToTop();
    // The selected tile must be out of view now; otherwise its being visible after the resize
    // would prove nothing.
    ASSERT_FALSE(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(last, 0))));

    QToolButton *larger = nullptr;
    // The button is found by its label, held either as the accessible name or as the text.
    for (QToolButton *button : w.manager->findChildren<QToolButton *>())
        if (button->accessibleName() == QStringLiteral("Larger") || button->text() == QStringLiteral("Larger"))
            larger = button;
    ASSERT_NE(larger, nullptr);
    QTest::mouseClick(larger, Qt::LeftButton);
    // The new tile size takes effect in a later layout, which has to run before the rectangle is
    // read.
    QApplication::processEvents();
    // Part of the tile in view is enough.
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(last, 0))));

    auto *sidebar = qobject_cast<QScrollArea *>(w.manager->editSidebar());
    ASSERT_NE(sidebar, nullptr);
    // The content keeps at least 700 pixels of height while its viewport has less, so the sidebar
    // scrolls instead of squeezing its fields.
    EXPECT_GE(sidebar->widget()->height(), 700);
    EXPECT_LT(sidebar->viewport()->height(), 700);
}

TEST(AssetGridDrops, AFolderDroppedWhileTheGroupsAreHiddenShowsThemWithItsNewGroup)
{
    ManagerWindow w;
    w.open();
    // The toggle flips the state, so it is called only if the table is showing.
    if (w.manager->assetGroupTable()->isVisible())
        w.manager->toggleLeftSidebar();
    ASSERT_FALSE(w.manager->assetGroupTable()->isVisible());
    const QString folder = w.h.file(QStringLiteral("Holiday"));
    // The folder holds one image, so the drop has an asset to bring in along with the group.
    writeImage(folder + QStringLiteral("/beach.png"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    ASSERT_TRUE(dragOnto(w.manager->assetGrid()->viewport(), data, QPoint(40, 200)));
    EXPECT_TRUE(w.manager->assetGroupTable()->isVisible());
    // The group carries the folder's name. Above 0 excludes a missing group and the "All" row.
    EXPECT_GT(groupRow(w.model, QStringLiteral("Holiday")), 0);
}

// Covers both answers of the preview: a JPEG is refused with a note, a PNG replaces the bytes
// stored for the selected PNG.
TEST(AssetSidebarPreview, AFileOfTheSameKindDroppedOnThePreviewReplacesTheEmbeddedBytes)
{
    ManagerWindow w;
    w.h.state.embedAssetsByDefault = true;
    const QString logo = w.add(QStringLiteral("logo.png"));
    w.open();
    // The preview sits in this sidebar, and the warning label can only count as visible if the
    // sidebar is showing.
    if (!w.manager->editSidebar()->isVisible())
        w.manager->toggleEditSidebar();
    appAssetCollectionView *grid = w.manager->assetGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tileCentre(grid, 0));
    auto *preview = w.manager->editSidebar()->findChild<assetManagerPreviewView *>();
    ASSERT_NE(preview, nullptr);
    auto *action = w.manager->editSidebar()->findChild<QPushButton *>(QStringLiteral("assetActionBtn"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->toolTip(), QStringLiteral("Edit Asset"));

    // Another kind is refused and says which kind the drop must be.
    QMimeData jpeg;
    jpeg.setUrls({QUrl::fromLocalFile(writeImage(w.h.file(QStringLiteral("other.jpg")), QSize(4, 4), "jpg"))});
    // The preview gives its answer to the enter alone, so the events are made here instead of
    // through dragOnto, which judges the move.
    QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &jpeg, Qt::LeftButton, {});
    QApplication::sendEvent(preview, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(preview->warningLabel()->isVisible());
    EXPECT_EQ(preview->warningLabel()->text(), QStringLiteral("PNG Only"));
    QDragLeaveEvent leave;
    // Ends the refused drag before the next one enters.
    QApplication::sendEvent(preview, &leave);

    // The extension is in capitals to show that the kind is compared without regard to case. Size
    // and colour make the bytes differ from those already embedded.
    const QString replacement = writeImage(w.h.file(QStringLiteral("NEW.PNG")), QSize(9, 9), "png", Qt::blue);
    QFile file(replacement);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept for an exact comparison: the file must be stored byte for byte, not encoded again.
    const QByteArray bytes = file.readAll();
    QMimeData png;
    png.setUrls({QUrl::fromLocalFile(replacement)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &png, Qt::LeftButton, {});
    QApplication::sendEvent(preview, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &png, Qt::LeftButton, {});
    QApplication::sendEvent(preview, &drop);
    // Looked up under the old path: the contents are replaced while the asset keeps its name and
    // place, and NEW.PNG does not become one itself.
    const int index = indexOfEmbeddedRecord(w.h.state.projectEmbeddedAssetArray, logo);
    ASSERT_GE(index, 0);
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.at(index).deref().value(QStringLiteral("data")).toData(), bytes);
    // The bytes exist twice, in the project's record and in the working copy on disk, and both
    // have to change together.
    QFile copy(w.h.doc->workingCopies().getEmbeddedAssetPath(logo));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes) << "the canvas's working copy follows";
    EXPECT_FALSE(w.h.scriptsStartingWith(QStringLiteral("ROIS(")).isEmpty());
}

namespace {

// A red photograph of `size` whose noise keeps its PNG large (about 3 bytes a pixel).
QString writeNoisyRedPhoto(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run, so the file's size stays within the limits
    // the tests assert.
    QRandomGenerator random(50);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 r = random.generate();
            // Red lies between 190 and 249, green and blue between 0 and 49. Every pixel thus
            // meets the test for red in redAndDarkPixels, which asks for more than 150 and less
            // than 90.
            line[x] = qRgb(190 + int(r % 60), int((r >> 8) % 50), int((r >> 16) % 50));
        }
    }
    image.save(path, "png");
    return QFileInfo(path).canonicalFilePath();
}

// How many pixels of the tile at `row` are clearly red, and how many are dark.
std::pair<int, int> redAndDarkPixels(appAssetCollectionView *grid, int row)
{
    // Grabs what is really painted, dimming and spinner included. The loops use the image's own
    // size, as it may have more pixels than the rectangle on a scaled display.
    const QImage tile = grid->viewport()->grab(grid->visualRect(grid->model()->index(row, 0))).toImage();
    int red = 0, dark = 0;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            const QColor c = tile.pixelColor(x, y);
            // Each comparison counts as 0 or 1.
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            // The three channels together reach 765 at most. A typical photo pixel such as 220,
            // 25, 25 adds up to 270 and is not dark.
            dark += c.red() + c.green() + c.blue() < 200;
        }
    return {red, dark};
}

// Chooses an entry of the tile's context menu with a click, as the user does.
void chooseFromTileMenu(newAssetManager &manager, int row, const char *title)
{
    // The menu stays open when sendEvent returns, so it can be searched and clicked from here,
    // with no timer. The helper returns void because ASSERT and FAIL need that, and they end just
    // this helper.
    appAssetCollectionView *grid = manager.assetGrid();
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    QMenu *menu = nullptr;
    // Closed menus may still be children of the window, so the title alone is not enough and the
    // menu must also be visible.
    for (QMenu *candidate : manager.findChildren<QMenu *>())
        if (candidate->isVisible() && candidate->title() == QLatin1String("Context Menu"))
            menu = candidate;
    ASSERT_NE(menu, nullptr);
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String(title)) {
            // Returns right after the click: it closes the menu, and the list of actions must not
            // be walked any further.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    FAIL() << "no entry " << title;
}

} // namespace

TEST(AssetTileEmbed, EmbedDimsTheTileUnderASpinnerWhileAWorkerCompressesTheFile)
{
    ManagerWindow w;
    Preferences().setBool(QStringLiteral("autoCompressAssets"), true);
    // Over 2 MB, so it is compressed, and under the 3 MB a linked file may have.
    const QString photo = writeNoisyRedPhoto(w.h.file(QStringLiteral("photo.png")), QSize(1800, 700));
    // The lower limit counts in units of 1024 (2,097,152 bytes), the upper one in thousands
    // (3,000,000 bytes). The photo has to lie between them.
    ASSERT_GT(QFileInfo(photo).size(), 2 * 1048576);
    ASSERT_LT(QFileInfo(photo).size(), 3 * 1000 * 1000);
    w.model.processAddingNewAsset(photo, false);
    w.open();
    appAssetCollectionView *grid = w.manager->assetGrid();
    const int row = assetGridRowOf(w.model, photo);
    ASSERT_GE(row, 0);
    // Taken before the embedding starts, for comparison. At least 101 red pixels must be there, or
    // a count of 0 later would not show any dimming.
    const auto [redBefore, darkBefore] = redAndDarkPixels(grid, row);
    ASSERT_GT(redBefore, 100);

    // Connected before the entry is chosen, so that the end cannot slip by unseen.
    QSignalSpy finished(w.manager.get(), &newAssetManager::assetEmbeddingFinished);
    chooseFromTileMenu(*w.manager, row, "Embed");
    // The click has returned while the file is still being compressed: the
    // picture is dimmed under a spinner and the project is already unsaved.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(assetEmbeddedFlag(recordOf(w.h.state, photo)));
    EXPECT_GT(w.h.unsavedCount, 0);
    const auto [redDuring, darkDuring] = redAndDarkPixels(grid, row);
    EXPECT_EQ(redDuring, 0) << "dimmed";
    // The margin of 10 keeps a few stray dark pixels from passing as a spinner.
    EXPECT_GT(darkDuring, darkBefore + 10) << "the spinner";
    chooseFromTileMenu(*w.manager, row, "Embed"); // a second choice while it runs starts nothing
    // A save while the file is read counts the project saved with the asset
    // still linked: the stored bytes must make it unsaved again.
    const int unsavedBeforeTheBytes = w.h.unsavedCount;

    // Runs the event loop, through which the worker's result arrives.
    ASSERT_TRUE(finished.wait(30000));
    // The signal carries the asset's path and whether it was embedded.
    EXPECT_EQ(finished.first().at(0).toString(), photo);
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_TRUE(assetEmbeddedFlag(recordOf(w.h.state, photo)));
    EXPECT_GT(w.h.unsavedCount, unsavedBeforeTheBytes);
    ASSERT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 1u);
    const QImage stored =
        QImage::fromData(w.h.state.projectEmbeddedAssetArray.at(0).deref().value(QStringLiteral("data")).toData());
    // The longer side shrinks from 1800 to 1500, a factor of 5/6, and 700 * 5/6 = 583.3 gives 583.
    EXPECT_EQ(stored.size(), QSize(1500, 583)) << "compressed to the longest side allowed";
    QApplication::processEvents();
    // The row is asked for again, in case the refresh after embedding has moved the tile.
    const int shown = assetGridRowOf(w.model, photo);
    EXPECT_GT(redAndDarkPixels(grid, shown).first, 100) << "the picture is back at full strength";
    EXPECT_TRUE(w.h.alerts.isEmpty()) << w.h.alerts.join(QLatin1Char('\n')).toStdString();
    // One more turn of the event loop gives a second end signal, had the repeated choice started
    // anything, the chance to arrive before the count.
    QTest::qWait(0);
    EXPECT_EQ(finished.size(), 1);
}

TEST(AssetTileEmbed, AnAssetDeletedWhileItsFileIsReadIsNotEmbedded)
{
    ManagerWindow w;
    const QString photo = writeNoisyRedPhoto(w.h.file(QStringLiteral("photo.png")), QSize(1200, 800));
    w.model.processAddingNewAsset(photo, false);
    w.open();
    const int row = assetGridRowOf(w.model, photo);
    ASSERT_GE(row, 0);
    QSignalSpy finished(w.manager.get(), &newAssetManager::assetEmbeddingFinished);
    chooseFromTileMenu(*w.manager, row, "Embed");
    // The replies have to be ready before the deletion, which asks its questions while it runs.
    w.h.answers = {true, true};
    w.model.setSelection({row});
    ASSERT_TRUE(w.model.deleteSelectedAssets());
    // The record is gone before the worker's result has been handled, which is the case under
    // test.
    ASSERT_LT(indexOfAssetPath(w.h.state.projectAssetArray, photo), 0);
    w.h.alerts.clear(); // the question before deleting

    ASSERT_TRUE(finished.wait(30000));
    // The end is still signalled, with false, so whoever waits for it is not left hanging.
    EXPECT_FALSE(finished.first().at(1).toBool());
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 0u);
    EXPECT_TRUE(w.h.alerts.isEmpty()) << "a deleted asset is no failure";
}

TEST(AssetTileEmbed, AnEmbeddingStartedInAWindowThatClosesStillLandsInTheProject)
{
    ManagerWindow w;
    const QString photo = writeNoisyRedPhoto(w.h.file(QStringLiteral("photo.png")), QSize(1200, 800));
    w.model.processAddingNewAsset(photo, false);
    w.open();
    chooseFromTileMenu(*w.manager, assetGridRowOf(w.model, photo), "Embed");
    // Makes sure that the embedding is still under way when the window closes.
    ASSERT_FALSE(assetEmbeddedFlag(recordOf(w.h.state, photo)));
    // Destroys the window, and with it the sender of assetEmbeddingFinished. The project's record
    // is therefore polled instead of a spy.
    w.manager.reset();
    EXPECT_TRUE(waitUntil([&] { return assetEmbeddedFlag(recordOf(w.h.state, photo)); }));
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 1u);
}

namespace {

// The other open project becomes the active one, as a switch of project tabs does.
void switchProject(ManagerWindow &w)
{
    // Identifier, state and session change places together; swapping just some of them would
    // attach one project's contents to the other's identifier. The model is refreshed last, so it
    // reads the new state. A second call switches back.
    std::swap(w.h.activeID, w.h.backgroundID);
    std::swap(w.h.state, w.h.backgroundState);
    std::swap(w.h.session, w.h.backgroundSession);
    w.model.refreshLibrary(kAllAssetGroup);
}

// Waits for an Embed's end, which may already have come while events ran.
bool embeddingFinished(QSignalSpy &finished)
{
    // wait() sees only signals that come after it is called, so those already recorded are checked
    // first.
    return !finished.isEmpty() || finished.wait(30000);
}

} // namespace

TEST(AssetTileEmbed, AnEmbeddingFinishedAfterAProjectSwitchLandsInTheProjectItWasStartedIn)
{
    ManagerWindow w;
    const QString photo = writeNoisyRedPhoto(w.h.file(QStringLiteral("photo.png")), QSize(1200, 800));
    const QString again = writeNoisyRedPhoto(w.h.file(QStringLiteral("again.png")), QSize(1200, 800));
    w.model.processAddingNewAsset(photo, false);
    w.model.processAddingNewAsset(again, false);
    // With the same path in both projects, the path alone cannot tell where the bytes belong; the
    // project's identifier has to.
    w.h.addRecord(photo, QString(), &w.h.backgroundState); // the other project links the same file
    w.open();
    QSignalSpy finished(w.manager.get(), &newAssetManager::assetEmbeddingFinished);
    chooseFromTileMenu(*w.manager, assetGridRowOf(w.model, photo), "Embed");
    const QString started = w.h.activeID;
    switchProject(w);
    QApplication::processEvents();
    // Full red means not dimmed: the mark for a running embedding belongs to one project's asset,
    // not to the file.
    EXPECT_GT(redAndDarkPixels(w.manager->assetGrid(), assetGridRowOf(w.model, photo)).first, 100)
        << "the other project's tile of the same file is not being embedded";

    ASSERT_TRUE(embeddingFinished(finished));
    EXPECT_TRUE(finished.first().at(1).toBool());
    // The starting project now sits in the background under its own identifier, so the checks
    // below look at the right state.
    ASSERT_EQ(w.h.backgroundID, started);
    EXPECT_TRUE(assetEmbeddedFlag(recordOf(w.h.backgroundState, photo)));
    EXPECT_EQ(w.h.backgroundState.projectEmbeddedAssetArray.items().size(), 1u);
    EXPECT_FALSE(assetEmbeddedFlag(recordOf(w.h.state, photo)));
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 0u);
    EXPECT_TRUE(w.h.alerts.isEmpty()) << w.h.alerts.join(QLatin1Char('\n')).toStdString();

    // Closed before the file was read: the user is told it was not embedded.
    switchProject(w);
    // Emptied so that first() refers to the second embedding.
    finished.clear();
    chooseFromTileMenu(*w.manager, assetGridRowOf(w.model, again), "Embed");
    switchProject(w);
    // After the switch this held the starting project's identifier. With it replaced, the result
    // finds no open project to go to.
    w.h.backgroundID = QStringLiteral("CCCCCCCC"); // the project it was started in is gone
    ASSERT_TRUE(embeddingFinished(finished));
    EXPECT_FALSE(finished.first().at(1).toBool());
    ASSERT_EQ(w.h.alerts.size(), 1);
    EXPECT_TRUE(w.h.alerts.first().contains(QLatin1String("again.png"))) << w.h.alerts.first().toStdString();
    EXPECT_TRUE(w.h.alerts.first().contains(QLatin1String("not embedded"))) << w.h.alerts.first().toStdString();
}

// Two ways of embedding overlap on one path: the tile's worker is still busy when Embed All stores
// the file. The late result must not add a second record.
TEST(AssetTileEmbed, EmbedAllWhileATileIsEmbeddingLeavesOneRecordForThePath)
{
    ManagerWindow w;
    // Large enough to be compressed by the tile's Embed, and stored as it is by Embed All.
    Preferences().setBool(QStringLiteral("autoCompressAssets"), true);
    const QString photo = writeNoisyRedPhoto(w.h.file(QStringLiteral("photo.png")), QSize(1800, 700));
    w.model.processAddingNewAsset(photo, false);
    w.open();
    QSignalSpy finished(w.manager.get(), &newAssetManager::assetEmbeddingFinished);
    chooseFromTileMenu(*w.manager, assetGridRowOf(w.model, photo), "Embed");
    // Answers the question Embed All asks before it starts.
    w.h.answers = {true};
    w.h.doc->bulkEmbedAssets();
    // Embed All has stored its record by the time it returns, ahead of the worker's result.
    ASSERT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 1u);
    w.h.alerts.clear(); // the question before embedding everything

    ASSERT_TRUE(embeddingFinished(finished));
    // The worker's end counts as a success although a record was already there. Which of the two
    // sets of bytes is kept is not checked here.
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 1u);
    EXPECT_TRUE(assetEmbeddedFlag(recordOf(w.h.state, photo)));
    EXPECT_TRUE(w.h.alerts.isEmpty()) << w.h.alerts.join(QLatin1Char('\n')).toStdString();
}

TEST(AssetTileEmbed, AWebAddressKeepsItsSpinnerUntilTheDownloadEnds)
{
    ManagerWindow w;
    QFile picture(writeNoisyRedPhoto(w.h.file(QStringLiteral("web.png")), QSize(400, 300)));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Serves the picture from this machine, so the download needs no outside network.
    LoopbackServer server(picture.readAll());
    const QString url = server.url(QStringLiteral("photo.png"));
    w.h.addRecord(url);
    w.open();
    appAssetCollectionView *grid = w.manager->assetGrid();
    const int row = assetGridRowOf(w.model, url);
    ASSERT_GE(row, 0);
    QSignalSpy finished(w.manager.get(), &newAssetManager::assetEmbeddingFinished);
    chooseFromTileMenu(*w.manager, row, "Embed");
    EXPECT_TRUE(finished.isEmpty()) << "still downloading";
    // Asks the model for the state behind the spinner instead of counting pixels.
    EXPECT_TRUE(grid->model()->index(row, 0).data(AssetGridModel::EmbeddingRole).toBool());

    ASSERT_TRUE(embeddingFinished(finished));
    EXPECT_EQ(finished.first().at(0).toString(), url);
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_TRUE(assetEmbeddedFlag(recordOf(w.h.state, url)));
    EXPECT_EQ(w.h.state.projectEmbeddedAssetArray.items().size(), 1u);
    // The row is looked up again, and the flag must be gone once the download has ended.
    EXPECT_FALSE(grid->model()->index(assetGridRowOf(w.model, url), 0).data(AssetGridModel::EmbeddingRole).toBool());
}
