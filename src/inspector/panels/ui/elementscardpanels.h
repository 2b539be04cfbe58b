#pragma once

#include "inspector/panels/ui/elementspanel.h"

namespace zunds {

// The card tab: corners, header, footer and border.
class CardPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CardPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    appSegmentedControl *m_corners = nullptr;
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QCheckBox *m_border = nullptr;
};

// The alert tab: its colour kind.
class AlertPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit AlertPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_type = nullptr;
};

// The modal tab: parts, animation, position and size.
class ModalPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ModalPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QCheckBox *m_header = nullptr;
    QCheckBox *m_footer = nullptr;
    QCheckBox *m_close = nullptr;
    QCheckBox *m_animate = nullptr;
    appSegmentedControl *m_position = nullptr;
    QComboBox *m_size = nullptr;
};

} // namespace zunds
