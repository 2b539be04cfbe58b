#pragma once

#include "assets/editor/cropgeometry.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace zunds {

class ImageEditorModel;

// The image editor's preview: the last render scaled into the view, or in
// crop mode the whole working image with a dimmed surround, a dashed outline
// and nine handles to move the crop or drag its edges and corners.
class imageEditorCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit imageEditorCanvas(ImageEditorModel &model, QWidget *parent = nullptr);

    // The handle under a point of the widget (y down), or -1.
    int handleAt(const QPoint &position) const;
    // A handle's frame in widget coordinates (y down).
    QRectF handleFrame(CropHandle handle) const;
    // A widget point in the model's coordinates (y up), and back.
    QPointF toModel(const QPointF &widgetPoint) const;
    QRectF toWidget(const QRectF &modelRect) const;

    // The status marker: a short text over the preview; `autoHide` fades it
    // after 0.7 s (a second text meanwhile only changes its words).
    void showEditMarkerTemp(const QString &text);
    void showEditMarker(const QString &text, const QPointF &at);
    void hideEditDisplayMarker();
    QLabel *marker() const { return m_marker; }
    bool darkInterface = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateCursor(const QPoint &position);

    ImageEditorModel &m_model;
    QPixmap m_cropPixmap; // the working image at the frame's size
    qint64 m_cropPixmapKey = 0;
    int m_dragHandle = -1;
    QPointF m_pressOffset;
    QTimer m_ants;
    int m_antsPhase = 0;
    QLabel *m_marker = nullptr;
    QTimer m_markerTimer;
    bool m_markerBusy = false;
};

} // namespace zunds
