// The asset manager's edit sidebar on the real window: what a video, a sound
// file and a PDF show in the details table, the size row's warning buttons,
// the preview's backdrop, and the symbol for several selected assets.
#include "assetwindowsupport.h"
#include "../mediafixtures.h"

#include "app/document/documentassets.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "assets/ui/assetpreviewview.h"
#include "assets/ui/newassetmanager.h"
#include "controls/appicons.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/appsplitview.h"
#include "platform/preferences.h"
#include "app/tabs/projecttabs.h"
#include "assets/assetrecords.h"
#include "support/recordingworkspace.h"
#include "support/scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QHeaderView>
#include <QSplitterHandle>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Gives each test its own folder, window and open project with five assets, and the helpers that
// click tiles and read the details table. Assets are named by their path throughout, because a row
// number changes with the order and the filter.
struct AssetSidebar : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Members are destroyed in reverse order, so the window goes before the prompter it points to
    // and before the folder that holds its project.
    mainAppWindow window;
    // Borrowed from the window in SetUp; the fixture does not delete it.
    AssetWindows *assets = nullptr;
    QString clip, song, guide, light, dark;

    void SetUp() override
    {
        // Returns the full path. The file is closed when the lambda ends, so its bytes are on disk
        // before anything reads them.
        auto write = [this](const char *name, const QByteArray &bytes) {
            const QString path = dir.filePath(QLatin1String(name));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return path;
        };
        // The length is in milliseconds; it and the other numbers come back as text in the details
        // table.
        clip = write("clip.mp4", mp4Movie(12345, 640, 360, 2, 44100));
        song = write("song.mp3", mp3Stream(100, true));
        guide = write("guide.pdf", "%PDF-1.4\n%%EOF\n");
        light = writePicture(dir.filePath("light.png"), Qt::white);
        dark = writePicture(dir.filePath("dark.png"), Qt::black);
        // The order of this list is the project's manual order, which the toolbar test compares
        // against.
        const QString project = writeProject(dir.filePath("Site.zund"), QStringLiteral("<p>x</p>"),
                                             {clip, song, guide, light, dark});
        // Set before the project is opened, so that a question asked while loading goes to the
        // script and not to a dialog that would block the test.
        window.document().setPrompter(&prompter);
        window.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with assets
        // still null.
        ASSERT_TRUE(openAndWait(window, project));
        assets = AssetWindows::of(window);
        assets->activateAssetManager();
        // Shows every group's assets, so that each of the five paths has a row to click.
        manager().filterAssetGroup(kAllAssetGroup);
    }

    newAssetManager &view() { return assets->assetManager(); }
    AssetManagerModel &manager() { return assets->assets().manager(); }
    // Looked up anew on each call, since sorting or filtering moves the rows.
    int rowOf(const QString &path) { return assetGridRowOf(manager(), path); }
    // Clicks the middle of a tile with real mouse events. The scroll has to come first: visualRect
    // is in viewport coordinates, and a tile out of view would put the click outside the viewport.
    void clickTile(const QString &path, Qt::KeyboardModifiers keys = {})
    {
        appAssetCollectionView *grid = view().assetGrid();
        const QModelIndex index = grid->model()->index(rowOf(path), 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(index).center());
    }
    // Clicks a tile and waits until it is the one selected asset. The row is worked out again at
    // each poll, and the result is false if the wait runs out, so callers assert on it.
    bool select(const QString &path)
    {
        clickTile(path);
        return waitUntil([&] {
            const QList<int> s = manager().selection();
            return s.size() == 1 && s.first() == rowOf(path);
        });
    }
    QTableWidget *details() { return view().editSidebar()->findChild<QTableWidget *>(); }
    // "Label: value" per row of the details table.
    QStringList rows()
    {
        QStringList out;
        // The label text brings its own colon, so a space is enough to make "Duration: 12.35
        // seconds".
        for (int i = 0; i < details()->rowCount(); ++i)
            out << details()->item(i, 0)->text() + QLatin1Char(' ') + details()->item(i, 1)->text();
        return out;
    }
};

} // namespace

