// File > Project Settings on the real window and page, driven by clicks and
// keys: every tab writes its keys into the project, the values reach the
// saved file, the framework upgrade asks (and a "Cancel" keeps Bootstrap 4),
// and Dulm, offered once its add-on is installed, asks for PHP pages and
// clean addresses.
#include "sitesupport.h"
#include "../../assets/ui/assetwindowsupport.h"

#include "app/document/projectfiles.h"
#include "app/menu/menucommands.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/wiresite.h"
#include "components/feskpaths.h"
#include "export/exportsettings.h"
#include "fonts/ui/webfontmenu.h"
#include "model/archive/keyedarchive.h"
#include "model/pageobj.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pagetreeitemmodel.h"
#include "site/settings/ui/siteoptions.h"
#include "support/libraryguard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace zunds;
using namespace zunds::test;

namespace {

// A project of two pages, on Bootstrap 5 unless told.
QString writeTwoPageProject(const QTemporaryDir &dir, const QString &file, const QString &projectID,
                            const QString &framework = QStringLiteral("bootstrap5"),
                            const QString &markup = QStringLiteral("<h1>Harbour</h1>"))
{
    ProjectState state;
    state.projectID = projectID;
    state.frameworkVersion = framework;
    // The first page keeps the values that create() gives it, while the second gets its own ID and
    // name so that the two can be told apart.
    pageObjPtr home = pageObj::create();
    pageObjPtr about = pageObj::create();
    about->setValue(QStringLiteral("pageId"), QStringLiteral("2"));
    about->setValue(QStringLiteral("name"), QStringLiteral("About"));
    state.pageData = {home, about};
    // The data-page-id values 1 and 2 tie each block to a page. Only the first page takes the
    // caller's markup, which is how the upgrade test gets its Bootstrap 4 paragraph in.
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\">%1</div></section></div>"
                                    "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>About</h1></div></section></div>")
                         .arg(markup);
    return writeInspectorProject(dir, file, state);
}

// Opens the settings by their menu command and returns them once they are visible. A missing or
// disabled command, no sheet, or a sheet that never shows all give null, so callers need just one
// check.
siteOptions *openSettings(mainAppWindow &window)
{
    QAction *action = siteCommand(menucommand::openProjectSettings);
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    siteOptions *settings = siteWindows(window)->siteOptionsController();
    return settings && waitUntil([&] { return settings->isVisible(); }) ? settings : nullptr;
}

// A click on the tab, after the tab bar's arrow brought it into view.
bool showTab(siteOptions *settings, int tab)
{
    // Both the arrows and the tabs belong to the tab bar, so clicks and tab rectangles are given
    // in its coordinates.
    QTabBar *bar = settings->tabs()->tabBar();
    QToolButton *right = nullptr;
    for (QToolButton *button : bar->findChildren<QToolButton *>())
        if (button->arrowType() == Qt::RightArrow)
            right = button;
    // Scrolls until the tab's rectangle lies wholly inside the bar. When the tabs fit, no step is
    // taken, and a missing or hidden arrow ends the loop. The limit of 20 keeps it from running
    // on. Just the right arrow is pressed, so a tab scrolled off on the left is not brought back.
    for (int step = 0; step < 20 && !bar->rect().contains(bar->tabRect(tab)) && right && right->isVisible(); ++step)
        clickInWindow(right);
    clickInWindow(bar, bar->tabRect(tab).center());
    // The result tells whether the click really changed the tab, so a click that missed is
    // reported as false.
    return settings->currentTab() == tab;
}

// Types `text` into a settings field at its end, as the user does.
void typeInto(QLineEdit *field, const QString &text)
{
    clickInWindow(field);
    field->end(false);
    QTest::keyClicks(field, text);
}

// Gives one entry per page, in page order. Comparing with {"fr", "fr"} therefore checks the number
// of pages as well as both values.
QStringList pageValues(const ProjectState &state, const char *key)
{
    QStringList values;
    for (const pageObjPtr &page : state.pageData)
        values << page->value(QString::fromLatin1(key)).toString();
    return values;
}

