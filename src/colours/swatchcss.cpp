/*
 * Turns swatches into CSS text and the canvas scripts that carry it, and finds or rewrites swatch
 * ids in other texts. buildSwatchCSSList filters the swatches and makes one entry each, a variable
 * declaration plus class rules, and the script functions join those entries. Declarations and
 * rules meet only in the name "--swatch-var-" plus the id, which getGlobalSwatchID also strips, so
 * that prefix must stay the same in all three. Ids are checked where lists, drag texts and old
 * markup are read; the text builders take the id as given.
 */
#include "colours/swatchcss.h"

#include "colours/colourtext.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace zunds {

namespace {

QString swatchText(const char *text)
{
    return QCoreApplication::translate("Colours", text);
}

// These are the six class prefixes generateSwatchRule writes. A class added there needs its prefix
// here too, or replaceSwatchIdInPageData leaves its uses on the old id.
const QStringList &swatchClassPrefixes()
{
    static const QStringList prefixes = {QStringLiteral("bgc-"),        QStringLiteral("tc-"),
                                         QStringLiteral("btn-c-"),      QStringLiteral("wire-btn-c-"),
                                         QStringLiteral("ltc-"),        QStringLiteral("icon-")};
    return prefixes;
}

// Gives the text between the first `open` and the next `close` after it. An empty result can be a
// real match, so callers must look at `found`, not at the text.
QString between(const QString &text, const QString &open, const QString &close, bool *found)
{
    const qsizetype start = text.indexOf(open);
    if (start < 0) {
        *found = false;
        return QString();
    }
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from);
    if (end < 0) {
        *found = false;
        return QString();
    }
    *found = true;
    return text.mid(from, end - from);
}

} // namespace

bool isValidSwatchID(const QString &id)
{
    // ^-?[0-9]{1,4}$, ASCII digits only.
    const qsizetype start = id.startsWith(QLatin1Char('-')) ? 1 : 0;
    // The minus does not count as a digit: "-1" has one and passes, "-" has none and fails,
    // "12345" has five and fails.
    const qsizetype digits = id.size() - start;
    if (digits < 1 || digits > 4)
        return false;
    // Compared by code value because QChar::isDigit would also accept digits of other scripts.
    for (qsizetype i = start; i < id.size(); ++i)
        if (id.at(i).unicode() < '0' || id.at(i).unicode() > '9')
            return false;
    return true;
}

swatchObjectPtr makeDefaultSwatch()
{
    swatchObjectPtr white = swatchObject::create();
    white->setHexValue(QStringLiteral("#FFFFFF"));
    white->setRgbaValue(QStringLiteral("rgba(255,255,255,1.0)"));
    white->setSwatchID(kDefaultSwatchID);
    return white;
}

QString swatchValue(const swatchObject &swatch)
{
    const QString rgba = swatch.rgbaValue();
    return rgba.contains(QLatin1String("rgba")) ? rgba : swatch.hexValue();
}

QString swatchDeclaration(const QString &id, const QString &value)
{
    QString declaration;
    // 15 is the fixed part: 13 characters of "--swatch-var-", the colon and the semicolon.
    declaration.reserve(15 + id.size() + value.size());
    declaration.append(QLatin1String("--swatch-var-")).append(id).append(QLatin1Char(':')).append(value).append(
        QLatin1Char(';'));
    return declaration;
}

// Dark values (luma under 0.5) get white text, the others half-transparent black. Both results end
// up as literal colours in the rules, not as variables, so a changed swatch value needs its rules
// built again, not just its declaration.
SwatchRuleColours swatchRuleColours(const QString &value)
{
    const Colour colour = allToNSColor(value, {});
    return {colourLuma(colour) < 0.5 ? QStringLiteral("#FFFFFF") : QStringLiteral("rgba(0,0,0,.5)"),
            convertNSColorToCSSValue(darkerColorForColor(colour))};
}

// Most colours refer to the swatch's variable and follow a new declaration by themselves; only the
// button text, fill and hover colours and the link hover colour are spelled out. For id 12 the
// text starts ".bgc-12 {background-color:var(--swatch-var-12);}".
QString generateSwatchRule(const QString &id, const QString &value)
{
    const auto [contrast, hover] = swatchRuleColours(value);
    const QString var = QStringLiteral("--swatch-var-") + id;
    // Appended piece by piece: this runs for every swatch of every regeneration.
    QString r;
    r.reserve(760 + 14 * id.size() + 4 * (contrast.size() + hover.size()));
    auto add = [&r](QLatin1String text) { r.append(text); };
    auto put = [&r](const QString &text) { r.append(text); };
    add(QLatin1String(".bgc-")); put(id); add(QLatin1String(" {background-color:var(")); put(var);
    add(QLatin1String(");} .tc-")); put(id); add(QLatin1String(" {color:var(")); put(var);
    add(QLatin1String(")!important;} .btn-c-")); put(id); add(QLatin1String(",.btn-c-")); put(id);
    add(QLatin1String(":focus {background:var(")); put(var); add(QLatin1String(");color:")); put(contrast);
    add(QLatin1String("!important;fill:")); put(contrast); add(QLatin1String(";} .btn-c-")); put(id);
    add(QLatin1String(":hover{background:")); put(hover); add(QLatin1String("!important;color:")); put(contrast);
    add(QLatin1String("!important;fill:")); put(contrast); add(QLatin1String(";} .wire-btn-c-")); put(id);
    add(QLatin1String(" {color:var(")); put(var); add(QLatin1String(")!important;border-color:var(")); put(var);
    add(QLatin1String(")!important;fill:var(")); put(var); add(QLatin1String(");} .ltc-")); put(id);
    add(QLatin1String(" {color:var(")); put(var); add(QLatin1String(")!important;fill:var(")); put(var);
    add(QLatin1String(");} .ltc-")); put(id); add(QLatin1String(":hover{color:")); put(hover);
    add(QLatin1String("!important;fill:var(")); put(var); add(QLatin1String(");} .icon-")); put(id);
    add(QLatin1String(" {color:var(")); put(var); add(QLatin1String(")!important;border-color:var(")); put(var);
    add(QLatin1String(")!important;}/**/"));
    return r;
}

