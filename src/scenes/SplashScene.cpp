#include "scenes/SplashScene.h"

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/host/BrowserPage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/Relayout.h"
#include "platform/ui/Text.h"
#include "scenes/MenuLook.h"
#include "scenes/SceneIndex.h"
#include "scenes/ShellObjects.h"
#include "shell/FadeScreen.h"
#include "shell/WelcomeScreen.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
using platform::ui::Color;
using Look = MenuLook;

// The three lanes' colours, low to high, carried into the logo's bars and line.
const Color LOW{0.98f, 0.36f, 0.52f, 1.0f};
const Color MID{0.99f, 0.80f, 0.30f, 1.0f};
const Color HIGH{0.22f, 0.85f, 0.92f, 1.0f};

// A spectrum-like row of bars over the word: our own mark, low bands left and high right.
void Bars(Engine& engine, Object& logo, const Look::Frame& f) {
    const float heights[] = {26, 44, 62, 50, 78, 58, 40, 66, 48, 30, 20};
    const int count = static_cast<int>(std::size(heights));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const Color c = t < 0.5f ? LOW.Mix(MID, t * 2.0f) : MID.Mix(HIGH, t * 2.0f - 1.0f);
        // 22 points apart, standing on a common base line 70 points above the word's centre.
        const glm::vec3 at = f.Offset((static_cast<float>(i) - (count - 1) * 0.5f) * 22.0f, -70.0f - heights[i] * 0.5f);
        auto& bar = Look::Child(engine, logo, "LogoBar", at).AddComponent<platform::ui::Image>();
        bar.SetSize({14.0f, heights[i]});
        bar.SetColor(c);
    }
}

// The logo's parts keep their distances in points around the window's middle, on a wide window
// (where 0.5 of the height is 360 points down) and on an upright one alike.
glm::vec3 Around(const Look::Frame& f, float yShare) {
    return f.At(f.width * 0.5f, f.height * 0.5f + (yShare - 0.5f) * Look::SCREEN_HEIGHT);
}

// One line of the logo across the window's middle, shrunk to fit a narrow window.
Object& LogoLine(Engine& engine, Object& canvas, const Look::Frame& f, const char* name, float yShare,
                 const char* words, float size, Color color) {
    Object& line = Look::Child(engine, canvas, name, Around(f, yShare));
    auto& text = line.AddComponent<platform::ui::Text>();
    text.SetText(words);
    text.SetFontSize(size);
    text.SetFitWidth(f.width - 40.0f);
    text.SetColor(color);
    return line;
}

Object& Word(Engine& engine, Object& canvas, const Look::Frame& f) {
    Object& logo = LogoLine(engine, canvas, f, "LogoWord", 0.46f, "SPECTRAIL", 104.0f, Look::INK);
    Bars(engine, logo, f);
    return logo;
}

Object& Tagline(Engine& engine, Object& canvas, const Look::Frame& f) {
    return LogoLine(engine, canvas, f, "LogoTagline", 0.64f, "your music, three lanes, one ride", 32.0f, Look::DIM);
}

Object& Line(Engine& engine, Object& canvas, const Look::Frame& f) {
    Object& line = Look::Child(engine, canvas, "LogoLine", Around(f, 0.565f));
    auto& image = line.AddComponent<platform::ui::Image>();
    image.SetSize({620.0f, 4.0f});
    image.SetColor(HIGH);
    return line;
}

// The browser starts sound only after the player's first gesture: the splash holds still under
// "Tap to start" until a tap, a click or a key, then the welcome sequence runs as anywhere else.
class TapToStart : public platform::Behaviour {
public:
    platform::Ref<Object> welcome;
    platform::Ref<Object> hint;

    void Update() override {
        const platform::Input& input = GetEngine().GetInput();
        bool tapped = input.AnyKeyDown();
        for (const platform::PointerEvent& e : input.PointerEvents())
            tapped = tapped || e.phase == platform::PointerPhase::Up;
        if (!tapped) return;
        if (hint) hint->SetActive(false);
        if (welcome) welcome->SetActive(true);
        GetObject().SetActive(false);
    }
};

Object& TapHint(Engine& engine, Object& canvas) {
    Object& line = Look::Child(engine, canvas, "TapToStart", {0.5f, 0.80f, 0.0f});
    auto& text = line.AddComponent<platform::ui::Text>();
    text.SetText("Tap to start");
    text.SetFontSize(40.0f);
    text.SetColor(Look::INK);
    return line;
}

}  // namespace

void SplashScene::Build(Engine& engine) {
    // The advertising manager lives for the whole run; the settings object was made with the engine.
    ShellObjects::PlaceAds(engine);

    Object& canvas = engine.CreateObject("SplashCanvas");
    canvas.AddComponent<platform::ui::Canvas>();
    auto& night = Look::Child(engine, canvas, "Background", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    night.SetSize({4000.0f, 4000.0f});
    night.SetColor(Look::NIGHT);
    const Look::Frame frame = Look::FrameOf(engine);
    Object& word = Word(engine, canvas, frame);
    Object& tagline = Tagline(engine, canvas, frame);
    Object& line = Line(engine, canvas, frame);
    // A phone turned on the splash (which waits for its tap in a browser) keeps the logo whole
    // around the new middle, its words inside the new width.
    platform::ui::KeepCentred::Attach(engine, canvas);
    auto& widths = canvas.AddComponent<platform::ui::Relayout>();
    platform::Ref<platform::ui::Text> wordText = word.GetComponent<platform::ui::Text>();
    platform::Ref<platform::ui::Text> taglineText = tagline.GetComponent<platform::ui::Text>();
    widths.arrange = [wordText, taglineText](glm::vec2 screen) {
        const float width = platform::ui::KeepCentred::Points(screen).x - 40.0f;
        for (const auto& text : {wordText, taglineText}) {
            if (text) text->SetFitWidth(width);
        }
    };
    // The splash fades in from black while the welcome sequence waits its first two seconds.
    FadeScreen& fade = ShellObjects::PlaceFade(engine, true);

    Object& o = engine.CreateObject("WelcomeScreen");
    o.SetActive(false);
    WelcomeScreen& welcome = o.AddComponent<WelcomeScreen>();
    welcome.fadeScreen = &fade;
    welcome.sceneIndex = MENU_SCENE;
    welcome.tovo = &word;
    welcome.studio = &tagline;
    welcome.line = &line;
    // The word slides in from beyond the left edge, the tagline from beyond the right, so the
    // two meet in the middle as the line between them grows.
    welcome.tovoStart = {-0.45f, 0.46f, 0.0f};
    welcome.studioStart = {1.45f, 0.64f, 0.0f};
    if (!platform::host::BrowserPage::SoundNeedsGesture()) {
        o.SetActive(true);
        return;
    }
    Object& waiter = engine.CreateObject("TapToStartWaiter");
    TapToStart& tap = waiter.AddComponent<TapToStart>();
    tap.welcome = &o;
    tap.hint = &TapHint(engine, canvas);
}

}  // namespace spectrail
