#include "fonts/icons/svgsanitiser.h"

#include "model/html/dom.h"
#include "model/html/parser.h"
#include "model/html/serializer.h"
#include "model/text/scriptliteral.h"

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

bool isCSSWhiteSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

// A value as CSS reads it: escapes decoded ("\75 rl(" is "url(") and
// comments taken out, so a check sees what the style engine will see.
QString decodedCSSValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && value.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = value.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        ++i;
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (i >= n)
            break;
        char32_t code = 0;
        int digits = 0;
        for (int d; digits < 6 && i < n && (d = hexDigitValue(value.at(i))) >= 0; ++digits, ++i)
            code = code * 16 + char32_t(d);
        if (digits == 0) {
            // An escaped line break joins two lines; any other character stands for itself.
            if (!isCSSWhiteSpace(value.at(i)) || value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t'))
                out.append(value.at(i));
            ++i;
            continue;
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        out.append(QString::fromUcs4(&code, 1));
        // One white space after a hex escape ends it and belongs to it.
        if (i + 1 < n && value.at(i) == QLatin1Char('\r') && value.at(i + 1) == QLatin1Char('\n'))
            i += 2;
        else if (i < n && isCSSWhiteSpace(value.at(i)))
            ++i;
    }
    return out;
}

// Whether one form of a value would reach outside the file or run script.
bool svgValueFormIsUnsafe(const QString &lowerName, const QString &value)
{
    QString compact = value;
    compact.remove(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f]")));
    compact = compact.toLower();
    if (compact.contains(QLatin1String("javascript:")) || compact.contains(QLatin1String("vbscript:")) ||
        compact.contains(QLatin1String("data:")) || compact.contains(QLatin1String("@import")) ||
        compact.contains(QLatin1String("expression(")))
        return true;
    if (lowerName == QLatin1String("href") || lowerName.endsWith(QLatin1String(":href")))
        return !compact.startsWith(QLatin1Char('#'));
    // CSS functions that load an image by address (also with a vendor prefix,
    // as -webkit-image-set) name nothing inside this file.
    static const QRegularExpression loader(QStringLiteral("(image-set|image|cross-fade|src)\\("));
    if (loader.match(compact).hasMatch())
        return true;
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

// A value that would reach outside the file or run script, as written or as
// the style engine decodes it.
bool svgValueIsUnsafe(const QString &name, const QString &value)
{
    const QString lowerName = name.toLower();
    return svgValueFormIsUnsafe(lowerName, value) || svgValueFormIsUnsafe(lowerName, decodedCSSValue(value));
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

// The one <svg> root of a text, parsed; null when there is none.
html::Element *svgRootOf(html::Node &fragment)
{
    for (html::Element *element : html::descendantElements(fragment))
        if (element->elementNamespace() == html::Namespace::Svg && element->tagName() == QLatin1String("svg"))
            return element;
    return nullptr;
}

QString withoutLineBreaks(QString text)
{
    return text.remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
}

} // namespace

QString sanitiseSVG(const QString &svg)
{
    auto fragment = html::parseFragment(svg, QStringLiteral("body"));
    html::Element *root = fragment ? svgRootOf(*fragment) : nullptr;
    if (!root)
        return {};
    sanitiseSVGTree(*root);
    if (!root->hasAttribute(u"xmlns"))
        root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    return html::outerHTML(*root);
}

QString cleanSVGText(const QString &svg)
{
    // The tidying works on the parsed tree, never on the markup text: a cut
    // in the text could join a title's words and an attribute's value into
    // new elements. The tree is sanitised again on the way.
    auto fragment = html::parseFragment(svg, QStringLiteral("body"));
    html::Element *root = fragment ? svgRootOf(*fragment) : nullptr;
    if (!root)
        return {};
    sanitiseSVGTree(*root);
    std::vector<html::Node *> pending{root};
    while (!pending.empty()) {
        html::Node *node = pending.back();
        pending.pop_back();
        if (html::Text *text = node->asText()) {
            text->setData(withoutLineBreaks(text->data()));
            continue;
        }
        html::Element *element = node->asElement();
        if (!element)
            continue;
        element->removeAttributesIf([element](const QString &name) {
            return name.compare(QLatin1String("filter"), Qt::CaseInsensitive) == 0 ||
                   (name.compare(QLatin1String("fill"), Qt::CaseInsensitive) == 0 &&
                    element->attribute(u"fill") == QLatin1String("currentColor"));
        });
        for (const html::Attribute &attribute : std::vector<html::Attribute>(element->attributes()))
            if (attribute.value.contains(QLatin1Char('\n')) || attribute.value.contains(QLatin1Char('\t')) ||
                attribute.value.contains(QLatin1Char('\r')))
                element->setAttribute(attribute.name, withoutLineBreaks(attribute.value));
        for (html::Node *child : element->childNodes())
            pending.push_back(child);
    }
    if (!root->hasAttribute(u"xmlns"))
        root->setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    return html::outerHTML(*root);
}

} // namespace zunds::icons
