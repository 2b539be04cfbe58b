// The update-notes popover on the real web engine: the notes show as text,
// nothing in them runs, and the page goes nowhere.
#include "app/popovers/ui/updateinfopopoverview.h"

#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace zunds {
namespace {

// Turns the asynchronous runJavaScript() into a blocking call: the callback fills the locals by
// reference while waitUntil() waits for done, up to 20 seconds. The value handed back is that of
// the script's last expression.
QVariant evaluate(updateInfoPopoverView &popover, const QString &script)
{
    QVariant result;
    bool done = false;
    popover.webView()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    test::waitUntil([&done] { return done; }, 20000);
    return result;
}

bool showAndWait(updateInfoPopoverView &popover)
{
    // The spy has to be connected before show(), and wait() succeeds only if populated arrives
    // while it is waiting, so a true result means the page was filled after being shown.
    QSignalSpy populated(&popover, &updateInfoPopoverView::populated);
    popover.show();
    return populated.wait(30000);
}

TEST(UpdateInfoPopover, NotesShowAsTextAndRunNothing)
{
    // Each way of running code would store its own number in window.ran, so a failure can be
    // traced to its source. The last paragraph tries to close a quoted script string, and U+2028
    // is a line separator that older JavaScript rejects inside string literals.
    const QString notes = QString::fromUtf8("<p>It's \"fixed\"\u2028now</p>"
                                            "<script>window.ran = 1</script>"
                                            "<img src=x onerror=\"window.ran = 2\">"
                                            "<a href=\"javascript:window.ran = 3\" id=\"l\">link</a>"
                                            "<p onclick=\"window.ran = 4\">');window.ran=5;('</p>");
    updateInfoPopoverView popover(true);
    popover.setUpdateInfo(notes);
    ASSERT_TRUE(showAndWait(popover));
    const QUrl page = popover.webView()->url();
    // The script element's own text must be gone, while the quote-breaking text survives as plain
    // characters right after "link".
    EXPECT_EQ(evaluate(popover, "document.getElementById('info').textContent").toString(),
              QString::fromUtf8("It's \"fixed\"\u2028nowlink');window.ran=5;('"));
    EXPECT_EQ(evaluate(popover, "document.body.className").toString(), "zundsapp-dark-theme");
    // Clicking what is there runs nothing and goes nowhere either.
    evaluate(popover, "document.querySelector('#info a').click(); document.querySelector('#info p:last-child').click(); 0");
    // typeof gives "undefined" for a name never set; any of the five assignments would make it
    // "number".
    EXPECT_EQ(evaluate(popover, "typeof window.ran").toString(), "undefined");
    EXPECT_EQ(popover.webView()->url(), page);
    // The page cannot reach local files, by address or by request.
    evaluate(popover, "window.location.href = 'file:///etc/hostname'; 0");
    // The request is synchronous, so a refusal is thrown inside the try and becomes the returned
    // string.
    EXPECT_EQ(evaluate(popover, "(() => { try { const r = new XMLHttpRequest();"
                                " r.open('GET', 'file:///etc/hostname', false); r.send(); return r.responseText; }"
                                " catch (e) { return 'refused'; } })()")
                  .toString(),
              "refused");
    EXPECT_EQ(popover.webView()->url(), page);
}

TEST(UpdateInfoPopover, ThemeIsFixedAtCreationAndEmptyNotesLeaveInfoEmpty)
{
    updateInfoPopoverView popover(false);
    ASSERT_TRUE(showAndWait(popover));
    EXPECT_EQ(evaluate(popover, "document.body.className").toString(), "zundsapp-light-theme");
    // setUpdateInfo() is never called here, yet populated must still fire.
    EXPECT_EQ(evaluate(popover, "document.getElementById('info').innerHTML").toString(), "");
}

TEST(UpdateInfoPopover, OpensBesideItsAnchorAndClosesItself)
{
    QWidget window;
    auto *button = new QPushButton("i", &window);
    button->setGeometry(40, 40, 30, 20);
    window.resize(400, 600);
    window.show();
    // QPointer turns null when its object is destroyed, which lets the last check observe the
    // deletion.
    QPointer<updateInfoPopoverView> popover = showUpdateInfoPopover(button, "<b>New</b>", true);
    ASSERT_TRUE(popover);
    // The button's bottom edge is 40 + 20 = 60 pixels below the window's top.
    EXPECT_GE(popover->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y());
    popover->close();
    // No event loop is running here, so pending deleteLater() requests must be delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());
}

} // namespace
} // namespace zunds
