// The inspector on the real window, engine and editor page: a click fills
// the sidebar, and the ID, class token, Backspace and freehand edits change
// the element, each with one "change" and one after-edit step, and are
// saved with the project.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/projectfiles.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecolourmanager.h"
#include "app/ui/wirecolours.h"
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/colourtext.h"
#include "colours/ui/colormanager.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/popoverbuttons.h"
#include "canvas/notificationbus.h"
#include "inspector/ui/classtokenfield.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarviews.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "platform/preferences.h"
#include "inspectorsite.h"
#include "sections/ui/zundmaskpanel.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// Tests the sidebar against a real window and page: selections made by click or script must fill
// it, and edits in its fields must reach the element, the counters and the saved file. The
// InspectorRoad fixture opens a site with this markup; other tests write their own project for
// masks and multiple selections. Page and sidebar talk by message, so a test waits for a visible
// result before it counts changes, and lets some time pass when nothing should happen. Section
// heights and colours are checked on the widgets themselves, and the collapsed state through the
// preferences shared by all windows.
const QString kRoadMarkup = QStringLiteral(
    "<h2 id=\"hero\" class=\"title big\">Hello</h2><p class=\"lead\" id=\"intro\">Some text</p>"
    "<div class=\"row\"><div class=\"col-6\"><img id=\"pic\" src=\"img/placeholder-image.png\"></div></div>");

// Opens a fresh window for each test, so the page's counters start anew, while preferences can
// outlast a test. The folder and the prompter are declared before the window and are destroyed
// after it.
class InspectorRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeInspectorSite(dir, QStringLiteral("site.zund"), QStringLiteral("INSPFIX1"), kRoadMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Takes any script that yields a number, not just a counter's name; several tests pass a
    // querySelectorAll length.
    int pageCount(const char *name) { return evaluateNow(canvas(), QString::fromLatin1(name)).toInt(); }
    bool clickElement(const QString &id) { return clickCanvasElement(canvas(), id); }
    QString title() const { return bar->titleLabel()->text(); }
    // Reads from the page, not from the sidebar. String() turns a missing attribute into the text
    // "null", so an absent attribute and an empty one can be told apart.
    QString attribute(const QString &id, const QString &name)
    {
        return evaluateNow(canvas(), QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))")
                                         .arg(id, name))
            .toString();
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

// The shown sections from top to bottom.
QList<collapseSectionView *> shownSections(const sidebar &bar)
{
    // The order is that of the sidebarSections() table, which the geometry checks take as the
    // order on screen. Sections without a view or not visible are left out.
    QList<collapseSectionView *> shown;
    for (const SectionRow &row : sidebarSections())
        if (collapseSectionView *view = bar.sectionView(row.section); view && view->isVisible())
            shown << view;
    return shown;
}

// Run once more under a real X server (inspector_ui_screenshot_xvfb).
using InspectorSidebarScreenshot = InspectorRoad;

// Where a section's rows overlap one another, are squeezed below what they
// need, or reach out of the section; empty when every row has its room.
QStringList crampedRows(collapseSectionView &section)
{
    QStringList faults;
    // A collapsed section shows only its title bar, so its rows have no room and are not judged.
    if (section.height() <= kCollapsedSectionHeight)
        return faults;
    // Takes direct children only, as deeper widgets are laid out by their own parents. Visibility
    // is judged relative to the parent, and popups, being windows, are left out.
    auto shownChildren = [](QWidget *parent) {
        QList<QWidget *> shown;
        for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(parent) && !child->isWindow())
                shown << child;
        return shown;
    };
    // A section's rows are its panel's, or the controls it holds itself.
    QList<QWidget *> rows = shownChildren(section.body());
    // A body that holds a single widget with a layout holds a panel; its children are then the
    // rows. Without this step the panel would count as one big row and overlaps inside it would go
    // unseen.
    if (rows.size() == 1 && rows.first()->layout())
        rows = shownChildren(rows.first());
    const QString name = section.objectName();
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *row = rows.at(i);
        const QString what = name + QLatin1Char('/') + row->objectName() + QLatin1Char('/') +
                             QString::fromLatin1(row->metaObject()->className());
        // A control held to a fixed height takes that as what it needs.
        const int need = std::min(row->sizeHint().height(), row->maximumHeight());
        // Without a layout or a size of its own a widget has an invalid hint and needs nothing.
        // Otherwise, a control with a hint of 30 and a maximum of 24 needs 24, so it is not
        // reported at 24.
        if (row->sizeHint().isValid() && row->height() < need)
            faults << what + QStringLiteral(" is %1 high of %2").arg(row->height()).arg(need);
        // The row's own geometry is relative to its parent, so its corner is mapped into the
        // section before the two are compared.
        const QRect inSection(row->mapTo(&section, QPoint(0, 0)), row->size());
        if (!section.rect().contains(inSection))
            faults << what + QStringLiteral(" reaches out of its section");
        // Starting at i + 1 compares each pair once and no row with itself.
        for (int j = i + 1; j < rows.size(); ++j)
            if (row->geometry().intersects(rows.at(j)->geometry()))
                faults << what + QStringLiteral(" overlaps ") + rows.at(j)->objectName();
    }
    return faults;
}

} // namespace

