// Undo you can trust: on a realistic project, steps of every kind made on
// the real page, undone to the start, give back the saved file byte for byte;
// redone to the end, the file of the edited state. Also across two pages, a
// page switch and a tab switch.
#include "canvastestsupport.h"

#include "app/document/appevents.h"
#include "app/document/canvasactions.h"
#include "app/document/wirepages.h"
#include "pages/newpagerequest.h"
#include "pages/pageoperations.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/undo/canvasundo.h"
#include "classes/classstore.h"
#include "model/project/projectwriter.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds a project file, edits it through the canvas page's own script functions and compares
// saved bytes. A test saves a baseline, makes steps through helpers that wait for the undo count
// to change, then undoes and redoes through the window's actions and saves again. The undo manager
// shows the history of the active page in the active project, so the same counter reads
// differently after a page or tab switch. Whatever varies between two saves, such as thumbnails
// and session times, is held still in SetUp.
QString section(const QString &id, const QString &body)
{
    return QStringLiteral("<div class=\"zund\" id=\"%1\"><div class=\"container\"><div class=\"row\">"
                          "<div class=\"col-md-12\">%2</div></div></div></div>")
        .arg(id, body);
}

// Five pages, both global areas, classes at four breakpoints with :hover,
// swatches, component template values, page and project attachments, and
// accented, emoji and right-to-left text.
QString writeTrustFixture(const QTemporaryDir &dir, const QString &name = QStringLiteral("Trust.zund"),
                          const QString &projectID = QStringLiteral("TRUST001"))
{
    ProjectState state;
    // The ID tells two open projects apart, so a second fixture in the same test needs another
    // one.
    state.projectID = projectID;
    QString markup = QStringLiteral("<div id=\"pc-nav\" class=\"global-area\">") +
                     section(QStringLiteral("zund-1"), QStringLiteral("<p id=\"brand\" class=\"box\">Café Zürich ☕</p>")) +
                     QStringLiteral("</div>");
    // Element ids derive from the page number, so a script can address an element on any page:
    // page 3 has title-3, text-3, zund-30 and zund-31. The highest section id is zund-51, clear of
    // zund-1 in the navigation and zund-99 in the footer.
    for (int page = 1; page <= 5; ++page) {
        markup += QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\">").arg(page);
        markup += section(QStringLiteral("zund-%1").arg(page * 10),
                          QStringLiteral("<h2 id=\"title-%1\" class=\"box other\">Seite %1 — naïve façade 🎉</h2>"
                                         "<p id=\"rtl-%1\" dir=\"rtl\">שלום עולם, مرحبا بالعالم %1</p>"
                                         "<p id=\"text-%1\" class=\"other\">Text \"quoted\" &amp; 'single' %1</p>"
                                         "<a class=\"btn btn-primary\" id=\"btn-%1\" href=\"#\">Go %1</a>")
                              .arg(page));
        markup += section(QStringLiteral("zund-%1").arg(page * 10 + 1),
                          QStringLiteral("<ul id=\"list-%1\" class=\"only-%1\"><li>Eins</li><li>Zwei ✓</li></ul>").arg(page));
        markup += QStringLiteral("</div>");
        pageObjPtr p = pageObj::create();
        p->setPageId(QString::number(page));
        p->setName(QStringLiteral("Seite %1").arg(page));
        if (page == 1)
            p->setPageAttachments({QVariantMap{{QStringLiteral("path"), QStringLiteral("files/menü.pdf")}}});
        state.pageData.append(p);
    }
    markup += QStringLiteral("<div id=\"pc-footer\" class=\"global-area\">") +
              section(QStringLiteral("zund-99"), QStringLiteral("<p id=\"foot\">© 2025 Zunds — أهلا</p>")) +
              QStringLiteral("</div>");
    state.zundData = markup;
    // The classes box and other appear on all five pages, while only-1 to only-5 are each used on
    // a single page. Deleting other therefore touches every page, and deleting only-1 touches page
    // 1 alone.
    state.customClassData = QStringLiteral(".box{padding:4px;color:var(--swatch-1);}.box:hover{color:red;}"
                                           ".other{margin:2px;}.only-1{gap:1px;}.only-2{gap:2px;}.only-2:hover{gap:3px;}");
    state.customClassDataTablet = QStringLiteral("@media (max-width: 991px){.box{padding:3px;}}");
    state.customClassDataMobile = QStringLiteral("@media (max-width: 767px){.box{padding:2px;}.other:hover{margin:0;}}");
    state.customClassDataMobileSmall = QStringLiteral("@media (max-width: 575px){.box{padding:1px;}}");
    state.swatchClassData = QStringLiteral(":root{--swatch-1:#336699;}");
    swatchObjectPtr swatch = swatchObject::create();
    swatch->setSwatchID(QStringLiteral("1"));
    swatch->setHexValue(QStringLiteral("#336699"));
    state.swatchThumb = {swatch};
    archive::Value templateValue = archive::Value::dictionary();
    templateValue.insert(QStringLiteral("uniqueID"), archive::Value::string(QStringLiteral("fesk-1")));
    templateValue.insert(QStringLiteral("value"), archive::Value::string(QStringLiteral("Grüße 👋")));
    state.customFeskTemplateDataArray = archive::Value::array({templateValue});
    archive::Value attachment = archive::Value::dictionary();
    attachment.insert(QStringLiteral("path"), archive::Value::string(QStringLiteral("files/agb.pdf")));
    state.projectAttachmentArray = archive::Value::array({attachment});
    return writeTestProject(dir.filePath(name), state);
}

