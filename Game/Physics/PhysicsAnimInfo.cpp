// The anim info of an action character (its actions' body and hair motions and the held key spans of
// the bones its chains hang from), the bone-hash lists it is built over, and the layer maps of the
// dressing room.
#include "Game/Physics/ParticlePhysics.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/ActionData.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Obj/Role/RoleRules.h"
#include "Game/Physics/PhysicsAnimTrack.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

using phys::Round16;
using platform::os::DebugPrint;

namespace {

constexpr std::int32_t kActionCount = kMotionSlotCount;
// Actions from here on take their records from the second (772-byte) record list.
constexpr std::int32_t kFirstSecondAction = 442;
// The budgets are units of work per call: actions in the passes over the tables, anim info entries
// in the track passes. With 100 body entries, stage 3 takes three calls of 46, 46 and 8 entries.
constexpr std::int32_t kActionBudget = 80;
constexpr std::int32_t kReserveBudget = 46;
constexpr std::int32_t kTrackBudget = 45;
constexpr std::int32_t kWholeBudget = 9999;
constexpr std::int32_t kLastAnimStage = 10;

const std::uint32_t kBustBones[2] = {StrCrc("bust_R00").Value(), StrCrc("bust_L00").Value()};

// Null stands alike for an archive that is not built, a name it does not hold and an index outside
// its motions.
const Vyxlib::CRuv* ArchiveMotion(std::uint32_t archive, const char* name) {
    const auto file = static_cast<FileId>(archive);
    if ((CResManager::GetFlags(file) & kResBuilt) == 0) {
        return nullptr;
    }
    const std::int32_t index = CResManager::GetRuvIndex(file, name);
    return index >= 0 && index < CResManager::GetRuvNum(file) ? CResManager::GetRuv(file, index) : nullptr;
}

std::int32_t BudgetOf(std::int32_t stage, bool allAtOnce) {
    if (allAtOnce) {
        return kWholeBudget;
    }
    if (stage <= 2) {
        return kActionBudget;
    }
    return stage == 3 || stage == 7 ? kReserveBudget : kTrackBudget;
}

} // namespace

// The own table is asked before the common one, and the first record that names a motion decides.
// If that table's archive lacks the motion, the result is null with `named` still true, and the
// common table is not tried. Callers count entries by `named`, so a motion that cannot be found
// still has its place.
const Vyxlib::CRuv* CParticlePhysics::ActionMotion(std::int32_t action, std::int32_t slot, bool* named) const {
    sMotionRecord record;
    const bool second = action >= kFirstSecondAction;
    for (std::int32_t k = 0; k < 2; ++k) {
        const CAnimInfo* table = m_pBuildTable[k];
        if (table != nullptr && ReadMotionRecord(*table, action, second, &record) &&
            record.part[slot].motion[0] != '\0') {
            *named = true;
            return ArchiveMotion(m_uBuildArchive[k], record.part[slot].motion);
        }
    }
    *named = false;
    return nullptr;
}

// Keeps the list free of duplicates, since a repeated hash would size and fill a second track for
// the same bone. Once the list is full further hashes are dropped, and the flag limits the log to
// the first of them.
void CParticlePhysics::AddHash(std::uint32_t hash) {
    for (std::int32_t i = 0; i < m_iBoneHashNum; ++i) {
        if (m_auBoneHash[i] == hash) {
            return;
        }
    }
    if (m_iBoneHashNum >= kPhysBoneHashMax) {
        if (m_bMissingBoneLogged == 0) {
            m_bMissingBoneLogged = 1;
            DebugPrint("CParticlePhysics: character %d has more than %d physics bones; bone 0x%08x is not "
                       "listed\n",
                       m_eCharaID, kPhysBoneHashMax, hash);
        }
        return;
    }
    m_auBoneHash[m_iBoneHashNum] = hash;
    // No joint is known until ResolveHashList looks the hash up in a motion.
    m_aiBoneJoint[m_iBoneHashNum] = -1;
    ++m_iBoneHashNum;
}

