#pragma once
// Writes effect files as the effect loader reads them: a container whose sub-blocks are the file's
// texture pack (with its name text, for the swap names) and its effect package. The package is a
// raw-kind block the resource layer keeps whole: section 5 lists the "fx00" block and an optional swap
// model-id list, section 0 the sub-block of effect models (entry 0 names, then GEX2 images).

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

struct EffectFileDesc {
    Bytes effectData;                                   // empty: an entry of offset 0
    std::optional<std::vector<std::uint32_t>> swapIds;  // the second section-5 entry
    std::optional<Bytes> rawSwapList;                   // written instead of swapIds (bad lists)
    std::vector<std::string> textureNames;              // one per image
    std::vector<Bytes> textureImages;                   // DDS files; none: no texture sub-block
    std::vector<std::optional<Bytes>> models;           // GEX2 images; nullopt: an entry of offset 0
};

// The package block alone (what the resource layer hands the loader).
Bytes EffectPackage(const EffectFileDesc& desc);
// The whole file.
Bytes EffectFile(const EffectFileDesc& desc);

} // namespace datakit
