/*
 * Joins the image tagger and the ALT-text generator into the one service object the asset manager
 * uses. Tags come from the image analysis and a description is then written from them by the
 * language model, so the two calls are separate steps that the asset manager chains itself. The
 * object keeps no state.
 */
#include "ai/generators/ondeviceimageservices.h"

#include "ai/generators/imagetagger.h"
#include "ai/generators/textgenerators.h"
#include "assets/ondevicenaming.h"
#include "platform/imageanalysis.h"
#include "platform/languagemodel.h"

#include <QCoreApplication>
#include <QPointer>

namespace zunds {

namespace {

class TaggerImageServices : public OnDeviceImageServices
{
public:
    bool available() const override
    {
        // Tagging needs only the image analysis; the full service needs the on-device model as
        // well.
        return onDeviceAIAvailable() && taggingAvailable();
    }
    bool taggingAvailable() const override { return ImageAnalysis::installed()->isAvailable(); }

    // The tagger answers from a worker; the asset manager hears back on the
    // main thread, where it may ask the generator next.
    void rawTags(const QImage &image, int maxLabels, bool strictMode, double minConfidence, bool includePeopleCount,
                 std::function<void(std::optional<QString>)> completion) override
    {
        const QPointer<QCoreApplication> app(QCoreApplication::instance());
        getImgTagsWithVision::shared().rawTags(
            image, maxLabels, strictMode, minConfidence, includePeopleCount,
            [app, completion](std::optional<QString> labels, std::optional<VisionError>) {
                // Queued even when the tagger answers at once on the calling thread, as it does
                // for an unreadable image. The reason for a failure is dropped here: the receiver
                // sees only missing labels.
                if (app)
                    QMetaObject::invokeMethod(app.data(), [completion, labels] { completion(labels); },
                                              Qt::QueuedConnection);
            });
    }

    void generateFromTags(const QString &tags, int maxWords,
                          std::function<void(std::optional<QString>, QString error)> completion) override
    {
        // The model's answer arrives on the main thread already, so no hop is needed, but a
        // refusal such as maxWords 0 calls the completion before this call returns.
        FMDescriptionGenerator::shared().generateFromTags(
            tags, maxWords, [completion](std::optional<QString> text, std::optional<OnDeviceError> error) {
                completion(text, error ? error->message : QString());
            });
    }
};

} // namespace

void installOnDeviceImageServices()
{
    OnDeviceImageServices::install(std::make_shared<TaggerImageServices>());
}

} // namespace zunds
