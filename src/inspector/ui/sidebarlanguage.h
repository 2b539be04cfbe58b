#pragma once

#include <QString>

class QWidget;

namespace zunds {

// Applies one language's label changes to a built sidebar: the texts that
// language words shorter and the smaller fonts, on the panels' labels (found
// by their text) and on controls by name. A label or control the sidebar
// lacks is skipped.
void applyLanguageAdjustments(QWidget &sidebarRoot, const QString &language);

} // namespace zunds
