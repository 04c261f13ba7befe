/*
 * Runs a story script: it loads the script data, picks the part for the current story position and
 * plays its commands in groups. Setup must come before SelectPart, and SelectPart before Start,
 * since each relies on what the previous one left in m_work and m_part. Every Update then polls
 * the commands of the current group through the handler table, and once none is busy the next
 * group is fetched on the following call. The scan methods read the selected part ahead of
 * playback, so resources and glossary texts can be gathered before a command runs. Character swaps
 * load alongside playback through a small step machine driven from Update.
 */
#include "Adv/Script/AdvScriptCtrl.h"

#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvModelCtrl.h"
#include "Adv/Obj/AdvPlayer.h"
#include "Adv/Obj/AdvTarget.h"
#include "Adv/Script/CharaResourceTable.h"
#include "Engine/File/LoadManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Reads through memcpy because the offset into the raw data need not be aligned for a 32-bit
// access. The caller must have checked that four bytes are there.
std::uint32_t Word(const void* base, std::uint64_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(base) + offset, sizeof(value));
    return value;
}

} // namespace

// Indexed directly by opcode, so the order must follow the opcode numbers. Update calls through an
// entry without testing it, which means an opcode with a null entry must be dropped by NextGroup
// before it gets a slot.
const CAdvScriptCtrl::Handler CAdvScriptCtrl::s_handlers[kAdvOpcodeCount] = {
    &CAdvScriptCtrl::CmdAppear,       &CAdvScriptCtrl::CmdHide,        &CAdvScriptCtrl::CmdFace,
    &CAdvScriptCtrl::CmdMotion,       &CAdvScriptCtrl::CmdMotionWait,  &CAdvScriptCtrl::CmdTurn,
    &CAdvScriptCtrl::CmdMove,         &CAdvScriptCtrl::CmdCosBreak,    &CAdvScriptCtrl::CmdForm,
    nullptr,                          &CAdvScriptCtrl::CmdAccessory,   nullptr,
    &CAdvScriptCtrl::CmdModel,        &CAdvScriptCtrl::CmdMusic,       &CAdvScriptCtrl::CmdSound,
    &CAdvScriptCtrl::CmdEffect,       &CAdvScriptCtrl::CmdScreen,      nullptr,
    &CAdvScriptCtrl::CmdBackground,   &CAdvScriptCtrl::CmdLight,       &CAdvScriptCtrl::CmdBase,
    &CAdvScriptCtrl::CmdCameraStream, &CAdvScriptCtrl::CmdCameraPos,   &CAdvScriptCtrl::CmdCameraRot,
    &CAdvScriptCtrl::CmdCameraFov,    &CAdvScriptCtrl::CmdEase,        &CAdvScriptCtrl::CmdCameraMode,
    &CAdvScriptCtrl::CmdWaitTracks,   &CAdvScriptCtrl::CmdTextAlign,   &CAdvScriptCtrl::CmdTextMode,
    &CAdvScriptCtrl::CmdWindow,       &CAdvScriptCtrl::CmdWait,        &CAdvScriptCtrl::CmdCameraWait,
    &CAdvScriptCtrl::CmdMessage,      nullptr,                         &CAdvScriptCtrl::CmdSwapList,
    &CAdvScriptCtrl::CmdSwap,         &CAdvScriptCtrl::CmdCameraOffset, nullptr,
    &CAdvScriptCtrl::CmdChangeFace,   &CAdvScriptCtrl::CmdPreloadOn,   &CAdvScriptCtrl::CmdPreloadOff,
    &CAdvScriptCtrl::CmdSpeakerName,
};

CAdvScriptCtrl::CAdvScriptCtrl() {
    Clear();
}

CAdvScriptCtrl::~CAdvScriptCtrl() {
    Free();
}

// Only resets fields: the work buffer stays allocated, which is why Reset calls Free first.
// Indices and ids go to -1 where 0 would be a valid value.
void CAdvScriptCtrl::Clear() {
    m_part = nullptr;
    m_partIndex = -1;
    m_voiceId = -1;
    m_voiceHandle = -1;
    m_messageText = nullptr;
    m_music = -1;
    m_pc = 0;
    m_scan = 0;
    m_messageCount = 0;
    m_info = {};
    m_terms = {};
    m_swapStep = 0;
    std::fill(std::begin(m_listed), std::end(m_listed), -1);
    std::fill(std::begin(m_appear), std::end(m_appear), -1);
    m_resourceLayer = 1;
    ClearGroup();
    m_ease = {};
    for (ValueTrack& t : m_tracks) {
        t = {};
    }
    m_ends = {};
    m_cameraMode = 0;
    m_currentBase = -1;
    m_noLipSync = 0;
    m_flags = 0;
}

