#include "tools/sampledata/SampleProfile.h"

#include "tools/datakit/ComboDataWriter.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::UiJointSpec;
using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiQuadObject;

constexpr std::int32_t kCharas = 70;
// The pages stand right of the standing picture (layout units, origin at the centre, y up).
constexpr float kPageX = 360.0f;
constexpr float kTabY = 390.0f;
constexpr float kStepX0 = -60.0f, kStepDx = 90.0f;
constexpr float kRowY0 = 190.0f, kRowDy = 230.0f, kTriangleDy = -80.0f;

UiModelSpec Model(const std::string& name, std::vector<UiQuadObject> objects, std::vector<UiJointSpec> joints = {},
                  std::vector<std::string> slots = {"tex"}) {
    UiModelSpec model;
    model.name = name;
    model.objects = std::move(objects);
    model.joints = std::move(joints);
    model.textureSlots = std::move(slots);
    model.frames = datakit::kUiStandardMotionFrames;
    model.pose = GrowPose;
    return model;
}

UiPartSpec Part(const std::string& name, const char* anchor = nullptr) {
    return datakit::UiStandardPart(name, -1, anchor);
}

// A head plays the other page's tracks 7, 8 and 13 as its own open, loop and close.
UiPartSpec HeadPart(const std::string& name) {
    UiPartSpec part = Part(name);
    part.tracks[7] = part.tracks[0];
    part.tracks[8] = part.tracks[1];
    part.tracks[13] = part.tracks[6];
    return part;
}

float StepX(std::int32_t column) {
    return kStepX0 + kStepDx * static_cast<float>(column);
}

float RowY(std::int32_t row) {
    return kRowY0 - kRowDy * static_cast<float>(row);
}

UiModelSpec ComboListModel() {
    std::vector<UiJointSpec> joints = {{"page_title", {kPageX - 500.0f, 330.0f, 0.0f}}};
    for (std::int32_t r = 0; r < 3; ++r) {
        joints.push_back({NumberedName("j_wnd_title_0", r), {kPageX - 500.0f, RowY(r) + 45.0f, 0.0f}});
    }
    std::vector<UiQuadObject> objects = {{"panel", {kPageX, -20.0f}, {1040.0f, 740.0f}, {0.05f, 0.08f, 0.12f, 0.9f}}};
    for (std::int32_t r = 0; r < 3; ++r) {
        objects.push_back({NumberedName("row", r), {kPageX, RowY(r) - 40.0f}, {1000.0f, 200.0f},
                           {0.1f, 0.14f, 0.2f, 0.9f}});
        for (std::int32_t c = 0; c < 9; ++c) {
            char name[16];
            std::snprintf(name, sizeof(name), "j_sq_btn%02d", 9 * r + c);
            joints.push_back({name, {StepX(c), RowY(r), 0.0f}});
            std::snprintf(name, sizeof(name), "j_tr_btn%02d", 9 * r + c);
            joints.push_back({name, {StepX(c), RowY(r) + kTriangleDy, 0.0f}});
        }
    }
    return Model("pcmb_list", std::move(objects), std::move(joints));
}

// The combo page's models: the list, the arrows and the parts that hang on the steps (their quads
// about their own root, which the page attaches to a step's joint).
std::vector<UiModelSpec> ComboModels() {
    std::vector<UiModelSpec> models = {
        Model("pcmb_frame", {}),
        ComboListModel(),
        Model("pcmb_arrow_l", {{"arrow", {kPageX - 545.0f, -20.0f}, {30.0f, 90.0f}, {0.9f, 0.8f, 0.3f, 1.0f}}}),
        Model("pcmb_arrow_r", {{"arrow", {kPageX + 545.0f, -20.0f}, {30.0f, 90.0f}, {0.9f, 0.8f, 0.3f, 1.0f}}}),
    };
    // Connectors: a bar toward the next step; the head the page moves carries nothing here (the sample's
    // steps stand closer than the page's offsets assume).
    constexpr std::array<std::array<float, 4>, 4> kLinkColours = {{{0.4f, 0.8f, 1.0f, 1.0f},
                                                                  {0.5f, 0.9f, 0.6f, 1.0f},
                                                                  {0.9f, 0.6f, 0.9f, 1.0f},
                                                                  {0.8f, 0.8f, 0.8f, 1.0f}}};
    for (std::int32_t k = 0; k < 4; ++k) {
        models.push_back(Model(NumberedName("pcmb_link", k),
                               {{"bar", {kStepDx / 2.0f, 0.0f}, {kStepDx - 44.0f, 6.0f},
                                 kLinkColours[static_cast<std::size_t>(k)]}},
                               {{"j_head", {kStepDx / 2.0f, 0.0f, 0.0f}}}));
    }
    models.push_back(Model("pcmb_glyph", {{"glyph", {0.0f, 0.0f}, {40.0f, 40.0f}, {1, 1, 1, 0.2f}}}));
    models.push_back(Model("pcmb_mark", {{"mark", {0.0f, 28.0f}, {16.0f, 16.0f}, {1.0f, 0.85f, 0.2f, 1.0f}}}));
    models.push_back(Model("pcmb_hold", {{"bar", {0.0f, -30.0f}, {56.0f, 16.0f}, {0.3f, 0.4f, 0.8f, 1.0f}}},
                           {{"hold_text", {0.0f, -30.0f, 0.0f}}}));
    models.push_back(Model("pcmb_box", {{"box", {0.0f, 0.0f}, {70.0f, 44.0f}, {0.25f, 0.25f, 0.28f, 1.0f}}},
                           {{"j_font_32", {0.0f, 0.0f, 0.0f}}}));
    models.push_back(Model("pcmb_rapid", {{"bar", {0.0f, -30.0f}, {56.0f, 16.0f}, {0.8f, 0.35f, 0.3f, 1.0f}}},
                           {{"renda_text", {0.0f, -16.0f, 0.0f}}}));
    return models;
}