// Walks through four edits on one heading: ID, added class, removed class and freehand class. Both
// page counters must go up by one each time, from 0 to 4, before the project is saved and read
// back.
TEST_F(InspectorRoad, AClickFillsThePanelAndEditsReachTheElementAndTheFile)
{
    EXPECT_TRUE(bar->noSelectionView()->isVisible());
    ASSERT_TRUE(clickElement(QStringLiteral("hero")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Header 2"); }));
    EXPECT_FALSE(bar->noSelectionView()->isVisible());
    EXPECT_EQ(bar->idField()->text(), QStringLiteral("hero"));
    EXPECT_EQ(bar->classField()->keys(), (QStringList{QStringLiteral("title"), QStringLiteral("big")}));
    EXPECT_TRUE(bar->visibilityControlContainer()->isVisible());
    // Selecting an element alone must not mark the document as changed.
    EXPECT_TRUE(window.document().changesSaved());

    // The ID goes when editing ends, in lower case.
    bar->idField()->setFocus();
    // The old ID is selected first, so that the typed text replaces it instead of being added to
    // it.
    bar->idField()->selectAll();
    QTest::keyClicks(bar->idField(), QStringLiteral("Welcome"));
    EXPECT_EQ(bar->idField()->text(), QStringLiteral("welcome"));
    // Nothing has gone to the page yet, although seven letters were typed; the single change comes
    // with Return.
    EXPECT_EQ(pageCount("window.__changes"), 0);
    QTest::keyClick(bar->idField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return pageCount("document.querySelectorAll('#welcome').length") == 1; }));
    EXPECT_EQ(pageCount("window.__changes"), 1);
    EXPECT_EQ(pageCount("window.__edits"), 1);
    EXPECT_FALSE(window.document().changesSaved());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - Edited"))) << window.windowTitle().toStdString();

    // A typed class joins the element once.
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    // Typed with a capital, the class must reach the element in lower case.
    QTest::keyClicks(typed, QStringLiteral("Fresh"));
    QTest::keyClick(typed, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("welcome"), QStringLiteral("class")).contains("fresh"); }));
    // The token is awaited separately: the element's attribute and the sidebar's tokens are
    // updated at different moments.
    ASSERT_TRUE(waitUntil([&] { return bar->classField()->keys().contains(QStringLiteral("fresh")); }));
    EXPECT_EQ(pageCount("window.__changes"), 2);
    EXPECT_EQ(pageCount("window.__edits"), 2);
    // Typing it again sends nothing.
    QTest::keyClicks(typed, QStringLiteral("fresh"));
    QTest::keyClick(typed, Qt::Key_Return);
    // A change that must not happen gives nothing to wait for, so some time passes before the
    // count is compared.
    settle(100);
    EXPECT_EQ(pageCount("window.__changes"), 2);

    // Backspace marks the last token, a second Backspace removes it.
    typed->setFocus();
    QTest::keyClick(typed, Qt::Key_Backspace);
    // The first Backspace only marks the token; the page's count stays at 2 until the second one
    // removes it.
    EXPECT_EQ(bar->classField()->selectedKeys(), QStringList{QStringLiteral("fresh")});
    QTest::keyClick(typed, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return !attribute(QStringLiteral("welcome"), QStringLiteral("class")).contains("fresh"); }));
    EXPECT_EQ(pageCount("window.__changes"), 3);
    EXPECT_EQ(pageCount("window.__edits"), 3);
    // Waits for title and big to be the only tokens again before the next edit starts.
    ASSERT_TRUE(waitUntil([&] { return bar->classField()->keys().size() == 2; }));

    // The freehand class.
    ASSERT_TRUE(bar->freeHandClassBtn()->isVisible());
    // The menu offers the element's classes by name. The entry is found by its text, so its place
    // in the menu does not matter.
    QAction *bigItem = nullptr;
    for (QAction *action : bar->freeHandClassBtn()->menu()->actions())
        if (action->text() == QLatin1String("big"))
            bigItem = action;
    ASSERT_NE(bigItem, nullptr);
    const int before = pageCount("window.__edits");
    bigItem->trigger();
    // The choice is stored in an attribute of its own; the class attribute keeps both names.
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("welcome"), QStringLiteral("auto-style-class")) == "big"; }));
    EXPECT_EQ(pageCount("window.__changes"), 4);
    // The value in before only helps to read a failure; the expected total is fixed at 4.
    EXPECT_EQ(pageCount("window.__edits"), 4) << before;

    // Saved, the file holds what the canvas shows.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    // The saved state is read from the file again, so this checks what was written and not what
    // the window still holds.
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QString markup = unescapeScriptLiteral(saved.zundData);
    EXPECT_TRUE(markup.contains(QStringLiteral("id=\"welcome\""))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("auto-style-class=\"big\"")));
    EXPECT_FALSE(markup.contains(QStringLiteral("fresh")));
}

