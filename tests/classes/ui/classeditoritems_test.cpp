// The class editor's controls on a store in memory: each kind of item writes
// its value into the class record as the user edits it.
#include "colours/ui/cssgradientcontrol.h"
#include "../fakeclasshost.h"
#include "support/dropinput.h"
#include "support/testfiles.h"
#include "support/qtprinters.h"
#include "support/uitesthelpers.h"

#include "code/editor/ui/codetextfield.h"
#include "classes/classeditormodel.h"
#include "classes/ui/breakpointselector.h"
#include "classes/classlibrary.h"
#include "classes/ui/classeditorview.h"
#include "classes/ui/classlibrarywindow.h"
#include "classes/ui/classrulefield.h"
#include "assets/ui/cssimageview.h"
#include "classes/ui/csspropertyitems.h"
#include "model/text/escaping.h"
#include "classes/ui/cssunitfield.h"
#include "classes/ui/unusedclasseswindow.h"
#include "colours/ui/colorpicker.h"
#include "controls/controltheme.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/colorslider.h"
#include "colours/ui/colourpanels.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QWebEngineView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::FakeClassHost;

QString rulesOf(const FakeClassHost &host, const QString &name, const QString &bp = QStringLiteral("1"))
{
    return host.rulesOf(name, bp);
}

// Puts the real store, model and view on top of the fake host, with one class x of three
// declarations. Tests act on the controls and then compare the record's whole rule text, so a
// change in the order of declarations counts as a difference too.
class ClassEditorItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Collapsed sections and link states are kept in QSettings; without this, one test's
        // choices would carry over into the next.
        QSettings().clear();
        // The four entries are the breakpoints' texts, of which only the first is filled. The
        // store has to be loaded before the model is asked for the class.
        store.generateClassDataArray({QStringLiteral(".x{width:10px;margin:5px 10px;font-weight:bold;}"), {}, {}, {}});
        view.resize(360, 800);
        model.populateClassData(QStringLiteral("x"));
        view.setSearchText(QString());
    }
    QString rules() const { return rulesOf(host, QStringLiteral(".x")); }
    // Items of collapsed sections exist too; replaced rows are gone first.
    CSSPropertyItem *item(const char *property)
    {
        // An edit may replace rows. The wait runs queued work, and the explicit DeferredDelete
        // pass then removes rows released with deleteLater, which findChild could still return. A
        // row pointer taken before an edit may be dead after this call, so tests look rows up
        // again.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.item(QString::fromLatin1(property));
    }
    // Gives null when either the row or the named child does not exist; the lookup goes through
    // item() and so settles pending rebuilds first.
    template<typename T>
    T *child(const char *property, const char *name)
    {
        CSSPropertyItem *it = item(property);
        return it ? it->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // The order matters: the store takes the host, the model the store and the view the model, so
    // they are built in this order and destroyed in reverse.
    FakeClassHost host;
    ClassStore store{host};
    ClassEditorModel model{store};
    ClassEditorView view{model};
};

// Section headers show their icon and, in a pill, how many of their values
// are set; a click opens or closes the section and the choice is kept.
TEST_F(ClassEditorItems, SectionHeadersCountValuesAndKeepWhatIsCollapsed)
{
    view.show();
    QTest::qWait(0);
    auto header = [&](const char *type) {
        return view.findChild<QToolButton *>(QStringLiteral("sectionHeader_") + QLatin1String(type));
    };
    QToolButton *dimensions = header("dimensions"), *border = header("border");
    ASSERT_NE(dimensions, nullptr);
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(dimensions->icon().isNull());
    EXPECT_FALSE(border->icon().isNull());
    // Compares the drawn pictures, because two icons that are both set could still be the same
    // image.
    EXPECT_NE(dimensions->icon().pixmap(16).toImage(), border->icon().pixmap(16).toImage());
    auto *count = dimensions->findChild<QLabel *>(QStringLiteral("labelCount"));
    ASSERT_NE(count, nullptr);
    // Of the three declarations in the class, only width falls under this section.
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    EXPECT_TRUE(count->isVisibleTo(&view));
    // The count label exists in a section without values as well; it is merely hidden. isVisibleTo
    // reads that relative to the view, whether or not the view itself is on screen.
    EXPECT_FALSE(border->findChild<QLabel *>(QStringLiteral("labelCount"))->isVisibleTo(&view)) << "no set value";

    EXPECT_FALSE(border->isChecked()) << "closed at first";
    QTest::mouseClick(border, Qt::LeftButton, {}, QPoint(10, border->height() / 2));
    EXPECT_TRUE(border->isChecked());
    // Reads the stored list back as integers, since a settings file may return its numbers as
    // text.
    auto stored = [] {
        QList<int> out;
        for (const QVariant &v : QSettings().value(QStringLiteral("CSSClassEditorCollapsedSections")).toList())
            out << v.toInt();
        return out;
    };
    // After the click the closed sections are 3 to 18. The border section, closed a moment ago,
    // must no longer be among them.
    QList<int> expected;
    for (int i = 3; i <= 18; ++i)
        expected << i;
    EXPECT_EQ(stored(), expected);
    QTest::mouseClick(dimensions, Qt::LeftButton, {}, QPoint(10, dimensions->height() / 2));
    // The dimensions section has index 0 and is added at the end: the list keeps the order of
    // closing and is not sorted.
    expected << 0;
    EXPECT_EQ(stored(), expected);
    // A row in a closed section still exists and can be found; it is just hidden.
    EXPECT_FALSE(item("width")->isVisibleTo(&view));
}

TEST_F(ClassEditorItems, UnitFieldSplitsUnitsAndReportsEveryChange)
{
    CSSUnitField field;
    QSignalSpy edits(&field, &CSSUnitField::valueEdited);
    field.setUnits(QStringLiteral("px % em rem"));
    // One string sets both parts: 2 goes into the text and rem becomes the unit.
    field.setStringValue(QStringLiteral("2rem"));
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    EXPECT_EQ(field.unit(), QStringLiteral("rem"));
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("5em"));
    // The 5 lands behind the 2. The letters e and m change neither the number nor the unit, yet
    // each of the three keys reports an edit.
    EXPECT_EQ(field.text(), QStringLiteral("25"));
    EXPECT_EQ(field.cssValue(), QStringLiteral("25rem"));
    EXPECT_EQ(edits.size(), 3);
    // Choosing another unit keeps the number as typed: 25rem becomes 25px, with no conversion.
    field.unitButton()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(field.cssValue(), QStringLiteral("25px"));
    field.setPresetsArray({QStringLiteral("auto"), QString(), QStringLiteral("50%")});
    ASSERT_NE(field.presetsButton(), nullptr);
    // The empty string among the three presets gets no menu entry, so entry 1 is 50%.
    ASSERT_EQ(field.presetsButton()->menu()->actions().size(), 2);
    field.presetsButton()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(field.cssValue(), QStringLiteral("50%"));
    // Three keys, one unit change and one preset make five reports; setting the value in code made
    // none.
    EXPECT_EQ(edits.size(), 5);
}

