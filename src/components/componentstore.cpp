/*
 * Answers component requests from the installed component index, the online store and the package
 * installer. Calls about the open project pass to `document` and do nothing while none is set. A
 * store search builds its address, collects the reply up to a size limit, and parses it on a
 * worker thread before the callback runs. Installs go through the shared ExtensionInstaller, whose
 * result signal is matched to the request by address. Callbacks may run before the call returns
 * when a request is refused at once.
 */
#include "components/componentstore.h"

#include "cms/wordpress/wordpresstransforms.h"

#include "components/componentdocument.h"
#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/packages/coreaddons.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacinstaller.h"
#include "canvas/notificationbus.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "sections/componentlibrary.h"
#include "sections/sectionpackage.h"
#include "sections/storesearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace zunds {

Q_LOGGING_CATEGORY(lcComponentStore, "zunds.components.store")

namespace componentstore {

namespace {

// Reads one meta field as text, whether it is stored bare or as an array, of which the first
// element counts. A missing key, an empty array, a bool or an object gives an empty string.
QString storeMetaText(const QJsonObject &meta, const char *key)
{
    QJsonValue v = meta.value(QLatin1String(key));
    if (v.isArray())
        v = v.toArray().isEmpty() ? QJsonValue() : v.toArray().first();
    if (v.isString())
        return v.toString();
    // Fifteen significant digits keep a numeric id whole: 1234567 becomes "1234567", where the
    // default precision of six would give "1.23457e+06" and match no id.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

} // namespace

bool isFetchableAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    return address.scheme() == QLatin1String("https");
}

// Returns an invalid QUrl when the host is not a fetchable address or the id is empty; the caller
// tests isValid(). An id "a&b" goes out as search=a%26b, not as a search for "a" followed by a
// parameter "b".
QUrl searchAddress(const QString &storeHost, const QString &storeID)
{
    QUrl url(storeHost, QUrl::StrictMode);
    if (!isFetchableAddress(url) || storeID.isEmpty())
        return {};
    url = StoreSearch::productsAddress(std::move(url));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("categories"), QString::number(StoreSearch::Components));
    // Encoded here, so "&", "#", "+" and "%" stay part of the id.
    query.addQueryItem(QStringLiteral("search"), QString::fromLatin1(QUrl::toPercentEncoding(storeID)));
    url.setQuery(query);
    return url;
}

// Picks the first post whose `unique_id` equals the id exactly, so other posts the search returned
// are passed over. Anything unusable gives the same map as an unknown component, with "response"
// false.
QVariantMap parseMissingFeskAnswer(const QByteArray &body, const QString &storeID)
{
    const QVariantMap unknown{{QStringLiteral("response"), false}};
    // An empty id must stop here: posts without `unique_id` read as an empty string and would
    // match it.
    if (body.size() > kMaxAnswerBytes || storeID.isEmpty())
        return unknown;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // WordPress reports its errors as a JSON object, so a well-formed answer that is not an array
    // also counts as unknown.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return unknown;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject post = value.toObject();
        const QJsonObject meta = post.value(QStringLiteral("post-meta-fields")).toObject();
        if (storeMetaText(meta, "unique_id") != storeID)
            continue;
        return {{QStringLiteral("response"), true},
                {QStringLiteral("title"),
                 cleanWordpressMetaString(
                     post.value(QStringLiteral("title")).toObject().value(QStringLiteral("rendered")).toString())},
                {QStringLiteral("purchaseURL"), storeMetaText(meta, "purchase_url")},
                {QStringLiteral("storeURL"), post.value(QStringLiteral("link")).toString()},
                {QStringLiteral("version"), storeMetaText(meta, "version")},
                {QStringLiteral("price"), storeMetaText(meta, "price")},
                {QStringLiteral("productID"), storeID}};
    }
    return unknown;
}

// Looks at the path alone and is case-sensitive: "/a.zex?k=1" passes, while "/a?f=b.zex" and
// "/a.ZEX" do not.
bool isInstallablePackage(const QUrl &address)
{
    return isFetchableAddress(address) && address.path().endsWith(QLatin1String(".zex"));
}

} // namespace componentstore

