// The image editor's adjustment rows and crop controls through real input in
// its tool window: a row's slider, its percentage field and eye, the master
// eye, Remove and Reset with the window's undo keys; the crop's ratio pop-up
// and Escape; and, on a real X display, a row dragged into another order.
#include "app/shell/ui/toolwindow.h"
#include "../halfpicture.h"
#include "assets/editor/imageeditormodel.h"
#include "assets/editor/ui/adjustmenttable.h"
#include "assets/editor/ui/editorcanvas.h"
#include "assets/editor/ui/imageeditor.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/valuefields.h"
#include "support/pointerdrag.h"
#include "support/uitesthelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>

using namespace zunds;
using namespace zunds::test;

namespace {

struct EditorControls : ::testing::Test
{
    QTemporaryDir dir;
    std::unique_ptr<ImageEditorModel> model;
    std::unique_ptr<appPanelWindow> panel;
    imageEditor *editor = nullptr;
    // The program's own style (its sliders jump to a press on the track),
    // and what the test found, put back afterwards.
    QString style = QApplication::style()->name();
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();

    void SetUp() override
    {
        installAppStyle(*qApp);
        ImageEditorModel::Host host;
        host.embedAssetsByDefault = [] { return false; };
        host.projectAssetPaths = [] { return QStringList(); };
        host.privateTempRoot = dir.filePath(QStringLiteral("private"));
        model = std::make_unique<ImageEditorModel>(host);
        panel = std::make_unique<appPanelWindow>(nullptr);
        editor = new imageEditor(*model);
        panel->setContentWidget(editor);
        panel->resize(1000, 680);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }
    void TearDown() override
    {
        panel.reset();
        model.reset();
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    bool idle() { return waitUntil([this] { return !model->working(); }); }
    void load(QSize size)
    {
        model->setTargetImage(writeHalvesPicture(dir.filePath(QStringLiteral("halves.png")), size));
        ASSERT_TRUE(waitUntil([this] { return model->hasImage() && !model->working(); }));
    }
    void add(const char *title)
    {
        for (QAction *action : editor->filterMenu()->actions())
            if (action->text() == QLatin1String(title)) {
                action->trigger();
                return;
            }
        FAIL() << "no adjustment " << title;
    }
    QWidget *row(int r) const { return editor->filterTable()->cellWidget(r, 0); }
    appSliders *slider(int r) const { return row(r)->findChild<appSliders *>(QStringLiteral("filterSlider")); }
    QLineEdit *field(int r) const { return row(r)->findChild<QLineEdit *>(QStringLiteral("image-filter-field")); }
    QToolButton *eye(int r) const { return row(r)->findChild<QToolButton *>(QStringLiteral("visibility")); }
    QToolButton *button(const char *name) const { return editor->findChild<QToolButton *>(QLatin1String(name)); }
    // A click on a row where its title is, as the user selects it.
    void clickRow(int r)
    {
        QWidget *viewport = editor->filterTable()->viewport();
        const QRect rect = editor->filterTable()->visualRect(editor->filterTable()->model()->index(r, 0));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.topLeft() + QPoint(20, 12));
    }
    void keys(QKeySequence::StandardKey key)
    {
        const QKeySequence sequence(key);
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : editor, sequence);
    }
    // The preview's left-half colour (red where no adjustment greys it).
    QColor left() const
    {
        const QImage shown = model->shownImage();
        return shown.pixelColor(shown.width() / 4, shown.height() / 2);
    }
    static bool grey(const QColor &c) { return std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10; }
};

} // namespace

