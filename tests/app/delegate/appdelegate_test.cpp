#include "app/delegate/appdelegate.h"
#include "support/testfiles.h"

#include "app/delegate/archivedlists.h"
#include "app/delegate/delegatewindows.h"
#include "app/delegate/firstlaunchdefaults.h"
#include "model/archive/keyedarchive.h"
#include "platform/appearance.h"
#include "platform/soundplayer.h"
#include "support/scriptedprompter.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::EnvGuard;

// Logs window requests as short words in the order they arrive, so comparing one list checks both
// which windows were asked for and their sequence.
struct FakeWindows : DelegateWindows
{
    QStringList calls;
    bool terms = false;
    bool termsWindowExists() const override { return terms; }
    // Setting the flag together with the log entry makes termsWindowExists() answer true from the
    // first showing on. Nothing here sets it back, not even agreeing to the terms.
    void showTermsWindow() override { terms = true, calls << "terms"; }
    void openSetUpWindow() override { calls << "setup"; }
    void openStartWindow() override { calls << "start"; }
    void closeStartWindow() override { calls << "close-start"; }
    bool bringToFront() override
    {
        calls << "front";
        return true;
    }
};

struct FakeAppearance : SystemAppearance
{
    QString style;
    bool reduce = false;
    bool reduceMotion() const override { return reduce; }
    QString interfaceStyle() const override { return style; }
    // The style is stored before the signal goes out, because a slot that reads interfaceStyle()
    // during the signal must already see the new value.
    void flip(const QString &s)
    {
        style = s;
        Q_EMIT interfaceStyleChanged();
    }
};

struct RecordingPlayer : SoundPlayer
{
    QStringList played;
    // Keeps only the file name, so expectations do not depend on the temporary directory's path.
    // The volume is ignored.
    void play(const QString &path, double) override { played << QFileInfo(path).fileName(); }
};

using test::writeFile;

class AppDelegateTest : public ::testing::Test
{
protected:
    // Must spell the same path as supportEnv below. Tests seed files through this one while the
    // delegate finds its folder through the environment variable.
    QString support() const { return dir.path() + "/share/Zunds 7"; }
    // The delegate receives plain addresses of fixture members, so it has to die before them; each
    // test holds it in a local variable, which ensures that. No prompter and no bridge hooks are
    // set here, so tests that need them add them afterwards.
    std::unique_ptr<AppDelegate> makeDelegate()
    {
        auto delegate = std::make_unique<AppDelegate>(prefs);
        delegate->setWindows(&windows);
        delegate->setSystemAppearance(&appearance);
        delegate->setSoundPlayer(&player);
        // Browser lookup is pointed at a folder inside the temporary directory, which a test fills
        // with its own desktop entries.
        delegate->setBrowserLookup({dir.path() + "/applications"}, QString());
        return delegate;
    }

    // Has to stay the first member: the initialisers below call dir.path(), and members are
    // destroyed in reverse order, so the preferences and guards are gone before the directory is
    // removed.
    QTemporaryDir dir;
    EnvGuard supportEnv{"ZUNDS_SUPPORT_DIR", dir.path() + "/share/Zunds 7"};
    EnvGuard resourceEnv{"ZUNDS_RESOURCE_DIR", dir.path() + "/bundle"};
    // Naming the path must not create the file. The terms test relies on it being absent until the
    // user agrees.
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
    FakeWindows windows;
    FakeAppearance appearance;
    RecordingPlayer player;
};

