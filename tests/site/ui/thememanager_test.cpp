// Window > Theme Manager on the real window, driven by clicks, keys and
// drops: theme files dropped on it install (a same-id file only after
// "Replace Theme", a hostile one not at all), the Add Theme tile makes a
// theme whose fields and thumbnail are written to its file, shipped themes
// are read-only until duplicated, Delete asks, and the palette edited in the
// colour picker restyles the canvas and the saved theme.
#include "sitesupport.h"
#include "../../assets/ui/assetwindowsupport.h"

#include "app/shell/ui/toolwindow.h"
#include "app/ui/wiresite.h"
#include "colours/ui/colorpicker.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/colorslider.h"
#include "colours/ui/colourpanels.h"
#include "classes/ui/csspropertyitems.h"
#include "classes/ui/cssunitfield.h"
#include "controls/ui/appassetcollectionview.h"
#include "site/themes/ui/thememanager.h"
#include "support/dropinput.h"
#include "support/libraryguard.h"
#include "support/testzip.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drops `files` on the window at `at` of `on` as the window does: on the
// first widget there, or above it, that takes drops. Whether one took them.
bool dropFilesInWindow(QWidget *on, QPoint at, const QStringList &files)
{
    QWidget *top = on->window();
    const QPoint inTop = on->mapTo(top, at);
    QWidget *target = top->childAt(inTop);
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target)
        return false;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    return dropUrls(target, urls, target->mapFrom(top, inTop));
}

QListWidgetItem *themeTile(QListWidget *grid, const QString &text, int role = Qt::DisplayRole)
{
    for (int row = 0; row < grid->count(); ++row)
        if (grid->item(row)->data(role).toString() == text)
            return grid->item(row);
    return nullptr;
}

void doubleClickTile(QListWidget *grid, QListWidgetItem *tile)
{
    const QPoint at = grid->visualItemRect(tile).center();
    clickInWindow(grid->viewport(), at);
    QTest::mouseDClick(grid->window()->windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(grid->window(), at));
}

