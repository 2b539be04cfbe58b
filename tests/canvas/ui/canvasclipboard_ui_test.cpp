// Copy and paste on the real window and editor page: the same project pastes
// from the page's own copy, another project's objects bring their classes,
// and a picture on the clipboard becomes an embedded asset.
#include "canvastestsupport.h"

#include "app/document/documentassets.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"

#include "assets/assethooks.h"
#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "canvas/clipboard/canvasclipboard.h"
#include "canvas/clipboard/objectclipboard.h"
#include "classes/classsystemhooks.h"
#include "inspector/panels/ui/mediapanels.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/jsliteral.h"
#include "platform/datapasteboard.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes a project with one page and one section holding one paragraph, and returns its path. The
// tests rely on its names: the project id CLIPBRD1, the section zund-1, and the paragraph "text"
// with the classes text-center and lead. The file lies in the caller's folder and goes when that
// does.
QString writeClipboardFixture(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLIPBRD1");
    // The picture tests count the project's embedded assets, so the project has to embed what is
    // added to it.
    state.embedAssetsByDefault = true;
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\" id=\"zund-1\"><div class=\"container\">"
        "<p id=\"text\" class=\"text-center lead\">Hello</p></div></div></div>");
    pageObjPtr page = pageObj::create();
    // Must equal the data-page-id in the markup above, which ties the page record to its element.
    page->setPageId(QStringLiteral("1"));
    state.pageData.append(page);
    return writeTestProject(dir.filePath(QStringLiteral("Clipboard.zund")), state);
}

// Gives each test a window and a project file of its own, so pastes and drops in one test leave no
// elements behind for the next. The system clipboard and the class clipboard lie outside the
// fixture and are not reset by it.
class CanvasClipboardRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeClipboardFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        // Set before the project is opened, so that a question asked while opening goes to the
        // scripted prompter and does not wait for a person.
        window.document().setPrompter(&prompter);
        window.resize(1400, 900);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
        QObject::connect(window.WKwebCanvas(), &WebCanvasView::scriptMessageReceived, &window,
                         [this](const QString &name, const QVariant &) { posted << name; });
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }
    // Looks inside #doc-root, so the editor's own elements elsewhere in the page are not counted.
    // In a selector with a comma, only the first part would be limited this way.
    int count(const QString &selector)
    {
        return js(QStringLiteral("document.querySelectorAll('#doc-root %1').length").arg(selector)).toInt();
    }

    // Members are destroyed in reverse order, so the window goes before the prompter it was given
    // and before the folder that holds its open project.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    QStringList posted;
};

} // namespace

TEST_F(CanvasClipboardRoad, CopyAndPasteInTheSameProjectUsesThePageCopy)
{
    js(QStringLiteral("Zunds.selection.select(document.getElementById('text'))"));
    canvas().copy();
    // The copied objects come from the page and reach the clipboard some time after copy()
    // returns, so the test waits until the type is there before it decodes the data.
    ASSERT_TRUE(waitUntil([&] {
        return DataPasteboard::instance().read({kObjectClipboardType}).data.contains(kObjectClipboardType);
    }));
    const auto dictionary = decodeObjectClipboard(
        DataPasteboard::instance().read({kObjectClipboardType}).data.value(kObjectClipboardType));
    ASSERT_TRUE(dictionary);
    // The project id travels with the objects. It is what tells a paste into the same project from
    // one into another.
    EXPECT_EQ(dictionary->value(QStringLiteral("project_ID")).toString(), QStringLiteral("CLIPBRD1"));
    ASSERT_EQ(dictionary->value(QStringLiteral("items")).toList().size(), 1);

    canvas().paste();
    // The original and the pasted paragraph both carry the class lead, which makes two.
    EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral(".lead")) == 2; }));
    EXPECT_EQ(count(QStringLiteral("#text")), 1); // the copy lost the id
}

