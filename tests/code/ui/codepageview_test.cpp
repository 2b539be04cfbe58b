// The code-page view in the real window and engine: the page renders with
// the project's CSS, a click selects (dictionary, layer tree, selection
// file), edits reach the page's code, undo and redo put it back.
#include "codepagetestsupport.h"

#include "app/document/canvasactions.h"
#include "app/tabs/projecttabs.h"
#include "app/document/wirelayers.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreeview.h"
#include "platform/preferences.h"
#include "canvas/undo/canvasundo.h"
#include "code/codepages/codefolder.h"
#include "code/codepages/phprunner.h"
#include "code/codepages/selectionfile.h"
#include "code/codepages/ui/codepagestartoverlay.h"
#include "sections/sectionhooks.h"
#include "app/ui/wiresite.h"
#include "site/sitedocument.h"
#include "site/sitesettingshooks.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"
#include "support/libraryguard.h"
#include "../../document/ui/zunddump.h"
#include <QClipboard>
#include <QDragEnterEvent>
#include <QStringDecoder>
#include "assets/assethooks.h"
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include "inspector/ui/sidebar.h"
#include "inspector/ui/classtokenfield.h"
#include "platform/supportpaths.h"
#include "support/testfiles.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

#include "model/text/jsliteral.h"
#include "model/project/projectload.h"
#include "app/document/projectfiles.h"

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

// A preview asked for while the view's start page still loads is loaded after
// it and reported: the engine would otherwise take it over without a word,
// and the page's editor would never be set up.
TEST(CodePageView, APreviewAskedForDuringTheStartPageLoadsAndIsReported)
{
    codePageWKWebView view;
    view.resize(600, 400);
    view.show();
    view.loadStartPage();
    QStringList finished;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view,
                     [&](bool ok) { finished << (ok ? view.url().path() : QStringLiteral("failed")); });
    view.showPreviewDocument(QStringLiteral("<html><body><p id=x>x</p></body></html>"));
    ASSERT_TRUE(waitUntil([&] { return finished.size() >= 2; })) << finished.join(u' ').toStdString();
    EXPECT_EQ(finished.last(), QStringLiteral("/project-code/zunds-code-page-preview.html"));
    EXPECT_EQ(evaluateNow(view, QStringLiteral("document.getElementById('x').textContent")).toString(), "x");
    // Two previews at once, as an edit right after a load asks: the second
    // waits for the first and is the one shown, and its end is reported.
    const qsizetype before = finished.size();
    view.showPreviewDocument(QStringLiteral("<html><body><p id=x>first</p></body></html>"));
    view.showPreviewDocument(QStringLiteral("<html><body><p id=x>second</p></body></html>"));
    ASSERT_TRUE(waitUntil([&] {
        return finished.size() > before && !view.page()->isLoading() &&
               evaluateNow(view, QStringLiteral("document.getElementById('x').textContent")).toString() == "second";
    })) << finished.join(u' ').toStdString();
    EXPECT_EQ(finished.last(), QStringLiteral("/project-code/zunds-code-page-preview.html"));
}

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
    const quint64 loads = view->session().previewsLoaded();
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }));
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_EQ(eval(*view, "document.querySelectorAll('p.lead').length").toInt(), 1);
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == original; }));
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }));
}


namespace {

// The page code the saved file holds for page "2", read by the dump tool.
QString dumpedPageCode(const QString &path)
{
    const QJsonObject root = QJsonDocument::fromJson(zundDump(path).toUtf8()).object();
    for (const QJsonValue &page : root.value("pageData").toArray()) {
        const QJsonObject record = page.toObject();
        if (record.value("pageId").toString() == QLatin1String("2"))
            return record.value("pageCode").toString();
    }
    return QString();
}

} // namespace