UiLayoutSpec ComboLayout() {
    std::vector<UiPartSpec> parts = {Part("pcmb_frame"), Part("pcmb_list"), Part("pcmb_arrow_l"),
                                     Part("pcmb_arrow_r")};
    const auto add = [&parts](const std::string& model, std::int32_t count, const char* anchor) {
        for (std::int32_t k = 0; k < count; ++k) {
            parts.push_back(Part(model, anchor));
        }
    };
    add("pcmb_link0", 21, nullptr);
    for (std::int32_t k = 1; k < 4; ++k) {
        add(NumberedName("pcmb_link", k), 10, nullptr);
    }
    add("pcmb_glyph", 40, nullptr);
    add("pcmb_mark", 15, nullptr);
    add("pcmb_hold", 20, nullptr);
    add("pcmb_box", 10, "j_font_32");
    add("pcmb_rapid", 10, nullptr);
    return CentredScreenLayout(parts);
}

UiLayoutSpec TabLayout() {
    // The bar's switch tracks (3 to the left, 4 to the right) replay its highlighted stretch.
    UiPartSpec bar = Part("prof_tab_bar");
    bar.tracks[3] = bar.tracks[2];
    bar.tracks[4] = bar.tracks[2];
    return CentredScreenLayout({bar, HeadPart("prof_tab_head0"), HeadPart("prof_tab_head1")});
}

// The two totals side by side: each a window with its gauge and marks over a column of its medals.
float ColumnX(std::int32_t side) {
    return kPageX - 270.0f + 540.0f * static_cast<float>(side);
}

// 64 texels across so the filtered edge between the halves stays a sliver of the gauge.
datakit::UiSlotImage TwoToneGauge() {
    datakit::UiSlotImage image{64, std::vector<std::uint8_t>(64 * 8 * 4)};
    for (std::size_t t = 0; t < 64 * 8; ++t) {
        const std::uint8_t level = t % 64 < 32 ? 50 : 255;
        image.rgba[t * 4] = image.rgba[t * 4 + 1] = image.rgba[t * 4 + 2] = level;
        image.rgba[t * 4 + 3] = 255;
    }
    return image;
}

