#include "scenes/GameLook.h"

#include <string>

#include "core/GameManager.h"
#include "input/PlayerInputHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Look.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Relayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "presentation/ComboControl.h"
#include "presentation/GameOver.h"
#include "presentation/PauseOverlay.h"
#include "presentation/SideControl.h"
#include "scoring/BoosterBar.h"
#include "scoring/NoteScore.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
using platform::render::Look;
using platform::render::Shape;
using platform::ui::Color;

// From just behind the player to beyond where the fastest difficulty spawns its notes
// (speed 14 x look-ahead 0.9 = 12.6 units ahead).
constexpr float TRACK_NEAR = -3.0f;
constexpr float TRACK_FAR = 17.0f;
constexpr float TRACK_LENGTH = TRACK_FAR - TRACK_NEAR;
constexpr float TRACK_MIDDLE = (TRACK_NEAR + TRACK_FAR) * 0.5f;

// The canvases' order: the side controls under everything (any button on screen wins a tap
// over them), the score, then the finish and combo buttons, the result panel, and the pause
// overlay over all of it.
constexpr int SIDE_ORDER = -1;
// Touch play's buttons: a row just under the score line, above the side controls, far enough
// in from the sides to stay whole on a phone held upright.
constexpr float TOUCH_BUTTON_X = 0.12f;
constexpr float TOUCH_BUTTON_Y = 0.22f;
constexpr int HUD_ORDER = 0;
constexpr int FINISH_ORDER = 5;
constexpr int RESULT_ORDER = 10;
constexpr int PAUSE_ORDER = 20;

Color Scaled(const Color& c, float k, float alpha = 1.0f) { return {c.r * k, c.g * k, c.b * k, alpha}; }

Look& AddLook(Engine& engine, Object& parent, const char* name, Shape shape, glm::vec3 size, glm::vec3 offset,
              Color color, bool ground, bool lit = true) {
    Object& o = engine.CreateObject(name, &parent);
    Look& look = o.AddComponent<Look>();
    look.shape = shape;
    look.size = size;
    look.offset = offset;
    look.color = color;
    look.ground = ground;
    look.lit = lit;
    return look;
}

// The window in points (720 high on a wide screen, 720 wide on an upright one).
glm::vec2 ScreenPoints(Engine& engine) {
    const platform::ui::CanvasLayout layout(engine.GetInput().ScreenSize());
    return layout.Screen() / layout.PixelsPerPoint();
}

// A place on a centred panel laid out on the 1280 x 720 point wide screen: `x` points from the
// middle and `yShare` of that height from its top. An upright window keeps the panel together
// around its middle instead of spreading it over its height.
glm::vec2 Mid(Engine& engine, float x, float yShare) {
    const glm::vec2 screen = ScreenPoints(engine);
    return {0.5f + x / screen.x, 0.5f + (yShare - 0.5f) * 720.0f / screen.y};
}

// A place `points` in from the left edge (or, below zero, from the right one) at `yShare`.
glm::vec2 FromSide(Engine& engine, float points, float yShare) {
    const float width = ScreenPoints(engine).x;
    return {points >= 0.0f ? points / width : 1.0f + points / width, yShare};
}

platform::ui::Text& Label(Engine& engine, Object& parent, const char* name, glm::vec2 at, float size, Color color,
                          const std::string& text = {}) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().localPosition = glm::vec3(at, 0.0f);
    auto& label = o.AddComponent<platform::ui::Text>();
    label.SetFontSize(size);
    label.SetColor(color);
    if (!text.empty()) label.SetText(text);
    return label;
}

void StyleText(platform::ui::Text* text, float size, Color color) {
    if (!text) return;
    text->SetFontSize(size);
    text->SetColor(color);
}

// A bar's look: its Image sizes the slider and tints its fill.
void StyleBar(platform::ui::Slider* slider, glm::vec2 size, Color color) {
    if (!slider) return;
    Object& o = slider->GetObject();
    auto* image = o.GetComponent<platform::ui::Image>();
    if (!image) image = &o.AddComponent<platform::ui::Image>();
    image->SetSize(size);
    image->SetColor(color);
}

