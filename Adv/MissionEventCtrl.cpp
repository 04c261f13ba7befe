/*
 * Plays one event at a time as a small state machine over a binary command list whose bytes stay
 * in the stage's loaded files. Init builds the layout, SetData binds the message, motion and
 * camera tables, and Start resets the run state and binds the event's command offsets. Update then
 * advances m_nStep, and in its step 4 StepRunner loads a group of commands into m_Slots and passes
 * each active slot to its handler until the list is used up. Handlers act on the game through
 * m_stage and on the talk window through m_talk. EndEvent hands the play state back and swaps
 * kRunning for kFinished, while the music flags stay readable through GetFlags. Sync copies the
 * bar amount that Draw uses.
 */
#include "Adv/MissionEventCtrl.h"

#include "Adv/Layout/AdvLayout.h"
#include "Game/Scene/MissionTrigger.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/ByteRead.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

using platform::os::DebugPrint;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Frames the bars take to slide in: with a frameFactor of 1 m_fBars grows by 1/60 a frame and is
// full after 60 frames.
constexpr float kBarsIn = 60.0f;
constexpr float kBarsOut = 30.0f;
// Equal to kBarsOut, so bars that were fully in have just left the screen when EndEvent runs.
// Lengthening kBarsOut alone would cut the slide short.
constexpr float kEndFrames = 30.0f;
constexpr float kArrive = 0.1f;
constexpr float kBarDepth = 0.15f;
constexpr std::int32_t kEventPlayState = 6;
constexpr std::int32_t kPulseEvery = 10;
constexpr std::int32_t kMusicSheet = 4;
constexpr std::int32_t kLoopPlayer = 2;
// Exclusive upper bound for a cast id: 101 is the last one GetEventCast accepts.
constexpr std::uint16_t kCastIdLimit = 102;
// The placement kind of an event trigger.
constexpr std::uint8_t kEventPlacementKind = 33;

std::uint32_t U32(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::uint32_t>(at);
}
std::uint16_t U16(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::uint16_t>(at);
}
std::int16_t I16(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::int16_t>(at);
}
std::int32_t I32(const std::uint8_t* at) {
    return Vyxlib::ReadAs<std::int32_t>(at);
}
// A NaN or infinity in the file reads as 0, so it can't spread into positions, angles or timers.
float F32(const std::uint8_t* at) {
    const float v = Vyxlib::ReadAs<float>(at);
    return std::isfinite(v) ? v : 0.0f;
}

// A name of the record's 32 bytes, or null when it is not ended inside them.
const char* RecordName(const std::uint8_t* c) {
    // The terminator is searched for within the field only. A name that fills the whole field
    // without one gives null, and callers skip the command instead of reading on into the next
    // fields.
    const char* name = reinterpret_cast<const char*>(c + kEventNameOffset);
    return std::memchr(name, '\0', kEventNameBytes) != nullptr ? name : nullptr;
}

// Section 0's entry 0 of a block container, null when there is none.
const std::uint8_t* Entry0(const std::uint8_t* file, std::uint64_t size, std::uint64_t* entrySize) {
    *entrySize = 0;
    // The container is validated before its section count or entries are read. The size output is
    // already 0 here, so a caller never sees a stale size next to a null entry.
    if (file == nullptr || !Vyxlib::IsBinBlockValid(file, size)) {
        return nullptr;
    }
    void* block = const_cast<std::uint8_t*>(file);
    if (Vyxlib::GetBinSectionCount(block, 0) < 1) {
        return nullptr;
    }
    *entrySize = Vyxlib::GetBinSectionEntrySize(block, 0, 0);
    return static_cast<const std::uint8_t*>(Vyxlib::GetBinSectionEntry(block, 0, 0));
}

// The event's own story layout as its talk window.
class CLayoutTalk final : public IMissionEventTalk {
public:
    explicit CLayoutTalk(CAdvLayout* layout) : m_layout(layout) {}
    void Show(const char* text, std::int32_t speaker) override { m_layout->SetTalk(text, speaker, -1, false, nullptr); }
    // An inert layout counts as finished, so a talk command can't wait forever on a window that
    // doesn't run.
    bool IsEnd() override { return m_layout->IsInert() || m_layout->IsTalkEnd(); }
    void Hide() override { m_layout->HideTalk(); }
    bool IsHidden() override { return !m_layout->IsTalkShown(true); }

private:
    CAdvLayout* m_layout;
};

// One allocation holds both objects. The layout must stay declared before the talk adapter, which
// stores its address: members are built in this order and destroyed in reverse.
struct LayoutBlock {
    CAdvLayout layout;
    CLayoutTalk talk{&layout};
};

} // namespace

CMissionEventCtrl::CMissionEventCtrl() = default;

CMissionEventCtrl::~CMissionEventCtrl() {
    Exit();
}

// Static, so the layout's files can be requested before any controller has been built.
void CMissionEventCtrl::PreloadFiles() {
    CAdvLayout::RequestFiles(false);
}

