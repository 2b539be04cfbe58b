// The export road with the real engine and the real editor page: a new
// project with two pages exported through File ▸ Export, asked again on a
// second export, and one exported page loaded back in the engine.
#include "exportwindow.h"

#include "app/shell/ui/documentshell.h"
#include "app/notices/ui/noticearea.h"
#include "app/shell/toolwindowopeners.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "platform/workspace.h"
#include "app/document/wirepages.h"
#include "app/help/ui/workingsheet.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wireexport.h"
#include "canvas/bridge/canvasviewstate.h"
#include "controls/controltheme.h"
#include "controls/settingsviewstyle.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/viewanimations.h"
#include "export/ui/exportsettingssheet.h"
#include "fonts/fontservices.h"
#include "pages/pageoperations.h"
#include "preview/previewhooks.h"
#include "assets/assetrecords.h"
#include "support/scriptedprompter.h"
#include "support/siteserver.h"
#include "support/testprojects.h"
#include "support/webpagescript.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QXmlStreamReader>
#include <QDialog>
#include <QDirIterator>
#include <QScopeGuard>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Whether the window's notices hold one of the type.
bool showsNotice(ExportWindow &w, const char *type)
{
    for (const NoticeCard &card : w.window.shell()->notices()->stack().notificationStack())
        if (card.id == QLatin1String(type))
            return true;
    return false;
}

} // namespace

TEST(ExportRoad, exportProjectAskTheSecondTimeAndLoadThePage)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    const QString home = state.homePageID;
    ASSERT_FALSE(home.isEmpty());
    // Content as a user would have made it: a section with a link to the
    // home page and an inline handler the canvas keeps as zunds-onclick.
    evaluateNow(w.canvas(), QStringLiteral("Zunds.insertInert('<section class=\"container\"><h1 onclick=\"void 0\">Hello</h1>"
                                           "<a href=\"index.html\">Home</a><script>window.siteScriptRan = 1;</script>"
                                           "<form id=\"contact\" data-send-to=\"owner@example.org\" data-success-page=\"%1\"><input name=\"name\" required>"
                                           "<button type=\"submit\">Go</button></form>"
                                           "<p data-animation=\"fadeInUp\">Arrives</p></section>', "
                                           "document.getElementById('pc-%2'), 'append');"
                                           "true")
                                .arg(home, home));

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("My Site"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
    exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    QStringList sounds;
    w.window.document().setSoundPlayer([&](const QString &name) { sounds << name; });
    // The site has a form: the window's own alert says it needs PHP; the
    // user ticks its box, and later exports say nothing more.
    Preferences().setText(QStringLiteral("hideFormExportAlert"), QStringLiteral("0"));
    QStringList formAlerts;
    QTimer alertWatch;
    QObject::connect(&alertWatch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->checkBox())
            return;
        formAlerts << box->text() + QLatin1Char('|') + box->checkBox()->text();
        box->checkBox()->setChecked(true);
        box->button(QMessageBox::Ok)->click();
    });
    alertWatch.start(20);

    exporter->exportProject();
    EXPECT_TRUE(exporter->workingView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    ASSERT_TRUE(finished.first().at(0).toBool());
    EXPECT_EQ(formAlerts,
              QStringList{QStringLiteral("Your exported project contains a form. Forms will only work when hosted on a "
                                         "server with PHP enabled. When run from the desktop, form submissions will not "
                                         "be processed.|Don't show this warning in future.")});
    EXPECT_EQ(Preferences().stringValue(QStringLiteral("hideFormExportAlert")), QStringLiteral("1"));
    // The working view leaves after the run, its line emptied, and is back
    // at its place for the next run.
    const QPoint place = exporter->workingView()->pos();
    ASSERT_TRUE(waitUntil([&] { return !exporter->workingView()->isVisible(); }, 10000));
    EXPECT_EQ(exporter->workingView()->infoLabel()->text(), QString());
    EXPECT_EQ(exporter->workingView()->progressBar()->value(), 0);
    EXPECT_EQ(exporter->workingView()->pos(), place);
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Glass")}) << "the finished export rings once";
    QFile index(folder + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<h1 onclick=\"void 0\">Hello</h1>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("zunds-on")));
    // The canvas kept the project's script inert; the site gets it back as written.
    EXPECT_TRUE(html.contains(QStringLiteral("<script>window.siteScriptRan = 1;</script>"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("zunds-inert")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"./\"")));
    // The page's form reached its handler before the export data.
    // After sending, the form leads to the page by its address, not by its id.
    EXPECT_TRUE(html.contains(QStringLiteral("<form id=\"contact\" data-success-page=\"./\" data-form-handler=\"contact\">")))
        << html.toStdString();
    QFile handler(folder + QStringLiteral("/includes/contact.php"));
    ASSERT_TRUE(handler.open(QIODevice::ReadOnly));
    const QByteArray php = handler.readAll();
    EXPECT_TRUE(php.contains("$name = trim((string)($_POST['name'] ?? ''));"));
    // The recipient is the handler's to know; the page does not show it.
    EXPECT_TRUE(php.contains("owner@example.org"));
    EXPECT_FALSE(html.contains(QStringLiteral("owner@example.org")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/style.css")));
    // A project without a favicon carries the program's own; an animated
    // element brings the animation style sheet.
    EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"shortcut icon\" type=\"image/png\" href=\"favicon.png\">")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/favicon.png")).size() > 0);
    EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"css/animate.min.css")))
        << html.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/css/animate.min.css")));

    // The second export into the folder asks; "Cancel" exports nothing.
    w.prompter.choiceAnswers = {2};
    exporter->quickExport();
    ASSERT_FALSE(w.prompter.shown.isEmpty());
    EXPECT_EQ(w.prompter.shown.last().kind, QStringLiteral("choice"));
    EXPECT_EQ(finished.size(), 1);
    w.prompter.choiceAnswers = {0};
    exporter->quickExport();
    EXPECT_TRUE(exporter->workingView()->isVisible());
    // Faded in whole again, not left as the last run's leaving faded it.
    EXPECT_TRUE(waitUntil([&] { return ViewAnimations::viewOpacity(exporter->workingView()) == 1.0; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }, 60000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    EXPECT_EQ(sounds.size(), 2) << "a quick export rings too";
    EXPECT_EQ(formAlerts.size(), 1) << "the ticked box keeps the form alert away";
    alertWatch.stop();

    // The exported page in the engine: its style sheet and scripts load and
    // nothing reports an error.
    ConsolePage page;
    QWebEngineView view;
    view.setPage(&page);
    bool loaded = false, ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool success) {
        loaded = true;
        ok = success;
    });
    view.resize(1000, 700);
    view.show();
    page.load(QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 30000));
    EXPECT_TRUE(ok);
    QVariant ready;
    bool answered = false;
    page.runJavaScript(QStringLiteral("[typeof bootstrap !== 'undefined', document.styleSheets.length >= 2, "
                                      "getComputedStyle(document.querySelector('.container')).paddingLeft !== '0px']"
                                      ".join(',')"),
                       [&](const QVariant &v) {
                           ready = v;
                           answered = true;
                       });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 10000));
    EXPECT_EQ(ready.toString(), QStringLiteral("true,true,true"));
    // The animated element plays its animation once it is in view.
    QString animation;
    ASSERT_TRUE(waitUntil(
        [&] {
            bool asked = false;
            page.runJavaScript(QStringLiteral("(function(){var e=document.querySelector('[data-animation]');"
                                              "return e.classList.contains('animated')?getComputedStyle(e).animationName:'';})()"),
                               [&](const QVariant &v) {
                                   animation = v.toString();
                                   asked = true;
                               });
            waitUntil([&] { return asked; }, 5000);
            return !animation.isEmpty();
        },
        10000));
    EXPECT_EQ(animation, QStringLiteral("fadeInUp"));
    EXPECT_TRUE(page.errors.isEmpty()) << page.errors.join('\n').toStdString();
    view.setPage(nullptr);
}