// Rebuilds the list from the particles the chains hold now. Sizing and building both go through
// here and must meet the same particles: a bone that turned up in between would need room in the
// block that was never counted.
void CParticlePhysics::SetHashList(bool body) {
    m_iBoneHashNum = 0;
    static constexpr std::int32_t kBodySlots[] = {0, 1, 5, 6};
    static constexpr std::int32_t kHairSlots[] = {2, 4, 3};
    const auto addChain = [this](std::int32_t slot) {
        const PhysChain& chain = m_aChain[slot];
        const std::int32_t n = chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
        for (std::int32_t i = 0; i < n; ++i) {
            if (chain.m_pParticle[i].m_uBoneHash != 0) {
                AddHash(chain.m_pParticle[i].m_uBoneHash);
            }
        }
    };
    if (body) {
        for (const std::int32_t slot : kBodySlots) {
            addChain(slot);
        }
        // The bust bones are listed even when no body particle names them; if one does, AddHash
        // leaves the list as it is.
        AddHash(kBustBones[0]);
        AddHash(kBustBones[1]);
    } else {
        for (const std::int32_t slot : kHairSlots) {
            addChain(slot);
        }
    }
}

std::int32_t CParticlePhysics::ResolveHashList(const Vyxlib::CRuv& motion) {
    // One count sizes the track slots and fills them: bones with a channel get a slot, those whose
    // channel has keys a filled track.
    std::int32_t found = 0;
    for (std::int32_t i = 0; i < m_iBoneHashNum; ++i) {
        // These joints belong to this motion alone and overwrite those of the previous one, so a
        // caller must be done with m_aiBoneJoint before it resolves another motion.
        m_aiBoneJoint[i] = motion.FindJoint(m_auBoneHash[i]);
        found += m_aiBoneJoint[i] >= 0 ? 1 : 0;
    }
    return found;
}

// Gives one motion's share of the block beyond its PhysAnimInfo entry: the slot array, rounded
// once as a whole, plus the key arrays of its listed bones. RunAnimStage must carve with the same
// roundings, or its offset will not end at the measured size.
std::int32_t CParticlePhysics::SizeMotionTracks(const Vyxlib::CRuv& motion, bool body) {
    SetHashList(body);
    const std::int32_t slots = ResolveHashList(motion);
    std::uint64_t bytes = Round16(sizeof(PhysAnimTrack) * static_cast<std::uint64_t>(slots));
    for (std::int32_t i = 0; i < m_iBoneHashNum; ++i) {
        if (m_aiBoneJoint[i] >= 0) {
            bytes += phys::HeldKeyBytes(motion, m_aiBoneJoint[i]);
        }
    }
    return static_cast<std::int32_t>(bytes);
}

// Measures the block over several calls and returns true once the total is complete. Stage 0
// counts the named motions, stage 1 adds track bytes slice by slice, and the call after the last
// slice returns true and goes back to stage 0. Even with allAtOnce a fresh measurement takes two
// calls: the first runs both stages, the second reports the end.
bool CParticlePhysics::CreateBegin(std::uint32_t ownArchive, std::uint32_t commonArchive, const CAnimInfo* own,
                                   const CAnimInfo* common, const void* /*unused*/, std::uint8_t allAtOnce) {
    m_uBuildArchive[0] = ownArchive;
    m_uBuildArchive[1] = commonArchive;
    m_pBuildTable[0] = own;
    m_pBuildTable[1] = common;
    if (m_uBuildStage == 0) {
        std::int32_t entries = 0;
        for (std::int32_t a = 0; a < kActionCount; ++a) {
            for (std::int32_t slot = 0; slot < 2; ++slot) {
                bool named = false;
                ActionMotion(a, slot, &named);
                entries += named ? 1 : 0;
            }
        }
        // This assignment discards any earlier total, while stage 1 only adds to it.
        m_iAnimBlockSize =
            static_cast<std::int32_t>(Round16(sizeof(PhysAnimInfo) * static_cast<std::uint64_t>(entries)));
        m_uBuildStage = 1;
        m_iBuildIndex = 0;
        if (allAtOnce == 0) {
            return false;
        }
    }
    if (m_uBuildStage == 1) {
        const std::int32_t end = std::min(kActionCount, m_iBuildIndex + BudgetOf(1, allAtOnce != 0));
        for (std::int32_t a = m_iBuildIndex; a < end; ++a) {
            for (std::int32_t slot = 0; slot < 2; ++slot) {
                bool named = false;
                if (const Vyxlib::CRuv* motion = ActionMotion(a, slot, &named); motion != nullptr) {
                    // Slot 0 holds the body motion and slot 1 the hair motion, which picks the
                    // bone list to size against.
                    m_iAnimBlockSize += SizeMotionTracks(*motion, slot == 0);
                }
            }
        }
        m_iBuildIndex = end;
        if (end >= kActionCount) {
            m_uBuildStage = 2;
        }
        return false;
    }
    m_uBuildStage = 0;
    m_iBuildIndex = 0;
    return true;
}

