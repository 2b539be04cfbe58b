#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace zunds {

// The program's interface icons, drawn from the shipped icon font (Fork
// Awesome, laid out under icons/fork-awesome/ of the resources) by its glyph
// names ("lock", "info-circle", "book"...). An icon is drawn at the size it
// is asked for, in the theme's label colour (dimmed when disabled, white when
// selected) unless a tint is given.

// True when the font is there and has a glyph of that name.
bool hasAppIcon(const QString &name);
// A null icon when there is no such glyph.
QIcon appIcon(const QString &name, const QColor &tint = QColor());
// The same icon struck through from its lower left to its upper right, for
// a control whose mode is on and that turns it off ("exit" images).
QIcon appIconSlashed(const QString &name, const QColor &tint = QColor());
// The glyph filling a square image of `size` device pixels.
QImage appIconImage(const QString &name, int size, const QColor &colour);
// The glyph as one character of the icon font (for painting it yourself),
// or an empty text.
QString appIconGlyph(const QString &name);
// The family of the icon font, empty when it could not be loaded.
QString appIconFontFamily();

// The named interface images the controls ask for ("panel-close-x",
// "slider-dots"...) that the program draws from the icon font: the glyph
// name, or an empty text when the name is not one of them.
QString iconGlyphForImageName(const QString &imageName);

} // namespace zunds
