/*
 * Draws the option menu's sample pages from flat coloured quads and supplies their layouts,
 * pointer areas and texts. AddOptionModels makes the models, OptionLayouts lists parts under the
 * same names, and OptionHitAreas puts rectangles over them. The three share TabX, RowY, LineY and
 * the position constants, so moving one of those moves picture and pointer area together.
 * AddSampleOptionTexts fills three text tables in one language, taking the key names from
 * SampleKeyNames. WriteSampleOptionUi hands SampleOptionUiBlock to the common layout writer as the
 * source of the file's content.
 */
#include "tools/sampledata/SampleOptionUi.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleWidgetLayouts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace sampledata {
namespace {

using datakit::UiLayoutSpec;
using datakit::UiModelSpec;
using datakit::UiPartSpec;
using datakit::UiRootPose;

// Seven 10-frame tracks: open, wait, selected, highlight in, highlight out, decide, close.
constexpr std::uint16_t kFrames = 70;

float TrackScale(std::uint16_t f) {
    const float t = static_cast<float>(f % 10) / 10.0f;
    switch (f / 10) {
    case 0:
        return t;
    case 2:
        return 1.05f;
    case 3:
        return 1.0f + 0.05f * t;
    case 4:
        return 1.05f - 0.05f * t;
    case 5:
        // Decide starts with a jump to 1.15 and settles back to 1.015 by its last frame.
        return 1.0f + 0.15f * (1.0f - t);
    case 6:
        return 1.0f - t;
    default:
        return 1.0f;
    }
}

// Scales about the part's own centre, so a row grows in place.
std::function<UiRootPose(std::uint16_t)> PoseAbout(std::array<float, 2> centre) {
    // The clamp matters at frame 70, the end value of the close track: unclamped it would count as
    // an eighth track and take the default scale of 1, showing a closing part at full size again.
    return [centre](std::uint16_t f) {
        const float s = TrackScale(std::min<std::uint16_t>(f, kFrames - 1));
        UiRootPose pose;
        pose.scale = {s, s};
        // Scaling moves the centre to centre x s, and this shift takes it back. At x 250 and scale
        // 1.05 the centre goes to 262.5, and the shift of -12.5 returns it to 250.
        pose.translation = {centre[0] * (1.0f - s), centre[1] * (1.0f - s), 0.0f};
        return pose;
    };
}

// Joints are given in the same layout coordinates as `centre`, not relative to it, so callers
// repeat the row's or tab's position in them. `name` must be the string that OptionLayouts gives
// to Part for this model.
UiModelSpec Quad(const std::string& name, std::array<float, 2> centre, std::array<float, 2> size,
                 std::array<float, 4> colour, std::vector<datakit::UiJointSpec> joints = {}) {
    UiModelSpec model;
    model.name = name;
    model.objects = {{"panel", centre, size, colour}};
    model.joints = std::move(joints);
    model.frames = kFrames;
    model.pose = PoseAbout(centre);
    return model;
}

// Cuts the model's 70 frames into the seven tracks, each ending at the number where the next
// begins: track 3 is 30 to 40. TrackScale relies on the same length of ten, so a change here has
// to be made there too.
UiPartSpec Part(const std::string& name) {
    UiPartSpec part;
    part.name = name;
    for (std::size_t t = 0; t < 7; ++t) {
        part.tracks[t] = {static_cast<std::int16_t>(10 * t), static_cast<std::int16_t>(10 * t + 10)};
    }
    part.kind = 3;
    return part;
}

constexpr float kTabY = 350.0f; // below the common help bar
constexpr float kRowTop = 240.0f, kRowStep = 58.0f;
// A value's text stands midway between its two arrows: 330 lies 200 from both 130 and 530.
constexpr float kLabelX = -520.0f, kValueX = 330.0f, kLeftX = 130.0f, kRightX = 530.0f;
constexpr float kLineTop = 200.0f, kLineStep = 56.0f;
constexpr float kCellX[3] = {-60.0f, 250.0f, 540.0f};
constexpr float kBarX = 720.0f, kBarTop = 220.0f, kBarLength = 638.0f;

// Seven tabs centred on the screen: tab 0 is at -660, tab 3 at 0 and tab 6 at 660. A tab is 200
// wide, which leaves 20 between neighbours.
float TabX(int tab) {
    return -660.0f + 220.0f * static_cast<float>(tab);
}
// y points up, so later rows have smaller values: row 0 is at 240 and row 10, the last of the
// longest page, at -340. Rows 50 high on a step of 58 leave 8 between them.
float RowY(int row) {
    return kRowTop - kRowStep * static_cast<float>(row);
}
// The key page has its own grid, ten lines from 200 down to -304.
float LineY(int line) {
    return kLineTop - kLineStep * static_cast<float>(line);
}

constexpr std::array<float, 4> kFrameColour = {0.05f, 0.08f, 0.16f, 0.85f};
constexpr std::array<float, 4> kRowColour = {0.16f, 0.26f, 0.46f, 0.95f};
constexpr std::array<float, 4> kArrowColour = {0.9f, 0.9f, 0.95f, 1.0f};
constexpr std::array<float, 4> kTabColour = {0.45f, 0.2f, 0.3f, 0.95f};

// A page frame; the key page's has the scroll bar objects and their joints.
UiModelSpec PageFrame(const std::string& name) {
    // The two joints mark the ends of the bar, y 220 at the top and 220 - 638 = -418 at the
    // bottom. The value pages get them as well, since AddValueModels also starts from this frame.
    UiModelSpec frame = Quad(name, {0.0f, -110.0f}, {1560.0f, 720.0f}, kFrameColour,
                             {{"j_scbar_top", {kBarX, kBarTop, 0.0f}},
                              {"j_scbar_end", {kBarX, kBarTop - kBarLength, 0.0f}}});
    // Objects are placed by their centre, so the track sits half its length below the top.
    frame.objects.push_back({"scBar_black", {kBarX, kBarTop - kBarLength / 2.0f}, {24.0f, kBarLength},
                             {0.0f, 0.0f, 0.0f, 1.0f}});
    // The centre is 20 below the top of the track and the handle is 40 high, so its upper edge
    // starts flush with the track's.
    frame.objects.push_back({"scBar", {kBarX, kBarTop - 20.0f}, {20.0f, 40.0f}, {0.8f, 0.8f, 0.9f, 1.0f}, 1});
    return frame;
}

// The rows of a value page: row parts, left arrows, right arrows.
void AddValueModels(std::vector<UiModelSpec>& pack, const std::string& prefix, int rows) {
    pack.push_back(PageFrame(prefix + "_frame"));
    for (int r = 0; r < rows; ++r) {
        const float y = RowY(r);
        pack.push_back(Quad(prefix + "_row" + std::to_string(r), {-100.0f, y}, {1300.0f, 50.0f}, kRowColour,
                            {{"j_font_ItenNAME", {kLabelX, y, 0.0f}}, {"j_font_ColNumber", {kValueX, y, 0.0f}}}));
    }
    // Side is the outer loop, so the left arrows all come before the right ones, the order
    // ValueLayout lists its parts in.
    for (int side = 0; side < 2; ++side) {
        for (int r = 0; r < rows; ++r) {
            pack.push_back(Quad(prefix + (side == 0 ? "_left" : "_right") + std::to_string(r),
                                {side == 0 ? kLeftX : kRightX, RowY(r)}, {30.0f, 36.0f}, kArrowColour));
        }
    }
}

// With n rows, the frame is entry 0, row r is entry 1 + r, its left arrow 1 + n + r and its right
// arrow 1 + 2n + r. On the five-row page, row 2 is entry 3 and its arrows are entries 8 and 13.
UiLayoutSpec ValueLayout(const std::string& prefix, int rows) {
    std::vector<UiPartSpec> parts = {Part(prefix + "_frame")};
    for (int r = 0; r < rows; ++r) {
        parts.push_back(Part(prefix + "_row" + std::to_string(r)));
    }
    for (const char* side : {"_left", "_right"}) {
        for (int r = 0; r < rows; ++r) {
            parts.push_back(Part(prefix + side + std::to_string(r)));
        }
    }
    return datakit::UiScreenLayout(parts);
}

// Turns a centre in layout units, with the origin mid-screen and y up, into the top left corner of
// a rectangle in 1920x1080 pixels with y down. Tab 1 at (-440, 350), 200 by 60, gives x = 960 -
// 440 - 100 = 420 and y = 540 - 350 - 30 = 160.
datakit::PointerAreaSpec AreaAbout(float x, float y, float width, float height) {
    return datakit::PointerRect(960.0f + x - width / 2.0f, 540.0f - y - height / 2.0f, width, height);
}

} // namespace

