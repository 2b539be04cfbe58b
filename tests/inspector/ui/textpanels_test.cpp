// The text panel, the data, styled-text and embellishment sections and the
// interaction section on the real window, engine and editor page: each
// setter changes the element with one "change" and one after-edit step, is
// undone by Undo and is saved; every value the panels send is one the page
// handles.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/document/zundsdocument.h"
#include "canvas/scriptmessagedispatcher.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/notificationbus.h"
#include "canvas/undo/canvasundo.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/textembellish.h"
#include "inspector/panels/textinteractions.h"
#include "inspector/panels/ui/textinteractionpanel.h"
#include "inspector/presetmenus.h"
#include "colours/colour.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/labels.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarviews.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "platform/preferences.h"
#include "inspectorsite.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Each element serves a different kind of test. The heading has no class or inline style, so it
// stands for plain text. The paragraph carries its own 16px size and holds the span used for
// embellishment and styled-text fields. The picture takes the interactions, and the last
// paragraph, whose text is just "x", is bound to page data.
const QString kTextMarkup = QStringLiteral(
    "<h2 id=\"hero\">Hello</h2><p id=\"intro\" style=\"font-size:16px\">Some <span id=\"sp\">marked</span> "
    "text</p><img id=\"pic\" src=\"img/placeholder-image.png\"><p id=\"feed\">x</p>");

// Each test gets a fresh fixture with its own directory, window and undo history, so counts of
// changes and steps never carry over. The tests act through the sidebar's widgets or the page's
// own functions, then read the result back from the page by script. Page and sidebar answer in
// their own time, so most checks are wrapped in waitUntil.
class TextPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project file must exist before the window opens it, and the undo object is fetched
        // only once the window has a document loaded. A failed assertion here stops the test body
        // from running, so the tests may use bar without checking it.
        path = writeInspectorSite(dir, QStringLiteral("text.zund"), QStringLiteral("TEXTFIX1"), kTextMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        undo = canvasActions(window.document()).undo;
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Scripts run only for their effect end in 1, so that the value handed back is a plain number
    // and not a page object.
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }
    // A result that is no number reads as 0.
    int count(const char *name) { return js(QString::fromLatin1(name)).toInt(); }
    int steps() { return undo->undoManager()->undoCount(); }
    // Selects through the page's own selection, then waits for the sidebar title to follow. The
    // wait proves something only when the title differs from the one already shown, so a test
    // moving between two elements should pick ones with different titles. A failed wait ends this
    // helper but not the calling test.
    void select(const QString &id, const QString &title)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); 1").arg(id));
        ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text() == title; })) << title.toStdString();
    }
    // String() turns the null of a missing attribute into the text "null". Tests therefore compare
    // with "null" to say that an attribute is not there.
    QString attribute(const QString &id, const QString &name)
    {
        return js(QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))").arg(id, name)).toString();
    }
    // Searches the whole sidebar at any depth and gives nullptr when no widget has both the name
    // and the type. Where several sections use one name, search from the section's own view
    // instead.
    template <typename T> T *child(const char *name) { return bar->findChild<T *>(QString::fromLatin1(name)); }
    // Plays a user's choice. Setting the index from code does not make a combo box emit activated,
    // so the signal is sent by hand. The text must match an entry exactly, including case and
    // spaces.
    void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Waits for the step count to fall by exactly one, so an undo that takes back nothing, or two
    // steps at once, fails here.
    void undoOnce()
    {
        canvas().setFocus();
        const int before = steps();
        CanvasActionWidgets::of(window)->undo();
        ASSERT_TRUE(waitUntil([&] { return steps() == before - 1; }));
    }

    // Members are destroyed in reverse order, so the window goes first, while the prompter it was
    // opened with and the directory holding its project still exist. Keep both declared above it.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
    CanvasUndo *undo = nullptr;
};

} // namespace

