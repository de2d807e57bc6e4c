// Booster bar: level-ups on a full bar, one fill step at a time, the drain after a lost
// multiplier, combos and their drain, the preview at game start, and a bar without its parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Vibration.h"
#include "scoring/BoosterBar.h"
#include "scoring/NoteScore.h"
#include "scoring/PlayerData.h"
#include "support/EngineFixture.h"

using namespace spectrail;
using platform::ui::Color;
using platform::ui::Gradient;

namespace {

// Slack for fills reached by a slide. It is far smaller than the 0.005 that half a fill step moves
// the bar, so a missed step still fails.
constexpr float kTolerance = 1e-4f;

// One silent sample is enough, because the tests tell cues apart by clip name and volume.
GameAssets::Clip Cue(const char* name) { return platform::audio::AudioClip::FromSamples({0.0f}, 1, 8000, name); }

// Counts rumble calls and ignores their strengths, so a test can tell one buzz from two.
struct CountingDevice : platform::ui::VibrationDevice {
    int buzzes = 0;
    bool Connected() override { return true; }
    void Rumble(float, float) override { ++buzzes; }
};

// The bar's own events, in the order they came.
struct EventLog {
    std::vector<std::string> seen;
    void I_OnLoseMultiplierEvent(GameEvents&, const GameEvents::EventArgs&) { seen.push_back("lose"); }
    void I_OnComboActiveEvent(GameEvents&, const GameEvents::EventArgs&) { seen.push_back("combo"); }
    void I_OnComboDeActiveEvent(GameEvents&, const GameEvents::EventArgs&) { seen.push_back("combo end"); }
};

struct CueHeard {
    std::string clip;
    float volume;
    // Volumes compare exactly, so an expected value must be the same float literal as the one
    // played.
    bool operator==(const CueHeard&) const = default;
};

// Copies the clip names into its own strings, so the result does not depend on the history once
// that is cleared.
std::vector<CueHeard> CuesHeard() {
    std::vector<CueHeard> heard;
    for (const auto& p : CuePlayer::History()) heard.push_back({std::string(p.clip), p.volume});
    return heard;
}

// A one-entry list, so comparing against it also fails when an extra cue was played.
std::vector<CueHeard> Only(const std::string& clip, float volume) { return {{clip, volume}}; }

struct BoosterBarTest : spectrail::testing::EngineFixture {
    BoosterBarTest() {
        // The bar needs a tween manager to slide; without one it jumps straight to its end values,
        // as the BoosterBarPartsTest case shows.
        tweens.Attach(engine);
        GameAssets& assets = Make<GameAssets>("GameAssets");
        assets.star_available = Cue("star_available");
        assets.star_deployed = Cue("star_deployed");
        assets.ui_lose_multiplier = Cue("ui_lose_multiplier");
        // One clip per filled pool leaves no choice of clip, so the cue name a test expects is
        // fixed.
        assets.SetPools({}, {Cue("bad_note")}, {Cue("boostlevelup")}, {}, {});
        stats = &Make<PlayerData>("PlayerData");

        platform::Object& object = engine.CreateObject("BoosterBar");
        object.AddComponent<platform::ui::Vibration>(device);
        booster = &object.AddComponent<BoosterBar>();
        bar = &engine.CreateObject("Bar", &object);
        booster->boosterBar = bar;
        booster->boostTextDisplay = &engine.CreateObject("Label", &object).AddComponent<platform::ui::Text3D>();
        booster->boosterParticle =
            &engine.CreateObject("Particles", &object).AddComponent<platform::ui::ParticleEffect>();
        // Distinct colours per field, so a test can tell which phase row was applied.
        Gradient* gradients[] = {&booster->phaseTWO, &booster->phaseTHREE, &booster->phaseFORE, &booster->phaseEIGHT,
                                 &booster->phaseMAX};
        // Both arrays are in phase row order, and the field names run one step ahead of the
        // phases: ZERO takes the TWO fields, TREE the FORE fields and EIGHT the MAX fields.
        Color* labels[] = {&booster->phaseTextTWO, &booster->phaseTextTHREE, &booster->phaseTextFORE,
                           &booster->phaseTextEIGHT, &booster->phaseTextMAX};
        for (int i = 0; i < 5; ++i) {
            // Row 0 gets red 0.1 and row 4 gets red 0.5. RowColor repeats the same arithmetic, so
            // the tests can compare colours for equality.
            const Color c{0.1f * static_cast<float>(i + 1), 0.0f, 0.0f, 1.0f};
            *gradients[i] = Gradient::Solid(c);
            *labels[i] = c;
        }

        GameEvents& bus = *GameEvents::I();
        subscriptions.push_back(bus.OnLoseMultiplierEvent.Subscribe<&EventLog::I_OnLoseMultiplierEvent>(&events));
        subscriptions.push_back(bus.OnComboActiveEvent.Subscribe<&EventLog::I_OnComboActiveEvent>(&events));
        subscriptions.push_back(bus.OnComboDeActiveEvent.Subscribe<&EventLog::I_OnComboDeActiveEvent>(&events));
        // The bar gets one frame to start up before any event is sent. Clearing the history
        // afterwards means each test starts with no cues recorded.
        Frames(1);
        CuePlayer::ClearHistory();
    }
    // Detaches while both sides still exist: the members go after this body, and the engine in the
    // base class goes after them.
    ~BoosterBarTest() override { tweens.Detach(); }

    // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 0.9 s
    // gives 54 and 0.1 s gives 6, together the 60 of a full second.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The fill is the bar object's z scale, from 0 for empty to 1 for full.
    float Fill() const { return bar->GetTransform().localScale.z; }
    void SetFill(float z) { bar->GetTransform().localScale.z = z; }
    std::string Label() const { return booster->boostTextDisplay->GetText(); }
    Color LabelColor() const { return booster->boostTextDisplay->GetColor(); }
    // The gradients set up here are solid, so sampling at 0 stands for the whole range.
    Color ParticleColor() const { return booster->boosterParticle->ColorOverLifetime().Evaluate(0.0f); }
    // The label colour of the phase table row at this index (ZERO = 0 ... EIGHT = 4).
    static Color RowColor(int row) { return {0.1f * static_cast<float>(row + 1), 0.0f, 0.0f, 1.0f}; }

    platform::tween::TweenManager tweens;
    CountingDevice device;
    EventLog events;
    // Declared after the event log, so the connections are destroyed before the log they point to.
    std::vector<EventConnection> subscriptions;
    PlayerData* stats = nullptr;
    BoosterBar* booster = nullptr;
    platform::Object* bar = nullptr;
};

// Adds nothing to the base fixture, so each test decides which parts the bar has to do without.
struct BoosterBarPartsTest : spectrail::testing::EngineFixture {};

}  // namespace

TEST_F(BoosterBarTest, AHitOnAFullBarRaisesThePhase) {
    const struct {
        BoosterPhase from;
        BoosterPhase to;
        CueHeard cue;
        const char* label;
        float fillAtOnce;
        float fillAfterStep;
    } cases[] = {
        {BoosterPhase::ZERO, BoosterPhase::TWO, {"boostlevelup", 1.0f}, "2", 0.0f, 0.01f},
        {BoosterPhase::TREE, BoosterPhase::FOUR, {"boostlevelup", 1.0f}, "4", 0.0f, 0.01f},
        {BoosterPhase::FOUR, BoosterPhase::EIGHT, {"star_available", 0.25f}, "8", 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Set directly, so each case starts from its own phase and not from where the last one
        // ended.
        stats->boosterPhase = c.from;
        SetFill(1.0f);
        CuePlayer::ClearHistory();
        GameEvents::HitNote(1);
        EXPECT_EQ(stats->boosterPhase, c.to);
        EXPECT_EQ(CuesHeard(), Only(c.cue.clip, c.cue.volume));
        EXPECT_EQ(Label(), c.label);
        // The phase value doubles as the row index, so FOUR is row 3 with red 0.4.
        const int row = static_cast<int>(c.to);
        EXPECT_EQ(LabelColor(), RowColor(row));
        EXPECT_EQ(ParticleColor(), RowColor(row));
        EXPECT_FLOAT_EQ(Fill(), c.fillAtOnce);
        Seconds(1.0f);
        EXPECT_TRUE(booster->boosting);
        // The step is linear over two seconds, so halfway it sits at the midpoint: 0.005 between 0
        // and 0.01, or 1 when a bar that reached EIGHT stays full.
        EXPECT_NEAR(Fill(), (c.fillAtOnce + c.fillAfterStep) / 2.0f, kTolerance);
        Seconds(1.0f);
        EXPECT_FALSE(booster->boosting);
        EXPECT_NEAR(Fill(), c.fillAfterStep, kTolerance);
    }
    // At the top every later hit leaves the bar alone: no cue, no fill step.
    CuePlayer::ClearHistory();
    // Relies on the last case having left the phase at EIGHT with a full bar and no step running.
    GameEvents::HitNote(0);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::EIGHT);
    EXPECT_TRUE(CuePlayer::History().empty());
    EXPECT_FALSE(booster->boosting);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(BoosterBarTest, HitsDuringAFillStepAreIgnoredByTheBar) {
    SetFill(0.5f);
    // The first hit starts a step from 0.5 to 0.51. If the other two counted, the fill would pass
    // 0.505 after one second.
    for (int i = 0; i < 3; ++i) GameEvents::HitNote(i);
    Seconds(1.0f);
    EXPECT_NEAR(Fill(), 0.505f, kTolerance);
    Seconds(1.0f);
    EXPECT_NEAR(Fill(), 0.51f, kTolerance);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
}

TEST_F(BoosterBarTest, AMissWithAPhaseHeldDrainsAndHitsStillScoreAtTheOldMultiplier) {
    Make<NoteScore>("NoteScore");
    Frames(1);
    stats->boosterPhase = BoosterPhase::TREE;
    SetFill(0.6f);
    GameEvents::MissNote(2);
    EXPECT_EQ(CuesHeard(), Only("ui_lose_multiplier", 1.0f));
    EXPECT_EQ(device.buzzes, 1);
    EXPECT_EQ(events.seen, std::vector<std::string>{"lose"});
    EXPECT_TRUE(booster->resetBoost);

    // This drain takes two seconds whatever the fill, so 0.6 is at 0.3 halfway. A combo drain from
    // 0.6 would take 1.2 s.
    Seconds(1.0f);
    EXPECT_NEAR(Fill(), 0.3f, kTolerance);
    // The phase drops when the drain ends, not when it starts, so this hit still earns three times
    // 50.
    GameEvents::HitNote(1);
    EXPECT_EQ(stats->Score(), 150);
    GameEvents::MissNote(1);  // a second miss starts no second drain
    EXPECT_EQ(device.buzzes, 1);
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::TREE);

    Seconds(1.0f);
    EXPECT_FALSE(booster->resetBoost);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
    EXPECT_EQ(Label(), "0");
    EXPECT_EQ(LabelColor(), RowColor(0));
    EXPECT_EQ(ParticleColor(), RowColor(0));
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // With the phase back at ZERO the same hit earns the plain 50, which takes the score from 150
    // to 200.
    GameEvents::HitNote(1);
    EXPECT_EQ(stats->Score(), 200);
}

