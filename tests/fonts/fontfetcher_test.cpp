// The one fetcher of outside font data, against a loopback HTTPS server.
#include "fontfetchtestsupport.h"

#include "fonts/hostedfonts.h"
#include "fonts/typekit.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Checks FontFetcher, and the kit reader and sheet builder that sit on it, against a loopback
// HTTPS server. SetUp points the fetcher's services at that server and gives it an empty cache
// folder. A test sets a route, fetches through fetchNow, which turns the callback into a returned
// result, and then looks at the result, the cache file or the server's hit count. The cache folder
// is per test, so a copy kept by one test cannot answer another.
class FontFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        fetcher = std::make_unique<FontFetcher>(loopbackServices(server), cache.path());
    }
    LoopbackHttps server;
    QTemporaryDir cache;
    std::unique_ptr<FontFetcher> fetcher;
};

} // namespace

TEST_F(FontFetch, FetchesFromConfiguredHostsAndKeepsACopy)
{
    // The route is named by path alone, and the fetch below reaches it with a query added. The
    // cached copy, in contrast, is looked up by the full address.
    server.route("/css2", LoopbackHttps::Response{200, "@font-face{}", "text/css"});
    const auto result = fetchNow(*fetcher, server.origin() + "/css2?family=Lato");
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_EQ(result.body, "@font-face{}");
    EXPECT_TRUE(QFile::exists(fetcher->cachePathFor(QUrl(server.origin() + "/css2?family=Lato"))));
}

