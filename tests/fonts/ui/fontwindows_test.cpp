// Fonts end to end: the real window, engine and pages, and a loopback HTTPS
// server standing in for the font services.
#include "canvas/ui/canvastestsupport.h"
#include "fonts/fontfetchtestsupport.h"
#include "fonts/fontfilefixtures.h"

#include "app/menu/ui/mainmenu.h"
#include "classes/classsystemhooks.h"
#include "fonts/documentfonts.h"
#include "fonts/fontfetcher.h"
#include "fonts/fontstore.h"
#include "fonts/ui/fontmanager.h"
#include "fonts/ui/fontpageview.h"
#include "fonts/ui/missingfontmanager.h"
#include "fonts/ui/webfontmenu.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Class records held by the test in place of the class system.
struct TestClasses : ClassSystemHooks
{
    // Set by a test before it starts a scan; removing a family writes the changed records back
    // here.
    QVariantList records;
    // Lets a test check that a removal refreshes the document once, not once per record.
    int refreshes = 0;
    QVariantList classCoreDataArray() override { return records; }
    bool replaceClassRecord(int index, const QVariantMap &record) override
    {
        // Valid indexes run from 0 to size - 1; any other answers false and leaves the records
        // alone.
        if (index < 0 || index >= records.size())
            return false;
        records[index] = record;
        return true;
    }
    void refreshClassDataInDoc(bool) override { ++refreshes; }
};

