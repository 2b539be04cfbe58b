// A WordPress project through the export tool the way a user runs it: the
// real editor page makes the clean copies and the loops' parts, the theme is
// written; every PHP file of it passes `php -l`, its templates render
// through a harness that stands in for WordPress's functions, and the theme
// runs in a real WordPress (Debian's, with its own MariaDB and PHP's web
// server, all in a temporary folder).
#include "cms/wordpress/wordpresslivedata.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "model/swatchobject.h"
#include "support/exporttool.h"
#include "support/testenvironment.h"
#include "support/testprojects.h"
#include "support/uitesthelpers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Makes a page whose title equals its name. The name matters to the checks, since the template's
// file name comes from it: "About us" is exported as page-about-us.php. The type stays as
// pageObj::create() set it; the fixture changes it for the code page only.
pageObjPtr wpTestPage(const char *id, const char *name)
{
    pageObjPtr page = pageObj::create();
    page->setPageId(QLatin1String(id));
    page->setName(QString::fromUtf8(name));
    page->setTitle(QString::fromUtf8(name));
    return page;
}

// The fixture: post loops, a post type with a field, customizer items, a
// widget area and a menu, a code page, and quotes and "*/" in its names.
ProjectState wordpressFixture()
{
    ProjectState state;
    state.projectID = QStringLiteral("WPTHEME1");
    state.projectCMS = QStringLiteral("wordpress");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.siteName = QStringLiteral("Tom's */ Site");
    state.siteWebAddress = QStringLiteral("http://127.0.0.1:8099/");
    state.wpPageGenerator = true;
    state.wpColorCustomizer = true;
    state.wpLogoCustomizer = true;
    state.bgColor = QStringLiteral("#FAFAFA");
    // The swatch's ID and name both come back in the rendered page: ID 42 in --swatch-var-42 and
    // "Primary" in --wp-color-primary, each with the value #123456.
    swatchObjectPtr primary = swatchObject::create();
    primary->setSwatchID(QStringLiteral("42"));
    primary->setSwatchName(QStringLiteral("Primary"));
    primary->setHexValue(QStringLiteral("#123456"));
    primary->setRgbaValue(QStringLiteral("rgba(18,52,86,1.0)"));
    state.swatchThumb << primary;
    // The order counts: the lines below turn the last page into the code page, and the combined
    // export's test reaches the About page as pageData.at(1).
    state.pageData << wpTestPage("1", "Home") << wpTestPage("2", "About us") << wpTestPage("3", "Code's */ page");
    state.pageData.last()->setType(QStringLiteral("code"));
    state.pageData.last()->setPageCode(QStringLiteral("<!DOCTYPE html><html><body><h1>Code page</h1>"
                                                      "<?php echo 'from code'; ?></body></html>"));
    std::vector<archive::Value> order;
    for (const char *id : {"1", "2", "3"})
        order.push_back(archive::Value::string(QLatin1String(id)));
    // The page order is kept apart from pageData, as an archive array of the IDs as strings, so a
    // page added to the fixture belongs in both.
    state.pageOrder = archive::Value::array(std::move(order));
    auto records = [](const QList<QVariantMap> &maps) {
        QVariantList list;
        for (const QVariantMap &m : maps)
            list << m;
        return archive::Value::fromVariant(list);
    };
    state.wpCustomPostDataArray = records({{{"name", "Case Study"}, {"name-multi", "Case Studies"},
                                            {"desc", "Work we did */ for 'them'"}, {"public", "1"},
                                            {"has_archive", "1"}, {"position", "5"}}});
    state.wpCustomFieldDataArray = records({{{"name", "price"}}});
    // The home page's heading asks for this item by name, and its default has an apostrophe that
    // must come through PHP's quoting to show as "It's here".
    state.wpCustomizerDataArray = records({{{"name", "Hero Title"}, {"type", "text"}, {"default-value", "It's here"}}});
    // The canvas holds the navigation, pages 1 to 3 and the footer, in this order; the combined
    // export's test cuts out everything from pc-1 up to pc-2 and relies on it. Both the home page
    // and the About page have a "post" loop with different content, which is why the theme gets
    // parts/post-item.php and parts/post-item-2.php. The "case_study" loop is marked with other
    // attributes than the "post" loops, so both ways of marking one are read.
    state.zundData = QStringLiteral(
        "<div id=\"pc-nav\" class=\"global-area\"><section class=\"zund\" id=\"zund-1\"><nav><ul class=\"navbar-nav\" "
        "data-menu-source=\"wordpress-primary-nav\"><li class=\"nav-item\"><a href=\"#\">x</a></li></ul>"
        "<a href=\"#\" data-page=\"2\">About link</a></nav></section></div>"
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\" id=\"zund-2\" "
        "data-wp-toggle-visibility=\"true\"><h1>%WP_CustomizerData(Hero Title)%</h1><p>%WP_name%</p></section>"
        "<section class=\"zund\" id=\"zund-3\"><div class=\"row\"><div class=\"col\" wp-post-loop-container-type=\"post\">"
        "<h3>%WP_title%</h3><p>%WP_excerpt%</p><img src=\"https://example.com/pic.jpg\" "
        "srcset=\"https://example.com/pic@2x.jpg 2x\" data-img-source=\"5\" alt=\"Post picture\">"
        "<img src=\"https://example.com/face.jpg\" data-img-source=\"8\" alt=\"Author\">"
        "<img src=\"https://example.com/field.jpg\" data-wp-custom-field=\"%WP_CustomField(price)%\" alt=\"Field\">"
        "</div></div></section>"
        "<section class=\"zund\" id=\"zund-6\"><customfesk target-id=\"zunds-wp-comments-1\" custom-fesk-name=\"WP Comments\" "
        "custom-fesk-software-version=\"1.0\"><div class=\"zc-wp-comments\"><?php if (function_exists('comments_template')) "
        "{ comments_template(); } ?></div></customfesk><customfesk target-id=\"zunds-wp-widget-zone-1\" "
        "custom-fesk-name=\"WP Widget Zone\" custom-fesk-software-version=\"1.0\"><aside class=\"zc-wp-widget-zone\" "
        "data-wp-widget-area=\"Widget Zone\" data-wp-widget-id=\"zunds_widget_zone\"></aside></customfesk></section></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><section class=\"zund\" id=\"zund-4\"><h2>About us heading</h2>"
        "<div class=\"col\" wp-post-loop-container-type=\"post\"><h4>%WP_title%</h4></div>"
        "<div class=\"col\" data-wp-loop-type=\"case_study\" data-wp-loop-per-page=\"3\">"
        "<h4>%WP_title%</h4><span>%WP_CustomField(price)%</span></div>"
        "<div id=\"disqus_thread\" data-disqus-shortname=\"toms-site'\"></div></section></div>"
        "<div class=\"page\" id=\"pc-3\" data-page-id=\"3\"></div>"
        "<div id=\"pc-footer\" class=\"global-area\"><section class=\"zund\" id=\"zund-5\">"
        "<div data-wp-widget-area=\"Side's */ bar\" data-wp-widget-tag=\"3\"></div></section></div>");
    return state;
}

