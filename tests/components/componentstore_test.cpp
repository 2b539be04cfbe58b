// The component store: the search address, reading its answers, the
// installer's package checks and placing a component, and the whole road
// against a loopback store.
#include "componentstoreserver.h"

#include "components/componentstore.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/installedfesks.h"
#include "components/packages/extensioninstaller.h"
#include "platform/supportpaths.h"
#include "model/archive/keyedarchive.h"
#include "platform/preferences.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"
#include "support/uitesthelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Follows a component from the store's search answer to an installed folder, first in separate
// pieces and then as one run. The early tests feed the answer parser, the address checks and the
// unpacker with fixed input, one table row for each way of being wrong. The last test serves a
// product and its package from a local store and goes through InstalledComponentHooks, whose
// results arrive by callback and are waited for. The helper here makes the smallest component
// record, a keyed archive that the packages carry as data.fesk. The last test also changes a
// preference and an index shared by the whole process, so it saves both first and restores them at
// the end.
QByteArray componentDataBytes(const QString &feskID)
{
    const QVariantMap data{{QStringLiteral("feskID"), feskID},
                           {QStringLiteral("title"), QStringLiteral("Grid Gallery")},
                           {QStringLiteral("version"), QStringLiteral("1.2")},
                           {QStringLiteral("UIArray"), QVariantList{}}};
    return archive::encodeKeyedArchive(archive::Value::fromVariant(data));
}

} // namespace

TEST(ComponentStoreAnswer, TheProductWithTheComponentsIDIsTheAnswer)
{
    // The title carries a numeric character reference and a tag on purpose: the parser has to
    // return plain text, with &#8211; turned into an en dash and the bold tags dropped.
    const QByteArray known = componentStoreProduct("grid-gallery", "Grid &#8211; <b>Gallery</b>",
                                                   "https://cdn.invalid/grid.zex");
    struct Case
    {
        const char *what;
        QByteArray body;
        QString id;
        bool found;
    };
    // The ID must match whole: "grid" is refused although "grid-gallery" begins with it. In the
    // oversized row the padding is only spaces, which JSON allows before a value, so the size
    // limit alone can refuse it. The last row holds the ID as a plain string and is still found,
    // even though its purchase address is just "x".
    const Case cases[] = {
        {"known", known, "grid-gallery", true},
        {"another id", known, "grid", false},
        {"not a list", R"({"unique_id":"grid-gallery"})", "grid-gallery", false},
        {"broken JSON", known.left(known.size() / 2), "grid-gallery", false},
        {"empty list", "[]", "grid-gallery", false},
        {"oversized", QByteArray(componentstore::kMaxAnswerBytes + 1, ' ') + known, "grid-gallery", false},
        {"id as text", R"([{"post-meta-fields":{"unique_id":"grid-gallery","purchase_url":"x"}}])", "grid-gallery",
         true},
    };
    for (const Case &c : cases) {
        const QVariantMap answer = componentstore::parseMissingFeskAnswer(c.body, c.id);
        EXPECT_EQ(answer.value("response").toBool(), c.found) << c.what;
    }
    // The rows above look only at the found flag; this second parse checks the fields taken from
    // the matching product.
    const QVariantMap answer = componentstore::parseMissingFeskAnswer(known, "grid-gallery");
    EXPECT_EQ(answer.value("title").toString(), QStringLiteral("Grid \u2013 Gallery"));
    EXPECT_EQ(answer.value("purchaseURL").toString(), QStringLiteral("https://cdn.invalid/grid.zex"));
    EXPECT_EQ(answer.value("storeURL").toString(), QStringLiteral("https://store.invalid/p/grid-gallery"));
}

