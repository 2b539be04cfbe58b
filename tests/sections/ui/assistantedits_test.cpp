// An assistant's requests through the bridge's routes on the real window and
// editor page: an element update and a library section reach the canvas and
// the saved file; the edit map lists what may be edited.
#include "../../canvas/ui/canvastestsupport.h"

#include "ai/bridge/elementroutes.h"
#include "ai/bridge/pageroutes.h"
#include "ai/bridge/sectionroutes.h"
#include "app/delegate/shippedsets.h"
#include "app/document/bridgehost.h"
#include "app/ui/wiresections.h"
#include "assets/assetrecords.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/jsliteral.h"
#include "model/text/scriptliteral.h"
#include "platform/supportpaths.h"
#include "sections/sectiondocument.h"
#include "sections/sectionpaths.h"
#include "support/bridgeroutetest.h"
#include "support/scriptedprompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes a project with a single page whose markup is the given sections, and answers its path, or
// an empty string when the file cannot be opened. The archive is flushed and closed as the QFile
// goes out of scope, so the caller can open it at once.
QString writeAssistantProject(const QString &path, const QString &sections)
{
    ProjectState state;
    prepareNewProjectAssets(state);
    state.pageData = {pageObj::create()};
    // The parts are taken from the state first and the page markup put in afterwards; the other
    // way round, this assignment would overwrite the markup.
    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">%1</div>").arg(sections);
    parts.mobAutoLayout = QStringLiteral("false");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(writeProjectArchive(state, parts));
    return path;
}