platform::ui::Button& MakeButton(Engine& engine, Object& parent, const char* name, glm::vec2 at, glm::vec2 size,
                                 const char* text) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().localPosition = glm::vec3(at, 0.0f);
    auto& image = o.AddComponent<platform::ui::Image>();
    image.SetSize(size);
    image.SetColor({0.16f, 0.2f, 0.34f, 0.92f});
    auto& label = o.AddComponent<platform::ui::Text>();
    label.SetText(text);
    label.SetFontSize(size.y * 0.45f);
    label.SetFitWidth(size.x - 8.0f);
    return o.AddComponent<platform::ui::Button>();
}

}  // namespace

Color GameLook::LaneColor(int lane) {
    // Warm to cool from right to left, far enough apart to tell at a glance.
    static const Color lanes[3] = {{1.0f, 0.82f, 0.18f, 1.0f}, {1.0f, 0.27f, 0.33f, 1.0f}, {0.25f, 0.6f, 1.0f, 1.0f}};
    return lanes[lane >= 0 && lane < 3 ? lane : 1];
}

void GameLook::Stage(Engine& engine) {
    Object& o = engine.CreateObject("MainCamera");
    // Behind and above the player, looking down the track: the notes are read while they come
    // from the far end, and the marker sits in the lower third where the thumbs are.
    o.GetTransform().localPosition = glm::vec3(0.0f, 3.1f, -4.8f);
    auto& camera = o.AddComponent<platform::render::Camera>();
    camera.target = glm::vec3(0.0f, 0.2f, 6.5f);
    camera.fieldOfViewDegrees = 58.0f;
    // The track and its pillars fill a 16:9 screen from side to side; a phone held upright or a
    // narrow window sees more above and below instead of losing the outer lanes.
    camera.keepWidthAspect = 16.0f / 9.0f;
    camera.farPlane = 60.0f;
    camera.background = {0.03f, 0.03f, 0.08f, 1.0f};
    Scenery(engine);
}

void GameLook::Scenery(Engine& engine) {
    Object& root = engine.CreateObject("Scenery");
    // A dark plain under everything, so the track reads as raised above something.
    AddLook(engine, root, "Plain", Shape::Quad, {120.0f, 0.0f, 120.0f}, {0.0f, -2.6f, 40.0f},
            {0.035f, 0.035f, 0.09f, 1.0f}, true, false);
    // Far away: a dusk band and a low sun the track runs toward.
    AddLook(engine, root, "Dusk", Shape::Box, {140.0f, 9.0f, 0.2f}, {0.0f, 1.5f, 58.0f}, {0.16f, 0.06f, 0.24f, 1.0f},
            false, false);
    AddLook(engine, root, "Sun", Shape::Box, {9.0f, 9.0f, 0.2f}, {0.0f, 3.0f, 57.0f}, {0.95f, 0.35f, 0.55f, 1.0f},
            false, false);
    for (int i = 0; i < 4; ++i) {
        // Bands across the sun, as on a synth-wave poster: they sell the distance.
        AddLook(engine, root, "SunBand", Shape::Box, {9.4f, 0.35f + 0.15f * static_cast<float>(i), 0.2f},
                {0.0f, 0.4f + 1.3f * static_cast<float>(i), 56.8f}, {0.16f, 0.06f, 0.24f, 1.0f}, false, false);
    }
    // Pillars along both sides pass by as the eye follows the notes: depth without motion.
    for (int i = 0; i < 10; ++i) {
        const float z = 5.0f + 4.0f * static_cast<float>(i);
        const float h = 1.5f + 1.2f * static_cast<float>((i * 7) % 4);
        for (float x : {-5.2f, 5.2f}) {
            AddLook(engine, root, "Pillar", Shape::Box, {0.5f, h, 0.5f}, {x, h * 0.5f - 2.6f, z},
                    {0.16f, 0.18f, 0.36f, 1.0f}, false);
            AddLook(engine, root, "PillarTop", Shape::Box, {0.56f, 0.12f, 0.56f}, {x, h - 2.6f, z},
                    {0.3f, 0.85f, 1.0f, 1.0f}, false, false);
        }
    }
}

