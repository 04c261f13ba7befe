// The emitter's draw side: the chain walk with its fade-out, the render-state prologue, the dispatch by
// particle kind and the steps every drawing routine shares. Render worker only.

#include "fx/EmitterBase.h"
#include "fx/Kinds.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"

#include "Source_Dx11/Graphic/RenderStates.h"

#include <algorithm>
#include <cmath>

namespace Fx {
namespace {

// Together these two limits keep a draw finite even if the look or child links form a ring.
constexpr std::int32_t kMaxLooks = 11;
constexpr std::int32_t kMaxChainWalk = 64;

// NaN keys go last so that the order stays a strict weak one.
bool FartherFirst(const fxCoreBase* a, const fxCoreBase* b) {
    if (std::isnan(a->sortKey)) {
        return false;
    }
    if (std::isnan(b->sortKey)) {
        return true;
    }
    return a->sortKey > b->sortKey;
}

} // namespace

// Draws each emitter's looks in turn, then moves to its child. The emitter's colour is set afresh
// on each call, so the fade factor is applied to the caller's alpha and does not build up from
// frame to frame.
void fxEmitterBase::DrawChain(const Vector4* drawColor, std::uint8_t flags) {
    fxEmitterBase* e = this;
    for (std::int32_t walked = 0; e != nullptr && e->record != nullptr && walked < kMaxChainWalk; ++walked) {
        const fxEmitterDef* motion = e->GetDefinition();
        const fxNodeDef* look = e->GetNodeRecord();
        if (motion == nullptr || look == nullptr) {
            return;
        }
        e->color = drawColor != nullptr ? *drawColor : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
        const std::int32_t fade = e->record->fadeLength;
        const std::int32_t end = e->record->endFrame;
        if (fade >= 0) {
            if (end >= 0) {
                const std::int32_t c = ClampClock(e->clock);
                // Leaves the walk altogether, so the children of a fully faded emitter are not
                // drawn either.
                if (c > end + fade) {
                    return;
                }
                if (c > end) {
                    // A fade of 0 frames ends at once.
                    e->color.w *= fade > 0 ? 1.0f - static_cast<float>(c - end) / static_cast<float>(fade) : 0.0f;
                }
            } else if (e->clock < -10.0f) {
                // BeginFadeOut sets the clock to -10000, so t counts frames since then: with fade
                // 30 a clock of -9985 gives t 15 and half the alpha. The bound of -10 keeps
                // ordinary clock values out of this branch.
                const float t = e->clock + 10000.0f;
                if (static_cast<std::int32_t>(t) > fade) {
                    return;
                }
                e->color.w *= fade > 0 ? 1.0f - t / static_cast<float>(fade) : 0.0f;
            }
        }
        // The caller's flags reach the first emitter only; children draw with 0.
        e->drawFlags = e == this ? flags : 0;
        ClearTextures();
        const fxNodeDef* at = look;
        for (std::int32_t i = 0; at != nullptr && i < kMaxLooks; ++i) {
            e->Draw(*at);
            at = NextLook(e->effectData->tables, *at);
        }
        if (e->child == nullptr || e->child == e) {
            return;
        }
        // Passed on link by link, so the whole chain draws with the first emitter's matrix.
        e->child->drawMatrix = e->drawMatrix;
        e = e->child;
    }
}

// Sets blend and depth state for every look before the kind's routine runs, so none of it carries
// over from the look drawn before.
void fxEmitterBase::Draw(const fxNodeDef& look) {
    if (particles == nullptr) {
        return;
    }
    ApplyBlendSelector(look.blend, look.blendVariant);
    // The two bits work in opposite senses: bit 0 turns depth writing on, bit 1 turns the depth
    // test off. A value of 1 writes and tests, 2 does neither.
    Vyxlib::SetDepthWrite((look.depthFlags & 1u) != 0);
    Vyxlib::SetDepthEnable((look.depthFlags & 2u) == 0);
    if (look.kind != 4) {
        ApplyCullSelector(0);
    }
    DrawKind(*this, look);
}

void fxEmitterBase::GetTexture(fxShaderAccessorDx11& accessor, std::int32_t index, std::int32_t slot) {
    if (effectData == nullptr || index < 0 || index >= effectData->textureCount || effectData->textures == nullptr) {
        return; // past the data set's textures: nothing bound there
    }
    accessor.SetTexture(effectData->textures[index], 0, slot);
}

// The list points into the particle array, so it holds only as long as that array does. Sorting
// reads the current model, view and projection matrices, which have to be set beforehand.
std::int32_t fxEmitterBase::CollectParticles(fxCoreBase** list, const fxNodeDef& look, bool allowSort) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (particles[i].IsAlive()) {
            list[n++] = &particles[i];
        }
    }
    if (n >= 2 && allowSort && look.sort != 0) {
        const Matrix44 mvp = GetModelViewProjectionMatrix();
        for (std::int32_t i = 0; i < n; ++i) {
            const Vector4& p = list[i]->position;
            // This is the z of the position after the full transform, without the divide by w; a
            // larger key is drawn earlier.
            list[i]->sortKey = p.x * mvp.m[0][2] + p.y * mvp.m[1][2] + p.z * mvp.m[2][2] + mvp.m[3][2];
        }
        std::sort(list, list + n, FartherFirst);
    }
    return n;
}

