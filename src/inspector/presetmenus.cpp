/*
 * Holds the fixed table of the sidebar's pop-up menus and answers lookups in it. makeMenus()
 * builds the table once, on the first call of presetMenus(), and later lookups read that same
 * constant list. A menu is found by its outlet name, and an item in it by tag, value or type.
 * Those item lookups return the position in the menu, which need not equal the tag, with -1 for no
 * match. Titles are kept as keys or formats and turned into text by PresetItem::title() with the
 * caller's translator.
 */
#include "inspector/presetmenus.h"

namespace zunds {

namespace {

// Items are written "key" (translated title), "=text" (a fixed title) or
// "format%@" with the key after a "@@": "%@ - 100px@@Large".
PresetItem item(int tag, const char *title, std::optional<const char *> value = std::nullopt)
{
    PresetItem entry;
    entry.tag = tag;
    const QString text = QString::fromUtf8(title);
    // The leading sign is dropped and the rest is shown untranslated: "=XXL - 200px" becomes the
    // fixed title "XXL - 200px".
    if (text.startsWith(QLatin1Char('='))) {
        entry.fixedTitle = text.mid(1);
    } else if (text.contains(QStringLiteral("@@"))) {
        // Splits at the marker: "%@ - 100px@@Large" gives the format "%@ - 100px" and the key
        // "Large", so only the word is translated and the measure stays as written.
        entry.format = text.section(QStringLiteral("@@"), 0, 0);
        entry.key = text.section(QStringLiteral("@@"), 1);
    } else {
        entry.key = text;
    }
    // No value and an empty value are different things. An item given "" can be found by an empty
    // string in presetIndexForValue, while one given nothing is never matched there.
    if (value)
        entry.value = QString::fromUtf8(*value);
    return entry;
}

// A menu whose tags are its positions.
QList<PresetItem> positional(QList<PresetItem> items)
{
    // Overwrites whatever tag the items were written with, which is why the entries passed in here
    // can all say 0. Inserting an item in the middle shifts the tags of those after it.
    for (int i = 0; i < items.size(); ++i)
        items[i].tag = i;
    return items;
}

// Titles, tags and values fit in the item() calls; pictures, types and class names are filled in
// afterwards on a local menu before it is appended. Appending copies the menu, so such changes
// have to come before the append.
QList<PresetMenu> makeMenus()
{
    QList<PresetMenu> menus;
    // The tags run against the order shown: tag 6 sits at position 0 and tag 0 at position 6. Code
    // holding a tag has to go through presetIndexForTag to get the position.
    menus << PresetMenu{QStringLiteral("zundPaddingBtn"),
                        false,
                        {item(6, "Full Screen", "zund-fill-screen"), item(5, "=XXL - 200px", "zund-xxl"),
                         item(4, "=XL - 150px", "zund-xl"), item(3, "%@ - 100px@@Large", "zund-lg"),
                         item(2, "%@ - 50px@@Medium", "zund-md"), item(1, "%@ - 20px@@Small", "zund-sm"),
                         item(0, "None", "zund-no-padding")}};
    // These items have tags but no values, so a lookup by value finds nothing here. Tags start at
    // 1, one more than the position.
    menus << PresetMenu{QStringLiteral("zundDividersBtn"),
                        false,
                        {item(1, "Full Solid"), item(2, "Full Dashed"), item(3, "Center Solid"),
                         item(4, "Center Dashed"), item(5, "None")}};
    // Fill has an empty value, so an element with no background class resolves to position 0 and
    // not to "not found".
    menus << PresetMenu{
        QStringLiteral("zundBgStyleBtn"), false,
        positional({item(0, "Fill", ""), item(0, "Repeat", "bg-repeat"), item(0, "Center", "bg-center"),
                    item(0, "Center Left", "bg-l-edge"), item(0, "Center Right", "bg-r-edge"),
                    item(0, "Top", "bg-t-edge"), item(0, "Top Left", "bg-tl-edge"), item(0, "Top Right", "bg-tr-edge"),
                    item(0, "Bottom", "bg-b-edge"), item(0, "Bottom Left", "bg-bl-edge"),
                    item(0, "Bottom Right", "bg-br-edge")})};
    // A value can hold two class names separated by a space. The lookup compares the whole string,
    // so both names are needed in this order; "texture-paper" alone does not match.
    menus << PresetMenu{
        QStringLiteral("zundTextureBtn"), false,
        positional({item(0, "None", ""), item(0, "Paper", "zund-bg-texture texture-paper"),
                    item(0, "Fabric", "zund-bg-texture texture-fabric"),
                    item(0, "Shapes", "zund-bg-texture texture-geometry-shapes"),
                    item(0, "%@ 2@@Shapes", "zund-bg-texture texture-geometry-shapes-2"),
                    item(0, "Pixels", "zund-bg-texture texture-pixels"), item(0, "Dots", "zund-bg-texture texture-dots"),
                    item(0, "Diagonal Line", "zund-bg-texture texture-diagonal-lines"),
                    item(0, "Vertical Line", "zund-bg-texture texture-vertical-lines"),
                    item(0, "Squared", "zund-bg-texture texture-square"),
                    item(0, "Squared Large", "zund-bg-texture texture-square-lg"),
                    item(0, "Darken", "zund-bg-texture texture-darken"),
                    item(0, "Darken Strong", "zund-bg-texture texture-darken-strong")})};
    // Tags 1 to 6 equal the heading number in the title, while Paragraph has tag 0 although it
    // stands seventh. Tag 0 therefore resolves to position 6.
    menus << PresetMenu{QStringLiteral("textObjTypeBtn"),
                        false,
                        {item(1, "%@ 1@@Heading"), item(2, "%@ 2@@Heading"), item(3, "%@ 3@@Heading"),
                         item(4, "%@ 4@@Heading"), item(5, "%@ 5@@Heading"), item(6, "%@ 6@@Heading"),
                         item(0, "Paragraph"), item(7, "Label")}};
    // None comes last with an empty value, so an empty string resolves to position 5.
    menus << PresetMenu{QStringLiteral("textStyleBtn"), false,
                        positional({item(0, "Shadow - Small", "sm-shadow"), item(0, "Shadow - Large", "lg-shadow"),
                                    item(0, "Pressed", "pressed-t"), item(0, "Glow", "glow-t"),
                                    item(0, "=3D", "threeD-t"), item(0, "None", "")})};
    menus << PresetMenu{QStringLiteral("btnStyleBtn"), false,
                        positional({item(0, "Flat", "flat"), item(0, "Clean", "btn-clean"),
                                    item(0, "Glossy", "btn-glossy"), item(0, "Wire", "btn-wire"),
                                    item(0, "No Style", "btn-style-none")})};
    // Offers the same looks as the text style menu, but None has the value "none" here. An empty
    // string finds no item in this menu, and the tags start at 1 with None as 0.
    menus << PresetMenu{QStringLiteral("iconStyleBtn"),
                        false,
                        {item(1, "Shadow - Small", "sm-shadow"), item(2, "Shadow - Large", "lg-shadow"),
                         item(3, "Pressed", "pressed-t"), item(4, "Glow", "glow-t"), item(5, "=3D", "threeD-t"),
                         item(0, "None", "none")}};
    menus << PresetMenu{QStringLiteral("imageSourceBtn"), false, {item(0, "Local"), item(1, "URL"), item(2, "Logo")}};
    // Every title is fixed, None included, so this menu reads the same in all languages. None
    // again has tag 0 at the last position and the value "none".
    menus << PresetMenu{QStringLiteral("imageStyleBtn"),
                        false,
                        {item(1, "=Frame - Small", "img-frame"), item(2, "=Frame - Medium", "img-frame-md"),
                         item(3, "=Frame - Large", "img-frame-lg"), item(4, "=Rounded - Small", "rounded"),
                         item(5, "=Rounded - Medium", "img-rd-md"), item(6, "=Rounded - Large", "img-rd-lg"),
                         item(0, "=None", "none")}};
    menus << PresetMenu{QStringLiteral("deviceScreenTypeBtn"), false, positional({item(0, "Image"), item(0, "Video")})};
    menus << PresetMenu{QStringLiteral("formTypeBtn"), false, positional({item(0, "Self Hosted"), item(0, "Custom")})};
    PresetMenu checkBoxes{QStringLiteral("checkBoxStylePop"), false,
                          positional({item(0, "Checkbox"), item(0, "Switch")})};
    // The picture names are set by position, so they must stay in step with the order of the two
    // items above.
    checkBoxes.items[0].image = QStringLiteral("check-layer");
    checkBoxes.items[1].image = QStringLiteral("switch-layer");
    checkBoxes.items[0].templateImage = checkBoxes.items[1].templateImage = true;
    menus << checkBoxes;
    PresetMenu navTheme{QStringLiteral("navBarThemePopBtn"), false, positional({item(0, "Light"), item(0, "Dark")})};
    // The class name is stored as the type and not as the value, so this menu has to be searched
    // with presetIndexForType: "navbar-dark" gives position 1.
    navTheme.items[0].type = QStringLiteral("navbar-light");
    navTheme.items[1].type = QStringLiteral("navbar-dark");
    menus << navTheme;
    // The first icon's value is a single space, not an empty string. Lookups compare exactly, so
    // "" does not find the standard icon.
    PresetMenu navIcons{QStringLiteral("navIconStyleBtn"), true,
                        {item(1, "Standard Hamburger", " "), item(2, "Thin Hamburger", "menu-icon-thin-bars"),
                         item(3, "Thick Hamburger", "menu-icon-thick-bars"),
                         item(4, "Rounded Hamburger", "menu-icon-rounded-bars"),
                         item(5, "Two Bars", "menu-icon-two-bars"), item(6, "Two Bars Thick", "menu-icon-two-bars-thick"),
                         item(7, "Normal List", "menu-icon-normal-list"),
                         item(8, "Rounded List With Dots", "menu-icon-rounded-list"),
                         item(9, "Uneven List", "menu-icon-uneven-list"),
                         item(10, "Rounded Uneven List", "menu-icon-rounded-uneven-list"),
                         item(11, "Uneven Alternative List", "menu-icon-uneven-b-list"),
                         item(12, "Rounded Alternative List", "menu-icon-rounded-uneven-b-list"),
                         item(13, "Circles Horizontal", "menu-icon-circles"),
                         item(14, "Circles Vertical", "menu-icon-circles-vert"),
                         item(15, "Circle Grid", "menu-icon-circle-grid"),
                         item(16, "Squares Horizontal", "menu-icon-squares"),
                         item(17, "Squares Vertical", "menu-icon-squares-vert"),
                         item(18, "Square Grid", "menu-icon-square-grid"),
                         item(19, "Circle With Dots", "menu-icon-circle-with-dots"),
                         item(20, "Square With Dots", "menu-icon-square-with-dots")}};
    // Pictures are numbered by tag, which is one above the position: the first item gets
    // "nav-symbol-1" and the last "nav-symbol-20".
    for (PresetItem &entry : navIcons.items)
        entry.image = QStringLiteral("nav-symbol-%1").arg(entry.tag);
    menus << navIcons;
    // The full screen values share a beginning and differ in the last word. Whole-string
    // comparison keeps them apart: "nav-special fullscreen-nav" gives position 2, and with "
    // open-up" added it gives position 3.
    menus << PresetMenu{QStringLiteral("navMenuStyleBtn"), false,
                        positional({item(0, "Dropdown Menu", "special-dropdown-nav"),
                                    item(0, "Sidebar Menu", "nav-special sidebar-nav"),
                                    item(0, "Full Screen Menu", "nav-special fullscreen-nav"),
                                    item(0, "%@ \u21E1@@Full Screen Menu", "nav-special fullscreen-nav open-up"),
                                    item(0, "%@ \u21E3@@Full Screen Menu", "nav-special fullscreen-nav open-down"),
                                    item(0, "%@ \u21E2@@Full Screen Menu", "nav-special fullscreen-nav open-left"),
                                    item(0, "%@ \u21E0@@Full Screen Menu", "nav-special fullscreen-nav open-right")})};
    PresetMenu modal{QStringLiteral("modalSizeBtn"), false,
                     positional({item(0, "Small"), item(0, "Medium"), item(0, "Large"), item(0, "Fill Screen")})};
    // Listed in the same order as the four sizes above; Medium has an empty class name. A new size
    // needs an entry here and a higher loop bound as well.
    const char *modalClasses[] = {"modal-sm", "", "modal-lg", "modal-fullscreen"};
    for (int i = 0; i < 4; ++i)
        modal.items[i].itemClassName = QString::fromLatin1(modalClasses[i]);
    menus << modal;
    // Tags 0 to 15 equal their positions, but Mixed has tag 99 at position 16, so a tag must not
    // be used directly as a position.
    PresetMenu interactions{QStringLiteral("interactionTypeBtn"), true,
                            {item(0, "None"), item(1, "Navigate to Page"), item(2, "Navigate to URL "),
                             item(3, "Submit Form"), item(4, "Scroll to Target"), item(5, "Open Dropdown"),
                             item(6, "Lightbox"), item(7, "Toggle Visibility"), item(8, "Download File"),
                             item(9, "Toggle Modal"), item(10, "Wordpress Link"), item(11, "Toggle Class"),
                             item(12, "Telephone Link"), item(13, "Email Link"), item(14, "Ecommerce"),
                             item(15, "Custom Interaction"), item(99, "Mixed")}};
    // Hides Mixed by taking the last item, so it has to stay at the end of the list.
    // presetComboBox leaves it out, and showing position 16 then displays no choice.
    interactions.items.last().hidden = true;
    menus << interactions;
    // Tags start at 1 while positions start at 0, so Video is tag 3 at position 2.
    menus << PresetMenu{QStringLiteral("interactionLightBoxPopBtn"), false,
                        {item(1, "Current image"), item(2, "Alternative image"), item(3, "Video")}};
    menus << PresetMenu{QStringLiteral("interactionLightBoxFramePopBtn"), false,
                        positional({item(0, "Default", "light-lb"), item(0, "Frameless", "frameless-lb"),
                                    item(0, "Dark", "dark-lb"), item(0, "Snapshot", "snapshot-lb"),
                                    item(0, "Full Screen", "fullscreen-lb")})};
    PresetMenu wordpress{QStringLiteral("interactionWordpressLinkSelectPopBtn"), false,
                         positional({item(0, "None"), item(0, "Permalink URL"), item(0, "Category URL"),
                                     item(0, "Tag URL"), item(0, "Author Archive URL"), item(0, "Edit Post URL"),
                                     item(0, "Login URL")})};
    // One entry for each of the seven items above, in the same order. They are stored as types, so
    // "login" resolves to position 6 through presetIndexForType.
    const char *shortcodes[] = {"none", "permalink", "category", "tag", "author", "edit-post", "login"};
    for (int i = 0; i < 7; ++i)
        wordpress.items[i].type = QString::fromLatin1(shortcodes[i]);
    menus << wordpress;
    // The container kinds; the WordPress ones follow a separator and carry
    // the WordPress picture.
    PresetMenu divTypes{QStringLiteral("divTypeBtn"), false,
                        positional({item(0, "Div Container"), item(0, "Grid Container"),
                                    item(0, "Horizontal Scroll"), item(0, "Stacked Container")})};
    // Class names for the first four containers, matched by position; the plain container has an
    // empty one. The entries added below set their own.
    const char *divClasses[] = {"", "grid-container", "horizontal-scroll", "stacked-container"};
    for (int i = 0; i < 4; ++i)
        divTypes.items[i].itemClassName = QString::fromLatin1(divClasses[i]);
    for (const char *kind : {"User Logged In", "User Can Edit Posts", "User Can Edit Pages", "User is Admin",
                             "User is Editor", "User is Author", "User is Contributor", "User is Subscriber",
                             "User Logged Out", "Custom Field Has Value", "Custom Field Empty Value"}) {
        PresetItem entry;
        // The size before appending is the new item's position, so these tags continue the
        // positional numbering: the first one gets 4 and the eleventh gets 14.
        entry.tag = int(divTypes.items.size());
        // The key is the whole phrase, such as "User Logged In Container", so that is what the
        // translator is asked for. The class name keeps the bare "User Logged In" without the
        // suffix.
        entry.key = QString::fromLatin1(kind) + QStringLiteral(" Container");
        entry.itemClassName = QString::fromLatin1(kind);
        entry.image = QStringLiteral("wp-menu-item");
        divTypes.items << entry;
    }
    menus << divTypes;
    return menus;
}

} // namespace

QString PresetItem::title(const std::function<QString(const QString &)> &translate) const
{
    // A fixed title wins over key and format and never reaches the translator.
    if (!fixedTitle.isEmpty())
        return fixedTitle;
    // Without a translator the key itself is used, so the title is still readable.
    const QString word = translate ? translate(key) : key;
    if (format.isEmpty())
        return word;
    // Works on a copy because replace() changes the string in place and the format is needed again
    // for the next call. With the key "Medium" left untranslated, "%@ - 50px" becomes "Medium -
    // 50px".
    QString text = format;
    return text.replace(QStringLiteral("%@"), word);
}

const QList<PresetMenu> &presetMenus()
{
    // Built on first use and kept until the program ends. Since the list is constant, the pointers
    // that presetMenu() hands out stay valid.
    static const QList<PresetMenu> menus = makeMenus();
    return menus;
}

const PresetMenu *presetMenu(const QString &outlet)
{
    // Outlet names are compared exactly, including case. The result points into the shared table,
    // so callers must not delete it, and they have to check for null when the name is unknown.
    for (const PresetMenu &menu : presetMenus())
        if (menu.outlet == outlet)
            return &menu;
    return nullptr;
}

int presetIndexForTag(const PresetMenu &menu, int tag)
{
    // The first match wins, so tags should be unique within a menu. In the padding menu, tag 3
    // gives position 3 but tag 5 gives position 1.
    for (int i = 0; i < menu.items.size(); ++i)
        if (menu.items.at(i).tag == tag)
            return i;
    return -1;
}

int presetIndexForValue(const PresetMenu &menu, const QString &value)
{
    // Tests that a value is present before reading it, so items without one are skipped and not
    // treated as empty. An empty string gives position 5 in the text style menu and -1 in the
    // image style menu.
    for (int i = 0; i < menu.items.size(); ++i)
        if (menu.items.at(i).value && *menu.items.at(i).value == value)
            return i;
    return -1;
}

int presetIndexForType(const PresetMenu &menu, const QString &type)
{
    // Types are set for only a few menus, such as the navigation bar theme and the WordPress
    // links, so this lookup is meaningful for those.
    for (int i = 0; i < menu.items.size(); ++i)
        if (menu.items.at(i).type == type)
            return i;
    return -1;
}

} // namespace zunds