bool saveWithKeys(mainAppWindow &window)
{
    // Empty means that the save has not finished, which a plain bool could not tell apart from a
    // save that failed.
    std::optional<bool> saved;
    QObject::connect(&ProjectFiles::of(window.document()), &ProjectFiles::saveFinished,
                     [&](const QString &, bool ok, const QString &) { saved = ok; });
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // False stands for a save that failed and for one that did not finish in 20 seconds. The value
    // is read only after the wait has succeeded, so an empty optional is never opened.
    return waitUntil([&] { return saved.has_value(); }, 20000) && *saved;
}

} // namespace

TEST(SiteSettings, EveryTabWritesItsKeysFromClicksAndKeysAndTheSavedFileKeepsThem)
{
    QTemporaryDir dir;
    const QString path = writeTwoPageProject(dir, "tabs.zund", "TABS0001");
    // These files are really written, as the scripted panel will hand their paths to the program
    // as the user's choice.
    const QString terms = writeBytes(dir.filePath("terms.pdf"), "%PDF-1.4");
    const QString prices = writeBytes(dir.filePath("prices.pdf"), "%PDF-1.4");
    const QString exportFolder = dir.filePath("out");
    QDir().mkpath(exportFolder);
    // Stands in for the file dialogs. An answer is set before each click that opens one, since the
    // program asks during the click.
    auto panels = std::make_shared<ScriptedPanels>();
    FilePanels::install(panels);
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
    const QString id = window.document().activeOpenProjectID();
    // Fetches the project's state at each use, so every check reads what the last click or key
    // left there.
    const auto live = [&] { return window.projectTabs().projectState(id); };
    siteOptions *settings = openSettings(window);
    ASSERT_NE(settings, nullptr);

    // General: texts, the language and suffix of every page, two switches.
    typeInto(settings->field("siteName"), "Harbour Site");
    typeInto(settings->field("bodyTagClasses"), "dark wide");
    typeInto(settings->field("activeLinkClass"), "is-here");
    // The language is chosen by the item's stored value, while the suffix below is found by its
    // visible text, "PHP", and then chosen by position. The project stores that suffix as "php".
    ASSERT_TRUE(chooseFromPopUp(settings->languageButton(), "fr"));
    ASSERT_TRUE(chooseFromPopUpAt(settings->suffixButton(), settings->suffixButton()->findText("PHP")));
    clickCheckBox(settings->checkBox("disableAnimOnMobile"));
    clickCheckBox(settings->checkBox("embedAssetsByDefault"));
    // These checks follow without any wait, and Done has not been pressed: the settings write into
    // the open project as the fields change.
    EXPECT_EQ(live()->siteName, "Harbour Site");
    EXPECT_EQ(live()->bodyTagClasses, "dark wide");
    EXPECT_EQ(live()->activeLinkClass, "is-here");
    EXPECT_EQ(live()->projectLang, "fr");
    // The language is kept for the project and on both pages, so one choice has to change three
    // places.
    EXPECT_EQ(pageValues(*live(), "pageLang"), QStringList({"fr", "fr"}));
    EXPECT_EQ(live()->defaultPageExt, "php");
    EXPECT_EQ(pageValues(*live(), "pageSuffix"), QStringList({"php", "php"}));
    // The navigator and the page menus show the new suffix at once.
    auto *navigator = window.findChild<pageNavigator *>();
    ASSERT_NE(navigator, nullptr);
    // The cast is unchecked and relies on the navigator's tree using this model directly, with no
    // proxy in between.
    auto *tree = static_cast<PageTreeItemModel *>(navigator->pageTree()->model());
    EXPECT_EQ(tree->indexForID(live()->pageData.first()->pageId()).data(PageTreeItemModel::ExtensionRole).toString(),
              QStringLiteral("php"));
    // Collects the titles from every page menu in the window, so a single menu that was not
    // refreshed is enough to fail.
    QStringList pageMenu;
    for (QMenu *menu : window.findChildren<QMenu *>(QStringLiteral("pageDropDownMenu")))
        for (QAction *item : menu->actions())
            pageMenu << item->text();
    // Without this check the loop below would pass without testing anything if no menu were found.
    ASSERT_FALSE(pageMenu.isEmpty());
    for (const QString &title : pageMenu)
        EXPECT_FALSE(title.contains(QLatin1String(".html"))) << title.toStdString();
    // Both switches were clicked once, so expecting true also states that they are off in a new
    // project.
    EXPECT_TRUE(live()->disableAnimOnMobile);
    EXPECT_TRUE(live()->embedAssetsByDefault);
    EXPECT_FALSE(window.document().changesSaved());

    // Web Address.
    ASSERT_TRUE(showTab(settings, siteOptions::WebAddress));
    typeInto(settings->field("siteWebAddress"), "https://harbour.example");
    clickCheckBox(settings->checkBox("useSiteMap"));
    EXPECT_EQ(live()->siteWebAddress, "https://harbour.example");
    // Compared with the check box and not with a fixed value, so the test holds whichever way the
    // switch starts.
    EXPECT_EQ(live()->useSiteMap, settings->checkBox("useSiteMap")->isChecked());

    // Export: a switch rewrites the whole record; the folder comes from the
    // panel, Reset asks at each export again.
    ASSERT_TRUE(showTab(settings, siteOptions::Export));
    auto *cleanURL = settings->findChild<QCheckBox *>("cleanURLExportCheck");
    ASSERT_NE(cleanURL, nullptr);
    // Noted before the click, so that the expected value is the opposite of the start and the test
    // does not depend on the default. The saved file is checked against it too.
    const bool wasClean = cleanURL->isChecked();
    clickCheckBox(cleanURL);
    const ExportSettings exported = ExportSettings::fromArchive(live()->exportSettings);
    EXPECT_EQ(exported.value("cleanURL"), !wasClean);
    // One click must store every known key and not just the changed one, so the record has as many
    // entries as there are keys.
    EXPECT_EQ(live()->exportSettings.deref().toVariant().toMap().size(), ExportSettings::keys().size());
    auto *folderLabel = settings->findChild<QLabel *>("defaultExportPathLabel");
    // The outer list is the answers, the inner one the paths picked in that answer. For the
    // attachments, one answer carries two files.
    panels->answers = {{exportFolder}};
    clickInWindow(settings->findChild<QPushButton *>("selectDefaultExportLocation"));
    EXPECT_EQ(live()->defaultExportPath, exportFolder);
    EXPECT_EQ(folderLabel->text(), exportFolder);
    clickInWindow(settings->findChild<QPushButton *>("resetDefaultExportLocation"));
    EXPECT_TRUE(live()->defaultExportPath.isEmpty());
    EXPECT_EQ(folderLabel->text(), "Asked at each export");
    // The folder was just reset, so it is chosen a second time to leave something for the saved
    // file to keep.
    panels->answers = {{exportFolder}};
    clickInWindow(settings->findChild<QPushButton *>("selectDefaultExportLocation"));

    // Attachments: two added from the panel, the first removed again.
    ASSERT_TRUE(showTab(settings, siteOptions::Attachments));
    panels->answers = {{terms, prices}};
    clickInWindow(settings->findChild<QPushButton *>("addProjectAttachment"));
    QTableWidget *attachments = settings->attachmentTable();
    ASSERT_EQ(attachments->rowCount(), 2);
    // Selects the first row, terms.pdf, for the removal. The item's rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the table.
    clickInWindow(attachments->viewport(), attachments->visualItemRect(attachments->item(0, 0)).center());
    clickInWindow(settings->findChild<QPushButton *>("removeProjectAttachment"));
    ASSERT_EQ(attachments->rowCount(), 1);
    // The remaining name shows that the selected row was removed; a count of one would also fit if
    // the wrong file had gone.
    EXPECT_EQ(attachments->item(0, 0)->text(), "prices.pdf");
    ASSERT_EQ(live()->projectAttachmentArray.items().size(), 1u);

    // Fonts: Google Fonts off and on again, a font from the settings' own menu.
    ASSERT_TRUE(showTab(settings, siteOptions::Fonts));
    // Read before the click for the same reason as the clean address switch: the test expects a
    // change, not a certain default.
    const bool google = live()->useGoogleFonts;
    clickCheckBox(settings->checkBox("useGoogleFonts"));
    EXPECT_EQ(live()->useGoogleFonts, !google);
    // The settings have no font menu until the button asks for it, so it must be null here and can
    // be fetched only after the click.
    EXPECT_EQ(settings->webFontMenuController(), nullptr);
    clickInWindow(settings->findChild<QPushButton *>("siteFontMenuButton"));
    webFontMenu *fonts = settings->webFontMenuController();
    ASSERT_NE(fonts, nullptr);
    ASSERT_TRUE(waitUntil([&] { return fonts->isVisible(); }));
    fonts->selectFont("Lato");
    // Asserted before front() is used, since front() on an empty list is undefined.
    ASSERT_EQ(live()->likedFonts.items().size(), 1u);
    EXPECT_EQ(live()->likedFonts.items().front().deref().toString(), "Lato");
    EXPECT_EQ(settings->findChild<QLabel *>("likedFontsLabel")->text(), "Lato");

    // Shop.
    ASSERT_TRUE(showTab(settings, siteOptions::Shop));
    typeInto(settings->field("stripeUserID"), "acct_1");
    EXPECT_EQ(live()->stripeUserID, "acct_1");

    clickInWindow(settings->findChild<QPushButton *>("siteOptionsDoneButton"));
    // The sheet has to be gone before saving, as the shortcut is sent to the main window.
    ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }));
    ASSERT_TRUE(saveWithKeys(window));
    FilePanels::install(nullptr);

    // A fresh state filled from the file alone. What follows shows that the values were written to
    // disk, not just held by the open project.
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    EXPECT_EQ(saved.siteName, "Harbour Site");
    EXPECT_EQ(saved.bodyTagClasses, "dark wide");
    EXPECT_EQ(saved.projectLang, "fr");
    EXPECT_EQ(pageValues(saved, "pageLang"), QStringList({"fr", "fr"}));
    EXPECT_EQ(pageValues(saved, "pageSuffix"), QStringList({"php", "php"}));
    EXPECT_TRUE(saved.disableAnimOnMobile);
    EXPECT_EQ(saved.siteWebAddress, "https://harbour.example");
    EXPECT_EQ(ExportSettings::fromArchive(saved.exportSettings).value("cleanURL"), !wasClean);
    EXPECT_EQ(saved.defaultExportPath, exportFolder);
    ASSERT_EQ(saved.projectAttachmentArray.items().size(), 1u);
    // Here the full path is compared, whereas the table showed only the file name.
    EXPECT_EQ(saved.projectAttachmentArray.items().front().deref().value("Path").deref().toString(), prices);
    EXPECT_EQ(saved.useGoogleFonts, !google);
    EXPECT_EQ(saved.stripeUserID, "acct_1");
}