// While the pages are written the working view counts them: the user reads
// "Writing page n of N" with n going up to the last page.
TEST(ExportRoad, theWorkingViewCountsThePagesAsTheyAreWritten)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ASSERT_FALSE(w.addPage(QStringLiteral("About")).isEmpty());
    ASSERT_FALSE(w.addPage(QStringLiteral("Contact")).isEmpty());
    const int pages = int(w.pages().state()->pageData.size());
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Counted"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
    // What the label shows each time the count moves (the window's own
    // handler has set it by then).
    QStringList shown;
    QObject::connect(&exporter->run(), &ExportRun::pagesWritten, &w.window,
                     [&](int, int) { shown << exporter->workingView()->infoLabel()->text(); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    exporter->quickExport();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    ASSERT_TRUE(finished.first().at(0).toBool());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("Writing page %1 of %1").arg(pages)) << shown.join('|').toStdString();
    int last = 0;
    for (const QString &text : shown) {
        if (text == QLatin1String("Writing Files"))
            continue; // before the first page is on disk
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Writing page (\\d+) of (\\d+)$")).match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_EQ(m.captured(2).toInt(), pages);
        EXPECT_GE(m.captured(1).toInt(), last);
        last = m.captured(1).toInt();
    }
}

namespace {

// Where previews and publishing end, recorded.
struct RecordingPreviewHooks : PreviewHooks
{
    QStringList loaded, uploaded;
    void loadPreview(const QString &folder) override { loaded << folder; }
    void uploadSiteToServer(const QString &folder, const std::function<void()> &done) override
    {
        uploaded << folder;
        // The upload reads the site while it is still there.
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.html")));
        done();
    }
};

} // namespace

TEST(ExportRoad, previewTemplateAndPublishingRunsEndWithTheirOwners)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    // Installed after the window, whose mail-server wiring installs its own.
    auto hooks = std::make_shared<RecordingPreviewHooks>();
    NeighbourHook<PreviewHooks>::install(hooks);
    const std::shared_ptr<void> uninstall(nullptr, [](void *) { NeighbourHook<PreviewHooks>::install(nullptr); });
    ProjectState &state = *w.pages().state();
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    const ExportSettings settings = ExportSettings::fromArchive(state.exportSettings);
    ASSERT_TRUE(settings.cleanURL);

    // A site-template run and a preview: plain page files, no sitemap, no
    // question and no working view, even into a folder an earlier preview wrote.
    QTemporaryDir out;
    state.siteWebAddress = QStringLiteral("https://example.org");
    const QString preview = out.filePath(QStringLiteral("preview"));
    using Kind = ExportController::RunKind;
    const qsizetype asked = w.prompter.shown.size();
    // Where the system always shows scroll bars, the window's preview hides
    // its pages' (a device shows its whole width); a site template keeps them.
    const bool forced = std::exchange(canvasViewState().scrollBarsForced, true);
    for (Kind kind : {Kind::SiteTemplate, Kind::Preview}) {
        const qsizetype before = finished.size();
        ASSERT_TRUE(exporter->processExport(settings, preview, kind));
        EXPECT_FALSE(exporter->workingView()->isVisible());
        ASSERT_TRUE(waitUntil([&] { return finished.size() > before; }, 60000));
        EXPECT_TRUE(finished.last().at(0).toBool());
        EXPECT_TRUE(QFileInfo::exists(preview + QStringLiteral("/index.html")));
        EXPECT_FALSE(QFileInfo::exists(preview + QStringLiteral("/sitemap.xml")));
        QFile sheet(preview + QStringLiteral("/style.css"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        EXPECT_EQ(sheet.readAll().contains("::-webkit-scrollbar {width: 0px !important;"), kind == Kind::Preview);
    }
    canvasViewState().scrollBarsForced = forced;
    EXPECT_EQ(w.prompter.shown.size(), asked);
    EXPECT_EQ(hooks->loaded, QStringList{preview});

    // Publishing writes into a private folder of its own, removed after the
    // upload; its progress is the publishing window's to show.
    const qsizetype before = finished.size();
    ASSERT_TRUE(exporter->exportForPublish());
    EXPECT_FALSE(exporter->workingView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return finished.size() > before; }, 60000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    ASSERT_EQ(hooks->uploaded.size(), 1);
    const QString published = hooks->uploaded.first();
    EXPECT_NE(published, preview);
    EXPECT_FALSE(QFileInfo(QFileInfo(published).path()).permissions() & QFile::ReadOther);
    EXPECT_FALSE(QFileInfo::exists(published)) << "the publishing folder goes after the upload";
}

namespace {

// Runs zund-export on `project` into `out`: its exit code (-1 when it did
// not end), its standard error in `errors`.
int runExportTool(const QString &project, const QString &out, QString *errors)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export"), {project, out});
    const bool ended = run.waitForFinished(120000);
    *errors = QString::fromLocal8Bit(run.readAllStandardError());
    return ended && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

} // namespace

// The export tool on a project whose image is embedded: it writes the site
// and ends with it, as the export ends in the program.
TEST(ExportRoad, theExportToolFinishesAProjectWithAnEmbeddedImage)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&png, "PNG");
    const QString source = QStringLiteral("/gone/away/photo.png");
    ProjectState state;
    state.projectID = QStringLiteral("EMBEDEX1");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<img id=\"pic\" src=\"%1\" alt=\"Photo\"><form id=\"ask\" "
                                    "data-send-to=\"owner@example.org\"><input name=\"n\"><button type=\"submit\">Go"
                                    "</button></form></section></div>")
                         .arg(source);
    state.projectAssetArray.append(withAssetField(makeAssetRecord(source, QStringLiteral("project-assets"), {}, "e1"),
                                                  QStringLiteral("embedded"), QStringLiteral("true")));
    archive::Value embedded = archive::Value::dictionary();
    embedded.appendEntry(QStringLiteral("data"), archive::Value::data(png.data()));
    embedded.appendEntry(QStringLiteral("name"), archive::Value::string(QStringLiteral("photo.png")));
    embedded.appendEntry(QStringLiteral("path"), archive::Value::string(source));
    state.projectEmbeddedAssetArray.append(embedded);
    const QString project = writeTestProject(dir.filePath(QStringLiteral("embedded.zund")), state);
    ASSERT_FALSE(project.isEmpty());

    QElapsedTimer clock;
    clock.start();
    QString errors;
    // The site has a form: the tool prints the alert a window would show and goes on.
    Preferences().setText(QStringLiteral("hideFormExportAlert"), QStringLiteral("0"));
    Preferences().sync();
    EXPECT_EQ(runExportTool(project, dir.filePath(QStringLiteral("site")), &errors), 0) << errors.toStdString();
    EXPECT_LT(clock.elapsed(), 90000) << "it waited for its own time limit";
    EXPECT_TRUE(errors.contains(QStringLiteral("zund-export: Your exported project contains a form.")))
        << errors.toStdString();
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("site/img/photo.png"))).width(), 8);
    EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("site/index.html"))).size() > 0);
}

