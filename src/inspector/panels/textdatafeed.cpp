/*
 * Translates between the codes, titles and tokens of the text data feed, and builds the EditorCall
 * objects that carry a choice to the editor; sending them is left to the caller. Built-in items
 * are looked up by code in one constant table. Custom fields go round a loop: customDataFeedTitles
 * adds a suffix to each name, customFieldToken strips it and wraps the name in a token, and
 * dataFeedTitle turns a stored token back into the suffixed title. The suffixes and token forms
 * therefore have to match across these functions.
 */
#include "inspector/panels/textdatafeed.h"

namespace zunds {

namespace {

// Both display text and marker: customFieldToken recognises and removes these suffixes, so a
// change here alters what is shown and what is parsed together.
const char *const kCustomFieldSuffix = " : Custom Field";
const char *const kCustomizerSuffix = " : Customizer";

// Puts one text in both title fields; rows whose two titles differ are written out in full in the
// table.
DataFeedItem wp(int code, const char *title, const char *key, int group)
{
    return {code, QString::fromUtf8(title), QString::fromUtf8(title), QString::fromUtf8(key), group};
}

} // namespace

const QList<DataFeedItem> &dataFeedItems()
{
    // Codes are stored values that dataFeedTitle reads back, so a row can move but its code must
    // keep its meaning. Codes -1 and 0 share the key "site-name", which means a key alone cannot
    // tell them apart.
    static const QList<DataFeedItem> items = {
        {-1, QStringLiteral("None"), QStringLiteral("None"), QStringLiteral("site-name"), 0},
        {0, QString(), QStringLiteral("Website Name"), QStringLiteral("site-name"), 0},
        {1, QStringLiteral("Page Name"), QStringLiteral("Page Name"), QStringLiteral("page-name"), 0},
        {2, QStringLiteral("SEO Page Title"), QStringLiteral("Page Title"), QStringLiteral("page-title"), 0},
        {3, QStringLiteral("SEO Page Description"), QStringLiteral("Page Description"),
         QStringLiteral("page-description"), 0},
        wp(4, "Title - Post | Page", "%WP_title%", 1),
        wp(5, "Content - Post | Page", "%WP_content%", 1),
        wp(6, "Publish Date - Post | Page", "%WP_publishDate%", 1),
        wp(7, "Edit Date - Post | Page", "%WP_editDate%", 1),
        wp(8, "Excerpt - Post | Page", "%WP_excerpt_text%", 1),
        wp(9, "Author - Post | Page", "%WP_author%", 2),
        wp(10, "Author First Name - Post | Page", "%WP_authorFirstName%", 2),
        wp(11, "Author Last Name - Post | Page", "%WP_authorLastName%", 2),
        wp(12, "Author Username - Post | Page", "%WP_authorUserName%", 2),
        wp(13, "Author Email - Post | Page", "%WP_authorEmail%", 2),
        wp(14, "Author Bio - Post | Page", "%WP_authorBio%", 2),
        wp(15, "Author Website - Post | Page", "%WP_authorWebsite%", 2),
        wp(16, "Username - Logged in", "%WP_userName%", 3),
        wp(17, "User First Name - Logged in", "%WP_userFirstName%", 3),
        wp(18, "User Last Name - Logged in", "%WP_userLastName%", 3),
        wp(19, "User Email - Logged in", "%WP_userEmail%", 3),
        wp(20, "User Bio - Logged in", "%WP_userBio%", 3),
        wp(21, "User Website - Logged in", "%WP_userWebsite%", 3),
        wp(22, "Site Title", "%WP_name%", 4),
        wp(23, "Site Tagline", "%WP_description%", 4),
        wp(24, "Archive Title", "%WP_archiveTitle%", 5),
        wp(25, "Archive Description", "%WP_archiveDesc%", 5),
    };
    return items;
}

QString dataFeedKey(int code)
{
    // Codes -1 and 0 skip the search, as their key equals the fallback. The upper bound follows
    // the table: a row with code 26 would yield "site-name" until the bound is raised.
    if (code >= 1 && code <= 25)
        for (const DataFeedItem &item : dataFeedItems())
            if (item.code == code)
                return item.key;
    return QStringLiteral("site-name");
}

QString dataFeedTitle(const QString &stored, const QVariantList &customFields, const QVariantList &customizer)
{
    // customFieldToken writes the first form for text and images and the second for containers;
    // both lead back to the same title.
    static const QStringList fieldForms = {QStringLiteral("%WP_CustomField("), QStringLiteral("%WP_customFieldObject(")};
    auto known = [](const QVariantList &records, const QString &name) {
        for (const QVariant &record : records)
            if (record.toMap().value(QStringLiteral("name")).toString() == name)
                return true;
        return false;
    };
    // This ending marks a token; anything else is tried as a number further down.
    if (stored.endsWith(QLatin1String(")%"))) {
        // Takes everything after the first parenthesis and drops the closing two characters:
        // "%WP_CustomField(price)%" gives "price)%", then "price". Later parentheses belong to the
        // name and are kept.
        const QString inner = stored.section(QLatin1Char('('), 1).chopped(2);
        if (stored.startsWith(QLatin1String("%WP_CustomizerData(")) && known(customizer, inner))
            return inner + QLatin1String(kCustomizerSuffix);
        for (const QString &form : fieldForms)
            if (stored.startsWith(form) && known(customFields, inner))
                return inner + QLatin1String(kCustomFieldSuffix);
        // A token whose name is not among the project's records stops here and does not go on to
        // the number test.
        return QStringLiteral("None");
    }
    bool ok = false;
    const int code = stored.toInt(&ok);
    // Without this check, text that is not a number would read as code 0 and could take that row's
    // title.
    if (ok)
        for (const DataFeedItem &item : dataFeedItems())
            if (item.code == code && !item.panelTitle.isEmpty())
                return item.panelTitle;
    return QStringLiteral("None");
}

QString customFieldToken(const QString &itemTitle, CustomFieldGroup group)
{
    QString name = itemTitle;
    // The suffixes are removed from the copy, so the test for a customizer title below has to look
    // at itemTitle, which still has its own.
    name.remove(QLatin1String(kCustomFieldSuffix)).remove(QLatin1String(kCustomizerSuffix));
    // Tested before the group, so a customizer title gives the customizer token even for a
    // container. In these patterns arg() replaces only "%1", since the other percent signs have no
    // digit after them.
    if (itemTitle.contains(QLatin1String(kCustomizerSuffix)))
        return QStringLiteral("%WP_CustomizerData(%1)%").arg(name);
    // "gallery : Custom Field" gives "%WP_customFieldObject(gallery)%" for a container and
    // "%WP_CustomField(gallery)%" for text or an image.
    if (group == CustomFieldGroup::Container)
        return QStringLiteral("%WP_customFieldObject(%1)%").arg(name);
    return QStringLiteral("%WP_CustomField(%1)%").arg(name);
}

EditorCall customFieldCall(const QString &itemTitle, CustomFieldGroup group)
{
    const QString token = customFieldToken(itemTitle, group);
    switch (group) {
    case CustomFieldGroup::Image:
        return std::move(EditorCall(QStringLiteral("setWPCustomFieldImageData")).text(token));
    case CustomFieldGroup::Container:
        return std::move(EditorCall(QStringLiteral("setWPCustomFieldContainerData")).text(token));
    case CustomFieldGroup::Text:
        break;
    }
    // Text shares the "STDF" call with textDataFeedCall; "customFieldValue" stands where that
    // function puts the code, and the token where it puts the key.
    return std::move(EditorCall(QStringLiteral("STDF")).text(QStringLiteral("customFieldValue")).text(token));
}

QStringList customDataFeedTitles(CustomFieldGroup group, const QStringList &customFields,
                                 const QStringList &customizer)
{
    QStringList titles;
    for (const QString &name : customFields)
        titles << name + QLatin1String(kCustomFieldSuffix);
    // Containers are offered custom fields alone, because customFieldToken has no container form
    // for a customizer value.
    if (group != CustomFieldGroup::Container)
        for (const QString &name : customizer)
            titles << name + QLatin1String(kCustomizerSuffix);
    return titles;
}

EditorCall textDataFeedCall(int code)
{
    // The code goes out as given even when the table lacks it, paired with the fallback key: 99
    // sends "99" and "site-name".
    return std::move(EditorCall(QStringLiteral("STDF")).text(QString::number(code)).text(dataFeedKey(code)));
}

EditorCall reselectCall()
{
    return EditorCall(QStringLiteral("reselectElement"));
}

QString textDataFeedValue(const QString &key, const QString &siteName, const FeedPage &page)
{
    if (key == QLatin1String("site-name"))
        return siteName.isEmpty() ? QStringLiteral("Zunds Site") : siteName;
    if (key == QLatin1String("page-title"))
        return page.title.isEmpty() ? QStringLiteral("No Title Set") : page.title;
    if (key == QLatin1String("page-description"))
        return page.description.isEmpty() ? QStringLiteral("No Page Settings Description Set") : page.description;
    // Serves "page-name" and every key not tested above. Unlike the other values it has no
    // substitute text, so an unnamed page gives an empty result.
    return page.name;
}

EditorCall dataFeedContentCall(const QString &text)
{
    return std::move(EditorCall(QStringLiteral("setDataFeedHTMLContent")).text(text));
}

QList<EditorCall> allTextDataFeedCalls(const FeedPage &page)
{
    // Empty titles and descriptions are replaced before the calls are built, so those two calls
    // always carry visible text; the page name is sent as it is.
    const QString title = page.title.isEmpty() ? QStringLiteral("No Title Set") : page.title;
    const QString description = page.description.isEmpty() ? QStringLiteral("No Page Description Set") : page.description;
    QList<EditorCall> calls;
    // One call for each page key, in the order of codes 1 to 3 in the table. The site name is not
    // among them, as it does not depend on the page.
    calls << std::move(EditorCall(QStringLiteral("setPageDataFeedText")).text(QStringLiteral("page-name")).text(page.name));
    calls << std::move(EditorCall(QStringLiteral("setPageDataFeedText")).text(QStringLiteral("page-title")).text(title));
    calls << std::move(
        EditorCall(QStringLiteral("setPageDataFeedText")).text(QStringLiteral("page-description")).text(description));
    return calls;
}

} // namespace zunds
