/*
 * Feeds JSON-RPC messages straight into an McpServer and checks what it writes back, with no child
 * process involved. The server hands each outgoing message to a callback that appends it to the
 * fixture's output list, and the tests read replies from there. Requests the server can settle at
 * once go through send(), which expects the reply before handleMessage() returns. Calls that go to
 * the fake bridge finish only while the event loop runs, so those tests wait and watch the count
 * of pending calls and the idle callback.
 */
#include "mcpserver.h"
#include "toolharness.h"

#include <QJsonArray>

// The protocol layer in process: lifecycle requests, errors, tool dispatch,
// concurrency of a slow call with ping and tools/list, and the catalogue.

namespace zunds::mcp::test {
namespace {

// The server's callback captures this and appends to output. Since output is declared after
// server, it is constructed later, so the server must not write anything until the fixture is
// fully built.
class McpServerTest : public ToolTest
{
protected:
    McpServerTest() : server(toolCatalogue(context), [this](const QByteArray &m) { output.append(m); }) {}

    // Only for messages answered synchronously: exactly one new entry must appear in output while
    // handleMessage() runs. If none does, the returned object may be an earlier reply, but the
    // count check has already failed the test by then.
    QJsonObject send(const char *message)
    {
        const qsizetype before = output.size();
        server.handleMessage(message);
        EXPECT_EQ(output.size(), before + 1) << message;
        return output.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(output.last()).object();
    }
    // Finds a reply by its numeric id instead of its position, because replies to slow calls can
    // arrive after those to later requests. Gives up after 10 seconds and then returns an empty
    // object with a recorded failure.
    QJsonObject waitForReply(int id)
    {
        QJsonObject found;
        bool seen = false;
        QElapsedTimer timer;
        timer.start();
        while (!seen && timer.elapsed() < 10000) {
            for (const QByteArray &line : output) {
                const QJsonObject message = QJsonDocument::fromJson(line).object();
                // String, null and missing ids all read as -1 here, so they cannot be mistaken for
                // the positive id being sought.
                if (message.value("id").toInt(-1) == id) {
                    found = message;
                    seen = true;
                }
            }
            // The fake bridge lives in this thread, so it can answer only while events are
            // processed; a plain sleep would stall the call being waited for.
            if (!seen)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        EXPECT_TRUE(seen) << "no reply to " << id;
        return found;
    }

    McpServer server;
    QList<QByteArray> output;
};

// A protocol version the server knows is echoed back, and an unknown one such as 1999-01-01 is
// answered with 2025-11-25 instead of an error. The id comes back with its original type, number
// or string.
TEST_F(McpServerTest, InitializeNegotiatesTheProtocolAndOffersToolsOnly)
{
    const QJsonObject reply = send(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})");
    // The whole object is compared, so any capability beyond tools would fail the test. Key order
    // does not matter.
    EXPECT_EQ(reply, parseObject(R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-03-26",
        "capabilities":{"tools":{"listChanged":true}},"serverInfo":{"name":"Zunds MCP Server","version":"1.0.0"}}})"));
    for (const char *version : {"2024-11-05", "2025-06-18", "2025-11-25"}) {
        const QJsonObject again = send(("{\"jsonrpc\":\"2.0\",\"id\":\"s\",\"method\":\"initialize\","
                                        "\"params\":{\"protocolVersion\":\"" +
                                        std::string(version) + "\"}}")
                                           .c_str());
        EXPECT_EQ(again.value("result").toObject().value("protocolVersion").toString(), version);
        EXPECT_EQ(again.value("id").toString(), "s");
    }
    const QJsonObject unknown =
        send(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"1999-01-01"}})");
    EXPECT_EQ(unknown.value("result").toObject().value("protocolVersion").toString(), "2025-11-25");
}

