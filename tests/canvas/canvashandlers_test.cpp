// The page's requests to the user and small canvas events, through the
// document's real alerts and the dispatcher's rows.
#include "app/document/canvasviews.h"
#include "app/document/zundsdocument.h"
#include "assets/assethooks.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/notificationbus.h"
#include "colours/colourhooks.h"
#include "fonts/fonthooks.h"
#include "inspector/inspectorhooks.h"
#include "pages/pagehooks.h"
#include "model/text/jsliteral.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::RecordingScriptView;
using zunds::test::ScriptedPrompter;

namespace {

// One object stands in for four neighbours, and their calls go into a single list. That lets a
// test check the order of calls across neighbours and not just that each was made.
struct Fakes : ColourHooks, InspectorHooks, AssetHooks, FontHooks
{
    QStringList calls;
    void setActiveSwatch(const QString &s) override { calls << "swatch " + s; }
    void updateGlobalColour(const QString &s) override { calls << "inspector " + s; }
    // The added prefix makes it visible in the scripts that a path went through this hook. The
    // call itself is not recorded in calls.
    QString checkIfPathHasATempPath(const QString &p) override { return "/tmp/copy/" + p; }
    void generateIconSets() override { calls << "icons"; }
};

// A document with one canvas, the API view and the canvas views wired.
struct Document
{
    ZundsDocument document;
    ScriptedPrompter prompter;
    RecordingScriptView canvas{QStringLiteral("AAAA0001")};
    RecordingScriptView api{QString()};
    // Passed to the notification bus as the observer's object, since Document itself is not a
    // QObject.
    QObject context;
    QList<std::pair<QString, QVariant>> posted;

    Document()
    {
        document.setPrompter(&prompter);
        document.addProject(QStringLiteral("AAAA0001"), &canvas, ProjectStartContent{});
        document.setAPIView(&api);
        wireCanvasViews(document);
        // Only these three notifications are recorded, so an empty posted list says nothing about
        // others. The callback keeps the name as a pointer, which stays valid because it points to
        // a string literal.
        for (const char *name : {"clearSidebarField", "iconWebfontsLoaded", "customFeskDebug"})
            NotificationBus::instance().addObserver(QString::fromLatin1(name), &context,
                                                    [this, name](const QVariant &object) {
                                                        posted.append({QString::fromLatin1(name), object});
                                                    });
    }
    CanvasMessageHandlers &handlers() { return *canvasViews(document).handlers; }
    // Delivers a message as if the given page had sent it. The sending view is passed along, so
    // the same message name can be tried from the canvas or from the API view.
    void post(ScriptView &from, const char *name, const QVariant &body)
    {
        document.receiveScriptMessage(&from, QString::fromLatin1(name), body);
    }
};

} // namespace

// The pages own the page-deletion question; here they ask it as they do.
struct AskingPages : PageHooks
{
    Prompter *prompter = nullptr;
    // Shows the question and returns true whatever the answer is. The tests look at the recorded
    // question, not at a deletion.
    bool pageRemoveAlert(const QString &message) override
    {
        prompter->question(message, QStringLiteral("Zunds"), QStringLiteral("Delete page"), QStringLiteral("Cancel"));
        return true;
    }
};