TEST_F(ClassEditorItems, RuleFieldStepsLinksAndSendsQuickStyles)
{
    QList<QStringList> reports;
    ClassRuleField field, other;
    // The configuration takes effect through applyConfig, so it is filled in first.
    field.config = {QStringLiteral("margin-top"), QStringLiteral("px,em,%")};
    field.applyConfig();
    field.setValueSink([&](const QString &name, const QString &property, const QString &value, const QString &unit) {
        reports << QStringList{name, property, value, unit};
    });
    field.setStringValue(QStringLiteral("12px"));
    QTest::keyClick(&field, Qt::Key_Up);
    // A plain arrow key steps by 1 and Shift makes it 10: 12 goes up to 13, then down to 3.
    EXPECT_EQ(field.text(), QStringLiteral("13"));
    QTest::keyClick(&field, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(field.text(), QStringLiteral("3"));
    // Two steps, two reports: setStringValue did not call the sink.
    ASSERT_EQ(reports.size(), 2);
    // The class name is empty because this field was never given one; the number and the unit
    // arrive as separate texts.
    EXPECT_EQ(reports.last(), (QStringList{QString(), QStringLiteral("margin-top"), QStringLiteral("3"), QStringLiteral("px")}));
    // A unit change keeps the number, reports, and is undone by the undo key.
    field.chooseUnit(QStringLiteral("em"));
    EXPECT_EQ(reports.last().value(3), QStringLiteral("em"));
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_EQ(field.unit(), QStringLiteral("px"));
    // Linked: the shorthand is reported and the other fields follow.
    field.setLinked(true);
    // The list includes the field itself, as a group shared by all its members would.
    field.setLinkedFields({&field, &other});
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(reports.last().value(1), QStringLiteral("margin"));
    // The key press took the first field from 3 to 4, and the other field, empty until now, takes
    // the same number.
    EXPECT_EQ(other.text(), QStringLiteral("4"));
    // A quick style goes to the canvas only.
    QStringList quick;
    field.config.autoClassField = true;
    field.setQuickStyleSink([&](const QString &p, const QString &v) { quick << p << v; });
    const int before = int(reports.size());
    QTest::keyClicks(&field, QStringLiteral("0"));
    // The 0 is typed behind the 4, so the quick style carries 40px, number and unit joined. It
    // names margin-top although the field is still linked.
    EXPECT_EQ(quick, (QStringList{QStringLiteral("margin-top"), QStringLiteral("40px")}));
    EXPECT_EQ(reports.size(), before);
    QTest::keyClick(&field, Qt::Key_Up);
}

TEST_F(ClassEditorItems, EdgeAndCornerItemsWriteFourSlots)
{
    auto *top = child<CSSUnitField>("margin", "margin-top");
    ASSERT_NE(top, nullptr);
    // The shorthand 5px 10px has two values: the first serves top and bottom, the second right and
    // left. The left field therefore shows 10 without a value of its own.
    EXPECT_EQ(top->text(), QStringLiteral("5"));
    EXPECT_EQ(child<CSSUnitField>("margin", "margin-left")->text(), QStringLiteral("10"));
    top->setFocus();
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("8"));
    // Changing one side makes the two-value form insufficient, so all four slots are written: 8 on
    // top, and 10, 5, 10 from the old values. The declaration stays between width and font-weight.
    EXPECT_EQ(rules(), QStringLiteral("width:10px;margin:8px 10px 5px 10px;font-weight:bold;"));
    auto *left = child<CSSUnitField>("margin", "margin-left");
    left->setFocus();
    left->selectAll();
    QTest::keyClick(left, Qt::Key_Backspace);
    // A shorthand cannot leave a side out. Once the left field is empty the remaining three sides
    // are written as single properties, in the place where the shorthand stood.
    EXPECT_EQ(rules(), QStringLiteral("width:10px;margin-top:8px;margin-right:10px;margin-bottom:5px;font-weight:bold;"));
    // Linked: one entry drives all four and the state is remembered.
    auto *link = child<QToolButton>("border-radius", "linkBtn");
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_TRUE(QSettings().value(QStringLiteral("css-editor-field-linkd-state-border-radius")).toBool());
    auto *corner = child<CSSUnitField>("border-radius", "border-radius-top-left");
    corner->setFocus();
    QTest::keyClicks(corner, QStringLiteral("8"));
    // Four equal corners may be written out or shortened; both spellings mean the same, so either
    // passes.
    EXPECT_TRUE(rules().contains(QLatin1String("border-radius:8px 8px 8px 8px;")) ||
                rules().contains(QLatin1String("border-radius:8px;")))
        << rules().toStdString();
    EXPECT_TRUE(item("border-radius")->valueMarker()->isVisibleTo(item("border-radius")));

    // Corners read by the shorthand rule; wide corner fields centre their
    // text, narrow ones keep it left.
    store.generateClassDataArray({QStringLiteral(".x{border-radius:1px 2px 3px;}"), {}, {}, {}});
    model.populateClassData(QStringLiteral("x"));
    view.setSearchText(QStringLiteral("radius"));
    const char *corners[] = {"border-radius-top-left", "border-radius-top-right", "border-radius-bottom-right",
                             "border-radius-bottom-left"};
    // With three values the fourth corner, bottom left, takes the value of the opposite one, top
    // right. That is why the last entry is 2.
    const char *shown[] = {"1", "2", "3", "2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(child<CSSUnitField>("border-radius", corners[i])->text(), QLatin1String(shown[i])) << corners[i];
    view.show();
    // One width on either side of the limit, so that both alignments come up.
    for (int width : {300, 900}) {
        view.resize(width, 800);
        // The resize takes effect through posted events; the field widths read below would
        // otherwise still be the old ones.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents();
        for (const char *name : corners) {
            CSSUnitField *field = child<CSSUnitField>("border-radius", name);
            // The alignment also holds a vertical part, which the mask removes before the
            // comparison.
            EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask,
                      field->width() >= 120 ? Qt::AlignHCenter : Qt::AlignLeft)
                << name << " " << field->width();
        }
    }
    // Without this check the loop could pass with narrow fields at both sizes and never test the
    // centred case.
    EXPECT_GE(child<CSSUnitField>("border-radius", corners[0])->width(), 120) << "the wide editor has wide fields";
}

// The background's image well: a dropped picture becomes the class's
// background and shows its name and size; a click asks for the asset manager
// and the asset picked there shows in the well and reaches the class.
TEST_F(ClassEditorItems, BackgroundImageWellTakesDropsAndTheAssetManagersPick)
{
    QTemporaryDir dir;
    // The space in the file name tests the path's way into the url and back to the label, and the
    // uneven 6 by 4 size would reveal swapped sides.
    const QString png = test::writePicture(dir.filePath(QStringLiteral("sky blue.png")), Qt::blue, QSize(6, 4));
    auto *well = child<cssImageView>("background-image", "imageWell");
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->nameLabel->text(), QStringLiteral("No Asset"));
    ASSERT_TRUE(test::dropUrls(well, {QUrl::fromLocalFile(png)}));
    // The expected text passes the path through the same escaping function, so the check does not
    // depend on the temporary directory's name.
    EXPECT_TRUE(rules().contains(QStringLiteral("background-image:url(\"%1\");").arg(safeEscapeString(png))))
        << rules().toStdString();
    // The drop changed the class, so the well is fetched again rather than used through the old
    // pointer.
    well = child<cssImageView>("background-image", "imageWell");
    EXPECT_EQ(well->nameLabel->text(), QStringLiteral("sky blue.png"));
    EXPECT_EQ(well->sizeLabel->text(), QStringLiteral("Size: 6 x 4"));
    EXPECT_TRUE(well->supportVideo);

    // The click makes this well the one that waits for an asset.
    QTest::mouseClick(well, Qt::LeftButton);
    // The refused file does not end the request: the next call, with a picture, is accepted
    // without another click.
    EXPECT_FALSE(model.assetPathForRequestedWell(QStringLiteral("img/notes.txt"))) << "not a picture";
    ASSERT_TRUE(model.assetPathForRequestedWell(QStringLiteral("img/pick.jpg")));
    EXPECT_TRUE(rules().contains(QLatin1String("background-image:url(\"img/pick.jpg\");"))) << rules().toStdString();
    // The class gets the path as picked while the label shows its last part, pick.jpg.
    EXPECT_EQ(child<cssImageView>("background-image", "imageWell")->nameLabel->text(), QStringLiteral("pick.jpg"));

    QTest::mouseClick(child<cssImageView>("background-image", "imageWell")->clearBtn(), Qt::LeftButton);
    EXPECT_FALSE(rules().contains(QLatin1String("background-image"))) << rules().toStdString();
}

