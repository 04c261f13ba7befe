/*
 * Runs a wave battle as a state machine: Update calls the method held in m_state, and a null state
 * waits for the field to clear before choosing the next step. A round goes through NextWave,
 * LoadBatch when a new group of waves is due, StartWave and Spawn, then back to null. The wave
 * list only views the table's bytes, so they must outlive its use here. Setup clears the list, so
 * SetWaveList has to follow it. The controller deactivates itself when the observer has ended or
 * the last wave is done.
 */
#include "Game/Obj/Battle/EnemyWaveCtrl.h"

#include "Engine/File/CharaResourceSet.h"
#include "Game/Obj/Battle/BattleObserver.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Placement/DataCast.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Copied rather than read through a pointer, since the 6-byte entries can leave a later count
    // unaligned.
    std::memcpy(&v, p, 4);
    return v;
}

CBattleObserver* Observer() {
    return CBattleObserver::GetInstance();
}

bool ObserverEnded() {
    const CBattleObserver* observer = Observer();
    return observer != nullptr && observer->IsEnded();
}

// The smallest normal float; a distance sum has to exceed it, so a sum of zero never picks a
// group.
constexpr float kTinySum = 1.1754944e-38f;

std::atomic<EnemyWaveCtrl*> g_waves{nullptr};

} // namespace

EnemyWaveCtrl::EnemyWaveCtrl() {
    g_waves.store(this, std::memory_order_release);
}

EnemyWaveCtrl::~EnemyWaveCtrl() {
    // The exchange may overwrite its expected value, hence the local copy. The pointer is cleared
    // only while it still names this object, so a controller created later stays published.
    EnemyWaveCtrl* self = this;
    g_waves.compare_exchange_strong(self, nullptr);
}

EnemyWaveCtrl* EnemyWaveCtrl::GetInstance() {
    return g_waves.load(std::memory_order_acquire);
}

bool ReadWaveTable(const std::uint8_t* data, std::size_t size, EnemyWaveList* out) {
    *out = EnemyWaveList{};
    if (data == nullptr || size < 4) {
        platform::os::DebugPrint("wave_table.cat: too short (%zu bytes)\n", size);
        return false;
    }
    const std::uint32_t waves = ReadU32(data);
    std::size_t at = 4;
    // Filled aside and copied out at the end, so a refused table leaves the caller an empty list
    // rather than half of one.
    EnemyWaveList list;
    for (std::uint32_t w = 0; w < waves; ++w) {
        if (size - at < 4) {
            platform::os::DebugPrint("wave_table.cat: wave %u cut short\n", w);
            return false;
        }
        const std::uint32_t count = ReadU32(data + at);
        at += 4;
        // Dividing the remaining bytes keeps the position within the size, which the subtraction
        // above relies on. With 12 bytes left, a count of 2 passes and 3 is refused.
        if (count > (size - at) / sizeof(stEnemyWaveData)) {
            platform::os::DebugPrint("wave_table.cat: wave %u counts %u entries past the file\n", w, count);
            return false;
        }
        if (w < static_cast<std::uint32_t>(EnemyWaveList::kWaveMax)) {
            list.waves[w].count = count;
            list.waves[w].entries =
                count == 0 ? nullptr : reinterpret_cast<const stEnemyWaveData*>(data + at);
        }
        at += count * sizeof(stEnemyWaveData);
    }
    for (std::uint32_t w = waves; w < static_cast<std::uint32_t>(EnemyWaveList::kWaveMax); ++w) {
        platform::os::DebugPrint("Field %d is not found in the wave_table.cat\n", static_cast<int>(w));
    }
    *out = list;
    return true;
}

void EnemyWaveCtrl::Setup(std::int32_t stage, const CDataCast* spawnSource) {
    const CBattleObserver* observer = Observer();
    m_active = observer != nullptr && observer->GetMode() == 5 ? 1 : 0;
    if (m_active == 0) {
        return;
    }
    m_enemies = CEnemyCtrl::GetInstance();
    m_spawnSource = spawnSource;
    m_list = nullptr;
    // m_wave still holds the place reached before: a finished 50 restarts at 0, 45 goes back to 39
    // and 12 to 11. A 0 is left alone, as lowering it would wrap the byte to 255.
    if (m_wave != 0) {
        // A retry starts a little back.
        if (m_wave >= kLastWave && m_finished != 0) {
            m_wave = 0;
        } else if (m_wave >= 40 && m_wave <= kLastWave) {
            m_wave = 39;
        } else {
            --m_wave;
        }
    }
    m_continue = 0;
    // Equal values make NextWave load a batch before the first wave, even when the run resumes in
    // the middle of a group.
    m_checkpoint = m_wave;
    m_enemiesInWave = 0;
    m_stage = stage;
    m_started = 0;
}

