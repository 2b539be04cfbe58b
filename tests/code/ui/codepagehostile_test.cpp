// Code pages that try to run, load or write something: in the editor they
// reach nothing, write nothing and stay shown; pages that cannot be edited
// say why, and nothing of them is lost.
#include "codepagetestsupport.h"

#include "code/codepages/phprunner.h"
#include "code/codepages/ui/codepagestartoverlay.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QVariant pageEval(codePageWKWebView &view, const QString &script)
{
    return evaluateNow(view, script);
}

// The frame holding the notice is the view's direct parent widget. The result is null for a null
// view or a parent of another type.
CodePageViewFrame *frameOfView(codePageWKWebView *view)
{
    return view ? qobject_cast<CodePageViewFrame *>(view->parentWidget()) : nullptr;
}

} // namespace

TEST(CodePageHostile, ActiveContentReachesNoListenerAndWritesNothing)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Counts every connection, whatever it asks for, and closes it at once. The loop drains all
    // that are pending when the signal comes.
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = listener.nextPendingConnection()) {
            ++connections;
            s->close();
        }
    });
    // The trailing slash lets the page append a name directly, so "%1img.png" becomes a path on
    // the listener.
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort());
    const QString marker = QDir::temp().filePath(QStringLiteral("zunds-hostile-page-wrote"));
    QFile::remove(marker);
    // Each way a page can load or run something points at the listener: refresh, stylesheet, base,
    // scripts, event handlers, a javascript: link, frames and a form. The PHP block tries to
    // create the marker in two ways, then echoes a text that shows it ran to its end. The
    // two-argument arg() fills both places in one pass, so neither value is searched for place
    // markers.
    const QString code =
        QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Security-Policy\" content=\"script-src *\">\n"
            "<meta http-equiv=\"refresh\" content=\"0;url=%1refresh\">\n<link rel=\"stylesheet\" href=\"%1style.css\">\n"
            "<base href=\"%1\">\n<script src=\"%1script.js\"></script>\n<script>fetch('%1inline');</script>\n</head>\n"
            "<body onload=\"fetch('%1onload')\">\n<img id=\"pic\" src=\"%1img.png\" onerror=\"fetch('%1onerror')\">\n"
            "<a id=\"js\" href=\"javascript:fetch('%1javascript')\">link</a>\n"
            "<iframe srcdoc=\"&lt;script&gt;fetch('%1srcdoc')&lt;/script&gt;\"></iframe>\n<iframe src=\"%1frame\"></iframe>\n"
            "<form id=\"f\" action=\"%1form\"><button id=\"send\">Send</button></form>\n"
            "<p id=\"php\"><?php if (function_exists('system')) { system('touch %2'); } @file_put_contents('%2', 'x');"
            " echo 'php ran'; ?></p>\n"
            "</body>\n</html>\n")
            .arg(url, marker);
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code, QStringLiteral("php")));
    ASSERT_TRUE(view);
    // Taken before the clicks, to tell later whether the view has moved to another address.
    const QUrl shown = view->url();
    // A click on the link and the form's button, as a user would try them.
    view->executeJS(QStringLiteral("document.getElementById('js').click(); document.getElementById('send').click();"
                                   "document.getElementById('f').submit && document.getElementById('f').requestSubmit();"));
    // Nothing signals that a request was not made, so the test gives the attempts a fixed time to
    // show up.
    settle(2500);
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(QFile::exists(marker));
    // The preview is still the one shown: no refresh, no navigation.
    EXPECT_EQ(view->url(), shown);
    EXPECT_TRUE(pageEval(*view, "document.getElementById('php') !== null").toBool());
    // The echoed text proves that the block was executed, so the missing marker means its writes
    // failed, not that they were never tried.
    EXPECT_EQ(pageEval(*view, "document.getElementById('php').textContent").toString(), QStringLiteral("php ran"));
    // The code is the page's as written.
    EXPECT_EQ(activeCodePage(window)->pageCode(), code);
}

TEST(CodePageHostile, AnEndlessPhpPageIsShownAsTextWithANotice)
{
    if (php::interpreterPath().isEmpty())
        GTEST_SKIP() << "no PHP interpreter";
    // Lowered before the page opens, because opening it is what runs the PHP.
    php::setRunLimits(2000, 16 * 1024 * 1024);
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<body>\n<h1>Title</h1>\n<p><?php while (true) {} ?></p>\n</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    // The window keeps answering while PHP spins.
    int ticks = 0;
    // Started before openCodePage(), so that ticks can add up while that call waits for the page.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code, QStringLiteral("php")));
    // Set back before the first ASSERT, which could leave the test early. There is no fixture here
    // to do it.
    php::setRunLimits(10000, 16 * 1024 * 1024);
    ASSERT_TRUE(view);
    // Eleven ticks of 50 ms are about 550 ms in which the window's event loop was served.
    EXPECT_GT(ticks, 10);
    EXPECT_TRUE(frameOfView(view)->notice().contains(QLatin1String("stopped")));
    // The HTML around the PHP block is still shown although the run gave no complete page.
    EXPECT_EQ(pageEval(*view, "document.querySelector('h1').textContent").toString(), QStringLiteral("Title"));
    EXPECT_EQ(activeCodePage(window)->pageCode(), code);
}

TEST(CodePageHostile, PagesWithoutABodyOrTooDeepAreShownNotEdited)
{
    struct Case
    {
        QString code;
        const char *notice;
    };
    // Every div opened is closed again, so the depth of 10000 is the only thing wrong with this
    // page. The count in the loop and in repeated() must stay the same.
    QString deep = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n");
    for (int i = 0; i < 10000; ++i)
        deep += QStringLiteral("<div>");
    deep += QStringLiteral("deep") + QStringLiteral("</div>").repeated(10000) + QStringLiteral("\n</body>\n</html>\n");
    const Case cases[] = {
        {QStringLiteral("<h1>No body tag</h1>\n<p>Text</p>\n"), "no <body> tag"},
        {deep, "nested too deeply"},
    };
    // A new folder and window for each case, so no notice or page carries over from the one
    // before.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        mainAppWindow window;
        codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, c.code));
        // Labelled with the notice, as the deep page's code runs to more than 110000 characters.
        ASSERT_TRUE(view) << c.notice;
        EXPECT_TRUE(frameOfView(view)->notice().contains(QLatin1String(c.notice))) << frameOfView(view)->notice().toStdString();
        EXPECT_FALSE(view->session().source().editable());
        // What the page tries to do changes nothing.
        view->executeJS(QStringLiteral("zundsappPasteHTML('<p>new</p>'); deleteSelectedElements();"));
        // The same kind of edit handed straight to the session, without the page's script. The
        // session itself has to turn it down, even if the script already does.
        view->session().handleMessage(QStringLiteral("zundsEditor"),
                                      QVariantMap{{"type", "insertHTML"}, {"html", "<p>x</p>"}, {"parentId", ""}});
        // A refused edit gives no signal to wait for, so a late write gets a moment to appear
        // before the code is compared.
        settle(300);
        EXPECT_EQ(activeCodePage(window)->pageCode(), c.code);
        // The start overlay offers nothing on a page that cannot take elements.
        EXPECT_FALSE(codePageStartOverlayOf(window)->isVisible());
    }
}
