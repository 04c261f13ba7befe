/*
 * Checks that a language change reads again just the loaded files whose path depends on the
 * language, and that registered holders are told before the old data goes and after the new data
 * is in. The fixture loads the pack, the shared file and the plain file in language 0. A test then
 * switches to language 1 and calls ReloadLocalizeFiles, which only asks for a pass; repeated Sync
 * calls carry it out. Language, records and holders are static state, so the fixture resets the
 * language and removes its holder after each test.
 */
#include "Engine/File/LocalizeFiles.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "tests/Engine/File/ResourceTestData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace restest {
namespace {

constexpr std::uint8_t kPlain = 3;
constexpr FileId kPack = 200;   // one copy per language
constexpr FileId kShared = 201; // Localize/Common: every language reads the same file
constexpr FileId kPlainFile = 202;
constexpr FileId kOnlyEnglish = 203; // no French copy

// Stands for a widget that draws from the language files: it notes what it saw when told.
class RecordingHolder final : public ILocalizeFileHolder {
public:
    void ReleaseLocalizeFiles() override {
        ++released;
        // Sampled inside the callback: once Sync returns the pack is already gone, and the order
        // of the two events could no longer be seen.
        packBuiltAtRelease = CResManager::IsBuilt(kPack);
    }
    void RestoreLocalizeFiles() override {
        ++restored;
        packBuiltAtRestore = CResManager::IsBuilt(kPack);
    }
    int released = 0;
    int restored = 0;
    bool packBuiltAtRelease = false;
    bool packBuiltAtRestore = false;
};

Bytes DataOf(FileId id) {
    std::uint64_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(id, &size));
    // The bytes are copied, so the result outlives a release of the file. A file without data
    // gives an empty result, which fails a comparison instead of crashing.
    return data == nullptr ? Bytes{} : Bytes(data, data + size);
}

class LocalizeFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        CFileNameInfo::SetLanguage(0);
        m_folder.AddLocalizedFile(kPack, "ui/pack.bin", {{"EN", Pattern(300, 1)}, {"FR", Pattern(200, 2)}},
                                  kPlain);
        m_folder.AddLocalizedFile(kShared, "Common/shared.bin", {{"", Pattern(64, 3)}}, kPlain);
        m_folder.AddFile(kPlainFile, "data/plain.bin", Pattern(80, 4), kPlain);
        m_folder.AddLocalizedFile(kOnlyEnglish, "ui/only.bin", {{"EN", Pattern(40, 5)}}, kPlain);
        ASSERT_TRUE(m_folder.InstallTable());
        // kOnlyEnglish is in the table but is not loaded here, so a switch to language 1 normally
        // leaves just the pack to read again.
        for (const FileId id : {kPack, kShared, kPlainFile}) {
            CLoadManager::RequestLoad(id, 1);
        }
        ASSERT_TRUE(WaitLoadEnd());
        ASSERT_TRUE(CLocalizeFiles::AddHolder(&m_holder));
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, so the holder may never
        // have been added. It is registered by address and has to go before the fixture's members
        // are destroyed.
        CLocalizeFiles::RemoveHolder(&m_holder);
        CFileNameInfo::SetLanguage(0);
    }

    // The sync walk once a "frame" until the pass is over.
    bool SyncUntilIdle(int frames = 3000) {
        // The frame limit turns a pass that never ends into a failed test instead of a hang.
        for (int frame = 0; frame < frames; ++frame) {
            CLocalizeFiles::Sync();
            if (CLocalizeFiles::IsIdle()) {
                return true;
            }
            (void)CLoadManager::IsLoadEnd();
        }
        return false;
    }

    DataFolder m_folder;
    ResourceEnvironment m_environment;
    RecordingHolder m_holder;
};

TEST_F(LocalizeFilesTest, eachRecordKeepsTheLanguageItWasReadIn) {
    EXPECT_EQ(CResManager::GetRecord(kPack)->m_language, 0);
    // -1 marks a file whose path does not vary with the language, so a switch from 0 to 1 gives no
    // reason to read it again.
    EXPECT_EQ(CResManager::GetRecord(kShared)->m_language, -1);
    EXPECT_EQ(CResManager::GetRecord(kPlainFile)->m_language, -1);
    EXPECT_EQ(CFileNameInfo::GetPathLanguage(kPack), 0);
    CFileNameInfo::SetLanguage(1);
    EXPECT_EQ(CFileNameInfo::GetPathLanguage(kPack), 1);
    EXPECT_EQ(CFileNameInfo::GetPathLanguage(kShared), -1);
    EXPECT_EQ(CResManager::GetRecord(kPack)->m_language, 0) << "read before the change";
}

