// The menu rooms' music (file 10548) and the characters' music names.
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Sound/DefSound.h"
#include "Game/Sound/SoundGameWork.h"
#include "Game/Sound/SoundLock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using CriLib::CSound;
using platform::os::DebugPrint;

// Layout of the room table: an 8-byte header, then 48-byte records grouped by scene. The cue name
// takes a record's last 16 bytes, from offset 32.
constexpr std::uint32_t kRoomHeaderBytes = 8;
constexpr std::uint32_t kRoomRecordBytes = 48;
constexpr std::uint32_t kRoomNameOffset = 32;
constexpr std::int32_t kRoomPlayer = 0;

struct RoomMusic {
    std::int32_t scene = -1; // under the sound lock
    SoundHandle handle = -1;
};

// Shared by the four room music methods below, each of which holds CDefSoundLock while it touches
// it. The scene is kept beside the handle so the cue can be looked up again when there is no
// handle to stop.
RoomMusic g_room;

// The cue name of a scene's record, clamped to the scene's records; null when the table is missing or
// does not hold the record.
const char* RoomCueName(std::int32_t scene, std::int32_t record) {
    // The returned pointer points straight into the loaded file, not into a copy, so it is usable
    // only while that file's data stays loaded.
    std::uint64_t size = 0;
    const auto* bytes =
        static_cast<const std::uint8_t*>(CResManager::GetData(CDefSound::kRoomTableFile, &size));
    if (bytes == nullptr || scene < 0) {
        return nullptr;
    }
    // This test must come before the subtraction further down: size is unsigned, so a file under 8
    // bytes would wrap to a huge record count and pass the range test.
    if (size < kRoomHeaderBytes) {
        DebugPrint("RequestBGM: room table of %llu bytes has no header\n",
                   static_cast<unsigned long long>(size));
        return nullptr;
    }
    // The signed 32-bit value at byte 4 is the number of records per scene. Zero or less is
    // refused, since the clamp below needs a range of at least one record.
    std::int32_t perScene = 0;
    std::memcpy(&perScene, bytes + 4, 4);
    if (perScene <= 0) {
        DebugPrint("RequestBGM: room table gives %d records per scene\n", perScene);
        return nullptr;
    }
    // Records of a scene lie side by side. With 4 per scene, scene 2 record 1 is index 9, and its
    // name starts at 8 + 9 * 48 + 32 = byte 472. A record number of 7 would be clamped to 3, the
    // scene's last. The product is taken in 64 bits so a large scene number cannot overflow.
    record = std::clamp(record, 0, perScene - 1);
    const std::uint64_t index = static_cast<std::uint64_t>(scene) * static_cast<std::uint64_t>(perScene) +
                                static_cast<std::uint64_t>(record);
    // Only whole records count: a 488-byte file holds (488 - 8) / 48 = 10, so index 10 is refused.
    if (index >= (size - kRoomHeaderBytes) / kRoomRecordBytes) {
        DebugPrint("RequestBGM: scene %d record %d passes the room table's %llu bytes\n", scene, record,
                   static_cast<unsigned long long>(size));
        return nullptr;
    }
    const auto* name =
        reinterpret_cast<const char*>(bytes + kRoomHeaderBytes + index * kRoomRecordBytes + kRoomNameOffset);
    // The name must end within its own 16 bytes; otherwise reading it as a string would run on
    // into the next record or past the end of the file.
    if (std::memchr(name, 0, kRoomRecordBytes - kRoomNameOffset) == nullptr) {
        DebugPrint("RequestBGM: scene %d record %d has no end to its cue name\n", scene, record);
        return nullptr;
    }
    return name;
}

// Picks the scene's record by its clear count: 0 or 1 gives record 0, 3 gives record 2, and counts
// beyond the scene's records stay on the last. Without the hook the count is 0. A missing table, a
// bad record or an empty name gives -1. The callers hold the sound lock.
SoundId RoomCue(std::int32_t scene) {
    const auto& hooks = GetSoundGameWorkHooks();
    const std::int32_t cleared = hooks.missionClearNum != nullptr ? hooks.missionClearNum(scene) : 0;
    const char* name = RoomCueName(scene, std::max(cleared - 1, 0));
    return name != nullptr && name[0] != '\0' ? CSound::GetSoundId(name) : -1;
}

struct BgmName {
    const char* name;
    const char* alt;
};

