// The document window's font operations against a recording canvas and the
// dispatcher's real rows.
#include "fontfetchtestsupport.h"

#include "canvas/scriptmessagedispatcher.h"
#include "fonts/documentfonts.h"
#include "support/recordingscriptview.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives DocumentFonts without a window: a loopback HTTPS server answers its fetches, a FontStore
// in a temporary folder holds its lists, and a recording view keeps the scripts sent to the
// canvas. SetUp fills the routes, the store and the host callbacks before DocumentFonts is built.
// Tests then call it directly or dispatch messages as the canvas would, and read the outcome from
// the canvas, codePage and opened. Fetched answers arrive through the event loop, so tests wait
// with spinUntil for whatever depends on them.
class DocumentFontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // server without a port.
        ASSERT_TRUE(server.isListening());
        server.route("/css2", LoopbackHttps::Response{200, "@font-face{font-family:'A';src:url(/f.ttf);}", "text/css"});
        server.route("/f.ttf", LoopbackHttps::Response{200, "font", "font/ttf"});
        server.route("/kit1.css", LoopbackHttps::Response{200,
                                                          "@font-face{font-family:'kit';font-weight:700;}"
                                                          "@font-face{font-family:'kit';font-weight:400;}",
                                                          "text/css"});
        fetcher = std::make_unique<FontFetcher>(loopbackServices(server), cache.path());
        dispatcher.setActiveCanvasProvider([this] { return &canvas; });
        // The store is filled before DocumentFonts is built on it. The entries go in unsorted; the
        // first test expects them back as "Inter:700/,/Lato".
        store.writeInstalledGoogleFonts({"Lato", "Inter:700"});
        store.addLocalFont({{"familyName", "MyLocal"}, {"name", "My Local"}, {"fileArray", QStringList{"a.woff"}}});
        DocumentFonts::Host host;
        host.executeJS = [this](const QString &script) { canvas.executeJS(script); };
        host.projectOpen = [] { return true; };
        // The lambda reads classes at the time of the call, so a test can set its class records
        // after SetUp has run.
        host.classRecords = [this] { return classes; };
        host.updateHostedFont = [this](const QString &kind, const QString &url) { codePage << kind + "=" + url; };
        host.openMissingFontManager = [this](const QStringList &missing) { opened << missing.join(','); };
        host.closeMissingFontManager = [this] { opened << "closed"; };
        fonts = std::make_unique<DocumentFonts>(dispatcher, store, *fetcher, host);
    }

    void report(const QString &names)
    {
        // Takes the same way in as a message from the page: the dispatcher finds the row by name
        // and gets the canvas as sender. The names are one comma-separated string.
        dispatcher.dispatch({QStringLiteral("hostedWebFontsComplete"), names, &canvas});
    }
    // The canvas records other scripts too, so tests pick theirs by its opening text. The recorded
    // order is kept, which makes first() the earliest match.
    QStringList sent(const QString &start) const
    {
        QStringList matching;
        for (const QString &script : canvas.scripts)
            if (script.startsWith(start))
                matching << script;
        return matching;
    }

    // Declaration order matters: members are destroyed in reverse, so fonts goes first, while the
    // dispatcher, store and fetcher it was built with, and the lists its host callbacks write to,
    // still exist.
    LoopbackHttps server;
    QTemporaryDir cache, support;
    FontStore store{support.path()};
    std::unique_ptr<FontFetcher> fetcher;
    ScriptMessageDispatcher dispatcher;
    RecordingScriptView canvas;
    QVariantList classes;
    QStringList codePage, opened;
    std::unique_ptr<DocumentFonts> fonts;
};

} // namespace

