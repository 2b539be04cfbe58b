// Paste decisions, pasted pictures and drops onto the canvas, driven over a
// scripted pasteboard and a recording host.
#include "canvas/clipboard/canvasclipboard.h"
#include "canvas/clipboard/canvasdrop.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "platform/datapasteboard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace zunds;

namespace {

// An in-memory pasteboard. What writeData stores is what the next read returns, so a copy can be
// followed by a paste in one test. read ignores the list of wanted types and hands back everything
// in contents, which tests may also fill in directly.
class ScriptedDataPasteboard : public DataPasteboard
{
public:
    Contents contents;
    QHash<QString, QByteArray> written;
    bool writeData(const QString &type, const QByteArray &bytes) override
    {
        written.insert(type, bytes);
        // A write replaces the whole pasteboard. Text, addresses or a picture left from before
        // would otherwise be offered beside the new type and could change which kind of paste is
        // chosen.
        contents = Contents();
        contents.types = {type};
        contents.data.insert(type, bytes);
        return true;
    }
    Contents read(const QStringList &) override { return contents; }
};

// Joins a CanvasClipboard to lists that record what it asks of its host. The callbacks capture
// this, so a rig has to stay at the address where it was built and must not be copied or moved.
struct ClipboardRig
{
    QTemporaryDir dir;
    ScriptedDataPasteboard board;
    QStringList scripts, sounds, added, hosted, assetPaths;
    bool embeds = true;
    QString pasteFolder;
    // Declared last and so destroyed first, while the pasteboard and the lists its callbacks point
    // to still exist.
    std::unique_ptr<CanvasClipboard> clipboard;

    ClipboardRig()
    {
        pasteFolder = dir.filePath("pasted");
        // The folder has to exist before a picture can be saved in it. The test for a failed write
        // later points pasteFolder at a path that was never created.
        QDir().mkpath(pasteFolder);
        CanvasClipboard::Host h;
        h.executeJS = [this](const QString &s) { scripts << s; };
        // The same ID as in copySource below, which makes objects copied by a rig count as coming
        // from the active project.
        h.activeProjectID = [] { return QStringLiteral("BBBB0002"); };
        h.copySource = [] {
            ObjectClipboardSource s;
            s.projectID = "BBBB0002";
            return std::optional<ObjectClipboardSource>(s);
        };
        h.projectAssetPaths = [this] { return assetPaths; };
        h.embedsAssets = [this] { return embeds; };
        h.canvasAssetPath = [](const QString &p) { return p; };
        h.playSound = [this](const QString &s) { sounds << s; };
        h.addHostedAsset = [this](const QString &p, const QString &g) { hosted << p + " " + g; assetPaths << p; };
        // Both ways of adding also extend assetPaths, which projectAssetPaths returns. A later
        // paste can therefore see that a file is already an asset, and the test for pasting one
        // picture twice depends on this.
        h.addLocalAsset = [this](const QString &p) { added << p; assetPaths << p; };
        h.pasteFolder = [this] { return pasteFolder; };
        h.magicLinkPrefix = "https://zunds.example/magic/?r=";
        h.pasteboard = &board;
        clipboard = std::make_unique<CanvasClipboard>(std::move(h));
    }
    QString file(const QString &name, qint64 size = 10)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
        // The canonical path has symbolic links resolved, so a temporary folder reached through a
        // link still compares equal as a string. It is empty for a file that does not exist, which
        // is why the file is created first.
        return QFileInfo(f).canonicalFilePath();
    }
};

// Noise hardly compresses, so the PNG stays near the raw size: 900 x 900 pixels of 3 bytes are
// 2,430,000 bytes. The fixed seed gives the same pixels for the same arguments on each call. With
// alpha the top bit is forced on, which leaves alpha values from 128 to 255; without it each pixel
// is fully opaque.
QImage noiseImage(int side, bool alpha)
{
    QImage image(side, side, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random.generate() | (alpha ? 0x80000000u : 0xFF000000u);
    }
    return image;
}

} // namespace

