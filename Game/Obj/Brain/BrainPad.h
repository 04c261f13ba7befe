#pragma once
// The brain that lets the player drive a fighting character: once per character update it reads pad
// 0's snapshot and turns buttons and sticks into the character's commands (attacks, jump and dash on
// one button told apart by hold time, lock-on, arts, items, camera-relative movement). A few other
// input modes share it: struggling free while bound, walking a stage path, the skip input and the
// short wait after the scapegoat escape.
//
// Think runs inside the character's update on a cast update job and touches only the brain, its
// character and read-only input, camera and path data. The state is also set by the player
// controller and the story events on the update worker, outside the cast jobs.

#include "Game/Obj/Brain/BrainBase.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCast;
class CActCharacter;
class CActPlayable;

// The pad's logical buttons as the brain names them.
inline constexpr std::uint32_t kPadButtonX = Vyxlib::kPadSquare;
inline constexpr std::uint32_t kPadButtonY = Vyxlib::kPadTriangle;
inline constexpr std::uint32_t kPadButtonA = Vyxlib::kPadCross;
inline constexpr std::uint32_t kPadButtonB = Vyxlib::kPadCircle;
inline constexpr std::uint32_t kPadButtonLB = Vyxlib::kPadL1;
inline constexpr std::uint32_t kPadButtonRB = Vyxlib::kPadR1;
inline constexpr std::uint32_t kPadButtonLT = Vyxlib::kPadL2;
inline constexpr std::uint32_t kPadButtonRT = Vyxlib::kPadR2;

// Pad states.
enum PadBrainState : std::int32_t {
    kPadStateFull = 0,      // full control
    kPadStateZako = 1,      // full control of a common-enemy body: the stick dashes
    kPadStatePassive = 2,   // nothing
    kPadStateStruggle = 3,  // bound: struggle, then back where it began
    kPadStateAutoMove = 5,  // walks a stage path
    kPadStateEvent = 6,     // story events and a scene phase: nothing
    kPadStateSkip = 7,      // skip input
    kPadStateScapegoat = 8, // Y ends the scapegoat wait
};

// The character's rank (0..4) from its score: 1000, 5000, 10000, 20000, 40000.
std::int32_t CharaRankOfScore(std::int32_t score);

// The path a state-5 walk follows: path id and its next point.
struct PathFollowState {
    std::int32_t path = -1;
    std::int32_t point = 0;
};

class CBrainPad : public CBrainBase {
public:
    CBrainPad() : CBrainBase(kBrainKindPad) {}

    // Clears the pad block (state 0) and the links.
    void Init();
    // The bodies the player controller binds: each sets the links and the state that suits the body.
    void AttachZakoPassive(CActCharacter* zako);
    void AttachZako(CActCharacter* zako);
    void AttachPlayable(CActPlayable* player);
    void AttachCharacter(CActCharacter* chara);
    // The link alone: nothing is commanded until an attach.
    void SetCharacter(CActCharacter* chara);
    CActCharacter* GetCharacter() const { return m_pChara; }

    void Think(CActCharacter& chara, float frameStep) override;

    void SetState(std::int32_t state);
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetPreviousState() const { return m_previousState; }
    // Copies the path record and walks it (state 5).
    void StartPath(const PathFollowState& path);
    static bool IsLockOnTargetType(std::int32_t objType);

    // What the tests and the HUD read.
    std::int32_t GetCountX() const { return m_countX; }
    std::int32_t GetCountY() const { return m_countY; }
    float GetCameraYaw() const { return m_cameraYaw; }
    bool IsJumpPending() const { return m_jumpPending != 0; }

protected:
    // One think for the commanded character.
    void Step(float frameStep);
    virtual void UpdatePad();
    virtual void UpdateAutoMove();
    virtual void UpdatePassive() {}
    virtual void UpdateStruggle();
    virtual void UpdateSkipInput();
    virtual void UpdateScapegoatWait();

private:
    void ClearPad();
    void Link(CActCharacter* chara, CActPlayable* player, CActCharacter* zako, CActCharacter* passive,
              std::int32_t state);
    void ReadSticks(Vector4* right, Vector4* left) const;
    void UpdateLockOn();
    void UpdateAttacks(std::int32_t threshold, bool artUsed);
    void UpdateMovement(float x, float y);

    CActCharacter* m_pChara = nullptr;
    // The pad block, cleared by Init.
    std::uint32_t m_pressed = 0;
    std::uint32_t m_held = 0;
    std::uint32_t m_released = 0;
    float m_cameraYaw = 0.0f;
    std::int32_t m_state = kPadStateFull;
    std::int32_t m_previousState = kPadStateFull;
    float m_jumpHoldTime = 0.0f;
    std::uint8_t m_jumpPending = 0;
    float m_frameTime = 0.0f;
    std::int32_t m_lastActionCount = 0;
    float m_sinceX = 0.0f;
    float m_sinceY = 0.0f;
    std::int32_t m_countX = 0;
    std::int32_t m_countY = 0;
    std::uint8_t m_holdX = 0;
    std::uint8_t m_holdY = 0;
    Vector4 m_lastRightStick;
    Vector4 m_lastLeftStick;
    PathFollowState m_pathFollow;
    CActCharacter* m_pCommanded = nullptr;
    CActPlayable* m_pPlayable = nullptr;
    CActCharacter* m_pZako = nullptr;
    CActCharacter* m_pZakoPassive = nullptr;
};
