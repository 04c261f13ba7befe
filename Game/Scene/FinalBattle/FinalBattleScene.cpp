/*
 * Runs a battle fought stage by stage, from loading its table and character sets to marking it
 * won. LoadStep creates and parks the fighters before play; the phases then go from start through
 * event start, production and HUD to update. When the fought stage is down, CheckStageClear
 * returns to production for the next one, or records the win after the last. The director holds
 * stage progress and the fighters, while the flow producer acts on the scene through FlowStage,
 * which forwards to the HUD, effects, sound and controls.
 */
#include "Game/Scene/FinalBattle/FinalBattleScene.h"

#include "Engine/Effect/Effect.h"
#include "Engine/File/CharaResourceSet.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/ObjUtil.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FinalBattle/CharaTheme.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <cstdio>

using CriLib::CSound;
using platform::os::DebugPrint;

namespace final_battle {

namespace {

// File-scope state that outlives the scene object, so the result can be read after the scene has
// gone. Neither Init nor Exit resets these two values.
std::uint8_t g_won = 0;
std::int16_t g_savedStage = 0;

constexpr std::int32_t kEffectCap = 192;
constexpr std::int32_t kThemeSheet = 4;
constexpr SoundId kFirstTheme = 0x4003B;
constexpr std::int32_t kMusicPlayer = 2;
constexpr std::uint32_t kCharaSetMode = 2;
// Both limits are compared with summed frame factors and not with a count of updates: at a factor
// of 1, 30 frames take 30 updates, at 2 they take 15. The start wait adds Raw and the stage change
// adds Scaled.
constexpr float kStartFrames = 30.0f;
constexpr float kChangeFrames = 180.0f;

} // namespace

bool IsFinalBattleWon() { return g_won != 0; }
std::int16_t GetSavedStage() { return g_savedStage; }

void SetFinalBattleWon(bool on) { g_won = on ? 1 : 0; }

} // namespace final_battle

using namespace final_battle;

namespace {

float Raw() { return Vyxlib::GetGameTime().frameFactorCopy; }
float Scaled() { return Vyxlib::GetGameTime().scaledFactor; }

} // namespace

CFinalBattleScene::CFinalBattleScene() {
    // The links point into this scene's own work, so they hold for as long as the scene does and
    // whoever keeps them must not outlive it.
    m_links.player = &m_Work.playerCtrl;
    m_links.pad = &m_Work.playerCtrl.GetPadBrain();
    m_links.enemies = &m_Work.enemyCtrl;
    m_producer.SetStage(&m_flowStage);
}

CFinalBattleScene::~CFinalBattleScene() = default;

void CFinalBattleScene::Init() {
    m_loadStep = m_loadSubStep = 0;
    m_stageStarted = m_stageAdvanced = 0;
    // -1 stands for no theme playing, so the first stage leader, even character 0, differs from it
    // and starts the music.
    m_theme = -1;
    CGameActionScene::Init();
    // Paired with the restore at the end of Exit; the two calls have to stay balanced.
    CGameCom::SaveFinalBattleDress();
}

void CFinalBattleScene::Exit() {
    m_loadStep = m_loadSubStep = 0;
    m_stageStarted = m_stageAdvanced = 0;
    m_theme = -1;
    // The player references are dropped while the bodies they may point to still exist, ahead of
    // the base Exit.
    m_Work.playerCtrl.ResetPlayer();
    m_Work.playerCtrl.SetFirstPlayer(nullptr);
    CGameActionScene::Exit();
    CGameCom::RestoreFinalBattleDress();
}

bool CFinalBattleScene::Load(Vyxlib::CTask* host) {
    const std::uint32_t step = m_loadStep;
    const bool done = LoadStep(host);
    // Logs once per step, when the step has been left or the load is done, so waiting steps do not
    // fill the log. The number printed is the step just finished.
    if (m_loadStep != step || done) {
        DebugPrint("CFinalBattleScene::Load step %u\n", step);
    }
    return done;
}

