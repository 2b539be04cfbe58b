// What a site carries beside its pages when the project asks for it: the
// animation style sheet, outside animation folders and the favicon.
#include "exportfixture.h"

#include "export/exportfolder.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Creates the parent folders too, so tests can name deep paths directly. The file is closed when f
// goes out of scope, so its bytes are on disk before the caller goes on.
void writeExtrasFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file. Callers that compare
// two files therefore have to rule out the empty case themselves.
QByteArray readExtrasBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SiteExtras, animationStyleSheetOnlyWhenPagesAnimate)
{
    // combine decides before minify does: when the style sheets are combined, the animations end
    // up in all.css and no file of their own is expected.
    struct Case
    {
        const char *name;
        bool used, minify, combine;
        const char *file; // "" when none is written
    };
    const QList<Case> cases = {
        {"no animations", false, true, false, ""},
        {"minified", true, true, false, "css/animate.min.css"},
        {"readable", true, false, false, "css/animate.css"},
        {"combined", true, true, true, "all.css"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture fixture;
        // The flag is set by hand, while the animated element below is added in every case. The
        // first case thus shows that the flag, and not the markup, decides whether the sheet is
        // written.
        fixture.pre.animationsUsed = c.used;
        QStringList &pages = fixture.data.pageMarkup;
        // Entry 2 is the blog post, the page read back below.
        pages[2] += "<div data-animation=\"fadeInUp\">In</div>";
        ExportSettings settings;
        settings.animateCSS = c.minify;
        settings.combineCSS = c.combine;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString root = fixture.path("site");
        EXPECT_EQ(brokenLinks(root), QStringList());
        const QString post = readExportedText(root + "/blog/post/index.html");
        if (!c.used) {
            EXPECT_FALSE(QFileInfo::exists(root + "/css/animate.min.css") || QFileInfo::exists(root + "/css/animate.css"));
            // The element's own data-animation attribute does not contain "animate", so only a
            // link or some other mention of the sheet could match here.
            EXPECT_FALSE(post.contains("animate"));
            continue;
        }
        const QString sheet = readExportedText(root + "/" + c.file);
        EXPECT_TRUE(sheet.contains("@keyframes fadeInUp")) << c.file;
        EXPECT_TRUE(sheet.contains(".fadeInUp"));
        if (c.combine) {
            // Bootstrap, the site's sheet, then the animations.
            EXPECT_LT(sheet.indexOf("Built with Zunds"), sheet.indexOf("@keyframes fadeInUp"));
            // The dot limits the search to file names such as animate.css.
            EXPECT_FALSE(post.contains("animate.")) << "a combined site links no single sheet";
            continue;
        }
        // The heading comment survives only in the readable sheet. Comparing with the negated flag
        // checks both cases in one line.
        EXPECT_EQ(sheet.contains("/* Animations"), !c.minify);
        // Linked after the site's own style sheet, from a page two folders down.
        const qsizetype style = post.indexOf("href=\"../../style.css");
        // Neither search includes the closing quote, so text added after the file name does not
        // spoil the match.
        const qsizetype animations = post.indexOf(QStringLiteral("href=\"../../%1").arg(c.file));
        EXPECT_GT(style, 0) << post.toStdString();
        // The order matters as much as the presence. A missing link gives -1, which fails this
        // check too.
        EXPECT_GT(animations, style) << post.toStdString();
    }
}

TEST(SiteExtras, animationFoldersCopiedWholeAndLinkedWherePagesShowThem)
{
    ExportFixture fixture;
    // The container's ID and the script's name use "myintro", the folder's name in lower case
    // without its space, and the link has to bring the two together.
    const QString intro = fixture.path("anim/My Intro.hyperesources");
    writeExtrasFile(intro + "/myintro_hype_generated_script.js", "window.hypeRan = 1;");
    writeExtrasFile(intro + "/media/frame.png", "png");
    // This file lies outside the animation folder. It may reach the site only if the export
    // follows one of the two links made next.
    writeExtrasFile(fixture.path("anim/secret.txt"), "outside");
    ASSERT_TRUE(QFile::link(fixture.path("anim/secret.txt"), intro + "/secret.txt"));
    // This link leads to the folder that holds the animation itself, so following it would come
    // back to the same place again and again.
    ASSERT_TRUE(QFile::link(fixture.path("anim"), intro + "/up"));
    // A folder without its generated script is copied but never linked.
    writeExtrasFile(fixture.path("anim/Quiet.hyperesources/quiet.png"), "png");
    QStringList &pages = fixture.data.pageMarkup;
    // The home page shows both animations, the post only the first and the About page none, which
    // gives three different expectations for the script links.
    pages[0] += "<div id=\"myintro_hype_container\"></div><div id=\"quiet_hype_container\"></div>";
    pages[2] += "<div id=\"myintro_hype_container\"></div>";

    ExportSettings settings;
    // Cache busting is off so that the script addresses can be compared up to their closing quote.
    settings.cacheBust = false;
    ExportRequest request = fixture.request("site", settings);
    // The first path ends in a slash and the others do not, and either form must give a folder of
    // the given name. The third folder does not exist: this must lead to a warning, not to a
    // failed export.
    request.snapshot.attachments = {
        ExportAttachment{intro + "/", "My Intro.hyperesources", {}},
        ExportAttachment{fixture.path("anim/Quiet.hyperesources"), "Quiet.hyperesources", {}},
        ExportAttachment{fixture.path("anim/Gone.hyperesources"), "Gone.hyperesources", {}},
    };
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(request, fixture.pre, fixture.data, report))
        << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = fixture.path("site");
    // The bytes are compared, not just the name, because the script must arrive unchanged.
    EXPECT_EQ(readExtrasBytes(root + "/My Intro.hyperesources/myintro_hype_generated_script.js"), "window.hypeRan = 1;");
    EXPECT_TRUE(QFileInfo::exists(root + "/My Intro.hyperesources/media/frame.png"));
    EXPECT_FALSE(QFileInfo::exists(root + "/My Intro.hyperesources/secret.txt")) << "links inside are not followed";
    EXPECT_FALSE(QFileInfo::exists(root + "/My Intro.hyperesources/up"));
    EXPECT_TRUE(QFileInfo::exists(root + "/Quiet.hyperesources/quiet.png"));
    EXPECT_TRUE(exportProblemLines(report.warnings).join('\n').contains("Gone.hyperesources"));
    EXPECT_EQ(brokenLinks(root), QStringList());

    const QString home = readExportedText(root + "/index.html");
    // The folder keeps its space on disk, but the address needs %20.
    EXPECT_TRUE(home.contains("<script src=\"My%20Intro.hyperesources/myintro_hype_generated_script.js\"></script>"))
        << home.toStdString();
    // The page has the Quiet container, so only the missing script can be the reason that there is
    // no link.
    EXPECT_FALSE(home.contains("Quiet.hyperesources"));
    // The post lies two folders down, so its link climbs twice.
    EXPECT_TRUE(readExportedText(root + "/blog/post/index.html")
                    .contains("<script src=\"../../My%20Intro.hyperesources/myintro_hype_generated_script.js\">"));
    EXPECT_FALSE(readExportedText(root + "/about-us/index.html").contains("hyperesources"))
        << "a page without the container does not load the animation";
}

