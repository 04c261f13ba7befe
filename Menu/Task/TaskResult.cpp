/*
 * Runs the scene after a mission: it shows the result, hands points and money to the game work,
 * plays the yang and yin gauges with their skill medals, pages through new unlocks, auto-saves and
 * asks how to go on. Update is the step machine; the two gauge passes share StepPointPass and
 * differ by their base step. Sync copies the active flag and the layouts for Draw, so the screens
 * must be switched off some frames before Exit frees what they draw. Exit then turns the stored
 * answer into the next scene.
 */
#include "Menu/Task/TaskResult.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Global/Trophy.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Game/Task/TaskCommon.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Source_Dx11/System/StrCrc.h"
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUi/SelectPanelUi.h"
#include "Ui/ComUi/SwapIllust.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::int32_t kResultCategory = 7;
constexpr std::int32_t kResultBank = 3;
constexpr FileId kResultFiles[] = {kResultPicturesA, kResultMissionPictures, kResultPictures, kResultLayouts,
                                   kResultWindowLayouts};
constexpr std::uint32_t kOptionContinueStory = 1u << 5;
constexpr std::int32_t kHowToText = 1095;
constexpr std::int32_t kQuestionHowToText = 1096;
constexpr FileId kResultEffectFile = 14164;

// Skill slots 0..4 belong to the yang points, 5..9 to the yin points, levels 1..5 each.
constexpr SkillMedalRow kSkillMedals[10] = {
    {0, kPointKindYang, 1}, {1, kPointKindYang, 2}, {2, kPointKindYang, 3}, {3, kPointKindYang, 4},
    {4, kPointKindYang, 5}, {5, kPointKindYin, 1},  {6, kPointKindYin, 2},  {7, kPointKindYin, 3},
    {8, kPointKindYin, 4},  {9, kPointKindYin, 5},
};
// Indexed by skill slot and gives the number passed to SetMedal: slot 3, yang level 4, gives medal
// 9, and slot 5, yin level 1, gives medal 1.
constexpr std::int32_t kSlotMedal[10] = {2, 3, 4, 9, 5, 1, 0, 6, 8, 7};

constexpr std::array<UnlockCategoryRow, kUnlockCategoryRows> kUnlockRows = {{
    {0, 69, 1016, 4, 1045},           {70, 139, 1017, 4, 1046},         {720, 1009, 1018, 158, 1047},
    {5740, 5859, 1019, 598, 1048},    {6220, 6339, 1019, 598, 1048},    {3500, 4299, 1020, 838, 1049},
    {1600, 1749, 1021, 448, 1050},    {10243, 10313, 1022, 1898, 1051}, {9040, 9239, 1023, 1981, 1052},
    {8500, 8569, 1024, 2497, 1053},   {6760, 6909, 1025, 1660, 1054},   {7660, 7709, 1026, 2177, 1055},
    {8060, 8209, 1027, 2227, 1054},   {9792, 9841, 1028, 2377, 1056},   {10032, 10101, 1028, 2427, 1056},
    {140, 429, 1032, 158, 1047},      {5500, 5619, 1033, 598, 1048},    {5980, 6099, 1033, 598, 1048},
    {1900, 2699, 1034, 838, 1049},    {1300, 1449, 1035, 448, 1050},    {10172, 10242, 1036, 1898, 1051},
    {8640, 8839, 1037, 1981, 1052},   {8360, 8429, 1038, 2497, 1053},   {6460, 6609, 1039, 1660, 1054},
    {7560, 7609, 1040, 2177, 1055},   {7760, 7909, 1041, 2227, 1054},   {9692, 9741, 1042, 2377, 1056},
    {9892, 9961, 1042, 2427, 1056},   {13540, 13622, 1029, 1810, 1054}, {7310, 7434, 1025, 3133, 1054},
    {9566, 9628, 1023, 3258, 1052},   {10534, 10572, 1024, 3433, 1054}, {13623, 13664, 1029, 3472, 1054},
    {14041, 14240, 1031, 0, 1046},    {7060, 7184, 1039, 3133, 1054},   {9440, 9502, 1037, 3258, 1052},
    {10456, 10494, 1038, 3433, 1054}, {10612, 10742, 1044, 0, -1},
}};
// Rows whose names continue the row before them 120 names on; the item row's names; the mission row.
constexpr std::int32_t kUnlockRowShifted[2] = {4, 17};
// Like the shifted pair above, these are indices into kUnlockRows, so inserting or moving a row
// means renumbering them.
constexpr std::int32_t kUnlockRowItems = 33;
constexpr std::int32_t kUnlockRowMissions = 37;