// m_loadStep counts the battle's own steps and is separate from the base scene's m_LoadStep. Apart
// from step 0, which falls into the first wait, each call handles one step, and false asks to be
// called again.
bool CFinalBattleScene::LoadStep(Vyxlib::CTask* host) {
    switch (m_loadStep) {
    case 0:
        m_theme = -1;
        m_stageStarted = 0;
        m_files->RequestLoad(kTableFile, kLoadPriority);
        m_loadStep = 1;
        [[fallthrough]];
    case 1: {
        if (!m_files->IsLoadEnd()) {
            return false;
        }
        std::uint64_t size = 0;
        const std::uint8_t* file = m_files->GetData(kTableFile, &size);
        const bool read = ReadFinalBattleTable(file, size, &m_table);
        // The file can go as soon as it has been read, whether or not the read succeeded, since
        // later steps work from m_table.
        m_files->FreeData(kTableFile);
        if (!read) {
            // Without its table the battle cannot be played: it ends as a retire.
            DebugPrint("CFinalBattleScene::Load: file %d refused; the battle retires\n", kTableFile);
            SetSceneFlag(kSceneRetire);
            m_LoadFailed = 1;
            return false;
        }
        // The queue starts at character 0 and needs the table's states, so it is set up here,
        // before step 3 works through it.
        m_queue = CCharaSetQueue{&m_table, 0, 0};
        m_director.Bind(&m_Work.enemyCtrl, &m_links, &m_table);
        m_loadStep = 2;
        return false;
    }
    case 2:
        if (CGameActionScene::Load(host)) {
            m_loadStep = 3;
        }
        return false;
    case 3:
        if (UpdateCharaSetRequest()) {
            m_loadStep = 4;
        }
        return false;
    case 4:
        // The base AfterLoad was held back by the override below and runs now that the character
        // sets requested in step 3 have finished loading.
        CallAfterLoad(host);
        m_loadStep = 5;
        return false;
    case 5:
        if (WaitPlayerSetup(host)) {
            m_loadStep = 6;
        }
        return false;
    case 6:
        AppearAllCharas();
        ParkAllCharas();
        m_loadStep = 7;
        return false;
    case 7:
        // Returns at once while a build runs; the bodies are switched on once all have ended.
        m_Work.enemyCtrl.WaitAnimInfo(false);
        if (!m_Work.enemyCtrl.IsAnimInfoRunning()) {
            m_loadStep = 8;
        }
        return false;
    default:
        m_theme = -1;
        m_stageAdvanced = 0;
        StartFinalBattle(host);
        return true;
    }
}

void CFinalBattleScene::AfterLoad(Vyxlib::CTask*) {
    // The base load ends here; the battle runs the base AfterLoad itself once its sets are in.
    m_LoadStep = -2;
}

void CFinalBattleScene::CallAfterLoad(Vyxlib::CTask* host) { CGameActionScene::AfterLoad(host); }

// Asks for one character set at a time and sends the next request once UpdateCharaSetLoad reports
// true. With states set for characters 2 and 5, one pass requests 2, a later one 5, and the pass
// after 5 has loaded finds no more and sets done.
bool CFinalBattleScene::UpdateCharaSetRequest() {
    if (m_queue.done != 0) {
        return true;
    }
    if (!UpdateCharaSetLoad()) {
        return false;
    }
    while (m_queue.next < kCharaCount) {
        // Moved on before the test, so the next pass resumes after this id and does not request it
        // again.
        const std::int32_t id = m_queue.next++;
        if (m_table.state[id] != 0) {
            RequestCharaSet(id, kCharaSetMode);
            return false;
        }
    }
    m_queue.done = 1;
    return true;
}

