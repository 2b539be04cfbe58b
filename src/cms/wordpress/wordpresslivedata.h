#pragma once

#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// What a WordPress site's REST API told about it, for the simulation of its
// placeholders. Every text in it is safe to put into a page as it stands:
// the site's markup went through the notes sanitiser (no scripts, frames,
// handlers or media), its plain texts are HTML-escaped and its addresses are
// http(s) addresses percent-encoded so no quote or bracket ends an attribute
// or a CSS url().
struct WordpressLiveData
{
    QVariantMap site;          // name, description, url, postCount
    QVariantList postGroups;   // {name, array}: "master-post", then the post types' slugs
    QVariantList pages;        // post records of the site's pages
    QVariantList menuItems;    // {title, url}
    QVariantList widgets;      // {id, name, content}
    QStringList foundFields;   // custom field names some post carried
};

namespace wordpresslive {

// A rendered excerpt without its paragraph tags.
QString getWPExcerptText(const QString &excerpt);
// A custom post type's slug in the site's addresses: the key the theme
// registers it under (`wordpressPostTypeSlug`).
QString customPostSlug(const QString &name);
// Why the project's web address cannot be fetched from (there is none), or
// nothing. Any http(s) address is asked; no credentials go with the requests,
// and an https site is never followed down to http. Another kind of address
// ends in the fetch's failure.
std::optional<QString> siteAddressProblem(const QString &siteWebAddress);
// "<address>/wp-json/"
QUrl apiBase(const QString &siteWebAddress);
// The site's domain, for the texts around a fetch.
QString siteDomain(const QString &siteWebAddress);

// One record per item of a posts answer (fallbacks for what is missing);
// `fields` are the project's custom field names, `found` collects those
// that a post carried.
QVariantMap postRecord(const QVariantMap &item, const QStringList &fields, QStringList *found);
QVariantList postRecords(const std::optional<QVariant> &answer, const QStringList &fields, QStringList *found);
// The top-level menu items ({title, url}) of the preview route's `menu`.
QVariantList menuItems(const QVariant &menu);
// The widgets ({id, name, content}) of the preview route's `widgets`.
QVariantList widgets(const QVariant &widgets);

// The scripts that give the canvas the counts its simulation shows.
QStringList previewSimScripts(const WordpressLiveData &data);

} // namespace wordpresslive

// Loads the live data of the open projects' sites, one project at a time,
// off the main thread. A fetch's answers are dropped when a newer fetch of
// the same project started meanwhile.
class WordpressLiveLoader : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString projectID;
        QString siteWebAddress;
        QStringList customPostNames, customFieldNames;
    };

    explicit WordpressLiveLoader(QObject *parent = nullptr);

    // TLS settings of the requests (the defaults unless set).
    void setTlsConfiguration(const QSslConfiguration &tls) { m_tls = tls; }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Starts a fetch; false (and nothing happens) while one runs or when
    // the address cannot be fetched from.
    bool getWordpressSiteData(const Request &request);
    bool busy() const { return m_busy; }

    const WordpressLiveData &data(const QString &projectID) const;
    bool hasData(const QString &projectID) const { return m_data.contains(projectID); }
    void forget(const QString &projectID) { m_data.remove(projectID); }

Q_SIGNALS:
    void loadingStarted(const QString &projectID, const QString &domain);
    void loadingFinished(const QString &projectID, const QString &domain);
    void loadingFailed(const QString &projectID, const QString &domain);
    // The custom post types' answers are in as well.
    void customPostsLoaded(const QString &projectID);

private:
    void getCustomPostData(const Request &request, quint64 round);

    QHash<QString, WordpressLiveData> m_data;
    QHash<QString, quint64> m_rounds;
    quint64 m_nextRound = 0;
    bool m_busy = false;
    int m_timeoutMs = 30000;
    QSslConfiguration m_tls = QSslConfiguration::defaultConfiguration();
};

} // namespace zunds