// Missions whose clear goes on without asking.
bool IsUnaskedClear(std::int32_t m) {
    return m == 39 || m == 40 || m == 80 || m == 81 || (m >= 82 && m <= 110) || m == 120 || m == 130;
}

// Missions whose clear checks the second set of result achievements.
bool IsResultBMission(std::int32_t m) {
    constexpr std::int32_t kMissions[] = {8, 16, 24, 32, 39, 40, 49, 57, 65, 73, 80, 81};
    return (m >= 82 && m <= 110) ||
           std::find(std::begin(kMissions), std::end(kMissions), m) != std::end(kMissions);
}

// A negative entry or a missing text gives an empty string, so callers can pass the result
// straight to a %s. Entry 99 of table 2 is read from entry 2621 instead.
const char* NameText(std::int32_t table, std::int32_t entry) {
    if (table == 2 && entry == 99) {
        entry = 2621;
    }
    const char* text = entry >= 0 ? Vyxlib::GetSystemText(table, entry) : nullptr;
    return text != nullptr ? text : "";
}

// The line of an unlock bit in a row.
void UnlockLine(std::int32_t row, const UnlockCategoryRow& entry, std::int32_t bit, char* out,
                std::size_t size) {
    // The offset within the row picks the name: bit 725 in the row starting at 720 has offset 5,
    // so its name is 158 + 5 = 163. In a shifted row 120 is added: bit 6220 has offset 0 and reads
    // name 598 + 0 + 120 = 718.
    const std::int32_t offset = bit - entry.first;
    if (row == kUnlockRowMissions) {
        std::snprintf(out, size, "%s", NameText(4, offset));
        return;
    }
    const bool shifted = row == kUnlockRowShifted[0] || row == kUnlockRowShifted[1];
    const std::int32_t table = row == kUnlockRowItems ? 8 : 2;
    const std::int32_t name = entry.nameBase + offset + (shifted ? 120 : 0);
    std::snprintf(out, size, "%s %s", NameText(0, entry.label), NameText(table, name));
}

// The next-mission value of the current mission: the first record's that is 2 or more; -1 none.
std::int32_t NextMissionOfCurrent() {
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].nextMission >= 2) {
            return sMsnWrk.info[i].nextMission;
        }
    }
    return -1;
}

bool IsMissionInBlock(std::int32_t m) {
    // Guards the mission number before it goes to SetMission; with a mission count of 0 every
    // number is refused.
    return m >= 0 && m < CMissionCtrl::GetMissionCount(0);
}

void GrantClearDifficultyAchievement() {
    // Difficulty 1 gives achievement 32 and 2 gives 33; any other value takes the 31 branch. For
    // 32 and 33 the unlock bit is set before the readiness test, so it is recorded even when the
    // achievement cannot be unlocked at that moment.
    const std::uint32_t d = GetGameWork().difficulty;
    if (d == 1 || d == 2) {
        const std::int32_t id = d == 1 ? 32 : 33;
        CGameCom::SetUnlock(kTrophyUnlockBase + id, true);
        if (IsAchievementReady()) {
            (void)UnlockAchievement(id);
        }
    } else {
        UnlockTrophyChecked(31);
    }
}

void CloseHowTo() {
    if (CHowToPanel* howTo = GetCommonUiCtrl().GetHowTo(1); howTo != nullptr) {
        howTo->Close();
    }
}

void OpenHowTo(std::int32_t text) {
    GetCommonUiCtrl().OpenHowTo(Vyxlib::GetSystemText(0, text));
}

CWindowTitle* WindowTitle() {
    return static_cast<CWindowTitle*>(GetCommonUiCtrl().GetWidget(kComUiWindowTitle));
}

} // namespace

// The counter is the number of levels already shown, and the rank from the points is the limit.
// With counter 2, rank 4 and the yang kind, the row of level 3 matches, its slot is 2 and the
// medal is 4. At counter 4 the rank is reached and -1 ends the series.
std::int32_t NextSkillMedal(std::int32_t counter, std::uint32_t points, std::int32_t kind) {
    const std::int32_t rank = CGameCom::GetRankFromPoint(points);
    if (counter >= rank) {
        return -1;
    }
    for (const SkillMedalRow& row : kSkillMedals) {
        if (row.kind == kind && row.level == counter + 1) {
            return kSlotMedal[row.slot];
        }
    }
    return -1;
}

const std::array<UnlockCategoryRow, kUnlockCategoryRows>& GetUnlockCategoryTable() {
    return kUnlockRows;
}

// A failed mission asks every time; a cleared one asks unless it is listed as unasked, so a clear
// of mission 85 goes straight on.
bool IsResultAskNext(bool cleared, std::int32_t mission) {
    return !cleared || !IsUnaskedClear(mission);
}

