/*
 * Carries the stage's calls to two UI managers, the HUD controller and the in-battle UI, and
 * gathers what the controller has to know each frame: the local player, the kind of camera and the
 * boss being fought. Update hands these over, runs the controller and then calls Refresh, which
 * copies pause, title and call-out state into flags the stage's queries return. UpdateLayout
 * passes on the lock-on target before both managers take their layout step. The file provider from
 * a load request is remembered, so that a later release goes to the same one.
 */
#include "Ui/Hud/BattleHud.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Ui/CommonUiCtrl.h"

HudBossView FindFightingBoss(CEnemyCtrl* enemies) {
    HudBossView view;
    if (enemies == nullptr) {
        return view;
    }
    const auto view_of = [&view](const CActCharacter* chara) {
        view.boss = chara;
        view.chara = chara->GetCharaId();
        view.level = chara->GetLevel();
        // A character that is no CActBossBase publishes no phase and gets 0.
        const auto* boss = dynamic_cast<const CActBossBase*>(chara);
        view.phase = boss != nullptr ? boss->GetPublishedPhase() : 0;
    };
    // The boss list first; failing a live boss, the first live common enemy that is character 95.
    for (const bool bossList : {true, false}) {
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            const EnemySlot* slot = enemies->GetActorAddr(i);
            const CActCharacter* chara = slot->pChara;
            // A character with no vitality left is passed over, so the view goes to the next live
            // one. The first pass takes boss-class slots only; the second takes the other slots,
            // and there only character 95.
            if (chara == nullptr || chara->GetVitality() <= 0.0f ||
                (slot->kind == kEnemyClassBoss) != bossList || (!bossList && chara->GetCharaId() != 95)) {
                continue;
            }
            view_of(chara);
            return view;
        }
    }
    return view;
}

void CBattleHud::Init() {
    m_actionUi.Init();
    m_ctrl.Init();
    m_files = nullptr;
    // Brings the flags in line with the fresh parts, so that nothing of an earlier battle is left
    // in them.
    Refresh();
}

void CBattleHud::Release() {
    // Without a load request since Init no provider is known, and the default one takes the
    // release.
    IStageFiles& files = m_files != nullptr ? *m_files : GetDefaultStageFiles();
    m_actionUi.Release(files);
    m_ctrl.Release(files);
    m_files = nullptr;
    m_registry = nullptr;
}

void CBattleHud::RequestLoad(IStageFiles& files) {
    m_files = &files;
    m_ctrl.RequestLoad(files);
}

bool CBattleHud::CreateAfterLoad(IStageFiles& files) {
    // False leaves the parts as they are; the reset belongs to the call that succeeds.
    if (!m_ctrl.CreateAfterLoad(files)) {
        return false;
    }
    m_ctrl.ResetAllParts();
    return true;
}

void CBattleHud::RequestActionUiLoad(IStageFiles& files, const CPlacementData* placement) {
    m_files = &files;
    m_actionUi.SetPlacement(placement);
    m_actionUi.RequestLoad(files);
}

bool CBattleHud::CreateActionUiAfterLoad(IStageFiles& files) {
    return m_actionUi.CreateAfterLoad(files);
}

const CActCast* CBattleHud::LocalPlayer() const {
    // The stage's player controller holds the local player; a registry given one (a stand-in) wins.
    const CActCast* player = m_registry != nullptr ? m_registry->GetLocalPlayer() : nullptr;
    // The global player serves when no registry is bound, and also when the bound one has no local
    // player.
    return player != nullptr ? player : GetLocalPlayer();
}

void CBattleHud::Update(float frameFactor) {
    PauseStageView view;
    view.player = LocalPlayer();
    std::uint32_t kind = CAMERA_KIND_BACK;
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const bool camera = cameras != nullptr && cameras->GetCamera(&kind) != nullptr;
    // A missing camera blocks just as the stream camera does, whereas the scripted flag below
    // needs a real camera of the stream kind.
    view.cameraBlocks = !camera || kind == CAMERA_KIND_STREAM;
    m_ctrl.PlayerGauge().SetCameraScripted(camera && kind == CAMERA_KIND_STREAM);
    // The view must be in place before the controller's Update below, which works with it in this
    // same frame.
    m_ctrl.SetStageView(view);
    // The stage's enemy controller names the boss; without one a stand-in's SetBossView stands.
    if (CEnemyCtrl* enemies = GetEnemyCtrl(); enemies != nullptr) {
        m_ctrl.SetBossView(FindFightingBoss(enemies));
    }
    m_ctrl.Update(frameFactor);
    Refresh();
}

void CBattleHud::UpdateLayout() {
    // The marker follows the player's own lock-on target; the workers wait, so it reads the character.
    if (const auto* player = dynamic_cast<const CActCharacter*>(LocalPlayer()); player != nullptr) {
        const CActCharacter* target = player->GetLockOnTarget();
        m_ctrl.PlayerGauge().SetLockOn(target, target != nullptr ? target->GetCharaId() : -1);
    }
    m_actionUi.UpdateLayout();
    m_ctrl.UpdateLayout();
    Refresh();
}

void CBattleHud::ShowCharaGauge(const CActCast& cast, std::int32_t kind, const Vector4& at) {
    std::uint32_t cameraKind = CAMERA_KIND_BACK;
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera(&cameraKind) : nullptr;
    // The gauge is placed through the camera, so without one the request is dropped.
    if (camera == nullptr) {
        return;
    }
    const CActCast* player = LocalPlayer();
    (void)m_actionUi.ShowCharaGauge(cast, kind, at, *camera, player != nullptr ? player->GetTeam() : -1,
                                    cameraKind == CAMERA_KIND_STREAM);
}

void CBattleHud::ChangeLeaderPictures(std::int32_t oldLeader, std::int32_t newLeader) {
    // The old leader is freed before the new one is added, because the list takes no more than ten
    // and AddBossPicture refuses on a full one.
    m_ctrl.FreeBossPicture(oldLeader, m_files != nullptr ? *m_files : GetDefaultStageFiles());
    (void)m_ctrl.AddBossPicture(newLeader);
}

void CBattleHud::ShowBattleTutorialTalk() {
    const CActCast* player = LocalPlayer();
    // The character id comes with the player's character; until then the party's leader speaks.
    ::ShowBattleTutorialTalk(m_tutorial, &m_ctrl, player != nullptr ? GetPlayWork().party[0] : -1);
}

void CBattleHud::OpenBossWarning() {
    GetCommonUiCtrl().OpenBossWarning();
}

bool CBattleHud::IsBossWarningDone() const {
    return GetCommonUiCtrl().IsBossWarningDone();
}

void CBattleHud::CloseBossWarning() {
    GetCommonUiCtrl().CloseBossWarning();
}

// Runs at the end of Init, Update and UpdateLayout. A change made between two of these, such as
// OpenMissionTitle, shows in the flags from the next one on.
void CBattleHud::Refresh() {
    CPauseMenuUI& pause = m_ctrl.PauseMenu();
    m_pauseOpen = pause.IsActive();
    m_talkAllowed = pause.IsTalkAllowed();
    m_retired = pause.GetStep() == kPauseStepRetired;
    m_titleActive = m_ctrl.MissionTitle().IsActive();
    m_callActive = m_ctrl.IsMissionCallActive();
}

ActionHudHooks BattleHudHooks() {
    ActionHudHooks hooks;
    hooks.create = []() -> IActionHud* { return new CBattleHud; };
    // What create returns belongs to the caller until it is given back here; new and delete must
    // stay a pair.
    hooks.destroy = [](IActionHud* hud) { delete hud; };
    return hooks;
}