// An unreadable file gives an empty array, and two failed reads would compare as equal. The first
// test therefore checks that its baseline is not empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so the window goes before the prompter it was given and
// before the temporary directory holding its project file.
class UndoTrust : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeTrustFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        // The prompter is in place before the project opens, so questions go to scripted answers
        // and not to a dialog that would block the test.
        window.document().setPrompter(&prompter);
        // Saved bytes are compared; a page's picture is taken from the
        // screen, never the same twice (the preview tests check it).
        PreviewController::of(window)->thumbnails()->setCapturesEnabled(false);
        window.resize(1500, 900);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(openAndWait(window, path));
        projectID = window.document().activeOpenProjectID();
        // The progress list is held still: every save logs the same session.
        const QDateTime fixed = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        window.document().editingSession(projectID) = EditingSession([fixed] { return fixed; });
        // Both pointers are borrowed from objects that belong to the window and its document. They
        // stay the same across page and tab switches; what changes is the history they show.
        undo = canvasActions(window.document()).undo;
        actions = CanvasActionWidgets::of(window);
    }

    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }
    // Counts the steps that can still be undone in the history now shown, so an undo lowers it by
    // one and a redo raises it by one.
    int steps() { return undo->undoManager()->undoCount(); }

    QByteArray save()
    {
        // Marking the project unsaved first makes the save independent of whether an edit is
        // pending, as with the baseline taken right after opening.
        window.document().setProjectStateUnsaved();
        // ASSERT macros need a function returning void, so a failed save is recorded here and the
        // bytes on disk are still returned.
        EXPECT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
        return bytesOf(path);
    }
    // Runs a canvas script that makes `expected` more steps and waits for them.
    void step(const QString &script, int expected = 1)
    {
        // The count is read before the script runs, because the step reaches the undo manager some
        // time after the script has returned.
        const int before = steps();
        // The trailing true makes the script end in a plain value, whatever the called page
        // function returns.
        js(script + QStringLiteral("; true"));
        ASSERT_TRUE(waitUntil([&] { return steps() >= before + expected; })) << script.toStdString();
    }
    void typeInto(const QString &id, const QString &text)
    {
        const int before = steps();
        // Double-clicking opens the text for editing, the collapsed range puts the caret at its
        // end, and the blur closes the edit so that it becomes a step at once. Both arguments are
        // pasted between double quotes unescaped, so they must not contain a double quote or a
        // backslash.
        js(QStringLiteral("var e = document.getElementById(%1); $(e).trigger('dblclick');"
                          "var r = document.createRange(); r.selectNodeContents(e); r.collapse(false);"
                          "var s = getSelection(); s.removeAllRanges(); s.addRange(r);"
                          "document.execCommand('insertText', false, %2); e.blur(); true")
               .arg(QLatin1Char('"') + id + QLatin1Char('"'), QLatin1Char('"') + text + QLatin1Char('"')));
        // One call must make exactly one step, however long the inserted text is.
        ASSERT_TRUE(waitUntil([&] { return steps() == before + 1; }));
        EXPECT_EQ(undo->undoManager()->undoActionName(), QStringLiteral("Typing"));
    }
    // Adds two steps, so the class must be in use by some element; without one there would be no
    // markup step to wait for.
    void deleteClass(const QString &name)
    {
        const int before = steps();
        window.document().findChild<ClassStore *>(QStringLiteral("classStore"))->deleteClassFromProject(name);
        // The class step, and the markup step of the elements that lost it.
        ASSERT_TRUE(waitUntil([&] { return steps() == before + 2; }));
    }
    // The user works in the canvas: the document window is key and the
    // canvas has the focus.
    void focusCanvas()
    {
        QApplication::setActiveWindow(&window);
        canvas().setFocus();
        ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    }
    void undoAll()
    {
        focusCanvas();
        // This empties the history of the page now shown and no other. Steps made on another page
        // need showPage first.
        while (undo->undoManager()->canUndo()) {
            const int before = steps();
            actions->undo();
            // Each undo finishes asynchronously, so the next one is sent after the count has
            // fallen. Sending them in a burst would leave it unclear which step had been applied.
            ASSERT_TRUE(waitUntil([&] { return steps() == before - 1; }));
        }
    }
    void redoAll()
    {
        focusCanvas();
        while (undo->undoManager()->canRedo()) {
            const int before = steps();
            actions->redo();
            // The count climbs back by one for each redo, mirroring undoAll.
            ASSERT_TRUE(waitUntil([&] { return steps() == before + 1; }));
        }
    }
    // Through the pages, as the navigator does: each page keeps its history.
    void showPage(const QString &pageID)
    {
        documentPageOperations(window.document()).setActiveProjPage(pageID);
        // The switch counts as done when the page's own script reports the new ID, since the
        // scripts that follow run against that state.
        ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("Zunds.activePageID")).toString() == pageID; }));
    }

    QTemporaryDir dir;
    QString path;
    QString projectID;
    ScriptedPrompter prompter;
    mainAppWindow window;
    CanvasUndo *undo = nullptr;
    CanvasActionWidgets *actions = nullptr;
};

} // namespace

