// Any bytes as a route-graph block: a block the binding accepts answers every node, next-hop, length
// and step query inside its bytes; a refused one leaves nothing bound.
#include "Game/Obj/Brain/RouteGraph.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy on the heap, aligned as the area files' blocks are, so the sanitizer sees its end.
    std::vector<std::uint32_t> words((size + 3) / 4);
    auto* bytes = reinterpret_cast<std::uint8_t*>(words.data());
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = data[i];
    }
    CRouteGraph graph;
    if (!graph.SetData(bytes, size, "fuzz")) {
        if (graph.IsValid()) {
            std::abort();
        }
        return 0;
    }
    const std::int32_t n = graph.GetNodeNum();
    const std::int32_t kinds = graph.GetRouteKindNum();
    for (std::int32_t a = -1; a <= n && a < 40; ++a) {
        Vector4 p;
        if (graph.GetNodePos(0, a, &p)) {
            (void)graph.FindNode(0, p);
            (void)graph.FindWalkNode(0, p);
        }
        (void)graph.GetNodeFreeRadius(0, a);
        for (std::int32_t b = -1; b <= n && b < 40; ++b) {
            for (std::int32_t k = -1; k <= kinds; ++k) {
                (void)graph.GetNextNode(0, a, b, k);
                (void)graph.GetRouteLength(a, b, k);
                (void)graph.GetRouteStepNum(a, b, k);
            }
        }
    }
    return 0;
}
