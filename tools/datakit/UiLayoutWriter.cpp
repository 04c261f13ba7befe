/*
 * Writes all layout records first and all part records after them, in the same layout order. Each
 * layout stores the offset of its first part before that part is written, so the record sizes used
 * for the prediction must equal what the loops really write.
 */
#include "tools/datakit/UiLayoutWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>

namespace datakit {
namespace {

// Always fills 32 bytes: a 4-letter name is followed by 28 zeros.
void Name(ByteWriter& out, const std::string& name) {
    const std::size_t n = std::min<std::size_t>(name.size(), 31);
    out.Bytes(name.data(), n);
    out.Zeros(32 - n);
}

} // namespace

UiLayoutSpec UiScreenLayout(std::vector<UiPartSpec> parts) {
    UiLayoutSpec layout;
    layout.projection = 1;
    layout.eye = {0.0f, 0.0f, 100.0f};
    layout.target = {0.0f, 0.0f, 0.0f};
    layout.rect = {-960.0f, 960.0f, 540.0f, -540.0f};
    layout.parts = std::move(parts);
    return layout;
}

std::vector<std::uint8_t> UiLayoutData(const std::vector<UiLayoutSpec>& layouts) {
    ByteWriter out;
    out.Bytes("UILY", 4);
    out.U32(static_cast<std::uint32_t>(layouts.size()));
    out.Zeros(8);
    // With two layouts the parts start at 16 + 120 = 136; if the first has 2 parts, the second's
    // start at 136 + 472 = 608.
    std::size_t partOffset = 16 + 60 * layouts.size();
    for (const UiLayoutSpec& layout : layouts) {
        out.I32(layout.baseModel);
        out.I32(static_cast<std::int32_t>(layout.parts.size()));
        out.I32(layout.projection);
        for (float v : layout.eye) {
            out.F32(v);
        }
        for (float v : layout.target) {
            out.F32(v);
        }
        out.F32(layout.fovY);
        for (float v : layout.rect) {
            out.F32(v);
        }
        out.I32(static_cast<std::int32_t>(partOffset));
        partOffset += 236 * layout.parts.size();
    }
    for (const UiLayoutSpec& layout : layouts) {
        for (const UiPartSpec& part : layout.parts) {
            Name(out, part.name);
            Name(out, part.attachJoint);
            for (const std::string& anchor : part.anchors) {
                Name(out, anchor);
            }
            // Five names (160 bytes), 14 pairs of 16-bit values (56) and five 32-bit fields (20)
            // add up to the 236 bytes of a part.
            for (const auto& track : part.tracks) {
                out.I16(track[0]);
                out.I16(track[1]);
            }
            out.I32(part.parent);
            out.I32(part.id);
            out.F32(part.hitWidth);
            out.F32(part.hitHeight);
            out.I32(part.kind);
        }
    }
    return out.Take();
}

} // namespace datakit
