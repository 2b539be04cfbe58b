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
#include <QUuid>

Q_LOGGING_CATEGORY(lcWebImport, "zunds.pages.import")

namespace zunds {

namespace {

struct ImportPlaceholder
{
    const char *key;
    const char *placeholder;
};

constexpr ImportPlaceholder kImportPlaceholders[] = {
    {"title", "{zunds-meta-title}"},
    {"description", "{zunds-meta-description}"},
    {"keywords", "{zunds-meta-keywords}"},
    {"twitter:title", "{zunds-social-title}"},
    {"twitter:description", "{zunds-social-description}"},
    {"og:title", "{zunds-social-title}"},
    {"og:description", "{zunds-social-description}"},
};

QString importExtension(const QUrl &url)
{
    return QFileInfo(url.path()).suffix().toLower();
}

QUrl importResolve(const QUrl &pageURL, const QString &value)
{
    return pageURL.resolved(QUrl(value.trimmed()));
}

void importAppendOnce(QList<QUrl> &list, const QUrl &url)
{
    if (!list.contains(url))
        list.append(url);
}

// The media reference rule for one attribute value: a same-site media file
// becomes its local path (and joins `assets`); anything else is unchanged.
std::optional<QString> importMediaPath(const QString &value, const QUrl &pageURL, const QString &host,
                                       QList<QUrl> &assets, ImportLocalNames &names)
{
    const QUrl absolute = importResolve(pageURL, value);
    if (!isImportSameSite(absolute, host))
        return std::nullopt;
    const QUrl stripped = urlWithoutQueryAndFragment(absolute);
    if (!importMediaExtensions().contains(importExtension(stripped)))
        return std::nullopt;
    importAppendOnce(assets, stripped);
    return QStringLiteral("./img/%1").arg(names.nameFor(stripped));
}

// The last path segment, decoded, as one safe file name component.
QString importSafeBaseName(const QUrl &url)
{
    const QString encoded = url.path(QUrl::FullyEncoded);
    QString name = QUrl::fromPercentEncoding(encoded.mid(encoded.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c == QChar(0x7f))
            c = QLatin1Char('-');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed().left(120);
    return name;
}

} // namespace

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

bool isImportSameSite(const QUrl &url, const QString &pageHost)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    const QString page = pageHost.toLower();
    return !page.isEmpty() && (host == page || host.endsWith(QLatin1Char('.') + page));
}

QUrl urlWithoutQueryAndFragment(const QUrl &url)
{
    QUrl out = url;
    out.setQuery(QString());
    out.setFragment(QString());
    return out.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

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
    for (int n = 1; m_taken.contains(name, Qt::CaseInsensitive); ++n)
        name = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
    m_taken << name;
    m_names.insert(url, name);
    return name;
}

QString rewriteImportSrcset(const QString &value, const QUrl &pageURL, const QString &pageHost,
                            QList<QUrl> &assets, ImportLocalNames &names)
{
    if (value.isEmpty())
        return QString();
    QStringList out;
    for (const QString &part : value.split(QLatin1Char(','))) {
        const QString candidate = part.trimmed();
        if (candidate.isEmpty())
            continue;
        QStringList pieces = candidate.split(QRegularExpression(QStringLiteral("[ \\t]")));
        const QString descriptor = pieces.size() >= 2 ? pieces.last() : QString();
        const std::optional<QString> local = importMediaPath(pieces.first(), pageURL, pageHost, assets, names);
        if (!local)
            out << candidate;
        else
            out << (descriptor.isEmpty() ? *local : QStringLiteral("%1 %2").arg(*local, descriptor));
    }
    return out.join(QStringLiteral(", "));
}

ImportedWebPage parseImportedWebPage(const QByteArray &data, const QUrl &pageURL)
{
    ImportedWebPage result;
    for (const QString &key : importValueKeys())
        result.values.insert(key, QString());
    if (data.isEmpty() || !pageURL.isValid() || data.contains('\0'))
        return result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError() || text.isEmpty())
        return result;
    const std::unique_ptr<html::Document> document = html::parseDocument(text);
    if (!document)
        return result;
    const QString host = pageURL.host().toLower();
    ImportLocalNames names;

