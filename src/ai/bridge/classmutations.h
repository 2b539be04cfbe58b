#pragma once

#include "classes/classcontainers.h"
#include "classes/classrecord.h"
#include "classes/cssvalidator.h"

#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace zunds {

// One project's class lists as the bridge changes them: the rule records and
// the name and description lists of the project file.
struct BridgeClassLists
{
    ClassRecordList *records = nullptr;
    QStringList names;
    QList<ClassDescription> descriptions;
};

// Declaration text in, the validator's verdict out (nothing when it cannot run).
using BridgeCSSValidator = std::function<std::optional<CSSValidation>(const QString &text)>;

// What a mutation did: the reply for the client, and whether the project's
// classes changed (and which class selectors, for the class editor).
struct BridgeClassMutation
{
    QJsonObject reply;
    bool changed = false;
    QStringList touchedSelectors;
};

// Finds the class lists of the project a request names (empty: the active
// project); nothing when that project is not open. The caller writes the
// name and description lists back when `changed` is set.
using BridgeClassListsLookup = std::function<BridgeClassLists *(const QString &projectID)>;

// Adds the request's classes: each element by itself; good ones are added,
// bad ones reported in `failed` with their reason.
BridgeClassMutation addClassesFromBridge(const QJsonObject &request, const BridgeClassListsLookup &lookup,
                                         const BridgeCSSValidator &validate);
// Changes descriptions and single properties of existing classes the same way.
BridgeClassMutation updateClassesFromBridge(const QJsonObject &request, const BridgeClassListsLookup &lookup,
                                            const BridgeCSSValidator &validate);

} // namespace zunds
