#pragma once

#include "canvas/clipboard/canvasdrop.h"

#include <QMimeData>
#include <QString>

class QWidget;

namespace zunds {

// The facts of a drag read from its data: files, colours (application/x-color),
// an element from another canvas, plain text.
CanvasDragFacts canvasDragFactsFrom(const QMimeData *data, bool fromInsideProgram);

// Starts the system drag that carries an element from `source`'s canvas to
// another project's canvas: one item of the element-drag type holding the
// project identifier. Returns when the drag is over.
void beginWebElementDrag(QWidget *source, const QString &projectID);

} // namespace zunds
