// The element update route: the converter table, the image and colour
// conversions, and what reaches (or never reaches) the canvas.
#include "ai/bridge/elementroutes.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::FakeDocumentHost;

namespace {

// QJsonObject keeps its keys sorted, so the expected strings must list theirs alphabetically,
// whatever order the code set them in. A value that is neither object nor array comes out as "[]".
QString elementCompact(const QJsonValue &value)
{
    return value.isObject() ? QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))
                            : QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

QJsonObject elementBody(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Conversions with fixed answers that write each call to `log`, so a test can also prove that none
// was made. The log must outlive the returned object.
ElementEditConversions fixedConversions(QStringList *log)
{
    ElementEditConversions c;
    c.swatchForColour = [log](const QString &colour) -> std::optional<QString> {
        log->append(QStringLiteral("colour ") + colour);
        // The one colour that gives no swatch; the others become swatch "7".
        if (colour == QLatin1String("#zzzzzz"))
            return std::nullopt;
        return QStringLiteral("7");
    };
    c.imagePath = [log](const QString &image) -> std::optional<QString> {
        log->append(QStringLiteral("image ") + image);
        // Paths pass through unchanged except this one, which stands for an image that could not
        // be fetched.
        return image == QLatin1String("http://fails.test/a.png") ? std::nullopt : std::optional(image);
    };
    return c;
}

TEST(ElementEdits, EachMemberGivesItsChangeItemsOrNone)
{
    struct Case
    {
        const char *name;
        const char *body;
        const char *edits; // the payload's edits, or the whole reply when it is refused
    };
    // Two outcomes must be kept apart. A member of the wrong type, or one whose conversion fails,
    // is dropped and the rest goes on: "#zzzzzz" beside a text leaves just the set-text item. A
    // malformed id or class name refuses the whole request, and the reply repeats the offending
    // value. In a class list the leading dot is stripped, and empty or non-string entries are
    // skipped, so [".lead","",3,"big"] gives two items.
    const Case cases[] = {
        {"missing targets", R"({"text":"a"})", R"({"error":"Missing targetIDs","ok":false})"},
        {"empty targets", R"({"targetIDs":[],"text":"a"})", R"({"error":"Missing targetIDs","ok":false})"},
        {"targets not an array", R"({"targetIDs":"l1","text":"a"})", R"({"error":"Missing targetIDs","ok":false})"},
        {"no edit member", R"({"targetIDs":["l1"]})",
         R"({"error":"No valid edits supplied","ok":false,"targetIDs":["l1"]})"},
        {"only a malformed edit", R"({"targetIDs":["l1"],"text":7,"duplicate":false})",
         R"({"error":"No valid edits supplied","ok":false,"targetIDs":["l1"]})"},
        {"class names", R"({"targetIDs":["l1"],"addClasses":[".lead","",3,"big"]})",
         R"([{"type":"add-class","value":"lead"},{"type":"add-class","value":"big"}])"},
        {"a class name that is no identifier", R"({"targetIDs":["l1"],"removeClasses":["a b{color:red}"]})",
         R"({"className":"a b{color:red}","error":"The class name is invalid.","ok":false})"},
        {"swatch id passes", R"({"targetIDs":["l1"],"setGlobalColorID":"12"})",
         R"([{"type":"set-global-color-id","value":"12"}])"},
        {"swatch id that is no number", R"({"targetIDs":["l1"],"setGlobalColorID":"1;}body{x"})",
         R"({"error":"Invalid swatch ID","ok":false,"swatchID":"1;}body{x"})"},
        {"colour value becomes a swatch", R"({"targetIDs":["l1"],"setGlobalColorID":"#102030"})",
         R"([{"type":"set-global-color-id","value":"7"}])"},
        {"colour that makes no swatch", R"({"targetIDs":["l1"],"setGlobalColorID":"#zzzzzz","text":"t"})",
         R"([{"type":"set-text","value":"t"}])"},
        {"interaction event in capitals", R"({"targetIDs":["l1"],"setCustomInteraction":{"event":"Click","interactionID":"i1"}})",
         R"([{"key":"click","type":"set-custom-interaction","value":"i1"}])"},
        {"interaction on hover", R"({"targetIDs":["l1"],"setCustomInteraction":{"event":"hover","interactionID":"i1"}})",
         R"({"error":"No valid edits supplied","ok":false,"targetIDs":["l1"]})"},
        {"move inside is ignored", R"({"targetIDs":["l1"],"moveElement":{"insertTargetID":"l2","position":"inside"}})",
         R"({"error":"No valid edits supplied","ok":false,"targetIDs":["l1"]})"},
        {"move after", R"({"targetIDs":["l1"],"moveElement":{"insertTargetID":"l2","position":"AFTER"}})",
         R"([{"key":"l2","type":"move","value":"after"}])"},
        {"hostile move target", R"({"targetIDs":["l1"],"moveElement":{"insertTargetID":"x\"]','","position":"before"}})",
         R"({"error":"Invalid targetID","ok":false,"targetID":"x\"]','"})"},
        {"switches", R"({"targetIDs":["l1"],"duplicate":"yes","delete":1})",
         R"([{"type":"duplicate","value":"true"},{"type":"delete","value":"true"}])"},
        {"alignments need both members",
         R"({"targetIDs":["l1"],"setTextAlignment":{"direction":"center","breakpoint":"md"},"setElementAlignment":{"direction":"left"}})",
         R"([{"breakpoint":"md","type":"set-text-alignment","value":"center"}])"},
        {"attributes", R"({"targetIDs":["l1"],"setAttributes":{"title":"T","":"x","n":3},"removeAttributes":["alt",""]})",
         R"([{"key":"title","type":"set-attribute","value":"T"},{"key":"alt","type":"remove-attribute"}])"},
        {"hostile target id", R"({"targetIDs":["l1","a\"];alert(1);//"],"text":"x"})",
         R"({"error":"Invalid targetID","ok":false,"targetID":"a\"];alert(1);//"})"},
        {"empty target id", R"({"targetIDs":[""],"text":"x"})",
         R"({"error":"Invalid targetID","ok":false,"targetID":""})"},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since the rows share the same assertion.
        SCOPED_TRACE(c.name);
        QStringList log;
        const QJsonObject reply = targetElementEditPayload(elementBody(c.body), fixedConversions(&log));
        // An accepted request is compared by its edits alone, a refused one by its whole reply.
        // That is why the expected texts are arrays in some rows and objects in others.
        const QString got = reply.value("ok").toBool()
                                ? elementCompact(reply.value("payload").toObject().value("edits").toArray())
                                : elementCompact(reply);
        EXPECT_EQ(got, QString::fromUtf8(c.edits));
    }
}