// Runs one paragraph through size, text style and tag level, undoes the last of these, then saves
// and reads the file back. The later checks lean on the earlier edits, so the order matters.
TEST_F(TextPanels, AParagraphShowsItsSizeAndTheSettersChangeItOnceEachUndoableAndSaved)
{
    select(QStringLiteral("intro"), QStringLiteral("Paragraph"));
    auto *size = child<QLineEdit>("textSize");
    ASSERT_NE(size, nullptr);
    ASSERT_TRUE(waitUntil([&] { return size->isVisible(); }));
    // Number and unit sit in separate controls: 16px from the markup is shown as 16 in the field
    // and px in the menu.
    EXPECT_EQ(size->text(), QStringLiteral("16"));
    EXPECT_EQ(child<QComboBox>("textSizeVal")->currentText(), QStringLiteral("px"));

    // Typing 20 changes the element's size: one change, one step.
    size->setFocus();
    // The typed digits must replace the 16 already there; without the selection they would be
    // added to it.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("20"));
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('intro').style.fontSize").toString() == "20px"; }));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - Edited")));
    // Read only once the page holds 20px, so both keystrokes are counted. It is also the base for
    // the style check below.
    const int changes = count("window.__changes");
    EXPECT_EQ(changes, 2); // "2" then "20"

    // Alignment, text style and the tag level.
    const int stepsBefore = steps();
    auto *style = child<QComboBox>("textStyleBtn");
    choose(style, QStringLiteral("Glow"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("intro"), QStringLiteral("class")).contains("glow-t"); }));
    // Nothing above waited for the typing's own undo step, which may still arrive after
    // stepsBefore was read. So this asks for at least one more step, while the change count below
    // must grow by exactly one.
    ASSERT_TRUE(waitUntil([&] { return steps() >= stepsBefore + 1; }));
    EXPECT_EQ(count("window.__changes"), changes + 1);

    // The menu says "Heading 3" where the sidebar title says "Header 3"; the two wordings are
    // separate texts.
    choose(child<QComboBox>("textObjTypeBtn"), QStringLiteral("Heading 3"));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text() == QLatin1String("Header 3"); }));
    EXPECT_EQ(js("document.getElementById('intro').tagName").toString(), QStringLiteral("H3"));
    // Changing the tag must carry the id and the inline style over to the new element. The lookup
    // by id covers the first and the 20px the second.
    EXPECT_EQ(js("document.getElementById('intro').style.fontSize").toString(), QStringLiteral("20px"));

    // Undo puts the paragraph back.
    undoOnce();
    // Only the tag change is taken back. The size and the Glow class came from earlier steps and
    // must survive, which the saved markup confirms at the end.
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('intro').tagName").toString() == "P"; }));

    // A text without a style preset shows none, not the last element's.
    select(QStringLiteral("hero"), QStringLiteral("Header 2"));
    // This is the same pop-up that was set to Glow for the paragraph, so a leftover value would
    // show here.
    EXPECT_EQ(style->currentText(), QStringLiteral("None"));

    // Saved, the file holds the size and the style.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    // The file holds the page markup as an escaped script literal. It has to be unescaped before
    // quotes and tags can be searched for as plain text.
    const QString markup = unescapeScriptLiteral(saved.zundData);
    EXPECT_TRUE(markup.contains(QStringLiteral("font-size: 20px"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("glow-t")));
    // The save came after the undo, so the file must hold a paragraph again and not the level 3
    // heading.
    EXPECT_TRUE(markup.contains(QStringLiteral("<p id=\"intro\"")));
}

