#pragma once
// The HUD on its sample files: the engine headless with the resource layer, the common UI's base and
// resident packs and the HUD's own files built into it, a scripted file service that records requests
// and frees, and a recorder of the HUD's sounds.

#include "Game/Scene/ActionStageSeams.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/Hud/HudSound.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleHud.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

// Requests and frees as asked; the files in `resident` answer as loaded.
class ScriptedHudFiles : public IStageFiles {
public:
    void RequestLoad(FileId id, std::int32_t) override { requested.push_back(id); }
    bool IsLoadEnd() override { return loadEnd; }
    void FreeData(FileId id) override { freed.push_back(id); }
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        *size = 0;
        return resident.count(id) != 0 ? &m_byte : nullptr;
    }
    bool Requested(FileId id) const {
        return std::find(requested.begin(), requested.end(), id) != requested.end();
    }
    bool Freed(FileId id) const { return std::find(freed.begin(), freed.end(), id) != freed.end(); }

    std::vector<FileId> requested, freed;
    std::set<FileId> resident;
    bool loadEnd = true;

private:
    std::uint8_t m_byte = 0;
};

class HudSoundRecorder : public IHudSoundSink {
public:
    HudSoundRecorder() { SetHudSoundSink(this); }
    ~HudSoundRecorder() override { SetHudSoundSink(nullptr); }
    HudSoundRecorder(const HudSoundRecorder&) = delete;
    HudSoundRecorder& operator=(const HudSoundRecorder&) = delete;
    void Play(SoundId id, std::int32_t player) override { sounds.emplace_back(id, player); }
    void Voice(std::int32_t chara, std::int32_t voice) override { voices.emplace_back(chara, voice); }
    std::int32_t Count(SoundId id) const {
        return static_cast<std::int32_t>(
            std::count_if(sounds.begin(), sounds.end(), [id](const auto& s) { return s.first == id; }));
    }
    bool HasVoice(std::int32_t voice) const {
        return std::any_of(voices.begin(), voices.end(),
                           [voice](const auto& v) { return v.second == voice; });
    }
    void Clear() {
        sounds.clear();
        voices.clear();
    }

    std::vector<std::pair<SoundId, std::int32_t>> sounds;
    std::vector<std::pair<std::int32_t, std::int32_t>> voices;
};

class HudFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
        for (const FileId id : {9227, 9255}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        for (const FileId id : {9249, 14358, 9247, 14357, 626}) {
            Build(id, *sampledata::SampleHudBlock(id));
        }
    }

    // Presses `pressed` for one update.
    static void Press(std::uint32_t pressed) { Vyxlib::SetPadPressed(pressed); }
    static void Release() {
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
    }

    HudSoundRecorder m_sounds;
};
