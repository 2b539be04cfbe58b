// The component API view with the real engine: an installed component's
// editing page is primed with its globals, the environment script, its edit
// area (made inert) and its init call; it reaches no file of the disk and no
// server, and never leaves the installed components' pages.
#include "canvastestsupport.h"
#include "reachprobe.h"

#include "app/document/canvasviews.h"
#include "app/document/projectfiles.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "canvas/notificationbus.h"
#include "platform/supportpaths.h"
#include "support/libraryguard.h"
#include "support/testenvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(APIWorkView, ComponentPageGetsItsEnvironmentUnchanged)
{
    // The fixture page beside a copy of jQuery, as an installed component's
    // folder is.
    const QString components = supportFolderPath() + "/fesks";
    QDir().mkpath(components);
    const LibraryGuard installed({components});
    const QString folder = components + "/fixture-component";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(canvasFixture("component/index.html"), folder + "/index.html"));
    // The probe further down looks for jQuery in the page to tell whether the component could load
    // a file of its own folder.
    ASSERT_TRUE(QFile::copy(resourceRootPath() + "/vendor/jquery.min.js", folder + "/jquery.min.js"));
    QTemporaryDir elsewhere;
    // Bait for the probe: a readable file outside the component's folder and, below, a listening
    // port. Both really exist, so a failure to reach them comes from the view and not from a
    // missing target.
    ASSERT_TRUE(writeTestFile(elsewhere.filePath("secret.txt"), "SECRET"));
    QTcpServer outside;
    ASSERT_TRUE(outside.listen(QHostAddress::LocalHost, 0));

    mainAppWindow window;
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    ZundsDocument &document = window.document();
    ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    // Holds what would break a value pasted unescaped into a script: both kinds of quote, a
    // backslash, the line separator U+2028 and a closing script tag. It has to come back character
    // for character in globals[3].
    const QString hostile = QString::fromUtf8("O'Brien \"x\" \\ \u2028 </script>");
    // The project's values are set before the component page is loaded, because priming hands them
    // to the page as globals.
    state->frameworkVersion = QStringLiteral("bootstrap5");
    state->twitterUserName = hostile;
    state->ecwidStoreID = QStringLiteral("42");
    document.receiveScriptMessage(
        window.WKwebCanvas(), QStringLiteral("objectData"),
        QStringLiteral(R"({"global":"1","additional":{"custom-fesk-name":"Slider"}})"));

    // Declared before the observer's context, so the list outlives it. The observer is added
    // before the load, or the messages sent during priming would be missed.
    QStringList debugLines;
    QObject context;
    NotificationBus::instance().addObserver(
        QStringLiteral("customFeskDebug"), &context,
        [&](const QVariant &object) { debugLines << object.toMap().value("message").toString(); });
    CanvasViews &views = canvasViews(document);
    views.handlers->setComponentTargetID(QStringLiteral("fesk-1"));
    const QString version = QString::fromUtf8("2.0 \"beta\" \u2028 it's");
    // The instance's markup comes from the project: what would run in it
    // arrives inert.
    const QString edit = QStringLiteral("<p class=\"x\">Tom's \"quote\"</p>"
                                        "<img src=\"missing.png\" onerror=\"ZundsAPI.debug('PWNED')\" alt=\"\">");
    // Has to come before the load: priming takes the markup and version from here, and pending()
    // is false again once they are used.
    views.api->setPending(edit, version);
    APIWorkWebView *view = canvasViewWidgets(window)->apiWorkWV;
    view->loadComponentPage("fixture-component");

    QVariantMap received;
    // The load is asynchronous. Until the page has filled window.received the result converts to
    // an empty map, so the wait goes on.
    ASSERT_TRUE(waitUntil([&] {
        received = evaluateNow(*view, QStringLiteral("window.received")).toMap();
        return !received.isEmpty();
    }));
    EXPECT_EQ(received.value("version").toString(), version);
    EXPECT_EQ(received.value("framework").toString(), "bootstrap5");
    // Only the attribute name changes, from onerror to zunds-onerror, which no browser treats as a
    // handler; its value, the quotes and the other attributes stay as they were.
    EXPECT_EQ(received.value("edit").toString(),
              QStringLiteral("<p class=\"x\">Tom's \"quote\"</p>"
                             "<img src=\"missing.png\" zunds-onerror=\"ZundsAPI.debug('PWNED')\" alt=\"\">"));
    EXPECT_EQ(received.value("api").toString(), "object");
    const QVariantList globals = received.value("globals").toList();
    // Stops the test here on a shorter list, since the indexing below goes up to 8.
    ASSERT_EQ(globals.size(), 9);
    EXPECT_EQ(globals[0].toString(), QCoreApplication::applicationVersion());
    EXPECT_EQ(globals[1].toInt(), 1);
    EXPECT_EQ(globals[2].toString(), "bootstrap5");
    EXPECT_EQ(globals[3].toString(), hostile);
    EXPECT_EQ(globals[7].toString(), "42");
    EXPECT_EQ(globals[8], QVariant(true));
    // The page's own message came back through the dispatcher; priming said
    // which component was selected.
    ASSERT_TRUE(waitUntil([&] { return debugLines.contains("ready"); }));
    // Looked up without a wait of its own, so this line must have been posted by the time "ready"
    // arrived.
    EXPECT_TRUE(debugLines.contains(QStringLiteral("[FESK SELECTED] name : Slider - version : ") + version));
    EXPECT_FALSE(views.api->pending());

    // It reaches what the canvas reaches: its own files, no file of the disk,
    // no server, no frame.
    const QString probe = reachProbeScript(outside.serverPort(), elsewhere.filePath("secret.txt")) +
                          QStringLiteral(".then(function (r) {"
                                         "  window.probed = (typeof jQuery === 'function' ? 'own files' : '') + r; })");
    view->executeJS(probe);
    QString probed;
    ASSERT_TRUE(waitUntil([&] {
        probed = evaluateNow(*view, QStringLiteral("window.probed || ''")).toString();
        return !probed.isEmpty();
    }));
    EXPECT_EQ(probed, QStringLiteral("own files"));
    // Gives a late connection another 100 ms to show up, apart from what the probe itself
    // reported.
    EXPECT_FALSE(outside.waitForNewConnection(100));
    // The image's file does not exist, so a live handler would have sent this message.
    EXPECT_FALSE(debugLines.contains(QStringLiteral("PWNED")));

    // The component page cannot take the view anywhere else, and its frames
    // load nothing.
    const QString loaded = view->componentFolderName();
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(QUrl("https://example.com/"), true, loaded));
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(QUrl("data:text/html,x"), true, loaded));
    // Refused although it lies in the loaded component's own folder: the address has to be that of
    // the component page, not a file URL.
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(QUrl::fromLocalFile(folder + "/other.html"), true, loaded));
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(QUrl("zunds://local/resources/editor/index.html"), true, loaded));
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(APIWorkWebView::componentPageUrl("other"), true, loaded))
        << "another component's page";
    EXPECT_TRUE(APIWorkWebView::allowsNavigation(APIWorkWebView::componentPageUrl("fixture-component"), true, loaded));
    EXPECT_FALSE(APIWorkWebView::allowsNavigation(QUrl("https://example.com/embed"), false, loaded));

    // The developer sandbox takes the view into its container.
    QWidget sandbox;
    sandbox.resize(500, 400);
    view->moveAPIWebViewToSandboxWindow(&sandbox);
    sandbox.show();
    EXPECT_EQ(view->parentWidget(), &sandbox);
    // Compares with the container's current rectangle rather than 500 by 400, so it still holds if
    // the window system picks another size.
    ASSERT_TRUE(waitUntil([&] { return view->geometry() == sandbox.rect(); }));
    // The document lets go of the view before it is deleted, so it is not left with a dangling
    // pointer. Left in place, the view would be deleted as a child of the local sandbox with that
    // pointer still set.
    document.setAPIView(nullptr);
    view->setParent(nullptr);
    delete view;
}