SwatchCSSEntry swatchCSSEntry(const QString &id, const QString &value)
{
    return {id, swatchDeclaration(id, value), generateSwatchRule(id, value)};
}

// SwatchRegenerator calls this on a worker thread with its own copies, so this function and what
// it calls must not touch state the main thread changes.
SwatchCSSList buildSwatchCSSList(const QList<swatchObjectPtr> &swatches)
{
    SwatchCSSList list;
    list.reserve(swatches.size());
    for (const swatchObjectPtr &swatch : swatches) {
        if (!swatch)
            continue;
        const QString id = swatch->swatchID();
        // Skipped swatches leave no gap or placeholder, so positions in the result need not match
        // positions in `swatches`; use the entry's id to relate them.
        if (id == kDefaultSwatchID || !isValidSwatchID(id))
            continue;
        list.append(swatchCSSEntry(id, swatchValue(*swatch)));
    }
    return list;
}

namespace {

// The member pointer picks which text is joined, `var` or `rule`. The first pass only adds up
// sizes so that the second fills a single allocation.
QString joined(const SwatchCSSList &list, QString SwatchCSSEntry::*field)
{
    qsizetype size = 0;
    for (const SwatchCSSEntry &entry : list)
        size += (entry.*field).size();
    QString text;
    text.reserve(size);
    for (const SwatchCSSEntry &entry : list)
        text += entry.*field;
    return text;
}

} // namespace

QString swatchVarsScript(const SwatchCSSList &list)
{
    // The script replaces the element's whole text, so `list` must hold every swatch that should
    // keep its variable. jsLiteral makes the CSS a script literal; it must not be pasted in raw.
    return QStringLiteral("$('#swatch-vars').text(%1);")
        .arg(jsLiteral(QStringLiteral(":root{") + joined(list, &SwatchCSSEntry::var) + QLatin1Char('}')));
}

QString swatchStyleScript(const SwatchCSSList &list)
{
    return QStringLiteral("$('#sw-style').text(%1);").arg(jsLiteral(joined(list, &SwatchCSSEntry::rule)));
}

// `value` must be the one the entry was built from, because the contrast and hover colours are
// worked out again here and have to agree with those inside entry.rule.
QString swatchEntryScript(const SwatchCSSEntry &entry, const QString &value)
{
    const SwatchRuleColours colours = swatchRuleColours(value);
    // One arg call with all five texts fills the places in a single pass, so a percent sign
    // followed by a digit inside a text is not taken for a place.
    return QStringLiteral("updateSwatchCSSEntry(%1,%2,%3,%4,%5);")
        .arg(jsLiteral(entry.id), jsLiteral(entry.var), jsLiteral(entry.rule), jsLiteral(colours.contrast),
             jsLiteral(colours.hover));
}

QString swatchCodePageCSS(const SwatchCSSList &list)
{
    return QStringLiteral(":root{") + joined(list, &SwatchCSSEntry::var) + QLatin1Char('}');
}

QString getGlobalSwatchID(const QString &value)
{
    if (!value.contains(QLatin1String("var(--")))
        return kNotGlobalSwatch;
    // Works by deletion: "var(--swatch-var-12) !important" loses its prefix, bracket, "!important"
    // and space, leaving "12".
    QString id = value;
    id.remove(QStringLiteral("var(--swatch-var-"));
    id.remove(QLatin1Char(')'));
    id.remove(QStringLiteral("!important"));
    id.remove(QLatin1Char(' '));
    return id;
}

// Undoes swatchDragText. Text without the element comes back unchanged, so the result is not proof
// of a valid id.
QString getDropSwatchID(const QString &dragText)
{
    QString id = dragText;
    id.remove(QStringLiteral("<zundsapp-color-swatch data-color-id=\""));
    id.remove(QStringLiteral("\"></zundsapp-color-swatch>"));
    return id;
}

QString swatchDragText(const QString &id)
{
    return QStringLiteral("<zundsapp-color-swatch data-color-id=\"") + id +
           QStringLiteral("\"></zundsapp-color-swatch>");
}

