#pragma once

#include "assets/editor/cropgeometry.h"
#include "assets/editor/editorrender.h"
#include "assets/editor/editorrules.h"
#include "assets/editor/imageadjustments.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUndoStack>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace zunds {

// The image editor without its window: one working image at full resolution
// (turns and flips change it), and the parameters every preview and saved
// file are computed from (output size, crop, JPEG quality, adjustments).
//
// All computing runs on one serial worker thread that owns the working
// image, so a turn queued before a render is always done before that render
// reads the picture, and nothing holds up the main thread. Results come back
// to the main thread as signals. Two undo stacks of 50 steps each: the main
// one, and one for crop mode.
class ImageEditorModel : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The active project's facts.
        std::function<bool()> embedAssetsByDefault;
        std::function<QStringList()> projectAssetPaths;
        // Hands a written file to the asset manager.
        std::function<void(const QString &path)> addNewAssetFromImageEditor;
        // Alerts: title and message; a two-button question (message, title,
        // first, second) true for the first.
        std::function<void(const QString &title, const QString &message)> showErrorAlert;
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            callBackAlert;
        // The save panel with a proposed file name: the chosen path, "" when cancelled.
        std::function<QString(const QString &proposedName)> selectSaveImgLocation;
        // The folder under which the private folder of edited files for
        // embedding projects is made.
        QString privateTempRoot;
    };

    explicit ImageEditorModel(Host host, QObject *parent = nullptr);
    ~ImageEditorModel() override;

    Host &host() { return m_host; }

    // --- loading ---
    // Asks to save the current edits, then loads `path` on the worker;
    // imageLoaded follows.
    void setTargetImage(const QString &path);
    QString sourcePath() const { return m_source; }
    bool hasImage() const { return !m_workingSize.isEmpty(); }
    QSize workingSize() const { return m_workingSize; }
    // The working image as last reported by the worker (for crop mode's view).
    QImage workingImage() const { return m_working; }
    // The preview: the last render, or the working image in crop mode.
    QImage shownImage() const { return m_shown; }
    QByteArray lastEncoded() const { return m_lastBytes; }

    // --- dimensions ---
    QString widthText() const { return m_widthText; }
    QString heightText() const { return m_heightText; }
    // Typing into a field: keeps four digits and the stored proportions.
    void widthFieldEdited(const QString &text);
    void heightFieldEdited(const QString &text);
    // The edit of a field ended (or a confirm button): renders at the fields' size.
    void commitDimensions();
    void processSizeChange();

    // --- quality ---
    double quality() const { return m_quality; }
    bool showsQualityControls() const { return editedImageHasQuality(m_source); }
    // The slider was released at `sliderValue` (0..100): an undoable step.
    void setImageQuality(int sliderValue);
    void processImageQuality(double quality);

    // --- turns and flips ---
    void rotateImage();
    void flipHorizontally();
    void flipVertically();
    bool rotationBusy() const { return m_rotations > 0; }

    // --- adjustments ---
    const QList<ImageAdjustment> &adjustments() const { return m_adjustments; }
    bool masterFilterVisibilty() const { return m_masterOn; }
    void addFilter(int catalogueIndex);
    void removeFilter(int row);
    void resetFilter();
    void toggleFilterVisibility(int row, bool on);
    void toggleMasterFilterVisibility(bool on);
    // The row's slider moved from `before` to `value` and was released.
    void setFilterValue(int row, double before, double value, const QString &sliderIdentifier);
    // A typed percentage: the value without an undo step; the field's text.
    QString updateFilterViaInputField(int row, const QString &text);
    // Drag reorder: the entry at `dragRow` dropped above `targetRow`.
    void moveFilter(int dragRow, int targetRow);
    void applyFilters();

    // --- crop ---
    bool cropMode() const { return m_cropMode; }
    QRectF cropRect() const { return m_crop; }
    QRectF imageFrame() const { return m_frame; }
    int cropRatioMode() const { return m_ratioMode; }
    double cropScale() const { return m_cropScale; }
    // The preview's size in points: the image frame and crop follow it.
    void setViewBounds(const QSizeF &bounds);
    QSizeF viewBounds() const { return m_bounds; }
    void toggleCropMode();
    void setRatioMode(int mode, const QString &ratio = {});
    // A handle press, drags, and the release that records "Edit Crop Mask".
    void beginCropDrag();
    void dragCropHandle(CropHandle handle, const QPointF &pointer, const QPointF &pressOffset,
                        const QSizeF &handleSize);
    void endCropDrag();
    void setCropModeRect(const QRectF &rect);
    QRect cropFields() const;

    // --- state ---
    bool edited() const { return m_edited; }
    bool tooLarge() const { return m_estimate.tooLarge; }
    SizeEstimate estimate() const { return m_estimate; }
    bool working() const { return m_jobs > 0; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    bool multiRes() const { return m_multiRes; }
    void setMultiRes(bool on) { m_multiRes = on; }
    QUndoStack *mainUndoStack() { return &m_main; }
    QUndoStack *cropUndoStack() { return &m_cropStack; }
    QUndoStack *currentUndoStack() { return m_cropMode ? &m_cropStack : &m_main; }

    // --- saving ---
    // The save prompt before another image loads or the window closes.
    void checkForUnsavedChanges();
    void processSaveEditedImage();

Q_SIGNALS:
    void imageLoaded(bool ok);
    void fieldsChanged();
    void shownImageChanged();
    void estimateChanged();
    void qualityChanged();
    void adjustmentsChanged();
    void cropChanged();
    void cropModeChanged(bool on);
    void workingChanged(bool working);
    void rotationBusyChanged(bool busy);
    // A short status text ("Rotate 90°", "Crop Mode", "Image Saved").
    void statusMarker(const QString &text);
    // A save ended: the files written and handed over, or nothing (`ok` false).
    void saveFinished(bool ok, const QStringList &written);

private:
    friend class EditorCommand;
    enum class RenderKind
    {
        Resize,
        Quality,
        Adjustments,
        Crop,
    };
    // The working image, owned by the worker: only jobs on the one worker
    // thread read or replace it, in the order they were posted.
    struct WorkerState
    {
        QImage working;
    };
    EditorRenderParams renderParams(bool forSave) const;
    void startRender(RenderKind kind);
    void processRotate(bool clockwise);
    void processFlip(bool horizontally);
    void setAdjustments(const QList<ImageAdjustment> &list);
    void setCropAndFrame(const QRectF &crop, const QRectF &frame);
    void pushStep(const QString &text, std::function<void()> redo, std::function<void()> undo);
    void post(std::function<void(WorkerState &)> job);
    void jobStarted();
    void jobFinished();
    void setEstimate(qint64 bytes);
    void setFields(int width, int height);
    QRectF frameFor(const QSize &size) const;
    QString destinationFolderForEmbedding();
    void writeSavedImages(const QStringList &targets, const QList<QByteArray> &bytes, bool existing);

    Host m_host;
    std::shared_ptr<WorkerState> m_state;
    QThreadPool m_pool;
    QString m_source;
    QSize m_workingSize;
    QImage m_working, m_shown;
    QByteArray m_lastBytes;
    QString m_widthText = QStringLiteral("0"), m_heightText = QStringLiteral("0");
    double m_storedWidth = 0, m_storedHeight = 0;
    double m_quality = 0.7;
    double m_scale = 1.0;
    double m_cropScale = 1.0;
    bool m_edited = false;
    bool m_resizeBusy = false;
    int m_rotations = 0;
    int m_jobs = 0;
    SizeEstimate m_estimate = imageSizeEstimate(0);
    QList<ImageAdjustment> m_adjustments;
    bool m_masterOn = true;
    bool m_cropMode = false;
    QRectF m_crop, m_frame;
    QRectF m_dragStart, m_dragStartFrame;
    int m_ratioMode = 0;
    QSizeF m_bounds = QSizeF(600, 450);
    QUndoStack m_main, m_cropStack;
    QString m_fileName;
    bool m_multiRes = false;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
};

} // namespace zunds