bool CMissionEventCtrl::Init() {
    // Releases the layout of an earlier Init, so calling this twice doesn't leak a block.
    Exit();
    void* block = Vyxlib::MemoryAllocAlign(16, sizeof(LayoutBlock), __FILE__, __func__, __LINE__);
    if (block == nullptr) {
        DebugPrint("CMissionEventCtrl::Init: no memory for the event layout: no events this stage\n");
        return false;
    }
    // Placement new into the engine's own memory, which is why Exit calls the destructor by hand
    // and then frees the raw block instead of using delete.
    auto* parts = new (block) LayoutBlock();
    m_pLayoutBlock = block;
    m_pLayout = &parts->layout;
    m_layoutTalk = &parts->talk;
    // A window given through SetTalk before Init is kept; the layout's own window only fills an
    // empty place.
    if (m_talk == nullptr) {
        m_talk = m_layoutTalk;
    }
    m_pLayout->Init();
    return true;
}

// Does nothing without a block, so the destructor may follow an explicit call. The order matters:
// the layout shuts itself down first, then its destructor runs, then the memory goes.
void CMissionEventCtrl::Exit() {
    if (m_pLayoutBlock == nullptr) {
        return;
    }
    // Compared before the block is freed, so m_talk isn't left pointing into it. A window from
    // outside is not owned here and stays set.
    if (m_talk == m_layoutTalk) {
        m_talk = nullptr;
    }
    m_pLayout->Exit();
    static_cast<LayoutBlock*>(m_pLayoutBlock)->~LayoutBlock();
    Vyxlib::MemoryFree(m_pLayoutBlock);
    m_pLayoutBlock = nullptr;
    m_pLayout = nullptr;
    m_layoutTalk = nullptr;
    m_nFlags = 0;
}

void CMissionEventCtrl::SetTalk(IMissionEventTalk* talk) {
    m_talk = talk != nullptr ? talk : m_layoutTalk;
}

void CMissionEventCtrl::SetData() {
    // Every table is unbound before the stage is looked at, so a call without a stage or with a
    // file not loaded leaves no pointers from an earlier stage. The bound pointers reach into the
    // stage's file memory, so this has to run again whenever those files are replaced.
    m_pMessages = nullptr;
    m_nMessageCount = 0;
    m_pMotions = nullptr;
    m_nMotionCount = 0;
    m_pCameras = nullptr;
    m_nCameraSize = 0;
    if (m_stage == nullptr) {
        return;
    }
    std::uint64_t size = 0;
    const std::uint8_t* messageFile = m_stage->GetFile(kEventMessageFile, &size);
    const std::uint8_t* messages = Entry0(messageFile, size, &m_nMessageSize);
    if (messages != nullptr && m_nMessageSize >= 4) {
        const std::uint32_t count = U32(messages);
        // The table is a count followed by that many 4-byte offsets. Dividing the size avoids the
        // overflow that multiplying an untested count could cause: a 12-byte entry has room for
        // (12 - 4) / 4 = 2 offsets, so a count of 3 is refused. Message relies on this check when
        // it reads an offset.
        if (count > (m_nMessageSize - 4) / 4) {
            DebugPrint("16426: %u messages pass the table's %llu bytes: none read\n", count,
                       static_cast<unsigned long long>(m_nMessageSize));
        } else {
            m_pMessages = messages;
            m_nMessageCount = count;
        }
    }
    const std::uint8_t* motions = m_stage->GetFile(kEventMotionTable, &size);
    if (motions != nullptr && size >= 4) {
        const std::uint32_t count = U32(motions);
        // Same test for fixed-size records after a 4-byte count. ReadMotion then only has to
        // compare its index with m_nMotionCount.
        if (count > (size - 4) / kEventMotionRecordSize) {
            DebugPrint("16425: %u motion records pass the file's %llu bytes: none read\n", count,
                       static_cast<unsigned long long>(size));
        } else {
            m_pMotions = motions;
            m_nMotionCount = count;
        }
    }
    // The camera file has no count in front; CameraRecord works out the number of records from the
    // size kept here.
    m_pCameras = m_stage->GetFile(kEventCameraFile, &m_nCameraSize);
    if (m_pLayout != nullptr) {
        m_pLayout->SetUp(AdvLayoutSetup{});
    }
}

std::int32_t CMissionEventCtrl::FindEventRecord(const std::uint8_t* kinds, const std::int32_t* events,
                                                std::int32_t count) {
    // The two arrays run in parallel and both need `count` entries. The first match wins, and
    // later event triggers in the list are not looked at.
    for (std::int32_t i = 0; i < count; ++i) {
        if (kinds[i] == kEventPlacementKind) {
            return events[i];
        }
    }
    return -1;
}

