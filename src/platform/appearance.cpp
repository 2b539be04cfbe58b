/*
 * Answers whether the desktop prefers dark colours and reduced motion by asking the desktop portal
 * over D-Bus. The constructor reads three settings with blocking calls and then subscribes to the
 * portal's change signal, so the getters answer from cached members without further D-Bus calls.
 * The slot updates the same members and emits a signal when a cached result changes. Without a
 * usable colour scheme, the application palette decides.
 */
#include "platform/appearance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace zunds {

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// Desktops that follow GNOME's settings publish their animation switch here.
const QString kInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");
// Newer portals say it themselves: 0 no preference, 1 reduce.
const QString kReducedMotionKey = QStringLiteral("reduced-motion");

QVariant unwrap(QVariant v)
{
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// The portal wraps the value in one or two variants depending on its version.
int unwrapScheme(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    // A missing or non-numeric value fails the conversion and becomes -1, which m_scheme uses for
    // no portal.
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    return ok ? int(scheme) : -1;
}
} // namespace

PortalAppearance::PortalAppearance(QObject *parent) : PortalAppearance(QDBusConnection::sessionBus(), parent) {}

PortalAppearance::PortalAppearance(const QDBusConnection &bus, QObject *parent) : SystemAppearance(parent), m_bus(bus)
{
    m_scheme = unwrapScheme(readPortalSetting(kGroup, kKey));
    const QVariant animations = unwrap(readPortalSetting(kInterfaceGroup, kAnimationsKey));
    // Only a real bool counts: the -1 or invalid variant of a failed read must not be converted
    // and taken for switched-off animations.
    m_animationsOff = animations.typeId() == QMetaType::Bool && !animations.toBool();
    const QVariant reduced = unwrap(readPortalSetting(kGroup, kReducedMotionKey));
    bool ok = false;
    m_portalReducedMotion = reduced.isValid() && reduced.toUInt(&ok) == 1 && ok;
    m_reduceMotion = m_animationsOff || m_portalReducedMotion;
    // This string-based connect is matched at run time, so the SLOT text must keep the slot's
    // exact name and parameter types or no changes arrive.
    if (m_bus.isConnected())
        m_bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

QVariant PortalAppearance::readPortalSetting(const QString &group, const QString &key) const
{
    // Without a connection or a registered portal no Read call is sent. The -1 stays -1 in
    // unwrapScheme, is not a bool and is not 1, so it counts as no answer for each of the three
    // settings.
    if (!m_bus.isConnected() || !m_bus.interface() ||
        !m_bus.interface()->isServiceRegistered(kPortalService).value())
        return -1;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, QStringLiteral("Read"));
    call << group << key;
    // A local service; a short bound keeps a hung portal from stalling start-up.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QString PortalAppearance::interfaceStyle() const
{
    if (m_scheme == 1)
        return QStringLiteral("Dark");
    // An explicit portal answer settles it, 0 included; only -1 or a value outside 0 to 2 goes on
    // to the palette.
    if (m_scheme == 0 || m_scheme == 2)
        return QString();
    // The palette needs a GUI application; with a plain QCoreApplication, or none, the answer is
    // "".
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QString();
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness()
               ? QStringLiteral("Dark")
               : QString();
}

void PortalAppearance::portalSettingChanged(const QString &group, const QString &key,
                                            const QDBusVariant &value)
{
    const bool animationsKey = group == kInterfaceGroup && key == kAnimationsKey;
    const bool reducedKey = group == kGroup && key == kReducedMotionKey;
    if (animationsKey || reducedKey) {
        const QVariant v = unwrap(value.variant());
        if (animationsKey) {
            m_animationsOff = v.typeId() == QMetaType::Bool && !v.toBool();
        } else {
            bool ok = false;
            m_portalReducedMotion = v.toUInt(&ok) == 1 && ok;
        }
        const bool reduce = m_animationsOff || m_portalReducedMotion;
        // Two sources feed one answer, so only a change of the combined result is announced: with
        // animations already off, reduced-motion going from 0 to 1 emits nothing.
        if (reduce != m_reduceMotion) {
            m_reduceMotion = reduce;
            Q_EMIT reduceMotionChanged();
        }
        return;
    }
    if (group != kGroup || key != kKey)
        return;
    const int scheme = unwrapScheme(value.variant());
    if (scheme == m_scheme)
        return;
    // Stored before the signal, so a listener that calls interfaceStyle() gets the new answer.
    m_scheme = scheme;
    Q_EMIT interfaceStyleChanged();
}

} // namespace zunds
