/*
 * Shows a button while there are zones to list and opens a menu with one row per zone. A chosen
 * row passes its zone key to the openZone callback.
 */
#include "code/zones/ui/usedcodezonebutton.h"

#include <QMenu>

namespace zunds {

usedCodeZonePopoverBtn::usedCodeZonePopoverBtn(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("usedCodePopoverBtn"));
    setText(QStringLiteral("</>"));
    setToolTip(tr("Page Contains Custom Code"));
    setAutoRaise(true);
    hide();
    connect(this, &QToolButton::clicked, this, &usedCodeZonePopoverBtn::openPopover);
}

void usedCodeZonePopoverBtn::setUsedCodeZoneArray(const QList<UsedCodeZone> &zones)
{
    m_zones = zones;
    setVisible(!m_zones.isEmpty());
    // isVisible() is still false while a parent is hidden, so raising waits until the button is
    // really on screen.
    if (isVisible())
        raise();
}

QStringList usedCodeZonePopoverBtn::rowTexts() const
{
    QStringList rows;
    // In a menu, text after the tab goes into the shortcut column, which lines up the counts.
    for (const UsedCodeZone &zone : m_zones)
        rows << QStringLiteral("%1\t%2:%3").arg(tr(qPrintable(zone.title)), tr("Lines")).arg(usedZoneLineCount(zone.content));
    return rows;
}

void usedCodeZonePopoverBtn::openPopover()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("usedCodeZonePopover"));
    const QStringList rows = rowTexts();
    for (int i = 0; i < m_zones.size(); ++i) {
        // The key is copied into the action, so it does not depend on m_zones staying unchanged.
        const QString key = m_zones.at(i).zone;
        menu.addAction(rows.at(i), this, [this, key] {
            if (openZone)
                openZone(key);
        });
    }
    // exec() returns only after the menu closes, so the local menu lives long enough.
    menu.exec(mapToGlobal(QPoint(0, height())));
}

} // namespace zunds