// A font chosen in the font menu sets the text's family and marks the page's
// picture out of date, asking for a new one while the page is shown.
TEST_F(TextPanels, AChosenFontReachesTheTextAndRefreshesThePagePicture)
{
    select(QStringLiteral("intro"), QStringLiteral("Paragraph"));
    int refreshes = 0;
    // Puts a counter in place of the dispatcher's operation of this name, so requests for a new
    // picture can be counted.
    window.document().dispatcher().setOperation(QStringLiteral("refreshPageThumbIfPageActive"),
                                                [&refreshes](const QVariant &, const MessageTarget &) { ++refreshes; });
    // Opening the page or selecting in it may already have raised the flag. Clearing it first
    // means that a true value at the end comes from the font change.
    window.document().dispatcher().state().pageThumbNeedsRefresh = false;
    // What the font menu posts when a family is clicked.
    NotificationBus::instance().post(QStringLiteral("selectNewWebFontSideBar"), QStringLiteral("\"Georgia\""));
    ASSERT_TRUE(waitUntil([&] {
        return js("document.getElementById('intro').style.fontFamily").toString().contains(QLatin1String("Georgia"));
    }));
    // The family is posted with quotes around it, as in a style sheet, but the button shows the
    // bare name.
    EXPECT_EQ(child<QPushButton>("typeFaceBtn")->text(), QStringLiteral("Georgia"));
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(window.document().dispatcher().state().pageThumbNeedsRefresh);
}

// Covers text with no style of its own, then a size inherited from a parent, then a number typed
// after the unit was switched.
TEST_F(TextPanels, TheFieldsShowTheElementsValuesAsTheyAreWritten)
{
    // Plain text carries no text style.
    select(QStringLiteral("hero"), QStringLiteral("Header 2"));
    auto *style = child<QComboBox>("textStyleBtn");
    ASSERT_TRUE(waitUntil([&] { return style->isVisible(); }));
    EXPECT_EQ(style->currentText(), QStringLiteral("None"));

    // Every alignment segment draws its picture: a blank one is one flat fill.
    auto *align = child<appSegmentedControl>("textAlignSeg");
    ASSERT_NE(align, nullptr);
    const QImage drawn = align->grab().toImage();
    for (int i = 0; i < align->segmentCount(); ++i) {
        // Four pixels are trimmed from each side to leave the segment's edge out, so a 30 by 24
        // segment is sampled over 22 by 16. Intersecting with the image bounds keeps the pixel
        // reads inside the picture.
        const QRect inner = align->segmentRect(i).adjusted(4, 4, -4, -4) & drawn.rect();
        QSet<QRgb> colours;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                colours.insert(drawn.pixel(x, y));
        // A flat fill gives a single colour; at least four different ones are needed to pass.
        EXPECT_GT(colours.size(), 3) << "alignment segment " << i << " draws nothing";
    }

    // A size the page works out is shown to two decimals, with its unit.
    js(QStringLiteral(
        "$('#doc-root .container').append('<div style=\"font-size:13.3333333px\"><p id=\"odd\">x</p></div>');"
        " 1"));
    // The new paragraph has no size of its own and inherits 13.3333333px from the div around it.
    // The field must show the computed size, rounded to 13.33.
    select(QStringLiteral("odd"), QStringLiteral("Paragraph"));
    auto *size = child<QLineEdit>("textSize");
    auto *unit = child<QComboBox>("textSizeVal");
    ASSERT_TRUE(waitUntil([&] { return size->text() == QLatin1String("13.33"); }))
        << size->text().toStdString();
    EXPECT_EQ(unit->currentText(), QStringLiteral("px"));
    EXPECT_EQ(style->currentText(), QStringLiteral("None"));

    // A typed number takes the unit the menu shows.
    choose(unit, QStringLiteral("rem"));
    size->setFocus();
    size->selectAll();
    // The old number is not converted to the new unit: 2 typed while the menu shows rem becomes
    // 2rem.
    QTest::keyClicks(size, QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] {
        return js("document.getElementById('odd').style.fontSize").toString() == "2rem";
    })) << js("document.getElementById('odd').style.fontSize").toString().toStdString();
}

