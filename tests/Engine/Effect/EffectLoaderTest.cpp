// The effect loader over the real resource layer: effect files written with the data kit, loaded,
// registered as data sets; the file layout's bad input; the cancel path.
#include "Engine/Effect/EffectLoader.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/LoadManager.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/EffectFileWriter.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

using fxgametest::Named;

using valkor::test::LogText;

// Builds the description of one effect file: an effect per name, plus two texture names with one
// 4x4 image each. An image takes 4 x 4 pixels x 4 bytes = 64 bytes. Without `swaps` the optional
// swap list stays unset, and the data set then reports a swap count of 0.
datakit::EffectFileDesc SampleDesc(std::vector<const char*> names, bool swaps) {
    datakit::EffectFileDesc desc;
    std::vector<fxgametest::NamedEffect> effects;
    for (const char* name : names) {
        effects.push_back(Named(name));
    }
    desc.effectData = fxgametest::EffectBlock(effects);
    desc.textureNames = {"tex_a", "tex_b"};
    desc.textureImages = {datakit::DdsFileBytes(datakit::RgbaDds(4, 4, std::vector<std::uint8_t>(64, 255))),
                          datakit::DdsFileBytes(datakit::RgbaDds(4, 4, std::vector<std::uint8_t>(64, 128)))};
    if (swaps) {
        desc.swapIds = std::vector<std::uint32_t>{0, 2};
    }
    return desc;
}

class EffectLoaderTest : public testing::Test {
protected:
    // The cache size is a parameter so that a derived fixture can run the same set-up with a cache
    // too small for its files.
    explicit EffectLoaderTest(std::uint64_t cacheSize = 64ull << 20) : m_environment(cacheSize) {}
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        m_ctrl.Init();
        m_ctrl.SetupBuffer(nullptr);
        // Polling registers the loaded files as data sets in this controller, so it has to be set
        // before the first poll.
        m_loader.SetController(&m_ctrl);
    }
    // The loader goes first because dropping its files also removes their data sets from the
    // controller, which must still be up. The deploy switch is static and one test turns it off,
    // so it is turned on again here for the next test.
    void TearDown() override {
        m_loader.Free();
        m_ctrl.Exit();
        CLoadManager::SetDeployEnable(1);
    }
    // Polls as a scene's load step does, once a frame.
    bool PollLoaded(int frames = 200000) {
        // IsLoaded does the loading work itself, so calling it repeatedly is all that moves a
        // request forward. The bound turns a load that never ends into a failed test instead of a
        // hang.
        for (int i = 0; i < frames; ++i) {
            if (m_loader.IsLoaded()) {
                return true;
            }
        }
        return false;
    }

    // Members are destroyed in reverse order: the loader and the controller go before the resource
    // environment, and the folder with the files goes last.
    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
    CEffectCtrl m_ctrl;
    CEffectLoader m_loader;
};

TEST_F(EffectLoaderTest, aLoaderWithNothingRequestedIsLoadedAtOnce) {
    EXPECT_TRUE(m_loader.IsLoaded());
    EXPECT_EQ(m_loader.GetState(), CEffectLoader::State::kIdle);
}