// Compact text for failure messages and whole-reply comparisons. QJsonObject keeps its keys
// sorted, so equal objects give equal text.
QString assistantJson(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(AssistantEdits, AnElementUpdateAndASectionReachTheCanvasAndTheSavedFile)
{
    // The core library is emptied and copied afresh from the shipped sets, so sections left by an
    // earlier run cannot turn up in the listing below.
    const QString core = getCoreZundRootPath(supportFolderPath());
    QDir(core).removeRecursively();
    ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core));
    QTemporaryDir dir;
    // The classes first-zund and assistant-title are markers: the page queries and the checks on
    // the saved markup find the section and its heading by them.
    const QString project = writeAssistantProject(
        dir.filePath(QStringLiteral("Site.zund")),
        QStringLiteral("<div class=\"zund first-zund\"><h2 class=\"assistant-title\">Old title</h2></div>"));
    // Declared before the window, which is handed its address, so that it is destroyed after the
    // window.
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    BridgeDocumentHost *host = &window.bridgeHost();

    // The edit map lists the heading with what it takes.
    const QJsonObject map = runBridgeRoute([host](const BridgeRequest &r) { return handlePageEditMapRoute(host, r); },
                                           R"({"tag":"h2"})");
    const QJsonArray elements = map.value("elements").toArray();
    // The request filters by tag, so the page's one h2 is the only element listed.
    ASSERT_EQ(elements.size(), 1) << assistantJson(map).toStdString();
    const QJsonObject heading = elements.first().toObject();
    const QString headingID = heading.value("targetID").toString();
    EXPECT_EQ(heading.value("kind").toString(), "Header 2");
    EXPECT_TRUE(heading.value("supportedEdits").toArray().contains(QStringLiteral("set-text")));
    // The map was filtered to headings, so the section's id is read from the page itself. It is
    // the target the library section is inserted against later.
    const QString sectionID =
        evaluateNow(canvas, "document.querySelector('.first-zund').getAttribute('data-zundsapp-layer-id')").toString();
    ASSERT_FALSE(sectionID.isEmpty());

    // Text with quotes, a backslash and a line separator arrives whole; an
    // edit the heading does not take is refused for it alone.
    const QString newText = QStringLiteral("It's \"new\" \\ ") + QChar(0x2028) + QStringLiteral("end");
    // One request with two targets and three changes. The id l999999 belongs to no element, and an
    // image path does not suit a heading. The class is sent as ".display-4" with its dot and must
    // arrive on the element as display-4.
    const QJsonObject edit{{"targetIDs", QJsonArray{headingID, "l999999"}},
                           {"text", newText},
                           {"addClasses", QJsonArray{".display-4"}},
                           {"setImagePath", "img/none.png"}};
    const QJsonObject updated =
        runBridgeRoute([host](const BridgeRequest &r) { return handleTargetElementUpdateRoute(host, r); },
                       QJsonDocument(edit).toJson(QJsonDocument::Compact));
    // The request as a whole is ok although one target failed. The results follow the order of
    // targetIDs, so the unknown id is the second entry.
    EXPECT_TRUE(updated.value("ok").toBool()) << assistantJson(updated).toStdString();
    const QJsonArray results = updated.value("results").toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(1).toObject().value("error").toString(), "Target element not found");
    // Equality with the whole string matters here: a quote, backslash or U+2028 badly escaped on
    // its way through the script would change the text or break the call.
    EXPECT_EQ(evaluateNow(canvas, "document.querySelector('.assistant-title').textContent").toString(), newText);
    EXPECT_TRUE(evaluateNow(canvas, "document.querySelector('.assistant-title').classList.contains('display-4')").toBool());

    // A script address stays out however its scheme is broken up: URL
    // parsers drop tabs and line breaks and leading control characters.
    for (const QString &address : {QStringLiteral("java\tscript:alert(1)"), QStringLiteral("java\nscript:alert(1)"),
                                   QStringLiteral("\x01 javascript:alert(1)"), QStringLiteral("JaVa\r\nScRiPt:alert(1)")}) {
        // The href is the only change and the heading the only target, so refusing it leaves
        // nothing applied and ok must be false. For example, a URL parser drops the tab from
        // "java\tscript:alert(1)" and is left with the javascript scheme.
        const QJsonObject unsafe{{"targetIDs", QJsonArray{headingID}}, {"setAttributes", QJsonObject{{"href", address}}}};
        const QJsonObject refused =
            runBridgeRoute([host](const BridgeRequest &r) { return handleTargetElementUpdateRoute(host, r); },
                           QJsonDocument(unsafe).toJson(QJsonDocument::Compact));
        EXPECT_FALSE(refused.value("ok").toBool()) << assistantJson(refused).toStdString();
        // The page is asked as well as the reply, since a refusal must not leave the attribute
        // behind.
        EXPECT_FALSE(evaluateNow(canvas, "document.querySelector('.assistant-title').hasAttribute('href')").toBool())
            << address.toStdString();
    }
    // The counterpart: this address also has a tab inside the word, but in the path of an https
    // address. It is accepted, so the refusal goes by the scheme and not by the tab or the word.
    const QJsonObject safe{{"targetIDs", QJsonArray{headingID}},
                           {"setAttributes", QJsonObject{{"href", "https://example.test/java\tscript"}}}};
    EXPECT_TRUE(runBridgeRoute([host](const BridgeRequest &r) { return handleTargetElementUpdateRoute(host, r); },
                               QJsonDocument(safe).toJson(QJsonDocument::Compact))
                    .value("ok")
                    .toBool());
    // Takes the accepted link off again, so that the heading carries no href into the later steps
    // and the save.
    evaluateNow(canvas, "document.querySelector('.assistant-title').removeAttribute('href')");

    // A hostile target changes nothing and reaches no page.
    const QJsonObject hostile =
        runBridgeRoute([host](const BridgeRequest &r) { return handleTargetElementUpdateRoute(host, r); },
                       R"({"targetIDs":["x'],h2"],"text":"pwned"})");
    // A malformed id gives one error for the whole request, unlike the well-formed but unknown
    // l999999, which got an entry of its own in the results. The quote and bracket in it would end
    // a quoted attribute selector early.
    EXPECT_EQ(hostile.value("error").toString(), "Invalid targetID");

    // A library section above the existing one, into the page area.
    documentSections(window)->refreshZundLibrary();
    // The search text goes in as a query parameter with an empty body. The first match supplies
    // the path for the insert, so the test does not depend on where the library is kept.
    const QJsonObject listing = runBridgeRoute(
        [host](const BridgeRequest &r) { return handleSectionListRoute(host, r); }, {}, {{"search", "hero"}});
    ASSERT_GT(listing.value("total").toInt(), 0) << assistantJson(listing).toStdString();
    const QString heroPath = listing.value("zunds").toArray().first().toObject().value("path").toString();
    // The target is the existing section. With this position and location the new section must
    // land directly before it, which is checked in the page and again in the saved markup.
    const QJsonObject insert{{"zunds", QJsonArray{QJsonObject{{"zundPath", heroPath},
                                                              {"targetID", sectionID},
                                                              {"insertPosition", 0},
                                                              {"insertLocation", 1}}}}};
    const QJsonObject inserted =
        runBridgeRoute([host](const BridgeRequest &r) { return handleSectionInsertRoute(host, r); },
                       QJsonDocument(insert).toJson(QJsonDocument::Compact));
    // The whole reply is compared as text. Here ok is the number 1, not true as in the element
    // route, and QJsonValue::toBool would answer false for it.
    EXPECT_EQ(assistantJson(inserted), R"({"insertedZunds":1,"ok":1})");
    // The reply does not prove that the page has the section yet, so the page is polled until it
    // holds two.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, "$('#doc-root .page.active-page > .zund').length").toInt() == 2;
    }));
    // The first section is no longer the marked one, so the new section went above it.
    EXPECT_FALSE(evaluateNow(canvas, "$('#doc-root .page.active-page > .zund').first().hasClass('first-zund')").toBool());
    // The insert must not leave its target set in the page once it is done.
    EXPECT_TRUE(evaluateNow(canvas, "targetZundZone === null").toBool());
    EXPECT_TRUE(waitUntil([&] { return window.windowTitle().contains("Edited"); }))
        << window.windowTitle().toStdString();

    // From here on the file is what counts: it is saved, then loaded from disk into a fresh state,
    // so nothing held by the window can make the checks pass.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    QString error;
    ASSERT_TRUE(loadProjectFile(project, saved, ProjectReadOptions{}, &error)) << error.toStdString();
    // The page markup is stored as a script-literal body.
    const QString markup = unescapeScriptLiteral(saved.zundData);
    // The text can be looked for as it stands because HTML escapes neither quotes, backslashes nor
    // U+2028 in text content; only the script-literal escaping had to be undone first.
    EXPECT_TRUE(markup.contains(newText)) << markup.left(400).toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral("display-4")));
    EXPECT_FALSE(markup.contains(QStringLiteral("Old title")));
    EXPECT_TRUE(markup.indexOf(QStringLiteral("zunds-hero")) < markup.indexOf(QStringLiteral("first-zund")));
}

