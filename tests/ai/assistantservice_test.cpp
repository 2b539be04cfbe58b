// The assistant's chat-service pieces without a window: the addresses it
// accepts, the request body, how a reply is read, where generated answers
// go, the model catalogue, the token limit and the key's home.
#include "ai/assistant/assistantkey.h"
#include "ai/assistant/assistantstate.h"
#include "ai/assistant/chatcompletions.h"
#include "ai/assistant/chatlog.h"
#include "ai/assistant/generatedcontent.h"
#include "ai/assistant/modelcatalogue.h"
#include "platform/keychain.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;

TEST(AssistantService, OnlyHttpsOrLoopbackHttpAddressesAreAsked)
{
    const struct
    {
        const char *base;
        const char *endpoint; // empty: refused
    } cases[] = {
        {"https://api.example.com", "https://api.example.com/v1/chat/completions"},
        {"https://api.example.com/some/path?x=1#f", "https://api.example.com/v1/chat/completions"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/v1/chat/completions"},
        {"http://localhost:11434", "http://localhost:11434/v1/chat/completions"},
        {"http://[::1]:9000", "http://[::1]:9000/v1/chat/completions"},
        {"http://api.example.com", ""},
        {"http://10.0.0.2:8080", ""},
        {"ftp://api.example.com", ""},
        {"https://user:pw@api.example.com", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        // Declared inside the loop, so a reason found after a refusal was written by this call and
        // not by an earlier case.
        QString why;
        const std::optional<QUrl> endpoint = chatCompletionsEndpoint(QString::fromLatin1(c.base), &why);
        // Tests the first character: an empty string starts with its terminating zero and marks a
        // base that must be refused.
        if (*c.endpoint) {
            // Fatal on failure, because the next line dereferences the endpoint.
            ASSERT_TRUE(endpoint.has_value()) << c.base << ": " << why.toStdString();
            EXPECT_EQ(endpoint->toString(), QLatin1String(c.endpoint)) << c.base;
        } else {
            EXPECT_FALSE(endpoint.has_value()) << c.base;
            EXPECT_FALSE(why.isEmpty()) << c.base;
        }
    }
    EXPECT_TRUE(defaultChatCompletionsBaseURL().startsWith(QLatin1String("https://")));
}

// The model name alone decides whether the key is present: the gpt-3.5 and gpt-4 names get it,
// while the gpt-5, o1, o3 and o4 names go without. The token limit is expected in the body for all
// of them.
TEST(AssistantService, TheBodyCarriesTheTemperatureOnlyForModelsThatTakeOne)
{
    const struct
    {
        const char *model;
        bool temperature;
    } cases[] = {
        {"gpt-4.1", true},       {"gpt-3.5-turbo", true}, {"gpt-4o-mini", true}, {"gpt-5.5-pro", false},
        {"gpt-5-mini", false},   {"o3", false},           {"o4-mini", false},    {"o1-preview", false},
        {"GPT-5", true}, // the prefixes are case-sensitive
    };
    for (const auto &c : cases) {
        const QJsonObject body = chatCompletionsBody(QString::fromLatin1(c.model), 99, 0, QStringLiteral("hi"), {});
        EXPECT_EQ(body.contains(QLatin1String("temperature")), c.temperature) << c.model;
        // 0.5 has an exact binary form, so comparing the doubles for equality is reliable.
        if (c.temperature)
            EXPECT_EQ(body.value(QLatin1String("temperature")).toDouble(), 0.5);
        EXPECT_EQ(body.value(QLatin1String("max_completion_tokens")).toInt(), 99);
    }
    // Edit puts the element's text first, as the system message, even when none is known yet.
    EXPECT_EQ(chatCompletionsBody(QStringLiteral("o3"), 1, 1, QStringLiteral("shorter"), QString())
                  .value(QLatin1String("messages"))
                  .toArray(),
              (QJsonArray{QJsonObject{{"role", "system"}, {"content", ""}},
                          QJsonObject{{"role", "user"}, {"content", "shorter"}}}));
    // Action 2 drops the element's text even when one is given, leaving the user's message alone.
    EXPECT_EQ(chatCompletionsBody(QStringLiteral("o3"), 1, 2, QStringLiteral("hi"), QStringLiteral("ignored"))
                  .value(QLatin1String("messages"))
                  .toArray()
                  .size(),
              1);
}

// Text comes from the first choice's message content or from the error's message, and only the
// latter sets isError. A reply with neither, or with a number as its content, gives empty text
// without an error, so an empty text must not be taken for a failure.
TEST(AssistantService, RepliesAreReadByTheirTwoPaths)
{
    const struct
    {
        const char *json;
        const char *text;
        bool error;
    } cases[] = {
        {R"({"choices":[{"message":{"content":"Hi"}}]})", "Hi", false},
        {R"({"error":{"message":"Bad key"}})", "Bad key", true},
        {R"({"choices":[]})", "", false},
        {R"({"choices":[{"message":{"content":7}}]})", "", false},
        {R"({})", "", false},
    };
    for (const auto &c : cases) {
        const ChatReply reply = readChatReply(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(reply.text, QString::fromUtf8(c.text)) << c.json;
        EXPECT_EQ(reply.isError, c.error) << c.json;
    }
}

// The target picks the route. For 0 the element type decides, and "Image" or no type gives
// nothing. For 1 the editor must be open, and then action 0 appends and action 1 replaces. Targets
// 2 and 3 go to the log, and an unknown one such as 7 does nothing.
TEST(AssistantService, GeneratedAnswersGoWhereTheTargetSays)
{
    using K = GeneratedContentPlan::Kind;
    // Holds both kinds of quote, a line break and a closing script tag, characters that matter
    // once the text is placed inside a script.
    const QString answer = QStringLiteral("it's \"new\"\n</script>");
    const struct
    {
        int target;
        int action;
        const char *type;
        bool editorOpen;
        K kind;
    } cases[] = {
        {0, 0, "Paragraph", false, K::CanvasScript}, {0, 1, "Header 2", false, K::CanvasScript},
        {0, 0, "Label", false, K::CanvasScript},     {0, 0, "Button", false, K::CanvasScript},
        {0, 0, "Link", false, K::CanvasScript},      {0, 0, "Code Widget", false, K::CanvasScript},
        {0, 0, "Image", false, K::Nothing},          {0, 0, "", false, K::Nothing},
        {1, 0, "", true, K::CodeEditorAppend},       {1, 1, "", true, K::CodeEditorReplace},
        {1, 2, "", true, K::Nothing},                {1, 0, "", false, K::NeedCodeEditor},
        {2, 0, "", false, K::Log},                   {3, 0, "", false, K::Log},
        {7, 0, "", false, K::Nothing},
    };
    for (const auto &c : cases) {
        const GeneratedContentPlan plan =
            planGeneratedContent(answer, c.target, c.action, QString::fromLatin1(c.type), c.editorOpen);
        EXPECT_EQ(plan.kind, c.kind) << c.target << " " << c.type;
    }
    const GeneratedContentPlan paragraph = planGeneratedContent(answer, 0, 0, QStringLiteral("Paragraph"), false);
    EXPECT_TRUE(paragraph.text.startsWith(QLatin1String("setContentWithAI(0,\""))) << paragraph.text.toStdString();
    // A raw line break would end the quoted JavaScript string early.
    EXPECT_FALSE(paragraph.text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(planGeneratedContent(answer, 0, 0, QStringLiteral("Code Widget"), false)
                    .text.startsWith(QLatin1String("setContentWithAI(1,")));
}

// Each fenced block is put out with a line break before it and the text outside is dropped, so "a"
// and "b" come back as "\na\nb". Without a complete, non-empty block the answer is returned
// unchanged.
TEST(AssistantService, FencedCodeIsTakenFromTheAnswer)
{
    const struct
    {
        const char *answer;
        const char *code;
    } cases[] = {
        // The language word stays; the prose goes.
        {"Here you are:\n```html\n<p>Hi</p>\n```\nEnjoy!", "\nhtml\n<p>Hi</p>\n"},
        {"```a```between```b```", "\na\nb"},
        {"no fences at all", "no fences at all"},
        // An opening fence with no closing one leaves the answer whole.
        {"```html\n<p>open", "```html\n<p>open"},
        {"``````", "``````"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractCodeFences(QString::fromUtf8(c.answer)), QString::fromUtf8(c.code)) << c.answer;
}

TEST(AssistantService, CatalogueTitlesAndTokenLimits)
{
    const QList<ChatModel> &models = chatModelCatalogue();
    // Fatal on failure, so first() and last() below are not called on an empty list.
    ASSERT_EQ(models.size(), 20);
    EXPECT_EQ(models.first().name, QStringLiteral("gpt-5.5"));
    EXPECT_EQ(models.last().title, QStringLiteral("GPT-3.5 Turbo (Deprecated)"));
    EXPECT_EQ(chatModelTitle(QStringLiteral("o3")), QStringLiteral("OpenAI o3"));
    // An unknown name gets a fallback title, which lacks the "(Deprecated)" of the list's last
    // entry.
    EXPECT_EQ(chatModelTitle(QStringLiteral("gpt-9")), QStringLiteral("GPT-3.5 Turbo"));
    // Zero, negative numbers, words and an empty field all fall back to 150, while 1 is the
    // smallest limit kept as typed.
    for (const auto &[typed, limit] : {std::pair{"300", 300}, std::pair{"1", 1}, std::pair{"0", 150},
                                      std::pair{"-5", 150}, std::pair{"many", 150}, std::pair{"", 150}})
        EXPECT_EQ(assistantTokenLimitFromText(QString::fromLatin1(typed)), limit) << typed;
}

// The first read moves the key: it returns the old setting, stores it in the keychain and removes
// it from the preferences. The order of the steps matters, since the later reads rely on the
// setting being gone.
TEST(AssistantService, AnOldKeySettingMovesIntoTheKeychain)
{
    MemoryKeychain keys;
    Preferences prefs;
    prefs.setText(QStringLiteral("openAI_APIKey"), QStringLiteral("sk-old"));
    const StoredAPIKey moved = readAssistantAPIKey(keys, prefs);
    EXPECT_TRUE(moved.stored);
    EXPECT_EQ(moved.key, QStringLiteral("sk-old"));
    EXPECT_EQ(keys.password(assistantKeyService(), assistantKeyAccount()), QStringLiteral("sk-old"));
    EXPECT_FALSE(prefs.contains(QStringLiteral("openAI_APIKey")));

    // An empty stored key still counts as stored.
    keys.setPassword(assistantKeyService(), assistantKeyAccount(), QString());
    const StoredAPIKey empty = readAssistantAPIKey(keys, prefs);
    EXPECT_TRUE(empty.stored);
    EXPECT_TRUE(empty.key.isEmpty());
    // A new keychain together with the emptied preferences has no key in either place, so nothing
    // counts as stored.
    EXPECT_FALSE(readAssistantAPIKey(*std::make_unique<MemoryKeychain>(), prefs).stored);
}

// Uses made-up text measures so that the expected sizes can be worked out by hand, and counts the
// height measurements to show when a kept height is used again.
TEST(AssistantService, ChatRowsMeasureOnceForATableWidth)
{
    int measured = 0;
    ChatMeasures measures;
    measures.singleLineWidth = [](const QString &text) { return 7.0 * text.size(); };
    measures.textHeight = [&measured](const QString &text, double width) {
        ++measured;
        // The half point taken off makes the rounding visible: eight lines measure 79.5 and must
        // count as 80.
        return 10.0 * std::ceil(7.0 * text.size() / width) - 0.5; // 10 points a line
    };
    ChatLog log(measures);
    log.append({QStringLiteral("short"), QStringLiteral("10:00"), true, true});
    log.append({QString(200, QLatin1Char('x')), QStringLiteral("10:01"), false, false});
    // A short text is never below 64; a long one is its height to the next point plus 52.
    EXPECT_EQ(log.rowHeight(0, 400), 64);
    EXPECT_EQ(log.rowHeight(1, 400), 52 + 80); // 1,400 points of text in lines of 180: 8 lines
    // Five characters of 7 points make 35, plus 20 around the text. The long row's 200 is its
    // 180-point line plus the same 20.
    EXPECT_EQ(log.bubbleWidth(0, 400), 55.0);
    EXPECT_EQ(log.bubbleWidth(1, 400), 200.0);
    EXPECT_EQ(log.timeLabel(0), QStringLiteral("10:00"));
    EXPECT_EQ(log.timeLabel(1), QStringLiteral("10:01 - ChatGPT"));
    // Taken after both rows were measured at width 400, so repeating that width must leave the
    // count alone.
    const int after = measured;
    log.rowHeight(0, 400);
    log.rowHeight(1, 400);
    EXPECT_EQ(measured, after) << "heights are kept for the width";
    log.rowHeight(1, 600);
    // A new width makes the kept height unusable and costs exactly one measurement for the row
    // asked about.
    EXPECT_EQ(measured, after + 1);
}
