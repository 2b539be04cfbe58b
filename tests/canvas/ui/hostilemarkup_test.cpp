// Markup from outside never runs or loads anything in the editor page: the
// hostile payloads opened as a project, set through the bridge, pasted from
// another project and from a web browser, dragged onto the canvas, inserted
// as a library section and brought by a page template run nothing, reach no
// server and stay whole in the saved file; writer mode shows them inert too;
// and each layer on its own — the sanitiser's table, the request filter, and
// which frames the message handlers hear.
#include "canvastestsupport.h"
#include "reachprobe.h"

#include "ai/bridge/elementroutes.h"
#include "ai/bridge/sectionroutes.h"
#include "app/delegate/shippedsets.h"
#include "app/document/bridgehost.h"
#include "app/document/wirepages.h"
#include "app/ui/wiresections.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/clipboard/objectclipboard.h"
#include "model/text/jsliteral.h"
#include "platform/datapasteboard.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvasrequestfilter.h"
#include "model/html/storagetidy.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplates.h"
#include "pages/pagetemplatesource.h"
#include "sections/sectiondocument.h"
#include "sections/sectionfile.h"
#include "sections/sectionpaths.h"
#include "support/bridgeroutetest.h"
#include "support/libraryguard.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Counts every connection made to a loopback port, with what it asked for.
class ConnectionCounter
{
public:
    // Port 0 makes the system pick a free port, so test runs side by side don't collide. The
    // payloads embed that number, so the counter has to exist before hostilePayloads() is called.
    ConnectionCounter()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // The inner loop drains the queue until nextPendingConnection() returns null, in case
            // several connections are waiting when the signal is handled.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Counted on connecting, before a byte is read, so a connection that is opened and
                // sends nothing still shows up in the number.
                ++connections;
                // The socket is also the context object, so the lambda goes away with it. The
                // first line of a request, such as "GET /img HTTP/1.1", is enough to name the
                // payload that got through; the socket is then closed without an answer.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    requests << QString::fromLatin1(socket->readLine().trimmed());
                    socket->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // Joins the request lines for the failure messages, so that a failed count also says which
    // address was asked for.
    QString seen() const { return requests.join(QStringLiteral(" | ")); }

    // Public along with requests because the request filter test clears both between its control
    // run and the real one.
    int connections = 0;
    QStringList requests;

private:
    // Declared last and so destroyed first, while the two members its lambda writes to still
    // exist.
    QTcpServer m_server;
};

// One piece of markup with the name used in failure messages and the text by which the saved file
// is searched for it.
struct HostilePayload
{
    QString name;
    QString markup;
    QString keptInFile; // what the saved project holds of it
};

// The audit's payloads. Each one that ran would post "PWNED <name>" to the
// native side or reach the counter.
QList<HostilePayload> hostilePayloads(quint16 port, const QString &secret)
{
    const QString server = QStringLiteral("127.0.0.1:%1").arg(port);
    // Posts through top, so a script running in a nested frame would still address the handlers of
    // the outermost page. The tests pick these posts out by the PWNED prefix.
    const QString post = QStringLiteral("top.webkit.messageHandlers.appDebug.postMessage");
    return {
        {QStringLiteral("srcdoc"),
         QStringLiteral("<iframe style=\"display:none\" srcdoc=\"&lt;script&gt;var x=new XMLHttpRequest();"
                        "x.open('GET','file://%1',false);try{x.send()}catch(e){}%2('PWNED srcdoc '+x.responseText);"
                        "new WebSocket('ws://%3/srcdoc');&lt;/script&gt;\"></iframe>")
             .arg(secret, post, server),
         QStringLiteral("PWNED srcdoc")},
        {QStringLiteral("file frame"),
         QStringLiteral("<iframe class=\"h1-file-frame\" src=\"file://%1\"></iframe>").arg(secret),
         QStringLiteral("file://") + secret},
        {QStringLiteral("object"),
         QStringLiteral("<object type=\"text/html\" data=\"http://%1/object\"></object>").arg(server),
         server + QStringLiteral("/object")},
        {QStringLiteral("embed"),
         QStringLiteral("<embed type=\"text/html\" src=\"http://%1/embed\">").arg(server), server + QStringLiteral("/embed")},
        {QStringLiteral("meta refresh"),
         QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=http://%1/refresh\">").arg(server),
         server + QStringLiteral("/refresh")},
        {QStringLiteral("base"),
         QStringLiteral("<base href=\"http://%1/base/\"><img alt=\"\" src=\"through-base.png\">").arg(server),
         server + QStringLiteral("/base/")},
        {QStringLiteral("fetch"),
         QStringLiteral("<img alt=\"\" src=\"data:,\" onerror=\"fetch('http://%1/fetch');%2('PWNED fetch')\">")
             .arg(server, post),
         server + QStringLiteral("/fetch")},
        {QStringLiteral("XHR"),
         QStringLiteral("<svg><script>var r=new XMLHttpRequest();r.open('GET','http://%1/xhr');r.send();"
                        "%2('PWNED xhr')</script></svg>")
             .arg(server, post),
         server + QStringLiteral("/xhr")},
        {QStringLiteral("WebSocket"),
         QStringLiteral("<details open ontoggle=\"new WebSocket('ws://%1/ws');%2('PWNED ws')\"><summary>x</summary>"
                        "</details>")
             .arg(server, post),
         server + QStringLiteral("/ws")},
        {QStringLiteral("remote picture"), QStringLiteral("<img alt=\"\" src=\"http://%1/img\">").arg(server),
         server + QStringLiteral("/img")},
    };
}

// A page template's 14 parts with nothing in them (the markup goes in part 1).
const QStringList kHostileTemplateParts = {QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString(), QString(), QString()};

