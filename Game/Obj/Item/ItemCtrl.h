#pragma once
// The stage's pick-ups: a fixed pool of 96 items carved from one engine-heap block, made to appear from
// placement, drops, bombs and the gimmicks, registered with the cast registry each frame, and up to
// eight placed items that come back a while after they were taken.
//
// Appear runs from any thread (characters drop items on the registry's jobs) under the control's
// mutex; Init, Exit, SetupPlacementItems, Update and VanishAll run on the update worker; the items'
// own steps run in the registry's passes.

#include "Game/Obj/Item/Item.h"
#include "Source_Dx11/System/Mutex.h"

#include <cstdint>

class CActCharacter;
class CPlacementData;

struct ItemRespawnEntry {
    ItemAppearRecord record;
    std::int16_t index = -1;
    std::int16_t time = 0;
    float countdown = 0.0f;
};

class CItemCtrl {
public:
    static constexpr std::int32_t kItemCount = 96;
    static constexpr std::int32_t kRespawnCount = 8;
    static constexpr std::int32_t kPieceCount = 200;
    static constexpr std::int32_t kPieceUnlockBit = 14041;
    static constexpr std::int32_t kModelFile = 9298;
    static constexpr std::int32_t kValueModelFile = 9300;
    static constexpr std::int32_t kStreamCamera = 3;

    CItemCtrl();
    ~CItemCtrl();
    CItemCtrl(const CItemCtrl&) = delete;
    CItemCtrl& operator=(const CItemCtrl&) = delete;

    // Update worker. Init takes the items' block from the engine heap and publishes the control.
    void Init();
    void Exit();
    static CItemCtrl* GetInstance();

    // Any thread: the index of the item made, -1 when refused. `local` is 1 for this machine's requests.
    std::int32_t Appear(const ItemAppearRecord& record, std::int32_t spare, std::int32_t netId,
                        std::int32_t local);
    // Any thread: an item dropped by a cast at `position` (w set to 1), falling at most 100 units and
    // drawn to the player; -1 without a control or when refused.
    static std::int32_t Drop(const Vector4& position, const Vector4& velocity, ITEM_KIND kind, std::int32_t mode,
                             std::int32_t value);
    void SetupPlacementItems(const CPlacementData& placement);
    // Four healing items hopping out to the four sides.
    void AppearAtPos(const Vector4& position);
    void Update();
    void VanishAll();
    void SetSkip() { m_skip = 1; }

    // Online play.
    void VanishByNetId(std::int32_t id);
    bool IsNetIdAlive(std::int32_t id) const;
    void TakeByNetId(std::int32_t id);

    CItem& GetItem(std::int32_t index) { return m_items[index]; }
    std::int32_t GetLiveCount() const { return m_liveCount; }
    const ItemRespawnEntry& GetRespawn(std::int32_t i) const { return m_respawn[i]; }
    std::uint64_t GetStride() const { return m_stride; }

    // The states an item steps through (the item's state pointer).
    static void StateFall(CItem& item);
    static void StateWait(CItem& item);
    static void StateFloat(CItem& item);
    static void StateAttract(CItem& item);
    static void StateTake(CItem& item);
    static void StateApply(CItem& item);
    static void StateGetItem(CItem& item);
    // Frees an ended item under the lock Appear scans with.
    static void Release(CItem& item);

private:
    void AllocAndAssignMemory();
    void CreateModel(CItem& item, const ItemAppearRecord& record, void* work);
    bool IsPieceRefused(std::int32_t value) const;

    CItem m_items[kItemCount];
    void* m_work[kItemCount] = {};
    ItemRespawnEntry m_respawn[kRespawnCount];
    std::uint64_t m_stride = 0;
    std::uint64_t m_castBytes = 0;
    std::uint64_t m_partsBytes = 0;
    void* m_block = nullptr;
    std::int32_t m_liveCount = 0; // under m_lock
    std::uint8_t m_skip = 0;
    Vyxlib::CMutex m_lock; // serialises Appear
};
