#pragma once

#include <QHash>
#include <QString>

namespace zunds {

// A dispatcher operation whose owner is a subsystem not built yet: the
// subsystem's number and name. The rows that call it do nothing until that
// subsystem registers the operation, at which point its entry goes.
struct AwaitedOwner
{
    int number = 0;
    QString subsystem;
};

// Every operation a script-message row calls and nobody owns yet, keyed by
// the operation's name.
const QHash<QString, AwaitedOwner> &awaitedOperationOwners();

} // namespace zunds
