// The asset manager's on-device generators through the real window: new
// images tagged, the sidebar's name, description and keyword buttons, and
// images from the generation sheet imported into embedding and linking
// projects; none of it offered where the services are absent. The tile's
// Capture Colours, which needs no service, is here too.
#include "assetwindowsupport.h"

#include "app/document/documentassets.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireassets.h"
#include "assets/ui/newassetmanager.h"
#include "controls/ui/aibutton.h"
#include "controls/ui/appassetcollectionview.h"
#include "support/scriptedondevice.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

// Opens an empty project in a real window with its asset manager showing, so the tests can click
// tiles and buttons and then read the project's records. Dialogs are answered by the scripted
// prompter and panels. Members are destroyed in reverse order, so the window goes before the
// prompter it points to and before the folder with its files.
struct AssetGenerators : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    mainAppWindow window;
    AssetWindows *assets = nullptr;

    // The assets pointer is set only once the project is open, and the helpers below depend on it.
    // If opening fails, the assertion ends the set-up and the test body is not run.
    void SetUp() override
    {
        FilePanels::install(panels);
        const QString project = writeProject(file("Site.zund"), QStringLiteral("<p>x</p>"), {}, true);
        window.document().setPrompter(&prompter);
        window.show();
        ASSERT_TRUE(openAndWait(window, project));
        assets = AssetWindows::of(window);
        assets->activateAssetManager();
        // Shows all assets, so that each added picture has a tile to click.
        manager().filterAssetGroup(kAllAssetGroup);
    }
    // The panels are installed for the whole process, so they are taken out again for the next
    // test.
    void TearDown() override { FilePanels::install(nullptr); }

    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    newAssetManager &view() { return assets->assetManager(); }
    AssetManagerModel &manager() { return assets->assets().manager(); }
    ProjectState &live() { return window.projectTabs().live().state; }
    // Gives the first record whose path matches, or nothing. It searches the live project each
    // time, so ask again after a change instead of keeping an earlier result.
    std::optional<Value> record(const std::function<bool(const QString &path)> &match)
    {
        for (const Value &r : live().projectAssetArray.items())
            if (match(assetPath(r)))
                return r;
        return std::nullopt;
    }
    // Many tests use the result without checking it, which is only valid once the asset has been
    // added under exactly this path. After a rename the old path finds nothing.
    std::optional<Value> recordOf(const QString &path)
    {
        return record([&](const QString &p) { return p == path; });
    }
    int rowOf(const QString &path) { return assetGridRowOf(manager(), path); }
    // Scrolls first, because the rectangle is in viewport coordinates and moves with the
    // scrolling. A rectangle taken before could lie outside the visible part, and the click would
    // miss the tile.
    QRect tileRect(const QString &path)
    {
        appAssetCollectionView *grid = view().assetGrid();
        const QModelIndex index = grid->model()->index(rowOf(path), 0);
        grid->scrollTo(index);
        return grid->visualRect(index);
    }
    void clickTile(const QString &path)
    {
        QTest::mouseClick(view().assetGrid()->viewport(), Qt::LeftButton, {}, tileRect(path).center());
    }
    // The tile's context menu as a right click opens it.
    QMenu *tileMenu(const QString &path)
    {
        QWidget *viewport = view().assetGrid()->viewport();
        const QPoint at = tileRect(path).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // sendEvent returns after the event is handled, so the menu is expected to be open by the
        // next line.
        QApplication::sendEvent(viewport, &event);
        // Only a visible menu counts, so one that was closed but is still a child of the manager
        // is passed over.
        for (QMenu *menu : view().findChildren<QMenu *>())
            if (menu->isVisible() && menu->title() == QLatin1String("Context Menu"))
                return menu;
        return nullptr;
    }
    // Gives null for a missing title, which the tests also use to prove that an entry is not
    // offered.
    static QAction *entry(QMenu *menu, const char *title)
    {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String(title))
                return action;
        return nullptr;
    }
    // Buttons are searched for in the whole manager, fields only in its sidebar. Both give null if
    // the object name is unknown.
    aiButton *button(const char *name) { return view().findChild<aiButton *>(QLatin1String(name)); }
    QLineEdit *field(const char *name) { return view().editSidebar()->findChild<QLineEdit *>(QLatin1String(name)); }
};

} // namespace

