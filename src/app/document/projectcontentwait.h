#pragma once

#include <QString>
#include <functional>

namespace zunds {

class ZundsDocument;

// Calls `ready(true)` once the project's content is in its canvas (at once
// when it already is). Answers `ready(false)` when the project is not open,
// or when another project becomes the active one first while
// `needsActive` is set. Only the first answer is given; a canvas that never
// loads is given up after `giveUpMs`.
void whenProjectContentShown(ZundsDocument &document, const QString &projectID, bool needsActive,
                             std::function<void(bool ready)> ready, int giveUpMs = 60000);

} // namespace zunds