void CFinalBattleScene::CreateCasts() {
    // Only the enemy controller's bodies: every fighter is one of its player bodies.
    std::int32_t enemy[kCastPoolCount];
    m_Work.enemyCtrl.GetCastPoolRequest(enemy);
    // Zero counts stand in for the player side's request, so the merged pools are sized by the
    // enemy controller's needs alone.
    std::int32_t none[kCastPoolCount] = {};
    std::int32_t counts[kCastPoolCount];
    MergeCastPoolCounts(none, enemy, counts);
    if (!m_Work.castManager.Create(counts)) {
        DebugPrint("CFinalBattleScene::CreateCasts: the pools were refused\n");
        return;
    }
    void* lent[kCastPoolCount];
    // Lends out the same counts that were asked for, which is why the request array is kept apart
    // from the merged one.
    m_Work.enemyCtrl.SetCastPool(m_Work.castManager.LendCastAll(lent, enemy));
}

void CFinalBattleScene::UpdateCharacters(Vyxlib::CCamera* camera) {
    m_Work.enemyCtrl.PostUpdate(camera);
    m_Work.enemyCtrl.Update(Scaled());
}

void CFinalBattleScene::RequestDefaultCamera() { m_Work.cameraCtrl.RequestDefaultCamera(false); }

void CFinalBattleScene::StartFinalBattle(Vyxlib::CTask* host) {
    // The base StartPlay comes first, so the positions set by the director below are the last word
    // on where the fighters stand.
    CGameActionScene::StartPlay(host);
    m_director.PlaceParty();
    m_director.PlaceOpponents();
}

void CFinalBattleScene::AppearAllCharas() {
    m_director.AppearAll(CMissionCtrl::GetInfoValueByDifficulty(), &m_Work.placement);
    // The host's sync walk does not reach the scene before play: the bodies are built here.
    m_Work.enemyCtrl.AppearSetup();
    m_Work.enemyCtrl.CreateAnimInfo();
}

void CFinalBattleScene::ParkAllCharas() {
    m_director.Park(-1);
    // The two forms are looked up among the director's characters, so this has to follow
    // AppearAllCharas, which LoadStep calls just before.
    if (m_producer.IsEnabled()) {
        m_producer.Bind(m_director.FindChara(CFlowProducer::kFirstForm),
                        m_director.FindChara(CFlowProducer::kSecondForm), &m_director);
    }
}

void CFinalBattleScene::EnterProductionMode() {
    // A second save within the same production would keep 6 as the mode to give back.
    if (m_Work.playerCtrl.GetControlMode() != kControlModeProduction) {
        m_Work.playerCtrl.SaveControlMode(kControlModeProduction);
    }
}

// Ends what EnterProductionMode and the control switch-off began. Fighters outside the fought
// stage keep an inactive brain, so parked ones do not join in.
void CFinalBattleScene::MarkStageSlots() {
    SetCharaControlEnable(1);
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        EnemySlot* slot = m_Work.enemyCtrl.GetActorAddr(i);
        if (slot == nullptr || slot->pChara == nullptr || !slot->pChara->IsActive()) {
            continue;
        }
        slot->Brain.SetActive(m_director.IsInFoughtStage(slot->pChara->GetCharaId()));
    }
    // Gives back the mode saved by EnterProductionMode; without it the player would stay in
    // production mode during the fight.
    m_Work.playerCtrl.RestoreControlMode();
    if (CActCharacter* local = m_director.LocalBody()) {
        local->SetBrainEnable(true);
    }
}

void CFinalBattleScene::CheckStageClear() {
    if (!m_director.IsStageDown()) {
        return;
    }
    // GetStage is already one past the stage being fought. With a count of 5, a value of 4 means
    // another stage follows, and 5 means the last one has just been won.
    if (m_director.GetStage() < m_table.count) {
        ChangePhase(PLAY_PHASE_CHARA_PRODUCTION);
    } else {
        SetFinalBattleWon(true);
    }
}

void CFinalBattleScene::PlaySmokeAt(const Vector4& pos) { PlaySmokeScaled(pos, {2.0f, 2.0f, 2.0f, 0.0f}); }

