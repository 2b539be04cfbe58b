#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace zunds {

// Small rules of the image editor: the size estimate, the dimension fields,
// the quality slider and the names and places of saved files.

// What the editor shows for an encoded size.
struct SizeEstimate
{
    float megabytes = 0;
    QString label;      // "Estimated File Size: 1.25 MB"
    QString badge;      // "success" (at most 2 MB), "warning" (at most 3 MB), "danger"
    bool tooLarge = false;
    QString saveTitle;  // "Save Image", or "⚠️ Too Large to Save"
};
SizeEstimate imageSizeEstimate(qint64 bytes);

// A dimension field typed into: its first four characters, digits only; a
// positive number sets the other field to keep the stored proportions.
struct DimensionEdit
{
    QString text;
    std::optional<QString> otherText;
};
DimensionEdit dimensionFieldEdited(const QString &typed, double ownStored, double otherStored);

// The JPEG quality of a slider value 0..100, with one decimal.
double qualityFromSlider(int sliderValue);
QString qualityText(double quality); // "0.7"

// --- saving ---
// The extension edited files get: the source's own for PNG and JPEG sources
// (case kept); "jpg" for anything else, which is encoded as JPEG.
QString editedImageExtension(const QString &sourcePath);
bool editedImageIsPng(const QString &extension);
// Whether the quality controls show: JPEG sources, any case.
bool editedImageHasQuality(const QString &sourcePath);

// Where a save writes: the full-size file, and with @1x/@2x the half-size one.
struct EditedImageTargets
{
    QString full; // the plain name, or the "@2x" name with @1x/@2x copies
    QString half; // empty without copies
};
// Saved into a folder under the name field's text N: "N.X", or "N@2x.X" and "N.X".
EditedImageTargets editedImageTargetsInFolder(const QString &folder, const QString &name, const QString &extension,
                                             bool multiRes);
// Saved where the save panel chose: a name with the extension X keeps it;
// any other name gets ".X" appended (so "photo" and "photo.png" become
// "photo.X" and "photo.png.X").
EditedImageTargets editedImageTargetsFromPanel(const QString &chosenPath, const QString &extension, bool multiRes);

// The pixel size written for dimension fields of `fields` (halved for the
// @1x copy) at a display scale factor, rounded.
QSize savedImageSize(const QSize &fields, double scale, bool half);

} // namespace zunds
