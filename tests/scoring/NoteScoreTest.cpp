// Score accounting: points by booster phase, the combo score and its pop-up, the streak label,
// streak milestones with their texts and cues, the remaining-time and percentage displays, and
// the tally at the end of a combo. Runs on the headless host with the game's own cue set and
// real pop-up pools; the booster bar and the note systems are left out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Object.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/ComboPool.h"
#include "presentation/TextPool.h"
#include "scenes/GameAssetsTemplate.h"
#include "scoring/NoteScore.h"
#include "scoring/PlayerData.h"
#include "support/HostFixture.h"
#include "support/LevelGeneraterProbe.h"

using namespace spectrail;

namespace {

// One cue as the tests compare it, clip family and volume. The defaulted comparison matches the
// volume exactly, with no tolerance, so an expected value has to be the very float the game plays.
struct CueHeard {
    std::string clip;
    float volume;
    bool operator==(const CueHeard&) const = default;
};

// The crowd and combo-complete cues are picked at random from numbered clips ("crowd_1",
// "crowd_2"); a test names them by their family.
std::string Family(const std::string& clip) {
    // Only an all-digit tail after the last underscore is cut: "crowd_2" becomes "crowd", while
    // "combo_phase1" stays whole because its tail starts with a letter. The check for a trailing
    // underscore is needed because an empty tail would pass the digit loop and be cut as well.
    const size_t cut = clip.find_last_of('_');
    if (cut == std::string::npos || cut + 1 == clip.size()) return clip;
    for (size_t i = cut + 1; i < clip.size(); ++i) {
        if (clip[i] < '0' || clip[i] > '9') return clip;
    }
    return clip.substr(0, cut);
}

// Returns the cues played since the last ClearHistory, in playing order. Comparing the result with
// an expected list therefore checks the order and the number of cues, not just their presence.
std::vector<CueHeard> CuesHeard() {
    std::vector<CueHeard> heard;
    for (const auto& p : CuePlayer::History()) heard.push_back({Family(std::string(p.clip)), p.volume});
    return heard;
}

// Wires a NoteScore to real pools, labels and sliders. Tests drive it by raising GameEvents or
// setting fields of stats directly, then read the labels, the counters and the two recorded lists.
struct NoteScoreTest : spectrail::testing::HostFixture {
    PlayerData* stats = nullptr;
    TextPool* textPool = nullptr;
    ComboPool* comboPool = nullptr;
    JAudio* analyser = nullptr;
    LevelGenerater* generator = nullptr;
    NoteScore* score = nullptr;
    std::vector<std::string> texts;   // accepted by the text pool
    std::vector<std::string> combos;  // accepted by the combo pool

    NoteScoreTest() {
        // The expected strings depend on this culture: "1,234,567" needs its comma grouping and
        // "83.3%" its decimal point.
        platform::culture::Culture::Set("en_US");
        GameAssetsTemplate::Register(engine, host.GetMixer().SampleRate());
        stats = &Make<PlayerData>("PlayerData");
        textPool = &Make<TextPool>("TextPool");
        comboPool = &Make<ComboPool>("ComboPool");
        // The hook receives only a view, so the text is copied into a string that can outlive the
        // call.
        textPool->onPlay = [this](std::string_view t) { texts.emplace_back(t); };
        comboPool->onPlay = [this](std::string_view t) { combos.emplace_back(t); };

        analyser = &Make<JAudio>("JAudio");
        analyser->playerAudioSource =
            &engine.CreateObject("PlayerAudio")
                 .AddComponent<platform::audio::AudioSourceComponent>(host.GetMixer().CreateSource());
        generator = &Make<LevelGenerater>("LevelGenerater");
        generator->jAudio = analyser;

        score = &Make<NoteScore>("NoteScore");
        score->textPool = textPool;
        score->comboPool = comboPool;
        score->scoreText = &Label("ScoreText");
        score->comboText = &Label("StreakText");
        score->starText = &Label("PercentText");
        score->timerText = &Label("TimerText");
        score->songProgressBar = &Make<platform::ui::Slider>("SongProgress");
        score->starProgressBar = &Make<platform::ui::Slider>("HitProgress");
        // The first frame runs only after every reference above is set. The history is cleared
        // after it, so a test hears no cue left from the setup.
        Frames(1);
        CuePlayer::ClearHistory();
    }

    platform::ui::Text& Label(const char* name) { return Make<platform::ui::Text>(name); }
    // Raises n hits whose argument cycles 0, 1, 2 and starts at 0 on each call; Hits(7) ends on 0.
    void Hits(int n) {
        for (int i = 0; i < n; ++i) GameEvents::HitNote(i % 3);
    }
    // Visibility is the label object's own active flag. The text is checked separately because it
    // keeps changing while the label is hidden.
    bool StreakShown() const { return score->comboText->GetObject().ActiveSelf(); }
    std::string StreakLabel() const { return score->comboText->GetText(); }
    // A song of this length on the audible copy, which stands at its start.
    void SongOf(double seconds) {
        // The cast truncates, so the added 0.5 rounds to the nearest sample and a product just
        // below a whole number does not lose one. At 48000 samples a second, 0.4 s gives 19200.
        const int rate = host.GetMixer().SampleRate();
        std::vector<float> samples(static_cast<size_t>(seconds * rate + 0.5), 0.0f);
        analyser->PlayerAudioSource()->SetClip(platform::audio::AudioClip::FromSamples(samples, 1, rate, "song"));
    }
};

}  // namespace

