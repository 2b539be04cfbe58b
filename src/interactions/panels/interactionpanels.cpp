/*
 * Works out what the interaction panels show and which editor calls they send, without touching a
 * widget. The functions take values of the selection or the project and return a string, a small
 * struct or an EditorCall that the caller sends. Class and attribute names come from the shared
 * interaction tables. The services struct and the hub are single program-wide objects; a service
 * is empty until it is set, so callers test it before use.
 */
#include "interactions/panels/interactionpanels.h"

#include "interactions/panels/interactiontables.h"
#include "interactions/interactionrecords.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zunds {

namespace {

// Messages are looked up under the context "interactionPanels", the same one the panel widgets
// use, so both share one set of translations.
QString panelsTr(const char *text)
{
    return QCoreApplication::translate("interactionPanels", text);
}

QString valueOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

} // namespace

InteractionPanelServices &interactionPanelServices()
{
    // Created on first use and handed out by reference, so a function assigned later is seen by
    // panels that already exist.
    static InteractionPanelServices services;
    return services;
}

InteractionPanelHub &InteractionPanelHub::instance()
{
    static InteractionPanelHub hub;
    return hub;
}

EditorCall animStyleCall(const QString &style, const QString &suffix, const QString &direction)
{
    return EditorCall(QStringLiteral("setAnimStyle")).text(style).text(suffix).text(direction);
}

EditorCall animSettingCall(const QString &function, const QString &suffix, const QString &value)
{
    return EditorCall(function).text(suffix).text(value);
}

QString scrollFXSideClass(bool entering, int segment, bool fade)
{
    // Segment 0 is None. An index past the table falls back to that entry, so a segment out of
    // range sends the None class and not an empty string.
    const QStringList segments = scrollFXSegments(entering ? QStringLiteral("in") : QStringLiteral("out"));
    const QString value = segments.value(segment, segments.value(0));
    const QString none = segments.value(0);
    if (!fade)
        return value;
    // None has no movement the fade could be joined to, so the fade has a class of its own here.
    if (value == none)
        return scrollFXName(entering ? QStringLiteral("inFade") : QStringLiteral("outFade"));
    return value + scrollFXName(QStringLiteral("fadeSuffix"));
}

QString scrollFXFieldValue(const QString &attribute, const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Only the leading whole number counts: "12px" gives 12, "-3.7" gives -3 and "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?[0-9]+)"));
    const QRegularExpressionMatch match = leading.match(text);
    // Fifteen characters, sign included, fit a 64-bit integer, so a very long entry is cut short
    // and cannot overflow.
    const qlonglong number = match.hasMatch() ? match.captured(1).left(15).toLongLong() : 0;
    if (attribute == scrollFXName(QStringLiteral("resistance")) && number < 1)
        return QString();
    return QString::number(number);
}

int scrollFXPanelHeight(const QVariantMap &selection)
{
    // A missing key reads as an empty string and then as 0, so the lower height is the default.
    const bool section = selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund");
    const QVariant padding = selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("padding"));
    return section && padding.toString().toInt() == 6 ? 520 : 455;
}

CheckoutWarning checkoutWarning(const QString &checkoutType, const QVariantMap &values)
{
    // A missing key counts as empty, and so does a value made of blanks alone.
    auto empty = [&values](const char *key) { return valueOf(values, key).trimmed().isEmpty(); };
    CheckoutWarning w;
    if (checkoutType == QLatin1String("stripe")) {
        const bool key = empty("stripeUserID");
        const bool address = empty("siteWebAddress");
        // Stripe needs two values, so the text names just what is lacking; with both present it
        // stays empty and the warning hidden.
        w.shown = key || address;
        if (key && address)
            w.message = panelsTr("In order for this buy button to work, please fill in the Stripe Publishable key and set "
                                 "the web address in Project Settings.");
        else if (key)
            w.message = panelsTr("In order for this buy button to work, please fill in the Stripe Publishable key.");
        else if (address)
            w.message = panelsTr("In order for this buy button to work, please set the web address in Project Settings.");
    } else if (checkoutType == QLatin1String("paddle")) {
        // The text is set even when nothing is missing; whether the warning appears is decided by
        // shown alone.
        w.shown = empty("paddleUserID");
        w.message = panelsTr("In order for this buy button to work, please fill in the Paddle vendor ID in Project Settings.");
    } else if (checkoutType == QLatin1String("ecwid")) {
        w.shown = empty("ecwidStoreID");
        w.message = panelsTr("In order for this buy button to work, please fill in the Ecwid store ID in Project Settings.");
    } else if (checkoutType == QLatin1String("snipcart")) {
        w.shown = empty("snipcartApiKey");
        w.message = panelsTr("In order for this buy button to work, please fill in the Snipcart API key in Project Settings.");
    }
    return w;
}

