/*
 * Turns characters, costume sets and backgrounds into file numbers, and requests or frees those
 * files. Add records characters per layer, then repeated UpdateLoad calls request their files,
 * pausing while the loader is busy, until one returns true. Request marks in m_loaded what it
 * asked for, and Release frees only marked files unless m_roomMode is set. Freeing works out the
 * file numbers again from the play work, so the dress data must be the same as when the files were
 * requested. Backgrounds use separate lists without marks and are requested and freed by their own
 * calls.
 */
#include "Adv/Script/CharaResourceTable.h"

#include "Adv/Script/AdvScriptCtrl.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"

namespace {

CharaResourceTable g_table;

constexpr std::int32_t kSharedFiles[2] = {10305, 10306};

// Ids 95 and 96 fall in the gap. For ids without files ResId leaves every entry at -1, which
// Request and Release treat as no file.
bool HasFiles(std::int32_t chara) {
    return (chara >= 0 && chara <= 94) || (chara >= 97 && chara <= 101);
}

CharaResID ResId(std::int32_t chara) {
    CharaResID id{};
    for (std::int32_t& v : id.id) {
        v = -1;
    }
    if (HasFiles(chara)) {
        CGameCom::SetupCharaResIDFromPlay(&id, chara);
    }
    return id;
}

// Indexes without a range check; RequestAccessoryFiles calls HasFiles first.
const CharaDressData& Dress(std::int32_t chara) {
    return GetPlayWork().chara[chara].dress;
}

bool IsLoaded(std::int32_t file) {
    // The range tests come first so that IsBuilt is not asked about a number outside the records.
    return file >= 0 && file < CResManager::kRecordCount && CResManager::IsBuilt(file);
}

// The files of bits 0 to 22 of a character: base (group 1), costume of `set` (group 2), parts
// (group 4), each handed to `fn` with its bit.
template <typename Fn> void ForEachCoreFile(std::int32_t chara, std::int32_t set, std::uint32_t groups, Fn fn) {
    const CharaResID id = ResId(chara);
    if ((groups & 1u) != 0) {
        static constexpr std::int32_t kWords[6] = {0, 10, 4, 5, 6, 12};
        for (std::int32_t b = 0; b < 6; ++b) {
            fn(b, id.id[kWords[b]]);
        }
        if (chara < 70 || (chara >= 97 && chara <= 101)) {
            // The two formulas join up: character 69 gives 10379 and character 97 gives 10380.
            // Characters 70 to 94 have no file for bit 6.
            fn(6, chara >= 97 ? 10283 + chara : 10310 + chara);
        }
    }
    if ((groups & 2u) != 0) {
        static constexpr std::int32_t kSet0[3] = {14, 40, 44};
        static constexpr std::int32_t kSet1[3] = {16, 41, 45};
        for (std::int32_t i = 0; i < 3; ++i) {
            // Set 2 means both costumes. They use separate bits, 7 to 9 and 10 to 12, so one can
            // be released without disturbing the marks of the other.
            if (set == 0 || set == 2) {
                fn(7 + i, id.id[kSet0[i]]);
            }
            if (set == 1 || set == 2) {
                fn(10 + i, id.id[kSet1[i]]);
            }
        }
    }
    if ((groups & 4u) != 0) {
        for (std::int32_t i = 0; i < 10; ++i) {
            fn(13 + i, id.id[48 + i]);
        }
    }
}

} // namespace

CharaResourceTable& GetCharaResourceTable() {
    return g_table;
}

std::int32_t CharaPlayForm(std::int32_t chara) {
    if (chara < 0 || chara >= kCharaRecordCount) {
        return 0;
    }
    return static_cast<std::int32_t>(GetPlayWork().chara[chara].mode);
}

