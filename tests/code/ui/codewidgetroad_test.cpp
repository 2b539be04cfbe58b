// Code widgets in the real window: clicked on the canvas they fill the
// inspector's Code Widget tab; its Preview Content switch stores the code
// (placeholder on the canvas, record in the project) and makes it live again;
// Edit Code opens the code editor on it, whose typing reaches the record or
// the canvas; copies on the canvas get ids and records of their own.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirecodeeditor.h"
#include "code/editor/ui/codeeditorwindow.h"
#include "code/editor/ui/codetextfield.h"
#include "inspector/inspectorhooks.h"
#include "model/project/projectstate.h"
#include "support/testprojects.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const char kMarkup[] = "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\" id=\"zund-1\">"
                       "<div class=\"container\"><p id=\"text\">Hello</p>"
                       "<div class=\"zunds-code-widget\" data-widget-id=\"cw-a1\" id=\"cw\" style=\"min-height:60px\">"
                       "<codewidget><p class=\"lead\" onclick=\"go()\">Hi</p></codewidget></div>"
                       "</div></div></div>";

class CodeWidgetRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectState state;
        state.projectID = QStringLiteral("WIDGETS1");
        state.zundData = QString::fromUtf8(kMarkup);
        pageObjPtr page = pageObj::create();
        page->setPageId(QStringLiteral("1"));
        page->setName(QStringLiteral("Home"));
        state.pageData.append(page);
        state.currentActivePage = QStringLiteral("1");
        const QString path = writeTestProject(dir.filePath(QStringLiteral("Widgets.zund")), state);
        ASSERT_FALSE(path.isEmpty());
        window.resize(1400, 900);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(openAndWait(window, path));
    }

    QVariant js(const QString &script) { return evaluateNow(*window.WKwebCanvas(), script); }
    ProjectState *state() { return window.projectTabs().projectState(window.document().activeOpenProjectID()); }
    QVariantList records() { return state() ? state()->codeSnippetData.toVariant().toList() : QVariantList(); }
    QString recordData(const QString &id)
    {
        for (const QVariant &r : records())
            if (r.toMap().value("id").toString() == id)
                return r.toMap().value("data").toString();
        return QStringLiteral("<none>");
    }

    // Clicks the widget and waits for the inspector's Code Widget tab.
    QCheckBox *selectWidget(const QString &elementID)
    {
        if (!clickCanvasElement(*window.WKwebCanvas(), elementID))
            return nullptr;
        if (!waitUntil([&] {
                const QVariantMap selection = inspectorHooks().currentSelection();
                return selection.value(QStringLiteral("type")).toString() == QLatin1String("Code Widget") &&
                       selection.value(QStringLiteral("id")).toString() == elementID;
            }))
            return nullptr;
        auto *check = window.findChild<QCheckBox *>(QStringLiteral("codeWidgetPreviewCheck"));
        return check && waitUntil([&] { return check->isVisible(); }) ? check : nullptr;
    }

    QTemporaryDir dir;
    mainAppWindow window;
};

} // namespace

TEST_F(CodeWidgetRoad, PreviewSwitchStoresTheCodeAndMakesItLiveAgain)
{
    QCheckBox *preview = selectWidget(QStringLiteral("cw"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(waitUntil([&] { return preview->isChecked(); })) << "a widget is live from the start";

    QTest::mouseClick(preview, Qt::LeftButton);
    // The record keeps the code as written (the handler the canvas kept inert).
    ASSERT_TRUE(waitUntil([&] { return records().size() == 1; }));
    EXPECT_EQ(recordData("cw-a1"), "<p class=\"lead\" onclick=\"go()\">Hi</p>");
    ASSERT_TRUE(waitUntil([&] {
        return js("document.querySelector('#cw codewidget').innerHTML").toString() ==
               "<zundsappsnippet snippet-id=\"cw-a1\"></zundsappsnippet>";
    })) << "the placeholder exactly as the export finds it: " << js("document.getElementById('cw').outerHTML").toString().toStdString();
    EXPECT_TRUE(js("document.getElementById('cw').classList.contains('zunds-hide-custom-html')").toBool());
    EXPECT_TRUE(waitUntil([&] { return !preview->isChecked(); }));
    EXPECT_FALSE(window.document().changesSaved());

    // Stored, the widget saves as its placeholder, as the export finds it.
    EXPECT_TRUE(js("getStoredDocHTML()").toString().contains(
        "<codewidget><zundsappsnippet snippet-id=\"cw-a1\"></zundsappsnippet></codewidget>"));

    QTest::mouseClick(preview, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return records().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return js("document.querySelectorAll('#cw codewidget p.lead').length").toInt() == 1; }));
    EXPECT_FALSE(js("document.getElementById('cw').classList.contains('zunds-hide-custom-html')").toBool());
    EXPECT_TRUE(waitUntil([&] { return preview->isChecked(); }));
}

