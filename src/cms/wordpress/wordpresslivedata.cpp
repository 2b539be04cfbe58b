/*
 * Fetches a WordPress site's REST answers on a worker thread and turns them into records of
 * sanitised markup, escaped text and encoded addresses. getWordpressSiteData() asks for the index,
 * posts, pages and preview route, then queues one call back to the loader's thread, where m_data
 * is filled and getCustomPostData() starts a second worker for the project's own post types. A
 * round number per project ties an answer to the fetch that asked for it. The helpers in
 * wordpresslive keep no state, and previewSimScripts() turns the stored result into canvas
 * scripts.
 */
#include "cms/wordpress/wordpresslivedata.h"

#include "cms/wordpress/wordpresstransforms.h"
#include "model/html/notessanitizer.h"
#include "model/text/jsliteral.h"
#include "platform/jsonfetch.h"

#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

namespace wordpresslive {

namespace {

// Stands in for a post's content when the item has no usable "content".
const QString kBlurb = QStringLiteral("Just another amazing wordpress theme, built with Zunds.");

QVariant member(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key));
}

// The site's markup, inert: text formatting and links only.
QString siteMarkup(const QVariant &value)
{
    return html::sanitizeUpdateNotes(value.toString());
}

// A plain text of the site as page text.
QString siteText(const QVariant &value)
{
    return value.toString().toHtmlEscaped();
}

// An address of the site, fit for an attribute or a CSS url(): http(s)
// only, with the characters that could end either percent-encoded.
QString siteAddress(const QVariant &value)
{
    // Trimmed before the strict parse, so blanks around an address don't make it invalid.
    const QString text = value.toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test also refuses relative paths such as "/about", and the scheme test refuses
    // "javascript:" and "data:" addresses. Both give an empty string.
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\'': out += QStringLiteral("%27"); break;
        case '"': out += QStringLiteral("%22"); break;
        case '(': out += QStringLiteral("%28"); break;
        case ')': out += QStringLiteral("%29"); break;
        case '\\': out += QStringLiteral("%5C"); break;
        case '<': out += QStringLiteral("%3C"); break;
        case '>': out += QStringLiteral("%3E"); break;
        case ' ': out += QStringLiteral("%20"); break;
        // An entity rather than %26, because a percent-encoded ampersand would no longer separate
        // query parameters: "?a=1&b=2" becomes "?a=1&amp;b=2", which an HTML parser reads back as
        // the original.
        case '&': out += QStringLiteral("&amp;"); break;
        default:
            // Control characters and DEL are dropped instead of encoded. The space has its own
            // case above.
            if (c.unicode() > 0x20 && c.unicode() != 0x7f)
                out += c;
        }
    }
    return out;
}

// `key` of `map` through `clean` when the answer has it (even empty), else
// the fallback.
template <typename Clean>
QString present(const QVariantMap &map, const QString &key, Clean clean, const QString &fallback)
{
    // The test is for the key, not for a useful value: a null value, or an address that
    // siteAddress() refuses, gives an empty string and not the fallback.
    return map.contains(key) ? clean(map.value(key)) : fallback;
}

// The first entry of a list under "_embedded", where the "_embed" query parameter makes WordPress
// put linked records. A missing level converts to an empty map or list, so callers get an empty
// map and end at their fallbacks.
QVariantMap firstEmbedded(const QVariantMap &item, const char *key)
{
    const QVariantList list = member(item, "_embedded").toMap().value(QLatin1String(key)).toList();
    return list.isEmpty() ? QVariantMap() : list.first().toMap();
}

// Accepts both shapes a text can have: an object such as {"rendered": "<b>Hi</b>"} gives the
// sanitised inner markup, a plain value is sanitised itself. A missing key, or an object without
// "rendered", gives the fallback as it stands.
QString rendered(const QVariantMap &map, const char *key, const QString &fallback)
{
    if (!map.contains(QLatin1String(key)))
        return fallback;
    const QVariant value = member(map, key);
    const QVariantMap object = value.toMap();
    if (value.typeId() == QMetaType::QVariantMap)
        return object.contains(QStringLiteral("rendered")) ? siteMarkup(object.value(QStringLiteral("rendered")))
                                                           : fallback;
    return siteMarkup(value);
}

} // namespace

