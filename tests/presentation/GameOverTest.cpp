// Result panel: the five lines as the player reads them, the accuracy's decimals, grouping by
// thousands, the unknown difficulty, the new-record badge and a game without a song record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/LevelGenerater.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "presentation/GameOver.h"
#include "scoring/PlayerData.h"
#include "support/EngineFixture.h"
#include "support/LevelGeneraterProbe.h"

using namespace spectrail;
using Lines = std::vector<std::string>;

namespace {

// Builds an inactive result panel with its five labels and badge, next to the generator and player
// data whose counts it reads. Tests set those counts, call Show, then read the labels back.
struct GameOverTest : spectrail::testing::EngineFixture {
    GameOverTest() {
        // The culture is process-wide and decides the separators, so it is pinned before any
        // number is formatted; the expected "1,234,567" and "87.5%" rely on it.
        platform::culture::Culture::Set("en_US");
        tweens.Attach(engine);
        Make<GameAssets>("GameAssets");
        generator = &Make<LevelGenerater>("LevelGenerater");
        stats = &Make<PlayerData>("PlayerData");

        platform::Object& object = engine.CreateObject("GameOver");
        // Inactive before the component is added, so the panel gets its labels and badge while
        // still hidden; Show is what activates it.
        object.SetActive(false);
        panel = &object.AddComponent<GameOver>();
        panel->songText = &Label("SongText");
        panel->scoreText = &Label("ScoreText");
        panel->accuracyText = &Label("AccuracyText");
        panel->streakText = &Label("StreakText");
        panel->comboText = &Label("ComboText");
        badge = &engine.CreateObject("NewRecord", &object);
        panel->newRecord = badge;
        panel->newRecordScale = 1.5f;
    }
    // Members are destroyed before the fixture base, so the tween manager leaves the engine while
    // both still exist. The culture goes back to the environment's, or later tests would inherit
    // en_US.
    ~GameOverTest() override {
        tweens.Detach();
        platform::culture::Culture::FromEnvironment();
    }

    // Parents the label to the panel's object, so panel must be assigned before the first call.
    platform::ui::Text& Label(const char* name) {
        return engine.CreateObject(name, &panel->GetObject()).AddComponent<platform::ui::Text>();
    }
    // Only the path is filled in; the panel shows its last part, so "/music/Intro.mp3" reads
    // "Intro.mp3".
    void WithSong(const char* path) {
        auto record = std::make_shared<MusicData>();
        record->song_path = path;
        GameAssets::I()->MusicData = record;
    }
    void WithDifficulty(int index) { Make<GameSettings>("GameSettings").SetDiff(index); }
    // Hits out of judged notes, counted the way the generator counts them.
    void Judged(int hits, int notes) {
        // Hits are overwritten while notes add up in the generator, so a second call in one test
        // needs the note total reset first.
        stats->TotalHit = hits;
        for (int i = 0; i < notes; ++i) generator->I_OnNoteBeatEvent(*GameEvents::I(), GameEvents::Empty);
    }
    float BadgeScale() const { return badge->GetTransform().localScale.x; }

    platform::tween::TweenManager tweens;
    LevelGenerater* generator = nullptr;
    PlayerData* stats = nullptr;
    GameOver* panel = nullptr;
    platform::Object* badge = nullptr;
};

}  // namespace

// With no note judged the accuracy is 0 of 0, which must read "0%".
TEST_F(GameOverTest, ARunWithNoHitsReadsAllZeros) {
    WithDifficulty(1);
    WithSong("/music/Intro.mp3");
    panel->Show();
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(panel->Lines(), (Lines{"Intro.mp3", "Score: 0", "Difficulity: EASY  Accuracy: 0%", "Highest Streak: 0",
                                     "Highest Combo Score: 0"}));
    panel->Hide();
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
}

// 7 of 8 needs one decimal, 2 of 3 is rounded up to 66.67, and 5 of 5 shows no trailing zeros.
TEST_F(GameOverTest, AccuracyKeepsAtMostTwoDecimals) {
    WithDifficulty(4);
    const struct {
        int hits;
        int notes;
        const char* line;
    } cases[] = {
        {7, 8, "Difficulity: EXPERT  Accuracy: 87.5%"},
        {2, 3, "Difficulity: EXPERT  Accuracy: 66.67%"},
        {5, 5, "Difficulity: EXPERT  Accuracy: 100%"},
    };
    for (const auto& c : cases) {
        // Without this reset the second case would count 2 hits of 8 + 3 = 11 notes and read
        // 18.18%.
        LevelGeneraterProbe::State(*generator).totalNote = 0;
        Judged(c.hits, c.notes);
        panel->Show();
        EXPECT_EQ(panel->accuracyText->GetText(), c.line);
    }
}

TEST_F(GameOverTest, CountsAreGroupedByThousands) {
    stats->SetScore(1234567);
    stats->SetStreak(1234);
    stats->SetComboScore(1000000);
    panel->Show();
    const Lines lines = panel->Lines();
    EXPECT_EQ(lines[1], "Score: 1,234,567");
    EXPECT_EQ(lines[3], "Highest Streak: 1,234");
    EXPECT_EQ(lines[4], "Highest Combo Score: 1,000,000");
}

// No GameSettings object is made here, so the panel falls back to question marks.
TEST_F(GameOverTest, WithoutSettingsTheDifficultyIsUnknown) {
    panel->Show();
    EXPECT_EQ(panel->accuracyText->GetText(), "Difficulity: ???  Accuracy: 0%");
}

TEST_F(GameOverTest, TheBadgePulsesForANewRecordAndIsHiddenOtherwise) {
    WithSong("/music/Intro.mp3");
    // Switched on first, so that finding it hidden proves Show did it.
    badge->SetActive(true);
    panel->Show();
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(tweens.RunningCount(), 0u);

    stats->IsNewRecord = true;
    panel->Show();
    panel->Show();  // a second Show restarts the pulse rather than stacking one on another
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(tweens.RunningCount(), 1u);
    Frames(15);
    EXPECT_NE(BadgeScale(), 1.0f);
    Frames(600);  // endless: still pulsing after many legs
    EXPECT_EQ(tweens.RunningCount(), 1u);
}

// The new-record flag is set, yet the missing song record wins: no badge and no pulse, while the
// other lines are still filled in.
TEST_F(GameOverTest, WithoutASongRecordTheSongTextStaysAndTheBadgeHides) {
    panel->songText->SetText("Earlier Song");
    badge->SetActive(true);
    stats->IsNewRecord = true;
    stats->SetScore(900);
    panel->Show();
    EXPECT_EQ(panel->Lines(), (Lines{"Earlier Song", "Score: 900", "Difficulity: ???  Accuracy: 0%",
                                     "Highest Streak: 0", "Highest Combo Score: 0"}));
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(tweens.RunningCount(), 0u);
}
