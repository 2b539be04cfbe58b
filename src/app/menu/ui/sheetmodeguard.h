#pragma once

class QWidget;

namespace zunds {

// Makes `view` and everything inside it ignore mouse presses, releases,
// moves and wheel turns while a sheet is open on the document window
// (sheetModeActive). Used for the canvas, which must not react to clicks
// behind a sheet. The guard goes away with the view.
void installSheetModeMouseGuard(QWidget *view);

} // namespace zunds