TEST_F(AppDelegateTest, TermsGateLeavesNoTraceUntilAgreed)
{
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(windows.calls, QStringList{"terms"});
    // Looks at the parent folder rather than support(), so even an empty "share" directory left
    // behind would fail the test.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/share"));
    EXPECT_FALSE(QFileInfo::exists(prefs.filePath()));
    EXPECT_EQ(AppDelegate::instance(), delegate.get());
    // These sizes are pinned on purpose: adding or removing an entry in one of the lists means
    // changing the number here too.
    EXPECT_EQ(delegate->browserBundleIDs().size(), 20);
    EXPECT_EQ(delegate->codeEditorBundleIDs().size(), 13);
    EXPECT_EQ(delegate->aiAssistantBundleIDs().size(), 4);
    EXPECT_EQ(delegate->zundCategories().size(), 28);
    EXPECT_EQ(delegate->timeZoneList().size(), 23);
    // The preferences file was just found to be absent, so this answer and the two after it are
    // what the getters give with nothing stored.
    EXPECT_EQ(delegate->chosenCodeEditor(), "com.pelmora.zunds");
    EXPECT_FALSE(delegate->useOutsideCodeEditor());
    EXPECT_EQ(delegate->chosenAIAssistantApp(), "none");
    // Asking again while the window is up opens nothing new.
    delegate->checkTermsAndConditions();
    EXPECT_EQ(windows.calls, QStringList{"terms"});

    // One call has to do all of the following: store the agreement, create the log and the data
    // folder, write the defaults and open the set-up window.
    delegate->agreeToTerms();
    EXPECT_EQ(windows.calls, (QStringList{"terms", "setup"}));
    EXPECT_TRUE(prefs.boolValue("termsConditionsAgreeV8"));
    EXPECT_TRUE(QFileInfo(support() + "/logs/runtime.log").isFile());
    EXPECT_TRUE(QFileInfo(support() + "/data").isDir());
    // Walks the table of defaults itself, so an entry added there is covered without touching this
    // test. The key is printed when it is missing.
    for (const DefaultEntry &e : firstLaunchDefaults())
        EXPECT_TRUE(prefs.contains(e.key)) << e.key.toStdString();
    EXPECT_FALSE(delegate->startWindowIsOpen());

    // The start window opens only after set-up is finished, not when the terms are accepted. The
    // flag checked next is half of what the following test seeds to skip both earlier windows.
    delegate->setupWindowFinished();
    EXPECT_EQ(windows.calls, (QStringList{"terms", "setup", "start"}));
    EXPECT_TRUE(prefs.boolValue("ZundsAlreadyBeenLaunched"));
    EXPECT_TRUE(delegate->startWindowIsOpen());
}

TEST_F(AppDelegateTest, LaterStartGoesStraightToTheStartWindow)
{
    // Recreates the state a finished first run leaves behind, then disturbs single keys to see how
    // the launch treats them.
    writeFirstLaunchDefaults(prefs);
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);
    // Simulates a preferences file that lacks one default. The launch must put back "1" for this
    // key, yet leave "Pro", which the next line stores over a default, as it is.
    prefs.remove("playSoundEffects");
    prefs.setText("AppWorkMode", "Pro");
    writeFile(support() + "/logs/runtime.log", "last run\n");

    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(windows.calls, QStringList{"start"});
    EXPECT_EQ(prefs.stringValue("playSoundEffects"), "1");
    EXPECT_EQ(prefs.stringValue("AppWorkMode"), "Pro");
    // The log was seeded with a line of text, so size 0 shows that each launch starts the log over
    // instead of appending to it.
    EXPECT_EQ(QFileInfo(support() + "/logs/runtime.log").size(), 0);
    EXPECT_EQ(delegate->previewPort(), 8080);
}

TEST_F(AppDelegateTest, BridgeFollowsUseMCPServerOnThePortRule)
{
    writeFirstLaunchDefaults(prefs);
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", true);
    prefs.setNumber("MCPBridgeServerPort", 41234);
    auto delegate = makeDelegate();
    QList<quint16> started;
    int stopped = 0;
    // Stands in for the real server. Returning true reports a successful start, which is what
    // bridgeRunning() then reflects.
    delegate->hooks.startBridgeServer = [&](quint16 port) {
        started << port;
        return true;
    };
    delegate->hooks.stopBridgeServer = [&] { ++stopped; };
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(started, QList<quint16>{41234});
    EXPECT_TRUE(delegate->bridgeRunning());
    prefs.setBool("useMCPServer", false);
    // The same method starts and stops the bridge: it reads useMCPServer again on each call, so
    // with the flag now false it calls the stop hook.
    delegate->launchMCPServer();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(delegate->bridgeRunning());

    // A port outside 1024..49151 (or none) starts the bridge on 40055, written back.
    prefs.setBool("useMCPServer", true);
    // Covers both edges of the range from each side. For example 1023 falls back to 40055 while
    // 1024 is kept, and 49151 is kept while 50000 falls back.
    for (qlonglong stored : {80ll, 50000ll, 0ll, -1ll, 1023ll, 1024ll, 49151ll}) {
        prefs.setNumber("MCPBridgeServerPort", stored);
        started.clear();
        delegate->launchMCPServer();
        const quint16 expected = stored >= 1024 && stored <= 49151 ? quint16(stored) : 40055;
        EXPECT_EQ(started, QList<quint16>{expected}) << stored;
        EXPECT_EQ(prefs.integerValue("MCPBridgeServerPort"), expected) << stored;
        // Stops the bridge after each value, so the next round begins from the stopped state and
        // records a start of its own. The flag is then turned on again for that round.
        prefs.setBool("useMCPServer", false);
        delegate->launchMCPServer();
        prefs.setBool("useMCPServer", true);
    }
    // Separate from the loop because an absent key is not the same as a stored 0. Both must end
    // with 40055 used and written back.
    prefs.remove("MCPBridgeServerPort");
    started.clear();
    delegate->launchMCPServer();
    EXPECT_EQ(started, QList<quint16>{40055});
    EXPECT_EQ(prefs.integerValue("MCPBridgeServerPort"), 40055);
    // The hooks refer to locals declared after the delegate, and those are destroyed before it.
    // Ending the run here means a hook it calls still finds them alive.
    delegate->applicationWillTerminate();
}

