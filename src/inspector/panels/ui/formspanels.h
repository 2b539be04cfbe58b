#pragma once

#include "inspector/panels/ui/elementspanel.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace zunds {

class appSegmentedControl;
class helpPopoverBtn;

// The form, field, text area, radio, checkbox and option select panels, and
// the form's spam section.
void registerFormsPanels(PanelRegistry &r);

// What the form panels share: groups of rows that show or hide as a whole.
class FormsPanelBase : public ElementsPanel
{
    Q_OBJECT
public:
    using ElementsPanel::ElementsPanel;

protected:
    // A named group spanning the panel, with its own labelled rows.
    QWidget *group(const QString &objectName);
    static QFormLayout *groupLayout(QWidget *group);
    static void groupRow(QWidget *group, const QString &label, QWidget *widget);
    QLineEdit *attributeField(const QString &objectName, const QString &attribute);
    // A pop-up of fixed titles (translated), each holding `data`.
    QComboBox *choicePopup(const QString &objectName, const QStringList &titles, const QVariantList &data = {});
};

// The form tab ("11"): self-hosted or custom, delivery, success kind.
class FormPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit FormPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // Rebuilds the post-type menu, keeping the chosen item while it exists.
    void populateFormTypeDropdown();

private:
    void choosePostType(int index);
    void editSMTPServer();

    QComboBox *m_type = nullptr;
    QWidget *m_hosted = nullptr;
    QWidget *m_custom = nullptr;
    QLineEdit *m_sendTo = nullptr, *m_from = nullptr, *m_subject = nullptr, *m_greeting = nullptr,
              *m_failMsg = nullptr;
    QComboBox *m_postType = nullptr;
    QToolButton *m_editServer = nullptr;
    QLabel *m_serverNotice = nullptr;
    QComboBox *m_success = nullptr;
    QList<QWidget *> m_successViews;
    QLineEdit *m_successMsg = nullptr, *m_successItem = nullptr, *m_successURL = nullptr;
    QComboBox *m_successPage = nullptr;
    QComboBox *m_successInteraction = nullptr;
    QLineEdit *m_action = nullptr;
    QComboBox *m_method = nullptr;
};

// The form's spam section: honeypot, token and timer.
class FormSpamPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit FormSpamPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    void checkBoxChanged();
    void openInfoPopover(helpPopoverBtn *button);

    QCheckBox *m_honeypot = nullptr, *m_token = nullptr, *m_timer = nullptr;
    QWidget *m_infoPopover = nullptr;
    QLabel *m_popoverTitle = nullptr, *m_popoverDesc = nullptr;
};

// The field tab ("16"): input type, placeholder, length, files, required.
class FieldPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit FieldPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_type = nullptr;
    QWidget *m_placeholderGroup = nullptr, *m_maxCharGroup = nullptr, *m_fileGroup = nullptr,
            *m_requiredGroup = nullptr;
    QLineEdit *m_placeholder = nullptr, *m_maxChar = nullptr;
    QComboBox *m_fileType = nullptr;
    QCheckBox *m_multiple = nullptr;
    QLineEdit *m_fileSize = nullptr, *m_multiFileSize = nullptr;
    QCheckBox *m_required = nullptr;
    QLineEdit *m_validate = nullptr, *m_emailValidate = nullptr;
    QWidget *m_validateRow = nullptr, *m_emailRow = nullptr;
};

// The text area tab ("17").
class TextAreaPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit TextAreaPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_rows = nullptr, *m_placeholder = nullptr, *m_maxChar = nullptr, *m_validate = nullptr;
    QCheckBox *m_required = nullptr;
    QWidget *m_requiredGroup = nullptr;
};

// The radio tab ("18").
class RadioPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit RadioPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_label = nullptr, *m_group = nullptr, *m_value = nullptr;
    appSegmentedControl *m_layout = nullptr;
};

// The checkbox tab ("19").
class CheckboxPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit CheckboxPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_label = nullptr, *m_validate = nullptr;
    appSegmentedControl *m_layout = nullptr;
    QCheckBox *m_active = nullptr, *m_required = nullptr;
    QComboBox *m_style = nullptr;
    QWidget *m_requiredGroup = nullptr;
};

// The option select tab ("26"): required, messages and the items editor.
class OptionSelectPanel : public FormsPanelBase
{
    Q_OBJECT
public:
    explicit OptionSelectPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QCheckBox *m_required = nullptr;
    QWidget *m_requiredGroup = nullptr;
    QLineEdit *m_noSelect = nullptr, *m_validate = nullptr;
    QPushButton *m_edit = nullptr;
};

} // namespace zunds
