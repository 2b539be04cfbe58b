// The section's own windows: the mask panel on its own, and the duplicate /
// move window driving the real canvas.
#include "../../canvas/ui/canvastestsupport.h"
#include "../sectiontestsupport.h"

#include "app/ui/wiresections.h"
#include "assets/assetrecords.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/controltheme.h"
#include "model/pageobj.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "sections/sectiondocument.h"
#include "sections/ui/duplicatewindow.h"
#include "sections/ui/librarygrid.h"
#include "sections/ui/savesectionsheet.h"
#include "sections/ui/sectionwindows.h"
#include "sections/ui/zundbarview.h"
#include "sections/ui/zundmaskpanel.h"
#include "controls/ui/searchfields.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Drives the panel without a canvas: values go in through setMaskValues and populateUIValues, and
// what the panel sends comes out as script text in a list. The steps build on each other, so the
// wave mask set early on is the state the later click and menu choice start from.
TEST(ZundMaskPanel, ShowsTheSectionsMaskAndSendsEachChange)
{
    // The executeJS lambda writes to this list by reference, and the panel works on the section
    // document, so the declaration order matters. Locals are destroyed in reverse, which takes the
    // panel down first, then the document, then the list.
    QStringList scripts;
    SectionDocument::Host host;
    host.executeJS = [&](const QString &script) { scripts << script; };
    SectionDocument sections(std::move(host));
    zundMaskControlViewController panel(sections);

    // No mask: the colour and the mirroring wait for a type.
    EXPECT_EQ(panel.maskTypeBtn()->currentData().toString(), QStringLiteral("none"));
    EXPECT_FALSE(panel.colorWell()->isEnabled());
    EXPECT_FALSE(panel.flipXBtn()->isEnabled());
    EXPECT_FALSE(panel.hasValues());

    // Setting the values and showing them are two calls, and the controls are read after the
    // second. The colour arrives as a CSS variable: var(--swatch-var-s1) has to end up as the
    // swatch id s1 in the well. The flips arrive as numbers, 0 for unchecked and 1 for checked.
    panel.setMaskValues({{QStringLiteral("type"), QStringLiteral("wave")},
                         {QStringLiteral("color"), QStringLiteral("var(--swatch-var-s1)")},
                         {QStringLiteral("flipX"), 0},
                         {QStringLiteral("flipY"), 1}});
    panel.populateUIValues();
    EXPECT_EQ(panel.maskTypeBtn()->currentData().toString(), QStringLiteral("wave"));
    EXPECT_TRUE(panel.colorWell()->isEnabled());
    EXPECT_EQ(panel.colorWell()->globalSwatchID, QStringLiteral("s1"));
    EXPECT_FALSE(panel.flipXBtn()->isChecked());
    EXPECT_TRUE(panel.flipYBtn()->isChecked());
    EXPECT_TRUE(panel.hasValues());
    EXPECT_TRUE(panel.sectionTitle()->font().bold());
    EXPECT_TRUE(scripts.isEmpty()); // showing values sends nothing

    panel.show();
    // A check box reacts to clicks on its indicator and label, not on the empty width a layout may
    // give it. Aiming 4 pixels from the left edge hits the indicator, where the default click at
    // the centre could miss.
    QTest::mouseClick(panel.flipXBtn(), Qt::LeftButton, {}, QPoint(4, panel.flipXBtn()->height() / 2));
    // An assertion rather than an expectation, because last() on an empty list is not allowed.
    // Flip X was shown as 0, so one click turns it on and the script carries 1.
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts.last(), QStringLiteral("toggleMaskFlip(\"zund-divider-flip-x\",1);"));

    // findData gives -1 when no entry carries the value, and the index is used below for the
    // choice and the icon, so the test stops here in that case.
    const int none = panel.maskTypeBtn()->findData(QStringLiteral("none"));
    ASSERT_GE(none, 0);
    panel.maskTypeBtn()->setCurrentIndex(none);
    // QComboBox emits activated when a user picks an entry, not when code calls setCurrentIndex.
    // The signal is therefore emitted by hand to stand in for the user's choice.
    Q_EMIT panel.maskTypeBtn()->activated(none);
    EXPECT_EQ(scripts.last(), QStringLiteral("setZundMaskType(\"none\");"));
    EXPECT_FALSE(panel.colorWell()->isEnabled());

    // Each shape shows in the type menu, drawn light on the dark theme.
    const int wave = panel.maskTypeBtn()->findData(QStringLiteral("wave"));
    // Fetches the icon afresh on each call, so a theme change between two calls shows in the
    // result. It samples the middle of the bottom row, using the picture's own size rather than
    // iconSize, so a pixmap with more pixels than points is still sampled in the right place.
    auto shapeColour = [&] {
        const QImage picture = panel.maskTypeBtn()->itemIcon(wave).pixmap(panel.maskTypeBtn()->iconSize()).toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() - 1);
    };
    EXPECT_TRUE(panel.maskTypeBtn()->itemIcon(none).isNull());
    // Full opacity proves that the sampled pixel lies inside the shape. Without this the lightness
    // checks could be reading a transparent background.
    EXPECT_EQ(shapeColour().alpha(), 255);
    EXPECT_LT(shapeColour().lightness(), 60);
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_GT(shapeColour().lightness(), 200);
    // The theme is one instance for the whole process, so it is put back to light. A test that
    // runs later would otherwise start with dark controls.
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_LT(shapeColour().lightness(), 60);
}