// The class styles the class system rendered for the project reach the
// preview of a page that takes the project's CSS.
TEST(CodePageView, TheProjectsRenderedClassStylesReachThePreview)
{
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(
        window, writeCodePageProject(dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<head>{zunds-base-css}</head>\n<body>\n"
                                                          "<h1 class=\"tinted\">Tinted</h1>\n</body>\n</html>\n")));
    ASSERT_TRUE(view);
    // Where the class system keeps them: the project's session containers.
    window.projectTabs().live().session.renderedProjCSS.insert(QStringLiteral("1"),
                                                              QStringLiteral(".tinted{color:rgb(0, 128, 0)}"));
    const quint64 loads = view->session().previewsLoaded();
    view->session().reloadPreview();
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_EQ(eval(*view, "getComputedStyle(document.querySelector('h1')).color").toString(), "rgb(0, 128, 0)");
}

// The project's site theme and a changed theme reach the preview of a page
// that takes the project's CSS.
TEST(CodePageView, SiteThemesReachThePreview)
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    LibraryGuard guard({library.userFolder()});
    auto writeTheme = [&](const QString &colour) {
        SiteTheme theme;
        theme.id = QStringLiteral("codetint");
        theme.name = QStringLiteral("Code Tint");
        theme.rules = {{QStringLiteral("r1"), QStringLiteral("h1"), QStringLiteral("color"), colour}};
        QString error;
        const bool written = writeSiteThemeFile(theme, {}, library.userThemePath(theme.id), &error);
        library.loadAllSiteThemes(supportFolderPath());
        return written;
    };
    ASSERT_TRUE(writeTheme(QStringLiteral("rgb(255, 0, 0)")));
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(
        window, writeCodePageProject(dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<head>{zunds-base-css}</head>\n<body>\n<h1>Tinted</h1>\n"
                                                          "</body>\n</html>\n")));
    ASSERT_TRUE(view);
    const QString code = activeCodePage(window)->pageCode();
    auto colour = [&] { return eval(*view, "getComputedStyle(document.querySelector('h1')).color").toString(); };
    siteWindows(window)->document()->setProjectTheme(window.document().activeOpenProjectID(), QStringLiteral("codetint"));
    EXPECT_TRUE(waitUntil([&] { return colour() == u"rgb(255, 0, 0)"; })) << colour().toStdString();
    EXPECT_EQ(eval(*view, "document.body.getAttribute('data-zundsapp-theme')").toString(), QStringLiteral("codetint"));
    // The theme changed on disk and the list read again: the preview follows.
    ASSERT_TRUE(writeTheme(QStringLiteral("rgb(0, 0, 255)")));
    siteSettingsHooks().refreshZundThemes();
    EXPECT_TRUE(waitUntil([&] { return colour() == u"rgb(0, 0, 255)"; })) << colour().toStdString();
    // The theme lives in the preview only.
    EXPECT_EQ(activeCodePage(window)->pageCode(), code);
}

TEST(CodePageView, APhpPageShowsItsOutputAndKeepsItsPhp)
{
    if (php::interpreterPath().isEmpty())
        GTEST_SKIP() << "no PHP interpreter";
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head><title>T</title></head>\n<body>\n"
        "<h1 class=\"big <?= 'php-class' ?>\"><?php echo 'Hi ' . (40 + 2); ?></h1>\n<p>plain</p>\n</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code, QStringLiteral("php")));
    ASSERT_TRUE(view);
    // The output stands between the block's START and END comments.
    EXPECT_EQ(eval(*view, "document.querySelector('h1').textContent").toString(), QStringLiteral("Hi 42"));
    EXPECT_TRUE(eval(*view, "document.querySelector('h1').innerHTML").toString().contains(
        QLatin1String("<!--ZUNDS_PHP_START_ZUNDS_PHP_1-->Hi 42<!--ZUNDS_PHP_END_ZUNDS_PHP_1-->")));
    EXPECT_TRUE(view->session().source().isPhpPage());

    std::optional<QVariantMap> selected;
    QObject::connect(&view->session(), &CodePageSession::selectionApplied, [&](const QVariantMap &d) { selected = d; });
    clickElement(*view, QStringLiteral("h1"));
    ASSERT_TRUE(waitUntil([&] { return selected && selected->value("tag") == "h1"; }));
    // The class PHP wrote is not offered; the element's HTML is its PHP.
    EXPECT_EQ(selected->value("classes").toString(), QStringLiteral("big"));
    EXPECT_EQ(selected->value("elementHTML").toString(), QStringLiteral("<?php echo 'Hi ' . (40 + 2); ?>"));

    // An attribute set on the page: the stored code keeps every PHP block.
    view->executeJS(QStringLiteral("zundsappToggleAttrsOnSelection([{name: 'title', value: 'x'}], true);"));
    QString expected = code;
    expected.replace(QStringLiteral("?>\"><?php"), QStringLiteral("?>\" title=\"x\"><?php"));
    EXPECT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }))
        << activeCodePage(window)->pageCode().toStdString();
}

