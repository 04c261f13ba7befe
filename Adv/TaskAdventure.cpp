/*
 * Runs a story scene as a task driven by a mode number: Update does the current mode's work and
 * picks the next, from setup through script choice, loading, play and fade-out to release.
 * PrepareScript and Load are polled once per update and share m_loadStep, which has to be reset
 * between them. Sync hands the mode to the draw side as m_drawMode, and Draw goes by that copy, so
 * release waits until the copy has left the drawing modes. At the end the task either starts over
 * for the next story record or tears down, asks for a following scene where one is due, and ends.
 */
#include "Adv/TaskAdventure.h"

#include "Adv/Script/CharaResourceTable.h"
#include "Engine/Effect/ScreenFade.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"
#include "Ui/CommonUiCtrl.h"


namespace {

constexpr std::int32_t kMessageFile = 14061;
constexpr std::int32_t kStageFile = 14081;
constexpr std::int32_t kTableFile = 14082;
constexpr std::int32_t kLookupFile = 14083;
constexpr std::int32_t kScriptCategory = 7;

// Modes 5 to 9 run from the first played update to the end of the fade-out; only in these may the
// draw side touch the scene.
bool InsideDraw(std::int32_t mode) {
    return mode >= 5 && mode <= 9;
}

float FrameFactor() {
    return Vyxlib::GetGameTime().frameFactorCopy;
}

float ScaledFrameFactor() {
    return Vyxlib::GetGameTime().scaledFactor;
}

// A file that is not built gives null with size 0, so callers need to test only the pointer.
const void* FileData(std::int32_t file, std::uint64_t* size) {
    *size = 0;
    return CResManager::IsBuilt(file) ? CResManager::GetData(file, size) : nullptr;
}

// The message data of section b of the message file: entry b of its section 0.
const void* MessageSection(std::int32_t b, std::uint64_t* size) {
    std::uint64_t fileSize = 0;
    void* block = const_cast<void*>(FileData(kMessageFile, &fileSize));
    *size = 0;
    if (block == nullptr) {
        return nullptr;
    }
    // The block is checked before its list is indexed, because the offsets inside come from a data
    // file.
    if (!Vyxlib::IsBinBlockValid(block, fileSize)) {
        platform::os::DebugPrint("CTaskAdventure: file %d does not hold together: no messages\n", kMessageFile);
        return nullptr;
    }
    void* list = Vyxlib::GetBinBlock(block, 0);
    *size = Vyxlib::GetBinListEntrySize(list, b);
    return Vyxlib::GetBinListEntry(list, b);
}

} // namespace

CTaskAdventure::CTaskAdventure() {
    for (std::int32_t& b : m_banks) {
        b = -1;
    }
}

CTaskAdventure::~CTaskAdventure() {
    m_layout.Exit();
    m_script.Free();
    // The pool's effects end before the heap they were carved from.
    m_effect.Exit();
    FreeEffectHeap();
}

// Called from the destructor, AfterLoad and Free; clearing the pointer makes a repeated call
// harmless. Effects carved from the heap must have ended before.
void CTaskAdventure::FreeEffectHeap() {
    if (m_effectHeap != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_effectHeap);
        m_effectHeap = nullptr;
    }
}

std::uint32_t CTaskAdventure::Init() {
    ClearMode();
    // The story's characters dress from the play work: rebuilt from the game work, the break state kept.
    CGameCom::ResetPlayDress(true);
    CGameCom::SetupPlayDress();
    for (std::int32_t& b : m_banks) {
        // -1 marks a free slot, which RequestBank looks for.
        b = -1;
    }
    m_sync = 1;
    return Vyxlib::kTaskRun;
}

std::uint32_t CTaskAdventure::OnMessage(std::uint32_t) {
    return 1;
}

std::int32_t CTaskAdventure::ClearMode() {
    m_mode = 0;
    m_loadStep = 0;
    return 0;
}

