/*
 * Hooks the text side of the inspector into a panel registry. Panels are handed over as factories
 * that receive their parent when called, and tab "3" gets the main text panel while four sections
 * get panels of their own.
 */
#include "inspector/panels/ui/textpanels.h"

#include "inspector/panels/textpanel.h"
#include "inspector/panels/ui/inspectorpanel.h"
#include "inspector/panels/ui/textinteractionpanel.h"
#include "inspector/panels/ui/textpanelwidget.h"
#include "inspector/panels/ui/textsectionpanels.h"

namespace zunds {

void registerTextPanels(PanelRegistry &r)
{
    // Both fills share one callback and run on the same model, text kinds first and the
    // interaction section after them.
    r.addModelFills([](SidebarModel &model) {
        registerTextKindFills(model);
        TextInteractionPanel::registerFills(model);
    });
    r.addTabPanel(QStringLiteral("3"), [](QWidget *parent) { return new TextPanelWidget(parent); });
    r.addSectionPanel(SidebarSection::TextDataSource, [](QWidget *parent) { return new TextDataSourcePanel(parent); });
    r.addSectionPanel(SidebarSection::SpanText, [](QWidget *parent) { return new StyledTextPanel(parent); });
    r.addSectionPanel(SidebarSection::Embellish, [](QWidget *parent) { return new EmbellishPanel(parent); });
    r.addSectionPanel(SidebarSection::Interactions, [](QWidget *parent) { return new TextInteractionPanel(parent); });
}

} // namespace zunds