// A file that cannot be opened gives the text "<missing ...>" with its name, so a check that
// expects some content fails and its output tells which file was absent.
QString wpThemeFile(const QString &theme, const QString &relative)
{
    QFile f(theme + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(relative);
}

// The theme's main templates as recorded in tests/fixtures/cms/wordpress-golden/
// (a "/" in a name is "_" there). A change meant to alter the theme
// rewrites them:
//   ZUNDS_UPDATE_WORDPRESS_GOLDEN=1 build/tests/cms_ui_tests --gtest_filter=WordpressTheme.*
void expectRecordedTemplates(const QString &theme, const QStringList &files)
{
    // An ASSERT in here leaves only this helper, at the first file that cannot be written or
    // opened; the calling test goes on with its own checks.
    for (const QString &relative : files) {
        // The records lie in one flat folder: parts/post-item.php is looked up as
        // parts_post-item.php.
        const QString recorded =
            fixturePath(QStringLiteral("cms/wordpress-golden/") + QString(relative).replace(QLatin1Char('/'), QLatin1Char('_')));
        const QString now = wpThemeFile(theme, relative);
        // When rewriting, nothing is compared: each record takes the theme's present text, even
        // the "<missing ...>" text of a file that was not exported.
        if (qEnvironmentVariableIntValue("ZUNDS_UPDATE_WORDPRESS_GOLDEN") == 1) {
            ASSERT_TRUE(writeTestFile(recorded, now.toUtf8())) << recorded.toStdString();
            continue;
        }
        QFile f(recorded);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << recorded.toStdString();
        EXPECT_EQ(now.toStdString(), f.readAll().toStdString()) << relative.toStdString();
    }
}

// The result of one finished program. The code stays -1 when the program did not start, ran out of
// time or crashed, so a check for 0 fails in all those cases.
struct PhpRun
{
    int code = -1;
    QString out, err;
};

// Declared ahead of its body because runPhp() needs it. The default for the folder may stand only
// here; an empty folder leaves the program in the test's own working folder.
PhpRun runTool(const QString &program, const QStringList &arguments, const QString &folder = {});

// Runs PHP with -n, so it reads no php.ini and the machine's settings cannot change what the
// syntax check and the harness give. Extensions that are switched on in ini files are then absent
// too, so code that needs mysqli has to call runTool() with "php" instead.
PhpRun runPhp(const QStringList &arguments)
{
    return runTool(QStringLiteral("php"), QStringList{QStringLiteral("-n")} + arguments);
}

// A server the test starts, stopped (and waited for) when it goes.
struct TestServer
{
    QProcess process;
    // Everything waitFor() has read so far. It is kept after a failed wait, so the test can print
    // what the server said.
    QString output;

    // Both servers announce themselves on the error channel, while waitFor() reads standard output
    // only; merged, the words arrive there.
    TestServer() { process.setProcessChannelMode(QProcess::MergedChannels); }
    ~TestServer()
    {
        // The process was never started or has already ended, for instance when a check failed
        // before the start.
        if (process.state() == QProcess::NotRunning)
            return;
        // The database gets 15 seconds to close its files in order before it is killed. The
        // servers are declared after the temporary folder in the test, so they are destroyed first
        // and no longer use the folder when it is removed; the web server, declared last, stops
        // before the database it talks to.
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Waits until the server says `words` (it is ready), or has ended.
    bool waitFor(const QString &words, int ms)
    {
        // One deadline covers all the reads, so a server that keeps writing other lines cannot
        // stretch the wait.
        const QDeadlineTimer deadline(ms);
        while (!output.contains(words)) {
            // A process that could not start or ended early fails the wait at once instead of
            // using up the time.
            if (process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            // At least 1 ms, because the deadline can run out between the check above and this
            // call. The text is added to what came before, so words that arrive in two pieces are
            // still found.
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            output += QString::fromUtf8(process.readAll());
        }
        return true;
    }
};

// Runs a program to its end, for at most a minute, and returns its code with its two outputs kept
// apart. It blocks the test, so it suits tools that end by themselves; a program that keeps
// running belongs in a TestServer.
PhpRun runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    PhpRun run;
    // Also false when the program could not be started. Either way the caller gets code -1 and
    // empty outputs; the kill and the second wait keep a running process from outliving its
    // QProcess.
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    // After a crash the exit code means nothing, so it is replaced by -1.
    run.code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// A page as the browser side of the test got it. Status 0 means that no HTTP answer came, because
// the connection failed or the time ran out.
struct WebAnswer
{
    int status = 0;
    QString body;
};

// Gets one address and waits for it in an event loop of its own, so the visits run one after
// another and the test reads like straight code.
WebAnswer fetchPage(QNetworkAccessManager &web, const QString &address)
{
    QNetworkReply *reply = web.get(QNetworkRequest(QUrl(address)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The timer belongs to the loop: when the answer comes first and the function returns, the
    // timer goes with the loop and quits nothing later.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    WebAnswer answer;
    // An HTTP error is a finished reply as well. Its status and body are read like any other's,
    // which lets the test check what a 404 page shows.
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = QString::fromUtf8(reply->readAll());
    }
    // Ends a request that ran out of time; for a finished one it changes nothing.
    reply->abort();
    reply->deleteLater();
    return answer;
}

// What PHP logged beyond the deprecation notices Debian's WordPress gives
// under this PHP from its own files: every notice, warning or error, and
// anything from the theme.
QStringList phpProblems(const QString &logFile, const QString &themeFolder)
{
    // PHP makes the log when it first has something to write, so no file counts as no problems.
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList problems;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Lines without "PHP ", such as the further lines of a longer message, are passed over.
        if (!line.contains(QLatin1String("PHP ")))
            continue;
        // The theme's folder is looked for anywhere in the line, so the caller may pass just a
        // piece of the path, such as "/themes/toms-site/".
        if (line.contains(QLatin1String("PHP Deprecated:")) && !line.contains(themeFolder))
            continue;
        problems << line;
    }
    return problems;
}

// Finds a WordPress to copy: the folder named in the environment first, then the usual test
// folder. A folder counts only when it holds wp-includes/version.php, so a wrong setting falls
// through to the second one. The result is empty when neither fits, and the site test is then
// skipped.
QString wordpressFolder()
{
    const QString chosen = qEnvironmentVariable("ZUNDS_WORDPRESS_DIR");
    for (const QString &folder : {chosen, QStringLiteral("/opt/zunds-test/wordpress")})
        if (!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/wp-includes/version.php")))
            return folder;
    return {};
}

} // namespace

// Exports the fixture once and checks the result in stages: which files exist, the recorded
// templates, the syntax of every PHP file, and last what two templates print under the harness.
// The later stages only make sense when the earlier ones hold, so a failure is best read from the
// top.
TEST(WordpressTheme, theExportToolWritesAThemeWhosePhpParsesAndRenders)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "zund-export is not built here";
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        GTEST_SKIP() << "php is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QString project = writeTestProject(dir.filePath(QStringLiteral("Tom's Site.zund")), wordpressFixture());
    ASSERT_FALSE(project.isEmpty());
    const QString theme = dir.filePath(QStringLiteral("theme"));
    const ExportToolRun run = runExportTool(project, theme);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();
    // Done before the checks, since the temporary folder goes when the test ends; the theme of a
    // failing run can then still be looked at.
    if (qEnvironmentVariableIsSet("ZUNDS_KEEP_SITE"))
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), theme, qEnvironmentVariable("ZUNDS_KEEP_SITE")});

    // The home page has no template of its own name here: it is index.php. The last three names
    // are the parts of the fixture's three loops.
    for (const char *file : {"style.css", "index.php", "page-about-us.php", "header.php", "footer.php", "functions.php",
                             "functions/wordpress-setup.php", "functions/enqueue-scripts.php",
                             "functions/enqueue-styles.php", "functions/widgets.php", "functions/menus.php",
                             "functions/post-type-case_study.php", "parts/post-item.php", "parts/post-item-2.php",
                             "parts/case_study-item.php"})
        EXPECT_TRUE(QFileInfo::exists(theme + QLatin1Char('/') + QLatin1String(file))) << file;
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/index.html")));
    // A post without a thumbnail falls back to the theme's placeholder picture.
    EXPECT_GT(QFileInfo(theme + QStringLiteral("/img/placeholder-image.png")).size(), 0);
    // The tool takes no page pictures, but the theme's own is drawn: the home
    // page at WordPress's 4:3.
    EXPECT_EQ(QImage(theme + QStringLiteral("/screenshot.png")).size(), QSize(1200, 900));
    const QString style = wpThemeFile(theme, QStringLiteral("style.css"));
    EXPECT_TRUE(style.startsWith(QStringLiteral("/*\nTheme Name: Tom's  Site\n"))) << style.left(200).toStdString();
    // The code page is its own code, under a name that is one plain file.
    QStringList templates = QDir(theme).entryList({QStringLiteral("*.php")}, QDir::Files);
    EXPECT_TRUE(templates.contains(QStringLiteral("page-code-s-page.php"))) << templates.join(' ').toStdString();
    expectRecordedTemplates(theme, {QStringLiteral("index.php"), QStringLiteral("page-about-us.php"),
                                    QStringLiteral("parts/post-item.php"), QStringLiteral("parts/post-item-2.php")});

    // Every PHP file parses.
    QDirIterator it(theme, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        // With -l PHP only parses the file and runs none of it, so templates that call WordPress's
        // functions can be checked without them.
        const PhpRun lint = runPhp({QStringLiteral("-l"), file});
        EXPECT_EQ(lint.code, 0) << file.toStdString() << "\n" << lint.out.toStdString() << lint.err.toStdString();
        ++files;
    }
    // Keeps the loop from passing on an empty walk. The list above names 14 PHP files, and
    // page-code-s-page.php makes 15.
    EXPECT_GE(files, 15);

    // index.php renders: the customizer's default, the menu, the loop's
    // part once per post, the widget area.
    const QString harness = fixturePath(QStringLiteral("cms/wp-harness.php"));
    // The harness takes the theme's folder and the template to render, and what it prints is the
    // page.
    const PhpRun index = runPhp({harness, theme, QStringLiteral("index.php")});
    ASSERT_EQ(index.code, 0) << index.err.toStdString() << index.out.toStdString();
    // Several of these show a conversion. The widget area's name has its apostrophe escaped for
    // HTML, its data-wp-widget-tag of 3 gives an <h3> around the title, and the link with
    // data-page="2" gets the About page's address.
    for (const char *shown : {"<h1>It's here</h1>", "<li class=\"menu-item\">Menu item</li>", "<h3>First post</h3>",
                              "<h3>Second post</h3>", "<p>First excerpt</p>", "Widget in Side&#039;s */ bar",
                              "href=\"http://example.test/about-us/\"", "<p>Harness Site</p>", "<h3>Widget in"})
        EXPECT_TRUE(index.out.contains(QLatin1String(shown))) << shown << "\n" << index.out.toStdString();
    // The colour customizer's primary colour reaches the site's own swatch.
    EXPECT_TRUE(index.out.contains(QStringLiteral("--wp-color-primary:#123456;--swatch-var-42:#123456;")))
        << index.out.toStdString();
    // No placeholder may reach the visitor, not even one that none of the checks above names.
    EXPECT_FALSE(index.out.contains(QStringLiteral("%WP_")));
    // The images bound to WordPress show each post's featured image (the
    // theme's placeholder picture when it has none), its author's avatar and
    // a field's value; the canvas's pictures are gone.
    for (const char *shown : {"src=\"http://example.test/uploads/first.jpg?size=medium\"",
                              "src=\"http://example.test/wp-content/themes/t/img/placeholder-image.png\"",
                              "src=\"http://example.test/avatar/7?s=200\"", "src=\"http://example.test/avatar/8?s=200\"",
                              "src=\"10\" alt=\"Field\"", "src=\"20\" alt=\"Field\""})
        EXPECT_TRUE(index.out.contains(QLatin1String(shown))) << shown << "\n" << index.out.toStdString();
    // The attributes that bound the pictures to WordPress are only for the export and must be gone
    // from the page, along with the canvas's own picture addresses.
    for (const char *gone : {"example.com/", "data-img-source", "data-wp-custom-field"})
        EXPECT_FALSE(index.out.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(theme + QStringLiteral("/img/placeholder-image.png")));
    EXPECT_FALSE(index.out.contains(QStringLiteral("%ZUNDS_WP_LOOP")));

    const PhpRun about = runPhp({harness, theme, QStringLiteral("page-about-us.php")});
    ASSERT_EQ(about.code, 0) << about.err.toStdString() << about.out.toStdString();
    // The price comes from the case study loop's part, so this also shows that the field is asked
    // for the post at hand.
    EXPECT_TRUE(about.out.contains(QStringLiteral("<span>10</span>"))) << about.out.toStdString();
    EXPECT_TRUE(about.out.contains(QStringLiteral("About us heading")));
    // The comments load from the page's Disqus host, for WordPress's address of the page.
    EXPECT_TRUE(about.out.contains(QStringLiteral("var u = 'http://example.test/post/';"))) << about.out.toStdString();
    // The fixture's short name ends in an apostrophe, "toms-site'". It has to be dropped, as it
    // would close the script's string early.
    EXPECT_TRUE(about.out.contains(QStringLiteral("s.src = 'https://toms-site.disqus.com/embed.js';")));
    const QString aboutTemplate = wpThemeFile(theme, QStringLiteral("page-about-us.php"));
    // The template's name has a hyphen where the page's name has a space. The set-up file must use
    // the same spelling to tie the two together, which the last check of this test looks at.
    EXPECT_TRUE(aboutTemplate.startsWith(QStringLiteral("<?php\n\n/* Template Name: About-us */\n\n\n\n?>")));
    // The older project's loop attributes are read; the query takes only a number.
    EXPECT_TRUE(aboutTemplate.contains(QStringLiteral("'post_type' => 'case_study', 'posts_per_page' => 3")));
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("functions/wordpress-setup.php"))
                    .contains(QStringLiteral("'About-us' => 'About us'")));
}