QStringList swatchIDsInDragText(const QString &text)
{
    static const QRegularExpression element(
        QStringLiteral("<zundsapp-color-swatch data-color-id=\"([^\"]*)\"></zundsapp-color-swatch>"));
    QStringList ids;
    for (auto it = element.globalMatch(text); it.hasNext();) {
        const QString id = it.next().captured(1);
        // Each id is listed once, at its first place: elements 3, 7, 3 give 3, 7.
        if (isValidSwatchID(id) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

QString replaceSwatchIdInPageData(const QString &pageData, const QString &oldID, const QString &newID)
{
    QString data = pageData;
    // Some prefixes end others: "tc-" also matches inside "ltc-12", and "btn-c-" inside
    // "wire-btn-c-12". The later pass for the longer prefix then finds that use already rewritten,
    // which gives the same result.
    for (const QString &prefix : swatchClassPrefixes())
        data = replaceWithDigitBoundary(data, prefix + oldID, prefix + newID);
    // The quotes are looked for with a backslash before them, as they stand inside a quoted
    // string. The closing one ends the id, so a plain replace cannot touch 123 when 12 is meant.
    const QString attribute = QStringLiteral("data-current-global-swatch-id=\\\"%1\\\"");
    data.replace(attribute.arg(oldID), attribute.arg(newID));
    return data;
}

QString checkSwatchName(const QString &name)
{
    if (name == QLatin1String("<null>"))
        return swatchText("Unnamed Swatch");
    if (name == QLatin1String("No Selection Copy"))
        return swatchText("New Swatch");
    return name;
}

QString getSwatchName(const QString &id, const QList<swatchObjectPtr> &swatches)
{
    // The first swatch with the id decides; null records are passed over.
    for (const swatchObjectPtr &swatch : swatches)
        if (swatch && swatch->swatchID() == id)
            return checkSwatchName(swatch->swatchName());
    return swatchText("Unnamed Swatch");
}

QString checkForAutoSwatch(const QString &hexValue, const QString &rgbaValue)
{
    QString text = rgbaValue;
    text.remove(QStringLiteral("rgba("));
    text.remove(QLatin1Char(')'));
    const QStringList parts = text.split(QLatin1Char(','));
    // Fewer than four parts means no alpha was given, so the hex text is used. "rgba(255,0,0,0.5)"
    // has four and becomes "255,0,0, 0.5".
    if (parts.size() < 4)
        return hexValue;
    return parts.at(0) + QLatin1Char(',') + parts.at(1) + QLatin1Char(',') + parts.at(2) + QStringLiteral(", ") +
           cFormat("%.1f", parts.at(3).trimmed().toDouble());
}

QString replaceWithDigitBoundary(const QString &text, const QString &needle, const QString &replacement)
{
    // An empty needle would match at `from` without moving it on, and the loop would not end.
    if (needle.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(needle, from);
        if (at < 0)
            break;
        const qsizetype end = at + needle.size();
        // With needle "tc-12" and replacement "tc-7", "tc-12 tc-123" becomes "tc-7 tc-123": the
        // second match is followed by 3 and is copied as it was.
        const bool digitFollows = end < text.size() && text.at(end).isDigit();
        result.append(QStringView(text).mid(from, at - from));
        result.append(digitFollows ? needle : replacement);
        // The search goes on in the source text after the match, so a replacement that contains
        // the needle is not replaced again.
        from = end;
    }
    result.append(QStringView(text).mid(from));
    return result;
}

QList<swatchObjectPtr> convertOldSwatchData(const QString &givenMarkup)
{
    QList<swatchObjectPtr> swatches{makeDefaultSwatch()};
    QString markup = givenMarkup;
    // The longer run must go first: removing 20 spaces from a run of 24 would leave 4 behind, and
    // those could keep the markers below from matching.
    markup.remove(QString(24, QLatin1Char(' ')));
    markup.remove(QString(20, QLatin1Char(' ')));
    // Each piece should hold one old swatch, its id between "-cs='" and "' data-hex" and its
    // colour between "-hex='" and "' class='". Pieces lacking either are dropped.
    for (const QString &piece : markup.split(QStringLiteral("'></div><div"))) {
        bool haveID = false, haveColour = false;
        const QString id = between(piece, QStringLiteral("-cs='"), QStringLiteral("' data-hex"), &haveID);
        const QString hex = between(piece, QStringLiteral("-hex='"), QStringLiteral("' class='"), &haveColour);
        if (!haveID || !haveColour)
            continue;
        // An id that could not be a swatch id would end up in class names and scripts.
        if (!isValidSwatchID(id))
            continue;
        // Only this copy loses the number sign for parsing; the swatch keeps the hex text as it
        // was found, while its rgba text comes from the converted colour.
        QString digits = hex;
        digits.remove(QLatin1Char('#'));
        const Colour colour = checkColourProfileOld(hexToNSColor(digits));
        swatchObjectPtr swatch = swatchObject::create();
        swatch->setSwatchID(id);
        swatch->setHexValue(hex);
        swatch->setRgbaValue(convertNSColorToRGBAString(colour));
        swatches.append(swatch);
    }
    return swatches;
}

} // namespace zunds
