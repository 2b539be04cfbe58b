#pragma once

namespace zunds {

class SidebarModel;

// The sidebar fill's branches for sections, rows, columns and dividers: which
// sections they show or hide and the tab height variant.
void registerLayoutKindFills(SidebarModel &model);

} // namespace zunds
