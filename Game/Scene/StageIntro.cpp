/*
 * Runs the stage's opening camera flight as a small state machine, together with the rules and
 * texts it needs. On each call SceneStageIntro works out whether the intro is short, acts on
 * m_PhaseStep and then advances the scene through UpdateIntroObjects. Step 0 starts the camera and
 * the title card and step 1 follows the flight. The way out is either 2 and then 4, a fade
 * followed by PLAY_PHASE_START, or 3, straight to PLAY_PHASE_WAIT_CHARA. Step 0 has to run first,
 * as the way out restores the depth of field saved there.
 */
#include "Game/Scene/StageIntro.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Physics/PhysicsForce.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using platform::os::DebugPrint;

// Missions that always open short until one of their cleared bits is set.
constexpr std::int32_t kShortIntroMissions[] = {37, 40, 74, 81};
constexpr std::int32_t kClearedBitBase = 10874;
constexpr std::int32_t kClearedBitStride = 131;
// Must stay in ascending order, with 0 first: MissionClassOf keeps the last base that is not above
// the mission id.
constexpr std::int32_t kClassBases[] = {0, 41, 82, 111, 121};

// Text positions of the title card.
constexpr int kNameTable = 4;
constexpr int kGoalTable = 5;
constexpr int kGoalBase = 131;
constexpr int kCaptionTable = 1;
constexpr int kTimeCaption = 372;
constexpr int kGoalCaption = 371;
constexpr int kMinuteWord = 11;
constexpr int kSecondWord = 12;
constexpr int kNoLimitText = 13;
constexpr int kStageNameTable = 2;
constexpr int kStageNameBase = 1810;
constexpr int kHelpTable = 0;
constexpr int kHelpShortButtons = 1270;
constexpr int kHelpShortLine = 1271;
constexpr int kHelpCaption = 1272;
constexpr int kHelpButtons = 1273;
constexpr int kHelpButtons2 = 1274;

// Slots of the mission-title part.
enum TitleSlot : std::int32_t {
    kSlotName,
    kSlotTimeCaption,
    kSlotTime,
    kSlotGoalCaption,
    kSlotGoal,
    kSlotStage,
    kSlotHelp0,
    kSlotHelp1,
    kSlotHelp2,
};

constexpr std::uint32_t kShoulders = Vyxlib::kPadR1 | Vyxlib::kPadL1;
constexpr float kMaxLimitSeconds = 99.0f * 3600.0f;

float ScaledFactor() {
    return Vyxlib::GetGameTime().scaledFactor;
}

float RawFactor() {
    return Vyxlib::GetGameTime().frameFactorCopy;
}

const char* Text(int table, int n) {
    const char* text = Vyxlib::GetSystemText(table, n);
    // A missing text becomes an empty string, so the %s formatting and the HUD calls here get no
    // null pointer.
    return text != nullptr ? text : "";
}

void SetButtonLine(IActionHud& hud, std::int32_t slot, int text) {
    char line[64];
    (void)Vyxlib::ReplaceButtonTag(Text(kHelpTable, text), line, sizeof(line), false);
    hud.SetMissionTitleText(slot, line);
}

} // namespace

bool IsLocalPlayerTransformedStart() {
    // The player's special flag is not reported yet: no stage starts transformed.
    return false;
}

// Later tests override earlier ones. specialMode cancels placementKind and keeps transformedStart
// and plainStory from being looked at, but the mission list comes last: mission 37 without its
// cleared bit is short even in special mode.
bool IsShortIntro(const ShortIntroInputs& in) {
    bool shortIntro = in.placementKind;
    if (in.specialMode) {
        shortIntro = false;
    } else if (in.transformedStart || in.plainStory) {
        shortIntro = true;
    }
    const bool listed = std::find(std::begin(kShortIntroMissions), std::end(kShortIntroMissions), in.missionId) !=
                        std::end(kShortIntroMissions);
    if (listed && !in.clearedBit) {
        shortIntro = true;
    }
    return shortIntro;
}

