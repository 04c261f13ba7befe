#pragma once
// The hub menus' sample files: the room layouts of layout file 14353 (0 the room menu, 1 the background,
// 3 the money, 4 the save/load menu, 5 the school seal; 2 a plain panel) whose models join pack 9255,
// the school emblems of texture pack 633, the characters' faces of texture pack 627, the menus' texts and
// their pointer areas.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kHubMenuLayoutFile = 14353;
inline constexpr std::int32_t kHubEmblemFile = 633;
inline constexpr std::int32_t kHubFaceFile = 627;

// The face picture (in 627) that character c's level table names: the first of its three portrait
// variants; characters without portraits of their own show character 0's.
std::int32_t SampleFacePicture(std::int32_t chara);
// The colour around face picture `face`'s skin disc: one for each character, darker for its variants.
std::array<std::uint8_t, 3> SampleFaceColour(std::int32_t face);
// Texture pack 627: three faces a character, a skin disc with two eyes on the face's own colour.
std::vector<std::uint8_t> SampleFacePack();

// A status panel about `centre`: label and value joints of name, level, experience, vitality, attack
// and defence (the name's value joint called `nameJoint`) and the experience gauge on "j_EXP_top".
datakit::UiModelSpec SampleStatusPanelModel(const std::string& name, std::array<float, 2> centre,
                                            const char* nameJoint);
// A layout-space rectangle about its centre (y up) as a pointer area (y down from the top left).
datakit::PointerAreaSpec SampleAreaAround(std::array<float, 2> centre, std::array<float, 2> size);
// The centre of the hub menu's entry k, on whose models the pause menu's entries stand too.
std::array<float, 2> SampleHubItemCentre(std::int32_t k);
// The models of the hub's layouts, added to pack 9255.
void AddHubMenuModels(std::vector<datakit::UiModelSpec>& pack9255);
std::vector<datakit::UiLayoutSpec> HubMenuLayouts();
// The block of 14353 or 633; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleHubMenuBlock(std::int32_t id);
// The room menu's eight entries (screen 1) and the save/load menu's two (screen 4), over the layouts.
void AddHubMenuAreas(std::array<std::vector<datakit::PointerAreaSpec>, 20>& screens);
void AddSampleHubMenuTexts(datakit::SystemTextFileWriter& file);
// Writes 14353 and 633 below `gameData` and enters them; false (with a message) on failure.
bool WriteSampleHubMenu(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
