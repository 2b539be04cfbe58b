// Links and the document window: magic links a canvas posts run as link
// actions at once, and a live-preview address that came before the window
// is handed to it when it is made.
#include "app/delegate/appdelegate.h"
#include "app/delegate/deeplinkrouter.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wiredeeplinks.h"
#include "classes/classsystemhooks.h"
#include "model/jsonlinks.h"
#include "platform/preferences.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zunds {
namespace {

struct RecordingClasses : ClassSystemHooks
{
    QStringList names;
    bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &, bool, const QString &) override
    {
        names << record.value("name").toString();
        return true;
    }
};

TEST(DeepLinksWindow, MagicLinksAndLivePreviewsReachTheDocumentWindow)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);
    AppDelegate delegate(prefs);
    test::ScriptedPrompter prompter;
    delegate.setPrompter(&prompter);
    delegate.applicationDidFinishLaunching();
    wireDeepLinks(delegate);
    delegate.deepLinks().processDeepLink(QUrl("x-com-tumult-hype-preview://127.0.0.1:49152/preview/A1/index.html"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).title, "Hype Preview Unavailable");

    mainAppWindow window;
    window.show();
    // The window installs the real class system; this test records the class
    // the link hands over instead.
    auto classes = std::make_shared<RecordingClasses>();
    NeighbourHook<ClassSystemHooks>::install(classes);
    EXPECT_EQ(window.document().hypePreviewURL, QUrl("http://127.0.0.1:49152/preview/A1/index.html"));

    test::RecordingScriptView api;
    window.document().setAPIView(&api);
    const QString payload = encodedURLStringForDeepLinkParameter(
        QString::fromLatin1(QByteArray(R"({"name":"hero","breakpoint-1":[]})").toBase64()));
    prompter.questionAnswers = {true}; // the link's class is added only after the user agreed
    window.document().receiveScriptMessage(&api, "magic", "https://www.pelmora.com/magic/?r=add/class&data=" + payload);
    EXPECT_EQ(classes->names, QStringList{"hero"});

    window.document().setAPIView(nullptr);
    NeighbourHook<ClassSystemHooks>::install(nullptr);
}

} // namespace
} // namespace zunds
