#include "tools/sampledata/SampleHud.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;

constexpr std::int32_t kHudPack = 9249;
constexpr std::int32_t kHudLayouts = 14358;
constexpr std::int32_t kActionUiPack = 9247;
constexpr std::int32_t kActionUiLayouts = 14357;
constexpr std::int32_t kNumberPack = 626;
constexpr std::int32_t kNumberPictures = 45;
// The gauges' portraits: a character's two (415 + id, 466 + id) for the sample's fighters 0 and 10, and
// boss 95's.
constexpr std::int32_t kPortraitA = 415;
constexpr std::int32_t kPortraitB = 466;
constexpr std::int32_t kBoss95Portraits = 638;
constexpr std::int32_t kPortraitCharas[] = {0, 10};
constexpr std::int32_t kPauseParts = 34;

using Colour = std::array<float, 4>;

// One part of a HUD layout: its model (a quad at `centre`) and the part on the standard tracks, with
// the cursor tracks 3 (on) and 4 (off) and the menu's loop tracks 7 and 8 as well.
struct PartDraft {
    UiModelSpec model;
    UiPartSpec part;
};

PartDraft Part(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size, Colour colour,
               const char* anchor = nullptr) {
    PartDraft draft;
    draft.model = UiPanelModel(name, centre, size, colour, GrowPose);
    draft.part = datakit::UiStandardPart(name, -1, anchor);
    draft.part.tracks[3] = {20, 30};
    draft.part.tracks[4] = {10, 20};
    draft.part.tracks[7] = {10, 20};
    draft.part.tracks[8] = {10, 20};
    return draft;
}

UiLayoutSpec Collect(std::vector<PartDraft> drafts, std::vector<UiModelSpec>& pack) {
    std::vector<UiPartSpec> parts;
    for (PartDraft& draft : drafts) {
        pack.push_back(std::move(draft.model));
        parts.push_back(std::move(draft.part));
    }
    return datakit::UiScreenLayout(std::move(parts));
}

std::string Name(std::int32_t layout, std::int32_t part) {
    return "hud" + std::to_string(layout) + "_" + std::to_string(part);
}

constexpr Colour kGaugeBack{0.1f, 0.1f, 0.12f, 0.85f};
constexpr Colour kGreen{0.2f, 0.85f, 0.3f, 1.0f};
constexpr Colour kRed{0.85f, 0.2f, 0.15f, 1.0f};
constexpr Colour kGold{0.95f, 0.8f, 0.3f, 1.0f};
constexpr Colour kPanel{0.08f, 0.1f, 0.2f, 0.9f};
constexpr Colour kLight{0.6f, 0.7f, 0.9f, 1.0f};
// The player's bars: where they start (layout units, x right, y up), their rows and the special
// gauge's full length.
constexpr float kGaugeBarStart = -910.0f;
constexpr float kGaugeRow = 500.0f;
constexpr float kSpecialRow = 480.0f;
constexpr float kSpecialLength = 213.0f;