TEST_F(ClassEditorItems, DropdownSegmentsBackgroundAndPropertyMenu)
{
    auto *weight = child<QComboBox>("font-weight", "dropdown");
    ASSERT_NE(weight, nullptr);
    // The record says bold in lower case; the menu shows the title of the entry that stands for
    // it.
    EXPECT_EQ(weight->currentText(), QStringLiteral("Bold"));
    // The entry is found by its stored value, so the test does not depend on the order of the
    // menu. The signal is emitted by hand because it is the one a user's choice would send.
    Q_EMIT weight->activated(weight->findData(QStringLiteral("300")));
    EXPECT_TRUE(rules().contains(QLatin1String("font-weight:300;")));
    auto *clip = child<QComboBox>("background-clip", "dropdown");
    Q_EMIT clip->activated(clip->findData(QStringLiteral("text")));
    // The item adds !important to this value by itself; nothing in the test asked for it.
    EXPECT_TRUE(rules().contains(QLatin1String("background-clip:text !important;")));

    CSSPropertyItem *align = item("text-align");
    auto buttons = align->findChildren<QToolButton *>();
    // A row has other tool buttons as well; those that carry a segmentValue are the segments.
    buttons.removeIf([](QToolButton *b) { return b->property("segmentValue").isNull(); });
    ASSERT_EQ(buttons.size(), 5);
    // Segments whose pictures this system lacks name their values (cut short
    // where the segment is narrow); the card is highlighted once its row
    // holds a value.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Matched by the start of the text, so anything that follows the title in the header does no
    // harm. The section has to be open for the visibility check below.
    for (QAbstractButton *header : view.findChildren<QAbstractButton *>())
        if (header->text().startsWith(QLatin1String("Typography")))
            QTest::mouseClick(header, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(align->isVisible());
    EXPECT_EQ(buttons[2]->text(), QStringLiteral("Center"));
    auto *decoration = child<settingsSegControl>("text-decoration", "segControl");
    ASSERT_NE(decoration, nullptr);
    // A width of 200 is too little for the longest name, which forces the shortened text ending in
    // an ellipsis. The tooltip must still give the full value.
    decoration->resize(200, decoration->height());
    EXPECT_TRUE(decoration->segment(3)->text().endsWith(QChar(0x2026))) << decoration->segment(3)->text().toStdString();
    EXPECT_EQ(decoration->segment(3)->toolTip(), QStringLiteral("line-through"));
    // An empty value is "none" only where the segment is the cross.
    EXPECT_EQ(decoration->segment(0)->toolTip(), QStringLiteral("None"));
    auto *style = child<settingsSegControl>("font-style", "segControl");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->segment(0)->text(), QStringLiteral("Normal"));
    EXPECT_EQ(style->segment(0)->toolTip(), QStringLiteral("Normal"));
    auto *direction = child<settingsSegControl>("direction", "segControl");
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->segment(0)->toolTip(), QStringLiteral("LTR"));
    // Read before the click, so that the later check shows the highlight came with the value.
    EXPECT_FALSE(align->highlight());
    buttons[2]->click();
    EXPECT_TRUE(rules().contains(QLatin1String("text-align:center;")));
    EXPECT_TRUE(item("text-align")->highlight());
    EXPECT_EQ(item("text-align")->currentStyle().borderWidth, 1.0);

    auto *type = child<QComboBox>("background-image", "backgroundTypeSelectBtn");
    Q_EMIT type->activated(1);
    // Choosing entry 1 writes a complete gradient at once, with an angle and two stops, so the
    // editor below has something to work on.
    EXPECT_TRUE(rules().contains(QLatin1String("background-image:linear-gradient(0deg, #000000 0%, #FFFFFF 100%);")));
    // The gradient editor: a stop added with its Add button reaches the class.
    auto *gradientEditor = child<cssGradientControl>("background-image", "mainGradientControl");
    ASSERT_NE(gradientEditor, nullptr);
    // The button is found by its caption, since several push buttons may exist in the gradient
    // editor.
    QPushButton *add = nullptr;
    for (QPushButton *button : gradientEditor->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Add"))
            add = button;
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    // The two stops the gradient started with, plus the new one.
    EXPECT_EQ(gradientEditor->model().stops().size(), 3);
    // The pattern pins the new stop between the two ends but leaves its colour and position open.
    // The part [^,]+ cannot run across a comma, so exactly one stop fits there.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("background-image:linear-gradient\\(0deg, #000000 0%, [^,]+, #FFFFFF 100%\\);"))
                    .match(rules())
                    .hasMatch())
        << rules().toStdString();
    // Going back to entry 0 removes the declaration entirely instead of leaving an empty value.
    Q_EMIT type->activated(0);
    EXPECT_FALSE(rules().contains(QLatin1String("background-image")));

    // The value marker's menu: !important, then reset.
    CSSPropertyItem *width = item("width");
    QMenu menu;
    // The second argument says whether the value is already important; it decides between the
    // entries that set and remove the mark, as the second menu below shows.
    width->fillPropertyMenu(&menu, false);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Set !important"));
    menu.actions().at(0)->trigger();
    EXPECT_TRUE(rules().startsWith(QLatin1String("width:10px !important;")));
    // A new menu is filled, because the first one describes the row as it was before the change.
    QMenu again;
    item("width")->fillPropertyMenu(&again, true);
    EXPECT_EQ(again.actions().at(0)->text(), QStringLiteral("Remove !important"));
    EXPECT_EQ(again.actions().at(1)->text(), QStringLiteral("Remove Value"));
    again.actions().at(1)->trigger();
    EXPECT_FALSE(rules().contains(QLatin1String("width")));
}

