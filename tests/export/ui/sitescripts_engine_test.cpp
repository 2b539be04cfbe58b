// The exported site script in the real engine, driven by real clicks: a
// dropdown inside a dropdown stays open under its parent, and a horizontal
// scroll row steps to its next item, with no script error on the page.
#include "../../canvas/ui/canvastestsupport.h"

#include "export/exportrun.h"
#include "export/exportsnapshot.h"
#include "model/project/projectstate.h"
#include "platform/supportpaths.h"
#include "support/webpagescript.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A page that keeps every script error it reports.
class ErrorKeepingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // Each entry is one message with its line number, in the order the page reported them. The
    // list is never cleared here, so a test that expects it empty at its end covers the load and
    // every click before that point.
    QStringList errors;

protected:
    // The engine calls this for each console message. Only those at error level are kept, so
    // warnings and plain logging cannot fail a test.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1 (line %2)").arg(message).arg(line);
    }
};

// A real click on the element the selector names, at its centre.
void clickSiteElement(QWebEngineView &view, const QString &selector)
{
    // The selector is set between single quotes in the script, so it may hold double quotes but no
    // single ones. The rectangle is relative to the viewport and nothing scrolls the element into
    // view, so it has to lie within the shown part of the page.
    const QVariantList box = runInPage(*view.page(), QStringLiteral("(function(){var r=document.querySelector(%1)"
                                                                     ".getBoundingClientRect();return [r.left+r.width/2,"
                                                                     "r.top+r.height/2];})()")
                                                          .arg(QStringLiteral("'") + selector + QStringLiteral("'")))
                                 .toList();
    // When nothing matches, the script throws and yields no list, so the size is 0 and this fails.
    // The assertion leaves only this helper; the calling test runs on to its own next check.
    ASSERT_EQ(box.size(), 2) << selector.toStdString();
    const QPoint at(int(box.at(0).toDouble()), int(box.at(1).toDouble()));
    // The web view takes its input through a child widget, its focus proxy, so events go there and
    // not to the view. The pointer is moved first so that the page sees it arrive before the
    // press.
    QTest::mouseMove(view.focusProxy(), at);
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, at);
}

// Exports a site whose home page holds `markup` into `dir`/site and answers
// the folder ("" when the export failed).
QString exportHomePage(const QTemporaryDir &dir, const QString &framework, const PreExportValues &pre,
                       const QString &markup)
{
    ProjectState state;
    state.frameworkVersion = framework;
    // The same id has to stand here, on the page object and in validPageIDs, and pageMarkup holds
    // its markup at the same index as validPageIDs holds the id.
    state.homePageID = QStringLiteral("1");
    state.usePreLoader = false; // nothing lies over the page
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    home->setName(QStringLiteral("Home"));
    state.pageData = {home};
    ExportData data;
    data.validPageIDs = {QStringLiteral("1")};
    data.pageMarkup = {markup};
    ExportRequest request;
    request.folder = dir.filePath(QStringLiteral("site"));
    request.projectFilePath = dir.filePath(QStringLiteral("Site.zund"));
    // The snapshot is made from the state, so everything set on the state has to be set above this
    // line.
    request.snapshot = makeExportSnapshot(state);
    request.snapshot.resourceRoot = resourceRootPath();
    ExportReport report;
    // The report is dropped: a caller learns only that the export failed, from the empty string.
    // The folder lies inside the caller's temporary directory, which must outlive any use of it.
    return writeExportedSite(request, pre, data, report) ? request.folder : QString();
}

// A shown view whose page keeps its script errors.
struct SiteView
{
    QWebEngineView view;
    // The view is the page's parent and deletes it. Members are initialised in the order they are
    // declared, so the view has to stay above the page.
    ErrorKeepingPage *page = new ErrorKeepingPage(&view);
    SiteView()
    {
        view.setPage(page);
        view.resize(800, 600);
        view.show();
    }
    // Loads the folder's home page; false when it never finished.
    bool load(const QString &folder)
    {
        bool loaded = false;
        QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
        view.load(QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));
        // A load that ends in failure leaves the flag false, so it too gives false, after the full
        // wait. The focus proxy is waited for as well because clickSiteElement sends its events to
        // it.
        return QTest::qWaitForWindowExposed(&view) && waitUntil([&] { return loaded && view.focusProxy(); }, 20000);
    }
};

} // namespace