TEST(ElementEdits, MembersComeInTableOrderAndRefusalsAddNothing)
{
    QStringList log;
    // The request starts with "delete", but its edit must come last, after the changes to text,
    // image and theme.
    const QJsonObject reply = targetElementEditPayload(
        elementBody(R"({"targetIDs":["l1","l2"],"delete":true,"setImagePath":"img/a.png","text":"Hi","setThemeID":"none"})"),
        fixedConversions(&log));
    // editCount counts the edits once, not once per target: four edits for two targets stay 4.
    EXPECT_EQ(elementCompact(reply),
              R"({"action":"update-target-element","editCount":4,"ok":true,"payload":{"edits":[)"
              R"({"type":"set-text","value":"Hi"},{"type":"set-image-path","value":"img/a.png"},)"
              R"({"type":"set-theme-id","value":"none"},{"type":"delete","value":"true"}],"targetIDs":["l1","l2"]},)"
              R"("targetCount":2,"targetIDs":["l1","l2"]})");

    // A request refused for a bad class name or target adds no swatch first.
    log.clear();
    // The colour is valid in both requests, so only the bad class name here and the bad target
    // below can keep the conversion from being called. The replies are ignored because the log is
    // what matters.
    targetElementEditPayload(elementBody(R"({"targetIDs":["l1"],"setGlobalColorID":"#fff","addClasses":["1x"]})"),
                             fixedConversions(&log));
    targetElementEditPayload(elementBody(R"({"targetIDs":["<b>"],"setGlobalColorID":"#fff"})"), fixedConversions(&log));
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
}

TEST(ElementEdits, ImagePathsAreListedAssetsOrAddedWebImages)
{
    // The project's assets before and after an import. The second list gains ids 9 and 8, which
    // the fake import hands back as the ids it added.
    const QJsonArray before =
        QJsonDocument::fromJson(R"([{"id":"1","path":"img/a.png"},{"id":"2","path":"img/b.svg"},{"id":"3","path":"img/e.png"}])")
            .array();
    const QJsonArray after = QJsonDocument::fromJson(
                                 R"([{"id":"1","path":"img/a.png"},{"id":"2","path":"img/b.svg"},{"id":"9","path":"importedAssets/c.gif"},{"id":"8","path":"importedAssets/photo.jpg"}])")
                                 .array();
    // `added` is what the fake import returns, and an empty list means that it failed. `expected`
    // without a value means the image could not be added, which differs from the text "invalid"
    // for an address that is refused. `addedName` is the name the import was asked to use, empty
    // where no import should happen.
    struct Case
    {
        const char *name;
        const char *text;
        QStringList added;
        std::optional<QString> expected;
        QString addedName;
    };
    // The rows separate three paths. A listed image gives its own path, and an unlisted file path
    // is refused without an import. A web address is imported first and judged afterwards: the
    // jpeg keeps its address, query included, the gif is refused although it was added, and the
    // address without a file name takes the added asset's path and the name "image".
    const Case cases[] = {
        {"listed image", "img/a.png", {}, QStringLiteral("img/a.png"), {}},
        {"listed, not an image type", "img/b.svg", {}, QStringLiteral("invalid"), {}},
        {"unlisted file path", "/etc/passwd.png", {}, QStringLiteral("invalid"), {}},
        {"web jpeg keeps its address", "https://x.test/p/photo.JPG?w=2", {"8"},
         QStringLiteral("https://x.test/p/photo.JPG?w=2"), QStringLiteral("photo")},
        {"web gif is added but invalid", "https://x.test/c.gif", {"9"}, QStringLiteral("invalid"), QStringLiteral("c")},
        {"web address without a name", "https://x.test/", {"8"}, QStringLiteral("importedAssets/photo.jpg"),
         QStringLiteral("image")},
        {"web image that could not be added", "https://x.test/d.png", {}, std::nullopt, QStringLiteral("d")},
        {"not a web scheme", "httpx://x.test/d.png", {}, QStringLiteral("invalid"), {}},
        {"embedded asset shows from its working copy", "img/e.png", {}, QStringLiteral("/copies/e.png"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString askedName;
        // The second list is passed as a function because it has to be read after the import. The
        // last function maps a stored path to the one that can be shown, and here only img/e.png
        // has a different one.
        const std::optional<QString> got = convertImagePath(
            QString::fromUtf8(c.text), before,
            [&](const QString &name) {
                askedName = name;
                return c.added;
            },
            [&] { return after; },
            [](const QString &path) { return path == "img/e.png" ? QStringLiteral("/copies/e.png") : path; });
        EXPECT_EQ(got, c.expected);
        // Stays empty when the import was not called, so this also proves that listed and refused
        // paths add nothing to the project.
        EXPECT_EQ(askedName, c.addedName);
    }
}

// A page host whose canvas state and script answer are set by the test. The update route needs
// only editMapCanvas and evaluateInCanvas; the other overrides do nothing or report that there is
// nothing, just to satisfy the interface.
class FakeElementCanvas : public BridgePageHost
{
public:
    Canvas canvas = Canvas::Ready;
    // What the script returns. An invalid QVariant stands for a script that threw and makes the
    // fake report a ReferenceError.
    QVariant answer;
    // When false the callback is never called, which drives the route into its timeout.
    bool answers = true;
    QStringList scripts;

    std::optional<QList<QVariantMap>> pageList(const QString &) const override { return std::nullopt; }
    QString activePageID() const override { return QStringLiteral("1"); }
    void setActiveProjPage(const QString &) override {}
    void addNewPageWithMCP(const QJsonObject &, std::function<void(QJsonObject)>) override {}
    std::optional<QString> duplicatePageWithID(const QString &) override { return std::nullopt; }
    bool updatePageInfoForID(const QString &, const QVariantMap &, const QString &) override { return false; }
    std::optional<QVariantMap> currentSelection() const override { return std::nullopt; }
    Canvas editMapCanvas(const QString &) const override { return canvas; }
    void evaluateInCanvas(const QString &, const QString &script,
                          std::function<void(const QVariant &, const QString &)> done) override
    {
        // Recorded before the answer is decided, so a script counts as sent even if it gets no
        // reply.
        scripts << script;
        if (answers)
            done(answer, answer.isValid() ? QString() : QStringLiteral("ReferenceError: nope"));
    }
};

// Sends one update request through the handler and gives its reply as compact text. The handler
// waits for the canvas, so it runs on a helper thread while this one keeps its event loop turning
// for the work handed to it.
QString updateRoute(FakeDocumentHost &host, const QByteArray &body, ElementRouteTimeouts timeouts = {})
{
    BridgeRequest r;
    r.method = QStringLiteral("POST");
    r.path = QStringLiteral("/target-element/update");
    r.body = QString::fromUtf8(body);
    QJsonObject reply;
    zunds::test::runOffMainThread([&] { reply = handleTargetElementUpdateRoute(&host, r, timeouts); });
    return elementCompact(reply);
}

TEST(ElementUpdateRoute, TheCanvasAnswerIsTheReplyAndFailuresHaveTheirTexts)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeElementCanvas canvas;
    host.fakePages = &canvas;
    const QByteArray body = R"({"targetIDs":["l3"],"text":"Hi"})";

    // The canvas answers with JSON as text, which becomes the reply itself; only the key order
    // changes.
    canvas.answer = QStringLiteral(R"({"ok":true,"results":[{"targetID":"l3","ok":true}]})");
    EXPECT_EQ(updateRoute(host, body), R"({"ok":true,"results":[{"ok":true,"targetID":"l3"}]})");
    // Valid JSON that is not an object and, below, a value that is not text end in the same error.
    canvas.answer = QStringLiteral("[1]");
    EXPECT_EQ(updateRoute(host, body), R"({"error":"JavaScript did not return a valid response","ok":false})");
    canvas.answer = 5;
    EXPECT_EQ(updateRoute(host, body), R"({"error":"JavaScript did not return a valid response","ok":false})");
    canvas.answer = QVariant();
    EXPECT_EQ(updateRoute(host, body), R"({"error":"ReferenceError: nope","ok":false})");
    canvas.answer = QStringLiteral("{oops");
    // Only the start is compared because the rest is the parser's own wording.
    EXPECT_TRUE(updateRoute(host, body).startsWith(R"({"error":")"));
    // The request's own body is broken here, so the canvas answer plays no part.
    EXPECT_EQ(updateRoute(host, "{oops"), R"({"error":"Invalid JSON body","ok":false})");
    canvas.answers = false;
    // Short limits, so that the test does not sit through the default ones.
    EXPECT_EQ(updateRoute(host, body, {50, 50}), R"({"error":"Timed out waiting for JavaScript response","ok":false})");
    // Comes last because it is not undone. The canvas still does not answer, yet the reply is
    // about the project, so the open project is checked before a script is awaited.
    host.windowOpen = false;
    EXPECT_EQ(updateRoute(host, body), R"({"error":"No project open","ok":false})");
}

TEST(ElementUpdateRoute, CodePagesGetThePreparedObjectAndBadIdsSendNothing)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeElementCanvas canvas;
    host.fakePages = &canvas;
    // A code page has no canvas to run the script in, so the prepared payload itself is the reply.
    canvas.canvas = BridgePageHost::Canvas::CodePage;
    EXPECT_EQ(updateRoute(host, R"({"targetIDs":["l3"],"delete":true})"),
              R"({"action":"update-target-element","editCount":1,"ok":true,"payload":{"edits":[{"type":"delete",)"
              R"("value":"true"}],"targetIDs":["l3"]},"targetCount":1,"targetIDs":["l3"]})");
    canvas.canvas = BridgePageHost::Canvas::Ready;
    // The canvas is ready again, so only the malformed id can hold the script back.
    EXPECT_EQ(updateRoute(host, R"({"targetIDs":["l3');x('"],"text":"a"})"),
              R"({"error":"Invalid targetID","ok":false,"targetID":"l3');x('"})");
    // Covers both requests: neither the code page nor the refused id may send a script.
    EXPECT_TRUE(canvas.scripts.isEmpty());
}

TEST(ElementUpdateRoute, HostileTextReachesThePageAsDataUnchanged)
{
    FakeDocumentHost host;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    FakeElementCanvas canvas;
    host.fakePages = &canvas;
    canvas.answer = QStringLiteral(R"({"ok":true})");
    // Characters that could end or break a script literal: both quotes, a backslash, the line
    // separator U+2028 and a closing script tag.
    const QString hostile = QStringLiteral("it's \"q\" \\ ") + QChar(0x2028) + QStringLiteral("</script>");
    const QJsonObject request{{"targetIDs", QJsonArray{"l3"}}, {"text", hostile}};
    updateRoute(host, QJsonDocument(request).toJson(QJsonDocument::Compact));
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(canvas.scripts.size(), 1);
    const QString script = canvas.scripts.first();
    // The page call is wrapped in JSON.stringify so that its result comes back as text, the form
    // the route parses.
    const QString prefix = QStringLiteral("JSON.stringify(window.applyAIElementEdits(");
    const QString suffix = QStringLiteral("));");
    ASSERT_TRUE(script.startsWith(prefix) && script.endsWith(suffix)) << script.toStdString();
    // What is left between prefix and suffix is the argument alone, quotes included.
    const QString literal = script.mid(prefix.size(), script.size() - prefix.size() - suffix.size());
    // The separator must be written as an escape, since older JavaScript engines take the raw
    // character as a line end inside a string.
    EXPECT_FALSE(literal.contains(QChar(0x2028)));
    // One string literal whose text is the payload.
    const QJsonArray decoded = QJsonDocument::fromJson(("[" + literal + "]").toUtf8()).array();
    // The brackets turn the literal into a JSON array, which QJsonDocument can parse. Text that
    // broke out of its quotes would fail to parse or give more than one element.
    ASSERT_EQ(decoded.size(), 1);
    // Decoded a second time: the literal holds the payload as text, and that text is JSON again.
    const QJsonObject payload = QJsonDocument::fromJson(decoded.first().toString().toUtf8()).object();
    // After both decodings the text must equal the input character for character, so escaping
    // neither lost nor doubled anything.
    EXPECT_EQ(payload.value("edits").toArray().first().toObject().value("value").toString(), hostile);
}

} // namespace