// Layout 0: the player's gauges at the top left; parts 1-16 as the gauge names them.
UiLayoutSpec PlayerGauge(std::vector<UiModelSpec>& pack) {
    std::vector<PartDraft> drafts;
    for (std::int32_t p = 0; p < 16; ++p) {
        const float y = 460.0f - 18.0f * static_cast<float>(p % 4);
        const Colour colour = p == 2 ? kGreen : (p == 3 ? kRed : (p == 4 ? kGold : kGaugeBack));
        drafts.push_back(Part(Name(0, p), {-700.0f, y}, {420.0f, 14.0f}, colour));
    }
    // The bars stretch: each starts as a quad whose right-hand corners hang on its end joint, which the
    // gauge moves by the bar's length. The base, the vitality and the trail share one row.
    const auto bar = [&](std::size_t p, float width, float height, std::vector<datakit::UiJointSpec> joints,
                         std::int32_t leftJoint, std::int32_t rightJoint) {
        UiModelSpec& model = drafts[p].model;
        model.objects.front().centre = {kGaugeBarStart + width * 0.5f, p == 4 ? kSpecialRow : kGaugeRow};
        model.objects.front().size = {width, height};
        model.objects.front().joint = leftJoint;
        model.objects.front().rightJoint = rightJoint;
        model.joints = std::move(joints);
    };
    bar(1, 0.0f, 20.0f, {{"j_hp_gauge_base_end", {kGaugeBarStart, kGaugeRow, 0.0f}}}, 0, 1);
    bar(2, 0.0f, 14.0f, {{"j_hp_gauge_green_end", {kGaugeBarStart, kGaugeRow, 0.0f}}}, 0, 1);
    // The trail runs from the vitality's end (its start joint) to the damage end below it.
    bar(3, 0.0f, 14.0f,
        {{"j_hp_gauge_start", {kGaugeBarStart, kGaugeRow, 0.0f}}, {"j_hp_gauge_damage_end", {0.0f, 0.0f, 0.0f}, 1}},
        1, 2);
    // The special gauge stands full; its end moves back as it empties.
    bar(4, kSpecialLength, 8.0f, {{"j_hiden_gauge_end", {kGaugeBarStart + kSpecialLength, kSpecialRow, 0.0f}}}, 0,
        1);
    // The victory gauge: its picture dark on the left half and lit on the right; the strip shows the
    // half from u 0.5 back to 0, so the gauge's UV offset (half the value) lights it from the left.
    UiModelSpec& victory = drafts[5].model;
    victory.objects.front().color = {0.0f, 0.0f, 0.0f, 0.0f}; // no panel over the strip
    victory.image.resize(8 * 8 * 4);
    for (std::size_t t = 0; t < victory.image.size(); ++t) {
        victory.image[t] = (t / 4) % 8 >= 4 || t % 4 == 3 ? 255 : 0;
    }
    for (const auto& [name, height, colour] : {std::tuple{"kachidoki_gauge", 10.0f, kGold},
                                                std::tuple{"kachidoki_gauge_effect", 4.0f, kLight}}) {
        datakit::UiQuadObject strip{name, {-700.0f, 442.0f}, {300.0f, height}, colour};
        strip.uv = {0.5f, 0.0f, 0.0f, 1.0f};
        victory.objects.push_back(strip);
    }
    static const char* const kStatus[8] = {"fire", "poison", "elect", "ice", "faint", "atk", "def", "invisi"};
    static const char* const kStatusJoints[8] = {"j_fire",  "j_poison", "j_electric", "j_ice",
                                                 "j_faint", "j_atk",    "j_def",      "j_invisible"};
    UiModelSpec& status = drafts[13].model;
    status.objects.front().color = {0.0f, 0.0f, 0.0f, 0.0f}; // its row's panel would cover the victory strip
    for (std::int32_t s = 0; s < 8; ++s) {
        const float x = -900.0f + 35.0f * static_cast<float>(s);
        status.objects.push_back({kStatus[s], {x, 380.0f}, {30.0f, 30.0f}});
        status.joints.push_back({kStatusJoints[s], {x, 380.0f, 0.0f}});
    }
    UiModelSpec& combo = drafts[14].model;
    combo.joints.push_back({"j_combo_gauge_move", {-700.0f, 300.0f, 0.0f}});
    combo.textureSlots = {"tex", "combo_num_00", "combo_num_01", "combo_num_02", "combo_num_03"};
    for (std::int32_t d = 0; d < 4; ++d) {
        const float x = -640.0f - 40.0f * static_cast<float>(d);
        combo.objects.push_back({"combo_num_0" + std::to_string(d), {x, 330.0f}, {36.0f, 48.0f}});
        combo.objects.push_back({"combo_num_0" + std::to_string(d) + "_eff", {x, 330.0f}, {36.0f, 48.0f}});
    }
    drafts[15].model.objects.push_back({"lockon_color", {0.0f, 0.0f}, {60.0f, 60.0f}});
    return Collect(std::move(drafts), pack);
}

// A layout of `count` parts in a row about `centre`, texts on the parts in `texts`.
UiLayoutSpec Row(std::int32_t layout, std::int32_t count, std::array<float, 2> centre,
                 std::array<float, 2> size, Colour colour, std::vector<UiModelSpec>& pack,
                 std::vector<std::int32_t> texts = {}) {
    std::vector<PartDraft> drafts;
    for (std::int32_t p = 0; p < count; ++p) {
        const bool text = std::find(texts.begin(), texts.end(), p) != texts.end();
        const std::array<float, 2> at{centre[0], centre[1] - (size[1] + 8.0f) * static_cast<float>(p)};
        drafts.push_back(Part(Name(layout, p), at, size, colour, text ? "text" : nullptr));
    }
    return Collect(std::move(drafts), pack);
}

