// The section bar and the component bar as the user works them: real clicks
// on hearts, collapse buttons, tile-size buttons and menus, real keys in the
// grids, a favourite dropped onto another while organising.
#include "../sectiontestsupport.h"

#include "app/delegate/shippedsets.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/collections.h"
#include "controls/ui/linkbuttons.h"
#include "controls/ui/searchfields.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "sections/sectiondocument.h"
#include "sections/sectionlibrary.h"
#include "sections/sectionpaths.h"
#include "sections/storesearch.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/librarygrid.h"
#include "sections/ui/zundbarview.h"
#include "support/popupmenus.h"
#include "support/recordingworkspace.h"
#include "support/testfiles.h"
#include "support/uitesthelpers.h"
#include "support/wheelnotch.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QGraphicsOpacityEffect>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

struct LibraryBars : ::testing::Test
{
    QTemporaryDir support;
    QStringList scripts;
    QStringList sounds;
    std::unique_ptr<SectionDocument> sections;

    void SetUp() override
    {
        Preferences prefs;
        for (const char *key : {"zundBarFavourites", "feskBarFavourites", "zundbar_column_count", "feskBarRowCount",
                                "zundBarRowCount"})
            prefs.remove(QLatin1String(key));
        ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"),
                                          getCoreZundRootPath(support.path())));
        QDir().mkpath(getZundRootPath(support.path()));
    }
    void TearDown() override
    {
        Preferences prefs;
        for (const char *key : {"zundBarFavourites", "feskBarFavourites", "zundbar_column_count", "feskBarRowCount",
                                "zundBarRowCount"})
            prefs.remove(QLatin1String(key));
    }

    SectionDocument &makeSections()
    {
        SectionDocument::Host host;
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.playSound = [this](const QString &name) { sounds << name; };
        host.supportFolder = support.path();
        host.feskRoot = support.filePath(QStringLiteral("fesks"));
        sections = std::make_unique<SectionDocument>(std::move(host));
        sections->setUpLibraries();
        return *sections;
    }

    // Shows a bar as its popover would be, ready for input.
    static bool showBar(QWidget &bar, QSize size)
    {
        bar.resize(size);
        bar.show();
        return QTest::qWaitForWindowExposed(&bar);
    }
    static LibraryGridItem *tileNamed(LibraryGrid *grid, const QString &title, int section = -1)
    {
        for (LibraryGridItem *tile : grid->tiles())
            if (tile->tile().title == title && (section < 0 || tile->section() == section))
                return tile;
        return nullptr;
    }
    static QStringList titlesOf(LibraryGrid *grid, int section)
    {
        QStringList out;
        for (LibraryGridItem *tile : grid->tiles())
            if (tile->section() == section)
                out << tile->tile().title;
        return out;
    }
    // The heart shows while the pointer is over the tile; the user clicks it.
    static void hover(LibraryGridItem *tile)
    {
        QTest::mouseMove(tile, tile->rect().center());
        QEnterEvent enter(tile->rect().center(), tile->mapTo(tile->window(), tile->rect().center()),
                          tile->mapToGlobal(tile->rect().center()));
        QApplication::sendEvent(tile, &enter);
    }
    static void clickHeart(LibraryGridItem *tile)
    {
        hover(tile);
        QTest::mouseClick(tile->likeBtn(), Qt::LeftButton);
    }
};

} // namespace

