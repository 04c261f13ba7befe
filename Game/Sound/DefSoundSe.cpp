// The stage's sound effects: the slot table that limits copies and voices, the positional requests that
// coalesce repeats, the deferred queue, the listener that follows the game camera, and the characters'
// sound effects by built cue name.
//
// The tables are reached from the update worker and from the cast jobs at once: every operation holds
// the sound lock from its check to its claim, so two jobs never take one slot and the copy count cannot
// run past six.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/SoundGameWork.h"
#include "Game/Sound/SoundLock.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using CriLib::CSound;
using CriLib::SoundVector;
using platform::os::DebugPrint;

constexpr std::int32_t kSePlayer = 0;
// Squared, so distances compare without a root: 4900 stands for 70 units. A sound at exactly 70
// still counts as near, because TooFar tests with a strict greater-than.
constexpr float kNearDistanceSq = 4900.0f;
// Counted down by the frame factor: at a factor of 1.0 an entry lasts six updates from its latest
// start.
constexpr float kPosSeLife = 6.0f;
constexpr std::int32_t kMissingCue = 0x7FFF;
constexpr std::size_t kCueNameBytes = 48;

// One started voice that counts against the limits. The field order matters, as PlaySeAt fills a
// slot with a braced list.
struct SeSlot {
    bool used = false;
    SoundId id = -1;
    // The rank for eviction: ClaimSlot gives up the lowest kind first. Positional requests start
    // with 0 and character sounds with 1, so a full table drops the former first.
    std::uint32_t kind = 0;
    // Grows only while the handle is playing, so a voice still in preparation stays at 0 and looks
    // youngest to ClaimSlot.
    float age = 0.0f;
    SoundHandle handle = -1;
};

// One sound id, however many callers ask for it. The entry is live while life is above 0. requests
// counts the asks and played keeps the value requests had at the last start, so comparing the two
// tells Update3DSound whether another start is due.
struct PosSe {
    SoundId id = -1;
    std::uint32_t requests = 0;
    float life = 0.0f;
    std::uint32_t played = 0;
    bool hasPosition = false;
    SoundVector position{};
    SoundVector velocity{};
};

struct QueueEntry {
    std::uint32_t operation = 0; // 0 free, 1 play, 2 stop
    SoundId id = -1;
};

// All under the sound lock.
struct SeTables {
    std::array<SeSlot, CDefSound::kSeSlotCount> slots{};
    // Must equal the number of used slots, because ClaimSlot relies on it to choose between
    // searching and evicting. PlaySeAt raises it; ClaimSlot and FreeSlot lower it.
    std::int32_t slotCount = 0;
    std::array<PosSe, CDefSound::kPosSeCount> pos{};
    std::int32_t posCount = 0;
    std::array<QueueEntry, CDefSound::kSeQueueCount> queue{};
    std::int32_t queueCount = 0;
    // The camera of the last listener update; without one every position counts as near.
    bool hasCamera = false;
    SoundVector camera{};
    // A caption due from a cast job, shown by the next listener update on the update worker.
    char caption[kCueNameBytes] = {};
};

SeTables g_se;

