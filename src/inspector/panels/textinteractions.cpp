/*
 * Works out what the interaction section shows for the selected element and builds the editor
 * calls its controls send. interactionFill turns the selection's interaction map into one plain
 * struct, choosing sub-views, heights and menu rows by the numeric type. registerInteractionFills
 * connects this to the sidebar model: a section fill sets the height and refreshes the shared
 * InteractionSectionState, while a fill per host kind reveals the section and hides the types that
 * kind does not offer. The type numbers used in the switch, the type menu and the hidden tag sets
 * are the same and have to change together.
 */
#include "inspector/panels/textinteractions.h"

#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarmodel.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"
#include "model/text/valuechecks.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

using V = InteractionView;

// Reads one entry as text and passes it through checkForEmptyObjValues, so the comparisons in this
// file work on the normalised value. A missing key reaches selectionText as an invalid QVariant.
QString valueOf(const QVariantMap &map, const char *key)
{
    return checkForEmptyObjValues(selectionText(map.value(QLatin1String(key))));
}

// Serves both the new-tab and the nofollow check box: either one is ticked when checkLinkTarget
// turns the stored text into "1".
bool newTabValue(const QString &value)
{
    return checkLinkTarget(value) == QLatin1String("1");
}

void fillLightbox(InteractionFill &fill, const QVariantMap &interaction)
{
    // Height of the plain type, overwritten below for types 2 and 3. In all three cases the
    // section is 72 taller than the lightbox view: 209 and 137, 268 and 196, 341 and 269.
    fill.sectionHeight = 209;
    fill.lightboxType = selectionInteger(interaction.value(QStringLiteral("lightboxType")));
    // Types other than 2 and 3, including 0, count as type 1.
    if (fill.lightboxType != 2 && fill.lightboxType != 3)
        fill.lightboxType = 1;
    fill.lightboxPath = valueOf(interaction, "path");
    if (fill.lightboxType == 3) {
        fill.sectionHeight = 341;
        // The prefix also covers https addresses. Other paths are passed on unchanged in
        // lightboxVideoURL with the online flag off.
        fill.lightboxVideoOnline = fill.lightboxPath.startsWith(QLatin1String("http"));
        fill.lightboxVideoURL = fill.lightboxPath;
        fill.lightboxAutoplay = selectionFlag(interaction.value(QStringLiteral("autoplay")));
        fill.lightboxViewHeight = 269;
    } else if (fill.lightboxType == 2) {
        fill.sectionHeight = 268;
        fill.lightboxViewHeight = 196;
    } else {
        fill.lightboxViewHeight = 137;
    }
    fill.views.insert(V::LightBox);
    fill.lightboxID = valueOf(interaction, "id");
    fill.lightboxCaption = valueOf(interaction, "caption");
    fill.lightboxFrameTag = selectionInteger(interaction.value(QStringLiteral("frame")));
}

} // namespace

// Each pair keeps the section 60 taller than the view, as in 248 and 308. An empty or unknown
// checkout type gets the tallest pair, and the names are matched case-sensitively.
EcommerceHeights ecommerceHeights(const QString &checkoutType)
{
    if (checkoutType == QLatin1String("paddle"))
        return {248, 308};
    if (checkoutType == QLatin1String("stripe"))
        return {217, 277};
    if (checkoutType == QLatin1String("gumroad"))
        return {110, 170};
    if (checkoutType == QLatin1String("ecwid"))
        return {82, 142};
    return {348, 408};
}

