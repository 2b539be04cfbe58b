/*
 * Posts script messages to a dispatcher as a web page would and checks which operations they
 * reach, with what argument and on behalf of which project. A fixture supplies an active canvas, a
 * second project's canvas and an API view, and records calls by operation name. The sending view
 * matters as much as the message: it decides which names are accepted and which project an
 * operation acts for. Some rows also keep state that changes how later messages are handled, so
 * several tests depend on the order of their posts.
 */
#include "canvas/canvasmessagenames.h"
#include "canvas/scriptmessagedispatcher.h"
#include "support/recordingscriptview.h"

#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::RecordingScriptView;

namespace {

// One recorded call. Notifications are stored in the same form, with the object as the argument
// and an empty target.
struct Call
{
    QString operation;
    QVariant argument;
    MessageTarget target;
};

// A dispatcher whose every operation named in the cases records its call.
class DispatcherFixture : public ::testing::Test
{
protected:
    DispatcherFixture()
    {
        // The provider is a function, so the dispatcher asks for the active canvas when it needs
        // it. The fixture's members all exist by the time this constructor body runs, so their
        // addresses are valid.
        dispatcher.setActiveCanvasProvider([this] { return &active; });
        dispatcher.setAPIView(&api);
        dispatcher.setNotificationPoster([this](const QString &name, const QVariant &object) {
            notifications.append({name, object, {}});
        });
    }

    // Installs a recorder for each named operation. Calls to an operation that was not named leave
    // no trace in the list, so a test that expects silence must still record the operations it
    // wants to see stay silent.
    void record(const QStringList &operations)
    {
        // The name is captured by value because the handler outlives the loop variable.
        for (const QString &operation : operations)
            dispatcher.setOperation(operation,
                                    [this, operation](const QVariant &argument, const MessageTarget &t) {
                                        calls.append({operation, argument, t});
                                    });
    }

    // The view becomes the message's sender, from which the dispatcher works out the target and
    // whether it is active.
    void post(ScriptView &view, const QString &name, const QVariant &body)
    {
        dispatcher.dispatch(ScriptMessage{name, body, &view});
    }

    // Gives the names in call order, so comparing with a list checks the sequence as well as the
    // set.
    QStringList operationsCalled() const
    {
        QStringList names;
        for (const Call &call : calls)
            names.append(call.operation);
        return names;
    }

    ScriptMessageDispatcher dispatcher;
    // The API view shares the active canvas's project ID, while the other view has its own and so
    // plays the inactive project.
    RecordingScriptView active{QStringLiteral("AAAA0001")};
    RecordingScriptView other{QStringLiteral("BBBB0002")};
    RecordingScriptView api{QStringLiteral("AAAA0001")};
    QList<Call> calls;
    QList<Call> notifications;
};

} // namespace

TEST(ScriptMessageTable, EveryRegisteredNameHasExactlyOneFate)
{
    ScriptMessageDispatcher dispatcher;
    const QStringList &canvas = canvasMessageNames();
    const QStringList &api = apiMessageNames();
    EXPECT_EQ(canvas.size(), 133);
    EXPECT_EQ(api.size(), 20);
    // A set of the same size as the list proves that no name is registered twice.
    EXPECT_EQ(QSet<QString>(canvas.cbegin(), canvas.cend()).size(), 133);

    for (const QString &name : canvas) {
        const bool withoutRow = ScriptMessageDispatcher::namesWithoutRow().contains(name);
        // The two flags must differ: a name either has a row or is listed as having none. Having
        // both, or neither, fails.
        EXPECT_NE(dispatcher.hasRow(name), withoutRow) << name.toStdString();
    }
    for (const QString &name : api)
        EXPECT_TRUE(dispatcher.hasRow(name)) << name.toStdString();
    // No row for a name nobody can post.
    for (const QString &name : dispatcher.rowNames())
        EXPECT_TRUE(canvas.contains(name) || api.contains(name)) << name.toStdString();
}

// One body posted from the active canvas, with the single operation it should reach and the
// converted argument.
struct RowCase
{
    const char *message;
    QVariant body;
    const char *operation; // nullptr: no operation may be called
    QVariant argument;
};

