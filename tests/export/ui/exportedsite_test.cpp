// A whole site as a visitor gets it: a project with every kind of element
// the component bar makes, an icon font, an image named only in the
// additional CSS, page links and an attached script that calls jQuery on
// Bootstrap 5, its files in a support folder whose path has a blank, "#",
// "%" and letters beyond ASCII. It is exported through File ▸ Export, served
// from 127.0.0.1, every page loaded in the engine and reached by clicking a
// link, and every page checked by the Nu HTML checker.
#include "exportwindow.h"

#include "app/document/wirepages.h"
#include "app/ui/wireexport.h"
#include "assets/assetrecords.h"
#include "model/text/jsliteral.h"
#include "pages/navmenus.h"
#include "pages/pageoperations.h"
#include "platform/supportpaths.h"
#include "sections/componentlibrary.h"
#include "inspector/sidebarlayout.h"
#include "inspector/ui/sidebar.h"
#include "platform/preferences.h"
#include "support/comboinput.h"
#include "support/siteserver.h"
#include "support/scriptedprompter.h"
#include "support/testenvironment.h"
#include "support/webpagescript.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

void writeSiteImage(const QString &path, const QColor &colour, int width = 16)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, 16, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// A path as the canvas names a file in markup: percent-escaped.
QString canvasPath(const QString &path)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
}

// Every address the page names on its own site (links, sources, style
// sheets, the background images it shows) asked for; the ones that fail.
QStringList unreachableAddresses(QWebEnginePage &page)
{
    runInPage(page, QStringLiteral(R"js(
        (function(){
            window.zundsCheck = null;
            var urls = [];
            function add(u){ if (u) { try { var a = new URL(u, location.href);
                if (a.origin === location.origin && urls.indexOf(a.href.split('#')[0]) < 0) urls.push(a.href.split('#')[0]); } catch (e) {} } }
            document.querySelectorAll('[src],[data-src],[href],[poster]').forEach(function(e){
                ['src','data-src','href','poster'].forEach(function(n){ var v = e.getAttribute(n); if (v && v.charAt(0) !== '#' && !/^(mailto|tel|javascript):/.test(v)) add(v); });
            });
            document.querySelectorAll('[srcset],[data-srcset]').forEach(function(e){
                (e.getAttribute('srcset') || e.getAttribute('data-srcset')).split(',').forEach(function(p){ add(p.trim().split(/\s+/)[0]); });
            });
            document.querySelectorAll('*').forEach(function(e){
                var bg = getComputedStyle(e).backgroundImage; var m = /url\("([^"]+)"\)/.exec(bg); if (m) add(m[1]);
            });
            Promise.all(urls.map(function(u){ return fetch(u).then(function(r){ return r.ok ? '' : r.status + ' ' + u; },
                                                                  function(){ return 'failed ' + u; }); }))
                .then(function(all){ window.zundsCheck = all.filter(Boolean); });
        })(); true)js"));
    QVariant answer;
    waitUntil([&] {
        answer = runInPage(page, QStringLiteral("window.zundsCheck"));
        return answer.isValid() && !answer.isNull();
    }, 30000);
    return answer.toStringList();
}

// Restores an environment variable when the test ends.
struct EnvironmentValue
{
    QByteArray name, saved;
    EnvironmentValue(const char *n, const QString &value)
        : name(n)
        , saved(qgetenv(n))
    {
        qputenv(n, value.toUtf8());
    }
    ~EnvironmentValue() { qputenv(name.constData(), saved); }
};

} // namespace

