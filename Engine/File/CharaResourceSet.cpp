/*
 * Queues the files of numbered character sets, loads one set at a time and frees them again.
 * Request calls only fill a table by id; repeated calls to UpdateCharaSetLoad pick the highest
 * queued id and drive RunStep until that set's load has ended or been cancelled, then set its
 * loaded mark. Releasing rebuilds the file lists from the same id formulas and dress record, so
 * the collecting and releasing functions have to change together. They all share g_set, and the
 * services have to be in place before a load that needs a dress record, a sound bank or an effect
 * file.
 */
#include "Engine/File/CharaResourceSet.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"

#include <algorithm>
#include <array>

namespace {

constexpr FileId kSharedSetFile = 10599;
constexpr FileId kBankFileBase = 10426;
constexpr std::int32_t kSharedCategory = 4;
constexpr std::int32_t kSceneCategory = 7;

// An id of -1 marks a free place in the request table or, in the current request, that no set is
// being loaded.
struct Request {
    std::int32_t id = -1;
    std::uint32_t mode = 0;
};

struct SetState {
    CharaSetServices services;
    // Indexed by character id, so a set can be queued only once; its entry stays until the last
    // load step has run.
    std::array<Request, kCharaSetCount> requests;
    // Becomes 1 when a set's last load step has run and 0 again through ReleaseCharaSet or Reset.
    std::array<std::uint8_t, kCharaSetCount> loaded{};
    Request current;
    // The usual way is 0, 1, 2, 4; a full cache takes 1, 3, 2, 4 instead.
    std::uint32_t step = 0;
    CharaDress working{};
    // One flag for all sets, read when step 0 runs, so the last request call before that step
    // decides.
    bool reduced = false;
    CEffectLoader* effectLoader = nullptr;
};

SetState g_set;

bool IsPlayable(std::int32_t id) {
    return id >= 0 && id <= 69;
}
bool IsOtherKind(std::int32_t id) {
    return id >= 70 && id <= 94;
}
bool IsSpecial(std::int32_t id) {
    return id >= 95 && id <= 101;
}

// An empty slot is -1, which the collecting functions skip. Slots left at 0 would pass their range
// tests and name real files, such as file 0 or costume 0.
CharaDress EmptyDress() {
    CharaDress dress;
    std::fill(std::begin(dress.m_resId), std::end(dress.m_resId), -1);
    std::fill(std::begin(dress.m_header), std::end(dress.m_header), -1);
    std::fill(std::begin(dress.m_accessory), std::end(dress.m_accessory), -1);
    return dress;
}

// Only playable ids have a record; the others, and a missing service, get the empty dress.
CharaDress DressOf(std::int32_t id) {
    CharaDress dress = EmptyDress();
    if (IsPlayable(id) && g_set.services.m_getDress != nullptr && !g_set.services.m_getDress(id, &dress)) {
        // The service may have written part of the record before reporting failure, so the dress
        // is emptied again.
        dress = EmptyDress();
    }
    return dress;
}

// Maps a character to its first sound bank, with 0 for none: 5 gives 14, 75 gives 51, 85 and 86
// both give 62, and 70 gives 0.
std::int32_t FirstBank(std::int32_t id) {
    if (id >= 0 && id <= 28) {
        return id + 9;
    }
    if (id >= 71 && id <= 82) {
        return id - 24;
    }
    static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 22> kBanks = {{
        {33, 38}, {34, 39}, {38, 40}, {39, 41}, {40, 42}, {41, 43}, {47, 44}, {48, 45},
        {83, 60}, {84, 61}, {85, 62}, {86, 62}, {87, 64}, {88, 65}, {89, 66}, {90, 66},
        {91, 67}, {92, 68}, {93, 69}, {94, 66}, {95, 83}, {96, 83},
    }};
    for (const auto& [chara, bank] : kBanks) {
        if (chara == id) {
            return bank;
        }
    }
    return 0;
}

class FileList {
public:
    // Dropping negative ids here lets callers pass dress slots straight in without testing for -1.
    void Add(FileId id, std::int32_t category) {
        if (id >= 0) {
            m_files.push_back({id, category});
        }
    }
    // Moves the list out, so it has to be the last call on this object.
    std::vector<CharaSetFile> Take() { return std::move(m_files); }

private:
    std::vector<CharaSetFile> m_files;
};

// Turns the costume, part and accessory numbers into file ids, two files for each number in range.
// Release runs the same function through group 5, which keeps both sides equal.
void AddCostumeFiles(FileList& files, const CharaDress& dress, std::int32_t c) {
    // Negative words from a damaged record name no file.
    for (std::int32_t word = 0; word < 2; ++word) {
        const std::int32_t w = dress.m_header[word];
        if (w >= 0) {
            // Costume numbers repeat after 290. The second file's numbering jumps by 11 at 40: a
            // word of 300 gives k = 10 and files 11054 and 12299, while k = 39 gives 12328 and k =
            // 40 gives 12340.
            const std::int32_t k = w % 290;
            files.Add(k + 11044, c);
            files.Add(k < 40 ? k + 12289 : k + 12300, c);
        }
    }
    for (std::int32_t word = 4; word < 7; ++word) {
        const std::int32_t p = dress.m_header[word];
        if (p >= 0) {
            files.Add(p + 10894, c);
            files.Add(p + 12139, c);
        }
    }
    for (const std::int32_t v : dress.m_accessory) {
        // Accessories repeat in blocks: 1234 becomes 434 and names files 11768 and 13024, while
        // 4250 becomes 50 and names 16365 and 16265. Values from 4500 up name no file.
        if (v >= 0 && v <= 3999) {
            files.Add(v % 800 + 11334, c);
            files.Add(v % 800 + 12590, c);
        } else if (v >= 4000 && v <= 4499) {
            files.Add((v - 4000) % 100 + 16315, c);
            files.Add((v - 4000) % 100 + 16215, c);
        }
    }
}

// The playable files take the caller's category; those of the other kinds go to the scene category
// whatever c is. CommonReleaseFiles repeats these formulas without the shared file, which outlives
// a single set.
void AddCommonGroup(FileList& files, std::int32_t id, std::int32_t c) {
    if (IsPlayable(id)) {
        for (const std::int32_t base : {10600, 10670, 13848, 10740, 13918}) {
            files.Add(id + base, c);
        }
        files.Add(kSharedSetFile, kSceneCategory);
        return;
    }
    files.Add(kSharedSetFile, kSceneCategory);
    const std::array<std::int32_t, 3> bases = IsOtherKind(id)
                                                  ? std::array<std::int32_t, 3>{10741, 10766, 10791}
                                                  : std::array<std::int32_t, 3>{14368, 14370, 14372};
    for (const std::int32_t base : bases) {
        files.Add(id + base, kSceneCategory);
    }
    files.Add(id + 13918, kSceneCategory);
}

// Only zero or non-zero matters for the category, so modes 2 and 3 load alike.
std::int32_t CategoryOf(std::uint32_t mode) {
    return mode != 0 ? kSceneCategory : 2;
}

// The lock is held over the whole list and has to be paired with the unlock, so nothing may leave
// the loop early.
void RequestAll(const std::vector<CharaSetFile>& files) {
    CLoadManager::LockRequests();
    for (const CharaSetFile& file : files) {
        CLoadManager::RequestLoad(file.m_id, file.m_category);
    }
    CLoadManager::UnlockRequests();
}

void RequestBanks(const std::vector<std::int32_t>& banks) {
    if (g_set.services.m_requestBank == nullptr) {
        return;
    }
    for (const std::int32_t bank : banks) {
        g_set.services.m_requestBank(bank);
    }
}

bool AnySetLoaded() {
    return std::any_of(g_set.loaded.begin(), g_set.loaded.end(), [](std::uint8_t mark) { return mark != 0; });
}

void FreeAll(const std::vector<FileId>& files) {
    for (const FileId id : files) {
        CResManager::FreeData(id);
    }
}

// The sound layer lets go of each bank before the file behind it is freed. Character 11 has two
// banks, 20 and 46, hence files 10446 and 10472, and its own file is 14481.
void ReleaseBanksAndOwnFile(std::int32_t id) {
    for (const std::int32_t bank : CharaResourceSet::GetCharaBanks(id)) {
        if (g_set.services.m_releaseBank != nullptr) {
            g_set.services.m_releaseBank(bank);
        }
        CResManager::FreeData(kBankFileBase + bank);
    }
    CResManager::FreeData(14470 + id);
}

std::vector<FileId> CommonReleaseFiles(std::int32_t id) {
    std::vector<FileId> files;
    if (IsPlayable(id)) {
        files = {id + 10600, id + 10670, id + 13848, id + 10740};
    } else if (IsOtherKind(id)) {
        files = {id + 10741, id + 10766, id + 10791};
    } else {
        files = {id + 14368, id + 14370, id + 14372};
    }
    files.push_back(id + 13918);
    return files;
}

// The shared file is requested with every set, so it may go only when the last loaded mark is
// gone; the mark therefore has to be cleared before the test. The id must already be in range.
void ClearLoadedMark(std::int32_t id) {
    g_set.loaded[static_cast<std::size_t>(id)] = 0;
    if (!AnySetLoaded()) {
        CResManager::FreeData(kSharedSetFile);
    }
}

// Runs one step of the current set and returns true only after the last one. Even with nothing to
// wait for, a set takes four calls, one each for steps 0, 1, 2 and 4.
bool RunStep() {
    const std::int32_t id = g_set.current.id;
    switch (g_set.step) {
    case 0: {
        std::vector<std::int32_t> banks;
        RequestAll(
            CharaResourceSet::CollectSetFiles(id, g_set.current.mode, g_set.reduced, g_set.working, &banks));
        RequestBanks(banks);
        // All special ids need bank 83, although FirstBank names it only for 95 and 96. Without
        // the service that reports it as held, it is requested each time.
        if (IsSpecial(id) && (g_set.services.m_isBank83Held == nullptr || !g_set.services.m_isBank83Held())) {
            CLoadManager::RequestLoad(kBankFileBase + 83, kSceneCategory);
            if (g_set.services.m_markBank83Requested != nullptr) {
                g_set.services.m_markBank83Requested();
            }
        }
        // The effect file goes to the effect loader and not into the request list: character 5
        // uses 14096, 95 uses 14161 and 96 uses 14162. The rest have none.
        const FileId effect = IsPlayable(id) ? 14091 + id : (id == 95 || id == 96 ? 14066 + id : -1);
        if (effect >= 0 && g_set.effectLoader != nullptr && g_set.services.m_requestEffectFile != nullptr) {
            g_set.services.m_requestEffectFile(g_set.effectLoader, effect);
        }
        g_set.step = 1;
        return false;
    }
    case 1:
        // A finished load is tested first, so a cache that fills up with the very last file does
        // not lead to a cancel.
        if (CLoadManager::IsLoadEnd()) {
            g_set.step = 2;
        } else if (CLoadManager::IsDeployEnable() == 0 && CResManager::IsCacheFull()) {
            g_set.step = 3;
        }
        return false;
    case 2:
        // With no effect loader or no service to ask, there is nothing to wait for and the step
        // passes at once.
        if (g_set.effectLoader == nullptr || g_set.services.m_isEffectLoaded == nullptr ||
            g_set.services.m_isEffectLoaded(g_set.effectLoader)) {
            g_set.step = 4;
        }
        return false;
    case 3:
        // The cancel is tried again on each call until it succeeds. Only then is the full-cache
        // mark cleared, and the set goes on to its remaining steps with what has been loaded.
        if (CLoadManager::CancelRequest()) {
            CResManager::ClearCacheFull();
            g_set.step = 2;
        }
        return false;
    default:
        // The banks are built now so that they can be registered with the sound layer at once.
        if (id <= 48 || id == 95 || id == 96) {
            for (const std::int32_t bank : CharaResourceSet::GetCharaBanks(id)) {
                CResManager::RegisterData(kBankFileBase + bank);
            }
        }
        if (g_set.services.m_registerBank != nullptr) {
            g_set.services.m_registerBank();
        }
        g_set.step = 0;
        return true;
    }
}

} // namespace

