#include "platform/imageanalysis.h"

#include <QCoreApplication>

namespace zunds {

namespace {

// This system has no on-device image analysis.
class UnavailableImageAnalysis : public ImageAnalysis
{
public:
    bool isAvailable() const override { return false; }
    std::optional<ImageObservations> analyse(const QImage &, QString *error) override
    {
        if (error)
            *error = QCoreApplication::translate("ImageAnalysis", "Image analysis is not available on this system.");
        return std::nullopt;
    }
};

std::shared_ptr<ImageAnalysis> &installedImageAnalysis()
{
    static std::shared_ptr<ImageAnalysis> analysis;
    return analysis;
}

} // namespace

std::shared_ptr<ImageAnalysis> ImageAnalysis::installed()
{
    static const std::shared_ptr<ImageAnalysis> unavailable = std::make_shared<UnavailableImageAnalysis>();
    return installedImageAnalysis() ? installedImageAnalysis() : unavailable;
}

void ImageAnalysis::install(std::shared_ptr<ImageAnalysis> analysis)
{
    installedImageAnalysis() = std::move(analysis);
}

} // namespace zunds