TEST(SiteScriptsInTheEngine, NestedDropdownsAndAHorizontalScrollRow)
{
    QTemporaryDir dir;
    PreExportValues pre;
    pre.horizontalScroll = true;
    QString items;
    // Six items of 200 pixels with gaps of 10 make 1250 pixels of content in a row 300 wide, so
    // there is plenty left to scroll after one step.
    for (int i = 0; i < 6; ++i)
        items += QStringLiteral("<div class=\"item\" style=\"flex:0 0 200px;height:40px\">%1</div>").arg(i);
    const QString folder = exportHomePage(dir, QStringLiteral("bootstrap5"), pre, QStringLiteral(
        "<zundsnav><ul class=\"navbar-nav\"><li class=\"dropdown\" id=\"outer\"><a class=\"dropdown-toggle\" "
        "id=\"toggleA\" data-bs-toggle=\"dropdown\" href=\"#\">A</a><ul class=\"dropdown-menu\" id=\"menuA\">"
        "<li class=\"dropdown\" id=\"inner\"><a class=\"dropdown-toggle dropdown-item\" id=\"toggleB\" "
        "data-bs-toggle=\"dropdown\" href=\"#\">B</a><ul class=\"dropdown-menu\" id=\"menuB\"><li><a "
        "class=\"dropdown-item\" href=\"#\">C</a></li></ul></li></ul></li></ul></zundsnav>"
        "<div class=\"zunds-horizontal-scroll-container\" style=\"margin-top:200px\"><div "
        "class=\"zunds-horizontal-scroll-area\" style=\"display:flex;gap:10px;overflow-x:auto;width:300px\">%1</div>"
        "<button class=\"zunds-horizontal-scroll-control zunds-scroll-control-next\" id=\"next\">Next</button>"
        "</div>").arg(items));
    ASSERT_FALSE(folder.isEmpty());
    SiteView site;
    QWebEngineView &view = site.view;
    ErrorKeepingPage *page = site.page;
    ASSERT_TRUE(site.load(folder));
    // The dropdown clicks further down need Bootstrap's script to have run.
    ASSERT_TRUE(waitUntil([&] { return runInPage(*page, QStringLiteral("!!window.bootstrap")).toBool(); }));

    // The row starts at its start, its left arrow hidden; a click steps on.
    ASSERT_TRUE(waitUntil([&] {
        // The markup does not carry this class, so finding it shows that a script has already set
        // the row up before the first click.
        return runInPage(*page, QStringLiteral("document.querySelector('.zunds-horizontal-scroll-container')"
                                                ".classList.contains('hide-left-control')"))
            .toBool();
    }));
    clickSiteElement(view, QStringLiteral("#next"));
    ASSERT_TRUE(waitUntil([&] {
        // Both conditions are needed: before the scroll starts the active class may be absent
        // while the position is still 0, and during it the position is above 0 but not yet final.
        return runInPage(*page, QStringLiteral("(function(){var r=document.querySelector('.zunds-horizontal-scroll-area');"
                                                "return r.scrollLeft>0&&!r.classList.contains('zundsapp-active-scroll');})()"))
            .toBool();
    }));
    // One item and one gap give 200 + 10 = 210. The item labelled 1 spans 210 to 410 and was cut
    // at 300, so it is the one that moves to the start.
    EXPECT_EQ(runInPage(*page, QStringLiteral("document.querySelector('.zunds-horizontal-scroll-area').scrollLeft")).toInt(),
              210)
        << "the third item, cut by the visible part, starts the row now";
    EXPECT_FALSE(runInPage(*page, QStringLiteral("document.querySelector('.zunds-horizontal-scroll-container')"
                                                  ".classList.contains('hide-left-control')"))
                     .toBool());

    // A opens; B opens inside it and A stays open.
    clickSiteElement(view, QStringLiteral("#toggleA"));
    // The second toggle lies inside this menu and has no box to click while the menu is closed, so
    // the menu must be open first.
    ASSERT_TRUE(waitUntil([&] {
        return runInPage(*page, QStringLiteral("document.getElementById('menuA').classList.contains('show')")).toBool();
    }));
    clickSiteElement(view, QStringLiteral("#toggleB"));
    ASSERT_TRUE(waitUntil([&] {
        return runInPage(*page, QStringLiteral("document.getElementById('menuB').classList.contains('show')")).toBool();
    }));
    // Read only after the inner menu shows, so a handler that closed the outer one while opening
    // it would be caught.
    EXPECT_TRUE(runInPage(*page, QStringLiteral("document.getElementById('menuA').classList.contains('show')")).toBool());
    EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join('\n').toStdString();
}

