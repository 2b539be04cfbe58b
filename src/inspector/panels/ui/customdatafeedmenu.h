#pragma once

#include "inspector/panels/textdatafeed.h"

#include <QStringList>

class QComboBox;

namespace zunds {

// The custom-field items of a data pop-up (tag kCustomDataFeedTag in
// Qt::UserRole + 1, the group name in Qt::UserRole + 2): removes the old
// ones and appends a separator and one item per title of the project's
// WordPress custom fields and customizer items. A project without any
// keeps no such items.
void refreshWPCustomDataMenu(QComboBox *box, CustomFieldGroup group, const QStringList &customFields,
                             const QStringList &customizer);
// Whether the item at `index` is one of those custom-field items.
bool isCustomDataFeedItem(const QComboBox *box, int index);

} // namespace zunds