TEST_F(AssetGenerators, NothingIsOfferedWhereTheServicesAreAbsent)
{
    const QString a = writePicture(file("a.png"), Qt::red);
    ASSERT_TRUE(manager().addNewAssets({a}));
    EXPECT_EQ(assetText(*recordOf(a), "keywords"), QString()) << "no classifier, no tags";
    clickTile(a);
    ASSERT_TRUE(waitUntil([&] { return manager().selection().size() == 1; }));
    for (const char *name : {"generateNameBtn", "generateDescriptionBtn", "generateTagsBtn"}) {
        ASSERT_NE(button(name), nullptr) << name;
        // Asks whether the button would show within the manager, so the state of the window around
        // it does not matter.
        EXPECT_FALSE(button(name)->isVisibleTo(&view())) << name;
    }
    QMenu *menu = tileMenu(a);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entry(menu, "Adapt with Playground"), nullptr);
    menu->close();
    QMenu *addMenu = view().findChild<QToolButton *>(QStringLiteral("addAssetsBtn"))->menu();
    // Opening the menu sends aboutToShow, so whatever is updated at that moment is current before
    // the entry is checked.
    addMenu->popup(view().mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(addMenu->findChild<QAction *>(QStringLiteral("addImageFromPlayground"))->isVisible());
    addMenu->close();
}

TEST_F(AssetGenerators, TagsNamesAndDescriptionsComeFromTheServicesForTheSelectedImage)
{
    // Lives until the end of the test. What it should find or answer is set before the action that
    // asks for it.
    ScriptedOnDevice services;
    services.analysis->findings = ImageObservations();
    // With the two humans below this becomes "sand,beach umbrella,people": capitals and
    // underscores go, "blur" at 0.2 is too uncertain, and the people found are added at the end.
    services.analysis->findings->classifications = {{"sand", 0.9}, {"Beach_Umbrella", 0.8}, {"blur", 0.2}};
    services.analysis->findings->humans = 2;

    // Added without keywords: the classifier's tags arrive on their own.
    const QString b = writePicture(file("b.png"), Qt::yellow, QSize(64, 48));
    ASSERT_TRUE(manager().addNewAssets({b}));
    // The tags arrive after addNewAssets has returned, so the test has to wait for them.
    ASSERT_TRUE(waitUntil([&] { return assetText(*recordOf(b), "keywords") == "sand,beach umbrella,people"; }))
        << assetText(*recordOf(b), "keywords").toStdString();
    ASSERT_TRUE(assetEmbeddedFlag(*recordOf(b)));

    clickTile(b);
    ASSERT_TRUE(waitUntil([&] { return manager().selection().size() == 1; }));
    for (const char *name : {"generateNameBtn", "generateDescriptionBtn", "generateTagsBtn"})
        EXPECT_TRUE(button(name)->isVisibleTo(&view())) << name;

    // Keywords, not strict: the field and the record follow.
    services.analysis->findings->classifications = {{"adult", 0.9}};
    services.analysis->findings->humans = 0;
    QTest::mouseClick(button("generateTagsBtn"), Qt::LeftButton);
    // The answer needs the event loop, so the button is still busy directly after the click.
    EXPECT_TRUE(button("generateTagsBtn")->busy());
    ASSERT_TRUE(waitUntil([&] { return !button("generateTagsBtn")->busy(); }));
    EXPECT_EQ(field("keywordsField")->text(), "adult");
    EXPECT_EQ(assetText(*recordOf(b), "keywords"), "adult");
    EXPECT_FALSE(window.document().changesSaved());

    // The description, from strict tags.
    services.model->answers = {QString("A person on the sand.")};
    QTest::mouseClick(button("generateDescriptionBtn"), Qt::LeftButton);
    // The full stop at the end of the answer is dropped before the text is stored.
    ASSERT_TRUE(waitUntil([&] { return assetText(*recordOf(b), "description") == "A person on the sand"; }))
        << assetText(*recordOf(b), "description").toStdString();
    EXPECT_EQ(field("descriptionField")->text(), "A person on the sand");
    EXPECT_FALSE(button("generateDescriptionBtn")->busy());
    EXPECT_TRUE(services.model->asked.last().prompt.startsWith("Words: person\n")) << "strict tags";

    // The name: web-safe, and the embedded asset is renamed to it.
    services.model->answers = {QString("Sunny Sand Day")};
    QTest::mouseClick(button("generateNameBtn"), Qt::LeftButton);
    // "Sunny Sand Day" becomes "sunny-sand-day" and keeps the old file's ".png". The record's path
    // changes with it, so from here on the path in b finds nothing.
    ASSERT_TRUE(waitUntil([&] { return record([](const QString &p) { return p.endsWith("/sunny-sand-day.png"); }).has_value(); }));
    EXPECT_EQ(field("nameField")->text(), "sunny-sand-day");
    EXPECT_FALSE(recordOf(b).has_value());
    const QString renamed = assetPath(*record([](const QString &p) { return p.endsWith("/sunny-sand-day.png"); }));

    // An answer that arrives after another asset was selected changes neither.
    const QString c = writePicture(file("c.png"), Qt::green);
    ASSERT_TRUE(manager().addNewAssets({c}));
    // Wait for the automatic tags of the new picture before changing the findings. Otherwise they
    // could come out as "cat" and spoil the check below.
    ASSERT_TRUE(waitUntil([&] { return assetText(*recordOf(c), "keywords") == "adult"; }));
    clickTile(renamed);
    // The sidebar must show the first asset before its button is clicked, or the request would be
    // made for another one.
    ASSERT_TRUE(waitUntil([&] { return field("nameField")->text() == "sunny-sand-day"; }));
    services.analysis->findings->classifications = {{"cat", 0.9}};
    QTest::mouseClick(button("generateTagsBtn"), Qt::LeftButton);
    clickTile(c); // before the answer can arrive: it needs the event loop
    ASSERT_TRUE(waitUntil([&] { return !button("generateTagsBtn")->busy(); }));
    // "cat" in either record or in the field would mean that the late answer had been written
    // after all.
    EXPECT_EQ(assetText(*recordOf(c), "keywords"), "adult");
    EXPECT_EQ(assetText(*recordOf(renamed), "keywords"), "adult");
    EXPECT_EQ(field("keywordsField")->text(), "adult");
    // Back to the asset that has a description, so there is a text the failure could wrongly
    // clear.
    clickTile(renamed);

    // A refusal is a failure: the button says so, the fields keep their text.
    services.model->answers = {QString("Sorry, I can't describe that.")};
    QTest::mouseClick(button("generateDescriptionBtn"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return button("generateDescriptionBtn")->failed(); }));
    // A failed button also stays disabled, so the same request cannot be sent again at once.
    EXPECT_FALSE(button("generateDescriptionBtn")->isEnabled());
    EXPECT_EQ(field("descriptionField")->text(), "A person on the sand");
}

