// The menu rooms' music (file 10548) and the characters' music names.
#include "Engine/File/ResManager.h"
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

constexpr std::uint32_t kRoomHeaderBytes = 8;
constexpr std::uint32_t kRoomRecordBytes = 48;
constexpr std::uint32_t kRoomNameOffset = 32;
constexpr std::int32_t kRoomPlayer = 0;

struct RoomMusic {
    std::int32_t scene = -1; // under the sound lock
    SoundHandle handle = -1;
};

RoomMusic g_room;

// The cue name of a scene's record, clamped to the scene's records; null when the table is missing or
// does not hold the record.
const char* RoomCueName(std::int32_t scene, std::int32_t record) {
    std::uint64_t size = 0;
    const auto* bytes =
        static_cast<const std::uint8_t*>(CResManager::GetData(CDefSound::kRoomTableFile, &size));
    if (bytes == nullptr || scene < 0) {
        return nullptr;
    }
    if (size < kRoomHeaderBytes) {
        DebugPrint("RequestBGM: room table of %llu bytes has no header\n",
                   static_cast<unsigned long long>(size));
        return nullptr;
    }
    std::int32_t perScene = 0;
    std::memcpy(&perScene, bytes + 4, 4);
    if (perScene <= 0) {
        DebugPrint("RequestBGM: room table gives %d records per scene\n", perScene);
        return nullptr;
    }
    record = std::clamp(record, 0, perScene - 1);
    const std::uint64_t index = static_cast<std::uint64_t>(scene) * static_cast<std::uint64_t>(perScene) +
                                static_cast<std::uint64_t>(record);
    if (index >= (size - kRoomHeaderBytes) / kRoomRecordBytes) {
        DebugPrint("RequestBGM: scene %d record %d passes the room table's %llu bytes\n", scene, record,
                   static_cast<unsigned long long>(size));
        return nullptr;
    }
    const auto* name =
        reinterpret_cast<const char*>(bytes + kRoomHeaderBytes + index * kRoomRecordBytes + kRoomNameOffset);
    if (std::memchr(name, 0, kRoomRecordBytes - kRoomNameOffset) == nullptr) {
        DebugPrint("RequestBGM: scene %d record %d has no end to its cue name\n", scene, record);
        return nullptr;
    }
    return name;
}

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

BgmName CharaBgm(std::int32_t chara) {
    static const std::array<std::array<char, 8>, 70> kNames = [] {
        std::array<std::array<char, 8>, 70> n{};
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
    if (id >= 0 && CSound::IsPlay(id)) {
        return;
    }
    g_room.handle = id >= 0 ? CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kRoomPlayer, -1) : -1;
}

void CDefSound::StopRoomBGM() {
    Vyxlib::CMutexGuard guard(CDefSoundLock::Get());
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

void CDefSound::GetBgmName(std::int32_t chara, char* dst, bool alt) {
    if (dst == nullptr) {
        return;
    }
    const BgmName names = CharaBgm(chara);
    std::strcpy(dst, alt && names.alt[0] != '\0' ? names.alt : names.name);
}
