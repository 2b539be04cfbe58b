#pragma once

#include "platform/preferences.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zunds {

// What a start after the first does with a key of the default set.
enum class LaterStart
{
    No,        // left alone
    Yes,       // added when missing
    Always,    // written at every start
    WithGroup, // written together with its group's first key when that one is missing
};

struct DefaultEntry
{
    QString key;
    PrefKind kind;
    QVariant value;
    LaterStart later;
    QString group; // for WithGroup: the key that decides for the group
};

// The 79 first-launch defaults, in the order the first launch writes them.
const QList<DefaultEntry> &firstLaunchDefaults();

// Writes one entry with its kind.
void writeDefault(Preferences &prefs, const DefaultEntry &entry);

// First launch: every key of the set, overwriting what is there.
void writeFirstLaunchDefaults(Preferences &prefs);

// Later start: the missing keys marked for later starts (with their groups),
// then the keys written at every start. Answers the keys written, in order.
QStringList writeLaterStartDefaults(Preferences &prefs);

} // namespace zunds