TEST(SiteExtras, faviconOfTheProjectOrTheProgramsOwn)
{
    // file and type are what the page's link should show, both empty when no link is expected.
    struct Case
    {
        const char *name;
        QString favicon; // relative to the fixture, "" for none
        const char *file, *type;
        bool warned;
    };
    // The icon's upper-case ending must come out as favicon.ico, with the type x-icon. A favicon
    // that is set but missing gives a warning and no link, and the program's own icon does not
    // step in for it.
    const QList<Case> cases = {
        {"none set", "", "favicon.png", "png", false},
        {"an icon", "pics/site.ICO", "favicon.ico", "x-icon", false},
        {"missing", "pics/gone.png", "", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture fixture;
        // A real icon: the favicon must open as a picture.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        // The picture is made in each case but used only in the second. Naming the format makes
        // the file's contents independent of how its ending is spelled.
        ASSERT_TRUE(icon.save(fixture.path("pics/site.ICO"), "ICO"));
        // An empty setting has to stay empty, because passing it through path() could turn it into
        // the path of a folder.
        fixture.state.favicon = c.favicon.isEmpty() ? QString() : fixture.path(c.favicon);
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
        ASSERT_TRUE(ok);
        const QString root = fixture.path("site");
        // Comparing with the flag also catches a warning that should not be there.
        EXPECT_EQ(exportProblemLines(report.warnings).join('\n').contains("favicon"), c.warned);
        const QString home = readExportedText(root + "/index.html");
        const QString about = readExportedText(root + "/about-us/index.html");
        if (QString(c.file).isEmpty()) {
            EXPECT_FALSE(home.contains("shortcut icon"));
            continue;
        }
        const QByteArray expected = c.favicon.isEmpty()
                                        ? readExtrasBytes(resourceRootPath() + "/assets/favicon.png")
                                        : readExtrasBytes(fixture.path(c.favicon));
        // An unreadable file reads as empty, and two empty results would be equal. This check
        // keeps the next one from passing on nothing.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(readExtrasBytes(root + "/" + c.file), expected);
        EXPECT_TRUE(home.contains(QStringLiteral("<link rel=\"shortcut icon\" type=\"image/%1\" href=\"%2\">").arg(c.type, c.file)))
            << home.toStdString();
        // The About page lies one folder down, so its link needs one step up.
        EXPECT_TRUE(about.contains(QStringLiteral("href=\"../%1\"").arg(c.file)));
        EXPECT_EQ(brokenLinks(root), QStringList());
    }
}

TEST(ExportFolder, privateRunFolderIsOursAlone)
{
    QTemporaryDir base;
    // The shared parent carries the user's number, so each user gets a separate one below the same
    // base folder.
    const QString mine = base.filePath(QStringLiteral("zunds-%1").arg(::getuid()));
    QString error;

    // Made on first use, private, with a fresh folder inside each time.
    auto first = makePrivateRunFolder("publish", &error, base.path());
    ASSERT_TRUE(first) << error.toStdString();
    auto second = makePrivateRunFolder("publish", &error, base.path());
    ASSERT_TRUE(second);
    // Two runs of the same kind, both still in use, must not share a folder.
    EXPECT_NE(first->path(), second->path());
    EXPECT_TRUE(first->path().startsWith(mine + "/publish-"));
    // The mask picks out the group's and other users' permissions, and none of these six may be
    // set.
    EXPECT_EQ(QFileInfo(mine).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // The path is copied out first because the object is gone after reset, and the check needs the
    // name of the folder that was deleted with it.
    const QString removed = first->path();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(removed)) << "a run's folder goes with it";

    // Opened up by someone: made private again.
    ASSERT_TRUE(QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                | QFile::ExeOther));
    // The kind differs this time, but the parent is the same, so its permissions are repaired for
    // any kind of run. The returned object is dropped at once; the parent folder stays and is
    // checked next.
    ASSERT_TRUE(makePrivateRunFolder("preview", &error, base.path()));
    EXPECT_FALSE(QFileInfo(mine).permissions() & QFile::ReadOther);

    // A link planted in its place is refused and nothing is written through it.
    QTemporaryDir other, elsewhere;
    // A second base folder is used so that the link can be in place before the first call there.
    const QString planted = elsewhere.filePath(QStringLiteral("zunds-%1").arg(::getuid()));
    ASSERT_TRUE(QFile::link(other.path(), planted));
    // The text is emptied so that a message found afterwards must come from the refused call.
    error.clear();
    EXPECT_FALSE(makePrivateRunFolder("publish", &error, elsewhere.path()));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(other.path()).isEmpty());
}

