// The image editor's small rules: estimate, fields, quality, save names.
#include "assets/editor/editorrules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zunds {

// Holds the editor's decisions that need no image: how an encoded size is judged, how typed
// dimensions and slider values are read, and which names and pixel sizes a save uses. For saving,
// editedImageExtension picks the extension, and the panel variant splits the chosen path and hands
// it to the folder variant, which builds the names. Paths are only put together as text here;
// nothing is written.
SizeEstimate imageSizeEstimate(qint64 bytes)
{
    SizeEstimate e;
    e.megabytes = float(bytes) / 1024.0f / 1024.0f;
    e.label = QCoreApplication::translate("imageEditor", "Estimated File Size: %1 MB")
                  .arg(QString::number(double(e.megabytes), 'f', 2));
    // The limits test the unrounded size, so 3.004 MB reads "3.00" in the label and is still too
    // large.
    e.tooLarge = e.megabytes > 3.0f;
    e.badge = e.megabytes <= 2.0f ? QStringLiteral("success")
                                  : (e.megabytes <= 3.0f ? QStringLiteral("warning") : QStringLiteral("danger"));
    e.saveTitle = e.tooLarge ? QCoreApplication::translate("imageEditor", "⚠️ Too Large to Save")
                             : QCoreApplication::translate("imageEditor", "Save Image");
    return e;
}

DimensionEdit dimensionFieldEdited(const QString &typed, double ownStored, double otherStored)
{
    DimensionEdit edit;
    if (typed.isEmpty())
        return edit;
    for (const QChar c : typed.left(4))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            edit.text.append(c);
    // Typing "12a45" leaves "124", as the cut to four characters comes before the digit filter.
    // With 800 and 600 stored, "1600" sets the other field to 1200; zero or no digits leaves
    // otherText unset.
    const qint64 n = edit.text.toLongLong();
    if (n > 0 && ownStored > 0)
        edit.otherText = QString::number(qint64(double(n) * otherStored / ownStored + 0.5));
    return edit;
}

double qualityFromSlider(int sliderValue)
{
    // The trip through text rounds to the one decimal qualityText shows: 73 becomes 0.7.
    return QString::number(sliderValue / 100.0, 'f', 1).toDouble();
}

QString qualityText(double quality)
{
    return QString::number(quality, 'f', 1);
}

QString editedImageExtension(const QString &sourcePath)
{
    const QString ext = QFileInfo(sourcePath).suffix();
    const QString lower = ext.toLower();
    if (lower == QLatin1String("png") || lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        return ext;
    return QStringLiteral("jpg");
}

bool editedImageIsPng(const QString &extension)
{
    return extension.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

bool editedImageHasQuality(const QString &sourcePath)
{
    const QString lower = QFileInfo(sourcePath).suffix().toLower();
    return lower == QLatin1String("jpg") || lower == QLatin1String("jpeg");
}

EditedImageTargets editedImageTargetsInFolder(const QString &folder, const QString &name, const QString &extension,
                                             bool multiRes)
{
    const QDir dir(folder);
    const QString plain = dir.filePath(name + QLatin1Char('.') + extension);
    if (!multiRes)
        return {plain, QString()};
    return {dir.filePath(name + QStringLiteral("@2x.") + extension), plain};
}

EditedImageTargets editedImageTargetsFromPanel(const QString &chosenPath, const QString &extension, bool multiRes)
{
    const QFileInfo chosen(chosenPath);
    const QString last = chosen.fileName();
    // The comparison minds case: "photo.PNG" with extension "png" becomes "photo.PNG.png".
    // completeBaseName cuts only the last suffix, so "a.b.png" keeps "a.b".
    if (chosen.suffix() == extension)
        return editedImageTargetsInFolder(chosen.path(), chosen.completeBaseName(), extension, multiRes);
    return editedImageTargetsInFolder(chosen.path(), last, extension, multiRes);
}

QSize savedImageSize(const QSize &fields, double scale, bool half)
{
    // Fields of 800x600 at scale 2 give 400x300, and 200x150 for the half-size copy.
    const double k = (half ? 0.5 : 1.0) / (scale > 0 ? scale : 1.0);
    return QSize(int(std::round(fields.width() * k)), int(std::round(fields.height() * k)));
}

} // namespace zunds