TEST_F(AppDelegateTest, TheFirstRunStartsTheBridgeOnceTheTermsAreAgreed)
{
    // No preference is seeded, so the bridge starts here from the first-launch defaults alone.
    auto delegate = makeDelegate();
    QList<quint16> started;
    QStringList checked;
    delegate->hooks.startBridgeServer = [&](quint16 port) {
        started << port;
        return true;
    };
    // The hook is called even when no assistant has been chosen. It then receives "none", so an
    // implementation has to cope with that value.
    delegate->hooks.checkAIAssistantMCPConfig = [&](const QString &app) { checked << app; };
    delegate->applicationDidFinishLaunching();
    // Nothing listens while the terms window is up.
    EXPECT_EQ(windows.calls, QStringList{"terms"});
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(prefs.filePath()));

    delegate->agreeToTerms();
    EXPECT_EQ(started, QList<quint16>{40055});
    EXPECT_TRUE(delegate->bridgeRunning());
    EXPECT_EQ(checked, QStringList{"none"});
    EXPECT_EQ(prefs.integerValue("MCPBridgeServerPort"), 40055);
    // The set-up window and the start window change nothing of it.
    delegate->setupWindowFinished();
    // Still one start in total: finishing set-up must not launch the bridge a second time.
    EXPECT_EQ(started.size(), 1);
    delegate->applicationWillTerminate();
}

TEST_F(AppDelegateTest, ThemeFollowsTheSystemOnlyWhenAsked)
{
    auto delegate = makeDelegate();
    QStringList posted;
    QObject::connect(delegate.get(), &AppDelegate::changeAppColour, [&](const QString &s) { posted << s; });
    prefs.setText("AppThemeStyle", "matchOS");
    appearance.style = "Dark";
    // Takes on the dark style without announcing it. The list checked after the flip holds just
    // "Light", so this first reading posted nothing.
    delegate->getAppTheme();
    EXPECT_TRUE(delegate->darkInterface());
    delegate->setSystemAppearance(&appearance);
    // The launch is not run in this test, so the connection to the system's signal is made by
    // hand.
    QObject::connect(&appearance, &SystemAppearance::interfaceStyleChanged, delegate.get(),
                     &AppDelegate::osThemeChanged);
    appearance.flip("");
    EXPECT_FALSE(delegate->darkInterface());
    EXPECT_EQ(posted, QStringList{"Light"});

    // The interface is already light, yet a second "Light" is posted, because the stored choice
    // changed from "matchOS" to a fixed theme.
    delegate->setAppTheme("Light");
    EXPECT_EQ(posted, (QStringList{"Light", "Light"}));
    delegate->setAppTheme("Light");  // same choice again: nothing posted
    delegate->setAppTheme("Purple"); // not a theme
    appearance.flip("Dark");         // fixed theme ignores the system
    EXPECT_EQ(posted.size(), 2);
    EXPECT_FALSE(delegate->darkInterface());
    EXPECT_EQ(prefs.stringValue("AppThemeStyle"), "Light");

    // The system went dark while the fixed theme ignored it. Returning to "matchOS" must read the
    // current style at once, since no new signal will come.
    delegate->setAppTheme("matchOS");
    EXPECT_EQ(posted.last(), "Dark");
    EXPECT_TRUE(delegate->darkInterface());
}

