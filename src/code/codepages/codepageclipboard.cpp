/*
 * Decides what a paste on a code page means and produces the markup, link or file list for it,
 * without touching the clipboard or the page. The paste decision checks the content flags first,
 * then local files, then plain text, and last the plain form of rich text; the first match wins.
 * Plain text is itself tried as an asset address, an action link and a video link before it is
 * taken as markup. The RTF reader is a separate single pass that turns a rich-text document into
 * plain text.
 */
#include "code/codepages/codepageclipboard.h"

#include "model/html/serializer.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"

#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>

#include <cctype>

namespace zunds {

bool isCodePageAsset(const QString &pathOrAddress)
{
    static const QStringList accepted = {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("svg"),
                                         QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("mp3"),
                                         QStringLiteral("mp4")};
    const QUrl url(pathOrAddress);
    const QString path = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 ? url.path() : pathOrAddress;
    return accepted.contains(QFileInfo(path).suffix().toLower());
}

QString codePageAssetMarkup(const QString &pathOrAddress)
{
    // The part after the last slash; a path that ends in a slash has none and gives no markup.
    const QString name = pathOrAddress.section(u'/', -1);
    if (name.isEmpty())
        return QString();
    const QString lower = name.toLower();
    const bool web = pathOrAddress.startsWith(QLatin1String("http"));
    auto source = [&](const char *folder) {
        // A local file is pointed to by its name alone, so "/home/x/a.mp3" becomes
        // "./audio/a.mp3"; the file has to be in that folder of the page for the markup to work.
        // Escaping keeps a quote in the name from ending the attribute.
        return html::escapeAttributeValue(web ? pathOrAddress : QStringLiteral("./%1/%2").arg(QLatin1String(folder), name));
    };
    if (lower.endsWith(QLatin1String(".mp3")))
        return QStringLiteral("<audio controls preload=\"none\"><source src=\"%1\" type=\"audio/mpeg\">Your browser "
                              "does not support the audio element.</audio>")
            .arg(source("audio"));
    if (lower.endsWith(QLatin1String(".mp4")))
        return QStringLiteral("<video controls preload=\"none\"><source src=\"%1\" type=\"video/mp4\"></video>")
            .arg(source("vid"));
    return QStringLiteral("<img class=\"img-fluid\" src=\"%1\">").arg(source("img"));
}

std::optional<QString> codePageVideoMarkup(const QString &address)
{
    static const char *const hosts[] = {"youtube.com", "www.youtube.com", "youtu.be", "vimeo.com",
                                        "player.vimeo.com"};
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().startsWith(QLatin1String("http")))
        return std::nullopt;
    // Hosts are compared whole, not by ending, so "youtube.com.example.org" is not taken for
    // YouTube.
    const QString host = url.host().toLower();
    bool known = false;
    for (const char *h : hosts)
        known = known || host == QLatin1String(h);
    if (!known)
        return std::nullopt;
    const std::optional<QString> id = videoIDFromURLString(address.trimmed());
    if (!id || id->isEmpty())
        return std::nullopt;
    const bool vimeo = address.contains(QLatin1String("vimeo.com/"), Qt::CaseInsensitive);
    // The player address is built anew from the id alone, so other parameters of the pasted link,
    // such as a start time, are dropped.
    const QString embed = vimeo ? QStringLiteral("https://player.vimeo.com/video/") + *id
                                : QStringLiteral("https://www.youtube.com/embed/") + *id;
    return QStringLiteral("<iframe src=\"%1\" frameborder=\"0\" allow=\"picture-in-picture\" allowfullscreen></iframe>")
        .arg(html::escapeAttributeValue(embed));
}

