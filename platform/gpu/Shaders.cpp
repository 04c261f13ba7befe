/*
 * Translates vertex-format masks into input elements and semantics into attribute locations, all
 * from one table. A bit's position in the mask is also its table index and location, so reordering
 * kMaskElements changes all of these together.
 */
#include "platform/gpu/Shaders.h"

#include <array>
#include <cstring>

namespace platform::gpu {
namespace {

struct MaskElement {
    const char* semantic;
    std::uint32_t index;
    Format format;
};

// Bit i of a vertex-format mask; its attribute location is i.
constexpr std::array<MaskElement, 12> kMaskElements = {{
    {"POSITION", 0, Format::kR32G32B32Float},
    {"BONEWEIGHT", 0, Format::kR8G8B8A8Unorm},
    {"BONEINDICES", 0, Format::kR8G8B8A8Uint},
    {"NORMAL", 0, Format::kR32G32B32Float},
    {"TANGENT", 0, Format::kR32G32B32Float},
    {"BINORMAL", 0, Format::kR32G32B32Float},
    {"COLOR", 0, Format::kR32G32B32A32Float},
    {"COLOR", 1, Format::kR32G32B32A32Float},
    {"COLOR", 2, Format::kR32G32B32A32Float},
    {"TEXCOORD", 0, Format::kR32G32Float},
    {"TEXCOORD", 1, Format::kR32G32Float},
    {"TEXCOORD", 2, Format::kR32G32Float},
}};

// Must equal the table index of TEXCOORD 0.
constexpr std::uint32_t kTexcoordLocation = 9;
constexpr std::uint32_t kMaxLocations = 16;

} // namespace

int SemanticLocation(const char* semanticName, std::uint32_t semanticIndex) {
    if (semanticName == nullptr) {
        return -1;
    }
    // Texture coordinates are computed rather than looked up, so they reach past the table:
    // TEXCOORD 6 gets location 15, while TEXCOORD 7 would be 16 and gives -1.
    if (std::strcmp(semanticName, "TEXCOORD") == 0) {
        const std::uint32_t location = kTexcoordLocation + semanticIndex;
        return location < kMaxLocations ? static_cast<int>(location) : -1;
    }
    for (std::size_t bit = 0; bit < kMaskElements.size(); ++bit) {
        // Name and index must both match, case included: COLOR 1 gives 7, COLOR 3 gives -1.
        if (kMaskElements[bit].index == semanticIndex &&
            std::strcmp(kMaskElements[bit].semantic, semanticName) == 0) {
            return static_cast<int>(bit);
        }
    }
    return -1;
}

std::vector<InputElementDesc> VertexFormatElements(std::uint32_t mask) {
    std::vector<InputElementDesc> elements;
    std::uint32_t offset = 0;
    // Elements are packed in bit order without gaps. Mask 0x201 puts POSITION at offset 0 and
    // TEXCOORD 0 at 12. Bits from 12 up are ignored, and mask 0 gives an empty list.
    for (std::size_t bit = 0; bit < kMaskElements.size(); ++bit) {
        if ((mask & (1u << bit)) == 0) {
            continue;
        }
        const MaskElement& source = kMaskElements[bit];
        InputElementDesc element;
        element.semanticName = source.semantic;
        element.semanticIndex = source.index;
        element.format = source.format;
        element.alignedByteOffset = offset;
        elements.push_back(element);
        offset += FormatElementBytes(source.format);
    }
    return elements;
}

// Draws ask for the stride every time: it is summed from the table, without building the element list.
std::uint32_t VertexFormatStride(std::uint32_t mask) {
    std::uint32_t stride = 0;
    for (std::size_t bit = 0; bit < kMaskElements.size(); ++bit) {
        if ((mask & (1u << bit)) != 0) {
            // Must add the same sizes as VertexFormatElements, or vertices would be stepped
            // wrongly: mask 0x201 gives 12 + 8 = 20.
            stride += FormatElementBytes(kMaskElements[bit].format);
        }
    }
    return stride;
}

} // namespace platform::gpu
