// The image well widgets: clicks, drops and their icons.
#include "assets/ui/dropimageview.h"
#include "assets/ui/imagewell.h"
#include "platform/workspace.h"
#include "support/scriptedprompter.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Stands in for the program around a well: the host's hooks write into these lists, which the
// tests then compare. The hooks capture the fixture, which outlives the wells because those are
// locals of the test bodies.
struct WellFixture : ::testing::Test
{
    // One entry for each post, in the form name=payload.
    QStringList posts;
    QStringList added;
    ScriptedPrompter prompter;
    void prepare(imageWellBase &well)
    {
        well.setPrompter(&prompter);
        // The payload is either a map with a type or a plain string. The part that does not fit
        // converts to an empty string, so joining both gives the one that is there: a map with
        // type logo is recorded as updateLogoImage=logo, a dropped path as the name followed by
        // that path.
        well.host().post = [this](const QString &name, const QVariant &o) { posts << name + QLatin1Char('=') + o.toMap().value(QStringLiteral("type")).toString() + o.toString(); };
        well.host().assetPaths = [] { return QStringList(); };
        well.host().addAsset = [this](const QString &p) { added << p; };
        // Handing the path back unchanged lets the tests compare with the very file they dropped.
        well.host().workingCopy = [](const QString &p) { return p; };
        // The size matters to the pointer positions used below: (60, 60) is the middle, and x =
        // 300 lies outside.
        well.resize(120, 120);
    }
    // Drags `urls` from outside the program over the well and drops them
    // (or leaves the well when `drop` is false); whether the drag was taken.
    static bool drag(QWidget &well, const QList<QUrl> &urls, bool drop = true)
    {
        // The events hold just a pointer to this data, so it has to live until the last of them
        // has been sent.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(60, 60), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &enter);
        // An event that is accepted but carries IgnoreAction still counts as refused.
        const bool taken = enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction;
        // A refused or abandoned drag ends with a leave and never with a drop, as it does in a
        // real drag. The well needs that leave to explain an oversized file.
        if (!taken || !drop) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&well, &leave);
            return taken;
        }
        QDropEvent dropEvent(QPointF(60, 60), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&well, &dropEvent);
        return dropEvent.isAccepted();
    }
};

} // namespace

TEST_F(WellFixture, AppWellClickDropIconsAndClearButton)
{
    QTemporaryDir dir;
    appImageWell well;
    prepare(well);
    well.notifactionToCall = QStringLiteral("updateLogoImage");
    well.wellType = QStringLiteral("logo");
    well.clearBtnID = QStringLiteral("logo");
    // The fields are filled in first because this call settles whether there is a clear button, as
    // the bare well at the end of the test shows.
    well.awakeFromNib();
    ASSERT_TRUE(well.clearBtn());
    // The well is never shown, so isVisible would be false for its children in any case; isHidden
    // tells whether the icon itself was hidden.
    EXPECT_FALSE(well.plusIcon()->isHidden());

    // A release outside the well posts nothing; inside, the owner is asked.
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_TRUE(posts.isEmpty());
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(posts, QStringList{QStringLiteral("updateLogoImage=logo")});
    EXPECT_EQ(well.toolTip(), QStringLiteral("Drag image here."));

    // A dropped file becomes an asset and goes to the owner's drop notification.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("brand.png"));
    picture.save(file);
    posts.clear();
    EXPECT_TRUE(drag(well, {QUrl::fromLocalFile(file)}));
    EXPECT_EQ(added, QStringList{file});
    // A drop is posted under the click's name with ViaDrop added, and it carries the path where
    // the click carried the well type.
    EXPECT_TRUE(posts.contains(QStringLiteral("updateLogoImageViaDrop=") + file));
    // Two files at once are refused; an oversized one explains itself when the drag leaves.
    EXPECT_FALSE(drag(well, {QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)}));
    QFile big(dir.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(3'000'101, 'x'));
    // Closing writes out what is still buffered, so the file has its full size before the drag
    // looks at it.
    big.close();
    EXPECT_FALSE(drag(well, {QUrl::fromLocalFile(big.fileName())}, false));
    // One prompt in total: the drag of two files also ended in a leave but showed none.
    ASSERT_EQ(prompter.shown.size(), 1);

    // Showing a hosted image: cloud badge and clear button; the default logo hides the button.
    well.currentImagePath = QStringLiteral("https://example.com/logo.png");
    // The path is a plain field, so it has to be set before setImage, which brings the icons up to
    // date.
    well.setImage(picture);
    EXPECT_FALSE(well.cloudIcon()->isHidden());
    EXPECT_FALSE(well.clearBtn()->isHidden());
    EXPECT_TRUE(well.plusIcon()->isHidden());
    QStringList cleared;
    QObject::connect(&well, &appImageWell::clearRequested, [&](const QString &name) { cleared << name; });
    // Set long after awakeFromNib and still reported by the signal, so the name is read when the
    // button is clicked.
    well.clearFunctionName = QStringLiteral("clearLogo");
    well.clearBtn()->click();
    EXPECT_EQ(cleared, QStringList{QStringLiteral("clearLogo")});
    well.currentImagePath = well.host().resourceRoot + QStringLiteral("/img/logo.png");
    well.setImage(picture);
    EXPECT_TRUE(well.clearBtn()->isHidden());
    // A null image brings the plus back although the path still names the default logo: the plus
    // follows the image, not the path.
    well.setImage(QImage());
    EXPECT_FALSE(well.plusIcon()->isHidden());

    appImageWell bare;
    // This particular name is a marker that asks for no clear button at all, so clearBtn() has to
    // be checked for null.
    bare.clearFunctionName = QStringLiteral("no-close-btn");
    bare.awakeFromNib();
    EXPECT_EQ(bare.clearBtn(), nullptr);
}