// A click on a layer row selects its element in the code page; the page
// scrolls to it only while "Scroll to Selected" is on. Its rows keep their
// titles (no renaming on a code page).
TEST(CodePageView, ARowClickScrollsToItsElementOnlyWithScrollToSelected)
{
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n{zunds-base-css}\n</head>\n<body>\n<div id=\"tall\" style=\"height:4000px\">"
        "</div>\n<p id=\"far\">far</p>\n</body>\n</html>\n");
    Preferences prefs;
    const bool wasOn = prefs.boolValue(QStringLiteral("layerTreeScrollToLayer"));
    auto restore = qScopeGuard([&] { prefs.setBool(QStringLiteral("layerTreeScrollToLayer"), wasOn); });
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    auto *rows = window.findChild<layerTreeOutlineView *>();
    ASSERT_NE(rows, nullptr);
    LayerTreeController &tree = documentLayerTree(window.document());
    ASSERT_EQ(tree.layers().size(), 2);
    auto click = [&](int row) {
        const QModelIndex index = tree.model().indexForPath({row});
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(index).center());
    };
    auto selected = [&](const char *id) {
        const QStringList ids = view->session().currentSelectionIDArray();
        const html::Element *e = ids.size() == 1 ? view->session().source().element(ids.first()) : nullptr;
        return e && e->attribute(u"id") == QLatin1String(id);
    };
    auto scrollY = [&] { return eval(*view, "window.scrollY").toDouble(); };

    prefs.setBool(QStringLiteral("layerTreeScrollToLayer"), false);
    click(1);
    ASSERT_TRUE(waitUntil([&] { return selected("far"); }));
    settle(100);
    EXPECT_EQ(scrollY(), 0);

    prefs.setBool(QStringLiteral("layerTreeScrollToLayer"), true);
    click(0);
    ASSERT_TRUE(waitUntil([&] { return selected("tall"); }));
    click(1);
    ASSERT_TRUE(waitUntil([&] { return selected("far") && scrollY() > 0; }));

    // A code page's rows are not renamed, by a second click or a double-click.
    const QString title = tree.layers().at(1)->layerTitle();
    click(1);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(tree.model().indexForPath({1})).center());
    settle(100);
    const QLineEdit *editor = rows->findChild<QLineEdit *>();
    EXPECT_FALSE(editor && editor->isVisible());
    EXPECT_EQ(tree.layers().at(1)->layerTitle(), title);
}

