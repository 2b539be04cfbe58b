/*
 * Draws a template image in a button's current tint and announces each press to the whole program.
 * Turning the button on picks a new tint and redraws the icon, and the press goes out through the
 * one shared ShellNotifications object.
 */
#include "app/shell/ui/windowtogglebuttons.h"

#include "app/shell/windowcontrols.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

namespace zunds {

ShellNotifications &ShellNotifications::instance()
{
    static ShellNotifications notifications;
    return notifications;
}

windowToggleButtons::windowToggleButtons(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    m_tint = palette().color(QPalette::ButtonText);
    // toggled fires for setState as well as for clicks, so both reach the tint by the same path;
    // setting the state it already has emits nothing.
    connect(this, &QAbstractButton::toggled, this, &windowToggleButtons::stateChanged);
}

void windowToggleButtons::setTemplateImage(const QImage &image)
{
    m_template = image;
    redrawIcon();
}

void windowToggleButtons::setContentTintColor(const QColor &tint)
{
    m_tint = tint;
    redrawIcon();
}

void windowToggleButtons::stateChanged(bool on)
{
    if (const auto tint = toggleButtonTint(on, appDarkMode(), palette().color(QPalette::Highlight)))
        setContentTintColor(*tint);
}

void windowToggleButtons::redrawIcon()
{
    // A tint can be set before there is an image; it is kept and used when setTemplateImage
    // supplies one.
    if (m_template.isNull())
        return;
    setIcon(QIcon(QPixmap::fromImage(tintedImageFromImage(m_template, m_tint))));
}

void windowToggleButtons::mousePressEvent(QMouseEvent *event)
{
    // A click while another program is active brings this one forward and
    // makes the button's window active before the button reacts.
    if (QWidget *own = window();
        own && (QGuiApplication::applicationState() != Qt::ApplicationActive || !own->isActiveWindow()))
        own->activateWindow();
    QToolButton::mousePressEvent(event);
    Q_EMIT ShellNotifications::instance().makeAppMainWindowKey();
}

} // namespace zunds
