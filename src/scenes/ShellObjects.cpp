#include "scenes/ShellObjects.h"

#include "core/GameAssets.h"
#include "core/GameSettings.h"
#include "core/MusicData.h"
#include "core/SongBests.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/host/BrowserPage.h"
#include "platform/net/Url.h"
#include "platform/storage/ShippedFiles.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/NoteFeedback.h"
#include "scoring/PlayerData.h"
#include "shell/AdMobManager.h"
#include "shell/FadeScreen.h"

namespace spectrail {

namespace {

// Above every canvas a scene makes (they use 0 to a few dozen), below the banner (900) and the
// interstitial (1000), which belong to the ads layer and are not part of the scene.
constexpr int FADE_SORT_ORDER = 800;
// Wide and tall enough to cover any window.
constexpr float COVER_POINTS = 4000.0f;

}  // namespace

FadeScreen& ShellObjects::PlaceFade(platform::Engine& engine, bool fadeIn) {
    platform::Object& root = engine.CreateObject("FadeScreen");
    root.AddComponent<platform::ui::Canvas>().SetSortOrder(FADE_SORT_ORDER);
    // The overlay is a child: the fade screen's own sequences must outlive the overlay going away.
    platform::Object& overlay = engine.CreateObject("FadeImage", &root);
    overlay.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    auto& image = overlay.AddComponent<platform::ui::Image>();
    image.SetSize({COVER_POINTS, COVER_POINTS});
    root.SetActive(false);
    FadeScreen& fade = root.AddComponent<FadeScreen>();
    fade.fadeImg = &image;
    fade.isFadeIn = fadeIn;
    root.SetActive(true);
    return fade;
}

std::string ShellObjects::GameFigures() {
    const PlayerData* stats = PlayerData::Instance();
    const GameSettings* settings = GameSettings::Instance();
    const auto& record = GameAssets::I()->MusicData;
    if (!stats || !settings || !record) return {};
    using platform::culture::Format;
    const char* difficulty = GameSettings::DiffName(settings->Difficulity);
    const NoteFeedback* feedback = NoteFeedback::Instance();
    std::string line = Format("{0:N0} at {1}, {2:N0} hits and {3:N0} misses", stats->Score(), difficulty,
                              stats->TotalHit, feedback ? feedback->Misses() : 0);
    // The game's best is stored by the time the panel is up: equal means this was it.
    const SongBests::Best best = SongBests::For(*record, settings->Difficulity);
    if (best.Played() && best.score > stats->Score()) return line + Format(" (best there {0:N0})", best.score);
    return line + ": your best there";
}

AdMobManager& ShellObjects::PlaceAds(platform::Engine& engine) {
    platform::Object& o = engine.CreateObject("AdMobManager");
    o.SetActive(false);
    AdMobManager& ads = o.AddComponent<AdMobManager>();
    // House ads are the game's own messages; the published test units stand in for an ad
    // account the desktop game does not have, so no production unit is ever asked for.
    ads.isTestAd = true;
    platform::ads::HouseAdContent& house = ads.adsOptions.house;
    house.title = "Spectrail tip";
    house.messages = {
        "Lean with the arrow keys or A and D; let go to ride the centre lane.",
        "Every note comes from your song's own spectrum, a moment before you hear it.",
        "High sounds come down the right lane, low ones the left, the middle in the centre.",
        "A full booster bar raises your multiplier, up to x8. A miss drains it.",
        "Press Space or the Combo button to spend your multiplier on a combo.",
        "Press P or Escape in a game to pause; the song waits for you.",
        "Songs you add keep their best score and accuracy between runs.",
        "Press F11 for full screen. The help page says where your records live.",
    };
    // The same tips, in the same turn, for a player whose fingers play: no keyboard to name.
    house.touchMessages = {
        "Hold the right or left half of the screen to lean; let go to ride the centre lane.",
        "Every note comes from your song's own spectrum, a moment before you hear it.",
        "High sounds come down the right lane, low ones the left, the middle in the centre.",
        "A full booster bar raises your multiplier, up to x8. A miss drains it.",
        "Tap the Combo button to spend your multiplier on a combo.",
        "Tap Pause at the top of a game to pause; the song waits for you.",
        "Songs you add keep their best score and accuracy between runs.",
        "Options' Full screen fills the whole screen. The help page says where your records live.",
    };
    house.touchPlay = [] {
        const GameSettings* settings = GameSettings::Instance();
        return settings && settings->Player().TouchControls();
    };
    // Each interstitial brings a tip this player has not seen yet, across runs, and the figures
    // of the game just played.
    if (GameSettings* settings = GameSettings::Instance()) house.firstMessage = settings->Player().TipsSeen();
    const size_t tips = house.messages.size();
    house.onMessageSeen = [tips](size_t next) {
        if (GameSettings* settings = GameSettings::Instance())
            settings->Player().SetTipsSeen(static_cast<int>(next % tips));
    };
    house.headline = &ShellObjects::GameFigures;
    house.linkUrl = HelpUrl();
    house.linkText = "Open the help page";
    house.clearStripEnds = platform::host::BrowserPage::HasCornerButton();
    o.SetActive(true);
    return ads;
}

std::string ShellObjects::HelpUrl() {
    const auto page = platform::storage::ShippedFiles::Find("help/index.html");
    if (!page) {
        platform::Log::Write("The help page is not installed; the help link opens nothing");
        return {};
    }
    return std::string(platform::net::Url::FILE_PREFIX) + platform::net::Url::EncodePath(*page);
}

}  // namespace spectrail