namespace CharaResourceSet {

void SetServices(const CharaSetServices& services) {
    g_set.services = services;
}

// Puts the queue, marks and current load back to the start but keeps the services. It frees no
// files, so loaded sets have to be released beforehand.
void Reset() {
    for (Request& request : g_set.requests) {
        request = {};
    }
    g_set.loaded.fill(0);
    g_set.current = {};
    g_set.step = 0;
    g_set.working = EmptyDress();
    g_set.reduced = false;
    g_set.effectLoader = nullptr;
}

void Exit() {
    // The release finds its sets through the loaded marks, which Reset wipes, so it has to run
    // first.
    ReleaseAllCharaSet();
    Reset();
}

void SetEffectLoader(CEffectLoader* loader) {
    g_set.effectLoader = loader;
}

std::vector<std::int32_t> GetCharaBanks(std::int32_t id) {
    std::vector<std::int32_t> banks;
    if (const std::int32_t first = FirstBank(id); first != 0) {
        banks.push_back(first);
    }
    if (id == 11) {
        banks.push_back(46);
    }
    return banks;
}

// The group picks fixed slots of the dress record (0 to 3), the id formulas (4) or the costume
// numbers (5); other groups give an empty list. The result keeps the order of the slot lists, and
// empty slots are left out.
std::vector<CharaSetFile> CollectGroupFiles(std::int32_t id, std::int32_t group, std::int32_t c, bool reduced,
                                            const CharaDress& dress) {
    FileList files;
    const FileId* ids = dress.m_resId;
    switch (group) {
    case 0:
        for (const std::int32_t slot : {0, 1, 10, 11, 12, 13, 18, 19, 20}) {
            if (!(reduced && (slot == 0 || slot == 10 || slot == 12))) {
                files.Add(ids[slot], c);
            }
        }
        // These two slots go to the shared category whatever c the caller passes.
        files.Add(ids[21], kSharedCategory);
        files.Add(ids[22], kSharedCategory);
        break;
    case 1:
        for (const std::int32_t slot : {14, 15, 16, 17}) {
            if (!(reduced && (slot == 14 || slot == 16))) {
                files.Add(ids[slot], c);
            }
        }
        for (std::int32_t i = 0; i < 2; ++i) {
            // The first pass takes slots 40, 44, 42, 46 and the second 41, 45, 43, 47; a reduced
            // set keeps only 42, 46, 43 and 47.
            for (const std::int32_t base : {40, 44, 42, 46}) {
                if (!(reduced && (base == 40 || base == 44))) {
                    files.Add(ids[base + i], c);
                }
            }
        }
        break;
    case 2:
        for (std::int32_t i = 0; i < 10; ++i) {
            files.Add(ids[48 + i], c);
            files.Add(ids[58 + i], c);
        }
        break;
    case 3:
        for (std::int32_t i = 0; i < 3; ++i) {
            if (!reduced) {
                files.Add(ids[4 + i], c);
            }
            files.Add(ids[7 + i], c);
        }
        break;
    case 4:
        AddCommonGroup(files, id, c);
        break;
    case 5:
        AddCostumeFiles(files, dress, c);
        break;
    default:
        break;
    }
    return files.Take();
}

// Builds the complete request list for one set without requesting anything. An id outside 0 to 101
// returns an empty list and leaves the banks argument untouched.
std::vector<CharaSetFile> CollectSetFiles(std::int32_t id, std::uint32_t mode, bool reduced,
                                          const CharaDress& dress, std::vector<std::int32_t>* banks) {
    const std::int32_t c = CategoryOf(mode);
    std::vector<CharaSetFile> files;
    std::vector<std::int32_t> asked;
    auto append = [&files](const std::vector<CharaSetFile>& more) {
        files.insert(files.end(), more.begin(), more.end());
    };
    if (IsPlayable(id)) {
        for (std::int32_t group = 0; group < 6; ++group) {
            append(CollectGroupFiles(id, group, c, reduced, dress));
            // A reduced set asks for no banks, just as it leaves out part of the model slots.
            if (group == 0 && !reduced) {
                for (const std::int32_t bank : GetCharaBanks(id)) {
                    if (bank < 132) {
                        asked.push_back(bank);
                    }
                }
            }
        }
    } else if (IsOtherKind(id)) {
        FileList own;
        own.Add(id + 9053, kSceneCategory);
        own.Add(id + 9080, kSceneCategory);
        own.Add(10064, kSharedCategory);
        own.Add(id + 10208, kSceneCategory);
        // These two ids need a second group of files counted from 82, so 83 adds 9149, 9176 and
        // 10304.
        if (id == 82 || id == 83) {
            const std::int32_t k = id - 82;
            for (const FileId file : {9148 + k, 9175 + k, 10064, 10303 + k}) {
                own.Add(file, kSceneCategory);
            }
        }
        append(own.Take());
        if (const std::int32_t bank = FirstBank(id); bank >= 1 && bank <= 131) {
            asked.push_back(bank);
        }
        append(CollectGroupFiles(id, 4, c, reduced, dress));
    } else if (IsSpecial(id)) {
        FileList own;
        own.Add(id + 9263, kSceneCategory);
        own.Add(id + 9265, kSceneCategory);
        own.Add(10064, kSharedCategory);
        for (const std::int32_t base : {10323, 10325, 10327}) {
            own.Add(id + base, kSceneCategory);
        }
        own.Add(id + 14472, kSceneCategory);
        if (id == 95) {
            for (const FileId file : {14597, 14598, 14843, 14844, 14793, 14794}) {
                own.Add(file, kSceneCategory);
            }
        }
        append(own.Take());
        if (const std::int32_t bank = FirstBank(id); bank != 0) {
            asked.push_back(bank);
        }
        append(CollectGroupFiles(id, 4, c, reduced, dress));
    } else {
        return {};
    }
    files.push_back({14470 + id, kSceneCategory});
    if (banks != nullptr) {
        *banks = std::move(asked);
    }
    return files;
}

// Lists the files to free by the same formulas as the request side. For a playable set it walks
// all 88 dress slots, including those no group requests. The set's own file and its banks are
// freed by the callers.
std::vector<FileId> CollectReleaseFiles(std::int32_t id, const CharaDress& dress) {
    std::vector<FileId> files;
    if (IsPlayable(id)) {
        for (const FileId file : dress.m_resId) {
            if (file >= 0) {
                files.push_back(file);
            }
        }
        const std::vector<FileId> common = CommonReleaseFiles(id);
        files.insert(files.end(), common.begin(), common.end());
        // The category does not matter here, since only the ids are used.
        for (const CharaSetFile& file : CollectGroupFiles(id, 5, 0, false, dress)) {
            files.push_back(file.m_id);
        }
    } else if (IsOtherKind(id)) {
        files = {id + 9053, id + 9080, id + 10208};
        const std::vector<FileId> common = CommonReleaseFiles(id);
        files.insert(files.end(), common.begin(), common.end());
        if (id == 82 || id == 83) {
            const std::int32_t k = id - 82;
            files.insert(files.end(), {9148 + k, 9175 + k, 10303 + k});
        }
    } else if (IsSpecial(id)) {
        files = {id + 9263, id + 9265, id + 10323, id + 10325, id + 10327};
        const std::vector<FileId> common = CommonReleaseFiles(id);
        files.insert(files.end(), common.begin(), common.end());
        files.push_back(id + 14472);
    }
    return files;
}

} // namespace CharaResourceSet

