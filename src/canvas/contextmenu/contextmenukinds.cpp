// The menus of the element kinds: sections, text and headings, and the chain
// of the other kinds, each in its own order.
#include "canvas/contextmenu/contextmenubuilder.h"

#include "cms/wordpressdatafeed.h"

namespace zunds::contextmenu {

namespace {

using Items = ContextMenuItems;

// The entries all get tag 0, so the represented object is what tells them apart, and the check
// mark has to come from checkByObject rather than checkByTag. `localise` governs the entries'
// titles; the submenu's own title is localised either way.
ContextMenuItem objectList(const Builder &b, const QString &title, const QString &action,
                           const QList<std::pair<const char *, const char *>> &entries, bool localise = true)
{
    Items items;
    for (const auto &[name, object] : entries)
        items << (localise ? b.item(QLatin1String(name), action, 0, QLatin1String(object))
                           : b.plain(QLatin1String(name), action, 0, QLatin1String(object)));
    return b.submenu(title, items);
}

// One row of a taggedList table. The tag is the number the current value is compared with for the
// check mark; the object is a string that travels with the choice. The tables fill the fields by
// position, so their order here must not change.
struct Tagged
{
    const char *title;
    int tag;
    const char *object; // may be null
};

// Here each entry brings its own tag, which lets checkByTag find the current one. Tags need not
// follow the display order: the section menu's Padding starts with Full Screen, tag 6, and ends
// with None, tag 0.
ContextMenuItem taggedList(const Builder &b, const QString &title, const QString &action,
                           std::initializer_list<Tagged> entries, bool localise = true)
{
    Items items;
    for (const Tagged &e : entries) {
        // An entry without an object passes an invalid QVariant. Wrapping the null pointer in a
        // QLatin1String instead would give a valid variant holding an empty string, which a
        // handler could not tell from a real value by isValid().
        const QVariant object = e.object ? QVariant(QLatin1String(e.object)) : QVariant();
        items << (localise ? b.item(QLatin1String(e.title), action, e.tag, object)
                           : b.plain(QLatin1String(e.title), action, e.tag, object));
    }
    return b.submenu(title, items);
}

// Extends a data feed submenu in place, behind a separator. It has to run before checkByTag on the
// same menu, because entries added after the check cannot receive the mark. The new tags go to the
// same action as the fixed entries, so both share one range of numbers, and of two equal tags the
// first one would be checked.
void appendWordpressItems(const Builder &b, ContextMenuItem &menu, const QList<WordpressDataFeedEntry> &entries,
                          const QString &action)
{
    menu.submenu << sep();
    for (const WordpressDataFeedEntry &e : entries) {
        // A divider entry gives a separator and nothing else; its title and tag are not read.
        if (e.divider) {
            menu.submenu << sep();
            continue;
        }
        ContextMenuItem item = b.item(e.title, action, e.tag);
        item.symbolImage = QStringLiteral("wp-menu-item");
        menu.submenu << item;
    }
}

// Works on a copy, as the shared item is const and must stay unchecked for iconMenu, which shows
// it without a mark. The value comes from the top level of the selection, while textMenu reads its
// alignment from the `additional` part.
ContextMenuItem alignmentWithCheck(const Builder &b, const SharedItems &s)
{
    ContextMenuItem alignment = s.alignment;
    checkByTag(alignment, b.values().integer(QStringLiteral("alignment")));
    return alignment;
}

// No tag is given to the item because setToggle fills it in: for a toggle, the tag is the value
// the action will send.
ContextMenuItem includeIcon(const Builder &b)
{
    ContextMenuItem item = b.item(QStringLiteral("Include Icon"), QStringLiteral("setElementIcon"));
    setToggle(item, b.values().additionalFlag(QStringLiteral("icon")));
    return item;
}

// The four submenus keep their choices as strings, so the current value is matched against the
// represented object. "none" is a real choice in some of them: shape "none" checks Rounded and
// size "none" checks Medium, while a missing key reads as an empty string and checks nothing. A
// size of "btn-lg" checks Large.
Items buttonMenu(const Builder &b, const SharedItems &s)
{
    const SelectionValues &v = b.values();
    ContextMenuItem style = objectList(b, QStringLiteral("Style"), QStringLiteral("setButtonStyle"),
                                       {{"Flat", "flat"},
                                        {"Clean", "btn-clean"},
                                        {"Glossy", "btn-glossy"},
                                        {"Wire", "btn-wire"},
                                        {"No Style", "btn-style-none"}});
    checkByObject(style, v.additionalText(QStringLiteral("style")));
    ContextMenuItem corner = objectList(b, QStringLiteral("Corner"), QStringLiteral("setButtonCorner"),
                                        {{"Round", "btn-rd"}, {"Rounded", "none"}, {"Square", "btn-sq"}});
    checkByObject(corner, v.additionalText(QStringLiteral("shape")));
    ContextMenuItem size =
        objectList(b, QStringLiteral("Size"), QStringLiteral("objectSize"),
                   {{"Small", "btn-sm"}, {"Medium", "none"}, {"Large", "btn-lg"}, {"Extra Large", "btn-xl"}});
    checkByObject(size, v.additionalText(QStringLiteral("size")));
    ContextMenuItem width = objectList(b, QStringLiteral("Width"), QStringLiteral("objectWidth"),
                                       {{"Dynamic", "none"}, {"Fill", "btn-block"}});
    checkByObject(width, v.additionalText(QStringLiteral("width")));
    // compose copies these named items into the list, so their check marks must be set before this
    // point; a later change to `style` or `corner` would not reach the menu.
    return compose(style, corner, size, width, includeIcon(b), alignmentWithCheck(b, s), s.changeColour, sep(),
                    s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses, sep(),
                    s.selectParent, s.selectAllMatching, s.wrapInDiv, sep(), s.cms, sep(), s.copy, s.cut, s.paste,
                    sep(), s.move, s.duplicate, s.deleteItem, s.excludeFromExport, sep(), s.breakpoint,
                    s.interface);
}

// Written out because its order differs from withSharedTail's: there is no selectParent, wrapInDiv
// or cms item, and selectAllMatching stands between move and duplicate.
Items linkMenu(const Builder &b, const SharedItems &s)
{
    return compose(includeIcon(b), alignmentWithCheck(b, s), s.changeColour, sep(), s.customClasses,
                    s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses, sep(), s.copy, s.cut,
                    s.paste, sep(), s.move, s.selectAllMatching, s.duplicate, s.deleteItem, s.excludeFromExport,
                    sep(), s.breakpoint, s.interface);
}

// The Edit Original choices for an image path.
ContextMenuItem editOriginal(const Builder &b, const QString &path)
{
    // Two tests on the path pick the choices. A web image that is no SVG gets the built-in editor
    // alone, a local SVG the first group of outside editors, and any other local image the
    // built-in editor followed by the second group. A web SVG matches no branch, which leaves the
    // submenu empty. The prefix "http" covers "https" too, and ".svg" may stand anywhere in the
    // path: "files/logo.svg" is a local SVG.
    const bool web = path.startsWith(QLatin1String("http"));
    const bool svg = path.contains(QLatin1String(".svg"));
    Items items;
    ContextMenuItem builtIn = b.plain(QStringLiteral("Zunds Image Editor"), QStringLiteral("inAppEditImage"));
    builtIn.applicationIcon = QStringLiteral("zunds");
    // Adds an editor when it is among the installed ones, so the menu order comes from the
    // identifier lists below and not from the order of `imageEditors`; an editor that is not
    // installed leaves no gap. These items share one action and tag 0, hence the identifier as
    // represented object.
    auto outside = [&b, &items](const QString &identifier) {
        for (const ImageEditorApplication &app : b.facts().imageEditors)
            if (app.identifier == identifier) {
                ContextMenuItem item = b.plain(app.title, QStringLiteral("editImage"), 0, identifier);
                item.applicationIcon = app.icon;
                items << item;
            }
    };
    if (web && !svg) {
        items << builtIn;
    } else if (!web && svg) {
        for (const char *id : {"com.bohemiancoding.sketch3", "com.seriflabs.affinitydesigner", "com.adobe.Illustrator"})
            outside(QLatin1String(id));
    } else if (!web) {
        items << builtIn;
        for (const char *id : {"com.adobe.Photoshop", "com.seriflabs.affinityphoto", "com.pixelmatorteam.pixelmator"})
            outside(QLatin1String(id));
    }
    return b.submenu(QStringLiteral("Edit Original"), items);
}

Items imageMenu(const Builder &b, const SharedItems &s, QString *contextImagePath)
{
    const SelectionValues &v = b.values();
    const QString path = v.additionalText(QStringLiteral("image"));
    // The pointer is optional. When it is given, the path is stored even if the selection has no
    // `image` key; the caller's string then becomes empty instead of keeping the path of an
    // earlier image.
    if (contextImagePath)
        *contextImagePath = path;
    ContextMenuItem style = taggedList(b, QStringLiteral("Style"), QStringLiteral("imageStyle"),
                                       {{"None", 0, "none"},
                                        {"Frame - Small", 1, "img-frame"},
                                        {"Frame - Medium", 2, "img-frame-md"},
                                        {"Frame - Large", 3, "img-frame-lg"},
                                        {"Rounded - Small", 4, "img-rd"},
                                        {"Rounded - Medium", 5, "img-rd-md"},
                                        {"Rounded - Large", 6, "img-rd-lg"}});
    checkByTag(style, v.additionalInt(QStringLiteral("style")));
    const ContextMenuItem change = b.item(QStringLiteral("Change Image"), QStringLiteral("changeImage"));
    ContextMenuItem feed = b.submenu(QStringLiteral("Data Feed"),
                                     {b.item(QStringLiteral("Local"), QStringLiteral("setImageDataFeed"), 0),
                                      b.plain(QStringLiteral("URL"), QStringLiteral("setImageDataFeed"), 1),
                                      b.item(QStringLiteral("Logo"), QStringLiteral("setImageDataFeed"), 2)});
    if (b.facts().projectCMS == QLatin1String("wordpress"))
        appendWordpressItems(b, feed, wordpressDataFeedImageEntries(), QStringLiteral("setImageDataFeed"));
    // Comes after the WordPress entries so that one of them can get the mark too. A missing
    // `source` reads as 0 and marks Local.
    checkByTag(feed, v.additionalInt(QStringLiteral("source")));

    // Both variants below end with these items; they differ in the head alone.
    const Items rest = compose(s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses,
                                sep(), s.selectParent, s.selectAllMatching, s.wrapInDiv, sep(), feed, sep(), s.cms,
                                sep(), s.copy, s.cut, s.paste, sep(), s.move, s.duplicate, s.deleteItem,
                                s.excludeFromExport, sep(), s.breakpoint, s.interface);
    Items items;
    // A path that begins with "img" gets the short head, without Edit Original and Reset Image. So
    // "img/a.png" takes this branch, while a web address or an empty path takes the other one.
    if (path.left(3) == QLatin1String("img") && path.size() >= 3) {
        items = compose(change, style, sep());
    } else {
        // These entries carry no check mark, as checkByTag is not called for them; the tag alone
        // tells the handler which type was chosen.
        const ContextMenuItem reset = taggedList(b, QStringLiteral("Reset Image"), QStringLiteral("setStockImageType"),
                                                 {{"Default", 0, nullptr},
                                                  {"Wide", 1, nullptr},
                                                  {"Square", 2, nullptr},
                                                  {"User", 3, nullptr}});
        items = compose(change, editOriginal(b, path), style, reset, sep());
    }
    return items + rest;
}

// Places a kind's own items before the block that several kinds share. No separator is put between
// the two, so a non-empty `head` must end with its own; an empty one lets the menu begin at
// customClasses. The flags change the middle group alone: rowMenu passes false twice and gets just
// selectParent, iconMenu passes true twice and gets selectParent, selectAllMatching and wrapInDiv,
// in that order.
Items withSharedTail(const Items &head, const SharedItems &s, bool wrap, bool selectAll)
{
    Items middle = compose(s.selectParent);
    if (selectAll)
        middle << s.selectAllMatching;
    if (wrap)
        middle << s.wrapInDiv;
    return head + compose(s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses, sep()) +
           middle +
           compose(sep(), s.cms, sep(), s.copy, s.cut, s.paste, sep(), s.move, s.duplicate, s.deleteItem,
                    s.excludeFromExport, sep(), s.breakpoint, s.interface);
}

Items iconMenu(const Builder &b, const SharedItems &s)
{
    const SelectionValues &v = b.values();
    // Inherited is listed last but owns tag 0, the value a missing key reads as, so an icon
    // without a `size` shows Inherited checked. None plays the same part in the style and frame
    // lists below.
    ContextMenuItem size = taggedList(b, QStringLiteral("Size"), QStringLiteral("objectSize"),
                                      {{"Small - 18px", 1, "icon-sm"},
                                       {"Medium - 30px", 2, "icon-md"},
                                       {"Large - 60px", 3, "icon-lg"},
                                       {"XL - 100px", 4, "icon-xl"},
                                       {"Inherited", 0, "none"}});
    checkByTag(size, v.additionalInt(QStringLiteral("size")));
    // Built by hand because one title, 3D, stays as it stands while the others are localised;
    // taggedList has a single `localise` flag for its whole table.
    ContextMenuItem style = b.submenu(
        QStringLiteral("Style"),
        {b.item(QStringLiteral("Shadow - Small"), QStringLiteral("iconStyle"), 1, QStringLiteral("sm-shadow")),
         b.item(QStringLiteral("Shadow - Large"), QStringLiteral("iconStyle"), 2, QStringLiteral("lg-shadow")),
         b.item(QStringLiteral("Pressed"), QStringLiteral("iconStyle"), 3, QStringLiteral("pressed-t")),
         b.item(QStringLiteral("Glow"), QStringLiteral("iconStyle"), 4, QStringLiteral("glow-t")),
         b.plain(QStringLiteral("3D"), QStringLiteral("iconStyle"), 5, QStringLiteral("threeD-t")),
         b.item(QStringLiteral("None"), QStringLiteral("iconStyle"), 0, QStringLiteral("none"))});
    checkByTag(style, v.additionalInt(QStringLiteral("style")));
    ContextMenuItem frame = taggedList(b, QStringLiteral("Frame"), QStringLiteral("iconFrame"),
                                       {{"Round", 1, "icon-round"},
                                        {"Square", 2, "icon-square"},
                                        {"Rounded", 3, "icon-rounded"},
                                        {"Semi Rounded A", 4, "icon-semi-rounded-a"},
                                        {"Semi Rounded B", 5, "icon-semi-rounded-b"},
                                        {"None", 0, "none"}});
    checkByTag(frame, v.additionalInt(QStringLiteral("frame")));
    // The icon's alignment shows no check mark.
    return withSharedTail(compose(size, style, s.alignment, frame, s.changeColour, sep()), s, true, true);
}

Items rowMenu(const Builder &b, const SharedItems &s)
{
    const SelectionValues &v = b.values();
    // The tag is the number of columns itself, so a value of 4 checks "4". There is no entry for
    // 5, and such a row shows no check mark. The titles are digits, which is why they are not
    // localised.
    ContextMenuItem columns =
        taggedList(b, QStringLiteral("Columns"), QStringLiteral("setColumns"),
                   {{"1", 1, nullptr}, {"2", 2, nullptr}, {"3", 3, nullptr}, {"4", 4, nullptr}, {"6", 6, nullptr}},
                   false);
    checkByTag(columns, v.additionalInt(QStringLiteral("columns")));
    // The tag here is a switch and not a width: 1 stands for 30px and 0 for no gutter. A missing
    // key reads as 0 and checks "0".
    ContextMenuItem gutter = taggedList(b, QStringLiteral("Gutter"), QStringLiteral("setColGutters"),
                                        {{"30px", 1, nullptr}, {"0", 0, nullptr}}, false);
    checkByTag(gutter, v.additionalInt(QStringLiteral("gutters")));
    return withSharedTail(compose(columns, gutter, sep()), s, false, false);
}

Items alertMenu(const Builder &b, const SharedItems &s)
{
    ContextMenuItem style = taggedList(b, QStringLiteral("Style"), QStringLiteral("setAlertStyle"),
                                       {{"Green", 1, "alert-success"},
                                        {"Blue", 2, "alert-info"},
                                        {"Yellow", 3, "alert-warning"},
                                        {"Red", 4, "alert-danger"}});
    // The tags begin at 1, so 0, which is also what a missing key reads as, leaves the styles
    // unchecked. The value is stored under `type`, although the submenu is called Style.
    checkByTag(style, b.values().additionalInt(QStringLiteral("type")));
    return withSharedTail(compose(style, sep()), s, true, false);
}

// Needs no Builder, since it consists of shared items alone. It cannot use withSharedTail: the
// class copying items follow the clipboard group here, and openClassManager is left out.
// elementKindMenu also puts this list behind the video item, so a change here alters both menus.
Items deviceMenu(const SharedItems &s)
{
    return compose(s.customClasses, sep(), s.selectParent, s.wrapInDiv, sep(), s.cms, sep(), s.copy, s.cut, s.paste,
                    sep(), s.copyClasses, s.pasteClasses, s.removeClasses, sep(), s.move, s.duplicate, s.deleteItem,
                    s.excludeFromExport, sep(), s.breakpoint, s.interface);
}

Items formFieldMenu(const Builder &b, const SharedItems &s, const QString &context)
{
    const SelectionValues &v = b.values();
    ContextMenuItem required = b.item(QStringLiteral("Required"), QStringLiteral("setInputRequired"));
    setToggle(required, v.additionalFlag(QStringLiteral("required")));
    Items head;
    // Input and textarea contexts share this menu. The Type submenu is added for a context that
    // contains "input"; a textarea starts with Required.
    if (context.contains(QLatin1String("input"))) {
        ContextMenuItem type = objectList(b, QStringLiteral("Type"), QStringLiteral("inputType"),
                                          {{"Standard", "standard"},
                                           {"Email", "email"},
                                           {"Password", "password"},
                                           {"Number", "number"},
                                           {"Date", "date"},
                                           {"Date & Time", "datetime-local"},
                                           {"File Selection", "file"},
                                           {"Hidden", "hidden"}});
        // The choice is repeated in the item's `type` field for an owner that reads it there
        // instead of in the represented object. The loop needs the reference, as changes to a copy
        // would be lost, and it must run before `type` is copied into `head`.
        for (ContextMenuItem &item : type.submenu)
            item.type = item.representedObject.toString();
        checkByObject(type, v.additionalText(QStringLiteral("type")));
        head << type;
    }
    head << required << sep();
    return withSharedTail(head, s, true, false);
}

Items customComponentMenu(const Builder &b, const SharedItems &s)
{
    // The entries share one action and have no represented object, so the tags 1 to 4 are what
    // tells them apart. They are listed by hand because of the separator after All and because
    // HTML keeps its title unlocalised.
    ContextMenuItem reset = b.submenu(QStringLiteral("Reset Custom Fesk"),
                                      {b.item(QStringLiteral("All"), QStringLiteral("resetCustomFeskValues"), 1), sep(),
                                       b.plain(QStringLiteral("HTML"), QStringLiteral("resetCustomFeskValues"), 2),
                                       b.item(QStringLiteral("Resources"), QStringLiteral("resetCustomFeskValues"), 3),
                                       b.item(QStringLiteral("Template Values"), QStringLiteral("resetCustomFeskValues"), 4)});
    return withSharedTail(compose(reset, sep()), s, true, false);
}

} // namespace

// `s` is taken by value because this menu alters shared items: it may replace `duplicate`, and it
// appends to the Move submenu. The caller's set stays as it was.
Items sectionMenu(const Builder &b, SharedItems s)
{
    const SelectionValues &v = b.values();
    const bool global = v.flag(QStringLiteral("global"));
    ContextMenuItem padding = taggedList(b, QStringLiteral("Padding"), QStringLiteral("zundPadding"),
                                         {{"Full Screen", 6, "zund-fill-screen"},
                                          {"XXL - 200px", 5, "zund-xxl"},
                                          {"XL - 150px", 4, "zund-xl"},
                                          {"Large - 100px", 3, "zund-lg"},
                                          {"Medium - 50px", 2, "zund-md"},
                                          {"Small - 20px", 1, "zund-sm"},
                                          {"None", 0, "none"}});
    // A `padding` of 4 checks "XL - 150px"; a missing key reads as 0 and checks None.
    checkByTag(padding, v.additionalInt(QStringLiteral("padding")));
    ContextMenuItem width = objectList(b, QStringLiteral("Width"), QStringLiteral("zundWidth"),
                                       {{"Normal", "none"}, {"Edge to Edge", "full-width-zund"}});
    checkByObject(width, v.additionalText(QStringLiteral("width")));
    ContextMenuItem divider = taggedList(b, QStringLiteral("Divider"), QStringLiteral("zundDivider"),
                                         {{"Full Solid", 1, nullptr},
                                          {"Full Dashed", 2, nullptr},
                                          {"Center Solid", 3, nullptr},
                                          {"Center Dashed", 4, nullptr},
                                          {"None", 5, nullptr}});
    // None has tag 5 in this list, unlike Padding's 0, so a value of 0 matches no entry and checks
    // nothing.
    checkByTag(divider, v.additionalInt(QStringLiteral("dividers")));
    ContextMenuItem video = b.item(QStringLiteral("Video Background"), QStringLiteral("zundVideoBG"));
    setToggle(video, v.additionalFlag(QStringLiteral("videoBG")));

    // A section that is not global, in a project with several pages, gets a Duplicate item of its
    // own that sends duplicateZundObject; otherwise the shared one stays. This asks for the pages
    // of the project, while To Another Page below asks for those of the window's working list, and
    // the two counts are separate facts.
    if (!global && b.facts().pageDataCount > 1)
        s.duplicate = b.item(QStringLiteral("Duplicate"), QStringLiteral("duplicateZundObject"));
    // The additions go behind whatever the shared Move submenu already holds. A global section is
    // offered the dynamic area, any other section the two global areas. Top and Bottom both have
    // tag 0, so the handler must tell them apart by the represented object, "nav" or "footer".
    if (global) {
        s.move.submenu << b.item(QStringLiteral("To Dynamic Area"), QStringLiteral("moveZundToDynamicArea"));
    } else {
        s.move.submenu << b.submenu(
            QStringLiteral("Global"),
            {b.item(QStringLiteral("Top"), QStringLiteral("moveZundToGlobalArea"), 0, QStringLiteral("nav")),
             b.item(QStringLiteral("Bottom"), QStringLiteral("moveZundToGlobalArea"), 0, QStringLiteral("footer"))});
        if (b.facts().pageObjectsCount > 1)
            s.move.submenu << b.item(QStringLiteral("To Another Page"), QStringLiteral("moveZundToAnotherPage"));
    }
    ContextMenuItem exportZund = b.item(QStringLiteral("Export Custom Zund"), QStringLiteral("addZundToZundLibrary"), 1);
    return compose(padding, width, divider, b.item(QStringLiteral("Background Image"), QStringLiteral("zundImageBG")),
                    video, s.changeColour, sep(), s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses,
                    s.removeClasses, sep(), s.copy, s.cut, s.paste, sep(), s.move, s.duplicate, s.deleteItem,
                    s.excludeFromExport, sep(), b.item(QStringLiteral("Page Settings"), QStringLiteral("openPageOptions")),
                    sep(), b.item(QStringLiteral("Add Zund To Library"), QStringLiteral("addZundToLocalZundLibrary")),
                    exportZund, sep(), s.breakpoint, s.interface);
}

Items textMenu(const Builder &b, const SharedItems &s, bool heading)
{
    const SelectionValues &v = b.values();
    const ContextMenuItem writer = b.item(QStringLiteral("Edit in Writer Mode"), QStringLiteral("toggleWriterView"));
    // Takes the place of the shared alignment item, which this menu does not use: text sends its
    // own action, alignText, and its current value lies in the `additional` part. A value of 2
    // checks Center.
    ContextMenuItem alignment = taggedList(b, QStringLiteral("Alignment"), QStringLiteral("alignText"),
                                           {{"Left", 1, "left"}, {"Center", 2, "center"}, {"Right", 3, "right"},
                                            {"Justify", 4, "justify"}});
    checkByTag(alignment, v.additionalInt(QStringLiteral("alignment")));
    struct Styled
    {
        const char *title;
        const char *action;
        int tag;
        const char *symbol;
    };
    Items styles;
    // A tag has a meaning only together with its action: 1 is Italic for styleTextObject but "Wrap
    // in span" for wrapTextInWrapper, and 0 is Underline or "Wrap in link". The row of null
    // pointers marks the place of the separator.
    for (const Styled &e : {Styled{"Bold", "styleTextObject", 2, "bold"}, Styled{"Italic", "styleTextObject", 1, "italic"},
                            Styled{"Underline", "styleTextObject", 0, "underline"},
                            Styled{"Strikethrough", "styleTextObject", 3, "strikethrough"}, Styled{nullptr, nullptr, 0, nullptr},
                            Styled{"Wrap in link", "wrapTextInWrapper", 0, "link"},
                            Styled{"Wrap in span", "wrapTextInWrapper", 1, "t.square.fill"}}) {
        // Must come before the strings are used, because the separator row has neither title,
        // action nor symbol.
        if (!e.title) {
            styles << sep();
            continue;
        }
        ContextMenuItem item = b.item(QLatin1String(e.title), QLatin1String(e.action), e.tag);
        item.symbolImage = QLatin1String(e.symbol);
        styles << item;
    }
    const ContextMenuItem style = b.submenu(QStringLiteral("Style"), styles);
    ContextMenuItem feed = taggedList(b, QStringLiteral("Data Feed"), QStringLiteral("textDataFeedWithContextMenu"),
                                      {{"None", -1, nullptr},
                                       {"Website Name", 0, nullptr},
                                       {"Page Name", 1, nullptr},
                                       {"Page Title", 2, nullptr},
                                       {"Page Description", 3, nullptr}});
    if (b.facts().projectCMS == QLatin1String("wordpress"))
        appendWordpressItems(b, feed, wordpressDataFeedTextEntries(), QStringLiteral("textDataFeedWithContextMenu"));
    // None has tag -1 because 0 already belongs to Website Name. As in imageMenu, the check waits
    // until the WordPress entries are in the list.
    checkByTag(feed, v.additionalInt(QStringLiteral("data")));

    Items head;
    // Besides adding the Header Level submenu, a heading shows Style before Alignment; plain text
    // has them the other way round.
    if (heading) {
        ContextMenuItem level = taggedList(b, QStringLiteral("Header Level"), QStringLiteral("setTextTagLevel"),
                                           {{"Header 1", 1, nullptr},
                                            {"Header 2", 2, nullptr},
                                            {"Header 3", 3, nullptr},
                                            {"Header 4", 4, nullptr},
                                            {"Header 5", 5, nullptr},
                                            {"Header 6", 6, nullptr}});
        // The tag equals the level, so a `type` of 3 checks Header 3.
        checkByTag(level, v.additionalInt(QStringLiteral("type")));
        head = compose(writer, level, style, alignment, s.changeColour);
    } else {
        head = compose(writer, alignment, style, s.changeColour);
    }
    // Spelled out instead of using withSharedTail because the Data Feed submenu sits between the
    // selectParent group and the cms item.
    return head + compose(sep(), b.item(QStringLiteral("Clear Formatting"), QStringLiteral("clearAllTextFormatting")),
                           b.item(QStringLiteral("Reset Alignment"), QStringLiteral("resetTextAlignment")), sep(),
                           b.item(QStringLiteral("Generate Lorem Ipsum"), QStringLiteral("generateLoremIpsum")), sep(),
                           s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses, sep(),
                           s.selectParent, s.selectAllMatching, s.wrapInDiv, sep(), feed, sep(), s.cms, sep(), s.copy,
                           s.cut, s.paste, sep(), s.move, s.duplicate, s.deleteItem, s.excludeFromExport, sep(),
                           s.breakpoint, s.interface);
}

// The tests run from top to bottom and the first match wins, so moving one can change the menu of
// a context that holds several markers. Most markers are searched for anywhere in the string;
// "svg-icon-fesk", "icon-fesk" and "divider-fesk" must be the whole string.
Items elementKindMenu(const Builder &b, const SharedItems &s, const QString &context, QString *contextImagePath)
{
    auto has = [&context](const char *marker) { return context.contains(QLatin1String(marker)); };
    if (has("button-fesk"))
        return buttonMenu(b, s);
    if (has("link-fesk"))
        return linkMenu(b, s);
    if (has("img-fesk"))
        return imageMenu(b, s, contextImagePath);
    if (has("carousel-fesk")) {
        const ContextMenuItem slides = objectList(b, QStringLiteral("Slides"), QStringLiteral("changeCarouselSlide"),
                                                  {{"Previous", "prev"}, {"Next", "next"}});
        return compose(slides, sep(), s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses,
                        s.removeClasses, sep(), s.selectParent, sep(), sep(), s.copy, s.cut, s.paste, sep(), s.move,
                        s.duplicate, s.deleteItem, s.excludeFromExport, sep(), s.breakpoint, s.interface);
    }
    // Compared as a whole, like the next test: "svg-icon-fesk" contains "icon-fesk", so a mere
    // search for the shorter marker would also accept the longer one.
    if (context == QLatin1String("svg-icon-fesk"))
        return withSharedTail(compose(b.item(QStringLiteral("Replace"), QStringLiteral("toggleIconManager")), sep()), s,
                              true, true);
    if (context == QLatin1String("icon-fesk"))
        return iconMenu(b, s);
    if (has("row-fesk"))
        return rowMenu(b, s);
    // A column has no items of its own. With the empty head the menu begins at customClasses,
    // without a stray separator on top.
    if (has("column-fesk"))
        return withSharedTail({}, s, false, false);
    if (has("option-select-fesk"))
        return withSharedTail(compose(b.item(QStringLiteral("Edit Items"), QStringLiteral("openOptionSelectEditor")),
                                       sep()),
                              s, true, true);
    if (has("alert-fesk"))
        return alertMenu(b, s);
    // Leaves out the interface item that ends the shared tail, as well as customClasses and
    // openClassManager, and therefore lists its items in full.
    if (has("code-widget-fesk"))
        return compose(b.item(QStringLiteral("Edit Code"), QStringLiteral("openCodeEditor")), sep(), s.selectParent,
                        s.wrapInDiv, sep(), s.cms, sep(), s.copy, s.cut, s.paste, sep(), s.copyClasses,
                        s.pasteClasses, s.removeClasses, sep(), s.move, s.duplicate, s.deleteItem,
                        s.excludeFromExport, sep(), s.breakpoint);
    // unwrapCMS stands where other kinds have the cms item.
    if (has("october-cms-fesk"))
        return compose(s.selectParent, s.wrapInDiv, sep(), s.unwrapCMS, sep(), s.copy, s.cut, s.paste, sep(),
                        s.copyClasses, s.pasteClasses, s.removeClasses, sep(), s.move, s.duplicate, s.deleteItem,
                        s.excludeFromExport, sep(), s.breakpoint, s.interface);
    if (has("device-fesk"))
        return deviceMenu(s);
    if (has("video-fesk"))
        return compose(b.item(QStringLiteral("Change Video"), QStringLiteral("changeVideo")), sep()) + deviceMenu(s);
    // This kind offers the two class items alone: nothing to copy, move, duplicate or delete.
    if (has("nav-menu-fesk"))
        return compose(s.customClasses, s.openClassManager);
    if (context == QLatin1String("divider-fesk"))
        return defaultMenu(s);
    // These markers are short words that may occur inside a longer context, so the kinds above are
    // tried first. A context that holds both "input" and "custom-fesk" ends here and gets the form
    // field menu.
    if (has("input") || has("textarea"))
        return formFieldMenu(b, s, context);
    if (has("custom-fesk"))
        return customComponentMenu(b, s);
    // A context that matches no marker still gets a usable menu instead of an empty list.
    return defaultMenu(s);
}

} // namespace zunds::contextmenu
