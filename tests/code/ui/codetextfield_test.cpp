// The code text field in the real engine: keys go into the web view's focus
// proxy as a user types them; the native copy of the text stays exact; the
// code editor window hands every change to the zone it shows.
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "codefieldtestsupport.h"
#include "code/zones/codezonesession.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>

using namespace zunds;
using zunds::test::editorSelectionRanges;
using zunds::test::waitUntil;

namespace {

QString pageText(CodeTextField &field)
{
    bool done = false;
    QString text;
    field.webView()->page()->runJavaScript(QStringLiteral("zundsCodeEditor.text()"), [&](const QVariant &v) {
        text = v.toString();
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    return text;
}

QWidget *keys(CodeTextField &field)
{
    QWidget *proxy = field.webView()->focusProxy();
    return proxy ? proxy : field.webView();
}

bool ready(CodeTextField &field)
{
    return waitUntil([&] { return field.isReady() && field.webView()->focusProxy(); });
}

// Loads a text and waits until the page holds it.
bool load(CodeTextField &field, const QString &text)
{
    bool loaded = false;
    auto c = QObject::connect(&field, &CodeTextField::textLoaded, [&] { loaded = true; });
    field.setText(text);
    const bool ok = waitUntil([&] { return loaded; });
    QObject::disconnect(c);
    return ok;
}

// Types `text` key by key and waits until the copy has grown by it.
bool typeKeys(CodeTextField &field, const QString &text)
{
    // Keys go to the text the page holds: wait for a load on its way.
    if (!waitUntil([&] { return field.textInPage(); }))
        return false;
    const qsizetype before = field.text().size();
    QTest::keyClicks(keys(field), text);
    return waitUntil([&] { return field.text().size() == before + text.size(); });
}

void caretToEnd(CodeTextField &field)
{
    waitUntil([&] { return field.textInPage(); });
    QTest::keyClick(keys(field), Qt::Key_End, Qt::ControlModifier);
}

} // namespace

class CodeTextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field.resize(500, 300);
        field.show();
        ASSERT_TRUE(ready(field));
        field.setFocus();
        keys(field)->setFocus();
    }
    CodeTextField field;
};

TEST_F(CodeTextFieldTest, TextStaysExactThroughLoadAndTyping)
{
    const QString exact = QStringLiteral("a\r\nb\tc\u00a0d\u2028e\U0001F600\r");
    ASSERT_TRUE(load(field, exact));
    EXPECT_EQ(pageText(field), exact);
    EXPECT_EQ(field.text(), exact);
    int edits = 0;
    QObject::connect(&field, &CodeTextField::textEdited, [&] { ++edits; });
    caretToEnd(field);
    int lastHead = -1;
    QObject::connect(&field, &CodeTextField::selectionMoved, [&](int, int head) { lastHead = head; });
    ASSERT_TRUE(typeKeys(field, QStringLiteral("xy")));
    EXPECT_EQ(field.text(), exact + QStringLiteral("xy"));
    EXPECT_EQ(pageText(field), field.text());
    EXPECT_GE(edits, 2);
    // Typing moves the caret, and the field says so.
    EXPECT_TRUE(waitUntil([&] { return lastHead == int(field.text().size()); })) << lastHead;
    EXPECT_EQ(field.caret(), int(field.text().size()));
    // Return is a bare line feed: no indent copied from the line above.
    ASSERT_TRUE(load(field, QStringLiteral("\tab")));
    caretToEnd(field);
    QTest::keyClick(keys(field), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("\tab\n"); })) << field.text().toStdString();
    // Brackets and quotes are not closed for the user.
    ASSERT_TRUE(typeKeys(field, QStringLiteral("(\"")));
    EXPECT_EQ(field.text(), QStringLiteral("\tab\n(\""));
}