// The delete has to name the same 16-byte alignment that Setup used for the allocation. m_part
// points at an entry of m_bank0, so it is dropped with the bank's data; from then on CommandCount
// gives 0 and the scans find nothing.
void CAdvScriptCtrl::Free() {
    if (m_work != nullptr) {
        ::operator delete(m_work, std::align_val_t{16});
        m_work = nullptr;
    }
    m_bank0.ClearData();
    m_part = nullptr;
}

void CAdvScriptCtrl::Reset() {
    Free();
    m_bank0.Clear();
    Clear();
}

// Can be called again for another script, because the old work buffer is freed first. Clearing
// m_flags stops any running playback, so a part must be selected and Start called afterwards.
void CAdvScriptCtrl::Setup(const AdvScriptSetup& setup) {
    Free();
    BindMessages(setup.messageData, setup.messageSize);
    BindStage(setup.stageData, setup.stageSize);
    m_table = nullptr;
    m_tableCount = 0;
    if (setup.tableData != nullptr && setup.tableSize >= 4) {
        const std::int32_t count = static_cast<std::int32_t>(Word(setup.tableData, 0));
        // The table begins with a 4-byte record count, and the records follow it. The count is
        // held to what the remaining bytes can hold: with room for 10 records, a count of 12
        // becomes 10 and a count of -1 becomes 0.
        const std::int32_t fit = static_cast<std::int32_t>((setup.tableSize - 4) / sizeof(AdvMotionRecord));
        if (count > fit || count < 0) {
            platform::os::DebugPrint("CAdvScriptCtrl::Setup: motion table count %d, %d fit: clamped\n", count,
                                     fit);
        }
        // The records are used in place, so the caller's table buffer must stay alive as long as
        // m_table is read.
        m_table = reinterpret_cast<const AdvMotionRecord*>(static_cast<const std::uint8_t*>(setup.tableData) + 4);
        m_tableCount = std::clamp(count, 0, fit);
    }
    BindLookup(setup.lookupData, setup.lookupSize);
    if (setup.script != nullptr) {
        const std::uint64_t size = CScriptDataBank::GetWorkSize(setup.script, setup.scriptSize);
        // A size of 0 means the script was rejected. m_work then stays null, and SelectPartBy uses
        // that to refuse a selection.
        if (size > 0) {
            m_work = ::operator new(size, std::align_val_t{16});
            std::memset(m_work, 0, size);
            m_bank0.SetData(setup.script, setup.scriptSize, m_work);
        } else {
            platform::os::DebugPrint("CAdvScriptCtrl::Setup: the script of %llu bytes does not hold together\n",
                                     static_cast<unsigned long long>(setup.scriptSize));
        }
    }
    m_camera = setup.camera;
    m_field = setup.field;
    m_player = setup.player;
    m_layout = setup.layout;
    m_effect = setup.effect;
    m_target = setup.target;
    m_models = setup.models;
    m_postEffect = setup.postEffect;
    m_bank = setup.bank;
    m_flags = 0;
    std::fill(std::begin(m_listed), std::end(m_listed), -1);
    m_resourceLayer = 1;
    Vector4 base;
    Vector4 rot;
    if (m_target != nullptr && GetBasePoint(&base, &rot, 0)) {
        // The factor turns radians into degrees, so a rotation of 1.5708 is passed on as about 90.
        m_target->SetTransform(base.x, base.y, base.z, rot.y * 57.29578f);
    }
    m_noLipSync = 0;
}

bool CAdvScriptCtrl::SelectPart() {
    std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
    if (kind < 0 || kind > 4) {
        kind = 0;
    }
    std::uint16_t extra = 0;
    const std::int32_t value = CMissionCtrl::GetRelativeStoryValue(&extra);
    return SelectPartBy(value, extra, kind);
}

