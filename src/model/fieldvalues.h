#pragma once

#include <QMap>
#include <QString>
#include <QVariantList>

class QObject;

namespace zunds {

// Clean-ups for what users type into number fields of the inspector and the
// settings, and helpers that read units and class rules. Each returns its
// result and changes nothing else.

// Only the digits.
QString getNumbericalValues(const QString &text);
// Only the digits and ".".
QString getFloatValues(const QString &text);
QString carouselDurationInput(const QString &text);
// A percentage: digits and the first "." (later points dropped), capped at 100
// ("150" -> "100", "7.5" stays), with a leading "-" kept ("-150" -> "-100").
// Empty text is returned as it is.
QString checkPercentageValue(const QString &text);
// "auto" becomes "px"; anything else is returned as it is.
QString checkFieldValueForAuto(const QString &text);
// Digits and "." with a leading "-" kept; "a" or "auto" (any case) -> "auto".
QString checkValueForMinus(const QString &text);
// Digits, "." and "-", where a "-" survives only when the result starts with
// one; a leading "." gets a "0" before it and a trailing "." a "0" after it
// (only when `autoCorrect`). "a" or "auto" (any case) -> "auto". The same for
// every unit, so decimals such as "2.5px" keep their point.
QString checkValueForDecimalPoint(const QString &text, const QString &unit);
QString checkValueForDecimalPoint(const QString &text, const QString &unit, bool autoCorrect);

// The unit of a CSS value: one of px em pt % rem vh vw dvh dvw x, else "px".
QString getClassMeasureValue(const QString &text);
// "" for the "brightness" filter (it has no unit), else getClassMeasureValue.
QString getFilterMeasureValue(const QString &text, const QString &filterName);

// A rule's name: the declaration up to and including its first ":" (the whole
// text without a colon).
QString getClassRuleName(const QString &declaration);
// A rule's value: what follows the first ":" (the whole text without a colon).
QString getClassRuleValue(const QString &declaration);
// The value of `ruleName` (with its colon, e.g. "width:") in the "rules" text
// of the class record named `className`; `defaultValue` when the class or the
// rule is missing. The records (QVariantMap) are parallel to `classNames`;
// the last matching declaration wins.
QString findClassRuleValue(const QString &defaultValue, const QVariantList &classRecords,
                           const QStringList &classNames, const QString &className, const QString &ruleName);

// The unit chosen for a value field: among `entries` (maps with "Field" and
// "ValSelector", each a QObject*), the current text ("currentText" property)
// of the unit selector of the entry whose "Field" is that very object; the
// last match wins; "px" when none.
QString getValueFormat(const QVariantList &entries, const QObject *field);
// The class a segmented control stands for: its "class_<tag>" property for
// the tag in its "selectedTag" property.
QString getSegClass(const QObject *control);

// The integer value of a text as the system reads it: leading white space, an
// optional sign, then digits up to the first other character; 0 when none.
qint64 leadingIntegerValue(const QString &text);

// The translated kind name of a navigation item: 1 "URL", 2 "Menu",
// 3 "Divider", 4 "Interaction", anything else "Page".
QString getMenuItemType(const QString &kindNumber);

// The bare field name of a data-feed placeholder ("%WP_CustomField(name)%").
QString cleanCustomFieldWpShortcodeString(const QString &placeholder);
// The title shown for a data-feed value: "<name> : Custom Field" or
// "<name> : Customizer" when the text is a placeholder whose name is among
// the `name` values of the project's custom-field or customizer lists;
// otherwise the title of the menu item whose tag is the text's integer value
// (a null QString when there is none).
QString getDataFeedTitle(const QString &text, const QMap<qint64, QString> &menuTitlesByTag,
                         const QVariantList &wpCustomFieldDataArray,
                         const QVariantList &wpCustomizerDataArray);

} // namespace zunds