// The heart files a section under Favourites at once and stores it; a
// header's button collapses its category, the later tiles keep their own
// sections; the tile buttons step the columns between 2 and 10.
TEST_F(LibraryBars, SectionBarHeartsCollapseAndTileSizes)
{
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(800, 600)));
    LibraryGrid *grid = bar.grid();
    const int heroSection = 3;
    // The row-count button's tip names the bar's settings.
    auto *heights = bar.findChild<QToolButton *>(QStringLiteral("zundPopoverHeightButton"));
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->toolTip(), QStringLiteral("Settings"));

    // Opening the bar (as the document window does): tile size from the
    // stored columns, nothing chosen. Return then adds nothing.
    bar.resetZundBarTileSize();
    grid->deselectAll();
    bar.searchField()->setFocus();
    QTest::keyClick(bar.searchField(), Qt::Key_Return);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Funk")});
    EXPECT_TRUE(scripts.isEmpty());

    // No favourites: their header takes no room.
    ASSERT_FALSE(grid->headers().isEmpty());
    EXPECT_FALSE(grid->headers().at(0)->isVisibleTo(grid->widget()));
    LibraryGridItem *hero = tileNamed(grid, QStringLiteral("Hero Centred"), heroSection);
    ASSERT_NE(hero, nullptr);
    const QString heroPath = hero->tile().key;
    clickHeart(hero);
    EXPECT_EQ(Preferences().arrayValue(QStringLiteral("zundBarFavourites")), QVariantList{heroPath});
    EXPECT_EQ(titlesOf(grid, 0), QStringList{QStringLiteral("Hero Centred")});
    EXPECT_TRUE(grid->headers().at(0)->isVisibleTo(grid->widget()));
    EXPECT_EQ(grid->headers().at(0)->labelCount()->text(), QStringLiteral("1 Zund"));
    // Once more: no longer a favourite, the header goes again.
    clickHeart(tileNamed(grid, QStringLiteral("Hero Centred"), 0));
    EXPECT_TRUE(Preferences().arrayValue(QStringLiteral("zundBarFavourites")).isEmpty());
    EXPECT_TRUE(titlesOf(grid, 0).isEmpty());
    EXPECT_FALSE(grid->headers().at(0)->isVisibleTo(grid->widget()));

    // Collapsing Hero: its header one point taller, no tiles; Features still
    // shows its own.
    const QStringList features = titlesOf(grid, 5);
    ASSERT_FALSE(features.isEmpty());
    collectionViewHeader *heroHeader = grid->headers().at(heroSection);
    const int openHeight = heroHeader->height();
    QTest::mouseClick(heroHeader->collapseBtn.data(), Qt::LeftButton);
    heroHeader = grid->headers().at(heroSection);
    EXPECT_TRUE(titlesOf(grid, heroSection).isEmpty());
    EXPECT_EQ(heroHeader->height(), openHeight + 1);
    EXPECT_EQ(titlesOf(grid, 5), features);
    QTest::mouseClick(heroHeader->collapseBtn.data(), Qt::LeftButton);
    EXPECT_EQ(titlesOf(grid, heroSection), QStringList{QStringLiteral("Hero Centred")});

    // Six columns when none is stored: the slider reads 6, a tile is a sixth
    // of the grid (less 5 points) and 140/200 of that high.
    auto *slider = bar.findChild<QSlider *>(QStringLiteral("zundTileSizeSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 6);
    const double width = grid->viewport()->width();
    LibraryGridItem *tile = grid->tiles().first();
    EXPECT_EQ(tile->width(), int((width - 5) / 6));
    EXPECT_EQ(tile->height(), int((width - 5) / 6 * 140 / 200));

    QToolButton *larger = nullptr, *smaller = nullptr;
    for (QToolButton *b : bar.findChildren<QToolButton *>()) {
        if (b->toolTip() == QStringLiteral("Larger tiles"))
            larger = b;
        if (b->toolTip() == QStringLiteral("Smaller tiles"))
            smaller = b;
    }
    ASSERT_TRUE(larger && smaller);
    auto columns = [] { return Preferences().value(QStringLiteral("zundbar_column_count")).toInt(); };
    QTest::mouseClick(larger, Qt::LeftButton);
    EXPECT_EQ(columns(), 5);
    EXPECT_EQ(slider->value(), 7);
    slider->setValue(9); // three columns
    EXPECT_EQ(columns(), 3);
    QTest::mouseClick(larger, Qt::LeftButton);
    EXPECT_EQ(columns(), 2);
    QTest::mouseClick(larger, Qt::LeftButton);
    EXPECT_EQ(columns(), 2) << "two columns is the fewest";
    slider->setValue(2);
    EXPECT_EQ(columns(), 10);
    QTest::mouseClick(smaller, Qt::LeftButton);
    EXPECT_EQ(columns(), 10) << "ten columns is the most";

    // A core section's tile offers no context menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), tileNamed(grid, QStringLiteral("Hero Centred"))->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tileNamed(grid, QStringLiteral("Hero Centred")), &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// While organising, the third favourite dropped onto the first leads the
// favourites: stored as third, first, second, and shown so.
TEST_F(LibraryBars, AFavouriteDroppedOntoAnotherWhileOrganisingTakesItsPlace)
{
    const QString core = getCoreZundRootPath(support.path());
    const QStringList favourites = {core + QStringLiteral("/hero-centred/data.znd"),
                                    core + QStringLiteral("/faq-list/data.znd"),
                                    core + QStringLiteral("/pricing-two/data.znd")};
    Preferences().setArray(QStringLiteral("zundBarFavourites"),
                           QVariantList(favourites.begin(), favourites.end()));
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(900, 600)));
    LibraryGrid *grid = bar.grid();
    const QStringList before = titlesOf(grid, 0);
    ASSERT_EQ(before.size(), 3);

    QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("zundOrganiseButton")), Qt::LeftButton);
    ASSERT_TRUE(bar.organiserMode());
    LibraryGridItem *first = grid->tileAt(0, 0);
    LibraryGridItem *third = grid->tileAt(0, 2);
    QMimeData mime;
    mime.setData(QLatin1String(kZundBarDataType), third->tile().key.toUtf8());
    const QPoint at = first->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &drop);

    QStringList stored;
    for (const QVariant &path : Preferences().arrayValue(QStringLiteral("zundBarFavourites")))
        stored << path.toString();
    EXPECT_EQ(stored, (QStringList{favourites.at(2), favourites.at(0), favourites.at(1)}));
    EXPECT_EQ(titlesOf(grid, 0), (QStringList{before.at(2), before.at(0), before.at(1)}));
}

