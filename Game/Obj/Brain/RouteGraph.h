#pragma once
// The route graph of the loaded stage area: one bound block of nodes, their floor polygons and the
// precomputed next hops between every pair of nodes, and the queries the AI walks it with. The block
// belongs to the area file; the binding only points into it.
//
// Threads: SetData and Clear on the update worker between frames (the action scene's load steps),
// the queries from the brains inside the update jobs (read only).

#include "Game/Obj/Brain/RouteGraphQuery.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

inline constexpr std::uint32_t kRouteBlockHeaderSize = 48;
inline constexpr std::uint8_t kRouteBlockHasPolygons = 0x2;

class CRouteGraph {
public:
    // Binds the block of `size` bytes (`name` for the log). Every offset, count, index and next-hop code
    // is checked against the block first; a bad block is refused with a log line and leaves nothing
    // bound, so the brains walk straight. Null changes nothing (an area without a graph).
    bool SetData(const void* block, std::uint64_t size, const char* name);
    void Clear();

    bool IsValid(std::int32_t layer = 0) const;
    std::int32_t GetNodeNum() const;
    std::int32_t GetRouteKindNum() const;
    bool GetNodePos(std::int32_t layer, std::int32_t node, Vector4* out) const;
    std::uint8_t GetNodeKind(std::int32_t layer, std::int32_t node) const;
    std::int32_t FindNode(std::int32_t layer, const Vector4& pos) const;
    std::int32_t FindWalkNode(std::int32_t layer, const Vector4& pos) const;
    float GetNodeFreeRadius(std::int32_t layer, std::int32_t node) const;
    std::int32_t GetNextNode(std::int32_t layer, std::int32_t from, std::int32_t to, std::int32_t kind) const;
    std::int32_t GetNextNodeFromPos(std::int32_t layer, const Vector4& from, std::int32_t to, std::int32_t kind) const;
    float GetRouteLength(std::int32_t from, std::int32_t to, std::int32_t kind) const;
    std::int32_t GetRouteStepNum(std::int32_t from, std::int32_t to, std::int32_t kind) const;

private:
    bool KindValid(std::int32_t kind) const { return kind >= 0 && kind < m_kindCount; }
    bool PairValid(std::int32_t from, std::int32_t to, std::int32_t kind) const;

    RouteLayerHeader m_header{};
    RouteLayerView m_view{};
    std::int32_t m_kindCount = 0;
    std::uint32_t m_boundValue = 0;
    std::uint8_t m_bValid = 0;
};
