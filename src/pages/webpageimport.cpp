// An existing web page brought into the project as a code page: its markup
// with placeholders for the page settings, its same-site style sheets and
// scripts as attachments, its same-site media as assets.
#include "pages/webpageimport.h"

#include "assets/assetdownload.h"
#include "model/html/dom.h"
#include "model/html/parser.h"
#include "model/html/selector.h"
#include "model/html/serializer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

Q_LOGGING_CATEGORY(lcWebImport, "zunds.pages.import")

namespace zunds {

namespace {

// Ties the name of a page setting to the text that replaces its value in the markup.
struct ImportPlaceholder
{
    const char *key;
    const char *placeholder;
};

// The twitter and og rows share placeholders, but each key keeps its own value in the result.
// "title" is read from the title element, the other keys from meta elements.
constexpr ImportPlaceholder kImportPlaceholders[] = {
    {"title", "{zunds-meta-title}"},
    {"description", "{zunds-meta-description}"},
    {"keywords", "{zunds-meta-keywords}"},
    {"twitter:title", "{zunds-social-title}"},
    {"twitter:description", "{zunds-social-description}"},
    {"og:title", "{zunds-social-title}"},
    {"og:description", "{zunds-social-description}"},
};

// Works on the path alone, so a query does not count: /a/Logo.PNG?v=2 gives "png".
QString importExtension(const QUrl &url)
{
    return QFileInfo(url.path()).suffix().toLower();
}

// Relative values are taken from the page's address: on /blog/post.html, "../img/a.png" becomes
// /img/a.png. Blanks around the value are cut first.
QUrl importResolve(const QUrl &pageURL, const QString &value)
{
    return pageURL.resolved(QUrl(value.trimmed()));
}

// What one parse takes from the page: the files, in order, up to the count
// limit, and their local names.
struct ImportCollector
{
    QUrl pageURL;
    int maxFiles;
    QList<QUrl> resources;
    QList<QUrl> assets;
    ImportLocalNames names;
    int leftOut = 0;

