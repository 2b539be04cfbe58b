#include "app/document/projectcontentwait.h"
#include "app/document/zundsdocument.h"
#include "support/recordingscriptview.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::RecordingScriptView;

namespace {

// Every answer a wait gave, in order.
struct ContentWaitAnswers
{
    QList<bool> answers;
    std::function<void(bool)> recorder()
    {
        return [this](bool ready) { answers.append(ready); };
    }
};

} // namespace

TEST(ProjectContentWait, AnswersOnceTheCanvasShowsTheProject)
{
    ZundsDocument document;
    RecordingScriptView canvas(QStringLiteral("AAAA0001"));
    document.addProject(QStringLiteral("AAAA0001"), &canvas, {});
    ContentWaitAnswers waiting;
    whenProjectContentShown(document, QStringLiteral("AAAA0001"), true, waiting.recorder());
    document.canvasDidFinishLoad(&canvas, /*stillLoading=*/true);
    EXPECT_TRUE(waiting.answers.isEmpty()); // half loaded: nothing yet

    document.canvasDidFinishLoad(&canvas);
    EXPECT_EQ(waiting.answers, QList<bool>{true});
    // Its content went in before the answer came: work started from it lands on the project.
    EXPECT_TRUE(canvas.scripts.contains(QStringLiteral("populateLayerTree(true);")));

    // Shown already: answered at once; a later load answers nobody twice.
    ContentWaitAnswers shown;
    whenProjectContentShown(document, QStringLiteral("AAAA0001"), true, shown.recorder());
    document.canvasDidFinishLoad(&canvas);
    EXPECT_EQ(shown.answers, QList<bool>{true});
    EXPECT_EQ(waiting.answers, QList<bool>{true});
}

TEST(ProjectContentWait, RefusesWhenTheProjectIsGoneOrNoLongerActive)
{
    ZundsDocument document;
    RecordingScriptView first(QStringLiteral("AAAA0001"));
    RecordingScriptView second(QStringLiteral("BBBB0002"));
    document.addProject(QStringLiteral("AAAA0001"), &first, {});

    ContentWaitAnswers unknown;
    whenProjectContentShown(document, QStringLiteral("NOPE0000"), false, unknown.recorder());
    EXPECT_EQ(unknown.answers, QList<bool>{false});

    // Another project comes forward before the first one's canvas loaded: the
    // wait that needs it active ends, the one that does not goes on.
    ContentWaitAnswers needsActive, anyTab;
    whenProjectContentShown(document, QStringLiteral("AAAA0001"), true, needsActive.recorder());
    whenProjectContentShown(document, QStringLiteral("AAAA0001"), false, anyTab.recorder());
    document.addProject(QStringLiteral("BBBB0002"), &second, {});
    EXPECT_EQ(needsActive.answers, QList<bool>{false});
    EXPECT_TRUE(anyTab.answers.isEmpty());
    ContentWaitAnswers notActive;
    whenProjectContentShown(document, QStringLiteral("AAAA0001"), true, notActive.recorder());
    EXPECT_EQ(notActive.answers, QList<bool>{false});

    document.canvasDidFinishLoad(&first);
    document.selectProjectWithID(QStringLiteral("AAAA0001"));
    EXPECT_EQ(anyTab.answers, QList<bool>{true});
    EXPECT_EQ(needsActive.answers, QList<bool>{false});
}

TEST(ProjectContentWait, ACanvasThatNeverLoadsIsGivenUp)
{
    ZundsDocument document;
    RecordingScriptView canvas(QStringLiteral("AAAA0001"));
    document.addProject(QStringLiteral("AAAA0001"), &canvas, {});
    bool answered = false, ready = true;
    whenProjectContentShown(
        document, QStringLiteral("AAAA0001"), true,
        [&](bool ok) {
            answered = true;
            ready = ok;
        },
        /*giveUpMs=*/10);
    ASSERT_TRUE(zunds::test::waitUntil([&] { return answered; }));
    EXPECT_FALSE(ready);
}
