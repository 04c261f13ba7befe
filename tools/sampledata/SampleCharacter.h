#pragma once
// Character 0 of the sample data: its body, face and hair model files of both model sets and its
// motion files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

// Model set 0 first, then set 1.
inline constexpr std::int32_t kSampleBodyFiles[2] = {2073, 1783}; // costume 0
inline constexpr std::int32_t kSampleFaceFiles[2] = {992, 642};
inline constexpr std::int32_t kSampleHairFiles[2] = {1633, 1483};
inline constexpr std::int32_t kSampleHairTailJoints = 5; // "hair_tail0" to "hair_tail4" under "atama"
inline constexpr std::int32_t kSampleOwnMotionFile = 10065;
// The camera motion of the transformation (15, 7) in both motion files, and its length.
inline constexpr const char* kSampleTransformCamera = "pl00_tenshin_cam";
inline constexpr std::uint16_t kSampleTransformCameraFrames = 120;
inline constexpr std::int32_t kSampleCommonMotionFile = 10064;
// The character's own motions also hold its five head acts ("pl00_headact_00" to "_04"), and its
// visibility-animation file the face's animations of the same names.
inline constexpr std::int32_t kSampleHeadActs = 5;
// The lying motion's turn of the body about the hips' x axis (radians) and the hips' height.
inline constexpr float kSampleDownPitch = 1.5707964f;
inline constexpr float kSampleDownHipHeight = 0.12f;
inline constexpr std::int32_t kSampleFaceActFile = 10136;
// School 2's start character, who leads the party of its school's sample missions: character 0's body,
// face, hair and motions under its own file ids (its hairstyle and costume are its own numbers).
inline constexpr std::int32_t kSampleStartChara = 10;
// A character that fights in its second form from the start (29): a member's set under its own ids,
// whose lingerie files hold a costume layer model, so its role builds the part kinds 3 and 4.
inline constexpr std::int32_t kSampleFormChara = 29;
// The frames of the face's mouth layer: shut at both ends, widest halfway.
inline constexpr std::uint16_t kSampleMouthFrames = 10;
// The playable beach members of schools 0 and 2 (character 0 and the start character among them): the
// hub loads each one's whole character set.
inline constexpr std::int32_t kSampleSetMembers[] = {0, 1, 2, 3, 4, 25, kSampleStartChara, 11, 12, 13, 14};
// The hair models every extra character (97 to 101) wears, of both model sets.
inline constexpr std::int32_t kSampleExtraHairFiles[2] = {1782, 1632};
// The face acts every playable character shares.
inline constexpr std::int32_t kSampleCommonFaceActFile = 10135;
// The face's blink (a visibility animation named as the face model): frames, and the first of the
// four on which the eyes (mesh 1) are hidden.
inline constexpr std::uint32_t kSampleBlinkFrames = 60;
inline constexpr std::uint32_t kSampleBlinkFirst = 54;
// The id of the body's animated texture in its texture-animation table.
inline constexpr std::uint32_t kSampleWoxId = 0x5A0;

// A camera motion of `frames` frames swinging round the front of the character from its right to its
// left at 3 units, looking at its chest, in the character's own space.
std::vector<std::uint8_t> SampleSwingCamera(std::uint16_t frames);

struct SampleFileBytes {
    std::int32_t id;
    std::string name; // relative to GameData/
    std::vector<std::uint8_t> bytes;
};

std::vector<SampleFileBytes> SampleCharacterFiles();
// Character 0's body and face of both sets under another character's file ids (the body under
// `costume`'s files, the face named for the character).
std::vector<SampleFileBytes> SampleCharacterFilesAs(std::int32_t chara, std::int32_t costume);
// Character 0's hair models of both sets and its motion file under another character's file ids (the
// hair under `hairstyle`'s model files); the body and face come from SampleCharacterFilesAs.
std::vector<SampleFileBytes> SampleFighterFilesAs(std::int32_t chara, std::int32_t hairstyle);
// The rest of a member's character set beside its body, face and action files: its hair and motions
// (under its own hairstyle; character 0's are its own files), the skin and lingerie textures, its last
// motion file, and its weapon, lingerie and default accessory files holding textures but no model
// (kSampleFormChara's lingerie files hold its costume layer).
std::vector<SampleFileBytes> SampleMemberSetFiles(std::int32_t chara);
// Writes character 0's files, the members' sets, kSampleFormChara's whole set and the extras' hair below
// `gameData` and names them in the table; false (with a message) on failure.
bool WriteSampleCharacter(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);
// Writes files below `gameData` and names them in the table; false (with a message) on failure.
bool WriteSampleFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                      const std::vector<SampleFileBytes>& files);

} // namespace sampledata
