/*
 * Turns game events into points, streaks and screen updates. Start finds the PlayerData record,
 * subscribes the handlers and draws the opening state; events drive the rest. A hit runs AddScore
 * and then AddStreak, a miss runs ResetCombo, a note beat refreshes the progress bars and a beat
 * refreshes the clock. Numbers are stored in PlayerData first and read back for the labels. The
 * texts share one scratch string, so each must be used before the next is formatted.
 */
#include "scoring/NoteScore.h"

#include <cmath>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/CuePlayer.h"
#include "core/GameAssets.h"
#include "platform/engine/Object.h"
#include "scoring/PlayerData.h"

namespace spectrail {

void NoteScore::Start() {
    scratch_.reserve(32);  // the longest texts ("Combo Score 1,234,567") fit from the start
    // Set before the updates at the end of Start, which read through it. Without a record,
    // counting and score display are skipped.
    playerData = PlayerData::Instance();
    GameEvents& bus = *GameEvents::I();
    subscriptions_.push_back(bus.OnHitNoteEvent.Subscribe<&NoteScore::I_OnHitNoteEvent>(this));
    subscriptions_.push_back(bus.OnMissNoteEvent.Subscribe<&NoteScore::I_OnMissNoteEvent>(this));
    subscriptions_.push_back(bus.OnNoteBeatEvent.Subscribe<&NoteScore::I_OnNoteBeatEvent>(this));
    subscriptions_.push_back(bus.OnBeatEvent.Subscribe<&NoteScore::I_OnBeatEvent>(this));
    subscriptions_.push_back(bus.OnComboDeActiveEvent.Subscribe<&NoteScore::I_OnComboDeActiveEvent>(this));
    UpdateScore();
    UpdateProgressBar();
    ResetCombo();
}

int NoteScore::Multiplier(BoosterPhase phase) {
    switch (phase) {
        case BoosterPhase::ZERO:
            return 1;
        case BoosterPhase::TWO:
            return 2;
        case BoosterPhase::TREE:
            return 3;
        case BoosterPhase::FOUR:
            return 4;
        case BoosterPhase::EIGHT:
            return 8;
    }
    // Reached only by a value outside the enumerators, such as a number cast to the type; it then
    // scores as x1.
    return 1;
}

void NoteScore::I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs&) {
    AddScore();
    AddStreak();
}

void NoteScore::I_OnMissNoteEvent(GameEvents&, const GameEvents::MissNoteArgs&) { ResetCombo(); }

void NoteScore::I_OnNoteBeatEvent(GameEvents&, const GameEvents::EventArgs&) { UpdateProgressBar(); }

void NoteScore::I_OnBeatEvent(GameEvents&, const GameEvents::BeatArgs&) { UpdateTimer(); }

void NoteScore::I_OnComboDeActiveEvent(GameEvents&, const GameEvents::EventArgs&) {
    PlayerData* stats = playerData.Get();
    if (!stats) return;
    // AddScore has already put these points into the total hit by hit, so the tally is only
    // announced here and then zeroed. The text must be built before the reset, or it would read 0.
    PopText(Formatted("Combo Score {0:N0}", stats->ComboScore()));
    stats->SetComboScore(0);
}

void NoteScore::AddScore() {
    PlayerData* stats = playerData.Get();
    if (!stats) return;
    // With the default 50 per note, TREE gives 50 * 3 = 150 points and EIGHT gives 400.
    const int points = scorePerNote * Multiplier(stats->boosterPhase);
    stats->TotalHit += 1;
    stats->SetScore(stats->Score() + points);
    UpdateScore();
    // During a combo the same points also go into a separate tally: two hits at TWO, starting from
    // zero, pop up x100 and then x200.
    if (stats->ComboActive) {
        stats->SetComboScore(stats->ComboScore() + points);
        if (PopupPlayer* pool = comboPool.Get()) pool->Play(Formatted("x{0:N0}", stats->ComboScore()));
    }
}

