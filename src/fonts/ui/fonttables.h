#pragma once

#include <QString>

class QAbstractButton;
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

} // namespace zunds
