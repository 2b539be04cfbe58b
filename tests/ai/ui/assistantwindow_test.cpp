// The AI assistant window on the real document window and editor page:
// typed commands through the local interpreter, the chat service (a fake on
// 127.0.0.1) writing into the selected paragraph, its failures, the settings
// popover and the spoken commands with a scripted recogniser.
#include "../chatservicefake.h"
#include "../../canvas/ui/canvastestsupport.h"
#include "../../code/ui/codepagetestsupport.h"

#include "ai/assistant/assistantkey.h"
#include "ai/assistant/assistantstate.h"
#include "ai/assistant/chatcompletions.h"
#include "ai/assistant/ui/aiassistantwindow.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecodeeditor.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "ai/assistant/ui/aisettingsviewcontroller.h"
#include "ai/assistant/ui/animationaiview.h"
#include "ai/assistant/ui/assistantcommandinput.h"
#include "ai/assistant/ui/chatcell.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/ui/wireassistant.h"
#include "inspector/inspectorhooks.h"
#include "inspector/ui/sidebar.h"
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "platform/speechcommands.h"
#include "support/loopbackhttps.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTcpServer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The smallest page the tests need: a paragraph inside a column, and a code widget beside the
// container. The tests reach the elements by the ids text, col and cw. The widget is empty, so its
// minimum height is what gives a real mouse click something to hit.
const char kMarkup[] = "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\" id=\"zund-1\">"
                       "<div class=\"container\"><div class=\"row\"><div class=\"col-md-12\" id=\"col\">"
                       "<p id=\"text\">Hello world</p></div></div>"
                       "<div class=\"zunds-code-widget\" id=\"cw\" style=\"min-height:60px\"></div></div></div></div>";

// One text serves three checks: it is stored in the keychain, expected in the authorization
// header, and searched for in files and chat rows where it must not appear.
const char kKey[] = "sk-test-4f1d9c2e7a";

// Writes a project with one page into the temporary folder and returns its path, which SetUp
// checks for being empty. The page ID must stay equal to data-page-id in the markup, as both name
// the same page.
QString writeFixture(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("ASSIST1");
    state.zundData = QString::fromUtf8(kMarkup);
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("1"));
    state.pageData.append(page);
    return writeTestProject(dir.filePath(QStringLiteral("Assistant.zund")), state);
}

// A recogniser that hears what the test says.
class ScriptedRecognizer : public SpeechCommandRecognizer
{
public:
    // In the initialiser the inner name is the parameter and the outer one the member, so the
    // callback is moved into the object.
    explicit ScriptedRecognizer(Recognized recognized) : recognized(std::move(recognized)) {}
    void startListening() override { listening = true; }
    void stopListening() override { listening = false; }
    // Public so that a test can call it with a phrase, just as a recogniser reports one it has
    // heard.
    Recognized recognized;
    bool listening = false;
};

// A body that is not a JSON object gives an empty one, so the checks on its members fail with a
// readable difference instead of stopping the run.
QJsonObject bodyOf(const FakeChatService::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Wraps the text as the chat service does, under choices, message and content. QJsonDocument does
// the escaping, so quotes and line breaks in the text need no care from the caller.
QByteArray answerWith(const QString &content)
{
    const QJsonObject message{{"role", "assistant"}, {"content", content}};
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", message}}}}}).toJson();
}

// Opens a real document window for each test and drives the assistant as a user does, with keys,
// clicks and menu items. A typed command leads to rows in the shared chat log and to changes in
// the canvas page, and these can arrive at different times, so the tests wait for each on its own.
// Settings, the key and a recogniser have to be in place before openAssistant when the window
// should start with them, and countRequests has to follow it, as it connects to the window.
class AssistantWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The assistant's state is shared by the whole process, so rows or a key left by another
        // test would spoil the counts here.
        resetAssistantState();
        // Replies are picked at random from several wordings. Always taking the first makes texts
        // such as "All sorted." predictable.
        assistantState().random = [](int) { return 0; };
        // Put in place before a window exists, so that neither the test nor the assistant touches
        // the user's own keychain.
        setKeychain(&keys);
        path = writeFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        // Set before the project is opened, so that a question raised while opening goes to the
        // script and does not wait for a person.
        window.document().setPrompter(&prompter);
        window.resize(1400, 900);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override
    {
        // The pointer is null when a test ended before the assistant was open, or when the window
        // has since been destroyed.
        if (assistant)
            assistant->closeSettingsPopover();
        // A factory installed by a test may hold references to that test's locals, so it must not
        // outlast the test.
        SpeechCommandRecognizer::installFactory({});
        // The keychain is a member of the fixture and is about to be destroyed, so the global
        // pointer to it has to go first.
        setKeychain(nullptr);
        resetAssistantState();
    }

    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }
    // The selector is placed between single quotes in the script, so it must not contain one
    // itself.
    int count(const char *selector)
    {
        return js(QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector))).toInt();
    }

    // Window ▸ AI Assistant; waits for the welcome entry.
    void openAssistant()
    {
        // A failed ASSERT inside a helper like this one ends only the helper. The test carries on
        // with assistant possibly null, so look at the first failure reported.
        MainMenu *menu = MainMenu::current();
        ASSERT_NE(menu, nullptr);
        QAction *item = menu->actionForCommand(QStringLiteral("openAIAssistant"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        assistant = existingAssistantWindow(window);
        ASSERT_NE(assistant, nullptr);
        // The welcome entry makes the chat one row long, and the row numbers used in the tests
        // count from there.
        ASSERT_TRUE(waitUntil([&] { return assistant->window()->isVisible() && chat().size() == 1; }));
    }

    // Selecting in the page is not enough, because the inspector learns of it later. The helper
    // returns once the inspector reports a paragraph, as commands sent earlier could act on the
    // previous selection.
    void selectParagraph()
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('text')); true"));
        ASSERT_TRUE(waitUntil([] {
            return inspectorHooks().currentSelection().value(QStringLiteral("type")).toString() ==
                   QLatin1String("Paragraph");
        }));
    }

    const ChatLog &chat() const { return assistantState().chat; }
    QString lastMessage() const { return chat().isEmpty() ? QString() : chat().entries().last().message; }

    // Types the text into the command field and presses Return.
    void send(const QString &text)
    {
        assistantCommandInput *field = assistant->commandInputField();
        field->setFocus();
        // Typed key by key instead of set as text, so that completions and the read-only state
        // take effect as they would for a user.
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Sends and waits for the chat to have `entries` more rows.
    bool sendAndWait(const QString &text, int entries)
    {
        // Worked out before sending, since rows may be added before send returns. A sentence for
        // the interpreter needs 2, the typed row and the reply, while a quick command such as "x5"
        // needs 1, as it has no reply.
        const int target = chat().size() + entries;
        send(text);
        return waitUntil([&] { return chat().size() >= target; });
    }

    // Tags are 0 for Generate, 1 for Edit and 2 for Chat. The item is found by its menu text, so
    // renaming one in the menu makes the last check here fail.
    void chooseAction(int tag)
    {
        for (QAction *action : assistant->actionSelectionBtn()->menu()->actions())
            if (action->text() == (tag == 0 ? "Generate" : tag == 1 ? "Edit" : "Chat"))
                action->trigger();
        ASSERT_EQ(assistant->actionTag(), tag);
    }

    // The chat service's agent against the fake, with a stored key.
    void useFakeService(const QString &baseURL, const QString &model = QStringLiteral("gpt-4.1"))
    {
        // Stores the key, address and model where the assistant looks for them. The tests call it
        // before openAssistant, so that the window starts with the service's agent available.
        keys.setPassword(assistantKeyService(), assistantKeyAccount(), QString::fromLatin1(kKey));
        Preferences prefs;
        prefs.setText(chatCompletionsBaseURLSetting(), baseURL);
        prefs.setText(QLatin1String(assistantpref::model), model);
    }

    // Sends and waits until the request to the service has ended (it may
    // end before the send returns, when it is refused).
    bool sendToService(const QString &text)
    {
        // Read before sending: a refused request can finish inside send, and a count taken
        // afterwards would wait for a second one that never comes.
        const int before = finished;
        send(text);
        return waitUntil([&] { return finished > before; });
    }
    void countRequests()
    {
        // The assistant is also the context object, so the connection goes when the window does.
        // Call it once per test, as a second connection would count each request twice.
        QObject::connect(assistant, &AiAssistantWindow::requestFinished, assistant, [this] { ++finished; });
    }

    // Reads textContent, which leaves tags out. Markup that was parsed into elements would
    // therefore not compare equal to the answer's full text.
    QString paragraphText() { return js(QStringLiteral("document.getElementById('text').textContent")).toString(); }

    // Members are destroyed from the last to the first, so the window goes before the prompter,
    // the keychain and the folder declared above it.
    QTemporaryDir dir;
    QString path;
    MemoryKeychain keys;
    ScriptedPrompter prompter;
    mainAppWindow window;
    // A QPointer, because the application owns the assistant window and not the fixture. It turns
    // null when the window is destroyed.
    QPointer<AiAssistantWindow> assistant;
    int finished = 0;
};

} // namespace

