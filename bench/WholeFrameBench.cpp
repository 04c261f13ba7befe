// The whole frame of the running program, headless (offscreen video, Mesa's software rasteriser), on
// the sample data: AppInit, the boot, then 300 timed frames (30 untimed first) of the real walk (sync walk,
// update and render workers, commands, present) without the 60 Hz wait, at 1280 x 720 and 1920 x 1080. Cases:
// the boot's own frames once it has loaded; a lit scene of ten boxes over a plane, without and with the
// cascade shadows (20 frames of it only in the full tier: each takes over a second here); the unshadowed scene through
// the post chain with the look of the first action scene; the title, its menu open, after the real boot
// (notice, logos); school 2's hub (room, room models, beach characters and the beach top menu) once its
// files are in and its menu runs; the sample stage in play (the mission select's stand-in's mission,
// which never clears: the leader standing, the placed pair coming at it), and the same stage filled to
// the enemies' limit of 100, each under its own AI. Per case: wall milliseconds per frame (median, 95th percentile), CPU
// milliseconds per frame of our threads and of the rasteriser's, the ratio of the median to the 16.7 ms
// budget, and heap allocations per frame through operator new, all and those of our own code (news_ours;
// the rest are the GL driver's shader compiler's); on the two stage cases also the CPU
// milliseconds of the update walk over every thread that runs it (median, p95, the update worker's share),
// from 300 more frames timed on their own. Every case runs in the full tier and then
// in the software tier (VALKOR_RENDER_TIER); a table after them sets the two side by side, with the
// pixels of the last frame that differ between the tiers. Then the boot to the title's menu, five runs.
#include "Engine/File/LoadManager.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Task/Control.h"
#include "Game/Task/TaskActionScene.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/GamePostEffect.h"
#include "GameRender/SceneParam.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "app/AppMain.h"
#include "app/SceneTable.h"
#include "bench/AllocCounter.h"
#include "bench/ThreadCpu.h"
#include "platform/gpu/Context.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "tests/GameRender/ShadowScene.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tools/sampledata/SampleData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <string>
#include <string_view>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;
using namespace shadow_scene;

constexpr int kFrames = 300;
// The full tier's shadowed frame takes more than a second on the rasteriser: fewer of them.
constexpr int kShadowedFrames = 20;
constexpr int kWarmFrames = 30;
constexpr double kBudgetMs = 1000.0 / 60.0;

enum Case : int { kBoot, kLit, kShadowed, kActionChain, kTitle, kHub, kStage, kCrowd };
constexpr const char* kCaseNames[] = {"(a) boot",           "lit, no shadows",   "(b) shadowed",
                                      "(c) action chain",   "(d) title, menu open", "(d) hub, school 2",
                                      "(e) sample stage in play", "(f) stage, 100 enemies"};
// The enemies' limit the crowd case fills the stage to.
constexpr std::int32_t kCrowdEnemies = 100;

constexpr SCENE_ID kHubScene = 13;
// The hub's frames are measured once its room, characters and menu have loaded and settled.
constexpr int kHubSettleFrames = 120;

// The hub task the scene switch made, so the case can wait for its menu.
SceneTaskFactory g_hubFactory = nullptr;
CTaskMenuQVX* g_hub = nullptr;
Vyxlib::CTask* MakeWatchedHub() {
    // The table is handed to the controller only at start, so the replaced entry may read null here.
    const SceneTaskFactory hub = g_hubFactory != nullptr ? g_hubFactory : GetSceneTable()[kHubScene].factory;
    Vyxlib::CTask* task = hub();
    g_hub = dynamic_cast<CTaskMenuQVX*>(task);
    return task;
}

// School 2's hub as a new game reaches it: true once the menu runs and every file is in.
bool EnterHub() {
    GetGameWork().school = 2;
    SetNextScene(kHubScene);
    for (int i = 0; i < 3000; ++i) {
        RunFrame(false);
        if (g_hub != nullptr && g_hub->GetStep() == 3 && CLoadManager::IsLoadEnd()) {
            for (int k = 0; k < kHubSettleFrames; ++k) {
                RunFrame(false);
            }
            return true;
        }
    }
    return false;
}