TEST(CodePageView, LayerDropsSectionsAndPastesReachTheSavedCode)
{
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n{zunds-base-css}\n</head>\n<body>\n<main id=\"a\">\n\t<p id=\"one\">one</p>\n"
        "\t<p id=\"two\">two</p>\n</main>\n<aside id=\"b\">\n</aside>\n</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    const QString path = writeCodePageProject(dir, code);
    codePageWKWebView *view = openCodePage(window, path);
    ASSERT_TRUE(view);

    // The layer tree shows the body's elements; a drop of a row moves its element.
    LayerTreeController &tree = documentLayerTree(window.document());
    ASSERT_EQ(tree.layers().size(), 2);
    EXPECT_EQ(tree.layers().at(0)->layerTitle(), QStringLiteral("main#a"));
    tree.setSelection({{0, 0}});
    LayerTreeModel &model = tree.model();
    std::unique_ptr<QMimeData> rows(model.mimeData({model.indexForPath({0, 0})}));
    const quint64 loads = view->session().previewsLoaded();
    ASSERT_TRUE(model.dropMimeData(rows.get(), Qt::MoveAction, 0, 0, model.indexForPath({1})));
    const QString moved = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n{zunds-base-css}\n</head>\n<body>\n<main id=\"a\">\n\t<p id=\"two\">two</p>\n"
        "</main>\n<aside id=\"b\">\n\t<p id=\"one\">one</p>\n</aside>\n</body>\n</html>\n");
    EXPECT_EQ(activeCodePage(window)->pageCode(), moved);
    ASSERT_TRUE(waitForLoad(*view, loads));
    // The reloaded preview puts the moved paragraph's selection back first.
    ASSERT_TRUE(waitUntil([&] { return eval(*view, "document.querySelectorAll('.zunds-selection-box').length").toInt() == 1; }));
    EXPECT_EQ(eval(*view, "document.querySelector('#b').firstElementChild.id").toString(), QStringLiteral("one"));
    EXPECT_EQ(tree.layers().at(1)->children().size(), 1);

    // A core section inserted in code mode goes into the code after the selection.
    view->executeJS(QStringLiteral("restoreSelection([document.querySelector('#b').getAttribute('data-zunds-id')], false);"));
    // The tree's selection was the moved paragraph: wait for the aside itself.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList ids = view->session().currentSelectionIDArray();
        const html::Element *e = ids.size() == 1 ? view->session().source().element(ids.first()) : nullptr;
        return e && e->attribute(u"id") == u"b";
    }));
    ASSERT_TRUE(sectionHooks().processAddZundToPage(resourceRootPath() + QStringLiteral("/zunds/faq-list/data.znd"), 0));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode().contains(QLatin1String("accordion")) ||
                                       activeCodePage(window)->pageCode().size() > moved.size() + 40; }));
    const QString withSection = activeCodePage(window)->pageCode();
    EXPECT_TRUE(withSection.startsWith(moved.left(moved.indexOf(QLatin1String("</body>")))));

    // Copy the selection and paste it: its stored markup twice.
    view->executeJS(QStringLiteral("restoreSelection([document.querySelector('#two').getAttribute('data-zunds-id')], false);"));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList ids = view->session().currentSelectionIDArray();
        const html::Element *e = ids.size() == 1 ? view->session().source().element(ids.first()) : nullptr;
        return e && e->attribute(u"id") == u"two";
    }));
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("<p id=\"two\">two</p>"));
    view->paste();
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode().count(QLatin1String("<p id=\"two\">two</p>")) == 2; }));

    // Saved: the dump tool reads the code as the page has it.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    EXPECT_EQ(dumpedPageCode(path), activeCodePage(window)->pageCode());
}

TEST(CodePageView, ContextMenuAndStartOverlay)
{
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(
        window, writeCodePageProject(dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n</body>\n</html>\n")));
    ASSERT_TRUE(view);
    // An empty page offers the start overlay.
    codePageStartOverlay *overlay = codePageStartOverlayOf(window);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->size(), QSize(116, 64));
    // A first element: the overlay goes.
    view->executeJS(QStringLiteral("zundsappPasteHTML('<h2>First</h2>');"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode().contains(QLatin1String("<h2>First</h2>")); }));
    EXPECT_TRUE(waitUntil([&] { return !overlay->isVisible(); }));

    // A right click: the page names its element, the menu offers its code and the inspector.
    QStringList items;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                items << a->text();
            menu->close();
            closer.stop();
        }
    });
    closer.start(20);
    const QVariantMap r = eval(*view, QStringLiteral("(function(){var r=document.querySelector('h2').getBoundingClientRect();"
                                                     "return {x:r.left+5,y:r.top+5};})()"))
                              .toMap();
    const QPoint at(qRound(r.value("x").toDouble() * view->zoomFactor()), qRound(r.value("y").toDouble() * view->zoomFactor()));
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(waitUntil([&] { return !items.isEmpty(); }, 20000));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Edit Code"), QStringLiteral("Inspect")}));
    EXPECT_EQ(view->session().contextMenuTarget().value("tag").toString(), QStringLiteral("h2"));
}