// Sends values past the sidebar's fields, over the notification bus, to test the way from there to
// the page. Awkward values must arrive character for character; unusable names, broken messages
// and an ID already taken must leave the page as it is.
TEST_F(InspectorRoad, FieldValuesArriveUnchangedAndBadBodiesChangeNothing)
{
    ASSERT_TRUE(clickElement(QStringLiteral("intro")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Paragraph"); }));

    // Gathers characters that could end or break a script string or a script block: a quote, a
    // backslash, a carriage return, the line separator U+2028 and a closing script tag, followed
    // by an image tag.
    const QString hostile = QStringLiteral("it's \\ back\rslash \u2028 </script><img src=x onerror=alert(1)>");
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), QStringLiteral("title")},
                                                 {QStringLiteral("value"), hostile}});
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("intro"), QStringLiteral("title")) == hostile; }));
    // The one image is the site's own #pic. A second one would mean that the value had been read
    // as markup.
    EXPECT_EQ(pageCount("document.querySelectorAll('#doc-root img').length"), 1);
    // Handlers stay inert; attribute names that are not names send nothing.
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), QStringLiteral("onclick")},
                                                 {QStringLiteral("value"), QStringLiteral("alert(1)")}});
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), QStringLiteral("x');alert(1);//")},
                                                 {QStringLiteral("value"), QStringLiteral("v")}});
    // The handler is kept under a renamed attribute, so the browser does not run it. This post
    // went out before the one with the bad name.
    ASSERT_TRUE(waitUntil([&] { return attribute(QStringLiteral("intro"), QStringLiteral("zunds-onclick")) == "alert(1)"; }));
    // The text "null" is how attribute() reports that the real onclick is missing.
    EXPECT_EQ(attribute(QStringLiteral("intro"), QStringLiteral("onclick")), QStringLiteral("null"));
    const int changes = pageCount("window.__changes");
    // Two changes were counted, title and onclick; the post whose name is no attribute name added
    // none.
    EXPECT_EQ(changes, 2);

    // A body that is not a selection leaves the sidebar as it was.
    canvas().executeJS(QStringLiteral("Zunds.post('objectData', 'not json');"));
    // The page gives no sign when a message is ignored, so the test lets some time pass instead of
    // waiting for a result.
    settle(150);
    EXPECT_EQ(title(), QStringLiteral("Paragraph"));
    // The document's record of the selection is empty now, although the sidebar still shows the
    // paragraph.
    EXPECT_TRUE(window.document().project(window.document().activeOpenProjectID())->selection.isEmpty());
    EXPECT_EQ(pageCount("window.__changes"), changes);

    // An ID already on the page is refused by the page and the field empties.
    prompter.shown.clear();
    // "hero" belongs to the heading of the same page, which makes it a duplicate for the
    // paragraph.
    NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                     QVariantMap{{QStringLiteral("attr"), QStringLiteral("id")},
                                                 {QStringLiteral("value"), QStringLiteral("hero")}});
    // The alert goes to the scripted prompter, whose list was emptied above, so an entry in it can
    // only come from this refusal.
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(attribute(QStringLiteral("intro"), QStringLiteral("id")), QStringLiteral("intro"));
    EXPECT_TRUE(bar->idField()->text().isEmpty());
}

