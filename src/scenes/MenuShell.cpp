#include "scenes/MenuShell.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/Text.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "scenes/MenuLook.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/ShellObjects.h"
#include "shell/ChartStylePicker.h"
#include "shell/DifficulityUI.h"
#include "shell/OptionsPanel.h"
#include "shell/QuitDialog.h"
#include "shell/VortelURL.h"

namespace spectrail {

namespace {

using platform::Engine;
using platform::Object;
using platform::ui::Color;
using Look = MenuLook;

// The shell's controls sit on the menu's window in the strip above its sort bar (which sits at
// 19 % of the height), clear of the right-hand corner the song list keeps for itself.
// The quit dialog's answers: No a calm grey, Yes the red of leaving.
const Color NO_COLOR{0.28f, 0.32f, 0.42f, 1.0f};
const Color YES_COLOR{0.62f, 0.20f, 0.26f, 1.0f};
// The five difficulties warm from a calm green to a hot red, so the chosen one reads at a glance.
const Color DIFF_COLORS[] = {{0.25f, 0.75f, 0.45f, 1.0f}, {0.25f, 0.65f, 0.85f, 1.0f}, {0.85f, 0.70f, 0.20f, 1.0f},
                             {0.92f, 0.45f, 0.20f, 1.0f}, {0.88f, 0.20f, 0.30f, 1.0f}};
const Color FADED{0.22f, 0.24f, 0.32f, 1.0f};
// Dialogs sit above the song list's play box (10) and loading panel (20).
constexpr int SHELL_SORT = 5;
constexpr int OPTIONS_SORT = 30;
constexpr int QUIT_SORT = 40;

platform::ui::Text& Label(Engine& engine, Object& parent, const std::string& name, glm::vec3 at,
                          const std::string& text, float size, const Color& color = MenuLook::INK) {
    return MenuLook::Label(MenuLook::Child(engine, parent, name, at), text, size, color);
}

Object& PushButton(Engine& engine, Object& parent, const std::string& name, glm::vec3 at, glm::vec2 size,
                   const std::string& caption, const Color& color, std::function<void()> press) {
    Object& o = MenuLook::Child(engine, parent, name, at);
    MenuLook::Box(o, size, color);
    o.AddComponent<platform::ui::Button>().AddListener(std::move(press));
    Label(engine, o, "Caption", {0.0f, 0.0f, 0.0f}, caption, std::min(size.y * 0.5f, 20.0f));
    return o;
}

glm::vec3 Offset(float xPoints, float yShare) { return {xPoints / Look::SCREEN_WIDTH, yShare, 0.0f}; }

void BuildPicker(Engine& engine, Object& bar) {
    Object& o = Look::Child(engine, bar, "DifficulityUI", {0.0f, 0.0f, 0.0f});
    o.SetActive(false);
    auto& picker = o.AddComponent<DifficulityUI>();
    const char* names[] = {"BABY", "EASY", "MEDIUM", "HARD", "EXPERT"};
    platform::Ref<DifficulityUI> ref = &picker;
    for (int i = 0; i < 5; ++i) {
        // Centred on 45 % of the width, 110 points apart: wide enough for MEDIUM and EXPERT.
        const glm::vec3 at = glm::vec3(0.45f, 0.065f, 0.0f) + Offset((i - 2) * 110.0f, 0.0f);
        picker.btn.push_back(&PushButton(engine, o, std::string("Diff") + names[i], at, {104.0f, 40.0f}, names[i],
                                         DIFF_COLORS[i], [ref, i, &engine] {
                                             if (ref) ref->SetDiff(i);
                                             // The rows show the bests at the chosen difficulty.
                                             if (MusicHome* home = MenuScene::Home(engine)) {
                                                 for (auto& item : home->MusicItemList) {
                                                     if (item) item->Touch();
                                                 }
                                             }
                                         }));
    }
    // One faded colour for every button not chosen.
    picker.fadeBtnColor = {FADED};
    o.SetActive(true);
}

void BuildStylePicker(Engine& engine, Object& bar) {
    Object& o = Look::Child(engine, bar, "ChartStylePicker", {0.0f, 0.0f, 0.0f});
    o.SetActive(false);
    auto& styles = o.AddComponent<ChartStylePicker>();
    platform::Ref<ChartStylePicker> ref = &styles;
    Label(engine, o, "StyleLabel", glm::vec3(0.45f, 0.125f, 0.0f) + Offset(-175.0f, 0.0f), "Chart style", 20.0f,
          Look::DIM);
    const char* names[] = {"Classic", "Tuned"};
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = glm::vec3(0.45f, 0.125f, 0.0f) + Offset(-46.0f + i * 92.0f, 0.0f);
        styles.btn.push_back(&PushButton(engine, o, std::string("Style") + names[i], at, {86.0f, 30.0f}, names[i],
                                         Look::ACCENT, [ref, i] {
                                             if (ref) ref->SetStyle(i);
                                         }));
    }
    styles.fadeColor = FADED;
    o.SetActive(true);
}

Object& BuildQuitDialog(Engine& engine, QuitDialog*& out) {
    Object& canvas = engine.CreateObject("QuitDialogCanvas");
    canvas.AddComponent<platform::ui::Canvas>().SetSortOrder(QUIT_SORT);
    Object& dialog = Look::Child(engine, canvas, "QuitDialogPanel", {0.0f, 0.0f, 0.0f});
    auto& shade = Look::Child(engine, dialog, "Shade", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});
    shade.SetColor(Look::SHADE);
    auto& box = Look::Child(engine, dialog, "Box", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    box.SetSize({520.0f, 240.0f});
    box.SetColor(Look::PANEL);
    Label(engine, dialog, "Question", {0.5f, 0.43f, 0.0f}, "Quit Spectrail?", 36.0f);
    Label(engine, dialog, "Note", {0.5f, 0.5f, 0.0f}, "Your songs and scores stay saved.", 22.0f, Look::DIM);
    auto& quit = engine.CreateObject("QuitDialog").AddComponent<QuitDialog>();
    quit.dialog = &dialog;
    platform::Ref<QuitDialog> ref = &quit;
    PushButton(engine, dialog, "QuitNoButton", glm::vec3(0.5f, 0.59f, 0.0f) + Offset(-110.0f, 0.0f), {180.0f, 52.0f}, "No",
               NO_COLOR, [ref] {
                   if (ref) ref->No();
               });
    PushButton(engine, dialog, "QuitYesButton", glm::vec3(0.5f, 0.59f, 0.0f) + Offset(110.0f, 0.0f), {180.0f, 52.0f},
               "Yes", YES_COLOR, [ref] {
                   if (ref) ref->Yes();
               });
    // The panel starts hidden, as the dialog expects.
    dialog.SetActive(false);
    out = &quit;
    return dialog;
}

// One row of the options panel: its name on the left, a value, and a minus and plus button.
platform::ui::Text& StepperRow(Engine& engine, Object& panel, const std::string& name, float y,
                               std::function<void(int)> step) {
    Label(engine, panel, name + "Name", glm::vec3(0.5f, y, 0.0f) + Offset(-170.0f, 0.0f), name, 26.0f, Look::DIM);
    PushButton(engine, panel, name + "Down", glm::vec3(0.5f, y, 0.0f) + Offset(30.0f, 0.0f), {48.0f, 44.0f}, "-",
               Look::QUIET, [step] { step(-1); });
    auto& value = Label(engine, panel, name + "Value", glm::vec3(0.5f, y, 0.0f) + Offset(110.0f, 0.0f), "", 26.0f);
    PushButton(engine, panel, name + "Up", glm::vec3(0.5f, y, 0.0f) + Offset(190.0f, 0.0f), {48.0f, 44.0f}, "+",
               Look::QUIET, [step] { step(1); });
    return value;
}

// A row of the options panel that switches something on or off: its name, and a button that
// shows the state and switches it.
platform::ui::Text* ToggleRow(Engine& engine, Object& panel, const std::string& id, const std::string& name, float y,
                              std::function<void()> toggle) {
    Label(engine, panel, id + "Name", glm::vec3(0.5f, y, 0.0f) + Offset(-170.0f, 0.0f), name, 26.0f, Look::DIM);
    Object& button = PushButton(engine, panel, id + "Toggle", glm::vec3(0.5f, y, 0.0f) + Offset(110.0f, 0.0f),
                                {120.0f, 44.0f}, "", Look::QUIET, std::move(toggle));
    return button.GetComponentInChildren<platform::ui::Text>();
}

Object& BuildOptions(Engine& engine, OptionsPanel*& out) {
    Object& canvas = engine.CreateObject("OptionsCanvas");
    canvas.AddComponent<platform::ui::Canvas>().SetSortOrder(OPTIONS_SORT);
    Object& panel = Look::Child(engine, canvas, "OptionsPanelBox", {0.0f, 0.0f, 0.0f});
    auto& shade = Look::Child(engine, panel, "Shade", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});
    shade.SetColor(Look::SHADE);
    auto& box = Look::Child(engine, panel, "Box", {0.5f, 0.52f, 0.0f}).AddComponent<platform::ui::Image>();
    box.SetSize({560.0f, 490.0f});
    box.SetColor(Look::PANEL);
    Label(engine, panel, "Title", {0.5f, 0.24f, 0.0f}, "Options", 36.0f);
    auto& options = engine.CreateObject("OptionsPanel").AddComponent<OptionsPanel>();
    options.panel = &panel;
    platform::Ref<OptionsPanel> ref = &options;
    options.musicText = &StepperRow(engine, panel, "Music", 0.35f, [ref](int s) {
        if (ref) ref->ChangeMusic(s);
    });
    options.effectsText = &StepperRow(engine, panel, "Effects", 0.44f, [ref](int s) {
        if (ref) ref->ChangeEffects(s);
    });
    options.fullscreenText = ToggleRow(engine, panel, "Fullscreen", "Full screen", 0.53f, [ref] {
        if (ref) ref->ToggleFullscreen();
    });
    options.touchText = ToggleRow(engine, panel, "Touch", "Touch play", 0.62f, [ref] {
        if (ref) ref->ToggleTouch();
    });
    options.openCalibration = [&engine] { engine.LoadScene(CALIBRATION_SCENE); };
    PushButton(engine, panel, "CalibrateButton", {0.5f, 0.72f, 0.0f}, {360.0f, 48.0f}, "Calibrate audio offset",
               Look::ACCENT, [ref] {
                   if (ref) ref->Calibrate();
               });
    PushButton(engine, panel, "CloseOptions", {0.5f, 0.81f, 0.0f}, {180.0f, 48.0f}, "Close", NO_COLOR, [ref] {
        if (ref) ref->Hide();
    });
    out = &options;
    return panel;
}

