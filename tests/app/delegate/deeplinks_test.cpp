#include "app/delegate/deeplinks.h"

#include "model/jsonlinks.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace zunds {
namespace {

QString payloadOf(const QByteArray &json)
{
    return encodedURLStringForDeepLinkParameter(QString::fromLatin1(json.toBase64()));
}

TEST(DeepLinks, OnlyWellFormedLinksOfOurSchemesAreAccepted)
{
    const struct
    {
        QString text;
        bool accepted;
    } cases[] = {
        {"zundsapp://open?panel=font_manager", true},
        {"ZUNDSAPP://OPEN?panel=font_manager", true},
        {"x-com-tumult-hype-preview://127.0.0.1:8080/preview/abc/", true},
        {"zundsapp://install?url=https%3A%2F%2Fexample.com%2Fa.zexpac", true},
        {"zundsapp://open?panel=%zz", false},             // bad escape
        {"zundsapp://open?panel=font manager", false},    // white space
        {"zundsapp://user:secret@open?panel=x", false},   // user and password
        {"zundsapp://user@open", false},
        {"http://open?panel=font_manager", false},        // another scheme
        {"file:///etc/passwd", false},
        {"zundsapp://open?x=" + QString(kMaxDeepLinkBytes, 'a'), false}, // oversized
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(80).toStdString());
        QString reason;
        const auto url = acceptDeepLink(c.text, &reason);
        EXPECT_EQ(url.has_value(), c.accepted) << reason.toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(reason.isEmpty());
        }
    }
    EXPECT_TRUE(isDeepLinkArgument("ZundsApp://open"));
    EXPECT_TRUE(isDeepLinkArgument("X-COM-TUMULT-HYPE-PREVIEW://h/p"));
    EXPECT_FALSE(isDeepLinkArgument("zundsapp")); // a file of that name
    EXPECT_FALSE(isDeepLinkArgument("/home/u/zundsapp:x.zund"));
}

TEST(DeepLinks, QueryItemsSkipEmptiesAndTheLastValueWins)
{
    const QVariantMap items = deepLinkQueryItems(QUrl("zundsapp://open?panel=a&=x&empty=&panel=b&data=a%2Bb"));
    EXPECT_EQ(items.value("panel").toString(), "b");
    EXPECT_FALSE(items.contains("empty"));
    EXPECT_FALSE(items.contains(""));
    EXPECT_EQ(items.value("data").toString(), "a+b");
}

TEST(DeepLinks, PayloadsDecodeStrictly)
{
    const QByteArray record = R"({"name":"hero","description":"It's mine","breakpoint-1":[]})";
    QString deep = QString(40, '[') + QString(40, ']');
    const struct
    {
        const char *label;
        QString payload;
        bool decoded;
    } cases[] = {
        {"object", payloadOf(record), true},
        {"object, raw Base64", QString::fromLatin1(record.toBase64()), true},
        {"JSON array", payloadOf("[1,2]"), false},
        {"JSON text", payloadOf("\"x\""), false},
        {"not JSON", payloadOf("{name:"), false},
        {"deep JSON", payloadOf("{\"a\":" + deep.toLatin1() + "}"), false},
        {"bad escape", "eyJhIjoxfQ%3", false},
        {"escape to non-Base64", "eyJhIjoxfQ%3D%3D%00", false},
        {"Base64 with a space", "eyJhIjox fQ==", false},
        {"Base64 with a line break", "eyJhIjox%0AfQ==", false},
        {"Base64 missing padding", "eyJhIjoxfQ", false},
        {"URL-safe Base64", QString::fromLatin1(QByteArray("{\"a\":\"\xfb\xff\"}").toBase64(QByteArray::Base64UrlEncoding)),
         false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        const auto payload = decodeDeepLinkDataPayload(c.payload, &error);
        EXPECT_EQ(payload.has_value(), c.decoded) << error.toStdString();
    }
    EXPECT_EQ(decodeDeepLinkDataPayload(payloadOf(record))->value("description").toString(), "It's mine");
    QString error;
    decodeDeepLinkDataPayload(payloadOf("[1]"), &error);
    EXPECT_TRUE(error.startsWith("Deep link JSON decode error:")) << error.toStdString();
}

TEST(DeepLinks, ClassRecordsAreCheckedForTheirFields)
{
    auto parse = [](const char *json) { return QJsonDocument::fromJson(json).object().toVariantMap(); };
    const struct
    {
        const char *json;
        bool ok;
    } cases[] = {
        {R"({"name":"hero","description":"d","breakpoint-1":[{"name":".hero","rules":"color:red;","breakpoint":"1"}]})",
         true},
        {R"({"name":".hero:hover"})", false},
        {R"({"name":"hero","breakpoint-2":[{"name":".hero:hover","rules":"x","breakpoint":2}]})", true},
        {R"({"name":"hero","assets":[{"name":"bg.png","type":"base64","data":"AA=="}]})", true},
        {R"({"name":"hero","assets":[{"name":"../bg.png","type":"base64","data":"AA=="}]})", false},
        {R"({"name":"hero","assets":[{"name":"bg.png","type":"file","data":"/etc/passwd"}]})", false},
        {R"({"name":"hero","breakpoint-1":[{"name":".hero"}]})", false},
        {R"({"name":"hero","breakpoint-1":{"name":".hero"}})", false},
        {R"({"name":"hero","description":3})", false},
        {R"({"name":"</style><script>"})", false},
        {R"({"description":"no name"})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        QString reason;
        EXPECT_EQ(isClassLibraryRecord(parse(c.json), &reason), c.ok) << reason.toStdString();
    }
}

TEST(DeepLinks, PanelsMatchExactlyAndPackageNamesArePlain)
{
    ASSERT_NE(deepLinkPanel("font_manager"), nullptr);
    EXPECT_FALSE(deepLinkPanel("font_manager")->needsProject);
    EXPECT_FALSE(deepLinkPanel("ext_manager")->needsProject);
    EXPECT_TRUE(deepLinkPanel("class_manager")->needsProject);
    EXPECT_EQ(deepLinkPanel("Font_Manager"), nullptr);
    EXPECT_EQ(deepLinkPanel(""), nullptr);
    int panels = 0;
    for (const char *name : {"font_manager", "ext_manager", "asset_manager", "class_manager", "colour_manager",
                             "menu_manager", "icon_manager", "interaction_manager", "code_editor", "extractor",
                             "mail_manager", "project_overview"})
        panels += deepLinkPanel(name) != nullptr;
    EXPECT_EQ(panels, 12);

    const struct
    {
        const char *address;
        const char *name;
    } names[] = {
        {"https://h/p/My%20Pack.zexpac", "My Pack.zexpac"},
        {"https://h/p/..%2F..%2Fevil.zexpac", "evil.zexpac"},
        {"https://h/p/a%5C..%5Cb.zexpac", "b.zexpac"},
        {"https://h/p/..", ""},
        {"https://h/p/", ""},
        {"https://h/p/a%0Ab.zexpac", "ab.zexpac"},
    };
    for (const auto &c : names) {
        SCOPED_TRACE(c.address);
        const QString name = plainPackageFileName(QUrl(c.address));
        EXPECT_FALSE(name.contains('/'));
        EXPECT_NE(name, "..");
        EXPECT_EQ(name, c.name);
    }
}

} // namespace
} // namespace zunds