TEST_F(DispatcherFixture, RowsConvertTheBodyForTheirOwner)
{
    // Unusable bodies are treated differently by row: broken JSON for "page" still calls its owner
    // with an invalid argument, while a number for "document" or "unusedClasses" calls nothing.
    // Text "7" and the double 3.0 both arrive as whole numbers. An empty "unusedSwatches" turns
    // into an alert text, whereas "1,2" becomes a list. The writerMode case drops the
    // obj-being-drag-resized class but keeps the space before it, then escapes quotes, apostrophe
    // and newline for a script. "captureScreen" with two parts is ignored.
    const QList<RowCase> cases = {
        {"objectData", QStringLiteral("{\"type\":\"Text\"}"), "setSidebarData",
         QStringLiteral("{\"type\":\"Text\"}")},
        {"document", QStringLiteral("changed"), "docHandler", QStringLiteral("changed")},
        {"document", 12, nullptr, {}},
        {"saveProject", QStringLiteral("a/**SAVEDATA**/b"), "saveDataToZundFile",
         QStringLiteral("a/**SAVEDATA**/b")},
        {"unusedClasses", QStringLiteral("one/**,**/two"), "handleUnusedClasses", QStringList{"one", "two"}},
        {"unusedClasses", 5, nullptr, {}},
        {"package", QStringLiteral("a.png**asset-seperator**b.png"), "processGenerateProjectPackage",
         QStringList{"a.png", "b.png"}},
        {"updateCustomFesk", QStringLiteral("x/*,*/y"), "checkFesksForUpdates", QStringList{"x", "y"}},
        {"page", QStringLiteral("{\"action\":\"add\"}"), "pageActions", QVariantMap{{"action", "add"}}},
        {"page", QStringLiteral("{not json"), "pageActions", QVariant()},
        {"setGlobalLayer", true, "setLayerGlobalValue", true},
        {"setGlobalLayer", QStringLiteral("maybe"), nullptr, {}},
        {"generateCMSContentBlocks", 3.0, "generateCMSContentBlocks", qlonglong(3)},
        {"matchCount", QStringLiteral("7"), "findWindowProcessResults", qlonglong(7)},
        {"duplicate", QStringLiteral("ignored"), "duplicateZundObject", QVariant()},
        {"iconManager", QStringLiteral("new"), "toggleIconManager", QVariant()},
        {"iconManager", QStringLiteral("other"), "iconFontManagerHandler", QVariant()},
        {"processTimer", QStringLiteral("start"), "startProcessTimer", QVariant()},
        {"processTimer", QStringLiteral("stop"), "endProcessTimer", QVariant()},
        {"unusedSwatches", QStringLiteral(""), "alertHandler",
         QStringLiteral("All Global Swatches are currently in use.")},
        {"unusedSwatches", QStringLiteral("1,2"), "processRemoveAllUnUsedGlobalColours",
         QStringList{"1", "2"}},
        {"shortcutWindow", QStringLiteral("open"), "showKeyboardShortcutsWindow", QVariant()},
        {"captureScreen", QStringLiteral("a/**SCREENSHOT**/b"), nullptr, {}},
        {"writerMode", QStringLiteral("<p class=\"a obj-being-drag-resized\">It's\n</p>/*SEPERATE*/p"),
         "writerViewSetContent", QStringList{"<p class=\\\"a \\\">It\\'s\\n</p>", "p"}},
        {"writerMode", QStringLiteral("<p>x</p>"), nullptr, {}},
        {"prompt", QStringLiteral("{\"source\":\"page\",\"x\":1}"), "processGenerateContentWithAI",
         QVariantMap{{"source", "page"}, {"x", 1.0}}},
        {"prompt", QStringLiteral("{\"source\":\"site\"}"), nullptr, {}},
        {"dropMode", QStringLiteral("x"), nullptr, {}},
        {"class", QStringLiteral("x"), nullptr, {}},
        {"debug", QStringLiteral("x"), nullptr, {}}, // only the API page may post it
    };
    // Operations from the whole table are recorded before the first post, so a message that
    // reaches another row's owner is caught as well.
    QStringList all;
    for (const RowCase &c : cases)
        if (c.operation)
            all.append(QString::fromLatin1(c.operation));
    record(all);

    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.message);
        // Calls pile up in the fixture, so the list is emptied to keep one case from being judged
        // by the calls of the one before.
        calls.clear();
        post(active, QString::fromLatin1(c.message), c.body);
        if (!c.operation) {
            EXPECT_TRUE(calls.isEmpty()) << operationsCalled().join(',').toStdString();
            // No call was made, so there is no calls[0] for the checks below to read.
            continue;
        }
        // This has to be an ASSERT: it ends the test when the list is empty, before calls[0] is
        // used.
        ASSERT_EQ(calls.size(), 1) << operationsCalled().join(',').toStdString();
        EXPECT_EQ(calls[0].operation, QString::fromLatin1(c.operation));
        EXPECT_EQ(calls[0].argument, c.argument) << calls[0].argument.toString().toStdString();
        EXPECT_TRUE(calls[0].target.active);
        EXPECT_EQ(calls[0].target.projectID, QStringLiteral("AAAA0001"));
    }
}

