#pragma once

#include "classes/ui/csspropertyitems.h"

namespace zunds {

// The edge (margin, padding, inset, border-width, outline-width) and corner
// (border-radius) items.
CSSPropertyItem *makeEdgeItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent);
// The list items: shadows, filters, transforms, transitions.
CSSPropertyItem *makeListItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent);

} // namespace zunds
