/*
 * Plays the splash as a chain in which one step starts the next: a wait, a tween whose completion
 * starts the second move, then two more waits before the scene loads. Where a tween cannot run,
 * the part is put at its end position at once and the chain goes on. Update looks for a press
 * alongside the chain, and leaving_ keeps a press from requesting the scene again once a load is
 * under way.
 */
#include "shell/WelcomeScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenOptions.h"

namespace spectrail {

namespace {

platform::tween::TweenManager* Tweens(platform::Engine& engine) {
    return engine.GetServices().Get<platform::tween::TweenManager>();
}

void Place(const platform::Ref<platform::Object>& part, const glm::vec3& world) {
    if (platform::Object* o = part.Get()) o->GetTransform().SetWorldPosition(world);
}

// A width of 0 hides the line, while y and z go to 1 so that growing x alone later brings it back.
void Flatten(const platform::Ref<platform::Object>& line) {
    if (platform::Object* o = line.Get()) o->GetTransform().localScale = glm::vec3(0.0f, 1.0f, 1.0f);
}

}  // namespace

void WelcomeScreen::Start() {
    // The scene's placement is where the moves end, so both positions must be read before Place
    // shifts the parts to their starting points.
    if (platform::Object* o = tovo.Get()) tovoPos = o->GetTransform().WorldPosition();
    if (platform::Object* o = studio.Get()) studioPos = o->GetTransform().WorldPosition();
    Place(tovo, tovoStart);
    Place(studio, studioStart);
    Flatten(line);
    StartCoroutine(FadeDelay());
}

void WelcomeScreen::Update() {
    if (skipOnInput && !leaving_ && AnyPress()) Skip();
}

platform::Coroutine WelcomeScreen::FadeDelay() {
    co_await platform::WaitForSeconds{startloadDelay};
    Fade();
}

void WelcomeScreen::Fade() {
    Place(tovo, tovoStart);
    Place(studio, studioStart);
    Flatten(line);
    platform::tween::TweenManager* tweens = Tweens(GetEngine());
    platform::Object* first = tovo.Get();
    if (!tweens || !first) {
        // Without a tween manager (or a first part) the logo stands still and the sequence goes on.
        if (!tweens) platform::Log::Write("WelcomeScreen found no tween manager; the logo does not move");
        Place(tovo, tovoPos);
        StudioAndLine();
        return;
    }
    // The callback runs after the move, so it holds a Ref and checks it rather than trusting a raw
    // pointer to this screen.
    platform::Ref<WelcomeScreen> self = this;
    tweens->MoveWorld(*first, tovoPos, tovoTime, platform::tween::TweenOptions(tovoType).Then([self] {
        if (WelcomeScreen* screen = self.Get()) screen->StudioAndLine();
    }));
}

void WelcomeScreen::StudioAndLine() {
    platform::tween::TweenManager* tweens = Tweens(GetEngine());
    platform::Object* bar = line.Get();
    if (tweens && bar) {
        const glm::vec3 scale = bar->GetTransform().localScale;
        tweens->ScaleLocal(*bar, glm::vec3(1.0f, scale.y, scale.z), lineTime, lineType);
    } else if (bar) {
        bar->GetTransform().localScale.x = 1.0f;
    }
    // The rest of the sequence waits for the second part only, not for the line.
    platform::Object* second = studio.Get();
    if (!tweens || !second) {
        Place(studio, studioPos);
        StartCoroutine(FDelay());
        return;
    }
    platform::Ref<WelcomeScreen> self = this;
    tweens->MoveWorld(*second, studioPos, studioTime, platform::tween::TweenOptions(studioType).Then([self] {
        if (WelcomeScreen* screen = self.Get()) screen->StartCoroutine(screen->FDelay());
    }));
}

platform::Coroutine WelcomeScreen::FDelay() {
    co_await platform::WaitForSeconds{loadDelay};
    StartCoroutine(LoadSceneDelay());
}

platform::Coroutine WelcomeScreen::LoadSceneDelay() {
    if (FadeScreen* fade = fadeScreen.Get()) fade->Fade(false, [] {});
    // This is the second loadDelay after the one in FDelay: with the default of 2 seconds, the
    // scene loads 4 seconds after the second part arrives. The load is timed by this wait and not
    // by the fade, whose callback is empty.
    co_await platform::WaitForSeconds{loadDelay};
    leaving_ = true;
    GetEngine().LoadScene(sceneIndex);
}

void WelcomeScreen::Skip() {
    leaving_ = true;
    // Ends the pending waits, so a LoadSceneDelay already running cannot load the scene a second
    // time.
    StopAllCoroutines();
    GetEngine().LoadScene(sceneIndex);
}

bool WelcomeScreen::AnyPress() const {
    const platform::Input& input = GetEngine().GetInput();
    if (input.AnyKeyDown()) return true;
    for (const platform::PointerEvent& e : input.PointerEvents()) {
        if (e.phase == platform::PointerPhase::Down) return true;
    }
    return false;
}

}  // namespace spectrail
