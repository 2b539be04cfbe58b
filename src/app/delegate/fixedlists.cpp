/*
 * Supplies constant lists of applications, categories and time zones as Qt values. The application
 * lists are plain strings, while categories and time zones are lists of maps with two named
 * fields. Each call builds a new list, so a caller can change its copy without affecting others.
 * The program's own identifier is kept here once and shared with the preference defaults and the
 * notification feed.
 */
#include "app/delegate/fixedlists.h"

#include "interactions/interactiontimezones.h"

#include <QVariantMap>

namespace zunds {

// A const variable at namespace scope is normally private to its source file; the extern
// declaration in the header gives this one external linkage. The text must stay within Latin-1,
// because its users convert it with fromLatin1.
const char *const kOwnBundleIdentifier = "com.pelmora.zunds";

namespace {
// Makes one map per row, with the row's first cell under the name `first` and its second cell
// under `second`. The array arrives as a bare pointer without its length, so `count` must not
// exceed the real number of rows.
QVariantList pairs(const char *const (*rows)[2], int count, const char *first, const char *second)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{QLatin1String(first), QString::fromUtf8(rows[i][0])},
                                {QLatin1String(second), QString::fromUtf8(rows[i][1])}});
    return list;
}
} // namespace

QStringList fixedBrowserBundleIDs()
{
    return {QStringLiteral("com.apple.Safari"),
            QStringLiteral("org.mozilla.firefox"),
            QStringLiteral("org.mozilla.firefoxdeveloperedition"),
            QStringLiteral("com.google.Chrome"),
            QStringLiteral("com.google.Chrome.dev"),
            QStringLiteral("com.operasoftware.Opera"),
            QStringLiteral("com.opera.Neon"),
            QStringLiteral("org.mozilla.cliqz"),
            QStringLiteral("com.vivaldi.Vivaldi"),
            QStringLiteral("com.brave.Browser"),
            QStringLiteral("com.microsoft.edgemac"),
            QStringLiteral("com.duckduckgo.macos.browser"),
            QStringLiteral("company.thebrowser.Browser"),
            QStringLiteral("company.thebrowser.dia"),
            QStringLiteral("com.kagi.kagimacOS"),
            QStringLiteral("net.waterfox.waterfox"),
            QStringLiteral("app.zen-browser.zen"),
            QStringLiteral("co.opqr.colibri"),
            QStringLiteral("com.openai.atlas"),
            QStringLiteral("ai.perplexity.comet")};
}

// The first entry uses the same constant as the appCodeEditor default, so the editor chosen on a
// first launch is always found in this list.
QStringList fixedCodeEditorBundleIDs()
{
    return {QString::fromLatin1(kOwnBundleIdentifier),
            QStringLiteral("com.barebones.bbedit"),
            QStringLiteral("com.chimehq.Edit"),
            QStringLiteral("app.codeedit.CodeEdit"),
            QStringLiteral("com.todesktop.230313mzl4w4u92"),
            QStringLiteral("com.coteditor.CotEditor"),
            QStringLiteral("com.panic.Nova"),
            QStringLiteral("dev.pulsar-edit.pulsar"),
            QStringLiteral("com.sublimetext.4"),
            QStringLiteral("com.apple.TextEdit"),
            QStringLiteral("com.textasticapp.textastic"),
            QStringLiteral("com.microsoft.VSCode"),
            QStringLiteral("com.apple.dt.Xcode")};
}

// The com.todesktop identifier also stands in fixedCodeEditorBundleIDs, as a separate literal. If
// it changes, both places need the change.
QStringList fixedAIAssistantBundleIDs()
{
    return {QStringLiteral("com.openai.codex"), QStringLiteral("com.anthropic.claudefordesktop"),
            QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("ai.elementlabs.bionic")};
}

QVariantList fixedZundCategories()
{
    // The id is written out and not derived from the title: "Call To" has the id "call to", with
    // its space, and "WordPress" has "wordpress". A title can therefore be reworded while its id
    // stays the same. Both cells are text, even for 404.
    static const char *const rows[][2] = {{"favourites", "Favourites"},
                                          {"structure", "Structure"},
                                          {"navigation", "Navigation"},
                                          {"hero", "Hero"},
                                          {"headers", "Headers"},
                                          {"features", "Features"},
                                          {"gallery", "Gallery"},
                                          {"call to", "Call To"},
                                          {"pricing", "Pricing"},
                                          {"ecommerce", "Ecommerce"},
                                          {"testimonials", "Testimonials"},
                                          {"teams", "Teams"},
                                          {"forms", "Forms"},
                                          {"devices", "Devices"},
                                          {"specials", "Specials"},
                                          {"socials", "Socials"},
                                          {"footers", "Footers"},
                                          {"faq", "FAQ"},
                                          {"wordpress", "WordPress"},
                                          {"cms", "CMS"},
                                          {"banners", "Banners"},
                                          {"timeline", "Timeline"},
                                          {"stats", "Stats"},
                                          {"events", "Events"},
                                          {"legal", "Legal"},
                                          {"tables", "Tables"},
                                          {"contact", "Contact"},
                                          {"404", "404"}};
    // The row count comes from the array itself, so a new category needs only a new row. The first
    // map is id "favourites" with title "Favourites".
    return pairs(rows, int(std::size(rows)), "id", "title");
}

// Copies the zones of the interaction code in their order, without filtering, so a zone added
// there appears here too.
QVariantList fixedTimeZoneList()
{
    QVariantList out;
    for (const InteractionTimeZone &zone : interactionTimeZones())
        out.append(QVariantMap{{QStringLiteral("name"), zone.name}, {QStringLiteral("zone"), zone.zone}});
    return out;
}

} // namespace zunds