TEST_F(CanvasClipboardRoad, ObjectsFromAnotherProjectBringTheirClasses)
{
    // Every key of the format is first given an empty list, so the dictionary is complete, and the
    // lines below replace just the four entries that matter here.
    QVariantMap dictionary;
    for (const QString &key : objectClipboardKeys())
        dictionary.insert(key, QVariantList{});
    dictionary.insert(QStringLiteral("project_ID"), QStringLiteral("OTHER001"));
    dictionary.insert(QStringLiteral("framework"), QStringLiteral("bootstrap"));
    // One class can carry several rules: .card and its hover state come together under the name
    // .card, each with its own breakpoint.
    dictionary.insert(QStringLiteral("classes"),
                      QVariantList{QVariantMap{{"name", ".card"},
                                               {"data", QVariantList{QVariantMap{{"name", ".card"}, {"rules", "padding: 7px;"}, {"breakpoint", "1"}},
                                                                     QVariantMap{{"name", ".card:hover"}, {"rules", "color: red;"}, {"breakpoint", "1"}}}}}});
    dictionary.insert(QStringLiteral("items"),
                      QVariantList{QVariantMap{{"html", "<div class=\"card\" onclick=\"alert(1)\">Card</div>"}}});
    // Writes straight to the clipboard, so the page has made no copy of its own that the paste
    // could use instead. The id OTHER001 differs from the open project's CLIPBRD1.
    ASSERT_TRUE(DataPasteboard::instance().writeData(kObjectClipboardType, encodeObjectClipboard(dictionary)));

    js(QStringLiteral("Zunds.selection.select(document.getElementById('text'))"));
    canvas().paste();
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".card")) == 1; }));
    // The class system lists the name without the leading dot that the clipboard data uses.
    EXPECT_TRUE(classSystemHooks().classNames().contains(QStringLiteral("card")));
    // Handlers in pasted markup never run on the canvas.
    EXPECT_EQ(count(QStringLiteral(".card[onclick]")), 0);

    // Saves and reads the file back, because a class known to the running program is not yet proof
    // that its rules were written to the project.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    EXPECT_TRUE(saved.customClassData.contains(QStringLiteral(".card:hover"))) << saved.customClassData.toStdString();
    EXPECT_TRUE(saved.zundData.contains(QStringLiteral("card")));
}

TEST_F(CanvasClipboardRoad, APastedPictureBecomesAnEmbeddedAsset)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 128));
    // Replaces what the clipboard held, including objects from an earlier copy, so the paste finds
    // a picture and nothing else.
    QGuiApplication::clipboard()->setImage(picture);
    js(QStringLiteral("Zunds.selection.select(document.getElementById('text'))"));
    canvas().paste();
    // The project starts without images, so a single one in the sections must be the pasted
    // picture.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("img")) == 1; }));
    const QString src = js(QStringLiteral("document.querySelector('#doc-root img').getAttribute('src')")).toString();
    // The attribute is read as written in the markup, so the query part that follows the file name
    // is still visible.
    EXPECT_TRUE(src.contains(QStringLiteral("?timestamp="))) << src.toStdString();
    ProjectState *state = ProjectFiles::of(window.document()).projectState(window.document().activeOpenProjectID());
    ASSERT_TRUE(state);
    // The element on the canvas is half of the result. The project must also hold the picture as
    // exactly one embedded asset.
    EXPECT_EQ(state->projectEmbeddedAssetArray.size(), 1);
}

TEST_F(CanvasClipboardRoad, TwoPicturesDroppedFromTheFileManagerAreAddedAndInserted)
{
    QStringList paths;
    for (const char *name : {"one.jpg", "two.jpg"}) {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        paths << dir.filePath(QLatin1String(name));
        ASSERT_TRUE(picture.save(paths.last(), "JPEG"));
    }
    QMimeData data;
    // File addresses are how a file manager describes a drag, so the canvas receives two paths
    // here and no picture data.
    data.setUrls({QUrl::fromLocalFile(paths.at(0)), QUrl::fromLocalFile(paths.at(1))});
    const QPoint at(200, 200);
    // The events are sent directly to the canvas in the order of a real drag. The enter event has
    // to be accepted first, as that is the canvas saying it will take the files.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // By the time of a drop the mouse button has been released, so no button is named, unlike in
    // the enter event.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas(), &drop);
    // Several pictures ask whether they become a gallery or a carousel.
    multiAssetFeskSelectView *choice = nullptr;
    // The chooser appears some time after the drop. The condition looks it up among the window's
    // children on each round and keeps the pointer, which is null until then.
    ASSERT_TRUE(waitUntil([&] { return (choice = window.findChild<multiAssetFeskSelectView *>()) != nullptr; }));
    choice->galleryBtn->click();
    // Both counts must be two: the images in the gallery on the canvas, and the embedded assets in
    // the project.
    EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("img")) == 2; }));
    ProjectState *state = ProjectFiles::of(window.document()).projectState(window.document().activeOpenProjectID());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->projectEmbeddedAssetArray.size(), 2);
}

