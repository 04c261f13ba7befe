/*
 * Keeps the score of a battle: one row per participant with points, hits, downs and further
 * counts, plus flags for each team. A referee is bound to one row by Join and turns the damage its
 * character takes into counts on that row and on the attacker's. The observer limits points, sums
 * and ranks rows and teams, ends the battle when a referee or the point limit says so, and throws
 * point items into the stage. Reset clears everything and publishes the observer; Init then seats
 * the local player, and SetParticipant fills slots online. Mode and point limit must be set before
 * players join, because Join takes the starting points from them.
 */
#include "Game/Obj/Battle/BattleObserver.h"

#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Written by Reset, and emptied by Release or the destructor only while it still points at that
// same observer.
std::atomic<CBattleObserver*> g_observer{nullptr};

constexpr ITEM_KIND kPointItem = 19;

// Guards the arrays indexed by team. Callers may pass -1 for no character or a stored 255 for no
// valid team.
bool InTeamRange(std::int32_t team) {
    return team >= 0 && team < CBattleObserver::kEntryCount;
}

// Negative when a ranks above b, positive when below, 0 when level.
std::int32_t Compare(std::int32_t pa, std::uint16_t sa, std::uint8_t da, std::uint8_t ca, std::uint8_t xa,
                     std::int32_t pb, std::uint16_t sb, std::uint8_t db, std::uint8_t cb, std::uint8_t xb) {
    // The first difference decides: more points, then the two score bytes, then fewer downs, then
    // the higher countC and countD.
    if (pa != pb) {
        return pa > pb ? -1 : 1;
    }
    // The low byte of the score is weighed before the high byte, so 0x0001 ranks above 0x0100.
    const std::int32_t more[] = {(sa & 0xFF) - (sb & 0xFF), (sa >> 8) - (sb >> 8)};
    for (const std::int32_t d : more) {
        if (d != 0) {
            return d > 0 ? -1 : 1;
        }
    }
    if (da != db) {
        return da < db ? -1 : 1;
    }
    if (ca != cb) {
        return ca > cb ? -1 : 1;
    }
    if (xa != xb) {
        return xa > xb ? -1 : 1;
    }
    return 0;
}

template <class Rows, class Out> void RankRows(const Rows& rows, Out* out) {
    // A row's rank is the number of rows strictly above it, so 0 is best and level rows share a
    // rank. Points 30, 20, 20, 10 with all else equal give 0, 1, 1, 3. Each pair is compared once
    // and only the loser's rank goes up.
    out->fill(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const auto& a = rows[i];
            const auto& b = rows[j];
            const std::int32_t c = Compare(a.points, a.scoreA, a.downs, a.countC, a.countD, b.points,
                                           b.scoreA, b.downs, b.countC, b.countD);
            if (c > 0) {
                ++(*out)[i];
            } else if (c < 0) {
                ++(*out)[j];
            }
        }
    }
}

// Reads the team the character has now, which can differ from the team stored in its row at Join.
std::int32_t TeamOf(const CActCharacter* character) {
    return character == nullptr ? -1 : character->GetTeam();
}

} // namespace

DropDirections MakeDropDirections() {
    DropDirections d{};
    for (std::int32_t k = 0; k < 8; ++k) {
        // Eight directions 45 degrees apart, each 0.048 outward and 0.096 up. Step 2 points along
        // z, with x close to 0.
        const float a = static_cast<float>(k) * 0.78539816f;
        d[static_cast<std::size_t>(k)] = Vector4{0.048f * std::cos(a), 0.096f, 0.048f * std::sin(a), 0.0f};
    }
    return d;
}

void ThrowPointItems(const Vector4& position, std::int32_t amount, const DropDirections& directions,
                     std::int32_t* index) {
    CItemCtrl* items = CItemCtrl::GetInstance();
    while (amount > 0) {
        // Splits the amount into the largest items first: 234 becomes two of 100, three of 10 and
        // four of 1, nine items in all. An amount of 0 or less throws nothing.
        const std::int32_t value = amount >= 100 ? 100 : (amount >= 10 ? 10 : 1);
        ItemAppearRecord record;
        record.position = Vector4{position.x, position.y, position.z, 1.0f};
        record.velocity = directions[static_cast<std::size_t>(*index & 7)];
        record.kind = kPointItem;
        record.mode = 4;
        record.value = value;
        record.maxFall = 0.0144f;
        *index = (*index + 1) & 3;
        // Without an item controller nothing appears, but the amount still counts down and the
        // caller's index still moves on.
        if (items != nullptr) {
            (void)items->Appear(record, 0, -1, 1);
        }
        amount -= value;
    }
}