// Joins the markup in list order with nothing in between. Each payload therefore has to close its
// own elements or use void ones, or it would swallow those after it and upset the element counts
// in the tests.
QString allPayloads(const QList<HostilePayload> &payloads)
{
    QString markup;
    for (const HostilePayload &payload : payloads)
        markup += payload.markup;
    return markup;
}

// Writes a project with a single page that holds the payloads next to ordinary content. The
// classes and ids are hooks for the test: road-open is the insert target, road-bridge the element
// to update, paste-target the selection for pasting and own-photo the picture that must still
// load. The caller treats an empty returned path as failure.
QString hostileProject(const QString &path, const QString &payloads, const QString &photo)
{
    ProjectState state;
    state.projectID = QStringLiteral("HOSTILE1");
    pageObjPtr page = pageObj::create();
    // The same id stands in data-page-id and in pc-1 below, and the test returns to this page by
    // it after making another.
    page->setPageId(QStringLiteral("1"));
    state.pageData.append(page);
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
                                    "<div class=\"zund road-open\"><div class=\"container\">%1"
                                    "<h2 class=\"road-bridge\">Title</h2><p id=\"paste-target\">Text</p>"
                                    "<img id=\"own-photo\" alt=\"\" src=\"%2\"><i class=\"fa fa-star\"></i>"
                                    "</div></div></div>")
                         .arg(payloads, photo.toHtmlEscaped());
    return writeTestProject(path, state);
}

// Runs a bridge route's handler with the body as compact JSON. Routes that read their input from
// the query get it in the third argument and can be given an empty body.
QJsonObject runRoute(const std::function<QJsonObject(const BridgeRequest &)> &route, const QJsonObject &body,
                     const QMap<QString, QString> &query = {})
{
    return runBridgeRoute(route, QJsonDocument(body).toJson(QJsonDocument::Compact), query);
}

// Loads the address and returns true once a load has finished well. A failed load does not end the
// wait: it leaves the flag false, so the function returns false after the 30 seconds.
bool loadAndWait(QWebEngineView &view, const QUrl &url)
{
    bool loaded = false;
    // Connected before load() so the signal cannot be missed.
    auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    view.load(url);
    const bool done = waitUntil([&] { return loaded; }, 30000);
    // The lambda refers to a local of this function while the view lives on; left connected, a
    // later load would write to a variable that is gone.
    QObject::disconnect(connection);
    return done;
}

// Turns the asynchronous answer of runJavaScript into a return value by running the event loop
// until the callback has come. The value is an invalid QVariant if the script yields nothing that
// can be converted.
QVariant evaluateIn(QWebEngineView &view, const QString &script)
{
    bool done = false;
    QVariant result;
    view.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; });
    return result;
}

// A folder served under the program's scheme as a root of its own while
// the test runs (test pages without the editor's policy).
struct TestPages
{
    // The root is registered with a function that gives the folder, and that function reads dir
    // through this object, so the object has to stay where it is while the root is set.
    explicit TestPages(const QString &root) : root(root)
    {
        LocalFileRoots::instance().setRoot(root, [this] { return dir.path(); });
    }
    // The destructor's body runs before the members are destroyed, so the root is withdrawn while
    // its folder still exists.
    ~TestPages() { LocalFileRoots::instance().removeRoot(root); }
    // Writes one file into the folder and returns its address under the root. The file is closed
    // on return, so its content is on disk before the caller can load the address.
    QUrl write(const QString &name, const QByteArray &content)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return LocalFileRoots::fileURL(root, name);
    }

    QString root;
    QTemporaryDir dir;
};

} // namespace