TEST(CanvasPaste, ObjectsOfTheActiveProjectPasteFromThePageCopy)
{
    ClipboardRig rig;
    const QVariantMap one{{"items", QStringList{"{\"html\":\"<p>a</p>\"}"}}, {"framework", "bs"}};
    ASSERT_TRUE(rig.clipboard->copyZundsObjectToPasteboard(one));
    EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::ObjectsSameProject);
    // The script carries only a marker and not the copied HTML. One item gives the single marker,
    // two items the multi marker.
    EXPECT_EQ(rig.scripts.last(), "pasteEvent(\"[Zunds Element]\");");

    const QVariantMap two{{"items", QStringList{"{\"html\":\"<p>a</p>\"}", "{\"html\":\"<p>b</p>\"}"}}};
    ASSERT_TRUE(rig.clipboard->copyZundsObjectToPasteboard(two));
    rig.clipboard->paste();
    EXPECT_EQ(rig.scripts.last(), "pasteEvent(\"[Zunds Multi Element]\");");
    EXPECT_TRUE(rig.added.isEmpty());
}

TEST(CanvasPaste, MalformedObjectBytesPasteNothing)
{
    // The first value is no property list at all, the second is the header of a binary one with
    // nothing after it.
    for (const QByteArray &bytes : {QByteArray("not a plist"), QByteArray("bplist00")}) {
        ClipboardRig rig;
        rig.board.contents.types = {kObjectClipboardType, "text/plain"};
        rig.board.contents.data.insert(kObjectClipboardType, bytes);
        // Usable text lies beside the broken object bytes. The expected result is Nothing and no
        // script, so the object type decides the paste and a failure to read it does not fall back
        // to the text.
        rig.board.contents.text = "fallback text";
        EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::Nothing);
        EXPECT_TRUE(rig.scripts.isEmpty());
    }
}

TEST(CanvasPaste, FilesAddressesMagicLinksAndText)
{
    ClipboardRig rig;
    const QString png = rig.file("shot.PNG"), pdf = rig.file("doc.pdf");
    rig.board.contents.urls = {QUrl::fromLocalFile(png), QUrl::fromLocalFile(pdf)};
    // The text names the same two files as the addresses do. The result is still Files, which
    // shows that file addresses come before text.
    rig.board.contents.text = png + "\n" + pdf;
    EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::Files);
    // Only the picture becomes an asset; the PDF of the same paste is neither added nor given a
    // script.
    EXPECT_EQ(rig.added, QStringList{png});
    ASSERT_EQ(rig.scripts.size(), 1);
    // The timestamp changes from run to run, so only the start and the end of the script are
    // compared. The extension is passed in lower case, "png" for shot.PNG. The last argument is 0
    // for a plain paste and 1 for pasteReplaceContents.
    EXPECT_TRUE(rig.scripts.at(0).startsWith("replaceImageWithPaste(\"" + png + "\",\"?timestamp="));
    EXPECT_TRUE(rig.scripts.at(0).endsWith(",\"png\",0);"));

    // The extension decides between an asset address and text, whatever its case: Photo.JPG is an
    // asset, /page is text. A magic link is also recognised in the middle of a sentence.
    const struct
    {
        QString text;
        CanvasClipboard::PasteCase expected;
    } cases[] = {
        {"https://cdn.example.com/Photo.JPG", CanvasClipboard::PasteCase::AssetAddress},
        {"https://cdn.example.com/page", CanvasClipboard::PasteCase::Text},
        {"see https://zunds.example/magic/?r=class&data=abc", CanvasClipboard::PasteCase::MagicLink},
        {"it's \"quoted\"\n<b>", CanvasClipboard::PasteCase::Text},
    };
    for (const auto &c : cases) {
        // Clears the file addresses of the first paste as well, which would otherwise win over the
        // text of each case.
        rig.board.contents = {};
        rig.board.contents.text = c.text;
        rig.scripts.clear();
        EXPECT_EQ(rig.clipboard->paste(), c.expected) << c.text.toStdString();
    }
    // This is the script of the last case. Double quotes and angle brackets become entities, the
    // line break becomes a br tag and the apostrophe stays as it is.
    EXPECT_EQ(rig.scripts.last(), "pasteEvent(\"it's &quot;quoted&quot;<br>&lt;b&gt;\");");
    EXPECT_EQ(rig.hosted, QStringList{"https://cdn.example.com/Photo.JPG asset-group-all"});
}

