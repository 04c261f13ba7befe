#pragma once
// Every object a stage places on its ground: a fixed pool of 112 breakable and 16 physics objects built
// once and reused, their models taken from the stage's object files, registered with the cast registry
// each frame. The gimmick controller embeds it and drives its life; it publishes itself so characters,
// events and the AI reach the objects by id. Update worker only; the objects run in the registry's
// passes.

#include "Game/Obj/CObj/BreakableObject.h"
#include "Game/Obj/CObj/PhysicsObject.h"

#include <cstdint>

class CFieldObjCtrl {
public:
    static constexpr std::int32_t kBreakableCount = 112;
    static constexpr std::int32_t kPhysicsCount = 16;
    static constexpr std::int32_t kSlotCount = kBreakableCount + kPhysicsCount;
    static constexpr std::uint32_t kModelWorkSize = 12288;
    static constexpr FileId kCommonFile = 9301;

    CFieldObjCtrl();
    ~CFieldObjCtrl();
    CFieldObjCtrl(const CFieldObjCtrl&) = delete;
    CFieldObjCtrl& operator=(const CFieldObjCtrl&) = delete;

    static CFieldObjCtrl* GetInstance();
    void Init();
    void Exit();
    std::uint32_t CalcBufferSize();
    // Borrows `block` (CalcBufferSize bytes, 16-aligned) until Exit; null leaves the objects without
    // models.
    void SetBuffer(void* block);
    void SetStage(std::int32_t list) { m_stageList = list; }
    std::int32_t GetStage() const { return m_stageList; }
    void SetBattleStage(bool on) { m_battleStage = on ? 1 : 0; }

    // The slot index, or the range's end (112 or 128) when the range is full.
    std::int32_t Appear(const FieldObjAppearRecord& record, bool physics);
    void Update();
    void UpdateIntro();
    // -1: every active object; else those whose parameter kind is `kind`.
    void Vanish(std::int32_t kind);
    std::int32_t CountActive(std::int32_t objectId) const;
    CBreakableObject* GetObject(std::int32_t slot);
    bool IsActive(std::int32_t slot) const;
    CBreakableObject* FindByLink(std::uint32_t link);
    CBreakableObject* StartMotion(std::int32_t objectId, std::int32_t variant);
    void PlayMotion(std::int32_t objectId, const Vyxlib::CRuv* motion);
    float GetAnimPercent(std::int32_t objectId) const;
    bool IsKindSettled(std::int32_t objectId) const;
    std::int32_t GetActiveCount() const { return m_activeCount; }
    // A menu stage's draw, on its own thread: every active object that updates and draws is shown and
    // cast as a shadow through `shadow` (its RegistCaster(CCast*)); the registry plays no part.
    template <class ShadowCtrl>
    void RegistDraw(ShadowCtrl& shadow) {
        for (CBreakableObject* object : m_slots) {
            if (object->IsObjActive() && object->IsUpdateEnable() && object->IsDrawEnable()) {
                object->SetVisible(true);
                shadow.RegistCaster(object);
            }
        }
    }

    // The file of a stage list's objects (9301 for list 0).
    static FileId ObjectFileOf(std::int32_t list);
    // The list (0 common, or `list`), and the id's place in it; false when neither list holds it.
    static bool FindModelEntry(std::int32_t objectId, std::int32_t list, std::int32_t* foundList,
                               std::int32_t* entry);
    // From a model name's last letter: "A"/"a" 2, "O"/"o" 1, others 0.
    static std::int32_t TransparencyOf(const char* name);

private:
    void Register(bool cameraTest, bool repair);

    CBreakableObject m_breakables[kBreakableCount];
    CPhysicsObject m_physics[kPhysicsCount];
    CBreakableObject* m_slots[kSlotCount] = {};
    std::int32_t m_activeCount = 0;
    std::int32_t m_stageList = 0;
    std::uint64_t m_castBytes = 0;
    std::uint64_t m_stride = 0;
    std::uint8_t* m_work[kSlotCount] = {};
    std::uint8_t m_battleStage = 0;
};