// The song list's modal layer learns of the shell's dialogs, so one rule decides what can be
// pressed: while any dialog is open, nothing on a canvas beneath it can (the quit dialog's
// canvas lies over the options panel's, so it covers that too).
void CoverWithDialogs(Engine& engine, Object& quitPanel, Object& optionsPanel) {
    Object* o = engine.Find("MenuModality");
    auto* layer = o ? o->GetComponent<platform::ui::ModalLayer>() : nullptr;
    if (!layer) return;
    layer->panels.push_back(&quitPanel);
    layer->panels.push_back(&optionsPanel);
}

}  // namespace

void MenuShell::Build(Engine& engine) {
    // A menu opened without the splash (a test, a command) still has its advertising manager.
    ShellObjects::PlaceAds(engine);
    Object& bar = engine.CreateObject("MenuShell");
    bar.AddComponent<platform::ui::Canvas>().SetSortOrder(SHELL_SORT);
    BuildPicker(engine, bar);
    BuildStylePicker(engine, bar);
    OptionsPanel* options = nullptr;
    Object& optionsPanel = BuildOptions(engine, options);
    platform::Ref<OptionsPanel> optionsRef = options;
    PushButton(engine, bar, "OptionsButton", glm::vec3(0.45f, 0.125f, 0.0f) + Offset(150.0f, 0.0f), {110.0f, 30.0f},
               "Options", Look::QUIET, [optionsRef] {
                   if (optionsRef) optionsRef->Show();
               });
    auto& link = Look::Child(engine, bar, "HelpLink", {0.0f, 0.0f, 0.0f}).AddComponent<VortelURL>();
    link.url = ShellObjects::HelpUrl();
    platform::Ref<VortelURL> linkRef = &link;
    PushButton(engine, bar, "HelpButton", glm::vec3(0.45f, 0.125f, 0.0f) + Offset(262.0f, 0.0f), {90.0f, 30.0f}, "Help",
               Look::QUIET, [linkRef] {
                   if (linkRef) linkRef->OpenURL();
               });
    QuitDialog* quit = nullptr;
    Object& quitPanel = BuildQuitDialog(engine, quit);
    quit->escapeClosesFirst = {&optionsPanel};
    CoverWithDialogs(engine, quitPanel, optionsPanel);
    // The menu fades in from black, from the splash's fade-out or the game's end.
    ShellObjects::PlaceFade(engine, true);
}

}  // namespace spectrail