// An edit on the code page, then Ctrl+S: the saved page holds a picture of
// its preview as its thumbnail.
TEST(CodePageView, SavingAnEditedCodePageStoresAPictureOfItsPreview)
{
    QTemporaryDir dir;
    mainAppWindow window;
    const QString path = writeCodePageProject(
        dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<body style=\"margin:0\">\n"
                            "<div id=red style=\"background:rgb(200,0,0);height:600px\"></div>\n"
                            "<p id=gone>Gone</p>\n</body>\n</html>\n"));
    codePageWKWebView *view = openCodePage(window, path);
    ASSERT_TRUE(view);

    std::optional<QVariantMap> selected;
    QObject::connect(&view->session(), &CodePageSession::selectionApplied,
                     [&](const QVariantMap &d) { selected = d; });
    clickElement(*view, QStringLiteral("#gone"));
    ASSERT_TRUE(waitUntil([&] { return selected && selected->value("tag") == "p"; }));
    view->setFocus();
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !activeCodePage(window)->pageCode().contains(QLatin1String("gone")); }));

    std::optional<bool> saved;
    QObject::connect(&ProjectFiles::of(window.document()), &ProjectFiles::saveFinished,
                     [&](const QString &, bool ok, const QString &) { saved = ok; });
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 20000));
    ASSERT_TRUE(*saved);
    ProjectState reread;
    ProjectReadOptions options;
    QString error;
    ASSERT_TRUE(loadProjectFile(path, reread, options, &error)) << error.toStdString();
    ASSERT_EQ(reread.pageData.size(), 2);
    const QImage thumb = QImage::fromData(reread.pageData.at(1)->thumbData()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(thumb.isNull());
    const QColor middle = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
    EXPECT_GT(middle.red(), 170);
    EXPECT_LT(middle.green(), 40);
    EXPECT_LT(middle.blue(), 40);
}

// The byte-exact fixture (a mark of order, CR LF with a stray LF, tabs,
// single-quoted and bare attributes, upper-case tags, a bare "&", omitted
// end tags, comments, PHP in an attribute): loaded, everything selected and
// the history run both ways, saved: the same bytes. One attribute edit
// changes one span.
TEST(CodePageView, AHandWrittenPageKeepsEveryByte)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString code = utf8(readTestFile(QStringLiteral(ZUNDS_TEST_FIXTURES "/code/byte-exact.php")));
    ASSERT_TRUE(code.startsWith(QChar(0xFEFF)));
    QTemporaryDir dir;
    mainAppWindow window;
    const QString path = writeCodePageProject(dir, code, QStringLiteral("php"));
    codePageWKWebView *view = openCodePage(window, path);
    ASSERT_TRUE(view);
    const QStringList all = [&] {
        QStringList ids;
        for (const QVariant &v : eval(*view, "Array.from(document.querySelectorAll('body [data-zunds-id]'))"
                                             ".map(function(e){return e.getAttribute('data-zunds-id');})")
                                     .toList())
            ids << v.toString();
        return ids;
    }();
    ASSERT_EQ(all.size(), 7);
    view->executeJS(QStringLiteral("restoreSelection(%1, false);")
                        .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(all)).toJson())));
    ASSERT_TRUE(waitUntil([&] { return view->session().currentSelectionIDArray().size() == 7; }));
    CanvasUndo *undo = canvasActions(window.document()).undo;

    // One attribute: one span of the code.
    view->executeJS(QStringLiteral("restoreSelection([document.querySelector('img').getAttribute('data-zunds-id')], false);"
                                   "zundsappToggleAttrsOnSelection([{name: 'alt', value: 'a \"cod\"'}], true);"));
    QString expected = code;
    expected.replace(QStringLiteral("alt='a fish'"), QStringLiteral("alt='a \"cod\"'"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }))
        << activeCodePage(window)->pageCode().toStdString();
    // The history both ways, then saved: the page's bytes as they were.
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(activeCodePage(window)->pageCode(), code);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(activeCodePage(window)->pageCode(), expected);
    ASSERT_TRUE(undo->undo());
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    EXPECT_EQ(dumpedPageCode(path), code);
}