void EnemyWaveCtrl::Start() {
    m_active = 1;
    m_continue = 1;
}

void EnemyWaveCtrl::Stop() {
    m_active = 0;
    m_state = nullptr;
    m_enemies = nullptr;
    m_spawnSource = nullptr;
    m_list = nullptr;
}

void EnemyWaveCtrl::Update() {
    // States are held back until the load reports done, so a wave set up by LoadBatch does not
    // start before then.
    if (m_active == 0 || !UpdateCharaSetLoad()) {
        return;
    }
    if (m_state != nullptr) {
        (this->*m_state)();
    } else {
        ChooseNext();
    }
}

void EnemyWaveCtrl::PlaySound(std::uint32_t id) {
    m_lastSound = id;
    (void)CriLib::CSound::PlayDefault(static_cast<SoundId>(id), 1.0f, 0);
}

const EnemyWave* EnemyWaveCtrl::CurrentWave() const {
    // Wave 50 lies past the table; StartWave and Spawn treat the null as a wave without entries.
    if (m_list == nullptr || m_wave >= EnemyWaveList::kWaveMax) {
        return nullptr;
    }
    return &m_list->waves[m_wave];
}

void EnemyWaveCtrl::ChooseNext() {
    if (m_enemies != nullptr && m_enemies->GetAliveEnemyNum() > 0) {
        return;
    }
    if (m_continue != 0) {
        PlaySound(kClearedSound);
        // Wait does nothing, so the sound plays once and the run goes on only when SetState is
        // called from outside.
        m_state = &EnemyWaveCtrl::Wait;
    } else {
        m_state = &EnemyWaveCtrl::NextWave;
    }
}

void EnemyWaveCtrl::NextWave() {
    if (ObserverEnded()) {
        Deactivate();
        return;
    }
    m_finished = 0;
    if (m_wave >= kLastWave) {
        m_finished = 1;
        m_state = &EnemyWaveCtrl::Finish;
        return;
    }
    // The checkpoint is the first wave whose sets have not been requested. If no batch is due and
    // m_continue is 0, the state stays here and tries again on the next update.
    if (m_checkpoint <= m_wave) {
        if (CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance()) {
            gimmicks->RemoveAllScapegoats();
        }
        m_frames = 8;
        m_started = 1;
        m_state = &EnemyWaveCtrl::LoadBatch;
    } else if (m_continue != 0) {
        m_started = 1;
        m_state = &EnemyWaveCtrl::StartWave;
    }
}

void EnemyWaveCtrl::LoadBatch() {
    if (ObserverEnded()) {
        Deactivate();
        return;
    }
    // From 8, seven calls return and the eighth does the work.
    if (--m_frames > 0) {
        return;
    }
    // The enemy controller keeps every body it built in its slot, parts and all: the sets are freed
    // only while no slot holds one, else they stay loaded for the next batch.
    bool held = false;
    for (std::int32_t i = 0; m_enemies != nullptr && i < kEnemySlotNum && !held; ++i) {
        held = m_enemies->GetSlot(i).pChara != nullptr;
    }
    if (!held) {
        ReleaseOtherCharaSets();
    }
    // The next multiple of five above the wave: 0 gives 5 and 7 gives 10, so a run resumed at 7
    // requests the sets of waves 7 to 9.
    m_checkpoint = static_cast<std::uint8_t>((m_wave / 5 + 1) * 5);
    if (m_list != nullptr) {
        for (std::int32_t w = m_wave; w < m_checkpoint && w < EnemyWaveList::kWaveMax; ++w) {
            const EnemyWave& wave = m_list->waves[static_cast<std::size_t>(w)];
            for (std::uint64_t e = 0; e < wave.count; ++e) {
                const std::int32_t id = wave.entries[e].kind + 70;
                if (id == 89 || id < 0 || id >= 102) {
                    continue;
                }
                RequestCharaSet(id, 2);
                if (id == 95) {
                    RequestCharaSet(94, 2);
                }
            }
        }
    }
    if (CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance()) {
        if (CBreakableObject* tower = gimmicks->GetTowerStrategy().GetTower(0)) {
            tower->AddVitality(0.05f * tower->GetMaxVitality());
        }
    }
    // Without m_continue the null state leads through ChooseNext to NextWave, which then holds
    // until the flag is set.
    m_state = m_continue != 0 ? &EnemyWaveCtrl::StartWave : nullptr;
}

