#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace zunds {

class Preferences;

// The maker's help and tutorial sites the documentation and tutorials windows
// show. Every address is a setting, so tests and offline machines can point
// them elsewhere.

// The documentation home: `userDocsURL`, else "docs/" on the help site
// (`helpSiteBaseURL`, default https://zunds.app/).
QUrl userDocsHomeURL(const Preferences &prefs);
// The tutorials ("Academy") home: `academySiteURL`, default https://academy.zunds.app.
QUrl academyHomeURL(const Preferences &prefs);
// The hosts that play lesson videos: `academyVideoHosts` (a list, or one text
// with commas), default the video service's player and main hosts.
QStringList academyVideoHosts(const Preferences &prefs);
// The site's search page for `text`: the site address, "/?s=" and the text,
// percent-encoded so it cannot add further parameters.
QUrl academySearchURL(const QUrl &site, const QString &text);

// Whether the tutorials window may go to `url`: web addresses only, on
// exactly the tutorials site's host or one of the video hosts.
bool academyNavigationAllowed(const QUrl &url, const QString &siteHost, const QStringList &videoHosts);
// Whether a help window may load or hand `url` to the browser: an http or
// https address with a host. Everything else (file:, javascript:, data:, the
// program's own scheme...) is refused.
bool isOpenableWebLink(const QUrl &url);

// Scripts the help windows run in their pages.
// Hides the help site's own header inside the documentation window.
QString userDocsHideHeaderScript();
// Tells the tutorials site it is shown inside the program.
QString academyInAppModeScript();
// Pauses a playing lesson video when the tutorials window closes.
QString academyPauseVideoScript();

// The About window's credits: the program and the free software it is built on.
QString aboutCreditsHtml();
// The About window's links (website, release notes, support), on the help site.
QUrl helpSiteURL(const Preferences &prefs, const QString &path);

// Raised by the export road when an export starts; the working sheet plays the
// completion sound once when its bar is full, and lowers it.
void setExportCompletionSoundPending(bool pending);
bool exportCompletionSoundPending();
// Lowers the flag; whether it was raised.
bool takeExportCompletionSoundPending();

} // namespace zunds