// The first matching part wins, and a part without keys can't be selected. With no script loaded
// the call returns before touching the earlier state; when nothing matches, m_part is left null,
// so Start does nothing.
bool CAdvScriptCtrl::SelectPartBy(std::int32_t value, std::int32_t sub, std::int32_t kind) {
    if (m_work == nullptr) {
        return false;
    }
    m_part = nullptr;
    m_partIndex = -1;
    m_voiceId = -1;
    m_voiceHandle = -1;
    m_messageCount = 0;
    m_novelLogIndex = -1;
    m_logCount = 0;
    m_logTop = -1;
    m_logLast = -1;
    m_logPos = 0;
    for (std::int32_t j = 0; j < m_bank0.GetCount(); ++j) {
        const ScriptPartEntry* e = m_bank0.GetEntry(j);
        if (e == nullptr || e->header->keyCount == 0) {
            continue;
        }
        const sAdvPartKey* key = e->keys[0];
        // Both sides are cut to signed 16 bits, so a key stored as 65535 matches a requested value
        // of -1.
        if (static_cast<std::int16_t>(key->args[0]) == static_cast<std::int16_t>(value) &&
            static_cast<std::int16_t>(key->args[1]) == static_cast<std::int16_t>(sub) &&
            static_cast<std::int16_t>(key->args[3]) == static_cast<std::int16_t>(kind)) {
            m_part = e;
            m_partIndex = j;
            m_info.messageMode = key->args[2];
            m_info.kind = key->args[3];
            m_info.value = static_cast<std::int16_t>(key->args[0]);
            m_info.sub = static_cast<std::int16_t>(key->args[1]);
            m_info.extra = 0;
            break;
        }
    }
    if (m_part == nullptr) {
        platform::os::DebugPrint("CAdvScriptCtrl::SelectPart: no part for value %d, sub %d, kind %d\n", value, sub,
                                 kind);
        return false;
    }
    // These passes read the commands through m_part, so they can run only once the part is chosen.
    // The raw ids are not needed here and are discarded.
    std::int32_t raw[kAppearCount];
    CollectAppearCharas(m_appear, raw);
    CollectTerms();
    ApplyCostumes();
    return true;
}

void CAdvScriptCtrl::ApplyCostumes() {
    // The story dress options (bits 4, 6 and 7) keep the player's own state, costumes and hairstyles.
    const std::uint32_t options = GetGameWork().optionFlags;
    CGameCom::SetupAdvDress((options & 0x10u) == 0, (options & 0x40u) == 0, (options & 0x80u) == 0);
    // With option bit 6 set and the mission already cleared, a costume that differs from the
    // default in either form counts as the player's choice, and the script's costume commands
    // leave that character alone.
    const bool cleared = (options & 0x40u) != 0 && CMissionCtrl::IsMissionClear(sMsnWrk.missionId[0]);
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        const std::int32_t chara = c->opcode == kAdvCostume ? c->Int(0) : -1;
        if (chara < 0 || chara >= kCharaRecordCount) {
            continue;
        }
        CharaDressData fallback{};
        CGameCom::GetDefaultDress(&fallback, chara);
        CharaDressData& dress = GetPlayWork().chara[chara].dress;
        if (cleared && (dress.costume[0] != fallback.costume[0] || dress.costume[1] != fallback.costume[1])) {
            continue;
        }
        for (std::int32_t form = 0; form < 2; ++form) {
            // 0 keeps the costume; a costume number counts from 1.
            const std::int32_t v = c->Int(1 + form);
            if (v < 0) {
                platform::os::DebugPrint("CAdvScriptCtrl::ApplyCostumes: costume %d for character %d is not a "
                                         "costume number: ignored\n",
                                         v, chara);
            } else if (v != 0) {
                dress.costume[form] = CGameCom::GetCharaCostumeID(chara, v - 1);
            }
        }
    }
}

// Gathers the glossary terms of the whole part up front, as NextGroup gives these commands no
// slot. The stored id is the script's own number cut to 16 bits, while the text is fetched 50
// entries further on: term 7 shows text 57.
void CAdvScriptCtrl::CollectTerms() {
    m_terms = {};
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode != kAdvGlossary) {
            continue;
        }
        if (m_terms.count >= TermList::kCapacity) {
            platform::os::DebugPrint("CAdvScriptCtrl::CollectTerms: more than %d glossary terms: the rest "
                                     "dropped\n",
                                     TermList::kCapacity);
            break;
        }
        const std::uint16_t id = static_cast<std::uint16_t>(c->Int(0) & 0xFFFF);
        m_terms.ids[m_terms.count] = id;
        m_terms.texts[m_terms.count] = Vyxlib::GetSystemText(4, id + 50);
        ++m_terms.count;
    }
}