// A picture file dropped on the view: it becomes the project's asset and an
// image where the drop marker stood.
TEST(CodePageView, AnImageFileDroppedOnTheView)
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("dropped.png"));
    ASSERT_TRUE(picture.save(file));
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(
        window, writeCodePageProject(dir, QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<h1>Top</h1>\n<p>Below</p>\n"
                                                          "</body>\n</html>\n")));
    ASSERT_TRUE(view);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QVariantMap r = eval(*view, QStringLiteral("(function(){var r=document.querySelector('h1').getBoundingClientRect();"
                                                     "return {x:r.left+4,y:r.bottom-2};})()"))
                              .toMap();
    const QPointF at(r.value("x").toDouble() * view->zoomFactor(), r.value("y").toDouble() * view->zoomFactor());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    ASSERT_TRUE(waitUntil([&] { return eval(*view, "document.querySelector('.zunds-drop-marker') !== null").toBool(); }));
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    ASSERT_TRUE(waitUntil([&] {
        return activeCodePage(window)->pageCode().contains(
            QLatin1String("<h1>Top</h1>\n<img class=\"img-fluid\" src=\"./img/dropped.png\">\n<p>Below</p>"));
    })) << activeCodePage(window)->pageCode().toStdString();
    EXPECT_TRUE(assetHooks().projectAssetPaths().join(u' ').contains(QLatin1String("dropped.png")));
    // A text file is refused while it is dragged.
    QMimeData text;
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile(notes).open(QIODevice::WriteOnly);
    text.setUrls({QUrl::fromLocalFile(notes)});
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

namespace {

// A double click on the element the selector names, the caret to its end.
void startTypingIn(codePageWKWebView &view, const QString &selector)
{
    const QVariantMap r = eval(view, QStringLiteral("(function(){var r=document.querySelector(%1).getBoundingClientRect();"
                                                    "return {x:r.left+4,y:r.top+r.height/2};})()")
                                         .arg(jsLiteral(selector)))
                              .toMap();
    const QPoint at(qRound(r.value("x").toDouble() * view.zoomFactor()), qRound(r.value("y").toDouble() * view.zoomFactor()));
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    // Through the window, as the system delivers it: the page counts the clicks.
    QTest::mouseDClick(target->window()->windowHandle(), Qt::LeftButton, {}, target->mapTo(target->window(), at));
    ASSERT_TRUE(waitUntil([&] {
        return eval(view, QStringLiteral("document.querySelector(%1).isContentEditable").arg(jsLiteral(selector))).toBool();
    }));
    QTest::keyClick(target, Qt::Key_End);
}

// The layer row titled `title`, found depth first.
std::optional<LayerPath> layerPathOf(const layerTreeLayerList &layers, const QString &title, LayerPath at = {})
{
    for (int i = 0; i < layers.size(); ++i) {
        LayerPath path = at;
        path.append(i);
        if (layers.at(i)->layerTitle() == title)
            return path;
        if (auto found = layerPathOf(layers.at(i)->children(), title, path))
            return found;
    }
    return std::nullopt;
}

} // namespace

