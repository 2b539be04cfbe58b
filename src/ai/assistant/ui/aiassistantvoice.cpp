// The assistant window's spoken commands and dictation.
#include "ai/assistant/assistantstate.h"
#include "ai/assistant/ui/aiassistantwindow.h"
#include "ai/assistant/ui/animationaiview.h"
#include "ai/assistant/ui/assistantcommandinput.h"
#include "ai/assistant/voicecommands.h"
#include "controls/ui/viewanimations.h"
#include "platform/preferences.h"
#include "platform/speechcommands.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcAssistantVoice, "zunds.ai.assistant.voice")

namespace zunds {

namespace {
const QColor kListeningTint = QColor::fromRgbF(0.002f, 0.557f, 0.95f);
}

// Rereads the wake phrase preference and rebuilds the recognizer from scratch, so it can be called
// again after the preference changes. With the preference off it ends with no recognizer at all.
void AiAssistantWindow::toggleHeyZunds()
{
    AssistantState &state = assistantState();
    state.wakePhrase = Preferences().boolValue(QLatin1String(assistantpref::heyZunds));
    if (state.recognizer)
        state.recognizer->stopListening();
    state.recognizer.reset();
    if (!state.wakePhrase)
        return;
    // The recognizer is kept in the assistant state, not in the window, so its callback holds a
    // guarded pointer that turns null when the window is destroyed.
    QPointer<AiAssistantWindow> self(this);
    state.recognizer = SpeechCommandRecognizer::create(assistantCommandPhrases(), assistantCommandListTitle(),
                                                       [self](const QString &phrase) {
                                                           if (self)
                                                               self->speechRecognizerDidRecognizeCommand(phrase);
                                                       });
    if (!state.recognizer) {
        qCInfo(lcAssistantVoice).noquote() << spokenCommandsUnavailableText();
        return;
    }
    state.recognizer->startListening();
}

// Works in two passes. The first switch handles the phrases that steer dictation and listening,
// even while the user dictates; the second drives the document through the host callbacks and is
// reached only outside dictation.
void AiAssistantWindow::speechRecognizerDidRecognizeCommand(const QString &phrase)
{
    using K = PhraseEffect::Kind;
    AssistantState &state = assistantState();
    const PhraseEffect effect = phraseEffect(phrase);
    switch (effect.kind) {
    case K::Wake:
        HeyZundsCommandStarted();
        break;
    case K::DoIt:
        // Dictation ends first, so the focus has already left the input field when the command is
        // sent.
        endDictation();
        sendCommand();
        break;
    case K::Clear:
        // Moving the focus away and back interrupts the system's dictation around the clearing;
        // half a second later the wake sequence starts it afresh.
        chatTable()->setFocus();
        commandInputField()->clear();
        returnSymbol()->hide();
        commandInputField()->setFocus();
        QTimer::singleShot(500, this, &AiAssistantWindow::HeyZundsCommandStarted);
        break;
    case K::Cancel:
        chatTable()->setFocus();
        commandInputField()->clear();
        returnSymbol()->hide();
        dictationBtn()->setVisible(Dictation::installed()->available());
        // Does nothing when no dictation is active, which is why the field is cleared separately
        // above.
        endDictation();
        break;
    case K::StopListening:
        if (state.wakePhrase && state.recognizer) {
            state.recognizer->stopListening();
            state.recognizer.reset();
        }
        break;
    default:
        break;
    }
    // A phrase heard while the user dictates is part of the text.
    if (effect.firstGroup() || dictationActive())
        return;
    const AssistantWindowHost &host = m_host;
    auto run = [&host](const QString &id) {
        if (host.runCommand)
            host.runCommand(id);
    };
    // A host callback that is not set counts as false, so the "on" phrases still run their command
    // and the "off" phrases do nothing.
    auto flag = [](const std::function<bool()> &f) { return f && f(); };
    switch (effect.kind) {
    case K::Script:
        if (host.executeJS)
            host.executeJS(effect.text);
        break;
    case K::Undo:
        if (host.undo)
            host.undo();
        break;
    case K::Redo:
        if (host.redo)
            host.redo();
        break;
    case K::Command:
        run(effect.text);
        break;
    case K::PreviewOn:
        // The command only toggles, so the current state is checked first; otherwise asking for
        // preview while it is on would turn it off. Full screen below follows the same pattern.
        if (!flag(host.previewModeActive))
            run(QString::fromLatin1(assistantcommand::togglePreviewMode));
        break;
    case K::PreviewOff:
        if (flag(host.previewModeActive))
            run(QString::fromLatin1(assistantcommand::togglePreviewMode));
        break;
    case K::PreviewInBrowser:
        if (host.previewInBrowser)
            host.previewInBrowser();
        break;
    case K::CloseAllWindows:
        if (host.closeAllWindows)
            host.closeAllWindows();
        break;
    case K::FullScreenOn:
        if (!flag(host.fullScreenActive))
            run(QString::fromLatin1(assistantcommand::toggleFullScreen));
        break;
    case K::FullScreenOff:
        if (flag(host.fullScreenActive))
            run(QString::fromLatin1(assistantcommand::toggleFullScreen));
        break;
    case K::HomePage:
        if (host.showHomePage)
            host.showHomePage();
        break;
    default:
        break;
    }
}

void AiAssistantWindow::HeyZundsCommandStarted()
{
    // Set before the delayed start, so the window already counts as dictating during the 100 ms
    // wait.
    m_dictationActive = true;
    closeSettingsPopover();
    m_animContainer->show();
    m_animContainer->raise();
    // Centres the animation in the window: a width of 800 and a container of 200 give x = 300.
    m_animContainer->move((width() - m_animContainer->width()) / 2, (height() - m_animContainer->height()) / 2);
    m_animView->setAnimate(true);
    m_animView->animateElement();
    fadeChat(0.5);
    if (m_host.bringToFront)
        m_host.bringToFront();
    m_commandInputField->setFocus();
    QTimer::singleShot(100, this, &AiAssistantWindow::beginDictation);
}

// Starts dictation without the animation or the dimmed chat that the wake phrase brings;
// m_dictationActive decides whether a call starts or ends it.
void AiAssistantWindow::toggleDictation()
{
    if (m_dictationActive) {
        endDictation();
        return;
    }
    m_dictationActive = true;
    m_commandInputField->setFocus();
    QTimer::singleShot(200, this, &AiAssistantWindow::beginDictation);
}

void AiAssistantWindow::beginDictation()
{
    // Focus is requested again because it may have moved during the timer delay.
    m_commandInputField->setFocus();
    Dictation::installed()->startDictation(m_commandInputField);
    // Changes a copy of the button's palette, so its other colours are kept.
    QPalette tinted = m_dictationBtn->palette();
    tinted.setColor(QPalette::ButtonText, kListeningTint);
    m_dictationBtn->setPalette(tinted);
}

void AiAssistantWindow::endDictation()
{
    // Without this check, a call outside dictation would pull the focus out of the input field.
    if (!m_dictationActive)
        return;
    // Cleared before the focus moves, so a nested call would return at once.
    m_dictationActive = false;
    // Taking the focus from the field ends the system's dictation.
    m_chatTable->setFocus();
    // An empty palette drops the listening tint and lets the button inherit its colours again.
    m_dictationBtn->setPalette(QPalette());
    fadeChat(1);
    // The container is shown only by the wake phrase path, so after toggleDictation there may be
    // nothing to fade.
    if (m_animContainer->isVisible())
        ViewAnimations::sharedAnimationController().fadeOutHide(m_animContainer, 0.5f);
    m_animView->setAnimate(false);
}

// Releases the recognizer but leaves wakePhrase as it is; toggleHeyZunds has to run again before
// phrases are heard.
void AiAssistantWindow::windowShouldClose()
{
    AssistantState &state = assistantState();
    if (state.wakePhrase && state.recognizer) {
        state.recognizer->stopListening();
        state.recognizer.reset();
    }
}

void AiAssistantWindow::fadeChat(double opacity)
{
    // No start value is set, so the fade begins at the current opacity: called with 1 while the
    // chat is at 0.7, it runs from 0.7 to 1. The animation deletes itself when it stops, and the
    // window as parent covers an earlier close.
    auto *fade = new QPropertyAnimation(m_chatOpacity, "opacity", this);
    fade->setDuration(250);
    fade->setEndValue(opacity);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zunds
