// The delegate's small shared services: theme, browser list, sounds,
// notifications, alerts and the waiting-file list.
#include "app/delegate/appdelegate.h"

#include "app/delegate/delegatewindows.h"
#include "app/delegate/fixedlists.h"
#include "platform/appearance.h"
#include "platform/pasteboard.h"
#include "platform/prompter.h"
#include "platform/soundplayer.h"
#include "platform/systemnotifier.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace zunds {

// Offers theme, browser, sound, alert and waiting-file services on top of platform objects that
// may be unset; each method then falls back to a log line, a negative answer or doing nothing.
// Theme changes run through resolveStyle(), which turns the stored choice into the style that is
// announced, with m_darkInterface updated before the signal. Files handed over are queued first
// and only then is the program brought forward.
Q_LOGGING_CATEGORY(lcServices, "zunds.delegate")

namespace {
const QString kSystemBrowser = QStringLiteral("com.apple.Safari");
} // namespace

// An empty choice counts as "matchOS". Without a SystemAppearance the system is taken as light, so
// "matchOS" then gives "Light". Other values pass through unchanged.
QString AppDelegate::resolveStyle(const QString &style) const
{
    if (style.isEmpty() || style == QLatin1String("matchOS")) {
        const bool systemDark = m_appearance && m_appearance->interfaceStyle() == QLatin1String("Dark");
        return systemDark ? QStringLiteral("Dark") : QStringLiteral("Light");
    }
    return style;
}

void AppDelegate::getAppTheme()
{
    const QString resolved = resolveStyle(m_prefs.stringValue(QStringLiteral("AppThemeStyle")));
    const bool dark = resolved == QLatin1String("Dark");
    // m_darkInterface starts as true, so a first call that resolves to "Light" emits the signal,
    // while one that resolves to "Dark" stays silent.
    const bool changed = dark != m_darkInterface;
    m_darkInterface = dark;
    // Whatever already follows the theme (the custom controls) learns the
    // resolved one, or it would keep drawing with the start value.
    if (changed)
        Q_EMIT changeAppColour(resolved);
}

void AppDelegate::setAppTheme(const QString &style)
{
    static const QStringList allowed = {QStringLiteral("matchOS"), QStringLiteral("Light"),
                                        QStringLiteral("Dark")};
    // Unknown styles and the style already stored are ignored. Past this point the signal is sent
    // even if the look stays the same, as when going from "Dark" to "matchOS" on a dark system.
    if (!allowed.contains(style) || style == m_prefs.stringValue(QStringLiteral("AppThemeStyle")))
        return;
    m_prefs.setText(QStringLiteral("AppThemeStyle"), style);
    const QString resolved = resolveStyle(style);
    m_darkInterface = resolved == QLatin1String("Dark");
    Q_EMIT changeAppColour(resolved);
}

void AppDelegate::osThemeChanged()
{
    // A fixed "Light" or "Dark" choice is not affected by the desktop's switch.
    if (m_prefs.stringValue(QStringLiteral("AppThemeStyle")) != QLatin1String("matchOS"))
        return;
    const QString resolved = resolveStyle(QStringLiteral("matchOS"));
    m_darkInterface = resolved == QLatin1String("Dark");
    Q_EMIT changeAppColour(resolved);
}

void AppDelegate::setUpBrowserMenu()
{
    const QString stored = m_prefs.stringValue(QStringLiteral("browserPreviewApp"));
    const QString preferred = stored.isEmpty() ? kSystemBrowser : stored;
    const QStringList dirs = m_applicationDirs.value_or(applicationDirectories());
    const QString defaultEntry = m_defaultBrowserEntry.value_or(defaultBrowserEntryId());
    m_installedBrowsers = findInstalledBrowsers(
        m_browserBundleIDs.isEmpty() ? fixedBrowserBundleIDs() : m_browserBundleIDs, dirs, defaultEntry);
    // Stays empty unless the preferred browser is among those found, so an empty
    // defaultPreviewBrowser() means the wanted one is not installed. The stored preference is left
    // as it is.
    m_defaultBrowser.clear();
    for (const InstalledBrowser &browser : m_installedBrowsers) {
        if (browser.id == preferred)
            m_defaultBrowser = preferred;
    }
    Q_EMIT browserMenuChanged();
}

