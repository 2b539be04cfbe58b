// The section editor window through real clicks and keys: choosing a row,
// typing in its fields and code view, its own edit history, saving.
#include "../sectiontestsupport.h"

#include "code/editor/ui/codetextfield.h"
#include "sections/ui/sectioneditorwindow.h"
#include "support/dropinput.h"
#include "support/popupmenus.h"
#include "support/uitesthelpers.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QUndoStack>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives the section editor with real mouse and key events over section folders written to a
// temporary directory, then checks the widgets and the data files on disk. A test writes its
// sections first, then builds and shows the editor, and clicks a row before it uses the fields,
// the image well or Save. The scripted prompter answers questions, while callbacks set on the
// editor's panels stand in for file dialogs, clipboard and notices. The code view's page answers
// asynchronously, so steps that go through it poll until the expected state arrives.
struct EditorWindow : ::testing::Test
{
    QTemporaryDir dir;
    // The editor is given a pointer to this. As a fixture member it outlives the editor, which is
    // a local of the test body.
    ScriptedPrompter prompter;
    QString user() const { return dir.filePath(QStringLiteral("zunds")); }
    // Each section has its own folder under user(), so "Hero" is stored in zunds/Hero/data.znd.
    QString dataOf(const QString &folder) const { return user() + QLatin1Char('/') + folder + QStringLiteral("/data.znd"); }

