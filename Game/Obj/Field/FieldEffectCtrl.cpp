/*
 * Runs a field's ambient effects through a port that knows them only by handle. SetUp allocates
 * the slots, SetData and SetWeather choose what to play, and Start creates the effects from the
 * weather value and the placement records. Update then moves the weather with the view and shows
 * or hides the placed effects, until Stop ends them. Exit frees both slot blocks but ends no
 * effect, so Stop has to run before it, while the port is still set.
 */
#include "Game/Obj/Field/FieldEffectCtrl.h"

#include "Engine/Memory/MemoryCtrl.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct KindInfo {
    const char* name;
    // Radius of the sphere that Shows tests against the view.
    float size;
};

constexpr KindInfo kKinds[6] = {{"bg_fire", 0.02f},  {"bg_waterfall", 0.035f}, {"bg_grave", 0.08f},
                                {"bg_firegun", 0.02f}, {"bg_onsen", 0.5f},       {"bg_sakura", 0.3f}};
// Entry 0 is null because weather 0 means none; Start skips it before the lookup.
constexpr const char* kWeatherNames[4] = {nullptr, "bg_rain", "bg_snow", "bg_snowstorm"};
constexpr float kFarLimit = 300.0f;
constexpr std::uint32_t kLive = 1u;

// Reads the kind back from where Start packs it. Record 5 of kind 2 gives flags 1 + (5 << 1) + (2
// << 17) = 262155, and shifting that right by 17 gives 2 again.
std::uint32_t KindOf(std::uint32_t flags) {
    return (flags >> 17) & 31u;
}

} // namespace

std::int32_t CFieldEffectCtrl::Init() {
    m_Weather = 0;
    m_pView = nullptr;
    m_pWeather = nullptr;
    m_pPlaced = nullptr;
    return 0;
}

void CFieldEffectCtrl::SetUp() {
    if (m_pWeather == nullptr) {
        m_pWeather = static_cast<Slot*>(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, sizeof(Slot)));
    }
    if (m_pPlaced == nullptr) {
        m_pPlaced = static_cast<Slot*>(
            MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, sizeof(Slot) * kFieldEffectSlots));
    }
    if (m_pWeather != nullptr) {
        *m_pWeather = Slot{};
    }
    // Slots are wiped even when their memory is kept from an earlier call, so a handle still held
    // in one is forgotten here.
    for (std::int32_t i = 0; m_pPlaced != nullptr && i < kFieldEffectSlots; ++i) {
        m_pPlaced[i] = Slot{};
    }
}

void CFieldEffectCtrl::SetData(void* block, std::uint64_t size) {
    m_Cast.Exit();
    if (block != nullptr) {
        m_Cast.SetData(block, size);
    }
}

void CFieldEffectCtrl::SetWeather(std::int32_t kind) {
    // Clamps to the range of kWeatherNames, which Start indexes without a check: -2 becomes 0 and
    // 7 becomes 3.
    const std::uint32_t k = kind < 0 ? 0u : static_cast<std::uint32_t>(kind > 3 ? 3 : kind);
    m_Weather = (m_Weather & ~0xFu) | k;
}

void CFieldEffectCtrl::GetEffectName(std::int32_t kind, char* out) {
    if (kind >= 0 && kind < 6) {
        std::snprintf(out, 64, "%s", kKinds[kind].name);
    }
}

// Goes by the live bit alone; a stopped slot may still hold its old handle. Null means full or not
// set up.
CFieldEffectCtrl::Slot* CFieldEffectCtrl::FindFreeSlot() {
    for (std::int32_t i = 0; m_pPlaced != nullptr && i < kFieldEffectSlots; ++i) {
        if ((m_pPlaced[i].flags & kLive) == 0) {
            return &m_pPlaced[i];
        }
    }
    return nullptr;
}

std::int32_t CFieldEffectCtrl::CountLive() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; m_pPlaced != nullptr && i < kFieldEffectSlots; ++i) {
        n += (m_pPlaced[i].flags & kLive) != 0 ? 1 : 0;
    }
    return n;
}

