#include "components/componentstore.h"

#include "components/componentdocument.h"
#include "components/feskindexstore.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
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

std::atomic_bool g_loopbackHttpForTests{false};

QString storeMetaText(const QJsonObject &meta, const char *key)
{
    QJsonValue v = meta.value(QLatin1String(key));
    if (v.isArray())
        v = v.toArray().isEmpty() ? QJsonValue() : v.toArray().first();
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

// The store's titles are HTML; shown as plain text.
QString storePlainText(QString html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.remove(tags);
    html.replace(QStringLiteral("&#8211;"), QStringLiteral("\u2013"));
    html.replace(QStringLiteral("&#8217;"), QStringLiteral("\u2019"));
    html.replace(QStringLiteral("&#038;"), QStringLiteral("&"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

QString storeFolderName(QString name)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("-"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name.truncate(100);
    return name.isEmpty() ? QStringLiteral("component") : name;
}

} // namespace

void setAllowLoopbackHttpForTests(bool allow)
{
    g_loopbackHttpForTests = allow;
}

bool loopbackHttpAllowedForTests()
{
    return g_loopbackHttpForTests;
}

bool isFetchableAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    return address.scheme() == QLatin1String("http") && g_loopbackHttpForTests
           && address.host() == QLatin1String("127.0.0.1");
}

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

QVariantMap parseMissingFeskAnswer(const QByteArray &body, const QString &storeID)
{
    const QVariantMap unknown{{QStringLiteral("response"), false}};
    if (body.size() > kMaxAnswerBytes || storeID.isEmpty())
        return unknown;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return unknown;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject post = value.toObject();
        const QJsonObject meta = post.value(QStringLiteral("post-meta-fields")).toObject();
        if (storeMetaText(meta, "unique_id") != storeID)
            continue;
        return {{QStringLiteral("response"), true},
                {QStringLiteral("title"),
                 storePlainText(post.value(QStringLiteral("title")).toObject().value(QStringLiteral("rendered")).toString())},
                {QStringLiteral("purchaseURL"), storeMetaText(meta, "purchase_url")},
                {QStringLiteral("storeURL"), post.value(QStringLiteral("link")).toString()},
                {QStringLiteral("version"), storeMetaText(meta, "version")},
                {QStringLiteral("price"), storeMetaText(meta, "price")},
                {QStringLiteral("productID"), storeID}};
    }
    return unknown;
}

bool isInstallablePackage(const QUrl &address)
{
    return isFetchableAddress(address) && address.path().endsWith(QLatin1String(".zex"));
}

QVariantMap placeUnpackedComponent(const QString &unpacked, const QString &feskRoot, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QVariantMap();
    };
    QString folder = unpacked;
    QString suggested;
    if (!QFileInfo(unpacked + QStringLiteral("/data.fesk")).isFile()) {
        const QStringList tops = QDir(unpacked).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        QStringList holding;
        for (const QString &top : tops)
            if (QFileInfo(unpacked + QLatin1Char('/') + top + QStringLiteral("/data.fesk")).isFile())
                holding << top;
        if (holding.size() != 1)
            return refuse(QStringLiteral("The package holds no component (data.fesk)."));
        suggested = holding.first();
        folder = unpacked + QLatin1Char('/') + suggested;
    }
    const std::optional<QVariantMap> data = readFeskDataFile(folder + QStringLiteral("/data.fesk"));
    const QString feskID = data ? data->value(QStringLiteral("feskID")).toString() : QString();
    if (!data || feskID.isEmpty())
        return refuse(QStringLiteral("The component's data can't be read."));
    for (const QVariant &v : FeskIndexStore(feskRoot).entries())
        if (v.toMap().value(QStringLiteral("feskID")).toString() == feskID)
            return refuse(QStringLiteral("This component is already installed."));
    const QString base = storeFolderName(suggested.isEmpty() ? feskID : suggested);
    QString name = base;
    for (int n = 1; QFileInfo::exists(feskRoot + QLatin1Char('/') + name); ++n) {
        if (n > 999)
            return refuse(QStringLiteral("No free folder name for the component."));
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    }
    if (!isFeskDirName(name) || !QDir().rename(folder, feskRoot + QLatin1Char('/') + name))
        return refuse(QStringLiteral("The component can't be moved into place."));
    return feskIndexEntry(*data, name, false);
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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    auto body = std::make_shared<QByteArray>();
    auto over = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, over] {
        body->append(reply->readAll());
        if (body->size() > componentstore::kMaxAnswerBytes && !*over) {
            *over = true;
            reply->abort();
        }
    });
    QPointer<InstalledComponentHooks> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, body, over, storeID, done, unknown] {
        reply->deleteLater();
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
        QObject::connect(watcher, &QFutureWatcher<QVariantMap>::finished, watcher, [watcher, done] {
            watcher->deleteLater();
            if (done)
                done(watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(
            [data = *body, storeID] { return componentstore::parseMissingFeskAnswer(data, storeID); }));
    });
}

