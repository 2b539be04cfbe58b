/*
 * Rewrites component markup by plain text replacement: out of its wrapper, from the canvas to the
 * component's own page, and from its stored form to the canvas. No HTML is parsed, so a token is
 * replaced wherever it occurs in the text.
 */
#include "components/feskmarkup.h"

#include "components/feskpaths.h"
#include "export/finishing.h"
#include "model/html/storagetidy.h"
#include "model/text/codeeditortext.h"

namespace zunds {

QString cleanHTMLFeskData(const QString &wrapper)
{
    // For `<customfesk id="a">Hi</customfesk>` the result is "Hi".
    const qsizetype close = wrapper.indexOf(QLatin1Char('>'));
    if (close < 0 || close + 1 >= wrapper.size())
        return wrapper;
    QString out = wrapper;
    out.remove(wrapper.left(close + 1));
    out.remove(QStringLiteral("</customfesk>"));
    return out;
}

QString processCustomFeskData(const QString &markup)
{
    QString out = markup;
    out.remove(QStringLiteral("obj-being-drag-resized"));
    out.replace(QStringLiteral("zunds-script-snippet"), QStringLiteral("script"));
    out.replace(QStringLiteral("<js-arrow></js-arrow>"), QStringLiteral("=>"));
    return tweakHTMLString(out, false, true, FinishingValues{});
}

QString prepareFeskHTML(const QString &markup, const QString &componentFolder)
{
    // Comes first, because the iframe test and the replacements below work on its result.
    QString out = codeEditorPlaceholders(markup);
    // Animation previews and code embeds keep their live frames on the canvas.
    if (out.contains(QLatin1String("hype-preview-fesk")) || out.contains(QLatin1String("<code class=\"code-embed\">")))
        out.replace(QStringLiteral("iframe-t"), QStringLiteral("iframe"));
    if (!componentFolder.isEmpty())
        out.replace(QStringLiteral("*resource-path"), componentFolder + QStringLiteral("/resources"));
    // Markup stored with a section names the component root by a placeholder.
    const qsizetype slash = componentFolder.lastIndexOf(QLatin1Char('/'));
    // The root is the parent of the component's folder: "/s/fesks/slider-1" gives "/s/fesks". An
    // empty folder has no slash, so the current component root is used.
    out.replace(QString::fromUtf16(kFeskRootPlaceholder),
                slash > 0 ? componentFolder.left(slash) : getFeskRootPath());
    out.replace(QStringLiteral("<fesk_container></fesk_container>"),
                QStringLiteral("<zundscontainer custom-fesk-container=\"true\"><span class=\"empty-column\"></span>"
                               "</zundscontainer>"));
    return out;
}

} // namespace zunds