// kFetchNext makes the first Update load a group before it looks at the slots. Without a selected
// part neither flag is set and Update keeps returning 0.
void CAdvScriptCtrl::Start() {
    if (m_part != nullptr) {
        m_flags |= kRunning | kFetchNext;
    }
}

std::int32_t CAdvScriptCtrl::CommandCount() const {
    return m_part == nullptr ? 0 : static_cast<std::int32_t>(m_part->header->commandCount);
}

// Does no checking: a part must be selected and i must lie below CommandCount, which is why the
// loops here use that count as their bound.
const sAdvCommand* CAdvScriptCtrl::Command(std::int32_t i) const {
    return m_part->commands[i];
}

const char* CAdvScriptCtrl::GetString(std::int32_t i) const {
    return CScriptDataBank::GetString(m_part, i);
}

// Returns null after logging when the string is not in the part, so callers have to handle null.
const char* CAdvScriptCtrl::StringArg(const sAdvCommand* c, std::int32_t arg) const {
    const char* s = GetString(c->Int(arg));
    if (s == nullptr) {
        platform::os::DebugPrint("CAdvScriptCtrl: command %s names string %d, which the part does not hold\n",
                                 AdvOpcodeNames[c->opcode], c->Int(arg));
    }
    return s;
}

bool CAdvScriptCtrl::IsSkipInput() const {
    const Vyxlib::CPad pad(0);
    return (pad.m_pressed & Vyxlib::kPadStart) != 0;
}

// Returns 0 while playback goes on, 1 when the part has ended and 2 when a skip was requested. The
// flags behind 1 and 2 are not cleared here, so the same answer comes back on later calls until
// they are reset.
std::int32_t CAdvScriptCtrl::Update() {
    if ((m_flags & kRunning) == 0) {
        return 0;
    }
    // Stepped ahead of the skip test, so a swap already loading moves on even after a skip was
    // requested.
    StepCharaSwap();
    if (IsSkipInput() && (m_flags & kNoSkip) == 0) {
        m_flags |= kSkipRequested;
    }
    if ((m_flags & kSkipRequested) != 0) {
        m_flags &= ~kEnded;
        return 2;
    }
    if ((m_flags & kFetchNext) != 0) {
        NextGroup();
        m_flags &= ~kFetchNext;
    }
    bool busy = false;
    for (std::int32_t i = 0; i < m_slotCount; ++i) {
        CommandSlot& slot = m_slots[i];
        if (slot.active == 0) {
            continue;
        }
        const std::int32_t r = (this->*s_handlers[slot.command->opcode])(slot);
        if (slot.active != 0) {
            busy = true;
        }
        // A handler returning 2 holds back the commands after it in the group until a later
        // update, and counts as busy even if its own slot has finished.
        if (r == 2) {
            busy = true;
            break;
        }
    }
    UpdateDelayed();
    UpdateTracks();
    if (busy) {
        return 0;
    }
    if ((m_flags & kCommandsEnd) != 0) {
        // In message mode 1 the layout holds the voice handle, so it is taken over here for
        // IsVoicePlaying, which answers only after kEnded is set.
        if (m_info.messageMode == 1 && m_layout != nullptr) {
            m_voiceHandle = m_layout->GetNovelVoiceHandle();
        }
        m_flags |= kEnded;
        return 1;
    }
    m_flags |= kFetchNext;
    return 0;
}

// Slots and the delayed list are emptied together, because m_delayed holds pointers to slots and
// would otherwise refer to commands of the previous group.
void CAdvScriptCtrl::ClearGroup() {
    for (CommandSlot& s : m_slots) {
        s = CommandSlot{};
    }
    m_slotCount = 0;
    m_delayedCount = 0;
    std::fill(std::begin(m_delayed), std::end(m_delayed), nullptr);
}

