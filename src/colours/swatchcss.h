#pragma once

#include "model/swatchobject.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The id of the default swatch, which stands for no colour.
inline const QString kDefaultSwatchID = QStringLiteral("-1");
inline const QString kNotGlobalSwatch = QStringLiteral("notGlobalSwatch");
inline const QString kColourSetAll = QStringLiteral("color-set-all");

// One swatch's CSS: its custom-property declaration and its class rules.
struct SwatchCSSEntry
{
    QString id;
    QString var;
    QString rule;
    bool operator==(const SwatchCSSEntry &other) const = default;
};
using SwatchCSSList = QList<SwatchCSSEntry>;

// A swatch id as it may enter from a file, the pasteboard, the bridge or the
// canvas: an optional minus and one to four digits. Anything else is refused
// before it can reach a script or a class name.
bool isValidSwatchID(const QString &id);

// The default swatch: "-1", white.
swatchObjectPtr makeDefaultSwatch();
// The swatch value: rgbaValue when it contains "rgba", else hexValue.
QString swatchValue(const swatchObject &swatch);
// "--swatch-var-%@:%@;"
QString swatchDeclaration(const QString &id, const QString &value);
// The eight class rules of one swatch (contrast and hover colour from the value).
QString generateSwatchRule(const QString &id, const QString &value);
// The two colours the rules spell out: the contrast text colour and the hover colour.
struct SwatchRuleColours
{
    QString contrast;
    QString hover;
};
SwatchRuleColours swatchRuleColours(const QString &value);
SwatchCSSEntry swatchCSSEntry(const QString &id, const QString &value);
// Entries of every swatch but the default one (and any with an id that is not
// a swatch id), in list order.
SwatchCSSList buildSwatchCSSList(const QList<swatchObjectPtr> &swatches);

// The canvas scripts of a push and the code page's variable text.
QString swatchVarsScript(const SwatchCSSList &list);
QString swatchStyleScript(const SwatchCSSList &list);
QString swatchCodePageCSS(const SwatchCSSList &list);
// The canvas script that replaces one swatch's entry (of swatch value `value`) where it stands.
QString swatchEntryScript(const SwatchCSSEntry &entry, const QString &value);

// --- texts that carry a swatch id ---

// The id in "var(--swatch-var-ID)" (with "!important" and spaces allowed),
// or "notGlobalSwatch" when the text holds no variable.
QString getGlobalSwatchID(const QString &value);
// The id in a swatch drag text.
QString getDropSwatchID(const QString &dragText);
// "<zundsapp-color-swatch data-color-id="ID"></zundsapp-color-swatch>"
QString swatchDragText(const QString &id);
// The swatch ids of every drag element in a text (ids that cannot be swatch ids left out).
QStringList swatchIDsInDragText(const QString &text);
// Page data with every class use and the stored attribute of `oldID`
// rewritten to `newID`; "12" never touches "123".
QString replaceSwatchIdInPageData(const QString &pageData, const QString &oldID, const QString &newID);
// "<null>" and "No Selection Copy" get their display names.
QString checkSwatchName(const QString &name);
QString getSwatchName(const QString &id, const QList<swatchObjectPtr> &swatches);
// The short colour text of a linked well: "r,g,b, a.a" for rgba values.
QString checkForAutoSwatch(const QString &hexValue, const QString &rgbaValue);
// Replaces every `needle` that no further digit follows ("12" leaves "123").
QString replaceWithDigitBoundary(const QString &text, const QString &needle, const QString &replacement);
// Swatches from the older JSON form's markup; always starts with the default swatch.
QList<swatchObjectPtr> convertOldSwatchData(const QString &markup);

} // namespace zunds
