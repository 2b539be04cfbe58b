/*
 * Turns the description of the current selection into the state the sidebar shows: title, panel
 * tab, hidden sections, class tokens, and the animation and scroll effect values. Each call to
 * setSidebarData takes the selection and a fresh environment and runs a fixed list of steps over
 * shared member state, so later steps build on earlier ones and may override them. Registered
 * fills are called from these steps, by panel kind or by section, and need to be registered before
 * the selection they should act on arrives. The animation and scroll effect results are also
 * passed on to the interaction hooks.
 */
#include "inspector/sidebarmodel.h"

#include "assets/assethooks.h"
#include "classes/classnames.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebartables.h"
#include "interactions/interactionhooks.h"
#include "model/text/valuechecks.h"

namespace zunds {

namespace {

using S = SidebarSection;

// The sections every fill starts with hidden; the others start shown.
const QList<SidebarSection> &hiddenByDefault()
{
    // Of the 29 sections these 20 start hidden. The nine that start shown are Alignment, Colour,
    // Margin, Size, ScrollFX, Animation, CustomAttr, Tooltip and ElementNote, though Alignment
    // then takes the result of its own step.
    static const QList<SidebarSection> sections = {
        S::Theme,          S::ZundEdge,         S::ZundMask,    S::ZundWrapper,   S::ImageMask,
        S::BootstrapTheme, S::Interactions,     S::TextDataSource, S::HorizontalScroll, S::StackedArea,
        S::RandomArea,     S::ElementHTML,      S::CodeLink,    S::SpanText,      S::Embellish,
        S::Globals,        S::FormSpam,         S::CustomInteraction, S::WordpressLoop, S::WordpressZund};
    return sections;
}

QVariantMap mapOf(const QVariantMap &map, const char *key)
{
    // A missing key gives an empty map, so lookups in the result simply find nothing and callers
    // need no check of their own.
    return map.value(QLatin1String(key)).toMap();
}

} // namespace

// The step list is built once here and reused for every selection.
SidebarModel::SidebarModel()
{
    m_tokens.setReservedNames(reservedClassNames());
    buildSteps();
}

// Lists the steps in the order they run, including those a fill without a selection never reaches.
QStringList SidebarModel::stepNames() const
{
    QStringList names;
    for (const NamedStep &step : m_steps)
        names << step.name;
    return names;
}

void SidebarModel::registerKindFill(const QString &rowName, Step fill)
{
    // Fills add up: several under the same name all run, in the order they were registered. The
    // name has to equal that of a row in the kind table, as kindBranch looks fills up by it.
    m_kindFills[rowName].append(std::move(fill));
}

void SidebarModel::registerSectionFill(SidebarSection section, Step fill)
{
    // Unlike the kind fills, a section has a single fill, and registering again replaces the
    // earlier one.
    m_sectionFills.insert(section, std::move(fill));
}

void SidebarModel::setHidden(SidebarSection section, bool hidden)
{
    if (hidden)
        m_hidden.insert(section);
    else
        m_hidden.remove(section);
}

// Reads the title and item count as they are at the moment of the call, so it is only useful once
// the decide step has set them. The count is raised to at least 1, so an item count of 0 is passed
// on as 1.
ClassTokenModel::Context SidebarModel::tokenContext() const
{
    return {std::max(1, m_derived.itemCount), m_title, m_env.codePage, m_env.lockedClasses};
}

// Only the animation and interaction sections bring a computed height; for the others the override
// stays 0 and sectionHeight takes the one from the table. The collapse flag comes from the
// environment read at the last fill.
int SidebarModel::currentSectionHeight(SidebarSection section) const
{
    const bool expanded = sectionExpanded(section, m_env.storedFlag);
    int override = 0;
    if (section == S::Animation)
        override = m_animation.height;
    else if (section == S::Interactions)
        override = m_interactionHeight;
    return sectionHeight(section, expanded, override);
}

void SidebarModel::setSidebarData(const QVariantMap &selection)
{
    m_selection = selection;
    // The environment is fetched once per fill, so all steps work with the same values. Without a
    // provider a default one is used, whose functions the steps check before calling.
    m_env = m_environment ? m_environment() : SidebarEnvironment{};
    m_stop = false;
    for (const NamedStep &step : std::as_const(m_steps)) {
        step.run(*this);
        // Stopping leaves whatever the remaining steps would have set as the previous selection
        // left it.
        if (m_stop)
            break;
    }
}

// The order of the steps is part of the behaviour: decide comes before everything that reads the
// kind, tab or title, sectionDefaults before whatever shows or hides single sections, and
// commonSections last, because it looks at the final hidden set.
void SidebarModel::buildSteps()
{
    // The steps get the model as an argument and capture nothing themselves; `this` is only used
    // here to append to the list.
    auto step = [this](const char *name, Step run) { m_steps << NamedStep{QString::fromLatin1(name), run}; };
    // The only step that sets the stop flag: with nothing selected, no later step runs and
    // m_noSelection is the one result that changes.
    step("noSelection", [](SidebarModel &m) {
        m.m_noSelection = selectionText(m.m_selection, "type") == kNoSelection;
        m.m_stop = m.m_noSelection;
    });
    step("reset", [](SidebarModel &m) { m.m_tabHeightVariant = 0; });
    step("decide", [](SidebarModel &m) {
        m.m_derived = deriveSelection(m.m_selection);
        const SelectionDecision decision = decideSelection(m.m_selection);
        m.m_title = decision.title;
        m.m_titleIsType = decision.titleIsType;
        m.m_titleSuffix.clear();
        m.m_kind = decision.kind;
        // Has to be worked out before m_tab is overwritten below, or the old and new tab would
        // always compare equal. A tab without a panel does not count as a change.
        m.m_tabChanged = decision.tab != m.m_tab && panelTab(decision.tab);
        // A tab no panel has leaves the current one.
        if (panelTab(decision.tab))
            m.m_tab = decision.tab;
        // Done after the tab is settled, so it clears the custom height of the tab now in use and
        // leaves those of the other tabs alone.
        m.m_tabHeightCustom[m.m_tab] = 0;
    });
    // The flags count as shown only if the selection carries a map under this key. Otherwise the
    // map is empty, and all five entries are still rewritten, so none survive from the previous
    // selection. The order of the keys fixes the meaning of the indexes: 0 is desktop, 3 is
    // mobileSmall.
    step("visibility", [](SidebarModel &m) {
        const QVariant value = m.m_selection.value(QStringLiteral("visibility"));
        m.m_visibilityShown = value.metaType().id() == QMetaType::QVariantMap;
        const QVariantMap flags = value.toMap();
        const char *keys[] = {"desktop", "tablet", "mobile", "mobileSmall", "inital"};
        for (int i = 0; i < 5; ++i)
            m.m_visibility[i] = selectionFlag(flags.value(QLatin1String(keys[i])));
    });
    step("id", [](SidebarModel &m) { m.m_idText = checkForEmptyObjValues(selectionText(m.m_selection, "id")); });
    // Starting values that later steps narrow: multipleSelection turns the id field off, and a
    // menu manager item disables the top controls.
    step("topControls", [](SidebarModel &m) {
        m.m_topDisabled = false;
        m.m_idEnabled = true;
    });
    // The selection has to be set before populate works on it. The title in the context is the one
    // from decide, since componentTitle runs much later.
    step("classTokens", [](SidebarModel &m) {
        m.m_tokens.setSelection(m.m_derived.classArray, m.m_derived.autoClass);
        m.m_tokens.populate(m.tokenContext());
    });
    // Hides the section first, so a kind without alignment can return early. In that case
    // m_alignmentTag keeps its former value and means nothing while the section is hidden.
    step("alignment", [](SidebarModel &m) {
        m.setHidden(S::Alignment, true);
        m.m_disabledAlignmentSegment = -1;
        if (!alignmentKinds().contains(m.m_kind))
            return;
        // A divider takes its alignment from the class records, looked up by its automatic class
        // and the active breakpoint; other kinds carry theirs in the selection itself.
        if (m.m_kind == QLatin1String("Divider")) {
            const QVariantList records = m.m_env.classRecords ? m.m_env.classRecords() : QVariantList();
            m.m_alignmentTag = dividerAlignmentTag(records, m.m_derived.autoClass, m.m_env.activeBreakpoint);
        } else {
            m.m_alignmentTag = selectionInteger(m.m_selection.value(QStringLiteral("alignment")));
        }
        m.setHidden(S::Alignment, false);
    });
    step("sectionDefaults", [](SidebarModel &m) {
        // Clearing the hidden set would lose what the alignment step has just decided, so its
        // result is read first and put back afterwards.
        const bool alignment = !m.isHidden(S::Alignment);
        m.m_hidden.clear();
        for (SidebarSection section : hiddenByDefault())
            m.m_hidden.insert(section);
        m.setHidden(S::Alignment, !alignment);
        m.m_customInteractionOff = false;
    });
    // The set is rebuilt for each selection, so the item with tag 10 comes back as soon as the
    // project's CMS is wordpress.
    step("interactionMenu", [](SidebarModel &m) {
        m.m_hiddenInteractionTags.clear();
        if (m.m_env.projectCMS != QLatin1String("wordpress"))
            m.m_hiddenInteractionTags.insert(10);
    });
    step("topButtons", [](SidebarModel &m) {
        m.m_relatedVisible = false;
        m.m_helpVisible = false;
        m.m_editComponentVisible = false;
        m.m_deleteVisible = true;
    });
    // Must follow topControls, which turns the id field on again for each selection.
    step("multipleSelection", [](SidebarModel &m) {
        if (m.m_derived.itemCount >= 2)
            m.m_idEnabled = false;
    });
    // Uses the text left by the id step, so the button appears only when there is an id to clear.
    step("clearIDButton", [](SidebarModel &m) { m.m_clearIDVisible = !m.m_idText.isEmpty(); });
    step("colour", [](SidebarModel &m) { m.setHidden(S::Colour, false); });
    // Runs the fill only; sectionDefaults has just hidden Globals, and this step itself does not
    // show it.
    step("globalID", [](SidebarModel &m) { m.runSection(S::Globals); });
    step("assetGrid", [](SidebarModel &) { assetHooks().selectActiveObjAsset(QString()); });
    step("kindBranch", [](SidebarModel &m) {
        // Both kind and tab choose the row; a negative result means no row fits, and the panel
        // gets no fill of its own.
        const int row = kindRowFor(m.m_kind, m.m_tab);
        if (row < 0)
            return;
        const auto fills = m.m_kindFills.constFind(kindTable().at(row).name);
        if (fills != m.m_kindFills.constEnd())
            for (const Step &fill : *fills)
                fill(m);
    });
    // Comes after kindBranch so that its title and hidden sections have the last word over the
    // fills. The two sections are hidden even if no component title can be made, in which case the
    // title from decide stays.
    step("componentTitle", [](SidebarModel &m) {
        if (m.m_kind != kCustomFesk)
            return;
        m.setHidden(S::CustomAttr, true);
        m.setHidden(S::Colour, true);
        const QVariantMap additional = mapOf(m.m_selection, "additional");
        const auto title =
            componentTitle(selectionText(additional, "custom-fesk-name"), selectionText(additional, "custom-fesk-software-version"));
        if (!title)
            return;
        m.m_title = title->name;
        m.m_titleIsType = false;
        m.m_titleSuffix = title->suffix;
    });
    // Runs after the kind fills, so its choices of sections override theirs.
    step("genericTab", [](SidebarModel &m) {
        if (m.m_tab == QLatin1String("0"))
            m.runGenericTab();
    });
    step("commonSections", [](SidebarModel &m) { m.runCommonSections(); });
}

// A section without a registered fill is skipped silently, so callers need not check first.
void SidebarModel::runSection(SidebarSection section)
{
    const auto fill = m_sectionFills.constFind(section);
    if (fill != m_sectionFills.constEnd())
        (*fill)(*this);
}

// Adjusts the sections for the tab "0" by kind: structural kinds, mixed types and code elements
// each have their own branch, and for any other kind only Colour is hidden.
void SidebarModel::runGenericTab()
{
    setHidden(S::Colour, true);
    const QVariantMap additional = mapOf(m_selection, "additional");
    if (structuralKinds().contains(m_kind)) {
        for (SidebarSection section : {S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote, S::ScrollFX})
            setHidden(section, true);
        // Structural kinds cannot be deleted from here, except a Container whose additional values
        // set can_delete.
        m_deleteVisible = false;
        if (m_kind == QLatin1String("Container"))
            m_deleteVisible = selectionFlag(additional.value(QStringLiteral("can_delete")));
        // These two get Margin back, so this must come after the loop that hides it.
        if (m_kind == QLatin1String("Carousel Item") || m_kind == QLatin1String("Inner Container"))
            setHidden(S::Margin, false);
        if (m_kind == QLatin1String("Button Group") || m_kind == QLatin1String("Zund Group")) {
            // Hidden under bootstrap4 and shown otherwise; the fill runs in both cases.
            setHidden(S::BootstrapTheme, m_env.frameworkVersion == QLatin1String("bootstrap4"));
            runSection(S::BootstrapTheme);
        }
        if (m_kind == QLatin1String("Zund Group")) {
            setHidden(S::ZundWrapper, false);
            runSection(S::ZundWrapper);
        }
    } else if (m_kind == kMixedTypes) {
        setHidden(S::Colour, true);
        setHidden(S::Size, true);
        // Read by runCommonSections, which then leaves out the custom interaction fill.
        m_customInteractionOff = true;
    } else if (m_kind == kCodeElement) {
        const bool match = selectionFlag(m_selection.value(QStringLiteral("selection-match")));
        if (match) {
            m_title = selectionText(m_selection, "title");
            m_titleIsType = false;
        }
        // Lowercased so that a tag given as "A" is treated like "a" in the tests below.
        const QString tag = selectionText(m_selection, "tag").toLower();
        // Showing and filling follow different rules: a single void element keeps the section
        // hidden, yet its fill still runs. With two or more items neither happens.
        setHidden(S::ElementHTML, m_derived.itemCount >= 2 || voidElementTags().contains(tag));
        if (m_derived.itemCount == 1)
            runSection(S::ElementHTML);
        // The section shows only for a matched "a" element, while its fill depends on a single
        // item with link details, whatever its tag.
        setHidden(S::CodeLink, !(match && tag == QLatin1String("a")));
        if (m_derived.itemCount == 1 && m_selection.contains(QStringLiteral("link_details")))
            runSection(S::CodeLink);
        runSection(S::Theme);
        // Set after the fill, so the selection decides whether Theme is shown even if the fill
        // changed it. As with the keys below, being present is enough; the value is not looked at.
        setHidden(S::Theme, !m_selection.contains(QStringLiteral("theme")));
        setHidden(S::RandomArea, !m_selection.contains(QStringLiteral("randomise")));
        if (m_selection.contains(QStringLiteral("randomise")))
            runSection(S::RandomArea);
        setHidden(S::Tooltip, !m_selection.contains(QStringLiteral("tooltip")));
        // Margin and Size are also left unfilled when hidden here, since runCommonSections tests
        // for that before running their fills.
        setHidden(S::Margin, !m_selection.contains(QStringLiteral("margin")));
        setHidden(S::Size, !m_selection.contains(QStringLiteral("size")));
        if (!m_selection.contains(QStringLiteral("customInteraction")))
            m_customInteractionOff = true;
        for (SidebarSection section : {S::Animation, S::ElementNote, S::Colour, S::ScrollFX})
            setHidden(section, true);
    }
}

// Relies on the hidden set being complete by now: Margin, Size and Interactions are filled only if
// shown, whereas the tooltip, note and custom attribute fills run even for hidden sections.
void SidebarModel::runCommonSections()
{
    fillAnimation();
    if (!isHidden(S::Margin))
        runSection(S::Margin);
    if (!isHidden(S::Size))
        runSection(S::Size);
    // Placed after the Margin and Size fills, so a menu manager item may still have them filled
    // before they are hidden. It also goes without the custom interaction fill.
    if (selectionFlag(m_selection.value(QStringLiteral("isMenuManagerItem")))) {
        m_topDisabled = true;
        for (SidebarSection section : {S::Alignment, S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote,
                                       S::ScrollFX, S::CustomAttr, S::Colour})
            setHidden(section, true);
    } else if (!m_customInteractionOff) {
        runSection(S::CustomInteraction);
    }
    runSection(S::Tooltip);
    runSection(S::ElementNote);
    fillScrollFX();
    runSection(S::CustomAttr);
    if (!isHidden(S::Interactions))
        runSection(S::Interactions);
}

void SidebarModel::fillAnimation()
{
    // The flag works once: this fill keeps the previous animation values and does not call the
    // hook, and the next one runs normally.
    if (m_skipAnimRefill) {
        m_skipAnimRefill = false;
        return;
    }
    const QVariantMap values = mapOf(m_selection, "animation");
    AnimationFill fill;
    // Carries the last height over, so a collapsed section remembers the one it had when expanded.
    fill.height = m_animation.height;
    // Any mode other than 1 is treated as 0. Mode 1 reads the style from "hover" instead of
    // "style" and adds the suffix "-hvr".
    fill.mode = interactionHooks().animationMode() == 1 ? 1 : 0;
    fill.style = checkForEmptyAnimValues(selectionText(values, fill.mode == 1 ? "hover" : "style"));
    fill.suffix = fill.mode == 1 ? QStringLiteral("-hvr") : QString();
    auto index = [&](const char *menu, const QString &value) {
        return interactionHooks().animationItemIndex(QString::fromLatin1(menu), value);
    };
    fill.styleIndex = index("style", fill.style);
    fill.speedIndex = index("speed", checkForEmptyAnimValues(selectionText(values, "speed")));
    fill.delayIndex = index("delay", checkForEmptyAnimValues(selectionText(values, "delay")));
    fill.loopsIndex = index("loops", checkForEmptyAnimValues(selectionText(values, "loops")));
    // Speed allows one index more than the others: both 0 and 1 count as default. Loops are kept
    // apart, so style 0, speed 1, delay 0 and loops 2 make `defaults` true but still leave
    // something to clear.
    const bool defaults = fill.styleIndex <= 0 && fill.speedIndex < 2 && fill.delayIndex <= 0;
    fill.clearHidden = defaults && fill.loopsIndex <= 0;
    fill.lowerControlsHidden = true;
    const bool expanded = sectionExpanded(S::Animation, m_env.storedFlag);
    // Only an expanded section gets a new height: 105 in mode 1, 205 in mode 0, and 240 when the
    // direction menu is shown as well. While collapsed, the lower controls stay hidden and no
    // direction is worked out.
    if (expanded) {
        fill.lowerControlsHidden = fill.mode == 1;
        fill.height = fill.mode == 1 ? 105 : 205;
        static const QStringList directional = {QStringLiteral("fadeIn"), QStringLiteral("bounceIn"),
                                                QStringLiteral("zoomIn")};
        // The style has to equal one of the three names exactly; the direction is read from its
        // own value, not from the style.
        if (fill.mode == 0 && directional.contains(fill.style)) {
            fill.height = 240;
            fill.directionIndex = getAnimDirIdx(selectionText(values, "direction"));
            fill.directionShown = true;
        }
    }
    // Always the opposite of clearHidden.
    fill.hasValues = fill.loopsIndex > 0 || !defaults;
    // Stored before the hook is called, so currentSectionHeight already uses the new height during
    // that call.
    m_animation = fill;
    interactionHooks().showAnimationFill({
        {QStringLiteral("mode"), fill.mode},
        {QStringLiteral("style"), fill.style},
        {QStringLiteral("suffix"), fill.suffix},
        {QStringLiteral("styleIndex"), fill.styleIndex},
        {QStringLiteral("speedIndex"), fill.speedIndex},
        {QStringLiteral("delayIndex"), fill.delayIndex},
        {QStringLiteral("loopsIndex"), fill.loopsIndex},
        {QStringLiteral("lowerControlsHidden"), fill.lowerControlsHidden},
        {QStringLiteral("directionShown"), fill.directionShown},
        {QStringLiteral("directionIndex"), fill.directionIndex},
        {QStringLiteral("clearHidden"), fill.clearHidden},
        {QStringLiteral("hasValues"), fill.hasValues},
        {QStringLiteral("height"), fill.height},
        {QStringLiteral("expanded"), expanded},
    });
}

// Reads the scroll effect classes from the selection, turns them into menu indexes, stores the
// result and hands it to the hooks. With no "scrollFX" map the texts are looked up in an empty
// map, so the fill still runs and replaces the previous values.
void SidebarModel::fillScrollFX()
{
    const QVariantMap values = mapOf(m_selection, "scrollFX");
    ScrollFXFill fill;
    const QString in = selectionText(values, "inclass");
    const QString out = selectionText(values, "outclass");
    fill.inIndex = getScrollFXDirIdx(in);
    fill.outIndex = getScrollFXDirOutIdx(out);
    fill.rotateInIndex = getScrollFXDirIdx(selectionText(values, "rotateInClass"));
    // The in and out menus number their directions differently, so the out classes need their own
    // lookup. The zoom class uses the in lookup, which knows the push and pull names.
    fill.rotateOutIndex = getScrollFXDirOutIdx(selectionText(values, "rotateOutClass"));
    fill.zoomIndex = getScrollFXDirIdx(selectionText(values, "zoomclass"));
    fill.delay = selectionText(values, "delay");
    fill.resistance = selectionText(values, "resistance");
    fill.lock = selectionText(values, "lock");
    fill.fadeIn = in.contains(QLatin1String("fade"));
    fill.fadeOut = out.contains(QLatin1String("fade"));
    // Continuous needs a recognised direction on both sides; an index of 0 on either one disables
    // it. Whether it is switched on is read separately and may be true while it is disabled.
    fill.continuousEnabled = fill.inIndex > 0 && fill.outIndex > 0;
    fill.continuousOn = selectionText(values, "isContinuous") == QLatin1String("true");
    fill.setHeight = sectionExpanded(S::ScrollFX, m_env.storedFlag);
    m_scrollFX = fill;
    interactionHooks().showScrollFXFill({
        {QStringLiteral("inIndex"), fill.inIndex},
        {QStringLiteral("outIndex"), fill.outIndex},
        {QStringLiteral("rotateInIndex"), fill.rotateInIndex},
        {QStringLiteral("rotateOutIndex"), fill.rotateOutIndex},
        {QStringLiteral("zoomIndex"), fill.zoomIndex},
        {QStringLiteral("delay"), fill.delay},
        {QStringLiteral("resistance"), fill.resistance},
        {QStringLiteral("lock"), fill.lock},
        {QStringLiteral("fadeIn"), fill.fadeIn},
        {QStringLiteral("fadeOut"), fill.fadeOut},
        {QStringLiteral("continuousEnabled"), fill.continuousEnabled},
        {QStringLiteral("continuousOn"), fill.continuousOn},
        {QStringLiteral("setHeight"), fill.setHeight},
    });
}

// Finds the first of the four words in the text, with case mattering: "fadeInLeft" gives 1,
// "fadeInUp" gives 4, and a text with none of them 0. Left is tried first, so it wins if several
// occur.
int getAnimDirIdx(const QString &direction)
{
    const char *words[] = {"Left", "Down", "Right", "Up"};
    for (int i = 0; i < 4; ++i)
        if (direction.contains(QLatin1String(words[i])))
            return i + 1;
    return 0;
}

// Tests for parts of the class name in a fixed order, so the first hit wins: left, down, right, up
// give 1 to 4 and no hit gives 0. The zoom and rotate names share 1 and 2 with the directions. The
// plain rotate name is not contained in the reverse one, so testing it first does not catch both.
int getScrollFXDirIdx(const QString &cls)
{
    if (cls.contains(QLatin1String("left")) || cls.contains(QLatin1String("scroll-fx-zoom-push")) ||
        cls.contains(QLatin1String("scroll-fx-rotate-in")))
        return 1;
    if (cls.contains(QLatin1String("down")) || cls.contains(QLatin1String("scroll-fx-zoom-pull")) ||
        cls.contains(QLatin1String("scroll-fx-reverse-rotate-in")))
        return 2;
    if (cls.contains(QLatin1String("right")))
        return 3;
    return cls.contains(QLatin1String("up")) ? 4 : 0;
}

// The numbering is the mirror of the in lookup: right, up, left, down give 1 to 4, so the same
// index stands for opposite directions. A class with "up" is 4 in getScrollFXDirIdx but 2 here.
int getScrollFXDirOutIdx(const QString &cls)
{
    if (cls.contains(QLatin1String("right")) || cls.contains(QLatin1String("scroll-fx-rotate-out")))
        return 1;
    if (cls.contains(QLatin1String("up")) || cls.contains(QLatin1String("scroll-fx-reverse-rotate-out")))
        return 2;
    if (cls.contains(QLatin1String("left")))
        return 3;
    return cls.contains(QLatin1String("down")) ? 4 : 0;
}

} // namespace zunds
