#pragma once

#include <QString>

namespace zunds {

// The pieces of script the site script's template takes, and the scripts a
// page gets at its end. Each is plain text for the exported site.

// Dropdowns inside dropdowns: Bootstrap 5 (`addDropdownEvent` on every
// `.dropdown`) or jQuery with Bootstrap 4.
QString multiLevelDropdownScript(bool bootstrap5);
// The dismiss button of the forms' message box, in the framework's markup.
QString formMessageCloseButton(bool bootstrap5);
// The arrows of horizontal scroll rows, the step correction after a manual
// scroll and the arrows' hide classes.
QString horizontalScrollScript();

// Whether a page's markup (and its global areas) needs these.
bool pageHasTweetButton(const QString &html);
// Two `<audio ` or `<video ` elements or more in the text.
bool pageHasMultipleMediaPlayers(const QString &html);

// The Twitter widgets loader, between its comments.
QString twitterWidgetsScript();
// Pauses the other players when one starts, between its comments.
QString mediaAutoPauseScript();
// The "Made in Zunds" badge a page shows at its foot, between its comments.
QString creditBadgeMarkup();
// The comment an unminified page with the badge starts its body with.
QString creditBadgeComment();

} // namespace zunds
