#pragma once

#include "components/packages/packagedownload.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVariantList>

class QTemporaryDir;

#include <functional>
#include <memory>

namespace zunds {

class Prompter;

// What a ".zex" package carries, told by the first marker file at its top.
enum class ExtensionKind
{
    None,
    IconSet,      // collection.json
    SiteTemplate, // template.zund
    PageTemplate, // data.zundpt
    Section,      // data.znd
    Component,    // data.fesk
};

// The kind of an unpacked package folder by its markers, in their order.
ExtensionKind extensionKindOfFolder(const QString &folder);
// The kind by the entry names of a package, the same order (top-level names only).
ExtensionKind extensionKindOfEntries(const QStringList &entryNames);
// The kind's folder in the support folder ("icons", "site-templates", ...).
QString extensionKindFolderName(ExtensionKind kind);
// "custom Fesk extension has been successfully installed." and its kin.
QString extensionKindText(ExtensionKind kind);
// The kind of a folder name of the support folder (the reverse), None when none.
ExtensionKind extensionKindOfFolderName(const QString &folderName);
// Removes the first section of `zundRoot` (in name order) whose data.znd
// carries `sectionID`; nothing for an empty id.
void removeDuplicateZund(const QString &zundRoot, const QString &sectionID);
// The item type a bundle's record gives the kind: "icons", "site", "page", "zund", "fesk".
QString pacItemType(ExtensionKind kind);

// The folder name a package file name or address segment gives: the last
// path segment with its percent escapes decoded, reduced to one plain name,
// without its extension. "" when no usable name remains (".zex", "..").
QString extensionBaseName(const QString &fileNameOrSegment);

// The one question before anything is installed, however it comes: what
// (the kind: "section", "extension", "extension pack", "component"), its
// name and where it comes from (a folder, or the host it is downloaded
// from). Asked with "Install" and "Cancel".
struct InstallQuestion
{
    QString message;
    QString title;
    QString installButton;
    QString cancelButton;
};
InstallQuestion installQuestion(const QString &what, const QString &name, const QString &from);
// Asks it; false without a prompter.
bool askInstallQuestion(Prompter *prompter, const InstallQuestion &question);

// The duplicate question's text for a component already installed at
// `installedVersion` when `newVersion` arrives.
QString duplicateExtensionMessage(const QString &title, const QString &newVersion, const QString &installedVersion);

// The installed-products log (user default "installedProducts").
namespace installedproducts {
inline const QString key = QStringLiteral("installedProducts");
// Adds {name, URL, path} unless the same entry is there; true when added.
bool log(const QString &downloadURL, const QString &installedPath);
// Removes the first entry with this `path`.
void remove(const QString &installedPath);
} // namespace installedproducts

// How one install goes.
struct ExtensionInstallOptions
{
    bool showSuccessAlert = true;
    bool isLastItem = true;
    QString pacPath;      // the bundle record the item joins ("" outside a bundle)
    bool quiet = false;   // no success alert; sections and templates join the installed-products log
    bool reselect = false; // the canvas clicks its selection after the install
    QString downloadURL;  // where the package came from ("" for a file)
    // An update the user agreed to: an installed component of the same id
    // is replaced without the version question.
    bool replaceInstalled = false;
};

struct ExtensionInstallResult
{
    bool installed = false;
    ExtensionKind kind = ExtensionKind::None;
    QString name; // the package's base name
    QString path; // the installed folder
    QString message;
    QString pacPath;
    QString downloadURL; // the address a download install came from
    bool duplicate = false; // an installed component of the same id was found
};

// The one installer of ".zex" packages, however they come: opened, dropped,
// from the extension manager, from a bundle or downloaded. Each install
// unpacks into its own temporary folder through the package checks, tells
// the kind by its markers and copies the folder into the kind's root of the
// support folder under a free name. The unpacking and copying run on a
// worker; what follows (index entries, questions, alerts) on the main thread.
class ExtensionInstaller : public QObject
{
    Q_OBJECT
public:
    explicit ExtensionInstaller(QString supportFolder, QObject *parent = nullptr);
    ~ExtensionInstaller() override;

    // The one installer of the running program (null when none was made).
    static ExtensionInstaller *instance();
    void makeInstance() { s_instance = this; }

    QString supportFolder() const { return m_support; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    Prompter *prompter() const { return m_prompter; }
    void setDownloadLimits(const PackageDownload::Limits &limits) { m_limits = limits; }

    // Kinds another subsystem finishes, on the main thread.
    // A section: installs the unpacked folder into the user's library and
    // answers the installed folder, or "" with the reason.
    std::function<QString(const QString &unpackedFolder, QString *error)> installSection;
    // An icon set landed in icons/<name>: the icon library takes it in.
    std::function<void(const QString &installedFolder)> iconSetInstalled;
    // After an install asked to reselect: the canvas runs "TIO.click();".
    std::function<void()> reselect;
    // The extension manager's progress: an item ended (last or not).
    std::function<void(bool lastItem)> progressStep;

    // Asks once, naming the package, its kind and its folder; true to go on.
    // A package refused by the checks is reported and answers false.
    bool confirmPackage(const QString &packagePath);
    // Background install of a package file; returns at once. The file must
    // stay until extensionInstalled() reports it.
    void installExtension(const QString &packagePath, const ExtensionInstallOptions &options = {});
    // Downloads an https ".zex"/".zip" address (time and size limits) and
    // installs it; the user agreed before. False when the address is refused
    // at once (reported).
    bool downloadExtension(const QUrl &address, ExtensionInstallOptions options = {});

    int pendingInstalls() const { return m_pending; }

    // TLS settings of downloads: the defaults, plus the certificate a test
    // names in its settings.
    static QSslConfiguration downloadSslConfiguration();

Q_SIGNALS:
    // Every install reports once, on the main thread.
    void extensionInstalled(const zunds::ExtensionInstallResult &result);

private:
    struct WorkerResult;
    void installFile(const QString &packagePath, const ExtensionInstallOptions &options, std::shared_ptr<void> keep);
    void complete(const WorkerResult &work, const ExtensionInstallOptions &options);
    bool replaceDuplicateComponent(const QString &copied, const QVariantMap &data, bool ask, ExtensionInstallResult &result);
    void alert(const QString &message);
    void finish(ExtensionInstallResult result, const ExtensionInstallOptions &options, QTemporaryDir *temporary = nullptr);

    static inline ExtensionInstaller *s_instance = nullptr;
    QString m_support;
    Prompter *m_prompter = nullptr;
    PackageDownload::Limits m_limits;
    int m_pending = 0;
};

} // namespace zunds
