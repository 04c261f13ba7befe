#pragma once
// The AI rule data of one character: distance bands, one parameter record per AI level and the rules
// the brain picks from, copied out of the character's AI rule file.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct sAILevel {
    std::int32_t m_ComboRate;
    std::int32_t m_ComboRateMissed;
    std::int16_t m_AltAtkRate;
    std::int16_t m_AltAtkRateAir;
    std::int16_t m_AltAtkRateChain;
    std::int16_t m_AltAtkRateChainAir;
    std::int32_t m_GroupARate;
    std::int32_t m_GroupBRate;
    std::int32_t m_GroupCRate[5];
    std::int32_t m_Reserved0[2];
    std::int32_t m_Interval[5];
    std::int32_t m_Reserved1[2];
    std::int32_t m_IntervalAlt[5];
    std::int32_t m_Reserved2[2];
    std::int32_t m_IntervalDown;
    std::int32_t m_IntervalDownAlt;
    std::int32_t m_AirActionRate;
    std::int32_t m_Reserved3;
    std::int16_t m_WaitMin;
    std::int16_t m_WaitMax;
    std::int32_t m_GroupLimit;
};
static_assert(sizeof(sAILevel) == 132);
static_assert(offsetof(sAILevel, m_Interval) == 52);
static_assert(offsetof(sAILevel, m_IntervalAlt) == 80);
static_assert(offsetof(sAILevel, m_IntervalDown) == 108);
static_assert(offsetof(sAILevel, m_WaitMin) == 124);

struct sAIRule {
    std::int32_t m_LevelMin;
    std::int32_t m_LevelMax;
    std::int32_t m_DistEnable[5];
    std::int32_t m_EnableA;
    std::int32_t m_EnableB;
    std::int32_t m_Side;
    std::int32_t m_Situation;
    std::int32_t m_Cond[8];
    std::int32_t m_Weight;
    std::int32_t m_Stock;
    std::int32_t m_StockKey;
    std::int32_t m_Kind;
    std::int32_t m_Param[3];
    std::int32_t m_bChain;
    std::int32_t m_bNoRepeat;
};
static_assert(sizeof(sAIRule) == 112);
static_assert(offsetof(sAIRule, m_Weight) == 76);
static_assert(offsetof(sAIRule, m_Kind) == 88);

#pragma pack(pop)

inline constexpr int kAILevelCount = 100;
inline constexpr std::uint64_t kAIHeaderSize = 13240;
inline constexpr std::uint64_t kAIRuleCountOffset = 13236;

class CAIData {
public:
    std::int32_t m_Dist[8]{};
    sAILevel m_Level[kAILevelCount]{};
    std::int32_t m_RuleNum = 0;
    sAIRule* m_pRule = nullptr; // not owned

    // Copies a file image of `size` bytes. Without `rules` the rule array is reserved from GAME_CPU (the
    // caller frees it); a file shorter than its header or its rule count is refused with a log line.
    [[nodiscard]] static bool CreateAIData(const void* file, std::uint64_t size, CAIData* out,
                                           sAIRule* rules);
    // The rule count x 112 of a file, 0 for a file that is refused.
    static std::uint64_t GetRuleBufferSize(const void* file, std::uint64_t size);
};
