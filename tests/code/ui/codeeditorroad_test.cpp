// The code editor in the real window: a code page's Edit Code opens its code,
// typing reloads the code page after the keys, and Window > Code
// Editor opens the project's header zone, whose typing reaches the project.
#include "codepagetestsupport.h"

#include "app/menu/menustate.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirecodeeditor.h"
#include "canvas/notificationbus.h"
#include "code/codepages/ui/codepagestartoverlay.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "code/editor/ui/elementhtmlpanel.h"
#include "codefieldtestsupport.h"
#include "support/popupmenus.h"

#include "model/text/jsliteral.h"
#include "pages/pagehooks.h"
#include "platform/preferences.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

bool typeIntoEditor(CodeTextField &field, const QString &text)
{
    QWidget *keys = field.webView()->focusProxy();
    if (!keys || !waitUntil([&] { return field.textHasFocus() && field.textInPage(); }))
        return false;
    const qsizetype before = field.text().size();
    QTest::keyClicks(keys, text);
    return waitUntil([&] { return field.text().size() == before + text.size(); });
}

// The text the page itself holds.
QString editorPageText(CodeTextField &field)
{
    bool done = false;
    QString text;
    field.webView()->page()->runJavaScript(QStringLiteral("zundsCodeEditor.text()"), [&](const QVariant &v) {
        text = v.toString();
        done = true;
    });
    waitUntil([&] { return done; });
    return text;
}

// A real click a few pixels into the first element `selector` matches on the
// code page's preview.
void clickOnCodePage(codePageWKWebView &view, const QString &selector, Qt::KeyboardModifiers modifiers = {})
{
    const QVariantMap r =
        evaluateNow(view, QStringLiteral("(function(){var r=document.querySelector(%1)"
                                         ".getBoundingClientRect();return {x:r.left+4,y:r.top+r.height/2};})()")
                              .arg(jsLiteral(selector)))
            .toMap();
    const double zoom = view.zoomFactor();
    QTest::mouseClick(view.focusProxy() ? view.focusProxy() : &view, Qt::LeftButton, modifiers,
                      QPoint(qRound(r.value("x").toDouble() * zoom), qRound(r.value("y").toDouble() * zoom)));
}

// Opens a code page of one paragraph in a box and clicks the paragraph, so
// the Element HTML panel shows with its markup.
bool clickParagraphOfBoxPage(mainAppWindow &window, QTemporaryDir &dir)
{
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<div id=\"box\">\n    <p>one</p>\n</div>\n"
                                        "</body>\n</html>\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    if (!view)
        return false;
    clickOnCodePage(*view, QStringLiteral("#box p"));
    return true;
}

} // namespace

TEST(CodeEditorRoad, EditCodeOpensTheCodePageAndTypingReloadsIt)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString code = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    codePageStartOverlay *overlay = codePageStartOverlayOf(window);
    ASSERT_TRUE(overlay && overlay->isVisible());
    auto *editCode = overlay->findChild<QAbstractButton *>(QStringLiteral("editCode"));
    ASSERT_TRUE(editCode);
    QTest::mouseClick(editCode, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    codeEditor *editor = codeEditorController(window);
    CodeTextField &field = *editor->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && editorPageText(field) == code; }));
    EXPECT_EQ(field.text(), code);
    EXPECT_EQ(editor->codeEditorInfoLabel()->text(), "Code will be used for full page.");
    ASSERT_TRUE(waitUntil([&] { return field.webView()->focusProxy(); }));
    field.webView()->focusProxy()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.textHasFocus(); }));

    // Ten keys, in the body.
    QTest::keyClick(field.webView()->focusProxy(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return field.caret() == code.size(); }));
    ASSERT_TRUE(typeIntoEditor(field, QStringLiteral("<p>hi</p>")));
    QTest::keyClick(field.webView()->focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == code + QStringLiteral("<p>hi</p>\n"); }))
        << activeCodePage(window)->pageCode().toStdString();
    // The page reloads after the keys, with all of them. How many reloads a
    // run of typed keys makes hangs on how fast the page hands the keys over
    // (a pause between two is a pause); the zone session's own test counts
    // them for changes that come at once.
    const quint64 typed = view->session().previewsLoaded();
    ASSERT_TRUE(waitUntil([&] { return view->session().previewsLoaded() > typed; }));
    // The carriage returns stay as they were.
    EXPECT_TRUE(activeCodePage(window)->pageCode().startsWith(code));
}