namespace {

// Builds a project in memory, adds hand-written canvas markup and writes the archive to the given
// path, which it returns, or an empty string if the file can't be opened. The two pages are the
// design pages; a third one of type code is there to show that the target list leaves it out. By
// name it would fall between About and home.
QString writeTwoPageProject(const QString &path)
{
    ProjectState state;
    prepareNewProjectAssets(state);
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    home->setName(QStringLiteral("home"));
    pageObjPtr about = pageObj::create();
    about->setPageId(QStringLiteral("2"));
    about->setName(QStringLiteral("About"));
    pageObjPtr code = pageObj::create();
    code->setPageId(QStringLiteral("3"));
    code->setName(QStringLiteral("Alpha"));
    code->setType(QStringLiteral("code"));
    state.pageData = {home, about, code};
    CanvasSaveParts parts = canvasPartsFromState(state);
    // The ids here have to agree with the page ids set above: pc-1 belongs to page 1 and pc-2 to
    // page 2. Page 1 starts with the one .sent section and page 2 starts empty, which is what the
    // later counts are reckoned from.
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
                                    "<div class=\"zund sent\"><p>Send me</p></div></div>"
                                    "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"></div>");
    parts.mobAutoLayout = QStringLiteral("false");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is flushed and closed when the local QFile is destroyed on return, so the caller
    // can open the path straight away.
    file.write(writeProjectArchive(state, parts));
    return path;
}

// Counts the events of one type a widget receives.
class EventCounter : public QObject
{
public:
    // Counting starts at once, as the constructor installs the filter on the target. The counter
    // is not owned by the target and keeps a bare pointer to the number, so that number has to
    // outlive it.
    EventCounter(QObject *target, QEvent::Type type, int *seen) : m_type(type), m_seen(seen)
    {
        target->installEventFilter(this);
    }
    // Returning false lets the event go on to the target, so counting changes nothing in what is
    // being tested. A press swallowed before it gets to the target is not counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++*m_seen;
        return false;
    }

private:
    QEvent::Type m_type;
    int *m_seen;
};

// Asks the live page how many elements match. The selector is pasted between single quotes in the
// script, so it must not contain one itself.
int count(WebCanvasView &canvas, const QString &selector)
{
    return evaluateNow(canvas, QStringLiteral("document.querySelectorAll('%1').length").arg(selector)).toInt();
}

} // namespace

