/*
 * Turns the placeholders, asset paths and page links in page text into the PHP of a WordPress
 * theme, and derives the theme's names, slugs and style header. addWordpressPathTags drives the
 * main path: it rewrites paths, form tags and PHP markers, then links, then hands the result to
 * replaceWordpressShortcodes. That scan finds fixed placeholders through a hash index over a
 * shared table built on first use, and builds parameterised ones from their argument. The post
 * loop wrapper looks for placeholders still in the text, so it has to run before that scan; the
 * current-user check looks for the PHP they become, so it has to run after.
 */
#include "cms/wordpress/wordpresstransforms.h"

#include <QHash>
#include <QRegularExpression>

#include <array>
#include <cstring>
#include <deque>

namespace zunds {

namespace {

// The expression lands in both "%1" spots, so the PHP evaluates it twice: once to test for an
// empty result, once to print it. It must therefore be a plain expression, without PHP tags or a
// semicolon.
QString thumbnailPhp(const char *expression)
{
    const QString e = QLatin1String(expression);
    return QStringLiteral("<?php if (empty(%1)){echo get_template_asset_path(\"/img/placeholder-image.png\");}else{echo %1;} ?>")
        .arg(e);
}

// Both values go in through one arg() call, which fills "%1" and "%2" in a single pass. `escaper`
// names the WordPress function wrapped around the value: esc_html for text, esc_url for addresses.
QString authorMeta(const char *field, const char *escaper)
{
    return QStringLiteral("<?php echo %1(get_the_author_meta( '%2', get_the_author_meta('ID') )); ?>")
        .arg(QLatin1String(escaper), QLatin1String(field));
}

// The PHP made here reads $current_user, which the page has to set beforehand.
// checkForWordpressPHPHeaders recognises the "$current_user->" written here and adds that
// assignment, so the two spellings must stay the same.
QString currentUser(const char *field, const char *escaper)
{
    return QStringLiteral("<?php echo %1($current_user->%2); ?>").arg(QLatin1String(escaper), QLatin1String(field));
}

struct WordpressShortcode
{
    QString placeholder, php;
};

// The fixed placeholders in table order. Author and user texts that a
// visitor or author typed are printed escaped; content, excerpts, fields
// and customizer values are markup and stay as they are.
const QList<WordpressShortcode> &wordpressShortcodeTable()
{
    // Built on the first call and constant afterwards, so the pointers fixedShortcode hands out
    // and the row numbers kept in the slot table stay valid for the rest of the run.
    static const QList<WordpressShortcode> table = [] {
        QList<WordpressShortcode> t;
        auto add = [&t](const char *placeholder, const QString &php) {
            t << WordpressShortcode{QLatin1String(placeholder), php};
        };
        add("%WP_name%", QStringLiteral("<?php bloginfo('name'); ?>"));
        add("%WP_description%", QStringLiteral("<?php bloginfo('description'); ?>"));
        add("%WP_title%", QStringLiteral("<?php the_title(); ?>"));
        add("%WP_content%", QStringLiteral("<?php the_content(); ?>"));
        add("%WP_excerpt%", QStringLiteral("<?php the_excerpt(); ?>"));
        add("%WP_excerpt_text%", QStringLiteral("<?php the_excerpt_text(); ?>"));
        add("%WP_publishDate%", QStringLiteral("<?php echo get_the_date(); ?>"));
        add("%WP_editDate%", QStringLiteral("<?php echo the_modified_date(); ?>"));
        add("%WP_commentCount%", QStringLiteral("<?php echo get_comments_number(); ?>"));
        add("%WP_category%", QStringLiteral("<?php echo get_the_category()[0]->name;?>"));
        add("%WP_categoryURL%", QStringLiteral("<?php echo get_category_link( get_the_category()[0] );?>"));
        add("%WP_categories%", QStringLiteral("<?php echo the_category(', ') ;?>"));
        add("%WP_singleCatTitle%", QStringLiteral("<?php echo single_cat_title();?>"));
        // This entry and the next are bare expressions without PHP tags, so their placeholders
        // belong inside PHP code that is already open; anywhere else they would show up as text.
        add("%WP_singleCatIdVar%", QStringLiteral("get_cat_ID(single_term_title(\"\", false))"));
        add("%WP_postCatIdArray%", QStringLiteral("wp_get_post_categories( get_the_ID(), array( 'fields' => 'ids' ) )"));
        add("%WP_tag%", QStringLiteral("<?php $tags = wp_get_post_tags($post->ID); echo $tags[0]->name;?>"));
        add("%WP_tagURL%", QStringLiteral("<?php $tags = wp_get_post_tags($post->ID); echo get_tag_link( $tags[0]->term_id ); ?>"));
        add("%WP_tags%", QStringLiteral("<?php echo get_post_tag_links(', ');?>"));
        add("%WP_commentCountFull%",
            QStringLiteral("<?php echo get_comments_number(); ?> Comment<?php if (get_comments_number() != 1){echo \"s\";} ?>"));
        add("%WP_editPostURL%", QStringLiteral("<?php echo get_edit_post_link( get_the_ID()); ?>"));
        add("%WP_thumbURL%", thumbnailPhp("get_the_post_thumbnail_url()"));
        add("%WP_thumbSmURL%", thumbnailPhp("get_the_post_thumbnail_url(null, 'thumbnail')"));
        add("%WP_thumbMedURL%", thumbnailPhp("get_the_post_thumbnail_url(null, 'medium')"));
        add("%WP_thumbLgURL%", thumbnailPhp("get_the_post_thumbnail_url(null, 'large')"));
        add("%WP_thumbFullURL%", thumbnailPhp("get_the_post_thumbnail_url(null, 'full')"));
        add("%WP_thumbCaption%", QStringLiteral("<?php echo get_the_post_thumbnail_caption(); ?>"));
        add("%WP_thumbTitle%", QStringLiteral("<?php echo get_post(get_post_thumbnail_id())->post_title; ?>"));
        add("%WP_thumbDesc%", QStringLiteral("<?php echo get_post(get_post_thumbnail_id())->post_content; ?>"));
        add("%WP_thumbAlt%",
            QStringLiteral("<?php echo get_post_meta(get_post_thumbnail_id(), '_wp_attachment_image_alt', true); ?>"));
        add("%WP_link%", QStringLiteral("<?php echo get_permalink(); ?>"));
        add("%WP_next_post_link%", QStringLiteral("<?php next_post_link( '%link', '%title' );?>"));
        add("%WP_prev_post_link%", QStringLiteral("<?php previous_post_link( '%link', '%title' );?>"));
        add("%WP_next_postURL%", QStringLiteral("<?php echo get_permalink( get_adjacent_post(false,'',false)->ID );?>"));
        add("%WP_prev_postURL%", QStringLiteral("<?php echo get_permalink( get_adjacent_post(false,'',true)->ID );?>"));
        add("%WP_author%", QStringLiteral("<?php echo esc_html(get_the_author()); ?>"));
        add("%WP_authorLink%", QStringLiteral("<?php echo esc_url(get_author_posts_url(get_the_author_meta('ID'))); ?>"));
        add("%WP_authorAvatarURL%",
            QStringLiteral("<?php echo esc_url(get_avatar_url(get_the_author_meta('ID'),array('size' => 200)));?>"));
        add("%WP_authorMdAvatarURL%",
            QStringLiteral("<?php echo esc_url(get_avatar_url(get_the_author_meta('ID'),array('size' => 500)));?>"));
        add("%WP_authorLgAvatarURL%",
            QStringLiteral("<?php echo esc_url(get_avatar_url(get_the_author_meta('ID'),array('size' => 1000)));?>"));
        add("%WP_authorUserName%", authorMeta("user_login", "esc_html"));
        add("%WP_authorFirstName%", authorMeta("first_name", "esc_html"));
        add("%WP_authorLastName%", authorMeta("last_name", "esc_html"));
        add("%WP_authorDisplayName%", authorMeta("display_name", "esc_html"));
        add("%WP_authorEmail%", authorMeta("email", "esc_html"));
        add("%WP_authorBio%", authorMeta("description", "esc_html"));
        add("%WP_authorWebsite%", authorMeta("url", "esc_url"));
        add("%WP_userName%", currentUser("user_login", "esc_html"));
        add("%WP_userEmail%", currentUser("user_email", "esc_html"));
        add("%WP_userFirstName%", currentUser("user_firstname", "esc_html"));
        add("%WP_userLastName%", currentUser("user_lastname", "esc_html"));
        add("%WP_userDisplayName%", currentUser("display_name", "esc_html"));
        add("%WP_userBio%", currentUser("user_description", "esc_html"));
        add("%WP_userWebsite%", currentUser("user_url", "esc_url"));
        add("%WP_archiveTitle%", QStringLiteral("<?php echo the_archive_title();?>"));
        add("%WP_archiveDesc%", QStringLiteral("<?php echo get_the_archive_description(); ?>"));
        add("%WP_searchQuery%", QStringLiteral("<?php echo esc_html(get_search_query()); ?>"));
        add("%WP_postQueryCount%", QStringLiteral("<?php echo $wp_query->found_posts; ?>"));
        add("%WP_login%", QStringLiteral("<?php echo wp_login_url(); ?>"));
        // The one key that is an attribute rather than a "%WP_" name. It must match
        // kThumbAttribute character for character, because the scan looks that constant up and
        // dereferences the result without a null check.
        add("zunds-wp-post-thumb=\"true\"",
            QStringLiteral("<?php if (has_post_thumbnail()){echo 'style=\"background-image:url(\\'' . "
                           "esc_url(get_the_post_thumbnail_url()) . '\\')\"';}?>"));
        return t;
    }();
    return table;
}

// The fixed placeholders by a hash of their text, in a small open table,
// so a placeholder in the page is looked up without copying it out.
constexpr size_t kShortcodeSlots = 256;

// Every key is at least five characters long ("%WP_" and more); its
// length and three of its characters tell the placeholders apart well
// enough for the table, and cost far less than hashing every character.
quint32 shortcodeHash(QStringView text)
{
    // Reads index 4, so the text needs at least five characters. For "%WP_tag%" the length is 8
    // and the characters are 't', 't' and 'g': 1048 ^ 3596 ^ 812 ^ 103 = 2399, and masking with
    // 255 starts the probe at slot 95.
    const qsizetype n = text.size();
    return quint32(n) * 131u ^ quint32(text[4].unicode()) * 31u ^ quint32(text[n / 2].unicode()) * 7u
         ^ quint32(text[n - 2].unicode());
}

// Maps a hash slot to a row number in the shortcode table, with -1 for an empty slot. The mask
// used in place of a remainder needs kShortcodeSlots to be a power of two. The table must also
// keep fewer rows than there are slots: both the filling loop and the lookup stop at an empty
// slot, and would run forever in a full table.
const std::array<qint16, kShortcodeSlots> &wordpressShortcodeSlots()
{
    static const std::array<qint16, kShortcodeSlots> slotTable = [] {
        std::array<qint16, kShortcodeSlots> t{};
        t.fill(-1);
        const QList<WordpressShortcode> &table = wordpressShortcodeTable();
        for (qsizetype i = 0; i < table.size(); ++i) {
            size_t at = shortcodeHash(table.at(i).placeholder) & (kShortcodeSlots - 1);
            // A taken slot sends the row on to the next one, wrapping from 255 to 0. The lookup
            // walks the same way, so both loops have to change together.
            while (t[at] >= 0)
                at = (at + 1) & (kShortcodeSlots - 1);
            t[at] = qint16(i);
        }
        return t;
    }();
    return slotTable;
}

// The hash only picks where to start; the full comparison decides, so a text that merely shares a
// slot with a key gives null. The caller must pass at least five characters, as the hash requires.
// The returned pointer refers to the static table and is not owned by the caller.
const QString *fixedShortcode(QStringView placeholder)
{
    const QList<WordpressShortcode> &table = wordpressShortcodeTable();
    const std::array<qint16, kShortcodeSlots> &slotTable = wordpressShortcodeSlots();
    for (size_t at = shortcodeHash(placeholder) & (kShortcodeSlots - 1); slotTable[at] >= 0;
         at = (at + 1) & (kShortcodeSlots - 1))
        if (table.at(slotTable[at]).placeholder == placeholder)
            return &table.at(slotTable[at]).php;
    return nullptr;
}

const QString kThumbAttribute = QStringLiteral("zunds-wp-post-thumb=\"true\"");

// ASCII letters and underscore, no digits. A table key with a digit in its name would never be
// found, since the scan stops at that digit and sees neither "%" nor "(".
bool isShortcodeNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

// A parameterised placeholder at `at`: its prefix and where its argument
// ends (the first ")%"), or -1.
struct WordpressForm
{
    // Ends with the "(", so it can be compared with the whole opening cut from the page.
    const char *prefix;
    enum Kind
    {
        Field,
        FieldObject,
        Customizer,
        CustomizerObject,
        Category,
        Archive,
    } kind;
};

// Matching is case-sensitive, and the capitals differ between entries. "%WP_categoryURL(" does not
// clash with the fixed "%WP_categoryURL%", because the character after the name decides which
// lookup is used.
const WordpressForm kWordpressForms[] = {
    {"%WP_CustomField(", WordpressForm::Field},
    {"%WP_customFieldObject(", WordpressForm::FieldObject},
    {"%WP_CustomizerData(", WordpressForm::Customizer},
    {"%WP_CustomizerDataObject(", WordpressForm::CustomizerObject},
    {"%WP_categoryURL(", WordpressForm::Category},
    {"%WP_getPostArchiveLink(", WordpressForm::Archive},
};

// The argument goes in as a quoted PHP literal, so quotes or backslashes in a field name cannot
// end the string early. The two object kinds give a bare expression for use inside open PHP code;
// the others give a complete echo statement with its tags.
QString formPhp(WordpressForm::Kind kind, const QString &argument)
{
    const QString a = wordpressPhpLiteral(argument);
    switch (kind) {
    case WordpressForm::Field:
        return QStringLiteral("<?php echo get_post_meta(get_the_ID(), %1, TRUE);?>").arg(a);
    case WordpressForm::FieldObject:
        return QStringLiteral("get_post_meta(get_the_ID(), %1, TRUE)").arg(a);
    case WordpressForm::Customizer:
        return QStringLiteral("<?php echo get_theme_mod(%1);?>").arg(a);
    case WordpressForm::CustomizerObject:
        return QStringLiteral("get_theme_mod(%1)").arg(a);
    case WordpressForm::Category:
        return QStringLiteral("<?php echo esc_url(get_category_link(get_cat_ID(%1))); ?>").arg(a);
    case WordpressForm::Archive:
        return QStringLiteral("<?php echo esc_url(get_post_type_archive_link(%1)); ?>").arg(a);
    }
    return {};
}

} // namespace

// Backslashes are doubled before quotes are escaped. The other way round, the backslash added for
// a quote would itself be doubled and the quote would end the literal. With this order, it's
// becomes 'it\'s'.
QString wordpressPhpLiteral(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// One pass from left to right. Text between replacements is copied unchanged, and inserted PHP is
// not scanned again, so a "%WP_" inside it would stay. Unknown names, unclosed forms and
// undeclared fields remain in the page as they were written.
QString replaceWordpressShortcodes(const QString &text, const WordpressShortcodeNames &names)
{
    QString out;
    const QStringView view(text);
    // End of the source text already accounted for in the output. It stays 0 until the first
    // replacement, which the end of the function uses to tell that nothing changed.
    qsizetype copied = 0;
    qsizetype i = 0;
    // The thumbnail attribute is rare: found once, then again only once passed.
    qsizetype nextThumb = text.indexOf(kThumbAttribute);
    // The output is written straight into one buffer (appending piece by
    // piece costs more than the scan).
    qsizetype written = 0;
    // Points into `out` and is fetched again after each resize, since growing the string may move
    // its storage.
    QChar *buffer = nullptr;
    auto put = [&](const QChar *from, qsizetype count) {
        // Nothing to copy (an empty piece may have no storage at all).
        if (count <= 0)
            return;
        if (written + count > out.size()) {
            // Grows to at least double, and at first to at least the length of the source, so
            // reallocations stay rare. With a source of 5000 characters, a first piece of 100
            // gives max(1124, 5000) = 5000, and the next growth gives at least 10000.
            out.resize(qMax(written + count + 1024, out.size() + qMax(out.size(), text.size())));
            buffer = out.data();
        }
        std::memcpy(buffer + written, from, size_t(count) * sizeof(QChar));
        written += count;
    };
    // Replaces the source range from `from` up to `to`: it first copies the untouched text since
    // the last replacement, then the PHP, and then marks everything up to `to` as done.
    auto take = [&](qsizetype from, qsizetype to, const QString &php) {
        put(text.constData() + copied, from - copied);
        put(php.constData(), php.size());
        copied = to;
    };
    struct MadeForm
    {
        WordpressForm::Kind kind;
        QString argument, php;
    };
    // Lives for this call only. The kind is part of the key because one field name gives an echo
    // statement for one kind and a bare expression for another.
    std::deque<MadeForm> madeForms;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    // The next "%WP_" from `from`: found by its "%" (a fast search for one
    // character), then its three letters looked at.
    auto nextPlaceholder = [&](qsizetype from) -> qsizetype {
        while (from < size) {
            const qsizetype at = view.indexOf(u'%', from);
            // When fewer than three characters follow this "%", no later one can have room for the
            // prefix either, so the search ends here.
            if (at < 0 || at + 3 >= size)
                return -1;
            if (chars[at + 1] == u'W' && chars[at + 2] == u'P' && chars[at + 3] == u'_')
                return at;
            // Steps past this "%" alone, so in "%%WP_title%" the second one is still tried.
            from = at + 1;
        }
        return -1;
    };
    while (i < size) {
        // Two searches feed the loop, and whichever hit comes first in the text is handled first,
        // so that output is written in source order. After a thumbnail attribute the next
        // placeholder is looked up again from the new position.
        const qsizetype next = nextPlaceholder(i);
        if (nextThumb >= 0 && (next < 0 || nextThumb < next)) {
            take(nextThumb, nextThumb + kThumbAttribute.size(), *fixedShortcode(kThumbAttribute));
            i = copied;
            nextThumb = text.indexOf(kThumbAttribute, i);
            continue;
        }
        if (next < 0)
            break;
        i = next;
        // A placeholder's name is letters and underscores; a fixed one ends
        // with "%" right after it, a parameterised one has its "(" there.
        qsizetype nameEnd = i + 4;
        while (nameEnd < size && isShortcodeNameChar(chars[nameEnd]))
            ++nameEnd;
        // Not a placeholder, or cut off by the end of the text. Moving one character on is enough,
        // because the next search looks for a new "%"; the skipped text is copied along with the
        // next piece.
        if (nameEnd >= size || (chars[nameEnd] != u'%' && chars[nameEnd] != u'(')) {
            ++i;
            continue;
        }
        if (chars[nameEnd] == u'%') {
            // For "%WP_title%" at 0, nameEnd is 9, the lookup gets all ten characters and the scan
            // goes on at 10.
            if (const QString *php = fixedShortcode(view.mid(i, nameEnd - i + 1))) {
                take(i, nameEnd + 1, *php);
                i = nameEnd + 1;
            } else {
                // Must not jump past the closing "%", because that may open the next placeholder:
                // in "%WP_foo%WP_title%" the unknown name is left alone and the "%" at 7 starts
                // one that is replaced.
                ++i;
            }
            continue;
        }
        const QStringView opening = view.mid(i, nameEnd - i + 1);
        bool replaced = false;
        for (const WordpressForm &form : kWordpressForms) {
            const QLatin1String prefix(form.prefix);
            if (opening.size() != prefix.size() || opening != prefix)
                continue;
            const qsizetype start = i + prefix.size();
            qsizetype end = view.indexOf(u')', start);
            // A ")" without "%" after it belongs to the argument. In "%WP_CustomField(a(b))%" the
            // argument starts at 16, the ")" at 19 is passed over and the one at 20 ends it,
            // giving "a(b)".
            while (end >= 0 && (end + 1 >= size || chars[end + 1] != u'%'))
                end = view.indexOf(u')', end + 1);
            // Breaking out here, as with the two checks below, leaves `replaced` false, so the
            // opening stays in the page and the scan moves on by one character.
            if (end < 0)
                break;
            const QStringView argument = view.mid(start, end - start);
            // The argument never runs into the next placeholder.
            if (argument.contains(QLatin1String("%WP_")))
                break;
            // Fields and customizer items are replaced only if the project declares them. Category
            // names and post types have no such list here and are accepted as given.
            const bool declared = form.kind == WordpressForm::Field || form.kind == WordpressForm::FieldObject
                                      ? names.customFields.contains(argument)
                                  : form.kind == WordpressForm::Customizer
                                          || form.kind == WordpressForm::CustomizerObject
                                      ? names.customizerItems.contains(argument)
                                      : true;
            if (!declared)
                break;
            // A page names the same few fields again and again: each one's
            // PHP is made once.
            const QString *php = nullptr;
            for (const MadeForm &made : madeForms)
                if (made.kind == form.kind && made.argument == argument) {
                    php = &made.php;
                    break;
                }
            if (!php) {
                madeForms.push_back(MadeForm{form.kind, argument.toString(), formPhp(form.kind, argument.toString())});
                php = &madeForms.back().php;
            }
            // `end` is at the ")", so adding 2 also consumes the "%" after it.
            take(i, end + 2, *php);
            i = end + 2;
            replaced = true;
            break;
        }
        if (!replaced)
            ++i;
    }
    if (copied == 0)
        return text;
    put(text.constData() + copied, text.size() - copied);
    // The buffer was grown ahead of need; this cuts off the unused tail, whose characters were
    // never written.
    out.resize(written);
    return out;
}

// Tells whether the text shows data of a post and so needs a post loop. Just the listed
// placeholders count, each with both percent signs; a page with "%WP_excerpt%" alone gives false.
bool containsWPShortcode(const QString &text)
{
    static const char *const loop[] = {"%WP_title%",      "%WP_content%",     "%WP_thumbURL%",
                                       "%WP_thumbSmURL%", "%WP_thumbMedURL%", "%WP_thumbLgURL%",
                                       "%WP_thumbFullURL%", "%WP_publishDate%", "%WP_editDate%"};
    for (const char *p : loop)
        if (text.contains(QLatin1String(p)))
            return true;
    return false;
}

// Puts the WordPress post loop around the content. Without any of the placeholders
// containsWPShortcode looks for, no loop is added and the markers are simply removed. The
// placeholders must still be unreplaced at this point, otherwise the text looks as if it had no
// post data.
QString addWordpressPostLoopWrappers(const QString &text)
{
    const QString marker = QStringLiteral("<!-- ZUNDSWP_STARTLOOP -->");
    QString out = text;
    if (!containsWPShortcode(text)) {
        out.remove(marker);
        return out;
    }
    const QString start = QStringLiteral("\n\n<?php if (have_posts()) : while (have_posts()) : the_post(); ?>\n\n");
    const QString end = QStringLiteral("\n<?php endwhile; ?>\n<?php endif; ?>\n\n");
    // The loop opens at the last marker; a text without markers gets the opening at its very
    // front.
    const qsizetype last = out.lastIndexOf(marker);
    if (last >= 0) {
        // The replacement starts at `last`, so everything before that index is unchanged and the
        // split below can still use it.
        out.replace(last, marker.size(), start);
        // Every earlier marker goes.
        QString head = out.left(last);
        head.remove(marker);
        out = head + out.mid(last);
    } else {
        out.prepend(start);
    }
    // The loop closes before this comment where the page has it, which keeps the button out of the
    // repeated part; otherwise it closes at the end of the text.
    const QString scrollTop = QStringLiteral("<!-- ScrollToTop Button -->");
    if (out.contains(scrollTop))
        out.replace(scrollTop, end + scrollTop);
    else
        out += end;
    return out;
}

// Looks at every double-quoted attribute value, whatever the attribute, and lets the callback
// decide. A null slug means the value is no page link and stays; an empty, non-null slug means the
// home page. With slug "about", the value "about.html#team" becomes the home URL call followed by
// "about/#team".
QString addWordpressLinks(const QString &text, const std::function<QString(const QString &value)> &slugForLink)
{
    // Values containing "<" or ">" do not match, which keeps attributes that already hold PHP tags
    // out of the link rewriting.
    static const QRegularExpression value(QStringLiteral("=\"([^\"<>]*)\""));
    const QString home = QStringLiteral("<?php echo home_url('/'); ?>");
    QString out;
    qsizetype copied = 0;
    auto it = value.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString link = m.captured(1);
        QString fragment;
        const qsizetype hash = link.indexOf(QLatin1Char('#'));
        // A "#" at position 0 is not split off, so a link within the page such as "#top" reaches
        // the callback whole.
        if (hash > 0) {
            fragment = link.mid(hash);
            link.truncate(hash);
        }
        if (link.isEmpty())
            continue;
        const QString slug = slugForLink(link);
        if (slug.isNull())
            continue;
        out += QStringView(text).mid(copied, m.capturedStart(1) - copied);
        out += slug.isEmpty() ? home : home + slug + QLatin1Char('/');
        out += fragment;
        copied = m.capturedEnd(1);
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

// The order of steps matters. Paths and PHP markers come first, so that values holding PHP are
// skipped when links are rewritten. Placeholders come last, so that none of the earlier
// replacements touch the PHP they insert.
QString addWordpressPathTags(const QString &text, const WordpressShortcodeNames &names,
                             const std::function<QString(const QString &value)> &slugForLink)
{
    const QString t = QStringLiteral("<?php echo get_template_directory_uri(); ?>");
    QString out = text;
    static const char *const prefixed[][2] = {
        {"src=\"img", "img"},          {"srcset=\"img", "img"},          {"data-lightbox=\"img", "img"},
        {"src=\"vid", "vid"},          {"data-lightbox=\"vid", "vid"},   {"href=\"downloads/", "downloads/"},
        {"src=\"audio/", "audio/"},    {"href=\"css/", "css/"},          {"src=\"js/", "js/"},
        {"data-src=\"img", "img"},     {"data-srcset=\"img", "img"},
    };
    for (const auto &row : prefixed) {
        const QString from = QLatin1String(row[0]);
        QString to = from;
        // Inserts just after the opening quote: in src="img the quote is at 4, so the template
        // directory goes in at 5. The value then begins with "<?php", so no later row can match it
        // and add the directory a second time.
        to.insert(from.indexOf(QLatin1Char('"')) + 1, t + QLatin1Char('/'));
        out.replace(from, to);
    }
    out.replace(QStringLiteral("<form"), QStringLiteral("<form template-path=\"%1/\"").arg(t));
    out.replace(QStringLiteral("/*phpArrowSingle*/"), QStringLiteral("->"));
    out.replace(QStringLiteral("/*phpArrow*/"), QStringLiteral("=>"));
    out.replace(QStringLiteral("/*phpOpenTag*/"), QStringLiteral("<?php"));
    out.replace(QStringLiteral("/*phpCloseTag*/"), QStringLiteral("?>"));
    out = addWordpressLinks(out, slugForLink);
    return replaceWordpressShortcodes(out, names);
}

// Gives a page the file name by which WordPress picks its template. Names with a known prefix and
// something after it, and the standard template names in any letter case, come back unchanged. A
// custom post's name gets "single-", so "movie" becomes "single-movie", and any other name gets
// "page-", so "about" becomes "page-about".
QString checkWordpressPageName(const QString &baseName, const QStringList &customPostNames)
{
    static const char *const prefixes[] = {"category-", "tag-", "page-", "single-", "archive-"};
    for (const char *p : prefixes) {
        const QLatin1String prefix(p);
        // The size check refuses a bare prefix: "tag-" with nothing after it is not taken as a
        // template for one tag.
        if (baseName.size() > prefix.size() && baseName.startsWith(prefix))
            return baseName;
    }
    static const QStringList templates = {
        QStringLiteral("index"),    QStringLiteral("front-page"), QStringLiteral("category"), QStringLiteral("author"),
        QStringLiteral("single"),   QStringLiteral("search"),     QStringLiteral("page"),     QStringLiteral("archive"),
        QStringLiteral("tag"),      QStringLiteral("singular"),   QStringLiteral("taxonomy"), QStringLiteral("date"),
        QStringLiteral("home"),     QStringLiteral("attachment"), QStringLiteral("image"),    QStringLiteral("404"),
    };
    const QString lower = baseName.toLower();
    if (templates.contains(lower))
        return baseName;
    // Lets a page called "movie" match a custom post declared as "Movie". The empty check is
    // needed because at(0) requires a character.
    QString capitalised = baseName;
    if (!capitalised.isEmpty())
        capitalised[0] = capitalised.at(0).toUpper();
    for (const QString &name : customPostNames)
        if (name == lower || name == capitalised)
            return QStringLiteral("single-") + baseName;
    return QStringLiteral("page-") + baseName;
}

// `document` must already have its placeholders replaced, since the search is for the PHP they
// turn into. The added line has no tags of its own, so `header` has to leave a PHP block open.
QString checkForWordpressPHPHeaders(const QString &document, const QString &header)
{
    if (document.contains(QStringLiteral("$current_user->")))
        return header + QStringLiteral("\n\n$current_user = wp_get_current_user();");
    return header;
}

// Builds the comment at the top of a theme's stylesheet, from which WordPress reads the theme's
// details. All values go in through one arg() call, so a "%2" typed into the site name is not
// taken for a marker.
QString wordpressThemeStyleHeader(const QString &siteName, const QString &siteDesc, const QString &siteVersion,
                                  const QString &siteTags, const QString &siteAuthor)
{
    // One line each: a line break would start another header field, "*/"
    // would end the comment.
    auto field = [](QString v) {
        v.remove(QStringLiteral("*/"));
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return v.trimmed();
    };
    // Tested after cleaning, so a name made up of spaces or line breaks also gets the default.
    QString title = field(siteName);
    if (title.isEmpty())
        title = QStringLiteral("Zunds Theme");
    return QStringLiteral("/*\nTheme Name: %1\nDescription: %2\nVersion: %3\nTags: %4\nAuthor: %5\n"
                          "This theme was created using Zunds (https://zunds.app).\n*/\n")
        .arg(title, field(siteDesc), field(siteVersion), field(siteTags), field(siteAuthor));
}

// Keeps lower-case ASCII letters, digits, "_" and "-". "Q&A  Page!" turns into "qanda--page-" and
// then "qanda-page". Different names can give the same slug, as "About us" and "about-us" do;
// nothing here tells them apart.
QString wordpressPageSlug(const QString &pageName)
{
    QString slug = pageName.toLower();
    slug.replace(QLatin1Char('&'), QStringLiteral("and"));
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9_-]+"));
    slug.replace(unsafe, QStringLiteral("-"));
    // Needed after the step above, which can put its dash next to one made from a space: "a !b"
    // becomes "a--b" and only here "a-b".
    static const QRegularExpression dashes(QStringLiteral("-{2,}"));
    slug.replace(dashes, QStringLiteral("-"));
    while (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    // Reached for names with no usable character, for example one written wholly in a non-Latin
    // script.
    return slug.isEmpty() ? QStringLiteral("page") : slug;
}

// Keeps letter case, unlike the slugs. Spaces become "_" and other characters outside the set are
// dropped, dots and slashes included, so "../My Loop" gives "My_Loop". Leading dashes go as well,
// and an empty result becomes "loop".
QString wordpressSafeFileName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-'))
            out += c;
        else if (c == QLatin1Char(' '))
            out += QLatin1Char('_');
    }
    while (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("loop") : out;
}

// Uses "_" where wordpressPageSlug uses "-", and drops other characters instead of replacing them.
// The result is never empty and never starts with a digit: "2nd-Item" becomes "2nd_item" and then
// gets the prefix.
QString wordpressSlug(const QString &name)
{
    QString out;
    for (const QChar c : name.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_'))
            out += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            out += QLatin1Char('_');
    }
    if (out.isEmpty())
        return QStringLiteral("item");
    if (out.at(0).isDigit())
        out.prepend(QStringLiteral("zunds_"));
    return out;
}

// Removes quotes, tabs and line breaks rather than escaping them. Spaces stay, and the result may
// be empty.
QString checkWordpressCustomField(const QString &text)
{
    QString out = text;
    for (const QChar c : {QLatin1Char('\''), QLatin1Char('"'), QLatin1Char('\n'), QLatin1Char('\t'), QLatin1Char('\r')})
        out.remove(c);
    return out;
}

// Drops the characters that would end or split a CSS declaration or string. They are removed, not
// escaped, so Say "Hi." comes out as Say Hi.
QString checkContentCSSFieldValue(const QString &text)
{
    QString out = text;
    for (const char c : {'"', '\'', ';', ',', '.', '\\', ':', '\n', '\t', '\r'})
        out.remove(QLatin1Char(c));
    return out;
}

// Works on the text pattern alone and does not parse HTML. A "<" with no ">" after it stays, as
// does "<>", but "1 < 2 and 3 > 2" loses everything between the two signs. Each pass removes at
// least three characters, so the loop ends.
QString stripHTMLFromString(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString out = text;
    // Once a tag goes, the text around it may form another.
    for (QRegularExpressionMatch m = tag.match(out); m.hasMatch(); m = tag.match(out))
        out.remove(m.capturedStart(), m.capturedLength());
    return out;
}

// Decodes just the listed entities, spelled exactly so; others such as "&quot;" stay as they are.
// The entity "&#8226;" is deleted, since its replacement is empty.
QString unEscapeWordpressMetaString(const QString &text)
{
    static const QList<QPair<QString, QString>> entities = {
        {QStringLiteral("&#8211;"), QStringLiteral("\u2013")}, {QStringLiteral("&#8212;"), QStringLiteral("\u2014")},
        {QStringLiteral("&#8216;"), QStringLiteral("\u2018")}, {QStringLiteral("&#8217;"), QStringLiteral("\u2019")},
        {QStringLiteral("&#8218;"), QStringLiteral("\u201A")}, {QStringLiteral("&#8220;"), QStringLiteral("\u201C")},
        {QStringLiteral("&#8221;"), QStringLiteral("\u201D")}, {QStringLiteral("&#8226;"), QString()},
        {QStringLiteral("&#8482;"), QStringLiteral("\u2122")}, {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},         {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&le;"), QStringLiteral("\u2264")},    {QStringLiteral("&ge;"), QStringLiteral("\u2265")},
    };
    QString out = text;
    for (const auto &[from, to] : entities)
        out.replace(from, to);
    return out;
}

// Tags go before entities are decoded, so that an escaped "<" is not mistaken for the start of a
// tag: "<em>a &lt;b&gt;</em>" gives "a <b>", where the reverse order would lose the "<b>".
QString cleanWordpressMetaString(const QString &text)
{
    return unEscapeWordpressMetaString(stripHTMLFromString(text));
}

} // namespace zunds