// Sizes a block for a plain list of body motions in a single call, without the action tables. Each
// list element costs a PhysAnimInfo, even one with an invalid index, and a repeated index is sized
// again in full. If the archive is not resident, only the entries are counted.
bool CParticlePhysics::CreateBeginList(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant) {
    if (count < 0 || (count > 0 && motionIndices == nullptr)) {
        count = 0;
    }
    const FileId archive =
        variant == 0 ? CStaticPhysicsData::kStoryMotionArchive : CStaticPhysicsData::kDressMotionArchive;
    const bool resident = (CResManager::GetFlags(archive) & kResBuilt) != 0;
    const std::int32_t motions = resident ? CResManager::GetRuvNum(archive) : 0;
    std::uint64_t bytes = Round16(sizeof(PhysAnimInfo) * static_cast<std::uint64_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = motionIndices[i];
        if (index >= 0 && index < motions) {
            if (const Vyxlib::CRuv* motion = CResManager::GetRuv(archive, index); motion != nullptr) {
                bytes += static_cast<std::uint64_t>(SizeMotionTracks(*motion, true));
            }
        }
    }
    m_iAnimBlockSize = static_cast<std::int32_t>(bytes);
    m_uBuildStage = 0;
    m_iBuildIndex = 0;
    return true;
}

// Drops the current anims and the particles' track numbers together. Track numbers count from 0,
// so -1 cannot be taken for one.
void CParticlePhysics::ClearAnimBindings() {
    m_pCurAnim[0] = m_pCurAnim[1] = nullptr;
    for (PhysChain& chain : m_aChain) {
        const std::int32_t n = chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
        for (std::int32_t i = 0; i < n; ++i) {
            chain.m_pParticle[i].m_iAnimTrack = -1;
        }
    }
}