TEST_F(NoteScoreTest, AHitScoresFiftyTimesThePhaseMultiplier) {
    const struct {
        BoosterPhase phase;
        int points;
    } cases[] = {{BoosterPhase::ZERO, 50},
                 {BoosterPhase::TWO, 100},
                 {BoosterPhase::TREE, 150},
                 {BoosterPhase::FOUR, 200},
                 {BoosterPhase::EIGHT, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        stats->boosterPhase = c.phase;
        // The score keeps growing over the cases, so each one checks the difference its own hit
        // made.
        const int before = stats->Score();
        Hits(1);
        EXPECT_EQ(stats->Score() - before, c.points);
    }
    EXPECT_TRUE(combos.empty());  // no combo running: no combo score, no combo pop-up
    EXPECT_EQ(stats->ComboScore(), 0);
}

TEST_F(NoteScoreTest, ThreeHitsWithoutMultiplierAndTheGroupedScoreLabel) {
    EXPECT_EQ(score->scoreText->GetText(), "0");
    Hits(3);
    EXPECT_EQ(stats->Score(), 150);
    EXPECT_EQ(stats->TotalHit, 3);
    EXPECT_EQ(stats->Streak(), 3);
    EXPECT_EQ(score->scoreText->GetText(), "150");
    // 1,234,517 plus one hit of 50 gives seven digits, enough to need two separators. The label is
    // read after the hit, so this does not show whether SetScore alone refreshes it.
    stats->SetScore(1234517);
    Hits(1);
    EXPECT_EQ(score->scoreText->GetText(), "1,234,567");
}

TEST_F(NoteScoreTest, AHitDuringAComboAddsToTheComboScoreAndPopsIt) {
    // One hit adds 50 times the multiplier: 400 + 200 = 600, then 900 + 400 = 1300. The cases have
    // to rise, because the best combo score is expected to equal each new value.
    const struct {
        BoosterPhase phase;
        int comboBefore;
        int comboAfter;
        const char* popup;
    } cases[] = {{BoosterPhase::FOUR, 400, 600, "x600"}, {BoosterPhase::EIGHT, 900, 1300, "x1,300"}};
    stats->ComboActive = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        stats->boosterPhase = c.phase;
        stats->SetComboScore(c.comboBefore);
        // Drops the previous case's pop-up, so the list must hold exactly the one from this hit.
        combos.clear();
        Hits(1);
        EXPECT_EQ(stats->ComboScore(), c.comboAfter);
        EXPECT_EQ(stats->HigthestComboScore, c.comboAfter);
        EXPECT_EQ(combos, std::vector<std::string>{c.popup});
        // The hook shows only what the pool was asked to play; this reads the text that the pooled
        // label really carries.
        EXPECT_EQ(comboPool->lastText->GetComponent<platform::ui::Text>()->GetText(), c.popup);
    }
}

TEST_F(NoteScoreTest, TheStreakLabelShowsAtThirtyAndHidesOnAMissUntilThirtyAgain) {
    EXPECT_FALSE(StreakShown());
    Hits(29);
    EXPECT_FALSE(StreakShown());
    Hits(1);
    EXPECT_TRUE(StreakShown());
    EXPECT_EQ(StreakLabel(), "30");

    GameEvents::MissNote(1);
    EXPECT_FALSE(StreakShown());
    EXPECT_EQ(stats->Streak(), 0);
    Hits(1);
    EXPECT_EQ(stats->Streak(), 1);
    EXPECT_FALSE(StreakShown());
    // With the hit before it this makes a streak of 29, one short of the threshold. The text
    // already reads "29" while the label is still hidden.
    Hits(28);
    EXPECT_FALSE(StreakShown());
    EXPECT_EQ(StreakLabel(), "29");
    Hits(1);
    EXPECT_TRUE(StreakShown());
    // Both runs reached 30, so the miss between them left the best where it was.
    EXPECT_EQ(stats->HigthestStreak, 30);
}

