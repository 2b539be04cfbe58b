#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QComboBox;

namespace zunds {

class prefsCheckBox;

// The canvas settings sheet: five canvas display options (each a class on
// the page's root) and a filter that simulates a visual impairment. It is
// made once per document window and shown window-modal over it.
class canvasSettings : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        // The option's state as the document window records it.
        std::function<bool(const QString &className)> optionState;
        // Toggles the option's class on the canvas (and the code page) and
        // records the new state.
        std::function<void(const QString &className, bool on)> toggleOption;
        std::function<void(const QString &script)> executeJS;
        std::function<void()> openHelpURL;
    };

    explicit canvasSettings(Hooks hooks, QWidget *parent = nullptr);

    // The check box of an option by its name ("wireframeModeCheck").
    prefsCheckBox *checkBox(const QString &name) const { return m_checks.value(name); }
    QComboBox *impairmentFilterDropdown() const { return m_filter; }

    // Sets every check box from the document window's state (each time the
    // sheet opens: the main menu may have changed an option meanwhile).
    void windowDidLoad();
    void toggleCheckBox(prefsCheckBox *check);
    void setVisualImpairmentFilter(int index);

public Q_SLOTS:
    // Ends the sheet (return code 1).
    void closeWindow();

private:
    Hooks m_hooks;
    QHash<QString, prefsCheckBox *> m_checks;
    QComboBox *m_filter = nullptr;
};

// Makes a popover `width` wide at its content's current height (popovers
// whose content is wider in some languages).
void setPopoverWidth(QWidget *popover, int width);

} // namespace zunds