// A project whose canvas holds no content for its home page, exported with
// its style sheets combined: still a theme WordPress can use.
TEST(WordpressTheme, aCombinedExportWithoutHomePageContentKeepsStyleSheetAndIndex)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    ProjectState state = wordpressFixture();
    // The export settings are archive values, so a plain bool has to be wrapped.
    state.exportSettings.insert(QStringLiteral("combineCSS"), archive::Value::boolean(true));
    // The fixture's active page is the home page, whose content is removed below, so the project
    // is saved with the About page open.
    state.currentActivePage = QStringLiteral("2");
    // Page 2, the About page, is the one that carries the badge.
    state.pageData.at(1)->setCreditZunds(QStringLiteral("1"));
    const qsizetype home = state.zundData.indexOf(QStringLiteral("<div class=\"page\" id=\"pc-1\""));
    const qsizetype about = state.zundData.indexOf(QStringLiteral("<div class=\"page\" id=\"pc-2\""));
    // indexOf() gives -1 for a piece that is not found. Without this check a changed fixture would
    // make the removal below cut the wrong text or none.
    ASSERT_TRUE(home > 0 && about > home);
    // Only the content goes. Page 1 stays in the page list and remains the home page, which is the
    // case under test.
    state.zundData.remove(home, about - home);
    // A buy button on the About page (the checkout link interaction, as the
    // inspector makes one).
    state.zundData.replace(QStringLiteral("<h2>About us heading</h2>"),
                           QStringLiteral("<h2>About us heading</h2><a class=\"btn\" data-interaction-type=\"14\" "
                                          "data-zunds-ecommerce-type=\"stripe\" "
                                          "data-stripe-price-id=\"price_1\" data-stripe-success-url=\"2\" "
                                          "data-stripe-cancel-url=\"1\">Buy</a>"));
    state.stripeUserID = QStringLiteral("pk_test_1");
    const QString project = writeTestProject(dir.filePath(QStringLiteral("Tom's Site.zund")), state);
    ASSERT_FALSE(project.isEmpty());
    const QString theme = dir.filePath(QStringLiteral("theme"));
    const ExportToolRun run = runExportTool(project, theme);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();

    // WordPress reads the theme's name from the style.css in the theme's top folder, so that file
    // must stay there, with its header, even when the other sheets are combined.
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("style.css")).startsWith(QStringLiteral("/*\nTheme Name: Tom's  Site\n")));
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("css/all.css")).contains(QStringLiteral("Bootstrap")));
    // The combined sheet belongs in css/, not beside style.css.
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/all.css")));
    const QString index = wpThemeFile(theme, QStringLiteral("index.php"));
    // Without content the home page still has to be a real template that brings in the theme's
    // header.
    EXPECT_TRUE(index.contains(QStringLiteral("get_header()"))) << index.toStdString();
    // The page's badge is a static page's: with its picture, which is all a
    // phone shows of it.
    const QString aboutPage = wpThemeFile(theme, QStringLiteral("page-about-us.php"));
    EXPECT_TRUE(aboutPage.contains(QStringLiteral("class=\"img-fluid\" alt=\"Zunds Logo\">Made in Zunds</a>")))
        << aboutPage.toStdString();
    // The buy button's shop script comes with the page.
    EXPECT_TRUE(aboutPage.contains(QStringLiteral("<script src=\"https://js.stripe.com/v3\"></script>"))) << aboutPage.toStdString();
    // Its success and cancel pages are WordPress's addresses of the pages.
    EXPECT_TRUE(aboutPage.contains(QStringLiteral("data-stripe-success-url=\"<?php echo esc_url(home_url('/about-us/')); ?>\" "
                                                  "data-stripe-cancel-url=\"<?php echo esc_url(home_url('/')); ?>\"")))
        << aboutPage.toStdString();
    const QString styles = wpThemeFile(theme, QStringLiteral("functions/enqueue-styles.php"));
    const qsizetype all = styles.indexOf(QStringLiteral("'/css/all.css'"));
    // The combined sheet is queued before style.css, so rules in style.css come later and win at
    // equal weight. The first half of the check rules out the -1 of a sheet that is not named at
    // all.
    EXPECT_TRUE(all > 0 && styles.indexOf(QStringLiteral("'/style.css'")) > all) << styles.toStdString();
}