void CFinalBattleScene::StartSound() {
    if (GetPlayWork().mission != kThemeMission) {
        CGameActionScene::StartSound();
        return;
    }
    const std::int32_t stage = m_director.GetStage();
    std::int32_t c = -1;
    // Before the first advance GetStage itself names the coming stage; afterwards the fought one
    // is GetStage() - 1. The start of play and the first advance can thus name the same leader,
    // and the comparison below keeps the music from restarting.
    if (m_stageAdvanced != 0) {
        c = stage > 0 ? m_director.GetLeader(stage - 1) : -1;
    } else {
        c = stage < m_table.count ? m_director.GetLeader(stage) : -1;
    }
    const std::int32_t theme = c < 0 ? -1 : c;
    if (theme == m_theme) {
        return;
    }
    CSound::StopByAcb(kThemeSheet);
    // The music mode that allows second themes and the switch that turns them on are not kept in this
    // game's work: every leader plays its first.
    const SoundId id = c <= 0 ? kFirstTheme : CharaThemeTable(c, false, false);
    m_theme = theme;
    if (id <= 0) {
        return;
    }
    m_BgmSoundId = id;
    m_BgmHandle = CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kMusicPlayer, -1);
    DebugPrint("CFinalBattleScene::StartSound theme of %d: %#x\n", c, static_cast<unsigned>(id));
}

bool CFinalBattleScene::SceneStageIntro(Vyxlib::CTask* host) {
    SetCharaControlEnable(0);
    // The enemy controller is updated here as well, so the fighters keep moving while the intro
    // runs with control switched off.
    m_Work.enemyCtrl.Update(Scaled());
    CBackCamera& back = m_Work.cameraCtrl.GetBackCamera();
    back.StartAutoTurn(true, true, nullptr);
    back.AutoTurn(Scaled());
    return CGameActionScene::SceneStageIntro(host);
}

bool CFinalBattleScene::SceneStart(Vyxlib::CTask*) {
    // The step is unsigned, and the -1 stored when the wait ends lands in the default case, which
    // leaves the phase one update later.
    switch (static_cast<std::int32_t>(m_PhaseStep)) {
    case 0:
        EnterProductionMode();
        SetCharaControlEnable(0);
        RequestDefaultCamera();
        m_Work.cameraCtrl.SetTarget(static_cast<const CActCast*>(m_director.LocalBody()));
        m_PhaseStep = 3;
        m_startTimer = 0.0f;
        break;
    case 3:
        m_startTimer += Raw();
        if (m_startTimer >= kStartFrames) {
            m_PhaseStep = static_cast<std::uint32_t>(-1);
        }
        break;
    default:
        // Has no effect when step 0 already switched the mode, because of the check inside
        // EnterProductionMode.
        EnterProductionMode();
        ChangePhase(PLAY_PHASE_EVENT_START);
        break;
    }
    UpdateObjects();
    return true;
}

bool CFinalBattleScene::SceneEventStart(Vyxlib::CTask*) {
    if (m_PhaseStep == 0) {
        SetCharaControlEnable(0);
        std::uint32_t kind = 0;
        m_Work.cameraCtrl.GetCamera(&kind);
        // The auto turn belongs to the back camera, so it is started just when that camera is the
        // one in use.
        if (kind == CAMERA_KIND_BACK) {
            m_Work.cameraCtrl.GetBackCamera().StartAutoTurn(true, true, nullptr);
        }
        m_PhaseStep = 1;
    } else {
        ChangePhase(PLAY_PHASE_CHARA_PRODUCTION);
    }
    UpdateObjects();
    return true;
}

bool CFinalBattleScene::SceneHudOn(Vyxlib::CTask*) {
    UpdateObjects();
    m_Hud->EnableActionUi();
    ChangePhase(PLAY_PHASE_UPDATE);
    return true;
}