// Reads the whole font into memory, since the server route holds the bytes and not the file. A
// file that cannot be opened gives an empty array.
QByteArray testFontBytes()
{
    QFile file(debianTestFont());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Waits for a value a page computes asynchronously into window.__answer.
QVariant pageAnswer(ScriptView &view, const QString &startScript)
{
    // Clears the answer first, so that one left by an earlier call on the same page is not taken
    // for the new one.
    view.executeJS(QStringLiteral("window.__answer = undefined;") + startScript);
    QVariant answer;
    // The script only starts the work, so the variable is polled until it holds something other
    // than undefined or null. If the wait runs out, the invalid value is returned and the caller's
    // comparison fails. A start script must therefore never use null as its answer.
    waitUntil([&] {
        answer = evaluateNow(view, QStringLiteral("window.__answer"));
        return answer.isValid() && !answer.isNull();
    });
    return answer;
}

// One server, one window and one open project serve the whole suite, so fonts installed by one
// test are still there in the next. Tests therefore use families of their own, such as Loopback
// Sans, Loopback Serif and Loopback Mono, and put filters and the kit back when they finish.
class FontWindows : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The server comes first because its origin is written into the routes' answers and into
        // the fetcher's service addresses.
        server = new LoopbackHttps();
        ASSERT_TRUE(server->isListening());
        const QString origin = server->origin();
        // Answers with one @font-face rule for each family parameter in the query, so any family
        // name a test makes up can be installed.
        server->route("/css2", [origin](const QString &target) {
            QString css;
            for (const QString &family : QUrlQuery(QUrl(target).query()).allQueryItemValues("family")) {
                // "Loopback+Sans:wght@700" is cut at the first colon and its plus signs become
                // spaces, giving Loopback Sans. The weight is the text after the at sign, here
                // 700, or 400 when the family names no wght axis.
                const QString name = family.section(':', 0, 0).replace('+', ' ');
                const QString weight = family.contains("wght@") ? family.section('@', 1, 1) : "400";
                css += QStringLiteral("@font-face{font-family:'%1';font-weight:%2;src:url(%3/files/sample.ttf) "
                                      "format('truetype');}\n")
                           .arg(name, weight, origin);
            }
            return LoopbackHttps::Response{200, css.toUtf8(), "text/css"};
        });
        // The same bytes serve every hosted family and weight; the names the page sees come from
        // the style sheet, not from the font.
        server->route("/files/sample.ttf", LoopbackHttps::Response{200, testFontBytes(), "font/ttf"});
        // The font address in this sheet is relative, so it is only reached when resolved against
        // the address of the kit sheet itself.
        server->route("/kit123.css", LoopbackHttps::Response{200,
                                                             "@font-face{font-family:\"kit-serif\";font-weight:700;"
                                                             "src:url(/files/sample.ttf) format('truetype');}",
                                                             "text/css"});
        // The download service offers one family whose WOFF2 file is gone, and one with no file at all.
        server->route("/api/fonts", LoopbackHttps::Response{200,
                                                            "[{\"family\":\"Loopback Serif\"},"
                                                            "{\"family\":\"Broken Serif\"}]",
                                                            "application/json"});
        // Of the three files named here only serif.ttf has a route. The italic variant and the
        // WOFF2 file cannot arrive, which leaves the normal 400 TTF as the one file to import.
        server->route("/api/fonts/loopback-serif",
                      LoopbackHttps::Response{200,
                                              QStringLiteral("{\"variants\":[{\"fontStyle\":\"italic\",\"fontWeight\":"
                                                             "\"400\",\"ttf\":\"%1/files/none.ttf\"},"
                                                             "{\"fontStyle\":\"normal\",\"fontWeight\":\"400\","
                                                             "\"woff2\":\"%1/files/gone.woff2\",\"ttf\":\"%1/files/"
                                                             "serif.ttf\"}]}")
                                                  .arg(origin)
                                                  .toUtf8(),
                                              "application/json"});
        server->route("/api/fonts/broken-serif",
                      LoopbackHttps::Response{200,
                                              QStringLiteral("{\"variants\":[{\"fontStyle\":\"normal\",\"fontWeight\":"
                                                             "\"400\",\"woff2\":\"%1/files/gone.woff2\"}]}")
                                                  .arg(origin)
                                                  .toUtf8(),
                                              "application/json"});
        // A different font from the sample, so that the downloaded copy is imported as DejaVuSerif
        // and does not meet the DejaVuSans another test imports.
        QFile serif(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
        serif.open(QIODevice::ReadOnly);
        server->route("/files/serif.ttf", LoopbackHttps::Response{200, serif.readAll(), "font/ttf"});
        // Set before the window exists, so that nothing the window loads goes to the real font
        // services.
        FontFetcher::instance().setServices(loopbackServices(*server));
        window = new mainAppWindow();
        // The window installs the real class system; these tests give the
        // font scan records of their own.
        classes = std::make_shared<TestClasses>();
        NeighbourHook<ClassSystemHooks>::install(classes);
        window->resize(1100, 760);
        window->show();
        ASSERT_TRUE(window->openProjectFile(canvasFixture("sections.html")));
        // The project is opened before its canvas has finished loading, so the tests wait for the
        // canvas before they touch its fonts.
        ASSERT_TRUE(waitUntil([] { return window->document().canvasReady(); }, 30000));
        // A child of the document, borrowed here; the pointer must not be used or deleted once the
        // window is gone.
        fonts = window->document().findChild<DocumentFonts *>();
        ASSERT_NE(fonts, nullptr);
    }
    static void TearDownTestSuite()
    {
        // existing() may be null, which delete accepts. The manager goes before the window and the
        // server goes last, so both users are gone before the address they load from disappears.
        delete fontManager::existing();
        delete window;
        window = nullptr;
        NeighbourHook<ClassSystemHooks>::install(nullptr);
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // The manager outlives each test but the prompter is a member of the fixture, so it is set
        // anew every time; otherwise the manager would keep a pointer to the previous test's
        // destroyed prompter.
        fontManager::shared()->setPrompter(&prompter);
        prompter.shown.clear();
    }

    static inline LoopbackHttps *server = nullptr;
    static inline mainAppWindow *window = nullptr;
    static inline DocumentFonts *fonts = nullptr;
    static inline std::shared_ptr<TestClasses> classes;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(FontWindows, APastedLinkIsInstalledAndTheCanvasLoadsAndReportsIt)
{
    fontManager *manager = fontManager::shared();
    // The whole link tag is pasted; the address is picked out of it, and the weight list 400;700
    // becomes two installed entries.
    manager->processAddNewGoogleFont(QStringLiteral("<link href=\"%1/css2?family=Loopback+Sans:wght@400;700&display="
                                                    "swap\" rel=\"stylesheet\">")
                                         .arg(server->origin()));
    const QStringList installed = FontStore::current().readInstalledGoogleFonts();
    // Weight 400 is stored as the bare family, while 700 keeps its suffix.
    EXPECT_TRUE(installed.contains("Loopback+Sans"));
    EXPECT_TRUE(installed.contains("Loopback+Sans:700"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().message, "All fonts has been successfully installed.");

    // The installed list is written at once, but the canvas loads and reports its fonts later. It
    // reports names with spaces where the list has plus signs.
    ASSERT_TRUE(waitUntil([] { return fonts->hostedFontNames().contains("Loopback Sans"); }, 30000))
        << qPrintable(fonts->hostedFontNames().join(','));
    EXPECT_TRUE(fonts->hostedFontNames().contains("Loopback Sans:700"));
    // Every file came through our fetcher: the page read none from the network itself.
    EXPECT_TRUE(evaluateNow(*window->WKwebCanvas(),
                            "document.getElementById('zunds-hosted-fonts').textContent.indexOf('https:') < 0")
                    .toBool());

    // The same link again adds nothing.
    manager->processAddNewGoogleFont(QStringLiteral("%1/css2?family=Loopback+Sans:wght@400;700").arg(server->origin()));
    // This time the bare address was given without a link tag, and it still counts as the same two
    // fonts.
    EXPECT_EQ(prompter.shown.last().message, "No new fonts have been installed.");
}

TEST_F(FontWindows, AnImportedLocalFontReachesTheCanvasAndThePreview)
{
    QTemporaryDir source;
    ASSERT_TRUE(copyTestFont(source.path(), "Local.ttf"));
    ASSERT_TRUE(makeWoff2(source.path(), "Local"));
    fontManager *manager = fontManager::shared();
    manager->processAddingLocalFonts({source.path()});
    // Importing switches the manager to local mode, so shownNames below lists local fonts.
    ASSERT_EQ(manager->mode(), fontManager::LocalMode);
    // The list shows the full name DejaVu Sans, while the message names the family by its
    // PostScript name DejaVuSans.
    EXPECT_TRUE(manager->shownNames().contains("DejaVu Sans"));
    EXPECT_EQ(prompter.shown.last().message, "DejaVuSans font has been successfully installed.");

    WebCanvasView &canvas = *window->WKwebCanvas();
    // document.fonts.load also resolves when no face matches, so the rule has to be in the page
    // first or the check below would prove nothing.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, "document.getElementById('zunds-local-web-fonts').textContent.indexOf("
                                   "\"font-family:'DejaVuSans'\") >= 0")
            .toBool();
    }));
    EXPECT_EQ(pageAnswer(canvas, "document.fonts.load('16px DejaVuSans').then(function(){"
                                 "window.__answer = document.fonts.check('16px DejaVuSans');});")
                  .toBool(),
              true);

    // The preview reads the same files through our own scheme.
    FontPageView *preview = manager->previewWebView();
    ASSERT_TRUE(waitUntil([&] { return preview->pageLoaded(); }));
    // The row is looked up by name because its position depends on what else is installed.
    manager->selectFont(int(manager->shownNames().indexOf("DejaVu Sans")), false, false);
    // The script answers the preview's text only when the font check is true and false otherwise,
    // so this one comparison covers both the loaded font and the shown name.
    EXPECT_EQ(pageAnswer(*preview, "document.fonts.load('16px DejaVuSans').then(function(){"
                                   "window.__answer = document.fonts.check('16px DejaVuSans') && "
                                   "$('.text-object').text();});")
                  .toString(),
              "DejaVu Sans");
}