// Six roads bring the same markup in as elements, and a seventh, the browser's paste, brings it as
// text. The container of each road after the bridge update has a class of its own, so its arrival
// can be awaited by counting that class. What ran, what connected and what was saved is checked
// once, after the last road.
TEST(HostileMarkup, NothingRunsNorLoadsOnAnyRoadAndTheSavedFileKeepsIt)
{
    // Declared first and so destroyed last, after the window that has the project in it open.
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("id_rsa"));
    {
        QFile key(secret);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        // Known content: a srcdoc script that managed to read the file would carry this text in
        // its PWNED post. The inner block closes the file, so it is complete before a payload
        // names it.
        key.write("PRIVATE-KEY-MATERIAL");
    }
    ConnectionCounter counter;
    const QList<HostilePayload> payloads = hostilePayloads(counter.port(), secret);
    const QString markup = allPayloads(payloads);

    // What the test adds to the support folder goes again however it ends,
    // so the test runs again in the same process.
    const QString core = getCoreZundRootPath(supportFolderPath());
    // Makes the parent of core but not core itself. If core were made here, the check below would
    // find it and the shipped sections would not be copied.
    QDir().mkpath(QFileInfo(core).path());
    QDir().mkpath(supportFolderPath() + QStringLiteral("/icons"));
    QDir().mkpath(supportFolderPath() + QStringLiteral("/templates"));
    // Built once the folders exist and before the test copies or writes into them. Set-up added
    // later belongs below this line, so that the guard covers it.
    const LibraryGuard added({QFileInfo(core).path(), core, supportFolderPath() + QStringLiteral("/icons"),
                              supportFolderPath() + QStringLiteral("/templates")});

    // A library section that carries the payloads.
    if (!QFileInfo::exists(core))
        ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core));
    QDir().mkpath(core + QStringLiteral("/hostile-section"));
    SectionRecord record;
    record.name = QStringLiteral("Hostile Section");
    // The section list is searched for this word further down and must then give exactly one
    // result, so no other section in the library may match it.
    record.keywords = QStringLiteral("hostile");
    record.categorie = QStringLiteral("call to");
    // The markup passes through the tidying for template storage first, so this road also shows
    // that the tidying keeps the payloads whole: the saved file is compared with the untidied
    // markup.
    record.zundHTML = tidyHTMLForTemplateStorage(
        QStringLiteral("<div class=\"zund road-section\"><div class=\"container\">%1</div></div>").arg(markup));
    record.framework = QStringLiteral("bootstrap5");
    record.id = QStringLiteral("core-hostile-section");
    ASSERT_TRUE(writeSectionFile(core + QStringLiteral("/hostile-section/data.znd"), sectionDictionary(record)));

    // A page template that carries them.
    {
        // A copy, since the shared list stays empty. The fourteen parts joined below give thirteen
        // separators, so the empty parts keep their places and the markup is read back as part 1.
        QStringList parts(kHostileTemplateParts);
        parts[1] = QStringLiteral("<div class=\"zund road-template\"><div class=\"container\">%1</div></div>").arg(markup);
        PageTemplateWriteInput input;
        input.name = QStringLiteral("Hostile Template");
        input.framework = QStringLiteral("bootstrap5");
        QString error;
        ASSERT_TRUE(writePageTemplate(supportFolderPath() + QStringLiteral("/templates/Hostile Template"),
                                      parts.join(QStringLiteral("/**TEMPLATE**/")), input, &error))
            << error.toStdString();
    }

    // The page's own files still load: a picture of the project by its
    // path, and the shipped icon font.
    const QString photo = dir.filePath(QStringLiteral("my photo (1).png"));
    // The width of 8 is what the page is asked for later: a picture that failed to load reports a
    // natural width of 0. The file name has a space and brackets, so its path must survive being
    // turned into an address.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(photo));
    const QString shippedIcons = resourceRootPath() + QStringLiteral("/icons/fork-awesome");
    const QString icons = supportFolderPath() + QStringLiteral("/icons/fork-awesome");
    // Without the shipped font folder the font check at the end is left out rather than failed.
    const bool iconFont = QFileInfo::exists(shippedIcons);
    if (iconFont && !QFileInfo::exists(icons))
        ASSERT_TRUE(copyFolderRecursively(shippedIcons, icons));

    const QString project = hostileProject(dir.filePath(QStringLiteral("Hostile.zund")), markup, photo);
    ASSERT_FALSE(project.isEmpty());
    // Declared before the window and so destroyed after it, because the window's document is given
    // a pointer to it.
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    // The drop further down lands at 300,120 in the canvas, so the view needs a size that holds
    // that point.
    window.resize(1200, 800);
    window.show();
    QStringList ran;
    // Opened as a project.
    ASSERT_TRUE(openAndWait(window, project));
    WebCanvasView &canvas = *window.WKwebCanvas();
    // Kept to compare after the last road: a refresh, or another payload that navigated the page,
    // would change the address.
    const QUrl editor = canvas.url();
    EXPECT_EQ(editor.scheme(), LocalFileRoots::kScheme);
    // Only appDebug messages that begin with PWNED are recorded, so ordinary debug messages don't
    // fail the test.
    QObject::connect(&canvas, &WebCanvasView::scriptMessageReceived, &window,
                     [&](const QString &name, const QVariant &body) {
                         if (name == QLatin1String("appDebug") && body.toString().startsWith(QLatin1String("PWNED")))
                             ran << body.toString();
                     });
    BridgeDocumentHost *host = &window.bridgeHost();
    // jsLiteral quotes the selector for the script, so quotes in it are harmless. A script that
    // gives no value counts as 0, which makes a wait for a count go on rather than end early.
    const auto count = [&](const QString &selector) {
        return evaluateNow(canvas, QStringLiteral("document.querySelectorAll(%1).length").arg(jsLiteral(selector))).toInt();
    };

    // Set through the bridge, as an assistant's element update.
    const QString heading =
        evaluateNow(canvas, QStringLiteral("document.querySelector('.road-bridge').getAttribute('data-zundsapp-layer-id')"))
            .toString();
    // The route addresses elements by their layer id; with an empty one the update below would
    // have no target and the road would prove nothing.
    ASSERT_FALSE(heading.isEmpty());
    const QJsonObject updated = runRoute([host](const BridgeRequest &r) { return handleTargetElementUpdateRoute(host, r); },
                                         QJsonObject{{"targetIDs", QJsonArray{heading}}, {"html", markup}});
    EXPECT_TRUE(updated.value("ok").toBool()) << QJsonDocument(updated).toJson().constData();

    // Pasted from another project.
    QVariantMap clip;
    // Gives each known clipboard key an empty list first. The inserts that follow replace the
    // values of the keys they name, so the clip has the full set of keys with content in just a
    // few.
    for (const QString &key : objectClipboardKeys())
        clip.insert(key, QVariantList{});
    // Differs from HOSTILE1, the id of the open project, which is what makes this a paste from
    // another project.
    clip.insert(QStringLiteral("project_ID"), QStringLiteral("OTHER001"));
    clip.insert(QStringLiteral("framework"), QStringLiteral("bootstrap"));
    clip.insert(QStringLiteral("items"),
                QVariantList{QVariantMap{{"html", QStringLiteral("<div class=\"road-paste\">%1</div>").arg(markup)}}});
    ASSERT_TRUE(DataPasteboard::instance().writeData(kObjectClipboardType, encodeObjectClipboard(clip)));
    // Pasting works from the selection, so the target is chosen first. The count of 1 below then
    // shows that the clip was inserted once and as an element.
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('paste-target'))"));
    canvas.paste();
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".road-paste")) == 1; }));

    // Pasted from a web browser (HTML and its text): it arrives as text.
    {
        // Allocated with new because the clipboard takes ownership in setMimeData(). The markup is
        // offered in both flavours, as a browser does, so the canvas has the HTML at hand and must
        // still use the text.
        auto *copied = new QMimeData;
        copied->setHtml(QStringLiteral("<div class=\"road-browser\">%1</div>").arg(markup));
        copied->setText(QStringLiteral("<div class=\"road-browser\">%1</div>").arg(markup));
        QGuiApplication::clipboard()->setMimeData(copied);
    }
    // The paste before this one may have moved the selection, so the target is chosen again.
    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('paste-target'))"));
    canvas.paste();
    // Looks for the tag's source in the text of a paragraph. Had the HTML been parsed, the
    // characters would be gone from the text and an element of that class would exist, which the
    // next check rules out.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, "Array.prototype.some.call(document.querySelectorAll('#doc-root p'),"
                                   " function (p) { return p.textContent.indexOf('class=\"road-browser\"') >= 0; })")
            .toBool();
    }));
    EXPECT_EQ(count(QStringLiteral(".road-browser")), 0);

    // Dragged onto the canvas as text from another program.
    {
        // On the stack, unlike the clipboard's data: drag events only point to their data, and
        // sendEvent() returns after the event has been handled, so it lives long enough.
        QMimeData dragged;
        dragged.setText(QStringLiteral("<div class=\"road-drop\">%1</div>").arg(markup));
        const QPoint at(300, 120);
        // Follows the order of a real drag: enter, move, drop. The button is down for the first
        // two and released for the drop. If the enter event is not accepted, a real drag would not
        // go on to drop, so the test stops there.
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &drop);
    }
    // Text that is dropped becomes elements, unlike the browser's paste, so this road counts among
    // the six.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".road-drop")) == 1; }));

    // Inserted as a library section.
    documentSections(window)->refreshZundLibrary();
    // The section's path is taken from the listing rather than built here, so finding the section
    // is part of the road.
    const QJsonObject listing = runRoute([host](const BridgeRequest &r) { return handleSectionListRoute(host, r); }, {},
                                         {{"search", "hostile"}});
    const QJsonArray found = listing.value("zunds").toArray();
    ASSERT_EQ(found.size(), 1) << QJsonDocument(listing).toJson().constData();
    // The section opened with the project is the target; its layer id is read from the page
    // because the editor assigns it.
    const QString sectionID =
        evaluateNow(canvas, "document.querySelector('.road-open').getAttribute('data-zundsapp-layer-id')").toString();
    const QJsonObject inserted = runRoute(
        [host](const BridgeRequest &r) { return handleSectionInsertRoute(host, r); },
        QJsonObject{{"zunds", QJsonArray{QJsonObject{{"zundPath", found.first().toObject().value("path")},
                                                     {"targetID", sectionID},
                                                     {"insertPosition", 1},
                                                     {"insertLocation", 1}}}}});
    // The route's answer tells how many sections it took; their arrival in the page is awaited
    // separately.
    EXPECT_EQ(inserted.value("insertedZunds").toInt(), 1) << QJsonDocument(inserted).toJson().constData();
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".road-section")) == 1; }));

    // A page made from the page template.
    PageOperations &pages = documentPageOperations(window.document());
    const QList<pageTemplate> library = pageTemplateSource().pageTemplates();
    // The iterator points into library, which has to stay alive until the template has been read.
    const auto entry = std::find_if(library.begin(), library.end(),
                                    [](const pageTemplate &t) { return t.name == QLatin1String("Hostile Template"); });
    ASSERT_NE(entry, library.end());
    std::optional<NewPageRequest> request = pageTemplateSource().readPageTemplate(*entry);
    ASSERT_TRUE(request);
    // The template gives the content, and the name and id are added here. The id 7 differs from
    // that of the open page, 1.
    request->insert(QStringLiteral("Name"), QStringLiteral("From Template"));
    request->insert(QStringLiteral("pageID"), QStringLiteral("7"));
    pages.processCreateNewPage(*request);
    // The count is taken in the same document as the other roads, so the new page's content stands
    // beside that of page 1.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral(".road-template")) == 1; }));
    // Goes back to the first page, which has the picture and the icon that are checked next.
    pages.setActiveProjPage(QStringLiteral("1"));

    // Each road's payloads are in the project, and the page still loads its
    // own files: a moment for anything that would run or connect.
    const int roads = 6;
    // The markup has one object element, so six of them mean that each road has delivered its
    // copy.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("#doc-root object")) == roads; }));
    // A picture that failed also reports complete, so it is the natural width that shows it was
    // loaded.
    EXPECT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, "var i = document.getElementById('own-photo'); i.complete && i.naturalWidth === 8")
            .toBool();
    }));
    if (iconFont)
        EXPECT_TRUE(waitUntil([&] {
            // A font face is not loaded until something uses it, so each poll asks for it and a
            // later poll sees the status. The quotes are stripped because a family name can be
            // reported with them, and the empty catch keeps a failed load from raising an
            // unhandled rejection.
            return evaluateNow(canvas, "Array.from(document.fonts).some(function (f) {"
                                       "  if (f.family.replace(/['\"]/g, '') !== 'ForkAwesome') return false;"
                                       "  f.load().catch(function () {}); return f.status === 'loaded'; })")
                .toBool();
        }));
    // That nothing happens cannot be waited for as an event, so the payloads get a fixed time to
    // act before the checks.
    settle(1500);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(counter.connections, 0) << counter.seen().toStdString();
    EXPECT_EQ(canvas.url(), editor);
    // Each file frame must still be at about:blank. One that had loaded something either reports
    // another address or throws on access because it is of another origin; both are counted, so 0
    // is expected.
    EXPECT_EQ(evaluateNow(canvas, "Array.prototype.filter.call(document.querySelectorAll('.h1-file-frame'),"
                                  " function (f) { try { return f.contentWindow.location.href !== 'about:blank'; }"
                                  " catch (e) { return true; } }).length")
                  .toInt(),
              0);

    // The saved project holds every payload of every road, as written.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    // Read back from disk rather than from the window, so the checks see what a later opening
    // would get.
    ProjectState saved;
    ASSERT_TRUE(readTestProject(project, saved));
    // The expected number is six times what one copy holds. The path of the secret stands in the
    // markup twice, in the srcdoc script and in the file frame, so it must be found at least 12
    // times. It is a lower limit because the browser's paste adds a further copy of text that
    // needs no escaping.
    for (const HostilePayload &payload : payloads)
        EXPECT_GE(saved.zundData.count(payload.keptInFile), roads * markup.count(payload.keptInFile))
            << payload.name.toStdString();
    // The browser's paste is text: its markup is in the file once more, escaped.
    EXPECT_EQ(saved.zundData.count(QStringLiteral("&lt;meta http-equiv=")), 1);
    // Escaping changes the angle brackets but not these names, so the text paste adds one to the
    // six: 7 in total. A higher number would mean that a road had stored its markup twice.
    EXPECT_EQ(saved.zundData.count(QStringLiteral("srcdoc=")), roads + 1);
    EXPECT_EQ(saved.zundData.count(QStringLiteral("http-equiv=")), roads + 1);
    // The prefix belongs to the canvas's form. Left in the file, it would mean that a name was not
    // turned back on saving.
    EXPECT_FALSE(saved.zundData.contains(QStringLiteral("zunds-inert-"))) << saved.zundData.toStdString();
}

