// The image wells' rules: what a drag may bring, how a drop becomes an
// asset, and where the image is handed over.
#include "assettestsupport.h"

#include "assets/wells/imagewellrules.h"
#include "model/text/escaping.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Stands in for the program behind an ImageWellHost. The callbacks write what they are told into
// these lists, and they read assets and answers when called, so a test can change either after the
// host was made. The tests then compare the lists to see what was added, posted, handed over or
// put on the canvas, and in which order.
struct WellRecorder
{
    QStringList assets;
    QStringList added;
    QStringList posts; // "name=object"
    QStringList handed;
    QStringList canvas; // "target|timestamp"
    QList<bool> answers;
    int questions = 0;
    // The callbacks capture this recorder by pointer, so it must outlive each host made here and
    // stay where it is.
    ImageWellHost host()
    {
        ImageWellHost h;
        h.assetPaths = [this] { return assets; };
        // Only a path ending in "embedded.png" has a working copy here. Any other path comes back
        // as it went in.
        h.workingCopy = [](const QString &p) { return p.endsWith(QLatin1String("embedded.png")) ? QStringLiteral("/copy/embedded.png") : p; };
        h.addAsset = [this](const QString &p) { added << p; };
        // A map is flattened to its type and path, so {type: twitter, path: /p/c.png} is kept as
        // "name=twitter|/p/c.png". Any other payload goes through toString, and one without a text
        // form leaves nothing after the "=".
        h.post = [this](const QString &name, const QVariant &o) {
            const QVariantMap map = o.toMap();
            posts << name + QLatin1Char('=') +
                         (map.isEmpty() ? o.toString() : map.value(QStringLiteral("type")).toString() + QLatin1Char('|') +
                                                             map.value(QStringLiteral("path")).toString());
        };
        h.setImageInDoc = [this](const QString &t, const QString &ts) { canvas << t + QLatin1Char('|') + ts; };
        // Answers are used up from the front, and an empty list means no. The count rises either
        // way, so a test can also show that nothing was asked.
        h.question = [this](const QString &, const QString &, const QString &, const QString &) {
            ++questions;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        return h;
    }
};

} // namespace

TEST(ImageWell, DragChecksByCountKindSizeAndPictureSize)
{
    QTemporaryDir dir;
    auto f = [&](const char *name) { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); };
    paddedImage(dir.filePath(QStringLiteral("big.gif")), 5'000'000);
    // This file and the next lie on both sides of the limit by a single byte, which pins it as
    // inclusive: kImageWellByteLimit bytes pass, one more is refused.
    paddedImage(dir.filePath(QStringLiteral("over.png")), kImageWellByteLimit + 1);
    paddedImage(dir.filePath(QStringLiteral("limit.png")), kImageWellByteLimit);
    writeBytes(dir.filePath(QStringLiteral("bomb.png")), decompressionBomb());
    writeBytes(dir.filePath(QStringLiteral("notes.txt")), "x");
    // Refused and explained are separate results. Too many files or the wrong kind are turned away
    // without a word, while too many bytes or too large a picture also give a text for the user.
    const struct
    {
        const char *what;
        QList<QUrl> urls;
        bool gifOnly, accepted, explained;
    } cases[] = {
        {"two files", {f("limit.png"), f("big.gif")}, false, false, false},
        {"a large GIF", {f("big.gif")}, false, true, false},
        {"one byte over", {f("over.png")}, false, false, true},
        {"at the limit", {f("limit.png")}, false, true, false},
        {"a bomb", {f("bomb.png")}, false, false, true},
        {"not an image", {f("notes.txt")}, false, false, false},
        {"PNG on the preloader", {f("limit.png")}, true, false, false},
        {"GIF on the preloader", {f("big.gif")}, true, true, false},
        {"a web image", {QUrl(QStringLiteral("https://example.com/a.jpg"))}, false, true, false},
    };
    for (const auto &c : cases) {
        const WellDragCheck check = checkImageWellDrag(c.urls, c.gifOnly);
        EXPECT_EQ(check.accepted, c.accepted) << c.what;
        EXPECT_EQ(!check.refusal.isEmpty(), c.explained) << c.what;
    }
    // The text has to name the file it refuses.
    EXPECT_TRUE(checkImageWellDrag({f("over.png")}, false).refusal.contains(QStringLiteral("over.png")));
}

