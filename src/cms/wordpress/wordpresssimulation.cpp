/*
 * Replaces the "%WP_...%" placeholders of a page's text with live site data, or with sample texts
 * where there is none. tidyWPShortCodesForSnapShot() runs the passes in a fixed order: the page's
 * own records, the samples, the numbered posts of each group, then menu items and widgets. The
 * passes work on the same string, so the first one to know a placeholder decides its value. Values
 * are inserted as they stand, without escaping here.
 */
#include "cms/wordpress/wordpresssimulation.h"

namespace zunds {

namespace {

// Links the name used in a placeholder to the key of a post record.
struct WordpressPostPlaceholder
{
    const char *name; // "title" for "%WP_title%"
    // One of the keys that wordpresslive::postRecord() inserts; a key it doesn't know would give
    // an empty text.
    const char *key;
};

// "thumbURL" and "thumbFullURL" both read the full image. The order of the rows doesn't matter,
// because the closing "%" is part of the search: "%WP_author%" is not found inside
// "%WP_authorBio%".
const WordpressPostPlaceholder kWordpressPostPlaceholders[] = {
    {"title", "title"},
    {"content", "content"},
    {"excerpt", "excerpt"},
    {"excerpt_text", "excerptText"},
    {"publishDate", "publishDate"},
    {"editDate", "editDate"},
    {"link", "url"},
    {"thumbURL", "thumbURL"},
    {"thumbSmURL", "thumbURLSmall"},
    {"thumbMedURL", "thumbURLMedium"},
    {"thumbLgURL", "thumbURLLarge"},
    {"thumbFullURL", "thumbURL"},
    {"thumbTitle", "thumbTitle"},
    {"thumbDesc", "thumbCaption"},
    {"thumbAlt", "thumbAltText"},
    {"author", "author"},
    {"authorBio", "authorBio"},
    {"authorLink", "authorLink"},
    {"authorWebsite", "authorWebsite"},
};

const QString kMasterPost = QStringLiteral("master-post");

// A numbered placeholder ("%WP_title_2%") as a post type's loop names it
// ("%WP_title_2_events%").
QString wpIndexed(const QString &placeholder, const QString &type, qsizetype index)
{
    // Ordinary posts keep the short form. For the others the "%" after the index makes the match
    // exact, so index 1 doesn't touch a "_12%".
    if (type == kMasterPost)
        return placeholder;
    QString out = placeholder;
    out.replace(QStringLiteral("_%1%").arg(index), QStringLiteral("_%1_%2%").arg(index).arg(type));
    return out;
}

void simulateCustomFields(QString &text, const QVariantMap &record, const QString &type, qsizetype index,
                          const QStringList &fields)
{
    for (const QString &field : fields) {
        const QVariant v = record.value(field);
        // Tells a missing field from an empty one: a record without the key prints the notice, an
        // empty value prints nothing.
        const QString value = v.isValid() ? v.toString() : QStringLiteral("Custom Field:%1 (No Value)").arg(field);
        // The form without a number goes to the first record that gets here, as none is left for
        // the next. The numbered form below is bound to its post: field "price", index 2, type
        // "events" is "%WP_CustomField(price)_2_events%".
        text.replace(QStringLiteral("%WP_CustomField(%1)%").arg(field), value);
        text.replace(wpIndexed(QStringLiteral("%WP_CustomField(%1)_%2%").arg(field).arg(index), type, index), value);
    }
}

void applyPageSimulationContent(QString &text, const QString &pageName, const WordpressSimulationData &d)
{
    // Applies to pages as well: without a post group their records are not used either, and the
    // samples fill the text.
    if (d.postGroups.isEmpty())
        return;
    QVariantList records = d.postGroups.first().toMap().value(QStringLiteral("array")).toList();
    QString type = kMasterPost;
    // The type stays "master-post" for pages, so their numbered custom fields keep the short form.
    if (pageName == QLatin1String("page") || pageName.contains(QStringLiteral("page-")))
        records = d.pages;
    const QString lower = pageName.toLower();
    // The page name is compared with the post types regardless of case, but the group has to match
    // it exactly. If none does, the records chosen above stay.
    for (const QString &custom : d.customPostNames) {
        if (custom.toLower() != lower)
            continue;
        for (const QVariant &group : d.postGroups) {
            if (group.toMap().value(QStringLiteral("name")).toString() == pageName) {
                records = group.toMap().value(QStringLiteral("array")).toList();
                type = pageName;
            }
        }
    }
    // The first record takes the placeholders, since they are gone once replaced; later records
    // find only what inserted values brought in. A key the record lacks gives an empty text, so no
    // sample appears for it afterwards.
    for (const QVariant &r : records) {
        const QVariantMap record = r.toMap();
        for (const WordpressPostPlaceholder &p : kWordpressPostPlaceholders)
            text.replace(QStringLiteral("%WP_%1%").arg(QLatin1String(p.name)), record.value(QLatin1String(p.key)).toString());
        simulateCustomFields(text, record, type, 0, d.customFieldNames);
    }
}

// Fills the unnumbered placeholders that the page's records left over. Numbered ones such as
// "%WP_title_0%" don't match and remain for the post groups.
void applySamples(QString &text, const WordpressSimulationData &d)
{
    // The live site's name comes first, then the project's siteName, then "Company".
    const QString siteName = d.site.value(QStringLiteral("name")).toString();
    const QString siteDesc = d.site.value(QStringLiteral("description")).toString();
    const QString blurb = QStringLiteral("Just another amazing wordpress theme, built with Zunds.");
    const QList<std::pair<const char *, QString>> samples = {
        {"%WP_name%", !siteName.isEmpty() ? siteName : !d.siteName.isEmpty() ? d.siteName : QStringLiteral("Company")},
        {"%WP_description%", siteDesc.isEmpty() ? blurb : siteDesc},
        {"%WP_title%", QStringLiteral("Post Title")},
        {"%WP_content%", blurb},
        {"%WP_excerpt%", blurb},
        {"%WP_excerpt_text%", blurb},
        {"%WP_author%", QStringLiteral("Alex Morgan")},
        {"%WP_authorFirstName%", QStringLiteral("Alex")},
        {"%WP_authorDisplayName%", QStringLiteral("Alex")},
        {"%WP_authorLastName%", QStringLiteral("Morgan")},
        {"%WP_authorUserName%", QStringLiteral("AlexMorgan")},
        {"%WP_authorBio%", QStringLiteral("This is the placeholder for a authors bio.")},
        {"%WP_authorEmail%", QStringLiteral("alex@example.com")},
        {"%WP_authorWebsite%", QStringLiteral("https://www.example.com")},
        {"%WP_userFirstName%", QStringLiteral("Alex")},
        {"%WP_userDisplayName%", QStringLiteral("Alex")},
        {"%WP_userLastName%", QStringLiteral("Morgan")},
        {"%WP_userBio%", QStringLiteral("This is the placeholder for a users bio.")},
        {"%WP_userEmail%", QStringLiteral("alex@example.com")},
        {"%WP_userWebsite%", QStringLiteral("www.example.com")},
        {"%WP_archiveTitle%", QStringLiteral("Archive Title")},
        {"%WP_archiveDesc%", QStringLiteral("This is the placeholder for a Wordpress archive description.")},
        {"%WP_publishDate%", QStringLiteral("01/01/2020")},
        {"%WP_editDate%", QStringLiteral("01/01/2020")},
        {"%WP_tag%", QStringLiteral("Design")},
        {"%WP_tags%", QStringLiteral("<a class='wordpress-post-tag'>Design</a>, <a class='wordpress-post-tag'>Music</a>, "
                                     "<a class='wordpress-post-tag'>Tech</a>")},
        {"%WP_category%", QStringLiteral("Blog")},
        {"%WP_categories%", QStringLiteral("<a>Blog</a>, <a>Modern</a>")},
        {"%WP_commentCount%", QStringLiteral("2")},
        {"%WP_commentCountFull%", QStringLiteral("2 Comments")},
        {"%WP_searchQuery%", QString()},
        {"%WP_postQueryCount%", QStringLiteral("12")},
        {"%WP_thumbTitle%", QStringLiteral("Some image")},
        {"%WP_thumbDesc%", QStringLiteral("Some image")},
        {"%WP_thumbAlt%", QStringLiteral("Some image")},
    };
    for (const auto &[placeholder, value] : samples)
        text.replace(QLatin1String(placeholder), value);
}

} // namespace

QString tidyWPShortCodesForSnapShot(const QString &input, const QString &pageName, bool usePageData,
                                    const WordpressSimulationData &d)
{
    // Most work is skipped for text without placeholders. The thumb attribute is tested separately
    // because it holds no "%WP_" itself.
    if (!input.contains(QStringLiteral("%WP_")) && !input.contains(QStringLiteral("zunds-wp-post-thumb")))
        return input;
    QString text = input;
    // Has to come first, as it adds a "%WP_thumbURL%" that the page's records can then fill.
    text.replace(QStringLiteral("zunds-wp-post-thumb=\"true\""), QStringLiteral("style=\"background-image:url('%WP_thumbURL%')\""));
    // Must precede the samples, which would otherwise take "%WP_title%" and the like before the
    // live values.
    if (usePageData)
        applyPageSimulationContent(text, pageName, d);
    applySamples(text, d);
    for (const QVariant &g : d.postGroups) {
        const QVariantMap group = g.toMap();
        const QString type = group.value(QStringLiteral("name")).toString();
        const QVariantList posts = group.value(QStringLiteral("array")).toList();
        // Posts are numbered from 0: the second post's title is "%WP_title_1%" for ordinary posts
        // and "%WP_title_1_events%" for the type "events".
        for (qsizetype i = 0; i < posts.size(); ++i) {
            const QVariantMap post = posts.at(i).toMap();
            for (const WordpressPostPlaceholder &p : kWordpressPostPlaceholders)
                text.replace(wpIndexed(QStringLiteral("%WP_%1_%2%").arg(QLatin1String(p.name)).arg(i), type, i),
                             post.value(QLatin1String(p.key)).toString());
            simulateCustomFields(text, post, type, i, d.customFieldNames);
        }
    }
    // Menu items count from 0 too. Placeholders beyond the last item stay in the text.
    for (qsizetype n = 0; n < d.menuItems.size(); ++n) {
        const QVariantMap item = d.menuItems.at(n).toMap();
        text.replace(QStringLiteral("%WP_nav_title_%1%").arg(n), item.value(QStringLiteral("title")).toString());
        text.replace(QStringLiteral("%WP_nav_link_%1%").arg(n), item.value(QStringLiteral("url")).toString());
    }
    // The widget's id is the placeholder's name: "text-2" fills "%WP_text-2%". Widgets come last,
    // so post and menu placeholders inside their content are not replaced.
    for (const QVariant &w : d.widgets) {
        const QVariantMap widget = w.toMap();
        text.replace(QStringLiteral("%WP_%1%").arg(widget.value(QStringLiteral("id")).toString()),
                     widget.value(QStringLiteral("content")).toString());
    }
    return text;
}

} // namespace zunds
