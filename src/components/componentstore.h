#pragma once

#include "components/componenthooks.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;

namespace zunds {

class ComponentDocument;

// The component store's answers about components that are not installed,
// and the installer of their packages.
namespace componentstore {

inline constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
inline constexpr qint64 kMaxPackageBytes = 64ll * 1024 * 1024;
inline constexpr int kTimeoutMs = 15000;

// Whether an address may be fetched: https with a host, no user part.
bool isFetchableAddress(const QUrl &address);

// The store's product search for one component id (the id is a query value).
// Invalid when the store address cannot be fetched.
QUrl searchAddress(const QString &storeHost, const QString &storeID);

// Reads the store's answer (a JSON array of products) for `storeID`: the
// product whose unique id is the component id gives {"response": true,
// "title", "purchaseURL", "storeURL", "version", "price", "productID"};
// anything else, a damaged or oversized answer, gives {"response": false}.
QVariantMap parseMissingFeskAnswer(const QByteArray &body, const QString &storeID);

// An installable package address: fetchable and its path ends in ".zex".
bool isInstallablePackage(const QUrl &address);

} // namespace componentstore

// The component hooks: the support folder's installed components, the
// markup they bring, the store search and the installer, and the document
// window's component side for attachments, template values and project loads.
class InstalledComponentHooks : public QObject, public ComponentHooks
{
    Q_OBJECT
public:
    explicit InstalledComponentHooks(QObject *parent = nullptr);

    QVariantList installedFeskRecords() override;
    QString prepareFeskHTML(const QString &markup, const QString &componentFolder) override;
    QString customFeskHTML(const QString &feskID) override;
    void addItemToProjAttchments(const QString &path) override;
    void openFeskBuilder(const QString &feskID) override;
    void setPendingTemplateValues(const QString &templateValues) override;
    void setUpCustomFesksOnProjectLoad(const QString &projectID) override;
    void searchStoreForMissingFesk(const QString &storeID, std::function<void(const QVariantMap &)> done) override;
    void installMissingFesk(const QUrl &address, std::function<void(bool, const QString &)> done) override;
    // Downloads and installs through the program's extension installer,
    // which reports by itself.
    bool downloadExtensionUpdate(const QString &address) override;
    bool quickInstallPac(const QString &path) override;
    // The shipped core sets newer than the installed ones, silently.
    void installCoreCustomFesks() override;
    void removeInstalledProductLog(const QString &path) override;

    // The document window's component side, and the builder's opener.
    QPointer<ComponentDocument> document;
    std::function<void(const QString &feskID)> builderOpener;

private:
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace zunds