// The sample stage from the mission select's stand-in (its mission never clears): true once the stage
// has reached play (phase 5) with every file in. The intro runs out by itself.
bool EnterStage() {
    std::atomic<bool> playing{false};
    const platform::os::ScopedDebugSink sink([&](std::string_view line) {
        if (line.find("CGameActionScene::SetPhase 5") != std::string_view::npos) {
            playing = true;
        }
    });
    for (int i = 0; i < 5000; ++i) {
        RunFrame(false);
        if (playing && CLoadManager::IsLoadEnd()) {
            return true;
        }
    }
    return false;
}

// Soldiers of kind 70 on a grid over the floor, each under its own AI, until the stage holds the crowd;
// true once every one of them is built and standing.
bool FillStage() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    if (enemies == nullptr) {
        return false;
    }
    const std::int32_t placed = enemies->GetAliveEnemyNum();
    for (std::int32_t k = 0; placed + k < kCrowdEnemies; ++k) {
        EnemyAppearRecord record;
        record.CharaId = 70;
        record.Pos = {-15.0f + 3.0f * static_cast<float>(k % 11), 0.0f, -15.0f + 3.0f * static_cast<float>(k / 11),
                      1.0f};
        record.Dir = {0.0f, 0.0f, 1.0f, 0.0f};
        if (enemies->Appear(record, -1, false) == nullptr) {
            std::fprintf(stderr, "FillStage: enemy %d of the crowd refused (%d placed)\n", k, placed);
            return false;
        }
    }
    // The loader builds their bodies; on a busy machine that takes a while.
    for (int i = 0; i < 3000; ++i) {
        RunFrame(false);
        if (enemies->GetAliveEnemyNum() >= kCrowdEnemies) {
            return true;
        }
    }
    std::fprintf(stderr, "FillStage: %d of %d standing (%d placed)\n", enemies->GetAliveEnemyNum(), kCrowdEnemies,
                 placed);
    return false;
}

// The title as the program runs it, noting when its menu first takes input.
class CBenchTitle : public CTaskTitleQVX {
public:
    std::uint32_t Update() override {
        const std::uint32_t state = CTaskTitleQVX::Update();
        if (GetMenu().IsInputOn()) {
            s_menuOpen = true;
        }
        return state;
    }
    static inline std::atomic<bool> s_menuOpen{false};
};

// Runs frames until the title's menu takes input (the real boot: notice, first check, logos, title);
// false when it did not within the frames given.
bool RunToTitleMenu(int limit) {
    for (int i = 0; i < limit && !CBenchTitle::s_menuOpen.load(); ++i) {
        RunFrame(false);
    }
    return CBenchTitle::s_menuOpen.load();
}

// CPU nanoseconds of each of the process's threads, by thread id, and whether it is one of Mesa's.
struct ThreadTimes {
    std::map<int, std::uint64_t> m_Ns;
    std::map<int, bool> m_Mesa;
};

ThreadTimes ReadThreadTimes() {
    ThreadTimes times;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        const int tid = std::atoi(task.path().filename().c_str());
        std::ifstream stat(task.path() / "schedstat");
        std::uint64_t ns = 0;
        stat >> ns;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        times.m_Ns[tid] = ns;
        times.m_Mesa[tid] = name.rfind("llvmpipe", 0) == 0;
    }
    return times;
}

// CPU milliseconds from `before` to `after`: ours, Mesa's rasteriser threads'.
std::pair<double, double> CpuSpent(const ThreadTimes& before, const ThreadTimes& after) {
    double ours = 0.0;
    double mesa = 0.0;
    for (const auto& [tid, ns] : after.m_Ns) {
        const auto was = before.m_Ns.find(tid);
        const double spent = static_cast<double>(ns - (was != before.m_Ns.end() ? was->second : 0)) / 1e6;
        (after.m_Mesa.at(tid) ? mesa : ours) += spent;
    }
    return {ours, mesa};
}

using bench::ThreadCpuNs;

