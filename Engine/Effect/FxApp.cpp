/*
 * Runs one effect of a data set as a node: its placements, the emitter chain under each, and their
 * particles. The order is Init, SetEffect, BindPlacements with an array of emitters, then
 * BindParticles with a block of at least GetParticleMemory bytes; after that Step advances the
 * node and the Draw methods render it. Drawing also depends on the process-wide state behind
 * fxAppSystem (pass, layer mode, texture swaps, matrices), which the caller sets before each
 * effect. Emitters and particle memory belong to the caller, though Destroy ends the emitters'
 * lifetime.
 */
#include "Engine/Effect/FxApp.h"

#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "fx/Kinds.h"
#include "fx/ShaderDx11.h"

#include <cstring>

namespace {

constexpr std::int32_t kMaxChain = 5;
constexpr std::uint8_t kDrawNever = 2;
constexpr std::uint8_t kLifeLoop = 1;
constexpr std::uint8_t kKindModel = 4;
constexpr std::uint8_t kKindDistortion = 12;
constexpr std::uint8_t kKindNoExtra = 18;
// Indexed by pass and compared with a look's sort: sort 0 draws in pass 0 and sort 1 in pass 2.
// The -1 keeps these looks out of pass 1, where the ordinary ones draw.
constexpr std::int32_t kPassTable[3] = {0, -1, 1};

// Render worker only: one effect is drawn at a time.
struct DrawGlobals {
    std::int32_t pass = -1;
    bool layerMode = false;
    bool drawnInLayerMode = false;
    fxTextureSwap swaps[2];
    std::int32_t swapCount = 0;
    Matrix44 effect = kIdentityMatrix;
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix44 scaleMatrix = kIdentityMatrix;
};
DrawGlobals g_draw;

// The emitter chain of a placement, at most five deep as the node walks it.
template <typename F> void ForChain(Fx::fxEmitterBase* head, F&& f) {
    Fx::fxEmitterBase* e = head;
    for (std::int32_t depth = 0; e != nullptr && depth < kMaxChain; ++depth, e = e->Child()) {
        f(static_cast<fxAppEmitter&>(*e));
    }
}

} // namespace

// ---- fxAppEmitter

void fxAppEmitter::Draw(const Fx::fxNodeDef& look) {
    if (particles == nullptr) {
        return;
    }
    const std::int32_t pass = fxAppSystem::GetPassNumber();
    // A pass number outside 0 to 2, such as the initial -1, turns the filter off and every look is
    // drawn.
    if (pass >= 0 && pass < 3) {
        const bool ownPass = look.kind == kKindDistortion || (look.kind == kKindModel && look.shading == 2);
        if (ownPass) {
            if (kPassTable[pass] != static_cast<std::int32_t>(look.sort)) {
                return;
            }
        } else if (pass != 1) {
            return;
        }
    }
    Fx::fxEmitterBase::Draw(look);
}

// Texture numbers start at 1, and 0 means the first image of the effect's own texture. A swap from
// the request wins over the file's swap list. For number 3 the lookups use index 2; if swapIds[2]
// is 5, image 4 of the swap texture is bound.
void fxAppEmitter::GetTexture(Fx::fxShaderAccessorDx11& accessor, std::int32_t number, std::int32_t slot) {
    Vyxlib::CTextureBase* array = appData != nullptr ? appData->texture : nullptr;
    std::int32_t index = 0;
    if (number > 0) {
        index = number - 1;
        if (const fxTextureSwap* swap = fxAppSystem::FindTextureSwap(number - 1)) {
            array = swap->array;
            index = swap->index;
        } else if (appData != nullptr && appData->swapTexture != nullptr && appData->swapIds != nullptr &&
                   number - 1 < appData->swapCount && appData->swapIds[number - 1] > 0) {
            array = appData->swapTexture;
            index = static_cast<std::int32_t>(appData->swapIds[number - 1]) - 1;
        }
    }
    if (array == nullptr || index < 0 || index >= array->GetImageCount()) {
        return; // past the images: nothing bound there
    }
    accessor.SetTexture(array, static_cast<std::uint32_t>(index), slot);
}

void fxAppEmitter::SetAppDefinition(const Fx::fxEmitterRecord* definition) {
    SetDefinition(definition);
    clock = 0.0f;
    loopEnded = 0;
}

