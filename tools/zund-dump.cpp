// zund-dump: prints the root object of a keyed archive as JSON (keys in
// archive order), or reads a project file and writes it again.
#include "components/feskpaths.h"
#include "model/archive/jsondump.h"
#include "model/archive/keyedarchive.h"
#include "model/objecthelpers.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace zunds;

namespace {

// Printed on standard output when asked for and on standard error after wrong arguments. The
// transforms it lists happen in the project reader and writer that resave() calls, so a change
// there has to be carried over here by hand.
const char *usage =
    "usage: zund-dump FILE\n"
    "       zund-dump --resave IN OUT\n"
    "\n"
    "zund-dump FILE prints the root object of any keyed archive as JSON on standard output:\n"
    "dictionaries keep their archive order; integers print as integers, reals with a decimal\n"
    "point; data is {\"$data\": \"<base64>\"}, dates {\"$date\": <seconds since 2001-01-01>},\n"
    "other classes {\"$class\": \"<name>\", <fields in archive order>}.\n"
    "\n"
    "zund-dump --resave IN OUT reads IN as the program opens a project (a keyed archive, or\n"
    "the older JSON form) and writes OUT as the program saves one, the ten canvas parts taken\n"
    "from the loaded containers as if a canvas had echoed them back. Transforms applied:\n"
    "  reading: export settings completed (cacheBust, combineJS/combineCSS, includeJquery,\n"
    "    generateWebP); site reset before the site keys (files of major version above 0 or\n"
    "    without a version); ' to \" in both background-style keys; class CSS repaired\n"
    "    (fixCustomClassErrors), the Helvetica rule removed from breakpoint 1, the\n"
    "    small-mobile CSS wrapped in its media query (or set to an empty one when absent);\n"
    "    \"(null)\" removed from projectAssets; the component-folder placeholder in zundData\n"
    "    replaced by the folder; asset paths found next to the project file when missing;\n"
    "    page and swatch records migrated by file version; a projectID that is not 8\n"
    "    characters replaced by a fresh one; swatchClassData, customClassNameArray and\n"
    "    zoomLevel kept as stored;\n"
    "  writing: fileVersion is this program's version, lastOSSave this system's name;\n"
    "    markup tidied for storage (script-literal escapes, component folder back to its\n"
    "    placeholder); CSS parts without line breaks; empty string containers with defaults.\n";

// Returns the exit status 1, so a caller can report and leave in one statement; main passes that
// value on as the status of the process.
int failWith(const QString &message)
{
    // Line breaks and runs of spaces collapse to single spaces, which keeps each failure on one
    // line even when the decoder's or system's message spans several.
    std::fprintf(stderr, "zund-dump: %s\n", qPrintable(message.simplified()));
    return 1;
}

// Output starts only after the whole file has been decoded, so a file that cannot be opened or
// decoded leaves standard output empty.
int dump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), archive::ClassPolicy::any(), &error);
    if (!root)
        return failWith(QStringLiteral("%1: %2").arg(path, error));
    const QByteArray json = archive::toOrderedJson(*root);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

// The load comes before OUT is opened: an unreadable IN returns 1 with OUT untouched.
int resave(const QString &in, const QString &out)
{
    ProjectState state;
    ProjectReadOptions options;
    options.projectFilePath = in;
    // Made on each run because the reader takes it as an option; it replaces a stored identifier
    // that is not 8 characters long, so resaving such a file twice gives two different
    // identifiers.
    options.freshProjectID = generateShortID();
    options.feskRootPath = getFeskRootPath();
    options.resourceRoot = resourceRootPath();
    QString error;
    const auto load = loadProjectFile(in, state, options, &error);
    if (!load)
        return failWith(QStringLiteral("%1: %2").arg(in, error));
    // The older form's page markup is what its canvas would echo back.
    if (load->json)
        state.zundData = load->json->pageMarkup;

    // Writes go to a temporary file that takes OUT's place only at commit(). An earlier write
    // error makes commit() fail, so the check there covers write() too, and an existing OUT keeps
    // its content.
    QSaveFile target(out);
    if (!target.open(QIODevice::WriteOnly))
        return failWith(QStringLiteral("%1: %2").arg(out, target.errorString()));
    target.write(writeProjectArchive(state, canvasPartsFromState(state)));
    if (!target.commit())
        return failWith(QStringLiteral("%1: %2").arg(out, target.errorString()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Tested before the file form: "-h" has a single dash, so the next test would take it for a
    // file name.
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    // A lone "--resave" falls through to the usage text with status 2; a file whose name starts
    // with two dashes can be given as "./--name".
    if (args.size() == 1 && !args[0].startsWith(QLatin1String("--")))
        return dump(args[0]);
    if (args.size() == 3 && args[0] == QLatin1String("--resave"))
        return resave(args[1], args[2]);
    std::fputs(usage, stderr);
    return 2;
}
