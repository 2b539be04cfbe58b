/*
 * Builds the assistant's chat window, carries typed requests to one of three agents and brings the
 * answers back into the chat and the document. sendCommand adds the request as a chat row, then
 * either runs the interpreter's steps at once or starts a request whose callback ends in
 * handleOnDeviceAnswer or handleChatOutcome. Those handlers show the answer or pass it to
 * useGeneratedContent, and then free the window through showIdleControls. The busy flag, agent,
 * key and chat log live in the shared assistantState(), while the action and target tags belong to
 * the window. A table row and its log entry share one index, so the two must grow together.
 */
#include "ai/assistant/ui/aiassistantwindow.h"

#include "ai/assistant/assistantkey.h"
#include "ai/assistant/assistantstate.h"
#include "ai/assistant/chatcompletions.h"
#include "ai/assistant/generatedcontent.h"
#include "ai/assistant/ui/aisettingsviewcontroller.h"
#include "ai/assistant/ui/animationaiview.h"
#include "ai/assistant/ui/assistantcommandinput.h"
#include "ai/assistant/ui/chatcell.h"
#include "ai/generators/textgenerators.h"
#include "code/codepagehooks.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appmenuitem.h"
#include "controls/ui/popoverbuttons.h"
#include "controls/ui/viewanimations.h"
#include "platform/keychain.h"
#include "platform/languagemodel.h"
#include "platform/preferences.h"
#include "platform/speechcommands.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAssistant, "zunds.ai.assistant")

namespace zunds {

namespace {

namespace ap = assistantpref;

QFont systemFontAt(double points)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    return font;
}

// Hands the chat log the font measurements it needs to size bubbles and rows. The metrics are
// static, built on the first call and reused for later rows.
ChatMeasures chatMeasures()
{
    ChatMeasures m;
    m.singleLineWidth = [](const QString &text) {
        static const QFontMetricsF bubble(systemFontAt(13));
        return bubble.horizontalAdvance(text);
    };
    m.textHeight = [](const QString &text, double width) {
        static const QFontMetricsF row(systemFontAt(12));
        // The width is kept at 1 or more so that wrapping has a usable rectangle, and the huge
        // height keeps long text from running out of room. The height returned is that of the
        // wrapped text.
        return row.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e7), Qt::TextWordWrap, text).height();
    };
    return m;
}

// A pop-up button: the menu's items carry tags, the button shows the
// chosen one's title.
QToolButton *popUpButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMenu(new QMenu(button));
    return button;
}

// Returns null when no item carries the tag, which callers use as a test of whether a choice is on
// offer.
appMenuItem *itemWithTag(QToolButton *button, int tag)
{
    for (QAction *action : button->menu()->actions())
        if (auto *item = qobject_cast<appMenuItem *>(action); item && item->tag == tag)
            return item;
    return nullptr;
}


} // namespace

// The interface has to be built first, because windowDidLoad fills its menus, colours its table
// and focuses its input field.
AiAssistantWindow::AiAssistantWindow(AssistantWindowHost host, QWidget *parent)
    : QWidget(parent), m_host(std::move(host)), m_client(new ChatCompletionsClient(this))
{
    setObjectName(QStringLiteral("AiAssistantWindow"));
    buildInterface();
    windowDidLoad();
}

// The filter comes off first so that no hide event of the popover is handled during teardown.
// Between popovers the settings panel has no parent, so it is deleted here; while a popover holds
// it, it goes with that popover.
AiAssistantWindow::~AiAssistantWindow()
{
    if (m_popover)
        m_popover->removeEventFilter(this);
    if (m_settings && !m_settings->parent())
        delete m_settings;
}

