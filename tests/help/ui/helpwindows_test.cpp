// The help windows driven for real: About follows the theme, the tutorials
// and documentation windows load from a loopback site and refuse what they
// must, the preview options write their keys, the working sheet steps up.
#include "app/delegate/appdelegate.h"
#include "app/help/helpsites.h"
#include "app/ui/mainappwindow.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/windowrestorable.h"
#include "app/shell/ui/windowtogglebuttons.h"
#include "app/help/ui/aboutwindow.h"
#include "app/help/ui/academywindow.h"
#include "app/help/ui/helpwebpage.h"
#include "app/help/ui/previewsettingspopover.h"
#include "app/help/ui/userdocswindow.h"
#include "app/help/ui/workingsheet.h"
#include "controls/ui/checkboxes.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWebEngineView>

namespace zunds {
using namespace zunds::test;
namespace {

// A loopback web site: every path answers a small page; the site's home
// embeds a frame from `framePath` on the host `frameHost`. It records each
// request as "host path".
class LoopbackSite : public QObject
{
public:
    // The server takes a free port, since listen() is given none, so test sites can run side by
    // side without clashing. The check is an EXPECT because the fatal ASSERT forms return from the
    // function, which a constructor does not allow.
    LoopbackSite()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop takes
            // them until nextPendingConnection() gives null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The socket itself is the context object here, so the connection ends with it and
                // answer() cannot run on a deleted socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString address(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2").arg(host).arg(port());
    }
    QStringList requests;
    QString frameHost = QStringLiteral("localhost");

private:
    // Takes the first chunk that arrives as the whole request. "GET /video HTTP/1.1" with "Host:
    // localhost:4321" gives the path "/video" and the host "localhost", and is recorded as
    // "localhost /video". value() yields an empty part where a piece is missing, so a short
    // request does not crash the test.
    void answer(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        const QList<QByteArray> lines = head.split('\n');
        const QByteArray path = lines.value(0).split(' ').value(1);
        QByteArray host;
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("host:"))
                host = line.mid(5).trimmed().split(':').value(0);
        requests << QString::fromLatin1(host + ' ' + path);
        QByteArray body = "<html><head><title>" + path + "</title></head><body><h1>" + path + "</h1>";
        // Only the bare home path carries the frame. "/video" and "/?s=..." answer without one, so
        // a frame never loads a further frame and a search is not followed by another video
        // request.
        if (path == "/")
            body += "<iframe src=\"http://" + frameHost.toLatin1() + ":" + QByteArray::number(port()) +
                    "/video\"></iframe>";
        body += "</body></html>";
        // The length is taken from the finished body, so this must stay after the closing tags are
        // added. "Connection: close" gives each request its own socket, which is why answer() need
        // not look for a second request in the same data.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // The socket closes only after the pending bytes are written, and its disconnected signal
        // then deletes it.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

// Runs the event loop in slices of up to 20 ms until the condition holds or the time is up. The
// loopback server and the windows live on this same thread, so a plain sleep would stop the very
// answers the test waits for. The condition is called many times and should change nothing.
bool waitFor(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met during the last slice still counts as success.
    return done();
}

// The order of the members matters: the settings path is built from the folder, so the folder
// comes first. On the way out the settings go before the folder that holds their file is removed.
struct Fixture
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("Zunds.conf"))};
};

