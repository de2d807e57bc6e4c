#include "scenes/MenuShell.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/host/BrowserPage.h"
#include "platform/storage/ShippedFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/Text.h"
#include "scenes/MenuLook.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/ShellObjects.h"
#include "shell/ChartStylePicker.h"
#include "shell/DifficulityUI.h"
#include "shell/HelpPanel.h"
#include "shell/KeyBindingsPanel.h"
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
// 19 % of the height on a wide screen, 300 points down an upright one): the difficulties, the
// chart style under them, and Options and Help under the song list's "+ Add Songs" corner.
// The quit dialog's answers: No a calm grey, Yes the red of leaving.
const Color NO_COLOR{0.28f, 0.32f, 0.42f, 1.0f};
const Color YES_COLOR{0.62f, 0.20f, 0.26f, 1.0f};
// The five difficulties warm from a calm green to a hot red, so the chosen one reads at a glance;
// each deep enough that its white caption stands out on it (4:1 and more).
const Color DIFF_COLORS[] = {{0.16f, 0.55f, 0.32f, 1.0f},
                             {0.14f, 0.45f, 0.70f, 1.0f},
                             {0.66f, 0.46f, 0.04f, 1.0f},
                             {0.80f, 0.34f, 0.10f, 1.0f},
                             {0.75f, 0.14f, 0.24f, 1.0f}};
const Color FADED{0.22f, 0.24f, 0.32f, 1.0f};
// Dialogs sit above the song list's play box (10) and loading panel (20).
constexpr int SHELL_SORT = 5;
constexpr int OPTIONS_SORT = 30;
constexpr int KEYS_SORT = 35;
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
    Label(engine, o, "Caption", {0.0f, 0.0f, 0.0f}, caption, std::min(size.y * 0.5f, 20.0f)).SetFitWidth(size.x - 8.0f);
    return o;
}

// Where the shell's rows sit: shares of the window on a wide screen, as they always were; bands
// in points from the top on an upright one.
struct ShellBands {
    glm::vec2 picker, style, options;  // each row's centre, in points from the top-left

    static ShellBands For(const Look::Frame& f) {
        if (!f.Portrait()) {
            return {{0.45f * f.width, 0.065f * f.height},
                    {0.45f * f.width, 0.125f * f.height},
                    {0.88f * f.width - 55.0f, 96.0f}};  // under "+ Add Songs", flush with its edges
        }
        return {{f.width * 0.5f, 175.0f}, {f.width * 0.5f + 60.0f, 235.0f}, {f.width - 200.0f, 110.0f}};
    }
};

// A place on a centred dialog, laid out on the 720-point-high wide screen: `x` points from the
// middle and `yShare` of that height. An upright window keeps the dialog as compact around its
// middle as the wide one does.
glm::vec3 Mid(const Look::Frame& f, float x, float yShare) {
    return f.At(f.width * 0.5f + x, f.height * 0.5f + (yShare - 0.5f) * Look::SCREEN_HEIGHT);
}

