/*
 * Drives the segmented controls and the menu item through their public calls and checks the state,
 * signals and data that result. Selection is reached by click, undo, tag and swipe, and a
 * QSignalSpy on activated tells a user's action from a selection made in code. The image test puts
 * its own provider in the process-wide hook and takes it out again before its captured list goes
 * away. The menu item is copied in memory and also sent through a QDataStream, and the two ways
 * carry different fields.
 */
#include "controls/controlcolours.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/appmenuitem.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/labels.h"

#include <QBuffer>
#include <QDataStream>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;

// Follows one click through the selection, the signal, the label colour and the undo stack, then
// back and forth again by undo and redo.
TEST(SegmentedControlUi, ClickSelectsLightsLabelAndUndoes)
{
    appSegmentedControl control;
    control.setSegmentCount(3);
    control.resize(182, 24);
    appLabel label(QStringLiteral("Align"));
    control.setControlLabel(&label);
    QUndoStack undo;
    control.setUndoStack(&undo);
    control.undoActionTitle = QStringLiteral("Alignment");
    // Three segments of 59 make 177 of the 182 pixels, so the width is not simply 182 / 3.
    EXPECT_EQ(control.segmentWidth(), 59);

    QSignalSpy action(&control, &appSegmentedControl::activated);
    // Selecting in code is silent: the spy is already listening here, yet the count after the
    // click is 1, and the undo stack then holds one command as well.
    control.setSelectedSegment(0);
    EXPECT_EQ(label.textColour(), label.getLabelColor());
    // x is 90, which lies between 59 and 118 and so falls in segment 1.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(60 + 30, 12)); // the second segment
    EXPECT_EQ(control.selectedSegment(), 1);
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(label.textColour(), activatedLabelColour(appDarkMode()));

    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.undoText(), QStringLiteral("Alignment"));
    // Undo goes back through the same action as a click, so listeners hear of it: the count is 1
    // after the click, 2 after undo and 3 after redo.
    undo.undo();
    EXPECT_EQ(control.selectedSegment(), 0);
    EXPECT_EQ(action.count(), 2); // the action fires again
    EXPECT_EQ(label.textColour(), label.getLabelColor());
    undo.redo();
    EXPECT_EQ(control.selectedSegment(), 1);
    EXPECT_EQ(action.count(), 3);
}

TEST(SegmentedControlUi, TagsAndClassData)
{
    appSegmentedControl control;
    control.setSegmentCount(3);
    control.setTag(0, 4);
    control.setTag(1, 7);
    // Segments 1 and 2 share tag 7 on purpose, to settle which of them a lookup by tag selects.
    control.setTag(2, 7);
    control.setClassName(7, QStringLiteral("ignored")); // only class_0 … class_6
    control.setClassName(4, QStringLiteral("flex-row"));
    EXPECT_TRUE(control.selectSegmentWithTag(7));
    EXPECT_EQ(control.selectedSegment(), 2); // the later one wins
    // An unknown tag still returns true and leaves the selection alone, so the return value can't
    // be used to learn whether the tag exists.
    EXPECT_TRUE(control.selectSegmentWithTag(99));
    EXPECT_EQ(control.selectedSegment(), 2);
    control.selectSegmentWithTag(4);
    // Class names are kept as dynamic properties named after the tag, not the segment index:
    // segment 0 has tag 4, so its name is read from class_4.
    EXPECT_EQ(control.property(QStringLiteral("class_%1").arg(control.selectedTag()).toUtf8().constData()),
              QStringLiteral("flex-row"));
    EXPECT_FALSE(control.property("class_7").isValid());
}

TEST(SegmentedControlUi, SwipesStepWithoutWrapping)
{
    struct Case
    {
        int selected;
        double delta;
        bool disableTarget;
        // With three segments, a positive delta moves 0 to 1 but leaves 2 at the end, and a
        // negative one moves 1 to 0 but leaves 0. In the fourth case segment 2 is disabled, so the
        // selection stays at 1 and doesn't skip ahead.
        int expected;
    } cases[] = {{0, 8, false, 1}, {2, 8, false, 2}, {0, -8, false, 0}, {1, 8, true, 1}, {1, -8, false, 0}};
    for (const Case &c : cases) {
        swipeSegControl control;
        control.setSegmentCount(3);
        control.setSelectedSegment(c.selected);
        if (c.disableTarget)
            control.setEnabledSegment(c.selected + 1, false);
        // Attached after the setup, so the count covers the swipe alone.
        QSignalSpy action(&control, &appSegmentedControl::activated);
        control.swipe(c.delta, false);
        EXPECT_EQ(control.selectedSegment(), c.expected) << c.selected << " " << c.delta;
        // A swipe that can't move the selection must not fire the action either.
        EXPECT_EQ(action.count(), c.expected != c.selected ? 1 : 0);
    }
    // The inspector's control steps once per gesture; preventSwipeEvent stops it.
    appSegmentedControl inspector;
    // Here the second argument decides: the same delta of 8 does nothing with false and moves 0 to
    // 1 with true, whereas swipeSegControl above steps with false.
    inspector.setSegmentCount(3);
    inspector.setSelectedSegment(0);
    inspector.swipe(8, false);
    EXPECT_EQ(inspector.selectedSegment(), 0);
    inspector.swipe(8, true);
    EXPECT_EQ(inspector.selectedSegment(), 1);
    inspector.preventSwipeEvent = QStringLiteral("yes");
    inspector.swipe(8, true);
    EXPECT_EQ(inspector.selectedSegment(), 1);
}

