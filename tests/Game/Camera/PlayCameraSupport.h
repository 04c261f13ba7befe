#pragma once
// What the play-camera tests stand on: a character of the test's own whose lock-on state, action and
// parameter row the test sets, bound as the camera target services, and a registry whose previous
// frame's search list holds the casts a test places.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/GameClock.h"

#include <memory>
#include <vector>

namespace cameratest {

class ScriptChara : public CActCast {
public:
    ScriptChara() {
        ResetData();
        CreateCast(CastCreate{}, nullptr, 0);
        SetActive(1);
        SetVitality(50.0f);
        SetScale({1, 1, 1, 0});
    }
    ~ScriptChara() override { Exit(); }

    // The previous frame at `from`, this one at `to`.
    void MoveTo(const Vector4& from, const Vector4& to) {
        SetPos(from);
        Sync();
        SetPos(to);
    }
    void StandAt(const Vector4& at) { MoveTo(at, at); }

    std::int32_t charaId = 0;
    bool lockOnMode = false;
    CActCast* lockOn = nullptr;
    CameraActionState action;
    bool transformed = false;
    bool hasRow = false;
    std::int32_t lockDistance = 0; // hundredths
    bool room = false;
};

inline const ScriptChara& AsChara(const CActCast& cast) {
    return static_cast<const ScriptChara&>(cast);
}

inline CameraTargetServices ScriptServices() {
    CameraTargetServices s;
    s.lockOnEnabled = [](const CActCast&) { return true; };
    s.charaId = [](const CActCast& c) { return AsChara(c).charaId; };
    s.isLockOnMode = [](const CActCast& c) { return AsChara(c).lockOnMode; };
    s.lockOnTarget = [](const CActCast& c) { return AsChara(c).lockOn; };
    s.clearLockOnTarget = [](CActCast& c) { static_cast<ScriptChara&>(c).lockOn = nullptr; };
    s.action = [](const CActCast& c) { return AsChara(c).action; };
    s.isTransformed = [](const CActCast& c) { return AsChara(c).transformed; };
    s.lockOnDistance = [](const CActCast& c, std::int32_t* hundredths) {
        *hundredths = AsChara(c).lockDistance;
        return AsChara(c).hasRow;
    };
    s.hasRoom = [](const CEnemyCtrl&, const CActCast& c) { return AsChara(c).room; };
    return s;
}

// A control with the script services, a registry and the player at the origin facing +z.
struct PlayCameraStage {
    PlayCameraStage() {
        Vyxlib::ResetGameTime();
        Vyxlib::ResetPadWork();
        SetCameraTargetServices(ScriptServices());
        registry->Init();
        control.Init();
        control.SetCastRegistry(registry.get());
        player.SetObjType(OBJ_TYPE_PLAYER);
        player.SetTeam(0);
        player.StandAt({0, 0, 0, 1});
        control.SetTarget(static_cast<const CActCast*>(&player));
    }
    ~PlayCameraStage() {
        control.Exit();
        registry->Exit();
        SetCameraTargetServices({});
        Vyxlib::ResetPadWork();
        Vyxlib::ResetGameTime();
    }

    // Casts of the other team, handed over as the previous frame's search list.
    ScriptChara& Add(std::int32_t type, const Vector4& at, std::int32_t id) {
        auto cast = std::make_unique<ScriptChara>();
        cast->SetObjType(type);
        cast->SetTeam(1);
        cast->charaId = id;
        cast->StandAt(at);
        others.push_back(std::move(cast));
        return *others.back();
    }
    void HandOver() {
        registry->ResetRegist();
        for (auto& c : others) {
            registry->RegistCast(c.get());
        }
        registry->RegistCast(&player);
        registry->ResetRegist();
    }

    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
    CCameraCtrl control;
    ScriptChara player;
    std::vector<std::unique_ptr<ScriptChara>> others;
};

} // namespace cameratest