// Walks the whole command list, across group ends, and uses the first whole cast record it meets.
// `out` needs room for kCastCount ids; entries past the returned count are not written. Valid ids
// are packed together: a record holding 5, -1, 7, 200 gives 5, 7 and returns 2, and with skipFirst
// it gives 7 and returns 1.
std::int32_t CMissionEventCtrl::GetEventCast(std::int32_t* out, std::int32_t eventId, bool skipFirst) {
    if (m_stage == nullptr) {
        return 0;
    }
    std::uint64_t size = 0;
    std::uint64_t blockSize = 0;
    const std::uint8_t* file = m_stage->GetFile(kEventCommandFile, &size);
    const std::uint8_t* block = MissionEventBlock(file, size, &blockSize);
    std::uint32_t list = 0;
    std::uint32_t count = 0;
    if (!MissionEventList(block, blockSize, eventId, &list, &count)) {
        return 0;
    }
    for (std::uint32_t r = 0; r < count; ++r) {
        const std::uint32_t at = U32(block + list + 4 + static_cast<std::uint64_t>(r) * 4);
        // `at > blockSize` has to come first: the sizes are unsigned, and the subtraction would
        // wrap to a huge number for an offset past the end. Only then may the opcode be read.
        if (at > blockSize || blockSize - at < kEventRecordSize[kEventOpCast] || U16(block + at) != kEventOpCast) {
            continue;
        }
        std::int32_t n = 0;
        for (std::int32_t i = skipFirst ? 1 : 0; i < kCastCount; ++i) {
            const std::int16_t id = I16(block + at + 8 + 2 * i);
            if (id >= 0 && id < static_cast<std::int16_t>(kCastIdLimit)) {
                out[n++] = id;
            }
        }
        return n;
    }
    return 0;
}

// Needs SetStage and Init beforehand, since the handlers use m_stage without testing it. Returns
// true even when no command list is found: the command count stays 0, and the first LoadGroup
// reports the end through kNoCommands.
bool CMissionEventCtrl::Start(const MissionEventStart& start) {
    if (m_stage == nullptr || m_pLayout == nullptr) {
        DebugPrint("CMissionEventCtrl::Start: no stage or no layout: event %d not played\n", start.eventId);
        return false;
    }
    m_nKind = kEventKind;
    m_nStep = 0;
    m_nWaitStep = 0;
    m_nEventId = start.eventId;
    std::memcpy(m_vEventPos, start.pos, sizeof(m_vEventPos));
    m_nMusicId = start.musicId;
    for (std::int32_t i = 0; i < kCastCount; ++i) {
        m_Cast[i] = start.cast[i];
        // GetEventCast writes only the ids it finds, so the rest must be -1 here or CastIndex
        // would still accept members of the previous event.
        m_nCastIds[i] = -1;
    }
    GetEventCast(m_nCastIds, start.eventId, false);
    // Saved before it is overwritten; EndEvent puts this state back.
    m_nSavedPlayState = m_stage->GetPlayState();
    m_stage->SetPlayState(kEventPlayState);
    m_stage->SetEventSwitches(true);
    m_fBars = 0.0f;
    m_nMusic = -1;
    for (KeptEffect& e : m_Effects) {
        e = KeptEffect{};
    }
    m_fPulseTimer = 0.0f;
    for (Slot& s : m_Slots) {
        s = Slot{};
    }
    m_nSlotCount = 0;
    m_nNext = 0;
    m_nCommandCount = 0;
    m_pOffsets = nullptr;
    // Assigned, not or-ed: this also drops kFinished, the music flags and any pulse run left over
    // from the previous event.
    m_nFlags = kRunning;
    // An event without a command list (or a bad one) ends at once.
    std::uint64_t size = 0;
    const std::uint8_t* file = m_stage->GetFile(kEventCommandFile, &size);
    m_pBlock = MissionEventBlock(file, size, &m_nBlockSize);
    std::uint32_t list = 0;
    std::uint32_t count = 0;
    if (MissionEventList(m_pBlock, m_nBlockSize, start.eventId, &list, &count)) {
        // Steps over the list's leading count word, so m_pOffsets[0] is the first command's offset
        // within the block.
        m_pOffsets = m_pBlock + list + 4;
        m_nCommandCount = static_cast<std::int32_t>(count);
    } else {
        DebugPrint("CMissionEventCtrl::Start: event %d has no command list: it ends at once\n", start.eventId);
    }
    return true;
}

// Steps run 0, then 1 if needed, then 4, then 6, with at most one change of step a frame. After
// EndEvent the kRunning test stops everything here, the layout's update included.
void CMissionEventCtrl::Update(float frameFactor) {
    if (!IsRunning()) {
        return;
    }
    switch (m_nStep) {
    case 0: {
        const std::int32_t first = m_nCastIds[0];
        // If the first cast member is someone other than the player's character, step 1 first
        // waits until the player can take an action and resets the sub-states. With no cast, or
        // the player's own character first, that wait is skipped.
        m_nStep = first >= 0 && first != m_stage->GetPlayerChara() ? 1 : 4;
        break;
    }
    case 1:
        if (m_stage->CanPlayerTakeAction()) {
            m_stage->ResetPlayerSubStates();
            m_nStep = 4;
        }
        break;
    case 4:
        m_fBars += frameFactor / kBarsIn;
        if (StepRunner(frameFactor)) {
            for (std::int32_t i = 0; i < kCastCount; ++i) {
                const std::int32_t chara = m_nCastIds[i];
                // Only members with zero flags that are still in event mode go back to normal
                // action; the placed enemies the event showed are left as they are.
                if (chara >= 0 && m_Cast[i].flags == 0 && m_stage->IsEventMode(chara)) {
                    m_stage->ReturnToAction(chara);
                }
            }
            m_fEndTimer = kEndFrames;
            m_nStep = 6;
        }
        break;
    case 6:
        m_fBars -= frameFactor / kBarsOut;
        m_fEndTimer -= frameFactor;
        if (m_fEndTimer <= 0.0f) {
            EndEvent();
        }
        break;
    default:
        break;
    }
    // The steps above add and subtract freely, so this clamp is what keeps m_fBars within 0 to 1.
    m_fBars = m_fBars < 0.0f ? 0.0f : m_fBars > 1.0f ? 1.0f : m_fBars;
    if (m_pLayout != nullptr) {
        m_pLayout->Update(frameFactor);
    }
}