// The pause menu stands on models of the resident pack 9255: the hub menu's frame and entries, and its
// own panels there (the title band, the mission information with its item, rank and document marks, the status,
// the training pages' rows and arrows).
constexpr std::int32_t kPauseEntries = 7;
constexpr std::int32_t kPauseItemMarks = 5;
constexpr std::int32_t kPauseRows = 6;
constexpr std::int32_t kPauseArrows = 10;
constexpr std::array<float, 2> kPauseMission{640.0f, 240.0f};
constexpr std::array<float, 2> kPauseStatus{640.0f, -260.0f};
constexpr float kPauseRowX = 300.0f, kPauseRowTop = 300.0f, kPauseRowStep = 90.0f;

std::string PauseModelName(std::int32_t part) {
    if (part == 0) {
        return "hub_menu_frame";
    }
    if (part == 1) {
        return "pause_title";
    }
    if (part <= 8) {
        return "hub_menu_item" + std::to_string(part - 2);
    }
    if (part == 9) {
        return "pause_mission";
    }
    if (part <= 14) {
        return "pause_item" + std::to_string(part - 10);
    }
    if (part == 15) {
        return "pause_status";
    }
    if (part == 16) {
        return "pause_rank";
    }
    if (part == 17) {
        return "pause_doc";
    }
    return part <= 23 ? "pause_row" + std::to_string(part - 18) : "pause_arrow" + std::to_string(part - 24);
}

// Row r of the training pages; the enemy page's last row (the sixth part) stands where the fourth is.
float PauseRowY(std::int32_t row) {
    return kPauseRowTop - kPauseRowStep * static_cast<float>(row == 5 ? 3 : row);
}

UiLayoutSpec PauseLayout() {
    std::vector<UiPartSpec> parts;
    for (std::int32_t p = 0; p < kPauseParts; ++p) {
        UiPartSpec part = datakit::UiStandardPart(PauseModelName(p), -1, p <= 8 ? "text" : nullptr);
        part.tracks[3] = {20, 30};
        part.tracks[4] = {10, 20};
        part.tracks[7] = {10, 20};
        part.tracks[8] = {10, 20};
        if (p >= 10 && p <= 14) {
            part.tracks[1] = {21, 30}; // an item mark's loop while its item is still to find
        }
        parts.push_back(part);
    }
    return datakit::UiScreenLayout(std::move(parts));
}

// A seven-segment digit, white on clear, 16 x 24.
Bytes DigitImage(std::int32_t digit) {
    return SamplePicture(16, 24, [digit](std::uint32_t x, std::uint32_t y, std::uint8_t* t) {
        const std::uint8_t v = SevenSegmentLit(digit, x, y) ? 255 : 0;
        t[0] = t[1] = t[2] = t[3] = v;
    });
}

Bytes SolidImage(std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> texels(8 * 8 * 4);
    for (std::size_t k = 0; k < texels.size(); ++k) {
        texels[k] = rgba[k % 4];
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(8, 8, std::move(texels)));
}

