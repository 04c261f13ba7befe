/*
 * Answers where a point lies on a node layer and how to travel between two nodes, working from the
 * view the caller passes in. Position queries take the nearest node centre first and let a
 * downward ray against the floor polygons overrule it. Travel queries unpack a 3-bit code from a
 * packed table, turn it into an edge of the current node and repeat from that edge's target. The
 * same ray test, run at eight points around a node, finds its free radius.
 */
#include "Game/Obj/Brain/RouteGraphQuery.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kRadiusStep = 0.1f;
// A free radius is searched down from the node's size in 0.1 steps; past this many the node is
// answered as having none (a size from a damaged layer would keep the search going for ever).
constexpr std::int32_t kMaxRadiusSteps = 100000;

// A view without a header or nodes counts as empty, so the searches fall through their loops and
// the pair lookups answer none without testing those pointers again.
std::int32_t NodeCount(const RouteLayerView& layer) {
    return layer.header == nullptr || layer.nodes == nullptr ? 0 : layer.header->nodeCount;
}

bool VertexAt(const RouteLayerView& layer, std::uint32_t polyIndex, float out[3]) {
    if (layer.polyIndices == nullptr || polyIndex >= layer.polyIndexCount) {
        return false;
    }
    const std::uint16_t vert = layer.polyIndices[polyIndex];
    if (layer.verts == nullptr || vert >= layer.vertCount) {
        return false;
    }
    // The offset is widened to 64 bits before the multiply, and the copy avoids reading floats
    // through a byte pointer of unknown alignment.
    std::memcpy(out, layer.verts + static_cast<std::uint64_t>(vert) * kRouteVertSize, 3 * sizeof(float));
    return true;
}

// Node n's area fan (P0, Pk-1, Pk) against the downward ray; `fresh` starts each triangle anew.
bool AreaHit(const RouteLayerView& layer, std::int32_t n, const Vector4& origin, float* best, bool fresh) {
    if (layer.polys == nullptr) {
        return false;
    }
    const RoutePoly& poly = layer.polys[n];
    const Vector4 down{0.0f, -1.0f, 0.0f, 1.0f};
    float p0[3];
    float prev[3];
    // A fan needs three corners. The 16-bit first index is added in 32 bits, so a value near 65535
    // runs into VertexAt's bound instead of wrapping to the start of the array.
    if (poly.count < 3 || !VertexAt(layer, poly.first, p0) || !VertexAt(layer, poly.first + 1u, prev)) {
        return false;
    }
    bool any = false;
    // Five corners give the triangles (0,1,2), (0,2,3) and (0,3,4). A corner that can't be read
    // ends the fan, but hits found before it still count.
    for (std::uint32_t k = 2; k < poly.count; ++k) {
        float cur[3];
        if (!VertexAt(layer, poly.first + k, cur)) {
            break;
        }
        float own = std::numeric_limits<float>::max();
        // With `fresh` set, the caller's `best` is neither read nor changed, so the answer is just
        // whether the point lies over the area. Otherwise `best` carries over from node to node
        // and a hit has to be nearer than the last one.
        if (RayTriangleHit(origin, down, p0, prev, cur, fresh ? &own : best)) {
            any = true;
        }
        std::memcpy(prev, cur, sizeof(prev));
    }
    return any;
}

bool Skipped(const RouteNode& node, bool filtered) {
    return filtered && (node.kind == 0 || node.kind == 'J' || node.kind == 'F');
}

// The first pass picks the nearest centre as a fallback for points outside every area. The second
// replaces it with the node whose floor lies closest below the point. Returns -1 when there are no
// nodes or the filter drops them all.
std::int32_t FindNode(const RouteLayerView& layer, const Vector4& point, bool filtered) {
    const std::int32_t count = NodeCount(layer);
    std::int32_t answer = -1;
    float nearest = 0.0f;
    for (std::int32_t n = 0; n < count; ++n) {
        const RouteNode& node = layer.nodes[n];
        if (Skipped(node, filtered)) {
            continue;
        }
        const float dx = node.pos[0] - point.x;
        const float dy = node.pos[1] - point.y;
        const float dz = node.pos[2] - point.z;
        const float d = dx * dx + dy * dy + dz * dz;
        // The test on `answer` lets the first candidate in whatever its distance. Squared
        // distances are enough for comparing, and on a tie the lower index stays.
        if (answer < 0 || d < nearest) {
            nearest = d;
            answer = n;
        }
    }
    float best = std::numeric_limits<float>::max();
    // RayTriangleHit refuses a distance of zero, so a point lying exactly on the floor would miss
    // it. Raised by 1, it hits that floor at distance 1, and floors up to 1 above the point can be
    // hit as well.
    const Vector4 raised{point.x, point.y + 1.0f, point.z, 1.0f};
    for (std::int32_t n = 0; n < count; ++n) {
        if (!Skipped(layer.nodes[n], filtered) && AreaHit(layer, n, raised, &best, false)) {
            answer = n;
        }
    }
    return answer;
}