// One picture dropped from the file manager in a project that embeds its
// assets: the canvas shows it from its working copy, not from where it lay.
TEST_F(CanvasClipboardRoad, ADroppedPictureIsShownFromItsWorkingCopy)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // This exact path is put into the image's src below and compared later, so a change in the
    // attribute shows that the canvas moved to another copy.
    const QString source = dir.filePath(QStringLiteral("red.jpg"));
    ASSERT_TRUE(picture.save(source, "JPEG"));
    // Stands for the image the page's own drop places, still at the source.
    js(QStringLiteral("var i = document.createElement('img'); i.id = 'dropped'; i.src = %1;"
                      "document.getElementById('text').after(i); ''")
           .arg(jsLiteral(source)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source)});
    const QPoint at(200, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas(), &enter);
    // Asserted and not merely expected, since a refused drag would make the drop that follows
    // meaningless.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas(), &drop);
    // Reads the attribute's own text, not the resolved address the src property would give,
    // because only the text can be compared with the plain path.
    const auto shown = [&] { return js(QStringLiteral("document.getElementById('dropped').getAttribute('src')")).toString(); };
    ASSERT_TRUE(waitUntil([&] { return shown() != source; })) << shown().toStdString();
    EXPECT_TRUE(shown().contains(QLatin1String("tempAssetStorage"))) << shown().toStdString();
}

// An image the page was told is a pattern tiles the background of the
// section it is dropped on; the flag is spent on that drop, and the next
// drop of the same image inserts it, as does a plain image.
TEST_F(CanvasClipboardRoad, ADroppedPatternTilesItsSectionOnce)
{
    // Reads the section's inline style, where the tiled background is written. A property that is
    // not set gives an empty string.
    const auto style = [&](const char *property) {
        return js(QStringLiteral("document.getElementById('zund-1').style[%1]").arg(jsLiteral(QLatin1String(property))))
            .toString();
    };
    // The event is made by jQuery and carries no file data, so what lands depends on the image
    // that EID announced beforehand.
    const QString drop = QStringLiteral("$('#text').trigger($.Event('drop')); ''");
    // The second argument, 1, marks the image as a pattern. The section gets a repeating
    // background and the image count stays at zero.
    js(QStringLiteral("EID('img/tile.png',1);") + drop);
    EXPECT_TRUE(style("backgroundImage").contains(QLatin1String("img/tile.png"))) << style("backgroundImage").toStdString();
    EXPECT_EQ(style("backgroundRepeat"), QStringLiteral("repeat"));
    EXPECT_EQ(count(QStringLiteral("img")), 0);
    // Dropped again without a new announcement: the image is still known but the mark is gone, so
    // it goes in as an element.
    js(drop);
    EXPECT_EQ(count(QStringLiteral("img")), 1);
    // A drag that leaves the canvas forgets the flag too.
    js(QStringLiteral("EID('img/other.png',1); MIDC(); EID('img/other.png');") + drop);
    // The earlier image and the new one make two. Had the mark survived MIDC(), other.png would
    // have become the background and the count would have stayed at one.
    EXPECT_EQ(count(QStringLiteral("img")), 2);
}

