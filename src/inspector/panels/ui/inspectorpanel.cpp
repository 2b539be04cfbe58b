#include "inspector/panels/ui/inspectorpanel.h"

#include "inspector/editorcall.h"
#include "inspector/inspectorlog.h"
#include "inspector/panels/ui/textpanels.h"
#include "inspector/panels/ui/elementspanel.h"
// Form, field and option-select panels.
#include "inspector/panels/ui/formspanels.h"
// Custom component controls.
#include "inspector/fesk/ui/feskpanel.h"
#include "inspector/panels/ui/mediapanels.h"
// Sections, rows, columns, layout and attributes.
#include "inspector/panels/ui/layoutpanels.h"
// Site and framework themes.
#include "site/themes/ui/themepanels.h"
// Animations, scroll effects and interaction triggers.
#include "interactions/panels/ui/interactionpanelwidgets.h"
// WordPress post loops and sections.
#include "cms/wordpress/ui/wordpresspanels.h"
// A code page element's HTML.
#include "code/editor/ui/elementhtmlpanel.h"

namespace zunds {

void InspectorPanel::send(const EditorCall &call)
{
    if (!call.isValid()) {
        qCWarning(lcInspector) << "inspector panel call dropped:" << call.error();
        return;
    }
    emit sendScript(call.script());
}

void PanelRegistry::addTabPanel(const QString &tab, std::function<InspectorPanel *(QWidget *)> make)
{
    m_rows.append({PanelPlace{tab, SidebarSection::Alignment}, std::move(make)});
}

void PanelRegistry::addSectionPanel(SidebarSection section, std::function<InspectorPanel *(QWidget *)> make)
{
    m_rows.append({PanelPlace{QString(), section}, std::move(make)});
}

void PanelRegistry::addModelFills(std::function<void(SidebarModel &)> registerFills)
{
    m_modelFills.append(std::move(registerFills));
}

// Each panel group registers its panels here, one line per group.
const PanelRegistry &inspectorPanelRegistrations()
{
    static const PanelRegistry registry = [] {
        PanelRegistry r;
        // Sections, rows, columns, layout and attributes.
        registerLayoutPanels(r);

        // ---
        // Text, data feeds and interactions.
        registerTextPanels(r);

        // ---
        // Images and media.
        registerMediaPanels(r);

        // ---
        // Containers, buttons, links, icons, lists and cards.
        registerElementsPanels(r);

        // ---
        // Forms and component controls.
        // Form, field and option-select panels.
        registerFormsPanels(r);

        // ---
        // Custom component controls.
        registerFeskPanels(r);
        // ---
        // Site and framework themes.
        registerSiteThemePanels(r);
        // ---
        // Animations, scroll effects and interaction triggers.
        registerInteractionPanels(r);
        // ---
        // WordPress post loops and sections.
        registerWordpressPanels(r);
        // ---
        // A code page element's HTML.
        registerCodeEditorPanels(r);
        // ---
        return r;
    }();
    return registry;
}

} // namespace zunds
