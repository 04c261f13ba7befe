/*
 * Packs per-mesh visibility rows behind a 16-byte head, taking the frame count from the first row.
 */
#include "tools/datakit/PylWriter.h"

#include <algorithm>
#include <cstring>

namespace datakit {

Bytes PylBytes(const std::vector<std::vector<std::uint8_t>>& meshes) {
    const std::size_t frames = meshes.empty() ? 0 : meshes[0].size();
    Bytes bytes(16, 0);
    const auto frameCount = static_cast<float>(frames);
    const auto meshCount = static_cast<std::int32_t>(meshes.size());
    std::memcpy(bytes.data(), &frameCount, 4);
    std::memcpy(bytes.data() + 4, &meshCount, 4);
    for (const auto& row : meshes) {
        bytes.insert(bytes.end(), row.begin(), row.end());
        // Short rows are filled with 0, meaning shown; the min keeps the unsigned subtraction from
        // wrapping on a longer row.
        bytes.resize(bytes.size() + (frames - std::min(frames, row.size())), 0);
    }
    return bytes;
}

} // namespace datakit
