// Lane input: the keyboard axis, the side controls, the grace time and the track-change event.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "input/PlayerInputHandler.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

struct TrackLog : platform::Behaviour {
    std::vector<int> lanes;
    void I_OnTrackChangeEvent(GameEvents&, const GameEvents::TrackChangeArgs& e) { lanes.push_back(e.trackIndex); }
};

struct PlayerInputHandlerTest : spectrail::testing::EngineFixture {
    TrackLog& log = Make<TrackLog>("log");
    PlayerInputHandler* input = nullptr;
    std::vector<EventConnection> subscriptions;

    void Create(bool mobile) {
        subscriptions.push_back(GameEvents::I()->OnTrackChangeEvent.Subscribe<&TrackLog::I_OnTrackChangeEvent>(&log));
        platform::Object& o = engine.CreateObject("input");
        o.SetActive(false);  // lets the scene set its values before Awake, as a scene does
        input = &o.AddComponent<PlayerInputHandler>();
        input->testMobileControl = mobile;
        o.SetActive(true);
        input->EnablePlayerInput();
    }
    void Axis(float v) { engine.GetInput().SetAxis("Horizontal", v); }
};

}  // namespace

TEST_F(PlayerInputHandlerTest, StartsInTheCentreLaneArmed) {
    Create(false);
    EXPECT_EQ(input->CurrentTrack, 1);
    EXPECT_EQ(input->PlayerBitBoard, 146);
    EXPECT_EQ(log.lanes, std::vector<int>{1});
}

TEST_F(PlayerInputHandlerTest, KeyboardAxisDeadZone) {
    Create(false);
    const struct {
        float axis;
        int lane;
    } cases[] = {{0.15f, 1}, {0.16f, 0}, {-0.5f, 2}, {0.0f, 1}, {-0.15f, 1}, {1.0f, 0}};
    for (const auto& c : cases) {
        Axis(c.axis);
        Frames(1);
        EXPECT_EQ(input->CurrentTrack, c.lane) << c.axis;
    }
}

TEST_F(PlayerInputHandlerTest, NoEventWhenTheLaneDoesNotChange) {
    Create(false);
    Axis(0.0f);
    Frames(5);
    EXPECT_EQ(log.lanes, std::vector<int>{1});
    Axis(1.0f);
    Frames(5);
    EXPECT_EQ(log.lanes, (std::vector<int>{1, 0}));
}

TEST_F(PlayerInputHandlerTest, ShortVisitStaysArmedForTheGraceTime) {
    Create(true);
    Frames(60);  // lane 1 was entered long ago
    const float t = engine.GetTime().RealtimeSinceStartup();
    input->TurnRight(true);
    EXPECT_EQ(input->PlayerBitBoard, 146 | 73);
    Frames(6);  // 0.1 s
    input->TurnRight(false);
    Frames(1);  // back to centre: lane 1's old entry is long past, lane 0 is still in its grace
    EXPECT_EQ(input->CurrentTrack, 1);
    EXPECT_EQ(input->PlayerBitBoard, 146 | 73);
    while (engine.GetTime().RealtimeSinceStartup() <= t + 0.35f) {
        EXPECT_TRUE(input->PlayerBitBoard & 73);
        Frames(1);
    }
    EXPECT_EQ(input->PlayerBitBoard, 146);
}

TEST_F(PlayerInputHandlerTest, ThreeQuickLanesArmAllThenEachLapsesOnItsOwn) {
    Create(true);
    input->TurnRight(true);
    Frames(60);
    input->TurnRight(false);
    Frames(1);  // frame 61: lane 1 entered
    Frames(3);
    input->TurnRight(true);  // frame 64: lane 0
    Frames(3);
    input->TurnRight(false);
    input->TurnLeft(true);  // frame 67: lane 2
    EXPECT_EQ(input->PlayerBitBoard, 511);
    Frames(17);  // frame 84 (1.4 s): lane 1's grace is over, lane 0's not yet
    EXPECT_EQ(input->PlayerBitBoard, 73 | 292);
    Frames(3);  // frame 87 (1.45 s): lane 0's too
    EXPECT_EQ(input->PlayerBitBoard, 292);
}

TEST_F(PlayerInputHandlerTest, TheControlPressedLastWins) {
    Create(true);
    input->TurnRight(true);
    input->TurnLeft(true);
    EXPECT_EQ(input->CurrentTrack, 2);
    input->TurnRight(false);
    Frames(1);
    EXPECT_EQ(input->CurrentTrack, 2);
    input->TurnLeft(false);
    Frames(1);
    EXPECT_EQ(input->CurrentTrack, 1);
    EXPECT_EQ(log.lanes, (std::vector<int>{1, 0, 2, 1}));
}

// A key the player gave a lean holds that lane as the arrows do; the pad's button too, and the
// two leans together cancel out into whatever the arrows say.
TEST_F(PlayerInputHandlerTest, TheKeysThePlayerBoundLeanLikeTheArrows) {
    GameSettings& settings = Make<GameSettings>("GameSettings");
    PlayerSettings& player = settings.Player();
    player.SetBinding(PlayerSettings::Action::LeanRight, {"J", "Pad b"});
    player.SetBinding(PlayerSettings::Action::LeanLeft, {"K", "Pad dpleft"});
    Create(false);
    platform::Input& keys = engine.GetInput();
    const struct {
        const char* held;
        int lane;
    } cases[] = {{"J", 0}, {"", 1}, {"Pad b", 0}, {"K", 2}, {"Right", 1}};
    for (const auto& c : cases) {
        keys.SetNamedKey(c.held, true);
        Frames(1);
        EXPECT_EQ(input->CurrentTrack, c.lane) << "holding '" << c.held << "'";
        keys.SetNamedKey(c.held, false);
    }
    keys.SetNamedKey("J", true);
    keys.SetNamedKey("K", true);
    Axis(-1.0f);
    Frames(1);
    EXPECT_EQ(input->CurrentTrack, 2) << "both leans held: the arrows decide";
}
