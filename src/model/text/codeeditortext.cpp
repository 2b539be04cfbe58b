/*
 * Rewrites site markup through a fixed chain of replacements on one working copy, so that scripts,
 * PHP and frames become inert placeholder elements. Each step sees the result of the one before,
 * which makes the order part of the behaviour.
 */
#include "model/text/codeeditortext.h"

#include <QRegularExpression>

namespace zunds {

QString codeEditorPlaceholders(const QString &markup)
{
    QString out = markup;
    // The site's own copies of jQuery: the page that shows the markup has its own.
    static const QRegularExpression jquery(
        QStringLiteral("<script[^>]*\\ssrc=[\"'][^\"']*jquery(?:\\.min)?\\.js[\"'][^>]*>\\s*</script>"),
        QRegularExpression::CaseInsensitiveOption);
    // This has to run before the script tags are renamed, because the pattern looks for "<script".
    out.remove(jquery);
    // The lookahead leaves the next character in place, so attributes survive and a longer name
    // such as "<scripts" is not touched.
    static const QRegularExpression scriptOpen(QStringLiteral("<script(?=[\\s>/])"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scriptClose(QStringLiteral("</script\\s*>"),
                                                QRegularExpression::CaseInsensitiveOption);
    out.replace(scriptOpen, QStringLiteral("<zunds-script-snippet"));
    out.replace(scriptClose, QStringLiteral("</zunds-script-snippet>"));
    out.replace(QStringLiteral("<?php"), QStringLiteral("<zunds-php-snippet>"));
    out.replace(QStringLiteral("?>"), QStringLiteral("</zunds-php-snippet>"));
    out.replace(QStringLiteral("=>"), QStringLiteral("<js-arrow></js-arrow>"));
    out.replace(QStringLiteral("<iframe "), QStringLiteral("<iframe-t "));
    out.replace(QStringLiteral("<iframe>"), QStringLiteral("<iframe-t>"));
    out.replace(QStringLiteral("</iframe>"), QStringLiteral("</iframe-t>"));
    out.replace(QStringLiteral("http-equiv="), QStringLiteral("http-equiv-block-use="));
    return out;
}

} // namespace zunds
