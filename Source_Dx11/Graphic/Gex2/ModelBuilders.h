#pragma once
// Makes the resource layer build models (block kind 1), motions (kind 3) and texture-animation tables
// (kind 8) through their readers, so every such file the program loads is checked and set up in the
// resource's own blocks.

namespace Vyxlib {

void RegisterModelBuilders();

} // namespace Vyxlib
