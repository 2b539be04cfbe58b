#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// What the code-page preview is made of besides the page's tagged code.
// Addresses are the preview's own (the program's scheme), never file paths.
struct CodePagePreviewInputs
{
    QString frameworkVersion;       // "bootstrap4" or "bootstrap5"
    QString sharedStylesURL;        // the support folder's code/css/, ending in "/"
    QString themesCSS;              // every site theme, scoped
    std::optional<QVariantMap> renderedProjCSS; // "1".."4" -> class CSS
    QString hostedFontsCSS;         // the hosted fonts' rules, on the font cache (never a font service)
    QString localFontRules;
    QString additionalCSS;          // the project's docAdditionalCSSCode
    QString swatchVariables;        // the swatches' declarations, joined
    QStringList cssAttachmentURLs;  // the page's and the project's style sheet attachments
    QMap<QString, QString> templateVariables; // name -> value, written "{name}" in the code
    std::function<QString(const QString &)> assetPaths; // "./img/..." made loadable
};

// The text that stands in for "{zunds-base-css}": the framework, the base
// styles, themes, class CSS per breakpoint, fonts, additional CSS, the
// wireframe styles, swatches, the state preview and the CSS attachments, in
// that order.
QString codePagePreviewHead(const CodePagePreviewInputs &inputs);

// The preview document before any PHP runs: the template variables filled
// (the base CSS among them), asset paths made loadable, the editor's style
// sheet at the end.
QString buildCodePagePreview(const QString &taggedCode, const CodePagePreviewInputs &inputs,
                             const QString &editorStyleURL);

// The last steps, after PHP ran, so that what PHP printed is held too: the
// page's own refresh and policy meta elements defused, every script of the
// page turned off, the editor script added, and a content policy first in
// the document that lets only the editor script run.
QString finishCodePagePreview(const QString &document, const QString &editorScriptURL);

// The content policy of the preview.
QString codePagePreviewPolicy(const QString &editorScriptURL);

// CSS as the text of a style element: "</style" cannot end it early.
QString styleElementText(const QString &css);

} // namespace zunds
