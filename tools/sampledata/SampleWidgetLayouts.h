#pragma once
// The sample layouts of the common widgets that need more than one plain panel: the select panels,
// the tutorial page, the push-button prompt, the two-kind wallpaper, the list board, the save-slot
// list with its texts' anchors, the titled buttons and arrows, the difficulty marker, the level-up
// call and the developer lists (message list, big select panels, filter panel). Also the pieces every
// sample UI file is made of.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace sampledata {

// Writes each of the files as system/ui/<id>.bin, made by `source`, and enters it in the name table;
// false, with a line naming `what`, when the source makes no such file or it cannot be written.
using SampleUiSource = std::optional<std::vector<std::uint8_t>> (*)(std::int32_t id);
bool WriteSampleUiFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        std::initializer_list<std::int32_t> ids, SampleUiSource source, const char* what);
bool WriteSampleUiFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        const std::vector<std::int32_t>& ids, SampleUiSource source, const char* what);

// A layout whose camera puts the origin at the screen centre, y up, over the 1920 x 1080 screen.
datakit::UiLayoutSpec CentredScreenLayout(std::vector<datakit::UiPartSpec> parts);
// A list screen's part (kind 3): tracks 0 open 0-10, 1 loop 10-20, 2 highlighted loop 20-30, 3 highlight
// in 30-35, 4 `out` (the highlight out, or what the screen plays on its own) and 6 close 40-50.
datakit::UiPartSpec ListScreenPart(const std::string& name, std::initializer_list<const char*> anchors,
                                   std::array<std::int16_t, 2> out);
// A model of one "panel" quad with these joints, `frames` long, posed by `pose`.
datakit::UiModelSpec PosedPanel(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                                std::array<float, 4> colour, std::vector<datakit::UiJointSpec> joints,
                                std::uint16_t frames, std::function<datakit::UiRootPose(std::uint16_t)> pose);
// `base` followed by k.
std::string NumberedName(const char* base, std::int32_t k);

// One RGBA picture: `texel` (x, y, its four bytes) fills every texel of an opaque white start.
using SampleTexel = std::function<void(std::uint32_t x, std::uint32_t y, std::uint8_t* rgba)>;
std::vector<std::uint8_t> SamplePicture(std::uint32_t width, std::uint32_t height, const SampleTexel& texel);
// A texture pack of `count` pictures named `base` + k, picture k filled by `texel` (k, x, y, rgba).
std::vector<std::uint8_t> SamplePicturePack(
    const std::string& base, std::uint32_t width, std::uint32_t height, std::int32_t count,
    const std::function<void(std::int32_t k, std::uint32_t x, std::uint32_t y, std::uint8_t* rgba)>& texel);
// Whether texel (x, y) of a 16 x 24 seven-segment `digit` is lit.
bool SevenSegmentLit(std::int32_t digit, std::uint32_t x, std::uint32_t y);

// Grows in while opening and shrinks away while closing, over the standard tracks' frames.
datakit::UiRootPose GrowPose(std::uint16_t frame);
// GrowPose for the rows of a list: the selected row (its selected loop) stands out to the right, so
// the cursor shows from the frame the selection lands on it.
datakit::UiRootPose ListRowPose(std::uint16_t frame);

// A part's model on the standard tracks: one "panel" quad with a "text" joint at its centre. A null
// pose keeps the rest pose every frame.
datakit::UiModelSpec UiPanelModel(const std::string& name, std::array<float, 2> centre,
                                  std::array<float, 2> size, std::array<float, 4> colour,
                                  std::function<datakit::UiRootPose(std::uint16_t)> pose = nullptr);

// Replaces those layouts of the two layout files and adds their models to the packs they name.
void AddWidgetLayouts(std::vector<datakit::UiModelSpec>& pack9250,
                      std::vector<datakit::UiModelSpec>& pack9255,
                      std::vector<datakit::UiModelSpec>& pack9258,
                      std::vector<datakit::UiLayoutSpec>& layouts14352,
                      std::vector<datakit::UiLayoutSpec>& layouts14369);

} // namespace sampledata
