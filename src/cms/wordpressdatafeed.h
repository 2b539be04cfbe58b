#pragma once

#include <QList>
#include <QString>

namespace zunds {

// One entry of the WordPress data-feed choices: a title with the tag the
// canvas receives, or a divider between groups.
struct WordpressDataFeedEntry
{
    QString title; // the English title (a localisation key)
    int tag = 0;
    bool divider = false;
};

// The text entries (tags 4 to 25) and the image entries (tags 3 to 10), in
// menu order. Menus put a separator before them.
const QList<WordpressDataFeedEntry> &wordpressDataFeedTextEntries();
const QList<WordpressDataFeedEntry> &wordpressDataFeedImageEntries();

} // namespace zunds
