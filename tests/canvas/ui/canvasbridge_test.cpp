// The script bridge with the real engine and the real editor page.
#include "canvastestsupport.h"

#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "model/text/canvasstate.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvaspage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// One message as a recording handler saw it. record() puts a handler in the document's dispatcher
// that appends a Received, and the tests compare these entries by position, so arrival order is
// part of what they check. projectID is taken from the MessageTarget that comes with the message,
// not from the window.
struct Received
{
    QString operation;
    QVariant argument;
    QString projectID;
};

// One document window with the sample sections, shared by the tests here
// (starting the engine is the slow part).
class CanvasBridge : public ::testing::Test
{
protected:
    // gtest runs this once, before the first test of the suite. The wait asks for both the ready
    // flag and a layer tree that is not empty, because the first test reads lastLayers without
    // waiting for it again.
    static void SetUpTestSuite()
    {
        window = new mainAppWindow();
        window->resize(1100, 760);
        window->show();
        ASSERT_TRUE(window->openProjectFile(canvasFixture("sections.html")));
        ZundsDocument &document = window->document();
        // The lambda captures nothing and writes the static string, so the connection may last as
        // long as the document. A later tree message replaces the text kept here.
        QObject::connect(&document, &ZundsDocument::layerTreeReceived,
                         [](const QString &, const QString &layers) { lastLayers = layers; });
        ASSERT_TRUE(waitUntil([&] { return document.canvasReady() && !lastLayers.isEmpty(); }, 30000))
            << "the canvas never primed";
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    void SetUp() override { received.clear(); }
    // The recording handlers capture this fixture object, but the window and its dispatcher live
    // on after the test. A handler left in place would append to a list that no longer exists when
    // the next message comes.
    void TearDown() override
    {
        for (const QString &operation : std::as_const(recorded))
            document().dispatcher().removeOperation(operation);
    }

    WebCanvasView &view() { return *window->WKwebCanvas(); }
    ZundsDocument &document() { return window->document(); }

    // Keeps the names in recorded, so that TearDown can take the same handlers out again. The
    // lambda copies the operation name, because the loop's reference is gone by the time a message
    // arrives.
    void record(const QStringList &operations)
    {
        recorded += operations;
        for (const QString &operation : operations)
            document().dispatcher().setOperation(
                operation, [this, operation](const QVariant &value, const MessageTarget &t) {
                    received.append({operation, value, t.projectID});
                });
    }

    // Static members are shared by the suite, so changes one test makes to the page or the
    // document are still there for the next. received and recorded belong to the fixture object,
    // which gtest builds anew for each test.
    static inline mainAppWindow *window = nullptr;
    static inline QString lastLayers;
    QList<Received> received;
    QStringList recorded;
};

} // namespace

// Loads nothing itself: it looks at the state that SetUpTestSuite waited for, first in the page
// and then in the layer text that was received.
TEST_F(CanvasBridge, PrimingShowsTheProjectSections)
{
    EXPECT_TRUE(document().canvasLoadedOnce());
    EXPECT_EQ(
        evaluateNow(view(), QStringLiteral("document.documentElement.getAttribute('data-zunds-ready')")),
        QVariant(QStringLiteral("1")));
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("$('#pc-1').hasClass('active-page')")), QVariant(true));
    // Counts the sections of the active page alone. The same class counted over the whole of
    // #doc-root gives 5 in the navigation test below.
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("$('#doc-root .page.active-page .zund').length")).toInt(),
              2);
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("zundsSupportPath")).toString(), supportFolderPath());

    // The framework's styles apply to the sections.
    EXPECT_EQ(
        evaluateNow(view(), QStringLiteral("getComputedStyle(document.querySelector('.navbar')).display")),
        QVariant(QStringLiteral("flex")))
        << evaluateNow(view(), QStringLiteral(
                                   "Array.from(document.styleSheets).map(function(s){return s.href + ':' + "
                                   "(s.cssRules ? s.cssRules.length : -1);}).join(' ')"))
               .toString()
               .toStdString();

    // The layer description: nav, two page sections, footer.
    const QStringList layers = lastLayers.split(QStringLiteral("/**/"));
    // The text holds one JSON object per layer, joined by an empty comment mark. The size has to
    // be asserted before layers[1] is read, as an index past the end is not allowed.
    ASSERT_EQ(layers.size(), 4);
    // Index 0 is the nav, so index 1 is the first section of the page. Each piece is parsed as a
    // JSON document of its own.
    const QVariantMap hero = QJsonDocument::fromJson(layers[1].toUtf8()).object().toVariantMap();
    EXPECT_EQ(hero.value("type").toString(), QStringLiteral("Zund"));
    // The flag is compared as the text "0". A JSON false would turn into "false" here and fail.
    EXPECT_EQ(hero.value("isGlobal").toString(), QStringLiteral("0"));
    EXPECT_FALSE(hero.value("children").toList().isEmpty());
}

