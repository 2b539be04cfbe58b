#pragma once

#include "inspector/panels/ui/elementspanel.h"

class QPushButton;
class QToolButton;

namespace zunds {

// The list tab: data source (the project's menus and the WordPress ones),
// layout, style, spacing and item count.
class ListPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ListPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // A list bound to a menu: the menu manager button works, the refresh shows.
    void enableMenuManagerBtn();

private:
    void populateListDataMenu();
    // Applies a typed item count, once per edit, and hides the Set button.
    void setListCount();

    QComboBox *m_source = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_menuManager = nullptr;
    appSegmentedControl *m_layout = nullptr;
    appSegmentedControl *m_style = nullptr;
    appSegmentedControl *m_spacing = nullptr;
    QLineEdit *m_count = nullptr;
    QPushButton *m_countSet = nullptr;
    int m_shownCount = 0;
};

// The nav bar: theme and the parts it includes.
class NavBarPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit NavBarPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_theme = nullptr;
    QCheckBox *m_logo = nullptr;
    QCheckBox *m_nav = nullptr;
    QCheckBox *m_content = nullptr;
    QCheckBox *m_hover = nullptr;
};

// The nav toggle: breakpoint, symbol, menu style and icon colour.
class NavTogglePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit NavTogglePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    appSegmentedControl *m_breakpoint = nullptr;
    QComboBox *m_icon = nullptr;
    QComboBox *m_menuStyle = nullptr;
    colorPickerWell *m_colour = nullptr;
};

} // namespace zunds
