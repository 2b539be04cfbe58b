/*
 * Reads a drag's data into plain facts for the canvas, and starts the drag that carries an element
 * to another project. The two functions meet in one data format: the start writes the project
 * identifier as UTF-8, and the reader decodes and trims it.
 */
#include "canvas/clipboard/ui/webelementdrag.h"

#include "canvas/clipboard/objectclipboard.h"

#include <QCursor>
#include <QDrag>
#include <QLoggingCategory>
#include <QPixmap>
#include <QWidget>

namespace zunds {

Q_LOGGING_CATEGORY(lcWebElementDrag, "zunds.canvas.drag")

CanvasDragFacts canvasDragFactsFrom(const QMimeData *data, bool fromInsideProgram)
{
    CanvasDragFacts facts;
    facts.fromInsideProgram = fromInsideProgram;
    // Without data only the inside flag is set.
    if (!data)
        return facts;
    if (data->hasUrls())
        facts.urls = data->urls();
    facts.itemCount = int(facts.urls.size());
    if (data->hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data->colorData());
        if (colour.isValid())
            facts.colours << colour;
    }
    if (data->hasFormat(kWebElementDragType)) {
        facts.hasWebElement = true;
        facts.webElementSourceID = QString::fromUtf8(data->data(kWebElementDragType)).trimmed();
    }
    // A file drag can carry its addresses as text too, so text is read only when there are no
    // addresses.
    if (facts.urls.isEmpty() && data->hasText())
        facts.text = data->text();
    return facts;
}

void beginWebElementDrag(QWidget *source, const QString &projectID)
{
    if (!source || projectID.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(kWebElementDragType, projectID.toUtf8());
    auto *drag = new QDrag(source);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    // A single transparent pixel keeps a drag picture from showing.
    QPixmap empty(1, 1);
    empty.fill(Qt::transparent);
    drag->setPixmap(empty);
    qCInfo(lcWebElementDrag) << "Element drag started from" << qUtf8Printable(projectID);
    const Qt::DropAction done = drag->exec(Qt::CopyAction, Qt::CopyAction);
    qCInfo(lcWebElementDrag) << "Element drag from" << qUtf8Printable(projectID)
                             << (done == Qt::IgnoreAction ? "ended without a drop" : "dropped");
}

} // namespace zunds
