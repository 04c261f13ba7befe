// The story's update-side frame costs on the CPU: the interpreter running a group of 128 commands, a
// talk message revealing in the talk window, a novel page revealing and handed to the draw side; each
// with its heap allocations per steady frame (expected 0); the scene's frame: the camera's eased orbit
// with a shake, five casts registered and updated in one round on the controller's workers and handed
// over as the sync walk does; the message log open on a talk page, scrolled each frame and handed to
// the draw side, and a novel history built into log lines; five story characters walking, blinking and
// talking on the workers; the draw side's submission of a novel page with its glossary term, printed
// with the sample font on Mesa's software rasteriser; the story task's frame on five characters, the
// field, a prop, the shadow map with the scene's own map at 4096 and at the software tier's 512, and the
// talk window, split into update, sync walk and draw submission. The action frame with an event: the
// whole frame of the running program on the sample's event stage in play, without and with the mission
// event running; school 0's chapter at its first line (two speakers, field, staff, shadow map, talk
// window) in the full and the software render tier.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/TaskAdventure.h"
#include "Game/Task/TaskActionScene.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "AppMaterial/AppMaterial.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleStageModel.h"
#include "tools/sampledata/SampleStoryCast.h"
#include "Adv/MissionEventPlayer.h"
#include "Adv/Layout/AdvTalkWindow.h"
#include "Adv/Layout/NovelText.h"
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvScreenPart.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "bench/AllocCounter.h"
#include "bench/GpuFinish.h"
#include "bench/SampleUiEngine.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleStage.h"
#include "tools/datakit/AdvScriptWriter.h"
#include "tools/sampledata/SampleFonts.h"
#include "tools/sampledata/SampleStory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Five characters appearing in the script's first part between two points `half` either side of the
// origin; the bytes stay here while the control reads them.
struct FiveAppearing {
    explicit FiveAppearing(float half, datakit::Bytes motionTable = {}) : table(std::move(motionTable)) {
        datakit::AdvPartSpec part;
        part.key = {0, 0, 0, 0, 0};
        for (std::int32_t c = 0; c < 5; ++c) {
            part.commands.push_back({kAdvAppear, {c, 0}});
        }
        script = datakit::AdvScriptBytes({part});
        datakit::AdvStageSpec layout;
        layout.points = {{-half, 0.0f, 0.0f, 0}, {half, 0.0f, 0.0f, 1}};
        stage = datakit::AdvStageDataBytes(layout);
    }
    // Sets the control up on these bytes, selects the part and brings the player's characters in.
    void SetUp(CAdvScriptCtrl& ctrl, CAdvPlayer& player, std::int32_t bank) const {
        AdvScriptSetup setup;
        setup.script = script.data();
        setup.scriptSize = script.size();
        setup.stageData = stage.data();
        setup.stageSize = stage.size();
        if (!table.empty()) {
            setup.tableData = table.data();
            setup.tableSize = table.size();
        }
        setup.player = &player;
        setup.bank = bank;
        ctrl.Setup(setup);
        ctrl.SelectPartBy(0, 0, 0);
        player.Init();
        player.Setup(&ctrl, nullptr, 0);
    }
    datakit::Bytes script;
    datakit::Bytes stage;
    datakit::Bytes table;
};

void BM_ScriptGroupOf128Commands(benchmark::State& state) {
    datakit::AdvPartSpec part;
    part.key = {0, 0, 0, 0, 0};
    for (int i = 0; i < 127; ++i) {
        part.commands.push_back({kAdvCameraFov, {40 + i % 20}});
    }
    part.commands.push_back({kAdvWait, {1000000}});
    const datakit::Bytes script = datakit::AdvScriptBytes({part});
    CAdvCamera camera;
    CAdvTarget target;
    CAdvScriptCtrl ctrl;
    AdvScriptSetup setup;
    setup.script = script.data();
    setup.scriptSize = script.size();
    setup.camera = &camera;
    setup.target = &target;
    ctrl.Setup(setup);
    ctrl.SelectPartBy(0, 0, 0);
    ctrl.Start();
    ctrl.Update();
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ctrl.Update());
        ++frames;
    }
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
}
BENCHMARK(BM_ScriptGroupOf128Commands);

struct Host : CNovelText::Host {
    void ShowPageIcon(std::int32_t, float, float) override {}
    void HidePageIcon() override {}
    void ShowAutoIcon(bool) override {}
    float TextWidth(const char*) override { return 100.0f; }
    float LineHeight() override { return 40.0f; }
    bool FindText(const char*, const char*, float, float, std::int32_t, float*, float*) override { return false; }
};

