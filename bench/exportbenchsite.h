#pragma once
// The site the export benchmarks use: N pages, each a page container with
// three sections of about 2.4 KB of text and a link to another page in each
// section, a menu of the first ten pages and a footer, as a project file;
// and the same pages as Markdown for the static site generator they are
// measured beside. The text comes from a fixed seed, so every run and
// machine gets the same pages.

#include "model/project/projectstate.h"
#include "model/project/projectwriter.h"

#include <QString>
#include <QStringList>

namespace zunds::bench {

struct ExportBenchPage
{
    QString id, name, slug;
    QString markup;   // the page container as the canvas holds it
    QString markdown; // the same page for the generator, with front matter
};

inline QString exportBenchPageName(int n)
{
    return QStringLiteral("Page %1").arg(n);
}
inline QString exportBenchPageSlug(int n)
{
    return QStringLiteral("page-%1").arg(n);
}

// Page `n` (1-based) of a site of `count` pages.
inline ExportBenchPage exportBenchPage(int n, int count)
{
    static const char *const words[] = {
        "the",     "site",   "builder", "writes", "pages",   "quickly", "and",    "every",   "section", "holds",
        "text",    "that",   "reads",   "well",   "on",      "a",       "phone",  "or",      "desk",    "with",
        "images",  "links",  "forms",   "menus",  "colours", "classes", "style",  "layout",  "grid",    "column",
        "content", "author", "publish", "folder", "export",  "simple",  "clear",  "bright",  "calm",    "steady",
        "morning", "river",  "garden",  "bakery", "market",  "studio",  "north",  "harbour", "winter",  "summer",
    };
    constexpr quint32 wordCount = sizeof(words) / sizeof(words[0]);
    constexpr int sectionText = 2400;
    quint32 state = quint32(n) * 2654435761u + 1u;
    auto word = [&] {
        state = state * 1664525u + 1013904223u;
        return QString::fromLatin1(words[(state >> 8) % wordCount]);
    };

    ExportBenchPage page;
    page.id = QString::number(n);
    page.name = exportBenchPageName(n);
    page.slug = exportBenchPageSlug(n);
    page.markup = QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-pn=\"%2\">").arg(page.id, page.slug);
    page.markdown = QStringLiteral("---\ntitle: \"%1\"\n---\n\n").arg(page.name);
    for (int s = 1; s <= 3; ++s) {
        QStringList sentences;
        for (int length = 0; length < sectionText;) {
            QString sentence = word();
            sentence[0] = sentence[0].toUpper();
            for (int w = 0; w < 11; ++w)
                sentence += QLatin1Char(' ') + word();
            sentence += QLatin1Char('.');
            length += int(sentence.size()) + 1;
            sentences << sentence;
        }
        const int target = (n + s * 37) % count + 1;
        const qsizetype half = sentences.size() / 2;
        const QString first = sentences.mid(0, half).join(QLatin1Char(' '));
        const QString second = sentences.mid(half).join(QLatin1Char(' '));
        page.markup += QStringLiteral("<div class=\"zund\"><div class=\"container\"><div class=\"row\"><div class=\"col-md-12\">"
                                      "<h2>Section %1 of %2</h2><p>%3</p><p>%4 <a href=\"#\" data-page=\"%5\">%6</a>.</p>"
                                      "</div></div></div></div>")
                           .arg(QString::number(s), page.name, first, second, QString::number(target),
                                exportBenchPageName(target));
        page.markdown += QStringLiteral("## Section %1 of %2\n\n%3\n\n%4 [%5](/%6/).\n\n")
                             .arg(QString::number(s), page.name, first, second, exportBenchPageName(target),
                                  exportBenchPageSlug(target));
    }
    page.markup += QStringLiteral("</div>");
    return page;
}

// The menu area: links to the first ten pages.
inline QString exportBenchMenu(int count)
{
    QString nav = QStringLiteral("<div id=\"pc-nav\"><div class=\"zund\"><nav class=\"navbar navbar-expand-lg\"><div class=\"container\">"
                                 "<ul class=\"navbar-nav\">");
    for (int n = 1; n <= qMin(count, 10); ++n)
        nav += QStringLiteral("<li class=\"nav-item\"><a class=\"nav-link\" href=\"#\" data-page=\"%1\">%2</a></li>")
                   .arg(n)
                   .arg(exportBenchPageName(n));
    return nav + QStringLiteral("</ul></div></nav></div></div>");
}

inline QString exportBenchFooter()
{
    return QStringLiteral("<div id=\"pc-footer\"><div class=\"zund\"><footer class=\"container\"><p>"
                          "Made with care.</p></footer></div></div>");
}

// The project file of a site of `count` pages: its pages in `pages` when
// given.
inline QByteArray exportBenchProject(int count, QList<ExportBenchPage> *pages = nullptr)
{
    ProjectState state;
    state.projectID = QStringLiteral("BeNcH001");
    state.siteName = QStringLiteral("Export Bench");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.exportSettings = ProjectState::defaultExportSettings();
    std::vector<archive::Value> order;
    QString markup = exportBenchMenu(count);
    for (int n = 1; n <= count; ++n) {
        ExportBenchPage bench = exportBenchPage(n, count);
        pageObjPtr page = pageObj::create();
        page->setPageId(bench.id);
        page->setName(bench.name);
        page->setTitle(bench.name);
        page->setThumbData({});
        state.pageData << page;
        order.push_back(archive::Value::string(bench.id));
        markup += bench.markup;
        if (pages)
            *pages << std::move(bench);
    }
    markup += exportBenchFooter();
    state.pageOrder = archive::Value::array(std::move(order));
    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = markup;
    return writeProjectArchive(state, parts);
}

} // namespace zunds::bench