TEST_F(AppDelegateTest, SoundsPlayOnlyWhenOnAndOnlyOurOwn)
{
    writeFile(dir.path() + "/bundle/sounds/tone1.wav", "RIFF");
    // This file really exists one level above the sounds folder. Without it "../secret" would stay
    // silent merely for being missing, and the test would prove nothing about names that leave the
    // folder.
    writeFile(dir.path() + "/bundle/secret.wav", "RIFF");
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    // The setting is the text "0" or "1", and it is looked up on each call: the same tone is
    // silent now and plays after the change, with no restart between.
    prefs.setText("playSoundEffects", "0");
    delegate->playSoundFile("tone1", 0.5);
    prefs.setText("playSoundEffects", "1");
    delegate->playSoundFile("tone1", 0.5);
    delegate->playSoundFile("missing", 0.5);
    delegate->playSoundFile("../secret", 0.5);
    EXPECT_EQ(player.played, QStringList{"tone1.wav"});
}

TEST_F(AppDelegateTest, CheckBoxesStoreOnlyKnownTextKeys)
{
    auto delegate = makeDelegate();
    EXPECT_TRUE(delegate->setupPrefCheckBox("enableDevMode", "1"));
    // The value is kept as the text "1", which is the form the sound and theme tests also use for
    // their settings.
    EXPECT_EQ(prefs.value("enableDevMode"), QVariant(QString("1")));
    // Agreement to the terms cannot be given through a check box. A refused key returns false and,
    // as the last line checks, leaves nothing stored.
    EXPECT_FALSE(delegate->setupPrefCheckBox("termsConditionsAgreeV8", "1"));
    EXPECT_FALSE(delegate->setupPrefCheckBox("useMCPServer", "1")); // a flag, not a check-box text
    EXPECT_FALSE(delegate->setupPrefCheckBox("ValueKinds/x", "1"));
    EXPECT_FALSE(prefs.contains("termsConditionsAgreeV8"));
}

TEST_F(AppDelegateTest, WaitingFilesPutProjectsFirst)
{
    auto delegate = makeDelegate();
    int changes = 0;
    QObject::connect(delegate.get(), &AppDelegate::waitingFilesChanged, [&] { ++changes; });
    // Projects move to the front and keep their own order, and the other files follow in theirs.
    // So one.zund and two.zund, second and fourth here, become first and second.
    delegate->prepareWaitingFileArray(
        {"/a/pack.zexpac", "/b/one.zund", "/c/theme.zundstheme", "/d/two.zund"});
    EXPECT_EQ(delegate->waitingFileArray(),
              (QStringList{"/b/one.zund", "/d/two.zund", "/a/pack.zexpac", "/c/theme.zundstheme"}));
    // New files are merged into the waiting list rather than replacing it. The third project lands
    // at index 2, behind the two earlier projects and ahead of the package that held that place.
    delegate->openFiles({"/e/three.zund"});
    EXPECT_EQ(delegate->waitingFileArray().at(2), "/e/three.zund");
    // One signal for each call, not for each file: five files arrived in two calls.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(windows.calls, QStringList{"front"});
}

TEST_F(AppDelegateTest, BrowserMenuListsInstalledBrowsersInOrder)
{
    const QString apps = dir.path() + "/applications/";
    writeFile(apps + "firefox-esr.desktop",
              "[Desktop Entry]\nName=Firefox ESR\nExec=firefox-esr %u\nIcon=firefox-esr\n");
    writeFile(apps + "brave-browser.desktop", "[Desktop Entry]\nName=Brave\nExec=brave\n");
    writeFile(apps + "chromium.desktop", "[Desktop Entry]\nName=Chromium\nExec=chromium %U\n");
    // Hidden=true marks a desktop entry as deleted, so Chrome must stay out of the menu although
    // its file exists and its identifier is asked for.
    writeFile(apps + "google-chrome.desktop", "[Desktop Entry]\nName=Chrome\nExec=chrome\nHidden=true\n");

    const auto names = [](const QList<InstalledBrowser> &list) {
        QStringList out;
        for (const auto &b : list)
            out << b.id + "=" + b.name;
        return out;
    };
    // The result follows this order, not that of the files. The last identifier has no desktop
    // entry here and is dropped.
    QStringList ids = {"com.apple.Safari", "org.mozilla.firefox", "com.google.Chrome", "com.brave.Browser",
                       "company.thebrowser.Browser"};
    // The Safari identifier stands for the system's default browser, so it takes the name from
    // chromium.desktop. The trailing slash is cut off to pass a plain folder path.
    EXPECT_EQ(names(findInstalledBrowsers(ids, {apps.chopped(1)}, "chromium.desktop")),
              (QStringList{"com.apple.Safari=Chromium", "org.mozilla.firefox=Firefox ESR",
                           "com.brave.Browser=Brave"}));
    // A default browser that is already listed is not listed twice.
    EXPECT_EQ(names(findInstalledBrowsers(ids, {apps.chopped(1)}, "firefox-esr.desktop")).size(), 2);

    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    delegate->setNewInstallDefaultPreviewInBrowser();
    // Firefox and Brave are both installed. Firefox is taken, which also comes first in the menu
    // order.
    EXPECT_EQ(prefs.stringValue("browserPreviewApp"), "org.mozilla.firefox");
    delegate->setUpBrowserMenu();
    EXPECT_EQ(delegate->defaultPreviewBrowser(), "org.mozilla.firefox");
    prefs.setText("browserPreviewApp", "com.operasoftware.Opera"); // no longer installed
    delegate->setUpBrowserMenu();
    // A stored browser that is gone leaves the default empty. It is not quietly replaced by
    // another installed one.
    EXPECT_TRUE(delegate->defaultPreviewBrowser().isEmpty());
    EXPECT_EQ(delegate->installedBrowsers().size(), 2);
}