TEST_F(AssetSidebar, MediaRowsAndTheLabelColumn)
{
    ASSERT_TRUE(select(clip));
    QStringList shown = rows();
    // 12345 milliseconds are 12.345 seconds, shown with two decimals as 12.35.
    EXPECT_TRUE(shown.contains(QStringLiteral("Duration: 12.35 seconds"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Dimensions: 640x360")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Audio Channels: 2 channels")));
    EXPECT_EQ(details()->columnWidth(0), 94);

    ASSERT_TRUE(select(song));
    // The strings are a copy of the table, so they have to be read again after each selection.
    shown = rows();
    // 100 MP3 frames of 1152 samples at 44100 Hz last 2.612 seconds.
    EXPECT_TRUE(shown.contains(QStringLiteral("Duration: 2.61 seconds"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Sample Rate: 44100 Hz")));
    // A sound file shows the bare number, where the video's row adds the word "channels".
    EXPECT_TRUE(shown.contains(QStringLiteral("Audio Channels: 2")));

    // Files whose rows hold long values get the narrow label column.
    ASSERT_TRUE(select(guide));
    EXPECT_EQ(details()->columnWidth(0), 40);
}

// In a project that embeds its assets, a large embedded picture's size row
// offers to make it smaller, and a very large file's row opens the guide on
// large embedded files; the toolbar's help button opens the manager's page.
TEST_F(AssetSidebar, TheSizeRowsButtonsShrinkThePictureAndOpenTheGuide)
{
    // Addresses opened during the test are collected here. The count is checked after each click,
    // so a click that opened none, or two, would fail.
    RecordingWorkspace desktop;
    QToolButton *help = view().findChild<QToolButton *>(QStringLiteral("assetManagerHelpBtn"));
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(desktop->addresses.size(), 1);
    EXPECT_TRUE(desktop->addresses.last().startsWith(QLatin1String("https://")));
    EXPECT_EQ(desktop->addresses.last(), assetManagerHelpAddress());

    // An unpacked PNG of about 1.1 MB (it packs to a few kilobytes) and a
    // 600 MB video (a sparse file).
    QImage flat(620, 620, QImage::Format_RGB32);
    flat.fill(QColor(40, 90, 160));
    const QString big = dir.filePath(QStringLiteral("flat.png"));
    // Quality 100 means no compression in Qt's PNG writer: 620 x 620 pixels of 3 bytes make
    // 1,153,200 bytes, a little over the size checked next.
    ASSERT_TRUE(flat.save(big, "png", 100));
    ASSERT_GT(QFileInfo(big).size(), 1038091);
    const QString film = dir.filePath(QStringLiteral("film.mp4"));
    {
        QFile f(film);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length without writing data. The file holds no movie, but its length is what
        // the size row needs.
        ASSERT_TRUE(f.resize(qint64(600) * 1024 * 1024));
    }
    const QString project = writeProject(dir.filePath(QStringLiteral("Embeds.zund")), QStringLiteral("<p>y</p>"),
                                         {big, film}, true);
    ASSERT_TRUE(openAndWait(window, project));
    // The picture's bytes are put into the project itself, which is where stored() reads them
    // below. The film is not converted.
    ASSERT_TRUE(assets->assets().assets().convertAssetToData(big, false));
    manager().filterAssetGroup(kAllAssetGroup);
    // Finds the row by its label, because its position depends on what else the asset shows; -1
    // means there is none.
    auto sizeRow = [this]() -> int {
        for (int i = 0; i < details()->rowCount(); ++i)
            if (details()->item(i, 0)->text() == QLatin1String("Size:"))
                return i;
        return -1;
    };
    // The button sits in the third column. The cast gives null for an empty cell as well as for
    // another kind of widget.
    auto rowButton = [this](int row) { return qobject_cast<QToolButton *>(details()->cellWidget(row, 2)); };

    ASSERT_TRUE(select(film));
    int row = sizeRow();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(details()->item(row, 1)->text().startsWith(QStringLiteral("⚠️ "))) << rows().join('|').toStdString();
    // Inside this test the name hides the fixture's guide, the path of the PDF.
    QToolButton *guide = rowButton(row);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->toolTip(), QStringLiteral("Read Guidance"));
    QTest::mouseClick(guide, Qt::LeftButton);
    ASSERT_EQ(desktop->addresses.size(), 2);
    // Checked before the comparison, since two empty addresses would be equal as well.
    EXPECT_FALSE(desktop->addresses.last().isEmpty()) << "the guide has an address";
    EXPECT_EQ(desktop->addresses.last(), embeddedAssetsGuideAddress());

    ASSERT_TRUE(select(big));
    row = sizeRow();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(details()->item(row, 1)->text().startsWith(QStringLiteral("⚠️ ")));
    QToolButton *shrink = rowButton(row);
    ASSERT_NE(shrink, nullptr);
    EXPECT_EQ(shrink->toolTip(), QStringLiteral("Reduce asset size."));
    // Size of the picture's data in the live project, read afresh on each call, or -1 when the
    // project has no embedded record for the path.
    auto stored = [this, &big] {
        const archive::Value embedded = window.projectTabs().live().state.projectEmbeddedAssetArray;
        const int index = indexOfEmbeddedRecord(embedded, big);
        return index < 0 ? qint64(-1) : qint64(embedded.at(index).deref().value(QStringLiteral("data")).toData().size());
    };
    const qint64 before = stored();
    ASSERT_GT(before, 1038091);
    // Prompts shown up to now do not count; the last check compares against this number.
    const qsizetype asked = prompter.shown.size();
    QTest::mouseClick(shrink, Qt::LeftButton);
    // The work ends some time after the click. The test for more than 0 keeps a missing record,
    // which gives -1, from passing as a smaller picture.
    ASSERT_TRUE(waitUntil([&] { return stored() > 0 && stored() < before; })) << stored();
    // The table is refreshed separately from the stored data, so it gets its own wait, and the row
    // is searched for again each time.
    ASSERT_TRUE(waitUntil([&] {
        const int r = sizeRow();
        return r >= 0 && !details()->item(r, 1)->text().startsWith(QStringLiteral("⚠️ "));
    })) << rows().join('|').toStdString();
    EXPECT_EQ(prompter.shown.size(), asked) << "no error alert";
}

TEST_F(AssetSidebar, BackdropFollowsTheTileBackgroundAndSeveralShowTheSymbol)
{
    QWidget *backdrop = view().editSidebar()->findChild<QWidget *>(QStringLiteral("assetImageContainerView"));
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(select(dark));
    const QColor plain = backdrop->palette().color(QPalette::Window);
    // Alpha runs from 0 to 255, so a value below 30 is under 12 percent.
    EXPECT_LT(plain.alpha(), 30) << "a faint backdrop for a dark tile";
    // This writes to whatever is selected, so the dark picture has to be selected at this point.
    manager().updateSelectedItemData(QStringLiteral("bgcolor"), QStringLiteral("light"));
    // Going to another tile and back makes the sidebar show the asset anew with its changed
    // background.
    ASSERT_TRUE(select(light));
    ASSERT_TRUE(select(dark));
    const QColor lightTile = backdrop->palette().color(QPalette::Window);
    EXPECT_NEAR(lightTile.alphaF(), 0.6, 0.01) << "a light tile's picture stands on a dark backdrop";

    // Manage mode, then a Ctrl-click on a second tile.
    QCheckBox *manage = nullptr;
    // The box is found by its visible text.
    for (QCheckBox *box : view().findChildren<QCheckBox *>())
        if (box->text() == QLatin1String("Manage"))
            manage = box;
    ASSERT_NE(manage, nullptr);
    QTest::mouseClick(manage, Qt::LeftButton);
    ASSERT_TRUE(manage->isChecked());
    clickTile(light);
    // A plain click would replace the selection; with Ctrl the second tile joins the first.
    clickTile(dark, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return manager().selection().size() == 2; }));
    auto *preview = view().editSidebar()->findChild<assetManagerPreviewView *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->accessibleName(), QStringLiteral("Multiple Selection"));
    EXPECT_FALSE(preview->pixmap().isNull()) << "the symbol, not a text";
    // With two assets selected there is no single set of details to show.
    EXPECT_FALSE(details()->isVisibleTo(&view()));
}

