// Copy, cut and paste on the canvas: the pasteboard's content decides, in a
// fixed order, what reaches the page and the project.
#include "canvas/clipboard/canvasclipboard.h"

#include "assets/codecs/bandedpng.h"

#include "assets/codecs/imagedecoder.h"
#include "model/systemqueries.h"
#include "model/text/jsliteral.h"
#include "model/text/resourcenames.h"
#include "platform/datapasteboard.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <QUuid>

Q_DECLARE_LOGGING_CATEGORY(lcObjectClipboard)

namespace zunds {

namespace {

constexpr qsizetype kLargestPastedPNG = 1572864; // 1.5 MiB

// One list for the whole process, made on first use and shared by all CanvasClipboard objects, so
// classes copied through one can be pasted through another. It is separate from the pasteboard.
QStringList &canvasClassClipboard()
{
    static QStringList names;
    return names;
}

QString canvasClipExtension(const QString &path)
{
    // For a web address only the path part is looked at, which keeps a query out of the extension:
    // Photo.PNG?w=2 gives png.
    const QString name = QUrl(path).isValid() && path.startsWith(QLatin1String("http")) ? QUrl(path).path() : path;
    return QFileInfo(name).suffix().toLower();
}

// A local path made absolute with links resolved; empty unless it names a regular file.
QString canvasClipRegularFile(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist, so a missing file and a folder
    // both end as an empty result.
    const QString canonical = info.canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(canonical).isFile() ? canonical : QString();
}

// A buffer that refuses to grow past a limit, so an encode whose result
// would be thrown away stops early.
class CanvasClipBoundedBuffer : public QBuffer
{
public:
    CanvasClipBoundedBuffer(QByteArray *bytes, qint64 limit) : QBuffer(bytes), m_limit(limit) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        // A block that would cross the limit is refused whole, and a negative limit means none.
        // With the limit at 1572864 and 1572800 bytes written, 64 more still fit, but 100 more
        // return -1 and make the image writer fail.
        if (m_limit >= 0 && pos() + length > m_limit)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_limit;
};

QByteArray encodeCanvasImage(const QImage &image, const char *format, int quality, qint64 limit = -1)
{
    QByteArray bytes;
    CanvasClipBoundedBuffer buffer(&bytes, limit);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality keeps the writer's own default.
    if (quality >= 0)
        writer.setQuality(quality);
    // After a failed write the array may hold the start of a picture, so an empty result is
    // returned instead of those bytes.
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

CanvasClipboard::CanvasClipboard(Host host) : m_host(std::move(host)) {}

const QStringList &CanvasClipboard::pasteAssetExtensions()
{
    // Narrower than addableExtensions: pdf, zip and jpeg, for instance, are missing here. The
    // comparison is case-sensitive, so callers lower the extension first.
    static const QStringList ext = {QStringLiteral("jpg"),  QStringLiteral("png"), QStringLiteral("svg"),
                                    QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("mp3"),
                                    QStringLiteral("mp4")};
    return ext;
}

const QStringList &CanvasClipboard::addableExtensions()
{
    static const QStringList ext = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg"),
                                    QStringLiteral("mp3"), QStringLiteral("mp4"),  QStringLiteral("pdf"),
                                    QStringLiteral("zip"), QStringLiteral("ico"),  QStringLiteral("avi"),
                                    QStringLiteral("mov")};
    return ext;
}

bool CanvasClipboard::keepsPNG(bool hasAlpha, qsizetype pngBytes)
{
    // The limit is inclusive: an opaque picture of exactly 1572864 bytes stays PNG, one byte more
    // does not. With alpha the size does not matter.
    return hasAlpha || pngBytes <= kLargestPastedPNG;
}

QStringList CanvasClipboard::classClipboard()
{
    return canvasClassClipboard();
}

void CanvasClipboard::setClassClipboard(const QStringList &names)
{
    canvasClassClipboard() = names;
}

QString CanvasClipboard::pasteTextForCanvas(const QString &text)
{
    // Escaping comes first, or it would turn the inserted break tags into visible text. CRLF is
    // replaced before the single characters, so one Windows line end gives one break and not two.
    // Tabs and form feeds go without a space in their place: a, tab, b becomes ab.
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    out.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\f'));
    return out;
}

void CanvasClipboard::runJS(const QString &script) const
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

void CanvasClipboard::copy()
{
    // Only asks the page to copy. The pasteboard is written when a payload is passed to
    // copyZundsObjectToPasteboard.
    runJS(QStringLiteral("copyEvent();"));
}

void CanvasClipboard::cut()
{
    runJS(QStringLiteral("cutEvent();"));
}

void CanvasClipboard::copyClasses()
{
    const QStringList names = m_host.selectedClasses ? m_host.selectedClasses() : QStringList{};
    // An empty selection keeps the classes copied before.
    if (!names.isEmpty())
        setClassClipboard(names);
}

void CanvasClipboard::pasteClasses()
{
    const QStringList names = classClipboard();
    if (names.isEmpty())
        return;
    // All names travel as one string argument with a separator between them, not as an array, so
    // the page function has to split on the same separator.
    runJS(QStringLiteral("addClassToObjectViaPaste(%1);").arg(jsLiteral(names.join(QStringLiteral("/**,**/")))));
    if (m_host.markUnsaved)
        m_host.markUnsaved();
}

bool CanvasClipboard::validateMenuItem(const QString &title) const
{
    qCDebug(lcObjectClipboard) << "Menu Item" << title;
    if (title == QLatin1String("Copy Classes"))
        return m_host.selectedClasses && !m_host.selectedClasses().isEmpty();
    // Titles are compared as exact text, so a renamed menu item would fall through to the last
    // line and stay enabled.
    if (title == QLatin1String("Paste Classes"))
        return !classClipboard().isEmpty();
    return true;
}

bool CanvasClipboard::copyZundsObjectToPasteboard(const QVariantMap &payload)
{
    // Every check comes before writeData, so a copy that fails on the way leaves the pasteboard's
    // former content in place.
    const std::optional<ObjectClipboardSource> source = m_host.copySource ? m_host.copySource() : std::nullopt;
    if (!source || !m_host.pasteboard)
        return false;
    const std::optional<QVariantMap> dictionary = createZundsObjPasteBoardData(payload, *source);
    if (!dictionary)
        return false;
    const QByteArray bytes = encodeObjectClipboard(*dictionary);
    if (bytes.isEmpty()) {
        qCWarning(lcObjectClipboard) << "Failed to serialize dict: empty property list";
        return false;
    }
    return m_host.pasteboard->writeData(kObjectClipboardType, bytes);
}

bool CanvasClipboard::pasteObjects(const QByteArray &bytes, PasteCase *result)
{
    QString reason;
    const std::optional<QVariantMap> dictionary = decodeObjectClipboard(bytes, &reason);
    if (!dictionary) {
        // Refused data still returns true. That makes paste() stop with Nothing instead of going
        // on to files, text or pictures on the same pasteboard.
        qCWarning(lcObjectClipboard) << "Clipboard objects refused:" << reason;
        *result = PasteCase::Nothing;
        return true;
    }
    const QString active = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    if (dictionary->value(QStringLiteral("project_ID")).toString() == active) {
        // Within the same project the page gets only the kind in square brackets; the dictionary's
        // content is not sent along.
        runJS(QStringLiteral("pasteEvent(%1);")
                  .arg(jsLiteral(QLatin1Char('[') + objectClipboardKind(*dictionary) + QLatin1Char(']'))));
        *result = PasteCase::ObjectsSameProject;
        return true;
    }
    // Objects from another project are merged through the host's merge callbacks first, and the
    // script that comes back then runs in the page.
    runJS(mergePastedObjects(*dictionary, m_host.merge));
    *result = PasteCase::ObjectsOtherProject;
    return true;
}

bool CanvasClipboard::isMagicLink(const QString &text) const
{
    // Every string contains the empty string, so without the first test an unset prefix would make
    // each pasted text a magic link.
    return !m_host.magicLinkPrefix.isEmpty() && text.contains(m_host.magicLinkPrefix);
}

void CanvasClipboard::openMagicLink(const QString &text)
{
    QString link = text.trimmed();
    // Relies on isMagicLink having found the prefix. Text in front of it is dropped, and what
    // follows, say class&data=abc, becomes class?data=abc behind the program's own scheme.
    const qsizetype at = link.indexOf(m_host.magicLinkPrefix);
    link = QStringLiteral("zundsapp://") + link.mid(at + m_host.magicLinkPrefix.size());
    link.replace(QLatin1String("class&data="), QLatin1String("class?data="));
    const QUrl url(link, QUrl::StrictMode);
    // A link that strict parsing rejects is dropped here, yet pasteText still reports MagicLink
    // and does not paste it as text.
    if (url.isValid() && m_host.handleActionURL)
        m_host.handleActionURL(url);
}

bool CanvasClipboard::pasteText(const QString &text, bool replaceMode, PasteCase *result)
{
    // False is returned for empty text alone, which lets the callers go on to HTML and pictures.
    if (text.isEmpty())
        return false;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // The http prefix covers https too, and the suffix is taken from the path, so a query does not
    // hide it. This test precedes the magic link test: an address that ends in an asset extension
    // is taken as an asset even if it holds the prefix.
    if (url.isValid() && url.scheme().startsWith(QLatin1String("http")) &&
        pasteAssetExtensions().contains(QFileInfo(url.path()).suffix().toLower())) {
        addPastedAssetToProject(url.toString(), replaceMode);
        *result = PasteCase::AssetAddress;
    } else if (isMagicLink(text)) {
        openMagicLink(text);
        *result = PasteCase::MagicLink;
    } else {
        // The text is made fit for its two layers from the inside out: first escaped as markup,
        // then quoted as a script literal.
        runJS(QStringLiteral("%1(%2);")
                  .arg(replaceMode ? QStringLiteral("pasteReplaceContentsEvent") : QStringLiteral("pasteEvent"),
                       jsLiteral(pasteTextForCanvas(text))));
        *result = PasteCase::Text;
    }
    return true;
}

void CanvasClipboard::installAfterQuestion(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const bool theme = path.endsWith(QLatin1String(".zundstheme"));
    const QString message = theme ? QStringLiteral("Would you like to install the theme file (%1)?").arg(name)
                                  : QStringLiteral("Would you like to add the interaction file (%1) to this project?").arg(name);
    // Without an ask callback the answer counts as no, so nothing is installed unasked. The caller
    // counts the file as handled whatever the answer.
    if (!m_host.ask || !m_host.ask(message, QStringLiteral("Zunds"), QStringLiteral("Yes"), QStringLiteral("Cancel")))
        return;
    if (theme) {
        if (m_host.installTheme)
            m_host.installTheme(path);
    } else if (m_host.addInteractionFile) {
        m_host.addInteractionFile(path);
    }
}

CanvasClipboard::PasteCase CanvasClipboard::paste()
{
    if (!m_host.pasteboard)
        return PasteCase::Nothing;
    // The order below decides when the pasteboard holds several kinds at once: the program's own
    // types, then files, plain text, HTML and last a picture. A picture copied together with text
    // therefore pastes the text.
    const DataPasteboard::Contents c =
        m_host.pasteboard->read({kInteractionClipboardType, kPagesClipboardType, kObjectClipboardType});
    if (c.types.contains(kInteractionClipboardType)) {
        if (m_host.pasteInteraction)
            m_host.pasteInteraction();
        return PasteCase::Interaction;
    }
    if (c.types.contains(kPagesClipboardType)) {
        if (m_host.pastePages)
            m_host.pastePages();
        return PasteCase::Pages;
    }
    PasteCase result = PasteCase::Nothing;
    if (c.types.contains(kObjectClipboardType) && pasteObjects(c.data.value(kObjectClipboardType), &result))
        return result;
    // Several files can be taken in one paste, and others are skipped. Two png files and a txt
    // file give 2 and end as Files, while a txt file alone gives 0 and leaves the decision to the
    // text below.
    int handled = 0;
    for (const QUrl &url : c.urls) {
        if (!url.isLocalFile())
            continue;
        // Links are resolved before the extension is read, so the target's name decides, and a
        // file reached through two links is added under one path.
        const QString path = canvasClipRegularFile(url.toLocalFile());
        if (path.isEmpty())
            continue;
        const QString ext = QFileInfo(path).suffix().toLower();
        if (pasteAssetExtensions().contains(ext)) {
            addPastedAssetToProject(path, false);
            ++handled;
        } else if (ext == QLatin1String("zundsinteraction") || ext == QLatin1String("zundstheme")) {
            installAfterQuestion(path);
            ++handled;
        }
    }
    if (handled > 0)
        return PasteCase::Files;
    if (pasteText(c.text, false, &result))
        return result;
    // Reached only when the plain text is empty. The HTML is reduced to its text, so styles and
    // tags do not get to the page.
    if (!c.html.isEmpty()) {
        const QString plain = QTextDocumentFragment::fromHtml(c.html).toPlainText();
        if (!plain.isEmpty()) {
            runJS(QStringLiteral("pasteEvent(%1);").arg(jsLiteral(pasteTextForCanvas(plain))));
            return PasteCase::RichText;
        }
    }
    if (c.hasImage()) {
        QImage image = c.image;
        // The pasteboard may hand over encoded bytes without a decoded picture. If decoding fails
        // the image stays null, and processPasteImageData turns it down.
        if (image.isNull()) {
            QString error;
            if (auto decoded = decodeImageData(c.imageBytes, QStringLiteral("pasted image"), &error))
                image = decoded->image;
            else
                qCWarning(lcObjectClipboard) << error;
        }
        if (processPasteImageData(image, false))
            return PasteCase::Image;
    }
    return PasteCase::Nothing;
}

CanvasClipboard::PasteCase CanvasClipboard::pasteReplaceContents()
{
    if (!m_host.pasteboard)
        return PasteCase::Nothing;
    // No program type is asked for: interactions, pages and copied objects play no part when
    // contents are replaced.
    const DataPasteboard::Contents c = m_host.pasteboard->read({});
    // Only the first address counts, and installable files are not offered. A first file that is
    // no paste asset falls through to the text.
    if (!c.urls.isEmpty() && c.urls.first().isLocalFile()) {
        const QString path = canvasClipRegularFile(c.urls.first().toLocalFile());
        if (!path.isEmpty() && pasteAssetExtensions().contains(QFileInfo(path).suffix().toLower())) {
            addPastedAssetToProject(path, true);
            return PasteCase::Files;
        }
    }
    PasteCase result = PasteCase::Nothing;
    if (pasteText(c.text, true, &result))
        return result;
    if (!c.html.isEmpty()) {
        const QString plain = QTextDocumentFragment::fromHtml(c.html).toPlainText();
        if (!plain.isEmpty()) {
            runJS(QStringLiteral("pasteReplaceContentsEvent(%1);").arg(jsLiteral(pasteTextForCanvas(plain))));
            return PasteCase::RichText;
        }
    }
    if (c.hasImage()) {
        QImage image = c.image;
        if (image.isNull())
            if (auto decoded = decodeImageData(c.imageBytes, QStringLiteral("pasted image")))
                image = decoded->image;
        if (processPasteImageData(image, true))
            return PasteCase::Image;
    }
    return PasteCase::Nothing;
}

bool CanvasClipboard::processPasteImageData(const QImage &image, bool replaceMode)
{
    // Picture data is taken only when the project embeds its assets; a missing callback counts as
    // no.
    if (image.isNull() || !m_host.embedsAssets || !m_host.embedsAssets())
        return false;
    // An opaque picture keeps its PNG only while that stays small: the
    // encode stops as soon as it grows past the limit. Opaque pictures (most
    // screenshots) encode on every core.
    const bool alpha = image.hasAlphaChannel();
    QByteArray data;
    BandedPNG banded;
    // Preset to true so that a picture with alpha, which skips the banded encoder, goes to the
    // plain one below.
    banded.unsupported = true;
    if (!alpha)
        banded = encodeBandedPNG(image, kLargestPastedPNG);
    // Empty bytes from a supported picture do not start a second PNG attempt; they lead to the
    // JPEG branch. The plain encoder gets the same limit for opaque pictures and none for those
    // with alpha.
    if (!banded.unsupported)
        data = banded.bytes;
    else
        data = encodeCanvasImage(image, "png", -1, alpha ? -1 : kLargestPastedPNG);
    // JPEG has no alpha channel, so a transparent picture whose PNG failed ends here instead of
    // losing its transparency.
    if (alpha && data.isEmpty())
        return false;
    QString ext = QStringLiteral("png");
    if (data.isEmpty() || !keepsPNG(alpha, data.size())) {
        data = encodeCanvasImage(image.convertToFormat(QImage::Format_RGB32), "jpeg", 90);
        ext = QStringLiteral("jpg");
        if (data.isEmpty())
            return false;
    }
    const QString folder = m_host.pasteFolder ? m_host.pasteFolder() : QString();
    // The random name keeps two different pictures apart. Without a folder the path stays empty,
    // and the write below reports the failure.
    QString path = folder.isEmpty() ? QString()
                                    : QDir(folder).filePath(QStringLiteral("zunds-paste-%1.%2")
                                                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), ext));
    const QString project = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    // The same picture encodes to the same bytes: their hash finds an earlier
    // paste without hashing every pixel of a large screenshot again.
    const std::optional<QString> fp =
        ext + QLatin1Char(':') + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Blake2b_256).toHex());
    if (fp && !path.isEmpty()) {
        // The entry is made before the file exists, and a failed write takes it out again. An
        // earlier paste of the same bytes in this project replaces the new path with its own.
        QHash<QString, QString> &known = m_pastedDataOnlyAssets[project];
        const QString earlier = known.value(*fp);
        if (!earlier.isEmpty())
            path = earlier;
        else
            known.insert(*fp, path);
    }
    // A remembered file that has since been deleted is written again under its old path; one that
    // still exists is used as it is.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        QSaveFile file(path);
        // QSaveFile puts the file in place only on commit, so a write that breaks off leaves no
        // half picture under this path.
        if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            if (fp)
                m_pastedDataOnlyAssets[project].remove(*fp);
            if (m_host.playSound)
                m_host.playSound(QStringLiteral("Funk"));
            return false;
        }
    }
    addPastedAssetToProject(path, replaceMode);
    return true;
}

