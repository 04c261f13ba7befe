/*
 * Folds the state of each active character into a running 32-bit hash, where the order of the
 * folds changes the result.
 */
#include "Game/Scene/StageHash.h"

#include "Game/Obj/CastCtrlBase.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <bit>

namespace {

void Fold(StageHash* hash, std::uint32_t word) {
    // FNV-1a over the word's four bytes.
    for (int shift = 0; shift < 32; shift += 8) {
        // The low byte goes first on any platform: 0x01020304 folds 04, 03, 02, 01. The unsigned
        // product wraps by design.
        hash->value = (hash->value ^ ((word >> shift) & 0xFFu)) * 16777619u;
    }
}

} // namespace

void HashCharacters(const CActCastCtrlBase& ctrl, StageHash* hash) {
    const std::int32_t count = ctrl.GetMaxNum();
    for (std::int32_t i = 0; i < count; ++i) {
        const CActCharacter* chara = ctrl.GetActor(i);
        if (chara == nullptr || !chara->IsActive()) {
            continue;
        }
        Vector4 pos;
        chara->GetPos(&pos);
        Fold(hash, static_cast<std::uint32_t>(i));
        Fold(hash, static_cast<std::uint32_t>(chara->GetCharaId()));
        // Raw float bits are folded, so even a last-bit difference in position changes the hash.
        Fold(hash, std::bit_cast<std::uint32_t>(pos.x));
        Fold(hash, std::bit_cast<std::uint32_t>(pos.y));
        Fold(hash, std::bit_cast<std::uint32_t>(pos.z));
        Fold(hash, static_cast<std::uint32_t>(chara->GetActKind()));
        Fold(hash, static_cast<std::uint32_t>(chara->GetActNo()));
        Fold(hash, std::bit_cast<std::uint32_t>(chara->GetVitality()));
        ++hash->characters;
    }
}
