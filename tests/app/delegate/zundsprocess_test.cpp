// Starts the real Zunds program offscreen with an empty home folder.
#include "platform/preferences.h"
#include "support/testenvironment.h"
#include "support/testzip.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QRegularExpression>
#include <QUrl>

namespace zunds {
namespace {

class ZundsProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Trees built without the windowed program (sanitizer builds) have no Zunds.
        if (!QFileInfo(binary()).isExecutable())
            GTEST_SKIP() << "no Zunds program in this build: " << binary().toStdString();
        QDir().mkpath(home());
        QDir().mkpath(dir.path() + "/runtime");
        QDir().mkpath(dir.path() + "/tmp");
        QFile::setPermissions(dir.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        if (HasFailure()) {
            QFile log(support() + "/logs/runtime.log");
            if (log.open(QIODevice::ReadOnly))
                std::cout << "---- runtime.log ----\n"
                          << log.readAll().toStdString() << "---------------------\n";
        }
        for (QProcess *p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    static QString binary() { return QStringLiteral(ZUNDS_BINARY_DIR) + "/src/Zunds"; }
    QString home() const { return dir.path() + "/home"; }
    QString support() const { return home() + "/.local/share/Zunds 7"; }
    QString settingsFile() const { return home() + "/.config/pelmora/Zunds.conf"; }

    // Past the terms and the first-run set-up, the bridge off and every
    // outside address on a closed local port.
    void writeLaterStartSettings(const QString &theme = {})
    {
        {
            Preferences prefs(settingsFile());
            prefs.setBool("termsConditionsAgreeV8", true);
            prefs.setBool("ZundsAlreadyBeenLaunched", true);
            prefs.setBool("useMCPServer", false);
            if (!theme.isEmpty())
                prefs.setText("AppThemeStyle", theme);
            prefs.sync();
        }
        test::closeOutsideAddresses(settingsFile());
    }

    void start(QProcess &process, const QStringList &args = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "ZUNDS_SUPPORT_DIR"})
            env.remove(QString::fromLatin1(name));
        env.insert("HOME", home());
        if (!m_path.isEmpty())
            env.insert("PATH", m_path);
        env.insert("XDG_RUNTIME_DIR", dir.path() + "/runtime");
        env.insert("TMPDIR", dir.path() + "/tmp");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.path() + "/no-bus");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(binary(), args);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Waits until the text shows up in what the process wrote to standard
    // error (before the runtime log takes it over) or in the runtime log.
    bool waitFor(QProcess &process, const QByteArray &text, int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            process.waitForReadyRead(100);
            m_output += process.readAllStandardError();
            if (m_output.contains(text))
                return true;
            QFile log(support() + "/logs/runtime.log");
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains(text))
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }

    void quitCleanly(QProcess &process)
    {
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    QTemporaryDir dir;
    QProcess first, second;
    QByteArray m_output;
    QString m_path; // PATH of the programs started, when set
};

TEST_F(ZundsProcessTest, FirstStartShowsTheTermsAndCreatesNothing)
{
    start(first);
    ASSERT_TRUE(waitFor(first, "Terms window shown")) << m_output.toStdString();
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(support()));
    EXPECT_FALSE(QFileInfo::exists(home() + "/.local/share"));
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    quitCleanly(first);
    EXPECT_FALSE(QFileInfo::exists(support()));
}