// The 3-bit code of the pair in table t; kRouteNoRoute for any pair or table outside the layer.
std::uint32_t Code(const RouteLayerView& layer, std::int32_t a, std::int32_t b, std::int32_t t) {
    const std::int32_t n = NodeCount(layer);
    if (a < 0 || b < 0 || a >= n || b >= n || t < 0 || layer.tables == nullptr) {
        return kRouteNoRoute;
    }
    // Codes are stored row by row, ten to a 32-bit word with the top two bits unused. With 20
    // nodes, a = 3 and b = 7 give i = 67: word 6 at byte 24, shifted right by 21.
    const std::uint64_t i =
        static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b);
    const std::uint64_t wordAt = (i / 10) * 4;
    const std::uint64_t tableSize = layer.header->tableSize;
    const std::uint64_t tableAt = tableSize * static_cast<std::uint64_t>(t);
    // Both bounds matter: the word has to lie inside one table, and the whole table t inside the
    // bytes the view holds.
    if (wordAt + 4 > tableSize || tableAt + tableSize > layer.tableBytes) {
        return kRouteNoRoute;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, layer.tables + tableAt + wordAt, sizeof(word));
    return (word >> (3 * (i % 10))) & 7u;
}

// Edge `code` of node a: its target (-1 outside the layer) and its length.
std::int32_t EdgeTarget(const RouteLayerView& layer, std::int32_t a, std::uint32_t code) {
    // Node a is used unchecked here. Callers come with a code other than kRouteNoRoute, which Code
    // gives only for a node in range, or with a target this function has already checked.
    const std::int64_t index = static_cast<std::int64_t>(layer.nodes[a].firstEdge) + code;
    if (layer.edgeTargets == nullptr || layer.nodes[a].firstEdge < 0 || index >= layer.edgeTargetCount) {
        return -1;
    }
    const std::uint16_t target = layer.edgeTargets[index];
    return target < NodeCount(layer) ? target : -1;
}

// Lengths have their own start index in the node, apart from the targets, but the same code picks
// the entry in both arrays.
bool EdgeLength(const RouteLayerView& layer, std::int32_t a, std::uint32_t code, float* out) {
    const std::int64_t index = static_cast<std::int64_t>(layer.nodes[a].firstLength) + code;
    if (layer.edgeLengths == nullptr || layer.nodes[a].firstLength < 0 || index >= layer.edgeLengthCount) {
        return false;
    }
    *out = layer.edgeLengths[index];
    return true;
}

// Walks the hops from a toward b, at most one per node (a table with a cycle never arrives): the hop
// count, or -1 when the walk breaks off or cycles. `total` sums the lengths when given.
std::int64_t Walk(const RouteLayerView& layer, std::int32_t a, std::int32_t b, std::int32_t t, float* total) {
    std::uint32_t code = Code(layer, a, b, t);
    if (code == kRouteNoRoute) {
        return -1;
    }
    const std::int32_t limit = NodeCount(layer);
    std::int32_t cur = a;
    std::int64_t hops = 0;
    for (;;) {
        // A route without repeats can't need more hops than there are nodes, so with 5 nodes the
        // sixth hop gives up.
        if (++hops > limit) {
            return -1;
        }
        float length = 0.0f;
        const std::int32_t next = EdgeTarget(layer, cur, code);
        // Lengths are read only when a sum is wanted, so counting hops works on a layer that has
        // no length array.
        if (next < 0 || (total != nullptr && !EdgeLength(layer, cur, code, &length))) {
            return -1;
        }
        if (total != nullptr) {
            *total += length;
        }
        // Both ends are tested after the hop, so a successful walk counts at least one, even when
        // a and b are the same node.
        if (next == a || next == b) {
            return hops;
        }
        code = Code(layer, next, b, t);
        if (code == kRouteNoRoute) {
            return hops;
        }
        cur = next;
    }
}

} // namespace

