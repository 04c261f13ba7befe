#pragma once
// The pass shader a model drawn in an override pass uses in place of its material's tag: "SHD0"
// outside such passes; the shadow caster, pre- and velocity passes set it and put it back.

#include <cstdint>

extern std::uint32_t CasterShaderTag;
