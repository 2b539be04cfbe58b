#pragma once

#include "fonts/fontstore.h"
#include "fonts/hostedfonts.h"
#include "fonts/typekit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zunds {

class FontFetcher;
class ScriptMessageDispatcher;

// The font state of the document window and its operations: loading the
// installed Google fonts, the local web fonts and the project's Typekit kit
// into the canvas (from our cache, through the one fetcher), the canvas's
// report of what it loaded, the missing-font scan and removing a font from
// the project's classes. Headless: what it needs of the window comes through
// its Host.
class DocumentFonts : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS; // the active canvas
        std::function<bool()> projectOpen;
        std::function<QVariantList()> classRecords;
        std::function<bool(int index, const QVariantMap &record)> replaceClassRecord;
        std::function<void(bool allBreakpoints)> refreshClassDataInDoc;
        std::function<void()> setProjectStateUnsaved;
        std::function<void(const QString &kind, const QString &url)> updateHostedFont; // code page
        std::function<void(const QStringList &families)> openMissingFontManager;
        std::function<void()> closeMissingFontManager;
        // The font lists changed: font menus reload, the class editor's font
        // items and the snapshot window follow.
        std::function<void()> fontListsChanged;
    };

    DocumentFonts(ScriptMessageDispatcher &dispatcher, FontStore store, FontFetcher &fetcher, Host host,
                  QObject *parent = nullptr);
    ~DocumentFonts() override;

    // --- state ---
    QString installedFontsText() const { return m_installedFontsText; }
    QString googleStylesheetURL() const { return m_googleStylesheetURL; }
    const QList<QVariantMap> &localFonts() const { return m_localFonts; }
    QString localFontsCSS() const { return m_localFontsCSS; }
    QString typekitKitID() const { return m_kitID; }
    const QList<QVariantMap> &typekitFontDetails() const { return m_typekitFaces; }
    QStringList hostedFontNames() const;
    bool checkOnReport() const;
    // The hosted fonts' rewritten style sheet for a page that reads our cache
    // from `cacheBaseURL`; "" until the first build finished.
    QString hostedFontsCSS(const QString &cacheBaseURL) const;
    // The cache folder and the local fonts folder ("…/fonts/") as addresses
    // of the program's scheme, for the canvas.
    QString canvasCacheBaseURL() const;
    QString canvasFontsFolderURL() const;
    const FontStore &store() const { return m_store; }
    FontFetcher &fetcher() const { return m_fetcher; }

    // --- operations ---
    void setUpWebFonts();
    void loadAllFonts();
    // The scripts loadAllFonts sends, for another page of the program's
    // scheme that draws with the project's fonts (the snapshot view).
    QStringList loadAllFontsScripts() const;
    void refreshHostedFonts();
    void refreshAllFonts();
    // The project's kit id changed (project loaded, tab switched, settings).
    void setTypekitKitID(const QString &kitID);
    void refreshTypekitFontDetails();
    void logUsedTypekitFonts();
    void checkForMissingFonts();
    void removeFontFromProject(const QString &family);
    void processInstallGoogleFont(const QString &entry, bool refresh);

Q_SIGNALS:
    // A scan finished (its answer also went to the host).
    void missingFontsChecked(const QStringList &missing);
    void hostedFontsBuilt();

private:
    void buildHostedFonts(std::function<void()> then);
    QString hostedFontsScript() const;
    QStringList localFontsScripts() const;
    void sendHostedFonts();
    void sendLocalFonts();

    ScriptMessageDispatcher &m_dispatcher;
    FontStore m_store;
    FontFetcher &m_fetcher;
    Host m_host;
    HostedFontSheets *m_sheets = nullptr;
    std::weak_ptr<char> m_dispatcherLifetime;

    QString m_installedFontsText;
    QString m_googleStylesheetURL;
    QList<QVariantMap> m_localFonts;
    QString m_localFontsCSS;
    QString m_kitID;
    QList<QVariantMap> m_typekitFaces;
    QString m_hostedCSS;
    bool m_hostedCSSReady = false;
    bool m_canvasAsked = false; // a canvas page asked for its fonts
    int m_scanGeneration = 0;
    int m_typekitGeneration = 0;
};

} // namespace zunds
