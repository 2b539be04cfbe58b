// The finishing transforms of exported markup and style sheets, as tables
// of small inputs.
#include "export/finishing.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Feeds small pieces of markup and CSS to the finishing transforms and compares the results as
// plain text, so spacing, attribute order and quote style count. Much of the checking is done by
// tables that a loop runs through, where the `what` text names the row that failed and the later
// rows still run. Options such as used images, the site key or code widgets reach a transform
// through a FinishingValues that the test fills first. Code widgets also go through two transforms
// in a row, because the first hides a source address from the second.
struct TransformCase
{
    const char *what;
    QString input, expected;
};

} // namespace

TEST(Finishing, tweakHTMLStringByFlags)
{
    FinishingValues values;
    // The last row depends on this path: the attribute holding /pics/a.png goes and leaves two
    // spaces behind, while src-2, whose path is not listed, stays.
    values.usedImages = {"/pics/a.png"};
    // The quote and the angle brackets would end the attribute if the key were inserted raw, so
    // the row expects key&quot;&lt;x&gt;.
    values.recaptchaSiteKey = "key\"<x>";
    struct Case
    {
        const char *what;
        // The flags are independent: PHP alone turns zunds-php-snippet elements and commented-out
        // PHP tags into code, and export alone does the size, class, frame and header work.
        bool forExport, php;
        QString input, expected;
    };
    // Removals leave their surroundings alone: taking hide-in-zunds-edit-mode-only out of "a
    // hide-in-zunds-edit-mode-only" leaves "a " with its space. In the same row img/a.jpg.webp
    // becomes img/a.webp, so the WebP name replaces the old extension instead of following it.
    const QList<Case> cases = {
        {"entities and hidden inputs even with both flags off", false, false,
         "<p>A &amp; B</p><input type=\"zunds-hidden\">", "<p>A & B</p><input type=\"hidden\">"},
        {"without PHP, &gt; and the snippet elements stay", false, false,
         "<zunds-php-snippet>echo 1 &gt; 0;</zunds-php-snippet>", "<zunds-php-snippet>echo 1 &gt; 0;</zunds-php-snippet>"},
        {"with PHP they become code", false, true, "<zunds-php-snippet>echo 1 &gt; 0;</zunds-php-snippet><!--?php x ?-->",
         "<?php echo 1 > 0; ?><?php x ?>"},
        {"component snippets only for export", true, true, "<fesk-php-snippet>a</fesk-php-snippet>", "<?php a ?>"},
        {"kept handlers and the reCAPTCHA key, escaped", false, false,
         "<a zunds-onclick=\"go()\"><div data-sitekey=\"google_recapture_site_key\">",
         "<a onclick=\"go()\"><div data-sitekey=\"key&quot;&lt;x&gt;\">"},
        {"export sizes, editor classes, frames, WebP names", true, false,
         "<img data-zunds-export-width=\"5\" class=\"a hide-in-zunds-edit-mode-only\" src=\"img/a.jpg.webp\"><iframe-t></iframe-t>",
         "<img width=\"5\" class=\"a \" src=\"img/a.webp\"><iframe></iframe>"},
        {"neighbouring headers join", true, false, "<header>a</header>\n<header>b</header>", "<header>ab</header>"},
        {"used image bookkeeping goes, other values stay", true, false,
         "<img original-image-path=\"/pics/a.png\" src-2=\"/elsewhere/b.png\">", "<img  src-2=\"/elsewhere/b.png\">"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tweakHTMLString(c.input, c.forExport, c.php, values), c.expected) << c.what;

    // Set only after the table has run, because the images in its rows are expected without the
    // img-protected class.
    values.protectImages = true;
    EXPECT_EQ(tweakHTMLString("<img class=\"img-fluid\">", true, false, values), "<img class=\"img-fluid img-protected\">");
}

TEST(Finishing, lazyLoadMarkup)
{
    // An element without a class gets the attribute right after its tag name, and one with a class
    // has the word appended. The real address moves to data-src, directly behind the src that now
    // holds the placeholder; a frame loses its src altogether.
    const QList<TransformCase> cases = {
        {"an image shows the placeholder first", "<img src=\"img/a.jpg\" alt=\"a\">",
         "<img class=\"lazyload\" src=\"img/lazyload-ph.png\" data-src=\"img/a.jpg\" alt=\"a\">"},
        {"its class list gains the loader's class once", "<img class=\"img-fluid lazyload\" src=\"img/a.jpg\">",
         "<img class=\"img-fluid lazyload\" src=\"img/lazyload-ph.png\" data-src=\"img/a.jpg\">"},
        {"srcset moves too", "<img src=\"img/a.jpg\" srcset=\"img/a.jpg 1x, img/b.jpg 2x\">",
         "<img class=\"lazyload\" src=\"img/lazyload-ph.png\" data-src=\"img/a.jpg\" data-srcset=\"img/a.jpg 1x, img/b.jpg 2x\">"},
        {"a WebP source of a picture keeps a placeholder set",
         "<picture><source type=\"image/webp\" srcset=\"img/a.webp\"><img src=\"img/a.jpg\"></picture>",
         "<picture><source type=\"image/webp\" srcset=\"img/lazyload-ph.png\" data-srcset=\"img/a.webp\">"
         "<img class=\"lazyload\" src=\"img/lazyload-ph.png\" data-src=\"img/a.jpg\"></picture>"},
        {"frames load lazily without a picture placeholder", "<iframe class=\"embed-responsive-item\" src=\"https://v.example/1\"></iframe>",
         "<iframe class=\"embed-responsive-item lazyload\" data-src=\"https://v.example/1\"></iframe>"},
        {"an element already lazy is not doubled", "<img data-src=\"img/a.jpg\" src=\"img/p.png\">",
         "<img data-src=\"img/a.jpg\" src=\"img/p.png\">"},
        {"text inside another attribute is not an attribute", "<img alt=\"a src=b\" src=\"img/a.jpg\">",
         "<img class=\"lazyload\" alt=\"a src=b\" src=\"img/lazyload-ph.png\" data-src=\"img/a.jpg\">"},
        {"scripts keep loading", "<script src=\"js/x.js\"></script>", "<script src=\"js/x.js\"></script>"},
        {"hidden widget sources come back", "<img zunds-temp-search-link=\"https://w.example/i.png\">",
         "<img src=\"https://w.example/i.png\">"},
        {"a used video's mp4 source is dropped", "<video><source src=\"vid/m.mp4\" type=\"video/mp4\"></video>",
         "<video></video>"},
    };
    // The list gives the video's original path, /movies/m.mp4, while the markup says vid/m.mp4, so
    // the two agree only in their file name.
    for (const TransformCase &c : cases)
        EXPECT_EQ(applyLazyLoad(c.input, {"/movies/m.mp4"}), c.expected) << c.what;

    // A code widget's src is hidden from the lazy loader and restored.
    FinishingValues values;
    // The frame has to come out with neither the lazyload class nor data-src, although an ordinary
    // frame in the table above gets both.
    values.lazyLoad = true;
    // Only w1 has stored code. The w2 holder further down contains live markup and no snippet
    // element, so its content must survive without an entry here. The closing codewidgets tag
    // there merely begins like the holder's name and has to stay.
    values.codeWidgets = {{"w1", "<iframe src=\"https://w.example/\"></iframe>"}};
    const QString widget = checkForCodeWidgetSnippets("<zundsappsnippet snippet-id=\"w1\"></zundsappsnippet>", false, values);
    EXPECT_EQ(applyLazyLoad(widget, {}), "<iframe src=\"https://w.example/\"></iframe>");
    // With true as the second argument the frame carries its normal src at once, with no lazy
    // loading pass needed to bring it back.
    EXPECT_EQ(checkForCodeWidgetSnippets("<zundsappsnippet snippet-id=\"w1\"></zundsappsnippet>", true, values),
              "<iframe src=\"https://w.example/\"></iframe>");
    // The widget's holder element is the editor's own: the site gets its content.
    EXPECT_EQ(checkForCodeWidgetSnippets("<div data-widget-id=\"w1\"><codewidget><zundsappsnippet snippet-id=\"w1\">"
                                         "</zundsappsnippet></codewidget></div><div data-widget-id=\"w2\">"
                                         "<codewidget data-x=\"1\"><p>live</p></codewidget></div><codewidgets>",
                                         true, values),
              "<div data-widget-id=\"w1\"><iframe src=\"https://w.example/\"></iframe></div>"
              "<div data-widget-id=\"w2\"><p>live</p></div><codewidgets>");
}

TEST(Finishing, webpStyleSheetsPreloaderAndNames)
{
    // The four rules differ in one respect each: a plain JPEG, a PNG with !important, a GIF, and a
    // JPEG written with a space and without quotes.
    const QString css = "a{background-image:url(\"img/a.jpg\");}b{background-image:url(\"img/b.png\")!important;}"
                        "c{background-image:url(\"img/c.gif\");}d{background-image: url(img/d.jpg);}";
    // All four files are listed as having WebP copies, so c and d are left out because of their
    // type and their notation, not because of the list.
    const QString out = addWebPCSSSupport(css, {"img/a.jpg", "img/b.png", "img/c.gif", "img/d.jpg"});
    // The original declaration stays first, since a browser drops declarations it cannot parse and
    // then falls back to the earlier one. The standard image-set comes last and offers both the
    // JPEG and the WebP file.
    EXPECT_TRUE(out.contains("a{background-image:url(\"img/a.jpg\");\n\tbackground-image: -webkit-image-set(url(\"img/a.webp\") 1x,\n"
                             "url(\"img/a.webp\") 2x);background-image: image-set(url(\"img/a.jpg\") 1x,\nurl(\"img/a.jpg\") 2x,"
                             "url(\"img/a.webp\") 1x,\nurl(\"img/a.webp\") 2x);}"));
    // The additions start after the whole original declaration, so !important is not cut off from
    // its value.
    EXPECT_TRUE(out.contains("url(\"img/b.png\")!important;\n\tbackground-image: -webkit-image-set(url(\"img/b.webp\")"));
    EXPECT_FALSE(out.contains("c.webp")) << "GIFs have no WebP copy";
    EXPECT_FALSE(out.contains("d.webp")) << "only the editor's own declaration form is extended";
    EXPECT_EQ(addWebPCSSSupport(css, {}), css) << "no WebP file made, nothing named";

    // The block goes directly behind the opening body tag, ahead of the page's own content.
    EXPECT_EQ(addPreloader("<body><p>x</p>"),
              "<body>\n\n<!-- Preloader -->\n<div id=\"page-loading-zunds-notifaction\" class=\"page-preloader\"></div>\n"
              "<!-- Preloader END -->\n\n<p>x</p>");
    // The extension and the space are dropped and the letters lowered, so the name can differ from
    // the folder's.
    EXPECT_EQ(getHypeAnimResourceName("My Intro.hyperesources"), "myintro");

    // The second source has its address in data-srcset, as lazy loading leaves it, and
    // percent-encoded.
    const QString picture = "<picture><source type=\"image/webp\" srcset=\"img/a.webp\"><source type=\"image/webp\" "
                            "data-srcset=\"img/b%20c.webp\"><img src=\"img/a.jpg\"></picture>";
    // The callback decides which files exist and accepts only img/a.webp. The other source element
    // is removed whole, and the img stays as the picture's fallback.
    EXPECT_EQ(dropMissingWebPSources(picture, [](const QString &p) { return p == "img/a.webp"; }),
              "<picture><source type=\"image/webp\" srcset=\"img/a.webp\"><img src=\"img/a.jpg\"></picture>");
}
