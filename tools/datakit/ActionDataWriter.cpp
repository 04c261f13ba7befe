#include "tools/datakit/ActionDataWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>

namespace datakit {

namespace {

constexpr int kSlots = 603;
constexpr std::uint32_t kVarElementSizes[20] = {16, 16, 128, 172, 52, 48, 20, 16, 16, 20,
                                                16, 36, 48,  16,  28, 48, 88, 16, 12, 24};
constexpr std::uint32_t kAttackElementSizes[13] = {40, 36, 88, 56, 148, 148, 228, 32, 36, 64, 8, 24, 28};

void Presence(ByteWriter& out, const std::vector<std::int32_t>& slots) {
    std::vector<std::uint32_t> words(kSlots, 0);
    for (const std::int32_t slot : slots) {
        if (slot >= 0 && slot < kSlots) {
            words[static_cast<std::size_t>(slot)] = 1;
        }
    }
    for (const std::uint32_t word : words) {
        out.U32(word);
    }
}

void Records(ByteWriter& out, std::size_t count, std::size_t size) {
    for (std::size_t n = 0; n < count; ++n) {
        out.U32(static_cast<std::uint32_t>(n));
        out.Zeros(size - 4);
    }
}

void Counted(ByteWriter& out, std::uint32_t count, std::uint32_t elementSize, std::uint8_t fill) {
    out.U32(count);
    for (std::uint64_t n = 0; n < std::uint64_t{count} * elementSize; ++n) {
        out.U8(fill);
    }
}

} // namespace

std::vector<std::uint8_t> BuildAnimInfoFile(const AnimInfoFile& file) {
    ByteWriter out;
    out.U32(file.head[0]);
    out.U32(file.head[1]);
    out.U32(static_cast<std::uint32_t>(file.motionSlots.size()));
    out.U32(static_cast<std::uint32_t>(file.secondSlots.size()));
    out.U32(static_cast<std::uint32_t>(file.varCounts.size()));
    Presence(out, file.motionSlots);
    Records(out, file.motionSlots.size(), 724);
    Presence(out, file.secondSlots);
    Records(out, file.secondSlots.size(), 772);
    if (!file.varCounts.empty()) {
        Presence(out, file.varSlots);
        for (std::size_t k = 0; k < file.varCounts.size(); ++k) {
            for (std::uint32_t j = 0; j < 20; ++j) {
                Counted(out, file.varCounts[k][j], kVarElementSizes[j], static_cast<std::uint8_t>(j));
            }
            out.U32(static_cast<std::uint32_t>(1000 + k));
        }
    }
    out.U32(file.trailing);
    for (int n = 0; n < 560; ++n) {
        out.U8(static_cast<std::uint8_t>(n));
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildActionTableFile(const ActionTableFile& file) {
    ByteWriter out;
    out.U32(0);
    for (std::size_t c = 0; c < file.categoryCounts.size(); ++c) {
        out.U32(file.categoryCounts[c]);
        for (std::uint32_t r = 0; r < file.categoryCounts[c]; ++r) {
            out.U32(static_cast<std::uint32_t>(c * 1000 + r));
            out.Zeros(396);
        }
    }
    for (const std::uint32_t value : file.values) {
        out.U32(value);
    }
    out.U32(static_cast<std::uint32_t>(file.attackCounts.size()));
    for (std::size_t a = 0; a < file.attackCounts.size(); ++a) {
        for (std::uint32_t j = 0; j < 13; ++j) {
            Counted(out, file.attackCounts[a][j], kAttackElementSizes[j], static_cast<std::uint8_t>(a));
        }
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildAIFile(const std::vector<AIRuleRecord>& rules) {
    ByteWriter out;
    out.U32(0);
    for (std::int32_t d = 1; d <= 8; ++d) {
        out.I32(d * 100);
    }
    for (std::int32_t k = 0; k < 100; ++k) {
        out.I32(k);
        out.Zeros(128);
    }
    out.U32(static_cast<std::uint32_t>(rules.size()));
    for (const AIRuleRecord& rule : rules) {
        out.I32(rule.levelMin);
        out.I32(rule.levelMax);
        for (int n = 0; n < 5; ++n) {
            out.I32(1);
        }
        out.Zeros(4 * 12);
        out.I32(rule.weight);
        out.I32(-1);
        out.I32(-1);
        out.I32(rule.kind);
        out.Zeros(4 * 5);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildCharaParamFile(std::uint32_t size, float head, std::uint8_t fill,
                                              const std::vector<std::uint64_t>& trailer) {
    ByteWriter out;
    out.F32(head);
    for (std::uint32_t n = 4; n < size; ++n) {
        out.U8(fill);
    }
    for (const std::uint64_t value : trailer) {
        out.U32(static_cast<std::uint32_t>(value));
        out.U32(static_cast<std::uint32_t>(value >> 32));
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildCharaProportionTable(const std::vector<std::string>& jointNames,
                                                    const std::vector<ProportionEntry>& entries) {
    ByteWriter out;
    out.U32(16);
    const std::size_t namesStart = 68 + 70 * 16 * 24;
    std::size_t at = namesStart;
    for (std::size_t n = 0; n < 16; ++n) {
        const bool named = n >= 1 && n <= jointNames.size();
        out.U32(named ? static_cast<std::uint32_t>(at) : 0);
        if (named) {
            at += jointNames[n - 1].size() + 1;
        }
    }
    for (std::size_t e = 0; e < 70 * 16; ++e) {
        const ProportionEntry entry = e < entries.size() ? entries[e] : ProportionEntry{};
        for (const float value : entry.offset) {
            out.F32(value);
        }
        for (const float value : entry.scale) {
            out.F32(value);
        }
    }
    for (const std::string& name : jointNames) {
        out.CString(name);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildRoomMusicTable(std::uint32_t groupSize, std::uint32_t records,
                                              const std::vector<std::string>& cueNames,
                                              const std::vector<std::array<std::uint32_t, 8>>& poses) {
    constexpr std::size_t kNameBytes = 16; // from byte 32 of a record, zero-terminated
    ByteWriter out;
    out.U32(0);
    out.U32(groupSize);
    for (std::uint32_t r = 0; r < records; ++r) {
        if (poses.empty()) {
            out.U32(r);
            out.Zeros(28);
        } else {
            for (const std::uint32_t pose : poses[r % poses.size()]) {
                out.U32(pose);
            }
        }
        const std::string name = cueNames.empty() ? std::string() : cueNames[r % cueNames.size()];
        const std::size_t kept = std::min(name.size(), kNameBytes - 1);
        out.CString(name.substr(0, kept));
        out.Zeros(kNameBytes - kept - 1);
    }
    return out.Take();
}

} // namespace datakit
