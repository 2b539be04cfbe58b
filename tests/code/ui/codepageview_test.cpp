// The code-page view in the real window and engine: the page renders with
// the project's CSS, a click selects (dictionary, layer tree, selection
// file), edits reach the page's code, undo and redo put it back.
#include "codepagetestsupport.h"

#include "app/document/canvasactions.h"
#include "app/tabs/projecttabs.h"
#include "app/document/wirelayers.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/undo/canvasundo.h"
#include "code/codepages/codefolder.h"
#include "code/codepages/selectionfile.h"
#include "inspector/ui/sidebar.h"
#include "platform/supportpaths.h"
#include "support/testfiles.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

#include "model/text/jsliteral.h"

using namespace zunds;
using namespace zunds::test;

namespace {

const char *kBootstrapPage =
    "<!DOCTYPE html>\n<html lang='en'>\n<head>\n\t<meta charset=\"utf-8\">\n\t<title>{zunds-meta-title}</title>\n"
    "\t{zunds-base-css}\n</head>\n<body>\n<div class=container>\n\t<h1 id=title class='display-4'>Hello &amp; welcome</h1>\n"
    "\t<p class=\"lead\">Some <b>bold</b> words</p>\n\t<a href=\"https://example.org\" target=\"_blank\">Out</a>\n</div>\n"
    "<script>document.title = 'ran';</script>\n</body>\n</html>\n";

QString codeFolderOf(mainAppWindow &window)
{
    return projectCodeFolder(supportFolderPath(), window.projectTabs().live().session.sessionProjectName,
                             window.document().activeOpenProjectID());
}

QVariant eval(codePageWKWebView &view, const QString &script)
{
    return evaluateNow(view, script);
}

// A left click on the element the selector names, in the view's widget.
void clickElement(codePageWKWebView &view, const QString &selector)
{
    const QVariantMap r = eval(view, QStringLiteral("(function(){var r=document.querySelector(%1).getBoundingClientRect();"
                                                    "return {x:r.left+r.width/2,y:r.top+r.height/2};})()")
                                         .arg(jsLiteral(selector)))
                              .toMap();
    const double zoom = view.zoomFactor();
    const QPoint at(qRound(r.value("x").toDouble() * zoom), qRound(r.value("y").toDouble() * zoom));
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

TEST(CodePageView, ABootstrapPageRendersSelectsAndEditsItsCode)
{
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, QString::fromUtf8(kBootstrapPage)));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(window.WKwebCanvas()->isVisible());

    // Bootstrap's styles apply; the page's own script did not run.
    EXPECT_EQ(eval(*view, "getComputedStyle(document.querySelector('.container')).maxWidth").toString().endsWith("px"), true);
    EXPECT_NE(eval(*view, "document.title").toString(), QStringLiteral("ran"));
    EXPECT_EQ(eval(*view, "document.querySelectorAll('[data-zunds-id]').length").toInt(), 5);

    // A click: the inspector's dictionary, the layer tree, the selection file.
    std::optional<QVariantMap> selected;
    QObject::connect(&view->session(), &CodePageSession::selectionApplied,
                     [&](const QVariantMap &d) { selected = d; });
    clickElement(*view, QStringLiteral("h1"));
    ASSERT_TRUE(waitUntil([&] { return selected && selected->value("tag") == "h1"; }));
    EXPECT_EQ(selected->value("type").toString(), QStringLiteral("codeElement"));
    EXPECT_EQ(selected->value("title").toString(), QStringLiteral("Header 1"));
    EXPECT_EQ(selected->value("id").toString(), QStringLiteral("title"));
    EXPECT_EQ(selected->value("elementHTML").toString(), QStringLiteral("Hello &amp; welcome"));
    const QVariantMap *stored = window.document().selection(window.document().activeOpenProjectID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("tag").toString(), QStringLiteral("h1"));
    LayerTreeController &tree = documentLayerTree(window.document());
    ASSERT_EQ(tree.selection().size(), 1);
    EXPECT_EQ(layerAtPath(tree.layers(), tree.selection().first())->layerTitle(), QStringLiteral("h1#title"));
    const QJsonObject file =
        QJsonDocument::fromJson(readTestFile(currentSelectionFilePath(codeFolderOf(window)))).object();
    EXPECT_EQ(file.value("selectionType").toString(), QStringLiteral("single"));
    const QJsonObject entry = file.value("selections").toArray().first().toObject();
    const QString code = activeCodePage(window)->pageCode();
    EXPECT_EQ(code.mid(entry.value("start").toInt(), entry.value("length").toInt()),
              QStringLiteral("<h1 id=title class='display-4'>Hello &amp; welcome</h1>"));
    EXPECT_EQ(file.value("framework").toObject().value("version").toInt(), 5);

    // The inspector's ID field: typed, entered; one attribute of the code changes.
    sidebar *bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(waitUntil([&] { return bar->idField()->text() == QStringLiteral("title"); }));
    bar->idField()->setFocus();
    bar->idField()->selectAll();
    QTest::keyClicks(bar->idField(), QStringLiteral("headline"));
    QTest::keyClick(bar->idField(), Qt::Key_Return);
    const QString original = QString::fromUtf8(kBootstrapPage);
    QString expected = original;
    expected.replace(QStringLiteral("<h1 id=title"), QStringLiteral("<h1 id=headline"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }))
        << activeCodePage(window)->pageCode().toStdString();
    EXPECT_EQ(eval(*view, "document.querySelector('h1').id").toString(), QStringLiteral("headline"));

    // Delete, from the window's key on the page.
    clickElement(*view, QStringLiteral("p.lead"));
    ASSERT_TRUE(waitUntil([&] { return selected && selected->value("tag") == "p"; }));
    view->setFocus();
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Backspace, Qt::ControlModifier);
    QString deleted = expected;
    deleted.remove(QStringLiteral("\t<p class=\"lead\">Some <b>bold</b> words</p>\n"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == deleted; }))
        << activeCodePage(window)->pageCode().toStdString();

    // Undo twice, redo once, with the keys on the page.
    const quint64 loads = view->session().loadsFinished();
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }));
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_EQ(eval(*view, "document.querySelectorAll('p.lead').length").toInt(), 1);
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == original; }));
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }));
}