// The stage with its update walk (UpdateObjects: the controllers, the registry's rounds of the
// characters and brains on the cast workers, the objects, effects and camera) timed, while asked, on the
// CPU of every thread but the main thread, the render worker and Mesa's: the update worker's own clock,
// the others' from /proc (which allocates, so only while asked).
class CTimedStage : public CGameActionScene {
public:
    void UpdateObjects() override {
        if (!s_timing.load()) {
            CGameActionScene::UpdateObjects();
            return;
        }
        const ThreadTimes before = ReadThreadTimes();
        const std::uint64_t wallStart = platform::os::MonotonicNanoseconds();
        const std::uint64_t start = ThreadCpuNs();
        CGameActionScene::UpdateObjects();
        const std::uint64_t own = ThreadCpuNs() - start;
        const std::uint64_t wall = platform::os::MonotonicNanoseconds() - wallStart;
        const ThreadTimes after = ReadThreadTimes();
        const int self = static_cast<int>(gettid());
        double others = 0.0;
        for (const auto& [tid, ns] : after.m_Ns) {
            const auto was = before.m_Ns.find(tid);
            if (tid == self || tid == getpid() || tid == s_renderTid.load() || after.m_Mesa.at(tid) ||
                was == before.m_Ns.end()) {
                continue;
            }
            others += static_cast<double>(ns - was->second);
        }
        s_walks.push_back({static_cast<double>(own) / 1e6, others / 1e6, static_cast<double>(wall) / 1e6});
    }
    void Draw() override {
        s_renderTid.store(static_cast<int>(gettid()));
        CGameActionScene::Draw();
    }

    // Per timed walk: the update worker's CPU ms, the other threads' (the cast workers') and its wall ms,
    // which the workers' rounds' latency adds to.
    struct Walk {
        double update;
        double workers;
        double wall;
    };
    static inline std::vector<Walk> s_walks;
    static inline std::atomic<bool> s_timing{false};
    static inline std::atomic<int> s_renderTid{-1};
};

class CTimedStageHost : public TActionScene {
public:
    CTimedStageHost() : TActionScene(m_timed) {}

private:
    CTimedStage m_timed;
};

// The back buffer's RGBA rows, top first.
std::vector<std::uint8_t> ReadBackBuffer() {
    gpu::Texture2D& texture = *GetBackBufferTarget()->m_Image.m_Texture;
    gpu::Texture2DDesc desc = texture.Desc();
    desc.usage = gpu::Usage::kStaging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::kCpuAccessRead;
    DeviceDx11* device = GetDeviceObject();
    const std::shared_ptr<gpu::Texture2D> staging = device->m_Device->CreateTexture2D(desc);
    gpu::DeviceContext& context = *device->m_ImmediateContext;
    std::vector<std::uint8_t> pixels;
    gpu::MappedSubresource mapped;
    if (!staging) {
        return pixels;
    }
    context.CopyResource(staging.get(), &texture);
    if (!context.Map(staging.get(), 0, gpu::MapType::kRead, &mapped)) {
        return pixels;
    }
    for (std::uint32_t y = 0; y < desc.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(mapped.data) + std::size_t{y} * mapped.rowPitch;
        pixels.insert(pixels.end(), row, row + std::size_t{4} * desc.width);
    }
    context.Unmap(staging.get(), 0);
    return pixels;
}

// One case's figures in one tier, and its last frame.
struct CaseResult {
    double m_Median = 0.0;
    double m_P95 = 0.0;
    double m_Ours = 0.0;
    double m_Mesa = 0.0;
    double m_News = 0.0;
    double m_OwnNews = 0.0; // of m_News, those our code asked for (the rest are the GL driver's)
    std::vector<std::uint8_t> m_LastFrame;
};
// By (case, resolution index, tier).
std::map<std::tuple<int, int, int>, CaseResult> g_results;

