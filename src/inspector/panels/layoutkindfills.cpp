/*
 * Registers one callback per element kind that shows or hides sidebar sections. The callbacks read
 * the selection and the environment from the model passed to them, so they capture no data of
 * their own, and sectionFill works out the values specific to sections.
 */
#include "inspector/panels/layoutkindfills.h"

#include "inspector/panels/layoutvalues.h"
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"

namespace zunds {

void registerLayoutKindFills(SidebarModel &model)
{
    using S = SidebarSection;
    // Captured by copy in the callbacks below, so that none of them refers to this local after the
    // function returns.
    auto themeControls = [](SidebarModel &m) {
        m.setHidden(S::BootstrapTheme, m.environment().frameworkVersion == QLatin1String("bootstrap4"));
    };
    model.registerKindFill(QStringLiteral("Zund"), [themeControls](SidebarModel &m) {
        const QVariantMap additional = m.selection().value(QStringLiteral("additional")).toMap();
        const SectionFill fill = sectionFill(additional);
        m.setHidden(S::Margin, true);
        m.setHidden(S::Size, true);
        m.setHidden(S::ZundEdge, false);
        m.setHidden(S::ZundMask, false);
        // A zund group hides this section; sectionFill takes the flag straight from isZundGroup.
        m.setHidden(S::ZundWrapper, fill.wrapperHidden);
        m.setHidden(S::Theme, false);
        // A section of a global area carries its identifier there.
        m.setHidden(S::Globals, !selectionFlag(m.selection().value(QStringLiteral("global"))));
        m.setHidden(S::WordpressZund, m.environment().projectCMS != QLatin1String("wordpress"));
        themeControls(m);
        // Variants run from 0 to 3, depending on padding, group and video background.
        m.setTabHeightVariant(fill.tabHeightVariant);
    });
    model.registerKindFill(QStringLiteral("Row"), [themeControls](SidebarModel &m) {
        m.setHidden(S::RandomArea, false);
        themeControls(m);
    });
    model.registerKindFill(QStringLiteral("Column"), [themeControls](SidebarModel &m) {
        themeControls(m);
        m.setHidden(S::WordpressLoop, m.environment().projectCMS != QLatin1String("wordpress"));
    });
    model.registerKindFill(QStringLiteral("Divider"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
}

} // namespace zunds