TEST(SegmentedControlUi, SelectedSegmentShowsHighlightedImageInvertedInLightTheme)
{
    QStringList asked;
    // Records each name asked for and answers with a solid black image, so that an inverted result
    // shows up as white.
    setControlImageProvider([&asked](const QString &name) {
        asked << name;
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::black);
        return image;
    });
    appSegmentedControl control;
    control.setSegmentCount(2);
    control.setIconNames({QStringLiteral("align-left"), QStringLiteral("align-right")});
    control.setSelectedSegment(1);
    ControlTheme::instance().setAppDarkMode(false);
    // Segment 1 is selected, so its image is the one with the -hvr suffix. It comes out white in
    // the light theme and stays black in the dark one.
    EXPECT_EQ(control.segmentImage(1).pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(asked.last(), QStringLiteral("align-right-hvr"));
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_EQ(control.segmentImage(1).pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(control.segmentImage(0).pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(asked.last(), QStringLiteral("align-left"));
    ControlTheme::instance().setAppDarkMode(false);
    // The provider holds a reference to the local list asked, so it has to be removed before this
    // test returns.
    setControlImageProvider({});

    QLineEdit field;
    control.resize(182, 24);
    control.setSegmentCount(3);
    // The field is laid over segment 2, the third one: x is 2 * 59 = 118 and the width is that of
    // one segment.
    control.setInputField(&field, 2);
    EXPECT_EQ(field.geometry().x(), 2 * 59);
    EXPECT_EQ(field.width(), 59);
}

TEST(MenuItemUi, CopyAndArchiveCarryTheRightData)
{
    appMenuItem item(QStringLiteral("Header"));
    QVariantMap data{{QStringLiteral("name"), QStringLiteral("a")}};
    item.setDataObj(data);
    item.elementID = QStringLiteral("el-1");
    item.type = QStringLiteral("page");
    item.tag = 12;
    item.itemClassName = QStringLiteral("not-copied");
    // Taken before data grows a second key, so the copy has to hold one entry. The elementID, type
    // and tag come along, while itemClassName comes back empty.
    const auto copy = item.copy();
    data.insert(QStringLiteral("later"), 1); // the copy took the contents at that moment
    EXPECT_EQ(copy->dataObj.size(), 1);
    EXPECT_EQ(copy->elementID, QStringLiteral("el-1"));
    EXPECT_EQ(copy->type, QStringLiteral("page"));
    EXPECT_EQ(copy->tag, 12);
    EXPECT_EQ(copy->property("itemClassName"), QString());

    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the bytes are read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        item.encode(out);
    }
    QDataStream in(bytes);
    const auto decoded = appMenuItem::decode(in);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text(), QStringLiteral("Header"));
    EXPECT_EQ(decoded->dataObj.value(QStringLiteral("name")), QStringLiteral("a"));
    EXPECT_TRUE(decoded->elementID.isEmpty()); // only the item and dataObj are archived

    // A dataObj that is not a dictionary is refused.
    QByteArray bad;
    {
        QDataStream out(&bad, QIODevice::WriteOnly);
        // Writes a marker, two strings, three flags, a number and last a QVariant. That last value
        // holds a string where decode expects a map.
        out << quint32(0x7A6D6931) << QStringLiteral("t") << QString() << true << false << false << qint32(0)
            << QVariant(QStringLiteral("not a map"));
    }
    QDataStream badIn(bad);
    EXPECT_FALSE(appMenuItem::decode(badIn));
    // Two bytes can't fill even the four byte marker, so decode has to give back an empty result
    // and not a half-read item.
    QDataStream truncated(QByteArray("xx"));
    EXPECT_FALSE(appMenuItem::decode(truncated));
}
