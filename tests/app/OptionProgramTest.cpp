// The option screen on the program with the sample data, headless, through the real frame loop: from
// the hub's Options the music goes from 100 to 80, the language to French, the shader quality to middle,
// post effects off, vertical sync on and the decide key from K to J, kept; the renderer draws and
// presents with the new graphics, the scene saves both works and the hub comes back through the reload
// in French. Started again on the same data folder, the program boots in French and continuing the slot
// brings the music at 80 of its 100, the graphics as kept and J as the decide key.
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Font/FontParam.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ScreenOptions.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::kNewGameToSchool2;

constexpr std::uint32_t kDikJ = 0x24;
constexpr std::uint32_t kDikK = 0x25;

// The program paces its frames at 15 a second here (frame-rate index 0): the waits count a third of
// the frames they take at 60 (a quarter is too short for some steps the menus count in frames).
// Well past the scripts' last press: a road that went wrong ends with its timeline shown.
constexpr int kFrameLimit = 1500;

// In the hub (scene 13, from its first frame): after its load and opening move (a press before the move
// ends is dropped), up twice to Options (each move waits for its stream), decide; then on the screen,
// one input every few frames.
std::string OptionScript() {
    std::string script = kNewGameToSchool2;
    script += "13 60 UP\n13 95 UP\n13 130 A\n";
    int frame = 200; // once the screen has opened
    const auto at = [&](int gap, const char* input) {
        frame += gap;
        script += "13 " + std::to_string(frame) + " " + input + "\n";
    };
    for (int k = 0; k < 20; ++k) {
        at(2, "LEFT"); // music 100 -> 80
    }
    for (int k = 0; k < 3; ++k) {
        at(2, "RB"); // to graphics
    }
    at(2, "DOWN");
    at(2, "DOWN");
    at(2, "RIGHT"); // French
    at(2, "DOWN");
    at(2, "DOWN");
    at(2, "RIGHT"); // shader quality: middle
    for (int k = 0; k < 3; ++k) {
        at(2, "DOWN");
    }
    at(2, "RIGHT"); // post effects off
    at(2, "DOWN");
    at(2, "RIGHT"); // vertical sync on
    at(2, "RB");    // keys
    for (int k = 0; k < 6; ++k) {
        at(2, "UP"); // over the last row to the decide row, 15
    }
    at(4, "X");
    at(20, "KEY_J"); // after the capture's wait and the prompt's opening
    at(20, "A");
    at(20, "A"); // yes: keep
    return script;
}

// The language-dependent pack 9258 is the French folder's copy, and no other copy is in.
bool FrenchPackIn() {
    const sResWrk* record = CResManager::GetRecord(9258);
    return record != nullptr && record->m_language == 1 &&
           CResManager::GetGex2Index(9258, "cui_language_fr") >= 0 &&
           CResManager::GetGex2Index(9258, "cui_language_en") < 0;
}

// What the renderer draws and presents with, read on the main thread between frames.
struct DrawnGraphics {
    std::uint32_t quality = 0;
    bool postEffects = true;
    std::int32_t fxaa = -1; // the chain's view of the scene's FXAA switch
    bool vsync = false;
};
DrawnGraphics ReadDrawnGraphics() {
    return {Vyxlib::GetShaderQuality(), Vyxlib::IsPostEffectSwitchOn(),
            Vyxlib::GetDrawRenderSettings().m_Switch.m_FxaaEnable, IsVsync()};
}
void ExpectKeptGraphics(const DrawnGraphics& drawn, const char* when) {
    EXPECT_EQ(drawn.quality, 2u) << when << ": middle shader quality";
    EXPECT_FALSE(drawn.postEffects) << when;
    EXPECT_EQ(drawn.fxaa, 0) << when << ": the chain runs no pass";
    EXPECT_TRUE(drawn.vsync) << when;
}

