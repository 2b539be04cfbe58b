/*
 * Holds the one canvas view state, created on first call.
 */
#include "canvas/bridge/canvasviewstate.h"

namespace zunds {

CanvasViewState &canvasViewState()
{
    static CanvasViewState state;
    return state;
}

} // namespace zunds