void BM_NovelPageRevealAndHandOver(benchmark::State& state) {
    std::string page;
    for (int i = 0; i < 8; ++i) {
        page += "<f_al>The rain had not stopped for three days.<w_2> The gate stood open.\n";
    }
    Host host;
    CNovelText novel;
    std::uint64_t flags = 0;
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (novel.GetState() == 14 || frames == 0) {
            state.PauseTiming();
            novel.SetUp(&host, nullptr, nullptr);
            flags = 0x1000u;
            novel.Start(page.c_str(), nullptr, &flags);
            state.ResumeTiming();
        }
        novel.Update(1.0f, {}, &flags);
        novel.Publish(flags);
        ++frames;
    }
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
}
BENCHMARK(BM_NovelPageRevealAndHandOver);

void BM_TalkWindowReveal(benchmark::State& state) {
    CAdvTalkWindow window;
    window.Init();
    window.SetEnableInput(false);
    const std::string text =
        "Who are you? I have not seen you here before, and I know every face in this dojo.";
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (window.GetTalkState() != CAdvTalkWindow::kRevealing || frames == 0) {
            window.SetText(text.c_str(), "Ren", true, -1, nullptr);
            window.Update(1.0f);
        }
        window.Update(1.0f);
        window.UpdateLayout();
        ++frames;
    }
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
    window.Exit();
}
BENCHMARK(BM_TalkWindowReveal);

void BM_StorySceneFrame(benchmark::State& state) {
    Vyxlib::InitRandom();
    CAdvCamera camera;
    camera.Init();
    camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    CAdvShadowCtrl scene;
    scene.Init();
    scene.SetSceneCamera(&camera);
    CAdvTarget casts[5];
    for (CAdvTarget& cast : casts) {
        cast.ResetData();
        cast.Create();
    }
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!camera.IsMoving()) {
            camera.MoveTo(Vector4{frames % 2 == 0 ? 3.0f : -3.0f, 0.0f, 0.0f, 1.0f}, 40.0f, 1);
            camera.Shake(20.0f);
        }
        camera.Update(1.0f);
        for (CAdvTarget& cast : casts) {
            scene.RegistCaster(&cast);
        }
        scene.UpdateCasts(1.0f);
        camera.Flip();
        scene.SwapList();
        ++frames;
    }
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
    state.counters["workers"] = scene.GetWorkerCount();
    for (CAdvTarget& cast : casts) {
        cast.Exit();
    }
    scene.Exit();
    camera.Exit();
}
BENCHMARK(BM_StorySceneFrame);

// Five story characters (casts without model files: their own steps only) walking between two points,
// blinking and talking, registered by the set, updated on the controller's workers and synced.
void BM_FiveStoryCharacters(benchmark::State& state) {
    // The characters come from the engine heap.
    Vyxlib::InitMemoryTrack();
    const FiveAppearing five(1.0f);
    CAdvPlayer player;
    CAdvScriptCtrl ctrl;
    CAdvShadowCtrl scene;
    scene.Init();
    five.SetUp(ctrl, player, 0);
    for (std::int32_t i = 0; i < player.GetCount(); ++i) {
        player.GetChara(i)->SetShow(true);
    }
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::int32_t i = 0; i < player.GetCount(); ++i) {
            CAdvChara* c = player.GetChara(i);
            if ((c->GetFlags() & CAdvChara::kWalking) == 0) {
                c->MoveToPoint(0, static_cast<std::int32_t>(frames % 2), 30.0f);
            }
        }
        if (frames % 60 == 0) {
            player.SetSpeaker(static_cast<std::int32_t>(frames / 60 % 5), -1);
        }
        player.RegistCasters();
        scene.UpdateCasts(1.0f);
        scene.SwapList();
        ++frames;
    }
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
    player.Exit();
    scene.Exit();
    Vyxlib::ExitMemoryTrack();
}
BENCHMARK(BM_FiveStoryCharacters);

