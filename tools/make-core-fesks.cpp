// Packs the core components (resources/fesks/<name>/: fesk.json, the
// component's record as JSON, beside its files) into "<out>/<name>.zex":
// data.fesk written by our own archive writer, the other files as they are.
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

namespace {

bool packComponent(const QString &source, const QString &package)
{
    QFile json(source + QStringLiteral("/fesk.json"));
    if (!json.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(json.readAll());
    if (!doc.isObject())
        return false;
    QTemporaryDir staging;
    if (!staging.isValid()
        || !zunds::writeFeskDataFile(staging.filePath(QStringLiteral("data.fesk")), doc.object().toVariantMap(),
                                     zunds::feskRecordKeys()))
        return false;
    QDirIterator it(source, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = from.relativeFilePath(path);
        if (rel == QLatin1String("fesk.json"))
            continue;
        const QString to = staging.filePath(rel);
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(path, to))
            return false;
    }
    QFile::remove(package);
    QString error;
    if (!zunds::zipFolderContents(staging.path(), package, &error)) {
        std::fprintf(stderr, "make-core-fesks: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: make-core-fesks <resources/fesks> <out folder>\n", stderr);
        return 2;
    }
    QDir().mkpath(args.at(1));
    for (const QString &name : QDir(args.at(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!packComponent(args.at(0) + QLatin1Char('/') + name, args.at(1) + QLatin1Char('/') + name + QStringLiteral(".zex"))) {
            std::fprintf(stderr, "make-core-fesks: %s could not be packed\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
