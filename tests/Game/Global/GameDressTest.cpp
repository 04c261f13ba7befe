/*
 * Exercises the static CGameCom lookups that turn dresses, costumes, items and characters into
 * resource ids, and the calls that store dresses, presets, rooms and parties in the game work.
 * Tables are written as bytes, bound under a file id with BindStaticTable and then read through
 * the lookups, so a bind has to come before the reads that depend on it. The common fixture binds
 * a character table and starts a new game, and derived fixtures add a table or a row of
 * parameters. Game work, play work, bound tables and sound hooks are shared state, so tests that
 * bind local bytes or hook local variables have to mind how long those live.
 */
#include "Game/Global/GameCom.h"

#include "Engine/File/CharaResourceSet.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using valkor::test::GameWorkFixture;

// Gives the tests a known character table and a fresh game. The table bytes sit in a member and
// not in a local, because binding passes only a pointer and a size and the lookups run after SetUp
// has returned.
class Dresses : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        // Costume records 0, 10 and 40 with lingerie texture groups 3, 0 and 2.
        std::vector<datakit::CostumeRecord> costumes(290);
        costumes[0].lingerieGroup = 3;
        costumes[10].lingerieGroup = 0;
        costumes[40].lingerieGroup = 2;
        costumes[10].attrA = 1; // does not break
        costumes[40].attrB = 1; // shows no lingerie
        std::vector<datakit::CharaTableRecord> charas;
        // Characters 0 to 69 get records. Numbers from 70 on have none, and the tests use them for
        // the other casts and for refusals.
        for (std::int16_t c = 0; c < 70; ++c) {
            charas.push_back(valkor::test::DefaultCharaRecord(c));
        }
        m_charas = datakit::BuildCharaTable(charas, costumes);
        CGameCom::BindStaticTable(14383, m_charas.data(), m_charas.size());
        // The game starts after the bind, so that it begins with this table in place.
        NewGameFromTitle();
    }
};

// Starts from an empty dress, so hairstyles, colours and item slots that a test does not set stay
// at their empty values.
CharaDressData DressWith(std::int32_t costume0, std::int32_t costume1, std::int32_t lingerie0,
                         std::int32_t lingerie1) {
    CharaDressData dress;
    CGameCom::EmptyDress(&dress);
    dress.costume[0] = costume0;
    dress.costume[1] = costume1;
    dress.lingerie[0] = lingerie0;
    dress.lingerie[1] = lingerie1;
    return dress;
}

// Every word not listed is -1.
void ExpectWords(const CharaResID& ids, const std::map<int, std::int32_t>& words) {
    // All 88 words are compared, so an id that turns up in an unlisted word fails the test as well
    // as a wrong one.
    for (int n = 0; n < 88; ++n) {
        const auto found = words.find(n);
        EXPECT_EQ(ids.id[n], found == words.end() ? -1 : found->second) << "word " << n;
    }
}

// The two costumes come from different groups of 290. Costume 40 gives word 14 as 1783 + 40 =
// 1823. Costume 300 is group 1, index 10, and a group takes 580 ids, so word 16 is 1783 + 580 + 10
// = 2373. Words 15 and 17 do the same from 2073.
TEST_F(Dresses, resourceIdsOfACharacterInTwoCostumesAndTwoHairstyles) {
    CharaDressData dress = DressWith(40, 300, 5, 130);
    // Hairstyle 3 without colour stays 3 and gives word 4 as 1483 + 3. Hairstyle 50 with colour
    // stays 50 and gives word 5 as 1483 + 50. Words 7 and 8 add the same numbers to 1633.
    dress.hairstyle[0] = 3;
    dress.hairstyle[1] = 50;
    dress.hairColour[1] = 1;
    // Item 1607 is 2 * 800 + 7 and uses record 7. Item 4123 belongs to the second range, whose
    // sets have 100 entries, so it is index 23 there. The slot number is added to words 48, 68 and
    // 78.
    dress.slot[0].item = 1607;
    dress.slot[1].item = 4123;
    GetGameWork().chara[3].dress.skin = 2; // the skin is the saved dress's
    CharaResID ids;
    CGameCom::SetupCharaResID(&ids, dress, 3);
    ExpectWords(ids,
                {{0, 645},    {1, 995},    {4, 1486},   {5, 1533},   {7, 1636},   {8, 1683},   {10, 9396},
                 {11, 9397},  {12, 1347},  {13, 1417},  {14, 1823},  {15, 2113},  {16, 2373},  {17, 2663},
                 {18, 10068}, {19, 10210}, {20, 10139}, {21, 10064}, {22, 10135}, {24, 10603}, {25, 10673},
                 {26, 13851}, {27, 10743}, {28, 13921}, {29, 10599}, {30, 11084}, {31, 12340}, {32, 10897},
                 {33, 10944}, {35, 12299}, {36, 11054}, {37, 12142}, {38, 12189}, {40, 4888},  {41, 15325},
                 {42, 5008},  {43, 15445}, {44, 4728},  {45, 15125}, {46, 4828},  {47, 15225}, {48, 6730},
                 {49, 15838}, {68, 11341}, {69, 16338}, {78, 12597}, {79, 16238}});
}