void fxEmitterBase::SortByAge(fxCoreBase** list, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (list[i] != nullptr) {
            // Reuses sortKey, so a depth order from CollectParticles is lost. The larger life
            // comes first: 0.75 goes before 0.5.
            list[i]->sortKey = list[i]->life;
            list[i]->sortFlag = list[i]->IsAlive() ? 0u : 1u;
        }
    }
    std::sort(list, list + n, [](const fxCoreBase* a, const fxCoreBase* b) {
        if (a == nullptr || b == nullptr) {
            return false;
        }
        if (a->sortFlag != b->sortFlag) {
            return a->sortFlag < b->sortFlag;
        }
        return FartherFirst(a, b);
    });
}

void fxEmitterBase::CalcFrameUV(const fxNodeDef& look, const fxCoreBase& p, float uv[4][2]) {
    float c[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    if (look.frameMode == 1) {
        const float w = look.cellU;
        const float h = look.cellV;
        // The curves count in cells: a value of 2 with a cell width of 0.25 starts at u 0.5 and
        // ends at 0.75.
        const float u = EvalCurve(look.uScroll, p.life) * w;
        const float v = EvalCurve(look.vScroll, p.life) * h;
        const float s[4][2] = {{u, v}, {u, v + h}, {u + w, v}, {u + w, v + h}};
        std::copy(&s[0][0], &s[0][0] + 8, &c[0][0]);
    } else if (look.frameMode >= 2 && look.frameMode <= 4) {
        // A frame count below 1 counts as 1.
        const float frames = look.cellU >= 1.0f ? look.cellU : 1.0f;
        // The frames lie side by side over the full height: frame 1 of 4 covers u 0.25 to 0.5.
        const float left = static_cast<float>(p.frame) / frames;
        const float right = left + 1.0f / frames;
        const float s[4][2] = {{left, 0.0f}, {left, 1.0f}, {right, 0.0f}, {right, 1.0f}};
        std::copy(&s[0][0], &s[0][0] + 8, &c[0][0]);
    }
    std::int32_t orientation = look.uvOrientation;
    if (orientation == 4) {
        // The particle's random value was drawn at spawn, so its orientation stays the same from
        // draw to draw. It is at most 0.99, which gives 3; 0.6 gives 2.
        orientation = static_cast<std::int32_t>(p.random * 4.0f);
    } else if (orientation > 4) {
        orientation = 0;
    }
    // Each row lists which corner's coordinates go to each output corner: row 0 keeps them, row 2
    // is a half turn, rows 1 and 3 are quarter turns in opposite directions.
    static const int kOrder[4][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {3, 2, 1, 0}, {2, 0, 3, 1}};
    for (int i = 0; i < 4; ++i) {
        // The mask keeps the row within the four of the table, even for a negative orientation.
        uv[i][0] = c[kOrder[orientation & 3][i]][0];
        uv[i][1] = c[kOrder[orientation & 3][i]][1];
    }
}

} // namespace Fx