TEST(ExportedSite, everyElementKindServedLoadedClickedAndValid)
{
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    const QString checker = QStringLiteral(ZUNDS_TEST_FIXTURES) + "/../export/site-check/node_modules/vnu-jar/build/dist/vnu.jar";
    ASSERT_FALSE(java.isEmpty()) << "java is missing: run scripts/install-deps.sh";
    ASSERT_TRUE(QFileInfo::exists(checker)) << "the HTML checker is missing: run scripts/install-deps.sh";

    QTemporaryDir base;
    const QString support = base.filePath(QStringLiteral("Zunds 7"));
    EnvironmentValue supportDir("ZUNDS_SUPPORT_DIR", support);
    // The shipped icon-font set, as the program installs it.
    const QString icons = resourceRootPath() + QStringLiteral("/icons");
    QDirIterator shipped(icons, QDir::Files, QDirIterator::Subdirectories);
    while (shipped.hasNext()) {
        const QString file = shipped.next();
        const QString target = support + "/icons/" + QDir(icons).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
    ASSERT_TRUE(QFileInfo::exists(support + "/icons/fork-awesome/iconSetData"));
    // Files pasted into the project, kept in the support folder, with the
    // names users give them.
    const QString embedded = support + QStringLiteral("/pastedAssetStorage/AbCd1234/");
    const QString photo = embedded + QString::fromUtf8("crois sant #1 100% \u00e9t\u00e9.png");
    writeSiteImage(photo, Qt::darkYellow);
    writeSiteImage(embedded + "bg only.png", Qt::darkGreen);
    // Names the CSS grammar keeps inside one url(): blanks, parentheses,
    // quotes, a comma, a question mark, angle brackets.
    const QStringList cssNames = {"photo (1).png", "it's.png", "q\"uote.png", "a,img2.png", "a?b.png", "<svg onload=x>.png"};
    for (const QString &name : cssNames)
        writeSiteImage(embedded + name, Qt::darkCyan);
    ASSERT_TRUE(writeTestFile(embedded + "clip.mp4", QByteArray(64, '\0')));
    ASSERT_TRUE(writeTestFile(embedded + "sound.mp3", QByteArray(64, '\0')));

    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    const QString home = state.homePageID;
    const QString about = w.addPage(QStringLiteral("About"));
    const QString post = w.addPage(QStringLiteral("Post"));
    ASSERT_FALSE(about.isEmpty() || post.isEmpty());
    w.pages().setPageField(post, QStringLiteral("customURL"), QStringLiteral("/blog/"));
    ASSERT_EQ(state.frameworkVersion, QStringLiteral("bootstrap5"));
    // An attached script that calls jQuery, an image named only in CSS.
    w.pages().setPageField(home, QStringLiteral("pageAttachments"),
                           QVariantList{QVariantMap{{"Name", "att.js"},
                                                    {"Path", ""},
                                                    {"Data", QByteArray("$(function(){ $('.hero').attr('data-ready', '1'); });")}}});
    state.docAdditionalCSSCode = QStringLiteral(".hero{background-image:url(\"img/bg only.png\");min-height:40px}");
    state.projectAssetArray.append(makeAssetRecord(embedded + "bg only.png", QStringLiteral("project-assets"), {}, "a1"));
    // The page background the canvas shows, as the project file keeps it.
    state.bgColor = QStringLiteral("#1E2A3B");

    // The menu as the canvas shows it, on every page.
    const QVariantList items = {QVariantMap{{"Title", "Home"}, {"Type", "0"}, {"Data", home}, {"openTarget", "0"}},
                                QVariantMap{{"Title", "About"}, {"Type", "0"}, {"Data", about}, {"openTarget", "0"}},
                                QVariantMap{{"Title", "Post"}, {"Type", "0"}, {"Data", post}, {"openTarget", "0"}}};
    const QString nav = QStringLiteral("<nav class=\"navbar navbar-expand navbar-light\"><ul class=\"navbar-nav\" "
                                       "data-populate-menu-id=\"m1\">%1</ul></nav>")
                            .arg(generateListDataHTML(items, true, {}, QStringLiteral("bootstrap5")));
    w.append(home, nav + "<section class=\"container\"><div class=\"hero\">Hero</div>"
                         "<a class=\"btn btn-primary\" id=\"go\" href=\"#\">Get Started</a><img src=\"" + canvasPath(photo)
                         + "\" alt=\"Croissant\">"
                         "<div class=\"zund\" id=\"kinds\"></div></section>");
    // "Get Started" made to navigate to About in the inspector's
    // Interactions section: the link itself now names the page.
    evaluateNow(w.canvas(), QStringLiteral("Zunds.selection.select(document.getElementById('go')); true"));
    Preferences().setValue(sectionRow(SidebarSection::Interactions).collapseKey, true);
    auto *inspector = w.window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(inspector, nullptr);
    inspector->setSidebarData();
    QComboBox *interaction = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        interaction = w.window.findChild<QComboBox *>(QStringLiteral("interactionTypeBtn"));
        return interaction && interaction->isVisible();
    }));
    ASSERT_TRUE(keyComboTo(interaction, interaction->findText(QStringLiteral("Navigate to Page"))));
    QComboBox *target = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        target = w.window.findChild<QComboBox *>(QStringLiteral("interactionPagePopBtn"));
        return target && target->isVisible() && target->findData(about) >= 0;
    }));
    ASSERT_TRUE(keyComboTo(target, target->findData(about)));
    EXPECT_TRUE(waitUntil([&] {
        return evaluateNow(w.canvas(), "document.getElementById('go').getAttribute('href')") == QVariant("About.html");
    }));
    // Every component the component bar adds, added as it adds them; the
    // media the user then chose for the video and the audio player.
    QStringList actions;
    for (const CoreFesk &row : coreFeskTable())
        if (!actions.contains(row.action))
            actions << row.action;
    for (const QString &action : std::as_const(actions))
        evaluateNow(w.canvas(), QStringLiteral("addFeskToPage('core', %1, '', 2, 1, $('#kinds')); true").arg(jsLiteral(action)));
    EXPECT_GT(evaluateNow(w.canvas(), "$('#kinds').children().length").toInt(), 40);
    // What the user writes around them: headings that lead down to the
    // cards' and the modal's titles.
    evaluateNow(w.canvas(), QStringLiteral("$('#kinds > .card, #kinds > .modal').each(function(){"
                                           "$(this).before('<h3>Part</h3><h4>Detail</h4>');}); true"));
    evaluateNow(w.canvas(), QStringLiteral("$('#kinds form').attr('data-send-to', 'owner@example.org');"
                                           "$('#kinds video source').attr('src', %1); $('#kinds audio source').attr('src', %2); true")
                                .arg(jsLiteral(canvasPath(embedded + "clip.mp4")), jsLiteral(canvasPath(embedded + "sound.mp3"))));
    w.append(about, nav + "<section class=\"container\"><h1>About <i class=\"fa fa-heart\" aria-hidden=\"true\"></i></h1>"
                          "<div class=\"hero\">Hero</div></section>");
    // Backgrounds as a hand-written project holds them: the paths as they
    // stand, in the style attribute and in a class rule.
    QString backgrounds;
    for (qsizetype i = 1; i < cssNames.size(); ++i) {
        QString css = "url(\"" + embedded + cssNames[i] + "\")";
        css.replace("q\"uote", "q\\\"uote");
        backgrounds += "<div class=\"bg\" style=\"" + QString("background-image:%1;min-height:4px").arg(css).toHtmlEscaped() + "\"></div>";
    }
    w.append(about, "<section class=\"container\"><div class=\"bgx\">x</div>" + backgrounds
                        + "<img src=\"" + embedded + "a?b.png\" alt=\"A question\"></section>");
    evaluateNow(w.canvas(), QStringLiteral("setStyleZoneText('custom-classes', %1); true")
                                .arg(jsLiteral(".bgx{background-image:url(\"" + embedded + "photo (1).png\");min-height:4px}")));
    w.append(post, nav + "<section class=\"container\"><h1>Post</h1><p><a href=\"index.html\">Back home</a></p></section>");

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    const QString folder = base.filePath(QStringLiteral("site"));
    exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    // The second time into a folder of the same name elsewhere: an unsaved
    // project's style sheet is titled after its folder.
    const QString again = base.filePath(QStringLiteral("again/site"));
    ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("again"))));
    for (const QString &into : {folder, again}) {
        exporter->setLocationChooser([into](const QString &) { return std::optional<QString>(into); });
        const qsizetype before = finished.size();
        exporter->exportProject();
        ASSERT_TRUE(waitUntil([&] { return finished.size() > before; }, 60000));
        ASSERT_TRUE(finished.last().at(0).toBool());
        for (const auto &shown : std::as_const(w.prompter.shown))
            ADD_FAILURE() << shown.title.toStdString() << ": " << shown.message.toStdString();
        w.prompter.shown.clear();
    }
    if (qEnvironmentVariableIsSet("ZUNDS_KEEP_SITE"))
        QProcess::execute("cp", {"-r", folder, qEnvironmentVariable("ZUNDS_KEEP_SITE")});
    // The same project gives the same site, byte for byte.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        QFile a(file), b(again + "/" + QDir(folder).relativeFilePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << file.toStdString();
    }
    const QStringList pageFiles = {folder + "/index.html", folder + "/about/index.html", folder + "/blog/post/index.html"};
    for (const QString &file : pageFiles)
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // Every file reached the site; no page or sheet names the user's folders
    // or carries the editor's own marks.
    for (const QString &name : cssNames + QStringList{QString::fromUtf8("crois sant #1 100% \u00e9t\u00e9.png"), "bg only.png"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/img/" + name)) << name.toStdString();
    for (QDirIterator it(folder, {"*.html", "*.css"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains(base.path().toUtf8()) || text.contains(QUrl::toPercentEncoding(base.path(), "/")))
            << f.fileName().toStdString();
        // Nor the bindings the editor kept links and forms by, nor what a
        // form's handler alone needs (its recipient).
        for (const char *mark : {"data-zundsapp-layer-id", "data-page=", "data-interaction-", "data-send-to",
                                 "owner@example.org"})
            EXPECT_FALSE(text.contains(mark)) << mark << " in " << f.fileName().toStdString();
    }
    // The recipient is in the form's handler on the server instead.
    bool handlerSendsToOwner = false;
    for (const QString &handler : QDir(folder + "/includes").entryList({"*.php"}, QDir::Files)) {
        QFile php(folder + "/includes/" + handler);
        handlerSendsToOwner = handlerSendsToOwner || (php.open(QIODevice::ReadOnly) && php.readAll().contains("owner@example.org"));
    }
    EXPECT_TRUE(handlerSendsToOwner);

    SiteServer server(folder);
    ConsolePage page;
    QWebEngineView view;
    view.setPage(&page);
    view.resize(1200, 900);
    view.show();
    int loads = 0;
    bool lastOK = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
        ++loads;
        lastOK = ok;
    });
    auto checkShownPage = [&](const QString &path) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(lastOK);
        EXPECT_EQ(page.url().path(), path);
        EXPECT_TRUE(waitUntil([&] { return runInPage(page, "document.fonts.status === 'loaded'").toBool(); }, 20000));
        // A visitor clicks once the page's preloader has faded.
        EXPECT_TRUE(waitUntil([&] {
            return runInPage(page, "(function(){var p=document.querySelector('.page-preloader');"
                                   "return !p || getComputedStyle(p).visibility === 'hidden';})()").toBool();
        }, 20000));
        EXPECT_EQ(unreachableAddresses(page), QStringList());
    };
    page.load(QUrl(server.address()));
    ASSERT_TRUE(waitUntil([&] { return loads == 1; }, 30000));
    checkShownPage("/");
    // The attached script ran with jQuery; the image named only in CSS shows.
    EXPECT_TRUE(waitUntil([&] { return runInPage(page, "document.querySelector('.hero').getAttribute('data-ready')") == "1"; }));
    EXPECT_TRUE(runInPage(page, "getComputedStyle(document.querySelector('.hero')).backgroundImage").toString().contains("bg%20only.png"));
    EXPECT_EQ(runInPage(page, "getComputedStyle(document.body).backgroundColor"), QVariant("rgb(30, 42, 59)"));
    EXPECT_EQ(runInPage(page, "(function(){var i=document.querySelector('img[alt=\"Croissant\"]');"
                              "return i.complete && i.naturalWidth > 0 || !!i.getAttribute('data-src');})()"),
              QVariant(true));

    // "Get Started" leads to About; there the icon font draws; the menu leads on.
    ASSERT_TRUE(clickElement(view, "#go"));
    ASSERT_TRUE(waitUntil([&] { return loads == 2; }, 30000));
    checkShownPage("/about/");
    EXPECT_TRUE(waitUntil([&] {
        return runInPage(page, "Array.from(document.fonts).some(function(f){return /ForkAwesome/.test(f.family) && f.status === 'loaded';})")
            .toBool();
    }, 20000));
    EXPECT_TRUE(server.served.join('\n').contains("fonts/forkawesome-webfont.woff2")) << server.served.join('\n').toStdString();
    ASSERT_TRUE(clickElement(view, ".navbar-nav li:nth-child(3) a"));
    ASSERT_TRUE(waitUntil([&] { return loads == 3; }, 30000));
    checkShownPage("/blog/post/");
    ASSERT_TRUE(clickElement(view, ".navbar-nav li:nth-child(1) a"));
    ASSERT_TRUE(waitUntil([&] { return loads == 4; }, 30000));
    checkShownPage("/");

    EXPECT_TRUE(server.failed.isEmpty()) << server.failed.join('\n').toStdString();
    EXPECT_TRUE(page.errors.isEmpty()) << page.errors.join('\n').toStdString();
    view.setPage(nullptr);

    // The Nu HTML checker, once over every page.
    QProcess nu;
    nu.start(java, QStringList{"-jar", checker, "--errors-only", "--format", "gnu"} + pageFiles);
    ASSERT_TRUE(nu.waitForFinished(180000));
    EXPECT_EQ(nu.exitCode(), 0) << nu.readAllStandardError().toStdString() << nu.readAllStandardOutput().toStdString();
}
