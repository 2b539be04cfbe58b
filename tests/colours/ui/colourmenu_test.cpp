// File ▸ Colours and Purge ▸ Clear All Global Swatches in the real document
// window, on the real editor page.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/menu/ui/mainmenu.h"
#include "app/tabs/projecttabs.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecolourmanager.h"
#include "app/ui/wirecolours.h"
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/ui/colormanager.h"
#include "controls/ui/appassetcollectionview.h"
#include "colours/colourtext.h"
#include "colours/palettefile.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Fires a menu command the way a user's click would. It returns false when there is no current
// menu, when no action carries that command, or when the action is disabled, so the ASSERT_TRUE
// around each call stops the test before it checks the effects of a command that never ran.
bool runCommand(const char *command)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return false;
    // Validation has to come first: isEnabled() below reads whatever state the action was last
    // given, which may date from before the project was opened.
    menu->validateMenuItems();
    QAction *action = menu->actionForCommand(QString::fromLatin1(command));
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// One window and one project serve the whole test, and each step builds on the state the previous
// one left. The counts taken along the way (before, setsBefore) double as indexes of the entries
// added next, so a step cannot be moved or dropped without checking the later ones.
TEST(ColourMenu, ImportExportDeleteUnusedAndPurge)
{
    // Declared ahead of the window, so it is destroyed after it and the project file still exists
    // while the window closes.
    QTemporaryDir dir;
    const QString project = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Menu.zund"));
    mainAppWindow window;
    ScriptedPrompter prompter;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    ColourDocument *colours = documentColours(window);
    ASSERT_NE(colours, nullptr);
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_NE(state, nullptr);
    WebCanvasView &canvas = *window.WKwebCanvas();

    // Import: a palette of two colours becomes the set "Brand"; a file that
    // is no palette is named and adds nothing.
    ColourPalette brand;
    brand.entries = {{QStringLiteral("Sea"), hexToNSColor(QStringLiteral("#2255AA"))},
                     {QStringLiteral("Sand"), hexToNSColor(QStringLiteral("#DDCC99"))}};
    const QString brandPath = dir.filePath(QStringLiteral("Brand.clr"));
    ASSERT_TRUE(writeColourPaletteFile(brandPath, brand, nullptr));
    const QString junk = dir.filePath(QStringLiteral("Junk.clr"));
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write("not a colour list");
    junkFile.close();
    // Also the index of the first imported swatch: the junk file adds nothing, so "Sea" lands at
    // before and "Sand" at before + 1.
    const qsizetype before = state->swatchThumb.size();
    // The junk file comes first in the list, which shows that a file that fails does not stop the
    // ones after it from being imported.
    colourFileChoosers(window).chooseColourPalettes = [&] { return QStringList{junk, brandPath}; };
    ASSERT_TRUE(runCommand("importPalettes"));
    EXPECT_EQ(state->swatchThumb.size(), before + 2);
    EXPECT_EQ(state->swatchThumb.last()->swatchName(), QStringLiteral("Sand"));
    EXPECT_EQ(state->swatchColorSetArray.at(state->swatchColorSetArray.size() - 1).value(QStringLiteral("name")).toString(),
              QStringLiteral("Brand"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("This file (Junk.clr) is not a colour palette.")));
    // The imported swatches reach the canvas's variables.
    const QString seaID = state->swatchThumb.at(before)->swatchID();
    // #2255AA is 34, 85, 170 in decimal. The page is polled because the new variable may reach it
    // after the command has returned, and the text is matched only up to the blue channel, leaving
    // the alpha format open.
    EXPECT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("getComputedStyle(document.documentElement).getPropertyValue('--swatch-var-%1')")
                                       .arg(seaID))
                   .toString()
                   .contains(QStringLiteral("rgba(34,85,170"));
    }));

    // Export: every swatch, named after the project.
    const QString exported = dir.filePath(QStringLiteral("out.clr"));
    // Filled in by the chooser below, which records the proposed name and then answers with a path
    // of its own. The project was copied as Menu.zund, hence "Menu - Global Swatches".
    QString suggested;
    colourFileChoosers(window).chooseExportLocation = [&](const QString &name) {
        suggested = name;
        return std::optional<QString>(exported);
    };
    ASSERT_TRUE(runCommand("exportGlobalSwatches"));
    EXPECT_EQ(suggested, QStringLiteral("Menu - Global Swatches"));
    const auto written = readColourPaletteFile(exported, nullptr);
    ASSERT_TRUE(written);
    // One entry fewer than the project holds. This fits the default swatch "-1", the one the purge
    // at the end leaves in place, not being exported.
    EXPECT_EQ(written->entries.size(), state->swatchThumb.size() - 1);

    // A picture chosen from the menu gives a colour set of its main colours,
    // named after the file (pure blue falls in the 0-0-200 bucket).
    const QString sky = dir.filePath(QStringLiteral("Sky.png"));
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(sky));
    colourFileChoosers(window).chooseImagesForPalette = [&] { return QStringList{sky}; };
    const qsizetype setsBefore = state->swatchColorSetArray.size();
    ASSERT_TRUE(runCommand("generatePaletteFromImages"));
    // The set may be added after the command returns, so the test waits for the count. The new set
    // is then read at index setsBefore, the old size.
    ASSERT_TRUE(waitUntil([&] { return state->swatchColorSetArray.size() == setsBefore + 1; }));
    const archive::Value skySet = state->swatchColorSetArray.at(setsBefore);
    EXPECT_EQ(skySet.value(QStringLiteral("name")).toString(), QStringLiteral("Sky"));
    const QString skyID = skySet.value(QStringLiteral("id")).toString();
    QStringList skyColours;
    for (const swatchObjectPtr &swatch : state->swatchThumb)
        if (swatch->colorSetID() == skyID)
            skyColours << swatch->hexValue().toUpper();
    EXPECT_EQ(skyColours, QStringList{QStringLiteral("#0000C8")});
    // The colour manager opens on the new palette, its row chosen in the
    // set pane, which opens if it was closed.
    colorManager *manager = colourManagerView(window);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(colourManagerWindow(window)->isVisible());
    EXPECT_EQ(manager->model().activeColorSetID(), skyID);
    EXPECT_EQ(manager->model().selectedSetRow(), int(setsBefore));
    EXPECT_EQ(manager->grid()->model()->rowCount(), 1);
    EXPECT_TRUE(manager->isLeftSidebarOpen());
    // A second picture while the set pane is closed.
    if (manager->isLeftSidebarOpen())
        manager->toggleLeftSidebar();
    // Checked before the second picture is read, since otherwise a pane that had never closed
    // would pass for one that was opened again.
    ASSERT_FALSE(manager->isLeftSidebarOpen());
    const QString dusk = dir.filePath(QStringLiteral("Dusk.png"));
    // The same image object is filled with red, so from here on its name no longer matches its
    // colour.
    blue.fill(QColor(255, 0, 0));
    ASSERT_TRUE(blue.save(dusk));
    colourFileChoosers(window).chooseImagesForPalette = [&] { return QStringList{dusk}; };
    ASSERT_TRUE(runCommand("generatePaletteFromImages"));
    ASSERT_TRUE(waitUntil([&] { return state->swatchColorSetArray.size() == setsBefore + 2; }));
    EXPECT_EQ(manager->model().activeColorSetID(),
              state->swatchColorSetArray.at(setsBefore + 1).value(QStringLiteral("id")).toString());
    EXPECT_TRUE(manager->isLeftSidebarOpen());

    // Delete all unused: none of the imported swatches is used.
    prompter.questionAnswers = {true};
    ASSERT_TRUE(runCommand("deleteUnusedGlobalColours"));
    // Two swatches were imported and the pictures added more, so a count below before + 2 can only
    // be reached by removing swatches. The loop below then checks that "Sea" is among those gone.
    ASSERT_TRUE(waitUntil([&] { return state->swatchThumb.size() < before + 2; }));
    for (const swatchObjectPtr &swatch : state->swatchThumb)
        EXPECT_NE(swatch->swatchID(), seaID);

    // Purge: only the default swatch stays, and the canvas has no swatch CSS.
    colours->addSwatch(hexToNSColor(QStringLiteral("#123456")), QStringLiteral("Left"), QString());
    // The scripted answer agrees to the purge. The swatch "Left", added just above, gives the
    // purge something to remove whatever the previous step left behind.
    prompter.questionAnswers = {true};
    ASSERT_TRUE(runCommand("clearAllGlobalSwatches"));
    ASSERT_EQ(state->swatchThumb.size(), 1);
    EXPECT_EQ(state->swatchThumb.first()->swatchID(), QStringLiteral("-1"));
    EXPECT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("document.getElementById('sw-style').textContent")).toString().isEmpty();
    }));
    // The prompter was declared after the window and is therefore destroyed before it. Taking it
    // out here keeps the document from holding a pointer to a dead object while the window is torn
    // down.
    window.document().setPrompter(nullptr);
}

} // namespace