// Appends to a pack that may already hold other models. The names carry a prefix for each page,
// which keeps the rows and frames of the pages apart.
void AddOptionModels(std::vector<UiModelSpec>& pack) {
    pack.push_back(Quad("opt_panel", {0.0f, kTabY}, {1700.0f, 80.0f}, kFrameColour,
                        {{"j_font_buttonL", {-820.0f, kTabY, 0.0f}}, {"j_font_buttonR", {820.0f, kTabY, 0.0f}}}));
    for (int tab = 0; tab < 7; ++tab) {
        pack.push_back(Quad("opt_tab" + std::to_string(tab), {TabX(tab), kTabY}, {200.0f, 60.0f}, kTabColour,
                            {{"j_font_opMODEname", {TabX(tab), kTabY, 0.0f}}}));
    }
    // One set of models for each row count, not for each page: OptionLayouts uses the opt5 set in
    // two layouts.
    AddValueModels(pack, "opt5", 5);
    AddValueModels(pack, "opt4", 4);
    AddValueModels(pack, "opt11", 11);
    pack.push_back(PageFrame("optkey_frame"));
    pack.push_back(Quad("optkey_head", {250.0f, 255.0f}, {900.0f, 50.0f}, {0.0f, 0.0f, 0.0f, 0.9f},
                        {{"j_pnl_black_text_00", {kCellX[0], 255.0f, 0.0f}},
                         {"j_pnl_black_text_01", {kCellX[1], 255.0f, 0.0f}},
                         {"j_pnl_black_text_02", {kCellX[2], 255.0f, 0.0f}}}));
    for (int line = 0; line < 10; ++line) {
        const float y = LineY(line);
        pack.push_back(Quad("optkey_line" + std::to_string(line), {-480.0f, y}, {460.0f, 48.0f}, kRowColour,
                            {{"j_config_text", {-690.0f, y, 0.0f}}}));
    }
    // The cells are made column by column and named by column, then line; OptionLayouts builds the
    // same names.
    for (int column = 0; column < 3; ++column) {
        for (int line = 0; line < 10; ++line) {
            const float x = kCellX[column], y = LineY(line);
            pack.push_back(Quad("optkey_cell" + std::to_string(column) + "_" + std::to_string(line), {x, y},
                                {270.0f, 48.0f}, kRowColour, {{"j_button_text", {x, y, 0.0f}}}));
        }
    }
}

