#pragma once

#include <Qt>

class QComboBox;

namespace zunds {

// The sidebar's page-menu filler, shared by the interaction, form, component
// and code-page link panels: the active project's pages sorted by name
// (ignoring case, as the user's locale compares), titled with the name and
// carrying the page id under `pageIDRole`. With `keep`, the item at the
// index that was selected is selected again while the new list still has it
// (the index stays, not the page). Fills without emitting the pop-up's signals.
void populatePageMenu(QComboBox *popup, bool keep, int pageIDRole = Qt::UserRole);

} // namespace zunds