    static void clickRow(zundEditor &editor, int row)
    {
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the table itself. The 8 pixels keep it inside the cell, off its left edge. With no
        // modifier held, the click replaces any earlier selection.
        QTableWidget *table = editor.zundTable();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    }
    static void typeInto(QWidget *field, const QString &text)
    {
        // The text is added to what the field already holds: typing " Big" into "Hero" gives "Hero
        // Big".
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // The key is sent to the given widget, so a line edit receives it first, although it has an
    // undo of its own. The tests rely on the editor's shared history answering instead.
    static void undoKey(QWidget *w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); }
    static void redoKey(QWidget *w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

} // namespace

TEST_F(EditorWindow, UndoAndRedoKeysWalkTheEditorsOwnHistoryAcrossItsFields)
{
    SectionRecord hero = record(QStringLiteral("Hero"), QStringLiteral("hero"));
    // Gives the class view a known starting text, so that later checks can tell the typed part
    // from the stored part.
    hero.classes = QStringLiteral(".hero{color:red;}");
    writeSection(user(), QStringLiteral("Hero"), hero);
    writeSection(user(), QStringLiteral("Team"), record(QStringLiteral("Team"), QStringLiteral("team")));
    zundEditor editor(dir.filePath(QStringLiteral("core")), user(), &prompter);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // No section chosen: nothing to save.
    EXPECT_FALSE(editor.saveBtn()->isVisible());
    clickRow(editor, 0);
    ASSERT_EQ(editor.titleField()->text(), QStringLiteral("Hero"));
    EXPECT_TRUE(editor.saveBtn()->isVisible());
    EXPECT_FALSE(editor.saveBtn()->isEnabled());
    // Taken before any edit, as the reference for the check that Save leaves the file as it was.
    const QByteArray stored = readTestFile(dataOf(QStringLiteral("Hero")));

    // Typing in the title, then the desktop classes of the code view.
    typeInto(editor.titleField(), QStringLiteral(" Big"));
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Hero Big"));
    EXPECT_TRUE(editor.saveBtn()->isEnabled());
    QComboBox *codes = editor.codeEditorSelectorBtn();
    codes->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // test emits it itself to act as one.
    Q_EMIT codes->activated(1);
    CodeTextField *code = editor.codeEditorView();
    // A web view takes its input through its focus proxy, which may not exist until the page is
    // up. Keys sent to the view itself would not reach the text.
    ASSERT_TRUE(waitUntil([&] { return code->textInPage() && code->webView()->focusProxy(); }));
    ASSERT_EQ(code->text(), QStringLiteral(".hero{color:red;}"));
    QWidget *keys = code->webView()->focusProxy();
    keys->setFocus();
    ASSERT_TRUE(waitUntil([&] { return code->textHasFocus(); }));
    // The caret goes to the end first, so that ".x{}" lands after the stored rule. The wait
    // matters because the page moves the caret in its own time, and typing too early could split
    // the text.
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return code->caret() == code->text().size(); }));
    QTest::keyClicks(keys, QStringLiteral(".x{}"));
    ASSERT_TRUE(waitUntil([&] { return code->text() == QLatin1String(".hero{color:red;}.x{}"); }));
    // Back to the HTML: an undo typed there takes back the class text and shows it.
    codes->setCurrentIndex(0);
    Q_EMIT codes->activated(0);
    ASSERT_TRUE(waitUntil([&] { return code->textInPage(); }));
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    // The undo has to bring the selector back to the classes by itself, as the test does not touch
    // it after choosing index 0.
    ASSERT_TRUE(waitUntil([&] { return codes->currentIndex() == 1; }));
    EXPECT_EQ(code->text(), QStringLiteral(".hero{color:red;}"));
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Hero Big"));
    // The title's typing was one step; the key works from inside the field too.
    undoKey(editor.titleField());
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Hero"));
    // Two steps were made, the title and then the classes, and both are now undone. Had the four
    // keys of " Big" been separate steps, the stack would still have some left.
    EXPECT_FALSE(editor.undoStack()->canUndo());
    redoKey(editor.titleField());
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Hero Big"));
    undoKey(editor.titleField());

    // Back where it was opened: Save writes nothing.
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    EXPECT_EQ(readTestFile(dataOf(QStringLiteral("Hero"))), stored);

    // At most twenty steps are kept.
    auto *author = editor.findChild<QLineEdit *>(QStringLiteral("authorField"));
    ASSERT_NE(author, nullptr);
    // Switching between the two fields keeps each digit a step of its own: even i goes to the
    // title, odd i to the author.
    for (int i = 0; i < 25; ++i)
        typeInto(i % 2 ? author : editor.titleField(), QString::number(i % 10));
    // Of the 25 steps only the last twenty, i = 5 to 24, can be undone, and the five extra presses
    // do nothing. The steps for i = 0 to 4 stay, which leaves 0, 2 and 4 in the title and 1 and 3
    // in the author.
    for (int i = 0; i < 25; ++i)
        undoKey(editor.titleField());
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Hero024"));

    // Choosing another section starts a new history (after its question).
    prompter.questionAnswers = {false};
    clickRow(editor, 1);
    ASSERT_EQ(editor.titleField()->text(), QStringLiteral("Team"));
    EXPECT_FALSE(editor.undoStack()->canUndo());
    undoKey(editor.titleField());
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Team"));
}

