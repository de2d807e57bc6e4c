#include "presentation/SongCoverLoader.h"

#include "core/GameAssets.h"
#include "core/MusicData.h"
#include "library/CoverLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"

namespace spectrail {

void SongCoverLoader::Start() {
    Hide();
    subscriptions_.push_back(GameEvents::I()->OnGameStartEvent.Subscribe<&SongCoverLoader::I_OnGameStartEvent>(this));
}

void SongCoverLoader::I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) {
    const auto& record = GameAssets::I()->MusicData;
    if (!record) {
        Hide();
        return;
    }
    if (record->cover.empty()) return;
    StartCoroutine(LoadCover(record->cover));
}

void SongCoverLoader::Show() {
    if (platform::ui::Canvas* panel = canvas.Get()) panel->GetObject().SetActive(true);
    SetOpacity(0.0f);
    fade_.Cancel();
    auto* tweens = GetEngine().GetServices().Get<platform::tween::TweenManager>();
    if (!tweens) {
        // Without tweens the cover simply appears: better than a panel stuck transparent.
        SetOpacity(1.0f);
        return;
    }
    fade_ = tweens->Value(GetObject(), 0.0f, 1.0f, fadeTime, [this](float alpha) { SetOpacity(alpha); });
}

void SongCoverLoader::Hide() {
    if (platform::ui::Canvas* panel = canvas.Get()) panel->GetObject().SetActive(false);
}

platform::Coroutine SongCoverLoader::LoadCover(std::string path) {
    // The same sequence as the song list's covers: request, "file://" address, wait, one log
    // line on failure, release. This panel's part is what a loaded picture does. The sequence is
    // this object's, so it never hands a picture to a panel that has gone.
    return CoverLoader::Load(std::move(path), [this](std::shared_ptr<const platform::ui::Texture> texture) {
        platform::ui::Image* image = cover.Get();
        if (!image) {
            platform::Log::Write("SongCoverLoader has no cover image to show the picture in");
            return;
        }
        image->SetTextureData(std::move(texture));
        Show();
    });
}

void SongCoverLoader::SetOpacity(float alpha) {
    platform::ui::Image* image = cover.Get();
    if (!image) return;
    platform::ui::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

}  // namespace spectrail