void CTaskAdventure::SetMode(std::int32_t mode) {
    if (mode != m_mode) {
        platform::os::DebugPrint("CTaskAdventure: mode %d -> %d\n", m_mode, mode);
    }
    m_mode = mode;
}

void CTaskAdventure::InitScene() {
    m_script.Clear();
    // The characters' physics borrow their motion table from the shared lend buffer.
    CStaticPhysicsData::SetBuffer();
    m_player.Init();
    m_field.Init();
    m_layout.Init();
    m_camera.Init();
    m_effect.Init();
    m_effectLoader.Reset();
    m_effectLoader.SetController(&m_effect);
    m_borrowedEffectFiles[0] = m_borrowedEffectFiles[1] = 0;
    EffectLoaderFiles files = GetResourceEffectFiles();
    files.context = this;
    // Wraps the shared free function so that files borrowed from a running stage are left alone.
    // The borrowed flags are read when a file is freed, not now: they are 0 here and Load sets
    // them later. The context is this task, so the callback is usable only while the task exists.
    files.freeData = [](void* context, FileId id) {
        const auto* task = static_cast<const CTaskAdventure*>(context);
        for (std::int32_t i = 0; i < 2; ++i) {
            if (kEffectFiles[i] == id && task->m_borrowedEffectFiles[i] != 0) {
                return;
            }
        }
        GetResourceEffectFiles().freeData(nullptr, id);
    };
    m_effectLoader.SetFiles(files);
    m_shadow.Init();
    m_target.ResetData();
    m_target.Create();
    m_models.Init();
    m_postEffect.m_OverlayOwner = &m_layout;
    // The controller updates only while it has an area reference; without one the script's lighting
    // sets never reach the render settings. The story holds its sets: fixed mode from the start.
    m_presetRef.Reset();
    m_postEffect.m_AreaRef = &m_presetRef;
    m_postEffect.m_FixedMode = 1;
}

// Returns false while the files load and true once the script is set up. The step stays at 2
// afterwards, so the caller must reset it before Load starts counting from 0.
bool CTaskAdventure::PrepareScript() {
    switch (m_loadStep) {
    case 0:
        for (std::int32_t file : kAdvScriptBankFiles) {
            CLoadManager::RequestLoad(file, kScriptCategory);
        }
        CLoadManager::RequestLoad(kMessageFile, kScriptCategory);
        CLoadManager::RequestLoad(kStageFile, kScriptCategory);
        CLoadManager::RequestLoad(kTableFile, kScriptCategory);
        CLoadManager::RequestLoad(kLookupFile, kScriptCategory);
        m_loadStep = 1;
        return false;
    case 1:
        if (CLoadManager::IsLoadEnd()) {
            m_loadStep = 2;
        }
        return false;
    default:
        break;
    }
    // The mission number picks everything at once: mission 45 takes script 4 of file 14072 and
    // message section 1.
    const ScriptBankChoice choice = ChooseScriptBank(sMsnWrk.missionId[0]);
    AdvScriptSetup setup;
    std::uint64_t bankSize = 0;
    void* bank = const_cast<void*>(FileData(choice.file, &bankSize));
    if (bank != nullptr && Vyxlib::IsBinBlockValid(bank, bankSize)) {
        void* dir = Vyxlib::GetBinBlock(bank, 0);
        setup.script = Vyxlib::GetBinListEntry(dir, choice.script);
        setup.scriptSize = Vyxlib::GetBinListEntrySize(dir, choice.script);
        if (setup.script == nullptr) {
            platform::os::DebugPrint("CTaskAdventure::PrepareScript: bank file %d has no script %d\n", choice.file,
                                     choice.script);
        }
    } else {
        // A missing bank does not stop the setup: it goes on with a null script, and Update asks
        // SelectPart whether there is a part to play.
        platform::os::DebugPrint("CTaskAdventure::PrepareScript: bank file %d is missing or does not hold "
                                 "together\n",
                                 choice.file);
    }
    setup.messageData = MessageSection(choice.messageSection, &setup.messageSize);
    setup.stageData = FileData(kStageFile, &setup.stageSize);
    setup.tableData = FileData(kTableFile, &setup.tableSize);
    setup.lookupData = FileData(kLookupFile, &setup.lookupSize);
    setup.camera = &m_camera;
    setup.field = &m_field;
    setup.player = &m_player;
    setup.layout = &m_layout;
    setup.effect = &m_effect;
    setup.target = &m_target;
    setup.models = &m_models;
    setup.postEffect = &m_postEffect;
    setup.bank = choice.bank;
    m_script.Setup(setup);
    return true;
}

