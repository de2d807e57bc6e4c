// Note track: the wait below and the rise with its cue at game start, which events shake the
// track and how deep and long, the combo effect that no event switches, and a track-less object.
// Runs on the headless host's tweens at 60 frames per second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "presentation/NoteTrack.h"
#include "scoring/PlayerData.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

constexpr float kTolerance = 1e-4f;

struct NoteTrackTest : spectrail::testing::HostFixture {
    NoteTrackTest() {
        GameAssets& assets = Make<GameAssets>("GameAssets");
        assets.notes_ripple_up = platform::audio::AudioClip::FromSamples({0.0f}, 1, 8000, "notes_ripple_up");
        stats = &Make<PlayerData>("PlayerData");
        track = &engine.CreateObject("Track");
        track->GetTransform().localPosition = glm::vec3(3.0f, 1.0f, 5.0f);
        noteTrack = &Make<NoteTrack>("NoteTrack");
        noteTrack->trackTransform = track;
        Frames(1);
        CuePlayer::ClearHistory();
    }

    float Height() const { return track->GetTransform().WorldPosition().y; }
    // The track's height after each of the next n frames.
    std::vector<float> Heights(int n) {
        std::vector<float> heights;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            heights.push_back(Height());
        }
        return heights;
    }

    PlayerData* stats = nullptr;
    platform::Object* track = nullptr;
    NoteTrack* noteTrack = nullptr;
};

}  // namespace

TEST_F(NoteTrackTest, WaitsBelowThenRisesOverItsTimeWithTheRippleCue) {
    EXPECT_EQ(track->GetTransform().WorldPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
    Frames(30);
    EXPECT_FLOAT_EQ(Height(), -2.0f);

    GameEvents::GameStart();
    ASSERT_EQ(CuePlayer::History().size(), 1u);
    EXPECT_EQ(CuePlayer::History()[0].clip, "notes_ripple_up");
    EXPECT_FLOAT_EQ(CuePlayer::History()[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(Height(), -2.0f);
    Frames(60);
    EXPECT_NEAR(Height(), -1.0f, kTolerance);  // the default ease is a straight line
    Frames(60);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_EQ(track->GetTransform().WorldPosition(), glm::vec3(0.0f));
}

// A straight ease makes the dip's depth and leg times readable frame by frame; the wiggle of
// the default shake curve belongs to the tween library.
TEST_F(NoteTrackTest, WhichEventsShakeTheTrackAndHowFar) {
    noteTrack->shakeLeanType = platform::tween::Ease::Linear;
    // Its own depth and time for a lost multiplier, so the two shakes cannot swap fields unseen.
    noteTrack->shakeAmount = -0.5f;
    noteTrack->shakeTimeLength = 0.25f;
    const struct {
        const char* name;
        bool lose;
        bool combo;
        float depth;  // 0: no shake
        int legFrames;
    } cases[] = {
        {"hit without a combo", false, false, 0.0f, 0},
        {"hit during a combo", false, true, -0.25f, 9},
        {"lost multiplier", true, false, -0.5f, 15},
        {"lost multiplier during a combo", true, true, -0.5f, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        track->GetTransform().SetWorldPosition(glm::vec3(0.0f));
        stats->ComboActive = c.combo;
        if (c.lose) {
            GameEvents::LoseMultiplier();
        } else {
            GameEvents::HitNote(1);
        }
        const std::vector<float> heights = Heights(40);
        if (c.depth == 0.0f) {
            for (float h : heights) EXPECT_FLOAT_EQ(h, 0.0f);
            continue;
        }
        const int bottom = c.legFrames - 1;
        EXPECT_GT(heights[static_cast<size_t>(bottom - 1)], c.depth);
        EXPECT_NEAR(heights[static_cast<size_t>(bottom)], c.depth, kTolerance);
        EXPECT_NEAR(heights[static_cast<size_t>(bottom + c.legFrames / 2)], c.depth / 2.0f, 0.05f);
        EXPECT_LT(heights[static_cast<size_t>(2 * c.legFrames - 2)], 0.0f);
        EXPECT_FLOAT_EQ(heights[static_cast<size_t>(2 * c.legFrames - 1)], 0.0f);
        EXPECT_FLOAT_EQ(heights.back(), 0.0f);
    }
}

TEST_F(NoteTrackTest, AShakeDuringTheRiseLeavesTheRiseRunning) {
    GameEvents::GameStart();
    Frames(30);
    GameEvents::LoseMultiplier();  // over after 0.3 s, well before the rise
    Frames(30);
    EXPECT_NEAR(Height(), -1.0f, kTolerance);
    Frames(60);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
}

TEST_F(NoteTrackTest, TheComboEffectKeepsTheStateTheSceneGaveIt) {
    platform::Object& effect = engine.CreateObject("ComboEffect");
    effect.SetActive(false);
    noteTrack->comboEffect = &effect;
    GameEvents::ComboActive();
    EXPECT_FALSE(effect.ActiveSelf());
    // The handlers are there for a scene that wants them subscribed.
    noteTrack->I_OnComboActiveEvent(*GameEvents::I(), GameEvents::Empty);
    EXPECT_TRUE(effect.ActiveSelf());
    GameEvents::ComboDeActive();
    EXPECT_TRUE(effect.ActiveSelf());
    noteTrack->I_OnComboDeActiveEvent(*GameEvents::I(), GameEvents::Empty);
    EXPECT_FALSE(effect.ActiveSelf());
}

TEST_F(NoteTrackTest, WithoutATrackItSaysSoOnceAndStillPlaysTheCue) {
    NoteTrack& bare = Make<NoteTrack>("BareTrack");
    Frames(1);
    EXPECT_EQ(platform::Log::Count("NoteTrack has no track object"), 1);
    stats->ComboActive = true;
    GameEvents::HitNote(0);
    GameEvents::LoseMultiplier();
    bare.ShowTrack();
    Frames(30);
    EXPECT_EQ(CuePlayer::History().back().clip, "notes_ripple_up");
}
