#pragma once
// The per-frame registry of casts: registration, the threaded update on the eight cast workers, team
// tables, cached searches by object type and team, the pair step in which touching casts exchange
// hits, the moves in batches of forty, and the hand-over to the draw side and the next frame's
// searches. It reaches its casts only through CastRegistryTraits<Cast>, which the cast type
// specialises, so the registry and its tests do not depend on one cast class.
//
// Threads: registration, Update and HitAsideMove on the update worker (the jobs on the cast workers);
// MainSync and ResetRegist on the main thread in the sync walk while both workers wait; the draw side
// reads only the previous lists.

#include "Game/Obj/ActCast/CastWorkers.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Vector4.h"
#include "platform/os/DebugLog.h"

#include <cstdint>
#include <cstring>

namespace Vyxlib {
class CCamera;
}

// Specialised for each cast type the registry holds; every operation is a static function:
//   bool IsMainThreadUpdate(Cast&); void Update(Cast&, float step, Vyxlib::CCamera*); void Sync(Cast&);
//   bool IsActive(Cast&); bool IsDrawable(Cast&); std::int32_t GetObjType(Cast&);
//   std::int32_t GetTeam(Cast&); std::int32_t GetShapeKind(Cast&); bool IsFlag(Cast&, std::uint32_t);
//   bool IsSmallShape(Cast&); bool IsNearCell(Cast& b, Cast& a) (b's test with a's cell);
//   void UpdateMove(Cast&); void Damage(Cast& target, Cast& other);
//   bool ShapeTest(Cast& first, Cast& second, std::int32_t* touchedPart) (the pair routine of the
//   first cast's kind, first having the smaller kind); void RecordTouchedPart(Cast&, std::int32_t);
//   std::int32_t GetCharaState(Cast&) (a character's state value);
//   void FlushOutbox(Cast&) (only for a registry whose scene calls FlushOutboxes);
//   for the hand-over copy: bool IsShadow(Cast&); Vector4 GetPos(Cast&); std::int32_t GetCellLevel(Cast&);
//   Vector4 GetCenterPos(Cast&); Vector4 GetTopPos(Cast&); float GetHeightValue(Cast&) (what the
//   shadow pass reads of its focus).
template <class Cast> struct CastRegistryTraits;

inline constexpr std::int32_t kRegistCastMax = 768;
inline constexpr std::int32_t kRegistMainMax = 64;
inline constexpr std::int32_t kRegistSearchSlots = 16;
inline constexpr std::int32_t kRegistTeamCount = 13;
inline constexpr std::int32_t kRegistMoveBatch = 40;
inline constexpr std::int32_t kObjTypeAttackHit = 9;
inline constexpr std::uint32_t kCastFlagSameTeamNoPair = 8;
inline constexpr std::uint32_t kCastFlagMutualNoPair = 16;
inline constexpr std::uint32_t kCastFlagHiddenNoPair = 32;
inline constexpr std::int32_t kObjTypeField = 5;
// Shadow casters around the focus: within 75 units, and small shapes also within 25 cell levels.
inline constexpr float kShadowRangeSq = 5625.0f;
inline constexpr std::int32_t kShadowLevelRange = 25;

enum class RegistSearchKind : std::int32_t { kFree = -1, kObjType = 0, kTeam = 1, kOtherTeam = 2 };