QString getWPExcerptText(const QString &excerpt)
{
    // Matches the bare tags literally; other markup in the excerpt stays.
    QString out = excerpt;
    out.remove(QStringLiteral("<p>"));
    out.remove(QStringLiteral("</p>"));
    return out;
}

QString customPostSlug(const QString &name)
{
    // The key the theme registers the post type under, so its posts are
    // asked where the site serves them.
    return wordpressSlug(name);
}

std::optional<QString> siteAddressProblem(const QString &siteWebAddress)
{
    // A value of blanks counts as no address. Other kinds of address pass here and are left to the
    // fetch.
    const QString address = siteWebAddress.trimmed();
    if (address.isEmpty())
        return QStringLiteral("There is no web address URL set in project settings. Please set it to a URL of a "
                              "site that is currently running Wordpress.");
    return std::nullopt;
}

QUrl apiBase(const QString &siteWebAddress)
{
    // The slash at the end of "wp-json/" matters: QUrl::resolved() replaces what follows the last
    // slash, so without it "wp/v2/posts" would take the place of "wp-json" instead of going below
    // it.
    QString base = siteWebAddress.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + QStringLiteral("wp-json/"));
}

QString siteDomain(const QString &siteWebAddress)
{
    // Text without a scheme, such as "example.com", parses as a path and has no host, so the
    // trimmed text itself is returned.
    const QUrl url(siteWebAddress.trimmed());
    return url.host().isEmpty() ? siteWebAddress.trimmed() : url.host();
}

// Builds the flat record whose keys the placeholder table of the simulation reads. Fixed keys are
// inserted even when the item lacks them, with a fallback or an empty string; custom fields are
// inserted only when the post carries them.
QVariantMap postRecord(const QVariantMap &item, const QStringList &fields, QStringList *found)
{
    QVariantMap r;
    r.insert(QStringLiteral("title"), rendered(item, "title", QStringLiteral("Post Title")));
    r.insert(QStringLiteral("content"), rendered(item, "content", kBlurb));
    // The tags are stripped from the already sanitised excerpt, so excerptText needs no second
    // pass.
    const QString excerpt = rendered(item, "excerpt", QStringLiteral("This is the except placeholder for the post."));
    r.insert(QStringLiteral("excerpt"), excerpt);
    r.insert(QStringLiteral("excerptText"), getWPExcerptText(excerpt));
    r.insert(QStringLiteral("publishDate"), present(item, QStringLiteral("date"), siteText, QStringLiteral("01/01/2020")));
    r.insert(QStringLiteral("editDate"), present(item, QStringLiteral("modified"), siteText, QStringLiteral("01/01/2020")));
    r.insert(QStringLiteral("url"), present(item, QStringLiteral("link"), siteAddress, QString()));

    // A post without a featured image gives an empty map here, and the thumb values below all
    // become empty strings.
    const QVariantMap media = firstEmbedded(item, "wp:featuredmedia");
    const QVariantMap sizes = media.value(QStringLiteral("media_details")).toMap().value(QStringLiteral("sizes")).toMap();
    // A size the site didn't produce yields an empty address; the full image is not put in its
    // place.
    auto sized = [&sizes](const char *size) {
        const QVariantMap one = sizes.value(QLatin1String(size)).toMap();
        return present(one, QStringLiteral("source_url"), siteAddress, QString());
    };
    r.insert(QStringLiteral("thumbURL"), present(media, QStringLiteral("source_url"), siteAddress, QString()));
    r.insert(QStringLiteral("thumbURLSmall"), sized("thumbnail"));
    r.insert(QStringLiteral("thumbURLMedium"), sized("medium"));
    r.insert(QStringLiteral("thumbURLLarge"), sized("large"));
    r.insert(QStringLiteral("thumbTitle"), rendered(media, "title", QString()));
    r.insert(QStringLiteral("thumbCaption"), rendered(media, "caption", QString()));
    r.insert(QStringLiteral("thumbAltText"), present(media, QStringLiteral("alt_text"), siteText, QString()));

    const QVariantMap author = firstEmbedded(item, "author");
    r.insert(QStringLiteral("author"), present(author, QStringLiteral("name"), siteText, QStringLiteral("Alex Morgan")));
    r.insert(QStringLiteral("authorBio"), present(author, QStringLiteral("description"), siteText,
                                                  QStringLiteral("This is the placeholder for a authors bio.")));
    r.insert(QStringLiteral("authorWebsite"),
             present(author, QStringLiteral("url"), siteAddress, QStringLiteral("https://www.example.com")));
    r.insert(QStringLiteral("authorLink"), present(author, QStringLiteral("link"), siteAddress, QString()));
    r.insert(QStringLiteral("authorID"), present(author, QStringLiteral("id"), siteText, QString()));

    const QVariantMap meta = member(item, "post-meta-fields").toMap();
    if (!meta.isEmpty()) {
        for (const QString &field : fields) {
            // A field the post lacks gets no key at all, which lets simulateCustomFields() tell a
            // missing value from an empty one.
            if (field.isEmpty() || !meta.contains(field))
                continue;
            const QVariant value = meta.value(field);
            const QVariantList values = value.toList();
            // A list value is reduced to its first entry: ["red", "blue"] becomes "red". value(0)
            // on an empty list gives an invalid variant, which turns into an empty string.
            r.insert(field, siteText(value.typeId() == QMetaType::QVariantList ? values.value(0) : value));
            // The list is shared by all records of a fetch, so the check keeps a field name from
            // being listed once per post. A null pointer means the caller doesn't want the names.
            if (found && !found->contains(field))
                *found << field;
        }
    }
    return r;
}

