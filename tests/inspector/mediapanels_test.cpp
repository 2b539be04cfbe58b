// The image, carousel, video, audio and device panels without widgets: what
// a selection shows and the values the controls send.
#include "inspector/panels/mediavalues.h"
#include "inspector/sidebarmodel.h"
#include "model/text/displaytexts.h"

#include "inspectortestdata.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::json;

namespace {

// Builds the project half of what imagePanelState reads; the selection's own data is the other
// half. The rows vary only the two switches. The field and customizer names stay fixed, so "hero"
// and "banner" are the only names a WordPress source can be matched to in these tests.
MediaProjectValues mediaProject(bool lazy = false, bool protectAll = false)
{
    MediaProjectValues project;
    project.lazyLoad = lazy;
    project.protectAllImages = protectAll;
    project.resourceRoot = QStringLiteral("/opt/zunds");
    project.customFieldNames = {QStringLiteral("hero")};
    project.customizerNames = {QStringLiteral("banner")};
    return project;
}

} // namespace

// The marker depends only on which of the three slots hold a path; the file names themselves play
// no part in it.
TEST(MediaImagePanel, ResolutionSlotsMarkerAndCodes)
{
    struct Row
    {
        const char *p1, *p2, *p3, *marker;
    };
    // The space belongs to the 2x and 3x parts and is not a separator between parts. That is why
    // the second row expects " @2x" with a leading space, while slots one and three together give
    // "@1x @3x".
    const Row rows[] = {
        {"a.png", "b.png", "c.png", "@1x @2x @3x"},
        {"", "b.png", "", " @2x"},
        {"a.png", "", "c.png", "@1x @3x"},
        {"", "", "", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(imageResInfo(QString::fromLatin1(r.p1), QString::fromLatin1(r.p2), QString::fromLatin1(r.p3)),
                  QString::fromLatin1(r.marker))
            << r.marker;
    // The slot codes are never "2" or "3".
    EXPECT_EQ(imageSlotCode(1), QStringLiteral("1"));
    // The second and third codes carry a leading 1, so a reader of these values has to compare the
    // whole string and not its last digit.
    EXPECT_EQ(imageSlotCode(2), QStringLiteral("12"));
    EXPECT_EQ(imageSlotCode(3), QStringLiteral("13"));
}

// Indexes 1 to 3 each name their own stock picture. Index 4 gives the same name as 0, so the name
// cannot be turned back into an index.
TEST(MediaImagePanel, StockImagesAndAltButton)
{
    EXPECT_EQ(stockImageName(0), QStringLiteral("placeholder-image"));
    EXPECT_EQ(stockImageName(4), QStringLiteral("placeholder-image"));
    EXPECT_EQ(stockImageName(1), QStringLiteral("placeholder-image-wide"));
    EXPECT_EQ(stockImageName(2), QStringLiteral("placeholder-image-sq"));
    EXPECT_EQ(stockImageName(3), QStringLiteral("placeholder-user"));
    // Generation needs on-device AI, which this system does not have.
    EXPECT_FALSE(altTextGenerationShown(QStringLiteral("a.PNG"), false));
    // The second argument says whether generation is available. With it set, the suffix decides:
    // "PNG" in capitals is accepted and "svg" is refused.
    EXPECT_TRUE(altTextGenerationShown(QStringLiteral("a.PNG"), true));
    EXPECT_FALSE(altTextGenerationShown(QStringLiteral("a.svg"), true));
}

// Checks how the project's lazy loading, the image source and the image's role combine into one
// height variant, and that the other controls are decided separately from it.
TEST(MediaImagePanel, VariantsByLazyLoadingSourceAndDevice)
{
    struct Row
    {
        const char *what;
        const char *additional;
        bool lazy;
        int variant, height;
        bool lazyShown, urlShown, maskShown, styleShown, alignmentHidden, scrollFXHidden;
    };
    // Variants 0, 1, 2, 3 and 4 expect heights 205, 230, 132, 132 and 230. A web source takes
    // precedence over lazy loading: the third row gets variant 1 and not 4, although the lazy box
    // is still shown. A device screen has the low tab with either source, 2 for a local file in a
    // lazy project and 3 for a web address. A carousel slide keeps the plain variant 0 and loses
    // the mask, the alignment and the scroll effects.
    const Row rows[] = {
        {"plain", R"({"image":"img/photo.jpg"})", false, 0, 205, false, false, true, true, false, false},
        {"lazy", R"({"image":"a.jpg","disableLazyLoad":"true"})", true, 4, 230, true, false, true, true, false, false},
        {"web address replaces lazy", R"({"image":"https://x.org/a.jpg","source":"1"})", true, 1, 230, true, true,
         true, true, false, false},
        {"device screen", R"({"image":"a.jpg","isDeviceScreen":"true"})", true, 2, 132, true, false, false, false,
         true, false},
        {"device screen from the web", R"({"image":"https://x.org/a.jpg","isDeviceScreen":"1","source":"1"})", false,
         3, 132, false, true, false, false, true, false},
        {"carousel slide", R"({"image":"a.jpg","isCarouselImage":"true"})", false, 0, 205, false, false, false, true,
         true, true},
    };
    for (const Row &r : rows) {
        // Only the lazy switch comes from the row, so image protection stays off throughout the
        // table.
        const ImagePanelState s = imagePanelState(json(r.additional), mediaProject(r.lazy));
        EXPECT_EQ(s.tabHeightVariant, r.variant) << r.what;
        EXPECT_EQ(s.basicHeight, r.height) << r.what;
        // The box follows the project's setting. The lazy row shows it even though that image has
        // opted out.
        EXPECT_EQ(s.lazyShown, r.lazyShown) << r.what;
        EXPECT_EQ(s.urlShown, r.urlShown) << r.what;
        EXPECT_EQ(s.maskShown, r.maskShown) << r.what;
        EXPECT_EQ(s.styleShown, r.styleShown) << r.what;
        EXPECT_EQ(s.alignmentHidden, r.alignmentHidden) << r.what;
        EXPECT_EQ(s.scrollFXHidden, r.scrollFXHidden) << r.what;
    }
    // The box's state comes from the image's disableLazyLoad value: it is on when the image opts
    // out, so it must not be read as "this image loads lazily".
    EXPECT_TRUE(imagePanelState(json(R"({"disableLazyLoad":"true"})"), mediaProject(true)).lazyOn);
    EXPECT_EQ(imagePanelState(json(R"({"image":"https://x.org/a.jpg","source":"1"})"), mediaProject()).urlText,
              QStringLiteral("https://x.org/a.jpg"));
}

// Follows raw canvas values into the text the fields show: units, escapes, the timestamp query and
// the word "undefined" must not reach the user.
TEST(MediaImagePanel, FillValues)
{
    // The image itself says "protected":"false" while the project protects all images, so the two
    // settings disagree on purpose.
    const ImagePanelState s = imagePanelState(
        json(R"({"image":"assets/a%20b.png?timestamp=12","image2":"b.png","height":"120px","width":"50%",)"
             R"("alt":"undefined","style":"3","scale":"2","protected":"false"})"),
        mediaProject(false, true));
    // "assets/a%20b.png?timestamp=12" loses its query and has %20 decoded to a space. The file
    // name is the last part of that cleaned path.
    EXPECT_EQ(s.paths[0], QStringLiteral("assets/a b.png"));
    EXPECT_EQ(s.fileName, QStringLiteral("a b.png"));
    // The fields hold bare numbers: "120px" becomes "120" and "50%" becomes "50". The unit is
    // dropped from both, so the field text alone does not tell pixels from percent.
    EXPECT_EQ(s.height, QStringLiteral("120"));
    EXPECT_EQ(s.width, QStringLiteral("50"));
    EXPECT_EQ(s.alt, QString());
    EXPECT_EQ(s.styleTag, 3);
    EXPECT_EQ(s.scaleTag, 2);
    // The project protects every image: the box shows on.
    EXPECT_TRUE(s.protectedOn);
    // A real image in the first slot gives the clear button something to remove.
    EXPECT_FALSE(s.clearHidden);
    // Our own placeholder and an empty slot hide the clear button.
    EXPECT_TRUE(imagePanelState(json(R"({"image":"img/placeholder-image.png"})"), mediaProject()).clearHidden);
    EXPECT_TRUE(imagePanelState(json(R"({})"), mediaProject()).clearHidden);
}

// A WordPress source arrives as a token such as %WP_CustomField(hero)%. The name in the brackets
// is looked up in the project's lists, and a match gives the menu title.
TEST(MediaImagePanel, WordPressSourceTitles)
{
    // The map holds the source alone, so the title cannot come from any other value of the image.
    auto title = [](const char *source) {
        return imagePanelState(QVariantMap{{QStringLiteral("source"), QString::fromLatin1(source)}}, mediaProject())
            .customSourceTitle;
    };
    EXPECT_EQ(title("%WP_CustomField(hero)%"), QStringLiteral("hero : Custom Field"));
    EXPECT_EQ(title("%WP_CustomizerData(banner)%"), QStringLiteral("banner : Customizer"));
    // A field the project does not have shows the item's own title.
    EXPECT_EQ(title("%WP_CustomField(other)%"), QString());
    // An unknown field also falls back to tag 0, so the selected item and its title agree.
    EXPECT_EQ(imagePanelState(QVariantMap{{QStringLiteral("source"), QStringLiteral("%WP_CustomField(other)%")}},
                              mediaProject())
                  .sourceTag,
              0);
}

TEST(MediaImagePanel, ProtectionValuesAndEditorCommand)
{
    EXPECT_EQ(imageProtectionValue(true), QStringLiteral("img-protected"));
    // Switching protection off sends an empty string and not a second keyword.
    EXPECT_EQ(imageProtectionValue(false), QString());
    EXPECT_TRUE(imageProtectionAlertText().startsWith(QStringLiteral("Image protection is currently enabled")));

    // The temporary folder serves as the only application directory, so the result does not depend
    // on what is installed on the machine running the test.
    QTemporaryDir apps;
    QFile entry(apps.filePath(QStringLiteral("org.example.paint.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // In a desktop entry %f stands for a single file. The command has to put the image path in its
    // place and keep "--open" as an argument of its own.
    entry.write("[Desktop Entry]\nType=Application\nName=Paint\nExec=paint --open %f\n");
    // Closing flushes the entry to disk; without it editImageCommand could read an empty file.
    entry.close();
    // The path is one argument, however it is spelt; no shell sees it.
    const auto command = editImageCommand(QStringLiteral("org.example.paint"),
                                          QStringLiteral("/tmp/my%20photo;rm -rf ~.png?timestamp=9"), {apps.path()});
    // The optional is dereferenced next, so the test has to stop here if there is no command.
    ASSERT_TRUE(command.has_value());
    // The path loses "?timestamp=9" and its %20 becomes a space. The semicolon and the spaces stay
    // inside the third list element, so the list still has exactly three entries.
    EXPECT_EQ(*command, (QStringList{QStringLiteral("paint"), QStringLiteral("--open"),
                                     QStringLiteral("/tmp/my photo;rm -rf ~.png")}));
    // An id with no desktop entry gives no value at all, which differs from an empty argument
    // list. An id that contains a path step gives none either.
    EXPECT_FALSE(editImageCommand(QStringLiteral("com.missing.app"), QStringLiteral("/tmp/a.png"), {apps.path()}));
    EXPECT_FALSE(editImageCommand(QStringLiteral("../org.example.paint"), QStringLiteral("/tmp/a.png"), {apps.path()}));
}

TEST(MediaMasks, TwentyFiveTypesAndTitles)
{
    // The size is asserted first because taking the first element of an empty list is undefined.
    ASSERT_EQ(imageMaskTypes().size(), 25);
    EXPECT_EQ(imageMaskTypes().first(), QStringLiteral("none"));
    // The key is matched letter for letter, so it has to be spelt here just as it is in the list.
    EXPECT_TRUE(imageMaskTypes().contains(QStringLiteral("paralelogram")));
    // Titles are built from the keys: hyphens turn into spaces and each word gets a capital, as in
    // "square-grid" to "Square Grid".
    EXPECT_EQ(imageMaskTitle(QStringLiteral("pebbles-3")), QStringLiteral("Pebbles 3"));
    EXPECT_EQ(imageMaskTitle(QStringLiteral("square-grid")), QStringLiteral("Square Grid"));
}

TEST(MediaCarouselPanel, SlidesAutoPlayAndIndicators)
{
    // An empty value still gives one slide with an empty path, so the panel has a slide to show
    // before an image is chosen.
    EXPECT_EQ(carouselSlidePaths(QString()), QStringList{QString()});
    // The paths are joined by a marker in comment form. It has to match exactly, or both paths
    // would come back as a single slide.
    EXPECT_EQ(carouselSlidePaths(QStringLiteral("a.jpg/*CAROSELIMAGES*/b.jpg")),
              (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    // Slide indexes start at 0 and titles at 1.
    EXPECT_EQ(carouselSlideTitle(3), QStringLiteral("Slide 4"));
    // An index outside the slides shows the first one.
    EXPECT_EQ(carouselShownIndex(2, 3), 2);
    EXPECT_EQ(carouselShownIndex(3, 3), 0);
    EXPECT_EQ(carouselShownIndex(-1, 3), 0);
    // With no slides the result is still 0, so a caller cannot take it as proof that a slide
    // exists.
    EXPECT_EQ(carouselShownIndex(0, 0), 0);

    // One string carries both the switch and the duration. "false" means off and reads as duration
    // "0"; a number such as "3000" means on and is itself the duration.
    const CarouselAutoPlay off = carouselAutoPlay(QStringLiteral("false"));
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.duration, QStringLiteral("0"));
    const CarouselAutoPlay on = carouselAutoPlay(QStringLiteral("3000"));
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.duration, QStringLiteral("3000"));
    // Switching on writes 5000 as the starting duration, so an earlier value such as 3000 is not
    // brought back by this call.
    EXPECT_EQ(carouselAutoPlayValue(true), QStringLiteral("5000"));
    EXPECT_EQ(carouselAutoPlayValue(false), QStringLiteral("false"));

    // The line style gets the "carousel-" prefix, while the hiding keyword and the empty value
    // pass through unchanged. A prefix added to all of them would alter the last two.
    EXPECT_EQ(carouselIndicatorValue(QStringLiteral("indicators-line")), QStringLiteral("carousel-indicators-line"));
    EXPECT_EQ(carouselIndicatorValue(QStringLiteral("hide-indicators")), QStringLiteral("hide-indicators"));
    EXPECT_EQ(carouselIndicatorValue(QString()), QString());
}

// Each state is built from the kind, the data and a third text left empty here. The type and the
// form of the address together decide which preview appears.
TEST(MediaVideoPanel, KindsPreviewsAndRatioLock)
{
    // A video background keeps the 16:9 segment, whatever the ratio says.
    const VideoPanelState background =
        videoPanelState(QStringLiteral("Video Background"), json(R"({"ratio":"3","type":"2"})"), QString());
    // The data asks for ratio 3, but the background kind overrides it with 1 and locks the
    // control.
    EXPECT_EQ(background.ratioTag, 1);
    EXPECT_TRUE(background.ratioLocked);

    const VideoPanelState local =
        videoPanelState(QStringLiteral("Video"), json(R"({"type":"2","video":"/p/clip.webm","controls":"true"})"), QString());
    // Preview kind 1 plays a file, and its value is the path unchanged.
    EXPECT_EQ(local.previewKind, 1);
    EXPECT_EQ(local.previewValue, QStringLiteral("/p/clip.webm"));
    EXPECT_FALSE(local.cloudShown);
    // "controls" is the one switch set in the data, and it is read at index 4. The order of the
    // flags is therefore part of what the panel relies on.
    EXPECT_TRUE(local.flags[4]);
    EXPECT_EQ(local.tabHeightVariant, 0);

    const VideoPanelState web = videoPanelState(
        QStringLiteral("Video"), json(R"({"type":"2","video":"https://cdn.example/clip.mp4"})"), QString());
    EXPECT_TRUE(web.cloudShown);
    // Type "2" alone does not make a file preview: the same type with a web address gives another
    // kind. The test leaves open which one.
    EXPECT_NE(web.previewKind, 1);

    // The embed code asks for autoplay so that the preview and the text view can be told apart:
    // one must drop the request and the other must keep it.
    const QString embed = QStringLiteral("<iframe src=\"https://v.example/e/1?autoplay=1\"></iframe>");
    const VideoPanelState embedded =
        videoPanelState(QStringLiteral("Video"), QVariantMap{{QStringLiteral("type"), QStringLiteral("0")},
                                                             {QStringLiteral("embed"), embed}},
                        QString());
    EXPECT_EQ(embedded.previewKind, 2);
    // Without this change the preview inside the inspector would ask to start playing as soon as
    // the element is selected.
    EXPECT_FALSE(embedded.previewValue.contains(QStringLiteral("autoplay=1")));
    EXPECT_TRUE(embedded.embed.contains(QStringLiteral("autoplay=1"))); // the text view keeps it
    EXPECT_EQ(embedded.tabHeightVariant, 1);

    // The first argument is either a type or a newly chosen path. "0" with embed code gives kind 2
    // and a video path gives 1. A poster image gives -1, a value neither of those previews uses.
    EXPECT_EQ(videoPreviewUpdate(QStringLiteral("0"), embed).previewKind, 2);
    EXPECT_EQ(videoPreviewUpdate(QStringLiteral("/p/new.mp4"), QString()).previewKind, 1);
    EXPECT_EQ(videoPreviewUpdate(QStringLiteral("/p/poster.jpg"), QString()).previewKind, -1);
}

// A menu is one "none" entry followed by the assets whose suffix is in the given list, in the
// order of the assets.
TEST(MediaFileMenus, SuffixesAreCaseSensitive)
{
    const QStringList assets = {QStringLiteral("/p/Guide.pdf"), QStringLiteral("/p/BIG.PDF"),
                                QStringLiteral("/p/pack.zip"), QStringLiteral("/p/song.mp3"),
                                QStringLiteral("/p/photo.jpg")};
    const QList<FileMenuItem> downloads = fileMenuItems(assets, kDownloadSuffixes, QStringLiteral("No Download"), {});
    // Three entries: the "none" entry, Guide.pdf and pack.zip. BIG.PDF is left out because its
    // suffix is in capitals, and the song and photo are no downloads.
    ASSERT_EQ(downloads.size(), 3);
    EXPECT_EQ(downloads.at(0).value, QStringLiteral("No Download"));
    EXPECT_EQ(downloads.at(1).title, QStringLiteral("Guide.pdf"));
    EXPECT_EQ(downloads.at(2).title, QStringLiteral("pack.zip"));
    // Without assets the "none" entry remains, so the menu is not empty.
    EXPECT_EQ(fileMenuItems({}, kDownloadSuffixes, QStringLiteral("No Download"), {}).size(), 1);
    const QList<FileMenuItem> audio = fileMenuItems(assets, kAudioSuffixes, QStringLiteral("No Audio"), {});
    ASSERT_EQ(audio.size(), 2);
    // The value is the full path, while the title is only the file name. Two files of the same
    // name in different folders would therefore share a title but not a value.
    EXPECT_EQ(audio.at(1).value, QStringLiteral("/p/song.mp3"));
}

TEST(MediaAudioAndDevice, TitlesFallBack)
{
    // An empty path and the text "undefined" both count as no audio, because the canvas can send
    // either.
    EXPECT_EQ(audioPanelState(json(R"({"path":""})")).title, QStringLiteral("No Audio"));
    EXPECT_EQ(audioPanelState(json(R"({"path":"undefined"})")).title, QStringLiteral("No Audio"));
    const AudioPanelState song = audioPanelState(json(R"({"path":"/p/my%20song.mp3","loop":"true"})"));
    EXPECT_EQ(song.title, QStringLiteral("my song.mp3"));
    // Index 1 holds the loop switch, the only one set in this data.
    EXPECT_TRUE(song.flags[1]);

    EXPECT_EQ(deviceTitle(QStringLiteral("zundsapp-device-iphone iphone-blue")), QStringLiteral("iPhone Blue"));
    // An unknown device takes whatever getDeviceName returns. The test compares the two calls and
    // so does not fix the wording.
    EXPECT_EQ(deviceTitle(QStringLiteral("zundsapp-device-unknown")),
              getDeviceName(QStringLiteral("zundsapp-device-unknown")));
}

// Runs the image fill through the whole sidebar model to check that the panel's state reaches the
// sections and the tab height.
TEST(MediaKindFills, ImageSectionsFollowTheImage)
{
    // The environment is shared by all users of mediaEnvironment, so the project set here stays in
    // force until the end of the test resets it.
    mediaEnvironment().project = [] { return mediaProject(true); };
    SidebarModel model;
    // The fills have to be registered before the selection is set, because setting it runs them at
    // once.
    registerMediaKindFills(model);
    model.setSidebarData(json(R"({"type":"Image","selection-count":1,"selection-match":true,)"
                              R"("additional":{"objMenu":"8","isCarouselImage":"true"}})"));
    EXPECT_EQ(model.tab(), QStringLiteral("8"));
    EXPECT_TRUE(model.isHidden(SidebarSection::ImageMask));
    EXPECT_TRUE(model.isHidden(SidebarSection::ScrollFX));
    EXPECT_TRUE(model.isHidden(SidebarSection::Colour));
    EXPECT_FALSE(model.isHidden(SidebarSection::Interactions));
    EXPECT_TRUE(model.hiddenInteractionTags().contains(3));
    // The project loads lazily and the image is neither from the web nor a device screen, which
    // gives variant 4.
    EXPECT_EQ(model.tabHeightVariant(), 4);

    // The same image without the carousel flag must get its mask section back, so nothing hidden
    // by the previous selection may carry over.
    model.setSidebarData(json(R"({"type":"Image","selection-count":1,"selection-match":true,)"
                              R"("additional":{"objMenu":"8"}})"));
    EXPECT_FALSE(model.isHidden(SidebarSection::ImageMask));
    // Left in place, the lazy project would change the results of later tests in this process. The
    // checks above use EXPECT and do not end the test early, so this line is reached after a
    // failure too.
    mediaEnvironment().project = nullptr;
}

TEST(MediaWells, TheAssetManagerFollowsTheShownImageAndBackgroundUpdates)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    // Only the file's existence matters, so it stays empty. The temporary QFile closes at the end
    // of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    // The path is what the image holds and "resolved" is the local file behind it. The answer is
    // the path as the image holds it, provided the resolved file exists or the path is a web
    // address. The file that is gone and the empty path give nothing.
    struct Row
    {
        QString path, resolved, highlighted;
    } rows[] = {
        {file, file, file},
        {QStringLiteral("assets/photo.jpg"), file, QStringLiteral("assets/photo.jpg")}, // through its working copy
        {QStringLiteral("https://example.org/a.png"), QString(), QStringLiteral("https://example.org/a.png")},
        {dir.filePath(QStringLiteral("gone.jpg")), dir.filePath(QStringLiteral("gone.jpg")), QString()},
        {QString(), QString(), QString()},
    };
    for (const Row &row : rows)
        EXPECT_EQ(assetPathToHighlight(row.path, row.resolved), row.highlighted) << row.path.toStdString();

    // "kind/**/path": 1 a video, 0 an image; anything else shows nothing.
    const auto video = assetPreviewUpdate(QStringLiteral("1/**/assets/clip.webm"));
    ASSERT_TRUE(video.has_value());
    EXPECT_EQ(video->kind, 1);
    EXPECT_EQ(video->path, QStringLiteral("assets/clip.webm"));
    const auto image = assetPreviewUpdate(QStringLiteral("0/**/a/**/b.png"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->path, QStringLiteral("a/**/b.png"));
    // The rejected forms are an empty text, a kind above 1, no separator, a kind that is no
    // number, and a negative kind.
    for (const char *bad : {"", "2/**/x.png", "1", "x/**/y", "-1/**/a"})
        EXPECT_FALSE(assetPreviewUpdate(QString::fromLatin1(bad)).has_value()) << bad;
}