template <class Cast> class CCastRegistry {
    using Traits = CastRegistryTraits<Cast>;

public:
    struct SearchSlot {
        RegistSearchKind kind = RegistSearchKind::kFree;
        std::uint32_t count = 0;
        std::uint32_t key = 0;
        Cast* casts[kRegistCastMax] = {};
        std::uint16_t views[kRegistCastMax] = {}; // each cast's hand-over copy
    };
    static_assert(kRegistCastMax <= 0x10000);
    struct TeamTable {
        std::uint32_t count = 0;
        Cast* casts[kRegistCastMax] = {};
        // What the character tests read of each entry, copied as the table is filled: the update jobs
        // ask them while each cast's own job changes its state.
        std::int32_t objTypes[kRegistCastMax] = {};
        std::int32_t states[kRegistCastMax] = {};
    };

    // What the searches (inside the update jobs) and the shadow choice (on the render worker) read of
    // a previous-frame cast, copied at the hand-over: the casts' own fields change meanwhile.
    struct HandOverView {
        std::uint8_t active = 0;
        std::uint8_t drawable = 0;
        std::uint8_t shadow = 0;
        std::uint8_t small = 0;
        std::int32_t objType = 0;
        std::int32_t team = -1;
        std::int32_t level = 0;
        float height = 0.0f;
        Vector4 pos;
        Vector4 centre;
        Vector4 top;
        float vitality = 0.0f; // 0 for a cast type that keeps none
    };

    // Clears every list and table and frees the search slots; starts the workers.
    void Init() {
        ClearLists();
        m_workers.Init();
    }
    // Joins the workers; the lists are forgotten.
    void Exit() {
        m_registCount = 0;
        m_workers.Exit();
    }

    // Update worker.
    void RegistCast(Cast* cast) { Regist(cast, true, "CActCastThreadCtrl::RegistCast"); }
    void RegistCastNoSearch(Cast* cast) { Regist(cast, false, "CActCastThreadCtrl::RegistCastNoSearch"); }

    // Update worker: the frame's cast update on the workers, then the main-thread casts here.
    void Update(float step, Vyxlib::CCamera* camera) {
        m_step = step;
        m_camera = camera;
        m_hitCount = 0;
        m_mainCount = 0;
        for (WorkerList& list : m_workerLists) {
            list.count = 0;
        }
        for (TeamTable& table : m_teamTables) {
            table.count = 0;
        }
        for (std::int32_t i = 0; i < m_registCount; ++i) {
            Cast* cast = m_updateList[i];
            if (m_mainThread[i] != 0) {
                m_mainList[m_mainCount++] = cast;
            } else {
                WorkerList& list = m_workerLists[i % CCastWorkers::kWorkerCount];
                list.casts[list.count++] = cast;
            }
            Cast* searched = m_searchList[i];
            if (searched == nullptr || !Traits::IsActive(*searched)) {
                continue;
            }
            const std::int32_t team = Traits::GetTeam(*searched);
            if (team >= 0 && team < kRegistTeamCount) {
                TeamTable& table = m_teamTables[team];
                table.objTypes[table.count] = Traits::GetObjType(*searched);
                table.states[table.count] = Traits::GetCharaState(*searched);
                table.casts[table.count++] = searched;
            } else if (team != -1) {
                platform::os::DebugPrint("CActCastThreadCtrl::Update team %d Over\n", team);
            }
            if (Traits::GetShapeKind(*searched) != -1 &&
                !(Traits::IsFlag(*searched, kCastFlagHiddenNoPair) && !Traits::IsDrawable(*searched))) {
                m_hitList[m_hitCount++] = searched;
            }
        }
        m_workers.Run(&CCastRegistry::WorkerProc, this, CCastWorkers::kWorkerCount);
        for (std::int32_t i = 0; i < m_mainCount; ++i) {
            Traits::Update(*m_mainList[i], step, camera);
        }
    }

    // Update worker, right after Update: the pair step here, then the moves on the workers.
    void HitAsideMove() {
        for (std::int32_t i = 0; i < m_hitCount; ++i) {
            Cast* a = m_hitList[i];
            const PairFacts facts{Traits::IsFlag(*a, kCastFlagSameTeamNoPair),
                                  Traits::IsFlag(*a, kCastFlagMutualNoPair), Traits::IsSmallShape(*a)};
            if (Traits::GetObjType(*a) != kObjTypeAttackHit) {
                for (std::int32_t j = i + 1; j < m_hitCount; ++j) {
                    TryPair(*a, facts, *m_hitList[j]);
                }
                continue;
            }
            // An attack-hit object meets every touchable cast, also those before it in the hit list.
            for (std::int32_t j = 0; j < m_registCount; ++j) {
                Cast* b = m_searchList[j];
                if (b == nullptr || b == a || !Traits::IsActive(*b) || Traits::GetShapeKind(*b) == -1) {
                    continue;
                }
                TryPair(*a, facts, *b);
            }
        }
        MoveAll();
    }

    // Update worker, after HitAsideMove: the requests the jobs left for other objects, cast by cast in
    // registration order, so the frame's result does not hang on which job ran first.
    void FlushOutboxes() {
        for (std::int32_t i = 0; i < m_registCount; ++i) {
            if (m_updateList[i] != nullptr) {
                Traits::FlushOutbox(*m_updateList[i]);
            }
        }
    }

    // The pair test of two casts and, on a touch, damage a then b.
    void TouchPair(Cast& a, Cast& b) {
        const std::int32_t kindA = Traits::GetShapeKind(a);
        const std::int32_t kindB = Traits::GetShapeKind(b);
        const bool aFirst = kindA <= kindB;
        const std::int32_t kind = aFirst ? kindA : kindB;
        if (kind < 0 || kind > 5) {
            return;
        }
        std::int32_t part = -1;
        if (!Traits::ShapeTest(aFirst ? a : b, aFirst ? b : a, &part)) {
            return;
        }
        if (Traits::GetObjType(a) == kObjTypeAttackHit) {
            Traits::RecordTouchedPart(a, part);
        }
        if (Traits::GetObjType(b) == kObjTypeAttackHit) {
            Traits::RecordTouchedPart(b, part);
        }
        Traits::Damage(a, b);
        Traits::Damage(b, a);
    }

    // Main thread, in the sync walk: every registered cast's Sync, the main-thread casts last.
    void MainSync() {
        std::int32_t mainCount = 0;
        for (std::int32_t i = 0; i < m_registCount; ++i) {
            Cast* cast = m_updateList[i];
            if (cast == nullptr) {
                platform::os::DebugPrint("CActCastThreadCtrl::MainSync is null  i = %d iRegistNum = %d \n",
                                         static_cast<int>(i), static_cast<int>(m_registCount));
                continue;
            }
            if (m_mainThread[i] != 0) {
                m_mainList[mainCount++] = cast;
            } else {
                Traits::Sync(*cast);
            }
        }
        for (std::int32_t i = 0; i < mainCount; ++i) {
            Traits::Sync(*m_mainList[i]);
        }
    }

    // Main thread, after MainSync (and when a scene swaps its stage): the frame's registration becomes
    // the previous one, with the copy the searches and the shadow choice read.
    void ResetRegist() {
        m_prevCount = m_registCount;
        std::memcpy(m_prevSearchList, m_searchList, sizeof m_searchList);
        std::memcpy(m_prevUpdateList, m_updateList, sizeof m_updateList);
        for (std::int32_t i = 0; i < m_prevCount; ++i) {
            Cast& cast = *m_prevUpdateList[i];
            m_views[i] = HandOverView{static_cast<std::uint8_t>(Traits::IsActive(cast)),
                                      static_cast<std::uint8_t>(Traits::IsDrawable(cast)),
                                      static_cast<std::uint8_t>(Traits::IsShadow(cast)),
                                      static_cast<std::uint8_t>(Traits::IsSmallShape(cast)),
                                      Traits::GetObjType(cast),
                                      Traits::GetTeam(cast),
                                      Traits::GetCellLevel(cast),
                                      Traits::GetHeightValue(cast),
                                      Traits::GetPos(cast),
                                      Traits::GetCenterPos(cast),
                                      Traits::GetTopPos(cast)};
            if constexpr (requires { Traits::GetVitality(cast); }) {
                m_views[i].vitality = Traits::GetVitality(cast);
            }
        }
        m_prevLocalPlayer = m_localPlayer;
        std::memset(m_updateList, 0, sizeof m_updateList);
        std::memset(m_searchList, 0, sizeof m_searchList);
        m_registCount = 0;
        m_mainRegistCount = 0;
        for (SearchSlot& slot : m_searchSlots) {
            slot.kind = RegistSearchKind::kFree;
        }
    }

    // Update side: the character the local player controls (the shadow pass's focus when it is given
    // none, the first of the velocity pass); it reaches the draw side at the hand-over.
    void SetLocalPlayer(Cast* cast) { m_localPlayer = cast; }
    Cast* GetLocalPlayer() const { return m_localPlayer; }
    Cast* GetPrevLocalPlayer() const { return m_prevLocalPlayer; }

    // Searches over the previous frame's casts registered with search; a slot index, or -1 when all
    // slots hold other queries. Any thread of the update side.
    std::int32_t SearchObjType(std::int32_t type) { return Search(RegistSearchKind::kObjType, type); }
    std::int32_t SearchObjTeam(std::int32_t team) { return Search(RegistSearchKind::kTeam, team); }
    std::int32_t SearchNonObjTeam(std::int32_t team) { return Search(RegistSearchKind::kOtherTeam, team); }
    std::uint32_t GetSearchNum(std::int32_t slot) const {
        return InSlots(slot) ? m_searchSlots[slot].count : 0;
    }
    Cast* GetSearchCast(std::int32_t slot, std::uint32_t i) const {
        return InSlots(slot) && i < m_searchSlots[slot].count ? m_searchSlots[slot].casts[i] : nullptr;
    }
    Cast* const* GetSearchList(std::int32_t slot) const {
        return InSlots(slot) ? m_searchSlots[slot].casts : nullptr;
    }
    // The hand-over copy of search entry i: what the jobs read of it while its own job changes it.
    const HandOverView* GetSearchView(std::int32_t slot, std::uint32_t i) const {
        return InSlots(slot) && i < m_searchSlots[slot].count ? &m_views[m_searchSlots[slot].views[i]] : nullptr;
    }

    // Team tables, rebuilt by Update (before that, the previous frame's).
    std::uint32_t CountTeam(std::int32_t team, Cast* own) const {
        if (!InTeams(team)) {
            return 0;
        }
        const std::uint32_t count = m_teamTables[team].count;
        return own != nullptr && count > 0 && Traits::GetTeam(*own) == team ? count - 1 : count;
    }
    std::uint32_t CountTeamChara(std::int32_t team, Cast* excluded) const {
        std::uint32_t count = 0;
        ForTeamChara(team, excluded, false, [&](std::int32_t) {
            ++count;
            return false;
        });
        return count;
    }
    // The state values as the table was filled, before this frame's jobs.
    bool IsTeamCharaState(std::int32_t team, std::int32_t value, Cast* excluded) const {
        return ForTeamChara(team, excluded, true, [&](std::int32_t state) { return state == value; });
    }
    Cast* GetTeamCast(std::int32_t team, std::uint32_t i) const {
        return InTeams(team) && i < m_teamTables[team].count ? m_teamTables[team].casts[i] : nullptr;
    }
    Cast* const* GetTeamList(std::int32_t team) const {
        return InTeams(team) ? m_teamTables[team].casts : nullptr;
    }

    std::int32_t GetRegistCount() const { return m_registCount; }
    std::int32_t GetHitCount() const { return m_hitCount; }
    Cast* GetHitCast(std::int32_t i) const { return i >= 0 && i < m_hitCount ? m_hitList[i] : nullptr; }
    // The draw side's copy, taken at the hand-over.
    std::int32_t GetPrevCount() const { return m_prevCount; }
    Cast* GetPrevUpdateCast(std::int32_t i) const { return m_prevUpdateList[i]; }
    Cast* GetPrevSearchCast(std::int32_t i) const { return m_prevSearchList[i]; }
    const HandOverView& GetHandOverView(std::int32_t i) const { return m_views[i]; }
    // Which worker list Update dealt registration index i to this frame, -1 for a main-thread cast.
    std::int32_t GetWorkerOf(std::int32_t index) const {
        return m_mainThread[index] != 0 ? -1 : index % CCastWorkers::kWorkerCount;
    }
    const CCastWorkers& GetWorkers() const { return m_workers; }
    // The workers' background lane takes long items beside the rounds.
    CCastWorkers& Workers() { return m_workers; }

    // Render worker: which casts of the previous lists take part in the shadow map around a focus
    // centre (the focus's cell level and the eye for small shapes). Reads only the hand-over copy.
    // Returns how many take part.
    std::int32_t ChooseShadowCasters(const Vector4& centre, std::int32_t focusLevel, const Vector4& eye) {
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < m_prevCount; ++i) {
            const HandOverView& view = m_views[i];
            bool takes = false;
            if (view.drawable != 0 && view.shadow != 0) {
                if (view.objType == kObjTypeField) {
                    takes = true;
                } else if (m_prevSearchList[i] != nullptr && view.small != 0) {
                    const std::int32_t apart = view.level - focusLevel;
                    takes = (apart < 0 ? -apart : apart) <= kShadowLevelRange &&
                            DistanceSq(view.pos, eye) <= kShadowRangeSq;
                } else {
                    takes = DistanceSq(view.pos, centre) <= kShadowRangeSq;
                }
            }
            m_shadowFlags[i] = takes ? 1 : 0;
            count += takes ? 1 : 0;
        }
        return count;
    }
    const std::uint8_t* GetShadowFlags() const { return m_shadowFlags; }
    // The hand-over copy of a previous-frame cast, null when it was not registered.
    const HandOverView* FindHandOverView(const Cast* cast) const {
        for (std::int32_t i = 0; i < m_prevCount; ++i) {
            if (m_prevUpdateList[i] == cast) {
                return &m_views[i];
            }
        }
        return nullptr;
    }

