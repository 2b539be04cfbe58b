/*
 * Reads whole files into memory, tells the two project forms apart, and decodes keyed archives
 * under a class policy fixed by each entry point. The three archive readers go through
 * readArchive, which stops at the first failure and hands its error up; readProjectData also
 * insists on a dictionary as root.
 */
#include "model/project/projectreader.h"

#include "model/archive/bplistreader.h"
#include "model/archive/keyedarchive.h"

#include <QFile>
#include <QStringDecoder>

namespace zunds {

namespace {

std::optional<archive::Value> readArchive(const QString &path, const archive::ClassPolicy &policy,
                                          QString *error)
{
    const std::optional<QByteArray> bytes = readWholeFile(path, error);
    if (!bytes)
        return std::nullopt;
    return archive::decodeKeyedArchive(*bytes, policy, error);
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is refused without being loaded into memory.
    if (file.size() > archive::BinaryPlist::maxFileSize) {
        if (error)
            *error = QStringLiteral("The file %1 is too large.").arg(path);
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be a QString, not auto: decode() returns a lazy object, and hasError means
    // nothing until the conversion has run. The Stateless flag makes a sequence cut off at the end
    // an error too.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<archive::Value> readProjectData(const QString &path, QString *error)
{
    std::optional<archive::Value> root = readArchive(path, archive::ClassPolicy::project(), error);
    if (root && !root->isDictionary()) {
        if (error)
            *error = QStringLiteral("The project file's root object is not a dictionary.");
        return std::nullopt;
    }
    return root;
}

std::optional<archive::Value> readCustomZundData(const QString &path, QString *error)
{
    return readArchive(path, archive::ClassPolicy::customSection(), error);
}

std::optional<archive::Value> readIconFontData(const QString &path, QString *error)
{
    return readArchive(path, archive::ClassPolicy::iconFont(), error);
}

ProjectFileForm detectProjectFileForm(const QByteArray &bytes)
{
    if (archive::hasBinaryPlistMagic(bytes))
        return ProjectFileForm::KeyedArchive;
    const std::optional<QString> text = decodeUtf8Strictly(bytes);
    // Counts UTF-16 units, not bytes: {"a":1} has exactly 7 and goes on as OlderJson, while {} has
    // 2 and is answered as KeyedArchive.
    if (!text || text->size() < 7)
        return ProjectFileForm::KeyedArchive;
    return ProjectFileForm::OlderJson;
}

} // namespace zunds
