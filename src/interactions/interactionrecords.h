#pragma once

#include "model/archive/archivevalue.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// Interaction and rule records are the project's own dictionaries
// (`customInteractionArray`), read and changed in place: keys the program
// does not know and the kinds of stored values stay as they are.

// A record's value as text: a string as it is, a number in decimal, a
// boolean as "1" or "0", anything else "".
QString recordText(const archive::Value &record, const QString &key);
// A record's value as a flag: booleans and numbers as they are, texts
// through the platform's reading of a Boolean; `fallback` when absent.
bool recordFlag(const archive::Value &record, const QString &key, bool fallback = false);
// The same over the plain forms the export snapshot carries.
QString variantText(const QVariantMap &record, const QString &key);
bool variantFlag(const QVariantMap &record, const QString &key, bool fallback = false);

// The function name an interaction's script defines ("zunds_myFirstEffect").
QString getInteractionName(const QString &name);
// Only ASCII letters, digits, "$" and "_".
QString checkJSFunctionName(const QString &text);

// "zunds-interaction-id-" and one to four digits.
bool isInteractionID(const QString &id);
// One to four digits.
bool isRuleID(const QString &id);

// Uniform whole numbers from 0 to 9999.
using IDSource = std::function<int()>;
IDSource systemIDSource();
// A new "zunds-interaction-id-N" no id of `taken` has; "" when every one is taken.
QString drawInteractionID(const QSet<QString> &taken, const IDSource &source);
// A new rule id no id of `taken` has; "" when every one is taken.
QString drawRuleID(const QSet<QString> &taken, const IDSource &source);

// The identifiers and names of a list of interaction records.
QSet<QString> interactionIDs(const archive::Value &interactions);
QStringList interactionNames(const archive::Value &interactions);
QSet<QString> ruleIDs(const archive::Value &rules);

// An interaction record from outside the project (an exchange file, the
// pasteboard, another project's paste) made safe before it joins: a
// dictionary with a text `name`, a flag `export`, a checked `interaction-id`
// and `rules`, a list of dictionaries of plain values whose kinds the
// program knows, whose ids are digits, whose conditions test a subject of
// the list and whose `code` is the catalogue's. Anything else is refused
// and `error` says why, for the user.
std::optional<archive::Value> checkedOutsideInteraction(const archive::Value &record, QString *error);
// The record with every rule's `code` the catalogue's (what the program
// writes into exchange files and the pasteboard).
archive::Value withCatalogueCode(const archive::Value &record);

// The condition subjects the builder offers and the script tests.
const QStringList &conditionSubjects();

} // namespace zunds