float DistanceSq(const SoundVector& a, const SoundVector& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// A null position is never too far, so sounds without a place in the stage pass. The caller holds
// the lock, as the stored camera is shared.
bool TooFar(const SoundVector* position) {
    return position != nullptr && g_se.hasCamera && DistanceSq(*position, g_se.camera) > kNearDistanceSq;
}

SoundVector ToSound(const Vector4& v) {
    return {v.x, v.y, v.z};
}

// Character sound-effect banks by eCharaID: main, common, alternate form, variant.
struct CharaSeBanks {
    std::uint8_t main = 0;
    std::uint8_t common = 0;
    std::uint8_t alt = 0;
    std::uint8_t variant = 0;
};

// Built at compile time, so an index past the rows fails the build. A main bank of 0 marks a
// character without sounds, which PlayCharaSe refuses. Character 2 gets main 11 and variant 70,
// character 11 gets main 20 and alternate 46, character 71 gets main 47.
constexpr std::array<CharaSeBanks, CDefSound::kCharaSeBankRows> kCharaSeBanks = [] {
    std::array<CharaSeBanks, CDefSound::kCharaSeBankRows> rows{};
    const auto set = [&rows](int c, int bank) {
        rows[static_cast<std::size_t>(c)].main = static_cast<std::uint8_t>(bank);
    };
    for (int c = 0; c <= 28; ++c) {
        set(c, 9 + c);
    }
    set(33, 38);
    set(34, 39);
    for (int c = 38; c <= 41; ++c) {
        set(c, 40 + c - 38);
    }
    set(47, 44);
    set(48, 45);
    rows[11].alt = 46;
    const int variants[] = {2, 3, 4, 9, 12, 13, 17, 24};
    // The place in the list decides the bank: character 2 comes first and takes 70, character 24
    // comes eighth and takes 77.
    for (int i = 0; i < 8; ++i) {
        rows[static_cast<std::size_t>(variants[i])].variant = static_cast<std::uint8_t>(70 + i);
    }
    for (int c = 71; c <= 82; ++c) {
        set(c, 47 + c - 71);
    }
    for (int c = 83; c <= 85; ++c) {
        set(c, 60 + c - 83);
    }
    set(86, 62);
    for (int c = 87; c <= 89; ++c) {
        set(c, 64 + c - 87);
    }
    set(90, 66);
    for (int c = 91; c <= 93; ++c) {
        set(c, 67 + c - 91);
    }
    set(94, 66);
    set(95, 83);
    set(96, 83);
    // Has to follow all the assignments above. Rows without an alternate or variant bank of their
    // own fall back to main, so a record with either flag set still finds its sounds.
    for (auto& row : rows) {
        if (row.alt == 0) {
            row.alt = row.main;
        }
        if (row.variant == 0) {
            row.variant = row.main;
        }
    }
    return rows;
}();

// The seNo runs: first seNo, last seNo, first suffix number.
struct SeRun {
    std::int16_t first;
    std::int16_t last;
    std::int32_t suffix;
};
// The runs must join from 0 to 203 without gap or overlap: a seNo that no run covers would keep
// suffix 0 and quietly name another cue. Suffixes count up inside a run, so seNo 30, in the run
// from 27, gives 1000 + 30 - 27 = 1003.
constexpr SeRun kSeRuns[] = {
    {0, 26, 0},       {27, 36, 1000},   {37, 41, 2000},   {42, 61, 4000}, {62, 64, 0},      {65, 65, 6},
    {66, 81, 1000},   {82, 85, 2000},   {86, 91, 4000},   {92, 94, 0},    {95, 95, 6},      {96, 111, 1000},
    {112, 115, 2000}, {116, 130, 3000}, {131, 136, 4000}, {137, 139, 0},  {140, 140, 6},    {141, 150, 1000},
    {151, 154, 2000}, {155, 169, 3000}, {170, 175, 4000}, {176, 180, 0},  {181, 192, 1000}, {193, 203, 5000},
};

constexpr std::array<std::int32_t, CDefSound::kCharaSeNoCount> kSeSuffix = [] {
    std::array<std::int32_t, CDefSound::kCharaSeNoCount> s{};
    for (const SeRun& run : kSeRuns) {
        for (int n = run.first; n <= run.last; ++n) {
            s[static_cast<std::size_t>(n)] = run.suffix + n - run.first;
        }
    }
    return s;
}();
// A run moved by mistake breaks the build here: 203 ends the run from 193 (5000 + 10) and 130 ends
// the run from 116 (3000 + 14).
static_assert(kSeSuffix[203] == 5010 && kSeSuffix[65] == 6 && kSeSuffix[130] == 3014);

// No seNo is common in the shipped table.
constexpr bool IsCommonSe(std::int32_t) {
    return false;
}

// Variation groups: per group four seNo lists, for kind 0, kinds 1-2, kinds 3-4, and every kind.
struct SeList {
    const std::int16_t* values = nullptr;
    std::uint16_t count = 0;
};
// KindList maps a kind to an index of byKind; the raw kind is not the index. The base list is
// drawn from together with the kind's list and is not just a fallback.
struct SeVariation {
    SeList byKind[3];
    SeList base;
};

constexpr std::int16_t kPlayerHitKind0[] = {3, 4};
constexpr std::int16_t kPlayerHitKind12[] = {5, 6, 7};
constexpr std::int16_t kPlayerHitBase[] = {8};
constexpr std::int16_t kEnemyHitBase[] = {3, 4};

// Group 0 of each table: the hit cries the sample characters use; the other groups hold no lists.
constexpr std::array<SeVariation, 49> kPlayerVariations = [] {
    // The counts are written by hand and must match the arrays. In group 0, kind 0 draws from 3, 4
    // and 8, kind 1 from 5, 6, 7 and 8, and kind 3 from 8 alone. The empty groups count 0, so a
    // random pick from them returns -1.
    std::array<SeVariation, 49> v{};
    v[0].byKind[0] = {kPlayerHitKind0, 2};
    v[0].byKind[1] = {kPlayerHitKind12, 3};
    v[0].base = {kPlayerHitBase, 1};
    return v;
}();
constexpr std::array<SeVariation, 47> kEnemyVariations = [] {
    std::array<SeVariation, 47> v{};
    v[0].base = {kEnemyHitBase, 2};
    return v;
}();

// Characters 0 to 69 use the player table and other numbers the enemy one. The result is null for
// a group past the end of the chosen table: group 47 exists for players, who have 49 groups, but
// not for enemies, who have 47.
const SeVariation* VariationOf(const CharaSeState& record, std::int32_t group) {
    if (group < 0) {
        return nullptr;
    }
    if (record.chara >= 0 && record.chara < 70) {
        return group < static_cast<std::int32_t>(kPlayerVariations.size())
                   ? &kPlayerVariations[static_cast<std::size_t>(group)]
                   : nullptr;
    }
    return group < static_cast<std::int32_t>(kEnemyVariations.size())
               ? &kEnemyVariations[static_cast<std::size_t>(group)]
               : nullptr;
}

// Null for a kind outside 0 to 4. The callers take that as an empty list, which leaves the base
// list to draw from.
const SeList* KindList(const SeVariation& v, std::int32_t kind) {
    switch (kind) {
    case 0:
        return &v.byKind[0];
    case 1:
    case 2:
        return &v.byKind[1];
    case 3:
    case 4:
        return &v.byKind[2];
    default:
        return nullptr;
    }
}

// The slot to claim: the first free one, or the oldest of the lowest kind when all are used (its id
// stopped and the slot freed). Under the lock.
std::int32_t ClaimSlot() {
    // The slot is only picked here. The caller must fill it and raise slotCount under the same
    // lock, or the next claim returns the same index.
    if (g_se.slotCount < CDefSound::kSeSlotCount) {
        for (std::int32_t i = 0; i < CDefSound::kSeSlotCount; ++i) {
            if (!g_se.slots[static_cast<std::size_t>(i)].used) {
                return i;
            }
        }
    }
    std::int32_t victim = -1;
    for (std::int32_t i = 0; i < CDefSound::kSeSlotCount; ++i) {
        const SeSlot& slot = g_se.slots[static_cast<std::size_t>(i)];
        if (!slot.used) {
            continue;
        }
        if (victim < 0) {
            victim = i;
            continue;
        }
        const SeSlot& best = g_se.slots[static_cast<std::size_t>(victim)];
        // Kind outweighs age: with kinds 1, 0, 0 and ages 9, 2, 5 the third slot goes. A tie in
        // both keeps the lower index.
        if (slot.kind < best.kind || (slot.kind == best.kind && slot.age > best.age)) {
            victim = i;
        }
    }
    if (victim < 0) {
        return -1;
    }
    SeSlot& slot = g_se.slots[static_cast<std::size_t>(victim)];
    CSound::StopById(slot.id);
    slot = SeSlot{};
    --g_se.slotCount;
    return victim;
}

// Does nothing for a free slot, so slotCount drops once per voice.
void FreeSlot(SeSlot& slot) {
    if (slot.used) {
        slot = SeSlot{};
        --g_se.slotCount;
    }
}

// Moves the kit's listener to the eye of the game camera and stores that eye for TooFar and
// RequestPosSe. Without a camera the kit's listener is left as it was and only hasCamera changes.
// Update3DSound holds the lock around it.
void UpdateListener() {
    CCameraCtrl* ctrl = CCameraCtrl::GetActive();
    std::uint32_t kind = 0;
    Vyxlib::CCamera* camera = ctrl != nullptr ? ctrl->GetCamera(&kind) : nullptr;
    if (camera == nullptr) {
        g_se.hasCamera = false;
        return;
    }
    Vector4 eye{};
    Vector4 look{};
    camera->GetEye(&eye, false);
    camera->GetTarget(&look, false);
    const SoundVector position = ToSound(eye);
    g_se.camera = position;
    g_se.hasCamera = true;
    SoundVector front{look.x - eye.x, look.y - eye.y, look.z - eye.z};
    const float length = std::sqrt(front.x * front.x + front.y * front.y + front.z * front.z);
    // An eye that sits on its target gives length 0; the fixed direction then avoids a division by
    // zero and a listener full of NaN.
    front = length > 0.0f ? SoundVector{front.x / length, front.y / length, front.z / length}
                          : SoundVector{0.0f, 0.0f, 1.0f};
    // Only a camera with a target, and not of the stream kind, hands the kit a focus point;
    // otherwise the focus is null.
    if (ctrl->m_pTarget != nullptr && kind != CAMERA_KIND_STREAM) {
        const SoundVector focus = ToSound(ctrl->m_pTarget->m_vPos);
        CSound::Set3DListener(&position, &front, &focus, 1.0f, 0.0f);
    } else {
        CSound::Set3DListener(&position, &front, nullptr, 0.0f, 0.0f);
    }
}

} // namespace