// Turns the panel's choice into the answer ChooseResultNextScene reads: 2 goes on to the next
// mission, 3 retries, and 1 leads to scene 13. A choice of -1 counts as 1, whether the mission was
// cleared or not.
std::int32_t ResultAnswer(bool cleared, std::int32_t s) {
    if (s == -1) {
        return 1;
    }
    if (cleared) {
        return s == 0 ? 2 : 1;
    }
    return s == 0 ? 3 : 1;
}

// Does more than choose: on the retry and next-mission routes it also sets up the mission, the
// party and the backups for the coming play. It must therefore run once per result, after the
// screens have finished with the old data. Every route but a successful retry resets
// difficultyFixed.
std::int32_t ChooseResultNextScene(std::int32_t answer) {
    PlayWork& play = GetPlayWork();
    const std::int32_t m = play.mission;
    play.continueStory = 0;
    const std::int32_t next = NextMissionOfCurrent();
    const bool cleared = GetProfileWork().cleared != 0;
    if (!cleared && answer == 3) {
        if (!IsMissionInBlock(m)) {
            DebugPrint("CTaskResult: no mission %d to retry; back to the hub\n", m);
            play.difficultyFixed = 0;
            return 13;
        }
        CMissionCtrl::SetMission(m);
        (void)CMissionCtrl::SetMissionChara();
        CGameCom::SetupPlayParty();
        CGameCom::BackupUnlockBits();
        CGameCom::BackupCharaStatus();
        (void)CMissionCtrl::MoveStoryToPlay();
        DebugPrint("CTaskResult: mission %d again\n", m);
        return 12;
    }
    // Answer 0 means no question was asked and is treated like 2. When no next mission is
    // recorded, next is -1 and the scene falls through to 13.
    if (cleared && next >= 0 && (answer == 0 || answer == 2)) {
        play.difficultyFixed = 0;
        if (!IsMissionInBlock(next)) {
            DebugPrint("CTaskResult: next mission %d is outside the missions; back to the hub\n", next);
            return 13;
        }
        CMissionCtrl::SetMission(next);
        // The next mission plays on its own record's stage, as one the select starts does.
        play.stageId = CMissionCtrl::GetInfoStageID(0);
        (void)CMissionCtrl::SetMissionChara();
        CGameCom::SetupPlayParty();
        // Story progress moves over here when the option bit is set and the next mission has been
        // cleared before; the retry route above does it without either condition.
        if ((GetGameWork().optionFlags & kOptionContinueStory) != 0 && CMissionCtrl::IsMissionClear(next)) {
            (void)CMissionCtrl::MoveStoryToPlay();
        }
        const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
        // The finished run's profile returns to its default values here, so whatever the result
        // needs from it, such as cleared, points and money, has to be read earlier.
        GetProfileWork() = ProfileWork{};
        CGameCom::ResetPlayDress(false);
        CGameCom::BackupUnlockBits();
        CGameCom::SetupPlayDress();
        // Taken after the party is set up; StepPointPass reads the character status backup to know
        // which skill levels were already reached.
        CGameCom::BackupCharaStatus();
        if (next != 41 && next != 42) {
            GrantClearDifficultyAchievement();
        }
        DebugPrint("CTaskResult: on to mission %d\n", next);
        // Story kinds below 5 go to scene 15 first; the others go to 12, which Exit starts through
        // RequestActionScene.
        return kind < 5 ? 15 : 12;
    }
    play.difficultyFixed = 0;
    return 13;
}

std::uint32_t CTaskResult::Init() {
    m_step = kStepLoad;
    m_answer = 0;
    m_unlockCursor = 0;
    m_unlockCategory = kUnlockCategoryFirst;
    m_endTimer = 0.0f;
    m_skillCounter = 0;
    m_saveFailures = 0;
    for (CUiBase* ui :
         {static_cast<CUiBase*>(&m_result), static_cast<CUiBase*>(&m_medal), static_cast<CUiBase*>(&m_bonus),
          static_cast<CUiBase*>(&m_unlock), static_cast<CUiBase*>(&m_gauge)}) {
        ui->Init();
    }
    m_effects.Init();
    m_effectLoader.Reset();
    m_effectLoader.SetController(&m_effects);
    m_effectHeap = nullptr;
    m_getEffects = {-1, -1};
    m_drawEffects = 0;
    m_camera.Init();
    CGameCom::SetPlayEvent(kPlayEventBestRank, false);
    GetFocusLevel().easing = 0;
    m_active = 1;
    return Vyxlib::kTaskRun;
}

// Sets the update side's flag alone: Draw keeps showing the screens until the next Sync copies it
// to m_drawActive.
void CTaskResult::SetScreensActive(bool on) {
    m_active = on ? 1 : 0;
}