// One record of kind 39 or 47 in any category and block is enough and ends the search. A block
// that is absent counts as having no records.
bool HasShortIntroPlacement(const CPlacementData& placement) {
    for (std::int32_t c = 0; c < CPlacementData::kCategoryCount; ++c) {
        for (std::int32_t b = 0; b < CPlacementData::kBlockCount; ++b) {
            const CDataCast* block = placement.GetCast(c, b);
            const std::int32_t count = block != nullptr ? block->GetRecordNum() : 0;
            for (std::int32_t i = 0; i < count; ++i) {
                PlacementRecord record;
                if (block->GetData(&record, i) && (record.head.kind == 39 || record.head.kind == 47)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Each difficulty has its own run of bits, 131 apart. Mission 37 tests bits 10911, 11042 and
// 11173, and one that is set suffices.
bool IsMissionClearedOnAnyDifficulty(std::int32_t m) {
    for (std::int32_t k = 0; k < 3; ++k) {
        if (CGameCom::IsUnlock(kClearedBitBase + m + k * kClearedBitStride)) {
            return true;
        }
    }
    return false;
}

// Mission 100 passes the bases 41 and 82 but not 111, so it gets class 2 and base 82. An id below
// 41, negative ones included, stays in class 0. classBase may be null when just the class is
// wanted.
std::int32_t MissionClassOf(std::int32_t missionId, std::int32_t* classBase) {
    std::int32_t cls = 0;
    for (std::int32_t k = 1; k < static_cast<std::int32_t>(std::size(kClassBases)); ++k) {
        if (missionId >= kClassBases[k]) {
            cls = k;
        }
    }
    if (classBase != nullptr) {
        *classBase = kClassBases[cls];
    }
    return cls;
}

void FormatMinutesSeconds(char* out, std::size_t size, float seconds, std::uint32_t language, const char* minuteWord,
                          const char* secondWord) {
    // A limit from the data can be any float: clamp before the integer conversion.
    const float clamped = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, kMaxLimitSeconds);
    // Both conversions cut off the fraction: 125.7 seconds gives 2 minutes and 5 seconds, written
    // as 2, the minute word and 05. Languages above 1 also get the second word at the end.
    const auto m = static_cast<std::int32_t>(clamped / 60.0f);
    const auto s = static_cast<std::int32_t>(clamped - 60.0f * static_cast<float>(m));
    if (language > 1) {
        std::snprintf(out, size, "%d %s %02d %s", m, minuteWord, s, secondWord);
    } else {
        std::snprintf(out, size, "%d %s %02d", m, minuteWord, s);
    }
}

void WriteIntroTitleTexts(IActionHud& hud, const IntroTitleInput& in) {
    std::int32_t base = 0;
    (void)MissionClassOf(in.missionId, &base);
    // Base and offset add up to the mission id again: mission 100 gives 82 and 18, so its name is
    // text 100 and its goal text 131 + 100 = 231.
    const std::int32_t within = in.missionId - base;
    hud.SetMissionTitleText(kSlotName, Text(kNameTable, base + within));
    hud.SetMissionTitleText(kSlotTimeCaption, Text(kCaptionTable, kTimeCaption));
    char line[64];
    // A limit of -1 or less means no limit. Others are frames at 60 to the second, so 7200 shows
    // as 2 minutes 00; a value between -1 and 0 is clamped to zero time by the formatter.
    if (in.timeLimitFrames <= -1.0f) {
        hud.SetMissionTitleText(kSlotTime, Text(kCaptionTable, kNoLimitText));
    } else {
        FormatMinutesSeconds(line, sizeof(line), in.timeLimitFrames / 60.0f, in.language,
                             Text(kCaptionTable, kMinuteWord), Text(kCaptionTable, kSecondWord));
        hud.SetMissionTitleText(kSlotTime, line);
    }
    hud.SetMissionTitleText(kSlotGoalCaption, Text(kCaptionTable, kGoalCaption));
    hud.SetMissionTitleText(kSlotGoal, Text(kGoalTable, kGoalBase + base + within));
    hud.SetMissionTitleText(kSlotStage, Text(kStageNameTable, kStageNameBase + in.stageNumber));
    if (in.shortIntro) {
        SetButtonLine(hud, kSlotHelp0, kHelpShortButtons);
        // All three help slots are written in both branches, so a line left from an earlier long
        // intro cannot stay on a short one.
        hud.SetMissionTitleText(kSlotHelp1, "");
        hud.SetMissionTitleText(kSlotHelp2, Text(kHelpTable, kHelpShortLine));
    } else {
        hud.SetMissionTitleText(kSlotHelp0, Text(kHelpTable, kHelpCaption));
        SetButtonLine(hud, kSlotHelp1, kHelpButtons);
        SetButtonLine(hud, kSlotHelp2, kHelpButtons2);
    }
}

// The stage's own file wins if it yields a motion; otherwise the common file is tried. The result
// can be null, and the caller has to handle that.
const Vyxlib::CKaz* ChooseIntroMotion(IStageFiles& files, std::int32_t stageNumber) {
    const FileId own = StageFileA(stageNumber);
    if (files.GetKazCount(own) >= 1) {
        if (const Vyxlib::CKaz* kaz = files.GetKaz(own, 0)) {
            return kaz;
        }
    }
    const Vyxlib::CKaz* common = files.GetKazCount(kCommonIntroFile) >= 1 ? files.GetKaz(kCommonIntroFile, 0) : nullptr;
    if (common == nullptr) {
        DebugPrint("CGameActionScene::SceneStageIntro: neither %d nor %d holds an intro motion\n", own,
                   kCommonIntroFile);
    }
    return common;
}

// Just the last two values follow the distance d between eye and target: 300 gives 350 and 1400.
IntroDof IntroDofForDistance(float d) {
    return {1.0f, 1.0f, d + 50.0f, d + 1100.0f};
}

IntroInput ReadIntroInput() {
    const Vyxlib::CPad pad(0);
    IntroInput in{pad.m_pressed, pad.m_held, pad.m_repeat};
    // A click of the mouse counts as the confirm.
    if (!Vyxlib::IsPointerDisabled() && Vyxlib::IsMouseLeftClicked()) {
        // Added to pressed alone, so a click can skip the flight but never looks like a held
        // button.
        in.pressed |= Vyxlib::kPadCross;
    }
    return in;
}

// The three states are merged before the test, so one shoulder button already held and the other
// pressed this frame count as both. One alone is not enough.
bool IntroWantsTransformation(const IntroInput& in) {
    return ((in.pressed | in.held | in.repeat) & kShoulders) == kShoulders;
}

bool CGameActionScene::SceneStageIntro(Vyxlib::CTask*) {
    CGameSceneWork& w = m_Work;
    CCameraCtrl& cameras = w.cameraCtrl;
    const PlayWork& play = GetPlayWork();
    ShortIntroInputs rule;
    rule.placementKind = HasShortIntroPlacement(w.placement);
    rule.specialMode = sMsnWrk.specialFlag != 0;
    rule.transformedStart = IsLocalPlayerTransformedStart();
    rule.plainStory = IsPlainStoryMission() && play.entryMode != 1 && play.playMode == 0;
    rule.missionId = sMsnWrk.missionId[0];
    rule.clearedBit = IsMissionClearedOnAnyDifficulty(rule.missionId);
    // Worked out before the switch, so the title texts in step 0 and the transformation test in
    // step 1 both read a value from the same call.
    m_Intro.shortIntro = ::IsShortIntro(rule) ? 1 : 0;

    switch (m_PhaseStep) {
    case 0: {
        const Vyxlib::CKaz* motion = ChooseIntroMotion(*m_files, play.stageNumber);
        // Has to be read before step 1, which overwrites the depth of field on each of its frames.
        m_Intro.savedDof[0] = ::GetDofFocusNear();
        m_Intro.savedDof[1] = ::GetDofFocusFar();
        m_Intro.savedDof[2] = ::GetDofBlurNear();
        m_Intro.savedDof[3] = ::GetDofBlurFar();
        if (motion != nullptr) {
            cameras.RequestStreamNoTarget(motion, false, false);
        } else {
            // Nothing to fly: the flight test below ends it.
            cameras.m_StreamCamera.Stop();
            cameras.RequestCamera(CAMERA_KIND_STREAM, false);
            cameras.m_iState = 1;
        }
        IntroTitleInput title;
        title.missionId = rule.missionId;
        title.stageNumber = play.stageNumber;
        title.timeLimitFrames = CMissionCtrl::GetTimeLimit();
        title.language = CGameCom::GetLanguage();
        title.shortIntro = m_Intro.shortIntro != 0;
        // The texts go in before the title is opened, so it does not open on old ones.
        WriteIntroTitleTexts(*m_Hud, title);
        m_Hud->OpenMissionTitle();
        m_Work.fieldEffectCtrl.Start();
        m_PhaseStep = 1;
        break;
    }
    case 1: {
        const IntroInput input = ReadIntroInput();
        const CStreamCamera& stream = cameras.m_StreamCamera;
        // Follows the camera's current eye-to-target distance, so it is worked out anew on each
        // frame of the flight.
        const IntroDof dof = IntroDofForDistance(EyeTargetDistance(stream));
        ::SetDofDistances(dof.focusNear, dof.focusFar, dof.blurNear, dof.blurFar);
        const bool skipped =
            stream.m_Motion.GetFrame() > kIntroSkipFrame && (input.pressed & Vyxlib::kPadCross) != 0;
        // The end of the flight and an accepted confirm share this exit and are tested before the
        // shoulder buttons: if both come on one frame, the fade wins. A confirm pressed up to
        // kIntroSkipFrame is ignored.
        if (skipped || cameras.IsStreamEnd()) {
            ScreenFade::RaiseFade(0, kIntroFadeFrames, 1.0f, 0, false);
            m_PhaseStep = 2;
        } else if (IntroWantsTransformation(input) && m_Intro.shortIntro == 0) {
            // Reached in the long intro alone; it skips the fade of step 2, so the change of phase
            // follows on the next call.
            m_PhaseStep = 3;
        }
        break;
    }
    case 2:
        // Waits for the fade to report that it is fully raised, so the switch to the default
        // camera in step 4 happens behind it.
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) != 0) {
            m_PhaseStep = 4;
        }
        break;
    case 3:
    case 4: {
        // Taken once before ChangePhase, so the phase chosen and m_SoundProduction rest on the
        // same step.
        const bool toPlay = m_PhaseStep == 4;
        RequestDefaultCamera();
        ::SetDofDistances(m_Intro.savedDof[0], m_Intro.savedDof[1], m_Intro.savedDof[2], m_Intro.savedDof[3]);
        m_Hud->CloseMissionTitle();
        ChangePhase(toPlay ? PLAY_PHASE_START : PLAY_PHASE_WAIT_CHARA);
        m_SoundProduction = toPlay ? 1 : 0;
        break;
    }
    default:
        break;
    }
    // Runs after the switch in each step, the one that changes the phase included, so the scene
    // also advances on the last frame of the intro.
    UpdateIntroObjects();
    return true;
}

void CGameActionScene::UpdateIntroObjects() {
    CGameSceneWork& w = m_Work;
    CCameraCtrl& cameras = w.cameraCtrl;
    // The hit-stop scale is read before hitStopCtrl is updated further down, so a change made by
    // that update reaches dt on the next call.
    const float dt = ScaledFactor() * w.hitStopCtrl.GetTimeScale();
    m_LastStep = dt;
    // 1: the scene drives the stream itself.
    if (cameras.IsStreamCamera() && cameras.m_pRequestCamera != nullptr) {
        // A reversed stream is played by a negative step; the controller's own update below still
        // gets the positive dt.
        cameras.m_pRequestCamera->Update(cameras.m_bReverse != 0 ? -dt : dt);
    }
    cameras.Update(dt);
    // 2.
    CDefSound::Update3DSound();
    CDefSound::UpdateSeQueue();
    w.fieldCtrl.Update(1.0f);
    // 3.
    w.hitStopCtrl.Update(ScaledFactor());
    // 4: the items and the field objects in view stand in the flight; the background effects show whole
    // while it flies over them.
    w.itemCtrl.Update();
    w.gimmickCtrl.Objects().UpdateIntro();
    // The cameras were updated above, so the effect view and the cast update work with this
    // frame's camera. Moving these calls ahead of that update would leave them a frame behind.
    w.fieldEffectView.SetCamera(cameras.GetCamera());
    w.fieldEffectCtrl.Update(false);
    // 4: the registry moves what is seen; no character thinks.
    w.castThreadCtrl.Update(dt, cameras.GetCamera());
    w.castThreadCtrl.HitAsideMove();
    w.castThreadCtrl.FlushOutboxes();
    // 5.
    m_Hud->UpdateActionUi(RawFactor());
    // Gets a fixed step instead of dt, so hit stop does not slow the HUD; the effects and physics
    // below do take dt and slow with it.
    m_Hud->Update(1.0f);
    w.effectCtrl.Update(dt);
    w.cutinField.Update();
    UpdatePhysicsForce(dt);
}
