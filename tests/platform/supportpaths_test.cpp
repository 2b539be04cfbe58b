#include "platform/supportpaths.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zunds {
namespace {

struct EnvGuard {
    QByteArray name, old;
    bool had;
    EnvGuard(const char *n, const QByteArray &value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        if (value.isNull())
            qunsetenv(n);
        else
            qputenv(n, value);
    }
    ~EnvGuard()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

TEST(SupportPaths, OverrideWinsThenXdgThenHome)
{
    {
        EnvGuard support("ZUNDS_SUPPORT_DIR", "/tmp/zunds-x/../zunds-y");
        EXPECT_EQ(supportFolderPath(), QStringLiteral("/tmp/zunds-y"));
    }
    EnvGuard support("ZUNDS_SUPPORT_DIR", QByteArray());
    {
        EnvGuard xdg("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(supportFolderPath(), QStringLiteral("/data/here/Zunds 7"));
    }
    {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        EnvGuard xdg("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(supportFolderPath(), QDir::homePath() + QStringLiteral("/.local/share/Zunds 7"));
    }
}

} // namespace
} // namespace zunds