TEST_F(FontWindows, AMissingFamilyIsListedAndRemovingItKeepsTheWeight)
{
    classes->records = {QVariantMap{{"name", ".title"}, {"breakpoint", "1"},
                                    {"rules", "font-family:\"Nowhere Sans\";font-weight:300;"}}};
    std::optional<QStringList> found;
    // The connection is kept so it can be cut before the test ends: the lambda writes to a local
    // variable, while fonts lives on for the later tests.
    auto connection = QObject::connect(fonts, &DocumentFonts::missingFontsChecked,
                                       [&](const QStringList &missing) { found = missing; });
    fonts->checkForMissingFonts();
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_EQ(*found, QStringList({"Nowhere Sans"}));
    auto *manager = window->findChild<missingFontManager *>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(manager->countText(), "1 Missing");
    EXPECT_EQ(manager->rowText(0), "Nowhere Sans");
    EXPECT_EQ(manager->rowType(0), "search");

    // Emptied so that the next wait ends with the scan that follows the removal, not with the
    // result already seen.
    found.reset();
    manager->setPrompter(&prompter);
    // The confirmation is answered with yes; the answer has to be in place before the question is
    // asked.
    prompter.questionAnswers = {true};
    manager->queryRemoveFontFromProject(0);
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    QObject::disconnect(connection);
    // A value holding an empty list means that the scan ran and found nothing, unlike an empty
    // optional, which means that no scan has reported.
    EXPECT_TRUE(found->isEmpty());
    EXPECT_EQ(classes->records.first().toMap().value("rules").toString(), "font-weight:300;");
    EXPECT_EQ(classes->refreshes, 1);
    EXPECT_FALSE(manager->isVisible());
    // The removal changes the project's rules, so the document must count as unsaved.
    EXPECT_FALSE(window->document().changesSaved());
}