TEST_F(EditorControls, ARowsFieldAndSliderSetItsValueAndOnlyTheSliderIsAnUndoStep)
{
    load(QSize(400, 300));
    add("Contrast");
    add("Brightness");
    ASSERT_TRUE(idle());
    ASSERT_EQ(editor->filterTable()->rowCount(), 2);

    // Selecting a row enables Remove and puts the typing into its field.
    EXPECT_FALSE(button("removeFilterBtn")->isEnabled());
    clickRow(1);
    EXPECT_TRUE(button("removeFilterBtn")->isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), field(1));
    const int steps = model->mainUndoStack()->count();
    QTest::keyClicks(field(1), QStringLiteral("-50"));
    EXPECT_NEAR(model->adjustments().at(1).value, -0.15, 1e-9);
    EXPECT_EQ(field(1)->text(), QStringLiteral("-50"));

    // Percentages beyond 100 stop there.
    QTest::mouseClick(field(0), Qt::LeftButton);
    QTest::keyClicks(field(0), QStringLiteral("150"));
    EXPECT_NEAR(model->adjustments().at(0).value, 1.1, 1e-9);
    EXPECT_EQ(field(0)->text(), QStringLiteral("100"));
    EXPECT_EQ(model->mainUndoStack()->count(), steps) << "typed values are not undo steps";
    ASSERT_TRUE(idle());

    // A press on the slider's track: one step, and the preview waits for the release.
    appSliders *contrast = slider(0);
    ASSERT_NE(contrast, nullptr);
    const QImage before = model->shownImage();
    const QPoint track(contrast->width() / 4, contrast->height() / 2);
    QTest::mousePress(contrast, Qt::LeftButton, {}, track);
    EXPECT_FALSE(model->working()) << "no render while the button is down";
    EXPECT_EQ(model->shownImage(), before);
    QTest::mouseRelease(contrast, Qt::LeftButton, {}, track);
    EXPECT_EQ(model->mainUndoStack()->count(), steps + 1);
    EXPECT_LT(model->adjustments().at(0).value, 1.0);
    EXPECT_TRUE(model->working()) << "the release renders";
    ASSERT_TRUE(idle());
    EXPECT_NE(model->shownImage(), before);

    // The window's Undo puts the typed value back.
    keys(QKeySequence::Undo);
    EXPECT_NEAR(model->adjustments().at(0).value, 1.1, 1e-9);
    EXPECT_NEAR(contrast->doubleValue(), 1.1, 1e-3);
    ASSERT_TRUE(idle());
}

TEST_F(EditorControls, EyesRemoveAndResetChangeWhatThePreviewShows)
{
    load(QSize(400, 300));
    add("Black and White");
    add("Sharpness");
    ASSERT_TRUE(idle());
    EXPECT_EQ(slider(0), nullptr) << "Black and White has no value";
    EXPECT_EQ(field(0), nullptr);
    EXPECT_TRUE(grey(left()));
    EXPECT_TRUE(button("resetFilterBtn")->isEnabled());
    // Reset says what it is, and the control column fits beside the picture:
    // no sideways scrolling, the last tool of the top row whole.
    EXPECT_EQ(button("resetFilterBtn")->text(), QStringLiteral("Reset"));
    EXPECT_EQ(button("resetFilterBtn")->toolTip(), QStringLiteral("Removes all image adjustments."));
    auto *controls = editor->findChild<QScrollArea *>();
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->horizontalScrollBar()->isVisible());
    QToolButton *flipV = button("flipVertically");
    ASSERT_NE(flipV, nullptr);
    EXPECT_TRUE(controls->viewport()->rect().contains(
        QRect(flipV->mapTo(controls->viewport(), QPoint(0, 0)), flipV->size())));

    // The row's eye hides its adjustment, and keeps showing so after the rows are rebuilt.
    QTest::mouseClick(eye(0), Qt::LeftButton);
    EXPECT_FALSE(model->adjustments().at(0).on);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(grey(left()));
    add("Noir");
    ASSERT_TRUE(idle());
    EXPECT_FALSE(eye(0)->isChecked());
    EXPECT_TRUE(eye(2)->isChecked());
    EXPECT_TRUE(grey(left())) << "Noir";

    // The master eye turns every adjustment off and keeps the list.
    QTest::mouseClick(button("masterFilterVisibility"), Qt::LeftButton);
    EXPECT_FALSE(model->masterFilterVisibilty());
    ASSERT_TRUE(idle());
    EXPECT_EQ(left(), QColor(255, 0, 0));
    EXPECT_EQ(model->adjustments().size(), 3);
    QTest::mouseClick(button("masterFilterVisibility"), Qt::LeftButton);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(grey(left()));

    // Remove takes the selected row and is off again until another is selected.
    clickRow(2);
    QTest::mouseClick(button("removeFilterBtn"), Qt::LeftButton);
    ASSERT_EQ(model->adjustments().size(), 2);
    EXPECT_FALSE(button("removeFilterBtn")->isEnabled());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(grey(left())) << "Noir is gone, Black and White still hidden";

    // Reset empties the list; Undo brings both back, Redo empties it again.
    QTest::mouseClick(button("resetFilterBtn"), Qt::LeftButton);
    EXPECT_EQ(editor->filterTable()->rowCount(), 0);
    EXPECT_FALSE(button("resetFilterBtn")->isEnabled());
    keys(QKeySequence::Undo);
    ASSERT_EQ(editor->filterTable()->rowCount(), 2);
    EXPECT_FALSE(eye(0)->isChecked());
    EXPECT_TRUE(button("resetFilterBtn")->isEnabled());
    keys(QKeySequence::Redo);
    EXPECT_EQ(editor->filterTable()->rowCount(), 0);
    ASSERT_TRUE(idle());
}

