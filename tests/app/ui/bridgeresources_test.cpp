// The bridge's class and colour additions on the real document window: the
// active project's canvas takes the new class, a background project records
// the change and shows it when it comes forward, and both are marked edited.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/bridgehost.h"
#include "app/tabs/projecttabs.h"
#include "classes/classcontainers.h"
#include "model/project/projectstate.h"
#include "support/scriptedprompter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Opens two files made from one fixture in a single window, so that the second project is active
// and the first is in the background, then sends class requests to the bridge's resource host. A
// request with an empty or absent projectID goes to the active project, one with an ID to the
// project it names. The records in ProjectState are checked straight after each call, while the
// page is polled through the text of its custom-classes element, since it may follow later.
QString zoneText(WebCanvasView &canvas)
{
    return evaluateNow(canvas, "document.getElementById('custom-classes').textContent").toString();
}

// Both values go in by plain text replacement without JSON escaping, so they must hold no quotes
// or backslashes. The single class carries two states, normal and hover, and the test expects an
// addedCount of 2 for it.
QJsonObject addRequest(const QString &projectID, const QString &name)
{
    return QJsonDocument::fromJson(QStringLiteral(R"({"projectID":"%1","classes":[{"name":"%2",
        "states":{"normal":"padding: 12px;","hover":"color: red;"},"description":"From the assistant"}]})")
                                       .arg(projectID, name)
                                       .toUtf8())
        .object();
}

} // namespace

TEST(BridgeResources, ClassesReachTheActiveCanvasAndABackgroundProject)
{
    QTemporaryDir dir;
    const QString first = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("One.zund"));
    const QString second = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Two.zund"));
    auto *window = new mainAppWindow;
    ScriptedPrompter prompter;
    window->document().setPrompter(&prompter);
    window->show();
    ASSERT_TRUE(openAndWait(*window, first));
    // Read before the second file opens, because the answer follows whichever project is active.
    const QString oneID = window->document().activeOpenProjectID();
    WebCanvasView *oneCanvas = window->WKwebCanvas();
    ASSERT_TRUE(openAndWait(*window, second));
    const QString twoID = window->document().activeOpenProjectID();
    // Both files come from the same fixture, so different IDs are not a given, and the background
    // checks below mean nothing without them.
    ASSERT_NE(oneID, twoID);
    BridgeResourceHost *resources = window->bridgeHost().resources();
    ASSERT_NE(resources, nullptr);

    // The active project: records, names, description, the canvas, unsaved.
    const QJsonObject added = resources->addClasses(addRequest(QString(), QStringLiteral("assistant-card")));
    EXPECT_TRUE(added.value("completeSuccess").toBool()) << QJsonDocument(added).toJson().constData();
    EXPECT_EQ(added.value("addedCount").toInt(), 2);
    ProjectState *two = window->projectTabs().projectState(twoID);
    // The name list keeps the bare name, while the descriptions and the page text use the selector
    // form with a leading dot.
    EXPECT_TRUE(readClassNameList(two->customClassNameArray).contains("assistant-card"));
    EXPECT_TRUE(readClassDescriptions(two->classDescriptionArray).contains({".assistant-card", "From the assistant"}));
    EXPECT_TRUE(waitUntil([&] { return zoneText(*window->WKwebCanvas()).contains(".assistant-card"); }));
    EXPECT_TRUE(window->windowTitle().contains("Edited")) << window->windowTitle().toStdString();

    // A background project keeps it until it comes forward.
    const QJsonObject background = resources->addClasses(addRequest(oneID, QStringLiteral("quiet-card")));
    EXPECT_TRUE(background.value("success").toBool());
    EXPECT_TRUE(readClassNameList(window->projectTabs().projectState(oneID)->customClassNameArray)
                    .contains("quiet-card"));
    // The active project's record must stay untouched when the request names another project.
    EXPECT_FALSE(readClassNameList(two->customClassNameArray).contains("quiet-card"));
    window->document().selectProjectWithID(oneID);
    EXPECT_TRUE(waitUntil([&] { return zoneText(*oneCanvas).contains(".quiet-card"); }));

    // A property update reaches the canvas the same way.
    const QJsonObject updated = resources->updateClasses(QJsonDocument::fromJson(R"({"classes":[{"name":"quiet-card",
        "updates":[{"type":"property","operation":{"state":"normal","property":"margin","value":"4px","breakpoint":"lg"}}]}]})")
                                                             .object());
    EXPECT_TRUE(updated.value("completeSuccess").toBool()) << QJsonDocument(updated).toJson().constData();
    EXPECT_TRUE(waitUntil([&] { return zoneText(*oneCanvas).contains("4px"); }));
    // The window was given a pointer to the local prompter, so it is deleted while the prompter
    // still exists.
    delete window;
}