// Out-of-range numbers are ignored, so -1 can be passed for no bank.
void CTaskAdventure::RequestBank(std::int32_t bank) {
    if (bank < 0 || bank >= CDefSound::kBankCount) {
        return;
    }
    // A bank that is already loaded is not entered in the list, so ReleaseBanks will not take it
    // away from whoever loaded it.
    if (CriLib::CSound::IsAcbLoaded(bank)) {
        return;
    }
    for (std::int32_t& slot : m_banks) {
        // The bank may be requested but not loaded yet; a second slot would lead to a second
        // release.
        if (slot == bank) {
            return;
        }
    }
    for (std::int32_t& slot : m_banks) {
        if (slot < 0) {
            slot = bank;
            CDefSound::RequestBank(bank, false);
            return;
        }
    }
    platform::os::DebugPrint("CTaskAdventure::RequestBank: the bank list is full: bank %d not requested\n", bank);
}

void CTaskAdventure::ReleaseBanks() {
    for (std::int32_t& slot : m_banks) {
        // A bank that never finished loading is not released, but its slot is freed all the same.
        if (slot >= 0 && CriLib::CSound::IsAcbLoaded(slot)) {
            CDefSound::ReleaseBank(slot);
        }
        slot = -1;
    }
}

// Does one step per call and returns true only from the last one, when the player's physics are
// ready. The order matters: banks are registered after their files arrive, and the character and
// background requests depend on the part already selected.
bool CTaskAdventure::Load() {
    CharaResourceTable& table = GetCharaResourceTable();
    switch (m_loadStep) {
    case 0:
        for (std::int32_t file : kPropFiles) {
            CLoadManager::RequestLoad(file, kScriptCategory);
        }
        m_loadStep = 1;
        return false;
    case 1:
    case 7:
    case 9:
    case 14:
        // Shared wait: each of these steps moves on to the next number, for example 7 to 8, once
        // the load queue is empty.
        if (CLoadManager::IsLoadEnd()) {
            ++m_loadStep;
        }
        return false;
    case 2:
        for (std::int32_t i = 0; i < 2; ++i) {
            // A story inside a mission finds the stage's effect files built: the story's controller
            // makes its own data sets over them (the stage's effects are its commands' too), and leaves
            // the files to the stage.
            m_borrowedEffectFiles[i] = CResManager::IsBuilt(kEffectFiles[i]) ? 1 : 0;
            // The borrowed flag must be taken before this request. Once the loader has built the
            // file, it could no longer be told from one the stage had built.
            m_effectLoader.RequestLoad(kEffectFiles[i]);
        }
        m_loadStep = 3;
        return false;
    case 3:
        if (m_effectLoader.IsLoaded()) {
            m_loadStep = 4;
        }
        return false;
    case 4:
        RequestBank(78);
        RequestBank(79);
        RequestBank(2);
        RequestBank(m_script.GetScriptSoundBank());
        CDefSound::SetVoiceChara(GetGameWork().currentChara, false, false);
        m_loadStep = 5;
        return false;
    case 5:
        if (CLoadManager::IsLoadEnd()) {
            CDefSound::RegisterBank();
            m_loadStep = 6;
        }
        return false;
    case 6:
        CAdvLayout::RequestFiles(false);
        m_loadStep = 7;
        return false;
    case 8:
        CLoadManager::RequestLoad(kCameraFile, kScriptCategory);
        m_loadStep = 9;
        return false;
    case 10: {
        table.Clear();
        table.SetRoomMode(false);
        std::int32_t ids[CAdvScriptCtrl::kAppearCount];
        std::int32_t raw[CAdvScriptCtrl::kAppearCount];
        // Without a part there is nothing to collect, and n stays 0.
        const std::int32_t n = m_script.HasPart() ? m_script.CollectAppearCharas(ids, raw) : 0;
        for (std::int32_t i = 0; i < n; ++i) {
            // The raw id decides the layer: 0 to 101 goes to layer 0, and values outside, such as
            // -1 or 102, go to layer 1. The id recorded is the one from ids, while the resource
            // set is looked up by the raw one.
            table.Add(ids[i], m_script.GetCharaResourceSet(raw[i], nullptr), raw[i] < 0 || raw[i] > 101 ? 1 : 0);
        }
        // With no characters, the two layer steps are skipped.
        m_loadStep = n > 0 ? 11 : 13;
        return false;
    }
    case 11:
    case 12:
        // Steps 11 and 12 load layers 0 and 1. The load state is reset after each, so that the
        // next layer starts from its beginning.
        if (table.UpdateLoad(m_loadStep - 11, true)) {
            table.ResetLoad();
            ++m_loadStep;
        }
        return false;
    case 13:
        table.ClearBackgrounds();
        // Step 14 only waits for files, so it is passed over when no background was requested.
        m_loadStep = table.RequestBackgrounds(&m_script) ? 14 : 15;
        return false;
    case 15:
        AfterLoad();
        // Moving to 16 keeps AfterLoad from running twice; from then on each call only polls the
        // physics setup.
        m_loadStep = 16;
        return false;
    default:
        return m_player.SetupPhysics();
    }
}

