#pragma once
// The in-mission story event player: when the player reaches an event's trigger the action stage starts
// it; it takes the player's control, slides the cinema bars in and runs the event's commands in groups of
// up to 16 (moves, turns, motions, talk, camera, screen, effects, sounds, waits), then gives control back.
// Update and the handlers run on the update worker, Sync in the sync walk, Draw on the render worker
// (reading only what Sync handed over).

#include "Adv/MissionEventFormat.h"

#include <cstdint>

class CAdvLayout;
struct EffectRequest;

// What the stage gives an event to start with.
struct MissionEventStart {
    struct Cast {
        std::int32_t chara = -1;
        std::uint32_t flags = 0; // nonzero: a placed enemy the event shows (counted live when shown)
    };
    float pos[4] = {}; // position and angle (radians) of the trigger
    std::int32_t eventId = -1;
    std::int32_t musicId = -1;
    Cast cast[4];
};

// A motion record of file 16425, passed to the character as it stands.
struct MissionEventMotion {
    std::int32_t motion = -1; // index into the motion list of file 16424
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int16_t blend = 0;
    std::int16_t loop = 0;
    std::int16_t hold = 0;
};

// The event camera a camera command asks for.
struct MissionEventCamera {
    const std::uint8_t* record = nullptr; // 128 bytes of file 10306, null when it is not there
    float values[2] = {};
    std::uint32_t flag = 0;
    std::int32_t targetMode = 0;  // 0 point, 1 cast member, 3 cast member's position fixed, 4 absolute
    std::int32_t targetChara = -1; // modes 1 and 3
    float point[3] = {};          // modes 0 and 4
    float angle = 0.0f;           // mode 0: the event's angle
};

// A screen pulse: strength falling by strengthStep a frame, scale growing by scaleStep up to scaleMax.
struct MissionEventPulse {
    float strength = 0.0f;
    float strengthStep = 0.0f;
    float scaleStep = 0.0f;
    float scaleMax = 1.0f;
    std::int32_t kind = 5;
};

enum class MissionEventFade : std::int32_t { CoverWhite, CoverBlack, UncoverWhite, UncoverBlack, Clear };

// What an event asks of the action stage; characters are named by id.
class IMissionEventStage {
public:
    virtual ~IMissionEventStage() = default;
    // The local player's pad-brain state (6 while an event runs) and the stage's two event switches.
    virtual std::int32_t GetPlayState() = 0;
    virtual void SetPlayState(std::int32_t state) = 0;
    virtual void SetEventSwitches(bool on) = 0;
    virtual std::int32_t GetPlayerChara() = 0;
    virtual bool CanPlayerTakeAction() = 0;
    virtual void ResetPlayerSubStates() = 0;
    // A cast member's character; false when the stage has none of that id.
    virtual bool GetCharaPos(std::int32_t chara, float pos[3]) = 0;
    virtual void PlaceChara(std::int32_t chara, const float pos[3]) = 0;
    virtual void MoveChara(std::int32_t chara, float dirX, float dirZ) = 0;
    virtual bool IsEventMode(std::int32_t chara) = 0;
    virtual void SetEventMode(std::int32_t chara, bool on) = 0;
    virtual void TurnChara(std::int32_t chara, float radians) = 0;
    virtual void TurnCamera(float radians) = 0;
    // count is 1 or 2; the character core takes coreMotion.
    virtual void PlayEventMotion(std::int32_t chara, const MissionEventMotion* motions, std::int32_t count,
                                 std::int32_t coreMotion) = 0;
    // Event mode off and back to action 0.
    virtual void ReturnToAction(std::int32_t chara) = 0;
    virtual void SetCharaUpdate(std::int32_t chara, bool on) = 0;
    virtual void AddLiveEnemy() = 0;
    virtual void RebindBrainTarget(std::int32_t chara) = 0;
    virtual void HideCharaParts(std::int32_t chara) = 0;
    virtual void RequestEventCamera(const MissionEventCamera& camera) = 0;
    virtual bool IsEventCamera() = 0;
    virtual void RequestPlayCamera() = 0;
    virtual void CameraScreenCommand(float frames) = 0;
    virtual void StartFlash(float frames) = 0;
    virtual void StartPulse(const MissionEventPulse& pulse) = 0;
    virtual void Fade(MissionEventFade fade, float frames) = 0;
    // The joint "ido" (0) or "hips" (1) of the character when attached; -1 when not created (192 live).
    virtual std::int32_t CreateEffect(const char* name, std::int32_t chara, bool attached, std::int32_t joint,
                                      const float offset[3]) = 0;
    virtual void StopEffect(std::int32_t handle, bool immediate) = 0;
    virtual std::int32_t PlayCue(const char* cue, std::int32_t player) = 0;
    virtual void StopCue(const char* cue) = 0;
    virtual void StopSheet(std::int32_t sheet) = 0;
    virtual std::int32_t PlayMusic(std::int32_t soundId) = 0;
    // The bytes of a loaded file, null when it is not loaded.
    virtual const std::uint8_t* GetFile(FileId id, std::uint64_t* size) = 0;
};

// The talk window the event speaks through: the event's own story layout by default.
class IMissionEventTalk {
public:
    virtual ~IMissionEventTalk() = default;
    virtual void Show(const char* text, std::int32_t speaker) = 0;
    virtual bool IsEnd() = 0;
    virtual void Hide() = 0;
    virtual bool IsHidden() = 0;
};

