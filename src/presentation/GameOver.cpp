#include "presentation/GameOver.h"

#include "core/GameAssets.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenOptions.h"
#include "presentation/NoteFeedback.h"
#include "scoring/PlayerData.h"
#include "shell/AdMobManager.h"

namespace spectrail {

namespace {

using platform::culture::Format;

constexpr const char* UNKNOWN_DIFFICULTY = "???";
// Percent: a draw of 0..99 at most this offers the interstitial.
constexpr float INTERSTITIAL_CHANCE = 80.0f;

void SetLine(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
    if (platform::ui::Text* shown = label.Get()) shown->SetText(text);
}

std::string LineOf(const platform::Ref<platform::ui::Text>& label) {
    const platform::ui::Text* shown = label.Get();
    return shown ? shown->GetText() : std::string();
}

}  // namespace

void GameOver::Show() {
    GetObject().SetActive(true);
    HideBadge();

    const PlayerData* stats = PlayerData::Instance();
    if (!stats) platform::Log::Write("GameOver found no PlayerData; the panel shows a run of zeros");
    SetLine(scoreText, Format("Score: {0:N0}", stats ? stats->Score() : 0));
    SetLine(accuracyText,
            Format("Difficulity: {1}  Accuracy: {0:0.##}%", stats ? stats->Rate() : 0.0f, DifficultyName()));
    SetLine(streakText, Format("Highest Streak: {0:N0}", stats ? stats->HigthestStreak : 0));
    SetLine(comboText, Format("Highest Combo Score: {0:N0}", stats ? stats->HigthestComboScore : 0));
    const NoteFeedback* feedback = NoteFeedback::Instance();
    SetLine(hitsText,
            Format("Hits: {0:N0}  Misses: {1:N0}", stats ? stats->TotalHit : 0, feedback ? feedback->Misses() : 0));

    // Without a song record there is no name to show and no best that could have been beaten.
    const auto& record = GameAssets::I()->MusicData;
    if (!record) return;
    SetLine(songText, record->shown_name());
    platform::Object* badge = newRecord.Get();
    if (BeatTheDifficultyBest() && badge) PulseBadge(*badge);
    // The break after a song is where an interstitial may open over the panel, once the player
    // has seen how the game went; without an advertising manager the panel is simply complete.
    if (!adOffered_) {
        adOffered_ = true;
        StartCoroutine(OfferAd());
    }
}

platform::Coroutine GameOver::OfferAd() {
    co_await platform::WaitForSeconds{adDelay};
    if (AdMobManager* ads = AdMobManager::Instance()) ads->ShowAd(INTERSTITIAL_CHANCE);
}

bool GameOver::BeatTheDifficultyBest() {
    const PlayerData* stats = PlayerData::Instance();
    if (!stats) return false;
    const GameManager* game = GameManager::I();
    // Without the game's controller there is no best at the difficulty: the song's own decides.
    if (!game) return stats->IsNewRecord;
    // As for the song's best: a first game at a difficulty has nothing to beat.
    return game->difficultyBest > 0 && stats->Score() > game->difficultyBest;
}

// The key that closes an interstitial must not also act on the panel under it: the ad counts
// as in sight for the frame after it went.
bool GameOver::AdInSight() {
    const AdMobManager* ads = AdMobManager::Instance();
    const int64_t frame = GetEngine().GetTime().FrameCount();
    if (ads && ads->ad && ads->ad->Showing()) adSeenFrame_ = frame;
    return frame - adSeenFrame_ <= 1;
}

void GameOver::Update() {
    const bool adUp = AdInSight();
    if (adUp || !GetEngine().GetInput().GetKeyDown(platform::Key::R)) return;
    if (GameManager* game = GameManager::I()) game->RetryGame();
}

void GameOver::Hide() { GetObject().SetActive(false); }

std::vector<std::string> GameOver::Lines() const {
    return {LineOf(songText), LineOf(scoreText), LineOf(accuracyText), LineOf(streakText), LineOf(comboText)};
}

void GameOver::HideBadge() {
    platform::Object* badge = newRecord.Get();
    // A pulse left from an earlier Show would fight a new one and shift its resting scale.
    if (pulse_.IsRunning()) {
        pulse_.Cancel();
        if (badge) badge->GetTransform().localScale = badgeRestScale_;
    }
    if (badge) badge->SetActive(false);
}

void GameOver::PulseBadge(platform::Object& badge) {
    badge.SetActive(true);
    auto* tweens = GetEngine().GetServices().Get<platform::tween::TweenManager>();
    if (!tweens) {
        platform::Log::Write("GameOver found no tween manager; the new-record badge shows without its pulse");
        return;
    }
    badgeRestScale_ = badge.GetTransform().localScale;
    pulse_ = tweens->ScaleLocal(badge, newRecordScale, newRecordTimeLength,
                                platform::tween::TweenOptions(newRecordType).PingPong());
}

std::string GameOver::DifficultyName() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return UNKNOWN_DIFFICULTY;
    const std::string name = GameSettings::DiffName(settings->Difficulity);
    return name.empty() ? UNKNOWN_DIFFICULTY : name;
}

}  // namespace spectrail
