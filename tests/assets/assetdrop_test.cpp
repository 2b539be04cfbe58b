// The asset drop area's rules.
#include "assettestsupport.h"

#include "assets/wells/assetdroprules.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Stands in for the asset area and notes what a drop does to it. The callbacks hold a pointer to
// this object, so it must outlive the host and stay where it is. In return, assets and answers
// changed after host() was called are still seen.
struct DropRecorder
{
    QStringList assets, records, groups, posts;
    QList<bool> answers;
    QStringList questions;
    AssetDropHost host()
    {
        AssetDropHost h;
        h.well.assetPaths = [this] { return assets; };
        h.well.post = [this](const QString &name, const QVariant &) { posts << name; };
        h.well.question = [this](const QString &message, const QString &title, const QString &, const QString &) {
            // The title and the first 30 characters of the message are kept, enough to tell which
            // question was asked without tying the test to the full text.
            questions << title + QLatin1Char(':') + message.left(30);
            // Replies are used up from the front, and a question without a prepared reply counts
            // as refused.
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        h.addRecord = [this](const QString &p) { records << p; };
        h.addFolderAsGroup = [this](const QString &p) { groups << p; };
        return h;
    }
};

} // namespace

TEST(AssetDrop, EntryAcceptsFoldersKindsAndSizes)
{
    QTemporaryDir dir;
    // Only builds the address. Files such as clip.mov, doc.pdf and a.txt are never written, so
    // their results follow from the name alone.
    auto f = [&](const char *name) { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); };
    // A picture of exactly the limit is accepted and one byte more is refused, so the limit itself
    // is still allowed.
    paddedImage(dir.filePath(QStringLiteral("limit.png")), kImageWellByteLimit);
    paddedImage(dir.filePath(QStringLiteral("over.png")), kImageWellByteLimit + 1);
    paddedImage(dir.filePath(QStringLiteral("huge.gif")), 4'000'000);
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));
    const struct
    {
        QUrl url;
        bool accepted, large;
    } cases[] = {
        {f("limit.png"), true, false}, {f("over.png"), false, true},  {f("huge.gif"), true, false},
        {f("folder"), true, false},    {f("clip.mov"), false, false}, {f("clip.avi"), false, false},
        {f("doc.pdf"), true, false},   {f("a.txt"), false, false},
        {QUrl(QStringLiteral("https://example.com/x.png")), true, false},
    };
    for (const auto &c : cases) {
        // Each address is checked alone, so one refused file cannot affect the result of another.
        // The large picture is reported separately because a refusal for size needs a different
        // message from a refusal for kind.
        const AssetDropCheck check = checkAssetDrop({c.url});
        EXPECT_EQ(check.accepted, c.accepted) << c.url.toString().toStdString();
        EXPECT_EQ(!check.largeImage.isEmpty(), c.large) << c.url.toString().toStdString();
    }
}

TEST(AssetDrop, DropsAddFilesAddressesAndGroupsAndAskAboutNames)
{
    QTemporaryDir dir;
    DropRecorder r;
    r.assets = {dir.filePath(QStringLiteral("old/banana.png")), dir.filePath(QStringLiteral("old/photo.png")),
                QStringLiteral("https://example.com/site.png")};
    const QString apple = writeImage(dir.filePath(QStringLiteral("a.png")));
    // The name differs from old/photo.png only in case and still counts as a clash.
    const QString clash = writeImage(dir.filePath(QStringLiteral("new/Photo.PNG")));
    // The asset with this name is a web address, so the local file is added without a question.
    const QString site = writeImage(dir.filePath(QStringLiteral("new/site.png")));
    const QString text = writeBytes(dir.filePath(QStringLiteral("notes.txt")), "x");
    writeImage(dir.filePath(QStringLiteral("folder/one.png")));
    const AssetDropHost host = r.host();

    // "a.png" is free beside "banana.png"; a clash with a local asset asks and adds nothing.
    r.answers = {true};
    const QStringList added = dropAssets(host, {QUrl::fromLocalFile(apple), QUrl::fromLocalFile(clash),
                                                QUrl::fromLocalFile(site), QUrl::fromLocalFile(text),
                                                QUrl(QStringLiteral("https://example.com/photo.png")),
                                                QUrl(QStringLiteral("https://example.com/pic.jpg?v=2")),
                                                QUrl(QStringLiteral("https://example.com/about.html"))});
    // A web address is taken for the kinds a file is taken for; a page is not.
    EXPECT_EQ(added, (QStringList{apple, site, QStringLiteral("https://example.com/photo.png"),
                                  QStringLiteral("https://example.com/pic.jpg?v=2")}));
    // The returned list and the records made agree in content and order, so a caller can rely on
    // the return value to know what was added.
    EXPECT_EQ(r.records, added);
    ASSERT_EQ(r.questions.size(), 1);
    EXPECT_TRUE(r.questions[0].startsWith(QStringLiteral("Duplicate Asset:")));
    // The two notifications are posted once for the whole drop, not once for each of the four
    // assets.
    EXPECT_EQ(r.posts, (QStringList{QStringLiteral("updateMissingAssetPath"), QStringLiteral("draggedInAssets")}));

    // A folder: a group on "Create Group", nothing on "Cancel".
    r.posts.clear();
    // The first reply cancels and the second one creates the group, one for each of the two drops
    // below.
    r.answers = {false, true};
    // A folder never shows up in the returned list; when accepted, it goes through
    // addFolderAsGroup instead of addRecord.
    EXPECT_TRUE(dropAssets(host, {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder")))}).isEmpty());
    EXPECT_TRUE(r.groups.isEmpty());
    EXPECT_TRUE(r.posts.isEmpty());
    dropAssets(host, {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder")))});
    EXPECT_EQ(r.groups, QStringList{dir.filePath(QStringLiteral("folder"))});
}