int checkoutSettingsTab(const QString &shownType, const QVariantMap &values)
{
    if (shownType == QLatin1String("stripe") && !valueOf(values, "stripeUserID").isEmpty() &&
        valueOf(values, "siteWebAddress").isEmpty())
        return 1;
    return 9;
}

bool shopFlagValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The first character left after the sign and zeros decides: "-007" is true by its 7, "0" is
    // used up and false, and "no" is false by its n.
    QString text = value.toString().trimmed();
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    while (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t') ||
           (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

QString shopFieldValue(const QString &text)
{
    QString out = text;
    // A double quote vanishes, while a tab or break turns into one blank each, so words on two
    // pasted lines stay apart.
    out.remove(QLatin1Char('"'));
    for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        out.replace(c, QLatin1Char(' '));
    return out;
}

PaddleSuccessControls paddleSuccessControls(const QString &type)
{
    PaddleSuccessControls c;
    // Default has no target to choose, so the flags stay false and the label empty.
    if (type == QLatin1String("Default"))
        return c;
    c.labelShown = true;
    c.pageShown = type != QLatin1String("URL");
    c.urlShown = type != QLatin1String("Page");
    c.label = type == QLatin1String("URL") ? QStringLiteral("URL") : QStringLiteral("Page");
    return c;
}

EditorCall paddleSinglePurchaseCall(bool on)
{
    // A ticked box sends "false", since the attribute grants what the box forbids; the panel's
    // fill reads the flag back with the same inversion.
    return EditorCall(QStringLiteral("setEcommerceCheckboxValue"))
        .text(shopAttribute(QStringLiteral("paddle"), QStringLiteral("allowQuantity")))
        .text(on ? QStringLiteral("false") : QStringLiteral("true"))
        .text(QStringLiteral("Allow Quantity"));
}

EditorCall gumroadSinglePurchaseCall(bool on)
{
    return EditorCall(QStringLiteral("setEcommerceCheckboxValue"))
        .text(shopAttribute(QStringLiteral("gumroad"), QStringLiteral("singleProduct")))
        .text(on ? QStringLiteral("true") : QStringLiteral("false"))
        .text(QStringLiteral("Single Purchase"));
}

const QStringList &triggerNames()
{
    static const QStringList names = [] {
        QStringList out;
        // The table's order is the trigger index. The panel reads the names by position from 0 to
        // kTriggerCount - 1, so the table must hold at least three.
        for (const QJsonValue &v : interactionTables().value(QLatin1String("triggers")).toArray())
            out << v.toString();
        return out;
    }();
    return names;
}

QString triggerInteractionName(const QVariantList &interactions, const QString &interactionID)
{
    // An empty id must not reach the search: a record without an id reads as an empty string too
    // and would match it.
    if (interactionID.isEmpty())
        return QString();
    for (const QVariant &item : interactions) {
        const QVariantMap record = item.toMap();
        if (record.value(QStringLiteral("interaction-id")).toString() == interactionID)
            return record.value(QStringLiteral("name")).toString();
    }
    return QString();
}

namespace {

// An id read from a project file is an interaction id or nothing; anything
// else makes no call (no element may take it as its trigger).
bool triggerIDAllowed(const QString &interactionID)
{
    return interactionID.isEmpty() || isInteractionID(interactionID);
}

} // namespace

EditorCall setCustomInteractionTypeCall(const QString &trigger, const QString &interactionID, bool inlineMode)
{
    // A refused id is passed on as an empty call, and the senders test isValid() before they use
    // its script. An empty id is let through, because it stands for None.
    if (!triggerIDAllowed(interactionID))
        return EditorCall(QString());
    return EditorCall(QStringLiteral("setCustomInteractionType")).text(trigger).text(interactionID).integer(inlineMode ? 1 : 0);
}

EditorCall codePageTriggerCall(const QString &trigger, const QString &interactionID)
{
    if (!triggerIDAllowed(interactionID))
        return EditorCall(QString());
    const QString prefix = interactionTables().value(QLatin1String("triggerAttributePrefix")).toString();
    // The change is an array with one object. An empty id sets remove to true, which asks for the
    // attribute to be taken off; otherwise the attribute gets the id as its value.
    const QJsonArray changes{QJsonObject{{QStringLiteral("name"), prefix + trigger},
                                         {QStringLiteral("value"), interactionID},
                                         {QStringLiteral("remove"), interactionID.isEmpty()}}};
    return EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(changes).flag(true);
}

} // namespace zunds
