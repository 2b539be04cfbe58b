// Window > Project Notes and Project Overview on the real window and page:
// the notes of each tab, typing into them, the logged sessions and a missing
// component's name the page reports.
#include "sitesupport.h"

#include "app/tabs/projecttabs.h"
#include "app/ui/wiresite.h"
#include "model/archive/keyedarchive.h"
#include "site/settings/ui/projectwindows.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString writeNotesProject(const QTemporaryDir &dir, const QString &file, const QString &projectID,
                          const QString &note)
{
    ProjectState state;
    state.projectID = projectID;
    state.noteData = QStringLiteral("older text");
    state.noteDataNew = archive::makeAttributedString(note);
    const auto session = [](const char *start, const char *length) {
        return archive::Value::dictionary({{QStringLiteral("date"), archive::Value::string(QStringLiteral("2024-05-01"))},
                                           {QStringLiteral("start"), archive::Value::string(QString::fromLatin1(start))},
                                           {QStringLiteral("end"), archive::Value::string(QStringLiteral("12:00:00"))},
                                           {QStringLiteral("length"), archive::Value::string(QString::fromLatin1(length))}});
    };
    state.projectProgressData = archive::Value::array({session("10:00:00", "7200"), session("11:30:00", "1800")});
    state.usedCustomFeskIDs = archive::Value::array({archive::Value::string(QStringLiteral("zz-map-1"))});
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>Notes</h1><customfesk target-id=\"zz-map-1\" "
                                    "custom-fesk-name=\"Store Map\"></customfesk></div></section></div>");
    return writeInspectorProject(dir, file, state);
}

} // namespace

TEST(ProjectWindows, NotesFollowTheTabAndAnEditWritesBothKeys)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeNotesProject(dir, "a.zund", "NOTESA01", "First ✓")), nullptr);
    const QString first = window.document().activeOpenProjectID();

    siteCommand("openProjectNotes")->trigger();
    SiteWindows *site = siteWindows(window);
    noteEditorWindow *notes = site->notes();
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(waitUntil([&] { return notes->isVisible(); }));
    EXPECT_EQ(notes->textView()->toPlainText(), "First ✓");
    // Showing the notes changes nothing.
    EXPECT_TRUE(window.document().changesSaved());
    ProjectState *state = window.projectTabs().projectState(first);
    EXPECT_EQ(state->noteData, "older text");

    // Another tab shows its own notes.
    ASSERT_TRUE(openAndWait(window, writeNotesProject(dir, "b.zund", "NOTESB01", "Second")));
    ASSERT_TRUE(waitUntil([&] { return notes->textView()->toPlainText() == "Second"; }));
    window.projectTabs().selectProjectWithID(first);
    ASSERT_TRUE(waitUntil([&] { return notes->textView()->toPlainText() == "First ✓"; }));

    notes->textView()->setFocus();
    notes->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes->textView(), " more");
    state = window.projectTabs().projectState(first);
    EXPECT_EQ(state->noteData, "First ✓ more");
    EXPECT_EQ(archive::attributedStringText(state->noteDataNew), "First ✓ more");
    EXPECT_FALSE(window.document().changesSaved(first));
}

TEST(ProjectWindows, TheOverviewShowsSessionsAndMissingComponentNames)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(openInspectorWindow(window, prompter, writeNotesProject(dir, "o.zund", "OVERVW01", "")), nullptr);
    siteCommand("openProjectOverview")->trigger();
    projectOverviewWindow *overview = siteWindows(window)->projectOverview();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(waitUntil([&] { return overview->isVisible(); }));
    QTableWidget *sessions = overview->sessionTable();
    ASSERT_EQ(sessions->rowCount(), 2);
    EXPECT_EQ(sessions->item(0, 3)->text(), "2 h 00 min");
    EXPECT_EQ(sessions->item(1, 1)->text(), "11:30:00");
    QTableWidget *facts = overview->factTable();
    QString editing;
    for (int row = 0; row < facts->rowCount(); ++row)
        if (facts->item(row, 0)->text() == "Editing Time")
            editing = facts->item(row, 1)->text();
    EXPECT_EQ(editing, "2 h 30 min");
    // The page names the component the program has not installed.
    QTableWidget *components = overview->componentTable();
    ASSERT_EQ(components->rowCount(), 1);
    EXPECT_EQ(components->item(0, 1)->text(), "Missing");
    ASSERT_TRUE(waitUntil([&] { return components->item(0, 0)->text() == "Store Map"; }));
}
