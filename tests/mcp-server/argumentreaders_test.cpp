/*
 * Pins down how tool arguments are read from JSON and how initialize messages are filtered. The
 * toolArgument readers return an optional, so a value of the wrong type reads as absent instead of
 * as a default, and the checks compare the optional itself to tell the two apart. List and map
 * readers drop unfit members and keep the rest. The number and boolean tables hold raw JSON text
 * that is spliced into a one-member object, so each row passes through the JSON parser.
 */
#include "argumentreaders.h"
#include "toolharness.h"
#include "transportfilter.h"

#include <gtest/gtest.h>

namespace zunds::mcp {
namespace {

using test::parseObject;

TEST(ArgumentReaders, StringsAreTakenAsSentAndOnlyFromStrings)
{
    const QJsonObject args = parseObject(R"({"empty":"","five":5,"spaced":" a "})");
    EXPECT_EQ(toolArgumentString("empty", args), QString(""));
    EXPECT_EQ(toolArgumentString("spaced", args), QString(" a "));
    EXPECT_FALSE(toolArgumentString("five", args));
    EXPECT_FALSE(toolArgumentString("missing", args));
    EXPECT_FALSE(toolArgumentString("empty", QJsonObject()));
}

TEST(ArgumentReaders, IntegersFromNumbersAndStrictDecimalText)
{
    struct Case
    {
        const char *value;
        std::optional<qint64> expected;
    } cases[] = {
        {"12", 12},
        {"\"12\"", 12},
        {"\"+12\"", 12},
        {"\"-12\"", -12},
        {"12.7", 12},
        {"-3.9", -3},
        {"\"12px\"", std::nullopt},
        {"\"1e3\"", std::nullopt},
        {"\" 12\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"-\"", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
        {"\"9223372036854775807\"", std::numeric_limits<qint64>::max()},
        {"\"-9223372036854775808\"", std::numeric_limits<qint64>::min()},
        {"\"9223372036854775808\"", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    // Numbers lose their fraction toward zero (12.7 gives 12, -3.9 gives -3), while text must be a
    // plain whole number. Text reaches both ends of the 64-bit range; one past the top,
    // 9223372036854775808, gives nothing instead of wrapping.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QJsonObject args = parseObject(("{\"n\":" + std::string(c.value) + "}").c_str());
        EXPECT_EQ(toolArgumentInt("n", args), c.expected);
    }
}

TEST(ArgumentReaders, BooleansFromJsonBooleansAndWords)
{
    struct Case
    {
        const char *value;
        std::optional<bool> expected;
    } cases[] = {
        {"true", true},  {"false", false},    {"\"Yes\"", true},      {"\"TRUE\"", true},
        {"\"1\"", true}, {"\"no\"", false},   {"\"0\"", false},       {"\"on\"", false},
        {"\"\"", false}, {"1", std::nullopt}, {"null", std::nullopt}, {"{}", std::nullopt},
    };
    // Strings in these rows give a value: yes, true and 1 mean true, while other words such as on,
    // and the empty string, mean false. The number 1 without quotes gives nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QJsonObject args = parseObject(("{\"b\":" + std::string(c.value) + "}").c_str());
        EXPECT_EQ(toolArgumentBool("b", args), c.expected);
    }
    EXPECT_FALSE(toolArgumentBool("b", QJsonObject()));
}

TEST(ArgumentReaders, ListsMapsAndPlainValuesDropWhatDoesNotFit)
{
    const QJsonObject args = parseObject(R"({
        "list": ["a", 1, "b", null], "text": "a", "none": [],
        "map": {"first": "hero", "second": 2},
        "objects": [{"n": 1, "d": null}, "x", {"a": [1, null, "b"]}]
    })");
    EXPECT_EQ(toolArgumentStringArray("list", args), QStringList({"a", "b"}));
    // A lone string is not wrapped into a list, whereas an empty array counts as a present, empty
    // list.
    EXPECT_FALSE(toolArgumentStringArray("text", args));
    EXPECT_EQ(toolArgumentStringArray("none", args), QStringList());
    EXPECT_EQ(toolArgumentStringMap("map", args), parseObject(R"({"first":"hero"})"));
    const auto objects = toolArgumentObjectArray("objects", args);
    ASSERT_TRUE(objects);
    // The string x is dropped, leaving two objects. Nulls go at depth too: [1,null,"b"] becomes
    // [1,"b"].
    ASSERT_EQ(objects->size(), 2);
    EXPECT_EQ(objects->at(0), parseObject(R"({"n":1})"));
    EXPECT_EQ(objects->at(1), parseObject(R"({"a":[1,"b"]})"));
    EXPECT_FALSE(toolArgumentObjectArray("map", args));
}

TEST(ArgumentReaders, EditMapFilterKeepsOnlyNonEmptyFilterStrings)
{
    const QJsonObject args =
        parseObject(R"({"projectID":"","scope":"page","hasClass":3,"other":"x","descendantOf":".hero a"})");
    // projectID is empty, hasClass is a number and other is not a filter key, so two members
    // remain.
    EXPECT_EQ(editMapFilter(args), parseObject(R"({"scope":"page","descendantOf":".hero a"})"));
    EXPECT_TRUE(editMapFilter(QJsonObject()).isEmpty());
}

TEST(TransportFilter, DropsNonStringExperimentalCapabilitiesOnlyFromInitialize)
{
    const QByteArray stripped = stripExperimentalCapabilities(
        R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
        R"("clientInfo":{"name":"c","version":"1"},"capabilities":{"experimental":{"x":{}},"roots":{"listChanged":true}}}})");
    const QJsonObject message = QJsonDocument::fromJson(stripped).object();
    EXPECT_EQ(message.value("id").toInt(), 7);
    const QJsonObject params = message.value("params").toObject();
    EXPECT_EQ(params.value("protocolVersion").toString(), "2025-06-18");
    EXPECT_EQ(params.value("clientInfo").toObject().value("name").toString(), "c");
    EXPECT_EQ(params.value("capabilities").toObject(), parseObject(R"({"roots":{"listChanged":true}})"));

    // One non-string value is enough to drop the whole experimental object, the string member a
    // included.
    const QByteArray mixed =
        R"({"method":"initialize","params":{"capabilities":{"experimental":{"a":"b","n":1}}}})";
    EXPECT_FALSE(stripExperimentalCapabilities(mixed).contains("experimental"));

    // Passed through byte for byte.
    const QByteArray unchanged[] = {
        R"({"method":"initialize", "params":{"capabilities":{"experimental":{"a":"b"}}}})",
        R"({"method":"initialize", "params":{"capabilities":{"experimental":{}}}})",
        R"({"method":"initialize", "params":{"capabilities":{"experimental":"text"}}})",
        R"({"method":"tools/call", "params":{"arguments":{"experimental":{"x":1}}}})",
        R"({"method":"initialize", "params":{"capabilities":{"experimental":{"x":1}})",
        R"({"method": "ping"})",
    };
    // The spaces after commas and colons would be lost in compact re-encoding, so equality shows
    // that the bytes were not rebuilt. The fifth row is cut short and does not parse, and is still
    // passed on.
    for (const QByteArray &message : unchanged)
        EXPECT_EQ(stripExperimentalCapabilities(message), message) << message.constData();
}

} // namespace
} // namespace zunds::mcp