TEST(SiteSettings, TheFrameworkUpgradeAsksAndCancelKeepsBootstrap4)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter,
                                  writeTwoPageProject(dir, "bs4.zund", "BSFOUR01", "bootstrap4",
                                                      "<p id=\"old\" class=\"ml-2 text-left\" data-toggle=\"x\">Old</p>")),
              nullptr);
    const QString id = window.document().activeOpenProjectID();
    siteOptions *settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    QComboBox *framework = settings->frameworkSelectionBtn();
    ASSERT_TRUE(framework->isEnabled());
    EXPECT_EQ(framework->currentData().toString(), "bootstrap4");
    // Joins the paragraph's classes and its new toggle attribute with a bar, so one string shows
    // both halves of the upgrade. With no such attribute nothing follows the bar, and with no
    // paragraph the result is empty.
    const auto oldClasses = [&] {
        return evaluateNow(*window.WKwebCanvas(),
                           "(function(){var p=document.getElementById('old');"
                           "return p ? p.className + '|' + (p.getAttribute('data-bs-toggle') || '') : '';})()")
            .toString();
    };

    // "Cancel": the project, the page and the pop-up stay on Bootstrap 4.
    prompter.questionAnswers = {false};
    ASSERT_TRUE(chooseFromPopUp(framework, "bootstrap5"));
    // Exactly one question must have been asked. Stopping here otherwise also keeps last() from
    // being called on an empty list.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.last().title, "Migrate");
    // The choice had already moved the pop-up to Bootstrap 5, so a refusal has to set it back as
    // well as leave the project alone.
    EXPECT_EQ(framework->currentData().toString(), "bootstrap4");
    EXPECT_EQ(window.projectTabs().projectState(id)->frameworkVersion, "bootstrap4");
    // The old class names are still there and nothing follows the bar, as data-toggle has not been
    // renamed.
    EXPECT_EQ(oldClasses(), "ml-2 text-left|");
    EXPECT_TRUE(window.document().changesSaved());

    // "Yes, migrate project": the page's names follow, and there is no way back.
    prompter.questionAnswers = {true};
    ASSERT_TRUE(chooseFromPopUp(framework, "bootstrap5"));
    // The project's version is expected at once, while the page's markup is given time to follow
    // in the next check.
    EXPECT_EQ(window.projectTabs().projectState(id)->frameworkVersion, "bootstrap5");
    // Three renames in one string: ml-2 becomes ms-2, text-left becomes text-start, and
    // data-toggle becomes data-bs-toggle with its value "x" kept.
    EXPECT_TRUE(waitUntil([&] { return oldClasses() == "ms-2 text-start|x"; }, 10000)) << oldClasses().toStdString();
    EXPECT_FALSE(framework->isEnabled());
    EXPECT_FALSE(window.document().changesSaved());
    settings->accept();
}