// Every range that lies in the text is selected (ranges past the end or
// reversed are skipped); typing then replaces each of them, and the native
// copy follows.
TEST_F(CodeTextFieldTest, SelectionRangesSelectEveryValidRange)
{
    auto pageRanges = [&] { return editorSelectionRanges(field); };
    ASSERT_TRUE(load(field, QStringLiteral("<p>a</p>\n<p>b</p>\n")));
    field.setSelectionRanges({{9, 17}, {40, 50}, {0, 8}, {5, 3}});
    ASSERT_TRUE(waitUntil([&] { return pageRanges() == QLatin1String("[[0,8],[9,17]]"); })) << pageRanges().toStdString();
    // The first valid range is the main one, the one the field reports.
    EXPECT_TRUE(waitUntil([&] { return field.anchor() == 9 && field.caret() == 17; }))
        << field.anchor() << "," << field.caret();
    // Nothing valid leaves the selection alone.
    field.setSelectionRanges({{40, 50}});
    EXPECT_EQ(pageRanges(), QLatin1String("[[0,8],[9,17]]"));
    QTest::keyClicks(keys(field), QStringLiteral("x"));
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("x\nx\n"); })) << field.text().toStdString();
    EXPECT_EQ(pageText(field), field.text());
}

TEST_F(CodeTextFieldTest, TabIndentsAndShiftBackspaceOutdentsSelectedLines)
{
    ASSERT_TRUE(load(field, QStringLiteral("a\nb\nc")));
    QTest::keyClick(keys(field), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return field.caret() - field.anchor() == 5; }));
    QTest::keyClick(keys(field), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("\ta\n\tb\n\tc"); })) << field.text().toStdString();
    // The selection covers the text without the first tab.
    EXPECT_EQ(qMin(field.anchor(), field.caret()), 1);
    EXPECT_EQ(qMax(field.anchor(), field.caret()), 8);
    // Shift+Tab indents too.
    QTest::keyClick(keys(field), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("\t\ta\n\t\tb\n\t\tc"); }))
        << field.text().toStdString();
    QTest::keyClick(keys(field), Qt::Key_Backspace, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("\ta\n\tb\n\tc"); })) << field.text().toStdString();
    // A caret inside one line: a plain tab.
    ASSERT_TRUE(load(field, QStringLiteral("ab")));
    caretToEnd(field);
    QTest::keyClick(keys(field), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("ab\t"); }));
}

TEST_F(CodeTextFieldTest, CompletionListsTagsAndTakesOnlyReturn)
{
    field.setEnableAutoComplete(true);
    field.setAssetPaths({QStringLiteral("/project/assets/logo.png")});
    ASSERT_TRUE(load(field, QStringLiteral(" ")));
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("<d")));
    ASSERT_TRUE(waitUntil([&] { return field.completionOpen(); }));
    EXPECT_EQ(field.completionItems(), (QStringList{"audio", "div", "tbody", "td", "thead", "video"}));
    // Arrows move through the list and insert nothing.
    QTest::keyClick(keys(field), Qt::Key_Down);
    test::settle(200);
    EXPECT_EQ(field.text(), QStringLiteral(" <d"));
    QTest::keyClick(keys(field), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !field.completionOpen(); }));

    // img, then the project's pictures.
    ASSERT_TRUE(load(field, QStringLiteral(" ")));
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("<im")));
    ASSERT_TRUE(waitUntil([&] { return field.completionOpen() && field.completionItems() == QStringList{"img"}; }));
    QTest::keyClick(keys(field), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String(" <img src=\"./img/\">"); }))
        << field.text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return field.completionItems() == QStringList{"img/logo.png"}; }));
    QTest::keyClick(keys(field), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String(" <img src=\"./img/logo.png\">"); }))
        << field.text().toStdString();
}

TEST_F(CodeTextFieldTest, PropertyCompletionPutsTheCaretInside)
{
    field.setEnableAutoComplete(true);
    field.setCssMode(true);
    field.setSyntaxType(CodeTextField::CSS);
    ASSERT_TRUE(load(field, QStringLiteral("a{\n\t")));
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("background-co")));
    ASSERT_TRUE(waitUntil([&] { return field.completionItems() == QStringList{"background-color"}; }))
        << field.completionItems().join(' ').toStdString();
    QTest::keyClick(keys(field), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field.text() == QLatin1String("a{\n\tbackground-color:;"); }))
        << field.text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return field.caret() == field.text().size() - 1; }));
    ASSERT_TRUE(typeKeys(field, QStringLiteral("red")));
    EXPECT_EQ(field.text(), QStringLiteral("a{\n\tbackground-color:red;"));
}