// Takes the picture from a page link to a URL and on to a scroll target, then undoes the last
// choice. Each type must write its value to the element and show its own view in the panel.
TEST_F(TextPanels, AnImageTakesAnInteractionThroughTheSection)
{
    select(QStringLiteral("pic"), QStringLiteral("Image"));
    auto *panel = bar->findChild<TextInteractionPanel *>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->sectionView(SidebarSection::Interactions)->isVisible(); }));
    // Going by the guard below, true stands for an open section and false for a folded one,
    // whatever the key's name suggests.
    const QString key = sectionRow(SidebarSection::Interactions).collapseKey;
    Preferences().setValue(key, true);
    // A scope guard: the pointer is only there to be non-null so that the deleter runs, and
    // nothing is freed. It folds the section again even when an assertion leaves the test early,
    // since the preference would otherwise outlast this window.
    const std::unique_ptr<void, std::function<void(void *)>> collapseAgain(this, [key](void *) {
        Preferences().setValue(key, false);
    });
    // The selection has already filled the sidebar, so it is filled once more now that the
    // preference has changed.
    bar->setSidebarData();

    auto *type = child<QComboBox>("interactionTypeBtn");
    // A page link names no page until one is chosen.
    choose(type, QStringLiteral("Navigate to Page"));
    ASSERT_TRUE(waitUntil(
        [&] { return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-type")) == "1"; }));
    // The attribute on the page and the view in the panel change separately, so each has its own
    // wait.
    ASSERT_TRUE(waitUntil([&] { return panel->subView(InteractionView::Page)->isVisible(); }));
    auto *pages = child<QComboBox>("interactionPagePopBtn");
    // An index of -1 means that no entry is current. The pop-up must not show the first page as if
    // it were chosen while the element has no page attribute.
    EXPECT_EQ(pages->currentIndex(), -1) << pages->currentText().toStdString();
    EXPECT_EQ(attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-page")),
              QStringLiteral("null"));
    ASSERT_GE(pages->count(), 1);
    // Choosing refills the sidebar; the user keeps their place in it.
    QScrollBar *scroll = bar->sidebarScrollView()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    // Taken before the focus moves, so the comparison at the end covers both focusing the pop-up
    // and the refill that follows the choice.
    const int scrolled = scroll->value();
    pages->setFocus();
    ASSERT_TRUE(waitUntil([&] { return pages->hasFocus(); }));
    pages->setCurrentIndex(0);
    Q_EMIT pages->activated(0);
    // The entry's data is the page's identifier, which is what the element stores, as opposed to
    // the text shown in the menu.
    const QString pageID = pages->itemData(0).toString();
    ASSERT_TRUE(waitUntil(
        [&] { return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-page")) == pageID; }));
    ASSERT_TRUE(waitUntil([&] { return pages->currentIndex() == 0; }));
    EXPECT_TRUE(pages->hasFocus()) << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                                                  : "nothing");
    EXPECT_EQ(scroll->value(), scrolled);

    // The space at the end belongs to the menu entry; without it the lookup finds nothing.
    choose(type, QStringLiteral("Navigate to URL "));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-type")) == "2"; }));
    ASSERT_TRUE(waitUntil([&] { return panel->subView(InteractionView::URL)->isVisible(); }));
    // The section's height depends on the type: 132 for a URL here, 143 for a scroll target below.
    // A height left over from the previous type would fail one of the two checks.
    EXPECT_EQ(bar->model().interactionSectionHeight(), 132);
    auto *url = child<QLineEdit>("interactionURLField");
    url->setFocus();
    // The apostrophe is deliberate. It would end a single-quoted script string if it were passed
    // on unescaped, so it must reach the attribute intact.
    QTest::keyClicks(url, QStringLiteral("https://example.org/a'b"));
    ASSERT_TRUE(waitUntil([&] {
        return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-url")) == "https://example.org/a'b";
    }));
    child<QCheckBox>("interactionTargetCheck")->click();
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-target")) == "_blank"; }));

    // A scroll target shows its own view and height.
    choose(type, QStringLiteral("Scroll to Target"));
    ASSERT_TRUE(waitUntil([&] { return panel->subView(InteractionView::ScrollTo)->isVisible(); }));
    EXPECT_EQ(bar->model().interactionSectionHeight(), 143);
    EXPECT_FALSE(panel->subView(InteractionView::URL)->isVisible());
    auto *targets = child<QComboBox>("interactionScrollToPopBtn");
    // A missing entry gives -1. Asking for at least 3 also says that three or more entries stand
    // ahead of the heading.
    EXPECT_GE(targets->findData(QStringLiteral("hero")), 3);

    // Undo must bring back the URL type, 2, and not strip the interaction altogether.
    undoOnce();
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("pic"), QStringLiteral("data-interaction-type")) == "2"; }));
}