// Starts a sound and books its slot in one locked step. The result is -1 for a negative id, for an
// id that already holds kSeCopyLimit slots, or when the kit gives no handle. A null position
// selects the plain Play. CountSeSlots takes the same lock again inside, so the lock has to stay
// re-entrant.
SoundHandle CDefSound::PlaySeAt(SoundId id, std::uint32_t kind, const SoundVector* position,
                                const SoundVector* velocity) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // Checked before the claim, because ClaimSlot may stop another voice to make room.
    if (id < 0 || CountSeSlots(id) >= kSeCopyLimit) {
        return -1;
    }
    const std::int32_t index = ClaimSlot();
    if (index < 0) {
        return -1;
    }
    const SoundHandle handle = position != nullptr
                                   ? CSound::Play3D(id, position, velocity, 0, 1.0f, 1, 0, 0, kSePlayer)
                                   : CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kSePlayer, -1);
    if (handle < 0) {
        return -1;
    }
    g_se.slots[static_cast<std::size_t>(index)] = {true, id, kind, 0.0f, handle};
    ++g_se.slotCount;
    return handle;
}

// Holds the lock over the distance test and the start, so the stored camera cannot change between
// them. That camera dates from the last listener update.
SoundHandle CDefSound::PlaySeNear(SoundId id, std::uint32_t kind, const SoundVector* position,
                                  const SoundVector* velocity) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (TooFar(position)) {
        return -1;
    }
    return PlaySeAt(id, kind, position, velocity);
}

