// The image editor's state: loading, the dimension fields, quality, turns,
// flips and the serial worker every computation runs on.
#include "assets/editor/imageeditormodel.h"

#include "assets/codecs/imagedecoder.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTransform>
#include <QUndoCommand>

namespace zunds {

// One undoable step: the call that does it and the call that reverses it.
// The step is done before it is pushed, so the first redo is skipped.
class EditorCommand : public QUndoCommand
{
public:
    EditorCommand(const QString &text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), m_redo(std::move(redo)), m_undo(std::move(undo))
    {
    }
    void redo() override
    {
        // QUndoStack::push calls redo() itself. Without this flag a freshly added filter would be
        // inserted twice.
        if (m_done)
            m_redo();
        m_done = true;
    }
    void undo() override { m_undo(); }

private:
    std::function<void()> m_redo, m_undo;
    bool m_done = false;
};

namespace {

QImage toSRGB(QImage image)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    // A picture with no valid colour space is taken to be sRGB already: its pixels stay as they
    // are and it only gets the tag below. Others have their pixels converted.
    if (image.colorSpace().isValid() && image.colorSpace() != srgb)
        image.convertToColorSpace(srgb);
    image.setColorSpace(srgb);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

ImageEditorModel::ImageEditorModel(Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_state(std::make_shared<WorkerState>())
{
    // The limit of one is what makes the pool a queue. With two threads, jobs could touch
    // state.working at the same time, and it has no lock.
    m_pool.setMaxThreadCount(1);
    // Qt accepts an undo limit only while the stack is empty, so it is set here before any step is
    // pushed.
    m_main.setUndoLimit(50);
    m_cropStack.setUndoLimit(50);
}

ImageEditorModel::~ImageEditorModel()
{
    // Jobs that have not started are dropped first, so the wait is for the running one at most.
    // That job still uses `this` to deliver its result, so it must end before the object goes.
    m_pool.clear();
    m_pool.waitForDone();
}

void ImageEditorModel::post(std::function<void(WorkerState &)> job)
{
    // The lambda holds its own share of the state, which keeps the working image alive for as long
    // as the job exists.
    m_pool.start([state = m_state, job = std::move(job)] { job(*state); });
}

void ImageEditorModel::jobStarted()
{
    // Only the change from 0 to 1 is announced. With a turn and a render both queued the count is
    // 2, and listeners get one signal at the start and one when the last result is in. Each call
    // needs its jobFinished in the job's callback.
    if (m_jobs++ == 0)
        Q_EMIT workingChanged(true);
}

void ImageEditorModel::jobFinished()
{
    if (m_jobs > 0 && --m_jobs == 0)
        Q_EMIT workingChanged(false);
}

void ImageEditorModel::pushStep(const QString &text, std::function<void()> redo, std::function<void()> undo)
{
    // The stack is chosen when the step is pushed: steps made in crop mode go to the crop stack,
    // others to the main one. The stack owns the command from here on.
    currentUndoStack()->push(new EditorCommand(text, std::move(redo), std::move(undo)));
}

QRectF ImageEditorModel::frameFor(const QSize &size) const
{
    return imageFrameInBounds(m_bounds, QSizeF(size));
}

void ImageEditorModel::setFields(int width, int height)
{
    m_widthText = QString::number(width);
    m_heightText = QString::number(height);
    // The stored size is the reference for proportions while the user types, so it is set together
    // with the texts.
    m_storedWidth = width;
    m_storedHeight = height;
    Q_EMIT fieldsChanged();
}

void ImageEditorModel::setEstimate(qint64 bytes)
{
    m_estimate = imageSizeEstimate(bytes);
    Q_EMIT estimateChanged();
}

// --- loading ---

void ImageEditorModel::setTargetImage(const QString &path)
{
    // This comes first because a save needs the old source, name and parameters, which the lines
    // below reset. Its job is queued ahead of the load, so the worker still holds the old picture
    // when it runs.
    checkForUnsavedChanges();
    // The recorded steps refer to rows and crops of the previous image, so they go with it.
    m_main.clear();
    m_cropStack.clear();
    m_cropScale = 1.0;
    m_ratioMode = 0;
    m_source = path;
    m_quality = 0.7;
    m_adjustments.clear();
    // Only the last suffix is cut off: "photo.v2.png" gives "photo.v2".
    m_fileName = QFileInfo(path).completeBaseName();
    Q_EMIT qualityChanged();
    Q_EMIT adjustmentsChanged();
    const bool png = editedImageIsPng(editedImageExtension(path));
    jobStarted();
    post([this, path, png](WorkerState &state) {
        QString error;
        const auto decoded = decodeImageFile(path, &error);
        // A failed decode leaves a null image, which travels the same path. Its size is empty, so
        // hasImage() becomes false, and the alert comes at the end of the callback.
        state.working = decoded ? toSRGB(decoded->image) : QImage();
        const QImage working = state.working;
        const QByteArray bytes = encodeEditedImage(working, png, 0.7);
        const auto shown = decodeImageData(bytes, QFileInfo(path).fileName());
        // The worker does not touch the model's members. It hands over copies, and the queued call
        // applies them on the model's thread.
        QMetaObject::invokeMethod(
            this,
            [this, working, bytes, shown = shown ? shown->image : QImage(), error] {
                m_working = working;
                m_workingSize = working.size();
                m_shown = m_cropMode ? working : shown;
                m_lastBytes = bytes;
                setFields(working.width(), working.height());
                // The frame is computed from m_workingSize, so the size must be set before it, and
                // the crop after it starts as the whole picture.
                m_frame = frameFor(m_workingSize);
                m_crop = m_frame;
                Q_EMIT cropChanged();
                setEstimate(bytes.size());
                Q_EMIT shownImageChanged();
                // The busy state ends before the alert is shown. imageLoaded follows in both
                // cases, with false for a failed load.
                jobFinished();
                if (working.isNull() && m_host.showErrorAlert)
                    m_host.showErrorAlert(tr("Image Editor"), error);
                Q_EMIT imageLoaded(!working.isNull());
            },
            Qt::QueuedConnection);
    });
}

// --- dimensions ---

void ImageEditorModel::widthFieldEdited(const QString &text)
{
    // The stored size is read but not changed here, so each keystroke works from the same
    // proportions and rounding does not build up. The other field is touched only when the edit
    // yields a text for it.
    const DimensionEdit edit = dimensionFieldEdited(text, m_storedWidth, m_storedHeight);
    m_widthText = edit.text;
    if (edit.otherText)
        m_heightText = *edit.otherText;
    Q_EMIT fieldsChanged();
}

void ImageEditorModel::heightFieldEdited(const QString &text)
{
    const DimensionEdit edit = dimensionFieldEdited(text, m_storedHeight, m_storedWidth);
    m_heightText = edit.text;
    if (edit.otherText)
        m_widthText = *edit.otherText;
    Q_EMIT fieldsChanged();
}

void ImageEditorModel::commitDimensions()
{
    // An empty or zero field has no size to render at.
    if (m_widthText.toLongLong() > 0 && m_heightText.toLongLong() > 0)
        processSizeChange();
}

void ImageEditorModel::processSizeChange()
{
    // A request made while a resize is under way is ignored, not queued. The flag is released in
    // startRender's callback for that kind alone.
    if (m_resizeBusy || !hasImage())
        return;
    m_resizeBusy = true;
    startRender(RenderKind::Resize);
}

EditorRenderParams ImageEditorModel::renderParams(bool forSave) const
{
    // A snapshot by value, taken on the main thread: later changes to fields, crop or filters do
    // not reach a job that is already queued.
    EditorRenderParams params;
    params.crop = cropPixelRect(m_crop, m_frame, m_workingSize, m_scale);
    params.output = forSave ? savedImageSize(QSize(m_widthText.toInt(), m_heightText.toInt()), m_scale, false)
                            : QSize(m_widthText.toInt(), m_heightText.toInt());
    params.adjustments = m_adjustments;
    params.adjustmentsOn = m_masterOn;
    params.png = editedImageIsPng(editedImageExtension(m_source));
    params.quality = m_quality;
    return params;
}

void ImageEditorModel::startRender(RenderKind kind)
{
    EditorRenderParams params = renderParams(false);
    // A crop render takes its size from the crop and the scale kept on entry, by the same
    // calculation toggleCropMode uses to fill the fields.
    if (kind == RenderKind::Crop)
        params.output = croppedOutputSize(params.crop, m_cropScale);
    const QString name = QFileInfo(m_source).fileName();
    jobStarted();
    post([this, params, kind, name](WorkerState &state) {
        const QImage image = renderEditedImage(state.working, params);
        const QByteArray bytes = encodeEditedImage(image, params.png, params.quality);
        QImage shown = image;
        // A resize shows the render directly. The other kinds show the encoded bytes decoded
        // again, so the preview carries the loss of the chosen quality. The bytes are needed
        // either way for the size estimate.
        if (kind != RenderKind::Resize) {
            const auto decoded = decodeImageData(bytes, name);
            shown = decoded ? decoded->image : QImage();
        }
        QMetaObject::invokeMethod(
            this,
            [this, shown, bytes, kind] {
                // Crop mode may have been entered while the render ran. The preview is then the
                // working picture and must stay so.
                if (!m_cropMode)
                    m_shown = shown;
                m_lastBytes = bytes;
                setEstimate(bytes.size());
                if (kind == RenderKind::Resize)
                    m_resizeBusy = false;
                m_edited = true;
                Q_EMIT shownImageChanged();
                jobFinished();
            },
            Qt::QueuedConnection);
    });
}

// --- quality ---

void ImageEditorModel::setImageQuality(int sliderValue)
{
    // Read before processImageQuality overwrites it, since undo needs the old value.
    const double previous = m_quality;
    const double quality = qualityFromSlider(sliderValue);
    processImageQuality(quality);
    pushStep(tr("Adjust Image Quality"), [this, quality] { processImageQuality(quality); },
             [this, previous] { processImageQuality(previous); });
}

void ImageEditorModel::processImageQuality(double quality)
{
    m_quality = quality;
    Q_EMIT qualityChanged();
    if (hasImage())
        startRender(RenderKind::Quality);
}

// --- turns and flips ---

void ImageEditorModel::rotateImage()
{
    // This guard holds for new turns only. Undo and redo call processRotate directly, which is why
    // the turns in progress are counted and not kept as a flag.
    if (rotationBusy() || !hasImage())
        return;
    Q_EMIT statusMarker(tr("Rotate 90°"));
    processRotate(true);
    pushStep(tr("Rotate 90°"), [this] { processRotate(true); }, [this] { processRotate(false); });
}

void ImageEditorModel::processRotate(bool clockwise)
{
    if (m_rotations++ == 0)
        Q_EMIT rotationBusyChanged(true);
    // The fields, the stored size and the crop turn now, so whatever is
    // queued after the turn renders with the turned picture and parameters.
    std::swap(m_widthText, m_heightText);
    std::swap(m_storedWidth, m_storedHeight);
    // The old frame is needed to turn the crop, and m_frame is about to be replaced. An 800 by 600
    // picture becomes 600 by 800 here, and the new frame is computed from that.
    const QRectF oldFrame = m_frame;
    m_workingSize.transpose();
    m_frame = frameFor(m_workingSize);
    // A crop of the whole picture stays the whole picture (the frame's sides
    // are rounded, the turned crop's are not).
    m_crop = m_crop == oldFrame ? m_frame : rotateCropRect(m_crop, oldFrame, m_frame, clockwise);
    m_edited = true;
    Q_EMIT fieldsChanged();
    Q_EMIT cropChanged();
    // Copied here because m_shown belongs to the main thread. The preview itself is turned, with
    // no new render or encode.
    const QImage shown = m_shown;
    const bool crop = m_cropMode;
    jobStarted();
    post([this, clockwise, shown, crop](WorkerState &state) {
        const QTransform turn = QTransform().rotate(clockwise ? 90 : -90);
        state.working = state.working.transformed(turn);
        const QImage working = state.working;
        const QImage turned = crop ? working : shown.transformed(turn);
        QMetaObject::invokeMethod(
            this,
            [this, working, turned] {
                m_working = working;
                // The mode is checked again on arrival, as it may have changed since the job was
                // posted. In crop mode the preview must be the whole working picture.
                m_shown = m_cropMode ? working : turned;
                Q_EMIT shownImageChanged();
                if (--m_rotations == 0)
                    Q_EMIT rotationBusyChanged(false);
                jobFinished();
            },
            Qt::QueuedConnection);
    });
}

void ImageEditorModel::flipHorizontally()
{
    if (!hasImage())
        return;
    Q_EMIT statusMarker(tr("Flip Horizontally"));
    processFlip(true);
    // A mirror is its own reverse, so undo and redo make the same call.
    pushStep(tr("Flip Horizontally"), [this] { processFlip(true); }, [this] { processFlip(true); });
}

void ImageEditorModel::flipVertically()
{
    if (!hasImage())
        return;
    Q_EMIT statusMarker(tr("Flip Vertically"));
    processFlip(false);
    pushStep(tr("Flip Vertically"), [this] { processFlip(false); }, [this] { processFlip(false); });
}

void ImageEditorModel::processFlip(bool horizontally)
{
    m_edited = true;
    // The crop is mirrored with the picture, so the next render shows the
    // part the flipped preview shows.
    m_crop = mirrorCropRect(m_crop, m_frame, horizontally);
    Q_EMIT cropChanged();
    const QImage shown = m_shown;
    const bool crop = m_cropMode;
    jobStarted();
    post([this, horizontally, shown, crop](WorkerState &state) {
        // Exactly one of the two arguments is true, so the picture is mirrored along one axis. Its
        // size stays the same, and with it the fields and the frame.
        state.working = state.working.mirrored(horizontally, !horizontally);
        const QImage working = state.working;
        const QImage flipped = crop ? working : shown.mirrored(horizontally, !horizontally);
        QMetaObject::invokeMethod(
            this,
            [this, working, flipped] {
                m_working = working;
                m_shown = m_cropMode ? working : flipped;
                Q_EMIT shownImageChanged();
                jobFinished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zunds
