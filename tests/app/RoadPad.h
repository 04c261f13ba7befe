#pragma once
// The pad of a program test: presses from a pad script read by the program's own reader, counted in
// each scene's frames, until a player at the pad takes over, who turns the left stick towards a point
// as the play camera sees it and presses X by turns. Its voices' clock moves by the frames' game time,
// as under VALKOR_PAD_SCRIPT. Steer it between frames, while both workers wait.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Zako/TentacleZako.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/GameClock.h"
#include "app/PadScript.h"
#include "platform/input/ScriptedSource.h"
#include "platform/kit/Sound.h"
#include "tests/support/ProgramRun.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace valkor::test {

// The nearest enemy that still stands (of character `only` when it is not -1), or null.
inline CActCharacter* NearestEnemy(const Vector4& from, std::int32_t only = -1) {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    if (enemies == nullptr) {
        return nullptr;
    }
    CActCharacter* best = nullptr;
    float bestDistance = 0.0f;
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        CActCharacter* chara = enemies->GetActor(i);
        if (chara == nullptr || !chara->IsActive() || chara->GetVitality() <= 0.0f ||
            (only >= 0 && chara->GetCharaId() != only)) {
            continue;
        }
        Vector4 at;
        chara->GetPos(&at);
        const float d = (at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z);
        if (best == nullptr || d < bestDistance) {
            best = chara;
            bestDistance = d;
        }
    }
    return best;
}

// Holds every enemy in its current action for the next frame (they fight back otherwise): for a test
// whose business is not the fight. Call between frames.
inline void HoldEnemies() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (std::int32_t i = 0; enemies != nullptr && i < kEnemySlotNum; ++i) {
        if (CActCharacter* enemy = enemies->GetActor(i)) {
            enemy->m_bActionStop = 1;
        }
    }
}

// The boss's standing tentacles (the enemies whose losses go to it).
inline std::vector<const CActTentacleZako*> TentaclesOf(const CActCharacter& boss) {
    std::vector<const CActTentacleZako*> found;
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (std::int32_t i = 0; enemies != nullptr && i < kEnemySlotNum; ++i) {
        const auto* tentacle = dynamic_cast<const CActTentacleZako*>(enemies->GetActor(i));
        if (tentacle != nullptr && tentacle->IsActive() && tentacle->GetVitality() > 0.0f &&
            tentacle->GetBody() == &boss) {
            found.push_back(tentacle);
        }
    }
    return found;
}

// What the pad fights of a boss: the nearest of its tentacles while they guard it, else the boss.
inline const CActCharacter& BossFoe(const Vector4& from, const CActCharacter& boss) {
    const CActCharacter* best = &boss;
    float bestDistance = -1.0f;
    for (const CActTentacleZako* tentacle : TentaclesOf(boss)) {
        Vector4 at;
        tentacle->GetPos(&at);
        const float d = (at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z);
        if (bestDistance < 0.0f || d < bestDistance) {
            best = tentacle;
            bestDistance = d;
        }
    }
    return *best;
}

inline float PlayCameraYaw() {
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera == nullptr) {
        return 0.0f;
    }
    Vector4 eye;
    Vector4 target;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    return std::atan2(target.x - eye.x, target.z - eye.z);
}

// The menus' presses of the road to mission 111 and back: new game of school 2; in the hub A and START
// by turns (Missions, the two first-visit tutorials, the chapter, the mission and yes); on the stage A
// every 10 frames (the intro's skip, the win pose's confirm); in the result A every 20 frames and B
// between (its screens on, no to the next mission); in the hub again A takes Missions and the chapter.
inline std::string RoadScript() {
    std::string script = kNewGameToSchool2;
    for (int frame = 60; frame <= 400; frame += 10) {
        script += "13 " + std::to_string(frame) + " A\n13 " + std::to_string(frame + 5) + " START\n";
    }
    for (int frame = 1; frame < 4000; frame += 10) {
        script += "12 " + std::to_string(frame) + " A\n";
    }
    for (int frame = 1; frame < 1000; frame += 2) {
        script += "16 " + std::to_string(frame) + ((frame + 1) % 20 == 0 ? " A\n" : " B\n");
    }
    for (int frame = 60; frame <= 400; frame += 10) {
        script += "13#2 " + std::to_string(frame) + " A\n";
    }
    return script;
}

