// School 0's chapter on the program with the sample data, headless, through the real frame loop (update
// worker, sync walk, render worker): its two speakers are built from the sample character's files,
// appear on their stage points, idle, the senior waves (and goes back to idle, not into a loop), walks to
// the third point and the newcomer turns; the frames read back show them standing on the field, and demo
// picture 0 behind them in place of the field while the newcomer answers, the field back once the talk
// goes on; the senior's last line changes the light, and its set reaches the render settings. Close up
// (the story camera driven to the senior's face between frames), his face's jaw turns while he talks and
// the face read back changes from frame to frame.
#include "Adv/Obj/AdvCamera.h"
#include "Adv/Obj/AdvChara.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Role/RoleAdvChara.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SceneLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::kFifteenPerSecond;

// New game into the first slot (which dresses the characters), at 15 frames a second; in the school
// select left picks school 0, A takes it.
constexpr const char* kNewGameToSchool0 = "10 150 A\n10 200 A\n10 230 LEFT\n10 290 A\n";

// The share of the frame in the sample character's flat grey (the field, sky and window have none).
double CharacterShare(const std::vector<std::uint8_t>& rgba) {
    std::size_t grey = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint8_t r = rgba[i];
        grey += r == rgba[i + 1] && r == rgba[i + 2] && r >= 44 && r <= 64 ? 1 : 0;
    }
    return rgba.empty() ? 0.0 : static_cast<double>(grey) / static_cast<double>(rgba.size() / 4);
}

