#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// Version texts compared by their digit runs as numbers ("1.10.0" after
// "1.9.0"; "2.0" equals "2.0"), without any locale.
int compareFeskVersions(const QString &a, const QString &b);

// The instances on a page that an installed component has outgrown: one
// update record {feskID, feskUID, feskRef, name, dirName, currentVersion,
// version, pageID} per instance (JSON texts {feskID, feskUID, version,
// pageID}) whose version is lower than the installed entry's. Parts that
// are no JSON or lack feskID or version are skipped. A pure function: the
// check runs it off the main thread over copies of both lists.
QVariantList feskInstanceUpdates(const QStringList &instances, const QVariantList &installed);

// Stored update addresses. The scrambled form is the program's own
// reversible substitution (obfuscation, not secrecy: the table is in the
// program); it never begins with "http", so a stored value that does is a
// plain address.
QString encyptString(const QString &address);
QString decryptString(const QString &scrambled);
// The feed address of a stored value: as it is when it begins with "http",
// else unscrambled.
QString checkUpdateXMLPath(const QString &stored);
// The builder's storing rule: at least five characters beginning with
// "http" are stored scrambled, anything else as typed.
QString storedUpdateURL(const QString &typed);

// The update window's texts.
QString feskUpdateCountLabel(qsizetype count);

} // namespace zunds
