/*
 * Parses the compiled-in JSON once and serves it as typed lists, class names, attribute names and
 * style rules. interactionTables() holds the parsed object and the other functions read through
 * it; those that return a reference keep their result in a function-local static built on first
 * use. A missing key gives an empty list or string and no error, so a misspelt name shows up as a
 * missing class or menu entry.
 */
#include "interactions/panels/interactiontables.h"

#include "interactions/interactiontablesjson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace zunds {

const QJsonObject &interactionTables()
{
    // Text that does not parse gives an empty object, which the readers below see as empty lists
    // and names.
    static const QJsonObject tables = QJsonDocument::fromJson(QByteArray(kInteractionTablesJson)).object();
    return tables;
}

namespace {

// The css text stands under "seconds" or "count", or is absent, so the caller names the key; a
// null key leaves css empty.
QList<AnimationListEntry> readList(const char *key, const char *cssKey)
{
    QList<AnimationListEntry> out;
    for (const QJsonValue &v : interactionTables().value(QLatin1String(key)).toArray()) {
        const QJsonObject o = v.toObject();
        // The braces fill AnimationListEntry by position, so this order must follow its members.
        // An entry without "hover" counts as offered in Mouse Over mode.
        out.append({o.value(QLatin1String("tag")).toInt(), o.value(QLatin1String("title")).toString(),
                    o.value(QLatin1String("value")).toString(), o.value(QLatin1String("hover")).toBool(true),
                    cssKey ? o.value(QLatin1String(cssKey)).toString() : QString()});
    }
    return out;
}

QStringList stringList(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << v.toString();
    return out;
}

} // namespace

const QList<AnimationListEntry> &animationList(const QString &menu)
{
    static const QHash<QString, QList<AnimationListEntry>> lists = {
        {QStringLiteral("style"), readList("animationStyles", nullptr)},
        {QStringLiteral("speed"), readList("animationSpeeds", "seconds")},
        {QStringLiteral("delay"), readList("animationDelays", "seconds")},
        {QStringLiteral("loops"), readList("animationLoops", "count")},
    };
    // An unknown menu gets this lasting empty list, so the returned reference does not point to a
    // temporary.
    static const QList<AnimationListEntry> none;
    const auto it = lists.constFind(menu);
    return it == lists.cend() ? none : *it;
}

int animationItemIndex(const QString &menu, const QString &value)
{
    const QList<AnimationListEntry> &list = animationList(menu);
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).value == value)
            return i;
    return -1;
}

const QStringList &animationPresetNames()
{
    // Every style, with the directions of the directional ones, in menu order.
    static const QStringList presets = [] {
        QStringList out;
        const QStringList directional = directionalAnimationStyles();
        for (const AnimationListEntry &style : animationList(QStringLiteral("style"))) {
            out << style.value;
            // A directional style X gives five names in a row: X, XUp, XDown, XLeft and XRight.
            if (directional.contains(style.value))
                for (const QString &direction : {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
                                                 QStringLiteral("Right")})
                    out << style.value + direction;
        }
        return out;
    }();
    return presets;
}

const QStringList &directionalAnimationStyles()
{
    static const QStringList styles = stringList(interactionTables().value(QLatin1String("directionalStyles")));
    return styles;
}

const QStringList &animationDirections()
{
    static const QStringList directions = stringList(interactionTables().value(QLatin1String("animationDirections")));
    return directions;
}

QString animationClassCSS()
{
    const QString hover = interactionTables().value(QLatin1String("hoverSuffix")).toString();
    QString css;
    const std::pair<const char *, const char *> families[] = {
        {"speed", "animation-duration: %1s"}, {"delay", "animation-delay: %1s"}, {"loops", "animation-iteration-count: %1"}};
    for (const auto &[menu, rule] : families)
        for (const AnimationListEntry &entry : animationList(QString::fromLatin1(menu))) {
            // An entry with nothing to set would make an incomplete rule, so it is left out.
            if (entry.css.isEmpty() || entry.value == QLatin1String("none"))
                continue;
            const QString declaration = QString::fromLatin1(rule).arg(entry.css);
            // For an entry value "slow" with css "2" and a hover suffix "-hvr", the speed family
            // gives ".animated.slow, .animated.slow-hvr { animation-duration: 2s; }". Passing the
            // three texts in one arg() call keeps a percent sign inside one of them from being
            // taken as a place marker.
            css += QStringLiteral(".animated.%1, .animated.%1%2 { %3; }\n").arg(entry.value, hover, declaration);
        }
    return css;
}

QStringList scrollFXSegments(const QString &control)
{
    return stringList(interactionTables().value(QLatin1String("scrollFX")).toObject().value(control));
}

QString scrollFXName(const QString &key)
{
    return interactionTables().value(QLatin1String("scrollFX")).toObject().value(key).toString();
}

QString shopAttribute(const QString &checkoutType, const QString &field)
{
    const QJsonObject shop = interactionTables().value(QLatin1String("shop")).toObject();
    // The type attributes sit directly in the shop object, the fields of a checkout type one level
    // down in its own object.
    if (checkoutType.isEmpty())
        return shop.value(field).toString();
    return shop.value(checkoutType).toObject().value(field).toString();
}

const QStringList &checkoutTypes()
{
    static const QStringList types =
        stringList(interactionTables().value(QLatin1String("shop")).toObject().value(QLatin1String("types")));
    return types;
}

} // namespace zunds
