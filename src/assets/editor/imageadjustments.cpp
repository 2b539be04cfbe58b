// The image editor's adjustment catalogue, the percentage field's mapping and
// the list applied to an image.
#include "assets/editor/imageadjustments.h"

#include "model/fieldvalues.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <cmath>

namespace zunds {

bool ImageAdjustment::hasSlider() const
{
    return property != QLatin1String("none") && property != QLatin1String("blackAndWhite");
}

bool ImageAdjustment::operator==(const ImageAdjustment &o) const
{
    return title == o.title && type == o.type && property == o.property && value == o.value && min == o.min &&
           max == o.max && on == o.on;
}

const QList<AdjustmentCatalogueItem> &adjustmentCatalogue()
{
    auto tr = [](const char *text) { return QCoreApplication::translate("imageEditor", text); };
    static const QList<AdjustmentCatalogueItem> list = {
        {tr("Contrast"), QStringLiteral("CIColorControls"), QStringLiteral("inputContrast"), 1.0,
         QStringLiteral("0.9"), QStringLiteral("1.1")},
        {tr("Sharpness"), QStringLiteral("CISharpenLuminance"), QStringLiteral("inputSharpness"), 0.0,
         QStringLiteral("0"), QStringLiteral("5")},
        {tr("Saturation"), QStringLiteral("CIColorControls"), QStringLiteral("inputSaturation"), 1.0,
         QStringLiteral("0.9"), QStringLiteral("1.1")},
        {tr("Brightness"), QStringLiteral("CIColorControls"), QStringLiteral("inputBrightness"), 0.0,
         QStringLiteral("-0.3"), QStringLiteral("0.3")},
        {tr("Vibrance"), QStringLiteral("CIVibrance"), QStringLiteral("inputAmount"), 0, QStringLiteral("-1"),
         QStringLiteral("1")},
        {tr("Box Blur"), QStringLiteral("CIBoxBlur"), QStringLiteral("inputRadius"), 0.0, QStringLiteral("0"),
         QStringLiteral("50")},
        {tr("Gaussian Blur"), QStringLiteral("CIGaussianBlur"), QStringLiteral("inputRadius"), 0.0,
         QStringLiteral("0"), QStringLiteral("50")},
        {tr("Posterize"), QStringLiteral("CIColorPosterize"), QStringLiteral("inputLevels"), 20.0,
         QStringLiteral("2"), QStringLiteral("50")},
        {QStringLiteral("Pixelate"), QStringLiteral("CIPixellate"), QStringLiteral("inputScale"), 10.0,
         QStringLiteral("1"), QStringLiteral("100")},
        {tr("Sepia Tone"), QStringLiteral("CISepiaTone"), QStringLiteral("inputIntensity"), 0.0,
         QStringLiteral("0"), QStringLiteral("5")},
        {tr("Black and White"), QStringLiteral("CIColorControls"), QStringLiteral("blackAndWhite"), 0.0,
         QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("Noir"), QStringLiteral("CIPhotoEffectNoir"), QStringLiteral("none"), 0, QStringLiteral("0"),
         QStringLiteral("0")},
    };
    return list;
}

ImageAdjustment makeAdjustment(const AdjustmentCatalogueItem &item)
{
    ImageAdjustment entry;
    entry.title = item.title + QLatin1Char(':');
    entry.type = item.filterName;
    entry.property = item.filterProperty;
    entry.value = item.initialValue;
    entry.min = item.minimum;
    entry.max = item.maximum;
    entry.on = true;
    return entry;
}

AdjustmentPercentage adjustmentValueFromPercentage(const ImageAdjustment &entry, const QString &typed)
{
    QString text = checkPercentageValue(typed);
    const double p = text.toDouble();
    const double maximum = entry.maximum(), minimum = entry.minimum();
    double value = 0;
    if (entry.property == QLatin1String("inputContrast") || entry.property == QLatin1String("inputSaturation")) {
        value = p / 100.0 * (maximum - std::floor(maximum)) + 1;
    } else if (entry.property == QLatin1String("inputBrightness")) {
        value = p / 100.0 * (maximum - std::floor(maximum));
    } else if (entry.type == QLatin1String("CIColorPosterize")) {
        value = std::clamp(p, minimum, maximum);
        text = QString::number(qint64(value));
    } else {
        value = maximum * p / 100.0;
    }
    return {std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum)), text};
}

QImage applyImgFilters(const QImage &image, const QList<ImageAdjustment> &adjustments, bool masterOn)
{
    if (image.isNull() || adjustments.isEmpty() || !masterOn)
        return image;
    bool any = false;
    for (const ImageAdjustment &entry : adjustments)
        any = any || entry.on;
    if (!any)
        return image;
    const bool alpha = image.hasAlphaChannel();
    QImage out = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (const ImageAdjustment &entry : adjustments) {
        if (!entry.on)
            continue;
        const double v = entry.value;
        if (entry.type == QLatin1String("CIColorControls")) {
            if (entry.property == QLatin1String("inputContrast"))
                imagefilters::colorControls(out, 1, 0, v);
            else if (entry.property == QLatin1String("inputSaturation") ||
                     entry.property == QLatin1String("blackAndWhite"))
                imagefilters::colorControls(out, v, 0, 1);
            else if (entry.property == QLatin1String("inputBrightness"))
                imagefilters::colorControls(out, 1, v, 1);
        } else if (entry.type == QLatin1String("CISharpenLuminance")) {
            imagefilters::sharpenLuminance(out, v);
        } else if (entry.type == QLatin1String("CIVibrance")) {
            imagefilters::vibrance(out, v);
        } else if (entry.type == QLatin1String("CIBoxBlur")) {
            imagefilters::boxBlur(out, v);
        } else if (entry.type == QLatin1String("CIGaussianBlur")) {
            imagefilters::gaussianBlur(out, v);
        } else if (entry.type == QLatin1String("CIColorPosterize")) {
            imagefilters::posterize(out, v);
        } else if (entry.type == QLatin1String("CIPixellate")) {
            imagefilters::pixellate(out, v);
        } else if (entry.type == QLatin1String("CISepiaTone")) {
            imagefilters::sepiaTone(out, v);
        } else if (entry.type == QLatin1String("CIPhotoEffectNoir")) {
            imagefilters::noir(out);
        }
    }
    out.setColorSpace(image.colorSpace());
    return out;
}

} // namespace zunds
