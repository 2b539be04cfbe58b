// The image editor's model against real pictures: loading, resizing, turns,
// flips, quality, adjustments and crops with their undo steps, and saving.
#include "assets/codecs/imagedecoder.h"
#include "assets/editor/imageeditormodel.h"
#include "../halfpicture.h"
#include "support/uitesthelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Left half red, right half blue. JPEG is lossy, so the tests ask for a channel above 200 and not
// for an exact colour.
QString writePicture(const QString &path, QSize size)
{
    return writeHalvesPicture(path, size, 90);
}

// Gives each test its own folder and a model whose host callbacks record what they are told and
// answer from the members below. Tests steer the model by changing those members, even after it
// was built, because the callbacks read them at the time of the call.
struct EditorFixture : ::testing::Test
{
    QTemporaryDir dir;
    // Paths given to the project, in the order they were saved; empty means no save was completed.
    QStringList handedOver;
    // Holds both error alerts, as "title: message", and questions, as the bare message, so its
    // size counts every prompt of either kind.
    QStringList alerts;
    // Replies to coming questions, each used once from the front; with none left the reply is
    // false, which is "Cancel".
    QList<bool> answers;
    // The folder the save panel pretends was chosen. Empty stands for a cancelled panel.
    QString panelAnswer;
    QStringList assetPaths;
    bool embeds = false;
    // Declared last so that it is destroyed first, while the members its callbacks write to still
    // exist.
    std::unique_ptr<ImageEditorModel> model;

    void SetUp() override
    {
        ImageEditorModel::Host host;
        host.embedAssetsByDefault = [this] { return embeds; };
        host.projectAssetPaths = [this] { return assetPaths; };
        host.addNewAssetFromImageEditor = [this](const QString &path) { handedOver << path; };
        host.showErrorAlert = [this](const QString &title, const QString &message) { alerts << title + ": " + message; };
        host.callBackAlert = [this](const QString &message, const QString &, const QString &, const QString &) {
            alerts << message;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        host.selectSaveImgLocation = [this](const QString &proposed) {
            // Only the folder comes from the test; the file name is the one the model proposed, so
            // the names can be checked.
            return panelAnswer.isEmpty() ? QString() : QDir(panelAnswer).filePath(proposed);
        };
        host.privateTempRoot = dir.filePath(QStringLiteral("private"));
        model = std::make_unique<ImageEditorModel>(host);
    }
    // Image work finishes after the call that started it, so anything that reads pixels or sizes
    // of pictures waits here first.
    bool idle() { return waitUntil([this] { return !model->working(); }); }
    // True means that the work has ended, not that the picture could be read: a broken file also
    // returns true.
    bool load(const QString &path)
    {
        model->setTargetImage(path);
        return idle();
    }
    // Reads the saved file back from disk. A file that can not be decoded gives an invalid size,
    // which matches no expected one.
    static QSize sizeOf(const QString &path)
    {
        const auto decoded = decodeImageFile(path);
        return decoded ? decoded->image.size() : QSize();
    }
};

} // namespace