TEST_F(UndoTrust, OneStepOfEachKindUndoesToTheFileAndRedoesToTheEdit)
{
    // The baseline is a save made by the application, not the bytes the fixture wrote, so
    // differences in how the two write a project do not matter.
    const QByteArray a = save();
    ASSERT_FALSE(a.isEmpty());

    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-1')); DTO()"));
    EXPECT_EQ(undo->undoManager()->undoActionName(), QStringLiteral("Delete Fesk"));
    typeInto(QStringLiteral("rtl-1"), QString::fromUtf8(" — noch mehr ✍"));
    // Page 1 is showing while this changes page 3. All pages live in the one canvas document, so
    // the step has to restore markup outside the visible page.
    step(QStringLiteral("$('#pc-3 #text-3').text('Changed on another page'); Zunds.changed(); AEOM('Move Zund')"));
    deleteClass(QStringLiteral("other"));
    // The brand text sits in the navigation, a global area, so this step covers markup that
    // belongs to no single page.
    step(QStringLiteral("Zunds.selection.select(document.getElementById('brand')); duplicateAction()"));
    EXPECT_FALSE(window.document().changesSaved());

    const QByteArray b = save();
    // Without a real difference between the two files, the comparisons below would pass even if
    // undo did nothing.
    ASSERT_NE(a, b);

    undoAll();
    // This save falls between undo and redo, so it also shows that saving leaves the redo steps in
    // place.
    const QByteArray c = save();
    EXPECT_EQ(c, a) << "undo to the start gives back the first file";
    redoAll();
    EXPECT_EQ(save(), b) << "redo to the end gives back the edited file";
}

TEST_F(UndoTrust, TwentyFiveStepsAcrossPagesAndTabs)
{
    const QByteArray a = save();
    // Page 1: markup, typing and class steps. The classes deleted here live
    // on one page only: a step that touches other pages ends with the visit.
    step(QStringLiteral("Zunds.selection.select(document.getElementById('list-1')); duplicateAction()"));
    typeInto(QStringLiteral("title-1"), QStringLiteral(" eins"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-1')); nudgeElementUp()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-1')); wrapInDiv()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('rtl-1')); toggleExcludeFromExport()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-1')); SOU()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-1')); setObjOpacity('40%')"));
    deleteClass(QStringLiteral("only-1"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('foot')); duplicateAction()"));
    // This deletes the section holding list-1 and its duplicate from the first step. Undoing has
    // to bring the section back before the earlier steps inside it can be undone.
    step(QStringLiteral("Zunds.selection.select(document.getElementById('zund-11')); DTO()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('brand')); alignElementHorizontally(1)"));
    // The ten step and typing calls and the class deletion give 10 + 2 = 12.
    ASSERT_EQ(steps(), 12);

    // Page 2, with a tab switch in the middle of its steps.
    showPage(QStringLiteral("2"));
    // Page 2 has not been edited yet, so its history starts empty although page 1 holds twelve
    // steps.
    EXPECT_EQ(steps(), 0);
    step(QStringLiteral("Zunds.selection.select(document.getElementById('title-2')); DTO()"));
    typeInto(QStringLiteral("text-2"), QStringLiteral(" zwei"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-2')); nudgeElementUp()"));
    deleteClass(QStringLiteral("only-2"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-2')); duplicateAction()"));

    ProjectFiles::of(window.document()).createNewZundsProject();
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() != projectID; }));
    EXPECT_FALSE(undo->undoManager()->canUndo()); // the other project's own history
    window.projectTabs().selectProjectWithID(projectID);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectID; }));
    // Four single steps and the class deletion's two make six, all still there after the visit to
    // the other project.
    ASSERT_EQ(steps(), 6);

    step(QStringLiteral("Zunds.selection.select(document.getElementById('rtl-2')); wrapInDiv()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('rtl-2')); setObjOpacity('70%')"));
    // The footer was already changed from page 1 by duplicating this element, so the two pages'
    // histories now overlap in shared markup.
    typeInto(QStringLiteral("foot"), QStringLiteral(" fin"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('zund-21')); duplicateAction()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-2')); SOD()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('btn-2')); alignElementHorizontally(2)"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-2')); toggleExcludeFromExport()"));
    // Page 2 has its six earlier steps and seven new ones, 13 in all; with page 1's twelve that
    // makes 25.
    ASSERT_EQ(steps() + 12, 25);
    const QByteArray b = save();

    // Page 2 was edited last, so it is undone first. The footer steps of both pages build on each
    // other, and reversing the pages would undo page 1's footer step on top of page 2's typing.
    undoAll();
    showPage(QStringLiteral("1"));
    ASSERT_EQ(steps(), 12);
    undoAll();
    EXPECT_EQ(save(), a);
    // Redo runs in the order of the original work: page 1, which is still showing, and then page
    // 2.
    redoAll();
    showPage(QStringLiteral("2"));
    redoAll();
    EXPECT_EQ(save(), b);
}