TEST_F(AppDelegateTest, IconLibraryTakesShippedCoreEntriesOnce)
{
    const auto icon = [](const char *id, const char *name, bool core) {
        return QVariantMap{{"id", id}, {"icon-name", name}, {"core-icon", core}};
    };
    QDir().mkpath(dir.path() + "/bundle/icons/icon-library-core");
    writeFile(dir.path() + "/bundle/icons/icon-library-core/star.svg", "<svg/>");
    // The shipped library and the user's library below share the id "star", which sets up the
    // conflict this test is about.
    ASSERT_TRUE(writeArchivedArray(dir.path() + "/bundle/icons/icon-library.dat",
                                   {icon("star", "core-star", true), icon("bolt", "core-bolt", true)}));
    ASSERT_TRUE(writeArchivedArray(dir.path() + "/bundle/icons/icon-sets.dat",
                                   {QVariantMap{{"id", "core"}, {"name", "Core"}, {"core-set", true}}}));
    QDir().mkpath(support() + "/data");
    ASSERT_TRUE(writeArchivedArray(support() + "/data/icon-library.dat",
                                   {icon("mine", "user-mine", false), icon("star", "user-star", false)}));
    // With these flags set the launch passes the terms and set-up windows and gets as far as
    // loading the libraries.
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);

    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    QStringList names;
    for (const QVariant &v : delegate->iconLibrary())
        names << v.toMap().value("icon-name").toString();
    // For the shared id the shipped core entry wins, so "user-star" is gone. The user's own "mine"
    // survives and stays ahead of the core entries.
    EXPECT_EQ(names, (QStringList{"user-mine", "core-star", "core-bolt"}));
    EXPECT_EQ(delegate->iconSets().first().toMap().value("id"), "icon-set-all");
    // In memory there are two sets, the added "icon-set-all" and the shipped "core". The file on
    // disk must hold just the second.
    EXPECT_EQ(delegate->iconSets().size(), 2);
    const auto storedSets = readArchivedArray(support() + "/data/icon-sets.dat");
    ASSERT_TRUE(storedSets.has_value());
    ASSERT_EQ(storedSets->size(), 1); // "All" is never stored
    EXPECT_EQ(storedSets->first().toMap().value("id"), "core");
    EXPECT_EQ(prefs.doubleValue("appIconVersion"), 0.6);
    // The drawings are copied as well, into the support folder itself and not into its data
    // folder.
    EXPECT_TRUE(QFile::exists(support() + "/icon-library-core/star.svg"));
    EXPECT_TRUE(delegate->customClassLibrary().isEmpty());
}

TEST_F(AppDelegateTest, NewGoogleFontsAreAddedOnlyOnce)
{
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);
    QDir().mkpath(support() + "/data");
    const QString fonts = support() + "/data/fonts.dat";
    ASSERT_TRUE(writeArchivedArray(fonts, {QString("roboto"), QString("Inter:700")}));
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    auto list = readArchivedArray(fonts);
    ASSERT_TRUE(list.has_value());
    // Two seeded entries plus 13 added make 15. A second "Inter:700" would make it 16.
    ASSERT_EQ(list->size(), 15); // the 14 new ones, "Inter:700" already there
    EXPECT_EQ(list->first().toString(), "Idiqlat:400");
    EXPECT_TRUE(list->contains(QString("roboto")));
    EXPECT_TRUE(prefs.boolValue("new-google-fonts-b9"));

    ASSERT_TRUE(writeArchivedArray(fonts, {QString("Lato")})); // the user removed them
    // The flag stored by the first run decides this, not the contents of the list. The single
    // "Lato" therefore stays alone although the new fonts are missing.
    delegate->installMissingGoogleFonts();
    EXPECT_EQ(readArchivedArray(fonts)->size(), 1);

    // A damaged list is neither replaced nor marked done.
    prefs.remove("new-google-fonts-b9");
    writeFile(fonts, "damaged");
    delegate->installMissingGoogleFonts();
    EXPECT_FALSE(prefs.contains("new-google-fonts-b9"));
}