TEST_F(FontWindows, AKitAndTheInstalledFontsFillTheFontMenu)
{
    fonts->setTypekitKitID("kit123");
    // Setting the kit only starts the load; the details stay empty until the style sheet has been
    // fetched and parsed.
    ASSERT_TRUE(waitUntil([] { return !fonts->typekitFontDetails().isEmpty(); }));
    webFontMenu menu(window);
    // One look at the whole list (the page reloads whenever the hosted sheets are rebuilt).
    QString seen;
    EXPECT_TRUE(waitUntil([&] {
        // Three parts are joined by commas: how many of the two fixed entries exist, the kit's
        // names joined by "|", and whether there is any Google entry. "2,kit-serif:700,true"
        // therefore covers all three groups in a single look, with no reload in between.
        seen = evaluateNow(*menu.webView(), "[$('#helvetica, #sans-serif').length, $('#webFontList li.typekit')"
                                            ".map(function(){return $(this).attr('data-select-name');}).get().join("
                                            "'|'), $('#webFontList li.google').length > 0].join(',')")
                   .toString();
        return seen == "2,kit-serif:700,true";
    })) << qPrintable(seen);
    // The document is shared by the suite, so the kit is taken off again.
    fonts->setTypekitKitID(QString());
}

TEST_F(FontWindows, SelfHostingAsksToRemoveTheHostedCopyOnceTheFontIsLocal)
{
    fontManager *manager = fontManager::shared();
    manager->processAddNewGoogleFont(
        QStringLiteral("%1/css2?family=Loopback+Serif&family=Broken+Serif").arg(server->origin()));
    // The list of families that can be downloaded is fetched from the service, so the Download
    // buttons can only be relied on once both families are known.
    ASSERT_TRUE(waitUntil([&] { return manager->downloadableFamilies().size() == 2; }));
    manager->toggleFontType(fontManager::GoogleMode);
    // Both entries end in Serif, so one filter keeps the two rows in view for all three downloads.
    manager->searchField()->setText("Serif");
    ASSERT_TRUE(manager->shownNames().contains("Loopback Serif"));
    EXPECT_TRUE(manager->downloadButtonShown(int(manager->shownNames().indexOf("Loopback Serif"))));

    manager->show();
    // The Download button of the entry's row, clicked.
    auto download = [&](const QString &entry) {
        // Stays empty when the row or its button is missing or no answer comes, which the
        // comparisons tell apart from false, a download that finished without importing.
        std::optional<bool> imported;
        // Entries are written with plus signs and shown with spaces. replace works in place, hence
        // the copy. The row is looked up on each call because the table can change between
        // downloads.
        const int row = int(manager->shownNames().indexOf(QString(entry).replace('+', ' ')));
        QWidget *cell = row >= 0 ? manager->table()->cellWidget(row, 0) : nullptr;
        auto *button = cell ? cell->findChild<QPushButton *>() : nullptr;
        if (!button)
            return imported;
        auto connection = QObject::connect(manager, &fontManager::downloadFinished,
                                           [&](const QString &, bool ok) { imported = ok; });
        QTest::mouseClick(button, Qt::LeftButton);
        waitUntil([&] { return imported.has_value(); });
        // The lambda refers to a local of this call, and the manager lives on, so the connection
        // must not stay.
        QObject::disconnect(connection);
        return imported;
    };

    prompter.shown.clear();
    // Answers no to the question about removing the hosted copy, so the entry has to stay
    // installed.
    prompter.questionAnswers = {false};
    EXPECT_EQ(download("Loopback+Serif"), std::optional<bool>(true));
    const QList<QVariantMap> local = FontStore::current().readLocalFonts();
    const auto serif = std::find_if(local.begin(), local.end(),
                                    [](const QVariantMap &r) { return r.value("familyName") == "DejaVuSerif"; });
    // The family is stored under the name inside the font, DejaVuSerif, while its file is named
    // after the downloaded family, loopback-serif.ttf.
    ASSERT_NE(serif, local.end());
    // The WOFF2 file failed: only the file really written is listed.
    EXPECT_EQ(serif->value("fileArray").toStringList(), QStringList({"loopback-serif.ttf"}));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().kind, "question");
    EXPECT_EQ(prompter.shown.last().message,
              "Would you like to remove the hosted version of this font (Loopback+Serif)?");
    EXPECT_TRUE(FontStore::current().readInstalledGoogleFonts().contains("Loopback+Serif"));
    // Unlike adding a folder, a download leaves the manager in the mode it was in.
    EXPECT_EQ(manager->mode(), fontManager::GoogleMode);

    // No file arrived: an alert, and the hosted entry is not offered for removal.
    prompter.shown.clear();
    EXPECT_EQ(download("Broken+Serif"), std::optional<bool>(false));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first().kind, "alert");
    EXPECT_TRUE(FontStore::current().readInstalledGoogleFonts().contains("Broken+Serif"));

    // Downloading again finds the family installed: the local copy is
    // there, so the hosted one may go; "Yes, Remove" takes it off the list.
    prompter.shown.clear();
    prompter.questionAnswers = {true};
    // The answer is false because nothing new was imported, yet the question still follows, since
    // the local copy it depends on is there.
    EXPECT_EQ(download("Loopback+Serif"), std::optional<bool>(false));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.first().message, "This font (DejaVuSerif) is already installed.");
    EXPECT_EQ(prompter.shown.last().kind, "question");
    EXPECT_EQ(prompter.shown.last().message,
              "Would you like to remove the hosted version of this font (Loopback+Serif)?");
    EXPECT_FALSE(FontStore::current().readInstalledGoogleFonts().contains("Loopback+Serif"));
    // The manager is shared, and a filter left behind would hide rows from the tests that follow.
    manager->searchField()->clear();
}