// Opens two projects in one window and lets the one in the background report a selection. The
// report must be kept with its own project and not be shown.
TEST_F(InspectorRoad, ASelectionFromAnotherProjectsCanvasNeverFillsTheSidebar)
{
    WebCanvasView *first = window.WKwebCanvas();
    // Both projects use the same markup, so only the project ID tells their messages apart.
    const QString second = writeInspectorSite(dir, QStringLiteral("other.zund"), QStringLiteral("INSPFIX2"), kRoadMarkup);
    ASSERT_TRUE(openAndWait(window, second));
    // The window now shows a different canvas, while first still points to the earlier project's.
    ASSERT_NE(window.WKwebCanvas(), first);
    ASSERT_TRUE(clickElement(QStringLiteral("pic")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Image"); }));
    first->executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('intro'));"));
    const QString firstID = first->projectID();
    // Waiting for the first project's record proves that its message has arrived; without it the
    // unchanged title below would prove nothing.
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(firstID);
        return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Paragraph");
    }));
    // Gives a wrong update of the sidebar time to show itself.
    settle(100);
    EXPECT_EQ(title(), QStringLiteral("Image"));
}

// Checks the layout in numbers first, collapsed and then expanded, and looks at the drawn picture
// last. Neighbouring sections must touch: each one starts on the pixel row below the one before.
TEST_F(InspectorSidebarScreenshot, ASelectedHeadingShowsItsSectionsWithoutGaps)
{
    ASSERT_TRUE(clickElement(QStringLiteral("hero")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Header 2"); }));

    // The sections follow the panel tab one below the other.
    const auto *tab = bar->findChild<QStackedWidget *>(QStringLiteral("objOptionsTabView"));
    ASSERT_NE(tab, nullptr);
    const QList<collapseSectionView *> shown = shownSections(*bar);
    ASSERT_GE(shown.size(), 5);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a view at 100 with a
    // height of 38 has its bottom at 137 and the next starts at 138. When the tab is hidden, the
    // sections begin where it would have been.
    int top = tab->isVisible() ? tab->geometry().bottom() + 1 : tab->geometry().top();
    for (collapseSectionView *view : shown) {
        EXPECT_EQ(view->geometry().top(), top) << view->objectName().toStdString();
        EXPECT_GT(view->height(), 0);
        top = view->geometry().bottom() + 1;
    }

    // Expanded, Spacing and Size give each of their rows its room, and the
    // sections below still follow without gaps.
    // The sections collapse again for whatever runs next in this program.
    const std::unique_ptr<void, void (*)(void *)> collapseAgain(this, [](void *) {
        // The guard's pointer is only a non-null value, since unique_ptr skips its deleter on
        // null. The deleter runs on every way out of the test, including the early return of a
        // failed ASSERT.
        for (SidebarSection kind : {SidebarSection::Margin, SidebarSection::Size})
            Preferences().setValue(sectionRow(kind).collapseKey, false);
    });
    for (SidebarSection kind : {SidebarSection::Margin, SidebarSection::Size}) {
        collapseSectionView *view = bar->sectionView(kind);
        ASSERT_TRUE(view && view->isVisible() && view->minimizeBtn());
        QTest::mouseClick(view->minimizeBtn(), Qt::LeftButton);
    }
    // Height alone is not enough, because a section is taller than its title bar as soon as its
    // movement starts. The animation object must be gone too before the positions are final.
    ASSERT_TRUE(waitUntil([&] {
        for (SidebarSection kind : {SidebarSection::Margin, SidebarSection::Size})
            if (bar->sectionView(kind)->height() <= kCollapsedSectionHeight ||
                bar->sectionView(kind)->findChild<QVariantAnimation *>())
                return false;
        return true;
    }));
    top = tab->isVisible() ? tab->geometry().bottom() + 1 : tab->geometry().top();
    // The list is taken again, since the geometry and possibly the set of visible sections changed
    // with the expansion.
    for (collapseSectionView *view : shownSections(*bar)) {
        EXPECT_EQ(view->geometry().top(), top) << view->objectName().toStdString();
        top = view->geometry().bottom() + 1;
        const QStringList faults = crampedRows(*view);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    }

    // The picture holds the title, the fields and the section titles, not
    // one flat colour.
    QImage picture;
    // Grabs the sidebar and tells whether something is drawn on it. It is called again and again
    // until that is so, and picture keeps the last grab for saving.
    auto drawn = [&] {
        picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        // Every second pixel in both directions is enough, which leaves a quarter of them to
        // count.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                ++counts[picture.pixel(x, y)];
        int most = 0;
        int total = 0;
        for (int count : std::as_const(counts)) {
            most = std::max(most, count);
            total += count;
        }
        // Two conditions: more than eight colours, and more than a fiftieth of the samples in
        // another colour than the most frequent one. Of 10000 samples, over 200 must differ.
        return counts.size() > 8 && total - most > total / 50;
    };
    const bool shownPicture = waitUntil(drawn);
    // With this variable set, the picture is saved under the path it holds, whether the check
    // passes or not.
    if (qEnvironmentVariableIsSet("ZUNDS_INSPECTOR_SCREENSHOT"))
        picture.save(qEnvironmentVariable("ZUNDS_INSPECTOR_SCREENSHOT"));
    if (!shownPicture)
        picture.save(QDir::temp().filePath(QStringLiteral("zunds-inspector-screenshot.png")));
    EXPECT_TRUE(shownPicture) << "the sidebar stayed blank (picture saved in the temporary folder)";
}

// Opens a section in one window, then checks that a second window starts with it open and can
// close it again. The state passes between them through the preferences, so the last step also
// puts the starting value back.
TEST_F(InspectorRoad, ACollapsedSectionStaysSoInTheNextWindow)
{
    ASSERT_TRUE(clickElement(QStringLiteral("hero")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Header 2"); }));
    // Every section that can be opened holds its controls.
    for (const SectionRow &r : sidebarSections())
        if (!r.collapseKey.isEmpty())
            EXPECT_TRUE(bar->sectionView(r.section) && bar->sectionView(r.section)->hasPanel()) << r.outlet.toStdString();
    const SectionRow &row = sectionRow(SidebarSection::Margin);
    collapseSectionView *margin = bar->sectionView(row.section);
    ASSERT_TRUE(margin && margin->isVisible() && margin->minimizeBtn());
    EXPECT_EQ(margin->height(), 38); // collapsed at first launch
    QTest::mouseClick(margin->minimizeBtn(), Qt::LeftButton);
    // It opens as a movement from its title bar to its full height.
    auto *opening = margin->findChild<QVariantAnimation *>();
    ASSERT_NE(opening, nullptr);
    // The animation's end value is the full height, so the test need not know it as a fixed
    // number.
    const int expanded = opening->endValue().toInt();
    // The limit is 38 + 8 * 24 = 230 pixels, the title bar plus eight rows of 24.
    EXPECT_GT(expanded, 38 + 8 * 24) << "ten rows of controls";
    // Setting the time to the middle makes the height in between visible at once, without
    // depending on the speed of the machine.
    opening->setCurrentTime(opening->duration() / 2);
    EXPECT_GT(margin->height(), 38);
    EXPECT_LT(margin->height(), expanded);
    // The end is reached when the height fits and the animation has been deleted; only then are
    // the positions below settled.
    ASSERT_TRUE(
        waitUntil([&] { return margin->height() == expanded && !margin->findChild<QVariantAnimation *>(); }));
    // Despite its name, the key holds true while the section is expanded and false while it is
    // collapsed.
    EXPECT_TRUE(Preferences().boolValue(row.collapseKey));
    // The sections below moved down with it.
    const QList<collapseSectionView *> shown = shownSections(*bar);
    const qsizetype at = shown.indexOf(margin);
    // A section must follow the margin section, or there would be nothing to check the moved
    // position on.
    ASSERT_TRUE(at >= 0 && at + 1 < shown.size());
    EXPECT_EQ(shown.at(at + 1)->geometry().top(), margin->geometry().bottom() + 1);

    // A window opened later shows it expanded.
    mainAppWindow next;
    // The second window needs the scripted prompter as well, since the fixture set it up only for
    // its own window.
    next.document().setPrompter(&prompter);
    next.resize(1600, 900);
    next.show();
    ASSERT_TRUE(openAndWait(next, writeInspectorSite(dir, QStringLiteral("later.zund"), QStringLiteral("INSPFIX3"), kRoadMarkup)));
    auto *nextBar = next.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(nextBar, nullptr);
    next.WKwebCanvas()->executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('hero'));"));
    ASSERT_TRUE(waitUntil([&] { return nextBar->titleLabel()->text() == QLatin1String("Header 2"); }));
    // Compared right after the title appears, without a wait: the section starts at its full
    // height instead of moving there.
    EXPECT_EQ(nextBar->sectionView(row.section)->height(), expanded);

    // Collapsing moves back to the title bar and stores the flag off again.
    QTest::mouseClick(nextBar->sectionView(row.section)->minimizeBtn(), Qt::LeftButton);
    auto *closing = nextBar->sectionView(row.section)->findChild<QVariantAnimation *>();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->endValue().toInt(), 38);
    ASSERT_TRUE(waitUntil([&] { return nextBar->sectionView(row.section)->height() == 38; }));
    // The stored value is false again, so later tests in this program find the section collapsed.
    EXPECT_FALSE(Preferences().boolValue(row.collapseKey));
}

// Follows the colour well through selection changes, a rename in the colour manager and a
// deletion, so that no old value stays behind in the inspector.
TEST_F(InspectorRoad, TheInspectorShowsWhatThePageHoldsAfterEveryChange)
{
    auto *well = bar->findChild<globalColorWellView *>(QStringLiteral("globalColorWell"));
    ASSERT_NE(well, nullptr);
    ColourDocument *colours = documentColours(window);
    ASSERT_NE(colours, nullptr);
    ASSERT_TRUE(clickElement(QStringLiteral("intro")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Paragraph"); }));
    // The call yields the ID of the swatch it applied, which the well must then report for the
    // paragraph.
    const auto swatch = colours->applyColourToSelection(hexToNSColor(QStringLiteral("#76443B")));
    ASSERT_TRUE(swatch);
    ASSERT_TRUE(waitUntil([&] { return well->activeSwatchID() == *swatch; }));

    // Each element shows its own swatch, or none.
    ASSERT_TRUE(clickElement(QStringLiteral("hero")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Header 2"); }));
    // The heading has no swatch; if the well kept the paragraph's here, a later edit would act on
    // the wrong colour.
    ASSERT_TRUE(waitUntil([&] { return well->activeSwatchID().isEmpty(); }))
        << well->labelText().toStdString();
    EXPECT_EQ(well->labelText(), QStringLiteral("No Colour Set"));
    ASSERT_TRUE(clickElement(QStringLiteral("intro")));
    ASSERT_TRUE(waitUntil([&] { return well->activeSwatchID() == *swatch; }));

    // A name typed in the colour manager shows in the well at once: the page
    // has nothing new to report.
    MainMenu::current()->validateMenuItems();
    // The menu is validated first because trigger() does nothing on a disabled action.
    MainMenu::current()->actionForCommand(QStringLiteral("openColourManager"))->trigger();
    colorManager *manager = colourManagerView(window);
    ASSERT_NE(manager, nullptr);
    // The manager must have its one swatch selected before the name field stands for that swatch.
    ASSERT_TRUE(waitUntil([&] { return manager->model().selection().size() == 1; }));
    auto *name = manager->findChild<QLineEdit *>(QStringLiteral("swatchName"));
    ASSERT_NE(name, nullptr);
    // The edit pane starts closed; its toolbar button opens it.
    if (!name->isVisible())
        QTest::mouseClick(manager->findChild<QToolButton *>(QStringLiteral("toggleEditSidebarBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return name->isVisible(); }));
    // Remembered so that the first half of the label can be compared after the rename.
    const QString before = well->labelText();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Crust"));
    QTest::keyClick(name, Qt::Key_Return);
    // The part before the first " - " must stay and only the name after it change: a label "A - B"
    // has to become "A - Crust".
    EXPECT_EQ(well->labelText(), before.section(QStringLiteral(" - "), 0, 0) + QStringLiteral(" - Crust"))
        << before.toStdString();
    colourManagerWindow(window)->hide();

    // A deleted element leaves the inspector empty.
    ASSERT_TRUE(clickElement(QStringLiteral("pic")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Image"); }));
    auto *remove = bar->findChild<QToolButton *>(QStringLiteral("deleteBtn"));
    ASSERT_TRUE(remove && remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    // The element must be gone from the page before the sidebar is expected to show its empty
    // view.
    ASSERT_TRUE(waitUntil([&] { return pageCount("document.querySelectorAll('#pic').length") == 0; }));
    EXPECT_TRUE(waitUntil([&] { return bar->noSelectionView()->isVisible(); }));
}

// Calls the page's functions directly and compares both counters after each call. A refused call
// or one without effect must add nothing, an effective one exactly 1.
TEST_F(InspectorRoad, ThePagesOtherEditsMarkTheProjectOnceAndRefusalsChangeNothing)
{
    ASSERT_TRUE(clickElement(QStringLiteral("intro")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Paragraph"); }));
    // check must be true after the script has run; the entries whose check is just "true" are
    // there for their count alone.
    struct Case
    {
        const char *script;
        int changes; // "change" posts (and after-edit steps) it adds
        const char *check;
    };
    // The cases build on each other. "note" is added to "lead" and toggled off, then "lead" is
    // removed and with it the whole class attribute. The automatic class can still be set to
    // "lead" after that, as it does not depend on the class list. The ID is emptied late, because
    // the earlier checks find the paragraph by it. In all, six calls count as changes.
    const Case cases[] = {
        // Classes that may not be added, and one already there.
        {"addClassToObjectViaTokenField('page')", 0, "document.getElementById('intro').className === 'lead'"},
        {"addClassToObjectViaTokenField('two words')", 0, "document.getElementById('intro').className === 'lead'"},
        {"addClassToObjectViaTokenField(' lead ')", 0, "document.getElementById('intro').className === 'lead'"},
        {"addClassToObjectViaTokenField('note')", 1, "document.getElementById('intro').className === 'lead note'"},
        // Toggling, then removing (mode 1); removing a missing one does nothing.
        {"TCTB('note', 0)", 1, "document.getElementById('intro').className === 'lead'"},
        {"TCTB('note', 1)", 0, "document.getElementById('intro').className === 'lead'"},
        {"TCTB('lead', 1)", 1, "!document.getElementById('intro').hasAttribute('class')"},
        // The automatic class, set twice, then removed twice.
        {"setAutoStyleClass('lead')", 1, "document.getElementById('intro').getAttribute('auto-style-class') === 'lead'"},
        {"setAutoStyleClass('lead')", 0, "true"},
        {"removeAutoStyleClass()", 1, "!document.getElementById('intro').hasAttribute('auto-style-class')"},
        {"removeAutoStyleClass()", 0, "true"},
        // IDs: a leading digit and a space are refused; empty removes it.
        {"sidebarFieldDataChanged('id', '9lives')", 0, "document.getElementById('intro') !== null"},
        {"sidebarFieldDataChanged('id', 'two words')", 0, "document.getElementById('intro') !== null"},
        {"sidebarFieldDataChanged('id', '')", 1, "!document.querySelector('#doc-root p').hasAttribute('id')"},
        // The last edited class is kept with the page, not the markup.
        {"setElementLastEditedClass('lead')", 0, "Zunds.selection.lastEditedClass(TIO[0]) === 'lead'"},
    };
    // Starts from the page's present count, so only the changes made by the table matter.
    int expected = pageCount("window.__changes");
    for (const Case &c : cases) {
        canvas().executeJS(QString::fromUtf8(c.script) + QLatin1Char(';'));
        expected += c.changes;
        // A round trip after the call: the page has run it.
        EXPECT_TRUE(evaluateNow(canvas(), QString::fromUtf8(c.check)).toBool()) << c.script;
        EXPECT_EQ(pageCount("window.__changes"), expected) << c.script;
        // Both counters are held against the same number, so a change without its after-edit step
        // would fail here.
        EXPECT_EQ(pageCount("window.__edits"), expected) << c.script;
    }
}

// The first section selected after opening shows the mask panel, never the
// section's "not available" note.
TEST_F(InspectorRoad, TheFirstSectionSelectedShowsItsMaskPanel)
{
    // Selected by script, because a click inside the section could pick one of the elements in it.
    evaluateNow(canvas(),
                QStringLiteral("Zunds.selection.select(document.querySelector('section.zund')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->model().kind() == QLatin1String("Zund"); }));
    collapseSectionView *mask = bar->sectionView(SidebarSection::ZundMask);
    ASSERT_NE(mask, nullptr);
    // isVisibleTo(bar) ignores whether the window itself is on screen and asks only whether
    // something inside the sidebar hides the section.
    EXPECT_TRUE(mask->isVisibleTo(bar));
    EXPECT_TRUE(mask->hasPanel());
    // A label with the note may exist as long as it is hidden; it counts only when both conditions
    // hold.
    for (QLabel *label : mask->findChildren<QLabel *>())
        EXPECT_FALSE(label->isVisibleTo(bar) && label->text().contains(QLatin1String("Not available")));
    auto *type = mask->findChild<QComboBox *>();
    ASSERT_NE(type, nullptr);
    // The mask's type box being shown proves that the panel itself is there and not just the flag
    // for it.
    EXPECT_TRUE(type->isVisibleTo(bar));
}

// A mask coloured with one of the project's swatches shows that swatch's
// colour in the panel's well, linked to the swatch.
TEST(InspectorMaskPanel, ASwatchColouredMaskShowsTheSwatchsColour)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ProjectState state;
    state.projectID = QStringLiteral("INSPMASK");
    // The mask's colour is not a plain value but a variable whose name ends in the swatch's ID, 7,
    // the ID given to the swatch below.
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\" "
                                    "data-zund-mask=\"wave\" data-zund-mask-color=\"var(--swatch-var-7)\">"
                                    "<div class=\"container\"><p>x</p></div></section></div>");
    auto swatch = swatchObject::create();
    swatch->setSwatchID(QStringLiteral("7"));
    swatch->setHexValue(QStringLiteral("#336699"));
    // Both notations name the same colour: hexadecimal 33, 66 and 99 are 51, 102 and 153.
    swatch->setRgbaValue(QStringLiteral("rgba(51,102,153,1.0)"));
    state.swatchThumb = {swatch};
    sidebar *bar = openInspectorWindow(window, prompter, writeInspectorProject(dir, QStringLiteral("mask.zund"), state));
    ASSERT_NE(bar, nullptr);
    evaluateNow(*window.WKwebCanvas(),
                QStringLiteral("Zunds.selection.select(document.querySelector('section.zund')); ''"));
    ASSERT_TRUE(waitUntil([&] { return bar->model().kind() == QLatin1String("Zund"); }));
    auto *panel = bar->findChild<zundMaskControlViewController *>();
    ASSERT_NE(panel, nullptr);
    // The well becomes enabled only after the panel has received the section's mask, so its colour
    // is read after that.
    ASSERT_TRUE(waitUntil([&] { return panel->colorWell()->isEnabled(); }));
    // The well holds the bare ID, without the variable's prefix, and so stays linked to the swatch
    // instead of just copying its colour.
    EXPECT_EQ(panel->colorWell()->globalSwatchID, QStringLiteral("7"));
    EXPECT_EQ(panel->colorWell()->color().toQColor().name(), QStringLiteral("#336699"));
}

// Shift-clicks on the canvas gather a multiple selection: the inspector names
// it "Multiple Items" and keeps the panel of one kind, or takes the generic
// tab for mixed kinds; a plain click goes back to one element.
TEST(InspectorMultiSelection, ShiftClicksOnTheCanvasReachTheInspector)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = openInspectorWindow(
        window, prompter,
        writeInspectorSite(dir, QStringLiteral("multi.zund"), QStringLiteral("INSPMULT"),
                           QStringLiteral("<h2 id=\"head\">Title</h2><p id=\"one\">One</p><p id=\"two\">Two</p>")));
    ASSERT_NE(bar, nullptr);
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Title, kind and tab are checked together in one wait, so a moment in which only some of them
    // have changed does not count.
    auto shows = [&](const QString &title, const QString &kind, const QString &tab) {
        return waitUntil([&] {
            return bar->titleLabel()->text() == title && bar->model().kind() == kind && bar->model().tab() == tab;
        });
    };

    ASSERT_TRUE(clickCanvasElement(canvas, QStringLiteral("one")));
    ASSERT_TRUE(shows(QStringLiteral("Paragraph"), QStringLiteral("Paragraph"), QStringLiteral("3")));
    // The second paragraph changes the title only: the kind is still Paragraph and so the tab
    // stays at "3".
    ASSERT_TRUE(clickCanvasElement(canvas, QStringLiteral("two"), Qt::ShiftModifier));
    EXPECT_TRUE(shows(QStringLiteral("Multiple Items"), QStringLiteral("Paragraph"), QStringLiteral("3")));
    ASSERT_TRUE(clickCanvasElement(canvas, QStringLiteral("head"), Qt::ShiftModifier));
    // With a heading among the paragraphs there is no common kind left, so the tab falls back to
    // "0" and the Size section is hidden.
    EXPECT_TRUE(shows(QStringLiteral("Multiple Items"), QStringLiteral("Mixed Types"), QStringLiteral("0")));
    EXPECT_FALSE(bar->sectionView(SidebarSection::Size)->isVisibleTo(bar));
    // Taking the heading out again leaves two paragraphs.
    ASSERT_TRUE(clickCanvasElement(canvas, QStringLiteral("head"), Qt::ShiftModifier));
    EXPECT_TRUE(shows(QStringLiteral("Multiple Items"), QStringLiteral("Paragraph"), QStringLiteral("3")));
    // The same heading without Shift replaces the selection instead of adding to it.
    ASSERT_TRUE(clickCanvasElement(canvas, QStringLiteral("head")));
    EXPECT_TRUE(shows(QStringLiteral("Header 2"), QStringLiteral("Header 2"), QStringLiteral("3")));
}

// A class name the editor keeps for itself, typed into the class field, is
// refused with the alert and never reaches the element.
TEST_F(InspectorRoad, AReservedClassNameTypedIsRefused)
{
    ASSERT_TRUE(clickElement(QStringLiteral("intro")));
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Paragraph"); }));
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    // "page" is a class that the editor's own markup uses for its pages.
    QTest::keyClicks(typed, QStringLiteral("page"));
    QTest::keyClick(typed, Qt::Key_Return);
    // The alert is the sign that the refusal has run; the unchanged class and tokens are checked
    // only after it.
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shown.last().message, QStringLiteral("This class name can't be used."));
    EXPECT_EQ(attribute(QStringLiteral("intro"), QStringLiteral("class")), QStringLiteral("lead"));
    EXPECT_EQ(bar->classField()->keys(), QStringList{QStringLiteral("lead")});
    // The refused text is cleared from the field, so a second Return would not send it again.
    EXPECT_TRUE(typed->text().isEmpty());
    // A refusal must not count as a change, or it would mark the project as edited.
    EXPECT_EQ(pageCount("window.__changes"), 0);
}