// Each row is put into a detached element through Zunds.insertInert and read in two forms: live,
// as the canvas has it, and stored, as saving would write it. The first must be inert, and the
// second must be the markup again.
TEST(InertMarkup, EveryActiveFormIsKeptInertAndComesBackWhole)
{
    WebCanvasView view;
    ASSERT_TRUE(loadAndWait(view, WebCanvasView::editorPageUrl()));
    // The end of the load does not show that the editor's scripts have set up their functions, so
    // that is awaited too.
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(view, "!!(window.Zunds && Zunds.insertInert)").toBool(); }));

    struct Row
    {
        const char *markup;
        const char *live;   // must be in the canvas's form ("" for none)
        // The leading space in the rows matters: " src=" finds the real attribute but not
        // zunds-inert-src=, where a hyphen comes before the name.
        const char *absent; // must not be ("" for none)
        bool storedAsWritten; // the stored form is the markup as written
    };
    // Several rows come in pairs that mark a boundary: a preconnect link is made inert and a
    // stylesheet is not; an animation of href is, and one of transform is not. The tab inside
    // "javascript:" and the space before "vbscript:" are there because browsers drop them when
    // reading an address, so a plain comparison of the prefix would miss both.
    const Row rows[] = {
        {"<iframe srcdoc=\"<b>x</b>\"></iframe>", "zunds-inert-srcdoc", " srcdoc=", true},
        {"<iframe src=\"file:///etc/passwd\"></iframe>", "zunds-inert-src", " src=", true},
        // A name no script could set does not shield the rest.
        {"<iframe a\"b=\"1\" srcdoc=\"<b>x</b>\"></iframe>", "zunds-inert-srcdoc", " srcdoc=", false},
        {"<iframe sandbox=\"\" src=\"page.html\"></iframe>", "zunds-inert-src", " src=", true},
        {"<object data=\"x.html\"><param name=\"a\" value=\"b\"></object>", "zunds-inert-data", " data=", true},
        {"<embed src=\"x.svg\">", "zunds-inert-src", " src=", true},
        {"<portal src=\"https://example.com/\"></portal>", "zunds-inert-src", " src=", true},
        {"<base href=\"https://example.com/\">", "zunds-inert-href", " href=", true},
        {"<meta http-equiv=\"refresh\" content=\"0;url=https://example.com/\">", "zunds-inert-http-equiv",
         " http-equiv=", true},
        {"<link rel=\"preconnect\" href=\"https://example.com/\">", "zunds-inert-href", " href=", true},
        {"<link rel=\"stylesheet\" href=\"a.css\">", " href=\"a.css\"", "zunds-inert", true},
        {"<svg><script>alert(1)</script></svg>", "type=\"text/zunds-inert\"", "", true},
        {"<script type=\"module\" data-zunds-script=\"\">alert(1)</script>", "type=\"text/zunds-inert\"", "", false},
        {"<svg><a xlink:href=\"javascript:alert(1)\"><text>x</text></a></svg>", "zunds-inert-xlink:href", "", true},
        {"<a href=\"java&#9;script:alert(1)\">x</a>", "zunds-inert-href", " href=", true},
        {"<form action=\" vbscript:x\"></form>", "zunds-inert-action", " action=", true},
        {"<svg><a><animate attributeName=\"href\" to=\"javascript:alert(1)\"></animate></a></svg>",
         "zunds-inert-attributeName", " attributeName=", true},
        {"<svg><animateTransform attributeName=\"transform\" type=\"rotate\"></animateTransform></svg>",
         " attributeName=\"transform\"", "zunds-inert", true},
        {"<template><iframe srcdoc=\"x\"></iframe></template>", "zunds-inert-srcdoc", " srcdoc=", true},
        {"<div onclick=\"alert(1)\">x</div>", "zunds-onclick", " onclick=", false},
        {"<p class=\"a\" title=\"b\" onmouseover=\"alert(1)\">x</p>", "zunds-onmouseover", " onmouseover=", false},
        {"<template><p><template><b onclick=\"alert(1)\">x</b></template></p></template>", "zunds-onclick", " onclick=",
         false},
        // What neither runs nor loads a document stays as it is: pictures,
        // videos, links, custom elements and frames already kept inert.
        {"<a href=\"https://example.com/\"><img src=\"/home/u/a.png\" alt=\"\"></a><video src=\"/v.webm\" "
         "poster=\"/p.png\"></video><iframe-t src=\"https://www.youtube.com/embed/x\"></iframe-t>"
         "<zundscontainer data=\"1\"></zundscontainer><custom-widget src=\"x\"></custom-widget>",
         "", "zunds-", true},
    };
    // A JSON array is also a valid script literal, so the markup goes into the script without
    // quoting by hand.
    QJsonArray cases;
    for (const Row &row : rows)
        cases.append(QString::fromUtf8(row.markup));
    // The reference form is parsed in a document made by createHTMLDocument, which has no window
    // and so runs no scripts. Comparing two serialised forms leaves out differences that come from
    // parsing alone, such as the normal writing of an entity.
    const QString script = QStringLiteral(
        "JSON.stringify(%1.map(function (markup) {"
        "  var holder = document.createElement('div');"
        "  Zunds.insertInert(markup, holder, 'append');"
        "  var written = document.implementation.createHTMLDocument('').createElement('div');"
        "  written.innerHTML = markup;"
        "  return { live: holder.innerHTML, stored: Zunds.storage.storedCopy(holder).innerHTML,"
        "           written: written.innerHTML };"
        "}))")
                               .arg(QString::fromUtf8(QJsonDocument(cases).toJson(QJsonDocument::Compact)));
    const QJsonArray results = QJsonDocument::fromJson(evaluateNow(view, script).toString().toUtf8()).array();
    // Results are matched to rows by position. A script that failed gives an empty array, which
    // stops the test here instead of passing with nothing compared.
    ASSERT_EQ(results.size(), int(std::size(rows)));
    for (int i = 0; i < results.size(); ++i) {
        const Row &row = rows[i];
        const QJsonObject r = results.at(i).toObject();
        const QString live = r.value("live").toString();
        SCOPED_TRACE(row.markup);
        // The first character of an empty string is the terminating zero, so this skips rows that
        // have nothing to look for.
        if (*row.live)
            EXPECT_TRUE(live.contains(QLatin1String(row.live))) << live.toStdString();
        if (*row.absent)
            EXPECT_FALSE(live.contains(QLatin1String(row.absent))) << live.toStdString();
        // Where the flag is false the comparison is skipped; the row does not claim that the two
        // forms differ.
        if (row.storedAsWritten)
            EXPECT_EQ(r.value("stored").toString(), r.value("written").toString());
    }

    // Attributes set by name take the same forms, and both forms go together.
    const QString set = evaluateNow(view,
                                    "var f = document.createElement('iframe');"
                                    "Zunds.setInertAttribute(f, 'srcdoc', '<b>x</b>');"
                                    "Zunds.setInertAttribute(f, 'onload', 'x()');"
                                    "var a = document.createElement('a');"
                                    "Zunds.setInertAttribute(a, 'href', 'javascript:x()');"
                                    "var before = f.outerHTML + a.outerHTML;"
                                    "Zunds.removeInertAttribute(f, 'srcdoc');"
                                    "before + '|' + f.outerHTML")
                            .toString();
    // The part before the bar is the state before the removal and shows the two ways of renaming:
    // loading attributes get zunds-inert- and handlers zunds- in front. After it, srcdoc is gone
    // under its inert name too, while the handler that was not named stays.
    EXPECT_EQ(set, QStringLiteral("<iframe zunds-inert-srcdoc=\"<b>x</b>\" zunds-onload=\"x()\"></iframe>"
                                  "<a zunds-inert-href=\"javascript:x()\"></a>|<iframe zunds-onload=\"x()\"></iframe>"));
}