// A group runs up to and including the next message, or to the end of the part. At the end the old
// slots are left as they are: they are all inactive by then, so Update finds nothing busy and
// reports the end.
void CAdvScriptCtrl::NextGroup() {
    if (m_part == nullptr || m_pc >= CommandCount()) {
        m_flags |= kCommandsEnd;
        return;
    }
    m_noLipSync = 0;
    ClearGroup();
    for (std::int32_t i = 0; m_player != nullptr && i < CAdvPlayer::kCharaCount; ++i) {
        if (CAdvChara* c = m_player->GetChara(i)) {
            c->ClearPending();
        }
    }
    while (m_pc < CommandCount()) {
        const std::int32_t index = m_pc++;
        const sAdvCommand* c = Command(index);
        const std::int32_t op = c->opcode;
        if (op == kAdvEffectFollow) {
            // A follow command takes no slot but is attached to the effect directly before it.
            // With an effect at command 7, a follow at 8 is attached, while another at 9 is
            // dropped because the last slot's index is not 8.
            if (m_slotCount > 0 && m_slots[m_slotCount - 1].command->opcode == kAdvEffect &&
                m_slots[m_slotCount - 1].index == index - 1) {
                m_slots[m_slotCount - 1].follow = c;
            }
            continue;
        }
        if (op == kAdvNoLipSync) {
            m_noLipSync = 1;
        }
        // These commands have no action of their own during playback: the first three are read by
        // scans over the whole part, and the last one has just set its flag for this group.
        if (op == kAdvFormPreset || op == kAdvCostume || op == kAdvGlossary || op == kAdvNoLipSync) {
            continue;
        }
        if (m_slotCount >= kSlotCount) {
            // The rest of an oversized group runs as the next group.
            platform::os::DebugPrint("CAdvScriptCtrl::NextGroup: more than %d commands in a group: command %d "
                                     "starts the next one\n",
                                     kSlotCount, index);
            // Steps back to the command that found no slot, so it is read again as the first of
            // the next group.
            m_pc = index;
            break;
        }
        CommandSlot& slot = m_slots[m_slotCount++];
        slot.command = c;
        slot.index = index;
        slot.active = 1;
        if (op == kAdvMessage) {
            break;
        }
    }
}

// The delay argument counts in steps of two updates: starting from 0, a value of 15 runs the
// screen command on the 30th update. Slots still waiting are moved to the front in their old
// order, and the freed tail is set to null.
void CAdvScriptCtrl::UpdateDelayed() {
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < m_delayedCount; ++i) {
        CommandSlot* slot = m_delayed[i];
        slot->counter += 1.0f;
        if (slot->counter >= 2.0f * static_cast<float>(slot->command->Int(1))) {
            slot->state = 1;
            CmdScreen(*slot);
        } else {
            m_delayed[kept++] = slot;
        }
    }
    for (std::int32_t i = kept; i < m_delayedCount; ++i) {
        m_delayed[i] = nullptr;
    }
    m_delayedCount = kept;
}

CAdvChara* CAdvScriptCtrl::Chara(std::int32_t castNo) const {
    return m_player == nullptr ? nullptr : m_player->FindChara(castNo);
}

std::int32_t CAdvScriptCtrl::GetScriptSoundBank() const {
    switch (m_bank) {
    case 0:
    case 1:
        return 80;
    case 3:
        return 81;
    case 4:
        return 82;
    default:
        return -1;
    }
}

// While kPreload is set, a character that exists but is not shown also counts as absent. Chara
// returns non-null only when m_player is set, so the second test can use it directly.
bool CAdvScriptCtrl::IsCharaAbsent(std::int32_t chara) {
    if (Chara(chara) == nullptr) {
        return true;
    }
    return (m_flags & kPreload) != 0 && !m_player->IsShown(chara);
}

bool CAdvScriptCtrl::IsVoicePlaying() const {
    if ((m_flags & kEnded) == 0 || m_voiceHandle < 0) {
        return false;
    }
    // The sound id is compared as well, so a handle that now belongs to a different sound does not
    // count as this voice.
    return CriLib::CSound::GetHandleSoundId(m_voiceHandle) == m_voiceId &&
           CriLib::CSound::IsHandlePlaying(m_voiceHandle);
}

// --- pre-scans ---