// Works on the span first, with its stroke style, width and colour, and then on the last
// paragraph, which is bound to the page name and released again.
TEST_F(TextPanels, SpansTakeEmbellishmentsAndBoundTextsTheirPageValue)
{
    select(QStringLiteral("sp"), QStringLiteral("Text Span"));
    ASSERT_TRUE(waitUntil([&] { return bar->sectionView(SidebarSection::Embellish)->isVisible(); }));
    EXPECT_TRUE(bar->sectionView(SidebarSection::SpanText)->isVisible());
    auto *style = child<QComboBox>("typeSelectionBtn");
    ASSERT_NE(style, nullptr);
    // Every style but "None" shows its stroke.
    EXPECT_TRUE(style->itemIcon(0).isNull());
    for (int i = 1; i < style->count(); ++i)
        EXPECT_FALSE(style->itemIcon(i).isNull()) << style->itemText(i).toStdString();
    choose(style, QStringLiteral("Waves"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("sp"), QStringLiteral("data-embellish")) == "waves"; }));
    // Icons have a width field too: take the embellishment's own.
    auto *width = bar->sectionView(SidebarSection::Embellish)->findChild<QLineEdit *>(QStringLiteral("widthField"));
    ASSERT_NE(width, nullptr);
    // The field is used only once it is enabled, which is awaited after the style has reached the
    // page.
    ASSERT_TRUE(waitUntil([&] { return width->isEnabled(); }));
    width->setText(QString());
    // The page receives one decimal place with the half rounded up, so 3.25 ends as 3.3px.
    QTest::keyClicks(width, QStringLiteral("3.25"));
    ASSERT_TRUE(waitUntil([&] {
        return js("document.getElementById('sp').style.getPropertyValue('--embellish-width')").toString() == "3.3px";
    }));

    // A colour chosen can be reset at once; black needs no reset.
    auto *colour = bar->sectionView(SidebarSection::Embellish)->findChild<colorPickerWell *>(QStringLiteral("colorWell"));
    ASSERT_TRUE(colour && colour->clearBtn());
    // isHidden reports whether the button itself was hidden, whatever the state of the views
    // around it, so the check does not depend on the section being open.
    EXPECT_TRUE(colour->clearBtn()->isHidden());
    colour->setColor(Colour::rgb(1, 0, 0));
    colour->sendAction();
    EXPECT_FALSE(colour->clearBtn()->isHidden());
    // Upper case on the page side makes the comparison indifferent to how the hex letters are
    // written.
    const char *stroke = "document.getElementById('sp').style.getPropertyValue('--embellish-stroke').toUpperCase()";
    ASSERT_TRUE(waitUntil([&] { return js(stroke).toString() == "#FF0000"; })) << js(stroke).toString().toStdString();
    QTest::mouseClick(colour->clearBtn(), Qt::LeftButton);
    EXPECT_TRUE(colour->clearBtn()->isHidden());
    // A reset removes the property, which then reads as empty; it does not write black in its
    // place.
    ASSERT_TRUE(waitUntil([&] { return js(stroke).toString().isEmpty(); }));
    colour->setColor(Colour::rgb(0, 0, 0));
    colour->sendAction();
    EXPECT_TRUE(colour->clearBtn()->isHidden());

    // A text bound to the page name shows it and marks the Data title;
    // "None" unbinds it and clears the mark.
    auto dataMarked = [&] { return bar->sectionView(SidebarSection::TextDataSource)->sectionTitle()->hasValues(); };
    select(QStringLiteral("feed"), QStringLiteral("Paragraph"));
    ASSERT_TRUE(waitUntil([&] { return bar->sectionView(SidebarSection::TextDataSource)->isVisible(); }));
    EXPECT_FALSE(dataMarked());
    auto *source = child<QComboBox>("textDataPopBtn");
    choose(source, QStringLiteral("Page Name"));
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("feed"), QStringLiteral("text-data-feed")) == "page-name"; }));
    // The paragraph starts out as "x", so any other text shows that bound content has replaced it.
    // The page's actual name is not compared.
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('feed').textContent").toString() != "x"; }));
    EXPECT_TRUE(dataMarked());
    choose(source, QStringLiteral("None"));
    // Unbinding removes the attribute, hence "null" from the helper.
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("feed"), QStringLiteral("text-data-feed")) == "null"; }));
    EXPECT_FALSE(dataMarked());
}