void NoteScore::AddStreak() {
    PlayerData* stats = playerData.Get();
    if (!stats) return;
    stats->SetStreak(stats->Streak() + 1);
    const int streak = stats->Streak();
    // The streak rises by one per hit, so a positive threshold is met exactly once between resets.
    // The label then stays on until ResetCombo hides it.
    if (streak == displayMinCombo) ShowStreakLabel(true);
    if (platform::ui::Text* label = comboText.Get()) label->SetText(Formatted("{0:N0}", streak));
    GameAssets& assets = *GameAssets::I();
    if (streak % 50 == 0) CuePlayer::Play(assets.Crowd(), 0.5f);
    // The multiples overlap, so the order of these tests decides the message. A streak of 150
    // divides by 75, 50 and 25 and takes the 75 branch, 300 takes the 100 branch, and 175 falls
    // through to 25. The crowd cue above is independent and comes on top at every multiple of 50.
    if (streak % 100 == 0) {
        PopText(Formatted("{0} Note Streak!", streak));
        CuePlayer::Play(assets.Combo_Complete());
    } else if (streak % 75 == 0) {
        PopText(Formatted("{0} Combo", streak));
        CuePlayer::Play(assets.combo_phase3, 0.4f);
    } else if (streak % 50 == 0) {
        PopText(Formatted("{0} Combo", streak));
        CuePlayer::Play(assets.combo_phase2, 0.35f);
    } else if (streak % 25 == 0) {
        PopText(Formatted("{0} Combo", streak));
        CuePlayer::Play(assets.combo_phase1, 0.3f);
    }
}

void NoteScore::ResetCombo() {
    if (PlayerData* stats = playerData.Get()) stats->SetStreak(0);
    ShowStreakLabel(false);
}

void NoteScore::UpdateScore() {
    PlayerData* stats = playerData.Get();
    platform::ui::Text* label = scoreText.Get();
    if (stats && label) label->SetText(Formatted("{0:N0}", stats->Score()));
}

void NoteScore::UpdateProgressBar() {
    LevelGenerater* generator = LevelGenerater::I();
    PlayerData* stats = playerData.Get();
    const float progress = generator && generator->JAudio() ? generator->JAudio()->Progress() : 0.0f;
    // The negated test turns away NaN as well as zero; the bars and the percentage then keep what
    // they last showed.
    if (!(progress > 0.0f) || !stats) return;
    if (auto* bar = songProgressBar.Get()) bar->SetValue(progress);
    if (auto* bar = starProgressBar.Get()) bar->SetValue(stats->HitPercent());
    // With 30 hits of 120 notes the bar takes the fraction 0.25, and the label needs the factor of
    // 100 to read 25%.
    if (auto* label = starText.Get()) label->SetText(Formatted("{0:0.#}%", stats->HitPercent() * 100.0f));
}

void NoteScore::UpdateTimer() {
    LevelGenerater* generator = LevelGenerater::I();
    auto* player = generator && generator->JAudio() ? generator->JAudio()->PlayerAudioSource() : nullptr;
    platform::ui::Text* label = timerText.Get();
    if (!player || !player->Clip() || !label) return;
    const double remaining = static_cast<double>(player->Clip()->Length()) - player->Time();
    const int minutes = static_cast<int>(std::floor(remaining / 60.0));
    // With 125.7 seconds left, minutes is floor(2.095) = 2 and seconds is 125 - 120 = 5, shown as
    // 02:05.
    const int seconds = static_cast<int>(std::trunc(remaining)) - minutes * 60;
    label->SetText(Formatted("{0:D2}:{1:D2}", minutes, seconds));
}

void NoteScore::PopText(const std::string& text) {
    if (PopupPlayer* pool = textPool.Get()) pool->Play(text);
}

void NoteScore::ShowStreakLabel(bool shown) {
    if (platform::ui::Text* label = comboText.Get()) label->GetObject().SetActive(shown);
}

}  // namespace spectrail
