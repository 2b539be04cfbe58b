#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace zunds {

// One entry of the image editor's adjustment list: a filter with at most one
// value, applied to every preview and to the saved file in list order.
struct ImageAdjustment
{
    QString title;    // the row's label: the menu title followed by ":"
    QString type;     // the filter's name ("CIColorControls", "CIBoxBlur", ...)
    QString property; // the value it drives; "blackAndWhite" and "none" as in the catalogue
    double value = 0;
    QString min, max; // the slider's range, as texts
    bool on = true;   // hidden entries are kept but not applied

    double minimum() const { return min.toDouble(); }
    double maximum() const { return max.toDouble(); }
    // Rows of "Black and White" and "Noir" show no slider and no percentage.
    bool hasSlider() const;
    bool operator==(const ImageAdjustment &o) const;
};

// One item of the add-adjustment menu.
struct AdjustmentCatalogueItem
{
    QString title; // menu text (translated where the menu shows it)
    QString filterName;
    QString filterProperty;
    double initialValue = 0;
    QString minimum, maximum;
};

// The twelve adjustments the editor offers, in menu order.
const QList<AdjustmentCatalogueItem> &adjustmentCatalogue();
// A new entry for a menu item: title "<item>:", value and range from the item, on.
ImageAdjustment makeAdjustment(const AdjustmentCatalogueItem &item);

// What a typed percentage does to an entry: the value the slider takes (kept
// inside its range) and the text the field shows afterwards.
struct AdjustmentPercentage
{
    double value = 0;
    QString fieldText;
};
// `typed` goes through the digits-only percentage rule first: at most "100",
// a leading "-" kept. Contrast and saturation map -100..100 onto the range
// about 1, brightness about 0, vibrance onto -max..max, posterize takes the
// number itself (clamped), every other filter a share of its maximum.
AdjustmentPercentage adjustmentValueFromPercentage(const ImageAdjustment &entry, const QString &typed);

// The entries that are on, applied in order to `image` (converted to 32-bit
// ARGB first); the image itself when the list is empty, every entry is off, or
// `masterOn` is false. Touches nothing but its arguments: safe on any thread.
QImage applyImgFilters(QImage image, const QList<ImageAdjustment> &adjustments, bool masterOn = true);

// The filters themselves, each on a 32-bit image in place. Values as the
// catalogue's filters take them.
namespace imagefilters {
// A per-pixel step over one row of 32-bit pixels (width pixels); a list of
// steps runs in one pass. A null step does nothing.
using PixelStep = std::function<void(uchar *row, int width)>;
void applySteps(QImage &image, const QList<PixelStep> &steps);
PixelStep colorControlsStep(double saturation, double brightness, double contrast);
PixelStep vibranceStep(double amount);
PixelStep posterizeStep(double levels);
PixelStep sepiaToneStep(double intensity);
PixelStep noirStep();

void colorControls(QImage &image, double saturation, double brightness, double contrast);
// `before` runs on each row just before the sharpening reads it, `after`
// right after the row is sharpened: the same pixels as running them apart.
void sharpenLuminance(QImage &image, double sharpness, const QList<PixelStep> &before = {},
                      const QList<PixelStep> &after = {});
void vibrance(QImage &image, double amount);
void boxBlur(QImage &image, double radius);
void gaussianBlur(QImage &image, double radius);
void posterize(QImage &image, double levels);
void pixellate(QImage &image, double scale);
void sepiaTone(QImage &image, double intensity);
void noir(QImage &image);
} // namespace imagefilters

} // namespace zunds