QVariantList postRecords(const std::optional<QVariant> &answer, const QStringList &fields, QStringList *found)
{
    QVariantList out;
    // A failed request has no value, and WordPress reports an error as an object rather than a
    // list; both end as an empty list. Entries that are not objects are skipped below.
    if (!answer || answer->typeId() != QMetaType::QVariantList)
        return out;
    for (const QVariant &item : answer->toList())
        if (item.typeId() == QMetaType::QVariantMap)
            out << postRecord(item.toMap(), fields, found);
    return out;
}

QVariantList menuItems(const QVariant &menu)
{
    QVariantList out;
    if (menu.typeId() != QMetaType::QVariantList)
        return out;
    for (const QVariant &entry : menu.toList()) {
        const QVariantMap item = entry.toMap();
        const QVariant parent = item.value(QStringLiteral("menu_item_parent"));
        bool isNumber = false;
        // Reading the parent through text takes both 0 and "0". toInt() also returns 0 for text
        // that is no number, so the flag is needed: "0" is kept, "12" is a submenu entry and
        // skipped, "abc" is skipped through the flag. The flag must be tested after the conversion
        // that sets it.
        if (!parent.isValid() || parent.isNull() || parent.toString().toInt(&isNumber) != 0 || !isNumber)
            continue;
        out << QVariantMap{{QStringLiteral("title"), siteText(item.value(QStringLiteral("title")))},
                           {QStringLiteral("url"), siteAddress(item.value(QStringLiteral("url")))}};
    }
    return out;
}

QVariantList widgets(const QVariant &list)
{
    QVariantList out;
    if (list.typeId() != QMetaType::QVariantList)
        return out;
    static const QRegularExpression notID(QStringLiteral("[^A-Za-z0-9_-]"));
    for (const QVariant &entry : list.toList()) {
        const QVariantMap item = entry.toMap();
        // The id is reduced to letters, digits, "_" and "-" because it isn't escaped like the
        // other texts: "text-2" stays, "a<b" becomes "ab". If nothing is left, "0" is used, as for
        // a missing id.
        QString id = item.contains(QStringLiteral("id")) ? item.value(QStringLiteral("id")).toString() : QStringLiteral("0");
        id.remove(notID);
        out << QVariantMap{
            {QStringLiteral("id"), id.isEmpty() ? QStringLiteral("0") : id},
            {QStringLiteral("name"), present(item, QStringLiteral("name"), siteText, QStringLiteral("Widget"))},
            {QStringLiteral("content"), present(item, QStringLiteral("content"), siteMarkup, QStringLiteral("No Content"))}};
    }
    return out;
}