// The orientation row follows the interface language: German moves Flip Y
// 18 points closer, widens it by 5 and sets smaller fonts.
TEST(ZundMaskPanel, OrientationRowFollowsTheLanguage)
{
    SectionDocument sections{SectionDocument::Host{}};
    // The geometry is settled by the layout once the panel is shown, hence processEvents before
    // reading it. QRect::right() is left + width - 1, so each gap reads one too large, but that
    // cancels when the two gaps are subtracted.
    auto gap = [](zundMaskControlViewController &panel) {
        panel.resize(400, 200);
        panel.show();
        QCoreApplication::processEvents();
        return panel.flipYBtn()->geometry().left() - panel.flipXBtn()->geometry().right();
    };
    // The default locale belongs to the whole process. It is kept here and put back before the
    // first check, so a failing assertion can't leave German behind for other tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    zundMaskControlViewController english(sections);
    const int englishGap = gap(english);
    const double englishSize = english.flipXBtn()->font().pointSizeF();
    QLocale::setDefault(QLocale(QStringLiteral("de_CH")));
    // The locale is switched before this panel is built, while the English one already exists and
    // has been measured. Both are laid out at 400 x 200, so the gaps can be compared.
    zundMaskControlViewController german(sections);
    const int germanGap = gap(german);
    QLocale::setDefault(before);
    EXPECT_EQ(englishGap - germanGap, 18);
    EXPECT_DOUBLE_EQ(german.flipXBtn()->font().pointSizeF(), 10.0);
    EXPECT_DOUBLE_EQ(german.flipYBtn()->font().pointSizeF(), 9.6);
    // The button must be at least its natural width plus 5, with one pixel of leeway.
    EXPECT_GE(german.flipYBtn()->width(), german.flipYBtn()->sizeHint().width() + 5 - 1);
    auto *title = german.findChild<QLabel *>(QStringLiteral("orientationTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 10.0);
    EXPECT_NE(englishSize, 0);
}

// Runs one window through its life in a real document window: opened by the canvas, blocking
// clicks, duplicating, moving, then refusing a count that isn't a number. The section counts carry
// over from step to step: page 1 goes from 1 to 3 to 2, page 2 from 0 to 1.
TEST(DuplicateWindow, CopiesOntoThePageAndMovesToAnother)
{
    QTemporaryDir dir;
    // The prompter is declared before the window because the document is handed a pointer to it.
    // It is therefore still alive while the window is being torn down.
    ScriptedPrompter prompter;
    const QString project = writeTwoPageProject(dir.filePath(QStringLiteral("Site.zund")));
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    QStringList sounds;
    window.document().setSoundPlayer([&sounds](const QString &name) { sounds << name; });
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.querySelector('#doc-root .sent'));"));
    // The selection is made inside the page and reaches the project on the C++ side later, so the
    // test waits until the project reports a Zund before it asks for a duplicate.
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund");
    }));

    // The canvas's own "duplicate" message opens the window.
    canvas.executeJS(QStringLiteral("window.webkit.messageHandlers.duplicate.postMessage(undefined);"));
    // The window may not exist yet when the message is posted, so the condition checks the pointer
    // before asking whether it is visible.
    ASSERT_TRUE(waitUntil([&] {
        return sectionWindows(window)->duplicateWindow() && sectionWindows(window)->duplicateWindow()->isVisible();
    }));
    // This pointer is used to the end of the test, also after the window has closed. Later
    // openings are expected to show this same object again.
    duplicateObjectWindow *dw = sectionWindows(window)->duplicateWindow();
    // Design pages only, by name without regard to case; the shown page chosen.
    QStringList names;
    for (int i = 0; i < dw->targetPagePop()->count(); ++i)
        names << dw->targetPagePop()->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("About"), QStringLiteral("home")}));
    // Each entry carries its page id as data. Choosing by id, as done further down with findData,
    // doesn't depend on how the names are sorted.
    EXPECT_EQ(dw->targetPagePop()->currentData().toString(), QStringLiteral("1"));
    EXPECT_EQ(dw->actionBtn()->text(), QStringLiteral("Duplicate"));

    // While the window is up, a click on the document window is refused with
    // a sound and reaches nothing.
    int pressesThrough = 0;
    EventCounter counter(window.centralWidget(), QEvent::MouseButtonPress, &pressesThrough);
    QTest::mouseClick(window.centralWidget(), Qt::LeftButton);
    // The whole list is compared, so one refused click must give exactly one sound and not one for
    // the press and another for the release.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Funk")});
    EXPECT_EQ(pressesThrough, 0);
    // In the background the window steps aside, still open, and comes back.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(dw->isVisible());
    EXPECT_TRUE(documentSections(window)->duplicateWindowShown());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(dw->isVisible());

    // Typing 35 copies asks for the most there may be.
    dw->duplicateAmountField()->clear();
    QTest::keyClicks(dw->duplicateAmountField(), QStringLiteral("35"));
    EXPECT_EQ(dw->duplicateAmountField()->text(), QStringLiteral("20"));
    dw->duplicateAmountField()->clear();
    QTest::keyClicks(dw->duplicateAmountField(), QStringLiteral("2"));
    QTest::mouseClick(dw->actionBtn(), Qt::LeftButton);
    EXPECT_FALSE(dw->isVisible());
    // Two copies plus the original make 3. The child selector counts sections directly on the
    // page, and the wait is needed because the canvas does its work after the click has returned.
    ASSERT_TRUE(waitUntil([&] { return count(canvas, QStringLiteral("#pc-1 > .sent")) == 3; }));
    // With the window closed the same click goes through: the sound count stays at 1 and the press
    // counter moves from 0 to 1.
    QTest::mouseClick(window.centralWidget(), Qt::LeftButton);
    EXPECT_EQ(sounds.size(), 1);
    EXPECT_EQ(pressesThrough, 1);

    // The move command opens the same window in move mode: one move.
    documentSections(window)->moveZundToAnotherPage();
    ASSERT_TRUE(dw->isVisible());
    EXPECT_EQ(dw->actionBtn()->text(), QStringLiteral("Move Zund"));
    EXPECT_FALSE(dw->duplicateAmountField()->isEnabled());
    dw->targetPagePop()->setCurrentIndex(dw->targetPagePop()->findData(QStringLiteral("2")));
    QTest::mouseClick(dw->actionBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return count(canvas, QStringLiteral("#pc-2 > .sent")) == 1; }));
    // A move takes the section away from its old page, so 3 becomes 2 here while page 2 gets 1. A
    // copy would have left 3.
    EXPECT_EQ(count(canvas, QStringLiteral("#pc-1 > .sent")), 2);

    // Copies typed without a digit stay as typed and copy nothing.
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.querySelector('#pc-1 > .sent'));"));
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund");
    }));
    documentSections(window)->duplicateZundObject();
    ASSERT_TRUE(dw->isVisible());
    // The amount starts at 1 again although 2 was typed the last time, so the field is reset on
    // opening.
    EXPECT_EQ(dw->duplicateAmountField()->text(), QStringLiteral("1"));
    dw->duplicateAmountField()->clear();
    QTest::keyClicks(dw->duplicateAmountField(), QStringLiteral("7"));
    EXPECT_EQ(dw->duplicateAmountField()->text(), QStringLiteral("7"));
    dw->duplicateAmountField()->clear();
    QTest::keyClicks(dw->duplicateAmountField(), QStringLiteral("abc"));
    EXPECT_EQ(dw->duplicateAmountField()->text(), QStringLiteral("abc"));
    // The target is set to page 1 so that an unwanted copy would land on the page counted below.
    dw->targetPagePop()->setCurrentIndex(dw->targetPagePop()->findData(QStringLiteral("1")));
    QTest::mouseClick(dw->actionBtn(), Qt::LeftButton);
    EXPECT_FALSE(dw->isVisible());
    // Read after anything the click sent has run.
    EXPECT_EQ(count(canvas, QStringLiteral("#pc-1 > .sent")), 2);
}

