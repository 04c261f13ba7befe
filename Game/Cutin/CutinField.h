#pragma once
// The stage's cut-in controller: queues the characters' cut-in requests (a special's start, the
// transformation, a victory, a team attack), plays one at a time while the rest of the world is frozen,
// lets the caster's cut-in action (category 15) run and puts the world back when it ends. Sub-character
// cut-ins of computer-controlled teams play beside the main one. One field is active per stage
// (published by Init).
//
// Threads: characters start and request cut-ins from their updates on the cast jobs, several at once, so
// the queue, the entries and the request lists are guarded by one lock that every query and Update take.
// Update runs on the update worker; Draw in the sync walk hands the draw side its copy.

#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>
#include <mutex>

class CActCast;
class CActCastManager;
class CField;
class CPyl;
namespace Vyxlib {
class CCamera;
class CGex2;
class CKaz;
class CRuv;
} // namespace Vyxlib

// The distance from a camera's eye to its target (the focus of the cut-ins and the intro).
float EyeTargetDistance(const Vyxlib::CCamera& camera);

inline constexpr std::int32_t kCutinQueueCount = 10;
inline constexpr std::int32_t kCutinSubCount = 5;
inline constexpr std::int32_t kCutinTargetCount = 16;
inline constexpr std::int32_t kCutinRequestCount = 10;
inline constexpr std::int32_t kCutinCueSlots = 3;
inline constexpr std::int32_t kCutinCueNameBytes = 64;
inline constexpr std::int32_t kCutinNamedIds = 46;
inline constexpr std::int32_t kCutinLastId = 160;
// Request marks of the two background-change lists.
inline constexpr std::int32_t kCutinMarkAfterChangeBg = 58;
inline constexpr std::int32_t kCutinMarkChangeBgAfter = 59;
// The character action category a cut-in plays in.
inline constexpr std::int32_t kCutinActionKind = 15;
inline constexpr float kCutinSkipTime = 20.0f;
inline constexpr float kCutinEmblemFrame = 110.0f;
// Frame units a running cut-in waits for its cues to load before it stops them and goes on.
inline constexpr float kCutinCueWaitFrames = 300.0f;

enum CUTIN_CATEGORY : std::int32_t {
    CUTIN_CATEGORY_STAGE = 0,
    CUTIN_CATEGORY_TEAM = 1,
    CUTIN_CATEGORY_IN_PLACE = 2,
    CUTIN_CATEGORY_STAGE_POINT = 3,
};

enum CUTIN_FREEZE : std::int32_t {
    CUTIN_FREEZE_ALL = 0,
    CUTIN_FREEZE_NONE = 1,
    CUTIN_FREEZE_WITH_PAD = 2,
};

struct CutinEntry {
    std::int32_t id = -1;
    CActCast* caster = nullptr;
    CActCast* partner = nullptr;
    CActCast* targets[kCutinTargetCount] = {};
    SoundHandle handles[kCutinCueSlots] = {-1, -1, -1};
    std::uint8_t hideHud = 0;
    std::int32_t mode = 0;
    char cueNames[kCutinCueSlots][kCutinCueNameBytes] = {};
    SoundId cueIds[kCutinCueSlots] = {-1, -1, -1};
    std::int32_t byId[kCutinCueSlots] = {};
};

// The characters' sounds while a cut-in shows: paused, stopped (the stage-point and victory ids), or a
// player's generic one's stopped where they cannot be paused.
enum class CharaSoundHold : std::uint8_t { kPause, kStopOrPause, kStop };

struct CutinRequest {
    std::int32_t id = -1;
    CActCast* cast = nullptr;
    std::int32_t mark = 0;
};

// Sub entry states.
inline constexpr std::int32_t kCutinSubNone = -1;
inline constexpr std::int32_t kCutinSubStart = 3;
inline constexpr std::int32_t kCutinSubPlaying = 4;

// What the cut-in rules ask of the mission and the characters beside the performers themselves.
struct CutinCueContext {
    std::int32_t chara = 0;        // the caster's character id
    bool alternateForm = false;    // character 11 in its alternate form as the local player
    bool eventVoices = false;      // the mission's event table names this character: voices 4 to 6
    std::uint32_t random = 0;      // picks one of three voices
    std::int32_t winKind = 0;      // 0, 1 or 3
    bool winGroup = false;         // id 19: a win group plays the third slot
    bool viewer = false;           // the data-room viewer
    std::int32_t finishedChara = -1; // id 40: the victim's character
};