TEST_F(AssistantWindowTest, SentencesActOnTheCanvasAndTheDocument)
{
    openAssistant();
    EXPECT_FALSE(assistant->agentSelectView()->isVisible()) << "no agent to choose without a key";
    EXPECT_EQ(assistant->window()->windowTitle(), QStringLiteral("AI Assistant"));
    selectParagraph();

    // Two inserts and one done reply for the whole sentence.
    ASSERT_TRUE(sendAndWait(QStringLiteral("add a heading and a paragraph"), 2));
    // Waited for separately from the chat, as the reply row does not prove that the page has
    // already changed.
    ASSERT_TRUE(waitUntil([&] { return count("h3") == 1 && count("p") == 2; }));
    // Each after the one before: the paragraph, the heading, the new paragraph.
    EXPECT_EQ(js(QStringLiteral("Array.from(document.getElementById('col').children)"
                                ".map(function (e) { return e.tagName; }).join()"))
                  .toString(),
              QStringLiteral("P,H3,P"));
    EXPECT_EQ(chat().entries().at(1).message, QStringLiteral("add a heading and a paragraph"));
    EXPECT_TRUE(chat().entries().at(1).isOutgoing);
    EXPECT_EQ(lastMessage(), QStringLiteral("All sorted."));
    EXPECT_TRUE(assistant->commandInputField()->toPlainText().isEmpty());
    // Nothing signals that a second reply is not coming, so the test gives one time to appear. The
    // 3 rows are the welcome, the sentence and its one reply.
    settle(1300);
    EXPECT_EQ(chat().size(), 3) << "one reply for the sentence";

    selectParagraph();
    // 'x5': five copies in all.
    ASSERT_TRUE(sendAndWait(QStringLiteral("x5"), 1));
    // The column held two paragraphs. "x5" makes five of the selected one, which adds 4 to reach
    // 6. Making five further copies would give 7.
    ASSERT_TRUE(waitUntil([&] { return count("#col p") == 6; }));

    // The canvas history undoes the last copy; a quick command has no reply.
    const int before = chat().size();
    send(QStringLiteral("Undo"));
    ASSERT_TRUE(waitUntil([&] { return count("#col p") == 5; }));
    settle(1300);
    // The row is the typed "Undo" itself. The pause before the check leaves time for a reply that
    // should not come.
    EXPECT_EQ(chat().size(), before + 1) << "only what the user typed";
    // So does the Undo key in the command field.
    QTest::keyClick(assistant->commandInputField(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return count("#col p") == 4; }));

    selectParagraph();
    ASSERT_TRUE(sendAndWait(QStringLiteral("set padding 2em"), 2));
    // Waits for one side and then compares all four, so that a padding set on the right alone
    // would not pass.
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('text').style.paddingRight")).toString() == "2em";
    }));
    EXPECT_EQ(js(QStringLiteral("(function(){ var s = document.getElementById('text').style;"
                                " return [s.paddingTop, s.paddingBottom, s.paddingLeft, s.paddingRight].join(); })()"))
                  .toString(),
              QStringLiteral("2em,2em,2em,2em"));

    ASSERT_TRUE(sendAndWait(QStringLiteral("set the background colour to sky blue"), 2));
    // The computed style gives the colour as rgb numbers, however it was written. The value
    // expected is the application's own sky blue, 0, 191, 255, and not the CSS colour skyblue,
    // which is 135, 206, 235.
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("getComputedStyle(document.getElementById('text')).backgroundColor")).toString() ==
               QLatin1String("rgb(0, 191, 255)");
    }));

    // 'color' alone is no style the interpreter sets.
    ASSERT_TRUE(sendAndWait(QStringLiteral("set color red"), 2));
    EXPECT_EQ(lastMessage(), QString::fromUtf8("Sorry I wasn't able to figure that out \U0001F605"));

    ASSERT_TRUE(sendAndWait(QStringLiteral("open class manager"), 2));
    EXPECT_TRUE(ToolWindowOpeners::instance().isToolWindowVisible(toolwindow::classManager));
    EXPECT_EQ(lastMessage(), QStringLiteral("All sorted."));
}