namespace {

// One category with one component whose icon is a white mask.
struct OneIconSource : LibraryGridSource
{
    // Handed to the tile as tintThumb, which asks for the icon to be used as a mask instead of
    // being painted in its own colours.
    bool tint = true;
    int numberOfSections() const override { return 1; }
    int numberOfItems(int) const override { return 1; }
    LibraryTile tile(int, int) const override
    {
        LibraryTile t;
        t.key = QStringLiteral("0");
        t.title = QStringLiteral("Icon");
        // The image is opaque all over, so as a mask it fills its whole area and the pixel sampled
        // in the test is sure to carry the tint.
        t.thumb = [] {
            QImage white(40, 40, QImage::Format_ARGB32);
            white.fill(Qt::white);
            return white;
        };
        t.tintThumb = tint;
        return t;
    }
    QString headerTitle(int) const override { return QStringLiteral("Custom"); }
    QString headerCount(int) const override { return {}; }
    bool headerHidden(int) const override { return false; }
    bool sectionCollapsed(int) const override { return false; }
    QSizeF tileSize(double) const override { return {80, 100}; }
};

} // namespace

// Runs once with a light window colour and once with a dark one. The placeholder colour is the
// same in both passes, so the light pass must pick it up, while the dark pass must show white in
// spite of it.
TEST(LibraryGridTile, AComponentIconTakesTheThemesTextColour)
{
    // A white icon would vanish on a light theme: it is drawn as a mask.
    for (const bool dark : {false, true}) {
        // Declared before the grid, which gets a pointer to it, so that the source outlives the
        // grid in each pass.
        OneIconSource source;
        LibraryGrid grid(&source);
        QPalette palette = grid.palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        palette.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
        grid.setPalette(palette);
        grid.resize(300, 300);
        grid.reload();
        grid.show();
        ASSERT_EQ(grid.tiles().size(), 1);
        LibraryGridItem *tile = grid.tiles().first();
        const QImage drawn = tile->grab().toImage();
        // Samples the middle of the picture area, leaving 18 pixels at the bottom out of the
        // height. On an 80 x 100 tile that is the point 40, 41. Comparing through rgb() avoids
        // differences in how two QColor objects store the same colour.
        const QColor middle = drawn.pixelColor(tile->width() / 2, (tile->height() - 18) / 2);
        EXPECT_EQ(middle.rgb(), (dark ? QColor(Qt::white) : QColor(120, 120, 120)).rgb()) << dark;
    }
}

