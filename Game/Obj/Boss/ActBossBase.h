#pragma once
// The bosses' fighting character (ids 95 and 96): a character that fights in phases read from its boss
// data. A phase ends at a vitality rate or value (the vitality is held at the threshold); the next
// phase's hit parts become targetable, its blast count starts again, and its own motions ("phase00" in
// a motion name becomes the phase's number) take over.
//
// Threads: everything runs in the boss's own update and pair-step damage on the cast jobs, except
// Sync (main thread, sync walk). What others read of the phase goes through an atomic copy.

#include "Game/Obj/Boss/BossData.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Role/RoleBoss.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Closed intervals given by their ends in either order; true when they overlap or touch, `out` (may be
// null) then takes the overlap.
bool GetRangeOverlap(const float a[2], const float b[2], float out[2]);

// "phase00" in `name` replaced by "phase" and `number` as two digits (a name without it is copied);
// false when the result does not fit.
bool MakePhaseName(const char* name, std::int32_t number, char* out, std::size_t size);

class CutinField;

class CActBossBase : public CActCharacter {
public:
    CActBossBase();
    ~CActBossBase() override;
    const char* GetClassName() const override { return "CActBossBase"; }

    // Overrides, in slot order.
    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Damage(CActCast* other) override;
    void AddVitality(float v) override;
    // The file's parts, of which only the current phase's are targets.
    void SetupHitPartsFrom(const CHitPartFile& file) override;
    bool PlayHitEffect(const CAtkHitObj* hit) override;
    void Create(std::int32_t id, void* work, std::uint64_t size) override;
    std::int32_t GetPartIndex(std::int32_t i) const override;
    const Vyxlib::CRuv* FindResourceName(const char* name, bool common) const override;
    // Leaving category 15 ends the event action; a phase opening's event returns to the idle action
    // when its motion ends.
    void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                     std::int32_t newNumber) override;
    bool GetNextAction(std::int32_t kind, std::int32_t number, std::int32_t* trigger, std::int32_t* nextKind,
                       std::int32_t* nextNumber, bool first) const override;

    // Operations added by the boss, in slot order.
    virtual void OnAppear() {}
    virtual std::int32_t GetBossMode() const { return m_phase; }
    virtual void SetMainHitPart();
    virtual void UpdatePhase();
    virtual void StartPhaseAction(std::int32_t phase);
    // Event actions (category 15), started by the cut-in field and the scene's event steps; nothing for
    // a number the boss has no motion for. The end lets the phase's own motions start and the phase
    // end test run again.
    void StartEventAction(std::int32_t number) override;
    virtual void CancelEventAction();
    virtual void EndEventAction();
    // Each update in category 15: the category-15 records' camera motion streams inside their windows
    // and the play camera comes back outside them; the brains stop while the stream holds.
    virtual void UpdateEventAction();
    virtual bool IsEventCamera() const;
    // A boss's art under the stream camera is a production the final battle's cut-in watch leaves be.
    bool IsInSpecialProduction() const override { return IsEventCamera(); }
    bool HasRecordCamera() const;
    // An opening's end: the back camera turns toward the phase's point, the local player is placed.
    void ApplyPhaseSetup(const BossPhaseRecord& phase);
    std::int32_t GetEventActionNumber() const { return m_eventActNo; }
    // A cut-in of the boss: its voice stops, it stands, the stage's cut-in field starts it; nothing
    // without a field or while the boss already casts that cut-in.
    virtual void StartCutin(std::int32_t id, bool flag);

    // The data the phases follow (tests bind their own; Create binds the resident file).
    bool BindBossData(const void* data, std::uint64_t size, std::int32_t fileId);
    const CBossData& GetBossData() const { return m_bossData; }
    // The number that replaces "phase00" in the motion names now.
    std::int32_t GetPhaseMotionNumber() const;
    std::int32_t GetPrevPhase() const { return m_prevPhase; }
    std::int32_t GetBlastCount() const { return m_blastCount; }
    bool IsStaggered() const { return m_bStagger != 0; }
    std::int32_t GetPhaseAction() const { return m_phaseAction; }
    // Any thread: the phase as the boss's last update left it.
    std::int32_t GetPublishedPhase() const { return m_publishedPhase.load(std::memory_order_acquire); }

protected:
    // The class's part list for its role (kBossParts descriptors); null builds no body.
    virtual const BossPartDesc* GetPartList() const { return nullptr; }
    // Boss effects play under their own names; an attached effect named for a phase plays only in it.
    void EffectElementName(const char* name, char* out, std::size_t size) const override;
    bool IsAttachElementAllowed(const sMotionAttachEffect& e) const override;
    // The sustained effects named for `phase` end.
    void StopPhaseEffects(std::int32_t phase);
    // The phase opening's event as a cut-in of the boss; false when none starts (no cut-in field),
    // so the phase's own motions take over at once.
    virtual bool StartPhaseCutin(std::int32_t id);
    // The field of a cut-in the boss may start: its voice stopped and the boss standing; null without a
    // field or while the boss already casts cut-in `id`.
    CutinField* PrepareCutin(std::int32_t id);
    const BossPhaseRecord* CurrentPhase() const { return m_bossData.Phase(m_phase); }
    bool IsPhaseHitPart(std::int32_t index) const;
    // The parts in use become targets when the current phase names them; the first is the target.
    void MarkPhaseHitParts();

    std::int32_t m_phase = 0;
    std::int32_t m_prevPhase = 0;
    CBossData m_bossData;
    std::int32_t m_blastCount = 0;
    std::uint8_t m_bStagger = 0;
    std::uint8_t m_bPhaseMotion[kBossPhaseCount] = {};
    std::int32_t m_phaseAction = -1;
    std::int32_t m_eventActNo = -1;
    CRoleBoss m_role;
    std::atomic<std::int32_t> m_publishedPhase{-1};

private:
    void ClearBossFields();
    void SetPhaseMotions();
};
