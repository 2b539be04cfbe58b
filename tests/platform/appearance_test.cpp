// The desktop portal's appearance settings read over a private session bus
// with a portal of our own: each setting is asked for by its own group and
// key, and a change of reduced motion arrives live.

#include "platform/appearance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// org.freedesktop.portal.Settings over a table of values; an unknown setting
// gets the portal's NotFound error, as the real portal answers.
class FakePortalSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    void set(const QString &group, const QString &key, const QVariant &value)
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(group + QLatin1Char('\n') + key, value);
    }
    QStringList asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        m_asked << group + QLatin1Char(' ') + key;
        const auto it = m_values.constFind(group + QLatin1Char('\n') + key);
        if (it == m_values.cend()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        // Older portals wrap the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*it)));
    }

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
    QStringList m_asked;
};

struct PortalAppearanceTest : ::testing::Test
{
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(bus.waitForStarted());
        while (!bus.canReadLine() && bus.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        // The portal answers on a thread of its own, as another process
        // would: the reader blocks on its calls.
        portal = new FakePortalSettings;
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        portal->moveToThread(&portalThread);
        QObject::connect(&portalThread, &QThread::finished, portal, &QObject::deleteLater);
        portalThread.start();
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        portalThread.quit();
        portalThread.wait();
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
    }
    QDBusConnection reader() { return QDBusConnection::connectToBus(address, QStringLiteral("reader")); }

    QProcess bus;
    QString address;
    FakePortalSettings *portal = nullptr;
    QThread portalThread;
};

TEST_F(PortalAppearanceTest, EachSettingIsReadByItsOwnKey)
{
    struct Row
    {
        const char *what;
        QVariant animations;   // GNOME's enable-animations, invalid: not offered
        QVariant reduced;      // the portal's reduced-motion, invalid: not offered
        uint scheme;
        bool reduceMotion;
        const char *style;
    };
    const Row rows[] = {
        {"animations off, dark", QVariant(false), QVariant(), 1, true, "Dark"},
        {"animations on, light", QVariant(true), QVariant(), 2, false, ""},
        {"the portal asks for it", QVariant(true), QVariant(1u), 0, true, ""},
        {"the portal asks for none", QVariant(), QVariant(0u), 1, false, "Dark"},
    };
    for (const Row &row : rows) {
        portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), row.scheme);
        if (row.animations.isValid())
            portal->set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                          row.animations);
        if (row.reduced.isValid())
            portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), row.reduced);
        zunds::PortalAppearance appearance(reader());
        EXPECT_EQ(appearance.reduceMotion(), row.reduceMotion) << row.what;
        EXPECT_EQ(appearance.interfaceStyle(), QString::fromLatin1(row.style)) << row.what;
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
    }
    const QStringList asked = portal->asked();
    EXPECT_TRUE(asked.contains(QStringLiteral("org.gnome.desktop.interface enable-animations")));
    EXPECT_TRUE(asked.contains(QStringLiteral("org.freedesktop.appearance reduced-motion")));
}

TEST_F(PortalAppearanceTest, ReducedMotionFollowsThePortalLive)
{
    portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u);
    zunds::PortalAppearance appearance(reader());
    ASSERT_FALSE(appearance.reduceMotion());
    QSignalSpy changed(&appearance, &zunds::SystemAppearance::reduceMotionChanged);
    QMetaObject::invokeMethod(portal, [this] {
        Q_EMIT portal->SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"),
                                     QDBusVariant(QVariant(1u)));
    });
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_TRUE(appearance.reduceMotion());
    // GNOME's switch turned off as well changes nothing more; both back on does.
    QMetaObject::invokeMethod(portal, [this] {
        Q_EMIT portal->SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                                     QDBusVariant(QVariant(false)));
        Q_EMIT portal->SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                                     QDBusVariant(QVariant(true)));
        Q_EMIT portal->SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"),
                                     QDBusVariant(QVariant(0u)));
    });
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_FALSE(appearance.reduceMotion());
    EXPECT_EQ(changed.size(), 2);
}

} // namespace

#include "appearance_test.moc"
