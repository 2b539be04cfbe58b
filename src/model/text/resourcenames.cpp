/*
 * Turns file names into the folder, minified name and cache-busting address under which a web page
 * refers to them, and reads file text from disk. The functions work on plain strings and keep no
 * state between calls; the two cache busters draw from the global random generator, so their
 * results differ from call to call. Replacements go through replaceWholeCharacters, which leaves
 * alone a match that would split a character from its combining marks.
 */
#include "model/text/resourcenames.h"

#include "model/text/textreplace.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace zunds {

QString getStorageDirForFileType(const QString &fileName)
{
    // "SCRIPT.JS" is a script too: the ending is read in any case.
    QString folder = QStringLiteral("css");
    // Both endings are needed, as "data.json" does not end in ".js". Names that match no test,
    // including those without an extension, stay in "css".
    if (fileName.endsWith(QLatin1String(".js"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        folder = QStringLiteral("js");
    else if (fileName.endsWith(QLatin1String(".php"), Qt::CaseInsensitive))
        folder = QStringLiteral("includes");
    return folder + QLatin1Char('/') + fileName;
}

QString checkPathStructure(const QString &path)
{
    // An empty path becomes "/".
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

QString cleanHeadTailString(const QString &code)
{
    return replaceWholeCharacters(code, u"\u00A0\u00A0\u00A0 ", u"");
}

QString getMinifyResourceName(const QString &fileName, bool minify)
{
    if (!minify)
        return fileName;
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot, or with nothing after its last one, has no extension to put ".min"
    // before. The dot is sought after the last slash, so "v1.2/readme" comes back unchanged.
    if (dot < 0 || dot == name.size() - 1)
        return fileName;
    const QString extension = name.mid(dot); // with its dot
    return replaceWholeCharacters(fileName, extension, QString(QLatin1String(".min") + extension));
}

std::optional<QString> readFileData(const QString &path)
{
    QFile file(path);
    // The null string fills the optional, so a caller testing has_value() sees a failed open or
    // read as empty text; only bad UTF-8 yields nullopt.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QString();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts when its result is assigned to a QString, so hasError() means something
    // only after this line. Holding the result in an auto variable would put the conversion off.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString cacheBustPath(const QString &path)
{
    return path + QLatin1Char('?') + QString::number(QRandomGenerator::global()->bounded(10000));
}

QString cacheBustAssetPath(const QString &path)
{
    return path + QLatin1String("?timestamp=") + QString::number(QRandomGenerator::global()->bounded(10000));
}

} // namespace zunds
