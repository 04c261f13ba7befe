#include "Engine/Effect/EffectCtrl.h"

#include <atomic>

namespace {
// Set and cleared by the owning scene on the update worker; read from the cast jobs too.
std::atomic<CEffectCtrl*> g_pEffectCtrl{nullptr};
} // namespace

void InitEffectParam(EffectRequest* request, std::uint32_t kind) {
    char name[64];
    static_assert(sizeof(name) == sizeof(request->name));
    for (std::size_t i = 0; i < sizeof(name); ++i) {
        name[i] = request->name[i];
    }
    *request = EffectRequest{};
    for (std::size_t i = 0; i < sizeof(name); ++i) {
        request->name[i] = name[i];
    }
    request->kind = kind;
    request->layerMask = kind == 2 ? 1u : 0u;
}

CEffectCtrl* CEffectCtrl::GetActive() {
    return g_pEffectCtrl.load(std::memory_order_acquire);
}

void CEffectCtrl::Init() {
    {
        Vyxlib::CMutexGuard guard(m_lock);
        m_queue = {};
        m_queueCount = 0;
    }
    g_pEffectCtrl.store(this, std::memory_order_release);
}

void CEffectCtrl::Exit() {
    CEffectCtrl* self = this;
    g_pEffectCtrl.compare_exchange_strong(self, nullptr);
    Vyxlib::CMutexGuard guard(m_lock);
    m_queueCount = 0;
}

bool CEffectCtrl::RequestEffect(const EffectRequest& request) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (m_queueCount >= kQueueLength) {
        return false;
    }
    Entry& entry = m_queue[static_cast<std::size_t>(m_queueCount)];
    entry.request = request;
    entry.pending = 1;
    ++m_queueCount;
    return true;
}

std::int32_t CEffectCtrl::GetQueueCount() {
    Vyxlib::CMutexGuard guard(m_lock);
    return m_queueCount;
}

bool CEffectCtrl::GetQueued(std::int32_t index, EffectRequest* out) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (index < 0 || index >= m_queueCount) {
        return false;
    }
    *out = m_queue[static_cast<std::size_t>(index)].request;
    return true;
}
