// The missing-font scan and removing a family from the class rules.
#include "fonts/missingfonts.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Checks the missing-font scan and the removal of a family from class rules, on plain data without
// a window or page. classes() turns each rules string into a record named .c0, .c1 and so on, all
// at breakpoint 1. The scan compares those records with the installed, hosted and local families,
// while the removal edits the records in place and answers the indexes it changed.
QVariantList classes(const QStringList &rules)
{
    QVariantList records;
    int n = 0;
    for (const QString &r : rules)
        records << QVariantMap{{"name", QStringLiteral(".c%1").arg(n++)}, {"breakpoint", "1"}, {"rules", r}};
    return records;
}

} // namespace

TEST(MissingFonts, AFamilyIsAvailableWhenInstalledLocalHelveticaOrReportedLoaded)
{
    // An installed entry has to fit the weight: Open+Sans:400 does not cover 700, but Open+Sans
    // without a weight covers 900, and a hosted Open Sans covers 700.
    const struct
    {
        const char *installed;
        QStringList hosted;
        QString rules;
        bool missing;
    } cases[] = {
        {"Open+Sans:700", {}, "font-family:\"Open Sans\";font-weight:700;", false},
        {"Open+Sans:400", {}, "font-family:\"Open Sans\";font-weight:700;", true},
        {"Open+Sans:400", {"Open Sans"}, "font-family:\"Open Sans\";font-weight:700;", false},
        {"Open+Sans", {}, "font-family:\"Open Sans\";font-weight:900;", false},
        {"", {}, "font-family:Helvetica!important;", false},
        {"", {}, "font-family:Helvetica !important;", true}, // the space stays part of the name
        {"", {}, "font-family:MYLOCAL;", false},
        {"lato", {}, "font-family:Lato;", true}, // Google entries keep their case
        {"", {}, "color:red;", false},
    };
    for (const auto &c : cases) {
        MissingFontScanInput input;
        input.installedFontsText = QString::fromLatin1(c.installed);
        input.hostedFontNames = c.hosted;
        // Local names match in any case, so MYLOCAL in the rules finds MyLocal.
        input.localFamilyNames = {"MyLocal"};
        input.classRecords = classes({c.rules});
        EXPECT_EQ(!findMissingFonts(input).isEmpty(), c.missing) << qPrintable(c.rules) << " / " << c.installed;
    }
}

TEST(MissingFonts, EachMissingFamilyIsListedOnceInOrder)
{
    MissingFontScanInput input;
    // The comma in the last rule is inside quotes, so the whole text counts as one family. Zeta
    // appears twice and keeps its first place.
    input.classRecords = classes({"font-family:Zeta;", "font-family:Alpha;", "font-family:Zeta;font-weight:700;",
                                  "font-family:\"Alpha, sans-serif\";"});
    EXPECT_EQ(findMissingFonts(input), QStringList({"Zeta", "Alpha", "Alpha, sans-serif"}));
}

TEST(MissingFonts, RemovingAFamilyKeepsTheOtherDeclarations)
{
    // The middle record has Lato only as a content value, which must not be taken for a font
    // declaration.
    QVariantList records = classes({"font-family:Lato;font-weight:300;", "color:red;content:'Lato';",
                                    "margin:0;font-family:\"Lato\""});
    const QList<int> changed = removeFontFamilyDeclarations(records, "Lato");
    EXPECT_EQ(changed, QList<int>({0, 2}));
    EXPECT_EQ(records[0].toMap().value("rules").toString(), "font-weight:300;");
    EXPECT_EQ(records[1].toMap().value("rules").toString(), "color:red;content:'Lato';");
    // A last declaration without ";" goes too.
    EXPECT_EQ(records[2].toMap().value("rules").toString(), "margin:0;");
    EXPECT_TRUE(removeFontFamilyDeclarations(records, "").isEmpty());
}
