#pragma once
// The experience bars of the character panels: right after a part is posed, its bar joint takes the
// gauge as its width and the gained-experience joint none, which these screens never show. Update
// worker, from a page's joint hook.

#include "Ui/UiBase.h"

#include <cstdint>

// Each joint only when the part's model has it (a negative joint is none).
void ScaleExperienceBars(CUiBase& page, std::int32_t castPart, std::int32_t bar, std::int32_t gained, float gauge);