void InstalledComponentHooks::installMissingFesk(const QUrl &address, std::function<void(bool, const QString &)> done)
{
    auto finish = [done](bool ok, const QString &why) {
        if (!ok)
            qCWarning(lcComponentStore).noquote() << "Component not installed:" << why;
        if (done)
            done(ok, why);
    };
    if (!componentstore::isInstallablePackage(address)) {
        finish(false, tr("Only .zex packages from https addresses are installed."));
        return;
    }
    const QString root = getFeskRootPath();
    if (root.isEmpty() || !QDir().mkpath(root)) {
        finish(false, tr("The components folder can't be created."));
        return;
    }
    // Staged beside the components, so the finished folder moves in by rename.
    auto staging = std::make_shared<QTemporaryDir>(root + QStringLiteral("/.install-XXXXXX"));
    auto file = std::make_shared<QFile>(staging->filePath(QStringLiteral("package.zex")));
    if (!staging->isValid() || !file->open(QIODevice::WriteOnly)) {
        finish(false, tr("The download can't be stored."));
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(componentstore::kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    auto failure = std::make_shared<QString>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file, failure] {
        const QByteArray chunk = reply->readAll();
        if (!failure->isEmpty())
            return;
        if (file->size() + chunk.size() > componentstore::kMaxPackageBytes)
            *failure = tr("The package is too large.");
        else if (file->write(chunk) != chunk.size())
            *failure = tr("The download can't be stored.");
        if (!failure->isEmpty())
            reply->abort();
    });
    QPointer<InstalledComponentHooks> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, file, staging, failure, root, finish] {
        reply->deleteLater();
        if (failure->isEmpty()) {
            const QByteArray rest = reply->readAll();
            if (file->size() + rest.size() > componentstore::kMaxPackageBytes)
                *failure = tr("The package is too large.");
            else
                file->write(rest);
        }
        file->close();
        if (failure->isEmpty() && reply->error() != QNetworkReply::NoError)
            *failure = reply->errorString();
        if (!failure->isEmpty()) {
            staging->remove();
            finish(false, *failure);
            return;
        }
        // Unpacked and moved into place off the main thread; the index is
        // written back on it.
        auto *watcher = new QFutureWatcher<QVariantMap>(self);
        auto why = std::make_shared<QString>();
        QObject::connect(watcher, &QFutureWatcher<QVariantMap>::finished, watcher,
                         [watcher, staging, root, why, finish] {
                             watcher->deleteLater();
                             staging->remove();
                             const QVariantMap entry = watcher->result();
                             if (entry.isEmpty()) {
                                 finish(false, *why);
                                 return;
                             }
                             if (FeskIndexStore(root).appendEntry(entry) != FeskIndexStore::Result::Written) {
                                 finish(false, tr("The list of installed components can't be written."));
                                 return;
                             }
                             finish(true, QString());
                         });
        const QString package = file->fileName();
        const QString unpacked = staging->filePath(QStringLiteral("unpacked"));
        watcher->setFuture(QtConcurrent::run([package, unpacked, root, why] {
            if (!QDir().mkpath(unpacked) || !unpackPackageFiles(package, unpacked, why.get()))
                return QVariantMap();
            return componentstore::placeUnpackedComponent(unpacked, root, why.get());
        }));
    });
}

bool InstalledComponentHooks::downloadExtensionUpdate(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!componentstore::isInstallablePackage(url))
        return false;
    QPointer<InstalledComponentHooks> self(this);
    installMissingFesk(url, [self](bool installed, const QString &why) {
        if (self && self->report)
            self->report(installed, installed ? tr("The component was installed.") : why);
    });
    return true;
}

} // namespace zunds