// Spends two calls before any command runs: the first only moves on, the second asks for the first
// group, and the third loads and runs it. Returns true once the list is used up.
bool CMissionEventCtrl::StepRunner(float frameFactor) {
    switch (m_nWaitStep) {
    case 0:
        m_nWaitStep = 1;
        return false;
    case 1:
        m_nFlags |= kLoadGroup;
        m_nWaitStep = 2;
        return false;
    default:
        UpdatePulses(frameFactor);
        return RunCommands(frameFactor);
    }
}

// Fills the slots with the next group and moves m_nNext past everything it reads, skipped records
// included, so a bad command can't be met again. A group ends at its group-end record or when all
// 16 slots are taken: 17 commands in a row run as 16 and then 1.
void CMissionEventCtrl::LoadGroup() {
    m_nFlags &= ~kLoadGroup;
    for (Slot& s : m_Slots) {
        s = Slot{};
    }
    m_nSlotCount = 0;
    // The end is noticed only when a load finds nothing left to read. A tail of skipped records
    // therefore gives one empty group first, and the load after it raises kNoCommands.
    if (m_nNext >= m_nCommandCount) {
        m_nFlags |= kNoCommands;
        return;
    }
    while (m_nNext < m_nCommandCount && m_nSlotCount < kSlotCount) {
        const std::int32_t index = m_nNext++;
        const std::uint32_t at = U32(m_pOffsets + static_cast<std::uint64_t>(index) * 4);
        if (at > m_nBlockSize || m_nBlockSize - at < 2) {
            DebugPrint("16423: event %d command %d at 0x%x passes the block: skipped\n", m_nEventId, index, at);
            continue;
        }
        // Two checks in turn: two bytes must exist before the opcode is read, and the opcode must
        // be below kEventOpCount before it indexes the size table. The handlers read their fields
        // without further bounds tests because of this.
        const std::uint16_t op = U16(m_pBlock + at);
        if (op >= kEventOpCount || m_nBlockSize - at < kEventRecordSize[op]) {
            DebugPrint("16423: event %d command %d (opcode %u) is not a whole record: skipped\n", m_nEventId,
                       index, op);
            continue;
        }
        if (op == kEventOpGroupEnd) {
            break;
        }
        // Cast records were already read by GetEventCast in Start, so they take no slot.
        if (op == kEventOpCast) {
            continue;
        }
        Slot& s = m_Slots[m_nSlotCount++];
        s.command = m_pBlock + at;
        s.index = index;
        s.active = 1;
    }
}

// Returns true only when the commands have run out. Slots run in list order, and one that returns
// true ends the pass, so the commands after it wait. The next group is requested once every slot
// is inactive, and it is loaded on the next call.
bool CMissionEventCtrl::RunCommands(float frameFactor) {
    if ((m_nFlags & kNoCommands) != 0) {
        return true;
    }
    if ((m_nFlags & kLoadGroup) != 0) {
        LoadGroup();
        if ((m_nFlags & kNoCommands) != 0) {
            return true;
        }
    }
    // A group can be empty, for instance when it holds only a group end or skipped records. It
    // costs one frame and the next group is asked for.
    if (m_nSlotCount == 0) {
        m_nFlags |= kLoadGroup;
        return false;
    }
    bool anyActive = false;
    for (std::int32_t i = 0; i < m_nSlotCount; ++i) {
        Slot& s = m_Slots[i];
        if (s.active == 0) {
            continue;
        }
        const bool stop = Handle(s, frameFactor);
        anyActive = anyActive || s.active != 0;
        if (stop) {
            return false;
        }
    }
    if (!anyActive) {
        m_nFlags |= kLoadGroup;
    }
    return false;
}

// Tells whether the event may act on a character and gives its place in the cast. The `chara >= 0`
// test matters because empty places hold -1, which a command's -1 would otherwise match.
std::int32_t CMissionEventCtrl::CastIndex(std::int32_t chara) const {
    for (std::int32_t i = 0; i < kCastCount; ++i) {
        if (chara >= 0 && m_nCastIds[i] == chara) {
            return i;
        }
    }
    return -1;
}