// Typing into text that holds PHP output and an HTML comment, a class typed
// in the inspector, the visibility setter and a class renamed everywhere on
// an element whose class holds PHP: the code keeps every block and comment.
TEST(CodePageView, TypingAndClassEditsOnAPhpPageKeepItsPhp)
{
    if (php::interpreterPath().isEmpty())
        GTEST_SKIP() << "no PHP interpreter";
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head><title>T</title></head>\n<body>\n"
        "<h1 class=\"big <?= 'php-class' ?>\">Head</h1>\n<p id=\"price\">Price: <?php echo 5; ?> <!-- each --> now</p>\n"
        "</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code, QStringLiteral("php")));
    ASSERT_TRUE(view);
    ASSERT_EQ(eval(*view, "document.querySelector('#price').textContent").toString(), QStringLiteral("Price: 5  now"));

    startTypingIn(*view, QStringLiteral("#price"));
    QWidget *page = view->focusProxy() ? view->focusProxy() : view;
    QTest::keyClicks(page, QStringLiteral("!"));
    QTest::keyClick(page, Qt::Key_Escape);
    QString expected = code;
    expected.replace(QStringLiteral("now</p>"), QStringLiteral("now!</p>"));
    ASSERT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == expected; }))
        << activeCodePage(window)->pageCode().toStdString();

    std::optional<QVariantMap> selected;
    QObject::connect(&view->session(), &CodePageSession::selectionApplied, [&](const QVariantMap &d) { selected = d; });
    clickElement(*view, QStringLiteral("h1"));
    ASSERT_TRUE(waitUntil([&] { return selected && selected->value("tag") == "h1"; }));
    sidebar *bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_TRUE(bar);
    QLineEdit *typed = bar->classField()->lineEdit();
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("extra"));
    QTest::keyClick(typed, Qt::Key_Return);
    const QString phpClass = QStringLiteral("<h1 class=\"big <?= 'php-class' ?>");
    const struct {
        const char *script; // empty: the class field above
        const char *classes;
    } steps[] = {
        {"", " extra\">"},
        {"zundsappSetObjectVisibility(1, 1, 1, 0);", " extra d-none d-sm-block\">"},
        {"renameClassEverywhere('extra', 'more');", " more d-none d-sm-block\">"},
    };
    for (const auto &step : steps) {
        if (*step.script)
            view->executeJS(QString::fromLatin1(step.script));
        QString after = expected;
        after.replace(phpClass + QStringLiteral("\">"), phpClass + QString::fromLatin1(step.classes));
        EXPECT_TRUE(waitUntil([&] { return activeCodePage(window)->pageCode() == after; }))
            << step.script << '\n' << activeCodePage(window)->pageCode().toStdString();
        expected.replace(phpClass + QStringLiteral("\">"), phpClass + QString::fromLatin1(step.classes));
    }
}

namespace {

// Drags the layer row titled `row` in the tree and drops it on the row
// titled `onto`, at child position `at` (-1: onto the row itself).
bool dropLayerRow(LayerTreeController &tree, const QString &row, const QString &onto, int at)
{
    const std::optional<LayerPath> from = layerPathOf(tree.layers(), row);
    const std::optional<LayerPath> to = layerPathOf(tree.layers(), onto);
    if (!from || !to)
        return false;
    tree.setSelection({*from});
    LayerTreeModel &model = tree.model();
    std::unique_ptr<QMimeData> rows(model.mimeData({model.indexForPath(*from)}));
    return model.dropMimeData(rows.get(), Qt::MoveAction, at, at < 0 ? -1 : 0, model.indexForPath(*to));
}

} // namespace

// A table row dropped in the layer tree on a table written without <tbody>:
// the row is in that table's code, nothing is lost.
TEST(CodePageView, ALayerDropIntoATableWithoutBodyKeepsTheRow)
{
    const QString code = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<body>\n<table id=\"t1\">\n<tr id=\"r1\"><td>a</td></tr>\n</table>\n"
        "<table id=\"t2\">\n<tr id=\"r2\"><td>b</td></tr>\n</table>\n</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    ASSERT_TRUE(dropLayerRow(documentLayerTree(window.document()), QStringLiteral("tr#r1"), QStringLiteral("table#t2"), 0));
    const QString saved = activeCodePage(window)->pageCode();
    EXPECT_EQ(saved.count(QLatin1String("<tr id=\"r1\"><td>a</td></tr>")), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QLatin1String("<tr id=\"r2\"><td>b</td></tr>")), 1) << saved.toStdString();
    EXPECT_GT(saved.indexOf(QLatin1String("id=\"r1\"")), saved.indexOf(QLatin1String("<table id=\"t2\">"))) << saved.toStdString();
    EXPECT_TRUE(saved.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<table id=\"t1\">\n"))) << saved.toStdString();
    // Only the row moved: both tables keep every other byte as written.
    EXPECT_EQ(saved, QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<table id=\"t1\">\n</table>\n<table id=\"t2\">\n"
                                    "<tr id=\"r1\"><td>a</td></tr>\n<tr id=\"r2\"><td>b</td></tr>\n</table>\n</body>\n</html>\n"));
}

