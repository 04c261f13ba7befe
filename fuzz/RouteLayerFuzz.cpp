// Any bytes as one route-graph layer: the first bytes give the header and the array lengths, the rest is
// shared out among the arrays; every query is asked of every node pair. Nothing reads outside the bytes.
#include "Game/Obj/Brain/RouteGraphQuery.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Carves `count` elements of `size` bytes off the front of the rest; fewer when the rest runs out.
template <typename T> const T* Take(std::vector<std::uint8_t>& keep, std::size_t& at, std::uint32_t& count) {
    const std::size_t room = (keep.size() - at) / sizeof(T);
    count = static_cast<std::uint32_t>(std::min<std::size_t>(count, room));
    const T* first = reinterpret_cast<const T*>(keep.data() + at);
    at += count * sizeof(T);
    return first;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 24) {
        return 0;
    }
    // Copied into 4-byte aligned storage: the arrays are read in place.
    std::vector<std::uint32_t> words((size + 3) / 4);
    std::memcpy(words.data(), bytes, size);
    std::vector<std::uint8_t> keep(reinterpret_cast<std::uint8_t*>(words.data()),
                                   reinterpret_cast<std::uint8_t*>(words.data()) + words.size() * 4);
    RouteLayerHeader header{};
    std::memcpy(&header, keep.data(), sizeof(header));
    std::uint32_t lengths[3];
    std::memcpy(lengths, keep.data() + 12, sizeof(lengths));
    std::size_t at = 24;
    std::uint32_t nodes = header.nodeCount;
    RouteLayerView view;
    view.header = &header;
    view.nodes = Take<RouteNode>(keep, at, nodes);
    header.nodeCount = static_cast<std::uint16_t>(nodes);
    std::uint32_t polys = nodes;
    view.polys = Take<RoutePoly>(keep, at, polys);
    if (polys < nodes) {
        view.polys = nullptr;
    }
    view.edgeTargetCount = lengths[0] & 0xFF;
    view.edgeTargets = Take<std::uint16_t>(keep, at, view.edgeTargetCount);
    view.edgeLengthCount = lengths[0] & 0xFF;
    view.edgeLengths = Take<float>(keep, at, view.edgeLengthCount);
    view.polyIndexCount = lengths[1] & 0xFF;
    view.polyIndices = Take<std::uint16_t>(keep, at, view.polyIndexCount);
    std::uint32_t vertBytes = (lengths[2] & 0xFF) * kRouteVertSize;
    view.verts = Take<std::uint8_t>(keep, at, vertBytes);
    view.vertCount = vertBytes / kRouteVertSize;
    std::uint32_t tableBytes = static_cast<std::uint32_t>(keep.size() - at);
    view.tables = Take<std::uint8_t>(keep, at, tableBytes);
    view.tableBytes = tableBytes;
    const std::int32_t n = std::min<std::int32_t>(header.nodeCount, 16);
    for (std::int32_t a = -1; a <= n; ++a) {
        RouteGraphNodeFreeRadius(view, a);
        RouteGraphFindNode(view, {static_cast<float>(a), 1.0f, 0.0f, 1.0f});
        RouteGraphFindNodeFiltered(view, {0.0f, 1.0f, static_cast<float>(a), 1.0f});
        for (std::int32_t b = -1; b <= n; ++b) {
            for (std::int32_t t = -1; t <= 1; ++t) {
                RouteGraphNextNode(view, a, b, t);
                RouteGraphPathLength(view, a, b, t);
                RouteGraphStepCount(view, a, b, t);
            }
        }
    }
    return 0;
}
