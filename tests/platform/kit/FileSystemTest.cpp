/*
 * Exercises the file system kit's binder and loader against a real file in a temporary folder,
 * with a ScopedFsScript that sets how many polls an operation takes and how it fails. A file is
 * bound, its status polled until the bind completes, and only then loaded, and the load is polled
 * the same way. The fixture sets up the library with its default configuration for each test and
 * takes everything down again in reverse.
 */
#include "platform/kit/FileSystem.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform::kit {
namespace {

class KitFileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps test runs at the same time out of each other's folders.
        m_root =
            std::filesystem::temp_directory_path() / ("valkor_kit_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root / "GameData");
        std::ofstream(m_root / "GameData/a.bin", std::ios::binary) << std::string(300, 'a');
        m_script = std::make_unique<ScopedFsScript>(m_root);
        // Another test in the process may have left the library running; it is closed so that this
        // fixture's configuration and work memory are the ones in use.
        if (FsIsLibraryInitialized()) {
            FsFinalizeLibrary();
        }
        FsConfig config;
        // The caller supplies the library's memory, sized by the library itself. As a member it
        // outlives the library, which TearDown finalizes.
        m_work.resize(static_cast<std::size_t>(FsCalcWorkSize(config)));
        ASSERT_TRUE(FsInitializeLibrary(config, m_work.data(), static_cast<std::int32_t>(m_work.size())));
        m_binder = FsBinderCreate();
        m_loader = FsLoaderCreate();
        m_bindWork.resize(static_cast<std::size_t>(FsGetBindWorkSize(FsBindKind::kFile)));
    }
    void TearDown() override {
        // Loader and binder go before the library they were created from, and the folder goes
        // last, when nothing reads from it.
        FsLoaderDestroy(m_loader);
        FsBinderDestroy(m_binder);
        FsFinalizeLibrary();
        m_script.reset();
        std::filesystem::remove_all(m_root);
    }

    // A refused bind is recorded as a failure but the test goes on with the id still 0. The binds
    // share m_bindWork.
    FsBindId Bind(const char* path) {
        FsBindId id = 0;
        EXPECT_TRUE(FsBinderBind(m_binder, FsBindKind::kFile, path, m_bindWork.data(),
                                 static_cast<std::int32_t>(m_bindWork.size()), &id));
        return id;
    }

    std::filesystem::path m_root;
    std::unique_ptr<ScopedFsScript> m_script;
    std::vector<std::uint8_t> m_work;
    std::vector<std::uint8_t> m_bindWork;
    FsBinderHandle m_binder = nullptr;
    FsLoaderHandle m_loader = nullptr;
};

TEST_F(KitFileSystemTest, bindStaysAnalysingForTheScriptedPollsThenCompletes) {
    // The values are, in order: polls spent analysing, whether the bind fails, polls spent
    // loading, whether the load fails, and the number of bytes a load falls short.
    m_script->SetFault("GameData/a.bin", {3, false, 0, false, 0});
    const FsBindId id = Bind("GameData/a.bin");
    // Each status query uses up one scripted poll, so three answer kAnalyze and the fourth
    // kComplete.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FsBinderGetStatus(id), FsBinderStatus::kAnalyze);
    }
    EXPECT_EQ(FsBinderGetStatus(id), FsBinderStatus::kComplete);
    EXPECT_EQ(FsBinderGetFileSize(m_binder, "GameData/a.bin"), 300);
    EXPECT_TRUE(FsBinderUnbind(id));
    // An id can still be queried after its unbind and then answers kRemoved.
    EXPECT_EQ(FsBinderGetStatus(id), FsBinderStatus::kRemoved);
}

TEST_F(KitFileSystemTest, missingFileAndScriptedBindErrorEndInError) {
    // Binding a missing file succeeds as a call, as Bind checks; the error shows up in the status.
    EXPECT_EQ(FsBinderGetStatus(Bind("GameData/none.bin")), FsBinderStatus::kError);
    m_script->SetFault("GameData/a.bin", {0, true, 0, false, 0});
    EXPECT_EQ(FsBinderGetStatus(Bind("GameData/a.bin")), FsBinderStatus::kError);
}

TEST_F(KitFileSystemTest, loaderReadsAfterTheScriptedPollsAndReportsShortReads) {
    m_script->SetFault("GameData/a.bin", {0, false, 2, false, 0});
    const FsBindId id = Bind("GameData/a.bin");
    ASSERT_EQ(FsBinderGetStatus(id), FsBinderStatus::kComplete);
    std::vector<char> buffer(300);
    ASSERT_TRUE(FsLoaderLoad(m_loader, m_binder, "GameData/a.bin", 0, 300, buffer.data(), 300));
    EXPECT_EQ(FsLoaderGetStatus(m_loader), FsLoaderStatus::kLoading);
    EXPECT_EQ(FsLoaderGetStatus(m_loader), FsLoaderStatus::kLoading);
    EXPECT_EQ(FsLoaderGetStatus(m_loader), FsLoaderStatus::kComplete);
    EXPECT_EQ(FsLoaderGetLoadedSize(m_loader), 300);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(300, 'a'));

    // The file stays bound, and the new script applies to the next load. A short read still ends
    // in kComplete with 300 - 10 = 290 bytes, so a caller has to compare the loaded size as well
    // as the status.
    m_script->SetFault("GameData/a.bin", {0, false, 0, false, 10});
    ASSERT_TRUE(FsLoaderLoad(m_loader, m_binder, "GameData/a.bin", 0, 300, buffer.data(), 300));
    EXPECT_EQ(FsLoaderGetStatus(m_loader), FsLoaderStatus::kComplete);
    EXPECT_EQ(FsLoaderGetLoadedSize(m_loader), 290);

    m_script->SetFault("GameData/a.bin", {0, false, 0, true, 0});
    ASSERT_TRUE(FsLoaderLoad(m_loader, m_binder, "GameData/a.bin", 0, 300, buffer.data(), 300));
    EXPECT_EQ(FsLoaderGetStatus(m_loader), FsLoaderStatus::kError);
}

TEST_F(KitFileSystemTest, bindsBeyondTheConfiguredCountAreRefused) {
    std::vector<FsBindId> ids;
    // SetUp initialized the library with the same default FsConfig, so this loop fills it exactly.
    for (int i = 0; i < FsConfig{}.binds; ++i) {
        ids.push_back(Bind("GameData/a.bin"));
    }
    FsBindId extra = 0;
    EXPECT_FALSE(FsBinderBind(m_binder, FsBindKind::kFile, "GameData/a.bin", m_bindWork.data(),
                              static_cast<std::int32_t>(m_bindWork.size()), &extra));
    for (FsBindId id : ids) {
        FsBinderUnbind(id);
    }
    // Reaching 0 also shows that the refused bind took up no place.
    EXPECT_EQ(FsActiveBindCount(), 0);
}

TEST_F(KitFileSystemTest, errorsReachTheCallback) {
    // The callback is a lambda without captures, so it can reach this list only because the list
    // is static. Being static it also outlives the test, hence the clear.
    static std::vector<FsError> errors;
    errors.clear();
    FsSetErrorCallback([](FsError id, std::uintptr_t, std::uintptr_t) { errors.push_back(id); });
    FsBinderGetStatus(Bind("GameData/none.bin"));
    // Unhooked before the checks, so that a failing ASSERT cannot leave the callback in place for
    // later tests.
    FsSetErrorCallback(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], FsError::kFileNotFound);
    EXPECT_STREQ(FsGetErrorMessage(FsError::kFileNotFound), "file not found");
}

} // namespace
} // namespace platform::kit
