/*
 * Builds the preview's HTML by plain text replacement, in two stages. buildCodePagePreview fills
 * the "{name}" placeholders, one of which receives the head that codePagePreviewHead assembles
 * from style sheets and style elements, and then appends the editor's style sheet.
 * finishCodePagePreview takes that text later and rewrites its scripts and meta elements, so text
 * joined on after it would keep both active. No state is held between calls, but two heads built
 * from the same inputs can differ in the random query of their attachment addresses.
 */
#include "code/codepages/previewdocument.h"

#include "model/html/serializer.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace zunds {

namespace {

// Only `href` is escaped; `id` goes in as given, so it must already be fit for an attribute.
QString link(const QString &href, const QString &id = QString(), bool closed = false)
{
    QString out = QStringLiteral("\n\t<link");
    if (!id.isEmpty())
        out += QStringLiteral(" id=\"%1\"").arg(id);
    out += QStringLiteral(" rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(html::escapeAttributeValue(href));
    if (closed)
        out += QStringLiteral("</link>");
    return out;
}

QString style(const QString &id, const QString &css)
{
    // Both values go through a single arg call, which fills them in one pass: a "%1" or "%2"
    // inside the CSS stays as it is.
    return QStringLiteral("\n\t<style id=\"%1\">%2</style>").arg(id, styleElementText(css));
}

} // namespace

QString styleElementText(const QString &css)
{
    // The captured word keeps its own case: "</STYLE>" becomes "<\/STYLE>", which the HTML parser
    // no longer takes for an end tag, while CSS reads the escaped slash as a slash.
    static const QRegularExpression end(QStringLiteral("</(style)"), QRegularExpression::CaseInsensitiveOption);
    QString out = css;
    out.replace(end, QStringLiteral("<\\/\\1"));
    return out;
}

QString codePagePreviewHead(const CodePagePreviewInputs &in)
{
    QString head;
    // The order of what follows is the cascade: between rules of equal weight the later one wins,
    // so moving an entry can change how a page looks. Every version other than "bootstrap4" gets
    // bootstrap.css.
    head += link(in.sharedStylesURL + (in.frameworkVersion == u"bootstrap4" ? QStringLiteral("bootstrap-4.css")
                                                                            : QStringLiteral("bootstrap.css")));
    head += link(in.sharedStylesURL + QStringLiteral("zunds-base.css"), QString(), true);
    head += style(QStringLiteral("zundsapp-zund-themes"), in.themesCSS);
    // Without a value no breakpoint element is written; with one, all four are, and a missing key
    // gives an empty element.
    if (in.renderedProjCSS) {
        for (const char *key : {"1", "2", "3", "4"})
            head += style(QStringLiteral("zundsapp-proj-css-breakpoint-") + QLatin1String(key),
                          in.renderedProjCSS->value(QLatin1String(key)).toString());
    }
    head += style(QStringLiteral("google-fonts"), in.hostedFontsCSS);
    head += style(QStringLiteral("zunds-local-web-fonts"), in.localFontRules);
    head += style(QStringLiteral("zundsapp-proj-css-breakpoint-additional"), in.additionalCSS);
    head += link(in.sharedStylesURL + QStringLiteral("wireframe-mode.css"));
    if (!in.swatchVariables.isEmpty())
        head += style(QStringLiteral("zundsapp-proj-css-swatches"), QStringLiteral(":root{") + in.swatchVariables + u'}');
    head += style(QStringLiteral("zundsapp-state-preview-class"), QString());
    // The number, 0 to 9999, changes the address from one build to the next, so an edited
    // attachment is rarely answered from a cache.
    for (const QString &url : in.cssAttachmentURLs)
        head += link(url + QStringLiteral("?%1").arg(QRandomGenerator::global()->bounded(10000)));
    return head;
}

QString buildCodePagePreview(const QString &taggedCode, const CodePagePreviewInputs &inputs,
                             const QString &editorStyleURL)
{
    QMap<QString, QString> variables = inputs.templateVariables;
    // Replaces a template variable of the same name, should the caller have one.
    variables.insert(QStringLiteral("zunds-base-css"), codePagePreviewHead(inputs));
    QString text = taggedCode;
    // The map runs in key order over text that already holds the earlier values. A "{b}" inside
    // the value of "a" is therefore filled, while an "{a}" inside the value of "b" stays.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        text.replace(u'{' + it.key() + u'}', it.value());
    // Comes after the variables so that asset paths brought in by their values are converted too.
    if (inputs.assetPaths)
        text = inputs.assetPaths(text);
    text += link(editorStyleURL, QString(), true);
    return text;
}

// Inline styles are allowed because the head is made of style elements. Scripts get no such
// allowance, so inline scripts and handler attributes do not run. The address goes in unescaped
// here; the caller escapes the whole policy as an attribute value.
QString codePagePreviewPolicy(const QString &editorScriptURL)
{
    return QStringLiteral("default-src 'none'; script-src %1; style-src zunds: 'unsafe-inline'; "
                          "img-src zunds: data: blob:; font-src zunds: data:; media-src zunds: data: blob:; "
                          "connect-src 'none'; frame-src 'none'; child-src 'none'; object-src 'none'; "
                          "worker-src 'none'; manifest-src 'none'; base-uri 'none'; form-action 'none'")
        .arg(editorScriptURL);
}

QString finishCodePagePreview(const QString &document, const QString &editorScriptURL)
{
    QString text = document;
    // The page's own http-equiv (a refresh, a content policy that would shut
    // the editor out) does nothing in the preview.
    static const QRegularExpression httpEquiv(QStringLiteral("(<meta\\b[^>]*?)\\bhttp-equiv\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.replace(httpEquiv, QStringLiteral("\\1data-zunds-defused-http-equiv"));
    static const QRegularExpression script(QStringLiteral("<\\s*script\\b([^>]*)>"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The new type stands before the tag's own attributes, because HTML keeps the first of two
    // attributes with the same name. The editor's script is appended only after this step, or it
    // would be turned into plain text as well.
    text.replace(script, QStringLiteral("<script type=\"text/plain\"\\1>"));
    text += QStringLiteral("\n\t<script src=\"%1\"></script>").arg(html::escapeAttributeValue(editorScriptURL));
    // The policy comes first: after the document type when there is one.
    const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"%1\">")
                               .arg(html::escapeAttributeValue(codePagePreviewPolicy(editorScriptURL)));
    static const QRegularExpression doctype(QStringLiteral("^\\x{FEFF}?\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(text);
    // For a text starting with "<!DOCTYPE html>" this is 15, keeping the document type first so
    // that the page stays in standards mode. Without one it is 0, or 1 to stay behind a byte order
    // mark.
    const qsizetype at = m.hasMatch() ? m.capturedEnd() : (text.startsWith(QChar(0xFEFF)) ? 1 : 0);
    text.insert(at, policy);
    return text;
}

} // namespace zunds
