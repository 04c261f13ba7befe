#pragma once
// The ordinary stage field: the stage's collision parts read from its touch table (floor, wall, switch
// walls, water) and the files of its stage number. The field control owns one and asks it every
// collision question; loading runs on the update worker while no query runs.

#include "Engine/File/FileNameInfo.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/Cast/Cast.h"

#include <cstdint>

class CField : public CCast {
public:
    CField() = default;
    ~CField() override;

    const char* GetClassName() const override { return "CField"; }
    std::int32_t ResetData() override;
    void Exit() override;

    // Requests the stage number's model pack, touch table and stage file for an ordinary stage id
    // (0..512, 563..602); any other id only marks the load pending (nothing is loaded).
    virtual void SetStage(std::int32_t stageId, std::int32_t stageNumber);
    // True when done: the touch table's entries are matched to the four parts by their names.
    virtual bool AfterLoad();
    // Bytes Load places in the caller's buffer (the collision takes its own block).
    virtual std::uint32_t GetLoadSize();
    // Builds the collision parts; false only when their block cannot be had.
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
    // The parts of a built touch table by collision part: the first and the last entry of each. False when
    // the file is not built or not a touch table (logged).
    static bool ReadTouchTable(FileId file, FieldTouchBlock (&first)[kFieldPartCount],
                               FieldTouchBlock (&last)[kFieldPartCount]);

protected:
    void ClearParts();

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