void RequestCharaSet(std::int32_t id, std::uint32_t mode) {
    if (id < 0 || id >= kCharaSetCount) {
        return;
    }
    // Set 95 brings 94 along. As the update scans from the top, 95 is loaded first.
    if (id == 95) {
        RequestCharaSet(94, 2);
    }
    Request& request = g_set.requests[static_cast<std::size_t>(id)];
    // The first request wins: a later one with another mode is ignored until the set has finished
    // loading.
    if (request.id < 0) {
        request = {id, mode};
    }
    g_set.reduced = false;
}

void RequestCharaSetReduced(std::int32_t id) {
    RequestCharaSet(id, 2);
    if (id >= 0 && id < kCharaSetCount) {
        // Has to follow the request, which clears the flag.
        g_set.reduced = true;
    }
}

// Requests one group at once, past the queue: no banks are asked for and no loaded mark is set.
// For ids above 69 the dress is empty, so only group 4 yields files.
void RequestCharaSetPart(std::int32_t id, std::int32_t group, std::uint32_t mode) {
    if (id < 0 || id >= kCharaSetCount || group < 0 || group > 5) {
        return;
    }
    RequestAll(CharaResourceSet::CollectGroupFiles(id, group, CategoryOf(mode), false, DressOf(id)));
    g_set.reduced = false;
}