// The edits go straight to the page's applyAIElementEdits without passing through the bridge's
// routes, so the refusals seen here are the page's own.
TEST(AssistantEdits, ThePageTakesOnlyEachElementsEditsAndKeepsItsOwnAttributes)
{
    QTemporaryDir dir;
    // The heading stands before the image, which is what makes the move further down visible.
    const QString project = writeAssistantProject(
        dir.filePath(QStringLiteral("Edits.zund")),
        QStringLiteral("<div class=\"zund z1\"><h2 class=\"t\">T</h2><img class=\"pic\" src=\"x.png\"></div>"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Assigns layer ids before reading one, so it also works on elements that have none yet. The
    // selector is placed between single quotes in the script and must not contain any itself.
    auto idOf = [&](const char *selector) {
        return evaluateNow(canvas, QStringLiteral("Zunds.layers.assignLayerIDs(); document.querySelector('%1')"
                                                  ".getAttribute('data-zundsapp-layer-id')")
                                       .arg(QLatin1String(selector)))
            .toString();
    };
    const QString heading = idOf("#doc-root .t");
    const QString image = idOf("#doc-root .pic");
    // Sends edits for one element. The payload is turned into JSON and then quoted as a script
    // literal, so the function receives a string; its answer comes back as JSON text and is parsed
    // again.
    auto apply = [&](const QString &id, const QJsonArray &edits) {
        const QJsonObject payload{{"targetIDs", QJsonArray{id}}, {"edits", edits}};
        const QString text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
        return QJsonDocument::fromJson(
                   evaluateNow(canvas, QStringLiteral("JSON.stringify(applyAIElementEdits(%1))").arg(jsLiteral(text)))
                       .toString()
                       .toUtf8())
            .object();
    };
    // Lists the refusals as "type: reason" in the order of the reply. Only the first result is
    // read, which is enough because apply names a single target.
    auto refusedTypes = [](const QJsonObject &reply) {
        QStringList out;
        for (const QJsonValue &r : reply.value("results").toArray().first().toObject().value("refused").toArray())
            out << r.toObject().value("type").toString() + ": " + r.toObject().value("error").toString();
        return out;
    };

    // Six edits, of which only the title can be applied. The layer id may be neither set nor
    // removed, since later requests find the element by it, and an event handler attribute is
    // refused as well.
    const QJsonObject attributes = apply(
        heading, {QJsonObject{{"type", "set-attribute"}, {"key", "data-zundsapp-layer-id"}, {"value", "l1"}},
                  QJsonObject{{"type", "set-attribute"}, {"key", "onclick"}, {"value", "alert(1)"}},
                  QJsonObject{{"type", "remove-attribute"}, {"key", "data-zundsapp-layer-id"}},
                  QJsonObject{{"type", "set-attribute"}, {"key", "title"}, {"value", "Hi"}},
                  QJsonObject{{"type", "set-image-path"}, {"value", "img/a.png"}},
                  QJsonObject{{"type", "set-global-color-id"}, {"value", "abc"}}});
    // One applied edit out of six is enough for ok; the other five are reported with their
    // reasons.
    EXPECT_TRUE(attributes.value("ok").toBool());
    EXPECT_EQ(refusedTypes(attributes),
              QStringList({"set-attribute: Protected or invalid attribute: data-zundsapp-layer-id",
                           "set-attribute: Protected or invalid attribute: onclick",
                           "remove-attribute: Protected or invalid attribute: data-zundsapp-layer-id",
                           "set-image-path: Edit not supported by this element",
                           "set-global-color-id: Invalid swatch ID"}));
    // idOf assigns ids again before it reads, so this also shows that an element keeps the id it
    // already has.
    EXPECT_EQ(idOf("#doc-root .t"), heading);
    EXPECT_EQ(evaluateNow(canvas, "document.querySelector('#doc-root .t').getAttribute('title')").toString(), "Hi");
    EXPECT_FALSE(evaluateNow(canvas, "document.querySelector('#doc-root .t').hasAttribute('onclick')").toBool());

    // Nothing applied: ok false with the reason per edit.
    const QJsonObject none = apply(image, {QJsonObject{{"type", "set-image-path"}, {"value", "invalid"}}});
    // The image does take this edit, so the refusal is about the value and gives a different
    // reason from the heading's above.
    EXPECT_FALSE(none.value("ok").toBool());
    EXPECT_EQ(refusedTypes(none), QStringList({"set-image-path: Invalid image path"}));

    // Move, duplicate and delete keep the ids straight.
    EXPECT_TRUE(apply(image, {QJsonObject{{"type", "move"}, {"key", heading}, {"value", "before"}}}).value("ok").toBool());
    EXPECT_EQ(evaluateNow(canvas, "document.querySelector('#doc-root .z1').firstElementChild.className").toString(), "pic");
    // The reply lists the ids of the new elements under copies, which is the only way the test can
    // address the duplicate.
    const QJsonObject copied = apply(heading, {QJsonObject{{"type", "duplicate"}, {"value", "true"}}});
    const QString copy = copied.value("results").toArray().first().toObject().value("copies").toArray().first().toString();
    ASSERT_FALSE(copy.isEmpty()) << QJsonDocument(copied).toJson().constData();
    // If the copy shared the heading's id, the delete below could not tell the two apart.
    EXPECT_NE(copy, heading);
    EXPECT_TRUE(apply(copy, {QJsonObject{{"type", "delete"}, {"value", "true"}}}).value("ok").toBool());
    // One heading became two with the duplicate and is one again after the delete.
    EXPECT_EQ(evaluateNow(canvas, "document.querySelectorAll('#doc-root .t').length").toInt(), 1);

    // The selection reports the same edits.
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.querySelector('#doc-root .pic'));"));
    // The selection is made in the page and has to reach the window's document, so it is polled.
    // The project is looked up again on each pass and may be null until it is there.
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("supportedEdits")).toStringList().contains("set-image-path");
    }));
}