// Follows a body from a script expression through the page's message handler to the operation in
// the dispatcher. The two names can differ: "page" arrives as pageActions, and "updatePageID" as
// updatePageSelection.
TEST_F(CanvasBridge, EachKindOfMessageReachesItsHandlerWithItsBody)
{
    // The document's own handler of "document" stays in place.
    record({"pageActions", "handleUnusedClasses", "setLayerGlobalValue", "generateCMSContentBlocks",
            "updatePageSelection", "duplicateZundObject"});
    // Precondition for the last check of the test: changesSaved() can only be seen to turn false
    // if it is true before the messages are posted.
    ASSERT_TRUE(document().changesSaved());
    struct Case
    {
        const char *name;
        QString body; // script expression of the posted body
        const char *operation;
        QVariant argument;
    };
    const QList<Case> cases = {
        {"page", jsLiteral("{\"action\":\"add\",\"n\":2}"), "pageActions",
         QVariantMap{{"action", "add"}, {"n", 2.0}}},
        {"unusedClasses", jsLiteral("a/**,**/b"), "handleUnusedClasses", QStringList{"a", "b"}},
        {"setGlobalLayer", "true", "setLayerGlobalValue", true},
        {"generateCMSContentBlocks", "4", "generateCMSContentBlocks", qlonglong(4)},
        {"updatePageID", "{pageId: '7', list: [1, 'x']}", "updatePageSelection",
         QVariantMap{{"pageId", "7"}, {"list", QVariantList{1.0, "x"}}}},
        {"duplicate", "undefined", "duplicateZundObject", QVariant()},
    };
    // This first message goes to the handler that is not recorded, so it adds no entry to received
    // and the positions below still match the cases.
    QString script = QStringLiteral("window.webkit.messageHandlers.document.postMessage('unchanged');\n");
    // The arg() call with two texts fills both places in one pass, so a percent sign in the first
    // text could not be taken for a place to fill.
    for (const Case &c : cases)
        script += QStringLiteral("window.webkit.messageHandlers[%1].postMessage(%2);\n")
                      .arg(jsLiteral(QString::fromLatin1(c.name)), c.body);
    view().executeJS(script);
    // Waits for at least six entries, then the next line asks for exactly six, so a surplus
    // message that has already arrived fails the test instead of going unnoticed.
    ASSERT_TRUE(waitUntil([&] { return received.size() >= cases.size(); }));
    ASSERT_EQ(received.size(), cases.size());
    // Entry i must belong to case i, which also proves that messages are delivered in the order
    // they were posted. SCOPED_TRACE adds the operation's name to a failure.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].operation);
        EXPECT_EQ(received[i].operation, QString::fromLatin1(cases[i].operation));
        EXPECT_EQ(received[i].argument, cases[i].argument) << received[i].argument.toString().toStdString();
        EXPECT_EQ(received[i].projectID, document().activeOpenProjectID());
    }
    EXPECT_FALSE(document().changesSaved());
}

TEST_F(CanvasBridge, ConsoleCallsAndCallbackErrorsReachTheConsoleHandler)
{
    record({"debugHandler"});
    // The warning is issued while the script runs and the error is thrown later from a timer, so
    // the warning is expected at index 0 and the error at index 1.
    view().executeJS(QStringLiteral(
        "console.warn('careful', {a: 1});\n"
        "setTimeout(function () { throw new Error('boom'); }, 0);"));
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 2; })) << "got " << received.size();
    const QVariantMap warn = received[0].argument.toMap();
    EXPECT_EQ(warn.value("type").toString(), "console");
    EXPECT_EQ(warn.value("level").toString(), "warn");
    // The arguments of the console call stay structured: the object arrives as a map, with its 1
    // as the double 1.0, and not as printed text.
    EXPECT_EQ(warn.value("args").toList(), (QVariantList{"careful", QVariantMap{{"a", 1.0}}}));
    EXPECT_EQ(received[0].projectID, document().activeOpenProjectID());
    const QVariantMap caught = received[1].argument.toMap();
    EXPECT_EQ(caught.value("type").toString(), "caught");
    // value(0) gives an invalid QVariant for an empty list, so missing arguments show up as a
    // failed comparison and not as a bad index.
    EXPECT_EQ(caught.value("args").toList().value(0).toString(), "boom");
    EXPECT_EQ(caught.value("extra").toMap().value("context").toString(), "setTimeout");
}

