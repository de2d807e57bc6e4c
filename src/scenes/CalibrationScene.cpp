#include "scenes/CalibrationScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/Relayout.h"
#include "platform/ui/Text.h"
#include "presentation/CalibrationPanel.h"
#include "scenes/MenuLook.h"
#include "scenes/SceneIndex.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;

// 0.61 s between cues (about 98 per minute, an easy pace to tap along): not a whole number of
// 60 Hz frames, so the taps fall at every place within a frame and the frame's rounding
// averages out of the median instead of adding a constant error.
constexpr float CUE_INTERVAL = 0.61f;

// One period of the click track: a sharp 6 ms click, bright like a metronome's, then silence.
std::shared_ptr<platform::audio::AudioClip> ClickPeriod(int rate) {
    std::vector<float> samples(static_cast<size_t>(std::lround(CUE_INTERVAL * static_cast<float>(rate))), 0.0f);
    const int clickFrames = rate * 6 / 1000;
    for (int i = 0; i < clickFrames && i < static_cast<int>(samples.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float decay = std::exp(-t / 0.0015f);
        samples[static_cast<size_t>(i)] =
            0.8f * decay * (std::sin(6.2831853f * 3000.0f * t) + 0.6f * std::sin(6.2831853f * 5200.0f * t)) / 1.6f;
    }
    return platform::audio::AudioClip::FromSamples(samples, 1, rate, "calibration_click");
}

template <class T>
T& At(Engine& engine, Object& parent, const char* name, glm::vec3 position) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().localPosition = position;
    return o.AddComponent<T>();
}

platform::ui::Text& Label(Engine& engine, Object& parent, const char* name, glm::vec3 at, const std::string& text,
                          float size) {
    auto& label = At<platform::ui::Text>(engine, parent, name, at);
    label.SetText(text);
    label.SetFontSize(size);
    return label;
}

}  // namespace

void CalibrationScene::Build(Engine& engine, int sampleRate) {
    Object& canvas = engine.CreateObject("CalibrationCanvas");
    canvas.AddComponent<platform::ui::Canvas>();
    Label(engine, canvas, "Title", {0.5f, 0.15f, 0.0f}, "Timing calibration", 40.0f);
    auto& status = Label(engine, canvas, "Status", {0.5f, 0.72f, 0.0f}, "", 26.0f);
    // The status grows to several lines (each phase's result, then what to do): each stays
    // inside the window, on a phone held upright too.
    status.SetWrapWidth(std::min(MenuLook::FrameOf(engine).width - 80.0f, 1000.0f));
    // The rest stands at shares of the window; a window turned during the measurement rewraps
    // the status to its new width and the measurement runs on.
    platform::Ref<platform::ui::Text> statusRef = &status;
    canvas.AddComponent<platform::ui::Relayout>().arrange = [statusRef](glm::vec2 screen) {
        if (statusRef) statusRef->SetWrapWidth(std::min(platform::ui::KeepCentred::Points(screen).x - 80.0f, 1000.0f));
    };
    auto& marker = At<platform::ui::Image>(engine, canvas, "Marker", {0.5f, 0.42f, 0.0f});
    marker.SetSize({120.0f, 120.0f});  // large enough to catch the eye at the edge of vision
    marker.SetColor({0.95f, 0.85f, 0.25f, 0.15f});
    Object& back = engine.CreateObject("BackButton", &canvas);
    back.GetTransform().localPosition = {0.5f, 0.88f, 0.0f};
    auto& backImage = back.AddComponent<platform::ui::Image>();
    backImage.SetSize({180.0f, 48.0f});
    backImage.SetColor({0.35f, 0.38f, 0.48f, 1.0f});
    Label(engine, back, "Caption", {0.0f, 0.0f, 0.0f}, "Back", 24.0f);

    Object& object = engine.CreateObject("CalibrationPanel");
    object.SetActive(false);
    auto& panel = object.AddComponent<CalibrationPanel>();
    panel.cueInterval = CUE_INTERVAL;
    panel.leadIn = 2.0f;     // two silent seconds to settle before the first click
    panel.cueCount = 24;     // 16 usable taps leave room for eight slips
    panel.flashTime = 0.1f;  // long enough to be seen at any frame rate, short enough to be a moment
    panel.click = ClickPeriod(sampleRate);
    panel.status = &status;
    panel.marker = &marker;
    panel.onBack = [&engine] { engine.LoadScene(MENU_SCENE); };
    object.SetActive(true);
    back.AddComponent<platform::ui::Button>().AddListener([&engine] { engine.LoadScene(MENU_SCENE); });
}

}  // namespace spectrail