// The section tiles fade in when the bar fills (not at all with reduced
// motion); while organising, the favourites rock to and fro and the other
// tiles keep still, and leaving the organiser stills them.
TEST_F(LibraryBars, SectionTilesFadeInAndFavouritesWiggleWhileOrganising)
{
    const QString core = getCoreZundRootPath(support.path());
    Preferences().setArray(QStringLiteral("zundBarFavourites"),
                           QVariantList{core + QStringLiteral("/hero-centred/data.znd")});
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(900, 600)));
    LibraryGrid *grid = bar.grid();
    bar.reload();
    ASSERT_GE(grid->tiles().size(), 2);
    LibraryGridItem *tile = grid->tiles().first();
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(tile->graphicsEffect());
    ASSERT_NE(fade, nullptr) << "the tile starts out of sight";
    EXPECT_LT(fade->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return grid->tiles().first()->graphicsEffect() == nullptr; }, 5000));
    grid->reduceMotion = [] { return true; };
    bar.reload();
    EXPECT_EQ(grid->tiles().first()->graphicsEffect(), nullptr) << "reduced motion: no fade";

    QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("zundOrganiseButton")), Qt::LeftButton);
    ASSERT_TRUE(bar.organiserMode());
    LibraryGridItem *favourite = grid->tileAt(0, 0);
    LibraryGridItem *other = grid->tileAt(1, 0);
    ASSERT_TRUE(favourite && other);
    EXPECT_TRUE(favourite->wiggling());
    EXPECT_FALSE(other->wiggling());
    // It swings both ways, never past 0.02 rad.
    double low = 1, high = -1;
    auto swungTo = [&](bool left) {
        return waitUntil([&] {
            low = std::min(low, favourite->rotation());
            high = std::max(high, favourite->rotation());
            return left ? favourite->rotation() < -0.01 : favourite->rotation() > 0.01;
        }, 5000);
    };
    EXPECT_TRUE(swungTo(true));
    EXPECT_TRUE(swungTo(false));
    EXPECT_GE(low, -0.02 - 1e-9);
    EXPECT_LE(high, 0.02 + 1e-9);
    EXPECT_EQ(other->rotation(), 0.0);
    // The favourite's heart turns with its tile: where the heart's icon is
    // solid, the tile grabbed at the two ends of a swing differs (a heart
    // standing still over the turning tile would be the same there). The
    // heart is still drawn, and its button is still there to click.
    QToolButton *heart = favourite->likeBtn();
    ASSERT_TRUE(heart->isVisible());
    const QSize iconSize = heart->iconSize();
    const QImage icon = heart->icon().pixmap(iconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    const QPoint iconAt = heart->pos() + QPoint((heart->width() - icon.width()) / 2, (heart->height() - icon.height()) / 2);
    auto grabAt = [&](bool left) {
        EXPECT_TRUE(swungTo(left));
        return favourite->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage leftGrab = grabAt(true);
    const QImage rightGrab = grabAt(false);
    int solid = 0, moved = 0, inked = 0;
    const QRgb ink = icon.pixel(icon.width() / 2, icon.height() / 2);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(icon.pixel(x, y)) != 255)
                continue;
            ++solid;
            const QPoint at = iconAt + QPoint(x, y);
            const QRgb a = leftGrab.pixel(at), b = rightGrab.pixel(at);
            moved += std::abs(qGray(a) - qGray(b)) > 40;
            inked += std::abs(qGray(a) - qGray(ink)) < 40;
        }
    ASSERT_GT(solid, 10);
    EXPECT_GT(moved, solid / 10) << "of " << solid << " solid heart pixels";
    EXPECT_GT(inked, solid / 3) << "the heart is drawn";
    EXPECT_EQ(favourite->childAt(heart->geometry().center()), heart) << "the heart still takes the click";
    // While organising, hovering a tile offers neither the heart nor the preview.
    hover(other);
    EXPECT_FALSE(other->likeBtn()->isVisible());
    EXPECT_FALSE(other->previewBtn()->isVisible());
    EXPECT_TRUE(favourite->likeBtn()->isVisible()) << "a favourite keeps its filled heart";

    QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("zundOrganiseButton")), Qt::LeftButton);
    ASSERT_FALSE(bar.organiserMode());
    EXPECT_FALSE(grid->tileAt(0, 0)->wiggling());
    EXPECT_EQ(grid->tileAt(0, 0)->rotation(), 0.0);
    hover(other);
    EXPECT_TRUE(other->likeBtn()->isVisible());
    EXPECT_TRUE(other->previewBtn()->isVisible() || !other->previewBtn()->isEnabled());
}

