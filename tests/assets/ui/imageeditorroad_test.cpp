// The image editor through the real window: opened from the asset manager's
// edit button and from the large-image warning, driven through its controls,
// saved as @2x/@1x copies that join the project.
#include "assetwindowsupport.h"

#include "app/document/documentassets.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "app/ui/wireimageeditor.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/editor/imageeditormodel.h"
#include "assets/editor/ui/editorcanvas.h"
#include "assets/editor/ui/imageeditor.h"
#include "assets/editor/ui/adjustmenttable.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/appassetcollectionview.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace zunds;
using namespace zunds::test;

namespace {

// Each test gets its own folder, and its dialogs are answered by script. The main window is a
// local of the test body and is gone before these members, so the raw prompter pointer handed to
// it stays valid as long as the window lives.
struct EditorRoad : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    void SetUp() override { FilePanels::install(panels); }
    // The panels are installed through a static call and would outlast the test, so they are taken
    // out here, which also happens when an ASSERT ended the body early.
    void TearDown() override { FilePanels::install(nullptr); }
    QString file(const QString &name) const { return dir.filePath(name); }
};

// Reads a file back through the program's own decoder. When decoding fails the result is the
// invalid QSize(), which equals none of the expected sizes, so the comparison fails and nothing
// empty is dereferenced.
QSize pixelSize(const QString &path)
{
    const auto decoded = decodeImageFile(path);
    return decoded ? decoded->image.size() : QSize();
}

} // namespace

