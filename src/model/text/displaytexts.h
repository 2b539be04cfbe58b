#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

namespace zunds {

// Texts shown to the user, and names and addresses completed from what the
// user typed.

// "1 Page", "0 Pages", "3 Pages".
QString getCountString(const QString &noun, qint64 count);
// "59s", "1m:00s", "25h:01m".
QString formatTimeFromSeconds(qint64 seconds);
// The sum of numbers (or texts holding numbers) as whole seconds, formatted.
QString getTotalSessionTime(const QVariantList &values);

// A menu title in two styles: the name keeps the menu's style, the rest (from
// detailStart to the end) is drawn grey in the small system font.
struct StyledMenuTitle
{
    QString text;
    qsizetype detailStart = 0;
};
StyledMenuTitle getRecentFileMenuItemTitle(const QString &name, const QString &detail);

// The text content of HTML; "" when there is none.
QString plainTextFromHTML(const QString &html);
// The display name of a device mock-up from its element type.
QString getDeviceName(const QString &type);
// An element kind name without product words ("Cms", "Html", ...).
QString shortenObjectName(const QString &name);

// Project and site names and addresses (window titles and deep links: model/supportfolders.h).
// `name` without ".zund"; `fallback` when `name` is empty.
QString checkProjectNameValue(const QString &fallback, const QString &name);
// The base address with a trailing "/"; a placeholder that asks for the base
// URL when it is empty.
QString checkBaseURL(const QString &baseURL);
// An address typed by the user, with "https://" when it has no scheme.
QString checkBrowserURL(const QString &address);

// Small lookups.
QString getTagName(int index);
QString getAssetType(const QString &fileName);
QString assetSmartSearchGroupCheck(const QString &group);
QString checkLinkTarget(const QString &target);
QString checkVideoSnippet(const QString &snippet);
QString preventAutoPlayInEmbeds(const QString &snippet);
// The video identifier of a YouTube or Vimeo address; none for other addresses.
std::optional<QString> videoIDFromURLString(const QString &address);
// The line separator of pasted text, escaped for a script literal.
QString getBulkImportSeperator(const QString &text);
// The row count stored under a user default, "3" when it is missing or empty.
QString checkAddBarHeight(const QString &defaultName);
// "backup-vault" in the folder of the backupVaultPath setting, or in the
// support folder while that setting is "default".
QString getBackupVaultPath();
// Without trailing spaces (U+0020 only).
QString trimTrailingSpaceFromString(const QString &text);

} // namespace zunds
