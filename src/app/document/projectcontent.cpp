/*
 * Turns a file path into the content a canvas starts with, choosing the road by suffix. An HTML
 * file is taken as raw markup, with just the path and text filled in; any other file is parsed by
 * readProjectData, applied to a temporary ProjectState by applyProjectArchive, and the values for
 * the canvas are copied out of that. Each failure returns nothing, so no half-filled content gets
 * out.
 */
#include "app/document/projectcontent.h"

#include "model/project/projectreader.h"
#include "model/text/scriptliteral.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zunds {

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
        // decode() returns a lazy proxy, so the conversion to QString has to happen in this
        // statement, while the bytes from readAll() are still alive.
        const QString text = file.open(QIODevice::ReadOnly) ? decoder.decode(file.readAll()) : QString();
        // A file that fails to open leaves the text empty but sets file.error(), so it ends here
        // too.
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
    // The state holds its markup escaped as a script literal; unescaping gives plain markup, as on
    // the HTML road.
    content.zundData = unescapeScriptLiteral(state.zundData);
    content.pageID = report.pageToOpen.isEmpty() ? QStringLiteral("1") : report.pageToOpen;
    // A project without a version leaves the default of ProjectStartContent in place.
    if (!state.frameworkVersion.isEmpty())
        content.frameworkVersion = state.frameworkVersion;
    content.bgColor = state.bgColor;
    content.canvasDarkSiteMode = report.canvasDarkSiteModeOn;
    return content;
}

} // namespace zunds
