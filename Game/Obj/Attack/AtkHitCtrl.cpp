#include "Game/Obj/Attack/AtkHitCtrl.h"

#include "Game/Obj/ActCast/ActCastRegistry.h"

#include <atomic>

namespace {
std::atomic<CAtkHitCtrl*> g_active{nullptr};
} // namespace

CAtkHitCtrl::~CAtkHitCtrl() {
    CAtkHitCtrl* self = this;
    g_active.compare_exchange_strong(self, nullptr);
    if (GetAtkHitSink() == this) {
        SetAtkHitSink(nullptr);
    }
}

CAtkHitCtrl* CAtkHitCtrl::GetActive() {
    return g_active.load(std::memory_order_acquire);
}

void CAtkHitCtrl::Init(CActCastThreadCtrl* registry) {
    m_LiveCount = 0;
    m_pRegistry = registry;
    for (CAtkHitObj& obj : m_Objs) {
        obj.ResetData();
    }
    g_active.store(this, std::memory_order_release);
    SetAtkHitSink(this);
}

void CAtkHitCtrl::Exit() {
    CAtkHitCtrl* self = this;
    g_active.compare_exchange_strong(self, nullptr);
    if (GetAtkHitSink() == this) {
        SetAtkHitSink(nullptr);
    }
    for (CAtkHitObj& obj : m_Objs) {
        obj.Exit();
    }
    m_LiveCount = 0;
    m_pRegistry = nullptr;
}

void CAtkHitCtrl::Update() {
    Vyxlib::CMutexGuard lock(m_Lock);
    std::int32_t n = m_LiveCount;
    if (n < 1) {
        return;
    }
    for (CAtkHitObj& obj : m_Objs) {
        if (n <= 0) {
            break;
        }
        if (!obj.IsActive()) {
            continue;
        }
        if (obj.GetLife() < 0.0f && obj.GetParam().m_life >= 0.0f) {
            obj.Exit();
        } else if (m_pRegistry != nullptr) {
            m_pRegistry->RegistCast(&obj);
        }
        --n;
    }
    // Objects ended in an earlier update still counted: the count falls by the whole shortfall.
    m_LiveCount -= n;
}

std::int32_t CAtkHitCtrl::CreateLocked(const AtkHitParam& param) {
    for (std::int32_t i = 0; i < kObjNum; ++i) {
        CAtkHitObj& obj = m_Objs[static_cast<std::size_t>(i)];
        if (!obj.IsActive()) {
            obj.Start(param);
            ++m_LiveCount;
            return i;
        }
    }
    return -1;
}

std::int32_t CAtkHitCtrl::Create(const AtkHitParam& param) {
    Vyxlib::CMutexGuard lock(m_Lock);
    return CreateLocked(param);
}

AtkHitHandle CAtkHitCtrl::CreateHandle(const AtkHitParam& param) {
    Vyxlib::CMutexGuard lock(m_Lock);
    AtkHitHandle handle;
    handle.index = CreateLocked(param);
    if (handle.index >= 0) {
        handle.serial = m_Objs[static_cast<std::size_t>(handle.index)].GetCastId();
    }
    return handle;
}

void CAtkHitCtrl::Restart(CAtkHitObj* obj, const AtkHitParam& param) {
    if (obj == nullptr) {
        return;
    }
    Vyxlib::CMutexGuard lock(m_Lock);
    obj->Start(param);
}

void CAtkHitCtrl::Remove(std::int32_t index) {
    if (index < 0 || index >= kObjNum) {
        return;
    }
    Vyxlib::CMutexGuard lock(m_Lock);
    CAtkHitObj& obj = m_Objs[static_cast<std::size_t>(index)];
    if (obj.IsActive()) {
        obj.EndLife();
    }
}

void CAtkHitCtrl::Remove(const AtkHitHandle& handle) {
    if (CAtkHitObj* obj = Resolve(handle)) {
        obj->EndLife();
    }
}

CAtkHitObj* CAtkHitCtrl::Resolve(const AtkHitHandle& handle) {
    if (handle.index < 0 || handle.index >= kObjNum) {
        return nullptr;
    }
    // Another job may be starting a freed object anew.
    Vyxlib::CMutexGuard lock(m_Lock);
    CAtkHitObj& obj = m_Objs[static_cast<std::size_t>(handle.index)];
    return obj.IsActive() && obj.GetCastId() == handle.serial ? &obj : nullptr;
}

CAtkHitObj* CAtkHitCtrl::Get(std::int32_t index) {
    return index >= 0 && index < kObjNum ? &m_Objs[static_cast<std::size_t>(index)] : nullptr;
}