// Returns the first free address after this emitter, which the next one starts from. If no
// particles were created the cursor comes back unmoved.
std::uint8_t* fxAppEmitter::SetupParticles(std::uint8_t* block, bool noExtra) {
    std::uint8_t* end = CreateParticles(block);
    if (end == nullptr) {
        return block;
    }
    if (noExtra) {
        extra = nullptr;
        return end;
    }
    // The extra state lies directly behind the particles and starts zeroed. Its size must match
    // what GetParticleMemory counts, or later emitters would run past the block.
    const std::size_t bytes = static_cast<std::size_t>(particleCount) * kExtraBytes;
    std::memset(end, 0, bytes);
    extra = end;
    return end + bytes;
}

// ---- fxAppNode

void fxAppNode::Init() {
    Destroy();
    dataSet = nullptr;
    isSet = 0;
    ready = 0;
    emit = 1;
    // A negative time means not yet started: nothing is drawn, and a ready node counts as alive.
    time = -1.0f;
    life = 0.0f;
    loop = 0;
    matrix = kIdentityMatrix;
}

bool fxAppNode::SetEffect(const fxAppDataSet* data, std::int32_t index) {
    if (data == nullptr || index < 0 || index >= data->set.tables.effectCount) {
        return false;
    }
    const Fx::fxEffectDef& def = data->set.tables.effects[index];
    effectId = def.id;
    offset = Fx::MakeTransform(def.position, def.rotation, def.scale);
    word = def.word2e;
    placements.clear(); // keeps its capacity: a pool effect allocates once for its largest node
    for (std::int32_t i = 0; i < def.placementCount; ++i) {
        // The emitter stays null until BindPlacements fills it in.
        placements.push_back(Fx::fxNodePlacement{def.Placements()[i], nullptr});
    }
    m_effectIndex = index;
    dataSet = data;
    isSet = 1;
    colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return true;
}

// Hands out the emitters of the array in order, one per chain link: chains of three and one links
// take emitters 0 to 2 and then 3. Size the array with GetEmitterNum, which walks the chains with
// the same depth limit.
bool fxAppNode::BindPlacements(fxAppEmitter* emitters, std::int32_t count) {
    if (isSet == 0 || dataSet == nullptr) {
        return false;
    }
    const Fx::fxSetupData& t = dataSet->set.tables;
    Fx::InitCircleTable();
    std::int32_t used = 0;
    bool ok = true;
    for (Fx::fxNodePlacement& p : placements) {
        std::int32_t at = p.entry.emitterIndex;
        // A placement needs at least one emitter, so a bad index or a used-up array fails the
        // whole call.
        if (at < 0 || at >= t.emitterCount || used >= count) {
            ok = false;
            break;
        }
        fxAppEmitter* previous = nullptr;
        for (std::int32_t depth = 0; at >= 0 && depth < kMaxChain && used < count; ++depth) {
            fxAppEmitter* e = &emitters[used++];
            e->appData = dataSet;
            e->SetEffectData(&dataSet->set);
            e->SetAppDefinition(&t.emitters[at]);
            if (previous == nullptr) {
                p.emitter = e;
            } else {
                previous->SetChild(e);
                e->isChild = 1;
            }
            previous = e;
            at = Fx::ChildIndex(t, at);
        }
    }
    if (!ok) {
        for (std::int32_t i = 0; i < used; ++i) {
            emitters[i].Stop();
        }
        return false;
    }
    // The array is taken over only on success; from here Destroy will run the destructors of the
    // used emitters.
    m_emitters = emitters;
    m_emitterCount = used;
    ready = 1;
    emit = 1;
    return true;
}

// False only when every look found along the chain is of kind 18; a single other look gives the
// whole chain extra state. The walk stops after 64 looks per emitter.
bool fxAppNode::NeedsExtra(const Fx::fxNodePlacement& p) const {
    if (dataSet == nullptr) {
        return true;
    }
    bool all18 = true;
    ForChain(p.emitter, [&](fxAppEmitter& e) {
        const Fx::fxNodeDef* look = e.GetNodeRecord();
        for (std::int32_t n = 0; look != nullptr && n < 64; ++n, look = Fx::NextLook(dataSet->set.tables, *look)) {
            all18 = all18 && look->kind == kKindNoExtra;
        }
    });
    return !all18;
}

// Gives 0 until BindPlacements has succeeded, because the counts come from the bound emitters'
// records.
std::size_t fxAppNode::GetParticleMemory() const {
    if (ready == 0) {
        return 0;
    }
    std::size_t bytes = 0;
    for (const Fx::fxNodePlacement& p : placements) {
        // Decided once per placement, just as BindParticles does it. The two must agree, since
        // this sum is the only check on the block's size.
        const bool extraState = NeedsExtra(p);
        ForChain(p.emitter, [&](fxAppEmitter& e) {
            const std::int32_t n = e.Record() != nullptr ? e.Record()->particleCount : 0;
            bytes += Fx::fxEmitterBase::ParticleArrayBytes(n);
            if (extraState && n > 0) {
                bytes += static_cast<std::size_t>(n) * fxAppEmitter::kExtraBytes;
            }
        });
    }
    return bytes;
}