TEST_F(AssetGenerators, GeneratedImagesAreEmbeddedOrSavedWhereTheUserSays)
{
    ScriptedOnDevice services;
    // An unusual size, by which the picture is recognised when it turns up in the sheet.
    const QString c = writePicture(file("c.png"), Qt::blue, QSize(40, 30));
    ASSERT_TRUE(manager().addNewAssets({c}));
    // Counted after the first picture was added, so the generated one is exactly one more.
    const int before = assetCount(live().projectAssetArray);

    // The tile's image goes to the sheet; what it creates is embedded.
    QMenu *menu = tileMenu(c);
    ASSERT_NE(menu, nullptr);
    QAction *adapt = entry(menu, "Adapt with Playground");
    ASSERT_NE(adapt, nullptr);
    adapt->trigger();
    menu->close();
    ASSERT_EQ(services.generation->sheets.size(), 1);
    auto sheet = services.generation->sheets.first();
    EXPECT_TRUE(sheet->presented);
    EXPECT_EQ(sheet->source.size(), QSize(40, 30));
    // Plays the sheet's part by reporting a finished file. The sheet is dismissed within this
    // call, but the asset arrives later.
    sheet->events.created(writePicture(file("made1.png"), Qt::green, QSize(32, 32)));
    EXPECT_TRUE(sheet->dismissed);
    ASSERT_TRUE(waitUntil([&] { return assetCount(live().projectAssetArray) == before + 1; }));
    // The new asset gets a name of its own beginning with "playground-" and is stored as a JPEG,
    // though the sheet delivered "made1.png".
    const auto made = record([](const QString &p) { return QFileInfo(p).fileName().startsWith("playground-"); });
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(assetPath(*made).endsWith(".jpg"));
    EXPECT_TRUE(assetEmbeddedFlag(*made));
    EXPECT_EQ(QImage(assetPath(*made)).size(), QSize(32, 32));
    // The folder of the embedded file may not be readable by the group or by others, so both bits
    // have to be clear.
    EXPECT_EQ(QFile::permissions(QFileInfo(assetPath(*made)).path()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A linking project: the "+" menu's generator, then a save panel; an
    // existing file is replaced only when the user says so.
    live().embedAssetsByDefault = false;
    QMenu *addMenu = view().findChild<QToolButton *>(QStringLiteral("addAssetsBtn"))->menu();
    addMenu->popup(view().mapToGlobal(QPoint(10, 10)));
    QAction *generate = addMenu->findChild<QAction *>(QStringLiteral("addImageFromPlayground"));
    ASSERT_NE(generate, nullptr);
    EXPECT_TRUE(generate->isVisible());
    addMenu->close();
    const QString chosen = file("chosen.jpg");
    // The file exists before the panel answers with its name, which is what makes the program ask
    // about replacing it.
    writePicture(chosen, Qt::black);
    const QByteArray old = readTestFile(chosen);
    // The refusal has to come first. It must leave the black picture and the records alone, and
    // the second round then replaces that same file.
    for (const bool replace : {false, true}) {
        generate->trigger();
        sheet = services.generation->sheets.last();
        EXPECT_FALSE(sheet->source.isNull()) << "our placeholder image";
        // The answer has no extension, and the result is still expected at "chosen.jpg".
        panels->saveAnswers = {file("chosen")};
        prompter.questionAnswers = {replace};
        sheet->events.created(writePicture(file("made2.png"), Qt::white, QSize(20, 10)));
        if (!replace) {
            // Waits until the prompter has shown something, since checking the file earlier would
            // pass before the question was even asked.
            ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() > 0; }));
            EXPECT_EQ(readTestFile(chosen), old);
            EXPECT_FALSE(recordOf(chosen).has_value());
        }
    }
    // The yes of the second round is checked after the loop, when the record appears.
    ASSERT_TRUE(waitUntil([&] { return recordOf(chosen).has_value(); }));
    // 20 x 10 is the size of the second picture, so the old content has really been replaced.
    EXPECT_EQ(QImage(chosen).size(), QSize(20, 10));
    EXPECT_FALSE(assetEmbeddedFlag(*recordOf(chosen)));
}