TEST(ComponentStoreAnswer, OnlyHttpsAddressesAreFetchedAndTheIDStaysOneValue)
{
    EXPECT_FALSE(componentstore::searchAddress("http://127.0.0.1:9", "a").isValid());
    EXPECT_FALSE(componentstore::searchAddress("ftp://store.invalid", "a").isValid());
    EXPECT_FALSE(componentstore::searchAddress("https://user@store.invalid", "a").isValid());
    // Each special character would change the address if it went in unescaped: & starts another
    // parameter, # starts the fragment, + can be read as a space, and %41 decodes to A.
    const QString hostile = QStringLiteral("a&categories=1#x+y%41 z");
    const QUrl url = componentstore::searchAddress("https://store.invalid/base/", hostile);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.host(), QStringLiteral("store.invalid"));
    // The base address ends in a slash, and the joined path must not double it.
    EXPECT_EQ(url.path(), QStringLiteral("/base/wp-json/wp/v2/product"));
    const QUrlQuery query(url);
    // Asks for all values of the key, so a categories=1 that slipped out of the search text would
    // show up as a second entry beside the 4.
    EXPECT_EQ(query.allQueryItemValues("categories"), QStringList{"4"});
    // The value is read still encoded and decoded exactly once. The text's own %41 has to travel
    // as %2541 to come back as %41; left unescaped, it would come back as A.
    EXPECT_EQ(QUrl::fromPercentEncoding(query.queryItemValue("search", QUrl::FullyEncoded).toLatin1()), hostile);

    struct Case
    {
        const char *address;
        bool installable;
    };
    // The ending is judged on the path, not on the whole address: grid.zex?x=1 passes and
    // grid.zex.php does not. Plain http is refused even for a loopback address, and so is an
    // address carrying a user name and password.
    const Case cases[] = {
        {"https://cdn.invalid/grid.zex", true},
        {"https://cdn.invalid/grid.zex?x=1", true},
        {"https://cdn.invalid/grid.zip", false},
        {"https://cdn.invalid/grid.zex.php", false},
        {"http://cdn.invalid/grid.zex", false},
        {"http://127.0.0.1:8080/grid.zex", false},
        {"https://me:pw@cdn.invalid/grid.zex", false},
        {"file:///tmp/grid.zex", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(componentstore::isInstallablePackage(QUrl(c.address)), c.installable) << c.address;
}

// Every bad package also holds a valid data.fesk, so a refusal comes from the one bad entry and
// not from a missing component record.
TEST(ComponentInstaller, HostilePackagesUnpackNothing)
{
    QTemporaryDir dir;
    const QByteArray data = componentDataBytes("grid");
    const struct
    {
        const char *what;
        QList<std::pair<QString, QByteArray>> entries;
        // Names the entries to be stored as links. A zip keeps a link's target as the entry's
        // content, which is why that row's bytes are a path.
        QStringList links;
    } cases[] = {
        {"escaping entry", {{"data.fesk", data}, {"../evil.js", "x"}}, {}},
        {"absolute entry", {{"data.fesk", data}, {"/tmp/evil.js", "x"}}, {}},
        {"link entry", {{"data.fesk", data}, {"index.html", "/etc/passwd"}}, {"index.html"}},
        {"empty path part", {{"data.fesk", data}, {"a//x.js", "2"}}, {}},
    };
    for (const auto &c : cases) {
        const QString zex = dir.filePath("bad.zex");
        componentZipBytes(zex, c.entries, c.links);
        // A new target for each row, so nothing left by one package can affect the next.
        QTemporaryDir target;
        QString error;
        EXPECT_FALSE(unpackPackageFiles(zex, target.path(), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.js"))) << c.what;
    }
    // The counterpart to the refusals: an ordinary package with a top folder and a nested one must
    // unpack with its paths kept. Passing null for the error is allowed here.
    QTemporaryDir target;
    componentZipBytes(dir.filePath("good.zex"), {{"grid/data.fesk", data}, {"grid/js/app.js", "1"}});
    ASSERT_TRUE(unpackPackageFiles(dir.filePath("good.zex"), target.path(), nullptr));
    EXPECT_TRUE(QFileInfo(target.filePath("grid/js/app.js")).isFile());
}

TEST(ComponentStoreRoad, ASearchAndAnInstallAgainstTheStore)
{
    ComponentStoreServer store;
    // This program's tests share one process: the setting and the index go back as they were.
    const QString storeHost = Preferences().stringValue("storeSearchHost");
    Preferences().setText("storeSearchHost", store.origin());
    const QString root = getFeskRootPath();
    QDir().mkpath(root);
    // Holds the index as it was before the install. The file is scoped to the if statement, so it
    // is closed again before the installer works on the same path.
    QByteArray index;
    if (QFile file(root + "/installedFesks.plist"); file.open(QIODevice::ReadOnly))
        index = file.readAll();
    QTemporaryDir dir;
    // The ID inside the package, grid-gallery-7, differs from the searched one, grid-gallery. The
    // install is therefore looked up below by what the package says of itself, not by what was
    // searched for.
    const QByteArray package = componentZipBytes(dir.filePath("grid.zex"), {{"grid/data.fesk", componentDataBytes("grid-gallery-7")},
                                                                            {"grid/index.html", "<html></html>"}});
    store.reply("/wp-json/wp/v2/product",
                         {200, componentStoreProduct("grid-gallery", "Grid Gallery", store.origin() + "/grid.zex")});
    store.reply("/grid.zex", {200, package});

    ExtensionInstaller installer(supportFolderPath());
    installer.makeInstance();
    InstalledComponentHooks hooks;
    // Empty means no answer has come yet. A "not found" answer still carries its response key, so
    // the waits end for failures too.
    QVariantMap answer;
    hooks.searchStoreForMissingFesk("grid-gallery", [&](const QVariantMap &a) { answer = a; });
    ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }));
    EXPECT_TRUE(answer.value("response").toBool());
    EXPECT_EQ(QUrlQuery(store.requests.last()).queryItemValue("search"), QStringLiteral("grid-gallery"));

    // An unreachable or failing store answers "not found".
    store.reply("/wp-json/wp/v2/product", {500, "[]"});
    // Without clearing, the next wait would end at once on the first search's answer.
    answer.clear();
    hooks.searchStoreForMissingFesk("grid-gallery", [&](const QVariantMap &a) { answer = a; });
    ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }));
    EXPECT_FALSE(answer.value("response").toBool());

    // An optional keeps "not called back yet" apart from "called back with a failure", which a
    // plain bool could not do.
    std::optional<std::pair<bool, QString>> result;
    // The store was given no reply for this path, so the download cannot deliver a package. The
    // callback must still come, with false.
    hooks.installMissingFesk(QUrl(store.origin() + "/missing.zex"), [&](bool ok, const QString &why) { result = {ok, why}; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->first);

    result.reset();
    hooks.installMissingFesk(QUrl(store.origin() + "/grid.zex"), [&](bool ok, const QString &why) { result = {ok, why}; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
    ASSERT_TRUE(result->first) << result->second.toStdString();
    const QVariantMap record = installedFeskRecord(hooks.installedFeskRecords(), "grid-gallery-7");
    ASSERT_FALSE(record.isEmpty());
    // The recorded folder name is relative to the component root, and index.html, packed under
    // grid/, has to lie directly inside that folder.
    EXPECT_TRUE(QFileInfo(root + "/" + record.value("feskRootDirName").toString() + "/index.html").isFile());
    EXPECT_TRUE(hooks.readCustomFeskData("grid-gallery-7").has_value());
    // Nothing of the staging folder stays behind.
    EXPECT_TRUE(QDir(root).entryList({".installing-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    // The install went into the component root used by the whole process, so its folder is removed
    // and later tests do not find it.
    QDir(root + "/" + record.value("feskRootDirName").toString()).removeRecursively();
    // Opening for writing alone truncates the file, so the saved bytes replace the new index
    // completely, even when it has grown longer.
    QFile file(root + "/installedFesks.plist");
    if (file.open(QIODevice::WriteOnly))
        file.write(index);
    Preferences().setText("storeSearchHost", storeHost);
}