TEST_F(FontFetch, RefusesAddressesOutsideTheServicesBeforeAnyRequest)
{
    // This address has the server's own host and port, so the scheme alone is the reason for
    // refusing it.
    const QString http = QStringLiteral("http://127.0.0.1:%1/css2").arg(server.port());
    // The entries break different rules: a plain http scheme, a host that is not among the
    // services, a user name before the host, and a scheme that names a local file.
    const QStringList refused = {http, "https://fonts.evil.example/css2", "https://user@127.0.0.1:" +
                                                                              QString::number(server.port()) + "/x",
                                 "file:///etc/passwd"};
    for (const QString &url : refused) {
        const auto result = fetchNow(*fetcher, url);
        EXPECT_FALSE(result.ok) << qPrintable(url);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(server.hits("/css2"), 0);
}

TEST_F(FontFetch, FollowsOnlySameHostHttpsRedirects)
{
    // The target is a bare path, so it has to be resolved against the address that sent the
    // redirect; host and scheme then stay the same.
    server.route("/moved", LoopbackHttps::Response{302, "", "text/plain", {{"Location", "/css2"}}});
    // Still https, but on another host, which is enough to make the whole fetch fail.
    server.route("/away", LoopbackHttps::Response{302, "", "text/plain", {{"Location", "https://fonts.evil.example/x"}}});
    server.route("/css2", LoopbackHttps::Response{200, "sheet", "text/css"});
    EXPECT_EQ(fetchNow(*fetcher, server.origin() + "/moved").body, "sheet");
    const auto away = fetchNow(*fetcher, server.origin() + "/away");
    EXPECT_FALSE(away.ok);
}

TEST_F(FontFetch, CapsSizesAndTreatsErrorStatusesAsFailures)
{
    // One byte over the limit is the smallest body that has to be refused.
    server.route("/big.css", LoopbackHttps::Response{200, QByteArray(FontFetcher::kTextLimit + 1, 'a'), "text/css"});
    server.route("/gone", LoopbackHttps::Response{404, "no", "text/plain"});
    EXPECT_FALSE(fetchNow(*fetcher, server.origin() + "/big.css").ok);
    // A refused body must not reach the cache either, or a later fetch could be answered from it
    // when the server is away.
    EXPECT_FALSE(QFile::exists(fetcher->cachePathFor(QUrl(server.origin() + "/big.css"))));
    const auto gone = fetchNow(*fetcher, server.origin() + "/gone");
    EXPECT_FALSE(gone.ok);
    // The status is kept in a failed result, so a caller can tell a 404 from a server that gave no
    // answer.
    EXPECT_EQ(gone.status, 404);
}

TEST_F(FontFetch, AnswersFromTheCacheWhenTheServiceCannotBeReached)
{
    server.route("/css2", LoopbackHttps::Response{200, "cached sheet", "text/css"});
    const QString url = server.origin() + "/css2?family=Inter";
    // This fetch puts the copy into the cache; without it the offline fetcher would have nothing
    // to answer with.
    ASSERT_TRUE(fetchNow(*fetcher, url).ok);
    // Same address, but nothing listens any more.
    FontServices services = fetcher->services();
    // A second fetcher with the same services and folder has only the disk to go by, so its answer
    // cannot come from the first one's memory.
    FontFetcher offline(services, cache.path());
    // Three seconds stays well below the 20 seconds that fetchNow waits, so a connection that
    // hangs still ends in time to be seen.
    offline.setTimeoutMs(3000);
    server.close();
    const auto result = fetchNow(offline, url);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_TRUE(result.fromCache);
    EXPECT_EQ(result.body, "cached sheet");
}

TEST_F(FontFetch, TypekitKitsListTheirFacesAndReportErrors)
{
    server.route("/abc123.css", LoopbackHttps::Response{200,
                                                        "@font-face{font-family:\"museo\";font-weight:700;}"
                                                        "@font-face{font-family:'museo';font-weight:300;}",
                                                        "text/css"});
    server.route("/empty1.css", LoopbackHttps::Response{200, "", "text/css"});
    server.route("/missing.css", LoopbackHttps::Response{404, "@font-face{font-family:x;}", "text/css"});

    // Turns the callback into a return value: a pair of faces and error, of which either may be
    // unset. If no answer came in time, value() throws and the test fails there.
    auto run = [&](const QString &kit) {
        std::optional<std::pair<std::optional<QList<QVariantMap>>, std::optional<TypekitError>>> answer;
        getUsedTypekitFontDetails(kit, *fetcher,
                                  [&](const auto &faces, const auto &error) { answer = std::make_pair(faces, error); });
        spinUntil([&] { return answer.has_value(); });
        return answer.value();
    };
    const auto ok = run("abc123");
    ASSERT_TRUE(ok.first.has_value());
    ASSERT_EQ(ok.first->size(), 2);
    // The sheet lists 700 before 300, so finding 300 first shows that the faces are sorted by
    // weight.
    EXPECT_EQ(ok.first->at(0).value("weight").toInt(), 300);

    // The codes keep the cases apart: 1001 for an empty kit id, 1002 for a sheet that loads but
    // holds no faces, and 1003 for an id with characters that do not belong in one.
    EXPECT_EQ(run("").second->code, 1001);
    EXPECT_EQ(run("empty1").second->code, 1002);
    EXPECT_FALSE(run("missing").first.has_value()); // a 404 page is not an empty kit
    const auto quoted = run("abc');alert(1);//");
    EXPECT_EQ(quoted.second->code, 1003);
    EXPECT_EQ(server.hits("/abc123.css"), 1);
}

TEST_F(FontFetch, HostedSheetsGoneBeforeTheAnswerTellNobody)
{
    server.route("/css2", LoopbackHttps::Response{200, "@font-face{font-family:x;src:url(/f.woff2)}", "text/css"});
    // Declared before sheets because the callback writes to it by reference.
    bool told = false;
    auto sheets = std::make_unique<HostedFontSheets>(*fetcher);
    sheets->build({QStringLiteral("Lato")}, QString(), [&](const HostedFontSheets::Result &) { told = true; });
    // Destroyed before the event loop has had a turn, so the answer is certain to arrive after the
    // object is gone.
    sheets.reset();
    ASSERT_TRUE(spinUntil([&] { return server.hits("/css2") == 1; }));
    // Later answers of the same fetcher come after the first one's.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fetchNow(*fetcher, server.origin() + QStringLiteral("/css2?family=Other%1").arg(i)).ok);
    EXPECT_FALSE(told);
}