// Builds what needs the loaded files. It runs once per load, after the background wait, since the
// fields are created from the ids the table collected.
void CTaskAdventure::AfterLoad() {
    m_camera.ReadyCamStream();
    m_player.Setup(&m_script, nullptr, 0);
    m_camera.SetOrbit(Vector4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    // Drops a heap left from an earlier load before a new one is taken.
    FreeEffectHeap();
    m_effectHeap = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kEffectHeapSize);
    // A null heap is a permitted state: UpdateStory and Sync test the pointer and leave the
    // effects out.
    if (m_effectHeap != nullptr) {
        m_effect.SetupBuffer(m_effectHeap, static_cast<std::uint32_t>(kEffectHeapSize));
    } else {
        platform::os::DebugPrint("CTaskAdventure::AfterLoad: the heap cannot give the effect heap: the part "
                                 "runs without effects\n");
    }
    CharaResourceTable& table = GetCharaResourceTable();
    for (std::int32_t i = 0; i < table.GetFieldCount(); ++i) {
        m_field.CreateAfterLoad(i, table.GetField(i), &m_camera);
    }
    AdvLayoutSetup setup;
    setup.effect = &m_effect;
    setup.camera = &m_camera;
    setup.follow = &m_target;
    setup.script = &m_script;
    // -1 stands for a demo slot the part does not use.
    setup.demo[0] = table.GetDemoCount() > 0 ? table.GetDemo(0) : -1;
    setup.demo[1] = table.GetDemoCount() > 1 ? table.GetDemo(1) : -1;
    m_layout.SetUp(setup);
    m_models.CreateAll();
    m_shadow.SetSceneCamera(&m_camera);
}

