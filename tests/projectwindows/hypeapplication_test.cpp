// The animation application's desktop entry and its icon.
#include "app/tabs/hypeapplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

TEST(HypeIcon, FirstInstalledEntryWithAnIconDecides)
{
    QTemporaryDir local, system;
    ASSERT_TRUE(local.isValid() && system.isValid());
    const QStringList dirs = {local.path(), system.path()};
    EXPECT_EQ(hypeDesktopEntryIcon(dirs), QString());

    auto write = [](const QString &dir, const QString &id, const QByteArray &body) {
        QFile f(QDir(dir).filePath(id + QStringLiteral(".desktop")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    write(system.path(), QStringLiteral("com.tumult.Hype5"),
          "[Desktop Entry]\nName=Hype 5\nExec=hype5\nIcon=hype5\n");
    EXPECT_EQ(hypeDesktopEntryIcon(dirs), QStringLiteral("hype5"));

    // The older application is asked for first; an Icon key in another group
    // does not count.
    write(local.path(), QStringLiteral("com.tumult.Hype4"),
          "[Desktop Action new]\nIcon=wrong\n[Desktop Entry]\nName=Hype 4\nIcon = /opt/hype4/icon.png\n");
    EXPECT_EQ(hypeDesktopEntryIcon(dirs), QStringLiteral("/opt/hype4/icon.png"));
}
