#pragma once
// Scene 0, the start-up loader, and scene 1, the reload after a change of the interface language; and
// the achievement gate the loader waits on. Both tasks do their work in Init, one step per frame, and
// end by requesting the next scene.

#include "Engine/File/FileNameInfo.h"
#include "Source_Dx11/System/Task.h"

#include <cstdint>
#include <span>

class TLoadStaticData : public Vyxlib::CTask {
public:
    TLoadStaticData();
    std::uint32_t Init() override { return First(); }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    // One step; 0 to be called again next frame, 3 when done.
    std::uint32_t First();
    // The draw side takes the fonts of step 0.
    void Sync() override;

    std::int32_t m_step = 0;

private:
    std::uint64_t m_startNanoseconds = 0;
};

class TReLoadStaticData : public Vyxlib::CTask {
public:
    std::uint32_t Init() override { return First(); }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    std::uint32_t First();
    // The frees of what the render worker may still draw (system texts, fonts, common UI) wait for here;
    // after step 1 the draw side takes the new fonts here.
    void Sync() override;

    std::int32_t m_step = 0;
};

struct ResidentFile {
    FileId id;
    std::int32_t category;
};

// The files the loader keeps for the life of the program, in request order.
std::span<const ResidentFile> GetResidentFiles();
inline constexpr const char* kFileNameTablePath = "GameData/Fnames/filename.bin";

// Folder of the fonts of a language (0..5); null outside that range.
const char* GetFontFolder(std::int32_t language);
inline constexpr std::int32_t kFontCount = 3;

// How the metrics of font n are bound for a language.
struct FontBinding {
    float verticalShift; // texels of the glyphs' pages
    float scale;
    bool copySpaceToNbsp;
};
FontBinding GetFontBinding(std::int32_t language, std::int32_t font);

// 0 while the boot goes on; 1 once it stopped because the file-name table could not be read. The main
// thread reads it after each frame and ends the program with it.
int GetBootExitCode();
// Why the boot stopped, in words for the player; empty while it goes on.
const char* GetBootFailureText();
void ResetBootExitCode();