TEST(SiteSettings, DulmIsOfferedOnceItsAddOnIsInstalledAndAsksForPHPAndCleanAddresses)
{
    LibraryGuard guard({getFeskRootPath()});
    const QString folder = feskFolderPath(QStringLiteral("dulm-core"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile data(folder + QStringLiteral("/data.fesk"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(archive::encodeKeyedArchive(archive::Value::fromVariant(
        QVariantMap{{QStringLiteral("feskID"), QStringLiteral("zundsaddons-dulm-core-zundsaddons")},
                    {QStringLiteral("feskRef"), QStringLiteral("zundsaddons")},
                    {QStringLiteral("title"), QStringLiteral("Dulm Core")}})));
    // Closing flushes the data to disk, so the add-on can be read in full by the window created
    // next.
    data.close();

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeTwoPageProject(dir, "dulm.zund", "DULM0001")), nullptr);
    const QString id = window.document().activeOpenProjectID();
    // One pointer is enough here: no other project is opened until File > New at the end, after
    // its last use.
    ProjectState *state = window.projectTabs().projectState(id);
    siteOptions *settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    // findData returns -1 for a value the pop-up does not hold, so any index from 0 up means that
    // Dulm is offered.
    ASSERT_GE(settings->outputPopUp()->findData("dulm"), 0);

    // "Cancel": the output is Dulm, nothing else changes.
    prompter.questionAnswers = {false};
    ASSERT_TRUE(chooseFromPopUp(settings->outputPopUp(), "dulm"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.last().title, "Dulm CMS");
    // The question is only about the pages and addresses. Refusing it keeps the chosen output and
    // leaves both suffixes at "html".
    EXPECT_EQ(state->projectCMS, "dulm");
    EXPECT_EQ(pageValues(*state, "pageSuffix"), QStringList({"html", "html"}));

    // "Yes": PHP pages and clean addresses.
    ASSERT_TRUE(chooseFromPopUp(settings->outputPopUp(), "static"));
    prompter.questionAnswers = {true};
    // The pop-up was set to static in between, so choosing Dulm is a change once more and brings
    // the question back, this time with a yes.
    ASSERT_TRUE(chooseFromPopUp(settings->outputPopUp(), "dulm"));
    EXPECT_EQ(state->projectCMS, "dulm");
    EXPECT_EQ(state->defaultPageExt, "php");
    EXPECT_EQ(pageValues(*state, "pageSuffix"), QStringList({"php", "php"}));
    // The suffix pop-up was not touched by the test; it has to follow the value that the answer
    // wrote into the project.
    EXPECT_EQ(settings->suffixButton()->currentText(), "PHP");
    EXPECT_TRUE(ExportSettings::fromArchive(state->exportSettings).value("cleanURL"));
    settings->accept();

    // File > New offers it too.
    siteCommand(menucommand::newProject)->trigger();
    // The sheet may not exist yet on the first polls, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(waitUntil([&] { return window.newProjectSheet() && window.newProjectSheet()->isVisible(); }));
    EXPECT_GE(window.newProjectSheet()->cmsPopUpButton->findData("dulm"), 0);
    window.newProjectSheet()->closeWindow();
}

// The editor page's "projectSettings" message: the bridge's keys as text,
// for the active project; the output and the export folder are never the
// page's to set, and the page of a project in the background sets nothing.
TEST(SiteSettings, APageSetsOnlyTheBridgeKeysOfTheActiveProject)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeTwoPageProject(dir, "back.zund", "PAGEMSG1")), nullptr);
    const QString back = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, writeTwoPageProject(dir, "front.zund", "PAGEMSG2")));
    const QString front = window.document().activeOpenProjectID();
    // The test is about telling two projects apart, so it would mean nothing if both had the same
    // ID.
    ASSERT_NE(front, back);
    // Sends a message from the page of the given project, whether or not its tab is in front. The
    // JSON is quoted as a JavaScript string, so the program receives text, and the closing 1 gives
    // the script a simple result.
    const auto post = [&](const QString &projectID, const char *json) {
        evaluateNow(*window.document().project(projectID)->canvas,
                    QStringLiteral("Zunds.post('projectSettings', %1); 1").arg(jsLiteral(QString::fromUtf8(json))));
    };
    ProjectState *frontState = window.projectTabs().projectState(front);
    // Noted before the message, so that "unchanged" can be checked without knowing the default.
    const QString version = frontState->siteVersion;
    // One message mixes a key that may be set with three that must be ignored: a number where text
    // is expected, the output, and the export folder.
    post(front, R"({"siteName":"From The Page","siteVersion":2,"projectCMS":"wordpress","defaultExportPath":"/tmp/x"})");
    // The name is the one value that gets through. Once it has arrived the message has been
    // handled, and the checks that the others were ignored mean something.
    ASSERT_TRUE(waitUntil([&] { return frontState->siteName == "From The Page"; }, 10000));
    EXPECT_EQ(frontState->siteVersion, version); // a number, not text
    EXPECT_NE(frontState->projectCMS, "wordpress");
    EXPECT_TRUE(frontState->defaultExportPath.isEmpty());

    // The tab in the background: its page's message is dropped.
    post(back, R"({"siteName":"From Behind"})");
    post(front, R"({"siteTags":"after"})");
    ASSERT_TRUE(waitUntil([&] { return frontState->siteTags == "after"; }, 10000));
    // The two messages come from different pages, so the arrival of "after" does not prove that
    // the other one has been handled. The extra time lets a wrongly accepted message show.
    settle(500);
    // A message from behind could go wrong in two ways: by changing the project in front, checked
    // here, or its own project, checked next.
    EXPECT_EQ(frontState->siteName, "From The Page");
    EXPECT_NE(window.projectTabs().projectState(back)->siteName, "From Behind");
}

