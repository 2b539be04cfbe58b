#pragma once

#include <QString>

namespace zunds {

class Preferences;

// Which in-app notice types the user has dismissed. Kept in one settings
// group of their own, keyed by notice ids of a restricted form, so a type
// named by a web page can never reach any other setting.
inline constexpr char kDismissedNoticesGroup[] = "dismissedInAppNotifications";

// Letters, digits, '_', '-' and '.', starting with a letter or digit, at
// most 64 characters.
bool isValidNoticeId(const QString &id);

bool noticeDismissed(const Preferences &prefs, const QString &id);
// Records or forgets a dismissal; false (nothing written) for an invalid id.
bool setNoticeDismissed(Preferences &prefs, const QString &id, bool dismissed);
// Forgets every dismissal, so every hint can show again.
void resetDismissedNotices(Preferences &prefs);

} // namespace zunds