TEST_F(AssistantWindowTest, QuickCommandsReachTheSelectionOnThePage)
{
    openAssistant();
    selectParagraph();
    // A quick command has no reply, so one row is only the typed word. The effect has to be read
    // from the page.
    ASSERT_TRUE(sendAndWait(QStringLiteral("exclude"), 1));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('text').getAttribute('data-exclude')")).toString() == "1";
    }));
    // Before the selection.
    ASSERT_TRUE(sendAndWait(QStringLiteral("add a button above"), 2));
    // The sibling is tested for null first, as the paragraph starts out as the column's first
    // child and the script would throw until the button is there.
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("document.getElementById('text').previousElementSibling !== null &&"
                                 " document.getElementById('text').previousElementSibling.classList.contains('btn')"))
            .toBool();
    }));
    // The selected column's width.
    js(QStringLiteral("Zunds.selection.select(document.getElementById('col')); true"));
    ASSERT_TRUE(waitUntil([] { return !inspectorHooks().currentSelection().isEmpty(); }));
    ASSERT_TRUE(sendAndWait(QStringLiteral("col6"), 1));
    ASSERT_TRUE(waitUntil([&] {
        // Accepts col-6 as well as a form with a breakpoint such as col-md-6. The 6 must end the
        // class name, so neither the original col-md-12 nor something like col-md-60 passes.
        return js(QStringLiteral("/(^| )col(-[a-z]+)?-6( |$)/.test(document.getElementById('col').className)")).toBool();
    })) << js(QStringLiteral("document.getElementById('col').className")).toString().toStdString();
}