    // Looks in both lists, so an address taken as a resource is not taken again as an asset.
    bool listed(const QUrl &url) const { return resources.contains(url) || assets.contains(url); }
    // Takes a same-site file into `list` once; false when the limit is reached.
    bool take(QList<QUrl> &list, const QUrl &url)
    {
        if (listed(url))
            return true;
        // The limit counts both lists together: with maxFiles 3, two resources and one asset leave
        // no room for a fourth file.
        if (resources.size() + assets.size() >= maxFiles) {
            ++leftOut;
            return false;
        }
        list.append(url);
        // Names are given as files are taken, so numbered names follow the order in the page;
        // later calls for the same address return the same name.
        names.nameFor(url);
        return true;
    }
};

// The media reference rule for one attribute value: a same-site media file
// becomes its local path (and joins the assets); over the limit it keeps its
// full address; anything else is unchanged.
std::optional<QString> importMediaPath(const QString &value, ImportCollector &files)
{
    const QUrl absolute = importResolve(files.pageURL, value);
    // Inline data: values end here too, since their scheme is neither http nor https.
    if (!isImportSameSite(absolute, files.pageURL))
        return std::nullopt;
    // Without the query, a.png?v=1 and a.png?v=2 count as one file with one local name.
    const QUrl stripped = urlWithoutQueryAndFragment(absolute);
    if (!importMediaExtensions().contains(importExtension(stripped)))
        return std::nullopt;
    // The full address is needed because a relative one would no longer lead to the site once the
    // page is part of the project.
    if (!files.take(files.assets, stripped))
        return absolute.toString(QUrl::FullyEncoded);
    return QStringLiteral("./img/%1").arg(files.names.nameFor(stripped));
}

// A srcset value with same-site media candidates pointing at their local names.
QString rewriteImportSrcset(const QString &value, ImportCollector &files)
{
    if (value.isEmpty())
        return QString();
    QStringList out;
    for (const QString &part : value.split(QLatin1Char(','))) {
        const QString candidate = part.trimmed();
        if (candidate.isEmpty())
            continue;
        // Repeated blanks yield empty pieces, which is why the descriptor is the last piece and
        // not the second: "a.jpg", two blanks, "2x" splits into three pieces. The result is
        // "./img/a.jpg 2x".
        QStringList pieces = candidate.split(QRegularExpression(QStringLiteral("[ \\t]")));
        const QString descriptor = pieces.size() >= 2 ? pieces.last() : QString();
        const std::optional<QString> local = importMediaPath(pieces.first(), files);
        if (!local)
            out << candidate;
        else
            out << (descriptor.isEmpty() ? *local : QStringLiteral("%1 %2").arg(*local, descriptor));
    }
    return out.join(QStringLiteral(", "));
}

// The last path segment, decoded, as one safe file name component: no
// folder separators, control characters or double quotes, no leading dots
// or blanks (never hidden), at most 120 characters with its extension kept.
QString importSafeBaseName(const QUrl &url)
{
    // The segment is cut out while still encoded and decoded afterwards, so an encoded slash does
    // not act as a separator: "a%2Fb.png" becomes "a/b.png" and then "a-b.png". Replacing
    // characters before decoding would let such slashes back in.
    const QString encoded = url.path(QUrl::FullyEncoded);
    QString name = QUrl::fromPercentEncoding(encoded.mid(encoded.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"') || c.unicode() < 0x20 ||
            c == QChar(0x7f))
            c = QLatin1Char('-');
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // An ending counts as the extension only up to 16 characters with its dot; a longer one stays
    // part of the stem and may be shortened with it.
    const QString suffix = dot >= 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - suffix.size());
    // ".htaccess" is all extension with an empty stem, so it ends up as "file.htaccess"; ".."
    // leaves nothing, and the empty result makes nameFor invent a name.
    while (!stem.isEmpty() && (stem.front().isSpace() || stem.front() == QLatin1Char('.')))
        stem.remove(0, 1);
    // The extension is taken off the 120 characters first: with ".jpeg" the stem may have 115.
    stem = stem.trimmed().left(120 - suffix.size());
    // A name that was all dots keeps its extension behind a name of its own.
    return stem.isEmpty() ? (suffix.size() > 1 ? QStringLiteral("file") + suffix : QString()) : stem + suffix;
}

} // namespace

// Built once from the placeholder table, in its order, so a new row there adds its key here as
// well.
const QStringList &importValueKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const ImportPlaceholder &p : kImportPlaceholders)
            k << QString::fromLatin1(p.key);
        return k;
    }();
    return keys;
}

// The entries must be lower case, because importExtension lowers what is compared with them.
const QStringList &importMediaExtensions()
{
    static const QStringList ext = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("webp"), QStringLiteral("svg"),  QStringLiteral("ico"),  QStringLiteral("mp3"),
        QStringLiteral("wav"),  QStringLiteral("ogg"),  QStringLiteral("m4a"),  QStringLiteral("mp4"),
        QStringLiteral("webm"), QStringLiteral("mov"),  QStringLiteral("m4v"),  QStringLiteral("pdf"),
        QStringLiteral("woff"), QStringLiteral("woff2"), QStringLiteral("ttf"), QStringLiteral("otf"),
        QStringLiteral("eot")};
    return ext;
}

bool isImportSameSite(const QUrl &url, const QUrl &pageURL)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (scheme != pageURL.scheme().toLower())
        return false;
    // Filling in the default port makes an https address with :443 equal to one without a port.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != pageURL.port(defaultPort))
        return false;
    const QString host = url.host().toLower();
    const QString page = pageURL.host().toLower();
    return !page.isEmpty() && (host == page || host.endsWith(QLatin1Char('.') + page));
}