// The bar closes itself once the pointer has stayed away 0.6 seconds, unless
// it came back, something holds it open, or a category choice locked it.
TEST(LibraryBarPanel, ClosesOnlyWhenThePointerStaysAwayAndNothingHoldsItOpen)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    // The panel has a parent but lives on the stack, so it must be declared after the window. It
    // is then destroyed first and leaves the parent's child list; the other way round the parent
    // would delete it too.
    LibraryBarPanel panel(new QLabel(QStringLiteral("tiles")), &window);
    panel.showAnchored(QRectF(300, 400, 20, 20), QSize(400, 200));
    QSignalSpy closed(&panel, &LibraryBarPanel::leftForGood);
    // Enter and leave events are made up and sent directly, so the result doesn't depend on where
    // the real pointer is while the test runs.
    auto enter = [&] {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), panel.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&panel, &event);
    };
    auto leave = [&] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&panel, &event);
    };
    enter();
    leave();
    enter();
    // 900 ms is well past the 600 ms delay, so a close that had not been called off would have
    // shown by now. The spy's wait returns false when time runs out without the signal.
    EXPECT_FALSE(closed.wait(900)) << "back within the wait";
    leave();
    ASSERT_TRUE(closed.wait(3000));

    bool holding = true;
    panel.keepOpen = [&] { return holding; };
    enter();
    leave();
    EXPECT_FALSE(closed.wait(900)) << "held open (organising, a popover of its own)";
    // The hold is lifted before the next part, so that the lock is the one thing left that can
    // keep the panel open there.
    holding = false;

    enter();
    // The lock has to come after enter(), because a returning pointer ends it, as the last steps
    // show.
    panel.lock();
    leave();
    EXPECT_FALSE(closed.wait(900)) << "locked by a category choice";
    enter();
    leave();
    EXPECT_TRUE(closed.wait(3000)) << "the lock ends when the pointer comes back";
}

