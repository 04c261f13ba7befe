// Field effects: the weather kind, starting one effect per placed record within 64, the cull by
// distance and view, and the visible byte written only when the decision changes.

#include "Game/Obj/Field/FieldEffectCtrl.h"
#include "tests/Game/Obj/Event/EventFixture.h"

#include <map>
#include <string>

namespace {

// Handles count up from 0 and are not reused. End only marks an entry, so a test can still look at
// an ended effect, and GetLiveCount goes on counting it.
struct FakeEffects : IFieldEffectPort {
    struct Live {
        std::string name;
        Vector4 pos;
        bool visible = true;
        bool ended = false;
    };
    std::map<std::int32_t, Live> live;
    std::int32_t next = 0;
    std::int32_t visibleWrites = 0;
    std::int32_t extra = 0; // live effects of others

    std::int32_t GetLiveCount() const override { return static_cast<std::int32_t>(live.size()) + extra; }
    std::int32_t Create(const char* name, const Vector4& pos, const Vector4&, const Vector4&) override {
        live[next] = Live{name, pos};
        return next++;
    }
    bool GetPos(std::int32_t h, Vector4* out) const override {
        const auto it = live.find(h);
        if (it == live.end()) {
            return false;
        }
        *out = it->second.pos;
        return true;
    }
    void SetTransform(std::int32_t h, const Vector4& pos, const Vector4&) override { live[h].pos = pos; }
    // Unlike the setters, which would add an entry, at() throws on a handle that was never
    // created.
    bool IsVisible(std::int32_t h) const override { return live.at(h).visible; }
    void SetVisible(std::int32_t h, bool v) override {
        live[h].visible = v;
        ++visibleWrites;
    }
    void End(std::int32_t h) override { live[h].ended = true; }
};

// A camera at the origin looking down +z: what lies at z <= 0 is outside the view.
struct FakeView : IFieldEffectView {
    Vector4 GetEye() const override { return Vector4{0.0f, 0.0f, 0.0f, 1.0f}; }
    float GetYaw() const override { return 0.0f; }
    // 0 means in view. Only the centre counts and the sizes are ignored, so a sphere centred at z
    // = -1 is outside however large it is.
    std::uint32_t TestSphere(const Vector4& c, float, float, float) const override { return c.z > 0.0f ? 0u : 1u; }
    float GetNear() const override { return 0.1f; }
};

class FieldEffects : public testing::Test {
protected:
    struct Track {
        Track() { Vyxlib::InitMemoryTrack(); }
        ~Track() { Vyxlib::ExitMemoryTrack(); }
    } m_track;
    ResourceBlocks m_blocks{13722};
    FakeEffects m_effects;
    FakeView m_view;
    datakit::PlacementWriter m_writer;
    datakit::Bytes m_image;
    CFieldEffectCtrl m_ctrl;

    // Exits the control while the port and view doubles it was given still exist.
    ~FieldEffects() override { m_ctrl.Exit(); }