// The sizes build on one another, so a change to one step shifts the numbers after it: 4000x3000
// is scaled to 1000x750, turned to 750x1000, cropped to 375x1000, then saved at that size as @2x
// and at half of it as the plain copy.
TEST_F(EditorRoad, EditButtonResizeTurnCropAndSaveBothCopiesIntoTheProject)
{
    const QString photo = file(QStringLiteral("pics/photo.jpg"));
    writePicture(photo, Qt::darkCyan, QSize(4000, 3000));
    const QString project = writeProject(file(QStringLiteral("Site.zund")), QStringLiteral("<p>x</p>"), {});
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    AssetWindows *assets = AssetWindows::of(window);
    AssetManagerModel &manager = assets->assets().manager();
    assets->activateAssetManager();
    manager.filterAssetGroup(kAllAssetGroup);
    ASSERT_TRUE(manager.addNewAssets({photo}));
    appAssetCollectionView *grid = assets->assetManager().assetGrid();
    // Item views take mouse events on their viewport, and visualRect answers in viewport
    // coordinates, so the click goes there and not to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return manager.selectedRecord().has_value(); }));

    // The sidebar's edit button opens the editor on the file.
    auto *edit = assets->assetManager().editSidebar()->findChild<QPushButton *>(QStringLiteral("assetActionBtn"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(waitUntil([&] { return edit->isVisible(); }));
    ImageEditorWindow *editorWindow = ImageEditorWindow::of(window);
    ASSERT_NE(editorWindow, nullptr);
    ImageEditorModel &model = editorWindow->model();
    imageEditor &editor = editorWindow->imageEditorController();
    // A fixed canvas size keeps the pointer positions of the crop drag below repeatable.
    editor.canvas()->setFixedSize(600, 450);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(editorWindow->window()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return model.hasImage() && !model.working(); }));
    EXPECT_EQ(model.sourcePath(), photo);
    EXPECT_EQ(editor.fileNameField()->text(), QStringLiteral("photo"));
    EXPECT_TRUE(editor.qualityControls()->isVisibleTo(&editor));

    // Width 1000: the height follows; Return renders.
    editor.widthField()->selectAll();
    // The old text has just been selected, so these digits replace it; without that they would be
    // inserted into the old width.
    QTest::keyClicks(editor.widthField(), QStringLiteral("1000"));
    // Checked before Return is pressed: 1000 * 3000 / 4000 = 750 follows from the typing, not from
    // the render.
    EXPECT_EQ(editor.heightField()->text(), QStringLiteral("750"));
    QTest::keyClick(editor.widthField(), Qt::Key_Return);
    // The size is part of the condition because an idle model alone does not prove that the new
    // render has arrived.
    ASSERT_TRUE(waitUntil([&] { return !model.working() && model.shownImage().size() == QSize(1000, 750); }));

    // One quarter turn.
    QTest::mouseClick(editor.findChild<QToolButton *>(QStringLiteral("rotateImage")), Qt::LeftButton);
    // The fields swap within the click itself, so they are checked before the render is waited
    // for.
    EXPECT_EQ(editor.widthField()->text(), QStringLiteral("750"));
    EXPECT_EQ(editor.heightField()->text(), QStringLiteral("1000"));
    ASSERT_TRUE(waitUntil([&] { return !model.working(); }));

    // Crop mode: the right handle dragged to the middle keeps the left half.
    QTest::mouseClick(editor.cropButton(), Qt::LeftButton);
    ASSERT_TRUE(model.cropMode());
    imageEditorCanvas *canvas = editor.canvas();
    const QRectF frame = model.imageFrame();
    const QPoint grab = canvas->handleFrame(CropHandle::Right).center().toPoint();
    // If the point misses the handle, the drag below would not be a drag of the right edge and its
    // numbers would mean nothing, so the test stops here.
    ASSERT_EQ(canvas->handleAt(grab), int(CropHandle::Right));
    // The y of the grab point is kept, which makes the drag purely horizontal.
    const QPoint middle(int(frame.x() + frame.width() / 2 + 6), grab.y());
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(canvas, middle);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, middle);
    // The crop is counted in pixels of the full turned source, not of the scaled picture:
    // 4000x3000 turned is 3000 wide, and half of that is 1500.
    EXPECT_EQ(model.cropFields().width(), 1500);
    // Press, move and release together make a single undo step.
    EXPECT_EQ(model.cropUndoStack()->count(), 1);
    // The second click on the same button leaves crop mode and applies the crop. The output width
    // falls from 750 to 375, while the height stays 1000 because just the right edge was moved.
    QTest::mouseClick(editor.cropButton(), Qt::LeftButton);
    EXPECT_FALSE(model.cropMode());
    EXPECT_EQ(editor.widthField()->text(), QStringLiteral("375"));
    EXPECT_EQ(editor.heightField()->text(), QStringLiteral("1000"));
    ASSERT_TRUE(waitUntil([&] { return !model.working(); }));

    // An adjustment from the "+" menu: Noir turns the picture grey.
    QAction *noir = nullptr;
    // The action is found by its visible text; if no entry matches, the pointer stays null and the
    // ASSERT stops the test before it is used.
    for (QAction *action : editor.filterMenu()->actions())
        if (action->text() == QStringLiteral("Noir"))
            noir = action;
    ASSERT_NE(noir, nullptr);
    noir->trigger();
    EXPECT_EQ(editor.filterTable()->rowCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return !model.working(); }));

    // Saved with both copies into a folder chosen in the panel, under a name
    // of its own (the project takes one file of each name).
    const QString out = file(QStringLiteral("out"));
    QDir().mkpath(out);
    panels->saveAnswers = {QDir(out).filePath(QStringLiteral("hero.jpg"))};
    editor.multiResCheck()->click();
    // Counted beforehand, so the wait below can look for a growth of two whatever the project
    // already holds.
    const int before = assetCount(window.projectTabs().live().state.projectAssetArray);
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return assetCount(window.projectTabs().live().state.projectAssetArray) == before + 2; }));
    // The panel was offered the source's own file name; hero.jpg came from the script.
    EXPECT_EQ(panels->proposed, QStringList{QStringLiteral("photo.jpg")});
    const QStringList paths = assetPaths(window.projectTabs().live().state.projectAssetArray);
    const QString doubled = QDir(out).filePath(QStringLiteral("hero@2x.jpg"));
    const QString plain = QDir(out).filePath(QStringLiteral("hero.jpg"));
    EXPECT_TRUE(paths.contains(doubled));
    EXPECT_TRUE(paths.contains(plain));
    EXPECT_EQ(pixelSize(doubled), QSize(375, 1000));
    // Half of 375 is 187.5, which is rounded up to 188.
    EXPECT_EQ(pixelSize(plain), QSize(188, 500));
    EXPECT_EQ(pixelSize(photo), QSize(4000, 3000)); // the source is untouched
    const auto saved = decodeImageFile(plain);
    ASSERT_TRUE(saved.has_value());
    // Qt::darkCyan has red 0 and green 128, so without the grey conversion the first difference
    // would be about 128. JPEG is lossy, hence a margin and not a test for equality.
    const QColor centre = saved->image.pixelColor(saved->image.width() / 2, saved->image.height() / 2);
    EXPECT_LT(std::abs(centre.red() - centre.green()), 8) << "the adjustment is in the saved file";
    EXPECT_LT(std::abs(centre.green() - centre.blue()), 8);
    EXPECT_FALSE(model.edited());
}