TEST(AboutWindowUi, ShowsVersionFollowsThemeAndOpensOnlyWebLinks)
{
    Fixture f;
    // The base address ends in a slash, and the release notes address expected below is that base
    // followed by "release-notes/".
    f.prefs.setText(QStringLiteral("helpSiteBaseURL"), QStringLiteral("http://127.0.0.1:9/"));
    AppDelegate delegate(f.prefs);
    // The theme is set once before the window exists and changed once while it is shown, so both
    // the first colours and the later update are covered.
    delegate.setAppTheme(QStringLiteral("Light"));
    aboutWindow window(delegate);
    QList<QUrl> opened;
    // The opener stands in for the desktop's browser: it records the address and reports success,
    // so the test starts no outside program.
    window.setURLOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    window.show();

    EXPECT_EQ(window.versionNumber()->text(), QStringLiteral("v") + delegate.appVersion());
    EXPECT_FALSE(window.mainAppIcon()->pixmap().isNull());
    EXPECT_EQ(window.releaseNotesBtn()->text(), QStringLiteral("View Release Notes"));
    EXPECT_FALSE(window.creditTextView()->toPlainText().isEmpty());
    // Alpha 204 of 255 is 80 percent black for the light theme. The dark theme below uses white at
    // 128, about half.
    EXPECT_EQ(window.creditTextView()->palette().color(QPalette::Text), QColor(0, 0, 0, 204));
    delegate.setAppTheme(QStringLiteral("Dark"));
    EXPECT_EQ(window.creditTextView()->palette().color(QPalette::Text), QColor(255, 255, 255, 128));

    window.releaseNotesBtn()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://127.0.0.1:9/release-notes/")));
    QObject hostile;
    // The address is read from the sender's "urlLinkData" property, so a plain QObject can play
    // the link. Script, file, application scheme and empty addresses must not reach the opener,
    // and the count stays at the one release notes click from above.
    for (const char *link : {"javascript:alert(1)", "file:///etc/passwd", "zundsapp://install?url=x", ""}) {
        hostile.setProperty("urlLinkData", QString::fromLatin1(link));
        window.openUrl(&hostile);
    }
    EXPECT_EQ(opened.size(), 1);
}

TEST(AcademyWindowUi, LoadsSiteAndVideoFramesButNoOtherHost)
{
    LoopbackSite site;
    Fixture f;
    f.prefs.setText(QStringLiteral("academySiteURL"), site.address());
    // The frame comes from localhost while the site is 127.0.0.1. They are different hosts to the
    // browser although one server answers both, so the frame's host has to be named here.
    f.prefs.setText(QStringLiteral("academyVideoHosts"), QStringLiteral("localhost"));
    AppDelegate delegate(f.prefs);
    academyWindow window(delegate);
    window.show();
    QWebEngineView *view = window.academyWV();
    // The video request proves two things at once: the home page was loaded and parsed, and its
    // frame was let through.
    ASSERT_TRUE(waitFor([&] { return site.requests.contains(QStringLiteral("localhost /video")); }))
        << qPrintable(site.requests.join(", "));
    EXPECT_TRUE(site.requests.contains(QStringLiteral("127.0.0.1 /")));
    // The server sees a request before the page has finished loading, so the spinner needs a wait
    // of its own.
    ASSERT_TRUE(waitFor([&] { return window.progressSpinner()->isHidden(); }));
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search Lessons"));

    // A link to another host goes nowhere: the page stays, nothing is fetched.
    QSignalSpy refused(window.page(), &HelpWebPage::navigationRefused);
    const QString outside = site.address(QStringLiteral("127.0.0.2")) + QStringLiteral("/outside");
    window.executeJS(QStringLiteral("location.href = '%1';").arg(outside));
    ASSERT_TRUE(waitFor([&] { return refused.count() > 0; }));
    // A refusal alone does not show that nothing was fetched. The pause leaves time for a stray
    // request to arrive before the list is checked.
    settle(300);
    EXPECT_EQ(view->url().host(), QStringLiteral("127.0.0.1"));
    for (const QString &request : site.requests)
        EXPECT_FALSE(request.endsWith(QStringLiteral("/outside"))) << qPrintable(request);

    // Searching stays on the site and the text cannot add parameters.
    window.searchField()->setText(QStringLiteral("grid & flex"));
    window.searchAcademy();
    // last() needs a list that is not empty, which the waits above have ensured. No events run
    // between this wait and the next check, so both look at the same request.
    ASSERT_TRUE(waitFor([&] { return site.requests.last().startsWith(QStringLiteral("127.0.0.1 /?s=")); }));
    EXPECT_EQ(site.requests.last(), QStringLiteral("127.0.0.1 /?s=grid%20%26%20flex"));
    // The search added a second entry to the history, and the button turns on when the window has
    // taken note of it.
    ASSERT_TRUE(waitFor([&] { return window.backBtn()->isEnabled(); }));
    // Going home also empties the search field. That happens within the call, so it is checked
    // without waiting for the page.
    window.redirectAction(window.homeBtn());
    EXPECT_TRUE(window.searchField()->text().isEmpty());
}