// Stores the first browser found, in the order findInstalledBrowsers() returns them. If none is
// found, the preference keeps its value.
void AppDelegate::setNewInstallDefaultPreviewInBrowser()
{
    const QStringList dirs = m_applicationDirs.value_or(applicationDirectories());
    const QString defaultEntry = m_defaultBrowserEntry.value_or(defaultBrowserEntryId());
    const QList<InstalledBrowser> found = findInstalledBrowsers(fixedBrowserBundleIDs(), dirs, defaultEntry);
    if (!found.isEmpty())
        m_prefs.setText(QStringLiteral("browserPreviewApp"), found.constFirst().id);
}

void AppDelegate::playSoundFile(const QString &name, double volume)
{
    if (!m_sounds || !m_prefs.boolValue(QStringLiteral("playSoundEffects")))
        return;
    // Only the program's own sounds: a name is never a path.
    if (!programSoundNames().contains(name)) {
        qWarning().noquote() << "No such sound:" << name;
        return;
    }
    const QString path = m_resourceRoot + QStringLiteral("/sounds/") + name + QStringLiteral(".wav");
    // A missing file is passed over silently. The volume is clamped, so 1.5 plays at 1.0 and -0.2
    // at 0.0.
    if (QFileInfo::exists(path))
        m_sounds->play(path, qBound(0.0, volume, 1.0));
}

void AppDelegate::requestSystemNotification(const QString &messageKey)
{
    if (m_notifier)
        m_notifier->requestSystemNotification(messageKey);
}

void AppDelegate::basicAlert(const QString &title, const QString &message)
{
    if (m_prompter)
        m_prompter->basicAlert(title, message);
    else
        qCWarning(lcServices).noquote() << title << message;
}

// Takes the message before the title, the reverse of basicAlert(). Without a prompter the answer
// is false, which callers can't tell from a false given by the question itself.
bool AppDelegate::callBackAlert(const QString &message, const QString &title, const QString &first,
                                const QString &second)
{
    return m_prompter && m_prompter->question(message, title, first, second);
}

// Without a prompter the result is nullopt, which is distinct from an empty text.
std::optional<QString> AppDelegate::promptUserForStringAlert(const QVariantMap &config)
{
    return m_prompter ? m_prompter->promptForString(config) : std::nullopt;
}

bool AppDelegate::writeToPasteBoard(const QString &text)
{
    return m_pasteboard && m_pasteboard->writeToPasteBoard(text);
}

bool AppDelegate::showShareItemPopover(const QVariantList &items)
{
    Q_UNUSED(items);
    basicAlert(QStringLiteral("Zunds"), tr("Sharing is not available on this system."));
    return false;
}

// With no checker set, the program counts as offline.
bool AppDelegate::connectedToInternet()
{
    return m_internet && m_internet->connectedToInternet();
}

// Replaces the whole list; callers who want to keep waiting files must pass them in again. For
// example, a.txt, b.zund, c.zund becomes b.zund, c.zund, a.txt. Duplicates are kept, and the
// ending is compared with case.
void AppDelegate::prepareWaitingFileArray(const QStringList &paths)
{
    QStringList projects, others;
    for (const QString &path : paths)
        (path.endsWith(QLatin1String(".zund")) ? projects : others) << path;
    m_waitingFiles = projects + others;
    Q_EMIT waitingFilesChanged();
}

void AppDelegate::openFiles(const QStringList &paths)
{
    if (!paths.isEmpty()) {
        qCInfo(lcServices) << "Files handed over:" << paths.size();
        // The files already waiting go in front of the new ones, so within each group the earlier
        // arrivals stay first.
        prepareWaitingFileArray(m_waitingFiles + paths);
    }
    activate();
}

// bringToFront() is tried first, and its false answer is what leads on to the start window. During
// the terms step both flags are still false, so files passed by openFiles() just wait in the list.
void AppDelegate::activate()
{
    // With nothing of the program showing, the start window comes back (and
    // counts as open); otherwise what shows comes forward. Before start-up
    // has shown anything (the terms come first), nothing is opened here.
    if (m_windows && !m_windows->bringToFront() && (m_startWindowCreated || m_documentWindowLoaded))
        OASW();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    // Starting the program again while nothing of it is showing brings the
    // start window back; otherwise its windows come to the front.
    if (!hasVisibleWindows)
        OASW();
    else
        activate();
    return true;
}

} // namespace zunds