// A layer dropped onto a row (not between rows) becomes that element's first
// child, also when the element already holds others.
TEST(CodePageView, ALayerDroppedOntoARowBecomesItsFirstChild)
{
    const QString code = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<main id=\"a\">\n\t<p id=\"one\">one</p>\n"
                                        "\t<p id=\"two\">two</p>\n</main>\n<aside id=\"b\">\n\t<p id=\"three\">three</p>\n"
                                        "</aside>\n</body>\n</html>\n");
    QTemporaryDir dir;
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, writeCodePageProject(dir, code));
    ASSERT_TRUE(view);
    LayerTreeController &tree = documentLayerTree(window.document());
    auto dropOnto = [&](const QString &row, const QString &onto) { return dropLayerRow(tree, row, onto, -1); };
    // Onto its own parent: from last to first.
    ASSERT_TRUE(dropOnto(QStringLiteral("p#two"), QStringLiteral("main#a")));
    QString saved = activeCodePage(window)->pageCode();
    EXPECT_LT(saved.indexOf(QLatin1String("id=\"two\"")), saved.indexOf(QLatin1String("id=\"one\""))) << saved.toStdString();
    // Onto another element: before the child it had.
    ASSERT_TRUE(waitUntil([&] { return layerPathOf(tree.layers(), QStringLiteral("p#one")).has_value(); }));
    ASSERT_TRUE(dropOnto(QStringLiteral("p#one"), QStringLiteral("aside#b")));
    saved = activeCodePage(window)->pageCode();
    EXPECT_GT(saved.indexOf(QLatin1String("id=\"one\"")), saved.indexOf(QLatin1String("<aside id=\"b\">"))) << saved.toStdString();
    EXPECT_LT(saved.indexOf(QLatin1String("id=\"one\"")), saved.indexOf(QLatin1String("id=\"three\""))) << saved.toStdString();
}

// Two PHP pages: the tree and the start overlay show the page whose PHP was
// read, and an edit the page shown before sends after the switch is not
// written into the next one.
TEST(CodePageView, APhpPagesTreeAndLateEditsFollowThePageShown)
{
    if (php::interpreterPath().isEmpty())
        GTEST_SKIP() << "no PHP interpreter";
    const QString first = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<h1 id=\"one\"><?php echo 'One'; ?></h1>\n"
                                         "<p id=\"para\">text</p>\n</body>\n</html>\n");
    const QString second = QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n<?php $x = 1; ?>\n</body>\n</html>\n");
    QTemporaryDir dir;
    const ProjectState state = codePagesProjectState(QStringLiteral("CODEPAGES"), {{QStringLiteral("Code 2"), first, QStringLiteral("php")},
                                                                                 {QStringLiteral("Code 3"), second, QStringLiteral("php")}});
    const QString path = writeTestProject(dir.filePath(QStringLiteral("codepages.zund")), state);
    mainAppWindow window;
    codePageWKWebView *view = openCodePage(window, path);
    ASSERT_TRUE(view);
    LayerTreeController &tree = documentLayerTree(window.document());
    codePageStartOverlay *overlay = codePageStartOverlayOf(window);
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 2; })) << tree.layers().size();
    EXPECT_EQ(tree.layers().at(1)->layerTitle(), QStringLiteral("p#para"));
    EXPECT_FALSE(overlay->isVisible());

    // Typing on the first page; the second page is chosen and the typing
    // ends in the first page's preview.
    startTypingIn(*view, QStringLiteral("#para"));
    QWidget *page = view->focusProxy() ? view->focusProxy() : view;
    QTest::keyClicks(page, QStringLiteral("X"));
    const quint64 loads = view->session().previewsLoaded();
    documentPageOperations(window.document()).setActiveProjPage(QStringLiteral("3"));
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(waitForLoad(*view, loads));
    EXPECT_EQ(activeCodePage(window)->pageId(), QStringLiteral("3"));
    EXPECT_EQ(activeCodePage(window)->pageCode(), second);
    EXPECT_TRUE(tree.layers().isEmpty());
    EXPECT_TRUE(overlay->isVisible());
}
