#pragma once
// The ordinary stage field: the stage's model (one cast part per model of its pack, drawn in the pass of
// its transparency class, with the pack's looping motions) and its collision parts read from its touch
// table (floor, wall, switch walls, water). The field control owns one, registers it with the cast
// registry each frame and asks it every collision question; loading runs on the update worker while no
// query runs.

#include "Engine/File/FileNameInfo.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCast.h"

#include <cstdint>

class CField : public CActCast {
public:
    CField() = default;
    ~CField() override;

    const char* GetClassName() const override { return "CField"; }
    std::int32_t ResetData() override;
    void Exit() override;
    // The parts' motions and matrices only: the field neither moves nor falls.
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void UpdateMove() override {}
    // Both opaque passes draw with the shadow renderer's shade brightness in the receivers' constant.
    void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    void DrawPass1(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    // With the lens flare on, each part marks its sun meshes in the stencil as it draws.
    void DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                   const Vyxlib::CCamera* camera3) override;
    // The fixed ("_s") parts keep the identity whatever the field's place and scale.
    void UpdateMatrix() override;

    // Requests the stage number's model pack, touch table and stage file for an ordinary stage id
    // (0..512, 563..602); any other id only marks the load pending (nothing is loaded).
    virtual void SetStage(std::int32_t stageId, std::int32_t stageNumber);
    // True when done: the touch table's entries are matched to the four parts by their names.
    virtual bool AfterLoad();
    // Bytes Load places in the caller's buffer: the cast's work and each model part's buffer (the
    // collision takes its own block). The model pack must be built.
    virtual std::uint32_t GetLoadSize();
    // Builds the model's parts in `buffer` and the collision parts; false only when the collision's
    // block cannot be had. A pack that is not built, or a buffer too small, leaves the field undrawn.
    virtual bool Load(void* buffer, std::uint64_t size);
    // Turns switch node `id` (an object of the switch part) on or off; ids outside the nodes: nothing.
    virtual void SetSwitch(std::int32_t id, bool on);
    // The queries take a locked shared link work; each writes the hit nearest to `start`.
    virtual bool HitFloor(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit,
                          std::uint32_t filter) const;
    // The wall, and with `withSwitch` the switch walls (any kind); the wall wins ties.
    virtual bool HitWall(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit,
                         std::uint32_t filter, bool withSwitch) const;
    virtual bool HitWater(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit) const;
    virtual bool HitFloorVolume(TouchLink* links, const Vector4& centre, float radius, TouchHit* hit,
                                std::uint32_t filter) const;
    virtual bool HitWallVolume(TouchLink* links, const Vector4& centre, float radius, TouchHit* hit,
                               std::uint32_t filter) const;

    // Binds parts the caller built (tools and tests); null goes back to the field's own.
    void UseTouch(CFieldTouch* touch);
    CFieldTouch* GetTouch() const { return m_pTouch->IsReady() ? m_pTouch : nullptr; }
    CPolyTouch* GetPart(std::int32_t part) const { return m_pTouch->GetPart(part); }
    std::int32_t GetStageNumber() const { return m_StageNumber; }
    FileId GetModelFileId() const { return m_ModelFileId; }
    FileId GetTouchFileId() const { return m_TouchFileId; }
    FileId GetStageFileId() const { return m_StageFileId; }
    bool IsLoadPending() const { return m_LoadPending != 0; }

    // The touch kind of a touch-table name: the first of "touch_kabe" (0, wall), "touch_yuka" (1,
    // floor), "touch_switch" (2), "touch_water" (3) it contains; -1 for any other.
    static std::int32_t ClassifyTouchName(const char* name);
    // The collision part a touch kind binds (wall and floor swap places; switch and water keep theirs).
    static std::int32_t PartOfTouchKind(std::int32_t kind);
    // A model part's transparency class by its name: 1 with "_o", else 2 with "_a", else 0.
    static std::int32_t ClassifyTransparency(const char* name);
    // The fixed-part slot of a part whose name holds "_s": 2 with "_a", 1 with "_o", else 0; -1 without.
    static std::int32_t FixedPartSlot(const char* name);
    static bool IsOrdinaryStage(std::int32_t stageId);
    // The part in fixed slot 0 (plain), 1 ("_o") or 2 ("_a"); -1 none.
    std::int32_t GetFixedPart(std::int32_t slot) const {
        return slot >= 0 && slot < 3 ? m_FixedPart[slot] : -1;
    }
    // The parts of a built touch table by collision part: the first and the last entry of each. False when
    // the file is not built or not a touch table (logged).
    static bool ReadTouchTable(FileId file, FieldTouchBlock (&first)[kFieldPartCount],
                               FieldTouchBlock (&last)[kFieldPartCount]);

protected:
    void ClearParts();
    // The cast's work and the part buffers of `file`'s models, each rounded up to 16; 0 without models.
    static std::uint64_t ModelLoadSize(FileId file, std::int32_t models);
    bool CreateModel(void* buffer, std::uint64_t size);

    CFieldTouch m_ownTouch;
    CFieldTouch* m_pTouch = &m_ownTouch;
    FieldTouchBlock m_blocks[kFieldPartCount]{}; // in the built touch table
    FileId m_ModelFileId = -1;
    FileId m_TouchFileId = -1;
    FileId m_StageFileId = -1;
    std::int32_t m_StageNumber = -1;
    std::int32_t m_FixedPart[3] = {-1, -1, -1};
    std::uint8_t m_LoadPending = 0;
};
