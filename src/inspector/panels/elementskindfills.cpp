/*
 * Fills the inspector sidebar for element kinds such as containers, links, icons, lists and cards.
 * Registration hands the model one callback per kind name; a callback shows or hides sections and,
 * for some kinds, also sets the tab height, the related-element menu or a locked ID field. The
 * callbacks capture nothing and read the selection, kind and environment from the model they are
 * given, so they can run again for another selection. The choices for links come from
 * linkPanelState, which works them out without touching the model.
 */
#include "inspector/panels/elementskindfills.h"

#include "inspector/panels/elementsvalues.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebarmodel.h"

namespace zunds {

namespace {

using S = SidebarSection;

// A selection without "additional" gives an empty map, so lookups on it yield invalid variants
// instead of failing.
QVariantMap additionalOf(const SidebarModel &m)
{
    return m.selection().value(QStringLiteral("additional")).toMap();
}

bool flagOf(const QVariantMap &map, const char *key)
{
    return selectionFlag(map.value(QLatin1String(key)));
}

// The framework theme controls show unless the project uses Bootstrap 4.
void showThemeControls(SidebarModel &m)
{
    m.setHidden(S::BootstrapTheme, m.environment().frameworkVersion == QLatin1String("bootstrap4"));
}

} // namespace

void registerElementsKindFills(SidebarModel &model)
{
    model.registerKindFill(QStringLiteral("Div Container"), [](SidebarModel &m) {
        const QString kind = selectionText(additionalOf(m).value(QStringLiteral("type")));
        m.setHidden(S::Colour, true);
        showThemeControls(m);
        // The two sections exclude each other: "Stacked Container" shows the second and hides the
        // first, and a type matching neither text hides both.
        m.setHidden(S::HorizontalScroll, kind != QLatin1String("Horizontal Scroll"));
        m.setHidden(S::StackedArea, kind != QLatin1String("Stacked Container"));
        m.setHidden(S::RandomArea, false);
    });
    model.registerKindFill(QStringLiteral("Button"), [](SidebarModel &m) {
        m.setHidden(S::Interactions, false);
        m.setHidden(S::SpanText, false);
    });
    model.registerKindFill(QStringLiteral("X Post Button"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
    model.registerKindFill(QStringLiteral("Link"), [](SidebarModel &m) {
        // Kind 4 comes back as the link panel with data and alignment hidden, kind 2 as a logo
        // with data and colour hidden.
        const LinkPanelState state = linkPanelState(selectionInteger(additionalOf(m).value(QStringLiteral("type"))));
        // A negative kind leaves the sidebar as it was, so this test has to come before the first
        // change.
        if (state.panel == LinkPanel::None)
            return;
        m.setHidden(S::Interactions, false);
        m.setHidden(S::TextDataSource, state.dataHidden);
        if (state.panel == LinkPanel::Link) {
            if (state.alignmentHidden)
                m.setHidden(S::Alignment, true);
            m.setHidden(S::SpanText, false);
            return;
        }
        // Link kinds have returned by now, so the title, height variant and menu below apply to
        // logos alone.
        m.setTitle(inspectorText(QStringLiteral("Logo")));
        m.setTabHeightVariant(state.tabHeightVariant);
        m.setUpRelatedItemMenu(QStringLiteral("Logo"));
        if (state.colourHidden)
            m.setHidden(S::Colour, true);
    });
    model.registerKindFill(QStringLiteral("Icon"), [](SidebarModel &m) {
        m.setHidden(S::Interactions, false);
        // An icon inside a link, a button or text cannot be centred on its own.
        if (flagOf(additionalOf(m), "nested"))
            m.disableAlignmentSegment(1);
    });
    model.registerKindFill(QStringLiteral("SVG Icon"), [](SidebarModel &m) {
        // A nested icon loses alignment and its custom interaction together; only one that is not
        // nested gets the Interactions section.
        if (flagOf(additionalOf(m), "nested")) {
            m.setHidden(S::Alignment, true);
            m.switchOffCustomInteraction();
        } else
            m.setHidden(S::Interactions, false);
        m.setHidden(S::Colour, true);
    });
    model.registerKindFill(QStringLiteral("List"), [](SidebarModel &m) {
        const QVariantMap additional = additionalOf(m);
        // Hidden for lists in general and shown again below for navigation, so this call must stay
        // ahead of that one.
        m.setHidden(S::Colour, true);
        const bool navigation = flagOf(additional, "isNavigation");
        if (navigation || flagOf(additional, "isDropdown"))
            m.setTabHeightVariant(1);
        if (navigation) {
            m.setHidden(S::Colour, false);
            m.setUpRelatedItemMenu(QStringLiteral("List"));
        }
    });
    model.registerKindFill(QStringLiteral("Nav Bar"), [](SidebarModel &m) {
        m.setHidden(S::Colour, true);
        // Uses the model's kind rather than the registered name, and runs before the return so
        // that kinds other than the toggle get their menu too.
        m.setUpRelatedItemMenu(m.kind());
        if (m.kind() != QLatin1String("Nav Toggle"))
            return;
        // The toggle's ID ties it to the menu it opens: it cannot be edited.
        m.lockIDField();
        for (S section : {S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote, S::ScrollFX})
            m.setHidden(section, true);
    });
    model.registerKindFill(QStringLiteral("Card"), [](SidebarModel &m) { showThemeControls(m); });
    model.registerKindFill(QStringLiteral("Modal"), [](SidebarModel &m) { showThemeControls(m); });
    // The comment widget's ID is the one its service looks for.
    model.registerKindFill(QStringLiteral("Disqus"), [](SidebarModel &m) {
        m.setHidden(S::Colour, true);
        m.lockIDField();
    });
    model.registerKindFill(QStringLiteral("Pulse CMS"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
    model.registerKindFill(QStringLiteral("October CMS"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
    model.registerKindFill(QStringLiteral("Code Widget"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
    model.registerKindFill(QStringLiteral("Alert"), [](SidebarModel &m) {
        m.setHidden(S::Colour, true);
        showThemeControls(m);
    });
}

} // namespace zunds
