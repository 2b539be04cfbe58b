#pragma once

#include "inspector/panels/ui/elementspanel.h"

class QLabel;
class QPushButton;

namespace zunds {

// The container tab: kind, content alignment, empty area; accordions show
// their item count and the item open at start, custom-field containers
// their field.
class ContainerPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ContainerPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    // The open-item menu for `count` items, selecting `keep` again when it still exists.
    void rebuildOpenItems(int count, int keep);
    // Applies the typed item count and hides the Set button.
    void setAccordionCount();

    int m_shownCount = 0;
    QComboBox *m_type = nullptr;
    QLabel *m_countLabel = nullptr;
    appSegmentedControl *m_layout = nullptr;
    QWidget *m_countRow = nullptr;
    QLineEdit *m_count = nullptr;
    QPushButton *m_countSet = nullptr;
    QLabel *m_openLabel = nullptr;
    QComboBox *m_openItem = nullptr;
    QLabel *m_customFieldLabel = nullptr;
    QComboBox *m_customField = nullptr;
    QCheckBox *m_includeEmpty = nullptr;
};

// The stacked container's item alignment.
class StackedPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit StackedPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    bool hasValues() const { return m_hasValues; }

private:
    appSegmentedControl *m_vertical = nullptr;
    appSegmentedControl *m_horizontal = nullptr;
    bool m_hasValues = false;
};

// The horizontal-scroll container's controls: size, colours (the control
// classes' rules by cascade), scroll correction, alignment.
class HorizontalScrollPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit HorizontalScrollPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    bool hasValues() const { return m_hasValues; }

private:
    void setColour(colorPickerWell *well);
    void clearColour(colorPickerWell *well);
    void updateMarker();

    QComboBox *m_size = nullptr;
    colorPickerWell *m_buttonWell = nullptr;
    colorPickerWell *m_iconWell = nullptr;
    QCheckBox *m_correction = nullptr;
    QCheckBox *m_showControls = nullptr;
    appSegmentedControl *m_vertical = nullptr;
    appSegmentedControl *m_horizontal = nullptr;
    bool m_hasValues = false;
};

} // namespace zunds