class RoadPad {
public:
    explicit RoadPad(const std::string& script) : m_script(*CPadScript::Parse(script, nullptr)) {
        m_source.ConnectXInput(0);
        s_clockNs = 0;
        platform::kit::SoundSetClock(&Clock);
    }
    ~RoadPad() { platform::kit::SoundSetClock(nullptr); }
    RoadPad(const RoadPad&) = delete;
    RoadPad& operator=(const RoadPad&) = delete;

    // The pad for the next frame: the script's, unless the player steered it.
    void Next() {
        s_clockNs += static_cast<std::uint64_t>(static_cast<double>(Vyxlib::GetGameTime().frameFactorCopy) *
                                                1.0e9 / 60.0);
        const platform::input::XInputState scripted = m_script.Step(GetCurrentScene());
        m_source.SetXInput(0, m_steered ? m_state : scripted);
        m_steered = false;
    }
    // Walks towards `to` from `from`; true once within `reach`.
    bool WalkTo(const Vector4& from, const Vector4& to, float reach) {
        const float dx = to.x - from.x;
        const float dz = to.z - from.z;
        m_state = {};
        m_steered = true;
        if (std::sqrt(dx * dx + dz * dz) <= reach) {
            return true;
        }
        const float angle = std::atan2(dx, dz) - PlayCameraYaw();
        m_state.thumbLX = static_cast<std::int16_t>(-std::sin(angle) * 32000.0f);
        m_state.thumbLY = static_cast<std::int16_t>(std::cos(angle) * 32000.0f);
        return false;
    }
    // Walks `leader` towards the nearest enemy that still stands; true once within `reach`, false (the
    // script's pad left as it is) while there is none.
    bool WalkToNearestEnemy(const CActCharacter& leader, float reach) {
        Vector4 at;
        leader.GetPos(&at);
        const CActCharacter* enemy = NearestEnemy(at);
        if (enemy == nullptr) {
            return false;
        }
        Vector4 to;
        enemy->GetPos(&to);
        return WalkTo(at, to, reach);
    }
    // X on every other frame: each press asks for the combo's next attack.
    void Attack(int step) {
        m_state = {};
        m_steered = true;
        if (step % 2 == 0) {
            m_state.buttons = platform::input::kXInputX;
        }
    }
    // A on every tenth frame, nothing else: the intro's skip and the win pose's confirm.
    void Confirm(int frame) {
        m_state = {};
        m_steered = true;
        if (frame % 10 == 1) {
            m_state.buttons = platform::input::kXInputA;
        }
    }
    // `buttons` on every other frame, nothing else.
    void Press(std::uint16_t buttons, int step) {
        m_state = {};
        m_steered = true;
        if (step % 2 == 0) {
            m_state.buttons = buttons;
        }
    }
    // Exactly `state` for the next frame (triggers and sticks included).
    void Steer(const platform::input::XInputState& state) {
        m_state = state;
        m_steered = true;
    }
    // Walks to `enemy` and attacks it once within reach.
    void Fight(const Vector4& from, const CActCharacter& enemy, int step) {
        Vector4 to;
        enemy.GetPos(&to);
        if (WalkTo(from, to, kReach)) {
            Attack(step);
        }
    }

    static constexpr float kReach = 1.4f;

private:
    static std::uint64_t Clock() { return s_clockNs.load(); }
    static inline std::atomic<std::uint64_t> s_clockNs{0};

    platform::input::ScriptedSource m_source;
    platform::input::ScopedSource m_scoped{m_source};
    CPadScript m_script;
    platform::input::XInputState m_state;
    bool m_steered = false;
};

} // namespace valkor::test