void BM_MessageLogScrollAndHandOver(benchmark::State& state) {
    CAdvScriptCtrl script;
    CAdvLayout layout;
    AdvLayoutSetup setup;
    setup.script = &script;
    layout.SetUp(setup);
    const std::string text(300, 'x');
    LogPage page;
    page.total = 3;
    page.count = 3;
    for (std::int32_t k = 0; k < 3; ++k) {
        page.texts[k] = text.c_str();
        page.voices[k] = "v_s00_001";
        page.speakers[k] = static_cast<std::uint32_t>(k);
    }
    layout.OpenLog(page);
    bench::CAllocationSpan span;
    std::int64_t frames = 0;
    for (auto _ : state) {
        Vyxlib::SetPadRepeat(frames % 8 < 4 ? Vyxlib::kPadUp : Vyxlib::kPadDown);
        benchmark::DoNotOptimize(layout.UpdateLogInput());
        layout.Sync();
        ++frames;
    }
    Vyxlib::ResetPadWork();
    state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
}
BENCHMARK(BM_MessageLogScrollAndHandOver);

void BM_NovelLogPageBuild(benchmark::State& state) {
    CAdvLayout layout;
    layout.StartNovel("x", nullptr);
    std::string history;
    for (int i = 0; i < 12; ++i) {
        history += "<v_s01_0" + std::to_string(10 + i) + ">The rain had not stopped for three days.[\xE2\x96\xBD]\n";
    }
    LogPage page;
    page.total = 1;
    page.count = 1;
    page.texts[0] = history.c_str();
    layout.OpenLog(page);
    for (auto _ : state) {
        layout.UpdateLogPage(page);
    }
}
BENCHMARK(BM_NovelLogPageBuild);

// The sample font of slot 0, bound and handed to the draw side.
bool BindSampleFont() {
    const sampledata::SampleFont& files = sampledata::SampleFontOf(0, 0);
    std::vector<std::uint8_t> binary = files.binary;
    Vyxlib::CFontUTF8_3D& font = *Vyxlib::GetFontSlot(0);
    if (!font.Construct(files.pack.data(), files.pack.size()) ||
        !font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f)) {
        return false;
    }
    Vyxlib::SyncFontSlots();
    return true;
}

// Each iteration one `draw` and the wait for the rasteriser; "submit_us" is the draw alone and
// "news/frame" the draw's own allocations (the read-back that waits allocates by itself).
template <typename Draw>
void TimeDraws(benchmark::State& state, platform::gpu::Device& device, bench::FrameTarget& target, Draw draw) {
    draw();
    bench::WaitForGpu(device, target.Image());
    std::uint64_t news = 0;
    for (int f = 0; f < 10; ++f) {
        const bench::CAllocationSpan span;
        draw();
        news += span.News();
        bench::WaitForGpu(device, target.Image());
    }
    double submit = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        submit += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        bench::WaitForGpu(device, target.Image());
    }
    state.counters["news/frame"] = static_cast<double>(news) / 10.0;
    state.counters["submit_us"] = submit / static_cast<double>(state.iterations());
}

// The render worker's share of a novel page: a revealed page of eight lines with a glossary term,
// printed with the sample font into a 1280 x 720 target each frame (the draw copy as the last sync
// left it).
void BM_NovelPageDraw(benchmark::State& state) {
    const auto sdl = bench::StartHeadlessEngine(state);
    if (sdl == nullptr) {
        return;
    }
    platform::gpu::Device& device = *GetDeviceObject()->m_Device;
    {
        bench::FrameTarget target;
        if (!BindSampleFont()) {
            state.SkipWithError("no sample font");
            return;
        }
        TermList terms;
        terms.texts[0] = "gate";
        terms.ids[0] = 1;
        terms.count = 1;
        std::string page;
        for (int i = 0; i < 8; ++i) {
            page += "The rain had not stopped for three days. The gate stood open.\n";
        }
        Host host;
        CNovelText novel;
        std::uint64_t flags = CAdvLayout::kBackdrop;
        novel.SetUp(&host, nullptr, nullptr);
        novel.Start(page.c_str(), &terms, &flags);
        flags |= CAdvLayout::kBackdrop;
        for (int f = 0; f < 4000 && novel.GetState() != 14; ++f) {
            novel.Update(1.0f, {}, &flags);
        }
        novel.Publish(flags | CAdvLayout::kNovelActive);
        TimeDraws(state, device, target, [&] { novel.Draw(); });
        Vyxlib::ReleaseFonts();
    }
    Vyxlib::ExitSystem();
}
BENCHMARK(BM_NovelPageDraw)->Unit(benchmark::kMicrosecond)->Iterations(200);