// A page deleted with Page > Delete takes its history along: a later page
// that gets the same id starts with none. The same page of another open
// project keeps its own.
TEST_F(UndoTrust, ADeletedPagesHistoryGoesWithItAndNoOtherProjectsHistory)
{
    // SetUp has already opened the first project. This second one has the same pages and page IDs,
    // so the project ID is all that separates the two page 3 histories.
    const QString otherPath = writeTrustFixture(dir, QStringLiteral("Other.zund"), QStringLiteral("TRUST002"));
    ASSERT_TRUE(openAndWait(window, otherPath));
    const QString otherID = window.document().activeOpenProjectID();
    ASSERT_NE(otherID, projectID);
    showPage(QStringLiteral("3"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-3')); nudgeElementUp()"));
    showPage(QStringLiteral("1"));

    window.projectTabs().selectProjectWithID(projectID);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectID; }));
    showPage(QStringLiteral("3"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('title-3')); DTO()"));
    step(QStringLiteral("Zunds.selection.select(document.getElementById('text-3')); duplicateAction()"));
    ASSERT_EQ(steps(), 2);
    // Answers yes to the question that the Delete command asks before it removes the page.
    prompter.questionAnswers = {true};
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Page"), QStringLiteral("Delete")));
    // With page 3 gone the canvas falls back to page 2, and waiting for that shows the deletion
    // has gone through.
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("Zunds.activePageID")).toString() == QLatin1String("2"); }));
    PageOperations &pages = documentPageOperations(window.document());
    ASSERT_EQ(pages.state()->pageData.size(), 4);

    // The request asks for ID 3 explicitly, so the new page takes over the ID of the one just
    // deleted. A history kept by ID alone would resurface here.
    pages.processCreateNewPage(programmaticPageRequest(QStringLiteral("Fresh"), QStringLiteral("3"),
                                                       pages.state()->frameworkVersion, QStringLiteral("html")));
    ASSERT_TRUE(waitUntil([&] { return pages.state()->pageData.size() == 5; }));
    showPage(QStringLiteral("3"));
    EXPECT_EQ(steps(), 0) << "the new page 3 has none of the deleted page's steps";

    window.projectTabs().selectProjectWithID(otherID);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == otherID; }));
    showPage(QStringLiteral("3"));
    EXPECT_EQ(steps(), 1) << "the other project's page 3 keeps its history";
}

TEST_F(UndoTrust, UndoWhileTypingKeepsTheTyping)
{
    // Unlike typeInto there is no blur, so the edit is still open and its text has not become a
    // step yet.
    js(QStringLiteral("var e = document.getElementById('text-1'); $(e).trigger('dblclick');"
                      "var r = document.createRange(); r.selectNodeContents(e); r.collapse(false);"
                      "var s = getSelection(); s.removeAllRanges(); s.addRange(r);"
                      "document.execCommand('insertText', false, ' typed'); true"));
    EXPECT_EQ(steps(), 0); // still within the typing pause
    focusCanvas();
    actions->undo();
    // The undo first has to turn the pending text into a step and then take it back. A redo
    // becoming available shows that the typing was recorded and not dropped.
    ASSERT_TRUE(waitUntil([&] { return undo->undoManager()->canRedo(); }));
    EXPECT_FALSE(js(QStringLiteral("$('#text-1').text()")).toString().contains(QStringLiteral("typed")));
    actions->redo();
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#text-1').text()")).toString().contains(QStringLiteral("typed")); }));
}