// Plain text from the canvas page and from a component's script reaches the
// clipboard; the component's copy also shows the system notice.
TEST(APIWorkView, CopiesFromThePageAndTheComponentReachTheClipboard)
{
    const QString components = supportFolderPath() + "/fesks";
    QDir().mkpath(components);
    const LibraryGuard installed({components});
    const QString folder = components + "/fixture-component";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(canvasFixture("component/index.html"), folder + "/index.html"));
    ASSERT_TRUE(QFile::copy(resourceRootPath() + "/vendor/jquery.min.js", folder + "/jquery.min.js"));
    mainAppWindow window;
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    ZundsDocument &document = window.document();
    QStringList notices;
    document.setSystemNotifier([&](const QString &text) { notices << text; });
    // Empties the clipboard so that text from an earlier run cannot satisfy the wait below.
    QGuiApplication::clipboard()->clear();

    window.WKwebCanvas()->executeJS(
        QStringLiteral("window.webkit.messageHandlers.writeToPasteBoard.postMessage('Plain text');"));
    ASSERT_TRUE(
        waitUntil([] { return QGuiApplication::clipboard()->text() == QLatin1String("Plain text"); }));
    EXPECT_TRUE(notices.isEmpty());

    CanvasViews &views = canvasViews(document);
    views.api->setPending(QStringLiteral("<p>x</p>"), QStringLiteral("1.0"));
    APIWorkWebView *view = canvasViewWidgets(window)->apiWorkWV;
    view->loadComponentPage("fixture-component");
    // A filled window.received shows that priming is done, so ZundsAPI can be called from here on.
    ASSERT_TRUE(
        waitUntil([&] { return !evaluateNow(*view, QStringLiteral("window.received")).toMap().isEmpty(); }));
    // The closing 1 makes the script's result a plain number, whatever the copy call returns.
    evaluateNow(*view, QStringLiteral("ZundsAPI.copyToPasteboard('From a component'); 1"));
    ASSERT_TRUE(
        waitUntil([] { return QGuiApplication::clipboard()->text() == QLatin1String("From a component"); }));
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
    // Compares the whole list, so a notice arriving late from the page's own copy would fail here
    // too.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Custom Fesk copied data to pasteboard")});
    document.setAPIView(nullptr);
    view->setParent(nullptr);
    delete view;
}

