#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// The one writer of the installed-components index (installedFesks.plist in
// the component root). Every change reads the file again under a lock,
// changes one entry by its `feskID` and writes the whole list back
// atomically, so an entry another writer (the installer, the bar's repair,
// another window's builder) put there meanwhile stays.
class FeskIndexStore
{
public:
    explicit FeskIndexStore(QString feskRoot);

    QString root() const { return m_root; }
    QString indexPath() const;

    // The entries in file order; a missing or damaged file reads as none.
    QVariantList entries() const;
    // Writes an empty list when the file is missing.
    bool ensureExists() const;

    enum class Result
    {
        Written,
        Missing, // the entry to replace is not in the index: nothing written
        Failed,
    };
    // Puts `entry` in place of the first entry whose feskID is `matchID`;
    // when there is none, appends it if `appendIfMissing`, else writes nothing.
    Result putEntry(const QString &matchID, const QVariantMap &entry, bool appendIfMissing,
                    QString *error = nullptr) const;
    Result appendEntry(const QVariantMap &entry, QString *error = nullptr) const
    {
        return putEntry(QString(), entry, true, error);
    }
    // Removes the first entry with that feskID.
    Result removeEntry(const QString &feskID, QString *error = nullptr) const;

private:
    QString m_root;
};

} // namespace zunds