// The share of the frame's bottom middle (below the menus) lit like the room's sand.
double SandShare(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height) {
    std::size_t sand = 0;
    std::size_t all = 0;
    for (std::uint32_t y = height * 80 / 100; y < height * 90 / 100; ++y) {
        for (std::uint32_t x = width * 30 / 100; x < width * 60 / 100; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            sand += i + 2 < rgba.size() && rgba[i] > 120 && rgba[i + 1] > 100 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(sand) / static_cast<double>(all);
}

class OptionProgram : public testing::Test {
protected:
    // The smallest screen: no picture is checked, and the software rasteriser draws the hub and the
    // screen faster.
    OptionProgram() { actiontest::WriteSmallScreenConfig(m_program.Home()); }
    valkor::test::ProgramRun m_program;
};

TEST_F(OptionProgram, keptOptionsAreAppliedSavedAndComeBackAfterARestart) {
    ASSERT_TRUE(m_program.Ok());
    m_program.SetFrameRateIndex(kFifteenPerSecond);
    float musicAfterKeep = -1.0f;
    std::string helpAfterReload;
    bool frenchPackAfterReload = false;
    bool screenOpen = false;
    int hubShotAt = -1;
    int backAt = -1;
    double sandAfterReload = 0.0;
    DrawnGraphics beforeKeep;
    DrawnGraphics afterReload;
    m_program.Run(OptionScript(), [&](int step) {
        if (hubShotAt < 0 && m_program.Logged("CMenuBeachQVX: school 2 room with")) {
            hubShotAt = step + 30;
        }
        if (step == hubShotAt) {
            readback::SaveFrameShot("options_hub_post_effects_on");
        }
        if (!screenOpen && m_program.Logged("CMenuOption: the option screen opened")) {
            screenOpen = true;
            beforeKeep = ReadDrawnGraphics();
        }
        if (step > kFrameLimit) {
            return true;
        }
        if (musicAfterKeep < 0.0f && m_program.Logged("CMenuOption: saved")) {
            musicAfterKeep = GetGameWork().volume[0];
        }
        const std::size_t reload = m_program.Find("CMenuOption: language 1, reload");
        if (reload == std::string::npos ||
            m_program.Find("TControl: scene 13 ", reload) == std::string::npos) {
            return false;
        }
        // The hub's room back on screen.
        if (backAt < 0 && m_program.Find("CMenuBeachQVX: school 2 room with", reload) != std::string::npos) {
            backAt = step + 20;
        }
        if (backAt < 0) {
            return false;
        }
        if (step < backAt) {
            return false;
        }
        const char* help = Vyxlib::GetSystemText(0, 1088);
        helpAfterReload = help != nullptr ? help : "";
        frenchPackAfterReload = FrenchPackIn();
        afterReload = ReadDrawnGraphics();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::vector<std::uint8_t> hub = readback::ReadBackBuffer(&width, &height);
        sandAfterReload = SandShare(hub, width, height);
        readback::SaveShot("options_hub_post_effects_off", hub, width, height);
        return true;
    });
    ASSERT_TRUE(m_program.Logged("CMenuOption: the option screen opened")) << m_program.Timeline();
    ASSERT_TRUE(m_program.Logged("CMenuOption: saved")) << m_program.Timeline();
    EXPECT_FLOAT_EQ(musicAfterKeep, 0.8f);
    EXPECT_TRUE(m_program.Logged("CMenuOption: language 1, reload")) << m_program.Timeline();
    EXPECT_TRUE(m_program.Logged("TControl: scene 1 ")) << "the static-data reload";
    EXPECT_EQ(helpAfterReload, "Changez les reglages du jeu.") << "the texts are French after the reload";
    EXPECT_TRUE(frenchPackAfterReload) << "the common UI packs are read again from the French folder";
    // The defaults drew while the screen opened; the kept graphics from the keep on.
    EXPECT_EQ(beforeKeep.quality, 1u);
    EXPECT_TRUE(beforeKeep.postEffects);
    EXPECT_EQ(beforeKeep.fxaa, 1);
    EXPECT_FALSE(beforeKeep.vsync);
    ExpectKeptGraphics(afterReload, "after the keep");
    EXPECT_GT(sandAfterReload, 0.5) << "the hub's room shows without post effects";
    // Read again while the hub was still up (its room layouts and the common UI let go and came back),
    // so the static-data reload found them in French already.
    const std::size_t reread = m_program.Find("ReloadLocalizeFiles: 3 files read again in language 1");
    ASSERT_NE(reread, std::string::npos) << m_program.Timeline();
    const std::size_t done = m_program.Find("ReloadLocalizeFiles: done", reread);
    EXPECT_LT(done, m_program.Find("TControl: scene 1 ")) << m_program.Timeline();
    EXPECT_EQ(m_program.Find("files read again", done), std::string::npos) << "nothing was left to read";
    EXPECT_FALSE(m_program.Logged("failed")) << m_program.Timeline();
    if (std::getenv("VALKOR_TEST_TIMELINE") != nullptr) {
        std::fprintf(stderr, "%s", m_program.Timeline().c_str());
    }

    // The same data folder again: the settings file brings French, the slot the music and the keys.
    int language = -1;
    bool frenchPackAtBoot = false;
    DrawnGraphics inHub;
    m_program.Run("10 150 A\n10 200 A\n", [&](int step) {
        inHub = ReadDrawnGraphics();
        if (step == 1) {
            language = IniFile::GetLanguage();
        }
        if (m_program.Logged("TControl: scene 10 ") && !frenchPackAtBoot) {
            frenchPackAtBoot = FrenchPackIn();
        }
        return step > kFrameLimit || m_program.Logged("TControl: scene 13 ");
    });
    if (std::getenv("VALKOR_TEST_TIMELINE") != nullptr) {
        std::fprintf(stderr, "%s", m_program.Timeline().c_str());
    }
    EXPECT_EQ(language, 1) << "boots in French";
    EXPECT_TRUE(frenchPackAtBoot) << "the packs were read from the French folder";
    EXPECT_EQ(Vyxlib::GetFontLanguage(), 1);
    ExpectKeptGraphics(inHub, "after the system load");
    EXPECT_FLOAT_EQ(GetGameWork().volume[0], 0.8f);
    EXPECT_EQ(GetGameWork().keyAssign[0][15], kDikJ) << "the decide slot";
    EXPECT_TRUE(m_program.Logged("TControl: scene 13 ")) << m_program.Timeline();
    // In a mission the saved keys drive the input: J is the decide key there, K is not.
    const Vyxlib::KeyBindingTable table = Vyxlib::GetKeyBindings();
    bool jDecides = false, kDecides = false;
    for (const std::uint32_t key : table[Vyxlib::kBindCross]) {
        jDecides = jDecides || key == kDikJ;
        kDecides = kDecides || key == kDikK;
    }
    EXPECT_TRUE(jDecides);
    EXPECT_FALSE(kDecides);
}

} // namespace