// While a pattern stays chosen in the asset manager, dragging that pattern
// onto a section tiles its background; a photo dragged in from the file
// manager afterwards is inserted as an image.
TEST_F(CanvasClipboardRoad, OnlyTheChosenPatternTilesAndOtherImagesAreInserted)
{
    // The tile and the photo are saved from the same picture, so nothing in their content can
    // explain why they are treated differently.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString tileFile = dir.filePath(QStringLiteral("tile.png"));
    const QString photoFile = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(tileFile, "PNG"));
    ASSERT_TRUE(picture.save(photoFile, "PNG"));
    ASSERT_TRUE(assetHooks().processAddingNewAsset(tileFile, true));
    AssetManagerModel &assets = DocumentAssets::of(&window)->manager();
    // Stays at -1 if no asset matches, which the check after the loop catches before the row is
    // used as a selection.
    int row = -1;
    // The asset is found by the end of its displayed path, since the manager need not list it
    // under the path it was added from.
    for (int i = 0; i < assets.filteredAssetArray().size(); ++i)
        if (assets.displayPath(assets.filteredAssetArray().at(i)).endsWith(QLatin1String("tile.png")))
            row = i;
    ASSERT_GE(row, 0);
    // The selection has to come first, because the update that follows changes the selected item
    // and takes no row of its own.
    assets.setSelection({row});
    assets.updateSelectedItemData(QStringLiteral("groups"), QStringLiteral("patterns"));
    ASSERT_TRUE(assets.selectedRecord() && assetInGroup(*assets.selectedRecord(), QStringLiteral("patterns")));
    // The drag below uses the path as the manager shows it, so that it stands for the chosen asset
    // itself.
    const QString chosen = assets.displayPath(*assets.selectedRecord());

    // Sends just the enter event, which announces the file to the page. The landing is triggered
    // by script afterwards, so the mime data may end with this function.
    const auto dragIn = [&](const QString &file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &enter);
        return enter.isAccepted();
    };
    const auto style = [&](const char *property) {
        return js(QStringLiteral("document.getElementById('zund-1').style[%1]").arg(jsLiteral(QLatin1String(property))))
            .toString();
    };
    // The page places what the drag announced where it lands.
    const QString land = QStringLiteral("$('#text').trigger($.Event('drop')); ''");
    ASSERT_TRUE(dragIn(chosen));
    js(land);
    EXPECT_TRUE(style("backgroundImage").contains(QLatin1String("tile.png"))) << style("backgroundImage").toStdString();
    EXPECT_EQ(style("backgroundRepeat"), QStringLiteral("repeat"));
    EXPECT_EQ(count(QStringLiteral("img")), 0);

    // The pattern is still selected in the manager at this point. The photo must be inserted all
    // the same, which shows that the dragged file decides and not the selection alone.
    ASSERT_TRUE(dragIn(photoFile));
    js(land);
    EXPECT_EQ(count(QStringLiteral("img")), 1);
    EXPECT_FALSE(style("backgroundImage").contains(QLatin1String("photo.png"))) << style("backgroundImage").toStdString();
    // Ends the drag that the last enter event began, as no real drop follows it.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&canvas(), &leave);
}

// Edit ▸ Copy Classes takes the selected element's classes, Edit ▸ Paste
// Classes puts them on another element, and Edit ▸ Paste and Replace Content
// puts the clipboard's text in place of an element's words.
TEST_F(CanvasClipboardRoad, ClassesAndReplacedContentFromTheEditMenu)
{
    // The class clipboard lasts as long as the program: later tests start without it.
    const std::shared_ptr<void> forget(nullptr, [](void *) { CanvasClipboard::setClassClipboard({}); });
    // The new heading starts without classes. That makes it both the case with nothing to copy and
    // a target on which pasted classes are easy to see.
    js(QStringLiteral("var h = document.createElement('h2'); h.id = 'other'; h.textContent = 'Other';"
                      "document.getElementById('text').after(h); ''"));
    MainMenu *menu = MainMenu::current();
    ASSERT_TRUE(menu);
    // Validates the menu before handing out an action, because the enabled state depends on what
    // is selected at that moment.
    auto command = [&](const char *name) {
        menu->validateMenuItems();
        return menu->actionForCommand(QString::fromLatin1(name));
    };
    // The page reports a selection to the document by message, so the helper waits until the
    // document itself knows the id. The pointer is null while there is no selection.
    auto select = [&](const char *id) {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        return waitUntil([&] {
            const QVariantMap *selection = window.document().selection(window.document().activeOpenProjectID());
            return selection && selection->value(QStringLiteral("id")).toString() == QLatin1String(id);
        });
    };
    ASSERT_TRUE(select("other"));
    ASSERT_TRUE(command(menucommand::copyClasses));
    EXPECT_FALSE(command(menucommand::copyClasses)->isEnabled()); // no classes to copy

    ASSERT_TRUE(select("text"));
    ASSERT_TRUE(command(menucommand::copyClasses)->isEnabled());
    command(menucommand::copyClasses)->trigger();
    ASSERT_TRUE(select("other"));
    QAction *pasteClasses = command(menucommand::pasteClasses);
    ASSERT_TRUE(pasteClasses && pasteClasses->isEnabled());
    pasteClasses->trigger();
    // The selector asks for both classes on the heading itself, so a paste that brought only one
    // of them would fail.
    EXPECT_TRUE(waitUntil([&] { return count(QStringLiteral("h2#other.text-center.lead")) == 1; }));

    // Contains a tag on purpose. The words must arrive as typed, so the heading's text shows the
    // tag and no b element is created, which the last check confirms.
    QGuiApplication::clipboard()->setText(QStringLiteral("It's <b>new</b>"));
    QAction *replace = command(menucommand::pasteAndReplaceContent);
    ASSERT_TRUE(replace && replace->isEnabled());
    replace->trigger();
    EXPECT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('other').textContent")).toString() == QLatin1String("It's <b>new</b>");
    })) << js(QStringLiteral("document.getElementById('other').outerHTML")).toString().toStdString();
    EXPECT_EQ(count(QStringLiteral("#other b")), 0);
}

