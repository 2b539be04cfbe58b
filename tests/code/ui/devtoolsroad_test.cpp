// Window > Dev Tools in the real window: the console shows a real component
// script's debug messages with their time and clears; the developer sandbox
// takes the component page, runs typed script and syncs, echoing both to the
// console; the code editor opens on the canvas's style elements and the
// selected element's HTML, and writes them back.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/canvasviews.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wirecodeeditor.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "code/editor/ui/devtoolwindows.h"
#include "platform/supportpaths.h"
#include "support/libraryguard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Gives the menu action behind a command, or null when there is no main menu, the command has no
// action, or the action is disabled. The tests therefore need just one null check before they
// trigger it.
QAction *devToolItem(const char *command)
{
    MainMenu *menu = MainMenu::current();
    QAction *item = menu ? menu->actionForCommand(QString::fromLatin1(command)) : nullptr;
    // Validation comes before isEnabled is read below, so the answer fits the state at this call
    // and not an earlier one.
    if (menu)
        menu->validateMenuItems();
    return item && item->isEnabled() ? item : nullptr;
}

// Searches the whole application's top-level widgets, not one window's children. Hidden consoles
// are passed over, so null means that none is on screen.
consoleWindow *shownConsole()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *console = qobject_cast<consoleWindow *>(top); console && console->isVisible())
            return console;
    return nullptr;
}

} // namespace

TEST(DevToolsRoad, ConsoleAndSandboxShowAComponentsDebugMessages)
{
    const QString components = supportFolderPath() + "/fesks";
    QDir().mkpath(components);
    const LibraryGuard installed({components});
    const QString folder = components + "/fixture-component";
    QDir().mkpath(folder);
    // QFile::copy does not overwrite: if a fixture-component folder with these files were already
    // there, the test would stop here.
    ASSERT_TRUE(QFile::copy(canvasFixture("component/index.html"), folder + "/index.html"));
    ASSERT_TRUE(QFile::copy(resourceRootPath() + "/vendor/jquery.min.js", folder + "/jquery.min.js"));
    mainAppWindow window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));

    QAction *consoleItem = devToolItem("openDevConsole");
    ASSERT_NE(consoleItem, nullptr);
    consoleItem->trigger();
    consoleWindow *console = shownConsole();
    ASSERT_NE(console, nullptr);
    console->clearTextView();

    // A component is loaded in the API page; its script sends a debug text.
    CanvasViews &views = canvasViews(window.document());
    // This id comes back as the "[fesk-1]" prefix that the pattern below expects on the logged
    // lines.
    views.handlers->setComponentTargetID(QStringLiteral("fesk-1"));
    // The pending content is set before the page is loaded. The wait below ends once the page's
    // window.received holds a non-empty map.
    views.api->setPending(QStringLiteral("<p>x</p>"), QStringLiteral("1.0"));
    APIWorkWebView *view = canvasViewWidgets(window)->apiWorkWV;
    view->loadComponentPage("fixture-component");
    ASSERT_TRUE(waitUntil([&] { return !evaluateNow(*view, QStringLiteral("window.received")).toMap().isEmpty(); }));
    QPlainTextEdit *log = console->textViewOutput();
    // Drops whatever loading the component logged, so the line counts below cover just the
    // messages sent from here on.
    log->clear();
    // The closing 1 makes the script's result a plain number instead of whatever postMessage
    // returns.
    evaluateNow(*view, QStringLiteral("window.webkit.messageHandlers.debug.postMessage('first'); "
                                      "window.webkit.messageHandlers.debug.postMessage('say \"hi\"'); 1"));
    // A logged message ends with a newline, so two messages make a count of 2. Splitting then
    // leaves an empty piece after the last newline, which SkipEmptyParts drops, giving exactly two
    // lines.
    ASSERT_TRUE(waitUntil([&] { return log->toPlainText().count(QLatin1Char('\n')) == 2; })) << log->toPlainText().toStdString();
    const QStringList lines = log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d \\[fesk-1\\] "));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(stamp.match(lines.at(0)).hasMatch()) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).endsWith(QLatin1String("] first")));
    EXPECT_TRUE(lines.at(1).endsWith(QLatin1String("] say \"hi\"")));
    // The pattern above checks digits only; this pins their order as day, month, two-digit year.
    EXPECT_TRUE(lines.at(0).contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))));

    // The sandbox takes the page; typed script runs there and is echoed.
    QAction *sandboxItem = devToolItem("openDeveloperSandbox");
    ASSERT_NE(sandboxItem, nullptr);
    sandboxItem->trigger();
    developerSandbox *sandbox = window.findChild<developerSandbox *>();
    ASSERT_NE(sandbox, nullptr);
    // The sandbox takes over the same web view by reparenting it, so the view pointer stays good
    // for the scripts evaluated below.
    ASSERT_TRUE(waitUntil([&] { return sandbox->isVisible() && view->parentWidget() == sandbox->webviewContainer(); }));
    QLineEdit *field = sandbox->injectJSField();
    field->setFocus();
    // The script mixes both kinds of quotes, so an escaping mistake on the way to the page or to
    // the console would show in the two checks below.
    QTest::keyClicks(field, QStringLiteral("window.fromSandbox = \"it's\";"));
    QTest::keyClick(field, Qt::Key_Return);
    // Checked without waiting: the field must be empty as soon as the Return key has been handled.
    EXPECT_TRUE(field->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(*view, QStringLiteral("window.fromSandbox")).toString() == "it's"; }));
    ASSERT_TRUE(waitUntil([&] {
        return log->toPlainText().contains(QLatin1String("] Sandbox JS injection: window.fromSandbox = \"it's\";\n"));
    })) << log->toPlainText().toStdString();
    auto *sync = sandbox->findChild<QPushButton *>(QStringLiteral("syncBtn"));
    ASSERT_NE(sync, nullptr);
    QTest::mouseClick(sync, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return log->toPlainText().contains(QLatin1String("] Sandbox sync action triggered.\n")); }));

    // Clear empties the log; later messages start it again.
    QTest::mouseClick(console->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(log->toPlainText().isEmpty());
    evaluateNow(*view, QStringLiteral("window.webkit.messageHandlers.debug.postMessage('again'); 1"));
    ASSERT_TRUE(waitUntil([&] { return log->toPlainText().endsWith(QLatin1String("] again\n")); }));
    // One newline in all shows that the lines from before the clearing did not come back with the
    // new message.
    EXPECT_EQ(log->toPlainText().count(QLatin1Char('\n')), 1);
    // Since shownConsole looks through the whole application, a console left open could be found
    // by a later caller.
    console->close();
}