// Pictures 0-9 and 10-19 the digits, 20-22 the talk frames, 24-31 the item icons, 32-44 the schools'
// emblems; the rest plain.
Bytes NumberPack() {
    std::vector<std::string> names;
    std::vector<Bytes> images;
    for (std::int32_t k = 0; k < kNumberPictures; ++k) {
        names.push_back("num" + std::to_string(k));
        if (k < 20) {
            images.push_back(DigitImage(k % 10));
        } else if (k <= 22) {
            images.push_back(SolidImage({40, 50, static_cast<std::uint8_t>(90 + 40 * (k - 20)), 230}));
        } else if (k >= 24 && k <= 31) {
            images.push_back(SolidImage({static_cast<std::uint8_t>(120 + 16 * (k - 24)), 200, 80, 255}));
        } else {
            images.push_back(SolidImage({static_cast<std::uint8_t>(10 * k), 90, 160, 255}));
        }
    }
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

// Two pictures of one colour per character (the player's gauge shows picture 0, a boss gauge picture 1).
Bytes PortraitPack(std::int32_t id, std::array<std::uint8_t, 4> rgba) {
    const std::string name = "face" + std::to_string(id);
    return datakit::PackBlock(Vyxlib::kBinTexturePack,
                              {{{name + "_0", name + "_1"}, datakit::TexturePack({SolidImage(rgba), SolidImage(rgba)})}});
}

std::optional<Bytes> PortraitBlock(std::int32_t id) {
    if (id == kBoss95Portraits) {
        return PortraitPack(id, {200, 60, 50, 255});
    }
    for (const std::int32_t chara : kPortraitCharas) {
        const auto shade = static_cast<std::uint8_t>(120 + 8 * chara);
        if (id == kPortraitA + chara) {
            return PortraitPack(id, {shade, 150, 220, 255});
        }
        if (id == kPortraitB + chara) {
            return PortraitPack(id, {220, shade, 120, 255});
        }
    }
    return std::nullopt;
}

struct HudFiles {
    std::vector<UiModelSpec> pack;
    std::vector<UiLayoutSpec> layouts;
    std::vector<UiModelSpec> actionPack;
    std::vector<UiLayoutSpec> actionLayouts;
};

HudFiles MakeHudFiles() {
    HudFiles files;
    std::vector<UiModelSpec>& pack = files.pack;
    files.layouts.push_back(PlayerGauge(pack));
    // 1: the boss gauge at the top right: four segment bars, then the plate with the emblem slots.
    {
        UiLayoutSpec boss = Row(1, 6, {620.0f, 470.0f}, {520.0f, 16.0f}, kRed, pack);
        for (std::size_t k = pack.size() - 6; k < pack.size() - 2; ++k) {
            const float y = pack[k].objects[0].centre[1];
            pack[k].joints = {{"hp_gauge_tr", {880.0f, y + 8.0f, 0.0f}},
                              {"hp_gauge_br", {880.0f, y - 8.0f, 0.0f}}};
        }
        UiModelSpec& plate = pack[pack.size() - 6];
        plate.textureSlots = {"tex", "school_year", "school_emblem_eff1", "tex3", "tex4", "name"};
        plate.objects.push_back({"school_emblem", {330.0f, 470.0f}, {40.0f, 40.0f}});
        plate.objects.push_back({"school_emblem_eff1", {330.0f, 470.0f}, {48.0f, 48.0f}});
        plate.objects.push_back({"school_year", {380.0f, 470.0f}, {30.0f, 30.0f}});
        files.layouts.push_back(boss);
    }
    // 2: the talk window at the bottom: the frame, the name and the message.
    files.layouts.push_back(Row(2, 3, {0.0f, -330.0f}, {1100.0f, 60.0f}, kPanel, pack, {1, 2}));
    {
        // 3: the timer at the top centre with its four digit slots.
        UiLayoutSpec timer = Row(3, 1, {0.0f, 480.0f}, {220.0f, 60.0f}, kPanel, pack);
        // The last minute's warning (track 2, frames 20-30) swells the timer by up to a fifth in place.
        pack.back().pose = [](std::uint16_t f) {
            datakit::UiRootPose pose = GrowPose(f);
            if (f >= 20 && f <= 30) {
                const float s = 1.0f + 0.2f * (1.0f - std::abs(static_cast<float>(f) - 25.0f) / 5.0f);
                pose.scale = {s, s};
                pose.translation[1] = 480.0f * (1.0f - s);
            }
            return pose;
        };
        pack.back().textureSlots = {"tex", "tex1", "tex2", "tex3", "tex_m1", "tex_m2", "tex_s1", "tex_s2"};
        // mm:ss, each digit drawn from its own slot, a gap for the colon.
        const float digitX[4] = {-66.0f, -30.0f, 30.0f, 66.0f};
        for (std::uint16_t k = 0; k < 4; ++k) {
            pack.back().objects.push_back(
                {"num" + std::to_string(k), {digitX[k], 480.0f}, {32.0f, 48.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0,
                 static_cast<std::uint16_t>(4 + k)});
        }
        files.layouts.push_back(timer);
    }
    // 4: the item display: the icon, the name and the description.
    files.layouts.push_back(Row(4, 3, {700.0f, 120.0f}, {400.0f, 40.0f}, kPanel, pack, {1, 2}));
    files.layouts.push_back(Row(5, 1, {0.0f, 200.0f}, {600.0f, 120.0f}, kGold, pack));
    // 6: the mission title card; its texts stand at its joints (captions right of centre-left, values
    // after them, the stage name and the help lines below).
    files.layouts.push_back(Row(6, 1, {0.0f, 0.0f}, {1000.0f, 500.0f}, kPanel, pack));
    pack.back().joints = {{"j_ninmu_text_title", {0.0f, 180.0f, 0.0f}},
                          {"j_ninmu_text_time_headline", {-60.0f, 80.0f, 0.0f}},
                          {"j_ninmu_text_time", {-20.0f, 80.0f, 0.0f}},
                          {"j_ninmu_text_target_headline", {-60.0f, 10.0f, 0.0f}},
                          {"j_ninmu_text_target", {-20.0f, 10.0f, 0.0f}},
                          {"j_text_place", {0.0f, -70.0f, 0.0f}},
                          {"j_button_help", {0.0f, -140.0f, 0.0f}},
                          {"j_button_help1", {0.0f, -180.0f, 0.0f}},
                          {"j_button_help2", {0.0f, -220.0f, 0.0f}}};
    {
        UiLayoutSpec levelUp = Row(7, 1, {0.0f, 260.0f}, {300.0f, 80.0f}, kGold, pack);
        pack.back().textureSlots = {"tex", "tex_num6", "tex_num7", "tex_num8", "tex_num9"};
        pack.back().objects.push_back({"num_10_0", {-60.0f, 260.0f}, {30.0f, 40.0f}});
        pack.back().objects.push_back({"num_10_1", {60.0f, 260.0f}, {30.0f, 40.0f}});
        files.layouts.push_back(levelUp);
    }
    {
        UiLayoutSpec compass = Row(8, 1, {820.0f, -400.0f}, {120.0f, 120.0f}, kLight, pack);
        pack.back().joints.push_back({"j_kunai", {820.0f, -400.0f, 0.0f}});
        pack.back().objects.front().joint = 2; // the pointer turns with "j_kunai" (joint 1 is the text's)
        files.layouts.push_back(compass);
    }
    files.layouts.push_back(Row(9, 10, {0.0f, 100.0f}, {800.0f, 100.0f}, kGold, pack));
    files.layouts.push_back(PauseLayout());
    files.layouts.push_back(Row(11, 1, {0.0f, -200.0f}, {500.0f, 80.0f}, kPanel, pack, {0}));
    files.layouts.push_back(Row(12, 1, {0.0f, -200.0f}, {500.0f, 80.0f}, kPanel, pack));

    for (std::int32_t layout = 0; layout < 4; ++layout) {
        files.actionLayouts.push_back(
            Row(20 + layout, 2, {0.0f, 0.0f}, {120.0f, 12.0f}, kRed, files.actionPack, {0, 1}));
    }
    // Layout 1, the gauges over characters: a white frame the gauge tints by team behind a bar that
    // hangs on "j_bar" at its left end, so that scaling the joint empties it toward there; part 2, which
    // playable characters add, a pale marker above it.
    for (UiModelSpec& model : files.actionPack) {
        if (model.name == Name(21, 1)) {
            model.objects = {{"player_01", {0.0f, 30.0f}, {36.0f, 14.0f}, kLight}};
        } else if (model.name == Name(21, 0)) {
            model.joints.push_back({"j_bar", {-60.0f, 0.0f, 0.0f}});
            const auto bar = static_cast<std::int32_t>(model.joints.size());
            model.objects = {{"flame_bar", {0.0f, 0.0f}, {130.0f, 22.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
                             {"hp_bar", {0.0f, 0.0f}, {120.0f, 12.0f}, kGreen, bar}};
        }
    }
    return files;
}

const HudFiles& Files() {
    static const HudFiles files = MakeHudFiles();
    return files;
}

} // namespace

std::optional<Bytes> SampleHudBlock(std::int32_t id) {
    switch (id) {
    case kHudPack:
        return datakit::UiModelPack(Files().pack);
    case kHudLayouts:
        return datakit::RawBlock(datakit::UiLayoutData(Files().layouts));
    case kActionUiPack:
        return datakit::UiModelPack(Files().actionPack);
    case kActionUiLayouts:
        return datakit::RawBlock(datakit::UiLayoutData(Files().actionLayouts));
    case kNumberPack:
        return NumberPack();
    default:
        return PortraitBlock(id);
    }
}

bool WriteSampleHud(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleUiFiles(gameData, names, {kHudPack, kHudLayouts, kActionUiPack, kActionUiLayouts},
                              &SampleHudBlock, "battle HUD file");
}

namespace {

// An item mark: full size on the loop of a found item (track 8, frames 10-20), half its size on the
// loop of one still to find (track 1, frames 21-30).
datakit::UiRootPose ItemMarkPose(std::uint16_t f) {
    datakit::UiRootPose pose = GrowPose(f);
    if (f >= 21 && f <= 30) {
        pose.scale = {0.5f, 0.5f};
    }
    return pose;
}

} // namespace

void AddPauseMenuModels(std::vector<UiModelSpec>& pack9255) {
    // The title band across the top, its page title (the training pages') left of the help line.
    UiModelSpec title =
        UiPanelModel("pause_title", {0.0f, 500.0f}, {1920.0f, 80.0f}, {0.02f, 0.03f, 0.08f, 0.75f}, GrowPose);
    title.joints = {{"j_p_font_menuName", {-700.0f, 500.0f, 0.0f}}, {"j_p_font_menuName1", {-520.0f, 500.0f, 0.0f}}};
    pack9255.push_back(std::move(title));
    const float mx = kPauseMission[0], my = kPauseMission[1];
    UiModelSpec mission = UiPanelModel("pause_mission", kPauseMission, {560.0f, 420.0f},
                                       {0.04f, 0.12f, 0.14f, 0.88f}, GrowPose);
    const float left = mx - 260.0f, right = mx + 160.0f;
    mission.joints = {{"j_font_mission_name", {mx, my + 165.0f, 0.0f}},
                      {"j_font_diffculty", {left, my + 115.0f, 0.0f}},
                      {"j_font_diffculty_data", {right, my + 115.0f, 0.0f}},
                      {"j_font_timelimit", {left, my + 70.0f, 0.0f}},
                      {"j_font_timelimit_data", {right, my + 70.0f, 0.0f}},
                      {"j_font_clear", {left, my + 25.0f, 0.0f}},
                      {"j_font_clear_data", {mx, my - 20.0f, 0.0f}},
                      {"j_font_items", {left, my - 70.0f, 0.0f}},
                      {"j_font_rank", {left, my - 120.0f, 0.0f}},
                      {"j_font_doc", {left, my - 160.0f, 0.0f}}};
    pack9255.push_back(std::move(mission));
    for (std::int32_t k = 0; k < kPauseItemMarks; ++k) {
        pack9255.push_back(UiPanelModel("pause_item" + std::to_string(k),
                                        {mx - 60.0f + 50.0f * static_cast<float>(k), my - 70.0f}, {36.0f, 36.0f},
                                        {0.9f, 0.75f, 0.3f, 1.0f}, ItemMarkPose));
    }
    UiModelSpec status = SampleStatusPanelModel("pause_status", kPauseStatus, "j_font_charName");
    status.textureSlots = {"tex", "face"};
    status.objects.push_back({"face", {kPauseStatus[0] + 190.0f, kPauseStatus[1] + 120.0f}, {96.0f, 96.0f},
                              {1.0f, 1.0f, 1.0f, 1.0f}, 0, 1});
    pack9255.push_back(std::move(status));
    UiModelSpec rank = UiPanelModel("pause_rank", {mx - 40.0f, my - 120.0f}, {48.0f, 48.0f},
                                    {1.0f, 1.0f, 1.0f, 1.0f}, GrowPose);
    rank.textureSlots = {"rank"};
    pack9255.push_back(std::move(rank));
    pack9255.push_back(UiPanelModel("pause_doc", {mx + 200.0f, my - 120.0f}, {40.0f, 48.0f},
                                    {0.85f, 0.85f, 0.7f, 1.0f}, GrowPose));
    for (std::int32_t r = 0; r < kPauseRows; ++r) {
        const float y = PauseRowY(r);
        UiModelSpec row = UiPanelModel("pause_row" + std::to_string(r), {kPauseRowX, y}, {760.0f, 70.0f},
                                       {0.12f, 0.2f, 0.4f, 0.9f}, GrowPose);
        row.joints = {{"j_font_ItenNAME", {kPauseRowX - 350.0f, y, 0.0f}},
                      {"j_font_ColNumber", {kPauseRowX + 230.0f, y, 0.0f}}};
        pack9255.push_back(std::move(row));
    }
    for (std::int32_t a = 0; a < kPauseArrows; ++a) {
        const float x = kPauseRowX + (a % 2 == 0 ? 90.0f : 370.0f);
        pack9255.push_back(UiPanelModel("pause_arrow" + std::to_string(a), {x, PauseRowY(a / 2)}, {28.0f, 40.0f},
                                        {0.95f, 0.85f, 0.4f, 1.0f}, GrowPose));
    }
}

void AddPauseMenuAreas(std::array<std::vector<datakit::PointerAreaSpec>, 20>& screens) {
    // Screen 15: the seven entries, where the hub menu's entries stand.
    screens[15].clear();
    for (std::int32_t k = 0; k < kPauseEntries; ++k) {
        screens[15].push_back(SampleAreaAround(SampleHubItemCentre(k), {360.0f, 64.0f}));
    }
    // Screens 17 and 18: the enemy page's four rows and three rows' arrows, the settings page's five and
    // five; row parts and arrows as the page models place them.
    const auto row = [](std::int32_t r) { return SampleAreaAround({kPauseRowX, PauseRowY(r)}, {760.0f, 70.0f}); };
    const auto arrow = [](std::int32_t a) {
        return SampleAreaAround({kPauseRowX + (a % 2 == 0 ? 90.0f : 370.0f), PauseRowY(a / 2)}, {48.0f, 60.0f});
    };
    screens[17].clear();
    for (const std::int32_t r : {0, 1, 2, 5}) {
        screens[17].push_back(row(r));
    }
    for (std::int32_t a = 0; a < 6; ++a) {
        screens[17].push_back(arrow(a));
    }
    screens[18].clear();
    for (std::int32_t r = 0; r < 5; ++r) {
        screens[18].push_back(row(r));
    }
    for (std::int32_t a = 0; a < kPauseArrows; ++a) {
        screens[18].push_back(arrow(a));
    }
}

void AddSamplePauseTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(1106, "Up/Down: choose   A: decide   B: back to the mission");
    system.Set(1107, "Up/Down: choose   A: decide   B: back to training");
    datakit::SystemTextTableWriter& menu = file.Table(1);
    // Entry 4 in missions and entry 6 in training quit, and say so with the common "Quit".
    const char* entries[kPauseEntries] = {"Resume", "Status", "Options", "Retire", "Create enemies",
                                          "Training settings", "End training"};
    for (std::int32_t k = 0; k < kPauseEntries; ++k) {
        menu.Set(400 + k, entries[k]);
    }
    // The mission information's and the status's labels (413, the level's, is the hub's).
    const char* missionLabels[5] = {"Difficulty", "Time limit", "Clear", "Items", "Rank"};
    for (std::int32_t k = 0; k < 5; ++k) {
        menu.Set(407 + k, missionLabels[k]);
    }
    menu.Set(412, "Name");
    const char* statusLabels[4] = {"Exp.", "Vitality", "Attack", "Defence"};
    for (std::int32_t k = 0; k < 4; ++k) {
        menu.Set(415 + k, statusLabels[k]);
    }
    // The training pages: titles, rows and values.
    const char* training[] = {"Create enemies", "Training settings", "Enemy", "Strength", "Count", "Create",
                              "Control", "Victory cry", "Fourth switch"};
    const std::int32_t trainingEntries[] = {419, 420, 421, 422, 423, 424, 425, 426, 427};
    for (std::size_t k = 0; k < std::size(trainingEntries); ++k) {
        menu.Set(trainingEntries[k], training[k]);
    }
    const char* values[] = {"Strong", "Normal", "Weak", "Manual", "Assisted", "Auto", "On", "Off"};
    for (std::int32_t k = 0; k < 8; ++k) {
        menu.Set(428 + k, values[k]);
    }
    menu.Set(437, "Enemies stand still");
    menu.Set(438, "Enemies recover");
    system.Set(1108, "Up/Down: choose   Left/Right: change   B: back");
    system.Set(1109, "Up/Down: choose   A: create   B: back");
    system.Set(1110, "Up/Down: choose   Left/Right: change   B: back");
    // The names of the sample's two enemy kinds (70 and 83), which the enemy page shows.
    file.Table(2).Set(74, "Drill dummy");
    file.Table(2).Set(87, "Sentry");
    menu.Set(436, "Retire from this mission?");
    menu.Set(439, "End the training?");
}

} // namespace sampledata