void AiAssistantWindow::buildInterface()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 8, 10, 10);
    main->setSpacing(6);

    m_agentSelectView = new QWidget(this);
    m_agentSelectView->setObjectName(QStringLiteral("agentSelectView"));
    auto *agentRow = new QHBoxLayout(m_agentSelectView);
    agentRow->setContentsMargins(0, 0, 0, 0);
    agentRow->addWidget(new QLabel(tr("Agent"), m_agentSelectView));
    m_agentSelectionBtn = popUpButton(QStringLiteral("agentSelectionBtn"), m_agentSelectView);
    agentRow->addWidget(m_agentSelectionBtn, 1);
    main->addWidget(m_agentSelectView);

    m_chatTable = new QTableWidget(0, 1, this);
    m_chatTable->setObjectName(QStringLiteral("chatTable"));
    m_chatTable->horizontalHeader()->hide();
    m_chatTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_chatTable->verticalHeader()->hide();
    m_chatTable->setShowGrid(false);
    m_chatTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_chatTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chatTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_chatTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chatTable->setFrameShape(QFrame::NoFrame);
    // The rows follow the table's width, also when the scroll bar comes or goes.
    m_chatTable->viewport()->installEventFilter(this);
    m_chatOpacity = new QGraphicsOpacityEffect(m_chatTable);
    m_chatOpacity->setOpacity(1);
    m_chatTable->setGraphicsEffect(m_chatOpacity);
    main->addWidget(m_chatTable, 1);

    m_controlView = new QWidget(this);
    m_controlView->setObjectName(QStringLiteral("controlView"));
    auto *controls = new QHBoxLayout(m_controlView);
    controls->setContentsMargins(0, 0, 0, 0);
    m_targetSelectionBtn = popUpButton(QStringLiteral("targetSelectionBtn"), m_controlView);
    m_actionSelectionBtn = popUpButton(QStringLiteral("actionSelectionBtn"), m_controlView);
    m_settingsBtn = new QToolButton(m_controlView);
    m_settingsBtn->setObjectName(QStringLiteral("settingsBtn"));
    m_settingsBtn->setIcon(appIcon(QStringLiteral("cog")));
    m_settingsBtn->setToolTip(tr("Settings"));
    m_settingsBtn->setAutoRaise(true);
    controls->addWidget(m_targetSelectionBtn);
    controls->addWidget(m_actionSelectionBtn);
    controls->addStretch(1);
    controls->addWidget(m_settingsBtn);
    main->addWidget(m_controlView);

    auto *commandView = new QWidget(this);
    commandView->setObjectName(QStringLiteral("commandView"));
    auto *command = new QHBoxLayout(commandView);
    command->setContentsMargins(0, 0, 0, 0);
    m_commandInputField = new assistantCommandInput(commandView);
    m_commandInputField->setFixedHeight(56);
    m_commandInputField->setPlaceholderText(tr("Ask or command..."));
    command->addWidget(m_commandInputField, 1);
    m_returnSymbol = new QLabel(commandView);
    m_returnSymbol->setPixmap(appIcon(QStringLiteral("level-down")).pixmap(14, 14));
    m_returnSymbol->setObjectName(QStringLiteral("returnSymbol"));
    m_returnSymbol->setToolTip(tr("Return sends"));
    m_returnSymbol->hide();
    command->addWidget(m_returnSymbol);
    m_spinner = new QProgressBar(commandView);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    // An empty range of 0 to 0 makes the bar a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(40, 8);
    m_spinner->hide();
    command->addWidget(m_spinner);
    m_dictationBtn = new QToolButton(commandView);
    m_dictationBtn->setObjectName(QStringLiteral("dictationBtn"));
    m_dictationBtn->setIcon(appIcon(QStringLiteral("microphone")));
    m_dictationBtn->setToolTip(tr("Dictation"));
    m_dictationBtn->setAutoRaise(true);
    // Without a dictation service there is no button to press.
    m_dictationBtn->setVisible(Dictation::installed()->available());
    command->addWidget(m_dictationBtn);
    main->addWidget(commandView);

    // No layout holds this container, so it takes no room from the rows and keeps its fixed size.
    m_animContainer = new QWidget(this);
    m_animContainer->setObjectName(QStringLiteral("animContainer"));
    m_animContainer->setFixedSize(100, 100);
    m_animView = new animationAIView(m_animContainer);
    m_animContainer->hide();

    auto *action = m_actionSelectionBtn->menu();
    // These tags are what m_actionTag holds and what the interpreter and the services receive. Tag
    // 2, Chat, is added later by addExtraAIFeatures.
    for (const auto &[tag, title] : {std::pair{0, tr("Generate")}, std::pair{1, tr("Edit")}}) {
        auto *item = new appMenuItem(title, action);
        item->tag = tag;
        action->addAction(item);
    }
    // The menu's own signal is used, so items added later, such as Chat, need no connection of
    // their own.
    connect(action, &QMenu::triggered, this, [this](QAction *chosen) {
        if (auto *item = qobject_cast<appMenuItem *>(chosen))
            setActionTag(item->tag);
    });
    auto *target = m_targetSelectionBtn->menu();
    for (const auto &[tag, title] : {std::pair{0, tr("Selected Element")}, std::pair{1, tr("Code Editor")}}) {
        auto *item = new appMenuItem(title, target);
        item->tag = tag;
        target->addAction(item);
    }
    // A choice by the user goes through changeTargetSelection, which may also open the code
    // editor; the initial setTargetTag below does not.
    connect(target, &QMenu::triggered, this, [this](QAction *chosen) {
        if (auto *item = qobject_cast<appMenuItem *>(chosen))
            changeTargetSelection(item->tag);
    });
    // Both calls look their tag up in the menus, so these must be filled by now. setActionTag also
    // walks the chat table through updateCopyButtons, so the table must exist too.
    setActionTag(0);
    setTargetTag(0);

    connect(m_settingsBtn, &QToolButton::clicked, this, &AiAssistantWindow::openSettingsPopover);
    connect(m_dictationBtn, &QToolButton::clicked, this, &AiAssistantWindow::toggleDictation);
    connect(m_commandInputField, &assistantCommandInput::sendRequested, this, &AiAssistantWindow::sendCommand);
    connect(m_commandInputField, &assistantCommandInput::commandTextChanged, this, [this] {
        wordInsertedIntoCommandField();
        textDidChange();
    });
    connect(m_commandInputField, &assistantCommandInput::pageUndoRequested, this, [this](bool redo) {
        // The host's callbacks may be unset, and calling an empty std::function throws, so the one
        // about to be used is tested first.
        if (redo ? bool(m_host.redo) : bool(m_host.undo))
            redo ? m_host.redo() : m_host.undo();
    });
}