std::int32_t CAdvScriptCtrl::CollectAppearCharas(std::int32_t* ids, std::int32_t* rawIds) {
    // Ids 102 to 105 stand for characters 0, 5, 10 and 15, so 103 is listed as 5. Duplicates are
    // judged after this mapping: if 0 and 102 both appear, only the first is kept, with its script
    // number in rawIds. Both arrays need room for kAppearCount entries, and unused ones hold -1.
    static constexpr std::int32_t kMapped[4] = {0, 5, 10, 15};
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kAppearCount; ++i) {
        ids[i] = -1;
        rawIds[i] = -1;
    }
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode != kAdvAppear) {
            continue;
        }
        const std::int32_t raw = c->Int(0);
        if (raw < 0 || raw > 105) {
            platform::os::DebugPrint("CAdvScriptCtrl::CollectAppearCharas: character %d outside 0-105: "
                                     "passed over\n",
                                     raw);
            continue;
        }
        const std::int32_t id = raw >= 102 ? kMapped[raw - 102] : raw;
        if (std::find(ids, ids + count, id) != ids + count) {
            continue;
        }
        if (count >= kAppearCount) {
            platform::os::DebugPrint("CAdvScriptCtrl::CollectAppearCharas: more than %d characters: %d "
                                     "passed over\n",
                                     kAppearCount, raw);
            continue;
        }
        ids[count] = id;
        rawIds[count] = raw;
        ++count;
    }
    return count;
}

// Lists each background once, in script order, taking only commands whose second argument is 0.
// Ids beyond the capacity are dropped without a message, and entries past the returned count are
// not written.
std::int32_t CAdvScriptCtrl::CollectBackgrounds(std::int32_t* ids, std::int32_t capacity) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode != kAdvBackground || c->Int(1) != 0) {
            continue;
        }
        const std::int32_t id = c->Int(0);
        if (std::find(ids, ids + count, id) != ids + count || count >= capacity) {
            continue;
        }
        ids[count++] = id;
    }
    return count;
}

// Returns 0 or 1 when one form's set is enough and 2 when both are needed. A character starting in
// form 0 gets 0, but a later form command with argument 1 makes it 2, while arguments 0 and 2 stay
// within set 0. The optional form output is the starting form, unaffected by later changes.
std::int32_t CAdvScriptCtrl::GetCharaResourceSet(std::int32_t chara, std::int32_t* form) {
    std::int32_t set = 0;
    std::int32_t f = 0;
    if (chara == 105) {
        set = 2;
        f = 1;
    } else if (chara >= 0 && chara <= 101) {
        f = CharaPlayForm(chara);
        set = f == 1 ? 1 : 0;
    }
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode == kAdvFormPreset && c->Int(0) == chara) {
            if (c->Int(1) == 1) {
                set = 0;
                f = 0;
            } else if (c->Int(1) == 2) {
                set = 1;
                f = 1;
            }
            // Only the first preset for the character counts, even if its argument is neither 1
            // nor 2 and so changes nothing.
            break;
        }
    }
    if (form != nullptr) {
        *form = f;
    }
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode != kAdvForm || c->Int(0) != chara) {
            continue;
        }
        const std::int32_t a = c->Int(1);
        if (((a == 0 || a == 2) && set == 1) || (a == 1 && set == 0) || set == 2) {
            return 2;
        }
    }
    return set;
}

bool CAdvScriptCtrl::IsSpeaker(std::int32_t chara) {
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        if (Command(i)->opcode == kAdvMessage && Command(i)->Int(0) == chara) {
            return true;
        }
    }
    return false;
}

bool CAdvScriptCtrl::IsAppearing(std::int32_t chara) {
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        if (Command(i)->opcode == kAdvAppear && Command(i)->Int(0) == chara) {
            return true;
        }
    }
    return false;
}

bool CAdvScriptCtrl::IsListedChara(std::int32_t chara) {
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        const sAdvCommand* c = Command(i);
        if (c->opcode == kAdvHide && c->Int(0) == chara) {
            return true;
        }
        if (c->opcode == kAdvSwap) {
            for (std::int32_t k = 0; k < 5; ++k) {
                if (c->Int(k) == chara) {
                    return true;
                }
            }
        }
    }
    return false;
}

// For a speaker the answer is true if the part has any preload command, if the character never
// appears, or if it is named by a hide or swap command.
bool CAdvScriptCtrl::IsVoiceOnlyChara(std::int32_t chara) {
    if (!IsSpeaker(chara)) {
        return false;
    }
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        if (Command(i)->opcode == kAdvPreloadOn) {
            return true;
        }
    }
    return !IsAppearing(chara) || IsListedChara(chara);
}

