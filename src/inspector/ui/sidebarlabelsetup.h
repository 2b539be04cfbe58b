#pragma once

#include <QString>

class QWidget;

namespace zunds {

// Gives the sidebar's labels and controls under `root` their fixed texts,
// then the changes of `language` (a language code such as "de": label
// texts and point sizes), and the fields their placeholders. Controls are
// found by object name; a panel's labels by the panel's object name and the
// label's "tag" property, or, in panels laid out by their forms, by the
// label's text. What the sidebar lacks is skipped.
void applySidebarLabels(QWidget *root, const QString &language);

} // namespace zunds
