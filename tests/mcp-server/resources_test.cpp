/*
 * Checks how manage_zunds_resources turns a caller's arguments into a request to the bridge or
 * into a refusal text. The fixture makes the call and looks at what the fake bridge recorded: a
 * request means the arguments were accepted, and its body is compared with the cleaned-up form; no
 * request means the tool must have returned an error. The class payload functions are also tested
 * directly, without a bridge, because they return either the rebuilt entries or a message. The
 * tables of bad input fix the exact wording and which failure is reported first.
 */
#include "classpayload.h"
#include "toolharness.h"

#include <QFile>
#include <QTemporaryDir>

// manage_zunds_resources: action and project checks, colours, assets (all
// three sources and the 6 MB limit), asset ids, and the class payloads.

namespace zunds::mcp::test {
namespace {

class ResourcesTest : public ToolTest
{
protected:
    // The body sent for the call, or the refusal text when nothing was sent.
    QString outcome(const QJsonObject &arguments, QJsonObject *body = nullptr)
    {
        // Without this, requests from earlier calls in the same test would make a refusal look
        // like an accepted call.
        bridge.requests.clear();
        const ToolResult result = call("manage_zunds_resources", arguments);
        if (bridge.requests.isEmpty()) {
            // Sending nothing is acceptable only together with an error result. The body pointer
            // is left untouched, so callers can recognise a refusal by an empty object.
            EXPECT_TRUE(result.isError);
            return onlyText(result);
        }
        EXPECT_EQ(bridge.requests.size(), 1);
        EXPECT_EQ(bridge.requests[0].target, "/resources");
        if (body)
            *body = bridge.requests[0].json();
        // Serialising sorts the keys, so expected texts must list them alphabetically, for example
        // embed before name before url.
        return QString::fromUtf8(QJsonDocument(bridge.requests[0].json()).toJson(QJsonDocument::Compact));
    }
    QString outcome(const char *arguments, QJsonObject *body = nullptr)
    {
        return outcome(parseObject(arguments), body);
    }
    // A refused call gives an empty object, so comparing the result with an expected body also
    // fails when nothing was sent.
    QJsonObject sentBody(const char *arguments)
    {
        QJsonObject body;
        outcome(arguments, &body);
        return body;
    }
};

TEST_F(ResourcesTest, ActionAndProjectAreCheckedFirst)
{
    EXPECT_EQ(outcome("{}"), "Missing action value.");
    // The action is not trimmed: the leading space makes it unsupported, and the message repeats
    // it, hence the two spaces after the colon.
    EXPECT_EQ(
        outcome(R"({"action":" class-list"})"),
        "Unsupported resources action:  class-list. Use global-color-list, add-global-color, class-list, "
        "add-project-class, update-project-class, asset-list, view-assets, add-asset, interaction-list "
        "theme-list or animation-list.");
    // A projectID that is not a string counts as missing.
    EXPECT_EQ(outcome(R"({"action":"asset-list","projectID":7})"),
              "Missing projectID value for asset-list action.");
    // The action is sent in lower case, the projectID keeps its spaces, and colors is dropped
    // because this action does not use it.
    EXPECT_EQ(sentBody(R"({"action":"Class-List","projectID":" p ","colors":5})"),
              parseObject(R"({"action":"class-list","projectID":" p "})"));
    // These actions need only a project. The parentheses around the expected object keep the
    // commas inside its braces from being taken as macro argument separators.
    for (const char *action :
         {"global-color-list", "asset-list", "interaction-list", "theme-list", "animation-list"})
        EXPECT_EQ(sentBody((std::string(R"({"projectID":"p","action":")") + action + "\"}").c_str()),
                  (QJsonObject{{"action", action}, {"projectID", "p"}}));
}

TEST_F(ResourcesTest, ColoursAndAssetIds)
{
    // An array with no object in it is treated like a missing one.
    EXPECT_EQ(outcome(R"({"action":"add-global-color","projectID":"p","colors":[1,"x"]})"),
              "Missing colors array for add-global-color action.");
    EXPECT_EQ(outcome(R"({"action":"add-global-color","projectID":"p","colors":[{"color":"#fff"}]})"),
              "Each color item requires a name value.");
    // An empty color is refused like an absent one.
    EXPECT_EQ(outcome(R"({"action":"add-global-color","projectID":"p","colors":[{"name":"B","color":""}]})"),
              "Each color item requires a color value.");
    // The optional group is kept, while the unknown null entry x is left out of the rebuilt item.
    EXPECT_EQ(
        sentBody(
            R"({"action":"add-global-color","projectID":"p","colors":[{"name":"Brand","color":"#bc10ff","group":"a","x":null}]})"),
        parseObject(
            R"({"action":"add-global-color","projectID":"p","colors":[{"name":"Brand","color":"#bc10ff","group":"a"}]})"));

    EXPECT_EQ(outcome(R"({"action":"view-assets","projectID":"p","assetIDs":"a1"})"),
              "Missing or invalid assetIDs array for view-assets action.");
    bridge.setReply({200, R"({"ok":true,"assets":[]})"});
    // Numbers and blank strings, including a lone line break, are dropped. The remaining id is
    // sent as given, with its trailing space.
    EXPECT_EQ(sentBody(R"({"action":"view-assets","projectID":"p","assetIDs":[" ",7,"a1 ","\n"]})"),
              parseObject(R"({"action":"view-assets","projectID":"p","assetIDs":["a1 "]})"));
    // An empty array is valid and is still sent, unlike an assetIDs value that is not an array.
    EXPECT_EQ(sentBody(R"({"action":"view-assets","projectID":"p","assetIDs":[]})"),
              parseObject(R"({"action":"view-assets","projectID":"p","assetIDs":[]})"));
}

// An asset needs a name and exactly one source, where an empty url counts as absent. Embed is kept
// for a url only when it is a real boolean, so the text "false" is dropped, while inline data goes
// out with embed true even if the caller said false. The mimeType is lower-cased. Base64 is
// checked strictly: a line break, wrong padding or a foreign character each cause a refusal.
TEST_F(ResourcesTest, AssetSourcesAreCheckedAndRebuilt)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("a.png");
    const QString gif = dir.filePath("photo.GIF");
    // Each file holds the single letter x, so the accepted png shows that the content is not
    // examined. The upper-case GIF suffix shows that the format is reported in lower case.
    for (const QString &path : {png, gif}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The item is pasted in as JSON text, so file paths placed in it must not contain characters
    // that JSON would need escaped.
    const auto asset = [](const QString &item) {
        return parseObject(("{\"action\":\"add-asset\",\"projectID\":\"p\",\"assets\":[" + item + "]}")
                               .toUtf8()
                               .constData());
    };
    struct Case
    {
        QString item;
        QString expected; // refusal text, or the sent entry as compact JSON
    } cases[] = {
        {R"({"url":"https://x/a.png"})", "Each asset item requires a name value."},
        {R"({"name":"a"})", "Each asset requires exactly one source: url, data or path."},
        {R"({"name":"a","url":"https://x/a.png","data":"AA=="})",
         "Each asset requires exactly one source: url, data or path."},
        {R"({"name":"a","url":"FILE:///tmp/a.png"})", "Local files must use the path property instead of "
                                                      "url. Example: path: \"/Users/example/image.png\"."},
        {R"({"name":"a","url":"https://x/a.png","embed":"false","note":"n"})",
         R"({"name":"a","url":"https://x/a.png"})"},
        {R"({"name":"a","url":"https://x/a.png","embed":false})",
         R"({"embed":false,"name":"a","url":"https://x/a.png"})"},
        {R"({"name":"pic","path":"images/a.png"})", "Local asset path must be absolute: pic."},
        {R"({"name":"pic","url":"","path":")" + png + R"("})", R"({"name":"pic","path":")" + png + R"("})"},
        {R"({"name":"pic","path":")" + dir.path() + R"("})",
         "Local asset file does not exist or is not readable: " + dir.path() + "."},
        {R"({"name":"pic","path":")" + dir.filePath("none.png") + R"("})",
         "Local asset file does not exist or is not readable: " + dir.filePath("none.png") + "."},
        {R"({"name":"pic","path":")" + gif + R"("})", "Unsupported local asset format: gif."},
        {R"({"name":"d","data":"AA==","mimeType":"image/bmp"})",
         "Invalid or missing mimeType. Supported types: image/png, image/jpeg, image/webp, image/gif, "
         "image/svg+xml."},
        {R"({"name":"d","data":"AA==\nAA==","mimeType":"image/png"})",
         "Invalid Base64 image data for asset: d."},
        {R"({"name":"d","data":"AA=","mimeType":"image/png"})", "Invalid Base64 image data for asset: d."},
        {R"({"name":"d","data":"A*==","mimeType":"image/png"})", "Invalid Base64 image data for asset: d."},
        {R"({"name":"d","data":"AA==","mimeType":"Image/PNG","embed":false})",
         R"({"data":"AA==","embed":true,"mimeType":"image/png","name":"d"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.item));
        QJsonObject body;
        const QString got = outcome(asset(c.item), &body);
        // outcome() fills body only when a request was sent, so an empty one means that got holds
        // the refusal text. Otherwise only the first rebuilt asset is compared, as the rest of the
        // body is the same for each case.
        if (body.isEmpty())
            EXPECT_EQ(got, c.expected);
        else
            EXPECT_EQ(
                QJsonDocument(body.value("assets").toArray().at(0).toObject()).toJson(QJsonDocument::Compact),
                c.expected.toUtf8());
    }
}

TEST_F(ResourcesTest, ImageDataLimitIsSixMegabytes)
{
    // The limit applies to the decoded bytes, not to the Base64 text. 6291456 bytes become 8388608
    // characters and must pass, although the text is longer than 6 MB; one byte more must be
    // refused.
    const QByteArray exact(6 * 1024 * 1024, 'z');
    const QString fits = QString::fromLatin1(exact.toBase64());
    const QString over = QString::fromLatin1((exact + 'z').toBase64());
    const auto item = [](const QString &data) {
        return QJsonObject{{"action", "add-asset"},
                           {"projectID", "p"},
                           {"assets", QJsonArray{QJsonObject{
                                          {"name", "big.png"}, {"data", data}, {"mimeType", "image/png"}}}}};
    };
    QJsonObject body;
    outcome(item(fits), &body);
    // Comparing lengths is enough to show the data was not cut, and keeps megabytes of text out of
    // a failure message.
    EXPECT_EQ(body.value("assets").toArray().at(0).toObject().value("data").toString().size(), fits.size());
    EXPECT_EQ(outcome(item(over)), "Image data exceeds the maximum size of 6 MB: big.png.");
}

// Gives the refusal message, or an empty string when the payload was accepted. An unexpected
// success therefore shows up as a mismatch with the expected message.
QString classFailure(const char *arguments, bool update)
{
    const auto result =
        update ? classUpdatePayload(parseObject(arguments)) : classAdditionPayload(parseObject(arguments));
    const QString *message = std::get_if<QString>(&result);
    return message ? *message : QString();
}

// The counterpart for input that should be accepted. If a message comes back instead, it is
// printed with the failure and an empty array is returned, so the caller's comparison fails too.
QJsonArray classEntries(const char *arguments, bool update)
{
    const auto result =
        update ? classUpdatePayload(parseObject(arguments)) : classAdditionPayload(parseObject(arguments));
    const QJsonArray *entries = std::get_if<QJsonArray>(&result);
    EXPECT_TRUE(entries) << (std::get_if<QString>(&result) ? qPrintable(*std::get_if<QString>(&result)) : "");
    return entries ? *entries : QJsonArray();
}

// Names, breakpoints, state names, CSS and descriptions are trimmed, and breakpoints and states
// are also lower-cased. Blank states, blank descriptions and unknown keys disappear. The name
// keeps its leading dot and its case, so .btn and Btn are two different classes in one request.
TEST(ClassPayload, AdditionsAreCanonicalised)
{
    // The expected array is wrapped in an object under c because parseObject() returns an object.
    EXPECT_EQ(classEntries(R"({"classes":[
        {"name":" .btn ","breakpoint":" LG ","states":{"Hover ":"  color:red;  ","normal":"  "},"description":"  Main button "},
        {"name":"Btn","breakpoint":"xs","states":{"normal":"a:b;"},"description":"   ","extra":1}]})",
                           false),
              parseObject(R"({"c":[
        {"name":".btn","breakpoint":"lg","states":{"hover":"color:red;"},"description":"Main button"},
        {"name":"Btn","breakpoint":"xs","states":{"normal":"a:b;"}}]})")
                  .value("c")
                  .toArray());

    // The supported states as the message lists them, in alphabetical order.
    const char *const sorted =
        "active, checked, disabled, focus, focus-visible, focus-within, hover, normal, visited";
    // Most entries get one step further than the one before, which fixes the order of the checks:
    // name, duplicates, breakpoint, states, then description. In the duplicate case .btn and btn
    // count as the same class, and that is reported although the second entry also lacks a
    // breakpoint.
    struct Case
    {
        const char *classes;
        QString message;
    } cases[] = {
        {R"("x")", "Missing classes array for add-project-class action."},
        {R"([{"name":3}])", "Each class item requires a name string."},
        {R"([{"name":"  "}])", "Each class item requires a non-empty name."},
        {R"([{"name":" .btn ","breakpoint":"lg","states":{"normal":"a:b;"}},{"name":"btn"}])",
         "The class name btn occurs more than once in the request."},
        {R"([{"name":"c"}])", "Class c requires a breakpoint: lg, md, sm or xs."},
        {R"([{"name":"c","breakpoint":"xl"}])", "Class c has an invalid breakpoint. Use lg, md, sm or xs."},
        {R"([{"name":"c","breakpoint":"lg","states":{}}])",
         "Class c requires a states object containing at least one CSS state."},
        {R"([{"name":"c","breakpoint":"lg","states":{"hovered":"a:b;"}}])",
         QString("Class c contains unsupported state hovered. Supported states: ") + sorted + "."},
        {R"([{"name":"c","breakpoint":"lg","states":{"normal":3}}])",
         "The normal state for class c must be a CSS string."},
        {R"([{"name":"c","breakpoint":"lg","states":{"normal":""}}])",
         "Class c must contain at least one non-empty CSS state."},
        {R"([{"name":"c","breakpoint":"lg","states":{"normal":"a:b;"},"description":3}])",
         "The optional description for class c must be a string."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classFailure(("{\"classes\":" + std::string(c.classes) + "}").c_str(), false), c.message)
            << c.classes;
}

// Type and state are trimmed and lower-cased, while the CSS property is only trimmed and keeps its
// case. Unknown keys in an operation are dropped.
TEST(ClassPayload, UpdatesAreCanonicalised)
{
    // An empty value is allowed for a property update and is passed on as it is. A description
    // update must have text left after trimming, as the table below shows.
    EXPECT_EQ(classEntries(R"({"classes":[{"name":"btn","updates":[
        {"type":" Property","operation":{"state":"HOVER","property":"  Color ","value":"","breakpoint":"md","x":1}},
        {"type":"description","operation":{"value":"  New  "}}]}]})",
                           true),
              parseObject(R"({"c":[{"name":"btn","updates":[
        {"type":"property","operation":{"state":"hover","property":"Color","value":"","breakpoint":"md"}},
        {"type":"description","operation":{"value":"New"}}]}]})")
                  .value("c")
                  .toArray());

    // The entries walk through a property update in the order it is checked: type, operation,
    // state, property, value, breakpoint. Messages quote an unknown type or state as the caller
    // wrote it, as with the spaces around other, but show the property name trimmed.
    struct Case
    {
        const char *updates;
        QString message;
    } cases[] = {
        {R"(["x"])", "Class c requires an updates array containing at least one update."},
        {R"([])", "Class c requires an updates array containing at least one update."},
        {R"([{"operation":{}}])", "Each update for class c requires a type string."},
        {R"([{"type":" other "}])",
         "Class c has an unsupported update type  other . Use description or property."},
        {R"([{"type":"Property"}])", "Each property update for class c requires an operation object."},
        {R"([{"type":"description","operation":{"value":1}}])",
         "The description update for class c requires a string value."},
        {R"([{"type":"description","operation":{"value":" "}}])",
         "The description update for class c requires a non-empty value."},
        {R"([{"type":"property","operation":{}}])", "The property update for class c requires a state."},
        {R"([{"type":"property","operation":{"state":"Hovered"}}])",
         "Class c contains unsupported state Hovered. Supported states: active, checked, disabled, focus, "
         "focus-visible, "
         "focus-within, hover, normal, visited."},
        {R"([{"type":"property","operation":{"state":"hover"}}])",
         "The property update for class c requires a CSS property string."},
        {R"([{"type":"property","operation":{"state":"hover","property":" "}}])",
         "The property update for class c requires a non-empty CSS property."},
        {R"([{"type":"property","operation":{"state":"hover","property":" color ","value":2}}])",
         "The value for property color on class c must be a string."},
        {R"([{"type":"property","operation":{"state":"hover","property":"color","value":""}}])",
         "The property update for class c requires a breakpoint."},
        {R"([{"type":"property","operation":{"state":"hover","property":"color","value":"","breakpoint":"xl"}}])",
         "Class c has an invalid breakpoint. Use lg, md, sm or xs."},
    };
    // Each updates text is wrapped in a class named c, the name that appears in the messages.
    for (const Case &c : cases)
        EXPECT_EQ(classFailure(
                      ("{\"classes\":[{\"name\":\"c\",\"updates\":" + std::string(c.updates) + "}]}").c_str(),
                      true),
                  c.message)
            << c.updates;
    // The same check as for additions, but the message must name the update action.
    EXPECT_EQ(classFailure(R"({"classes":[]})", true),
              "Missing classes array for update-project-class action.");
}

// Runs the payload functions through the tool itself. The first entry is already in its final form
// and must reach the bridge unchanged; the second must be refused with the payload function's own
// message and without a request being sent.
TEST_F(ResourcesTest, ClassActionsSendThePayloadOrTheFirstFailure)
{
    EXPECT_EQ(
        sentBody(
            R"({"action":"add-project-class","projectID":"p","classes":[{"name":"a","breakpoint":"lg","states":{"normal":"x:y;"}}]})"),
        parseObject(
            R"({"action":"add-project-class","projectID":"p","classes":[{"name":"a","breakpoint":"lg","states":{"normal":"x:y;"}}]})"));
    EXPECT_EQ(
        outcome(R"({"action":"update-project-class","projectID":"p","classes":[{"name":"a","updates":[]}]})"),
        "Class a requires an updates array containing at least one update.");
}

} // namespace
} // namespace zunds::mcp::test
