// Steady frames of the running program allocate nothing on the heap, nor do the sound kit's streamed
// reads: this program's operator new is the benchmarks' counting one.
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "platform/kit/FileSystem.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// What PrintOwnAllocationStacks writes, through a pipe.
std::string OwnStacksText() {
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe";
    }
    bench::PrintOwnAllocationStacks(fds[1]);
    close(fds[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n = 0; (n = read(fds[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    return text;
}

// The benchmarks name where a stray allocation of ours came from: the first ones while sorting keep
// their stacks, the next span starts empty.
TEST(OwnAllocationStacks, keepTheFirstAllocationsOfOurCodeWhileSortingIsOn) {
    const std::uint64_t before = bench::OwnNewCount();
    bench::SortOwnAllocations(true);
    const std::unique_ptr<std::string> one = std::make_unique<std::string>(40, 'x');
    bench::SortOwnAllocations(false);
    ASSERT_EQ(bench::OwnNewCount() - before, 2u) << "the string and its characters";
    const std::string stacks = OwnStacksText();
    EXPECT_NE(stacks.find("own allocation 1:\n"), std::string::npos) << stacks;
    EXPECT_NE(stacks.find("own allocation 2:\n"), std::string::npos) << stacks;
    EXPECT_EQ(stacks.find("own allocation 3:"), std::string::npos) << stacks;
    EXPECT_NE(stacks.find("app_frame_allocation_tests"), std::string::npos) << stacks;
    bench::SortOwnAllocations(true);
    bench::SortOwnAllocations(false);
    EXPECT_EQ(OwnStacksText(), "");
}

// A scene that updates and draws nothing of its own: the frame is the loop's and the engine's.
class QuietScene : public Vyxlib::CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
};

class SteadyFrames : public SceneZeroProgram<QuietScene> {};

// The whole walk: sync walk, both workers, the frame's clears and finish, present, reap, service
// callbacks. The first frames link shader programs and fill the state caches.
TEST_F(SteadyFrames, ofTheFrameLoopMakeNoHeapAllocation) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < 20; ++i) {
        RunFrame(false);
    }
    const bench::CAllocationSpan span;
    for (int i = 0; i < 10; ++i) {
        RunFrame(false);
    }
    EXPECT_EQ(span.News(), 0u);
    AppExit();
}

// Music streams by reading the same file again and again through one loader: after the first read,
// reads allocate nothing.
TEST(KitStreaming, repeatedReadsOfOneFileMakeNoHeapAllocation) {
    namespace kit = platform::kit;
    const valkor::test::ScopedDataHome home;
    const std::string file = (home.Path() / "a_music_stream_file.bin").string();
    std::ofstream(file, std::ios::binary) << std::string(4096, 'm');
    if (kit::FsIsLibraryInitialized()) {
        kit::FsFinalizeLibrary();
    }
    const kit::FsConfig config;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(kit::FsCalcWorkSize(config)));
    ASSERT_TRUE(kit::FsInitializeLibrary(config, work.data(), static_cast<std::int32_t>(work.size())));
    kit::FsBinderHandle binder = kit::FsBinderCreate();
    kit::FsLoaderHandle loader = kit::FsLoaderCreate();
    std::vector<std::uint8_t> bindWork(static_cast<std::size_t>(kit::FsGetBindWorkSize(kit::FsBindKind::kFile)));
    kit::FsBindId id = 0;
    ASSERT_TRUE(kit::FsBinderBind(binder, kit::FsBindKind::kFile, file.c_str(), bindWork.data(),
                                  static_cast<std::int32_t>(bindWork.size()), &id));
    ASSERT_EQ(kit::FsBinderGetStatus(id), kit::FsBinderStatus::kComplete);
    std::vector<char> buffer(1024);
    const auto read = [&](std::int64_t offset) {
        return kit::FsLoaderLoad(loader, binder, file.c_str(), offset, 1024, buffer.data(), 1024) &&
               kit::FsLoaderGetStatus(loader) == kit::FsLoaderStatus::kComplete;
    };
    ASSERT_TRUE(read(0));
    const bench::CAllocationSpan span;
    for (std::int64_t offset = 1024; offset < 4096; offset += 1024) {
        EXPECT_TRUE(read(offset));
    }
    EXPECT_EQ(span.News(), 0u);
    EXPECT_TRUE(kit::FsBinderUnbind(id));
    kit::FsLoaderDestroy(loader);
    kit::FsBinderDestroy(binder);
    kit::FsFinalizeLibrary();
}

} // namespace
