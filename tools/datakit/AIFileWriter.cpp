/*
 * Turns AI data into byte images: a rule file, and a route block holding a node graph with its
 * next-hop matrices. The rule file has a fixed size and is filled by copying; the route block
 * grows section by section, and each section's start is written back into its 48-byte header once
 * known. ShortestHops supplies the hops for kinds that bring no table of their own. Numbers copied
 * with memcpy keep the host's byte order.
 */
#include "tools/datakit/AIFileWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <cmath>
#include <cstring>
#include <deque>

namespace datakit {

std::vector<std::uint8_t> BuildAIFile(const AIFileContent& content) {
    std::vector<std::uint8_t> out(kAIHeaderSize + content.rules.size() * sizeof(sAIRule), 0);
    std::memcpy(out.data() + 4, content.dist.data(), sizeof(content.dist));
    std::memcpy(out.data() + 36, content.levels.data(), sizeof(content.levels));
    // An override of zero or more is stored even if it disagrees with the rules that follow; the
    // buffer is still sized by the real number.
    const std::int32_t count =
        content.countOverride >= 0 ? content.countOverride : static_cast<std::int32_t>(content.rules.size());
    std::memcpy(out.data() + kAIRuleCountOffset, &count, sizeof(count));
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!content.rules.empty()) {
        std::memcpy(out.data() + kAIHeaderSize, content.rules.data(), content.rules.size() * sizeof(sAIRule));
    }
    return out;
}

sAIRule MakeAIRule(std::int32_t kind, std::int32_t weight) {
    // Zeroes every field that is not set below.
    sAIRule r{};
    r.m_LevelMin = 1;
    r.m_LevelMax = 100;
    for (std::int32_t& e : r.m_DistEnable) {
        e = 1;
    }
    r.m_Weight = weight;
    r.m_Stock = -1;
    r.m_StockKey = -1;
    r.m_Kind = kind;
    return r;
}

namespace {

// The first hop from every node to every other by breadth-first search over the neighbour lists.
std::vector<std::vector<std::uint8_t>> ShortestHops(const RouteBlockContent& c) {
    const std::size_t n = c.nodes.size();
    // An entry is a position in the neighbour list of `from`, not a node number. 7 stands for no
    // hop, which leaves 0 to 6 for real ones in a three-bit code.
    std::vector<std::vector<std::uint8_t>> next(n, std::vector<std::uint8_t>(n, 7));
    for (std::size_t from = 0; from < n; ++from) {
        std::vector<int> first(n, -1);
        std::deque<std::size_t> queue;
        for (std::size_t k = 0; k < c.nodes[from].neighbours.size() && k < 7; ++k) {
            const std::size_t m = c.nodes[from].neighbours[k];
            // Skips unknown nodes, the start itself and repeats, so a neighbour listed twice keeps
            // its lower position.
            if (m < n && m != from && first[m] < 0) {
                first[m] = static_cast<int>(k);
                queue.push_back(m);
            }
        }
        while (!queue.empty()) {
            const std::size_t cur = queue.front();
            queue.pop_front();
            for (std::uint16_t m : c.nodes[cur].neighbours) {
                if (m < n && m != from && first[m] < 0) {
                    // A node inherits the first step of the route that reached it: if node 0 lists
                    // {1, 2} and node 1 leads to 3, then 3 gets position 0. The queue makes this a
                    // route with the fewest hops; edge lengths play no part.
                    first[m] = first[cur];
                    queue.push_back(m);
                }
            }
        }
        for (std::size_t to = 0; to < n; ++to) {
            if (first[to] >= 0) {
                next[from][to] = static_cast<std::uint8_t>(first[to]);
            }
        }
    }
    return next;
}

// Overwrites in place, so the buffer must already reach at + 4.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, sizeof(v));
}

void Align(std::vector<std::uint8_t>& b) {
    while (b.size() % 4 != 0) {
        b.push_back(0);
    }
}

} // namespace

