#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace zunds {

// The support folder's code/ files every code page's preview uses, each
// with the resource it is copied from: {path below code/, resource path}.
const QList<std::pair<QString, QString>> &sharedCodeFiles();

// The code folder of an open project: "<support>/code/<session name> [<id>]/".
QString projectCodeFolder(const QString &supportFolder, const QString &sessionProjectName, const QString &projectID);

} // namespace zunds