// The web engine flags the export tool adds to the caller's: its page's
// script engine favours memory and the engine runs in its mode for devices
// short of memory, unless the caller says otherwise (the script engine's
// flags, or the mode switched on or off), and without the sandbox the page
// process starts on its own. Read from the switches the engine lists on
// standard error when it starts without a graphics context.
TEST(ExportRoad, theExportToolAddsItsEngineFlagsOnlyWhereTheCallerGaveNone)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("FLAGS01");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<p>Flags</p></section></div>");
    const QString project = writeTestProject(dir.filePath(QStringLiteral("flags.zund")), state);
    ASSERT_FALSE(project.isEmpty());
    const QByteArray inherited = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    struct Case
    {
        const char *callerAdds;
        QStringList listed;    // "switch" or "switch value"
        QStringList notListed; // switch names
    } cases[] = {
        {"", {"js-flags --optimize-for-size", "enable-low-end-device-mode", "no-zygote"}, {}},
        {"--disable-low-end-device-mode", {"disable-low-end-device-mode"}, {"enable-low-end-device-mode"}},
        {"--enable-low-end-device-mode", {"enable-low-end-device-mode"}, {"disable-low-end-device-mode"}},
        {"--js-flags=--max-lazy", {"js-flags --max-lazy", "enable-low-end-device-mode"}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.callerAdds);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QString::fromLocal8Bit(inherited + ' ' + c.callerAdds).trimmed());
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export"),
                  {project, dir.filePath(QStringLiteral("site%1").arg(++n))});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
        const qsizetype start = said.indexOf(QStringLiteral("Init Parameters:"));
        if (start < 0)
            GTEST_SKIP() << "the engine lists no switches here";
        QStringList switches;
        static const QRegularExpression line(QStringLiteral("^\\s+\\*\\s+(\\S+)[ \\t]*(\\S*)"),
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(said, start); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            switches << (m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + ' ' + m.captured(2));
        }
        for (const QString &s : c.listed)
            EXPECT_TRUE(switches.contains(s)) << s.toStdString() << " in " << switches.join(", ").toStdString();
        for (const QString &name : c.notListed)
            EXPECT_FALSE(switches.contains(name)) << name.toStdString() << " in " << switches.join(", ").toStdString();
    }
}

// An element that kept a shop's picture after its buy interaction was taken
// off: the exported page names the site's copy of the picture, never the
// file on the user's disk or the canvas's address of it, and no shop type.
TEST(ExportRoad, aShopPictureWithoutItsInteractionIsTheSitesOwnFile)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("product.png"));
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "PNG"));
    // Each with what a removed interaction may leave: the type and both
    // pictures, the pictures alone, the canvas's picture alone; and a link.
    const QString live = picture + QStringLiteral("?1700000000");
    ProjectState state;
    state.projectID = QStringLiteral("SHOPLEFT");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<button id=\"a\" data-zunds-ecommerce-type=\"snipcart\" data-item-image=\"%1\" "
                                    "data-item-image-live=\"%2\">A</button>"
                                    "<span id=\"b\" data-item-image=\"%1\" data-item-image-live=\"%2\">B</span>"
                                    "<span id=\"c\" data-item-image-live=\"%2\">C</span>"
                                    "<a id=\"d\" href=\"#\" data-item-image=\"%1\">D</a></section></div>")
                         .arg(picture, live);
    const QString project = writeTestProject(dir.filePath(QStringLiteral("shop.zund")), state);
    ASSERT_FALSE(project.isEmpty());

    QString errors;
    ASSERT_EQ(runExportTool(project, dir.filePath(QStringLiteral("site")), &errors), 0) << errors.toStdString();
    QFile index(dir.filePath(QStringLiteral("site/index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    EXPECT_FALSE(html.contains(dir.path())) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("data-item-image-live")));
    EXPECT_FALSE(html.contains(QStringLiteral("data-zunds-ecommerce-type")));
    EXPECT_TRUE(html.contains(QStringLiteral("<button id=\"a\" data-item-image=\"img/product.png\">A</button>"
                                             "<span id=\"b\" data-item-image=\"img/product.png\">B</span>"
                                             "<span id=\"c\">C</span>"
                                             "<a id=\"d\" href=\"#\" data-item-image=\"img/product.png\">D</a>")))
        << html.toStdString();
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("site/img/product.png"))).size(), QSize(6, 4));
}

// Class CSS with a fixed background: the canvas keeps it under an editor-only
// value so it does not act while editing, and the site gets the standard one
// back. The exported page, in the engine, has the background fixed.
TEST(ExportRoad, aFixedBackgroundStaysFixedOnTheExportedSite)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("FIXEDBG1");
    state.customClassData = QStringLiteral(".hero{color:red;background-attachment:fixed;}");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund hero\">"
                                    "<p id=\"words\">Fixed</p></section></div>");
    const QString project = writeTestProject(dir.filePath(QStringLiteral("fixed.zund")), state);
    ASSERT_FALSE(project.isEmpty());
    QString errors;
    ASSERT_EQ(runExportTool(project, dir.filePath(QStringLiteral("site")), &errors), 0) << errors.toStdString();

    QFile css(dir.filePath(QStringLiteral("site/style.css")));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(css.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("background-attachment:fixed;"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("zundsapp-"))) << text.toStdString();

    QWebEnginePage page;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("site/index.html"))));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(runInPage(page, QStringLiteral("getComputedStyle(document.querySelector('.hero')).backgroundAttachment"))
                  .toString(),
              QStringLiteral("fixed"));
}

// The head and tail code of the site and of a page reach the written page
// without the code fields' indentation (three no-break spaces and a space).
TEST(ExportRoad, headAndTailCodeLoseTheirEditorIndentation)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    const QString indent = QStringLiteral("\u00A0\u00A0\u00A0 ");
    ProjectState state;
    state.projectID = QStringLiteral("HEADTAIL");
    state.headerExtraCodeGlobal = indent + QStringLiteral("<meta name=\"site-code\" content=\"1\">");
    state.footerExtraCodeGlobal = indent + QStringLiteral("<!-- site tail -->");
    pageObjPtr home = pageObj::create();
    home->setHeaderExtraCode(indent + indent + QStringLiteral("<meta name=\"page-code\" content=\"2\">"));
    home->setFooterExtraCode(indent + QStringLiteral("<!-- page tail -->"));
    state.pageData = {home};
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<p>Home</p></section></div>");
    const QString project = writeTestProject(dir.filePath(QStringLiteral("headtail.zund")), state);
    ASSERT_FALSE(project.isEmpty());
    QString errors;
    ASSERT_EQ(runExportTool(project, dir.filePath(QStringLiteral("site")), &errors), 0) << errors.toStdString();
    QFile page(dir.filePath(QStringLiteral("site/index.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char *code : {"<meta name=\"site-code\" content=\"1\">", "<!-- site tail -->",
                             "<meta name=\"page-code\" content=\"2\">", "<!-- page tail -->"})
        EXPECT_TRUE(html.contains(QLatin1String(code))) << code;
    EXPECT_FALSE(html.contains(QChar(0x00A0))) << html.toStdString();
}