std::optional<std::vector<std::uint8_t>> StoryLayoutFile(std::int32_t id) {
    for (sampledata::SampleFileBytes& file : sampledata::SampleStoryLayoutFiles()) {
        if (file.id == id) {
            return std::move(file.bytes);
        }
    }
    return std::nullopt;
}

// The render worker's share of a talk message: the sample talk window (layout 2 of 9246) with a
// revealed line and its name plate, drawn with its text into the frame each frame.
void BM_TalkWindowDraw(benchmark::State& state) {
    bench::SampleUiEngine engine({kAdvLayoutFile, kAdvLayoutTextures}, {&StoryLayoutFile});
    if (!engine.Ok()) {
        state.SkipWithError("no engine or no sample layout");
        return;
    }
    platform::gpu::Device& device = *GetDeviceObject()->m_Device;
    {
        bench::FrameTarget target;
        CAdvTalkWindow window;
        window.Init();
        if (!BindSampleFont() || !window.SetUp(2, kAdvLayoutTextures, kAdvLayoutFile, true)) {
            state.SkipWithError("no sample font or talk window");
            return;
        }
        window.SetEnableInput(false);
        window.SetText("Who are you? I have not seen you here before, and I know every face in this dojo.", "Ren",
                       true, -1, nullptr);
        for (int f = 0; f < 400; ++f) {
            window.Update(1.0f);
            window.UpdateLayout();
            window.Sync();
        }
        TimeDraws(state, device, target, [&] {
            window.Draw();
            window.DrawText();
        });
        window.Exit();
        Vyxlib::ReleaseFonts();
    }
}
BENCHMARK(BM_TalkWindowDraw)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The files of the five-character scene, by id: the first source of an id wins.
std::map<std::int32_t, std::vector<std::uint8_t>>& SceneFiles() {
    static std::map<std::int32_t, std::vector<std::uint8_t>> files;
    return files;
}

std::optional<std::vector<std::uint8_t>> SceneFile(std::int32_t id) {
    const auto found = SceneFiles().find(id);
    return found != SceneFiles().end() ? std::optional(found->second) : std::nullopt;
}

// Characters 0 to 4 on the sample character's model and the story's motions, field 0 on the sample
// stage model, the three props and the story layouts.
std::vector<FileId> FillSceneFiles() {
    auto& files = SceneFiles();
    files.clear();
    const auto add = [&files](const std::vector<sampledata::SampleFileBytes>& list) {
        for (const sampledata::SampleFileBytes& f : list) {
            files.emplace(f.id, f.bytes);
        }
    };
    add(sampledata::SampleCharacterFiles());
    for (std::int32_t c = 1; c < 5; ++c) {
        add(sampledata::SampleCharacterFilesAs(c, 0));
        add(sampledata::SampleFighterFilesAs(c, 0));
    }
    add(sampledata::SampleStoryCastFiles());
    add(sampledata::SampleStoryPropFiles());
    add(sampledata::SampleStoryLayoutFiles());
    files.emplace(sampledata::kStageModelFile, sampledata::StageModelFile());
    std::vector<FileId> ids;
    for (const auto& [id, bytes] : files) {
        ids.push_back(id);
    }
    return ids;
}