// The lists, the local names and the written files are keyed by addresses in this form, so a
// lookup must use it too.
QUrl urlWithoutQueryAndFragment(const QUrl &url)
{
    QUrl out = url;
    out.setQuery(QString());
    out.setFragment(QString());
    return out.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Gives each address one name that no other address in this import has. The first file keeps its
// plain name and later ones are numbered before the extension: style.css, style-1.css,
// style-2.css, or a.min-1.js for a second a.min.js.
QString ImportLocalNames::nameFor(const QUrl &url)
{
    const auto found = m_names.constFind(url);
    if (found != m_names.cend())
        return *found;
    QString base = importSafeBaseName(url);
    if (base.isEmpty())
        base = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString name = base;
    const QFileInfo info(base);
    const QString stem = info.completeBaseName().isEmpty() ? base : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // Case is ignored so that Logo.png and logo.png do not overwrite each other on file systems
    // that treat them as the same name.
    for (int n = 1; m_taken.contains(name, Qt::CaseInsensitive); ++n)
        name = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
    m_taken << name;
    m_names.insert(url, name);
    return name;
}

// Edits the parsed document in place, step by step, and serializes it at the end. Any early return
// leaves html empty, which is how importWebPageFromURL recognizes a page it cannot use.
ImportedWebPage parseImportedWebPage(const QByteArray &data, const QUrl &pageURL, int maxFiles)
{
    ImportedWebPage result;
    // Every key is present from the start, with an empty value when the page does not have it or
    // cannot be read.
    for (const QString &key : importValueKeys())
        result.values.insert(key, QString());
    // A zero byte is taken as a sign that the data is not text.
    if (data.isEmpty() || !pageURL.isValid() || data.contains('\0'))
        return result;
    // Only valid UTF-8 is accepted; a page with accented letters in Latin-1 usually ends at the
    // error check.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError() || text.isEmpty())
        return result;
    const std::unique_ptr<html::Document> document = html::parseDocument(text);
    if (!document)
        return result;
    ImportCollector files{pageURL, maxFiles, {}, {}, {}, 0};

    for (const ImportPlaceholder &row : kImportPlaceholders) {
        const QString key = QString::fromLatin1(row.key);
        const QString placeholder = QString::fromLatin1(row.placeholder);
        if (key == QLatin1String("title")) {
            html::Element *title = html::querySelector(*document, QStringLiteral("title"));
            const QString value = title ? title->textContent() : QString();
            // A missing or empty title is left as it is and gets no placeholder.
            if (!value.isEmpty()) {
                result.values.insert(key, value);
                title->removeAllChildren();
                title->appendChild(std::make_unique<html::Text>(placeholder));
            }
            continue;
        }
        // The key may stand in name or in property, whatever its case. The first meta element with
        // content wins, and the break leaves later ones with the same key untouched.
        for (html::Element *meta : html::querySelectorAll(*document, QStringLiteral("meta"))) {
            const QString name = meta->attribute(u"name").toLower();
            const QString property = meta->attribute(u"property").toLower();
            const QString content = meta->attribute(u"content");
            if ((name == key || property == key) && !content.isEmpty()) {
                result.values.insert(key, content);
                meta->setAttribute(QStringLiteral("content"), placeholder);
                break;
            }
        }
    }

    // Collects the files of the matching elements. The element of a taken file is removed from the
    // markup, as the file comes back separately as an attachment; elements without the attribute,
    // such as inline scripts, and those from other sites stay.
    auto takeResources = [&](const QString &selector, const char *attribute, auto accept) {
        for (html::Element *element : html::querySelectorAll(*document, selector)) {
            const QString value = element->attribute(QString::fromLatin1(attribute));
            if (value.isEmpty() || !accept(*element))
                continue;
            const QUrl absolute = importResolve(pageURL, value);
            if (!isImportSameSite(absolute, pageURL))
                continue;
            // Over the limit the element stays, loading the file from the site.
            if (files.take(files.resources, urlWithoutQueryAndFragment(absolute)))
                element->detach();
            else
                element->setAttribute(QString::fromLatin1(attribute), absolute.toString(QUrl::FullyEncoded));
        }
    };
    // rel may hold several words, so "alternate stylesheet" matches too. Other links, such as
    // icons, are left for the media pass below.
    takeResources(QStringLiteral("link"), "href", [](const html::Element &e) {
        return e.attribute(u"rel").toLower().contains(QLatin1String("stylesheet"));
    });
    takeResources(QStringLiteral("script"), "src", [](const html::Element &) { return true; });

    // Lazy-load attributes.
    const struct
    {
        const char *tag, *from, *to;
    } lazy[] = {{"img", "data-src", "src"},
                {"source", "data-src", "src"},
                {"img", "data-srcset", "srcset"},
                {"source", "data-srcset", "srcset"}};
    // Has to run before the media pass, which then finds the real address: an image with src
    // "blank.gif" and data-src "photo.jpg" gets photo.jpg as its src, and blank.gif is not
    // collected from it.
    for (const auto &row : lazy)
        for (html::Element *element : html::querySelectorAll(*document, QString::fromLatin1(row.tag))) {
            const QString value = element->attribute(QString::fromLatin1(row.from));
            if (value.isEmpty())
                continue;
            element->setAttribute(QString::fromLatin1(row.to), value);
            element->removeAttribute(QString::fromLatin1(row.from));
        }

    const struct
    {
        const char *tag, *attribute;
    } media[] = {{"img", "src"},    {"img", "srcset"}, {"source", "src"}, {"source", "srcset"}, {"video", "src"},
                 {"video", "poster"}, {"audio", "src"}, {"iframe", "src"}, {"a", "href"},        {"link", "href"}};
    // Files are taken row by row, so when the limit is near, images come before video, audio and
    // linked files.
    for (const auto &row : media) {
        const QString attribute = QString::fromLatin1(row.attribute);
        for (html::Element *element : html::querySelectorAll(*document, QString::fromLatin1(row.tag))) {
            const QString value = element->attribute(attribute);
            if (value.isEmpty())
                continue;
            // A srcset holds several addresses, so it is taken apart and each candidate is treated
            // on its own.
            if (attribute == QLatin1String("srcset")) {
                element->setAttribute(attribute, rewriteImportSrcset(value, files));
                continue;
            }
            // Without a result the attribute stays as written; so a link to a PDF of the same site
            // turns local, while a link to another page does not change.
            if (const std::optional<QString> local = importMediaPath(value, files))
                element->setAttribute(attribute, *local);
        }
    }

    // Added after all passes, at the end of head and body, so these lines follow whatever the page
    // still contains there.
    if (html::Element *head = document->head())
        head->appendChild(std::make_unique<html::Text>(QStringLiteral("\n{zunds-base-css}\n{zunds-css-attachments}\n")));
    if (html::Element *body = document->body())
        body->appendChild(std::make_unique<html::Text>(QStringLiteral("\n{zunds-base-js}\n{zunds-js-attachments}\n")));
    result.html = html::outerHTML(*document);
    result.resources = files.resources;
    result.assets = files.assets;
    result.names = files.names.all();
    result.leftOut = files.leftOut;
    return result;
}

// --- fetching ---

struct WebPageImporter::Run
{
    QUrl pageURL;
    std::function<void(const WebPageImportOutcome &)> done;
    std::function<void(int done, int total)> progress;
    WebPageImportOutcome outcome;
    // Owns the run's downloads and deadline: deleting it ends them all.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QList<QUrl> queue;        // files still to fetch
    QHash<QUrl, QString> written; // address -> local file
    // Downloads under way; startNext keeps this at or below the parallel limit.
    int running = 0;
    // Finished downloads, failed ones included, so that progress reaches the total.
    int fetched = 0;
    qint64 total = 0;
    // Set once, by stop or finish. Both return early when it is set, so done is called at most
    // once per run.
    bool over = false;
};

WebPageImporter::WebPageImporter(QString downloadRoot, WebPageImportLimits limits, QObject *parent)
    : QObject(parent), m_root(std::move(downloadRoot)), m_limits(limits)
{
}

void WebPageImporter::importWebPageFromURL(const QUrl &url, std::function<void(const WebPageImportOutcome &)> done,
                                           std::function<void(int done, int total)> progress)
{
    auto run = std::make_shared<Run>();
    run->pageURL = url;
    run->done = std::move(done);
    run->progress = std::move(progress);
    // Keeps the run where cancel can find it; stop and finish take it out again.
    m_runs << run;
    if (!isDownloadableAddress(url, false)) {
        // Queued so that done is not called before this method has returned, even for an address
        // refused at once. If the run is cancelled first, stop hands the context over for deletion
        // and its over check ignores a late call.
        QMetaObject::invokeMethod(
            run->context.get(),
            [this, run] { stop(run, false, tr("Only web addresses starting with http:// or https:// can be imported.")); },
            Qt::QueuedConnection);
        return;
    }
    // However slowly a server answers, the import ends by its deadline.
    QTimer::singleShot(m_limits.deadlineMs, run->context.get(), [this, run] {
        // The deadline is told in whole minutes, rounded down but at least 1: 300000 ms gives 5
        // and 30000 ms gives 1.
        stop(run, false,
             tr("The import was stopped: the site answered too slowly (an import may take at most %1 minutes).")
                 .arg(std::max(1, m_limits.deadlineMs / 60000)));
    });
    DownloadLimits limits;
    limits.maxBytes = m_limits.pageBytes;
    limits.timeoutMs = m_limits.timeoutMs;
    downloadAssetData(url, limits, run->context.get(), [this, run](DownloadResult result) {
        if (run->over)
            return;
        if (!result.data) {
            stop(run, false, result.error);
            return;
        }
        // Only the start is compared, because the type often carries a charset, as in "text/html;
        // charset=utf-8".
        if (!result.contentType.trimmed().toLower().startsWith(QLatin1String("text/html"))) {
            stop(run, false, tr("The address did not answer with a web page."));
            return;
        }
        run->outcome.page = parseImportedWebPage(*result.data, run->pageURL, m_limits.maxFiles);
        if (run->outcome.page.html.isEmpty()) {
            stop(run, false, tr("The page could not be read as text."));
            return;
        }
        // From here the import counts as successful: a file that fails later is listed in errors
        // and does not undo the page.
        run->outcome.ok = true;
        // Style sheets and scripts are fetched before the media.
        run->queue = run->outcome.page.resources + run->outcome.page.assets;
        if (run->outcome.page.leftOut > 0)
            run->outcome.errors << tr("%1 files over the limit of %2 per import: left at their addresses on the site.")
                                       .arg(run->outcome.page.leftOut)
                                       .arg(m_limits.maxFiles);
        if (!run->queue.isEmpty()) {
            // A fresh identifier in the name gives each run a folder of its own, which stop can
            // delete without touching another run's files.
            const QString folder = QDir(m_root).filePath(
                QStringLiteral("zunds-site-download-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
            if (!QDir().mkpath(folder) ||
                !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
                run->outcome.errors << tr("The download folder could not be made.");
                // With an empty queue, startNext goes straight to finish and the page is delivered
                // without its files.
                run->queue.clear();
            } else {
                run->outcome.folder = folder;
            }
        }
        report(run);
        startNext(run);
    });
    // The page is not parsed yet at this point, so the first report normally says 0 of 0.
    report(run);
}

void WebPageImporter::cancel()
{
    // Loops over a copy, because stop removes the run from m_runs and holds it only by reference.
    for (const std::shared_ptr<Run> &run : QList<std::shared_ptr<Run>>(m_runs))
        stop(run, true, tr("The import was cancelled."));
}

void WebPageImporter::report(const std::shared_ptr<Run> &run)
{
    if (run->progress && !run->over)
        run->progress(run->fetched, int(run->outcome.page.resources.size() + run->outcome.page.assets.size()));
}

// Fills the free download slots from the queue. Each finished download calls it again, so it both
// keeps the run going and notices its end.
void WebPageImporter::startNext(const std::shared_ptr<Run> &run)
{
    const QUrl pageURL = run->pageURL;
    while (run->running < m_limits.parallel && !run->queue.isEmpty()) {
        const QUrl url = run->queue.takeFirst();
        ++run->running;
        DownloadLimits limits;
        // A file may use what is left of the total: with 20 per file, 50 in total and 45 used, the
        // limit is 5. The inner maximum keeps it from going negative.
        limits.maxBytes = std::min(m_limits.fileBytes, std::max<qint64>(0, m_limits.totalBytes - run->total));
        limits.timeoutMs = m_limits.timeoutMs;
        // A redirect is held to the same-site rule as the page's references, so a file does not
        // end up coming from a foreign host.
        limits.allowRedirect = [pageURL](const QUrl &to) { return isImportSameSite(to, pageURL); };
        downloadAssetData(url, limits, run->context.get(), [this, run, url](DownloadResult result) {
            if (run->over)
                return;
            // Must be counted down before startNext runs below, or the slot would stay taken and
            // the run would not finish.
            --run->running;
            ++run->fetched;
            // An empty file is neither written nor reported as an error; it is simply missing from
            // written.
            if (!result.data) {
                run->outcome.errors << QStringLiteral("%1: %2").arg(url.toDisplayString(), result.error);
            } else if (!result.data->isEmpty()) {
                run->total += result.data->size();
                const QString path = QDir(run->outcome.folder).filePath(run->outcome.page.names.value(url));
                // QSaveFile puts the data in place only on commit, so a failed write leaves no
                // half file under the final name.
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(*result.data) == result.data->size() && file.commit())
                    run->written.insert(url, path);
                else
                    run->outcome.errors << QStringLiteral("%1: %2").arg(url.toDisplayString(), file.errorString());
            }
            report(run);
            startNext(run);
        });
    }
    if (run->running == 0 && run->queue.isEmpty())
        finish(run);
}

// Ends a run before its files are in: nothing of it is kept.
void WebPageImporter::stop(const std::shared_ptr<Run> &run, bool cancelled, const QString &error)
{
    if (run->over)
        return;
    // Set before done is called, so a cancel from inside that callback finds nothing left to end.
    run->over = true;
    m_runs.removeOne(run);
    if (!cancelled)
        qCWarning(lcWebImport).noquote() << "❌ Download Failed:" << error;
    // Files already written go with the folder, which belongs to this run alone.
    if (!run->outcome.folder.isEmpty())
        QDir(run->outcome.folder).removeRecursively();
    // A fresh outcome, so the caller does not receive the parsed page or the paths of files just
    // deleted.
    WebPageImportOutcome outcome;
    outcome.cancelled = cancelled;
    outcome.error = error;
    // The downloads end with their owner (after this call: it may be one of theirs).
    run->context.release()->deleteLater();
    if (run->done)
        run->done(outcome);
}

// Ends a run whose page was read and sorts the written files into style sheet, attachments and
// assets. The download folder stays, because the outcome refers to files in it.
void WebPageImporter::finish(const std::shared_ptr<Run> &run)
{
    if (run->over)
        return;
    run->over = true;
    m_runs.removeOne(run);
    run->context.release()->deleteLater();
    WebPageImportOutcome &o = run->outcome;
    for (const QUrl &url : o.page.resources) {
        // Empty for a file that failed or had no content, which is then skipped.
        const QString path = run->written.value(url);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // Compares the name in the address, since the local name may have been numbered, as in
        // style-1.css. Such a file fills styleCSS instead of becoming an attachment, and one with
        // only blanks is dropped.
        if (QFileInfo(url.path()).fileName() == QLatin1String("style.css")) {
            if (!bytes.trimmed().isEmpty())
                o.styleCSS = QString::fromUtf8(bytes);
            continue;
        }
        o.attachments << QVariantMap{{QStringLiteral("Name"), QFileInfo(path).fileName()},
                                     {QStringLiteral("Path"), path},
                                     {QStringLiteral("Data"), bytes}};
    }
    // Keeps the order of the page and leaves out files that were not written.
    for (const QUrl &url : o.page.assets)
        if (run->written.contains(url))
            o.assetFiles << run->written.value(url);
    // These errors are also part of the outcome, where ok remains true.
    if (!o.errors.isEmpty())
        qCWarning(lcWebImport) << "Errors:" << o.errors;
    if (run->done)
        run->done(o);
}

} // namespace zunds