// Searches from the shared cursor m_scan and moves it past the hit, so repeated calls walk through
// the matches. After a forward hit at 5 the cursor is 6, and a backward search from there can
// return 5 again. The cursor may rest at -1 or at the count, hence the clamping; a failed search
// leaves it where it was.
const sAdvCommand* CAdvScriptCtrl::FindCommand(std::int32_t opcode, bool backwards, std::int32_t* index) {
    const std::int32_t n = CommandCount();
    if (backwards) {
        for (std::int32_t i = std::min(m_scan, n - 1); i >= 0; --i) {
            if (Command(i)->opcode == opcode) {
                m_scan = i - 1;
                if (index != nullptr) {
                    *index = i;
                }
                return Command(i);
            }
        }
        return nullptr;
    }
    for (std::int32_t i = std::max(m_scan, 0); i < n; ++i) {
        if (Command(i)->opcode == opcode) {
            m_scan = i + 1;
            if (index != nullptr) {
                *index = i;
            }
            return Command(i);
        }
    }
    return nullptr;
}

const sAdvCommand* CAdvScriptCtrl::FindMessageCommand(std::int32_t n, std::int32_t* index) {
    std::int32_t seen = 0;
    for (std::int32_t i = 0; i < CommandCount(); ++i) {
        // The count n starts at 0, and seen goes up only for messages because the opcode is tested
        // first. Unlike FindCommand, this leaves m_scan alone.
        if (Command(i)->opcode == kAdvMessage && seen++ == n) {
            if (index != nullptr) {
                *index = i;
            }
            return Command(i);
        }
    }
    return nullptr;
}

// Puts the search cursor just after the first base command, or at the start of the part if it has
// none.
void CAdvScriptCtrl::SeekCommand20() {
    m_scan = 0;
    std::int32_t index = -1;
    if (FindCommand(kAdvBase, false, &index) == nullptr) {
        m_scan = 0;
    }
}

// --- character swap ---

void CAdvScriptCtrl::RequestCharaSwap() {
    // With nobody listed there is nothing to load, so all the swap flags are cleared and
    // kSwapLoaded is never raised for this request.
    if (std::all_of(std::begin(m_listed), std::end(m_listed), [](std::int32_t id) { return id < 0; })) {
        m_flags &= ~(kSwapLoading | kSwapLoaded | kSwapDeploy);
        return;
    }
    m_swapStep = 0;
    // kSwapDeploy is cleared with every request, so it has to be set after this call and before
    // the next Update for the first step to see it.
    m_flags &= ~(kSwapLoaded | kSwapDeploy);
    m_flags |= kSwapLoading;
}

void CAdvScriptCtrl::CancelCharaSwap() {
    m_swapStep = 0;
    m_flags &= ~(kSwapLoading | kSwapLoaded | kSwapDeploy);
}

// Takes one step per update: queue the listed characters, poll until the table reports them
// loaded, then raise kSwapLoaded. Even an instant load therefore needs three updates.
void CAdvScriptCtrl::StepCharaSwap() {
    if ((m_flags & kSwapLoading) == 0) {
        return;
    }
    CharaResourceTable& table = GetCharaResourceTable();
    switch (m_swapStep) {
    case 0:
        // Deployment is set before anything is queued, from the flag as it stands at this moment;
        // changing the flag later has no effect on this load.
        CLoadManager::SetDeployEnable((m_flags & kSwapDeploy) != 0 ? 1 : 0);
        table.ResetLoad();
        for (std::int32_t id : m_listed) {
            if (id >= 0) {
                table.Add(id, GetCharaResourceSet(id, nullptr), m_resourceLayer);
            }
        }
        m_swapStep = 1;
        break;
    case 1:
        if (table.UpdateLoad(m_resourceLayer, true)) {
            m_swapStep = 2;
        }
        break;
    default:
        m_swapStep = 0;
        // Clearing kSwapLoading keeps the steps from starting over, since m_swapStep is back at 0
        // and m_listed still holds its ids.
        m_flags &= ~(kSwapLoading | kSwapDeploy);
        m_flags |= kSwapLoaded;
        break;
    }
}
