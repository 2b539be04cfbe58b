#pragma once

#include "bridgeclient.h"
#include "buildercontrol.h"
#include "fakebridge.h"
#include "tools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace zunds::mcp::test {

inline QJsonObject parseObject(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// Spins the event loop until the flag is set or the time runs out.
inline bool waitFor(const bool &flag, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return flag;
}

inline QString onlyText(const ToolResult &result)
{
    EXPECT_EQ(result.content.size(), 1);
    if (result.content.isEmpty())
        return {};
    EXPECT_EQ(result.content[0].kind, ToolContent::Kind::Text);
    return result.content[0].text;
}

// A fake bridge with its connection file in place, and the tool catalogue
// bound to a client of it.
class ToolTest : public ::testing::Test
{
protected:
    ToolTest()
    {
        bridge.writeConnectionFile();
        context.bridge = &client;
        context.builder = &builder;
        client.setRequestTimeout(60000); // a loaded machine under the sanitizers is slow
        client.setProbeTimeout(1000);
    }

    ToolResult call(const QString &tool, const QJsonObject &arguments)
    {
        ToolResult result;
        bool finished = false;
        for (const ZundsMCPToolDefinition &definition : toolCatalogue(context)) {
            if (definition.name == tool)
                definition.handler(arguments, [&](ToolResult r) {
                    result = std::move(r);
                    finished = true;
                });
        }
        EXPECT_TRUE(waitFor(finished)) << qPrintable(tool) << " did not answer";
        return result;
    }
    ToolResult call(const QString &tool, const char *arguments) { return call(tool, parseObject(arguments)); }

    FakeBridge bridge;
    BridgeClient client;
    BuilderControl builder;
    ToolContext context;
};

} // namespace zunds::mcp::test