std::optional<QUrl> codePageActionLink(const QString &text, const QString &prefix)
{
    const QString link = text.trimmed();
    if (prefix.isEmpty() || !link.startsWith(prefix) || link.size() == prefix.size())
        return std::nullopt;
    // One inner space is enough to refuse, so a sentence that merely begins with a link is pasted
    // as text.
    for (QChar c : link)
        if (c.isSpace())
            return std::nullopt;
    QString rewritten = QStringLiteral("zundsapp://") + link.mid(prefix.size());
    rewritten.replace(QLatin1String("class&data="), QLatin1String("class?data="));
    const QUrl url(rewritten, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QString> codePageDroppedIcon(const QString &text)
{
    if (!text.contains(QLatin1String("<zundsapp-icon data-icon-id")))
        return std::nullopt;
    QString markup = text;
    // The name is matched without its bracket, so closing tags are renamed along with the opening
    // ones.
    markup.replace(QLatin1String("zundsapp-icon"), QLatin1String("zundsicon"));
    return markup;
}

CodePasteDecision decideCodePagePaste(const CodePasteContent &content, const QString &actionLinkPrefix)
{
    using Kind = CodePasteDecision::Kind;
    CodePasteDecision d;
    if (content.interactions) {
        d.kind = Kind::Interactions;
        return d;
    }
    if (content.pages) {
        d.kind = Kind::Pages;
        return d;
    }
    if (content.canvasElements) {
        d.kind = Kind::RefuseCanvasElements;
        return d;
    }
    // Web addresses and local files of other kinds are passed over here; if no path remains, the
    // paste falls through to the text.
    for (const QUrl &url : content.urls)
        if (url.isLocalFile() && isCodePageAsset(url.toLocalFile()))
            d.paths << url.toLocalFile();
    if (!d.paths.isEmpty()) {
        d.kind = Kind::Assets;
        return d;
    }
    if (!content.text.isEmpty()) {
        const QUrl url(content.text.trimmed(), QUrl::StrictMode);
        // The scheme is checked before the suffix because a bare "a.png" is also a valid relative
        // URL; that one goes on as ordinary text.
        if (url.isValid() && url.scheme().startsWith(QLatin1String("http")) && isCodePageAsset(url.path())) {
            d.kind = Kind::AssetAddress;
            d.address = url.toString();
            return d;
        }
        if (const auto link = codePageActionLink(content.text, actionLinkPrefix)) {
            d.kind = Kind::ActionLink;
            d.link = *link;
            return d;
        }
        d.kind = Kind::Markup;
        // A recognised video link becomes its player; other text goes in exactly as it was copied,
        // outer spaces included.
        d.markup = codePageVideoMarkup(content.text).value_or(content.text);
        return d;
    }
    if (!content.richTextPlain.isEmpty()) {
        d.kind = Kind::Markup;
        d.markup = cleanPasteContentForText(content.richTextPlain);
    }
    // With no content that fits, the kind is still Nothing, so callers must handle that case.
    return d;
}

// Walks the bytes once, keeping a stack with one entry for each open brace group. Text bytes are
// collected and decoded in runs, while control words either add a character, change the group's
// state or fall away. Unknown words leave no trace in the result, and a truncated document gives
// the text read so far.
QString rtfPlainText(const QByteArray &rtf)
{
    // Destinations whose text is not the document's.
    static const QSet<QByteArray> skipped = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr",
        "headerf", "footerl", "footerr", "footerf", "footnote", "field", "fldinst", "xmlnstbl", "listtable",
        "listoverridetable", "rsidtbl", "generator", "themedata", "colorschememapping", "datastore", "latentstyles",
        "filetbl", "revtbl", "pgdsctbl", "mmathPr", "operator", "author", "title", "subject", "keywords",
        "comment", "doccomm", "bkmkstart", "bkmkend", "nonshppict", "shppict", "blipuid"};
    // State that RTF scopes to a group: an opening brace copies it, so inner groups inherit a
    // skip, and the closing brace brings the outer values back.
    struct Group
    {
        bool skip = false;
        int unicodeSkip = 1;
    };
    QVarLengthArray<Group, 32> stack;
    stack.append(Group());
    QString out;
    // Text bytes and \'hh characters, read as Latin-1 (the code page RTF
    // writers declare for Western text; others come as \uN).
    QByteArray bytes;
    // Has to run before anything is appended to the result directly, or characters would overtake
    // the bytes still waiting in front of them.
    auto flushBytes = [&] {
        if (bytes.isEmpty())
            return;
        out += QString::fromLatin1(bytes);
        bytes.clear();
    };
    int pendingSkip = 0; // characters after \uN that stand in for it
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const char c = rtf.at(i);
        Group &group = stack.last();
        if (c == '{') {
            flushBytes();
            if (stack.size() > 512)
                return out; // deeper than any real document
            stack.append(group);
            ++i;
            continue;
        }
        if (c == '}') {
            flushBytes();
            // The bottom entry stays even when there are more closing than opening braces, since
            // each round reads the last entry.
            if (stack.size() > 1)
                stack.removeLast();
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < n) {
            const char next = rtf.at(i + 1);
            if (next == '\\' || next == '{' || next == '}') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (!group.skip) {
                    flushBytes();
                    out += QLatin1Char(next);
                }
                i += 2;
                continue;
            }
            if (next == '\'' && i + 3 < n) {
                bool ok = false;
                const int value = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (ok && !group.skip)
                    bytes += char(value);
                i += 4;
                continue;
            }
            // \* marks a destination that readers may ignore if they don't know it; the rest of
            // the group is left out.
            if (next == '*') {
                group.skip = true;
                i += 2;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(next))) {
                // A control symbol: "\~" a non-breaking space, "\-" and the
                // rest nothing of the text.
                if (!group.skip && next == '~') {
                    flushBytes();
                    out += QChar(0x00A0);
                } else if (!group.skip && (next == '\n' || next == '\r')) {
                    flushBytes();
                    out += QLatin1Char('\n');
                }
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < n && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k))))) {
                ++k;
                while (k < n && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
                    ++k;
            }
            const bool hasNumber = k > j;
            // Eight characters at most are read, which keeps the value within an int however many
            // digits the document has.
            const int number = hasNumber ? rtf.mid(j, k - j).left(8).toInt() : 0;
            if (k < n && rtf.at(k) == ' ')
                ++k; // the delimiter belongs to the word
            i = k;
            if (skipped.contains(word)) {
                // The skip holds until this group closes; control words are still parsed
                // meanwhile, so that braces stay balanced.
                group.skip = true;
                continue;
            }
            if (group.skip)
                continue;
            if (word == "uc") {
                group.unicodeSkip = qBound(0, number, 8);
            } else if (word == "u") {
                flushBytes();
                const char16_t unit = char16_t(number < 0 ? number + 65536 : number);
                out += QChar(unit);
                pendingSkip = group.unicodeSkip;
            } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
                flushBytes();
                out += QLatin1Char('\n');
            } else if (word == "tab" || word == "cell") {
                flushBytes();
                out += QLatin1Char('\t');
            } else if (word == "emdash") {
                flushBytes();
                out += QChar(0x2014);
            } else if (word == "endash") {
                flushBytes();
                out += QChar(0x2013);
            } else if (word == "bullet") {
                flushBytes();
                out += QChar(0x2022);
            } else if (word == "lquote" || word == "rquote") {
                flushBytes();
                out += QChar(word == "lquote" ? 0x2018 : 0x2019);
            } else if (word == "ldblquote" || word == "rdblquote") {
                flushBytes();
                out += QChar(word == "ldblquote" ? 0x201C : 0x201D);
            }
            continue;
        }
        ++i;
        // Tested before the pending skip, so a line end in the source doesn't use up a fallback
        // character.
        if (c == '\r' || c == '\n')
            continue; // line ends in the source are not the text's
        if (pendingSkip > 0) {
            --pendingSkip;
            continue;
        }
        if (!group.skip)
            bytes += c;
    }
    // Text after the last brace or control word is still waiting here.
    flushBytes();
    return out;
}

} // namespace zunds