std::vector<UiLayoutSpec> OptionLayouts() {
    std::vector<UiPartSpec> panel = {Part("opt_panel")};
    for (int tab = 0; tab < 7; ++tab) {
        panel.push_back(Part("opt_tab" + std::to_string(tab)));
    }
    std::vector<UiPartSpec> keys = {Part("optkey_frame"), Part("optkey_head")};
    for (int line = 0; line < 10; ++line) {
        keys.push_back(Part("optkey_line" + std::to_string(line)));
    }
    for (int column = 0; column < 3; ++column) {
        for (int line = 0; line < 10; ++line) {
            keys.push_back(Part("optkey_cell" + std::to_string(column) + "_" + std::to_string(line)));
        }
    }
    // A layout's position in this list is its number: 0 is the tab panel, 1 to 4 the value pages
    // and 5 the key page. Layouts 1 and 3 have the same parts.
    return {datakit::UiScreenLayout(panel), ValueLayout("opt5", 5),   ValueLayout("opt4", 4),
            ValueLayout("opt5", 5),         ValueLayout("opt11", 11), datakit::UiScreenLayout(keys)};
}

// An area's number is its position here plus 12, so the order of the blocks is fixed: an area
// added or dropped in the middle renumbers all that follow. The 82 entries cover 12 to 93.
std::vector<datakit::PointerAreaSpec> OptionHitAreas() {
    std::vector<datakit::PointerAreaSpec> areas;
    // Tabs 0 and 6 are drawn but have no area of their own.
    for (int tab = 1; tab <= 5; ++tab) { // 12..16
        areas.push_back(AreaAbout(TabX(tab), kTabY, 200.0f, 60.0f));
    }
    areas.push_back(AreaAbout(-820.0f, kTabY, 80.0f, 60.0f)); // 17, 18
    areas.push_back(AreaAbout(820.0f, kTabY, 80.0f, 60.0f));
    // Eleven rows cover the longest value page; the shorter pages have their rows at the same
    // heights and match the first four or five.
    for (int r = 0; r < 11; ++r) { // 19..29
        // The area spans x -600 to 100 and stops where the left arrow's area begins, so a point on
        // an arrow does not also fall on its row.
        areas.push_back(AreaAbout(-250.0f, RowY(r), 700.0f, 50.0f));
    }
    // The two arrows of a row are neighbours here: row r has 30 + 2r on the left and 31 + 2r on
    // the right. They are 60 wide over arrows drawn 30 wide.
    for (int r = 0; r < 11; ++r) { // 30..51
        areas.push_back(AreaAbout(kLeftX, RowY(r), 60.0f, 50.0f));
        areas.push_back(AreaAbout(kRightX, RowY(r), 60.0f, 50.0f));
    }
    for (int line = 0; line < 10; ++line) { // 52..81: 52 + column + 3 x line
        for (int column = 0; column < 3; ++column) {
            areas.push_back(AreaAbout(kCellX[column], LineY(line), 270.0f, 48.0f));
        }
    }
    for (int line = 0; line < 10; ++line) { // 82..91
        areas.push_back(AreaAbout(-480.0f, LineY(line), 460.0f, 48.0f));
    }
    // Wider than the drawn bar, 40 against 24, but of the same height.
    areas.push_back(AreaAbout(kBarX, kBarTop - kBarLength / 2.0f, 40.0f, kBarLength)); // 92
    areas.push_back(AreaAbout(0.0f, -500.0f, 400.0f, 60.0f));                          // 93
    return areas;
}

