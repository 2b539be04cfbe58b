/*
 * Searches the store's product list over https and turns the JSON reply into records for display.
 * A search passes from getZundsStoreProductData through searchAddress to the fetch function the
 * constructor sets up, then through parseProducts, and ends in productsFound or noResults. A
 * counter for each kind of search lets a late reply be recognised and dropped. Product images use
 * the same fetch function but report nothing when they fail.
 */
#include "sections/storesearch.h"

#include "platform/workspace.h"

#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrlQuery>

namespace zunds {

namespace {

// A meta field may arrive as a plain value or wrapped in an array: 19, "19" and ["19"] all give
// "19". An empty array, a bool, an object or a missing key gives an empty string.
QString firstMeta(const QJsonObject &meta, const char *key)
{
    const QJsonValue v = meta.value(QLatin1String(key));
    if (v.isArray())
        return v.toArray().isEmpty() ? QString() : v.toArray().first().toVariant().toString();
    if (v.isString() || v.isDouble())
        return v.toVariant().toString();
    return QString();
}

bool trusted(const QJsonObject &post, const QJsonObject &meta)
{
    QJsonValue v = post.value(QStringLiteral("trusted-seller"));
    // The post's own field wins; the meta field is read only when the post has none, so a false on
    // the post is not overruled by the meta data.
    if (v.isUndefined())
        v = meta.value(QStringLiteral("trusted-seller"));
    // An empty array becomes a null value, which ends as empty text and so as false.
    if (v.isArray())
        v = v.toArray().isEmpty() ? QJsonValue() : v.toArray().first();
    if (v.isBool())
        return v.toBool();
    const QString t = v.toVariant().toString().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
}

// A default fetch over QNetworkAccessManager: bounded, timed out, redirects
// only to https on the same host.
void networkFetch(QNetworkAccessManager *manager, const QUrl &url,
                  std::function<void(const QByteArray &, const QString &)> done)
{
    QNetworkRequest request(url);
    // Milliseconds without any data moving, not a limit on the whole download.
    request.setTransferTimeout(15000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    // Shared by both handlers so that `done` runs only once. abort() makes the reply emit
    // finished, so the flag has to be set before that call; otherwise the second handler would
    // report the same request again.
    auto finished = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, done, finished](qint64 received, qint64) {
        if (received > StoreSearch::maxReplyBytes && !*finished) {
            *finished = true;
            reply->abort();
            done({}, QStringLiteral("The store's reply is too large."));
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done, finished] {
        // The reply is released here on every path, the aborted one included, because abort() also
        // leads to this handler.
        reply->deleteLater();
        if (*finished)
            return;
        *finished = true;
        if (reply->error() != QNetworkReply::NoError) {
            done({}, reply->errorString());
            return;
        }
        // Reading one byte past the limit tells a body of exactly maxReplyBytes, which is
        // accepted, from a longer one.
        const QByteArray body = reply->read(StoreSearch::maxReplyBytes + 1);
        if (body.size() > StoreSearch::maxReplyBytes) {
            done({}, QStringLiteral("The store's reply is too large."));
            return;
        }
        done(body, QString());
    });
}

} // namespace

// Goes through a rich text document, so entities are decoded as well as tags dropped: "<b>Tea
// &amp; Co</b>" becomes "Tea & Co".
QString textWithoutMarkup(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

StoreSearch::StoreSearch(QObject *parent) : QObject(parent)
{
    // A child of this object, so the raw pointer held by m_fetch stays valid as long as m_fetch
    // itself can be called.
    auto *manager = new QNetworkAccessManager(this);
    m_fetch = [manager](const QUrl &url, std::function<void(const QByteArray &, const QString &)> done) {
        networkFetch(manager, url, std::move(done));
    };
}

// `done` runs only with a decoded image. A refused address, a failed fetch or unreadable data ends
// silently, so the caller has to show its placeholder beforehand.
void StoreSearch::fetchProductImage(const QString &address, QObject *context,
                                    std::function<void(const QImage &)> done)
{
    const QUrl url(address);
    if (!m_fetch || !done || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return;
    // Guards against a context destroyed while the fetch runs. A null context counts as destroyed,
    // so `done` would not run at all.
    QPointer<QObject> alive(context);
    m_fetch(url, [alive, done](const QByteArray &body, const QString &error) {
        if (!alive || !error.isEmpty())
            return;
        const QImage image = QImage::fromData(body);
        if (!image.isNull())
            done(image);
    });
}

QString StoreSearch::storeHost()
{
    const QString host = Preferences().stringValue(QStringLiteral("storeSearchHost"));
    return host.isEmpty() ? QStringLiteral("https://zunds.app") : host;
}

QString StoreSearch::storeBaseAddress()
{
    // openStoreCategory appends the category directly, so a base address set in the preferences
    // needs its closing slash.
    const QString base = Preferences().stringValue(QStringLiteral("componentStoreURL"));
    return base.isEmpty() ? QStringLiteral("https://zunds.app/store/") : base;
}

void StoreSearch::openStoreCategory(const QString &category)
{
    // The check comes after joining, so it covers the address that is really opened. Anything
    // other than https with a host is ignored without a message.
    const QUrl url(storeBaseAddress() + category);
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        Workspace::instance().openWebAddress(url.toString());
}

QUrl StoreSearch::searchAddress(const QString &host, int kind, const QString &text)
{
    QUrl url(host);
    // The empty QUrl returned here is invalid, which is how getZundsStoreProductData recognises a
    // refused host.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    url = productsAddress(std::move(url));
    QUrlQuery query;
    // The kind doubles as the store's category number: kind 7 with the text "hero" gives
    // categories=7&search=hero.
    query.addQueryItem(QStringLiteral("categories"), QString::number(kind));
    // "@store" or the host's own name asks for a listing of up to 50 products in place of a text
    // search.
    if (text == QLatin1String("@store") || text.compare(url.host(), Qt::CaseInsensitive) == 0) {
        query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("50"));
        query.addQueryItem(QStringLiteral("_embed"), QString());
    } else {
        // QUrlQuery encodes the delimiters inside the value, so "&" or "#"
        // stay part of the search.
        // "+" would read as a blank on the server.
        query.addQueryItem(QStringLiteral("search"), QString(text).replace(QLatin1Char('+'), QStringLiteral("%2B")));
    }
    url.setQuery(query);
    return url;
}

QUrl StoreSearch::productsAddress(QUrl host)
{
    QString path = host.path();
    // Drops every trailing slash to avoid a double one: "/shop//" becomes "/shop" before the
    // product path is added.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    host.setPath(path + QStringLiteral("/wp-json/wp/v2/product"));
    host.setQuery(QString());
    return host;
}

QVariantList StoreSearch::parseProducts(const QByteArray &reply, int kind, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        // `error` is written only on failure, so an empty list with `error` untouched means that
        // no product qualified.
        if (error)
            *error = QStringLiteral("The store answered with something that is not a product list.");
        return {};
    }
    QVariantList records;
    for (const QJsonValue &value : doc.array()) {
        // An entry that is not an object becomes an empty one here and is skipped by the next
        // check.
        const QJsonObject post = value.toObject();
        const QJsonValue metaValue = post.value(QStringLiteral("post-meta-fields"));
        if (!metaValue.isObject())
            continue;
        const QJsonObject meta = metaValue.toObject();
        if (!trusted(post, meta))
            continue;
        QVariantMap record{
            {QStringLiteral("title"), textWithoutMarkup(post.value(QStringLiteral("title")).toObject()
                                                              .value(QStringLiteral("rendered")).toString())},
            {QStringLiteral("description"), textWithoutMarkup(post.value(QStringLiteral("content")).toObject()
                                                                    .value(QStringLiteral("rendered")).toString())},
            {QStringLiteral("storeURL"), post.value(QStringLiteral("link")).toString()},
            {QStringLiteral("appIcon"), firstMeta(meta, "app_icon_image")},
            {QStringLiteral("thumb"), firstMeta(meta, "thumbnail_image")},
            {QStringLiteral("previewImg"), firstMeta(meta, "preview_image")},
            {QStringLiteral("requirements"), firstMeta(meta, "requirements")},
            {QStringLiteral("framework"), firstMeta(meta, "framework")},
            {QStringLiteral("purchaseURL"), firstMeta(meta, "purchase_url")},
            {QStringLiteral("previewURL"), firstMeta(meta, "preview_url")},
            {QStringLiteral("version"), firstMeta(meta, "version")},
            {QStringLiteral("price"), firstMeta(meta, "price")},
            {QStringLiteral("likes"), firstMeta(meta, "likes")},
            {QStringLiteral("productID"), kind == Components ? firstMeta(meta, "unique_id") : QString()}};
        // A record without an icon is left out of the results.
        if (record.value(QStringLiteral("appIcon")).toString().isEmpty())
            continue;
        // Components must carry a unique id; for other kinds productID is left empty on purpose
        // and not checked.
        if (kind == Components && record.value(QStringLiteral("productID")).toString().isEmpty())
            continue;
        // Compares whole records, so two entries that differ in a single field both stay.
        if (!records.contains(record))
            records << record;
    }
    return records;
}

void StoreSearch::getZundsStoreProductData(int kind, const QString &text)
{
    // Raised before the checks below, so even a search that stops early makes older replies of its
    // kind stale. If a second search starts while the first is under way, the counter is 2 and the
    // reply carrying 1 is dropped. Other kinds count separately.
    const quint64 generation = ++m_generation[kind];
    // Without an m_online function the store is assumed reachable.
    if (m_online && !m_online()) {
        Q_EMIT noResults(kind, tr("The store can't be reached while offline."));
        return;
    }
    const QUrl url = searchAddress(storeHost(), kind, text);
    if (!url.isValid()) {
        Q_EMIT noResults(kind, tr("The store address is not an https address."));
        return;
    }
    // The reply may come after this object is gone, so the callback tests `self` before it touches
    // any member.
    QPointer<StoreSearch> self(this);
    m_fetch(url, [self, kind, generation](const QByteArray &body, const QString &error) {
        if (!self || self->m_generation.value(kind) != generation)
            return; // a newer search of this kind has started
        if (!error.isEmpty()) {
            Q_EMIT self->noResults(kind, error);
            return;
        }
        QString why;
        const QVariantList records = parseProducts(body, kind, &why);
        if (!why.isEmpty()) {
            Q_EMIT self->noResults(kind, why);
            return;
        }
        // An empty message means that the search worked but found nothing; failures above carry a
        // text.
        if (records.isEmpty())
            Q_EMIT self->noResults(kind, QString());
        else
            Q_EMIT self->productsFound(kind, records);
    });
}

} // namespace zunds