// A command that breaks out of the switch is done within this call and its slot is released. Moves
// and talks manage `active` themselves because they last several frames.
bool CMissionEventCtrl::Handle(Slot& slot, float frameFactor) {
    const std::uint8_t* c = slot.command;
    switch (U16(c)) {
    case kEventOpMove:
        return HandleMove(slot, frameFactor);
    case kEventOpTurn: {
        const std::int32_t chara = I16(c + 4);
        const float radians = F32(c + 8) * kDegToRad;
        if (chara == kEventCameraCast) {
            m_stage->TurnCamera(radians);
        } else if (CastIndex(chara) >= 0) {
            m_stage->TurnChara(chara, radians);
        }
        break;
    }
    case kEventOpMotion:
        HandleMotion(c);
        break;
    case kEventOpShow:
        HandleShow(c);
        break;
    case kEventOpTalk:
        HandleTalk(slot);
        // False although the talk is still going: later slots of the group run alongside it, but
        // the slot stays active and holds back the next group.
        return false;
    case kEventOpCamera:
        HandleCamera(c);
        break;
    case kEventOpScreen:
        HandleScreen(c);
        break;
    case kEventOpEffect:
        HandleEffect(c);
        break;
    case kEventOpSound:
        HandleSound(c);
        break;
    case kEventOpWait:
        // Holds up the slots after it by returning true. The record's value is multiplied by 60:
        // 1.5 gives 90, and at a frameFactor of 1 the wait ends on its 90th call.
        slot.work[0] += frameFactor;
        if (slot.work[0] < F32(c + 8) * 60.0f) {
            return true;
        }
        break;
    default:
        break;
    }
    slot.active = 0;
    return false;
}

bool CMissionEventCtrl::HandleMove(Slot& slot, float frameFactor) {
    const std::uint8_t* c = slot.command;
    const std::int32_t chara = I16(c + 4);
    float pos[3] = {};
    // Checked on every frame, so the move also ends if the character leaves the stage halfway.
    if (CastIndex(chara) < 0 || !m_stage->GetCharaPos(chara, pos)) {
        slot.active = 0;
        return false;
    }
    // work: the target's x and z and the nearest distance so far.
    if (slot.started == 0) {
        slot.started = 1;
        float target[3] = {F32(c + 8), F32(c + 12), F32(c + 16)};
        const std::uint16_t mode = U16(c + 2);
        for (std::int32_t k = 0; k < 3; ++k) {
            // Mode 0 counts from the event's trigger, mode 1 from where the character stands now,
            // and other modes take the values as absolute. With the trigger at x = 10 and 3 in the
            // record, mode 0 aims for x = 13.
            target[k] += mode == 0 ? m_vEventPos[k] : mode == 1 ? pos[k] : 0.0f;
        }
        // A nonzero field puts the character on the target at once, height included. A walk keeps
        // only x and z.
        if (U16(c + 22) != 0) {
            m_stage->PlaceChara(chara, target);
            slot.active = 0;
            return false;
        }
        slot.work[0] = target[0];
        slot.work[1] = target[2];
        // Infinity makes the first measured distance count as getting nearer, so the stall timer
        // starts from 0.
        slot.work[2] = INFINITY;
    }
    const float dx = slot.work[0] - pos[0];
    const float dz = slot.work[1] - pos[2];
    const float distance = std::sqrt(dx * dx + dz * dz);
    // Besides ending the walk, this keeps the division below from ever seeing a distance near 0.
    if (distance < kArrive) {
        slot.active = 0;
        return false;
    }
    // A wall can keep the character from ever arriving: the control comes back after 120 frames
    // without getting nearer.
    if (distance < slot.work[2] - 1e-3f) {
        slot.work[2] = distance;
        slot.stalled = 0.0f;
    } else {
        slot.stalled += frameFactor;
        if (slot.stalled >= kMoveStallFrames) {
            DebugPrint("CMissionEventCtrl: event %d command %d: character %d came no nearer for %.0f frames: "
                       "the move ends\n",
                       m_nEventId, slot.index, chara, static_cast<double>(kMoveStallFrames));
            slot.active = 0;
            return false;
        }
    }
    m_stage->MoveChara(chara, dx / distance, dz / distance);
    if (m_stage->IsEventMode(chara)) {
        m_stage->SetEventMode(chara, false);
    }
    return true;
}

// Copies the fields one by one out of the record; `out` is left untouched on false. The unsigned
// cast is valid because negative indices are refused just before it.
bool CMissionEventCtrl::ReadMotion(std::int32_t record, MissionEventMotion* out) const {
    if (m_pMotions == nullptr || record < 0 || static_cast<std::uint32_t>(record) >= m_nMotionCount) {
        return false;
    }
    const std::uint8_t* r = m_pMotions + 4 + static_cast<std::uint64_t>(record) * kEventMotionRecordSize;
    out->motion = I32(r);
    out->first = I16(r + 4);
    out->second = I16(r + 8);
    out->blend = I16(r + 10);
    out->loop = I16(r + 12);
    out->hold = I16(r + 14);
    return true;
}