TEST(CanvasPaste, PicturesBecomeAssetsOncePerPicture)
{
    ClipboardRig rig;
    rig.board.contents.image = noiseImage(900, false); // opaque, PNG well over 1.5 MiB
    // The picture is opaque and over the PNG limit, so it is saved as a JPEG.
    EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::Image);
    ASSERT_EQ(rig.added.size(), 1);
    EXPECT_TRUE(rig.added.at(0).endsWith(".jpg"));
    EXPECT_TRUE(QFileInfo(rig.added.at(0)).fileName().startsWith("zunds-paste-"));
    // The same picture again reuses the file and adds no second asset.
    rig.clipboard->paste();
    EXPECT_EQ(rig.added.size(), 1);
    // The second paste still runs its script and puts the picture on the page again; only the file
    // and the asset are shared.
    EXPECT_EQ(rig.scripts.size(), 2);
    EXPECT_EQ(QDir(rig.pasteFolder).entryList(QDir::Files).size(), 1);

    rig.board.contents.image = noiseImage(900, true); // alpha keeps PNG whatever its size
    rig.clipboard->pasteReplaceContents();
    ASSERT_EQ(rig.added.size(), 2);
    EXPECT_TRUE(rig.added.at(1).endsWith(".png"));
    EXPECT_TRUE(rig.scripts.last().endsWith(",\"png\",1);"));

    // The limit is 1.5 x 1024 x 1024 = 1,572,864 bytes and is itself still allowed. One byte more
    // turns an opaque picture into a JPEG, while a picture with alpha stays PNG because JPEG
    // cannot store transparency.
    EXPECT_TRUE(CanvasClipboard::keepsPNG(false, 1572864));
    EXPECT_FALSE(CanvasClipboard::keepsPNG(false, 1572865));
    EXPECT_TRUE(CanvasClipboard::keepsPNG(true, 1572865));
}

TEST(CanvasPaste, NoPictureInALinkingProjectAndFunkWhenTheFileCannotBeWritten)
{
    ClipboardRig rig;
    rig.board.contents.image = noiseImage(8, false);
    // A project that links its assets has no place for a pasted picture, so nothing is pasted and
    // no sound is played.
    rig.embeds = false;
    EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::Nothing);
    EXPECT_TRUE(rig.scripts.isEmpty());

    rig.embeds = true;
    // Neither the folder nor its parent exists, so the picture file cannot be created.
    rig.pasteFolder = rig.dir.filePath("missing/folder");
    EXPECT_EQ(rig.clipboard->paste(), CanvasClipboard::PasteCase::Nothing);
    // The list covers both pastes. Its single entry shows that the refusal in the linking project
    // was silent and only the failed write made a sound.
    EXPECT_EQ(rig.sounds, QStringList{"Funk"});
    EXPECT_TRUE(rig.scripts.isEmpty());
    EXPECT_TRUE(rig.added.isEmpty());
}

TEST(CanvasPaste, AddingItemsByExtension)
{
    ClipboardRig rig;
    // The extension is matched without regard to case. The refused items that follow each fail for
    // a different reason: a type that is not accepted, a file that does not exist and a folder.
    EXPECT_TRUE(rig.clipboard->processAddingItem(rig.file("clip.MOV")));
    EXPECT_FALSE(rig.clipboard->processAddingItem(rig.file("photo.heic")));
    EXPECT_FALSE(rig.clipboard->processAddingItem(rig.dir.filePath("absent.png")));
    // A folder whose name ends in .png, so a check of the extension alone would let it through.
    QDir().mkpath(rig.dir.filePath("folder.png"));
    EXPECT_FALSE(rig.clipboard->processAddingItem(rig.dir.filePath("folder.png")));
    EXPECT_EQ(rig.added.size(), 1);
}