protected:
    void ClearLists() {
        std::memset(m_updateList, 0, sizeof m_updateList);
        std::memset(m_searchList, 0, sizeof m_searchList);
        std::memset(m_prevUpdateList, 0, sizeof m_prevUpdateList);
        std::memset(m_prevSearchList, 0, sizeof m_prevSearchList);
        std::memset(m_mainThread, 0, sizeof m_mainThread);
        m_registCount = m_prevCount = m_hitCount = m_mainCount = m_mainRegistCount = 0;
        m_localPlayer = m_prevLocalPlayer = nullptr;
        for (TeamTable& table : m_teamTables) {
            table.count = 0;
        }
        for (SearchSlot& slot : m_searchSlots) {
            slot.kind = RegistSearchKind::kFree;
            slot.count = 0;
        }
    }

private:
    struct WorkerList {
        std::uint32_t count = 0;
        Cast* casts[kRegistCastMax] = {};
    };
    struct PairFacts {
        bool sameTeamNoPair;
        bool mutualNoPair;
        bool small;
    };

    void Regist(Cast* cast, bool search, const char* name) {
        if (cast == nullptr) {
            platform::os::DebugPrint("%s pRegist is null \n", name);
            return;
        }
        if (m_registCount >= kRegistCastMax) {
            platform::os::DebugPrint("%s RegistNum Over\n", name);
            return;
        }
        const bool mainThread = Traits::IsMainThreadUpdate(*cast);
        if (mainThread && m_mainRegistCount >= kRegistMainMax) {
            platform::os::DebugPrint("%s RegistNum Over\n", name);
            return;
        }
        m_mainRegistCount += mainThread ? 1 : 0;
        m_mainThread[m_registCount] = mainThread ? 1 : 0;
        m_updateList[m_registCount] = cast;
        m_searchList[m_registCount] = search ? cast : nullptr;
        ++m_registCount;
    }

    // Item w of the update round: worker list w, whole and in order on one engine thread.
    static void WorkerProc(void* argument, std::int32_t w) {
        const CCastRegistry& self = *static_cast<const CCastRegistry*>(argument);
        const WorkerList& list = self.m_workerLists[w];
        for (std::uint32_t i = 0; i < list.count; ++i) {
            Traits::Update(*list.casts[i], self.m_step, self.m_camera);
        }
    }

    // Item k of a move round: the cast at index batch start + k, when it was registered with search.
    static void MoveProc(void* argument, std::int32_t k) {
        const CCastRegistry& self = *static_cast<const CCastRegistry*>(argument);
        if (Cast* cast = self.m_searchList[self.m_moveBegin + k]) {
            Traits::UpdateMove(*cast);
        }
    }

    // One round of the workers a batch of forty: each batch ends before the next starts.
    void MoveAll() {
        for (m_moveBegin = 0; m_moveBegin < m_registCount; m_moveBegin += kRegistMoveBatch) {
            const std::int32_t left = m_registCount - m_moveBegin;
            m_workers.Run(&CCastRegistry::MoveProc, this, left < kRegistMoveBatch ? left : kRegistMoveBatch);
            ++m_moveBatches;
        }
    }

    void TryPair(Cast& a, const PairFacts& facts, Cast& b) {
        const bool bSameTeamNoPair = Traits::IsFlag(b, kCastFlagSameTeamNoPair);
        if ((facts.sameTeamNoPair || bSameTeamNoPair) && Traits::GetTeam(a) == Traits::GetTeam(b)) {
            return;
        }
        if (facts.mutualNoPair && Traits::IsFlag(b, kCastFlagMutualNoPair)) {
            return;
        }
        if (facts.small && Traits::IsSmallShape(b) && !Traits::IsNearCell(b, a)) {
            return;
        }
        TouchPair(a, b);
    }

    std::int32_t Search(RegistSearchKind kind, std::int32_t key) {
        Vyxlib::CMutexGuard guard(m_lock);
        std::int32_t free = -1;
        for (std::int32_t s = 0; s < kRegistSearchSlots; ++s) {
            SearchSlot& slot = m_searchSlots[s];
            if (slot.kind == RegistSearchKind::kFree) {
                free = s;
                break;
            }
            if (slot.kind == kind && slot.key == static_cast<std::uint32_t>(key)) {
                return s;
            }
        }
        if (free < 0) {
            platform::os::DebugPrint("%s In Loop Search Over\n", "CActCastThreadCtrl::Search");
            return -1;
        }
        SearchSlot& slot = m_searchSlots[free];
        slot.kind = kind;
        slot.key = static_cast<std::uint32_t>(key);
        slot.count = 0;
        ++m_searchWalks;
        for (std::int32_t i = 0; i < m_prevCount; ++i) {
            Cast* cast = m_prevSearchList[i];
            const HandOverView& view = m_views[i];
            if (cast == nullptr || view.active == 0) {
                continue;
            }
            const bool taken = kind == RegistSearchKind::kObjType ? view.objType == key
                               : kind == RegistSearchKind::kTeam  ? view.team == key
                                                                  : view.team != key;
            if (taken) {
                slot.views[slot.count] = static_cast<std::uint16_t>(i);
                slot.casts[slot.count++] = cast;
            }
        }
        return free;
    }

    template <class Test>
    bool ForTeamChara(std::int32_t team, Cast* excluded, bool withType11, Test test) const {
        if (!InTeams(team)) {
            return false;
        }
        const TeamTable& table = m_teamTables[team];
        for (std::uint32_t i = 0; i < table.count; ++i) {
            const std::int32_t type = table.objTypes[i];
            const bool chara = (type >= 1 && type <= 4) || (withType11 && type == 11);
            if (table.casts[i] != excluded && chara && test(table.states[i])) {
                return true;
            }
        }
        return false;
    }

    static float DistanceSq(const Vector4& a, const Vector4& b) {
        const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return x * x + y * y + z * z;
    }
    static bool InSlots(std::int32_t slot) { return slot >= 0 && slot < kRegistSearchSlots; }
    static bool InTeams(std::int32_t team) { return team >= 0 && team < kRegistTeamCount; }

