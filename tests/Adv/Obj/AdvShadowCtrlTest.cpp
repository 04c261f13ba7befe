// The story scene controller: registration (once a frame per cast, 32 at most), the casts' update in
// one round on its workers, the hand-over in the sync walk and the draw order over the handed list.
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Adv/Obj/AdvField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderStates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// A cast that records what the controller asks of it.
class RecordingCast : public CCast {
public:
    RecordingCast(std::string name, std::int32_t type, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {
        // The reset comes first, so that it cannot undo the type set after it.
        ResetData();
        SetObjType(type);
    }
    void Update(std::uint32_t, float dt, const Vyxlib::CCamera*) override {
        // Atomic because Update runs on the controller's workers. The syncs and the log are plain,
        // since the sync walk and the draws run on the calling thread.
        m_updates.fetch_add(1);
        m_dt = dt;
    }
    void Sync() override { ++m_syncs; }
    void DrawPass0(const Vyxlib::CCamera*, const Vyxlib::CCamera*, const Vyxlib::CCamera*) override {
        Add("0");
    }
    void DrawPass1(const Vyxlib::CCamera*, const Vyxlib::CCamera*, const Vyxlib::CCamera*) override {
        Add("1");
    }
    void DrawPass2(const Vyxlib::CCamera*, const Vyxlib::CCamera*, const Vyxlib::CCamera*) override {
        Add("2");
    }
    void DrawExtra(const Vyxlib::CCamera*) override { Add("x"); }
    void DrawWater(const Vyxlib::CCamera*) override { Add("w"); }
    std::atomic<int> m_updates{0};
    float m_dt = 0.0f;
    int m_syncs = 0;

private:
    // A draw made with the stencil on is marked "*".
    void Add(const char* what) { m_log->push_back(m_name + what + (GetStencilEnable() ? "*" : "")); }
    std::string m_name;
    std::vector<std::string>* m_log;
};

// One controller per test. Every cast of a test writes to the same log, which makes the order
// between casts visible as well as the order of each cast's passes.
class AdvShadowCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        m_ctrl.Init();
        m_ctrl.SetSceneCamera(&m_camera);
    }
    void TearDown() override { m_ctrl.Exit(); }
    CAdvShadowCtrl m_ctrl;
    Vyxlib::CCamera m_camera;
    std::vector<std::string> m_log;
};

TEST_F(AdvShadowCtrlTest, aCastRegisteredTwiceKeepsItsPlaceAndTheThirtyThirdIsRefused) {
    EXPECT_EQ(CAdvShadowCtrl::GetCurrent(), &m_ctrl);
    std::vector<std::unique_ptr<RecordingCast>> casts;
    for (int i = 0; i < 33; ++i) {
        casts.push_back(std::make_unique<RecordingCast>("c", OBJ_TYPE_CHARA2, &m_log));
    }
    EXPECT_EQ(m_ctrl.RegistCaster(casts[0].get()), 0);
    EXPECT_EQ(m_ctrl.RegistCaster(casts[1].get()), 1);
    // A repeat returns the place the cast already has and leaves the count alone; a second entry
    // would have the cast updated twice in one round.
    EXPECT_EQ(m_ctrl.RegistCaster(casts[0].get()), 0);
    EXPECT_EQ(m_ctrl.GetCount(), 2);
    for (int i = 2; i < 32; ++i) {
        EXPECT_EQ(m_ctrl.RegistCaster(casts[i].get()), i);
    }
    // Both a full list and a null cast give -1 and change nothing.
    EXPECT_EQ(m_ctrl.RegistCaster(casts[32].get()), -1);
    EXPECT_EQ(m_ctrl.RegistCaster(nullptr), -1);
    EXPECT_EQ(m_ctrl.GetCount(), 32);

    // One round updates every listed cast once; the refused one is neither updated nor handed over.
    m_ctrl.UpdateCasts(0.5f);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(casts[i]->m_updates.load(), 1) << i;
        EXPECT_FLOAT_EQ(casts[i]->m_dt, 0.5f);
    }
    EXPECT_EQ(casts[32]->m_updates.load(), 0);
    m_ctrl.SwapList();
    // The swap empties the registration list and syncs each cast it hands over once. Casts have to
    // register again for the next frame.
    EXPECT_EQ(m_ctrl.GetCount(), 0);
    EXPECT_EQ(m_ctrl.GetDrawCount(), 32);
    EXPECT_EQ(casts[5]->m_syncs, 1);
    EXPECT_EQ(casts[32]->m_syncs, 0);
    // The fixture's TearDown calls Exit once more, so a second Exit has to be harmless.
    m_ctrl.Exit();
    EXPECT_EQ(CAdvShadowCtrl::GetCurrent(), nullptr);
}

