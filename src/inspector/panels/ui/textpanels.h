#pragma once

namespace zunds {

class PanelRegistry;

// The text panel, the data-source, styled-text and embellishment sections and
// the interaction section.
void registerTextPanels(PanelRegistry &registry);

} // namespace zunds
