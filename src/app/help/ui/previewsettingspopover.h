#pragma once

#include <QFrame>

namespace zunds {

class Preferences;
class prefsCheckBox;

// The device preview's options: link preview and synchronised scrolling,
// clicks and field input. Each box edits the user-defaults key named in its
// `prefsName` and writes it as soon as it changes.
class previewSettingsPopoverVC : public QFrame
{
    Q_OBJECT
public:
    explicit previewSettingsPopoverVC(Preferences &prefs, QWidget *parent = nullptr);

    prefsCheckBox *linkPreviewCheckbox() const { return m_boxes[0]; }
    prefsCheckBox *syncScrollCheckbox() const { return m_boxes[1]; }
    prefsCheckBox *syncClickCheckbox() const { return m_boxes[2]; }
    prefsCheckBox *syncInputCheckbox() const { return m_boxes[3]; }

    // Stores the sender's state as a number (1 or 0) under its prefsName.
    void setCheckboxOption(prefsCheckBox *sender);
    // Shows the options as a popover under `anchor` (or where it is when none).
    void showBelow(QWidget *anchor);

private:
    Preferences &m_prefs;
    prefsCheckBox *m_boxes[4] = {};
};

} // namespace zunds
