// October theme text: the project's own text made inert for Twig, the
// site's files as theme filters, and the page file's settings section.
#include "cms/october/octobertransforms.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {
// Going through std::string lets EXPECT_EQ compare contents with the C string literals and print
// readable text when a case fails.
std::string octoberText(const QString &text)
{
    return text.toStdString();
}
} // namespace

// An opener is replaced by a Twig expression that prints it, so the visitor still sees the same
// characters. Closers stay as they are, since without an opener they are plain text. In "{{{b}}}"
// the first two braces are taken and the third is left as text. For a line of "=", replacing the
// first sign is enough: "==" becomes "{{ '=' }}=". Spaces and a carriage return around the signs
// still count as such a line, but "===x" does not.
TEST(OctoberTransforms, TheProjectsTextCannotOpenTwigOrASection)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"<p>{{ secret }}</p>", "<p>{{ '{{' }} secret }}</p>"},
        {"{% include 'x' %}{# c #}", "{{ '{%' }} include 'x' %}{{ '{#' }} c #}"},
        {"a={{{b}}}", "a={{ '{{' }}{b}}}"},
        // The canvas's page variables stay for the block transform.
        {"<h1>{{cms_page_title}}</h1>{{cms_page_desc}}", "<h1>{{cms_page_title}}</h1>{{cms_page_desc}}"},
        // A line of "=" alone would start October's PHP section.
        {"<p>\n==\n<?php system('x'); ?>", "<p>\n{{ '=' }}=\n<?php system('x'); ?>"},
        {"  ====  \r\nx", "  {{ '=' }}===  \r\nx"},
        {"a == b\n===x", "a == b\n===x"},
        {"{", "{"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(octoberText(escapeOctoberTwig(QString::fromUtf8(c.in))), c.out) << c.in;
}

// A leading "./" is dropped, then "img/" maps to "assets/images/" and "js/" to
// "assets/javascript/"; other paths keep their name under "assets/". A query such as "?42" stays
// inside the quoted path, and an apostrophe gets a backslash because the Twig string is
// single-quoted.
TEST(OctoberTransforms, TheSitesFilesBecomeThemeFilters)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"<link href=\"./css/bootstrap.min.css\">", "<link href=\"{{ 'assets/css/bootstrap.min.css'|theme }}\">"},
        {"<script src=\"./js/zunds.js?42\"></script>", "<script src=\"{{ 'assets/javascript/zunds.js?42'|theme }}\"></script>"},
        {"<img src=\"img/it's.png\">", "<img src=\"{{ 'assets/images/it\\'s.png'|theme }}\">"},
        {"<link href=\"style.css\"><link rel=\"icon\" href=\"favicon.png\">",
         "<link href=\"{{ 'assets/style.css'|theme }}\"><link rel=\"icon\" href=\"{{ 'assets/favicon.png'|theme }}\">"},
        {"<video poster=\"vid/a.jpg\">", "<video poster=\"{{ 'assets/vid/a.jpg'|theme }}\">"},
        // Each file of a source set.
        {"<source srcset=\"img/a.webp 1x, img/b.webp 2x\" data-srcset=\"img/c.webp\">",
         "<source srcset=\"{{ 'assets/images/a.webp'|theme }} 1x, {{ 'assets/images/b.webp'|theme }} 2x\" "
         "data-srcset=\"{{ 'assets/images/c.webp'|theme }}\">"},
        {"<img srcset=\"https://x.org/a.png 2x\">", "<img srcset=\"https://x.org/a.png 2x\">"},
        // Pages, anchors, other sites and filters already made are left alone.
        {"<a href=\"about.html\">", "<a href=\"about.html\">"},
        {"<a href=\"#top\"><img src=\"https://x.org/img/a.png\">", "<a href=\"#top\"><img src=\"https://x.org/img/a.png\">"},
        {"<img src=\"{{ 'assets/images/a.png'|theme }}\">", "<img src=\"{{ 'assets/images/a.png'|theme }}\">"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(octoberText(addOctoberThemeLinks(QString::fromUtf8(c.in))), c.out) << c.in;
}

TEST(OctoberTransforms, APageFileHasItsSettingsThenItsMarkup)
{
    OctoberPageSettings settings;
    // Double quotes turn into single ones, the newline into a space, and "$", "{" and "}" are
    // dropped, so the value stays on one line within its quotes.
    settings.title = QStringLiteral("Tom's \"best\" ${HOME} {x}\npage");
    settings.url = QStringLiteral("/about-us");
    settings.description = QStringLiteral("C:\\temp");
    EXPECT_EQ(octoberText(octoberPageFile(settings, QStringLiteral("<p>x</p>"))),
              "title = \"Tom's 'best' HOME x page\"\nurl = \"/about-us\"\ndescription = \"C:temp\"\nis_hidden = 0\n==\n<p>x</p>");
    // An empty description leaves out its whole line, and empty markup ends the file right after
    // the "==" separator.
    settings.description.clear();
    EXPECT_EQ(octoberText(octoberPageFile(settings, QString())),
              "title = \"Tom's 'best' HOME x page\"\nurl = \"/about-us\"\nis_hidden = 0\n==\n");
}
