#pragma once
// Queries over one layer of the stage's route graph: the node under a point, the next node on the way
// from a to b, the way's length and hop count, and the free radius of a node's area. Pure functions of
// the layer view and their arguments; the view carries every array's length and each index read from
// the layer is checked against it (a bad one answers as "none").

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

struct RouteLayerHeader {
    std::uint16_t nodeCount;
    std::uint16_t reserved;
    std::uint32_t tableOffset; // first next-hop table, from the header
    std::uint32_t tableSize;   // bytes of one table
};

struct RouteNode {
    float pos[3];
    float size; // the free radius squared
    std::int32_t firstEdge;
    std::int32_t firstLength;
    std::uint8_t kind; // 0 none; 'J' and 'F' are left out of the filtered search
    std::uint8_t pad[3];
};
static_assert(sizeof(RouteNode) == 28);

struct RoutePoly {
    std::uint16_t count;
    std::uint16_t first; // into the poly indices
};

// One layer as the route graph lays it out; the graph's loader fills it.
struct RouteLayerView {
    const RouteLayerHeader* header = nullptr;
    const RouteNode* nodes = nullptr; // header->nodeCount of them
    const std::uint16_t* edgeTargets = nullptr;
    std::uint32_t edgeTargetCount = 0;
    const float* edgeLengths = nullptr;
    std::uint32_t edgeLengthCount = 0;
    const std::uint16_t* polyIndices = nullptr;
    std::uint32_t polyIndexCount = 0;
    const RoutePoly* polys = nullptr;    // one per node
    const std::uint8_t* verts = nullptr; // 24-byte records, position first
    std::uint32_t vertCount = 0;
    const std::uint8_t* tables = nullptr; // the first next-hop table
    std::uint64_t tableBytes = 0;         // of all tables together
};

inline constexpr std::uint32_t kRouteVertSize = 24;
inline constexpr std::uint32_t kRouteNoRoute = 7;

// True when the ray from `origin` along `dir` meets the triangle ahead of the origin nearer than `best`,
// which then becomes the hit's distance. Triangles facing away from the ray are passed.
bool RayTriangleHit(const Vector4& origin, const Vector4& dir, const float a[3], const float b[3],
                    const float c[3], float* best);

std::int32_t RouteGraphFindNode(const RouteLayerView& layer, const Vector4& point);
std::int32_t RouteGraphFindNodeFiltered(const RouteLayerView& layer, const Vector4& point);
float RouteGraphNodeFreeRadius(const RouteLayerView& layer, std::int32_t node);
std::int32_t RouteGraphNextNode(const RouteLayerView& layer, std::int32_t a, std::int32_t b,
                                std::int32_t table);
float RouteGraphPathLength(const RouteLayerView& layer, std::int32_t a, std::int32_t b, std::int32_t table);
std::uint32_t RouteGraphStepCount(const RouteLayerView& layer, std::int32_t a, std::int32_t b,
                                  std::int32_t table);
const RouteLayerHeader* RouteGraphGetHeader(const RouteLayerView& layer);