TEST_F(McpServerTest, PingErrorsAndNotifications)
{
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":3,"method":"ping"})"),
              parseObject(R"({"jsonrpc":"2.0","id":3,"result":{}})"));
    // No id can be read from text that does not parse, so the error carries a null id.
    EXPECT_EQ(send("{not json"),
              parseObject(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})"));
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":4,"method":"prompts/list"})")
                  .value("error")
                  .toObject()
                  .value("code")
                  .toInt(),
              -32601);
    // This is valid JSON but an array, so it is an invalid request (-32600) and not a parse error
    // (-32700).
    EXPECT_EQ(send("[1,2]").value("error").toObject().value("code").toInt(), -32600);
    // Arguments that are present but not an object are refused as invalid parameters (-32602),
    // which is a protocol error and not a tool result.
    EXPECT_EQ(
        send(
            R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"get_current_selection","arguments":[1]}})")
            .value("error")
            .toObject()
            .value("code")
            .toInt(),
        -32602);
    // Notifications and stray responses get no reply.
    server.handleMessage(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    server.handleMessage(R"({"jsonrpc":"2.0","method":"notifications/whatever","params":{}})");
    server.handleMessage(R"({"jsonrpc":"2.0","id":9,"result":{}})");
    server.handleMessage("   ");
    // The five send() calls above produced one message each, so the four messages after them,
    // including the blank one, added nothing.
    EXPECT_EQ(output.size(), 5);
}

// The order of the tools is part of what is checked, and the index-based checks further down
// depend on it. The cursor in the request has no effect: the full list still comes back.
TEST_F(McpServerTest, ToolsListGivesTheCatalogueInOrder)
{
    const QJsonArray tools = send(R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"x"}})")
                                 .value("result")
                                 .toObject()
                                 .value("tools")
                                 .toArray();
    QStringList names;
    for (const QJsonValue tool : tools) {
        names.append(tool.toObject().value("name").toString());
        // keys() returns the names sorted, so the expected lists are alphabetical whatever order
        // the schema was built in. An additional key would fail the comparison.
        EXPECT_EQ(tool.toObject().keys(), QStringList({"description", "inputSchema", "name"}));
        const QJsonObject schema = tool.toObject().value("inputSchema").toObject();
        EXPECT_EQ(schema.keys(), QStringList({"properties", "required", "type"}));
        EXPECT_EQ(schema.value("type").toString(), "object");
    }
    EXPECT_EQ(names, QStringList({"manage_zunds_app", "manage_zunds_project", "manage_zunds_page",
                                  "manage_zunds_resources", "manage_zunds_sections", "manage_fesk_elements",
                                  "get_current_selection", "update_target_element"}));
    const auto schemaOf = [&](int i) { return tools.at(i).toObject().value("inputSchema").toObject(); };
    EXPECT_EQ(schemaOf(6), parseObject(R"({"type":"object","properties":{},"required":[]})"));
    EXPECT_EQ(schemaOf(3).value("required").toArray(), QJsonArray({"action", "projectID"}));
    EXPECT_EQ(schemaOf(7).value("required").toArray(), QJsonArray({"targetIDs"}));
    const QJsonObject appAction = schemaOf(0).value("properties").toObject().value("action").toObject();
    EXPECT_EQ(appAction.value("enum").toArray(), QJsonArray({"status", "launch", "activate", "info"}));
    // A tool without an action property yields an empty object here and passes too, as with
    // get_current_selection at index 6, whose properties are empty.
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(schemaOf(i).value("properties").toObject().value("action").toObject().contains("enum"));
    const QJsonObject attributes =
        schemaOf(7).value("properties").toObject().value("setAttributes").toObject();
    EXPECT_EQ(attributes.value("additionalProperties").toObject(), parseObject(R"({"type":"string"})"));

    // The nested class forms, with integer minimums.
    const QJsonObject classes = schemaOf(3).value("properties").toObject().value("classes").toObject();
    // The serialised text is searched so that the written form of the number counts: the comma
    // after 1 rules out both 10 and 1.0.
    EXPECT_TRUE(QJsonDocument(classes).toJson(QJsonDocument::Compact).contains("\"minItems\":1,"));
    const QJsonArray forms = classes.value("items").toObject().value("oneOf").toArray();
    ASSERT_EQ(forms.size(), 2);
    // The default of true makes a missing additionalProperties fail, so the form must forbid
    // unknown keys explicitly.
    EXPECT_EQ(forms[0].toObject().value("additionalProperties").toBool(true), false);
    EXPECT_EQ(forms[0].toObject().value("required").toArray(), QJsonArray({"name", "breakpoint", "states"}));
    const QJsonObject states = forms[0].toObject().value("properties").toObject().value("states").toObject();
    EXPECT_EQ(states.value("properties").toObject().keys().size(), 9);
    EXPECT_FALSE(states.contains("required"));
    const QJsonArray updateForms = forms[1]
                                       .toObject()
                                       .value("properties")
                                       .toObject()
                                       .value("updates")
                                       .toObject()
                                       .value("items")
                                       .toObject()
                                       .value("oneOf")
                                       .toArray();
    ASSERT_EQ(updateForms.size(), 2);
    EXPECT_EQ(updateForms[1]
                  .toObject()
                  .value("properties")
                  .toObject()
                  .value("type")
                  .toObject()
                  .value("enum")
                  .toArray(),
              QJsonArray({"property"}));
    const QJsonObject operation =
        updateForms[1].toObject().value("properties").toObject().value("operation").toObject();
    EXPECT_FALSE(operation.contains("description"));
    EXPECT_EQ(operation.value("required").toArray(),
              QJsonArray({"state", "property", "value", "breakpoint"}));
}

