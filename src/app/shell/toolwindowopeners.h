#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace zunds {

class Preferences;

// The document window's tool windows, by id. A subsystem registers the
// opener of its window once that window exists; until then the window is
// unavailable and menu items that open it are disabled rather than dead.
class ToolWindowOpeners : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> open;      // create on first use and show
        std::function<void()> close;     // hide (controllers are kept)
        std::function<bool()> isVisible; // null counts as hidden
    };

    // The hooks of a window controller held weakly (the openers outlive a
    // closed document window): `activate()` opens it, its `panel()` hides.
    template <class Window> static Hooks weakPanelHooks(QPointer<Window> weak)
    {
        Hooks hooks;
        hooks.open = [weak] {
            if (weak)
                weak->activate();
        };
        hooks.close = [weak] {
            if (weak && weak->panel())
                weak->panel()->hide();
        };
        hooks.isVisible = [weak] { return weak && weak->panel() && weak->panel()->isVisible(); };
        return hooks;
    }

    // The same for a holder that makes its window on first use: `open()`
    // shows it, its `panel` member hides. Minimised, the window counts as
    // hidden, so its menu item brings it back rather than closing it.
    template <class Holder> static Hooks heldPanelHooks(QPointer<Holder> keep)
    {
        Hooks hooks;
        hooks.open = [keep] {
            if (keep)
                keep->open();
        };
        hooks.close = [keep] {
            if (keep && keep->panel)
                keep->panel->hide();
        };
        hooks.isVisible = [keep] { return keep && keep->panel && keep->panel->isVisible() && !keep->panel->isMinimized(); };
        return hooks;
    }

    // The program's one set.
    static ToolWindowOpeners &instance();

    // Ids, in the order every tool window closes when the window closes;
    // the AI assistant comes last.
    static const QStringList &closingOrder();
    // The five main tool windows whose visibility is remembered, with their
    // user-default keys, in the order they are reopened.
    static const QList<std::pair<QString, QString>> &rememberedWindows();

    // Replaces an earlier registration of the id.
    void registerOpener(const QString &id, Hooks hooks);
    void unregisterOpener(const QString &id);
    void clear();

    bool toolWindowAvailable(const QString &id) const;
    // False (nothing happens) when the window is unavailable.
    bool openToolWindow(const QString &id);
    bool isToolWindowVisible(const QString &id) const;
    // Hides the window when visible, opens it otherwise; false when unavailable.
    bool toggleToolWindow(const QString &id);

    // Closes every available tool window in closing order; the AI assistant
    // stays open when keepAssistant is set.
    void closeAllWindows(bool keepAssistant);
    // Writes the visibility of the remembered windows that exist.
    void storeCurrentWindowStates(Preferences &prefs) const;
    // Reopens the remembered windows that were open, then the assistant when
    // `autoLaunchAssistant` is on. Answers the ids it opened.
    QStringList restoreAdditionalWindowState(Preferences &prefs);

Q_SIGNALS:
    // A window became available or unavailable (menus re-enable their items).
    void availabilityChanged(const QString &id);

private:
    QHash<QString, Hooks> m_hooks;
};

// Well-known ids.
namespace toolwindow {
inline const QString assetManager = QStringLiteral("assetManager");
inline const QString colorManager = QStringLiteral("colorManager");
inline const QString menuManager = QStringLiteral("menuManager");
inline const QString classManager = QStringLiteral("classManager");
inline const QString notes = QStringLiteral("notes");
inline const QString aiAssistant = QStringLiteral("aiAssistant");
inline const QString findAndReplace = QStringLiteral("findAndReplace");
inline const QString extractor = QStringLiteral("extractor");
inline const QString wpCustomDataManager = QStringLiteral("wpCustomDataManager");
inline const QString mailServerManager = QStringLiteral("mailServerManager");
inline const QString fontManager = QStringLiteral("fontManager");
inline const QString extensionManager = QStringLiteral("extensionManager");
inline const QString iconManager = QStringLiteral("iconManager");
inline const QString interactionBuilder = QStringLiteral("interactionBuilder");
inline const QString codeEditor = QStringLiteral("codeEditor");
inline const QString projectOverview = QStringLiteral("projectOverview");
inline const QString themeManager = QStringLiteral("themeManager");
} // namespace toolwindow

} // namespace zunds