// Both name tables are built once, on the first call, and the returned pointers refer to that
// static storage. A number outside 0..69 reads as character 0, "bgm119". Characters 35 to 69 have
// no row and yield an empty name.
BgmName CharaBgm(std::int32_t chara) {
    static const std::array<std::array<char, 8>, 70> kNames = [] {
        std::array<std::array<char, 8>, 70> n{};
        // A three-digit name takes seven bytes with its terminator, so it fits the eight-byte
        // slot.
        const auto set = [&n](int c, int number) {
            std::snprintf(n[static_cast<std::size_t>(c)].data(), 8, "bgm%03d", number);
        };
        for (int c = 0; c <= 24; ++c) {
            set(c, 119 + c);
        }
        const std::pair<int, int> rows[] = {{25, 144}, {26, 145}, {27, 166}, {28, 167}, {29, 146},
                                            {30, 147}, {31, 148}, {32, 149}, {33, 172}, {34, 173}};
        for (const auto& [c, number] : rows) {
            set(c, number);
        }
        return n;
    }();
    // Alternate names exist for characters 0 to 19 ("bgm014" to "bgm033"), 25 and 26. The other
    // slots stay zeroed, and GetBgmName reads that empty string as "no alternate".
    static const std::array<std::array<char, 8>, 70> kAlts = [] {
        std::array<std::array<char, 8>, 70> n{};
        for (int c = 0; c <= 19; ++c) {
            std::snprintf(n[static_cast<std::size_t>(c)].data(), 8, "bgm%03d", 14 + c);
        }
        std::snprintf(n[25].data(), 8, "bgm034");
        std::snprintf(n[26].data(), 8, "bgm035");
        return n;
    }();
    if (chara < 0 || chara >= 70) {
        chara = 0;
    }
    return {kNames[static_cast<std::size_t>(chara)].data(), kAlts[static_cast<std::size_t>(chara)].data()};
}

} // namespace

void CDefSound::RequestBGM(std::int32_t scene) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    g_room.scene = scene;
    const SoundId id = RoomCue(scene);
    // A cue that is already playing goes on without a restart. The handle is left as it was and
    // may be -1, which is why StopRoomBGM can also stop by cue id.
    if (id >= 0 && CSound::IsPlay(id)) {
        return;
    }
    g_room.handle = id >= 0 ? CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kRoomPlayer, -1) : -1;
}

void CDefSound::StopRoomBGM() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    // With no handle, the cue is worked out again from the stored scene and stopped by id. Before
    // any request the scene is -1, RoomCue gives -1 and nothing is stopped.
    if (g_room.handle < 0) {
        if (const SoundId id = RoomCue(g_room.scene); id >= 0 && CSound::IsPlay(id)) {
            CSound::StopById(id);
        }
    } else {
        if (!CSound::IsHandlePlaying(g_room.handle)) {
            return;
        }
        CSound::StopHandle(g_room.handle);
    }
    g_room = RoomMusic{};
}

SoundId CDefSound::GetRoomBgmID(std::int32_t scene) {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return RoomCue(scene);
}

SoundHandle CDefSound::GetRoomBgmHandle() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
    return g_room.handle;
}

// dst needs room for at least seven bytes; no size is passed or checked. An alternate that does
// not exist falls back to the normal name: character 20 gives "bgm139" whether or not alt is set.
void CDefSound::GetBgmName(std::int32_t chara, char* dst, bool alt) {
    if (dst == nullptr) {
        return;
    }
    const BgmName names = CharaBgm(chara);
    std::strcpy(dst, alt && names.alt[0] != '\0' ? names.alt : names.name);
}

// --- Stage music ---

