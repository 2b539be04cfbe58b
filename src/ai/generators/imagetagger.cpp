/*
 * Turns a picture into a short comma-separated list of words. The image or file is first made into
 * a picture on the calling thread, then a pool thread runs the installed analysis,
 * collectRawFindings filters and orders what it observed, and labelTextFromFindings applies the
 * label rules. Each way out calls the completion with either labels or a VisionError, not both.
 * The two middle steps are plain functions without shared state, so they can be run without a
 * picture or a thread.
 */
#include "ai/generators/imagetagger.h"

#include "assets/codecs/imagedecoder.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

namespace zunds {

bool RawImageFindings::isEmpty() const
{
    return classifierLabels.isEmpty() && animalLabels.isEmpty() && textLabels.isEmpty() && peopleCount == 0;
}

RawImageFindings collectRawFindings(const ImageObservations &observations, double minConfidence)
{
    RawImageFindings findings;
    QList<ImageObservations::Classification> confident;
    for (const ImageObservations::Classification &c : observations.classifications)
        if (c.confidence >= minConfidence)
            confident << c;
    // The stable sort keeps classifications of equal confidence in the order the analysis gave
    // them, so the same observations give the same labels after the cut to maxLabels.
    std::stable_sort(confident.begin(), confident.end(),
                     [](const auto &a, const auto &b) { return a.confidence > b.confidence; });
    for (const ImageObservations::Classification &c : confident)
        findings.classifierLabels << c.identifier.toLower();
    for (const QStringList &labels : observations.animals)
        if (!labels.isEmpty())
            findings.animalLabels << labels.first().toLower();
    for (const QStringList &candidates : observations.texts)
        if (!candidates.isEmpty())
            findings.textLabels << candidates.first().toLower();
    findings.peopleCount = observations.humans;
    return findings;
}

std::optional<QString> labelTextFromFindings(const RawImageFindings &findings, int maxLabels, bool strictMode,
                                             bool includePeopleCount)
{
    // Only four empty findings give no value. Two people and no labels, with includePeopleCount
    // off, pass this test and end as an empty string, which the caller gets as labels and not as
    // an error.
    if (findings.isEmpty())
        return std::nullopt;
    QStringList labels = findings.classifierLabels + findings.animalLabels;
    // Counted before repeats are removed: three classifier and two animal labels still let the
    // text readings in, a sixth label keeps them out.
    if (labels.size() <= 5)
        labels += findings.textLabels;
    if (strictMode) {
        // The rows run one after the other over the whole list, so their order matters: "people"
        // has become "person" before "adults" becomes "people". With the last row first, "adults"
        // would end as "person".
        static const char *const replacements[][2] = {{"adult", "person"}, {"people", "person"}, {"adults", "people"}};
        for (const auto &row : replacements)
            for (QString &label : labels)
                if (label == QLatin1String(row[0]))
                    label = QLatin1String(row[1]);
    }
    if (findings.peopleCount > 0 && includePeopleCount) {
        // The counted word replaces the classifier's own, so a picture of two people says "people"
        // and not "person" as well. Being last, it is also the first to go in the cut: five other
        // labels with maxLabels 5 leave no room for it.
        labels.removeAll(QStringLiteral("person"));
        labels.removeAll(QStringLiteral("people"));
        labels << (findings.peopleCount == 1 ? QStringLiteral("person") : QStringLiteral("people"));
    }
    labels.removeDuplicates();
    // A negative length would make mid() return the whole list, so a negative limit is raised to
    // 0.
    labels = labels.mid(0, qMax(0, maxLabels));
    labels.replaceInStrings(QStringLiteral("_"), QStringLiteral(" "));
    return labels.join(QLatin1Char(','));
}

getImgTagsWithVision &getImgTagsWithVision::shared()
{
    static getImgTagsWithVision tagger;
    return tagger;
}

void getImgTagsWithVision::rawTags(const QImage &image, int maxLabels, bool strictMode, double minConfidence,
                                   bool includePeopleCount, Completion completion)
{
    // The picture the analyses read: 8 bits per component, alpha last, premultiplied.
    const QImage picture = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull()) {
        completion(std::nullopt,
                   VisionError{VisionError::cgImageMissing,
                               QCoreApplication::translate("ImageTagger", "The image could not be read.")});
        return;
    }
    std::shared_ptr<ImageAnalysis> analysis = ImageAnalysis::installed();
    // Everything is captured by value because this call returns before the worker runs. The shared
    // pointer keeps the analysis alive until the worker is done.
    QThreadPool::globalInstance()->start([=] {
        if (!analysis->isAvailable()) {
            completion(std::nullopt,
                       VisionError{VisionError::analysisUnavailable,
                                   QCoreApplication::translate("ImageTagger",
                                                               "Image analysis is not available on this system.")});
            return;
        }
        QString error;
        const std::optional<ImageObservations> observations = analysis->analyse(picture, &error);
        if (!observations) {
            completion(std::nullopt, VisionError{VisionError::analysisFailed, error});
            return;
        }
        const std::optional<QString> labels = labelTextFromFindings(
            collectRawFindings(*observations, minConfidence), maxLabels, strictMode, includePeopleCount);
        if (!labels) {
            completion(std::nullopt,
                       VisionError{VisionError::couldNotForm,
                                   QCoreApplication::translate("ImageTagger", "Nothing was found in the image.")});
            return;
        }
        completion(*labels, std::nullopt);
    });
}

void getImgTagsWithVision::rawTags(const QString &imageFile, int maxLabels, bool strictMode, double minConfidence,
                                   bool includePeopleCount, Completion completion)
{
    QString error;
    const std::optional<DecodedImage> decoded = decodeImageFile(imageFile, &error);
    if (!decoded) {
        completion(std::nullopt, VisionError{VisionError::cgImageMissing, error});
        return;
    }
    // The file has been decoded on the calling thread by now; only the analysis moves to the pool.
    rawTags(decoded->image, maxLabels, strictMode, minConfidence, includePeopleCount, std::move(completion));
}

} // namespace zunds