// Goes through a table of messages and the dialog each must lead to. A known keyword is replaced
// by its full sentence; other text is shown word for word. Matching is exact and respects case, so
// Page and padding-top are shown as plain messages.
TEST(CanvasAlerts, EveryKeywordReachesItsAlert)
{
    auto pages = std::make_shared<AskingPages>();
    // The hook is installed for the whole process and not for one document, which is why the test
    // takes it out again at its end.
    NeighbourHook<PageHooks>::install(pages);
    struct Case
    {
        const char *text;
        const char *kind; // what the prompter was asked
        const char *message;
    };
    const Case cases[] = {
        {"name", "alert", "This ID is already in use with another item on this page, please use another."},
        {"nError", "alert", "ID's and Classes cannot start with a number, they must start with a letter."},
        {"page", "question", "Are you sure you want to delete this page and its contents?"},
        {"delete this page", "question", "Are you sure you want to delete this page and its contents?"},
        {"Page", "alert", "Page"}, // case-sensitive: no keyword
        {"email", "alert", "Please enter a valid email address."},
        {"submit", "alert", "Form submission cannot be simulated from the desktop."},
        {"offline", "alert",
         "Because you don't currently have an internet connection you wont be able to access Google fonts in "
         "your "
         "design."},
        {"blockCustomAttribute", "alert", "This object already contains a custom attribute with this name."},
        {"delete", "alert", "This item is required and can not be deleted."},
        {"padding", "question",
         "Changing this Zunds padding from Fill Screen will cause the data in the additional top and bottom "
         "content "
         "areas to be removed. Do you wish to continue?"},
        {"padding-top", "alert", "padding-top"}, // only exactly "padding" asks
        {"fill-screen-padding", "alert",
         "The fill screen padding option is now set across all breakpoints, it cannot be combined with "
         "alternative "
         "padding settings."},
        {"BS5MigrateComplete", "question",
         "This project has been successfully migrated to the Bootstrap 5 framework. After a change of this "
         "scale, we "
         "recommend testing all aspects of the site before it is moved into production."},
        {"Saved your changes", "alert", "Saved your changes"},
    };
    for (const Case &c : cases) {
        // A new document for each case starts with an empty record, so a count of one means that
        // this message opened exactly one dialog.
        Document d;
        // Each document brings its own prompter, so the shared pages object has to be pointed at
        // the new one before the message is sent.
        pages->prompter = &d.prompter;
        d.post(d.canvas, "alert", QString::fromUtf8(c.text));
        ASSERT_EQ(d.prompter.shown.size(), 1) << c.text;
        EXPECT_EQ(d.prompter.shown[0].kind, c.kind) << c.text;
        EXPECT_EQ(d.prompter.shown[0].message, QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(d.prompter.shown[0].title, "Zunds") << c.text;
    }
    // The component page's alerts take the same road.
    Document d;
    d.post(d.api, "alert", QStringLiteral("email"));
    ASSERT_EQ(d.prompter.shown.size(), 1);
    EXPECT_EQ(d.prompter.shown[0].message, "Please enter a valid email address.");
    NeighbourHook<PageHooks>::install(nullptr);
}

TEST(CanvasAlerts, AnswersRunTheirScripts)
{
    Document d;
    d.post(d.canvas, "alert", QStringLiteral("name"));
    // The alert about a used ID does more than show a message: it also posts clearSidebarField
    // with the value id, which names the field to clear.
    ASSERT_EQ(d.posted.size(), 1);
    EXPECT_EQ(d.posted[0],
              std::make_pair(QStringLiteral("clearSidebarField"), QVariant(QStringLiteral("id"))));

    // The answers are used in order, so the first padding question gets yes and the second gets
    // no.
    d.prompter.questionAnswers = {true, false};
    d.post(d.canvas, "alert", QStringLiteral("padding"));
    d.post(d.canvas, "alert", QStringLiteral("padding"));
    // Only the last two scripts are compared, because earlier steps may have sent others. Yes
    // applies the padding; no runs a click on the zund instead.
    EXPECT_EQ(d.canvas.scripts.mid(d.canvas.scripts.size() - 2),
              (QStringList{"processSettingZundPadding();", "$('#zund-'+CB+' div.zund').click()"}));

    // The confirmation callback: a dotted function name is called with 1 or 0.
    d.prompter.questionAnswers = {true, false};
    d.post(d.api, "callbackAlert", QStringLiteral(R"({"message":"Replace it?","function":"api.answer"})"));
    d.post(d.api, "callbackAlert", QStringLiteral(R"({"message":"Replace it?","function":"done"})"));
    // The answer becomes the number in the call: yes gives api.answer(1) and no gives done(0).
    EXPECT_EQ(d.api.scripts, (QStringList{"api.answer(1);", "done(0);"}));
    EXPECT_EQ(d.prompter.shown.last().message, "Replace it?");
    // Anything else is neither asked nor called.
    const qsizetype shown = d.prompter.shown.size();
    // The four bodies are broken JSON, an array where an object is needed, a function name with a
    // call and a comment in it, and a name with an empty part between two dots. The name becomes
    // part of a script, so it has to be a plain dotted name before anything is asked.
    for (const char *body : {"{not json", R"(["message"])", R"({"message":"x","function":"alert(1)//"})",
                             R"({"message":"x","function":"a..b"})"})
        d.post(d.api, "callbackAlert", QString::fromUtf8(body));
    EXPECT_EQ(d.prompter.shown.size(), shown);
    EXPECT_EQ(d.api.scripts.size(), 2);
}

TEST(CanvasHandlers, LinksDownloadsAndStore)
{
    Document d;
    QStringList opened;
    // Takes the place of the system's browser. Returning true reports that the address was opened.
    d.document.setURLOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    d.post(d.canvas, "simDownload", QStringLiteral("/Users/x/site/files/guides/menu.pdf"));
    // The message gives only the last part of the path, menu.pdf, and not the folders before it.
    EXPECT_EQ(d.prompter.shown.last().message,
              "This interaction will cause the file (menu.pdf) to download.");
    // An address from the page is opened only after a question, so the answer has to be yes for it
    // to show up in opened.
    d.prompter.questionAnswers = {true};
    d.post(d.canvas, "url", QStringLiteral("https://example.com/a"));
    EXPECT_EQ(d.prompter.shown.last().kind, "question");
    EXPECT_EQ(opened, QStringList{"https://example.com/a"});

    d.handlers().openZundsStore(QString());
    d.handlers().openZundsStore(QStringLiteral("fesks/slider"));
    d.handlers().openHelpURL(QStringLiteral("http://example.com/help")); // not https: not opened
    d.handlers().openHelpURL(QStringLiteral("javascript:alert(1)"));
    // The first entry is the page's own link, checked above. An empty store path opens the front
    // of the store and a given one is appended to it. The list ends there, so neither help address
    // was opened.
    EXPECT_EQ(opened.mid(1),
              (QStringList{"https://zunds.app/store/", "https://zunds.app/store/fesks/slider"}));
}

TEST(CanvasHandlers, SwatchLogoIconsAndComponentDebug)
{
    auto fakes = std::make_shared<Fakes>();
    // The same object is installed under each of the four hooks, which is what brings their calls
    // together in one list.
    NeighbourHook<ColourHooks>::install(fakes);
    NeighbourHook<InspectorHooks>::install(fakes);
    NeighbourHook<AssetHooks>::install(fakes);
    NeighbourHook<FontHooks>::install(fakes);
    {
        // The inner scope ends the document before the hooks are taken out below, so they are
        // still installed while it is destroyed.
        Document d;
        d.post(d.canvas, "colour", QStringLiteral("swatch-7"));
        EXPECT_EQ(canvasViewState().activeSwatch, "swatch-7");

        d.post(d.canvas, "icons", QStringLiteral("refresh"));
        // A refresh posts nothing. Only initiate builds the icon sets and then reports
        // iconWebfontsLoaded, and the single icons entry below confirms that refresh did not build
        // them either.
        EXPECT_TRUE(d.posted.isEmpty());
        d.post(d.canvas, "icons", QStringLiteral("initiate"));
        // One colour message reaches the colour hook first and the inspector second, with the same
        // swatch ID that canvasViewState now holds.
        EXPECT_EQ(fakes->calls, (QStringList{"swatch swatch-7", "inspector swatch-7", "icons"}));
        ASSERT_EQ(d.posted.size(), 1);
        EXPECT_EQ(d.posted[0].first, "iconWebfontsLoaded");

        // The logo path is the user's: it stays inside its literal.
        d.handlers().setImageAsLogo(QStringLiteral("nothing"));
        // The document has already sent scripts by now, so the two logo scripts are found by
        // counting from here.
        const qsizetype before = d.canvas.scripts.size();
        d.post(d.canvas, "logo", QStringLiteral("change"));
        d.post(d.canvas, "logo", QStringLiteral("generate"));
        ASSERT_EQ(d.canvas.scripts.size(), before + 2);
        // The hook puts /tmp/copy/ in front of the path it is given. The expected value is the
        // bare prefix, so after setting the logo to nothing the path handed over was empty.
        const QString logo = jsLiteral(QStringLiteral("/tmp/copy/"));
        EXPECT_EQ(d.canvas.scripts[before], "TIO.attr('src'," + logo + ");");
        EXPECT_EQ(d.canvas.scripts[before + 1],
                  "$(\"#zund-\"+CB+\" .navbar-brand img\").attr('src'," + logo + ");AEOM();");

        // Component debug lines wait for a component.
        d.post(d.api, "debug", QStringLiteral("early"));
        // The count is still 1 from the icon notification: the early line was dropped, not kept
        // for later, as the check after the next message also finds only hello.
        EXPECT_EQ(d.posted.size(), 1);
        d.handlers().setComponentTargetID(QStringLiteral("fesk-12"));
        d.post(d.api, "debug", QStringLiteral("hello"));
        ASSERT_EQ(d.posted.size(), 2);
        EXPECT_EQ(d.posted[1].second.toMap(), (QVariantMap{{"id", "fesk-12"}, {"message", "hello"}}));
    }
    NeighbourHook<ColourHooks>::install(nullptr);
    NeighbourHook<InspectorHooks>::install(nullptr);
    NeighbourHook<AssetHooks>::install(nullptr);
    NeighbourHook<FontHooks>::install(nullptr);
}

TEST(APIWebViewPriming, PrimesOncePerLoadWithLiteralValues)
{
    QStringList scripts;
    QList<QVariantMap> valueCalls;
    QStringList debug;
    APIWebViewPriming::Host host;
    host.executeAPIJS = [&](const QString &s) { scripts << s; };
    // Both kinds of call go into scripts, which keeps their order, but only calls with values are
    // added to valueCalls. Entry 0 there therefore belongs to entry 1 of scripts.
    host.executeAPIJSWithValues = [&](const QString &s, const QVariantMap &v) {
        scripts << s;
        valueCalls << v;
    };
    // Only one resource can be read. Its text holds a closing script tag, so the test can tell
    // that the code arrives unchanged as a value and is not pasted into script text.
    host.readResource = [](const QString &path) -> std::optional<QString> {
        return path == "js/core/fesk-environment-utilities.js"
                   ? std::optional<QString>("var env = '</script>';")
                   : std::nullopt;
    };
    // Collects characters that can end a string or a script block too early: both kinds of quote,
    // the line separator U+2028, which older JavaScript treats as a line end inside a string, and
    // a closing script tag.
    const QString hostile = QString::fromUtf8("O'Brien \"x\"\u2028</script>");
    host.projectSettings = [&] {
        return QVariantMap{{"frameworkVersion", "bootstrap5"}, {"twitterUserName", hostile}};
    };
    QVariantMap selection;
    // Captured by reference, so a later assignment to selection changes what the priming code
    // reads next.
    host.selection = [&] { return selection; };
    host.appVersion = [] { return QStringLiteral("7.0.0"); };
    host.activeBreakpoint = [] { return 3; };
    host.feskDebug = [&](const QString &t) { debug << t; };
    APIWebViewPriming priming(host);

    priming.didFinishNavigation();
    EXPECT_TRUE(scripts.isEmpty()); // nothing pending

    selection = {{"additional", QVariantMap{{"custom-fesk-name", "Slider"}}}};
    // Sets what the next finished load is to insert. Until this call, a finished navigation does
    // nothing, as the check above shows.
    priming.setPending(QStringLiteral("<div class=\"a\">it's</div>"), QStringLiteral("2.1"));
    priming.didFinishNavigation();
    // One load sends three scripts in a fixed order: the variables, the environment utilities and
    // then the markup with the call to init, which can use what the first two set up.
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_TRUE(scripts[0].startsWith("var zundsAppVersion = \"7.0.0\";var activeBreakpoint = 3;"));
    EXPECT_TRUE(scripts[0].contains("var twitterUsername = " + jsLiteral(hostile) + ";"));
    EXPECT_TRUE(scripts[0].endsWith("var inGlobalArea = false;"));
    ASSERT_EQ(valueCalls.size(), 2);
    EXPECT_EQ(valueCalls[0], (QVariantMap{{"code", "var env = '</script>';"}}));
    // The instance's markup, the version and the framework go in as values,
    // the markup through the sanitiser (missing here, so the area stays empty).
    EXPECT_EQ(valueCalls[1], (QVariantMap{{"sanitiser", QString()},
                                          {"markup", "<div class=\"a\">it's</div>"},
                                          {"version", "2.1"},
                                          {"framework", "bootstrap5"}}));
    EXPECT_TRUE(scripts[2].contains("ZundsInert.neutralise(holder)"));
    EXPECT_TRUE(scripts[2].contains("init(version, framework);"));
    // The name comes from the selection and the version from setPending, so the debug line joins
    // two sources.
    EXPECT_EQ(debug, QStringList{"[FESK SELECTED] name : Slider - version : 2.1"});

    priming.didFinishNavigation(); // primed once per load
    EXPECT_EQ(scripts.size(), 3);

    // A load that finishes while a newer one of the page is under way
    // primes, and the newer one is primed as well when it finishes.
    bool loading = true;
    host.stillLoading = [&] { return loading; };
    // priming.host() gives the host that the priming object consults, so the callback is set there
    // and not just on the local one.
    priming.host().stillLoading = host.stillLoading;
    priming.setPending(QStringLiteral("<b>x</b>"), QStringLiteral("2.2"));
    priming.didFinishNavigation();
    // Three more scripts, from 3 to 6. As stillLoading returned true, the markup stays pending
    // after this priming, and the next finished load brings the count to 9. With loading false it
    // is then used up, so a further finish adds nothing.
    EXPECT_EQ(scripts.size(), 6);
    loading = false;
    priming.didFinishNavigation();
    ASSERT_EQ(scripts.size(), 9);
    EXPECT_EQ(valueCalls.last().value("version").toString(), QStringLiteral("2.2"));
    priming.didFinishNavigation();
    EXPECT_EQ(scripts.size(), 9);
    // The global entry alone turns inGlobalArea on. The first priming, whose selection had no such
    // entry, ended its variables with false. currentValues can be read without a finished
    // navigation.
    selection = {{"global", "1"}};
    priming.setPending(QString(), QString());
    EXPECT_TRUE(priming.currentValues().inGlobalArea);
}