void BuildPicker(Engine& engine, Object& bar, const Look::Frame& f, const ShellBands& bands) {
    Object& o = Look::Child(engine, bar, "DifficulityUI", {0.0f, 0.0f, 0.0f});
    o.SetActive(false);
    auto& picker = o.AddComponent<DifficulityUI>();
    const char* names[] = {"BABY", "EASY", "MEDIUM", "HARD", "EXPERT"};
    platform::Ref<DifficulityUI> ref = &picker;
    for (int i = 0; i < 5; ++i) {
        // 110 points apart: wide enough for MEDIUM and EXPERT.
        const glm::vec3 at = f.At(bands.picker.x + (i - 2) * 110.0f, bands.picker.y);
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

void BuildStylePicker(Engine& engine, Object& bar, const Look::Frame& f, const ShellBands& bands) {
    Object& o = Look::Child(engine, bar, "ChartStylePicker", {0.0f, 0.0f, 0.0f});
    o.SetActive(false);
    auto& styles = o.AddComponent<ChartStylePicker>();
    platform::Ref<ChartStylePicker> ref = &styles;
    Label(engine, o, "StyleLabel", f.At(bands.style.x - 175.0f, bands.style.y), "Chart style", 20.0f, Look::DIM);
    const char* names[] = {"Classic", "Tuned"};
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = f.At(bands.style.x - 46.0f + i * 92.0f, bands.style.y);
        styles.btn.push_back(&PushButton(engine, o, std::string("Style") + names[i], at, {86.0f, 30.0f}, names[i],
                                         Look::ACCENT, [ref, i] {
                                             if (ref) ref->SetStyle(i);
                                         }));
    }
    styles.fadeColor = FADED;
    o.SetActive(true);
}

Object& BuildQuitDialog(Engine& engine, QuitDialog*& out, const Look::Frame& f) {
    Object& canvas = engine.CreateObject("QuitDialogCanvas");
    canvas.AddComponent<platform::ui::Canvas>().SetSortOrder(QUIT_SORT);
    Object& dialog = Look::Child(engine, canvas, "QuitDialogPanel", {0.0f, 0.0f, 0.0f});
    auto& shade = Look::Child(engine, dialog, "Shade", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});
    shade.SetColor(Look::SHADE);
    auto& box = Look::Child(engine, dialog, "Box", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    box.SetSize({520.0f, 240.0f});
    box.SetColor(Look::PANEL);
    Label(engine, dialog, "Question", Mid(f, 0.0f, 0.43f), "Quit Spectrail?", 36.0f).SetFitWidth(500.0f);
    Label(engine, dialog, "Note", Mid(f, 0.0f, 0.5f), "Your songs and scores stay saved.", 22.0f, Look::DIM)
        .SetWrapWidth(480.0f);
    auto& quit = engine.CreateObject("QuitDialog").AddComponent<QuitDialog>();
    quit.dialog = &dialog;
    platform::Ref<QuitDialog> ref = &quit;
    PushButton(engine, dialog, "QuitNoButton", Mid(f, -110.0f, 0.59f), {180.0f, 52.0f}, "No", NO_COLOR, [ref] {
        if (ref) ref->No();
    });
    PushButton(engine, dialog, "QuitYesButton", Mid(f, 110.0f, 0.59f), {180.0f, 52.0f}, "Yes", YES_COLOR, [ref] {
        if (ref) ref->Yes();
    });
    // A window turned under the question keeps it whole around the new middle.
    platform::ui::KeepCentred::Attach(engine, dialog);
    // The panel starts hidden, as the dialog expects.
    dialog.SetActive(false);
    out = &quit;
    return dialog;
}

// The options rows' names start at one edge, so they read as one column.
platform::ui::Text& RowName(Engine& engine, Object& panel, const Look::Frame& f, const std::string& id,
                            const std::string& name, float y) {
    auto& label = Label(engine, panel, id + "Name", Mid(f, -250.0f, y), name, 26.0f, Look::DIM);
    label.SetAlignment(platform::ui::TextAlignment::Left);
    label.SetFitWidth(230.0f);
    return label;
}

// One row of the options panel: its name on the left, a value, and a minus and plus button.
platform::ui::Text& StepperRow(Engine& engine, Object& panel, const Look::Frame& f, const std::string& name, float y,
                               std::function<void(int)> step) {
    RowName(engine, panel, f, name, name, y);
    PushButton(engine, panel, name + "Down", Mid(f, 30.0f, y), {48.0f, 44.0f}, "-", Look::QUIET, [step] { step(-1); });
    auto& value = Label(engine, panel, name + "Value", Mid(f, 110.0f, y), "", 26.0f);
    PushButton(engine, panel, name + "Up", Mid(f, 190.0f, y), {48.0f, 44.0f}, "+", Look::QUIET, [step] { step(1); });
    return value;
}

// A row of the options panel that switches something on or off: its name, and a button that
// shows the state and switches it.
platform::ui::Text* ToggleRow(Engine& engine, Object& panel, const Look::Frame& f, const std::string& id,
                              const std::string& name, float y, std::function<void()> toggle) {
    RowName(engine, panel, f, id, name, y);
    Object& button = PushButton(engine, panel, id + "Toggle", Mid(f, 110.0f, y), {120.0f, 44.0f}, "", Look::QUIET,
                                std::move(toggle));
    return button.GetComponentInChildren<platform::ui::Text>();
}

// A panel over the menu on a canvas of its own (NAMECanvas, sorted at `order`): the window
// shaded behind it and a box of `size` at `boxAt`, all keeping their points from the middle
// when the window turns. The panel's object is NAMEPanelBox.
Object& ShadedPanel(Engine& engine, const std::string& name, int order, glm::vec3 boxAt, glm::vec2 size) {
    Object& canvas = engine.CreateObject(name + "Canvas");
    canvas.AddComponent<platform::ui::Canvas>().SetSortOrder(order);
    Object& panel = Look::Child(engine, canvas, name + "PanelBox", {0.0f, 0.0f, 0.0f});
    platform::ui::KeepCentred::Attach(engine, panel);
    auto& shade = Look::Child(engine, panel, "Shade", {0.5f, 0.5f, 0.0f}).AddComponent<platform::ui::Image>();
    shade.SetSize({4000.0f, 4000.0f});
    shade.SetColor(Look::SHADE);
    auto& box = Look::Child(engine, panel, "Box", boxAt).AddComponent<platform::ui::Image>();
    box.SetSize(size);
    box.SetColor(Look::PANEL);
    return panel;
}

Object& BuildOptions(Engine& engine, OptionsPanel*& out, const Look::Frame& f) {
    Object& panel = ShadedPanel(engine, "Options", OPTIONS_SORT, Mid(f, 0.0f, 0.52f), {560.0f, 490.0f});
    Label(engine, panel, "Title", Mid(f, 0.0f, 0.24f), "Options", 36.0f);
    auto& options = engine.CreateObject("OptionsPanel").AddComponent<OptionsPanel>();
    options.panel = &panel;
    platform::Ref<OptionsPanel> ref = &options;
    options.musicText = &StepperRow(engine, panel, f, "Music", 0.35f, [ref](int s) {
        if (ref) ref->ChangeMusic(s);
    });
    options.effectsText = &StepperRow(engine, panel, f, "Effects", 0.44f, [ref](int s) {
        if (ref) ref->ChangeEffects(s);
    });
    options.fullscreenText = ToggleRow(engine, panel, f, "Fullscreen", "Full screen", 0.53f, [ref] {
        if (ref) ref->ToggleFullscreen();
    });
    options.touchText = ToggleRow(engine, panel, f, "Touch", "Touch play", 0.62f, [ref] {
        if (ref) ref->ToggleTouch();
    });
    options.openCalibration = [&engine] { engine.LoadScene(CALIBRATION_SCENE); };
    PushButton(engine, panel, "CalibrateButton", Mid(f, 0.0f, 0.72f), {360.0f, 48.0f}, "Calibrate audio offset",
               Look::ACCENT, [ref] {
                   if (ref) ref->Calibrate();
               });
    PushButton(engine, panel, "CloseOptions", Mid(f, 0.0f, 0.81f), {180.0f, 48.0f}, "Close", NO_COLOR, [ref] {
        if (ref) ref->Hide();
    });
    out = &options;
    return panel;
}

// The Keys panel over the options: a row per action with its name, its key and its pad button;
// a press of either waits for the new one.
Object& BuildKeyBindings(Engine& engine, const Look::Frame& f) {
    Object& panel = ShadedPanel(engine, "KeyBindings", KEYS_SORT, Mid(f, 0.0f, 0.52f), {640.0f, 470.0f});
    Label(engine, panel, "Title", Mid(f, 0.0f, 0.26f), "Keys", 36.0f);
    Label(engine, panel, "KeyHeader", Mid(f, 50.0f, 0.34f), "Key", 22.0f, Look::DIM);
    Label(engine, panel, "PadHeader", Mid(f, 230.0f, 0.34f), "Pad", 22.0f, Look::DIM);
    auto& keys = engine.CreateObject("KeyBindingsPanel").AddComponent<KeyBindingsPanel>();
    keys.panel = &panel;
    platform::Ref<KeyBindingsPanel> ref = &keys;
    for (int i = 0; i < PlayerSettings::ACTIONS; ++i) {
        const auto action = static_cast<PlayerSettings::Action>(i);
        const float y = 0.42f + 0.09f * static_cast<float>(i);
        const std::string id = std::string("Bind") + std::to_string(i);
        auto& name =
            Label(engine, panel, id + "Name", Mid(f, -290.0f, y), PlayerSettings::ActionName(action), 26.0f, Look::DIM);
        name.SetAlignment(platform::ui::TextAlignment::Left);
        name.SetFitWidth(220.0f);
        auto listen = [ref, action] {
            if (ref) ref->Listen(action);
        };
        keys.keyTexts[i] =
            PushButton(engine, panel, id + "Key", Mid(f, 50.0f, y), {170.0f, 44.0f}, "", Look::QUIET, listen)
                .GetComponentInChildren<platform::ui::Text>();
        keys.padTexts[i] =
            PushButton(engine, panel, id + "Pad", Mid(f, 230.0f, y), {170.0f, 44.0f}, "", Look::QUIET, listen)
                .GetComponentInChildren<platform::ui::Text>();
    }
    PushButton(engine, panel, "CloseKeys", Mid(f, 0.0f, 0.79f), {180.0f, 48.0f}, "Close", NO_COLOR, [ref] {
        if (ref) ref->Hide();
    });
    panel.SetActive(false);
    return panel;
}

// The help page's text, for a system with no browser: a page a heading, Back and Next, the
// page file's path under them.
Object& BuildHelpPanel(Engine& engine, const Look::Frame& f) {
    const float width = std::min(f.width - 40.0f, 1180.0f);
    // Clear of the banner along the bottom edge.
    Object& panel = ShadedPanel(engine, "Help", KEYS_SORT, Mid(f, 0.0f, 0.48f), {width, 620.0f});
    auto& help = engine.CreateObject("HelpPanel").AddComponent<HelpPanel>();
    help.panel = &panel;
    // Lines read from the box's left edge.
    auto& body = Label(engine, panel, "HelpBody", Mid(f, -(width - 80.0f) * 0.5f, 0.42f), "", 20.0f);
    body.SetAlignment(platform::ui::TextAlignment::Left);
    body.SetWrapWidth(width - 80.0f);
    help.bodyText = &body;
    auto& where = Label(engine, panel, "HelpPath", Mid(f, 0.0f, 0.79f), "", 16.0f, Look::DIM);
    where.SetWrapWidth(width - 80.0f);
    help.pathText = &where;
    help.pageText = &Label(engine, panel, "HelpPage", Mid(f, 0.0f, 0.86f), "", 20.0f, Look::DIM);
    platform::Ref<HelpPanel> ref = &help;
    PushButton(engine, panel, "HelpBack", Mid(f, -200.0f, 0.86f), {140.0f, 44.0f}, "Back", Look::QUIET, [ref] {
        if (ref) ref->Previous();
    });
    PushButton(engine, panel, "HelpNext", Mid(f, 200.0f, 0.86f), {140.0f, 44.0f}, "Next", Look::QUIET, [ref] {
        if (ref) ref->Next();
    });
    PushButton(engine, panel, "HelpClose", Mid(f, width * 0.5f - 90.0f, 0.11f), {140.0f, 44.0f}, "Close", NO_COLOR,
               [ref] {
                   if (ref) ref->Hide();
               });
    panel.SetActive(false);
    return panel;
}

// The song list's modal layer learns of the shell's dialogs, so one rule decides what can be
// pressed: while any dialog is open, nothing on a canvas beneath it can (the quit dialog's
// canvas lies over the options panel's, so it covers that too).
void CoverWithDialogs(Engine& engine, Object& quitPanel, Object& optionsPanel, Object& keysPanel, Object& helpPanel) {
    Object* o = engine.Find("MenuModality");
    auto* layer = o ? o->GetComponent<platform::ui::ModalLayer>() : nullptr;
    if (!layer) return;
    layer->panels.push_back(&quitPanel);
    layer->panels.push_back(&keysPanel);
    layer->panels.push_back(&helpPanel);
    layer->panels.push_back(&optionsPanel);
}

}  // namespace

