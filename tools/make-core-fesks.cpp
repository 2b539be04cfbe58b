// Packs the core components (resources/fesks/<name>/: fesk.json, the
// component's record as JSON, beside its files) into "<out>/<name>.zex":
// data.fesk written by our own archive writer, the other files as they are.
// With --templates, writes the record of each new-component template that
// has a fesk.json ("resources/Custom Fesks/<name>/") as "<out>/<name>/data.fesk".
#include "components/feskrecord.h"
#include "sections/sectionpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// A missing file, invalid JSON and a root that is not an object, such as an array, all give
// nullopt. The callers differ: packing treats that as a failure, while --templates passes over the
// folder.
std::optional<QVariantMap> readRecordJson(const QString &source)
{
    QFile json(source + QStringLiteral("/fesk.json"));
    if (!json.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(json.readAll());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

// Builds the package's contents in a temporary folder, record first, then zips that folder. The
// folder is removed on every return, so the source is never written to.
bool packComponent(const QString &source, const QString &package)
{
    const std::optional<QVariantMap> record = readRecordJson(source);
    if (!record)
        return false;
    QTemporaryDir staging;
    if (!staging.isValid()
        || !zunds::writeFeskDataFile(staging.filePath(QStringLiteral("data.fesk")), *record,
                                     zunds::feskRecordKeys()))
        return false;
    // Walks subfolders but yields files only, so an empty folder does not reach the package;
    // symbolic links and hidden files are left out too.
    QDirIterator it(source, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString path = it.next();
        // With source "fesks/slider", the file "fesks/slider/img/a.png" becomes "img/a.png" and
        // keeps that place in the package. Only the top fesk.json is skipped below; one in a
        // subfolder is copied.
        const QString rel = from.relativeFilePath(path);
        if (rel == QLatin1String("fesk.json"))
            continue;
        const QString to = staging.filePath(rel);
        // QFile::copy does not create folders. It also refuses to overwrite, so a source file
        // named data.fesk at the top would fail the packing, as the record already has that name.
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(path, to))
            return false;
    }
    // Done only once staging is complete, so a failed copy leaves an earlier package in place. The
    // result is ignored because there may be none to remove.
    QFile::remove(package);
    QString error;
    if (!zunds::zipFolderContents(staging.path(), package, &error)) {
        std::fprintf(stderr, "make-core-fesks: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

// Exits with 0 on success, 1 when a component or record fails, and 2 for a wrong number of
// arguments.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.first() == QLatin1String("--templates")) {
        const QString from = args.at(1), to = args.at(2);
        for (const QString &name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const std::optional<QVariantMap> record = readRecordJson(from + QLatin1Char('/') + name);
            if (!record)
                continue;
            const QString folder = to + QLatin1Char('/') + name;
            if (!QDir().mkpath(folder)
                || !zunds::writeFeskDataFile(folder + QStringLiteral("/data.fesk"), *record, zunds::feskRecordKeys())) {
                // The first failure ends the run; records written before it stay in the output
                // folder.
                std::fprintf(stderr, "make-core-fesks: the record of %s could not be written\n", qPrintable(name));
                return 1;
            }
        }
        return 0;
    }
    if (args.size() != 2) {
        std::fputs("usage: make-core-fesks <resources/fesks> <out folder>\n"
                   "       make-core-fesks --templates <resources/Custom Fesks> <out folder>\n", stderr);
        return 2;
    }
    QDir().mkpath(args.at(1));
    // Sorted by name, so the order does not depend on the file system. Here every folder must hold
    // a readable fesk.json, or the run stops.
    for (const QString &name : QDir(args.at(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!packComponent(args.at(0) + QLatin1Char('/') + name, args.at(1) + QLatin1Char('/') + name + QStringLiteral(".zex"))) {
            std::fprintf(stderr, "make-core-fesks: %s could not be packed\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