// Keeps the old values in pointsBeforeResult before overwriting the record, because the gauge
// passes compare the two: index 1 for yang, index 2 for yin. The profile's words replace the
// record's values and are not added to them. A current character out of range leaves everything as
// it was.
void CTaskResult::HandOverPoints() {
    const std::int32_t c = GetGameWork().currentChara;
    if (c < 0 || c >= kPlayableCount) {
        return;
    }
    CharaRecord& record = GetGameWork().chara[c];
    PlayWork& play = GetPlayWork();
    play.pointsBeforeResult[0] = record.statusA;
    play.pointsBeforeResult[1] = record.statisticB;
    play.pointsBeforeResult[2] = record.statisticC;
    const ProfileEntry& entry = GetProfileWork().entry[c];
    record.statusA = entry.word[6];
    record.statisticB = entry.word[7];
    record.statisticC = entry.word[8];
}

std::array<EffectHandle, 2> CreateResultGetEffects(CEffectCtrl& effects) {
    std::array<EffectHandle, 2> handles{-1, -1};
    std::size_t slot = 0;
    for (const char* name : {"menu_fire_tips00", "menu_get00"}) {
        // The slot advances before the capacity test, so a skipped effect leaves -1 in its own
        // place and the second handle still belongs to the second name.
        EffectHandle& handle = handles[slot++];
        if (effects.GetLiveCount() >= CEffectCtrl::kMaxEffects) {
            DebugPrint("CTaskResult: the get effect %s found the controller full\n", name);
            continue;
        }
        EffectRequest request;
        InitEffectParam(&request, 2);
        request.id = CalcStrCrc(name);
        std::snprintf(request.name, sizeof(request.name), "%s", name);
        request.loop = 1;
        request.keepOwner = 1;
        request.layerMask = 1;
        request.position[0] = 960.0f;
        request.position[1] = 540.0f;
        request.screen = 1;
        handle = effects.CreateEffect(request);
        DebugPrint("CTaskResult: get effect %s, handle %d\n", name, handle);
    }
    return handles;
}

// The eye looks along negative z and slightly down, dropping 6.25 over a distance of 250. The
// field of view is in radians: 0.7853982 is a quarter of pi, or 45 degrees.
void SetResultEffectCamera(Vyxlib::CCamera& camera) {
    camera.SetEye(Vector4{0.0f, 30.0f, 800.0f, 1.0f});
    camera.SetTarget(Vector4{0.0f, 23.75f, 550.0f, 1.0f});
    camera.SetFov(0.7853982f);
    camera.SetNearFar(1.0f, 16384.0f);
}

// The new handles replace the old ones without stopping those effects, so the steps that use this
// call StopAllEffect once the window has closed.
void CTaskResult::PlayGetEffect() {
    m_getEffects = CreateResultGetEffects(m_effects);
}

// Opens the window for one skill level and counts it; callers repeat it after each window closes
// until it returns false. From counter 1 with rank 3, two calls show levels 2 and 3 and the third
// returns false with nothing opened.
bool CTaskResult::ShowNextMedal(std::int32_t kind) {
    const std::int32_t c = GetGameWork().currentChara;
    if (c < 0 || c >= kPlayableCount) {
        return false;
    }
    const CharaRecord& record = GetGameWork().chara[c];
    const std::uint32_t points = kind == kPointKindYang ? record.statisticB : record.statisticC;
    const std::int32_t medal = NextSkillMedal(m_skillCounter, points, kind);
    if (medal < 0) {
        return false;
    }
    m_medal.SetMedal(medal);
    m_medal.Open();
    PlayGetEffect();
    ++m_skillCounter;
    DebugPrint("CTaskResult: skill medal %d (level %d)\n", medal, m_skillCounter);
    CDefSound::PlayVoice(c, 17, true, 0, -1, true, false);
    return true;
}

