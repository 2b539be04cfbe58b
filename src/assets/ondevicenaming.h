#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// On-device image services for naming, describing and tagging assets: an
// image classifier that lists labels, and a language model that turns them
// into a short text. Linux has neither, so the installed services report
// that they are not available and the generator buttons stay hidden; the
// interface is what a platform that has them would implement.
class OnDeviceImageServices
{
public:
    virtual ~OnDeviceImageServices() = default;
    // Both services: names and descriptions can be written.
    virtual bool available() const { return false; }
    // The classifier alone: tags can be found.
    virtual bool taggingAvailable() const { return available(); }
    // Labels joined by ","; nothing when there are none or no classifier.
    virtual void rawTags(const QImage &image, int maxLabels, bool strictMode, double minConfidence,
                         bool includePeopleCount, std::function<void(std::optional<QString>)> completion)
    {
        Q_UNUSED(image) Q_UNUSED(maxLabels) Q_UNUSED(strictMode) Q_UNUSED(minConfidence) Q_UNUSED(includePeopleCount)
        completion(std::nullopt);
    }
    // A text of at most `maxWords` words; nothing and an error text on failure.
    virtual void generateFromTags(const QString &tags, int maxWords,
                                  std::function<void(std::optional<QString>, QString error)> completion)
    {
        Q_UNUSED(tags) Q_UNUSED(maxWords) completion(std::nullopt, unavailableMessage());
    }

    static QString unavailableMessage();
    static OnDeviceImageServices &instance();
    // Replaces the services (nullptr restores the unavailable ones).
    static void install(std::shared_ptr<OnDeviceImageServices> services);
};

// False when the model's answer is a refusal ("sorry", "apologise",
// "apologize" in any case), true otherwise.
bool checkFoundationRequestFailResponse(const QString &text);

// A file name from a generated text: made web-safe, then the first of
// "<name>-copy-1" ... "-copy-998" that `nameFree` accepts when the name
// itself is taken; "" when none is free.
QString generatedAssetName(const QString &text, const std::function<bool(const QString &)> &nameFree);

// The tags of an image as every caller asks for them (at most 10 labels, a
// confidence of at least 0.35, people counted); nothing when there are none.
void imageTags(const QImage &image, bool strictMode, std::function<void(std::optional<QString>)> done);

// A short text about an image: strict tags, then a text of at most
// `maxWords` words. `done` gets the text, or nothing when a step failed;
// with `refuseApologies`, an answer that apologises counts as a failure.
void describeImage(const QImage &image, int maxWords, bool refuseApologies,
                   std::function<void(std::optional<QString>)> done);

// Proposes a name for an image: tags (strict), then a text of ten words;
// `done` gets the free name, or nothing when any step failed.
void generateImageName(const QImage &image, const std::function<bool(const QString &)> &nameFree,
                       std::function<void(std::optional<QString>)> done);

} // namespace zunds
