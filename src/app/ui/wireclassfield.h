#pragma once

namespace zunds {

class mainAppWindow;
class sidebar;

// The inspector's class field joined to the class system: the suggestion
// list under the field, the info panel beside the inspector, and a click on
// a token opening the class editor.
void wireClassField(mainAppWindow &window, sidebar &bar);

} // namespace zunds