TEST_F(EffectLoaderTest, filesLoadAndRegisterWithTheirTexturesAndOnlyTheFirstEntryListTakesTheSwapList) {
    m_folder.AddFile(14090, "effect/14090.bin", datakit::EffectFile(SampleDesc({"fx_a", "fx_b"}, true)));
    m_folder.AddFile(15051, "effect/15051.bin", datakit::EffectFile(SampleDesc({"fx_c"}, false)));
    ASSERT_TRUE(m_folder.InstallTable());
    m_loader.SetSwapFile(14090);
    m_loader.RequestLoad(14090);
    m_loader.RequestLoad(15051);
    m_loader.RequestLoad(15051); // listed once
    // Three requests were made but 15051 came twice, so two are listed.
    EXPECT_EQ(m_loader.GetRequestedCount(), 2);
    ASSERT_TRUE(PollLoaded());
    ASSERT_EQ(m_ctrl.GetDataSetCount(), 2);
    const fxAppDataSet* first = m_ctrl.GetDataSet(m_ctrl.FindDataSet(14090));
    const fxAppDataSet* second = m_ctrl.GetDataSet(m_ctrl.FindDataSet(15051));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->swapCount, 2);
    EXPECT_NE(first->swapTexture, nullptr);
    EXPECT_EQ(second->swapCount, 0) << "one entry in section 5: no swap list";
    EXPECT_EQ(second->swapTexture, nullptr);
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(first->texture->GetImageCount(), 2);
    // fx_c exists only in the second file, so a handle above 0 shows that names are looked up
    // beyond the first data set.
    EXPECT_GT(m_ctrl.CreateEffect(fxgametest::Request("fx_c")), 0);

    // Created files are neither listed nor loaded again.
    m_loader.RequestLoad(14090);
    // The count is 0 for two reasons: the finished load emptied the request list, and 14090 is not
    // listed again because it is already created.
    EXPECT_EQ(m_loader.GetRequestedCount(), 0);
    EXPECT_TRUE(m_loader.IsLoaded());
    EXPECT_EQ(m_ctrl.GetDataSetCount(), 2);

    // A file dropped alone takes its data set and its effects with it.
    const EffectHandle h = m_ctrl.CreateEffect(fxgametest::Request("fx_a"));
    ASSERT_GT(h, 0);
    // Afterwards the old handle resolves to null, the file id is no longer found (-1), and only
    // 15051 is left as created.
    m_loader.FreeFile(14090);
    EXPECT_EQ(m_ctrl.GetEffect(h), nullptr);
    EXPECT_EQ(m_ctrl.FindDataSet(14090), -1);
    EXPECT_EQ(m_loader.GetCreatedCount(), 1);
}

TEST_F(EffectLoaderTest, the33rdFileIsRefusedAndLogged) {
    LogText log;
    // The ids are all different, so each takes a place of its own and the list is exactly full
    // when 30000 arrives. That request is refused for lack of room, not as a duplicate.
    for (FileId id = 0; id < CEffectLoader::kLoadNum; ++id) {
        m_loader.RequestLoad(20000 + id);
    }
    m_loader.RequestLoad(30000);
    EXPECT_EQ(m_loader.GetRequestedCount(), CEffectLoader::kLoadNum);
    EXPECT_TRUE(log.Has("file 30000 refused"));
    // None of these ids has a file behind it, so the requests are dropped without a single poll.
    m_loader.Reset();
}

// One package and what should survive of it. `readable` is the result of ReadEffectFile; `effects`
// and `swaps` are looked at only when it is true. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct PackageRow {
    const char* name;
    datakit::Bytes package;
    bool readable;
    bool effects;
    bool swaps;
};

std::vector<PackageRow> PackageRows() {
    std::vector<PackageRow> rows;
    // The later rows up to the missing section copy this sound description and spoil one part, so
    // a lost part can be traced to that one change.
    datakit::EffectFileDesc good = SampleDesc({"fx_a"}, true);
    rows.push_back({"whole", datakit::EffectPackage(good), true, true, true});
    datakit::EffectFileDesc noData = good;
    noData.effectData.clear();
    rows.push_back({"entryZeroEmpty", datakit::EffectPackage(noData), true, false, true});
    datakit::EffectFileDesc negative = good;
    negative.swapIds.reset();
    // Four 0xff bytes read as a 32-bit count of -1.
    negative.rawSwapList = datakit::Bytes{0xff, 0xff, 0xff, 0xff};
    rows.push_back({"negativeSwapCount", datakit::EffectPackage(negative), true, true, false});
    datakit::EffectFileDesc over = good;
    // One value over the limit of 512. The list is dropped whole, not cut to 512, so the swap
    // count is 0.
    over.swapIds = std::vector<std::uint32_t>(513, 1u);
    rows.push_back({"over512SwapValues", datakit::EffectPackage(over), true, true, false});
    datakit::EffectFileDesc past = good;
    past.swapIds.reset();
    // The count, low byte first, says 8 values, which need 32 bytes, but only one value of 4 bytes
    // follows.
    past.rawSwapList = datakit::Bytes{8, 0, 0, 0, 1, 0, 0, 0};
    rows.push_back({"swapListPastItsBlock", datakit::EffectPackage(past), true, true, false});
    datakit::EffectFileDesc shortFx = good;
    // Effect data cut to 40 bytes gives a data set with no effects, while the swap list beside it
    // is still taken.
    shortFx.effectData.resize(40);
    rows.push_back({"shortEffectData", datakit::EffectPackage(shortFx), true, false, true});
    // Only section 0 is written. An empty entry inside section 5 still reads, as in
    // entryZeroEmpty, but without the section the whole file is rejected.
    datakit::BinBlockWriter noSection5;
    noSection5.AddSection(0, datakit::BinListWriter{}.Build());
    rows.push_back({"sectionFiveMissing", noSection5.Build(), false, false, false});
    datakit::Bytes cut = datakit::EffectPackage(good);
    cut.resize(cut.size() / 2);
    rows.push_back({"cutInHalf", cut, false, false, false});
    return rows;
}

