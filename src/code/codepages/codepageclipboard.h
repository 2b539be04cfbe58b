#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace zunds {

// What copy, paste and drops on a code page do with what they carry,
// without the clipboard or the view.

// Files a code page takes in: jpg, png, svg, gif, webp, mp3, mp4 (any case).
bool isCodePageAsset(const QString &pathOrAddress);
// The markup of an asset: audio for .mp3, video for .mp4, an image
// otherwise; the source is a web address as it is, else "./<folder>/<file>".
// Empty when the path names no file.
QString codePageAssetMarkup(const QString &pathOrAddress);
// An embedded player for a YouTube or Vimeo link, none for other text.
std::optional<QString> codePageVideoMarkup(const QString &address);
// The program's action link the text is (the whole text, nothing around
// it): "zundsapp://" in place of the prefix; none otherwise.
std::optional<QUrl> codePageActionLink(const QString &text, const QString &prefix);
// An icon dragged from the icon manager, as markup for the page; none for
// other text.
std::optional<QString> codePageDroppedIcon(const QString &text);

// What the clipboard holds, in the order paste looks at it.
struct CodePasteContent
{
    bool interactions = false;   // copied custom interactions
    bool pages = false;          // copied pages
    bool canvasElements = false; // copied canvas elements
    QList<QUrl> urls;
    QString text;
    QString richTextPlain;       // the plain text of rich text, when there is no plain text
};

// The plain text of an RTF document (the text a rich-text copy carries):
// paragraphs and line breaks as line ends, tabs, escaped and Unicode
// characters; font, colour and style tables, pictures and other
// destinations left out.
QString rtfPlainText(const QByteArray &rtf);

struct CodePasteDecision
{
    enum class Kind
    {
        Nothing,
        Interactions,       // the interaction builder pastes
        Pages,              // the page navigator pastes
        RefuseCanvasElements,
        Assets,             // files added and inserted (paths)
        AssetAddress,       // a web address of a picture, sound or video
        ActionLink,         // the program's link: through the deep-link road
        Markup,             // markup for the page
    };
    Kind kind = Kind::Nothing;
    QStringList paths;
    QString address;
    QUrl link;
    QString markup;
};

CodePasteDecision decideCodePagePaste(const CodePasteContent &content, const QString &actionLinkPrefix);

} // namespace zunds