// ---- referee ----

void CBattleReferee::Clamp(std::int64_t points) const {
    // An unbound referee does nothing here; the limits themselves are the observer's.
    if (m_observer != nullptr && m_entry != nullptr) {
        m_observer->ClampPoints(*m_entry, points);
    }
}

std::int32_t CBattleReferee::CountedKindOf(const CActCharacter& character) {
    // Only two action kinds count. In kind 4, numbers 6 and 7 give 1 and number 8 gives 2; in kind
    // 15, numbers 8 and 9 give 1 and number 10 gives 2. Everything else gives 0.
    const std::int32_t kind = character.GetActKind();
    const std::int32_t number = character.GetActNo();
    if (kind == 4) {
        return number == 6 || number == 7 ? 1 : (number == 8 ? 2 : 0);
    }
    if (kind == 15) {
        return number == 8 || number == 9 ? 1 : (number == 10 ? 2 : 0);
    }
    return 0;
}

bool CBattleReferee::IsCountedAction(const BattleParticipant* entry, std::int32_t kind) {
    if (entry == nullptr || entry->character == nullptr) {
        return false;
    }
    return CountedKindOf(*entry->character) == kind;
}

void CBattleReferee::OnDamaged(const CAtkHitObj& hit, bool counted) {
    // Runs on the referee of the character that was hit, after the damage has been taken off,
    // since the vitality tests here and in OnHit look for 0 or less.
    if (!counted || m_entry == nullptr) {
        return;
    }
    CActCast* owner = hit.GetOwner();
    BattleParticipant* attacker = nullptr;
    if (m_observer != nullptr) {
        for (std::int32_t i = 0; i < CBattleObserver::kEntryCount; ++i) {
            BattleParticipant* e = m_observer->GetEntry(i);
            // Empty rows are passed over first, so a hit without an owner cannot match one of
            // them.
            if (e->character != nullptr && static_cast<CActCast*>(e->character) == owner) {
                attacker = e;
            }
        }
    }
    // A hit from something that holds no row clears the last attacker, so a later reader does not
    // see an older one.
    m_lastAttacker = attacker != nullptr ? attacker->character : nullptr;
    if (attacker != nullptr) {
        OnHit(attacker, counted, static_cast<std::int32_t>(hit.GetParam().m_hitKind));
    }
    const CActCharacter* self = Character();
    if (self != nullptr && self->GetVitality() <= 0.0f) {
        OnDown(m_lastAttacker);
    }
    // Counted even when the attacker has no row, unlike hitsGiven.
    ++m_entry->hitsTaken;
}

void CBattleReferee::OnHit(BattleParticipant* attacker, bool counted, std::int32_t attribute) {
    if (!counted || attacker == nullptr) {
        return;
    }
    // Looks at what the attacker is doing at this moment, so it has to run while the attacking
    // action is still current.
    if (IsCountedAction(attacker, 1)) {
        OnCountedHitKind1(attacker);
    } else if (IsCountedAction(attacker, 2)) {
        OnCountedHitKind2(attacker);
    }
    const CActCharacter* self = Character();
    // The vitality tested is that of the character hit, while the score goes to the attacker: this
    // is the credit for the finishing hit.
    if (self != nullptr && self->GetVitality() <= 0.0f) {
        AddScoreA(attacker, attribute);
    }
    ++attacker->hitsGiven;
}

void CBattleReferee::AddScoreA(BattleParticipant* attacker, std::int32_t /*attribute*/) {
    if (attacker != nullptr) {
        ++attacker->scoreA;
    }
}

