/*
 * Keeps the custom-field items at the end of a data pop-up in step with the project's titles. Each
 * item it adds, the separator included, carries a tag, and later refreshes find and remove their
 * own items by that tag alone.
 */
#include "inspector/panels/ui/customdatafeedmenu.h"

#include "inspector/panels/ui/elementspanel.h"

#include <QComboBox>

namespace zunds {

namespace {

// Qt::UserRole itself is left free, as it is where QComboBox keeps an item's ordinary data.
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2;

QString groupName(CustomFieldGroup group)
{
    switch (group) {
    case CustomFieldGroup::Image:
        return QStringLiteral("img");
    case CustomFieldGroup::Container:
        return QStringLiteral("container");
    case CustomFieldGroup::Text:
        break;
    }
    return QStringLiteral("text");
}

} // namespace

void refreshWPCustomDataMenu(QComboBox *box, CustomFieldGroup group, const QStringList &customFields,
                             const QStringList &customizer)
{
    const QStringList titles = customDataFeedTitles(group, customFields, customizer);
    QStringList shown;
    // The separator is tagged too but has no text, so it is skipped to make the list comparable
    // with the titles. An unchanged list returns early and leaves the box and its current choice
    // alone.
    for (int i = 0; i < box->count(); ++i)
        if (isCustomDataFeedItem(box, i) && !box->itemText(i).isEmpty())
            shown << box->itemText(i);
    if (shown == titles)
        return;
    // Runs backwards because removing an item shifts those after it: taking out 5, then 4, leaves
    // index 3 valid.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kTagRole).toInt() == kCustomDataFeedTag)
            box->removeItem(i);
    if (titles.isEmpty())
        return;
    box->insertSeparator(box->count());
    box->setItemData(box->count() - 1, kCustomDataFeedTag, kTagRole);
    for (const QString &title : titles) {
        box->addItem(title);
        box->setItemData(box->count() - 1, kCustomDataFeedTag, kTagRole);
        box->setItemData(box->count() - 1, groupName(group), kGroupRole);
        box->setItemData(box->count() - 1, QStringLiteral("wp-menu-item-special"), kMenuPictureRole);
    }
    showPresetPictures(box);
}

bool isCustomDataFeedItem(const QComboBox *box, int index)
{
    // An untagged item yields an invalid variant that reads as 0, so the tag must not be 0. The
    // range test covers -1, the index of a box with no choice.
    return index >= 0 && box->itemData(index, kTagRole).toInt() == kCustomDataFeedTag;
}

} // namespace zunds
