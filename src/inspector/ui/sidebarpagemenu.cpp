/*
 * Rebuilds the pop-up in place, carrying its selected index across the refill.
 */
#include "inspector/ui/sidebarpagemenu.h"

#include "inspector/sidebarhelpers.h"

#include <QComboBox>

namespace zunds {

void populatePageMenu(QComboBox *popup, bool keep, int pageIDRole)
{
    if (!popup)
        return;
    const QSignalBlocker blocker(popup);
    const int previous = popup->currentIndex();
    popup->clear();
    for (const PageMenuItem &page : sidebarPageMenuItems()) {
        popup->addItem(page.title);
        popup->setItemData(popup->count() - 1, page.pageID, pageIDRole);
    }
    // Adding to an empty combo box selects its first item, so -1 is set explicitly to leave
    // nothing chosen.
    popup->setCurrentIndex(keep ? keptPageMenuIndex(previous, popup->count()) : -1);
}

} // namespace zunds
