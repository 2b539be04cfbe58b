#include "code/codepages/codepageclipboard.h"

#include "model/html/serializer.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"

#include <QFileInfo>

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
    const QString name = pathOrAddress.section(u'/', -1);
    if (name.isEmpty())
        return QString();
    const QString lower = name.toLower();
    const bool web = pathOrAddress.startsWith(QLatin1String("http"));
    auto source = [&](const char *folder) {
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
    for (const QUrl &url : content.urls)
        if (url.isLocalFile() && isCodePageAsset(url.toLocalFile()))
            d.paths << url.toLocalFile();
    if (!d.paths.isEmpty()) {
        d.kind = Kind::Assets;
        return d;
    }
    if (!content.text.isEmpty()) {
        const QUrl url(content.text.trimmed(), QUrl::StrictMode);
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
        d.markup = codePageVideoMarkup(content.text).value_or(content.text);
        return d;
    }
    if (!content.richTextPlain.isEmpty()) {
        d.kind = Kind::Markup;
        d.markup = cleanPasteContentForText(content.richTextPlain);
    }
    return d;
}

} // namespace zunds
