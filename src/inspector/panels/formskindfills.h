#pragma once

namespace zunds {

class SidebarModel;

// The sidebar fill's branches for forms and their fields: which sections
// they show or hide and the tab heights.
void registerFormsKindFills(SidebarModel &model);

} // namespace zunds