// Returns exactly 144 names, and the position in the list is what counts. Up to "Num ." at entry
// 82 the list follows the PC keyboard's scan codes less one: Enter, code 28, is entry 27.
std::vector<std::string> SampleKeyNames() {
    std::vector<std::string> names = {"Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=",
                                      "Backspace", "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
                                      "[", "]", "Enter", "L Ctrl", "A", "S", "D", "F", "G", "H", "J", "K",
                                      "L", ";", "'", "`", "L Shift", "\\", "Z", "X", "C", "V", "B", "N", "M",
                                      ",", ".", "/", "R Shift", "Num *", "L Alt", "Space", "Caps Lock"};
    for (int f = 1; f <= 10; ++f) {
        names.push_back("F" + std::to_string(f));
    }
    for (const char* name : {"Num Lock", "Scroll Lock", "Num 7", "Num 8", "Num 9", "Num -", "Num 4", "Num 5",
                             "Num 6", "Num +", "Num 1", "Num 2", "Num 3", "Num 0", "Num .", "OEM 102", "F11",
                             "F12", "F13", "F14", "F15"}) {
        names.emplace_back(name);
    }
    // The names so far fill entries 0 to 88; "Key 89" to "Key 143" pad the rest. This has to come
    // before the replacements below, which index as far as entry 128.
    while (names.size() < 144) {
        names.push_back("Key " + std::to_string(names.size()));
    }
    // Named keys past the first block, by their table entries.
    const std::pair<std::size_t, const char*> named[] = {
        {105, "Num Enter"}, {106, "R Ctrl"}, {115, "Num /"}, {119, "Home"}, {120, "Up"},    {121, "Page Up"},
        {122, "Left"},      {123, "Right"},  {124, "End"},   {125, "Down"}, {126, "Page Down"}, {127, "Insert"},
        {128, "Delete"}};
    for (const auto& [entry, name] : named) {
        names[entry] = name;
    }
    return names;
}

namespace {

// Neither pointer may be null, since `pick` builds a std::string from the one it chooses.
struct Words {
    const char* en;
    const char* fr;
};

} // namespace