// The share of the upper middle of the frame, above the speakers' heads, in demo picture 0's evening
// orange.
double DemoSkyShare(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height) {
    std::size_t orange = 0;
    std::size_t all = 0;
    for (std::uint32_t y = 80 * height / 1000; y < 300 * height / 1000; ++y) {
        for (std::uint32_t x = 300 * width / 1000; x < 700 * width / 1000; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            orange += p[0] > 200 && p[1] > 70 && p[1] < 160 && p[2] < 100 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(orange) / static_cast<double>(all);
}

struct Shot {
    const char* after;
    int delay;
    std::vector<std::uint8_t> pixels;
};

class StoryScenesProgram : public testing::Test {
protected:
    StoryScenesProgram() { m_program.SetFrameRateIndex(kFifteenPerSecond); }

    // Each shot is read back `delay` frames after its line first shows.
    void Run(const std::string& script, const char* untilLine, std::vector<Shot>& shots,
             const std::function<void()>& probe = {}) {
        ASSERT_TRUE(m_program.Ok());
        std::vector<int> at(shots.size(), -1);
        m_program.Run(
            script,
            [&](int step) {
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    if (at[i] < 0 && m_program.Logged(shots[i].after)) {
                        at[i] = step + shots[i].delay;
                    }
                    if (step == at[i]) {
                        shots[i].pixels = readback::ReadBackBuffer(&m_width, &m_height);
                    }
                }
                if (probe) {
                    probe();
                }
                const std::size_t after = m_program.Find("TControl: scene 15 CTaskAdventure\n");
                return after != std::string::npos && m_program.Find(untilLine, after) != std::string::npos;
            },
            true);
    }
    void ExpectInOrder(std::initializer_list<const char*> lines) { EXPECT_TRUE(m_program.InOrder(lines)); }

    valkor::test::ProgramRun m_program;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

TEST_F(StoryScenesProgram, schoolZeroSpeakersStandWaveWalkAndTurnOnTheField) {
    std::string script = kNewGameToSchool0;
    for (int i = 0; i < 16; ++i) {
        script += "15 " + std::to_string(70 + i * 20) + " A\n";
    }
    std::vector<Shot> shots = {{"CAdvScriptCtrl: message ms00text00000", 10, {}},
                               {"CAdvChara: character 5 arrived at point 2", 10, {}},
                               {"CAdvIllust: demo picture 0 opens (value 0)", 8, {}}};
    // The senior's last line changes the light (the script's lighting 10): the story's set reaches the
    // render settings, which did not hold it while the talk began.
    const std::int32_t lit = CAdvScriptCtrl::LightingSet(10);
    bool litAtFirstLine = false;
    bool litAfterLastLine = false;
    Run(script, "TControl: scene 12 ", shots, [&] {
        if (!m_program.Logged("CAdvScriptCtrl: message ms00text00000")) {
            return;
        }
        if (!m_program.Logged("CAdvScriptCtrl: message ms00text00003")) {
            litAtFirstLine = litAtFirstLine || scenelook::SettingsHoldSet(lit);
        } else if (!m_program.Logged("TControl: scene 12 ")) {
            litAfterLastLine = litAfterLastLine || scenelook::SettingsHoldSet(lit);
        }
    });
    EXPECT_FALSE(litAtFirstLine) << "the light is the script's, not left from before";
    EXPECT_TRUE(litAfterLastLine) << "lighting set " << lit << " reaches the render settings";
    ExpectInOrder({"TControl: scene 15 CTaskAdventure\n", "CAdvPlayer: character 0 (cast 0) stands with",
                   "CAdvPlayer: character 5 (cast 5) stands with", "CTaskAdventure: mode 4 -> 5\n",
                   "CAdvChara: character 0 plays motion 0 phase 0\n", "CAdvChara: character 5 plays motion 0 phase 0\n",
                   "AdvModelCtrl: prop 0 held by character 5\n", "CAdvChara: character 5 plays motion 1 phase 0\n", "CAdvChara: character 5 plays motion 0 phase 0\n",
                   "CAdvChara: character 5 plays motion 2 phase 0\n", "CAdvChara: character 5 arrived at point 2\n",
                   "TControl: scene 12 "});
    // The senior's face talks over its mouth layer (the sample's mouth 0: frames 0 to 10).
    EXPECT_TRUE(m_program.Logged("CAdvChara: character 5 talks (mouth frames 0 to 10)")) << m_program.Timeline();
    EXPECT_FALSE(m_program.Logged("CAdvChara: character 5 plays motion 1 phase 1")) << "the wave returns to idle";
    EXPECT_FALSE(m_program.Logged("stands with 0 parts")) << m_program.Timeline();
    for (const Shot& shot : shots) {
        ASSERT_FALSE(shot.pixels.empty()) << shot.after;
    }
    // Two figures of about a sixtieth of the frame at the first message; the senior, walked nearer the
    // camera, covers far more after its walk.
    const double before = CharacterShare(shots[0].pixels);
    const double after = CharacterShare(shots[1].pixels);
    EXPECT_GT(before, 0.008);
    EXPECT_GT(after, before * 1.5);
    // The demo picture stands behind the speakers while it is open, and only then.
    EXPECT_GT(DemoSkyShare(shots[2].pixels, m_width, m_height), 0.9);
    EXPECT_LT(DemoSkyShare(shots[0].pixels, m_width, m_height), 0.05);
    EXPECT_LT(DemoSkyShare(shots[1].pixels, m_width, m_height), 0.05);
    readback::SaveShot("story_speakers", shots[0].pixels, m_width, m_height);
    readback::SaveShot("story_walked", shots[1].pixels, m_width, m_height);
    readback::SaveShot("story_demo_picture", shots[2].pixels, m_width, m_height);
}

// The senior, or null.
CAdvChara* Senior() {
    const CAdvShadowCtrl* scene = CAdvShadowCtrl::GetCurrent();
    for (std::int32_t i = 0; scene != nullptr && i < scene->GetDrawCount(); ++i) {
        if (auto* chara = dynamic_cast<CAdvChara*>(scene->GetDrawCast(i)); chara != nullptr && chara->GetCharaId() == 5) {
            return chara;
        }
    }
    return nullptr;
}

// The story camera half a metre in front of the senior's face, looking at it: driven directly between
// frames, as the script's camera commands drive it.
void FaceTheSenior(const CAdvChara& senior) {
    const std::int32_t body = senior.GetBodyPart();
    Matrix44 head;
    Matrix44 world;
    senior.GetJointMatrix(&head, body, senior.GetJointIndexByName(body, "head"), false);
    senior.GetWorldMatrix(&world, nullptr);
    const float n = std::sqrt(world.m[2][0] * world.m[2][0] + world.m[2][2] * world.m[2][2]);
    const Vector4 face{head.m[3][0], head.m[3][1] - 0.04f, head.m[3][2], 1.0f};
    const Vector4 eye{face.x + 0.5f * world.m[2][0] / n, face.y, face.z + 0.5f * world.m[2][2] / n, 1.0f};
    auto* camera = static_cast<CAdvCamera*>(const_cast<Vyxlib::CCamera*>(CAdvShadowCtrl::GetCurrent()->GetSceneCamera()));
    camera->SetPosition(eye);
    camera->SetRotation(Vector4{0.0f, std::atan2(eye.x - face.x, eye.z - face.z), 0.0f, 0.0f});
}

// Pixels of the face's middle (the centre of the frame, the staff's column left out) darker than its
// median by more than 25.
std::size_t DarkInFace(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> values;
    for (std::uint32_t y = height * 140 / 1000; y < height * 730 / 1000; ++y) {
        for (std::uint32_t x = width * 367 / 1000; x < width * 633 / 1000; ++x) {
            if (x < width * 469 / 1000 || x > width * 531 / 1000) {
                values.push_back(rgba[(static_cast<std::size_t>(y) * width + x) * 4]);
            }
        }
    }
    std::vector<std::uint8_t> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const int median = sorted[sorted.size() / 2];
    return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [&](std::uint8_t v) { return v + 25 < median; }));
}