// The story task's frame on the scene's own objects, each step timed on the wall clock of the thread
// that runs it (the cast round's workers inside the update's): the update (five characters walking, blinking and talking, the field, a prop held by
// the first, the cast round on the controller's workers, the talk window revealing a line), the sync
// walk (the casts' Sync, the lists and the talk window handed over) and the render worker's submission
// (the shadow map with the scene's own map cleared, the field ahead, the casts pass by pass, the talk
// window and its text) into a 1280 x 720 target; the wait for Mesa after it is not counted. Arg: the
// side of the scene's own map (4096 the full tier's, 512 the software tier's). Counters: update_us,
// sync_us, draw_us and their ratios to the 16.7 ms frame, heap allocations a steady frame.
void BM_StoryFiveCharacterScene(benchmark::State& state) {
    const std::vector<FileId> ids = FillSceneFiles();
    bench::SampleUiEngine engine(ids, {&SceneFile});
    if (!engine.Ok()) {
        state.SkipWithError("no engine or the scene's files did not register");
        return;
    }
    AppMaterial::Setup();
    platform::gpu::Device& device = *GetDeviceObject()->m_Device;
    {
        bench::FrameTarget target;
        Vyxlib::CCamera camera;
        camera.Init();
        camera.SetEye({0.0f, 1.6f, 6.0f, 1.0f});
        camera.SetTarget({0.0f, 1.0f, 0.0f, 1.0f});
        camera.SetViewMode(Vyxlib::kViewModeLookAt);
        camera.Calc(1.0f);
        camera.Flip();
        CAdvShadowCtrl scene;
        scene.Init();
        scene.SetSceneCamera(&camera);
        scene.SetShadowMapSize(static_cast<std::uint32_t>(state.range(0)));
        scene.TakeShadowRender();
        CAdvFieldCtrl fields;
        fields.Init();
        fields.CreateAfterLoad(0, 0, &camera);
        fields.ShowField(0, true);

        const FiveAppearing five(1.5f, sampledata::SampleStoryMotionTable());
        for (std::int32_t c = 0; c < 5; ++c) {
            CharaDressData& dress = GetPlayWork().chara[c].dress;
            dress = CharaDressData{};
            dress.lingerie[0] = dress.lingerie[1] = -1;
            dress.hairstyle[1] = dress.hairstyle[2] = -1;
            for (AccessorySlot& slot : dress.slot) {
                slot.item = -1;
            }
        }
        CAdvPlayer player;
        CAdvScriptCtrl ctrl;
        five.SetUp(ctrl, player, 2);
        AdvModelCtrl models;
        models.Init();
        models.CreateAll();
        for (std::int32_t i = 0; i < player.GetCount(); ++i) {
            player.GetChara(i)->SetShow(true);
        }
        if (player.GetCount() > 0) {
            models.SetHolder(0, player.GetChara(0));
        }
        CAdvTalkWindow window;
        window.Init();
        const bool talk = BindSampleFont() && window.SetUp(2, kAdvLayoutTextures, kAdvLayoutFile, true);
        window.SetEnableInput(false);
        const char* line = "Who are you? I have not seen you here before, and I know every face in this dojo.";

        std::int64_t frames = 0;
        std::uint64_t updateNs = 0;
        std::uint64_t syncNs = 0;
        std::uint64_t drawNs = 0;
        std::uint64_t news = 0;
        std::int32_t drawnCasts = 0;
        const auto clock = [] {
            return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::steady_clock::now().time_since_epoch())
                                                  .count());
        };
        const auto frame = [&](bool timed) {
            std::uint64_t t = clock();
            for (std::int32_t i = 0; i < player.GetCount(); ++i) {
                CAdvChara* c = player.GetChara(i);
                if ((c->GetFlags() & CAdvChara::kWalking) == 0) {
                    c->MoveToPoint(0, static_cast<std::int32_t>((frames + i) % 2), 60.0f);
                }
            }
            if (frames % 60 == 0) {
                player.SetSpeaker(static_cast<std::int32_t>(frames / 60 % 5), -1);
            }
            if (window.GetTalkState() != CAdvTalkWindow::kRevealing) {
                window.SetText(line, "Ren", true, -1, nullptr);
            }
            fields.Regist();
            player.RegistCasters();
            models.RegistAll();
            scene.UpdateCasts(1.0f);
            window.Update(1.0f);
            window.UpdateLayout();
            std::uint64_t now = clock();
            updateNs += timed ? now - t : 0;
            t = now;
            scene.SwapList();
            window.Sync();
            now = clock();
            syncNs += timed ? now - t : 0;
            t = now;
            target.target.Begin(&target.device);
            scene.RenderShadowMap();
            scene.DrawStory();
            if (talk) {
                window.Draw();
                window.DrawText();
            }
            now = clock();
            drawNs += timed ? now - t : 0;
            drawnCasts = scene.GetDrawCount();
            ++frames;
        };
        for (int f = 0; f < 30; ++f) {
            frame(false);
            bench::WaitForGpu(device, target.Image());
        }
        for (auto _ : state) {
            const bench::CAllocationSpan span;
            frame(true);
            news += span.News();
            bench::WaitForGpu(device, target.Image());
        }
        const double n = static_cast<double>(state.iterations());
        const double frameUs = 1e6 / 60.0;
        state.counters["update_us"] = static_cast<double>(updateNs) / 1e3 / n;
        state.counters["sync_us"] = static_cast<double>(syncNs) / 1e3 / n;
        state.counters["draw_us"] = static_cast<double>(drawNs) / 1e3 / n;
        state.counters["update_ratio"] = static_cast<double>(updateNs) / 1e3 / n / frameUs;
        state.counters["sync_ratio"] = static_cast<double>(syncNs) / 1e3 / n / frameUs;
        state.counters["draw_ratio"] = static_cast<double>(drawNs) / 1e3 / n / frameUs;
        state.counters["news/frame"] = static_cast<double>(news) / n;
        state.counters["casts"] = drawnCasts;
        state.counters["map"] = static_cast<double>(scene.GetShadowMapSize());
        state.counters["talk"] = talk ? 1.0 : 0.0;
        window.Exit();
        Vyxlib::ReleaseFonts();
        models.Exit();
        player.Exit();
        fields.Exit();
        scene.ReleaseShadowRender();
        scene.Exit();
    }
    AppMaterial::Cleanup();
}
BENCHMARK(BM_StoryFiveCharacterScene)->Arg(4096)->Arg(512)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wall time of the scene task's three calls (its update on the update worker with the cast rounds
// inside it, its sync in the sync walk, its draw submission on the render worker), summed.
struct SceneCalls {
    std::atomic<std::uint64_t> update{0};
    std::atomic<std::uint64_t> sync{0};
    std::atomic<std::uint64_t> draw{0};
    void Reset() {
        update = 0;
        sync = 0;
        draw = 0;
    }
};
SceneCalls g_sceneCalls;

