// Window > Project Notes and Project Overview on the real window and page:
// the notes of each tab, typing into them, the logged sessions and a missing
// component's name the page reports; the project settings' pictures at web
// addresses and attachment list.
#include "sitesupport.h"
#include "../../assets/assettestsupport.h"

#include "app/document/documentassets.h"
#include "app/menu/menucommands.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wireassets.h"
#include "assets/assetrecords.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/appassetcollectionview.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wiresite.h"
#include "model/archive/keyedarchive.h"
#include "pages/pagenames.h"
#include "pages/ui/pagesettingssheet.h"
#include "site/settings/ui/projectwindows.h"
#include "site/settings/ui/siteoptions.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes a project whose notes, sessions and one used component are known in advance, for the
// tests of both windows. Only the file name, project ID and note differ between calls; the rest is
// fixed, so the numbers the overview test expects come from here.
QString writeNotesProject(const QTemporaryDir &dir, const QString &file, const QString &projectID,
                          const QString &note)
{
    ProjectState state;
    state.projectID = projectID;
    state.noteData = QStringLiteral("older text");
    // The two note keys hold different text on purpose. A window that shows `note` must have read
    // this one, and "older text" left in the other proves that showing the notes wrote nothing.
    state.noteDataNew = archive::makeAttributedString(note);
    // The length is a count of seconds kept as text, and it agrees with the clock times: 10:00:00
    // to 12:00:00 is 7200, 11:30:00 to 12:00:00 is 1800.
    const auto session = [](const char *start, const char *length) {
        return archive::Value::dictionary({{QStringLiteral("date"), archive::Value::string(QStringLiteral("2024-05-01"))},
                                           {QStringLiteral("start"), archive::Value::string(QString::fromLatin1(start))},
                                           {QStringLiteral("end"), archive::Value::string(QStringLiteral("12:00:00"))},
                                           {QStringLiteral("length"), archive::Value::string(QString::fromLatin1(length))}});
    };
    state.projectProgressData = archive::Value::array({session("10:00:00", "7200"), session("11:30:00", "1800")});
    // This ID has to equal the markup's target-id below. The project lists the component by ID
    // alone, and its readable name, "Store Map", stands only in the page's custom-fesk-name
    // attribute.
    state.usedCustomFeskIDs = archive::Value::array({archive::Value::string(QStringLiteral("zz-map-1"))});
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Notes</h1><customfesk target-id=\"zz-map-1\" "
                                    "custom-fesk-name=\"Store Map\"></customfesk></div></section></div>");
    return writeInspectorProject(dir, file, state);
}

// What the notes window shows, as typed (no-break spaces kept).
QString shownNote(noteEditorWindow *notes)
{
    // toPlainText() would turn no-break spaces into plain ones and line separators into newlines,
    // hiding the very loss the test looks for. The raw text keeps both, so just the paragraph
    // separators are mapped to newlines.
    return notes->textView()->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace

TEST(ProjectWindows, NotesFollowTheTabAndAnEditWritesBothKeys)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    // A no-break space and a line separator stay what they are through an edit.
    const QString note = QString::fromUtf8("First\u00a0✓\u2028two");
    ASSERT_NE(openInspectorWindow(window, prompter, writeNotesProject(dir, "a.zund", "NOTESA01", note)), nullptr);
    // Kept because the active project changes once b.zund is opened; the test needs this ID to
    // come back to the first tab.
    const QString first = window.document().activeOpenProjectID();

    siteCommand("openProjectNotes")->trigger();
    SiteWindows *site = siteWindows(window);
    noteEditorWindow *notes = site->notes();
    ASSERT_NE(notes, nullptr);
    // The same window object serves both tabs from here on, so `notes` stays in use after the tab
    // changes.
    ASSERT_TRUE(waitUntil([&] { return notes->isVisible(); }));
    EXPECT_EQ(shownNote(notes), note);
    // Showing the notes changes nothing.
    EXPECT_TRUE(window.document().changesSaved());
    // Looked up by ID, and looked up again after the second project has been opened, rather than
    // carrying this pointer across the opening.
    ProjectState *state = window.projectTabs().projectState(first);
    EXPECT_EQ(state->noteData, "older text");

    // Another tab shows its own notes.
    ASSERT_TRUE(openAndWait(window, writeNotesProject(dir, "b.zund", "NOTESB01", "Second")));
    ASSERT_TRUE(waitUntil([&] { return shownNote(notes) == "Second"; }));
    window.projectTabs().selectProjectWithID(first);
    // Coming back must bring the odd characters back too, so the comparison is with the full
    // original note and not just with its first word.
    ASSERT_TRUE(waitUntil([&] { return shownNote(notes) == note; }));

    notes->textView()->setFocus();
    // The expected text is the old note followed by " more", which holds only if the cursor stands
    // at the end before the first key arrives.
    notes->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes->textView(), " more");
    state = window.projectTabs().projectState(first);
    // An edit replaces "older text" as well: the plain key and the attributed one must hold the
    // same string afterwards, no-break space and line separator included.
    EXPECT_EQ(state->noteData, note + " more");
    EXPECT_EQ(archive::attributedStringText(state->noteDataNew), note + " more");
    // Asked for the first project by ID, since two projects are open in the window.
    EXPECT_FALSE(window.document().changesSaved(first));
}

