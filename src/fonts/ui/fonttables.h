#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QFileDialog;
class QTableWidget;
class QWidget;

namespace zunds {

// The one-column lists of the font windows: no headers or grid, whole rows
// selected, nothing edited in place.
QTableWidget *makeFontListTable(QWidget *parent, bool multipleSelection);
// One row: an optional image before the text and an optional button after
// it (both given without a parent). The row's item carries the text too.
void setFontListRow(QTableWidget *table, int row, const QString &text, QWidget *leading = nullptr,
                    QAbstractButton *button = nullptr);

// The panel that picks folders of web-font files to import: several folders
// may be chosen together (Shift or Control). Made for `parent`, not shown.
QFileDialog *makeWebFontFolderPanel(QWidget *parent);
// Runs that panel; the chosen folders, none when cancelled.
QStringList chooseWebFontFolders(QWidget *parent);

} // namespace zunds
