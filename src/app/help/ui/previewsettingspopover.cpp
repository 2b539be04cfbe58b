/*
 * Builds a popup of check boxes from one table of preference keys and titles. Each box is filled
 * from the preferences at construction and carries its key, which the toggle handler uses to write
 * the change back.
 */
#include "app/help/ui/previewsettingspopover.h"

#include "controls/ui/checkboxes.h"
#include "platform/preferences.h"

#include <QVBoxLayout>

namespace zunds {

previewSettingsPopoverVC::previewSettingsPopoverVC(Preferences &prefs, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_prefs(prefs)
{
    setObjectName(QStringLiteral("previewSettingsPopoverVC"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    // The order is fixed: the header's accessors pick boxes by index, so syncScrollCheckbox() is
    // the second row.
    const struct
    {
        const char *key;
        const char *title;
    } options[] = {
        {"link_preview", QT_TR_NOOP("Link Preview")},
        {"preview_sync_scroll", QT_TR_NOOP("Sync Scrolling")},
        {"preview_sync_clicks", QT_TR_NOOP("Sync Clicks")},
        {"preview_sync_input", QT_TR_NOOP("Sync Input")},
    };
    for (int i = 0; i < 4; ++i) {
        auto *box = new prefsCheckBox(tr(options[i].title), this);
        box->prefsName = QString::fromLatin1(options[i].key);
        box->setObjectName(box->prefsName);
        // Set before the signal is connected, so that filling the box does not write the value
        // back.
        box->setChecked(m_prefs.boolValue(box->prefsName));
        connect(box, &QCheckBox::toggled, this, [this, box] { setCheckboxOption(box); });
        layout->addWidget(box);
        m_boxes[i] = box;
    }
}

void previewSettingsPopoverVC::setCheckboxOption(prefsCheckBox *sender)
{
    if (sender && !sender->prefsName.isEmpty())
        m_prefs.setNumber(sender->prefsName, sender->isChecked() ? 1 : 0);
}

void previewSettingsPopoverVC::showBelow(QWidget *anchor)
{
    adjustSize();
    // The anchor's lower left corner: under a button 24 high, the popup starts 24 below the
    // button's top.
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

} // namespace zunds