void GameLook::Track(Engine& engine, Object& track, float space) {
    const float width = 3.0f * space + 0.6f;
    // The slab, its lanes and lines all lie on the ground and move with the track as it rises
    // and dips; drawn in this order, each over the one before.
    AddLook(engine, track, "Slab", Shape::Box, {width, 0.5f, TRACK_LENGTH}, {0.0f, -0.25f, TRACK_MIDDLE},
            {0.1f, 0.11f, 0.2f, 1.0f}, true);
    for (int lane = 0; lane < 3; ++lane) {
        const float x = lane == 0 ? space : (lane == 2 ? -space : 0.0f);
        const Color c = LaneColor(lane);
        AddLook(engine, track, "Lane", Shape::Quad, {space - 0.16f, 0.0f, TRACK_LENGTH}, {x, 0.005f, TRACK_MIDDLE},
                Scaled(c, 0.22f), true, false);
        // The lane's pad at the player's line: where its notes are caught.
        AddLook(engine, track, "Pad", Shape::Quad, {space - 0.2f, 0.0f, 0.7f}, {x, 0.01f, 0.0f}, Scaled(c, 0.75f), true,
                false);
    }
    for (float x : {space * 0.5f, -space * 0.5f}) {
        AddLook(engine, track, "Divider", Shape::Quad, {0.05f, 0.0f, TRACK_LENGTH}, {x, 0.012f, TRACK_MIDDLE},
                {0.55f, 0.6f, 0.8f, 1.0f}, true, false);
    }
    AddLook(engine, track, "HitLine", Shape::Quad, {width - 0.3f, 0.0f, 0.08f}, {0.0f, 0.015f, 0.36f},
            {0.95f, 0.95f, 1.0f, 1.0f}, true, false);
    // Glowing rails on both edges frame the track against the dark.
    for (float x : {width * 0.5f, -width * 0.5f}) {
        AddLook(engine, track, "Rail", Shape::Box, {0.12f, 0.16f, TRACK_LENGTH}, {x, 0.06f, TRACK_MIDDLE},
                {0.3f, 0.85f, 1.0f, 1.0f}, true, false);
    }
}

void GameLook::Notes(Engine& engine, const std::vector<Object*>& templates) {
    // Templates 0 to 2 are the normal notes of lanes 0 to 2, 3 to 5 their spinning combo form.
    for (size_t i = 0; i < templates.size() && i < 6; ++i) {
        Object& t = *templates[i];
        const Color c = LaneColor(static_cast<int>(i % 3));
        if (i < 3) {
            // A low, wide block sitting on its lane, with a bright cap that reads at a distance.
            AddLook(engine, t, "Block", Shape::Box, {1.0f, 0.3f, 0.45f}, {0.0f, 0.15f, 0.0f}, c, false);
            AddLook(engine, t, "Cap", Shape::Box, {1.02f, 0.05f, 0.47f}, {0.0f, 0.32f, 0.0f},
                    c.Mix(Color::White(), 0.55f), false, false);
        } else {
            // Combo notes: a spinning white cube ringed in the lane's colour.
            AddLook(engine, t, "Cube", Shape::Box, {0.55f, 0.55f, 0.55f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.95f, 1.0f, 1.0f},
                    false);
            AddLook(engine, t, "Ring", Shape::Box, {0.8f, 0.12f, 0.8f}, {0.0f, 0.0f, 0.0f}, c, false, false);
        }
    }
}

void GameLook::Player(Engine& engine, Object& player, Object& body) {
    // A glowing sled with a darker shadow under it; the body hops, the shadow stays.
    AddLook(engine, player, "Shadow", Shape::Quad, {1.1f, 0.0f, 0.8f}, {0.0f, 0.02f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.6f},
            true, false);
    AddLook(engine, body, "Hull", Shape::Box, {0.9f, 0.3f, 0.6f}, {0.0f, -0.2f, 0.0f}, {0.85f, 0.95f, 1.0f, 1.0f},
            false);
    AddLook(engine, body, "Glow", Shape::Box, {0.5f, 0.08f, 0.7f}, {0.0f, -0.02f, 0.0f}, {0.3f, 0.9f, 1.0f, 1.0f},
            false, false);
}