protected:
    // For tests and the benchmark: how often a search walked the list and how many move rounds ran.
    std::uint32_t m_searchWalks = 0;
    std::uint32_t m_moveBatches = 0;

private:
    Cast* m_updateList[kRegistCastMax] = {};
    Cast* m_searchList[kRegistCastMax] = {};
    Cast* m_hitList[kRegistCastMax] = {};
    Cast* m_prevSearchList[kRegistCastMax] = {};
    Cast* m_prevUpdateList[kRegistCastMax] = {};
    HandOverView m_views[kRegistCastMax] = {};
    std::uint8_t m_shadowFlags[kRegistCastMax] = {}; // render worker
    std::uint8_t m_mainThread[kRegistCastMax] = {};
    Cast* m_mainList[kRegistMainMax] = {};
    std::int32_t m_registCount = 0;
    std::int32_t m_mainRegistCount = 0;
    std::int32_t m_hitCount = 0;
    std::int32_t m_prevCount = 0;
    std::int32_t m_mainCount = 0;
    Cast* m_localPlayer = nullptr;       // update side
    Cast* m_prevLocalPlayer = nullptr;   // draw side
    float m_step = 0.0f;                 // for the jobs of this frame's Update
    Vyxlib::CCamera* m_camera = nullptr; // likewise
    SearchSlot m_searchSlots[kRegistSearchSlots];
    TeamTable m_teamTables[kRegistTeamCount];
    WorkerList m_workerLists[CCastWorkers::kWorkerCount];
    std::int32_t m_moveBegin = 0; // the move round's first index, for its jobs
    Vyxlib::CMutex m_lock; // guards m_searchSlots
    CCastWorkers m_workers;
};