TEST_F(FontWindows, WindowFontManagerOpensTheFontManager)
{
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    // Brings the items' enabled states up to date; a disabled action would ignore trigger() below.
    menu->validateMenuItems();
    QAction *item = menu->actionForCommand("openFontManager");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(fontManager::existing(), nullptr);
    EXPECT_TRUE(fontManager::existing()->isVisible());
    fontManager::existing()->hide();
}

// A hosted font picked in the manager and removed with its minus button
// leaves the installed list, the table and the canvas's hosted fonts.
TEST_F(FontWindows, RemovingAHostedFontTakesItOffTheListAndTheCanvas)
{
    fontManager *manager = fontManager::shared();
    manager->show();
    manager->toggleFontType(fontManager::GoogleMode);
    // A filter left in the field could keep the new font's row out of the table.
    manager->searchField()->clear();
    manager->processAddNewGoogleFont(QStringLiteral("%1/css2?family=Loopback+Mono").arg(server->origin()));
    ASSERT_TRUE(FontStore::current().readInstalledGoogleFonts().contains("Loopback+Mono"));
    ASSERT_TRUE(waitUntil([] { return fonts->hostedFontNames().contains("Loopback Mono"); }, 30000));
    // Reads the shown names afresh on every call, so the same lambda finds the row before the
    // removal and answers -1 after it.
    auto rowOf = [&] {
        const QStringList names = manager->shownNames();
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).contains("Loopback") && names.at(i).contains("Mono"))
                return i;
        return -1;
    };
    const int row = rowOf();
    ASSERT_GE(row, 0) << qPrintable(manager->shownNames().join(','));
    QTableWidget *table = manager->table();
    // The click goes to the viewport, which receives the table's mouse events and whose
    // coordinates visualRect uses.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    QToolButton *remove = nullptr;
    // The button is recognised by its tool tip, so a change to that text has to be made here as
    // well.
    for (QToolButton *button : manager->findChildren<QToolButton *>())
        if (button->toolTip() == QLatin1String("Remove Installed Font"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(FontStore::current().readInstalledGoogleFonts().contains("Loopback+Mono"));
    EXPECT_EQ(rowOf(), -1);
    // The store and the table change at once, but the canvas follows later, hence the wait only
    // here.
    EXPECT_TRUE(waitUntil([] { return !fonts->hostedFontNames().contains("Loopback Mono"); }, 30000));
    manager->hide();
}

#include "fonts/ui/fonttables.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

// Local mode's Add button opens the folder panel; two folders chosen together
// become two local fonts announced once. Both picked in a filtered list and
// removed with the minus button leave the list and their folders; the filter
// stays.
TEST_F(FontWindows, TwoFoldersChosenTogetherImportAndTwoFilteredRowsAreRemoved)
{
    QTemporaryDir root;
    // QFile::copy does not create folders, so both have to exist before the fonts go in.
    ASSERT_TRUE(QDir().mkpath(root.filePath("One")) && QDir().mkpath(root.filePath("Two")));
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", root.filePath("One/Mono.ttf")));
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                            root.filePath("Two/Condensed.ttf")));
    fontManager *manager = fontManager::shared();
    manager->show();
    manager->searchField()->clear();
    manager->toggleFontType(fontManager::LocalMode);
    QToolButton *add = nullptr, *remove = nullptr;
    for (QToolButton *button : manager->findChildren<QToolButton *>()) {
        if (button->toolTip() == QLatin1String("Add Font"))
            add = button;
        if (button->toolTip() == QLatin1String("Remove Installed Font"))
            remove = button;
    }
    ASSERT_TRUE(add && remove);

    bool chose = false;
    // Has to be set up before the click on Add: the modal panel runs its own event loop, and the
    // click does not return until the panel is closed. The timer fires inside that loop and works
    // the panel from there.
    QTimer::singleShot(0, manager, [&] {
        // With no Qt file dialog as the active modal window the cast gives null, chose stays false
        // and the test stops at its check.
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        panel->setDirectory(root.path());
        auto *view = panel->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        // Several folders can only be chosen with extended selection. Without it the panel is
        // rejected, because leaving it open would block the test in the modal loop.
        if (!view || view->selectionMode() != QAbstractItemView::ExtendedSelection)
            return static_cast<QDialog *>(panel)->reject();
        QModelIndex one, two;
        // The panel's model reads the folder in the background, so the two rows may appear some
        // time after setDirectory.
        waitUntil([&] {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (index.data().toString() == QLatin1String("One"))
                    one = index;
                if (index.data().toString() == QLatin1String("Two"))
                    two = index;
            }
            return one.isValid() && two.isValid();
        });
        if (!one.isValid() || !two.isValid())
            return static_cast<QDialog *>(panel)->reject();
        // The first call replaces whatever was selected and the second adds to it; ClearAndSelect
        // twice would leave only Two.
        view->selectionModel()->select(one, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->selectionModel()->select(two, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Noted before the panel closes, and true only when the panel itself reports both folders.
        chose = panel->selectedFiles().size() == 2;
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(panel)->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(chose);
    const QStringList families = {"DejaVuSansMono", "DejaVuSansCondensed"};
    const FontStore store = FontStore::current();
    for (const QString &family : families)
        ASSERT_TRUE(QFileInfo::exists(store.localFontFolder(family))) << qPrintable(family);
    // Each comparison adds 0 or 1; two folders imported together must give a single announcement.
    int announced = 0;
    for (const auto &shown : prompter.shown)
        announced += shown.title == QLatin1String("Font Installed");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(prompter.shown.last().message, "All fonts has been successfully installed.");

    // The trailing space matters: it keeps DejaVu Sans Mono and DejaVu Sans Condensed but leaves
    // out the plain DejaVu Sans another test imports, so exactly two rows remain.
    manager->searchField()->setText("DejaVu Sans ");
    QTableWidget *table = manager->table();
    ASSERT_EQ(table->rowCount(), 2) << qPrintable(manager->shownNames().join(','));
    // The plain click selects the first row alone and the Ctrl click adds the second, as a user
    // would do it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(1, 0)).center());
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 2);
    QTest::mouseClick(remove, Qt::LeftButton);
    // Both halves of an installation must go, the folder on disk and the record in the store; one
    // left behind would disagree with the other.
    for (const QString &family : families) {
        EXPECT_FALSE(QFileInfo::exists(store.localFontFolder(family))) << qPrintable(family);
        for (const QVariantMap &record : store.readLocalFonts())
            EXPECT_NE(record.value("familyName").toString(), family);
    }
    EXPECT_EQ(manager->searchField()->text(), "DejaVu Sans ");
    EXPECT_EQ(table->rowCount(), 0);
    manager->searchField()->clear();
    manager->hide();
}

} // namespace
