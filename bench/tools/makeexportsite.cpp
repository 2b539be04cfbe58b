// make-export-bench-site N FOLDER: writes the two sides of the export
// benchmark into FOLDER (pages from exportbenchsite.h):
//   FOLDER/site.zund   a project of N pages, a menu and a footer;
//   FOLDER/hugo/       the same N pages as Markdown for the static site
//                      generator, with one-line templates.
#include "exportbenchsite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace zunds;
using namespace zunds::bench;

namespace {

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
    const int count = args.size() == 3 ? args.at(1).toInt(&ok) : 0;
    if (!ok || count < 1) {
        std::fprintf(stderr, "usage: make-export-bench-site N FOLDER\n");
        return 2;
    }
    const QString folder = QDir(args.at(2)).absolutePath();
    const QString hugo = folder + QStringLiteral("/hugo");
    QDir(hugo).removeRecursively();

    QList<ExportBenchPage> pages;
    if (!writeFile(folder + QStringLiteral("/site.zund"), exportBenchProject(count, &pages)))
        return 1;
    for (const ExportBenchPage &page : std::as_const(pages))
        if (!writeFile(QStringLiteral("%1/content/%2.md").arg(hugo, page.slug), page.markdown.toUtf8()))
            return 1;

    // The generator's side: the same menu and footer around each page.
    QByteArray menu;
    for (int n = 1; n <= qMin(count, 10); ++n)
        menu += QStringLiteral("<a href=\"/%1/\">%2</a> ").arg(exportBenchPageSlug(n), exportBenchPageName(n)).toUtf8();
    const QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{{ .Title }}</title></head><body><nav>"
                          + menu + "</nav>{{ .Content }}<footer><p>Made with care.</p></footer></body></html>\n";
    const bool written = writeFile(hugo + QStringLiteral("/config.toml"),
                                   "baseURL = \"https://example.org/\"\ntitle = \"Export Bench\"\n"
                                   "disableKinds = [\"taxonomy\", \"term\", \"RSS\", \"sitemap\"]\n")
                      && writeFile(hugo + QStringLiteral("/layouts/_default/single.html"), page)
                      && writeFile(hugo + QStringLiteral("/layouts/_default/list.html"), page);
    return written ? 0 : 1;
}