// The styled-text fields are rule value fields: the number is typed, the unit
// comes from the menu at the field's end, the arrow keys step the number, and
// every change reaches the span with its unit.
TEST_F(TextPanels, SpanFieldsSendEachTypedStepOrUnitChangeWithItsUnit)
{
    select(QStringLiteral("sp"), QStringLiteral("Text Span"));
    ASSERT_TRUE(waitUntil([&] { return bar->sectionView(SidebarSection::SpanText)->isVisible(); }));
    // Reads the span's inline style by its hyphenated property name; a property that is not set
    // gives an empty text.
    auto style = [&](const char *property) {
        return js(QStringLiteral("document.getElementById('sp').style.getPropertyValue('%1')").arg(QLatin1String(property)))
            .toString();
    };
    QWidget *span = bar->sectionView(SidebarSection::SpanText);
    auto *size = span->findChild<QLineEdit *>(QStringLiteral("sizeField"));
    ASSERT_NE(size, nullptr);
    // A folded section leaves its fields with no height. It is opened by its own button, and the
    // wait lets the layout finish before keys are sent.
    if (size->height() == 0) { // the section starts folded
        auto *open = span->findChild<QAbstractButton *>(QStringLiteral("minimizeBtn"));
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return size->height() > 0; }));
    }
    size->setFocus();
    // The field is not cleared first, so 18px also shows that it held no digits for a span without
    // a size of its own.
    QTest::keyClicks(size, QStringLiteral("18"));
    ASSERT_TRUE(waitUntil([&] { return style("font-size") == "18px"; }));
    // An arrow key alone steps by 1, from 18 to 19; with Shift the step is 10, from 19 down to 9.
    QTest::keyClick(size, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return style("font-size") == "19px"; }));
    EXPECT_EQ(size->text(), QStringLiteral("19"));
    QTest::keyClick(size, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return style("font-size") == "9px"; }));
    // A fraction keeps its point.
    size->clear();
    // The keys pass through "1" and "1." on the way. If the field were rewritten as a bare number
    // after each key, the point would be lost and the result would be 15.
    QTest::keyClicks(size, QStringLiteral("1.5"));
    ASSERT_TRUE(waitUntil([&] { return style("font-size") == "1.5px"; }));

    // A unit from the field's menu goes with the number; a fraction stays.
    auto *spacing = span->findChild<QLineEdit *>(QStringLiteral("letterSpacingField"));
    ASSERT_NE(spacing, nullptr);
    auto *unit = spacing->findChild<QToolButton *>(QStringLiteral("unitBtn"));
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isVisible());
    ASSERT_GT(unit->height(), 0);
    // The unit is picked while the field has no number, and the number typed afterwards must take
    // it.
    ASSERT_TRUE(clickMenuItemOf(unit, QStringLiteral("em")));
    EXPECT_EQ(unit->text(), QStringLiteral("em"));
    spacing->setFocus();
    // Typed without a leading zero, the value reads back from the page as 0.5em.
    QTest::keyClicks(spacing, QStringLiteral(".5"));
    ASSERT_TRUE(waitUntil([&] { return style("letter-spacing") == "0.5em"; }));
}

