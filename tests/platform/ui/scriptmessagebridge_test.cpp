// The console bridge on a real page whose frames run scripts: a frame's
// errors and console calls reach the page's "jsConsole" handler, and a frame
// reaches no other handler that way.
#include "platform/ui/scriptmessagebridge.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace zunds {
namespace {

struct Posted
{
    QString name;
    QVariantMap body;
};

TEST(ConsoleBridgeFrames, AFramesErrorsAndConsoleCallsReachTheConsoleHandler)
{
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    ScriptMessageBridge bridge;
    ScriptMessageBridge::install(&page, &bridge, true);
    QList<Posted> posted;
    QObject::connect(&bridge, &ScriptMessageBridge::messagePosted, [&](const QString &name, const QVariant &body) {
        posted.append({name, body.toMap()});
    });
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    // A frame that throws from a timer, a frame inside it that logs, and a
    // frame that tries to speak for the page through the console bridge's
    // message with a name of its own.
    const QString inner = QStringLiteral("<script>console.error(&quot;inner frame&quot;)</script>");
    const QString outer =
        QStringLiteral("<script>setTimeout(function () { throw new Error('frame boom'); }, 0);</script>"
                       "<iframe srcdoc='%1'></iframe>")
            .arg(inner);
    const QString forger = QStringLiteral(
        "<script>top.postMessage({__zundsFrameConsole: {type: 'console', level: 'log', args: 'not a list'}}, '*');"
        "top.postMessage({__zundsFrameConsole: 'text'}, '*');</script>");
    page.setHtml(QStringLiteral("<html><body><iframe srcdoc=\"%1\"></iframe><iframe srcdoc=\"%2\"></iframe>"
                                "</body></html>")
                     .arg(outer.toHtmlEscaped(), forger.toHtmlEscaped()),
                 QUrl(QStringLiteral("file:///frames/index.html")));
    ASSERT_TRUE(loaded.wait(30000));

    const auto report = [&](const QString &text) {
        for (const Posted &p : std::as_const(posted))
            if (p.name == QLatin1String("jsConsole") && p.body.value("args").toList().value(0).toString() == text)
                return p.body;
        return QVariantMap();
    };
    ASSERT_TRUE(test::waitUntil([&] { return !report("frame boom").isEmpty() && !report("inner frame").isEmpty(); }))
        << "posted " << posted.size();
    const QVariantMap caught = report("frame boom");
    EXPECT_EQ(caught.value("type").toString(), "caught");
    EXPECT_EQ(caught.value("url").toString(), "about:srcdoc");
    EXPECT_EQ(caught.value("extra").toMap().value("context").toString(), "setTimeout");
    const QVariantMap logged = report("inner frame");
    EXPECT_EQ(logged.value("type").toString(), "console");
    EXPECT_EQ(logged.value("level").toString(), "error");
    // Only console reports came, none of the malformed ones.
    for (const Posted &p : std::as_const(posted)) {
        EXPECT_EQ(p.name, QStringLiteral("jsConsole"));
        EXPECT_TRUE(p.body.value("args").canConvert<QVariantList>());
    }
}

// Without the frames option the frames stay silent; the page itself reports.
TEST(ConsoleBridgeFrames, WithoutTheOptionOnlyThePageReports)
{
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    ScriptMessageBridge bridge;
    ScriptMessageBridge::install(&page, &bridge);
    QStringList texts;
    QObject::connect(&bridge, &ScriptMessageBridge::messagePosted, [&](const QString &, const QVariant &body) {
        texts << body.toMap().value("args").toList().value(0).toString();
    });
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QStringLiteral("<html><body><iframe srcdoc=\"&lt;script&gt;console.log('in frame')&lt;/script&gt;\">"
                                "</iframe><script>window.onload = function () { console.log('page'); };</script>"
                                "</body></html>"),
                 QUrl(QStringLiteral("file:///frames/index.html")));
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(test::waitUntil([&] { return texts.contains(QStringLiteral("page")); }));
    EXPECT_FALSE(texts.contains(QStringLiteral("in frame")));
}

} // namespace
} // namespace zunds