TEST(CanvasPaste, ClassClipboardKeepsTheLastNonEmptyList)
{
    QStringList selected{"card", "title"};
    CanvasClipboard::Host h;
    QStringList scripts;
    h.executeJS = [&](const QString &s) { scripts << s; };
    // Reads the local list by reference, so clearing selected further down changes what the
    // clipboard object sees.
    h.selectedClasses = [&] { return selected; };
    CanvasClipboard clipboard(h);
    // The class clipboard is static and outlives a single CanvasClipboard. It is emptied first so
    // that classes copied elsewhere in the same process cannot make the next check fail.
    CanvasClipboard::setClassClipboard({});
    EXPECT_FALSE(clipboard.validateMenuItem("Paste Classes"));
    clipboard.copyClasses();
    selected.clear();
    EXPECT_FALSE(clipboard.validateMenuItem("Copy Classes"));
    clipboard.copyClasses(); // nothing selected: the clipboard stays
    EXPECT_TRUE(clipboard.validateMenuItem("Paste Classes"));
    clipboard.pasteClasses();
    EXPECT_EQ(scripts, QStringList{"addClassToObjectViaPaste(\"card/**,**/title\");"});
}

namespace {

// Holds a CanvasDrop and the Host that is passed to it on each call. As the host is a plain
// member, a test can replace or add callbacks between the steps of a drag. The callbacks capture
// this, so the rig must stay where it was built.
struct DropRig
{
    QTemporaryDir dir;
    QStringList scripts, added, asked, prompts, alerts;
    bool answer = true, settingsOpen = false;
    CanvasDrop drop;
    CanvasDrop::Host host;
    DropRig()
    {
        host.projectID = "BBBB0002";
        host.executeJS = [this](const QString &s) { scripts << s; };
        // One asset that the project already has. Its folder differs from that of the dropped
        // files, so a clash with it can only come from the file name.
        host.projectAssetPaths = [] { return QStringList{"/elsewhere/taken.png"}; };
        host.processAddingItem = [this](const QString &p) { added << p; return true; };
        host.ask = [this](const QString &m, const QString &, const QString &, const QString &) {
            asked << m;
            return answer;
        };
        host.largeImageEditInAppPrompt = [this](const QString &p) { prompts << p; };
        host.errorAlert = [this](const QString &, const QString &m) { alerts << m; };
        host.projectSettingsOpen = [this] { return settingsOpen; };
    }
    QUrl file(const QString &name, qint64 size = 10)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        // Sets the length without writing content, which keeps even the 9,000,000 byte case quick.
        // The checks need only the name and the size.
        f.resize(size);
        return QUrl::fromLocalFile(QFileInfo(f).canonicalFilePath());
    }
    CanvasDragFacts facts(const QList<QUrl> &urls)
    {
        CanvasDragFacts f;
        f.urls = urls;
        f.itemCount = int(urls.size());
        return f;
    }
};

} // namespace

