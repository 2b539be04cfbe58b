// Downloads of outside data are bounded, and archives are checked before
// anything is unpacked.
#include "assets/assetdownload.h"
#include "assets/legacyresources.h"
#include "assettestsupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Makes both kinds of request look synchronous: the callback stores the result and the event loop
// runs until it is there. If nothing arrives, the default result is returned, which the tests read
// as a download without data.
DownloadResult fetch(bool head, const QUrl &url, const DownloadLimits &limits)
{
    QObject context;
    std::optional<DownloadResult> result;
    auto done = [&](DownloadResult r) { result = r; };
    if (head)
        requestAssetSize(url, limits, &context, done);
    else
        downloadAssetData(url, limits, &context, done);
    spinUntil([&] { return result.has_value(); });
    return result.value_or(DownloadResult{});
}

} // namespace

TEST(AssetDownloads, SizeCapAddressesAndHeadRequests)
{
    LoopbackServer server(QByteArray(5000, 'x'));
    DownloadLimits limits;
    EXPECT_EQ(fetch(false, QUrl(server.url()), limits).data.value_or(QByteArray()).size(), 5000);
    EXPECT_EQ(fetch(true, QUrl(server.url()), limits).contentLength, 5000);
    limits.maxBytes = 1000;
    // A body of 5000 bytes against a cap of 1000 is refused as a whole, with an error text, and
    // not cut down to the first 1000 bytes.
    const DownloadResult capped = fetch(false, QUrl(server.url()), limits);
    EXPECT_FALSE(capped.data.has_value());
    EXPECT_FALSE(capped.error.isEmpty());
    limits.httpsOnly = true;
    EXPECT_FALSE(fetch(false, QUrl(server.url()), limits).data.has_value());
    // Fresh limits are used, so the file address is not refused because of the small cap or the
    // https switch set above.
    EXPECT_FALSE(fetch(false, QUrl(QStringLiteral("file:///etc/passwd")), DownloadLimits{}).data.has_value());
}

TEST(LegacyResources, ArchivesWithEntriesOutsideTheirFolderAreRefused)
{
    const QStringList fine = {QStringLiteral("legacy-resources/"), QStringLiteral("legacy-resources/img/a.png")};
    // The first list holds entry names and the second holds detailed listing lines. Both are
    // needed: the names show where an entry would land, and only the listing shows what kind of
    // entry it is.
    EXPECT_TRUE(legacyArchiveEntriesSafe(fine, {QStringLiteral("-rw-r--r--  3.0 unx 1 b- stor a.png")}));
    EXPECT_FALSE(legacyArchiveEntriesSafe({QStringLiteral("../evil.png")}, {}));
    EXPECT_FALSE(legacyArchiveEntriesSafe({QStringLiteral("/etc/evil")}, {}));
    // This name starts in the right folder, but its two upward steps end one level above the place
    // of unpacking, so a check of the beginning alone would miss it.
    EXPECT_FALSE(legacyArchiveEntriesSafe({QStringLiteral("legacy-resources/../../x")}, {}));
    // The names are the accepted ones from above. The leading "l" marks a symbolic link, and that
    // alone is enough to refuse the archive.
    EXPECT_FALSE(legacyArchiveEntriesSafe(fine, {QStringLiteral("lrwxrwxrwx  3.0 unx 9 b- stor link")}));
    // Nothing set up: the feature says so.
    TestEnvironment env;
    EXPECT_TRUE(legacyResourcesAddress().isEmpty());
}