void CBattleReferee::OnDown(CActCharacter* /*attacker*/) {
    if (m_entry == nullptr) {
        return;
    }
    ++m_entry->downs;
    // The team flag goes to 0 unless the team is locked, in which case SetTeamAlive refuses the
    // change.
    if (m_observer != nullptr) {
        m_observer->SetTeamAlive(m_entry->team, 0);
    }
    const CActCharacter* self = Character();
    if (self != nullptr) {
        m_entry->downState = self->IsDamageDown() ? 1 : 0;
        // The voice plays for a down on the local player's own team, the local player included.
        const CActCharacter* local = GetLocalPlayerChara();
        if (local != nullptr && local->GetTeam() == self->GetTeam()) {
            (void)CDefSound::PlayVoice27(130);
        }
    }
}

void CBattleReferee::AddCountC() {
    if (m_entry != nullptr) {
        ++m_entry->countC;
    }
}

void CBattleReferee::AddCountD() {
    if (m_entry != nullptr) {
        ++m_entry->countD;
    }
}

void CBattleReferee::Update() {
    // A negative timer is stopped and stays so. A running one grows by scaled game time until it
    // reaches kIdleTimer, then holds.
    if (m_timer >= 0.0f && m_timer < kIdleTimer) {
        m_timer += Vyxlib::GetGameTime().scaledFactor;
    }
    const CActCharacter* self = Character();
    // Action kind 0, number 3 restarts the timer in each frame it lasts.
    if (self != nullptr && self->GetActKind() == 0 && self->GetActNo() == 3) {
        ResetTimer();
    }
}

// ---- observer ----

CBattleObserver::~CBattleObserver() {
    // The exchange needs a variable it may overwrite on failure, hence the copy of this. If
    // another observer has been published meanwhile, that one stays.
    CBattleObserver* self = this;
    g_observer.compare_exchange_strong(self, nullptr);
}

CBattleObserver* CBattleObserver::GetInstance() {
    return g_observer.load(std::memory_order_acquire);
}

CBattleObserver& CBattleObserver::Global() {
    // Built on first use and not published by that: GetInstance does not return it until its Reset
    // has run.
    static CBattleObserver observer;
    return observer;
}

void CBattleObserver::Reset() {
    for (BattleParticipant& e : m_entries) {
        e = BattleParticipant{};
    }
    std::fill(std::begin(m_referees), std::end(m_referees), nullptr);
    std::fill(std::begin(m_teamScores), std::end(m_teamScores), 0u);
    // Teams start alive and unlocked.
    std::fill(std::begin(m_teamAlive), std::end(m_teamAlive), std::uint8_t{1});
    std::fill(std::begin(m_teamLocked), std::end(m_teamLocked), std::uint8_t{0});
    m_directions = MakeDropDirections();
    // Published last, with release order, so a thread that gets the pointer from GetInstance also
    // sees the cleared state.
    g_observer.store(this, std::memory_order_release);
}

void CBattleObserver::Release() {
    CBattleObserver* self = this;
    g_observer.compare_exchange_strong(self, nullptr);
}

void CBattleObserver::Init() {
    // Clears rows and referees only. Team flags, team scores and drop directions come from Reset,
    // which therefore has to run first.
    for (BattleParticipant& e : m_entries) {
        e = BattleParticipant{};
    }
    std::fill(std::begin(m_referees), std::end(m_referees), nullptr);
    // Online, the local slot is what GetLocalPlayerChara answers.
    CActCharacter* local = GetLocalPlayerChara();
    if (local != nullptr) {
        const std::int32_t team = local->GetTeam();
        Join(0, local, &m_baseReferees[0], InTeamRange(team) ? static_cast<std::uint8_t>(team) : 255);
    }
    for (BattleParticipant& e : m_entries) {
        if (e.character != nullptr) {
            e.points = m_mode == 7 ? static_cast<std::int32_t>(m_pointLimit) : 0;
        }
    }
    m_ended = 0;
    m_flag = m_mode != 0 ? 1 : 0;
    if (CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance()) {
        gimmicks->SetFlagActive(1);
    }
}

void CBattleObserver::SetParticipant(std::int32_t i) {
    if (i < 0 || i >= kEntryCount) {
        return;
    }
    // A slot with no online character leaves the row as it was.
    CActCharacter* character = GetOnlineChara(i);
    if (character == nullptr) {
        return;
    }
    // A team outside the range is stored as 255. The slot's own base referee is used, so each slot
    // keeps its own timer and last attacker.
    const std::int32_t team = character->GetTeam();
    Join(i, character, &m_baseReferees[i], InTeamRange(team) ? static_cast<std::uint8_t>(team) : 255);
}

