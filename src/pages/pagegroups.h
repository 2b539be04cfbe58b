#pragma once

#include "model/project/projectstate.h"

#include <QString>
#include <QStringList>

namespace zunds {

// The navigator's project containers in plain form. `pageOrder` is the list
// of root-level ids (pages and folders mixed); `pageGroups` holds one folder
// record {name, id, children} per folder, in creation order. Writers change
// the archive values in place, so keys a later version adds to a folder
// record survive.
struct PageGroup
{
    QString name;
    QString id;
    QStringList children;
};

QStringList readPageOrder(const ProjectState &state);
void writePageOrder(ProjectState &state, const QStringList &ids);

QList<PageGroup> readPageGroups(const ProjectState &state);
// Index of the first folder record with that id, -1 when none has it.
int pageGroupIndex(const ProjectState &state, const QString &groupID);
bool hasPageGroup(const ProjectState &state, const QString &groupID);
void appendPageGroup(ProjectState &state, const PageGroup &group);
// Sets one key of the first folder record with that id; false when none has it.
bool setPageGroupValue(ProjectState &state, const QString &groupID, const QString &key, const QString &value);
bool setPageGroupChildren(ProjectState &state, const QString &groupID, const QStringList &children);
// Removes the first folder record with that id; false when none has it.
bool removePageGroup(ProjectState &state, const QString &groupID);

} // namespace zunds