class CutinField : public IPlayerCutinField {
public:
    CutinField() = default;
    ~CutinField() override;
    CutinField(const CutinField&) = delete;
    CutinField& operator=(const CutinField&) = delete;

    // Empties every entry and list and becomes the active field.
    void Init();
    // Ends whatever runs and clears the active pointer when it is this field.
    void Exit();
    static CutinField* GetActive();
    // The casts the freeze stops (null: nothing is frozen).
    void SetCastManager(CActCastManager* manager) { m_castManager = manager; }

    void StartCutin(std::int32_t id, CActCast* caster, CActCast* partner, std::int32_t targetCount,
                    CActCast* const* targets, bool keep, bool hold, bool hideHud, std::int32_t mode);
    // False when dropped (list full, pair already queued, no cast, id outside 0..160 for the marked lists).
    bool RequestCutin(std::int32_t id, CActCast* cast);
    bool RequestCutinAfterChangeBg(std::int32_t id, CActCast* cast);
    bool RequestChangeBgAfterCutin(std::int32_t id, CActCast* cast);
    bool HasCutinRequest() const;
    bool HasCutinAfterChangeBg() const;
    bool HasChangeBgAfterCutin() const;
    CutinRequest PeekCutinRequest() const;
    CutinRequest PeekCutinAfterChangeBg() const;
    CutinRequest PeekChangeBgAfterCutin() const;
    // Hands the first request of a list to its cast's cut-in request (the cast's StartCutin for a
    // playable) and removes it; false when the list holds none.
    bool PopCutinRequest();
    bool PopCutinAfterChangeBg();
    bool PopChangeBgAfterCutin();
    void RequestEnd(const CActCast* cast, std::int32_t id);
    // The running cut-in finishes at its next step, whatever its caster does; a team cut-in's performers
    // that would be knocked down stay where they are.
    void ForceEnd();
    // The stage number a background change around a cut-in moves the field to (-1: none).
    void SetChangeBgStage(std::int32_t stageNumber) { m_changeBgStage = stageNumber; }
    std::int32_t GetChangeBgStage() const { return m_changeBgStage; }

    // Update worker, after the cast registry's update.
    void Update();
    // Sync walk: the draw side's copy of the running state.
    void Draw();

    // Queries.
    bool IsCutin() const;
    bool IsPlaying() const;
    bool IsStageCutin() const;
    std::int32_t GetCutinId() const;
    bool HasCutin() const;
    bool IsCaster(const CActCast* cast) const;
    bool IsOtherCaster(const CActCast* cast) const;
    bool IsParticipant(const CActCast* cast) const;
    bool IsCutinCastId(std::int32_t id) const override;
    bool CanStartCutin() const;
    bool IsHideHud() const;
    // The id of the cut-in showing (the running one, else the first queued), -1 when none.
    std::int32_t GetShowingId() const;
    // True while a showing cut-in keeps the field objects still: unless it keeps the stage running,
    // through its first two steps, and for the whole of a generic one.
    bool HoldsFieldObjects() const;
    bool IsSkipped() const;
    // Frame units left before a stage cut-in may be skipped.
    float GetSkipTimer() const;
    bool IsPausedFlag() const { return m_paused != 0; }
    void SetPaused(bool on) { m_paused = on ? 1 : 0; }
    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetRunningId() const { return m_runningId; }
    std::int32_t GetQueuedCount() const;
    std::int32_t GetSubState(std::int32_t n) const { return m_subState[n]; }
    const CutinEntry& GetSubEntry(std::int32_t n) const { return m_sub[n]; }
    const CutinEntry& GetQueueEntry(std::int32_t n) const { return m_queue[n]; }
    // The running cut-in's cue playbacks (-1: none): prepared at step 3, started together at step 4.
    SoundHandle GetCueHandle(std::int32_t slot) const { return m_queue[0].handles[slot]; }
    bool AreSoundsStarted() const { return m_soundsStarted != 0; }
    // True from a cut-in's start to the end of the last queued one: the battle music is paused.
    bool IsMusicPaused() const { return m_musicPaused != 0; }
    // The draw side's running id (-1: none), taken in Draw.
    std::int32_t GetDrawnId() const { return m_drawId; }