void CBattleObserver::Join(std::int32_t i, CActCharacter* character, CBattleReferee* referee,
                           std::uint8_t team) {
    if (i < 0 || i >= kEntryCount) {
        return;
    }
    BattleParticipant& e = m_entries[static_cast<std::size_t>(i)];
    // Joining again wipes whatever the row had counted.
    e = BattleParticipant{};
    e.character = character;
    e.team = team;
    // In mode 7 players start with the full point limit; in the other modes they start from 0.
    e.points = m_mode == 7 ? static_cast<std::int32_t>(m_pointLimit) : 0;
    m_referees[i] = referee;
    if (referee != nullptr) {
        // The referee keeps a pointer to this row, so rows must stay in place while referees are
        // bound.
        referee->Bind(this, &e);
    }
    if (character != nullptr) {
        character->SetReferee(referee);
    }
}

void CBattleObserver::Update() {
    for (CBattleReferee* referee : m_referees) {
        // Update only ever sets m_ended; Init is what clears it.
        if (referee != nullptr && referee->IsEnd()) {
            m_ended = 1;
        }
    }
    // A limit of 0 means no limit, and then only a referee can end the battle.
    if (m_pointLimit == 0) {
        return;
    }
    // Modes 5 and 7 do not end on points. The first Update drops the limit, after which
    // ClampPoints no longer caps and a mode 7 Join would start from 0, so players must join before
    // it.
    if (m_mode == 5 || m_mode == 7) {
        m_pointLimit = 0;
        return;
    }
    std::array<BattleTeamTotal, kTeamRecords> totals{};
    ComputeTeamTotals(&totals);
    for (const BattleTeamTotal& t : totals) {
        if (t.points >= static_cast<std::int64_t>(m_pointLimit)) {
            m_ended = 1;
        }
    }
}

void CBattleObserver::ClampPoints(BattleParticipant& entry, std::int64_t points) const {
    // While frozen, the new value is thrown away and the row keeps its points.
    if (m_frozen != 0) {
        return;
    }
    points = std::max<std::int64_t>(points, 0);
    // Mode 4 and a limit of 0 have no cap except the 32-bit maximum. With a limit of 500, a row at
    // 480 that gains 50 ends at 500; a loss below 0 ends at 0.
    if (m_mode != 4 && m_pointLimit != 0) {
        points = std::min<std::int64_t>(points, m_pointLimit);
    }
    entry.points = static_cast<std::int32_t>(std::min<std::int64_t>(points, INT32_MAX));
}

