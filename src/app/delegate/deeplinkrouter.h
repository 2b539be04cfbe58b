#pragma once

#include "components/packages/packagedownload.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

namespace zunds {

// The builder's side of its links: `zundsapp://` actions (install a package,
// add a magic class, open a panel) and the outside animation tool's live
// preview. A link that arrives before the start window was first shown is
// parked in one slot (the later link wins) and replayed when it is. Every
// link is checked first; a refused one changes nothing and logs one warning.
class DeepLinkRouter : public QObject
{
    Q_OBJECT
public:
    // What the router needs of the rest of the program; unset parts are skipped.
    struct Host
    {
        std::function<bool()> startWindowCreated; // the start window has been shown once
        std::function<bool()> docWindowIsOpen;
        // Last step of every action: the program to the front, then the
        // document window when one is open, else the start window.
        std::function<void()> bringToFront;
        // Hands the live-preview address to the document window, when it exists.
        std::function<void(const QUrl &)> setDocumentHypePreviewURL;
        std::function<void(const QString &title, const QString &message)> alert;
        // True for the first button.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            question;
        // Opens (or, for windows whose command toggles, shows or hides) a tool
        // window; false when it is unavailable. Unset: the program's openers.
        std::function<bool(const QString &toolWindowID, bool toggle)> openToolWindow;
    };
    Host host;

    explicit DeepLinkRouter(QObject *parent = nullptr);
    ~DeepLinkRouter() override;

    // TLS and limits of package downloads (tests trust their own authority).
    void setDownloadSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }
    void setDownloadLimits(const PackageDownload::Limits &limits) { m_limits = limits; }

    // A link from outside (an argument, a second start, the desktop).
    void handleURLEvent(const QString &text);
    // Runs the link by its scheme.
    void processDeepLink(const QUrl &url);
    // Replays the parked link once; the start window calls it each time it opens.
    void checkForPendingDeepLink();
    // One `zundsapp` action. Magic links from the canvas come here directly.
    void handleZundsActionURL(const QUrl &url);
    void handleHypePreviewURL(const QUrl &url);
    // Web addresses of the maker's site: logged, nothing more. Nothing hands
    // one over on this system.
    void handleUniversalLink(const QUrl &url);

    QUrl pendingDeepLinkURL() const { return m_pending; }
    QUrl hypePreviewURL() const { return m_hypePreviewURL; }
    bool downloadRunning() const { return !m_download.isNull(); }

Q_SIGNALS:
    // A package bundle's download and install ended (tests wait on it).
    void packageBundleFinished(bool installed);

private:
    void install(const QVariantMap &query);
    void add(const QString &path, const QVariantMap &query);
    void open(const QVariantMap &query);
    void downloadPackageBundle(const QUrl &address, const QString &fileName);
    bool docWindowIsOpen() const;
    void alert(const QString &title, const QString &message) const;
    bool ask(const QString &message, const QString &title) const;

    QUrl m_pending;
    QUrl m_hypePreviewURL;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    PackageDownload::Limits m_limits;
    QPointer<PackageDownload> m_download;
};

} // namespace zunds