std::vector<std::uint8_t> BuildRouteBlock(const RouteBlockContent& c) {
    const std::size_t n = c.nodes.size();
    // Header fields that are not patched later stay zero, such as the three polygon offsets when
    // there are no polygons.
    std::vector<std::uint8_t> b(48, 0);
    b[6] = c.polygons ? 0x2 : 0x0;
    const auto count = static_cast<std::uint16_t>(n);
    std::memcpy(b.data() + 8, &count, sizeof(count));
    for (const char k : c.kinds) {
        b.push_back(static_cast<std::uint8_t>(k));
    }
    b.push_back(0);
    Align(b);
    // Neighbours and lengths first, so the node records can name their first indices.
    std::vector<std::uint16_t> neighbours;
    std::vector<float> lengths;
    std::vector<std::int32_t> firstEdge(n);
    for (std::size_t i = 0; i < n; ++i) {
        firstEdge[i] = static_cast<std::int32_t>(neighbours.size());
        for (std::size_t k = 0; k < c.nodes[i].neighbours.size(); ++k) {
            const std::uint16_t m = c.nodes[i].neighbours[k];
            neighbours.push_back(m);
            float len = 0.0f;
            // A given length wins over the straight distance between the nodes. A neighbour
            // outside the node list has no position to measure, so without a given length it gets
            // 0.
            if (k < c.nodes[i].lengths.size()) {
                len = c.nodes[i].lengths[k];
            } else if (m < n) {
                const float dx = c.nodes[m].pos[0] - c.nodes[i].pos[0];
                const float dy = c.nodes[m].pos[1] - c.nodes[i].pos[1];
                const float dz = c.nodes[m].pos[2] - c.nodes[i].pos[2];
                len = std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            lengths.push_back(len);
        }
    }
    const std::size_t nodesAt = b.size();
    Put32(b, 12, static_cast<std::uint32_t>(nodesAt));
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t rec[28] = {};
        std::memcpy(rec, c.nodes[i].pos, 12);
        std::memcpy(rec + 12, &c.nodes[i].freeArea, 4);
        std::memcpy(rec + 16, &firstEdge[i], 4);
        // The same index serves both lists, because each neighbour adds exactly one length.
        std::memcpy(rec + 20, &firstEdge[i], 4);
        rec[24] = c.nodes[i].kind; // where the route queries read it
        b.insert(b.end(), rec, rec + 28);
    }
    Put32(b, 16, static_cast<std::uint32_t>(b.size()));
    for (std::uint16_t m : neighbours) {
        b.push_back(static_cast<std::uint8_t>(m & 0xFF));
        b.push_back(static_cast<std::uint8_t>(m >> 8));
    }
    Align(b);
    Put32(b, 20, static_cast<std::uint32_t>(b.size()));
    for (float len : lengths) {
        std::uint8_t raw[4];
        std::memcpy(raw, &len, 4);
        b.insert(b.end(), raw, raw + 4);
    }
    // Ten three-bit codes fit a 32-bit word, rounded up to whole words: 4 nodes need 16 codes,
    // hence 2 words and a stride of 8 bytes per kind.
    const std::size_t words = (n * n + 9) / 10;
    const std::size_t stride = words * 4;
    Put32(b, 24, static_cast<std::uint32_t>(b.size()));
    Put32(b, 28, static_cast<std::uint32_t>(stride));
    const auto bfs = ShortestHops(c);
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
        const auto& next = k < c.next.size() ? c.next[k] : bfs;
        std::vector<std::uint32_t> matrix(words, 0);
        for (std::size_t i = 0; i < n * n; ++i) {
            const std::size_t from = i / n;
            const std::size_t to = i % n;
            // A supplied table may be smaller than the graph; entries it lacks read as no hop.
            std::uint32_t code = from < next.size() && to < next[from].size() ? next[from][to] : 7u;
            if (from == to) {
                code = 7;
            }
            // With 4 nodes, from 2 to 3 is code 11, which lands in word 1 at bits 3 to 5.
            matrix[i / 10] |= (code & 7u) << (3 * (i % 10));
        }
        const auto* raw = reinterpret_cast<const std::uint8_t*>(matrix.data());
        b.insert(b.end(), raw, raw + stride);
    }
    if (c.polygons) {
        std::vector<std::uint16_t> indices;
        std::vector<std::array<float, 3>> verts;
        Put32(b, 32, static_cast<std::uint32_t>(b.size()));
        for (std::size_t i = 0; i < n; ++i) {
            const auto vcount = static_cast<std::uint16_t>(c.nodes[i].polygon.size());
            // Taken before the corners are added, so it names this node's first one. It is 16 bits
            // wide, as are the indices, so the corners of all nodes together have to stay below
            // 65536.
            const auto first = static_cast<std::uint16_t>(indices.size());
            for (const auto& v : c.nodes[i].polygon) {
                // Corners are not shared between nodes; each one gets a vertex of its own, even at
                // an equal position.
                indices.push_back(static_cast<std::uint16_t>(verts.size()));
                verts.push_back(v);
            }
            std::uint8_t rec[4];
            std::memcpy(rec, &vcount, 2);
            std::memcpy(rec + 2, &first, 2);
            b.insert(b.end(), rec, rec + 4);
        }
        Put32(b, 36, static_cast<std::uint32_t>(b.size()));
        for (std::uint16_t v : indices) {
            b.push_back(static_cast<std::uint8_t>(v & 0xFF));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        Align(b);
        Put32(b, 40, static_cast<std::uint32_t>(b.size()));
        for (const auto& v : verts) {
            // The position fills the first 12 bytes of the record, the rest stays zero.
            std::uint8_t rec[24] = {};
            std::memcpy(rec, v.data(), 12);
            b.insert(b.end(), rec, rec + 24);
        }
    }
    return b;
}

} // namespace datakit
