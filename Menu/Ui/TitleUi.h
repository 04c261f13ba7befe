#pragma once
// The title screen's parts that the title task owns: the logo, whose opening animation decides when the
// menu may open; the menu of two or three entries chosen with the pad; the version label.
//
// Threads: every operation here runs on the update worker except the draws (render worker), which read
// only what the sync walk handed over.

#include <array>
#include <cstdint>
#include <span>

// The title logo. Ready for the menu while it is still opening and its part 0 has played 300 frames.
class CTitleLogoUiQVX {
public:
    static constexpr float kMenuFrame = 300.0f;

    void Init();
    void Exit() { Init(); }
    // The opening animation's length in frames (from the layout; without one it never ends by itself).
    void SetOpenFrames(float frames) { m_openFrames = frames; }
    void Open();
    void Close();
    void Update(float frameFactor);
    bool IsActive() const { return m_state != kHidden; }
    bool IsOpening() const { return m_state == kOpening; }
    bool IsReadyForMenu() const;
    float GetFrame() const { return m_frame; }

private:
    static constexpr std::int32_t kHidden = -1;
    static constexpr std::int32_t kOpening = 0;
    static constexpr std::int32_t kWaiting = 1;

    std::int32_t m_state = kHidden;
    float m_frame = 0.0f;
    float m_openFrames = 1.0e9f;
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
    std::span<const std::int32_t> hitAreas; // pointer screen 9
};
TitleMenuLayout MakeTitleMenuLayout(bool hasSaveData);
// The next selection for a move up (-1) or down (+1), wrapping.
std::int32_t MoveTitleSelection(std::int32_t selection, std::int32_t count, std::int32_t direction);
// The voice a decided entry's value plays (new game 1, continue 2), -1 for none.
std::int32_t TitleDecideVoice(std::int32_t value);

class CTitleCursorUiQVX {
public:
    static constexpr std::int32_t kPointerScreen = 9;

    void Init();
    void Exit();
    // Draws the title's voice character (0 to 9).
    void SetUp();
    void Open();
    void StartLoop();
    // At once, without a closing animation.
    void Close();
    void Update(float frameFactor);
    bool IsActive() const { return m_state != kHidden; }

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
    static constexpr std::int32_t kHidden = -1;
    static constexpr std::int32_t kOpening = 0;
    static constexpr std::int32_t kWaiting = 1;

    std::int32_t m_selection = 0;
    std::int32_t m_count = 0;
    std::array<std::int32_t, 4> m_entries{-1, -1, -1, -1};
    std::uint8_t m_inputOn = 0;
    std::uint8_t m_decided = 0;
    std::uint8_t m_hasSaveData = 0;
    std::int32_t m_voiceChara = 0;
    std::int32_t m_state = kHidden;
};

// The version label: "Ver. %d.%02d" of 1 and 1.
class CTitleVresionUiQVX {
public:
    static constexpr std::int32_t kMajor = 1;
    static constexpr std::int32_t kMinor = 1;

    void Init() { m_ready = 0; }
    void SetUp() { m_ready = 1; }
    void Open() { m_active = true; }
    void Close() { m_active = false; }
    bool IsActive() const { return m_active; }
    bool IsReady() const { return m_ready != 0; }
    // The label's text into `out` (the draw's 256-byte buffer); its length.
    static int FormatVersion(char* out, std::size_t size);

private:
    std::uint8_t m_ready = 0;
    bool m_active = false;
};
