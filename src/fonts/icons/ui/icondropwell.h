#pragma once

#include <QString>

class QLabel;
class QMimeData;
class QWidget;

namespace zunds::icons {

// The red notice shown over an icon picture while a dragged file is no SVG
// file; hidden until a drag shows it.
QLabel *makeDropWarning(QWidget *well);

// A drag entering an icon picture: true when one of its file URLs is named
// ".svg" (in any case). Every other file before that one shows the warning.
bool svgFileEntering(const QMimeData *data, QLabel *warning);

// A drop on an icon picture: the path, links resolved, of the first file that
// resolves to an ".svg" file; empty when there is none.
QString droppedSvgFile(const QMimeData *data);

} // namespace zunds::icons
