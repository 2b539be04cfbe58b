/*
 * Keeps the shared theme object, signals changes of its dark flag, and looks up translations of
 * interface texts.
 */
#include "controls/controltheme.h"

#include <QCoreApplication>

namespace zunds {

ControlTheme &ControlTheme::instance()
{
    static ControlTheme theme;
    return theme;
}

void ControlTheme::setAppDarkMode(bool dark)
{
    if (m_dark == dark)
        return;
    // Stored before the signal, so a slot that reads appDarkMode() during the emit gets the new
    // value.
    m_dark = dark;
    Q_EMIT changeAppColour();
}

bool appDarkMode()
{
    return ControlTheme::instance().appDarkMode();
}

QString localizedText(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QCoreApplication::translate("Zunds", text.toUtf8().constData());
}

} // namespace zunds