// Runs one slice of a stage and returns true when the stage is finished, with m_iBuildIndex back
// at 0 for the next. The block fills from front to back: body and hair entries, body track slots,
// body keys, hair track slots, hair keys. The stages must run in order, as later ones read what
// earlier ones wrote and m_iBuildOffset carries over between them.
bool CParticlePhysics::RunAnimStage(std::int32_t stage, std::int32_t budget) {
    auto* block = static_cast<std::uint8_t*>(m_pAnimBlock);
    if (stage == 1 || stage == 2) {
        // Index 0 marks the start of a pass, so both counters restart here; later slices carry on
        // from where they stood.
        if (m_iBuildIndex == 0) {
            m_iBuildEntry[0] = m_iBuildEntry[1] = 0;
        }
        const std::int32_t end = std::min(kActionCount, m_iBuildIndex + budget);
        for (std::int32_t a = m_iBuildIndex; a < end; ++a) {
            for (std::int32_t slot = 0; slot < 2; ++slot) {
                bool named = false;
                const Vyxlib::CRuv* motion = ActionMotion(a, slot, &named);
                if (!named) {
                    continue;
                }
                // Entries are dense within a slot: if only actions 3 and 7 name a hair motion,
                // they take hair entries 0 and 1. Stage 2 arrives at the same numbers because it
                // repeats the walk of stage 1.
                const std::int32_t e = m_iBuildEntry[slot]++;
                // The bound matters when stage 1 kept no entries or when the tables now name more
                // motions than it counted. A null motion is stored too, and the track stages pass
                // over such an entry.
                if (stage == 2 && e < m_iAnimInfoNum[slot]) {
                    m_pAnimInfo[slot][e].m_pMotion = motion;
                }
            }
        }
        m_iBuildIndex = end;
        if (end < kActionCount) {
            return false;
        }
        if (stage == 1) {
            // The archives' names were sized by the first pass: more entries now cannot be carved.
            const std::uint64_t entries = static_cast<std::uint64_t>(m_iBuildEntry[0] + m_iBuildEntry[1]);
            const std::uint64_t bytes = Round16(sizeof(PhysAnimInfo) * entries);
            if (bytes > static_cast<std::uint64_t>(m_iAnimBlockSize)) {
                DebugPrint("CParticlePhysics: character %d names %llu motions after sizing fewer; none is kept\n",
                           m_eCharaID, static_cast<unsigned long long>(entries));
                m_iBuildEntry[0] = m_iBuildEntry[1] = 0;
            }
            m_iAnimInfoNum[0] = m_iBuildEntry[0];
            m_iAnimInfoNum[1] = m_iBuildEntry[1];
            m_pAnimInfo[0] = reinterpret_cast<PhysAnimInfo*>(block);
            // Both tables share one array: with 3 body and 2 hair entries, the hair table starts
            // at element 3 and the loop below resets all 5. Later stages test pointers in these
            // entries, so none may be left unset.
            m_pAnimInfo[1] = m_pAnimInfo[0] + m_iAnimInfoNum[0];
            for (std::int32_t e = 0; e < m_iAnimInfoNum[0] + m_iAnimInfoNum[1]; ++e) {
                m_pAnimInfo[0][e] = PhysAnimInfo{};
            }
            // From here on the offset is the next free byte, starting behind the entries with the
            // rounding that CreateBegin used.
            m_iBuildOffset = static_cast<std::int32_t>(
                Round16(sizeof(PhysAnimInfo) * static_cast<std::uint64_t>(m_iAnimInfoNum[0] + m_iAnimInfoNum[1])));
        }
        m_iBuildIndex = 0;
        return true;
    }
    // 3-6 the body tracks, 7-10 the hair tracks: reserve, ranges, key counts, key arrays.
    const std::int32_t layer = stage <= 6 ? 0 : 1;
    // Stages 3 and 7 give step 0, stages 6 and 10 give step 3, so both layers run through the same
    // four steps.
    const std::int32_t step = (stage - 3) % 4;
    // The list is shared scratch that sizing or the other layer may have left filled with
    // different bones, so it is rebuilt on each call.
    SetHashList(layer == 0);
    const std::int32_t end = std::min(m_iAnimInfoNum[layer], m_iBuildIndex + budget);
    for (std::int32_t e = m_iBuildIndex; e < end; ++e) {
        PhysAnimInfo& entry = m_pAnimInfo[layer][e];
        if (entry.m_pMotion == nullptr) {
            continue;
        }
        const Vyxlib::CRuv& motion = *entry.m_pMotion;
        const std::int32_t slots = ResolveHashList(motion);
        if (step == 0) {
            const auto bytes = static_cast<std::int32_t>(Round16(sizeof(PhysAnimTrack) * static_cast<std::uint64_t>(slots)));
            // An entry that gets no slots keeps its null m_pTrack, and the remaining steps skip it
            // for that reason.
            if (slots == 0 || m_iBuildOffset + bytes > m_iAnimBlockSize) {
                continue;
            }
            entry.m_iTrackNum = slots;
            entry.m_pTrack = reinterpret_cast<PhysAnimTrack*>(block + m_iBuildOffset);
            std::fill(entry.m_pTrack, entry.m_pTrack + slots, PhysAnimTrack{});
            m_iBuildOffset += bytes;
            continue;
        }
        if (entry.m_pTrack == nullptr) {
            continue;
        }
        std::int32_t t = 0;
        // Filled tracks are packed at the front of the slots. With joints 4, -1, 7 and 9, where
        // channel 7 has no keys, three slots are reserved: tracks 0 and 1 take channels 4 and 9,
        // and track 2 keeps its defaults. The three steps share this test, so track t means the
        // same channel in each.
        for (std::int32_t i = 0; i < m_iBoneHashNum && t < entry.m_iTrackNum; ++i) {
            const std::int32_t channel = m_aiBoneJoint[i];
            if (channel < 0 || motion.GetMaxKeyCount(channel) == 0) {
                continue;
            }
            PhysAnimTrack& track = entry.m_pTrack[t++];
            if (step == 1) {
                phys::FillTrackRange(track, motion, channel, layer == 0);
            } else if (step == 2) {
                phys::CountTrackKeys(track, motion, channel);
            } else {
                const auto bytes = static_cast<std::int32_t>(phys::HeldKeyBytes(motion, channel));
                // Keys that would run past the block are left out, and the zeroed counts mark the
                // track as having none. Otherwise the counts from step 2 are used, so that step
                // must have covered the whole layer first.
                if (m_iBuildOffset + bytes > m_iAnimBlockSize) {
                    track.m_iKeyNum[0] = track.m_iKeyNum[1] = 0;
                    continue;
                }
                std::uint8_t* at = block + m_iBuildOffset;
                phys::FillTrackKeys(track, motion, channel, at);
                m_iBuildOffset = static_cast<std::int32_t>(at - block);
            }
        }
    }
    m_iBuildIndex = end;
    if (end < m_iAnimInfoNum[layer]) {
        return false;
    }
    m_iBuildIndex = 0;
    return true;
}