UiModelSpec YinYangWindow(std::int32_t w) {
    const float x = ColumnX(w), y = 250.0f;
    std::vector<UiJointSpec> joints = {{"j_wnd_title_00", {x - 240.0f, y + 40.0f, 0.0f}}};
    if (w == 0) {
        joints.insert(joints.begin(), {"page_title", {kPageX - 500.0f, 330.0f, 0.0f}});
    }
    std::vector<std::string> slots = {"plain", "second"};
    std::vector<UiQuadObject> objects = {
        {"window", {x, y}, {520.0f, 130.0f}, {0.05f, 0.08f, 0.12f, 0.9f}},
        {"gauge", {x, y - 20.0f}, {480.0f, 18.0f}, w == 0 ? std::array<float, 4>{1.0f, 0.8f, 0.4f, 1.0f}
                                                         : std::array<float, 4>{0.5f, 0.6f, 1.0f, 1.0f}},
        {"gauge_eff", {x, y - 20.0f}, {480.0f, 4.0f}, {1, 1, 1, 0.5f}},
    };
    for (std::int32_t k = 0; k < 5; ++k) {
        slots.push_back(NumberedName("skill_level_y_", k + 1));
        UiQuadObject mark{NumberedName("mark", k), {x + 150.0f + 24.0f * static_cast<float>(k), y + 40.0f},
                          {20.0f, 20.0f}, {1, 1, 1, 1}};
        mark.textureSlot = static_cast<std::uint16_t>(2 + k);
        objects.push_back(mark);
    }
    // The gauges sample half of a picture dark on the left and lit on the right, right to left: the
    // page's offset of up to 0.5 slides the lit half in from the left as the total grows. The ends stay
    // half a texel inside the half, so an empty or a full gauge takes no filtered edge.
    slots.push_back("gauge");
    constexpr float kHalfTexel = 0.5f / 64.0f;
    for (std::size_t o = 1; o <= 2; ++o) {
        objects[o].textureSlot = static_cast<std::uint16_t>(slots.size() - 1);
        objects[o].uv = {0.5f - kHalfTexel, 0.0f, kHalfTexel, 1.0f};
    }
    UiModelSpec model =
        Model(NumberedName("prof_yy_wnd", w), std::move(objects), std::move(joints), std::move(slots));
    model.slotImages.resize(model.textureSlots.size());
    model.slotImages.back() = TwoToneGauge();
    return model;
}

// Medal m (cast part 4 + m): five to a total, down its column.
UiModelSpec Medal(std::int32_t m) {
    const float x = ColumnX(m < 5 ? 0 : 1);
    const float y = 120.0f - 95.0f * static_cast<float>(m % 5);
    UiQuadObject picture{"picture", {x - 215.0f, y}, {60.0f, 60.0f}, {1, 1, 1, 1}};
    picture.textureSlot = 2;
    return Model(NumberedName("prof_yy_medal", m),
                 {{"frame", {x, y}, {510.0f, 86.0f}, {0.12f, 0.12f, 0.16f, 0.9f}},
                  {"lit", {x, y + 40.0f}, {506.0f, 4.0f}, {1, 1, 1, 1}},
                  picture},
                 {{"j_medal_text00", {x - 170.0f, y + 20.0f, 0.0f}}, {"j_medal_text01", {x - 170.0f, y - 16.0f, 0.0f}}},
                 {"plain", "plain2", "medal"});
}

UiLayoutSpec YinYangLayout() {
    std::vector<UiPartSpec> parts = {Part("prof_yy_frame"), Part("prof_yy_wnd0"), Part("prof_yy_wnd1")};
    for (std::int32_t m = 0; m < 10; ++m) {
        parts.push_back(Part(NumberedName("prof_yy_medal", m)));
    }
    return CentredScreenLayout(parts);
}

} // namespace

void AddProfileModels(std::vector<UiModelSpec>& pack9255) {
    pack9255.push_back(Model("prof_tab_bar", {{"bar", {kPageX, kTabY}, {1040.0f, 56.0f}, {0.08f, 0.1f, 0.16f, 0.95f}}},
                             {{"j_ftont_L1", {kPageX - 480.0f, kTabY, 0.0f}},
                              {"j_ftont_R1", {kPageX + 480.0f, kTabY, 0.0f}}}));
    for (std::int32_t h = 0; h < 2; ++h) {
        const float x = kPageX - 200.0f + 400.0f * static_cast<float>(h);
        pack9255.push_back(Model(NumberedName("prof_tab_head", h),
                                 {{"head", {x, kTabY}, {340.0f, 44.0f}, {0.16f, 0.2f, 0.3f, 1.0f}}},
                                 {{"j_pnl_profile_font", {x, kTabY, 0.0f}}}));
    }
    pack9255.push_back(Model("prof_yy_frame", {}));
    pack9255.push_back(YinYangWindow(0));
    pack9255.push_back(YinYangWindow(1));
    for (std::int32_t m = 0; m < 10; ++m) {
        pack9255.push_back(Medal(m));
    }
}

void AddProfileLayouts(std::vector<UiLayoutSpec>& layouts, const UiLayoutSpec& stand) {
    layouts.resize(5, stand);
    layouts.push_back(stand);           // 5
    layouts.push_back(TabLayout());     // 6
    layouts.push_back(TabLayout());     // 7: no screen opens it
    layouts.push_back(YinYangLayout()); // 8
    layouts.push_back(ComboLayout());   // 9
}