// Returns the scripts in the order they have to run: the arrays are reset first, then a name and a
// count are pushed per group, so both arrays share their indexes.
QStringList previewSimScripts(const WordpressLiveData &data)
{
    QStringList scripts;
    // The site's limit less one: a "postCount" of "10" gives 9, the same as the default for a site
    // that sent no limit.
    int postCount = 9;
    if (data.site.contains(QStringLiteral("postCount")))
        postCount = data.site.value(QStringLiteral("postCount")).toString().toInt() - 1;
    if (!data.postGroups.isEmpty()) {
        scripts << QStringLiteral("wpSimPostNameArray = [];wpSimLoadedPostCountArray= [];");
        for (const QVariant &entry : data.postGroups) {
            const QVariantMap group = entry.toMap();
            QString name = group.value(QStringLiteral("name")).toString();
            // The canvas gets "post" for the ordinary posts; other groups go by their slug.
            if (name == QLatin1String("master-post"))
                name = QStringLiteral("post");
            scripts << QStringLiteral("wpSimPostNameArray.push(%1);").arg(jsLiteral(name));
            scripts << QStringLiteral("wpSimLoadedPostCountArray.push(%1);")
                           .arg(group.value(QStringLiteral("array")).toList().size());
        }
    }
    scripts << QStringLiteral("wordpressSimMenuItems = %1; wpSimPostCount = %2; wpSimLoadedWidgetCount = %3;")
                   .arg(data.menuItems.size())
                   .arg(postCount)
                   .arg(data.widgets.size());
    return scripts;
}

} // namespace wordpresslive

using namespace wordpresslive;

WordpressLiveLoader::WordpressLiveLoader(QObject *parent) : QObject(parent) {}

const WordpressLiveData &WordpressLiveLoader::data(const QString &projectID) const
{
    // The shared empty value lets callers read an unknown project without a check. For a known one
    // the reference points into m_data, so don't hold it across calls that may change the hash.
    static const WordpressLiveData none;
    auto it = m_data.constFind(projectID);
    return it == m_data.constEnd() ? none : *it;
}

