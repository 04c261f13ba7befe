#pragma once
// The story character's role: the playable role with the censoring mosaic of a fully broken costume,
// three effects hung on the busts and the hips while the cast is drawn.

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Role/RolePlayable.h"

#include <cstdint>

class CRoleAdvChara : public CRolePlayable {
public:
    static constexpr std::int32_t kMosaicAnchors = 3;

    std::int32_t Reset() override;
    // On while the applied costume state is 4 (or, with `applied` false, the break level is 4) and the
    // cast is drawable; otherwise the mosaic is removed.
    virtual void UpdateMosaic(bool applied);
    virtual void RemoveMosaic();
    virtual void RefreshMosaic();

    EffectHandle GetMosaicHandle(std::int32_t anchor) const {
        return anchor >= 0 && anchor < kMosaicAnchors ? m_mosaic[anchor] : -1;
    }
    // Whether the character's bust anchors sit on the chest's centre (offset (0, 0, 0.1)) in `form`.
    static bool HasCentredBustMosaic(std::int32_t chara, std::int32_t form);
    std::int32_t GetPendingBreak() const { return m_iPendingBreak; }

private:
    EffectHandle m_mosaic[kMosaicAnchors] = {-1, -1, -1};
};
