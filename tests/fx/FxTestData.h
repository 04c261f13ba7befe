/*
 * Builds effect data in memory and records what the particle kinds draw, so the tests need no
 * effect file. A writer's block goes through SetupHolder, which runs the library's size and set-up
 * calls, and EmitterRig then makes one emitter object per record on top of the resulting tables.
 * Emissions and draws go through the rig's emitters, and CRecordingRender keeps each draw as plain
 * vectors that a test can index afterwards. The rig holds pointers into itself, so it has to stay
 * at the address where it was built.
 */
#pragma once
// Effect data sets for the effect library's tests: a writer's block set up into an aligned buffer.

#include "fx/EffectData.h"
#include "tools/datakit/EffectDataWriter.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace fxtest {

// The alignment given here has to equal the one used in the matching operator new calls below;
// freeing with another alignment is undefined. A unique_ptr to void also has no default deleter.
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
        // The member block is used because the parameter has been moved from by now. The 32 spare
        // bytes are both allocated and reported to Setup, so the two sizes must change together.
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

#include "Source_Dx11/Graphic/Texture.h"
#include "fx/EmitterBase.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"
#include "tests/fx/QuietRender.h"

#include <cstring>
#include <string>

namespace fxtest {

// A data set with one emitter object per emitter record (children bound the data set's way), their
// particle arrays and four stand-in textures.
struct EmitterRig {
    SetupHolder holder;
    // Emitters are given the address of this member, and step below holds the address of random.
    Fx::fxDataSet set;
    std::unique_ptr<void, AlignedFree> particleMemory; // outlives the emitters, which end its records
    std::vector<std::unique_ptr<Fx::fxEmitterBase>> emitters;
    std::vector<Fx::fxEmitterBase*> emitterPointers;
    Vyxlib::CTextureBase textures[4];
    std::vector<Vyxlib::CTextureBase*> texturePointers;
    // A fixed seed per rig: two rigs built from equal data draw the same random sequence, whatever
    // other rigs do.
    Fx::CFxRandom random{4242};
    Fx::fxStepContext step{1.0f, &random};

    explicit EmitterRig(std::vector<std::uint8_t> bytes) : holder(std::move(bytes)) {
        if (!holder.ok) {
            // After a refused set-up there are no emitters, so a test must check holder.ok before
            // it calls Emitter, Emit or Alive.
            return;
        }
        set.tables = holder.data;
        for (auto& t : textures) {
            texturePointers.push_back(&t);
        }
        set.textures = texturePointers.data();
        set.textureCount = 4;
        std::size_t bytesNeeded = 0;
        // The first pass creates the objects and adds up their particle bytes; the second binds
        // them. The pointer table must be complete before binding, since emitter 0 may name
        // emitter 1 as its child.
        for (std::int32_t i = 0; i < set.tables.emitterCount; ++i) {
            emitters.push_back(std::make_unique<Fx::fxEmitterBase>());
            emitterPointers.push_back(emitters.back().get());
            bytesNeeded += Fx::fxEmitterBase::ParticleArrayBytes(set.tables.emitters[i].particleCount);
        }
        // Taken after the loop, because push_back can move the vector's storage.
        set.emitters = emitterPointers.data();
        set.emitterObjectCount = static_cast<std::int32_t>(emitterPointers.size());
        particleMemory.reset(::operator new(bytesNeeded + 16, std::align_val_t(32)));
        auto* cursor = static_cast<std::uint8_t*>(particleMemory.get());
        for (std::int32_t i = 0; i < set.tables.emitterCount; ++i) {
            Fx::fxEmitterBase& e = *emitters[static_cast<std::size_t>(i)];
            e.SetEffectData(&set);
            e.SetDefinition(&set.tables.emitters[i]);
            // CreateParticles returns the end of the array it laid out, so the arrays follow one
            // another in the single allocation.
            cursor = e.CreateParticles(cursor);
        }
    }
    Fx::fxEmitterBase& Emitter(std::size_t i = 0) { return *emitters[i]; }
    // One emission at the identity, as a node's first frame makes it.
    void Emit(std::size_t i = 0) {
        Emitter(i).Emit(step, kIdentityMatrix, kIdentityMatrix, kIdentityMatrix, {1, 1, 1, 1}, nullptr, nullptr);
    }
    std::int32_t Alive(std::size_t i = 0) {
        std::int32_t n = 0;
        for (std::int32_t k = 0; k < Emitter(i).particleCount; ++k) {
            n += Emitter(i).Particle(k).IsAlive() ? 1 : 0;
        }
        return n;
    }
};

// Every draw the kinds hand the renderer, with its streams copied out.
class CRecordingRender : public CQuietRender {
public:
    // A stream the draw did not supply stays an empty vector, so the accessors below may be used
    // only for streams that are present.
    struct DrawCall {
        std::uint32_t tag = 0;
        Fx::fxTopology topology = Fx::fxTopology::kNone;
        std::uint32_t mask = 0;
        std::uint32_t count = 0;
        std::vector<float> position, color0, color1, uv0, uv1;
        Matrix44 model;
        float param0 = 0, param1 = 0, param2 = 0;

        // Reads the tag's four bytes in memory order, which gives text such as "fxbb" to compare
        // with.
        std::string Tag() const { return std::string(reinterpret_cast<const char*>(&tag), 4); }
        Vector4 Position(std::uint32_t v) const {
            return {position[3 * v], position[3 * v + 1], position[3 * v + 2], 1.0f};
        }
        Vector4 Color(std::uint32_t v) const {
            return {color0[4 * v], color0[4 * v + 1], color0[4 * v + 2], color0[4 * v + 3]};
        }
        Vector4 Offset(std::uint32_t v) const {
            return {color1[4 * v], color1[4 * v + 1], color1[4 * v + 2], color1[4 * v + 3]};
        }
    };

    void SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t, std::int32_t slot) override {
        if (slot >= 0 && slot < 4) {
            slots[slot] = texture;
        }
    }
    void ClearTextures() override {
        for (auto& s : slots) {
            s = nullptr;
        }
    }
    void Draw(const Fx::fxShaderAccessorDx11& accessor, Fx::fxTopology topology, const Fx::fxStreams& s,
              std::uint32_t count) override {
        DrawCall call;
        call.tag = accessor.GetShader();
        call.topology = topology;
        call.mask = s.Mask();
        call.count = count;
        const auto copy = [&](const float* stream, std::uint32_t floats, std::vector<float>& out) {
            if (stream != nullptr) {
                // The length is floats per vertex times vertices: a quad of 6 vertices copies 18
                // position floats and 24 colour floats.
                out.assign(stream, stream + std::size_t{floats} * count);
            }
        };
        copy(s.position, 3, call.position);
        copy(s.color0, 4, call.color0);
        copy(s.color1, 4, call.color1);
        copy(s.uv0, 2, call.uv0);
        copy(s.uv1, 2, call.uv1);
        // The matrix and parameters live in the global shader set and can change before the next
        // draw, so they are read now.
        call.model = Fx::GetShaderSet().GetModelMatrix();
        call.param0 = Fx::GetShaderSet().GetParam0();
        call.param1 = Fx::GetShaderSet().GetParam1();
        call.param2 = Fx::GetShaderSet().GetParam2();
        draws.push_back(std::move(call));
    }

    std::vector<DrawCall> draws;
    Vyxlib::CTextureBase* slots[4] = {};
};

} // namespace fxtest