// A colour set while the list is searched shows in its row at once.
TEST_F(ClassEditorItems, AColourChosenWhileSearchingShowsInItsRow)
{
    view.setSearchText(QStringLiteral("color"));
    auto *value = child<QLabel>("color", "colourValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("None"));
    auto *well = child<colorPickerWell>("color", "colorWell");
    ASSERT_NE(well, nullptr);
    // Setting the colour changes the well; sendAction then passes it on, as a choice in the picker
    // would.
    well->setColor(Colour::rgb(139 / 255.0, 69 / 255.0, 19 / 255.0));
    well->sendAction();
    // The group in front of color: demands the start of the rules or a semicolon, so that
    // background-color or border-color does not count as a match.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("(^|;)color:")).match(rules()).hasMatch()) << rules().toStdString();
    value = child<QLabel>("color", "colourValue");
    ASSERT_NE(value, nullptr);
    EXPECT_NE(value->text(), QStringLiteral("None"));
    // The expected declaration is built from the label's own text. This ties the row to the record
    // without prescribing how a colour is written.
    EXPECT_TRUE(rules().contains(QStringLiteral("color:") + value->text() + QLatin1Char(';'))) << rules().toStdString();
    EXPECT_TRUE(child<QToolButton>("color", "clearColour")->isVisibleTo(value->parentWidget()));

    // Cleared, it says so again.
    child<QToolButton>("color", "clearColour")->click();
    // Clearing must take the declaration out, not store an empty colour or the word None.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|;)color:")).match(rules()).hasMatch());
    EXPECT_EQ(child<QLabel>("color", "colourValue")->text(), QStringLiteral("None"));
}

// A colour row is the program's colour well: a click shows the program's
// own picker (never Qt's colour dialog), and a colour chosen there is the
// property's value.
TEST_F(ClassEditorItems, ColourRowsOpenTheProgramsPicker)
{
    auto *well = child<colorPickerWell>("color", "colorWell");
    ASSERT_NE(well, nullptr);
    view.show();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_NE(well->popover(), nullptr);
    EXPECT_TRUE(well->popover()->isVisible());
    // The picker is one shared object, so the test checks that it now works for this well and not
    // for one used earlier.
    EXPECT_EQ(colorPicker::shared().colorWell(), well);
    // Looks at the whole application's top-level windows, because a dialog need not be a child of
    // the editor.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QColorDialog *>(window), nullptr);
    well->popover()->close();
    well->setColor(Colour::rgb(1, 0, 0));
    well->sendAction();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|;)color:")).match(rules()).hasMatch())
        << rules().toStdString();
}

// Dragging a slider of the picker changes the colour at every step, and the
// whole drag is one step of the class editor's undo; a second drag is
// another.
TEST_F(ClassEditorItems, ASliderDragInThePickerIsOneUndoStep)
{
    auto *well = child<colorPickerWell>("color", "colorWell");
    ASSERT_NE(well, nullptr);
    view.show();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_TRUE(well->popover() && well->popover()->isVisible());
    colorPicker &picker = colorPicker::shared();
    // The slider exists on a tab of its own and has to be visible before mouse events make sense.
    picker.setTab(PickerTab::RGBA);
    colorSlider *red = picker.rgbaControls()->slider(0);
    ASSERT_TRUE(red->isVisible());
    const QString before = rules();
    // Presses, moves in eight equal parts and releases, noting the rules after each move. On a
    // slider 162 wide, a drag from 2 to 160 first stops at 2 + 158 / 8 = 21 and ends exactly at
    // 160. The result is the number of distinct rule texts seen.
    auto drag = [&](int from, int to) {
        const int y = red->height() / 2;
        QTest::mousePress(red, Qt::LeftButton, {}, QPoint(from, y));
        QStringList seen;
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(red, QPoint(from + (to - from) * i / 8, y));
            seen << rules();
        }
        QTest::mouseRelease(red, Qt::LeftButton, {}, QPoint(to, y));
        seen.removeDuplicates();
        return seen.size();
    };
    // More than two distinct texts means that the record changed during the drag and not just at
    // its end.
    EXPECT_GT(drag(2, red->width() - 2), 2) << "the colour follows the drag";
    const QString afterFirst = rules();
    EXPECT_NE(afterFirst, before);
    // Runs back to the middle, so that the second drag ends on a colour different from the first.
    EXPECT_GT(drag(red->width() - 2, red->width() / 2), 2);
    EXPECT_NE(rules(), afterFirst);

    // The drags wrote several values each, yet each must undo as a whole: first to the end of drag
    // one, then to the rules before both.
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(rules(), afterFirst) << "one undo takes back the whole second drag";
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(rules(), before) << "and one more the first";
    well->closePopover();
}

TEST_F(ClassEditorItems, ListItemsWriteTheWholeList)
{
    auto *add = child<QToolButton>("transition", "addBtn");
    ASSERT_NE(add, nullptr);
    add->click();
    // A new row comes with a complete default, so the class holds a valid transition before
    // anything is typed.
    EXPECT_TRUE(rules().contains(QLatin1String("transition:all 0.5s ease 0s;")));
    auto *duration = child<CSSUnitField>("transition", "durationField");
    ASSERT_NE(duration, nullptr);
    duration->setFocus();
    duration->selectAll();
    QTest::keyClicks(duration, QStringLiteral("0.25"));
    // The edited field rewrites the list, and the parts of the row that were not touched keep
    // their values.
    EXPECT_TRUE(rules().contains(QLatin1String("transition:all 0.25s ease 0s;"))) << rules().toStdString();
    // A second row; a field of an unselected row selects its row when it takes the focus.
    child<QToolButton>("transition", "addBtn")->click();
    auto *rows = child<QTableWidget>("transition", "table");
    ASSERT_EQ(rows->rowCount(), 2);
    // Clears the selection left by adding rows, so that what is selected afterwards can be due to
    // the focus event alone.
    rows->clearSelection();
    // The event is sent directly because the view is not shown in this test and real focus depends
    // on an active window. The last delay field belongs to the second row, index 1.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(item("transition")->findChildren<CSSUnitField *>(QStringLiteral("delayField")).last(), &focus);
    EXPECT_TRUE(rows->selectionModel()->isRowSelected(1, QModelIndex()));

    child<QToolButton>("filter", "addBtn")->click();
    EXPECT_TRUE(rules().contains(QLatin1String("filter:blur(5px);")));
    auto *kind = child<QComboBox>("filter", "selectBtn");
    Q_EMIT kind->activated(kind->findData(QStringLiteral("hue-rotate")));
    // The blur radius is not carried over: the new kind starts with its own default and unit,
    // 15deg.
    EXPECT_TRUE(rules().contains(QLatin1String("filter:hue-rotate(15deg);")));
    QTest::qWait(0);
    auto *hue = child<CSSUnitField>("filter", "valueField");
    hue->setFocus();
    hue->selectAll();
    // The record follows each key, 4, 40, then 400, and the last is beyond the full circle. It is
    // held at 360 in the rules and on the dial.
    QTest::keyClicks(hue, QStringLiteral("400"));
    EXPECT_TRUE(rules().contains(QLatin1String("filter:hue-rotate(360deg);")));
    EXPECT_EQ(child<QDial>("filter", "dial")->value(), 360);

    child<QToolButton>("transform", "addBtn")->click();
    EXPECT_TRUE(rules().contains(QLatin1String("transform:scaleY(1.5);")));
    child<QToolButton>("box-shadow", "addBtn")->click();
    EXPECT_TRUE(rules().contains(QLatin1String("box-shadow:1px 1px 2px #000000;")));
    auto *table = child<QTableWidget>("box-shadow", "table");
    // The remove button works on the selected row, so one has to be selected first.
    table->selectRow(0);
    child<QToolButton>("box-shadow", "removeBtn")->click();
    // Removing the last row drops the property itself, and the hint for an empty list takes the
    // place of the rows.
    EXPECT_FALSE(rules().contains(QLatin1String("box-shadow")));
    EXPECT_TRUE(child<QLabel>("box-shadow", "emptyLabel")->isVisibleTo(item("box-shadow")));
}

