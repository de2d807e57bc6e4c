// Player marker: the effect copies and their ring per lane, the hop and the hops it drops, lane
// moves, the miss cue, the new-record message, the finish button, the result panel, the single
// instance, a marker without its parts, and hits that make nothing new once the game is warm.
// Runs on the headless host's tweens at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "audio/LevelGenerater.h"
#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/GameOver.h"
#include "presentation/PlayerVisual.h"
#include "presentation/TextPool.h"
#include "scoring/PlayerData.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

// Height differences under this count as equal; a hop of 0.1 is a thousand times larger, so the
// slack cannot hide one.
constexpr float kTolerance = 1e-4f;
// The body rests above zero on purpose: a marker that assumed a rest height of 0 would land in the
// wrong place and fail the hop tests.
constexpr float kRest = 0.5f;

// One silent sample is enough, because the tests read the clip's name back from CuePlayer's
// history and do not listen to the sound.
GameAssets::Clip Cue(const char* name) { return platform::audio::AudioClip::FromSamples({0.0f}, 1, 8000, name); }

// A template whose copies are named after their lane, so a test can tell them apart.
ObjectTemplate Named(const char* name) {
    // The lambda keeps the pointer, not a copy of the text, so name must outlive the template. The
    // string literals passed by the fixture do.
    return [name](platform::Engine& engine, platform::Object& parent) -> platform::Object& {
        platform::Object& copy = engine.CreateObject(name, &parent);
        // Restarts() reads this component from the copy without a null check, so a template made
        // here has to add it.
        copy.AddComponent<platform::ui::ParticleEffect>();
        return copy;
    };
}

struct PlayerVisualTest : spectrail::testing::HostFixture {
    // The marker takes up its parts in its first frame, so they are all assigned after Make and
    // before Frames(1). A part assigned later would be missed when the copies are built.
    PlayerVisualTest() {
        GameAssets& assets = Make<GameAssets>("GameAssets");
        assets.NewRecord = Cue("NewRecord");
        // The pool holds a single clip, so whichever clip is picked from it, the miss test can
        // expect "bad_note".
        assets.SetPools({}, {Cue("bad_note")}, {}, {}, {});
        Make<PlayerData>("PlayerData");
        generator = &Make<LevelGenerater>("LevelGenerater");
        // With a spacing of 2 the three lanes lie at x = 2, 0 and -2, which the track change test
        // expects.
        generator->tuning.noteSpace = 2.0f;

        visual = &Make<PlayerVisual>("Player");
        platform::Object& self = visual->GetObject();
        body = &engine.CreateObject("Body", &self);
        // The height must be in place before the first frame, because the marker remembers it in
        // boomerX as the height to come back to.
        body->GetTransform().localPosition.y = kRest;
        visual->bodyTransform = body;
        effects = &engine.CreateObject("Effects", &self);
        visual->fxTransform = effects;
        visual->yellowFXPf = Named("yellow");
        visual->redFXPf = Named("red");
        visual->blueFXPf = Named("blue");
        button = &engine.CreateObject("FinishButton");
        visual->finishButton = button;
        pool = &Make<TextPool>("NewRecordPopups");
        visual->textPoolNewRecord = pool;
        platform::Object& panelObject = engine.CreateObject("GameOverPanel");
        // The panel is switched off before its component is added, so the finish test can see the
        // game over event switch it on.
        panelObject.SetActive(false);
        panel = &panelObject.AddComponent<GameOver>();
        visual->GameOver = panel;
        Frames(1);
        // Cues played while setting up are forgotten, so a test can expect its own cue at index 0
        // of the history.
        CuePlayer::ClearHistory();
    }