    void AddEffect(std::uint32_t kind, float x, float z) {
        datakit::EffectPlacement e;
        e.effectKind = kind;
        e.head.pos = {x, 0.0f, z};
        // Category 3, block 0 is the block that Start reads back.
        m_writer.AddEffect(3, 0, e);
    }
    void Start(std::int32_t weather = 0) {
        m_image = m_writer.Build();
        CPlacementFile view;
        ASSERT_TRUE(view.Open(13722, m_image.data(), m_image.size()));
        const PlacementBlockSpan span = view.GetBlock(3, 0);
        m_ctrl.Init();
        m_ctrl.SetUp();
        // The port, view, data and weather are all in place before Start, which creates the
        // effects through the port.
        m_ctrl.SetPort(&m_effects);
        m_ctrl.SetView(&m_view);
        m_ctrl.SetData(span.data, span.size);
        m_ctrl.SetWeather(weather);
        m_ctrl.Start();
    }
};

TEST_F(FieldEffects, theWeatherKindIsClamped) {
    CFieldEffectCtrl ctrl;
    ctrl.SetWeather(7);
    EXPECT_EQ(ctrl.GetWeather(), 3u);
    ctrl.SetWeather(-2);
    EXPECT_EQ(ctrl.GetWeather(), 0u);
    char name[64] = "unchanged";
    // Kinds run from 0 to 5 here; 6 is past the end and must leave the buffer as it was.
    CFieldEffectCtrl::GetEffectName(6, name);
    EXPECT_STREQ(name, "unchanged");
    CFieldEffectCtrl::GetEffectName(1, name);
    EXPECT_STREQ(name, "bg_waterfall");
}

// The weather effect is created first and takes handle 0, so record i gets handle i + 1: handle 2
// is record 1, a waterfall, and handle 64 is record 63, the last that fits. CountLive leaves the
// weather out, hence 64 and not 65.
TEST_F(FieldEffects, eachRecordStartsItsEffectWithin64) {
    for (int i = 0; i < 70; ++i) {
        AddEffect(static_cast<std::uint32_t>(i % 6), 0.0f, 5.0f);
    }
    AddEffect(9, 0.0f, 5.0f);
    Start(1);
    EXPECT_EQ(m_ctrl.CountLive(), 64);
    EXPECT_EQ(m_effects.live.at(0).name, "bg_rain");
    EXPECT_EQ(m_effects.live.at(2).name, "bg_waterfall");
    // Bits 1 to 16 of the flags hold the record index and bits 17 to 21 the kind. Record 1 of kind
    // 1 therefore adds 2 + 131072 to the flags.
    EXPECT_EQ((m_ctrl.GetSlot(1)->flags >> 1) & 0xFFFFu, 1u) << "the record index";
    EXPECT_EQ((m_ctrl.GetSlot(1)->flags >> 17) & 31u, 1u) << "the kind";
    m_ctrl.Stop();
    EXPECT_EQ(m_ctrl.CountLive(), 0);
    EXPECT_TRUE(m_effects.live.at(0).ended);
    EXPECT_TRUE(m_effects.live.at(64).ended);
}

TEST_F(FieldEffects, aFullEffectControllerGivesNone) {
    AddEffect(0, 0.0f, 5.0f);
    // The double's Create would still succeed, so the refusal has to come from the control reading
    // the live count. It covers the weather too, whose handle stays -1.
    m_effects.extra = 192;
    Start(2);
    EXPECT_EQ(m_ctrl.CountLive(), 0);
    EXPECT_EQ(m_ctrl.GetWeatherSlot()->handle, -1);
}

// Weather 0 creates no effect, so here the handles equal the record indices.
TEST_F(FieldEffects, gravesShowNearAndHideFarWhateverTheView) {
    AddEffect(2, 0.0f, -10.0f); // behind the camera, 10 away
    AddEffect(2, 0.0f, 131.0f); // in view, too far
    AddEffect(0, 0.0f, -50.0f); // fire behind: the view decides
    AddEffect(3, 0.0f, -20.0f); // a fire gun within 30
    AddEffect(1, 0.0f, 40.0f);  // a waterfall in view
    Start();
    m_ctrl.Update(true);
    EXPECT_TRUE(m_effects.live.at(0).visible);
    EXPECT_FALSE(m_effects.live.at(1).visible);
    EXPECT_FALSE(m_effects.live.at(2).visible);
    EXPECT_TRUE(m_effects.live.at(3).visible);
    EXPECT_TRUE(m_effects.live.at(4).visible);
    // Effects start visible, so only the far grave (1) and the fire behind the camera (2) are
    // written.
    EXPECT_EQ(m_effects.visibleWrites, 2) << "only the changed ones";
    m_ctrl.Update(true);
    EXPECT_EQ(m_effects.visibleWrites, 2);
    // Passing false shows what the cull had hidden: two more writes, 4 in all.
    m_ctrl.Update(false);
    EXPECT_TRUE(m_effects.live.at(1).visible);
    EXPECT_TRUE(m_effects.live.at(2).visible);
    EXPECT_EQ(m_effects.visibleWrites, 4);
}

TEST_F(FieldEffects, theWeatherFollowsTheCamera) {
    Start(3);
    m_ctrl.Update(true);
    EXPECT_EQ(m_effects.live.at(0).name, "bg_snowstorm");
    // With no records the weather has handle 0. The eye is at the origin with yaw 0, so the effect
    // sits 5 units ahead along +z.
    EXPECT_FLOAT_EQ(m_effects.live.at(0).pos.z, 5.0f);
}

} // namespace
