#pragma once
// One character standing in a story scene: a cast built through the story role (or, for the common
// enemies 70 to 94, the enemy role), with its own soft-body physics, body motions from the story's
// motion table, a layered face that blinks and talks, eased walks, moves and turns, and timed face and
// motion changes. The script commands drive it; the scene controller updates it on its cast workers.

#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RoleAdvChara.h"
#include "Game/Obj/Role/RoleZako.h"
#include "Game/Physics/ParticlePhysics.h"

#include <cstdint>
#include <random>

class IAdvScriptQueries;

// What the character set hands a character to build.
struct AdvCharaCreate {
    std::int32_t chara = -1;
    std::int32_t resourceSet = 0;
    std::int32_t form = 0;
    std::int32_t castNo = -1;
    IAdvScriptQueries* script = nullptr;
};

class CAdvChara : public CCast {
public:
    static constexpr std::uint32_t kCreated = 0x1;
    static constexpr std::uint32_t kShown = 0x2;
    static constexpr std::uint32_t kWalking = 0x4;
    static constexpr std::uint32_t kMoving = 0x8;
    static constexpr std::uint32_t kTurning = 0x10;
    static constexpr std::uint32_t kFacePending = 0x20;
    static constexpr std::uint32_t kMotionPending = 0x40;
    static constexpr std::uint32_t kEyesClosed = 0x80;
    static constexpr std::uint32_t kTalking = 0x100;
    static constexpr std::uint32_t kDropFaces = 0x800;
    static constexpr std::uint32_t kDropMotions = 0x1000;
    static constexpr std::uint32_t kEnemy = 0x2000;
    static constexpr std::int32_t kQueueSize = 5;
    // The shared story motion archive.
    static constexpr std::int32_t kMotionArchive = 10305;

    CAdvChara();
    ~CAdvChara() override;
    CAdvChara(const CAdvChara&) = delete;
    CAdvChara& operator=(const CAdvChara&) = delete;

    const char* GetClassName() const override { return "CAdvChara"; }
    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void UpdateMove() override { UpdateWalk(); }
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    void PlayAnim(std::int32_t part, const CastAnimPlay& play) override;
    std::int32_t GetBodyPart() const override;
    void SetAnimFrame(std::int32_t part, float frame) override;

    // Frees the parts and clears the character (the set is emptied for a swap).
    virtual void ClearCharacter();
    virtual bool CreateAfterLoad(const AdvCharaCreate& create);
    virtual void SetShow(bool show);
    virtual void ClearMotion() { m_motion = -1; }
    virtual void SetCosBreak(std::int32_t value);
    virtual void SetForm(std::int32_t form);
    virtual void MoveToPoint(std::int32_t mode, std::int32_t point, float frames);
    virtual void MoveToPos(float x, float y, float z, float frames);
    virtual void Turn(float yaw, float frames, float delay);
    // The record index, the immediate change's result (0), or -1 when all five records are in use.
    virtual std::int32_t SetFace(std::int32_t expression, float delay);
    virtual std::int32_t SetMotion(std::int32_t motion, float delay, std::int32_t mode);
    virtual void SetEyes(bool open);
    virtual void SetTalk(bool stop, std::int32_t voice);
    virtual void ShowAccessory(std::int32_t slot, bool show);
    virtual void ClearPending() { m_flags |= kDropFaces | kDropMotions; }
    virtual void SetChangeFace(bool on);
    virtual void SetFacePose(std::int32_t first, std::int32_t second, std::int32_t mouth, std::int32_t meshes);
    virtual void SetFaceMeshes(std::int32_t value);
    virtual std::uint32_t GetFlags() const { return m_flags; }
    virtual std::int32_t GetCastNo() const { return m_castNo; }
    virtual void SetupPhysics();
    virtual bool IsPhysicsReady() const;