// A site larger than one load script and one page batch (1.3 million
// characters): its markup reaches the canvas in pieces and comes back in
// several batches while the writer writes. Every page holds its own text and
// a working link to the next, the jQuery call in the last page's script
// (which only the page sees before the writer has that page) brings jQuery
// to every page, and two runs give the same bytes.
TEST(ExportRoad, theExportToolWritesASiteThatComesOverInBatches)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    constexpr int kPages = 12;
    ProjectState state;
    state.projectID = QStringLiteral("BATCHES1");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    std::vector<archive::Value> order;
    const QString filler = QStringLiteral("words of the page ").repeated(6000);
    for (int n = 1; n <= kPages; ++n) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QString::number(n));
        page->setName(QStringLiteral("Page %1").arg(n));
        page->setTitle(QStringLiteral("Page %1").arg(n));
        state.pageData << page;
        order.push_back(archive::Value::string(QString::number(n)));
        const QString script = n == kPages ? QStringLiteral("<script>$(function () {});</script>") : QString();
        state.zundData += QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\"><section class=\"zund\">"
                                         "<p>marker-%1 %2</p><a href=\"#\" data-page=\"%3\">next</a>%4</section></div>")
                              .arg(QString::number(n), filler, QString::number(n % kPages + 1), script);
    }
    state.pageOrder = archive::Value::array(std::move(order));
    ASSERT_GT(state.zundData.size(), 1200000);
    const QString project = writeTestProject(dir.filePath(QStringLiteral("large.zund")), state);
    ASSERT_FALSE(project.isEmpty());

    QString errors;
    ASSERT_EQ(runExportTool(project, dir.filePath(QStringLiteral("one")), &errors), 0) << errors.toStdString();
    auto pageFile = [&](const QString &site, int n) {
        return dir.filePath(site + (n == 1 ? QStringLiteral("/index.html") : QStringLiteral("/page-%1/index.html").arg(n)));
    };
    for (int n = 1; n <= kPages; ++n) {
        SCOPED_TRACE(n);
        QFile file(pageFile(QStringLiteral("one"), n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("marker-%1 words").arg(n)));
        EXPECT_TRUE(html.contains(QStringLiteral("js/jquery.min.js")));
        const QRegularExpressionMatch next =
            QRegularExpression(QStringLiteral("<a href=\"([^\"]*)\"[^>]*>next</a>")).match(html);
        ASSERT_TRUE(next.hasMatch());
        QString target = QFileInfo(file).dir().filePath(next.captured(1).section(QLatin1Char('?'), 0, 0));
        if (QFileInfo(target).isDir())
            target += QStringLiteral("/index.html");
        EXPECT_EQ(QFileInfo(target).canonicalFilePath(),
                  QFileInfo(pageFile(QStringLiteral("one"), n % kPages + 1)).canonicalFilePath());
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("one/js/jquery.min.js"))));

    ASSERT_EQ(runExportTool(project, dir.filePath(QStringLiteral("two")), &errors), 0) << errors.toStdString();
    for (int n = 1; n <= kPages; ++n) {
        QFile one(pageFile(QStringLiteral("one"), n)), two(pageFile(QStringLiteral("two"), n));
        ASSERT_TRUE(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
        EXPECT_TRUE(one.readAll() == two.readAll()) << "page " << n;
    }
}

// File ▸ Export with the real settings sheet: the user ticks "Combine All
// CSS" and "Accessibility Enhancements" and clicks Export; the site follows
// the sheet.
TEST(ExportRoad, theSettingsSheetTheUserClicksThroughDecidesTheSite)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Sheet Site"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    bool clicked = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *sheet = qobject_cast<exportPrefsWindow *>(QApplication::activeModalWidget());
        if (!sheet || !sheet->isVisible() || clicked)
            return;
        clicked = true;
        for (const char *key : {"combineCSS", "accessibilityEnhancements"}) {
            QCheckBox *box = sheet->checkBox(QLatin1String(key));
            if (box && !box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("exportBtn")), Qt::LeftButton);
    });
    watch.start();
    exporter->exportProject();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    watch.stop();
    ASSERT_TRUE(clicked) << "the sheet never showed";
    ASSERT_TRUE(finished.first().at(0).toBool());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/style.css")));
    QFile all(folder + QStringLiteral("/all.css"));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly));
    EXPECT_TRUE(all.readAll().contains("a:focus-visible,button:focus-visible{outline: 4px solid"));
    EXPECT_TRUE(w.pages().state()->accessibilityEnhancements);
}

// The real settings sheet, cancelled: the Export button shines once the
// sheet is up, the sitemap warning is an icon with its reason while the
// project has no web address, a project switch the user flips stays flipped,
// and neither the export settings nor the folder change.
TEST(ExportRoad, aCancelledSheetKeepsItsProjectSwitchesAndExportsNothing)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    state.siteWebAddress.clear();
    state.useSiteMap = true;
    const bool minifiedBefore = ExportSettings::fromArchive(state.exportSettings).html;
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Never"));
    bool asked = false;
    exporter->setLocationChooser([&](const QString &) {
        asked = true;
        return std::optional<QString>(folder);
    });
    Preferences().setBool(QStringLiteral("AppNotifications"), true);
    // A tool window in use gives way to the sheet and comes back after it.
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    ASSERT_TRUE(openers.openToolWindow(toolwindow::notes));
    ASSERT_TRUE(waitUntil([&] { return openers.isToolWindowVisible(toolwindow::notes); }, 5000));
    bool notesDuringSheet = true;
    bool warnedFirst = false, hiddenAfter = true, shone = false, cancelled = false;
    QString reason;
    QColor corner;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *sheet = qobject_cast<exportPrefsWindow *>(QApplication::activeModalWidget());
        if (!sheet || !sheet->isVisible() || cancelled)
            return;
        if (!sheet->exportButton()->sheenRunning())
            return; // not yet: it starts just after the sheet opens
        shone = true;
        notesDuringSheet = openers.isToolWindowVisible(toolwindow::notes);
        corner = sheet->grab().toImage().pixelColor(2, 2);
        QLabel *icon = sheet->findChild<QLabel *>(QStringLiteral("sitemapWarningIcon"));
        warnedFirst = icon && icon->isVisible() && !icon->pixmap().isNull();
        reason = icon ? icon->toolTip() : QString();
        QCheckBox *siteMap = sheet->checkBox(QStringLiteral("useSiteMap"));
        QTest::mouseClick(siteMap, Qt::LeftButton, {}, QPoint(8, siteMap->height() / 2));
        hiddenAfter = icon && !icon->isVisible();
        QCheckBox *html = sheet->checkBox(QStringLiteral("html"));
        QTest::mouseClick(html, Qt::LeftButton, {}, QPoint(8, html->height() / 2));
        cancelled = true;
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("cancelBtn")), Qt::LeftButton);
    });
    watch.start();
    exporter->exportProject();
    ASSERT_TRUE(waitUntil([&] { return cancelled && !QApplication::activeModalWidget(); }, 30000));
    watch.stop();
    EXPECT_TRUE(shone);
    EXPECT_EQ(corner.rgb(), settingsModalBackground(appDarkMode()).rgb()) << "the settings screens' background";
    EXPECT_TRUE(warnedFirst);
    EXPECT_EQ(reason, QStringLiteral("The sitemap feature requires that the web address is set."));
    EXPECT_TRUE(hiddenAfter) << "no sitemap, no warning";
    EXPECT_FALSE(state.useSiteMap) << "the project switch took effect at once";
    EXPECT_EQ(ExportSettings::fromArchive(state.exportSettings).html, minifiedBefore);
    EXPECT_FALSE(asked) << "a cancelled sheet asks for no folder";
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(notesDuringSheet) << "tool windows give way to the sheet";
    EXPECT_TRUE(waitUntil([&] { return openers.isToolWindowVisible(toolwindow::notes); }, 5000))
        << "and come back when it ends";
    EXPECT_TRUE(showsNotice(w, "exportPublishingGuide")) << "the publishing guide's notice follows the sheet";
    Preferences().setBool(QStringLiteral("AppNotifications"), false);
}