// Returns 0 while the story goes on, 1 when it must stop at once and 2 when it may run out. The
// script's own numbers are the other way round: its 1 becomes 2 and its 2 becomes 1.
std::int32_t CTaskAdventure::UpdateStory(bool run) {
    std::int32_t result = 0;
    // With run false the script stands still while camera, casts, effects and layout go on, so the
    // picture keeps moving during the wait and the fade.
    if (run) {
        const std::int32_t r = m_script.Update();
        if (r == 1) {
            result = 2;
        } else if (r == 2) {
            result = 1;
        }
    }
    const float s = ScaledFrameFactor();
    m_camera.Update(s);
    m_field.Regist();
    m_player.RegistCasters();
    m_models.RegistAll();
    m_shadow.UpdateCasts(s);
    if (m_effectHeap != nullptr) {
        m_effect.Update(FrameFactor());
    }
    m_layout.Update(s);
    m_postEffect.Update();
    return result;
}

std::uint32_t CTaskAdventure::Update() {
    switch (m_mode) {
    case 0:
        SetMode(1);
        break;
    case 1:
        InitScene();
        CLoadManager::SetDeployEnable(1);
        CLoadManager::SetResidentSwitch(0);
        SetMode(2);
        break;
    case 2:
        if (!PrepareScript()) {
            break;
        }
        // PrepareScript left the step at 2; without the reset, Load would skip its prop files and
        // their wait.
        ResetLoadStep();
        // With no part to play, nothing more is loaded and the task goes straight to release.
        if (!m_script.SelectPart()) {
            SetMode(10);
            break;
        }
        ScreenFade::ClearFade(0);
        GetCommonUiCtrl().StartLoading();
        SetMode(3);
        break;
    case 3:
        if (!Load()) {
            break;
        }
        CDefSound::StopSoundExcept({1});
        ResetLoadStep();
        m_shadow.ClearList();
        SetMode(4);
        break;
    case 4:
        GetCommonUiCtrl().EndLoading();
        m_script.Start();
        m_camera.Update(1.0f);
        m_shadow.ClearList();
        SetMode(5);
        break;
    case 5:
        UpdateStory(true);
        SetMode(6);
        break;
    case 6: {
        const std::int32_t r = UpdateStory(true);
        if (r == 0) {
            break;
        }
        m_layout.CloseLog();
        m_layout.EndNovel();
        // Result 1 cuts the story off: sounds and voices stop and the fade starts here. Result 2
        // goes through modes 7 and 8, which let the last voice end and hold the picture first.
        if (r == 1) {
            for (std::int32_t sheet : {4, 5, 6, 7, 8, 8, 0, 2, 78, 79}) {
                CriLib::CSound::StopByAcb(sheet);
            }
            CAdvLayout::StopStoryVoices();
            m_layout.ClearTalk();
            ScreenFade::RaiseFade(0, 60.0f, 1.0f, 0, true);
        }
        // Modes 8 and 9 both count with this timer and expect it to start at zero.
        m_timer = 0.0f;
        SetMode(r == 1 ? 9 : 7);
        break;
    }
    case 7:
        UpdateStory(false);
        if (!m_script.IsVoicePlaying()) {
            // In message mode 1 the talk window is left as it is.
            if (m_script.GetPartInfo().messageMode != 1) {
                m_layout.HideTalk();
            }
            m_timer = 0.0f;
            SetMode(8);
        }
        break;
    case 8:
        UpdateStory(false);
        // Counts by the frame factor, so the hold keeps its length when updates are slow: at
        // factor 2 it takes 30 updates instead of 60.
        m_timer += FrameFactor();
        if (m_timer >= 60.0f) {
            m_timer = 0.0f;
            ScreenFade::RaiseFade(0, 60.0f, 1.0f, 0, true);
            CDefSound::StopSoundExcept({0});
            SetMode(9);
        }
        break;
    case 9:
        UpdateStory(false);
        // The count below starts only after the fade is fully raised. It then adds 1 per update,
        // which keeps the covered screen for 30 updates whatever the frame factor.
        if ((ScreenFade::GetFadeChannels().flags[0] & ScreenFade::kFadeRaisingDone) == 0) {
            break;
        }
        m_timer += 1.0f;
        if (m_timer >= 30.0f) {
            // Mode 10 releases behind the loading display and may go on to another record.
            // Normal-rule missions, and a last step with flagged info, go straight to mode 11,
            // where Exit does the release.
            if (!CMissionCtrl::IsNormalRuleMission() &&
                (!CMissionCtrl::IsLastStoryStep() || !CMissionCtrl::HasFlaggedInfo())) {
                GetCommonUiCtrl().StartLoading();
                SetMode(10);
            } else {
                SetMode(11);
            }
        }
        break;
    case 10:
        m_shadow.ClearList();
        // The release waits until the draw side has been handed a mode that draws nothing.
        if (InsideDraw(m_drawMode) || !CLoadManager::CancelRequest() || !GetCommonUiCtrl().IsFusumaReady()) {
            break;
        }
        CLoadManager::SetResidentSwitch(0);
        ScreenFade::ClearFade(0);
        Free();
        // Free has set the mode to 0. It is put back so that the next SetMode logs the real
        // change.
        m_mode = 10;
        if (!CMissionCtrl::IsLastStoryStep()) {
            const std::int32_t next = CMissionCtrl::GetNextStoryKind();
            // Kinds 0 to 4 are played by this same task: the record index moves on, everything is
            // torn down, and mode 1 sets the scene up again. Other kinds are left to Exit.
            if (next >= 0 && next <= 4) {
                CMissionCtrl::SetCurrentStoryIndex(CMissionCtrl::GetCurrentStoryIndex() + 1);
                Exit(true);
                SetMode(1);
                break;
            }
        }
        SetMode(11);
        break;
    default:
        // Mode 9 can lead here directly, so the draw side may still hold 9 until the next Sync.
        if (InsideDraw(m_drawMode)) {
            break;
        }
        if (Exit(false)) {
            SetMode(1);
            break;
        }
        return Vyxlib::CTask::EndAndNotifyParent(this, 0);
    }
    return Vyxlib::kTaskRun;
}