namespace {

platform::ui::Text3D& Mark3D(Engine& engine, Object& parent, const char* name, glm::vec3 at, const char* glyph,
                             float points, Color color) {
    Object& o = engine.CreateObject(name, &parent);
    o.GetTransform().localPosition = at;
    auto& text = o.AddComponent<platform::ui::Text3D>();
    text.SetText(glyph);
    text.SetFontSize(points);
    text.SetWorldUnitsPerPoint(0.011f);
    text.SetColor(color);
    return text;
}

}  // namespace

Object& GameLook::HitMark(Engine& engine, Object& parent) {
    // A bright tick over the lane's burst: caught. It rises as it fades.
    Object& root = engine.CreateObject("HitMark", &parent);
    Mark3D(engine, root, "Tick", {0.0f, 0.0f, 0.0f}, "\u2714", 88.0f, {0.6f, 1.0f, 0.7f, 1.0f});
    return root;
}

Object& GameLook::MissMark(Engine& engine, Object& parent) {
    // The note itself, broken in two and greyed: its halves come apart and sink, under a cross.
    Object& root = engine.CreateObject("MissMark", &parent);
    const Color broken{0.42f, 0.42f, 0.48f, 1.0f};
    for (const float x : {-0.27f, 0.27f}) {
        Object& half = engine.CreateObject(x < 0.0f ? "LeftHalf" : "RightHalf", &root);
        half.GetTransform().localPosition = {x, 0.0f, 0.0f};
        AddLook(engine, half, "Block", Shape::Box, {0.44f, 0.26f, 0.42f}, {0.0f, 0.13f, 0.0f}, broken, false);
    }
    Mark3D(engine, root, "Cross", {0.0f, 0.75f, 0.0f}, "\u2716", 56.0f, {1.0f, 0.42f, 0.42f, 1.0f});
    return root;
}

void GameLook::Booster(Engine& engine, BoosterBar& booster) {
    Object* fill = booster.boosterBar.Get();
    if (!fill) return;
    // The bar fills along the track beside it: its depth is the fill, from its back end forward.
    auto& look = fill->AddComponent<Look>();
    // Scaled by the bar's own scale (0.3 wide and high, 0 to 1 deep): a full bar runs 6 units
    // along the track, long enough to read from the corner of the eye.
    look.size = glm::vec3(1.0f, 0.8f, 6.0f);
    look.offset = glm::vec3(0.0f, 0.4f, 3.0f);
    look.color = {0.35f, 1.0f, 0.75f, 1.0f};
    look.lit = false;
    // An empty frame shows how far the bar has to go (scale z 1 is a full bar).
    Object& frame = engine.CreateObject("BoosterFrame", &booster.GetObject());
    frame.GetTransform().localPosition = fill->GetTransform().localPosition;
    auto& frameLook = frame.AddComponent<Look>();
    frameLook.shape = Shape::Quad;
    frameLook.size = {0.45f, 0.0f, 6.2f};
    frameLook.offset = {0.0f, 0.0f, 3.0f};
    frameLook.color = {0.2f, 0.25f, 0.4f, 0.8f};
    frameLook.ground = true;
    frameLook.lit = false;
    if (auto* glow = booster.boosterParticle.Get()) {
        glow->GetTransform().localPosition = fill->GetTransform().localPosition + glm::vec3(0.0f, 0.3f, 0.3f);
    }
    if (auto* label = booster.boostTextDisplay.Get()) {
        label->SetFontSize(40.0f);
        label->SetWorldUnitsPerPoint(0.012f);
    }
}

