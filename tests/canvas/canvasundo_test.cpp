// Undo and redo of canvas changes: the four kinds of step, what each puts
// back and marks, one history per page, preview mode, and payloads that make
// no step.
#include "canvas/undo/canvasundo.h"
#include "canvas/undo/undopayloads.h"
#include "classes/classsystemhooks.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QVariantList>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The separator constant as a QString, so the payloads built below are split at the same
// characters the parsers look for.
const QString kSep = QStringView(kUndoSeparator).toString();

// Builds the seven-part page payload: nav, page and footer before, the title, then the same three
// after. QStringList::value gives an empty string for a missing index, so passing {} for both
// sides still yields seven parts and a valid step with empty areas.
QString undoState(const QString &title, const QStringList &before, const QStringList &after)
{
    return QStringList{before.value(0), before.value(1), before.value(2), title, after.value(0), after.value(1),
                       after.value(2)}
        .join(kSep);
}

// Joins the class payload without padding, unlike undoState. Both lists must therefore hold four
// texts, giving 4 + 1 + 4 = 9 parts; a shorter list would shift the title to the wrong place.
QString classState(const QString &title, const QStringList &before, const QStringList &after)
{
    return (before + QStringList{title} + after).join(kSep);
}

// Records what the undo code asks of the class system, so tests can check the texts passed on and
// how often each recount or refresh was requested.
struct ClassCalls : ClassSystemHooks
{
    // One entry per generateClassDataArray call, in call order; last() is the most recent undo or
    // redo.
    QList<QStringList> generated;
    int recounts = 0;
    int tableRefreshes = 0;
    void generateClassDataArray(const QStringList &texts) override { generated << texts; }
    void calculateAllClassUsage() override { ++recounts; }
    void refreshClassManagerTable() override { ++tableRefreshes; }
};

// A document with one or two projects, the scripts it ran and what it marked.
class Undo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hooks = std::make_shared<ClassCalls>();
        // The hook is installed for the type, not for this fixture, so it outlives the test unless
        // TearDown takes it out again.
        NeighbourHook<ClassSystemHooks>::install(hooks);
        // Both projects get pages 1 and 2 with page 1 current, so a test can change project or
        // page without further set-up.
        for (const char *id : {"PROJ0001", "PROJ0002"}) {
            ProjectState &state = states[QLatin1String(id)];
            state.currentActivePage = QStringLiteral("1");
            for (const char *page : {"1", "2"}) {
                pageObjPtr p = pageObj::create();
                p->setPageId(QLatin1String(page));
                state.pageData.append(p);
            }
        }
        // The callbacks capture the fixture and read its fields when called. A test changes
        // project, text editing or preview simply by assigning active, textEditing or preview.
        CanvasUndo::Host host;
        host.activeProjectID = [this] { return active; };
        // operator[] creates a missing entry, so the pointer is not null even for a project
        // without a session yet.
        host.session = [this](const QString &id) { return &sessions[id]; };
        host.state = [this](const QString &id) { return &states[id]; };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.setProjectStateUnsaved = [this] { ++unsavedMarks; };
        host.refreshPageThumbIfPageActive = [this] { ++thumbRefreshes; };
        host.textEditModeActive = [this] { return textEditing; };
        host.previewModeActive = [this] { return preview; };
        // Only one title has a translation. That is enough to tell a title that passed through
        // localisation from one kept as posted, which the page and class tests check with the same
        // "Delete Fesk".
        host.localise = [](const QString &title) { return title == QLatin1String("Delete Fesk") ? QStringLiteral("Élément supprimé") : title; };
        undo = std::make_unique<CanvasUndo>(std::move(host));
    }
    // Passing null removes the recorder, so code run after this test does not report into its
    // counters.
    void TearDown() override { NeighbourHook<ClassSystemHooks>::install(nullptr); }

    // Asks again on every call because the answer depends on the current page, project and preview
    // mode. Do not keep the reference across a switch.
    UndoHistory &history() { return *undo->windowWillReturnUndoManager(); }
    // Mimics a page change. Storing comes first, while the history and layer tree state still
    // belong to the page being left; setting the new page replaces both. The project's
    // currentActivePage is not touched here.
    void switchPage(const QString &pageID)
    {
        undo->storeUndoManager();
        undo->setNewUndoManager(pageID);
    }

    std::shared_ptr<ClassCalls> hooks;
    QString active = QStringLiteral("PROJ0001");
    QHash<QString, SessionContainers> sessions;
    QHash<QString, ProjectState> states;
    QStringList scripts;
    int unsavedMarks = 0;
    int thumbRefreshes = 0;
    bool textEditing = false;
    bool preview = false;
    // Declared last, so it is destroyed first, while the fields its host callbacks refer to still
    // exist.
    std::unique_ptr<CanvasUndo> undo;
};

} // namespace