TEST(CanvasDrop, LargeImagesAreRefusedAndExplainedAtTheEnd)
{
    const struct
    {
        const char *name;
        qint64 size;
        // Size and name both count. A JPEG of 3,000,100 bytes is offered and one byte more is
        // refused, while a much larger GIF passes. The file taken.PNG is tiny but clashes with the
        // asset taken.png, since case is ignored.
        bool offered;
    } cases[] = {{"a.jpg", 3000100, true}, {"b.jpg", 3000101, false}, {"c.gif", 9000000, true}, {"taken.PNG", 10, false}};
    for (const auto &c : cases) {
        DropRig rig;
        const CanvasDragFacts f = rig.facts({rig.file(c.name, c.size)});
        const auto op = rig.drop.draggingEntered(f, rig.host);
        EXPECT_EQ(op == CanvasDrop::Operation::Copy, c.offered) << c.name;
        // A refused file gets no EID script on entry, so the page shows nothing of it during the
        // drag.
        EXPECT_EQ(!rig.scripts.isEmpty() && rig.scripts.last().startsWith("EID("), c.offered) << c.name;
        // The reason for a refusal is given only here, when the drag is over: a prompt for the
        // image that is too large, an alert for the name already in use. EXAD is sent in each
        // case, refused or not.
        rig.drop.draggingEnded(f, rig.host);
        EXPECT_EQ(rig.scripts.last(), "EXAD();");
        EXPECT_EQ(rig.prompts.size(), QString(c.name) == "b.jpg" ? 1 : 0) << c.name;
        EXPECT_EQ(rig.alerts.size(), QString(c.name) == "taken.PNG" ? 1 : 0) << c.name;
    }
}

TEST(CanvasDrop, ElementsSwatchesAndTextByCanvas)
{
    DropRig rig;
    CanvasDragFacts element;
    element.hasWebElement = true;
    element.webElementSourceID = "AAAA0001";
    // While canvasProjectID is unset, the active flag stands for the source's own canvas: the
    // active one refuses its own element and an inactive one accepts it. Once an ID is set, it is
    // compared with the source ID instead.
    element.thisCanvasActive = true;
    EXPECT_EQ(rig.drop.draggingEntered(element, rig.host), CanvasDrop::Operation::None);
    element.thisCanvasActive = false;
    EXPECT_EQ(rig.drop.draggingEntered(element, rig.host), CanvasDrop::Operation::Copy);
    EXPECT_EQ(rig.scripts.last(),
              "externalStringDrop(\"<zundsapp-web-element data-project-id=\\\"AAAA0001\\\"></zundsapp-web-element>\")");
    // Multi View Mode: the active pane receives an element from another pane,
    // and an element let go over its own pane is refused though that pane is
    // not the active one.
    element.thisCanvasActive = true;
    element.canvasProjectID = "BBBB0002";
    EXPECT_EQ(rig.drop.draggingEntered(element, rig.host), CanvasDrop::Operation::Copy);
    element.thisCanvasActive = false;
    element.canvasProjectID = "AAAA0001";
    EXPECT_EQ(rig.drop.draggingEntered(element, rig.host), CanvasDrop::Operation::None);
    element.canvasProjectID.clear();
    // The canvas ID is empty and the flag false, the same state that gave Copy above, so the
    // source ID alone causes the refusal. That ID would be written into an HTML attribute, and
    // this one would close the attribute and start a new tag.
    element.webElementSourceID = "\"><img src=x onerror=alert(1)>";
    EXPECT_EQ(rig.drop.draggingEntered(element, rig.host), CanvasDrop::Operation::None);

    CanvasDragFacts swatch;
    swatch.text = "<zundsapp-color-swatch data-color-hex=\"#FF0000\"></zundsapp-color-swatch>";
    // Swatches follow the opposite rule to elements: the active canvas takes them and an inactive
    // one refuses them.
    swatch.thisCanvasActive = false;
    EXPECT_EQ(rig.drop.draggingEntered(swatch, rig.host), CanvasDrop::Operation::None);
    swatch.thisCanvasActive = true;
    EXPECT_EQ(rig.drop.draggingEntered(swatch, rig.host), CanvasDrop::Operation::Copy);

    CanvasDragFacts colour;
    colour.colours = {QColor(1, 2, 255)};
    EXPECT_EQ(rig.drop.draggingEntered(colour, rig.host), CanvasDrop::Operation::Copy);
    // Each channel is written as two upper-case hex digits, so 1, 2 and 255 give 01, 02 and FF.
    EXPECT_TRUE(rig.scripts.last().contains("#0102FF"));

    // A tile of the colour manager carries its colour too: the swatch, not a
    // bare colour, reaches its own project's canvas, and no other.
    CanvasDragFacts tile;
    tile.text = "<zundsapp-color-swatch data-color-id=\"12\"></zundsapp-color-swatch>";
    tile.colours = {QColor(0, 163, 155)};
    tile.fromInsideProgram = true;
    EXPECT_EQ(rig.drop.draggingEntered(tile, rig.host), CanvasDrop::Operation::Copy);
    EXPECT_EQ(rig.scripts.last(),
              "externalStringDrop(\"<zundsapp-color-swatch data-color-id=\\\"12\\\"></zundsapp-color-swatch>\")");
    tile.thisCanvasActive = false;
    EXPECT_EQ(rig.drop.draggingEntered(tile, rig.host), CanvasDrop::Operation::None);

    rig.drop.draggingExited(rig.host);
    // Leaving the canvas sends MIDC, whereas the end of a drag sends EXAD.
    EXPECT_EQ(rig.scripts.last(), "MIDC();");
    EXPECT_FALSE(rig.drop.draggingUpdated());
}

