#pragma once
// Everything one character needs on stage, requested by character id, loaded one set at a time by a
// per-frame step routine and released by id. The file ids come from the character's dress record and
// from fixed formulas.

#include <cstdint>
#include <vector>

#include "Engine/File/FileNameInfo.h"

class CEffectLoader;

constexpr std::int32_t kCharaResIdCount = 88;
constexpr std::int32_t kCharaSetCount = 102;

// What a set reads of a character's saved dress record: its 88 file ids, the seven header words
// (0, 1 costumes; 4 to 6 parts) and the ten accessory item ids.
struct CharaDress {
    FileId m_resId[kCharaResIdCount];
    std::int32_t m_header[7];
    std::int32_t m_accessory[10];
};

// The services of other subsystems that the sets call; each may be left null (then it does nothing,
// finds nothing or reports no record).
struct CharaSetServices {
    bool (*m_getDress)(std::int32_t chara, CharaDress* out) = nullptr;
    // The game work's three party characters (-1 for an empty place).
    std::int32_t (*m_getPartyChara)(std::int32_t index) = nullptr;
    void (*m_requestBank)(std::int32_t bank) = nullptr;
    void (*m_releaseBank)(std::int32_t bank) = nullptr;
    void (*m_registerBank)() = nullptr;
    // Whether the sound layer has cue sheet 83 loaded or bank 83 marked requested; and the marking.
    bool (*m_isBank83Held)() = nullptr;
    void (*m_markBank83Requested)() = nullptr;
    void (*m_requestEffectFile)(CEffectLoader* loader, FileId id) = nullptr;
    bool (*m_isEffectLoaded)(CEffectLoader* loader) = nullptr;
    void (*m_freeScript)(std::int32_t chara) = nullptr;
    // The character ids of a placement group (at most `capacity`); 0 without data.
    std::int32_t (*m_collectGroupIds)(const void* groups, std::int32_t group, std::int32_t* out,
                                      std::int32_t capacity) = nullptr;
};

struct CharaSetFile {
    FileId m_id;
    std::int32_t m_category;
    bool operator==(const CharaSetFile&) const = default;
};

namespace CharaResourceSet {

void SetServices(const CharaSetServices& services);
void Reset();
void Exit();
void SetEffectLoader(CEffectLoader* loader);

// The files step 0 requests for a set (groups in order, then the effect file and the set's own file),
// and the banks it asks the sound layer for; `reduced` leaves out the base model files.
std::vector<CharaSetFile> CollectSetFiles(std::int32_t id, std::uint32_t mode, bool reduced,
                                          const CharaDress& dress, std::vector<std::int32_t>* banks);
// The files of one group (0 to 5) of a playable set.
std::vector<CharaSetFile> CollectGroupFiles(std::int32_t id, std::int32_t group, std::int32_t category,
                                            bool reduced, const CharaDress& dress);
// The banks of a character (first, and second for character 11); empty without.
std::vector<std::int32_t> GetCharaBanks(std::int32_t id);
// The files a release of the set frees (beside its banks).
std::vector<FileId> CollectReleaseFiles(std::int32_t id, const CharaDress& dress);

} // namespace CharaResourceSet

void RequestCharaSet(std::int32_t id, std::uint32_t mode);
void RequestCharaSetReduced(std::int32_t id);
void RequestCharaSetPart(std::int32_t id, std::int32_t group, std::uint32_t mode);
bool UpdateCharaSetLoad();
bool IsCharaSetLoaded(std::int32_t id);
void ReleaseCharaSet(std::int32_t id, bool full);
void ReleaseAllCharaSet();
void ReleaseOtherCharaSets();
void LoadCharaSetFiles(const void* groups, std::int32_t now, std::int32_t before, bool withPlayers);
void ReleasePlayerCharaSet(std::int32_t id, bool full);
void ReleaseOtherCharaSet(std::int32_t id);
void ReleaseSpecialCharaSet(std::int32_t id);
void ReleaseCharaSetCommon(std::int32_t id);
std::int32_t GetDressValue(std::int32_t slot, std::int32_t id);
