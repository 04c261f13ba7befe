#pragma once
// The stage's field control: one of two fields in use (the ordinary stage field, or the virtual room
// for the stage ids routed to it), its collision questions from any thread, the ground kinds of its
// polygons and its scale animation. One control is active while a stage runs. The field lock is shared
// by the queries and taken whole by switch, obstacle and scale changes.

#include "Engine/Touch/PolyTouch.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/Field/Field.h"
#include "Game/Obj/Field/VirtualField.h"
#include "Source_Dx11/System/SharedMutex.h"

#include <cstdint>

class CActCastThreadCtrl;
class CFieldTouch;

class CFieldCtrl : public ICastField {
public:
    static constexpr std::uint32_t kAllKinds = 0x7FFFFFFFu;
    static constexpr std::int32_t kGroundKindCount = 13;

    CFieldCtrl() = default;
    virtual ~CFieldCtrl();
    CFieldCtrl(const CFieldCtrl&) = delete;
    CFieldCtrl& operator=(const CFieldCtrl&) = delete;

    // Update worker, after Load: every floor polygon whose material is "g_" + a ground-kind name, and
    // every wall polygon with "w_" + a name, gets that kind; others get 0.
    virtual void SetGroundKinds();

    // Becomes the active control with both fields reset and none current; no scale animation.
    void Init();
    // The same with the ordinary field current over a set-up the caller built (tools and tests).
    void Init(CFieldTouch* touch);
    // Clears the active pointer when it is this control; both fields exit.
    void Exit();
    void ResetFields();
    static CFieldCtrl* GetActive();

    // Load steps on the update worker. Ids 513..562 and 608..629 use the virtual room (which keeps
    // boxes only for the rows of 608..629); every other id the ordinary field with the play work's
    // stage number.
    void SetStage(std::int32_t stageId, std::int32_t stageNumber);
    static bool IsVirtualStage(std::int32_t stageId);
    bool AfterLoad();
    std::uint32_t GetLoadSize();
    // `buffer` holds GetLoadSize bytes; then the ground kinds are set.
    bool Load(void* buffer, std::uint64_t size);

    // The registry the field in use joins each frame (update, sync and draw passes); null: none.
    void SetCastRegistry(CActCastThreadCtrl* registry) { m_pCastRegistry = registry; }
    // Update worker, before the frame's jobs: the field in use joins the registry's frame, then the
    // scale animation.
    void Update(float frameTime);
    void StartScale(const Vector4& target, float duration);
    void ResetScale(float duration);
    bool IsScaling() const { return m_ScaleTime >= 0.0f; }
    // The colour advances with the update and reaches the field in the sync walk, which the draw reads.
    void StartColorFade(const Vector4& target, float duration) override;
    bool IsColorFading() const { return m_FadeTime >= 0.0f; }
    // Update worker: switch walls and the room's boxes change under the whole lock.
    void SetSwitch(std::int32_t id, bool on);
    std::int32_t AddObstacle(const VirtualObstacle& obstacle);
    void RemoveObstacle(std::int32_t index);
    // Any thread (a moving field object's job): the box follows its owner under the whole lock.
    void MoveObstacle(std::int32_t index, const Vector4& position);

    // Main thread, in the sync walk: the draw side takes the field in use and what it draws.
    void Sync();
    // Main thread, in the sync walk: the colour fade's value of this update goes on the field.
    void SyncFade();
    // Render worker: the field the last sync handed over (the room's floor and boxes).
    void Draw(const Vyxlib::CCamera* camera);

    bool IsVirtual() const { return m_IsVirtual != 0; }
    CField* GetCurrent() const { return m_pCurrent; }
    // The ordinary field's set-up; null while the room (or nothing) is current.
    CFieldTouch* GetTouch() const override;
    CPolyTouch* GetCollision0() const; // floor
    CPolyTouch* GetCollision1() const; // wall
    CPolyTouch* GetCollision2() const; // switch walls
    // The room's box work; null while the ordinary field is current.
    CVirtualFieldTouch* GetVirtualCollision();

    // Any thread. hit->point is the hit nearest to start; the wall wins a tie with the floor. `filter`
    // admits ground kinds by bit; `withSwitch` adds the switch walls that are on.
    bool CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t filter,
                      bool withSwitch) const override;
    bool HitFloorLine(const Vector4& start, const Vector4& end, TouchHit* hit) const;
    bool HitWallLine(const Vector4& start, const Vector4& end, TouchHit* hit) const;
    bool HitWaterLine(const Vector4& start, const Vector4& end, TouchHit* hit) const;
    bool HitVolume(const Vector4& centre, float radius, TouchHit* hit, std::uint32_t filter) const;

    // The data of the first touch-table entry of `touchKind` (0 wall, 1 floor, 2 switch, 3 water) in the
    // stage number's built touch table; null when the file is not built or no entry has that kind.
    static const void* LoadFieldTouchTable(std::int32_t stageNumber, std::int32_t touchKind,
                                           std::uint64_t* outSize);
    static const char* GetGroundKindName(std::int32_t kind);

    // Any thread: a query made outside the control (a cast's own checker) shares the field lock for its
    // whole length, so no switch or obstacle change lands in the middle of it.
    void LockQueries() const override { m_Mutex.LockShared(); }
    void UnlockQueries() const override { m_Mutex.UnlockShared(); }

private:
    CField m_Field;
    CVirtualField m_VirtualField;
    CField* m_pCurrent = nullptr;
    CField* m_pDrawn = nullptr; // draw side, set in the sync walk
    CActCastThreadCtrl* m_pCastRegistry = nullptr;
    std::uint32_t m_IsVirtual = 0;
    Vector4 m_ScaleTarget{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_ScaleStart{1.0f, 1.0f, 1.0f, 1.0f};
    float m_ScaleTime = -1.0f;
    float m_ScaleElapsed = 0.0f;
    Vector4 m_FadeStart{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_FadeTarget{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_FadeColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_FadeTime = -1.0f;
    float m_FadeElapsed = 0.0f;
    std::uint8_t m_FadeDirty = 0;
    mutable Vyxlib::CSharedMutex m_Mutex;
};
