#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Code zones: every piece of hand-written code is named by one key. Project
// zones live in the project's containers, page zones on the page record,
// style-element and selected-element zones only in the canvas page, code
// widgets ("cw-…") in the canvas or the project's widget records, and the
// text of an embedded attachment under its bracket identifier.
namespace codezone {
inline const QString docStartGlobal = QStringLiteral("docStartExtraCodeGlobal");
inline const QString headerGlobal = QStringLiteral("headerExtraCodeGlobal");
inline const QString footerGlobal = QStringLiteral("footerExtraCodeGlobal");
inline const QString docEndGlobal = QStringLiteral("docEndExtraCodeGlobal");
inline const QString additionalCSS = QStringLiteral("docAdditionalCSSCode");
inline const QString additionalJS = QStringLiteral("docAdditionalJSCode");
inline const QString htaccess = QStringLiteral("htaccessCode");
inline const QString wpFunctions = QStringLiteral("wpFunctionsExtraCode");
inline const QString docStart = QStringLiteral("docStartExtraCode");
inline const QString header = QStringLiteral("headerExtraCode");
inline const QString footer = QStringLiteral("footerExtraCode");
inline const QString docEnd = QStringLiteral("docEndExtraCode");
inline const QString pageCode = QStringLiteral("pageCode");
inline const QString selectedElement = QStringLiteral("zundsapp-currentActiveObject");
} // namespace codezone

// The eight project zones, in container order.
const QStringList &projectCodeZones();
// The five page zones in the order they are tested: docStart, docEnd,
// header, pageCode, footer.
const QStringList &pageCodeZones();
// The canvas style elements that are zones (class CSS of the four
// breakpoints, swatches, backgrounds).
const QStringList &styleElementZones();
bool isProjectCodeZone(const QString &key);
bool isPageCodeZone(const QString &key);
bool isCodeWidgetZone(const QString &key);
bool isAttachmentZone(const QString &key);
// The style element an "edit project CSS" tag opens (2 tablet … 7
// backgrounds; any other tag the class CSS of breakpoint 1).
QString styleElementForTag(int tag);

// The identifier a zone travels under to outside editors (and names its
// working file), and that file's extension.
struct ZoneIdentifier
{
    QString id;
    QString extension;
};
ZoneIdentifier projectZoneIdentifier(const QString &key);
ZoneIdentifier pageZoneIdentifier(const QString &key, const QString &pageName, const QString &pageID,
                                  const QString &pageSuffix);
QString projectAttachmentIdentifier(const QString &fileName);
QString pageAttachmentIdentifier(const QString &pageID, const QString &fileName);

// An identifier read back: zone key, page id and additional value (an
// attachment's file name). Read from the end, so a page name that holds
// brackets of its own does not shift the groups; only known zone keys (or
// a code widget id) count as a zone.
struct ParsedZoneKey
{
    QString zoneID;
    QString pageID;
    QString additional;
    bool valid = false;
};
ParsedZoneKey parseCodeZoneKey(const QString &identifier);

// The code editor's zone menu: tag ↔ key (99 the code widget item, 999 the
// attachment item, any other tag the project header).
QString zoneForTag(int tag);
int tagForZone(const QString &key);
// The editor's information line for a zone.
QString codeInfoText(const QString &key);
// Colouring (0 HTML, 1 CSS, 3 JavaScript), completion and CSS mode of a zone.
int zoneSyntax(const QString &key);
bool zoneCompletes(const QString &key);
bool zoneCSSMode(const QString &key);
// The used-code list's title of a zone; empty for zones it does not list.
QString usedZoneTitle(const QString &key);

} // namespace zunds