// Files a request that Update3DSound starts later; nothing sounds here. Returns the entry's index,
// or -1 for a negative id, a position too far away or a full table. Position and velocity are
// copied, so the caller's vectors need not outlive the call. A position without a velocity gets
// the upward unit vector.
std::int32_t CDefSound::RequestPosSe(SoundId id, std::int32_t, const SoundVector* position,
                                     const SoundVector* velocity) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (id < 0 || TooFar(position)) {
        return -1;
    }
    const SoundVector up{0.0f, 1.0f, 0.0f};
    // The whole table is searched for a live entry of this id before a free one is taken. Taking
    // the first gap at once could give one id two entries and undo the merging.
    for (std::int32_t i = 0; i < kPosSeCount; ++i) {
        PosSe& entry = g_se.pos[static_cast<std::size_t>(i)];
        if (entry.life <= 0.0f || entry.id != id) {
            continue;
        }
        ++entry.requests;
        // Of repeated requests the place nearest the camera wins, and the next start uses it; a
        // voice already sounding is not moved. The entry's life is not renewed here, only by a
        // start.
        if (position != nullptr && entry.hasPosition && g_se.hasCamera &&
            DistanceSq(*position, g_se.camera) < DistanceSq(entry.position, g_se.camera)) {
            entry.position = *position;
            entry.velocity = velocity != nullptr ? *velocity : up;
        }
        return i;
    }
    for (std::int32_t i = 0; i < kPosSeCount; ++i) {
        PosSe& entry = g_se.pos[static_cast<std::size_t>(i)];
        if (entry.life > 0.0f) {
            continue;
        }
        entry = PosSe{};
        entry.id = id;
        entry.life = kPosSeLife;
        entry.requests = 1;
        if (position != nullptr) {
            entry.hasPosition = true;
            entry.position = *position;
            entry.velocity = velocity != nullptr ? *velocity : up;
        }
        ++g_se.posCount;
        return i;
    }
    return -1;
}

