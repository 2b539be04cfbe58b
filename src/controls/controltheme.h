#pragma once

#include <QObject>
#include <QString>

namespace zunds {

// The interface theme every custom control draws with: the program-wide dark
// flag, the screen scale (hairlines are 0.5 wide on dense screens) and the
// one signal on which all open controls recolour at once. Whoever decides
// the theme (the application delegate) sets it here; controls only read it.
class ControlTheme : public QObject
{
    Q_OBJECT
public:
    static ControlTheme &instance();

    bool appDarkMode() const { return m_dark; }
    // Emits changeAppColour only when the flag really changes.
    void setAppDarkMode(bool dark);

    double screenScale() const { return m_screenScale; }
    void setScreenScale(double scale) { m_screenScale = scale; }
    // Width of the controls' hairlines for the current screen scale.
    double hairlineWidth() const { return m_screenScale > 1.0 ? 0.5 : 1.0; }

Q_SIGNALS:
    void changeAppColour();

private:
    ControlTheme() = default;
    bool m_dark = false;
    double m_screenScale = 1.0;
};

// Shorthand for ControlTheme::instance().appDarkMode().
bool appDarkMode();

// The localised form of an interface text (the text itself is the key);
// empty texts stay empty.
QString localizedText(const QString &text);

} // namespace zunds