namespace {

struct EditorFixture
{
    QMap<QString, QString> project;
    QMap<QString, QString> page;
    QStringList reloads;
    QStringList reloadedCode; // the page's code as each reload found it
    CodeZoneSession session{[this] {
        CodeZoneSession::Host host;
        host.activePageID = [] { return QStringLiteral("1"); };
        host.projectZone = [this](const QString &key) { return project.value(key); };
        host.setProjectZone = [this](const QString &key, const QString &text) { project[key] = text; };
        host.pageField = [this](const QString &, const QString &key) { return page.value(key); };
        host.setPageField = [this](const QString &, const QString &key, const QString &text) { page[key] = text; };
        host.reloadCodePage = [this](const QString &id) {
            reloads << id;
            reloadedCode << page.value(QStringLiteral("pageCode"));
        };
        return host;
    }()};
};

} // namespace

TEST(CodeEditorWindow, ZonesAreStoredByTheirKey)
{
    EditorFixture f;
    f.project["headerExtraCodeGlobal"] = "<meta a>";
    f.page["footerExtraCode"] = "<p>";
    codeEditor editor(f.session, {});
    editor.show();
    CodeTextField &field = *editor.codeEditorView();
    ASSERT_TRUE(ready(field));
    keys(field)->setFocus();

    bool loaded = false;
    QObject::connect(&field, &CodeTextField::textLoaded, [&] { loaded = true; });
    editor.processSettingCodeFeed(0);
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_EQ(field.text(), "<meta a>");
    EXPECT_EQ(editor.codeEditorInfoLabel()->text(), "Code will appear before the closing </head> tag on every page.");
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("x")));
    ASSERT_TRUE(waitUntil([&] { return f.project.value("headerExtraCodeGlobal") == QLatin1String("<meta a>x"); }));
    ASSERT_TRUE(waitUntil([&] { return editor.column() == QLatin1String("10"); })) << editor.column().toStdString();
    EXPECT_EQ(editor.row(), "1");

    loaded = false;
    editor.processSettingCodeFeed(5);
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_EQ(editor.codeAreaPopBtn()->currentText(), "Page - Footer");
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("y")));
    ASSERT_TRUE(waitUntil([&] { return f.page.value("footerExtraCode") == QLatin1String("<p>y"); }));
    EXPECT_EQ(f.project.value("headerExtraCodeGlobal"), "<meta a>x");

    // Additional CSS: an opening brace is closed, the caret stays inside.
    loaded = false;
    editor.processSettingCodeFeed(8);
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_TRUE(editor.tidyBtn()->isVisibleTo(&editor));
    ASSERT_TRUE(waitUntil([&] { return field.textInPage(); }));
    QTest::keyClicks(keys(field), QStringLiteral(".a{"));
    ASSERT_TRUE(waitUntil([&] { return f.project.value("docAdditionalCSSCode") == QLatin1String(".a{}"); }))
        << f.project.value("docAdditionalCSSCode").toStdString();
    ASSERT_TRUE(typeKeys(field, QStringLiteral("b")));
    ASSERT_TRUE(waitUntil([&] { return f.project.value("docAdditionalCSSCode") == QLatin1String(".a{b}"); }));

    // A code page's code: the page reloads after the keys, with all of them.
    // How many reloads a run of typed keys makes hangs on how fast the page
    // hands the keys over (a pause between two is a pause); the zone
    // session's own test counts them for changes that come with none.
    f.page["pageCode"] = "";
    editor.toggleCodePageMode(true);
    EXPECT_EQ(f.session.activeCodeZone(), "docAdditionalCSSCode") << "the additional CSS stays reachable";
    loaded = false;
    editor.processSettingCodeFeed(12);
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    ASSERT_TRUE(typeKeys(field, QStringLiteral("<p>abcdef")));
    ASSERT_TRUE(waitUntil([&] { return f.page.value("pageCode") == QLatin1String("<p>abcdef"); }));
    ASSERT_TRUE(waitUntil([&] { return f.reloadedCode.contains(QLatin1String("<p>abcdef")); }))
        << f.reloadedCode.join('|').toStdString();
    EXPECT_EQ(f.reloads, QStringList(f.reloads.size(), QStringLiteral("1")));
}