TEST_F(AppDelegateTest, CaseSensitivityCheckAndStoredReaders)
{
    auto delegate = makeDelegate();
    EXPECT_TRUE(delegate->checkForCaseSensativeFileSystem()); // Linux file systems tell case apart
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/CaseSensitiveTest"));
    // A stored 1 overrides the probe: the same file system that was just found to tell case apart
    // is now reported as not doing so.
    prefs.setNumber("isNotCaseSensativeFileSystem", 1);
    EXPECT_FALSE(delegate->checkForCaseSensativeFileSystem());

    writeFile(dir.path() + "/fesk/data.fesk", "not an archive");
    // This reader takes the folder, while readCustomZundData() takes the path of the file itself.
    // Both report damaged or missing data as an empty optional.
    EXPECT_FALSE(getFeskData(dir.path() + "/fesk").has_value());
    EXPECT_FALSE(readCustomZundData(dir.path() + "/missing/data.znd").has_value());
    writeFile(dir.path() + "/hero/data.znd",
              archive::encodeKeyedArchive(archive::Value::fromVariant(
                  QVariantMap{{"library", QVariantList{QString("Mine")}}, {"name", QString("Hero")}})));
    const auto section = readCustomZundData(dir.path() + "/hero/data.znd");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(section->value("library").toList(), QVariantList{QString("Mine")});
}

TEST_F(AppDelegateTest, ReducedMotionFollowsTheDesktop)
{
    appearance.reduce = true;
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(delegate->reduceMotion());
    int changes = 0;
    QObject::connect(delegate.get(), &AppDelegate::reduceMotionChanged, [&] { ++changes; });
    // Changing the field tells nobody. The delegate reads the value again only when the signal
    // arrives.
    appearance.reduce = false;
    Q_EMIT appearance.reduceMotionChanged();
    EXPECT_FALSE(delegate->reduceMotion());
    EXPECT_EQ(changes, 1);
}

TEST_F(AppDelegateTest, AlertsGoThroughThePrompter)
{
    auto delegate = makeDelegate();
    EXPECT_FALSE(delegate->callBackAlert("m", "t", "Yes", "No")); // no prompter: nothing accepted
    test::ScriptedPrompter prompter;
    prompter.questionAnswers = {true};
    prompter.textAnswers = {QString()};
    delegate->setPrompter(&prompter);
    delegate->basicAlert("Zunds", "Saved.");
    EXPECT_TRUE(delegate->callBackAlert("Replace it?", "Theme Issue", "Replace Theme", "Cancel"));
    // An empty text that was accepted is still an answer. It must come back as an optional holding
    // an empty string, distinct from an empty optional.
    EXPECT_EQ(delegate->promptUserForStringAlert({}), std::optional<QString>(QString()));
    EXPECT_FALSE(delegate->showShareItemPopover({QString("/tmp/a.png")}));
    ASSERT_EQ(prompter.shown.size(), 4);
    // callBackAlert() takes the message first and the title second, the reverse of basicAlert().
    // Index 1 is that question, and index 3 is the sharing notice.
    EXPECT_EQ(prompter.shown[1].title, "Theme Issue");
    EXPECT_EQ(prompter.shown[3].message, "Sharing is not available on this system.");
}

} // namespace
TEST_F(AppDelegateTest, ReopeningWithNothingShowingOpensTheStartWindow)
{
    auto delegate = makeDelegate();
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(/*hasVisibleWindows*/ true));
    EXPECT_EQ(windows.calls, QStringList{"front"});
    // With no window visible the start window is opened and "front" is not logged again. The call
    // returns true in both cases.
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(false));
    EXPECT_EQ(windows.calls, (QStringList{"front", "start"}));
    EXPECT_TRUE(delegate->startWindowIsOpen());
}

} // namespace zunds
