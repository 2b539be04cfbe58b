#pragma once

#include "ai/assistant/interpreter.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QMenu;
class QProgressBar;
class QTableWidget;
class QToolButton;

namespace zunds {

class AiSettingsViewController;
class ChatCompletionsClient;
class SpeechCommandRecognizer;
class animationAIView;
class assistantCommandInput;
class chatCell;

// What the assistant window asks of the document window, as plain calls.
struct AssistantWindowHost
{
    std::function<void(const QString &script)> executeJS;
    // A document command by its menu command id; one without an owner does nothing.
    std::function<void(const QString &commandID)> runCommand;
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void(int layout, bool after)> addEmptyZund;
    // The active project's global swatches: name and id.
    std::function<QList<std::pair<QString, QString>>()> swatches;
    // The canvas selection's `type` ("Paragraph", "Header 2", ...); empty when none.
    std::function<QString()> selectionType;
    std::function<void(const QString &text)> writeToPasteBoard;
    std::function<bool()> previewModeActive;
    std::function<bool()> fullScreenActive;
    std::function<void()> previewInBrowser;
    // Closes every tool window but the assistant.
    std::function<void()> closeAllWindows;
    std::function<void()> showHomePage;
    std::function<bool()> codeEditorVisible;
    // A code page is shown: the canvas and its selection are not there to act on.
    std::function<bool()> codePageShown;
    // Brings the assistant's window to the front as the key window.
    std::function<void()> bringToFront;
};

// The AI assistant: a chat over the document. The user's requests go to one
// agent — the local interpreter ("zunds"), the on-device model ("apple") or
// the chat service ("gpt") — and answers that generate or edit text are
// written into the selected element or the code editor.
class AiAssistantWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AiAssistantWindow(AssistantWindowHost host, QWidget *parent = nullptr);
    ~AiAssistantWindow() override;

    // The parts of the window.
    QWidget *agentSelectView() const { return m_agentSelectView; }
    QToolButton *agentSelectionBtn() const { return m_agentSelectionBtn; }
    QTableWidget *chatTable() const { return m_chatTable; }
    assistantCommandInput *commandInputField() const { return m_commandInputField; }
    QToolButton *settingsBtn() const { return m_settingsBtn; }
    QToolButton *targetSelectionBtn() const { return m_targetSelectionBtn; }
    QToolButton *actionSelectionBtn() const { return m_actionSelectionBtn; }
    QLabel *returnSymbol() const { return m_returnSymbol; }
    QProgressBar *spinner() const { return m_spinner; }
    QToolButton *dictationBtn() const { return m_dictationBtn; }
    QWidget *animContainer() const { return m_animContainer; }
    animationAIView *animView() const { return m_animView; }
    chatCell *cellAt(int row) const;
    AiSettingsViewController *settingsPanel() const { return m_settings; }
    QWidget *settingsPopover() const { return m_popover; }
    ChatCompletionsClient &chatClient() const { return *m_client; }

    bool dictationActive() const { return m_dictationActive; }
    QString selectedObjContent() const { return m_selectedObjContent; }
    void setSelectedObjContent(const QString &text) { m_selectedObjContent = text; }

    // 0 Generate, 1 Edit, 2 Chat; 0 the selected element, 1 the code editor.
    int actionTag() const { return m_actionTag; }
    void setActionTag(int tag);
    int targetTag() const { return m_targetTag; }
    void setTargetTag(int tag);

    void sendCommand();
    void selectAgent(const QString &type);
    void addExtraAIFeatures();
    void toggleAgentSelectorControls();
    void openSettingsPopover();
    void closeSettingsPopover();
    void useGeneratedContent(const QString &text);
    void commandToOutput(const QString &text, bool isOutgoing, bool processLocal);
    void logAIRepsonse(const QString &text, int delaySeconds, bool processLocally);
    void setWindowThemeColor();

    // Spoken commands and dictation.
    void toggleHeyZunds();
    void speechRecognizerDidRecognizeCommand(const QString &phrase);
    void HeyZundsCommandStarted();
    void toggleDictation();
    void beginDictation();
    void endDictation();
    // The window is closing: the recogniser stops.
    void windowShouldClose();

Q_SIGNALS:
    void entryAdded(int row);
    // A request to the chat service or the on-device model has ended.
    void requestFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAgentInForce();
    void buildInterface();
    void windowDidLoad();
    void runSteps(const QList<AssistantStep> &steps);
    void textDidChange();
    void wordInsertedIntoCommandField();
    void changeTargetSelection(int tag);
    void finishRequest();
    void showIdleControls();
    void handleOnDeviceAnswer(const std::optional<QString> &text, const QString &error);
    void handleChatOutcome(const std::optional<QJsonObject> &reply, const QString &failure);
    void layoutChatRow(int row);
    void relayoutChat();
    void updateCopyButtons();
    void fadeChat(double opacity);
    InterpreterContext interpreterContext() const;

    AssistantWindowHost m_host;
    QWidget *m_agentSelectView = nullptr;
    QToolButton *m_agentSelectionBtn = nullptr;
    QTableWidget *m_chatTable = nullptr;
    QGraphicsOpacityEffect *m_chatOpacity = nullptr;
    QWidget *m_controlView = nullptr;
    assistantCommandInput *m_commandInputField = nullptr;
    QToolButton *m_settingsBtn = nullptr;
    QToolButton *m_targetSelectionBtn = nullptr;
    QToolButton *m_actionSelectionBtn = nullptr;
    QLabel *m_returnSymbol = nullptr;
    QProgressBar *m_spinner = nullptr;
    QToolButton *m_dictationBtn = nullptr;
    QWidget *m_animContainer = nullptr;
    animationAIView *m_animView = nullptr;
    AiSettingsViewController *m_settings = nullptr;
    QPointer<QWidget> m_popover;
    ChatCompletionsClient *m_client = nullptr;
    bool m_dictationActive = false;
    QString m_selectedObjContent;
    int m_actionTag = 0;
    int m_targetTag = 0;
    int m_laidOutWidth = -1;
};

} // namespace zunds
