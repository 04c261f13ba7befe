/*
 * Owns the battle HUD's parts and decides each frame which of them run. Init fills a table indexed
 * by part id, SetBossPictureList and RequestLoad bring in the files, and CreateAfterLoad sets the
 * parts up once loading has ended. From then on m_mask holds one visibility bit per part; Update
 * and UpdateLayout visit the parts it names, and UpdateLayout copies it for Draw on the render
 * worker. The pause menu is the exception, as it is also visited while busy with its bit cleared.
 * Presets, save and restore, and the show and hide calls all work on that mask.
 */
#include "Ui/Hud/ActionUiCtrl.h"

#include "Game/Global/GameWork.h"
#include "Ui/Hud/PlacementCharas.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

CActionUiCtrl* g_pActionUiCtrl = nullptr;

namespace {

using platform::os::DebugPrint;

// One bit for each part id: 13 parts give 0x1FFF.
constexpr std::uint32_t kAllParts = (1u << kHudPartCount) - 1;
constexpr std::int32_t kLoadCategory = 7;

// Ids 1 and 3 give binary 1010, that is 10.
constexpr std::uint32_t Bits(std::initializer_list<std::int32_t> ids) {
    std::uint32_t mask = 0;
    for (const std::int32_t id : ids) {
        mask |= 1u << id;
    }
    return mask;
}

// Indexed by preset number. Preset 0 shows everything and is what Init starts with; preset 1 hides
// every part.
constexpr std::uint32_t kPresets[kHudPresetCount] = {
    kAllParts,
    0,
    Bits({kHudNameLogo, kHudMissionTitle, kHudMissionCall, kHudLifePad, kHudLife}),
    Bits({kHudNameLogo, kHudMissionCall, kHudLifePad, kHudLife}),
    Bits({kHudTalkWindow, kHudNameLogo, kHudCompass}),
    Bits({kHudTalkWindow}),
    Bits({kHudPauseMenu}),
    Bits({kHudTalkWindow, kHudNameLogo, kHudMissionTitle, kHudMissionCall, kHudLifePad, kHudLife}),
};

// The set-up order of the parts.
constexpr std::int32_t kSetUpOrder[kHudPartCount] = {
    kHudPlayerGauge, kHudTalkWindow, kHudTimer,   kHudItem,    kHudMissionTitle,
    kHudBossGauge,   kHudNameLogo,   kHudLevelUp, kHudCompass, kHudMissionCall,
    kHudPauseMenu,   kHudLifePad,    kHudLife,
};

// True when it asked for the file: a file already resident belongs to whoever loaded it.
bool RequestIfAbsent(IStageFiles& files, FileId id) {
    std::uint64_t size = 0;
    if (files.GetData(id, &size) != nullptr) {
        return false;
    }
    files.RequestLoad(id, kLoadCategory);
    return true;
}

// The index here is the file's bit in m_requested, so RequestLoad and Release depend on this
// order. The last entry is asked for only when m_boss95 is set.
constexpr FileId kFixedFiles[] = {kHudModelPack, kHudLayoutFile, kHudNumberPack, kHudBoss95Pictures};

} // namespace

const std::int32_t CActionUiCtrl::kFrameOrder[kHudPartCount] = {
    kHudNameLogo, kHudMissionTitle, kHudPlayerGauge, kHudTalkWindow, kHudTimer,   kHudItem, kHudBossGauge,
    kHudLevelUp,  kHudCompass,      kHudMissionCall, kHudPauseMenu,  kHudLifePad, kHudLife,
};

std::uint32_t CActionUiCtrl::PresetMask(std::int32_t preset) {
    // An unknown preset reads as an empty mask here, whereas SetVisiblePreset ignores it and
    // leaves the mask alone.
    return preset >= 0 && preset < kHudPresetCount ? kPresets[preset] : 0;
}

CActionUiCtrl::CActionUiCtrl() {
    ClearTail();
    m_pause.SetOwner(this);
}

