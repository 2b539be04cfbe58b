#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zunds {

class AssistantKeyWriter;

// The assistant's settings, shown in a popover from its window: the chat
// service's model, the API key (masked), the token limit, whether the
// assistant opens with the document window and the spoken-command switch.
class AiSettingsViewController : public QWidget
{
    Q_OBJECT
public:
    explicit AiSettingsViewController(QWidget *parent = nullptr);

    QLineEdit *apiKeyField() const { return m_apiKeyField; }
    QLineEdit *tokenField() const { return m_tokenField; }
    QToolButton *modelSelect() const { return m_modelSelect; }
    QCheckBox *autoLaunchCheck() const { return m_autoLaunchCheck; }
    QCheckBox *heyZundsCheck() const { return m_heyZundsCheck; }
    QLabel *keyNote() const { return m_keyNote; }
    AssistantKeyWriter *keyWriter() const { return m_keyWriter; }

    void populateModelMenu();
    // Fills the fields from the assistant's state and settings (each time
    // the popover opens).
    void fill();
    // Writes a key edit that is still waiting (the popover closes).
    void flushKey();

Q_SIGNALS:
    // The key changed: the window offers the chat service's agent and Chat.
    void apiKeyChanged();
    // The spoken-command switch changed.
    void heyZundsChanged();

private:
    void keyEdited(const QString &text);
    void tokenEdited(const QString &text);
    void showKeyNote();

    QLineEdit *m_apiKeyField = nullptr;
    QLineEdit *m_tokenField = nullptr;
    QToolButton *m_modelSelect = nullptr;
    QCheckBox *m_autoLaunchCheck = nullptr;
    QCheckBox *m_heyZundsCheck = nullptr;
    QLabel *m_keyNote = nullptr;
    AssistantKeyWriter *m_keyWriter = nullptr;
    bool m_filling = false;
};

} // namespace zunds
