#pragma once

#include "platform/imageanalysis.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zunds {

// Why the tagger gave no labels.
struct VisionError
{
    enum Kind {
        cgImageMissing = 0,      // no picture could be made of the image
        couldNotForm = 1,        // the analyses found nothing at all
        analysisUnavailable = 2, // this system has no image analysis
        analysisFailed = 3,      // the analysis itself failed (its message)
    };
    Kind kind = cgImageMissing;
    QString message;
};

// The four findings of one picture, ready for the label rules.
struct RawImageFindings
{
    QStringList classifierLabels; // confident enough, lower case, most confident first
    QStringList animalLabels;     // each animal's best label, lower case
    QStringList textLabels;       // each text's best reading, lower case
    int peopleCount = 0;
    bool isEmpty() const;
};
RawImageFindings collectRawFindings(const ImageObservations &observations, double minConfidence);

// The label text of the findings: classifier and animal labels, text
// readings only while there are at most five of those, the strict
// replacements, the people word last, no repeats, at most `maxLabels`,
// "_" as blanks, joined by ",". Nothing (couldNotForm) when all four
// findings are empty.
std::optional<QString> labelTextFromFindings(const RawImageFindings &findings, int maxLabels, bool strictMode,
                                             bool includePeopleCount);

// Describes images with the on-device image analysis: a short list of
// lower-case words. Nothing leaves the machine.
class getImgTagsWithVision
{
public:
    using Completion = std::function<void(std::optional<QString> labels, std::optional<VisionError> error)>;

    static getImgTagsWithVision &shared();

    // Returns at once. The completion is called exactly once: at once, on the
    // calling thread, when the image gives no picture; otherwise from a worker
    // thread, which callers leave themselves before touching the interface.
    void rawTags(const QImage &image, int maxLabels, bool strictMode, double minConfidence, bool includePeopleCount,
                 Completion completion);
    // The same for an image file, read through the bounded decoder.
    void rawTags(const QString &imageFile, int maxLabels, bool strictMode, double minConfidence,
                 bool includePeopleCount, Completion completion);
};

} // namespace zunds
