/*
 * Reads the current frame of each visible, non-empty QQuickWidget below an area and paints the
 * frames onto one pixmap filled with the area's background. If there is no such widget, or a frame
 * comes back null, the whole area goes through QWidget::grab instead.
 */
#include "platform/ui/webviewgrab.h"

#include <QPainter>
#include <QQuickWidget>
#include <QWidget>

namespace zunds {

QPixmap grabWebViewArea(QWidget *area)
{
    if (!area)
        return {};
    // A web view paints through a scene widget of its own.
    QList<QQuickWidget *> scenes;
    for (QQuickWidget *scene : area->findChildren<QQuickWidget *>())
        if (scene->isVisible() && !scene->size().isEmpty())
            scenes << scene;
    if (scenes.isEmpty())
        return area->grab();
    QList<QImage> frames;
    for (QQuickWidget *scene : std::as_const(scenes)) {
        frames << scene->grabFramebuffer();
        if (frames.last().isNull())
            return area->grab();
    }
    // The pixmap is sized in device pixels but painted in logical ones: at ratio 2 an 800x600 area
    // gets 1600x1200 pixels, and the mapTo positions need no scaling.
    const qreal ratio = area->devicePixelRatioF();
    QPixmap picture(area->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(area->palette().color(area->backgroundRole()));
    QPainter painter(&picture);
    for (qsizetype i = 0; i < scenes.size(); ++i)
        painter.drawImage(QRect(scenes.at(i)->mapTo(area, QPoint(0, 0)), scenes.at(i)->size()), frames.at(i));
    return picture;
}

} // namespace zunds
