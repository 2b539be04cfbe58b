// The WordPress text transforms and function files, as plain text in and
// out: the shortcode table with its forms, page names, the loop wrapper,
// links, the cleaners, and the PHP the function files and loops are made of.
#include "cms/october/octobertransforms.h"
#include "cms/wordpress/wordpressfunctions.h"
#include "cms/wordpress/wordpresssimulation.h"
#include "cms/wordpress/wordpresstransforms.h"
#include "export/exportfolder.h"
#include "export/exportrun.h"
#include "model/fieldvalues.h"
#include "model/project/projectstate.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A std::string compares directly with the literals and prints readably when a check fails. The
// conversion gives UTF-8.
std::string s(const QString &t)
{
    return t.toStdString();
}

// The names a project has declared. Custom field and customizer placeholders are replaced for
// declared names alone; "it's" is there to show that a declared name is escaped too.
WordpressShortcodeNames wpNames()
{
    WordpressShortcodeNames n;
    n.customFields = {QStringLiteral("price"), QStringLiteral("it's")};
    n.customizerItems = {QStringLiteral("Hero Title")};
    return n;
}

} // namespace

TEST(WordpressShortcodes, placeholdersAndFormsBecomePhpInOneScan)
{
    // Category and archive placeholders take whatever stands between their brackets, so there the
    // escaping matters most: each quote gets a backslash and the text stays inside its PHP
    // literal. What is unknown, undeclared or unclosed is left in the page letter for letter.
    struct Case
    {
        const char *in, *out;
    } cases[] = {
        {"<h1>%WP_title%</h1>", "<h1><?php the_title(); ?></h1>"},
        // The trailing "%" keeps the two excerpts apart.
        {"%WP_excerpt% %WP_excerpt_text%", "<?php the_excerpt(); ?> <?php the_excerpt_text(); ?>"},
        {"%WP_CustomField(price)%", "<?php echo get_post_meta(get_the_ID(), 'price', TRUE);?>"},
        {"%WP_customFieldObject(price)%", "get_post_meta(get_the_ID(), 'price', TRUE)"},
        // A declared name with a quote stays inside its literal.
        {"%WP_CustomField(it's)%", "<?php echo get_post_meta(get_the_ID(), 'it\\'s', TRUE);?>"},
        // An undeclared field is no placeholder.
        {"%WP_CustomField(cost)%", "%WP_CustomField(cost)%"},
        {"%WP_CustomizerData(Hero Title)%", "<?php echo get_theme_mod('Hero Title');?>"},
        {"%WP_CustomizerDataObject(Hero Title)%", "get_theme_mod('Hero Title')"},
        {"%WP_categoryURL(News)% %WP_categoryURL(News)%",
         "<?php echo esc_url(get_category_link(get_cat_ID('News'))); ?> "
         "<?php echo esc_url(get_category_link(get_cat_ID('News'))); ?>"},
        {"%WP_categoryURL(News", "%WP_categoryURL(News"},
        // Any text in the page reaches PHP only as a literal.
        {"%WP_categoryURL(x'); system('id'); //)%",
         "<?php echo esc_url(get_category_link(get_cat_ID('x\\'); system(\\'id\\'); //'))); ?>"},
        {"%WP_getPostArchiveLink(case_study)%", "<?php echo esc_url(get_post_type_archive_link('case_study')); ?>"},
        {"%WP_authorEmail%", "<?php echo esc_html(get_the_author_meta( 'email', get_the_author_meta('ID') )); ?>"},
        {"%WP_userWebsite%", "<?php echo esc_url($current_user->user_url); ?>"},
        {"100% of %WP_name%", "100% of <?php bloginfo('name'); ?>"},
        {"%WP_unknown% stays", "%WP_unknown% stays"},
        // A name cut short by another placeholder or by a space is none.
        {"%WP_ti%WP_name%", "%WP_ti<?php bloginfo('name'); ?>"},
        {"%WP_title %WP_link%", "%WP_title <?php echo get_permalink(); ?>"},
        {"%WP_%WP_title(%", "%WP_%WP_title(%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        // One set of declared names serves all rows, so whether a field is replaced depends on the
        // row's text alone.
        EXPECT_EQ(s(replaceWordpressShortcodes(QString::fromUtf8(c.in), wpNames())), c.out);
    }
}

TEST(WordpressShortcodes, theScanGivesWhatReplacingInTableOrderGives)
{
    // Every fixed placeholder side by side, and the thumbnail attribute.
    const QString text = QStringLiteral("<div zunds-wp-post-thumb=\"true\">%WP_thumbURL%%WP_link%%WP_tags%</div>");
    // No declared names are passed, since the fixed placeholders need none. They stand without a
    // gap, so the closing percent sign of one must not be taken as the start of the next.
    const QString out = replaceWordpressShortcodes(text, {});
    // The thumbnail attribute is replaced as a whole by PHP that writes a style attribute, or
    // nothing when the post has no picture. The thumbnail address falls back to the placeholder
    // image instead.
    EXPECT_EQ(s(out), "<div <?php if (has_post_thumbnail()){echo 'style=\"background-image:url(\\'' . "
                      "esc_url(get_the_post_thumbnail_url()) . '\\')\"';}?>><?php if (empty(get_the_post_thumbnail_url()))"
                      "{echo get_template_asset_path(\"/img/placeholder-image.png\");}else{echo get_the_post_thumbnail_url();} ?>"
                      "<?php echo get_permalink(); ?><?php echo get_post_tag_links(', ');?></div>");
}

TEST(WordpressPageNames, templateNamesPrefixesAndPostTypes)
{
    // The post type is in lower case while the page is called "Events". The match ignores case,
    // and the page keeps its own spelling in "single-Events".
    const QStringList posts = {QStringLiteral("events")};
    struct Case
    {
        // A template prefix counts only with something after it: "category-news" stays, while the
        // bare "tag-" and "page-" are treated as ordinary names and get "page-" in front.
        const char *in, *out;
    } cases[] = {
        {"Index", "Index"},           {"category-news", "category-news"}, {"tag-", "page-tag-"},
        {"Events", "single-Events"},  {"404", "404"},                     {"about-us", "page-about-us"},
        {"page-", "page-page-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(s(checkWordpressPageName(QString::fromUtf8(c.in), posts)), c.out);
    }
    // Slugs are what WordPress makes of a title: nothing that leaves the folder.
    EXPECT_EQ(s(wordpressPageSlug(QStringLiteral("About us"))), "about-us");
    // An ampersand is spelled out as "and" without hyphens around it.
    EXPECT_EQ(s(wordpressPageSlug(QStringLiteral("Q&A"))), "qanda");
    // The leading dots and slashes vanish and the inner slash becomes a hyphen, so no part of a
    // path is left.
    EXPECT_EQ(s(wordpressPageSlug(QStringLiteral("../../etc/passwd"))), "etc-passwd");
    // The apostrophe becomes a hyphen, and the whole run of space, star, slash and space becomes a
    // single one. The sequence that would end a PHP comment is gone as well.
    EXPECT_EQ(s(wordpressPageSlug(QStringLiteral("Tom's */ Page"))), "tom-s-page");
    // File names join with an underscore where page slugs use a hyphen.
    EXPECT_EQ(s(wordpressSafeFileName(QStringLiteral("../x y"))), "x_y");
    EXPECT_EQ(s(wordpressPostTypeSlug(QStringLiteral("Case Study"))), "case_study");
    // The slug also serves as part of PHP function names, which cannot begin with a digit, hence
    // the prefix.
    EXPECT_EQ(s(wordpressPostTypeSlug(QStringLiteral("2024 Events"))), "zunds_2024_events");
}

TEST(WordpressLoops, theWrapperStartsAtTheLastMarkerAndEndsBeforeScrollToTop)
{
    // The opening and closing PHP belong together: each text below must get both or neither, or
    // the theme file would not parse.
    const QString start = QStringLiteral("\n\n<?php if (have_posts()) : while (have_posts()) : the_post(); ?>\n\n");
    const QString end = QStringLiteral("\n<?php endwhile; ?>\n<?php endif; ?>\n\n");
    // Without a post placeholder there is no loop, yet the marker is still taken out.
    EXPECT_EQ(addWordpressPostLoopWrappers(QStringLiteral("<p>plain</p><!-- ZUNDSWP_STARTLOOP -->")), QStringLiteral("<p>plain</p>"));
    // Without a marker the loop begins at the start of the text and runs to its end.
    EXPECT_EQ(addWordpressPostLoopWrappers(QStringLiteral("%WP_editDate%")), start + QStringLiteral("%WP_editDate%") + end);
    // Both markers are removed, but the loop opens at the second. So "ab" stays in front of it,
    // and the button with the text after it follows the end of the loop.
    EXPECT_EQ(addWordpressPostLoopWrappers(QStringLiteral("a<!-- ZUNDSWP_STARTLOOP -->b<!-- ZUNDSWP_STARTLOOP -->%WP_title%"
                                                          "<!-- ScrollToTop Button -->x")),
              QStringLiteral("ab") + start + QStringLiteral("%WP_title%") + end + QStringLiteral("<!-- ScrollToTop Button -->x"));
}

TEST(WordpressLinks, pageLinksGoUnderTheHomeAddressAndAssetsUnderTheTheme)
{
    // Three kinds of answer: a slug for a known page, an empty but non-null string for the home
    // page, and a null string for a link that is no page. Keep the last two apart, because the
    // home page must still be rewritten.
    auto slug = [](const QString &link) -> QString {
        if (link == QLatin1String("About.html"))
            return QStringLiteral("about");
        if (link == QLatin1String("index.html"))
            return QStringLiteral("");
        return QString();
    };
    // The fragment is cut off before the lookup and put back after it, as the lookup knows
    // "About.html" only without "#team". The three comment markers at the end stand for the PHP
    // opening tag, the arrow and the closing tag, which are written out in the same pass.
    const QString out = addWordpressPathTags(
        QStringLiteral("<a href=\"About.html#team\">a</a><a href=\"index.html\">h</a><a href=\"https://x.org\">x</a>"
                       "<img src=\"img/a.png\"><a href=\"downloads/f.pdf\">f</a>/*phpOpenTag*/ echo $a/*phpArrowSingle*/b; /*phpCloseTag*/"),
        {}, slug);
    // A page becomes its slug with a slash under the home address, the home page that address
    // alone. Pictures and downloads go under the theme folder, and the outside link is untouched.
    EXPECT_EQ(s(out), "<a href=\"<?php echo home_url('/'); ?>about/#team\">a</a><a href=\"<?php echo home_url('/'); ?>\">h</a>"
                      "<a href=\"https://x.org\">x</a><img src=\"<?php echo get_template_directory_uri(); ?>/img/a.png\">"
                      "<a href=\"<?php echo get_template_directory_uri(); ?>/downloads/f.pdf\">f</a><?php echo $a->b; ?>");
}

TEST(WordpressCleaners, metaTextsFieldNamesAndHeaders)
{
    // "&amp;" is read before "&lt;": an escaped tag comes out as a tag, a
    // numeric reference after "&amp;" stays one.
    EXPECT_EQ(s(cleanWordpressMetaString(QStringLiteral("<p>&amp;lt;b&amp;gt; &amp;#8211; &#8217;</p>"))),
              "<b> &#8211; \u2019");
    // A tag runs from the first opening bracket to the next closing one, so the doubled bracket
    // and the "b" go together. What remains, "b>x", holds no opening bracket and stays.
    EXPECT_EQ(s(stripHTMLFromString(QStringLiteral("<<b>b>x"))), "b>x");
    // Gives back the bare field name from inside the placeholder.
    EXPECT_EQ(s(cleanCustomFieldWpShortcodeString(QStringLiteral("%WP_CustomField(price)%"))), "price");
    // Both kinds of quote and the line break are dropped; the space is kept.
    EXPECT_EQ(s(checkWordpressCustomField(QStringLiteral("it's \"a\"\n"))), "its a");
    // Takes out the characters with a meaning in CSS: separators, dot, backslash and quote.
    EXPECT_EQ(s(checkContentCSSFieldValue(QStringLiteral("a;b:c.d,e\\'"))), "abcde");
    // The line that sets the user is added below the existing header when the text mentions the
    // variable, because the page would otherwise read it unset. A text without it leaves the
    // header as it was, here empty.
    EXPECT_EQ(s(checkForWordpressPHPHeaders(QStringLiteral("$current_user->x"), QStringLiteral("H"))),
              "H\n\n$current_user = wp_get_current_user();");
    EXPECT_EQ(s(checkForWordpressPHPHeaders(QStringLiteral("x"), QString())), "");
    // The header is one CSS comment with a field on each line. The name tries to close that
    // comment early, and the description tries to begin a second "Theme Name:" line.
    const QString header = wordpressThemeStyleHeader(QStringLiteral("Tom's */ Site"), QStringLiteral("a\nTheme Name: b"),
                                                     QStringLiteral("1"), QString(), QString());
    // The one closing sequence is the header's own.
    EXPECT_EQ(header.count(QStringLiteral("*/")), 1);
    // The search text begins with a line break, so the words inside the description line do not
    // count as another field.
    EXPECT_EQ(header.count(QStringLiteral("\nTheme Name:")), 1);
    // Taking the star and slash out of the name leaves the spaces on both sides, hence the two in
    // "Tom's  Site". The line break in the description becomes one space.
    EXPECT_TRUE(header.startsWith(QStringLiteral("/*\nTheme Name: Tom's  Site\nDescription: a Theme Name: b\n")));
}

namespace {

// Each template holds its own name and the full set of markers, so a generated file shows which
// template it came from and what was put at each marker. arg() fills the numbered place alone and
// leaves the other percent signs as they are.
WordpressFunctionInput wpFunctionInput()
{
    WordpressFunctionInput in;
    for (const char *name : {"functions", "create-required-pages", "colour-customizer", "content-customizer",
                             "section-visibility-customizer", "excerpt_text", "enqueue-scripts", "enqueue-styles",
                             "widgets", "custom-post", "preview-route"})
        in.templates.insert(QLatin1String(name), QStringLiteral("[%1:%menu%/*color-data-array*/|/*color-keys*/|/*color-swatches*/"
                                                                "/*content-array*//*section-array*//*SCRIPT HERE*/"
                                                                "/*WIDGET HERE*/%WP_Post_Name%|%WP_Function_Name%]")
                                                     .arg(QLatin1String(name)));
    // Replaces the entry made in the loop with a bare opening tag, so that functions.php can be
    // compared whole.
    in.templates[QStringLiteral("functions")] = QStringLiteral("<?php\n");
    return in;
}

// Looks a file up by its exact path. The text returned for an absent file differs from an empty
// one, so the two cannot be confused in a failure message.
QString wpFile(const QList<WordpressThemeFile> &files, const QString &path)
{
    for (const WordpressThemeFile &f : files)
        if (f.path == path)
            return f.text;
    return QStringLiteral("<missing>");
}

} // namespace

TEST(WordpressFunctionFiles, plainProjectAndAdminBar)
{
    WordpressFunctionInput in = wpFunctionInput();
    in.includeAdminBar = true;
    const QList<WordpressThemeFile> files = wordpressFunctionFiles(in);
    QStringList paths;
    for (const WordpressThemeFile &f : files)
        paths << f.path;
    // Compares the complete list in order. With no custom post types there is no post type file,
    // and functions.php comes first.
    EXPECT_EQ(paths, (QStringList{"functions.php", "functions/wordpress-setup.php", "functions/enqueue-scripts.php",
                                  "functions/enqueue-styles.php", "functions/widgets.php", "functions/menus.php"}));
    // None of the six files adds a line here, whereas a custom post type adds a require_once, as
    // the next test shows.
    EXPECT_EQ(s(wpFile(files, "functions.php")), "<?php\n");
    // With the admin bar kept, the code that hides it is left out and the picture support follows
    // the opening tag after blank lines.
    EXPECT_TRUE(wpFile(files, "functions/wordpress-setup.php").startsWith(QStringLiteral("<?php\n\n\n\n// Add Featured Image Support")));
    in.includeAdminBar = false;
    // Generated anew from the same input with one flag turned, so the difference comes from the
    // flag alone.
    const QString setup = wpFile(wordpressFunctionFiles(in), "functions/wordpress-setup.php");
    // This block is written with carriage returns and a rule of exactly 100 hyphens, and the
    // comparison needs both.
    EXPECT_TRUE(setup.contains(QStringLiteral("         /* Remove admin menus.\r\n         ") + QStringLiteral("-").repeated(100)
                               + QStringLiteral(" */\r\n")));
    EXPECT_TRUE(setup.contains(QStringLiteral("show_admin_bar(false);\r\n")));
}

TEST(WordpressFunctionFiles, valuesFromTheProjectAreQuotedLiterals)
{
    WordpressFunctionInput in = wpFunctionInput();
    in.pageGenerator = true;
    // Pairs of slug and title, which become the key and the value of a PHP array entry. The quote
    // in the second title has to be escaped.
    in.requiredPages = {{QStringLiteral("About-us"), QStringLiteral("About us")}, {QStringLiteral("Tom"), QStringLiteral("Tom's")}};
    // The map's "default-value" comes out under the key 'value', and its quote is escaped.
    in.customizerItems << QVariantMap{{"name", "Hero Title"}, {"type", "text"}, {"default-value", "It's here"}};
    in.customizableSections = {QStringLiteral("zund-1")};
    in.customPosts << QVariantMap{{"name", "Case Study"}, {"name-multi", "Case Studies"}, {"public", "1"}};
    // Widgets are stored as JSON objects joined by a comma inside comment signs, not as a JSON
    // array. The second has a heading level that is no number, with markup attached.
    in.widgetData = QStringLiteral("{\"name\":\"Side's bar\",\"id\":\"side bar\",\"tag\":\"3\"}/*,*/"
                                   "{\"name\":\"Footer\",\"id\":\"foot\",\"tag\":\"9><script>\"}");
    // The menu texts use this name without its extension and with the quote escaped.
    in.projectFileName = QStringLiteral("Tom's Site.zund");
    in.colorCustomizer = true;
    // The background refers to swatch variable 77, but swatch 1 is the only one given. With
    // nothing to look up, the colour becomes #FFFFFF.
    in.bgColor = QStringLiteral("var(--swatch-var-77)");
    // The name "Primary" becomes the lower-case key 'primary', which is used in the colour list,
    // the key list and the link back to swatch id 1.
    in.swatches = {{QStringLiteral("1"), QStringLiteral("Primary"), QStringLiteral("#112233")}};
    const QList<WordpressThemeFile> files = wordpressFunctionFiles(in);
    const QString setup = wpFile(files, "functions/wordpress-setup.php");
    // One required page per line, the last without a comma.
    EXPECT_TRUE(setup.contains(QStringLiteral("\t\t'About-us' => 'About us',\n\t\t'Tom' => 'Tom\\'s'\n")));
    EXPECT_TRUE(setup.contains(QStringLiteral("array('name' => 'Hero Title', 'type' => 'text', 'value' => 'It\\'s here')")));
    EXPECT_TRUE(setup.contains(QStringLiteral("array('name' => 'background', 'color' => '#FFFFFF'), "
                                              "array('name' => 'primary', 'color' => '#112233')")));
    // The keys are listed in the same order as the colours above, with the background first.
    EXPECT_TRUE(setup.contains(QStringLiteral("'background','primary'")));
    EXPECT_TRUE(setup.contains(QStringLiteral("'primary' => '1'"))) << "the swatch the primary colour stands for";
    EXPECT_TRUE(setup.contains(QStringLiteral("'zund-1'")));
    EXPECT_TRUE(wpFile(files, "functions.php")
                    .contains(QStringLiteral("require_once(get_template_directory() . '/functions/post-type-case_study.php');")));
    // The custom post template uses the slug twice: quoted as the registered name and bare as part
    // of a function name.
    EXPECT_TRUE(wpFile(files, "functions/post-type-case_study.php").contains(QStringLiteral("'case_study'|case_study")));
    const QString widgets = wpFile(files, "functions/widgets.php");
    // The visible name is kept and escaped, while the id is turned into a slug, "side bar" into
    // "side_bar".
    EXPECT_TRUE(widgets.contains(QStringLiteral("'name' => 'Side\\'s bar',\n\t\t'id' => 'side_bar',")));
    // The tag "3" selects the heading element h3.
    EXPECT_TRUE(widgets.contains(QStringLiteral("'before_title' => '<h3>'")));
    // A heading level that is none gives no heading at all.
    EXPECT_TRUE(widgets.contains(QStringLiteral("'id' => 'foot',\n\t\t'before_widget' => '<div>',\n\t\t'after_widget' => "
                                                "'</div>',\n\t\t'before_title' => '',")));
    // The markup in the heading level must not reach the file in any form, not even inside a
    // literal.
    EXPECT_FALSE(widgets.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(wpFile(files, "functions/menus.php").contains(QStringLiteral("__( 'Primary Menu', 'Tom\\'s Site' )")));
}

TEST(WordpressFunctionFiles, enqueueEntriesShareOneVersion)
{
    WordpressFunctionInput in = wpFunctionInput();
    // The template is cut down to its marker, so the whole file can be compared.
    in.templates[QStringLiteral("enqueue-scripts")] = QStringLiteral("/*SCRIPT HERE*/");
    // The flag's sense is reversed on the way out: true for jquery gives false as the last
    // argument of wp_enqueue_script, which puts the script in the head. False for zunds gives
    // true, the footer. The entries keep their order.
    in.scripts = {{QStringLiteral("jquery"), QStringLiteral("js/jquery.min.js"), true},
                  {QStringLiteral("zunds"), QStringLiteral("js/zunds.js"), false}};
    // The one number goes into each entry as a quoted string, so browsers see a new address for
    // all scripts when it changes.
    in.version = 4711;
    EXPECT_EQ(s(wpFile(wordpressFunctionFiles(in), "functions/enqueue-scripts.php")),
              "\n\twp_enqueue_script(\n\t\t'jquery',\n\t\tget_template_directory_uri() . '/js/jquery.min.js',\n\t\tarray(),\n"
              "\t\t'4711', false\n\t);\n\n\twp_enqueue_script(\n\t\t'zunds',\n\t\tget_template_directory_uri() . "
              "'/js/zunds.js',\n\t\tarray(),\n\t\t'4711', true\n\t);\n");
}

TEST(WordpressLoops, onlyKnownWordsAndNumbersReachTheQuery)
{
    WordpressLoopOptions o;
    o.type = QStringLiteral("case_study");
    o.author = QStringLiteral("current-user");
    // This is not a known sort word, so the query has no 'orderby' entry at all instead of an
    // escaped one.
    o.orderby = QStringLiteral("title'); system('x");
    o.order = QStringLiteral("asc");
    o.perPage = QStringLiteral("12");
    // Numbers are picked out of the text and the rest is dropped, which gives '3,4'. The excluded
    // posts below become an array of numbers in the same way.
    o.categories = QStringLiteral("3, 4); die(");
    // Tags are free text, so they stay whole and are escaped as a literal.
    o.tags = QStringLiteral("news,it's");
    o.exclude = QStringLiteral("7,8");
    // The type is accepted because it is in the list of declared types passed last. The order
    // "asc" is raised to 'ASC', the page size is written as a bare number, and the current user
    // becomes a function call. wp_reset_postdata() is needed after a query of its own, to give the
    // page back its post.
    EXPECT_EQ(s(wordpressLoopPhp(o, QStringLiteral("case_study-item"), {QStringLiteral("case_study")})),
              "<?php $zunds_loop = new WP_Query(array('post_type' => 'case_study', 'author' => get_current_user_id(), "
              "'order' => 'ASC', 'posts_per_page' => 12, 'cat' => '3,4', 'tag' => 'news,it\\'s', "
              "'post__not_in' => array(7, 8))); if ($zunds_loop->have_posts()) : while ($zunds_loop->have_posts()) : "
              "$zunds_loop->the_post(); get_template_part('parts/case_study-item'); endwhile; wp_reset_postdata(); endif; ?>");
    // The "content" type runs over the page's main query, so no WP_Query is made and there is
    // nothing to reset.
    WordpressLoopOptions content;
    content.type = QStringLiteral("content");
    EXPECT_EQ(s(wordpressLoopPhp(content, QStringLiteral("content-item"), {})),
              "<?php if (have_posts()) : while (have_posts()) : the_post(); get_template_part('parts/content-item'); "
              "endwhile; endif; ?>");
}

TEST(OctoberTransforms, usedFilesPagesAndTheStyleSheet)
{
    // Unlike its WordPress counterpart, this lookup names the home page "home", because October
    // links to it by page name. A null string again means that the link is no page.
    auto slug = [](const QString &link) -> QString {
        if (link.compare(QLatin1String("About.html"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("about");
        if (link == QLatin1String("index.html"))
            return QStringLiteral("home");
        return QString();
    };
    // The lists hold the files in use. A picture matches by file name after percent-decoding, so
    // "it%27s.png" fits "img/it's.png", also in the lightbox attribute. "img/other.png" is not
    // listed and stays. Pictures move to assets/images, while videos keep their vid folder below
    // assets.
    const QString out = addOctoberCMSPathTags(
        QStringLiteral("<img src=\"img/it's.png\"><img src=\"img/other.png\"><a data-lightbox=\"img/it's.png\"></a>"
                       "<video src=\"vid/v.mp4\"></video><h1>{{cms_page_title}}</h1><a href=\"About.html\">a</a>"
                       "<a href=\"index.html\">h</a><a href=\"https://x.org\">x</a>"),
        {QStringLiteral("/Users/me/it%27s.png")}, {QStringLiteral("/v/v.mp4")}, slug);
    // Twig reads the name inside its quotes: the apostrophe is escaped.
    EXPECT_EQ(s(out), "<img src=\"{{ 'assets/images/it\\'s.png'|theme }}\"><img src=\"img/other.png\">"
                      "<a data-lightbox=\"{{ 'assets/images/it\\'s.png'|theme }}\"></a>"
                      "<video src=\"{{ 'assets/vid/v.mp4'|theme }}\"></video><h1>{{ this.page.title }}</h1>"
                      "<a href=\"{{ 'about'|page }}\">a</a><a href=\"{{ 'home'|page }}\">h</a><a href=\"https://x.org\">x</a>");
    // The address in quotes is moved to the images folder; the one without quotes is left as it
    // stands.
    EXPECT_EQ(s(addOctoberCMSClassTags(QStringLiteral("a{background:url(\"img/a.png\")}b{background:url(img/b.png)}"))),
              "a{background:url(\"images/a.png\")}b{background:url(img/b.png)}");
    // Line breaks and the tab are removed outright, with no space in their place, so "a", "b" and
    // "c" close up.
    EXPECT_EQ(s(minifyOctoberDescription(QStringLiteral("a\r\nb\tc\n"))), "abc");
}

TEST(WordpressSimulation, samplesLiveRecordsLoopsAndCustomPostTypes)
{
    // With the live flag off, the title and site name come from built-in samples. The search text
    // has an empty sample and vanishes, whereas the login placeholder has none and stays in the
    // text.
    WordpressSimulationData none;
    // Without live data: only the samples; numbered loop placeholders stay.
    EXPECT_EQ(s(tidyWPShortCodesForSnapShot(QStringLiteral("%WP_title%|%WP_title_0%|%WP_name%|%WP_searchQuery%|%WP_login%"),
                                            QStringLiteral("home"), false, none)),
              "Post Title|%WP_title_0%|Company||%WP_login%");
    WordpressSimulationData live;
    live.site = {{"name", "Live Site"}};
    // The second ordinary post has no price, which the numbered case below relies on. The group is
    // named "events" while the declared type is "Events", so the two must be matched by slug.
    live.postGroups = {QVariantMap{{"name", "master-post"},
                                   {"array", QVariantList{QVariantMap{{"title", "First"}, {"price", "10"}},
                                                          QVariantMap{{"title", "Second"}}}}},
                       QVariantMap{{"name", "events"}, {"array", QVariantList{QVariantMap{{"title", "Gig"}}}}}};
    live.pages = {QVariantMap{{"title", "About page"}}};
    live.customPostNames = {QStringLiteral("Events")};
    live.customFieldNames = {QStringLiteral("price")};
    live.menuItems = {QVariantMap{{"title", "Home"}, {"url", "/"}}};
    // The page decides whose record fills a plain placeholder: the first ordinary post for "home",
    // the first page record for "page-about", the first entry of its group for "events". A number
    // picks a record counted from 0, and a name after it picks the group, so "_1" is the second
    // ordinary post and "_0_events" the first event. A field the record lacks shows its name with
    // "(No Value)".
    struct Case
    {
        const char *page, *in, *out;
    } cases[] = {
        {"home", "%WP_title% %WP_CustomField(price)% %WP_name%", "First 10 Live Site"},
        {"page-about", "%WP_title%", "About page"},
        {"events", "%WP_title%", "Gig"},
        {"home", "%WP_title_1% %WP_CustomField(price)_1% %WP_title_0_events%",
         "Second Custom Field:price (No Value) Gig"},
        {"home", "<a href=\"%WP_nav_link_0%\">%WP_nav_title_0%</a>", "<a href=\"/\">Home</a>"},
        {"home", "<div zunds-wp-post-thumb=\"true\">", "<div style=\"background-image:url('')\">"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(s(tidyWPShortCodesForSnapShot(QString::fromUtf8(c.in), QString::fromUtf8(c.page), true, live)), c.out);
    }
}

TEST(WordpressSimulation, aWordpressProjectsPreviewShowsContentForItsPlaceholders)
{
    // Declared first, so it is removed last, after the file opened inside it has been closed.
    QTemporaryDir dir;
    ProjectState state;
    state.projectCMS = QStringLiteral("wordpress");
    // This id has to match the page below and the export's page list, as it makes that page the
    // one written as index.html.
    state.homePageID = QStringLiteral("1");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("1"));
    page->setName(QStringLiteral("Home"));
    state.pageData << page;
    ExportRequest request;
    // The snapshot is taken once the state is complete; later settings are made on the snapshot,
    // not on the state.
    request.snapshot = makeExportSnapshot(state);
    request.snapshot.resourceRoot = resourceRootPath();
    // As the window asks for a preview.
    request.snapshot.previewExport = true;
    // The export type is static although the project's CMS is WordPress, so the placeholders must
    // come out as sample text and not as PHP.
    request.snapshot.exportType = QStringLiteral("static");
    request.folder = dir.filePath(QStringLiteral("preview"));
    ExportData data;
    data.validPageIDs = {QStringLiteral("1")};
    // One piece of markup for the one page id listed above.
    data.pageMarkup = {QStringLiteral("<h1>%WP_title%</h1><p>%WP_name%</p>")};
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(request, PreExportValues(), data, report));
    // Waits for folder removals still under way, so that none is running when the result is read
    // and the temporary folder is deleted.
    ExportStaging::waitForRemovals();
    QFile file(dir.filePath(QStringLiteral("preview/index.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The project has no live data, so these are the same samples as in the test above, now
    // reached through the whole export.
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Post Title</h1><p>Company</p>"))) << html.toStdString();
}
