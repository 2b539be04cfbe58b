/*
 * Supplies fixed tables and small conversions for the preferences: key names, choice lists, window
 * heights and the reading of number fields. The functions keep no state between calls, and
 * resetNotificationHints is the one that writes preferences. Keys and values are plain text that
 * has to match what is stored, so a changed spelling loses touch with values saved earlier.
 */
#include "app/prefs/prefskeys.h"

#include "app/notices/noticememory.h"
#include "platform/browsers.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace zunds {

// Spelling and case count: "AppNotifications" starts with a capital, unlike the other keys.
QStringList prefsSwitchKeys()
{
    return {QStringLiteral("AppNotifications"),        QStringLiteral("stylusControls"),
            QStringLiteral("playSoundEffects"),        QStringLiteral("enableHapticFeedback"),
            QStringLiteral("enableDevMode"),           QStringLiteral("embedAssetsByDefault"),
            QStringLiteral("autoCompressAssets"),      QStringLiteral("enableAutoBackups"),
            QStringLiteral("enableStoreSearch"),       QStringLiteral("subWindowsVisibleWhenZundsNotActive"),
            QStringLiteral("startCloseQuitApp"),       QStringLiteral("useMCPServer"),
            QStringLiteral("externalCodeEditAutoSave")};
}

// resetNotificationHints walks this list, so a hint key left out here keeps its value through a
// reset.
QStringList notificationHintKeys()
{
    return {QStringLiteral("addedNewAsset"),   QStringLiteral("customClassBreakpoint"),
            QStringLiteral("addGlobalZund"),   QStringLiteral("addFormFesk"),
            QStringLiteral("addPulseCMSFesk"), QStringLiteral("addOctoberCMSFesk"),
            QStringLiteral("selectTextFesk"),  QStringLiteral("selectButtonFesk"),
            QStringLiteral("selectImageFesk"), QStringLiteral("resizeImageFesk"),
            QStringLiteral("addDisqusFesk"),   QStringLiteral("addFesksToEmptyDoc"),
            QStringLiteral("preventDrop"),     QStringLiteral("exportPublishingGuide")};
}

// Resets two separate memories: the hint keys, which are set to the text "0" and not removed, and
// the dismissed in-app notices. The sync comes last so that it covers both.
void resetNotificationHints(Preferences &prefs)
{
    for (const QString &key : notificationHintKeys())
        prefs.setText(key, QStringLiteral("0"));
    // The in-app notices the user dismissed come back too.
    resetDismissedNotices(prefs);
    prefs.sync();
}

// The tab number is the index into the table, so a new tab needs its height at the same position.
// Tab 0 gives 420 and tab 6 gives 410; -1 or 7 is outside the table and gives 500.
int prefsWindowHeightForTab(int tab)
{
    static constexpr int heights[] = {420, 400, 290, 305, 435, 328, 410};
    return tab >= 0 && tab < int(std::size(heights)) ? heights[tab] : 500;
}

// The whole text has to be a number once outer spaces are gone: " 42 " gives 42 and "-3" gives -3,
// but "12px", "1.5", an empty field or a number too large for the type gives 0. A caller cannot
// tell those from a typed 0.
qlonglong prefsFieldInteger(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Unreadable text arrives here as 0, so it takes the same path as a typed 0 or a negative number
// and becomes 1500. "1" and "800" are kept, and there is no upper limit.
qlonglong prefsImageSizeValue(const QString &text)
{
    const qlonglong value = prefsFieldInteger(text);
    return value < 1 ? 1500 : value;
}

// Each pair is a readable text and its value, in minutes, which is why "Hour" has 60.
QList<PrefsChoice> backupIntervalChoices()
{
    return {{QStringLiteral("3 Minutes"), QStringLiteral("3")},
            {QStringLiteral("5 Minutes"), QStringLiteral("5")},
            {QStringLiteral("10 Minutes"), QStringLiteral("10")},
            {QStringLiteral("15 Minutes"), QStringLiteral("15")},
            {QStringLiteral("20 Minutes"), QStringLiteral("20")},
            {QStringLiteral("30 Minutes"), QStringLiteral("30")},
            {QStringLiteral("Hour"), QStringLiteral("60")}};
}

// The values are two-letter language codes. English comes first, the others follow in the order of
// their English names.
QList<PrefsChoice> interfaceLanguageChoices()
{
    return {{QStringLiteral("English"), QStringLiteral("en")},
            {QStringLiteral("Dutch"), QStringLiteral("nl")},
            {QStringLiteral("French"), QStringLiteral("fr")},
            {QStringLiteral("German"), QStringLiteral("de")},
            {QStringLiteral("Italian"), QStringLiteral("it")},
            {QStringLiteral("Japanese"), QStringLiteral("ja")},
            {QStringLiteral("Portuguese"), QStringLiteral("pt")},
            {QStringLiteral("Spanish"), QStringLiteral("es")}};
}

// The values rise with the strength, from "0" for no dimming to "3", and are text like those of
// the other lists.
QList<PrefsChoice> windowDimmingChoices()
{
    return {{QStringLiteral("None"), QStringLiteral("0")},
            {QStringLiteral("Light"), QStringLiteral("1")},
            {QStringLiteral("Medium"), QStringLiteral("2")},
            {QStringLiteral("Strong"), QStringLiteral("3")}};
}

} // namespace zunds
