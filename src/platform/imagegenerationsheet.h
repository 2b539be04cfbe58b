#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace zunds {

// One showing of the operating system's image generation sheet.
class ImageGenerationSheet
{
public:
    struct Events
    {
        std::function<void(const QString &imageFile)> created; // the file of the generated image
        std::function<void()> cancelled;
    };
    virtual ~ImageGenerationSheet() = default;
    // Shows the sheet modally over `presenter`'s window, starting from
    // `source`; its answers come through `events` on the main thread.
    virtual void present(QObject *presenter, const QImage &source, Events events) = 0;
    virtual void dismiss() = 0;
    // Puts the hint at the foot of the sheet's window: bold system font one
    // point larger, secondary label colour, cut at its end, 16 points from the
    // leading edge, 20 above the bottom, at most 0.6 of the content's width.
    // False when the sheet has no window to hold it.
    virtual bool addHint(const QString &text) = 0;
};

// Where sheets come from. Linux has no image generator: its service reports
// itself unavailable and makes no sheets.
class ImageGenerationService
{
public:
    virtual ~ImageGenerationService() = default;
    virtual bool isAvailable() const = 0;
    // A new sheet; nothing when this system has none.
    virtual std::unique_ptr<ImageGenerationSheet> newSheet() = 0;

    static std::shared_ptr<ImageGenerationService> installed();
    // Replaces it (nullptr restores this system's own).
    static void install(std::shared_ptr<ImageGenerationService> service);
};

// The program-wide flag of the image generator, read once at start-up; the
// asset tiles offer the generator only while it is set.
bool imageGenerationAvailable();
void setImageGenerationAvailable(bool available);

} // namespace zunds