TEST(ProjectWindows, TheOverviewShowsSessionsAndMissingComponentNames)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    // The note is empty here; the sessions and the component that writeNotesProject always adds
    // are what this test reads.
    ASSERT_NE(openInspectorWindow(window, prompter, writeNotesProject(dir, "o.zund", "OVERVW01", "")), nullptr);
    siteCommand("openProjectOverview")->trigger();
    projectOverviewWindow *overview = siteWindows(window)->projectOverview();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(waitUntil([&] { return overview->isVisible(); }));
    // It opens wide enough for every column and its heading.
    for (QTableWidget *table : {overview->factTable(), overview->componentTable(), overview->sessionTable()}) {
        QHeaderView *header = table->horizontalHeader();
        // The header's length is the sum of its column widths. If it were larger than the
        // viewport, the table would need sideways scrolling as soon as it opened.
        EXPECT_LE(header->length(), table->viewport()->width()) << table->objectName().toStdString();
        // Fitting the window is not enough, as columns could be squeezed to fit. Each one must
        // also be at least as wide as its heading's text in the header's font.
        for (int column = 0; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column),
                      header->fontMetrics().horizontalAdvance(table->horizontalHeaderItem(column)->text()))
                << table->objectName().toStdString() << " column " << column;
    }
    QTableWidget *sessions = overview->sessionTable();
    ASSERT_EQ(sessions->rowCount(), 2);
    // Column 3 is the length: 7200 seconds is 120 minutes, shown as two hours with the minutes
    // padded to two digits.
    EXPECT_EQ(sessions->item(0, 3)->text(), "2h:00m");
    // Column 1 is the start time. The second session stands in the second row, so the table keeps
    // the order of the stored array.
    EXPECT_EQ(sessions->item(1, 1)->text(), "11:30:00");
    QTableWidget *facts = overview->factTable();
    // The row is found by its label, so facts may be added or moved without harm. If the label is
    // missing, the string stays empty and the comparison below fails.
    QString editing;
    for (int row = 0; row < facts->rowCount(); ++row)
        if (facts->item(row, 0)->text() == "Editing Time")
            editing = facts->item(row, 1)->text();
    // The sum over both sessions: 7200 + 1800 = 9000 seconds, which is 2 hours and 30 minutes.
    EXPECT_EQ(editing, "2h:30m");
    // The page names the component the program has not installed.
    QTableWidget *components = overview->componentTable();
    // One used ID gives one row, and the row is there before its name is known. Checking the count
    // first also keeps item(0, …) from returning null below.
    ASSERT_EQ(components->rowCount(), 1);
    EXPECT_EQ(components->item(0, 1)->text(), "Missing");
    // The name comes from the loaded page and so may arrive after the window is shown. The cell is
    // read anew on each poll until the name replaces whatever stood there.
    ASSERT_TRUE(waitUntil([&] { return components->item(0, 0)->text() == "Store Map"; }));
}

