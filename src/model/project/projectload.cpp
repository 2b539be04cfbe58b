#include "model/project/projectload.h"

#include "model/project/projectreader.h"
#include "model/archive/keyedarchive.h"

namespace zunds {

std::optional<ProjectFileLoad> loadProjectFile(const QString &path, ProjectState &state,
                                               const ProjectReadOptions &options, QString *error)
{
    const std::optional<QByteArray> read = readWholeFile(path, error);
    if (!read)
        return std::nullopt;
    const QByteArray &bytes = *read;
    ProjectFileLoad load;
    load.form = detectProjectFileForm(bytes);
    if (load.form == ProjectFileForm::OlderJson) {
        load.json = migration::applyJsonProject(*decodeUtf8Strictly(bytes), state, error,
                                                options.hooks.convertOldSwatchData
                                                    ? options.hooks.convertOldSwatchData
                                                    : migration::OldSwatchConverter(migration::defaultOldSwatchConversion));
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