TEST_F(DispatcherFixture, ScreenshotPartsArriveInOrder)
{
    record({"setUpScreenShot"});
    QStringList parts;
    // Seven parts make a complete message, one for each key checked at the end of this test.
    for (int i = 0; i < 7; ++i)
        parts.append(QStringLiteral("part%1").arg(i));
    post(active, QStringLiteral("captureScreen"), parts.join(QStringLiteral("/**SCREENSHOT**/")));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].argument.toStringList(), parts);
    // The parts carry no names of their own. Their position is matched to these keys, so the order
    // of the keys must stay in step with the order in which the page joins the parts.
    EXPECT_EQ(captureScreenPartKeys(), (QStringList{"nav", "page", "footer", "backgrounds", "swatches-vars",
                                                    "swatch-classes", "fesk-classes"}));
}

TEST_F(DispatcherFixture, ApiRowsMapKeywordsAndLogTheCall)
{
    // feskDebugHandler is recorded too because the API rows here report to it after doing their
    // own work, which is why it comes last in the lists below.
    record({"processSettingViewMode", "processResetFeskValues", "feskDebugHandler", "openExtensionManager",
            "extensionManagerCheckForUpdates", "handleZundsActionURL"});
    post(api, QStringLiteral("breakpoint"), QStringLiteral("LG"));
    ASSERT_EQ(operationsCalled(), (QStringList{"processSettingViewMode", "feskDebugHandler"}));
    // The keyword is turned into a number for the owner, here "LG" into 1, while the log line
    // keeps the text as it was posted.
    EXPECT_EQ(calls[0].argument, 1);
    EXPECT_EQ(calls[1].argument.toString(), QStringLiteral("[API CALL] name : breakpoint  -  data : LG"));

    calls.clear();
    post(api, QStringLiteral("breakpoint"), QStringLiteral("xl"));
    // "xl" is no keyword of this row, so the view mode is left alone, but the call is still
    // logged.
    EXPECT_EQ(operationsCalled(), QStringList{"feskDebugHandler"});

    calls.clear();
    post(api, QStringLiteral("reset"), QStringLiteral("Templates"));
    ASSERT_EQ(operationsCalled(), (QStringList{"processResetFeskValues", "feskDebugHandler"}));
    EXPECT_EQ(calls[0].argument, 4);

    calls.clear();
    post(api, QStringLiteral("extensionManager"), QStringLiteral("UPDATE"));
    // One message can run two operations: the manager is opened first and then told to check for
    // updates.
    EXPECT_EQ(operationsCalled(),
              (QStringList{"openExtensionManager", "extensionManagerCheckForUpdates", "feskDebugHandler"}));

    calls.clear();
    // The prefix is configurable. Setting it here makes the test independent of the default.
    dispatcher.setMagicLinkPrefix(QStringLiteral("https://example.test/magic/?r="));
    post(api, QStringLiteral("magic"), QStringLiteral("https://example.test/magic/?r=add/class&data=abc"));
    ASSERT_EQ(operationsCalled(), (QStringList{"handleZundsActionURL", "feskDebugHandler"}));
    // With the prefix removed, "add/class&data=abc" is left. The ampersand before "data" becomes
    // the question mark of a proper query and the zundsapp scheme is put in front.
    EXPECT_EQ(calls[0].argument.toUrl(), QUrl(QStringLiteral("zundsapp://add/class?data=abc")));

    calls.clear();
    // A link that does not begin with the prefix is logged and opens nothing.
    post(api, QStringLiteral("magic"), QStringLiteral("https://elsewhere.test/?r=x"));
    EXPECT_EQ(operationsCalled(), QStringList{"feskDebugHandler"});

    // Canvas-only names from the API view are not its to post.
    calls.clear();
    // Without a recorder the empty list would prove nothing. feskDebugHandler is still recorded
    // from above, so the list also shows that a refused name is not even logged.
    record({"setSidebarData"});
    post(api, QStringLiteral("objectData"), QStringLiteral("{}"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DispatcherFixture, InactiveCanvasOnlyReachesItsOwnProject)
{
    record({"createContextMenu", "docHandler", "createUndoState", "createGlobalUndoState",
            "saveDataToZundFile", "setSidebarData", "populateLayerTree"});
    // These four concern what the user sees and edits in the active project, so from an inactive
    // canvas they must not reach their owners.
    post(other, QStringLiteral("context"), QStringLiteral("menu"));
    post(other, QStringLiteral("populateLayerTree"), QStringLiteral("a/**/b"));
    post(other, QStringLiteral("UndoState"), QStringLiteral("<div></div>"));
    post(other, QStringLiteral("globalUndoState"), QStringLiteral("<div></div>"));
    EXPECT_TRUE(calls.isEmpty()) << operationsCalled().join(',').toStdString();

    post(other, QStringLiteral("document"), QStringLiteral("change"));
    post(other, QStringLiteral("saveProject"), QStringLiteral("x/**SAVEDATA**/"));
    // Set by hand so that the selection posted next could wrongly use it up.
    dispatcher.state().layerClickSelectionPending = true;
    post(other, QStringLiteral("objectData"), QStringLiteral("{}"));
    // Changes, saves and selections do get through from an inactive canvas, because they can be
    // credited to the project that sent them.
    ASSERT_EQ(operationsCalled(), (QStringList{"docHandler", "saveDataToZundFile", "setSidebarData"}));
    for (const Call &call : calls) {
        // The target describes the sender, not the active canvas, so a save from this pane is
        // filed under its own project. Using the active project here would mix up two documents.
        EXPECT_EQ(call.target.projectID, QStringLiteral("BBBB0002"));
        EXPECT_FALSE(call.target.active);
        EXPECT_EQ(call.target.view, &other);
    }
    // Another project's selection leaves the active layer-tree click alone.
    EXPECT_TRUE(dispatcher.state().layerClickSelectionPending);

    // A message without a sender acts on nothing.
    calls.clear();
    // With no sender there is no project to act for, so the message is dropped even though
    // "document" is accepted from both canvases.
    dispatcher.dispatch(ScriptMessage{QStringLiteral("document"), QStringLiteral("change"), nullptr});
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DispatcherFixture, LayerAttributeEchoesWaitForTheClickedSelection)
{
    record({"updateLayerAttributeWithTargetLayer", "setSidebarData"});
    // The flag marks that a layer-tree click is still waiting for the page to report its
    // selection.
    dispatcher.state().layerClickSelectionPending = true;
    post(active, QStringLiteral("updateLayerAttr"), QStringLiteral("a"));
    EXPECT_TRUE(calls.isEmpty());
    post(active, QStringLiteral("objectData"), QStringLiteral("{}"));
    // A selection from the active canvas settles the click. The previous test shows that one from
    // another project does not.
    EXPECT_FALSE(dispatcher.state().layerClickSelectionPending);
    post(active, QStringLiteral("updateLayerAttr"), QStringLiteral("b"));
    // There is one attribute update, for "b". The "a" posted while the click was pending was
    // discarded and not held back for later, or it would appear here too.
    EXPECT_EQ(operationsCalled(), (QStringList{"setSidebarData", "updateLayerAttributeWithTargetLayer"}));
}

TEST_F(DispatcherFixture, RowsThatKeepStateOfTheirOwn)
{
    record({"logUsedTypekitFonts", "checkForMissingFonts", "refreshClassDataInDoc",
            "refreshPageThumbIfPageActive"});
    post(active, QStringLiteral("textEditMode"), true);
    // The number 1 is accepted as true, just as the real boolean is on the line above.
    post(active, QStringLiteral("horizontalScroll"), 1);
    post(active, QStringLiteral("selectItemAfterLayerTreePop"), QVariant());
    post(active, QStringLiteral("wpSectionCustomize"), QStringLiteral("hero"));
    // The same section is posted twice and must be stored once.
    post(active, QStringLiteral("wpSectionCustomize"), QStringLiteral("hero"));
    post(active, QStringLiteral("refreshClassData"), QVariant());
    // A reference to the live state, so the checks after the font message read the new values
    // through it.
    const auto &s = dispatcher.state();
    EXPECT_TRUE(s.textEditModeActive);
    EXPECT_TRUE(s.horizontalScrollActive);
    EXPECT_TRUE(s.selectAfterLayerTreePop);
    EXPECT_TRUE(s.pageThumbNeedsRefresh);
    EXPECT_EQ(s.wpCustomizerSections, QStringList{"hero"});

    dispatcher.state().checkFontsAfterScan = false;
    // The recorded refresh operations may have been called by the posts above, and they are not
    // part of the font check.
    calls.clear();
    post(active, QStringLiteral("hostedWebFontsComplete"), QStringLiteral("Inter,Lora"));
    // With checkFontsAfterScan false, the names are logged and stored but no missing-font check
    // runs. The message then turns the flag on, which the last check confirms.
    EXPECT_EQ(operationsCalled(), QStringList{"logUsedTypekitFonts"});
    EXPECT_EQ(s.hostedWebFontNames, (QStringList{"Inter", "Lora"}));
    EXPECT_TRUE(s.checkFontsAfterScan);
}

TEST_F(DispatcherFixture, CreateListSendsItemsAsOneScriptLiteral)
{
    // The C++ literal stands for two lines, the second ending in a single backslash. Each line
    // becomes its own list item.
    post(active, QStringLiteral("createList"), QStringLiteral("it's \"one\"\ntwo\\"));
    // This row calls no recorded operation. Its result is a script run in the canvas, so the
    // view's list of scripts is checked instead.
    ASSERT_EQ(active.scripts.size(), 1);
    // The items go into a double-quoted literal, so double quotes and backslashes are escaped and
    // the apostrophe is left as it is. An unescaped final backslash would swallow the character
    // after it.
    EXPECT_EQ(
        active.scripts[0],
        QStringLiteral(
            "processConvertSelectionToList(\"<li><p>it's \\\"one\\\"</p></li><li><p>two\\\\</p></li>\")"));
}

TEST_F(DispatcherFixture, DraggingBetweenCanvases)
{
    // The code page copy is recorded as well, so the exact lists below also show that it is not
    // used here.
    record({"copyZundsObjectToPasteboard", "pasteDraggedWebElementIntoProjectWithID", "performCodePageCopy"});
    // Dropped back on its own project: nothing to copy.
    dispatcher.state().draggedElementTargetID = QStringLiteral("stale");
    // The sender is the pane that received the drop and sourceID names where the drag began. Here
    // both are BBBB0002.
    post(other, QStringLiteral("dragWebElement"), QVariantMap{{"type", "end"}, {"sourceID", "BBBB0002"}});
    // A target left over from an earlier drag must go even when nothing is copied, or the next
    // ordinary copy would be pasted into it.
    EXPECT_TRUE(dispatcher.state().draggedElementTargetID.isEmpty());
    EXPECT_TRUE(active.scripts.isEmpty());

    // Dropped on another project: the source page is asked to copy.
    post(other, QStringLiteral("dragWebElement"), QVariantMap{{"type", "end"}, {"sourceID", "AAAA0001"}});
    // The copy takes two steps: the source page is asked by script and answers later with its own
    // message. The receiving project is remembered here until that answer arrives.
    EXPECT_EQ(dispatcher.state().draggedElementTargetID, QStringLiteral("BBBB0002"));
    EXPECT_EQ(active.scripts, QStringList{"copyEvent();"});

    // The source page's answer to copyEvent(). The pending target turns it from a plain copy into
    // a copy followed by a paste.
    post(active, QStringLiteral("writeZundsDataToPasteBoard"), QStringLiteral("[{\"html\":\"<p></p>\"}]"));
    // The paste is given nothing but the project ID, so the content has to be on the pasteboard
    // before it runs.
    ASSERT_EQ(operationsCalled(),
              (QStringList{"copyZundsObjectToPasteboard", "pasteDraggedWebElementIntoProjectWithID"}));
    // A copy made for a drag leaves out the universal representation, unlike the plain copy at the
    // end of this test.
    EXPECT_FALSE(calls[0].argument.toMap().value("includeUniversal").toBool());
    EXPECT_EQ(calls[1].argument.toString(), QStringLiteral("BBBB0002"));
    // The target serves one paste. Were it kept, the plain copy below would paste into the other
    // project as well.
    EXPECT_TRUE(dispatcher.state().draggedElementTargetID.isEmpty());

    // A plain copy keeps the universal representation.
    calls.clear();
    post(active, QStringLiteral("writeZundsDataToPasteBoard"), QStringLiteral("[]"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].argument.toMap().value("includeUniversal").toBool());
}

TEST_F(DispatcherFixture, AnElementDraggedFromAnInactivePaneIsCopiedThere)
{
    // Multi View Mode: the element leaves a pane that is not the active project's.
    dispatcher.setProjectCanvasProvider([this](const QString &id) -> ScriptView * {
        // Looks up a pane by project ID and gives null for an ID that is not on screen.
        return id == QLatin1String("BBBB0002") ? &other : id == QLatin1String("AAAA0001") ? &active : nullptr;
    });
    // The roles are reversed from the previous test: the active pane receives the drop and the
    // inactive one is the source.
    post(active, QStringLiteral("dragWebElement"), QVariantMap{{"type", "end"}, {"sourceID", "BBBB0002"}});
    EXPECT_EQ(dispatcher.state().draggedElementTargetID, QStringLiteral("AAAA0001"));
    // The script must run in the page that holds the dragged element. Sent to the active canvas,
    // it would copy whatever is selected there.
    EXPECT_EQ(other.scripts, QStringList{"copyEvent();"});
    EXPECT_TRUE(active.scripts.isEmpty());
}

// The owner table reads each row's declared operations; a row may call no
// other. Every row is posted bodies of each kind its branches look for.
TEST_F(DispatcherFixture, RowsCallOnlyTheOperationsTheyDeclare)
{
    QStringList declared;
    for (const QString &name : dispatcher.rowNames())
        declared += dispatcher.rowOperations(name);
    // Declared operations of all rows are recorded together, so a row that calls an operation
    // belonging to another row is seen.
    record(declared);
    // The query captures this variable by reference, so changing it in the loop switches the
    // dispatcher between the two modes without installing the query again.
    bool codePage = false;
    dispatcher.setCodePageQuery([&codePage] { return codePage; });
    // Seven parts, because a shorter message is ignored and would leave the row's real branch
    // untried.
    const QString screenshot = QStringList(7, QStringLiteral("p")).join(QStringLiteral("/**SCREENSHOT**/"));
    // The bodies mix keywords, empty text, lists, JSON, a number, a boolean and drag maps, so that
    // rows with different conditions each find one they accept. The link is built from the
    // dispatcher's own prefix, since any other would be turned away. A row with a new kind of
    // branch needs a body here that reaches it.
    const QList<QVariant> bodies = {QStringLiteral("x"),
                                    QString(),
                                    QStringLiteral("change"),
                                    QStringLiteral("open"),
                                    QStringLiteral("new"),
                                    QStringLiteral("start"),
                                    QStringLiteral("changes"),
                                    QStringLiteral("update"),
                                    QStringLiteral("LG"),
                                    QStringLiteral("all"),
                                    QStringLiteral("a,b"),
                                    screenshot,
                                    QStringLiteral("{\"source\":\"page\"}"),
                                    dispatcher.magicLinkPrefix() + QStringLiteral("class&data=e30"),
                                    3,
                                    true,
                                    QVariantList{QStringLiteral("a")},
                                    QVariantMap{{"type", "leave"}},
                                    QVariantMap{{"type", "end"}, {"sourceID", "BBBB0002"}},
                                    QVariantMap{{"type", "end"}, {"sourceID", "AAAA0001"}}};
    for (const bool onCodePage : {false, true}) {
        codePage = onCodePage;
        for (const QString &name : dispatcher.rowNames())
            for (const QVariant &body : bodies) {
                // Only the recorded calls are cleared. The dispatcher's state carries over, so a
                // drag body can leave a pending target that changes what a later row does.
                calls.clear();
                // API names are posted from the API view and the rest from the active canvas,
                // because a name from the wrong kind of view is dropped and its row would go
                // untested.
                post(dispatcher.hasRow(name) && apiMessageNames().contains(name)
                         ? static_cast<ScriptView &>(api)
                         : active,
                     name, body);
                // Making no call is acceptable, since many bodies do not suit a given row. What
                // fails is a call outside the row's own declaration.
                for (const Call &call : std::as_const(calls))
                    EXPECT_TRUE(dispatcher.rowOperations(name).contains(call.operation))
                        << name.toStdString() << " called " << call.operation.toStdString();
            }
    }
}

TEST_F(DispatcherFixture, UnownedOperationsAreHarmless)
{
    // No operation has been installed in this test, so rows that look for an owner find none.
    // Names without a row are posted too.
    for (const QString &name : canvasMessageNames())
        post(active, name, QStringLiteral("x"));
    for (const QString &name : apiMessageNames())
        post(api, name, QStringLiteral("x"));
    // Getting this far without a crash is the whole check.
    SUCCEED();
}
