#include "platform/imagegenerationsheet.h"

#include <atomic>

namespace zunds {

namespace {

// This system has no image generation sheet.
class UnavailableImageGeneration : public ImageGenerationService
{
public:
    bool isAvailable() const override { return false; }
    // Callers must check for null, as this is the ordinary answer here.
    std::unique_ptr<ImageGenerationSheet> newSheet() override { return nullptr; }
};

std::shared_ptr<ImageGenerationService> &installedImageGeneration()
{
    static std::shared_ptr<ImageGenerationService> service;
    return service;
}

// Atomic, so it can be read and set from different threads without a lock. It starts as false.
std::atomic_bool s_imageGenerationAvailable{false};

} // namespace

std::shared_ptr<ImageGenerationService> ImageGenerationService::installed()
{
    static const std::shared_ptr<ImageGenerationService> unavailable = std::make_shared<UnavailableImageGeneration>();
    return installedImageGeneration() ? installedImageGeneration() : unavailable;
}

void ImageGenerationService::install(std::shared_ptr<ImageGenerationService> service)
{
    installedImageGeneration() = std::move(service);
}

bool imageGenerationAvailable()
{
    return s_imageGenerationAvailable;
}

void setImageGenerationAvailable(bool available)
{
    s_imageGenerationAvailable = available;
}

} // namespace zunds
