// Any bytes as the story mission block, then every mission started, stepped and rewarded and every query
// asked: nothing reads outside the bytes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <vector>

namespace {

// A stage with one group of every entry kind whose answers change with the frame.
class FuzzStage : public IMissionStage {
public:
    // The one input that changes the stage's answers over time. The fuzz loop uses it directly as
    // its counter, so the mission code sees a new state on every update.
    std::int32_t frame = 0;
    std::int32_t GetGroupCount() const override { return 18; }
    // Group g holds g entries, so group 0 is empty and group 17 is the largest.
    std::int32_t GetEntryCount(std::int32_t g) const override { return g; }
    std::uint8_t GetEntryKind(std::int32_t g, std::int32_t e) const override {
        // The cast keeps the low 8 bits, which spreads the kinds over the byte range. Group 3,
        // entry 2 gives 111 + 182 = 293, stored as 37.
        return static_cast<std::uint8_t>(g * 37 + e * 91);
    }
    std::uint8_t GetEntryChara(std::int32_t, std::int32_t e, std::int32_t slot) const override {
        return static_cast<std::uint8_t>(e * 13 + slot * 29);
    }
    // The parity flips with each frame, so a record that is done in one frame is undone in the
    // next, and neighbouring entries always differ.
    bool IsRecordDone(std::int32_t g, std::int32_t e) const override { return ((g + e + frame) & 1) != 0; }
    void DisarmTransientEntries() override {}
    // True in frames 2 and 3 only of the five stepped, so the goal is reached and then lost again
    // in frame 4.
    bool IsGoalReached() const override { return (frame & 2) != 0; }
    std::int32_t GetAliveEnemyNum() const override { return frame & 1; }
    bool HasEventGroup(std::int32_t) const override { return false; }
    std::int32_t GetControllerCount() const override { return frame; }
    std::int32_t GetDefeatCount(std::int32_t kind) const override { return kind + frame; }
    bool HasActiveObjectOfKind(std::int32_t kind) const override { return kind != frame; }
    float GetFrameStep() const override { return 20.0f; }
    bool IsTargetFlagSet() const override { return true; }
    bool HasPlayer() const override { return true; }
    // Falls from 3 in frame 0 to 0 in frame 3 and -1 in frame 4, so zero and negative vitality are
    // both covered.
    float GetPlayerVitality() const override { return static_cast<float>(3 - frame); }
    bool CanContinue() const override { return (frame & 1) != 0; }
    bool CanTakeOver() const override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::uint8_t> block(bytes, bytes + size);
    CMissionCtrl::Init();
    CMissionCtrl::BindBlock(0, block.data(), block.size());
    CMissionCtrl::UpdateOpenBits();
    FuzzStage stage;
    CharaDressData dress{};
    const std::int32_t count = CMissionCtrl::GetMissionCount(0);
    // Starts one below the first mission and ends one past the last. The count comes from the
    // block, so 140 caps the work a large one could ask for.
    for (std::int32_t m = -1; m <= count && m < 140; ++m) {
        CMissionCtrl::SetMission(m);
        // Bound again after each SetMission, before the first update that asks the stage anything.
        CMissionCtrl::BindStage(&stage);
        // The loop leaves frame at 5, and the stage stays bound, so a later call that asks it gets
        // the answers for frame 5, such as a vitality of -2.
        for (stage.frame = 0; stage.frame < 5; ++stage.frame) {
            CMissionCtrl::UpdateMission(600.0f);
        }
        CMissionCtrl::ResetStory();
        // The remainder keeps its sign in C++, so mission -1 passes -1 here and the others pass 0
        // to 5.
        CMissionCtrl::GiveRewards(m % 6);
        for (std::int32_t n = -1; n < 4; ++n) {
            CMissionCtrl::GetInfoStageID(n);
            CMissionCtrl::GetStoryEventParam(n);
            CMissionCtrl::HasFlow(n);
            CMissionCtrl::GetNewUnlock(n);
        }
        CMissionCtrl::IsMissionClear(m);
        CMissionCtrl::IsNormalRuleMission();
        CMissionCtrl::IsSpecialRuleMission();
        CMissionCtrl::GetInfoValueByDifficulty();
        CMissionCtrl::GetFirstTargetID();
        CMissionCtrl::GetFirstTargetType();
        CMissionCtrl::HasFlaggedInfo();
        CMissionCtrl::HasSpecialTarget();
        CMissionCtrl::GetCurrentStoryKind();
        CMissionCtrl::GetNextStoryKind();
        CMissionCtrl::GetCurrentStoryValue();
        CMissionCtrl::GetMissionChapter(m);
        CMissionCtrl::GetMissionGroupBase(m);
        CMissionCtrl::GetRemaining();
        CMissionCtrl::IsNormalRuleMissionOf(0, m);
        CMissionCtrl::IsSpecialRuleMissionOf(0, m);
        CMissionCtrl::FindChapterFirstMission(m);
        CMissionCtrl::CountOpenMissionsOfChapter(m);
        // The second argument cycles through 0 to 71 and is -1 for mission -1. The dress stays
        // zero-filled throughout.
        CMissionCtrl::IsCostumeConditionMet(m, m % 72, dress);
        std::uint16_t extra = 0;
        CMissionCtrl::GetPrevStoryKind();
        CMissionCtrl::GetCurrentStoryRecordValue();
        CMissionCtrl::GetRelativeStoryValue(&extra);
        CMissionCtrl::IsLastStoryStep();
        // The body is empty because the condition does the advancing: it tries kinds 5, 6 and 7 in
        // turn and stops at the first one refused.
        for (std::int32_t kind = 5; kind <= 7 && CMissionCtrl::AdvanceStoryTo(kind); ++kind) {
        }
        CMissionCtrl::AdvanceStoryToPlay();
        CMissionCtrl::AdvanceStoryToKind6();
        CMissionCtrl::AdvanceStoryToLast();
        CMissionCtrl::GetStoryKind(CMissionCtrl::GetCurrentStoryIndex());
    }
    // The mission state is static, so it is closed while the block and the stage bound to it still
    // exist.
    CMissionCtrl::Exit();
    return 0;
}