namespace {

// One row per stage music number, or per number and mission phase. The three ids are indexed by
// MusicSet.
struct StageBgmRowA {
    std::int16_t music;
    std::int8_t phase; // -1 any
    std::array<SoundId, 3> ids;
};

constexpr std::array<SoundId, 3> X3(SoundId id) {
    return {id, id, id};
}

constexpr StageBgmRowA kStageBgmA[] = {
    {1, -1, X3(0x50018)},
    {6, -1, {0x50031, 0x70004, 0x60051}},
    {8, -1, {0x50020, 0x70005, 0x60052}},
    {19, -1, {0x50024, 0x70009, 0x60056}},
    {20, -1, {0x50020, 0x70005, 0x60052}},
    {21, -1, {0x50023, 0x70008, 0x60055}},
    {22, -1, {0x50024, 0x70009, 0x60056}},
    {33, -1, {0x50022, 0x70007, 0x60054}},
    {34, -1, {0x50024, 0x70009, 0x60056}},
    {35, -1, {0x50021, 0x70006, 0x60053}},
    {36, -1, {0x50023, 0x70008, 0x60055}},
    {37, -1, X3(0x50019)},
    {38, -1, X3(0x50034)},
    {40, -1, X3(0x50032)},
    {42, -1, X3(0x50018)},
    {43, -1, {0x50021, 0x70006, 0x60053}},
    {52, -1, {0x50023, 0x70008, 0x60055}},
    {54, -1, {0x5001D, 0x70003, 0x60050}},
    {57, -1, X3(0x60080)},
    {58, -1, {0x5001B, 0x70001, 0x6004E}},
    {59, -1, {0x5001C, 0x70002, 0x6004F}},
    {60, -1, {0x5001D, 0x70003, 0x60050}},
    {61, -1, {0x50031, 0x70004, 0x60051}},
    {62, -1, {0x5001A, 0x70000, 0x6004D}},
    {64, -1, X3(0x5000F)},
    {65, -1, {0x50023, 0x70008, 0x60055}},
    {66, -1, {0x50031, 0x70004, 0x60051}},
    {68, -1, {0x50024, 0x70009, 0x60056}},
    {71, -1, {0x50031, 0x70004, 0x60051}},
    {74, -1, X3(0x50019)},
    {75, -1, {0x5001B, 0x70001, 0x6004E}},
    {76, -1, {0x5001C, 0x70002, 0x6004F}},
    {77, -1, {0x5001D, 0x70003, 0x60050}},
    {78, -1, {0x50031, 0x70004, 0x60051}},
    {79, -1, X3(0x50034)},
    {80, 0, X3(0x50007)},
    {80, 2, X3(0x50007)},
    {80, 4, X3(0x50007)},
    {80, 6, X3(0x50007)},
    {81, -1, X3(0x50000)},
    {111, -1, {0x70012, 0x70012, 0x6005F}},
    {114, -1, {0x70013, 0x70013, 0x60060}},
    {116, -1, {0x70012, 0x70012, 0x6005F}},
    {118, -1, {0x50022, 0x70007, 0x60054}},
    {119, -1, X3(0x80009)},
    {120, -1, {0x7000C, 0x7000C, 0x60059}},
    {121, -1, {0x70011, 0x70011, 0x6005E}},
    {124, -1, {0x50006, 0x70015, 0x60067}},
    {125, -1, X3(0x6004B)},
    {127, -1, X3(0x60062)},
    {128, -1, {0x7000F, 0x7000F, 0x6005C}},
    {129, -1, X3(0x8000A)},
    {130, 0, {0x70011, 0x70011, 0x6005E}},
};

// One row per character: the theme, played when the caller prefers it and the character is not
// transformed, and otherwise one id for each music set.
struct StageBgmRowB {
    std::int16_t chara;
    SoundId theme; // -1 none
    std::array<SoundId, 3> ids;
};

constexpr auto kStageBgmB = [] {
    std::array<StageBgmRowB, 31> rows{};
    std::size_t n = 0;
    const auto add = [&](int chara, SoundId theme, std::array<SoundId, 3> ids) {
        rows[n++] = {static_cast<std::int16_t>(chara), theme, ids};
    };
    add(0, 0x5002C, {0x5001A, 0x70000, 0x6004D});
    add(1, 0x5002D, {0x5001B, 0x70001, 0x6004E});
    add(2, 0x5002E, {0x5001C, 0x70002, 0x6004F});
    add(3, 0x5002F, {0x5001D, 0x70003, 0x60050});
    add(4, 0x50030, {0x5001E, 0x70004, 0x60051});
    add(5, 0x50001, {0x50020, 0x70005, 0x60052});
    add(6, 0x50002, {0x50021, 0x70006, 0x60053});
    add(7, 0x50003, {0x50022, 0x70007, 0x60054});
    add(8, 0x50004, {0x50023, 0x70008, 0x60055});
    add(9, 0x50005, {0x50024, 0x70009, 0x60056});
    // Characters 10 to 14 share one theme and have consecutive ids: character 12 gets 0x7000C in
    // sets 0 and 1, and 0x60059 in set 2.
    for (int i = 0; i < 5; ++i) {
        add(10 + i, 0x80003, {0x7000A + i, 0x7000A + i, 0x60057 + i});
    }
    for (int i = 0; i < 5; ++i) {
        add(15 + i, 0x80005, {0x7000F + i, 0x7000F + i, 0x6005C + i});
    }
    add(21, 0x6004B, X3(0x60062));
    add(25, 0x50032, {0x5001F, 0x70014, 0x60066});
    add(26, 0x50000, {0x50006, 0x70015, 0x60067});
    add(33, 0x80006, X3(0x80009));
    add(34, 0x80007, X3(0x8000A));
    // Characters 38 to 41 have no theme, so a request that prefers it falls through to the stage
    // table.
    for (int i = 0; i < 4; ++i) {
        add(38 + i, -1, X3(0x5003A + i));
    }
    add(47, 0x6004B, X3(0x60062));
    add(48, 0x6004B, X3(0x60062));
    // The table is evaluated at compile time, so reaching this throw stops the build. A row left
    // zeroed would read as character 0 with id 0 and, since the last match wins in the lookup,
    // would replace that character's real row. Change the array size together with the add calls.
    if (n != rows.size()) {
        throw "table B has unfilled rows";
    }
    return rows;
}();

// Last fallback, by stage number, with both ends of the range included. The ranges do not overlap,
// so their order is free; keep it so, because the lookup takes the last match.
struct StageBgmRowC {
    std::int16_t first;
    std::int16_t last;
    SoundId id;
};

constexpr StageBgmRowC kStageBgmC[] = {
    {0, 0, 0x6003D},   {1, 2, 0x6003E},   {21, 21, 0x6003E}, {23, 23, 0x6003E}, {26, 26, 0x6003E},
    {51, 53, 0x6003E}, {3, 4, 0x60080},   {54, 56, 0x60080}, {74, 75, 0x60080}, {5, 6, 0x60040},
    {7, 8, 0x60041},   {9, 10, 0x60042},  {11, 11, 0x6004B}, {14, 14, 0x60044}, {15, 15, 0x60049},
    {70, 70, 0x60049}, {17, 17, 0x60045}, {71, 71, 0x60045}, {18, 18, 0x80000}, {69, 69, 0x80000},
    {57, 68, 0x50007},
};

constexpr std::int32_t kLoopPlayer = 2;
// A blend runs until its timer reaches 300, and the value is timer / 600, so one blend covers half
// of the 0..1 range.
constexpr float kBlendEnd = 300.0f;
constexpr float kBlendScale = 600.0f;

StageSoundHooks g_stageHooks;

// The boss loop: both layers' handles are kept so a restart stops them both.
struct BossLoop {
    std::int32_t lastPhase = 0;
    bool blending = false;
    float timer = 0.0f;
    SoundHandle loop = -1;
    SoundHandle final = -1;
};

// No function here takes the sound lock for this state, so calls that start or update the loop
// must stay on that one thread.
BossLoop g_boss; // update worker

// The result indexes three-element arrays, so a control type outside 0..2 is logged and mapped to
// 0 instead of reading past them.
std::size_t MusicSet() {
    const std::int32_t set = CGameCom::GetControlType();
    if (set < 0 || set > 2) {
        DebugPrint("CDefSound::GetStageBgmId: music set %d has no row; set 0 plays\n", set);
        return 0;
    }
    return static_cast<std::size_t>(set);
}

// Compared with the phase column of the first table. It is unrelated to the boss phase that drives
// the loop's blend.
std::int32_t MissionPhase() {
    return sMsnWrk.currentInfo;
}

// Starts the loop layer at `value` whatever still plays; the state begins afresh.
SoundHandle StartLoop(float value) {
    const SoundHandle handle = CSound::Play(CDefSound::kBossLoop, 0.0f, 1.0f, 1.0f, 1, kLoopPlayer, -1);
    // This forgets the final layer's handle as well, so a caller that wants that layer silent must
    // stop it first.
    g_boss = BossLoop{};
    if (handle >= 0) {
        CSound::SetLoopAisac(handle, value);
    }
    g_boss.loop = handle;
    return handle;
}

// Refuses with -1 while either layer plays, so the loop is never doubled and the running blend
// state is kept.
SoundHandle PlayLoopOnce(float value) {
    if (CSound::IsPlay(CDefSound::kBossLoop) || CSound::IsPlay(CDefSound::kBossFinal)) {
        return -1;
    }
    return StartLoop(value);
}

} // namespace

