/*
 * Checks an AI rule file and copies its distances, level records and rules into a CAIData.
 * CreateAIData and GetRuleBufferSize share one check, so a caller can size its own rule buffer
 * first and both calls accept or refuse the same file.
 */
#include "Game/Obj/Brain/AIData.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

// The rule count of a file whose size holds its header and every rule, else -1.
std::int64_t CheckedRuleCount(const void* file, std::uint64_t size) {
    if (file == nullptr || size < kAIHeaderSize) {
        platform::os::DebugPrint("CAIData::CreateAIData: file of %llu bytes is shorter than its header\n",
                                 static_cast<unsigned long long>(size));
        return -1;
    }
    std::int32_t count = 0;
    std::memcpy(&count, static_cast<const std::uint8_t*>(file) + kAIRuleCountOffset, sizeof(count));
    // Dividing the space left, instead of multiplying the count, cannot overflow. A file of 13464
    // bytes has 224 after the header, room for 2 rules of 112.
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - kAIHeaderSize) / sizeof(sAIRule)) {
        platform::os::DebugPrint("CAIData::CreateAIData: %d rules pass the end of a file of %llu bytes\n",
                                 count, static_cast<unsigned long long>(size));
        return -1;
    }
    return count;
}

} // namespace

// A buffer passed in `rules` must hold GetRuleBufferSize bytes. A refused file leaves `out`
// untouched.
bool CAIData::CreateAIData(const void* file, std::uint64_t size, CAIData* out, sAIRule* rules) {
    const std::int64_t count = CheckedRuleCount(file, size);
    if (count < 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(file);
    std::memcpy(out->m_Dist, bytes + 4, sizeof(out->m_Dist));
    // 100 levels of 132 bytes from byte 36 end at 13236, where the rule count lies.
    std::memcpy(out->m_Level, bytes + 36, sizeof(out->m_Level));
    out->m_RuleNum = static_cast<std::int32_t>(count);
    const std::uint64_t ruleBytes = static_cast<std::uint64_t>(count) * sizeof(sAIRule);
    if (rules == nullptr && count > 0) {
        rules = static_cast<sAIRule*>(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, ruleBytes));
        if (rules == nullptr) {
            platform::os::DebugPrint("CAIData::CreateAIData: no block of %llu bytes for the rules\n",
                                     static_cast<unsigned long long>(ruleBytes));
            // The call still succeeds: distances and levels stay usable, with no rules.
            out->m_RuleNum = 0;
        }
    }
    out->m_pRule = count > 0 ? rules : nullptr;
    if (out->m_pRule != nullptr) {
        std::memcpy(out->m_pRule, bytes + kAIHeaderSize, ruleBytes);
    }
    return true;
}

std::uint64_t CAIData::GetRuleBufferSize(const void* file, std::uint64_t size) {
    const std::int64_t count = CheckedRuleCount(file, size);
    return count < 0 ? 0 : static_cast<std::uint64_t>(count) * sizeof(sAIRule);
}