class CMissionEventCtrl {
public:
    static constexpr std::int32_t kCastCount = 4;
    static constexpr std::int32_t kSlotCount = 16;
    static constexpr std::int32_t kKeptEffects = 8;
    static constexpr std::int32_t kEventKind = 2;
    // m_nFlags.
    static constexpr std::uint32_t kRunning = 0x1;
    static constexpr std::uint32_t kFinished = 0x2;
    static constexpr std::uint32_t kMusicTaken = 0x4;
    static constexpr std::uint32_t kLoopSound = 0x8;
    static constexpr std::uint32_t kLoadGroup = 0x80;
    static constexpr std::uint32_t kNoCommands = 0x100;
    static constexpr std::uint32_t kPulses = 0x200;
    // A move that comes no nearer for this many frames gives up.
    static constexpr float kMoveStallFrames = 120.0f;

    struct Slot {
        const std::uint8_t* command = nullptr;
        std::int32_t index = -1;
        std::uint8_t active = 0;
        std::uint32_t state = 0;
        float work[3] = {};
        std::uint8_t started = 0;
        float stalled = 0.0f; // frames a move came no nearer
    };

    CMissionEventCtrl();
    ~CMissionEventCtrl();
    CMissionEventCtrl(const CMissionEventCtrl&) = delete;
    CMissionEventCtrl& operator=(const CMissionEventCtrl&) = delete;

    static void PreloadFiles();
    // The layout's block; false (logged) when the heap has none: no events then.
    bool Init();
    void Exit();
    void SetStage(IMissionEventStage* stage) { m_stage = stage; }
    // Tests speak through their own window; null: the event's layout.
    void SetTalk(IMissionEventTalk* talk);
    // Binds the loaded motion and message tables and sets the layout up.
    void SetData();

    // The event id of the first kind-33 record among `kinds`/`events`, -1 none.
    static std::int32_t FindEventRecord(const std::uint8_t* kinds, const std::int32_t* events, std::int32_t count);
    // The character ids of event `eventId`'s cast record (first id skipped when asked): their count.
    std::int32_t GetEventCast(std::int32_t* out, std::int32_t eventId, bool skipFirst);

    // False (logged) when the event has no usable command list or the stage is missing.
    bool Start(const MissionEventStart& start);
    void Update(float frameFactor);
    void Sync();
    void Draw();

    std::uint32_t GetFlags() const { return m_nFlags; }
    bool IsRunning() const { return (m_nFlags & kRunning) != 0; }
    bool IsFinished() const { return (m_nFlags & kFinished) != 0; }
    void ClearFinished() { m_nFlags &= ~kFinished; }
    std::int32_t GetMusic() const { return m_nMusic; }
    std::uint32_t GetStep() const { return m_nStep; }
    float GetBars() const { return m_fBars; }
    float GetDrawBars() const { return m_fDrawBars; }
    const Slot& GetSlot(std::int32_t i) const { return m_Slots[i]; }
    std::int32_t GetNext() const { return m_nNext; }
    CAdvLayout* GetLayout() { return m_pLayout; }

private:
    bool RunCommands(float frameFactor);
    bool StepRunner(float frameFactor);
    void LoadGroup();
    void UpdatePulses(float frameFactor);
    void EndEvent();
    void StopKeptEffects(std::uint32_t id, bool all);
    // A handler's result: true ends this frame's pass.
    bool Handle(Slot& slot, float frameFactor);
    bool HandleMove(Slot& slot, float frameFactor);
    void HandleMotion(const std::uint8_t* c);
    void HandleShow(const std::uint8_t* c);
    void HandleTalk(Slot& slot);
    void HandleCamera(const std::uint8_t* c);
    void HandleScreen(const std::uint8_t* c);
    void HandleEffect(const std::uint8_t* c);
    void HandleSound(const std::uint8_t* c);
    std::int32_t CastIndex(std::int32_t chara) const;
    const char* Message(std::int32_t index) const;
    bool ReadMotion(std::int32_t record, MissionEventMotion* out) const;
    const std::uint8_t* CameraRecord(std::int32_t n) const;

    IMissionEventStage* m_stage = nullptr;
    IMissionEventTalk* m_talk = nullptr;
    IMissionEventTalk* m_layoutTalk = nullptr;

    std::int32_t m_nCastIds[kCastCount] = {-1, -1, -1, -1};
    MissionEventStart::Cast m_Cast[kCastCount];
    std::uint32_t m_nKind = 0;
    std::uint32_t m_nStep = 0;
    std::uint32_t m_nWaitStep = 0;
    float m_fEndTimer = 0.0f;
    float m_fBars = 0.0f;
    float m_fDrawBars = 0.0f;
    std::int32_t m_nMusic = -1;
    std::int32_t m_nMusicId = -1;
    struct KeptEffect {
        std::uint32_t id = 0;
        std::int32_t handle = -1;
    };
    KeptEffect m_Effects[kKeptEffects];
    std::int32_t m_nEventId = -1;
    float m_vEventPos[4] = {};
    float m_fPulseTimer = 0.0f;
    std::int32_t m_nSavedPlayState = 0;
    std::uint32_t m_nFlags = 0;

    // The event file's entry 0 and the bound command list (offsets checked when bound).
    const std::uint8_t* m_pBlock = nullptr;
    std::uint64_t m_nBlockSize = 0;
    const std::uint8_t* m_pOffsets = nullptr;
    std::int32_t m_nCommandCount = 0;
    std::int32_t m_nNext = 0;
    std::int32_t m_nSlotCount = 0;
    Slot m_Slots[kSlotCount];

    const std::uint8_t* m_pMessages = nullptr;
    std::uint64_t m_nMessageSize = 0;
    std::uint32_t m_nMessageCount = 0;
    const std::uint8_t* m_pMotions = nullptr;
    std::uint32_t m_nMotionCount = 0;
    const std::uint8_t* m_pCameras = nullptr;
    std::uint64_t m_nCameraSize = 0;

    void* m_pLayoutBlock = nullptr;
    CAdvLayout* m_pLayout = nullptr;
};
