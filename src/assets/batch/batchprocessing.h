#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

class AssetManagerModel;

// Batch processing of image assets: one name pattern, one size and one
// sharpening amount applied to every chosen JPEG and PNG asset, either to the
// assets themselves or to copies added as new embedded assets.

struct BatchOptions
{
    bool resize = false;
    int width = 0, height = 0;
    bool rename = false;
    QString name;
    bool newFiles = false; // copies as new assets
    bool sharpen = false;
    double amount = 0;     // 0 to 1
};

// How a run ended, for the sheet's message strip.
struct BatchResult
{
    bool ran = false;  // anything was asked for
    int images = 0;    // images whose bytes were to be processed
    int failed = 0;    // of those, the ones that could not be decoded or encoded
    QStringList skipped; // new assets not added: the project has an asset at that path
    QString type;      // "success" or "warning"
    QString text;
    QString sound;     // "Glass" or "Funk"
};

// New bytes for one image: resized to cover (width, height) with the excess
// cut evenly (one side 0 or less keeps the proportions), then sharpened;
// PNG for "png", JPEG otherwise. Both sides 0 or less return the bytes
// unchanged unless `amount` sharpens at the image's own size. Nothing when
// the bytes do not decode (through the bounded decoder) or encode.
std::optional<QByteArray> resizeAndSharpenImageData(const QByteArray &bytes, const QString &lowerExt, int width,
                                                    int height, double amount);
// The output size for a source of `source` pixels, as above.
QSize batchOutputSize(const QSize &source, int width, int height);
// The names of n assets: the base made web-safe, then "-1", "-2", ...
QStringList batchAssetNames(const QString &base, int count);
// The sharpening field after a change: digits and "." only, at most "1.0".
QString cleanSharpenFieldText(const QString &typed);

// Runs a batch over the manager's chosen assets (its assetBatchArray).
BatchResult runBatchAssetProcessing(AssetManagerModel &manager, const BatchOptions &options);

} // namespace zunds
