/*
 * Picks which zones to list for a page from the project's and the page's zone texts, and counts
 * the lines of a text. The order in which entries are added is the order of the list.
 */
#include "code/zones/usedcodezones.h"

#include "code/zones/codezones.h"

namespace zunds {

QList<UsedCodeZone> usedCodeZones(const QMap<QString, QString> &project, const QMap<QString, QString> &page,
                                  bool codePage, bool outsideEditor)
{
    auto entry = [](const QString &key, const QString &text) {
        return UsedCodeZone{usedZoneTitle(key), text, key};
    };
    // A code page's three entries are returned even when empty, without the length test below.
    if (codePage)
        return {entry(codezone::pageCode, page.value(codezone::pageCode)),
                entry(codezone::additionalCSS, project.value(codezone::additionalCSS)),
                entry(codezone::additionalJS, project.value(codezone::additionalJS))};
    QList<UsedCodeZone> candidates;
    for (const QString &key : {codezone::docStartGlobal, codezone::headerGlobal, codezone::footerGlobal,
                               codezone::docEndGlobal, codezone::additionalCSS, codezone::additionalJS})
        candidates << entry(key, project.value(key));
    for (const QString &key : {codezone::docStart, codezone::header, codezone::footer, codezone::docEnd})
        if (page.contains(key))
            candidates << entry(key, page.value(key));
    QList<UsedCodeZone> used;
    // A lone character, such as a single line feed, does not count as code.
    for (const UsedCodeZone &candidate : candidates)
        if (outsideEditor || candidate.content.size() > 1)
            used << candidate;
    return used;
}

int usedZoneLineCount(const QString &content)
{
    // A closing line feed adds a line: "a\nb\n" has two feeds and counts 3.
    return content.isEmpty() ? 0 : int(content.count(QLatin1Char('\n'))) + 1;
}

} // namespace zunds
