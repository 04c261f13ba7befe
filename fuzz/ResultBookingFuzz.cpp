// Any bytes as a finished mission for the result: a header (mission, character, answer, flags), the
// character's record of the fight and its play record, and the mission block; then the booking, the
// whole count-up, every unlock page and the next-scene choice: nothing reads outside the tables.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Menu/Task/TaskResult.h"
#include "Menu/Ui/ResultBooking.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Cuts the input, front to back, into a header, a fight record, a play record and a mission block,
// and fills the global game state from them. The result sequence then runs on that state:
// BookResult makes the booking, the booking feeds the experience count-up, and the unlock pages
// and next-scene choice follow. The state outlives a run, so it is reset before the input is
// applied.
constexpr std::size_t kHeader = 8;
// The 8 extra bytes are the two 4-byte totals that sit in front of the profile entry.
constexpr std::size_t kFightBytes = sizeof(ProfileEntry) + 8;
constexpr std::size_t kRecordBytes = 5 * 4;

// Copies what is left, up to `want`, and moves the caller's position on. With 5 bytes left and 8
// wanted, 5 are copied, the last 3 of `out` keep their old values, and later calls copy nothing.
std::size_t Take(const std::uint8_t*& bytes, std::size_t& size, void* out, std::size_t want) {
    const std::size_t n = std::min(size, want);
    std::memcpy(out, bytes, n);
    bytes += n;
    size -= n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::uint8_t header[kHeader] = {};
    Take(bytes, size, header, kHeader);
    std::int16_t mission = 0;
    std::memcpy(&mission, header, 2);
    // Read as signed, so a byte of 0xFF gives character -1.
    const std::int32_t chara = static_cast<std::int8_t>(header[2]);
    const std::int32_t answer = header[3] & 3;

    CGameCom::InitGameWork();
    GameWork& game = GetGameWork();
    game.currentChara = chara;
    game.difficulty = header[4];
    PlayWork& play = GetPlayWork();
    // Four flags are unpacked from one byte: a value of 10 sets gameMode and markEarned and clears
    // the other two.
    play.difficultyFixed = header[5] & 1;
    play.gameMode = (header[5] >> 1) & 1;
    play.countExempt = (header[5] >> 2) & 1;
    play.markEarned = (header[5] >> 3) & 1;
    ProfileWork& profile = GetProfileWork();
    profile.cleared = header[6] & 1;
    const std::size_t slot = static_cast<std::size_t>(header[7]) % std::size(profile.entry);
    std::uint8_t fight[kFightBytes] = {};
    Take(bytes, size, fight, kFightBytes);
    std::memcpy(&profile.totalA, fight, 4);
    std::memcpy(&profile.totalB, fight + 4, 4);
    std::memcpy(&profile.entry[slot], fight + 8, sizeof(ProfileEntry));
    // A character outside the table has no record to fill; its bytes are not consumed and become
    // the start of the mission block.
    if (chara >= 0 && chara < kPlayableCount) {
        Take(bytes, size, &game.chara[chara], kRecordBytes);
    }
    CGameCom::BackupCharaStatus();

    const std::vector<std::uint8_t> block(bytes, bytes + size);
    CMissionCtrl::Init();
    (void)CMissionCtrl::BindBlock(0, block.data(), block.size());
    CMissionCtrl::SetMission(mission);

    const ResultBooking booking = BookResult();
    CExpCountUp countUp;
    // A negative value is raised to 0 before the cast; otherwise -1 would become 4294967295.
    countUp.Start(booking.chara, static_cast<std::uint32_t>(std::max(booking.record[4], 0)));
    for (std::int32_t frame = 0; frame < 400 && countUp.Step((header[3] & 4) != 0) != CExpCountUp::kDone;
         ++frame) {
    }
    (void)CalcExpFills(booking.chara, static_cast<std::int32_t>(header[4]), booking.record[4], 0);

    CTaskResult task;
    task.SetUnlockCursor(0, kUnlockCategoryFirst);
    // The page cap ends the loop even if the cursor never passes the last category.
    for (std::int32_t page = 0; page < 300 && task.GetUnlockCategory() <= kUnlockCategoryLast; ++page) {
        task.BuildUnlockPage();
        task.GetUnlockUi().ClearList();
    }
    (void)ChooseResultNextScene(answer);
    // The mission block is still alive here, as it is destroyed only when the function returns.
    CMissionCtrl::Exit();
    return 0;
}