CActionUiCtrl::~CActionUiCtrl() {
    ClearTail();
    if (g_pActionUiCtrl == this) {
        g_pActionUiCtrl = nullptr;
    }
}

// The null table is what makes Update and UpdateLayout do nothing before Init.
void CActionUiCtrl::ClearTail() {
    std::fill(std::begin(m_bossPictures), std::end(m_bossPictures), 0);
    m_mask = m_savedMask = 0;
    std::fill(std::begin(m_table), std::end(m_table), nullptr);
    m_saved = m_restoreLock = m_boss95 = 0;
    m_requested = 0;
    m_drawMask = 0;
    m_drawPauseBusy = 0;
}

void CActionUiCtrl::Init() {
    ClearTail();
    m_setUp = 0;
    m_mask = kPresets[0];
    // Must be listed in id order, because m_table is indexed by part id everywhere else.
    CUiBase* parts[kHudPartCount] = {&m_playerGauge, &m_bossGauge, &m_talk,    &m_timer,   &m_item,
                                     &m_nameLogo,    &m_title,     &m_levelUp, &m_compass, &m_call,
                                     &m_pause,       &m_lifePad,   &m_life};
    std::copy(std::begin(parts), std::end(parts), m_table);
    for (CUiBase* part : m_table) {
        part->Init();
    }
    // The global is set here and not in the constructor, so it stays unset until the table is
    // filled.
    g_pActionUiCtrl = this;
}

// Free entries are negative. ClearTail leaves zeros, which count as taken by character 0, so
// SetBossPictureList has to run before anything is added or requested.
bool CActionUiCtrl::AddBossPicture(std::int32_t chara) {
    for (std::int32_t& entry : m_bossPictures) {
        if (entry < 0) {
            entry = chara;
            return true;
        }
    }
    return false;
}

void CActionUiCtrl::CheckBossId(std::int32_t chara) {
    if (chara == 95) {
        m_boss95 = 1;
    }
}

// Gathers over every placement block, not one area. With room enough, party 2, 40, -1 and
// placements 95, 2, 50, 50 give 2, 50, 40 and set m_boss95.
void CActionUiCtrl::SetBossPictureList(const CPlacementData* placement) {
    std::fill(std::begin(m_bossPictures), std::end(m_bossPictures), -1);
    m_boss95 = 0;
    std::int32_t dropped = 0;
    const auto add = [&](std::int32_t chara) {
        if (!AddBossPicture(chara)) {
            ++dropped;
        }
    };
    const auto listed = [&](std::int32_t chara) {
        return std::find(std::begin(m_bossPictures), std::end(m_bossPictures), chara) !=
               std::end(m_bossPictures);
    };
    const auto consider = [&](std::int32_t chara) {
        CheckBossId(chara);
        // Placed character 95 takes no entry: its flag makes RequestLoad ask for a file of its own
        // in place of the A and B pair.
        if (chara != 95 && chara >= 0 && chara < 70 && !listed(chara)) {
            add(chara);
        }
    };
    const PlayWork& play = GetPlayWork();
    if (play.party[0] >= 0 && play.party[0] < 35) {
        add(play.party[0]);
    }
    for (std::int32_t block = 0; block < CPlacementData::kBlockCount; ++block) {
        ForEachPlacementChara(placement, block, consider);
    }
    // Partners come in without the duplicate test.
    for (const std::int32_t partner : {play.party[1], play.party[2]}) {
        if (partner != -1) {
            add(partner);
        }
    }
    if (dropped > 0) {
        DebugPrint("CActionUiCtrl::SetBossPictureList: %d characters past the %d pictures go unpictured\n",
                   dropped, kBossPictureCount);
    }
}

