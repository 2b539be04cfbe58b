#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(Preferences, EachKindReadsBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.conf";
    {
        Preferences prefs(path);
        prefs.setText("text1", "1");
        prefs.setText("port", "8080");
        prefs.setBool("flag", true);
        prefs.setNumber("count", 40055);
        prefs.setReal("version", 3.4);
        prefs.setArray("empty", {});
        prefs.setArray("list", {QStringLiteral("a"), QVariantMap{{"id", "x"}}});
        prefs.setDictionary("map", {{"k", 2}});
        prefs.sync();
    }
    Preferences prefs(path); // a fresh reader sees only what the file holds
    struct Case
    {
        const char *key;
        PrefKind kind;
        QVariant value;
    } cases[] = {
        {"text1", PrefKind::Text, QString("1")},
        {"port", PrefKind::Text, QString("8080")},
        {"flag", PrefKind::Boolean, true},
        {"count", PrefKind::Number, qlonglong(40055)},
        {"version", PrefKind::Real, 3.4},
        {"empty", PrefKind::Array, QVariantList()},
        {"list", PrefKind::Array, QVariantList{QStringLiteral("a"), QVariantMap{{"id", "x"}}}},
        {"map", PrefKind::Dictionary, QVariantMap{{"k", 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.kind(c.key), c.kind);
        EXPECT_EQ(prefs.value(c.key), c.value);
        EXPECT_EQ(prefs.value(c.key).typeId(), c.value.typeId());
    }
    EXPECT_EQ(prefs.kind("absent"), PrefKind::Missing);
    EXPECT_FALSE(prefs.value("absent").isValid());
    prefs.remove("flag");
    EXPECT_FALSE(prefs.contains("flag"));
    EXPECT_EQ(prefs.kind("flag"), PrefKind::Missing);
}

TEST(Preferences, FlagReadingFollowsUserDefaultsRules)
{
    const struct
    {
        QVariant value;
        bool expected;
    } cases[] = {
        {QString("1"), true},    {QString("0"), false},     {QString("YES"), true},    {QString("no"), false},
        {QString("true"), true}, {QString("false"), false}, {QString("  +007"), true}, {QString("-1"), true},
        {QString("000"), false}, {QString(""), false},      {QString("x1"), false},    {true, true},
        {false, false},          {qlonglong(2), true},      {qlonglong(0), false},     {QVariant(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(prefFlagValue(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(Preferences, ValuesWrittenWithoutKindAreInferredAndDefaultsFillGaps)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/prefs.conf";
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("useMCPServer", false);
        raw.setValue("name", "Basic");
    }
    Preferences prefs(path);
    EXPECT_EQ(prefs.kind("useMCPServer"), PrefKind::Boolean);
    EXPECT_FALSE(prefs.boolValue("useMCPServer"));
    EXPECT_EQ(prefs.value("name"), QVariant(QString("Basic")));
    prefs.registerDefaults({{"NSApplicationShowExceptions", false}, {"name", "ignored"}});
    EXPECT_FALSE(prefs.contains("NSApplicationShowExceptions"));
    EXPECT_EQ(prefs.value("NSApplicationShowExceptions"), QVariant(false));
    EXPECT_EQ(prefs.stringValue("name"), "Basic");
    EXPECT_EQ(prefs.integerValue("absent"), 0);
}

TEST(Preferences, TextReadAsNumberAndFlagReadAsText)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    prefs.setText("previewPortNumber", "8080");
    prefs.setBool("flag", true);
    EXPECT_EQ(prefs.integerValue("previewPortNumber"), 8080);
    EXPECT_EQ(prefs.stringValue("flag"), "1");
    prefs.setValue("fromVariant", QString("true"));
    EXPECT_EQ(prefs.kind("fromVariant"), PrefKind::Text);
}

} // namespace
} // namespace zunds