TEST_F(EditorFixture, ResizeTurnCropAndSaveBothCopies)
{
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("photo.jpg")), QSize(4000, 3000))));
    EXPECT_EQ(model->widthText(), QStringLiteral("4000"));
    EXPECT_TRUE(model->showsQualityControls());
    EXPECT_EQ(model->fileName(), QStringLiteral("photo"));

    // Typing updates the other field at once, but the picture is resized only by commitDimensions.
    model->widthFieldEdited(QStringLiteral("1000"));
    EXPECT_EQ(model->heightText(), QStringLiteral("750"));
    model->commitDimensions();
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->shownImage().size(), QSize(1000, 750));
    EXPECT_TRUE(model->edited());
    EXPECT_EQ(model->mainUndoStack()->count(), 0); // a resize is no undo step

    model->rotateImage();
    // The fields swap before the turned picture is ready, so they are checked without waiting.
    EXPECT_EQ(model->widthText(), QStringLiteral("750"));
    EXPECT_EQ(model->heightText(), QStringLiteral("1000"));
    ASSERT_TRUE(idle());
    // The working picture keeps its full resolution; the resize to a quarter shows only in the
    // shown image.
    EXPECT_EQ(model->workingSize(), QSize(3000, 4000));
    EXPECT_EQ(model->shownImage().size(), QSize(750, 1000));
    // Turned clockwise: the red left half is now on top.
    EXPECT_GT(QColor(model->shownImage().pixel(375, 100)).red(), 200);

    // Crop the left half in crop mode: the output keeps the resize's scale.
    model->toggleCropMode();
    // Crop mode has a stack of its own, so undoing a drag there does not touch turns or flips made
    // before.
    EXPECT_EQ(model->currentUndoStack(), model->cropUndoStack());
    const QRectF frame = model->imageFrame();
    // A drag is bracketed by begin and end, and the changes between them make a single undo step.
    model->beginCropDrag();
    model->setCropModeRect(QRectF(frame.x(), frame.y(), frame.width() / 2, frame.height()));
    model->endCropDrag();
    EXPECT_EQ(model->cropUndoStack()->count(), 1);
    model->toggleCropMode();
    // Half of the 3000 wide working picture is 1500, and the earlier resize divides by 4, giving
    // 375; the height stays 4000 / 4 = 1000.
    EXPECT_EQ(model->widthText(), QStringLiteral("375"));
    EXPECT_EQ(model->heightText(), QStringLiteral("1000"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->shownImage().size(), QSize(375, 1000));

    const QString out = dir.filePath(QStringLiteral("out"));
    // The folder has to exist beforehand, as saving into a missing one fails.
    QDir().mkpath(out);
    panelAnswer = out;
    model->setMultiRes(true);
    model->processSaveEditedImage();
    ASSERT_TRUE(idle());
    ASSERT_EQ(handedOver.size(), 2) << alerts.join(QLatin1Char('\n')).toStdString();
    // The full-size copy is handed over first, then the half-size one under the plain name.
    EXPECT_EQ(handedOver.at(0), QDir(out).filePath(QStringLiteral("photo@2x.jpg")));
    EXPECT_EQ(sizeOf(handedOver.at(0)), QSize(375, 1000));
    EXPECT_EQ(sizeOf(handedOver.at(1)), QSize(188, 500));
    // A completed save clears the flag; a failed one leaves it set.
    EXPECT_FALSE(model->edited());
}

