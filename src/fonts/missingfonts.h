#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// What the missing-font scan reads, copied on the main thread so the scan
// can run elsewhere while the document goes on changing.
struct MissingFontScanInput
{
    QString installedFontsText;       // entries joined by "/,/"
    QStringList localFamilyNames;     // "familyName" of every local web font
    QStringList hostedFontNames;      // what the canvas reported loaded
    QVariantList classRecords;        // {"name", "breakpoint", "rules"}
};

// The families class rules name in a font-family declaration that are not
// installed from Google (as a family, or in the rule's font-weight), not a
// local web font (ignoring case), not Helvetica and not reported loaded; each
// once, in the order first named.
QStringList findMissingFonts(const MissingFontScanInput &input);

// The text after the first `property` ("font-family:") up to the next ";",
// without double quotes and backslashes; "" when absent.
QString classRuleValue(const QString &rules, const QString &property);

// Each record whose rules hold a font-family declaration naming `family`
// loses that declaration (other declarations stay). Answers the indices of
// the records changed and writes their new forms into `records`.
QList<int> removeFontFamilyDeclarations(QVariantList &records, const QString &family);

} // namespace zunds
