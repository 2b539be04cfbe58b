/*
 * Keeps a table of open, close and visibility hooks by window id, through which tool windows are
 * opened, toggled and closed without knowing their classes. Registering and unregistering change
 * the table and then signal, so listeners that ask about availability get the new state. Two fixed
 * lists drive the bulk work: one gives the closing order, the other pairs windows with the
 * preference keys used to store and restore their visibility.
 */
#include "app/shell/toolwindowopeners.h"

#include "platform/preferences.h"

namespace zunds {

ToolWindowOpeners &ToolWindowOpeners::instance()
{
    static ToolWindowOpeners openers;
    return openers;
}

const QStringList &ToolWindowOpeners::closingOrder()
{
    static const QStringList order = {
        toolwindow::assetManager,
        toolwindow::colorManager,
        toolwindow::menuManager,
        toolwindow::classManager,
        QStringLiteral("iconFontManager"),
        QStringLiteral("iconManager"),
        QStringLiteral("classEditor"),
        toolwindow::notes,
        QStringLiteral("optionSelectEditor"),
        QStringLiteral("missingAssets"),
        QStringLiteral("missingComponents"),
        QStringLiteral("codeEditor"),
        QStringLiteral("imageEditor"),
        QStringLiteral("seoHelper"),
        toolwindow::wpCustomDataManager,
        QStringLiteral("componentUpdate"),
        QStringLiteral("unusedClasses"),
        QStringLiteral("unusedAssets"),
        QStringLiteral("removePageBulk"),
        QStringLiteral("newDocumentStart"),
        QStringLiteral("quickStart"),
        toolwindow::extractor,
        QStringLiteral("interactionBuilder"),
        QStringLiteral("missingFonts"),
        toolwindow::findAndReplace,
        QStringLiteral("projectOverview"),
        QStringLiteral("developerSandbox"),
        toolwindow::aiAssistant,
    };
    return order;
}

const QList<std::pair<QString, QString>> &ToolWindowOpeners::rememberedWindows()
{
    static const QList<std::pair<QString, QString>> windows = {
        {toolwindow::classManager, QStringLiteral("classManagerWindowState")},
        {toolwindow::colorManager, QStringLiteral("swatchManagerWindowState")},
        {toolwindow::assetManager, QStringLiteral("assetManagerWindowState")},
        {toolwindow::menuManager, QStringLiteral("menuManagerWindowState")},
        {toolwindow::notes, QStringLiteral("notesWindowState")},
    };
    return windows;
}

// An empty id or a missing open hook is ignored without a signal, so each entry in the table can
// be opened; close and isVisible may be null. Replacing an entry signals again.
void ToolWindowOpeners::registerOpener(const QString &id, Hooks hooks)
{
    if (id.isEmpty() || !hooks.open)
        return;
    m_hooks.insert(id, std::move(hooks));
    Q_EMIT availabilityChanged(id);
}

void ToolWindowOpeners::unregisterOpener(const QString &id)
{
    if (m_hooks.remove(id))
        Q_EMIT availabilityChanged(id);
}

void ToolWindowOpeners::clear()
{
    // The ids are copied and the table emptied before the first signal, so a listener finds all
    // the windows unavailable, not just the one named.
    const QStringList ids = m_hooks.keys();
    m_hooks.clear();
    for (const QString &id : ids)
        Q_EMIT availabilityChanged(id);
}

bool ToolWindowOpeners::toolWindowAvailable(const QString &id) const
{
    return m_hooks.contains(id);
}

bool ToolWindowOpeners::openToolWindow(const QString &id)
{
    const auto it = m_hooks.constFind(id);
    if (it == m_hooks.constEnd())
        return false;
    // Calling through a copy keeps the function alive if the table changes and `it` no longer
    // points to a valid entry.
    const auto open = it->open; // the opener may register other windows
    open();
    return true;
}

bool ToolWindowOpeners::isToolWindowVisible(const QString &id) const
{
    const auto it = m_hooks.constFind(id);
    return it != m_hooks.constEnd() && it->isVisible && it->isVisible();
}

// A visible window without a close hook stays open, yet the answer is still true: it tells that
// the window is available, not that anything changed.
bool ToolWindowOpeners::toggleToolWindow(const QString &id)
{
    if (!toolWindowAvailable(id))
        return false;
    if (isToolWindowVisible(id)) {
        if (const auto close = m_hooks.value(id).close)
            close();
        return true;
    }
    return openToolWindow(id);
}

void ToolWindowOpeners::closeAllWindows(bool keepAssistant)
{
    for (const QString &id : closingOrder()) {
        if (keepAssistant && id == toolwindow::aiAssistant)
            continue;
        // An unregistered id yields default hooks with a null close, so it is skipped. The copy
        // also lets a close hook change the table.
        const auto close = m_hooks.value(id).close;
        if (close)
            close();
    }
}

// Call this before closeAllWindows, since windows already hidden would be stored as closed. An
// unavailable window is skipped, so its stored value from an earlier run survives.
void ToolWindowOpeners::storeCurrentWindowStates(Preferences &prefs) const
{
    for (const auto &[id, key] : rememberedWindows())
        if (toolWindowAvailable(id))
            prefs.setBool(key, isToolWindowVisible(id));
}

// Windows must be registered first: one whose key is on but which has no opener is passed over and
// left out of the answer.
QStringList ToolWindowOpeners::restoreAdditionalWindowState(Preferences &prefs)
{
    QStringList opened;
    for (const auto &[id, key] : rememberedWindows())
        if (prefs.boolValue(key) && openToolWindow(id))
            opened << id;
    if (prefs.boolValue(QStringLiteral("autoLaunchAssistant")) && openToolWindow(toolwindow::aiAssistant))
        opened << toolwindow::aiAssistant;
    return opened;
}

} // namespace zunds
