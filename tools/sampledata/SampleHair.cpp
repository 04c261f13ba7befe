/*
 * Builds two resident hair tables on request by file id: one gives eighteen styles the same
 * single-mesh row, the other lists highlight entries for the full grid of colours and variants;
 * other ids yield nullopt.
 */
#include "tools/sampledata/SampleHair.h"

#include "tools/datakit/HairTableWriter.h"

namespace sampledata {

std::optional<std::vector<std::uint8_t>> SampleHairTable(std::int32_t id) {
    if (id == 14209) {
        // "pl00_hair" has one mesh, and it takes the highlight in every style.
        return datakit::HairStyleTableBytes(std::vector<std::vector<std::uint8_t>>(kSampleHairStyles, {1}));
    }
    if (id == 14208) {
        datakit::HairHighlightDesc desc;
        desc.colours = kSampleHairColours;
        desc.variants = kSampleHairVariants;
        for (std::uint8_t c = 0; c < kSampleHairColours; ++c) {
            for (std::uint8_t v = 0; v < kSampleHairVariants; ++v) {
                // Entries run colour by colour, {0,0}, {0,1}, {0,2}, {1,0} and so on, 26 x 3 = 78
                // in total.
                desc.entries.push_back({c, v, 100, 150, 200, 255});
            }
        }
        return datakit::HairHighlightTableBytes(desc);
    }
    return std::nullopt;
}

} // namespace sampledata
