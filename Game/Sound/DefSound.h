#pragma once
// CDefSound: the game's sound unit over CriLib::CSound. It owns the sound heap, loads the sound
// configuration at boot, keeps the 132 sound banks (bank n is the cue sheet of file 10426 + n with the
// wave bank of its table row), plays character voices from the voice tables of file 14407, sets the
// category and bus settings, and chooses the menu rooms' music.
//
// Bank flags, voice state and room state are taken under the sound lock: the update worker, the cast
// jobs and the main thread's pause all reach them.

#include "Game/Sound/CriSound.h"
#include "Game/Sound/SoundGameWork.h"

#include <cstdint>
#include <initializer_list>

class CDefSound {
public:
    static constexpr std::int32_t kBankCount = 132;
    static constexpr std::int32_t kVoiceTableCount = 71;
    static constexpr std::int32_t kVoiceCount = 182;
    static constexpr std::uint32_t kConfigFile = 10425;
    static constexpr std::uint32_t kBankFileBase = 10426;
    static constexpr std::uint32_t kVoiceTableFile = 14407;
    static constexpr std::uint32_t kRoomTableFile = 10548;

    // Life.
    static void Init();
    static void Exit();
    static void RequestLoadAcf();
    static bool LoadAcfSt();
    static void Update();
    // Category volumes from the stored options: default volume × option scale (boot step 13).
    static void SetupCategoryVolumes();
    static void ApplyVolumeOption(SoundVolumeKind kind, float scale);

    // Banks.
    static void RequestBank(std::int32_t bank, bool otherCategory);
    static void RegisterBank();
    static void ReleaseBank(std::int32_t bank);
    static void StopSoundExcept(std::initializer_list<std::int32_t> keep);
    static void PauseLoopAll();
    static void PauseBgmExcept(std::int32_t bank);
    static void ResumeAllSound();
    static bool LoadAcbFile(std::int32_t bank, const char* fileName, const char* awbPath);
    static bool IsBankRequested(std::int32_t bank);
    static bool IsBankRegistered(std::int32_t bank);
    static std::int32_t GetRegisteredBankCount();
    // "GameData/sound/<name>.awb" of the bank's row, or null for a bank without a wave bank.
    static const char* GetWaveBankPath(std::int32_t bank);

    // Voices.
    static void SetupVoiceTable();
    static std::int32_t GetVoiceBankNo(std::int32_t chara);
    static void PlayVoice(std::int32_t chara, std::int32_t voiceNo, bool interrupt, std::int32_t,
                          std::int32_t variation, bool altForm, bool otherCategory);
    static void PlayVoiceCurrent(std::int32_t voiceNo, bool interrupt);
    static std::int32_t PlayVoice27(std::int32_t voiceNo);
    static void PlayVoiceByName(std::int32_t chara, const char* cueName);
    static std::int32_t PlayIdleVoice(float* timer, float interval);
    static float GetIdleVoiceInterval() { return 10800.0f; }
    static bool IsPlayVoice();
    static void StopVoice();
    static void SetVoiceChara(std::int32_t chara, bool altForm, bool otherCategory);
    static std::int32_t GetCurrentVoiceBank();
    static SoundHandle GetCurrentVoiceHandle();
    // The cue name of variation `variation` of voice `voiceNo` of a character, null when none.
    static const char* GetVoiceCueName(std::int32_t chara, std::int32_t voiceNo, std::int32_t variation);

    // Categories and buses.
    static void ResetCategoryVolume();
    static void SetBusPreset(std::int32_t stage);
    static void SetBusSend(std::int32_t bus);

    static bool IsPlaySound(SoundHandle handle);
    static void StopSound(SoundHandle handle);

    // Menu-room music.
    static void RequestBGM(std::int32_t scene);
    static void StopRoomBGM();
    static SoundId GetRoomBgmID(std::int32_t scene);
    static SoundHandle GetRoomBgmHandle();
    static void GetBgmName(std::int32_t chara, char* dst, bool alt);
};