void GameLook::Hud(Engine& engine, NoteScore& score) {
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color soft{0.75f, 0.8f, 0.95f, 1.0f};
    StyleText(score.scoreText.Get(), 46.0f, white);
    StyleText(score.comboText.Get(), 26.0f, {1.0f, 0.85f, 0.35f, 1.0f});
    StyleText(score.starText.Get(), 28.0f, soft);
    StyleText(score.timerText.Get(), 28.0f, soft);
    // The song's progress runs along the top edge; the hit share under the percentage.
    if (auto* bar = score.songProgressBar.Get()) bar->GetTransform().localPosition = {0.5f, 0.014f, 0.0f};
    StyleBar(score.songProgressBar.Get(), {700.0f, 8.0f}, {0.3f, 0.85f, 1.0f, 1.0f});
    StyleBar(score.starProgressBar.Get(), {170.0f, 8.0f}, {1.0f, 0.82f, 0.18f, 1.0f});
    if (auto* t = score.scoreText.Get()) t->GetTransform().localPosition = {0.5f, 0.075f, 0.0f};
    if (auto* t = score.comboText.Get()) {
        t->GetTransform().localPosition = {0.5f, 0.14f, 0.0f};
        // A bare number under the score reads as anything: it says what it counts, and hides
        // with it (it is the number's child).
        Label(engine, t->GetObject(), "StreakCaption", {0.0f, 0.0f}, 16.0f, {1.0f, 0.85f, 0.35f, 0.7f},
              "hits in a row");
    }
    PlaceHud(engine, score);
    // A window turned in the middle of a song moves the figures to its new sides; the game goes on.
    if (auto* t = score.scoreText.Get()) {
        Object* canvas = t->GetObject().Parent();
        auto& relayout = canvas->AddComponent<platform::ui::Relayout>();
        platform::Ref<NoteScore> ref = &score;
        relayout.arrange = [&engine, ref](glm::vec2) {
            if (ref) PlaceHud(engine, *ref.Get());
        };
    }
}

void GameLook::PlaceHud(Engine& engine, NoteScore& score) {
    // The corners' figures 128 points in from the sides (a tenth of a wide screen), so an upright
    // one keeps them whole.
    if (auto* bar = score.starProgressBar.Get())
        bar->GetTransform().localPosition = glm::vec3(FromSide(engine, -128.0f, 0.1f), 0.0f);
    if (auto* t = score.starText.Get())
        t->GetTransform().localPosition = glm::vec3(FromSide(engine, -128.0f, 0.06f), 0.0f);
    if (auto* t = score.timerText.Get())
        t->GetTransform().localPosition = glm::vec3(FromSide(engine, 128.0f, 0.06f), 0.0f);
    // The streak's caption 26 points under its number, whatever share of the height that is.
    if (auto* t = score.comboText.Get()) {
        for (platform::Transform* child : t->GetObject().GetTransform().Children()) {
            if (child->GetObject().Name() == "StreakCaption")
                child->localPosition = {0.0f, 26.0f / ScreenPoints(engine).y, 0.0f};
        }
    }
}

void GameLook::FinishButton(Engine& engine, Object& finish, spectrail::PauseOverlay& pause, bool touch) {
    finish.AddComponent<platform::ui::Canvas>().SetSortOrder(FINISH_ORDER);
    if (touch) {
        // The thumbs rest on the lower halves: a finish there would end games by accident.
        platform::ui::Button& control = MakeButton(engine, finish, "PauseControl",
                                                   {1.0f - TOUCH_BUTTON_X, TOUCH_BUTTON_Y}, {150.0f, 48.0f}, "Pause");
        control.SetKeyFocusable(false);  // P and Escape are its keys
        control.AddListener([&pause] { pause.TogglePause(); });
        return;
    }
    platform::ui::Button& button =
        MakeButton(engine, finish, "FinishControl", FromSide(engine, -128.0f, 0.93f), {170.0f, 52.0f}, "Finish");
    // Both bottom corners' buttons stay 128 points in from their sides on any shape.
    auto& relayout = finish.AddComponent<platform::ui::Relayout>();
    platform::Ref<Object> self = &finish;
    relayout.arrange = [&engine, self](glm::vec2) {
        if (!self) return;
        for (platform::Transform* child : self->GetTransform().Children()) {
            const std::string& name = child->GetObject().Name();
            if (name == "FinishControl") child->localPosition = glm::vec3(FromSide(engine, -128.0f, 0.93f), 0.0f);
            if (name == "ComboControl") child->localPosition = glm::vec3(FromSide(engine, 128.0f, 0.93f), 0.0f);
        }
    };
    // The arrow keys steer in a game: a focus walking onto Finish would end it on Return.
    button.SetKeyFocusable(false);
    // Ending early is the player's call: the game ends as at the song's end, with the panel.
    button.AddListener([] {
        if (GameManager* gm = GameManager::I(); gm && !gm->IsGameOVer) gm->GameOver();
    });
}

