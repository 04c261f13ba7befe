// The pointer layer of the running program over the real resource and input layers: the reload of
// the hit-area file while pointer mode is off, and the hand cursor handed to the cursor slots in the
// sync walk, with the system cursor calls and the window's activation faked.
#include "Ui/PointerWork.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "platform/input/ScriptedSource.h"
#include "platform/window/WindowMessage.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/WindowObjectReset.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace win = platform::window;
using valkor::test::PrintTo;

const std::string kAreaFileName = "hitarea.bin";

// Screen 0's first area as the rectangle (x, y, width, height) in layout pixels.
restest::Bytes AreaFile(float x, float y, float width, float height) {
    std::array<std::vector<datakit::PointerAreaSpec>, 20> screens;
    screens[0] = {datakit::PointerRect(x, y, width, height)};
    return datakit::RawBlock(datakit::PointerHitAreaSection(screens));
}

// The same file with screen 0's area count past its block.
restest::Bytes RefusedAreaFile() {
    std::array<std::vector<datakit::PointerAreaSpec>, 20> screens;
    screens[0] = {datakit::PointerRect(800.0f, 400.0f, 320.0f, 280.0f)};
    std::vector<std::uint8_t> section = datakit::PointerHitAreaSection(screens);
    std::int32_t offset = 0;
    std::memcpy(&offset, section.data() + 20, 4);
    const std::int32_t tooMany = 4;
    std::memcpy(section.data() + offset + 4, &tooMany, 4);
    return datakit::RawBlock(section);
}

void WriteAreaFile(restest::DataFolder& folder, const restest::Bytes& bytes) {
    std::ofstream out(folder.Root() / folder.PathOf(kAreaFileName), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void RemoveAreaFile(restest::DataFolder& folder) {
    std::filesystem::remove(folder.Root() / folder.PathOf(kAreaFileName));
}

class PointerWorkTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowObject();
        SetWindowProcHooks({});
        ASSERT_TRUE(m_resources.Ready());
        m_folder.AddFile(kPointerHitAreaFile, kAreaFileName, AreaFile(800.0f, 400.0f, 320.0f, 280.0f));
        ASSERT_TRUE(m_folder.InstallTable());
        CLoadManager::RequestLoad(kPointerHitAreaFile, 5);
        ASSERT_TRUE(restest::WaitLoadEnd());
        ASSERT_EQ(Vyxlib::InitInput(), 0);
        InitMousePointer();
        ASSERT_NE(GetPointerHitArea(0), nullptr);
    }
    void TearDown() override {
        Vyxlib::ExitInput();
        CResManager::FreeData(kPointerHitAreaFile);
        ResetCursorState();
        SetCursorSystem({});
        (void)WndProc(nullptr, win::kMessageActivate, win::kActivateActive, 0);
        ResetWindowObject();
    }

    restest::ResourceEnvironment m_resources;
    restest::DataFolder m_folder;
    platform::input::ScriptedSource m_source;
    platform::input::ScopedSource m_scoped{m_source};
};

