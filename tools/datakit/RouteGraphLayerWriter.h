#pragma once
// Builds one route-graph layer's arrays: nodes with their area polygons, edges both ways with their
// lengths, and the next-hop tables (3-bit edge codes, ten pairs a word) found by breadth-first search.
// The route graph's file writer lays these arrays out; tests view them directly.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct RouteNodeDesc {
    std::array<float, 3> pos{};
    float size = 0.0f;
    std::uint8_t kind = 'A';
    // The area polygon on the ground, wound so its fan faces up.
    std::vector<std::array<float, 3>> area;
};

struct RouteEdgeDesc {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    float length = 1.0f;
};

struct RouteLayerArrays {
    Bytes header;      // node count, table offset 0, table size
    Bytes nodes;       // 28 bytes each
    Bytes edgeTargets; // u16
    Bytes edgeLengths; // f32
    Bytes polyIndices; // u16
    Bytes polys;       // {u16 count, u16 first}
    Bytes verts;       // 24 bytes each
    Bytes tables;      // one table
    std::uint32_t edgeCount = 0;
    std::uint32_t polyIndexCount = 0;
    std::uint32_t vertCount = 0;
};

// At most seven edges per node (codes 0..6); a pair without a route, and a node with itself, get code 7.
RouteLayerArrays RouteGraphLayer(const std::vector<RouteNodeDesc>& nodes,
                                 const std::vector<RouteEdgeDesc>& edges);

// Overwrites the code of pair (a, b) in a table of `nodeCount` nodes (bad-data tests).
void SetRouteCode(Bytes& tables, std::uint32_t nodeCount, std::uint32_t a, std::uint32_t b,
                  std::uint32_t code);

} // namespace datakit
