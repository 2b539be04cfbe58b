#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zunds {

// Text data feeds: an element that shows the site name, a page value or a
// WordPress value instead of typed text.

struct DataFeedItem
{
    int code;
    QString panelTitle; // "" when the data pop-up does not offer it
    QString menuTitle;  // the context menu's title
    QString key;        // what the canvas gets
    int group = 0;      // WordPress groups are separated in the menus
};
// Codes -1 to 25 in menu order.
const QList<DataFeedItem> &dataFeedItems();
// The key of a code; codes outside 1 to 25 give "site-name".
QString dataFeedKey(int code);

// The title the data pop-up shows for a stored code or custom-field token
// ("None" for nothing known). `customFields` and `customizer` are the
// project's WordPress records, each {"name"}.
QString dataFeedTitle(const QString &stored, const QVariantList &customFields, const QVariantList &customizer);

// A custom-field item of a data menu and the call it sends.
enum class CustomFieldGroup
{
    Text,
    Image,
    Container,
};
// The token of a custom-field item from its title (" : Custom Field" or
// " : Customizer") and its group.
QString customFieldToken(const QString &itemTitle, CustomFieldGroup group);
EditorCall customFieldCall(const QString &itemTitle, CustomFieldGroup group);
// The tag every custom-field item of a data menu carries.
constexpr int kCustomDataFeedTag = 99;
// The titles of a menu's custom-field items, in menu order: for text and
// image menus "name : Custom Field" per custom field, then "name :
// Customizer" per customizer item; the container menu lists the custom
// fields only.
QStringList customDataFeedTitles(CustomFieldGroup group, const QStringList &customFields,
                                 const QStringList &customizer);

// Binding the selected element to a code.
EditorCall textDataFeedCall(int code);
// The context menu's binding also clicks the element again.
EditorCall reselectCall();

// What the canvas asks for a bound element ("feedData"): the value of a key
// on the active page, with the fallbacks the user sees.
struct FeedPage
{
    QString name, title, description;
};
QString textDataFeedValue(const QString &key, const QString &siteName, const FeedPage &page);
EditorCall dataFeedContentCall(const QString &text);
// The three calls that fill every page binding of the active page.
QList<EditorCall> allTextDataFeedCalls(const FeedPage &page);

} // namespace zunds