// One pass over a point kind, its sub-steps counted from base so that yang and yin share the code.
// The pass has six sub-steps, and setting base + 6 leaves it for the step that follows.
void CTaskResult::StepPointPass(std::int32_t base, bool decide) {
    const bool yang = base == kStepYang;
    const std::int32_t kind = yang ? kPointKindYang : kPointKindYin;
    const std::int32_t c = GetGameWork().currentChara;
    const bool playable = c >= 0 && c < kPlayableCount;
    switch (m_step - base) {
    case kPassOpen: {
        const std::uint32_t before = GetPlayWork().pointsBeforeResult[yang ? 1 : 2];
        const std::uint32_t now = !playable ? 0
                                  : yang    ? GetGameWork().chara[c].statisticB
                                            : GetGameWork().chara[c].statisticC;
        // The whole pass is skipped when the character has no record, when the old rank was
        // already 5, the highest level in the medal table, or when the points did not rise.
        // Nothing has been opened yet, so there is nothing to close.
        if (!playable || CGameCom::GetRankFromPoint(before) == 5 || before >= now) {
            m_step = base + 6;
            return;
        }
        m_gauge.SetMode(yang ? CResultYinYangUiQVX::kModeYang : CResultYinYangUiQVX::kModeYin);
        m_gauge.SetChara(c);
        m_gauge.Open();
        SetMenuBlur(true);
        OpenHowTo(kHowToText);
        DebugPrint("CTaskResult: %s points %u -> %u\n", yang ? "yang" : "yin", before, now);
        m_step = base + kPassFill;
        return;
    }
    case kPassFill:
        // The decision has to come in an update where the fill has already finished; a press
        // during the fill is not remembered.
        if (m_gauge.IsFillFinished() && decide) {
            PlayResultSe(kUiSeDecide);
            m_step = base + kPassMedal;
        }
        return;
    case kPassMedal: {
        const std::uint32_t* backup = CGameCom::GetCharaStatusBackup(c);
        // Counting starts at the rank held in the backup, word 2 for yang and word 3 for yin. With
        // a backup rank of 2 and a present rank of 4, the medals for levels 3 and 4 follow;
        // without a backup it starts at 0.
        m_skillCounter = backup != nullptr ? CGameCom::GetRankFromPoint(backup[yang ? 2 : 3]) : 0;
        if (ShowNextMedal(kind)) {
            // Blur 1 is drawn between the gauge and the medal, so the gauge blurs behind the medal
            // window.
            SetMenuBlur(true, 1);
            m_step = base + kPassMedalWait;
        } else {
            m_step = base + kPassClose;
        }
        return;
    }
    case kPassMedalWait:
        if (!m_medal.IsActive()) {
            m_effects.StopAllEffect(false);
            // Stays on this step while medals remain. After the last one it falls through, so the
            // gauge starts to close in the same update.
            m_step = ShowNextMedal(kind) ? base + kPassMedalWait : base + kPassClose;
        }
        if (m_step != base + kPassClose) {
            return;
        }
        [[fallthrough]];
    case kPassClose:
        if (m_step == base + kPassClose) {
            m_gauge.Close();
            CloseHowTo();
            GetFocusLevel().easing = 0;
            m_step = base + kPassWait;
        }
        [[fallthrough]];
    case kPassWait:
        if (!m_gauge.IsActive()) {
            m_step = base + 6;
        }
        return;
    default:
        return;
    }
}

// Fills one page with lines of one category. The cursor keeps its place between calls: with 25
// matching bits and pages of 20, the first call makes 20 lines, the second 5, and the third finds
// none and moves on. Changing category rewinds the cursor, as the unlocks are scanned anew for
// each category. When no category yields a line, m_unlockCategory ends past kUnlockCategoryLast,
// which is how callers learn that the pages are done.
void CTaskResult::BuildUnlockPage() {
    const std::int32_t count = std::min(CMissionCtrl::GetNewUnlockCount(), kNewUnlockCapacity);
    char line[CUnlockListUiQVX::kLineBytes];
    std::int32_t made = 0;
    while (m_unlockCategory >= kUnlockCategoryFirst && m_unlockCategory <= kUnlockCategoryLast && made == 0) {
        while (m_unlockCursor < count && made < CUnlockListUiQVX::kPageLines) {
            const std::int32_t bit = CMissionCtrl::GetNewUnlock(m_unlockCursor);
            // Advanced before the entry is tested, so a skipped negative entry is not read again
            // and the loop always moves forward.
            ++m_unlockCursor;
            if (bit < 0) {
                continue;
            }
            for (std::int32_t row = 0; row < kUnlockCategoryRows; ++row) {
                const UnlockCategoryRow& entry = kUnlockRows[static_cast<std::size_t>(row)];
                if (entry.category != m_unlockCategory || bit < entry.first || bit > entry.last ||
                    entry.nameBase < 0) {
                    continue;
                }
                UnlockLine(row, entry, bit, line, sizeof(line));
                (void)m_unlock.AddLine(line); // a 21st line is dropped
                ++made;
            }
        }
        if (made > 0) {
            m_unlock.SetHeading(Vyxlib::GetSystemText(0, m_unlockCategory));
            return;
        }
        m_unlock.ClearList();
        m_unlockCursor = 0;
        ++m_unlockCategory;
    }
}