// A document window closed while its Project Settings sheet is up gives the
// menus back: the next window's Edit Code still opens the editor.
TEST(CodeEditorRoad, ClosingAWindowWithItsSettingsSheetUpLeavesEditCodeWorking)
{
    QTemporaryDir dir;
    // An empty page shows the start overlay and its Edit Code.
    const QString empty = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n</body>\n</html>\n");
    {
        auto *first = new mainAppWindow;
        first->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<mainAppWindow> guard(first);
        ASSERT_TRUE(openCodePage(*first, writeCodePageProject(dir, empty)));
        ASSERT_TRUE(openProjectSettingsSheet(*first));
        ASSERT_TRUE(sheetModeActive());
        first->close();
        ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    }
    EXPECT_FALSE(sheetModeActive());

    mainAppWindow window;
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, empty, QString(), QStringLiteral("second.zund"))));
    codePageStartOverlay *overlay = codePageStartOverlayOf(window);
    ASSERT_TRUE(overlay && overlay->isVisible());
    auto *editCode = overlay->findChild<QAbstractButton *>(QStringLiteral("editCode"));
    ASSERT_TRUE(editCode);
    QTest::mouseClick(editCode, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
}

TEST(CodeEditorRoad, WindowMenuOpensTheProjectHeader)
{
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(view);
    // Back to the design page.
    documentPageOperations(window.document()).setActiveProjPage(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return !pageHooks().isActivePageCodePage(); }));
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Code Editor")));
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    codeEditor *editor = codeEditorController(window);
    CodeTextField &field = *editor->codeEditorView();
    EXPECT_EQ(editor->codeAreaPopBtn()->currentText(), "Project - Header");
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && field.webView()->focusProxy(); }));
    field.webView()->focusProxy()->setFocus();
    ASSERT_TRUE(typeIntoEditor(field, QStringLiteral("<meta name=\"a\">")));
    ProjectState *state = window.projectTabs().projectState(window.document().activeOpenProjectID());
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitUntil([&] { return state->headerExtraCodeGlobal == QLatin1String("<meta name=\"a\">"); }))
        << state->headerExtraCodeGlobal.toStdString();
    EXPECT_FALSE(window.document().changesSaved());
    // The menu item closes the open editor.
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Code Editor")));
    EXPECT_TRUE(waitUntil([&] { return !codeEditorWindow(window)->isVisible(); }));
}

// A code font chosen in Settings reaches the open editor's page at once.
TEST(CodeEditorRoad, ACodeFontChosenInSettingsReachesTheOpenEditor)
{
    QTemporaryDir dir;
    mainAppWindow window;
    ASSERT_TRUE(openCodePage(window, writeCodePageProject(dir, QStringLiteral("<p>x</p>"))));
    Preferences().setText(QStringLiteral("codeTextSize"), QStringLiteral("14"));
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Code Editor")));
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    CodeTextField &field = *codeEditorController(window)->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady(); }));
    auto pageSize = [&] {
        bool done = false;
        QString size;
        field.webView()->page()->runJavaScript(
            QStringLiteral(
                "getComputedStyle(document.documentElement).getPropertyValue('--code-size').trim()"),
            [&](const QVariant &v) {
                size = v.toString();
                done = true;
            });
        waitUntil([&] { return done; });
        return size;
    };
    ASSERT_TRUE(waitUntil([&] { return pageSize() == QLatin1String("14px"); })) << pageSize().toStdString();
    Preferences().setText(QStringLiteral("codeTextSize"), QStringLiteral("20"));
    NotificationBus::instance().post(QStringLiteral("codeEditorFontChanged"));
    EXPECT_TRUE(waitUntil([&] { return pageSize() == QLatin1String("20px"); })) << pageSize().toStdString();
    Preferences().remove(QStringLiteral("codeTextSize"));
}