class EffectPackageTest : public testing::TestWithParam<PackageRow> {};

TEST_P(EffectPackageTest, aBadPartLeavesTheDataSetWithoutItAndReadsNothingPast) {
    const PackageRow& row = GetParam();
    datakit::Bytes bytes = row.package; // the resource layer's copy
    EffectFileView view;
    ASSERT_EQ(ReadEffectFile(bytes.data(), bytes.size(), 14090, &view), row.readable);
    if (!row.readable) {
        return;
    }
    // Declared after `bytes`, so the controller exits before the bytes it was given are released.
    fxgametest::ControllerRig rig;
    // A bad part does not make the registration fail: each readable row gets index 0, the first in
    // a new controller. No texture is passed, as the rows vary only the effect data and the swap
    // list.
    const std::int32_t set = rig.ctrl.CreateEffectData(view.effectData, view.effectSize, 14090, view.swapList,
                                                       view.swapSize, 14090, EffectFileParts{});
    ASSERT_EQ(set, 0);
    const fxAppDataSet* data = rig.ctrl.GetDataSet(set);
    // Compared with the row in both directions, so a part that wrongly survives fails as much as
    // one that wrongly vanishes.
    EXPECT_EQ(data->set.tables.effectCount > 0, row.effects);
    EXPECT_EQ(data->swapCount > 0, row.swaps);
}

INSTANTIATE_TEST_SUITE_P(Rows, EffectPackageTest, testing::ValuesIn(PackageRows()),
                         [](const auto& row) { return std::string(row.param.name); });

class EffectLoaderCacheTest : public EffectLoaderTest {
protected:
    // 64 KiB in place of the default 64 MiB.
    EffectLoaderCacheTest() : EffectLoaderTest(64ull << 10) {}
};

TEST_F(EffectLoaderCacheTest, aCacheThatRunsOutWhileDeployIsOffCancelsAndLogsTheDroppedFile) {
    // Two files of which the cache holds one: with deploy off the first is never built, so the
    // second waits for room that never comes.
    datakit::EffectFileDesc big = SampleDesc({"fx_a"}, false);
    // Zero bytes pad the effect data to 40 KiB. One such file fits in the 64 KiB cache, but two
    // need over 80 KiB.
    big.effectData.resize(40u << 10);
    m_folder.AddFile(14090, "effect/14090.bin", datakit::EffectFile(big));
    m_folder.AddFile(15051, "effect/15051.bin", datakit::EffectFile(big));
    ASSERT_TRUE(m_folder.InstallTable());
    LogText log;
    CLoadManager::SetDeployEnable(0);
    m_loader.RequestLoad(14090);
    m_loader.RequestLoad(15051);
    bool cancelled = false;
    for (int i = 0; i < 200000 && !m_loader.IsLoaded(); ++i) {
        // Cancelling is a passing state that is over once IsLoaded returns true, so it is noted
        // after each poll that returns false.
        cancelled = cancelled || m_loader.GetState() == CEffectLoader::State::kCancelling;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(CResManager::IsCacheFull()) << "the loader cleared the report";
    // The file that was read is built by the loader itself; the dropped one is named.
    EXPECT_FALSE(log.Has("file 14090 was not built"));
    EXPECT_TRUE(log.Has("file 15051 was not built"));
    EXPECT_EQ(m_ctrl.GetDataSetCount(), 1);
    // The dropped file may be requested again.
    m_loader.RequestLoad(15051);
    EXPECT_EQ(m_loader.GetRequestedCount(), 1);
    m_loader.Reset();
}

} // namespace
