#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

namespace zunds {

// The desktop's light or dark preference: "Dark" while the desktop prefers
// dark, otherwise "" (the same answer the program reads on every platform).
class SystemAppearance : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString interfaceStyle() const = 0;
    // The desktop asks for reduced motion (animations switched off).
    virtual bool reduceMotion() const { return false; }

Q_SIGNALS:
    // The desktop switched between light and dark.
    void interfaceStyleChanged();
    void reduceMotionChanged();
};

// Reads the desktop portal's org.freedesktop.appearance color-scheme and
// follows its changes; where no portal answers, judges the palette. Reduced
// motion: the portal's reduced-motion where it offers one, or GNOME's
// animations switched off.
class PortalAppearance : public SystemAppearance
{
    Q_OBJECT
public:
    explicit PortalAppearance(QObject *parent = nullptr);
    // Over a given bus (the session bus above).
    explicit PortalAppearance(const QDBusConnection &bus, QObject *parent = nullptr);
    QString interfaceStyle() const override;
    bool reduceMotion() const override { return m_reduceMotion; }

private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QVariant readPortalSetting(const QString &group, const QString &key) const;

    QDBusConnection m_bus;
    int m_scheme = -1; // 0 no preference, 1 dark, 2 light, -1 no portal
    bool m_reduceMotion = false;
    bool m_animationsOff = false;       // GNOME's enable-animations is off
    bool m_portalReducedMotion = false; // the portal's reduced-motion asks for it
};

} // namespace zunds