// A section tile fades in each time it comes into view: scrolled away and
// back with the wheel, or the bar closed and shown again. A tile that stays
// in view does not fade again.
TEST_F(LibraryBars, SectionTilesFadeInEachTimeTheyComeIntoView)
{
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(700, 320)));
    LibraryGrid *grid = bar.grid();
    bar.reload();
    ASSERT_GE(grid->tiles().size(), 2);
    // The top and the bottom tile, asked each time: the bar lays its tiles
    // out anew as its scroll bar comes.
    auto placed = [grid](bool top) {
        LibraryGridItem *found = nullptr;
        for (LibraryGridItem *tile : grid->tiles()) {
            if (!tile->isVisibleTo(grid))
                continue;
            const auto key = [](LibraryGridItem *t) { return std::pair(t->geometry().y(), t->geometry().x()); };
            if (!found || (top ? key(tile) < key(found) : key(tile) > key(found)))
                found = tile;
        }
        return found;
    };
    auto first = [&] { return placed(true); };
    auto last = [&] { return placed(false); };
    auto fading = [](LibraryGridItem *tile) { return tile->graphicsEffect() != nullptr; };
    auto settled = [&] {
        return waitUntil([&] {
            const QList<LibraryGridItem *> tiles = grid->tiles();
            return std::none_of(tiles.begin(), tiles.end(), fading);
        }, 5000);
    };
    EXPECT_TRUE(fading(first()));
    EXPECT_FALSE(fading(last())) << "a tile out of view waits until it is shown";
    ASSERT_TRUE(settled());

    QScrollBar *scroll = grid->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0) << "the grid must scroll for this test";
    wheelNotches(grid->viewport(), -1);
    ASSERT_GT(scroll->value(), 0);
    ASSERT_GT(first()->geometry().bottom(), scroll->value()) << "one notch leaves the first tile partly in view";
    EXPECT_FALSE(fading(first()));
    ASSERT_TRUE(settled());
    for (int i = 0; i < 100 && scroll->value() < scroll->maximum(); ++i)
        wheelNotches(grid->viewport(), -3);
    ASSERT_EQ(scroll->value(), scroll->maximum());
    EXPECT_TRUE(fading(last()));
    ASSERT_TRUE(settled());
    for (int i = 0; i < 100 && scroll->value() > 0; ++i)
        wheelNotches(grid->viewport(), 3);
    ASSERT_EQ(scroll->value(), 0);
    EXPECT_TRUE(fading(first())) << "back in view, the first tile comes in again";
    ASSERT_TRUE(settled());

    bar.hide();
    bar.show();
    EXPECT_TRUE(fading(first())) << "the bar shown again";
    ASSERT_TRUE(settled());
    grid->reduceMotion = [] { return true; };
    bar.hide();
    bar.show();
    EXPECT_FALSE(fading(first())) << "reduced motion: no fade";
}