// Settles the agent by letting later sources overwrite earlier ones: the on-device model, then a
// stored key, then the saved preference. With both services present and no preference the result
// is "gpt"; a saved "zunds" replaces it.
void AiAssistantWindow::windowDidLoad()
{
    setWindowTitle(tr("AI Assistant"));
    setWindowThemeColor();
    AssistantState &state = assistantState();
    Preferences prefs;
    if (onDeviceAIAvailable()) {
        state.agent = QStringLiteral("apple");
        addExtraAIFeatures();
    }
    const StoredAPIKey stored = readAssistantAPIKey(keychain(), prefs);
    if (stored.stored) {
        // The key goes into the shared state before addExtraAIFeatures, which asks hasAPIKey
        // whether to offer Chat GPT.
        state.apiKey = stored.key;
        state.apiKeyStored = true;
        addExtraAIFeatures();
        state.agent = QStringLiteral("gpt");
    }
    // Each preference is read only if it was saved, so a missing one leaves the value already in
    // the state.
    if (prefs.contains(QLatin1String(ap::agent)))
        state.agent = prefs.stringValue(QLatin1String(ap::agent));
    if (prefs.contains(QLatin1String(ap::maxTokens)))
        state.maxCompletionTokens = int(prefs.integerValue(QLatin1String(ap::maxTokens)));
    if (prefs.contains(QLatin1String(ap::model)))
        state.model = prefs.stringValue(QLatin1String(ap::model));
    // The agent may have changed since the menu was last filled, so the button's title is
    // refreshed here. With neither service present, this is the call that hides the agent row at
    // load.
    toggleAgentSelectorControls();

    // The log is shared state and may hold entries from before, while this table starts with no
    // rows. Clearing it makes both count from 0, and the measures must be set before the first row
    // is laid out.
    state.chat.clear();
    state.chat.setMeasures(chatMeasures());
    logAIRepsonse(welcomeMessage(assistantLoginName(), state.random), 1, true);
    m_commandInputField->setFocus();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &AiAssistantWindow::setWindowThemeColor);
}

// --- agents and menus ---------------------------------------------------------

void AiAssistantWindow::selectAgent(const QString &type)
{
    // The choice is written twice: to the shared state, which the next sendCommand consults, and
    // to the preferences, from which windowDidLoad restores it.
    assistantState().agent = type;
    Preferences prefs;
    prefs.setText(QLatin1String(ap::agent), type);
    qCInfo(lcAssistant).noquote() << QStringLiteral("targetAgent %1").arg(type);
    showAgentInForce();
}