void CTaskAdventure::Sync() {
    // The old draw mode must be saved before it is overwritten.
    m_lastSyncedMode = m_drawMode;
    m_drawMode = m_mode;
    // Outside the drawing modes the shadow render is given back, and the camera, layout and
    // effects are not synced.
    if (!InsideDraw(m_mode)) {
        m_shadow.ReleaseShadowRender();
        return;
    }
    m_shadow.TakeShadowRender();
    m_camera.Flip();
    m_layout.Sync();
    if (m_effectHeap != nullptr) {
        m_effect.Sync();
        m_effect.SortDraw(&m_camera, false);
    }
    m_shadow.SwapList();
}

// The 2-D drawing here keeps no shared mode words to set: each C2D draw names its shader tag and
// texture slots itself.
void CTaskAdventure::SetupDrawState() {}

void CTaskAdventure::Draw() {
    // Tests the synced copy, because m_mode may already have moved on in Update.
    if (!InsideDraw(m_drawMode)) {
        return;
    }
    m_shadow.RenderShadowMap();
    // The scene: a dark backdrop behind the story scene's casts.
    Vyxlib::DrawScreenQuad(0.08f, 0.10f, 0.16f, 1.0f);
    m_layout.DrawIllust();
    m_shadow.DrawStory();
    m_shadow.DrawOverlays();
    // The back of the novel page goes in after the scene and its overlays, and before the lens
    // flare, effects and layout.
    if ((m_layout.GetDrawFlags() & CAdvLayout::kNovelActive) != 0) {
        m_layout.DrawNovelBack();
    }
    m_shadow.DrawLensFlare();
    m_effect.Draw(&m_camera);
    m_layout.Draw(true);
}