void MenuShell::Build(Engine& engine) {
    // A menu opened without the splash (a test, a command) still has its advertising manager.
    ShellObjects::PlaceAds(engine);
    const Look::Frame f = Look::FrameOf(engine);
    const ShellBands bands = ShellBands::For(f);
    Object& bar = engine.CreateObject("MenuShell");
    bar.AddComponent<platform::ui::Canvas>().SetSortOrder(SHELL_SORT);
    BuildPicker(engine, bar, f, bands);
    BuildStylePicker(engine, bar, f, bands);
    OptionsPanel* options = nullptr;
    Object& optionsPanel = BuildOptions(engine, options, f);
    platform::Ref<OptionsPanel> optionsRef = options;
    PushButton(engine, bar, "OptionsButton", f.At(bands.options.x, bands.options.y), {110.0f, 30.0f}, "Options",
               Look::QUIET, [optionsRef] {
                   if (optionsRef) optionsRef->Show();
               });
    auto& link = Look::Child(engine, bar, "HelpLink", {0.0f, 0.0f, 0.0f}).AddComponent<VortelURL>();
    link.url = ShellObjects::HelpUrl();
    platform::Ref<VortelURL> linkRef = &link;
    PushButton(engine, bar, "HelpButton", f.At(bands.options.x + 115.0f, bands.options.y), {90.0f, 30.0f}, "Help",
               Look::QUIET, [linkRef] {
                   if (linkRef) linkRef->OpenURL();
               });
    QuitDialog* quit = nullptr;
    Object& quitPanel = BuildQuitDialog(engine, quit, f);
    Object& keysPanel = BuildKeyBindings(engine, f);
    // The options' Keys button, beside its Close.
    Object* optionsBox = &optionsPanel;
    platform::Ref<KeyBindingsPanel> keysRef = engine.Find("KeyBindingsPanel")->GetComponent<KeyBindingsPanel>();
    PushButton(engine, *optionsBox, "KeysButton", Mid(f, -190.0f, 0.81f), {150.0f, 48.0f}, "Keys", Look::QUIET,
               [keysRef] {
                   if (keysRef) keysRef->Show();
               });
    Object& helpPanel = BuildHelpPanel(engine, f);
    platform::Ref<HelpPanel> helpRef = engine.Find("HelpPanel")->GetComponent<HelpPanel>();
    link.onFailed = [helpRef] {
        if (helpRef) helpRef->Show(platform::storage::ShippedFiles::Find("help/index.html").value_or(""));
    };
    quit->escapeClosesFirst = {&keysPanel, &helpPanel, &optionsPanel};
    // A web page has nothing to quit: its back closes what is open and otherwise does nothing.
    quit->canQuit = platform::host::BrowserPage::CanQuit();
    CoverWithDialogs(engine, quitPanel, optionsPanel, keysPanel, helpPanel);
    // The menu fades in from black, from the splash's fade-out or the game's end.
    ShellObjects::PlaceFade(engine, true);
}

}  // namespace spectrail
