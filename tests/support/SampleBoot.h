#pragma once
// The program booted on the whole sample data (written into a temporary data home that is the working
// folder meanwhile) up to its notice scene; then `files` are loaded through the load manager and
// `loaded` runs while the program is still up.

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/LoadManager.h"
#include "Game/Task/Control.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/Composition.h"
#include "platform/service/GameService.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace valkor::test {

inline void RunOnBootedSampleData(const std::vector<FileId>& files, const std::function<void()>& loaded) {
    ScopedDataHome home;
    const std::filesystem::path previous = std::filesystem::current_path();
    ASSERT_TRUE(PutSampleData(home.Path()));
    std::filesystem::current_path(home.Path());
    ResetBootExitCode();
    platform::service::Schema schema{stw::kAppId, {}};
    ASSERT_TRUE(platform::service::Init(schema));
    {
        ComposeProgram();
        auto control = std::make_unique<TControl>();
        const auto frame = [&control] {
            Vyxlib::CTask::SyncTree(control.get());
            Vyxlib::CTask::UpdateTree(control.get());
            Vyxlib::CTask::DrawTree(control.get());
            Vyxlib::CTask::ReapTree(control->m_child);
            platform::service::RunCallbacks();
        };
        for (int i = 0; i < 3000 && GetCurrentScene() != 2; ++i) {
            frame();
        }
        EXPECT_EQ(GetCurrentScene(), 2);
        for (const FileId id : files) {
            CLoadManager::RequestLoad(id, 7);
        }
        bool done = false;
        for (int i = 0; i < 3000 && !done; ++i) {
            frame();
            done = CLoadManager::IsLoadEnd();
        }
        EXPECT_TRUE(done);
        if (GetCurrentScene() == 2 && done) {
            loaded();
        }
    }
    stw::achieve::release();
    stw::shutdown();
    std::filesystem::current_path(previous);
}

} // namespace valkor::test
