// The new game's save list in the running program, the pad script choosing: the list shows its cursor
// on the first empty slot from the frame it is open, the cursor moves where the pad sends it, the row
// under it stands out in a frame read back on the render worker, and deciding saves into that slot.
#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "Ui/CommonUiCtrl.h"
#include "tests/app/FrameCapture.h"
#include "tests/support/FrameClock.h"
#include "tests/support/PadScriptFile.h"
#include "tests/support/QuietDisk.h" // FinishStartedSave
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

using valkor::test::kFifteenPerSecond;

// The save list's row of slot i in the 1920 x 1080 layout (y down), as the sample lays it out.
constexpr float kRowTop = 220.0f, kRowStep = 62.0f;
constexpr float kRowRight = 1560.0f;

// The title as the program runs it; the save list is looked at in the sync walk (both workers wait)
// and one frame is read back while the cursor has stood on slot 2 for a while.
class CTitleWatchingSaveList : public CTaskTitleQVX {
public:
    void Sync() override {
        CTaskTitleQVX::Sync();
        CSaveUI* list = GetCommonUiCtrl().GetSaveUi();
        if (list == nullptr || !list->IsActive() || list->GetState() != kUiWaiting) {
            m_settled = 0;
            return;
        }
        const std::int32_t slot = list->GetSelectId();
        if (s_firstSlot < 0) {
            s_firstSlot = slot;
            s_firstTrack = list->GetPartTrack(list->GetSelected());
        }
        m_settled = slot == 2 ? m_settled + 1 : 0;
        m_read = m_settled > 8;
    }
    void Draw() override {
        CTaskTitleQVX::Draw();
        if (m_read && !s_read.load()) {
            s_frame.ReadPrevious();
            s_read = true;
        }
    }
    static inline std::int32_t s_firstSlot = -1; // main thread, read after the run
    static inline std::int32_t s_firstTrack = -1;
    static inline FrameCapture s_frame; // render worker, read after the run
    static inline std::atomic<bool> s_read{false};

private:
    int m_settled = 0;
    bool m_read = false; // written in the sync walk, read by the render worker
};

float Brightness(const FrameCapture& frame, float x, float y) {
    const std::uint8_t* p = frame.At(x / 1920.0f, y / 1080.0f);
    return static_cast<float>(p[0]) + static_cast<float>(p[1]) + static_cast<float>(p[2]);
}

TEST(SaveListCursorProgram, theCursorShowsFromTheFirstFrameAndTheDecideSavesWhereItIs) {
    valkor::test::ScopedDataHome home;
    const valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    ASSERT_TRUE(sampledata::WriteSampleData(home.Path() / "sample"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(home.Path() / "sample");
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleWatchingSaveList; });
    const SceneTaskFactory logos = ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* {
        struct CSkipLogos : Vyxlib::CTask {
            std::uint32_t Init() override {
                SetNextScene(10);
                return Vyxlib::kTaskEnd;
            }
        };
        return new CSkipLogos;
    });
    const std::filesystem::path saves = home.Path() / IniFile::kFolderName;
    {
        // New game opens the list on the first empty slot; down twice, then A.
        const valkor::test::ScopedPadScript pad(home.Path(),
                                                "10 150 A\n10 190 DOWN\n10 200 DOWN\n10 250 A\n");
        const valkor::test::FrameClock clock;
        ASSERT_EQ(AppInit(), 0);
        for (int step = 0; step < 20000 && !std::filesystem::exists(saves / "savedata003.dat"); ++step) {
            Vyxlib::SetFrameRate(kFifteenPerSecond);
            ASSERT_TRUE(MainLoopStep());
            valkor::test::FinishStartedSave();
        }
        AppExit();
        Vyxlib::ResetFrameRate();
    }
    ReplaceSceneTaskFactory(4, logos);
    ReplaceSceneTaskFactory(10, title);
    std::filesystem::current_path(previous);

    EXPECT_EQ(CTitleWatchingSaveList::s_firstSlot, 0) << "the first empty slot";
    EXPECT_EQ(CTitleWatchingSaveList::s_firstTrack, kUiTrackSelected) << "shown as selected at once";
    EXPECT_TRUE(std::filesystem::exists(saves / "savedata003.dat")) << "the slot the cursor stood on";
    EXPECT_FALSE(std::filesystem::exists(saves / "savedata001.dat"));

    ASSERT_TRUE(CTitleWatchingSaveList::s_read.load());
    const FrameCapture& frame = CTitleWatchingSaveList::s_frame;
    ASSERT_FALSE(frame.pixels.empty());
    // The selected row stands out to the right of the column: past the others' right end it is lit
    // on its own row only.
    const float beyond = kRowRight + 24.0f;
    const float selected = Brightness(frame, beyond, kRowTop + 2.0f * kRowStep);
    for (const int slot : {0, 1, 3}) {
        EXPECT_GT(selected, Brightness(frame, beyond, kRowTop + kRowStep * static_cast<float>(slot)) + 60.0f)
            << "slot " << slot;
    }
}

} // namespace
