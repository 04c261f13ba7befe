// The render tier: chosen from the GL renderer string or forced by VALKOR_RENDER_TIER, and logged
// once when the engine makes its device.
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/ScopedEnvironment.h"

#include <ostream>
#include <string>

namespace {

using Vyxlib::RenderTier;

// One choice: the two inputs, then the expected tier and flags. The forced flag means that a value
// was accepted, the bad flag that one was given but not understood.
struct TierRow {
    const char* renderer;
    const char* forced; // null: the variable is unset
    RenderTier tier;
    bool forcedFlag;
    bool badValue;
    // The null case gets its own text because streaming a null char pointer is undefined.
    friend void PrintTo(const TierRow& row, std::ostream* out) {
        *out << row.renderer << " / " << (row.forced != nullptr ? row.forced : "(unset)");
    }
};

class TierChoice : public testing::TestWithParam<TierRow> {};

TEST_P(TierChoice, followsTheRendererStringUnlessTheVariableForcesIt) {
    const TierRow& row = GetParam();
    // The choice depends on these two strings alone, so the rows need neither a device nor a
    // change to the environment.
    const Vyxlib::RenderTierChoice choice = Vyxlib::ChooseRenderTier(row.renderer, row.forced);
    EXPECT_EQ(choice.m_Tier, row.tier);
    EXPECT_EQ(choice.m_Forced, row.forcedFlag);
    EXPECT_EQ(choice.m_BadValue, row.badValue);
}

constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
// Contains "LLVM" as well, because the driver of a real GPU may name it too. A match on that word
// would wrongly choose the software tier.
constexpr const char* kGpu = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";

// An empty value counts as unset and raises no flag. Values are case-sensitive: "Full" on llvmpipe
// is flagged as bad and leaves the software tier, while "full" forces the full one.
INSTANTIATE_TEST_SUITE_P(
    RenderTier, TierChoice,
    testing::Values(TierRow{kLlvmpipe, nullptr, RenderTier::kSoftware, false, false},
                    TierRow{"softpipe", nullptr, RenderTier::kSoftware, false, false},
                    TierRow{"Mesa swrast", nullptr, RenderTier::kSoftware, false, false},
                    TierRow{"Software Rasterizer", nullptr, RenderTier::kSoftware, false, false},
                    TierRow{kGpu, nullptr, RenderTier::kFull, false, false},
                    TierRow{"NVIDIA GeForce RTX 3060/PCIe/SSE2", "", RenderTier::kFull, false, false},
                    TierRow{kLlvmpipe, "full", RenderTier::kFull, true, false},
                    TierRow{kGpu, "software", RenderTier::kSoftware, true, false},
                    TierRow{kLlvmpipe, "Full", RenderTier::kSoftware, false, true},
                    TierRow{kGpu, "fast", RenderTier::kFull, false, true}));

TEST(RenderTier, namesTheRasteriserTheRendererStringNames) {
    EXPECT_EQ(Vyxlib::SoftwareRasteriserOf(kLlvmpipe), "llvmpipe");
    // The answer is a short name and need not occur in the string itself.
    EXPECT_EQ(Vyxlib::SoftwareRasteriserOf("Software Rasterizer"), "swrast");
    // Empty means that no software rasteriser was recognised; the tests below use this to tell the
    // two cases apart.
    EXPECT_EQ(Vyxlib::SoftwareRasteriserOf(kGpu), "");
}

// Sets or unsets VALKOR_RENDER_TIER for one test.
class ScopedTierVariable : public valkor::test::ScopedEnv {
public:
    // A null value unsets the variable.
    explicit ScopedTierVariable(const char* value) : ScopedEnv("VALKOR_RENDER_TIER", value) {}
};

class TierAtStart : public EngineStart {
protected:
    // Without the fixture's forcing of the full tier.
    static void StartAsTheProgramDoes() {
        SetScreenModeValue(kScreenWindowed);
        SetResolutionIndex(0);
        ASSERT_TRUE(Vyxlib::InitSystem());
    }
    // The log lines that name the tier, from one start of the engine.
    std::string StartAndReadTierLines() {
        std::string lines;
        // Installed before the start because the tier is logged during it. The filter is lower
        // case, so the complaint about a bad value, which spells the variable in capitals, is not
        // collected here.
        platform::os::ScopedDebugSink capture([&](std::string_view line) {
            if (line.find("render tier") != std::string_view::npos) {
                lines += line;
            }
        });
        StartAsTheProgramDoes();
        return lines;
    }
};

TEST_F(TierAtStart, theDeviceDecidesTheTierOnceAndLogsItAndItsChanges) {
    // Keeps a value set in the surroundings of the test run from forcing the tier.
    ScopedTierVariable unset(nullptr);
    const std::string lines = StartAndReadTierLines();
    const std::string renderer = GetDeviceObject()->m_Device->Info().renderer;
    const std::string_view rasteriser = Vyxlib::SoftwareRasteriserOf(renderer);
    // The outcome depends on the machine. On a hardware renderer the captured text must be exactly
    // one line, so a list of software changes would fail the comparison.
    if (rasteriser.empty()) {
        EXPECT_EQ(Vyxlib::GetRenderTier(), RenderTier::kFull);
        EXPECT_EQ(lines, "render tier: full (" + renderer + ")\n");
        return;
    }
    EXPECT_EQ(Vyxlib::GetRenderTier(), RenderTier::kSoftware);
    // rfind from position 0 tests for a prefix: the tier line comes first, and further lines
    // describe what the software tier changes.
    EXPECT_EQ(lines.rfind("render tier: software (" + std::string(rasteriser) + ")\n", 0), 0u) << lines;
    EXPECT_NE(lines.find("render tier: software: shadow receivers"), std::string::npos) << lines;
    // The tier goes with the device.
    Vyxlib::ExitSystem();
    EXPECT_EQ(Vyxlib::GetRenderTier(), RenderTier::kFull);
}

TEST_F(TierAtStart, theVariableForcesEitherTier) {
    {
        // The block ends the first forcing before the second begins, and the engine is shut down
        // inside it so that the next start chooses afresh.
        ScopedTierVariable full("full");
        const std::string lines = StartAndReadTierLines();
        EXPECT_EQ(Vyxlib::GetRenderTier(), RenderTier::kFull);
        EXPECT_NE(lines.find("forced by VALKOR_RENDER_TIER"), std::string::npos) << lines;
        // The colon after "software" marks the lines that list changes. None may appear on the
        // forced full tier, even on a software rasteriser.
        EXPECT_EQ(lines.find("render tier: software:"), std::string::npos) << lines;
        Vyxlib::ExitSystem();
    }
    ScopedTierVariable software("software");
    StartAndReadTierLines();
    EXPECT_EQ(Vyxlib::GetRenderTier(), RenderTier::kSoftware);
}

TEST_F(TierAtStart, aValueThatIsNeitherTierIsLoggedAndIgnored) {
    ScopedTierVariable bad("fastest");
    // Collects every line, not just those naming the tier, and removes the sink once the start is
    // over.
    const std::string lines = [&] {
        std::string all;
        platform::os::ScopedDebugSink capture([&](std::string_view line) { all += line; });
        StartAsTheProgramDoes();
        return all;
    }();
    EXPECT_NE(lines.find("VALKOR_RENDER_TIER=fastest is neither full nor software: ignored"), std::string::npos);
    // With the value ignored the renderer string decides, so the expected tier is worked out from
    // the running device.
    const bool software = !Vyxlib::SoftwareRasteriserOf(GetDeviceObject()->m_Device->Info().renderer).empty();
    EXPECT_EQ(Vyxlib::IsSoftwareTier(), software);
}

} // namespace