void EnemyWaveCtrl::StartWave() {
    PlaySound(kWaveSound);
    if (m_spawnSource != nullptr) {
        const std::int32_t n = m_spawnSource->GetRecordNum();
        float best = kTinySum;
        std::int32_t chosen = -1;
        std::int32_t first = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            PlacementRecord r;
            if (!m_spawnSource->GetData(&r, i) || r.head.kind != kPlacementGroupKind) {
                continue;
            }
            first = first < 0 ? i : first;
            float sum = 0.0f;
            for (int slot = 0; slot < CBattleObserver::kEntryCount; ++slot) {
                if (const CActCharacter* c = GetOnlineChara(slot)) {
                    Vector4 p;
                    c->GetPos(&p);
                    const float dx = p.x - r.head.pos[0], dy = p.y - r.head.pos[1], dz = p.z - r.head.pos[2];
                    // Squared distances are summed over the characters present, so the group
                    // farthest from them as a whole wins: with characters at x = 0 and 10, a group
                    // at 20 scores 500 and one at 5 scores 50.
                    sum += dx * dx + dy * dy + dz * dz;
                }
            }
            if (sum > best) {
                best = sum;
                chosen = i;
            }
        }
        // With no characters every sum is 0 and the first group is taken. With no group at all the
        // previous spawn position stays.
        chosen = chosen < 0 ? first : chosen;
        PlacementRecord r;
        if (chosen >= 0 && m_spawnSource->GetData(&r, chosen)) {
            m_spawnPos = Vector4{r.head.pos[0], r.head.pos[1], r.head.pos[2], 1.0f};
            m_spawnRot = Vector4{r.head.rot[0], r.head.rot[1], r.head.rot[2], 0.0f};
            m_group = r.group.GroupID;
            m_halfA = static_cast<float>(r.group.AreaSize[0]) * 0.5f;
            m_halfB = static_cast<float>(r.group.AreaSize[1]) * 0.5f;
        }
    }
    m_enemiesInWave = 0;
    if (const EnemyWave* wave = CurrentWave()) {
        for (std::uint64_t e = 0; e < wave->count; ++e) {
            const std::int8_t count = wave->entries[e].count;
            // The table's counts are signed; a negative one adds nothing instead of lowering the
            // total.
            m_enemiesInWave = static_cast<std::uint16_t>(m_enemiesInWave + (count > 0 ? count : 0));
        }
    }
    m_entry = 0;
    m_appeared = 0;
    m_state = &EnemyWaveCtrl::Spawn;
}

// Brings in at most one enemy per update: two valid entries with counts 2 and 1 take three calls,
// and a fourth finds the end, raises m_wave and returns to the null state.
void EnemyWaveCtrl::Spawn() {
    const EnemyWave* wave = CurrentWave();
    const std::uint64_t entries = wave == nullptr ? 0 : wave->count;
    // Entries that cannot appear (a kind outside the common enemies, no count) are passed over.
    while (m_entry < entries) {
        const stEnemyWaveData& d = wave->entries[m_entry];
        if (d.kind >= 0 && d.kind <= 24 && d.count > 0 && m_appeared < d.count) {
            break;
        }
        ++m_entry;
        m_appeared = 0;
    }
    if (m_entry >= entries) {
        m_state = nullptr;
        m_started = 0;
        ++m_wave;
        return;
    }
    const stEnemyWaveData& d = wave->entries[m_entry];
    EnemyAppearRecord record;
    record.CharaId = d.kind + 70;
    record.Level = d.levelPlusOne - 1;
    record.SubKind = d.subKind;
    record.DropItem = d.dropItem;
    record.Pos = m_spawnPos;
    record.Dir = m_spawnRot;
    if (m_enemies != nullptr) {
        (void)m_enemies->Appear(record, -1, false);
    }
    // Counted whatever Appear returned, so an enemy that could not be placed is not retried and
    // cannot stall the wave.
    ++m_appeared;
}

void EnemyWaveCtrl::Finish() {
    // m_finished, set by NextWave, is left on; the next Setup needs it to restart from wave 0.
    if (CBattleObserver* observer = Observer()) {
        observer->SetEnded(true);
    }
    Deactivate();
}

void EnemyWaveCtrl::Countdown() {
    const float f = Vyxlib::GetGameTime().scaledFactor;
    m_countdown -= f;
    m_elapsed += f;
    // The test is strict: 180 at a factor of 1 reaches 0 on the 180th call and moves on with the
    // 181st. Nothing refills the countdown here, so ResetCountdown must come before another use.
    if (m_countdown < 0.0f) {
        m_state = &EnemyWaveCtrl::NextWave;
    }
}