TEST_F(BoosterBarTest, AMissInPhaseZeroChangesNothing) {
    SetFill(0.4f);
    GameEvents::MissNote(0);
    // Long enough to show a wrong drain: over two seconds it would already have taken the fill
    // from 0.4 to 0.3.
    Seconds(0.5f);
    EXPECT_TRUE(CuePlayer::History().empty());
    EXPECT_EQ(device.buzzes, 0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(booster->resetBoost);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
}

// A combo drains at a fixed rate of half a bar per second, so its length is twice the fill in
// seconds.
TEST_F(BoosterBarTest, AComboDrainsInProportionToTheFillThenEnds) {
    const struct {
        float fill;
        float seconds;
    } cases[] = {{0.5f, 1.0f}, {1.0f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        stats->boosterPhase = BoosterPhase::TWO;
        SetFill(c.fill);
        events.seen.clear();
        CuePlayer::ClearHistory();
        booster->ActiveCombo();
        EXPECT_TRUE(stats->ComboActive);
        EXPECT_EQ(CuesHeard(), Only("star_deployed", 0.15f));
        EXPECT_EQ(events.seen, std::vector<std::string>{"combo"});
        // Stops six frames short of the end, so the two checks around it pin down when the combo
        // ends, not just that it does.
        Seconds(c.seconds - 0.1f);
        EXPECT_TRUE(stats->ComboActive);
        EXPECT_EQ(stats->boosterPhase, BoosterPhase::TWO);
        Seconds(0.1f);
        EXPECT_FALSE(stats->ComboActive);
        EXPECT_EQ(events.seen, (std::vector<std::string>{"combo", "combo end"}));
        EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
    }
}

TEST_F(BoosterBarTest, AComboInPhaseZeroIsRefused) {
    // A good part of the bar is filled, which shows that the phase decides the refusal and not the
    // fill.
    SetFill(0.7f);
    booster->ActiveCombo();
    EXPECT_EQ(CuesHeard(), Only("bad_note", 0.2f));
    EXPECT_FALSE(stats->ComboActive);
    EXPECT_FALSE(booster->resetBoost);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(BoosterBarTest, AMissDuringAComboStartsNothing) {
    stats->boosterPhase = BoosterPhase::FOUR;
    SetFill(0.5f);
    booster->ActiveCombo();
    // Drops the combo's own start cue, so that any cue found later must come from the miss.
    CuePlayer::ClearHistory();
    Seconds(0.5f);
    // Falls halfway through the one-second combo drain. A miss that began its own two-second drain
    // here would keep the combo from ending on time.
    GameEvents::MissNote(0);
    EXPECT_TRUE(CuePlayer::History().empty());
    EXPECT_EQ(device.buzzes, 0);
    Seconds(0.5f);  // the combo's own drain still ends on time
    EXPECT_FALSE(stats->ComboActive);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"combo", "combo end"}));
}

