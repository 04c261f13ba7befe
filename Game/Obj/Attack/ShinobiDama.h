#pragma once
// A ninja bomb: the thrown form of the ninja item a character holds. By the item's kind it flies in
// an arc and explodes into a hit with a full status build-up, acts at once on the thrower and drops,
// or scatters caltrops on its first contact.

#include "Game/Obj/Attack/Bullet.h"

#include <cstdint>

// Ninja item kinds 9..18 (21: caltrops).
inline constexpr std::int32_t kShinobiItemFirst = 9;
inline constexpr std::int32_t kShinobiItemLast = 18;
inline constexpr std::int32_t kShinobiCaltrops = 21;
inline bool IsShinobiItem(std::int32_t kind) {
    return kind >= kShinobiItemFirst && kind <= kShinobiItemLast;
}
inline bool IsShinobiBombItem(std::int32_t kind) {
    return kind >= 9 && kind <= 13;
}
inline std::int32_t GetShinobiIndex(std::int32_t kind) {
    return kind - kShinobiItemFirst;
}
// The flight effect of a ninja item (the items show it too), 0 outside the kinds.
EffectId GetShinobiEffect(std::int32_t kind);
// The explosion effect of kinds 9..13, 0 otherwise.
EffectId GetShinobiExplosion(std::int32_t kind);

// What the bomb asks of the stage's items and gimmicks (RegisterObjectBombHooks fills them); an empty
// entry does nothing. The thrower's side (its held item, level and the acts of kinds 14 to 17) is the
// character's own.
struct ShinobiDamaHooks {
    void (*dropItems)(const Vector4& pos) = nullptr;
    void (*summonRide)(const Vector4& pos, const Vector4& rot, std::int32_t kind) = nullptr;
};
void SetShinobiDamaHooks(const ShinobiDamaHooks& hooks);
const ShinobiDamaHooks& GetShinobiDamaHooks();

class CShinobiDama : public CBullet {
public:
    const char* GetClassName() const override { return "CShinobiDama"; }

    void Exit() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    std::uint32_t MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                std::uint32_t mask, std::int32_t* floorAttribute) override;
    void Start(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam* blast) override;
    void Explode(const TouchHit* contact) override;

    // False (nothing started) for a held item of no ninja kind.
    bool Setup();
    void ScatterCaltrops();
    void DropItems();

    std::int32_t GetItemKind() const { return m_iItemKind; }

private:
    std::int32_t m_iItemKind = -1;
};