TEST_F(Dresses, resourceIdsOfTheCharacterWithTheExtraHairSlotAndNoLingerie) {
    CharaDressData dress = DressWith(0, 0, -1, -1);
    // The coloured 84 becomes 89 and gives word 4 as 1483 + 89 = 1572. The uncoloured 89 in the
    // third place goes the other way and gives word 6 as 1483 + 84 = 1567. The second place is
    // empty, so words 5 and 8 stay -1.
    dress.hairstyle[0] = 84;
    dress.hairColour[0] = 1;
    dress.hairstyle[2] = 89;
    GetGameWork().chara[25].dress.skin = 0;
    CharaResID ids;
    CGameCom::SetupCharaResID(&ids, dress, 25);
    // Having no lingerie does not leave words 40 to 47 empty: both costumes get the same id in
    // each pair.
    ExpectWords(ids,
                {{0, 667},    {1, 1017},   {4, 1572},   {6, 1567},   {7, 1722},   {9, 1717},   {10, 9612},
                 {11, 9613},  {12, 1369},  {13, 1439},  {14, 1783},  {15, 2073},  {16, 1783},  {17, 2073},
                 {18, 10090}, {19, 10232}, {20, 10161}, {21, 10064}, {22, 10135}, {24, 10625}, {25, 10695},
                 {26, 13873}, {27, 10765}, {28, 13943}, {29, 10599}, {30, 12289}, {31, 11044}, {32, 10978},
                 {34, 10983}, {35, 12289}, {36, 11044}, {37, 12223}, {39, 12228}, {40, 15194}, {41, 15194},
                 {42, 15314}, {43, 15314}, {44, 15174}, {45, 15174}, {46, 15274}, {47, 15274}});
}

TEST_F(Dresses, aCostumePastTheIdRangeNamesNoFile) {
    // 2,147,483,640 / 290 costume groups of 580 ids each: far past the last id a file can have.
    CharaResID ids;
    // A costume's first id grows by about twice its number, here some 4.29 billion, which no
    // longer fits a signed 32-bit value. Only the words of that costume are dropped; costume 40 in
    // the second place still gets 1783 + 40 and 2073 + 40.
    CGameCom::SetupCharaResID(&ids, DressWith(2147483640, 40, -1, -1), 3);
    EXPECT_EQ(ids.id[14], -1);
    EXPECT_EQ(ids.id[15], -1);
    EXPECT_EQ(ids.id[16], 1823);
    EXPECT_EQ(ids.id[17], 2113);
}

TEST_F(Dresses, otherCastsGetTheirFixedIdsOnly) {
    CharaDressData dress = DressWith(5, 5, 1, 1);
    // The same output is used for all the calls, so words left over from the previous character
    // would show up as unexpected ids.
    CharaResID ids;
    for (std::int32_t c = 70; c <= 94; ++c) {
        CGameCom::SetupCharaResID(&ids, dress, c);
        // The dress has no say for these characters: 70 gets 9123 and 9150 in both costume places.
        ExpectWords(ids, {{14, c + 9053}, {15, c + 9080}, {16, c + 9053}, {17, c + 9080}});
    }
    for (std::int32_t c = 97; c <= 101; ++c) {
        CGameCom::SetupCharaResID(&ids, dress, c);
        ExpectWords(ids, {{0, c + 1245},
                          {1, c + 1246},
                          {4, 1632},
                          {5, 1632},
                          {6, 1632},
                          {7, 1782},
                          {8, 1782},
                          {9, 1782},
                          {14, 2022},
                          {15, 2312},
                          {16, 2022},
                          {17, 2312}});
    }
    // The gap between the two casts, the first number past them and a negative one clear every
    // word, even though the output still held character 101's ids.
    for (const std::int32_t c : {95, 96, 102, -1}) {
        CGameCom::SetupCharaResID(&ids, dress, c);
        ExpectWords(ids, {});
    }
}

struct ModelRow {
    const char* name;
    std::int32_t chara, id, colour, model;
};
// For character 3, hairstyles 3 and 50 are two forms of one slot, and the colour decides: 0 gives
// 3 and 1 gives 50, whichever of the two was asked for. The swap applies to the character's own
// slot only, so character 4 asking for 50 keeps it, and character 16 stays at 16 in spite of the
// colour.
const ModelRow kModelRows[] = {
    {"ownExtraSlotColouredIsItsAlternative", 25, 84, 1, 89},
    {"ownExtraSlotPlain", 25, 84, 0, 84},
    {"ownSlotByAlternativeIdPlain", 3, 50, 0, 3},
    {"ownSlotColoured", 3, 50, 1, 50},
    {"anotherCharactersSlot", 4, 50, 0, 50},
    {"characterSixteenKeepsItsSlot", 16, 63, 1, 16},
    {"noneGivesTheOwnSlot", 33, -1, 0, 85},
    {"noCharacterSlotStays", 3, 40, 1, 40},
};
class CostumeModel : public testing::TestWithParam<ModelRow> {};
TEST_P(CostumeModel, picksTheHairModel) {
    EXPECT_EQ(CGameCom::GetCostumeModelNo(GetParam().chara, GetParam().id, GetParam().colour),
              GetParam().model);
}
// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CostumeModel, testing::ValuesIn(kModelRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CostumeIds, variantsMapToTheirBaseAndBack) {
    // The group is kept while the index is mapped: index 47 goes back to 46 inside group 1.
    EXPECT_EQ(CGameCom::GetCostumeBaseID(290 + 47, 3), 290 + 46);
    // Costume 19 is a base of its own for character 23 and a variant of 17 for character 3, so the
    // base depends on who asks.
    EXPECT_EQ(CGameCom::GetCostumeBaseID(19, 23), 19);
    EXPECT_EQ(CGameCom::GetCostumeBaseID(19, 3), 17);
    EXPECT_EQ(CGameCom::GetCostumeBaseID(20, 23), 17);
    // Costumes 46 and 47 are one costume in two versions: character 6 gets 46 and character 7 gets
    // 47, whichever of the two is given.
    EXPECT_EQ(CGameCom::GetCharaCostumeID(6, 47), 46);
    EXPECT_EQ(CGameCom::GetCharaCostumeID(7, 46), 47);
    EXPECT_EQ(CGameCom::GetCharaCostumeID(23, 18), 18);
    EXPECT_EQ(CGameCom::GetCharaCostumeID(23, 20), 17);
    // A version that belongs to somebody else cannot be chosen: 47 is refused to character 6 and
    // 18 to character 3, while 20 is open to character 24.
    EXPECT_FALSE(CGameCom::IsCostumeSelectable(47, 6));
    EXPECT_FALSE(CGameCom::IsCostumeSelectable(18, 3));
    EXPECT_TRUE(CGameCom::IsCostumeSelectable(20, 24));
    EXPECT_EQ(CGameCom::GetCostumeSlotNo(89), 84);
}