TEST_F(Undo, PageMarkupStepRestoresTheAreasAndTheContainersBothWays)
{
    ProjectState &state = states[active];
    // The template array and the attachments must be filled before createUndoState, which captures
    // them along with the markup.
    state.customFeskTemplateDataArray = archive::Value::array({archive::Value::string(QStringLiteral("template"))});
    state.pageData.first()->setPageAttachments({QStringLiteral("page.pdf")});
    // Holds characters that need care inside a script: both kinds of quote, a backslash, a closing
    // script tag, the U+2028 line separator and a non-ASCII sign.
    const QString quoted = QStringLiteral("<p class=\"x\">it's \\ </script> \u2028 ✓</p>");
    ASSERT_TRUE(undo->createUndoState(undoState(QStringLiteral("Delete Fesk"),
                                                {QStringLiteral("nav0"), quoted, QStringLiteral("foot0")},
                                                {QStringLiteral("nav1"), QStringLiteral("page1"), QStringLiteral("foot1")})));
    EXPECT_EQ(history().undoCount(), 1);
    EXPECT_EQ(history().undoActionName(), QStringLiteral("Élément supprimé"));
    EXPECT_TRUE(scripts.isEmpty()); // the canvas already shows the change
    EXPECT_EQ(unsavedMarks, 0);     // registering does not mark

    // The containers change afterwards; undo and redo both bring back the
    // values captured when the snapshot arrived.
    state.customFeskTemplateDataArray = archive::Value::array();
    state.pageData.first()->setPageAttachments({});

    ASSERT_TRUE(undo->undo());
    // The page area goes first although the payload lists nav first, and the refresh calls follow
    // once all three areas are back. The page text is expected through jsLiteral, so this checks
    // that the literal is used, not how it escapes.
    const QStringList expected = {
        QStringLiteral("setUndoPageArea(%1,%2);").arg(jsLiteral(QStringLiteral("1")), jsLiteral(quoted)),
        QStringLiteral("setUndoArea('pc-nav',\"nav0\");"),
        QStringLiteral("setUndoArea('pc-footer',\"foot0\");"),
        QStringLiteral("resetMatches();"),
        QStringLiteral("populateLayerTree(true);"),
        QStringLiteral("setDocStateAfterUndo();"),
        QStringLiteral("checkCustomFesksAfterUndo();")};
    // Comparing the whole list makes an extra, missing or reordered script fail.
    EXPECT_EQ(scripts, expected);
    EXPECT_EQ(unsavedMarks, 1);
    EXPECT_EQ(state.customFeskTemplateDataArray.size(), 1);
    EXPECT_EQ(state.pageData.first()->pageAttachments(), QVariantList{QStringLiteral("page.pdf")});
    EXPECT_EQ(history().redoActionName(), QStringLiteral("Élément supprimé"));

    scripts.clear();
    // Emptied again so that the size of 1 checked after redo can only come from the captured
    // value, not from the undo before it.
    state.customFeskTemplateDataArray = archive::Value::array();
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(scripts.at(0), QStringLiteral("setUndoPageArea(\"1\",\"page1\");"));
    EXPECT_EQ(scripts.at(1), QStringLiteral("setUndoArea('pc-nav',\"nav1\");"));
    EXPECT_EQ(state.customFeskTemplateDataArray.size(), 1);
    EXPECT_EQ(unsavedMarks, 2);

    // A step that was redone can be undone again with the same scripts. With only one step
    // registered, the next undo finds nothing and returns false.
    scripts.clear();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(scripts.at(0), expected.at(0));
    EXPECT_FALSE(undo->undo()); // nothing left
}