// Tool names are case-sensitive, and an unknown one is reported inside the result, not as a
// JSON-RPC error.
TEST_F(McpServerTest, UnknownToolsAndNamesAreExact)
{
    for (const char *name : {"foo", "MANAGE_ZUNDS_APP"}) {
        const QJsonObject reply =
            send(("{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"tools/call\",\"params\":{\"name\":\"" +
                  std::string(name) + "\"}}")
                     .c_str());
        EXPECT_EQ(reply.value("result").toObject(),
                  textResult(QString("Unknown tool: ") + name, true).toJson());
    }
    // No argument object at all reaches the handler as no arguments.
    const QJsonObject noArgs =
        send(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"manage_zunds_page"}})");
    EXPECT_EQ(noArgs.value("result").toObject(), textResult("Missing action value.", true).toJson());
}

// The bridge holds its answer back for 700 ms, so handleMessage() has to return while the call is
// still open. The ping and the list sent after it must be answered first.
TEST_F(McpServerTest, SlowCallsDoNotHoldUpOtherRequests)
{
    bridge.setReply({200, R"({"ok":true,"selection":"x"})", 700});
    server.handleMessage(
        R"({"jsonrpc":"2.0","id":10,"method":"tools/call","params":{"name":"get_current_selection","arguments":{}}})");
    EXPECT_EQ(server.pendingCalls(), 1);
    EXPECT_TRUE(output.isEmpty());
    // send() accepts exactly one new message, so this also shows that the slow reply did not slip
    // in before the ping's.
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":11,"method":"ping"})").value("id").toInt(), 11);
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":12,"method":"tools/list"})").value("id").toInt(), 12);
    bool idle = false;
    server.setIdleCallback([&] { idle = true; });
    const QJsonObject reply = waitForReply(10);
    EXPECT_EQ(reply.value("result").toObject(), textResult(R"({"ok":true,"selection":"x"})", false).toJson());
    // No events are processed after waitForReply() finds the reply, so the idle callback must have
    // run in the same round of event processing that delivered it.
    EXPECT_TRUE(idle);
    EXPECT_EQ(server.pendingCalls(), 0);
}

// The cancellation names the call by its string id. The call must still leave the pending set, or
// the idle callback would never fire, but its reply must not be written.
TEST_F(McpServerTest, CancelledCallsAreNotAnswered)
{
    bridge.setReply({200, "{}", 300});
    server.handleMessage(
        R"({"jsonrpc":"2.0","id":"c1","method":"tools/call","params":{"name":"get_current_selection"}})");
    server.handleMessage(
        R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"c1"}})");
    // Installed after the cancellation was handled, so the test relies on the server reporting
    // idle no earlier than this.
    bool idle = false;
    server.setIdleCallback([&] { idle = true; });
    EXPECT_TRUE(waitFor(idle));
    EXPECT_TRUE(output.isEmpty());
}

} // namespace
} // namespace zunds::mcp::test
