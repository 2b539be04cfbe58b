/*
 * Generates the PHP of a WordPress theme as text and returns it, without writing to disk.
 * wordpressFunctionFiles turns one WordpressFunctionInput into a list of paths and contents, by
 * filling markers in the supplied templates and appending fixed PHP. Text values from the project
 * are mostly passed through wordpressPhpLiteral on their way into PHP code, and post type names
 * through wordpressPostTypeSlug, so that file names, require lines and queries agree.
 * wordpressLoopPhp stands apart: it builds the loop markup around one template part.
 */
#include "cms/wordpress/wordpressfunctions.h"

#include "cms/wordpress/wordpresstransforms.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariantMap>

namespace zunds {

namespace {

// A ruler of 100 dashes that closes the heading comments in the generated PHP.
const QString kWordpressRule = QStringLiteral("-").repeated(100);

// Gives an empty text when the record is no map or lacks the key, so callers need no check of
// their own.
QString wpText(const QVariant &record, const char *key)
{
    return record.toMap().value(QLatin1String(key)).toString();
}

// Accepts a real boolean or a text, since records may hold either: "1", "true" and "yes" count as
// on in any letter case, and everything else, a missing key included, as off.
bool wpFlag(const QVariant &record, const char *key)
{
    const QVariant v = record.toMap().value(QLatin1String(key));
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
}

QString phpBool(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString templateText(const WordpressFunctionInput &in, const char *name)
{
    return in.templates.value(QLatin1String(name));
}

// Returns the text of functions.php and puts the extra functions file, if there is one, into
// `files`. The require line and the file are made in the same branch, so functions.php does not
// ask for an extra file that is not there.
QString baseFunctionFile(const WordpressFunctionInput &in, QList<WordpressThemeFile> &files)
{
    QString text = templateText(in, "functions");
    if (!in.customPosts.isEmpty()) {
        text += QStringLiteral("\n\n\n/* Custom Posts\n") + kWordpressRule + QStringLiteral(" */\n\n");
        // Records that share a slug repeat the same line, which require_once makes harmless;
        // wordpressFunctionFiles writes just one file for them.
        for (const QVariant &record : in.customPosts)
            text += QStringLiteral("require_once(get_template_directory() . '/functions/post-type-%1.php');\n")
                        .arg(wordpressPostTypeSlug(wpText(record, "name")));
    }
    if (!in.functionsExtraCode.isEmpty()) {
        text += QStringLiteral("\n\n\n/* Extra Functions\n") + kWordpressRule
              + QStringLiteral(" */\n\nrequire_once(get_template_directory() . '/functions/extra-functions.php');\n");
        // The code is stored as given, with no opening PHP tag added.
        files << WordpressThemeFile{QStringLiteral("functions/extra-functions.php"), in.functionsExtraCode};
    }
    return text;
}

// Fills the colour template with three lists built in one pass: the name and colour pairs, the
// names alone in the same order, and a map from name to swatch id. The background comes first,
// then the swatches that carry one of the four wanted names.
QString colourCustomizer(const WordpressFunctionInput &in)
{
    QString background = in.bgColor;
    // A background given as a swatch variable is resolved to that swatch's hex value. For
    // "var(--swatch-var-ab12)" the pattern captures "ab12", stopping at a closing bracket, a space
    // or an exclamation mark; if no swatch has that id, the white set below stays.
    if (background.contains(QStringLiteral("var(--swatch-var-"))) {
        static const QRegularExpression id(QStringLiteral("var\\(--swatch-var-([^) !]+)"));
        const QString wanted = id.match(background).captured(1);
        background = QStringLiteral("#FFFFFF");
        for (const WordpressSwatch &s : in.swatches)
            if (s.id == wanted) {
                background = s.hex;
                break;
            }
    }
    struct CustomColour
    {
        QString name, colour, swatch; // swatch: the id of the swatch the colour stands for
    };
    // The background has an empty swatch id, which keeps it out of the swatch map further down.
    QList<CustomColour> colours = {{QStringLiteral("background"), background, QString()}};
    static const QStringList wanted = {QStringLiteral("primary"), QStringLiteral("secondary"),
                                       QStringLiteral("primary-variant"), QStringLiteral("secondary-variant")};
    // Only the letters a CSS variable's name takes from a swatch id.
    static const QRegularExpression notInName(QStringLiteral("[^A-Za-z0-9_-]"));
    for (const WordpressSwatch &s : in.swatches) {
        // Brings a swatch name into the form of the wanted list: "Primary Variant" becomes
        // "primary-variant".
        const QString name = s.name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        if (wanted.contains(name))
            colours << CustomColour{name, s.hex, QString(s.id).remove(notInName)};
        else if (colours.size() >= 5)
            break;
    }
    QStringList entries, keys, swatchMap;
    // Entries and keys grow together, so the same position in both lists means the same colour.
    for (const CustomColour &c : colours) {
        entries << QStringLiteral("array('name' => %1, 'color' => %2)")
                       .arg(wordpressPhpLiteral(c.name), wordpressPhpLiteral(c.colour));
        keys << wordpressPhpLiteral(c.name);
        if (!c.swatch.isEmpty())
            swatchMap << QStringLiteral("%1 => %2").arg(wordpressPhpLiteral(c.name), wordpressPhpLiteral(c.swatch));
    }
    QString text = QStringLiteral("\n\n") + templateText(in, "colour-customizer");
    text.replace(QStringLiteral("/*color-data-array*/"), entries.join(QStringLiteral(", ")));
    text.replace(QStringLiteral("/*color-keys*/"), keys.join(QLatin1Char(',')));
    text.replace(QStringLiteral("/*color-swatches*/"), swatchMap.join(QStringLiteral(", ")));
    return text;
}

// Builds functions/wordpress-setup.php by appending sections in a fixed order. Some depend on an
// option or a non-empty list; the others, such as featured images, the helper functions, the
// preview route and the excerpt text, are added for every theme.
QString mainSetUpFile(const WordpressFunctionInput &in)
{
    // This is the only opening tag the method writes itself; the sections after it are appended as
    // PHP code.
    QString text = QStringLiteral("<?php\n\n");
    if (!in.includeAdminBar) {
        const QString r = kWordpressRule;
        // The numbers 7 and 2 in the calls below have to stay: remove_action only takes a callback
        // off when the priority equals the one it was added with, and WordPress adds these two
        // with 7 and 2 instead of the default 10.
        text += QStringLiteral("         /* Remove admin menus.\r\n         ") + r
              + QStringLiteral(" */\r\n        \r\n        function remove_menus() {\r\n            remove_menu_page('jetpack');\r\n"
                               "        }\r\n        add_action('admin_menu', 'remove_menus');\r\n        \r\n"
                               "        /* Clean up the header.\r\n         ")
              + r
              + QStringLiteral(" */\r\n        \r\n        // No admin bar.\r\n        show_admin_bar(false);\r\n        \r\n"
                               "        // Remove head stuff.\r\n        function theme_clean_header() {\r\n"
                               "            remove_action('wp_head', 'wp_generator');\r\n"
                               "            remove_action('wp_head', 'wlwmanifest_link');\r\n"
                               "            remove_action('wp_head', 'print_emoji_detection_script', 7);\r\n"
                               "            remove_action('wp_print_styles', 'print_emoji_styles');\r\n"
                               "            remove_action('wp_head', 'rest_output_link_wp_head');\r\n"
                               "            remove_action('wp_head', 'wp_resource_hints', 2);\r\n"
                               "            remove_action('wp_head', 'rsd_link');\r\n"
                               "            remove_action('wp_head', 'wp_shortlink_wp_head');\r\n"
                               "            remove_action('wp_head', 'wp_oembed_add_discovery_links');\r\n"
                               "            remove_action('wp_head', 'rel_canonical');\r\n"
                               "        }\r\n        add_action('init', 'theme_clean_header');");
    }
    text += QStringLiteral("\n\n// Add Featured Image Support\n add_theme_support( 'post-thumbnails' );\n");
    // The page generator needs both its switch and at least one page, so the template is not
    // filled with an empty list.
    if (in.pageGenerator && !in.requiredPages.isEmpty()) {
        QString lines;
        for (qsizetype i = 0; i < in.requiredPages.size(); ++i) {
            // Each pair becomes one PHP array line. The comma goes after every line but the last,
            // so two pages give one comma.
            const auto &[name, title] = in.requiredPages.at(i);
            lines += QStringLiteral("\t\t%1 => %2%3\n")
                         .arg(wordpressPhpLiteral(name), wordpressPhpLiteral(title),
                              i + 1 < in.requiredPages.size() ? QStringLiteral(",") : QString());
        }
        text += QString(templateText(in, "create-required-pages")).replace(QStringLiteral("%menu%"), lines);
    }
    text += QStringLiteral("\n\n/* Add HTML5 Custom Theme Support\n") + kWordpressRule
          + QStringLiteral(" */\nfunction custom_theme_setup() {\n\tadd_theme_support( 'html5', array( 'comment-list' ) );\n}\n"
                           "add_action( 'after_setup_theme', 'custom_theme_setup' );\n");
    text += QStringLiteral("\n\n// Stop wrapping archive descriptions in tags\nremove_filter('term_description','wpautop');");
    // The generated function puts the separator between the links but not after the last, by
    // comparing each tag with the one end() returned. A post without tags gives an empty text.
    text += QStringLiteral("\n\n// Get Post tag links\nfunction get_post_tag_links($seperator){\n\t$tags = wp_get_post_tags(get_the_ID());\n"
                           "\t$html = '';\n\t$lastTag = end($tags);\n\tforeach ( $tags as $tag ){\n"
                           "\t$tag_link = get_tag_link( $tag->term_id );\n"
                           "\t$html .= \"<a href='{$tag_link}' class='wordpress-post-tag'>{$tag->name}</a>\";\n"
                           "\t\tif ($tag != $lastTag) {\n\t\t\t$html .= $seperator;\n\t\t}\n\t}\n\treturn $html;\n}");
    // The path is joined straight to the theme's address, which WordPress returns without a
    // trailing slash, so callers in PHP have to pass a path that starts with one.
    text += QStringLiteral("\n\n// Get Template Asset\nfunction get_template_asset_path($path){\n\n"
                           "\t$assetPath = get_template_directory_uri();\n\t$assetPath .= $path;\n\treturn $assetPath;\n}");
    // The setting and its control share the id theme_logo_img, and the control names the section
    // added just before it; changing one of these ids alone would break the link between them.
    if (in.logoCustomizer)
        text += QStringLiteral("\n\n// Add Logo Customizer Function\nfunction customise_theme_logo( $wp_customize ) {\n"
                               "\t$wp_customize->add_section( 'theme_logo_img_section' , array(\n"
                               "\t'title'       => __( 'Logo', 'themeslug' ),\n\t'priority'   => 30,\n"
                               "\t'description' => 'Select a logo image to replace the default one'));\n"
                               "\t$wp_customize->add_setting( 'theme_logo_img' );\n"
                               "\t$wp_customize->add_control( new WP_Customize_Image_Control(\n"
                               "\t$wp_customize, 'theme_logo_img', array(\n\t'label'   => __( 'Logo', 'themeslug' ),\n"
                               "\t'section' => 'theme_logo_img_section',\n\t'settings' => 'theme_logo_img',\n\t)));\n}\n"
                               "add_action( 'customize_register', 'customise_theme_logo' );");
    if (in.colorCustomizer)
        text += colourCustomizer(in);
    // Each record becomes one PHP array of name, type and starting value, and the arrays are
    // joined into the template's marker. With no items the whole section is left out, template
    // included.
    if (!in.customizerItems.isEmpty()) {
        QStringList entries;
        for (const QVariant &record : in.customizerItems)
            entries << QStringLiteral("array('name' => %1, 'type' => %2, 'value' => %3)")
                           .arg(wordpressPhpLiteral(wpText(record, "name")), wordpressPhpLiteral(wpText(record, "type")),
                                wordpressPhpLiteral(wpText(record, "default-value")));
        text += QStringLiteral("\n\n")
              + QString(templateText(in, "content-customizer"))
                    .replace(QStringLiteral("/*content-array*/"), entries.join(QStringLiteral(", ")));
    }
    // As with the customizer items, an empty list leaves the section out, so the template is used
    // only with at least one name.
    if (!in.customizableSections.isEmpty()) {
        QStringList names;
        for (const QString &s : in.customizableSections)
            names << wordpressPhpLiteral(s);
        text += QStringLiteral("\n\n")
              + QString(templateText(in, "section-visibility-customizer"))
                    .replace(QStringLiteral("/*section-array*/"), names.join(QLatin1Char(',')));
    }
    // The live-data reader's two read-only views: the declared fields of a
    // post, and the theme's own summary.
    QStringList fields;
    // With no custom fields the marker is replaced by nothing, and the preview route is still
    // added.
    for (const QVariant &record : in.customFields)
        fields << wordpressPhpLiteral(wpText(record, "name"));
    text += QStringLiteral("\n\n")
          + QString(templateText(in, "preview-route")).replace(QStringLiteral("/*field-array*/"), fields.join(QLatin1Char(',')));
    text += QStringLiteral("\n") + templateText(in, "excerpt_text");
    return text;
}

// Makes one enqueue call for a script or a style. The version goes in as WordPress's version
// argument, which it adds to the file's address, so a new number makes browsers fetch the file
// again.
QString enqueueEntry(const WordpressEnqueued &e, bool script, int version)
{
    // The slash is needed because get_template_directory_uri() returns an address without one at
    // its end.
    const QString path = wordpressPhpLiteral(QLatin1Char('/') + e.file);
    // The last argument of wp_enqueue_script says whether the script belongs in the footer, so
    // inHead is turned round: a script for the head passes false.
    if (script)
        return QStringLiteral("\n\twp_enqueue_script(\n\t\t%1,\n\t\tget_template_directory_uri() . %2,\n\t\tarray(),\n\t\t'%3', %4\n\t);\n")
            .arg(wordpressPhpLiteral(e.handle), path)
            .arg(version)
            .arg(e.inHead ? QStringLiteral("false") : QStringLiteral("true"));
    return QStringLiteral("\n\twp_enqueue_style(\n\t\t%1,\n\t\tget_template_directory_uri() . %2,\n\t\tarray(),\n\t\t'%3'\n\t);\n")
        .arg(wordpressPhpLiteral(e.handle), path)
        .arg(version);
}

// Fills the custom post template for one record. Empty or unusable values are replaced first, so
// that each marker receives something PHP can read.
QString customPostFile(const WordpressFunctionInput &in, const QVariant &record)
{
    const QString name = wpText(record, "name");
    QString position = wpText(record, "position").trimmed();
    bool numeric = false;
    const int pos = position.toInt(&numeric);
    // The position is written into the PHP without quotes, so it has to be a number or the word
    // null: "5000" becomes 1000, while an empty text or "top" becomes null. The bound is applied
    // here as well because setValue stores a typed position without checking it.
    position = numeric ? QString::number(qBound(0, pos, 1000)) : QStringLiteral("null");
    QString icon = wpText(record, "icon").trimmed();
    if (icon.isEmpty())
        icon = QStringLiteral("dashicons-admin-post");
    // A type without a plural uses its single name for both labels.
    QString plural = wpText(record, "name-multi");
    if (plural.trimmed().isEmpty())
        plural = name;
    // Each marker ends in a percent sign, so %WP_Post_Name% does not match inside
    // %WP_Post_Name_Multiple%. Texts go in as PHP literals, switches as the bare words true and
    // false.
    const QList<QPair<QString, QString>> markers = {
        {QStringLiteral("%WP_Function_Name%"), wordpressPostTypeSlug(name)},
        {QStringLiteral("%WP_Post_Name%"), wordpressPhpLiteral(wordpressPostTypeSlug(name))},
        {QStringLiteral("%WP_Post_Title%"), wordpressPhpLiteral(name)},
        {QStringLiteral("%WP_Post_Name_Multiple%"), wordpressPhpLiteral(plural)},
        {QStringLiteral("%WP_Post_Desc%"), wordpressPhpLiteral(wpText(record, "desc"))},
        {QStringLiteral("%WP_Post_Icon%"), wordpressPhpLiteral(icon)},
        {QStringLiteral("%WP_Post_Position%"), position},
        {QStringLiteral("%WP_Post_Public%"), phpBool(wpFlag(record, "public"))},
        {QStringLiteral("%WP_Post_Exclude_From_Search%"), phpBool(wpFlag(record, "exclude_from_search"))},
        {QStringLiteral("%WP_Post_Enable_Guttenberg_Editor%"), phpBool(wpFlag(record, "guttenburg_editor"))},
        {QStringLiteral("%WP_Post_Show_In_Menu%"), phpBool(wpFlag(record, "show_in_menu"))},
        {QStringLiteral("%WP_Post_Has_Archive%"), phpBool(wpFlag(record, "has_archive"))},
        {QStringLiteral("%WP_Post_Hierarchical%"), phpBool(wpFlag(record, "hierarchical"))},
    };
    QString text = templateText(in, "custom-post");
    // A comment names the type too: nothing in the name may end it.
    text.replace(QStringLiteral("%WP_Post_Comment%"), QString(name).remove(QStringLiteral("*/")).simplified());
    for (const auto &[marker, value] : markers)
        text.replace(marker, value);
    return text;
}

} // namespace

// Gives the one slug used for a post type's require line, its file name and the queries of
// wordpressLoopPhp. Forming it differently in one of these places would make them miss each other.
QString wordpressPostTypeSlug(const QString &name)
{
    return wordpressSlug(name);
}

QList<WordpressWidgetArea> parseWordpressWidgetData(const QString &data)
{
    QList<WordpressWidgetArea> out;
    // Data without a single object that opens with the name key, written without spaces, is taken
    // to hold no areas.
    if (!data.contains(QStringLiteral("{\"name\":")))
        return out;
    for (const QString &piece : data.split(QStringLiteral("/*,*/"))) {
        // A piece that does not parse yields an empty object, so its name is empty and it is
        // skipped without affecting the others.
        const QJsonObject o = QJsonDocument::fromJson(piece.toUtf8()).object();
        const QString name = o.value(QStringLiteral("name")).toString().simplified();
        if (name.isEmpty())
            continue;
        WordpressWidgetArea area;
        area.name = name;
        const QString id = o.value(QStringLiteral("id")).toString();
        area.id = wordpressSlug(id.isEmpty() ? name : id);
        const QJsonValue tag = o.value(QStringLiteral("tag"));
        // The heading level may come as a number or as text. Anything outside 1 to 6, such as "h3"
        // or a missing tag, becomes 0, which means no heading tag around the title.
        const int level = tag.isDouble() ? tag.toInt() : tag.toString().trimmed().toInt();
        area.tag = level >= 1 && level <= 6 ? level : 0;
        out << area;
    }
    return out;
}

// Assembles the theme's function files. The setup, enqueue, widget and menu files are produced
// even when their lists are empty; the extra functions file and the post type files depend on the
// input.
QList<WordpressThemeFile> wordpressFunctionFiles(const WordpressFunctionInput &in)
{
    QList<WordpressThemeFile> files;
    QList<WordpressThemeFile> extra;
    // The extra file is collected in a list of its own so that functions.php can be placed ahead
    // of it.
    const QString base = baseFunctionFile(in, extra);
    files << WordpressThemeFile{QStringLiteral("functions.php"), base};
    files << extra;
    files << WordpressThemeFile{QStringLiteral("functions/wordpress-setup.php"), mainSetUpFile(in)};

    QString scripts, styles;
    // Entries are declared without dependencies, so nothing but the order of this list tells
    // WordPress which comes first.
    for (const WordpressEnqueued &e : in.scripts)
        scripts += enqueueEntry(e, true, in.version);
    for (const WordpressEnqueued &e : in.styles)
        styles += enqueueEntry(e, false, in.version);
    files << WordpressThemeFile{QStringLiteral("functions/enqueue-scripts.php"),
                                QString(templateText(in, "enqueue-scripts")).replace(QStringLiteral("/*SCRIPT HERE*/"), scripts)};
    files << WordpressThemeFile{QStringLiteral("functions/enqueue-styles.php"),
                                QString(templateText(in, "enqueue-styles")).replace(QStringLiteral("/*SCRIPT HERE*/"), styles)};

    QStringList postFiles;
    for (const QVariant &record : in.customPosts) {
        const QString file = QStringLiteral("functions/post-type-%1.php").arg(wordpressPostTypeSlug(wpText(record, "name")));
        // Two records with the same slug would produce the same path twice; the first one in the
        // list supplies the file.
        if (postFiles.contains(file))
            continue;
        postFiles << file;
        files << WordpressThemeFile{file, customPostFile(in, record)};
    }

    QString widgets;
    for (const WordpressWidgetArea &area : parseWordpressWidgetData(in.widgetData)) {
        // Tag 3 gives <h3> and </h3>, tag 0 two empty texts. Both are built from the checked
        // number alone, so they can stand between the plain quotes of the template below.
        const QString open = area.tag ? QStringLiteral("<h%1>").arg(area.tag) : QString();
        const QString close = area.tag ? QStringLiteral("</h%1>").arg(area.tag) : QString();
        widgets += QStringLiteral("\n\tregister_sidebar(array(\n\t\t'name' => %1,\n\t\t'id' => %2,\n"
                                  "\t\t'before_widget' => '<div>',\n\t\t'after_widget' => '</div>',\n"
                                  "\t\t'before_title' => '%3',\n\t\t'after_title' => '%4',\n\t));\n")
                       .arg(wordpressPhpLiteral(area.name), wordpressPhpLiteral(area.id), open, close);
    }
    files << WordpressThemeFile{QStringLiteral("functions/widgets.php"),
                                QString(templateText(in, "widgets")).replace(QStringLiteral("/*WIDGET HERE*/"), widgets)};

    // The project's file name without its extension serves as the text domain: "shop.zund" gives
    // "shop". The single arg() call fills both places where %1 stands.
    const QString domain = wordpressPhpLiteral(QString(in.projectFileName).remove(QStringLiteral(".zund")));
    files << WordpressThemeFile{QStringLiteral("functions/menus.php"),
                                QStringLiteral("<?php\r\n\r\n/* Menus\r\n") + kWordpressRule
                                    + QStringLiteral(" */\r\n\r\n// Register Menus\nregister_nav_menus( array(\r\n"
                                                     "\t'primary' => __( 'Primary Menu', %1 ),\r\n"
                                                     "\t'secondary' => __( 'Secondary Menu', %1 ),\r\n) );")
                                          .arg(domain)};
    return files;
}

// Builds the PHP loop that shows `part` for each post found. Most options are optional filters: a
// value that is empty or not recognised adds no argument, and WordPress's own default then
// applies.
QString wordpressLoopPhp(const WordpressLoopOptions &o, const QString &part, const QStringList &customPostSlugs)
{
    const QString type = o.type.trimmed().toLower();
    // get_template_part expects the path without the .php ending, so `part` must not carry it.
    const QString call = QStringLiteral("get_template_part(%1);").arg(wordpressPhpLiteral(QStringLiteral("parts/") + part));
    // These types run over the page's main query, so none of the filters below has an effect on
    // them.
    if (type == QLatin1String("content") || type.isEmpty() || type == QLatin1String("none"))
        return QStringLiteral("<?php if (have_posts()) : while (have_posts()) : the_post(); %1 endwhile; endif; ?>").arg(call);
    QStringList args;
    auto quotedList = [](const QStringList &items) {
        QStringList q;
        for (const QString &i : items)
            q << wordpressPhpLiteral(i);
        return QStringLiteral("array(") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    // Picks the post_type argument. WordPress's 'any' leaves out types that are excluded from
    // search, whereas "all-posts" names the custom types one by one. "all-custom-posts" falls back
    // to 'post' when there are none, so the array is not empty. Any other word is taken as a
    // custom type's name and turned into its slug.
    if (type == QLatin1String("post") || type == QLatin1String("page"))
        args << QStringLiteral("'post_type' => '%1'").arg(type);
    else if (type == QLatin1String("all"))
        args << QStringLiteral("'post_type' => 'any'");
    else if (type == QLatin1String("all-posts"))
        args << QStringLiteral("'post_type' => ") + quotedList(QStringList{QStringLiteral("post")} + customPostSlugs);
    else if (type == QLatin1String("all-custom-posts"))
        args << QStringLiteral("'post_type' => ")
                    + (customPostSlugs.isEmpty() ? QStringLiteral("'post'") : quotedList(customPostSlugs));
    else
        args << QStringLiteral("'post_type' => ") + wordpressPhpLiteral(wordpressPostTypeSlug(type));
    const QString author = o.author.trimmed().toLower();
    if (author == QLatin1String("post-author"))
        args << QStringLiteral("'author' => get_the_author_meta('ID')");
    else if (author == QLatin1String("current-user"))
        args << QStringLiteral("'author' => get_current_user_id()");
    static const QStringList orderbys = {QStringLiteral("date"), QStringLiteral("title"), QStringLiteral("modified"),
                                         QStringLiteral("comment_count"), QStringLiteral("rand")};
    // Only words from the list get through, which is why they can be put between quotes without
    // wordpressPhpLiteral.
    if (orderbys.contains(o.orderby.trimmed().toLower()))
        args << QStringLiteral("'orderby' => '%1'").arg(o.orderby.trimmed().toLower());
    const QString order = o.order.trimmed().toUpper();
    if (order == QLatin1String("ASC") || order == QLatin1String("DESC"))
        args << QStringLiteral("'order' => '%1'").arg(order);
    bool ok = false;
    const int perPage = o.perPage.trimmed().toInt(&ok);
    // Zero, negative numbers and text that is no number leave the argument out, so the site's own
    // setting decides; "5000" is cut to 1000.
    if (ok && perPage > 0)
        args << QStringLiteral("'posts_per_page' => %1").arg(qMin(perPage, 1000));
    static const QRegularExpression number(QStringLiteral("-?[0-9]+"));
    // Picks the whole numbers out of free text, whatever separates them: "3, -7 x12" gives 3, -7
    // and 12.
    auto numbers = [](const QString &text) {
        QStringList out;
        auto it = number.globalMatch(text);
        while (it.hasNext())
            out << it.next().captured();
        return out;
    };
    // Minus signs are kept here because WordPress reads a negative category id as one to leave
    // out.
    const QStringList cats = numbers(o.categories);
    if (!cats.isEmpty())
        args << QStringLiteral("'cat' => '%1'").arg(cats.join(QLatin1Char(',')));
    // Blank pieces are dropped and the rest trimmed, so "red, ,blue " becomes "red,blue", which
    // WordPress reads as posts with either tag.
    QStringList tags;
    for (const QString &t : o.tags.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            tags << t.trimmed();
    if (!tags.isEmpty())
        args << QStringLiteral("'tag' => ") + wordpressPhpLiteral(tags.join(QLatin1Char(',')));
    QStringList excluded;
    // A post id to exclude cannot be negative, so "4,-5,9" leaves 4 and 9.
    for (const QString &n : numbers(o.exclude))
        if (!n.startsWith(QLatin1Char('-')))
            excluded << n;
    if (!excluded.isEmpty())
        args << QStringLiteral("'post__not_in' => array(%1)").arg(excluded.join(QStringLiteral(", ")));
    // The query has its own variable, so the main query stays as it was, but the_post() still
    // changes the global post; wp_reset_postdata() puts that back for the markup that follows.
    // Passing both texts to one arg() call keeps a percent sequence in the arguments from being
    // replaced.
    return QStringLiteral("<?php $zunds_loop = new WP_Query(array(%1)); if ($zunds_loop->have_posts()) : while "
                          "($zunds_loop->have_posts()) : $zunds_loop->the_post(); %2 endwhile; wp_reset_postdata(); "
                          "endif; ?>")
        .arg(args.join(QStringLiteral(", ")), call);
}

} // namespace zunds