    float BodyHeight() const { return body->GetTransform().localPosition.y; }
    // The counter runs on for the life of a copy, so the tests compare it before and after a hit
    // instead of expecting a fixed value.
    static int Restarts(const platform::Ref<platform::Object>& copy) {
        return copy->GetComponent<platform::ui::ParticleEffect>()->RestartCount();
    }
    // Restart counts of every copy, yellow, red, then blue.
    std::vector<int> AllRestarts() const {
        // With five copies per lane, yellow takes indexes 0 to 4, red 5 to 9 and blue 10 to 14.
        // The tests below rely on this layout.
        std::vector<int> counts;
        for (const auto* ring : {&visual->yellowFX, &visual->redFX, &visual->blueFX}) {
            for (const auto& copy : *ring) counts.push_back(Restarts(copy));
        }
        return counts;
    }
    // How many times the body reaches the top of a hop over the next n frames.
    int HopsOver(int frames) {
        // A hop is counted on the frame where the body arrives at the top, not for each frame it
        // stays there. Three frames at the top in a row still add 1.
        int hops = 0;
        bool atTop = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // The height is sampled once per frame, so a hop counts only if a frame ends with the
            // body at its full height.
            const bool top = std::abs(BodyHeight() - (kRest + visual->upLenght)) < kTolerance;
            hops += top && !atTop ? 1 : 0;
            atTop = top;
        }
        return hops;
    }

    LevelGenerater* generator = nullptr;
    PlayerVisual* visual = nullptr;
    platform::Object* body = nullptr;
    platform::Object* effects = nullptr;
    platform::Object* button = nullptr;
    TextPool* pool = nullptr;
    GameOver* panel = nullptr;
};

}  // namespace

TEST_F(PlayerVisualTest, BuildsTheCopiesCopyByCopyUnderTheEffectsParent) {
    // Fifteen children are three lanes of five copies. They are built in rounds of yellow, red,
    // blue, so child 4 is red (4 % 3 = 1) and blueFX[3] is child 3 * 3 + 2 = 11.
    const auto& children = effects->GetTransform().Children();
    ASSERT_EQ(children.size(), 15u);
    for (size_t i = 0; i < children.size(); ++i) {
        const char* lanes[] = {"yellow", "red", "blue"};
        EXPECT_EQ(children[i]->GetObject().Name(), lanes[i % 3]) << i;
    }
    for (const auto* ring : {&visual->yellowFX, &visual->redFX, &visual->blueFX}) EXPECT_EQ(ring->size(), 5u);
    EXPECT_EQ(visual->blueFX[3]->Name(), "blue");
}

TEST_F(PlayerVisualTest, SixHitsOnTheLeftLaneRestartTheBlueCopiesInARing) {
    const std::vector<int> before = AllRestarts();
    std::vector<int> played;
    for (int hit = 0; hit < 6; ++hit) {
        // The counts are taken afresh before each hit and compared with no frame in between, so
        // the hit itself must restart the copy.
        std::vector<int> counts;
        for (const auto& copy : visual->blueFX) counts.push_back(Restarts(copy));
        GameEvents::HitNote(2);
        for (size_t i = 0; i < counts.size(); ++i) {
            if (Restarts(visual->blueFX[i]) > counts[i]) played.push_back(static_cast<int>(i));
        }
        Frames(10);
    }
    // The index moves on before a copy plays: from 0 the first hit plays copy 1, the fifth wraps
    // round to copy 0, and the sixth plays copy 1 again.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(visual->blueIndex, 1);
    const std::vector<int> after = AllRestarts();
    // Only the blue copies (the last five) restarted: copy 1 twice, the others once.
    const std::vector<int> blueGain = {1, 2, 1, 1, 1};
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i] - before[i], i < 10 ? 0 : blueGain[i - 10]) << i;
    }
}

TEST_F(PlayerVisualTest, EachLanePlaysItsOwnColourAndOtherLanesPlayNothing) {
    // The expected index is the start of the lane's block plus 1, as in 5 + 1 = 6 for red. 15 lies
    // past the last copy, so those rows expect no restart at all.
    const struct {
        int lane;
        size_t changed;  // index into yellow, red, blue copies laid end to end; 15 = none
    } cases[] = {{0, 1}, {1, 6}, {2, 11}, {3, 15}, {-1, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lane);
        // Winding the rings back to 0 makes a valid hit play copy 1, whatever the earlier rows
        // did.
        visual->yellowIndex = visual->redIndex = visual->blueIndex = 0;
        const std::vector<int> before = AllRestarts();
        GameEvents::HitNote(c.lane);
        const std::vector<int> after = AllRestarts();
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i] - before[i], i == c.changed ? 1 : 0) << i;
        Frames(10);
    }
}