TEST(UserDocsUi, LoadsHomeNavigatesAndClosesOnEscape)
{
    LoopbackSite site;
    Fixture f;
    f.prefs.setText(QStringLiteral("userDocsURL"), site.address() + QStringLiteral("/docs/"));
    userDocs window(f.prefs);
    QList<QUrl> opened;
    // Addresses meant for the outside browser are caught here, so openPageInBrowser() can be
    // checked without starting one.
    window.page()->setExternalOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    window.show();
    // loadFinished comes through the event loop, which first runs in the wait below, so the home
    // page is still counted as load number one.
    QSignalSpy loaded(window.page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(waitFor([&] { return loaded.count() >= 1; }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Documentation"));
    // With the home page as the only history entry there is nothing to go back to.
    EXPECT_FALSE(window.backButton()->isEnabled());

    // Loaded as a link the user follows would be (script-made entries are
    // skipped by the engine's back navigation).
    // Each step waits for the page's own load to finish at the new address;
    // the buttons follow the history, which can change before the load ends.
    const auto loadedAt = [&](const QString &path, qsizetype loads) {
        return loaded.count() >= loads && window.docsWebView()->url().path() == path;
    };
    window.docsWebView()->load(QUrl(site.address() + QStringLiteral("/docs/page-two")));
    ASSERT_TRUE(waitFor([&] { return loadedAt(QStringLiteral("/docs/page-two"), 2); }));
    ASSERT_TRUE(waitFor([&] { return window.backButton()->isEnabled(); }));
    // The opener is called before this returns, so the list can be checked at once. The address
    // passed on is that of the page now shown, not of the home page.
    window.openPageInBrowser();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), QStringLiteral("/docs/page-two"));

    window.goBack();
    ASSERT_TRUE(waitFor([&] { return loadedAt(QStringLiteral("/docs/"), 3); }));
    ASSERT_TRUE(waitFor([&] { return window.forwardButton()->isEnabled(); }));

    // The key goes to a button inside the window rather than to the window itself, so the window
    // must react to Escape from its children too.
    QTest::keyClick(window.backButton(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }, 2000));
}

TEST(PreviewSettingsPopoverUi, EachBoxWritesItsKeyAsANumber)
{
    Fixture f;
    // One key is set beforehand as a boolean, to show that the popover reads it as checked and
    // later stores it as a number.
    f.prefs.setBool(QStringLiteral("preview_sync_clicks"), true);
    {
        previewSettingsPopoverVC popover(f.prefs);
        EXPECT_FALSE(popover.linkPreviewCheckbox()->isChecked());
        EXPECT_TRUE(popover.syncClickCheckbox()->isChecked());
        // setChecked() and click() are both used, so a box must write its key whether code or the
        // user changes it.
        popover.linkPreviewCheckbox()->setChecked(true);
        popover.syncClickCheckbox()->setChecked(false);
        popover.syncInputCheckbox()->click();
    }
    // A second Preferences object on the same path sees what reached the file, not what the first
    // one holds in memory. The popover is already gone by then.
    Preferences reread(f.prefs.filePath());
    EXPECT_EQ(reread.kind(QStringLiteral("link_preview")), PrefKind::Number);
    EXPECT_EQ(reread.integerValue(QStringLiteral("link_preview")), 1);
    EXPECT_EQ(reread.integerValue(QStringLiteral("preview_sync_clicks")), 0);
    EXPECT_EQ(reread.integerValue(QStringLiteral("preview_sync_input")), 1);
    // The scroll box was not touched, so its key must be absent: opening the popover may not write
    // defaults.
    EXPECT_FALSE(reread.contains(QStringLiteral("preview_sync_scroll")));
    previewSettingsPopoverVC again(reread);
    EXPECT_TRUE(again.linkPreviewCheckbox()->isChecked());
    EXPECT_FALSE(again.syncClickCheckbox()->isChecked());
}