// To be called until it returns 1. Without allAtOnce a call does one sizing slice, the last of
// which also allocates, or one slice of a build stage; m_uAnimStage and m_iBuildIndex keep the
// place in between. Once the info is ready, further calls return 1 and change nothing.
std::uint8_t CParticlePhysics::CreateAnimInfo(std::uint32_t ownArchive, std::uint32_t commonArchive,
                                              const CAnimInfo* own, const CAnimInfo* common, const void* unused,
                                              std::uint8_t allAtOnce) {
    if (m_bAnimInfoReady != 0) {
        return 1;
    }
    m_uBuildArchive[0] = ownArchive;
    m_uBuildArchive[1] = commonArchive;
    m_pBuildTable[0] = own;
    m_pBuildTable[1] = common;
    bool done = false;
    do {
        if (m_uAnimStage == 0) {
            bool sized = CreateBegin(ownArchive, commonArchive, own, common, unused, allAtOnce);
            while (!sized && allAtOnce != 0) {
                sized = CreateBegin(ownArchive, commonArchive, own, common, unused, allAtOnce);
            }
            if (!sized) {
                break;
            }
            m_bGroupAnimMode = 0;
            // Cleared before the allocation, so that a failure leaves empty tables behind.
            m_pAnimInfo[0] = m_pAnimInfo[1] = nullptr;
            m_iAnimInfoNum[0] = m_iAnimInfoNum[1] = 0;
            m_pAnimBlock = MemoryCtrl::AllocAlign(MemoryRegion::kPhysicsMem, 16,
                                                  static_cast<std::uint64_t>(m_iAnimBlockSize));
            if (m_pAnimBlock == nullptr) {
                if (m_iAnimBlockSize > 0) {
                    DebugPrint("CParticlePhysics: no PHYSICS_MEM for the anim info of character %d (%d bytes); "
                               "its motions hold no part\n",
                               m_eCharaID, m_iAnimBlockSize);
                }
                // A failed allocation counts as finished: the ready flag is set below, and later
                // calls do not try again.
                done = true;
                break;
            }
            m_uAnimStage = 1;
            m_iBuildIndex = 0;
        } else if (RunAnimStage(m_uAnimStage, BudgetOf(m_uAnimStage, allAtOnce != 0))) {
            if (m_uAnimStage == kLastAnimStage) {
                // The two differ when entries or tracks were skipped, or when tables, archives or
                // particles changed after the sizing. This is only logged, and the tables are
                // kept.
                if (m_iBuildOffset != m_iAnimBlockSize) {
                    DebugPrint("iSize:%d iBufferSize:%d\n", m_iBuildOffset, m_iAnimBlockSize);
                    DebugPrint("BufferSize != iSize!!\n");
                }
                done = true;
                break;
            }
            ++m_uAnimStage;
        } else {
            break;
        }
    } while (allAtOnce != 0);
    if (done) {
        m_uAnimStage = 0;
        m_iBuildIndex = 0;
        m_bAnimInfoReady = 1;
    }
    // Runs after unfinished slices as well, so no particle keeps a track number while the tables
    // are still being filled.
    ClearAnimBindings();
    return done ? 1 : 0;
}

