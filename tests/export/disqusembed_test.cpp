// A page's Disqus thread is configured with the page's address on the site:
// quoted as a script value, and left to the browser without a web address.
#include "exportfixture.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(DisqusEmbed, TheThreadIsThePagesAddress)
{
    const QString script = QStringLiteral(
        "<div id=\"disqus_thread\"></div><script>var disqus_config = function () { var u = 'ZUNDS_DISQUS_PAGE_URL'; "
        "this.page.url = /^https?:/.test(u) ? u : window.location.href; };</script>");
    struct Case
    {
        const char *webAddress, *expected;
    };
    for (const Case &c : {Case{"https://example.org/it's/", "var u = \"https://example.org/it's/about-us/\";"},
                          Case{"", "var u = 'ZUNDS_DISQUS_PAGE_URL';"}}) {
        ExportFixture fixture;
        fixture.state.siteWebAddress = QString::fromLatin1(c.webAddress);
        fixture.data.pageMarkup[1] += script;
        ExportSettings settings;
        settings.cleanURL = true;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString about = readExportedText(fixture.path("site/about-us/index.html"));
        EXPECT_TRUE(about.contains(QLatin1String(c.expected))) << c.webAddress << "\n" << about.toStdString();
    }
}