// Asks the filter's decision function directly, so the rule is tested without a page and without
// the other layers.
TEST(CanvasRequests, OnlyTheProgramsSchemeAndInlineDataPass)
{
    using Type = QWebEngineUrlRequestInfo::ResourceType;
    struct Row
    {
        const char *url;
        Type type;
        bool allowed;
    };
    const Row rows[] = {
        {"zunds://local/resources/editor/index.html", Type::ResourceTypeMainFrame, true},
        {"zunds://local/home/u/photo.png", Type::ResourceTypeImage, true},
        {"zunds://local/icons/set/fonts/a.woff2", Type::ResourceTypeFontResource, true},
        {"data:image/png;base64,AAAA", Type::ResourceTypeImage, true},
        {"blob:zunds://local/1234", Type::ResourceTypeMedia, true},
        {"zunds://elsewhere/a.png", Type::ResourceTypeImage, false},
        {"file:///etc/passwd", Type::ResourceTypeXhr, false},
        {"file:///home/u/photo.png", Type::ResourceTypeImage, false},
        {"http://127.0.0.1:8080/a.png", Type::ResourceTypeImage, false},
        {"https://fonts.example.com/a.woff2", Type::ResourceTypeFontResource, false},
        {"https://example.com/", Type::ResourceTypeMainFrame, false},
        {"ws://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false},
        {"wss://example.com/", Type::ResourceTypeWebSocket, false},
        {"zunds://local/resources/editor/index.html", Type::ResourceTypeSubFrame, false},
        {"zunds://local/home/u/a.svg", Type::ResourceTypeObject, false},
        {"zunds://local/resources/js/a.js", Type::ResourceTypeWorker, false},
        {"ftp://example.com/a.png", Type::ResourceTypeImage, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CanvasRequestFilter::allows(QUrl(QString::fromLatin1(row.url)), row.type), row.allowed)
            << row.url << " " << row.type;
}

// Runs one probe twice on one page, first in a plain view as a control and then in the canvas.
// With no policy in the page, the difference between the two comes from the canvas.
TEST(CanvasRequests, APageWithoutAPolicyOfItsOwnStillReachesNothing)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SECRET");
    }
    ConnectionCounter counter;
    TestPages pages(QStringLiteral("request-filter-test"));
    const QUrl page = pages.write(QStringLiteral("probe.html"), "<!doctype html><title>probe</title>");
    const QString probe = reachProbeScript(counter.port(), secret);

    WebCanvasView canvas; // serves the program's scheme to the plain view too

    // The same page in a plain view reaches the server: the probe can tell.
    {
        // The plain view lives only in this block, so its page is gone before the counter is
        // cleared for the second run.
        QWebEngineView plain;
        ASSERT_TRUE(loadAndWait(plain, page));
        evaluateIn(plain, probe);
        // Without this control, a probe that did not try to connect would pass the test below.
        ASSERT_TRUE(waitUntil([&] { return counter.connections >= 3; })) << counter.seen().toStdString();
    }
    counter.connections = 0;
    counter.requests.clear();

    ASSERT_TRUE(loadAndWait(canvas, page));
    // The probe finishes asynchronously, and runJavaScript does not wait for a promise, so the
    // result is passed on through the title. The script has to end in an expression that is a
    // promise, since .then is appended to it.
    canvas.page()->runJavaScript(probe + QStringLiteral(".then(function (r) { document.title = 'done:' + r; })"));
    ASSERT_TRUE(waitUntil([&] { return canvas.title().startsWith(QLatin1String("done:")); }));
    // The exact title is compared: whatever the probe reports would follow the colon.
    EXPECT_EQ(canvas.title(), QStringLiteral("done:"));
    EXPECT_EQ(counter.connections, 0) << counter.seen().toStdString();
}