// A category picked in the category pop-up puts its id into the search and
// shows only its sections; "All" empties the search and shows every
// category again. Each choice keeps the bar open.
TEST_F(LibraryBars, ACategoryThenAllFromThePopUp)
{
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(900, 600)));
    bar.reload();
    LibraryGrid *grid = bar.grid();
    const int everything = int(grid->tiles().size());
    QComboBox *categories = bar.categoryButton();
    QSignalSpy locks(&bar, &ZundBarView::lockRequested);
    // The pop-up opens (as a press on it opens it) and the user clicks the row.
    auto choose = [&](int row) {
        categories->showPopup();
        QAbstractItemView *view = categories->view();
        if (!waitUntil([&] { return view->isVisible(); }))
            return false;
        const QModelIndex index = categories->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return waitUntil([&] { return !view->isVisible(); }, 3000);
    };
    const SectionLibrary &library = docs.library();
    int row = -1;
    for (int i = 0; i < library.zundSectionCount.size() && row < 0; ++i)
        if (library.zundSectionCount.at(i) > 0 && library.zundSectionCount.at(i) < everything)
            row = i + 1;
    ASSERT_GT(row, 0) << "a category holding some of the sections";
    const QString id = categories->itemData(row).toString();
    ASSERT_TRUE(choose(row));
    EXPECT_EQ(bar.searchField()->text(), id);
    // Its sections, found by the id in their keywords, and fewer than all.
    EXPECT_GE(grid->tiles().size(), library.zundSectionCount.at(row - 1));
    EXPECT_LT(grid->tiles().size(), everything);
    EXPECT_EQ(locks.size(), 1);

    ASSERT_EQ(categories->itemData(0).toString(), QStringLiteral("all"));
    ASSERT_TRUE(choose(0));
    EXPECT_TRUE(bar.searchField()->text().isEmpty());
    EXPECT_EQ(grid->tiles().size(), everything);
    EXPECT_EQ(locks.size(), 2);
}