// Keeps the panels and the page script in step. It checks that the functions exist, that the menu
// values have the expected effect, and that unknown values are refused. A function newly sent by a
// panel has to be added to this list to be covered.
TEST_F(TextPanels, EveryFunctionAndMenuValueThePanelsSendIsOneThePageHandles)
{
    const QStringList functions = {
        "setTypeFace", "setTextTrait", "wrapTextInSpan", "wrapTextInLink", "splitTextFesk",
        "convertSelectedTextToHeader", "convertSelectionToList", "insertTextItem", "clearAllTextFormatting",
        "resetTextAlignment", "generateLoremIpsum", "activateTextForEditing", "alignText", "alignTextAllBreakpoints",
        "STOS", "setTextTagLevel", "clearInlineTextStyle", "migrateInlineTextStylesBeta", "applyQuickStyle",
        "setEmbellishStyle", "setEmbellishLength", "setEmbellishmentAlignment", "setEmbellishmentStackingOrder",
        "setEmbellishmentValue", "STDF", "setWPCustomFieldImageData", "setWPCustomFieldContainerData",
        "setDataFeedHTMLContent", "setPageDataFeedText", "setInteractionType", "setInteractionPageID",
        "toggleURLTargetAttribute", "toggleURLNoFollowAttribute", "setScrollToInteractionTarget",
        "setLightboxInteractionType", "setLightboxFrameStyle", "setLightboxVideoAutoPlay", "AAL",
        "setInteractionDownloadFilePath", "setInteractionModalID", "setInteractionWordpressShortcode",
        "setFormSuccessInteraction"};
    for (const QString &name : functions) {
        // AAL is excused from being among EditorCall's names, but the page must still define it.
        EXPECT_TRUE(EditorCall::functionNames().contains(name) || name == QLatin1String("AAL")) << name.toStdString();
        // Looking the name up on window makes a missing function read as "undefined", which fails
        // the comparison without a script error.
        EXPECT_EQ(js(QStringLiteral("typeof window[%1]").arg(QLatin1Char('"') + name + QLatin1Char('"'))).toString(),
                  QStringLiteral("function"))
            << name.toStdString();
    }

    // Each menu value changes the element (the page refuses values it does not know).
    select(QStringLiteral("hero"), QStringLiteral("Header 2"));
    // Points the page's TIO at the heading, runs the script and reads one attribute back, without
    // going through the sidebar. The script is followed directly by 1, so it must end with its own
    // semicolon.
    auto applied = [&](const QString &script, const QString &attr) {
        js(QStringLiteral("TIO = $('#hero'); %1 1").arg(script));
        return attribute(QStringLiteral("hero"), attr);
    };
    const PresetMenu *styles = presetMenu(QStringLiteral("textStyleBtn"));
    for (const PresetItem &item : styles->items) {
        // An empty value is contained in any class text, so checking it would prove nothing.
        if (item.value->isEmpty())
            continue;
        EXPECT_TRUE(applied(EditorCall(QStringLiteral("STOS")).text(*item.value).script(), QStringLiteral("class"))
                            .contains(*item.value));
    }
    for (const PresetItem &item : presetMenu(QStringLiteral("interactionTypeBtn"))->items) {
        // Tags 0 and 99 are left out. Any other tag must come back as its decimal text, so tag 2
        // is expected as "2".
        if (item.tag == 0 || item.tag == 99)
            continue;
        EXPECT_EQ(applied(interactionTypeCall(item.tag).script(), QStringLiteral("data-interaction-type")),
                      QString::number(item.tag));
    }
    for (const PresetItem &item : presetMenu(QStringLiteral("interactionLightBoxFramePopBtn"))->items) {
        if (item.tag == 0)
            continue;
        EXPECT_EQ(applied(lightboxFrameCall(*item.value).script(), QStringLiteral("data-lightbox-frame")), *item.value);
    }
    // These fields share one page function that takes the attribute's name and the text, so a
    // single sample value is enough to show that each attribute is accepted.
    for (const InteractionField &field : interactionFields())
        EXPECT_EQ(applied(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                              .attribute(QString::fromLatin1(field.attribute))
                              .text(QStringLiteral("v1"))
                              .script(),
                          QString::fromLatin1(field.attribute)),
                  QStringLiteral("v1"));
    const QStringList alignments = {"left", "center", "right", "justify"};
    for (const QString &value : alignments)
        EXPECT_TRUE(applied(QStringLiteral("alignText(TIO,'%1');").arg(value), QStringLiteral("class")).contains("text-"));
    // The embellishment calls need the span. The helper above would point TIO back at the heading,
    // so the loop runs its scripts directly.
    js(QStringLiteral("TIO = $('#sp'); 1"));
    for (const EmbellishChoice &choice : embellishStyles()) {
        js(embellishStyleCall(choice.type).script() + QStringLiteral(" 1"));
        // Choosing "none" removes the attribute; other styles store their type as it is.
        EXPECT_EQ(attribute(QStringLiteral("sp"), QStringLiteral("data-embellish")),
                  choice.type == QLatin1String("none") ? QStringLiteral("null") : choice.type);
    }
    // Unknown values change nothing.
    const int before = count("window.__changes");
    // TIO goes back to the heading first, so each call has an element to work on and a refusal can
    // only be due to its value.
    js(QStringLiteral("TIO = $('#hero'); STOS('x-evil'); setInteractionType(77); setLightboxFrameStyle('q');"
                      "setEmbellishStyle('bogus'); 1"));
    EXPECT_EQ(count("window.__changes"), before);
}

