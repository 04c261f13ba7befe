#pragma once
// Writes AI rule files with every level and rule field, and route-graph blocks (nodes, neighbours,
// floor polygons and next-hop matrices) for the brains' tests and the sample data.

#include "Game/Obj/Brain/AIData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct AIFileContent {
    std::array<std::int32_t, 8> dist{100, 200, 300, 400, 500, 600, 700, 800}; // centimetres
    std::array<sAILevel, kAILevelCount> levels{};
    std::vector<sAIRule> rules;
    // When set, the count word says this instead of the number of rules written.
    std::int32_t countOverride = -1;
};
std::vector<std::uint8_t> BuildAIFile(const AIFileContent& content);

// A rule usable at every level and distance class, with unlimited stock.
sAIRule MakeAIRule(std::int32_t kind, std::int32_t weight);

struct RouteNodeContent {
    float pos[3] = {};
    float freeArea = 0.0f;
    std::uint8_t kind = 'N';
    std::vector<std::uint16_t> neighbours;
    std::vector<float> lengths; // one per neighbour; empty: the distances
    // The floor polygon's corners (x, y, z), a fan.
    std::vector<std::array<float, 3>> polygon;
};
struct RouteBlockContent {
    std::vector<RouteNodeContent> nodes;
    std::string kinds = "0"; // one character per next-hop matrix
    bool polygons = true;
    // next[k][from][to]: the neighbour place 0..6 or 7 for no route; empty: shortest hops by BFS.
    std::vector<std::vector<std::vector<std::uint8_t>>> next;
};
std::vector<std::uint8_t> BuildRouteBlock(const RouteBlockContent& content);

} // namespace datakit