TEST_F(StoryScenesProgram, theSeniorsJawTurnsAndHisFaceChangesOnScreenWhileHeTalks) {
    std::string script = kNewGameToSchool0;
    for (int i = 0; i < 3; ++i) {
        script += "15 " + std::to_string(70 + i * 20) + " A\n";
    }
    // Every frame one period of game time however long it took: on a loaded machine longer frames would
    // move the talk and the script's light on by more game time a frame, and the sixteen frames read back
    // would cover another stretch of the scene.
    m_program.SetSteadyClock(true);
    ASSERT_TRUE(m_program.Ok());
    int talkAt = -1;
    std::set<int> jawTurns;
    std::vector<std::size_t> dark;
    m_program.Run(
        script,
        [&](int step) {
            CAdvChara* senior = Senior();
            if (talkAt < 0 && senior != nullptr && m_program.Logged("CAdvChara: character 5 talks")) {
                talkAt = step;
            }
            if (talkAt < 0 || senior == nullptr) {
                return false;
            }
            FaceTheSenior(*senior);
            const std::int32_t face = senior->GetRole().GetMotionPart(1);
            Matrix44 jaw;
            senior->GetJointMatrix(&jaw, face, senior->GetJointIndexByName(face, "jaw"), false);
            jawTurns.insert(static_cast<int>(std::lround(jaw.m[1][2] * 1000.0f)));
            // The screen's fade in is over after three frames.
            if (step > talkAt + 3) {
                const std::vector<std::uint8_t> frame = readback::ReadBackBuffer(&m_width, &m_height);
                dark.push_back(DarkInFace(frame, m_width, m_height));
                if (dark.size() == 1) {
                    readback::SaveShot("story_senior_face", frame, m_width, m_height);
                }
            }
            return dark.size() >= 16;
        },
        true);
    ASSERT_EQ(dark.size(), 16u) << m_program.Timeline();
    EXPECT_GE(jawTurns.size(), 3u) << "the face's jaw turns with the mouth layer";
    const auto [least, most] = std::minmax_element(dark.begin(), dark.end());
    std::string counts;
    for (const std::size_t d : dark) {
        counts += " " + std::to_string(d);
    }
    EXPECT_GT(*most, *least + *least / 4) << "the face changes between frames; dark pixels:" << counts;
}

} // namespace