// Replaces a field's text with `text` and ends the edit with Return.
void retype(QLineEdit *field, const QString &text)
{
    clickInWindow(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QString writeDropTheme(const QString &path, const QString &id, const QString &name, const QString &description)
{
    SiteTheme theme;
    theme.id = id;
    theme.name = name;
    theme.description = description;
    theme.rules = {{QStringLiteral("r1"), QStringLiteral("h1"), QStringLiteral("color"), QStringLiteral("teal")}};
    return writeSiteThemeFile(theme, {}, path, nullptr) ? path : QString();
}

themeManager *openThemeManager(mainAppWindow &window)
{
    siteCommand("openThemeManager")->trigger();
    themeManager *manager = siteWindows(window)->themeManagerWindowController();
    return manager && waitUntil([&] { return manager->isVisible(); }) ? manager : nullptr;
}

} // namespace

TEST(ThemeManagerWindow, DropsInstallAddEditsDuplicatesAndDeletes)
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    QDir().mkpath(library.coreFolder());
    LibraryGuard guard({library.userFolder(), library.coreFolder()});
    // The shipped themes, as the start-up puts them into the support folder.
    for (const QFileInfo &shipped : QDir(resourceRootPath() + "/themes").entryInfoList({"*.zundstheme"}))
        QFile::copy(shipped.absoluteFilePath(), library.coreFolder() + "/" + shipped.fileName());
    library.loadAllSiteThemes();
    ASSERT_TRUE(library.hasTheme("zunds-classic"));
    QTemporaryDir dir;
    auto panels = std::make_shared<ScriptedPanels>();
    FilePanels::install(panels);
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "manager.zund", "THMGR001")), nullptr);
    themeManager *manager = openThemeManager(window);
    ASSERT_NE(manager, nullptr);
    QListWidget *grid = manager->grid();

    // A theme file dropped on the grid is installed; its name and
    // description show as written, never as markup.
    const QString name = QStringLiteral("<b>Dock</b>");
    const QString dropped = writeDropTheme(dir.filePath("dock.zundstheme"), "dock", name, "<i>quay</i> & sea");
    ASSERT_FALSE(dropped.isEmpty());
    ASSERT_TRUE(dropFilesInWindow(grid->viewport(), grid->viewport()->rect().center(), {dropped}));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().title, "Zunds");
    EXPECT_EQ(prompter.shown.last().message, "A Zunds theme has been installed.");
    QListWidgetItem *dock = themeTile(grid, name);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->toolTip(), Qt::convertFromPlainText("<i>quay</i> & sea", Qt::WhiteSpaceNormal));
    EXPECT_TRUE(dock->toolTip().contains("&lt;i&gt;quay"));

    // The same identifier again: only after "Replace Theme".
    const QString again = writeDropTheme(dir.filePath("dock2.zundstheme"), "dock", "Dock Two", QString());
    prompter.questionAnswers = {false};
    ASSERT_TRUE(dropFilesInWindow(grid->viewport(), QPoint(10, 10), {again}));
    EXPECT_EQ(prompter.shown.last().title, "Theme Issue");
    EXPECT_EQ(library.themeWithID("dock")->name, name);
    prompter.questionAnswers = {true};
    ASSERT_TRUE(dropFilesInWindow(grid->viewport(), QPoint(10, 10), {again}));
    EXPECT_EQ(library.themeWithID("dock")->name, "Dock Two");

    // A file whose identifier could leave the themes folder is refused.
    const QString hostile = writeTestZip(dir.filePath("evil.zundstheme"),
                                         {{"theme.json", R"({"id":"../evil","name":"Evil"})"}});
    ASSERT_TRUE(dropFilesInWindow(grid->viewport(), QPoint(10, 10), {hostile}));
    EXPECT_TRUE(prompter.shown.last().message.contains("can't be installed")) << prompter.shown.last().message.toStdString();
    EXPECT_EQ(themeTile(grid, "Evil"), nullptr);

    // The Add Theme tile makes a theme; the editor's fields and thumbnail go
    // into its file.
    QListWidgetItem *add = themeTile(grid, "Add Theme");
    ASSERT_NE(add, nullptr);
    doubleClickTile(grid, add);
    themeManagerEditor *editor = manager->themeEditorVC();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
    const QString made = editor->theme().id;
    ASSERT_TRUE(made.startsWith("theme-")) << made.toStdString();
    ASSERT_TRUE(QFile::exists(library.userThemePath(made)));
    retype(editor->findChild<QLineEdit *>("themeNameField"), "Harbour");
    retype(editor->findChild<QLineEdit *>("themeAuthorField"), "Ann");
    retype(editor->findChild<QLineEdit *>("themeDescriptionField"), "Blue water");
    retype(editor->findChild<QLineEdit *>("themeStyleField"), "Dark");
    const QString picture = writePicture(dir.filePath("thumb.png"), Qt::darkBlue, QSize(32, 20));
    panels->answers = {{picture}};
    clickInWindow(editor->findChild<QPushButton *>("themeThumbnailButton"));
    EXPECT_FALSE(editor->findChild<QLabel *>("themeThumbnail")->pixmap().isNull());
    std::optional<SiteTheme> saved = readSiteThemeFile(library.userThemePath(made), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Harbour");
    EXPECT_EQ(saved->author, "Ann");
    EXPECT_EQ(saved->description, "Blue water");
    EXPECT_EQ(saved->style, "Dark");
    EXPECT_EQ(saved->thumbnail, "thumbnail.png");
    EXPECT_FALSE(readSiteThemeThumbnail(*saved).value_or(QByteArray()).isEmpty());

    // A JPEG dropped on the thumbnail becomes the theme's thumbnail.
    const QString photo = dir.filePath("harbour.jpg");
    QImage harbour(40, 24, QImage::Format_RGB32);
    harbour.fill(Qt::cyan);
    ASSERT_TRUE(harbour.save(photo, "JPEG"));
    QWidget *thumb = editor->findChild<QLabel *>("themeThumbnail");
    ASSERT_TRUE(dropUrls(thumb, {QUrl::fromLocalFile(photo)}, QPoint(10, 10)));
    saved = readSiteThemeFile(library.userThemePath(made), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->thumbnail, "thumbnail.jpg");
    clickInWindow(manager->findChild<QPushButton *>("themeEditorBackButton"));
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible(); }));
    EXPECT_NE(themeTile(grid, "Harbour"), nullptr);

    // A shipped theme opens read-only and can't be deleted; its duplicate
    // is the user's.
    QListWidgetItem *classic = themeTile(grid, "zunds-classic", Qt::UserRole);
    ASSERT_NE(classic, nullptr);
    clickInWindow(grid->viewport(), grid->visualItemRect(classic).center());
    auto *edit = manager->findChild<QPushButton *>("themeEditButton");
    auto *duplicate = manager->findChild<QPushButton *>("themeDuplicateButton");
    auto *remove = manager->findChild<QPushButton *>("themeDeleteButton");
    EXPECT_FALSE(remove->isEnabled());
    clickInWindow(edit);
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
    EXPECT_FALSE(editor->findChild<QLineEdit *>("themeNameField")->isEnabled());
    EXPECT_TRUE(editor->errorLabel()->text().contains("duplicate one to edit it"));
    clickInWindow(manager->findChild<QPushButton *>("themeEditorBackButton"));
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible(); }));
    clickInWindow(grid->viewport(), grid->visualItemRect(themeTile(grid, "zunds-classic", Qt::UserRole)).center());
    clickInWindow(duplicate);
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
    EXPECT_EQ(editor->theme().id, "zunds-classic-copy");
    EXPECT_EQ(editor->theme().name, "Classic Copy");
    EXPECT_TRUE(editor->findChild<QLineEdit *>("themeNameField")->isEnabled());
    ASSERT_TRUE(QFile::exists(library.userThemePath("zunds-classic-copy")));

    // Delete asks; "Delete" removes the file and the tile.
    clickInWindow(manager->findChild<QPushButton *>("themeEditorBackButton"));
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible(); }));
    clickInWindow(grid->viewport(), grid->visualItemRect(themeTile(grid, "Classic Copy")).center());
    ASSERT_TRUE(remove->isEnabled());
    prompter.questionAnswers = {true};
    clickInWindow(remove);
    EXPECT_EQ(prompter.shown.last().title, "Delete Theme");
    EXPECT_FALSE(QFile::exists(library.userThemePath("zunds-classic-copy")));
    EXPECT_EQ(themeTile(grid, "Classic Copy"), nullptr);
    EXPECT_FALSE(library.hasTheme("zunds-classic-copy"));
    FilePanels::install(nullptr);
    library.loadAllSiteThemes();
}

