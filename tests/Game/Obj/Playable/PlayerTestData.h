#pragma once
// What the player tests share: the play work put back after each test and the character binding of
// the character tests' data.
#include "Game/Global/GameWork.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"

#include <utility>
#include <vector>

namespace playertest {

// A player character as the player control has it between its reset and its exit.
class LentPlayer : public CActPlayable {
public:
    LentPlayer() { ResetData(); }
    ~LentPlayer() override { Exit(); }
};

// `count` part records, none of them built, in a block the test owns (declared before the player it
// is given to, so it outlives the player's exit); drawable.
struct PartRecords {
    explicit PartRecords(std::int32_t count) : create(Create(count)), block(create, {}) {}
    bool Give(CActPlayable& player) {
        return player.CreateCast(create, block.At(0), static_cast<std::int64_t>(block.bytes));
    }
    static CastCreate Create(std::int32_t count) {
        CastCreate c;
        c.iPartsNum = count;
        return c;
    }
    CastCreate create;
    casttest::OwnerBlock block;
};

// The play work's switches go back to what they were.
struct PlayWorkGuard {
    PlayWork saved = GetPlayWork();
    ~PlayWorkGuard() { GetPlayWork() = saved; }
};

// Character 0 with the common motions and `table`, 300 vitality, standing.
inline void BindPlayer(CActPlayable& p, const charatest::MotionSet& motions, const charatest::ActionTable& table,
                       const sActionParamTable& view) {
    p.SetActionTables(GetCommonActionTable(), &view);
    p.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
    p.SetCharaId(0);
    p.SetMaxVitality(300.0f);
    p.Activate();
    p.SetAction(kActStand, 0);
}

// The common test table with the selected special attack (record 1) and the rank attack (record 2)
// for the normal character only.
inline datakit::ActionTableFile PlayerActionFile(bool specials = true) {
    datakit::ActionTableFile file = charatest::CommonActionTableFile();
    if (specials) {
        file.values[kActValueSelected] = 1;
        file.values[kActValueRank] = 2;
    }
    return file;
}

// A cut-in field that records what it is asked and plays nothing; set while it lives.
class FakeCutinField : public IPlayerCutinField {
public:
    struct Start {
        std::int32_t kind;
        CActPlayable* caster;
        std::int32_t partnerCount;
        const CActCast* firstPartner;
        std::vector<const CActCast*> casts;
        bool held; // the field steps a held cut-in no further until the next one is asked
    };
    FakeCutinField() { SetPlayerCutinField(this); }
    ~FakeCutinField() override { SetPlayerCutinField(nullptr); }
    bool IsIdle() const override { return idle; }
    bool IsPlaying(std::int32_t kind) const override { return playing == kind; }
    bool IsCutinCast(const CActCast* cast, std::int32_t kind) const override {
        return cast == castIn && kind == castKind;
    }
    void Reserve() override { ++reservations; }
    void ClearReservation() override { ++reservationsCleared; }
    void StartCutin(std::int32_t kind, CActPlayable* caster, CActPlayable*, CActCast* const* partners,
                    std::int32_t partnerCount, bool, bool hold, bool) override {
        starts.push_back({kind, caster, partnerCount, partnerCount > 0 ? partners[0] : nullptr,
                          partnerCount > 0 ? std::vector<const CActCast*>(partners, partners + partnerCount)
                                           : std::vector<const CActCast*>{},
                          hold});
    }
    void RequestCutin(std::int32_t kind, CActPlayable*) override { requests.push_back(kind); }
    void RemoveCast(const CActCast* cast) override { removed.push_back(cast); }
    bool IsCutinCastId(std::int32_t id) const override { return runningId == id; }
    const Vyxlib::CRuv* GetTableMotion(std::int32_t index) const override {
        return index == tableIndex ? tableMotion : nullptr;
    }
    const Vyxlib::CKaz* GetTableCamera(std::int32_t index) const override {
        return index == tableIndex ? tableCamera : nullptr;
    }
    void SetupTableCostume(std::int32_t index, CActCast*, std::int32_t damage) override {
        costumeSetups.push_back({index, damage});
    }

    bool idle = true;
    std::int32_t playing = -1;
    const CActCast* castIn = nullptr;
    std::int32_t castKind = -1;
    int reservations = 0;
    int reservationsCleared = 0;
    std::vector<Start> starts;
    std::vector<std::int32_t> requests;
    std::vector<const CActCast*> removed;
    std::int32_t runningId = -1;
    // The one loaded entry of the cut-in motion table.
    std::int32_t tableIndex = -1;
    const Vyxlib::CRuv* tableMotion = nullptr;
    const Vyxlib::CKaz* tableCamera = nullptr;
    std::vector<std::pair<std::int32_t, std::int32_t>> costumeSetups;
};

} // namespace playertest