TEST_F(PlayerVisualTest, AHopGoesUpAndBackAndHitsDuringItAreDropped) {
    EXPECT_FLOAT_EQ(visual->boomerX, kRest);
    // Effects and hops follow different rules: a hit during a hop loses its hop but still restarts
    // a copy. Both are checked here.
    const std::vector<int> before = AllRestarts();
    GameEvents::HitNote(1);
    EXPECT_TRUE(visual->booming);
    Frames(2);  // 0.033 s later, halfway up
    GameEvents::HitNote(1);
    // Twelve frames have passed since the first hit when this ends, while one hop takes six. A
    // second hop that had been queued rather than dropped would reach the top in this window and
    // make the count 2.
    EXPECT_EQ(HopsOver(10), 1);
    EXPECT_FALSE(visual->booming);
    EXPECT_FLOAT_EQ(BodyHeight(), kRest);
    // Both hits still showed their effect: red copies 1 and 2.
    const std::vector<int> after = AllRestarts();
    EXPECT_EQ(after[6] - before[6], 1);
    EXPECT_EQ(after[7] - before[7], 1);

    GameEvents::HitNote(0);  // once the hop is over, the next hit hops again
    EXPECT_EQ(HopsOver(10), 1);
}

// The expected heights and frame counts are written out instead of read from the marker, so a
// change of its default hop height or times fails here.
TEST_F(PlayerVisualTest, TheHopTakesItsTimeWithTheDefaults) {
    GameEvents::HitNote(0);
    Frames(2);
    EXPECT_GT(BodyHeight(), kRest);
    EXPECT_LT(BodyHeight(), kRest + 0.1f);
    Frames(1);  // 0.05 s: the 0.04 s climb is over
    EXPECT_NEAR(BodyHeight(), kRest + 0.1f, kTolerance);
    Frames(2);
    EXPECT_TRUE(visual->booming);
    Frames(1);  // 0.1 s: the descent of 0.04 s has ended on the frame after it began
    EXPECT_FALSE(visual->booming);
    EXPECT_FLOAT_EQ(BodyHeight(), kRest);
}

TEST_F(PlayerVisualTest, ATrackChangeMovesTheMarkerSidewaysAtOnce) {
    // The marker is not put back between rows. Lanes 3 and -1 are expected at -2, where the row
    // for lane 2 has just put it, so mind the order when adding rows.
    const struct {
        int lane;
        float x;
    } cases[] = {{0, 2.0f}, {1, 0.0f}, {2, -2.0f}, {3, -2.0f}, {-1, -2.0f}};
    platform::Transform& marker = visual->GetTransform();
    // The start x matches no lane, and y and z are not zero, so a move that failed or that
    // overwrote the other two axes would show.
    marker.SetWorldPosition(glm::vec3(0.7f, 0.3f, -1.5f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lane);
        GameEvents::TrackChange(c.lane);
        EXPECT_EQ(marker.WorldPosition(), glm::vec3(c.x, 0.3f, -1.5f));
    }
}

TEST_F(PlayerVisualTest, AMissPlaysTheBadNoteCueQuietly) {
    GameEvents::MissNote(0);
    // This has to be an ASSERT, since the next lines read entry 0, which does not exist in an
    // empty history.
    ASSERT_EQ(CuePlayer::History().size(), 1u);
    EXPECT_EQ(CuePlayer::History()[0].clip, "bad_note");
    EXPECT_FLOAT_EQ(CuePlayer::History()[0].volume, 0.15f);
    EXPECT_FALSE(visual->booming);
}

