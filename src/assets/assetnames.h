#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zunds {

// Names and paths of asset files: small pure operations (some look at the
// file system or the program's own resources).

// A group name or identifier in lower case with " " and "," made "-".
QString getGroupName(const QString &text);
// `suffix` put before the extension: "photo.jpg" + "1a2b" = "photo-1a2b.jpg";
// a name without extension gets "-suffix"; an empty suffix changes nothing.
QString adaptFileName(const QString &name, const QString &suffix);
// The extension of a path's last part (the text after its last dot); "" without one.
QString pathExtension(const QString &path);
// The file's modification date as "dd/MM/yy HH:mm" (local time); "" when unknown.
QString getFileModifyDate(const QString &path);
// The last component without extension, or with it; "No Image" when empty.
QString getImageFileName(const QString &path);
QString getFullImgFileName(const QString &path);
// A path from a page or setting made usable: "undefined" and empty give "",
// percent escapes are decoded, a built-in "img..." name becomes the program's
// own file, and a "?timestamp=" suffix is cut.
QString checkImagePath(const QString &text, const QString &resourceRoot);
// The name with a known image extension (png, jpg, jpeg, webp, svg, ico,
// gif): unchanged when it has one; "image.pngx" -> "image.png"; else ".jpg".
QString checkImgExt(const QString &name);
// The usual extension of the image type found in the bytes ("png", "jpeg",
// "gif", ...); empty when no image type is recognised.
QString imageFileExtensionFromData(const QByteArray &bytes);
// A name safe for a web file: accents removed, lower case, spaces to "-",
// only a-z, 0-9, "-", "_" and "." kept, runs of "-" made one. May be empty.
QString cleanFileNameForWeb(const QString &name);
// "x-icon" for "ico", the extension itself otherwise.
QString getFaviconFileType(const QString &extension);
// The program's own file for a resource name ("img/logo.png" is the file
// logo.png of the resource folder's img); nothing when there is none. A
// text that does not begin with "img" comes back unchanged.
std::optional<QString> checkForCoreAsset(const QString &path, const QString &resourceRoot);
// The program's resource file `name` of type `type` ("img/logo", "png"),
// when it exists.
std::optional<QString> bundleResourcePath(const QString &resourceRoot, const QString &name, const QString &type);
// A file under `folder` found by the path's last components (the root and
// the first two folders of an absolute path dropped; the file name alone
// first, then with its folder, and upwards); "no image found" otherwise.
QString getFixedAssetPath(const QString &path, const QString &folder);
// The same search next to `filePath`; "false" when nothing is found.
QString searchForMissingAssetLocally(const QString &path, const QString &filePath);
// The path itself while a file is there (or it is empty); otherwise a file
// found next to the project file by getFixedAssetPath, else the path.
QString connectMissingProjAsset(const QString &path, const QString &projectFilePath);
// The bare file name of a path into a program bundle's "img" folder; the
// text otherwise ("undefined" and empty give "").
QString checkURLForLocalAsset(const QString &text);

// From the first "?timestamp=" to the end; "" when there is none.
QString getAssetTimeStamp(const QString &path);
// The text before the first "?timestamp=".
QString removeTimeStampFromAssetPath(const QString &path);

} // namespace zunds
