// The action scene's sound: the stage music at play start, the talk set up for the play mode, the
// environment sound from the stage's points, and the per-frame sound steps.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/ActTalkManager.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

namespace {

using CriLib::CSound;

constexpr std::int32_t kBossLoopMusic = 39;
constexpr std::int32_t kHalfLoopMusic = 41;
constexpr std::int32_t kMusicPlayer = 2;
constexpr std::int32_t kEnvSoundAreaKind = 16;

} // namespace

// Everything left from an earlier stage is cleared first, so the talk set up by the switch starts
// from a reset state. A play mode outside 0 to 3 leaves the talk just as Reset left it.
void CGameActionScene::InitStageSound() {
    CGameSceneWork& w = m_Work;
    CDefSound::ClearSeTables();
    w.envSound.Reset();
    w.talk.Reset();
    // Both flags go back with the sound they describe: the next cut-in pauses the loops again, and
    // StartSound is not held back by an earlier stage's music.
    m_EnvSoundPaused = 0;
    m_BgmStarted = 0;
    const PlayWork& play = GetPlayWork();
    const std::int32_t mission = sMsnWrk.missionId[0];
    switch (play.playMode) {
    case 0:
        w.talk.Init(play.party[0], true, m_Hud);
        break;
    case 1:
        // The mission number splits into groups of five: mission 13 gives 2 and 3.
        w.talk.InitMission(mission / 5, mission % 5, m_Hud);
        break;
    case 2:
        w.talk.InitMode(1, mission, m_Hud);
        break;
    case 3:
        if (mission == 0 || mission == 1) {
            w.talk.InitMode(2, mission, m_Hud);
        }
        break;
    default:
        break;
    }
}

void CGameActionScene::ExitStageSound() {
    // The bank number is taken before the talk is released and exited, because the test below
    // still needs it.
    const std::int32_t talkBank = m_Work.talk.GetBank();
    m_Work.talk.ReleaseResource();
    m_Work.talk.Exit();
    // Bank 117 and banks from 132 up are left registered here: 131 is released if registered, 132
    // is not.
    if (talkBank != 117 && talkBank < 132 && CDefSound::IsBankRegistered(talkBank)) {
        CDefSound::ReleaseBank(talkBank);
    }
    m_Work.envSound.Reset();
    CDefSound::ClearSeTables();
}

void CGameActionScene::SetupEnvSound() {
    // The stage's kind-16 points: the sound number, positional and chain flags are their 9th to 11th
    // fields.
    StageAreaInfo areas[CEnvSoundCtrl::kPointCap];
    const std::int32_t count =
        m_Work.eventCtrl.ListStageAreas(kEnvSoundAreaKind, areas, CEnvSoundCtrl::kPointCap);
    EnvSoundPoint points[CEnvSoundCtrl::kPointCap];
    std::int32_t n = 0;
    // The cap is tested again beside the count, so neither array can be overrun even if the
    // returned count is larger than the cap.
    for (std::int32_t i = 0; i < count && i < CEnvSoundCtrl::kPointCap; ++i) {
        const StageAreaInfo& area = areas[i];
        points[n++] = {static_cast<std::uint16_t>(area.fields[8]), static_cast<std::uint16_t>(area.fields[9]),
                       static_cast<std::uint16_t>(area.fields[10]), area.pos};
    }
    m_Work.envSound.Setup(points, n);
}

void CGameActionScene::PauseEnvSoundForCutin() {
    // Once each way: a resume every frame would undo the game's own pause of the loops.
    const bool cutin = IsCutinHoldingSound();
    if (cutin && m_EnvSoundPaused == 0) {
        m_Work.envSound.Pause();
        m_EnvSoundPaused = 1;
    } else if (!cutin && m_EnvSoundPaused != 0) {
        m_Work.envSound.Resume();
        m_EnvSoundPaused = 0;
    }
}

void CGameActionScene::UpdateFrameSound() {
    CDefSound::Update3DSound();
    CDefSound::UpdateSeQueue();
    // The returned handle replaces the stored one, so the next frame's update works on what this
    // one handed back.
    m_BgmHandle = CDefSound::UpdateAisacLoop(m_BgmHandle, Vyxlib::GetGameTime().scaledFactor);
}

void CGameActionScene::StartSound() {
    const PlayWork& play = GetPlayWork();
    // These two numbers bypass the stage music lookup. A negative handle leaves the stored handle
    // and flag as they were.
    if (play.musicNumber == kBossLoopMusic || play.musicNumber == kHalfLoopMusic) {
        const SoundHandle handle =
            play.musicNumber == kBossLoopMusic ? CDefSound::PlayAisacLoop() : CDefSound::PlayAisacLoopHalf();
        if (handle >= 0) {
            m_BgmHandle = handle;
            m_BgmStarted = 1;
        }
        return;
    }
    bool forced = false;
    const SoundId id =
        CDefSound::GetStageBgmId(play.musicNumber, play.party[0], play.stageNumber, false, false, &forced);
    // A negative id plays nothing, and an id already playing is not restarted. Once the flag is
    // up, only a forced id gets through.
    if (id < 0 || CSound::IsPlay(id) || (m_BgmStarted != 0 && !forced)) {
        return;
    }
    m_BgmSoundId = id;
    m_BgmHandle = CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kMusicPlayer, -1);
    platform::os::DebugPrint("CGameActionScene::StartSound music %#x handle %d\n", static_cast<unsigned>(id),
                             m_BgmHandle);
    // An unforced start leaves the flag at 0, so a later call is then held back only by the id and
    // IsPlay tests.
    if (m_BgmStarted != 0 || forced) {
        m_BgmStarted = 1;
    }
}
