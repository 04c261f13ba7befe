#include "tools/sampledata/SamplePlayer.h"

#include "tools/datakit/AccessoryMeshWriter.h"

namespace sampledata {

std::optional<std::vector<std::uint8_t>> SamplePlayerTable(std::int32_t id) {
    if (id != 14386) {
        return std::nullopt;
    }
    // Character 0's first costume piece shows only its meshes 0 and 2; every other piece shows all.
    return datakit::BuildAccessoryMeshTable({{0, 0, {0, 2, -1, -1, -1, -1, -1, -1}}});
}

} // namespace sampledata