bool CFinalBattleScene::SceneUpdate(Vyxlib::CTask* host) {
    const bool on = CGameActionScene::SceneUpdate(host);
    // The base update may have changed the phase, for example to leave play. Checking again keeps
    // a stage clear from overwriting that choice.
    if (m_Phase == PLAY_PHASE_UPDATE) {
        m_producer.Update();
        CheckStageClear();
    }
    return on;
}

bool CFinalBattleScene::SceneCharaProduction(Vyxlib::CTask*) {
    // The steps run 0, 1, 3, 4, 5, 6 and then 8, which the default case handles; with no stage
    // left, 4 goes straight to 8.
    switch (m_PhaseStep) {
    case 0:
        EnterProductionMode();
        SetCharaControlEnable(0);
        m_producer.Reset();
        m_stageStarted = 1;
        m_PhaseStep = 1;
        break;
    case 1:
        // Waits for both the scene's cut-in and the cut-in field to end, so the next stage is not
        // prepared while one is still showing.
        if (IsCutinRunning() || m_Work.cutinField.GetRunningId() != -1) {
            break;
        }
        m_director.PrepareNextStage();
        m_PhaseTimer = 0.0f;
        m_PhaseStep = 3;
        break;
    case 3:
        m_PhaseTimer += Scaled();
        if (m_PhaseTimer >= kChangeFrames) {
            m_PhaseStep = 4;
        }
        break;
    case 4:
        if (m_director.GetStage() < m_table.count) {
            m_director.LoadNextBanks();
            m_PhaseStep = 5;
        } else {
            m_PhaseStep = 8;
        }
        break;
    case 5:
        // Polled each update until the director can advance, which holds the production here while
        // the banks requested in step 4 are not ready.
        if (m_director.TryAdvance()) {
            m_PhaseStep = 6;
            if (GetPlayWork().mission == kThemeMission) {
                // Set before StartSound, which reads it to decide whether the leader comes from
                // GetStage() or from the stage before it.
                m_stageAdvanced = 1;
                StartSound();
            }
        }
        break;
    case 6:
        m_PhaseTimer = 0.0f;
        m_PhaseStep = 8;
        break;
    default:
        MarkStageSlots();
        ChangePhase(PLAY_PHASE_HUD_ON);
        m_producer.Reset();
        // Saves the index of the stage about to be fought, not of the next one: after the first
        // advance, with GetStage at 1, this is 0.
        g_savedStage = static_cast<std::int16_t>(m_director.GetStage() - 1);
        break;
    }
    UpdateObjects();
    return true;
}

float CFinalBattleScene::FlowStage::FrameFactor() const { return Scaled(); }

bool CFinalBattleScene::FlowStage::GetCutin(bool* running, std::int32_t* id) const {
    *running = m_scene.m_Work.cutinField.IsCutin();
    *id = m_scene.m_Work.cutinField.GetRunningId();
    return true;
}

std::int32_t CFinalBattleScene::FlowStage::ListFighters(CActPlayable* out[kFighterMax]) {
    return m_scene.m_director.Fighters(out);
}

bool CFinalBattleScene::FlowStage::IsVoicePlaying() const { return CDefSound::IsPlayVoice(); }

void CFinalBattleScene::FlowStage::PlayVoice(const char* cue) {
    // The voice is played under the first form's character id, the same id ParkAllCharas looks up
    // for the producer.
    CDefSound::PlayVoiceByName(CFlowProducer::kFirstForm, cue);
}

BalloonState CFinalBattleScene::FlowStage::GetBalloon() const {
    // State 2 and any value not listed count as closed, so the producer does not wait on a balloon
    // that is not there.
    switch (m_scene.m_Hud->GetMessageState()) {
    case 0:
        return BalloonState::Opening;
    case 1:
        return BalloonState::Waiting;
    case 3:
        return BalloonState::Closing;
    default:
        return BalloonState::Closed;
    }
}

void CFinalBattleScene::FlowStage::CloseBalloon() { m_scene.m_Hud->CloseMessage(); }