// Meant to be called again and again; true means that nothing is queued or loading. The call that
// finishes a set still returns false, and the next one looks for more work.
bool UpdateCharaSetLoad() {
    if (g_set.current.id < 0) {
        for (std::int32_t id = kCharaSetCount - 1; id >= 0 && g_set.current.id < 0; --id) {
            if (g_set.requests[static_cast<std::size_t>(id)].id >= 0) {
                g_set.current = g_set.requests[static_cast<std::size_t>(id)];
            }
        }
        if (g_set.current.id < 0) {
            return true;
        }
        g_set.working = DressOf(g_set.current.id);
        g_set.step = 0;
    }
    if (!RunStep()) {
        return false;
    }
    const auto id = static_cast<std::size_t>(g_set.current.id);
    g_set.loaded[id] = 1;
    // Cleared only now, so a request for the same id made during its load was dropped as already
    // queued.
    g_set.requests[id] = {};
    g_set.current = {};
    return false;
}

bool IsCharaSetLoaded(std::int32_t id) {
    return id >= 0 && id < kCharaSetCount && g_set.loaded[static_cast<std::size_t>(id)] != 0;
}

// Frees just the common files and the script, leaving the dress files, banks and loaded mark
// alone.
void ReleaseCharaSetCommon(std::int32_t id) {
    FreeAll(CommonReleaseFiles(id));
    if (g_set.services.m_freeScript != nullptr) {
        g_set.services.m_freeScript(id + 2);
    }
}