// The brace typed first in the additional CSS is closed, whatever was typed
// in the zone shown before it (a longer text there made it look no growth).
TEST(CodeEditorWindow, TheFirstBraceTypedInTheAdditionalCSSIsClosed)
{
    EditorFixture f;
    f.project["headerExtraCodeGlobal"] = "<meta name=\"a\">";
    f.project["docAdditionalCSSCode"] = ".a";
    codeEditor editor(f.session, {});
    editor.show();
    CodeTextField &field = *editor.codeEditorView();
    ASSERT_TRUE(ready(field));
    keys(field)->setFocus();
    editor.processSettingCodeFeed(0);
    caretToEnd(field);
    ASSERT_TRUE(typeKeys(field, QStringLiteral("x")));
    ASSERT_TRUE(waitUntil([&] { return f.project.value("headerExtraCodeGlobal").endsWith('x'); }));

    editor.processSettingCodeFeed(8);
    caretToEnd(field);
    // The closing brace may follow before the typed one is seen alone: the
    // text is awaited with both.
    QTest::keyClicks(keys(field), QStringLiteral("{"));
    ASSERT_TRUE(waitUntil([&] { return f.project.value("docAdditionalCSSCode") == QLatin1String(".a{}"); }))
        << f.project.value("docAdditionalCSSCode").toStdString();
    ASSERT_TRUE(waitUntil([&] { return field.caret() == 3; }));
}

// Ctrl+Tab and Ctrl+Shift+Tab in the text move through the zones (Tab alone
// still indents); from the header back is the additional CSS.
TEST(CodeEditorWindow, ControlTabMovesThroughTheZones)
{
    EditorFixture f;
    f.project["headerExtraCodeGlobal"] = "<meta a>";
    f.project["footerExtraCodeGlobal"] = "<script>f</script>";
    f.project["docAdditionalCSSCode"] = ".c{}";
    codeEditor editor(f.session, {});
    editor.show();
    CodeTextField &field = *editor.codeEditorView();
    ASSERT_TRUE(ready(field));
    editor.processSettingCodeFeed(0);
    keys(field)->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.textInPage() && field.text() == "<meta a>"; }));

    QTest::keyClick(keys(field), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return field.text() == "<script>f</script>"; })) << field.text().toStdString();
    EXPECT_EQ(editor.codeAreaPopBtn()->currentText(), "Project - Footer");
    EXPECT_EQ(f.session.activeCodeZone(), "footerExtraCodeGlobal");
    QTest::keyClick(keys(field), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return field.text() == "<meta a>"; }));
    QTest::keyClick(keys(field), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return field.text() == ".c{}"; }));
    EXPECT_EQ(editor.codeAreaPopBtn()->currentText(), "Additional CSS (style.css)");
    // Nothing was typed into any zone on the way.
    EXPECT_EQ(f.project.value("headerExtraCodeGlobal"), "<meta a>");
    EXPECT_EQ(f.project.value("docAdditionalCSSCode"), ".c{}");
}

// Tidy lays out one declaration a line and leaves a data address, with its
// own semicolons and colons, as it was: the picture still loads.
TEST(CodeEditorWindow, TidyKeepsQuotedTextAndDataAddresses)
{
    EditorFixture f;
    f.project["docAdditionalCSSCode"] =
        ".a{background:url(data:image/png;base64,AAAA);color: red;}"
        ".b{content:\"x; y:  z\";margin:0;}";
    codeEditor editor(f.session, {});
    editor.show();
    CodeTextField &field = *editor.codeEditorView();
    ASSERT_TRUE(ready(field));
    editor.processSettingCodeFeed(8);
    ASSERT_TRUE(waitUntil([&] { return field.textInPage() && field.text().startsWith(".a{"); }));
    ASSERT_TRUE(editor.tidyBtn()->isVisibleTo(&editor));
    QTest::mouseClick(editor.tidyBtn(), Qt::LeftButton);
    const QString tidy = ".a{\n\tbackground:url(data:image/png;base64,AAAA);\n\tcolor:red;\n}\n"
                         ".b{\n\tcontent:\"x; y:  z\";\n\tmargin:0;\n}\n";
    EXPECT_EQ(f.project.value("docAdditionalCSSCode"), tidy);
    ASSERT_TRUE(waitUntil([&] { return pageText(field) == tidy; })) << pageText(field).toStdString();
}