// Contrasts the marking rules: a whole-document step marks the project unsaved on registering and
// again on undo, while a class step marks on neither, nor on redo.
TEST_F(Undo, WholeDocumentAndClassStepsMarkAsTheirKindSays)
{
    QVariantMap global{{QStringLiteral("action"), QStringLiteral("Move Zund")},
                       {QStringLiteral("before"), QStringLiteral("<div id=\"pc-1\">a</div>")},
                       {QStringLiteral("after"), QStringLiteral("<div id=\"pc-1\"></div>")},
                       {QStringLiteral("scroll"), 120.5}};
    // The body is a map instead of joined text, and its scroll value is a number that ends up in a
    // script call.
    ASSERT_TRUE(undo->createGlobalUndoState(global));
    EXPECT_EQ(unsavedMarks, 1); // marked when registered
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(unsavedMarks, 2);
    EXPECT_EQ(scripts.first(), QStringLiteral("setUndoArea('doc-root',\"<div id=\\\"pc-1\\\">a</div>\");"));
    // The scroll position is restored last, after the markup is in place, and keeps its fraction.
    EXPECT_EQ(scripts.last(), QStringLiteral("setUndoScroll(120.5);"));

    // The third text is deliberately empty: it must still count as a part, or the nine-part check
    // would fail.
    const QStringList before = {QStringLiteral(".a{color:red;}"), QStringLiteral("@media (max-width: 991px){}"),
                                QString(), QStringLiteral("x")};
    const QStringList after = {QStringLiteral(".a{color:blue;}"), before[1], before[2], before[3]};
    // Cleared here so that the zero checked at the end covers registering, undo and redo of the
    // class step together.
    unsavedMarks = 0;
    scripts.clear();
    ASSERT_TRUE(undo->createUndoClassState(classState(QStringLiteral("Delete Fesk"), before, after)));
    // The class title stays as posted; neither registering nor applying marks.
    EXPECT_EQ(history().undoActionName(), QStringLiteral("Delete Fesk"));
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(scripts.first(), QStringLiteral("setClassZoneCSS('custom-classes',\".a{color:red;}\");"));
    // Index 4 means four scripts run before this one, as many as there are class texts on each
    // side.
    EXPECT_EQ(scripts.at(4), QStringLiteral("setDocStateAfterUndo();"));
    // The null third text compares equal to the empty one read back from the payload, since
    // QString equality does not tell them apart.
    EXPECT_EQ(hooks->generated.last(), before);
    // A count of one after registering and undoing shows that registering alone does not refresh
    // the table.
    EXPECT_EQ(hooks->tableRefreshes, 1);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(hooks->generated.last(), after);
    EXPECT_EQ(unsavedMarks, 0);
}

