#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace zunds {

class ScriptMessageDispatcher;

// What an alert text from the page means; the tests run in this order and
// the first that matches decides ("contains" tests are plain, case-sensitive
// substring tests).
enum class CanvasAlertKind
{
    IDInUse,           // contains "name"
    StartsWithNumber,  // contains "nError"
    DeletePage,        // contains "page"
    InvalidEmail,      // contains "email"
    FormSubmission,    // contains "submit"
    Offline,           // contains "offline"
    CustomAttribute,   // contains "blockCustomAttribute"
    RequiredItem,      // contains "delete"
    PaddingChange,     // is "padding"
    FillScreenPadding, // is "fill-screen-padding"
    BS5Migrated,       // contains "BS5MigrateComplete"
    PlainText,         // anything else: shown as it is
};
CanvasAlertKind classifyCanvasAlert(const QString &text);

// A dotted script identifier ("done", "api.answer"): the only form of
// callback name the confirmation alert calls back.
bool isDottedScriptIdentifier(const QString &name);

// The document window's handlers of the page's requests to the user and of
// small canvas events: alerts and confirmations, link and download notices,
// the active swatch, the logo image, icon fonts and debug logging; plus the
// component store and help links.
class CanvasMessageHandlers : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // One-button alert titled "Zunds" with the localised text.
        std::function<void(const QString &message)> errorAlert;
        // Two-button alert; true for the first button.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            callBackAlert;
        std::function<void(const QString &title, const QString &message, const QString &address)>
            alertWithHelpLink;
        // Asks before opening a link followed in the canvas.
        std::function<void(const QString &address)> openURLAlert;
        std::function<void(const QString &address)> openURLlinkBrowser;
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &script)> executeAPIJS;
        std::function<void(const QString &name, const QVariant &object)> notify;
        std::function<QString()> projectLogoPath;
        // The help site address of a path ("/knowledge-base/...").
        std::function<QString(const QString &path)> helpAddress;
        // The component store's base address (ends in "/").
        std::function<QString()> storeBaseAddress;
    };

    explicit CanvasMessageHandlers(Host host, QObject *parent = nullptr);

    // Registers every handler as the dispatcher's operation of the same name.
    void registerOperations(ScriptMessageDispatcher &dispatcher);

    void alertHandler(const QString &text);
    void callBackAlertHandler(const QVariant &body);
    void simDownloadHandler(const QString &path);
    void urlHandler(const QString &address);
    void activeColourHandler(const QString &swatch);
    void setImageAsLogo(const QString &action);
    void icons(const QString &text);
    void debugHandler(const QVariant &body);
    void feskDebugHandler(const QString &text);
    // Asks whether to delete the current page; deletes it on confirmation.
    void pageRemoveAlert(const QString &message);
    void openZundsStore(const QString &urlLinkData);
    void openHelpURL(const QString &address);
    // A page of the help site by its path ("/knowledge-base/...#fragment").
    void openHelpPath(const QString &path);

    // The `target-id` of the component loaded into the API web view; empty
    // until one was loaded.
    void setComponentTargetID(const QString &id) { m_componentTargetID = id; }
    QString componentTargetID() const { return m_componentTargetID; }

private:
    void openSecureAddress(const QString &address);

    Host m_host;
    QString m_componentTargetID;
};

} // namespace zunds
