/*
 * Translates between zone keys, the code editor's menu tags and the bracketed identifiers used
 * outside the program, and answers how a zone is described and edited. The builders and the parser
 * share one group order, zone key, page id, then file name, and must change together. Attachment
 * colouring reads the file name through the parser, and CSS mode and completion use that colouring
 * in turn, so a change to the parser reaches them as well. The lookup tables are local statics,
 * filled on first use and only read afterwards.
 */
#include "code/zones/codezones.h"

#include <QCoreApplication>
#include <QHash>

namespace zunds {

namespace {

QString trCodeZones(const char *text)
{
    // The tables keep the untranslated text and it is translated at each lookup, so a static table
    // does not fix the language that was active when it was filled.
    return QCoreApplication::translate("CodeZones", text);
}

// The bracket groups at the end of an identifier, last first.
QStringList trailingGroups(const QString &identifier)
{
    QStringList groups;
    qsizetype end = identifier.size();
    // Stops at the first character that is not a closing bracket, so only groups that touch each
    // other at the very end count, and at most three of them.
    while (groups.size() < 3 && end > 0 && identifier.at(end - 1) == QLatin1Char(']')) {
        const qsizetype open = identifier.lastIndexOf(QLatin1Char('['), end - 1);
        if (open < 0)
            break;
        // The length leaves out both brackets. For "Home [headerExtraCode][p1]", 26 characters
        // long, the first pass finds the bracket at 22 and takes 2 characters, "p1"; the second
        // takes "headerExtraCode" and stops at the space. Prepending keeps the groups in text
        // order.
        groups.prepend(identifier.mid(open + 1, end - open - 2));
        end = open;
    }
    return groups;
}

bool knownZone(const QString &key)
{
    // Decides what the parser accepts as a zone, so a new kind of zone has to be added here before
    // its identifier can be read back. The widget test only looks for "cw-" somewhere in the key.
    return isProjectCodeZone(key) || isPageCodeZone(key) || styleElementZones().contains(key) ||
           key == codezone::selectedElement || isCodeWidgetZone(key) ||
           key == QLatin1String("project-attachment") || key == QLatin1String("page-attachment");
}

} // namespace

const QStringList &projectCodeZones()
{
    static const QStringList keys{codezone::docStartGlobal, codezone::headerGlobal, codezone::footerGlobal,
                                  codezone::docEndGlobal,   codezone::additionalCSS, codezone::additionalJS,
                                  codezone::htaccess,       codezone::wpFunctions};
    return keys;
}

const QStringList &pageCodeZones()
{
    static const QStringList keys{codezone::docStart, codezone::docEnd, codezone::header, codezone::pageCode,
                                  codezone::footer};
    return keys;
}

const QStringList &styleElementZones()
{
    // The order here is not that of the tags in styleElementForTag(): the two background entries
    // stand the other way round there.
    static const QStringList keys{QStringLiteral("custom-classes"),     QStringLiteral("custom-classes-tablet"),
                                  QStringLiteral("custom-classes-mob"), QStringLiteral("custom-classes-mob-small"),
                                  QStringLiteral("sw-style"),           QStringLiteral("custom-backgrounds"),
                                  QStringLiteral("custom-backgrounds-live")};
    return keys;
}

bool isProjectCodeZone(const QString &key) { return projectCodeZones().contains(key); }
bool isPageCodeZone(const QString &key) { return pageCodeZones().contains(key); }
bool isCodeWidgetZone(const QString &key) { return key.contains(QLatin1String("cw-")); }

bool isAttachmentZone(const QString &key)
{
    // Looks for the marker with its brackets, so it expects a full attachment identifier; the bare
    // zone id that the parser returns does not match.
    return key.contains(QLatin1String("[project-attachment]")) || key.contains(QLatin1String("[page-attachment]"));
}

QString styleElementForTag(int tag)
{
    switch (tag) {
    case 2: return QStringLiteral("custom-classes-tablet");
    case 3: return QStringLiteral("custom-classes-mob");
    case 4: return QStringLiteral("custom-classes-mob-small");
    case 5: return QStringLiteral("sw-style");
    case 6: return QStringLiteral("custom-backgrounds-live");
    case 7: return QStringLiteral("custom-backgrounds");
    default: return QStringLiteral("custom-classes");
    }
}

ZoneIdentifier projectZoneIdentifier(const QString &key)
{
    // Zones without a case below, .htaccess among them, keep the html extension.
    QString extension = QStringLiteral("html");
    if (key == codezone::additionalCSS)
        extension = QStringLiteral("css");
    else if (key == codezone::additionalJS)
        extension = QStringLiteral("js");
    else if (key == codezone::wpFunctions)
        extension = QStringLiteral("php");
    return {QStringLiteral("Zunds [%1]").arg(key), extension};
}

ZoneIdentifier pageZoneIdentifier(const QString &key, const QString &pageName, const QString &pageID,
                                  const QString &pageSuffix)
{
    // All three values go in with one arg() call, so a page name that holds "%2" is not taken for
    // a placeholder. Page "Home" with id "p1" gives "Home [headerExtraCode][p1]".
    return {QStringLiteral("%1 [%2][%3]").arg(pageName, key, pageID), pageSuffix};
}

QString projectAttachmentIdentifier(const QString &fileName)
{
    // The fixed "0" fills the page id's place, so project and page attachments have the same three
    // groups and one parser branch reads both.
    return QStringLiteral("[project-attachment][0][%1]").arg(fileName);
}

QString pageAttachmentIdentifier(const QString &pageID, const QString &fileName)
{
    return QStringLiteral("[page-attachment][%1][%2]").arg(pageID, fileName);
}

ParsedZoneKey parseCodeZoneKey(const QString &identifier)
{
    // Attachment identifiers have no label and end with the file name,
    // which may hold brackets itself.
    for (const QString &zone : {QStringLiteral("project-attachment"), QStringLiteral("page-attachment")}) {
        const QString prefix = QLatin1Char('[') + zone + QStringLiteral("][");
        if (!identifier.startsWith(prefix) || !identifier.endsWith(QLatin1Char(']')))
            continue;
        // The first "][" after the prefix ends the page id, and everything up to the final bracket
        // is the file name. In "[project-attachment][0][a[1].css]" the prefix is 21 long and the
        // split is at 22, which gives page id "0" and file name "a[1].css".
        const qsizetype split = identifier.indexOf(QStringLiteral("]["), prefix.size());
        // An attachment prefix without a file name group is invalid as a whole; it is not tried as
        // an ordinary zone.
        if (split < 0)
            return {};
        return {zone, identifier.mid(prefix.size(), split - prefix.size()),
                identifier.mid(split + 2, identifier.size() - split - 3), true};
    }
    const QStringList groups = trailingGroups(identifier);
    // The zone key is the group furthest right that names a zone, with at
    // most two groups after it.
    for (qsizetype i = groups.size() - 1; i >= 0 && i >= groups.size() - 3; --i) {
        // Groups to the right of the zone key are passed over here and picked up below as page id
        // and additional value. For the groups "x", "headerExtraCode", "p1", the last is no zone,
        // the middle one matches, and "p1" becomes the page id.
        if (!knownZone(groups.at(i)))
            continue;
        ParsedZoneKey parsed;
        parsed.zoneID = groups.at(i);
        // A project zone's identifier ends with its key, so both values stay empty.
        parsed.pageID = i + 1 < groups.size() ? groups.at(i + 1) : QString();
        parsed.additional = i + 2 < groups.size() ? groups.at(i + 2) : QString();
        parsed.valid = true;
        return parsed;
    }
    return {};
}

QString zoneForTag(int tag)
{
    static const QHash<int, QString> keys{
        {1, codezone::footerGlobal}, {2, codezone::docStartGlobal}, {3, codezone::docEndGlobal},
        {4, codezone::header},       {5, codezone::footer},         {6, codezone::docStart},
        {7, codezone::docEnd},       {8, codezone::additionalCSS},  {9, codezone::additionalJS},
        {10, codezone::htaccess},    {11, codezone::wpFunctions},   {12, codezone::pageCode}};
    // Tag 0 has no entry and reaches the project header through this default, as do 99 and 999.
    // Those two therefore cannot be turned back into a widget or attachment key here.
    return keys.value(tag, codezone::headerGlobal);
}

int tagForZone(const QString &key)
{
    // Searches zoneForTag() backwards, so the two directions cannot disagree. The upper bound must
    // grow with that table. Tag 0 is left out because the project header falls through to the
    // final return, together with unknown keys.
    for (int tag = 1; tag <= 12; ++tag)
        if (zoneForTag(tag) == key)
            return tag;
    if (isCodeWidgetZone(key))
        return 99;
    if (isAttachmentZone(key))
        return 999;
    return 0;
}

QString codeInfoText(const QString &key)
{
    static const QHash<QString, const char *> texts{
        {codezone::footerGlobal, "Code will appear before the closing </body> tag on every page."},
        {codezone::docStartGlobal, "Code will appear before the <!doctype html> tag on every page."},
        {codezone::docEndGlobal, "Code will appear after the closing </html> tag on every page."},
        {codezone::pageCode, "Code will be used for full page."},
        {codezone::header, "Code will appear before the closing </head> tag on this page."},
        {codezone::footer, "Code will appear before the closing </body> tag on this page."},
        {codezone::docStart, "Code will appear before the <!doctype html> tag on this page."},
        {codezone::docEnd, "Code will appear after the closing </html> tag on this page."},
        {codezone::additionalCSS, "Additional CSS will be added to style.css."},
        {codezone::additionalJS, "Additional JS will be added to zunds-additional.js."},
        {codezone::htaccess, "Code will be included in .htaccess server configuration file."},
        {codezone::wpFunctions, "Code will be included in extra-functions.php file."},
    };
    if (const auto it = texts.constFind(key); it != texts.constEnd())
        return trCodeZones(it.value());
    if (isCodeWidgetZone(key))
        return trCodeZones("Code Widget content");
    if (key.contains(QLatin1String("[project-attachment]")))
        return trCodeZones("Project Attachment");
    if (key.contains(QLatin1String("[page-attachment]")))
        return trCodeZones("Page Attachment");
    // Serves the project header, which has no table entry, and also any key not matched above.
    return trCodeZones("Code will appear before the closing </head> tag on every page.");
}

int zoneSyntax(const QString &key)
{
    if (key == codezone::additionalCSS)
        return 1;
    if (key == codezone::additionalJS)
        return 3;
    if (isAttachmentZone(key)) {
        // Takes the ending from the parsed file name. If the identifier does not parse, the name
        // is empty and the zone is coloured as HTML. The endings are compared with case, so
        // "site.CSS" also counts as HTML.
        const QString name = parseCodeZoneKey(key).additional;
        if (name.endsWith(QLatin1String(".css")))
            return 1;
        if (name.endsWith(QLatin1String(".js")))
            return 3;
    }
    return 0;
}

bool zoneCSSMode(const QString &key)
{
    // A style sheet attachment such as "[project-attachment][0][site.css]" counts like the
    // additional CSS zone; a .js attachment does not.
    return key == codezone::additionalCSS || (isAttachmentZone(key) && zoneSyntax(key) == 1);
}

bool zoneCompletes(const QString &key)
{
    // The global header and footer complete, while the page's own header and footer do not. Among
    // attachments only style sheets do.
    return isCodeWidgetZone(key) || key == codezone::additionalCSS || key == codezone::headerGlobal ||
           key == codezone::footerGlobal || key == codezone::pageCode ||
           (isAttachmentZone(key) && zoneSyntax(key) == 1);
}

QString usedZoneTitle(const QString &key)
{
    static const QHash<QString, const char *> titles{
        {codezone::docStartGlobal, "Global Doc Start"}, {codezone::headerGlobal, "Global Header"},
        {codezone::footerGlobal, "Global Footer"},      {codezone::docEndGlobal, "Global Doc End"},
        {codezone::additionalCSS, "Additional CSS"},    {codezone::additionalJS, "Additional JS"},
        {codezone::docStart, "Page Doc Start"},         {codezone::header, "Page Header"},
        {codezone::footer, "Page Footer"},              {codezone::docEnd, "Page Doc End"},
        {codezone::pageCode, "Page Code"}};
    const auto it = titles.constFind(key);
    // The .htaccess and WordPress function zones have no title, nor do widgets and attachments, so
    // they come back empty.
    return it == titles.constEnd() ? QString() : trCodeZones(it.value());
}

} // namespace zunds
