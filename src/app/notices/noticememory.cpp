/*
 * Stores each dismissal as one entry under a shared group, keyed by notice id. Reads and writes
 * check the id first, so keyFor only gets ids without a slash.
 */
#include "app/notices/noticememory.h"

#include "platform/preferences.h"

#include <QRegularExpression>

namespace zunds {

namespace {
QString keyFor(const QString &id)
{
    return QLatin1String(kDismissedNoticesGroup) + QLatin1Char('/') + id;
}
} // namespace

bool isValidNoticeId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$"));
    return form.match(id).hasMatch();
}

bool noticeDismissed(const Preferences &prefs, const QString &id)
{
    return isValidNoticeId(id) && prefs.boolValue(keyFor(id));
}

bool setNoticeDismissed(Preferences &prefs, const QString &id, bool dismissed)
{
    if (!isValidNoticeId(id))
        return false;
    // A forgotten dismissal leaves no entry at all, rather than a stored false value.
    if (dismissed)
        prefs.setText(keyFor(id), QStringLiteral("1"));
    else
        prefs.remove(keyFor(id));
    return true;
}

void resetDismissedNotices(Preferences &prefs)
{
    prefs.remove(QLatin1String(kDismissedNoticesGroup));
}

} // namespace zunds