TEST(ThemeManagerWindow, AColourChangedInThePickerRestylesTheCanvasAndTheSavedTheme)
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    LibraryGuard guard({library.userFolder()});
    ASSERT_TRUE(writeSiteRoadTheme("reef", "Reef", "#FF0000"));
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "reef.zund", "REEFPAL1")), nullptr);
    siteWindows(window)->document()->setProjectTheme(window.document().activeOpenProjectID(), "reef");
    ASSERT_TRUE(waitForHeadingColour(window, "rgb(255, 0, 0)"));
    themeManager *manager = openThemeManager(window);
    ASSERT_NE(manager, nullptr);
    doubleClickTile(manager->grid(), themeTile(manager->grid(), "reef", Qt::UserRole));
    themeManagerEditor *editor = manager->themeEditorVC();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible() && editor->theme().id == "reef"; }));

    // The palette well opens the picker on the theme's colours.
    auto *well = editor->findChild<colorPickerWell *>("themePaletteWell");
    ASSERT_NE(well, nullptr);
    clickInWindow(well);
    ASSERT_TRUE(waitUntil([&] { return well->popover() && well->popover()->isVisible(); }));
    colorPicker &picker = colorPicker::shared();
    auto *swatchesTab = picker.findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolButton *button : picker.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->text() == "Global Swatches")
            swatchesTab = button;
    ASSERT_NE(swatchesTab, nullptr);
    clickInWindow(swatchesTab);
    EXPECT_EQ(picker.mainTitle(), "Theme Global Colours");
    appAssetCollectionView *tiles = picker.globalSwatchPickerVC()->swatchGrid();
    int row = -1;
    const QList<swatchObjectPtr> &shown = picker.globalSwatchPickerVC()->shownSwatches();
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i)->swatchID() == "1")
            row = i;
    ASSERT_GE(row, 0);
    const QModelIndex tile = tiles->model()->index(row, 0);
    clickInWindow(tiles->viewport(), tiles->visualRect(tile).center());
    ASSERT_EQ(well->globalSwatchID, "1");

    // Red slid to nothing on the RGBA tab: the swatch is black.
    for (QToolButton *button : picker.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (button->text() == "RGBA")
            clickInWindow(button);
    colorSlider *red = picker.rgbaControls()->slider(0);
    ASSERT_TRUE(red->isVisible());
    clickInWindow(red, QPoint(0, red->height() / 2));
    ASSERT_TRUE(waitForHeadingColour(window, "rgb(0, 0, 0)")) << headingColour(window).toStdString();
    const std::optional<SiteTheme> saved = readSiteThemeFile(library.userThemePath("reef"), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->palette.first().toMap().value("hexValue").toString(), "#000000");
    well->closePopover();
    library.loadAllSiteThemes();
}

