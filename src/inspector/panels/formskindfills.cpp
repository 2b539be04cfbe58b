/*
 * Fills the inspector sidebar for forms and their fields. Registration stores one callback per
 * kind; the form and field callbacks first have formPanelState or fieldPanelState work out a state
 * from the selection's additional data, then apply it to the model, while the simpler kinds set
 * sections directly.
 */
#include "inspector/panels/formskindfills.h"

#include "inspector/panels/formsvalues.h"
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"

namespace zunds {

namespace {

using FS = SidebarSection;

// Missing additional data gives an empty map, which the state functions accept like any other.
QVariantMap formAdditionalOf(const SidebarModel &m)
{
    return m.selection().value(QStringLiteral("additional")).toMap();
}

// Required text areas, checkboxes and option selects take the full height.
void requiredTakesFullHeight(SidebarModel &m)
{
    if (selectionFlag(formAdditionalOf(m).value(QStringLiteral("required"))))
        m.setTabHeightVariant(1);
}

} // namespace

void registerFormsKindFills(SidebarModel &model)
{
    model.registerKindFill(QStringLiteral("Form"), [](SidebarModel &m) {
        const FormPanelState state = formPanelState(formAdditionalOf(m));
        m.setHidden(FS::Colour, true);
        m.setHidden(FS::BootstrapTheme, m.environment().frameworkVersion == QLatin1String("bootstrap4"));
        m.setTabHeightVariant(state.tabHeightVariant);
        // A form with its own action comes back with the default spam state, because
        // formPanelState returns before it sets spamShown.
        m.setHidden(FS::FormSpam, !state.spamShown);
    });
    model.registerKindFill(QStringLiteral("Field"), [](SidebarModel &m) {
        const FieldPanelState state = fieldPanelState(formAdditionalOf(m));
        m.setTabHeightVariant(state.tabHeightVariant);
        // File fields alone set a custom height, 315 or 403 when required. Zero or less means
        // none, and the height variant above stands.
        if (state.tabHeightCustom > 0)
            m.setTabHeightCustom(m.tab(), state.tabHeightCustom);
        m.setHidden(FS::Colour, true);
        // The flag is passed through both ways, so a visible field shows these sections again and
        // a hidden one hides them.
        for (FS section : {FS::ScrollFX, FS::Animation, FS::Tooltip, FS::ElementNote, FS::Margin, FS::Size})
            m.setHidden(section, state.hidden);
        m.setHidden(FS::SpanText, false);
    });
    model.registerKindFill(QStringLiteral("Text Area"), [](SidebarModel &m) {
        requiredTakesFullHeight(m);
        m.setHidden(FS::Colour, true);
        m.setHidden(FS::SpanText, false);
    });
    model.registerKindFill(QStringLiteral("Radio"), [](SidebarModel &m) { m.setHidden(FS::Colour, true); });
    model.registerKindFill(QStringLiteral("Checkbox"), [](SidebarModel &m) {
        requiredTakesFullHeight(m);
        m.setHidden(FS::Colour, true);
    });
    model.registerKindFill(QStringLiteral("Option Select"), [](SidebarModel &m) {
        requiredTakesFullHeight(m);
        m.setHidden(FS::Colour, true);
        m.setHidden(FS::SpanText, false);
    });
}

} // namespace zunds
