#pragma once

#include "interactions/builder/rulesettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QLabel;
class QFormLayout;

namespace zunds {

class appTableView;
class interactionDatePicker;
class sidebarCheckBox;

// A rule field: the key of the rule it edits and the rule's id.
class interactionTextField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    QString type;
    bool replaceSpaces = false;
};

// A rule drop-down: the key it edits, and its items' stored values.
class interactionRuleDropdown : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    QString type;
    void setItems(const QList<RuleMenuItem> &items);
    // Selects the item the value stands for; the first when none does
    // (`keepFirst`), else whatever it showed.
    void showValue(const QString &value, bool byName, bool keepFirst);
};

// What a rule row needs of the builder to build its menus and write back.
struct RuleCellServices
{
    std::function<RuleMenuSource()> menuSource;
    std::function<void(const QString &ruleID, const QString &key, const QString &text)> textChanged;
    std::function<void(const QString &ruleID, const QString &key, bool on)> checkChanged;
    std::function<void(const QString &ruleID, const QString &key, const QString &value, bool conditionTarget)>
        choiceChanged;
    std::function<void(const QString &ruleID, const QString &start, const QString &end)> timeChanged;
    std::function<void(interactionTextField *field, bool forward)> tab;
};

// One row of the rule table: the rule's icon and name, and under them the
// settings view of its kind, made from the settings table.
class interactionRuleCellView : public QWidget
{
    Q_OBJECT
public:
    interactionRuleCellView(const RulePtr &rule, int row, const RuleCellServices &services, QWidget *parent = nullptr);

    int row() const { return m_row; }
    QString ruleID() const { return m_ruleID; }
    void setLayoutState(const RuleRowLayout &layout);
    // The row's text fields, in order (hidden ones too).
    QList<interactionTextField *> textFields() const;
    QWidget *settingsView() const { return m_settings; }
    QLabel *warningIcon() const { return m_warning; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(const RulePtr &rule, const RuleSettingsView &view);
    void buildCondition(const RulePtr &rule, QFormLayout *form);
    interactionTextField *textField(const RuleControl &control, const RulePtr &rule);
    interactionRuleDropdown *dropdown(const RuleControl &control, const RulePtr &rule);
    QList<RuleMenuItem> menuItems(const QString &menu) const;

    RuleCellServices m_services;
    QString m_ruleID, m_type;
    int m_row = 0;
    int m_indent = 0;
    QWidget *m_settings = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_icon = nullptr;
    QList<QPointer<interactionTextField>> m_fields;
};

// The glyph of the shipped icon font that stands for a rule's symbol name.
QString ruleSymbolGlyph(const QString &symbol);

} // namespace zunds
