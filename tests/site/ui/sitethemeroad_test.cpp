// Site themes and project settings on the real window, engine and editor
// page: a theme chosen in the new-project sheet, the project settings, the
// toolbar or over the bridge colours the canvas; the settings survive a save
// and a reopen; the saved project exports the theme's scoped rules; a
// palette edit restyles the canvas and the saved theme.
#include "sitesupport.h"

#include "app/document/bridgehost.h"
#include "app/menu/menucommands.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "app/ui/wiresite.h"
#include "controls/ui/popoverbuttons.h"
#include "inspector/ui/sidebarviews.h"
#include "site/settings/ui/siteoptions.h"
#include "site/sitedocument.h"
#include "site/sitesettingshooks.h"
#include "fonts/fontstore.h"
#include "support/testfiles.h"
#include "site/themes/ui/thememanager.h"
#include "site/themes/ui/thememenu.h"
#include "site/themes/ui/themepanels.h"
#include "classes/ui/csspropertyitems.h"
#include "classes/ui/cssunitfield.h"

#include <QComboBox>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const QString kRed = QStringLiteral("rgb(255, 0, 0)");
const QString kBlue = QStringLiteral("rgb(0, 0, 255)");
const QString kGreen = QStringLiteral("rgb(0, 128, 0)");

void chooseComboData(QComboBox *box, const QString &data)
{
    ASSERT_TRUE(chooseFromPopUp(box, data)) << box->objectName().toStdString() << ": " << data.toStdString();
}

siteOptions *openSettingsFromMenu(mainAppWindow &window)
{
    QAction *action = siteCommand(menucommand::openProjectSettings);
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    SiteWindows *site = siteWindows(window);
    siteOptions *settings = site ? site->siteOptionsController() : nullptr;
    return settings && waitUntil([&] { return settings->isVisible(); }) ? settings : nullptr;
}

} // namespace

TEST(SiteThemeRoad, TheSheetTheSettingsAndTheBridgeColourTheCanvas)
{
    ASSERT_TRUE(writeSiteRoadTheme("red", "Red", "#FF0000"));
    ASSERT_TRUE(writeSiteRoadTheme("blue", "Blue", "#0000FF"));
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "road.zund", "ROAD0001")), nullptr);
    const QString id = window.document().activeOpenProjectID();
    const QString plain = headingColour(window);

    // The bridge (and the page's own settings message) write the key; the canvas follows.
    ASSERT_EQ(window.bridgeHost().updateProjectSettingsForID(
                  id, {{QStringLiteral("projectThemeID"), QJsonValue(QStringLiteral("red"))}}),
              QStringList{QStringLiteral("projectThemeID")});
    ASSERT_TRUE(waitForHeadingColour(window, kRed));
    EXPECT_EQ(canvasStyle(window, "#doc-root h1", "letterSpacing"), "3px");
    // The theme's background beats the page's own white, and the project's
    // own swatch keeps its colour inside the themed page.
    EXPECT_EQ(canvasStyle(window, "#doc-root", "backgroundColor"), kSiteRoadThemeBackground);
    EXPECT_EQ(canvasStyle(window, "#doc-root p.fish", "color"), kSiteRoadProjectSwatch);
    EXPECT_FALSE(window.document().changesSaved());

    // File > Project Settings: the theme and the output, and back.
    siteOptions *settings = openSettingsFromMenu(window);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->themeButton()->currentData().toString(), "red");
    chooseComboData(settings->themeButton(), "blue");
    ASSERT_TRUE(waitForHeadingColour(window, kBlue));
    chooseComboData(settings->outputPopUp(), "october");
    ProjectState *state = window.projectTabs().projectState(id);
    EXPECT_EQ(state->projectCMS, "october");
    chooseComboData(settings->outputPopUp(), "static");
    EXPECT_EQ(state->projectCMS, "static");
    chooseComboData(settings->themeButton(), "none");
    ASSERT_TRUE(waitForHeadingColour(window, plain));
    EXPECT_EQ(canvasStyle(window, "#doc-root", "backgroundColor"), "rgb(255, 255, 255)");
    // A theme the program lacks keeps its id, and the settings say so (the
    // id as text, not as markup).
    const QString gone = QStringLiteral("<b>gone</b>");
    ASSERT_FALSE(window.bridgeHost().updateProjectSettingsForID(
                                         id, {{QStringLiteral("projectThemeID"), QJsonValue(gone)}})
                     .isEmpty());
    ASSERT_TRUE(waitUntil([&] { return settings->themeNotice()->isVisible(); }));
    EXPECT_EQ(settings->themeButton()->currentData().toString(), gone);
    EXPECT_TRUE(settings->themeNotice()->text().contains("not installed"));
    EXPECT_TRUE(settings->themeNotice()->text().contains(gone));
    EXPECT_EQ(settings->themeNotice()->textFormat(), Qt::PlainText);
    settings->accept();
    EXPECT_FALSE(window.document().projSettingsOpen);

    // File > New: the sheet lists October CMS and its theme goes onto the new canvas.
    siteCommand(menucommand::newProject)->trigger();
    ASSERT_TRUE(waitUntil([&] { return window.newProjectSheet() && window.newProjectSheet()->isVisible(); }));
    newProjectStartWindow *sheet = window.newProjectSheet();
    EXPECT_EQ(sheet->cmsPopUpButton->itemText(sheet->cmsPopUpButton->findData("october")), "October CMS");
    EXPECT_EQ(sheet->cmsPopUpButton->findData("october"), 2);
    const QString fresh = window.document().activeOpenProjectID();
    ASSERT_NE(fresh, id);
    chooseComboData(sheet->themeBtn, "red");
    chooseComboData(sheet->cmsPopUpButton, "october");
    sheet->closeWindow();
    ASSERT_TRUE(waitUntil([&] { return window.document().project(fresh)->contentShown; }, 30000));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(), "getComputedStyle(document.getElementById('doc-root')).color")
                   .toString()
               == kRed;
    }));
    EXPECT_EQ(window.projectTabs().projectState(fresh)->projectCMS, "october");
    EXPECT_EQ(window.projectTabs().projectState(fresh)->projectThemeID, "red");
}