TEST_F(EditorControls, TheRatioPopUpShapesTheCropAndEscapeLeavesCropMode)
{
    load(QSize(800, 800));
    QWidget *controls = editor->findChild<QWidget *>(QStringLiteral("cropControlContainer"));
    QLabel *lock = nullptr;
    for (QLabel *label : editor->findChildren<QLabel *>())
        if (label->accessibleName() == QLatin1String("Locked ratio"))
            lock = label;
    ASSERT_NE(lock, nullptr);

    // Escape reaches crop mode also while nothing in the window has the focus
    // (the window itself gets the key then, and would close).
    QTest::mouseClick(editor->cropButton(), Qt::LeftButton);
    ASSERT_TRUE(model->cropMode());
    EXPECT_TRUE(controls->isVisible());
    EXPECT_FALSE(lock->isVisible());
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->cropMode());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(idle());

    // The pop-up opened with a click, its item reached with the arrow keys and Return.
    QTest::mouseClick(editor->cropButton(), Qt::LeftButton);
    ASSERT_TRUE(model->cropMode());
    QComboBox *ratio = editor->cropRatioModeBtn();
    auto choose = [&](const char *title) {
        const int index = ratio->findText(QLatin1String(title));
        ASSERT_GE(index, 0) << title;
        QTest::mouseClick(ratio, Qt::LeftButton);
        QAbstractItemView *list = ratio->view();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
        const Qt::Key key = index < list->currentIndex().row() ? Qt::Key_Up : Qt::Key_Down;
        while (list->currentIndex().row() != index) {
            const int from = list->currentIndex().row();
            QTest::keyClick(list, key);
            ASSERT_NE(list->currentIndex().row(), from);
        }
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    };
    const QRectF frame = model->imageFrame();
    ASSERT_NEAR(frame.width(), frame.height(), 1.0);
    choose("2:1");
    EXPECT_EQ(model->cropRatioMode(), 2);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_NEAR(model->cropRect().width(), frame.width(), 1.0);
    EXPECT_NEAR(model->cropRect().height(), frame.height() / 2, 1.0);
    EXPECT_NEAR(model->cropRect().center().y(), frame.center().y(), 1.0);
    EXPECT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("cropWidthField"))->text(), QStringLiteral("800"));
    EXPECT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("cropHeightField"))->text(), QStringLiteral("400"));
    EXPECT_TRUE(model->edited());
    EXPECT_EQ(model->cropUndoStack()->count(), 0) << "a ratio is not an undo step";

    choose("Original Ratio");
    EXPECT_EQ(model->cropRect(), frame);
    choose("Unconstrained");
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(model->cropRect(), frame) << "the rectangle stays";
    choose("2:1");

    // Escape with the focus on the pop-up leaves crop mode with the crop applied.
    ASSERT_EQ(QApplication::focusWidget(), ratio);
    QTest::keyClick(ratio, Qt::Key_Escape);
    EXPECT_FALSE(model->cropMode());
    EXPECT_FALSE(controls->isVisible());
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(idle());
    EXPECT_EQ(editor->widthField()->text(), QStringLiteral("800"));
    EXPECT_EQ(editor->heightField()->text(), QStringLiteral("400"));
}