TEST_F(DocumentFontsTest, TheCanvasGetsCachedSheetsAndLocalRulesAsInertText)
{
    fonts->setUpWebFonts();
    EXPECT_EQ(fonts->installedFontsText(), "Inter:700/,/Lato");
    EXPECT_TRUE(fonts->localFontsCSS().contains("font-family:'MyLocal'"));
    dispatcher.dispatch({QStringLiteral("loadFont"), QStringLiteral("load"), &canvas});
    // The load script depends on fetched sheets, so it turns up only after the event loop has run
    // for a while.
    ASSERT_TRUE(spinUntil([&] { return !sent("loadHostedFonts(").isEmpty(); }));
    const QString load = sent("loadHostedFonts(").first();
    EXPECT_TRUE(load.startsWith("loadHostedFonts(\"Inter:700/,/Lato\",\"\","));
    // The cache as the program's scheme serves it to the canvas.
    EXPECT_TRUE(load.contains("zunds://local/"));
    EXPECT_FALSE(load.contains("file:"));
    EXPECT_FALSE(load.contains(server.origin())); // every source points into the cache
    const QStringList local = sent("$('#zunds-local-web-fonts').append(document.createTextNode(");
    ASSERT_EQ(local.size(), 1);
    EXPECT_TRUE(local.first().contains("MyLocal/a.woff"));
}

TEST_F(DocumentFontsTest, TheFirstReportOnlyRecordsLaterOnesCheck)
{
    // No installed or local font is called Nowhere, so a check that runs has exactly this one name
    // to report as missing.
    classes = {QVariantMap{{"name", ".x"}, {"rules", "font-family:Nowhere;"}}};
    fonts->setUpWebFonts();
    report("Lato,Inter:700");
    EXPECT_EQ(fonts->hostedFontNames(), QStringList({"Lato", "Inter:700"}));
    // The condition never holds, so this spins for the full 200 ms. A check started by the first
    // report would get its chance to run here; without the wait, the empty list below would prove
    // little.
    spinUntil([] { return false; }, 200);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(fonts->checkOnReport());
    report("Lato");
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList({"Nowhere"}));

    // An install may ask the next report to skip the check.
    fonts->processInstallGoogleFont("Open+Sans", false);
    // The false passed to the install call is what turns the check off; just before it,
    // checkOnReport() was true.
    EXPECT_FALSE(fonts->checkOnReport());
    EXPECT_TRUE(store.readInstalledGoogleFonts().contains("Open+Sans"));
    EXPECT_TRUE(fonts->installedFontsText().contains("Open+Sans"));
}

TEST_F(DocumentFontsTest, AKitAddsItsFacesToTheHostedNamesAndTheCodePageFollows)
{
    fonts->setUpWebFonts();
    fonts->setTypekitKitID("kit1");
    ASSERT_TRUE(spinUntil([&] { return fonts->typekitFontDetails().size() == 2; }));
    // Wait for two entries because the Google address and the kit address are reported separately,
    // as "kind=url" strings.
    ASSERT_TRUE(spinUntil([&] { return codePage.size() >= 2; }));
    EXPECT_TRUE(codePage.contains("adobe-fonts=" + server.origin() + "/kit1.css"));
    EXPECT_TRUE(codePage.first().startsWith("google-fonts=" + server.origin() + "/css2?family=Inter:wght@700"));
    report("Lato");
    // The canvas reported only Lato; the other two names come from the kit's faces. Weight 400
    // gives the plain "kit" and weight 700 gives "kit:700", in that order although the sheet lists
    // 700 first.
    EXPECT_EQ(fonts->hostedFontNames(), QStringList({"Lato", "kit", "kit:700"}));

    // A kit id that would change the address fetches nothing and leaves no faces.
    codePage.clear();
    fonts->setTypekitKitID("kit1.css?x=");
    ASSERT_TRUE(spinUntil([&] { return !codePage.isEmpty(); }));
    EXPECT_TRUE(fonts->typekitFontDetails().isEmpty());
    EXPECT_TRUE(codePage.contains("adobe-fonts="));
}

TEST_F(DocumentFontsTest, AWindowClosedWhileItsSheetsAreFetchedIsNotReachedAfterwards)
{
    // The program's fetcher outlives a document window: its answers come
    // after the window's fonts are gone.
    fonts->refreshHostedFonts();
    // No event loop runs between the refresh and this reset, so answers to the refresh can only
    // come in once the object is gone.
    fonts.reset();
    // The hits show that the requests did go out, so there really are answers with no window left
    // to receive them.
    ASSERT_TRUE(spinUntil([this] { return server.hits("/css2") >= 2; }));
    // A fetch started later ends after the build's answers have come and gone.
    EXPECT_TRUE(fetchNow(*fetcher, server.origin() + "/css2?family=Later").ok);
}
