// Page templates against their floor, each in the same run: writing a
// template with 40 assets and reading it back as a new-page request, beside a
// bare copy of the same 40 files plus a bare archive encode and decode of
// the same dictionary. The template road should cost at most 1.5x.
//   build/bench/bench_pagetemplates --benchmark_min_time=0.5
#include "benchmain.h"

#include "model/archive/keyedarchive.h"
#include "pages/pagetemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Compares the full round trip of a page template, from creating its folder to reading it back as
// a request, with the bare file copies and archive coding beneath it. The constructor writes 40
// picture files and composes the template string and write input that refer to them; each
// benchmark builds its own copy before its loop. The full road starts from the string on every
// pass, while the floor parses it once and repeats only the copying, encoding and decoding. Both
// use a new output folder per pass, so its creation and removal weigh on both sides alike.
struct TemplateSource
{
    QTemporaryDir project;
    QStringList assets;
    QString templateString;
    zunds::PageTemplateWriteInput input;

    TemplateSource()
    {
        QDir().mkpath(project.path() + QStringLiteral("/img"));
        // 40 files of 60 KiB make about 2.4 MB to copy per pass.
        const QByteArray bytes(60 * 1024, 'x');
        QStringList markup;
        for (int i = 0; i < 40; ++i) {
            const QString path = project.path() + QStringLiteral("/img/picture-%1.png").arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            assets << path;
            markup << QStringLiteral("<div class=\"zund s%1\"><img src=\"<templateAssetPath>picture-%1.png\"><p>Text "
                                     "of section %1 with \"quotes\" and it's</p></div>")
                          .arg(i);
        }
        // The string is positional: 3 parts here, 5 with the styles and 6 from the asset list on,
        // 14 in all. The empty ones must stay, or every later part would move to another place.
        QStringList parts{QString(), markup.join(QLatin1Char('\n')), QString()};
        parts << QStringLiteral(".s1{color:red;}").repeated(200) << QString() << QString() << QString() << QString();
        parts << assets.join(QLatin1Char(',')) << QStringLiteral("1,2") << QStringLiteral("#FF0000,#00FF00")
              << QStringLiteral("rgba(255,0,0,1.00)/*,*/rgba(0,255,0,1.00)") << QStringLiteral("Lato") << QString();
        templateString = parts.join(QStringLiteral("/**TEMPLATE**/"));
        input.name = QStringLiteral("Bench");
        input.thumbTIFF = QByteArray(20000, 't');
        input.installedGoogleFonts = {QStringLiteral("Lato")};
        input.framework = QStringLiteral("bootstrap5");
        // The same paths that the template string lists, so the write input allows every asset the
        // template names.
        input.allowedAssetPaths = assets;
    }
};

void BM_TemplateWriteAndRead(benchmark::State &state)
{
    TemplateSource source;
    for (auto _ : state) {
        QTemporaryDir out;
        QString error;
        // The folder is created inside the loop because choosing and making it belongs to the cost
        // of writing a template.
        const QString folder = zunds::createPageTemplateFolder(out.path(), QStringLiteral("Bench"), &error);
        zunds::writePageTemplate(folder, source.templateString, source.input, &error);
        benchmark::DoNotOptimize(zunds::pageTemplateRequest(folder + QStringLiteral("/data.zundpt"), false));
    }
}
BENCHMARK(BM_TemplateWriteAndRead)->Unit(benchmark::kMillisecond);

void BM_BareCopyAndArchive(benchmark::State &state)
{
    TemplateSource source;
    const std::optional<zunds::TemplateStringParts> parts = zunds::parseTemplateString(source.templateString);
    // Prepared outside the loop, so parsing the string and assembling the dictionary count only
    // against the template road.
    const zunds::archive::Value dictionary = zunds::pageTemplateDictionary(*parts, source.input);
    for (auto _ : state) {
        QTemporaryDir out;
        // QFile::copy does not create folders; without this every copy would fail.
        QDir().mkpath(out.path() + QStringLiteral("/assets"));
        for (const QString &path : source.assets)
            QFile::copy(path, out.path() + QStringLiteral("/assets/") + QFileInfo(path).fileName());
        const QByteArray bytes = zunds::archive::encodeKeyedArchive(dictionary);
        QFile file(out.path() + QStringLiteral("/data.zundpt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.close();
        QString error;
        // Decodes the bytes still in memory, so the floor pays for writing the archive file but
        // not for reading it back.
        benchmark::DoNotOptimize(
            zunds::archive::decodeKeyedArchive(bytes, zunds::archive::ClassPolicy::customSection(), &error));
    }
}
BENCHMARK(BM_BareCopyAndArchive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return zunds::bench::runCoreBenchmarks(argc, argv);
}
