#pragma once

#include "platform/imagegenerationsheet.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace zunds {

// Whether the system's image generation sheet can be shown here.
class PlaygroundAvailability
{
public:
    static bool isAvailable();
};

// Receives the images the sheet creates, on the main thread.
class ImageGenerationViewControllerDelegate : public QObject
{
public:
    using QObject::QObject;
    virtual void imagePlaygroundDidCreateImage(const QImage &image) = 0;
};

// The bridge between a window and the system's image generation sheet. Its
// owner keeps it and reuses it for every showing; each showing makes a new
// sheet. The delegate is not owned: once it is gone, created images are
// dropped. Main thread only.
class imagePlaygroundObj : public QObject
{
public:
    explicit imagePlaygroundObj(QObject *parent = nullptr);
    ~imagePlaygroundObj() override;

    ImageGenerationViewControllerDelegate *sheetDelegate() const { return m_delegate.data(); }
    void setSheetDelegate(ImageGenerationViewControllerDelegate *delegate) { m_delegate = delegate; }

    // Shows a new sheet over the presenter's window, starting from the image
    // (our placeholder image when none is given), and adds the hint once the
    // sheet is up. Does nothing where no sheet can be made.
    void showImgPlaygroundWindowFrom(QObject *presenter, const std::optional<QImage> &sourceImage);

    // The sheet's answers: a created image is loaded and handed to the
    // delegate; the sheet closes either way.
    void imagePlaygroundViewControllerDidCreateImageAt(const QString &imageFile);
    void imagePlaygroundViewControllerDidCancel();

    static QString hintText();
    // The starting image used when the caller gives none.
    static QImage fallbackStartingImage();

private:
    void dismissSheet();

    QPointer<ImageGenerationViewControllerDelegate> m_delegate;
    std::unique_ptr<ImageGenerationSheet> m_sheet;
};

} // namespace zunds
