/*
 * Shows one system image generation sheet at a time and hands the picture it creates to the
 * delegate. A showing installs two event callbacks that hold only a guarded pointer to this
 * object. A created file is decoded and passed on, a cancel passes nothing on, and both end in
 * dismissSheet, as do a new showing and the destructor. The shared state is m_sheet: it is set
 * before the sheet is presented and emptied before the sheet is dismissed.
 */
#include "ai/generators/imageplayground.h"

#include "assets/codecs/imagedecoder.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

namespace zunds {

Q_LOGGING_CATEGORY(lcPlayground, "zunds.ai.playground")

bool PlaygroundAvailability::isAvailable()
{
    return ImageGenerationService::installed()->isAvailable();
}

imagePlaygroundObj::imagePlaygroundObj(QObject *parent) : QObject(parent) {}

imagePlaygroundObj::~imagePlaygroundObj()
{
    dismissSheet();
}

QString imagePlaygroundObj::hintText()
{
    return QCoreApplication::translate("ImagePlayground", "Click Done to import generated image into Zunds.");
}

QImage imagePlaygroundObj::fallbackStartingImage()
{
    const std::optional<DecodedImage> placeholder =
        decodeImageFile(resourceRootPath() + QStringLiteral("/img/placeholder-image.png"));
    return placeholder ? placeholder->image : QImage();
}

void imagePlaygroundObj::showImgPlaygroundWindowFrom(QObject *presenter, const std::optional<QImage> &sourceImage)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // The new sheet is made before the old one is dismissed, so when none can be made, a sheet
    // that is already open stays open.
    std::unique_ptr<ImageGenerationSheet> sheet = ImageGenerationService::installed()->newSheet();
    if (!sheet) {
        qCInfo(lcPlayground) << "Image generation is not available on this system.";
        return;
    }
    dismissSheet(); // one sheet at a time
    m_sheet = std::move(sheet);
    ImageGenerationSheet *shown = m_sheet.get();
    const QPointer<imagePlaygroundObj> self(this);
    ImageGenerationSheet::Events events;
    events.created = [self](const QString &file) {
        if (self)
            self->imagePlaygroundViewControllerDidCreateImageAt(file);
    };
    events.cancelled = [self] {
        if (self)
            self->imagePlaygroundViewControllerDidCancel();
    };
    shown->present(presenter, sourceImage ? *sourceImage : fallbackStartingImage(), std::move(events));
    // The hint goes in once the presentation has been set up, and only into
    // the sheet it was meant for.
    QTimer::singleShot(0, this, [this, shown] {
        if (m_sheet.get() == shown && !shown->addHint(hintText()))
            qCInfo(lcPlayground) << "The image generation sheet has no window for its hint.";
    });
}

void imagePlaygroundObj::imagePlaygroundViewControllerDidCreateImageAt(const QString &imageFile)
{
    QString error;
    const std::optional<DecodedImage> image = decodeImageFile(imageFile, &error);
    if (!image)
        qCWarning(lcPlayground).noquote() << "The generated image could not be loaded:" << error;
    else if (m_delegate)
        m_delegate->imagePlaygroundDidCreateImage(image->image);
    dismissSheet();
}

void imagePlaygroundObj::imagePlaygroundViewControllerDidCancel()
{
    dismissSheet();
}

void imagePlaygroundObj::dismissSheet()
{
    // Emptying m_sheet first makes a nested call harmless: if dismiss() raises the cancelled
    // event, dismissSheet finds no sheet and returns. The shared pointer lets the timer's lambda
    // hold the last reference.
    std::shared_ptr<ImageGenerationSheet> sheet = std::move(m_sheet);
    if (!sheet)
        return;
    sheet->dismiss();
    // Freed later: this may run inside one of the sheet's own calls.
    QTimer::singleShot(0, qApp, [sheet] {});
}

} // namespace zunds
