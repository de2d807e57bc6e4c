#include "presentation/SongCoverLoader.h"

#include "core/GameAssets.h"
#include "library/MusicData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/net/FileRequest.h"
#include "platform/net/Url.h"
#include "platform/tween/TweenManager.h"

namespace spectrail {

void SongCoverLoader::Start() {
    Hide();
    GameEvents::I().OnGameStartEvent.Subscribe<&SongCoverLoader::I_OnGameStartEvent>(this);
}

void SongCoverLoader::I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) {
    const auto& record = GameAssets::I().MusicData;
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
    if (path.empty()) co_return;
    auto request = platform::net::FileRequest::ForTexture(path);
    request.SetUrl(platform::net::Url::LoopbackToFile(request.Url()));
    co_await request.Send();
    if (request.IsNetworkError() || request.IsHttpError()) {
        platform::Log::Write(request.Error());
    } else {
        std::string error;
        auto texture = request.GetTexture(error);
        platform::ui::Image* image = cover.Get();
        if (!texture) {
            platform::Log::Write(error);
        } else if (!image) {
            platform::Log::Write("SongCoverLoader has no cover image to show " + request.Url() + " in");
        } else {
            image->SetTextureData(std::move(texture));
            Show();
        }
    }
    request.Dispose();
}

void SongCoverLoader::SetOpacity(float alpha) {
    platform::ui::Image* image = cover.Get();
    if (!image) return;
    platform::ui::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

}  // namespace spectrail