// The image wells take one PNG or JPG file from outside the program, up to
// 3,000,100 bytes; a taken thumbnail is a change that Save writes.
TEST_F(EditorWindow, ImageWellsTakeOnlyOneSmallEnoughPngOrJpgFile)
{
    writeSection(user(), QStringLiteral("Hero"), record(QStringLiteral("Hero"), QStringLiteral("hero")));
    // Writes a small picture under the given name and returns its URL. A null format lets Qt
    // choose by suffix; the .gif name is given PNG data, as Qt has no GIF writer. A size of -1
    // keeps the natural length.
    auto file = [&](const QString &name, qint64 size = -1) {
        const QString path = dir.filePath(name);
        QImage image(36, 22, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        image.save(path, name.endsWith(QLatin1String("gif"), Qt::CaseInsensitive) ? "PNG" : nullptr);
        if (size >= 0) {
            QFile f(path);
            // ReadWrite keeps the picture already in the file, where WriteOnly alone would empty
            // it. Resizing then pads after the image data up to the exact byte count.
            f.open(QIODevice::ReadWrite);
            f.resize(size);
        }
        return QUrl::fromLocalFile(path);
    };
    const QUrl jpg = file(QStringLiteral("shot.JPG"));
    // Each refused case breaks one rule only: .jpeg holds a real JPEG and .gif holds PNG data, so
    // it is the name that decides. The two big files sit on either side of the limit, one byte
    // apart.
    const struct
    {
        const char *what;
        QList<QUrl> urls;
        bool taken;
    } cases[] = {
        {"upper-case .JPG", {jpg}, true},
        {".jpeg", {file(QStringLiteral("shot.jpeg"))}, false},
        {".gif", {file(QStringLiteral("shot.gif"))}, false},
        {"two files", {jpg, file(QStringLiteral("two.png"))}, false},
        {"a web address", {QUrl(QStringLiteral("https://example.com/a.png"))}, false},
        {"3,000,101 bytes", {file(QStringLiteral("big.png"), 3000101)}, false},
        {"3,000,100 bytes", {file(QStringLiteral("edge.png"), 3000100)}, true},
    };
    zundEditor editor(dir.filePath(QStringLiteral("core")), user(), &prompter);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    clickRow(editor, 0);
    auto *thumb = editor.findChild<QWidget *>(QStringLiteral("thumbImageView"));
    ASSERT_NE(thumb, nullptr);
    for (const auto &c : cases)
        EXPECT_EQ(dropUrls(thumb, c.urls), c.taken) << c.what;

    // Read after the table of drops and just before the last one, so a difference later comes from
    // this drop and its Save.
    const QByteArray before = readTestFile(dataOf(QStringLiteral("Hero")));
    ASSERT_TRUE(dropUrls(thumb, {jpg}));
    EXPECT_TRUE(editor.saveFlag());
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    EXPECT_NE(readTestFile(dataOf(QStringLiteral("Hero"))), before);
}

// The editor's AI Assembly menu: the export writes every user section's id,
// name and markup; the prompt goes to the clipboard; the descriptions the AI
// wrote come back into the sections' files (160 characters at most).
TEST_F(EditorWindow, TheAIAssemblyMenuExportsCopiesThePromptAndImportsDescriptions)
{
    SectionRecord hero = record(QStringLiteral("Hero"), QStringLiteral("hero"));
    // Fixed ids let the answers file below address each section, since descriptions are matched by
    // id.
    hero.id = QStringLiteral("5754");
    writeSection(user(), QStringLiteral("Hero"), hero);
    SectionRecord team = record(QStringLiteral("Team"), QStringLiteral("teams"));
    team.id = QStringLiteral("77");
    writeSection(user(), QStringLiteral("Team"), team);
    zundEditor editor(dir.filePath(QStringLiteral("core")), user(), &prompter);
    const QString exported = dir.filePath(QStringLiteral("out.json"));
    const QString answers = dir.filePath(QStringLiteral("answers.json"));
    QStringList copied, notes;
    editor.panels().save = [&](const QString &, const QString &, const QString &name) {
        EXPECT_EQ(name, QStringLiteral("Zunds-AI-Assembly-Custom-Zunds.json"));
        return exported;
    };
    // The path is only handed over when the import runs, so the file may be written later, as long
    // as that is before the menu item is clicked.
    editor.panels().open = [&](const QString &) { return answers; };
    editor.panels().copyToClipboard = [&](const QString &text) { copied << text; };
    editor.panels().notify = [&](const QString &text) { notes << text; };
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QToolButton *ai = nullptr;
    for (QToolButton *b : editor.findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("AI Assembly"))
            ai = b;
    ASSERT_NE(ai, nullptr);

    ASSERT_TRUE(clickMenuItemOf(ai, QStringLiteral("Export Zund AI Assembly Data…")));
    QFile out(exported);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QJsonArray items = QJsonDocument::fromJson(out.readAll()).array();
    ASSERT_EQ(items.size(), 2);
    QStringList ids;
    for (const QJsonValue &v : items) {
        // QJsonObject returns its keys sorted, so the expected list is alphabetical.
        EXPECT_EQ(v.toObject().keys(), (QStringList{"html", "id", "name"}));
        ids << v.toObject().value("id").toString();
    }
    // Sorting makes the check independent of export order. It compares text, so "5754" comes
    // before "77".
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"5754", "77"}));

    ASSERT_TRUE(clickMenuItemOf(ai, QStringLiteral("Copy AI Description Prompt")));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied.first().startsWith(QStringLiteral("I have exported a JSON file containing custom Zunds")));
    // An exact list also shows that the export before it sent no notice through this callback.
    EXPECT_EQ(notes, QStringList{QStringLiteral("AI assembly Prompt copyied to clipboard.")});

    const QString fits(160, QLatin1Char('a'));
    QFile in(answers);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // One description is exactly at the limit and the other one character over, and both come in
    // the same import. The long one must be dropped whole, not cut to 160, without stopping the
    // other.
    in.write(QJsonDocument(QJsonArray{QJsonObject{{"id", "5754"}, {"description", fits}},
                                      QJsonObject{{"id", "77"}, {"description", QString(161, QLatin1Char('b'))}}})
                 .toJson());
    in.close();
    ASSERT_TRUE(clickMenuItemOf(ai, QStringLiteral("Import Zund AI Descriptions…")));
    const auto heroData = readSectionFile(dataOf(QStringLiteral("Hero")));
    const auto teamData = readSectionFile(dataOf(QStringLiteral("Team")));
    ASSERT_TRUE(heroData && teamData);
    EXPECT_EQ(storedText(*heroData, QStringLiteral("description")), fits);
    EXPECT_TRUE(storedText(*teamData, QStringLiteral("description")).isEmpty()) << "161 characters are left out";
}