// A form's message box on the exported site closes with its own button, in
// each framework's markup: the failed send shows the message, a real click
// on the button takes the box away, and a second send shows it again.
TEST(SiteScriptsInTheEngine, TheFormMessageBoxClosesWithItsButton)
{
    const struct
    {
        const char *framework;
        // Matches the close button by both its class and its dismiss attribute, which differ
        // between the two frameworks. It is later placed inside single-quoted script text, hence
        // the double quotes.
        const char *button;
    } cases[] = {{"bootstrap5", "button.btn-close[data-bs-dismiss=\"alert\"]"},
                 {"bootstrap4", "button.close[data-dismiss=\"alert\"]"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.framework);
        QTemporaryDir dir;
        PreExportValues pre;
        pre.formsUsed = true;
        const QString folder = exportHomePage(
            dir, QString::fromLatin1(c.framework), pre,
            QStringLiteral("<form id=\"contact\" data-form-handler=\"contact\" data-fail-msg=\"Not sent &lt;b&gt;\" "
                           "style=\"margin:40px\"><input name=\"email\" id=\"email\"><button type=\"submit\" "
                           "id=\"send\" style=\"width:120px;height:40px\">Send</button></form>"));
        ASSERT_FALSE(folder.isEmpty());
        SiteView site;
        QWebEngineView &view = site.view;
        ErrorKeepingPage *page = site.page;
        // The page is opened from disk with no server behind it, so the send fails and the form's
        // fail message is what appears.
        ASSERT_TRUE(site.load(folder));
        const QString box = QStringLiteral("#contact .zunds-form-message");
        const QString closeButton = box + QLatin1Char(' ') + QLatin1String(c.button);
        // Tests whether the element is in the document, not whether it is visible: a box that was
        // merely hidden would still count as present.
        auto present = [&](const QString &selector) {
            return runInPage(*page, QStringLiteral("!!document.querySelector('%1')").arg(selector)).toBool();
        };
        // The first round waits for the box to be gone, so the button found in the second round
        // belongs to a box put there by the second send.
        for (int send = 0; send < 2; ++send) {
            clickSiteElement(view, QStringLiteral("#send"));
            ASSERT_TRUE(waitUntil([&] { return present(closeButton); }, 10000)) << "send " << send;
            // The attribute's entities decode to "Not sent <b>". Inserted as markup, that would
            // end in an empty b element and the last child's text would be ""; inserted as text,
            // the last child holds the whole message.
            EXPECT_EQ(runInPage(*page, QStringLiteral("document.querySelector('%1').lastChild.textContent").arg(box))
                          .toString(),
                      QStringLiteral("Not sent <b>"))
                << "the message is text, the button the framework's";
            clickSiteElement(view, closeButton);
            // Waits because the box may fade out before it is removed from the document.
            EXPECT_TRUE(waitUntil([&] { return !present(box); }, 10000)) << "the box closes";
        }
        EXPECT_TRUE(page->errors.isEmpty()) << page->errors.join('\n').toStdString();
    }
}
