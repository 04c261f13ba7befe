#pragma once
// The render tier: the full picture, or the software tier, which trades a few measured pixels for
// frame time where the GL driver is one of Mesa's software rasterisers. Decided once when the device is
// made (main thread, before the workers start); the render worker's passes read it.

#include <cstdint>
#include <string_view>

namespace Vyxlib {

enum class RenderTier : std::uint8_t { kFull, kSoftware };

// The name of the software rasteriser the GL renderer string names ("llvmpipe", "softpipe",
// "swrast"), or empty for a GPU's string.
std::string_view SoftwareRasteriserOf(std::string_view renderer);

struct RenderTierChoice {
    RenderTier m_Tier = RenderTier::kFull;
    bool m_Forced = false;  // VALKOR_RENDER_TIER chose it
    bool m_BadValue = false; // the variable held neither "full" nor "software" and was ignored
};
// The tier for a renderer string and the value of VALKOR_RENDER_TIER (null when unset).
RenderTierChoice ChooseRenderTier(std::string_view renderer, const char* forced);

// Chooses from the renderer string and the environment, stores the tier and logs it with the
// software tier's changes ("render tier: software (llvmpipe)"). Main thread, at device creation.
RenderTier DecideRenderTier(std::string_view renderer);

// Full until a device is made; tests force either tier with SetRenderTier.
RenderTier GetRenderTier();
bool IsSoftwareTier();
void SetRenderTier(RenderTier tier);

} // namespace Vyxlib