TEST(ImageWell, FittingAndTheDefaultImageClearButton)
{
    // A 116 well leaves 100 for the longer side, so 400 x 200 is divided by 4 to 100 x 50, and the
    // upright picture likewise. At 60 x 40 the picture already fits and is not enlarged.
    EXPECT_EQ(scaledWellImageSize(QSize(400, 200), 116), QSize(100, 50));
    EXPECT_EQ(scaledWellImageSize(QSize(200, 400), 116), QSize(50, 100));
    EXPECT_EQ(scaledWellImageSize(QSize(60, 40), 116), QSize(60, 40));
    const QString root = QStringLiteral("/usr/share/zunds");
    // For the favicon and the preloader the path decides: under the program's own folder the
    // button is hidden, elsewhere it is not. A card gets no such answer even for a picture under
    // that folder.
    EXPECT_EQ(defaultImageHidesClearButton(QStringLiteral("favicon"), root + QStringLiteral("/assets/favicon.png"), root), true);
    EXPECT_EQ(defaultImageHidesClearButton(QStringLiteral("favicon"), QStringLiteral("/me/favicon.png"), root), false);
    EXPECT_EQ(defaultImageHidesClearButton(QStringLiteral("preloader"), root + QStringLiteral("/img/spin.gif"), root), true);
    EXPECT_FALSE(defaultImageHidesClearButton(QStringLiteral("card"), root + QStringLiteral("/img/logo.png"), root));
}

TEST(ImageWell, DropsAddNewImagesAndHandOverByTheOwnersTable)
{
    QTemporaryDir dir;
    WellRecorder r;
    const QString embedded = writeImage(dir.filePath(QStringLiteral("embedded.png")));
    const QString fresh = writeImage(dir.filePath(QStringLiteral("a.png")));
    const QString clash = writeImage(dir.filePath(QStringLiteral("new/logo.png")));
    const QString text = writeBytes(dir.filePath(QStringLiteral("notes.txt")), "x");
    // The last two entries are paths only, with no file behind them. One ends in the letters
    // "a.png" and the other differs from "logo.png" only in case, for the two name checks below.
    r.assets = {embedded, dir.filePath(QStringLiteral("banana.png")), dir.filePath(QStringLiteral("old/LOGO.png"))};
    const ImageWellHost host = r.host();
    ImageWellDrop drop(host, [&](const QString &p) { r.handed << p; });

    // Already an asset: its working copy, nothing added. "a.png" is free
    // beside "banana.png". A file that is no image is handed over only.
    drop.dropUrls({QUrl::fromLocalFile(embedded), QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(text),
                   QUrl(QStringLiteral("https://example.com/x.png"))});
    // The hand-over keeps the order of the drop, and only the file that is already an asset is
    // swapped for its working copy.
    EXPECT_EQ(r.handed, (QStringList{QStringLiteral("/copy/embedded.png"), fresh, text,
                                     QStringLiteral("https://example.com/x.png")}));
    EXPECT_EQ(r.added, (QStringList{fresh, QStringLiteral("https://example.com/x.png")}));
    EXPECT_EQ(r.questions, 0);
    EXPECT_TRUE(r.posts.last().startsWith(QStringLiteral("draggedInAssets=")));

    // The same file name asks; "Replace Asset" repoints the old asset.
    r.posts.clear();
    // One yes is queued. A second question would be answered no and would show in the count.
    r.answers = {true};
    // A new drop object, so that added() can hold nothing but this drop's paths.
    ImageWellDrop second(host, [&](const QString &p) { r.handed << p; });
    second.dropUrls({QUrl::fromLocalFile(clash)});
    EXPECT_EQ(r.questions, 1);
    // Replacing is not adding: the clash takes over the record of "old/LOGO.png", so the list of
    // new assets stays empty.
    EXPECT_TRUE(second.added().isEmpty());
    // Stops the test here if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(r.posts.size(), 2);
    EXPECT_TRUE(r.posts[0].startsWith(QStringLiteral("updateMissingAssetPath")));
    EXPECT_TRUE(r.posts[1].startsWith(QStringLiteral("replaceProjectAssetPathInAssetArray")));

    // Hand-over: a named notification, a social card's {type, path}, or the canvas with a code.
    r.posts.clear();
    // The posted path loses its "?timestamp=9". For the canvas targets below, path and timestamp
    // are passed on as two values instead.
    setThumbImgTargetType(host, QStringLiteral("updateFaviconImage"), {}, QStringLiteral("/p/f.png?timestamp=9"));
    setThumbImgTargetType(host, QStringLiteral("updateGlobalCardPreview"), QStringLiteral("twitter"), QStringLiteral("/p/c.png"));
    // A known canvas target posts its own code, here 5. A target the table does not know falls
    // back to 0 but still reaches the canvas.
    setThumbImgTargetType(host, QStringLiteral("selectCarouselImage"), {}, QStringLiteral("/p/s.png?timestamp=5"));
    setThumbImgTargetType(host, QStringLiteral("somethingElse"), {}, QStringLiteral("/p/o.png"));
    EXPECT_EQ(r.posts, (QStringList{QStringLiteral("updateFaviconImageViaDrop=/p/f.png"),
                                    QStringLiteral("updateSocialCardPreviewViaDrop=twitter|/p/c.png"),
                                    QStringLiteral("setImgTargetType=5"), QStringLiteral("setImgTargetType=0")}));
    // The canvas list is not cleared in this test, so only the entries of the last two calls are
    // compared.
    EXPECT_EQ(r.canvas.mid(r.canvas.size() - 2),
              (QStringList{QStringLiteral("/p/s.png|?timestamp=5"), QStringLiteral("/p/o.png|")}));
}