TEST_F(ZundsProcessTest, LaterStartRecreatesTheLogAndTakesFilesFromASecondStart)
{
    writeLaterStartSettings("Dark");
    QDir().mkpath(support() + "/logs");
    {
        QFile old(support() + "/logs/runtime.log");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("line from the last run\n");
    }
    // Theme files dropped into the themes folder that are refused at
    // start-up, each named in the new log, and one whose hostile rule alone
    // is left out.
    const QString themes = support() + "/themes/";
    QDir().mkpath(themes);
    {
        QFile locked(themes + "locked.zundstheme");
        ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
        locked.write("ZNDSENC1 enciphered");
    }
    ASSERT_FALSE(writeTestZip(themes + "badid.zundstheme", {{"theme.json", R"({"id":"../up","name":"Up"})"}}).isEmpty());
    ASSERT_FALSE(writeTestZip(themes + "slip.zundstheme", {{"theme.json", R"({"id":"slip"})"}, {"../../x", "x"}})
                     .isEmpty());
    ASSERT_FALSE(writeTestZip(themes + "huge.zundstheme",
                              {{"theme.json", R"({"id":"huge","name":")" + QByteArray(1100 * 1024, 'a') + R"("})"}})
                     .isEmpty());
    ASSERT_FALSE(writeTestZip(themes + "partly.zundstheme",
                              {{"theme.json", R"({"id":"partly","name":"Partly","rules":[)"
                                              R"({"id":"bad","selector":"h1","property":"color","value":"red} body{display:none"},)"
                                              R"({"id":"good","selector":"h2","property":"color","value":"blue"}]})"}})
                     .isEmpty());
    ASSERT_TRUE(QFile::link(themes + "partly.zundstheme", themes + "link.zundstheme"));

    start(first);
    ASSERT_TRUE(waitFor(first, "Start window opened")) << m_output.toStdString();
    QFile log(support() + "/logs/runtime.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_FALSE(text.contains("line from the last run"));
    EXPECT_TRUE(text.contains("Zunds 7.0.0 started"));
    for (const char *file : {"locked", "badid", "slip", "huge", "link"})
        EXPECT_TRUE(text.contains("Theme file refused: " + themes.toUtf8() + file + ".zundstheme"))
            << file << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("Theme " + themes.toUtf8() + "partly.zundstheme left out")) << text.toStdString();
    EXPECT_FALSE(text.contains("Theme file refused: " + themes.toUtf8() + "partly.zundstheme"));

    for (const char *folder : {"data", "fesks", "fonts", "site-templates-core", "icon-library-core", "themes",
                               "core-zunds", "themes-core", "icons", "zunds", "logs", "code/css", "code/js"})
        EXPECT_TRUE(QFileInfo(support() + "/" + folder).isDir()) << folder;

    Preferences prefs(settingsFile());
    EXPECT_EQ(prefs.stringValue("playSoundEffects"), "1");  // added on a later start
    EXPECT_TRUE(prefs.boolValue("fontManagerLeftSidebar")); // written at every start
    EXPECT_EQ(prefs.stringValue("AppThemeStyle"), "Dark");  // left alone
    EXPECT_FALSE(prefs.contains("AppWorkMode"));            // first-launch only

    start(second, {"site.zund"});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitFor(first, "Files handed over: 1"));

    // The start-up checks of the update and notice feeds asked the closed
    // local port, never the real feeds.
    EXPECT_TRUE(waitFor(first, "Update check failed"));
    EXPECT_TRUE(waitFor(first, "Notification fetch error"));
    QFile after(support() + "/logs/runtime.log");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    for (const QByteArray &line : after.readAll().split('\n'))
        if (line.contains("Update check failed") || line.contains("Notification fetch error"))
            EXPECT_FALSE(line.contains("zunds.app")) << line.toStdString();

    quitCleanly(first);
}

// `Zunds --preview-in-browser` asks the running copy to show its active
// page in the default browser and ends; the desktop's opener (a stand-in
// `xdg-open` on PATH that writes down what it is given) gets the preview
// server's address. The offscreen platform has no opener: there the
// address the program handed to the desktop is read from its output.
TEST_F(ZundsProcessTest, PreviewInBrowserFromASecondStartOpensTheServedPage)
{
    writeLaterStartSettings();
    const QString bin = dir.path() + "/bin";
    const QString opened = dir.path() + "/opened.txt";
    QDir().mkpath(bin);
    {
        QFile opener(bin + "/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.toUtf8() + "'\n");
    }
    QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString project = dir.path() + "/site.zund";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"), project));
    m_path = bin + ":" + qEnvironmentVariable("PATH");

    start(first, {project});
    // What the desktop was asked to open: the stand-in's notes, else the
    // offscreen platform's refusal naming the address.
    auto openedAddress = [&] {
        first.waitForReadyRead(100);
        m_output += first.readAllStandardError();
        QFile file(opened);
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll()).trimmed();
            if (!text.isEmpty())
                return text.split('\n').first();
        }
        QFile log(support() + "/logs/runtime.log");
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        static const QRegularExpression refused(QStringLiteral("openUrl\\(\\) for '([^']+)'"));
        return refused.match(QString::fromUtf8(m_output + logged)).captured(1);
    };
    // Until the running copy has its document window, the request finds none.
    QString address;
    QDeadlineTimer deadline(90000);
    while (address.isEmpty() && !deadline.hasExpired() && first.state() == QProcess::Running) {
        start(second, {"--preview-in-browser"});
        ASSERT_TRUE(second.waitForFinished(15000));
        QDeadlineTimer settle(3000);
        while ((address = openedAddress()).isEmpty() && !settle.hasExpired()) {
        }
    }
    ASSERT_FALSE(address.isEmpty()) << m_output.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << "the running copy took the request";
    const QUrl url(address);
    EXPECT_EQ(url.scheme(), QStringLiteral("http")) << address.toStdString();
    EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1")) << address.toStdString();
    EXPECT_GT(url.port(), 0);
    EXPECT_TRUE(url.path().endsWith(QStringLiteral(".html")) || url.path().endsWith(QLatin1Char('/')))
        << address.toStdString();
    quitCleanly(first);
}

} // namespace
} // namespace zunds