void SetStageSoundHooks(const StageSoundHooks& hooks) {
    g_stageHooks = hooks;
}

SoundId CDefSound::GetStageBgmId(std::int32_t musicNo, std::int32_t chara, std::int32_t stage,
                                 bool transformed, bool preferTheme, bool* found) {
    // With preferTheme, found reports whether the music table or the mission override decided the
    // music; a result from the character or stage table leaves it false. Without preferTheme it is
    // true from the start.
    bool matched = !preferTheme;
    const std::size_t set = MusicSet();
    SoundId id = -1;
    const std::int32_t phase = MissionPhase();
    // Sources are tried in order, each only while id is negative: music number, mission override,
    // character, stage. Music 6 in set 1 gives 0x70004. Music 80 in phase 1 matches no row and
    // goes on to the override.
    for (const StageBgmRowA& row : kStageBgmA) {
        if (row.music == musicNo && (row.phase < 0 || row.phase == phase)) {
            id = row.ids[set];
            matched = true;
        }
    }
    if (id < 0 && sMsnWrk.musicOverride != 0) {
        id = sMsnWrk.musicOverrideId;
        matched = true;
    }
    if (id < 0) {
        // If no earlier source matched, character 12 in set 2 gives 0x60059, or its theme 0x80003
        // when preferTheme is set and it is not transformed. Character 38 with preferTheme gets -1
        // here, so stage 60 then supplies 0x50007.
        for (const StageBgmRowB& row : kStageBgmB) {
            if (row.chara == chara) {
                id = preferTheme && !transformed ? row.theme : row.ids[set];
            }
        }
    }
    if (id < 0) {
        for (const StageBgmRowC& row : kStageBgmC) {
            if (stage >= row.first && stage <= row.last) {
                id = row.id;
            }
        }
    }
    // Applied last, so this mode replaces whatever the tables chose; found keeps the value it
    // already had.
    if (GetPlayWork().gameMode == 1) {
        id = kSpecialModeBgm;
    }
    if (found != nullptr) {
        *found = matched;
    }
    return id;
}

