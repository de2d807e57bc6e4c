// NoteScore: turns judged notes into points and displays. A hit adds points scaled by the
// booster phase (and, in a combo, to the combo score), builds the streak with its milestone
// messages and cues; a miss ends the streak. It also keeps the score, streak, progress,
// percentage and remaining-time displays up to date. All numbers live in PlayerData.
#pragma once

#include <vector>

#include <string>
#include <string_view>
#include "core/EventConnection.h"
#include "core/GameEvents.h"

#include "platform/culture/Format.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scoring/BoosterPhase.h"
#include "scoring/PopupPlayer.h"

namespace spectrail {

class PlayerData;

class NoteScore : public platform::Behaviour {
public:
    // The pop-up pools (milestones and messages; the combo tally), placed by the scene.
    platform::Ref<PopupPlayer> textPool;
    platform::Ref<PopupPlayer> comboPool;
    platform::Ref<platform::ui::Text> scoreText;
    platform::Ref<platform::ui::Text> comboText;
    platform::Ref<platform::ui::Text> starText;
    platform::Ref<platform::ui::Slider> songProgressBar;
    platform::Ref<platform::ui::Slider> starProgressBar;
    int scorePerNote = 50;
    int displayMinCombo = 30;
    platform::Ref<platform::ui::Text> timerText;
    platform::Ref<PlayerData> playerData;

    void Start() override;

    void I_OnHitNoteEvent(GameEvents& sender, const GameEvents::HitNoteArgs& e);
    void I_OnMissNoteEvent(GameEvents& sender, const GameEvents::MissNoteArgs& e);
    void I_OnNoteBeatEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void I_OnBeatEvent(GameEvents& sender, const GameEvents::BeatArgs& e);
    void I_OnComboDeActiveEvent(GameEvents& sender, const GameEvents::EventArgs& e);

    static int Multiplier(BoosterPhase phase);

    void AddScore();
    void AddStreak();
    void ResetCombo();
    void UpdateScore();
    void UpdateProgressBar();
    void UpdateTimer();

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    // Formats into one string kept for the purpose, so a hit formats its texts without
    // allocating once the string has grown to the longest of them.
    template <class... Args>
    const std::string& Formatted(std::string_view composite, const Args&... args) {
        platform::culture::FormatTo(scratch_, composite, args...);
        return scratch_;
    }
    void PopText(const std::string& text);
    void ShowStreakLabel(bool shown);

    std::string scratch_;
};

}  // namespace spectrail
