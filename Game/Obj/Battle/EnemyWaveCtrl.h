#pragma once
// The enemy waves of versus mode 5: waves of common enemies appear one after another through the
// enemy controller, batches of five load together, and the run ends after wave 50. Update worker.

#include "Source_Dx11/System/Vector4.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CDataCast;
class CEnemyCtrl;

// One kind of enemy in a wave, six signed bytes as the wave table holds them.
struct stEnemyWaveData {
    std::int8_t kind;  // character id - 70
    std::int8_t count; // enemies of this kind
    std::int8_t unused;
    std::int8_t dropItem;
    std::int8_t levelPlusOne;
    std::int8_t subKind;
};
static_assert(sizeof(stEnemyWaveData) == 6);

// A wave: a view of its entries (nothing owned).
struct EnemyWave {
    std::uint64_t count = 0;
    const stEnemyWaveData* entries = nullptr;
};

// The waves by number; wave 50 is the end, so 50 are kept.
struct EnemyWaveList {
    static constexpr std::int32_t kWaveMax = 50;
    std::array<EnemyWave, kWaveMax> waves{};
};

// "wave_table.cat" in the file-name table: the name is the file's own, the id the one given it here.
inline constexpr std::int32_t kWaveTableFile = 16419;

// The wave table file: a u32 wave count, then per wave a u32 entry count and its 6-byte entries.
// Fills `out` with views into `data`; a table cut short or counts past its end refuse the whole file
// (false, logged); waves past 50 are ignored and a wave the file lacks is empty (logged).
bool ReadWaveTable(const std::uint8_t* data, std::size_t size, EnemyWaveList* out);

class EnemyWaveCtrl {
public:
    using State = void (EnemyWaveCtrl::*)();
    static constexpr std::int32_t kLastWave = 50;
    static constexpr std::uint32_t kClearedSound = 298;
    static constexpr std::uint32_t kWaveSound = 299;

    // The scene's controller is published while it lives.
    EnemyWaveCtrl();
    ~EnemyWaveCtrl();
    EnemyWaveCtrl(const EnemyWaveCtrl&) = delete;
    EnemyWaveCtrl& operator=(const EnemyWaveCtrl&) = delete;
    static EnemyWaveCtrl* GetInstance();

    void Setup(std::int32_t stage, const CDataCast* spawnSource);
    void Start();
    void Stop();
    void SetAutoContinue(bool on) { m_continue = on ? 1 : 0; }
    void Deactivate() { m_active = 0; }
    void ResetWave() { m_wave = 0; }
    void ResetCountdown() { m_countdown = 180.0f; }
    void SetWaveList(const EnemyWaveList* list) { m_list = list; }
    void Update();

    // The states.
    void ChooseNext();
    void Wait() {}
    void NextWave();
    void LoadBatch();
    void StartWave();
    void Spawn();
    void Finish();
    void Countdown();

    bool IsActive() const { return m_active != 0; }
    bool IsFinished() const { return m_finished != 0; }
    bool IsStarted() const { return m_started != 0; }
    std::int32_t GetWave() const { return m_wave; }
    void SetWave(std::int32_t wave) {
        m_wave = static_cast<std::uint8_t>(wave < 0 ? 0 : (wave > 50 ? 50 : wave));
    }
    void SetFinished(bool on) { m_finished = on ? 1 : 0; }
    std::int32_t GetCheckpoint() const { return m_checkpoint; }
    std::int32_t GetEnemiesInWave() const { return m_enemiesInWave; }
    State GetState() const { return m_state; }
    // What runs the mode moves the controller on from its waits (after the cleared sound, say).
    void SetState(State state) { m_state = state; }
    const Vector4& GetSpawnPosition() const { return m_spawnPos; }
    // The last sound the controller started (0 none), for what watches the run.
    std::uint32_t GetLastSound() const { return m_lastSound; }

private:
    const EnemyWave* CurrentWave() const;
    void PlaySound(std::uint32_t id);

    Vector4 m_spawnPos{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 m_spawnRot{};
    std::int32_t m_group = 0;
    float m_halfA = 0.0f;
    float m_halfB = 0.0f;
    CEnemyCtrl* m_enemies = nullptr;
    const CDataCast* m_spawnSource = nullptr;
    const EnemyWaveList* m_list = nullptr;
    std::uint8_t m_wave = 0;
    std::uint8_t m_checkpoint = 0;
    std::uint8_t m_continue = 0;
    std::uint8_t m_entry = 0;
    std::uint8_t m_appeared = 0;
    std::uint8_t m_active = 0;
    std::uint16_t m_enemiesInWave = 0;
    std::uint8_t m_finished = 0;
    float m_countdown = 180.0f;
    float m_elapsed = 0.0f;
    State m_state = nullptr;
    std::int32_t m_frames = 0;
    std::int32_t m_stage = 0;
    std::uint8_t m_started = 0;
    std::uint32_t m_lastSound = 0;
};
