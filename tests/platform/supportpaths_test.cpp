/*
 * Checks how the support folder is chosen: ZUNDS_SUPPORT_DIR wins and has its ".." resolved, then
 * an absolute XDG_DATA_HOME counts, then the home folder.
 */
#include "platform/supportpaths.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zunds {
namespace {

using test::EnvGuard;

TEST(SupportPaths, OverrideWinsThenXdgThenHome)
{
    {
        EnvGuard support("ZUNDS_SUPPORT_DIR", "/tmp/zunds-x/../zunds-y");
        EXPECT_EQ(supportFolderPath(), QStringLiteral("/tmp/zunds-y"));
    }
    // Has to outlive both cases below, since an override still set would win over them.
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