// The tile menu's Capture Colours turns the picture's main colours into a
// colour set named after the file.
TEST_F(AssetGenerators, CaptureColoursMakesAColourSetOfTheTilesPicture)
{
    const QString a = writePicture(file("poppy.png"), QColor(255, 0, 0), QSize(32, 32));
    ASSERT_TRUE(manager().addNewAssets({a}));
    QMenu *menu = tileMenu(a);
    ASSERT_NE(menu, nullptr);
    QAction *capture = entry(menu, "Capture Colours");
    ASSERT_NE(capture, nullptr);
    // The count before is also the index of the new set, as sets are added at the end.
    const qsizetype sets = live().swatchColorSetArray.size();
    capture->trigger();
    menu->close();
    // The colours are not there when trigger returns, so wait for the set itself.
    ASSERT_TRUE(waitUntil([&] { return live().swatchColorSetArray.size() == sets + 1; }));
    const Value set = live().swatchColorSetArray.at(sets);
    EXPECT_EQ(set.value(QStringLiteral("name")).toString(), QStringLiteral("poppy"));
    QStringList colours;
    // Swatches of all sets share one list, and the set's id picks out those that belong to it.
    for (const swatchObjectPtr &swatch : live().swatchThumb)
        if (swatch->colorSetID() == set.value(QStringLiteral("id")).toString())
            colours << swatch->hexValue().toUpper();
    // A picture of a single colour gives a single swatch. Its value is a captured colour and not a
    // copy of the pixel: FF0000 goes in and C80000 comes out.
    EXPECT_EQ(colours, QStringList{QStringLiteral("#C80000")});
}