void GameLook::ComboButton(Engine& engine, Object& finish, ComboControl& combo, bool touch) {
    // Across from the finish (or pause) button.
    const glm::vec2 at = touch ? glm::vec2{TOUCH_BUTTON_X, TOUCH_BUTTON_Y} : FromSide(engine, 128.0f, 0.93f);
    const glm::vec2 size = touch ? glm::vec2{150.0f, 48.0f} : glm::vec2{170.0f, 52.0f};
    platform::ui::Button& button = MakeButton(engine, finish, "ComboControl", at, size, "Combo");
    button.SetKeyFocusable(false);  // Space is its key; the arrows steer
    button.AddListener([&combo] { combo.Press(); });
}

void GameLook::SideControls(Engine& engine, PlayerInputHandler& input) {
    if (!input.inputMobile) return;
    Object& root = engine.CreateObject("SideControls");
    root.AddComponent<platform::ui::Canvas>().SetSortOrder(SIDE_ORDER);
    for (const bool right : {false, true}) {
        Object& o = engine.CreateObject(right ? "RightControl" : "LeftControl", &root);
        o.AddComponent<platform::ui::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        auto& side = o.AddComponent<SideControl>();
        side.right = right;
        side.top = TOUCH_BUTTON_Y + 0.06f;  // below the row of buttons: a tap is never both
        // Lane 0 is the right one: a hold there leans right, letting go comes back.
        auto& control = o.AddComponent<platform::ui::Button>();
        control.SetKeyFocusable(false);  // the keys lean by themselves
        control.SetHoldListener([&input, right](bool held) { right ? input.TurnRight(held) : input.TurnLeft(held); });
        Label(engine, root, right ? "RightArrow" : "LeftArrow", {right ? 0.95f : 0.05f, 0.62f}, 56.0f,
              {0.75f, 0.85f, 1.0f, 0.35f}, right ? "\u25B6" : "\u25C0");
    }
}

void GameLook::ResultBackdrop(Engine& engine, Object& panel) {
    panel.GetComponent<platform::ui::Canvas>()->SetSortOrder(RESULT_ORDER);
    Object& dim = engine.CreateObject("ResultDim", &panel);
    dim.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    auto& shade = dim.AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});  // the whole window, whatever its shape
    shade.SetColor({0.0f, 0.0f, 0.02f, 0.55f});
    Object& card = engine.CreateObject("ResultCard", &panel);
    card.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    auto& image = card.AddComponent<platform::ui::Image>();
    image.SetSize({660.0f, 520.0f});
    image.SetColor({0.07f, 0.08f, 0.16f, 0.96f});
    Label(engine, panel, "ResultTitle", Mid(engine, 0.0f, 0.2f), 30.0f, {0.3f, 0.85f, 1.0f, 1.0f}, "RESULTS");
    // The card and every line on it keep together around the middle when the window turns.
    platform::ui::KeepCentred::Attach(engine, panel);
}

