#pragma once
// Effect data sets for the effect library's tests: a writer's block set up into an aligned buffer.

#include "fx/EffectData.h"
#include "tools/datakit/EffectDataWriter.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace fxtest {

struct AlignedFree {
    void operator()(void* p) const { ::operator delete(p, std::align_val_t(32)); }
};

// Keeps the block and the set-up buffer alive together, as the loader keeps the file.
struct SetupHolder {
    std::vector<std::uint8_t> block;
    std::unique_ptr<void, AlignedFree> buffer;
    std::size_t bufferSize = 0;
    Fx::fxSetupData data;
    bool ok = false;

    explicit SetupHolder(std::vector<std::uint8_t> bytes, const Fx::fxModelIdList* ids = nullptr,
                         std::uint32_t fileId = 14090)
        : block(std::move(bytes)) {
        bufferSize = Fx::SetupSize(block.data(), block.size(), ids);
        buffer.reset(::operator new(bufferSize + 32, std::align_val_t(32)));
        ok = Fx::Setup(block.data(), block.size(), buffer.get(), bufferSize + 32, ids, fileId, &data);
    }
};

// One effect, one placement, one emitter record with its motion and look: the smallest whole data set.
inline datakit::EffectDataWriter OneEmitterWriter(datakit::FxEmitterDesc emitter = {},
                                                  datakit::FxMotionDesc motion = {}, datakit::FxLookDesc look = {},
                                                  datakit::FxPlacementDesc placement = {}) {
    datakit::EffectDataWriter writer;
    writer.AddMotion(std::move(motion));
    writer.AddLook(std::move(look));
    writer.AddEmitter(emitter);
    datakit::FxEffectDesc effect;
    effect.id = datakit::EffectIdOf("test_effect");
    effect.placements.push_back(placement);
    writer.AddEffect(std::move(effect));
    return writer;
}

} // namespace fxtest