// A transform's rows show an angle in any unit as degrees on the dial and a
// length with its own unit in the unit chooser.
TEST_F(ClassEditorItems, TransformRowsShowTurnsAsDegreesAndKeepPercentages)
{
    store.generateClassDataArray({QStringLiteral(".x{transform:rotate(0.25turn) translate(50%);}"), {}, {}, {}});
    model.populateClassData(QStringLiteral("x"));
    CSSPropertyItem *transform = item("transform");
    ASSERT_NE(transform, nullptr);
    const QList<QDial *> dials = transform->findChildren<QDial *>(QStringLiteral("dial"));
    const QList<CSSUnitField *> fields = transform->findChildren<CSSUnitField *>(QStringLiteral("valueField"));
    // Both rows own a dial, whatever their function is; the length row merely hides it.
    ASSERT_EQ(dials.size(), 2);
    ASSERT_EQ(fields.size(), 2);
    // A quarter turn is 0.25 times 360, so 90 degrees on the dial and in the field.
    EXPECT_EQ(dials[0]->value(), 90);
    EXPECT_EQ(fields[0]->text(), QStringLiteral("90"));
    EXPECT_FALSE(dials[1]->isVisibleTo(transform));
    EXPECT_EQ(fields[1]->text(), QStringLiteral("50"));
    EXPECT_EQ(fields[1]->unit(), QStringLiteral("%"));
}

// Transition rows: a card split in two equal panes (property and timing,
// duration and delay); a keyword the menus do not list shows as itself, and
// the card follows the appearance.
TEST_F(ClassEditorItems, TransitionRowsAreSplitCardsThatShowWhatIsStored)
{
    // The commas inside cubic-bezier belong to one value. A reader that split at every comma would
    // find more than the two rows expected below.
    store.generateClassDataArray(
        {QStringLiteral(".x{transition:fill 1s cubic-bezier(0.1, 0.2, 0.3, 0.4) 0s, opacity 2s ease-in 0s;}"), {}, {}, {}});
    model.populateClassData(QStringLiteral("x"));
    view.setSearchText(QStringLiteral("transition"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *rows = child<QTableWidget>("transition", "table");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 2);
    QWidget *first = rows->cellWidget(0, 0);
    auto combo = [&](int row, const char *name) { return rows->cellWidget(row, 0)->findChild<QComboBox *>(QLatin1String(name)); };
    EXPECT_EQ(combo(0, "propertySelect")->currentText(), QStringLiteral("fill"));
    EXPECT_EQ(combo(0, "timingSelect")->currentText(), QStringLiteral("cubic-bezier(0.1, 0.2, 0.3, 0.4)"));
    EXPECT_EQ(combo(1, "propertySelect")->currentText(), QStringLiteral("Opacity"));
    EXPECT_EQ(combo(1, "timingSelect")->currentText(), QStringLiteral("Ease In"));
    // Counted on the second row, whose property and timing are both entries of the menus.
    EXPECT_EQ(combo(1, "propertySelect")->count(), 55);
    EXPECT_EQ(combo(1, "timingSelect")->count(), 7);

    for (int width : {300, 421}) {
        view.resize(width, 800);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents();
        auto *left = first->findChild<QWidget *>(QStringLiteral("leftPane"));
        auto *right = first->findChild<QWidget *>(QStringLiteral("rightPane"));
        // The halves are whole pixels: a card 301 wide gives two panes of 150 and leaves the last
        // column free. Taking the remainder into one pane would make them unequal.
        const int half = first->width() / 2;
        EXPECT_EQ(left->geometry(), QRect(0, 0, half, first->height())) << width;
        EXPECT_EQ(right->geometry(), QRect(half, 0, half, first->height())) << width;
        EXPECT_TRUE(left->isAncestorOf(combo(0, "timingSelect")));
        EXPECT_TRUE(right->isAncestorOf(first->findChild<CSSUnitField *>(QStringLiteral("delayField"))));
    }

    // The card: white inside a faint outline; a faint light fill without an
    // outline in the dark appearance.
    auto pixelAt = [&](QPoint at) { return first->grab().toImage().pixelColor(at); };
    // The outline is expected in the top row of pixels and the fill right beneath it, at the
    // middle of the width and so away from rounded corners.
    const QPoint inside(first->width() / 2, 1), edge(first->width() / 2, 0);
    EXPECT_EQ(pixelAt(inside), QColor(Qt::white));
    // Asks only for something darker than white, so the faint outline's exact shade stays open.
    EXPECT_LT(pixelAt(edge).lightness(), 255);
    // The theme is one shared object; the light appearance is set again at once so that later
    // tests do not run dark.
    ControlTheme::instance().setAppDarkMode(true);
    const QColor darkInside = pixelAt(inside);
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_NE(darkInside, QColor(Qt::white));
    EXPECT_EQ(pixelAt(inside), QColor(Qt::white));

    // Picking another property writes the whole list; the rest stays as stored.
    QComboBox *property = combo(0, "propertySelect");
    Q_EMIT property->activated(property->findData(QStringLiteral("opacity")));
    // Only the first word of the first entry differs from the stored list. The curve keeps its
    // commas and spacing, and two entries for the same property may stand side by side.
    EXPECT_TRUE(rules().contains(
        QLatin1String("transition:opacity 1s cubic-bezier(0.1, 0.2, 0.3, 0.4) 0s, opacity 2s ease-in 0s;")))
        << rules().toStdString();

    // A click on the duration field of a row not selected selects the row and
    // leaves the field editing, nothing selected, the insertion point at the end.
    rows->selectRow(0);
    auto *duration = rows->cellWidget(1, 0)->findChild<CSSUnitField *>(QStringLiteral("durationField"));
    ASSERT_NE(duration, nullptr);
    // The click lands at x = 4, near the start of the text, where a plain line edit would put the
    // insertion point. The checks below expect it at the end instead.
    QTest::mouseClick(duration, Qt::LeftButton, {}, QPoint(4, duration->height() / 2));
    EXPECT_TRUE(rows->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_FALSE(rows->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(duration->hasFocus());
    EXPECT_FALSE(duration->hasSelectedText());
    EXPECT_EQ(duration->cursorPosition(), duration->text().size()) << duration->text().toStdString();
    QTest::keyClicks(duration, QStringLiteral("5"));
    // With the insertion point behind the 2 the typed 5 gives 25s; at the front it would have
    // given 52s, and with the text selected 5s.
    EXPECT_TRUE(rules().contains(QLatin1String("opacity 25s ease-in 0s"))) << rules().toStdString();
}

// A list item on screen is as high as its rows ask: three shadows 197, two
// transitions 224.
TEST_F(ClassEditorItems, ListItemsOnScreenGrowWithTheirRows)
{
    store.generateClassDataArray({QStringLiteral(".x{box-shadow:1px 1px 2px #000000, 2px 2px 4px #111111, "
                                                 "3px 3px 6px #222222;transition:all 1s ease 0s, opacity 2s ease 0s;}"),
                                  {}, {}, {}});
    model.populateClassData(QStringLiteral("x"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Three shadow rows and two transition rows, each with the height the whole item must reach.
    for (const std::pair<const char *, int> &c : {std::pair("box-shadow", 197), std::pair("transition", 224)}) {
        SCOPED_TRACE(c.first);
        ASSERT_NE(item(c.first), nullptr);
        // The height settles over several layout passes, so it is polled. The item is fetched anew
        // at each poll, and the message shows the height reached if time runs out.
        EXPECT_TRUE(waitUntil([&] { return item(c.first)->height() == c.second; }, 5000)) << item(c.first)->height();
    }
}

TEST_F(ClassEditorItems, OrderModeDragAndCodeModeValidation)
{
    view.setUIMode(ClassEditorView::OrderMode);
    QListWidget *list = view.orderList();
    // Order mode lists the three declarations of the class, top to bottom in record order, with
    // the property name kept in the user role.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("width"));
    // Moving the last row to the top renumbers the rules in the new order.
    list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0);
    // The drop is written to the class from the event loop, not within moveRow, so queued work has
    // to run first.
    QTest::qWait(0);
    EXPECT_EQ(rules(), QStringLiteral("font-weight:bold;width:10px;margin:5px 10px;"));
    // The whole move is one history step, however many declarations changed place.
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(rules(), QStringLiteral("width:10px;margin:5px 10px;font-weight:bold;"));

    // Code mode: declarations outside the grammar are dropped, the rest applies.
    view.setUIMode(ClassEditorView::CodeMode);
    EXPECT_TRUE(model.applyCodeText(QStringLiteral("width: 20px;\ncolor: 12px;\nheight: 3em;")));
    // The text replaces the class as a whole: margin and font-weight are not in it and so are
    // gone, while color: 12px is left out because a length is no colour.
    EXPECT_EQ(rules(), QStringLiteral("width:20px;height:3em;"));
    // Nothing valid left: the class stays as it was.
    EXPECT_FALSE(model.applyCodeText(QStringLiteral("color: 12px;")));
    EXPECT_EQ(rules(), QStringLiteral("width:20px;height:3em;"));
}

// The search field as the user types: every word must be among a row's
// keywords; the placeholder counts the rows listed ("Property" for one);
// nothing found, or order mode on a class without values, says so.
TEST_F(ClassEditorItems, SearchNeedsEveryWordAndSaysWhenNothingIsListed)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *search = view.findChild<QLineEdit *>(QStringLiteral("searchField"));
    auto *none = view.findChild<QLabel *>(QStringLiteral("noResultsLabel"));
    ASSERT_TRUE(search && none);
    // Empties the field with a key and types the text letter by letter, so the search runs through
    // the same signals as for a user.
    auto typeSearch = [&](const QString &text) {
        search->setFocus();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClicks(search, text);
    };
    typeSearch(QStringLiteral("border width"));
    // The list follows the typing with a delay, hence the wait. That width has gone shows that one
    // matching word, width, is not enough when border was typed too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("border-width") && !item("width"); }));
    EXPECT_FALSE(none->isVisible());
    // The expected number comes from the model's own search, so the test holds when properties are
    // added, while the loop checks that each hit has both words.
    int listed = 0;
    for (const CSSPropertyRow &r : model.search(QStringLiteral("border width"))) {
        ++listed;
        EXPECT_TRUE(r.keywords.contains(QStringLiteral("border")) && r.keywords.contains(QStringLiteral("width")))
            << r.property.toStdString();
    }
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search %1 Style Properties").arg(listed));

    typeSearch(QStringLiteral("font weight"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("font-weight") && !item("border-width"); }));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search 1 Style Property"));

    typeSearch(QStringLiteral("zzqq"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return none->isVisible(); }));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search 0 Style Properties"));
    // Looked up after the wait, so a row left from the previous search would have been removed by
    // now.
    EXPECT_EQ(item("width"), nullptr);

    // Order mode lists only what is set: nothing for an empty class.
    typeSearch(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !none->isVisible(); }));
    // The second class exists but has no declarations, which differs from a class that is not
    // there.
    store.generateClassDataArray({QStringLiteral(".x{width:10px;}.empty{}"), {}, {}, {}});
    model.populateClassData(QStringLiteral("empty"));
    view.setUIMode(ClassEditorView::OrderMode);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(view.orderList()->count(), 0);
}