TEST_F(EditorFixture, UndoAndRedoOfTurnsFlipsQualityAndAdjustments)
{
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("photo.JPG")), QSize(400, 300))));
    QUndoStack *stack = model->mainUndoStack();

    model->rotateImage();
    ASSERT_TRUE(idle());
    stack->undo();
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->workingSize(), QSize(400, 300));
    EXPECT_GT(QColor(model->workingImage().pixel(10, 150)).red(), 200); // red is left again
    stack->redo();
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->workingSize(), QSize(300, 400));
    EXPECT_GT(QColor(model->workingImage().pixel(150, 10)).red(), 200);
    // Puts the picture upright again, so the flip below starts from red on the left.
    stack->undo();
    ASSERT_TRUE(idle());

    model->flipHorizontally();
    ASSERT_TRUE(idle());
    EXPECT_GT(QColor(model->workingImage().pixel(10, 150)).blue(), 200);
    stack->undo();
    ASSERT_TRUE(idle());
    EXPECT_GT(QColor(model->workingImage().pixel(10, 150)).red(), 200);
    // The undone step waits on the redo side and keeps its name.
    EXPECT_EQ(stack->redoText(), QStringLiteral("Flip Horizontally"));

    model->setImageQuality(30);
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->quality(), 0.3);
    stack->undo();
    // 0.7 is the quality the model had before the slider was moved. Quality itself changes at
    // once, so no wait is needed to read it.
    EXPECT_EQ(model->quality(), 0.7);
    stack->redo();
    EXPECT_EQ(model->quality(), 0.3);
    // Many of these values round to the same tenth, from 0.1 to 0.6, yet they are not merged:
    // every call pushes a step and the stack drops the oldest beyond 50.
    for (int i = 0; i < 51; ++i)
        model->setImageQuality(10 + i);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stack->count(), 50);

    // Adjustments: add, move, hide, a slider value, reset; each undone and redone.
    stack->clear();
    // The argument is a position in the adjustment catalogue, while the calls below take positions
    // in the list being built.
    model->addFilter(0); // Contrast
    model->addFilter(9); // Sepia Tone
    // Moves the second entry to the front, giving Sepia Tone, Contrast; undo has to restore the
    // order as well as the contents.
    model->moveFilter(1, 0);
    ASSERT_EQ(model->adjustments().size(), 2);
    EXPECT_EQ(model->adjustments().at(0).title, QStringLiteral("Sepia Tone:"));
    stack->undo();
    EXPECT_EQ(model->adjustments().at(0).title, QStringLiteral("Contrast:"));
    stack->redo();
    EXPECT_EQ(model->adjustments().at(0).title, QStringLiteral("Sepia Tone:"));
    model->toggleFilterVisibility(0, false);
    // Takes the old value along with the new one, so undo returns to 1.0, and the last argument
    // becomes the step's name.
    model->setFilterValue(1, 1.0, 1.1, QStringLiteral("inputContrast"));
    EXPECT_EQ(stack->undoText(), QStringLiteral("inputContrast"));
    stack->undo();
    EXPECT_EQ(model->adjustments().at(1).value, 1.0);
    // The second undo reaches the visibility step, which shows that hiding an entry is undoable
    // separately from its value.
    stack->undo();
    EXPECT_TRUE(model->adjustments().at(0).on);
    // Empties the whole list in one step, so one undo brings both entries back.
    model->resetFilter();
    EXPECT_TRUE(model->adjustments().isEmpty());
    stack->undo();
    EXPECT_EQ(model->adjustments().size(), 2);
    stack->redo();
    EXPECT_TRUE(model->adjustments().isEmpty());
    stack->undo();
    model->removeFilter(0);
    EXPECT_EQ(model->adjustments().size(), 1);
    stack->undo();
    // The removed entry returns to its old position, not to the end of the list.
    EXPECT_EQ(model->adjustments().at(0).title, QStringLiteral("Sepia Tone:"));
    // The result is the text the field should show: 150 is clamped to 100, which for Contrast
    // means 1.1.
    EXPECT_EQ(model->updateFilterViaInputField(1, QStringLiteral("150")), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(model->adjustments().at(1).value, 1.1);
    // Lets the pending rendering finish before the fixture is torn down.
    ASSERT_TRUE(idle());
}

TEST_F(EditorFixture, CropAfterResizeKeepsTheScaleAndAPressRecordsOneStep)
{
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("pic.png")), QSize(4000, 3000))));
    EXPECT_FALSE(model->showsQualityControls());
    // In and out without touching a handle: same output size.
    model->toggleCropMode();
    model->toggleCropMode();
    EXPECT_EQ(model->widthText(), QStringLiteral("4000"));
    // Sets a scale of 2 between working pixels and output, which the crop below must keep.
    model->widthFieldEdited(QStringLiteral("2000"));
    model->commitDimensions();
    model->toggleCropMode();
    model->beginCropDrag();
    model->endCropDrag();
    // A press records the rectangle even if the pointer did not move.
    EXPECT_EQ(model->cropUndoStack()->count(), 1);
    const QRectF frame = model->imageFrame();
    model->setCropModeRect(QRectF(frame.x(), frame.y(), frame.width() / 2, frame.height()));
    model->cropUndoStack()->undo(); // the press restores the same (whole) rectangle
    EXPECT_EQ(model->cropRect(), frame);
    model->setCropModeRect(QRectF(frame.x(), frame.y(), frame.width() / 2, frame.height()));
    // The fields count working pixels, not output pixels, so half of 4000 is 2000 despite the
    // resize.
    EXPECT_EQ(model->cropFields(), QRect(0, 0, 2000, 3000));
    model->toggleCropMode();
    // 2000 / 2 and 3000 / 2: the crop shrinks the output instead of stretching it back to the old
    // width.
    EXPECT_EQ(model->widthText(), QStringLiteral("1000"));
    EXPECT_EQ(model->heightText(), QStringLiteral("1500"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->shownImage().size(), QSize(1000, 1500));

    // A ratio choice and a window resize keep the same part of the picture.
    model->setRatioMode(1);
    EXPECT_EQ(model->cropRect(), model->imageFrame());
    model->setCropModeRect(QRectF(frame.x(), frame.y(), frame.width() / 2, frame.height()));
    // The frame on screen changes with the view, so the crop has to be scaled with it for the
    // pixel fields to stay the same.
    model->setViewBounds(QSizeF(1200, 900));
    EXPECT_EQ(model->cropFields(), QRect(0, 0, 2000, 3000));
}