// A file without an extension dropped on the canvas is offered as a project
// attachment, but not while the project settings (which take attachments
// themselves) are open.
TEST_F(CanvasClipboardRoad, AFileWithoutExtensionIsOfferedAsAnAttachmentOnlyWhileTheSettingsAreClosed)
{
    const QString file = dir.filePath(QStringLiteral("LICENSE"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("text");
    out.close();
    // Drops the file once and returns how many questions offered it as an attachment. The list of
    // shown questions is emptied first, so a second call does not count those of the first.
    auto offers = [&] {
        prompter.shown.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &drop);
        int asked = 0;
        // Looks for the file's name within the message, so other questions that may come up during
        // the drop are not counted.
        for (const ScriptedPrompter::Shown &shown : std::as_const(prompter.shown))
            asked += shown.message.contains(QLatin1String("(LICENSE) as a project attachment")) ? 1 : 0;
        return asked;
    };
    EXPECT_EQ(offers(), 1);

    MainMenu *menu = MainMenu::current();
    ASSERT_TRUE(menu);
    // Brings the command's enabled state up to date before it is checked and triggered.
    menu->validateMenuItems();
    QAction *settings = menu->actionForCommand(QString::fromLatin1(menucommand::openProjectSettings));
    ASSERT_TRUE(settings && settings->isEnabled());
    settings->trigger();
    // Read right after the trigger without waiting, so the flag must already be set when the
    // command returns. The same drop is then expected to ask nothing.
    ASSERT_TRUE(window.document().projSettingsOpen);
    EXPECT_EQ(offers(), 0);
}

// Swatch classes (bgc-12, tc-3) name the swatches a copy depends on, and a
// swatch that arrives under a new id takes its classes along.
TEST_F(CanvasClipboardRoad, SwatchClassesTravelWithTheirSwatches)
{
    // Of the three classes added, bgc-12 and tc-3 name the swatches 12 and 3. bgc-x1 has no number
    // after the prefix, so it must not appear in the list.
    const QVariant colours = js(QStringLiteral(
        "(function(){var e=document.getElementById('text'); e.classList.add('bgc-12','tc-3','bgc-x1');"
        "return Zunds.clipboard.copyPayload([e]).colours.join(',');})()"));
    EXPECT_EQ(colours.toString(), QStringLiteral("12,3"));

    // Hands the page markup that uses the swatches 12 and 3, together with a note that 12 is now
    // 40, as if the objects came from another project.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('text'));"
                      "addZundsObjsToLocalCopyArray('[Zunds Element]', '', '<p class=\"pasted bgc-12 tc-3\">P</p>', '',"
                      " JSON.stringify({old: '12', new: '40'}), '')"));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".pasted")) == 1; }));
    // Only the renamed swatch changes: bgc-12 becomes bgc-40, while tc-3, which the note does not
    // mention, stays as it was.
    EXPECT_EQ(count(QStringLiteral(".pasted.bgc-40.tc-3")), 1);
    // Makes sure that the new class took the old one's place and was not just added beside it.
    EXPECT_EQ(count(QStringLiteral(".pasted.bgc-12")), 0);
}
