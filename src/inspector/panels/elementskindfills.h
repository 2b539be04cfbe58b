#pragma once

namespace zunds {

class SidebarModel;

// The sidebar fill's branches for containers, buttons, links and logos,
// icons, lists and navigation, cards, alerts and modals: which sections they
// show or hide, the tab height variant and the related-element menu.
void registerElementsKindFills(SidebarModel &model);

} // namespace zunds