void GameLook::ResultPanel(Engine& engine, GameOver& result, bool touch) {
    // The lines from the song's name down, spaced to the card; the buttons and the badge below.
    const float rows[] = {0.28f, 0.37f, 0.45f, 0.51f, 0.57f, 0.63f};
    platform::ui::Text* lines[] = {result.songText.Get(), result.scoreText.Get(),  result.accuracyText.Get(),
                                   result.hitsText.Get(), result.streakText.Get(), result.comboText.Get()};
    for (int i = 0; i < 6; ++i) {
        if (!lines[i]) continue;
        lines[i]->GetTransform().localPosition = glm::vec3(Mid(engine, 0.0f, rows[i]), 0.0f);
        lines[i]->SetFitWidth(620.0f);  // inside the card, however long the song's name
    }
    StyleText(result.songText.Get(), 34.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    StyleText(result.scoreText.Get(), 40.0f, {1.0f, 0.82f, 0.18f, 1.0f});
    for (auto* t :
         {result.accuracyText.Get(), result.hitsText.Get(), result.streakText.Get(), result.comboText.Get()}) {
        StyleText(t, 26.0f, {0.8f, 0.85f, 1.0f, 1.0f});
    }
    if (Object* badge = result.newRecord.Get()) {
        badge->GetTransform().localPosition = glm::vec3(Mid(engine, 0.0f, 0.81f), 0.0f);
        StyleText(badge->GetComponent<platform::ui::Text>(), 30.0f, {1.0f, 0.45f, 0.75f, 1.0f});
    }
    // The next song or once more: the two ways on from a result, side by side, the way back
    // first in the keys' reading order as it always was.
    platform::ui::Button& back = MakeButton(engine, result.GetObject(), "BackToMenu", Mid(engine, -153.6f, 0.72f),
                                            {240.0f, 58.0f}, "Back to Menu");
    back.AddListener([] {
        if (GameManager* gm = GameManager::I()) gm->QuitGame();
    });
    platform::ui::Button& retry =
        MakeButton(engine, result.GetObject(), "ResultRetry", Mid(engine, 153.6f, 0.72f), {240.0f, 58.0f},
                   touch ? "Retry" : "Retry (R)");  // the key only where a keyboard plays
    retry.AddListener([] {
        if (GameManager* gm = GameManager::I()) gm->RetryGame();
    });
}

spectrail::PauseOverlay& GameLook::PauseOverlay(Engine& engine, bool touch) {
    Object& root = engine.CreateObject("Pause");
    Object& overlay = engine.CreateObject("PauseOverlay", &root);
    overlay.AddComponent<platform::ui::Canvas>().SetSortOrder(PAUSE_ORDER);
    Object& dim = engine.CreateObject("PauseDim", &overlay);
    dim.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    auto& shade = dim.AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});
    shade.SetColor({0.0f, 0.0f, 0.03f, 0.6f});
    Label(engine, overlay, "PausedText", Mid(engine, 0.0f, 0.44f), 72.0f, {1.0f, 1.0f, 1.0f, 1.0f}, "Paused");
    // Fingers have the buttons below; keys are named only where a keyboard plays.
    Label(engine, overlay, "PausedHint", Mid(engine, 0.0f, 0.56f), 24.0f, {0.75f, 0.8f, 0.95f, 1.0f},
          touch ? "Tap Go on to play on, Retry to start again" : "P or Escape to go on, R to retry")
        .SetWrapWidth(660.0f);
    platform::ui::KeepCentred::Attach(engine, overlay);
    auto& control = root.AddComponent<spectrail::PauseOverlay>();
    control.overlay = &overlay;
    // A finger or a mouse gets the same ways out of the pause as the keys and the finish button.
    platform::ui::Button& goOn =
        MakeButton(engine, overlay, "PauseGoOn", Mid(engine, -102.4f, 0.68f), {170.0f, 52.0f}, "Go on");
    goOn.SetWorksWhilePaused(true);
    goOn.AddListener([&control] { control.TogglePause(); });
    // Retry under the two, as far from Go on as Finish is: none is pressed for another.
    platform::ui::Button& retry =
        MakeButton(engine, overlay, "PauseRetry", Mid(engine, 0.0f, 0.78f), {170.0f, 52.0f}, "Retry");
    retry.SetWorksWhilePaused(true);
    retry.AddListener([&control] { control.Retry(); });
    platform::ui::Button& finish =
        MakeButton(engine, overlay, "PauseFinish", Mid(engine, 102.4f, 0.68f), {170.0f, 52.0f}, "Finish");
    finish.SetWorksWhilePaused(true);
    finish.AddListener([&control] { control.Finish(); });
    return control;
}

}  // namespace spectrail