TEST(WorkingSheetUi, StepsToFullAndPlaysTheExportSoundOnce)
{
    workingUIViewController sheet;
    QStringList played;
    // The player records names in place of making a sound. The list covers the whole test, so a
    // sound played by one of the earlier runs to 100 would fail the check at the end.
    sheet.setSoundPlayer([&](const QString &name) { played << name; });
    sheet.setLoadingSheetLabel(QStringLiteral("Exporting..."));
    EXPECT_EQ(sheet.infoLabel()->text(), QStringLiteral("Exporting..."));

    QSignalSpy values(sheet.progressBar(), &QProgressBar::valueChanged);
    // The first step is applied within the call, as the check right after it shows. The later ones
    // come by themselves while events run.
    sheet.incrementProgressBar(20);
    EXPECT_EQ(sheet.progressBar()->value(), 20);
    ASSERT_TRUE(waitFor([&] { return sheet.progressBar()->value() == 100; }, 5000));
    // Time for a step too many, which would add a further value to the list. The bar signals
    // changes only, so a step of 20 gives exactly 20, 40, 60, 80 and 100.
    settle(150);
    QList<int> seen;
    for (const QList<QVariant> &args : values)
        seen << args.at(0).toInt();
    EXPECT_EQ(seen, (QList<int>{20, 40, 60, 80, 100}));

    // A step that does not fit lands on 100; a non-positive one adds nothing.
    sheet.resetProgress();
    // Steps of 30 reach 30, 60 and 90. The next would be 120, so the bar is set to 100 instead and
    // the run ends.
    sheet.incrementProgressBar(30);
    ASSERT_TRUE(waitFor([&] { return sheet.progressBar()->value() == 100; }, 5000));
    sheet.resetProgress();
    sheet.incrementProgressBar(0);
    sheet.incrementProgressBar(-5);
    settle(120);
    EXPECT_EQ(sheet.progressBar()->value(), 0);

    // The pending mark is shared state outside the sheet. The first call to setProgressBarFull()
    // uses it up and plays the sound; the second finds it cleared and stays silent.
    setExportCompletionSoundPending(true);
    sheet.setProgressBarFull();
    sheet.setProgressBarFull();
    EXPECT_EQ(sheet.progressBar()->value(), 100);
    EXPECT_EQ(played, QStringList{QStringLiteral("Glass")});
}

// The document window's Academy button opens the tutorials window and stays
// on while it is open; a second click, or the window closing, turns it off;
// the Window menu's Academy does the same.
TEST(AcademyWindowUi, TheToolbarButtonFollowsTheWindow)
{
    LoopbackSite site;
    Fixture f;
    f.prefs.setText(QStringLiteral("academySiteURL"), site.address());
    AppDelegate delegate(f.prefs);
    // Launched (the start stops at the terms, with no windows to show them):
    // the program's delegate now.
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(AppDelegate::instance(), &delegate);
    mainAppWindow window;
    window.show();
    auto *button = window.findChild<windowToggleButtons *>(QStringLiteral("academyWindowButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Academy"));
    // The window is looked up afresh each time, so the test holds no pointer across a close. The
    // result is null until the tutorials window has been made.
    auto academy = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<academyWindow *>(top))
                return w;
        return static_cast<academyWindow *>(nullptr);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(academy(), nullptr);
    EXPECT_TRUE(academy()->isVisible());
    EXPECT_TRUE(button->isChecked());
    EXPECT_NE(academy()->findChild<appWindowRestorable *>(), nullptr) << "it keeps its frame per screen";
    QTest::mouseClick(button, Qt::LeftButton);
    // academy() is used here without a null check, so the second click must hide the window and
    // leave the object in place.
    EXPECT_FALSE(academy()->isVisible());
    EXPECT_FALSE(button->isChecked());

    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    // The enabled states are brought up to date first, because trigger() on a disabled action does
    // nothing.
    menu->validateMenuItems();
    QAction *item = menu->actionForCommand(QStringLiteral("openAcademy"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    EXPECT_TRUE(academy()->isVisible());
    EXPECT_TRUE(button->isChecked());
    // Closed directly, not through the button or the menu, so the button has to learn of it from
    // the window.
    academy()->close();
    EXPECT_FALSE(button->isChecked());
}

} // namespace
} // namespace zunds
