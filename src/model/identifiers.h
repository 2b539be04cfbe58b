#pragma once

#include "model/pageobj.h"

#include <QString>
#include <QStringList>

namespace zunds {

// Identifiers of list items (pages, assets, colours, classes): the decimal
// text of a number from 0 to 7999 that is not in `usedIDs`, drawn uniformly.
// A null QString (and a log line) when all 8000 are taken.
QString generateUniqueID(const QStringList &usedIDs);
// "cw-" and such a number, not in `usedIDs`; null when all are taken.
QString generateUniqueCodeWidgetID(const QStringList &usedIDs);
// A page identifier that no page of the list uses.
QString generateUniquePageID(const QList<pageObjPtr> &pageData);
// A new random UUID in upper case, 36 characters with hyphens.
QString generateUUIDString();

} // namespace zunds