TEST(SiteThemeRoad, ASavedThemeAndOutputSurviveReopeningAndExportAsScopedRules)
{
    // The theme's heading font is an installed Google font: the export links it.
    const QStringList googleFonts = FontStore::current().readInstalledGoogleFonts();
    ASSERT_TRUE(FontStore::current().appendInstalledGoogleFont("Lobster"));
    const auto restoreFonts = qScopeGuard([&] { FontStore::current().writeInstalledGoogleFonts(googleFonts); });
    ASSERT_TRUE(writeSiteRoadTheme("ocean", "Ocean", "#008000",
                                   {{"r4", "h1", "font-family", "\"Lobster\", cursive"}}));
    ASSERT_TRUE(writeSiteRoadTheme("unused", "Unused", "#123456"));
    QTemporaryDir dir;
    const QString path = writeSiteRoadProject(dir, "saved.zund", "SAVED001");
    {
        ScriptedPrompter prompter;
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        // The toolbar's theme selector.
        SiteWindows *site = siteWindows(window);
        ASSERT_NE(site, nullptr);
        themeSelectorBtn *button = site->themeSelectorButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "No Theme");
        clickInWindow(button);
        themeSelectorPopoverVC *list = site->themeSelectVC();
        ASSERT_NE(list, nullptr);
        QListWidgetItem *ocean = nullptr;
        for (int row = 0; row < list->list()->count(); ++row)
            if (list->list()->item(row)->data(Qt::UserRole).toString() == "ocean")
                ocean = list->list()->item(row);
        ASSERT_NE(ocean, nullptr);
        EXPECT_EQ(list->list()->visualItemRect(ocean).height(), 34);
        ASSERT_TRUE(waitUntil([&] { return list->list()->isVisible(); }));
        clickInWindow(list->list()->viewport(), list->list()->visualItemRect(ocean).center());
        ASSERT_TRUE(waitForHeadingColour(window, kGreen));
        EXPECT_EQ(button->text(), "Ocean");
        EXPECT_FALSE(button->themeSelectorPopover()->isVisible());

        siteOptions *settings = openSettingsFromMenu(window);
        ASSERT_NE(settings, nullptr);
        chooseComboData(settings->outputPopUp(), "october");
        settings->field("siteAuthor")->setFocus();
        QTest::keyClicks(settings->field("siteAuthor"), "Ann Lee");

        // File > Save with the sheet still open ends the sheet first.
        std::optional<bool> saved;
        QObject::connect(&ProjectFiles::of(window.document()), &ProjectFiles::saveFinished,
                         [&](const QString &, bool ok, const QString &) { saved = ok; });
        QAction *save = siteCommand(menucommand::saveDoc);
        ASSERT_TRUE(save && save->isEnabled());
        save->trigger();
        EXPECT_FALSE(settings->isVisible());
        EXPECT_FALSE(window.document().projSettingsOpen);
        ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 20000));
        ASSERT_TRUE(*saved);
        // The main menu left its sheet mode.
        EXPECT_TRUE(siteCommand(menucommand::openProjectSettings)->isEnabled());
    }

    {
        ScriptedPrompter prompter;
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        ASSERT_TRUE(waitForHeadingColour(window, kGreen));
        // Shown from the file: nothing is edited by opening it.
        EXPECT_TRUE(window.document().changesSaved());
        siteOptions *settings = openSettingsFromMenu(window);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->outputPopUp()->currentText(), "October CMS");
        EXPECT_EQ(settings->field("siteAuthor")->text(), "Ann Lee");
        EXPECT_EQ(settings->themeButton()->currentText(), "Ocean");
        // Typed on, Done, then Ctrl+S in the window.
        settings->field("siteAuthor")->setFocus();
        settings->field("siteAuthor")->end(false);
        QTest::keyClicks(settings->field("siteAuthor"), " Jr");
        clickInWindow(settings->findChild<QPushButton *>("siteOptionsDoneButton"));
        ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }));
        std::optional<bool> saved;
        QObject::connect(&ProjectFiles::of(window.document()), &ProjectFiles::saveFinished,
                         [&](const QString &, bool ok, const QString &) { saved = ok; });
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 20000));
        ASSERT_TRUE(*saved);
        EXPECT_TRUE(window.document().changesSaved());
    }

    // A build without one of the tools runs the other and reports the test skipped.
    QStringList missingTools;
    const QString dump = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump");
    if (!QFile::exists(dump)) {
        missingTools << dump;
    } else {
        QProcess p;
        p.start(dump, {path});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_TRUE(out.contains("\"projectThemeID\": \"ocean\"")) << out.left(400).constData();
        EXPECT_TRUE(out.contains("\"projectCMS\": \"october\""));
        EXPECT_TRUE(out.contains("\"siteAuthor\": \"Ann Lee Jr\""));
    }

    // The export tool writes the theme's rules scoped to the body's theme, no marker.
    const QString exporter = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export");
    if (!QFile::exists(exporter)) {
        missingTools << exporter;
    } else {
        QTemporaryDir out;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        p.setProcessEnvironment(env);
        p.start(exporter, {path, out.filePath("site")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        // An October theme: the site's files in its assets folder, the pages
        // left to October (no page file to look at).
        const QString css = QString::fromUtf8(readTestFile(out.filePath("site/assets/style.css")));
        // The used theme once, no other installed theme, no theme comments.
        EXPECT_EQ(css.count("[data-zundsapp-theme=\"ocean\"]{--zundsapp-theme-swatch-1:rgba(0,128,0,1.0);}"), 1)
            << css.toStdString();
        EXPECT_EQ(css.count("[data-zundsapp-theme=\"ocean\"] h1{letter-spacing:3px;font-family:\"Lobster\", cursive;}"), 1)
            << css.toStdString();
        EXPECT_FALSE(css.contains("unused"));
        EXPECT_FALSE(css.contains("/* theme")) << css.toStdString();
        EXPECT_FALSE(css.contains("zundsapp-theme-css"));
        EXPECT_TRUE(QFileInfo(out.filePath("site/content")).isDir());
    }
    if (!missingTools.isEmpty())
        GTEST_SKIP() << "not built here, so not checked: " << missingTools.join(", ").toStdString();
}

TEST(SiteThemeRoad, PaletteAndRuleEditsRestyleTheCanvasAndTheSavedTheme)
{
    ASSERT_TRUE(writeSiteRoadTheme("sea", "Sea", "#FF0000"));
    // An older file of the same theme is read first: the edits must go into it.
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    const QString older = library.userFolder() + "/0-sea.zundstheme";
    ASSERT_TRUE(QFile::copy(library.userThemePath("sea"), older));
    library.loadAllSiteThemes();
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "sea.zund", "SEAPAL01")), nullptr);
    SiteWindows *site = siteWindows(window);
    ASSERT_NE(site, nullptr);
    site->document()->setProjectTheme(window.document().activeOpenProjectID(), "sea");
    ASSERT_TRUE(waitForHeadingColour(window, kRed));

    // Window > Theme Manager, the theme opened in the editor.
    siteCommand("openThemeManager")->trigger();
    themeManager *manager = site->themeManagerWindowController();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(waitUntil([&] { return manager->isVisible(); }));
    QListWidget *grid = manager->grid();
    ASSERT_EQ(grid->item(grid->count() - 1)->text(), "Add Theme");
    // A double click on its tile opens the theme in the editor.
    QListWidgetItem *tile = nullptr;
    for (int row = 0; row < grid->count(); ++row)
        if (grid->item(row)->data(Qt::UserRole).toString() == "sea")
            tile = grid->item(row);
    ASSERT_NE(tile, nullptr);
    const QPoint onTile = grid->visualItemRect(tile).center();
    clickInWindow(grid->viewport(), onTile);
    QTest::mouseDClick(manager->window()->windowHandle(), Qt::LeftButton, {},
                       grid->viewport()->mapTo(manager->window(), onTile));
    themeManagerEditor *editor = manager->themeEditorVC();
    ASSERT_EQ(editor->theme().id, "sea");

    // The colour picker in theme palette mode changes the swatch through the hooks.
    QVariantList palette = siteSettingsHooks().themeColourPalette();
    ASSERT_EQ(palette.size(), 1);
    QVariantMap swatch = palette.first().toMap();
    swatch["hexValue"] = "#0000FF";
    swatch["rgbaValue"] = "rgba(0,0,255,1.0)";
    palette[0] = swatch;
    siteSettingsHooks().setThemeColourPalette(palette);
    ASSERT_TRUE(waitForHeadingColour(window, kBlue));
    const std::optional<SiteTheme> saved = readSiteThemeFile(older, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->palette.first().toMap().value("hexValue").toString(), "#0000FF");

    // A rule typed into the editor's table that would end its block is not written.
    editor->ruleTable()->item(0, 2)->setText("red} body{display:none");
    EXPECT_TRUE(editor->errorLabel()->text().contains("Not applied"));
    EXPECT_EQ(readSiteThemeFile(older, nullptr)->rules.first().value, "var(--swatch-var-1)");

    // The chosen rule gets the class editor's control for its property: a
    // unit field typed into restyles the canvas and the saved theme.
    QTableWidget *rules = editor->ruleTable();
    const auto clickCell = [&](int row, int column) {
        QTest::mouseClick(rules->viewport(), Qt::LeftButton, {}, rules->visualItemRect(rules->item(row, column)).center());
    };
    const auto savedRule = [&](const QString &property) {
        for (const SiteThemeRule &rule : readSiteThemeFile(older, nullptr).value_or(SiteTheme()).rules)
            if (rule.property == property)
                return rule.value;
        return QStringLiteral("<none>");
    };
    clickCell(1, 0);
    ASSERT_NE(editor->ruleItem(), nullptr);
    auto *field = editor->ruleItem()->findChild<CSSUnitField *>("field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->cssValue(), "3px");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "8");
    EXPECT_EQ(savedRule("letter-spacing"), "8px");
    EXPECT_EQ(rules->item(1, 2)->text(), "8px");
    EXPECT_TRUE(waitUntil([&] { return canvasStyle(window, "#doc-root h1", "letterSpacing") == "8px"; }, 10000));

    // A new rule made a transition in the table, then one added with the transitions control.
    QTest::mouseClick(editor->findChild<QPushButton *>("themeAddRuleButton"), Qt::LeftButton);
    const int added = rules->rowCount() - 1;
    ASSERT_TRUE(typeIntoRuleCell(rules, added, 0, "h1"));
    ASSERT_TRUE(typeIntoRuleCell(rules, added, 1, "transition"));
    ASSERT_NE(editor->ruleItem(), nullptr);
    auto *addTransition = editor->ruleItem()->findChild<QToolButton *>("addBtn");
    ASSERT_NE(addTransition, nullptr);
    QTest::mouseClick(addTransition, Qt::LeftButton);
    EXPECT_EQ(savedRule("transition"), "all 0.5s ease 0s");
    EXPECT_TRUE(waitUntil([&] { return canvasStyle(window, "#doc-root h1", "transitionDuration") == "0.5s"; }, 10000));
}

