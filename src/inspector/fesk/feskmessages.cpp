/*
 * Translates between a component's script and the sidebar. Incoming messages become JSON objects,
 * whose fields the text, attribute and flag readers turn into plain values; applyFeskHidden then
 * works out the layout change on bare marks, without widgets. In the other direction, small
 * builders assemble the editor calls a control sends. The rest prepares menu items, the texts of
 * the not-installed panel and address checks. The functions keep no state between calls, so
 * results come back as return values or, for hiding, in the marks passed in.
 */
#include "inspector/fesk/feskmessages.h"

#include "components/componentstore.h"
#include "export/finishing.h"
#include "inspector/editorcall.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

namespace zunds {

// A map is converted directly; any other body is parsed as text, so a body with no text form fails
// to parse and gives the empty object, as does a valid JSON array.
QJsonObject parseFeskMessage(const QVariant &body)
{
    if (body.metaType().id() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(body.toMap());
    const QByteArray bytes = body.toString().toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return doc.object();
}

// Whole numbers print without a fraction, so 3.0 gives "3" and 2.5 gives "2.5". Null, missing,
// array and object values give an empty text.
QString feskMessageText(const QJsonObject &message, const char *key)
{
    const QJsonValue v = message.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

QStringList feskMessageAttrs(const QJsonObject &message)
{
    QStringList names;
    for (QString name : feskMessageText(message, "attr").split(QLatin1Char(','))) {
        // Removes blanks inside a name as well as around it: "a b, c" gives "ab" and "c".
        name.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// Texts are compared trimmed and in lower case, so " Yes " is true and "2" is true through
// feskInteger; null, lists and objects read as an empty text, hence false.
bool feskMessageFlag(const QJsonObject &message, const char *key)
{
    const QJsonValue v = message.value(QLatin1String(key));
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    const QString text = v.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("yes") || feskInteger(text) != 0;
}

// Example: tops 0, 36, 72, 133 with advances 36, 36, 61, 36. Hiding the first and third grows the
// shift to 36, then 97, so the tops become -36, 0, -25, 36 and -97 is returned. A changed mark
// moves by its own advance too, which lets showing the same names restore every top. The marks
// must be in top-down order, because the shift builds up along the list.
int applyFeskHidden(QList<FeskLayoutMark> &marks, const QStringList &names, bool hidden)
{
    int shift = 0;
    for (FeskLayoutMark &mark : marks) {
        if (names.contains(mark.attr) && mark.hidden != hidden) {
            mark.hidden = hidden;
            shift += mark.rowAdvance;
        }
        if (shift > 0)
            mark.y += hidden ? -shift : shift;
    }
    return hidden ? -shift : shift;
}

// The ids h1 and h2 in area "main", then f1 in "footer", give: no selection, line, h1, h2, line,
// f1. Areas are compared only with the previous kept element, so the list should arrive grouped by
// area; one that returns later starts a new run.
QList<FeskMenuItem> feskIDMenuItems(const QStringList &elements, const QString &noSelection)
{
    QList<FeskMenuItem> items;
    FeskMenuItem none;
    none.title = noSelection;
    none.representedObject = noSelection;
    items << none;
    FeskMenuItem line;
    line.separator = true;
    items << line;
    QString previousArea;
    for (const QString &element : elements) {
        const QJsonObject object = parseFeskMessage(element);
        const QString id = feskMessageText(object, "id");
        if (id.isEmpty())
            continue;
        // previousArea is still empty at the first id, which prevents a second line right after
        // the opening one.
        const QString area = feskMessageText(object, "area");
        if (!previousArea.isEmpty() && area != previousArea)
            items << line;
        FeskMenuItem item;
        item.title = id;
        item.identifier = id + QLatin1Char('-') + area;
        item.representedObject = id;
        items << item;
        previousArea = area;
    }
    return items;
}

// "my intro.hyperesources" is shown as "My Intro". The match is case-sensitive, and the
// represented object is derived from the full attachment name, not from the capitalised title.
QList<FeskMenuItem> feskHypeMenuItems(const QVariantList &projectAttachments)
{
    QList<FeskMenuItem> items;
    FeskMenuItem none;
    none.title = QStringLiteral("No Selection");
    none.representedObject = QStringLiteral("0");
    items << none;
    static const QString suffix = QStringLiteral(".hyperesources");
    for (const QVariant &attachment : projectAttachments) {
        const QString name = attachment.toMap().value(QStringLiteral("Name")).toString();
        if (!name.contains(suffix))
            continue;
        QString base = name;
        base.remove(suffix);
        QStringList words = base.split(QLatin1Char(' '));
        for (QString &word : words)
            if (!word.isEmpty())
                word = word.left(1).toUpper() + word.mid(1).toLower();
        FeskMenuItem item;
        item.title = words.join(QLatin1Char(' '));
        // The name the export gives the animation's folder.
        item.representedObject = getHypeAnimResourceName(name);
        items << item;
    }
    return items;
}

EditorCall feskStoreValueCall(const QString &attr, const QString &value)
{
    return EditorCall(QStringLiteral("SCBAV")).attribute(attr).text(value);
}

// The argument count is declared first and the arguments follow in list order. Only Int and
// LongLong go as numbers; a double or a bool is sent as its text.
EditorCall feskFunctionCall(const QString &function, const QVariantList &arguments)
{
    EditorCall call = EditorCall::componentFunction(function, int(arguments.size()));
    for (const QVariant &argument : arguments) {
        const int type = argument.metaType().id();
        if (type == QMetaType::Int || type == QMetaType::LongLong)
            call.integer(argument.toLongLong());
        else
            call.text(argument.toString());
    }
    return call;
}

EditorCall feskImageResetCall(const QString &attr, const QString &function, const QString &resolution)
{
    EditorCall call(QStringLiteral("resetCustomFeskImg"));
    // An empty function name is accepted and sent as an empty text; only a non-empty one has to
    // pass the name check. A refused name discards this call and its attribute in favour of a
    // fresh one.
    call.attribute(attr);
    if (!function.isEmpty() && !isFeskFunctionName(function))
        return EditorCall(QStringLiteral("resetCustomFeskImg")); // incomplete: nothing is sent
    return call.text(function).text(resolution);
}

EditorCall feskImageChooseCall(const QString &attr, const QString &function, const QString &resolution)
{
    EditorCall call(QStringLiteral("TCBIA"));
    call.attribute(attr);
    if (!function.isEmpty() && !isFeskFunctionName(function))
        return EditorCall(QStringLiteral("TCBIA"));
    return call.text(function).text(resolution);
}

FeskMissingTexts feskMissingTexts(const QVariantMap &answer, const QString &storeHome)
{
    FeskMissingTexts t;
    const QVariant response = answer.value(QStringLiteral("response"));
    // The answer may carry a real bool, or a number or text that reads "1" or "true" in any case.
    // A missing "response" counts as not found and leads to the store's home page.
    const bool found = response.metaType().id() == QMetaType::Bool
                           ? response.toBool()
                           : (response.toString() == QLatin1String("1")
                              || response.toString().toLower() == QLatin1String("true"));
    const QString format = QStringLiteral("%1 (Not Installed)");
    if (found) {
        t.title = format.arg(answer.value(QStringLiteral("title")).toString());
        t.message = QStringLiteral("This Fesk is not currently installed. It's available at the Zunds Store.");
        const QString purchase = answer.value(QStringLiteral("purchaseURL")).toString();
        // Only an https package is offered for installing; any other address
        // is shown as the store page.
        if (isFeskPackageAddress(QUrl(purchase))) {
            t.button = QStringLiteral("Install Fesk");
            t.address = purchase;
            t.install = true;
        } else {
            t.button = QStringLiteral("View in Zunds Store");
            t.address = answer.value(QStringLiteral("storeURL")).toString();
        }
    } else {
        t.title = format.arg(QStringLiteral("Custom Fesk"));
        t.message = QStringLiteral("This Fesk is not currently installed. You may find it at the Zunds Store.");
        t.button = QStringLiteral("Visit Zunds Store");
        t.address = storeHome;
    }
    return t;
}

bool isFeskPackageAddress(const QUrl &address)
{
    // The installer's own rule (https, a host, no user part, ".zex").
    return componentstore::isInstallablePackage(address);
}

// QUrl stores the scheme in lower case, so comparing with lower-case names is enough. The host
// test turns away addresses that parse but name no server.
bool isFeskWebAddress(const QUrl &address)
{
    return address.isValid() && (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
           && !address.host().isEmpty();
}

QRect feskWorkingIndicatorFrame(int width, int height)
{
    // Centred up to a height of 150, and 30 from the top above that. In the 90-high working tab at
    // width 280 the frame starts at x 125, y 30.
    const int y = height > 150 ? 30 : (height - 30) / 2;
    return QRect((width - 30) / 2, y, 30, 30);
}

} // namespace zunds
