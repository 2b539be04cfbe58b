// The class editor's background image well.
#include "../assettestsupport.h"

#include "assets/ui/cssimageview.h"

#include <QBuffer>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Sends drag, drop and mouse events to the image well and checks what it reports to its delegate,
// its labels and its host callbacks. The fixture plays the project: the callbacks read and extend
// its lists, while the delegate records the paths and requests it receives. A path put into the
// asset list beforehand counts as known, and the added list shows what the well added itself.
// Local files are checked right after the drop, but a web image needs the event loop to run first.
struct Owner : cssImageViewControlDelegate
{
    QStringList changes;
    int requests = 0;
    void requestAssetManager(cssImageView *) override { ++requests; }
    void imageViewControlDidChange(cssImageView *, const QString &path) override { changes << path; }
};

// The well holds plain pointers to the owner and the labels. It is declared after them and so
// destroyed before them.
struct CssWell : ::testing::Test
{
    QTemporaryDir dir;
    Owner owner;
    QLabel name, size, path;
    cssImageView well;
    QStringList assets, added;
    bool embeds = false;

    void SetUp() override
    {
        well.resize(120, 90);
        well.delegate = &owner;
        well.nameLabel = &name;
        well.sizeLabel = &size;
        well.pathLabel = &path;
        // The callbacks read the fixture's members at each call, so a test can change the assets
        // or the embedding after SetUp.
        well.host().assetPaths = [this] { return assets; };
        well.host().workingCopy = [](const QString &p) { return p; };
        // Maps a working copy to a made-up source by its last path part:
        // ".../tempAssetStorage/e.png" becomes "/source/e.png". Other paths are their own
        // original.
        well.host().originalPath = [](const QString &p) {
            return p.contains(QLatin1String("/tempAssetStorage/")) ? QStringLiteral("/source/") + p.section(QLatin1Char('/'), -1) : p;
        };
        well.host().embedsAssets = [this] { return embeds; };
        well.host().addAsset = [this](const QString &p) { added << p; assets << p; };
    }
    // Whether the well takes a drag of `url` at entry, and then drops it.
    bool drop(const QUrl &url)
    {
        QMimeData data;
        data.setUrls({url});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &event);
        // Accepted does not mean used: a picture over the limit is accepted too, yet reports no
        // change.
        return event.isAccepted();
    }
    // Appends zero bytes to a real 6 x 4 picture until the file has the wanted size. The picture
    // stays readable, so just the file size differs; bytes must be at least the size of the
    // written image.
    QString padded(const char *name, qint64 bytes)
    {
        const QString file = writeImage(dir.filePath(QLatin1String(name)), QSize(6, 4));
        QFile f(file);
        f.open(QIODevice::Append);
        f.write(QByteArray(int(bytes - f.size()), '\0'));
        return file;
    }
};

} // namespace

TEST_F(CssWell, VideosOnlyWhenAllowedAndTheLimitFollowsEmbedding)
{
    const QString video = writeBytes(dir.filePath(QStringLiteral("clip.mp4")), QByteArray(5'000'000, 'v'));
    EXPECT_FALSE(drop(QUrl::fromLocalFile(video)));
    well.supportVideo = true;
    EXPECT_TRUE(drop(QUrl::fromLocalFile(video)));
    EXPECT_EQ(owner.changes.last(), video);
    // The video is reported like a picture, but no pixel size is shown for it.
    EXPECT_EQ(size.text(), QStringLiteral("Size: unknown"));

    const QString png = padded("photo.png", 1'500'000);
    // The same 1,500,000 byte file is over the limit while embedding is on and passes once it is
    // off.
    embeds = true;
    owner.changes.clear();
    EXPECT_TRUE(drop(QUrl::fromLocalFile(png)));
    EXPECT_TRUE(owner.changes.isEmpty());
    EXPECT_FALSE(well.alertView()->isHidden());
    // Still just the video from before, so the refused picture never reached addAsset.
    EXPECT_EQ(added, QStringList{video});
    embeds = false;
    EXPECT_TRUE(drop(QUrl::fromLocalFile(png)));
    EXPECT_EQ(owner.changes, QStringList{png});
    EXPECT_EQ(size.text(), QStringLiteral("Size: 6 x 4"));
    EXPECT_EQ(name.text(), QStringLiteral("photo.png"));

    // A bomb is refused before it is decoded; nothing is added.
    const QString bomb = writeBytes(dir.filePath(QStringLiteral("bomb.png")), decompressionBomb());
    EXPECT_TRUE(drop(QUrl::fromLocalFile(bomb)));
    // The one change is the photo's, dropped just before.
    EXPECT_EQ(owner.changes.size(), 1);
    EXPECT_FALSE(added.contains(bomb));
}

TEST_F(CssWell, ReusesAssetsClearsAndObeysBeingDisabled)
{
    // The working copy of an embedded asset is kept as it is.
    const QString copy = writeImage(dir.filePath(QStringLiteral("tempAssetStorage/e.png")));
    EXPECT_TRUE(drop(QUrl::fromLocalFile(copy)));
    EXPECT_EQ(owner.changes.last(), copy);
    const QString known = writeImage(dir.filePath(QStringLiteral("k.png")));
    assets << known;
    EXPECT_TRUE(drop(QUrl::fromLocalFile(known)));
    EXPECT_EQ(owner.changes.last(), known);
    // Covers both drops above: neither the working copy nor the known path was added again.
    EXPECT_TRUE(added.isEmpty());

    well.clearBtn()->click();
    // Clearing goes through the same callback as a drop, with an empty path.
    EXPECT_EQ(owner.changes.last(), QString());
    EXPECT_EQ(name.text(), QStringLiteral("No Asset"));

    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_EQ(owner.requests, 1);
    well.setEnabled(false);
    EXPECT_FALSE(well.clearBtn()->isEnabled());
    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_EQ(owner.requests, 1);
    // This file was accepted above, so the refusal comes from the well being disabled.
    EXPECT_FALSE(drop(QUrl::fromLocalFile(known)));
    EXPECT_FALSE(drop(QUrl(QStringLiteral("ftp://example.com/a.png"))));
}

TEST_F(CssWell, AWebImageBecomesAnAssetByItsAddress)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(3, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    LoopbackServer server(png);
    const QString address = server.url(QStringLiteral("pic.png"));
    // The spy has to exist before the drop, or an early signal would be missed.
    QSignalSpy loaded(&well, &cssImageView::webImageLoaded);
    EXPECT_TRUE(drop(QUrl(address)));
    ASSERT_TRUE(spinUntil([&] { return !loaded.isEmpty(); }));
    // The asset is recorded under the web address itself, not under a local file path.
    EXPECT_EQ(added, QStringList{address});
    EXPECT_EQ(owner.changes, QStringList{address});
}