TEST(CanvasDrop, DroppedFilesFromOutside)
{
    DropRig rig;
    // The second name has a space and an accented letter, so the path has to be escaped on its way
    // into the script.
    const CanvasDragFacts two = rig.facts({rig.file("one.jpg"), rig.file("two é.jpg")});
    rig.drop.draggingEntered(two, rig.host);
    // The page is told on entry, before the drop, that more than one image is coming.
    EXPECT_TRUE(rig.scripts.contains("multiImgDrop = true;"));
    EXPECT_TRUE(rig.drop.performDragOperation(two, rig.host));
    EXPECT_EQ(rig.added.size(), 2);
    ASSERT_TRUE(rig.scripts.last().startsWith("multiFileDropComplete("));
    EXPECT_TRUE(rig.scripts.last().contains("/***,***/"));
    EXPECT_TRUE(rig.scripts.last().contains(safeEscapeString(two.urls.at(1).toLocalFile())));

    DropRig single;
    const CanvasDragFacts one = single.facts({single.file("one.jpg")});
    single.drop.draggingEntered(one, single.host);
    single.drop.performDragOperation(one, single.host);
    // A single image goes to the page through EID on entry, so dropping it must not send the
    // script for several files as well.
    for (const QString &s : single.scripts)
        EXPECT_FALSE(s.startsWith("multiFileDropComplete"));
    // The order of the two conversions matters: the path is escaped first and the result is then
    // quoted as a JavaScript literal. The final 0 marks an ordinary image, not a pattern.
    EXPECT_TRUE(single.scripts.contains(QStringLiteral("EID(%1,0)").arg(jsLiteral(safeEscapeString(one.urls.at(0).toLocalFile())))));

    // The asset manager's chosen image is a pattern: the page is told so for
    // that image only, and any other image dropped later is inserted.
    DropRig pattern;
    const QUrl tileUrl = pattern.file("tile.png");
    const QString chosen = QFileInfo(tileUrl.toLocalFile()).canonicalFilePath();
    pattern.host.patternAsset = [&](const QString &path) { return path == chosen; };
    const CanvasDragFacts tile = pattern.facts({tileUrl});
    pattern.drop.draggingEntered(tile, pattern.host);
    EXPECT_TRUE(pattern.scripts.last().startsWith("EID(")) << pattern.scripts.last().toStdString();
    EXPECT_TRUE(pattern.scripts.last().endsWith(",1)")) << pattern.scripts.last().toStdString();
    pattern.drop.draggingExited(pattern.host);
    const CanvasDragFacts photo = pattern.facts({pattern.file("photo.jpg")});
    pattern.drop.draggingEntered(photo, pattern.host);
    EXPECT_TRUE(pattern.scripts.last().endsWith(",0)")) << pattern.scripts.last().toStdString();
}