InteractionFill interactionFill(const QVariantMap &interaction, bool expanded)
{
    InteractionFill fill;
    const QString type = selectionText(interaction.value(QStringLiteral("type")));
    // "mixed" and "none" are words in the same entry that otherwise holds a number, so they have
    // to be handled before the entry is read as an integer. Both return at once with the low
    // height of 71.
    if (type == QLatin1String("mixed")) {
        fill.mixed = true;
        fill.typeTag = 99;
        fill.typeTitle = QStringLiteral("Mixed");
        fill.sectionHeight = 71;
        return fill;
    }
    if (type == QLatin1String("none") || type.isEmpty()) {
        fill.none = true;
        fill.typeTag = 0;
        fill.typeTitle = QStringLiteral("None");
        fill.sectionHeight = 71;
        return fill;
    }
    fill.hasValues = true;
    // A collapsed section returns with the struct's defaults: height 132, no views and no type
    // title.
    if (!expanded)
        return fill;
    const int tag = selectionInteger(interaction.value(QStringLiteral("type")));
    const PresetMenu *menu = presetMenu(QStringLiteral("interactionTypeBtn"));
    // A missing menu and an unknown tag both give -1, which guards the items access below. The
    // switch still runs on the raw tag, so the view does not depend on the menu having an item for
    // it.
    const int index = menu ? presetIndexForTag(*menu, tag) : -1;
    fill.typeTag = index < 0 ? -1 : tag;
    fill.typeTitle = index < 0 ? QString() : menu->items.at(index).title();
    // Used by the types that offer the link check boxes: 1, 2, 8 and 10. They leave sectionHeight
    // at its default of 132.
    auto withChecks = [&](InteractionView view) {
        fill.views.insert(view);
        fill.checksShown = true;
        fill.targetChecked = newTabValue(valueOf(interaction, "target"));
        fill.noFollowChecked = newTabValue(valueOf(interaction, "nofollow"));
    };
    switch (tag) {
    case 1:
        withChecks(V::Page);
        fill.pageID = valueOf(interaction, "page");
        break;
    case 2:
        withChecks(V::URL);
        fill.url = valueOf(interaction, "url");
        break;
    // These two types have no values to edit, so no view is added and the height equals that of
    // "None".
    case 3:
    case 5:
        fill.sectionHeight = 71;
        break;
    case 4: {
        fill.sectionHeight = 143;
        fill.views.insert(V::ScrollTo);
        // The IDs arrive as one string with a five-character separator. Splitting an empty string
        // yields one empty entry, which scrollToMenu drops.
        fill.scrollItems = scrollToMenu(valueOf(interaction, "scrollZunds").split(QStringLiteral("/*,*/")));
        // For this type "target" names the scroll destination, not the new-tab setting that
        // withChecks reads from the same key.
        const QString target = valueOf(interaction, "target");
        // Stays on "Top of page" when nothing matches. A stored "0" gives index 2, because "Next
        // Zund" is third in the menu.
        fill.scrollIndex = 0;
        for (int i = 0; i < fill.scrollItems.size(); ++i)
            if (fill.scrollItems.at(i).value == target) {
                fill.scrollIndex = i;
                break;
            }
        fill.speed = valueOf(interaction, "speed");
        break;
    }
    case 6:
        fillLightbox(fill, interaction);
        break;
    case 7:
        fill.views.insert(V::Visibility);
        fill.targetID = valueOf(interaction, "id");
        fill.sectionHeight = 106;
        break;
    case 8: {
        withChecks(V::Download);
        // QFileInfo just takes the path text apart here, so the file need not exist:
        // "files/menu.pdf" gives "menu.pdf".
        const QString name = replaceASCIIChars(QFileInfo(valueOf(interaction, "path")).fileName());
        fill.downloadTitle = name;
        break;
    }
    case 9: {
        fill.modalItems = modalIDMenu(valueOf(interaction, "modalIDArray").split(QLatin1Char(',')));
        fill.views.insert(V::ModalSelect);
        fill.sectionHeight = 106;
        const QString id = valueOf(interaction, "id");
        fill.modalIndex = -1;
        // Starts at 1 so that the "No Selection" row cannot match. There is no break, so the last
        // of several equal IDs is chosen; without a match the index stays -1.
        for (int i = 1; i < fill.modalItems.size(); ++i)
            if (fill.modalItems.at(i).value == id)
                fill.modalIndex = i;
        break;
    }
    case 10: {
        withChecks(V::WordpressLink);
        const PresetMenu *wordpress = presetMenu(QStringLiteral("interactionWordpressLinkSelectPopBtn"));
        // An unknown shortcode gives a negative index, which is raised to 0 to select the first
        // item.
        fill.wordpressIndex = wordpress ? std::max(0, presetIndexForType(*wordpress, valueOf(interaction, "shortcode")))
                                        : 0;
        break;
    }
    case 11:
        fill.views.insert(V::ToggleClass);
        fill.targetID = valueOf(interaction, "id");
        fill.toggleClass = valueOf(interaction, "class");
        fill.sectionHeight = 143;
        break;
    case 12:
        fill.views.insert(V::Telephone);
        fill.number = valueOf(interaction, "number");
        fill.sectionHeight = 106;
        break;
    case 13:
        fill.views.insert(V::MailTo);
        fill.email = valueOf(interaction, "email");
        fill.sectionHeight = 106;
        break;
    case 14: {
        fill.views.insert(V::Ecommerce);
        fill.checkoutType = valueOf(interaction, "checkout-type");
        const EcommerceHeights heights = ecommerceHeights(fill.checkoutType);
        fill.ecommerceViewHeight = heights.view;
        fill.sectionHeight = heights.section;
        // The whole map is handed on, since the fill itself keeps just the checkout type and the
        // heights of this view.
        fill.interaction = interaction;
        break;
    }
    case 15:
        fill.views.insert(V::Custom);
        fill.interaction = interaction;
        fill.sectionHeight = 208;
        break;
    // Other numbers keep the default height and show no view.
    default:
        break;
    }
    return fill;
}