namespace {

// Frees the set's files (its ids, the common files, the costume files), its action data and its sounds.
void ReleaseWhole(std::int32_t id, const CharaDress& dress) {
    FreeAll(CharaResourceSet::CollectReleaseFiles(id, dress));
    if (g_set.services.m_freeScript != nullptr) {
        g_set.services.m_freeScript(id + 2);
    }
    // Banks are left alone for special sets: 95 and 96 share bank 83, and releasing it with one
    // would take it from the other.
    if (IsSpecial(id)) {
        CResManager::FreeData(14470 + id);
    } else {
        ReleaseBanksAndOwnFile(id);
    }
}

} // namespace

// A full release frees everything. Otherwise only dress files go that no party member lists, and
// the common and costume files stay.
void ReleasePlayerCharaSet(std::int32_t id, bool full) {
    if (!IsPlayable(id)) {
        return;
    }
    const CharaDress dress = DressOf(id);
    if (full) {
        ReleaseWhole(id, dress);
        return;
    }
    // Keep every file that a party character still uses.
    std::vector<FileId> kept;
    bool inParty = false;
    for (std::int32_t place = 0; place < 3; ++place) {
        const std::int32_t party =
            g_set.services.m_getPartyChara == nullptr ? -1 : g_set.services.m_getPartyChara(place);
        // If the character is in the party itself, its own dress puts all its files on the kept
        // list and its banks stay too.
        inParty = inParty || party == id;
        if (IsPlayable(party)) {
            const CharaDress partyDress = DressOf(party);
            kept.insert(kept.end(), std::begin(partyDress.m_resId), std::end(partyDress.m_resId));
        }
    }
    for (const FileId file : dress.m_resId) {
        if (file >= 0 && std::find(kept.begin(), kept.end(), file) == kept.end()) {
            CResManager::FreeData(file);
        }
    }
    if (!inParty) {
        ReleaseBanksAndOwnFile(id);
    }
}

