// The program on the sample data, headless: after the notice (a stand-in that passes on) the first
// check runs on the real frame loop. The first boot writes the system save, the second loads it.
#include "app/AppMain.h"

#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/SaveSlotEdit.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Stands in for the notice screen: hands over to the first check at once.
class CPassOnNotice : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        SetNextScene(3);
        return Vyxlib::kTaskEnd;
    }
};

// Stands in for the first logo: notes that it was reached and what the system work holds.
class CLogoReached : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        s_marker = GetSystemWork().reserve1[100];
        s_reached = true;
        return Vyxlib::kTaskEnd;
    }
    static inline std::atomic<bool> s_reached{false};
    static inline std::atomic<int> s_marker{-1};
};

std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FirstCheckScene : public testing::Test {
protected:
    FirstCheckScene()
        : m_previousFolder(std::filesystem::current_path()),
          m_notice(ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CPassOnNotice; })),
          m_logo(ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CLogoReached; })) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~FirstCheckScene() override {
        ReplaceSceneTaskFactory(2, m_notice);
        ReplaceSceneTaskFactory(4, m_logo);
        std::filesystem::current_path(m_previousFolder);
    }

    // Boots and runs frames until the logo scene starts.
    static void BootToTheLogo() {
        CLogoReached::s_reached = false;
        ASSERT_EQ(AppInit(), 0);
        for (int step = 0; step < 3000 && !CLogoReached::s_reached; ++step) {
            ASSERT_TRUE(MainLoopStep());
        }
        EXPECT_TRUE(CLogoReached::s_reached);
        AppExit();
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_notice;
    SceneTaskFactory m_logo;
};

TEST_F(FirstCheckScene, theFirstBootCreatesTheSystemSaveAndTheSecondLoadsIt) {
    const std::filesystem::path file = m_home.Path() / IniFile::kFolderName / "sysdata000.dat";
    BootToTheLogo();
    std::vector<char> created = ReadBytes(file);
    ASSERT_EQ(created.size(), 36864u);

    // A value only the file holds shows that the second boot applied it and wrote nothing.
    created[32768 + 0x20 + 100] = 42;
    valkor::test::SealSaveBody(created);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(created.data(), static_cast<std::streamsize>(created.size()));
    }
    BootToTheLogo();
    EXPECT_EQ(CLogoReached::s_marker, 42);
    EXPECT_EQ(ReadBytes(file), created);
}

} // namespace
