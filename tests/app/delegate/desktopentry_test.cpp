#include "app/delegate/desktopentry.h"
#include "support/testfiles.h"

#include "support/envguard.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::EnvGuard;

std::optional<CommandResult> run(const QString &program, const QStringList &args)
{
    return runCommandWithTimeout(program, args);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using test::writeFile;

TEST(DesktopEntry, ExecQuotesAndEscapesThePath)
{
    const struct
    {
        const char *path;
        const char *exec;
    } cases[] = {
        {"/opt/zunds/Zunds", "/opt/zunds/Zunds %u"},
        {"/home/a b/Zunds", "\"/home/a b/Zunds\" %u"},
        {"/home/$x/Zunds", "\"/home/\\\\$x/Zunds\" %u"},
        {"/home/q\"/Zunds", "\"/home/q\\\\\"/Zunds\" %u"},
        {"/home/b\\s/Zunds", "\"/home/b\\\\\\\\s/Zunds\" %u"},
        {"/home/100%/Zunds", "/home/100%%/Zunds %u"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(desktopEntryExecValue(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec));
    }
    EXPECT_FALSE(desktopEntryExecValue("Zunds"));
    EXPECT_FALSE(desktopEntryExecValue("/home/a\nb/Zunds"));
}

class SchemeRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xdg-mime").isEmpty() ||
            QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
            GTEST_SKIP() << "xdg-utils or desktop-file-utils missing (scripts/install-deps.sh installs them)";
    }
    QString entry() const { return dir.filePath("data/applications/zunds.desktop"); }
    QString defaultHandler() const
    {
        const auto result = run("xdg-mime", {"query", "default", kURLSchemeMimeType});
        return result ? result->output.trimmed() : QString("(failed)");
    }

    QTemporaryDir dir;
    EnvGuard home{"HOME", dir.filePath("home")};
    EnvGuard data{"XDG_DATA_HOME", dir.filePath("data")};
    EnvGuard config{"XDG_CONFIG_HOME", dir.filePath("config")};
    // The generic road of xdg-mime: no desktop environment's own tools.
    EnvGuard desktop{"XDG_CURRENT_DESKTOP", QByteArray()};
    EnvGuard session{"DESKTOP_SESSION", QByteArray()};
    EnvGuard kde{"KDE_FULL_SESSION", QByteArray()};
    EnvGuard gnome{"GNOME_DESKTOP_SESSION_ID", QByteArray()};
};

TEST_F(SchemeRegistrationTest, FreshDesktopGetsAValidEntryThatHandlesTheScheme)
{
    const QString program = dir.filePath("my apps/Zunds");
    const SchemeRegistration result = registerZundsURLScheme(dir.filePath("data"), program, run);
    EXPECT_TRUE(result.entryWritten) << result.message.toStdString();
    const auto validation = run("desktop-file-validate", {entry()});
    ASSERT_TRUE(validation);
    EXPECT_EQ(validation->exitCode, 0) << validation->output.toStdString();
    EXPECT_EQ(defaultHandler(), kDesktopEntryName);

    // A second start finds its entry current and writes nothing.
    const SchemeRegistration again = registerZundsURLScheme(dir.filePath("data"), program, run);
    EXPECT_FALSE(again.entryWritten);
    EXPECT_TRUE(again.entryIsOurs);

    // The program moved: the stale entry of ours is rewritten.
    const SchemeRegistration moved = registerZundsURLScheme(dir.filePath("data"), "/opt/Zunds", run);
    EXPECT_TRUE(moved.entryWritten);
    EXPECT_TRUE(readAll(entry()).contains("Exec=/opt/Zunds %u"));
}

TEST_F(SchemeRegistrationTest, AHandlerChosenBeforeStaysAndForeignEntriesAreLeftAlone)
{
    writeFile(dir.filePath("data/applications/other.desktop"),
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/true %u\n"
              "MimeType=x-scheme-handler/zundsapp;\n");
    ASSERT_TRUE(run("xdg-mime", {"default", "other.desktop", kURLSchemeMimeType}));
    ASSERT_EQ(defaultHandler(), "other.desktop");
    const SchemeRegistration result = registerZundsURLScheme(dir.filePath("data"), "/opt/Zunds", run);
    EXPECT_TRUE(result.entryWritten);
    EXPECT_FALSE(result.madeDefault);
    EXPECT_EQ(defaultHandler(), "other.desktop");

    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/mine\n";
    writeFile(entry(), foreign);
    const SchemeRegistration refused = registerZundsURLScheme(dir.filePath("data"), "/opt/Zunds", run);
    EXPECT_FALSE(refused.entryWritten);
    EXPECT_FALSE(refused.entryIsOurs);
    EXPECT_EQ(readAll(entry()), foreign);
}

} // namespace
} // namespace zunds
