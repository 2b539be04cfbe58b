/*
 * Builds what the inspector and the layer tree show for a code page. Selection records become a
 * dictionary: most fields come from the first record, and attributes that get a field of their own
 * are taken out of the custom attribute list. Which fields appear depends on the element's tag and
 * on placeholders found in the page's code. The layer tree comes from a recursive walk over the
 * body's elements in the parsed source. Both paths blank out ids, classes or attribute values that
 * hold a PHP marker, so marker text never shows as if it were the page's own.
 */
#include "code/codepages/codepageselection.h"

#include "canvas/layertree/layertext.h"
#include "code/codepages/codepagesource.h"
#include "inspector/selection.h"
#include "model/html/storagetidy.h"

namespace zunds {

namespace {

// On a page with PHP blocks, an id, class name or attribute value containing this text is left out
// of the dictionary.
const QString kPhpOutput = QStringLiteral("_ZUNDS_PHP_");

// Gives text only for a real string; a number, a list or a missing key reads as empty rather than
// being converted.
QString textOf(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool flagOf(const QVariantMap &map, const char *key)
{
    return map.value(QString::fromLatin1(key)).toBool();
}

} // namespace

QVariantMap codePageNoSelection()
{
    return {{QStringLiteral("type"), kNoSelection},
            {QStringLiteral("additional"), QVariantMap{{QStringLiteral("objMenu"), QStringLiteral("0")}}}};
}

QVariantMap codePageSelectionDictionary(const CodeSelectionInputs &in)
{
    // With no records this is an empty map, so the tag and the other texts read as empty and the
    // selection count is 0.
    const QVariantMap first = in.records.value(0).toMap();
    const QString tag = textOf(first, QStringLiteral("tag"));
    bool match = true;
    // One differing tag is enough to clear the flag: "p", "p", "a" gives false. The theme,
    // randomise and link fields below are filled only while it is true.
    for (const QVariant &r : in.records)
        match = match && textOf(r.toMap(), QStringLiteral("tag")) == tag;

    QVariantMap d;
    d.insert(QStringLiteral("type"), kCodeElement);
    d.insert(QStringLiteral("title"), codeElementTitle(tag));
    d.insert(QStringLiteral("tag"), tag);
    d.insert(QStringLiteral("additional"), QVariantMap{{QStringLiteral("objMenu"), QStringLiteral("0")}});
    QString id = textOf(first, QStringLiteral("id"));
    if (in.phpWithBlocks && id.contains(kPhpOutput))
        id.clear();
    d.insert(QStringLiteral("id"), id);
    // Classes are filtered one by one, so the plain names beside a PHP-made one survive, while an
    // id holding the marker is dropped whole.
    QStringList classes;
    for (const QString &name : textOf(first, QStringLiteral("classes")).split(u' ', Qt::SkipEmptyParts))
        if (!(in.phpWithBlocks && name.contains(kPhpOutput)))
            classes << name;
    d.insert(QStringLiteral("classes"), classes.join(u' '));
    d.insert(QStringLiteral("elementHTML"), in.records.size() == 1 ? in.elementHTML : QString());
    d.insert(QStringLiteral("elementID"), textOf(first, QStringLiteral("zundsId")));
    d.insert(QStringLiteral("selection-count"), int(in.records.size()));
    d.insert(QStringLiteral("selection-match"), match);

    // A working copy. Each attribute shown through its own field is removed from it, and what
    // remains at the end becomes "customAttr".
    QVariantMap attributes = first.value(QStringLiteral("attributes")).toMap();
    if (in.pageCode.contains(QLatin1String("{zunds-base-css}"))) {
        const QVariantMap v = first.value(QStringLiteral("visibility")).toMap();
        d.insert(QStringLiteral("visibility"), QVariantMap{{QStringLiteral("desktop"), flagOf(v, "lg")},
                                                           {QStringLiteral("tablet"), flagOf(v, "md")},
                                                           {QStringLiteral("mobile"), flagOf(v, "sm")},
                                                           {QStringLiteral("mobileSmall"), flagOf(v, "xs")},
                                                           {QStringLiteral("inital"), flagOf(v, "initial")}});
        // Margin and padding are passed on only when the record holds a map for them; otherwise
        // the key is absent, not empty.
        for (const char *key : {"margin", "padding"}) {
            const QVariant value = first.value(QString::fromLatin1(key));
            if (value.typeId() == QMetaType::QVariantMap)
                d.insert(QString::fromLatin1(key), value);
        }
        // Sizes are rounded to whole numbers, so 99.6 becomes 100, and a missing size gives 0.
        const QVariantMap size = first.value(QStringLiteral("size")).toMap();
        d.insert(QStringLiteral("size"),
                 QVariantMap{{QStringLiteral("width"), qRound(size.value(QStringLiteral("width")).toDouble())},
                             {QStringLiteral("height"), qRound(size.value(QStringLiteral("height")).toDouble())}});
    }
    if (in.pageCode.contains(QLatin1String("{zunds-base-js}"))) {
        // The tooltip attribute names depend on the framework version, so they are looked up here
        // and the same names are used for reading and removing.
        const QString placement = bsFrameworkAttribute(QStringLiteral("data-placement"), in.frameworkVersion);
        const QString title = bsFrameworkAttribute(QStringLiteral("data-original-title"), in.frameworkVersion);
        d.insert(QStringLiteral("tooltip"),
                 QVariantMap{{QStringLiteral("position"), tooltipSideCode(textOf(attributes, placement))},
                             {QStringLiteral("content"), textOf(attributes, title)}});
        for (const QString &name : {placement, title, QStringLiteral("data-toggle"), QStringLiteral("data-bs-toggle")})
            attributes.remove(name);
        QVariantMap interaction;
        // The three interaction keys are present even when the element has none of the attributes;
        // their value is then empty.
        for (const char *kind : {"click", "mouseover", "mouseleave"}) {
            const QString name = QStringLiteral("data-custom-interaction-") + QLatin1String(kind);
            interaction.insert(QString::fromLatin1(kind), textOf(attributes, name));
            attributes.remove(name);
        }
        d.insert(QStringLiteral("customInteraction"), interaction);
        // The class must be exactly "zund" in the filtered list. A div with that class takes this
        // branch and so gets a theme but no randomise field.
        if (classes.contains(QStringLiteral("zund")) && match) {
            const QString theme = textOf(attributes, QStringLiteral("data-zundsapp-theme"));
            d.insert(QStringLiteral("theme"), theme.isEmpty() ? QStringLiteral("none") : theme);
            attributes.remove(QStringLiteral("data-zundsapp-theme"));
        } else if (tag == u"div" && match) {
            const QString type = textOf(attributes, QStringLiteral("data-zundsapp-random"));
            const QString count = textOf(attributes, QStringLiteral("data-zundsapp-random-count"));
            d.insert(QStringLiteral("randomise"),
                     QVariantMap{{QStringLiteral("type"), type.isEmpty() ? QStringLiteral("off") : type},
                                 {QStringLiteral("count"), count.isEmpty() ? QStringLiteral("1") : count}});
            attributes.remove(QStringLiteral("data-zundsapp-random"));
            attributes.remove(QStringLiteral("data-zundsapp-random-count"));
        }
    }
    // Links don't depend on either placeholder. "target" and "rel" leave the custom attributes
    // only when the flags express them fully: rel="nofollow noopener" gives no_follow false and
    // stays in the list.
    if (tag == u"a" && match) {
        const bool newTab = textOf(attributes, QStringLiteral("target")) == u"_blank";
        const bool noFollow = textOf(attributes, QStringLiteral("rel")) == u"nofollow";
        d.insert(QStringLiteral("link_details"),
                 QVariantMap{{QStringLiteral("url"), textOf(attributes, QStringLiteral("href"))},
                             {QStringLiteral("new_tab"), newTab},
                             {QStringLiteral("no_follow"), noFollow}});
        attributes.remove(QStringLiteral("href"));
        if (newTab)
            attributes.remove(QStringLiteral("target"));
        if (noFollow)
            attributes.remove(QStringLiteral("rel"));
    }
    // Runs after the dedicated fields were read, so it only affects what is left for "customAttr".
    // erase returns the next position, which keeps the loop valid while entries go.
    if (in.phpWithBlocks) {
        for (auto it = attributes.begin(); it != attributes.end();)
            it = it.value().toString().contains(kPhpOutput) ? attributes.erase(it) : std::next(it);
    }
    // The names are taken before the summary entry is added, so it doesn't list itself. Attributes
    // "alt" and "title" give "alt title".
    const QStringList names = attributes.keys();
    attributes.insert(QStringLiteral("custom-attr-names"), names.isEmpty() ? QStringLiteral("none") : names.join(u' '));
    d.insert(QStringLiteral("customAttr"), attributes);
    return d;
}

namespace {

// Makes the layer of one element and, by calling itself, those of its descendants. A null result
// tells the caller to skip the element with its whole subtree.
layerTreeLayerPtr layerOf(const CodePageSource &source, const html::Element &element, int index, bool parentExists)
{
    const QString tag = element.tagName().toLower();
    if (isNonLayerTag(tag))
        return nullptr;
    const bool php = source.isPhpPage();
    QString id = element.attribute(u"id");
    QString classes = element.attribute(u"class");
    if (php && id.contains(QLatin1String("ZUNDS_PHP_")))
        id.clear();
    // Here the whole class list is dropped when a part of it comes from PHP, since only the title
    // and the layer's class text depend on it.
    if (php && classes.contains(QLatin1String("ZUNDS_PHP_")))
        classes.clear();
    // The id wins over the classes: a div with id "main" and class "card wide" is titled
    // "div#main", without the id "div.card", and with neither "div".
    QString title = tag;
    if (!id.isEmpty())
        title = tag + u'#' + id;
    else if (!classes.isEmpty())
        title = tag + u'.' + classes.section(u' ', 0, 0);
    layerTreeLayer::Values v;
    v.name = title;
    v.tagName = tag;
    v.layerTitle = title;
    v.customLayerTitle = QString();
    v.zundID = CodePageSource::nodeID(element);
    v.elementID = QString();
    v.isGlobal = QStringLiteral("false");
    v.parentExist = parentExists ? QStringLiteral("true") : QStringLiteral("false");
    v.childIndex = QString::number(index);
    v.isLastChild = QStringLiteral("false");
    v.feskID = QString();
    v.customClasses = classes;
    v.layerColor = QString();
    v.icon = getLayerTreeIconName(tag, tag, false);
    layerTreeLayerPtr layer = layerTreeLayer::initWithName(v);
    layerTreeLayerList children;
    // The index counts layers made so far, not child elements, so skipped tags leave no gap: p,
    // script, div get 0, none and 1.
    for (const html::Element *child : element.children())
        if (layerTreeLayerPtr made = layerOf(source, *child, int(children.size()), true))
            children.append(made);
    // Which child comes last is known only after the loop, as trailing elements may have been
    // skipped.
    if (!children.isEmpty())
        children.last()->setLastChild(QStringLiteral("true"));
    layer->setChildren(children);
    return layer;
}

} // namespace

// The body itself gets no layer; its children are the top level and are marked as having no
// parent. A page without a body gives an empty list.
layerTreeLayerList codePageLayers(const CodePageSource &source)
{
    layerTreeLayerList top;
    const html::Element *body = source.body();
    if (!body)
        return top;
    for (const html::Element *child : body->children())
        if (layerTreeLayerPtr layer = layerOf(source, *child, int(top.size()), false))
            top.append(layer);
    return top;
}

} // namespace zunds