TEST_F(WellFixture, ComponentWellPostsItsSlotAndHandsImagesToTheCanvas)
{
    QTemporaryDir dir;
    sidebarImgFeskWell well;
    prepare(well);
    QStringList canvas;
    // Both arguments are joined into one entry, so the check below holds just when together they
    // make up the path and nothing more.
    well.host().setImageInDoc = [&](const QString &t, const QString &ts) { canvas << t + ts; };
    well.notifactionToCall = QStringLiteral("feskImageWell");
    // For this kind of well the posted value is the target slot, where the app well posts its
    // type.
    well.targetRes = QStringLiteral("2");
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(posts, QStringList{QStringLiteral("feskImageWell=2")});
    QImage picture(4, 4, QImage::Format_RGB32);
    const QString file = dir.filePath(QStringLiteral("card.jpg"));
    picture.save(file);
    EXPECT_TRUE(drag(well, {QUrl::fromLocalFile(file)}));
    EXPECT_EQ(canvas, QStringList{file});
}

namespace {

// Answers with the set list and ignores the request, so a type filter in it has no effect here.
// That is how the test can hand over a GIF.
struct ScriptedChooser : FilePanels
{
    QStringList answer;
    QStringList choose(const FilePanelRequest &) override { return answer; }
};

// Sizes and URLs grow in step, one pair for each image delivered. An empty optional marks an image
// that came without a file.
struct ImageSink : appDropImageViewDelegate
{
    QList<std::optional<QUrl>> urls;
    QList<QSize> sizes;
    void didSelectImage(appDropImageView *, const QImage &image, const std::optional<QUrl> &url) override
    {
        sizes << image.size();
        urls << url;
    }
};

} // namespace

TEST(DropImageView, FilesDataAndTheChooserTakePngAndJpegOnly)
{
    QTemporaryDir dir;
    appDropImageView view;
    view.resize(80, 60);
    ImageSink sink;
    view.delegate = &sink;
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString png = dir.filePath(QStringLiteral("thumb.png"));
    picture.save(png);
    const QString gif = dir.filePath(QStringLiteral("anim.gif"));
    // The copy holds PNG bytes under a .gif name, so its refusal below rests on the name and not
    // on the content.
    QFile(png).copy(gif);

    // Picture data without a file: shown, the delegate gets no URL.
    QMimeData data;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save is called, or no bytes would reach the
    // array.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    data.setData(QStringLiteral("image/png"), bytes);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &drop);
    ASSERT_EQ(sink.urls.size(), 1);
    EXPECT_FALSE(sink.urls.first());
    EXPECT_EQ(sink.sizes.first(), QSize(5, 3));
    EXPECT_TRUE(view.updated);

    // The chooser: a GIF changes nothing, a PNG is used with its URL.
    auto chooser = std::make_shared<ScriptedChooser>();
    FilePanels::install(chooser);
    chooser->answer = {gif};
    QTest::mouseClick(&view, Qt::LeftButton);
    // Still the one delivery from the drop above: the refused file does not reach the delegate.
    EXPECT_EQ(sink.urls.size(), 1);
    chooser->answer = {png};
    QTest::mouseClick(&view, Qt::LeftButton);
    ASSERT_EQ(sink.urls.size(), 2);
    EXPECT_EQ(sink.urls.last(), QUrl::fromLocalFile(png));
    // The chooser would still answer with the PNG, so an unchanged count shows that a disabled
    // view ignores the click.
    view.setEnabled(false);
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(sink.urls.size(), 2);
    FilePanels::install(nullptr);
}
