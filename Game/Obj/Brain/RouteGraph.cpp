/*
 * Checks a binary route block, binds typed pointers into it and answers node and route queries
 * from them. SetData tests the offsets, polygon indices and next-hop codes once, so the queries
 * need only check the binding and their own arguments before handing the view to the RouteGraph
 * functions. The block is not copied: it must stay loaded and unchanged until another block is
 * bound or Clear is called. Most queries report failure as -1.
 */
#include "Game/Obj/Brain/RouteGraph.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Copying the bytes allows a read at an unaligned offset. The bounds are the caller's duty.
template <class T> T ReadAt(const std::uint8_t* base, std::uint64_t offset) {
    T v{};
    std::memcpy(&v, base + offset, sizeof(T));
    return v;
}

// Returns false so that SetData can log and leave in one statement; the graph has been cleared by
// then.
bool Refuse(const char* name, const char* what, std::uint64_t value) {
    platform::os::DebugPrint("CRouteGraph::SetData: %s: %s (%llu); no route graph bound\n",
                             name != nullptr ? name : "(route block)", what, static_cast<unsigned long long>(value));
    return false;
}

// The 3-bit next-hop code of (from, to) in matrix `kind`.
std::uint32_t CodeAt(const std::uint8_t* tables, std::uint32_t stride, std::int32_t n, std::int32_t from,
                     std::int32_t to, std::int32_t kind) {
    // The matrix is stored row by row, ten codes to a 32-bit word with the top two bits unused.
    // For n = 6, from 2 to 3 is i = 15: the second word, bits 15 to 17.
    const std::uint64_t i = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(from) + static_cast<std::uint64_t>(to);
    const std::uint32_t word =
        ReadAt<std::uint32_t>(tables, static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(kind) + (i / 10) * 4);
    return (word >> (3 * (i % 10))) & 7u;
}

} // namespace

void CRouteGraph::Clear() {
    m_header = {};
    m_view = {};
    m_kindCount = 0;
    m_boundValue = 0;
    m_bValid = 0;
}

