#pragma once
// Collision meshes for the touch tests: a block written with the data kit, bound, measured and built into
// memory the test owns, with one link work of its own for the queries.

#include "Engine/Touch/PolyTouch.h"
#include "tools/datakit/CollisionBlockWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace touchtest {

// A quad at height y from (x0, z0) to (x1, z1), wound so its normal points up; its vertices are appended.
datakit::CollisionPolygon UpQuad(datakit::CollisionMesh& mesh, float x0, float z0, float x1, float z1,
                                 float y);

class BuiltMesh {
public:
    BuiltMesh(const datakit::CollisionMesh& mesh, const datakit::CollisionBlockOptions& options);
    explicit BuiltMesh(std::vector<std::uint8_t> block);
    bool Ok() const { return m_ok; }
    CPolyTouch& Touch() { return *m_touch; }
    TouchLink* Links() { return m_links.data(); }
    const std::vector<std::uint8_t>& Block() const { return m_block; }

private:
    void Build();
    std::vector<std::uint8_t> m_block;
    std::vector<std::uint32_t> m_derived; // 4-byte aligned
    std::vector<TouchLink> m_links;
    std::unique_ptr<CPolyTouch> m_touch = std::make_unique<CPolyTouch>();
    bool m_ok = false;
};

inline Vector4 V(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

} // namespace touchtest