TEST_F(PlayerVisualTest, ANewRecordPopsItsMessageAndPlaysItsCue) {
    GameEvents::NewRecord();
    ASSERT_TRUE(pool->lastText);
    EXPECT_EQ(pool->lastText->GetComponent<platform::ui::Text>()->GetText(), "New Record Score!");
    EXPECT_TRUE(pool->lastText->ActiveSelf());
    ASSERT_EQ(CuePlayer::History().size(), 1u);
    EXPECT_EQ(CuePlayer::History()[0].clip, "NewRecord");
    EXPECT_FLOAT_EQ(CuePlayer::History()[0].volume, 0.5f);
}

TEST_F(PlayerVisualTest, TheFinishButtonShowsFromGameStartAndTheResultPanelAtGameOver) {
    // The fixture does not hide the button itself; the marker has done so by the end of its first
    // frame.
    EXPECT_FALSE(button->ActiveSelf());
    GameEvents::GameStart();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    GameEvents::GameOver();
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(PlayerVisualTest, ASecondMarkerGoesAndTheFirstStays) {
    PlayerVisual& second = Make<PlayerVisual>("SecondPlayer");
    EXPECT_EQ(PlayerVisual::Instance(), visual);
    // The second marker is marked destroyed at once. The frame after it lets the removal run,
    // which must not clear the instance that belongs to the first.
    EXPECT_TRUE(second.GetObject().IsDestroyed());
    Frames(1);
    EXPECT_EQ(PlayerVisual::Instance(), visual);
}

// Warm: every tween record a hit needs exists. After that, hits on all lanes, each shaking
// nothing new loose: no tween records, no objects.
TEST_F(PlayerVisualTest, HitsMakeNothingNewOnceWarm) {
    // Ten frames let each hop end before the next hit, so all three lanes go through a complete
    // hop before the sizes are noted.
    for (int lane = 0; lane < 3; ++lane) {
        GameEvents::HitNote(lane);
        Frames(10);
    }
    const size_t records = host.GetTweens().PoolSize();
    const size_t objects = engine.Objects().size();
    for (int hit = 0; hit < 300; ++hit) {
        GameEvents::HitNote(hit % 3);
        // Gaps run from 1 to 7 frames, so some hits fall into a six-frame hop and others start a
        // new one. Lanes repeat every 3 hits and gaps every 7, so 21 hits cover every pairing.
        Frames(1 + hit % 7);
    }
    EXPECT_EQ(host.GetTweens().PoolSize(), records);
    EXPECT_EQ(engine.Objects().size(), objects);
}

// A bare fixture, because the one above supplies the very parts that must be absent here.
struct PlayerVisualPartsTest : spectrail::testing::HostFixture {};

TEST_F(PlayerVisualPartsTest, WithoutItsPartsItSaysSoAndEveryEventPasses) {
    PlayerVisual& visual = Make<PlayerVisual>("Player");
    // Both are changed before the first frame, when the marker looks at its parts and reports what
    // it lacks.
    visual.fxPool = 0;
    visual.blueFXPf = nullptr;
    Frames(1);
    for (const char* line : {"no finish button", "no new-record pool", "no body", "no result panel", "no blueFXPf",
                             "fxPool is 0", "no fxTransform"}) {
        EXPECT_EQ(platform::Log::Count(line), 1) << line;
    }
    // Each event now reaches a marker that lacks the part it would use, and has to pass without a
    // crash.
    GameEvents::HitNote(2);
    GameEvents::MissNote(2);
    GameEvents::TrackChange(0);
    GameEvents::TrackChange(2);
    GameEvents::GameStart();
    GameEvents::NewRecord();
    GameEvents::GameOver();
    Frames(10);
    EXPECT_FALSE(visual.booming);
    EXPECT_TRUE(visual.blueFX.empty());
    // Two track changes were sent, yet the line is logged once. With no lane spacing to read, the
    // marker also stays at the origin.
    EXPECT_EQ(platform::Log::Count("found no LevelGenerater"), 1);
    EXPECT_EQ(visual.GetTransform().WorldPosition(), glm::vec3(0.0f));
}
