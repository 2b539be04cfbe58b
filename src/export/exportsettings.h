#pragma once

#include "model/archive/archivevalue.h"

#include <QString>
#include <QStringList>

namespace zunds {

// A text read as a Boolean the way the stored projects mean it: after
// leading white space, an optional sign and leading zeros, true when it
// begins with Y, y, T, t or a digit 1 to 9.
bool readBooleanText(const QString &text);

// The thirteen export switches of a project (`exportSettings`). The record
// is replaced as a whole, never edited in place.
struct ExportSettings
{
    bool html = false;
    bool stylesheet = false;
    bool bootstrap = true;
    bool jquery = true;
    bool zundsJS = true;
    bool animateCSS = true;
    bool cacheBust = true;
    bool lazyLoad = true;
    bool cleanURL = true;
    bool combineJS = false;
    bool combineCSS = false;
    bool generateWebP = true;
    bool includeJquery = false;

    // The keys in the order the default record is built.
    static const QStringList &keys();
    bool value(const QString &key) const;
    // A copy with one key changed (unknown keys change nothing).
    ExportSettings with(const QString &key, bool on) const;

    // From the stored dictionary: absent keys (older files) take the
    // defaults above.
    static ExportSettings fromArchive(const archive::Value &stored);
    // The full thirteen-key record, as the project stores it.
    archive::Value toArchive() const;

    bool operator==(const ExportSettings &) const = default;
};

} // namespace zunds