void CMissionEventCtrl::HandleMotion(const std::uint8_t* c) {
    const std::int32_t chara = I16(c + 4);
    if (CastIndex(chara) < 0) {
        return;
    }
    const std::int32_t number = U16(c + 8);
    if (number == 0) {
        m_stage->ReturnToAction(chara);
        return;
    }
    MissionEventMotion motions[2];
    // Numbers start at 1 and each spans three records, of which at most the first two are read
    // here. Number 2 starts at record 3, may add record 4, and passes 2 + 8 = 10 as the core
    // motion. Number 0 was handled above, so the index can't be negative.
    const std::int32_t first = 3 * (number - 1);
    if (!ReadMotion(first, &motions[0])) {
        DebugPrint("CMissionEventCtrl: event %d: motion %d is not in the motion table (%u records)\n", m_nEventId,
                   number, m_nMotionCount);
        return;
    }
    std::int32_t count = 1;
    // A follow-up is added only when the first motion neither loops nor holds. If its record is
    // missing, the first one plays alone.
    if (motions[0].loop == 0 && motions[0].hold == 0 && ReadMotion(first + 1, &motions[1])) {
        count = 2;
    }
    m_stage->PlayEventMotion(chara, motions, count, number + 8);
}

void CMissionEventCtrl::HandleShow(const std::uint8_t* c) {
    const std::int32_t chara = I16(c + 4);
    const std::int32_t member = CastIndex(chara);
    if (member < 0) {
        return;
    }
    // The field at offset 2 chooses what showing means: 0 turns the character's update on or off,
    // anything else rebinds its brain target or hides its parts.
    const bool shown = U16(c + 10) != 0;
    if (U16(c + 2) == 0) {
        m_stage->SetCharaUpdate(chara, shown);
        // Each time a cast member with nonzero flags is shown, the stage's live count goes up by
        // one.
        if (shown && m_Cast[member].flags != 0) {
            m_stage->AddLiveEnemy();
        }
    } else if (shown) {
        m_stage->RebindBrainTarget(chara);
    } else {
        m_stage->HideCharaParts(chara);
    }
}

// Gives a pointer into the table itself, not a copy, so it is valid only while the message file
// stays loaded. The offset must lie inside the entry and the text must end inside it; otherwise
// the result is null.
const char* CMissionEventCtrl::Message(std::int32_t index) const {
    if (m_pMessages == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= m_nMessageCount) {
        return nullptr;
    }
    const std::uint32_t at = U32(m_pMessages + 4 + static_cast<std::uint64_t>(index) * 4);
    if (at >= m_nMessageSize ||
        std::memchr(m_pMessages + at, '\0', static_cast<std::size_t>(m_nMessageSize - at)) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_pMessages + at);
}

// Takes at least three calls: show the text, wait for it to end and hide the window, then wait
// until it is really hidden. Releasing the slot earlier would let the next group's talk start
// while the window is still closing.
void CMissionEventCtrl::HandleTalk(Slot& slot) {
    const std::uint8_t* c = slot.command;
    switch (slot.state) {
    case 0: {
        const char* text = Message(I32(c + 8));
        if (text == nullptr || m_talk == nullptr) {
            DebugPrint("CMissionEventCtrl: event %d: message %d is not in the message table (%u)\n", m_nEventId,
                       I32(c + 8), m_nMessageCount);
            slot.active = 0;
            return;
        }
        std::int32_t speaker = U16(c + 4);
        if (speaker >= kEventSpeakerLimit) {
            speaker = kEventSpeakerStandIn;
        }
        m_talk->Show(text, speaker);
        slot.state = 1;
        break;
    }
    case 1:
        if (m_talk->IsEnd()) {
            m_talk->Hide();
            slot.state = 2;
        }
        break;
    default:
        if (m_talk->IsHidden()) {
            slot.active = 0;
        }
        break;
    }
}

const std::uint8_t* CMissionEventCtrl::CameraRecord(std::int32_t n) const {
    // The division drops an incomplete record at the end: 300 bytes of 128-byte records hold 2, so
    // only 0 and 1 are accepted.
    if (m_pCameras == nullptr || n < 0 ||
        static_cast<std::uint64_t>(n) >= m_nCameraSize / kEventCameraRecordSize) {
        return nullptr;
    }
    return m_pCameras + static_cast<std::uint64_t>(n) * kEventCameraRecordSize;
}

void CMissionEventCtrl::HandleCamera(const std::uint8_t* c) {
    // A nonzero field asks for the play camera back, with a flash over the cut. Without an event
    // camera there is nothing to leave and neither happens.
    if (U16(c + 2) != 0) {
        if (m_stage->IsEventCamera()) {
            m_stage->StartFlash(30.0f);
            m_stage->RequestPlayCamera();
        }
        return;
    }
    MissionEventCamera camera;
    camera.record = CameraRecord(I16(c + 8));
    // A missing record is only logged; the request still goes out with a null record.
    if (camera.record == nullptr) {
        DebugPrint("CMissionEventCtrl: event %d: camera record %d is not in file 10306 (%llu bytes)\n", m_nEventId,
                   I16(c + 8), static_cast<unsigned long long>(m_nCameraSize));
    }
    camera.targetMode = I16(c + 10);
    camera.values[0] = static_cast<float>(I16(c + 12));
    camera.values[1] = static_cast<float>(I16(c + 14));
    camera.flag = U32(c + 16);
    const float offset[3] = {static_cast<float>(I16(c + 20)), static_cast<float>(I16(c + 22)),
                             static_cast<float>(I16(c + 24))};
    const std::int32_t chara = I16(c + 4);
    switch (camera.targetMode) {
    case 0:
        for (std::int32_t k = 0; k < 3; ++k) {
            camera.point[k] = m_vEventPos[k] + offset[k];
        }
        camera.angle = m_vEventPos[3];
        break;
    case 1:
    case 3:
        // These modes need a cast member to aim at. Any other id drops the request, and the
        // current camera stays.
        if (CastIndex(chara) < 0) {
            return;
        }
        camera.targetChara = chara;
        break;
    default:
        for (std::int32_t k = 0; k < 3; ++k) {
            camera.point[k] = offset[k];
        }
        break;
    }
    m_stage->RequestEventCamera(camera);
}