TEST_F(CanvasBridge, AwkwardTextsReachThePageUnchanged)
{
    // Holds what can break a script literal: both kinds of quotes, backslashes, line ends, the
    // separators U+2028 and U+2029 and a closing script tag. The last character lies outside the
    // basic plane and takes two UTF-16 units.
    const QString text = QStringLiteral("it's \"quoted\" \\ back\\slash\nnew line\r\t") + QChar(0x2028) +
                         QStringLiteral(" sep ") + QChar(0x2029) + QStringLiteral(" </script> ünï ") +
                         QString::fromUtf16(u"\U0001F600");
    // Here the text travels inside the script's source, so it arrives unchanged only if jsLiteral
    // escapes it properly.
    view().executeJS(QStringLiteral("window.__probe = %1;").arg(jsLiteral(text)));
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("window.__probe")).toString(), text);

    // Handed over as a named value, and posted back by the page.
    record({"feskDebugHandler", "debugHandler"});
    // The map's keys become names the script can use. The number 3 is joined to the text by the
    // script's plus sign, so the expected message is the text followed by "3".
    view().executeJS(QStringLiteral("window.webkit.messageHandlers.appDebug.postMessage(text + count);"),
                     QVariantMap{{"text", text}, {"count", 3}});
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received[0].argument.toString(), text + QStringLiteral("3"));
}

// Takes the save data by two roads, evaluated directly and posted through saveProject, and
// compares the section markup of both.
TEST_F(CanvasBridge, SaveExpressionAnswersTenParts)
{
    // A class whose CSS quotes the old separator keeps every part in its place.
    evaluateNow(view(), QStringLiteral("$('#custom-classes').text('.a{color:red}/**SAVEDATA**/.b{gap:1px}'); true"));
    // createSaveJSCall() gives a script expression, which is why the same text can be evaluated
    // here and placed between the parentheses of postMessage further down.
    const QVariant answer = evaluateNow(view(), createSaveJSCall());
    QString error;
    const auto parts = parseCanvasSaveAnswer(answer, &error);
    ASSERT_TRUE(parts.has_value()) << error.toStdString();
    EXPECT_EQ(parts->customClassData, QStringLiteral(".a{color:red}/**SAVEDATA**/.b{gap:1px}"));
    EXPECT_TRUE(parts->zundData.contains(QStringLiteral("Fresh bread every morning")));
    // The selection box is an element of the editor, so its id must not turn up in the saved
    // sections.
    EXPECT_FALSE(parts->zundData.contains(QStringLiteral("zunds-selection-box")));
    EXPECT_EQ(parts->mobAutoLayout, QStringLiteral("false"));

    // And through the save message into the document.
    QStringList saved;
    // The lambda writes to a local list, so the connection has to be cut before the function
    // returns. For that reason the wait below uses EXPECT: an ASSERT would return before the
    // disconnect.
    auto connection = QObject::connect(&document(), &ZundsDocument::saveDataReceived,
                                       [&](const QString &, const QStringList &p) { saved = p; });
    view().executeJS(
        QStringLiteral("window.webkit.messageHandlers.saveProject.postMessage(%1);").arg(createSaveJSCall()));
    EXPECT_TRUE(waitUntil([&] { return !saved.isEmpty(); }));
    QObject::disconnect(connection);
    // Must hold before saved[8] is read, which is the position of the section markup among the ten
    // parts.
    ASSERT_EQ(saved.size(), 10);
    EXPECT_EQ(saved[8], parts->zundData);
}