TEST(ProjectWindows, TheSettingsShowAWebPictureAndTheAttachmentList)
{
    // The size matters: 64 by 32 is what the caption under the preview must report once the
    // picture has been fetched.
    QImage card(64, 32, QImage::Format_RGB32);
    card.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(card.save(&buffer, "PNG"));
    // Declared before the window, so it is destroyed after it and is still there for a request
    // made at any time in the window's life.
    LoopbackServer server(png);

    QTemporaryDir dir;
    ProjectState state;
    state.projectID = "WEBCARD1";
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Card</h1></div></section></div>");
    state.globalSocialCardData = archive::Value::dictionary(
        {{QStringLiteral("socialCardImgPath"), archive::Value::string(server.url(QStringLiteral("card.png")))}});
    // No terms.pdf is written to the folder in this test, so the attachment row has to come from
    // this record.
    state.projectAttachmentArray = archive::Value::array({archive::Value::dictionary(
        {{QStringLiteral("Path"), archive::Value::string(dir.filePath(QStringLiteral("terms.pdf")))},
         {QStringLiteral("Name"), archive::Value::string(QStringLiteral("terms.pdf"))},
         {QStringLiteral("Data"), archive::Value::string(QString())},
         {QStringLiteral("modDate"), archive::Value::string(QStringLiteral("2024-05-01"))}})});
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeInspectorProject(dir, "card.zund", state)), nullptr);

    siteCommand(menucommand::openProjectSettings)->trigger();
    siteOptions *settings = siteWindows(window)->siteOptionsController();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }));
    // The social card's picture is fetched from its web address.
    QLabel *well = settings->findChild<QLabel *>(QStringLiteral("twitterPreviewFrame"));
    ASSERT_NE(well, nullptr);
    // A null pixmap means that nothing has been shown yet. The long limit covers the web request
    // and the decoding of its answer.
    ASSERT_TRUE(waitUntil([&] { return !well->pixmap().isNull(); }, 20000));
    // The caption joins the last part of the address with the pixel size of the fetched picture.
    // It is read right after the pixmap appears, so it must be set no later than the picture.
    EXPECT_EQ(settings->findChild<QLabel *>(QStringLiteral("twitterPreviewFrameInfo"))->text(), "card.png\n64 × 32");
    // Each attachment row carries the list's icon.
    QTableWidget *attachments = settings->attachmentTable();
    ASSERT_EQ(attachments->rowCount(), 1);
    EXPECT_EQ(attachments->item(0, 0)->text(), "terms.pdf");
    EXPECT_FALSE(attachments->item(0, 0)->icon().isNull());
    settings->accept();
}