TEST(ImageWell, DroppedVideosBecomeAssetsAndTheChosenVideo)
{
    QTemporaryDir dir;
    const QString known = writeBytes(dir.filePath(QStringLiteral("known.mp4")), "v");
    const QString fresh = writeBytes(dir.filePath(QStringLiteral("new é.mp4")), "v");
    // Two videos at once are refused, though the first of them is accepted when dragged alone.
    EXPECT_FALSE(videoDragAccepted({QUrl::fromLocalFile(known), QUrl::fromLocalFile(fresh)}));
    EXPECT_FALSE(videoDragAccepted({QUrl::fromLocalFile(dir.filePath(QStringLiteral("LOUD.MP4")))}));
    EXPECT_FALSE(videoDragAccepted({QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.mov")))}));
    EXPECT_TRUE(videoDragAccepted({QUrl::fromLocalFile(known)}));

    WellRecorder r;
    r.assets = {known};
    const ImageWellHost host = r.host();
    // The result lists newly added videos, so a known one gives an empty list. It still becomes
    // the chosen video through the post and the canvas.
    EXPECT_TRUE(dropVideos(host, {QUrl::fromLocalFile(known)}, QStringLiteral("3")).isEmpty());
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(r.posts, QStringList{QStringLiteral("updateImageResTarget=3")});
    EXPECT_EQ(r.canvas, QStringList{known + QLatin1Char('|')});

    r.posts.clear();
    EXPECT_EQ(dropVideos(host, {QUrl::fromLocalFile(fresh)}, QStringLiteral("7")), QStringList{fresh});
    EXPECT_EQ(r.added, QStringList{fresh});
    ASSERT_EQ(r.posts.size(), 3);
    // The order of the posts is part of the rule: the video type first, then the target, and the
    // new assets last.
    EXPECT_EQ(r.posts[0], QStringLiteral("setVideoTypeLocal="));
    EXPECT_EQ(r.posts[1], QStringLiteral("updateImageResTarget=7"));
    EXPECT_TRUE(r.posts[2].startsWith(QStringLiteral("draggedInAssets")));
    // The canvas gets the escaped path, while the asset list above keeps the path as it is on
    // disk.
    EXPECT_EQ(r.canvas.last(), replaceNoneASCIIChars(fresh) + QLatin1Char('|')); // escaped for the page
    // Makes sure the "é" really is changed by the escaping, without which the line above would
    // prove nothing.
    EXPECT_NE(replaceNoneASCIIChars(fresh), fresh);
}