void CActionUiCtrl::RequestLoad(IStageFiles& files) {
    m_requested = 0;
    for (std::uint32_t k = 0; k < 3; ++k) {
        if (RequestIfAbsent(files, kFixedFiles[k])) {
            // Remembers which fixed files this HUD asked for, so that Release leaves a copy that
            // was already resident to its owner.
            m_requested |= 1u << k;
        }
    }
    RequestBossPictures(files);
    if (m_boss95 != 0 && RequestIfAbsent(files, kHudBoss95Pictures)) {
        m_requested |= 1u << 3;
    }
}

void CActionUiCtrl::RequestBossPictures(IStageFiles& files) {
    for (const std::int32_t chara : m_bossPictures) {
        if (chara >= 0) {
            RequestIfAbsent(files, kHudBossPictureA + chara);
            RequestIfAbsent(files, kHudBossPictureB + chara);
        }
    }
}

bool CActionUiCtrl::CreateAfterLoad(IStageFiles& files) {
    if (!files.IsLoadEnd()) {
        return false;
    }
    SetUp();
    return true;
}

void CActionUiCtrl::SetUp() {
    for (const std::int32_t id : kSetUpOrder) {
        const FileId pack = id == kHudPauseMenu ? kPauseModelPack : kHudModelPack;
        // A part whose layout is missing stays hidden; SetUp logged it.
        (void)m_table[id]->SetUp(id, pack, kHudLayoutFile, false);
    }
    // Set last. UpdateLayout carries it to m_drawReady, so drawing starts only after a layout step
    // has seen the finished parts.
    m_setUp = 1;
}

void CActionUiCtrl::Release(IStageFiles& files) {
    m_setUp = 0;
    // Only what the HUD loaded itself: the number pack may be the boot's resident copy.
    for (std::uint32_t k = 0; k < 4; ++k) {
        if ((m_requested & (1u << k)) != 0) {
            files.FreeData(kFixedFiles[k]);
        }
    }
    // Cleared so that a second Release does not free a fixed file that someone else may have
    // loaded since.
    m_requested = 0;
    for (const std::int32_t chara : m_bossPictures) {
        if (chara >= 0) {
            files.FreeData(kHudBossPictureA + chara);
            files.FreeData(kHudBossPictureB + chara);
        }
    }
    for (CUiBase* part : m_table) {
        if (part != nullptr) {
            part->Exit();
        }
    }
}

// Runs through the whole list because a partner can be listed twice. The freed entry becomes -1,
// which Release skips and AddBossPicture can fill again. The test on `chara` keeps -1 from
// matching free entries.
void CActionUiCtrl::FreeBossPicture(std::int32_t chara, IStageFiles& files) {
    for (std::int32_t& entry : m_bossPictures) {
        if (entry == chara && chara >= 0) {
            files.FreeData(kHudBossPictureA + chara);
            files.FreeData(kHudBossPictureB + chara);
            entry = -1;
        }
    }
}

bool CActionUiCtrl::IsVisited(std::int32_t id) const {
    return (m_mask & (1u << id)) != 0 || (id == kHudPauseMenu && m_pause.IsBusy());
}

void CActionUiCtrl::Update(float f) {
    if (m_table[0] == nullptr) {
        return;
    }
    for (const std::int32_t id : kFrameOrder) {
        // A pause menu whose bit was cleared while it is still open or its overlay shows is marked
        // busy, so it goes on being updated. This has to come before IsVisited, which reads that
        // mark.
        if (id == kHudPauseMenu && (m_mask & (1u << id)) == 0 &&
            (m_pause.GetState() != kUiHidden || m_pause.IsOverlayShown())) {
            m_pause.SetBusy();
        }
        if (IsVisited(id)) {
            m_table[id]->Update(f);
        }
    }
}

void CActionUiCtrl::UpdateLayout() {
    m_drawReady = m_setUp;
    if (m_table[0] == nullptr) {
        return;
    }
    for (const std::int32_t id : kFrameOrder) {
        if (IsVisited(id)) {
            m_table[id]->UpdateLayout();
        }
    }
    // Draw uses these copies, so a mask changed by the update worker during drawing shows from the
    // next layout step on.
    m_drawMask = m_mask;
    m_drawPauseBusy = m_pause.IsBusy() ? 1 : 0;
}