// Typing in code mode: each pause sends the text to the validator off the
// main thread; the rows follow, the typed text and the cursor stay, and an
// answer overtaken by more typing is dropped.
TEST_F(ClassEditorItems, CodeModeTypingAppliesAfterEachPauseAndKeepsTheTypedText)
{
    view.show();
    view.setUIMode(ClassEditorView::CodeMode);
    auto *code = view.findChild<CodeTextField *>(QStringLiteral("cssCodeEditor"));
    ASSERT_NE(code, nullptr);
    // The page must have loaded its text, and the web view must have its focus proxy: that inner
    // widget is the one that receives key events, so keys sent to the view itself would not do.
    ASSERT_TRUE(test::waitUntil([&] { return code->textInPage() && code->webView()->focusProxy(); }));
    QWidget *keys = code->webView()->focusProxy();
    keys->setFocus();
    // Keys sent before the page has the focus would be lost, and all the later text comparisons
    // would be off.
    ASSERT_TRUE(test::waitUntil([&] { return code->textHasFocus(); }));
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Delete);
    ASSERT_TRUE(test::waitUntil([&] { return code->text().isEmpty(); }));
    // Lines typed key by key, Return between them.
    auto type = [&](const QString &text) {
        // The typed text comes back from the page later. The closing wait compares sizes: a line
        // break counts as one character, so the text must have grown by text.size() before the
        // test goes on.
        const qsizetype before = code->text().size();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(keys, Qt::Key_Return);
            QTest::keyClicks(keys, lines.at(i));
        }
        ASSERT_TRUE(test::waitUntil([&] { return code->text().size() == before + text.size(); }));
    };
    type(QStringLiteral("width: 20px;\ncolor: 12px;\nheight: 3em"));
    // The last line has no semicolon and is accepted all the same; the invalid colour in the
    // middle does not hold back the lines around it.
    ASSERT_TRUE(test::waitUntil([&] { return rules() == QLatin1String("width:20px;height:3em;"); }))
        << rules().toStdString();
    // Applying the rules must not write them back into the editor, or the user would lose the
    // invalid line, the spaces and the line breaks while typing.
    EXPECT_EQ(code->text(), QStringLiteral("width: 20px;\ncolor: 12px;\nheight: 3em"));
    ASSERT_TRUE(test::waitUntil([&] { return code->caret() == int(code->text().size()); }));

    // More typing while an answer is on its way: only the last text counts.
    type(QStringLiteral(";\nmargin-top: 1px"));
    // Starts a check by hand without waiting for the pause, so that an answer is still under way
    // when more text is typed.
    model.requestCodeText(code->text());
    type(QStringLiteral(";\npadding-top: 2px"));
    ASSERT_TRUE(test::waitUntil([&] { return rules().contains(QLatin1String("padding-top:2px;")); }))
        << rules().toStdString();
    // This comes from the last text too, which contains all the earlier lines, and not from the
    // overtaken answer.
    EXPECT_TRUE(rules().contains(QLatin1String("margin-top:1px;")));
    EXPECT_FALSE(model.codeTextPending());

    // Leaving code mode before the pause ends applies the text first.
    type(QStringLiteral(";\nopacity: 0.5"));
    view.setUIMode(ClassEditorView::GridMode);
    // Checked without a wait: the switch itself has to apply the text, since the pause after the
    // typing need not have ended.
    EXPECT_TRUE(rules().contains(QLatin1String("opacity:0.5;"))) << rules().toStdString();
}

