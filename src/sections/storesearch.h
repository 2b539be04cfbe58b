#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace zunds {

// The store's product search. The store's address is a setting
// ("storeSearchHost", https only); the query is built with QUrlQuery; replies
// are bounded in size and time; a reply for an earlier text of the same kind
// is dropped when a newer search of that kind has started.
class StoreSearch : public QObject
{
    Q_OBJECT
public:
    // Kinds: the store's product categories.
    static constexpr int Sections = 3;
    static constexpr int Components = 4;
    static constexpr int PageTemplates = 7;
    static constexpr qint64 maxReplyBytes = 4 * 1024 * 1024;

    // Fetches one address; `done` gets the body, or an error text.
    using Fetch = std::function<void(const QUrl &, std::function<void(const QByteArray &, const QString &error)>)>;

    explicit StoreSearch(QObject *parent = nullptr);
    // Tests replace the network.
    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    void setOnlineCheck(std::function<bool()> online) { m_online = std::move(online); }

    // The address searched for a kind and text; invalid when the host is not
    // an https address.
    static QUrl searchAddress(const QString &host, int kind, const QString &text);
    // The store's product list under a checked host address: its path, less
    // trailing slashes, followed by the products endpoint; no query.
    static QUrl productsAddress(QUrl host);
    // The product records of a reply (the store's posts), or an error text
    // when the reply is not a JSON array.
    static QVariantList parseProducts(const QByteArray &reply, int kind, QString *error);
    // The configured store host.
    static QString storeHost();
    // The store's pages in the browser: the base address (the setting
    // "componentStoreURL", an https address ending in "/") and a category
    // page of it ("zunds/", "fesks/", "page-templates/").
    static QString storeBaseAddress();
    // Opens a category page of the store in the browser (https only).
    static void openStoreCategory(const QString &category);

    // Starts a search; the answer comes as productsFound or noResults.
    void getZundsStoreProductData(int kind, const QString &text);
    // Loads a product's picture from an https address (bounded like a
    // search reply); `done` runs only while `context` lives, and only with a
    // picture that decodes.
    void fetchProductImage(const QString &address, QObject *context, std::function<void(const QImage &)> done);

Q_SIGNALS:
    void productsFound(int kind, const QVariantList &records);
    void noResults(int kind, const QString &reason);

private:
    Fetch m_fetch;
    std::function<bool()> m_online;
    QHash<int, quint64> m_generation;
};

// Text of HTML without its tags and with the common entities decoded.
QString textWithoutMarkup(const QString &html);

} // namespace zunds