// Forgets the recorded characters but leaves m_loaded alone, so files requested earlier can still
// be released.
void CharaResourceTable::Clear() {
    for (auto& layer : m_set) {
        for (auto& v : layer) {
            v = 0;
        }
    }
    for (auto& layer : m_requested) {
        for (auto& v : layer) {
            v = 0;
        }
    }
    ResetLoad();
}

void CharaResourceTable::ResetLoad() {
    m_loadState = 0;
    m_cursor = 0;
}

// The first record for a character in a layer wins: adding character 5 with set 0 and then with
// set 1 keeps set 0.
void CharaResourceTable::Add(std::int32_t chara, std::int32_t set, std::int32_t layer) {
    if (chara < 0 || chara >= kCharas || layer < 0 || layer >= kLayers || m_requested[layer][chara] != 0) {
        return;
    }
    m_requested[layer][chara] = 1;
    m_set[layer][chara] = static_cast<std::uint32_t>(set);
}

bool CharaResourceTable::IsRecorded(std::int32_t chara, std::int32_t layer) const {
    return chara >= 0 && chara < kCharas && layer >= 0 && layer < kLayers && m_requested[layer][chara] != 0;
}

std::int32_t CharaResourceTable::GetSet(std::int32_t chara, std::int32_t layer) const {
    return IsRecorded(chara, layer) ? static_cast<std::int32_t>(m_set[layer][chara]) : -1;
}

bool CharaResourceTable::TestBit(std::int32_t chara, std::int32_t bit) const {
    return chara >= 0 && chara < kCharas && (m_loaded[chara] >> bit & 1u) != 0;
}

void CharaResourceTable::SetBit(std::int32_t chara, std::int32_t bit) {
    if (chara >= 0 && chara < kCharas) {
        // Bits go up to 52, the last accessory file, so the shifted one has to be 64 bits wide.
        m_loaded[chara] |= 1ull << bit;
    }
}

void CharaResourceTable::ClearBit(std::int32_t chara, std::int32_t bit) {
    if (chara >= 0 && chara < kCharas) {
        m_loaded[chara] &= ~(1ull << bit);
    }
}

// A file that is already loaded gets no mark, so this character will not free something it did not
// request.
bool CharaResourceTable::Request(std::int32_t chara, std::int32_t bit, std::int32_t file) {
    if (file < 0 || IsLoaded(file)) {
        return false;
    }
    CLoadManager::RequestLoad(file, kCategory);
    SetBit(chara, bit);
    return true;
}

void CharaResourceTable::Release(std::int32_t chara, std::int32_t bit, std::int32_t file) {
    if ((TestBit(chara, bit) || m_roomMode != 0) && file >= 0) {
        CResManager::FreeData(file);
    }
    // Cleared even when nothing was freed, so the mark cannot outlast the release.
    ClearBit(chara, bit);
}

void CharaResourceTable::RequestBaseFiles(std::int32_t chara) {
    ForEachCoreFile(chara, 0, 1u, [&](std::int32_t bit, std::int32_t file) { Request(chara, bit, file); });
}

void CharaResourceTable::RequestCostumeFiles(std::int32_t chara, std::int32_t set) {
    ForEachCoreFile(chara, set, 2u, [&](std::int32_t bit, std::int32_t file) { Request(chara, bit, file); });
}

void CharaResourceTable::RequestPartFiles(std::int32_t chara) {
    ForEachCoreFile(chara, 0, 4u, [&](std::int32_t bit, std::int32_t file) { Request(chara, bit, file); });
}

void CharaResourceTable::CostumeFiles(std::int32_t costume, std::int32_t* a, std::int32_t* b) {
    // The double modulo brings negative values into range: -1 becomes 289, giving files 11333 and
    // 12589. The second file's numbering skips ahead at 40, so 39 gives 12328 and 40 gives 12340.
    const std::int32_t k = ((costume % 290) + 290) % 290;
    *a = 11044 + k;
    *b = 10546 + (k < 40 ? 1743 + k : 1754 + k);
}