InstalledComponentHooks::InstalledComponentHooks(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

QVariantList InstalledComponentHooks::installedFeskRecords()
{
    return FeskIndexStore(getFeskRootPath()).entries();
}

QString InstalledComponentHooks::prepareFeskHTML(const QString &markup, const QString &componentFolder)
{
    return zunds::prepareFeskHTML(markup, componentFolder);
}

// Goes from the id to the folder, then to its data.fesk, whose `action` entry holds the markup. A
// component that is not installed or whose data can't be read gives an empty string.
QString InstalledComponentHooks::customFeskHTML(const QString &feskID)
{
    const QString folder = getCustomFeskDir(installedFeskRecords(), feskID, getFeskRootPath());
    if (folder.isEmpty())
        return {};
    const std::optional<QVariantMap> record = readFeskDataFile(folder + QStringLiteral("/data.fesk"));
    return record ? zunds::prepareFeskHTML(record->value(QStringLiteral("action")).toString(), folder) : QString();
}

void InstalledComponentHooks::addItemToProjAttchments(const QString &path)
{
    if (document)
        document->addItemToProjAttchments(path);
}

void InstalledComponentHooks::openFeskBuilder(const QString &feskID)
{
    if (builderOpener)
        builderOpener(feskID);
    else
        ComponentHooks::openFeskBuilder(feskID);
}

void InstalledComponentHooks::setPendingTemplateValues(const QString &templateValues)
{
    if (document)
        document->setPendingTemplateValues(templateValues);
}

void InstalledComponentHooks::setUpCustomFesksOnProjectLoad(const QString &projectID)
{
    if (document)
        document->setUpCustomFesksOnProjectLoad(projectID);
}

// Calls `done` at once when no address can be built, otherwise later from the event loop. Network
// errors, oversized answers and unknown ids all arrive as "response" false.
void InstalledComponentHooks::searchStoreForMissingFesk(const QString &storeID,
                                                        std::function<void(const QVariantMap &)> done)
{
    const QVariantMap unknown{{QStringLiteral("response"), false}};
    const QUrl url = componentstore::searchAddress(StoreSearch::storeHost(), storeID);
    if (!url.isValid()) {
        qCWarning(lcComponentStore) << "The store address is not an https address";
        if (done)
            done(unknown);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(componentstore::kTimeoutMs);
    // Redirects are followed only within the same scheme, host and port; one leading elsewhere
    // ends as a network error and so as unknown.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setSslConfiguration(ExtensionInstaller::downloadSslConfiguration());
    QNetworkReply *reply = m_network->get(request);
    // Both handlers run after this function has returned, so they share the buffer and the flag
    // through shared pointers.
    auto body = std::make_shared<QByteArray>();
    auto over = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, over] {
        body->append(reply->readAll());
        // The limit is checked as data arrives, so a huge answer is not collected whole. The flag
        // must be set before abort(), because abort() emits finished and that handler reads it.
        if (body->size() > componentstore::kMaxAnswerBytes && !*over) {
            *over = true;
            reply->abort();
        }
    });
    QPointer<InstalledComponentHooks> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, body, over, storeID, done, unknown] {
        reply->deleteLater();
        // Bytes added here can pass the limit without setting the flag; parseMissingFeskAnswer
        // checks the size again.
        body->append(reply->readAll());
        if (reply->error() != QNetworkReply::NoError || *over) {
            qCInfo(lcComponentStore).noquote() << "The store did not answer:"
                                               << (*over ? QStringLiteral("answer too large") : reply->errorString());
            if (done)
                done(unknown);
            return;
        }
        // The answer is read off the main thread and handed back to it.
        auto *watcher = new QFutureWatcher<QVariantMap>(self);
        // Connected before setFuture, so a quick result is not missed. The watcher is a child of
        // this object, so `done` is not called once the hooks are destroyed.
        QObject::connect(watcher, &QFutureWatcher<QVariantMap>::finished, watcher, [watcher, done] {
            watcher->deleteLater();
            if (done)
                done(watcher->result());
        });
        // The worker gets its own copies of the bytes and the id and touches no member.
        watcher->setFuture(QtConcurrent::run(
            [data = *body, storeID] { return componentstore::parseMissingFeskAnswer(data, storeID); }));
    });
}

// Starts the download and reports through `done` when the installer signals a result for this
// address, or at once when the request is refused.
void InstalledComponentHooks::installMissingFesk(const QUrl &address, std::function<void(bool, const QString &)> done)
{
    auto finish = [done](bool ok, const QString &why) {
        if (!ok)
            qCWarning(lcComponentStore).noquote() << "Component not installed:" << why;
        if (done)
            done(ok, why);
    };
    ExtensionInstaller *installer = ExtensionInstaller::instance();
    if (!installer || !componentstore::isInstallablePackage(address)) {
        finish(false, tr("Only .zex packages from https addresses are installed."));
        return;
    }
    // Quiet: the panel reports; the canvas reselects its element after.
    ExtensionInstallOptions options;
    options.quiet = true;
    options.reselect = true;
    // Compared as text with the result's downloadURL, so both must use the same encoded form.
    const QString wanted = address.toString(QUrl::FullyEncoded);
    // The handler needs its own connection to disconnect it, but that exists only after connect()
    // returns, hence the shared holder.
    auto link = std::make_shared<QMetaObject::Connection>();
    *link = connect(installer, &ExtensionInstaller::extensionInstalled, this,
                    [link, wanted, finish](const ExtensionInstallResult &result) {
                        // The signal serves every download of the shared installer, so results for
                        // other addresses are skipped.
                        if (result.downloadURL != wanted)
                            return;
                        // Disconnected before reporting, so a later install of the same address
                        // does not call `done` again.
                        disconnect(*link);
                        finish(result.installed, result.installed ? QString() : result.message);
                    });
    if (!installer->downloadExtension(address, options)) {
        // A refused download brings no result, so the handler is removed here and does not wait
        // for a later install.
        disconnect(*link);
        finish(false, tr("Only .zex packages from https addresses are installed."));
    }
}

bool InstalledComponentHooks::downloadExtensionUpdate(const QString &address)
{
    ExtensionInstaller *installer = ExtensionInstaller::instance();
    return installer && installer->downloadExtension(QUrl(address, QUrl::StrictMode));
}

bool InstalledComponentHooks::quickInstallPac(const QString &path)
{
    ExtensionInstaller *installer = ExtensionInstaller::instance();
    // The bundle installer is found only as a direct child of the ExtensionInstaller; parented
    // elsewhere, it is missed and the call answers false.
    PacInstaller *pacs = installer ? installer->findChild<PacInstaller *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return pacs && pacs->quickInstallPac(path);
}

void InstalledComponentHooks::installCoreCustomFesks()
{
    Preferences prefs;
    // The zunds:: prefix reaches the free function, which this member's name hides. When it
    // returns false, no refresh notification is posted.
    if (!zunds::installCoreCustomFesks(resourceRootPath(), supportFolderPath(), prefs))
        return;
    NotificationBus::instance().post(QStringLiteral("refreshCustomFeskArray"));
    NotificationBus::instance().post(QStringLiteral("refreshExtensions"));
}

void InstalledComponentHooks::removeInstalledProductLog(const QString &path)
{
    installedproducts::remove(path);
}

} // namespace zunds
