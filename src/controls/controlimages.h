#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace zunds {

// The program's named interface images (segment icons, close buttons, slider
// dots): "<resources>/images/<name>.png" (or .svg). A null image when there
// is none; names the program draws from its icon font (appicons.h) come
// from there. Tests may install their own provider.
QImage controlImage(const QString &name);
void setControlImageProvider(std::function<QImage(const QString &name)> provider);

} // namespace zunds