// The regular pass, in an order that counts: the listener first, so that new positional starts
// meet the current camera, then the requests that are due, then the slots of ended voices, and
// last the waiting caption.
void CDefSound::Update3DSound() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    const float step = Vyxlib::GetGameTime().frameFactorCopy;
    UpdateListener();
    for (PosSe& entry : g_se.pos) {
        if (entry.life <= 0.0f) {
            continue;
        }
        // Starts on the entry's first pass and then whenever requests has passed a multiple of 3.
        // With played at 1, a second request compares 0 with 0 and stays silent, while a third
        // compares 0 with 1 and starts again. Several requests between two updates still give one
        // start, and a start that PlaySeAt refuses counts as played.
        if (entry.played == 0 || entry.played / 3 != entry.requests / 3) {
            PlaySeAt(entry.id, 0, entry.hasPosition ? &entry.position : nullptr,
                     entry.hasPosition ? &entry.velocity : nullptr);
            entry.played = entry.requests;
            entry.life = kPosSeLife;
        }
        entry.life -= step;
        if (entry.life <= 0.0f) {
            --g_se.posCount;
        }
    }
    // Voices that ended by themselves give back their slots here. The id is compared as well as
    // the handle, to catch a handle that now belongs to another sound.
    for (SeSlot& slot : g_se.slots) {
        if (!slot.used) {
            continue;
        }
        // A start is still preparing until the kit's next tick: it keeps its slot unaged.
        if (!CSound::IsHandleLive(slot.handle) || CSound::GetHandleSoundId(slot.handle) != slot.id) {
            FreeSlot(slot);
        } else if (CSound::IsHandlePlaying(slot.handle)) {
            slot.age += step;
        } else if (!CSound::IsHandlePrep(slot.handle)) {
            FreeSlot(slot);
        }
    }
    if (g_se.caption[0] != '\0') {
        char cue[kCueNameBytes];
        // Copied out and cleared before the call, so one caption is shown once.
        std::memcpy(cue, g_se.caption, sizeof(cue));
        g_se.caption[0] = '\0';
        CDefSound::ShowVoiceCaption(cue);
    }
}

// Queued sounds go straight to the kit and take no slot, so neither the copy limit nor eviction
// touches them. The queue is emptied as a whole and AddSeQueue fills it from the front, so entries
// run in the order they were added.
void CDefSound::UpdateSeQueue() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    for (QueueEntry& entry : g_se.queue) {
        if (entry.operation == 1) {
            CSound::Play(entry.id, 0.0f, 1.0f, 1.0f, 1, kSePlayer, -1);
        } else if (entry.operation == 2) {
            CSound::StopById(entry.id);
        }
        entry = QueueEntry{};
    }
    g_se.queueCount = 0;
}