bool fxAppNode::BindParticles(std::uint8_t* block, std::size_t size) {
    // Checked before anything is written, so a block that is too small is left untouched.
    if (ready == 0 || GetParticleMemory() > size) {
        return false;
    }
    std::uint8_t* cursor = block;
    for (Fx::fxNodePlacement& p : placements) {
        const bool noExtra = !NeedsExtra(p);
        ForChain(p.emitter, [&](fxAppEmitter& e) { cursor = e.SetupParticles(cursor, noExtra); });
    }
    return true;
}

void fxAppNode::Step(const Fx::fxStepContext& step, const Matrix44& m) {
    Update(step, m, emit != 0);
    // A life of 0 sets no limit. With life 2 and a frame step of 1, the second step reaches 0 and
    // starts the ending; life then stays 0, so this happens once.
    if (life > 0.000001f) {
        life -= step.frameStep;
        if (life <= 0.0f) {
            life = 0.0f;
            // IsAlive answers true for as long as loop is set, so it has to be cleared for the
            // node to end.
            loop = 0;
            StopLooping();
            FadeOut();
        }
    }
}

bool fxAppNode::IsAlive() const {
    if (loop != 0) {
        return true;
    }
    bool alive = false;
    for (const Fx::fxNodePlacement& p : placements) {
        // Placements that are never drawn do not keep the node alive.
        if (p.entry.drawKind == kDrawNever) {
            continue;
        }
        // A placement still to begin keeps the node: otherwise an effect whose first placement starts
        // late ended before it showed, and one stopped gracefully never finished its ending.
        if (ready != 0 && (time < 0.0f || static_cast<float>(p.entry.startFrame) >= time)) {
            return true;
        }
        ForChain(p.emitter, [&](fxAppEmitter& e) {
            for (std::int32_t i = 0; !alive && i < e.ParticleCount(); ++i) {
                alive = e.Particle(i).IsAlive();
            }
        });
        if (alive) {
            return true;
        }
    }
    return false;
}

// Compares with the clock of one step ago, so a placement that starts on the current step still
// counts as waiting.
bool fxAppNode::AllStarted(float frameStep) const {
    const std::int32_t now = Fx::ClampClock(time - frameStep);
    for (const Fx::fxNodePlacement& p : placements) {
        if (p.entry.startFrame > now) {
            return false;
        }
    }
    return true;
}

void fxAppNode::StopLooping() {
    for (Fx::fxNodePlacement& p : placements) {
        if (p.emitter == nullptr) {
            continue;
        }
        const Fx::fxEmitterDef* motion = p.emitter->GetDefinition();
        // Only the head of each chain is tested and stopped here; its children are left alone.
        if (motion == nullptr || motion->lifeMode != kLifeLoop) {
            continue;
        }
        auto& e = static_cast<fxAppEmitter&>(*p.emitter);
        for (std::int32_t i = 0; i < e.ParticleCount(); ++i) {
            e.Particle(i).Kill();
        }
        e.loopEnded = 1;
    }
}

void fxAppNode::FadeOut() {
    for (Fx::fxNodePlacement& p : placements) {
        if (p.emitter != nullptr) {
            p.emitter->BeginFadeOut();
        }
    }
    // Later steps pass this on to Update as no emission, while particles already out play to their
    // end.
    emit = 0;
}

// Outside layer mode everything is accepted. In layer mode a placement on layer 0 is refused, and
// any other sets the stencil and colour scale for the draw that follows.
bool fxAppNode::AcceptLayer(const Fx::fxNodePlacement& p) {
    if (!fxAppSystem::GetLayerMode()) {
        return true;
    }
    const std::int32_t layer = GetLayer(p);
    if (layer == 0) {
        return false;
    }
    // Multiplying by 17 spreads layers 1 to 15 over a byte: layer 3 gives 51 and a w of 0.2, layer
    // 15 gives 255 and a w of 1.0.
    const auto ref = static_cast<std::uint32_t>(layer * 17);
    SetStencilEnable(true);
    SetStencilRef(ref);
    Vector4 scale = Fx::GetShaderSet().GetColorScale();
    scale.w = static_cast<float>(ref) / 255.0f;
    Fx::GetShaderSet().SetColorScale(scale);
    return true;
}