TEST_F(CodeWidgetRoad, EditCodeOpensTheWidgetAndTypingReachesIt)
{
    QCheckBox *preview = selectWidget(QStringLiteral("cw"));
    ASSERT_NE(preview, nullptr);
    auto *edit = window.findChild<QAbstractButton *>(QStringLiteral("editCodeBtn"));
    ASSERT_NE(edit, nullptr);

    // Live: typing rewrites the widget on the canvas (inert: nothing runs).
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return codeEditorWindow(window) && codeEditorWindow(window)->isVisible(); }));
    codeEditor *editor = codeEditorController(window);
    CodeTextField &field = *editor->codeEditorView();
    ASSERT_TRUE(waitUntil([&] { return field.isReady() && field.text() == "<p class=\"lead\" onclick=\"go()\">Hi</p>"; }))
        << field.text().toStdString();
    EXPECT_EQ(editor->codeAreaPopBtn()->currentText(), "Code Widget");
    editor->replaceContent(QStringLiteral("<b id=\"bold\" onmouseover=\"window.pwned=1\">B</b>"));
    ASSERT_TRUE(waitUntil([&] { return js("document.querySelectorAll('#cw codewidget #bold').length").toInt() == 1; }));
    EXPECT_FALSE(js("document.querySelector('#cw #bold').hasAttribute('onmouseover')").toBool());

    // Stored: typing changes the record, the canvas keeps its placeholder.
    QTest::mouseClick(preview, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return records().size() == 1; }));
    EXPECT_EQ(recordData("cw-a1"), "<b id=\"bold\" onmouseover=\"window.pwned=1\">B</b>");
    editor->replaceContent(QStringLiteral("<i>stored</i>"));
    ASSERT_TRUE(waitUntil([&] { return recordData("cw-a1") == "<i>stored</i>"; })) << recordData("cw-a1").toStdString();
    EXPECT_EQ(js("document.querySelector('#cw codewidget').innerHTML").toString(),
              "<zundsappsnippet snippet-id=\"cw-a1\"></zundsappsnippet>");

    // Leaving the widget takes the open editor back to the project header;
    // clicking the widget again brings its (stored) code.
    ASSERT_TRUE(clickCanvasElement(*window.WKwebCanvas(), QStringLiteral("text")));
    ASSERT_TRUE(waitUntil([&] { return editor->codeAreaPopBtn()->currentText() == "Project - Header"; }));
    ASSERT_NE(selectWidget(QStringLiteral("cw")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return field.text() == "<i>stored</i>"; })) << field.text().toStdString();
    EXPECT_EQ(editor->codeAreaPopBtn()->currentText(), "Code Widget");
}

TEST_F(CodeWidgetRoad, NewAndCopiedWidgetsGetIdsOfTheirOwn)
{
    // A code widget from the component list comes with its id and code child.
    js("Zunds.selection.select(document.getElementById('text')); addFeskToPage('core','9,4','',1,0,TIO); true");
    const QString id = js("(TIO.attr('data-widget-id') || '') + '|' + TIO.children('codewidget').length").toString();
    EXPECT_TRUE(QRegularExpression("^cw-[A-Za-z0-9_-]{1,64}\\|1$").match(id).hasMatch()) << id.toStdString();

    // A stored widget duplicated: the copy's id is new and its record a copy.
    QCheckBox *preview = selectWidget(QStringLiteral("cw"));
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return records().size() == 1; }));
    js("duplicateAction(); true");
    ASSERT_TRUE(waitUntil([&] { return records().size() == 2; }))
        << js("document.querySelector('#doc-root .zund').innerHTML").toString().toStdString();
    const QStringList ids = js("Array.from(document.querySelectorAll('#doc-root [data-widget-id]'))"
                               ".map(function (e) { return e.getAttribute('data-widget-id') + '=' +"
                               " ((e.querySelector('zundsappsnippet') || {}).getAttribute ?"
                               " e.querySelector('zundsappsnippet').getAttribute('snippet-id') : ''); }).join(' ')")
                                .toString()
                                .split(' ');
    ASSERT_EQ(ids.size(), 3) << ids.join(' ').toStdString();
    const QString copy = ids.at(2).section('=', 0, 0);
    EXPECT_EQ(ids.at(1), "cw-a1=cw-a1");
    EXPECT_NE(copy, "cw-a1");
    EXPECT_EQ(ids.at(2).section('=', 1), copy) << "the copy's placeholder names its own id";
    EXPECT_EQ(recordData(copy), recordData("cw-a1"));
}