void CanvasClipboard::addPastedAssetToProject(const QString &path, bool replaceMode)
{
    const QStringList known = m_host.projectAssetPaths ? m_host.projectAssetPaths() : QStringList{};
    // A path the project already lists is not added twice, only shown again on the canvas.
    if (!known.contains(path))
        processAddingItem(path);
    // Asked after the asset was added, so the host can answer for a new one too. An empty answer
    // gives the sound and no script, but does not take back the added asset.
    const QString shown = m_host.canvasAssetPath ? m_host.canvasAssetPath(path) : path;
    if (shown.isEmpty()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return;
    }
    // The last argument is 1 to replace the content and 0 to insert.
    runJS(QStringLiteral("replaceImageWithPaste(%1,%2,%3,%4);")
              .arg(jsLiteral(shown), jsLiteral(cacheBustAssetPath(QString())), jsLiteral(canvasClipExtension(path)))
              .arg(replaceMode ? 1 : 0));
}

bool CanvasClipboard::processAddingItem(const QString &pathOrURL)
{
    const QString ext = canvasClipExtension(pathOrURL);
    if (!addableExtensions().contains(ext))
        return false;
    if (pathOrURL.startsWith(QLatin1String("http"))) {
        QString group = m_host.activeAssetGroup ? m_host.activeAssetGroup() : QString();
        // Without an active group the hosted asset goes into asset-group-all.
        if (group.isEmpty())
            group = QStringLiteral("asset-group-all");
        if (m_host.addHostedAsset)
            m_host.addHostedAsset(pathOrURL, group);
        if (m_host.markUnsaved)
            m_host.markUnsaved();
        return true;
    }
    const QString path = canvasClipRegularFile(pathOrURL);
    if (path.isEmpty())
        return false;
    if (m_host.addLocalAsset)
        m_host.addLocalAsset(path);
    // Called after the asset was added, so a refreshed menu can include it.
    refreshSidebarFileMenu(ext);
    return true;
}

void CanvasClipboard::refreshSidebarFileMenu(const QString &extension)
{
    // Expects the extension in lower case without its dot, as canvasClipExtension gives it.
    if ((extension == QLatin1String("zip") || extension == QLatin1String("pdf")) && m_host.refreshDownloadMenu)
        m_host.refreshDownloadMenu();
}

} // namespace zunds