// A folder with the sample data, the user's data folder and the lock, made once; the settings file
// there picks the resolution.
class Workspace {
public:
    Workspace() {
        char pattern[] = "/tmp/valkor-frame-XXXXXX";
        m_Root = mkdtemp(pattern) != nullptr ? fs::path(pattern) : fs::path();
        m_Ok = !m_Root.empty() && sampledata::WriteSampleData(m_Root / "sample");
        fs::create_directories(m_Root / "data" / "Valkor Quilax Vorne OvDarel");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (m_Root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_Root.c_str(), 1);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
    bool Enter(int resolutionIndex) {
        std::ofstream ini(m_Root / "data" / "Valkor Quilax Vorne OvDarel" / "config.ini");
        ini << "[version_param]\nversion_number=1\n[screen_param]\nscreen_type=0\nscreen_size="
            << resolutionIndex << "\n";
        return m_Ok && chdir((m_Root / "sample").c_str()) == 0;
    }

private:
    fs::path m_Root;
    bool m_Ok = false;
};

// Ten boxes over a plane under a low sun, drawn by the receivers' shader into the frame's scene target;
// optionally with the cascade shadows and the post chain.
class BenchScene : public Vyxlib::CTask {
public:
    BenchScene(gpu::Device& device, bool shadows, bool chain) : m_Shadows(shadows), m_Chain(chain) {
        m_Ready = RegisterShaders(device);
        m_BoxBuffer = MakeVertexBuffer(device, UnitBox(), kCasterVariant);
        m_BoxLit = MakeVertexBuffer(device, UnitBox(), 1);
        m_Plane = MakeVertexBuffer(device, GroundPlane(60.0f), 1);
        m_Renderer = GetSharedCascadeShadowRender();
        SetLookAtCamera(m_Camera, {0.0f, 14.0f, 30.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 200.0f,
                        1280.0f / 720.0f);
        for (int i = 0; i < 10; ++i) {
            const float x = static_cast<float>(i % 5) * 6.0f - 12.0f;
            const float z = static_cast<float>(i / 5) * 8.0f - 4.0f;
            m_Boxes.emplace_back(m_BoxBuffer.get(), Vector4{x, 1.5f, z, 1.0f},
                                 Vector4{1.5f, 3.0f, 1.5f, 0.0f});
        }
        for (BoxCaster& box : m_Boxes) {
            m_Casts.push_back(&box);
        }
        m_Enable.resize(m_Casts.size());
        m_Look.m_FixedMode = 1;
        m_Look.m_AreaRef = &m_Preset;
        m_Look.ApplyParamSet(GetActionSceneParamId(0));
    }
    ~BenchScene() override {
        ReleaseSharedCascadeShadowRender(m_Renderer);
        m_Look.Exit();
    }
    bool Ready() const { return m_Ready && m_Plane != nullptr && m_BoxBuffer != nullptr; }

    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        if (m_Chain) {
            m_Look.Update();
        }
        return Vyxlib::kTaskRun;
    }
    void Draw() override {
        Vyxlib::CImmediateRenderDevice device;
        if (m_Shadows) {
            m_Renderer->Setup(&m_Camera, kLight, {-25.0f, -25.0f, -25.0f, 1.0f}, {25.0f, 25.0f, 25.0f, 1.0f});
            for (std::size_t i = 0; i < m_Casts.size(); ++i) {
                m_Enable[i] = m_Renderer->TestCaster(m_Casts[i]) ? 1 : 0;
            }
            {
                ShadowPassScope scope(m_Renderer, 0);
                DrawShadowCasters(scope, m_Casts.data(), m_Enable.data(),
                                  static_cast<std::uint32_t>(m_Casts.size()));
            }
            // Back to the frame's scene target and depth.
            BeginPostEffectFrame(&device);
            m_Renderer->BindShadowMap();
        }
        GetDrawShaderParams().SetExShadowSwitch(0, m_Shadows);
        GetDrawShaderParams().SetExShadowSwitch(1, true);
        ResetDepthStencilStates();
        Vyxlib::SetCullMode(0);
        SetCameraConstants(m_Camera);
        SetShaders(kReceiverTag, 1, device);
        SetShaderWorldMatrix(kIdentityMatrix);
        DrawBuffer(m_Plane.get(), 1, 6, 1);
        for (const BoxCaster& box : m_Boxes) {
            Matrix44 world = kIdentityMatrix;
            world.m[0][0] = box.m_Size.x;
            world.m[1][1] = box.m_Size.y;
            world.m[2][2] = box.m_Size.z;
            world.m[3][0] = box.m_Centre.x;
            world.m[3][1] = box.m_Centre.y;
            world.m[3][2] = box.m_Centre.z;
            SetShaderWorldMatrix(world);
            DrawBuffer(m_BoxLit.get(), 1, 36, 1);
        }
        if (m_Chain) {
            Vyxlib::CDeferredRenderDevice chain;
            RenderPostEffects(nullptr, false, &chain);
        }
    }

private:
    static constexpr Vector4 kLight{0.4f, -1.0f, 0.3f, 0.0f};
    bool m_Shadows;
    bool m_Chain;
    bool m_Ready = false;
    std::shared_ptr<gpu::Buffer> m_BoxBuffer;
    std::shared_ptr<gpu::Buffer> m_BoxLit;
    std::shared_ptr<gpu::Buffer> m_Plane;
    CCascadeVariantShadowRender* m_Renderer = nullptr;
    Vyxlib::CCamera m_Camera;
    std::vector<BoxCaster> m_Boxes;
    std::vector<CShadowCaster*> m_Casts;
    std::vector<std::uint8_t> m_Enable;
    ScenePresetRef m_Preset;
    CGamePostEffect m_Look;
};

Workspace& GetWorkspace() {
    static Workspace workspace;
    return workspace;
}

void WholeFrame(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(1));
    // Without the notice's task the boot stops in scene 2 and every case measures a steady frame, not
    // the notice and logos loading their files as the program walks on.
    const SceneTaskFactory notice = ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return nullptr; });
    g_hub = nullptr;
    g_hubFactory = ReplaceSceneTaskFactory(kHubScene, MakeWatchedHub);
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CBenchTitle; });
    if (which == kTitle) {
        ReplaceSceneTaskFactory(2, notice); // the title comes after the real notice and logos
    }
    SceneTaskFactory action = nullptr;
    if (which == kStage || which == kCrowd) {
        ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* {
            return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8>;
        });
        action = ReplaceSceneTaskFactory(12, []() -> Vyxlib::CTask* { return new CTimedStageHost; });
    }
    CBenchTitle::s_menuOpen = false;
    const bool software = state.range(0) != 0;
    setenv("VALKOR_RENDER_TIER", software ? "software" : "full", 1);
    if (!GetWorkspace().Enter(static_cast<int>(state.range(2))) || AppInit() != 0) {
        state.SkipWithError("no sample data, window or device");
        ReplaceSceneTaskFactory(kHubScene, g_hubFactory);
        ReplaceSceneTaskFactory(2, notice);
        ReplaceSceneTaskFactory(10, title);
        if (which == kStage || which == kCrowd) {
            ReplaceSceneTaskFactory(12, action);
        }
        return;
    }
    // The boot loads the resident files and requests the notice, which has no task here.
    for (int i = 0; i < 2000 && GetCurrentScene() != 2 && GetCurrentScene() != 12; ++i) {
        RunFrame(false);
    }
    if (GetCurrentScene() != 2 && GetCurrentScene() != 12) {
        state.SkipWithError("the boot did not finish");
    }
    if (which == kTitle && !state.error_occurred() && !RunToTitleMenu(20000)) {
        state.SkipWithError("the title menu did not open");
    }
    BenchScene* scene = nullptr;
    if (which == kHub && !state.error_occurred() && !EnterHub()) {
        state.SkipWithError("the hub did not open its menu");
    }
    const bool stage = which == kStage || which == kCrowd;
    if (stage && !state.error_occurred() && !EnterStage()) {
        state.SkipWithError("the stage did not reach play");
    }
    if (which == kCrowd && !state.error_occurred() && !FillStage()) {
        state.SkipWithError("the crowd did not come in");
    }
    if (which != kBoot && which != kTitle && which != kHub && !stage && !state.error_occurred()) {
        scene = new BenchScene(*GetDeviceObject()->m_Device, which == kShadowed, which == kActionChain);
        if (!scene->Ready()) {
            state.SkipWithError("bench scene refused");
        }
        Vyxlib::CTask::AddChild(g_pControl, scene, kPriorityScene);
    }
    const bool slow = which == kShadowed && !software;
    for (auto _ : state) {
        for (int i = 0; i < (slow ? 3 : kWarmFrames); ++i) {
            RunFrame(false);
        }
        std::vector<double> wall(slow ? kShadowedFrames : kFrames);
        const ThreadTimes before = ReadThreadTimes();
        const bench::CAllocationSpan allocations;
        const std::uint64_t ownBefore = bench::OwnNewCount();
        bench::SortOwnAllocations(true);
        for (double& ms : wall) {
            const std::uint64_t start = platform::os::MonotonicNanoseconds();
            RunFrame(false);
            ms = static_cast<double>(platform::os::MonotonicNanoseconds() - start) / 1e6;
        }
        bench::SortOwnAllocations(false);
        const std::uint64_t news = allocations.News();
        const std::uint64_t ownNews = bench::OwnNewCount() - ownBefore;
        if (ownNews != 0) {
            std::fprintf(stderr, "%s, %s tier: %llu allocations of our code in the timed frames, the first:\n",
                         kCaseNames[which], software ? "software" : "full",
                         static_cast<unsigned long long>(ownNews));
            bench::PrintOwnAllocationStacks(2);
        }
        const auto [ours, mesa] = CpuSpent(before, ReadThreadTimes());
        std::sort(wall.begin(), wall.end());
        const auto frames = static_cast<double>(wall.size());
        const double median = wall[wall.size() / 2];
        state.counters["frames"] = frames;
        state.counters["median_ms"] = median;
        state.counters["p95_ms"] = wall[wall.size() * 95 / 100];
        state.counters["cpu_ours_ms"] = ours / frames;
        state.counters["cpu_mesa_ms"] = mesa / frames;
        state.counters["budget"] = median / kBudgetMs;
        state.counters["news"] = static_cast<double>(news) / frames;
        state.counters["news_ours"] = static_cast<double>(ownNews) / frames;
        state.counters["width"] = GetScreenWidthF();
        if (stage) {
            // Then the update walk alone, over more frames, timed on every thread that runs it.
            CTimedStage::s_walks.clear();
            CTimedStage::s_walks.reserve(kFrames);
            CTimedStage::s_timing = true;
            for (int i = 0; i < kFrames; ++i) {
                RunFrame(false);
            }
            CTimedStage::s_timing = false;
            std::vector<double> walk;
            std::vector<double> walkWall;
            double own = 0.0;
            for (const auto& [update, workers, wallMs] : CTimedStage::s_walks) {
                walk.push_back(update + workers);
                walkWall.push_back(wallMs);
                own += update;
            }
            std::sort(walk.begin(), walk.end());
            std::sort(walkWall.begin(), walkWall.end());
            if (!walk.empty()) {
                state.counters["walk_wall_ms"] = walkWall[walkWall.size() / 2];
                state.counters["walk_wall_p95_ms"] = walkWall[walkWall.size() * 95 / 100];
                state.counters["walk_cpu_ms"] = walk[walk.size() / 2];
                state.counters["walk_cpu_p95_ms"] = walk[walk.size() * 95 / 100];
                state.counters["walk_update_ms"] = own / static_cast<double>(walk.size());
            }
        }
        CaseResult& result = g_results[{which, static_cast<int>(state.range(2)), software ? 1 : 0}];
        result = {median,
                  wall[wall.size() * 95 / 100],
                  ours / frames,
                  mesa / frames,
                  static_cast<double>(news) / frames,
                  static_cast<double>(ownNews) / frames,
                  ReadBackBuffer()};
    }
    if (scene != nullptr) {
        scene->m_state = Vyxlib::kTaskEnd;
    }
    AppExit();
    ReplaceSceneTaskFactory(kHubScene, g_hubFactory);
    ReplaceSceneTaskFactory(2, notice);
    ReplaceSceneTaskFactory(10, title);
    if (which == kStage || which == kCrowd) {
        ReplaceSceneTaskFactory(12, action);
    }
}