BattleParticipant* CBattleObserver::GetEntry(std::int32_t i) {
    return i >= 0 && i < kEntryCount ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

CBattleReferee* CBattleObserver::GetReferee(std::int32_t i) const {
    return i >= 0 && i < kEntryCount ? m_referees[i] : nullptr;
}

std::int32_t CBattleObserver::IndexOf(const CActCharacter* character) const {
    // Without this test a null character would match the first empty row.
    if (character == nullptr) {
        return -1;
    }
    for (std::int32_t i = 0; i < kEntryCount; ++i) {
        if (m_entries[static_cast<std::size_t>(i)].character == character) {
            return i;
        }
    }
    return -1;
}

BattleParticipant* CBattleObserver::EntryOf(const CActCharacter* character) {
    // An unknown character gives index -1, which GetEntry turns into null; the Add methods below
    // then do nothing.
    return GetEntry(IndexOf(character));
}

void CBattleObserver::AddPoints(const CActCharacter* character, std::int32_t n) {
    if (BattleParticipant* e = EntryOf(character)) {
        // Widened to 64 bits before adding, so the sum cannot overflow before it is limited.
        ClampPoints(*e, static_cast<std::int64_t>(e->points) + n);
    }
}

void CBattleObserver::AddDown(const CActCharacter* character) {
    if (BattleParticipant* e = EntryOf(character)) {
        ++e->downs;
        SetTeamAlive(e->team, 0);
    }
}

void CBattleObserver::AddCountC(const CActCharacter* character) {
    if (BattleParticipant* e = EntryOf(character)) {
        ++e->countC;
    }
}

void CBattleObserver::AddCountD(const CActCharacter* character) {
    if (BattleParticipant* e = EntryOf(character)) {
        ++e->countD;
    }
}

void CBattleObserver::AddScoreA(const CActCharacter* character) {
    if (BattleParticipant* e = EntryOf(character)) {
        ++e->scoreA;
    }
}

void CBattleObserver::SetTeamAlive(std::int32_t team, std::uint8_t value) {
    // A locked team can be set alive but not to any other value.
    if (!InTeamRange(team) || (m_teamLocked[team] != 0 && value != 1)) {
        return;
    }
    m_teamAlive[team] = value;
}

bool CBattleObserver::IsTeamAlive(std::int32_t team) const {
    // A team out of range counts as alive, while IsTeamLocked answers false for it.
    return !InTeamRange(team) || m_teamAlive[team] != 0;
}

void CBattleObserver::SetTeamLocked(std::int32_t team, bool on) {
    if (InTeamRange(team)) {
        m_teamLocked[team] = on ? 1 : 0;
    }
}

bool CBattleObserver::IsTeamLocked(std::int32_t team) const {
    return InTeamRange(team) && m_teamLocked[team] != 0;
}

std::int64_t CBattleObserver::SumPoints() const {
    std::int64_t sum = 0;
    for (const BattleParticipant& e : m_entries) {
        sum += e.points;
    }
    return sum;
}

std::int64_t CBattleObserver::SumHitsGiven() const {
    std::int64_t sum = 0;
    for (const BattleParticipant& e : m_entries) {
        sum += e.hitsGiven;
    }
    return sum;
}

std::int64_t CBattleObserver::SumScoreA() const {
    std::int64_t sum = 0;
    for (const BattleParticipant& e : m_entries) {
        sum += e.scoreA;
    }
    return sum;
}

std::int64_t CBattleObserver::SumDowns() const {
    std::int64_t sum = 0;
    for (const BattleParticipant& e : m_entries) {
        sum += e.downs;
    }
    return sum;
}

std::int32_t CBattleObserver::GetModeText() const {
    // Groups the modes: 2 and 3 give 1, 4 gives 2, 5 to 7 give 3, and the rest give 0.
    if (m_mode == 2 || m_mode == 3) {
        return 1;
    }
    if (m_mode == 4) {
        return 2;
    }
    if (m_mode >= 5 && m_mode <= 7) {
        return 3;
    }
    return 0;
}

void CBattleObserver::DropPoints(const PointDropRequest& request) {
    if (request.amount >= 100) {
        (void)CDefSound::PlayVoice27(145);
    }
    // Works on a copy, so the request keeps its starting direction and repeating it throws the
    // same way.
    std::int32_t index = request.direction;
    ThrowPointItems(request.position, request.amount, m_directions, &index);
}

void CBattleObserver::DropOne(const PointDropRequest& request) {
    // One item carries the whole amount, thrown up and forward at 45 degrees, where DropPoints
    // splits it into several.
    ItemAppearRecord record;
    record.position = Vector4{request.position.x, request.position.y, request.position.z, 1.0f};
    record.velocity = Vector4{0.0f, 0.707f, 0.707f, 0.0f};
    record.kind = kPointItem;
    record.mode = 1;
    record.value = request.amount;
    record.maxFall = 100.0f;
    if (CItemCtrl* items = CItemCtrl::GetInstance()) {
        (void)items->Appear(record, 0, -1, 1);
    }
}

BattleParticipant* CBattleObserver::FirstOfTeam(std::int32_t team) {
    for (BattleParticipant& e : m_entries) {
        // Goes by the team stored in the row, not the character's present team, and sees only the
        // first matching row.
        if (e.team == team) {
            return &e;
        }
    }
    return nullptr;
}

void CBattleObserver::TakeOver(BattleParticipant& entry, const BattleParticipant& from) {
    if (m_frozen != 0) {
        return;
    }
    // Replaces a row's counts and team with those of another while its character stays. Both
    // arguments may be the same row: callers pass one twice to have the cap applied and its team
    // set alive again.
    const std::int32_t points = from.points;
    CActCharacter* character = entry.character;
    entry = from;
    entry.character = character;
    entry.points = points;
    if (m_mode != 4 && m_pointLimit != 0 && entry.points > static_cast<std::int64_t>(m_pointLimit)) {
        entry.points = static_cast<std::int32_t>(m_pointLimit);
    }
    if (InTeamRange(entry.team)) {
        m_teamAlive[entry.team] = 1;
    }
}

std::int32_t CBattleObserver::GetTeamPoints(std::int32_t team) const {
    // Gives the points of the team's first row, not a sum over its members, and -1 when no row has
    // that team.
    for (const BattleParticipant& e : m_entries) {
        if (e.team == team) {
            return e.points;
        }
    }
    return -1;
}

void CBattleObserver::SetTeamPoints(std::int32_t team, std::int32_t points) {
    if (BattleParticipant* e = FirstOfTeam(team)) {
        e->points = points;
        TakeOver(*e, *e);
    }
}

void CBattleObserver::TakeTeamPoints(std::int32_t team, std::int32_t n) {
    if (BattleParticipant* e = FirstOfTeam(team)) {
        // Stops at 0: taking 50 from 30 leaves 0.
        e->points = std::max(e->points - n, 0);
        TakeOver(*e, *e);
    }
}

void CBattleObserver::AddTeamScoreA(std::int32_t team) {
    if (BattleParticipant* e = FirstOfTeam(team)) {
        ++e->scoreA;
        TakeOver(*e, *e);
    }
}

void CBattleObserver::OverwriteTeamEntry(std::int32_t team, const BattleParticipant& from) {
    if (BattleParticipant* e = FirstOfTeam(team)) {
        TakeOver(*e, from);
    }
}

void CBattleObserver::ComputeTeamTotals(std::array<BattleTeamTotal, kTeamRecords>* out) const {
    out->fill(BattleTeamTotal{});
    // The last record is never filled from the rows, so it keeps its default values.
    constexpr std::int32_t kFilled = kTeamRecords - 1;
    // In mode 4 the score belongs to the gimmicks: teams 0 and 1 take their points from there, and
    // the other fields and teams stay at their defaults.
    if (m_mode == 4) {
        const CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance();
        for (std::int32_t t = 0; t < 2; ++t) {
            (*out)[static_cast<std::size_t>(t)].points = gimmicks != nullptr ? gimmicks->GetTeamScore(t) : 0;
        }
        return;
    }
    for (const BattleParticipant& e : m_entries) {
        const std::int32_t team = TeamOf(e.character);
        if (team < 0 || team >= kFilled) {
            continue;
        }
        BattleTeamTotal& t = (*out)[static_cast<std::size_t>(team)];
        // A total still below 0 is raised to 0 before adding, so its starting value cannot pull
        // the sum down.
        t.points = std::max(t.points, 0) + e.points;
        t.scoreA = static_cast<std::uint16_t>(t.scoreA + e.scoreA);
        // The byte counts wrap past 255: 200 downs and 100 more come out as 44.
        t.downs = static_cast<std::uint8_t>(t.downs + e.downs);
        t.countC = static_cast<std::uint8_t>(t.countC + e.countC);
        t.countD = static_cast<std::uint8_t>(t.countD + e.countD);
    }
}

void CBattleObserver::RankParticipants(std::array<std::int32_t, kEntryCount>* out) const {
    RankRows(m_entries, out);
}

void CBattleObserver::RankTeams(const std::array<BattleTeamTotal, kTeamRecords>& totals,
                                std::array<std::int32_t, kTeamRecords>* out) {
    RankRows(totals, out);
}

std::int32_t CBattleObserver::TeamRankOf(const BattleParticipant& entry) const {
    const std::int32_t team = TeamOf(entry.character);
    // No valid team also gives 0, the same as first place, so callers that care must check the
    // team themselves.
    if (team < 0 || team >= kTeamRecords) {
        return 0;
    }
    // Totals and ranks are worked out afresh on each call, so the answer follows the present rows.
    std::array<BattleTeamTotal, kTeamRecords> totals{};
    ComputeTeamTotals(&totals);
    std::array<std::int32_t, kTeamRecords> ranks{};
    RankTeams(totals, &ranks);
    return ranks[static_cast<std::size_t>(team)];
}
