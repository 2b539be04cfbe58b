/*
 * Builds two fixed menu lists, one of text choices and one of image choices, by numbering a plain
 * list of titles; each list is made on its first request and every later caller gets a reference
 * to that same list.
 */
#include "cms/wordpressdatafeed.h"

namespace zunds {

namespace {

QList<WordpressDataFeedEntry> numbered(int firstTag, const QList<const char *> &titles)
{
    // A null title becomes a divider with tag 0 and uses up no number, so tags run on across
    // groups: "Excerpt - Post | Page" gets 8, the divider after it 0, and "Author - Post | Page"
    // 9. Inserting or reordering a title therefore shifts the tag of each title after it.
    QList<WordpressDataFeedEntry> entries;
    int tag = firstTag;
    for (const char *title : titles) {
        if (!title)
            entries.append({QString(), 0, true});
        else
            entries.append({QString::fromUtf8(title), tag++, false});
    }
    return entries;
}

} // namespace

const QList<WordpressDataFeedEntry> &wordpressDataFeedTextEntries()
{
    static const QList<WordpressDataFeedEntry> entries = numbered(
        4, {"Title - Post | Page", "Content - Post | Page", "Publish Date - Post | Page", "Edit Date - Post | Page",
            "Excerpt - Post | Page", nullptr, "Author - Post | Page", "Author First Name - Post | Page",
            "Author Last Name - Post | Page", "Author Username - Post | Page", "Author Email - Post | Page",
            "Author Bio - Post | Page", "Author Website - Post | Page", nullptr, "Username - Logged in",
            "User First Name - Logged in", "User Last Name - Logged in", "User Email - Logged in",
            "User Bio - Logged in", "User Website - Logged in", nullptr, "Site Title", "Site Tagline", nullptr,
            "Archive Title", "Archive Description"});
    return entries;
}

const QList<WordpressDataFeedEntry> &wordpressDataFeedImageEntries()
{
    static const QList<WordpressDataFeedEntry> entries =
        numbered(3, {"Featured Image", "Featured Image (SM)", "Featured Image (MD)", "Featured Image (LG)",
                     "Featured Image (Full)", "Author Avatar", "Author Avatar (MD)", "Author Avatar (LG)"});
    return entries;
}

} // namespace zunds
