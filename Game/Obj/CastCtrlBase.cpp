/*
 * Gives the neutral answers of a controller without characters, and builds a search, a count and
 * two broadcasts on the enumeration a derived class supplies. These walk the GetMaxNum indices and
 * skip each null from GetActor, so a controller may leave holes between its characters. One atomic
 * switch for character control stands apart from the controllers and starts on.
 */
#include "Game/Obj/CastCtrlBase.h"

#include "Game/Obj/Chara/ActCharacter.h"

namespace {
std::atomic<std::uint8_t> g_charaControl{1};
} // namespace

void SetCharaControlEnable(std::uint8_t on) {
    g_charaControl.store(on != 0 ? 1 : 0);
}

bool IsCharaControlEnable() {
    return g_charaControl.load() != 0;
}

CActCastCtrlBase::~CActCastCtrlBase() {
    m_bEnable = 1;
}

std::int32_t* CActCastCtrlBase::GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const {
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        out[k] = 0;
    }
    return out;
}

void CActCastCtrlBase::SetCastPool(void* const[kCastPoolCount]) {}

float CActCastCtrlBase::GetAttackWeight(const CActCharacter*, std::int32_t, const CActCast*) const {
    return 1.0f;
}

CActCharacter* CActCastCtrlBase::GetActor(std::int32_t) const {
    return nullptr;
}

CActCharacter* CActCastCtrlBase::SearchNearest(const CActCharacter* chara, bool bActiveOnly,
                                               bool bOtherTeamOnly) const {
    std::int32_t left = GetNum();
    const std::int32_t max = GetMaxNum();
    if (left < 1 || max < 1 || chara == nullptr) {
        return nullptr;
    }
    Vector4 from;
    chara->GetPos(&from);
    CActCharacter* best = nullptr;
    float bestDist = 0.0f;
    // Ends early once GetNum active characters were met: with 3 of them at indices 0, 4 and 7 out
    // of 16, index 8 is not looked at.
    for (std::int32_t i = 0; left >= 1 && i < max; ++i) {
        CActCharacter* other = GetActor(i);
        if (other == nullptr || !other->IsActive()) {
            continue;
        }
        // The managed count is of active characters: once all were seen, nobody is left.
        --left;
        // Skipped only after the countdown, because the character may itself be one of those
        // GetNum counts.
        if (other == chara) {
            continue;
        }
        if (bOtherTeamOnly && other->GetTeam() == chara->GetTeam()) {
            continue;
        }
        if (bActiveOnly && !other->IsDrawable()) {
            continue;
        }
        Vector4 at;
        other->GetPos(&at);
        const float dx = at.x - from.x;
        const float dy = at.y - from.y;
        const float dz = at.z - from.z;
        // The squared distance gives the same order as the true one without a square root; height
        // counts as much as the ground plane.
        const float dist = dx * dx + dy * dy + dz * dz;
        // The null test takes the first candidate whatever bestDist holds; after that only a
        // strictly smaller distance replaces it.
        if (best == nullptr || dist < bestDist) {
            best = other;
            bestDist = dist;
        }
    }
    return best;
}

// Both walks below cover every index, not only the first GetNum: the enemy controller's slots are
// sparse, and one above the count would otherwise keep its looping sounds after "stop all".
std::int32_t CActCastCtrlBase::GetOtherTeamNum(const CActCharacter* chara) const {
    if (chara == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    const std::int32_t max = GetMaxNum();
    for (std::int32_t i = 0; i < max; ++i) {
        const CActCharacter* other = GetActor(i);
        // Null must be tested first, as the walk runs over empty indices too.
        if (other != nullptr && other->GetTeam() != chara->GetTeam()) {
            ++count;
        }
    }
    return count;
}

void CActCastCtrlBase::BroadcastA(const CPolyTouch* a, const CPolyTouch* b) {
    const std::int32_t max = GetMaxNum();
    for (std::int32_t i = 0; i < max; ++i) {
        CActCharacter* chara = GetActor(i);
        if (chara != nullptr) {
            chara->SetTouchData(a, b, nullptr);
        }
    }
}

void CActCastCtrlBase::BroadcastB() {
    const std::int32_t max = GetMaxNum();
    for (std::int32_t i = 0; i < max; ++i) {
        CActCharacter* chara = GetActor(i);
        if (chara != nullptr) {
            chara->StopSounds();
        }
    }
}
