#pragma once
// The stage's ambient effects: one weather effect that follows the camera (rain, snow, snowstorm) and
// the looping background effects the stage file places (fire, waterfalls, graves, fire guns, hot
// springs, blossoms), started once per area, culled each frame by distance and view (a hidden effect
// keeps running; only its visible byte changes) and ended before a swap and at exit. Update worker only.

#include "Game/Placement/DataCast.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

namespace Vyxlib {
class CCamera;
}

inline constexpr std::int32_t kFieldEffectSlots = 64;
inline constexpr std::int32_t kFieldEffectLiveCap = 192;

// What the field effects need of the effect controller: live effects by handle.
class IFieldEffectPort {
public:
    virtual ~IFieldEffectPort() = default;
    virtual std::int32_t GetLiveCount() const = 0;
    // A looping effect of `name`; its handle, -1 when none was made.
    virtual std::int32_t Create(const char* name, const Vector4& pos, const Vector4& rot, const Vector4& scale) = 0;
    // False when no live effect has the handle.
    virtual bool GetPos(std::int32_t handle, Vector4* out) const = 0;
    virtual void SetTransform(std::int32_t handle, const Vector4& pos, const Vector4& rot) = 0;
    virtual bool IsVisible(std::int32_t handle) const = 0;
    virtual void SetVisible(std::int32_t handle, bool visible) = 0;
    virtual void End(std::int32_t handle) = 0;
};

// The camera questions of the cull (the engine camera answers them; tests give their own).
class IFieldEffectView {
public:
    virtual ~IFieldEffectView() = default;
    virtual Vector4 GetEye() const = 0;
    virtual float GetYaw() const = 0;
    // Nonzero: the sphere lies outside the view between `nearDistance` and `farDistance`.
    virtual std::uint32_t TestSphere(const Vector4& centre, float radius, float nearDistance,
                                     float farDistance) const = 0;
    virtual float GetNear() const = 0;
};

class CFieldEffectCtrl {
public:
    struct Slot {
        std::int32_t handle = -1;
        std::uint32_t flags = 0; // bit 0 live, 1..16 record index, 17..21 kind
    };

    ~CFieldEffectCtrl() { Exit(); }

    std::int32_t Init();
    void SetUp();
    // The stage file's effect block (category 3, block 0); null binds none.
    void SetData(void* block, std::uint64_t size);
    void SetWeather(std::int32_t kind);
    void SetPort(IFieldEffectPort* port) { m_pPort = port; }
    void SetView(const IFieldEffectView* view) { m_pView = view; }
    void Start();
    void Update(bool cull);
    void Stop();
    void Exit();

    // The kind's effect name into `out` (64 bytes); nothing for kinds outside 0..5.
    static void GetEffectName(std::int32_t kind, char* out);
    Slot* FindFreeSlot();

    std::uint32_t GetWeather() const { return m_Weather & 0xFu; }
    const Slot* GetWeatherSlot() const { return m_pWeather; }
    const Slot* GetSlot(std::int32_t i) const { return m_pPlaced != nullptr ? &m_pPlaced[i] : nullptr; }
    std::int32_t CountLive() const;

private:
    bool Shows(std::int32_t kind, const Vector4& at) const;

    CDataCast m_Cast;
    IFieldEffectPort* m_pPort = nullptr;
    const IFieldEffectView* m_pView = nullptr;
    Slot* m_pWeather = nullptr;
    Slot* m_pPlaced = nullptr;
    std::uint32_t m_Weather = 0;
};
