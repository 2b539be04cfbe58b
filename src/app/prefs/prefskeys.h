#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

class Preferences;

// The keys and tables of the preferences window that need no widgets.

// The thirteen on/off preferences, each stored as a number 0 or 1.
QStringList prefsSwitchKeys();

// The one-time hint keys of the in-app notifications, in order.
QStringList notificationHintKeys();
// Stores "0" under every hint key and forgets every dismissed in-app
// notice, so each hint and notice shows again.
void resetNotificationHints(Preferences &prefs);

// Window height for a preferences tab (0 General … 6 Backup); 500 otherwise.
int prefsWindowHeightForTab(int tab);

// The integer a number field stores: 0 for text that is not a number.
qlonglong prefsFieldInteger(const QString &text);
// The largest image size stored: values below 1 become 1500.
qlonglong prefsImageSizeValue(const QString &text);

struct PrefsChoice
{
    QString title;
    QString value; // identifier, language code or tag as text
};
// Backup intervals, tagged by their number of minutes.
QList<PrefsChoice> backupIntervalChoices();
// Interface languages and their codes.
QList<PrefsChoice> interfaceLanguageChoices();
// Window dimming levels, tagged 0 to 3.
QList<PrefsChoice> windowDimmingChoices();

} // namespace zunds