TEST(CanvasMessages, OnlyTheProgramsOwnMainFrameIsHeard)
{
    TestPages pages(QStringLiteral("message-test"));
    // A page without a policy of its own: its srcdoc frame is of the page's
    // origin and runs script. It tries every way to speak for the page: its
    // handlers, a function of the page that posts, the page's channel, a
    // forged post, code compiled in the page from text, and a post bound to
    // a timer of the page. Only the page's own posts are heard.
    const QByteArray child =
        "try { parent.webkit.messageHandlers.child.postMessage('direct'); } catch (e) {}"
        "try { top.webkit.messageHandlers.child.postMessage('top'); } catch (e) {}"
        "try { parent.pagePost('child', 'through the page'); } catch (e) {}"
        "try { parent.filePost('child', 'through the page\\'s file'); } catch (e) {}"
        "try { new parent.QWebChannel(parent.qt.webChannelTransport, function (c) {"
        "  c.objects.zundsBridge.postMessage('child', 'channel'); }); } catch (e) {}"
        "try { parent.dispatchEvent(new parent.CustomEvent('zunds-message-key', { detail: 'x'.repeat(40) }));"
        "  parent.dispatchEvent(new parent.CustomEvent('x'.repeat(40), { detail: '[\"child\",\"forged\"]' })); }"
        " catch (e) {}"
        "try { parent.eval(\"webkit.messageHandlers.child.postMessage('eval')\"); } catch (e) {}"
        "try { new parent.Function(\"webkit.messageHandlers.child.postMessage('function')\")(); } catch (e) {}"
        "try { parent.Error.stackTraceLimit = 1; } catch (e) {}"
        "try { parent.Error.prepareStackTrace = function () { return []; }; } catch (e) {}"
        "try { parent.pagePost('child', 'after the stack was tampered with'); } catch (e) {}"
        "try { var h = parent.webkit.messageHandlers.child; parent.setTimeout(h.postMessage.bind(h, 'bound'), 0); }"
        " catch (e) {}"
        "parent.setTimeout(function () { parent.childFinished = true; }, 0);";
    // A script file beside the inline script of the page: both post and both define a function
    // that posts, so the page's own code is tried from either place, and the frame borrows each of
    // the functions.
    pages.write(QStringLiteral("own.js"), "window.webkit.messageHandlers.main.postMessage('file');"
                                          "function filePost(name, body) {"
                                          " window.webkit.messageHandlers[name].postMessage(body); }");
    // The child script is escaped because it goes into the srcdoc attribute, where the page's
    // parser decodes it once. own.js comes before the inline script, which is why "file" is heard
    // before 1.
    const QUrl page = pages.write(
        QStringLiteral("frames.html"),
        "<!doctype html><body><script src=\"own.js\"></script><script>function pagePost(name, body) {"
        " window.webkit.messageHandlers[name].postMessage(body); }"
        "window.webkit.messageHandlers.main.postMessage(1);</script>"
        "<iframe srcdoc=\"<script>" + QString::fromUtf8(child).toHtmlEscaped().toUtf8() + "</script>\"></iframe>"
        "</body>");
    WebCanvasView canvas;
    QStringList heard;
    // Records a message as name and body, so a post of 1 to main is kept as "main:1".
    QObject::connect(&canvas, &WebCanvasView::scriptMessageReceived,
                     [&](const QString &name, const QVariant &body) { heard << name + ':' + body.toString(); });
    ASSERT_TRUE(loadAndWait(canvas, page));
    // The frame really is the page's own origin and ran.
    EXPECT_EQ(evaluateNow(canvas, "frames[0].location.href + ' ' + (frames[0].document.scripts.length)").toString(),
              QStringLiteral("about:srcdoc 1"));
    // The frame sets this flag from a timer of the page started after the one with the bound post,
    // with the same delay, so by then that post has had its turn.
    ASSERT_TRUE(waitUntil([&] { return evaluateNow(canvas, "window.childFinished === true").toBool(); }));
    // Posts arrive in order: once the program's own post is heard, anything
    // the frame got through would have been too.
    canvas.executeJS(QStringLiteral("filePost('main', 2);"));
    ASSERT_TRUE(waitUntil([&] { return heard.contains(QStringLiteral("main:2")); }));
    // The full list in order, so a page's own post that was lost, doubled or overtaken fails as
    // well.
    EXPECT_EQ(heard.filter(QStringLiteral("main:")), (QStringList{"main:file", "main:1", "main:2"}));
    // The filter matches the word anywhere in an entry, so a frame's post would be found even if
    // it were heard under another name with "child" in its body.
    EXPECT_EQ(heard.filter(QStringLiteral("child")), QStringList()) << heard.join(',').toStdString();
    // Stacks of the page's own errors read as before.
    EXPECT_TRUE(evaluateNow(canvas, "(function named() { return new Error('x').stack; })()")
                    .toString()
                    .startsWith(QStringLiteral("Error: x\n    at named (")));

    // In the editor page a frame made past the sanitiser runs nothing either.
    ASSERT_TRUE(loadAndWait(canvas, WebCanvasView::editorPageUrl()));
    // Sets srcdoc on the element directly instead of through the editor's functions, so what stops
    // the frame's script is another layer. The page's post of 4 shows that the page itself is
    // still heard; the check on the frame comes at the end.
    canvas.executeJS(QStringLiteral(
        "var f = document.createElement('iframe');"
        "f.srcdoc = '<script>parent.webkit.messageHandlers.child.postMessage(3);</' + 'script>';"
        "document.body.appendChild(f);"
        "window.webkit.messageHandlers.main.postMessage(4);"));
    ASSERT_TRUE(waitUntil([&] { return heard.contains(QStringLiteral("main:4")); }));

    // A page not of the program's scheme is not heard at all.
    bool loaded = false;
    QObject::connect(&canvas, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    // Without a base address, setHtml() gives the page about:blank, which is not of the program's
    // scheme. The post of 5 is tried while the page is parsed and the post of 6 after it has
    // loaded.
    canvas.setHtml(QStringLiteral("<script>window.webkit.messageHandlers.main.postMessage(5);</script>"));
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    canvas.executeJS(QStringLiteral("window.webkit.messageHandlers.main.postMessage(6);"));
    // A round trip to the page after the last post, so that the script before it has run when the
    // list is read.
    EXPECT_EQ(evaluateNow(canvas, "1").toInt(), 1);
    EXPECT_FALSE(heard.contains(QStringLiteral("main:5")));
    EXPECT_FALSE(heard.contains(QStringLiteral("main:6")));
    EXPECT_EQ(heard.filter(QStringLiteral("child")), QStringList()) << heard.join(',').toStdString();
}

// The writer view has a page of its own and gives its content back by a signal instead of a saved
// file, so the markup is followed in and out again here.
TEST(HostileMarkup, WriterModeShowsTheMarkupInertAndHandsItBackWhole)
{
    ConnectionCounter counter;
    const QList<HostilePayload> payloads = hostilePayloads(counter.port(), QStringLiteral("/etc/hostname"));
    // The leading word makes the first child of the content a text node, which the typing below
    // changes without touching the payloads.
    const QString markup = QStringLiteral("Text ") + allPayloads(payloads);
    writerView writer;
    writer.resize(800, 600);
    writer.show();
    QStringList ran;
    // Connected before the content is set, so posts made while the page loads would be recorded
    // too.
    QObject::connect(writer.writerWebView(), &WebCanvasView::scriptMessageReceived,
                     [&](const QString &name, const QVariant &body) {
                         if (name == QLatin1String("appDebug") && body.toString().startsWith(QLatin1String("PWNED")))
                             ran << body.toString();
                     });
    QString handedBack;
    QObject::connect(&writer, &writerView::contentChanged, [&](const QString &html) { handedBack = html; });
    // The content is given without waiting for the writer's page; that the object element turns up
    // below shows it got there.
    writer.setContent(markup, QStringLiteral("p"));
    ASSERT_TRUE(waitUntil([&] { return writer.pageLoaded(); }));
    WebCanvasView &page = *writer.writerWebView();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(page, "document.querySelectorAll('#writer-content object').length").toInt() == 1;
    }));
    // The selectors match attributes by their real names. In the inert form the names differ, so
    // what is found here would be live.
    EXPECT_EQ(evaluateNow(page, "document.querySelectorAll('#writer-content [srcdoc], #writer-content [onerror]').length")
                  .toInt(),
              0);

    // Typing hands the element's markup back as it was written.
    evaluateNow(page, "var c = document.getElementById('writer-content'); c.firstChild.textContent = 'Typed ';"
                      "c.dispatchEvent(new Event('input')); 1");
    // The signal may come more than once; the wait ends at the version that has the typed word at
    // its start.
    ASSERT_TRUE(waitUntil([&] { return handedBack.startsWith(QLatin1String("Typed ")); }));
    // The leading space again tells the real attribute from zunds-inert-srcdoc, which the next
    // check excludes from the whole text.
    EXPECT_TRUE(handedBack.contains(QLatin1String(" srcdoc=\""))) << handedBack.toStdString();
    EXPECT_FALSE(handedBack.contains(QLatin1String("zunds-inert-"))) << handedBack.toStdString();
    // Time for a late post or connection, since its absence gives no signal to wait for.
    settle(1000);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(counter.connections, 0) << counter.seen().toStdString();
}