std::uint64_t NowNs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

template <typename Task> class TimedSceneTask : public Task {
public:
    std::uint32_t Update() override {
        const std::uint64_t start = NowNs();
        const std::uint32_t result = Task::Update();
        g_sceneCalls.update.fetch_add(NowNs() - start, std::memory_order_relaxed);
        return result;
    }
    void Sync() override {
        const std::uint64_t start = NowNs();
        Task::Sync();
        g_sceneCalls.sync.fetch_add(NowNs() - start, std::memory_order_relaxed);
    }
    void Draw() override {
        const std::uint64_t start = NowNs();
        Task::Draw();
        g_sceneCalls.draw.fetch_add(NowNs() - start, std::memory_order_relaxed);
    }
};

// The whole frame of the program (update worker, sync walk, render worker, present; unpaced), headless at
// 1280 x 720 on Mesa in the render tier `tier` ("full" or "software"), scene 2's task made by `notice`:
// `reach` runs frames until the case stands (false: it does not), then 30 untimed frames and the timed
// ones, scene `timedScene` made by `timed` (a TimedSceneTask). "frame_ms" is the median wall time of a
// frame, "ratio" that over the 16.7 ms budget, "update_us", "sync_us", "draw_us" the scene task's calls a
// frame and their ratios to it; `check` tells after the timed frames whether the case still stood.
template <typename Reach, typename Check>
void TimeProgramFrames(benchmark::State& state, const char* tier, SceneTaskFactory notice, SCENE_ID timedScene,
                       SceneTaskFactory timed, Reach reach, Check check) {
    valkor::test::ScopedDataHome home;
    const valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    const valkor::test::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    const valkor::test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    const valkor::test::ScopedEnv render{"VALKOR_RENDER_TIER", tier};
    const std::filesystem::path previous = std::filesystem::current_path();
    if (!valkor::test::PutSampleData(home.Path() / "sample")) {
        state.SkipWithError("no sample data");
        return;
    }
    actiontest::WriteSmallScreenConfig(home.Path());
    std::filesystem::current_path(home.Path() / "sample");
    const SceneTaskFactory previousNotice = ReplaceSceneTaskFactory(2, notice);
    const SceneTaskFactory previousTimed = ReplaceSceneTaskFactory(timedScene, timed);
    std::mutex lock;
    std::string log;
    {
        const platform::os::ScopedDebugSink sink([&](std::string_view line) {
            const std::lock_guard guard(lock);
            log += line;
        });
        const auto logged = [&](const char* line) {
            const std::lock_guard guard(lock);
            return log.find(line) != std::string::npos;
        };
        if (AppInit() != 0) {
            state.SkipWithError("the program did not start");
        } else if (!reach(logged)) {
            state.SkipWithError("the case was not reached");
        } else {
            for (int i = 0; i < 30; ++i) {
                RunFrame(false);
            }
            std::vector<double> ms;
            g_sceneCalls.Reset();
            const std::uint64_t ownBefore = bench::OwnNewCount();
            bench::SortOwnAllocations(true);
            const bench::CAllocationSpan span;
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                RunFrame(false);
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(state.iterations());
            bench::SortOwnAllocations(false);
            state.counters["own_news/frame"] =
                static_cast<double>(bench::OwnNewCount() - ownBefore) / static_cast<double>(state.iterations());
            std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
            state.counters["frame_ms"] = ms[ms.size() / 2];
            state.counters["ratio"] = ms[ms.size() / 2] / (1000.0 / 60.0);
            state.counters["stood"] = check() ? 1.0 : 0.0;
            const double frames = static_cast<double>(state.iterations());
            const double budgetUs = 1e6 / 60.0;
            const auto perFrameUs = [&](const std::atomic<std::uint64_t>& ns) {
                return static_cast<double>(ns.load()) / 1e3 / frames;
            };
            state.counters["update_us"] = perFrameUs(g_sceneCalls.update);
            state.counters["sync_us"] = perFrameUs(g_sceneCalls.sync);
            state.counters["draw_us"] = perFrameUs(g_sceneCalls.draw);
            state.counters["update_ratio"] = perFrameUs(g_sceneCalls.update) / budgetUs;
            state.counters["sync_ratio"] = perFrameUs(g_sceneCalls.sync) / budgetUs;
            state.counters["draw_ratio"] = perFrameUs(g_sceneCalls.draw) / budgetUs;
        }
        AppExit();
    }
    ReplaceSceneTaskFactory(timedScene, previousTimed);
    ReplaceSceneTaskFactory(2, previousNotice);
    std::filesystem::current_path(previous);
}

