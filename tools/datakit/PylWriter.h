#pragma once
// Writes PYL mesh-visibility animations: the frame count as a float, the mesh count, eight unread
// bytes, then per mesh one byte per frame (0 shown, anything else hidden).

#include <cstdint>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

// One row per mesh, every row as long as the animation.
Bytes PylBytes(const std::vector<std::vector<std::uint8_t>>& meshes);

} // namespace datakit