// The component bar opens on Heading 1; arrow keys walk the grid, Up from
// the top row hands the focus to the search field; Return adds the chosen
// component to the page, Escape closes; the info button tells what a
// component is; the heart makes it a favourite; the rows menu stores its
// choice.
TEST_F(LibraryBars, ComponentBarKeysInfoHeartAndRows)
{
    SectionDocument &docs = makeSections();
    FeskBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(470, 370)));
    LibraryGrid *grid = bar.findChild<LibraryGrid *>(QStringLiteral("feskBarGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->selectedTile(), nullptr);
    EXPECT_EQ(grid->selectedTile()->tile().title, QStringLiteral("Heading 1"));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->selectedTile()->tile().title, QStringLiteral("Heading 2"));
    const int columns = grid->columns();
    ASSERT_GE(columns, 2);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->selectedSection(), 1);
    EXPECT_EQ(grid->selectedItem(), columns) << "one row down is one row of the tiles shown";
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->selectedItem(), 0);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->selectedTile(), nullptr);
    EXPECT_TRUE(bar.searchField()->hasFocus());

    // Return on Heading 2 asks the page for it.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->selectedTile()->tile().title, QStringLiteral("Heading 2"));
    scripts.clear();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts.first().startsWith(QStringLiteral("addFeskToPage(")));
    EXPECT_TRUE(scripts.first().contains(QStringLiteral("1,2"))) << scripts.first().toStdString();
    QSignalSpy closing(&bar, &FeskBarView::closeRequested);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);

    // The info button shows the component's description beside it.
    LibraryGridItem *h1 = tileNamed(grid, QStringLiteral("Heading 1"));
    QTest::mouseClick(h1->infoBtn(), Qt::LeftButton);
    auto *info = bar.findChild<QFrame *>(QStringLiteral("popoverFeskInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(bar.findChild<QLabel *>(QStringLiteral("feskInfoText"))->text().startsWith(
        QStringLiteral("The <h1> to <h6> tags")));
    info->hide();

    // The heart: stored by the component's action, listed under Favourites.
    clickHeart(tileNamed(grid, QStringLiteral("Heading 1"), 1));
    EXPECT_EQ(Preferences().arrayValue(QStringLiteral("feskBarFavourites")), QVariantList{QStringLiteral("1,1")});
    EXPECT_EQ(titlesOf(grid, 0), QStringList{QStringLiteral("Heading 1")});
    EXPECT_EQ(grid->headers().at(0)->labelCount()->text(), QStringLiteral("1 Fesk"));

    // The rows menu, under its button's tip.
    auto *rows = bar.findChild<QToolButton *>(QStringLiteral("feskPopoverHeightOptMenu"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->toolTip(), QStringLiteral("Row Count"));

    // The add button beside the search field opens the store's components.
    auto *add = bar.findChild<QToolButton *>(QStringLiteral("feskBarAddBtn"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->toolTip(), QStringLiteral("Add Fesks - Browse the Zunds Store."));
    {
        RecordingWorkspace desktop;
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(desktop->addresses, QStringList{StoreSearch::storeBaseAddress() + QStringLiteral("fesks/")});
    }
    ASSERT_TRUE(pickFromMenuOpenedBy([rows] { rows->showMenu(); }, QStringLiteral("2 Rows")));
    EXPECT_EQ(SectionDocument::feskBarRowCount(), 2);
    for (QAction *item : rows->menu()->actions())
        EXPECT_EQ(item->isChecked(), item->data().toInt() == 2) << item->text().toStdString();
}

// In the library menu the count after a library's name is drawn grey while
// the name keeps the menu's own dark text; keys still move through the items
// and Return chooses one, which then shows as checked.
TEST_F(LibraryBars, LibraryMenuTitlesShowTheirCountInGreyAndKeysStillChoose)
{
    AppStyle style;
    SectionDocument &docs = makeSections();
    ZundBarView bar(docs);
    ASSERT_TRUE(showBar(bar, QSize(800, 600)));
    QMenu *menu = bar.libraryMenu();
    menu->setStyle(&style);
    bar.reload();
    menu->popup(bar.libraryMenuButton()->mapToGlobal(QPoint(0, bar.libraryMenuButton()->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *core = nullptr;
    for (QAction *action : menu->actions())
        if (action->data().toString() == SectionLibrary::coreLibraryName)
            core = action;
    ASSERT_NE(core, nullptr);
    // The count arrives once the members are counted off the main thread
    // (the library's own title already ends in "Zunds").
    static const QRegularExpression counted(QStringLiteral(" \\d+ Zunds?$"));
    ASSERT_TRUE(QTest::qWaitFor([core] { return counted.match(core->text()).hasMatch(); }));

    for (QAction *action : {menu->actions().first(), core}) {
        SCOPED_TRACE(action->text().toStdString());
        const MenuTitleLevels levels = menuTitleLevels(menu, action, action->text().section(QLatin1Char(' '), 0, -3));
        EXPECT_LT(levels.plain, 60) << "the name keeps the dark text";
        EXPECT_GT(levels.rest, 70) << "the count is grey, not the name's colour";
        EXPECT_LT(levels.rest, 200) << "the count is drawn";
    }

    // Down to "All", past the separator to the core library, Return chooses it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), core);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(docs.library().activeZundLibraryName, SectionLibrary::coreLibraryName);
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction *action : menu->actions())
        if (action->data().toString() == SectionLibrary::coreLibraryName)
            EXPECT_TRUE(action->isChecked());
    menu->close();
    menu->setStyle(nullptr);
}
