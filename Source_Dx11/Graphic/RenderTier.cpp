/*
 * Picks between the full and the reduced picture from the GL renderer string, with an environment
 * variable able to overrule it. DecideRenderTier gathers the inputs, leaves the decision to
 * ChooseRenderTier, logs the result and stores it in one atomic that GetRenderTier and
 * IsSoftwareTier read. ChooseRenderTier touches neither the environment nor the stored tier, so it
 * can be called with any pair of inputs.
 */
#include "Source_Dx11/Graphic/RenderTier.h"

#include "platform/os/DebugLog.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>

namespace Vyxlib {
namespace {

// Matching text and reported name are separate because two different strings report swrast.
struct RasteriserName {
    std::string_view m_InRenderer; // what the GL renderer string contains
    std::string_view m_Name;
};

// Mesa's software rasterisers; the classic swrast driver calls itself "Software Rasterizer".
constexpr std::array<RasteriserName, 4> kSoftwareRasterisers = {{
    {"llvmpipe", "llvmpipe"},
    {"softpipe", "softpipe"},
    {"swrast", "swrast"},
    {"Software Rasterizer", "swrast"},
}};

// What the software tier draws differently, logged once when it is chosen.
constexpr std::array<std::string_view, 9> kSoftwareTierChanges = {{
    "shadow receivers sample the cascade map through the linear twin of its anisotropic record",
    "the cascade map is 512 texels a side instead of 1536",
    "the cascade blur takes its taps through the point twin of its linear records",
    "the depth of field and the focus blend blur at a quarter of the screen instead of a half",
    "a scene without a post chain (the hub's room) draws into the frame's colour target alone",
    "the glare extracts at a quarter of the screen and its levels start there, a level lower",
    "the glare's composite, the depth of field's mix and the colour and HSV corrections are one pass, "
    "the glare's levels summed at a quarter of the screen and the depth of field blurring the image "
    "and the glare's sum apart",
    "FXAA takes its luma from single texels and blends the two taps close in along the edge only",
    "the post chain leaves its image in the buffer its last pass wrote instead of copying it back",
}};

// Main thread writes it at device creation, before the workers start; relaxed is enough.
std::atomic<RenderTier> g_tier{RenderTier::kFull};

} // namespace

// The search is case-sensitive and the first matching entry wins. The result views a literal of
// the table, so it outlives the renderer string passed in.
std::string_view SoftwareRasteriserOf(std::string_view renderer) {
    for (const RasteriserName& entry : kSoftwareRasterisers) {
        if (renderer.find(entry.m_InRenderer) != std::string_view::npos) {
            return entry.m_Name;
        }
    }
    return {};
}

RenderTierChoice ChooseRenderTier(std::string_view renderer, const char* forced) {
    RenderTierChoice choice;
    // An empty variable counts as unset, not as a bad value.
    if (forced != nullptr && forced[0] != '\0') {
        const std::string_view value = forced;
        if (value == "full" || value == "software") {
            choice.m_Tier = value == "full" ? RenderTier::kFull : RenderTier::kSoftware;
            choice.m_Forced = true;
            return choice;
        }
        // Any other text, such as Full with a capital, is only flagged; the renderer string then
        // decides as if nothing had been set.
        choice.m_BadValue = true;
    }
    choice.m_Tier = SoftwareRasteriserOf(renderer).empty() ? RenderTier::kFull : RenderTier::kSoftware;
    return choice;
}

RenderTier DecideRenderTier(std::string_view renderer) {
    const char* forced = std::getenv("VALKOR_RENDER_TIER");
    const RenderTierChoice choice = ChooseRenderTier(renderer, forced);
    if (choice.m_BadValue) {
        // m_BadValue is set only for a non-null, non-empty string, so forced can be printed here.
        platform::os::DebugPrint("VALKOR_RENDER_TIER=%s is neither full nor software: ignored\n", forced);
    }
    const std::string_view rasteriser = SoftwareRasteriserOf(renderer);
    // Copied to a string since %s needs a terminator, which a string_view does not promise. A GPU
    // shows its whole renderer string, llvmpipe just its short name.
    const std::string shown(rasteriser.empty() ? renderer : rasteriser);
    platform::os::DebugPrint("render tier: %s (%s%s)\n",
                             choice.m_Tier == RenderTier::kSoftware ? "software" : "full", shown.c_str(),
                             choice.m_Forced ? ", forced by VALKOR_RENDER_TIER" : "");
    if (choice.m_Tier == RenderTier::kSoftware) {
        for (const std::string_view change : kSoftwareTierChanges) {
            platform::os::DebugPrint("render tier: software: %.*s\n", static_cast<int>(change.size()),
                                     change.data());
        }
    }
    SetRenderTier(choice.m_Tier);
    return choice.m_Tier;
}

RenderTier GetRenderTier() {
    return g_tier.load(std::memory_order_relaxed);
}

bool IsSoftwareTier() {
    return GetRenderTier() == RenderTier::kSoftware;
}

// Only later reads see the new tier; nothing already created is rebuilt here.
void SetRenderTier(RenderTier tier) {
    g_tier.store(tier, std::memory_order_relaxed);
}

} // namespace Vyxlib