void CParticlePhysics::FreeAllMemory() {
    FreeParticleAndCollisionMemory();
    FreeAnimInfoMemory();
    FreeMotionMaskMemory();
}

// Maps the joint of each strand's last particle to that particle's index. A strand ends just
// before the particle that opens the next one, and the last used particle ends the final strand:
// with openings at 0 and 4 among 7 particles, 3 and 6 are appended. Returns the last map position
// written, or -1 for none. Elements of m_aiParticle from m_iCount on are not reset here and must
// not be read.
std::int32_t CParticlePhysics::BuildLayerMap(const PhysChain& chain, PhysLayerMap* map, std::int32_t part) const {
    map->m_iCount = 0;
    std::fill(std::begin(map->m_aiJoint), std::end(map->m_aiJoint), -1);
    std::int32_t last = -1;
    const std::int32_t n = chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
    if (m_pCast == nullptr) {
        return last;
    }
    const auto append = [&](std::int32_t i) {
        const std::int32_t joint = m_pCast->GetJointIndex(part, chain.m_pParticle[i].m_uBoneHash);
        // An end whose bone the model part lacks is left out without leaving a gap, as is one that
        // comes after the map is full.
        if (joint < 0 || map->m_iCount >= kPhysLayerMapMax) {
            return;
        }
        last = map->m_iCount;
        map->m_aiJoint[last] = joint;
        map->m_aiParticle[last] = i;
        ++map->m_iCount;
    };
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const PhysParticle& next = chain.m_pParticle[i + 1];
        // A strand opens with a bone and no parent bone. (Hashes are unsigned: read signed, every hash
        // with its top bit set would open a strand of its own.)
        if (next.m_uBoneHash != 0 && next.m_uParentHash == 0) {
            append(i);
        }
    }
    if (n > 0) {
        append(n - 1);
    }
    return last;
}

// Fills the maps of both forms from the first chain of each form's group, whichever form is
// active. Without a cast or character the maps stay as they were.
void CParticlePhysics::UpdateLayerMotion() {
    if (m_pCast == nullptr || m_pChara == nullptr) {
        return;
    }
    for (std::int32_t form = 0; form < 2; ++form) {
        if (const PhysChain* chain = m_apGroupChain[form][0]; chain != nullptr) {
            BuildLayerMap(*chain, &m_LayerMap[form], MapPart(form, kRoleBody0));
        } else {
            m_LayerMap[form] = PhysLayerMap{};
        }
    }
}

// The key is a joint index of the active form's model part and the result a particle index, or -1
// if no strand ends on that joint.
std::int32_t CParticlePhysics::FindLayerValue(std::int32_t key) const {
    const PhysLayerMap& map = m_LayerMap[Form() == 0 ? 0 : 1];
    for (std::int32_t i = 0; i < map.m_iCount; ++i) {
        if (map.m_aiJoint[i] == key) {
            return map.m_aiParticle[i];
        }
    }
    return -1;
}

Vector4 CParticlePhysics::GetBustImpulse(std::int32_t side) const {
    const std::int32_t form = Form();
    if ((form != 0 && form != 1) || side < 0 || side > 1) {
        return {};
    }
    return m_aBust[form][side].m_vImpulse;
}

void CParticlePhysics::SetBustImpulse(std::int32_t side, const Vector4& v) {
    const std::int32_t form = Form();
    if ((form != 0 && form != 1) || side < 0 || side > 1) {
        return;
    }
    m_aBust[form][side].m_vImpulse = v;
}