// The Images tab's "Choose…" buttons open the asset manager, and a picture
// clicked there lands in the slot that asked while the sheet stays up; each
// slot takes only its own kinds of file.
TEST(ProjectWindows, TheImagesTabTakesEachPictureFromTheAssetManager)
{
    QTemporaryDir dir;
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    // Makes a small picture and returns its path; QImage picks the format from the file's ending,
    // so "shot.jpg" is a JPEG. The check is an EXPECT because an ASSERT returns without a value,
    // which a lambda returning a path cannot do.
    const auto picture = [&](const QString &name) {
        const QString path = pictures + QLatin1Char('/') + name;
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path)) << name.toStdString();
        return path;
    };
    // The smallest GIF: Qt reads it but does not write GIFs.
    const QString spinner = pictures + QStringLiteral("/spinner.gif");
    writeBytes(spinner, QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"));
    const QString favicon = picture(QStringLiteral("favicon.png")), logo = picture(QStringLiteral("logo.png")),
                  still = picture(QStringLiteral("still.png")), shot = picture(QStringLiteral("shot.jpg")),
                  card = picture(QStringLiteral("card.png")), facebook = picture(QStringLiteral("facebook.png"));

    ProjectState state;
    state.projectID = "IMAGES01";
    prepareNewProjectAssets(state);
    // Records are appended one at a time because newAssetID is given the array as it stands, so
    // every new ID is chosen with the earlier ones in view.
    for (const QString &path : {favicon, logo, still, spinner, shot, card, facebook})
        state.projectAssetArray.append(makeAssetRecord(path, {}, {}, newAssetID(state.projectAssetArray)));
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Pictures</h1></div></section></div>");
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeInspectorProject(dir, "images.zund", state)), nullptr);
    const QString id = window.document().activeOpenProjectID();

    siteCommand(menucommand::openProjectSettings)->trigger();
    siteOptions *settings = siteWindows(window)->siteOptionsController();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }));
    QTabBar *tabs = settings->tabs()->tabBar();
    // The tab's enum value doubles as its index in the bar. The check after the click proves that
    // the click landed on it.
    clickInWindow(tabs, tabs->tabRect(siteOptions::Images).center());
    ASSERT_EQ(settings->currentTab(), int(siteOptions::Images));

    AssetWindows *assets = AssetWindows::of(window);
    ASSERT_NE(assets, nullptr);
    // Acts out one choice for a slot: press its button, find the picture in the asset manager and
    // click it. The button's name is the slot's name plus "Choose", such as "logoWellChoose". It
    // returns true once the click is made, which does not say that the slot accepted the file.
    const auto pick = [&](const char *well, const QString &path) {
        auto *choose = settings->findChild<QPushButton *>(QString::fromLatin1(well) + QStringLiteral("Choose"));
        if (!choose)
            return false;
        clickInWindow(choose);
        appPanelWindow *manager = assets->assetManagerWindow();
        if (!manager || !waitUntil([&] { return manager->isVisible(); }))
            return false;
        AssetManagerModel &model = assets->assets().manager();
        // Shows every group first; a filter left from an earlier pick could hide the wanted
        // picture.
        model.filterAssetGroup(kAllAssetGroup);
        appAssetCollectionView *grid = assets->assetManager().assetGrid();
        // A row in the filtered array is used as a row in the grid's model, so this relies on both
        // keeping the same order.
        for (int row = 0; row < model.filteredAssetArray().size(); ++row)
            if (assetPath(model.filteredAssetArray().at(row)) == path) {
                const QModelIndex index = grid->model()->index(row, 0);
                // The rectangle is measured after scrolling. For a row out of view it would lie
                // outside the viewport and the click would miss.
                grid->scrollTo(index);
                clickInWindow(grid->viewport(), grid->visualRect(index).center());
                return true;
            }
        return false;
    };
    // Looks the project up at each call, so the polls below see the current state.
    const auto live = [&] { return window.projectTabs().projectState(id); };
    const auto cardPath = [&](const char *entry) {
        return live()->globalSocialCardData.deref().value(QString::fromLatin1(entry)).deref().toString();
    };

    struct Slot
    {
        const char *well;
        QString path;
        // A function and not a value, because it is polled after the click, and because the slots
        // keep their paths in different places: four in fields of the project, two in the social
        // card dictionary.
        std::function<QString()> stored;
    };
    // Each slot gets a different file, so a picture that landed in the wrong slot would be
    // noticed. The GIF goes to the preloader and the JPEG to the theme screenshot, which the
    // refusals below build on.
    const Slot wells[] = {
        {"faviconWell", favicon, [&] { return live()->favicon; }},
        {"logoWell", logo, [&] { return live()->projectLogo; }},
        {"preloaderWell", spinner, [&] { return live()->preloader; }},
        {"themeThumbWell", shot, [&] { return live()->themeThumbImage; }},
        {"twitterPreviewFrame", card, [&] { return cardPath("socialCardImgPath"); }},
        {"facebookPreviewFrame", facebook, [&] { return cardPath("facebookCardImgPath"); }},
    };
    for (const Slot &slot : wells) {
        ASSERT_TRUE(pick(slot.well, slot.path)) << slot.well;
        // The stored path may follow the click with some delay, so it is polled; on failure the
        // message shows what was stored instead.
        ASSERT_TRUE(waitUntil([&] { return slot.stored() == slot.path; }, 20000))
            << slot.well << ": " << slot.stored().toStdString();
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(settings->thumbnailPath(QString::fromLatin1(slot.well)), slot.path) << slot.well;
        auto *shown = settings->findChild<QLabel *>(QString::fromLatin1(slot.well));
        // The path is known before the picture is drawn, so the pixmap gets a wait of its own.
        EXPECT_TRUE(waitUntil([&] { return !shown->pixmap().isNull(); })) << slot.well;
    }
    EXPECT_FALSE(window.document().changesSaved());

    // A still picture is no preloader, and a GIF no theme screenshot.
    ASSERT_TRUE(pick("preloaderWell", still));
    // Both picks count as made although neither file may be taken; a refusal shows only in the
    // stored paths.
    ASSERT_TRUE(pick("themeThumbWell", spinner));
    // Nothing happens that could be waited for when a file is refused, so a wrong change gets a
    // fixed time to show itself.
    settle(300);
    // The values from the loop must survive: spinner.gif is still the preloader and shot.jpg still
    // the theme screenshot.
    EXPECT_EQ(live()->preloader, spinner);
    EXPECT_EQ(live()->themeThumbImage, shot);

    // Once the sheet is done, the asset manager belongs to the canvas again.
    settings->accept();
    // While the sheet was up the manager served it; after accept() its native window must be tied
    // to the main window again.
    EXPECT_EQ(assets->assetManagerWindow()->windowHandle()->transientParent(), window.windowHandle());
}

