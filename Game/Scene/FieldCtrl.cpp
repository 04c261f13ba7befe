#include "Game/Scene/FieldCtrl.h"

#include "Engine/Touch/FieldTouch.h"

namespace {
// Set and cleared by the stage that owns the control.
CFieldCtrl* g_fieldCtrl = nullptr;
} // namespace

CFieldCtrl* CFieldCtrl::GetActive() {
    return g_fieldCtrl;
}

void CFieldCtrl::Init(CFieldTouch* touch) {
    m_pTouch = touch;
    g_fieldCtrl = this;
}

void CFieldCtrl::Exit() {
    m_pTouch = nullptr;
    if (g_fieldCtrl == this) {
        g_fieldCtrl = nullptr;
    }
}

bool CFieldCtrl::CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask,
                              bool nearest) const {
    if (m_pTouch == nullptr || !m_pTouch->IsReady()) {
        return false;
    }
    bool found = false;
    for (std::int32_t n = 0; n < 2; ++n) {
        TouchHit candidate;
        if (!m_pTouch->GetData(n).CheckSegmentTree(&candidate, start, end, mask)) {
            continue;
        }
        if (!found || candidate.t < hit->t) {
            *hit = candidate;
        }
        found = true;
        if (!nearest) {
            break;
        }
    }
    return found;
}
