// Batch processing of image assets: renaming, resizing and sharpening many
// at once, in place or as new embedded copies.
#include "assets/batch/batchprocessing.h"

#include "assets/assetmanagermodel.h"
#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/editor/imageadjustments.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace zunds {

using archive::Value;

namespace {

// The context name is the key under which translations are looked up, so changing it would lose
// the translated texts.
QString batchText(const char *text)
{
    return QCoreApplication::translate("batchAssetProcessingSheet", text);
}

// The last path segment is cut off first, so a dot in a folder name does not count: "v1.2/Cat.PNG"
// gives "png" and "v1.2/readme" gives an empty string.
QString lowerSuffix(const QString &path)
{
    return QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower();
}

// A record of the run: in new-asset mode a copy with its own id, the path it
// was copied from and the embedded bytes (empty for linked assets).
struct WorkRecord
{
    Value record;
    QString originalPath;
    QByteArray data;
};

} // namespace

// A side of 0 or less is derived from the other to keep the proportions: 400 by 300 with width 200
// gives 200 by 150. Two given sides are taken as they are. The source must not have a zero side,
// and at least one side should be given, since otherwise the result is 1 by 1.
QSize batchOutputSize(const QSize &source, int width, int height)
{
    const double w = source.width(), h = source.height();
    int ow = width, oh = height;
    if (width > 0 && height <= 0)
        oh = int(std::round(h * width / w));
    else if (height > 0 && width <= 0)
        ow = int(std::round(w * height / h));
    // Rounding can bring a thin picture to 0: 4000 by 1000 at width 1 gives a height of 0.25,
    // rounded to 0 and raised to 1 here.
    return QSize(std::max(1, ow), std::max(1, oh));
}

// Returns the input bytes untouched when there is nothing to do, freshly encoded bytes on success,
// and nullopt when the input is empty or cannot be decoded or the result cannot be written.
std::optional<QByteArray> resizeAndSharpenImageData(const QByteArray &bytes, const QString &lowerExt, int width,
                                                    int height, double amount)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // Written as a negated test so that an amount that is not a number also counts as no
    // sharpening.
    if (width <= 0 && height <= 0 && !(amount > 0))
        return bytes;
    const auto decoded = decodeImageData(bytes, QStringLiteral("image"));
    if (!decoded || decoded->image.width() == 0 || decoded->image.height() == 0)
        return std::nullopt;
    const QImage &source = decoded->image;
    const QSize output = (width <= 0 && height <= 0) ? source.size() : batchOutputSize(source.size(), width, height);
    // Both sides given: the picture covers them and the excess is cut evenly.
    const double sx = double(output.width()) / source.width(), sy = double(output.height()) / source.height();
    // For 400 by 300 into 200 by 200 the factors are 0.5 and 0.667; the larger one draws about 267
    // by 200, and 33 is cut off on the left and right. With one side given the factors differ only
    // by rounding, and the smaller keeps the whole picture inside.
    const double scale = (width > 0 && height > 0) ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF drawn(source.width() * scale, source.height() * scale);
    QImage canvas(output, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setColorSpace(QColorSpace(QColorSpace::SRgb));
    {
        // The block ends the painter before the canvas is converted.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF((output.width() - drawn.width()) / 2.0, (output.height() - drawn.height()) / 2.0), drawn),
                    source);
    }
    const bool png = lowerExt == QLatin1String("png");
    // Done before sharpening, so the filter works on pixels that are not premultiplied. The alpha
    // channel is kept for png only; everything else is encoded as JPEG, which has none.
    QImage result = canvas.convertToFormat(png ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (amount > 0)
        imagefilters::sharpenLuminance(result, amount);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (!writer.write(result) || out.isEmpty())
        return std::nullopt;
    return out;
}

// Numbering starts at 1: a cleaned base of "photo" and a count of 3 give photo-1, photo-2 and
// photo-3. A count of 0 gives an empty list.
QStringList batchAssetNames(const QString &base, int count)
{
    const QString clean = cleanFileNameForWeb(base);
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << QStringLiteral("%1-%2").arg(clean).arg(n);
    return names;
}

// Tidies a field while it is being typed in, so unfinished input such as "0." is returned as it
// is. "0.37" is too long and becomes "0.4", "2" is over the limit and becomes "1.0", and text
// without digits or dots becomes empty.
QString cleanSharpenFieldText(const QString &typed)
{
    QString text;
    for (const QChar c : typed)
        if (c.isDigit() || c == QLatin1Char('.'))
            text.append(c);
    text.remove(QStringLiteral(".."));
    const double value = text.toDouble();
    if (value > 1)
        return QStringLiteral("1.0");
    // Reached only with values up to 1: a second character other than a dot, as in "01", gives
    // "1.0" here.
    if ((text.size() > 1 && text.at(1) != QLatin1Char('.')) || text.size() > 3)
        return QString::number(value, 'f', 1);
    return text;
}