// Every rule of a theme has its item in the editor's list, named by the
// rule's id: the class editor's control for its property, or a free
// "CSS Rule" field for a property it has none for. Each item edits its own
// rule, whichever row of the table is current.
TEST(ThemeManagerWindow, EveryRuleHasItsOwnControlInTheEditorsList)
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    LibraryGuard guard({library.userFolder()});
    ASSERT_TRUE(writeSiteRoadTheme("kelp", "Kelp", "#FF0000",
                                   {{"r4", "h1", "border-radius", "4px"},
                                    {"r5", "p", "filter", "blur(2px)"},
                                    {"r6", "p", "quotes", "none"}}));
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeSiteRoadProject(dir, "kelp.zund", "KELPLIST")), nullptr);
    siteWindows(window)->document()->setProjectTheme(window.document().activeOpenProjectID(), "kelp");
    themeManager *manager = openThemeManager(window);
    ASSERT_NE(manager, nullptr);
    doubleClickTile(manager->grid(), themeTile(manager->grid(), "kelp", Qt::UserRole));
    themeManagerEditor *editor = manager->themeEditorVC();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible() && editor->theme().id == "kelp"; }));

    const QList<themeRuleItem *> items = editor->ruleItems();
    QStringList names, kinds;
    for (themeRuleItem *item : items) {
        names << item->objectName();
        kinds << (item->propertyItem() ? "control" : item->freeRuleField() ? "free" : "none");
    }
    EXPECT_EQ(names, QStringList({"r1", "r2", "r3", "r4", "r5", "r6"}));
    // A property outside the class editor's catalogue gets its plain field.
    EXPECT_EQ(kinds, QStringList({"control", "control", "control", "control", "control", "control"}));

    // The letter spacing's unit field, the table's current row elsewhere.
    editor->ruleTable()->setCurrentCell(0, 0);
    auto *spacing = items.at(1)->propertyItem()->findChild<CSSUnitField *>("field");
    ASSERT_NE(spacing, nullptr);
    clickInWindow(spacing);
    QTest::keyClick(spacing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spacing, "6");
    const auto savedValue = [&](const char *id) {
        for (const SiteThemeRule &rule : readSiteThemeFile(library.userThemePath("kelp"), nullptr).value_or(SiteTheme()).rules)
            if (rule.id == QLatin1String(id))
                return rule.value;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(savedValue("r2"), "6px");
    EXPECT_EQ(editor->ruleTable()->item(1, 2)->text(), "6px");
    EXPECT_TRUE(waitUntil([&] { return canvasStyle(window, "#doc-root h1", "letterSpacing") == "6px"; }, 10000));

    // A new rule of such a property has no value yet: a free "CSS Rule"
    // field, and a value typed there that would end its block is refused.
    clickInWindow(editor->findChild<QPushButton *>("themeAddRuleButton"));
    QTableWidget *table = editor->ruleTable();
    const int added = table->rowCount() - 1;
    ASSERT_EQ(added, 6);
    ASSERT_TRUE(typeIntoRuleCell(table, added, 0, "h2"));
    ASSERT_TRUE(typeIntoRuleCell(table, added, 1, "tab-size"));
    ASSERT_TRUE(waitUntil([&] { return editor->ruleItems().size() == 7 && editor->ruleItems().at(6)->freeRuleField(); }));
    QLineEdit *free = editor->ruleItems().at(6)->freeRuleField();
    const QString id = editor->ruleItems().at(6)->ruleID();
    retype(free, "none} body{display:none");
    EXPECT_TRUE(editor->errorLabel()->text().contains("Not applied"));
    EXPECT_EQ(savedValue(id.toLatin1().constData()), "<none>");
    retype(free, "4");
    EXPECT_EQ(savedValue(id.toLatin1().constData()), "4");
    library.loadAllSiteThemes();
}