TEST_F(Undo, MalformedPayloadsMakeNoStep)
{
    // Each value is offered to all three creators, so the joined text also serves as a non-map
    // body for the whole-document one.
    const QVariant cases[] = {
        QStringList{QStringLiteral("a"), QStringLiteral("b")}.join(kSep),           // too few parts
        QVariant(42),                                                             // not a text
        QVariant(),                                                               // nothing
    };
    for (const QVariant &body : cases) {
        EXPECT_FALSE(undo->createUndoState(body));
        EXPECT_FALSE(undo->createUndoClassState(body));
        EXPECT_FALSE(undo->createGlobalUndoState(body));
    }
    // Eight parts are one short of the nine a class step needs, while the page step below accepts
    // the same text because it needs only seven.
    EXPECT_FALSE(undo->createUndoClassState(QStringList(8, QStringLiteral("x")).join(kSep)));
    // Everything but the scroll is valid, so a refusal can only be due to the scroll value.
    auto global = [](const QVariant &scroll) {
        return QVariantMap{{QStringLiteral("action"), QStringLiteral("t")},
                           {QStringLiteral("before"), QStringLiteral("b")},
                           {QStringLiteral("after"), QStringLiteral("a")},
                           {QStringLiteral("scroll"), scroll}};
    };
    // The scroll is written into setUndoScroll(...) as bare script, so a text, a missing value and
    // an infinity must all be refused.
    EXPECT_FALSE(undo->createGlobalUndoState(global(QStringLiteral("0);alert(1)"))));
    EXPECT_FALSE(undo->createGlobalUndoState(global(QVariant())));
    EXPECT_FALSE(undo->createGlobalUndoState(global(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(history().undoCount(), 0);
    EXPECT_EQ(unsavedMarks, 0);
    // Further parts are ignored: eight is not too many.
    EXPECT_TRUE(undo->createUndoState((QStringList(8, QStringLiteral("x"))).join(kSep)));
}

// The history the project loads (or is reset) with keeps thirty steps; a
// page visited later for the first time starts one without a limit, and a
// reset brings the limited one back.
TEST_F(Undo, OnlyTheHistoryMadeAtLoadOrResetKeepsThirtySteps)
{
    // Registers 31 steps, one more than the limit, numbered so that a dropped step can be
    // recognised by its title.
    const auto fill = [this] {
        for (int i = 1; i <= 31; ++i)
            undo->createUndoState(undoState(QStringLiteral("Step %1").arg(i), {}, {}));
    };
    undo->resetUndo(active);
    fill();
    EXPECT_EQ(history().undoCount(), 30);
    int undone = 0;
    while (history().canUndo()) {
        undo->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 30);
    // The last step undone is the oldest one kept. With 31 registered and 30 kept, "Step 1" was
    // dropped and "Step 2" is next to redo.
    EXPECT_EQ(history().redoActionName(), QStringLiteral("Step 2"));

    switchPage(QStringLiteral("2"));
    fill();
    EXPECT_EQ(history().undoCount(), 31);
    // Back on page 1 its own thirty-step history returns.
    switchPage(QStringLiteral("1"));
    EXPECT_EQ(history().levelsOfUndo(), 30);

    undo->resetUndo(active);
    switchPage(QStringLiteral("2"));
    fill();
    // Page 2 already held 31 steps before the reset. Finding 31 again, not 62, shows that a reset
    // clears the histories of the project's other pages too.
    EXPECT_EQ(history().undoCount(), 31);
    switchPage(QStringLiteral("1"));
    fill();
    EXPECT_EQ(history().undoCount(), 30);
}

// Each page keeps its own history and expanded layers between visits, but a whole-document step is
// dropped when its page is left.
TEST_F(Undo, EachPageHasItsHistoryAndWholeDocumentStepsEndWithTheVisit)
{
    // Indexing creates the session entry. The test stays on this one project, because a later
    // insertion into the hash could invalidate the reference.
    SessionContainers &session = sessions[active];
    session.layerTreeExpandedItems = archive::Value::array({archive::Value::string(QStringLiteral("layer-7"))});
    undo->createUndoState(undoState(QStringLiteral("Typing"), {}, {}));
    // Placed between two page steps, so that its removal must leave both neighbours in their
    // order. It also shows that an integer scroll is accepted.
    undo->createGlobalUndoState(QVariantMap{{QStringLiteral("action"), QStringLiteral("Move Zund")},
                                            {QStringLiteral("before"), QStringLiteral("b")},
                                            {QStringLiteral("after"), QStringLiteral("a")},
                                            {QStringLiteral("scroll"), 0}});
    undo->createUndoState(undoState(QStringLiteral("Duplicate"), {}, {}));
    ASSERT_EQ(history().undoCount(), 3);

    switchPage(QStringLiteral("2"));
    EXPECT_EQ(history().undoCount(), 0); // a first visit starts empty
    EXPECT_EQ(session.layerTreeExpandedItems.size(), 0);
    undo->createUndoState(undoState(QStringLiteral("On page two"), {}, {}));

    switchPage(QStringLiteral("1"));
    // Three steps went in and two come back: the whole-document step is gone, and index 0 is still
    // the oldest.
    ASSERT_EQ(history().undoCount(), 2);
    EXPECT_EQ(history().undoSteps().at(0).title, QStringLiteral("Typing"));
    EXPECT_EQ(history().undoSteps().at(1).title, QStringLiteral("Duplicate"));
    ASSERT_EQ(session.layerTreeExpandedItems.size(), 1);
    EXPECT_EQ(session.layerTreeExpandedItems.at(0).toString(), QStringLiteral("layer-7"));

    switchPage(QStringLiteral("2"));
    EXPECT_EQ(history().undoActionName(), QStringLiteral("On page two"));
    // A deleted page's history goes; visiting a page of that id starts afresh.
    undo->removePageHistory(QStringLiteral("1"));
    switchPage(QStringLiteral("1"));
    // Page 1 had two steps stored when its history was removed, so zero here proves they were
    // dropped while page 2 was open.
    EXPECT_EQ(history().undoCount(), 0);
}

// Histories are found by the active project's id, so changing active is enough, without the store
// and set calls a page change needs. Preview mode only hides the history: the step is there again
// when preview ends.
TEST_F(Undo, HistoriesTravelWithTheirProjectAndPreviewModeHasNone)
{
    undo->createUndoState(undoState(QStringLiteral("First project"), {}, {}));
    active = QStringLiteral("PROJ0002");
    EXPECT_EQ(history().undoCount(), 0);
    undo->createUndoState(undoState(QStringLiteral("Second project"), {}, {}));
    active = QStringLiteral("PROJ0001");
    EXPECT_EQ(history().undoActionName(), QStringLiteral("First project"));

    preview = true;
    EXPECT_FALSE(history().canUndo());
    // With preview on, undo returns false and leaves the step in place.
    EXPECT_FALSE(undo->undo());
    preview = false;
    EXPECT_TRUE(history().canUndo());

    undo->resetUndo(active);
    EXPECT_FALSE(history().canUndo());
}

// Registering a step refreshes the page thumbnail unless text is being edited, and recounts class
// usage when the step's title calls for it.
TEST_F(Undo, ThumbnailsAndClassRecountsFollowTheStep)
{
    undo->createUndoState(undoState(QStringLiteral("Typing"), {}, {}));
    EXPECT_EQ(thumbRefreshes, 1);
    EXPECT_EQ(hooks->recounts, 0);
    textEditing = true;
    undo->createUndoState(undoState(QStringLiteral("Add Class (box)"), {}, {}));
    EXPECT_EQ(thumbRefreshes, 1); // no thumbnail while text is edited
    EXPECT_EQ(hooks->recounts, 1);
    EXPECT_TRUE(undo->previewNeedsRegeneration());
    // "Remove Class (x)" and "Add Class (box)" carry a class name, so those titles must match by
    // their beginning.
    for (const char *title : {"Add Zund", "Delete Zund", "Place Fesk", "Delete Fesk", "Resize Text", "Image Resize",
                              "Resize Button", "Duplicate", "Paste Classes", "Remove Class (x)"})
        EXPECT_TRUE(titleNeedsClassRecount(QLatin1String(title))) << title;
    // "Duplicate" needs a recount but this longer title does not, so matching by beginning would
    // be too wide there.
    EXPECT_FALSE(titleNeedsClassRecount(QStringLiteral("Duplicate Page")));
}

TEST_F(Undo, CodePageStepsShowTheOldCodeOnUndo)
{
    const pageObjPtr page = states[active].pageData.first();
    undo->createCodePageUndoState({{QStringLiteral("old"), QStringLiteral("<p>old</p>")},
                                   {QStringLiteral("new"), QStringLiteral("<p>new</p>")}});
    // Registering writes the new code into the page itself; the caller does not set it.
    EXPECT_EQ(page->pageCode(), QStringLiteral("<p>new</p>"));
    // The body carries no title, so the step gets this fixed one.
    EXPECT_EQ(history().undoActionName(), QStringLiteral("Edit Page"));
    EXPECT_EQ(unsavedMarks, 1);
    undo->undo();
    EXPECT_EQ(page->pageCode(), QStringLiteral("<p>old</p>"));
    undo->redo();
    EXPECT_EQ(page->pageCode(), QStringLiteral("<p>new</p>"));
}

// Page-markup undo steps sent as changes: read back into the seven-part text
// the page used to send whole, refused when they do not follow on.
namespace {

// One area as a change: how many characters to keep from the start and from the end of its base,
// and the text between them. With base "page", the change (4, 0, "!") gives "page!".
QVariantList deltaChange(int prefix, int suffix, const QString &middle)
{
    return {prefix, suffix, middle};
}

// Builds a step from its number, the number of the step it builds on (0 for none) and six changes.
// The first three turn the last known areas into the areas before this step; the other three turn
// those into the areas after it.
QVariantMap deltaBody(int seq, int ref, const QList<QVariantList> &changes,
                      const QString &title = QStringLiteral("Edit"))
{
    QVariantList parts;
    // Each change is wrapped in a QVariant because appending a list to a QVariantList would add
    // its three values separately.
    for (const QVariantList &c : changes)
        parts.append(QVariant(c));
    return {{"seq", seq}, {"ref", ref}, {"title", title}, {"parts", parts}};
}

QString deltaJoined(const QStringList &parts)
{
    return parts.join(QString::fromUtf16(kUndoSeparator));
}

} // namespace

TEST(UndoStateDelta, StepsBuildOnTheLastOneRead)
{
    // The reader remembers the last step's number and resulting areas, so one reader must see the
    // steps in order.
    UndoStateDeltaReader reader;
    // The first step of a page document: every area whole.
    auto first = reader.expand(
        deltaBody(1, 0,
                  {deltaChange(0, 0, "<nav/>"), deltaChange(0, 0, "<p>a</p><p>b</p>"), deltaChange(0, 0, ""),
                   deltaChange(6, 0, ""), deltaChange(0, 8, "<p>A</p>"), deltaChange(0, 0, "<f/>")},
                  "Zund Padding"));
    ASSERT_TRUE(first);
    // The page's after change (0, 8, "<p>A</p>") keeps the last eight characters, "<p>b</p>", of
    // the page before, giving "<p>A</p><p>b</p>".
    EXPECT_EQ(*first, deltaJoined({"<nav/>", "<p>a</p><p>b</p>", "", "Zund Padding", "<nav/>",
                                   "<p>A</p><p>b</p>", "<f/>"}));
    ASSERT_EQ(parseUndoState(*first)->after.value(1), "<p>A</p><p>b</p>");

    // The next builds on the areas after the first; a surrogate pair and
    // the separator's characters come through as they are.
    auto second = reader.expand(
        deltaBody(2, 1,
                  {deltaChange(6, 0, ""), deltaChange(16, 0, ""), deltaChange(4, 0, ""),
                   deltaChange(6, 0, ""), deltaChange(8, 4, "<p>\U0001F600/*"), deltaChange(0, 4, "")}));
    ASSERT_TRUE(second);
    // The page change keeps 8 characters at the start, "<p>A</p>", and 4 at the end, "</p>". The
    // footer keeps its 4 through the end count instead, with the same result.
    EXPECT_EQ(*second, deltaJoined({"<nav/>", "<p>A</p><p>b</p>", "<f/>", "Edit", "<nav/>",
                                    QString::fromUtf8("<p>A</p><p>\U0001F600/*</p>"), "<f/>"}));
}

TEST(UndoStateDelta, RefusesWhatDoesNotFollowOn)
{
    UndoStateDeltaReader reader;
    // Leaves the reader at step 1 with "n", "page!" and "f". The first three changes keep nothing
    // of their base, so the list can be reused in the cases below whatever the reader holds.
    const QList<QVariantList> whole = {deltaChange(0, 0, "n"), deltaChange(0, 0, "page"),
                                       deltaChange(0, 0, "f"), deltaChange(1, 0, ""),
                                       deltaChange(4, 0, "!"), deltaChange(1, 0, "")};
    ASSERT_TRUE(reader.expand(deltaBody(1, 0, whole)));
    struct Case
    {
        const char *name;
        QVariantMap body;
    };
    QVariantMap noTitle = deltaBody(2, 1, whole);
    noTitle.remove("title");
    QList<QVariantList> five = whole;
    five.removeLast();
    // Each body is meant to break one rule only. In the second, the nav change keeps 1 + 1
    // characters of "n", which has one.
    const Case cases[] = {
        {"a step the reader never saw", deltaBody(3, 2, whole)},
        {"more kept than the base holds",
         deltaBody(2, 1,
                   {deltaChange(1, 1, ""), deltaChange(5, 0, ""), deltaChange(1, 0, ""),
                    deltaChange(1, 0, ""), deltaChange(5, 0, ""), deltaChange(1, 0, "")})},
        {"negative count", deltaBody(2, 1, QList<QVariantList>{deltaChange(-1, 0, "")} + whole.mid(1))},
        {"five changes", deltaBody(2, 1, five)},
        {"no title", noTitle},
        {"sequence zero", deltaBody(0, 0, whole)},
        {"middle not a text", deltaBody(2, 1, QList<QVariantList>{QVariantList{1, 0, 5}} + whole.mid(1))},
    };
    // All cases share one reader, so a refused body that altered its state would show in the step
    // read after the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(reader.expand(c.body, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Nothing refused changed what the next step builds on.
    auto next =
        reader.expand(deltaBody(2, 1,
                                {deltaChange(1, 0, ""), deltaChange(5, 0, ""), deltaChange(1, 0, ""),
                                 deltaChange(1, 0, ""), deltaChange(5, 0, "?"), deltaChange(1, 0, "")}));
    ASSERT_TRUE(next);
    // The counts of 5 fit only if the reader still holds "page!" from step 1; adding "?" then
    // gives "page!?".
    EXPECT_EQ(*next, deltaJoined({"n", "page!", "f", "Edit", "n", "page!?", "f"}));
    // A new page document starts over from nothing.
    EXPECT_TRUE(reader.expand(deltaBody(1, 0, whole)));
}