void ReleaseOtherCharaSet(std::int32_t id) {
    if (IsOtherKind(id)) {
        ReleaseWhole(id, EmptyDress());
    }
}

void ReleaseSpecialCharaSet(std::int32_t id) {
    if (IsSpecial(id)) {
        ReleaseWhole(id, EmptyDress());
    }
}

// Picks the release by kind and then clears the mark; the full flag matters only for playable ids.
void ReleaseCharaSet(std::int32_t id, bool full) {
    if (id < 0 || id >= kCharaSetCount) {
        return;
    }
    if (IsPlayable(id)) {
        ReleasePlayerCharaSet(id, full);
    } else if (IsOtherKind(id)) {
        ReleaseOtherCharaSet(id);
    } else {
        ReleaseSpecialCharaSet(id);
    }
    ClearLoadedMark(id);
}

void ReleaseAllCharaSet() {
    for (std::int32_t id = 0; id < kCharaSetCount; ++id) {
        if (g_set.loaded[static_cast<std::size_t>(id)] != 0) {
            ReleaseCharaSet(id, true);
        }
    }
}

void ReleaseOtherCharaSets() {
    for (std::int32_t id = 70; id <= 94; ++id) {
        // Set 89 stays loaded, matching LoadCharaSetFiles, which always asks for it.
        if (id != 89 && g_set.loaded[static_cast<std::size_t>(id)] != 0) {
            ReleaseCharaSet(id, false);
        }
    }
}