// Each step needs the one before it: the theme is exported into a copy of WordPress, the database
// starts, the configuration names its socket, the installer and then the content script fill the
// site, and only then does the web server start. After that the pages are visited, the program's
// own loader reads the site, and the PHP log is judged last.
TEST(WordpressSite, theExportedThemeRunsInARealWordpress)
{
    const QString wordpress = wordpressFolder();
    // Given a list of folders, findExecutable() looks only there. The server lives in /usr/sbin,
    // which is often not in an ordinary user's PATH.
    const QString mariadbd = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")});
    const QString installDB = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "zund-export is not built here";
    // This PHP runs without -n, as the site's own will, so an extension that is switched on in the
    // ini files is found.
    if (wordpress.isEmpty() || mariadbd.isEmpty() || installDB.isEmpty()
        || runTool(QStringLiteral("php"), {QStringLiteral("-r"), QStringLiteral("exit(extension_loaded('mysqli') ? 0 : 1);")})
                   .code != 0)
        GTEST_SKIP() << "WordPress, MariaDB or PHP's mysqli is missing (scripts/install-deps.sh installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString site = dir.filePath(QStringLiteral("wordpress"));
    ASSERT_EQ(runTool(QStringLiteral("cp"), {QStringLiteral("-a"), wordpress, site}).code, 0);
    // cp -a keeps a symbolic link as a link. If the configuration is one, writing to it would
    // change the file it points at, so the link is removed before the test writes its own.
    QFile::remove(site + QStringLiteral("/wp-config.php"));

    // The theme, as File > Export writes it, straight into WordPress's themes.
    const QString themeName = QStringLiteral("toms-site");
    const QString theme = site + QStringLiteral("/wp-content/themes/") + themeName;
    // With the style sheets combined: the theme keeps its style.css.
    ProjectState state = wordpressFixture();
    state.exportSettings.insert(QStringLiteral("combineCSS"), archive::Value::boolean(true));
    const QString project = writeTestProject(dir.filePath(QStringLiteral("Tom's Site.zund")), state);
    ASSERT_FALSE(project.isEmpty());
    const ExportToolRun exported = runExportTool(project, theme);
    ASSERT_TRUE(exported.finished);
    ASSERT_EQ(exported.exitCode, 0) << exported.said.toStdString();

    // The database server: its own data folder and socket, no network.
    const QString data = dir.filePath(QStringLiteral("db"));
    // A Unix socket's path may have only about a hundred characters, so it lies directly in the
    // temporary folder under a short name.
    const QString socket = dir.filePath(QStringLiteral("db.sock"));
    QStringList asUser;
    // MariaDB refuses to run as root unless told to, and test containers often run as root.
    if (::geteuid() == 0)
        asUser << QStringLiteral("--user=root");
    // --no-defaults has to be the first option; it keeps the machine's MariaDB configuration out
    // of the test.
    const PhpRun made = runTool(installDB, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                                       QStringLiteral("--skip-test-db")}
                                               + asUser);
    ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
    TestServer database;
    // The server is reached through its socket only and asks for no password, which fits the user
    // "root" with an empty password in the configuration below.
    database.process.start(mariadbd, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                                 QStringLiteral("--socket=") + socket, QStringLiteral("--skip-networking"),
                                                 QStringLiteral("--skip-grant-tables"),
                                                 QStringLiteral("--pid-file=") + dir.filePath(QStringLiteral("db.pid"))}
                                         + asUser);
    // The installer connects next, so the server must have opened its socket by then.
    ASSERT_TRUE(database.waitFor(QStringLiteral("ready for connections"), 30000)) << database.output.toStdString();

    // WordPress on a free loopback port, with its own configuration.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The number is kept in the address and the probe
    // closed, because PHP's server has to bind the same port later.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString home = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    const QString log = dir.filePath(QStringLiteral("php.log"));
    // Makes a PHP string in single quotes: it's becomes 'it\'s'.
    auto literal = [](const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("\\'")) + QLatin1Char('\''); };
    QFile config(site + QStringLiteral("/wp-config.php"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The one call of arg() fills all three markers in a single pass, so a percent sign in an
    // inserted path is not taken for a marker, and %2 is filled in both places. Messages are shown
    // in the page and also written to the log, because the visits look in the first and
    // phpProblems() in the second. Updates, scheduled jobs and outside requests are off, so
    // nothing but the test changes the site or reaches the network.
    config.write(QStringLiteral("<?php\n"
                                "define('DB_NAME', 'wordpress');\ndefine('DB_USER', 'root');\ndefine('DB_PASSWORD', '');\n"
                                "define('DB_HOST', %1);\ndefine('DB_CHARSET', 'utf8mb4');\ndefine('DB_COLLATE', '');\n"
                                "$table_prefix = 'wp_';\n"
                                "define('WP_HOME', %2);\ndefine('WP_SITEURL', %2);\n"
                                "define('WP_DEBUG', true);\ndefine('WP_DEBUG_DISPLAY', true);\ndefine('WP_DEBUG_LOG', %3);\n"
                                "define('AUTOMATIC_UPDATER_DISABLED', true);\ndefine('DISABLE_WP_CRON', true);\n"
                                "define('WP_HTTP_BLOCK_EXTERNAL', true);\n"
                                "if (!defined('ABSPATH')) define('ABSPATH', __DIR__ . '/');\n"
                                "require_once ABSPATH . 'wp-settings.php';\n")
                     .arg(literal(QStringLiteral("localhost:") + socket), literal(home), literal(log))
                     .toUtf8());
    // Closed here so the text is on disk before the installer's PHP reads it.
    config.close();
    const QString fixtures = fixturePath(QStringLiteral("cms/wp-site"));
    const PhpRun installed = runTool(QStringLiteral("php"), {fixtures + QStringLiteral("/install.php"), site, themeName, socket}, site);
    ASSERT_EQ(installed.code, 0) << installed.out.toStdString() << installed.err.toStdString();
    // The theme's own set-up runs first here (its pages, post type, menus).
    const PhpRun content = runTool(QStringLiteral("php"),
                                   {fixtures + QStringLiteral("/content.php"), site,
                                    QStringLiteral(ZUNDS_TEST_RESOURCE_DIR "/img/placeholder-image.png")},
                                   site);
    ASSERT_EQ(content.code, 0) << content.out.toStdString() << content.err.toStdString();

    TestServer web;
    web.process.start(QStringLiteral("php"), {QStringLiteral("-S"), home.mid(7), QStringLiteral("-t"), site,
                                              fixtures + QStringLiteral("/router.php")});
    ASSERT_TRUE(web.waitFor(QStringLiteral("Development Server"), 30000)) << web.output.toStdString();

    QNetworkAccessManager browser;
    // A proxy set on the machine would be asked for the loopback address and could not reach it.
    browser.setProxy(QNetworkProxy::NoProxy);
    // One address to open, the status it must give and texts that its body must hold; with no
    // texts only the status and the absence of PHP messages are checked.
    struct Visit
    {
        const char *path;
        int status;
        std::vector<const char *> shown;
    };
    const std::vector<Visit> visits = {
        // The home page: the customizer's default, the menu, the loop with
        // each post's featured image (or the theme's placeholder picture),
        // its author's avatar and price, and the widget area's widget.
        {"/", 200, {"<h1>It's here</h1>", ">Menu About</a>", "<h3>First post</h3>", "<h3>Second post</h3>",
                    "src=\"HOME/wp-content/uploads/2026/01/feature.png\"",
                    "src=\"HOME/wp-content/themes/toms-site/img/placeholder-image.png\"", "gravatar.com/avatar/",
                    "src=\"10\"", "<p>Widget words</p>", "<p>Zunds Test Site</p>",
                    "toms-site/css/all.css", "toms-site/style.css",
                    // A sub-menu is a Bootstrap dropdown; the widget zone shows its widget.
                    "data-bs-toggle=\"dropdown\"", "<ul class=\"dropdown-menu\">", ">Menu Team</a>",
                    "<p>Zone words</p>"}},
        // A page of its own template, made by the theme when it was switched to.
        {"/about-us/", 200, {"About us heading", "<h4>First post</h4>", "<h4>Big Job</h4>"}},
        // A post shows its comments, and the form for a new one, from the theme's comments template.
        {"/first-post/", 200, {"<h3>First post</h3>", "Nice post, Tom", "id=\"comments\"", "id=\"commentform\""}},
        // Addresses with no template of their own show the home page's design.
        {"/case_study/big-job/", 200, {"<h1>It's here</h1>"}},
        {"/category/news/", 200, {"<h3>Second post</h3>"}},
        {"/?s=First", 200, {"<h3>First post</h3>"}},
        {"/no-such-page/", 404, {"<h1>It's here</h1>"}},
        {"/wp-content/themes/toms-site/img/placeholder-image.png", 200, {}},
    };
    for (const Visit &visit : visits) {
        const WebAnswer answer = fetchPage(browser, home + QLatin1String(visit.path));
        EXPECT_EQ(answer.status, visit.status) << visit.path << "\n" << answer.body.left(2000).toStdString();
        for (const char *shown : visit.shown) {
            // The port differs from run to run, so the table writes HOME and the real address is
            // put in here.
            const QString expected = QString::fromUtf8(shown).replace(QStringLiteral("HOME"), home);
            EXPECT_TRUE(answer.body.contains(expected)) << visit.path << ": " << expected.toStdString();
        }
        // PHP prints the kind of a message in bold, so "Warning</b>" finds a message while the
        // plain word in a post does not. A left-over "%WP_" is a placeholder that the export did
        // not turn into PHP.
        for (const char *problem : {"Fatal error", "Warning</b>", "Notice</b>", "Deprecated</b>", "%WP_"})
            EXPECT_FALSE(answer.body.contains(QLatin1String(problem))) << visit.path << ": " << problem;
    }

    // The program's live data, read from the site through its REST API and
    // the theme's preview route: what the preview's simulation shows.
    WordpressLiveLoader loader;
    // Both spies are connected before the loading starts, so no signal can be missed.
    QSignalSpy loaded(&loader, &WordpressLiveLoader::customPostsLoaded);
    QSignalSpy failed(&loader, &WordpressLiveLoader::loadingFailed);
    // The project's ID, the site, the custom post types and the fields to ask for. The ID is also
    // the key under which the data is read back below.
    ASSERT_TRUE(loader.getWordpressSiteData(
        {QStringLiteral("WPTHEME1"), home, {QStringLiteral("Case Study")}, {QStringLiteral("price")}}));
    // A failure ends the wait too, so it is reported at once and not after a minute.
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0 || failed.count() > 0; }, 60000));
    ASSERT_EQ(failed.count(), 0);
    const WordpressLiveData &live = loader.data(QStringLiteral("WPTHEME1"));
    // A missing key gives an empty string here, so this cannot tell a missing value from an empty
    // one; the check for the second post's price therefore asks for the key itself.
    auto value = [](const QVariant &record, const char *key) {
        return record.toMap().value(QLatin1String(key)).toString();
    };
    EXPECT_EQ(live.site.value(QStringLiteral("name")).toString(), QStringLiteral("Zunds Test Site"));
    EXPECT_EQ(live.site.value(QStringLiteral("postCount")).toString(), QStringLiteral("10")); // WordPress's posts per page
    // The ordinary posts come first, then the one custom type asked for. It was asked for as "Case
    // Study" and comes back under WordPress's name, "case_study".
    ASSERT_EQ(live.postGroups.size(), 2);
    EXPECT_EQ(value(live.postGroups.at(1), "name"), QStringLiteral("case_study"));
    const QVariantList posts = live.postGroups.at(0).toMap().value(QStringLiteral("array")).toList();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(value(posts.at(0), "title"), QStringLiteral("First post"));
    EXPECT_EQ(value(posts.at(0), "price"), QStringLiteral("10"));
    EXPECT_EQ(value(posts.at(0), "thumbURL"), home + QStringLiteral("/wp-content/uploads/2026/01/feature.png"));
    EXPECT_EQ(value(posts.at(1), "title"), QStringLiteral("Second post"));
    // A post without the field has no value for it (the preview says so).
    EXPECT_FALSE(posts.at(1).toMap().contains(QStringLiteral("price")));
    const QVariantList studies = live.postGroups.at(1).toMap().value(QStringLiteral("array")).toList();
    ASSERT_EQ(studies.size(), 1);
    EXPECT_EQ(value(studies.at(0), "title"), QStringLiteral("Big Job"));
    // The titles are gathered first, so the check depends neither on the order of the pages nor on
    // which others the site has.
    QStringList pages;
    for (const QVariant &page : live.pages)
        pages << value(page, "title");
    EXPECT_TRUE(pages.contains(QStringLiteral("About us"))) << pages.join(QLatin1Char(',')).toStdString();
    // The preview's menu takes the top level only.
    ASSERT_EQ(live.menuItems.size(), 1);
    // "Menu Team", which the home page shows in the dropdown, is not in the list.
    EXPECT_EQ(value(live.menuItems.at(0), "title"), QStringLiteral("Menu About"));
    QStringList widgetTexts;
    for (const QVariant &widget : live.widgets)
        widgetTexts << value(widget, "content");
    EXPECT_TRUE(widgetTexts.join(QLatin1Char('\n')).contains(QStringLiteral("Widget words")))
        << widgetTexts.join(QLatin1Char('\n')).toStdString();

    // Read after everything else, so the log covers the installation, the content script, the
    // visits and the loader's requests.
    const QStringList problems = phpProblems(log, QStringLiteral("/themes/") + themeName + QLatin1Char('/'));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Exports a small October project and checks its folders, content blocks and pages as text. The