// Tiles dragged out of the asset manager while it showed project A, dropped
// on project B's canvas: the file comes across from A's parked copies, once,
// and the manager forgets the source. From B's own manager nothing is added.
TEST(CanvasDrop, AssetsFromAnotherProjectsManagerComeAcross)
{
    const struct
    {
        const char *name;
        const char *source;
        bool added;
    } cases[] = {{"from another project", "AAAA0001", true}, {"from this project", "BBBB0002", false}, {"no manager drag", "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DropRig rig;
        QString source = QString::fromLatin1(c.source);
        // Both callbacks work on the local variable, so the test can see whether the drop has
        // cleared the source.
        rig.host.assetSourceProjectID = [&] { return source; };
        rig.host.setAssetSourceProjectID = [&](const QString &id) { source = id; };
        // rig.file opens a file but creates no folders, so both folders must be there before the
        // two copies of pic.png are made.
        QDir(rig.dir.path()).mkpath("support/embedded-zunds-assets");
        QDir(rig.dir.path()).mkpath("support/AAAA0001");
        const QUrl dragged = rig.file("support/embedded-zunds-assets/pic.png");
        // A copy with the same name in the folder named after the source project. The drag carries
        // the path under embedded-zunds-assets, and the drop has to add this one under AAAA0001 in
        // its place.
        rig.file("support/AAAA0001/pic.png");
        CanvasDragFacts f = rig.facts({dragged});
        f.fromInsideProgram = true;
        EXPECT_EQ(rig.drop.draggingEntered(f, rig.host), CanvasDrop::Operation::Copy);
        EXPECT_TRUE(rig.drop.performDragOperation(f, rig.host));
        if (c.added) {
            ASSERT_EQ(rig.added.size(), 1);
            EXPECT_TRUE(rig.added.first().endsWith("/support/AAAA0001/pic.png")) << rig.added.first().toStdString();
            EXPECT_TRUE(source.isEmpty());
        } else {
            EXPECT_TRUE(rig.added.isEmpty());
        }
    }
}

TEST(CanvasDrop, AttachmentsPalettesAndInstallsAskAtTheEnd)
{
    DropRig rig;
    const CanvasDragFacts bare = rig.facts({rig.file("LICENSE")});
    EXPECT_EQ(rig.drop.draggingEntered(bare, rig.host), CanvasDrop::Operation::Copy);
    // The drop itself returns false for a file without a known extension, although the drag was
    // accepted. The offer to attach it is made in draggingEnded.
    EXPECT_FALSE(rig.drop.performDragOperation(bare, rig.host));
    QStringList attached;
    rig.host.addProjectAttachment = [&](const QString &p) { attached << p; };
    // With the project settings open, the end of the drag asks nothing and attaches nothing.
    rig.settingsOpen = true;
    rig.drop.draggingEnded(bare, rig.host);
    EXPECT_TRUE(rig.asked.isEmpty());
    rig.settingsOpen = false;
    rig.drop.draggingEntered(bare, rig.host);
    rig.drop.draggingEnded(bare, rig.host);
    // The same file is dragged in again with the settings closed. This time one question names it,
    // and the rig's answer of yes leads to one attachment.
    ASSERT_EQ(rig.asked.size(), 1);
    EXPECT_TRUE(rig.asked.at(0).contains("(LICENSE)"));
    EXPECT_EQ(attached.size(), 1);

    // An interaction or theme file is added or installed without a question.
    QStringList themes, interactions;
    rig.host.installTheme = [&](const QString &p) { themes << p; };
    rig.host.addInteractionFile = [&](const QString &p) { interactions << p; };
    // A question would now be answered with no, leaving both lists empty. That the files still
    // arrive, and the count of questions stays at 1, shows that none was asked.
    rig.answer = false;
    const QUrl theme = rig.file("dark.zundstheme"), interaction = rig.file("fade.zundsinteraction");
    const CanvasDragFacts files = rig.facts({theme, interaction});
    rig.drop.draggingEntered(files, rig.host);
    rig.drop.draggingEnded(files, rig.host);
    EXPECT_EQ(rig.asked.size(), 1);
    EXPECT_EQ(themes, QStringList{theme.toLocalFile()});
    EXPECT_EQ(interactions, QStringList{interaction.toLocalFile()});
}