// On the way through mode 10 this runs twice, once directly and once from Exit, so each release
// here has to bear a second call. The heap pointer is null and the bank slots are -1 after the
// first.
void CTaskAdventure::Free() {
    m_shadow.ClearList();
    // The effects end with their files, before the heap they were carved from; nothing draws them now.
    m_effectLoader.Free();
    m_effect.Exit();
    FreeEffectHeap();
    // The fields' parts point into the background files freed below.
    m_field.Exit();
    CAdvLayout::ReleaseFiles();
    ReleaseBanks();
    for (std::int32_t file : kPropFiles) {
        CResManager::FreeData(file);
    }
    CharaResourceTable& table = GetCharaResourceTable();
    // Kind 2 is a story inside a mission: the stage's background files are kept, and the character
    // table is not freed in full. Other kinds release everything.
    if (CMissionCtrl::GetCurrentStoryKind() == 2) {
        table.FreeBackgroundFiles(true);
        table.FreeAll(false);
    } else {
        table.FreeBackgroundFiles(false);
        table.FreeAll(true);
    }
    for (std::int32_t file : kAdvScriptBankFiles) {
        CResManager::FreeData(file);
    }
    // Resets the mode as well as the load step, so a caller must set the mode it wants afterwards.
    ClearMode();
}

// Tears the scene down and, unless the task is to reload, decides what follows. True is returned
// only for a reload; on the other paths the next scene, if one is due, has been requested by the
// time it returns.
bool CTaskAdventure::Exit(bool reload) {
    Free();
    m_script.Reset();
    m_player.Exit();
    CStaticPhysicsData::DeleteBuffer();
    m_field.Exit();
    m_layout.Exit();
    m_camera.Exit();
    m_effect.Exit();
    m_shadow.Exit();
    m_target.Exit();
    m_models.Exit();
    CLoadManager::SetDeployEnable(1);
    if (reload) {
        return true;
    }
    // Kind and index are read before the index is moved on, since the branches below need the
    // record that has just ended.
    const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
    const std::int32_t current = CMissionCtrl::GetCurrentStoryIndex();
    if (CMissionCtrl::GetNextStoryKind() == 7) {
        // The index moves first, so that the record value read next belongs to the movie's record.
        // A value of 5 gives 14391.
        CMissionCtrl::SetCurrentStoryIndex(current + 1);
        RequestMovieScene(static_cast<std::uint32_t>(CMissionCtrl::GetCurrentStoryRecordValue() + 14386));
        return false;
    }
    if (!CMissionCtrl::IsLastStoryStep()) {
        // The mission that hosts the story goes on by itself, so only the loading display is
        // closed and the index is left alone.
        if (kind == 2) {
            GetCommonUiCtrl().EndLoading();
        } else {
            // The next record belongs to another scene: the index moves on, and stage and game
            // mode are reset before that scene is requested.
            CMissionCtrl::SetCurrentStoryIndex(current + 1);
            GetPlayWork().stage = -1;
            GetPlayWork().gameMode = 0;
            SetNextScene(12);
        }
        return false;
    }
    if (kind == 2) {
        // A story inside a mission as its last record: its host goes on, no scene is asked for.
        GetCommonUiCtrl().EndLoading();
        return false;
    }
    if (CMissionCtrl::IsNormalRuleMission()) {
        SetNextScene(19);
        GameWork& work = GetGameWork();
        const std::int32_t mission = sMsnWrk.missionId[0];
        // The second progress bit records that the trophy was handled, so it is unlocked once and
        // not at each replay. Mission 41 works the same way with its own pair of bits.
        if (mission == 0 && (work.progress & 0x20u) != 0 && (work.progress & 0x80000u) == 0) {
            UnlockTrophyChecked(1);
            work.progress |= 0x80000u;
        } else if (mission == 41 && (work.progress & 0x40u) != 0 && (work.progress & 0x2000000u) == 0) {
            UnlockTrophyChecked(7);
            work.progress |= 0x2000000u;
        }
        return false;
    }
    // Without flagged info scene 16 follows. With it, the fade is cleared first and the mission
    // category chooses between scenes 21 and 17.
    if (!CMissionCtrl::HasFlaggedInfo()) {
        SetNextScene(16);
    } else {
        ScreenFade::ClearFade(0);
        SetNextScene(sMsnWrk.category == 3 ? 21 : 17);
    }
    return false;
}