void CActionUiCtrl::Draw() {
    // The update worker sets the parts up while this worker draws the frame before.
    if (m_drawReady == 0) {
        return;
    }
    for (const std::int32_t id : kFrameOrder) {
        const bool visible = (m_drawMask & (1u << id)) != 0;
        if (visible || (id == kHudPauseMenu && m_drawPauseBusy != 0)) {
            m_table[id]->Draw();
        }
    }
}

void CActionUiCtrl::SetVisiblePreset(std::int32_t preset) {
    if (preset < 0 || preset >= kHudPresetCount) {
        return;
    }
    // Bits outside the part range are kept; only the part bits are replaced.
    m_mask = (m_mask & ~kAllParts) | kPresets[preset];
}

void CActionUiCtrl::SaveVisible() {
    // The first save wins: after a save, preset 1 and a second save, RestoreVisible still brings
    // back the mask from before the preset.
    if (m_saved == 0) {
        m_savedMask = m_mask & kAllParts;
        m_saved = 1;
    }
}

void CActionUiCtrl::RestoreVisible() {
    // A locked restore keeps the saved mask, so a later call can still apply it.
    if (m_saved != 0 && m_restoreLock == 0) {
        m_mask = (m_mask & ~kAllParts) | (m_savedMask & kAllParts);
        m_saved = 0;
    }
}

void CActionUiCtrl::ShowPart(std::int32_t id) {
    if (id >= 0 && id < kHudPartCount) {
        m_mask |= 1u << id;
    }
}

void CActionUiCtrl::HidePart(std::int32_t id) {
    if (id >= 0 && id < kHudPartCount) {
        m_mask &= ~(1u << id);
    }
}

bool CActionUiCtrl::IsPartVisible(std::int32_t id) const {
    return id >= 0 && id < kHudPartCount && (m_mask & (1u << id)) != 0;
}

void CActionUiCtrl::ResetAllParts() {
    for (CUiBase* part : m_table) {
        if (part != nullptr) {
            part->ResetAllAnim();
        }
    }
}

void CActionUiCtrl::SetTalkText(const char* text) {
    m_talk.PushText(text);
}

void CActionUiCtrl::CloseTalkWindow() {
    // A window already on its close track is left alone, so repeated calls do not start the
    // closing again.
    if (m_talk.GetPartTrack(0) != kUiTrackClose) {
        m_talk.Close();
    }
}

void CActionUiCtrl::RequestCall(std::int32_t callout) {
    m_call.Request(callout);
}

void CActionUiCtrl::ShowMissionCallStart(bool first) {
    RequestCall(first ? 1 : 9);
}

void CActionUiCtrl::ShowMissionCall2() {
    RequestCall(2);
}

void CActionUiCtrl::ShowMissionCall3() {
    RequestCall(3);
}

void CActionUiCtrl::ShowMissionCall(std::int32_t chara, bool special) {
    // `special` overrides the character: call 8 is requested whatever `chara` is.
    RequestCall(special ? 8 : MissionCallForChara(chara));
}

void CActionUiCtrl::ShowMissionCall10() {
    RequestCall(10);
}

bool CActionUiCtrl::IsMissionCallActive() {
    // A call that is requested but not yet active counts too, so a caller that asks right after
    // requesting one does not take it for finished.
    return m_call.IsActive() || m_call.GetRequested() >= 1;
}

bool CActionUiCtrl::IsPauseMenuActive() const {
    // The overlay counts by itself, as in Update: the menu is over only when both are gone.
    return m_pause.IsActive() || m_pause.IsOverlayShown();
}

void CActionUiCtrl::SetStageView(const PauseStageView& view) {
    m_pause.SetStageView(view);
    // The gauge takes its player from the same view, so the pause menu and the gauge stay on one
    // character.
    m_playerGauge.SetPlayer(view.player);
}