    for (const ImportPlaceholder &row : kImportPlaceholders) {
        const QString key = QString::fromLatin1(row.key);
        const QString placeholder = QString::fromLatin1(row.placeholder);
        if (key == QLatin1String("title")) {
            html::Element *title = html::querySelector(*document, QStringLiteral("title"));
            const QString value = title ? title->textContent() : QString();
            if (!value.isEmpty()) {
                result.values.insert(key, value);
                title->removeAllChildren();
                title->appendChild(std::make_unique<html::Text>(placeholder));
            }
            continue;
        }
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

    auto takeResources = [&](const QString &selector, const char *attribute, auto accept) {
        for (html::Element *element : html::querySelectorAll(*document, selector)) {
            const QString value = element->attribute(QString::fromLatin1(attribute));
            if (value.isEmpty() || !accept(*element))
                continue;
            const QUrl absolute = importResolve(pageURL, value);
            if (!isImportSameSite(absolute, host))
                continue;
            const QUrl stripped = urlWithoutQueryAndFragment(absolute);
            importAppendOnce(result.resources, stripped);
            names.nameFor(stripped);
            element->detach();
        }
    };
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
    for (const auto &row : media) {
        const QString attribute = QString::fromLatin1(row.attribute);
        for (html::Element *element : html::querySelectorAll(*document, QString::fromLatin1(row.tag))) {
            const QString value = element->attribute(attribute);
            if (value.isEmpty())
                continue;
            if (attribute == QLatin1String("srcset")) {
                element->setAttribute(attribute, rewriteImportSrcset(value, pageURL, host, result.assets, names));
                continue;
            }
            if (const std::optional<QString> local = importMediaPath(value, pageURL, host, result.assets, names))
                element->setAttribute(attribute, *local);
        }
    }

    if (html::Element *head = document->head())
        head->appendChild(std::make_unique<html::Text>(QStringLiteral("\n{zunds-base-css}\n{zunds-css-attachments}\n")));
    if (html::Element *body = document->body())
        body->appendChild(std::make_unique<html::Text>(QStringLiteral("\n{zunds-base-js}\n{zunds-js-attachments}\n")));
    result.html = html::outerHTML(*document);
    result.names = names.all();
    return result;
}

// --- fetching ---

struct WebPageImporter::Run
{
    QUrl pageURL;
    std::function<void(const WebPageImportOutcome &)> done;
    WebPageImportOutcome outcome;
    QList<QUrl> queue;        // files still to fetch
    QHash<QUrl, bool> isMedia;
    QHash<QUrl, QString> written; // address -> local file
    int running = 0;
    qint64 total = 0;
};

WebPageImporter::WebPageImporter(QString downloadRoot, WebPageImportLimits limits, QObject *parent)
    : QObject(parent), m_root(std::move(downloadRoot)), m_limits(limits)
{
}

void WebPageImporter::importWebPageFromURL(const QUrl &url, std::function<void(const WebPageImportOutcome &)> done)
{
    auto run = std::make_shared<Run>();
    run->pageURL = url;
    run->done = std::move(done);
    auto fail = [run](const QString &error) {
        qCWarning(lcWebImport).noquote() << "❌ Download Failed:" << error;
        run->outcome.error = error;
        if (run->done)
            run->done(run->outcome);
    };
    if (!isDownloadableAddress(url, false)) {
        QMetaObject::invokeMethod(this, [fail] { fail(tr("Only web addresses starting with http:// or https:// can be imported.")); },
                                  Qt::QueuedConnection);
        return;
    }
    DownloadLimits limits;
    limits.maxBytes = m_limits.pageBytes;
    limits.timeoutMs = m_limits.timeoutMs;
    downloadAssetData(url, limits, this, [this, run, fail](DownloadResult result) {
        if (!result.data) {
            fail(result.error);
            return;
        }
        if (!result.contentType.trimmed().toLower().startsWith(QLatin1String("text/html"))) {
            fail(tr("The address did not answer with a web page."));
            return;
        }
        run->outcome.page = parseImportedWebPage(*result.data, run->pageURL);
        if (run->outcome.page.html.isEmpty()) {
            fail(tr("The page could not be read as text."));
            return;
        }
        run->outcome.ok = true;
        run->queue = run->outcome.page.resources + run->outcome.page.assets;
        for (const QUrl &u : run->outcome.page.assets)
            run->isMedia.insert(u, true);
        if (!run->queue.isEmpty()) {
            const QString folder = QDir(m_root).filePath(
                QStringLiteral("zunds-site-download-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
            if (!QDir().mkpath(folder) ||
                !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
                run->outcome.errors << tr("The download folder could not be made.");
                run->queue.clear();
            } else {
                run->outcome.folder = folder;
            }
        }
        startNext(run);
    });
}

void WebPageImporter::startNext(const std::shared_ptr<Run> &run)
{
    while (run->running < m_limits.parallel && !run->queue.isEmpty()) {
        const QUrl url = run->queue.takeFirst();
        ++run->running;
        DownloadLimits limits;
        limits.maxBytes = std::min(m_limits.fileBytes, std::max<qint64>(0, m_limits.totalBytes - run->total));
        limits.timeoutMs = m_limits.timeoutMs;
        downloadAssetData(url, limits, this, [this, run, url](DownloadResult result) {
            --run->running;
            if (!result.data) {
                run->outcome.errors << QStringLiteral("%1: %2").arg(url.toDisplayString(), result.error);
            } else if (!result.data->isEmpty()) {
                run->total += result.data->size();
                const QString path = QDir(run->outcome.folder).filePath(run->outcome.page.names.value(url));
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(*result.data) == result.data->size() && file.commit())
                    run->written.insert(url, path);
                else
                    run->outcome.errors << QStringLiteral("%1: %2").arg(url.toDisplayString(), file.errorString());
            }
            startNext(run);
        });
    }
    if (run->running == 0 && run->queue.isEmpty())
        finish(run);
}

void WebPageImporter::finish(const std::shared_ptr<Run> &run)
{
    WebPageImportOutcome &o = run->outcome;
    for (const QUrl &url : o.page.resources) {
        const QString path = run->written.value(url);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (QFileInfo(url.path()).fileName() == QLatin1String("style.css")) {
            if (!bytes.trimmed().isEmpty())
                o.styleCSS = QString::fromUtf8(bytes);
            continue;
        }
        o.attachments << QVariantMap{{QStringLiteral("Name"), QFileInfo(path).fileName()},
                                     {QStringLiteral("Path"), path},
                                     {QStringLiteral("Data"), bytes}};
    }
    for (const QUrl &url : o.page.assets)
        if (run->written.contains(url))
            o.assetFiles << run->written.value(url);
    if (!o.errors.isEmpty())
        qCWarning(lcWebImport) << "Errors:" << o.errors;
    if (run->done)
        run->done(o);
}

} // namespace zunds