TEST_F(CanvasBridge, ClickingAnElementSelectsIt)
{
    QVariantMap selection;
    auto connection = QObject::connect(&document(), &ZundsDocument::selectionChanged,
                                       [&](const QString &, const QVariantMap &s) { selection = s; });
    // A real mouse click at the heading's position.
    const QVariantList rect =
        evaluateNow(view(), QStringLiteral(
                                "(function(){var r=document.getElementById('hero-title')"
                                ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()"))
            .toList();
    // The script's array arrives as a list of two numbers, x and y. Without both, the indexing
    // below would run past the end.
    ASSERT_EQ(rect.size(), 2);
    // Page pixels are zoomed with the canvas (it is fitted to the workspace).
    const double zoom = view().zoomFactor();
    // With a zoom of 0.5, for example, a heading centred at 400, 100 in the page is clicked at
    // 200, 50 in the widget.
    const QPoint point(qRound(rect[0].toDouble() * zoom), qRound(rect[1].toDouble() * zoom));
    // A web engine view takes its input through an inner widget that it names as its focus proxy.
    // The view itself serves if there is no such widget.
    QWidget *target = view().focusProxy() ? view().focusProxy() : &view();
    // The page sees a click only after a press and a release at the same place. The left button
    // causes both events, but it is no longer held down at the release, so the set of pressed
    // buttons is empty there.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    ASSERT_TRUE(waitUntil([&] { return !selection.isEmpty(); }));
    QObject::disconnect(connection);
    EXPECT_EQ(selection.value("type").toString(), QStringLiteral("Header 1"));
    EXPECT_EQ(selection.value("id").toString(), QStringLiteral("hero-title"));
    // The signal's map and the one stored on the open project must agree, since other code can
    // read the selection from either.
    EXPECT_EQ(document().project(document().activeOpenProjectID())->selection, selection);
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("$('#zunds-selection-box').is('[hidden]')")),
              QVariant(false));
}

TEST_F(CanvasBridge, RemotePagesNeverReplaceTheEditor)
{
    // Taken before the attempts, so it serves both as the address that must survive them and as
    // the current page in the table below.
    const QUrl editor = view().url();
    // A link inside the sections, then a scripted navigation.
    view().executeJS(QStringLiteral("document.querySelector('.navbar-brand').click();"));
    view().executeJS(QStringLiteral("window.location.href = 'https://example.com/elsewhere';"));
    // The condition is never true, so this simply lets the events run for the full time and gives
    // a navigation the chance to happen. The result is ignored on purpose.
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(view().url(), editor);
    // An unchanged address alone would not show that the content survived, so the sections are
    // counted as well.
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("$('#doc-root .zund').length")).toInt(), 5);

    // The program's own loads go through; what the page starts only
    // reloads the page it is on; frames load nothing.
    using Nav = QWebEnginePage;
    struct Row
    {
        const char *url;
        Nav::NavigationType type;
        bool mainFrame;
        bool allowed;
    };
    // The #top row passes because it differs from the current page only in its fragment. Web and
    // file addresses are refused even as typed loads, and a frame is refused even the editor's own
    // address. QUrl turns the scheme to lower case, so HTTP is judged like http.
    const Row rows[] = {
        {"zunds://local/resources/editor/index.html", Nav::NavigationTypeTyped, true, true},
        {"zunds://local/resources/editor/index.html#top", Nav::NavigationTypeLinkClicked, true, true},
        {"zunds://local/resources/editor/index.html", Nav::NavigationTypeReload, true, true},
        {"zunds://local/resources/fonts/font-sample.html", Nav::NavigationTypeLinkClicked, true, false},
        {"zunds://local/resources/fonts/font-sample.html", Nav::NavigationTypeRedirect, true, false},
        {"https://example.com/", Nav::NavigationTypeTyped, true, false},
        {"HTTP://example.com/", Nav::NavigationTypeLinkClicked, true, false},
        {"file:///tmp/x.html", Nav::NavigationTypeTyped, true, false},
        {"https://www.youtube.com/embed/x", Nav::NavigationTypeOther, false, false},
        {"zunds://local/resources/editor/index.html", Nav::NavigationTypeOther, false, false},
        {"about:blank", Nav::NavigationTypeTyped, true, true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CanvasPage::allowsNavigation(QUrl(QString::fromLatin1(row.url)), row.type, row.mainFrame, editor),
                  row.allowed)
            << row.url << " " << row.type << " " << row.mainFrame;
}