// Gathers the batch, renames, then resizes and sharpens, and last stores and reports. With
// newFiles the changes stay in the work list until addProcessedAsset; without it, each step writes
// to the manager at once, so earlier images stay changed if a later one fails.
BatchResult runBatchAssetProcessing(AssetManagerModel &manager, const BatchOptions &options)
{
    BatchResult result;
    // Copies need a name; without one the default result goes back with no message set.
    if (options.newFiles && options.name.isEmpty())
        return result;
    const QList<Value> batch = manager.assetBatchArray();
    QList<WorkRecord> work;
    Value taken = manager.projectAssetArray(); // ids drawn so far
    for (const Value &record : batch) {
        WorkRecord w{record, assetPath(record), {}};
        if (options.newFiles) {
            const QString id = newAssetID(taken);
            taken.append(makeAssetRecord(QString(), QString(), QString(), id));
            w.record = withAssetField(record, QStringLiteral("id"), id);
            // The bytes are read now, under the original path, because the record's path may be
            // changed by the renaming below.
            w.data = manager.embeddedData(assetPath(record)).value_or(QByteArray());
        }
        work << w;
    }

    const bool rename = options.rename && !options.name.isEmpty();
    const int width = options.resize ? options.width : 0, height = options.resize ? options.height : 0;
    const double amount = options.sharpen ? options.amount : 0;
    // Despite its name, this is also true when only sharpening is asked for, since both happen in
    // the same pass.
    const bool resize = (width > 0 || height > 0) || amount > 0;

    if (rename) {
        const QStringList names = batchAssetNames(options.name, int(work.size()));
        if (options.newFiles) {
            for (int i = 0; i < work.size(); ++i) {
                const QString path = assetPath(work[i].record);
                // Only the file name changes: "/a/b/cat.png" with the name photo-2 becomes
                // "/a/b/photo-2.png", with the extension's case kept.
                const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
                const QString ext = QFileInfo(path.section(QLatin1Char('/'), -1)).suffix();
                work[i].record = withAssetField(work[i].record, QStringLiteral("path"),
                                                folder + QLatin1Char('/') + names.at(i) + QLatin1Char('.') + ext);
            }
        } else {
            for (int i = 0; i < work.size(); ++i)
                manager.processRenameAsset(names.at(i), work.at(i).record);
            // The records gathered earlier still hold the old paths, so the batch is built again
            // and work refilled from it; the resize step looks up bytes by path.
            manager.populateBatchEditArray();
            work.clear();
            for (const Value &record : manager.assetBatchArray())
                work << WorkRecord{record, assetPath(record), {}};
        }
    }
    if (resize) {
        for (WorkRecord &w : work) {
            const QString path = assetPath(w.record);
            const QByteArray data = options.newFiles ? w.data : manager.embeddedData(path).value_or(QByteArray());
            if (data.isEmpty())
                continue; // linked and hosted assets have no stored bytes
            // Counted only for assets with stored bytes, so the "%1 of %2" message leaves linked
            // assets out of the total.
            ++result.images;
            const auto bytes = resizeAndSharpenImageData(data, lowerSuffix(path), width, height, amount);
            // A failed image keeps the bytes it had, so with newFiles its copy is still added
            // below, unaltered.
            if (!bytes) {
                ++result.failed;
                continue;
            }
            if (options.newFiles)
                w.data = *bytes;
            else
                manager.replaceEmbeddedBytes(path, *bytes);
        }
    }
    // Tells whether a step was asked for, not whether an image changed: a batch of linked assets
    // alone still counts as run.
    result.ran = rename || resize;
    if (!result.ran) {
        result.type = QStringLiteral("warning");
        result.text = batchText("Asset Processing Failed");
        result.sound = QStringLiteral("Funk");
        return result;
    }
    if (options.newFiles) {
        // Assets without bytes are passed over silently; only a copy that the manager turns down
        // is listed as skipped.
        for (const WorkRecord &w : std::as_const(work))
            if (!w.data.isEmpty() && !manager.addProcessedAsset(w.record, w.data))
                result.skipped << assetPath(w.record).section(QLatin1Char('/'), -1);
    } else {
        manager.populateBatchEditArray();
    }
    manager.reloadAssetGroup();
    // Skipped copies take precedence: if some images failed as well, only the message about the
    // skipped names is given.
    if (!result.skipped.isEmpty()) {
        // A run again with the same name: the copies are there already.
        result.type = QStringLiteral("warning");
        result.text = result.skipped.size() == 1
                          ? batchText("The new asset %1 was not added: the project already has an asset of that name.")
                                .arg(result.skipped.first())
                          : batchText("%1 new assets were not added: the project already has assets named %2.")
                                .arg(result.skipped.size())
                                .arg(result.skipped.join(QStringLiteral(", ")));
        result.sound = QStringLiteral("Funk");
    } else if (result.failed > 0) {
        result.type = QStringLiteral("warning");
        result.text = batchText("Asset processing finished, but %1 of %2 images could not be processed.")
                          .arg(result.failed)
                          .arg(result.images);
        result.sound = QStringLiteral("Funk");
    } else {
        result.type = QStringLiteral("success");
        result.text = batchText("Asset Processing Complete");
        result.sound = QStringLiteral("Glass");
    }
    return result;
}

} // namespace zunds
