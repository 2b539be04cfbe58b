// The image editor's adjustment catalogue, the percentage field's mapping and
// the list applied to an image.
#include "assets/editor/imageadjustments.h"

#include "model/fieldvalues.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <cmath>
#include <optional>

namespace zunds {

// Describes the image editor's filters and runs a list of them over a picture. A catalogue item
// becomes an ImageAdjustment through makeAdjustment, may get a new value from
// adjustmentValueFromPercentage, and takes effect in applyImgFilters. Filter and property names
// tie these steps together and are compared as text, so a name changed in the catalogue must
// change in the comparisons too.
bool ImageAdjustment::hasSlider() const
{
    return property != QLatin1String("none") && property != QLatin1String("blackAndWhite");
}

bool ImageAdjustment::operator==(const ImageAdjustment &o) const
{
    // The value is compared exactly, without a tolerance, so the smallest slider change makes two
    // entries differ.
    return title == o.title && type == o.type && property == o.property && value == o.value && min == o.min &&
           max == o.max && on == o.on;
}

const QList<AdjustmentCatalogueItem> &adjustmentCatalogue()
{
    auto tr = [](const char *text) { return QCoreApplication::translate("imageEditor", text); };
    // The list is built on the first call and kept, so its titles stay in the language installed
    // at that moment.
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
        // The maximum's fraction is the reach on both sides of 1: with "1.1", 50 gives 1.05 and
        // -100 gives 0.9.
        value = p / 100.0 * (maximum - std::floor(maximum)) + 1;
    } else if (entry.property == QLatin1String("inputBrightness")) {
        value = p / 100.0 * (maximum - std::floor(maximum));
    } else if (entry.type == QLatin1String("CIColorPosterize")) {
        // The field text is rewritten from the clamped number, so with a range of 2 to 50 a typed
        // "100" shows "50".
        value = std::clamp(p, minimum, maximum);
        text = QString::number(qint64(value));
    } else {
        // With a maximum of 50, 30 gives 15. A negative percentage ends at the minimum through the
        // clamp below, unless the range itself goes below 0 as for vibrance.
        value = maximum * p / 100.0;
    }
    // std::clamp needs its lower bound first, so the two limits are put in order even if the entry
    // holds them reversed.
    return {std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum)), text};
}

QImage applyImgFilters(QImage image, const QList<ImageAdjustment> &adjustments, bool masterOn)
{
    if (image.isNull() || adjustments.isEmpty() || !masterOn)
        return image;
    bool any = false;
    for (const ImageAdjustment &entry : adjustments)
        any = any || entry.on;
    // Leaving before the conversion hands the picture back in its own pixel format.
    if (!any)
        return image;
    // Alpha and colour space must be read before the move below, which gives the picture's data
    // away.
    const bool alpha = image.hasAlphaChannel();
    const QColorSpace colorSpace = image.colorSpace();
    // A picture handed over whole is worked on in place, not copied.
    QImage out = std::move(image).convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Per-pixel filters wait in `pending` and run together, in list order,
    // in the next pass over the image: around a sharpening (those before it
    // on each row before the row is read, those after once it is sharpened)
    // or in a pass of their own.
    QList<imagefilters::PixelStep> pending, beforeSharpening;
    std::optional<double> sharpness;
    // Runs what is waiting and empties it. With a sharpness set, `pending` holds the steps that
    // come after the sharpening; otherwise it holds plain steps for a pass of their own.
    auto flush = [&] {
        if (sharpness)
            imagefilters::sharpenLuminance(out, *sharpness, beforeSharpening, pending);
        else
            imagefilters::applySteps(out, pending);
        pending.clear();
        beforeSharpening.clear();
        sharpness.reset();
    };
    for (const ImageAdjustment &entry : adjustments) {
        if (!entry.on)
            continue;
        const double v = entry.value;
        // The step takes saturation, brightness and contrast, with 1, 0 and 1 as neutral values,
        // and an entry moves just one of them. Black and white shares the saturation step: its
        // catalogue value of 0 removes the colour.
        if (entry.type == QLatin1String("CIColorControls")) {
            if (entry.property == QLatin1String("inputContrast"))
                pending << imagefilters::colorControlsStep(1, 0, v);
            else if (entry.property == QLatin1String("inputSaturation") ||
                     entry.property == QLatin1String("blackAndWhite"))
                pending << imagefilters::colorControlsStep(v, 0, 1);
            else if (entry.property == QLatin1String("inputBrightness"))
                pending << imagefilters::colorControlsStep(1, v, 1);
        } else if (entry.type == QLatin1String("CIVibrance")) {
            pending << imagefilters::vibranceStep(v);
        } else if (entry.type == QLatin1String("CIColorPosterize")) {
            pending << imagefilters::posterizeStep(v);
        } else if (entry.type == QLatin1String("CISepiaTone")) {
            pending << imagefilters::sepiaToneStep(v);
        } else if (entry.type == QLatin1String("CIPhotoEffectNoir")) {
            pending << imagefilters::noirStep();
        } else if (entry.type == QLatin1String("CISharpenLuminance")) {
            // A sharpening of 0 is skipped without a flush, so the steps on both sides of it still
            // share one pass.
            if (v <= 0)
                continue;
            // A pass holds one sharpening. For contrast, sharpen, sepia, sharpen, noir, the second
            // sharpening first runs the initial three together, then waits with noir as its
            // following step.
            if (sharpness)
                flush();
            // beforeSharpening is empty at this point, so the swap also leaves `pending` empty to
            // collect the steps that follow.
            beforeSharpening.swap(pending);
            sharpness = v;
        } else {
            // Blurs and pixellation work out a pixel from its neighbours, so the waiting steps
            // must have reached the whole image first.
            flush();
            if (entry.type == QLatin1String("CIBoxBlur"))
                imagefilters::boxBlur(out, v);
            else if (entry.type == QLatin1String("CIGaussianBlur"))
                imagefilters::gaussianBlur(out, v);
            else if (entry.type == QLatin1String("CIPixellate"))
                imagefilters::pixellate(out, v);
        }
    }
    // Steps listed after the last blur, or a list without one, are still waiting here and would be
    // lost without this call.
    flush();
    // Puts back the tag read at the start without changing pixel values.
    out.setColorSpace(colorSpace);
    return out;
}

} // namespace zunds