void AiAssistantWindow::showAgentInForce()
{
    // The button names the agent that answers the next command.
    const QString agent = assistantState().agentInForce(onDeviceAIAvailable());
    // The title is looked up by the items' type, so the menu has to be filled beforehand. If no
    // item matches, the button's text becomes empty.
    QString title;
    for (QAction *action : m_agentSelectionBtn->menu()->actions())
        if (auto *item = qobject_cast<appMenuItem *>(action); item && item->type == agent)
            title = item->text();
    m_agentSelectionBtn->setText(title);
}

// Can be called repeatedly, at load and after key changes, so Chat is added only while tag 2 is
// absent. The agent menu, in contrast, is rebuilt on each call.
void AiAssistantWindow::addExtraAIFeatures()
{
    if (!itemWithTag(m_actionSelectionBtn, 2)) {
        auto *chat = new appMenuItem(tr("Chat"), m_actionSelectionBtn->menu());
        chat->tag = 2;
        chat->setIcon(appIcon(QStringLiteral("comment")));
        chat->setToolTip(tr("Chat Bubble"));
        m_actionSelectionBtn->menu()->addAction(chat);
    }
    toggleAgentSelectorControls();
}

// Rebuilds the agent menu from what is available now. Clearing deletes the old items, which the
// menu owns, together with their connections, so nothing piles up over repeated calls. With
// neither service the menu stays empty and the row is hidden.
void AiAssistantWindow::toggleAgentSelectorControls()
{
    const AssistantState &state = assistantState();
    const bool onDevice = onDeviceAIAvailable();
    m_agentSelectView->setVisible(onDevice || state.hasAPIKey());
    QMenu *menu = m_agentSelectionBtn->menu();
    menu->clear();
    auto add = [this, menu](const QString &title, const QString &type) {
        auto *item = new appMenuItem(title, menu);
        item->type = type;
        // The type is captured by value because the connection outlives this function.
        connect(item, &QAction::triggered, this, [this, type] { selectAgent(type); });
        menu->addAction(item);
    };
    // The local interpreter stays on offer beside the services.
    if (onDevice || state.hasAPIKey())
        add(tr("Zunds"), QStringLiteral("zunds"));
    if (onDevice)
        add(tr("Apple Intelligence"), QStringLiteral("apple"));
    if (state.hasAPIKey())
        add(tr("Chat GPT"), QStringLiteral("gpt"));
    showAgentInForce();
}

// A tag without a menu item is ignored, so m_actionTag keeps naming something on offer: asking for
// 2 before Chat has been added leaves the mode as it was. Copy buttons depend on the mode and are
// refreshed along with it.
void AiAssistantWindow::setActionTag(int tag)
{
    appMenuItem *item = itemWithTag(m_actionSelectionBtn, tag);
    if (!item)
        return;
    m_actionTag = tag;
    m_actionSelectionBtn->setText(item->text());
    updateCopyButtons();
}

void AiAssistantWindow::setTargetTag(int tag)
{
    appMenuItem *item = itemWithTag(m_targetSelectionBtn, tag);
    if (!item)
        return;
    m_targetTag = tag;
    m_targetSelectionBtn->setText(item->text());
}

void AiAssistantWindow::changeTargetSelection(int tag)
{
    setTargetTag(tag);
    // The command is sent only when the host reports the editor as not visible. A host without
    // codeEditorVisible gets no command.
    if (tag == 1 && m_host.codeEditorVisible && !m_host.codeEditorVisible() && m_host.runCommand)
        m_host.runCommand(QString::fromLatin1(assistantcommand::codeEditor));
}

// --- sending ----------------------------------------------------------------------

InterpreterContext AiAssistantWindow::interpreterContext() const
{
    InterpreterContext context;
    context.action = m_actionTag;
    context.target = m_targetTag;
    // Swatches are fetched anew for each command, so the interpreter sees the list as it stands at
    // sending. Without the callback the list stays empty.
    if (m_host.swatches)
        context.swatches = m_host.swatches();
    context.hasAPIKey = assistantState().hasAPIKey();
    context.random = assistantState().random;
    return context;
}

