#include "fonts/icons/svgsanitiser.h"

#include "model/html/dom.h"
#include "model/html/parser.h"
#include "model/html/serializer.h"

#include <QRegularExpression>
#include <QSet>

namespace zunds::icons {

namespace {

const QSet<QString> &svgDrawingElements()
{
    static const QSet<QString> kept = {
        QStringLiteral("svg"),         QStringLiteral("g"),          QStringLiteral("path"),
        QStringLiteral("circle"),      QStringLiteral("ellipse"),    QStringLiteral("line"),
        QStringLiteral("polyline"),    QStringLiteral("polygon"),    QStringLiteral("rect"),
        QStringLiteral("defs"),        QStringLiteral("linearGradient"), QStringLiteral("radialGradient"),
        QStringLiteral("stop"),        QStringLiteral("clipPath"),   QStringLiteral("mask"),
        QStringLiteral("symbol"),      QStringLiteral("use"),        QStringLiteral("title"),
        QStringLiteral("desc"),        QStringLiteral("text"),       QStringLiteral("tspan"),
        QStringLiteral("pattern"),
    };
    return kept;
}

// A value that would reach outside the file or run script.
bool svgValueIsUnsafe(const QString &name, const QString &value)
{
    QString compact = value;
    compact.remove(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f]")));
    compact = compact.toLower();
    if (compact.contains(QLatin1String("javascript:")) || compact.contains(QLatin1String("vbscript:")) ||
        compact.contains(QLatin1String("data:")) || compact.contains(QLatin1String("@import")) ||
        compact.contains(QLatin1String("expression(")))
        return true;
    const QString lowerName = name.toLower();
    if (lowerName == QLatin1String("href") || lowerName.endsWith(QLatin1String(":href")))
        return !compact.startsWith(QLatin1Char('#'));
    // Every url() must name a fragment of this file.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    auto it = url.globalMatch(compact);
    while (it.hasNext()) {
        QString target = it.next().captured(1);
        target.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (!target.startsWith(QLatin1Char('#')))
            return true;
    }
    return false;
}

bool svgAttributeIsKept(const html::Attribute &attribute)
{
    const QString name = attribute.name.toLower();
    if (name.startsWith(QLatin1String("on")) || name.isEmpty())
        return false;
    // Only plain attribute names (and the xlink/xml/xmlns forms).
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_.:-]*$"));
    if (!plain.match(name).hasMatch())
        return false;
    return !svgValueIsUnsafe(attribute.name, attribute.value);
}

void sanitiseSVGTree(html::Element &root)
{
    // Iterative: children of a kept element are looked at after it.
    std::vector<html::Element *> pending{&root};
    while (!pending.empty()) {
        html::Element *element = pending.back();
        pending.pop_back();
        QStringList dropped;
        for (const html::Attribute &a : element->attributes())
            if (!svgAttributeIsKept(a))
                dropped.append(a.name);
        for (const QString &name : dropped)
            element->removeAttribute(name);
        for (html::Node *child : element->childNodes()) {
            if (child->isText())
                continue;
            html::Element *childElement = child->asElement();
            if (childElement && childElement->elementNamespace() == html::Namespace::Svg &&
                svgDrawingElements().contains(childElement->tagName())) {
                pending.push_back(childElement);
                continue;
            }
            element->removeChild(child); // comments, foreign and unknown elements go with their content
        }
    }
}

} // namespace

QString sanitiseSVG(const QString &svg)
{
    auto fragment = html::parseFragment(svg, QStringLiteral("body"));
    if (!fragment)
        return {};
    html::Element *root = nullptr;
    for (html::Element *element : html::descendantElements(*fragment)) {
        if (element->elementNamespace() == html::Namespace::Svg && element->tagName() == QLatin1String("svg")) {
            root = element;
            break;
        }
    }
    if (!root)
        return {};
    sanitiseSVGTree(*root);
    if (!root->hasAttribute(u"xmlns"))
        root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    return html::outerHTML(*root);
}

QString cleanSVGText(const QString &svg)
{
    static const QRegularExpression filter(QStringLiteral("filter=\"[^\"]*\""));
    QString text = svg;
    text.remove(filter);
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
    text.remove(QStringLiteral("fill=\"currentColor\""));
    return text;
}

} // namespace zunds::icons
