#pragma once
// The hub's option scene: loads the option screen's picture pack, opens the screen over the room,
// waits until the player leaves it, then makes the results stick: the voice bank of a changed system
// voice, the game save and the system save (told when they fail), and after a language change the
// hub's end towards the static-data reload in the new language.
//
// Threads: Update on the update worker; MainSync (sync walk) hands the screen's draw copies over;
// Draw2D on the render worker.

#include "Menu/Scene/MenuBase.h"
#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/OptionCtrlQvx.h"

#include <cstdint>

class CMenuOption : public CMenuBeachHosted {
public:
    static constexpr FileId kPictureFile = 610;
    static constexpr std::int32_t kBlurOwner = 6;

    std::int32_t Init() override;
    void Release() override;
    void Enter() override;
    void Leave() override;
    std::int32_t Update() override;
    void MainSync() override;
    void Draw2D() override;
    bool DrawShadowPass() override;
    virtual void Reset();

    std::int32_t GetState() const { return m_state; }
    OptionCtrlQvx& GetScreen() { return m_screen; }
    bool IsLanguageChanged() const { return m_screen.IsLanguageChanged(); }
    // The system voice as the bank knows it: character 11 in its alternate voice counts as 35.
    static std::int32_t CurrentVoiceChara();

private:
    // The end of a save request: false while it runs; a failure is told first and waits for its window.
    bool SaveFinished();

    OptionCtrlQvx m_screen;
    std::int32_t m_state = 0;
    // Bit 0 draw the screen, bit 1 update it, bits 2..17 the voice at open, bits 18..27 the closing count.
    std::uint32_t m_flags = 0;
    std::uint8_t m_drawFlags = 0; // draw side of bit 0
    CSaveEndWait m_saveWait;
    bool m_ownsLayouts = false;
};