// Outline and Wireframe Mode survive an export from File ▸ Export: the
// canvas shows them again when the run ends, and the Mode menu's next
// choice turns them off (not back on). While the run has them off, a still
// image of the canvas (letting clicks through) hides the change.
TEST(ExportRoad, theCanvasKeepsItsViewModesAcrossAnExport)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    QApplication::setActiveWindow(&w.window);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    auto command = [menu](const char *name) {
        menu->validateMenuItems();
        return menu->actionForCommand(QString::fromLatin1(name));
    };
    auto hasClass = [&](const char *name) {
        return evaluateNow(w.canvas(), QStringLiteral("$('#doc-root').hasClass('%1')").arg(QLatin1String(name))).toBool();
    };
    for (const char *mode : {"toggleOutlineMode", "toggleWireframeMode"}) {
        QAction *item = command(mode);
        ASSERT_TRUE(item && item->isEnabled()) << mode;
        item->trigger();
    }
    ASSERT_TRUE(waitUntil([&] { return hasClass("outline-mode") && hasClass("wireframe-mode"); }));

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(out.filePath("Site")); });
    exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    // The views are back as soon as the canvas is done with the run, while
    // the files are still being written: asked in the canvas right then.
    ExportRun *run = exporter->findChild<ExportRun *>();
    ASSERT_TRUE(run);
    QObject listener;
    QVariant backWhenReleased;
    const auto still = [&] { return w.window.findChild<QLabel *>(QStringLiteral("tempScreenShotView")); };
    bool coveredUntilReleased = false;
    QObject::connect(run, &ExportRun::canvasReleased, &listener, [&] {
        coveredUntilReleased = still() != nullptr;
        w.canvas().evaluate(QStringLiteral("$('#doc-root').hasClass('outline-mode') && $('#doc-root').hasClass('wireframe-mode')"),
                            [&](const QVariant &answer) { backWhenReleased = answer; });
    });
    QAction *exportItem = command(menucommand::exportProject);
    ASSERT_TRUE(exportItem && exportItem->isEnabled());
    // What the canvas shows as the run starts, once it shows its outlines.
    QWidget &view = w.canvas();
    QImage shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown.pixel(shown.width() / 2, 30) != shown.pixel(shown.width() / 2, shown.height() - 30);
    }));
    exportItem->trigger();
    QLabel *cover = still();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(cover->geometry(), cover->parentWidget()->rect());
    {
        // The still image is what the canvas showed, pixel for pixel.
        const QImage picture = cover->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = view.mapTo(cover->parentWidget(), QPoint(0, 0));
        ASSERT_EQ(picture.size(), cover->size());
        // Its frame's edges aside.
        int same = 0, total = 0;
        for (int y = 4; y < shown.height() - 4; y += 5)
            for (int x = 4; x < shown.width() - 4; x += 5) {
                ++total;
                same += picture.pixel(at + QPoint(x, y)) == shown.pixel(x, y);
            }
        EXPECT_GE(same, total * 99 / 100) << same << " of " << total;
    }
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    ASSERT_TRUE(finished.first().at(0).toBool());
    EXPECT_TRUE(coveredUntilReleased);
    EXPECT_TRUE(waitUntil([&] { return !still(); }));
    ASSERT_TRUE(waitUntil([&] { return backWhenReleased.isValid(); }));
    EXPECT_EQ(backWhenReleased, QVariant(true));
    // The exported page has neither class.
    QFile index(out.filePath("Site/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray html = index.readAll();
    EXPECT_FALSE(html.contains("outline-mode"));
    EXPECT_FALSE(html.contains("wireframe-mode"));

    EXPECT_TRUE(waitUntil([&] { return hasClass("outline-mode") && hasClass("wireframe-mode"); }));
    EXPECT_TRUE(command("toggleOutlineMode")->isChecked());
    EXPECT_TRUE(command("toggleWireframeMode")->isChecked());

    for (const char *mode : {"toggleOutlineMode", "toggleWireframeMode"})
        command(mode)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !hasClass("outline-mode") && !hasClass("wireframe-mode"); }));
    EXPECT_FALSE(command("toggleOutlineMode")->isChecked());
    EXPECT_FALSE(command("toggleWireframeMode")->isChecked());
}

namespace {

// The canvas's answer to a streamed request for the home page: whether it
// streams and whether it says a page calls jQuery.
QVariantMap streamedExportData(ExportWindow &w, const QString &home)
{
    const QString data = exportDataExpression(QStringLiteral("static"), home, home, false, false, false, true);
    return evaluateNow(w.canvas(), QStringLiteral("(function () { SCDFE('0','','',1); var a = %1; RDAE('0');"
                                                  " return {streamed: a.streamed, jquery: a.jquery}; })()")
                                       .arg(data))
        .toMap();
}

} // namespace

// The page streams its pages (cleans them while the first are written)
// only when no clean copy can call jQuery; wherever "$(" or "jQuery(" may
// end up in a page, the page is cleaned whole first and says so.
TEST(ExportRoad, thePageStreamsOnlyPagesThatCannotCallJquery)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    struct Case
    {
        const char *markup;
        bool streamed, jquery;
    };
    const Case cases[] = {
        {"<section><p>Plain words and a $ sign.</p></section>", true, false},
        {"<section><script>$(function () {});</script></section>", false, true},
        {"<section><p data-note=\"jQuery(x)\">a</p></section>", false, true},
        // The editor's control between the two halves goes with the cleaning.
        {"<section><p>costs $<span class=\"zunds-ui\">+</span>(5)</p></section>", false, true},
        {"<section><!-- $( --><p>a</p></section>", false, true},
        {"<section><template><p>jQuery(x)</p></template></section>", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        evaluateNow(w.canvas(), QStringLiteral("Zunds.insertInert(%1, document.getElementById('pc-%2'), 'replace'); true")
                                    .arg(jsLiteral(QString::fromUtf8(c.markup)), home));
        const QVariantMap answer = streamedExportData(w, home);
        EXPECT_EQ(answer.value("streamed").toBool(), c.streamed);
        EXPECT_EQ(answer.value("jquery").toBool(), c.jquery);
    }
}

// The same question for a project as it is taken in: its markup tells
// which pages can never call jQuery, and what changes on the canvas after
// it (attributes, texts, elements, template contents) is looked at again.
TEST(ExportRoad, theTakenInProjectStreamsOnlyPagesThatCannotCallJquery)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    struct Case
    {
        QString markup;
        const char *change; // script run on the canvas after the take-in
        bool streamed, jquery;
    };
    const QString longRun = QString(65535, QLatin1Char('a'));
    QString withoutTags; // 65,530 characters, a "<" in every hundred
    while (withoutTags.size() < 65530 - 100)
        withoutTags += QString(98, QLatin1Char('b')) + QStringLiteral("< ");
    withoutTags += QString(65530 - withoutTags.size(), QLatin1Char('c'));
    const Case cases[] = {
        {QStringLiteral("<p>Plain words, &amp; a&nbsp;space.</p><!-- a note -->"), "", true, false},
        {QStringLiteral("<p>Taj</p>"), "", false, false},
        {QStringLiteral("<p>jQx, a jQuerying joke, just so</p>"), "", true, false},
        {QStringLiteral("<p>jQuer</p>"), "", false, false},
        {QStringLiteral("<p>&#36;(x)</p>"), "", false, true},
        {QStringLiteral("<p>&dollar;(x)</p>"), "", false, true},
        {QStringLiteral("<p>jQ<span class=\"zunds-ui\">+</span>uery(1)</p>"), "", false, true},
        {QStringLiteral("<p>jQ") + QChar(0) + QStringLiteral("uery(1)</p>"), "", false, true},
        {QStringLiteral("<!--Taj--><p>a</p>"), "", false, false},
        // The parser splits a run this long: its first text ends in "j".
        {QStringLiteral("<p>") + longRun + QStringLiteral("just</p>"), "", false, false},
        {QStringLiteral("<p id=\"x\">a</p>"), "document.getElementById('x').setAttribute('data-note', '$(1)')", false, true},
        {QStringLiteral("<p id=\"x\">a</p>"), "document.getElementById('x').firstChild.data = 'jQuery(2)'", false, true},
        {QStringLiteral("<p id=\"x\">a</p>"), "document.getElementById('x').insertAdjacentHTML('beforeend', '<b>a$</b>')",
         false, false},
        {QStringLiteral("<p id=\"x\">a</p>"), "document.getElementById('x').setAttribute('class', 'b')", true, false},
        // Split after "jQuery" where the text has "<" but no tag: the second
        // half edited to begin with "(" makes a call.
        {QStringLiteral("<p id=\"x\">") + withoutTags + QStringLiteral("jQueryx, no call</p>"),
         "document.getElementById('x').childNodes[1].data = '(1)'", false, true},
        {QStringLiteral("<template id=\"x\"><p>a</p></template>"),
         "document.getElementById('x').content.firstChild.textContent = 'jQuery(3)'", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup.left(80).toStdString() + " / " + c.change);
        const QString page = QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-pn=\"index\">%2</div>")
                                 .arg(home, c.markup);
        evaluateNow(w.canvas(), QStringLiteral("setProjectStartState(%1, %2); %3; true")
                                    .arg(jsLiteral(page), jsLiteral(home), QString::fromUtf8(c.change)));
        const QVariantMap answer = streamedExportData(w, home);
        EXPECT_EQ(answer.value("streamed").toBool(), c.streamed);
        EXPECT_EQ(answer.value("jquery").toBool(), c.jquery);
    }
}

