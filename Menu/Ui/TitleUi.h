#pragma once
// The title screen's parts that the title task owns: the logo, whose opening animation decides when the
// menu may open; the menu of two or three entries chosen with the pad or the pointer; the version label.
//
// Threads: Update runs on the update worker; UpdateLayout (main thread, sync walk) hands the anchors
// and what the texts need over; Draw and DrawText (render worker) read only those copies.

#include "Menu/Ui/TitleMenuPlaces.h"
#include "Menu/Ui/UiText.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>
#include <span>

// The logo is ready for the menu while it is shown, still opening, and its part 0 has played 300 frames.
inline constexpr float kTitleMenuFrame = 300.0f;
bool TitleLogoReadyForMenu(std::int32_t state, float frame);

// The title logo: a plain layout whose long opening animation paces the title.
class CTitleLogoUiQVX : public CUiBase {
public:
    bool IsReadyForMenu() const;
    bool IsOpening() const { return m_state == kUiOpening; }
    // The animation frame of part 0.
    float GetFrame() const;
};

// A system voice of a character, interrupting, of a random variation; nothing while the sound layer is
// down (the voice's bank would be waited for with nothing to play it).
void PlayMenuVoice(std::int32_t chara, std::int32_t voice);

// The value of a title menu entry.
enum TitleEntry : std::int32_t {
    kTitleNewGame = 0,
    kTitleContinue = 1,
    kTitleInformation = 2,
    kTitleQuit = 3,
};

// The entries the menu offers: continue first when there is save data.
struct TitleMenuLayout {
    std::int32_t count = 0;
    std::array<std::int32_t, 4> entries{-1, -1, -1, -1};
    std::array<float, 4> jointOffsetY{}; // "j_root_csl00" of parts 0..3
    std::array<bool, 4> partShown{};
    std::span<const std::int32_t> hitAreas; // pointer screen 9, one per entry
};
TitleMenuLayout MakeTitleMenuLayout(bool hasSaveData);
// The next selection for a move up (-1) or down (+1), wrapping.
std::int32_t MoveTitleSelection(std::int32_t selection, std::int32_t count, std::int32_t direction);
// The voice a decided entry's value plays (new game 1, continue 2), -1 for none.
std::int32_t TitleDecideVoice(std::int32_t value);
// The system text (table, entry) of an entry's value; entry -1 for none.
struct TitleEntryText {
    std::int32_t table = 0;
    std::int32_t entry = -1;
};
TitleEntryText TitleEntryTextOf(std::int32_t value);

class CTitleCursorUiQVX : public CUiBase {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kPointerScreen = 9;

    void Init() override;
    void Exit() override;
    // The base set-up, then the title's voice character (0 to 9) is drawn.
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void StartLoop() override;
    // At once, without a closing animation.
    void Close() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    // The value of the highlighted entry.
    std::int32_t GetDecidedEntry() const;
    void EnableInput();
    bool IsDecided() const { return m_decided != 0; }
    void SetHasSaveData(bool has) { m_hasSaveData = has ? 1 : 0; }

    std::int32_t GetSelection() const { return m_selection; }
    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetEntry(std::int32_t slot) const { return m_entries[static_cast<std::size_t>(slot & 3)]; }
    std::int32_t GetVoiceChara() const { return m_voiceChara; }
    bool IsInputOn() const { return m_inputOn != 0; }

private:
    void ReadInput();

    std::int32_t m_selection = 0;
    std::int32_t m_count = 0;
    std::array<std::int32_t, 4> m_entries{-1, -1, -1, -1};
    std::uint8_t m_inputOn = 0;
    std::uint8_t m_decided = 0;
    std::uint8_t m_hasSaveData = 0;
    std::int32_t m_voiceChara = 0;
    std::int32_t m_previousScreen = -1; // the pointer screen before Open; -1 while closed
    // Draw side, written in the sync walk.
    struct DrawCopy {
        std::int32_t count = 0;
        std::int32_t selection = 0;
        std::array<std::int32_t, 4> entries{-1, -1, -1, -1};
        std::array<UiAnchorPlace, 4> places{};
    } m_draw;
};

// The version label: "Ver. %d.%02d" of 1 and 1 at anchor 1 of part 0.
class CTitleVresionUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kMajor = 1;
    static constexpr std::int32_t kMinor = 1;

    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    void DrawText() override;
    bool IsReady() const { return m_ready != 0; }
    // The label's text into `out` (the draw's 256-byte buffer); its length.
    static int FormatVersion(char* out, std::size_t size);

private:
    std::uint8_t m_ready = 0;
    bool m_drawReady = false; // draw side
    UiAnchorPlace m_place;    // draw side
};