// A fixed wrap width lays the text out at that width; -1 wraps at the view's
// width even with wrapping off.
TEST_F(CodeTextFieldTest, FixedWrapWidth)
{
    auto page = [&](const QString &script) {
        bool done = false;
        QVariant value;
        field.webView()->page()->runJavaScript(script, [&](const QVariant &v) {
            value = v;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return value;
    };
    ASSERT_TRUE(load(field, QString(200, QLatin1Char('x'))));
    field.setWrapWidth(450);
    EXPECT_TRUE(waitUntil([&] {
        return page(QStringLiteral("getComputedStyle(document.querySelector('.cm-content')).width")).toString() == "450px";
    }));
    EXPECT_TRUE(page(QStringLiteral("!!document.querySelector('.cm-lineWrapping')")).toBool());
    field.setNoWrap(true);
    field.setWrapWidth(-1);
    EXPECT_TRUE(waitUntil([&] {
        return page(QStringLiteral("document.body.classList.contains('fixed-wrap')")).toBool() == false &&
               page(QStringLiteral("!!document.querySelector('.cm-lineWrapping')")).toBool();
    }));
    field.setWrapWidth(0);
    EXPECT_TRUE(waitUntil([&] { return !page(QStringLiteral("!!document.querySelector('.cm-lineWrapping')")).toBool(); }));
}

// A field loads its page when it first shows. What it is asked meanwhile
// waits and goes in once the page is ready, in the order it was asked: an
// edit or a selection made after a text still acts on that text.
TEST(CodeTextFieldFirstShow, WhatIsAskedBeforeThePageLoadsGoesInInOrder)
{
    struct Case
    {
        const char *name;
        std::function<void(CodeTextField &)> ask;
        QString text;
        QString selection;
    };
    const Case cases[] = {
        {"text, then replaced",
         [](CodeTextField &f) {
             f.setText(QStringLiteral("<p>a</p>"));
             f.replaceContent(QStringLiteral("<p>b</p>"));
         },
         QStringLiteral("<p>b</p>"),
         {}},
        {"replaced, then a text",
         [](CodeTextField &f) {
             f.replaceContent(QStringLiteral("<p>b</p>"));
             f.setText(QStringLiteral("<p>a</p>"));
         },
         QStringLiteral("<p>a</p>"),
         {}},
        {"text, then a selection in it",
         [](CodeTextField &f) {
             f.setText(QStringLiteral("<p>a</p>\n<p>b</p>"));
             f.setSelectionRanges({{9, 17}});
         },
         QStringLiteral("<p>a</p>\n<p>b</p>"), QStringLiteral("[[9,17]]")},
        {"text, then added to at a selection",
         [](CodeTextField &f) {
             f.setText(QStringLiteral("ab"));
             f.setSelectionRanges({{1, 1}});
             f.appendContent(QStringLiteral("x"));
         },
         QStringLiteral("axb"),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodeTextField field;
        field.resize(500, 300);
        c.ask(field);
        // Not shown: no page yet.
        EXPECT_FALSE(field.isReady());
        EXPECT_TRUE(field.webView()->url().isEmpty());
        field.show();
        ASSERT_TRUE(ready(field));
        EXPECT_TRUE(waitUntil([&] { return field.textInPage() && field.text() == c.text; }))
            << field.text().toStdString();
        EXPECT_TRUE(waitUntil([&] { return pageText(field) == c.text; })) << pageText(field).toStdString();
        if (!c.selection.isEmpty())
            EXPECT_TRUE(waitUntil([&] { return editorSelectionRanges(field) == c.selection; }))
                << editorSelectionRanges(field).toStdString();
    }
}

// Typed into a field the moment it first shows, before its page is ready:
// the keys are not lost.
TEST(CodeTextFieldFirstShow, KeysTypedAtOnceAreKept)
{
    CodeTextField field;
    field.resize(500, 300);
    field.setText(QStringLiteral("<p>"));
    field.show();
    field.activateWindow();
    field.setFocus();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : field.webView();
    ASSERT_FALSE(field.isReady());
    QTest::keyClicks(target, QStringLiteral("ab"));
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClicks(target, QStringLiteral("c"));
    ASSERT_TRUE(ready(field));
    // They go in where the caret stands, at the start of the new text.
    EXPECT_TRUE(waitUntil([&] { return field.text() == QLatin1String("ab\nc<p>"); }))
        << field.text().toStdString();
    EXPECT_EQ(pageText(field), field.text());
    // Later keys go on after them.
    QTest::keyClicks(keys(field), QStringLiteral("d"));
    EXPECT_TRUE(waitUntil([&] { return field.text() == QLatin1String("ab\ncd<p>"); }))
        << field.text().toStdString();
}