// Holding the organise button a second turns organiser mode on without a
// click; short presses click; Escape in the search field leaves organiser
// mode before it closes the bar.
TEST(ZundBar, LongPressOrganisesAndEscapeLeavesOrganiserModeFirst)
{
    SectionDocument::Host host;
    host.executeJS = [](const QString &) {};
    SectionDocument sections(std::move(host));
    ZundBarView bar(sections);
    bar.resize(700, 300);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    auto *organise = bar.findChild<QToolButton *>(QStringLiteral("zundOrganiseButton"));
    ASSERT_NE(organise, nullptr);
    QSignalSpy closing(&bar, &ZundBarView::closeRequested);

    // The button is pressed and not released, so the mode has to come on while it is still held
    // down.
    QTest::mousePress(organise, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar.organiserMode(); }, 3000));
    QTest::mouseRelease(organise, Qt::LeftButton);
    EXPECT_TRUE(bar.organiserMode()) << "the held press does not click";
    QTest::mouseClick(organise, Qt::LeftButton);
    EXPECT_FALSE(bar.organiserMode()) << "a short press while organising clicks";
    // Turning the mode on again with a plain click shows that the long press swallowed its own
    // release and no later click.
    QTest::mouseClick(organise, Qt::LeftButton);
    EXPECT_TRUE(bar.organiserMode()) << "and so does one after";

    QLineEdit *search = bar.searchField();
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(bar.organiserMode());
    EXPECT_EQ(closing.count(), 0);
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
}