// Tier 0 full, 1 software; resolution index 4 is 1280 x 720, 7 is 1920 x 1080. The first argument
// changes fastest, so the two tiers of a case run one after the other.
BENCHMARK(WholeFrame)
    ->ArgNames({"tier", "case", "size"})
    ->ArgsProduct({{0, 1}, {kBoot, kLit, kShadowed, kActionChain, kTitle, kHub, kStage, kCrowd}, {4, 7}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The two tiers side by side: median (p95) ms, ratio to 16.7 ms, CPU ms of ours / Mesa's, allocations,
// and the last frames' pixels that differ (count, share, largest channel difference). The title and
// the hub animate by wall time, so their frames differ between runs in either tier.
void TierTable(benchmark::State& state) {
    for (auto _ : state) {
        std::printf("\n| case | size | full: median (p95), ratio, ours / Mesa | software: median (p95), ratio, "
                    "ours / Mesa | news/frame full, software (ours) | pixels differing (share, largest) |\n"
                    "|---|---|---|---|---|---|\n");
        for (const auto& [key, full] : g_results) {
            const auto [which, size, tier] = key;
            const auto other = g_results.find({which, size, 1});
            if (tier != 0 || other == g_results.end()) {
                continue;
            }
            const CaseResult& soft = other->second;
            std::size_t differing = 0;
            int largest = 0;
            const std::size_t n = std::min(full.m_LastFrame.size(), soft.m_LastFrame.size());
            for (std::size_t i = 0; i + 3 < n; i += 4) {
                int most = 0;
                for (std::size_t c = 0; c < 3; ++c) {
                    most = std::max(most, std::abs(full.m_LastFrame[i + c] - soft.m_LastFrame[i + c]));
                }
                differing += most != 0 ? 1 : 0;
                largest = std::max(largest, most);
            }
            std::printf("| %s | %s | %.2f (%.2f), %.2f, %.2f / %.1f | %.2f (%.2f), %.2f, %.2f / %.1f "
                        "| %.1f (%.2f), %.1f (%.2f) | %zu (%.2f %%, %d) |\n",
                        kCaseNames[which], size == 4 ? "1280x720" : "1920x1080", full.m_Median, full.m_P95,
                        full.m_Median / kBudgetMs, full.m_Ours, full.m_Mesa, soft.m_Median, soft.m_P95,
                        soft.m_Median / kBudgetMs, soft.m_Ours, soft.m_Mesa, full.m_News, full.m_OwnNews,
                        soft.m_News, soft.m_OwnNews, differing,
                        n != 0 ? 100.0 * static_cast<double>(differing) / static_cast<double>(n / 4) : 0.0,
                        largest);
        }
        std::fflush(stdout);
    }
}
BENCHMARK(TierTable)->Iterations(1);

// From AppInit to the first frame on which the title's menu takes input, five runs at 1280 x 720 in the
// machine's tier: wall seconds (median, fastest, slowest).
void BootToTitleMenu(benchmark::State& state) {
    unsetenv("VALKOR_RENDER_TIER"); // the tier this machine calls for
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CBenchTitle; });
    for (auto _ : state) {
        std::vector<double> seconds;
        for (int run = 0; run < 5 && !state.error_occurred(); ++run) {
            CBenchTitle::s_menuOpen = false;
            if (!GetWorkspace().Enter(4)) {
                state.SkipWithError("no sample data");
                break;
            }
            const std::uint64_t start = platform::os::MonotonicNanoseconds();
            if (AppInit() != 0) {
                state.SkipWithError("no window or device");
                break;
            }
            const bool reached = RunToTitleMenu(40000);
            seconds.push_back(static_cast<double>(platform::os::MonotonicNanoseconds() - start) / 1e9);
            AppExit();
            if (!reached) {
                state.SkipWithError("the title menu did not open");
            }
        }
        if (seconds.size() == 5) {
            std::sort(seconds.begin(), seconds.end());
            state.counters["median_s"] = seconds[2];
            state.counters["fastest_s"] = seconds.front();
            state.counters["slowest_s"] = seconds.back();
        }
    }
    ReplaceSceneTaskFactory(10, title);
}
BENCHMARK(BootToTitleMenu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