// Items repeat in blocks of 800 below 4000 and blocks of 100 from 4000: 850 gives 11384 and 12640,
// 4250 gives 16365 and 16265. Other items leave the outputs untouched, which is why the caller
// presets them to -1.
bool CharaResourceTable::AccessoryFiles(std::int32_t accessory, std::int32_t* a, std::int32_t* b) {
    if (accessory >= 0 && accessory < 4000) {
        *a = 11334 + accessory % 800;
        *b = 12590 + accessory % 800;
        return true;
    }
    if (accessory >= 4000 && accessory < 4500) {
        *a = 16315 + (accessory - 4000) % 100;
        *b = 16215 + (accessory - 4000) % 100;
        return true;
    }
    return false;
}

// Requesting and releasing share one walk, so each bit stands for the same file position in both.
void CharaResourceTable::RequestAccessoryFiles(std::int32_t chara, bool request) {
    if (!HasFiles(chara)) {
        return;
    }
    const CharaDressData& dress = Dress(chara);
    auto act = [&](std::int32_t bit, std::int32_t file) {
        if (request) {
            Request(chara, bit, file);
        } else {
            Release(chara, bit, file);
        }
    };
    for (std::int32_t c = 0; c < 2; ++c) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        CostumeFiles(dress.costume[c], &a, &b);
        act(23 + 2 * c, a);
        act(24 + 2 * c, b);
    }
    // Room mode leaves out the third hairstyle, so bits 31 and 32 are neither requested nor
    // released there.
    for (std::int32_t i = 0; i < (m_roomMode != 0 ? 2 : 3); ++i) {
        const std::int32_t p = dress.hairstyle[i];
        act(27 + 2 * i, p < 0 ? -1 : 10894 + p);
        act(28 + 2 * i, p < 0 ? -1 : 12139 + p);
    }
    // The limit of 10 keeps the first files in bits 33 to 42, clear of the second files that start
    // at 43.
    for (std::int32_t i = 0; i < kAccessorySlotCount && i < 10; ++i) {
        std::int32_t a = -1;
        std::int32_t b = -1;
        AccessoryFiles(dress.slot[i].item, &a, &b);
        act(33 + i, a);
        act(43 + i, b);
    }
}

// These files carry no character mark; FreeAll is what frees them.
void CharaResourceTable::RequestSharedFiles() {
    for (std::int32_t file : kSharedFiles) {
        if (!IsLoaded(file)) {
            CLoadManager::RequestLoad(file, kCategory);
        }
    }
}

// Runs as a small state machine, one step a call: 0 requests characters, 1 waits for the loader, 2
// and 3 request and await the shared files, and 4 reports true. An invalid layer counts as
// finished, so a caller polling for the end does not hang.
bool CharaResourceTable::UpdateLoad(std::int32_t layer, bool withShared) {
    if (layer < 0 || layer >= kLayers) {
        return true;
    }
    auto waiting = [] {
        return !CLoadManager::IsLoadEnd() && CLoadManager::IsBusy() &&
               (CLoadManager::IsDeployEnable() != 0 || CLoadManager::GetResidentSwitch() == 0);
    };
    switch (m_loadState) {
    case 0:
        for (; m_cursor < static_cast<std::uint32_t>(kCharas); ++m_cursor) {
            const std::int32_t c = static_cast<std::int32_t>(m_cursor);
            if (m_requested[layer][c] == 0) {
                continue;
            }
            RequestBaseFiles(c);
            RequestCostumeFiles(c, static_cast<std::int32_t>(m_set[layer][c]));
            RequestPartFiles(c);
            RequestAccessoryFiles(c, true);
            if (CLoadManager::IsBusy()) {
                // The early return skips the loop's own increment. Without this line the same
                // character would be requested again when state 1 hands back to state 0.
                ++m_cursor;
                m_loadState = 1;
                return false;
            }
        }
        m_loadState = withShared ? 2 : 4;
        return false;
    case 1:
        if (!waiting()) {
            m_loadState = 0;
        }
        return false;
    case 2:
        RequestSharedFiles();
        m_loadState = 3;
        return false;
    case 3:
        if (!waiting()) {
            m_loadState = 4;
        }
        return false;
    default:
        return true;
    }
}