// Export packs the chosen section as a .zex package; with two rows chosen
// (Ctrl-click) it packs both into the chosen folder, each named after its
// section. The AI Assembly menu works with any choice of rows.
TEST_F(EditorWindow, ExportPacksOneOrSeveralChosenSections)
{
    writeSection(user(), QStringLiteral("Hero"), record(QStringLiteral("Hero"), QStringLiteral("hero")));
    writeSection(user(), QStringLiteral("Team"), record(QStringLiteral("Team"), QStringLiteral("teams")));
    zundEditor editor(dir.filePath(QStringLiteral("core")), user(), &prompter);
    QStringList titles;
    QString answer;
    // The callback captures answer by reference and reads it at the moment of the click, so each
    // export below sets it first.
    editor.panels().save = [&](const QString &title, const QString &, const QString &) {
        titles << title;
        return answer;
    };
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QPushButton *exportButton = nullptr;
    QToolButton *ai = nullptr;
    for (QPushButton *b : editor.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Export"))
            exportButton = b;
    for (QToolButton *b : editor.findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("AI Assembly"))
            ai = b;
    ASSERT_TRUE(exportButton && ai);
    EXPECT_TRUE(ai->isEnabled()) << "the AI menu works on the whole library, no row needed";

    clickRow(editor, 0);
    // The path has no suffix; the export adds .zex to it.
    answer = dir.filePath(QStringLiteral("one"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Compile Custom Zund")});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("one.zex"))));

    QTableWidget *table = editor.zundTable();
    const QRect second = table->visualRect(table->model()->index(1, 0));
    // clickRow() holds no modifier and would drop the first row, so the Ctrl-click is spelled out
    // here to add the second.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(second.left() + 8, second.center().y()));
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 2);
    ASSERT_TRUE(exportButton->isEnabled());
    EXPECT_TRUE(ai->isEnabled());
    // With several rows the same callback's answer is used as a folder, which the test does not
    // create beforehand.
    answer = dir.filePath(QStringLiteral("many"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(titles.last(), QStringLiteral("Compile Custom Zunds"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("many/Hero.zex"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("many/Team.zex"))));
}
