#pragma once

class QWidget;

namespace zunds {

// Makes `view` and everything inside it ignore mouse presses, releases,
// moves and wheel turns while a sheet is open on the document window
// (sheetModeActive) or the pointer is over the component bar. Used for the
// canvas, which must not react to clicks behind a sheet or the bar. The
// guard goes away with the view.
void installSheetModeMouseGuard(QWidget *view);

} // namespace zunds
