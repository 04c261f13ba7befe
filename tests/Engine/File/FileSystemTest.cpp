/*
 * Checks the polled file operations of CriLib::CFileSystem: bind a name, load its bytes, unbind
 * it. An operation is called again with the same key until it stops answering 0 (in progress) and
 * gives 1 (done) or -1 (failed). The file system keeps a small number of binder slots in a work
 * block owned by the fixture, so many tests check that a slot comes back after a failure.
 */
#include "Engine/File/FileSystem.h"

#include "Source_Dx11/System/StrCrc.h"
#include "tests/Engine/File/ResourceTestData.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace restest {
namespace {

class CriFileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The game never finalises the library; tests take it down between cases.
        if (CriLib::CFileSystem::IsInitialized()) {
            CriLib::CFileSystem::Finalize();
        }
        const CriLib::FileSystemConfig config;
        // The block holds the library's own work area and, on top of it, room for ten slot
        // records.
        const std::size_t size = static_cast<std::size_t>(CriLib::CFileSystem::CalcWorkSize(config)) +
                                 10 * static_cast<std::size_t>(CriLib::CFileSystem::kSlotBytes);
        m_work = std::make_unique<std::uint8_t[]>(size);
        ASSERT_TRUE(CriLib::CFileSystem::Initialize(m_work.get(), size, config));
        // Nine files, one more than can be bound at once. File i has 100 + i bytes, so a size also
        // tells which file was read.
        for (int i = 0; i < 9; ++i) {
            m_folder.AddFile(i, "f" + std::to_string(i) + ".bin",
                             Pattern(100 + i, static_cast<std::uint8_t>(i)));
        }
    }
    // Runs before the members are destroyed, so the library is shut down while m_work still
    // exists.
    void TearDown() override { CriLib::CFileSystem::Finalize(); }

    // The key keeps a bare pointer to the name. Each string has its own allocation, so that
    // pointer stays valid when m_names grows and moves its elements.
    CriFileName Key(const std::string& name) {
        m_names.push_back(std::make_unique<std::string>(m_folder.PathOf(name)));
        return CriFileName{m_names.back()->c_str(), 0, 0};
    }

    // Polls an operation until it leaves "in progress".
    template <typename Operation> static std::int32_t Poll(Operation operation) {
        // Still 0 after 100 polls means that the operation did not finish, which the callers'
        // comparisons with 1 or -1 report.
        std::int32_t result = 0;
        for (int i = 0; i < 100 && result == 0; ++i) {
            result = operation();
        }
        return result;
    }

    DataFolder m_folder;
    std::unique_ptr<std::uint8_t[]> m_work;
    std::vector<std::unique_ptr<std::string>> m_names;
};

TEST_F(CriFileSystemTest, bindLoadAndUnbindReadTheWholeFile) {
    CriFileName key = Key("f3.bin");
    // The first call just starts the bind; the polls after it see it through.
    EXPECT_EQ(CriLib::CFileSystem::Bind(key, 0), 0);
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1);
    EXPECT_EQ(key.m_hash, CalcStrCrc(key.m_name)); // computed from the name when 0
    ASSERT_EQ(CriLib::CFileSystem::GetFileSize(key, 0), 103);
    Bytes buffer(103);
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Load(key, buffer.data(), 103, 0, 103, 0); }), 1);
    EXPECT_EQ(buffer, Pattern(103, 3));
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Unbind(key, 0); }), 1);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

TEST_F(CriFileSystemTest, bindingTheSameNameTwiceReportsBoundAtOnce) {
    CriFileName key = Key("f1.bin");
    ASSERT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1);
    // A second string with the same text, so the match must come from the name and not from the
    // pointer.
    CriFileName again = Key("f1.bin");
    EXPECT_EQ(CriLib::CFileSystem::Bind(again, 0), 1);
}

TEST_F(CriFileSystemTest, ninthLooseFileBoundAtOnceFails) {
    for (int i = 0; i < 8; ++i) {
        CriFileName key = Key("f" + std::to_string(i) + ".bin");
        ASSERT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1) << i;
    }
    CriFileName ninth = Key("f8.bin");
    EXPECT_EQ(CriLib::CFileSystem::Bind(ninth, 0), -1);
}

TEST_F(CriFileSystemTest, unbindOfANameThatIsNotBoundReportsDone) {
    CriFileName key = Key("never.bin");
    EXPECT_EQ(CriLib::CFileSystem::Unbind(key, 0), 1);
}

TEST_F(CriFileSystemTest, failedBindGivesItsSlotBack) {
    // Twelve failures against eight slots: if each kept its slot, none would be left for f0.bin.
    for (int i = 0; i < 12; ++i) {
        CriFileName key = Key("missing" + std::to_string(i) + ".bin");
        EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), -1) << i;
    }
    CriFileName good = Key("f0.bin");
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(good, 0); }), 1);
}

TEST_F(CriFileSystemTest, failedLoadLeavesTheFileBoundSoThatUnbindFreesTheSlot) {
    CriFileName key = Key("f2.bin");
    // The read stays busy for 2 polls and then fails; the bind itself succeeds.
    m_folder.Script().SetFault(key.m_name, {0, false, 2, true, 0});
    ASSERT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1);
    Bytes buffer(102);
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Load(key, buffer.data(), 102, 0, 102, 0); }), -1);
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Unbind(key, 0); }), 1);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

TEST_F(CriFileSystemTest, shortReadIsAFailedLoad) {
    CriFileName key = Key("f4.bin");
    // The read delivers one byte less than asked, 103 of 104, and that must count as a failure.
    m_folder.Script().SetFault(key.m_name, {0, false, 0, false, 1});
    ASSERT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1);
    Bytes buffer(104);
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Load(key, buffer.data(), 104, 0, 104, 0); }), -1);
}

TEST_F(CriFileSystemTest, archiveBindsFailInThisKit) {
    CriFileName key = Key("f5.bin");
    EXPECT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 1); }), -1);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
}

TEST_F(CriFileSystemTest, releaseFreesABoundSlotAtOnce) {
    CriFileName key = Key("f6.bin");
    ASSERT_EQ(Poll([&] { return CriLib::CFileSystem::Bind(key, 0); }), 1);
    // Takes a single call where Unbind has to be polled. The Unbind that follows finds nothing
    // bound and so reports done.
    CriLib::CFileSystem::Release(key, 0);
    EXPECT_EQ(platform::kit::FsActiveBindCount(), 0);
    EXPECT_EQ(CriLib::CFileSystem::Unbind(key, 0), 1);
}

} // namespace
} // namespace restest
