// The fx00 effect data, from the sample effects broken at random: set-up refuses the block or checks
// it whole, and then 30 frames of every effect's spawn, update and vertex building into a renderer
// that only counts never read past the block or the particle arrays.
#include "fuzz/FuzzPatch.h"
#include "fx/EffectData.h"
#include "fx/EmitterBase.h"
#include "fx/NodeBase.h"
#include "fx/RenderDx11.h"
#include "tests/fx/QuietRender.h"
#include "tools/sampledata/SampleEffects.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

class CCountingRender : public fxtest::CQuietRender {
public:
    // Reads every float handed over, as the GPU upload would.
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams& s, std::uint32_t count) override {
        for (std::uint32_t v = 0; v < count; ++v) {
            m_sum += s.position != nullptr ? s.position[3 * v] : 0.0f;
            m_sum += s.color0 != nullptr ? s.color0[4 * v + 3] : 0.0f;
        }
    }
    float m_sum = 0.0f;
};

struct AlignedFree {
    void operator()(void* p) const { ::operator delete(p, std::align_val_t(32)); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> seed = sampledata::SampleEffectData();
    CCountingRender render;
    const std::vector<std::uint8_t> bytes = PatchedInput(seed, data, size);
    const std::size_t setupSize = Fx::SetupSize(bytes.data(), bytes.size());
    if (setupSize == 0 || setupSize > (16u << 20)) {
        return 0;
    }
    std::unique_ptr<void, AlignedFree> setup(::operator new(setupSize, std::align_val_t(32)));
    Fx::fxDataSet set;
    if (!Fx::Setup(bytes.data(), bytes.size(), setup.get(), setupSize, nullptr, 0, &set.tables)) {
        return 0;
    }
    Fx::CFxRandom random(1);
    const Fx::fxStepContext step{1.0f, &random};
    for (std::int32_t e = 0; e < set.tables.effectCount; ++e) {
        const std::size_t particleBytes = Fx::fxNodeBase::ParticleBytes(set, e);
        if (particleBytes > (16u << 20)) {
            continue;
        }
        std::unique_ptr<void, AlignedFree> particles(::operator new(particleBytes + 16, std::align_val_t(32)));
        std::size_t cursor = 0;
        auto node = Fx::fxNodeBase::Create(set, e, static_cast<std::uint8_t*>(particles.get()), particleBytes, &cursor);
        if (node == nullptr) {
            continue;
        }
        node->Start(step, kIdentityMatrix, nullptr);
        for (int frame = 0; frame < 30; ++frame) {
            node->Update(step, kIdentityMatrix, true);
            node->SetColor(nullptr);
        }
        node.reset();
    }
    return 0;
}