TEST_F(AssistantWindowTest, TheChatServiceWritesTheAnswerAsTextIntoTheSelection)
{
    FakeChatService service;
    // Comes before the window is opened, which then offers the agent button and starts with the
    // service's agent chosen.
    useFakeService(service.baseURL());
    openAssistant();
    countRequests();
    EXPECT_TRUE(assistant->agentSelectView()->isVisible());
    EXPECT_EQ(assistant->agentSelectionBtn()->text(), QStringLiteral("Chat GPT"));
    selectParagraph();

    // Generate: an answer with markup and a line separator lands as that text.
    const QString hostile = QString::fromUtf8("He said \"hi\" <img src=x onerror=\"window.pwned=1\">\u2028next");
    service.answer(answerWith(hostile));
    // Counted by hand instead of through sendToService, because the read-only field must be
    // checked between the sending and the answer.
    const int before = finished;
    send(QStringLiteral("write a greeting"));
    EXPECT_TRUE(assistant->commandInputField()->isReadOnly()) << "no typing while the service answers";
    ASSERT_TRUE(waitUntil([&] { return finished > before; }));
    ASSERT_EQ(service.requests().size(), 1);
    const FakeChatService::Request generate = service.requests().at(0);
    EXPECT_EQ(generate.method, "POST");
    EXPECT_EQ(generate.path, "/v1/chat/completions");
    EXPECT_EQ(generate.headers.value("authorization"), QByteArray("Bearer ") + kKey);
    EXPECT_EQ(generate.headers.value("content-type"), "application/json");
    const QJsonObject body = bodyOf(generate);
    EXPECT_EQ(body.value("model").toString(), QStringLiteral("gpt-4.1"));
    EXPECT_EQ(body.value("max_completion_tokens").toInt(), 150);
    EXPECT_EQ(body.value("temperature").toDouble(), 0.5);
    // Generate sends only the typed words. The selected element's text is not part of the request,
    // which is what sets it apart from Edit below.
    EXPECT_EQ(body.value("messages").toArray(),
              (QJsonArray{QJsonObject{{"role", "user"}, {"content", "write a greeting"}}}));
    // The request has finished by now, but the text reaches the page by a script that may run
    // later, so the paragraph is waited for as well.
    ASSERT_TRUE(waitUntil([&] { return paragraphText() == hostile; }));
    // Either check alone could miss something: an image element could exist without its handler
    // having run yet, and both must be ruled out.
    EXPECT_EQ(count("img"), 0);
    EXPECT_FALSE(js(QStringLiteral("!!window.pwned")).toBool());
    EXPECT_EQ(lastMessage(), QStringLiteral("All sorted."));
    // The label holds the time, " - " and the sender, and section takes what follows the first
    // separator. The time itself changes from run to run and is left out.
    EXPECT_EQ(chat().timeLabel(chat().size() - 1).section(QStringLiteral(" - "), 1), QStringLiteral("ChatGPT"));
    EXPECT_FALSE(assistant->commandInputField()->isReadOnly());

    // Edit: the element's text is the system message.
    chooseAction(1);
    // Changed directly in the page and then selected again, so that the assistant has to pick up
    // the new text and not an earlier one.
    js(QStringLiteral("document.getElementById('text').textContent = 'Old words'; true"));
    selectParagraph();
    service.answer(answerWith(QStringLiteral("New words")));
    assistant->commandInputField()->setFocus();
    QTest::keyClicks(assistant->commandInputField(), QStringLiteral("shorter"));
    // The element's text arrives some time after typing begins. Return is pressed only once it is
    // there, which is why this step does not use send: an earlier Return could post an edit
    // without the text.
    ASSERT_TRUE(waitUntil([&] { return assistant->selectedObjContent() == QLatin1String("Old words"); }));
    const int edited = finished;
    QTest::keyClick(assistant->commandInputField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return finished > edited; }));
    // The order matters as well as the content: the element's text goes first as the system
    // message, the instruction second as the user's.
    EXPECT_EQ(bodyOf(service.requests().at(1)).value("messages").toArray(),
              (QJsonArray{QJsonObject{{"role", "system"}, {"content", "Old words"}},
                          QJsonObject{{"role", "user"}, {"content", "shorter"}}}));
    ASSERT_TRUE(waitUntil([&] { return paragraphText() == QLatin1String("New words"); }));

    // Chat: the answer is only shown, with its copy button.
    chooseAction(2);
    service.answer(answerWith(QStringLiteral("Hello to you")));
    ASSERT_TRUE(sendToService(QStringLiteral("how are you")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Hello to you"));
    // The same paragraph is still selected, so leaving it alone is down to the Chat action and not
    // to a lack of target.
    EXPECT_EQ(paragraphText(), QStringLiteral("New words"));
    // Uses isHidden, which tells whether the button itself was hidden and does not depend on its
    // row being scrolled into view.
    EXPECT_FALSE(assistant->cellAt(chat().size() - 1)->btnCopy()->isHidden());
    EXPECT_TRUE(assistant->cellAt(chat().size() - 2)->btnCopy()->isHidden()) << "not on what the user sent";
    QTest::mouseClick(assistant->cellAt(chat().size() - 1)->btnCopy(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello to you"));

    // The service's own error is shown; nothing is applied.
    chooseAction(0);
    // A refusal still carries JSON with a message. The row must show that message, and the
    // paragraph keeps "New words" from the edit.
    service.answer(R"({"error":{"message":"Incorrect API key provided."}})", 401);
    ASSERT_TRUE(sendToService(QStringLiteral("write more")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Incorrect API key provided."));
    EXPECT_EQ(paragraphText(), QStringLiteral("New words"));

    // An answer that apologises is shown, not applied.
    service.answer(answerWith(QStringLiteral("I'm sorry, I can't do that.")));
    ASSERT_TRUE(sendToService(QStringLiteral("write worse")));
    // The service answered with success here, so only the wording of the answer tells that there
    // is nothing to apply.
    EXPECT_EQ(lastMessage(), QStringLiteral("I'm sorry, I can't do that."));
    EXPECT_EQ(paragraphText(), QStringLiteral("New words"));

    // The code editor as target: choosing it opens the editor, and the
    // answer's code is written into it as if typed.
    for (QAction *action : assistant->targetSelectionBtn()->menu()->actions())
        if (action->text() == QLatin1String("Code Editor"))
            action->trigger();
    ASSERT_EQ(assistant->targetTag(), 1);
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    // A visible editor is not yet a usable one. Its text view loads on its own, and the answer can
    // only be written once that reports ready.
    ASSERT_TRUE(waitUntil([&] { return codeEditorController(window)->codeEditorView()->isReady(); }));
    service.answer(answerWith(QStringLiteral("```html\n<p>x</p>\n```")));
    send(QStringLiteral("write code"));
    ASSERT_TRUE(waitUntil([&] {
        return codeEditorController(window)->codeEditorView()->text().contains(QLatin1String("<p>x</p>"));
    }));
    // Closed, the editor is asked for again.
    codeEditorWindow(window)->hide();
    service.answer(answerWith(QStringLiteral("```html\n<p>y</p>\n```")));
    // Three more rows are expected: the typed sentence and two that follow it, the last being the
    // request to open the editor. Waiting for two would read the wrong row.
    const int rows = chat().size();
    send(QStringLiteral("write more code"));
    ASSERT_TRUE(waitUntil([&] { return chat().size() >= rows + 3; }));
    EXPECT_EQ(lastMessage(), QStringLiteral("You need to open the Code Editor."));
}

TEST_F(AssistantWindowTest, TheSettingsPopoverKeepsTheKeyOnlyInTheKeychain)
{
    FakeChatService service;
    // The settings are written before the window opens, because reading an unknown model and
    // moving the old key both happen at that point.
    Preferences().setText(chatCompletionsBaseURLSetting(), service.baseURL());
    // A model the catalogue does not know.
    Preferences().setText(QLatin1String(assistantpref::model), QStringLiteral("gpt-9-ultra"));
    // A key an earlier version kept in the settings moves into the keychain.
    Preferences().setText(QStringLiteral("openAI_APIKey"), QStringLiteral("sk-old-5e2b"));
    openAssistant();
    EXPECT_EQ(keys.password(assistantKeyService(), assistantKeyAccount()), QStringLiteral("sk-old-5e2b"));
    // Copying the key is not enough. The old setting has to be gone too, or the search through the
    // files further down would find it.
    EXPECT_FALSE(Preferences().contains(QStringLiteral("openAI_APIKey")));

    QTest::mouseClick(assistant->settingsBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return assistant->settingsPopover() && assistant->settingsPopover()->isVisible(); }));
    EXPECT_EQ(assistant->settingsPopover()->size(), QSize(250, 331));
    AiSettingsViewController *panel = assistant->settingsPanel();
    // The unknown model shows as the panel's fallback, so the button is not left empty or showing
    // a name that the menu lacks.
    EXPECT_EQ(panel->modelSelect()->text(), QStringLiteral("GPT-3.5 Turbo"));
    EXPECT_EQ(panel->apiKeyField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(panel->heyZundsCheck()->isEnabled());
    auto *note = panel->findChild<QLabel *>(QStringLiteral("spokenCommandsNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Spoken commands are not available on this system."));

    // A new key, typed: stored once the typing stops.
    panel->apiKeyField()->selectAll();
    QTest::keyClicks(panel->apiKeyField(), QString::fromLatin1(kKey));
    // Storing waits for a pause in the typing, so the keychain can't be checked straight after the
    // last key.
    ASSERT_TRUE(waitUntil([&] {
        return keys.password(assistantKeyService(), assistantKeyAccount()) == QString::fromLatin1(kKey);
    }));
    EXPECT_EQ(assistant->agentSelectionBtn()->text(), QStringLiteral("Chat GPT"));

    QTest::mouseClick(panel->autoLaunchCheck(), Qt::LeftButton);
    EXPECT_TRUE(Preferences().boolValue(QLatin1String(assistantpref::autoLaunch)));

    // A token limit below 1 becomes 150.
    panel->tokenField()->selectAll();
    // The field passes through "-" and then "-5", and neither is a number of 1 or more. Both the
    // stored setting and the live state must show 150, since a change to one alone would last only
    // until the next start or take effect only then.
    QTest::keyClicks(panel->tokenField(), QStringLiteral("-5"));
    EXPECT_EQ(Preferences().integerValue(QLatin1String(assistantpref::maxTokens)), 150);
    EXPECT_EQ(assistantState().maxCompletionTokens, 150);

    // o3 takes only its own temperature.
    QAction *o3 = nullptr;
    for (QAction *action : panel->modelSelect()->menu()->actions())
        if (action->text() == QLatin1String("OpenAI o3"))
            o3 = action;
    ASSERT_NE(o3, nullptr);
    o3->trigger();
    EXPECT_EQ(Preferences().stringValue(QLatin1String(assistantpref::model)), QStringLiteral("o3"));
    assistant->closeSettingsPopover();

    countRequests();
    service.answer(answerWith(QStringLiteral("fine")));
    chooseAction(2);
    ASSERT_TRUE(sendToService(QStringLiteral("hello")));
    const QJsonObject body = bodyOf(service.requests().at(0));
    EXPECT_EQ(body.value("model").toString(), QStringLiteral("o3"));
    // The member has to be missing, not merely set to some default, as the model accepts no other
    // temperature than its own.
    EXPECT_FALSE(body.contains("temperature"));
    EXPECT_EQ(service.requests().at(0).headers.value("authorization"), QByteArray("Bearer ") + kKey);

    // The key is in no file of the home or support folders.
    Preferences().sync();
    for (const QString &root : {QDir::homePath(), qEnvironmentVariable("ZUNDS_SUPPORT_DIR")}) {
        // Hidden files are included, as settings are often kept in files and folders that start
        // with a dot.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) {
                // Searched as raw bytes, so the kind of file does not matter. It finds the key as
                // plain text, not in an encoded form.
                const QByteArray bytes = file.readAll();
                EXPECT_FALSE(bytes.contains(kKey)) << file.fileName().toStdString();
                EXPECT_FALSE(bytes.contains("sk-old-5e2b")) << file.fileName().toStdString();
            }
        }
    }

    // Deleting the key takes the service's agent away at once; what is sent
    // then goes to the local interpreter, and the empty key is what is stored.
    QTest::mouseClick(assistant->settingsBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return assistant->settingsPopover() && assistant->settingsPopover()->isVisible(); }));
    // The panel pointer from the first opening is used again, so the panel has to outlive the
    // closing of its popover.
    EXPECT_EQ(panel->apiKeyField()->text(), QString::fromLatin1(kKey));
    panel->apiKeyField()->selectAll();
    QTest::keyClick(panel->apiKeyField(), Qt::Key_Backspace);
    // Checked without waiting: the agent must go as soon as the field is empty, not after the
    // pause that storing allows for.
    EXPECT_TRUE(assistant->agentSelectionBtn()->menu()->actions().isEmpty());
    EXPECT_FALSE(assistant->agentSelectView()->isVisible());
    assistant->closeSettingsPopover();
    EXPECT_EQ(keys.password(assistantKeyService(), assistantKeyAccount()), QString());
    chooseAction(0);
    // The interpreter refuses this sentence, and that is enough here. The row's processedLocal
    // flag shows who answered, and the request count stays at 1.
    ASSERT_TRUE(sendAndWait(QStringLiteral("set color red"), 2));
    EXPECT_TRUE(chat().entries().last().processedLocal);
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(AssistantWindowTest, FailedRequestsSayWhyAndLeaveThePageAlone)
{
    FakeChatService service;
    QTcpServer closed;
    // Listening for a moment yields a port number that the system has just handed out as free. The
    // number has to be read before closing, and afterwards a connection to it is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // A service whose certificate nothing here trusts.
    LoopbackHttps untrusted;
    ASSERT_TRUE(untrusted.isListening());
    // The route would give a perfectly good answer, so when this case fails, the certificate is
    // the only reason.
    untrusted.route(QStringLiteral("/v1/chat/completions"), LoopbackHttps::Response{200, answerWith("Hi"), "application/json"});
    useFakeService(service.baseURL());
    openAssistant();
    countRequests();
    selectParagraph();

    // Each row gives an address, what the fake does there, and whether a request should reach it
    // at all. Plain http passes for the loopback address but not for another host, so "plain http"
    // must end before anything is sent.
    const struct
    {
        const char *name;
        QString baseURL;
        FakeChatService::Reply reply;
        bool reachesService;
    } cases[] = {
        {"refused", refused, {}, false},
        {"not JSON", service.baseURL(), {FakeChatService::Reply::Kind::Answer, 200, "<html>busy</html>"}, true},
        {"silent", service.baseURL(), {FakeChatService::Reply::Kind::Silent, 200, {}}, true},
        {"hang-up", service.baseURL(), {FakeChatService::Reply::Kind::HangUp, 200, {}}, true},
        {"plain http", QStringLiteral("http://chat.example.com"), {}, false},
        {"untrusted certificate", untrusted.origin(), {}, false},
    };
    for (const auto &c : cases) {
        Preferences().setText(chatCompletionsBaseURLSetting(), c.baseURL);
        // Only the silent service should end by the client's own time-out; on
        // a busy machine a short one could fire before a request is even sent.
        const bool silent = c.reachesService && c.reply.kind == FakeChatService::Reply::Kind::Silent;
        assistant->chatClient().setNoDataTimeout(silent ? 1500 : 60000);
        if (c.reachesService)
            service.reply(c.reply);
        // The fake is shared by the cases and keeps its list of requests, so each case compares
        // with the count before it.
        const qsizetype sent = service.requests().size();
        ASSERT_TRUE(sendToService(QStringLiteral("write a greeting"))) << c.name;
        // (Qt's network access sends once more when a connection closes unanswered.)
        if (c.reachesService)
            EXPECT_GT(service.requests().size(), sent) << c.name;
        else
            EXPECT_EQ(service.requests().size(), sent) << c.name;
        const ChatEntry &last = chat().entries().last();
        EXPECT_FALSE(last.isOutgoing) << c.name;
        EXPECT_FALSE(last.message.isEmpty()) << c.name << ": the row says what went wrong";
        // Error texts can quote parts of a request, so the row is searched for the key as well as
        // being checked for text.
        EXPECT_FALSE(last.message.contains(QLatin1String(kKey))) << c.name;
        // The next case can only be sent if this one has let go of everything: the busy flag, the
        // read-only field and the spinner.
        EXPECT_FALSE(assistantState().busy) << c.name;
        EXPECT_FALSE(assistant->commandInputField()->isReadOnly()) << c.name;
        EXPECT_TRUE(assistant->spinner()->isHidden()) << c.name;
        EXPECT_EQ(paragraphText(), QStringLiteral("Hello world")) << c.name;
        if (QByteArray(c.name) == "plain http")
            EXPECT_TRUE(last.message.contains(QLatin1String("https://"))) << last.message.toStdString();
    }
    // The connection must break off during the TLS handshake. One hit would mean that the key had
    // already been sent along in the header.
    EXPECT_EQ(untrusted.hits(QStringLiteral("/v1/chat/completions")), 0);
}

TEST_F(AssistantWindowTest, ReturnWhileBusyAndWithoutAKey)
{
    FakeChatService service;
    useFakeService(service.baseURL());
    openAssistant();
    countRequests();
    assistant->chatClient().setNoDataTimeout(600);
    // A silent service keeps the first request open for the whole time-out of 600 ms, so the
    // second Return surely falls into the busy time.
    service.reply({FakeChatService::Reply::Kind::Silent, 200, {}});
    const int rows = chat().size();
    send(QStringLiteral("write"));
    QTest::keyClick(assistant->commandInputField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_EQ(service.requests().size(), 1);
    // The two rows are the typed word and the message about the failure. A second Return that got
    // through would add more.
    EXPECT_EQ(chat().size(), rows + 2) << "one request, one answer row";

    // Agent gpt with the key taken away: the local interpreter answers, nothing sent.
    assistantState().apiKey.clear();
    // Only the key in the live state was cleared, while the chosen agent stays the service's. The
    // decision to answer locally therefore has to look at the key at the moment of sending.
    ASSERT_TRUE(sendAndWait(QStringLiteral("set color red"), 2));
    EXPECT_TRUE(chat().entries().last().processedLocal);
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(AssistantWindowTest, CompletionsFollowTheAnchorWordCaseSensitively)
{
    openAssistant();
    assistantCommandInput *field = assistant->commandInputField();
    field->setFocus();
    const struct
    {
        const char *typed;
        QStringList offered;
    } cases[] = {
        {"add a b", {"button"}},
        {"add a B", {}},
        // In the order of the colour list.
        {"make a button color s", {"sky blue", "silver", "secondary", "secondary-variant"}},
        {"a", {}},
    };
    for (const auto &c : cases) {
        // Cleared before each case, so that the words before the one being typed come from this
        // case alone.
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // For "add a b" the list is offered because the letter follows "add a". A lone "a" has no
        // word before it that says what to offer, and "B" fails because the case has to match.
        EXPECT_EQ(field->completionArray(), c.offered) << c.typed;
    }
}

TEST_F(AssistantWindowTest, AShortWindowKeepsOnlyTheCommandStrip)
{
    openAssistant();
    QWidget *panel = assistant->window();
    panel->resize(380, 240);
    // The table goes at a height of 240 and is back at 500, so the limit lies somewhere between.
    // Layout follows a resize with a delay, hence the waits.
    ASSERT_TRUE(waitUntil([&] { return assistant->chatTable()->isHidden(); }));
    EXPECT_TRUE(assistant->commandInputField()->isVisible());
    panel->resize(380, 500);
    ASSERT_TRUE(waitUntil([&] { return assistant->chatTable()->isVisible(); }));
}

TEST_F(AssistantWindowTest, SpokenCommandsWaitWhileTheUserDictates)
{
    // Only looks at the recogniser. The object belongs to the assistant, which gets it from the
    // factory, so the pointer is good for as long as the assistant keeps listening.
    ScriptedRecognizer *recognizer = nullptr;
    SpeechCommandRecognizer::installFactory(
        [&recognizer](const QStringList &commands, const QString &title, SpeechCommandRecognizer::Recognized heard) {
            // The full number of spoken commands. Adding or removing one means changing the number
            // here.
            EXPECT_EQ(commands.size(), 37);
            EXPECT_EQ(title, QStringLiteral("Zunds"));
            auto made = std::make_unique<ScriptedRecognizer>(std::move(heard));
            // Taken before the move below, after which the local unique_ptr is empty.
            recognizer = made.get();
            return std::unique_ptr<SpeechCommandRecognizer>(std::move(made));
        });
    // Set before the window opens, since the listener starts together with it.
    Preferences().setBool(QLatin1String(assistantpref::heyZunds), true);
    openAssistant();
    ASSERT_NE(recognizer, nullptr);
    EXPECT_TRUE(recognizer->listening);
    selectParagraph();

    // With the wake phrase on, a trailing " do it" becomes a full stop.
    ASSERT_TRUE(sendAndWait(QStringLiteral("add a button do it"), 1));
    EXPECT_EQ(chat().entries().last().message, QStringLiteral("add a button."));
    ASSERT_TRUE(waitUntil([&] { return count(".btn") == 1; }));

    recognizer->recognized(QStringLiteral("Hey Zunds"));
    EXPECT_TRUE(assistant->dictationActive());
    recognizer->recognized(QStringLiteral("Zunds Undo"));
    // An ignored phrase leaves nothing to wait for, so the test allows half a second in which a
    // wrong undo would show.
    settle(500);
    EXPECT_EQ(count(".btn"), 1) << "a phrase heard while dictating is ignored";

    // "Cancel" ends the dictation, and the same phrase that was ignored a moment ago now removes
    // the button. That shows that the dictation held it back, not the phrase itself.
    recognizer->recognized(QStringLiteral("Cancel"));
    EXPECT_FALSE(assistant->dictationActive());
    recognizer->recognized(QStringLiteral("Zunds Undo"));
    ASSERT_TRUE(waitUntil([&] { return count(".btn") == 0; }));

    // A click in the window ends dictation.
    recognizer->recognized(QStringLiteral("Hey Zunds"));
    ASSERT_TRUE(assistant->dictationActive());
    // Sent to the viewport, which is the part of a table that receives the mouse.
    QTest::mouseClick(assistant->chatTable()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(assistant->dictationActive());

    // Closing the window stops the listener.
    assistant->window()->close();
    // Closing also releases the recogniser, so the test's own pointer must not be used from here
    // on.
    EXPECT_EQ(assistantState().recognizer, nullptr);
}

TEST(AssistantIndicator, OneTurnIsSeventyOneStepsAndStopsWhenToldTo)
{
    animationAIView view;
    int steps = 0;
    QObject::connect(&view, &animationAIView::stepped, &view, [&steps] { ++steps; });
    // One step first, so that the position read next is one that a step has produced and can come
    // round again.
    view.animateElement();
    const QPointF start = animationAIView::shadowOffset();
    const int counter = animationAIView::stepCounter();
    view.animateElement();
    // Guards the checks that follow, as an indicator that never moves would also be back at its
    // start after 71 steps.
    EXPECT_GT(QLineF(animationAIView::shadowOffset(), start).length(), 0.2);
    // Runs 70 times, from 1 to 70. Together with the step above the loop that makes the 71 of a
    // full turn.
    for (int i = 1; i < 71; ++i)
        view.animateElement();
    EXPECT_EQ(animationAIView::stepCounter(), counter) << "71 steps a turn";
    EXPECT_EQ(animationAIView::shadowOffset(), start);

    // While on, the steps follow each other by themselves; off, they end.
    view.setAnimate(true);
    steps = 0;
    ASSERT_TRUE(waitUntil([&] { return steps >= 2; }));
    view.setAnimate(false);
    const int stopped = steps;
    // Twice the length of a step and a little more, long enough for further steps to show if the
    // timer were still running.
    settle(2 * animationAIView::kStepMs + 200);
    // One step may already have been on its way when the animation was switched off, so one more
    // is allowed.
    EXPECT_LE(steps, stopped + 1);
}

// Whatever was picked or stored before, a command always reaches an agent
// that can answer, and the agent button names it.
TEST_F(AssistantWindowTest, TheAgentButtonNamesTheAgentThatAnswers)
{
    FakeChatService service;
    Preferences().setText(chatCompletionsBaseURLSetting(), service.baseURL());
    openAssistant();
    countRequests();
    selectParagraph();
    // Picks the agent through the button's menu as a user would, then checks that the button took
    // its name. The item must exist, so a missing agent is reported by title.
    auto pickAgent = [&](const QString &title) {
        QAction *picked = nullptr;
        for (QAction *action : assistant->agentSelectionBtn()->menu()->actions())
            if (action->text() == title)
                picked = action;
        ASSERT_NE(picked, nullptr) << title.toStdString();
        picked->trigger();
        EXPECT_EQ(assistant->agentSelectionBtn()->text(), title);
    };
    // Opens the popover, replaces the key and closes it again. An empty argument deletes the key
    // with Backspace, since typing no characters would leave the old one in place. There is no
    // wait for the typing to settle, so the key has to count by the time the popover has closed.
    auto typeKey = [&](const QString &key) {
        QTest::mouseClick(assistant->settingsBtn(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return assistant->settingsPopover() && assistant->settingsPopover()->isVisible(); }));
        QLineEdit *field = assistant->settingsPanel()->apiKeyField();
        field->selectAll();
        if (key.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, key);
        assistant->closeSettingsPopover();
    };
    // 'x2' is answered only by the local interpreter: one more paragraph.
    auto localCopies = [&](int paragraphs) {
        selectParagraph();
        send(QStringLiteral("x2"));
        ASSERT_TRUE(waitUntil([&] { return count("#col p") == paragraphs; }));
    };

    // A key typed in: the local interpreter still answers, and the button says so.
    typeKey(QString::fromLatin1(kKey));
    EXPECT_TRUE(assistant->agentSelectView()->isVisible());
    // Unlike a key that was there at the start, one typed in later makes the service's agent
    // available without switching to it.
    EXPECT_EQ(assistant->agentSelectionBtn()->text(), QStringLiteral("Zunds"));
    localCopies(2);

    pickAgent(QStringLiteral("Chat GPT"));
    service.answer(answerWith(QStringLiteral("fine")));
    // In Chat the answer is only shown. Written into the paragraph, it would change the element
    // that the copies are made from.
    chooseAction(2);
    ASSERT_TRUE(sendToService(QStringLiteral("hello")));
    EXPECT_EQ(service.requests().size(), 1);
    chooseAction(0);

    // The local agent can be picked again.
    pickAgent(QStringLiteral("Zunds"));
    localCopies(3);

    // With the service's agent stored, deleting the key leaves the local one.
    pickAgent(QStringLiteral("Chat GPT"));
    typeKey(QString());
    EXPECT_EQ(keys.password(assistantKeyService(), assistantKeyAccount()), QString());
    EXPECT_FALSE(assistant->agentSelectView()->isVisible());
    localCopies(4);
    // Still the one request from the chat above, so none of the local commands went to the
    // service, even while its key was stored.
    EXPECT_EQ(service.requests().size(), 1);
}

// Next time: the service's agent stored with an empty key item.
TEST_F(AssistantWindowTest, AStoredAgentWithoutItsServiceLeavesTheLocalOne)
{
    // An item with an empty key is what deleting the key leaves behind. Both settings are made
    // before the window opens, because the agent has to be sorted out as it starts.
    keys.setPassword(assistantKeyService(), assistantKeyAccount(), QString());
    Preferences().setText(QLatin1String(assistantpref::agent), QStringLiteral("gpt"));
    openAssistant();
    selectParagraph();
    ASSERT_TRUE(sendAndWait(QStringLiteral("add a heading"), 2));
    // The heading in the page proves that the local interpreter did the work. The message alone
    // would only show that something replied.
    ASSERT_TRUE(waitUntil([&] { return count("h3") == 1; }));
    EXPECT_FALSE(lastMessage().startsWith(QLatin1String("I'm sorry, but I couldn't")));
}

// The assistant at the right edge of the screen: the popover stays on it.
TEST_F(AssistantWindowTest, TheSettingsPopoverStaysOnTheScreen)
{
    openAssistant();
    QWidget *panel = assistant->window();
    const QRect room = panel->screen()->availableGeometry();
    // QRect's right() is the last column inside, one less than left plus width, hence the 1 added.
    // On a screen 1920 wide, right() is 1919, and a window of 400 goes to 1920 - 400 = 1520, which
    // makes it end exactly at the edge.
    panel->move(room.right() + 1 - panel->frameGeometry().width(), room.top());
    // The system may carry out the move later, and a popover opened before that would be placed
    // from the old position.
    ASSERT_TRUE(waitUntil([&] { return panel->geometry().right() <= room.right(); }));
    QTest::mouseClick(assistant->settingsBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return assistant->settingsPopover() && assistant->settingsPopover()->isVisible(); }));
    const QRect placed = assistant->settingsPopover()->frameGeometry();
    EXPECT_TRUE(room.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width();
}

// Once the rows need a scroll bar, every row fits the narrower table.
TEST_F(AssistantWindowTest, ChatRowsFitTheTableOnceItScrolls)
{
    openAssistant();
    QScrollBar *bar = assistant->chatTable()->verticalScrollBar();
    // Two rows more each time round until the scroll bar appears, so the test does not depend on
    // row heights or fonts. A command that gets no reply ends the test, which keeps the loop from
    // running on without progress.
    while (!bar->isVisible())
        ASSERT_TRUE(sendAndWait(QStringLiteral("set color red"), 2));
    ASSERT_TRUE(waitUntil([&] {
        // The viewport is what is left once the scroll bar has taken its share, so this width is
        // smaller than that of the table.
        const int width = assistant->chatTable()->viewport()->width();
        for (int row = 0; row < assistant->chatTable()->rowCount(); ++row) {
            QLabel *time = assistant->cellAt(row)->timeLabel();
            // The time label's right edge, translated into the viewport's coordinates. If it lies
            // beyond the width, the row is still laid out for the table without a scroll bar.
            if (time->mapTo(assistant->chatTable()->viewport(), QPoint(time->width(), 0)).x() > width)
                return false;
        }
        return true;
    }));
}

// On a code page the canvas is not there to act on: a command for it does
// nothing and the reply does not report it done; a document command still
// runs and says so.
TEST(AssistantOnACodePage, CanvasCommandsAreNotReportedDone)
{
    // Stands outside the fixture, which opens an ordinary page, so the shared state is reset and
    // the choice of replies fixed here as well.
    resetAssistantState();
    assistantState().random = [](int) { return 0; };
    QTemporaryDir dir;
    mainAppWindow window;
    ScriptedPrompter prompter;
    window.document().setPrompter(&prompter);
    ASSERT_NE(openCodePage(window, writeCodePageProject(dir, QStringLiteral("<html><body><p id=\"x\">Code</p></body></html>"))),
              nullptr);
    QAction *item = MainMenu::current()->actionForCommand(QStringLiteral("openAIAssistant"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    AiAssistantWindow *assistant = existingAssistantWindow(window);
    ASSERT_NE(assistant, nullptr);
    const ChatLog &chat = assistantState().chat;
    ASSERT_TRUE(waitUntil([&] { return assistant->window()->isVisible() && chat.size() == 1; }));
    const auto send = [&](const QString &text) {
        // Both the typed row and a reply are expected, also for a command that can't be carried
        // out.
        const int target = chat.size() + 2;
        assistant->commandInputField()->setFocus();
        QTest::keyClicks(assistant->commandInputField(), text);
        QTest::keyClick(assistant->commandInputField(), Qt::Key_Return);
        return waitUntil([&] { return chat.size() >= target; });
    };
    // Asks the canvas directly although the code page hides it, as a heading added there would
    // otherwise go unnoticed.
    const auto headings = [&] { return evaluateNow(*window.WKwebCanvas(), "document.querySelectorAll('h3').length").toInt(); };

    ASSERT_TRUE(send(QStringLiteral("add a heading")));
    EXPECT_EQ(chat.entries().last().message, QStringLiteral("Sorry I can't help with that."));
    // The refusal may be shown before a stray script has run, so the count is taken a little
    // later.
    settle(300);
    EXPECT_EQ(headings(), 0) << "nothing reached the hidden canvas";

    ASSERT_TRUE(send(QStringLiteral("open class manager")));
    EXPECT_TRUE(ToolWindowOpeners::instance().isToolWindowVisible(toolwindow::classManager));
    // Collects the whole conversation for the failure message, since the last row alone would not
    // show which reply came in its place.
    QStringList shown;
    for (const auto &entry : chat.entries())
        shown << entry.message;
    EXPECT_EQ(chat.entries().last().message, QStringLiteral("All sorted.")) << shown.join(QLatin1String(" | ")).toStdString();
    resetAssistantState();
}

// A code widget clicked on the canvas is a code widget to the inspector and
// to the assistant: the service's answer becomes its (inert) code.
TEST_F(AssistantWindowTest, AnAnswerForACodeWidgetBecomesItsCode)
{
    FakeChatService service;
    useFakeService(service.baseURL());
    openAssistant();
    countRequests();
    // A real click instead of a selection by script, because the element's type has to come out
    // right on the way a user takes.
    ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("cw")));
    ASSERT_TRUE(waitUntil([] {
        return inspectorHooks().currentSelection().value(QStringLiteral("type")).toString() == QLatin1String("Code Widget");
    }));
    auto *bar = window.findChild<sidebar *>();
    ASSERT_NE(bar, nullptr);
    // The sidebar and the selection are updated separately, so the title gets its own wait, and a
    // failure prints what it showed.
    EXPECT_TRUE(waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Code Widget")); }))
        << bar->titleLabel()->text().toStdString();

    // The answer holds markup to be kept and a script that must not run. The paragraph has to
    // appear inside the widget as an element, unlike an answer for a paragraph, which lands as
    // plain text.
    service.answer(answerWith(QStringLiteral("<p class=\"lead\">Hi</p><script>window.pwned = 1;</script>")));
    ASSERT_TRUE(sendToService(QStringLiteral("write a greeting widget")));
    ASSERT_TRUE(waitUntil([&] { return count("#cw p.lead") == 1; }));
    // The variable exists only if the script has run, so it shows the code's effect and not just
    // whether its text is there.
    EXPECT_FALSE(js(QStringLiteral("!!window.pwned")).toBool());
    EXPECT_EQ(lastMessage(), QStringLiteral("All sorted."));
}
