#pragma once
// The story's character resource table: which characters in which resource set each layer wants,
// the files requested for each (one bit per file, so that a release frees only what this table
// requested), and the backgrounds a part names. Update worker only.

#include <cstdint>

class CAdvScriptCtrl;

class CharaResourceTable {
public:
    static constexpr std::int32_t kLayers = 3;
    static constexpr std::int32_t kCharas = 102;
    static constexpr std::int32_t kCategory = 7;

    void Clear();
    void ResetLoad();
    void Add(std::int32_t chara, std::int32_t set, std::int32_t layer);
    bool IsRecorded(std::int32_t chara, std::int32_t layer) const;
    std::int32_t GetSet(std::int32_t chara, std::int32_t layer) const;
    bool UpdateLoad(std::int32_t layer, bool withShared);
    void Free(std::int32_t chara, std::int32_t set);
    void FreeAll(bool all);
    void SetRoomMode(bool on) { m_roomMode = on ? 1 : 0; }

    bool TestBit(std::int32_t chara, std::int32_t bit) const;
    void SetBit(std::int32_t chara, std::int32_t bit);
    void ClearBit(std::int32_t chara, std::int32_t bit);

    void RequestBaseFiles(std::int32_t chara);
    void RequestCostumeFiles(std::int32_t chara, std::int32_t set);
    void RequestPartFiles(std::int32_t chara);
    void RequestAccessoryFiles(std::int32_t chara, bool request);
    static void RequestSharedFiles();

    // Backgrounds.
    void ClearBackgrounds();
    bool RequestBackgrounds(CAdvScriptCtrl* script);
    void RequestBackground(std::int32_t id);
    void FreeBackgroundFiles(bool keepStage);
    std::int32_t GetFieldCount() const { return m_fieldCount; }
    std::int32_t GetField(std::int32_t i) const { return m_fields[i]; }
    std::int32_t GetDemoCount() const { return m_demoCount; }
    std::int32_t GetDemo(std::int32_t i) const { return m_demos[i]; }
    std::int32_t GetPictureCount() const { return m_pictureCount; }

    // The file of a background field (-1 for a negative field).
    static std::int32_t FieldFile(std::int32_t field);
    // The two files of an accessory id (false when the id has none).
    static bool AccessoryFiles(std::int32_t accessory, std::int32_t* a, std::int32_t* b);
    // The two files of a body costume word.
    static void CostumeFiles(std::int32_t costume, std::int32_t* a, std::int32_t* b);

private:
    bool Request(std::int32_t chara, std::int32_t bit, std::int32_t file);
    void Release(std::int32_t chara, std::int32_t bit, std::int32_t file);

    std::uint32_t m_set[kLayers][kCharas] = {};
    std::uint8_t m_requested[kLayers][kCharas] = {};
    std::uint8_t m_roomMode = 0;
    std::uint32_t m_loadState = 0;
    std::uint32_t m_cursor = 0;
    std::uint64_t m_loaded[kCharas] = {};

    std::int32_t m_fieldCount = 0;
    std::int32_t m_fields[2] = {};
    std::int32_t m_demoCount = 0;
    std::int32_t m_demos[2] = {};
    std::int32_t m_pictureCount = 0;
    std::int32_t m_pictures[16] = {};
};

CharaResourceTable& GetCharaResourceTable();
// The form word of a character's play record (0 outside 0-101).
std::int32_t CharaPlayForm(std::int32_t chara);
