// Site themes: the themes' CSS for 50 themes of 200 rules beside a bare join
// of the same declarations, and reading 200 theme files into the program's
// list beside bare libzip reads of theme.json plus a JSON parse.
//   build/bench/bench_sitethemes --benchmark_min_time=0.5
#include "benchmain.h"

#include "site/themes/themecss.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <zip.h>

namespace {

using namespace zunds;

// Builds the same themes on every call, differing only in ID and name. Rule 9, for example, has
// the selector ".block-9 .item, .block-9 h4", the property background-color and the value
// var(--swatch-var-2). The pattern repeats after 120 rules, so in a theme of 200 the last 80 equal
// the first 80 except for their IDs.
QList<SiteTheme> benchThemes(int themes, int rules)
{
    static const char *const properties[] = {"color", "background-color", "margin", "padding", "font-family",
                                             "border-radius", "letter-spacing", "line-height"};
    QList<SiteTheme> list;
    for (int t = 0; t < themes; ++t) {
        SiteTheme theme;
        theme.id = QStringLiteral("theme-%1").arg(t);
        theme.name = QStringLiteral("Theme %1").arg(t);
        // Swatch IDs run from 1 to 8, the same numbers the rules use in their variables through r
        // % 8 + 1.
        for (int s = 1; s <= 8; ++s)
            theme.palette << QVariantMap{{QStringLiteral("swatchID"), QString::number(s)},
                                         {QStringLiteral("hexValue"), QStringLiteral("#1A2B3C")},
                                         {QStringLiteral("rgbaValue"), QStringLiteral("rgba(26,43,60,1.0)")}};
        for (int r = 0; r < rules; ++r)
            theme.rules << SiteThemeRule{QStringLiteral("r%1").arg(r),
                                         QStringLiteral(".block-%1 .item, .block-%1 h%2").arg(r % 40).arg(r % 6 + 1),
                                         QString::fromLatin1(properties[r % 8]),
                                         QStringLiteral("var(--swatch-var-%1)").arg(r % 8 + 1)};
        list << theme;
    }
    return list;
}

// Built on the first call and kept until the program ends, so both CSS benchmarks work on the very
// same themes.
const QList<SiteTheme> &cssFixture()
{
    static const QList<SiteTheme> themes = benchThemes(50, 200);
    return themes;
}

// IDs of all 50 themes in list order, collected before the timed loop so that generateThemesCSS
// alone is measured.
QStringList fixtureIDs()
{
    QStringList ids;
    for (const SiteTheme &theme : cssFixture())
        ids << theme.id;
    return ids;
}

void BM_GenerateThemesCSS(benchmark::State &st)
{
    const QStringList ids = fixtureIDs();
    for (auto _ : st)
        benchmark::DoNotOptimize(generateThemesCSS(ids, cssFixture(), true));
}
BENCHMARK(BM_GenerateThemesCSS)->Unit(benchmark::kMillisecond);

// The floor: every declaration once, after its selector as given.
void BM_BareDeclarationJoin(benchmark::State &st)
{
    for (auto _ : st) {
        QString out;
        for (const SiteTheme &theme : cssFixture())
            for (const SiteThemeRule &rule : theme.rules)
                out += rule.selector + QLatin1Char('{') + rule.property + QLatin1Char(':') + rule.value
                       + QStringLiteral(";}\n");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BareDeclarationJoin)->Unit(benchmark::kMillisecond);

// Writes 200 theme files of 60 rules each, with a 4,096-byte filler beside the theme, and keeps
// their paths. The library is given the parent folder, while the bare read goes through the paths
// one by one.
struct ThemeFolder
{
    QTemporaryDir dir;
    QStringList files;
    ThemeFolder()
    {
        const QList<SiteTheme> themes = benchThemes(200, 60);
        for (const SiteTheme &theme : themes) {
            const QString path = dir.path() + QStringLiteral("/themes/") + theme.id + QStringLiteral(".zundstheme");
            writeSiteThemeFile(theme, QByteArray(4096, 'p'), path, nullptr);
            files << path;
        }
        QDir().mkpath(dir.path() + QStringLiteral("/themes-core"));
    }
};

// The static object keeps the temporary folder on disk until the program ends; a local one would
// delete the files when its benchmark returned. Both reading benchmarks share it, so the files are
// written once.
const ThemeFolder &folderFixture()
{
    static const ThemeFolder folder;
    return folder;
}

// Loads the same folder again on each pass, into the one library instance the program shares.
void BM_LoadAllSiteThemes(benchmark::State &st)
{
    const ThemeFolder &folder = folderFixture();
    for (auto _ : st) {
        SiteThemeLibrary::instance().loadAllSiteThemes(folder.dir.path());
        benchmark::DoNotOptimize(SiteThemeLibrary::instance().themes().size());
    }
    // Shown beside the time, so a run that loaded fewer themes than expected does not pass for a
    // fast one.
    st.counters["themes"] = double(SiteThemeLibrary::instance().themes().size());
}
BENCHMARK(BM_LoadAllSiteThemes)->Unit(benchmark::kMillisecond);

// The floor: open each zip, read theme.json, parse it.
void BM_BareZipReadAndParse(benchmark::State &st)
{
    const ThemeFolder &folder = folderFixture();
    for (auto _ : st) {
        qsizetype objects = 0;
        for (const QString &path : folder.files) {
            int code = 0;
            zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
            zip_stat_t info;
            zip_stat(archive, "theme.json", 0, &info);
            // The size from zip_stat is that of the unpacked entry, so one read can fill the
            // buffer. Clearing it first would be wasted work, since zip_fread overwrites it.
            QByteArray bytes(qsizetype(info.size), Qt::Uninitialized);
            zip_file_t *file = zip_fopen(archive, "theme.json", 0);
            zip_fread(file, bytes.data(), info.size);
            zip_fclose(file);
            // Closes the archive without writing anything back; it was only read.
            zip_discard(archive);
            // The sum gives the parsed result a use, so the parse cannot be optimised away.
            objects += QJsonDocument::fromJson(bytes).object().size();
        }
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_BareZipReadAndParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
