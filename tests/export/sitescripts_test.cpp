// The scripts a page gets for what it shows: Twitter's loader for a tweet
// button, the player auto-pause for two players or more, the form
// validation before the form handler, and the site script's pieces for
// nested dropdowns and horizontal scroll rows.
#include "exportfixture.h"

#include "export/siteinteractions.h"
#include "export/sitescripts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

using namespace zunds;
using namespace zunds::test;

TEST(SiteScripts, PlayersAndTweetButtonsAreFoundInTheText)
{
    struct Case
    {
        const char *html;
        bool tweet, players;
    };
    const Case cases[] = {
        {"<p>nothing</p>", false, false},
        {"<a class=\"twitter-share-button\" href=\"#\">Tweet</a>", true, false},
        {"<video src=\"a.mp4\"></video>", false, false},
        {"<video src=\"a.mp4\"></video><audio src=\"b.mp3\"></audio>", false, true},
        {"<audio controls></audio><audio controls></audio>", false, true},
        {"<video>", false, false}, // no blank after the name: not a player tag
        {"<video ", false, false}, // the first ends the text
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pageHasTweetButton(QString::fromLatin1(c.html)), c.tweet) << c.html;
        EXPECT_EQ(pageHasMultipleMediaPlayers(QString::fromLatin1(c.html)), c.players) << c.html;
    }
}

TEST(SiteScripts, EachPageGetsTheScriptsOfWhatItShows)
{
    ExportFixture fixture;
    fixture.pre.formsUsed = true;
    fixture.pre.videosUsed = true;
    fixture.pre.horizontalScroll = true;
    QStringList &pages = fixture.data.pageMarkup;
    pages[0] += "<a class=\"twitter-share-button\" href=\"https://twitter.com/share\">Tweet</a>";
    pages[1] += "<video controls src=\"vid/a.mp4\"></video><audio controls src=\"audio/b.mp3\"></audio>"
                "<form data-form-handler=\"contact\"><input name=\"n\" required><button type=\"submit\">Go</button></form>";
    pages[2] += "<video controls src=\"vid/a.mp4\"></video>";
    fixture.data.formData = "{\"name\":\"contact\",\"sendto\":\"owner@example.org\"}/**EXPORT*FORM**/"
                            "{\"type\":\"text\",\"id\":\"n\",\"required\":true}/*00*/";
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
    ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = fixture.path("site");
    const QString home = readExportedText(root + "/index.html");
    const QString about = readExportedText(root + "/about-us/index.html");
    const QString post = readExportedText(root + "/blog/post/index.html");

    EXPECT_TRUE(home.contains("<!-- Twitter JS -->") && home.contains("platform.twitter.com/widgets.js"));
    EXPECT_FALSE(about.contains("Twitter JS"));
    EXPECT_TRUE(about.contains("<!-- Video / Audio Player Auto Pause JS -->"));
    EXPECT_FALSE(post.contains("Auto Pause")) << "one player needs nothing";
    EXPECT_FALSE(home.contains("Auto Pause"));

    // The form page loads the validation, then the handler.
    const qsizetype validation = about.indexOf("js/jqBootstrapValidation.js");
    ASSERT_GE(validation, 0) << about.toStdString();
    EXPECT_LT(validation, about.indexOf("js/formHandler.js"));
    EXPECT_FALSE(home.contains("jqBootstrapValidation"));
    EXPECT_TRUE(QFileInfo::exists(root + "/js/jqBootstrapValidation.js"));

    // The site script: nested dropdowns for Bootstrap 5, the scroll rows.
    const QString script = readExportedText(root + "/js/zunds.min.js").isEmpty() ? readExportedText(root + "/js/zunds.js")
                                                                                 : readExportedText(root + "/js/zunds.min.js");
    EXPECT_TRUE(script.contains("function addDropdownEvent")) << "the nav's dropdowns call it";
    EXPECT_TRUE(script.contains("zundsapp-active-scroll"));
    EXPECT_TRUE(script.contains("data-horizontal-scroll-start"));
    EXPECT_FALSE(script.contains("%%"));
}

