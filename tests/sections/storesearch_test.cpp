// The store's product search: the address, the reply's records and stale
// replies.
#include "sections/storesearch.h"
#include "support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <memory>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds one product in the shape of a WordPress REST post: title and content sit under
// "rendered", and every meta field is a one-element array. The arguments are what the parser
// decides by. An empty icon still gives an array holding one empty string, so that case is about
// an empty value and not a missing key.
QJsonObject post(const QString &title, bool trusted, const QString &icon, const QString &unique = {})
{
    QJsonObject meta{{QStringLiteral("app_icon_image"), QJsonArray{icon}},
                     {QStringLiteral("purchase_url"), QJsonArray{QStringLiteral("https://s/x.zex")}},
                     {QStringLiteral("price"), QJsonArray{QString()}}};
    // Without a unique id the key is left out altogether, which is what the component case below
    // relies on.
    if (!unique.isEmpty())
        meta.insert(QStringLiteral("unique_id"), QJsonArray{unique});
    return {{QStringLiteral("title"), QJsonObject{{QStringLiteral("rendered"), title}}},
            {QStringLiteral("content"), QJsonObject{{QStringLiteral("rendered"), QStringLiteral("<p>A &amp; B</p>")}}},
            {QStringLiteral("link"), QStringLiteral("https://s/p")},
            {QStringLiteral("trusted-seller"), trusted},
            {QStringLiteral("post-meta-fields"), meta}};
}

} // namespace

TEST(StoreSearch, TheAddressIsHttpsAndTheQueryEncoded)
{
    // The base ends in a slash and the path must still come out with a single one. The search text
    // holds characters with a meaning of their own in an address: a bare & would start another
    // parameter and a bare # would cut the query off.
    const QUrl url = StoreSearch::searchAddress(QStringLiteral("https://store.test/"), 3, QStringLiteral("a&b #c+d é"));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.path(), QStringLiteral("/wp-json/wp/v2/product"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("categories")), QStringLiteral("3"));
    // FullyDecoded is needed to compare with the typed text, since the default decoding can leave
    // delimiters such as %26 in their encoded form.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("a&b #c+d é"));
    // A plain http base gives an invalid address; it is not quietly changed to https.
    EXPECT_FALSE(StoreSearch::searchAddress(QStringLiteral("http://store.test"), 3, QStringLiteral("x")).isValid());
    EXPECT_TRUE(QUrlQuery(StoreSearch::searchAddress(QStringLiteral("https://store.test"), 4, QStringLiteral("@store")))
                    .hasQueryItem(QStringLiteral("per_page")));
}

