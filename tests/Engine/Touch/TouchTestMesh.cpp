/*
 * Appends upward quads to a collision mesh and turns a mesh, or a block already written, into a
 * touch object ready for queries.
 */
#include "tests/Engine/Touch/TouchTestMesh.h"

namespace touchtest {

datakit::CollisionPolygon UpQuad(datakit::CollisionMesh& mesh, float x0, float z0, float x1, float z1,
                                 float y) {
    // Indices start at the current vertex count, so quads can share one mesh. The winding faces up
    // while x0 < x1 and z0 < z1.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({x0, y, z0});
    mesh.vertices.push_back({x0, y, z1});
    mesh.vertices.push_back({x1, y, z1});
    mesh.vertices.push_back({x1, y, z0});
    return datakit::Polygon({first, first + 1, first + 2, first + 3});
}

BuiltMesh::BuiltMesh(const datakit::CollisionMesh& mesh, const datakit::CollisionBlockOptions& options)
    : m_block(datakit::CollisionBlock(mesh, options)) {
    Build();
}

BuiltMesh::BuiltMesh(std::vector<std::uint8_t> block) : m_block(std::move(block)) {
    Build();
}

void BuiltMesh::Build() {
    // A refused block leaves m_ok false and the link work empty.
    if (!m_touch->SetupData(m_block.data(), m_block.size())) {
        return;
    }
    std::uint64_t size = 0;
    m_touch->GetSizes(nullptr, nullptr, &size);
    // Rounds bytes up to whole words: 10 bytes take (10 + 3) / 4 = 3.
    m_derived.resize((size + 3) / 4);
    m_links.assign(static_cast<std::size_t>(m_touch->GetPolygonCount()) + 1, TouchLink{-1, 0.0f});
    m_ok = m_touch->BuildData(m_derived.data(), size);
}

} // namespace touchtest