// The text tab's Convert to Heading, Insert Text and Update Inline Styles
// buttons change the page, one step each.
TEST_F(TextPanels, TheHeadingInsertAndInlineStyleButtonsChangeTheText)
{
    select(QStringLiteral("intro"), QStringLiteral("Paragraph"));
    auto *heading = child<QToolButton>("toHeadingBtn");
    auto *insert = child<QToolButton>("insertTextItemBtn");
    auto *update = child<QToolButton>("updateInlineStylesBtn");
    ASSERT_TRUE(heading && insert && update);
    const int before = steps();
    QTest::mouseClick(heading, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('intro').tagName").toString() == "H3"; }));
    // Both buttons are measured against the same starting count: one step after the conversion,
    // two after the insertion.
    ASSERT_TRUE(waitUntil([&] { return steps() == before + 1; }));

    // An element's tag cannot be changed in place, so the conversion leaves a new element under
    // the old id. It is selected again, and the sidebar must show it before the insertion starts.
    select(QStringLiteral("intro"), QStringLiteral("Header 3"));
    ASSERT_TRUE(clickMenuItemOf(insert, inspectorText(QStringLiteral("Paragraph"))));
    // The new text goes right after the selected element. The picture stood there before, so a
    // paragraph in that place has to be the inserted one.
    ASSERT_TRUE(waitUntil([&] {
        return js("String(document.getElementById('intro').nextElementSibling.outerHTML)").toString().startsWith(
            QLatin1String("<p"));
    }));
    EXPECT_EQ(js("document.getElementById('intro').nextElementSibling.textContent").toString(),
              QStringLiteral("New paragraph text."));
    ASSERT_TRUE(waitUntil([&] { return steps() == before + 2; }));

    // An older project's desktop text values become the element's own style.
    js("var e = document.getElementById('hero'); e.setAttribute('data-desktop-text-size', '31px'); 1");
    // The old value was written by script behind the sidebar's back, so the heading is selected
    // only after it is in place.
    select(QStringLiteral("hero"), QStringLiteral("Header 2"));
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return js("document.getElementById('hero').style.getPropertyValue('font-size')").toString() == "31px";
    }));
}