// Twig check comes last because it needs PHP, so the rest is checked even on a machine without it.
TEST(OctoberTheme, theExportToolWritesTheThemeTreeAndItsContentBlocks)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "zund-export is not built here";
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("OCTOBER1");
    state.projectCMS = QStringLiteral("october");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.pageData << wpTestPage("1", "Home") << wpTestPage("2", "About");
    std::vector<archive::Value> order{archive::Value::string(QStringLiteral("1")), archive::Value::string(QStringLiteral("2"))};
    state.pageOrder = archive::Value::array(std::move(order));
    // Two blocks share the name "welcome" and the third is named like a path, to see which files
    // they land in. The typed "{{ 7*7 }}" and the unclosed "{% if 1 %}" are words of the page that
    // Twig would run or stumble over, and a line of "==" is what October splits a file at. PICTURE
    // and CLIP are replaced below, once the files' real paths are known.
    state.zundData = QStringLiteral(
        "<div id=\"pc-nav\" class=\"global-area\"></div>"
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"october-cms-block\" "
        "data-cms-block-name=\"welcome\"><h1>{{cms_page_title}}</h1><a href=\"#\" data-page=\"2\">About</a>"
        "<p>{{ 7*7 }} {% if 1 %}</p><pre>\n==\n</pre></div>"
        "<div class=\"october-cms-block\" data-cms-block-name=\"welcome\"><p>Second</p></div>"
        "<div class=\"october-cms-block\" data-cms-block-name=\"../../x\"><p>Third</p></div></section></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><img src=\"PICTURE\" alt=\"Picture\">"
        "<video src=\"CLIP\"></video></div><div id=\"pc-footer\" class=\"global-area\"></div>");
    // A picture (its name with an apostrophe) and a clip, which land in the
    // theme's assets.
    const QString picture = dir.filePath(QStringLiteral("it's.png"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_RESOURCE_DIR "/img/placeholder-image.png"), picture));
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // The length is given because the bytes begin with zeros, which would otherwise end the text:
    // 4 bytes and then the 8 of "ftypmp42" make 12. The literal is in two pieces because an "f"
    // straight after \x18 would be read as one more hex digit.
    ASSERT_TRUE(writeTestFile(clip, QByteArray("\0\0\0\x18" "ftypmp42", 12)));
    state.zundData.replace(QStringLiteral("PICTURE"), picture).replace(QStringLiteral("CLIP"), clip);
    const QString project = writeTestProject(dir.filePath(QStringLiteral("october.zund")), state);
    const QString theme = dir.filePath(QStringLiteral("theme"));
    const ExportToolRun run = runExportTool(project, theme);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();
    if (qEnvironmentVariableIsSet("ZUNDS_KEEP_SITE"))
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), theme, qEnvironmentVariable("ZUNDS_KEEP_SITE")});
    for (const char *folder : {"assets", "content", "pages", "layouts", "partials", "assets/javascript", "assets/css",
                               "assets/images", "assets/vid"})
        EXPECT_TRUE(QFileInfo(theme + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    // The scripts go to assets/javascript, so the folder name of an ordinary export must not
    // appear as well.
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/assets/js")));
    EXPECT_TRUE(QFileInfo::exists(theme + QStringLiteral("/assets/style.css")));
    const QString welcome = wpThemeFile(theme, QStringLiteral("content/welcome.htm"));
    // The block's title marker becomes October's own variable for the title of the page that shows
    // the block.
    EXPECT_TRUE(welcome.contains(QStringLiteral("<h1>{{ this.page.title }}</h1>"))) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(QStringLiteral("href=\"{{ 'about'|page }}\""))) << welcome.toStdString();
    // The second block of the same name gets a number, so it does not overwrite the first.
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("content/welcome-2.htm")).contains(QStringLiteral("Second")));
    // Of "../../x" only the last part names the file, which keeps it inside the content folder.
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("content/x.htm")).contains(QStringLiteral("Third")));
    // Three blocks give three files and nothing else.
    EXPECT_EQ(QDir(theme + QStringLiteral("/content")).entryList(QDir::Files).size(), 3);

    // The pages: settings, then the page, whose files and pages are filters.
    const QString home = wpThemeFile(theme, QStringLiteral("pages/home.htm"));
    // The home page has the address "/" whatever its name; the About page gets "/about" from its
    // own.
    EXPECT_TRUE(home.startsWith(QStringLiteral("title = \"Home\"\nurl = \"/\"\n"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"{{ 'about'|page }}\""))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"{{ 'assets/style.css"))) << home.toStdString();
    // Twig prints the quoted braces as text and leaves the rest alone, so the visitor reads "{{
    // 7*7 }}" and not 49.
    EXPECT_TRUE(home.contains(QStringLiteral("{{ '{{' }} 7*7 }}"))) << home.toStdString();
    const QString aboutPage = wpThemeFile(theme, QStringLiteral("pages/about.htm"));
    EXPECT_TRUE(aboutPage.contains(QStringLiteral("url = \"/about\"")));
    // A page besides the home page reaches the theme's files too (no page
    // has a folder of its own), the lazily loaded picture and its source
    // set included, its name with the apostrophe inside Twig's quotes.
    EXPECT_FALSE(aboutPage.contains(QStringLiteral("\"../"))) << aboutPage.toStdString();
    // The last of these stops after the file's name, so it holds whatever follows the name.
    for (const char *themed : {"data-src=\"{{ 'assets/images/it\\'s.png'|theme }}\"",
                               "data-srcset=\"{{ 'assets/images/it\\'s.webp'|theme }}\"",
                               "srcset=\"{{ 'assets/images/lazyload-ph.png'|theme }}\"",
                               "src=\"{{ 'assets/javascript/zunds.min.js"})
        EXPECT_TRUE(aboutPage.contains(QLatin1String(themed))) << themed << "\n" << aboutPage.toStdString();
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/assets/index.html")));

    // Every .htm parses as October reads it: settings, then Twig with the
    // theme and page filters.
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    // Skipping here does not hide a failure from above: those checks have already been counted.
    if (php.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/php/Twig/autoload.php")))
        GTEST_SKIP() << "php or php-twig is not installed (scripts/install-deps.sh installs both)";
    QStringList files;
    QDirIterator it(theme, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The three content blocks and the two pages, so no layout or partial is written as an .htm
    // file for this project.
    EXPECT_EQ(files.size(), 5);
    QProcess check;
    // All files go to one run of the script, whose exit code speaks for all of them; its output,
    // shown on a failure, is the place to look for the file at fault.
    check.start(php, QStringList{fixturePath(QStringLiteral("cms/twig-check.php"))} + files);
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
}
