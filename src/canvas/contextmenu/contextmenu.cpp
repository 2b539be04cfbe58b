// The canvas context menu: what the context string names, the items every
// element menu shares, and the default, multiple-selection and grid menus.
#include "canvas/contextmenu/contextmenubuilder.h"

#include "colours/colourtext.h"
#include "platform/preferences.h"

namespace zunds {

namespace contextmenu {

namespace {

// Qt maps CTRL to the Command key on macOS, so one set of shortcuts serves all platforms.
constexpr auto Ctrl = Qt::CTRL;
constexpr auto Alt = Qt::ALT;

// Missing, empty and non-numeric values all give 0, so callers cannot tell them from a real zero.
// Surrounding spaces are accepted: " 7 " gives 7, but "12px" gives 0.
int textToInt(const QVariant &value)
{
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The additional, parent and selection values are separate maps, so the same key may give a
// different answer depending on which reader is used.
int SelectionValues::additionalInt(const QString &key) const
{
    return textToInt(additional().value(key));
}

bool SelectionValues::additionalFlag(const QString &key) const
{
    return prefFlagValue(additional().value(key));
}

bool SelectionValues::parentFlag(const QString &key) const
{
    return prefFlagValue(m_parent.value(key));
}

int SelectionValues::integer(const QString &key) const
{
    return textToInt(m_selection.value(key));
}

bool SelectionValues::flag(const QString &key) const
{
    return prefFlagValue(m_selection.value(key));
}

// Uses the title exactly as given. This is the one for class names and other texts that must not
// be translated.
ContextMenuItem Builder::plain(const QString &title, const QString &action, int tag, const QVariant &represented) const
{
    ContextMenuItem item;
    item.title = title;
    item.action = action;
    item.tag = tag;
    item.representedObject = represented;
    return item;
}

// The title serves as the translation key, so pass the source text and not one that has already
// been through `tr`.
ContextMenuItem Builder::item(const QString &title, const QString &action, int tag, const QVariant &represented) const
{
    return plain(tr(title), action, tag, represented);
}

// `hasSubmenu` is set even for an empty list, so an item whose submenu has no entries can still be
// told from an ordinary item. Pass false for `localise` when the title is a fixed name.
ContextMenuItem Builder::submenu(const QString &title, ContextMenuItems items, bool localise) const
{
    ContextMenuItem item = plain(localise ? tr(title) : title, QString());
    item.hasSubmenu = true;
    item.submenu = std::move(items);
    return item;
}

// Marks the first matching entry and stops. Marks already set on other entries are not cleared, so
// call it on a freshly built menu. Without a match nothing changes.
void checkByTag(ContextMenuItem &menu, int tag)
{
    for (ContextMenuItem &item : menu.submenu)
        if (!item.separator && item.tag == tag) {
            item.state = ContextMenuItem::State::On;
            return;
        }
}

// An invalid variant converts to an empty text, so without the validity test an empty `value`
// would tick the first entry that carries no object.
void checkByObject(ContextMenuItem &menu, const QString &value)
{
    for (ContextMenuItem &item : menu.submenu)
        if (!item.separator && item.representedObject.isValid() && item.representedObject.toString() == value) {
            item.state = ContextMenuItem::State::On;
            return;
        }
}

// The tag holds the opposite of the present state, 0 when on and 1 when off, so the action can
// read from it the value to switch to.
void setToggle(ContextMenuItem &item, bool on)
{
    item.state = on ? ContextMenuItem::State::On : ContextMenuItem::State::Off;
    item.tag = on ? 0 : 1;
}

namespace {

// The project's CMS setting decides which entries are possible, and for "static" the blocks around
// the selection narrow them further. Any other setting gives a submenu without entries.
ContextMenuItem cmsSubmenu(const Builder &b)
{
    const SelectionValues &v = b.values();
    const bool cushy = v.parentFlag(QStringLiteral("cushyBlock"));
    const bool surreal = v.parentFlag(QStringLiteral("surrealBlock"));
    const bool repeat = v.parentFlag(QStringLiteral("surrealRepeatBlock"));
    // The Surreal titles are already translated when their verb is swapped, so the translated
    // words are needed here. The swap takes effect only if the translated title contains the
    // translation of "Make" exactly, case included. The Cushy item instead picks between two whole
    // titles.
    const QString make = b.tr(QStringLiteral("Make"));
    const QString remove = b.tr(QStringLiteral("Remove"));

    const ContextMenuItem cushyItem = b.item(
        cushy ? QStringLiteral("Remove Cushy CMS Editable") : QStringLiteral("Make Cushy CMS Editable"),
        QStringLiteral("toggleCMSClass"), 0);
    ContextMenuItem editable = b.item(QStringLiteral("Make Surreal CMS Editable"), QStringLiteral("toggleCMSClass"), 1);
    if (surreal)
        editable.title.replace(make, remove);
    ContextMenuItem repeatable =
        b.item(QStringLiteral("Make Surreal CMS Repeatable"), QStringLiteral("toggleCMSClass"), 2);
    if (repeat)
        repeatable.title.replace(make, remove);

    ContextMenuItems items;
    const QString cms = b.facts().projectCMS;
    // Inside a Cushy block only its removal is offered, and inside a Surreal block only the two
    // Surreal entries, so the two systems are not mixed. The Cushy test comes first and wins when
    // both kinds of block are present.
    if (cms == QLatin1String("static")) {
        if (cushy)
            items = {cushyItem};
        else if (surreal || repeat)
            items = {editable, repeatable};
        else
            items = {cushyItem, editable, repeatable};
    } else if (cms == QLatin1String("cushy")) {
        items = {cushyItem};
    } else if (cms == QLatin1String("surreal")) {
        items = {editable, repeatable};
    }
    return b.submenu(QStringLiteral("CMS"), items, false);
}

// Here the verb is swapped in the source text before `item` translates it, so "Show Inspector" and
// "Show Layer Tree" need translations of their own. The tag tells the shared action which panel is
// meant: 0 for the layer tree, 1 for the inspector.
ContextMenuItem interfaceSubmenu(const Builder &b)
{
    QString layers = QStringLiteral("Hide Layer Tree");
    QString inspector = QStringLiteral("Hide Inspector");
    if (b.facts().layerTreeHidden)
        layers.replace(QStringLiteral("Hide"), QStringLiteral("Show"));
    if (b.facts().inspectorHidden)
        inspector.replace(QStringLiteral("Hide"), QStringLiteral("Show"));
    return b.submenu(QStringLiteral("Interface"), {b.item(layers, QStringLiteral("hideSideBar"), 0),
                                                   b.item(inspector, QStringLiteral("hideSideBar"), 1)});
}

// The order of the calls is the order in the menu, while the tag names the kind of parent to the
// action. Entries can therefore be moved freely, but their tags must stay. For a "column-fesk"
// context inside a form the result is Form, Row, Zund.
ContextMenuItem selectParentSubmenu(const Builder &b, const QString &context)
{
    const SelectionValues &v = b.values();
    const QString action = QStringLiteral("selectParentObject");
    ContextMenuItems items;
    auto add = [&](bool condition, const QString &title, int tag, bool localise = true) {
        if (condition)
            items << (localise ? b.item(title, action, tag) : b.plain(title, action, tag));
    };
    add(v.parentFlag(QStringLiteral("container")), QStringLiteral("Div Container"), 19);
    add(v.parentFlag(QStringLiteral("alert")), QStringLiteral("Alert"), 11);
    add(v.parentFlag(QStringLiteral("device")), QStringLiteral("Device"), 10);
    // The block is not offered as a parent when the context already names that kind of block.
    add(v.parentFlag(QStringLiteral("pulseBlock")) && !context.contains(QLatin1String("pulse-cms-fesk")),
        QStringLiteral("Pulse Block"), 8, false);
    add(v.parentFlag(QStringLiteral("octoberBlock")) && !context.contains(QLatin1String("october-cms-fesk")),
        QStringLiteral("October CMS Content Block"), 9, false);
    add(v.parentFlag(QStringLiteral("form")), QStringLiteral("Form"), 3);
    add(v.parentFlag(QStringLiteral("list")), QStringLiteral("List"), 7);
    add(v.parentFlag(QStringLiteral("cardHead")), QStringLiteral("Card Head"), 5);
    add(v.parentFlag(QStringLiteral("cardBody")), QStringLiteral("Card Body"), 21);
    add(v.parentFlag(QStringLiteral("cardFoot")), QStringLiteral("Card Footer"), 6);
    add(v.parentFlag(QStringLiteral("card")), QStringLiteral("Card"), 4);
    // Column and Row depend on the context alone and not on a parent flag. The last entry is
    // unconditional, so this submenu is never empty.
    add(!context.contains(QLatin1String("column-fesk")), QStringLiteral("Column"), 2);
    add(!context.contains(QLatin1String("row-fesk")), QStringLiteral("Row"), 1);
    add(true, QStringLiteral("Zund"), 0, false);
    return b.submenu(QStringLiteral("Select Parent"), items);
}

// Each class name is both the title and the represented object, so the edit action gets the name
// untranslated. With two spaces in "btn  big" the split gives three parts: the badge shows 3 and
// the menu lists two names.
ContextMenuItem customClassesSubmenu(const Builder &b)
{
    const QString classes = b.values().text(QStringLiteral("classes"));
    ContextMenuItems items;
    ContextMenuItem menu = b.submenu(QStringLiteral("Custom Classes"), {});
    if (!classes.isEmpty()) {
        const QStringList parts = classes.split(QLatin1Char(' '));
        // The badge counts the parts, empty ones between double spaces too.
        menu.badge = int(parts.size());
        for (const QString &name : parts)
            if (!name.isEmpty())
                items << b.plain(name, QStringLiteral("editCustomClass"), 0, name);
    } else {
        // The empty action makes this a mere notice; the badge keeps its default.
        items << b.item(QStringLiteral("No Classes Assigned"), QString());
    }
    menu.submenu = items;
    return menu;
}

// Tags 1 to 4 run from the widest range to the narrowest. The ranges meet without overlap: 992px
// still belongs to LG and 991px to MD.
ContextMenuItem breakpointSubmenu(const Builder &b)
{
    const QString action = QStringLiteral("setViewMode");
    return b.submenu(QStringLiteral("Breakpoint"), {b.plain(QStringLiteral("LG (1200px → 992px)"), action, 1),
                                                    b.plain(QStringLiteral("MD (991px → 768px)"), action, 2),
                                                    b.plain(QStringLiteral("SM (767px → 576px)"), action, 3),
                                                    b.plain(QStringLiteral("XS (575px → 0px)"), action, 4)});
}

// Takes the item by value and returns the changed copy, so it can wrap a builder call in one
// expression.
ContextMenuItem keyed(ContextMenuItem item, QKeyCombination key)
{
    item.keyEquivalent = key;
    return item;
}

// The marker in the context selects the title and the class name that goes with the item:
// "grid-control-gap-row" gives "Reset Height" with `row-gap`. No marker contains another, so the
// table order does not matter. An unknown grid control gets "Reset Width" with no class name set.
ContextMenuItems gridControlMenu(const Builder &b, const QString &context)
{
    struct Marker
    {
        const char *marker;
        const char *className;
        const char *title;
    };
    static const Marker markers[] = {
        {"grid-control-size-col", "grid-template-columns", "Reset Width"},
        {"grid-control-gap-col", "column-gap", "Reset Width"},
        {"grid-control-size-row", "grid-template-rows", "Reset Height"},
        {"grid-control-gap-row", "row-gap", "Reset Height"},
    };
    ContextMenuItem item = b.item(QStringLiteral("Reset Width"), QStringLiteral("resetGridValue"));
    for (const Marker &m : markers)
        if (context.contains(QLatin1String(m.marker))) {
            item = b.item(QLatin1String(m.title), QStringLiteral("resetGridValue"));
            item.itemClassName = QLatin1String(m.className);
            break;
        }
    return {item};
}

} // namespace

// Builds the whole set for each request, and the menus then pick what they show, so the order of
// the assignments has no effect on any menu. Only the parent submenu looks at the context; the
// rest depends on the facts and the selection's values.
SharedItems buildSharedItems(const Builder &b, const QString &context)
{
    const SelectionValues &v = b.values();
    SharedItems s;
    s.cms = cmsSubmenu(b);
    s.unwrapCMS = b.item(QStringLiteral("Unwrap CMS Content"), QStringLiteral("unwrapCMSContent"));
    s.interface = interfaceSubmenu(b);
    s.selectParent = selectParentSubmenu(b, context);
    s.selectAllMatching = b.submenu(QStringLiteral("Select All Matching"),
                                    {b.item(QStringLiteral("In Zund"), QStringLiteral("selectAllMatchingElements"), 0),
                                     b.item(QStringLiteral("On Page"), QStringLiteral("selectAllMatchingElements"), 1)});
    s.wrapInDiv = b.item(QStringLiteral("Wrap in Div Container"), QStringLiteral("wrapInDiv"));
    s.deleteItem = keyed(b.item(QStringLiteral("Delete"), QStringLiteral("deleteObject")), Ctrl | Qt::Key_Backspace);
    s.duplicate = keyed(b.item(QStringLiteral("Duplicate"), QStringLiteral("duplicateObject")), Ctrl | Qt::Key_D);
    s.changeColour = b.item(QStringLiteral("Change Colour"), QStringLiteral("activateColorManager"));
    const QString swatch = b.facts().activeSwatch;
    if (!swatch.isEmpty()) {
        // An active swatch without a known hex value is shown as white. With no active swatch the
        // colour is left unset.
        const auto hex = b.facts().swatchHexes.constFind(swatch);
        s.changeColour.swatchColour =
            hex == b.facts().swatchHexes.cend() ? QColor(Qt::white) : hexToNSColor(hex.value()).toQColor();
    }
    s.excludeFromExport = b.item(QStringLiteral("Exclude From Export"), QStringLiteral("toggleExcludeFromExport"));
    s.excludeFromExport.state =
        v.flag(QStringLiteral("excludeFromExport")) ? ContextMenuItem::State::On : ContextMenuItem::State::Off;
    s.move = b.submenu(QStringLiteral("Move"), {b.item(QStringLiteral("Up"), QStringLiteral("nudgeUp")),
                                                b.item(QStringLiteral("Down"), QStringLiteral("nudgeDown"))});
    // Each entry carries its position both as a tag and as text, so either `checkByTag` or
    // `checkByObject` can tick the current one.
    s.alignment = b.submenu(QStringLiteral("Alignment"),
                            {b.item(QStringLiteral("Left"), QStringLiteral("alignPosition"), 1, QStringLiteral("left")),
                             b.item(QStringLiteral("Center"), QStringLiteral("alignPosition"), 2, QStringLiteral("center")),
                             b.item(QStringLiteral("Right"), QStringLiteral("alignPosition"), 3, QStringLiteral("right"))});
    s.customClasses = customClassesSubmenu(b);
    s.breakpoint = breakpointSubmenu(b);
    s.openClassManager = b.item(QStringLiteral("Open Class Manager"), QStringLiteral("openClassManager"));
    s.copy = keyed(b.item(QStringLiteral("Copy"), QStringLiteral("copy")), Ctrl | Qt::Key_C);
    s.cut = keyed(b.item(QStringLiteral("Cut"), QStringLiteral("cut")), Ctrl | Qt::Key_X);
    s.paste = keyed(b.item(QStringLiteral("Paste"), QStringLiteral("paste")), Ctrl | Qt::Key_V);
    // The class commands use the same keys as copy, paste and delete, with Alt added to keep them
    // apart.
    s.copyClasses =
        keyed(b.item(QStringLiteral("Copy Classes"), QStringLiteral("copyClasses")), Ctrl | Alt | Qt::Key_C);
    s.pasteClasses = keyed(b.item(QStringLiteral("Paste Classes"), QStringLiteral("pasteClasses")),
                           Ctrl | Alt | Qt::Key_V);
    s.removeClasses = keyed(b.item(QStringLiteral("Remove Classes"), QStringLiteral("removeClasses")),
                            Ctrl | Alt | Qt::Key_Backspace);
    return s;
}

// Contains no CMS, parent, matching, wrapping, colour or alignment items; a menu that needs those
// has to add them itself.
ContextMenuItems defaultMenu(const SharedItems &s)
{
    return compose(s.customClasses, s.openClassManager, s.copyClasses, s.pasteClasses, s.removeClasses, sep(),
                    s.copy, s.cut, s.paste, sep(), s.move, s.duplicate, s.deleteItem, s.excludeFromExport, sep(),
                    s.breakpoint, s.interface);
}

} // namespace contextmenu

// The kinds are recognised by substring tests, so their order decides when a context holds several
// markers, and a new marker must not contain one that is tested earlier. "hide" anywhere in the
// context suppresses the menu before anything is built. `contextImagePath` is handed only to the
// element kind menu and stays untouched on the other paths.
ContextMenuItems getMenuItemArray(const QString &context, const ContextMenuFacts &facts, QString *contextImagePath)
{
    using namespace contextmenu;
    if (context.contains(QLatin1String("hide")))
        return {};
    const Builder b(facts);
    // Grid controls are considered only when no element marker is present. A context with neither
    // gives an empty menu.
    const bool element = context.contains(QLatin1String("-fesk")) || context.contains(QLatin1String("zund")) ||
                         context.contains(QLatin1String("multi-select"));
    if (!element)
        return context.contains(QLatin1String("grid-control-")) ? gridControlMenu(b, context) : ContextMenuItems{};

    const SharedItems s = buildSharedItems(b, context);
    // Tested before "zund", so a context holding both markers gets the menu for several elements.
    // That menu leaves out the class items and Move.
    if (context.contains(QLatin1String("multi-select")))
        return compose(s.copy, s.cut, s.paste, sep(), s.duplicate, s.deleteItem, s.excludeFromExport, sep(),
                        s.breakpoint, s.interface);
    if (context.contains(QLatin1String("zund")))
        return sectionMenu(b, s);
    // Paragraphs, headings and labels share one menu, and the flag tells it whether the context
    // names a heading.
    if (context.contains(QLatin1String("p-fesk")) || context.contains(QLatin1String("h-fesk")) ||
        context.contains(QLatin1String("label-fesk")))
        return textMenu(b, s, context.contains(QLatin1String("h-fesk")));
    return elementKindMenu(b, s, context, contextImagePath);
}

// Pairs the macOS bundle identifier of each editor with the name to display. The list is built
// once, so the reference stays valid.
const QList<std::pair<QString, QString>> &imageEditorIdentifiers()
{
    static const QList<std::pair<QString, QString>> editors = {
        {QStringLiteral("com.adobe.Photoshop"), QStringLiteral("Photoshop")},
        {QStringLiteral("com.seriflabs.affinityphoto"), QStringLiteral("Affinity Photo")},
        {QStringLiteral("com.pixelmatorteam.pixelmator"), QStringLiteral("Pixelmator")},
        {QStringLiteral("com.bohemiancoding.sketch3"), QStringLiteral("Sketch")},
        {QStringLiteral("com.seriflabs.affinitydesigner"), QStringLiteral("Affinity Designer")},
        {QStringLiteral("com.adobe.Illustrator"), QStringLiteral("Illustrator")},
    };
    return editors;
}

} // namespace zunds
