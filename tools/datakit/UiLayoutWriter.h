#pragma once
// Writes UI layout data: the 16-byte header ("UILY", the layout count), the 60-byte layout records,
// then each layout's 236-byte part records.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct UiPartSpec {
    std::string name;
    std::string attachJoint;
    std::array<std::string, 3> anchors;
    std::array<std::array<std::int16_t, 2>, 14> tracks = Untracked();
    std::int32_t parent = -1;
    std::int32_t id = -1;
    float hitWidth = 0.0f;
    float hitHeight = 0.0f;
    std::int32_t kind = 0;

    static std::array<std::array<std::int16_t, 2>, 14> Untracked() {
        std::array<std::array<std::int16_t, 2>, 14> tracks{};
        for (auto& track : tracks) {
            track = {-1, -1};
        }
        return tracks;
    }
};

struct UiLayoutSpec {
    std::int32_t baseModel = 0;
    std::int32_t projection = 1;
    std::array<float, 3> eye{0.0f, 0.0f, 100.0f};
    std::array<float, 3> target{0.0f, 0.0f, 0.0f};
    float fovY = 0.785398f;
    std::array<float, 4> rect{0.0f, 0.0f, 1920.0f, 1080.0f};
    std::vector<UiPartSpec> parts;
};

// A layout whose orthographic camera puts the world origin at the screen centre, y up, one unit a
// layout pixel.
UiLayoutSpec UiScreenLayout(std::vector<UiPartSpec> parts);

// Names longer than 31 bytes are cut to keep their terminator.
std::vector<std::uint8_t> UiLayoutData(const std::vector<UiLayoutSpec>& layouts);

} // namespace datakit
