#pragma once
// The layouts around the hub's room: the room menu with the current character's status, the money
// panel, the background and the school seal; and the beach icon ring with its small selector, which no
// screen of the hub opens.
//
// Threads: Update and the setters run on the update worker; UpdateLayout (main thread, sync walk) hands
// the projected text places and the shown values over; Draw and DrawText (render worker) read only those.

#include "Ui/UiBase.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Extra tracks of the menu layouts (0 open, 1 loop, 2 selected loop, 5 decide and 6 close are the base's).
inline constexpr std::int32_t kUiTrackSelect = 3;
inline constexpr std::int32_t kUiTrackDeselect = 4;

inline constexpr std::uint32_t kMenuMoneyMax = 99999999;

// Items of a menu layout (parts first..first + count - 1) whose select animation has ended go on with the
// selected loop, those whose deselect animation has ended with the plain loop.
void FollowSelectTracks(CUiBase& ui, std::int32_t first, std::int32_t count);

// The experience gauge: the share of the way from the level's need to the next one's; empty from level 49
// on, without a positive need or past the next need; at most 1.
float RoomMenuGaugeRatio(std::int32_t level, std::int32_t experience, std::int32_t levelNeed,
                         std::int32_t nextNeed);
// A number with its unit: before it ("%s%d") in languages 0 and 1, after it ("%d%s") in the others.
void FormatMenuNumber(char* out, std::size_t size, std::int32_t value, const char* unit,
                      std::uint32_t language);
// The money with its unit before it, at most 99,999,999.
void FormatMenuMoney(char* out, std::size_t size, std::uint32_t money, const char* unit);

// The face picture of a character in texture pack 627 of `pictureCount` pictures: the index its level
// table names, -1 (logged) when that is not a picture of the pack.
std::int32_t RoomMenuFacePicture(std::int32_t chara, std::int32_t pictureCount);

// Who stands where on the icon ring after a turn (0 none, 1 back, 2 forward); both wrap within 0..6.
struct BeachRing {
    std::int32_t ringIndex = 4;
    std::int32_t highlight = 0;
};
BeachRing RotateBeachRing(BeachRing ring, std::int32_t direction);
// The icon part (3..9) bound to icon joint k (0..6).
std::int32_t BeachRingIconPart(const BeachRing& ring, std::int32_t k);

// The menu of the hub's destinations (parts 1..8) with the status of the shown character (part 10).
class CRoomMenuUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kItemCount = 8;
    static constexpr std::int32_t kTextObjectCount = 12;
    static constexpr std::int32_t kStatusPart = 10;
    static constexpr std::int32_t kFacePart = 9;
    static constexpr std::int32_t kLevelCap = 49;

    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void ApplyPartJointTransform(std::int32_t castPart) override;
    void UpdateLayout() override;
    void DrawText() override;
    bool IsPartHidden(std::int32_t layoutIndex) override;

    void SelectItem(std::int32_t item);
    void DeselectItem(std::int32_t item);
    // The character's status from the game work and its level table; its face picture at the next sync.
    void SetChara(std::int32_t chara);
    // The face picture its level table names (sync walk); without one the face part is not drawn.
    void SetFace(std::int32_t chara);
    void SetSchool(std::int32_t school);

    std::int32_t GetChara() const { return m_chara; }
    std::int32_t GetLevel() const { return m_level; }
    float GetGaugeRatio() const { return m_gauge; }
    std::int32_t GetTextObject(std::int32_t k) const { return m_textObjects[static_cast<std::size_t>(k)]; }

private:
    struct Shown {
        std::int32_t chara = -1, level = 0, experience = 0, vitality = 0, attack = 0, defence = 0;
        std::uint32_t language = 0;
        bool styleSwitch = false;
    };

    std::array<std::int32_t, kTextObjectCount> m_textObjects{};
    std::array<std::array<float, 2>, kTextObjectCount> m_textPos{};
    std::array<std::array<float, 2>, kItemCount> m_itemPos{};
    std::int32_t m_gaugeObjects[2] = {-1, -1};
    std::int32_t m_chara = -1;
    std::int32_t m_level = 0;
    std::int32_t m_experience = 0;
    std::int32_t m_vitality = 0, m_attack = 0, m_defence = 0;
    std::int32_t m_nextNeed = 0;
    float m_gauge = 0.0f;
    std::uint8_t m_closing = 0;
    bool m_faceMissing = false;
    std::int32_t m_faceWanted = -1; // the face SetChara asked for, bound at the next sync
    Shown m_drawShown; // draw side
};

// The money and the collect count.
class CRoomMenuMonayUiQVX : public CUiBase {
public:
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

private:
    std::uint8_t m_placed = 0; // the text places are valid
    std::uint8_t m_drawPlaced = 0;
    std::uint32_t m_drawMoney = 0;
    std::uint32_t m_drawCollect = 0;
    std::uint32_t m_drawLanguage = 0;
    float m_pos[2][2] = {{-100.0f, -100.0f}, {-100.0f, -100.0f}};
};

// The room's background frame.
class CRoomMenuBgUiQVX : public CUiBase {
public:
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void Draw() override;
};

// The seal of the shown school.
class CRoomSchoolSealQVX : public CUiBase {
public:
    static constexpr std::int32_t kSealPart = 1;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void SetSchool(std::int32_t school);
    std::int32_t GetSchool() const { return m_school; }

private:
    std::int32_t m_school = -1;
};

// The beach icon ring: seven icons turned left and right, decided with A or Y, hidden with START.
class CBeachMenuUi : public CUiBase {
public:
    static constexpr std::int32_t kIconCount = 7;
    static constexpr std::int32_t kFirstIconPart = 3;

    void Init() override;
    void Exit() override;
    void Open() override;
    void Close() override;
    void StartLoop() override;
    bool PadInput() override;
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void RotateIcons(std::int32_t direction);

    std::int32_t GetRingIndex() const { return m_ring.ringIndex; }
    std::int32_t GetHighlight() const { return m_ring.highlight; }
    std::int32_t GetDecided() const { return m_decided; }
    bool IsHidden() const { return m_hidden != 0; }
    bool IsDecidedWithY() const { return m_decidedWithY != 0; }

private:
    void PlayAll(std::int32_t track, bool loop);
    bool IsTrackEnded(std::int32_t layoutIndex, std::int32_t track);

    BeachRing m_ring;
    std::int32_t m_decided = -1;
    std::uint8_t m_hidden = 0;
    std::uint8_t m_inputOn = 1;
    std::uint8_t m_decidedWithY = 0;
};

// The small beach selector of entries 0..6 (parts 2..8).
class CBeachMenuUiQVX : public CUiBase {
public:
    void Init() override;
    void Exit() override;
    void Open() override;
    void Close() override;
    void SelectEntry(std::int32_t entry);
    void HideEntries();
    std::int32_t GetSelectedEntry() const { return m_entry; }
    std::int32_t GetValue() const { return m_value; }

private:
    std::int32_t m_value = -1;
    std::int8_t m_entry = -1;
};