TEST_F(Dresses, itemsOfBothRangesFindTheirRecordsAndObtainedBits) {
    ItemInfo info{};
    // Records of the second range follow the 800 of the first, so item 4123 with index 23 uses
    // record 823. Item 1607 drops its two sets of 800 and uses record 7.
    ASSERT_TRUE(CGameCom::GetItemInfo(&info, 4123));
    EXPECT_EQ(info.joint, 823 % 18);
    EXPECT_EQ(CGameCom::GetItemObtainedBit(4123), 5323);
    ASSERT_TRUE(CGameCom::GetItemInfo(&info, 1607));
    EXPECT_EQ(info.joint, 7 % 18);
    EXPECT_EQ(CGameCom::GetItemObtainedBit(1607), 3507);
    // 4500 is the first number past the second range, which holds five sets of 100 from 4000 on.
    EXPECT_FALSE(CGameCom::GetItemInfo(&info, 4500));
    EXPECT_FALSE(CGameCom::GetItemInfo(&info, -1));
    EXPECT_EQ(CGameCom::GetItemTexResID(4123), 2962 + 823);
}

// What the dressing room and the roles ask of an item id. The fixture's records: 7 links item 12,
// 9 is listed; here also 20 with three variants of part class 4 and 21 with a negative variant byte.
struct ItemRow {
    const char* name;
    std::int32_t item;
    bool attrA, attrB;
    std::int32_t variants, partClass, partner;
    bool twoSlots, normal;
    std::int32_t category, model, texA, texB;
};

// A first-range model id is 5123 plus the whole item number, so 7 gives 5130 and 1607 gives 6730.
// Its textures use the index within the set, so both share 11334 + 7 and 12590 + 7. The second
// range works alike from other bases: 4123 gives 11715 + 4123 = 15838 for the model, and index 23
// gives 16315 + 23 and 16215 + 23 for the textures.
const ItemRow kItemRows[] = {
    {"aLinkedItem", 7, false, false, 0, 0, 12, true, true, 0, 5130, 11341, 12597},
    {"theLinkedRecordInCategoryTwo", 1607, false, false, 0, 0, 12, true, true, 2, 6730, 11341, 12597},
    {"aListedItem", 9, true, false, 0, 0, -1, false, true, 0, 5132, 11343, 12599},
    {"anExtraItem", 505, false, false, 0, 0, -1, true, true, 0, 5628, 11839, 13095},
    {"anItemWithVariants", 20, false, true, 3, 4, -1, false, true, 0, 5143, 11354, 12610},
    {"aNegativeVariantByte", 21, false, false, -2, 0, -1, false, true, 0, 5144, 11355, 12611},
    {"theSpecialItem", 207, false, false, 0, 0, -1, false, false, 0, 5330, 11541, 12797},
    {"theSpecialItemOfCategoryOne", 1007, false, false, 0, 0, -1, false, false, 1, 6130, 11541, 12797},
    {"theSecondRange", 4123, false, false, 0, 0, -1, false, true, 1, 15838, 16338, 16238},
    {"theSecondRangesIndex7IsNotSpecial", 4007, false, false, 0, 0, -1, false, true, 0, 15722, 16322, 16222},
    {"pastTheIds", 4500, false, false, 0, 0, -1, false, false, -1, -1, -1, -1},
    {"noItem", -1, false, false, 0, 0, -1, false, false, -1, -1, -1, -1},
};

// Takes the table fixture from one base and the row from the other, since TEST_P needs both in one
// class.
class ItemAccessors : public Dresses, public testing::WithParamInterface<ItemRow> {
protected:
    void SetUp() override {
        Dresses::SetUp();
        // 900 records cover the 800 indices of the first range and the 100 of the second.
        std::vector<datakit::ItemRecord> items(900);
        items[7].link = 12;
        items[9].attrA = 1;
        items[20].attrB = 3;
        items[20].attrC = 4;
        // The byte is signed: the getter returns -2, while the yes-or-no question answers false,
        // so only a count above zero means variants.
        items[21].attrB = -2;
        m_table = datakit::BuildItemTable(items);
        // Bound after the base SetUp, so this table is the one in force when the test body runs.
        CGameCom::BindStaticTable(14382, m_table.data(), m_table.size());
    }
    std::vector<std::uint8_t> m_table;
};

