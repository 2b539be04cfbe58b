#pragma once

#include "code/zones/usedcodezones.h"

#include <QToolButton>
#include <functional>

namespace zunds {

// The small button that says the selected page is affected by custom code;
// its popup lists the zones with their line counts, and choosing one opens
// that zone in the code editor.
class usedCodeZonePopoverBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit usedCodeZonePopoverBtn(QWidget *parent = nullptr);

    // Shows the list (the button hides while it is empty).
    void setUsedCodeZoneArray(const QList<UsedCodeZone> &zones);
    const QList<UsedCodeZone> &usedCodeZoneArray() const { return m_zones; }
    // Opens the zone with that key.
    std::function<void(const QString &zone)> openZone;

    // The popup's rows as shown: "title  Lines:n".
    QStringList rowTexts() const;
    void openPopover();

private:
    QList<UsedCodeZone> m_zones;
};

} // namespace zunds
