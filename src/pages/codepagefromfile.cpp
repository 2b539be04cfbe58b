// A code page made from an HTML or PHP file dropped on the navigator.
#include "pages/pageoperations.h"

#include "model/freenames.h"
#include "model/html/parser.h"
#include "model/html/selector.h"
#include "pages/pagenames.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zunds {

namespace {

// The file's text in the encoding its byte-order mark or meta tag names,
// UTF-8 otherwise; nothing for a file that is not text.
std::optional<QString> readTextFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The check runs on the raw bytes, before decoding, so an image or archive with a web page's
    // suffix is refused at its first zero byte.
    if (bytes.contains('\0')) {
        *error = QStringLiteral("the file holds binary data");
        return std::nullopt;
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // The decoder is invalid when the file names a charset Qt cannot decode; such a file is tried
    // as UTF-8.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    // decode() returns a proxy that does its work on conversion to QString. The type must stay
    // QString: with `auto`, hasError() would be asked before anything was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *error = QStringLiteral("the file is not valid text");
        return std::nullopt;
    }
    return text;
}

} // namespace

QString codePageNameForFile(const QString &path, const QString &text, const QStringList &names)
{
    QString name;
    // The tag decides the source of the name, not its content: a file with an empty title becomes
    // "new-page" and does not fall back to its file name. Without the tag, "Contact.html" gives
    // "contact".
    if (text.contains(QLatin1String("</title>"))) {
        if (const auto document = html::parseDocument(text))
            if (const html::Element *title = html::querySelector(*document, QStringLiteral("title")))
                name = checkPageName(title->textContent());
    } else {
        name = checkPageName(QFileInfo(path).completeBaseName().toLower());
    }
    if (name.isEmpty() || name.toLower() == QLatin1String("index"))
        name = QStringLiteral("new-page");
    return getNextAvailablePageName(name, names);
}

void PageOperations::insertNewCodePageFromFile(const QString &path, std::function<void(bool)> done)
{
    QString error;
    const std::optional<QString> text = readTextFile(path, &error);
    if (!text) {
        qCWarning(lcPages).noquote() << "Failed to read HTML file:" << error;
        errorAlert(tr("\"%1\" could not be read as a web page: %2.").arg(QFileInfo(path).fileName(), error));
        // `done` must be called on failure too, since the queue moves on only from there. `path`
        // may refer to the queue entry that `done` removes, so it must not be read afterwards.
        if (done)
            done(false);
        return;
    }
    QJsonObject body{{QStringLiteral("name"), codePageNameForFile(path, *text, pageNames(pages()))},
                     {QStringLiteral("pageCode"), *text},
                     {QStringLiteral("keywords"), QString()},
                     {QStringLiteral("pageDescription"), QString()},
                     {QStringLiteral("bodyClasses"), QString()},
                     {QStringLiteral("customURL"), QString()},
                     {QStringLiteral("pageType"), QStringLiteral("code")},
                     {QStringLiteral("showNav"), QString()},
                     {QStringLiteral("pageSuffix"), QFileInfo(path).suffix().toLower()},
                     {QStringLiteral("showFooter"), QString()}};
    addNewPageWithMCP(
        body,
        [done](const QJsonObject &reply) {
            // A reply without a boolean "ok" counts as a failure.
            if (done)
                done(reply.value(QStringLiteral("ok")).toBool());
        },
        true);
}

void PageOperations::insertNewCodePagesFromFiles(const QStringList &paths)
{
    // Read before the paths are appended: a queue that already holds a file has a request under
    // way, and its callback reaches the new paths. Starting again here would insert the first file
    // twice.
    const bool idle = m_codePageFiles.isEmpty();
    m_codePageFiles += paths;
    if (idle)
        insertNextCodePageFile();
}

void PageOperations::insertNextCodePageFile()
{
    if (m_codePageFiles.isEmpty())
        return;
    // The next file's request goes out once this one has been answered.
    insertNewCodePageFromFile(m_codePageFiles.first(), [this](bool) {
        // The file stays at the front until it is answered, which marks the queue as busy. The
        // result is ignored, so one unreadable file does not hold up the rest.
        if (!m_codePageFiles.isEmpty())
            m_codePageFiles.removeFirst();
        insertNextCodePageFile();
    });
}

} // namespace zunds