    // Per-frame steps.
    void UpdateWalk();
    void UpdateMovePos();
    void UpdateTurn();
    void UpdateFaceQueue();
    void UpdateMotionQueue();
    void UpdateBlink(float factor);
    void UpdateTalk(float factor);
    void UpdateMotionState();
    void UpdatePhysics(float dt);
    void PlayMotion(std::int32_t motion, std::int32_t phase, std::int32_t mode);
    void ApplyExpression(std::int32_t expression);
    void ResetAccessories();
    void SetPointBias(std::int32_t pointId);
    static std::int32_t GetMotionKey(std::int32_t motion, std::int32_t phase) { return motion * 3 + phase; }
    // The depth bias of stage point ids 0 to 5; other ids keep `current`.
    static float PointBias(std::int32_t pointId, float current);

    std::int32_t GetCharaId() const { return m_chara; }
    std::int32_t GetMotion() const { return m_motion; }
    std::int32_t GetMotionPhase() const { return m_phase; }
    std::int32_t GetCurrentPoint() const { return m_point; }
    std::int32_t GetExpression() const { return m_expression; }
    std::int32_t GetVoice() const { return m_voice; }
    float GetBlinkTimer() const { return m_blinkTimer; }
    float GetTalkTimer() const { return m_talkTimer; }
    float GetDepthBias() const { return m_depthBias; }
    std::int32_t GetBreakLevel() const;
    std::int32_t CountBuiltParts() const;
    bool IsEnemy() const { return (m_flags & kEnemy) != 0; }
    CRoleAdvChara& GetRole() { return m_role; }
    CParticlePhysics& GetPhysics() { return m_physics; }
    // Seeds the blink and reblink draws (each character draws from its own stream on the workers).
    void SeedRandom(std::uint32_t seed) { m_random.seed(seed); }

private:
    struct EaseRecord {
        std::int32_t target = -1;
        float delay = 0.0f;
        float divisor = 1.0f;
        bool active = false;
    };
    struct TurnRecord {
        float yaw = 0.0f;
        float delay = 0.0f;
        float divisor = 1.0f;
        bool active = false;
    };
    struct FaceRecord {
        std::int32_t expression = -1;
        float delay = 0.0f;
        bool active = false;
    };
    struct MotionRecord {
        std::int32_t motion = -1;
        float delay = 0.0f;
        std::int32_t mode = 0;
        bool active = false;
    };

    void ClearOwnFields();
    void FreeBuffer();
    // Read by the render worker too: from the creation's byte, not the flag word the update changes.
    bool HasStoryRole() const { return m_chara >= 0 && m_enemyRole == 0; }
    CRoleBase& BoundRole();
    std::int32_t RolePart(std::int32_t key) const;
    // One eased step of the position towards `target`; true once it has arrived.
    bool EaseTowards(const Vector4& target, EaseRecord& record);
    float DrawBlinkTimer();
    const std::uint8_t* FaceEntry(std::int32_t table, std::int32_t index) const;
    // Whether the face part took the pose (it needs the face motion file).
    bool PoseFace(bool blink, bool talk);
    void DecideCosBreak(std::int32_t level);

    std::int32_t m_chara = -1;
    std::int32_t m_motion = -1;
    std::int32_t m_phase = 0;
    std::int32_t m_point = -1;
    std::int32_t m_castNo = -1;
    std::int64_t m_partSize = 0;
    std::int32_t m_expression = -1;
    std::int32_t m_faceIndex[3] = {-1, -1, -1};
    std::int32_t m_faceMeshes = 0;
    // The face file whose missing layers were last logged, so a gap is told once.
    std::int32_t m_faceGapLogged = -1;
    std::int32_t m_voice = -1;
    EaseRecord m_walk;
    EaseRecord m_move;
    TurnRecord m_turn;
    FaceRecord m_faces[kQueueSize];
    MotionRecord m_motions[kQueueSize];
    Vector4 m_moveTarget{0.0f, 0.0f, 0.0f, 0.0f};
    void* m_buffer = nullptr;
    IAdvScriptQueries* m_script = nullptr;
    float m_blinkTimer = 0.0f;
    float m_talkTimer = 0.0f;
    float m_depthBias = 0.0f;
    std::int32_t m_altModel = 0;
    std::int32_t m_enemyBreak = 0;
    std::uint32_t m_flags = 0;
    std::uint8_t m_enemyRole = 0;
    bool m_physicsSetUp = false;
    std::minstd_rand m_random;
    CRoleAdvChara m_role;
    CParticlePhysics m_physics;
    CRoleZako m_zako;
};
