// A WordPress project through the export tool the way a user runs it: the
// real editor page makes the clean copies and the loops' parts, the theme is
// written; every PHP file of it passes `php -l`, and its templates render
// through a harness that stands in for WordPress's functions.
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "model/swatchobject.h"
#include "support/exporttool.h"
#include "support/testenvironment.h"
#include "support/testprojects.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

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
    swatchObjectPtr primary = swatchObject::create();
    primary->setSwatchID(QStringLiteral("42"));
    primary->setSwatchName(QStringLiteral("Primary"));
    primary->setHexValue(QStringLiteral("#123456"));
    primary->setRgbaValue(QStringLiteral("rgba(18,52,86,1.0)"));
    state.swatchThumb << primary;
    state.pageData << wpTestPage("1", "Home") << wpTestPage("2", "About us") << wpTestPage("3", "Code's */ page");
    state.pageData.last()->setType(QStringLiteral("code"));
    state.pageData.last()->setPageCode(QStringLiteral("<!DOCTYPE html><html><body><h1>Code page</h1>"
                                                      "<?php echo 'from code'; ?></body></html>"));
    std::vector<archive::Value> order;
    for (const char *id : {"1", "2", "3"})
        order.push_back(archive::Value::string(QLatin1String(id)));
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
    state.wpCustomizerDataArray = records({{{"name", "Hero Title"}, {"type", "text"}, {"default-value", "It's here"}}});
    state.zundData = QStringLiteral(
        "<div id=\"pc-nav\" class=\"global-area\"><section class=\"zund\" id=\"zund-1\"><nav><ul class=\"navbar-nav\" "
        "data-menu-source=\"wordpress-primary-nav\"><li class=\"nav-item\"><a href=\"#\">x</a></li></ul>"
        "<a href=\"#\" data-page=\"2\">About link</a></nav></section></div>"
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\" id=\"zund-2\" "
        "data-wp-toggle-visibility=\"true\"><h1>%WP_CustomizerData(Hero Title)%</h1><p>%WP_name%</p></section>"
        "<section class=\"zund\" id=\"zund-3\"><div class=\"row\"><div class=\"col\" wp-post-loop-container-type=\"post\">"
        "<h3>%WP_title%</h3><p>%WP_excerpt%</p></div></div></section></div>"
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

QString wpThemeFile(const QString &theme, const QString &relative)
{
    QFile f(theme + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(relative);
}

struct PhpRun
{
    int code = -1;
    QString out, err;
};

PhpRun runPhp(const QStringList &arguments)
{
    QProcess php;
    php.start(QStringLiteral("php"), QStringList{QStringLiteral("-n")} + arguments);
    PhpRun run;
    if (!php.waitForFinished(60000))
        return run;
    run.code = php.exitCode();
    run.out = QString::fromUtf8(php.readAllStandardOutput());
    run.err = QString::fromUtf8(php.readAllStandardError());
    return run;
}

} // namespace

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
    if (qEnvironmentVariableIsSet("ZUNDS_KEEP_SITE"))
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), theme, qEnvironmentVariable("ZUNDS_KEEP_SITE")});

    for (const char *file : {"style.css", "index.php", "page-about-us.php", "header.php", "footer.php", "functions.php",
                             "functions/wordpress-setup.php", "functions/enqueue-scripts.php",
                             "functions/enqueue-styles.php", "functions/widgets.php", "functions/menus.php",
                             "functions/post-type-case_study.php", "parts/post-item.php", "parts/post-item-2.php",
                             "parts/case_study-item.php"})
        EXPECT_TRUE(QFileInfo::exists(theme + QLatin1Char('/') + QLatin1String(file))) << file;
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/index.html")));
    // A post without a thumbnail falls back to the theme's placeholder picture.
    EXPECT_GT(QFileInfo(theme + QStringLiteral("/img/placeholder-image.png")).size(), 0);
    const QString style = wpThemeFile(theme, QStringLiteral("style.css"));
    EXPECT_TRUE(style.startsWith(QStringLiteral("/*\nTheme Name: Tom's  Site\n"))) << style.left(200).toStdString();
    // The code page is its own code, under a name that is one plain file.
    QStringList templates = QDir(theme).entryList({QStringLiteral("*.php")}, QDir::Files);
    EXPECT_TRUE(templates.contains(QStringLiteral("page-code-s-page.php"))) << templates.join(' ').toStdString();

    // Every PHP file parses.
    QDirIterator it(theme, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        const PhpRun lint = runPhp({QStringLiteral("-l"), file});
        EXPECT_EQ(lint.code, 0) << file.toStdString() << "\n" << lint.out.toStdString() << lint.err.toStdString();
        ++files;
    }
    EXPECT_GE(files, 15);

    // index.php renders: the customizer's default, the menu, the loop's
    // part once per post, the widget area.
    const QString harness = fixturePath(QStringLiteral("cms/wp-harness.php"));
    const PhpRun index = runPhp({harness, theme, QStringLiteral("index.php")});
    ASSERT_EQ(index.code, 0) << index.err.toStdString() << index.out.toStdString();
    for (const char *shown : {"<h1>It's here</h1>", "<li class=\"menu-item\">Menu item</li>", "<h3>First post</h3>",
                              "<h3>Second post</h3>", "<p>First excerpt</p>", "Widget in Side&#039;s */ bar",
                              "href=\"http://example.test/about-us/\"", "<p>Harness Site</p>", "<h3>Widget in"})
        EXPECT_TRUE(index.out.contains(QLatin1String(shown))) << shown << "\n" << index.out.toStdString();
    // The colour customizer's primary colour reaches the site's own swatch.
    EXPECT_TRUE(index.out.contains(QStringLiteral("--wp-color-primary:#123456;--swatch-var-42:#123456;")))
        << index.out.toStdString();
    EXPECT_FALSE(index.out.contains(QStringLiteral("%WP_")));
    EXPECT_FALSE(index.out.contains(QStringLiteral("%ZUNDS_WP_LOOP")));

    const PhpRun about = runPhp({harness, theme, QStringLiteral("page-about-us.php")});
    ASSERT_EQ(about.code, 0) << about.err.toStdString() << about.out.toStdString();
    EXPECT_TRUE(about.out.contains(QStringLiteral("<span>10</span>"))) << about.out.toStdString();
    EXPECT_TRUE(about.out.contains(QStringLiteral("About us heading")));
    // The comments load from the page's Disqus host, for WordPress's address of the page.
    EXPECT_TRUE(about.out.contains(QStringLiteral("var u = 'http://example.test/post/';"))) << about.out.toStdString();
    EXPECT_TRUE(about.out.contains(QStringLiteral("s.src = 'https://toms-site.disqus.com/embed.js';")));
    const QString aboutTemplate = wpThemeFile(theme, QStringLiteral("page-about-us.php"));
    EXPECT_TRUE(aboutTemplate.startsWith(QStringLiteral("<?php\n\n/* Template Name: About-us */\n\n\n\n?>")));
    // The older project's loop attributes are read; the query takes only a number.
    EXPECT_TRUE(aboutTemplate.contains(QStringLiteral("'post_type' => 'case_study', 'posts_per_page' => 3")));
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("functions/wordpress-setup.php"))
                    .contains(QStringLiteral("'About-us' => 'About us'")));
}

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
    state.zundData = QStringLiteral(
        "<div id=\"pc-nav\" class=\"global-area\"></div>"
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"october-cms-block\" "
        "data-cms-block-name=\"welcome\"><h1>{{cms_page_title}}</h1><a href=\"#\" data-page=\"2\">About</a>"
        "<p>{{ 7*7 }} {% if 1 %}</p><pre>\n==\n</pre></div>"
        "<div class=\"october-cms-block\" data-cms-block-name=\"welcome\"><p>Second</p></div>"
        "<div class=\"october-cms-block\" data-cms-block-name=\"../../x\"><p>Third</p></div></section></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"></div><div id=\"pc-footer\" class=\"global-area\"></div>");
    const QString project = writeTestProject(dir.filePath(QStringLiteral("october.zund")), state);
    const QString theme = dir.filePath(QStringLiteral("theme"));
    const ExportToolRun run = runExportTool(project, theme);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();
    for (const char *folder : {"assets", "content", "pages", "layouts", "partials", "assets/javascript", "assets/css"})
        EXPECT_TRUE(QFileInfo(theme + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/assets/js")));
    EXPECT_TRUE(QFileInfo::exists(theme + QStringLiteral("/assets/style.css")));
    const QString welcome = wpThemeFile(theme, QStringLiteral("content/welcome.htm"));
    EXPECT_TRUE(welcome.contains(QStringLiteral("<h1>{{ this.page.title }}</h1>"))) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains(QStringLiteral("href=\"{{ 'about'|page }}\""))) << welcome.toStdString();
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("content/welcome-2.htm")).contains(QStringLiteral("Second")));
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("content/x.htm")).contains(QStringLiteral("Third")));
    EXPECT_EQ(QDir(theme + QStringLiteral("/content")).entryList(QDir::Files).size(), 3);

    // The pages: settings, then the page, whose files and pages are filters.
    const QString home = wpThemeFile(theme, QStringLiteral("pages/home.htm"));
    EXPECT_TRUE(home.startsWith(QStringLiteral("title = \"Home\"\nurl = \"/\"\n"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"{{ 'about'|page }}\""))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"{{ 'assets/style.css"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("{{ '{{' }} 7*7 }}"))) << home.toStdString();
    EXPECT_TRUE(wpThemeFile(theme, QStringLiteral("pages/about.htm")).contains(QStringLiteral("url = \"/about\"")));
    EXPECT_FALSE(QFileInfo::exists(theme + QStringLiteral("/assets/index.html")));

    // Every .htm parses as October reads it: settings, then Twig with the
    // theme and page filters.
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/php/Twig/autoload.php")))
        GTEST_SKIP() << "php or php-twig is not installed (scripts/install-deps.sh installs both)";
    QStringList files;
    QDirIterator it(theme, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    EXPECT_EQ(files.size(), 5);
    QProcess check;
    check.start(php, QStringList{fixturePath(QStringLiteral("cms/twig-check.php"))} + files);
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
}
