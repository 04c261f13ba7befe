#pragma once
// Writes a stage file: the placement block layout with the stage-wide event areas in category 0, the
// field-object table in category 1, the paths in category 2 and the background effects in category 3
// (each block 0), and the path block those paths are written in.

#include "tools/datakit/PlacementWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

struct PathPointDesc {
    std::array<float, 3> pos{};
    // The segment to the next point; unset: the distance to it (0 for the last point).
    std::optional<float> length;
    std::int32_t attribute = 0;
};

// A 16-byte head with the path count, 16-byte path entries, then each path's 32-byte points.
Bytes PathBlock(const std::vector<std::vector<PathPointDesc>>& paths);

class StageFileWriter {
public:
    void AddEvent(const EventPlacement& record) { m_placement.AddEvent(0, 0, record); }
    void AddObject(const ObjectPlacement& record) { m_placement.AddObject(1, 0, record); }
    void AddEffect(const EffectPlacement& record) { m_placement.AddEffect(3, 0, record); }
    void SetPaths(const std::vector<std::vector<PathPointDesc>>& paths) {
        m_placement.SetBlockBytes(2, 0, PathBlock(paths));
    }
    // The placement layout underneath, for blocks given whole.
    PlacementWriter& Placement() { return m_placement; }

    Bytes Build() const { return m_placement.Build(); }
    Bytes BuildFile() const { return m_placement.BuildFile(); }

private:
    PlacementWriter m_placement;
};

} // namespace datakit