// Undoes the busy state set by sendCommand. Until the flag is cleared, sendCommand returns at
// once, so any path that ends a request has to come through here.
void AiAssistantWindow::showIdleControls()
{
    AssistantState &state = assistantState();
    state.busy = false;
    m_dictationBtn->setVisible(Dictation::installed()->available());
    m_returnSymbol->hide();
    m_spinner->hide();
}

void AiAssistantWindow::sendCommand()
{
    AssistantState &state = assistantState();
    // One request runs at a time, and an empty field sends nothing. The busy flag is set straight
    // after this check, before any agent is asked.
    if (state.busy || m_commandInputField->toPlainText().isEmpty())
        return;
    state.busy = true;
    m_spinner->show();
    m_returnSymbol->hide();
    m_dictationBtn->hide();
    m_dictationBtn->setPalette(QPalette());

    QString text = m_commandInputField->toPlainText();
    // The ending " do it" is six characters long, so the size test makes sure right(6) is a full
    // ending. "make it bold do it" becomes "make it bold." before it is shown or sent.
    if (state.wakePhrase && text.size() > 5 && text.right(6).contains(QLatin1String(" do it"))) {
        text.chop(6);
        text += QLatin1Char('.');
    }
    // The request is shown before an agent runs, so its row comes ahead of the answer's.
    commandToOutput(text, true, true);

    const QString agent = state.agentInForce(onDeviceAIAvailable());
    if (agent == QLatin1String("zunds")) {
        // The interpreter finishes within this call, so the controls are freed right away and
        // requestFinished is not emitted. Its replies may still appear later, by timer.
        runSteps(sentenceCommandRecognition(text, interpreterContext()).steps);
        m_commandInputField->clear();
        showIdleControls();
        return;
    }
    // An answer can arrive after the window is gone. The callbacks hold this guarded pointer,
    // which is then null, and drop the answer.
    QPointer<AiAssistantWindow> self(this);
    if (agent == QLatin1String("apple")) {
        FMchatBot::shared().ask(text, m_selectedObjContent, m_actionTag,
                                [self](std::optional<QString> answer, std::optional<OnDeviceError> error) {
                                    if (self)
                                        self->handleOnDeviceAnswer(answer, error ? error->message : QString());
                                });
        return;
    }
    // The chat service's agent.
    m_commandInputField->setReadOnly(true);
    QString refused;
    const std::optional<QUrl> endpoint = chatCompletionsEndpoint(chatCompletionsBaseURL(Preferences()), &refused);
    if (!endpoint) {
        // A refused endpoint takes the same route as a failed request, so the reason appears as a
        // chat row and the controls are freed although nothing was sent.
        handleChatOutcome(std::nullopt, refused);
        return;
    }
    const QJsonObject body =
        chatCompletionsBody(state.model, state.maxCompletionTokens, m_actionTag, text, m_selectedObjContent);
    m_client->send(*endpoint, state.apiKey, body, [self](ChatOutcome outcome) {
        if (self)
            self->handleChatOutcome(outcome.reply, outcome.failure);
    });
}

void AiAssistantWindow::runSteps(const QList<AssistantStep> &steps)
{
    using K = AssistantStep::Kind;
    // On a code page what acts on the canvas does nothing, and the reply
    // says so instead of reporting it done.
    const bool codePage = m_host.codePageShown && m_host.codePageShown();
    // Affects only the replies that come after a skipped step; a Reply earlier in the list keeps
    // its own text.
    bool skipped = false;
    for (const AssistantStep &step : steps) {
        if (codePage && (step.kind == K::Script || step.kind == K::AddEmptyZund)) {
            // A flagged script is passed over without counting as skipped. On a code page, a
            // flagged Script followed by a Reply leaves the reply's text alone, while AddEmptyZund
            // followed by a Reply gets a local response instead.
            skipped = skipped || !(step.kind == K::Script && step.flag);
            continue;
        }
        // The fields of a step change meaning with its kind. The number is a layout for
        // AddEmptyZund, an action tag for SetAction and a delay in seconds for Reply.
        switch (step.kind) {
        case K::Script:
            if (m_host.executeJS)
                m_host.executeJS(step.text);
            break;
        case K::Command:
            if (m_host.runCommand)
                m_host.runCommand(step.text);
            break;
        case K::Undo:
            if (m_host.undo)
                m_host.undo();
            break;
        case K::Redo:
            if (m_host.redo)
                m_host.redo();
            break;
        case K::AddEmptyZund:
            if (m_host.addEmptyZund)
                m_host.addEmptyZund(step.number, step.flag);
            break;
        case K::SetAction:
            setActionTag(step.number);
            break;
        case K::Reply:
            logAIRepsonse(skipped ? getLocalAIResponse(false, false, false, assistantState().random) : step.text,
                          step.number, step.flag);
            break;
        }
    }
}