// The inspector's Element HTML section: the clicked element's HTML without
// its shared indent; typing is written back into the page's code after the pause.
TEST(CodeEditorRoad, ElementHTMLPanelEditsTheSelectedElement)
{
    QTemporaryDir dir;
    mainAppWindow window;
    ASSERT_TRUE(clickParagraphOfBoxPage(window, dir));
    elementHTMLViewController *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window.findChild<elementHTMLViewController *>(QStringLiteral("elementHTMLViewController"));
        return panel && panel->isVisible() && panel->codeEditorView()->isReady() &&
               editorPageText(*panel->codeEditorView()) == QLatin1String("one");
    }));
    CodeTextField &field = *panel->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.webView()->focusProxy(); }));
    field.webView()->focusProxy()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.textHasFocus(); }));
    QTest::keyClick(field.webView()->focusProxy(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return field.caret() == field.text().size(); }));
    ASSERT_TRUE(typeIntoEditor(field, QStringLiteral(" & two")));
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("\n    <p>one &amp; two</p>\n</div>"));
    })) << activeCodePage(window)->pageCode().toStdString();
}

// Elements clicked on a code page, one and then a second with Shift, are the
// open editor's selections: one range each, over the element's code.
TEST(CodeEditorRoad, ElementsSelectedOnTheCodePageBecomeTheEditorsSelections)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<p id=\"a\">one</p>\n<p id=\"b\">two</p>\n"
                                        "</body>\n</html>\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Code Editor")));
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    CodeTextField &field = *codeEditorController(window)->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && editorPageText(field) == code; }));

    auto click = [&](const char *id, Qt::KeyboardModifiers modifiers) {
        clickOnCodePage(*view, QLatin1Char('#') + QLatin1String(id), modifiers);
    };
    auto editorRanges = [&] { return editorSelectionRanges(field); };
    const qsizetype a = code.indexOf(QLatin1String("<p id=\"a\">")), b = code.indexOf(QLatin1String("<p id=\"b\">"));
    const qsizetype length = QStringLiteral("<p id=\"a\">one</p>").size();
    const QString first = QStringLiteral("[%1,%2]").arg(a).arg(a + length);
    const QString second = QStringLiteral("[%1,%2]").arg(b).arg(b + length);
    click("a", Qt::NoModifier);
    ASSERT_TRUE(waitUntil([&] { return editorRanges() == "[" + first + "]"; })) << editorRanges().toStdString();
    click("b", Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return editorRanges() == "[" + first + "," + second + "]"; }))
        << editorRanges().toStdString();
}

// The first time the editor opens (its page loads then), an element selected
// on the code page beforehand is its selection, over the element's code.
TEST(CodeEditorRoad, AnElementSelectedBeforeTheEditorFirstOpensIsItsSelection)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString code =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<p id=\"a\">one</p>\n</body>\n</html>\n");
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    clickOnCodePage(*view, QStringLiteral("#a"));
    ASSERT_TRUE(waitUntil([&] { return !view->session().currentSelectionIDArray().isEmpty(); }));
    ASSERT_TRUE(clickMenuBarItem(window.menuBar(), QStringLiteral("Window"), QStringLiteral("Code Editor")));
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    CodeTextField &field = *codeEditorController(window)->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && editorPageText(field) == code; }));
    const qsizetype a = code.indexOf(QLatin1String("<p id=\"a\">"));
    const QString range =
        QStringLiteral("[[%1,%2]]").arg(a).arg(a + QStringLiteral("<p id=\"a\">one</p>").size());
    EXPECT_TRUE(waitUntil([&] { return editorSelectionRanges(field) == range; }))
        << editorSelectionRanges(field).toStdString();
}

// The Element HTML panel shows with the element's markup (and its page starts
// loading) when an element is selected: keys typed into it at once reach the
// element.
TEST(CodeEditorRoad, KeysTypedIntoTheElementHTMLPanelAtOnceReachTheElement)
{
    QTemporaryDir dir;
    mainAppWindow window;
    ASSERT_TRUE(clickParagraphOfBoxPage(window, dir));
    elementHTMLViewController *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window.findChild<elementHTMLViewController *>(QStringLiteral("elementHTMLViewController"));
        return panel && panel->isVisible() && panel->codeEditorView()->text() == QLatin1String("one");
    }));
    CodeTextField &field = *panel->codeEditorView();
    field.setFocus();
    QWidget *keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && field.isAncestorOf(keys));
    const bool typedEarly = !field.isReady();
    QTest::keyClicks(keys, QStringLiteral("two "));
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(QLatin1String("<p>two one</p>"));
    })) << activeCodePage(window)->pageCode().toStdString()
        << " typed before ready: " << typedEarly;
    EXPECT_EQ(editorPageText(field), QLatin1String("two one"));
}