// What leaves the canvas (a page put back by undo, an element taken out) is
// let go of by the watch behind the jQuery question, and comes back to it
// with what was done to it while it was out.
TEST(ExportRoad, theJqueryAnswerFollowsWhatLeavesTheCanvasAndComesBack)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    auto run = [&](const QString &script) { evaluateNow(w.canvas(), script + QStringLiteral("; true")); };
    auto expectAnswer = [&](bool streamed, bool jquery) {
        const QVariantMap answer = streamedExportData(w, home);
        EXPECT_EQ(answer.value("streamed").toBool(), streamed);
        EXPECT_EQ(answer.value("jquery").toBool(), jquery);
    };
    const QString page = QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-pn=\"index\">"
                                        "<section id=\"s\"><p id=\"a\">one</p></section></div>")
                             .arg(home);
    run(QStringLiteral("setProjectStartState(%1, %2)").arg(jsLiteral(page), jsLiteral(home)));
    // Edited, then the page put back as an undo does: the edits went with it.
    run(QStringLiteral("document.getElementById('a').firstChild.data = 'one, edited';"
                       "document.getElementById('a').setAttribute('class', 'b')"));
    run(QStringLiteral("setUndoPageArea(%1, '<section id=\"s\"><p id=\"a\">one</p><p id=\"c\">two</p></section>')")
            .arg(jsLiteral(home)));
    expectAnswer(true, false);

    struct Case
    {
        const char *name, *out, *whileOut;
        QString back;
    };
    // Each step on its own turn of the page, so the watch has seen the
    // element leave before it changes.
    const Case cases[] = {
        {"an element", "window.held = document.getElementById('c'); held.remove()",
         "held.setAttribute('data-note', 'jQuery(1)')", QStringLiteral("document.getElementById('s').appendChild(held)")},
        {"a text in a section", "window.held = document.getElementById('s'); held.remove()",
         "held.querySelector('#a').firstChild.data = '$(2)'",
         QStringLiteral("document.getElementById('pc-%1').appendChild(held)").arg(home)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("setProjectStartState(%1, %2)").arg(jsLiteral(page), jsLiteral(home)));
        run(QStringLiteral("setUndoPageArea(%1, '<section id=\"s\"><p id=\"a\">one</p><p id=\"c\">two</p></section>')")
                .arg(jsLiteral(home)));
        run(QStringLiteral("document.getElementById('c').firstChild.data = 'three'"));
        run(QString::fromUtf8(c.out));
        run(QString::fromUtf8(c.whileOut));
        expectAnswer(true, false);
        run(c.back);
        expectAnswer(false, true);
    }
}

// The site carries its download and audio scripts when a page names a local
// file of that kind, in any attribute the clean copies take files from.
TEST(ExportRoad, downloadsAndAudioAreUsedWhereverAPageNamesSuchALocalFile)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    struct Case
    {
        const char *markup;
        bool downloads, audio;
    };
    const Case cases[] = {
        {"<p><a href=\"#\">a</a> <a href=\"https://example.com/a.pdf\">b</a></p>", false, false},
        {"<p><a href=\"/home/u/a.pdf\">a</a></p>", true, false},
        {"<p><a href=\" file:///home/u/a.zip\">a</a></p>", true, false},
        {"<p><a href=\"\u00a0/home/u/a%2Epdf\">a</a></p>", true, false},
        {"<p><a href=\"//example.com/a.pdf\">a</a></p>", false, false},
        {"<p><a href=\"/home/u/song.mp3\">a</a></p>", false, true},
        {"<p data-src=\"/home/u/song.ogg\">a</p>", false, true},
        {"<img srcset=\"img/a.png 1x, /home/u/song.wav 2x\" alt=\"\">", false, true},
        {"<div style=\"background: url('/home/u/song.m4a')\">a</div>", false, true},
        {"<style>.a { background: url(\"file:///home/u/song.mp3\") }</style>", false, true},
        {"<svg><image xlink:href=\"/home/u/song.mp3\"></image></svg>", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        const QVariantMap answer =
            evaluateNow(w.canvas(), QStringLiteral("Zunds.insertInert(%1, document.getElementById('pc-%2'), 'replace');"
                                                   " ({downloads: CDLIU(), audio: audioPlayerUsed()})")
                                        .arg(jsLiteral(QString::fromUtf8(c.markup)), home))
                .toMap();
        EXPECT_EQ(answer.value("downloads").toBool(), c.downloads);
        EXPECT_EQ(answer.value("audio").toBool(), c.audio);
    }
}

// The clean copy of a page without any kept-inert form takes the editor's
// state off every element that has some and leaves every other one as it is.
TEST(ExportRoad, theCleanCopyTakesTheEditorsStateOffEveryElementThatHasSome)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    const QString home = w.pages().state()->homePageID;
    const QString markup = QStringLiteral(
        "<div class=\"zund active-page\" data-zundsapp-layer-id=\"l1\"><h2 class=\"\" contenteditable=\"true\">T</h2>"
        "<p class=\" \">a</p><p class=\"x zunds-image-error\">b</p><p class=\"y\" data-zunds-element-note=\"n\">c</p>"
        "<zundscontainer class=\"box\"><zundsicon class=\"fa\"></zundsicon></zundscontainer><label for=\"\">L</label>"
        "<video><source src=\"\"><source src=\"/home/u/v.mp4\"></video><style>.a { background: url(/home/u/a.png) }</style>"
        "<a href=\"#\" data-page=\"%1\">n</a><div class=\"plain\" title=\"t\"><span>d</span></div>"
        "<svg><g class=\"\"></g></svg></div>")
                               .arg(home);
    const QString clean =
        evaluateNow(w.canvas(), QStringLiteral("Zunds.insertInert(%1, document.getElementById('pc-%2'), 'replace');"
                                               " SCDFE('0','','',%3); var c = getSectionCleanHTML('.page[data-pn]',"
                                               " 'static', %3, '0')[0]; RDAE('0'); c")
                                    .arg(jsLiteral(markup), home, jsLiteral(home)))
            .toString();
    EXPECT_EQ(clean, QStringLiteral(
                         "<div class=\"zund\"><h2>T</h2><p>a</p><p class=\"x\">b</p><p class=\"y\">c</p>"
                         "<div class=\"box\"><span class=\"fa zundsicon\"></span></div><label>L</label>"
                         "<video><source src=\"vid/v.mp4\"></video><style>.a { background: url(\"img/a.png\") }</style>"
                         "<a href=\"index.html\">n</a><div class=\"plain\" title=\"t\"><span>d</span></div>"
                         "<svg><g></g></svg></div>"));
}