// Unlocks and empties the input field but leaves the busy flag set; the handlers clear that
// afterwards with showIdleControls.
void AiAssistantWindow::finishRequest()
{
    m_commandInputField->setReadOnly(false);
    m_commandInputField->clear();
    m_returnSymbol->hide();
    m_commandInputField->setFocus();
}

// In Chat mode the answer itself becomes the row. In the other modes it is applied to the document
// and a short local response is shown in its place. Rows from here are marked as processed
// locally, so they get no copy button.
void AiAssistantWindow::handleOnDeviceAnswer(const std::optional<QString> &text, const QString &error)
{
    if (text) {
        finishRequest();
        if (m_actionTag == 2) {
            commandToOutput(*text, false, true);
        } else {
            useGeneratedContent(*text);
            commandToOutput(getLocalAIResponse(true, false, assistantState().hasAPIKey(), assistantState().random),
                            false, true);
        }
    } else {
        // finishRequest is not called on this path, so the typed command stays in the field and
        // can be sent again.
        commandToOutput(error, false, true);
    }
    showIdleControls();
    // Emitted after the busy flag is cleared, so a listener can send the next command straight
    // away.
    Q_EMIT requestFinished();
}

void AiAssistantWindow::handleChatOutcome(const std::optional<QJsonObject> &reply, const QString &failure)
{
    ChatReply answer;
    if (reply) {
        answer = readChatReply(*reply);
        qCInfo(lcAssistant).noquote()
            << QStringLiteral("Response %1").arg(QString::fromUtf8(QJsonDocument(*reply).toJson(QJsonDocument::Compact)));
    } else {
        // Nothing readable came back: the row says why, and nothing is applied.
        answer = {failure, true};
    }
    // Unlike the on-device path, this empties the field on failure too, and it also lifts the
    // read-only lock set by sendCommand.
    finishRequest();
    // An error or a negative sentence is shown in the chat but kept out of the document, even in
    // Generate or Edit mode.
    if (!answer.isError && !isNegativeSentence(answer.text)) {
        if (m_actionTag == 2) {
            commandToOutput(answer.text, false, false);
        } else {
            useGeneratedContent(answer.text);
            // The row is marked as not processed locally, so switching to Chat later gives it a
            // copy button as well.
            commandToOutput(getLocalAIResponse(true, false, assistantState().hasAPIKey(), assistantState().random),
                            false, false);
        }
    } else {
        commandToOutput(answer.text, false, false);
    }
    showIdleControls();
    Q_EMIT requestFinished();
}

// planGeneratedContent decides from the target, the action, the selection's type and whether the
// editor is open; this method only carries the plan out. Without a selectionType callback the type
// is passed as empty.
void AiAssistantWindow::useGeneratedContent(const QString &text)
{
    CodePageHooks &code = codePageHooks();
    const QString type = m_host.selectionType ? m_host.selectionType() : QString();
    const GeneratedContentPlan plan = planGeneratedContent(text, m_targetTag, m_actionTag, type, code.codeEditorOpen());
    using K = GeneratedContentPlan::Kind;
    switch (plan.kind) {
    case K::CanvasScript:
        if (m_host.executeJS)
            m_host.executeJS(plan.text);
        break;
    case K::CodeEditorAppend:
        code.appendContent(plan.text);
        break;
    case K::CodeEditorReplace:
        code.replaceContent(plan.text);
        break;
    case K::NeedCodeEditor:
        // The one-second delay puts this note after the response row that the handlers add as soon
        // as this method returns.
        logAIRepsonse(needCodeEditorReply(), 1, false);
        break;
    case K::Log:
        qCInfo(lcAssistant).noquote() << plan.text;
        break;
    case K::Nothing:
        break;
    }
}