// Language 1 gets the French words and any other value the English ones. Window sizes, key names
// and pad button names are the same in both. The text numbers are fixed, and the blocks written by
// loops fill whole ranges between single entries, so a longer list would overwrite its neighbours.
void AddSampleOptionTexts(datakit::SystemTextFileWriter& file, std::size_t language) {
    const bool fr = language == 1;
    const auto pick = [fr](const Words& w) { return std::string(fr ? w.fr : w.en); };
    datakit::SystemTextTableWriter& one = file.Table(1);
    datakit::SystemTextTableWriter& zero = file.Table(0);
    const std::pair<int, Words> table1[] = {
        {149, {"Sound", "Son"}},
        {150, {"Controls", "Commandes"}},
        {151, {"Story", "Histoire"}},
        {152, {"Music", "Musique"}},
        {153, {"Effects", "Effets"}},
        {154, {"Voices", "Voix"}},
        {157, {"System voice", "Voix du systeme"}},
        {214, {"Pad type", "Type de manette"}},
        {215, {"Keyboard", "Clavier"}},
        {216, {"Other pad", "Autre manette"}},
        {217, {"XInput pad", "Manette XInput"}},
        {158, {"Camera left/right", "Camera gauche/droite"}},
        {159, {"Camera up/down", "Camera haut/bas"}},
        {182, {"Turn to attacker", "Viser l'attaquant"}},
        {166, {"Normal", "Normal"}},
        {167, {"Reversed", "Inverse"}},
        {168, {"On", "Oui"}},
        {169, {"Off", "Non"}},
        {183, {"On", "Oui"}},
        {184, {"Off", "Non"}},
        {161, {"Skip cleared stories", "Passer les histoires finies"}},
        {162, {"Story dress A", "Tenue A"}},
        {163, {"Story dress B", "Tenue B"}},
        {164, {"Story dress C", "Tenue C"}},
        {177, {"Unlock everything", "Tout debloquer"}},
        {178, {"All unlocked", "Tout est debloque"}},
        {179, {"Yes", "Oui"}},
        {180, {"No", "Non"}},
        {172, {"Keep these settings?", "Garder ces reglages ?"}},
        {173, {"Back to the default settings?", "Revenir aux reglages par defaut ?"}},
        {174, {"Leave without keeping the changes?", "Quitter sans garder les changements ?"}},
        {181, {"Keep these settings and unlock everything?", "Garder ces reglages et tout debloquer ?"}},
    };
    for (const auto& [n, words] : table1) {
        one.Set(n, pick(words));
    }
    const std::pair<int, Words> table0[] = {
        {1088, {"Change the game's settings.", "Changez les reglages du jeu."}},
        {1103,
         {"\u2195: choose   \u2194: change   <A>: keep   <BB>: back   <Y>: defaults",
          "\u2195 : choisir   \u2194 : changer   <A> : garder   <BB> : retour   <Y> : defaut"}},
        {1104,
         {"\u2195: choose   \u2194: change   <A>: keep   <BB>: back",
          "\u2195 : choisir   \u2194 : changer   <A> : garder   <BB> : retour"}},
        {1105,
         {"Story settings   <A>: keep   <BB>: back",
          "Reglages de l'histoire   <A> : garder   <BB> : retour"}},
        {1135, {"<ST>: alternate voice", "<ST> : autre voix"}},
        {1141,
         {"Screen and graphics   <A>: keep   <BB>: back",
          "Ecran et graphismes   <A> : garder   <BB> : retour"}},
        {1142,
         {"<X>: assign a key   <A>: keep   <BB>: back",
          "<X> : choisir une touche   <A> : garder   <BB> : retour"}},
        {1150, {"Graphics", "Graphismes"}},
        {1151, {"Keys", "Touches"}},
        {1152, {"Screen", "Ecran"}},
        {1153, {"Window size", "Taille de la fenetre"}},
        {1154, {"Language", "Langue"}},
        {1155, {"Front effects", "Effets d'avant-plan"}},
        {1156, {"Shader quality", "Qualite des shaders"}},
        {1157, {"Extra draw", "Dessin en plus"}},
        {1158, {"Texture filtering", "Filtrage des textures"}},
        {1159, {"Post effects", "Post-effets"}},
        {1160, {"Vertical sync", "Synchro verticale"}},
        {1161, {"Frame rate", "Images par seconde"}},
        {1162, {"Preset", "Preregle"}},
        {1163, {"Window", "Fenetre"}},
        {1164, {"Full screen", "Plein ecran"}},
        {1165, {"Borderless", "Sans bordure"}},
        {1166, {"High", "Haute"}},
        {1167, {"Middle", "Moyenne"}},
        {1168, {"Low", "Basse"}},
        {1169, {"On", "Oui"}},
        {1170, {"Off", "Non"}},
        {1171, {"30", "30"}},
        {1172, {"60", "60"}},
        {1173, {"Best", "Meilleur"}},
        {1174, {"Standard", "Standard"}},
        {1175, {"Light", "Leger"}},
        {1176, {"Keyboard", "Clavier"}},
        {1177, {"Pad", "Manette"}},
        {1178, {"Mouse", "Souris"}},
        {1198, {"Japanese", "Japonais"}},
        {1199, {"English", "Anglais"}},
        {1200, {"French", "Francais"}},
        {1201, {"Chinese (simplified)", "Chinois (simplifie)"}},
        {1211, {"Chinese (traditional)", "Chinois (traditionnel)"}},
        {1212, {"Korean", "Coreen"}},
        {1223, {"Mouse camera", "Camera a la souris"}},
        {1232, {"Press the key to assign.", "Appuyez sur la touche voulue."}},
        {1233, {"Another input uses it. Swap them?", "Une autre commande l'utilise. Echanger ?"}},
        {1234, {"Another input uses this button. Swap them?", "Une autre commande utilise ce bouton. Echanger ?"}},
        {1403, {"Left button", "Bouton gauche"}},
        {1404, {"Right button", "Bouton droit"}},
        {1405, {"Middle button", "Bouton du milieu"}},
    };
    for (const auto& [n, words] : table0) {
        zero.Set(n, pick(words));
    }
    const char* sizes[10] = {"640x360",   "854x480",   "960x540",   "1024x576",  "1280x720",
                             "1440x810",  "1600x900",  "1920x1080", "2560x1440", "3840x2160"};
    // Takes 1213 to 1222, directly between "Korean" at 1212 and "Mouse camera" at 1223.
    for (int k = 0; k < 10; ++k) {
        zero.Set(1213 + k, sizes[k]);
    }
    const Words rows[21] = {{"Move forward", "Avancer"},       {"Move back", "Reculer"},
                            {"Move left", "Aller a gauche"},   {"Move right", "Aller a droite"},
                            {"Camera up", "Camera haut"},      {"Camera down", "Camera bas"},
                            {"Camera left", "Camera gauche"},  {"Camera right", "Camera droite"},
                            {"Special", "Special"},            {"Previous item", "Objet precedent"},
                            {"Next item", "Objet suivant"},    {"Menu up", "Menu haut"},
                            {"Menu down", "Menu bas"},         {"Light attack", "Attaque legere"},
                            {"Heavy attack", "Attaque lourde"}, {"Decide / jump", "Valider / sauter"},
                            {"Cancel / dodge", "Annuler / esquiver"}, {"Guard", "Garde"},
                            {"Lock on", "Verrouiller"},        {"Skill", "Technique"},
                            {"Pause", "Pause"}};
    // Pairs with `rows` by position. The numbers run from 1179 to 1197 except for the two item
    // rows, which have 1410 for the previous item and 1409 for the next, so the number cannot be
    // worked out from the row.
    const int labels[21] = {1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1410, 1409,
                            1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197};
    for (int k = 0; k < 21; ++k) {
        zero.Set(labels[k], pick(rows[k]));
    }
    const std::vector<std::string> keys = SampleKeyNames();
    // The 144 names take 1235 to 1378 and the pad buttons follow at 1379, so one more key name
    // would be overwritten by the first pad name.
    for (std::size_t k = 0; k < keys.size(); ++k) {
        zero.Set(1235 + static_cast<int>(k), keys[k]);
    }
    const char* pads[24] = {"BACK",   "START",  "D-pad up", "D-pad down", "D-pad left", "D-pad right",
                            "LB",     "RB",     "L3",       "R3",         "Y",          "B",
                            "A",      "X",      "LS up",    "LS down",    "LS left",    "LS right",
                            "RS up",  "RS down", "RS left", "RS right",   "LT",         "RT"};
    // Takes 1379 to 1402, just short of the mouse buttons at 1403.
    for (int k = 0; k < 24; ++k) {
        zero.Set(1379 + k, pads[k]);
    }
    datakit::SystemTextTableWriter& two = file.Table(2);
    two.Set(134, fr ? "Eri (autre voix)" : "Eri (other voice)");
    two.Set(3111, "<LB>");
    two.Set(3113, "<RB>");
    two.Set(3126, "Options"); // the window title of kind 3
}

// An id other than the option layout file's gives no value rather than an empty block.
std::optional<std::vector<std::uint8_t>> SampleOptionUiBlock(std::int32_t id) {
    if (id != kOptionLayoutFile) {
        return std::nullopt;
    }
    return datakit::RawBlock(datakit::UiLayoutData(OptionLayouts()));
}

bool WriteSampleOptionUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleUiFiles(gameData, names, {kOptionLayoutFile}, &SampleOptionUiBlock, "option layout file");
}

} // namespace sampledata
