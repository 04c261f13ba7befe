// A game save whose dresses and party are broken at random, loaded with its fix-ups: every character
// set's file groups, its banks and the files its release frees are collected from the loaded dresses,
// and each file named lies inside the file table.
//
// The input is a list of six-byte patches over a new game's work: a character (70 and up: the
// party), a word of its dress (saved and worn), and the value.
#include "Engine/File/CharaResourceSet.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<GameWork> g_fresh;

void CheckFiles(const std::vector<CharaSetFile>& files) {
    for (const CharaSetFile& file : files) {
        if (file.m_id < 0 || file.m_id >= CResManager::kRecordCount) {
            std::abort();
        }
    }
}

void CheckIds(const std::vector<FileId>& files) {
    for (const FileId id : files) {
        if (id < 0 || id >= CResManager::kRecordCount) {
            std::abort();
        }
    }
}

// Returns the character patched, -1 for the party.
std::int32_t Patch(GameWork& image, const std::uint8_t* at) {
    std::int32_t value = 0;
    std::memcpy(&value, at + 2, 4);
    const std::uint32_t chara = at[0] % (kPlayableCount + 1);
    if (chara == kPlayableCount) {
        if (at[1] % 3 == 0) {
            image.player = static_cast<std::uint32_t>(value);
        } else {
            image.partner[at[1] % 3 - 1] = value;
        }
        return -1;
    }
    constexpr std::size_t kWords = sizeof(CharaDressData) / 4;
    const std::size_t offset = 4 * (at[1] % kWords);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&image.chara[chara].dress) + offset, &value, 4);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&image.savedDress[chara]) + offset, &value, 4);
    return static_cast<std::int32_t>(chara);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CGameCom::InitSystemWork();
    CGameCom::InitGameWork();
    g_fresh = std::make_unique<GameWork>(GetGameWork());
    CharaSetServices services;
    CGameCom::FillCharaSetServices(services);
    CharaResourceSet::SetServices(services);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 6 * 256) {
        return 0;
    }
    // One image for every run: a fresh megabyte each time would cost more than the run.
    static auto image = std::make_unique<GameWork>();
    std::memcpy(image.get(), g_fresh.get(), sizeof(GameWork));
    std::vector<bool> patched(kPlayableCount, false);
    for (std::size_t i = 0; i + 6 <= size; i += 6) {
        if (const std::int32_t chara = Patch(*image, data + i); chara >= 0) {
            patched[static_cast<std::size_t>(chara)] = true;
        }
    }
    CGameCom::AfterLoadGameData(image.get());

    CharaSetServices services;
    CGameCom::FillCharaSetServices(services);
    // Only the playable sets read a dress; the others are asked once, at the end.
    for (std::int32_t id = -1; id <= kPlayableCount; ++id) {
        CharaDress dress;
        std::memset(&dress, 0xFF, sizeof(dress));
        if (id >= 0 && id < kPlayableCount && !services.m_getDress(id, &dress)) {
            std::abort();
        }
        for (std::uint32_t mode = 0; mode < 2; ++mode) {
            for (const bool reduced : {false, true}) {
                std::vector<std::int32_t> banks;
                CheckFiles(CharaResourceSet::CollectSetFiles(id, mode, reduced, dress, &banks));
            }
        }
        for (const std::int32_t group : {-1, 6}) {
            CheckFiles(CharaResourceSet::CollectGroupFiles(id, group, 2, true, dress));
        }
        CheckIds(CharaResourceSet::CollectReleaseFiles(id, dress));
        if (id >= 0 && id < kPlayableCount && patched[static_cast<std::size_t>(id)]) {
            for (std::int32_t slot = -1; slot <= 17; ++slot) {
                (void)GetDressValue(slot, id);
            }
        }
    }
    const CharaDress none{};
    for (const std::int32_t id : {70, 83, 95, 101, kCharaSetCount}) {
        CheckFiles(CharaResourceSet::CollectSetFiles(id, 2, false, none, nullptr));
        CheckIds(CharaResourceSet::CollectReleaseFiles(id, none));
    }
    for (std::int32_t index = -1; index <= 3; ++index) {
        const std::int32_t chara = services.m_getPartyChara(index);
        if (chara < -1 || chara >= kPlayableCount) {
            std::abort();
        }
    }
    return 0;
}
