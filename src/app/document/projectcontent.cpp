#include "app/document/projectcontent.h"

#include "model/project/projectreader.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zunds {

namespace {

// The project file keeps section markup as the body of a quoted script
// literal (backslash escapes). The canvas gets plain markup, encoded once by
// the literal encoder, so the stored escapes are undone here the way a
// script engine reads them.
QString scriptLiteralBodyToText(const QString &body)
{
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != QLatin1Char('\\') || i + 1 == body.size()) {
            text.append(c);
            continue;
        }
        const QChar e = body.at(++i);
        switch (e.unicode()) {
        case 'n':
            text.append(QLatin1Char('\n'));
            break;
        case 'r':
            text.append(QLatin1Char('\r'));
            break;
        case 't':
            text.append(QLatin1Char('\t'));
            break;
        case 'f':
            text.append(QLatin1Char('\f'));
            break;
        case 'v':
            text.append(QLatin1Char('\v'));
            break;
        case 'b':
            text.append(QLatin1Char('\b'));
            break;
        case '0':
            text.append(QChar(0));
            break;
        case 'u':
        case 'x': {
            const qsizetype digits = e == QLatin1Char('u') ? 4 : 2;
            bool ok = false;
            const uint code = body.mid(i + 1, digits).toUInt(&ok, 16);
            if (ok && body.mid(i + 1, digits).size() == digits) {
                text.append(QChar(char16_t(code)));
                i += digits;
            } else {
                text.append(e);
            }
            break;
        }
        default:
            text.append(e);
            break; // \\ \" \' and any other escaped character
        }
    }
    return text;
}

} // namespace

std::optional<ProjectStartContent> readProjectStartContent(const QString &path, const QString &projectID,
                                                           QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be found or read.").arg(info.fileName());
        return std::nullopt;
    }
    ProjectStartContent content;
    content.projectPath = info.absoluteFilePath();
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        QFile file(path);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = file.open(QIODevice::ReadOnly) ? decoder.decode(file.readAll()) : QString();
        if (decoder.hasError() || file.error() != QFile::NoError) {
            if (error)
                *error = QStringLiteral("The file \"%1\" is not UTF-8 text.").arg(info.fileName());
            return std::nullopt;
        }
        content.zundData = text;
        return content;
    }

    QString readError;
    const auto root = readProjectData(path, &readError);
    if (!root) {
        if (error)
            *error =
                QStringLiteral("The project \"%1\" could not be read: %2").arg(info.fileName(), readError);
        return std::nullopt;
    }
    ProjectState state;
    ProjectReadOptions options;
    options.projectFilePath = content.projectPath;
    options.freshProjectID = projectID;
    options.resourceRoot = resourceRootPath();
    ProjectReadReport report;
    if (!applyProjectArchive(*root, state, options, &report, &readError)) {
        if (error)
            *error =
                QStringLiteral("The project \"%1\" could not be read: %2").arg(info.fileName(), readError);
        return std::nullopt;
    }
    content.zundData = scriptLiteralBodyToText(state.zundData);
    content.pageID = report.pageToOpen.isEmpty() ? QStringLiteral("1") : report.pageToOpen;
    if (!state.frameworkVersion.isEmpty())
        content.frameworkVersion = state.frameworkVersion;
    content.bgColor = state.bgColor;
    content.canvasDarkSiteMode = report.canvasDarkSiteModeOn;
    return content;
}

} // namespace zunds
