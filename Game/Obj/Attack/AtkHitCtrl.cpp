/*
 * Runs a fixed pool of attack hits whose slots are started, registered each frame and later
 * cleared. Creation takes the first inactive slot under m_Lock; Update hands the live ones to the
 * registry in sorted order and marks the spent ones in m_Ending; Sync then clears the marked ones.
 * Between those two steps a marked slot still reads as active, so creation cannot take it, while
 * Resolve already refuses it.
 */
#include "Game/Obj/Attack/AtkHitCtrl.h"

#include "Game/Obj/ActCast/ActCastRegistry.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
std::atomic<CAtkHitCtrl*> g_active{nullptr};
} // namespace

CAtkHitCtrl::~CAtkHitCtrl() {
    CAtkHitCtrl* self = this;
    // Withdraws the pointer if it still names this pool, so a pool whose place another Init has
    // taken leaves the newer one published.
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
    m_Ending.fill(0);
    // Published after the objects are reset, so a thread that finds the pool here also sees the
    // reset slots.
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
    m_Ending.fill(0);
    m_LiveCount = 0;
    m_pRegistry = nullptr;
}

void CAtkHitCtrl::Update() {
    Vyxlib::CMutexGuard lock(m_Lock);
    std::int32_t n = m_LiveCount;
    if (n < 1) {
        return;
    }
    std::int32_t ended = 0;
    std::size_t live = 0;
    for (std::size_t i = 0; i < m_Objs.size(); ++i) {
        CAtkHitObj& obj = m_Objs[i];
        if (n <= 0) {
            break;
        }
        if (!obj.IsActive() || m_Ending[i] != 0) {
            continue;
        }
        // A life of exactly 0 still gets registered; the second test spares objects whose block
        // gave a negative lifetime.
        if (obj.GetLife() < 0.0f && obj.GetParam().m_life >= 0.0f) {
            // Last frame's draw list may still hold it: the sync walk clears it.
            m_Ending[i] = 1;
            ++ended;
        } else {
            m_Order[live++] = static_cast<std::int16_t>(i);
        }
        // Counting down lets the walk stop early, and what is left of n is the shortfall: a count
        // of 5 with four found, one of them spent, leaves n 1 and ended 1, so 3 remain.
        --n;
    }
    if (m_pRegistry != nullptr) {
        // Slots go to creators in the order their jobs happened to run; the owners' serials and each
        // owner's own creation order do not hang on that.
        const auto key = [this](std::int16_t i) {
            const CAtkHitObj& obj = m_Objs[static_cast<std::size_t>(i)];
            const CActCast* owner = obj.GetParam().m_pOwner;
            // Pairs compare by owner serial first: (7,20), (3,22), (3,21) become (3,21), (3,22),
            // (7,20). A hit without an owner uses 0.
            return std::pair{owner != nullptr ? owner->GetCastId() : 0u, obj.GetCastId()};
        };
        std::sort(m_Order.begin(), m_Order.begin() + static_cast<std::ptrdiff_t>(live),
                  [&key](std::int16_t a, std::int16_t b) { return key(a) < key(b); });
        for (std::size_t k = 0; k < live; ++k) {
            m_pRegistry->RegistCast(&m_Objs[static_cast<std::size_t>(m_Order[k])]);
        }
    }
    // The count leaves nothing behind: what ended here and any shortfall both come off at once, so
    // after each update it is the number of active objects.
    m_LiveCount -= n + ended;
}

void CAtkHitCtrl::Sync() {
    Vyxlib::CMutexGuard lock(m_Lock);
    for (std::size_t i = 0; i < m_Objs.size(); ++i) {
        if (m_Ending[i] != 0) {
            m_Objs[i].Exit();
            m_Ending[i] = 0;
        }
    }
}

// The caller must hold m_Lock: finding a free slot and starting it have to be one step, or two
// creators could take the same one.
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
        // Read under the lock that covered the start, so the serial belongs to this attack.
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
    // Started again before the sync walk cleared it: it lives on.
    const auto i = obj - m_Objs.data();
    if (i >= 0 && i < kObjNum) {
        m_Ending[static_cast<std::size_t>(i)] = 0;
    }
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
    const auto i = static_cast<std::size_t>(handle.index);
    CAtkHitObj& obj = m_Objs[i];
    // A handle {4, 17} stops resolving once Update marks slot 4, and stays refused when the slot
    // is started anew under another serial.
    return obj.IsActive() && m_Ending[i] == 0 && obj.GetCastId() == handle.serial ? &obj : nullptr;
}

CAtkHitObj* CAtkHitCtrl::Get(std::int32_t index) {
    // Checks the range alone, so free and spent objects are returned too.
    return index >= 0 && index < kObjNum ? &m_Objs[static_cast<std::size_t>(index)] : nullptr;
}