bool RayTriangleHit(const Vector4& o, const Vector4& d, const float a[3], const float b[3], const float c[3],
                    float* best) {
    // The plain three-component test: no data of ours relies on a bias in the products.
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float p[3] = {d.y * e2[2] - d.z * e2[1], d.z * e2[0] - d.x * e2[2], d.x * e2[1] - d.y * e2[0]};
    // The sign of the determinant tells the facing. For a ray straight down, a = (0,0,0), b =
    // (0,0,1), c = (1,0,0) gives 1 and passes; swapping b and c gives -1. Written as a negated
    // test, it also turns away NaN.
    const float det = p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2];
    if (!(det > 0.0f)) {
        return false;
    }
    const float s[3] = {o.x - a[0], o.y - a[1], o.z - a[2]};
    // u and v stay multiplied by det and are compared with det itself, which leaves the single
    // division for rays that pass through the triangle.
    const float u = s[0] * p[0] + s[1] * p[1] + s[2] * p[2];
    if (u < 0.0f || u > det) {
        return false;
    }
    const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                        s[0] * e1[1] - s[1] * e1[0]};
    const float v = d.x * q[0] + d.y * q[1] + d.z * q[2];
    if (v < 0.0f || u + v > det) {
        return false;
    }
    const float t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    const float h[3] = {t * d.x, t * d.y, t * d.z};
    // `dist` has lost the sign of t, so the direction test below restores it. Looking down from
    // height 1 at a floor at 0, the offset is (0,-1,0) and matches d; a floor at 2 gives (0,1,0),
    // off by 2, and is refused. This relies on d having length 1.
    const float dist = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    // Ahead of the origin along a unit direction: the offset points along d.
    if (!(dist > 0.0f) || std::fabs(h[0] / dist - d.x) > 1e-6f || std::fabs(h[1] / dist - d.y) > 1e-6f ||
        std::fabs(h[2] / dist - d.z) > 1e-6f) {
        return false;
    }
    if (!(dist < *best)) {
        return false;
    }
    *best = dist;
    return true;
}

std::int32_t RouteGraphFindNode(const RouteLayerView& layer, const Vector4& point) {
    return FindNode(layer, point, false);
}

std::int32_t RouteGraphFindNodeFiltered(const RouteLayerView& layer, const Vector4& point) {
    return FindNode(layer, point, true);
}

float RouteGraphNodeFreeRadius(const RouteLayerView& layer, std::int32_t n) {
    if (n < 0 || n >= NodeCount(layer)) {
        return -1.0f;
    }
    const RouteNode& node = layer.nodes[n];
    if (!std::isfinite(node.size)) {
        return -1.0f;
    }
    static constexpr float kDirections[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                                {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // A negative size gives NaN here, which fails the loop condition at once and ends in -1.
    float r = std::sqrt(node.size);
    for (std::int32_t step = 0; r >= 0.0f && step < kMaxRadiusSteps; ++step) {
        bool all = true;
        for (const auto& dir : kDirections) {
            // The diagonal entries aren't normalised, so at r = 2 those four points lie about 2.83
            // from the centre. The test covers a square of half side r rather than a circle.
            const Vector4 at{node.pos[0] + r * dir[0], node.pos[1] + 1.0f, node.pos[2] + r * dir[1], 1.0f};
            float unused = 0.0f;
            // Zero as the best distance does no harm, because `fresh` makes AreaHit ignore it. One
            // point off the node's own polygon is enough to reject this radius.
            if (!AreaHit(layer, n, at, &unused, true)) {
                all = false;
                break;
            }
        }
        if (all) {
            return r;
        }
        // A size of 4 starts at 2.0 and goes on with 1.9, 1.8 and so on until all eight points
        // fit. The result is therefore within one step below the largest radius tried that would
        // fit.
        r -= kRadiusStep;
    }
    return -1.0f;
}

std::int32_t RouteGraphNextNode(const RouteLayerView& layer, std::int32_t a, std::int32_t b, std::int32_t t) {
    const std::uint32_t code = Code(layer, a, b, t);
    return code == kRouteNoRoute ? -1 : EdgeTarget(layer, a, code);
}

float RouteGraphPathLength(const RouteLayerView& layer, std::int32_t a, std::int32_t b, std::int32_t t) {
    float total = 0.0f;
    if (Walk(layer, a, b, t, &total) < 0) {
        return -1.0f;
    }
    // A sum of zero is reported as no path, so callers can take any positive value as a real
    // length.
    return total > 0.0f ? total : -1.0f;
}

std::uint32_t RouteGraphStepCount(const RouteLayerView& layer, std::int32_t a, std::int32_t b,
                                  std::int32_t t) {
    const std::int64_t hops = Walk(layer, a, b, t, nullptr);
    // A failed walk becomes the largest unsigned value, which makes an unreachable node compare as
    // farther than any reachable one.
    return hops < 1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(hops);
}

const RouteLayerHeader* RouteGraphGetHeader(const RouteLayerView& layer) {
    return layer.header;
}
