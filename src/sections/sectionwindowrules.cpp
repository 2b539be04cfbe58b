/*
 * Holds the rules behind the duplicate-or-move window and the section mask panel, apart from any
 * widget. One group turns page records and typed text into a sorted page list and a bounded
 * number; the other turns a selection record into panel values. The script builders produce the
 * calls for the canvas and pass their text arguments through jsLiteral, so quotes in an id or a
 * colour can't end the argument early.
 */
#include "sections/sectionwindowrules.h"

#include "colours/colourtext.h"
#include "model/text/jsliteral.h"

#include <algorithm>

namespace zunds {

QList<DestinationPage> destinationPages(const QVariantList &pages)
{
    QList<DestinationPage> out;
    for (const QVariant &entry : pages) {
        const QVariantMap page = entry.toMap();
        // A page without a type is kept; only the exact text "code" excludes one.
        if (page.value(QStringLiteral("type")).toString() == QLatin1String("code"))
            continue;
        out.append({page.value(QStringLiteral("name")).toString(), page.value(QStringLiteral("pageId")).toString()});
    }
    // Stable, so pages whose names differ only in case keep their project order.
    std::stable_sort(out.begin(), out.end(), [](const DestinationPage &a, const DestinationPage &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString clampCopiesText(const QString &text)
{
    // Digits are gathered from anywhere in the text: "2a5" counts as 25 and becomes "20", while
    // "1a5" counts as 15 and stays as typed.
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    bool ok = false;
    // 18 digits always fit a qlonglong, so a very long entry is still recognised as too large
    // instead of failing to convert. Text without digits fails the conversion and is returned
    // unchanged.
    const qlonglong n = digits.left(18).toLongLong(&ok);
    return ok && n > kMaxDuplicateCopies ? QString::number(kMaxDuplicateCopies) : text;
}

int copiesValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    bool ok = false;
    // "12abc" gives 12 and "abc" gives 0. The cap works upwards only, so "-3" gives -3. A number
    // too large for int also gives 0, whereas clampCopiesText would have turned that text into
    // "20".
    const int n = trimmed.left(end).toInt(&ok);
    return ok ? qMin(n, kMaxDuplicateCopies) : 0;
}

QString duplicateOrMoveScript(bool duplicate, const QString &pageID)
{
    // Both values go into one arg() call, so a "%1" inside the page id is not taken for a
    // placeholder.
    return QStringLiteral("%1(%2);")
        .arg(duplicate ? QStringLiteral("duplicateSelectedElements") : QStringLiteral("moveZundToPage"),
             jsLiteral(pageID));
}

QString maskColourValue(const Colour &colour, const QString &globalSwatchID)
{
    // An empty id and "notGlobalSwatch" both mean that the colour is not linked to a swatch.
    if (!globalSwatchID.isEmpty() && globalSwatchID != QLatin1String("notGlobalSwatch"))
        return QStringLiteral("var(--swatch-var-%1)").arg(globalSwatchID);
    return convertNSColorToCSSValue(colour);
}

QString setZundMaskTypeScript(const QString &type)
{
    return QStringLiteral("setZundMaskType(%1);").arg(jsLiteral(type));
}

QString setZundMaskColorScript(const QString &css)
{
    return QStringLiteral("setZundMaskColor(%1);").arg(jsLiteral(css));
}

QString toggleMaskFlipScript(const QString &classType, bool on)
{
    return QStringLiteral("toggleMaskFlip(%1,%2);").arg(jsLiteral(classType), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QVariantMap maskValuesFromSelection(const QVariantMap &zundMask)
{
    auto flag = [&zundMask](const char *key) {
        const QVariant v = zundMask.value(QLatin1String(key));
        const QString t = v.toString().toLower();
        // QVariant::toBool already takes any text except empty, "0" and "false" as true; a missing
        // key reads as off.
        return v.toBool() || t == QLatin1String("1") || t == QLatin1String("true");
    };
    QString type = zundMask.value(QStringLiteral("type")).toString();
    if (type.isEmpty())
        type = QStringLiteral("none");
    return {{QStringLiteral("type"), type},
            {QStringLiteral("color"), zundMask.value(QStringLiteral("color")).toString()},
            {QStringLiteral("flipX"), flag("flip-x")},
            {QStringLiteral("flipY"), flag("flip-y")}};
}

const QList<MaskType> &maskTypes()
{
    // Built once on the first call and shared by all callers through the reference. Each outline
    // closes along y = 120, so the shape rests on the bottom edge: the triangle runs from the
    // lower left corner up to (720,0) and down to the lower right.
    static const QList<MaskType> types = {
        {QStringLiteral("none"), QStringLiteral("None"), QString()},
        {QStringLiteral("wave"), QStringLiteral("Wave"),
         QStringLiteral("M0,64 C240,128 480,0 720,64 C960,128 1200,0 1440,64 L1440,120 L0,120 Z")},
        {QStringLiteral("waves"), QStringLiteral("Waves"),
         QStringLiteral("M0,80 C180,20 360,120 540,60 C720,0 900,110 1080,60 C1260,10 1350,70 1440,60 L1440,120 "
                        "L0,120 Z")},
        {QStringLiteral("curve"), QStringLiteral("Curve"), QStringLiteral("M0,120 Q720,0 1440,120 Z")},
        {QStringLiteral("tilt"), QStringLiteral("Tilt"), QStringLiteral("M0,120 L1440,0 L1440,120 Z")},
        {QStringLiteral("triangle"), QStringLiteral("Triangle"), QStringLiteral("M0,120 L720,0 L1440,120 Z")},
        {QStringLiteral("arrow"), QStringLiteral("Arrow"),
         QStringLiteral("M0,0 L680,0 L720,60 L760,0 L1440,0 L1440,120 L0,120 Z")},
        {QStringLiteral("zigzag"), QStringLiteral("Zigzag"),
         QStringLiteral("M0,60 L120,0 L240,60 L360,0 L480,60 L600,0 L720,60 L840,0 L960,60 L1080,0 L1200,60 "
                        "L1320,0 L1440,60 L1440,120 L0,120 Z")},
    };
    return types;
}

} // namespace zunds