// File ▸ Quick Export of a project with a code page and an Adobe Fonts kit:
// the working view names the run's first step, the publishing guide's
// notice follows, the code page's links to pages lead to those pages, its
// social placeholders are filled, and every page loads the kit's fonts.
TEST(ExportRoad, aQuickExportKeepsCodePageLinksSocialTextsAndTheKitFonts)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    const QString home = state.homePageID;
    const QString about = w.addPage(QStringLiteral("About"));
    const QString codeID = w.addPage(QStringLiteral("Code"));
    ASSERT_FALSE(about.isEmpty());
    ASSERT_FALSE(codeID.isEmpty());
    pageObjPtr code;
    for (const pageObjPtr &page : state.pageData)
        if (page->pageId() == codeID)
            code = page;
    ASSERT_TRUE(code);
    code->setType(QStringLiteral("code"));
    code->setSocialCardTitle(QStringLiteral("Fresh & new"));
    code->setSocialCardDesc(QStringLiteral("Baked daily"));
    // The links as the inspector's code-page link panel sets them.
    code->setPageCode(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>{zunds-meta-title}</title>\n"
                                     "<meta property=\"og:title\" content=\"{zunds-social-title}\">\n"
                                     "<meta property=\"og:description\" content=\"{zunds-social-description}\">\n"
                                     "{zunds-base-css}\n</head>\n<body>\n<a href=\"zundspageID_%1#team\">About</a>\n"
                                     "<a href=\"zundspageID_%2\">Home</a>\n{zunds-base-js}\n</body>\n</html>\n")
                          .arg(about, home));
    state.typeKitProjectID = QStringLiteral("abc1234");
    ExportSettings settings = ExportSettings::fromArchive(state.exportSettings).with(QStringLiteral("cleanURL"), true);
    state.exportSettings = settings.toArchive();

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Site"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    Preferences().setBool(QStringLiteral("AppNotifications"), true);
    QApplication::setActiveWindow(&w.window);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *quick = menu->actionForCommand(QString::fromLatin1(menucommand::quickExport));
    ASSERT_TRUE(quick && quick->isEnabled());
    quick->trigger();
    EXPECT_TRUE(exporter->workingView()->isVisible());
    EXPECT_EQ(exporter->workingView()->infoLabel()->text(), QStringLiteral("Begin Export"));
    EXPECT_TRUE(showsNotice(w, "exportPublishingGuide")) << "a quick export points at the publishing guide too";
    Preferences().setBool(QStringLiteral("AppNotifications"), false);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    ASSERT_TRUE(finished.first().at(0).toBool());

    auto read = [&](const char *relative) {
        QFile f(QDir(folder).filePath(QLatin1String(relative)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    };
    const QString page = read("code/index.html");
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"../about/#team\">About</a>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"../\">Home</a>"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("zundspageID_")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta property=\"og:title\" content=\"Fresh &amp; new\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta property=\"og:description\" content=\"Baked daily\">")));
    const QString kit = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">")
                            .arg(FontServices::fromPreferences(Preferences()).typekitStylesheetURL(QStringLiteral("abc1234"))
                                     .toHtmlEscaped());
    EXPECT_TRUE(page.contains(kit)) << page.toStdString();
    EXPECT_TRUE(read("index.html").contains(kit));
    EXPECT_TRUE(read("about/index.html").contains(kit));

    // Served, the code page's links lead to those pages.
    SiteServer server(folder);
    QWebEnginePage visitor;
    int loads = 0;
    QObject::connect(&visitor, &QWebEnginePage::loadFinished, [&](bool) { ++loads; });
    const QList<QPair<QString, QString>> links = {{"About", "/about/#team"}, {"Home", "/"}};
    for (const auto &[label, target] : links) {
        SCOPED_TRACE(label.toStdString());
        const int before = loads;
        visitor.load(QUrl(server.address(QStringLiteral("code/"))));
        ASSERT_TRUE(waitUntil([&] { return loads == before + 1; }, 30000));
        runInPage(visitor, QStringLiteral("Array.from(document.querySelectorAll('a')).find(function(a){return a.textContent === %1;}).click(); true")
                               .arg(jsLiteral(label)));
        ASSERT_TRUE(waitUntil([&] { return loads == before + 2; }, 30000));
        EXPECT_EQ(visitor.url().path() + (visitor.url().hasFragment() ? "#" + visitor.url().fragment() : QString()), target);
        EXPECT_EQ(runInPage(visitor, "document.body !== null && document.body.children.length > 0"), QVariant(true));
    }
    // The hand-written head names no icon, so the engine asks for the usual one.
    server.failed.removeAll(QStringLiteral("/favicon.ico"));
    EXPECT_EQ(server.failed, QStringList());
}

namespace {

// The save panel as the user answers it; what each question asked.
struct ExportPanels : FilePanels
{
    QStringList answers;
    QList<FilePanelRequest> asked;
    QStringList choose(const FilePanelRequest &) override { return {}; }
    QString chooseSaveLocation(const FilePanelRequest &request) override
    {
        asked << request;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

QAction *exportCommand(mainAppWindow &window, const char *command)
{
    QApplication::setActiveWindow(&window);
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return nullptr;
    menu->validateMenuItems();
    QAction *action = menu->actionForCommand(QString::fromLatin1(command));
    return action && action->isEnabled() ? action : nullptr;
}

// File ▸ Export ▸ Quick Export into the folder the user names; whether the
// site was written.
bool quickExportInto(mainAppWindow &window, const QString &folder)
{
    ExportController *exporter = ExportController::of(window);
    QAction *quick = exportCommand(window, menucommand::quickExport);
    if (!exporter || !quick)
        return false;
    exporter->setLocationChooser([folder](const QString &) { return std::optional<QString>(folder); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    quick->trigger();
    return waitUntil([&] { return !finished.isEmpty(); }, 60000) && finished.first().at(0).toBool();
}

} // namespace

// Quick Export asks where the site goes with the program's save panel,
// titled and worded for the export and proposing the site's name; a cancel
// writes nothing, and the next question starts where the last site went.
TEST(ExportRoad, theLocationPanelSaysWhatItIsForAndACancelExportsNothing)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    state.siteName = QStringLiteral("Bakery");
    state.defaultExportPath.clear();
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    auto panels = std::make_shared<ExportPanels>();
    FilePanels::install(panels);
    const auto restore = qScopeGuard([] { FilePanels::install(nullptr); });
    // A dialog of another kind would wait for the user: it is sent away.
    QTimer away;
    QObject::connect(&away, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    away.start(20);
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    QAction *quick = exportCommand(w.window, menucommand::quickExport);
    ASSERT_TRUE(quick);

    quick->trigger();
    ASSERT_EQ(panels->asked.size(), 1);
    EXPECT_EQ(panels->asked[0].title, QStringLiteral("Export Project"));
    EXPECT_EQ(panels->asked[0].message, QStringLiteral("Select a location to save your exported project."));
    EXPECT_EQ(QFileInfo(panels->asked[0].proposedName).fileName(), QStringLiteral("Bakery"));
    EXPECT_FALSE(exporter->busy());
    EXPECT_FALSE(exporter->workingView()->isVisible());

    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Bakery"));
    panels->answers << folder;
    quick->trigger();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.html")));

    quick->trigger();
    ASSERT_EQ(panels->asked.size(), 3);
    EXPECT_EQ(panels->asked[2].proposedName, folder);
    EXPECT_EQ(finished.size(), 1);
}

// The site map names every page's pictures and videos, each at an address
// the exported site holds.
TEST(ExportRoad, theSiteMapListsThePicturesAndVideosOfEachPage)
{
    const QString files = supportFolderPath() + QStringLiteral("/pastedAssetStorage/SiteMap01/");
    QDir().mkpath(files);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(files + QStringLiteral("bread loaf.png"), "PNG"));
    for (const char *name : {"kitchen.mp4", "oven.mp4"}) {
        QFile video(files + QLatin1String(name));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write(QByteArray(64, '\x01'));
    }

    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    state.useSiteMap = true;
    state.siteWebAddress = QStringLiteral("https://example.org");
    const QString home = state.homePageID;
    const QString about = w.addPage(QStringLiteral("About"));
    ASSERT_FALSE(about.isEmpty());
    w.append(home, QStringLiteral("<section class=\"container\"><img src=\"%1bread loaf.png\" alt=\"Fresh bread\">"
                                  "<video controls title=\"Our kitchen\"><source src=\"%1kitchen.mp4\" type=\"video/mp4\">"
                                  "</video></section>")
                       .arg(files));
    w.append(about, QStringLiteral("<section class=\"container\"><video src=\"%1oven.mp4\" controls></video></section>")
                        .arg(files));

    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("Site"));
    ASSERT_TRUE(quickExportInto(w.window, folder));

    QFile file(folder + QStringLiteral("/sitemap.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Per page: its address, then each picture or video as kind, address, title.
    QStringList entries;
    QXmlStreamReader xml(&file);
    QString kind;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.qualifiedName().toString();
        if (name == QLatin1String("loc"))
            entries << QStringLiteral("page ") + xml.readElementText();
        else if (name == QLatin1String("image:image") || name == QLatin1String("video:video"))
            kind = name;
        else if (name == QLatin1String("image:loc") || name == QLatin1String("video:content_loc"))
            entries << kind + QLatin1Char(' ') + xml.readElementText();
        else if (name == QLatin1String("image:title") || name == QLatin1String("video:title"))
            entries.last() += QStringLiteral(" | ") + xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("page https://example.org"),
                                    QStringLiteral("image:image https://example.org/img/bread%20loaf.png | Fresh bread"),
                                    QStringLiteral("image:image https://example.org/img/bread%20loaf.webp | Fresh bread"),
                                    QStringLiteral("video:video https://example.org/vid/kitchen.mp4 | Our kitchen"),
                                    QStringLiteral("page https://example.org/about/"),
                                    QStringLiteral("video:video https://example.org/vid/oven.mp4 | oven")}));
    // Every file the map names is in the site.
    for (const QString &entry : std::as_const(entries)) {
        const QString address = entry.section(QLatin1Char(' '), 1, 1);
        if (entry.startsWith(QLatin1String("page")))
            continue;
        const QString relative = QUrl(address).path().mid(1);
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + relative)) << relative.toStdString();
    }
}

