#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zunds {

class appSegmentedControl;
class ClassRuleField;
class colorPickerWell;

// The Data section: the source of a text element's live value.
class TextDataSourcePanel : public InspectorPanel
{
    Q_OBJECT
public:
    explicit TextDataSourcePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_source;
};

// The styled-text section: a span's own typography from its automatic class.
class StyledTextPanel : public InspectorPanel
{
    Q_OBJECT
public:
    explicit StyledTextPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLabel *m_typeFace;
    ClassRuleField *m_size, *m_lineHeight, *m_letterSpacing, *m_wordSpacing;
    QString m_filledClass; // the automatic class the fields show
};

// The embellishment section of a span.
class EmbellishPanel : public InspectorPanel
{
    Q_OBJECT
public:
    explicit EmbellishPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    void setUIMode(bool enabled);

private:
    bool codePage() const;
    // Sends the call, or on a code page only marks the project changed.
    void apply(const EditorCall &call);

    QComboBox *m_style, *m_length, *m_speed;
    appSegmentedControl *m_alignment, *m_stack;
    colorPickerWell *m_colour;
    QLineEdit *m_width;
    QCheckBox *m_animated;
};

} // namespace zunds