// The credit badge shows the product's icon; an unminified page also names
// the product in a comment. The page's script links sit between comments, and
// a page kept out of the site search loses its marker and its search record.
TEST(SiteExtras, creditBadgeScriptCommentsAndTheSearchMarker)
{
    // The marker is a whole element whose attribute keeps its page out of the search. It goes on
    // the About page alone, so the other pages serve for comparison.
    const QString marker = "<div class=\" hide-in-zunds-page-preview-snapshot\" site-search-exclude=\"true\"><div></div></div>";
    for (const bool minified : {false, true}) {
        SCOPED_TRACE(minified ? "minified" : "as written");
        ExportFixture fixture;
        // Only the About page gets the badge, which makes the home page the counterexample below.
        fixture.state.pageData[1]->setCreditZunds("1");
        fixture.data.pageMarkup[1] += marker;
        ExportSettings settings;
        settings.html = minified;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString root = fixture.path("site");
        const QString about = readExportedText(root + "/about-us/index.html");
        const QString home = readExportedText(root + "/index.html");
        // The badge is expected in both rounds, as minifying must leave its markup whole.
        EXPECT_TRUE(about.contains("<img src=\"https://zunds.app/img/zunds-icon-16.png\" width=\"16\" height=\"16\" "
                                   "class=\"img-fluid\" alt=\"Zunds Logo\">Made in Zunds</a>"))
            << about.toStdString();
        const QString comment = "<!-- This page was designed and created with Zunds. https://zunds.app -->";
        // Minifying removes comments, so this one may appear only in the page left as written.
        EXPECT_EQ(about.contains(comment), !minified);
        EXPECT_FALSE(home.contains(comment)) << "only pages with the badge";
        EXPECT_FALSE(about.contains("site-search-exclude"));
        const QString search = readExportedText(root + "/js/site-search-data.json");
        // The post's record shows that the search file was really filled. Without it, the missing
        // About record would prove little.
        EXPECT_TRUE(search.contains("\"title\":\"Post\"")) << search.toStdString();
        EXPECT_FALSE(search.contains("\"title\":\"About\"")) << search.toStdString();
        // The minified page loses its comments and blank lines, so this layout can only be looked
        // for in the other one.
        if (!minified) {
            // The first script must be Bootstrap's, with whatever follows its name up to the
            // closing tag. The option lets the dot match line breaks, so the other scripts may
            // stand on lines of their own before the closing comment.
            static const QRegularExpression wrapped(
                "\n\n<!-- Additional JS -->\n<script src=\"js/bootstrap[^<]*</script>.*</script><!-- Additional JS END -->\n",
                QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(home.contains(wrapped)) << home.toStdString();
        }
    }
}

// Previews of a WordPress project with a web address link WordPress's block
// styles; other previews and projects do not.
TEST(SiteExtras, wordpressPreviewsLinkTheBlockStyles)
{
    struct Case
    {
        const char *name;
        QString cms, address;
        bool preview, linked;
    };
    // The first row meets the conditions for the link. The second lacks the address, the third the
    // WordPress setting, and the last is no preview.
    const QList<Case> cases = {
        {"wordpress preview", "wordpress", "https://blog.example.org", true, true},
        {"no address", "wordpress", "", true, false},
        {"not wordpress", "", "https://blog.example.org", true, false},
        {"not a preview", "", "https://blog.example.org", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture fixture;
        // The address is set in the project before the request is built, while the other settings
        // are changed in the finished request.
        fixture.state.siteWebAddress = c.address;
        ExportRequest request = fixture.request("site", ExportSettings());
        request.snapshot.projectCMS = c.cms;
        // Both preview settings move together here; the next test sets them apart.
        request.snapshot.previewExport = request.snapshot.previewMode = c.preview;
        ExportReport report;
        ASSERT_TRUE(writeExportedSite(request, fixture.pre, fixture.data, report));
        const QString home = readExportedText(fixture.path("site/index.html"));
        // The address is put directly before the path of WordPress's own style sheet. Comparing
        // with the flag checks the link's absence as strictly as its presence.
        EXPECT_EQ(home.contains("<link rel=\"stylesheet\" type=\"text/css\" "
                                "href=\"https://blog.example.org/wp-includes/css/dist/block-library/style.min.css\">"),
                  c.linked)
            << home.toStdString();
    }
}

// "%isPreview%" in a page says whether the site is being previewed: in the
// window's preview or the browser's, not in an export or a site template's
// preview-style export.
TEST(SiteExtras, isPreviewTellsPreviewsFromExportsAndSiteTemplates)
{
    struct Case
    {
        const char *name;
        bool previewExport, previewMode, browserPreview;
        const char *said;
    };
    // previewExport alone is not enough, as the site template row shows: either previewMode or
    // browserPreview must be on as well for the page to say "true".
    const QList<Case> cases = {
        {"export", false, false, false, "false"},
        {"window preview", true, true, false, "true"},
        {"browser preview", true, false, true, "true"},
        {"site template", true, false, false, "false"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportFixture fixture;
        // The placeholder stands inside an element with an ID of its own, so the word found later
        // cannot come from some other part of the page.
        fixture.data.pageMarkup[0] += "<p id=\"mode\">%isPreview%</p>";
        ExportRequest request = fixture.request("site", ExportSettings());
        request.snapshot.previewExport = c.previewExport;
        request.snapshot.previewMode = c.previewMode;
        request.snapshot.browserPreview = c.browserPreview;
        ExportReport report;
        ASSERT_TRUE(writeExportedSite(request, fixture.pre, fixture.data, report));
        const QString home = readExportedText(fixture.path("site/index.html"));
        EXPECT_TRUE(home.contains(QStringLiteral("<p id=\"mode\">%1</p>").arg(QLatin1String(c.said)))) << home.toStdString();
    }
}

// The page background colour heads the site's style sheet; the default white
// is left to the framework, and a value that is no plain colour (it could end
// the rule and add others) is left out.
TEST(SiteExtras, pageBackgroundColourInTheStyleSheet)
{
    // Spaces around a colour are trimmed, while those inside the brackets stay. The last value
    // closes the rule and opens another, so it is dropped whole instead of being cut down to
    // "red".
    const QList<QPair<QString, QString>> cases = {
        {"#1E2A3B", "body{background-color:#1E2A3B;}"},
        {" rgba(10, 20, 30, 0.5) ", "body{background-color:rgba(10, 20, 30, 0.5);}"},
        {"", ""},
        {"#FFFFFF", ""},
        {"red;}body{display:none", ""},
    };
    for (const auto &[stored, rule] : cases) {
        SCOPED_TRACE(stored.toStdString());
        ExportFixture fixture;
        fixture.state.bgColor = stored;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString sheet = readExportedText(fixture.path("site/style.css"));
        if (rule.isEmpty()) {
            // Only the start of the rule is searched for, so a background rule with any colour
            // would fail this.
            EXPECT_FALSE(sheet.contains("body{background-color:")) << sheet.toStdString();
            // This would also catch the end of the bad value if it reached the sheet in some other
            // form.
            EXPECT_FALSE(sheet.contains("display:none"));
        } else {
            // A missing rule gives -1, which cannot be greater than the other position, so this
            // line checks both that the rule is there and that it follows the sheet's heading.
            EXPECT_GT(sheet.indexOf(rule), sheet.indexOf("Built with Zunds")) << sheet.toStdString();
        }
    }
}

// A PHP page buffers its output on the Dulm road, or when its own markup
// asks for it.
TEST(SiteExtras, phpPagesBufferWhenTheRoadOrTheMarkupAsks)
{
    struct Case
    {
        const char *cms, *suffix, *markup;
        bool buffered;
    };
    // The page's ending comes first: with "html" even the marker class has no effect. With "php",
    // either the marker or the "dulm" setting is enough, and without both the page stays
    // unbuffered.
    const QList<Case> cases = {
        {"static", "php", "", false},
        {"static", "php", "<div class=\"dulm-php-buffer\"></div>", true},
        {"static", "html", "<div class=\"dulm-php-buffer\"></div>", false},
        {"dulm", "php", "", true},
    };
    for (const Case &c : cases) {
        // The first piece is made a std::string because two plain character pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.cms) + " " + c.suffix + " " + c.markup);
        ExportFixture fixture;
        fixture.state.projectCMS = c.cms;
        // The suffix also names the file, so the home page is read back as index.php or
        // index.html.
        fixture.state.pageData[0]->setPageSuffix(c.suffix);
        fixture.data.pageMarkup[0] += c.markup;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString home = readExportedText(fixture.path(QStringLiteral("site/index.%1").arg(c.suffix)));
        // An empty text would satisfy the rows that expect no buffering, so the page has to have
        // content first.
        ASSERT_FALSE(home.isEmpty());
        // The call must be the very first thing in the file: PHP sends anything before it straight
        // to the output, outside the buffer.
        EXPECT_EQ(home.startsWith("<?php ob_start(); ?>\n"), c.buffered) << home.left(200).toStdString();
    }
}