// Returns the entry's index, or -1 for a full queue or an operation other than 1 and 2. An
// operation of 0 has to be refused because it marks a free entry.
std::int32_t CDefSound::AddSeQueue(std::uint32_t operation, SoundId id) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (operation != 1 && operation != 2) {
        return -1;
    }
    for (std::int32_t i = 0; i < kSeQueueCount; ++i) {
        QueueEntry& entry = g_se.queue[static_cast<std::size_t>(i)];
        if (entry.operation == 0) {
            entry = {operation, id};
            ++g_se.queueCount;
            return i;
        }
    }
    return -1;
}

// Forgets the slots, requests, queue, caption and camera, but stops no sound; a caller that wants
// silence has to stop the voices itself.
void CDefSound::ClearSeTables() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    g_se = SeTables{};
}

// A voice that has ended is still counted until the next Update3DSound frees its slot.
std::int32_t CDefSound::GetSeSlotCount() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return g_se.slotCount;
}

std::int32_t CDefSound::CountSeSlots(SoundId id) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t n = 0;
    for (const SeSlot& slot : g_se.slots) {
        n += slot.used && slot.id == id ? 1 : 0;
    }
    return n;
}

std::int32_t CDefSound::GetPosSeLiveCount() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return g_se.posCount;
}

// A result of 0 means there is no bank. The alternate form wins over the variant, just as in
// GetCharaSeName; the two orders must stay alike, or the name is looked up in the wrong bank.
// Character 2 gives 70 as a variant and 11 otherwise.
std::int32_t CDefSound::GetCharaSeBank(const CharaSeState& record, std::int32_t seNo) {
    if (record.chara < 0 || record.chara >= kCharaSeBankRows || seNo < 0 || seNo >= kCharaSeNoCount) {
        return 0;
    }
    const CharaSeBanks& row = kCharaSeBanks[static_cast<std::size_t>(record.chara)];
    if (row.main == 0) {
        return 0;
    }
    if (IsCommonSe(seNo)) {
        return row.common;
    }
    if (record.altForm != 0) {
        return row.alt;
    }
    return record.variant != 0 ? row.variant : row.main;
}

// Character 2 with seNo 27 gives pl02_act_c_01000, or pl02b_act_c_01000 in the alternate form and
// ct02_act_c_01000 as a variant. The result is true even if snprintf had to cut the name, so dst
// needs room for the longest one, 17 characters and the terminator.
bool CDefSound::GetCharaSeName(const CharaSeState& record, std::int32_t seNo, char* dst, std::size_t size) {
    if (dst == nullptr || size == 0 || record.chara < 0 || record.chara >= kCharaSeBankRows || seNo < 0 ||
        seNo >= kCharaSeNoCount) {
        return false;
    }
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "_act_c_%05d", kSeSuffix[static_cast<std::size_t>(seNo)]);
    const std::int32_t c = record.chara;
    if (c < 70) {
        if (record.altForm != 0) {
            std::snprintf(dst, size, "%s%02db%s", "pl", c, suffix);
        } else if (record.variant != 0) {
            std::snprintf(dst, size, "ct%02d%s", c == 24 ? 23 : c, suffix);
        } else {
            std::snprintf(dst, size, "%s%02d%s", "pl", c, suffix);
        }
        return true;
    }
    // The numbering skips 13: character 82 gives zk12 and 83 gives zk14, while 90 is back on the
    // plain difference with zk20. Character 86 is set to 16 and so shares zk16 with 85, matching
    // their common bank 62; 89 and 90 likewise share zk20 and bank 66.
    std::int32_t n = c - 70;
    if (c >= 83 && c <= 89) {
        n += 1;
    }
    if (c == 86) {
        n = 16;
    }
    std::snprintf(dst, size, "%s%02d%s", "zk", n, suffix);
    return true;
}

