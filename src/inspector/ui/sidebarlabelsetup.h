#pragma once

class QWidget;

namespace zunds {

// Gives the sidebar's check boxes, buttons and notices under `root` their
// fixed titles (found by object name; "panel.tag" by the panel's name and the
// control's "tag" property) and its fields their placeholders. It runs before
// the language adjustments, which may word some titles shorter. What the
// sidebar lacks is skipped.
void applySidebarTexts(QWidget *root);

} // namespace zunds