QList<InteractionMenuItem> scrollToMenu(const QStringList &ids)
{
    // The fixed rows come first and are not sorted. Their values are the codes interactionFill
    // compares with the stored target.
    QList<InteractionMenuItem> items = {{QStringLiteral("Top of page"), QStringLiteral("1")},
                                        {QStringLiteral("Bottom of page"), QStringLiteral("2")},
                                        {QStringLiteral("Next Zund"), QStringLiteral("0")}};
    QStringList sorted = ids;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps IDs that the collator treats as equal, such as "Intro" and "intro", in
    // the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    for (const QString &id : std::as_const(sorted))
        if (!id.isEmpty())
            items << InteractionMenuItem{id, id};
    return items;
}

// The first row uses its own title as value instead of an empty string, and interactionFill relies
// on it being at index 0.
QList<InteractionMenuItem> modalIDMenu(const QStringList &ids)
{
    QList<InteractionMenuItem> items = {{QStringLiteral("No Selection"), QStringLiteral("No Selection")}};
    for (const QString &id : ids)
        if (!id.isEmpty())
            items << InteractionMenuItem{id, id};
    return items;
}

// Records are not filtered, so a record at position n sits at menu index n + 1, and one without a
// name gives an empty title.
QList<InteractionMenuItem> formSuccessInteractionMenu(const QVariantList &customInteractions)
{
    QList<InteractionMenuItem> items = {{QStringLiteral("None"), QString()}};
    for (const QVariant &entry : customInteractions) {
        const QVariantMap record = entry.toMap();
        items << InteractionMenuItem{record.value(QStringLiteral("name")).toString(),
                                     record.value(QStringLiteral("interaction-id")).toString()};
    }
    return items;
}

// `tag` is one of the type numbers interactionFill switches on, sent as an integer.
EditorCall interactionTypeCall(int tag)
{
    return std::move(EditorCall(QStringLiteral("setInteractionType")).integer(tag));
}

EditorCall interactionPageCall(const QString &pageID)
{
    return std::move(EditorCall(QStringLiteral("setInteractionPageID")).text(pageID));
}

EditorCall interactionTargetCall(bool on)
{
    return std::move(EditorCall(QStringLiteral("toggleURLTargetAttribute")).integer(on ? 1 : 0));
}

EditorCall interactionNoFollowCall(bool on)
{
    return std::move(EditorCall(QStringLiteral("toggleURLNoFollowAttribute")).integer(on ? 1 : 0));
}

EditorCall interactionScrollTargetCall(const QString &target)
{
    return std::move(EditorCall(QStringLiteral("setScrollToInteractionTarget")).text(target));
}

// Unlike the interaction type, this tag travels as text: 2 is sent as "2".
EditorCall lightboxTypeCall(int tag)
{
    return std::move(EditorCall(QStringLiteral("setLightboxInteractionType")).text(QString::number(tag)));
}

EditorCall lightboxFrameCall(const QString &cls)
{
    return std::move(EditorCall(QStringLiteral("setLightboxFrameStyle")).text(cls));
}

// The flag goes out as the text "1" or "0", whereas the new-tab and nofollow calls send integers.
EditorCall lightboxAutoplayCall(bool on)
{
    return std::move(EditorCall(QStringLiteral("setLightboxVideoAutoPlay")).text(on ? QStringLiteral("1") : QStringLiteral("0")));
}

