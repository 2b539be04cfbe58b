#include "model/project/projectload.h"

#include "model/archive/bplistreader.h"
#include "model/archive/keyedarchive.h"

#include <QFile>

namespace zunds {

std::optional<ProjectFileLoad> loadProjectFile(const QString &path, ProjectState &state,
                                               const ProjectReadOptions &options, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (file.size() > archive::BinaryPlist::maxFileSize) {
        if (error)
            *error = QStringLiteral("The file %1 is too large.").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    ProjectFileLoad load;
    load.form = detectProjectFileForm(bytes);
    if (load.form == ProjectFileForm::OlderJson) {
        load.json = migration::applyJsonProject(*decodeUtf8Strictly(bytes), state, error);
        if (!load.json)
            return std::nullopt;
        state.projectID = options.freshProjectID;
        return load;
    }
    const auto root = archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), error);
    if (!root)
        return std::nullopt;
    if (!applyProjectArchive(*root, state, options, &load.report, error))
        return std::nullopt;
    return load;
}

} // namespace zunds