TEST_F(ClassEditorItems, HeaderFollowsTheSelectedElement)
{
    view.setSelectionClasses({QStringLiteral("x")});
    // With a single class there is nothing to choose between, so the button stays hidden; the
    // warning is hidden because the active class x is on the element.
    EXPECT_FALSE(view.elementClassButton()->isVisibleTo(&view));
    EXPECT_FALSE(view.warning()->isVisibleTo(&view));
    view.setSelectionClasses({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_TRUE(view.elementClassButton()->isVisibleTo(&view));
    QList<QAction *> classes = view.elementClassButton()->menu()->actions();
    ASSERT_EQ(classes.size(), 2);
    // The first entry is x, the class the model is showing.
    EXPECT_TRUE(classes[0]->isChecked());
    classes[1]->trigger();
    EXPECT_EQ(model.activeClassName(), QStringLiteral("y"));
    view.setSelectionClasses({QStringLiteral("z")});
    // The model still shows y, which the newly selected element does not have, and the warning
    // says so.
    EXPECT_TRUE(view.warning()->isVisibleTo(&view));

    // The description popover stores what is typed.
    model.populateClassData(QStringLiteral("x"));
    view.showEditDescriptionPopover();
    QTest::keyClicks(view.descriptionField(), QStringLiteral("Hero box"));
    // The store keeps the description under the name with its dot, although the model was given
    // the name without one.
    EXPECT_EQ(store.descriptionOf(QStringLiteral(".x")), QStringLiteral("Hero box"));
}

TEST_F(ClassEditorItems, LockingCroaksAndTheUndoKeysTakeBackTheEditorsOwnSteps)
{
    QStringList sounds;
    // Collects the names of the sounds instead of playing them, which lets the test count them.
    view.setSoundHandler([&sounds](const QString &name) { sounds << name; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *lock = view.findChild<QToolButton *>(QStringLiteral("toggleLockBtn"));
    ASSERT_NE(lock, nullptr);
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(model.locked());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Frog")});
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(model.locked());
    EXPECT_EQ(sounds.size(), 1) << "unlocking is silent";

    // In a value field the keys reach the editor's history, not the field's.
    auto *top = child<CSSUnitField>("margin", "margin-top");
    ASSERT_NE(top, nullptr);
    top->setFocus();
    QTest::keyClick(top, Qt::Key_Z, Qt::ControlModifier);
    // Nothing has been edited yet, so the undo key finds no step and sounds Funk.
    EXPECT_EQ(sounds, (QStringList{QStringLiteral("Frog"), QStringLiteral("Funk")}));
    top->selectAll();
    // A single key on the selected text makes a single history step, so that one undo is enough
    // below.
    QTest::keyClicks(top, QStringLiteral("8"));
    ASSERT_EQ(rules(), QStringLiteral("width:10px;margin:8px 10px 5px 10px;font-weight:bold;"));
    // The edit may have rebuilt the row, so the field is looked up before it is sent the next key.
    top = child<CSSUnitField>("margin", "margin-top");
    QTest::keyClick(top, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rules(), QStringLiteral("width:10px;margin:5px 10px;font-weight:bold;"));
    top = child<CSSUnitField>("margin", "margin-top");
    ASSERT_NE(top, nullptr);
    // The field has to follow the record back: it shows 5 again, not the typed 8.
    EXPECT_EQ(top->text(), QStringLiteral("5"));
    QTest::keyClick(top, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rules(), QStringLiteral("width:10px;margin:8px 10px 5px 10px;font-weight:bold;"));
    QTest::keyClick(top, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The first redo brought the 8 back silently; the second finds nothing and adds the third
    // sound.
    EXPECT_EQ(sounds.size(), 3) << "nothing left to redo";
}

// The class library manager: the search narrows the list by name, sorted;
// the "-" button deletes the selected classes only after "Yes, delete
// classes", and Cancel keeps them.
TEST(ClassLibraryWindowTest, SearchNarrowsAndDeleteAsksFirst)
{
    QTemporaryDir dir;
    // A library on a temporary file keeps the test away from the user's own.
    ClassLibrary library(dir.filePath(QStringLiteral("custom-classes.dat")));
    for (const char *name : {"hero-title", "card", "hero-box"})
        ASSERT_TRUE(library.add(QVariantMap{{QStringLiteral("name"), QLatin1String(name)}}));
    QList<bool> answers;
    QStringList asked;
    // Plays the user: it notes the caption of the first button and takes the next prepared answer.
    // With none prepared the reply is false, so an unexpected question deletes nothing.
    ClassLibraryWindow window(library, [&](const QString &message, const QString &, const QString &first,
                                           const QString &) {
        asked << first;
        Q_UNUSED(message);
        return !answers.isEmpty() && answers.takeFirst();
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Cuts the description off at the separator, so just the names are compared.
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < window.classTable()->count(); ++i)
            out << window.classTable()->item(i)->text().section(QStringLiteral(" - "), 0, 0);
        return out;
    };
    // Without a search the classes stand in the order they were added, with a dot put in front of
    // the name.
    EXPECT_EQ(listed(), (QStringList{".hero-title", ".card", ".hero-box"}));
    EXPECT_FALSE(window.removeButton()->isEnabled());
    window.searchField()->setFocus();
    QTest::keyClicks(window.searchField(), QStringLiteral("HERO"));
    // Capital letters match lower-case names, and the hits are sorted: hero-box was added after
    // hero-title but comes first.
    EXPECT_EQ(listed(), (QStringList{".hero-box", ".hero-title"}));

    QListWidget *table = window.classTable();
    // An item view receives its mouse events in the viewport, and visualItemRect gives positions
    // within it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0)).center());
    ASSERT_TRUE(window.removeButton()->isEnabled());
    answers = {false};
    QTest::mouseClick(window.removeButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Yes, delete classes")});
    EXPECT_EQ(library.records().size(), 3) << "Cancel keeps them";
    answers = {true};
    // Still .hero-box, the row selected before Cancel: refusing keeps the selection as well as the
    // classes.
    QTest::mouseClick(window.removeButton(), Qt::LeftButton);
    ASSERT_EQ(library.records().size(), 2);
    // A second object reads the same path, so this count comes from the file.
    EXPECT_EQ(ClassLibrary(library.path()).records().size(), 2) << "the file follows";
    window.searchField()->clear();
    // With the search emptied the order of adding applies again, less the deleted class.
    EXPECT_EQ(listed(), (QStringList{".hero-title", ".card"}));

    // A class added to the library while the window is open shows at once,
    // the search emptied; its description follows its name.
    QTest::keyClicks(window.searchField(), QStringLiteral("card"));
    ASSERT_EQ(listed(), QStringList{".card"});
    // This name already starts with a dot and must not be given a second one in the list.
    ASSERT_TRUE(library.add(QVariantMap{{QStringLiteral("name"), QStringLiteral(".promo")},
                                        {QStringLiteral("description"), QStringLiteral("Big banner")}}));
    EXPECT_TRUE(window.searchField()->text().isEmpty());
    EXPECT_EQ(listed(), (QStringList{".hero-title", ".card", ".promo"}));
    EXPECT_EQ(window.classTable()->item(2)->text(), QStringLiteral(".promo - Big banner"));
    EXPECT_EQ(window.classTable()->item(2)->toolTip(), QStringLiteral("Big banner"));
}

TEST_F(ClassEditorItems, BreakpointChooserOpensOnItsRowAndSwitches)
{
    // A chooser on its own, with neither store nor model behind it; the handler records what it
    // would tell them.
    BreakpointSelector chooser;
    chooser.resize(220, 28);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QList<int> chosen;
    chooser.setHandler([&](int bp) { chosen << bp; });
    chooser.setStringValue(QStringLiteral("SM (767px \u2192 576px)"));
    // The icon sits after the left edge by the breakpoint's rule, the title
    // starts after its own inset.
    EXPECT_EQ(chooser.iconRect(), QRect(18, 3, 22, 22));
    EXPECT_EQ(chooser.textRect().left(), 18);
    const QImage drawn = chooser.grab().toImage();
    // Counts the pixels within the icon's rectangle, x 18 to 39 and y 3 to 24, that differ from
    // one background pixel at (60, 1). A blank rectangle would give zero.
    int inked = 0;
    for (int x = 18; x < 40; ++x)
        for (int y = 3; y < 25; ++y)
            inked += drawn.pixelColor(x, y).alpha() > 0 && drawn.pixelColor(x, y) != drawn.pixelColor(60, 1);
    EXPECT_GT(inked, 10) << "the breakpoint's picture is drawn";

    QTest::mouseClick(&chooser, Qt::LeftButton);
    ASSERT_TRUE(chooser.optionsShown());
    QListWidget *list = chooser.optionsList();
    // Rows count from zero, so row 2 is the third breakpoint, the one named by the text set above.
    EXPECT_EQ(list->currentRow(), 2);
    // Row colours: the selected row white on the accent, the others grey.
    auto titleColour = [&](int row) {
        return list->itemWidget(list->item(row))->findChild<QLabel *>(QStringLiteral("textField"))->palette().color(
            QPalette::WindowText);
    };
    EXPECT_EQ(titleColour(2), QColor(Qt::white));
    EXPECT_EQ(titleColour(0), QColor::fromRgbF(0.208f, 0.208f, 0.208f));
    ControlTheme::instance().setAppDarkMode(true);
    // In the dark appearance an unselected title takes the row's own text colour instead of the
    // fixed grey; the selected row's shortcut has to be white here as well.
    EXPECT_EQ(titleColour(0), list->itemWidget(list->item(0))->palette().color(QPalette::WindowText));
    EXPECT_EQ(list->itemWidget(list->item(2))->findChild<QLabel *>(QStringLiteral("shortcutLabel"))->palette().color(
                  QPalette::WindowText),
              QColor(Qt::white));
    // Sets the shared theme back, since the tests after this one expect the light appearance.
    ControlTheme::instance().setAppDarkMode(false);
    // A second click on the chooser closes the list without choosing.
    QTest::mouseClick(&chooser, Qt::LeftButton);
    EXPECT_FALSE(chooser.optionsShown());

    QTest::mouseClick(&chooser, Qt::LeftButton);
    ASSERT_TRUE(chooser.optionsShown());
    QListWidgetItem *xs = list->item(3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(xs).center());
    EXPECT_FALSE(chooser.optionsShown());
    // One single entry: setting the text, opening and closing did not call the handler. Row 3 is
    // reported as breakpoint 4, counted from one.
    EXPECT_EQ(chosen, QList<int>{4});
    EXPECT_EQ(chooser.text(), QStringLiteral("XS (575px \u2192 0px)"));
    EXPECT_EQ(chooser.iconX(), 24);
    EXPECT_EQ(chooser.textRect().left(), 14);
    chooser.setBreakpoint(1);
    // The inset depends on the breakpoint: 22 for the first, 18 for the third and 14 for the
    // fourth, each seen in this test.
    EXPECT_EQ(chooser.textRect().left(), 22);
}

// The window starts with every row checked and deletes without a question;
// what the user unchecked stays, unchecked, under its count.
TEST_F(ClassEditorItems, UnusedClassesWindowDeletesTheCheckedRowsAtOnce)
{
    // Three of the five classes have no declarations and one has a hover rule besides its plain
    // one, so both kinds of record are covered.
    store.generateClassDataArray(
        {QStringLiteral(".ua{color:red;}.ub{color:blue;}.uc{}.ud{}.ue{}.ua:hover{color:green;}"), {}, {}, {}});
    const QStringList five = {QStringLiteral("ua"), QStringLiteral("ub"), QStringLiteral("uc"), QStringLiteral("ud"),
                              QStringLiteral("ue")};
    UnusedClassesWindow window(store, nullptr);
    window.setUnusedClassArray(five);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.missingCountLabel()->text(), QStringLiteral("5 Unused Classes"));
    EXPECT_EQ(window.deleteButton()->text(), QStringLiteral("Delete Classes"));
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(window.rowCheckbox(row)->isChecked()) << row;

    // All off unchecks every row, on again checks every row.
    QTest::mouseClick(window.allCheckbox(), Qt::LeftButton, {}, QPoint(6, window.allCheckbox()->height() / 2));
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(window.rowCheckbox(row)->isChecked()) << row;
    EXPECT_TRUE(window.checkedClasses().isEmpty());
    // The call returns false and must leave the store alone, so that all five classes are still
    // there for the next step.
    EXPECT_FALSE(window.deleteSelectedClasses()) << "nothing checked, nothing deleted";
    QTest::mouseClick(window.allCheckbox(), Qt::LeftButton, {}, QPoint(6, window.allCheckbox()->height() / 2));
    // The result follows the order of the rows.
    EXPECT_EQ(window.checkedClasses(), five);

    // Two of five unchecked: three go, no question asked.
    auto clickBox = [&](int row) {
        QCheckBox *box = window.rowCheckbox(row);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    };
    // Rows 1 and 3 are ub and ud, so ua, uc and ue stay checked.
    clickBox(1);
    clickBox(3);
    // Loading the classes may have set marks already, so the later check looks for an increase.
    const int unsavedBefore = host.unsavedMarks;
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(host.alerts.isEmpty());
    for (const char *gone : {"ua", "uc", "ue"})
        EXPECT_FALSE(store.classNames().contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(store.classNames().contains(QStringLiteral("ub")));
    EXPECT_TRUE(store.classNames().contains(QStringLiteral("ud")));
    EXPECT_EQ(host.rulesOf(QStringLiteral(".ua:hover")), QStringLiteral("<none>")) << "its states go too";
    EXPECT_GT(host.unsavedMarks, unsavedBefore);
    // The last CSS pushed to the canvas must lack the class as well; the opening brace in the
    // search text keeps longer names that begin with uc from matching.
    EXPECT_FALSE(host.zone(QStringLiteral("#custom-classes")).contains(QStringLiteral(".uc{")));
    EXPECT_EQ(window.unusedClassArray(), (QStringList{QStringLiteral("ub"), QStringLiteral("ud")}));
    EXPECT_EQ(window.missingCountLabel()->text(), QStringLiteral("2 Unused Classes"));
    // The rows are renumbered: ub and ud, once rows 1 and 3, are now 0 and 1 and keep their
    // unchecked state.
    EXPECT_FALSE(window.rowCheckbox(0)->isChecked());
    EXPECT_FALSE(window.rowCheckbox(1)->isChecked());
    // Two classes are left, so the window stays open; it closes when none remain.
    EXPECT_TRUE(window.isVisible());

    // A fresh list of one starts checked, singular; deleting it closes the window.
    window.setUnusedClassArray({QStringLiteral("ub")});
    EXPECT_EQ(window.missingCountLabel()->text(), QStringLiteral("1 Unused Class"));
    // The row for ub was unchecked a moment ago. A newly set list does not take that over.
    EXPECT_TRUE(window.rowCheckbox(0)->isChecked());
    QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(store.classNames().contains(QStringLiteral("ub")));
    EXPECT_FALSE(window.isVisible());

    // An empty list closes it too.
    window.show();
    // The window was closed by the last deletion and is shown again first; otherwise the check
    // below would pass without proving anything.
    window.setUnusedClassArray({});
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zunds