// The save sheet as the user fills it: typed answers become the saved
// options; picking a library section to replace fills the fields from its
// file; the class choices and the sheet without offered classes.
TEST(SaveSectionSheet, TypedAnswersAndAReplacedSectionBecomeTheSavedOptions)
{
    QTemporaryDir dir;
    SectionRecord old = record(QStringLiteral("old hero"), QStringLiteral("teams"), QStringLiteral("hero, big, hero"));
    old.author = QStringLiteral("Ann Lee");
    old.library = {QStringLiteral("Mine"), QStringLiteral("Ours")};
    writeSection(dir.path(), QStringLiteral("Old Hero"), old);
    // The first list holds the section's own classes, the second the names known in all. Of those
    // four, three are offered: hero-box and hero-title as its own, and btn primary for its blank.
    // The name other is dropped.
    const SaveSheetRequest request{{QStringLiteral("hero-box"), QStringLiteral("hero-title")},
                                   {QStringLiteral("hero-box"), QStringLiteral("hero-title"), QStringLiteral("other"),
                                    QStringLiteral("btn primary")},
                                   QString()};
    {
        zundCreationOptions sheet(request, dir.path());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The section's classes and every name with a blank are offered.
        ASSERT_EQ(sheet.classTable()->count(), 3);
        EXPECT_TRUE(sheet.libraryField()->text().isEmpty()) << "the library shown is All";
        EXPECT_FALSE(sheet.saveButton()->isEnabled());
        sheet.nameField()->setFocus();
        QTest::keyClicks(sheet.nameField(), QStringLiteral("New Hero"));
        EXPECT_TRUE(sheet.saveButton()->isEnabled());
        sheet.keyWordField()->setFocus();
        QTest::keyClicks(sheet.keyWordField(), QStringLiteral("a, b, a"));
        sheet.categorieBtn()->setFocus();
        // Typing into a closed combo box selects the entry that starts with those letters. The
        // entry's data, hero, is what counts below, as the category leads the saved keywords.
        QTest::keyClicks(sheet.categorieBtn(), QStringLiteral("Hero"));
        ASSERT_EQ(sheet.categorieBtn()->currentData().toString(), QStringLiteral("hero"));
        // All classes, then back to the section's own.
        QTest::mouseClick(sheet.classCheckAll(), Qt::LeftButton, {}, QPoint(4, sheet.classCheckAll()->height() / 2));
        EXPECT_EQ(sheet.chosenClassNames().size(), 3);
        QTest::mouseClick(sheet.classCheckAll(), Qt::LeftButton, {}, QPoint(4, sheet.classCheckAll()->height() / 2));
        EXPECT_EQ(sheet.chosenClassNames(), request.zundSectionClassList);
        QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
        EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
        const zundSaveOptions saved = sheet.options();
        EXPECT_EQ(saved.name, QStringLiteral("New Hero"));
        // The category goes first and the blanks after the commas are dropped, but the second a
        // stays: typed keywords are not rid of repeats. An empty library field gives a list with
        // one empty string, not an empty list.
        EXPECT_EQ(saved.keywords, QStringLiteral("hero,a,b,a"));
        EXPECT_EQ(saved.library, QStringList{QString()});
        EXPECT_EQ(saved.replacePath, QStringLiteral("create.new.zund"));
        EXPECT_TRUE(saved.id.isEmpty());
    }
    {
        zundCreationOptions sheet(request, dir.path());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        EXPECT_FALSE(sheet.refreshThumbCheck()->isVisibleTo(&sheet)) << "a new section";
        sheet.replaceZundBtn()->setFocus();
        // The chooser lists file names, so Old finds Old Hero, while the name field takes the name
        // stored in the record, old hero. The two are spelled differently to tell them apart.
        QTest::keyClicks(sheet.replaceZundBtn(), QStringLiteral("Old"));
        ASSERT_EQ(sheet.replaceZundBtn()->currentText(), QStringLiteral("Old Hero"));
        EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("old hero"));
        EXPECT_EQ(sheet.keyWordField()->text(), QStringLiteral("hero,big")) << "repeats go when a section is loaded";
        EXPECT_EQ(sheet.authorField()->text(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(sheet.libraryField()->text(), QStringLiteral("Mine,Ours"));
        EXPECT_EQ(sheet.categorieBtn()->currentData().toString(), QStringLiteral("teams"));
        EXPECT_TRUE(sheet.replaceOriginalCheck()->isChecked());
        EXPECT_TRUE(sheet.refreshThumbCheck()->isVisibleTo(&sheet));
        QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
        const zundSaveOptions saved = sheet.options();
        EXPECT_EQ(saved.replacePath, dir.filePath(QStringLiteral("Old Hero")));
        EXPECT_EQ(saved.keywords, QStringLiteral("teams,hero,big"));
        // A replaced section gets an id built from the author, with the blank turned into a
        // hyphen, followed by digits: Ann Lee gives Ann-Lee- and a number.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ann-Lee-\\d+$")).match(saved.id).hasMatch()) << saved.id.toStdString();
    }
    // Nothing to offer: no class controls, a 400 x 500 sheet.
    zundCreationOptions bare(SaveSheetRequest{{}, {QStringLiteral("other")}, QString()}, dir.path());
    // This sheet is never shown, so isVisible would be false for every child. isVisibleTo asks
    // whether the container would show along with the sheet.
    EXPECT_FALSE(bare.findChild<QWidget *>(QStringLiteral("classControlsContainer"))->isVisibleTo(&bare));
    EXPECT_EQ(bare.size(), QSize(400, 500));
}
