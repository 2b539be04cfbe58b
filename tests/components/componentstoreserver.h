#pragma once

// A component store on 127.0.0.1 over https (tests/support/loopbackhttps.h),
// trusted through the test certificate setting while it lives: answers by
// path, records what it was asked.
#include <QFile>
#include <QList>
#include <QUrl>
#include <QUrlQuery>

#include "fonts/fontservices.h"
#include "platform/preferences.h"
#include "support/loopbackhttps.h"
#include "support/testzip.h"

#include <optional>

namespace zunds::test {

class ComponentStoreServer
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    ComponentStoreServer()
    {
        if (Preferences().contains(fontsetting::trustedCertificate))
            m_certificateBefore = Preferences().stringValue(fontsetting::trustedCertificate);
        Preferences().setText(fontsetting::trustedCertificate, m_https.certificateFile());
    }
    ~ComponentStoreServer()
    {
        if (m_certificateBefore)
            Preferences().setText(fontsetting::trustedCertificate, *m_certificateBefore);
        else
            Preferences().remove(fontsetting::trustedCertificate);
    }
    QString origin() const { return m_https.origin(); }
    // Answers `path` (decoded) with `reply` from now on.
    void reply(const QString &path, Reply reply)
    {
        m_https.route(path, [this, reply](const QString &target) {
            requests << QUrl(origin() + target);
            return LoopbackHttps::Response{reply.status, reply.body};
        });
    }
    int hits(const QString &path) const { return m_https.hits(path); }

    QList<QUrl> requests;

private:
    LoopbackHttps m_https;
    std::optional<QString> m_certificateBefore;
};

// The store's answer naming one component product.
inline QByteArray componentStoreProduct(const QString &uniqueID, const QString &title, const QString &purchaseURL)
{
    return QStringLiteral(R"([{"title":{"rendered":"Other"},"link":"https://store.invalid/other",
        "post-meta-fields":{"unique_id":["other"],"purchase_url":["https://cdn.invalid/other.zex"]}},
      {"title":{"rendered":"%1"},"link":"https://store.invalid/p/%2",
        "post-meta-fields":{"unique_id":["%2"],"purchase_url":["%3"],"version":["1.2"]}}])")
        .arg(title, uniqueID, purchaseURL)
        .toUtf8();
}

// A zip holding exactly these entries (names unchecked); links when asked.
inline QByteArray componentZipBytes(const QString &path, const QList<std::pair<QString, QByteArray>> &entries,
                                    const QStringList &links = {})
{
    QList<TestZipEntry> zipEntries;
    for (const auto &[name, bytes] : entries)
        zipEntries.append({name, bytes, links.contains(name)});
    if (writeTestZip(path, zipEntries).isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zunds::test