// Runs frames until `done` holds; false after `cap` frames.
template <typename Done> bool FramesUntil(Done done, int cap) {
    for (int i = 0; i < cap && !done(); ++i) {
        RunFrame(false);
    }
    return done();
}

CMissionEventPlayer* EventPlayer() {
    const StoryModeHooks& hooks = GetStoryModeHooks();
    return hooks.missionEventPlayer != nullptr ? dynamic_cast<CMissionEventPlayer*>(hooks.missionEventPlayer())
                                               : nullptr;
}

// The sample's event stage in play, the leader standing. Arg 1: the mission event runs, started as its
// area starts it, its bars in and its first line waiting in the talk window.
void BM_ActionFrameWithEvent(benchmark::State& state) {
    const bool withEvent = state.range(0) != 0;
    const auto reach = [&](const auto& logged) {
        if (!FramesUntil([&] { return logged("CGameActionScene::SetPhase 5"); }, 5000) || EventPlayer() == nullptr) {
            return false;
        }
        if (!withEvent) {
            return true;
        }
        MissionEventStart start;
        start.eventId = 0;
        CMissionEventCtrl& ctrl = EventPlayer()->Ctrl();
        return ctrl.Start(start) && FramesUntil([&] { return ctrl.GetDrawBars() >= 1.0f; }, 600);
    };
    TimeProgramFrames(
        state, "full",
        []() -> Vyxlib::CTask* {
            return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 8, 1, sampledata::kEventStage>;
        },
        12, []() -> Vyxlib::CTask* { return new TimedSceneTask<TActionScene>; }, reach,
        [&] { return EventPlayer() != nullptr && EventPlayer()->Ctrl().IsRunning() == withEvent; });
}
BENCHMARK(BM_ActionFrameWithEvent)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// In place of the notice: school 0's chapter at once.
class CChapterShortcut : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        CMissionCtrl::SetMission(0);
        SetNextScene(15);
        return Vyxlib::kTaskEnd;
    }
};

// School 0's chapter at its first line, waiting: its two speakers (the sample character's files), the
// field, the senior's staff, the shadow map from the field, the talk window. Arg 0: the full render tier
// (shadow map 1536), 1: the software tier (512).
void BM_StoryChapterFrame(benchmark::State& state) {
    const auto reach = [](const auto& logged) {
        return FramesUntil([&] { return logged("CAdvTalkWindow: state 0 -> 4"); }, 5000);
    };
    TimeProgramFrames(
        state, state.range(0) == 0 ? "full" : "software", []() -> Vyxlib::CTask* { return new CChapterShortcut; },
        15, []() -> Vyxlib::CTask* { return new TimedSceneTask<CTaskAdventure>; }, reach, [] {
            const CAdvShadowCtrl* scene = CAdvShadowCtrl::GetCurrent();
            return scene != nullptr && scene->GetDrawCount() >= 3;
        });
}
BENCHMARK(BM_StoryChapterFrame)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