bool CRouteGraph::SetData(const void* block, std::uint64_t size, const char* name) {
    // A null block leaves the current binding as it is, while a refused one has already cleared
    // it.
    if (block == nullptr) {
        return false;
    }
    // Every pointer is rebound from this block or cleared: nothing may point into an unloaded one.
    Clear();
    const auto* b = static_cast<const std::uint8_t*>(block);
    // The extra byte is the least the route-kind string after the header needs, its terminator.
    if (size < kRouteBlockHeaderSize + 1) {
        return Refuse(name, "block shorter than its header", size);
    }
    const std::uint8_t flags = b[6];
    const std::uint16_t n = ReadAt<std::uint16_t>(b, 8);
    const std::uint32_t nodesAt = ReadAt<std::uint32_t>(b, 12);
    const std::uint32_t edgesAt = ReadAt<std::uint32_t>(b, 16);
    const std::uint32_t lengthsAt = ReadAt<std::uint32_t>(b, 20);
    const std::uint32_t tablesAt = ReadAt<std::uint32_t>(b, 24);
    const std::uint32_t stride = ReadAt<std::uint32_t>(b, 28);
    const std::uint32_t polysAt = ReadAt<std::uint32_t>(b, 32);
    const std::uint32_t indicesAt = ReadAt<std::uint32_t>(b, 36);
    const std::uint32_t vertsAt = ReadAt<std::uint32_t>(b, 40);
    std::int32_t kinds = 0;
    // Each character before the terminator stands for one route kind, and there is one next-hop
    // matrix per character.
    while (kRouteBlockHeaderSize + kinds < size && b[kRouteBlockHeaderSize + kinds] != 0) {
        ++kinds;
    }
    if (kRouteBlockHeaderSize + kinds >= size) {
        return Refuse(name, "route-kind string runs past the block", size);
    }
    if ((flags & kRouteBlockHasPolygons) == 0) {
        return Refuse(name, "block without floor polygons", flags);
    }
    // The 64-bit sum cannot wrap, so a huge 32-bit offset is still caught.
    if (n == 0 || nodesAt + static_cast<std::uint64_t>(n) * sizeof(RouteNode) > size) {
        return Refuse(name, "node table outside the block", nodesAt);
    }
    if (edgesAt >= size || lengthsAt >= size || polysAt >= size || indicesAt >= size || vertsAt >= size) {
        return Refuse(name, "table offset past the block", size);
    }
    // Rounds up to whole words of ten codes: n = 6 has 36 codes, which take 4 words or 16 bytes.
    // The stride may be larger than that.
    const std::uint64_t matrixBytes = (static_cast<std::uint64_t>(n) * n + 9) / 10 * 4;
    if (kinds == 0 || stride < matrixBytes || tablesAt + static_cast<std::uint64_t>(stride) * kinds > size) {
        return Refuse(name, "next-hop matrices outside the block", tablesAt);
    }
    // The tables are read in place through typed pointers later on, so their offsets must suit the
    // element types. Offsets count from the block's start, so the block itself must be 4-byte
    // aligned too.
    if (nodesAt % 4 != 0 || lengthsAt % 4 != 0 || vertsAt % 4 != 0 || edgesAt % 2 != 0 || polysAt % 2 != 0 ||
        indicesAt % 2 != 0) {
        return Refuse(name, "table offset not aligned to its records", nodesAt);
    }
    if (polysAt + static_cast<std::uint64_t>(n) * sizeof(RoutePoly) > size) {
        return Refuse(name, "polygon table outside the block", polysAt);
    }
    // A list ends where the next table of the block begins.
    const std::uint32_t starts[] = {nodesAt, edgesAt, lengthsAt, tablesAt, polysAt, indicesAt, vertsAt};
    // Finds the smallest table start above this one, or the block's end. With edges at 400 and the
    // next table at 480, the edge list holds 40 entries.
    auto listEnd = [&](std::uint32_t at) {
        std::uint64_t end = size;
        for (std::uint32_t other : starts) {
            if (other > at && other < end) {
                end = other;
            }
        }
        return end;
    };
    const auto edgeCount = static_cast<std::uint32_t>((listEnd(edgesAt) - edgesAt) / sizeof(std::uint16_t));
    const auto lengthCount = static_cast<std::uint32_t>((listEnd(lengthsAt) - lengthsAt) / sizeof(float));
    // A node's neighbours run up to the next node's first neighbour (or the list's end).
    std::vector<std::int32_t> firsts;
    firsts.reserve(n);
    for (std::int32_t i = 0; i < n; ++i) {
        firsts.push_back(ReadAt<RouteNode>(b, nodesAt + static_cast<std::uint64_t>(i) * sizeof(RouteNode)).firstEdge);
    }
    // Sorting allows the nodes to store their edge ranges in whatever order.
    std::sort(firsts.begin(), firsts.end());
    auto neighbourCount = [&](std::int32_t first) -> std::int64_t {
        // Looks for the next larger start, so nodes sharing a start get the same count. With
        // starts 0, 3, 3, 7 and 9 edges, a start of 3 gives 4 neighbours and 7 gives 2.
        const auto next = std::upper_bound(firsts.begin(), firsts.end(), first);
        const std::int64_t end = next == firsts.end() ? static_cast<std::int64_t>(edgeCount) : *next;
        return end - first;
    };
    // Indices and vertices are measured to the end of the block, not to the next table as the
    // edges are.
    const auto indexCount = static_cast<std::uint32_t>((size - indicesAt) / sizeof(std::uint16_t));
    const auto vertCount = static_cast<std::uint32_t>((size - vertsAt) / kRouteVertSize);
    for (std::int32_t i = 0; i < n; ++i) {
        const RouteNode node = ReadAt<RouteNode>(b, nodesAt + static_cast<std::uint64_t>(i) * sizeof(RouteNode));
        const RoutePoly poly = ReadAt<RoutePoly>(b, polysAt + static_cast<std::uint64_t>(i) * sizeof(RoutePoly));
        if (static_cast<std::uint32_t>(poly.first) + poly.count > indexCount) {
            return Refuse(name, "polygon indices past the block at node", static_cast<std::uint64_t>(i));
        }
        for (std::uint32_t k = 0; k < poly.count; ++k) {
            if (ReadAt<std::uint16_t>(b, indicesAt + (static_cast<std::uint64_t>(poly.first) + k) * 2) >= vertCount) {
                return Refuse(name, "polygon vertex past the vertex table at node", static_cast<std::uint64_t>(i));
            }
        }
        const std::int64_t listed = neighbourCount(node.firstEdge);
        for (std::int32_t kind = 0; kind < kinds; ++kind) {
            for (std::int32_t to = 0; to < n; ++to) {
                const std::uint32_t code = CodeAt(b + tablesAt, stride, n, i, to, kind);
                // Pairs without a route and a node's entry for itself name no neighbour, so there
                // is nothing to check.
                if (code == kRouteNoRoute || to == i) {
                    continue;
                }
                // A code is a position in the node's neighbour list, and the same position selects
                // both the target and its length.
                const std::int64_t edge = static_cast<std::int64_t>(node.firstEdge) + code;
                const std::int64_t length = static_cast<std::int64_t>(node.firstLength) + code;
                // The order matters: the range tests must fail first, or the last condition would
                // read outside the edge list.
                if (node.firstEdge < 0 || node.firstLength < 0 || code >= listed || edge >= edgeCount ||
                    length >= lengthCount ||
                    ReadAt<std::uint16_t>(b, edgesAt + static_cast<std::uint64_t>(edge) * 2) >= n) {
                    return Refuse(name, "next hop that is no listed neighbour at node", static_cast<std::uint64_t>(i));
                }
            }
        }
    }
    m_header = {n, 0, tablesAt, stride};
    // Points at this object's own member, so a member-wise copy would still refer to the source's
    // header.
    m_view.header = &m_header;
    m_view.nodes = reinterpret_cast<const RouteNode*>(b + nodesAt);
    m_view.edgeTargets = reinterpret_cast<const std::uint16_t*>(b + edgesAt);
    m_view.edgeTargetCount = edgeCount;
    m_view.edgeLengths = reinterpret_cast<const float*>(b + lengthsAt);
    m_view.edgeLengthCount = lengthCount;
    m_view.polyIndices = reinterpret_cast<const std::uint16_t*>(b + indicesAt);
    m_view.polyIndexCount = indexCount;
    m_view.polys = reinterpret_cast<const RoutePoly*>(b + polysAt);
    m_view.verts = b + vertsAt;
    m_view.vertCount = vertCount;
    m_view.tables = b + tablesAt;
    m_view.tableBytes = static_cast<std::uint64_t>(stride) * kinds;
    m_kindCount = kinds;
    m_boundValue = ReadAt<std::uint32_t>(b, 44);
    // Set only after the whole view is filled, since the queries take this flag as proof that the
    // pointers are bound.
    m_bValid = 1;
    return true;
}