// Page ▸ Settings is a sheet too: its social card picture is picked in the
// asset manager while the sheet stays up, with a click on the manager's grid.
TEST(ProjectWindows, ThePageSettingsTakeASocialCardPictureFromTheAssetManager)
{
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("card.png"));
    QImage image(1200, 630, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(card));
    ProjectState state;
    state.projectID = "PAGECARD";
    prepareNewProjectAssets(state);
    state.projectAssetArray.append(makeAssetRecord(card, {}, {}, newAssetID(state.projectAssetArray)));
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Card</h1></div></section></div>");
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeInspectorProject(dir, "card.zund", state)), nullptr);
    const QString id = window.document().activeOpenProjectID();

    QAction *open = siteCommand("openPageSettings");
    // Testing the pointer in the same condition lets a missing command fail the test instead of
    // crashing it.
    ASSERT_TRUE(open && open->isEnabled());
    open->trigger();
    auto *sheet = window.findChild<pageOptions *>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    sheet->changeTabProgramically(pageOptions::SocialCards, false);
    // Here the picture well itself is clicked, whereas the project settings use a separate
    // "Choose" button.
    clickInWindow(sheet->twitterWell());

    AssetWindows *assets = AssetWindows::of(window);
    ASSERT_NE(assets, nullptr);
    appPanelWindow *manager = assets->assetManagerWindow();
    ASSERT_TRUE(manager && waitUntil([&] { return manager->isVisible(); }));
    AssetManagerModel &model = assets->assets().manager();
    model.filterAssetGroup(kAllAssetGroup);
    appAssetCollectionView *grid = assets->assetManager().assetGrid();
    // -1 stands for "not found", and the assertion after the loop stops the test before such a row
    // reaches the grid.
    int row = -1;
    for (int i = 0; i < model.filteredAssetArray().size(); ++i)
        if (assetPath(model.filteredAssetArray().at(i)) == card)
            row = i;
    ASSERT_GE(row, 0);
    const QModelIndex index = grid->model()->index(row, 0);
    grid->scrollTo(index);
    clickInWindow(grid->viewport(), grid->visualRect(index).center());
    // Reads the picture's path from page "1", the ID given in the markup's data-page-id. A missing
    // project or page yields an empty string, so the poll simply goes on and a failure prints what
    // was found.
    const auto stored = [&] {
        const ProjectState *live = window.projectTabs().projectState(id);
        const pageObjPtr page = live ? getPageObjWithID(QStringLiteral("1"), live->pageData) : nullptr;
        return page ? page->value(QStringLiteral("socialCardImgPath")).toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return stored() == card; }, 20000)) << stored().toStdString();
    // The pick must not close the page settings, so the sheet is checked before the test closes it
    // itself.
    EXPECT_TRUE(sheet->isVisible());
    sheet->closeWindow();
}