TEST_P(ItemAccessors, readTheRecordOfTheItemsIndex) {
    const ItemRow& row = GetParam();
    EXPECT_EQ(CGameCom::HasItemAttrA(row.item), row.attrA);
    EXPECT_EQ(CGameCom::HasItemAttrB(row.item), row.attrB);
    EXPECT_EQ(CGameCom::GetItemAttrB(row.item), row.variants);
    EXPECT_EQ(CGameCom::GetItemAttrC(row.item), row.partClass);
    EXPECT_EQ(CGameCom::GetItemSubID(row.item), row.partner);
    EXPECT_EQ(CGameCom::IsItemValid(row.item), row.twoSlots);
    EXPECT_EQ(CGameCom::IsNormalItem(row.item), row.normal);
    EXPECT_EQ(CGameCom::GetItemCategory(row.item), row.category);
    EXPECT_EQ(CGameCom::GetItemModelResID(row.item), row.model);
    EXPECT_EQ(CGameCom::GetItemTexResIDA(row.item), row.texA);
    EXPECT_EQ(CGameCom::GetItemTexResIDB(row.item), row.texB);
}
INSTANTIATE_TEST_SUITE_P(Rows, ItemAccessors, testing::ValuesIn(kItemRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Dresses, theSameItemIsOneRecordInAnyCategoryAndTheDressedWordsUseTheItemsIds) {
    EXPECT_TRUE(CGameCom::IsSameItem(7, 1607));
    EXPECT_FALSE(CGameCom::IsSameItem(7, 4007)) << "the second range has records of its own";
    // An empty item is not the same as another empty one, although the numbers are equal.
    EXPECT_FALSE(CGameCom::IsSameItem(-1, -1));
    CharaDressData dress = DressWith(0, 0, -1, -1);
    dress.slot[0].item = 4123;
    // Slot 9 is tested beside slot 0 because a slot's words are found by adding its number: 68 + 9
    // and 78 + 9.
    dress.slot[9].item = 1607;
    CharaResID ids;
    CGameCom::SetupCharaResID(&ids, dress, 0);
    EXPECT_EQ(ids.id[48], CGameCom::GetItemModelResID(4123));
    EXPECT_EQ(ids.id[68 + 9], CGameCom::GetItemTexResIDA(1607));
    EXPECT_EQ(ids.id[78 + 9], CGameCom::GetItemTexResIDB(1607));
    EXPECT_EQ(ids.id[49], -1) << "an empty slot names no file";
}

TEST_F(Dresses, costumeAttributesComeFromTheCostumesIndex) {
    EXPECT_TRUE(CGameCom::HasCostumeParam(10));
    // Costume 300 has no record of its own: 300 - 290 = 10, and record 10 carries the attribute.
    EXPECT_TRUE(CGameCom::HasCostumeParam(300)) << "group 1's index 10";
    EXPECT_FALSE(CGameCom::HasCostumeParam(40));
    EXPECT_FALSE(CGameCom::HasCostumeParam(-1));
    EXPECT_TRUE(CGameCom::HasCostumeParamB(40));
    EXPECT_FALSE(CGameCom::HasCostumeParamB(10));
}

// The 18 joints fall into groups of 1, 5, 3, 3, 3 and 3. Joint 11 lies in group 3, which starts at
// 9, so its index is 2; joint 17 is index 2 of group 5, which starts at 15.
TEST(AttachJoints, splitIntoTheirPickerGroupsAndJoinBack) {
    struct Row {
        std::int32_t joint, group, index;
        const char* name;
    };
    const Row rows[] = {{0, 0, 0, "head"},       {1, 1, 0, "neck"},   {5, 1, 4, "hips"},
                        {6, 2, 0, "shoulder_R"}, {11, 3, 2, "hand_L"}, {12, 4, 0, "groin_R"},
                        {17, 5, 2, "ankle_L"}};
    for (const Row& row : rows) {
        std::int32_t group = -1, index = -1;
        ASSERT_TRUE(CGameCom::SplitAttachJoint(row.joint, &group, &index)) << row.joint;
        EXPECT_EQ(group, row.group) << row.joint;
        EXPECT_EQ(index, row.index) << row.joint;
        EXPECT_STREQ(CGameCom::GetAttachJointName(row.joint), row.name);
    }
    // Walks every joint there and back, so a group boundary that only one of the two functions
    // knows about is found.
    for (std::int32_t joint = 0; joint < CGameCom::kAttachJointCount; ++joint) {
        std::int32_t group = -1, index = -1;
        ASSERT_TRUE(CGameCom::SplitAttachJoint(joint, &group, &index));
        EXPECT_EQ(CGameCom::JoinAttachJoint(group, index), joint);
    }
    // The starting 7 is neither a group nor an index, so an unchanged value shows that a refused
    // joint leaves the outputs alone.
    std::int32_t group = 7, index = 7;
    EXPECT_FALSE(CGameCom::SplitAttachJoint(18, &group, &index));
    EXPECT_EQ(group, 7) << "nothing written for a joint outside";
    EXPECT_EQ(CGameCom::GetAttachJointName(-1), nullptr);
    EXPECT_EQ(CGameCom::JoinAttachJoint(0, 1), -1) << "the head group has one joint";
    EXPECT_EQ(CGameCom::JoinAttachJoint(1, 5), -1);
    EXPECT_EQ(CGameCom::JoinAttachJoint(6, 0), -1);
}

TEST_F(Dresses, dressingRoomPresetsAreKeptInTheGameWorkAndRefusedOutside) {
    const float light[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // There are five light presets, so 4 is the last index and 5 and -1 are refused.
    ASSERT_TRUE(CGameCom::SetDressLightPreset(4, light));
    float read[10] = {};
    ASSERT_TRUE(CGameCom::GetDressLightPreset(4, read));
    EXPECT_EQ(std::memcmp(read, light, sizeof(read)), 0);
    // Looks past the getter into the game work, so a setter and a getter that agree on some other
    // place would not pass.
    EXPECT_EQ(GetGameWork().dressRoom.light[4][9], 10.0f);
    EXPECT_FALSE(CGameCom::SetDressLightPreset(5, light));
    EXPECT_FALSE(CGameCom::GetDressLightPreset(-1, read));

    std::uint32_t camera[8] = {};
    CGameCom::GetDressCamera(camera);
    EXPECT_EQ(camera[0], 1024u) << "the default camera record";
    camera[1] = 50;
    CGameCom::SetDressCamera(camera);
    EXPECT_EQ(GetGameWork().dressRoom.camera[1], 50u);
    std::uint32_t preset[8] = {};
    ASSERT_TRUE(CGameCom::GetDressCameraPreset(2, preset));
    // This preset was not set by the test; the value is already there after a new game.
    EXPECT_EQ(preset[6], 45u);
    preset[6] = 30;
    ASSERT_TRUE(CGameCom::SetDressCameraPreset(2, preset));
    EXPECT_EQ(GetGameWork().dressRoom.cameraPreset[2][6], 30u);
    EXPECT_FALSE(CGameCom::SetDressCameraPreset(5, preset));

    ASSERT_TRUE(CGameCom::SetDressPreset(3));
    // A refused number must not disturb the choice made before, so 3 is still expected below.
    EXPECT_FALSE(CGameCom::SetDressPreset(5));
    EXPECT_EQ(CGameCom::GetDressPreset(), 3);
    ASSERT_TRUE(CGameCom::SetDressPresetSwitch(1, true));
    EXPECT_TRUE(CGameCom::GetDressPresetSwitch(1));
    EXPECT_FALSE(CGameCom::GetDressPresetSwitch(5));

    // Starts at 9 so that the zero expected for kind 5 has to be written by the call. Unlike the
    // joint split above, an unknown kind clears the output instead of leaving it.
    float direction[3] = {9, 9, 9};
    CGameCom::GetDressLightDirection(2, direction);
    EXPECT_EQ(direction[0], -0.7f);
    EXPECT_EQ(direction[2], -0.1f);
    CGameCom::GetDressLightDirection(5, direction);
    EXPECT_EQ(direction[0], 0.0f) << "a kind without a direction";
}

TEST_F(Dresses, theSmallItemTestsHoldAtTheirIdsOnly) {
    EXPECT_TRUE(CGameCom::IsItemIndex605(605));
    // 1405 is 800 + 605, so it has the same index as 605. Item 4005 has index 5 in a set of only
    // 100.
    EXPECT_TRUE(CGameCom::IsItemIndex605(1405)) << "each set of 800 repeats the first range's records";
    EXPECT_FALSE(CGameCom::IsItemIndex605(4005)) << "the second range has no index 605";
    EXPECT_FALSE(CGameCom::IsOutsideItems205To209(205));
    EXPECT_TRUE(CGameCom::IsOutsideItems205To209(210));
    EXPECT_EQ(CGameCom::GetItemValue205To209(209), 1);
    EXPECT_EQ(CGameCom::GetItemValue205To209(204), 5);
}

TEST_F(Dresses, roomScenesAreStoredUsedClearedAndMadeFresh) {
    std::uint8_t scene[408];
    // Filled with sevens, because a scene of zeros could not be told from the zeroed buffer it is
    // read back into.
    std::memset(scene, 7, sizeof(scene));
    ASSERT_TRUE(CGameCom::StoreRoomRecord(14, scene));
    EXPECT_EQ(GetGameWork().room[14].used, 1);
    std::uint8_t read[408] = {};
    ASSERT_TRUE(CGameCom::GetRoomRecord(14, read));
    EXPECT_EQ(std::memcmp(read, scene, sizeof(read)), 0);
    // Rooms run from 0 to 14, so 15 is the first one refused.
    EXPECT_FALSE(CGameCom::StoreRoomRecord(15, scene));
    EXPECT_FALSE(CGameCom::GetRoomRecord(-2, read));
    CGameCom::ClearRoomRecord(14);
    EXPECT_EQ(GetGameWork().room[14].used, 0);
    std::uint8_t companion[224];
    std::memset(companion, 9, sizeof(companion));
    CGameCom::MakeFreshRoomRecord(scene, companion);
    // The first two bytes form a little-endian number: 14 + 4 * 256 = 1038. The last bytes of both
    // buffers held 7 and 9 before, so the zeros below show that the call writes through to their
    // ends.
    EXPECT_EQ(scene[0] | scene[1] << 8, 1038);
    EXPECT_EQ(scene[407], 0);
    EXPECT_EQ(companion[223], 0);
}

TEST_F(Dresses, lingerieTexturesFollowTheCostumesGroup) {
    EXPECT_EQ(CGameCom::GetLingerieTexResID(40, 130, 0), 15265);
    // A lingerie group takes 20 ids, so group 1 adds 20 to the lingerie number 3 and the base
    // 4683.
    EXPECT_EQ(CGameCom::GetLingerieTexResID(-1, 3, 1), 20 + 3 + 4683); // no record: group 1
}

TEST_F(Dresses, aLingerieGroupPastTheIdRangeNamesNoFile) {
    std::vector<datakit::CostumeRecord> costumes(290);
    // At 20 ids a group, this number leads to about 25.6 billion, far outside 32 bits, and the
    // answer has to be -1 instead of a wrapped id. Costume 6 in the same table has group 0 and
    // still works.
    costumes[5].lingerieGroup = 0x4C4C4C4C;
    const std::vector<std::uint8_t> table =
        datakit::BuildCharaTable({valkor::test::DefaultCharaRecord(0)}, costumes);
    CGameCom::BindStaticTable(14383, table.data(), table.size());
    EXPECT_EQ(CGameCom::GetLingerieTexResID(5, 3, 1), -1);
    EXPECT_EQ(CGameCom::GetLingerieTexResID(6, 3, 1), 3 + 4683);
    // The table bound above is a local, so the fixture's own is bound again before the local one
    // is destroyed.
    CGameCom::BindStaticTable(14383, m_charas.data(), m_charas.size());
}

TEST_F(Dresses, aCostumeNotObtainedTakesTheDefaultsAndNothingElseChanges) {
    CharaDressData fallback;
    ASSERT_TRUE(CGameCom::GetDefaultDress(&fallback, 2));
    CharaDressData dress = fallback;
    dress.costume[0] = 100;
    dress.slot[0].item = 503; // obtained at new game
    // A costume's unlock number is 720 plus the costume, so this locks costume 100 and leaves the
    // item's own bit alone.
    CGameCom::SetUnlock(720 + 100, false);
    EXPECT_TRUE(CGameCom::ValidateDress(&dress, fallback));
    EXPECT_EQ(dress.costume[0], fallback.costume[0]);
    EXPECT_EQ(dress.slot[0].item, 503);
    // The return value says whether something was replaced. The dress is already valid after the
    // first call, so the second one has nothing to do.
    EXPECT_FALSE(CGameCom::ValidateDress(&dress, fallback));
}

TEST_F(Dresses, aPresetStoresHairstylesAsSlotsAndDressesTheCharacter) {
    CharaDressData dress = DressWith(46, 46, 1, 1);
    dress.hairstyle[0] = 50;
    dress.hairstyle[1] = 3;
    dress.hairstyle[2] = 7;
    CGameCom::SetMyset(2, dress);
    CharaDressData stored;
    ASSERT_TRUE(CGameCom::GetMysetDress(&stored, 2));
    // Hairstyle 50 is stored as its slot 3, which does not depend on who wears it later. The third
    // hairstyle is not kept in a preset.
    EXPECT_EQ(stored.hairstyle[0], 3);
    EXPECT_EQ(stored.hairstyle[2], -1);
    EXPECT_TRUE(CGameCom::IsMysetUsed(2));

    // The costume has to be obtained here, because this test is about the version worn and not
    // about a fallback to the default.
    CGameCom::SetUnlock(720 + 46, true);
    CharaDressData worn;
    ASSERT_TRUE(CGameCom::GetMysetDressFor(&worn, 2, 7));
    EXPECT_EQ(worn.costume[0], 47); // everybody else's version
    // Slot 3 is not character 7's own, so it turns into its other form, 50, just as costume 46
    // turns into 47.
    EXPECT_EQ(worn.hairstyle[0], 50);
}

TEST_F(Dresses, playDressesComeFromTheSaveAndGoBackToDefaultsForTheStoryAndTheFinalBattle) {
    GetGameWork().chara[8].dress.costume[0] = 49;
    // Copies the saved dresses into the play records, so the change to the game work above has to
    // come first.
    CGameCom::SetupPlayDress();
    EXPECT_EQ(CGameCom::GetPlayRecord(8)->dress.costume[0], 49);
    CGameCom::SetPlayCostume(9, 1, 49);
    EXPECT_EQ(CGameCom::GetPlayRecord(9)->dress.costume[1], 50); // everybody else's version
    // Set to a value that the reset does not produce, so the 3 below has to come from the reset.
    CGameCom::GetPlayRecord(8)->costumeState = 5;
    CGameCom::ResetPlayDress(true);
    EXPECT_EQ(CGameCom::GetPlayRecord(8)->costumeState, 3u);
    EXPECT_EQ(CGameCom::GetPlayRecord(8)->dress.costume[0], -1);
    EXPECT_EQ(CGameCom::GetPlayRecord(20)->mode, 1u);
    // The reset left the costumes at -1, so the play dresses are loaded from the save again before
    // the story changes them.
    CGameCom::SetupPlayDress();
    CGameCom::SetupAdvDress(true, true, false);
    EXPECT_EQ(CGameCom::GetPlayRecord(8)->dress.costume[0], 9); // the default
    EXPECT_EQ(CGameCom::GetPlayRecord(8)->costumeState, 0u);

    // The save takes over the play dress, 9, while the saved 49 is kept aside until the restore
    // puts it back. The two calls belong together: between them the game work does not hold the
    // player's own choice.
    CGameCom::SaveFinalBattleDress();
    EXPECT_EQ(GetGameWork().chara[8].dress.costume[0], 9);
    CGameCom::RestoreFinalBattleDress();
    EXPECT_EQ(GetGameWork().chara[8].dress.costume[0], 49);
}

// The stage's party is the game work's player and partners; ids past the records name no member, and
// a leader out of range falls back to character 0 with a line.
struct PartyRow {
    const char* name;
    std::uint32_t player;
    std::int32_t partners[2];
    std::int32_t party[3];
};
// Partner 95 is accepted although it is past the 70 character records, while 102 and -7 become -1.
// The unsigned leader 0xFFFFFFFF fits no record and becomes character 0, and the valid partner
// beside it is kept.
const PartyRow kPartyRows[] = {
    {"leaderAlone", 10, {-1, -1}, {10, -1, -1}},
    {"leaderAndPartners", 3, {11, 95}, {3, 11, 95}},
    {"partnerPastTheRecords", 4, {102, -7}, {4, -1, -1}},
    {"leaderPastTheRecords", 0xFFFFFFFFu, {5, -1}, {0, 5, -1}},
};
class PlayParty : public Dresses, public testing::WithParamInterface<PartyRow> {};

TEST_P(PlayParty, comesFromTheGameWork) {
    const PartyRow& row = GetParam();
    GameWork& game = GetGameWork();
    game.player = row.player;
    game.partner[0] = row.partners[0];
    game.partner[1] = row.partners[1];
    std::string log;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
    CGameCom::SetupPlayParty();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetPlayWork().party[i], row.party[i]) << "member " << i;
    }
    // The log line is tied to a changed leader. With leader 4 and partners 102 and -7 the leader
    // stays 4, so dropping partners must not log it.
    EXPECT_EQ(log.find("SetupPlayParty") != std::string::npos,
              row.party[0] != static_cast<std::int32_t>(row.player));
}
INSTANTIATE_TEST_SUITE_P(Rows, PlayParty, testing::ValuesIn(kPartyRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Dresses, theSystemVoiceAvoidsTheLastNumberAndSomeCharactersHaveNone) {
    std::vector<std::string> played;
    // The hook's lambda captures nothing and so cannot reach a local list. The static pointer
    // leads it there and is set anew on each run.
    static std::vector<std::string>* sink;
    sink = &played;
    GameSoundHooks hooks;
    hooks.playVoiceByName = [](const char* cue, std::int32_t) { sink->emplace_back(cue); };
    CGameCom::SetSoundHooks(hooks);
    char cue[32];
    CGameCom::SetSysVoiceChara(20);
    EXPECT_FALSE(CGameCom::GetSysVoiceName(cue, sizeof(cue)));
    CGameCom::SetSysVoiceChara(26);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(CGameCom::GetSysVoiceName(cue, sizeof(cue)));
    }
    // This character has a single number, so the rule against repeating the last one gives way and
    // the same cue plays three times.
    EXPECT_EQ(played, (std::vector<std::string>(3, "pl26_sys_09002")));
    CGameCom::SetSysVoiceChara(3);
    // A fixed seed makes the twenty picks the same on every run.
    Vyxlib::SeedRand(7);
    for (int n = 0; n < 20; ++n) {
        // A copy, because the next call appends to the list, and that may move its elements.
        const std::string last = played.back();
        ASSERT_TRUE(CGameCom::GetSysVoiceName(cue, sizeof(cue)));
        EXPECT_NE(played.back(), last);
    }
    CGameCom::SetSysVoiceChara(35);
    ASSERT_TRUE(CGameCom::GetSysVoiceName(cue, sizeof(cue)));
    // The eleven characters compared stop after the first digit, since the rest of the number is
    // picked at random. Character 35 speaks under the name pl11b and not under its own number.
    EXPECT_EQ(std::string(cue).substr(0, 11), "pl11b_sys_0");
    // The hook writes into a list local to this test, so it is removed before that list is gone.
    CGameCom::SetSoundHooks({});
}