// Needs a Stop since the last Start: a second run overwrites the weather handle and places every
// record again in the remaining slots.
void CFieldEffectCtrl::Start() {
    if (m_pPort == nullptr || m_pWeather == nullptr || m_pPlaced == nullptr) {
        return;
    }
    const std::uint32_t weather = GetWeather();
    if (weather != 0) {
        const Vector4 one{1.0f, 1.0f, 1.0f, 1.0f};
        m_pWeather->handle = m_pPort->GetLiveCount() < kFieldEffectLiveCap
                                 ? m_pPort->Create(kWeatherNames[weather], Vector4{}, Vector4{}, one)
                                 : -1;
        // Marked live even with handle -1, so Update and Stop test the handle as well as the bit.
        m_pWeather->flags |= kLive;
    }
    for (std::int32_t i = 0; i < m_Cast.GetRecordNum(); ++i) {
        PlacementRecord rec{};
        if (!m_Cast.GetData(&rec, i)) {
            continue;
        }
        const std::uint32_t kind = rec.effect.EffectKind;
        if (kind >= 6) {
            continue; // no effect of that kind
        }
        Slot* slot = FindFreeSlot();
        // Nothing in this loop frees a slot, so once they are full the later records cannot fit
        // either.
        if (slot == nullptr) {
            break;
        }
        const stPlacementHead& h = rec.head;
        const std::int32_t handle =
            m_pPort->GetLiveCount() < kFieldEffectLiveCap
                ? m_pPort->Create(kKinds[kind].name, Vector4{h.pos[0], h.pos[1], h.pos[2], 1.0f},
                                  Vector4{h.rot[0], h.rot[1], h.rot[2], 1.0f},
                                  Vector4{h.scale[0], h.scale[1], h.scale[2], 1.0f})
                : -1;
        // A slot is claimed only after a successful create, so a refused record leaves it free for
        // the next one.
        if (handle >= 0) {
            slot->handle = handle;
            slot->flags = (slot->flags & ~0x3FFFFFu) | kLive | (static_cast<std::uint32_t>(i & 0xFFFF) << 1) |
                          ((kind & 31u) << 17);
        }
    }
}

bool CFieldEffectCtrl::Shows(std::int32_t kind, const Vector4& at) const {
    const Vector4 eye = m_pView->GetEye();
    const float dx = at.x - eye.x;
    const float dy = at.y - eye.y;
    const float dz = at.z - eye.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Kind 2 is hidden beyond 130 units and shown within 10 whatever the view; between the two the
    // sphere test decides. Kind 3 is shown within 30 in the same way, which keeps it on when it is
    // close but behind the camera.
    if (kind == 2) {
        if (d > 130.0f) {
            return false;
        }
        if (d <= 10.0f) {
            return true;
        }
    } else if (kind == 3 && d <= 30.0f) {
        return true;
    }
    const float radius = kind >= 0 && kind < 6 ? kKinds[kind].size : 0.0f;
    return m_pView->TestSphere(at, radius, m_pView->GetNear(), kFarLimit) == 0;
}

void CFieldEffectCtrl::Update(bool cull) {
    if (m_pPort == nullptr || m_pPlaced == nullptr) {
        return;
    }
    if (m_pView != nullptr && m_pWeather != nullptr && (m_pWeather->flags & kLive) != 0 && m_pWeather->handle >= 0) {
        Vector4 unused;
        // The position is not used; the call only tells whether the effect still lives.
        if (m_pPort->GetPos(m_pWeather->handle, &unused)) {
            const Vector4 eye = m_pView->GetEye();
            const float yaw = m_pView->GetYaw();
            // Keeps the weather 5 units ahead of the eye at eye height: yaw 0 adds 5 to z, and a
            // quarter turn adds 5 to x.
            m_pPort->SetTransform(m_pWeather->handle,
                                  Vector4{eye.x + 5.0f * std::sin(yaw), eye.y, eye.z + 5.0f * std::cos(yaw), 1.0f},
                                  Vector4{0.0f, yaw, 0.0f, 1.0f});
        }
    }
    for (std::int32_t i = 0; i < kFieldEffectSlots; ++i) {
        const Slot& slot = m_pPlaced[i];
        if ((slot.flags & kLive) == 0) {
            continue;
        }
        Vector4 at;
        if (!m_pPort->GetPos(slot.handle, &at)) {
            continue;
        }
        // Without culling or without a view everything is shown, which also brings back effects
        // hidden earlier.
        const bool show = !cull || m_pView == nullptr || Shows(static_cast<std::int32_t>(KindOf(slot.flags)), at);
        // Written only when the decision changes.
        if (m_pPort->IsVisible(slot.handle) != show) {
            m_pPort->SetVisible(slot.handle, show);
        }
    }
}

void CFieldEffectCtrl::Stop() {
    if (m_pPort == nullptr) {
        return;
    }
    if (m_pWeather != nullptr && (m_pWeather->flags & kLive) != 0) {
        if (m_pWeather->handle >= 0) {
            m_pPort->End(m_pWeather->handle);
        }
        m_pWeather->flags &= ~kLive;
        m_pWeather->handle = -1;
    }
    for (std::int32_t i = 0; m_pPlaced != nullptr && i < kFieldEffectSlots; ++i) {
        Slot& slot = m_pPlaced[i];
        if ((slot.flags & kLive) != 0) {
            slot.flags &= ~kLive;
            m_pPort->End(slot.handle);
        }
    }
}

void CFieldEffectCtrl::Exit() {
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_pWeather);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_pPlaced);
    m_pWeather = nullptr;
    m_pPlaced = nullptr;
    m_Cast.Exit();
}