// One project file exported by zund-export and by Quick Export in the
// program's window: the same site, byte for byte (the site map's dates
// aside). The tool's window leaves out what no one sees there; what the
// export reads of the window is there all the same: forms, pictures sized
// by the canvas, a buy button, links by page and by interaction, handlers
// the canvas keeps inert, the editor's elements, a video and a download.
TEST(ExportRoad, theExportToolAndTheProgramWriteTheSameSite)
{
    if (!QFileInfo::exists(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export")))
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    const QString wide = dir.filePath(QStringLiteral("wide.jpg"));
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo, "PNG") && image.save(wide, "JPG"));
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    const QString leaflet = dir.filePath(QStringLiteral("leaflet.pdf"));
    for (const QString &path : {clip, leaflet}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, '\x01'));
    }
    ProjectState state;
    state.projectID = QStringLiteral("SAMESITE");
    state.siteName = QStringLiteral("Same");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.useSiteMap = true;
    state.siteWebAddress = QStringLiteral("https://example.org");
    state.automateImgDimensions = true;
    state.docAdditionalCSSCode = QStringLiteral(".half{width:50%}");
    std::vector<archive::Value> order;
    for (int n = 1; n <= 3; ++n) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QString::number(n));
        page->setName(n == 1 ? QStringLiteral("Home") : QStringLiteral("Page %1").arg(n));
        page->setTitle(QStringLiteral("Title %1").arg(n));
        state.pageData << page;
        order.push_back(archive::Value::string(QString::number(n)));
    }
    state.pageOrder = archive::Value::array(std::move(order));
    state.zundData =
        QStringLiteral(
            "<div id=\"pc-nav\"><div class=\"zund\"><nav class=\"navbar\"><a class=\"nav-link\" href=\"#\" "
            "data-page=\"2\">Two</a></nav></div></div>"
            "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\" data-pn=\"index\"><section class=\"zund\">"
            "<img src=\"%1\" alt=\"plain\"><img src=\"%2\" alt=\"half\" class=\"half\">"
            "<img src=\"%1\" alt=\"boxed\" data-lightbox=\"%1\"><div style=\"background-image:url('%1')\">bg</div>"
            "<form action=\"#\" data-success-page=\"3\"><label for=\"\">Name</label><input name=\"n\"></form>"
            "<video controls poster=\"%1\"><source src=\"%3\" type=\"video/mp4\"><source src=\"\"></video>"
            "<a href=\"%4\" download>Leaflet</a>"
            "<a href=\"#\" data-interaction-type=\"1\" data-interaction-page=\"2\" "
            "data-interaction-target=\"_blank\">Two</a>"
            "<button data-interaction-type=\"14\" data-zunds-ecommerce-type=\"snipcart\" data-item-image=\"%1\" "
            "data-item-image-live=\"%1?1\">Buy</button>"
            "<span class=\"\"><b>bold</b><i contenteditable=\"true\">typed</i></span>"
            "<p zunds-onclick=\"window.clicked = 1\">Click</p><template><p>later</p></template>"
            "<zundscontainer class=\"box\"><zundsicon class=\"fa fa-star\"></zundsicon></zundscontainer>"
            "<script>window.ready = $(document);</script><style>.q{background:url('%1')}</style>"
            "</section></div>"
            "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\" data-pn=\"page-2\"><section class=\"zund\">"
            "<a href=\"#\" data-page=\"1\">Home</a><img srcset=\"%1 1x, %2 2x\" src=\"%1\" alt=\"set\"></section></div>"
            "<div class=\"page\" id=\"pc-3\" data-page-id=\"3\" data-pn=\"page-3\"><section class=\"zund\">"
            "<a href=\"#\" data-url=\"https://example.org/away\" data-target=\"_blank\">Away</a></section></div>"
            "<div id=\"pc-footer\"><div class=\"zund\"><footer>Footer</footer></div></div>")
            .arg(photo, wide, clip, leaflet);
    const QString project = writeTestProject(dir.filePath(QStringLiteral("same.zund")), state);
    ASSERT_FALSE(project.isEmpty());

    const QString byTool = dir.filePath(QStringLiteral("tool/Site"));
    const QString byProgram = dir.filePath(QStringLiteral("program/Site"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(byTool).path()) && QDir().mkpath(QFileInfo(byProgram).path()));
    QString errors;
    ASSERT_EQ(runExportTool(project, byTool, &errors), 0) << errors.toStdString();

    ExportWindow w;
    bool loaded = false;
    QObject::connect(&w.window.document(), &ZundsDocument::layerTreeReceived, &w.window,
                     [&](const QString &, const QString &) { loaded = true; });
    ASSERT_TRUE(w.window.openProjectFile(project));
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 30000));
    ASSERT_TRUE(quickExportInto(w.window, byProgram));

    // Every file by its path; the site map without its dates.
    const auto site = [](const QString &root) {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray bytes = file.readAll();
            if (path.endsWith(QLatin1String("/sitemap.xml")))
                bytes = QString::fromUtf8(bytes)
                            .remove(QRegularExpression(QStringLiteral("<lastmod>[^<]*</lastmod>")))
                            .toUtf8();
            files.insert(QDir(root).relativeFilePath(path), bytes);
        }
        return files;
    };
    const QMap<QString, QByteArray> tool = site(byTool), program = site(byProgram);
    EXPECT_EQ(tool.keys(), program.keys());
    for (auto it = tool.cbegin(); it != tool.cend(); ++it)
        EXPECT_EQ(it.value(), program.value(it.key())) << it.key().toStdString();
    // The pictures were sized, the shop's picture is the site's own.
    const QString index = QString::fromUtf8(tool.value(QStringLiteral("index.html")));
    EXPECT_TRUE(index.contains(QStringLiteral("alt=\"plain\" width=\"120\" height=\"60\""))) << index.toStdString();
    EXPECT_TRUE(index.contains(QStringLiteral("data-item-image=\"img/photo.png\""))) << index.toStdString();
    EXPECT_TRUE(tool.contains(QStringLiteral("sitemap.xml")));
}
