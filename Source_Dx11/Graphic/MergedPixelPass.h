#pragma once
// The software tier's one pass for the post chain's per-pixel steps: the glare's composite, the depth
// of field's mix by depth and the colour and HSV corrections, each a full-screen pass of its own in
// the full tier. On Mesa's software rasteriser a full-screen pass costs about as much for a copy as
// for these steps' arithmetic, so one pass instead of up to four. Render worker, inside the chain.

#include <array>
#include <cstdint>

namespace Vyxlib {
class CColorRenderTarget;
class CRenderDevice;
class CRenderTarget;
struct PostEffectSwitches;
struct sTextureImage;
} // namespace Vyxlib

struct MergedSteps {
    bool m_Glare = false;
    bool m_Dof = false;
    bool m_DofMask = false;
    bool m_ColorCorrect = false;
    bool m_Hsv = false;

    // The merged shader's variant: 1 glare, 2 depth of field, 4 its mask.
    std::uint32_t Variant() const;
};

// The steps the switches turn on; none in the full tier, or when fewer than two are on (one pass
// saves nothing, and the full tier's pass keeps its pixels).
MergedSteps MergedStepsFor(const Vyxlib::PostEffectSwitches& on);
bool AnyMerged(const MergedSteps& steps);

// The constant block: the glare's entry 0, the depth of field's distances, the two corrections and
// which of them ran.
struct MergedPassConstants {
    std::array<float, 4> m_Bloom;
    std::array<float, 4> m_Focus;
    std::array<float, 4> m_Projection;
    std::array<float, 4> m_Color;
    std::array<float, 4> m_Hsv;
    std::array<float, 4> m_Steps;
};
static_assert(sizeof(MergedPassConstants) == 96);
MergedPassConstants MergedConstantsFor(const MergedSteps& steps);

// The glare's extraction, blur and level sum and the depth of field's blur of src (the image before
// the glare) and of the glare's sum, then the merged pass into dst (inside its Begin and End; the bound target without dst). No
// depth takes the main depth target's; the glare's mask feeds its extraction, the depth of field's
// mask (red 1 = sharp) its mix when the steps take it.
void DrawMergedSteps(const MergedSteps& steps, Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* src,
                     Vyxlib::sTextureImage* depth, Vyxlib::CRenderTarget* glareMask,
                     Vyxlib::CRenderTarget* dofMask, Vyxlib::CRenderDevice* device);

void CreateMergedPassBuffer();
void ReleaseMergedPassBuffer();