TEST(SiteSettings, DoneAsksAWordpressProjectWhoseWebAddressChangedToLoadItsSiteAgain)
{
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("WPADDR01");
    state.projectCMS = QStringLiteral("wordpress");
    // A loopback address, so the test does not depend on any outside site.
    state.siteWebAddress = QStringLiteral("http://127.0.0.1:9/");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Harbour</h1></div></section></div>");
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeInspectorProject(dir, QStringLiteral("wp.zund"), state)), nullptr);
    // Counts by title, so that other questions the program may ask do not disturb the numbers.
    auto asked = [&] {
        int n = 0;
        for (const ScriptedPrompter::Shown &s : prompter.shown)
            n += s.title == QLatin1String("Web Address Changed");
        return n;
    };
    // Presses Done and waits for the sheet to go; every round of this test ends this way before
    // the questions are counted.
    auto done = [&](siteOptions *settings) {
        clickInWindow(settings->findChild<QPushButton *>("siteOptionsDoneButton"));
        return waitUntil([&] { return !settings->isVisible(); });
    };

    // Done with the address as it was: nothing is asked.
    siteOptions *settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(done(settings));
    EXPECT_EQ(asked(), 0);

    // A changed address: Done asks, and "Cancel" loads nothing.
    settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(showTab(settings, siteOptions::WebAddress));
    typeInto(settings->field("siteWebAddress"), "wp");
    ASSERT_TRUE(done(settings));
    ASSERT_EQ(asked(), 1);
    EXPECT_EQ(prompter.shown.last().message,
              "The web address for your project has been changed, would you like to refresh the site simulation data?");

    // Typed away and back: the address is what it was when the sheet opened.
    settings = openSettings(window);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(showTab(settings, siteOptions::WebAddress));
    // The field really changes twice, key by key. A check that merely noted "was edited" would ask
    // here; comparing the first and last address does not.
    typeInto(settings->field("siteWebAddress"), "x");
    QTest::keyClick(settings->field("siteWebAddress"), Qt::Key_Backspace);
    ASSERT_TRUE(done(settings));
    // The count still holds the question from the round before, so 1 means that this round added
    // none.
    EXPECT_EQ(asked(), 1);
}