// Changes from one placement group to another. With 70 and 80 before and 80 and 90 now, it
// releases 70 and then requests 80, 90 and 89.
void LoadCharaSetFiles(const void* groups, std::int32_t now, std::int32_t before, bool withPlayers) {
    if (groups == nullptr) {
        // The test also leaves the reduced flag as it is when 75 is already queued, since
        // RequestCharaSet would clear it.
        if (g_set.requests[75].id < 0) {
            RequestCharaSet(75, 0);
        }
        return;
    }
    auto collect = [groups](std::int32_t group) {
        std::vector<std::int32_t> ids(32, -1);
        std::int32_t count = 0;
        if (group >= 0 && group <= 15 && g_set.services.m_collectGroupIds != nullptr) {
            // The clamp keeps a negative or too large count from reaching the resize. A group
            // outside 0 to 15 gives an empty list, so nothing is released for it.
            count = std::clamp(g_set.services.m_collectGroupIds(groups, group, ids.data(), 32), 0, 32);
        }
        ids.resize(static_cast<std::size_t>(count));
        return ids;
    };
    std::vector<std::int32_t> fresh = collect(now);
    const std::vector<std::int32_t> old = collect(before);
    for (const std::int32_t id : old) {
        if (id >= 0 && id < kCharaSetCount && std::find(fresh.begin(), fresh.end(), id) == fresh.end()) {
            ReleaseCharaSet(id, false);
        }
    }
    if (std::find(fresh.begin(), fresh.end(), 89) == fresh.end()) {
        fresh.push_back(89);
    }
    // Runs between the releases and the new requests, so that the freed room can be used by the
    // files to come.
    CResManager::CompactCategory(kSharedCategory);
    for (const std::int32_t id : fresh) {
        if (id >= 70 && id <= 101) {
            RequestCharaSet(id, 2);
        } else if (IsPlayable(id) && withPlayers) {
            RequestCharaSet(id, 3);
        }
    }
}

// Slots 0 to 2 read header words 4 to 6, slots 3 to 6 words 0 to 3, and slots 7 to 16 the
// accessories: slot 9 is accessory 2. Other slots and ids give 0, but a missing record gives -1.
std::int32_t GetDressValue(std::int32_t slot, std::int32_t id) {
    if (!IsPlayable(id)) {
        return 0;
    }
    const CharaDress dress = DressOf(id);
    if (slot >= 0 && slot <= 2) {
        return dress.m_header[4 + slot];
    }
    if (slot >= 3 && slot <= 6) {
        return dress.m_header[slot - 3];
    }
    if (slot >= 7 && slot <= 16) {
        return dress.m_accessory[slot - 7];
    }
    return 0;
}