SoundHandle CDefSound::PlayAisacLoop() {
    return PlayLoopOnce(0.0f);
}

SoundHandle CDefSound::PlayAisacLoopHalf() {
    return PlayLoopOnce(0.5f);
}

// The caller must store the returned handle, since a return to phase 0 replaces it. A stopped
// handle, a missing hook or a phase outside 0..3 leaves the blend state untouched, so a running
// blend waits and resumes later.
SoundHandle CDefSound::UpdateAisacLoop(SoundHandle handle, float frameStep) {
    if (!CSound::IsHandlePlaying(handle)) {
        return handle;
    }
    const std::int32_t p = g_stageHooks.bossPhase != nullptr ? g_stageHooks.bossPhase() : -1;
    if (p < 0 || p > 3) {
        return handle;
    }
    // Takes over a boss loop whose handle is not the one recorded, once its sound id confirms the
    // cue.
    if (g_boss.loop != handle && CSound::GetHandleSoundId(handle) == kBossLoop) {
        g_boss.loop = handle;
    }
    // A running blend finishes before a new phase is looked at; a change in the meantime is picked
    // up on a later call. Phase 1 moves the value from 0 to 0.5 and phase 2 from 0.5 to 1, so a
    // timer of 150 gives 0.25 or 0.75. The step that reaches 300 still writes its end value.
    if (g_boss.blending) {
        g_boss.timer = std::min(g_boss.timer + frameStep, kBlendEnd);
        g_boss.blending = g_boss.timer < kBlendEnd;
        const float value = g_boss.timer / kBlendScale;
        if (g_boss.lastPhase == 1) {
            CSound::SetLoopAisac(handle, value);
        } else if (g_boss.lastPhase == 2) {
            CSound::SetLoopAisac(handle, value + 0.5f);
        }
        return handle;
    }
    if (p == g_boss.lastPhase) {
        return handle;
    }
    SoundHandle keep = handle;
    switch (p) {
    case 0: {
        // Both layers stop and the loop starts again at once: the stopped records still read playing
        // until the wrapper's next update, so the playing test is not asked.
        CSound::StopHandle(handle);
        // The final layer must be stopped before StartLoop, which clears its handle.
        if (g_boss.final >= 0) {
            CSound::StopHandle(g_boss.final);
        }
        keep = StartLoop(0.0f);
        break;
    }
    case 1:
    case 2:
        // Only arms the blend; the first value is written on the next call, with the timer
        // starting from the zero set below.
        g_boss.blending = true;
        break;
    case 3:
        // The final layer plays over the loop; the loop's handle stays the one the scene keeps.
        g_boss.final = CSound::Play(kBossFinal, 0.0f, 1.0f, 1.0f, 1, kLoopPlayer, -1);
        g_boss.blending = false;
        break;
    default:
        break;
    }
    // Recorded after the switch because StartLoop resets the whole state. The blend branch reads
    // lastPhase to choose its half of the range.
    g_boss.lastPhase = p;
    g_boss.timer = 0.0f;
    return keep;
}