void fxAppNode::DrawPlacements(bool early, bool all, const Vector4& c) {
    if (isSet == 0 || time < 0.0f || placements.empty()) {
        return;
    }
    for (Fx::fxNodePlacement& p : placements) {
        // AcceptLayer comes last because it changes render state; a placement dropped by an
        // earlier test must not touch the stencil.
        if ((!all && IsEarly(p) != early) || p.entry.drawKind == kDrawNever || p.emitter == nullptr ||
            !AcceptLayer(p)) {
            continue;
        }
        g_draw.drawnInLayerMode = true;
        // The placement's colour tints red, green and blue only; alpha comes from the caller's
        // colour alone.
        const Vector4 drawColour{c.x * p.entry.color.x, c.y * p.entry.color.y, c.z * p.entry.color.z, c.w};
        p.emitter->DrawChain(&drawColour, p.entry.flags);
    }
}

void fxAppNode::DrawEarly() { DrawPlacements(true, false, colour); }
void fxAppNode::DrawLate() { DrawPlacements(false, false, colour); }
void fxAppNode::DrawAll(const Vector4& c) { DrawPlacements(false, true, c); }

void fxAppNode::Destroy() {
    // Runs the destructors but releases no memory, since the array is the caller's. The count is
    // zeroed afterwards, so a second Destroy does not destruct the same emitters again.
    for (std::int32_t i = 0; i < m_emitterCount; ++i) {
        m_emitters[i].~fxAppEmitter();
    }
    m_emitters = nullptr;
    m_emitterCount = 0;
    placements.clear();
    ready = 0;
    isSet = 0;
    time = -1.0f;
}

// ---- fxAppSystem

namespace fxAppSystem {

void SetPassNumber(std::int32_t pass) { g_draw.pass = pass; }
std::int32_t GetPassNumber() { return g_draw.pass; }

void SetLayerMode(bool on) {
    g_draw.layerMode = on;
    // Cleared only when the mode is switched on, so the answer can still be read after it is
    // switched off.
    if (on) {
        g_draw.drawnInLayerMode = false;
    }
}
bool GetLayerMode() { return g_draw.layerMode; }
bool DrawnInLayerMode() { return g_draw.drawnInLayerMode; }

void SetEffectMatrix(const Matrix44& m) {
    Fx::GetShaderSet().SetModelMatrix(m);
    g_draw.effect = m;
    // The row lengths of the matrix are its scale on each axis. The scale matrix built from them
    // keeps the position but drops the rotation.
    g_draw.scale = {Fx::RowLength3(m, 0), Fx::RowLength3(m, 1), Fx::RowLength3(m, 2), 1.0f};
    g_draw.scaleMatrix = Fx::ScaleMatrix(g_draw.scale);
    g_draw.scaleMatrix.m[3][0] = m.m[3][0];
    g_draw.scaleMatrix.m[3][1] = m.m[3][1];
    g_draw.scaleMatrix.m[3][2] = m.m[3][2];
}

void SetViewMatrix(const Matrix44& view) { Fx::GetShaderSet().SetViewMatrix(view); }

void ClearTextureSwaps() {
    g_draw.swaps[0] = fxTextureSwap{};
    g_draw.swaps[1] = fxTextureSwap{};
    g_draw.swapCount = 0;
}

void AddTextureSwap(const fxTextureSwap& swap) {
    // A swap without a texture array, or a third one, is ignored.
    if (swap.array == nullptr || g_draw.swapCount >= 2) {
        return;
    }
    g_draw.swaps[g_draw.swapCount++] = swap;
}

// The index counts from zero, one less than the number GetTexture receives. The first match wins.
const fxTextureSwap* FindTextureSwap(std::int32_t texture) {
    for (std::int32_t i = 0; i < g_draw.swapCount; ++i) {
        if (g_draw.swaps[i].texture == texture) {
            return &g_draw.swaps[i];
        }
    }
    return nullptr;
}

std::int32_t GetPlacementNum(const Fx::fxSetupData& data, std::int32_t effect) {
    return effect >= 0 && effect < data.effectCount ? data.effects[effect].placementCount : 0;
}

// Counts an emitter for each link of each placement's chain, so one definition used by two
// placements counts twice.
std::int32_t GetEmitterNum(const Fx::fxSetupData& data, std::int32_t effect) {
    if (effect < 0 || effect >= data.effectCount) {
        return 0;
    }
    std::int32_t n = 0;
    const Fx::fxEffectDef& def = data.effects[effect];
    for (std::int32_t i = 0; i < def.placementCount; ++i) {
        std::int32_t at = def.Placements()[i].emitterIndex;
        for (std::int32_t depth = 0; at >= 0 && at < data.emitterCount && depth < kMaxChain; ++depth) {
            ++n;
            at = Fx::ChildIndex(data, at);
        }
    }
    return n;
}

} // namespace fxAppSystem
