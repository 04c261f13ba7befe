/*
 * Keeps the shared pair list as a fixed array in which a null cast marks an empty entry and countB
 * follows the number in use. Adding first clears entries that no longer hold the pair pose, then
 * looks for a free one; removing clears by pointer. Both work under the list's lock.
 */
#include "Game/Obj/Playable/PlayerPairList.h"

#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <cstring>

namespace {

// Only characters enter the list, so its casts are read back as characters.
bool IsValidPair(const CastSubList::Record& record) {
    // The stored pointer is dereferenced here, so a cast has to leave the list before its object
    // is destroyed.
    const auto* chara = static_cast<const CActCharacter*>(record.cast);
    return chara->IsActive() && chara->GetVitality() > 0.0f && chara->IsAction(kActScript, 33);
}

void Empty(CastSubList& list, CastSubList::Record& record) {
    record = {};
    if (list.countB > 0) {
        --list.countB;
    }
}

} // namespace

bool AddPairCast(CastSubList& list, CActCharacter* cast, std::uint64_t a, std::uint64_t b) {
    if (cast == nullptr) {
        return false;
    }
    Vyxlib::CMutexGuard guard(list.lock);
    bool listed = false;
    // This pass runs to the end even after finding the cast, so an add that is refused still
    // clears the stale entries.
    for (CastSubList::Record& record : list.listB) {
        if (record.cast == nullptr) {
            continue;
        }
        if (!IsValidPair(record)) {
            Empty(list, record);
        } else if (record.cast == cast) {
            listed = true;
        }
    }
    if (listed) {
        return false;
    }
    for (CastSubList::Record& record : list.listB) {
        if (record.cast == nullptr) {
            record.cast = cast;
            std::memcpy(record.data, &a, sizeof a);
            std::memcpy(record.data + sizeof a, &b, sizeof b);
            ++list.countB;
            return true;
        }
    }
    return false;
}

bool RemovePairCast(CastSubList& list, const CActCast* cast) {
    if (cast == nullptr) {
        return false;
    }
    Vyxlib::CMutexGuard guard(list.lock);
    bool removed = false;
    for (CastSubList::Record& record : list.listB) {
        // Compares addresses only, so the cast's state does not matter.
        if (record.cast == cast) {
            Empty(list, record);
            removed = true;
        }
    }
    return removed;
}