TEST(SiteScripts, InteractionIdsBecomeFunctionNamesWhereThePageNamesAnInteraction)
{
    const QHash<QString, QString> names = {{QStringLiteral("zunds-interaction-id-7"), QStringLiteral("thanks")},
                                           {QStringLiteral("zunds-interaction-id-71"), QStringLiteral("other")}};
    struct Case
    {
        const char *html, *expected;
    };
    const Case cases[] = {
        // A form's success interaction is renamed even without a trigger.
        {"<form data-success-interaction=\"zunds-interaction-id-7\">",
         "<form data-success-interaction=\"thanks\">"},
        // Every whole-value id on such a page, not only the triggers; a
        // longer id is not taken for a shorter one.
        {"<a data-custom-interaction-click=\"zunds-interaction-id-71\" data-x=\"zunds-interaction-id-7\">",
         "<a data-custom-interaction-click=\"other\" data-x=\"thanks\">"},
        {"<a data-custom-interaction-click=\"zunds-interaction-id-9\">",
         "<a data-custom-interaction-click=\"zunds-interaction-id-9\">"},
        // A page naming no interaction stays as it is.
        {"<p data-x=\"zunds-interaction-id-7\">", "<p data-x=\"zunds-interaction-id-7\">"},
        {"<p title=\"a zunds-interaction-id-7\" data-success-interaction=\"\">",
         "<p title=\"a zunds-interaction-id-7\" data-success-interaction=\"\">"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applyCustomInteractionFunctions(QString::fromLatin1(c.html), names), QString::fromLatin1(c.expected))
            << c.html;
}

// Each checkout service's script comes with the buy buttons of that service
// only, from its address; the account values reach the script as data it
// cannot be broken by.
TEST(SiteScripts, ShopScriptsFollowTheButtonsOnThePage)
{
    ExportSnapshot s;
    s.shopServices = {{QStringLiteral("stripe"), QStringLiteral("https://js.stripe.test/")},
                      {QStringLiteral("gumroad"), QStringLiteral("https://gumroad.test")},
                      {QStringLiteral("ecwid"), QStringLiteral("https://ecwid.test")},
                      {QStringLiteral("snipcart"), QStringLiteral("https://snipcart.test")},
                      {QStringLiteral("paddle"), QStringLiteral("https://paddle.test")}};
    s.stripeUserID = QStringLiteral("pk_test_'</script>");
    s.ecwidStoreID = QStringLiteral("12a34\"");
    s.snipcartApiKey = QStringLiteral("key\"><b>");
    const auto button = [](const char *type) {
        return QStringLiteral("<a data-zunds-ecommerce-type=\"%1\">Buy</a>").arg(QLatin1String(type));
    };
    EXPECT_TRUE(shopFooterScripts(QStringLiteral("<p>no shop</p>"), s).isEmpty());
    EXPECT_TRUE(shopHeadLinks(button("stripe"), s).isEmpty());

    const QString stripe = shopFooterScripts(button("stripe"), s);
    EXPECT_TRUE(stripe.contains(QLatin1String("<script src=\"https://js.stripe.test/v3\"></script>")));
    EXPECT_TRUE(stripe.contains(QLatin1String("Stripe(\"pk_test_'\\u003c/script>\")"))) << stripe.toStdString();
    EXPECT_TRUE(stripe.contains(QLatin1String("data-stripe-price-id")));
    EXPECT_FALSE(stripe.contains(QLatin1String("gumroad")));

    EXPECT_EQ(shopFooterScripts(button("gumroad"), s),
              QStringLiteral("\n<script src=\"https://gumroad.test/js/gumroad.js\"></script>\n"));
    const QString ecwid = shopFooterScripts(button("ecwid"), s);
    EXPECT_TRUE(ecwid.contains(QLatin1String("src=\"https://ecwid.test/script.js?1234\""))) << ecwid.toStdString();
    EXPECT_TRUE(ecwid.contains(QLatin1String("data-ecwid-product-id")));

    const QString snipcart = shopFooterScripts(button("snipcart"), s);
    EXPECT_TRUE(snipcart.contains(QLatin1String("data-api-key=\"key&quot;&gt;&lt;b&gt;\""))) << snipcart.toStdString();
    EXPECT_EQ(shopHeadLinks(button("snipcart"), s),
              QStringLiteral("\n<link rel=\"stylesheet\" href=\"https://snipcart.test/themes/v3.0.27/default/snipcart.css\">\n"));
}

// A buy button names the page a buyer comes back to by its id; the export
// writes the page's address there: from the site's web address when there
// is one, else relative to the page the button is on. An id of no page, or
// a value that is no id, stays as it is.
TEST(SiteScripts, BuyButtonsSendBuyersToThePagesTheyName)
{
    const QString buttons =
        "<a data-zunds-ecommerce-type=\"stripe\" data-stripe-success-url=\"2\" data-stripe-cancel-url=\"1\">Buy</a>"
        "<a data-zunds-ecommerce-type=\"paddle\" data-success=\"3\">Buy</a>"
        "<a data-zunds-ecommerce-type=\"snipcart\" data-item-url=\"99\">Buy</a>"
        "<a data-zunds-ecommerce-type=\"snipcart\" data-item-url=\"https://shop.test/x\">Buy</a>";
    struct Case
    {
        const char *webAddress;
        bool cleanURL;
        const char *success, *cancel, *paddle;
    };
    const Case cases[] = {
        {"https://example.org", true, "https://example.org/about-us/", "https://example.org/",
         "https://example.org/blog/post/"},
        {"https://example.org/shop/", false, "https://example.org/shop/about-us.html", "https://example.org/shop/",
         "https://example.org/shop/blog/post.html"},
        // No web address: relative to the page in /blog/.
        {"", true, "../../about-us/", "../.././", "../../blog/post/"},
        {"", false, "../about-us.html", ".././", "../blog/post.html"},
    };
    for (const Case &c : cases) {
        ExportFixture fixture;
        fixture.state.siteWebAddress = QString::fromLatin1(c.webAddress);
        fixture.data.pageMarkup[2] += buttons;
        ExportSettings settings;
        settings.cleanURL = c.cleanURL;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString post =
            readExportedText(fixture.path(c.cleanURL ? "site/blog/post/index.html" : "site/blog/post.html"));
        const std::string where = std::string(c.webAddress) + (c.cleanURL ? " clean" : " files");
        EXPECT_TRUE(post.contains(QStringLiteral("data-stripe-success-url=\"%1\"").arg(QLatin1String(c.success))))
            << where << "\n" << post.toStdString();
        EXPECT_TRUE(post.contains(QStringLiteral("data-stripe-cancel-url=\"%1\"").arg(QLatin1String(c.cancel))))
            << where;
        EXPECT_TRUE(post.contains(QStringLiteral("data-success=\"%1\"").arg(QLatin1String(c.paddle)))) << where;
        EXPECT_TRUE(post.contains(QLatin1String("data-item-url=\"99\""))) << where;
        EXPECT_TRUE(post.contains(QLatin1String("data-item-url=\"https://shop.test/x\""))) << where;
    }
}

// A file an interaction offers for download or plays goes with the site even
// when no page links a download or shows a player.
TEST(SiteScripts, TheFilesInteractionsOfferAndPlayGoWithTheSite)
{
    ExportFixture fixture;
    for (const char *name : {"pics/My File.pdf", "pics/ding.wav"}) {
        QFile file(fixture.path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    auto encoded = [&fixture](const char *name) {
        return QString::fromUtf8(QUrl::toPercentEncoding(fixture.path(QString::fromLatin1(name)), "/"));
    };
    auto rule = [](const char *type, const QString &value) {
        return QVariantMap{{"type", type}, {"value", value}, {"rule-id", "1"}};
    };
    fixture.state.customInteractionArray = archive::Value::fromVariant(QVariantList{QVariantMap{
        {"interaction-id", "zunds-interaction-id-4"},
        {"name", "Fetch"},
        {"export", true},
        {"rules", QVariantList{rule("download", encoded("pics/My File.pdf")), rule("playsound", encoded("pics/ding.wav"))}}}});
    fixture.data.pageMarkup[1] += "<a href=\"#\" data-custom-interaction-click=\"zunds-interaction-id-4\">Get</a>";
    ASSERT_FALSE(fixture.pre.downloadsUsed || fixture.pre.audioUsed);
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
    ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
    const QMap<QString, QByteArray> tree = readTree(fixture.path("site"));
    EXPECT_EQ(tree.value("downloads/My File.pdf"), QByteArray("pics/My File.pdf"))
        << QStringList(tree.keys()).join(" ").toStdString();
    EXPECT_EQ(tree.value("audio/ding.wav"), QByteArray("pics/ding.wav"));
    EXPECT_TRUE(tree.value("js/zunds.min.js").contains("downloads/My%20File.pdf"));
}