// Returns as soon as the worker is started; results are announced by the signals. The checks come
// before any change, so a refused request leaves the stored data as it was.
bool WordpressLiveLoader::getWordpressSiteData(const Request &request)
{
    if (m_busy || request.projectID.isEmpty() || siteAddressProblem(request.siteWebAddress))
        return false;
    // operator[] creates the entry, so hasData() is true from here on, before an answer is in. The
    // two cleared lists are appended to later; the other members are replaced whole, so their old
    // values last until the index has arrived, and stay if it fails.
    WordpressLiveData &d = m_data[request.projectID];
    d.postGroups.clear();
    d.foundFields.clear();
    // Set before loadingStarted is emitted, so a slot that asks for another fetch at once is
    // refused.
    m_busy = true;
    const quint64 round = ++m_nextRound;
    m_rounds[request.projectID] = round;
    const QString domain = siteDomain(request.siteWebAddress);
    emit loadingStarted(request.projectID, domain);

    const QUrl base = apiBase(request.siteWebAddress);
    // The settings are copied here so that the worker doesn't read members of the loader.
    JsonFetchOptions options;
    options.timeoutMs = m_timeoutMs;
    options.tls = m_tls;
    QPointer<WordpressLiveLoader> self(this);
    (void)QtConcurrent::run([self, request, base, options, round, domain] {
        // One after the other: the site is asked one thing at a time.
        const auto index = getJsonDataFromURL(base, options);
        std::optional<QVariant> posts, pages, summary;
        // If the index fails, the other three requests are not made and their answers stay without
        // a value.
        if (index) {
            // "_embed" is what brings the author and the featured image along; without it
            // postRecord() would use fallbacks for them.
            posts = getJsonDataFromURL(base.resolved(QUrl(QStringLiteral("wp/v2/posts?per_page=15&_embed"))), options);
            pages = getJsonDataFromURL(base.resolved(QUrl(QStringLiteral("wp/v2/pages?per_page=15&_embed"))), options);
            summary = getJsonDataFromURL(base.resolved(QUrl(QStringLiteral("wp/v2/zunds_preview"))), options);
        }
        if (!self)
            return;
        // Queued to the loader's thread, so m_data, m_rounds and m_busy are changed there and need
        // no lock.
        QMetaObject::invokeMethod(
            self.data(),
            [self, request, round, domain, index, posts, pages, summary] {
                if (!self)
                    return;
                // Released before the early returns, so a failed fetch doesn't block the next one.
                self->m_busy = false;
                if (self->m_rounds.value(request.projectID) != round)
                    return;
                // Looked up again, not captured: the hash may have changed meanwhile, and an entry
                // removed by forget() is created anew.
                WordpressLiveData &d = self->m_data[request.projectID];
                // The index alone decides about failure. Posts, pages or the preview route may
                // fail, and then leave empty lists in a fetch that counts as finished.
                if (!index || index->typeId() != QMetaType::QVariantMap) {
                    emit self->loadingFailed(request.projectID, domain);
                    return;
                }
                const QVariantMap site = index->toMap();
                d.site = QVariantMap{{QStringLiteral("name"), siteText(site.value(QStringLiteral("name")))},
                                     {QStringLiteral("description"), siteText(site.value(QStringLiteral("description")))},
                                     {QStringLiteral("url"), siteAddress(site.value(QStringLiteral("home")))}};
                // The ordinary posts must be the first group, as the page simulation takes its
                // default records from there.
                d.postGroups << QVariantMap{{QStringLiteral("name"), QStringLiteral("master-post")},
                                            {QStringLiteral("array"),
                                             postRecords(posts, request.customFieldNames, &d.foundFields)}};
                d.pages = postRecords(pages, request.customFieldNames, &d.foundFields);
                const QVariantMap preview = summary ? summary->toMap() : QVariantMap();
                d.menuItems = menuItems(preview.value(QStringLiteral("menu")));
                d.widgets = widgets(preview.value(QStringLiteral("widgets")));
                const QVariant maxPosts = preview.value(QStringLiteral("max_posts"));
                // The site map was replaced above, so without a limit the key is absent and
                // previewSimScripts() uses its default.
                if (maxPosts.isValid() && !maxPosts.isNull())
                    d.site.insert(QStringLiteral("postCount"), maxPosts.toString());
                // Without custom post types this emits customPostsLoaded at once, ahead of
                // loadingFinished. Otherwise the answers are queued and that signal comes later.
                self->getCustomPostData(request, round);
                emit self->loadingFinished(request.projectID, domain);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Runs after m_busy was released, so a new fetch of the same project can start while these
// requests are under way. The round passed in is how its late answers are recognised and dropped.
void WordpressLiveLoader::getCustomPostData(const Request &request, quint64 round)
{
    QStringList slugs;
    for (const QString &name : request.customPostNames) {
        const QString slug = customPostSlug(name);
        if (!slug.isEmpty())
            slugs << slug;
    }
    // Listeners waiting for the signal get it even when there is nothing to ask.
    if (slugs.isEmpty()) {
        emit customPostsLoaded(request.projectID);
        return;
    }
    // All slashes at the end are removed because the pattern below brings its own: "blog//"
    // becomes "blog".
    QString site = request.siteWebAddress.trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    JsonFetchOptions options;
    options.timeoutMs = m_timeoutMs;
    options.tls = m_tls;
    QPointer<WordpressLiveLoader> self(this);
    (void)QtConcurrent::run([self, request, site, slugs, options, round] {
        for (qsizetype i = 0; i < slugs.size(); ++i) {
            const QString slug = slugs.at(i);
            // The two-argument arg() fills both places in one pass, so a "%20" in the address
            // isn't taken for a place marker, as it could be with chained calls.
            const auto answer = getJsonDataFromURL(
                QUrl(QStringLiteral("%1/wp-json/wp/v2/%2?per_page=15&_embed").arg(site, slug)), options);
            if (!self)
                return;
            // Answers are queued one by one from this thread, so the groups arrive in the order of
            // the slugs and the last one can carry the signal.
            const bool last = i == slugs.size() - 1;
            QMetaObject::invokeMethod(
                self.data(),
                [self, request, slug, answer, round, last] {
                    // A later fetch of the project owns its lists now.
                    if (!self || self->m_rounds.value(request.projectID) != round)
                        return;
                    WordpressLiveData &d = self->m_data[request.projectID];
                    // A failed answer still adds its group, with an empty list.
                    d.postGroups << QVariantMap{
                        {QStringLiteral("name"), slug},
                        {QStringLiteral("array"), postRecords(answer, request.customFieldNames, &d.foundFields)}};
                    if (last)
                        emit self->customPostsLoaded(request.projectID);
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace zunds