void CMissionEventCtrl::HandleScreen(const std::uint8_t* c) {
    const std::uint32_t kind = U32(c + 8);
    const float d = F32(c + 12);
    // Very short and negative durations become 0 for the fades. The flash and pulse cases use the
    // raw value and need more than 1, which also keeps the divisions by d below from meeting 0.
    const float fadeFrames = d <= 0.1f ? 0.0f : d;
    switch (kind) {
    case 0:
        if (d > 1.0f) {
            m_stage->StartFlash(d);
        }
        break;
    case 1:
        if (d > 1.0f) {
            // The strength step is the strength divided by d, so the pulse fades to nothing in d
            // frames: for d = 35 it loses 0.01 a frame.
            m_stage->StartPulse(MissionEventPulse{0.35f, 0.35f / d, 0.1f / d, 1.1f, 5});
        }
        break;
    case 2:
        m_stage->Fade(MissionEventFade::CoverWhite, fadeFrames);
        break;
    case 3:
        m_stage->Fade(MissionEventFade::CoverBlack, fadeFrames);
        break;
    case 4:
        m_stage->Fade(MissionEventFade::UncoverWhite, fadeFrames);
        break;
    case 5:
        m_stage->Fade(MissionEventFade::UncoverBlack, fadeFrames);
        break;
    case 6:
        if (m_stage->IsEventCamera()) {
            m_stage->CameraScreenCommand(d);
        }
        break;
    case 7:
        // A positive value starts a run of repeated pulses, which UpdatePulses drives from the
        // next frame on because it is called before the commands. A later command replaces the
        // time left.
        m_fPulseTimer = d;
        if (d > 0.0f) {
            m_nFlags |= kPulses;
        }
        break;
    case 8:
        m_stage->Fade(MissionEventFade::Clear, 0.0f);
        break;
    default:
        DebugPrint("CMissionEventCtrl: event %d: screen kind %u is none\n", m_nEventId, kind);
        break;
    }
}

void CMissionEventCtrl::UpdatePulses(float frameFactor) {
    if ((m_nFlags & kPulses) == 0) {
        return;
    }
    // The timer comes from the event file: fmod keeps a huge one inside the int range.
    if (static_cast<std::int32_t>(std::fmod(m_fPulseTimer, static_cast<float>(kPulseEvery))) == 0) {
        // With a timer of 30 and a frameFactor of 1 this fires at 30, 20 and 10; at 29 the
        // remainder is 9 and nothing starts. Each pulse fades out in 60 frames (0.25 times 240),
        // so successive ones overlap.
        m_stage->StartPulse(MissionEventPulse{0.25f, 1.0f / 240.0f, 1.0f / 1200.0f, 1.05f, 5});
    }
    m_fPulseTimer -= frameFactor;
    if (m_fPulseTimer <= 0.0f) {
        m_fPulseTimer = 0.0f;
        m_nFlags &= ~kPulses;
    }
}

// Stops every kept effect with this name id, or all of them at the event's end. `all` is also
// passed on as the immediate flag, so a command's stop is not immediate while the final one is.
void CMissionEventCtrl::StopKeptEffects(std::uint32_t id, bool all) {
    for (KeptEffect& e : m_Effects) {
        if (e.handle >= 0 && (all || e.id == id)) {
            m_stage->StopEffect(e.handle, all);
            e = KeptEffect{};
        }
    }
}

void CMissionEventCtrl::HandleEffect(const std::uint8_t* c) {
    const char* name = RecordName(c);
    if (name == nullptr) {
        DebugPrint("16423: event %d: an effect name not ended in its 32 bytes: skipped\n", m_nEventId);
        return;
    }
    const std::uint32_t id = CalcStrCrc(name);
    // Zero means stop, matched by the checksum of the name. Only effects created with the keep
    // field set can be found, since the handles of others are not stored.
    if (U16(c + 2) == 0) {
        StopKeptEffects(id, false);
        return;
    }
    const std::int32_t chara = I16(c + 4);
    // Attaching needs a character from the cast; for any other id the effect is still created, but
    // unattached.
    const bool attached = U16(c + 40) == 0 && CastIndex(chara) >= 0;
    const bool keep = U16(c + 44) != 0;
    KeptEffect* slot = nullptr;
    // A free place is found before the effect is created, so no effect meant to be kept ends up
    // without a stored handle to stop it.
    if (keep) {
        for (KeptEffect& e : m_Effects) {
            if (e.handle < 0) {
                slot = &e;
                break;
            }
        }
        if (slot == nullptr) {
            DebugPrint("CMissionEventCtrl: event %d: the eight kept effects are taken: \"%s\" not created\n",
                       m_nEventId, name);
            return;
        }
    }
    const float offset[3] = {F32(c + 48), F32(c + 52), F32(c + 56)};
    const std::int32_t handle = m_stage->CreateEffect(name, chara, attached, U16(c + 42) != 0 ? 1 : 0, offset);
    // A negative handle means nothing was created, and the place stays free for the next command.
    if (slot != nullptr && handle >= 0) {
        slot->id = id;
        slot->handle = handle;
    }
}