TEST_F(BoosterBarTest, AComboOnAnEmptyBarEndsAtOnceAfterItBegan) {
    stats->boosterPhase = BoosterPhase::TWO;
    SetFill(0.0f);
    booster->ActiveCombo();
    // No frame has run since the call, so a drain of zero length ends inside ActiveCombo, and the
    // start event still comes before the end event.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"combo", "combo end"}));
    EXPECT_FALSE(stats->ComboActive);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
}

TEST_F(BoosterBarTest, ADrainIsNotUndoneByAFillStepStillRunning) {
    stats->boosterPhase = BoosterPhase::TWO;
    SetFill(0.5f);
    GameEvents::HitNote(0);  // a 2 s fill toward 0.51
    booster->ActiveCombo();  // a 1 s drain
    // Runs past the end of both slides. A fill step left alive would bring the bar back up to 0.51
    // after the drain had emptied it.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(booster->boosting);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
}

TEST_F(BoosterBarTest, GameStartShowsAFullBarThatDrains) {
    GameEvents::GameStart();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // The preview drains linearly over two seconds while the phase stays at ZERO.
    Seconds(1.0f);
    EXPECT_NEAR(Fill(), 0.5f, kTolerance);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
    EXPECT_EQ(Label(), "0");
}

TEST_F(BoosterBarTest, AHitDuringThePreviewStartsFromEmpty) {
    GameEvents::GameStart();
    // Taken as a real full bar, this hit would raise the phase to TWO and play the level-up cue.
    // Instead the bar steps from 0 to 0.01.
    GameEvents::HitNote(1);  // the bar reads full here, but the preview is no real fill
    EXPECT_EQ(stats->boosterPhase, BoosterPhase::ZERO);
    EXPECT_TRUE(CuePlayer::History().empty());
    Seconds(2.0f);
    EXPECT_NEAR(Fill(), 0.01f, kTolerance);
}

// Without a tween manager or a Vibration the bar says so once and jumps where it would slide.
TEST_F(BoosterBarPartsTest, WithoutTweensOrVibrationItLogsAndStillRunsThePhases) {
    PlayerData& stats = Make<PlayerData>("PlayerData");
    BoosterBar& booster = Make<BoosterBar>("BoosterBar");
    platform::Object& bar = engine.CreateObject("Bar");
    // The bar object is assigned before the first frame, so the log holds complaints about the
    // tween manager and the Vibration while the fill still works.
    booster.boosterBar = &bar;
    bar.GetTransform().localScale.z = 1.0f;
    Frames(1);
    EXPECT_TRUE(platform::Log::Contains("BoosterBar found no tween manager"));
    EXPECT_TRUE(platform::Log::Contains("BoosterBar has no Vibration"));

    // The full bar levels up, empties and jumps to 0.01 within this one call, so no frames are
    // needed before the checks.
    GameEvents::HitNote(0);
    EXPECT_EQ(stats.boosterPhase, BoosterPhase::TWO);
    EXPECT_NEAR(bar.GetTransform().localScale.z, 0.01f, kTolerance);
    EXPECT_FALSE(booster.boosting);
    // Without tweens the drain also finishes inside the call: the phase is already ZERO and
    // resetBoost is already cleared.
    GameEvents::MissNote(0);
    EXPECT_EQ(stats.boosterPhase, BoosterPhase::ZERO);
    EXPECT_FALSE(booster.resetBoost);
}

TEST_F(BoosterBarPartsTest, WithoutRunStatisticsThereIsNoMultiplier) {
    BoosterBar& booster = Make<BoosterBar>("BoosterBar");
    Frames(1);
    EXPECT_TRUE(platform::Log::Contains("BoosterBar found no PlayerData"));
    EXPECT_TRUE(platform::Log::Contains("BoosterBar has no bar object"));
    // With no PlayerData there is no phase to read or change, so a hit, a miss and a combo request
    // must all return without starting a fill step or a drain.
    GameEvents::HitNote(0);
    GameEvents::MissNote(0);
    booster.ActiveCombo();
    EXPECT_FALSE(booster.boosting);
    EXPECT_FALSE(booster.resetBoost);
}