std::uint32_t CTaskResult::Update() {
    const bool decide = IsResultDecide();
    const float f = Vyxlib::GetFrameFactor();
    CCommonUiCtrl& ui = GetCommonUiCtrl();
    switch (m_step) {
    case kStepLoad:
        for (const FileId id : kResultFiles) {
            CLoadManager::RequestLoad(id, kResultCategory);
        }
        // Requested along with the files and registered in the next step, once IsLoadEnd reports
        // the loads finished.
        CDefSound::RequestBank(kResultBank, false);
        m_step = kStepSetUp;
        break;
    case kStepSetUp:
        if (CLoadManager::IsLoadEnd()) {
            // A refused layout is logged by SetUp; its screen still runs its steps unseen.
            (void)m_result.SetUp(0, kResultModelPack, kResultLayouts, false);
            (void)m_medal.SetUp(0, kResultModelPack, kResultWindowLayouts, false);
            (void)m_bonus.SetUp(1, kResultModelPack, kResultWindowLayouts, false);
            (void)m_unlock.SetUp(2, kResultModelPack, kResultWindowLayouts, false);
            (void)m_gauge.SetUp(3, kResultModelPack, kResultWindowLayouts, false);
            CDefSound::RegisterBank();
            m_step = kStepEffectLoad;
        }
        break;
    case kStepEffectLoad:
        m_effectLoader.RequestLoad(kResultEffectFile);
        m_step = kStepEffectWait;
        [[fallthrough]];
    case kStepEffectWait:
        if (!m_effectLoader.IsLoaded()) {
            break;
        }
        // The task owns this block until ReleaseEffects. If it is null, Sync leaves m_drawEffects
        // at 0 and Draw passes over the effects, while the steps go on as usual.
        m_effectHeap = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kResultEffectHeapSize);
        if (m_effectHeap != nullptr) {
            m_effects.SetupBuffer(m_effectHeap, static_cast<std::uint32_t>(kResultEffectHeapSize));
        } else {
            // The result runs without its effects.
            DebugPrint("CTaskResult: the heap cannot give the effect heap\n");
        }
        for (std::int32_t group = 0; group < 3; ++group) {
            m_effects.SetGroupEnable(group, true);
        }
        SetResultEffectCamera(m_camera);
        ui.CloseWipeAll();
        // The stage's cover fades away: channel 1 over 10 frames, channel 0 by a tenth a frame.
        if ((ScreenFade::GetFadeChannels().flags[1] & ScreenFade::kFadeRaisingDone) != 0) {
            ScreenFade::SetFadeOut(10.0f, 0.0f, 0);
        }
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
            ScreenFade::LowerFade(0, 10.0f, 0.0f, 0, true);
        }
        m_sync = 1;
        m_step = kStepOpen;
        [[fallthrough]];
    case kStepOpen:
        ui.EndLoading();
        ui.OpenKabegami(0);
        if (CWindowTitle* title = WindowTitle(); title != nullptr) {
            title->SetTitleId(5);
            title->Open();
        }
        OpenHowTo(kHowToText);
        m_result.SetResult();
        m_result.Open();
        m_step = kStepResult;
        break;
    case kStepResult:
        if (m_result.IsSequenceFinished() && decide) {
            CloseHowTo();
            // Must come before the yang and yin steps, which compare the record with the values
            // saved here.
            HandOverPoints();
            if (GetProfileWork().cleared != 0 && IsResultBMission(GetPlayWork().mission)) {
                CheckTrophyResultB();
            }
            CheckTrophyResult();
            m_step = kStepBonus;
        }
        break;
    case kStepBonus:
        m_bonus.Open();
        PlayGetEffect();
        m_step = kStepBonusWait;
        break;
    case kStepBonusWait:
        if (!m_bonus.IsActive()) {
            m_effects.StopAllEffect(false);
            GameWork& game = GetGameWork();
            // The sum is made in 64 bits so that it cannot wrap before the cap applies: 4294967290
            // + 10 would come out as 4 in 32 bits. The step changes in the same update, so the
            // money is paid once.
            game.money = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                std::uint64_t{game.money} + GetProfileWork().totalB, kResultMoneyCap));
            DebugPrint("CTaskResult: money now %u\n", game.money);
            m_step = kStepYang;
        }
        break;
    case kStepUnlocks:
        m_unlockCursor = 0;
        m_unlockCategory = kUnlockCategoryFirst;
        BuildUnlockPage();
        // A category past the last one means no unlock produced a line, so the window and its
        // how-to text are never opened.
        if (m_unlockCategory <= kUnlockCategoryLast) {
            m_unlock.Open();
            OpenHowTo(kHowToText);
            m_step = kStepUnlockWait;
        } else {
            m_step = kStepUnlockEnd;
        }
        break;
    case kStepUnlockWait:
        if (!m_unlock.IsActive()) {
            // The old lines are cleared once the window is inactive, not while it is still
            // closing. The how-to text stays open between pages and closes after the last one.
            m_unlock.ClearList();
            m_step = kStepUnlockNext;
        }
        break;
    case kStepUnlockNext:
        BuildUnlockPage();
        if (m_unlockCategory <= kUnlockCategoryLast) {
            m_unlock.Open();
            m_step = kStepUnlockWait;
        } else {
            CloseHowTo();
            m_step = kStepUnlockEnd;
        }
        break;
    case kStepUnlockEnd:
    case kStepClose:
        m_result.Close();
        m_step = kStepSave;
        break;
    case kStepSave:
        // The save waits until the result screen has closed. A retry comes back to this step,
        // finds the screen already inactive and requests the save at once.
        if (!m_result.IsActive()) {
            CGameSaveCtrl::RequestAutoSave();
            BootScreen::ShowAutoSaveIcon(true);
            DebugPrint("CTaskResult: auto-save\n");
            m_step = kStepSaveWait;
        }
        break;
    case kStepSaveWait: {
        // 0 means still running, 1 saved and 2 failed; any other value is reported as refused and
        // handled like a failure.
        const std::int32_t result = CGameSaveCtrl::UpdateRequest();
        if (result == 0) {
            break;
        }
        BootScreen::ShowAutoSaveIcon(false);
        if (result == 1) {
            DebugPrint("CTaskResult: saved\n");
            m_step = kStepAsk;
            break;
        }
        // A save that failed or was refused is said and may be tried again; the progress stays in the
        // game work for the next save either way.
        DebugPrint("CTaskResult: the auto-save %s\n", result == 2 ? "failed" : "was refused");
        ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
        ++m_saveFailures;
        m_step = kStepSaveRetry;
        break;
    }
    case kStepSaveRetry:
        if (!IsSaveFailureShown()) {
            // Result 0 tries the save again, with no limit on the number of tries; any other
            // result goes on without it.
            if (ui.GetMessageResult() == 0) {
                m_step = kStepSave;
            } else {
                DebugPrint("CTaskResult: going on without the save\n");
                m_step = kStepAsk;
            }
        }
        break;
    case kStepAsk:
        // Stays 0 when no question is asked, which ChooseResultNextScene takes as going on to the
        // next mission.
        m_answer = 0;
        if (IsResultAskNext(GetProfileWork().cleared != 0, GetPlayWork().mission)) {
            m_step = kStepQuestion;
        } else {
            ui.StartLoading();
            m_step = kStepFade;
            break;
        }
        [[fallthrough]];
    case kStepQuestion: {
        SelectPanelParam panel;
        const bool cleared = GetProfileWork().cleared != 0;
        // Choice 0 means go on after a clear and retry after a failure, so its text changes with
        // the outcome; the second choice shares one text. ResultAnswer relies on this order.
        panel.choices[0] = Vyxlib::GetSystemText(0, cleared ? 958 : 960);
        panel.choices[1] = Vyxlib::GetSystemText(0, 962);
        ui.OpenSelectPanel(panel);
        OpenHowTo(kQuestionHowToText);
        m_step = kStepAnswer;
        break;
    }
    case kStepAnswer:
        if (!ui.IsSelectPanelActive()) {
            const bool cleared = GetProfileWork().cleared != 0;
            const std::int32_t choice = ui.GetSelectPanelResult();
            m_answer = ResultAnswer(cleared, choice);
            // The voice answers a choice made after a failed mission, 14 for the first and 15 for
            // the second; closing the panel without a choice stays silent.
            if (!cleared && choice != -1) {
                CDefSound::PlayVoice(GetGameWork().sysVoiceChara, choice == 0 ? 14 : 15, true, 0, -1, false,
                                     false);
            }
            DebugPrint("CTaskResult: answer %d\n", m_answer);
            if (CWindowTitle* title = WindowTitle(); title != nullptr) {
                title->Close();
            }
            CloseHowTo();
            ui.StartLoading();
            m_step = kStepFade;
        }
        break;
    case kStepFade:
        // Both conditions must hold: the spoken answer has ended and the loading doors are ready,
        // so the screens vanish behind the doors.
        if (!CDefSound::IsPlayVoice() && ui.IsFusumaReady()) {
            SetScreensActive(false);
            m_endTimer = 0.0f;
            m_step = kStepEnd;
        }
        break;
    case kStepEnd:
        m_endTimer += f;
        // Gives Sync and Draw time to drop the screens before Exit frees their data. At a frame
        // factor of 1 the timer reads 10 after ten updates, which is not yet more than 10, so the
        // eleventh ends the scene.
        if (m_endTimer > 10.0f) {
            // Exit writes the next scene, so it runs before the parent is told that the task has
            // ended.
            Exit();
            return EndAndNotifyParent(this, 0);
        }
        break;
    default:
        // The gauge steps have no case of their own: those from kStepYang up to kStepUnlocks
        // arrive here, and the comparison with kStepYin picks the base they count from.
        if (m_step >= kStepYang && m_step < kStepUnlocks) {
            StepPointPass(m_step < kStepYin ? kStepYang : kStepYin, decide);
        }
        break;
    }
    // Runs after the step switch, so a screen opened above gets its first update in the same call,
    // and the IsActive tests above see the state the previous update left.
    if (m_active != 0) {
        m_result.Update(f);
        m_medal.Update(f);
        m_bonus.Update(f);
        m_unlock.Update(f);
        m_gauge.Update(f);
        m_effects.Update(f);
    }
    return Vyxlib::kTaskRun;
}