TEST_F(EditorRoad, ALargeLinkedImageOffersTheEditor)
{
    // Noise does not compress: a JPEG above 3,000,100 bytes.
    QImage noise(2600, 1800, QImage::Format_RGB32);
    // A fixed start value gives the same pixels on each run. The unsigned arithmetic in the loop
    // wraps at 32 bits, which is well defined.
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    const QString big = file(QStringLiteral("big.jpg"));
    // With no format named, Qt takes it from the .jpg suffix; quality 100 keeps the file large.
    noise.save(big, nullptr, 100);
    // Guards the premise: with a smaller file the warning might not come, and the checks below
    // would fail for the wrong reason.
    ASSERT_GT(QFileInfo(big).size(), 3000100);
    const QString project = writeProject(file(QStringLiteral("Site.zund")), QStringLiteral("<p>x</p>"), {});
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    AssetManagerModel &manager = AssetWindows::of(window)->assets().manager();
    prompter.questionAnswers = {true};
    // The result is false although the question is answered with yes: the image goes to the editor
    // and does not join the project, as the asset count at the end confirms.
    EXPECT_FALSE(manager.processAddingNewAsset(big, true));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("File Size Warning"));
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("Would you like to edit this image")));
    ImageEditorModel &model = ImageEditorWindow::of(window)->model();
    ASSERT_TRUE(waitUntil([&] { return model.hasImage() && !model.working(); }));
    EXPECT_EQ(model.sourcePath(), big);
    EXPECT_EQ(assetCount(window.projectTabs().live().state.projectAssetArray), 0);
}

// Closing the editor's panel with an unsaved edit asks; "Cancel" closes it
// without saving and the next close asks nothing.
TEST_F(EditorRoad, ClosingWithAnUnsavedEditAsksFirst)
{
    const QString photo = file(QStringLiteral("photo.jpg"));
    writePicture(photo, Qt::darkCyan, QSize(300, 200));
    const QString project = writeProject(file(QStringLiteral("Site.zund")), QStringLiteral("<p>x</p>"), {});
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    ImageEditorWindow *editorWindow = ImageEditorWindow::of(window);
    ASSERT_NE(editorWindow, nullptr);
    ImageEditorModel &model = editorWindow->model();
    editorWindow->openImageEditor(photo);
    ASSERT_TRUE(waitUntil([&] { return model.hasImage() && !model.working(); }));
    imageEditor &editor = editorWindow->imageEditorController();
    QTest::mouseClick(editor.findChild<QToolButton *>(QStringLiteral("rotateImage")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.working(); }));
    // Without this mark the close below would have nothing to ask about.
    ASSERT_TRUE(model.edited());

    const int assetsBefore = assetCount(window.projectTabs().live().state.projectAssetArray);
    // Prompts shown so far are counted, so the checks below measure just what closing adds.
    const qsizetype asked = prompter.shown.size();
    prompter.questionAnswers = {false};
    editorWindow->window()->close();
    ASSERT_EQ(prompter.shown.size(), asked + 1);
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("The current image has been edited. Would you like to save these changes?"));
    EXPECT_FALSE(editorWindow->window()->isVisible());
    // Declining drops the edit: the mark is cleared, no asset joins and the file on disk keeps its
    // size.
    EXPECT_FALSE(model.edited());
    EXPECT_EQ(assetCount(window.projectTabs().live().state.projectAssetArray), assetsBefore);
    EXPECT_EQ(pixelSize(photo), QSize(300, 200));

    // No further answer is scripted for this round, because an unedited image must close without a
    // question.
    editorWindow->openImageEditor(photo);
    ASSERT_TRUE(waitUntil([&] { return model.hasImage() && !model.working(); }));
    editorWindow->window()->close();
    EXPECT_EQ(prompter.shown.size(), asked + 1) << "nothing edited, nothing asked";
}