// The preview's backdrop has round corners, and the action button is a
// rounded face that follows the theme.
TEST_F(AssetSidebar, PreviewBackdropAndActionButtonAreRoundedAndThemed)
{
    ASSERT_TRUE(select(dark));
    // A light tile gives the strong backdrop, which stands out from the red in the pixel checks
    // below.
    manager().updateSelectedItemData(QStringLiteral("bgcolor"), QStringLiteral("light"));
    ASSERT_TRUE(select(light));
    ASSERT_TRUE(select(dark));
    QWidget *backdrop = view().editSidebar()->findChild<QWidget *>(QStringLiteral("assetImageContainerView"));
    auto *action = view().editSidebar()->findChild<QPushButton *>(QStringLiteral("assetActionBtn"));
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(action, nullptr);
    // Each widget drawn on a red sheet: what it leaves red, it does not paint.
    const QColor sheet(Qt::red);
    // Renders with DrawChildren alone. Adding DrawWindowBackground would fill the whole rectangle
    // with the palette's colour and hide the round corners. The image has the widget's size, so
    // pixel and widget coordinates are the same.
    auto drawn = [&](QWidget *widget) {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(sheet);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Sets the theme explicitly, so the colours do not depend on the system's.
    view().setDarkInterface(false);
    QImage frame = drawn(backdrop);
    // The frame must be tall enough for the middle of its left edge to lie clear of both corners.
    ASSERT_GT(frame.height(), 40);
    EXPECT_NE(frame.pixelColor(1, frame.height() / 2), sheet) << "the backdrop fills its edges";
    EXPECT_EQ(frame.pixelColor(1, 1), sheet) << "but not its corners";

    QImage face = drawn(action);
    ASSERT_GT(face.height(), 12);
    const int middle = face.height() / 2;
    EXPECT_EQ(face.pixelColor(1, middle), QColor(Qt::white)) << "a white face in the light theme";
    EXPECT_EQ(face.pixelColor(0, 0), sheet) << "with round corners";
    view().setDarkInterface(true);
    face = drawn(action);
    // The faint face lets the red through, so the pixel is neither white nor the untouched sheet;
    // the two checks belong together.
    EXPECT_NE(face.pixelColor(1, middle), QColor(Qt::white)) << "a faint face in the dark theme";
    EXPECT_NE(face.pixelColor(1, middle), sheet);
    view().setDarkInterface(false);
}

// The manager's three panes: the toolbar's toggles hide and show the side
// panes, a dragged divider keeps the edit pane within its widths, and the
// next manager starts as this one was left.
TEST_F(AssetSidebar, SidePanesKeepTheirLimitsAndAreRemembered)
{
    appSplitView *split = view().splitView();
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->showLeftPane() && split->showRightPane()) << "both shown on a first start";
    auto *editToggle = view().findChild<QToolButton *>(QStringLiteral("toggleEditSidebarBtn"));
    auto *groupsToggle = view().findChild<QToolButton *>(QStringLiteral("toggleLeftSidebarBtn"));
    ASSERT_TRUE(editToggle && groupsToggle);
    QTest::mouseClick(groupsToggle, Qt::LeftButton);
    EXPECT_FALSE(split->showLeftPane());
    EXPECT_FALSE(view().assetGroupTable()->isVisibleTo(&view()));
    // A new Preferences object reads back what the click stored.
    EXPECT_FALSE(Preferences().boolValue(QStringLiteral("assetManagerLeftSidebar")));

    // Dragging the edit pane's divider far to the left stops at its widest.
    QWidget *window = view().window();
    // Makes room for the edit pane to reach its widest. The events are processed so that the new
    // layout is in place before the handle is used.
    window->resize(1400, 700);
    QApplication::processEvents();
    // QSplitter's handle 2 is the divider to the left of the third widget, here the edit pane.
    QSplitterHandle *handle = split->handle(2);
    ASSERT_NE(handle, nullptr);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Without a limit, moving 700 pixels to the left would widen the edit pane by as much.
    QTest::mouseMove(handle, grip - QPoint(700, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(700, 0));
    // The configured limit is cut to a whole number to compare with the pane's width in pixels.
    EXPECT_EQ(split->rightWidth(), int(split->config.sidebarMaxWidth));
    EXPECT_EQ(int(Preferences().doubleValue(QStringLiteral("assetManagerRightSidebarWidth"))), split->rightWidth());

    // A manager made later starts so.
    newAssetManager again(manager());
    EXPECT_FALSE(again.splitView()->showLeftPane());
    EXPECT_TRUE(again.splitView()->showRightPane());
    EXPECT_EQ(again.splitView()->rightWidth(), int(split->config.sidebarMaxWidth));
    // A second click on the same toggle undoes the first.
    QTest::mouseClick(groupsToggle, Qt::LeftButton);
    EXPECT_TRUE(split->showLeftPane());
}

// The toolbar's size buttons, layout toggle and order pop-up: the plus button
// stops at the slider's end, the list allows low rows the grid does not, and
// every choice is kept for the next window.
TEST_F(AssetSidebar, TileSizeLayoutAndOrderFromTheToolbar)
{
    auto *slider = view().findChild<QSlider *>();
    ASSERT_NE(slider, nullptr);
    // Some buttons carry an accessible name and others a text, so either may match; null when
    // neither does.
    auto button = [&](const QString &name) -> QToolButton * {
        for (QToolButton *b : view().findChildren<QToolButton *>())
            if (b->accessibleName() == name || b->text() == name)
                return b;
        return nullptr;
    };
    QToolButton *larger = button(QStringLiteral("Larger")), *smaller = button(QStringLiteral("Smaller"));
    QToolButton *layout = button(QStringLiteral("Layout"));
    ASSERT_TRUE(larger && smaller && layout);
    appAssetCollectionView *grid = view().assetGrid();
    // The button toggles, so it is clicked just when the manager starts in the list. The steps
    // below rely on starting in the grid.
    if (grid->listLayout())
        QTest::mouseClick(layout, Qt::LeftButton);
    ASSERT_FALSE(grid->listLayout());

    const int top = slider->maximum();
    // Five below the end is less than a full step, so the click has to stop at the maximum instead
    // of going past it.
    slider->setValue(top - 5);
    QTest::mouseClick(larger, Qt::LeftButton);
    EXPECT_EQ(slider->value(), top);
    QTest::mouseClick(larger, Qt::LeftButton);
    // The second click at the end changes nothing: the tiles stay square at the slider's maximum.
    EXPECT_EQ(grid->itemSize(), QSize(top, top));
    EXPECT_EQ(Preferences().doubleValue(QStringLiteral("asset_library_size")), double(top));

    QTest::mouseClick(layout, Qt::LeftButton);
    ASSERT_TRUE(grid->listLayout());
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("asset_library_layout")));
    // The slider's range changes with the layout: it starts at 32 for list rows and at 76 for grid
    // tiles.
    EXPECT_EQ(slider->minimum(), 32);
    // In the list both size buttons show rows, the smaller one smaller.
    auto shows = [](QToolButton *b, const char *glyph) {
        // QIcon has no comparison by content, so both icons are drawn at 16 pixels and their
        // images compared.
        return b->icon().pixmap(16).toImage() == appIcon(QLatin1String(glyph)).pixmap(16).toImage();
    };
    EXPECT_TRUE(shows(smaller, "bars"));
    EXPECT_TRUE(shows(larger, "bars"));
    EXPECT_LT(smaller->iconSize().width(), larger->iconSize().width());
    // Clicks until the end is reached, so the test does not depend on the size of a step.
    while (slider->value() > slider->minimum())
        QTest::mouseClick(smaller, Qt::LeftButton);
    EXPECT_EQ(grid->itemSize().height(), 32);
    EXPECT_GT(grid->itemSize().width(), 200) << "list rows are as wide as the grid";
    // Back in the grid no tile is below 76 points.
    QTest::mouseClick(layout, Qt::LeftButton);
    EXPECT_FALSE(Preferences().boolValue(QStringLiteral("asset_library_layout")));
    // The list was left at 32, which the grid does not allow, so the size is raised to 76.
    EXPECT_EQ(grid->itemSize(), QSize(76, 76));
    EXPECT_EQ(slider->minimum(), 76);
    EXPECT_TRUE(shows(smaller, "th"));
    EXPECT_TRUE(shows(larger, "th-large"));
    EXPECT_EQ(smaller->iconSize(), larger->iconSize());

    QComboBox *order = nullptr;
    // The order box is recognised by its five entries and the first one's text.
    for (QComboBox *box : view().findChildren<QComboBox *>())
        if (box->count() == 5 && box->itemText(0) == QLatin1String("Manual Order"))
            order = box;
    ASSERT_NE(order, nullptr);
    // Reads the file names in the order the manager lists them, so a change of order shows here
    // directly.
    auto names = [&] {
        QStringList out;
        for (const auto &record : manager().filteredAssetArray())
            out << QFileInfo(assetPath(record)).fileName();
        return out;
    };
    order->setFocus();
    // Home picks the first entry, whatever order the window started with.
    QTest::keyClick(order, Qt::Key_Home);
    const QStringList projectOrder = {"clip.mp4", "song.mp3", "guide.pdf", "light.png", "dark.png"};
    EXPECT_EQ(names(), projectOrder);
    QTest::keyClick(order, Qt::Key_Down);
    QTest::keyClick(order, Qt::Key_Down);
    EXPECT_EQ(order->currentText(), QStringLiteral("Name (Z–A)"));
    // Two steps down from entry 0 give 2, and that index is what is stored.
    EXPECT_EQ(Preferences().integerValue(QStringLiteral("asset_library_ordering")), 2);
    EXPECT_EQ(names(), (QStringList{"song.mp3", "light.png", "guide.pdf", "dark.png", "clip.mp4"}));
    QTest::keyClick(order, Qt::Key_Home);
    EXPECT_EQ(Preferences().integerValue(QStringLiteral("asset_library_ordering")), 0);
    // Sorting changed the listing and not the project's own order, so going back to the first
    // entry restores it exactly.
    EXPECT_EQ(names(), projectOrder) << "the manual order is the project's again";
}
