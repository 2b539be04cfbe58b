// make-export-bench-site N FOLDER: writes the two sides of the export
// benchmark into FOLDER:
//   FOLDER/site.zund   a project of N pages, each a page container with three
//                      sections of about 2.4 KB of text, a link to another
//                      page in each section, a menu of ten pages and a footer;
//   FOLDER/hugo/       the same N pages as Markdown (same words, same links)
//                      for the static site generator, with one-line templates.
// The text is made from a fixed seed, so every run writes the same files.
#include "model/project/projectstate.h"
#include "model/project/projectwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace zunds;

namespace {

const char *const kWords[] = {
    "the",     "site",   "builder", "writes", "pages",   "quickly", "and",    "every",   "section", "holds",
    "text",    "that",   "reads",   "well",   "on",      "a",       "phone",  "or",      "desk",    "with",
    "images",  "links",  "forms",   "menus",  "colours", "classes", "style",  "layout",  "grid",    "column",
    "content", "author", "publish", "folder", "export",  "simple",  "clear",  "bright",  "calm",    "steady",
    "morning", "river",  "garden",  "bakery", "market",  "studio",  "north",  "harbour", "winter",  "summer",
};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
constexpr int kSectionText = 2400; // characters of text per section

// A small deterministic generator (the same text on every machine).
struct Words
{
    quint32 state;
    explicit Words(quint32 seed) : state(seed * 2654435761u + 1u) {}
    const char *next()
    {
        state = state * 1664525u + 1013904223u;
        return kWords[(state >> 8) % kWordCount];
    }
};

// One section's sentences: about kSectionText characters of plain words.
QStringList sentences(Words &words)
{
    QStringList out;
    int length = 0;
    while (length < kSectionText) {
        QString sentence = QString::fromLatin1(words.next());
        sentence[0] = sentence[0].toUpper();
        for (int w = 0; w < 11; ++w)
            sentence += QLatin1Char(' ') + QString::fromLatin1(words.next());
        sentence += QLatin1Char('.');
        length += int(sentence.size()) + 1;
        out << sentence;
    }
    return out;
}

QString pageName(int n)
{
    return QStringLiteral("Page %1").arg(n);
}
QString pageSlug(int n)
{
    return QStringLiteral("page-%1").arg(n);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int pages = args.size() == 3 ? args.at(1).toInt(&ok) : 0;
    if (!ok || pages < 1) {
        std::fprintf(stderr, "usage: make-export-bench-site N FOLDER\n");
        return 2;
    }
    const QString folder = QDir(args.at(2)).absolutePath();
    const QString hugo = folder + QStringLiteral("/hugo");
    QDir(hugo).removeRecursively();

    ProjectState state;
    state.projectID = QStringLiteral("BeNcH001");
    state.siteName = QStringLiteral("Export Bench");
    state.frameworkVersion = QStringLiteral("bootstrap5");
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.exportSettings = ProjectState::defaultExportSettings();
    std::vector<archive::Value> order;

    // The menu: the first ten pages.
    QString nav = QStringLiteral("<div id=\"pc-nav\"><div class=\"zund\"><nav class=\"navbar navbar-expand-lg\"><div class=\"container\">"
                                 "<ul class=\"navbar-nav\">");
    QString hugoMenu;
    for (int n = 1; n <= qMin(pages, 10); ++n) {
        nav += QStringLiteral("<li class=\"nav-item\"><a class=\"nav-link\" href=\"#\" data-page=\"%1\">%2</a></li>")
                   .arg(n)
                   .arg(pageName(n));
        hugoMenu += QStringLiteral("<a href=\"/%1/\">%2</a> ").arg(pageSlug(n), pageName(n));
    }
    nav += QStringLiteral("</ul></div></nav></div></div>");
    const QString footer = QStringLiteral("<div id=\"pc-footer\"><div class=\"zund\"><footer class=\"container\"><p>"
                                          "Made with care.</p></footer></div></div>");

    QString markup = nav;
    for (int n = 1; n <= pages; ++n) {
        const QString id = QString::number(n);
        pageObjPtr page = pageObj::create();
        page->setPageId(id);
        page->setName(pageName(n));
        page->setTitle(pageName(n));
        page->setThumbData({});
        state.pageData << page;
        order.push_back(archive::Value::string(id));

        Words words{quint32(n)};
        QString html = QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-pn=\"%2\">").arg(id, pageSlug(n));
        QString md = QStringLiteral("---\ntitle: \"%1\"\n---\n\n").arg(pageName(n));
        for (int s = 1; s <= 3; ++s) {
            const QStringList text = sentences(words);
            const int target = (n + s * 37) % pages + 1;
            const qsizetype half = text.size() / 2;
            const QString first = text.mid(0, half).join(QLatin1Char(' '));
            const QString second = text.mid(half).join(QLatin1Char(' '));
            html += QStringLiteral("<div class=\"zund\"><div class=\"container\"><div class=\"row\"><div class=\"col-md-12\">"
                                   "<h2>Section %1 of %2</h2><p>%3</p><p>%4 <a href=\"#\" data-page=\"%5\">%6</a>.</p>"
                                   "</div></div></div></div>")
                        .arg(QString::number(s), pageName(n), first, second, QString::number(target), pageName(target));
            md += QStringLiteral("## Section %1 of %2\n\n%3\n\n%4 [%5](/%6/).\n\n")
                      .arg(QString::number(s), pageName(n), first, second, pageName(target), pageSlug(target));
        }
        html += QStringLiteral("</div>");
        markup += html;
        if (!writeFile(QStringLiteral("%1/content/%2.md").arg(hugo, pageSlug(n)), md.toUtf8()))
            return 1;
    }
    markup += footer;
    state.pageOrder = archive::Value::array(std::move(order));

    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = markup;
    if (!writeFile(folder + QStringLiteral("/site.zund"), writeProjectArchive(state, parts)))
        return 1;

    // The generator's side: one-line templates, nothing but the pages.
    const QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{{ .Title }}</title></head><body><nav>"
                          + hugoMenu.toUtf8() + "</nav>{{ .Content }}<footer><p>Made with care.</p></footer></body></html>\n";
    const bool written = writeFile(hugo + QStringLiteral("/config.toml"),
                                   "baseURL = \"https://example.org/\"\ntitle = \"Export Bench\"\n"
                                   "disableKinds = [\"taxonomy\", \"term\", \"RSS\", \"sitemap\"]\n")
                      && writeFile(hugo + QStringLiteral("/layouts/_default/single.html"), page)
                      && writeFile(hugo + QStringLiteral("/layouts/_default/list.html"), page);
    return written ? 0 : 1;
}
