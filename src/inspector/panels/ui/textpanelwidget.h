#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

class QComboBox;
class QPushButton;

namespace zunds {

class TextMeasureField;
class appSegmentedControl;

// The text panel (tab "3"): tag level, typeface, alignment, text style, the
// four measures and the text actions.
class TextPanelWidget : public InspectorPanel
{
    Q_OBJECT
public:
    explicit TextPanelWidget(QWidget *parent = nullptr);

    void fill(const QVariantMap &selection) override;

    // The font menu chose a family for the sidebar's text.
    void setTextFont(const QString &family);

Q_SIGNALS:
    // A new family changes how the page looks: its picture is out of date.
    void fontChosen();

private:
    void alignChosen();

    QComboBox *m_tagLevel;
    QPushButton *m_typeFace;
    appSegmentedControl *m_align;
    QComboBox *m_style;
    TextMeasureField *m_size, *m_height, *m_indent, *m_spacing;
};

} // namespace zunds