TEST_F(Dresses, weightedPicksAndPointsReadTheirRecordsWithinTheFile) {
    // Three lists: one certain pick, one whose weights are all zero and one without entries. Index
    // 3 is past them, and the last three cases all give -1.
    const auto weighted = datakit::BuildWeightedTable({{{7, 100}}, {{1, 0}, {2, 0}}, {}});
    CGameCom::BindStaticTable(14060, weighted.data(), weighted.size());
    EXPECT_EQ(CGameCom::PickWeighted(0), 7);
    EXPECT_EQ(CGameCom::PickWeighted(1), -1); // no weight reached
    EXPECT_EQ(CGameCom::PickWeighted(2), -1);
    EXPECT_EQ(CGameCom::PickWeighted(3), -1);

    const auto points = datakit::BuildPointTable({{{0, 0, 0, 0.5f}, {5, 0, 0, 1.5f}, {5, 0, 0, 2.5f}}, {}});
    CGameCom::BindStaticTable(14205, points.data(), points.size());
    float position[4] = {};
    float rotation[4] = {};
    // The second and third points are equally near, at a squared distance of 2 against 17 for the
    // first, so the rotation tells which of the two was taken.
    const float near[3] = {4, 1, 0};
    ASSERT_TRUE(CGameCom::FindNearestPoint(position, rotation, near, 0));
    EXPECT_FLOAT_EQ(position[0], 5.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    EXPECT_FLOAT_EQ(rotation[1], 1.5f); // the first of two equal ones
    EXPECT_FALSE(CGameCom::FindNearestPoint(position, rotation, near, 1));
    EXPECT_FALSE(CGameCom::GetPoint(position, rotation, 0, 3));

    // A record whose entries pass the end of the file is refused.
    datakit::ByteWriter bad;
    // The whole file is three words, 12 bytes, so there is no room left for the entries that its
    // one record counts.
    bad.U32(1);
    bad.I32(1000);
    bad.I32(12);
    CGameCom::BindStaticTable(14205, bad.Data().data(), bad.Size());
    EXPECT_FALSE(CGameCom::GetPoint(position, rotation, 0, 0));
}

struct BadTableRow {
    const char* name;
    FileId id;
    std::vector<std::uint8_t> bytes;
};
// Makes a zeroed file of the given size with nothing but a count in it, so size and count can be
// set against each other. The offset has to leave room for the four bytes copied.
std::vector<std::uint8_t> Counted(std::uint32_t count, std::size_t size, std::size_t countOffset) {
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data() + countOffset, &count, 4);
    return bytes;
}
class BadStaticTable : public Dresses, public testing::WithParamInterface<BadTableRow> {};
TEST_P(BadStaticTable, leavesItsPointersEmptyWithALogLine) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    CGameCom::BindStaticTable(GetParam().id, GetParam().bytes.data(), GetParam().bytes.size());
    // Exactly one line is expected: a refused table has to be reported, but not twice.
    EXPECT_EQ(lines.size(), 1u);
    ItemInfo info{};
    CharaDressData dress;
    float p[4], r[4];
    switch (GetParam().id) {
    case 14382:
        EXPECT_FALSE(CGameCom::GetItemInfo(&info, 0));
        break;
    case 14383:
        EXPECT_FALSE(CGameCom::GetDefaultDress(&dress, 0));
        break;
    case 14205:
        EXPECT_FALSE(CGameCom::GetPoint(p, r, 0, 0));
        break;
    case 14411:
        EXPECT_EQ(CGameCom::GetStageResID(0), -1);
        break;
    default:
        EXPECT_EQ(CGameCom::PickWeighted(0), -1);
        break;
    }
}
// The sizes mostly fall one record short of the count, the nearest miss there is: 899 item records
// of 48 bytes for a count of 900. The huge counts aim at the size calculation itself: 0x20000000
// records of 8 bytes would wrap to 0 in 32 bits and seem to fit.
const BadTableRow kBadTableRows[] = {
    {"itemTableShortOfItsRecords", 14382, Counted(900, 4 + 899 * 48, 0)},
    {"characterTableCountingPastItsEnd", 14383, Counted(70, 16 + 69 * 56 + 290 * 8, 8)},
    {"characterTableWithANegativeCount", 14383, Counted(0x80000000u, 4096, 8)},
    {"pointTableCountingPastItsEnd", 14205, Counted(0x20000000u, 64, 0)},
    {"weightedTableWithoutHeader", 14060, {1, 2}},
    {"catalogueCountingPastItsEnd", 14384, Counted(3, 8 + 2 * 8, 4)},
    {"stageTableCountingPastItsEnd", 14411, Counted(4, 12 + 3 * 4, 8)},
};
INSTANTIATE_TEST_SUITE_P(Rows, BadStaticTable, testing::ValuesIn(kBadTableRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Dresses, smallTablesFindTheirRecordsByIdAndKey) {
    datakit::ByteWriter pairs;
    // Two entries of seven words. Both start with 95, so the second word, 1 or 2, has to be
    // compared as well to find the right one; the last word read, 40, shows that the entry is
    // copied to its end.
    for (const std::uint32_t word : {95u, 1u, 2u, 50u, 50u, 0u, 0u, 95u, 2u, 4u, 10u, 20u, 30u, 40u}) {
        pairs.U32(word);
    }
    const auto pairTable = datakit::BuildSmallTable(2, pairs.Take());
    CGameCom::BindStaticTable(14573, pairTable.data(), pairTable.size());
    std::uint32_t record[7] = {};
    ASSERT_TRUE(CGameCom::FindStaticPairEntry(95, 2, record));
    EXPECT_EQ(record[6], 40u);
    EXPECT_FALSE(CGameCom::FindStaticPairEntry(96, 2, record));

    datakit::ByteWriter stages;
    stages.U32(7);
    stages.U32(9);
    const auto stageTable = datakit::BuildSmallTable(2, stages.Take());
    CGameCom::BindStaticTable(14411, stageTable.data(), stageTable.size());
    // The table's word 9 is not the resource id itself but is added to 3866.
    EXPECT_EQ(CGameCom::GetStageResID(1), 3866 + 9);
    EXPECT_EQ(CGameCom::GetStageResID(2), -1);

    const auto kinds = datakit::BuildSmallTable(1, std::vector<std::uint8_t>(8, 3));
    CGameCom::BindStaticTable(14469, kinds.data(), kinds.size());
    // The one record belongs to character 70, where these numbers start, so 69 is below the table
    // and 71 past its count.
    EXPECT_NE(CGameCom::GetEnemyKindRecord(70), nullptr);
    EXPECT_EQ(CGameCom::GetEnemyKindRecord(69), nullptr);
    EXPECT_EQ(CGameCom::GetEnemyKindRecord(71), nullptr);
}

TEST_F(Dresses, levelsCountTheGrowthRowsAtOrBelowTheExperience) {
    datakit::BinBlockWriter block;
    for (std::int32_t c = 0; c < 2; ++c) {
        datakit::ByteWriter section;
        section.Zeros(132);
        // Each of the 49 rows has 28 bytes with the experience in the last four, and row n asks
        // for n * 100. An experience of 250 reaches the rows for 0, 100 and 200, which makes level
        // 3.
        for (std::uint32_t n = 0; n < 49; ++n) {
            section.Zeros(24);
            section.U32(n * 100);
        }
        // Section 1 has 140 bytes. After the 132 in front of the rows only 8 are left, less than
        // one row, so its level is 0 and not a count read from beyond it.
        block.AddSection(c, c == 1 ? std::vector<std::uint8_t>(140) : section.Take());
    }
    const auto bytes = block.Build();
    CGameCom::BindStaticTable(14408, bytes.data(), bytes.size());
    EXPECT_EQ(CGameCom::GetLevelFromExp(0, 0), 1);
    EXPECT_EQ(CGameCom::GetLevelFromExp(0, 250), 3);
    EXPECT_EQ(CGameCom::GetLevelFromExp(0, 99999999), 49);
    EXPECT_EQ(CGameCom::GetLevelFromExp(1, 99999999), 0); // a section too short for its records
    EXPECT_EQ(CGameCom::GetLevelRecord(5, 0), nullptr);
}

TEST_F(Dresses, theCharacterSetsReadTheSavedDressAndTheParty) {
    CharaSetServices services;
    CGameCom::FillCharaSetServices(services);
    // The party is set after the services were filled in, so they have to read the game work when
    // they are called. Index 0 is the player, and 1 and 2 are the partners.
    GetGameWork().player = 4;
    GetGameWork().partner[1] = 9;
    EXPECT_EQ(services.m_getPartyChara(0), 4);
    EXPECT_EQ(services.m_getPartyChara(2), 9);
    EXPECT_EQ(services.m_getPartyChara(3), -1);
    CharaDress dress;
    ASSERT_TRUE(services.m_getDress(4, &dress));
    // The character's first id is 642 plus its number, the same rule that gave 645 for character
    // 3.
    EXPECT_EQ(dress.m_resId[0], 646u);
    EXPECT_EQ(dress.m_header[0], 5); // character 4's default costume
    EXPECT_EQ(dress.m_accessory[0], 7);
    EXPECT_FALSE(services.m_getDress(70, &dress));
}

TEST(ExCutinObjects, coverTheirTwoRangesAndOneMore) {
    // The accepted numbers are both ends of the ranges 55 to 65 and 71 to 104, and the single 116.
    // The refused ones below are their direct neighbours, so a boundary that is off by one fails.
    for (const std::int32_t id : {55, 65, 71, 104, 116}) {
        EXPECT_TRUE(CGameCom::IsExCutinObj(id)) << id;
    }
    for (const std::int32_t id : {54, 66, 70, 105, 115, 117}) {
        EXPECT_FALSE(CGameCom::IsExCutinObj(id)) << id;
    }
}

} // namespace
