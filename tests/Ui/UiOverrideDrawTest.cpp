// The override draw on the GPU: an element whose objects carry a colour or a texture offset draws
// them through the override shader, read back from a target the size of the layout screen over ten.
// Two elements share the pack's model; the one without overrides must still draw the plain picture.
#include "AppMaterial/AppMaterial.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Ui/UiBase.h"
#include "tests/Ui/UiFixture.h"

#include <array>
#include <memory>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

constexpr std::uint32_t kWidth = UiFixture::ReadBackTarget::kWidth;
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// A picture whose left half is white and right half blue.
std::vector<std::uint8_t> HalvesImage() {
    std::vector<std::uint8_t> image(8 * 8 * 4, 255);
    for (std::size_t p = 0; p < 64; ++p) {
        if (p % 8 >= 4) {
            image[p * 4 + 0] = image[p * 4 + 1] = 0;
        }
    }
    return image;
}

// Two 800 x 800 objects: "left" about (-480, 0) and "right" about (480, 0), both showing the halves.
datakit::UiModelSpec TwoPictures() {
    datakit::UiModelSpec model;
    model.name = "pics";
    model.objects = {{"left", {-480.0f, 0.0f}, {800.0f, 800.0f}},
                     {"right", {480.0f, 0.0f}, {800.0f, 800.0f}}};
    model.image = HalvesImage();
    model.frames = datakit::kUiStandardMotionFrames;
    return model;
}

// Target pixels in the middle of each half of each object's picture.
struct Probe {
    const char* name;
    int x;
};
constexpr Probe kProbes[] = {{"left object, left half", 28},
                             {"left object, right half", 68},
                             {"right object, left half", 124},
                             {"right object, right half", 164}};
constexpr int kProbeY = 54;

class UiOverrideDraw : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        AppMaterial::Setup();
        m_target = std::make_unique<ReadBackTarget>();
        ASSERT_TRUE(m_target->Ok());
        BuildUi({TwoPictures()}, {ScreenLayout({TrackedPart("pics", 0)})});
        for (CUiBase* ui : {&m_tinted, &m_plain}) {
            ui->Init();
            ASSERT_TRUE(ui->SetUp(0, kPack, kLayouts, false));
            ui->Open();
            for (int k = 0; k < 60 && ui->GetState() == kUiOpening; ++k) {
                ui->Update(1.0f);
            }
            ASSERT_EQ(ui->GetState(), kUiWaiting);
        }
    }
    void TearDown() override {
        m_tinted.Exit();
        m_plain.Exit();
        m_target.reset();
        AppMaterial::Cleanup();
        ClearMaterials();
        UiFixture::TearDown();
    }

    // One frame of `ui`: its sync, then its draw into the cleared target, read back.
    std::vector<std::uint8_t> Frame(CUiBase& ui) {
        ui.Update(1.0f);
        ui.UpdateLayout();
        const float clear[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        return m_target->Drawn(clear, [&] { ui.Draw(); });
    }

    const Vyxlib::CGex2* SharedModel() { return m_plain.GetPartsRecord(1)->model; }

    CUiBase m_tinted;
    CUiBase m_plain;
    std::unique_ptr<ReadBackTarget> m_target;
};

struct OverrideRow {
    const char* name;
    void (*apply)(CUiBase& ui);
    std::array<Rgb, 4> expected; // at the probes, in their order
};

void ExpectProbes(const std::vector<std::uint8_t>& pixels, const std::array<Rgb, 4>& expected,
                  const std::string& what) {
    for (std::size_t p = 0; p < std::size(kProbes); ++p) {
        const std::size_t i = (std::size_t{kProbeY} * kWidth + std::size_t(kProbes[p].x)) * 4;
        const Rgb got{pixels[i], pixels[i + 1], pixels[i + 2]};
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(got[c], expected[p][c], 3) << what << ": " << kProbes[p].name << ", channel " << c;
        }
    }
}

const OverrideRow kOverrideRows[] = {
    {"no override", [](CUiBase&) {}, {kWhite, kBlue, kWhite, kBlue}},
    {"left tinted orange",
     [](CUiBase& ui) { ui.SetObjectColorScale(0, "left", 255, 128, 0); },
     {Rgb{255, 128, 0}, kBlack, kWhite, kBlue}},
    {"right moved by half its picture",
     [](CUiBase& ui) { ui.SetObjectUVOffset(0, "right", 0.5f, 0.0f); },
     {kWhite, kBlue, kBlue, kWhite}},
    {"both at once",
     [](CUiBase& ui) {
         ui.SetObjectColorScale(0, "left", 0, 255, 255);
         ui.SetObjectUVOffset(0, "right", 0.5f, 0.0f);
     },
     {Rgb{0, 255, 255}, kBlue, kBlue, kWhite}},
};

TEST_F(UiOverrideDraw, overriddenObjectsCarryTheirTintOrOffsetAndTheSharedModelKeepsItsMaterial) {
    const std::uint32_t ownTag = SharedModel()->GetMaterials()[0].m_ShaderTag;
    ASSERT_EQ(ownTag, MakeShaderTag("UI00"));
    ASSERT_EQ(SharedModel(), m_tinted.GetPartsRecord(1)->model) << "both elements draw the pack's model";
    for (const OverrideRow& row : kOverrideRows) {
        m_tinted.ResetObjectColorScale(-1);
        m_tinted.ResetObjectUVOffset(-1, -1);
        row.apply(m_tinted);
        ExpectProbes(Frame(m_tinted), row.expected, row.name);
        EXPECT_EQ(SharedModel()->GetMaterials()[0].m_ShaderTag, ownTag) << row.name;
        EXPECT_FALSE(SharedModel()->HasShaderTag(MakeShaderTag("UI99"))) << row.name;
        ExpectProbes(Frame(m_plain), kOverrideRows[0].expected,
                     std::string(row.name) + ", then the plain one");
    }
    m_tinted.ResetObjectColorScale(0);
    m_tinted.ResetObjectUVOffset(0, -1);
    ASSERT_EQ(m_tinted.GetOverrideCount(), 0);
    ExpectProbes(Frame(m_tinted), kOverrideRows[0].expected, "overrides reset");
}

} // namespace