namespace {

// The production's lines are system texts of the first table.
const char* LineText(std::int32_t textId) {
    // An empty text is treated like a missing one, so the callers leave the HUD as it is and do
    // not show a blank line.
    const char* text = Vyxlib::GetSystemText(0, textId);
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

} // namespace

void CFinalBattleScene::FlowStage::ReplaceBalloonText(std::int32_t textId) {
    if (const char* text = LineText(textId)) {
        m_scene.m_Hud->PushMessageText(text);
    }
}

void CFinalBattleScene::FlowStage::ShowInfoText(std::int32_t textId) {
    if (const char* text = LineText(textId)) {
        m_scene.m_Hud->ShowInfoText(text);
    }
}

EffectHandle CFinalBattleScene::FlowStage::CreateEffect(const char* name, const Vector4& pos, const Vector4& colour,
                                                        const Vector4& scale) {
    CEffectCtrl& effects = m_scene.m_Work.effectCtrl;
    // At 192 live effects a new one is refused with -1. The handle methods below test for negative
    // values, so the producer can keep such a handle and pass it on without harm.
    if (effects.GetLiveCount() >= kEffectCap) {
        return -1;
    }
    EffectRequest request;
    // Fills the whole request first; the fields set afterwards would be lost if this came later.
    InitEffectParam(&request, 0);
    // The id is hashed from the full name, while the copy in the request is cut to the size of its
    // buffer.
    request.id = CalcStrCrc(name);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    const float p[3] = {pos.x, pos.y, pos.z};
    const float c[4] = {colour.x, colour.y, colour.z, colour.w};
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i) {
        request.position[i] = p[i];
        request.scale[i] = s[i];
    }
    for (int i = 0; i < 4; ++i) {
        request.colour[i] = c[i];
    }
    return effects.CreateEffect(request);
}

bool CFinalBattleScene::FlowStage::IsEffectLive(EffectHandle handle) {
    return handle >= 0 && m_scene.m_Work.effectCtrl.IsEffectActive(handle);
}

bool CFinalBattleScene::FlowStage::GetEffectPos(EffectHandle handle, Vector4* pos) {
    CEffect* effect = handle >= 0 ? m_scene.m_Work.effectCtrl.GetEffect(handle) : nullptr;
    // pos is left untouched when there is no such effect, so the caller must look at the result
    // before using it.
    if (effect == nullptr) {
        return false;
    }
    *pos = effect->GetLocalPosition();
    return true;
}

void CFinalBattleScene::FlowStage::SetEffectPos(EffectHandle handle, const Vector4& pos) {
    if (CEffect* effect = handle >= 0 ? m_scene.m_Work.effectCtrl.GetEffect(handle) : nullptr) {
        effect->SetLocalPosition(pos);
        effect->RequestUpdate();
    }
}

void CFinalBattleScene::FlowStage::StopEffect(EffectHandle handle) {
    if (handle >= 0) {
        m_scene.m_Work.effectCtrl.StopEffect(handle, false);
    }
}

void CFinalBattleScene::FlowStage::CreateHit(const AtkHitParam& param) { m_scene.m_Work.atkHitCtrl.Create(param); }

void CFinalBattleScene::FlowStage::SetGameSpeed(float speed) { Vyxlib::SetGameSpeed(speed); }

void CFinalBattleScene::FlowStage::SetPlayerControl(bool on) { SetCharaControlEnable(on ? 1 : 0); }

bool CFinalBattleScene::FlowStage::IsInFoughtParty(std::int32_t id) const {
    const CStageDirector& d = m_scene.m_director;
    for (std::int32_t k = 0; k < 5; ++k) {
        // A negative id is refused before the comparison, so it cannot match a party place that
        // holds a negative value. The stage is the fought one, one below GetStage.
        if (id >= 0 && d.GetPartyId(d.GetStage() - 1, k) == id) {
            return true;
        }
    }
    return false;
}

void CFinalBattleScene::FlowStage::SwitchPlayer(std::int32_t id) { m_scene.m_director.SwitchPlayer(id); }
