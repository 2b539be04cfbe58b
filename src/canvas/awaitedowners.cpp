/*
 * Builds one shared table on the first call, from operation name to the subsystem awaited for it,
 * and returns the same constant reference on later calls.
 */
#include "canvas/awaitedowners.h"

namespace zunds {

const QHash<QString, AwaitedOwner> &awaitedOperationOwners()
{
    static const QHash<QString, AwaitedOwner> owners = [] {
        const AwaitedOwner site{14, QStringLiteral("site settings and themes")};
        QHash<QString, AwaitedOwner> table;
        auto add = [&table](const AwaitedOwner &owner, std::initializer_list<const char *> operations) {
            // A name listed twice keeps the owner added last, since insert replaces.
            for (const char *operation : operations)
                table.insert(QString::fromLatin1(operation), owner);
        };
        // The SEO helper's results.
        add(site, {"showSEOResults"});
        return table;
    }();
    return owners;
}

} // namespace zunds
