#pragma once
// The resource layer's builders of the engine's objects: texture packs and sets (block kinds 2 and 6),
// models (1), motions (3), camera motions (4) and texture-animation tables (8), each through its
// reader, so every such file the program loads is checked and set up in the resource's own blocks.
// The resource manager registers them when it makes its buffers; the game adds its own kinds.

namespace Vyxlib {

void RegisterEngineBuilders();

} // namespace Vyxlib