EditorCall chooseLightboxVideoCall()
{
    return EditorCall(QStringLiteral("chooseLightboxVideo"));
}

EditorCall chooseLightboxImageCall()
{
    return EditorCall(QStringLiteral("chooseLightboxImage"));
}

EditorCall interactionDownloadCall(const QString &path)
{
    return std::move(EditorCall(QStringLiteral("setInteractionDownloadFilePath")).text(path));
}

EditorCall interactionModalCall(const QString &id)
{
    return std::move(EditorCall(QStringLiteral("setInteractionModalID")).text(id));
}

EditorCall interactionWordpressCall(const QString &shortcode)
{
    return std::move(EditorCall(QStringLiteral("setInteractionWordpressShortcode")).text(shortcode));
}

// An empty ID corresponds to the "None" row of formSuccessInteractionMenu.
EditorCall formSuccessInteractionCall(const QString &interactionID)
{
    return std::move(EditorCall(QStringLiteral("setFormSuccessInteraction")).text(interactionID));
}

// The visibility and toggle-class fields share one attribute, just as interactionFill reads
// targetID from "id" for both types. The lightbox fields use their own "data-lightbox" prefix.
const QList<InteractionField> &interactionFields()
{
    static const QList<InteractionField> fields = {
        {"interactionURLField", "data-interaction-url"},
        {"interactionScrollToSpeedField", "data-interaction-speed"},
        {"interactionVisibilityField", "data-interaction-id"},
        {"interactionToggleClassTargetField", "data-interaction-id"},
        {"interactionToggleClassField", "data-interaction-class"},
        {"interactionTelephoneNumberField", "data-interaction-number"},
        {"interactionEmailField", "data-interaction-email"},
        {"interactionLightBoxIDField", "data-lightbox-gallery"},
        {"interactionLightBoxCaptionField", "data-lightbox-caption"},
    };
    return fields;
}

// The sets hold type numbers of interactionFill: 6 is the lightbox, and 3 and 5 are the types
// without values. The kind strings have to equal what SidebarModel::kind() returns.
const QList<InteractionHostKind> &interactionHostKinds()
{
    static const QList<InteractionHostKind> kinds = {
        {QStringLiteral("Button"), {6}},     {QStringLiteral("Link"), {3, 6}},
        {QStringLiteral("Icon"), {3, 5, 6}}, {QStringLiteral("SVG Icon"), {3, 5, 6}},
        {QStringLiteral("Image"), {3, 5}},
    };
    return kinds;
}

// One instance, created on first use and handed out by mutable reference; each section fill
// overwrites all three fields.
InteractionSectionState &interactionSectionState()
{
    static InteractionSectionState state;
    return state;
}

void registerInteractionFills(SidebarModel &model)
{
    model.registerSectionFill(SidebarSection::Interactions, [](SidebarModel &m) {
        const QVariantMap interaction = m.selection().value(QStringLiteral("interaction")).toMap();
        InteractionSectionState &state = interactionSectionState();
        state.expanded = sectionExpanded(SidebarSection::Interactions, m.environment().storedFlag);
        // Copies the tags hidden up to this moment, so a kind fill has to run earlier for its tags
        // to be included.
        state.hiddenTags = m.hiddenInteractionTags();
        state.selectionInteractionType = selectionText(interaction.value(QStringLiteral("type")));
        // The complete fill is computed, but just its height is used here; a collapsed section
        // therefore reports 132 unless its type is mixed or none.
        m.setInteractionSectionHeight(interactionFill(interaction, state.expanded).sectionHeight);
    });
    for (const InteractionHostKind &host : interactionHostKinds()) {
        // `host` is captured by value, so the callback carries its own copy of the kind and its
        // tags.
        model.registerKindFill(host.kind, [host](SidebarModel &m) {
            if (m.kind() != host.kind)
                return;
            // An SVG icon inside a link or button takes its host's interaction.
            if (host.kind == QLatin1String("SVG Icon") &&
                selectionFlag(m.selection().value(QStringLiteral("additional")).toMap().value(QStringLiteral("nested"))))
                return;
            // Reveals the section first, then removes this kind's unsupported types from the menu;
            // for "Link" those are 3 and 6.
            m.setHidden(SidebarSection::Interactions, false);
            for (int tag : host.hiddenTags)
                m.hideInteractionTag(tag, true);
        });
    }
}

} // namespace zunds