TEST_F(EditorFixture, SavingRefusesWhatItCanNotWriteAndAsksBeforeReplacing)
{
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("photo.jpg")), QSize(200, 100))));
    // No name.
    model->setFileName(QString());
    model->processSaveEditedImage();
    // The alert comes before any work starts, so there is nothing to wait for.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("You need to set the name for the image.")));
    model->setFileName(QStringLiteral("photo"));

    // A folder that can not be written: reported, nothing handed over.
    alerts.clear();
    // Neither folder exists, so the write fails after a name was chosen.
    panelAnswer = dir.filePath(QStringLiteral("missing/folder"));
    model->processSaveEditedImage();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(handedOver.isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Save Failed")));
    EXPECT_TRUE(model->edited());

    // A file already there: asked first; "Cancel" writes nothing.
    alerts.clear();
    panelAnswer = dir.path();
    answers = {false};
    // Taken before saving, so a file that was rewritten with the same name is noticed.
    const QByteArray before = [&] {
        QFile f(dir.filePath(QStringLiteral("photo.jpg")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    model->processSaveEditedImage();
    ASSERT_TRUE(idle());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("already exists")));
    EXPECT_TRUE(handedOver.isEmpty());
    QFile again(dir.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);

    // An embedding project writes into a private folder without a panel.
    embeds = true;
    // An empty answer would count as a cancelled panel, so a file handed over below shows that the
    // panel was not asked.
    panelAnswer.clear();
    model->processSaveEditedImage();
    ASSERT_TRUE(idle());
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_TRUE(handedOver.first().startsWith(dir.filePath(QStringLiteral("private/edited-"))));
    // Looks at the folder around the file: group and others must have no right to read it.
    EXPECT_EQ(QFile(QFileInfo(handedOver.first()).path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(EditorFixture, TooLargeUnreadableAndThePromptBeforeLoading)
{
    // Noise compresses badly: a big PNG estimate blocks saving.
    QImage noise(1400, 1000, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run, so the estimate does not vary. The unsigned
    // multiplication wraps by definition.
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    const QString big = dir.filePath(QStringLiteral("noise.png"));
    noise.save(big);
    ASSERT_TRUE(load(big));
    // The raw colours take 1400 * 1000 * 3 = 4.2 million bytes, and noise hardly shrinks, so the
    // estimate stays beyond the limit.
    ASSERT_TRUE(model->tooLarge()) << model->estimate().megabytes;
    EXPECT_EQ(model->estimate().badge, QStringLiteral("danger"));
    model->processSaveEditedImage();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("too big to save")));

    // An unreadable file: a message, no picture, fields at 0.
    alerts.clear();
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The suffix promises a JPEG but the contents are text, so decoding has to fail.
    f.write("not a picture");
    f.close();
    ASSERT_TRUE(load(broken));
    EXPECT_FALSE(model->hasImage());
    EXPECT_EQ(model->widthText(), QStringLiteral("0"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("broken.jpg")));
    model->toggleCropMode(); // nothing to crop: no division, no crash
    model->toggleCropMode();
    model->processSizeChange();

    // Edited, then another image: asked; "Cancel" clears the flag.
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("a.jpg")), QSize(40, 30))));
    // Any change will do here; it sets the edited flag that triggers the question.
    model->flipVertically();
    ASSERT_TRUE(idle());
    alerts.clear();
    answers = {false};
    ASSERT_TRUE(load(writePicture(dir.filePath(QStringLiteral("b.jpg")), QSize(40, 30))));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("has been edited")));
    EXPECT_FALSE(model->edited());
    // The steps of the previous picture are gone too, so undo can not apply them to another one.
    EXPECT_EQ(model->mainUndoStack()->count(), 0);
}
