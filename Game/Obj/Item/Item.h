#pragma once
// One pick-up of the stage: an action cast of object type 8 with its own small physics (fall, hop, toss,
// float), a lifetime, and a state step that the item control's states fill. The item control lends
// them from its pool of 96; the cast registry updates, moves and touches them.

#include "Game/Obj/ActCast/ActCast.h"

#include <cstdint>

class CItem;
class CItemCtrl;

using ITEM_KIND = std::int32_t;
inline constexpr ITEM_KIND kItemNinjaFirst = 9;
inline constexpr ITEM_KIND kItemNinjaLast = 18;
inline constexpr ITEM_KIND kItemScapegoatBall = 15;
inline constexpr ITEM_KIND kItemSpecial = 18;
inline constexpr ITEM_KIND kItemValue = 19;
inline constexpr ITEM_KIND kItemPiece = 7;

// Below 20; kind 21 is still handled as a held item when applied.
inline bool IsValidItemKind(ITEM_KIND kind) {
    return kind >= 0 && kind < 20;
}

enum ItemPhase : std::int32_t {
    kItemFree = -1,
    kItemActive = 0,
    kItemPlaced = 1,
    kItemFlying = 2,
    kItemTaken = 3,
    kItemExpired = 4,
};

struct ItemAppearRecord {
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 velocity;
    ITEM_KIND kind = 0;
    std::int32_t mode = 0; // 0 placed, 1 hop, 2 toss, 3 float with drift, 4 float straight
    std::int32_t value = 0;
    float maxFall = 100.0f;
    std::int32_t effectHandle = -1;
    std::uint8_t attract = 0;
};

using ItemState = void (*)(CItem& item);

class CItem : public CActCast {
public:
    static constexpr float kLifetime = 1800.0f;
    static constexpr float kPickupDelay = 30.0f;
    static constexpr float kGravity = 0.0016f;
    static constexpr float kDriftLength = 0.0325f;

    CItem();
    ~CItem() override;
    const char* GetClassName() const override { return "CItem"; }

    std::int32_t ResetData() override;
    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    void UpdateMove() override;
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    // The touch of a cast the registry paired with the item.
    void Damage(CActCast* other) override;
    void UpdateGround() override;
    // A taken item applies itself to its picker: it runs on the registry's serial list, not a job.
    bool IsMainThreadUpdate() const override { return m_phase == kItemTaken; }
    virtual void ResetItem();

    // Only on a free item: takes the record's kind, mode and motion.
    void Setup(const ItemAppearRecord& record, std::int32_t netId);
    void Bounce(std::uint32_t bits, const TouchHit& touch);

    bool IsItemActive() const { return m_active != 0; }
    ITEM_KIND GetKind() const { return m_kind; }
    std::int32_t GetPhase() const { return m_phase; }
    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetValue() const { return m_value; }
    std::int32_t GetNetId() const { return m_netId; }
    bool IsNetTaken() const { return m_netTaken != 0; }
    float GetAge() const { return m_age; }
    float GetLifetime() const { return m_lifetime; }
    float GetAttractSpeed() const { return m_attractSpeed; }
    const Vector4& GetItemVelocity() const { return m_velocity; }
    const Vector4& GetDrift() const { return m_drift; }
    CActCast* GetPicker() const { return m_picker; }
    ItemState GetState() const { return m_state; }
    bool IsAttract() const { return m_attract != 0; }
    void SetItemVelocity(const Vector4& v) { m_velocity = v; }

private:
    friend class CItemCtrl;

    Vector4 m_velocity;
    Vector4 m_attractVec;
    Vector4 m_drift;
    CActCast* m_picker = nullptr;
    ITEM_KIND m_kind = 0;
    std::int32_t m_phase = kItemFree;
    std::int32_t m_mode = 0;
    float m_age = 0.0f;
    float m_lifetime = kLifetime;
    float m_pickupDelay = kPickupDelay;
    float m_attractSpeed = 0.0f;
    float m_gravity = kGravity;
    float m_maxFall = 100.0f;
    std::int32_t m_effectHandle = -1;
    std::uint8_t m_active = 0;
    std::uint8_t m_attract = 0;
    std::int32_t m_netId = -1;
    std::uint8_t m_netTaken = 0;
    std::uint8_t m_release = 0; // ended: freed when its update returns
    std::int32_t m_value = 0;
    ItemState m_state = nullptr;
};