// Runs on each change of the input, so that in Edit mode the text to be edited is fetched before
// the command is sent. The code editor's text is read directly, while the canvas is asked by a
// script whose result is not returned here but has to come in through setSelectedObjContent.
void AiAssistantWindow::textDidChange()
{
    if (m_actionTag == 1) {
        if (m_targetTag == 1)
            m_selectedObjContent = codePageHooks().codeEditorText();
        else if (m_targetTag == 0 && m_host.executeJS)
            m_host.executeJS(QStringLiteral("getElementContentAI();"));
    }
    // The return symbol and the dictation button take turns: text shows the first, and an empty
    // field shows the second if dictation is available.
    const bool empty = m_commandInputField->toPlainText().isEmpty();
    m_returnSymbol->setVisible(!empty);
    m_dictationBtn->setVisible(empty && Dictation::installed()->available());
}

void AiAssistantWindow::wordInsertedIntoCommandField()
{
    if (m_animContainer->isVisible())
        ViewAnimations::sharedAnimationController().scaleDown(m_animView, 0.95f, 0.6f);
}

// --- the chat ---------------------------------------------------------------------

chatCell *AiAssistantWindow::cellAt(int row) const
{
    // Gives null for a row outside the table or one without a chat cell, so callers have to check.
    return qobject_cast<chatCell *>(m_chatTable->cellWidget(row, 0));
}

// Even a delay of 0 waits for the event loop, so the row appears after the current call has
// finished. The window is the timer's context, so a pending reply is dropped if the window is
// destroyed first.
void AiAssistantWindow::logAIRepsonse(const QString &text, int delaySeconds, bool processLocally)
{
    QTimer::singleShot(delaySeconds * 1000, this,
                       [this, text, processLocally] { commandToOutput(text, false, processLocally); });
}

void AiAssistantWindow::commandToOutput(const QString &text, bool isOutgoing, bool processLocal)
{
    ChatLog &chat = assistantState().chat;
    // The index returned by the log is also the row inserted into the table, and later lookups
    // rely on the two matching.
    const int row = chat.append({text, QTime::currentTime().toString(QStringLiteral("HH:mm")), isOutgoing, processLocal});
    m_chatTable->insertRow(row);
    auto *cell = new chatCell;
    // Copy is offered on answers that were not processed locally, and only in Chat mode.
    // updateCopyButtons applies the same rule to existing rows, so the two conditions must change
    // together.
    cell->setEntry(chat.timeLabel(row), text, isOutgoing, m_actionTag == 2 && !isOutgoing && !processLocal);
    connect(cell, &chatCell::copyRequested, this, [this, text] {
        if (m_host.writeToPasteBoard)
            m_host.writeToPasteBoard(text);
    });
    // The table takes ownership of the cell here. This must come before layoutChatRow, which finds
    // the cell through the table.
    m_chatTable->setCellWidget(row, 0, cell);
    layoutChatRow(row);
    cell->slideIn();
    if (row > 0)
        m_chatTable->scrollToBottom();
    Q_EMIT entryAdded(row);
}

void AiAssistantWindow::layoutChatRow(int row)
{
    chatCell *cell = cellAt(row);
    const ChatLog &chat = assistantState().chat;
    // Skips a row that has no cell yet or no entry in the log, since the measurements below need
    // both.
    if (!cell || row >= chat.size())
        return;
    const int width = m_chatTable->viewport()->width();
    const int height = chat.rowHeight(row, width);
    m_chatTable->setRowHeight(row, height);
    // The cell gets the same height as the table row, so the bubble and its row stay in step.
    cell->layoutRow(width, int(chat.bubbleWidth(row, width)), height);
}

void AiAssistantWindow::relayoutChat()
{
    const int width = m_chatTable->viewport()->width();
    // Both the viewport's resize event and the timer in resizeEvent lead here, so an unchanged
    // width ends the second call early. The initial -1 matches no real width, so the first call
    // goes through.
    if (width == m_laidOutWidth)
        return;
    // Stored before the loop: if new row heights bring the scroll bar in or out, the viewport's
    // resize can lead back here, and that call must compare against this width.
    m_laidOutWidth = width;
    for (int row = 0; row < m_chatTable->rowCount(); ++row)
        layoutChatRow(row);
}