TEST_F(EditorControls, APressOnTheCropFrameGrabsTheHandleWhoseAreaHoldsThePoint)
{
    load(QSize(800, 800));
    QTest::mouseClick(editor->cropButton(), Qt::LeftButton);
    ASSERT_TRUE(model->cropMode());
    imageEditorCanvas *canvas = editor->canvas();
    const QRectF start = model->imageFrame().adjusted(60, 60, -60, -60);
    // Offsets from the crop rectangle's corners (y up); which sides a small
    // drag from there moves: L, R, B(ottom), T(op).
    struct Case
    {
        const char *what;
        double fromX;
        double fx; // 0: from the left side, 1: from the right side
        double fromY;
        double fy; // 0: from the bottom, 1: from the top
        const char *sides;
    };
    const Case cases[] = {
        {"bottom-left corner", 1.5, 0, 13.5, 0, "LB"},
        {"top-right corner", 12.5, 1, 13.5, 1, "RT"},
        {"left edge above its corner's gap", 3, 0, 26, 0, "L"},
        {"between the left corner and edge", 3, 0, 20, 0, ""},
        {"right edge", 12.5, 1, -100, 1, "R"},
        {"top edge", 30, 0, 13, 1, "T"},
        {"the middle reaching the right side", -0.5, 1, -100, 1, "LRBT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model->setCropModeRect(start);
        const QRectF before = model->cropRect();
        const QPointF at(before.x() + c.fromX + c.fx * before.width(), before.y() + c.fromY + c.fy * before.height());
        const QPoint press = canvas->toWidget(QRectF(at, QSizeF(0, 0))).topLeft().toPoint();
        const QPoint to = press + QPoint(8, 8);
        QTest::mousePress(canvas, Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        const QRectF after = model->cropRect();
        QString moved;
        if (after.left() != before.left())
            moved += QLatin1Char('L');
        if (after.right() != before.right())
            moved += QLatin1Char('R');
        if (after.top() != before.top()) // the model's y is up: top() is the bottom side
            moved += QLatin1Char('B');
        if (after.bottom() != before.bottom())
            moved += QLatin1Char('T');
        EXPECT_EQ(moved, QLatin1String(c.sides));
    }
}

namespace {

// The editor on a real X display, where a row drag is the window system's
// own and the pointer is moved by xdotool.
struct EditorRowDragOnScreen : EditorControls
{
};

} // namespace

// The user drags the second adjustment above the first with the pointer: it is
// applied first from then on, the window's Undo puts it back and Redo moves it
// again. Sepia over grey tints the picture; grey over sepia leaves it grey.
TEST_F(EditorRowDragOnScreen, TheSecondRowDraggedAboveTheFirstIsAppliedFirst)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X display";
    if (xdotoolPath().isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    load(QSize(400, 300));
    add("Sepia Tone");
    add("Black and White");
    QTest::mouseClick(field(0), Qt::LeftButton);
    QTest::keyClicks(field(0), QStringLiteral("20"));
    ASSERT_NEAR(model->adjustments().at(0).value, 1.0, 1e-9);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(grey(left())) << "sepia first, then grey";
    auto titles = [this] {
        QStringList out;
        for (const ImageAdjustment &entry : model->adjustments())
            out << entry.title;
        return out;
    };
    const QStringList before{QStringLiteral("Sepia Tone:"), QStringLiteral("Black and White:")};
    const QStringList after{QStringLiteral("Black and White:"), QStringLiteral("Sepia Tone:")};
    ASSERT_EQ(titles(), before);
    const int steps = model->mainUndoStack()->count();

    imageAdjustmentTable *table = editor->filterTable();
    QWidget *viewport = table->viewport();
    panel->raise();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QRect first = table->visualRect(table->model()->index(0, 0));
    const QRect second = table->visualRect(table->model()->index(1, 0));
    ASSERT_GT(second.top(), first.top());
    // Pressed on the second row's title, let go just below the first row's top edge.
    const QPoint from = viewport->mapToGlobal(second.topLeft() + QPoint(20, 12));
    const QPoint over = viewport->mapToGlobal(first.topLeft() + QPoint(20, 4));
    QProcess pointer;
    ASSERT_TRUE(startPointerDrag(pointer, from, over));
    ASSERT_TRUE(waitUntil([&] { return titles() == after; }, 30000)) << titles().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(model->mainUndoStack()->count(), steps + 1) << "one step";
    EXPECT_EQ(table->rowCount(), 2);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(grey(left())) << "grey first, then sepia";

    // The keys go to the table, as after a click on it (a row's field would
    // take them for its own text).
    table->setFocus();
    QTest::keySequence(table, QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(titles(), before);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(grey(left()));
    QTest::keySequence(table, QKeySequence(QKeySequence::Redo));
    EXPECT_EQ(titles(), after);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(grey(left()));
}
