#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

// The environment a component's editing page gets when it has loaded in the
// API web view: nine page globals.
struct APIPrimingValues
{
    QString appVersion;
    int activeBreakpoint = 1;
    QString frameworkVersion;
    QString twitterUserName;
    QString facebookUserName;
    QString stripeUserID;
    QString paddleUserID;
    QString ecwidStoreID;
    bool inGlobalArea = false;
};

// "var zundsAppVersion = …;var activeBreakpoint = …;…;var inGlobalArea = …;"
// with every text as a script literal (settings are the user's own text).
QString apiGlobalsScript(const APIPrimingValues &values);

// Priming of the hidden API web view: a component selected on the canvas
// has its editing page loaded there (by the component system, which sets the
// pending state); when that load finishes, the page gets its globals, the
// environment script, the edit area and its `init` call, once per load. A
// load that finishes while the view is already on its way to a newer one
// keeps the pending state, so the page that stays gets it too.
class APIWebViewPriming : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // Runs a script in the API web view.
        std::function<void(const QString &script)> executeAPIJS;
        // Runs a script there with values bound as named arguments.
        std::function<void(const QString &script, const QVariantMap &values)> executeAPIJSWithValues;
        // Text of a file of the program's resources; nothing when unreadable.
        std::function<std::optional<QString>(const QString &relativePath)> readResource;
        // The current canvas selection and the active project's settings
        // (frameworkVersion, twitterUserName, ...).
        std::function<QVariantMap()> selection;
        std::function<QVariantMap()> projectSettings;
        std::function<QString()> appVersion;
        std::function<int()> activeBreakpoint;
        // The component debug console line.
        std::function<void(const QString &text)> feskDebug;
        // Whether the view has begun another navigation since the one that
        // finished (a second load of the page asked for in quick succession).
        std::function<bool()> stillLoading;
    };

    explicit APIWebViewPriming(Host host, QObject *parent = nullptr);
    Host &host() { return m_host; }

    // Set by the component system when it loads a component's page.
    void setPending(const QString &editAreaHTML, const QString &componentVersion);
    bool pending() const { return m_pending; }

    // A navigation of the API web view finished.
    void didFinishNavigation();

    // The values the page gets now (public for the bridge's tests).
    APIPrimingValues currentValues() const;

private:
    Host m_host;
    bool m_pending = false;
    QString m_editAreaHTML;
    QString m_componentVersion;
};

} // namespace zunds
