#pragma once

#include "model/archive/keyedarchive.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <optional>

namespace zunds {

// Writes the bytes in one step (the folder is made when missing); false, with
// anything that was there left as it was, when that fails.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// The font files' keyed archives of a list: read with the classes `policy`
// admits (an empty file is an empty list; a missing or damaged one nothing),
// written atomically.
std::optional<QVariantList> readArchivedList(const QString &path, const archive::ClassPolicy &policy);
bool writeArchivedList(const QString &path, const QVariantList &list);

} // namespace zunds