std::optional<std::vector<std::uint8_t>> SampleProfileBlock(std::int32_t id) {
    if (id == kComboPackFile) {
        return datakit::UiModelPack(ComboModels());
    }
    return std::nullopt;
}

std::vector<std::uint8_t> SampleComboData() {
    // Values that open the steps: levels for style 0 (the level run's steps open at these levels), ranks
    // for styles 1 and 2.
    constexpr std::uint8_t kLevels[9] = {1, 2, 3, 5, 10, 20, 30, 40, 50};
    constexpr std::uint8_t kRanks[9] = {0, 0, 1, 1, 2, 3, 4, 5, 5};
    const auto style = [&](const std::uint8_t (&opens)[9]) {
        datakit::ComboStyle s{};
        // Row 0: the whole line, linked along; triangles under the first three, linked down; a hold, a
        // rapid press and marks where the opened line ends.
        for (std::int32_t c = 0; c < 9; ++c) {
            datakit::ComboStep& step = s[0][static_cast<std::size_t>(c)];
            step.button = 0;
            step.unlock = opens[c];
            step.mark = 2;
            step.hold = c == 2 ? 1 : 0;
            step.rapid = c == 4 ? 1 : 0;
            if (c < 8) {
                step.link[0][0] = 1;
                step.link[0][1] = c + 1;
            }
            if (c < 3) {
                step.link[1][0] = 0;
                step.link[1][1] = 9 + c;
                datakit::ComboStep& triangle = s[0][static_cast<std::size_t>(9 + c)];
                triangle.button = 1;
                triangle.unlock = opens[c];
            }
        }
        // Row 1: six steps, a triangle branching at column 3; row 2: four steps, the first marked.
        for (std::int32_t c = 0; c < 6; ++c) {
            datakit::ComboStep& step = s[1][static_cast<std::size_t>(c)];
            step.button = 0;
            step.unlock = opens[std::min(c + 1, 8)];
            if (c < 5) {
                step.link[0][0] = 2;
                step.link[0][1] = 18 + c + 1;
            }
        }
        s[1][3].link[1][0] = 0;
        s[1][3].link[1][1] = 18 + 9 + 3;
        s[1][12].button = 1;
        s[1][12].unlock = opens[4];
        for (std::int32_t c = 0; c < 4; ++c) {
            datakit::ComboStep& step = s[2][static_cast<std::size_t>(c)];
            step.button = c == 3 ? 1 : 0;
            step.unlock = opens[2 * c];
            step.mark = c == 0 ? 1 : 0;
            step.rapid = c == 3 ? 1 : 0;
            if (c < 3) {
                step.link[0][0] = 1;
                step.link[0][1] = 36 + c + 1;
            }
        }
        return s;
    };
    const datakit::ComboStyle byLevel = style(kLevels);
    const datakit::ComboStyle byRank = style(kRanks);
    std::vector<std::optional<datakit::ComboChara>> charas;
    for (std::int32_t c = 0; c < kCharas; ++c) {
        charas.push_back(datakit::ComboChara{{byLevel, byRank, byRank}});
    }
    return datakit::BuildComboData(charas);
}

std::vector<datakit::PointerAreaSpec> ProfileHitAreas() {
    // Layout pixels have their origin at the top left, y down.
    const auto about = [](float x, float y, float width, float height) {
        return datakit::PointerRect(960.0f + x - width / 2.0f, 540.0f - y - height / 2.0f, width, height);
    };
    return {about(kPageX - 545.0f, -20.0f, 60.0f, 120.0f), about(kPageX + 545.0f, -20.0f, 60.0f, 120.0f),
            about(kPageX - 480.0f, kTabY, 70.0f, 56.0f),   about(kPageX + 480.0f, kTabY, 70.0f, 56.0f),
            about(kPageX - 200.0f, kTabY, 340.0f, 44.0f),  about(kPageX + 200.0f, kTabY, 340.0f, 44.0f)};
}

void AddSampleProfileTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(1061, "B: back");
    system.Set(1062, "LB/RB: page   B: back");
    system.Set(1063, "Left/Right: style   LB/RB: page   B: back");
    datakit::SystemTextTableWriter& menu = file.Table(1);
    menu.Set(197, "Combo 1");
    menu.Set(198, "Combo 2");
    menu.Set(199, "Combo 3");
    menu.Set(443, "Yin and yang");
    menu.Set(444, "Combo list");
    menu.Set(445, "by level");
    menu.Set(452, "Yang points");
    menu.Set(453, "Yin points");
    menu.Set(454, "Rank ");
    menu.Set(465, "Rapid");
    menu.Set(466, "Hold");
}

} // namespace sampledata