TEST(StoreSearch, OnlyTrustedProductsWithIconsAreRecordsAndOnce)
{
    // Four posts go in and one record comes out. The first two have the same title once the tags
    // are stripped, so they count as one product; the third fails on trust and the fourth on its
    // empty icon.
    const QJsonArray posts = {post(QStringLiteral("<b>Hero</b> Pack"), true, QStringLiteral("https://s/i.png")),
                              post(QStringLiteral("Hero Pack"), true, QStringLiteral("https://s/i.png")),
                              post(QStringLiteral("Untrusted"), false, QStringLiteral("https://s/i.png")),
                              post(QStringLiteral("No icon"), true, QString())};
    QString error;
    const QVariantList records = StoreSearch::parseProducts(QJsonDocument(posts).toJson(), 3, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(records.size(), 1);
    const QVariantMap r = records.first().toMap();
    EXPECT_EQ(r.value(QStringLiteral("title")).toString(), QStringLiteral("Hero Pack"));
    // The paragraph tags are removed and the entity is decoded, so "<p>A &amp; B</p>" reads "A &
    // B".
    EXPECT_EQ(r.value(QStringLiteral("description")).toString(), QStringLiteral("A & B"));
    EXPECT_EQ(r.value(QStringLiteral("purchaseURL")).toString(), QStringLiteral("https://s/x.zex"));
    // Components need their unique id.
    EXPECT_TRUE(StoreSearch::parseProducts(QJsonDocument(posts).toJson(), 4, &error).isEmpty());
    // The same kind of post passes for category 4 once it carries a unique id.
    EXPECT_EQ(StoreSearch::parseProducts(
                  QJsonDocument(QJsonArray{post(QStringLiteral("C"), true, QStringLiteral("i"), QStringLiteral("u1"))}).toJson(),
                  4, &error)
                  .size(),
              1);

    // The first reply is not JSON at all; the second is valid JSON but an object where a list of
    // posts is expected. Both must set the error, which is cleared on each pass so that an earlier
    // message cannot satisfy the check.
    for (const QByteArray &bad : {QByteArray("<html>busy</html>"), QByteArray("{\"code\":\"rest\"}")}) {
        error.clear();
        EXPECT_TRUE(StoreSearch::parseProducts(bad, 3, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(StoreSearch, AReplyForAnEarlierTextIsDropped)
{
    StoreSearch store;
    // Requests are held here with their callbacks, so the test chooses when and in which order
    // they are answered.
    QList<std::pair<QUrl, std::function<void(const QByteArray &, const QString &)>>> pending;
    store.setFetch([&](const QUrl &url, std::function<void(const QByteArray &, const QString &)> done) {
        pending.append({url, std::move(done)});
    });
    QList<QVariantList> found;
    QStringList failures;
    QObject::connect(&store, &StoreSearch::productsFound, [&](int, const QVariantList &r) { found << r; });
    QObject::connect(&store, &StoreSearch::noResults, [&](int, const QString &why) { failures << why; });
    store.getZundsStoreProductData(3, QStringLiteral("her"));
    store.getZundsStoreProductData(3, QStringLiteral("hero"));
    // The second search does not wait for the first, so both are outstanding together.
    ASSERT_EQ(pending.size(), 2);
    const QByteArray reply = QJsonDocument(QJsonArray{post(QStringLiteral("Hero"), true, QStringLiteral("i"))}).toJson();
    pending.at(1).second(reply, QString());
    // The late reply raises neither signal: found stays at one here, and failures holds just the
    // non-JSON reply further down.
    pending.at(0).second(reply, QString()); // late: the text changed since
    EXPECT_EQ(found.size(), 1);
    // A non-JSON reply is a failure with its reason, not an empty success.
    store.getZundsStoreProductData(3, QStringLiteral("x"));
    pending.last().second("not json", QString());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures.first().isEmpty());
    // Offline: no request at all.
    store.setOnlineCheck([] { return false; });
    store.getZundsStoreProductData(4, QStringLiteral("x"));
    // Still the three requests for "her", "hero" and "x". The offline search shows up only as a
    // second failure.
    EXPECT_EQ(pending.size(), 3);
    EXPECT_EQ(failures.size(), 2);
}

// A product picture is fetched only from https addresses, and handed over
// only when it decodes and its receiver still lives.
TEST(StoreSearch, ProductPicturesComeOnlyFromHttpsAndDecoded)
{
    StoreSearch store;
    QStringList asked;
    QByteArray body;
    // This fetch answers before it returns, with whatever body holds at that moment, so the counts
    // can be checked straight after each call.
    store.setFetch([&](const QUrl &url, std::function<void(const QByteArray &, const QString &)> done) {
        asked << url.toString();
        done(body, QString());
    });
    body = zunds::test::pngOfColour(Qt::red, QSize(4, 4));

    int shown = 0;
    auto receiver = std::make_unique<QObject>();
    // Plain http, a local file, an empty address and https without a host. The body is a good
    // picture throughout, so only the address can be the reason for a refusal.
    for (const char *address : {"http://store.example/a.png", "file:///etc/passwd", "", "https:///a.png"})
        store.fetchProductImage(QString::fromLatin1(address), receiver.get(), [&](const QImage &) { ++shown; });
    EXPECT_TRUE(asked.isEmpty());
    // A picture of the wrong width would add 100, so the count of 1 proves both a single call and
    // the right image.
    store.fetchProductImage(QStringLiteral("https://store.example/a.png"), receiver.get(),
                            [&](const QImage &image) { shown += image.width() == 4 ? 1 : 100; });
    EXPECT_EQ(shown, 1);
    body = "not a picture";
    store.fetchProductImage(QStringLiteral("https://store.example/b.png"), receiver.get(), [&](const QImage &) { ++shown; });
    EXPECT_EQ(shown, 1);
    // The undecodable picture was requested like the good one; it was dropped after the answer,
    // not before the request.
    EXPECT_EQ(asked.size(), 2);

    // An answer that comes after its receiver went is dropped.
    std::function<void(const QByteArray &, const QString &)> later;
    // The callback is kept instead of called, which leaves the request open while the receiver is
    // destroyed.
    store.setFetch([&](const QUrl &, std::function<void(const QByteArray &, const QString &)> done) { later = done; });
    store.fetchProductImage(QStringLiteral("https://store.example/c.png"), receiver.get(), [&](const QImage &) { ++shown; });
    receiver.reset();
    ASSERT_TRUE(later);
    later(zunds::test::pngOfColour(Qt::red, QSize(4, 4)), QString());
    EXPECT_EQ(shown, 1);
}