TEST(SiteSettings, ANewWordpressProjectWithAnAddressAsksToLoadItsSiteAndToMakeTheThemePages)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeTwoPageProject(dir, "first.zund", "WPNEW001")), nullptr);
    siteCommand(menucommand::newProject)->trigger();
    ASSERT_TRUE(waitUntil([&] { return window.newProjectSheet() && window.newProjectSheet()->isVisible(); }));
    newProjectStartWindow *sheet = window.newProjectSheet();
    // The new project is already the active one while its sheet is open, so its ID can be taken
    // before Done is pressed.
    const QString fresh = window.document().activeOpenProjectID();
    // Done at once, before the new project's canvas has loaded.
    ASSERT_TRUE(chooseFromPopUp(sheet->cmsPopUpButton, "wordpress"));
    typeInto(sheet->siteAddressField, "http://127.0.0.1:9/");
    // "Cancel" to the site's data (nothing is fetched), "Yes, Generate" to the pages.
    prompter.questionAnswers = {false, true};
    // Questions are counted from here, so anything asked while the projects were opened does not
    // matter.
    const qsizetype before = prompter.shown.size();
    clickInWindow(sheet->findChild<QDialogButtonBox *>()->buttons().first());
    // Both questions must come, in the order the two answers were queued: the refusal for the
    // site's data, then the consent to the pages.
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() == before + 2; }));
    EXPECT_EQ(prompter.shown.at(before).title, "Load Wordpress Simulation Data");
    // The typed address stands in the question, which shows that the sheet's field was read before
    // asking.
    EXPECT_TRUE(prompter.shown.at(before).message.contains("(http://127.0.0.1:9/)"));
    EXPECT_EQ(prompter.shown.at(before + 1).title, "Generate Pages");
    const ProjectState *state = window.projectTabs().projectState(fresh);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->projectCMS, "wordpress");
    // Builds the list from the project at each call, so the wait below sees pages as they are
    // added.
    auto names = [&] {
        QStringList out;
        for (const pageObjPtr &page : state->pageData)
            out << page->name();
        return out;
    };
    // Eight is the least that fits: one page of the new project's own plus the seven theme pages.
    // The long wait is needed because the canvas may still be loading when the question is
    // answered.
    ASSERT_TRUE(waitUntil([&] { return names().size() >= 8; }, 20000)) << names().join(',').toStdString();
    // Takes the last seven names, so it does not matter how many pages came before. With eight
    // pages it starts at index 1. The order is checked too.
    EXPECT_EQ(names().mid(names().size() - 7),
              (QStringList{"single", "page", "author", "category", "search", "tag", "archive"}));
}
