/*
 * Replaces the global operator new and delete with versions on malloc and free that count. The new
 * forms all pass through Allocate, which raises a program-wide and a per-thread count. While
 * sorting is on, it also walks the stack to tell whether the program itself asked, and keeps the
 * first few such stacks for printing. The counts only grow, so a span is measured as the
 * difference of two readings.
 */
#include "bench/AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t> g_news{0};
thread_local std::uint64_t t_news = 0;
std::atomic<bool> g_sortOwn{false};
// Turning sorting on does not reset this count, unlike the kept stacks.
std::atomic<std::uint64_t> g_ownNews{0};

// The first stacks of our own allocations while sorting; a slot is read once its `ready` is set.
constexpr int kOwnStacks = 4;
constexpr int kStackDepth = 32;
struct OwnStack {
    void* frames[kStackDepth];
    int count = 0;
    std::atomic<bool> ready{false};
};
OwnStack g_ownStacks[kOwnStacks];
std::atomic<int> g_ownStacksTaken{0};

// The atomic increment gives each thread a slot of its own, so two never write the same stack. The
// fifth caller gets slot 4 and stores nothing. The release store publishes the frames and count to
// the acquire load in PrintOwnAllocationStacks.
void KeepOwnStack() {
    const int slot = g_ownStacksTaken.fetch_add(1, std::memory_order_relaxed);
    if (slot < kOwnStacks) {
        OwnStack& stack = g_ownStacks[slot];
        stack.count = backtrace(stack.frames, kStackDepth);
        stack.ready.store(true, std::memory_order_release);
    }
}

// The address of a static in this file lies in the module it is linked into, so dladdr on it
// yields that module's load base. The lookup is done once and kept.
const void* ProgramBase() {
    static const char anchor = 0;
    static const void* base = [] {
        Dl_info info{};
        return dladdr(&anchor, &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
}

// 1 in the program, 0 in the C and C++ and sanitizer runtimes, -1 in another library (the GL driver,
// LLVM, SDL).
int ModuleOf(const void* address) {
    Dl_info info{};
    // An address in no loaded module, such as code generated at run time, counts as another
    // library.
    if (dladdr(address, &info) == 0) {
        return -1;
    }
    if (info.dli_fbase == ProgramBase()) {
        return 1;
    }
    const char* name = info.dli_fname != nullptr ? info.dli_fname : "";
    // The sanitizers' runtimes too: their backtrace interceptor is the first frame of every stack.
    for (const char* runtime : {"/libstdc++.so", "/libc.so", "/libm.so", "/libgcc_s.so", "/ld-linux", "/libasan.so",
                                "/libubsan.so", "/libtsan.so"}) {
        // The leading slash and the ".so" keep the match to the library's own name:
        // "/usr/lib/libc.so.6" matches "/libc.so", while "/usr/lib/libcurl.so.4" does not.
        if (std::strstr(name, runtime) != nullptr) {
            return 0;
        }
    }
    return -1;
}

// Our code's own unless another library is on the stack: the driver calls the runtime's string and
// container code, and through symbol interposition often the copies in this program, so the caller of
// operator new alone does not tell.
bool ForTheProgram(const void* caller) {
    // The direct caller is tested first because one lookup is far cheaper than a stack walk.
    // Runtime frames (0) do not decide the matter, here or in the loop.
    if (ModuleOf(caller) == -1) {
        return false;
    }
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        if (ModuleOf(frames[i]) == -1) {
            return false;
        }
    }
    return true;
}

// Returns null on failure and leaves throwing to AllocateOrThrow. The count is raised before the
// memory is requested, so failed requests count too. Nothing called from here may use operator
// new, or it would enter this function again.
void* Allocate(std::size_t size, std::size_t alignment, const void* caller) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    ++t_news;
    if (g_sortOwn.load(std::memory_order_relaxed) && ForTheProgram(caller)) {
        g_ownNews.fetch_add(1, std::memory_order_relaxed);
        KeepOwnStack();
    }
    // malloc(0) may return null, which would look like a failure, while operator new must give a
    // real pointer for size zero.
    if (size == 0) {
        size = 1;
    }
    void* p = nullptr;
    // The plain forms pass alignment 0 and so take malloc, which already suits max_align_t. Where
    // that is 16, a request for 64 goes to posix_memalign.
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
    }
    return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment, const void* caller) {
    void* p = Allocate(size, alignment, caller);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

namespace bench {

std::uint64_t NewCount() {
    return g_news.load(std::memory_order_relaxed);
}

std::uint64_t ThreadNewCount() {
    return t_news;
}

// Old stacks are dropped and the slots freed before the switch goes on, so new stacks start at
// slot 0. Turning sorting off keeps the stacks for printing.
void SortOwnAllocations(bool on) {
    if (on) {
        for (OwnStack& stack : g_ownStacks) {
            stack.ready.store(false, std::memory_order_relaxed);
        }
        g_ownStacksTaken.store(0, std::memory_order_relaxed);
    }
    g_sortOwn.store(on, std::memory_order_relaxed);
}

// Formats into a local buffer and uses backtrace_symbols_fd, which writes straight to the
// descriptor without malloc. Slot 0 prints as "own allocation 1:"; a failed heading write ends the
// listing.
void PrintOwnAllocationStacks(int fd) {
    for (int i = 0; i < kOwnStacks; ++i) {
        OwnStack& stack = g_ownStacks[i];
        if (!stack.ready.load(std::memory_order_acquire)) {
            continue;
        }
        char head[48];
        const int length = std::snprintf(head, sizeof head, "own allocation %d:\n", i + 1);
        if (length > 0 && write(fd, head, static_cast<std::size_t>(length)) < 0) {
            return;
        }
        backtrace_symbols_fd(stack.frames, stack.count, fd);
    }
}

std::uint64_t OwnNewCount() {
    return g_ownNews.load(std::memory_order_relaxed);
}

} // namespace bench

// The return address has to be taken in the operator itself; inside Allocate it would point back
// into this file and not at the code that asked.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size, 0, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, 0, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}
// The nothrow forms call Allocate directly, so a failure reaches the caller as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}

// free accepts memory from both malloc and posix_memalign, so the delete forms can ignore size and
// alignment. A change of allocator in Allocate must keep this true.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
// The language calls the nothrow deletes when a constructor throws inside a nothrow new
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
