/*
 * Turns node and edge descriptions into the flat arrays of a route layer. Edges are first gathered
 * into per-node lists, and the order of those lists is shared by the written edge arrays and the
 * route codes, so a code is a position within its node's run of edges. SetRouteCode stores each
 * code and can later replace one in a finished table.
 */
#include "tools/datakit/RouteGraphLayerWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <cstring>
#include <deque>

namespace datakit {

void SetRouteCode(Bytes& tables, std::uint32_t nodeCount, std::uint32_t a, std::uint32_t b,
                  std::uint32_t code) {
    // The start node picks the row and the goal the column. With 4 nodes, pair (3, 1) is entry 13:
    // word 1, bits 9 to 11. The other nine codes in the word are kept.
    const std::uint64_t i = static_cast<std::uint64_t>(nodeCount) * a + b;
    std::uint32_t word = 0;
    std::memcpy(&word, tables.data() + (i / 10) * 4, 4);
    const std::uint32_t shift = 3 * static_cast<std::uint32_t>(i % 10);
    word = (word & ~(7u << shift)) | ((code & 7u) << shift);
    std::memcpy(tables.data() + (i / 10) * 4, &word, 4);
}

RouteLayerArrays RouteGraphLayer(const std::vector<RouteNodeDesc>& nodes,
                                 const std::vector<RouteEdgeDesc>& edges) {
    const auto n = static_cast<std::uint32_t>(nodes.size());
    std::vector<std::vector<std::pair<std::uint16_t, float>>> out(n);
    for (const RouteEdgeDesc& e : edges) {
        out[e.a].push_back({e.b, e.length});
        out[e.b].push_back({e.a, e.length});
    }
    RouteLayerArrays layer;
    ByteWriter nodeBytes, targets, lengths, polyIndices, polys, verts;
    std::uint32_t firstEdge = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const RouteNodeDesc& node = nodes[i];
        for (float v : node.pos) {
            nodeBytes.F32(v);
        }
        nodeBytes.F32(node.size);
        // Holds the running total before this node's own edges are added, so it is the index of
        // its first edge.
        nodeBytes.I32(static_cast<std::int32_t>(firstEdge));
        nodeBytes.I32(static_cast<std::int32_t>(firstEdge));
        nodeBytes.U8(node.kind);
        nodeBytes.Zeros(3);
        for (const auto& [target, length] : out[i]) {
            targets.U16(target);
            lengths.F32(length);
        }
        firstEdge += static_cast<std::uint32_t>(out[i].size());
        polys.U16(static_cast<std::uint16_t>(node.area.size()));
        // Taken before the corners are appended, so it points at this polygon's first index.
        // Corners are not shared between nodes; each gets a new vertex.
        polys.U16(static_cast<std::uint16_t>(layer.polyIndexCount));
        for (const auto& corner : node.area) {
            polyIndices.U16(static_cast<std::uint16_t>(layer.vertCount++));
            ++layer.polyIndexCount;
            for (float v : corner) {
                verts.F32(v);
            }
            verts.Zeros(12);
        }
    }
    layer.edgeCount = firstEdge;
    // Breadth-first from every goal b: a node's code names its first edge to a neighbour one hop nearer.
    const std::uint64_t pairs = static_cast<std::uint64_t>(n) * n;
    // Rounds up to whole words: 16 pairs need 2 words, or 8 bytes.
    Bytes tables(((pairs + 9) / 10) * 4, 0);
    for (std::uint32_t b = 0; b < n; ++b) {
        std::vector<std::int32_t> hops(n, -1);
        std::deque<std::uint32_t> queue{b};
        hops[b] = 0;
        while (!queue.empty()) {
            const std::uint32_t at = queue.front();
            queue.pop_front();
            // Only hops count here; edge lengths do not influence the route. Because every edge is
            // listed at both ends, distances found from the goal also hold for travel towards it.
            for (const auto& [next, length] : out[at]) {
                if (hops[next] < 0) {
                    hops[next] = hops[at] + 1;
                    queue.push_back(next);
                }
            }
        }
        for (std::uint32_t a = 0; a < n; ++a) {
            std::uint32_t code = 7;
            // The k < 7 limit keeps 7 free as the no-route code. An unreached node has hops -1 and
            // the goal has 0, so both skip the loop.
            for (std::uint32_t k = 0; a != b && hops[a] > 0 && k < out[a].size() && k < 7; ++k) {
                if (hops[out[a][k].first] == hops[a] - 1) {
                    code = k;
                    break;
                }
            }
            SetRouteCode(tables, n, a, b, code);
        }
    }
    ByteWriter header;
    header.U16(static_cast<std::uint16_t>(n));
    header.U16(0);
    header.U32(0);
    header.U32(static_cast<std::uint32_t>(tables.size()));
    layer.header = header.Take();
    layer.nodes = nodeBytes.Take();
    layer.edgeTargets = targets.Take();
    layer.edgeLengths = lengths.Take();
    layer.polyIndices = polyIndices.Take();
    layer.polys = polys.Take();
    layer.verts = verts.Take();
    layer.tables = std::move(tables);
    return layer;
}

} // namespace datakit
