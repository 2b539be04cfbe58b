/*
 * Small text rules for the layer tree, each a function of its arguments alone. They read stored
 * flags, choose icon names, word colour and file labels, and escape text for CSS strings. The icon
 * choice is an ordered chain in which earlier rules win. Two tables built on first use hold rules
 * that depend on the type alone; they are split because the form rule looks at the tag and has to
 * come between them.
 */
#include "canvas/layertree/layertext.h"

#include <QHash>

namespace zunds {

bool layerFlag(const QString &text)
{
    // Only the first character after the skipped prefix decides. " +01" skips the space, the sign
    // and the zero and is true at 1; "-0" runs out of characters and is false; "no" stops at n and
    // is false.
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < n && text.at(i) == u'0')
        ++i;
    if (i >= n)
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

namespace {

// Type → icon for every rule that looks at the type alone.
const QHash<QString, QString> &iconsByType()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        auto add = [&t](std::initializer_list<const char *> types, const char *icon) {
            for (const char *type : types)
                t.insert(QString::fromLatin1(type), QString::fromLatin1(icon));
        };
        add({"Row"}, "row-layer");
        add({"Column"}, "column-layer");
        add({"h1", "h2", "h3", "h4", "h5", "h6", "p", "label"}, "text-layer");
        add({"img", "Logo", "Image"}, "image-layer");
        add({"Carousel"}, "carousel-layer");
        add({"Progress Bar"}, "progress-layer");
        add({"Button", "button"}, "btn-layer");
        add({"Link", "a"}, "link-layer");
        add({"icon", "SVG Icon", "zundsapp-icon"}, "icon-layer");
        add({"Video"}, "video-layer");
        add({"Video Background"}, "video-bg-layer");
        add({"List", "select", "ul"}, "list-layer");
        add({"input", "textarea"}, "input-layer");
        add({"Checkbox"}, "check-layer");
        add({"Switch"}, "switch-layer");
        add({"Radio"}, "radio-layer");
        add({"Divider", "Menu Divider"}, "divider-layer");
        add({"Card", "Modal"}, "card-layer");
        add({"Card Header", "Modal Header", "Top Zund Edge Divider"}, "card-header");
        add({"Card Body", "Modal Body", "Zund Mask"}, "card-body");
        add({"Card Footer", "Modal Footer", "Bottom Zund Edge Divider"}, "card-footer");
        return t;
    }();
    return table;
}

// The type rules that come after the form rule (which looks at the tag).
const QHash<QString, QString> &iconsAfterForm()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("Bold Wrapper"), QStringLiteral("text-bold-layer")},
        {QStringLiteral("Italic Wrapper"), QStringLiteral("text-italic-layer")},
        {QStringLiteral("Underline Wrapper"), QStringLiteral("text-underline-layer")},
        {QStringLiteral("Strikethrough Wrapper"), QStringLiteral("text-strike-layer")},
        {QStringLiteral("Span"), QStringLiteral("text-span-layer")},
        {QStringLiteral("Line Break"), QStringLiteral("line-break-layer")},
        {QStringLiteral("Nav Bar"), QStringLiteral("nav-layer")},
        {QStringLiteral("Nav Toggle"), QStringLiteral("menu-toggle-layer")},
        {QStringLiteral("Audio Player"), QStringLiteral("audio-player-layer")},
        {QStringLiteral("Device"), QStringLiteral("device-layer")},
        {QStringLiteral("Code Widget"), QStringLiteral("code-widget-layer")},
        {QStringLiteral("Post Button"), QStringLiteral("twitter-layer")},
        {QStringLiteral("Div Container : Horizontal Scroll"), QStringLiteral("horizontal-scroll-layer")},
    };
    return table;
}

} // namespace

QString getLayerTreeIconName(const QString &type, const QString &tag, bool isGlobal)
{
    if (type == u"Zund")
        return isGlobal ? QStringLiteral("zund-layer-global") : QStringLiteral("zund-layer");
    if (type == u"group" || type == u"Button Group" || type == u"Div Container : Grid")
        return isGlobal ? QStringLiteral("zund-layer-global") : QStringLiteral("group-layer");
    // Both calls must return the same table for the two iterators to be comparable, which the
    // static local provides.
    if (auto it = iconsByType().constFind(type); it != iconsByType().constEnd())
        return *it;
    // A form tag beats the second table but not the first: a Nav Bar on a form gets form-layer,
    // while a Card on a form keeps card-layer.
    if (tag == u"form")
        return QStringLiteral("form-layer");
    if (auto it = iconsAfterForm().constFind(type); it != iconsAfterForm().constEnd())
        return *it;
    if (tag != u"customfesk")
        return type == u"Embellishment" ? QStringLiteral("embellish-icon") : QStringLiteral("container-layer");
    // The length test asks for at least one character after the prefix, so "WP Menu" gets
    // wp-menu-item and a bare "WP " gets custom-fesk-layer.
    return type.size() >= 4 && type.startsWith(u"WP ") ? QStringLiteral("wp-menu-item")
                                                        : QStringLiteral("custom-fesk-layer");
}

QString checkLayerColor(const QString &label)
{
    return label.isEmpty() ? QStringLiteral("None") : label;
}

QString getMissingFileTitle(const QString &fileName, const QString &kind)
{
    // Any other kind leaves the name as it is.
    if (kind == u"attachment")
        return fileName + QStringLiteral(" - [Page Attachment]");
    if (kind == u"project-attachment")
        return fileName + QStringLiteral(" - [Project Attachment]");
    return fileName;
}

QString cssStringContent(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Control characters become a hex escape with a space after it. The space ends the escape, so
    // a hex digit that follows is not read into it: a line break and then b comes out as \a b,
    // where \ab would be one different character.
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\', out += c;
        else if (c == u'\n' || c == u'\r' || c == u'\f' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out;
}

} // namespace zunds