// The view can report a finished load while the component's page is still
// being parsed: its start, run then, waits for the parser and still gives
// the page its edit area and one `init` call.
TEST(APIWorkView, AStartThatArrivesWhileThePageIsParsedWaitsForThePage)
{
    const QString components = supportFolderPath() + "/fesks";
    QDir().mkpath(components);
    const LibraryGuard installed({components});
    const QString folder = components + "/parsed-late";
    QDir().mkpath(folder);
    // The counter starts and init appears only when the parser reaches this script, after the edit
    // area. A start that did not wait would find neither.
    ASSERT_TRUE(writeTestFile(folder + "/index.html",
                              "<!doctype html><html><body><editarea></editarea><script>"
                              "window.inits = 0; function init(version) { inits++; window.version = version; }"
                              "</script></body></html>"));

    // The start as the program sends it, run before the parser has begun.
    QStringList start;
    // Stands in for a view: the scripts are collected as text instead of being run, so they can be
    // injected at a chosen moment.
    APIWebViewPriming::Host host;
    host.executeAPIJS = [&](const QString &s) { start << s; };
    host.executeAPIJSWithValues = [&](const QString &s, const QVariantMap &v) {
        start << WebCanvasView::scriptWithValues(s, v);
    };
    host.readResource = [](const QString &relativePath) -> std::optional<QString> {
        QFile file(resourceRootPath() + QLatin1Char('/') + relativePath);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    };
    APIWebViewPriming priming(host);
    // A live onerror would add 10 to the counter, giving 11 instead of 1 after a single init call.
    priming.setPending(QStringLiteral("<b id=\"kept\">kept</b><img src=x onerror=\"inits += 10\">"),
                       QStringLiteral("3.0"));
    // Called by hand, with no page loaded, to make priming send its scripts into the list.
    priming.didFinishNavigation();
    ASSERT_EQ(start.size(), 3);

    APIWorkWebView view;
    QWebEngineScript early;
    // At document creation the page has no content yet, which is the earliest a start could run.
    early.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own world: in an isolated one the scripts could not see its init function, nor
    // the page their variables.
    early.setWorldId(QWebEngineScript::MainWorld);
    // Joined in the order sent, with line breaks so that a trailing line comment in one script
    // cannot swallow the next.
    early.setSourceCode(start.join(QLatin1Char('\n')));
    view.page()->scripts().insert(early);
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    view.loadComponentPage(QStringLiteral("parsed-late"));
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    // Polled after the load has finished, since the start may still be waiting. An undefined
    // counter reads "undefined" and an untouched one "0", so only a single call ends the wait; on
    // a timeout the last value is printed.
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(view, QStringLiteral("String(window.inits)")).toString() == "1"; }))
        << evaluateNow(view, QStringLiteral("String(window.inits)")).toString().toStdString();
    // Three checks in one string: version "3.0", then "string" for the type of zundsAppVersion and
    // "object" for that of ZundsInert.
    EXPECT_EQ(evaluateNow(view, QStringLiteral("window.version + typeof zundsAppVersion + typeof ZundsInert")).toString(),
              QStringLiteral("3.0stringobject"));
    // The selector goes through the edit area, so the markup must have landed inside it and not
    // merely somewhere in the page.
    EXPECT_EQ(evaluateNow(view, QStringLiteral("document.querySelector('editarea #kept').textContent")).toString(),
              QStringLiteral("kept"));
}