// Both halves use the same editor and text field: the second menu command replaces the style text
// with the element's HTML in the window that is already open.
TEST(DevToolsRoad, TheCodeEditorOpensTheCanvasStylesAndTheSelectedElement)
{
    mainAppWindow window;
    window.resize(1200, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Puts known text into the style element, so the editor's opening text can be compared
    // exactly.
    evaluateNow(canvas, QStringLiteral("setStyleZoneText('custom-classes-mob-small', '.tiny{color:red}'); 1"));

    QAction *css = devToolItem("editProjectCSS4");
    ASSERT_NE(css, nullptr);
    css->trigger();
    // The editor window may not exist yet, so the pointer is tested before isVisible is called.
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    codeEditor *editor = codeEditorController(window);
    CodeTextField &field = *editor->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && field.text() == ".tiny{color:red}"; })) << field.text().toStdString();
    editor->replaceContent(QStringLiteral(".tiny{color:blue}"));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("document.getElementById('custom-classes-mob-small').textContent"))
                   .toString() == ".tiny{color:blue}";
    }));

    // The selected element: its HTML, written back through the canvas's markup road.
    const QString first = evaluateNow(canvas, QStringLiteral("(function(){ var p = document.querySelector('#doc-root p');"
                                                             " p.id = p.id || 'picked'; p.innerHTML = 'Old <b>words</b>';"
                                                             " Zunds.selection.select(p); return p.id; })()"))
                              .toString();
    // The id is needed to find the paragraph again after its content has been rewritten.
    ASSERT_FALSE(first.isEmpty());
    QAction *element = devToolItem("editZundHTML");
    ASSERT_NE(element, nullptr);
    element->trigger();
    // The editor holds the paragraph's inner HTML, without the surrounding p tag.
    ASSERT_TRUE(waitUntil([&] { return field.text() == "Old <b>words</b>"; })) << field.text().toStdString();
    // The image source cannot load, so an onerror handler that survived the write would run and
    // set window.pwned.
    editor->replaceContent(QStringLiteral("New <img src=x onerror=\"window.pwned=1\">"));
    // Only the start of the content is compared, which leaves open how the canvas writes out the
    // img tag.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("document.getElementById('%1').innerHTML.indexOf('New') === 0").arg(first))
            .toBool();
    }));
    // Image errors arrive later than the markup. Without this pause the next check could pass
    // before a handler had its chance to run.
    settle(200);
    EXPECT_FALSE(evaluateNow(canvas, QStringLiteral("!!window.pwned")).toBool());
    // The paragraph was selected above and nothing in this test deselects it, so the stored HTML
    // is taken while an element is being edited.
    EXPECT_FALSE(evaluateNow(canvas, QStringLiteral("getStoredDocHTML().indexOf('zundsapp-currentActiveObject') >= 0")).toBool())
        << "the editing mark is never stored";
}