void CharaResourceTable::Free(std::int32_t chara, std::int32_t set) {
    if (chara < 0 || chara >= kCharas) {
        return;
    }
    // The value 7 selects base, costume and part files together.
    ForEachCoreFile(chara, set, 7u, [&](std::int32_t bit, std::int32_t file) { Release(chara, bit, file); });
    RequestAccessoryFiles(chara, false);
}

void CharaResourceTable::FreeAll(bool all) {
    for (std::int32_t layer = 0; layer < kLayers; ++layer) {
        for (std::int32_t c = 0; c < kCharas; ++c) {
            if (all) {
                // Set 2 covers both costumes, so this path does not depend on which set was
                // recorded.
                Free(c, 2);
            } else if (m_requested[layer][c] != 0) {
                Free(c, static_cast<std::int32_t>(m_set[layer][c]));
            }
        }
    }
    for (std::int32_t file : kSharedFiles) {
        CResManager::FreeData(file);
    }
}

void CharaResourceTable::ClearBackgrounds() {
    m_fieldCount = m_demoCount = m_pictureCount = 0;
}

std::int32_t CharaResourceTable::FieldFile(std::int32_t n) {
    if (n < 0) {
        return -1;
    }
    // Field numbers map to three separate runs of files: 39 gives 9216, 40 gives 14579, 82 gives
    // 14621 and 83 gives 14629.
    return n < 40 ? 9177 + n : n < 83 ? 14539 + n : 14546 + n;
}

// The id range picks the kind: 411 and up are fields, 381 to 410 demos, and 0 to 380 pictures
// whose id is the file number itself. Id 415 is field 4, file 9181; id 385 is demo 4, file 9272.
// Once a list is full, further ids are neither recorded nor requested.
void CharaResourceTable::RequestBackground(std::int32_t id) {
    if (id >= 411) {
        if (m_fieldCount < 2) {
            m_fields[m_fieldCount++] = id - 411;
            CLoadManager::RequestLoad(FieldFile(id - 411), kCategory);
        }
    } else if (id >= 381) {
        if (m_demoCount < 2) {
            m_demos[m_demoCount++] = id - 381;
            CLoadManager::RequestLoad(9268 + id - 381, kCategory);
        }
    } else if (id >= 0 && m_pictureCount < 16) {
        m_pictures[m_pictureCount++] = id;
        CLoadManager::RequestLoad(id, kCategory);
    }
}

bool CharaResourceTable::RequestBackgrounds(CAdvScriptCtrl* script) {
    std::int32_t ids[16];
    const std::int32_t n = script == nullptr ? 0 : script->CollectBackgrounds(ids, 16);
    for (std::int32_t i = 0; i < n; ++i) {
        RequestBackground(ids[i]);
    }
    // True means the script named some background, even if a full list caused it to be passed
    // over.
    return n > 0;
}

// With keepStage the current stage's field file stays loaded, but its entry is dropped with the
// rest, so a later call here will not free it.
void CharaResourceTable::FreeBackgroundFiles(bool keepStage) {
    for (std::int32_t i = 0; i < m_fieldCount; ++i) {
        if (!(keepStage && m_fields[i] == GetPlayWork().stage)) {
            CResManager::FreeData(FieldFile(m_fields[i]));
        }
    }
    for (std::int32_t i = 0; i < m_demoCount; ++i) {
        CResManager::FreeData(9268 + m_demos[i]);
    }
    for (std::int32_t i = 0; i < m_pictureCount; ++i) {
        CResManager::FreeData(m_pictures[i]);
    }
    ClearBackgrounds();
}
