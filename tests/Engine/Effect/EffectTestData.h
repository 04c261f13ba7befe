#pragma once
// Effect data for the effect layer's tests: a few named effects of one emitter each, registered in a
// controller with its own heap, and a stand-in cast for attached effects.

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectOwner.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/support/MemoryRegions.h"
#include "tools/datakit/EffectDataWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace fxgametest {

struct NamedEffect {
    std::string name;
    datakit::FxLookDesc look{};
    datakit::FxEmitterDesc emitter{};
    datakit::FxMotionDesc motion{};
    datakit::FxPlacementDesc placement{};
};

inline NamedEffect Named(const char* name) {
    NamedEffect e;
    e.name = name;
    e.emitter.particleCount = 4;
    e.emitter.interval = 0;
    e.emitter.perEmission = 1;
    e.motion.lifeMin = e.motion.lifeMax = 0.5f; // 30 frames
    e.placement.drawFlags = 0;                  // the late draw
    return e;
}

// One effect record per entry, each with its own emitter, motion and look.
inline std::vector<std::uint8_t> EffectBlock(const std::vector<NamedEffect>& effects) {
    datakit::EffectDataWriter writer;
    for (const NamedEffect& e : effects) {
        const std::int32_t motion = writer.AddMotion(e.motion);
        const std::int32_t look = writer.AddLook(e.look);
        datakit::FxEmitterDesc emitter = e.emitter;
        emitter.motion = static_cast<std::uint64_t>(motion);
        emitter.look = static_cast<std::uint64_t>(look);
        const std::int32_t record = writer.AddEmitter(emitter);
        datakit::FxEffectDesc effect;
        effect.id = datakit::EffectIdOf(e.name);
        datakit::FxPlacementDesc placement = e.placement;
        placement.emitter = static_cast<std::int16_t>(record);
        effect.placements.push_back(placement);
        writer.AddEffect(std::move(effect));
    }
    return writer.Build();
}

inline EffectRequest Request(const char* name, std::uint32_t kind = 0) {
    EffectRequest r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    InitEffectParam(&r, kind);
    return r;
}

// A texture array of `n` images that binds nothing.
class ImageArray : public Vyxlib::CTextureBase {
public:
    explicit ImageArray(std::int32_t n) : m_count(n) {}
    std::int32_t GetImageCount() const override { return m_count; }

private:
    std::int32_t m_count;
};

// A controller with a heap of its own and the blocks it registered (kept alive as the loader keeps files).
struct ControllerRig {
    valkor::test::MemoryRegions regions; // the data sets' blocks
    CEffectCtrl ctrl;
    std::vector<std::vector<std::uint8_t>> blocks;
    ImageArray textures{4};

    explicit ControllerRig(std::uint32_t heapSize = 0) {
        ctrl.Init();
        ctrl.SetupBuffer(nullptr, heapSize);
        ctrl.SetTextureNameLookup(nullptr);
    }
    ~ControllerRig() { ctrl.Exit(); }
    std::int32_t Register(const std::vector<NamedEffect>& effects, std::int32_t fileId = 14090) {
        blocks.push_back(EffectBlock(effects));
        const std::vector<std::uint8_t>& b = blocks.back();
        EffectFileParts parts;
        parts.texture = &textures;
        return ctrl.CreateEffectData(b.data(), b.size(), fileId, nullptr, 0, -1, parts);
    }
    // One frame as the scene runs it: update, then the sync walk.
    void Frame(float step = 1.0f) {
        ctrl.Update(step);
        ctrl.Sync();
    }
};

// A stand-in for the cast an attached effect follows; the hooks read it back from the pointer.
struct FakeOwner {
    Matrix44 joint = kIdentityMatrix;
    bool active = true;
    bool hidden = false;
    float yaw = 0.0f;
    const CCast* AsCast() const { return reinterpret_cast<const CCast*>(this); }
    static const FakeOwner& Of(const CCast* cast) { return *reinterpret_cast<const FakeOwner*>(cast); }
};

inline EffectOwnerHooks FakeOwnerHooks() {
    EffectOwnerHooks hooks;
    hooks.isActive = [](const CCast* c) { return FakeOwner::Of(c).active; };
    hooks.isHidden = [](const CCast* c) { return FakeOwner::Of(c).hidden; };
    hooks.jointMatrix = [](const CCast* c, std::int32_t, std::int32_t, const Vector4*, Matrix44* out) {
        *out = FakeOwner::Of(c).joint;
        return true;
    };
    hooks.restMatrix = [](const CCast*, std::int32_t, std::int32_t, Matrix44* out) {
        *out = kIdentityMatrix;
        return true;
    };
    hooks.jointByName = [](const CCast*, std::int32_t, const char*) { return -1; };
    hooks.yaw = [](const CCast* c) { return FakeOwner::Of(c).yaw; };
    return hooks;
}

} // namespace fxgametest