void CMissionEventCtrl::HandleSound(const std::uint8_t* c) {
    const char* cue = RecordName(c);
    const std::int16_t kind = I16(c + 40);
    if (cue == nullptr) {
        DebugPrint("16423: event %d: a cue name not ended in its 32 bytes: skipped\n", m_nEventId);
        return;
    }
    switch (kind) {
    case 0:
    case 1:
        m_stage->PlayCue(cue, 0);
        break;
    case 2:
        m_stage->StopCue(cue);
        break;
    case 3:
    case 6:
        // The result is kept in m_nMusic for GetMusic. Kind 6 differs from 3 only by also raising
        // kLoopSound.
        m_nMusic = m_stage->PlayCue(cue, kLoopPlayer);
        if (kind == 6) {
            m_nFlags |= kLoopSound;
        }
        break;
    case 4:
        m_stage->StopSheet(kMusicSheet);
        m_nMusic = -1;
        break;
    case 5:
        m_nMusic = m_stage->PlayMusic(m_nMusicId);
        break;
    default:
        DebugPrint("CMissionEventCtrl: event %d: sound kind %d is none\n", m_nEventId, kind);
        return;
    }
    // Kinds 3 to 6 start or stop music, so they mark it as taken over by the event. Unknown kinds
    // have returned above and can't set the flag.
    if (kind >= 3) {
        m_nFlags |= kMusicTaken;
    }
}

void CMissionEventCtrl::EndEvent() {
    m_stage->SetEventSwitches(false);
    // The saved state returns only if the event's own state is still in place; one set by
    // something else in the meantime is kept.
    if (m_stage->GetPlayState() == kEventPlayState) {
        m_stage->SetPlayState(m_nSavedPlayState);
    }
    for (std::int32_t chara : m_nCastIds) {
        if (chara >= 0) {
            m_stage->RebindBrainTarget(chara);
        }
    }
    StopKeptEffects(0, true);
    m_nKind = 0;
    // Leaves the music flags set so the owner can still read them after the end; the next Start
    // clears them.
    m_nFlags = (m_nFlags & ~kRunning) | kFinished;
}

// The only place m_fDrawBars is written. Draw must not read m_fBars, which Update may be changing
// on another thread.
void CMissionEventCtrl::Sync() {
    m_fDrawBars = m_fBars;
    if (m_pLayout != nullptr) {
        m_pLayout->Sync();
    }
}

void CMissionEventCtrl::Draw() {
    if (m_fDrawBars > 0.0f) {
        const Vyxlib::CImmediateRenderDevice device;
        // Opaque over everything drawn before, whatever depth, stencil or culling the stage left.
        const bool blend = Vyxlib::GetBlendEnable();
        // These states are saved so the passes drawn afterwards find them unchanged. A state newly
        // changed here also needs its restore below.
        const bool depth = Vyxlib::GetDepthEnable();
        const bool stencil = ::GetStencilEnable();
        const std::uint32_t cull = Vyxlib::GetCullMode();
        Vyxlib::SetBlendEnable(false);
        Vyxlib::SetDepthEnable(false);
        ::SetStencilEnable(false);
        Vyxlib::SetCullMode(0);
        const float reach = kBarDepth * m_fDrawBars;
        // One quad for each edge. With the bars fully in, the lower one spans -1 to -0.85 and the
        // upper one 0.85 to 1; half in, each is 0.075 deep.
        for (const float edge : {-1.0f, 1.0f}) {
            const float inner = edge < 0.0f ? -1.0f + reach : 1.0f - reach;
            const float top = edge < 0.0f ? inner : 1.0f;
            const float bottom = edge < 0.0f ? -1.0f : inner;
            const std::array<Vyxlib::C2DVertexColor, 4> quad{{{-1.0f, top, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                               {-1.0f, bottom, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                               {1.0f, top, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                                                               {1.0f, bottom, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}}};
            Vyxlib::C2D::RenderQuad(1, quad.data(), &device, MakeShaderTag("2d00"));
        }
        Vyxlib::SetBlendEnable(blend);
        Vyxlib::SetDepthEnable(depth);
        ::SetStencilEnable(stencil);
        Vyxlib::SetCullMode(cull);
    }
    // Outside the bar test and after it, so the talk window is drawn over the bars and also when
    // there are none.
    if (m_pLayout != nullptr) {
        m_pLayout->Draw(true);
    }
}