void AiAssistantWindow::updateCopyButtons()
{
    const ChatLog &chat = assistantState().chat;
    for (int row = 0; row < m_chatTable->rowCount() && row < chat.size(); ++row)
        if (chatCell *cell = cellAt(row))
            cell->btnCopy()->setVisible(m_actionTag == 2 && !chat.entry(row).isOutgoing &&
                                        !chat.entry(row).processedLocal);
}

void AiAssistantWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A short window keeps only the command strip.
    const int height = window() ? window()->height() : event->size().height();
    // The height tested is that of the top-level window, which may be larger than this widget. At
    // 249 the chat and the agent row are hidden; at 250 the chat is back, and the agent row too if
    // a service is available.
    m_chatTable->setVisible(height >= 250);
    m_agentSelectView->setVisible(height >= 250 && (onDeviceAIAvailable() || assistantState().hasAPIKey()));
    // Deferred to the event loop so that the layouts have given the table its new width before the
    // rows are measured.
    QTimer::singleShot(0, this, [this] { relayoutChat(); });
}

void AiAssistantWindow::setWindowThemeColor()
{
    const bool dark = appDarkMode();
    QPalette p = palette();
    p.setColor(QPalette::Window, dark ? QColor(38, 38, 40) : QColor(246, 246, 246));
    p.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(p);
    setAutoFillBackground(true);
    // The table is made transparent so that the window colour set above shows behind the bubbles.
    m_chatTable->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    m_chatTable->viewport()->setAutoFillBackground(false);
}

// --- settings -------------------------------------------------------------------

void AiAssistantWindow::openSettingsPopover()
{
    // The panel is created once and reused, so its signals are connected once; connecting at each
    // opening would run the slots several times per change.
    if (!m_settings) {
        m_settings = new AiSettingsViewController;
        connect(m_settings, &AiSettingsViewController::apiKeyChanged, this, &AiAssistantWindow::addExtraAIFeatures);
        connect(m_settings, &AiSettingsViewController::heyZundsChanged, this, &AiAssistantWindow::toggleHeyZunds);
    }
    // Hiding an open popover makes eventFilter release the panel, which has to be free before the
    // new popover's layout takes it.
    closeSettingsPopover();
    // A new popover each time, transient: a click elsewhere closes it.
    // No frame: the window is where it is placed, and the same size.
    auto *popover = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    popover->setObjectName(QStringLiteral("aiSettingsPopover"));
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setFixedSize(250, 331);
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_settings);
    // eventFilter hid the panel explicitly when the last popover closed, so it must be shown again
    // to appear with its new parent.
    m_settings->show();
    popover->installEventFilter(this);
    m_popover = popover;
    m_settings->fill();
    const QPoint anchor = m_settingsBtn->mapToGlobal(QPoint(m_settingsBtn->width() / 2, 0));
    // Aims for a popover centred above the button with its lower edge at the button's top. With
    // the anchor at (600, 700) and a size of 250 by 331, the requested corner is (475, 369).
    popover->move(popoverPositionOnScreen(m_settingsBtn,
                                          QPoint(anchor.x() - popover->width() / 2, anchor.y() - popover->height()),
                                          popover->size()));
    popover->show();
    m_settings->apiKeyField()->setFocus();
}

// Only hides the popover; the cleanup happens in eventFilter on the hide event, just as when a
// click elsewhere closes it.
void AiAssistantWindow::closeSettingsPopover()
{
    if (m_popover && m_popover->isVisible())
        m_popover->hide();
}

bool AiAssistantWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chatTable->viewport() && event->type() == QEvent::Resize)
        relayoutChat();
    // The popover goes when it closes; the panel stays for the next one, and
    // a key edit still waiting is written now.
    if (watched == m_popover && event->type() == QEvent::Hide) {
        // The member is cleared before the cleanup, so another hide event would not match it and
        // run the cleanup twice.
        QWidget *popover = m_popover;
        m_popover = nullptr;
        if (m_settings) {
            m_settings->flushKey();
            m_settings->hide();
            // The panel must leave the popover before that is deleted, or it would be deleted as
            // its child.
            m_settings->setParent(nullptr);
        }
        popover->removeEventFilter(this);
        // The popover is still delivering its hide event, so its deletion is put off until control
        // is back in the event loop.
        popover->deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