// A dialog that really opened would hold up the script with nobody there to answer it. confirm()
// has to answer false and prompt() null, and after alert() the script must go on to its last
// value, 42.
TEST_F(CanvasBridge, ScriptDialogsStaySilent)
{
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("confirm('Delete everything?')")), QVariant(false));
    // The comparison with null is made in the page, as a null handed back would be hard to tell
    // from no answer at all.
    const QVariant prompted = evaluateNow(view(), QStringLiteral("prompt('Name?', 'x') === null"));
    EXPECT_EQ(prompted, QVariant(true));
    EXPECT_EQ(evaluateNow(view(), QStringLiteral("alert('hello'); 42")).toInt(), 42);
}

// Posts while the page is still being parsed: twenty numbered texts from the head, then an object
// from the body. They must be kept until they can be delivered, and in that order.
TEST(CanvasBridgeQueue, PostsBeforeTheChannelIsUpArriveInOrder)
{
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("early.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(
        "<!doctype html><html><head><script>"
        "for (var i = 0; i < 20; ++i) window.webkit.messageHandlers.appDebug.postMessage('early ' + i);"
        "</script></head><body><script>"
        "window.webkit.messageHandlers.appDebug.postMessage({n: 1.5, ok: true, none: null});"
        "</script></body></html>");
    // Closing writes out what is still buffered, so the view cannot load a page that is cut short.
    page.close();

    // Served like the program's own pages: only those are heard.
    LocalFileRoots::instance().setRoot(QStringLiteral("bridge-queue-test"), [&dir] { return dir.path(); });
    // Declared after the folder, so it is destroyed first and does not outlive the files it shows.
    WebCanvasView view;
    QList<QVariant> bodies;
    QObject::connect(&view, &WebCanvasView::scriptMessageReceived,
                     [&](const QString &, const QVariant &body) { bodies.append(body); });
    view.load(LocalFileRoots::fileURL(QStringLiteral("bridge-queue-test"), QStringLiteral("early.html")));
    // Twenty texts and one object make 21 messages, so bodies[20] below is the object.
    ASSERT_TRUE(waitUntil([&] { return bodies.size() >= 21; }, 30000)) << bodies.size();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bodies[i].toString(), QStringLiteral("early %1").arg(i));
    const QVariantMap last = bodies[20].toMap();
    EXPECT_EQ(last.value("n"), QVariant(1.5));
    EXPECT_EQ(last.value("ok"), QVariant(true));
    // Looks for the key itself, because value() would give an invalid QVariant for a missing
    // member and could hide that the null one was dropped.
    EXPECT_TRUE(last.contains("none"));
    // The root's function refers to the local folder object, so it has to go before that object
    // does.
    LocalFileRoots::instance().removeRoot(QStringLiteral("bridge-queue-test"));
}

TEST(CanvasBridgeValues, NamedValuesMustBeIdentifiers)
{
    // The keys become parameter names of a function. "bad key" contains a space and cannot be one,
    // so the whole script comes back empty.
    EXPECT_TRUE(WebCanvasView::scriptWithValues(QStringLiteral("x"), {{"bad key", 1}}).isEmpty());
    // The script becomes the body of an async function that is called at once with the values as
    // arguments. The separator U+2028 in the value is written as an escape, not as the raw
    // character.
    EXPECT_EQ(
        WebCanvasView::scriptWithValues(QStringLiteral("f(css);"), {{"css", QStringLiteral("a\u2028b")}}),
        QStringLiteral("(async function(css) {\nf(css);\n})(\"a\\u2028b\");"));
}

// Steps through the inspector's states in order. Detaching also opens it again after it was
// closed, so the view must count as visible at the end.
TEST(CanvasInspector, ShowsAndClosesInAWindowOfItsOwn)
{
    WebCanvasView view;
    view.loadEditorPage();
    EXPECT_FALSE(view.inspectorIsVisible());
    view.showInspector();
    EXPECT_TRUE(view.inspectorIsVisible());
    EXPECT_FALSE(view.inspectorIsAttached());
    view.closeInspector();
    EXPECT_FALSE(view.inspectorIsVisible());
    view.detachInspector();
    EXPECT_TRUE(view.inspectorIsVisible());
    view.setScrollElasticity(false); // nothing to switch on this platform
}
