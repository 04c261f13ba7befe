#include "Game/Global/HitStopCtrl.h"

namespace {
// Update worker only, like every use of the controller.
CHitStopCtrl* g_hitStopCtrl = nullptr;
} // namespace

CHitStopCtrl* CHitStopCtrl::GetRegistered() {
    return g_hitStopCtrl;
}

void CHitStopCtrl::Init() {
    g_hitStopCtrl = this;
    Reset();
}

void CHitStopCtrl::Exit() {
    Reset();
    if (g_hitStopCtrl == this) {
        g_hitStopCtrl = nullptr;
    }
}

void CHitStopCtrl::Reset() {
    m_fRemaining = 0.0f;
    m_fTimeScale = 1.0f;
    m_bActive = 0;
}

void CHitStopCtrl::Start(float duration, float scale) {
    if (duration <= 0.0001f) {
        return;
    }
    if (m_bActive != 0 && m_fRemaining > duration) {
        return;
    }
    m_fRemaining = duration;
    m_fTimeScale = scale;
    m_bActive = 1;
}

void CHitStopCtrl::Update(float dt) {
    if (m_bActive == 0) {
        return;
    }
    if (m_fRemaining <= 0.0f) {
        m_fTimeScale = 1.0f;
        m_bActive = 0;
        return;
    }
    if (m_fRemaining < dt) {
        // A long step eases part of the way so the stop does not end with a jump.
        if (dt > 0.5f) {
            m_fTimeScale += (1.0f - m_fTimeScale) * m_fRemaining / dt;
        } else {
            m_fTimeScale = 1.0f;
        }
    }
    m_fRemaining -= dt;
}