// Keeps a character to one tracked sound at a time through its record. The record's last id and
// priority change only when a start succeeds, and the lock spans the lookup, the stop of the old
// sound and the start of the new one.
SoundHandle CDefSound::PlayCharaSe(CharaSeState* record, std::int32_t seNo, const SoundVector* position,
                                   const SoundVector* velocity) {
    if (record == nullptr) {
        return -1;
    }
    const std::int32_t bank = GetCharaSeBank(*record, seNo);
    char name[kCueNameBytes];
    if (bank == 0 || !GetCharaSeName(*record, seNo, name, sizeof(name))) {
        return -1;
    }
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    std::int32_t cue = CSound::GetCueIdInAcb(bank, name);
    if (cue < 0) {
        // A negative cue merged into the id would set its upper bits and wipe out the bank. With
        // this value bank 9 gives 0x97FFF.
        cue = kMissingCue;
    }
    const SoundId id = (bank << 16) | cue;
    const std::int32_t priority = CSound::GetCuePriority(name);
    if (record->lastSe >= 0 && CSound::IsPlay(record->lastSe)) {
        // A running sound yields to one of equal or higher priority, but the same id is not
        // restarted over itself.
        if (record->priority > priority || record->lastSe == id) {
            return -1;
        }
        CSound::StopById(record->lastSe);
    }
    const SoundHandle handle = PlaySeNear(id, 1, position, velocity);
    if (handle >= 0) {
        record->lastSe = id;
        record->common = IsCommonSe(seNo) ? 1 : 0;
        record->priority = priority;
        // There is one caption buffer, so a second start before the next Update3DSound replaces
        // the first name.
        std::memcpy(g_se.caption, name, sizeof(name));
    }
    return handle;
}

// Counts what PlayCharaSeRandom can draw from. Player group 0 with kind 1 gives 3 + 1 = 4; enemy
// group 0 gives 2 for any kind.
std::int32_t CDefSound::GetCharaSeCount(const CharaSeState* record, std::int32_t group, std::int32_t kind) {
    const SeVariation* v = record != nullptr ? VariationOf(*record, group) : nullptr;
    if (v == nullptr) {
        return 0;
    }
    const SeList* list = KindList(*v, kind);
    return (list != nullptr ? list->count : 0) + v->base.count;
}

SoundHandle CDefSound::PlayCharaSeRandom(CharaSeState* record, std::int32_t group, std::int32_t kind,
                                         std::int32_t, const SoundVector* position,
                                         const SoundVector* velocity) {
    const SeVariation* v = record != nullptr ? VariationOf(*record, group) : nullptr;
    if (v == nullptr) {
        return -1;
    }
    const SeList* list = KindList(*v, kind);
    const std::int32_t own = list != nullptr ? list->count : 0;
    const std::int32_t n = own + v->base.count;
    if (n < 1) {
        return -1;
    }
    // The draw runs over both lists laid end to end. For player group 0 and kind 1, own is 3 and n
    // is 4: a draw of 0 to 2 picks seNo 5, 6 or 7, and 3 becomes index 0 of the base list, seNo 8.
    std::int32_t r = static_cast<std::int32_t>(Vyxlib::Random() % static_cast<std::uint32_t>(n));
    const SeList& pick = r < own ? *list : v->base;
    if (r >= own) {
        r -= own;
    }
    SoundHandle handle = PlayCharaSe(record, pick.values[r], position, velocity);
    // PlayCharaSe refuses a cry that is still sounding, so a list of three or more gets one more
    // try with its next entry, wrapping from index 2 of 3 back to 0.
    if (handle < 0 && pick.count >= 3) {
        handle = PlayCharaSe(record, pick.values[(r + 1) % pick.count], position, velocity);
    }
    return handle;
}

// The record keeps lastSe after the stop. PlayCharaSe asks IsPlay before it heeds that id, so a
// stopped sound blocks nothing.
void CDefSound::StopCharaSe(const CharaSeState* record) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    if (record != nullptr && record->lastSe >= 0 && CSound::IsPlay(record->lastSe)) {
        CSound::StopById(record->lastSe);
    }
}