// One reload step as the frame sees it; the file is resident from the end of the release until the
// request has brought it back (during the wait, at a time of the loader's choosing).
struct ReloadStep {
    std::int32_t step;
    bool pointerMode;
    bool operator==(const ReloadStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReloadStep& s) {
    return out << "{step " << s.step << ", mode " << s.pointerMode << "}";
}

struct ReloadRow {
    const char* name;
    void (*change)(restest::DataFolder& folder);
    bool resident;  // the file is back after the reload
    bool areaAfter; // screen 0's first area is there after the reload
    float cornerX;  // its corner 0, normalised, when there
};

class PointerReload : public PointerWorkTest, public testing::WithParamInterface<ReloadRow> {};

const ReloadRow kReloads[] = {
    {"theFileTakesItsNewAreas",
     [](restest::DataFolder& f) { WriteAreaFile(f, AreaFile(96.0f, 400.0f, 320.0f, 280.0f)); }, true, true,
     96.0f / 1920.0f},
    {"aMissingFileLeavesNoAreas", [](restest::DataFolder& f) { RemoveAreaFile(f); }, false, false, 0.0f},
    {"aRefusedFileLeavesNoAreas", [](restest::DataFolder& f) { WriteAreaFile(f, RefusedAreaFile()); }, true,
     false, 0.0f},
};

TEST_P(PointerReload, turningPointerModeOffReleasesRequestsWaitsTakesInAndTurnsItBackOn) {
    GetParam().change(m_folder);
    GetPointerWork().frame.pointerMode = false;
    std::vector<ReloadStep> trace;
    bool releasedBeforeTheRequest = false;
    for (int frame = 0; frame < 20000 && !GetPointerWork().frame.pointerMode; ++frame) {
        UpdateMousePointer();
        const ReloadStep seen{GetPointerWork().loadStep, GetPointerWork().frame.pointerMode};
        if (seen.step == 2) {
            releasedBeforeTheRequest = CResManager::GetData(kPointerHitAreaFile, nullptr) == nullptr;
        }
        if (trace.empty() || !(trace.back() == seen)) { // the wait repeats its step
            trace.push_back(seen);
        }
        if (seen.step == 3) {
            std::this_thread::yield();
        }
        EXPECT_FALSE(IsPointerOver(0)) << "no area is live while the file reloads";
    }
    const std::vector<ReloadStep> expected = {{1, false}, {2, false}, {3, false},
                                              {4, false}, {5, false}, {0, true}};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(releasedBeforeTheRequest);
    EXPECT_EQ(CResManager::GetData(kPointerHitAreaFile, nullptr) != nullptr, GetParam().resident);
    const PointerHitArea* area = GetPointerHitArea(0);
    ASSERT_EQ(area != nullptr, GetParam().areaAfter);
    if (area != nullptr) {
        EXPECT_FLOAT_EQ(area->corner[0][0], GetParam().cornerX) << "divided once, from the new file";
    }
    UpdateMousePointer();
    EXPECT_EQ(GetPointerWork().loadStep, 0) << "a frame with pointer mode on reloads nothing";
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerReload, testing::ValuesIn(kReloads),
                         [](const auto& row) { return std::string(row.param.name); });

// The system cursor's shape calls as the fake sees them.
int g_shapeCalls = 0;

class PointerCursor : public PointerWorkTest {
protected:
    void SetUp() override {
        PointerWorkTest::SetUp();
        CursorSystem system;
        system.setShape = [](void*) { ++g_shapeCalls; };
        system.destroy = [](void*) {};
        SetCursorSystem(system);
    }

    // The update with a list query over area 0; the window's messages of the main thread (the window
    // deactivated or not meanwhile); the sync walk. Returns the slot the walk left for the next
    // frame's pre-step.
    static int Frame(int mouseX, int mouseY, bool handEnabled, bool deactivated) {
        Vyxlib::SetLiveCursor(mouseX, mouseY);
        Vyxlib::UpdateInput();
        UpdateMousePointer();
        GetPointerWork().frame.handEnabled = handEnabled;
        std::int32_t cursor = -1;
        (void)HitTestPointerList(cursor, 0, 1, -1);
        if (deactivated) {
            (void)WndProc(nullptr, win::kMessageKillFocus, 0, 0);
        }
        SetMouseCursor();
        return GetCursorIndex();
    }
    static void PreStep() { StepCursor(false, IsWindowInactive(), 1.0f); }
};

struct CursorRow {
    const char* name;
    int mouseX, mouseY; // window pixels of the 1280 x 720 window; area 0 holds its centre
    bool handEnabled;
    bool deactivated; // between the update and the sync walk
    int slot;         // left by the sync walk
};

const CursorRow kCursors[] = {
    {"over an area in an active window", 640, 360, true, false, kPointerCursorHand},
    {"over no area", 10, 10, true, false, 0},
    {"over an area while the hand is disabled", 640, 360, false, false, 0},
    {"over an area of a window deactivated before the sync walk", 640, 360, true, true, 0},
};

TEST_F(PointerCursor, theHandIsAskedForInTheSyncWalkOnlyOverAnAreaOfAnActiveWindowAndLastsOneFrame) {
    for (const CursorRow& row : kCursors) {
        InitMousePointer();
        ResetCursorState();
        (void)Frame(10, 10, true, false); // the first sync walk makes the cursors and applies the arrow
        PreStep();
        g_shapeCalls = 0;
        EXPECT_EQ(Frame(row.mouseX, row.mouseY, row.handEnabled, row.deactivated), row.slot) << row.name;
        PreStep();
        EXPECT_EQ(GetCursorIndex(), 0) << row.name << ": the pre-step falls back to the arrow";
        PreStep();
        const int shown = row.slot == kPointerCursorHand ? 2 : 0; // the hand, then the arrow again
        EXPECT_EQ(g_shapeCalls, shown) << row.name;
        (void)WndProc(nullptr, win::kMessageActivate, win::kActivateActive, 0);
    }
}

} // namespace