void CTaskResult::Exit() {
    for (const FileId id : kResultFiles) {
        CResManager::FreeData(id);
    }
    CDefSound::ReleaseBank(kResultBank);
    // Nothing draws the effects any more: the draw side went off with the screens at least ten frames
    // ago. The controller lets go of its data sets and their blocks before the heap they lie in goes.
    m_effectLoader.Free();
    m_result.Exit();
    m_medal.Exit();
    m_bonus.Exit();
    m_unlock.Exit();
    m_gauge.Exit();
    ReleaseEffects();
    ScreenFade::GetFadeChannels() = {};
    if (CComUiBase* wallpaper = GetCommonUiCtrl().GetWidget(kComUiKabegami); wallpaper != nullptr) {
        static_cast<CKabegami00*>(wallpaper)->Hide();
    }
    if (CWindowTitle* title = WindowTitle(); title != nullptr) {
        title->ResetAllAnim();
    }
    GetFocusLevel().easing = 0;
    CDefSound::StopSoundExcept({1});
    // This call may already set up the next mission and reset the profile, so code placed after it
    // must not expect the finished mission's data.
    const std::int32_t next = ChooseResultNextScene(m_answer);
    DebugPrint("CTaskResult: next scene %d\n", next);
    if (next == 12) {
        RequestActionScene(0);
    } else {
        SetNextScene(next);
    }
    m_unlockCursor = 0;
    m_unlockCategory = kUnlockCategoryFirst;
    m_skillCounter = 0;
}