// A graph has a single layer, number 0; other layers are treated like an unbound graph.
bool CRouteGraph::IsValid(std::int32_t layer) const {
    return layer == 0 && m_bValid != 0;
}

std::int32_t CRouteGraph::GetNodeNum() const {
    return IsValid() ? m_header.nodeCount : -1;
}

std::int32_t CRouteGraph::GetRouteKindNum() const {
    return IsValid() ? m_kindCount : -1;
}

bool CRouteGraph::GetNodePos(std::int32_t layer, std::int32_t node, Vector4* out) const {
    if (!IsValid(layer) || node < 0 || node >= m_header.nodeCount) {
        return false;
    }
    const RouteNode& n = m_view.nodes[node];
    *out = {n.pos[0], n.pos[1], n.pos[2], 1.0f};
    return true;
}

std::uint8_t CRouteGraph::GetNodeKind(std::int32_t layer, std::int32_t node) const {
    if (!IsValid(layer) || node < 0 || node >= m_header.nodeCount) {
        // A caller cannot tell this 0 from a node whose stored kind is 0.
        return 0;
    }
    return m_view.nodes[node].kind;
}

std::int32_t CRouteGraph::FindNode(std::int32_t layer, const Vector4& pos) const {
    return IsValid(layer) ? RouteGraphFindNode(m_view, pos) : -1;
}

std::int32_t CRouteGraph::FindWalkNode(std::int32_t layer, const Vector4& pos) const {
    return IsValid(layer) ? RouteGraphFindNodeFiltered(m_view, pos) : -1;
}

float CRouteGraph::GetNodeFreeRadius(std::int32_t layer, std::int32_t node) const {
    return IsValid(layer) ? RouteGraphNodeFreeRadius(m_view, node) : -1.0f;
}

// A pair with equal ends is invalid, so the next node, length and step count from a node to itself
// are all -1, not 0.
bool CRouteGraph::PairValid(std::int32_t from, std::int32_t to, std::int32_t kind) const {
    return IsValid() && from >= 0 && to >= 0 && from < m_header.nodeCount && to < m_header.nodeCount && from != to &&
           KindValid(kind);
}

std::int32_t CRouteGraph::GetNextNode(std::int32_t layer, std::int32_t from, std::int32_t to, std::int32_t kind) const {
    if (layer != 0 || !PairValid(from, to, kind)) {
        return -1;
    }
    return RouteGraphNextNode(m_view, from, to, kind);
}

std::int32_t CRouteGraph::GetNextNodeFromPos(std::int32_t layer, const Vector4& from, std::int32_t to,
                                            std::int32_t kind) const {
    // If no node is found, the -1 is rejected by PairValid. The result is also -1 when the
    // position already lies on the target node.
    return GetNextNode(layer, FindNode(layer, from), to, kind);
}

float CRouteGraph::GetRouteLength(std::int32_t from, std::int32_t to, std::int32_t kind) const {
    return PairValid(from, to, kind) ? RouteGraphPathLength(m_view, from, to, kind) : -1.0f;
}

std::int32_t CRouteGraph::GetRouteStepNum(std::int32_t from, std::int32_t to, std::int32_t kind) const {
    if (!PairValid(from, to, kind)) {
        return -1;
    }
    const std::uint32_t steps = RouteGraphStepCount(m_view, from, to, kind);
    // The all-ones count is the failure value and is turned into -1 like the other failures.
    return steps == 0xFFFFFFFFu ? -1 : static_cast<std::int32_t>(steps);
}