    // How the characters' sounds are held while cut-in `id` shows.
    static CharaSoundHold CharaSoundHoldOf(std::int32_t id, bool padCaster);
    static CUTIN_CATEGORY GetCategory(std::int32_t id);
    static CUTIN_FREEZE GetFreezeKind(std::int32_t id);
    static bool IsGenericId(std::int32_t id) { return id >= kCutinNamedIds; }
    // Fills the three cue slots of an entry of id by the cut-in rules.
    static void FillCues(CutinEntry& entry, std::int32_t id, const CutinCueContext& context);

    // The cut-in casts (Game/Cutin/CutinCast.cpp): globals of their own, no field needed. Init and
    // Release on the stage's init and exit, Create once the cut-in files are loaded. SetupCostumeBreak
    // (from the performer's update) starts cast i beside a character with its costume damage; Update on
    // the update worker, Sync in the sync walk (the draw side's copy), Draw on the render worker.
    static void InitCasts();
    static void ReleaseCasts();
    static void CreateCutinCasts();
    static void SetupCostumeBreak(std::int32_t index, CActCast* chara, std::int32_t damage);
    static void UpdateCutinCast();
    static void SyncCutinCast();
    static void DrawCutinCast(const Vyxlib::CCamera* camera);
    static const Vyxlib::CRuv* GetCutinCharaMotion(std::int32_t index);
    static const Vyxlib::CKaz* GetCutinSubMotion(std::int32_t index);
    // The started cast (-1 none), whether casts were created, and the draw side's shown cast.
    static std::int32_t GetCutinCastIndex();
    static bool AreCutinCastsCreated();
    static std::int32_t GetDrawnCutinCast();
    static const CCast* GetCutinCast(std::int32_t index);

    // The cut-in background (four parts of file 9226) behind stage and team cut-ins: built or shown
    // again with mode 1 (team: parts 0 and 1) or 0 (stage: parts 2 and 3), tinted per character.
    static constexpr FileId kBackgroundFile = 9226;
    static constexpr std::int32_t kWorkShown = 3;
    static constexpr std::int32_t kWorkHidden = 2;
    void BuildWork(const Matrix44& world, std::int32_t mode);
    void SetWorkColour(std::int32_t chara);
    // Render worker: the background as the sync walk handed it over.
    void DrawWork(const Vyxlib::CCamera* camera);
    void HideWork();
    void ReleaseWork();
    void ResetWork();
    std::int32_t GetWorkState() const { return m_workState; }
    const CCast& GetWorkCast() const { return m_workCast; }

    // IPlayerCutinField.
    bool IsIdle() const override;
    bool IsPlaying(std::int32_t kind) const override;
    bool IsCutinCast(const CActCast* cast, std::int32_t kind) const override;
    void Reserve() override;
    void ClearReservation() override;
    void StartCutin(std::int32_t kind, CActPlayable* caster, CActPlayable* player, CActCast* const* partners,
                    std::int32_t partnerCount, bool flagA, bool flagB, bool stopStage) override;
    void RequestCutin(std::int32_t kind, CActPlayable* caster) override;
    void RemoveCast(const CActCast* cast) override;
    const Vyxlib::CRuv* GetTableMotion(std::int32_t index) const override { return GetCutinCharaMotion(index); }
    const Vyxlib::CKaz* GetTableCamera(std::int32_t index) const override { return GetCutinSubMotion(index); }
    void SetupTableCostume(std::int32_t index, CActCast* chara, std::int32_t damage) override {
        SetupCostumeBreak(index, chara, damage);
    }

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    bool RequestIn(CutinRequest* list, std::int32_t id, CActCast* cast, std::int32_t mark);
    bool PopFrom(CutinRequest* list, std::int32_t mark);
    static bool HasIn(const CutinRequest* list);
    void SetupCutin();
    void PauseMusic(const CutinEntry& entry);
    void PrepareSounds();
    void StartSounds();
    // Stops the running entry's cue playbacks (all, or only the looping ones) that are still its own.
    void StopSounds(bool loopsOnly);
    // The caster's motion runs again after waiting for its cues.
    void ReleaseMotion();
    // True once the running cut-in has ended.
    bool Step();
    void EndCutin();
    // A team cut-in's performers released by their roles; a forced end spares those it would knock down.
    void ReleasePerformers(bool forced);
    // The victims of the team finishers 38, 40 and 42 face their caster and take their reaction.
    static void PlaceVictim(std::int32_t id, const CActCast* caster, CActCast* const* targets);
    // Stage and team cut-ins play on the background alone: the stage field is hidden and, for a stage
    // cut-in, the caster stands at the origin until the category ends and puts it back.
    void BeginStage(bool moveCaster);
    // The stage-point cut-in: the caster stands at the stage's start point nearest to it.
    void BeginAtPoint();
    void EndStage();
    // Transformations and some team cut-ins play under a lighting set of their own; the end gives the
    // scene back the lighting it had.
    void SwitchLighting(std::int32_t set);
    void RestoreLighting();
    // The HUD of the cut-in's mode hides its parts (saved first) and shows them again.
    void HideHud();
    void ShowHud();
    void Freeze(bool on);
    void StepSubs();
    void EndSub(std::int32_t n);
    void ShiftQueue();
    bool HasPadPerformer(const CutinEntry& entry) const;
    bool SharesPerformer(const CutinEntry& a, const CutinEntry& b) const;
    CutinCueContext CueContextOf(const CActCast* caster) const;