TEST_F(AdvShadowCtrlTest, theFirstFieldDrawsFirstThenFieldObjectsThenTheRestPassByPass) {
    RecordingCast chara("a", OBJ_TYPE_CHARA2, &m_log);
    RecordingCast brk("b", OBJ_TYPE_BREAK, &m_log);
    RecordingCast field("f", OBJ_TYPE_FIELD, &m_log);
    RecordingCast second("g", OBJ_TYPE_FIELD, &m_log);
    RecordingCast phys("p", OBJ_TYPE_PHYSICS, &m_log);
    for (CCast* c : std::initializer_list<CCast*>{&chara, &brk, &field, &second, &phys}) {
        m_ctrl.RegistCaster(c);
    }
    m_ctrl.DrawStory();
    // Casts registered but not yet swapped are not drawn, whatever has been registered by then.
    EXPECT_TRUE(m_log.empty()) << "the draw side draws only what the sync walk handed over";
    m_ctrl.SwapList();
    m_ctrl.DrawStory();
    // The first field, then the break and physics casts, each run passes 0 to 2 on their own. The
    // rest go pass by pass, then extras, then water. The second field g gets no special place and
    // draws with the character, and the casts drawn ahead get neither extras nor water.
    const std::vector<std::string> expected = {"f0", "f1", "f2", "b0", "b1", "b2", "p0", "p1", "p2", "a0",
                                               "g0", "a1", "g1", "a2", "g2", "ax", "gx", "aw", "gw"};
    EXPECT_EQ(m_log, expected);
}

// The dressing room draws as the story does, its figures after the field marking the stencil up to
// their extras; the viewer draws every cast pass by pass, none ahead.
TEST_F(AdvShadowCtrlTest, theDressingRoomAndViewerPassesKeepTheirOrder) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*draw)(CAdvShadowCtrl&);
        std::vector<std::string> expected;
    } cases[] = {
        {"dressing room", [](CAdvShadowCtrl& c) { c.DrawDressRoom(); },
         {"f0", "f1", "f2", "p0", "p1", "p2", "a0*", "a1*", "a2*", "ax*", "aw"}},
        {"viewer", [](CAdvShadowCtrl& c) { c.DrawViewer(nullptr); },
         {"a0", "f0", "p0", "a1", "f1", "p1", "a2", "f2", "p2", "ax", "fx", "px", "aw", "fw", "pw"}},
    };
    for (const Case& c : cases) {
        RecordingCast chara("a", OBJ_TYPE_CHARA2, &m_log);
        RecordingCast field("f", OBJ_TYPE_FIELD, &m_log);
        RecordingCast phys("p", OBJ_TYPE_PHYSICS, &m_log);
        for (CCast* cast : std::initializer_list<CCast*>{&chara, &field, &phys}) {
            m_ctrl.RegistCaster(cast);
        }
        m_ctrl.SwapList();
        // The log is shared by both cases and has to be emptied, or the viewer's list would start
        // with the dressing room's draws.
        m_log.clear();
        c.draw(m_ctrl);
        EXPECT_EQ(m_log, c.expected) << c.name;
        EXPECT_FALSE(GetStencilEnable()) << c.name << ": the stencil is off again";
    }
}

TEST_F(AdvShadowCtrlTest, withoutAFieldTheFieldObjectsDrawFirst) {
    RecordingCast chara("a", OBJ_TYPE_CHARA2, &m_log);
    RecordingCast phys("p", OBJ_TYPE_PHYSICS, &m_log);
    m_ctrl.RegistCaster(&chara);
    m_ctrl.RegistCaster(&phys);
    m_ctrl.SwapList();
    m_ctrl.DrawStory();
    // The physics cast draws ahead though it was registered second: its type decides, and that
    // does not depend on a field being there.
    const std::vector<std::string> expected = {"p0", "p1", "p2", "a0", "a1", "a2", "ax", "aw"};
    EXPECT_EQ(m_log, expected);
}

TEST(AdvFieldFile, fieldNumbersMapToTheirModelFiles) {
    struct Case {
        std::int32_t field;
        std::int32_t file;
    };
    for (const Case c :
         {Case{0, 9177}, Case{39, 9216}, Case{40, 14579}, Case{82, 14621}, Case{83, 14629}, Case{-1, -1}}) {
        EXPECT_EQ(CAdvField::FieldFile(c.field), c.file) << c.field;
    }
}

} // namespace
