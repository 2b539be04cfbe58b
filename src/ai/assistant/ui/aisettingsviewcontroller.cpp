/*
 * Builds the assistant's settings form and carries each edit straight into the program, with no
 * Apply step. The constructor makes the widgets, connects them and lists the models; fill() then
 * copies the current state and preferences into the fields. A change of model or token limit goes
 * to both the shared assistant state and the preferences, a check box to the preferences alone,
 * and the key to the state and the key writer. The writer reports whether the key was stored, and
 * that result decides whether the note under the form shows.
 */
#include "ai/assistant/ui/aisettingsviewcontroller.h"

#include "ai/assistant/assistantkey.h"
#include "ai/assistant/assistantstate.h"
#include "ai/assistant/modelcatalogue.h"
#include "controls/ui/appmenuitem.h"
#include "platform/preferences.h"
#include "platform/speechcommands.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace ap = assistantpref;

AiSettingsViewController::AiSettingsViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiSettingsViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto *title = new QLabel(tr("ChatGPT"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    m_modelSelect = new QToolButton(this);
    m_modelSelect->setObjectName(QStringLiteral("modelSelect"));
    m_modelSelect->setPopupMode(QToolButton::InstantPopup);
    m_modelSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_modelSelect->setMenu(new QMenu(m_modelSelect));
    m_modelSelect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addRow(tr("Model"), m_modelSelect);
    m_apiKeyField = new QLineEdit(this);
    m_apiKeyField->setObjectName(QStringLiteral("apiKeyField"));
    m_apiKeyField->setEchoMode(QLineEdit::Password);
    m_apiKeyField->setPlaceholderText(tr("API Key"));
    form->addRow(tr("Key"), m_apiKeyField);
    m_tokenField = new QLineEdit(this);
    m_tokenField->setObjectName(QStringLiteral("tokenField"));
    form->addRow(tr("Max Tokens"), m_tokenField);
    layout->addLayout(form);

    m_keyNote = new QLabel(this);
    m_keyNote->setObjectName(QStringLiteral("keyNote"));
    m_keyNote->setWordWrap(true);
    m_keyNote->setTextFormat(Qt::PlainText);
    m_keyNote->setText(tr("No secret store is running here: the key is kept only until Zunds quits."));
    m_keyNote->hide();
    layout->addWidget(m_keyNote);

    m_autoLaunchCheck = new QCheckBox(tr("Open the assistant with the document window"), this);
    m_autoLaunchCheck->setObjectName(QStringLiteral("autoLaunchCheck"));
    layout->addWidget(m_autoLaunchCheck);
    m_heyZundsCheck = new QCheckBox(tr("Listen for \"Hey Zunds\" and spoken commands"), this);
    m_heyZundsCheck->setObjectName(QStringLiteral("heyZundsCheck"));
    layout->addWidget(m_heyZundsCheck);
    // Without a recogniser the user cannot toggle the box, but fill() still shows the saved choice
    // in it, so that preference stays as it was.
    if (!SpeechCommandRecognizer::available()) {
        m_heyZundsCheck->setEnabled(false);
        auto *note = new QLabel(spokenCommandsUnavailableText(), this);
        note->setObjectName(QStringLiteral("spokenCommandsNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addStretch(1);

    m_keyWriter = new AssistantKeyWriter(this);
    // A failed store does not undo the edit: the key stays in the assistant state, and only the
    // flag and the note change.
    connect(m_keyWriter, &AssistantKeyWriter::stored, this, [this](bool ok) {
        assistantState().apiKeyInMemoryOnly = !ok;
        showKeyNote();
    });
    // textEdited is emitted for the user's own edits and not for setText(), so fill() can set both
    // fields without the key or the limit being written back.
    connect(m_apiKeyField, &QLineEdit::textEdited, this, &AiSettingsViewController::keyEdited);
    connect(m_tokenField, &QLineEdit::textEdited, this, &AiSettingsViewController::tokenEdited);
    connect(m_autoLaunchCheck, &QCheckBox::toggled, this, [this](bool on) {
        // Unlike the text fields, a check box emits toggled from setChecked() too, so this guard
        // keeps fill() from saving what it has just read.
        if (m_filling)
            return;
        Preferences prefs;
        prefs.setBool(QLatin1String(ap::autoLaunch), on);
    });
    connect(m_heyZundsCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        Preferences prefs;
        prefs.setBool(QLatin1String(ap::heyZunds), on);
        Q_EMIT heyZundsChanged();
    });
    populateModelMenu();
}

void AiSettingsViewController::populateModelMenu()
{
    QMenu *menu = m_modelSelect->menu();
    // Clearing first lets a second call rebuild the list instead of adding every model twice.
    menu->clear();
    for (const ChatModel &model : chatModelCatalogue()) {
        auto *item = new appMenuItem(model.title, menu);
        // The title is only what the user sees; the name kept here is what goes into the state and
        // the preferences.
        item->type = model.name;
        // The item is also the sender, so the connection ends with it and the captured pointer is
        // not used after the item is deleted.
        connect(item, &QAction::triggered, this, [this, item] {
            assistantState().model = item->type;
            m_modelSelect->setText(item->text());
            Preferences prefs;
            prefs.setText(QLatin1String(ap::model), item->type);
        });
        menu->addAction(item);
    }
}

void AiSettingsViewController::fill()
{
    const AssistantState &state = assistantState();
    Preferences prefs;
    // The toggled handlers run inside the setChecked() calls below, so holding the flag around
    // those calls is enough. Leaving it set would make later clicks on the boxes go unsaved.
    m_filling = true;
    m_apiKeyField->setText(state.apiKey);
    m_tokenField->setText(QString::number(state.maxCompletionTokens));
    m_modelSelect->setText(chatModelTitle(state.model));
    m_autoLaunchCheck->setChecked(prefs.boolValue(QLatin1String(ap::autoLaunch)));
    m_heyZundsCheck->setChecked(prefs.boolValue(QLatin1String(ap::heyZunds)));
    m_filling = false;
    showKeyNote();
}

void AiSettingsViewController::flushKey()
{
    m_keyWriter->flush();
}

void AiSettingsViewController::keyEdited(const QString &text)
{
    AssistantState &state = assistantState();
    // The state is changed before the writer and the signal, so whoever handles apiKeyChanged
    // already reads the new key there.
    state.apiKey = text;
    state.apiKeyStored = true;
    m_keyWriter->keyEdited(text);
    Q_EMIT apiKeyChanged();
}

void AiSettingsViewController::tokenEdited(const QString &text)
{
    // The parsed limit is what gets kept, while the typed text is left alone so the cursor does
    // not jump. If the two differ, the field shows the kept number at the next fill().
    const int limit = assistantTokenLimitFromText(text);
    assistantState().maxCompletionTokens = limit;
    Preferences prefs;
    prefs.setNumber(QLatin1String(ap::maxTokens), limit);
}

// Runs after each store result and at the end of fill(), so the note follows the flag even when
// the form is opened later.
void AiSettingsViewController::showKeyNote()
{
    m_keyNote->setVisible(assistantState().apiKeyInMemoryOnly);
}

} // namespace zunds