    mutable std::recursive_mutex m_lock;
    CActCastManager* m_castManager = nullptr;
    CutinEntry m_queue[kCutinQueueCount];
    CutinEntry m_main;
    CutinEntry m_sub[kCutinSubCount];
    std::int32_t m_subState[kCutinSubCount] = {kCutinSubNone, kCutinSubNone, kCutinSubNone, kCutinSubNone,
                                               kCutinSubNone};
    CutinRequest m_requests[kCutinRequestCount];
    CutinRequest m_requestsAfterBg[kCutinRequestCount];
    CutinRequest m_requestsBgAfter[kCutinRequestCount];

    std::uint8_t m_running = 0;
    std::uint8_t m_subPending = 0;
    std::uint8_t m_paused = 0;
    std::uint8_t m_reserved = 0;
    std::uint8_t m_padParticipant = 0;
    std::uint8_t m_keep = 0;
    std::uint8_t m_hold = 0;
    std::uint8_t m_skipRequested = 0;
    std::uint8_t m_forcedEnd = 0;
    std::uint8_t m_endRequested = 0;
    std::uint8_t m_hideHud = 0;
    std::uint8_t m_soundsWaiting = 0;
    std::uint8_t m_soundsStarted = 0;
    std::uint8_t m_musicPaused = 0;
    std::uint8_t m_motionHeld = 0;
    std::uint8_t m_casterMoved = 0;
    std::uint8_t m_hudHidden = 0;
    std::uint8_t m_charaSoundsHeld = 0;
    std::uint8_t m_lightingSaved = 0;
    std::uint8_t m_savedLightingFixed = 0;
    std::int32_t m_savedLightingSet = 0;
    Vector4 m_savedPos;
    Vector4 m_savedRot;
    CField* m_hiddenField = nullptr;
    // The sound each cue handle was given for, so a handle reused by another playback is left alone.
    SoundId m_cueSounds[kCutinCueSlots] = {-1, -1, -1};
    float m_cueWait = 0.0f;
    CActCast* m_caster = nullptr;
    CActCast* m_partner = nullptr;
    CActCast* m_targets[kCutinTargetCount] = {};
    std::int32_t m_runningId = -1;
    std::int32_t m_mode = 0;
    CUTIN_CATEGORY m_category = CUTIN_CATEGORY_IN_PLACE;
    CUTIN_FREEZE m_freeze = CUTIN_FREEZE_ALL;
    std::int32_t m_step = -1;
    float m_skipTimer = 0.0f;
    float m_emblemTimer = 0.0f;
    float m_savedDof[4] = {};
    std::int32_t m_changeBgStage = -1;
    CCast m_workCast;
    std::int32_t m_workState = 0;
    std::uint8_t m_drawWork = 0;
    // The draw side (sync walk).
    std::int32_t m_drawId = -1;
};
