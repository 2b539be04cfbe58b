#pragma once

#include "assets/wells/imagewellrules.h"

namespace zunds {

// The asset drop area: files, folders and web addresses dropped on it become
// assets of the open project.

struct AssetDropCheck
{
    bool accepted = false;
    // An image over the size limit, refused: offered to the image editor
    // when the drag ends.
    QString largeImage;
};
// The first URL of a drag: a folder, or an image, mp4, zip, mp3 or pdf file
// or address (avi and mov refused); local images up to the byte limit
// (GIFs excepted).
AssetDropCheck checkAssetDrop(const QList<QUrl> &urls);

struct AssetDropHost
{
    ImageWellHost well; // asset paths, posting, questions
    std::function<void(const QString &path)> addRecord;        // a record first in the list, not embedded
    std::function<void(const QString &folder)> addFolderAsGroup;
    std::function<void()> reloadAssets;
    static AssetDropHost standard();
};

// One drop: folders (after asking) become groups, files and web addresses
// new assets; a name an asset has already asks to replace it. The paths added.
QStringList dropAssets(const AssetDropHost &host, const QList<QUrl> &urls);

} // namespace zunds