TEST(SiteThemeRoad, ASectionTakesItsOwnThemeInTheInspector)
{
    ASSERT_TRUE(writeSiteRoadTheme("red", "Red", "#FF0000"));
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "section.zund", "SECTHM01")), nullptr);
    evaluateNow(*window.WKwebCanvas(), "Zunds.selection.select(document.querySelector('#doc-root section.zund')); ''");
    auto *site = window.findChild<zundsThemeControlsViewController *>("themeControlsViewController");
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(waitUntil([&] { return site->isVisible(); }));
    // The Theme and Framework Theme sections open with a click on their title bars.
    for (const char *name : {"themeControlsView", "bootstrapThemeControlsView"}) {
        auto *section = window.findChild<collapseSectionView *>(name);
        ASSERT_NE(section, nullptr) << name;
        if (section->body()->height() == 0)
            clickInWindow(section->minimizeBtn());
        ASSERT_TRUE(waitUntil([&] { return section->body()->height() > 0; }, 10000)) << name;
    }
    EXPECT_EQ(site->themeButton()->currentData().toString(), "none");
    chooseComboData(site->themeButton(), "red");
    ASSERT_TRUE(waitForHeadingColour(window, kRed));
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(),
                          "document.querySelector('#doc-root section.zund').getAttribute('data-zundsapp-theme')")
                  .toString(),
              "red");
    EXPECT_FALSE(window.document().changesSaved());

    auto *framework = window.findChild<bsThemeControlsViewController *>("bootstrapThemeControlsViewController");
    ASSERT_NE(framework, nullptr);
    chooseComboData(framework->themeButton(), "dark");
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(),
                           "document.querySelector('#doc-root section.zund').getAttribute('data-bs-theme')")
                   .toString()
               == "dark";
    }));
}