TEST_F(LocalizeFilesTest, filesInTheCurrentLanguageAreLeftAlone) {
    // The address is kept because equal bytes could also come from a fresh read.
    const void* before = CResManager::GetData(kPack, nullptr);
    ReloadLocalizeFiles();
    ASSERT_TRUE(SyncUntilIdle());
    EXPECT_EQ(CLocalizeFiles::GetLastPassCount(), 0);
    EXPECT_EQ(m_holder.released, 0);
    EXPECT_EQ(m_holder.restored, 0);
    EXPECT_EQ(CResManager::GetData(kPack, nullptr), before);
}

TEST_F(LocalizeFilesTest, aChangedLanguageReadsThePackAgainInTheSyncWalkAroundItsHolders) {
    CFileNameInfo::SetLanguage(1);
    ReloadLocalizeFiles();
    // Asked from the update worker: nothing goes before the sync walk.
    EXPECT_TRUE(CResManager::IsBuilt(kPack));
    EXPECT_EQ(DataOf(kPack), Pattern(300, 1));
    EXPECT_FALSE(CLocalizeFiles::IsIdle());

    CLocalizeFiles::Sync();
    EXPECT_EQ(m_holder.released, 1);
    EXPECT_TRUE(m_holder.packBuiltAtRelease) << "the holders let go before the file goes";
    EXPECT_FALSE(CResManager::IsBuilt(kPack));
    EXPECT_EQ(m_holder.restored, 0);

    ASSERT_TRUE(SyncUntilIdle());
    EXPECT_EQ(m_holder.restored, 1);
    EXPECT_TRUE(m_holder.packBuiltAtRestore);
    // Of the three loaded files only the pack counts: it was read in language 0 and now resolves
    // to 1, while the other two stay at -1.
    EXPECT_EQ(CLocalizeFiles::GetLastPassCount(), 1);
    EXPECT_EQ(DataOf(kPack), Pattern(200, 2));
    EXPECT_EQ(CResManager::GetRecord(kPack)->m_language, 1);
    EXPECT_EQ(CResManager::GetRecord(kPack)->m_category, 1) << "back in its category";
    EXPECT_EQ(DataOf(kShared), Pattern(64, 3));
    EXPECT_EQ(DataOf(kPlainFile), Pattern(80, 4));

    // Asked again in the same language: nothing more.
    ReloadLocalizeFiles();
    ASSERT_TRUE(SyncUntilIdle());
    EXPECT_EQ(m_holder.released, 1);
}

TEST_F(LocalizeFilesTest, aLanguageCopyThatDoesNotReadEndsThePassWithoutIt) {
    CLoadManager::RequestLoad(kOnlyEnglish, 1);
    ASSERT_TRUE(WaitLoadEnd());
    CFileNameInfo::SetLanguage(1);
    ReloadLocalizeFiles();
    ASSERT_TRUE(SyncUntilIdle());
    // Both the pack and kOnlyEnglish were read in language 0, and both count, although the second
    // has no copy to read in language 1.
    EXPECT_EQ(CLocalizeFiles::GetLastPassCount(), 2);
    EXPECT_EQ(m_holder.restored, 1) << "the holders come back with what did read";
    EXPECT_TRUE(CResManager::IsBuilt(kPack));
    EXPECT_FALSE(CResManager::IsBuilt(kOnlyEnglish));
}

TEST_F(LocalizeFilesTest, aRemovedHolderIsNotTold) {
    // TearDown removes the same holder a second time, so RemoveHolder has to accept one that is no
    // longer registered.
    CLocalizeFiles::RemoveHolder(&m_holder);
    CFileNameInfo::SetLanguage(1);
    ReloadLocalizeFiles();
    ASSERT_TRUE(SyncUntilIdle());
    EXPECT_EQ(m_holder.released, 0);
    EXPECT_EQ(DataOf(kPack), Pattern(200, 2));
}

} // namespace
} // namespace restest