TEST_F(NoteScoreTest, StreakMilestonesPopTheirTextAndPlayTheirCues) {
    // The streak each case's hit reaches, with the texts and cues expected in order. 24 stands for
    // a streak that is no milestone, and 100 and 200 have their own wording and the combo-complete
    // cue.
    const struct {
        int streak;
        std::vector<std::string> texts;
        std::vector<CueHeard> cues;
    } cases[] = {
        {24, {}, {}},
        {25, {"25 Combo"}, {{"combo_phase1", 0.3f}}},
        {50, {"50 Combo"}, {{"crowd", 0.5f}, {"combo_phase2", 0.35f}}},
        {75, {"75 Combo"}, {{"combo_phase3", 0.4f}}},
        {100, {"100 Note Streak!"}, {{"crowd", 0.5f}, {"combo_complete", 1.0f}}},
        {150, {"150 Combo"}, {{"crowd", 0.5f}, {"combo_phase3", 0.4f}}},
        {175, {"175 Combo"}, {{"combo_phase1", 0.3f}}},
        {200, {"200 Note Streak!"}, {{"crowd", 0.5f}, {"combo_complete", 1.0f}}},
        {1225, {"1225 Combo"}, {{"combo_phase1", 0.3f}}},  // the streak text has no grouping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        // Starts one below the milestone so that a single hit reaches it. The lists are cleared
        // after this, so nothing the setter might cause is counted.
        stats->SetStreak(c.streak - 1);
        texts.clear();
        CuePlayer::ClearHistory();
        Hits(1);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(CuesHeard(), c.cues);
        Frames(100);  // let the pop-up finish, so the pool never runs short
    }
}

TEST_F(NoteScoreTest, RemainingTimeReadsMinutesAndWholeSeconds) {
    // Parts of a second are dropped, not rounded: 125.7 s is two minutes and 5.7 s and reads
    // "02:05", and 59.9 s must not turn into "01:00".
    const struct {
        double seconds;
        const char* label;
    } cases[] = {{125.7, "02:05"}, {59.9, "00:59"}, {60.0, "01:00"}, {0.4, "00:00"}};
    std::vector<float> bands(64, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SongOf(c.seconds);
        // The beat event refreshes the timer. The source was never played, so the remaining time
        // is the whole length of the clip.
        GameEvents::Beat(bands);
        EXPECT_EQ(score->timerText->GetText(), c.label);
    }
}

TEST_F(NoteScoreTest, ANoteBeatShowsTheHitFractionOnceTheSongIsUnderWay) {
    SongOf(10.0);
    // Moves the song off its start, so that the progress can be above zero as soon as the analyser
    // is active.
    analyser->PlayerAudioSource()->Play();
    Frames(60);
    // The analyser has not started: progress 0, nothing changes.
    score->songProgressBar->SetValue(0.25f);
    score->starProgressBar->SetValue(0.5f);
    score->starText->SetText("before");
    // Five hits of six notes would show 83.3%, so the untouched marker values prove that zero
    // progress holds the update back, not a missing note count.
    stats->TotalHit = 5;
    LevelGeneraterProbe::State(*generator).totalNote = 6;
    GameEvents::NoteBeat();
    EXPECT_FLOAT_EQ(score->songProgressBar->Value(), 0.25f);
    EXPECT_FLOAT_EQ(score->starProgressBar->Value(), 0.5f);
    EXPECT_EQ(score->starText->GetText(), "before");

    analyser->isActive = true;
    // With no progress the note beat would change nothing and the cases below would fail for the
    // wrong reason, so the test stops here.
    ASSERT_GT(analyser->Progress(), 0.0f);
    // The percentage has at most one decimal, rounded: 2/3 gives "66.7%". A zero decimal is left
    // out, so 3/4 reads "75%".
    const struct {
        int hits;
        int notes;
        const char* label;
    } cases[] = {{5, 6, "83.3%"}, {2, 3, "66.7%"}, {3, 4, "75%"}, {4, 4, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        stats->TotalHit = c.hits;
        LevelGeneraterProbe::State(*generator).totalNote = c.notes;
        GameEvents::NoteBeat();
        EXPECT_FLOAT_EQ(score->songProgressBar->Value(), analyser->Progress());
        EXPECT_FLOAT_EQ(score->starProgressBar->Value(), static_cast<float>(c.hits) / static_cast<float>(c.notes));
        EXPECT_EQ(score->starText->GetText(), c.label);
    }
}

TEST_F(NoteScoreTest, TheEndOfAComboPopsItsTallyAndClearsIt) {
    stats->ComboActive = true;
    stats->boosterPhase = BoosterPhase::FOUR;
    // Seven hits at 50 times 4 make 1400, enough to show the grouping in the tally, and seven is
    // too short a streak for a milestone text.
    Hits(7);
    ASSERT_EQ(stats->ComboScore(), 1400);
    // The flag is cleared by hand because the booster bar is absent; the event raised below is
    // what makes NoteScore pop the tally.
    stats->ComboActive = false;
    texts.clear();
    GameEvents::ComboDeActive();
    EXPECT_EQ(texts, std::vector<std::string>{"Combo Score 1,400"});
    EXPECT_EQ(stats->ComboScore(), 0);
    EXPECT_EQ(stats->HigthestComboScore, 1400);
    // A later, smaller combo leaves the best alone.
    stats->ComboActive = true;
    // The phase is still FOUR, so this hit is worth 200. A tally of 200 instead of 1,600 shows
    // that the first combo's score was really cleared.
    Hits(1);
    stats->ComboActive = false;
    GameEvents::ComboDeActive();
    EXPECT_EQ(texts.back(), "Combo Score 200");
    EXPECT_EQ(stats->HigthestComboScore, 1400);
}