CTaskResult::~CTaskResult() {
    // A program that quits during the result destroys the task without its Exit; the heap still goes
    // back, after the controller let go of the sets and effects that lie in it.
    if (m_effectHeap != nullptr) {
        m_effectLoader.Free();
        ReleaseEffects();
    }
}

// Shared by Exit and the destructor, which both free the effect loader first. The controller lets
// go before the block is returned, and the null test covers a result that ran without a heap.
void CTaskResult::ReleaseEffects() {
    m_effects.Exit();
    m_effectLoader.Reset();
    if (m_effectHeap != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_effectHeap);
        m_effectHeap = nullptr;
    }
    m_getEffects = {-1, -1};
}

void CTaskResult::Sync() {
    // The workers wait: the draw side takes what it prints and whether the screens show.
    m_drawActive = m_active;
    // Once the screens are off nothing more is handed over, and Draw returns early on the same
    // flag.
    if (m_drawActive == 0) {
        return;
    }
    m_result.UpdateLayout();
    m_medal.UpdateLayout();
    m_bonus.UpdateLayout();
    m_unlock.UpdateLayout();
    m_gauge.UpdateLayout();
    // The effects step and hand over, sorted with the result's camera.
    m_drawEffects = m_effectHeap != nullptr ? 1 : 0;
    if (m_drawEffects != 0) {
        // Calculated before the sort, which takes the camera as its input.
        m_camera.Calc(1.0f);
        m_effects.Sync();
        m_effects.SortDraw(&m_camera, false);
    }
}

// Works from what Sync handed over and draws from back to front: the result, blur 0, the effects,
// the gauge, blur 1, then the windows. Moving a call changes what gets blurred; the get effects,
// for example, lie above the blurred result but below the medal window.
void CTaskResult::Draw() {
    if (m_drawActive == 0) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    m_result.Draw();
    DrawMenuBlur(0, &device);
    // Without anything sorted the passes would still capture the screen.
    if (m_drawEffects != 0 && device.GetContext() != nullptr &&
        (m_effects.GetDrawCount() > 0 || m_effects.GetScreenCount() > 0)) {
        m_effects.Draw(&m_camera);
    }
    m_gauge.Draw();
    DrawMenuBlur(1, &device);
    m_medal.Draw();
    m_bonus.Draw();
    m_unlock.Draw();
}
