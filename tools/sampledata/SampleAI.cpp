#include "tools/sampledata/SampleAI.h"

namespace sampledata {

namespace {

// A rule usable in the distance classes whose bits `classes` sets (bit 0 class 0 .. bit 4 class 4).
sAIRule Rule(std::int32_t kind, std::int32_t weight, std::uint32_t classes, std::int32_t param = 0) {
    sAIRule r = datakit::MakeAIRule(kind, weight);
    for (std::int32_t c = 0; c < 5; ++c) {
        r.m_DistEnable[c] = (classes >> c & 1u) != 0 ? 1 : 0;
    }
    r.m_Param[0] = param;
    return r;
}

constexpr std::uint32_t kNear = 0x03;  // classes 0 and 1
constexpr std::uint32_t kMiddle = 0x06; // classes 1 and 2
constexpr std::uint32_t kAway = 0x1C;   // classes 2 to 4

} // namespace

datakit::AIFileContent SampleAIContent(std::int32_t charaId) {
    datakit::AIFileContent c;
    c.dist = {120, 200, 400, 700, 150, 250, 500, 800};
    for (std::int32_t k = 0; k < kAILevelCount; ++k) {
        sAILevel& level = c.levels[static_cast<std::size_t>(k)];
        level.m_ComboRate = 30 + k / 2;
        level.m_ComboRateMissed = 20 + k / 4;
        level.m_AltAtkRate = 40;
        level.m_AltAtkRateAir = 30;
        level.m_AltAtkRateChain = 50;
        level.m_AltAtkRateChainAir = 40;
        for (std::int32_t d = 0; d < 5; ++d) {
            level.m_Interval[d] = 40 - k / 5;
            level.m_IntervalAlt[d] = 20;
        }
        level.m_IntervalDown = 30;
        level.m_IntervalDownAlt = 20;
        level.m_WaitMin = 30;
        level.m_WaitMax = 90;
        level.m_GroupLimit = charaId >= 70 ? 4 : 0;
    }
    sAIRule chained = Rule(9, 10, kNear);
    chained.m_bChain = 1;
    c.rules = {
        Rule(1, 20, kAway),             // close in to class 1
        chained,                        // a free attack ...
        Rule(9, 0, 0, 1),               // ... chained to charge 0
        Rule(9, 8, kNear),              // a single free attack
        Rule(7, 4, kNear, 30),          // hold back half a second
        Rule(20, charaId >= 70 ? 3 : 0, kMiddle), // surround with the others of the kind
    };
    if (charaId == 83) {
        c.rules.push_back(Rule(14, 3, kNear, 40)); // guard
    }
    if (charaId == 72) {
        // The scout chooses the fight's area at once, closes in while its target stands in it and holds
        // back while the target is outside.
        sAIRule area = Rule(45, -1, 0x1F, kSampleBrainAreaId);
        area.m_Stock = 1;
        area.m_StockKey = 0;
        sAIRule closeIn = Rule(1, 20, kAway | kMiddle);
        closeIn.m_Cond[0] = 186;
        sAIRule holdBack = Rule(7, 20, kAway | kMiddle, 60);
        holdBack.m_Cond[0] = 187;
        c.rules.insert(c.rules.begin(), area);
        c.rules.push_back(closeIn);
        c.rules.push_back(holdBack);
    }
    if (charaId == 95) {
        // In its second phase the boss answers at close range with the charged attack too. It leads the
        // file: while fewer than the group limit engage, a brain of id 70 or more weighs each attack by
        // 2.5 in the draw, so the first two attacks in the file take every draw and one after them
        // would never come.
        sAIRule charged = Rule(9, 12, kNear, 1);
        charged.m_Cond[0] = 163;
        c.rules.insert(c.rules.begin(), charged);
    }
    if (charaId == 82) {
        // The group enemies push the yard's gimmick carrier.
        c.rules.push_back(Rule(33, 4, kMiddle));
    }
    return c;
}

std::vector<std::uint8_t> SampleAIFile(std::int32_t charaId) {
    return datakit::BuildAIFile(SampleAIContent(charaId));
}

std::vector<std::uint8_t> SampleStageRouteBlock() {
    constexpr int kCells = 20;
    constexpr int kPit = 17; // the cell [14, 16] on both axes
    const auto cellOf = [](int x, int z) { return z * kCells + x; };
    std::vector<int> index(kCells * kCells, -1);
    int count = 0;
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            if (!(x == kPit && z == kPit)) {
                index[static_cast<std::size_t>(cellOf(x, z))] = count++;
            }
        }
    }
    // The ramp rises from y 0 at x 10 to y 2 at x 20 over z -5..5.
    const auto height = [](float x, float z) {
        return (x >= 10.0f && z >= -5.0f && z <= 5.0f) ? (x - 10.0f) * 0.2f : 0.0f;
    };
    datakit::RouteBlockContent c;
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            if (index[static_cast<std::size_t>(cellOf(x, z))] < 0) {
                continue;
            }
            datakit::RouteNodeContent node;
            const float cx = -19.0f + 2.0f * static_cast<float>(x);
            const float cz = -19.0f + 2.0f * static_cast<float>(z);
            node.pos[0] = cx;
            node.pos[1] = height(cx, cz);
            node.pos[2] = cz;
            node.freeArea = 0.25f;
            const int around[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
            for (const auto& a : around) {
                if (a[0] >= 0 && a[0] < kCells && a[1] >= 0 && a[1] < kCells) {
                    const int n = index[static_cast<std::size_t>(cellOf(a[0], a[1]))];
                    if (n >= 0) {
                        node.neighbours.push_back(static_cast<std::uint16_t>(n));
                    }
                }
            }
            const float x0 = cx - 1.0f;
            const float x1 = cx + 1.0f;
            const float z0 = cz - 1.0f;
            const float z1 = cz + 1.0f;
            node.polygon = {{x0, height(x0, z0), z0}, {x0, height(x0, z1), z1}, {x1, height(x1, z1), z1},
                            {x1, height(x1, z0), z0}};
            c.nodes.push_back(node);
        }
    }
    return datakit::BuildRouteBlock(c);
}

} // namespace sampledata
