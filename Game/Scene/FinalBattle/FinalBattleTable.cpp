/*
 * Copies the stage table out of a loaded block and repairs it in the copy, leaving the block
 * itself untouched. A refused block leaves every field zero; since 0 is itself a character id, the
 * zero count is what tells that there are no stages.
 */
#include "Game/Scene/FinalBattle/FinalBattleTable.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace final_battle {

namespace {

constexpr std::uint32_t kOffsetWord = 16;

void CleanIds(std::int8_t* ids, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (ids[i] < -1 || ids[i] >= kCharaCount) {
            platform::os::DebugPrint("final battle table: character id %d left out\n", ids[i]);
            ids[i] = -1;
        }
    }
}

} // namespace

bool ReadFinalBattleTable(const void* block, std::uint64_t size, FinalBattleTable* out) {
    *out = FinalBattleTable{};
    if (block == nullptr || !Vyxlib::IsBinBlockValid(block, size)) {
        platform::os::DebugPrint("final battle table: file %d is not a valid block\n", kTableFile);
        return false;
    }
    const auto* section = static_cast<const std::uint8_t*>(Vyxlib::GetBinBlock(const_cast<void*>(block), 0));
    const std::uint32_t sectionSize = Vyxlib::GetBinBlockSize(block, 0);
    if (section == nullptr || sectionSize < kOffsetWord + 4) {
        platform::os::DebugPrint("final battle table: file %d has no table section\n", kTableFile);
        return false;
    }
    std::uint32_t offset = 0;
    std::memcpy(&offset, section + kOffsetWord, 4);
    // The offset is compared with the section size before the subtraction, which is unsigned and
    // would wrap. In a section of 200 bytes an offset of 29 leaves exactly 171 and passes; 30
    // leaves 170 and is refused.
    if (offset == 0 || offset > sectionSize || sectionSize - offset < sizeof(FinalBattleTable)) {
        platform::os::DebugPrint("final battle table: file %d places its table at %u in a section of %u\n",
                                 kTableFile, offset, sectionSize);
        return false;
    }
    std::memcpy(out, section + offset, sizeof(FinalBattleTable));
    if (out->count < 0 || out->count > kStageMax) {
        platform::os::DebugPrint("final battle table: %d stages clamped\n", out->count);
        out->count = static_cast<std::int8_t>(out->count < 0 ? 0 : kStageMax);
    }
    // All ten stages are checked, also those past the count.
    for (FinalBattleStage& stage : out->stages) {
        CleanIds(stage.party, 5);
        CleanIds(stage.opponents, 5);
    }
    std::int32_t flagged = 0;
    for (std::uint8_t& state : out->state) {
        // Counting goes on past the limit so the log gets the full number: with 27 flagged, the
        // two with the highest ids are cleared and the line reports 27 and 2.
        if (state != 0 && ++flagged > kFighterMax) {
            state = 0;
        }
    }
    if (flagged > kFighterMax) {
        platform::os::DebugPrint("final battle table: %d characters flagged, the last %d left out\n", flagged,
                                 flagged - kFighterMax);
    }
    return true;
}

} // namespace final_battle
